/*
 * Checks that streams opened for plain text reading deliver CR LF as a single LF and that ftell
 * and fseek count delivered characters, not bytes in the file. Each test writes a file into a
 * temporary tree mounted as volume C, opens it through PlatFOpen, often in different letter case,
 * and compares reads and positions. Refused seeks, places beyond the end and files of many
 * kilobytes are covered, as are the modes that translate nothing.
 */
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatPosixTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace {

// A file of one line repeated, ended by CR LF, and the text a text-mode read delivers from it.
struct CrLfText
{
    std::string mFile;
    std::string mDelivered;
};

// Builds both forms side by side: "ab" 3000 times gives 12000 bytes in the file and 9000 delivered
// characters.
CrLfText RepeatedLine(const std::string& line, int count)
{
    CrLfText text;
    for (int i = 0; i < count; ++i) {
        text.mFile += line + "\r\n";
        text.mDelivered += line + "\n";
    }
    return text;
}

class PlatTextStreamTest : public ::testing::Test
{
protected:
    // Has to succeed before any test body opens a "C:\\" path, since those paths are looked up in
    // this tree.
    void SetUp() override { ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1); }

    // Reads from the current position, not from the start. The int keeps EOF apart from a byte of
    // value 0xFF.
    static std::string ReadAll(FILE* const stream)
    {
        std::string text;
        int c = 0;
        while ((c = fgetc(stream)) != EOF)
            text += static_cast<char>(c);
        return text;
    }

    PlatTest::VolumeReset mVolumes;
    PlatTest::TempTree mTree;
};

TEST_F(PlatTextStreamTest, TextReadTurnsCrLfIntoLfOnly)
{
    mTree.File("Text.txt", std::string("\r\nx\ry\r", 6));
    FILE* const stream = PlatFOpen("C:\\text.TXT", "r");
    ASSERT_NE(stream, nullptr);
    // Only a CR directly before an LF disappears. The CR between x and y and the one at the very
    // end stay, so 6 bytes become 5 characters.
    EXPECT_EQ(ReadAll(stream), std::string("\nx\ry\r", 5));
    EXPECT_EQ(ftell(stream), 5);
    EXPECT_EQ(fclose(stream), 0);

    FILE* const binary = PlatFOpen("C:\\text.txt", "rb");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(ReadAll(binary).size(), 6u);
    fclose(binary);
}

