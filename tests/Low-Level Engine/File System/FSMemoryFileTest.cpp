/*
 * Checks a file held in a memory buffer: how the buffer grows, how reads, positions and closing
 * behave, and how the data is packed, saved, loaded and copied to disk. A new FSMemoryFile made
 * with a step and block count takes writes at once, so tests fill one with WriteBytes, move the
 * position back where they need it, and compare through Contents, which ignores the position.
 * Several rules differ from those of FSFileSpec, above all for short reads, seeking from the end
 * and Close.
 */
#include "FSMemoryFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "FSTestFolder.h"
#include "FSVectorFile.h"
#include "UDataCompression.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Leaves the position behind the last byte, so reading from the start takes a SetPosition first. A
// failed ASSERT ends this helper, not the calling test.
void WriteBytes(FSMemoryFile& file, const Bytes& bytes)
{
    unsigned long count = 0;
    ASSERT_EQ(file.Write(bytes.data(), bytes.size(), count), keseOK);
    ASSERT_EQ(count, bytes.size());
}

Bytes Contents(const FSMemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetDataLength());
}

// The bytes run 3, 10, 17 and so on, modulo 256. Neighbours differ, so shifted data shows up, and
// a shorter result equals the start of a longer one, which lets tests compare prefixes.
Bytes Counting(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    return bytes;
}

// The fixed starting state gives the same bytes on each run. They come from the high bits, since
// the low bits of such a generator repeat after short periods and could be compressed.
Bytes Noise(size_t n)
{
    Bytes bytes(n);
    unsigned int state = 77;
    for (unsigned char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<unsigned char>(state >> 23);
    }
    return bytes;
}

TEST(FSMemoryFileTest, GrowsByTheChosenRule)
{
    struct Case
    {
        unsigned long mStep;
        bool mDoubling;
        unsigned long mBlocks;
        size_t mWrite;
        unsigned long mAllocated;
    };
    // The buffer starts with step times blocks bytes, so 2 blocks of 1000 give 2000. Where a
    // doubling row outgrows that, it gains twice the write: 2000 + 2 x 2500 = 7000. Without
    // doubling it gains a step plus the write: 1000 + 1000 + 1200 = 3200.
    const Case cases[] = {
        {1000, true, 1, 1500, 4000},  // 1000 + 2 x 1500
        {1000, false, 1, 1500, 3500}, // 1000 + 1000 + 1500
        {1000, true, 1, 1000, 1000},  // fits
        {1000, true, 2, 2500, 7000},  // twice the write, more than the 2000 allocated
        {1000, false, 1, 1200, 3200}, {0, false, 3, 5, 3 + 1 + 5}, // step 0 is step 1
        {10, true, 0, 4, 8}, // zero blocks: an empty buffer that still counts
    };
    for (const Case& c : cases) {
        FSMemoryFile file(c.mStep, c.mDoubling, c.mBlocks);
        EXPECT_EQ(file.Create(), keseOK);
        WriteBytes(file, Counting(c.mWrite));
        EXPECT_EQ(file.GetAllocatedSize(), c.mAllocated) << c.mStep << " " << c.mWrite;
        EXPECT_EQ(Contents(file), Counting(c.mWrite));
    }
}

// Unlike a file on disk, which hands out what is left, a memory file refuses a read it cannot
// fill: with 7 of 10 bytes read, asking for 4 gives count 0 and the position stays at 7.
TEST(FSMemoryFileTest, ReadsAreAllOrNothing)
{
    FSMemoryFile file(16, true, 1);
    WriteBytes(file, Counting(10));
    ASSERT_EQ(file.SetPosition(0, kfsoStart, false), keseOK);
    unsigned char buffer[16];
    unsigned long count = 99;
    EXPECT_EQ(file.Read(buffer, 7, count), keseOK);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(file.Read(buffer, 4, count), keseEndOfFile);
    EXPECT_EQ(count, 0u);
    unsigned long position = 0;
    EXPECT_EQ(file.GetPosition(position), keseOK);
    EXPECT_EQ(position, 7u);
    unsigned int word = 0;
    // The refused 4-byte read must not move either, or the 3-byte read below would fail.
    EXPECT_EQ(file.Read(word), keseEndOfFile);
    EXPECT_EQ(file.Read(buffer, 3, count), keseOK);
    EXPECT_EQ(std::memcmp(buffer, Counting(10).data() + 7, 3), 0);
}

