/*
 * Compares the exact bytes and capacities that WriteBuffer produces. A writer collects a body, and
 * ToByteBuffer puts the frame prefix chosen in the constructor in front of it. Called with false
 * it leaves the writer's content in place; called with true or without an argument it empties the
 * writer for the next message.
 */
#include "WriteBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QORAPI;

namespace {

std::vector<uint8_t> Bytes(const ConstSmartPtr<ByteBuffer>& buffer)
{
    return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->length());
}

// One framing: the width of the length prefix in bytes, whether the stored length includes the
// prefix, and the bytes expected before a body of the given size.
struct FrameCase
{
    uint8_t mFieldSize;
    bool mCountsItself;
    uint64_t mBodyLength;
    std::vector<uint8_t> mPrefix;
};

} // namespace

TEST(WriteBufferTest, FramesPutTheirPrefixInFrontOfTheBody)
{
    // A body of 3 with a four-byte field stores 7 if the field counts itself, else 3. In a
    // two-byte field 0xFFFF is a mark that a four-byte length follows. Body 0xFFFD plus 2 hits the
    // mark, so the long length is written as 0xFFFD + 4 = 0x10001, which leaves out the mark's own
    // two bytes.
    const FrameCase cases[] = {
        {4, true, 3, {0x07, 0x00, 0x00, 0x00}},
        {4, true, 0, {0x04, 0x00, 0x00, 0x00}},
        {4, false, 3, {0x03, 0x00, 0x00, 0x00}},
        {1, true, 3, {0x04}},
        {0, true, 3, {}},
        {2, true, 3, {0x05, 0x00}},
        {2, true, 0xFFFC, {0xFE, 0xFF}},
        {2, true, 0xFFFD, {0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00}},
        {2, false, 0xFFFE, {0xFE, 0xFF}},
        {2, false, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.mFieldSize) << " " << c.mCountsItself << " " << c.mBodyLength);
        WriteBuffer writer(c.mFieldSize, c.mCountsItself);
        std::vector<uint8_t> body(c.mBodyLength);
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<uint8_t>(i + 1);
        writer.AppendBytes(body.data(), body.size());
        std::vector<uint8_t> expected = c.mPrefix;
        expected.insert(expected.end(), body.begin(), body.end());
        // The call with false has to come first, since the one with true empties the writer.
        EXPECT_EQ(Bytes(writer.ToByteBuffer(false)), expected);
        EXPECT_EQ(writer.length(), c.mBodyLength);
        EXPECT_EQ(Bytes(writer.ToByteBuffer(true)), expected);
        EXPECT_EQ(writer.length(), 0u);
    }
}

TEST(WriteBufferTest, HandedOverWriterStartsANewStorage)
{
    WriteBuffer writer(4, true);
    writer.AppendByte(0xAA);
    const ConstSmartPtr<ByteBuffer> first = writer.ToByteBuffer();
    writer.AppendByte(0xBB);
    const ConstSmartPtr<ByteBuffer> second = writer.ToByteBuffer();
    // Checked after the second message is built, to show that the first buffer kept its own
    // storage.
    EXPECT_EQ(Bytes(first), (std::vector<uint8_t>{5, 0, 0, 0, 0xAA}));
    EXPECT_EQ(Bytes(second), (std::vector<uint8_t>{5, 0, 0, 0, 0xBB}));
}

TEST(WriteBufferTest, FieldsAreLittleEndianWithLengthPrefixes)
{
    WriteBuffer writer;
    writer.AppendShort(0x1234);
    writer.AppendLong(0x89ABCDEF);
    writer.AppendBool(true);
    writer.AppendString("hi", 1);
    writer.AppendLength(0x1FF, 1);
    // A three-byte length field is not written at all, so nothing appears for it between 0xFF and
    // the null buffer's two zero bytes.
    writer.AppendLength(7, 3);
    writer.AppendBuffer(ConstSmartPtr<ByteBuffer>(), 2);
    // The prefix counts 16-bit units: one character outside the basic plane is stored as 2.
    writer.AppendWString(std::wstring(1, static_cast<wchar_t>(0x1F600)), 2);
    writer.AppendWString(L"A", 4);
    const std::vector<uint8_t> expected = {0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x01, 0x02, 'h',
                                           'i',  0xFF, 0x00, 0x00, 0x02, 0x00, 0x3D, 0xD8, 0x00,
                                           0xDE, 0x01, 0x00, 0x00, 0x00, 'A',  0x00};
    EXPECT_EQ(Bytes(writer.ToByteBuffer()), expected);
}

TEST(WriteBufferTest, SetBytesOverwritesOnlyWhatWasWritten)
{
    WriteBuffer writer;
    // Skipped bytes count towards the length, which lets SetShort fill them in later.
    writer.SkipBytes(2);
    writer.AppendByte(9);
    writer.SetShort(0, 0x0102);
    writer.SetByte(2, 3);
    writer.SetShort(2, 0xFFFF); // reaches past the length: ignored
    EXPECT_EQ(Bytes(writer.ToByteBuffer()), (std::vector<uint8_t>{0x02, 0x01, 0x03}));
}

TEST(WriteBufferTest, GrowthDoublesFrom32AndReserveChunkTakesTheMaximum)
{
    // 41 bytes do not fit 32, so the capacity doubles to 64. Reserve takes its number as it is,
    // and the last ReserveChunk falls back to doubling 160. Reserving leaves the length at 41.
    WriteBuffer writer;
    writer.AppendByte(1);
    EXPECT_EQ(writer.capacity(), 32u);
    writer.SkipBytes(40);
    EXPECT_EQ(writer.capacity(), 64u);
    writer.Reserve(100);
    EXPECT_EQ(writer.capacity(), 100u);
    writer.ReserveChunk(150, 160);
    EXPECT_EQ(writer.capacity(), 160u);
    writer.ReserveChunk(300, 100); // a maximum below the minimum is not taken
    EXPECT_EQ(writer.capacity(), 320u);
    EXPECT_EQ(writer.length(), 41u);
}

TEST(ByteBufferTest, TextKeepsItsTerminator)
{
    const ConstSmartPtr<ByteBuffer> text(new ByteBuffer("ab"));
    EXPECT_EQ(text->length(), 3u);
    EXPECT_EQ(text->data()[2], 0);
    const ConstSmartPtr<ByteBuffer> none(new ByteBuffer(static_cast<const char*>(nullptr)));
    EXPECT_EQ(none->length(), 0u);
    EXPECT_EQ(none->data(), nullptr);
}
