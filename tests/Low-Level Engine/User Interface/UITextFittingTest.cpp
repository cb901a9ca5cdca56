// Cut-off indices and line breaking with a font of fixed metrics (every character 10 pixels).
#include "UITextFitting.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlatCodePage.h"
#include "UITestFont.h"

namespace {

struct CutCase
{
    const char* text;
    unsigned long width;
    bool breakAtSpaces;
    bool stopAtNewline;
    unsigned long index;
};

class UICutOffTest : public testing::TestWithParam<CutCase>
{};

TEST_P(UICutOffTest, CountsTheCharactersThatFit)
{
    const CutCase& c = GetParam();
    UITestFont* const font = new UITestFont(10, 14);
    EXPECT_EQ(UIGetStringCutOffIndex(UWideString(c.text), font, c.width, c.breakAtSpaces,
                                     c.stopAtNewline),
              c.index)
        << "\"" << c.text << "\" in " << c.width;
    font->Dereference();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UICutOffTest,
    testing::Values(CutCase{"abcdef", 30, false, false, 3},  // exactly three fit
                    CutCase{"abcdef", 29, false, false, 2},  // the comparison is strict
                    CutCase{"abc", 100, false, false, 3},    // the whole text
                    CutCase{"", 10, true, true, 0},          // nothing to walk
                    CutCase{"ab cd", 40, true, false, 3},    // broken after the space
                    CutCase{"ab cd", 40, false, false, 4},   // not broken at spaces
                    CutCase{"abcdef", 5, false, false, 6},   // the first is too wide: all
                    CutCase{"\nabc", 5, true, true, 0},      // a stopping newline first
                    CutCase{"ab\ncd", 100, true, true, 2},   // the newline ends the walk
                    CutCase{"a\tb", 50, false, false, 2},    // a tab is four spaces wide
                    CutCase{"a\tb", 60, false, false, 3},    // and counts as one character
                    CutCase{"a\rb", 20, false, false, 3},    // a carriage return is 0 wide
                    CutCase{"a b\ncd", 25, true, true, 2})); // the space, not the newline

TEST(UIMultilineTest, BreaksAtSpacesAndNewlines)
{
    struct Case
    {
        const char* text;
        unsigned long width;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"a b c", 30, {"a ", "b c"}},
        {"abcdef", 5, {"abcdef"}},
        {"ab\ncd", 100, {"ab", "cd"}},
        {"ab\n\ncd", 100, {"ab", "", "cd"}},
        {"one two three", 80, {"one two ", "three"}},
    };
    UITestFont* const font = new UITestFont(10, 14);
    for (const Case& c : cases) {
        std::vector<UWideString> lines;
        UICreateMultilineTextFromString(UWideString(c.text), font, c.width, lines);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_STREQ(lines[i].GetText(), c.lines[i]) << c.text << " line " << i;
    }
    font->Dereference();
}

TEST(UIMultilineTest, MultibyteTextIsSteppedByCharacters)
{
    const uint32_t saved = PlatGetCodePage();
    PlatSetCodePage(936);
    UITestFont* const font = new UITestFont(10, 14);
    // Three two-byte characters, a space and one more.
    const char text[] = "\x82\xa0\x82\xa2\x82\xa4 \x82\xa6";
    EXPECT_EQ(UIGetStringCutOffIndex(UWideString(text), font, 25, false, false), 2u);
    std::vector<UWideString> lines;
    UICreateMultilineTextFromString(UWideString(text), font, 45, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_STREQ(lines[0].GetText(), "\x82\xa0\x82\xa2\x82\xa4 ");
    EXPECT_STREQ(lines[1].GetText(), "\x82\xa6");
    font->Dereference();
    PlatSetCodePage(saved);
}

} // namespace
