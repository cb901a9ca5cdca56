/*
 * Checks ReadBuffer against bytes produced by a WriteBuffer and against hand-made arrays. The
 * reader keeps one position that each successful read advances, so fields have to be taken in the
 * order, and with the length-prefix sizes, in which they were written.
 */
#include "ReadBuffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "WriteBuffer.h"

using namespace QORAPI;

TEST(ReadBufferTest, ReadsBackWhatTheWriterWrote)
{
    WriteBuffer writer;
    writer.AppendShort(0xFFFE);
    writer.AppendLong(0xDEADBEEF);
    writer.AppendByte(200);
    writer.AppendBool(false);
    writer.AppendString("name", 2);
    writer.AppendWString(L"wide", 4);
    const ConstSmartPtr<ByteBuffer> inner(new ByteBuffer("in"));
    writer.AppendBuffer(inner, 1);
    const ConstSmartPtr<ByteBuffer> message = writer.ToByteBuffer();

    ReadBuffer reader(*message);
    // The short comes back signed, so the bits 0xFFFE read as -2.
    EXPECT_EQ(reader.ReadShort(), -2);
    EXPECT_EQ(reader.ReadLong(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_FALSE(reader.ReadBool());
    std::string text;
    reader.ReadString(text, 2);
    EXPECT_EQ(text, "name");
    std::wstring wide;
    reader.ReadWString(wide, 4);
    EXPECT_EQ(wide, L"wide");
    const ConstSmartPtr<ByteBuffer> back = reader.ReadBuf(1);
    // ByteBuffer keeps the terminator of a text, which makes the length 3 and not 2.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->data()), back->length()),
              std::string("in", 3));
    EXPECT_EQ(reader.BytesLeft(), 0u);
}

TEST(ReadBufferTest, OneByteLengthOf200IsUnsigned)
{
    std::vector<uint8_t> bytes(201, 'x');
    bytes[0] = 200;
    ReadBuffer reader(bytes.data(), bytes.size());
    std::string text;
    reader.ReadString(text, 1);
    EXPECT_EQ(text.size(), 200u);
}

TEST(ReadBufferTest, SurrogatePairsCombineAndLoneSurrogatesStay)
{
    // Little-endian units 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
    // count passed below is in 16-bit units, not characters.
    const uint8_t pair[] = {0x3D, 0xD8, 0x00, 0xDE};
    ReadBuffer reader(pair, sizeof(pair));
    std::wstring text;
    reader.ReadRawWString(text, 2);
    EXPECT_EQ(text, std::wstring(1, static_cast<wchar_t>(0x1F600)));

    const uint8_t lone[] = {0x00, 0xDE, 0x3D, 0xD8, 0x41, 0x00};
    reader.SetData(lone, sizeof(lone));
    reader.ReadRawWString(text, 3);
    EXPECT_EQ(text,
              (std::wstring{static_cast<wchar_t>(0xDE00), static_cast<wchar_t>(0xD83D), L'A'}));
}

TEST(ReadBufferTest, ReadingPastTheEndThrowsAndKeepsThePosition)
{
    const uint8_t bytes[] = {1, 2, 3};
    ReadBuffer reader(bytes, sizeof(bytes));
    reader.ReadBytes(3);
    EXPECT_NO_THROW(reader.ReadBytes(0));
    try {
        reader.ReadBytes(1);
        FAIL() << "no exception";
    } catch (const ReadBufferException& e) {
        EXPECT_STREQ(e.what(), "Attempt to read past end of buffer.");
    }
    EXPECT_EQ(reader.pos(), 3u);
    reader.Rewind();
    std::wstring wide;
    // Two units need four bytes and only three are there, so nothing is consumed.
    EXPECT_THROW(reader.ReadRawWString(wide, 2), ReadBufferException);
    EXPECT_EQ(reader.pos(), 0u);
    // A three-byte length field yields 0 and leaves the position alone, although three bytes
    // remain.
    EXPECT_EQ(reader.ReadLength(3), 0u);
    EXPECT_EQ(reader.pos(), 0u);
}
