/*
 * Runs StringParser over short texts holding strings, numbers, booleans and lists, and checks
 * ValueToString for the opposite direction. Reads work on one cursor inside the parser, so where a
 * read stops matters as much as the value it gives, because the next read continues there. Reads
 * that fail may still have changed the output or moved the cursor, and the tables pin that down.
 */
#include "StringParser.h"

#include <gtest/gtest.h>

using namespace QORAPI;

namespace {

struct StringCase
{
    const char* mText;
    bool mStopAtSpace;
    std::string mValue;
    // Index of the first character not consumed, counted in characters of mText.
    int32_t mEndPosition;
};

} // namespace

TEST(StringParserTest, StringSyntaxTable)
{
    // Unquoted text ends at a comma or a closing parenthesis, and at a blank if mStopAtSpace is
    // set; blanks after it are consumed, hence 4 for "two". Quoted pieces join only if the plus
    // follows the quote directly. With the L prefix each character becomes two little-endian
    // bytes: A gives 41 00 and \x4142 gives 42 41.
    const StringCase cases[] = {
        {"two words, next", false, "two words", 9},
        {"two words, next", true, "two", 4},
        {"  word   ", false, "word", 9},
        {"\"a\"+\"b\" tail", false, "ab", 7},
        {"\"a\" +\"b\"", false, "a", 3},
        {"\"a\"+  \"b\"", false, "ab", 9},
        {"\" in quotes \"", false, " in quotes ", 13},
        {"\"\\x41\\q\\n\\\\\\\"\\$\"", false, "A\\q\n\\\"$", 16},
        {"\"\\x\"", false, std::string(1, '\0'), 4},
        {"word) more", false, "word", 4},
        {"L\"A\\x4142\"", false,
         std::string("A\0\x42"
                     "A",
                     4),
         10},
        {"", false, "", 0},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.mText);
        StringParser parser(c.mText);
        // Starts non-empty so that the row with empty text proves the old value is replaced.
        std::string value = "old";
        EXPECT_TRUE(parser.ReadString(value, c.mStopAtSpace));
        EXPECT_EQ(value, c.mValue);
        EXPECT_EQ(parser.GetPos(), c.mEndPosition);
    }
}

TEST(StringParserTest, WideStringsKeepFullCharacters)
{
    const wchar_t text[] = {L'"', 0x4E2D, L'\\', L'x', L'4', L'E', L'2', L'D', L'"', 0};
    StringParser parser(text);
    std::wstring value;
    parser.ReadString(value, false);
    EXPECT_EQ(value, (std::wstring{static_cast<wchar_t>(0x4E2D), static_cast<wchar_t>(0x4E2D)}));

    // Read as bytes, a wide character above 255 is 255 and "\x" takes two digits.
    StringParser narrow(text);
    std::string bytes;
    // \x takes 4E, which is N, and the digits 2D stay as plain text.
    narrow.ReadString(bytes, false);
    EXPECT_EQ(bytes, std::string("\xFF"
                                 "N2D"));
}

TEST(StringParserTest, IntegerSyntaxTable)
{
    struct Case
    {
        const char* mText;
        bool mOk;
        int mValue;
    };
    // A sign or "0x" without digits still succeeds with 0, while a leading plus fails and leaves
    // the 7 untouched. Reading stops at the first character that is no digit, and values wrap at
    // 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    const Case cases[] = {
        {"42", true, 42},    {"  -0X1F", true, -31}, {"0x", true, 0},
        {"-", true, 0},      {"+5", false, 7},       {"abc", false, 7},
        {"0xfF", true, 255}, {"12ab", true, 12},     {"4294967297", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        StringParser parser(c.mText);
        int value = 7;
        EXPECT_EQ(parser.ReadValue(value), c.mOk);
        EXPECT_EQ(value, c.mValue);
    }
    StringParser big("4294967296");
    long long wide = 0;
    EXPECT_TRUE(big.ReadValue(wide));
    EXPECT_EQ(wide, 4294967296LL);
}

