/*
 * Checks FSDebugFile, which keeps a readable text file beside the binary data of a delegate file.
 * Writing a tagged value puts name and number in the text and the raw bytes in the delegate.
 * Reading takes the name from the text and the value from the delegate, or from the text when
 * there is no delegate. Tests write a file in a temporary folder, close it, and then compare its
 * text or open it with a second object. Others cover failing opens, use without an open text file,
 * and untagged text.
 */
#include "FSDebugFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "FSTestFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string ReadAll(const FSTestFolder& folder, const std::string& name)
{
    const Bytes bytes = folder.ReadNative(name);
    return std::string(bytes.begin(), bytes.end());
}

// A debug file named after a file in the folder.
void Name(FSDebugFile& file, const FSTestFolder& folder, const std::string& name)
{
    // The path is split into volume, directory and file name, since the debug file is given its
    // location in these three parts.
    const FSFileSpec location(folder.Game(name));
    file.SetVolume(location.GetVolume());
    file.SetDirectory(location.GetDirectory());
    file.SetFile(location.GetFile());
}

TEST(FSDebugFileTest, WriteInfoWritesTextAndData)
{
    FSTestFolder folder;
    FSMemoryFile data(64, true, 1);
    FSDebugFile file(&data);
    Name(file, folder, "save.txt");
    ASSERT_EQ(file.Open(kfsaWrite), keseOK);
    // Each level indents by two spaces, so the first tag gets two and the one after the next push
    // gets four.
    file.PushIndentHint();
    EXPECT_EQ(file.WriteInfo(UString("FSChunk-TagID"), 5ul), keseOK);
    file.PushIndentHint();
    EXPECT_EQ(file.WriteInfo(UString("Inner-Count"), static_cast<short>(-3)), keseOK);
    file.PopIndentHint();
    EXPECT_EQ(file.WriteInfo(UString("Flag"), true), keseOK);
    EXPECT_EQ(file.WriteInfo(UString("Ratio"), 0.25), keseOK);
    file.PopIndentHint();
    file.PopIndentHint(); // nothing left to remove
    EXPECT_EQ(file.GetIndent(), "");
    EXPECT_EQ(file.Close(), keseOK);

    // A tagged value starts its own line: newline, indent, name, colon and space. The number then
    // brings a space on either side, hence two spaces after the colon and one at the end.
    EXPECT_EQ(ReadAll(folder, "save.txt"),
              "\n  FSChunk-TagID:  5 \n    Inner-Count:  -3 \n  Flag:  1 \n  Ratio:  0.250000 ");
    // The delegate gets 15 bytes without names or indents: 4 for the unsigned long, 2 for the
    // short -3 (FD FF), 1 for the bool and 8 for the double 0.25.
    const Bytes expected = {5, 0, 0, 0, 0xFD, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F};
    EXPECT_EQ(Bytes(data.GetData(), data.GetData() + data.GetDataLength()), expected);
}

