/*
 * Builds big files in memory with BigFileBytes and checks what QORBigFile makes of their piece
 * tables. Each listed piece is a name, an offset and a size, and the number after the list is the
 * record count the header claims, which may differ from the records present. Construction does not
 * throw on damage; callers learn of it from IsValid.
 */
#include "QORBigFile.h"

#include <gtest/gtest.h>

#include "FileReader.h"
#include "VHOnlineFiles.h"

using namespace QORAPI;

namespace {

using VHDemoRoot::BigFileBytes;

} // namespace

TEST(QORBigFileTest, TwoPiecesAreFoundByNameWithoutCase)
{
    const std::vector<uint8_t> bytes = BigFileBytes({{"first.txt", 15, 10}, {"Second", 25, 54}}, 2);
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
        // The number of good records ahead of the damaged one, which remain in GetPieces.
        size_t mPiecesKept;
    };
    std::vector<uint8_t> badMagic = BigFileBytes({{"a", 15, 1}}, 1);
    badMagic[0] = 'X';
    std::vector<uint8_t> truncated = BigFileBytes({{"a", 15, 1}, {"b", 16, 1}}, 2);
    // Cuts into the second record only, so the first is still read whole.
    truncated.resize(truncated.size() - 3);
    // Offset and size need checks of their own, because -10 + 20 and 40 - 30 both give a
    // harmless-looking 10. In the wrapping case 0x7FFFFFF0 twice makes 0xFFFFFFE0, which is -32 as
    // a signed 32-bit number and would pass a plain "not past the end" test.
    const std::vector<Case> cases = {
        {"second record past the end", BigFileBytes({{"a", 15, 1}, {"b", 70, 1000}}, 2), 1},
        {"negative offset", BigFileBytes({{"a", 15, 1}, {"b", -10, 20}}, 2), 1},
        {"negative size", BigFileBytes({{"a", 15, 1}, {"b", 40, -30}}, 2), 1},
        {"sum wraps 32 bits", BigFileBytes({{"b", 0x7FFFFFF0, 0x7FFFFFF0}}, 1), 0},
        {"more records claimed than present", BigFileBytes({{"a", 15, 1}}, 5), 1},
        {"truncated record", truncated, 1},
        {"bad magic", badMagic, 0},
        {"version 2", BigFileBytes({{"a", 15, 1}}, 1, 2), 0},
        {"header only", std::vector<uint8_t>{'Q', 'B', 'F', 1, 0}, 0},
        {"table offset past the end", BigFileBytes({}, 1, 1, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const SmartPtr<QORBigFile> big(new QORBigFile(c.mBytes.data(), c.mBytes.size(), false));
        // A file can be invalid and still hold pieces, so a non-empty list does not prove the
        // table was good.
        EXPECT_FALSE(big->IsValid());
        EXPECT_EQ(big->GetPieces().size(), c.mPiecesKept);
    }
}

TEST(QORBigFileTest, ReaderWithNothingOpenReadsNothing)
{
    FileReader reader;
    const std::vector<uint8_t> bytes = BigFileBytes({{"a", 15, 1}}, 1);
    QORBigFile big(bytes.data(), bytes.size(), false);
    EXPECT_TRUE(big.IsValid());
    EXPECT_FALSE(big.Read(reader));
    const SmartPtr<QORBigFile> missing(new QORBigFile("C:\\no such folder\\none.qbf"));
    EXPECT_FALSE(missing->IsValid());
}