TEST_F(PlatTextStreamTest, SeekingCountsDeliveredCharacters)
{
    mTree.File("Lines.txt", "ab\r\ncd\r\n\r\nef");
    FILE* const stream = PlatFOpen("C:\\lines.txt", "rt");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(fseek(stream, 0, SEEK_END), 0);
    // The 12 bytes hold three CR LF pairs, which leaves 9 positions.
    EXPECT_EQ(ftell(stream), 9);
    // Position 3 is the "c", after "ab" and one LF; in the file it is byte 4.
    ASSERT_EQ(fseek(stream, 3, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(stream), "cd\n\nef");
    ASSERT_EQ(fseek(stream, -2, SEEK_END), 0);
    EXPECT_EQ(ReadAll(stream), "ef");
    ASSERT_EQ(fseek(stream, 1, SEEK_SET), 0);
    char line[16];
    ASSERT_NE(fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "b\n");
    // A target before the start is refused, whereas position 40 beyond the end is accepted and
    // simply reads as end of file.
    EXPECT_NE(fseek(stream, -20, SEEK_SET), 0);
    ASSERT_EQ(fseek(stream, 40, SEEK_SET), 0);
    EXPECT_EQ(ftell(stream), 40);
    EXPECT_EQ(fgetc(stream), EOF);
    fclose(stream);
}

TEST_F(PlatTextStreamTest, SeeksOutsideThePositionsFailAndKeepThePlace)
{
    // Longer than the stream's buffer, so that a lost place would show in what is read next.
    const CrLfText text = RepeatedLine("ab", 3000);
    const std::string& expected = text.mDelivered;
    mTree.File("Big.txt", text.mFile);
    struct Case
    {
        long offset;
        int origin;
    };
    // From position 2 the first offset overflows a long, and the next two overflow once the length
    // of 9000 is added. The last one gives 9000 - 10000 = -1000, before the start.
    const Case cases[] = {
        {LONG_MAX, SEEK_CUR}, {LONG_MAX, SEEK_END}, {LONG_MAX - 1, SEEK_END}, {-10000, SEEK_END}};
    for (const Case& c : cases) {
        FILE* const stream = PlatFOpen("C:\\big.txt", "r");
        ASSERT_NE(stream, nullptr);
        // Two reads fill the buffer and move the place to 2, which each refused seek must leave as
        // it is.
        ASSERT_EQ(fgetc(stream), 'a');
        ASSERT_EQ(fgetc(stream), 'b');
        EXPECT_NE(fseek(stream, c.offset, c.origin), 0) << c.offset << " from " << c.origin;
        EXPECT_EQ(ftell(stream), 2) << c.offset << " from " << c.origin;
        EXPECT_EQ(ReadAll(stream), expected.substr(2)) << c.offset << " from " << c.origin;
        fclose(stream);
    }
}

TEST_F(PlatTextStreamTest, SeekFromTheEndAfterASeekBeyondItFindsTheDeliveredLength)
{
    mTree.File("One.txt", "x");
    FILE* const stream = PlatFOpen("C:\\one.txt", "r");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(fseek(stream, 5, SEEK_SET), 0);
    // The end is 1, the number of characters delivered, and not the 5 reached by the seek before.
    ASSERT_EQ(fseek(stream, 0, SEEK_END), 0);
    EXPECT_EQ(ftell(stream), 1);
    ASSERT_EQ(fseek(stream, 7, SEEK_SET), 0);
    ASSERT_EQ(fseek(stream, -1, SEEK_END), 0);
    EXPECT_EQ(ftell(stream), 0);
    EXPECT_EQ(ReadAll(stream), "x");
    // A refused seek from the end keeps a place beyond the end.
    ASSERT_EQ(fseek(stream, 9, SEEK_SET), 0);
    // 1 - 5 = -4 lies before the start, so the seek fails.
    EXPECT_NE(fseek(stream, -5, SEEK_END), 0);
    EXPECT_EQ(ftell(stream), 9);
    fclose(stream);
}

TEST_F(PlatTextStreamTest, LongFilesSkipInChunks)
{
    // 5000 lines make 30000 bytes and 25000 delivered characters.
    const CrLfText text = RepeatedLine("line", 5000);
    const std::string& expected = text.mDelivered;
    mTree.File("Long.txt", text.mFile);
    FILE* const stream = PlatFOpen("C:\\long.txt", "r");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(fseek(stream, 0, SEEK_END), 0);
    EXPECT_EQ(ftell(stream), static_cast<long>(expected.size()));
    // 12345 is 2469 lines of 5 characters, which is byte 14814 of the file; a seek that took the
    // number as bytes would deliver the wrong text.
    ASSERT_EQ(fseek(stream, 12345, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(stream), expected.substr(12345));
    fclose(stream);
}

TEST_F(PlatTextStreamTest, WritingModesAreTheSystemsOwn)
{
    FILE* const stream = PlatFOpen("C:\\Out.txt", "wt");
    ASSERT_NE(stream, nullptr);
    fputs("a\r\nb\n", stream);
    // Closing writes out the buffer, so the file can be read back on the next line.
    fclose(stream);
    EXPECT_EQ(mTree.Read("Out.txt"), "a\r\nb\n");
    FILE* const update = PlatFOpen("C:\\OUT.txt", "r+");
    ASSERT_NE(update, nullptr);
    // Opening for update delivers the CR as well; the translation belongs to plain reading only.
    EXPECT_EQ(ReadAll(update), "a\r\nb\n");
    fclose(update);

    EXPECT_EQ(PlatFOpen("C:\\out.txt", nullptr), nullptr);
    EXPECT_EQ(PlatFOpen("C:\\missing.txt", "r"), nullptr);
    // Must directly follow the failed open, because a later call may replace the error.
    EXPECT_EQ(PlatGetLastError(), 2u);
}

} // namespace
