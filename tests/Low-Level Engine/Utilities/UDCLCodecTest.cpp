/*
 * Runs implode and explode over vectors in memory and checks streams, result codes and callback
 * use. The Implode and Explode helpers wrap the callbacks ReadSource and WriteSink, which share
 * one Transfer record and can hand out input in small blocks. Streams are judged in three ways: by
 * round trip, by the independent bitwise decoder UDCLTestDecode, and byte for byte against
 * UDCLTestReferenceImplode. The inputs come from fixed seeds, so a failure repeats on the next
 * run.
 */
#include "UDCLCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "UDCLTestData.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The reading side of a transfer. It only points at the data, and mCalls lets a test prove that a
// refused call never asked for input.
struct Source
{
    const Bytes* mData;
    size_t mPosition;
    unsigned int mBlock; // most bytes handed out per call
    int mCalls;
};

struct Sink
{
    Bytes mData;
    int mCalls;
};

// Both callbacks of one call receive the same record.
struct Transfer
{
    Source mSource;
    Sink mSink;
};

// Returns the smallest of what is left, what the codec asks for and the block limit. A return of 0
// tells the codec that the input has ended.
unsigned int ReadSource(char* buffer, unsigned int* size, void* record)
{
    Source& source = static_cast<Transfer*>(record)->mSource;
    ++source.mCalls;
    const size_t left = source.mData->size() - source.mPosition;
    const size_t n = std::min<size_t>({left, *size, source.mBlock});
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n > 0) {
        std::memcpy(buffer, source.mData->data() + source.mPosition, n);
    }
    source.mPosition += n;
    return static_cast<unsigned int>(n);
}

void WriteSink(char* buffer, unsigned int* size, void* record)
{
    Sink& sink = static_cast<Transfer*>(record)->mSink;
    ++sink.mCalls;
    sink.mData.insert(sink.mData.end(), buffer, buffer + *size);
}

// Compresses a whole vector and returns implode's result code. Mode and dictionary are taken by
// value because implode wants their addresses. The output is replaced, not appended to, and is set
// even when the call fails, so tests can look at what was written before an error.
unsigned int Implode(const Bytes& input, unsigned int mode, unsigned int dictionary, Bytes& output,
                     unsigned int block = 0xFFFFFFFF)
{
    std::vector<char> work(kUDCImplodeWorkSize, 0);
    Transfer transfer = {{&input, 0, block, 0}, {{}, 0}};
    const unsigned int result =
        implode(ReadSource, WriteSink, work.data(), &transfer, &mode, &dictionary);
    output = transfer.mSink.mData;
    return result;
}

// The counterpart of Implode. Mode and dictionary aren't passed, since explode reads them from the
// first two bytes of the stream.
unsigned int Explode(const Bytes& input, Bytes& output, unsigned int block = 0xFFFFFFFF)
{
    std::vector<char> work(kUDCExplodeWorkSize, 0);
    Transfer transfer = {{&input, 0, block, 0}, {{}, 0}};
    const unsigned int result = explode(ReadSource, WriteSink, work.data(), &transfer);
    output = transfer.mSink.mData;
    return result;
}

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(UDCLCodec, DecodesTheKnownStream)
{
    // After the two header bytes come the literals 'A' and 'I', a copy of 11 bytes from distance
    // 2, and the end marker. The copy reaches into bytes it has just produced itself, which is how
    // two letters become 13.
    const Bytes stream = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F};
    Bytes output;
    EXPECT_EQ(Explode(stream, output), kUDCOK);
    EXPECT_EQ(std::string(output.begin(), output.end()), "AIAIAIAIAIAIA");
}

TEST(UDCLCodec, EncodesTheKnownStreamExactly)
{
    Bytes output;
    EXPECT_EQ(Implode(ToBytes("AIAIAIAIAIAIA"), kUDCBinary, 1024, output), kUDCOK);
    EXPECT_EQ(output, (Bytes{0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}));
}

