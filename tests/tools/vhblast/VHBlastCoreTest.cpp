// The decoding loop that libvhblast and the engine's explode share, on overlapping copies at every
// distance from 1 to 64 and every length from 2 to 518: vhblast_explode, the plain bit-at-a-time
// decoder and the engine's callback-driven explode must write the same bytes, whole streams and
// every truncation of them alike.
#include "UDCLCodec.h"
#include "VHBlastImplode.h"
#include "VHBlastReference.h"
#include "vhblast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../../Low-Level Engine/Utilities/UDCLTestData.h"

using namespace vhblast_test;

namespace {

using Bytes = std::vector<uint8_t>;

struct Transfer
{
    const Bytes* mIn;
    size_t mPosition;
    unsigned int mBlock;
    Bytes mOut;
};

unsigned int ReadBlock(char* buffer, unsigned int* size, void* record)
{
    Transfer& t = *static_cast<Transfer*>(record);
    const size_t n = std::min<size_t>({*size, t.mBlock, t.mIn->size() - t.mPosition});
    if (n > 0) {
        std::memcpy(buffer, t.mIn->data() + t.mPosition, n);
    }
    t.mPosition += n;
    return static_cast<unsigned int>(n);
}

void WriteAll(char* buffer, unsigned int* size, void* record)
{
    Bytes& out = static_cast<Transfer*>(record)->mOut;
    out.insert(out.end(), buffer, buffer + *size);
}

Bytes EngineImplode(const Bytes& data, unsigned int mode, unsigned int dictionary)
{
    std::vector<char> work(kUDCImplodeWorkSize, 0);
    Transfer t = {&data, 0, 0xFFFFFFFF, {}};
    EXPECT_EQ(implode(ReadBlock, WriteAll, work.data(), &t, &mode, &dictionary), kUDCOK);
    return t.mOut;
}

unsigned int EngineExplode(const Bytes& stream, unsigned int block, Bytes& out)
{
    std::vector<char> work(kUDCExplodeWorkSize, 0);
    Transfer t = {&stream, 0, block, {}};
    const unsigned int result = explode(ReadBlock, WriteAll, work.data(), &t);
    out = t.mOut;
    return result;
}

// What a memory-to-memory decoder returns and the bytes it wrote: the output is filled with two
// different bytes in two runs, and the bytes written are those up to the first place they differ.
struct Decoded
{
    int64_t mResult;
    Bytes mWritten;
};

template <class Decoder>
Decoded DecodeInMemory(Decoder decode, const Bytes& stream, size_t capacity)
{
    Bytes zeros(capacity, 0x00);
    Bytes ones(capacity, 0xFF);
    const int64_t result = decode(stream.data(), stream.size(), zeros.data(), capacity);
    EXPECT_EQ(decode(stream.data(), stream.size(), ones.data(), capacity), result);
    size_t written = 0;
    while (written < capacity && zeros[written] == ones[written]) {
        ++written;
    }
    zeros.resize(written);
    return {result, zeros};
}

int64_t Fast(const uint8_t* in, size_t size, uint8_t* out, size_t capacity)
{
    return vhblast_explode(in, size, out, capacity);
}

// Decodes with all three and compares; expected is the whole output when known. The engine's
// output has no bound, so it is compared only where the bound is not what stops the others.
void ExpectSameDecoding(const Bytes& stream, size_t capacity, const Bytes* expected)
{
    const Decoded fast = DecodeInMemory(Fast, stream, capacity);
    const Decoded plain = DecodeInMemory(ReferenceExplode, stream, capacity);
    ASSERT_EQ(fast.mResult, plain.mResult);
    ASSERT_TRUE(fast.mWritten == plain.mWritten)
        << fast.mWritten.size() << " bytes against " << plain.mWritten.size();
    if (expected != nullptr) {
        ASSERT_EQ(fast.mResult, static_cast<int64_t>(expected->size()));
        ASSERT_TRUE(fast.mWritten == *expected);
    }
    if (fast.mResult == VHBLAST_ERR_OUTPUT_FULL) {
        return;
    }
    for (unsigned int block : {1u, 7u, 2048u}) {
        Bytes engine;
        const unsigned int result = EngineExplode(stream, block, engine);
        if (stream.size() < 5) {
            EXPECT_EQ(result, kUDCShortInput);
            EXPECT_TRUE(engine.empty());
            continue;
        }
        ASSERT_EQ(result, fast.mResult >= 0 ? kUDCOK : kUDCBadStream) << "block " << block;
        ASSERT_TRUE(engine == fast.mWritten) << "block " << block << ": " << engine.size()
                                             << " bytes against " << fast.mWritten.size();
    }
}

// A stream of copies at the given distance, one of each length in lengths, each after a literal so
// that the copies start at every phase of the pattern. Returns the output it stands for.
Bytes ForcedCopies(int distance, const std::vector<int>& lengths, int literalMode, int dictBits,
                   Bytes& stream)
{
    BlastStreamWriter writer(literalMode, dictBits);
    Bytes out = UDCLTestRandom(static_cast<size_t>(distance), static_cast<unsigned int>(distance));
    for (uint8_t byte : out) {
        writer.Literal(byte);
    }
    uint8_t next = 1;
    for (int length : lengths) {
        // A length-2 copy reaches at most 256 back, a long one any distance here.
        writer.Copy(length, distance);
        for (int i = 0; i < length; ++i) {
            out.push_back(out[out.size() - static_cast<size_t>(distance)]);
        }
        writer.Literal(next);
        out.push_back(next);
        next = static_cast<uint8_t>(next * 5 + 3);
    }
    writer.End();
    stream = writer.Bytes();
    return out;
}

} // namespace

