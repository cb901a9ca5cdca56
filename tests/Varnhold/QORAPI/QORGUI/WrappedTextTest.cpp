#include "WrappedText.h"

#include "FixedFont.h"
#include "Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

struct Break
{
    int mEnd;
    int mNext;
    int mWidth;
};

std::vector<Break> BreaksOf(const WrappedText& text)
{
    std::vector<Break> breaks;
    for (const WrappedText::BreakInfo& b : text.mBreaks)
        breaks.push_back({b.mEnd, b.mNext, b.mWidth});
    return breaks;
}

bool operator==(const Break& a, const Break& b)
{
    return a.mEnd == b.mEnd && a.mNext == b.mNext && a.mWidth == b.mWidth;
}

void PrintTo(const Break& b, std::ostream* os)
{
    *os << "{" << b.mEnd << ", " << b.mNext << ", " << b.mWidth << "}";
}

// The fixed font, wrapping at width, with text.
SmartPtr<WrappedText> Wrapped(FixedFont* font, const int width, const char* text)
{
    SmartPtr<WrappedText> wrapped(new WrappedText());
    wrapped->SetFont(font);
    wrapped->SetMaxWidth(width);
    wrapped->SetText(GUIString(text));
    return wrapped;
}

TEST(WrappedText, BreaksAtSpacesAndLineEndsAndCutsLongWords)
{
    struct Case
    {
        const char* mName;
        const char* mText;
        int mMaxWidth;
        std::vector<Break> mBreaks;
        int mWidth;
        int mHeight;
    };
    const Case cases[] = {
        {"at the last space that fits", "ab cd", 30, {{2, 3, 14}}, 14, 26},
        {"two spaces, the second line re-measured", "ab cd ef", 40, {{5, 6, 32}}, 32, 26},
        {"a long word cut where it overflows", "abcdef", 20, {{2, 2, 14}, {4, 4, 14}}, 14, 39},
        {"CR LF, CR and LF each end one line",
         "a\r\nb\rc\nd",
         100,
         {{1, 3, 7}, {4, 5, 7}, {6, 7, 7}},
         7,
         52},
        {"a closing line feed adds an empty line", "ab\n", 100, {{2, 3, 14}}, 14, 26},
        {"empty text", "", 100, {}, 0, 13},
        {"characters wider than the width", "ab", 5, {{0, 0, 0}, {1, 1, 0}}, 0, 39},
        {"fits on one line", "ab cd", 100, {}, 32, 13},
    };
    const SmartPtr<FixedFont> font(new FixedFont());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const SmartPtr<WrappedText> text = Wrapped(font.get(), c.mMaxWidth, c.mText);
        EXPECT_EQ(BreaksOf(*text), c.mBreaks);
        EXPECT_EQ(text->mWidth, c.mWidth);
        EXPECT_EQ(text->mHeight, c.mHeight);
    }
}

TEST(WrappedText, WrappingWaitsForAWidthAndSkipsAWidenedSingleLine)
{
    const SmartPtr<FixedFont> font(new FixedFont());
    SmartPtr<WrappedText> text(new WrappedText());
    text->SetFont(font.get());
    text->SetText(GUIString("ab cd"));
    EXPECT_EQ(text->mWidth, 0) << "no width yet";
    EXPECT_EQ(text->mHeight, 0);
    text->SetMaxWidth(-3);
    EXPECT_EQ(text->mMaxWidth, 0);
    text->SetMaxWidth(100);
    EXPECT_EQ(text->mWidth, 32);
    text->mWidth = -1; // marks whether a recalculation runs
    text->SetMaxWidth(200);
    EXPECT_EQ(text->mWidth, -1) << "a text that fitted still fits";
    text->SetMaxWidth(30);
    EXPECT_EQ(BreaksOf(*text), (std::vector<Break>{{2, 3, 14}}));
    text->SetMaxWidth(300);
    EXPECT_TRUE(text->mBreaks.empty()) << "a wrapped text widened wraps again";
    text->SetMaxWidth(30);
    text->SetWrap(false);
    EXPECT_TRUE(text->mBreaks.empty());
    EXPECT_EQ(text->mWidth, 32);
    EXPECT_EQ(text->mHeight, 13);
}

TEST(WrappedText, PaintsEachLineAndCentresThem)
{
    struct Case
    {
        const char* mName;
        bool mCentered;
        const char* mText;
        std::vector<FixedFont::Run> mRuns;
    };
    // "aaaa" is 28 wide, "aa" 14: centred, the short line moves (28 - 14) / 2 = 7 right.
    const Case cases[] = {
        {"left", false, "aaaa aa", {{"aaaa", 10, 20}, {"aa", 10, 33}}},
        {"centred, the rest after the last break",
         true,
         "aaaa aa",
         {{"aaaa", 10, 20}, {"aa", 17, 33}}},
        {"centred over a break", true, "aa\naaaa", {{"aa", 17, 20}, {"aaaa", 10, 33}}},
        {"an empty line draws nothing", false, "a\n\nb", {{"a", 10, 20}, {"b", 10, 46}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const SmartPtr<FixedFont> font(new FixedFont());
        const SmartPtr<WrappedText> text = Wrapped(font.get(), 30, c.mText);
        text->SetCentered(c.mCentered);
        Graphics g;
        text->Paint(g, 10, 20);
        ASSERT_EQ(font->mRuns.size(), c.mRuns.size());
        for (size_t i = 0; i < c.mRuns.size(); ++i) {
            EXPECT_EQ(font->mRuns[i].mText, c.mRuns[i].mText);
            EXPECT_EQ(font->mRuns[i].mX, c.mRuns[i].mX);
            EXPECT_EQ(font->mRuns[i].mY, c.mRuns[i].mY);
        }
    }
}

TEST(WrappedText, WithoutAFontNothingIsMeasuredOrDrawn)
{
    SmartPtr<WrappedText> text(new WrappedText(GUIString("abc")));
    text->SetMaxWidth(50);
    EXPECT_EQ(text->mWidth, 0);
    EXPECT_EQ(text->mHeight, 0);
    Graphics g;
    text->Paint(g, 0, 0);
}

} // namespace
} // namespace QORAPI