TEST(FSMemoryFileTest, TypedValuesAreLittleEndian)
{
    // Four bytes hold just the first value, so the later writes also cross a growing buffer.
    FSMemoryFile file(4, false, 1);
    EXPECT_EQ(file.Write(258u), keseOK);
    EXPECT_EQ(file.Write(true), keseOK);
    EXPECT_EQ(file.Write(static_cast<short>(-2)), keseOK);
    EXPECT_EQ(file.Write(1.5), keseOK);
    EXPECT_EQ(Bytes(file.GetData(), file.GetData() + 7),
              (Bytes{0x02, 0x01, 0x00, 0x00, 0x01, 0xFE, 0xFF}));
    ASSERT_EQ(file.SetPosition(0, kfsoStart, false), keseOK);
    unsigned int u = 0;
    bool b = false;
    short s = 0;
    double d = 0;
    EXPECT_EQ(file.Read(u), keseOK);
    EXPECT_EQ(file.Read(b), keseOK);
    EXPECT_EQ(file.Read(s), keseOK);
    EXPECT_EQ(file.Read(d), keseOK);
    EXPECT_EQ(u, 258u);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 1.5);
}

TEST(FSMemoryFileTest, SetPositionCountsFromTheEndBackwards)
{
    struct Case
    {
        long mOffset;
        unsigned long mOrigin;
        ESResult mResult;
        unsigned long mPosition; // afterwards, from a start at 5
    };
    // From the end the offset counts backwards, 10 - 2 = 8, where FSFileSpec would take -2. A
    // refused move keeps position 5 instead of going to 0, and true as the third argument does not
    // allow positions past the end.
    const Case cases[] = {
        {2, kfsoEnd, keseOK, 8},
        {10, kfsoEnd, keseOK, 0},
        {11, kfsoEnd, keseOutOfRange, 5},
        {10, kfsoStart, keseOK, 10},
        {11, kfsoStart, keseOutOfRange, 5},
        {-1, kfsoStart, keseOutOfRange, 5},
        {5, kfsoCurrent, keseOK, 10},
        {6, kfsoCurrent, keseOutOfRange, 5},
        {0, 3, keseBadData, 5},
    };
    for (const Case& c : cases) {
        FSMemoryFile file(16, true, 1);
        WriteBytes(file, Counting(10));
        ASSERT_EQ(file.SetPosition(5, kfsoStart, false), keseOK);
        EXPECT_EQ(file.SetPosition(c.mOffset, c.mOrigin, true), c.mResult)
            << c.mOffset << " " << c.mOrigin;
        unsigned long position = 0;
        file.GetPosition(position);
        EXPECT_EQ(position, c.mPosition) << c.mOffset << " " << c.mOrigin;
    }
}

// Close keeps the buffer and sets the position to the largest unsigned long. GetIsOpen therefore
// still returns true, while Write and Compact return keseNotOpen until the next Open.
TEST(FSMemoryFileTest, ClosedFilesStillReadButDoNotWrite)
{
    FSMemoryFile file(16, true, 1);
    WriteBytes(file, Counting(10));
    EXPECT_EQ(file.Close(), keseOK);
    EXPECT_EQ(file.Close(), keseNotOpen);
    EXPECT_TRUE(file.GetIsOpen());
    unsigned long position = 0;
    EXPECT_EQ(file.GetPosition(position), keseOK);
    EXPECT_EQ(position, static_cast<unsigned long>(-1));
    unsigned long count = 5;
    unsigned char byte = 0;
    EXPECT_EQ(file.Write(&byte, 1, count), keseNotOpen);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.Compact(), keseNotOpen);
    // Setting a position is enough to read from a closed file.
    EXPECT_EQ(file.SetPosition(3, kfsoStart, false), keseOK);
    EXPECT_EQ(file.Read(byte), keseOK);
    EXPECT_EQ(byte, Counting(10)[3]);

    EXPECT_EQ(file.Open(kfsaRead), keseOK);
    EXPECT_EQ(file.GetPosition(position), keseOK);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(file.Compact(), keseOK);
    EXPECT_EQ(file.GetAllocatedSize(), 10u);

    // Delete drops the buffer. Create then fails, whereas Open makes a new one of the first size,
    // 16 x 1, with no data in it.
    EXPECT_EQ(file.Delete(), keseOK);
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.Create(), keseBadData);
    EXPECT_EQ(file.Read(&byte, 1, count), keseNotOpen);
    EXPECT_EQ(file.Open(kfsaWrite), keseOK);
    EXPECT_EQ(file.GetAllocatedSize(), 16u);
    EXPECT_EQ(file.GetDataLength(), 0u);
}

