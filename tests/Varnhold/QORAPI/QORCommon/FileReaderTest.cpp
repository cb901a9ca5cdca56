/*
 * Reads fields back from memory buffers and from files, including files made by the matching
 * writer, and checks positions, bounds and error texts. Plain reads past the end throw
 * FileReaderException, while TryReadByte and ReadMaxBytes report a shortage through their result.
 * Multi-byte numbers are stored low byte first, and wide strings as 16-bit units with a length
 * that counts units.
 */
#include "FileReader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "FileWriter.h"
#include "QORTestFolder.h"

using namespace QORAPI;

namespace {

// Gives the text of the FileReaderException the action throws, or an empty string if it throws
// nothing. Other exception types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileReaderException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(FileReaderTest, MemoryReaderBoundsAndTexts)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    FileReader reader(bytes, sizeof(bytes));
    EXPECT_NO_THROW(reader.SetPos(3));
    // Position 3 is the last one accepted in four bytes; a position equal to the length is already
    // refused.
    EXPECT_EQ(ErrorOf([&] { reader.SetPos(4); }), "Attempt to setpos past end of mem buffer.");
    uint8_t two[2];
    EXPECT_EQ(ErrorOf([&] { reader.ReadBytes(two, 2); }),
              "Attempt to read past end of mem buffer.");
    // The refused two-byte read did not move the position, so the last byte is still there to
    // read.
    EXPECT_EQ(reader.ReadByte(), 4);
    EXPECT_EQ(reader.TryReadByte(), -1);
    EXPECT_TRUE(reader.EndOfFile());
    reader.Rewind();
    uint8_t ten[10];
    reader.SkipBytes(1);
    // One of four bytes was skipped, so a request for ten yields the remaining three.
    EXPECT_EQ(reader.ReadMaxBytes(ten, 10), 3u);

    FileReader closed;
    EXPECT_EQ(ErrorOf([&] { closed.ReadBytes(two, 1); }), "NULL File.");
    EXPECT_EQ(closed.TryReadByte(), -1);
    EXPECT_TRUE(closed.EndOfFile());
}

TEST(FileReaderTest, LengthPrefixedFieldsAndWideStrings)
{
    // A length of 200 does not fit a signed byte, so the one-byte prefix must be read as unsigned.
    std::vector<uint8_t> bytes = {200};
    bytes.insert(bytes.end(), 200, 'z');
    const uint8_t wide[] = {0x02, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
    bytes.insert(bytes.end(), std::begin(wide), std::end(wide));
    FileReader reader(bytes.data(), bytes.size());
    std::string text;
    reader.ReadString(text, 1);
    EXPECT_EQ(text, std::string(200, 'z'));
    std::wstring wideText;
    reader.ReadWString(wideText, 2);
    // The prefix of 2 counts the two surrogates D83D and DE00, which join into the single
    // character U+1F600.
    EXPECT_EQ(wideText, std::wstring(1, static_cast<wchar_t>(0x1F600)));
    EXPECT_EQ(reader.ReadShort(), 0x1234);
    EXPECT_EQ(reader.ReadLong(), 0x12345678u);
    // The buffer is used up here, yet a length of width 3 gives 0 instead of throwing.
    EXPECT_EQ(reader.ReadLength(3), 0u);
}

TEST(FileReaderTest, WriterAndFileReaderRoundTrip)
{
    QORTest::TestFolder folder;
    const std::string path = folder.Game("fields.bin");
    FileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    writer.WriteByte(7);
    writer.WriteShort(0xBEEF);
    writer.WriteLong(0xCAFEF00D);
    writer.WriteString("name", 2);
    writer.WriteWString(std::wstring(1, static_cast<wchar_t>(0x1F600)), 2);
    writer.WriteLength(9, 3);
    // Each text takes 6 bytes: a 2-byte length plus four characters, or plus two 16-bit units. The
    // length of width 3 adds nothing, so the total is 19.
    EXPECT_EQ(writer.pos(), 1u + 2 + 4 + 6 + 6);
    writer.Close();
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_THROW(writer.WriteByte(1), FileWriterException);

    FileReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.length(), 19u);
    EXPECT_EQ(reader.ReadByte(), 7);
    EXPECT_EQ(reader.ReadShort(), 0xBEEF);
    EXPECT_EQ(reader.ReadLong(), 0xCAFEF00Du);
    reader.ReadIntoMemory();
    // Loading the file into memory midway keeps the position: 1 + 2 + 4 bytes were read before it.
    EXPECT_EQ(reader.pos(), 7u);
    std::string name;
    reader.ReadString(name, 2);
    EXPECT_EQ(name, "name");
    std::wstring wide;
    reader.ReadWString(wide, 2);
    EXPECT_EQ(wide.size(), 1u);
    EXPECT_TRUE(reader.EndOfFile());

    std::ifstream raw(folder.Native("fields.bin"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // The wide string starts at 7 + 6 = 13. The expected text needs its explicit length because it
    // contains zero bytes.
    EXPECT_EQ(bytes.substr(13), std::string("\x02\x00\x3D\xD8\x00\xDE", 6));
}

TEST(FileReaderTest, FileReadPastTheEndThrows)
{
    QORTest::TestFolder folder;
    std::ofstream(folder.Native("short.bin"), std::ios::binary) << "ab";
    FileReader reader(folder.Game("short.bin"));
    ASSERT_TRUE(reader.IsOpen());
    uint8_t three[3];
    EXPECT_EQ(ErrorOf([&] { reader.ReadBytes(three, 3); }), "Attempt to read past end of file.");
    EXPECT_FALSE(reader.Open(""));
    EXPECT_FALSE(reader.Open(folder.Game("missing.bin")));
}

TEST(FileReaderTest, TextModeReadsCrLfAsLf)
{
    QORTest::TestFolder folder;
    // Written in binary so that the carriage return really is on disk; the three characters read
    // then stand for four bytes.
    std::ofstream(folder.Native("text.txt"), std::ios::binary) << "a\r\nb";
    FileReader reader;
    ASSERT_TRUE(reader.OpenText(folder.Game("text.txt")));
    std::string text;
    reader.ReadRawString(text, 3);
    EXPECT_EQ(text, "a\nb");
}