TEST(StringParserTest, BooleanWordsWithoutCase)
{
    struct Case
    {
        const char* mText;
        bool mOk;
        bool mValue;
    };
    // Whole words and their first letters count, so "truth" fails. A failure leaves the variable
    // at its initial true.
    const Case cases[] = {{"yes", true, true},   {"On", true, true},     {"t", true, true},
                          {"1", true, true},     {"false", true, false}, {"OFF", true, false},
                          {"n", true, false},    {"2", false, true},     {"", false, true},
                          {"truth", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        StringParser parser(c.mText);
        bool value = true;
        EXPECT_EQ(parser.ReadValue(value), c.mOk);
        EXPECT_EQ(value, c.mValue);
    }
}

TEST(StringParserTest, ListsAndListsOfLists)
{
    StringParser ints("1, 2, x, 4");
    // Items are appended: the 9 stays, 1 and 2 are kept although x fails, and 4 is never reached.
    std::list<int> numbers{9};
    EXPECT_FALSE(ints.ReadValue(numbers));
    EXPECT_EQ(numbers, (std::list<int>{9, 1, 2}));

    // Empty text is a valid empty string, so the list gets one item rather than none.
    StringParser empty("");
    std::list<std::string> strings;
    EXPECT_TRUE(empty.ReadValue(strings));
    EXPECT_EQ(strings, std::list<std::string>{""});

    StringParser nested(" (1, 2) , (3)");
    std::list<std::list<int>> lists;
    EXPECT_TRUE(nested.ReadValue(lists));
    EXPECT_EQ(lists, (std::list<std::list<int>>{{1, 2}, {3}}));
    std::string text;
    ValueToString(lists, text);
    EXPECT_EQ(text, "(1, 2), (3)");

    // The missing parenthesis fails the read, yet the items collected so far are kept.
    StringParser unclosed("(1, 2");
    std::list<std::list<int>> broken;
    EXPECT_FALSE(unclosed.ReadValue(broken));
    EXPECT_EQ(broken, (std::list<std::list<int>>{{1, 2}}));

    // Without an opening parenthesis there is no inner list to read, which counts as success.
    StringParser none("1");
    std::list<std::list<int>> noLists;
    EXPECT_TRUE(none.ReadValue(noLists));
    EXPECT_TRUE(noLists.empty());
}

TEST(StringParserTest, ValueToStringForms)
{
    // ValueToString appends, so one string collects all forms. Both long values are cut to 32
    // bits, giving -1 and 4294967295, and an empty list adds nothing after the last bar.
    std::string out;
    ValueToString(true, out);
    out += "|";
    ValueToString(static_cast<char>(-3), out);
    out += "|";
    ValueToString(static_cast<unsigned char>(250), out);
    out += "|";
    ValueToString(static_cast<long>(0x1FFFFFFFFLL), out);
    out += "|";
    ValueToString(static_cast<unsigned long>(0x1FFFFFFFFULL), out);
    out += "|";
    ValueToString(-5LL, out);
    out += "|";
    ValueToString(std::list<bool>{true, false}, out);
    out += "|";
    ValueToString(std::list<std::string>{}, out);
    EXPECT_EQ(out, "True|-3|250|-1|4294967295|-5|True, False|");
}

TEST(StringParserTest, CursorHelpers)
{
    StringParser parser("  key = value");
    EXPECT_FALSE(parser.StartsWith("key"));
    parser.SkipWhitespace();
    // A match moves the cursor past "key"; a failed StartsWith leaves it in place.
    EXPECT_TRUE(parser.StartsWith("key"));
    EXPECT_TRUE(parser.CheckNextChar('='));
    EXPECT_FALSE(parser.CheckNextChar('='));
    EXPECT_EQ(parser.GetChar(), 'v');
    // GetChar only peeks, so this starts at v. Three characters match and are consumed, but the
    // text goes on and the result is false; the cursor is then at u.
    EXPECT_FALSE(parser.Is("val"));
    EXPECT_EQ(parser.GetChar(), 'u');
    EXPECT_TRUE(parser.Is("ue"));
    EXPECT_TRUE(parser.EndOfString());
    EXPECT_TRUE(parser.StartsWith(""));
    EXPECT_FALSE(parser.StartsWith("x"));
    StringParser words("ab cd");
    words.SkipNonWhitespace();
    EXPECT_EQ(words.GetPos(), 2);
}