TEST(FSMemoryFileTest, CompressKeepsSmallAndIncompressibleDataRaw)
{
    struct Case
    {
        Bytes mData;
        bool mPacked;
    };
    const Case cases[] = {{Bytes(12, 'a'), false},
                          {Bytes(13, 'a'), false},
                          {Bytes(40, 'a'), true},
                          {Bytes(1000, 'z'), true},
                          {Noise(5000), false}};
    for (const Case& c : cases) {
        FSMemoryFile file(1000, true, 1);
        WriteBytes(file, c.mData);
        unsigned long length = 0;
        // keseOK does not mean that the data was packed: data that would not shrink stays as it
        // was. GetIsCompressed tells the two apart from the bytes.
        ASSERT_EQ(file.Compress(4096, length), keseOK);
        EXPECT_EQ(length, file.GetDataLength());
        const bool packed = UDataCompression::GetIsCompressed(
            reinterpret_cast<const char*>(file.GetData()), length);
        EXPECT_EQ(packed, c.mPacked) << c.mData.size();
        if (!packed) {
            EXPECT_EQ(Contents(file), c.mData);
        } else {
            EXPECT_LT(length, c.mData.size());
        }
        unsigned char byte = 0;
        unsigned long count = 0;
        EXPECT_EQ(file.Write(&byte, 1, count), keseNotOpen); // closed until Open
        EXPECT_EQ(file.SetPosition(0, kfsoStart, false), keseOK);
        EXPECT_EQ(file.Read(byte), keseOK);

        unsigned long expanded = 0;
        // Decompress needs no Open first and gives back the first data in both cases.
        ASSERT_EQ(file.Decompress(expanded), keseOK);
        EXPECT_EQ(expanded, c.mData.size());
        EXPECT_EQ(Contents(file), c.mData);
    }
}

TEST(FSMemoryFileTest, CompressRefusesDataThatLooksPacked)
{
    Bytes data = Bytes(100, 'q');
    // Data with the packed mark in front is refused, although 96 equal bytes would shrink well.
    // The refusal leaves the file open, while a successful Compress closes it.
    std::memcpy(data.data(), "PK01", 4);
    FSMemoryFile file(1000, true, 1);
    WriteBytes(file, data);
    unsigned long length = 7;
    EXPECT_EQ(file.Compress(4096, length), keseAlreadyCompressed);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Contents(file), data);
    unsigned long count = 0;
    EXPECT_EQ(file.Write(data.data(), 1, count), keseOK); // still open
}

// A packed copy of data whose header declares declared bytes.
Bytes PackedWithDeclaredSize(const Bytes& data, unsigned int declared)
{
    FSMemoryFile file(1000, true, 1);
    WriteBytes(file, data);
    unsigned long length = 0;
    EXPECT_EQ(file.Compress(4096, length), keseOK);
    Bytes block = Contents(file);
    // The declared size is the four bytes behind the four-byte mark. The data has to be
    // compressible; otherwise Compress leaves it raw and this would overwrite the data itself.
    std::memcpy(block.data() + 4, &declared, 4);
    return block;
}