TEST(FSDebugFileTest, ReadInfoTakesTheTagFromTheTextAndTheValueFromTheDelegate)
{
    FSTestFolder folder;
    {
        FSDebugFile writer(nullptr);
        Name(writer, folder, "read.txt");
        ASSERT_EQ(writer.Open(kfsaWrite), keseOK);
        writer.PushIndentHint();
        EXPECT_EQ(writer.WriteInfo(UString("FSChunk-TagID"), 5ul), keseOK);
        EXPECT_EQ(writer.WriteInfo(UString("Signed"), static_cast<signed char>(-7)), keseOK);
        // Values of character type are written as numbers, so 200 and -7 can be read back from the
        // text.
        EXPECT_EQ(writer.WriteInfo(UString("Small"), static_cast<unsigned char>(200)), keseOK);
        EXPECT_EQ(writer.WriteInfo(UString("Count"), -12l), keseOK);
        EXPECT_EQ(writer.Close(), keseOK);
    }
    FSMemoryFile data(16, true, 1);
    // Differs from the 5 in the text, so the result shows which source was used. The file must be
    // rewound, as writing left it behind the value.
    data.Write(9u);
    data.SetPosition(0, kfsoStart, false);
    FSDebugFile reader(&data);
    Name(reader, folder, "read.txt");
    ASSERT_EQ(reader.Open(kfsaRead), keseOK);
    UString tag;
    unsigned long value = 0;
    EXPECT_EQ(reader.ReadInfo(tag, value), keseOK);
    EXPECT_EQ(tag, "FSChunk-TagID");
    EXPECT_EQ(value, 9u); // the delegate's value wins

    // Without a delegate the following values come from the text, which the previous read has
    // already moved past the first entry.
    reader.SetDelegate(nullptr);
    signed char small = 0;
    EXPECT_EQ(reader.ReadInfo(tag, small), keseOK);
    EXPECT_EQ(tag, "Signed");
    EXPECT_EQ(small, -7);
    unsigned char byte = 0;
    EXPECT_EQ(reader.ReadInfo(tag, byte), keseOK);
    EXPECT_EQ(byte, 200);
    long count = 0;
    EXPECT_EQ(reader.ReadInfo(tag, count), keseOK);
    EXPECT_EQ(count, -12);
    EXPECT_EQ(reader.ReadInfo(tag, count), keseFailed); // no further tag
}

TEST(FSDebugFileTest, BoolsOnlyTakeZeroOrOne)
{
    FSTestFolder folder;
    folder.WriteNative("bools.txt", {'\n', 'A', ':', ' ', '1', ' ', '\n', 'B', ':', ' ', '7', ' '});
    FSDebugFile reader(nullptr);
    Name(reader, folder, "bools.txt");
    ASSERT_EQ(reader.Open(kfsaRead), keseOK);
    UString tag;
    bool value = false;
    EXPECT_EQ(reader.ReadInfo(tag, value), keseOK);
    EXPECT_TRUE(value);
    // Cleared so that a 7 taken as true would show. The read still reports success and moves past
    // the entry.
    value = false;
    EXPECT_EQ(reader.ReadInfo(tag, value), keseOK);
    EXPECT_EQ(tag, "B");
    EXPECT_FALSE(value); // 7 is not stored
}

TEST(FSDebugFileTest, OverlongTagsCannotBeReadBack)
{
    FSTestFolder folder;
    {
        FSDebugFile writer(nullptr);
        Name(writer, folder, "long.txt");
        ASSERT_EQ(writer.Open(kfsaWrite), keseOK);
        // Writing accepts a tag of 256 characters; the limit shows only when it is read back.
        EXPECT_EQ(writer.WriteInfo(UString(std::string(256, 't').c_str()), 1ul), keseOK);
        writer.Close();
    }
    FSDebugFile reader(nullptr);
    Name(reader, folder, "long.txt");
    ASSERT_EQ(reader.Open(kfsaRead), keseOK);
    UString tag;
    unsigned long value = 0;
    EXPECT_EQ(reader.ReadInfo(tag, value), keseBadData);
}

TEST(FSDebugFileTest, OpenChecksModeAndPath)
{
    FSTestFolder folder;
    FSDebugFile file(nullptr);
    Name(file, folder, "x.txt");
    // A refused mode must leave the file closed, as must the failed open below, so the calls after
    // them give keseNotOpen.
    EXPECT_EQ(file.Open(3), keseBadData);
    EXPECT_FALSE(file.GetIsOpen());
    EXPECT_EQ(file.Open(kfsaRead), keseFailed); // no such file
    EXPECT_FALSE(file.GetIsOpen());
    EXPECT_EQ(file.Close(), keseNotOpen);
    UString tag;
    unsigned long value = 0;
    EXPECT_EQ(file.ReadInfo(tag, value), keseNotOpen);
    EXPECT_EQ(file.WriteInfo(UString("T"), value), keseNotOpen);
    EXPECT_EQ(file.Copy(UString("C:\\y"), false, false), kfsDebugCopyNotOffered);
    EXPECT_EQ(file.Create(), keseOK);

    file.SetVolume(UString("C:"));
    file.SetDirectory(UString(("\\" + std::string(250, 'd') + "\\").c_str()));
    file.SetFile(UString("123456.txt")); // 2 + 252 + 10 = 264
    EXPECT_EQ(file.Open(kfsaWrite), kesePathTooLong);

    FSDebugFile folderFile(nullptr);
    // Volume and directory without a file name count as a directory; adding a name that is not on
    // disk ends that.
    const FSFileSpec location(folder.GameFolder());
    folderFile.SetVolume(location.GetVolume());
    folderFile.SetDirectory(location.GetDirectory());
    EXPECT_TRUE(folderFile.IsDirectory());
    folderFile.SetFile(UString("x.txt"));
    EXPECT_FALSE(folderFile.IsDirectory());
}