TEST(UDCLCodec, EmptyInputGivesFourBytesThatExplodeRefuses)
{
    Bytes stream;
    EXPECT_EQ(Implode({}, kUDCBinary, 4096, stream), kUDCOK);
    // Two header bytes and a 16-bit end marker. Explode wants at least five bytes, so this valid
    // but empty stream can't be told from a short one.
    ASSERT_EQ(stream.size(), 4u);
    EXPECT_EQ(stream[0], 0);
    EXPECT_EQ(stream[1], 6);
    Bytes output;
    EXPECT_EQ(Explode(stream, output), kUDCShortInput);
    EXPECT_TRUE(output.empty());
}

// Holds a function rather than the data, so each input is built only when its turn comes.
struct RoundTripCase
{
    const char* mName;
    Bytes (*mMake)();
};

Bytes MakeOneByte()
{
    return {0x5A};
}
Bytes MakeTwoBytes()
{
    return {0x00, 0xFF};
}
Bytes MakeRun()
{
    return Bytes(20000, 0x41);
}
Bytes MakeText()
{
    return UDCLTestText(60000);
}
Bytes MakeBinary()
{
    return UDCLTestBinary(60000);
}
Bytes MakeRandom()
{
    return UDCLTestRandom(40000, 7);
}
// 40 rounds of 256 bytes. As 37 is odd, b * 37 modulo 256 meets each byte value exactly once in a
// round, and adding the round number shifts the sequence so that rounds differ.
Bytes MakeAllBytes()
{
    Bytes data;
    for (int round = 0; round < 40; ++round) {
        for (int b = 0; b < 256; ++b) {
            data.push_back(static_cast<unsigned char>((b * 37 + round) & 0xFF));
        }
    }
    return data;
}

const RoundTripCase kRoundTrips[] = {
    {"one byte", MakeOneByte},   {"two bytes", MakeTwoBytes}, {"run", MakeRun},
    {"text", MakeText},          {"binary", MakeBinary},      {"random", MakeRandom},
    {"all bytes", MakeAllBytes},
};

TEST(UDCLCodec, RoundTripsEveryDictionaryAndMode)
{
    for (const RoundTripCase& c : kRoundTrips) {
        const Bytes input = c.mMake();
        for (unsigned int dictionary : {1024u, 2048u, 4096u}) {
            for (unsigned int mode : {kUDCBinary, kUDCAscii}) {
                SCOPED_TRACE(testing::Message()
                             << c.mName << " dictionary " << dictionary << " mode " << mode);
                Bytes stream;
                ASSERT_EQ(Implode(input, mode, dictionary, stream), kUDCOK);
                ASSERT_GE(stream.size(), 4u);
                EXPECT_EQ(stream[0], mode);
                // The header holds the dictionary size as a power of two less six: 1024 is 2^10
                // and gives 4, 4096 is 2^12 and gives 6.
                EXPECT_EQ(stream[1], dictionary == 1024 ? 4 : dictionary == 2048 ? 5 : 6);
                Bytes output;
                if (stream.size() < 5) {
                    EXPECT_TRUE(input.empty());
                    continue;
                }
                ASSERT_EQ(Explode(stream, output), kUDCOK);
                EXPECT_TRUE(output == input);
                // UDCLTestDecode clears the output and fills it anew, so the second comparison
                // doesn't lean on explode. An error that implode and explode had in common would
                // show up here.
                EXPECT_TRUE(UDCLTestDecode(stream, output).mOK);
                EXPECT_TRUE(output == input);
            }
        }
    }
}

