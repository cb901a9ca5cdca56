/*
 * Checks that UDataCompression turns data into blocks and back, and that it refuses damaged,
 * unsuitable or oversized input with the expected result code. Compressed makes the valid blocks,
 * which the tests then decompress, cut short or alter in one byte. A block is a 12-byte header,
 * with the marker PK01 and the original size, followed by the stream. Several output lengths are
 * preset to a nonzero value, so that a zero afterwards proves the failing call wrote it.
 */
#include "UDataCompression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "UDCLTestData.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The pointer refers to the vector's own buffer, so it lasts only until the vector is reallocated
// or destroyed.
const char* Chars(const Bytes& bytes)
{
    return reinterpret_cast<const char*>(bytes.data());
}

// Allows 64 bytes more than the input, since data that does not shrink still needs room for the
// header, then trims the result to the reported length. A failure is recorded and the function
// goes on, because gtest's ASSERT macros need a function returning void; check the block's size
// before indexing it.
Bytes Compressed(UDataCompression& codec, const Bytes& input, unsigned long dictionary = 4096)
{
    Bytes out(input.size() + 64);
    unsigned long length = 0;
    EXPECT_EQ(codec.Compress(Chars(input), input.size(), reinterpret_cast<char*>(out.data()),
                             out.size(), length, dictionary),
              keseOK);
    out.resize(length);
    return out;
}

TEST(UDataCompression, HeaderOfFiveThousandBytesOfText)
{
    UDataCompression codec;
    const Bytes text = UDCLTestText(5000);
    const Bytes block = Compressed(codec, text);
    ASSERT_GT(block.size(), 14u);
    EXPECT_LT(block.size(), text.size());
    const Bytes header(block.begin(), block.begin() + 14);
    // Bytes 4 to 7 hold the size, lowest byte first: 0x88 + 0x13 * 256 = 136 + 4864 = 5000. The
    // stream starts at byte 12, and its second byte, 6, stands for the 4096-byte dictionary.
    EXPECT_EQ(header, (Bytes{0x50, 0x4B, 0x30, 0x31, 0x88, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x06}));
    unsigned long size = 0;
    EXPECT_EQ(UDataCompression::GetDecompressedSize(Chars(block), block.size(), size), keseOK);
    EXPECT_EQ(size, 5000u);

    Bytes back(5000);
    unsigned long produced = 0;
    EXPECT_EQ(codec.Decompress(Chars(block), block.size(), reinterpret_cast<char*>(back.data()),
                               back.size(), produced),
              keseOK);
    EXPECT_EQ(produced, 5000u);
    EXPECT_TRUE(back == text);
}

TEST(UDataCompression, OneObjectServesManyCallsAndDictionaries)
{
    UDataCompression codec;
    // The inputs are 20000, 20777 and 21554 bytes long, each run with three dictionaries on one
    // codec, so state left over from an earlier call would show as a wrong round trip.
    for (int round = 0; round < 3; ++round) {
        for (unsigned long dictionary : {1024ul, 2048ul, 4096ul}) {
            const Bytes input = UDCLTestBinary(20000 + static_cast<size_t>(round) * 777);
            const Bytes block = Compressed(codec, input, dictionary);
            ASSERT_GT(block.size(), 13u);
            EXPECT_EQ(block[13], dictionary == 1024 ? 4 : dictionary == 2048 ? 5 : 6);
            Bytes back(input.size());
            unsigned long produced = 0;
            ASSERT_EQ(codec.Decompress(Chars(block), block.size(),
                                       reinterpret_cast<char*>(back.data()), back.size(), produced),
                      keseOK);
            EXPECT_EQ(produced, input.size());
            EXPECT_TRUE(back == input);
        }
    }
}

TEST(UDataCompression, DataIsNeverCompressedTwice)
{
    UDataCompression codec;
    Bytes input(100, 'x');
    // Only the first four bytes imitate a block and the rest stay 'x', so the refusal cannot
    // depend on a valid stream.
    std::memcpy(input.data(), "PK01", 4);
    Bytes out(200);
    unsigned long length = 99;
    EXPECT_EQ(codec.Compress(Chars(input), input.size(), reinterpret_cast<char*>(out.data()),
                             out.size(), length, 4096),
              keseAlreadyCompressed);
    EXPECT_EQ(length, 0u);

    input.resize(12); // too short to be a block: compressed like any data
    EXPECT_EQ(codec.Compress(Chars(input), input.size(), reinterpret_cast<char*>(out.data()),
                             out.size(), length, 4096),
              keseOK);
    EXPECT_GT(length, 12u);
}

