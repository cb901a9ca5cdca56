// Text labels with the platform's fixed-advance face: splitting into lines at word ends (breaks,
// overlong words, the 256-character word limit), single-line alignment, fitting the rectangle to
// the text, the scroll bar coming and going with the lines, the copy of the lines in view, and
// the wheel.
#include "UITextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEText.h"
#include "UIScrollBar.h"
#include "UIScrollButton.h"
#include "UISlider.h"
#include "UITestControlForm.h"

namespace {

class UITextLabelTest : public UIControlFormTest
{
protected:
    // A label whose text area is `characters` characters wide and `lines` lines high, with a
    // border of 1 (the text area is the rectangle inset by 2).
    GERectangle Area(unsigned long characters, unsigned long lines)
    {
        const float width = static_cast<float>(Width(characters));
        const float height = static_cast<float>(Font()->mHeight * static_cast<long>(lines));
        return GERectangle::FromEdges(100.0f, 100.0f, 100.0f + width + 4.0f,
                                      100.0f + height + 2.0f);
    }
    static std::vector<std::string> Strings(const std::vector<UWideString>& lines)
    {
        std::vector<std::string> strings;
        for (const UWideString& line : lines)
            strings.push_back(line.GetText());
        return strings;
    }
};

TEST_F(UITextLabelTest, AMultiLineLabelSplitsAtWordEndsToItsWidth)
{
    struct Case
    {
        const char* name;
        std::string text;
        unsigned long width;
        std::vector<std::string> lines;
        std::vector<bool> breaks;
    };
    const std::string run(300, 'x');
    const Case cases[] = {
        {"words", "one two three four", 10, {"one two ", "three four"}, {false, true}},
        {"breaks", "ab\ncd\n\nef", 10, {"ab", "cd", "", "ef"}, {true, true, true, true}},
        {"tab", "ab\tcdefgh", 6, {"ab\t", "cdefgh"}, {false, true}},
        {"an overlong word is cut", "abcdefghijklmno", 10, {"abcdefghi", "jklmno"}, {false, true}},
        {"a run past 256 counts 257",
         run,
         260,
         {run.substr(0, 257), run.substr(257)},
         {false, true}},
        {"a word and its space just fit", "abcd efgh", 5, {"abcd ", "efgh"}, {false, true}},
        {"a space past the width", "abcde fgh", 5, {"abcd", "e fgh"}, {false, true}},
        {"nothing fits", "abc", 0, {}, {}},
    };
    for (const Case& c : cases) {
        UITextLabel label(UWideString(c.text.c_str()), Font(), 1, Area(c.width, 40), &mForm, 1, 1,
                          1);
        EXPECT_EQ(Strings(label.GetLines()), c.lines) << c.name;
        for (unsigned long line = 0; line < c.breaks.size(); ++line)
            EXPECT_EQ(label.GetLineBreak(line), c.breaks[line]) << c.name << " " << line;
    }
    // A single-line label keeps its text whole.
    UITextLabel single(UWideString("ab\ncd ef"), Font(), 1, Area(3, 1), &mForm, 0, 1, 1);
    EXPECT_EQ(Strings(single.GetLines()), (std::vector<std::string>{"ab\ncd ef"}));
    // Appending goes on from the text.
    UITextLabel more(UWideString("one"), Font(), 1, Area(10, 4), &mForm, 1, 1, 1);
    more.AppendText(UWideString(" two"));
    EXPECT_EQ(Strings(more.GetLines()), (std::vector<std::string>{"one", " two"}));
}

TEST_F(UITextLabelTest, ASingleLineIsPlacedByItsAlignmentAndCentredVertically)
{
    struct Case
    {
        uint64_t alignment;
        bool fit;
        float x; // from the text area's left edge, in characters' widths and pixels
    };
    const float a = static_cast<float>(Width(1));
    const float h = static_cast<float>(Font()->mHeight);
    const Case cases[] = {{kUITextLeft, false, 0.0f},
                          {kUITextCentred, false, 3.0f * a},
                          {kUITextRight, false, 6.0f * a},
                          {5, false, 6.0f * a},
                          {kUITextLeft, true, 0.0f}};
    for (const Case& c : cases) {
        UITextLabel label(UWideString("abcd"), Font(), 1, Area(10, 2), &mForm, 0, 1, 1);
        label.SetTextAlignment(c.alignment);
        label.CopyData();
        const GERectangle& area = label.GetTextRectangle();
        EXPECT_FLOAT_EQ(label.GetCopyText()->mLocation.x, area.left + c.x) << c.alignment;
        EXPECT_FLOAT_EQ(label.GetCopyText()->mLocation.y,
                        (area.bottom - area.top) * 0.5f + area.top - h * 0.5f);
        if (!c.fit)
            continue;
        label.SetFitRectToText(true);
        // The rectangle fits the text: 6 pixels wider, a line high, centred on the old one.
        const GERectangle& design = label.GetDesignRectangle();
        const float top = (design.bottom - design.top) * 0.5f + design.top - h * 0.5f;
        EXPECT_EQ(label.GetRectangle(),
                  GERectangle::FromEdges(design.left, top, design.left + 6.0f + 4.0f * a, top + h));
        label.CopyData();
        EXPECT_FLOAT_EQ(label.GetCopyText()->mLocation.x, label.GetTextRectangle().left + 3.0f);
    }
}

TEST_F(UITextLabelTest, TheScrollBarComesWithMoreLinesThanFitAndGoesAtTheNextCopy)
{
    UITextLabel& label =
        Make<UITextLabel>("l", UWideString("a\nb"), Font(), 1, Area(10, 3), &mForm, 1, 1, 1);
    EXPECT_EQ(label.GetNumberLinesDisplayed(), 3u);
    EXPECT_EQ(label.GetScrollBar(), nullptr);
    const float textRight = label.GetTextRectangle().right;
    label.SetText(UWideString("a\nb\nc\nd\ne"), true);
    UIScrollBar* const bar = label.GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSlider()->GetMaximum(), 2);
    EXPECT_EQ(bar->GetSlider()->GetPageSize(), 2);
    EXPECT_EQ(bar->GetRectangle().left, label.GetRectangle().right - 19.0f);
    EXPECT_EQ(label.GetTextRectangle().right, textRight - 21.0f);
    // The copy takes the lines in view only.
    label.CopyData();
    EXPECT_EQ(Strings(label.GetCopiedLines()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(label.GetDrawScrollBar());
    EXPECT_EQ(label.MouseWheelTurned(1), keseOK);
    label.CopyData();
    EXPECT_EQ(Strings(label.GetCopiedLines()), (std::vector<std::string>{"b", "c", "d"}));
    // Dragging the bar's thumb through the form scrolls too.
    label.MouseWheelTurned(5);
    label.CopyData();
    EXPECT_EQ(Strings(label.GetCopiedLines()), (std::vector<std::string>{"c", "d", "e"}));
    // Fewer lines: the bar is marked unneeded and goes at the next copy.
    label.SetText(UWideString("one"), true);
    EXPECT_TRUE(label.GetScrollBarUnneeded());
    label.CopyData();
    EXPECT_EQ(label.GetScrollBar(), nullptr);
    EXPECT_FALSE(label.GetDrawScrollBar());
    EXPECT_EQ(label.GetTextRectangle().right, textRight);
    EXPECT_EQ(Strings(label.GetCopiedLines()), (std::vector<std::string>{"one"}));
    EXPECT_EQ(label.MouseWheelTurned(1), kUINotHandled);
}

TEST_F(UITextLabelTest, EachLineIsDrawnInItsOwnBoxAndTheBarThroughTheForm)
{
    UITextLabel& label = Make<UITextLabel>("l", UWideString("one\ntwo\nthree\nfour"), Font(), 1,
                                           Area(10, 2), &mForm, 1, 1, 1);
    ASSERT_NE(label.GetScrollBar(), nullptr);
    // A press on the bar's increase arrow scrolls a line through the form.
    const GERectangle& arrow = label.GetScrollBar()->GetIncreaseButton()->GetRectangle();
    const GE2DPoint on(arrow.left + 3.0f, arrow.top + 3.0f);
    Left(true, on);
    Left(false, on);
    EXPECT_EQ(label.GetScrollBar()->GetSlider()->GetCurrentValue(), 1u);
    mManager.CopyData();
    mRasterizer.ClearCalls();
    mManager.DrawPolygons();
    mManager.DrawTextA();
    std::vector<std::string> texts;
    std::vector<float> tops;
    for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEText, clip)")) {
        texts.push_back(call->mText);
        tops.push_back(call->mRectangle.top);
    }
    const float top = label.GetTextRectangle().top;
    const float h = static_cast<float>(Font()->mHeight);
    EXPECT_EQ(texts, (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(tops, (std::vector<float>{top, top + h}));
    // The bar's thumb and two arrows are drawn with the label.
    EXPECT_GE(mRasterizer.Calls("Draw(GEBitmap)").size(), 3u);
}

} // namespace

TEST_F(UITextLabelTest, AReplacedTextReusesTheLinesAndMayBeOneOfThem)
{
    UITextLabel& label = Make<UITextLabel>("l", UWideString("one\ntwo\nthree\nfour"), Font(), 1,
                                           Area(10, 5), &mForm, 1, 1, 1);
    ASSERT_EQ(label.GetLines().size(), 4u);
    // Fewer lines: the rest go.
    label.SetText(UWideString("a\nb"), true);
    EXPECT_EQ(label.GetLines(), (std::vector<UWideString>{"a", "b"}));
    // More lines than before: the new ones are added.
    label.SetText(UWideString("1\n2\n3\n4\n5"), true);
    EXPECT_EQ(label.GetLines(), (std::vector<UWideString>{"1", "2", "3", "4", "5"}));
    // One of its own lines as the new text.
    label.SetText(label.GetLines()[3], true);
    EXPECT_EQ(label.GetLines(), (std::vector<UWideString>{"4"}));
    // Appending keeps the lines before.
    label.SetText(UWideString("x\ny"), false);
    EXPECT_EQ(label.GetLines(), (std::vector<UWideString>{"4", "x", "y"}));
}
