/*
 * Checks the conversions between UTF-8 and the game's single- and double-byte text, including
 * broken input, cuts at the buffer's end and a round trip of whole code pages. The code page is a
 * global setting that both directions read, so the fixture puts 1252 back after each test.
 */
#include "PlatGameText.h"

#include "PlatCodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class GameTextTest : public ::testing::Test
{
protected:
    void TearDown() override { PlatSetCodePage(1252); }

    // Converts into a buffer filled with '#', so that a missing terminator shows up as extra
    // characters. The capacity must be from 1 to 256; with 0 nothing is written and the buffer
    // would have no end.
    static std::string Game(const char* utf8, size_t capacity = 256)
    {
        char buffer[256];
        std::memset(buffer, '#', sizeof(buffer));
        ToGameText(utf8, buffer, capacity);
        return std::string(buffer);
    }
};

} // namespace

TEST(PlatAppendUTF8, WritesOneToFourBytes)
{
    const struct
    {
        uint32_t mCodePoint;
        const char* mBytes;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xD800, "\xED\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& testCase : cases) {
        // Starts with a character already there, so that overwriting instead of appending would
        // fail.
        std::string text = "x";
        PlatAppendUTF8(text, testCase.mCodePoint);
        EXPECT_EQ(std::string("x") + testCase.mBytes, text) << std::hex << testCase.mCodePoint;
    }
    std::string nul;
    PlatAppendUTF8(nul, 0);
    EXPECT_EQ(std::string(1, '\0'), nul);
}

TEST_F(GameTextTest, TextToUTF8ConvertsThroughTheCurrentPage)
{
    EXPECT_EQ("", PlatTextToUTF8(nullptr));
    EXPECT_EQ("", PlatTextToUTF8(""));
    EXPECT_EQ("Caf\xC3\xA9 \xE2\x82\xAC", PlatTextToUTF8("Caf\xE9 \x80"));
    PlatSetCodePage(936);
    // The literals are split because an 'a' straight after the hex digits would be read as part of
    // the escape.
    EXPECT_EQ("\xE5\x95\x8A"
              "a",
              PlatTextToUTF8("\xB0\xA1"
                             "a"));
    EXPECT_EQ("?", PlatTextToUTF8("\xFF"));
    PlatSetCodePage(1251);
    EXPECT_EQ("\xD0\x90", PlatTextToUTF8("\xC0"));
}

TEST_F(GameTextTest, ToGameTextDecodesAndReplacesBrokenSequences)
{
    // C3 announces a continuation byte that does not follow. It alone becomes '?', and the A after
    // it is kept.
    EXPECT_EQ("?A", Game("\xC3\x41"));
    EXPECT_EQ("?", Game("\xE9"));
    EXPECT_EQ("\xA9", Game("\xA9"));          // a stray continuation byte is its own code point
    EXPECT_EQ("?", Game("\xF0\x9F\x98\x80")); // outside the 16-bit range
    EXPECT_EQ("Caf\xE9", Game("Caf\xC3\xA9"));
    EXPECT_EQ("\x80", Game("\xE2\x82\xAC"));
    EXPECT_EQ("?", Game("\xE4\xB8\x80")); // U+4E00 is not in page 1252
    EXPECT_EQ("?x", Game("\xE2\x82x"));
    EXPECT_EQ("", Game(nullptr));
    PlatSetCodePage(936);
    EXPECT_EQ("\xB0\xA1", Game("\xE5\x95\x8A"));
}

TEST_F(GameTextTest, ToGameTextCutsAtACharacterBoundary)
{
    EXPECT_EQ("", Game("abc", 1));
    // The capacity includes the terminator, so 3 leaves room for two characters.
    EXPECT_EQ("ab", Game("abc", 3));
    char untouched[2] = {'#', '#'};
    ToGameText("abc", untouched, 0);
    EXPECT_EQ('#', untouched[0]);
    PlatSetCodePage(936);
    // "a" and a two-byte character need 3 bytes; with room for 2 only "a" fits.
    EXPECT_EQ("a", Game("a\xE5\x95\x8A", 3));
    EXPECT_EQ("a\xB0\xA1", Game("a\xE5\x95\x8A", 4));
}

TEST_F(GameTextTest, RoundTripsEveryCharacterOfThePage)
{
    for (const uint32_t codePage : {1250u, 1251u, 1252u}) {
        PlatSetCodePage(codePage);
        // Runs through unassigned bytes too, such as 81 in page 1252; they must also come back
        // unchanged.
        for (int byte = 0x20; byte < 256; ++byte) {
            const char text[2] = {static_cast<char>(byte), 0};
            EXPECT_EQ(std::string(text), Game(PlatTextToUTF8(text).c_str()))
                << codePage << " byte " << byte;
        }
    }
}