// Many different streams decode to the same data, so a round trip can't tell whether the encoder
// picked the right matches. Here the whole stream must equal the one built from the plain search
// in UDCLTestReferenceImplode.
TEST(UDCLCodec, ChoicesFollowTheRulesExactly)
{
    struct Case
    {
        const char* mName;
        Bytes mData;
    };
    // Text, binary records, noise and zeros follow each other, so the encoder has to change
    // between long copies, short copies and literals within one stream.
    Bytes mixed = UDCLTestText(9000);
    const Bytes binary = UDCLTestBinary(9000);
    mixed.insert(mixed.end(), binary.begin(), binary.end());
    const Bytes noise = UDCLTestRandom(3000, 11);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 1500, 0);
    Bytes pairs;
    for (int i = 0; i < 12000; ++i) {
        // Repeats a five-letter pattern and moves its letters up by 0, 1 or 2 in turn every 700
        // bytes. At i = 700 the 'a' becomes 'b', so the matches break off there and have to be
        // found again.
        pairs.push_back(static_cast<unsigned char>("abcab"[i % 5] + (i / 700) % 3));
    }
    const Case cases[] = {{"text", UDCLTestText(25000)},
                          {"binary", UDCLTestBinary(25000)},
                          {"mixed", mixed},
                          {"pairs", pairs},
                          {"small alphabet", [] {
                               Bytes data = UDCLTestRandom(20000, 5);
                               for (unsigned char& b : data) {
                                   // With only three letters nearly every position has many
                                   // matches of equal length, which tests the rule that the
                                   // nearest one wins.
                                   b = static_cast<unsigned char>('a' + b % 3);
                               }
                               return data;
                           }()}};
    for (const Case& c : cases) {
        for (unsigned int dictionary : {1024u, 4096u}) {
            // Pairs each dictionary with one mode, so both modes are covered without doubling the
            // slow reference search.
            const unsigned int mode = dictionary == 1024 ? kUDCAscii : kUDCBinary;
            SCOPED_TRACE(testing::Message() << c.mName << " dictionary " << dictionary);
            Bytes stream;
            ASSERT_EQ(Implode(c.mData, mode, dictionary, stream, 4000), kUDCOK);
            const Bytes expected =
                UDCLTestReferenceImplode(c.mData, mode, dictionary == 1024 ? 4 : 6);
            EXPECT_TRUE(stream == expected)
                << stream.size() << " bytes against " << expected.size();
        }
    }
}

TEST(UDCLCodec, CompressesRepetitiveData)
{
    Bytes stream;
    ASSERT_EQ(Implode(MakeText(), kUDCBinary, 4096, stream), kUDCOK);
    EXPECT_LT(stream.size(), 60000u / 2);
    ASSERT_EQ(Implode(MakeRun(), kUDCBinary, 4096, stream), kUDCOK);
    // 20000 equal bytes need one literal and 39 copies of at most 518 bytes, so 200 bytes leave
    // ample room.
    EXPECT_LT(stream.size(), 200u);
}

// The encoder must gather its input before it decides on matches. If it decided at the end of each
// read, a match that crosses two reads would be cut short and the stream would change with the
// block size.
TEST(UDCLCodec, OutputDoesNotDependOnReadBlockSizes)
{
    const Bytes input = UDCLTestText(30000);
    Bytes reference;
    ASSERT_EQ(Implode(input, kUDCBinary, 4096, reference, 65536), kUDCOK);
    for (unsigned int block : {1u, 7u, 2048u}) {
        Bytes stream;
        ASSERT_EQ(Implode(input, kUDCBinary, 4096, stream, block), kUDCOK);
        EXPECT_TRUE(stream == reference) << "block " << block;
    }
    Bytes output;
    // One byte per call makes explode refill its input in the middle of codes.
    ASSERT_EQ(Explode(reference, output, 1), kUDCOK);
    EXPECT_TRUE(output == input);
}

