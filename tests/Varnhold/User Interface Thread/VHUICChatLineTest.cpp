// The chat line on a driven clock: where the message starts after the name, the cut of a long
// message, the time it shows and the strip's fade.
#include "VHUICChatLine.h"

#include <gtest/gtest.h>

#include <string>

#include "GEFont.h"
#include "TMTestClock.h"
#include "UIFontTable.h"

namespace {

// Checks the chat line's layout and timing by setting a message with Display, refreshing with
// CopyData and reading back the texts, opacity and display mode. Time passes only when a test
// advances the fixture's clock, and the line is refreshed after each advance before its state is
// checked. The font faces are registered before the font is made, and the font is released before
// the table is emptied.
class VHUICChatLineTest : public testing::Test
{
protected:
    VHUICChatLineTest()
    {
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Arial"), 12, 0, 0);
    }
    ~VHUICChatLineTest() override
    {
        mFont->Dereference();
        UIFontTable::DeleteAll();
    }

    TMTestClock mClock;
    GEFont* mFont;
};

TEST_F(VHUICChatLineTest, TheMessageFollowsTheNameAndALongOneIsCut)
{
    VHUICChatLine line(1, GERectangle::FromEdges(10.0f, 20.0f, 210.0f, 34.0f), mFont, nullptr, 1, 0,
                       0.5f);
    const GEColor red{1.0f, 0.0f, 0.0f};
    const UWideString shortText("hello");
    // The result is the number of characters of the message that fit, here all five of "hello".
    EXPECT_EQ(line.Display(red, UWideString(""), shortText, 5000), 5u);
    line.CopyData();
    // Without a name the message starts at the strip's left edge, with no gap.
    EXPECT_EQ(line.GetMessageDrawText().mLocation.x, 10.0f);

    EXPECT_EQ(line.Display(red, UWideString("Anna"), shortText, 5000), 5u);
    line.CopyData();
    const float nameWidth = line.GetNameText().mExtent.right - line.GetNameText().mExtent.left;
    ASSERT_GT(nameWidth, 0.0f);
    // The message begins five pixels after the measured name: a name 30 wide would put it at 45.
    EXPECT_EQ(line.GetMessageDrawText().mLocation.x, 10.0f + nameWidth + 5.0f);
    EXPECT_EQ(line.GetNameText().mColor.red, 1.0f);

    const UWideString longText("a message far too long to fit in a strip of two hundred "
                               "pixels beside a name");
    const unsigned long cut = line.Display(red, UWideString("Anna"), longText, 5000);
    // The strip is 200 wide and the name takes part of it, so some of the text fits but not all;
    // what is kept is the beginning.
    EXPECT_LT(cut, static_cast<unsigned long>(longText.GetLength()));
    EXPECT_GT(cut, 0u);
    EXPECT_EQ(std::string(line.GetMessageText().mText.GetText()),
              std::string(longText.GetText()).substr(0, cut));
}

TEST_F(VHUICChatLineTest, TheLineShowsForItsTimeAndItsStripFadesAtTheEnd)
{
    VHUICChatLine line(1, GERectangle::FromEdges(10.0f, 20.0f, 210.0f, 34.0f), mFont, nullptr, 1, 0,
                       0.5f);
    line.Display(GEColor{}, UWideString("A"), UWideString("b"), 100);
    line.CopyData();
    EXPECT_TRUE(line.IsShowing());
    EXPECT_EQ(line.GetDrawnOpacity(), 0.5f);
    // 99 of the 100 milliseconds are gone, so the line must still be drawn.
    mClock.AdvanceMilliseconds(99);
    line.CopyData();
    // One millisecond left.
    EXPECT_EQ(line.GetDrawnOpacity(), 0.5f);
    mClock.AdvanceMilliseconds(1);
    line.CopyData();
    // The time is up at exactly 100 milliseconds, not one later, and the display mode drops to 0
    // with it.
    EXPECT_FALSE(line.IsShowing());
    EXPECT_EQ(line.GetDisplayMode(), 0u);

    // A duration of 0 shows for 1 ms; a copy from a line that ran out too.
    line.Display(GEColor{}, UWideString("A"), UWideString("b"), 0);
    // Display turns the line on again at once, before any refresh.
    EXPECT_EQ(line.GetDisplayMode(), 1u);
    mClock.AdvanceMilliseconds(1);
    line.CopyData();
    EXPECT_FALSE(line.IsShowing());
    VHUICChatLine other(2, GERectangle::FromEdges(10.0f, 40.0f, 210.0f, 54.0f), mFont, nullptr, 2,
                        0, 0.5f);
    // The source has already run out, yet its text is still there to be taken over, and the copy
    // gets its own short time.
    other.Copy(line);
    EXPECT_STREQ(other.GetMessageText().mText.GetText(), "b");
    mClock.AdvanceMilliseconds(1);
    other.CopyData();
    EXPECT_FALSE(other.IsShowing());
}

} // namespace