TEST(UDataCompression, IncompressibleDataDoesNotFitItsOwnSize)
{
    UDataCompression codec;
    const Bytes input = UDCLTestRandom(4000, 3);
    // The room equals the input, so a stream that saves nothing leaves no space for the header.
    Bytes out(input.size());
    unsigned long length = 99;
    EXPECT_EQ(codec.Compress(Chars(input), input.size(), reinterpret_cast<char*>(out.data()),
                             out.size(), length, 4096),
              keseNoRoom);
    EXPECT_EQ(length, 0u);
    // Five bytes cannot hold even the header.
    EXPECT_EQ(codec.Compress(Chars(input), input.size(), reinterpret_cast<char*>(out.data()), 5,
                             length, 4096),
              keseNoRoom);
}

TEST(UDataCompression, TwelveBytesAreNeverABlock)
{
    Bytes data = {'P', 'K', '0', '1', 5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(UDataCompression::GetIsCompressed(Chars(data), data.size()));
    unsigned long size = 7;
    EXPECT_EQ(UDataCompression::GetDecompressedSize(Chars(data), data.size(), size),
              keseNotCompressed);
    EXPECT_EQ(size, 0u);
    UDataCompression codec;
    Bytes out(16);
    unsigned long produced = 7;
    EXPECT_EQ(codec.Decompress(Chars(data), data.size(), reinterpret_cast<char*>(out.data()),
                               out.size(), produced),
              keseNotCompressed);
    EXPECT_EQ(produced, 0u);
    // One byte beyond the header is enough for GetIsCompressed, although a lone zero is no
    // complete stream.
    data.push_back(0);
    EXPECT_TRUE(UDataCompression::GetIsCompressed(Chars(data), data.size()));
    data[0] = 'Q';
    EXPECT_FALSE(UDataCompression::GetIsCompressed(Chars(data), data.size()));
}

TEST(UDataCompression, DamagedStreamsFail)
{
    UDataCompression codec;
    const Bytes text = UDCLTestText(8000);
    const Bytes block = Compressed(codec, text);
    Bytes out(text.size());
    unsigned long produced = 7;

    // Half the block still has its whole header, so the call passes the marker check and fails in
    // the decoder when the stream runs out.
    const Bytes cut(block.begin(), block.begin() + static_cast<long>(block.size() / 2));
    EXPECT_EQ(codec.Decompress(Chars(cut), cut.size(), reinterpret_cast<char*>(out.data()),
                               out.size(), produced),
              keseCodecFailed);
    EXPECT_EQ(produced, 0u);

    Bytes badDictionary = block;
    // The dictionary byte is 4, 5 or 6 in blocks the codec makes; 9 lies outside that range.
    badDictionary[13] = 9;
    EXPECT_EQ(codec.Decompress(Chars(badDictionary), badDictionary.size(),
                               reinterpret_cast<char*>(out.data()), out.size(), produced),
              keseCodecFailed);
}

TEST(UDataCompression, StreamLargerThanTheRoomIsRefused)
{
    UDataCompression codec;
    const Bytes text = UDCLTestText(10000);
    const Bytes block = Compressed(codec, text);
    // Room for two whole output blocks of 4096 and part of the rest.
    Bytes out(9000, 0xEE);
    unsigned long produced = 7;
    // The call is told of 8500 bytes while the buffer has 9000, so the 0xEE filling also reveals a
    // write past the stated room. Two blocks bring the output to 8192; the last 1808 bytes would
    // make 10000 and are left out whole. The reported length is 0 even so, which means that zero
    // does not promise an untouched buffer.
    EXPECT_EQ(codec.Decompress(Chars(block), block.size(), reinterpret_cast<char*>(out.data()),
                               8500, produced),
              keseNoRoom);
    EXPECT_EQ(produced, 0u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 8192, text.begin()));
    for (size_t i = 8192; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0xEE) << i; // nothing written past the whole blocks that fitted
    }
}

TEST(UDataCompression, LargestDecompressedSizeBoundsEveryStream)
{
    UDataCompression codec;
    const Bytes run(200000, 0);
    // Equal bytes pack very tightly, which tests the bound near its limit: it must be at least
    // 200000 but below 400000, so a far too generous bound fails as well.
    const Bytes block = Compressed(codec, run);
    EXPECT_LE(run.size(), UDataCompression::GetLargestDecompressedSize(block.size()));
    EXPECT_GT(run.size(), UDataCompression::GetLargestDecompressedSize(block.size()) / 2);
    EXPECT_EQ(UDataCompression::GetLargestDecompressedSize(12), 0u);
}

TEST(UDataCompressionDeathTest, BadDictionarySizeFailsAVerification)
{
    UDataCompression codec;
    const Bytes input(100, 'a');
    Bytes out(200);
    unsigned long length = 0;
    // 3000 is none of the sizes 1024, 2048 and 4096. The statement runs in a child process, so its
    // death does not end the test run, and the message is a regular expression, hence the escaped
    // parentheses.
    EXPECT_DEATH(codec.Compress(Chars(input), input.size(), reinterpret_cast<char*>(out.data()),
                                out.size(), length, 3000),
                 "PKWARE implode\\(\\) error!");
}

} // namespace
