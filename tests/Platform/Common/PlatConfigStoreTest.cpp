/*
 * Feeds configuration text to PlatConfigStore and checks the sections, keys and values it holds,
 * then the text it writes back. Section and key names match without regard to case, but the first
 * spelling is the one kept and written. Order matters too: sections and keys stay where they first
 * appeared unless they are deleted and set again. PlatConfigText is tested next to it for encoding
 * values and reading integers.
 */
#include "PlatConfigStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ValueOf(const PlatConfigStore& store, const char* section, const char* key)
{
    const std::string* const value = store.Find(section, key);
    return value != nullptr ? *value : std::string("<missing>");
}

PlatConfigStore Parsed(const std::string& text)
{
    PlatConfigStore store;
    store.Parse(text);
    return store;
}

} // namespace

TEST(PlatConfigStore, SectionHeadersAreTrimmedAndMerged)
{
    // Text after the closing bracket is ignored, and a header without one is skipped as a line.
    // "[GAME]" continues the section "Game", while "[]" opens a section with an empty name.
    const PlatConfigStore store = Parsed("  [  Game  ]  trailing ; text\n"
                                         "a = 1\n"
                                         "[Broken\n"
                                         "b = 2\n"
                                         "[GAME]\n"
                                         "c = 3\n"
                                         "[]\n"
                                         "d = 4\n");
    ASSERT_EQ(2u, store.Sections().size());
    EXPECT_EQ("Game", store.Sections()[0].mName);
    EXPECT_EQ("", store.Sections()[1].mName);
    EXPECT_EQ("1", ValueOf(store, "game", "a"));
    EXPECT_EQ("2", ValueOf(store, "Game", "b")); // the broken header left Game current
    EXPECT_EQ("3", ValueOf(store, "Game", "c"));
    EXPECT_EQ("4", ValueOf(store, "", "d"));
}

TEST(PlatConfigStore, CommentsInvalidLinesAndKeysBeforeTheFirstHeaderAreSkipped)
{
    // The orphan key is dropped and creates no section. A comment sign counts only at the start of
    // a line, so ';' and '#' inside a value are kept. The last line is read although no line end
    // follows it.
    const PlatConfigStore store = Parsed("orphan = 1\r\n"
                                         "[S]\r\n"
                                         "; comment = 1\n"
                                         "  # comment = 2\n"
                                         "= empty key\n"
                                         "no equals sign\n"
                                         "  Key One  =  value with ; and # inside  \n"
                                         "Quote = a \"b\" c\n"
                                         "Empty =\n"
                                         "last=x");
    ASSERT_EQ(1u, store.Sections().size());
    const auto& values = store.Sections()[0].mValues;
    // Key One, Quote, Empty and last: a key with nothing after its equals sign is valid, a line
    // with nothing before it is not.
    ASSERT_EQ(4u, values.size());
    EXPECT_EQ("Key One", values[0].mKey);
    EXPECT_EQ("value with ; and # inside", values[0].mValue);
    // The value does not begin with a quote, so the quotes inside it are ordinary characters.
    EXPECT_EQ("a \"b\" c", ValueOf(store, "s", "quote"));
    EXPECT_EQ("", ValueOf(store, "S", "EMPTY"));
    EXPECT_EQ("x", ValueOf(store, "S", "last"));
}

TEST(PlatConfigStore, DuplicateKeysKeepTheLastValueAtTheFirstPosition)
{
    const PlatConfigStore store = Parsed("[game]\nA = 1\nB = 2\n[GAME]\na = 3\n");
    const auto& values = store.Sections()[0].mValues;
    // The later "a" replaces the value held under "A", which keeps its spelling and its place
    // before B.
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ("game", store.Sections()[0].mName);
    EXPECT_EQ("A", values[0].mKey);
    EXPECT_EQ("3", values[0].mValue);
}

TEST(PlatConfigStore, QuotedValuesAreDecoded)
{
    // An \x escape needs a lower-case x and two hex digits: \x41 becomes 'A', but \x4 merely loses
    // its backslash, as does an unknown escape such as \z. A value that opens with a quote must
    // close with one that is not escaped, and a bare quote in between makes the whole line
    // invalid.
    const struct
    {
        const char* mLine;
        const char* mValue; // null: the line is invalid
    } cases[] = {
        {"k = \"\\x41\\x4\"", "Ax4"},
        {"k = \"a\\tb\\nc\\rd\"", "a\tb\nc\rd"},
        {"k = \"\\\"q\\\" \\\\ \\z\"", "\"q\" \\ z"},
        {"k = \"\\x7f\\X\"", "\x7fX"},
        {"k = \" x\"", " x"},
        {"k = \"\"", ""},
        {"k = \"unterminated", nullptr},
        {"k = \"", nullptr},
        {"k = \"a\"b\"", nullptr},
        {"k = \"ends with backslash\\\"", nullptr},
    };
    for (const auto& testCase : cases) {
        const PlatConfigStore store = Parsed(std::string("[s]\n") + testCase.mLine + "\n");
        EXPECT_EQ(testCase.mValue != nullptr ? testCase.mValue : "<missing>",
                  ValueOf(store, "s", "k"))
            << testCase.mLine;
    }
}

TEST(PlatConfigStore, FormatMatchesTheFileLayout)
{
    PlatConfigStore store;
    store.Set("Game", "Sound Channels", "32");
    store.Set("Game", "UI Scale Test", "1");
    store.Set("Mods", "Example", "1");
    store.Set("Empty", "gone", "x");
    // Deleting the last key leaves the section behind, so its header is still written. Blank lines
    // stand between sections but not after the last one.
    store.Delete("Empty", "gone");
    EXPECT_EQ("[Game]\nSound Channels = 32\nUI Scale Test = 1\n\n[Mods]\nExample = 1\n\n[Empty]\n",
              store.Format());
}