TEST(FSMemoryFileTest, DecompressRefusesAWrongDeclaredSize)
{
    const Bytes data(3000, 'k');
    // One below and one above the true 3000, then both ends of the range. A refusal must leave the
    // packed bytes as they were.
    const unsigned int declaredSizes[] = {2999, 3001, 0, 0xFFFFFFFFu};
    for (unsigned int declared : declaredSizes) {
        const Bytes block = PackedWithDeclaredSize(data, declared);
        // The buffer is handed to the file below, and the test does not free it.
        unsigned char* buffer = new unsigned char[block.size()];
        std::memcpy(buffer, block.data(), block.size());
        FSMemoryFile file(buffer, block.size(), 1000, true);
        unsigned long length = 7;
        EXPECT_EQ(file.Decompress(length), keseBadData) << declared;
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(Contents(file), block);
    }
}

TEST(FSMemoryFileTest, DecompressLeavesOtherDataAlone)
{
    FSMemoryFile file(100, true, 1);
    WriteBytes(file, Counting(40));
    unsigned long length = 0;
    EXPECT_EQ(file.Decompress(length), keseOK);
    EXPECT_EQ(length, 40u);
    EXPECT_EQ(Contents(file), Counting(40));

    Bytes cut = PackedWithDeclaredSize(Bytes(5000, 'x'), 5000);
    // The declared size is right here, but the packed data ends 3 bytes early, which gives
    // keseCodecFailed instead of keseBadData.
    cut.resize(cut.size() - 3);
    unsigned char* buffer = new unsigned char[cut.size()];
    std::memcpy(buffer, cut.data(), cut.size());
    FSMemoryFile damaged(buffer, cut.size(), 1000, true);
    EXPECT_EQ(damaged.Decompress(length), keseCodecFailed);
    EXPECT_EQ(Contents(damaged), cut);
}

TEST(FSMemoryFileTest, SaveAndLoadRoundTrip)
{
    FSMemoryFile source(100, true, 1);
    WriteBytes(source, Counting(300));
    FSMemoryFile target(100, true, 1);
    ASSERT_EQ(source.Save(target), keseOK);
    EXPECT_EQ(target.GetDataLength(), 304u);
    // Save puts a four-byte little-endian length in front: 300 is 0x012C, and 4 + 300 = 304.
    EXPECT_EQ(Bytes(target.GetData(), target.GetData() + 4), (Bytes{0x2C, 0x01, 0x00, 0x00}));

    // Save left the position at the end, and Load reads from the current one.
    ASSERT_EQ(target.SetPosition(0, kfsoStart, false), keseOK);
    FSMemoryFile loaded(10, false, 1);
    ASSERT_EQ(loaded.Load(target), keseOK);
    EXPECT_EQ(Contents(loaded), Counting(300));
    // Load allocates just the loaded length, whatever step the file was made with.
    EXPECT_EQ(loaded.GetAllocatedSize(), 300u);
    unsigned long position = 9;
    loaded.GetPosition(position);
    EXPECT_EQ(position, 0u);

    FSVectorFile prefixless;
    // With a count, Save writes that many bytes from the start and no length in front.
    ASSERT_EQ(source.Save(prefixless, 5), keseOK);
    EXPECT_EQ(prefixless.mBytes, Bytes(Counting(5)));
}

TEST(FSMemoryFileTest, LoadRefusesMoreBytesThanTheSourceHolds)
{
    // A length prefix of 1 000 000 000 in front of 10 bytes, from a source that cannot tell its size
    // and from one that can.
    Bytes lying = {0x00, 0xCA, 0x9A, 0x3B};
    const Bytes ten = Counting(10);
    lying.insert(lying.end(), ten.begin(), ten.end());

    FSVectorFile unsized(lying);
    FSMemoryFile first(10, false, 1);
    // Earlier contents do not survive a failed Load: the buffer is null afterwards.
    WriteBytes(first, Counting(3));
    EXPECT_EQ(first.Load(unsized), keseEndOfFile);
    EXPECT_EQ(first.GetData(), nullptr);

    FSMemoryFile sized(16, true, 1);
    WriteBytes(sized, lying);
    ASSERT_EQ(sized.SetPosition(0, kfsoStart, false), keseOK);
    FSMemoryFile second(10, false, 1);
    EXPECT_EQ(second.Load(sized), keseEndOfFile);
    EXPECT_EQ(second.GetData(), nullptr);

    FSVectorFile empty;
    EXPECT_EQ(second.Load(empty), keseEndOfFile);

    // An honest source that hands out a few bytes per read is read in full.
    Bytes honest = {0x20, 0x00, 0x00, 0x00};
    const Bytes body = Counting(32);
    honest.insert(honest.end(), body.begin(), body.end());
    FSVectorFile slow(honest);
    FSMemoryFile third(10, false, 1);
    EXPECT_EQ(third.Load(slow), keseOK);
    EXPECT_EQ(Contents(third), body);
}