// The first byte has nothing before it and must be a literal. Each later byte equals its
// predecessor, so 1000 bytes become 1 literal, a copy of 518 and a copy of 481.
TEST(UDCLCodec, RunBecomesOneLiteralAndDistanceOneCopies)
{
    Bytes stream;
    ASSERT_EQ(Implode(Bytes(1000, 0x33), kUDCBinary, 4096, stream), kUDCOK);
    Bytes output;
    const UDCLTestDecoded decoded = UDCLTestDecode(stream, output);
    ASSERT_TRUE(decoded.mOK);
    ASSERT_GE(decoded.mItems.size(), 2u);
    EXPECT_EQ(decoded.mItems[0].mLength, 0u);
    // Starts at 1 for the literal, which is listed with length 0.
    unsigned int total = 1;
    for (size_t i = 1; i < decoded.mItems.size(); ++i) {
        EXPECT_EQ(decoded.mItems[i].mDistance, 1u);
        EXPECT_LE(decoded.mItems[i].mLength, 518u);
        total += decoded.mItems[i].mLength;
    }
    EXPECT_EQ(decoded.mItems[1].mLength, 518u);
    EXPECT_EQ(total, 1000u);
}

TEST(UDCLCodec, CopiesStayWithinTheDictionary)
{
    const Bytes input = UDCLTestText(50000);
    for (unsigned int dictionary : {1024u, 2048u, 4096u}) {
        Bytes stream;
        ASSERT_EQ(Implode(input, kUDCBinary, dictionary, stream), kUDCOK);
        Bytes output;
        const UDCLTestDecoded decoded = UDCLTestDecode(stream, output);
        ASSERT_TRUE(decoded.mOK);
        unsigned int longest = 0;
        for (const UDCLTestItem& item : decoded.mItems) {
            EXPECT_LE(item.mDistance, dictionary);
            // A copy of two bytes has only two low distance bits besides the distance code, which
            // limits its reach to 256.
            if (item.mLength == 2) {
                EXPECT_LE(item.mDistance, 256u);
            }
            longest = std::max(longest, item.mDistance);
        }
        // Guards against an encoder that stays within the limit merely because it searches too
        // little of the dictionary.
        EXPECT_GT(longest, dictionary / 2);
    }
}

TEST(UDCLCodec, ImplodeRefusesBadArgumentsBeforeTouchingData)
{
    struct Case
    {
        unsigned int mMode;
        unsigned int mDictionary;
        unsigned int mResult;
    };
    // The last row is wrong in both values and expects the dictionary's code, which fixes the
    // order of the checks: dictionary first, then mode.
    const Case cases[] = {{0, 1000, kUDCBadDictionary},
                          {0, 8192, kUDCBadDictionary},
                          {2, 4096, kUDCBadMode},
                          {7, 0, kUDCBadDictionary}};
    const Bytes input = ToBytes("some data");
    for (const Case& c : cases) {
        std::vector<char> work(kUDCImplodeWorkSize, 0);
        Transfer transfer = {{&input, 0, 0xFFFFFFFF, 0}, {{}, 0}};
        unsigned int mode = c.mMode;
        unsigned int dictionary = c.mDictionary;
        EXPECT_EQ(implode(ReadSource, WriteSink, work.data(), &transfer, &mode, &dictionary),
                  c.mResult);
        // A refused call must neither consume input nor write a header.
        EXPECT_EQ(transfer.mSource.mCalls, 0);
        EXPECT_EQ(transfer.mSink.mCalls, 0);
    }
}

TEST(UDCLCodec, ExplodeRefusesBadHeaders)
{
    Bytes stream;
    ASSERT_EQ(Implode(ToBytes("header test data"), kUDCBinary, 2048, stream), kUDCOK);
    struct Case
    {
        unsigned char mMode;
        unsigned char mDictionary;
        unsigned int mResult;
    };
    // Only the two header bytes are replaced, the rest stays a valid stream. As in implode, the
    // dictionary is reported when both are wrong.
    const Case cases[] = {{0, 7, kUDCBadDictionary},
                          {0, 3, kUDCBadDictionary},
                          {2, 5, kUDCBadMode},
                          {2, 7, kUDCBadDictionary}};
    for (const Case& c : cases) {
        Bytes bad = stream;
        bad[0] = c.mMode;
        bad[1] = c.mDictionary;
        Bytes output;
        EXPECT_EQ(Explode(bad, output), c.mResult);
        EXPECT_TRUE(output.empty());
    }
    Bytes output;
    EXPECT_EQ(Explode(Bytes{0, 4, 0, 0}, output), kUDCShortInput);
}