TEST(FSDebugFileTest, DataPassesThroughWithoutTheTextFile)
{
    FSMemoryFile data(16, true, 1);
    FSDebugFile file(&data);
    // The text file is never opened here, yet data reaches the delegate: 258 is 0x0102 and is
    // stored as 2, 1, 0, 0.
    EXPECT_EQ(file.Write(258u), keseOK);
    EXPECT_EQ(file.Write(true), keseOK);
    EXPECT_EQ(Bytes(data.GetData(), data.GetData() + data.GetDataLength()), (Bytes{2, 1, 0, 0, 1}));
    data.SetPosition(0, kfsoStart, false);
    unsigned int word = 0;
    EXPECT_EQ(file.Read(word), keseOK);
    EXPECT_EQ(word, 258u);
    file.PushIndentHint(); // not writing text: no effect
    EXPECT_EQ(file.GetIndent(), "");
    // The calls for optional text succeed without doing anything, so the same saving code can run
    // with or without a text file.
    EXPECT_EQ(file.WritePossibleInfoString(UString("X")), keseOK);
    EXPECT_EQ(file.WritePossibleEOL(), keseOK);
    EXPECT_EQ(file.ReadPossibleEOL(), keseOK);
}

TEST(FSDebugFileTest, UntaggedTextAndRawBytes)
{
    FSTestFolder folder;
    {
        FSDebugFile writer(nullptr);
        Name(writer, folder, "raw.txt");
        ASSERT_EQ(writer.Open(kfsaWrite), keseOK);
        EXPECT_EQ(writer.WriteText(42ul), keseOK);
        EXPECT_EQ(writer.WritePossibleInfoString(UString("Name")), keseOK);
        const unsigned char raw[] = {'a', 'b', 'c'};
        unsigned long written = 0;
        // Raw bytes get no spaces around them, unlike the number 42 above.
        EXPECT_EQ(writer.WriteText(raw, 3, written), keseOK);
        EXPECT_EQ(written, 3u);
        EXPECT_EQ(writer.WritePossibleEOL(), keseOK);
        writer.Close();
    }
    EXPECT_EQ(ReadAll(folder, "raw.txt"), " 42 \nName: abc\n");
    FSDebugFile reader(nullptr);
    Name(reader, folder, "raw.txt");
    ASSERT_EQ(reader.Open(kfsaRead), keseOK);
    unsigned long number = 0;
    EXPECT_EQ(reader.ReadText(number), keseOK);
    EXPECT_EQ(number, 42u);
    UString tag;
    EXPECT_EQ(reader.ReadPossibleInfoString(tag), keseOK);
    EXPECT_EQ(tag, "Name");
    char text[8] = {};
    unsigned long count = 0;
    // Reading the name stops behind its colon, so the space written after it comes back as the
    // first of the four bytes.
    EXPECT_EQ(reader.ReadText(text, 4, count), keseOK);
    EXPECT_EQ(std::string(text, count), " abc");
    EXPECT_EQ(reader.ReadPossibleEOL(), keseOK);
    // The text is used up here. A raw read then gives kesePathTooLong with a count of 0, although
    // no path is involved, while reading a number gives keseBadData.
    EXPECT_EQ(reader.ReadText(text, 4, count), kesePathTooLong);
    EXPECT_EQ(count, 0u);
    double real = 0;
    EXPECT_EQ(reader.ReadText(real), keseBadData);
}

} // namespace