TEST(FSMemoryFileTest, CopyWritesTheDataToDisk)
{
    FSTestFolder folder;
    FSMemoryFile file(100, true, 1);
    WriteBytes(file, Counting(250));
    EXPECT_EQ(file.Copy(folder.Game("out.bin"), true, false), keseOK);
    EXPECT_EQ(folder.ReadNative("out.bin"), Counting(250));
    unsigned long position = 9;
    file.GetPosition(position);
    EXPECT_EQ(position, 0u);

    folder.WriteNative("kept.bin", Counting(4));
    // Names match without regard to case, so KEPT.BIN meets kept.bin. With true the existing file
    // stays; with false it is replaced.
    EXPECT_EQ(file.Copy(folder.Game("KEPT.BIN"), true, false), keseAlready);
    EXPECT_EQ(folder.ReadNative("kept.bin"), Counting(4));
    EXPECT_EQ(file.Copy(folder.Game("KEPT.BIN"), false, false), keseOK);
    EXPECT_EQ(folder.ReadNative("kept.bin"), Counting(250));

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.mNative)) {
        (void)entry;
        ++entries;
    }
    // out.bin and kept.bin. A second file spelled KEPT.BIN would also make this 3.
    EXPECT_EQ(entries, 2); // no temporary file is left behind
}

TEST(FSMemoryFileTest, CopyWithNothingToWriteLeavesTheDestinationAlone)
{
    FSTestFolder folder;
    folder.WriteNative("save.bin", Counting(64));

    FSMemoryFile emptied(100, true, 1);
    WriteBytes(emptied, Counting(8));
    emptied.Delete();
    // Replacing is allowed here, so the file on disk survives because Copy fails before touching
    // it.
    EXPECT_NE(emptied.Copy(folder.Game("save.bin"), false, false), keseOK);
    EXPECT_EQ(folder.ReadNative("save.bin"), Counting(64));

    FSMemoryFile closed(100, true, 1);
    WriteBytes(closed, Counting(8));
    closed.Close();
    EXPECT_EQ(closed.Copy(folder.Game("save.bin"), false, false), keseNotOpen);
    EXPECT_EQ(folder.ReadNative("save.bin"), Counting(64));

    FSMemoryFile intoMissingFolder(100, true, 1);
    WriteBytes(intoMissingFolder, Counting(8));
    EXPECT_EQ(intoMissingFolder.Copy(folder.Game("missing\\save.bin"), false, false), keseFailed);
}

TEST(FSMemoryFileTest, FOpenGivesAStreamOverATemporaryCopy)
{
    FSMemoryFile file(100, true, 1);
    WriteBytes(file, Counting(77));
    ASSERT_EQ(file.FOpen("rb"), keseOK);
    ASSERT_NE(file.mStream, nullptr);
    // Longer than the 77 bytes, so a stream with extra bytes behind them would be noticed.
    Bytes read(100);
    EXPECT_EQ(std::fread(read.data(), 1, read.size(), file.mStream), 77u);
    read.resize(77);
    EXPECT_EQ(read, Counting(77));
    EXPECT_EQ(file.Close(), keseOK);
    EXPECT_EQ(file.mStream, nullptr);
    EXPECT_EQ(Contents(file), Counting(77));
}

} // namespace