TEST(UDCLCodec, CutStreamGivesFourAfterHandingOverWhatWasDecoded)
{
    const Bytes input = UDCLTestText(20000);
    Bytes stream;
    ASSERT_EQ(Implode(input, kUDCBinary, 4096, stream), kUDCOK);
    // Five bytes is the least that explode starts on, half cuts somewhere in the data, and one
    // byte less than the whole loses only a part of the end marker.
    for (size_t keep : {size_t(5), stream.size() / 2, stream.size() - 1}) {
        Bytes cut(stream.begin(), stream.begin() + static_cast<long>(keep));
        Bytes output;
        EXPECT_EQ(Explode(cut, output), kUDCBadStream) << keep;
        EXPECT_LE(output.size(), input.size());
        // What was handed over before the error must be a true beginning of the input, not just
        // any bytes.
        EXPECT_TRUE(std::equal(output.begin(), output.end(), input.begin()));
        if (keep == stream.size() - 1) {
            // All items are still complete in this case, so nearly the whole text has to arrive
            // despite the error code.
            EXPECT_GT(output.size(), input.size() - 600);
        }
    }
}

TEST(UDCLCodec, DistanceBeforeTheFirstByteCopiesZeros)
{
    // A copy of length 4 from distance 3 at the very start, then the end marker: the history before
    // the first byte reads as zeros. Built bit by bit with the test encoder.
    UDCLTestWriter writer(kUDCBinary, 4);
    writer.Literal('x');
    writer.Copy(4, 3);
    const Bytes stream = writer.Finish();
    Bytes output;
    ASSERT_EQ(Explode(stream, output), kUDCOK);
    // The copy starts at position 1 and reaches back to -2 and -1, which give two zeros, then to
    // 0, the 'x', and to 1, the first copied zero.
    EXPECT_EQ(output, (Bytes{'x', 0, 0, 'x', 0}));
}

TEST(UDCLCodec, GarbageStreamsEndWithAResultCode)
{
    std::mt19937 generator(2024);
    for (int round = 0; round < 300; ++round) {
        // At least five bytes long and, with the two header bytes set below, always past the
        // checks for short input, mode and dictionary. That leaves success or a bad stream as the
        // only results.
        Bytes stream = UDCLTestRandom(5 + generator() % 3000, static_cast<unsigned int>(round));
        stream[0] = static_cast<unsigned char>(generator() % 2);
        stream[1] = static_cast<unsigned char>(4 + generator() % 3);
        Bytes output;
        const unsigned int result = Explode(stream, output, 1 + generator() % 3000);
        EXPECT_TRUE(result == kUDCOK || result == kUDCBadStream) << round;
        Bytes reference;
        const bool decoded = UDCLTestDecode(stream, reference).mOK;
        // Both decoders must agree on whether the stream reaches a valid end marker, not only on
        // the bytes.
        EXPECT_EQ(decoded, result == kUDCOK) << round;
        if (decoded) {
            EXPECT_TRUE(output == reference) << round;
        }
    }
}

TEST(UDCLCodec, ExplodeHandsOverOutputInBlocks)
{
    const Bytes input(100000, 0x11);
    Bytes stream;
    ASSERT_EQ(Implode(input, kUDCBinary, 4096, stream), kUDCOK);
    std::vector<char> work(kUDCExplodeWorkSize, 0);
    // Calls explode directly because the Explode helper doesn't return the number of sink calls.
    Transfer transfer = {{&stream, 0, 0xFFFFFFFF, 0}, {{}, 0}};
    EXPECT_EQ(explode(ReadSource, WriteSink, work.data(), &transfer), kUDCOK);
    EXPECT_TRUE(transfer.mSink.mData == input);
    // 24 * 4096 = 98304, which leaves 1696 bytes for the last call.
    EXPECT_EQ(transfer.mSink.mCalls, 25); // 24 full blocks of 4096 and the rest
}

} // namespace