TEST(PlatConfigStore, ValuesThatNeedQuotesRoundTrip)
{
    // A value is quoted when it has white space at an end, holds a control character or begins
    // with a quote. Inner quotes and backslashes alone do not cause quoting; backslashes are
    // doubled only once the value is quoted for another reason.
    const struct
    {
        std::string mValue;
        std::string mEncoded;
    } cases[] = {
        {" x", "\" x\""},
        {"tab\t", "\"tab\\t\""},
        {"cr\rlf\n", "\"cr\\rlf\\n\""},
        {std::string("del\x7f") + "\x01", "\"del\\x7f\\x01\""},
        {"\"quoted\"", "\"\\\"quoted\\\"\""},
        {" a\\b", "\" a\\\\b\""},
        {"plain \"inner\" \\ text", "plain \"inner\" \\ text"},
        {"", ""},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.mEncoded, PlatConfigText::EncodeValue(testCase.mValue));
        PlatConfigStore store;
        store.Set("s", "k", testCase.mValue);
        // Writing and parsing again must give back the same value, including line ends, which
        // would otherwise split the line.
        EXPECT_EQ(testCase.mValue, ValueOf(Parsed(store.Format()), "s", "k")) << testCase.mEncoded;
    }
}

TEST(PlatConfigStore, SetReportsWhetherAnythingChanged)
{
    PlatConfigStore store;
    EXPECT_TRUE(store.Set("Game", "Key", "1"));
    // The same names in another case with the same value count as no change.
    EXPECT_FALSE(store.Set("GAME", "KEY", "1"));
    EXPECT_TRUE(store.Set("game", "key", "2"));
    EXPECT_EQ("Game", store.Sections()[0].mName);
    EXPECT_EQ("Key", store.Sections()[0].mValues[0].mKey);
    EXPECT_FALSE(store.Delete("Game", "missing"));
    // A null key stands for the whole section; if the section does not exist, nothing changes.
    EXPECT_FALSE(store.Delete("Missing", nullptr));
    EXPECT_TRUE(store.Delete("GAME", nullptr));
    EXPECT_TRUE(store.Sections().empty());
}

TEST(PlatConfigStore, DeletesKeepLookupsAndTheFileOrder)
{
    PlatConfigStore store = Parsed("[A]\nx = 1\ny = 2\nz = 3\n[B]\nk = 4\n[C]\nk = 5\n");
    // y and z each move up one place, so the lookups below must follow the new positions.
    EXPECT_TRUE(store.Delete("a", "X"));
    EXPECT_EQ("<missing>", ValueOf(store, "A", "x"));
    EXPECT_EQ("2", ValueOf(store, "A", "y"));
    EXPECT_EQ("3", ValueOf(store, "A", "z"));
    EXPECT_TRUE(store.Delete("B", nullptr));
    EXPECT_EQ("<missing>", ValueOf(store, "B", "k"));
    EXPECT_EQ("5", ValueOf(store, "c", "K"));
    // The deleted section starts afresh at the end and takes the new spelling "b". In the same way
    // x returns behind z, not to its old place.
    EXPECT_TRUE(store.Set("b", "k", "6"));
    EXPECT_TRUE(store.Set("A", "x", "7"));
    EXPECT_EQ("[A]\ny = 2\nz = 3\nx = 7\n\n[C]\nk = 5\n\n[b]\nk = 6\n", store.Format());
}

TEST(PlatConfigStore, NamesCompareUpToAnEmbeddedNul)
{
    PlatConfigStore store;
    // The length of 20 is given because the text holds a NUL, at which a plain C string would end.
    // Both keys compare as "ab", so the second line overwrites the first and one entry remains.
    store.Parse(std::string("[S]\nab\0c = 1\nAB = 2\n", 20));
    ASSERT_EQ(1u, store.Sections()[0].mValues.size());
    EXPECT_EQ("2", ValueOf(store, "s", "ab"));
}

TEST(PlatConfigText, ParseIntFollowsTheBaseOfItsText)
{
    // A leading 0x means hexadecimal and a leading 0 octal, so "010" is 8. Values from -2147483648
    // to 4294967295 are accepted, and those above 2147483647 wrap into the signed range:
    // 4294967295 becomes -1. Spaces and tabs around the number are allowed, a line end is not. The
    // lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const struct
    {
        const char* mText;
        bool mValid;
        int32_t mValue;
    } cases[] = {
        {"0x10", true, 16},
        {"  42 \t", true, 42},
        {"-2147483648", true, -2147483647 - 1},
        {"4294967295", true, -1},
        {"2147483648", true, -2147483647 - 1},
        {"010", true, 8},
        {"+7", true, 7},
        {"", false, 0},
        {"12abc", false, 0},
        {"4294967296", false, 0},
        {"-2147483649", false, 0},
        {"12345678901234567890", false, 0},
        {"0x", false, 0},
        {"   ", false, 0},
        {"5\n", false, 0},
    };
    for (const auto& testCase : cases) {
        // Not a result of any case, so it shows that a failed parse leaves the output as it was.
        int32_t value = 99;
        EXPECT_EQ(testCase.mValid, PlatConfigText::ParseInt(testCase.mText, value))
            << testCase.mText;
        EXPECT_EQ(testCase.mValid ? testCase.mValue : 99, value) << testCase.mText;
    }
}
