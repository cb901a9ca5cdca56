// The implode streams of the benchmark inputs, pinned by checksum: a faster match search must find
// exactly the same matches, so the streams must not change by a single bit.
#include "UDCLCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "UDCLTestData.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One run's input and output, passed through implode as the record of both callbacks. The input is
// only pointed to, so it must outlive the call.
struct Buffers
{
    const Bytes* mInput;
    size_t mPosition;
    Bytes mOutput;
};

// Hands over the next bytes, at most as many as asked for, and moves the position on. Once the
// input is used up it returns 0, which marks the end of the data.
unsigned int Read(char* buffer, unsigned int* size, void* record)
{
    Buffers& b = *static_cast<Buffers*>(record);
    const size_t n = std::min<size_t>(*size, b.mInput->size() - b.mPosition);
    std::memcpy(buffer, b.mInput->data() + b.mPosition, n);
    b.mPosition += n;
    return static_cast<unsigned int>(n);
}

// Appends one block of the stream. The bytes are copied at once, so nothing here relies on the
// buffer after the return.
void Write(char* buffer, unsigned int* size, void* record)
{
    Bytes& out = static_cast<Buffers*>(record)->mOutput;
    out.insert(out.end(), buffer, buffer + *size);
}

// 64-bit FNV-1a: each byte is xored in before the multiplication, and the product wraps modulo
// 2^64. Swapping the two steps would give other values than the pinned ones.
std::uint64_t Fnv1a(const Bytes& data)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : data) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

} // namespace

TEST(UDCLCodecOutput, BenchmarkInputsGiveTheSameStreams)
{
    constexpr size_t kSize = 1 << 20;
    struct Case
    {
        const char* mName;
        Bytes mData;
        unsigned int mMode;
        unsigned int mDictionary;
        size_t mLength;
        std::uint64_t mChecksum;
    };
    const Bytes text = UDCLTestText(kSize);
    const Bytes records = UDCLTestRecords16(kSize);
    const Bytes random = UDCLTestRandom(kSize, 5);
    const Bytes runs = UDCLTestRuns(kSize);
    // A literal in binary mode costs nine bits, a flag and the byte, so 1048576 literals would
    // take 1179648 bytes. The random row stays just below that because a few short matches turn
    // up.
    const Case cases[] = {
        {"text", text, kUDCBinary, 4096, 310983, 0x280232a6a67cb24full},
        {"text", text, kUDCAscii, 1024, 327991, 0xb8f9ad0a23fd9aafull},
        {"records", records, kUDCBinary, 4096, 485549, 0x04006701683a347dull},
        {"records", records, kUDCBinary, 1024, 472540, 0xe727b2b2b66747efull},
        {"random", random, kUDCBinary, 4096, 1176599, 0xdb3f72a701d5e63bull},
        {"runs", runs, kUDCBinary, 4096, 41266, 0x79690cde562da2a6ull},
        {"runs", runs, kUDCAscii, 2048, 44517, 0xec208b93d9423cfeull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mName << " mode " << c.mMode << " dictionary " << c.mDictionary);
        // A fresh zeroed work area for each case keeps a stream from depending on what the case
        // before left behind.
        std::vector<char> work(kUDCImplodeWorkSize, 0);
        Buffers buffers = {&c.mData, 0, {}};
        // implode takes mode and dictionary by address, so it gets local copies of the const table
        // values.
        unsigned int mode = c.mMode;
        unsigned int dictionary = c.mDictionary;
        ASSERT_EQ(implode(Read, Write, work.data(), &buffers, &mode, &dictionary), kUDCOK);
        EXPECT_EQ(buffers.mOutput.size(), c.mLength);
        EXPECT_EQ(Fnv1a(buffers.mOutput), c.mChecksum);
    }
}

// Data without repeats is coded almost all in literals, found by a separate quick search; random
// bytes, and random bytes broken by short copies, in both literal modes and every dictionary
// (checksums taken with the plain chain search).
TEST(UDCLCodecOutput, LiteralRunsGiveTheSameStreams)
{
    constexpr size_t kSize = 1 << 20;
    struct Case
    {
        const char* mName;
        // Points at an input declared before the table, which saves copying a megabyte for each
        // row.
        const Bytes* mData;
        unsigned int mMode;
        unsigned int mDictionary;
        size_t mLength;
        std::uint64_t mChecksum;
    };
    const Bytes random = UDCLTestRandom(kSize, 5);
    const Bytes repeats = UDCLTestRandomRepeats(kSize);
    // In ASCII mode literals have codes of different lengths, so random bytes grow to about 1.45
    // times their size, against 1.12 in binary mode.
    const Case cases[] = {
        {"random", &random, kUDCBinary, 1024, 1176865, 0x889bf6f1cbbe1d55ull},
        {"random", &random, kUDCAscii, 2048, 1523052, 0x0916dc98a251b2d3ull},
        {"random", &random, kUDCAscii, 4096, 1522746, 0x11e7de30841e462dull},
        {"repeats", &repeats, kUDCBinary, 4096, 1043207, 0x5ca6e2172c55d2d6ull},
        {"repeats", &repeats, kUDCAscii, 1024, 1476114, 0x737336511d791e65ull},
        {"repeats", &repeats, kUDCBinary, 2048, 1105784, 0x0b60a16515390216ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mName << " mode " << c.mMode << " dictionary " << c.mDictionary);
        std::vector<char> work(kUDCImplodeWorkSize, 0);
        Buffers buffers = {c.mData, 0, {}};
        unsigned int mode = c.mMode;
        unsigned int dictionary = c.mDictionary;
        ASSERT_EQ(implode(Read, Write, work.data(), &buffers, &mode, &dictionary), kUDCOK);
        EXPECT_EQ(buffers.mOutput.size(), c.mLength);
        EXPECT_EQ(Fnv1a(buffers.mOutput), c.mChecksum);
    }
}
