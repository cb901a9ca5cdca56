#include "QORBigFile.h"

#include <gtest/gtest.h>

#include "FileReader.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

struct Record
{
    std::string mName;
    int32_t mOffset;
    int32_t mSize;
};

// A big file: header, piece bytes, and the table at the end; count may differ from the records.
std::vector<uint8_t> MakeBigFile(const std::vector<Record>& records, uint32_t count,
                                 uint32_t version = 1, uint64_t payload = 64)
{
    WriteBuffer writer;
    writer.AppendBytes("QBF", 3);
    writer.AppendLong(version);
    writer.AppendLong(count);
    writer.AppendLong(static_cast<uint32_t>(15 + payload));
    for (uint64_t i = 0; i < payload; ++i)
        writer.AppendByte(static_cast<uint8_t>(i));
    for (const Record& record : records) {
        writer.AppendString(record.mName, 2);
        writer.AppendLong(static_cast<uint32_t>(record.mOffset));
        writer.AppendLong(static_cast<uint32_t>(record.mSize));
    }
    return std::vector<uint8_t>(writer.data(), writer.data() + writer.length());
}

} // namespace

TEST(QORBigFileTest, TwoPiecesAreFoundByNameWithoutCase)
{
    const std::vector<uint8_t> bytes = MakeBigFile({{"first.txt", 15, 10}, {"Second", 25, 54}}, 2);
    const SmartPtr<QORBigFile> big(new QORBigFile(bytes.data(), bytes.size(), false));
    EXPECT_TRUE(big->IsValid());
    ASSERT_EQ(big->GetPieces().size(), 2u);
    const QORBigFile::FilePiece* const second = big->FindPiece("SECOND");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mOffset, 25);
    EXPECT_EQ(second->mSize, 54);
    EXPECT_EQ(big->FindPiece("third"), nullptr);
}

// Damaged tables: each is refused, and the pieces read before the damage stay.
TEST(QORBigFileTest, DamagedTablesTable)
{
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        size_t mPiecesKept;
    };
    std::vector<uint8_t> badMagic = MakeBigFile({{"a", 15, 1}}, 1);
    badMagic[0] = 'X';
    std::vector<uint8_t> truncated = MakeBigFile({{"a", 15, 1}, {"b", 16, 1}}, 2);
    truncated.resize(truncated.size() - 3);
    const std::vector<Case> cases = {
        {"second record past the end", MakeBigFile({{"a", 15, 1}, {"b", 70, 1000}}, 2), 1},
        {"negative offset", MakeBigFile({{"a", 15, 1}, {"b", -10, 20}}, 2), 1},
        {"negative size", MakeBigFile({{"a", 15, 1}, {"b", 40, -30}}, 2), 1},
        {"sum wraps 32 bits", MakeBigFile({{"b", 0x7FFFFFF0, 0x7FFFFFF0}}, 1), 0},
        {"more records claimed than present", MakeBigFile({{"a", 15, 1}}, 5), 1},
        {"truncated record", truncated, 1},
        {"bad magic", badMagic, 0},
        {"version 2", MakeBigFile({{"a", 15, 1}}, 1, 2), 0},
        {"header only", std::vector<uint8_t>{'Q', 'B', 'F', 1, 0}, 0},
        {"table offset past the end", MakeBigFile({}, 1, 1, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const SmartPtr<QORBigFile> big(new QORBigFile(c.mBytes.data(), c.mBytes.size(), false));
        EXPECT_FALSE(big->IsValid());
        EXPECT_EQ(big->GetPieces().size(), c.mPiecesKept);
    }
}

TEST(QORBigFileTest, ReaderWithNothingOpenReadsNothing)
{
    FileReader reader;
    const std::vector<uint8_t> bytes = MakeBigFile({{"a", 15, 1}}, 1);
    QORBigFile big(bytes.data(), bytes.size(), false);
    EXPECT_TRUE(big.IsValid());
    EXPECT_FALSE(big.Read(reader));
    const SmartPtr<QORBigFile> missing(new QORBigFile("C:\\no such folder\\none.qbf"));
    EXPECT_FALSE(missing->IsValid());
}
