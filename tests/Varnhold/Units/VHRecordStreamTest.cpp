// The record streams over a memory file work on its bytes in place; over any other file they go
// through the file interface. Both ways write the same bytes and read the same values with the
// same results, whole, cut short at every length, with counts the rest cannot hold, and from a
// closed file.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHRecordStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A memory file of another class: the streams take the file interface for it.
class InterfaceFile : public FSMemoryFile
{
public:
    InterfaceFile() : FSMemoryFile(16, false, 1) {}
    InterfaceFile(unsigned char* buffer, unsigned long length)
        : FSMemoryFile(buffer, length, 16, false)
    {}
};

std::unique_ptr<FSMemoryFile> ReadableFile(const Bytes& bytes, bool inPlace)
{
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    for (size_t i = 0; i < bytes.size(); ++i)
        buffer[i] = bytes[i];
    const unsigned long length = static_cast<unsigned long>(bytes.size());
    if (inPlace)
        return std::make_unique<FSMemoryFile>(buffer, length, 16, false);
    return std::make_unique<InterfaceFile>(buffer, length);
}

Bytes Data(const FSMemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetDataLength());
}

void WriteSample(VHRecordWriter& out)
{
    out.U32(0xA1B2C3D4u);
    out.I32(-7);
    out.U16(0xBEEF);
    out.Bool(true);
    out.Bool(false);
    out.Float(-2.5f);
    out.U32(2); // a count of two four-byte items
    out.U32(11);
    out.U32(12);
}

// What a reader made of the sample: each value, the result after it, and where it stopped.
struct Reading
{
    std::vector<uint64_t> values;
    ESResult result = keseOK;
    unsigned long position = 0;

    bool operator==(const Reading& other) const
    {
        return values == other.values && result == other.result && position == other.position;
    }
};

Reading ReadSample(FSMemoryFile& file, uint64_t countItemBytes = 4)
{
    VHRecordReader in(file);
    Reading r;
    r.values.push_back(in.U32());
    r.values.push_back(static_cast<uint64_t>(static_cast<int64_t>(in.I32())));
    r.values.push_back(in.U16());
    r.values.push_back(in.Bool() ? 1 : 0);
    r.values.push_back(in.Bool() ? 1 : 0);
    const float f = in.Float();
    r.values.push_back(f == -2.5f ? 1 : 0);
    const uint32_t count = in.SignedCount(countItemBytes);
    r.values.push_back(count);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
        r.values.push_back(in.U32());
    r.result = in.Result();
    file.GetPosition(r.position);
    return r;
}

TEST(VHRecordStreamTest, InPlaceAndThroughTheInterfaceWriteTheSameBytes)
{
    FSMemoryFile inPlace(16, false, 1);
    InterfaceFile throughInterface;
    VHRecordWriter a(inPlace);
    VHRecordWriter b(throughInterface);
    WriteSample(a);
    WriteSample(b);
    EXPECT_EQ(a.Result(), keseOK);
    EXPECT_EQ(b.Result(), keseOK);
    const Bytes expected = {0xD4, 0xC3, 0xB2, 0xA1, 0xF9, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE,
                            1,    0,    0x00, 0x00, 0x20, 0xC0, 2,    0,    0,    0,
                            11,   0,    0,    0,    12,   0,    0,    0};
    EXPECT_EQ(Data(inPlace), expected);
    EXPECT_EQ(Data(throughInterface), expected);

    // A closed file takes no writes, either way.
    for (FSMemoryFile* const file :
         {static_cast<FSMemoryFile*>(&inPlace), static_cast<FSMemoryFile*>(&throughInterface)}) {
        file->Close();
        VHRecordWriter closed(*file);
        closed.U32(1);
        EXPECT_EQ(closed.Result(), keseNotOpen);
    }
}

TEST(VHRecordStreamTest, InPlaceAndThroughTheInterfaceReadTheSameAtEveryLength)
{
    FSMemoryFile written(16, false, 1);
    VHRecordWriter out(written);
    WriteSample(out);
    const Bytes bytes = Data(written);
    const Reading whole = ReadSample(*ReadableFile(bytes, true));
    EXPECT_EQ(whole.result, keseOK);
    EXPECT_EQ(whole.values, (std::vector<uint64_t>{0xA1B2C3D4u, static_cast<uint64_t>(-7), 0xBEEF,
                                                   1, 0, 1, 2, 11, 12}));
    EXPECT_EQ(whole.position, bytes.size());
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        const Reading a = ReadSample(*ReadableFile(cut, true));
        const Reading b = ReadSample(*ReadableFile(cut, false));
        EXPECT_TRUE(a == b) << "length " << length;
        if (length < bytes.size()) {
            EXPECT_NE(a.result, keseOK) << "length " << length;
        }
    }
    // A byte other than 0 and 1 reads as true.
    Bytes odd = bytes;
    odd[10] = 7;
    EXPECT_EQ(ReadSample(*ReadableFile(odd, true)).values[3], 1u);
    EXPECT_EQ(ReadSample(*ReadableFile(odd, false)).values[3], 1u);
}

TEST(VHRecordStreamTest, CountsAreBoundedAlikeByWhatIsLeftOrByAClosedFilesWholeData)
{
    FSMemoryFile written(16, false, 1);
    VHRecordWriter out(written);
    WriteSample(out);
    const Bytes bytes = Data(written);
    struct Case
    {
        const char* name;
        uint64_t itemBytes;
        bool closed;
        ESResult result;
    };
    // Two items of 4 bytes are left after the count; the whole data is 28 bytes.
    const Case cases[] = {
        {"items that fit", 4, false, keseOK},
        {"items larger than what is left", 5, false, keseBadData},
        {"closed: bounded by the whole data", 14, true, keseOK},
        {"closed: larger than the whole data", 15, true, keseBadData},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FSMemoryFile> a = ReadableFile(bytes, true);
        std::unique_ptr<FSMemoryFile> b = ReadableFile(bytes, false);
        if (c.closed) {
            a->Close();
            b->Close();
        }
        const Reading ra = ReadSample(*a, c.itemBytes);
        const Reading rb = ReadSample(*b, c.itemBytes);
        EXPECT_EQ(ra.result, c.result) << c.name;
        EXPECT_TRUE(ra == rb) << c.name;
    }
}

} // namespace