TEST(VHBlastCore, ForcedCopiesOfEveryDistanceAndLengthDecodeAlike)
{
    std::vector<int> every;
    for (int length = 2; length <= 518; ++length) {
        every.push_back(length);
    }
    for (int distance = 1; distance <= 64; ++distance) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        Bytes stream;
        const Bytes out = ForcedCopies(distance, every, distance % 2, 4 + distance % 3, stream);
        ExpectSameDecoding(stream, out.size(), &out);
        // An output one byte short must fail at the last item with everything before it written.
        ExpectSameDecoding(stream, out.size() - 1, nullptr);
    }
}

TEST(VHBlastCore, EngineImplodeOfPeriodicDataDecodesAlike)
{
    for (size_t period = 1; period <= 64; ++period) {
        SCOPED_TRACE(testing::Message() << "period " << period);
        const Bytes data = UDCLTestPeriodic(20000 + period * 37, period, 3 + period);
        const unsigned int mode = period % 2 == 0 ? kUDCBinary : kUDCAscii;
        const Bytes stream = EngineImplode(data, mode, period % 3 == 0 ? 1024 : 4096);
        ExpectSameDecoding(stream, data.size(), &data);
    }
}

TEST(VHBlastCore, EveryTruncationDecodesAlike)
{
    const std::vector<int> lengths = {2,  3,  7,  8,  9,   15,  16,  17,
                                      31, 32, 33, 64, 135, 263, 517, 518};
    for (int distance = 1; distance <= 64; distance += distance < 20 ? 1 : 7) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        Bytes stream;
        const Bytes out = ForcedCopies(distance, lengths, distance % 2, 6, stream);
        for (size_t cut = 0; cut <= stream.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut);
            const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
            ExpectSameDecoding(part, out.size(), cut == stream.size() ? &out : nullptr);
        }
    }
    for (size_t period : {2u, 5u, 12u, 29u}) {
        SCOPED_TRACE(testing::Message() << "period " << period);
        const Bytes data = UDCLTestPeriodic(3000, period, 9);
        const Bytes stream = EngineImplode(data, kUDCAscii, 2048);
        for (size_t cut = 0; cut <= stream.size(); ++cut) {
            const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
            ExpectSameDecoding(part, data.size(), cut == stream.size() ? &data : nullptr);
        }
    }
}
