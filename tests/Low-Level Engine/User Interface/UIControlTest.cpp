// The control base on the user-interface side: display modes with dirty areas, dirty marking
// through the owner of a slot, trigger binding and firing into the queue, mouse button dispatch,
// captures, moving, and the key tests with and without Num Lock.
#include "UIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIEntityGroup.h"
#include "UIManager.h"
#include "UITestControls.h"
#include "UITestInput.h"

namespace {

// Checks the control base on a real form and manager, with a test control that records the calls
// it gets, a queue that keeps fired triggers and simulated input. The fixture puts one control
// with this rectangle in slot 1, and a further control built for the same slot acts as a part of
// it. CopyData clears the dirty mark, so tests call it first and then look at what the next
// operation marks. Areas to redraw collect in the form, and the key tests read the input as of its
// last Refresh.
const GERectangle kPlace = GERectangle::FromEdges(10.0f, 10.0f, 20.0f, 15.0f);

class UIControlTest : public testing::Test
{
protected:
    UIControlTest()
    {
        mForm.SetControlCount(4);
        mForm.SetEntityGroupCount(2);
        mManager.Push(&mForm);
        // Opening queues the whole form; the tests watch the areas queued after it.
        mForm.ClearDirtyRectangles();
        mManager.SetTriggerQueue(&mQueue);
        // The number the draw count shows after a copy of a dirty control, seen as 3 in the hiding
        // test.
        mManager.SetDirtyFrameCount(3);
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(mForm.AddControl(&mControl, 0), keseOK);
        mForm.GetEntityGroup(0)->Enable();
    }

    // The control comes last because it takes the form's address; destruction runs the other way,
    // so it goes before the form, and the form before the manager.
    UITestInput mInput;
    UIManager mManager;
    UIForm mForm{2};
    UITestTriggerQueue mQueue;
    UITestControl mControl{7, kPlace, &mForm, 1};
};

TEST_F(UIControlTest, StartsShownDirtyWithATransparentBlackBackground)
{
    EXPECT_EQ(mControl.GetType(), kUIKindButton);
    EXPECT_EQ(mControl.GetDisplayMode(), 1u);
    EXPECT_TRUE(mControl.GetDirty());
    EXPECT_FALSE(mControl.GetBackgroundVisible());
    // The background reaches half a pixel past the rectangle on each side, as the drawn quads do.
    EXPECT_EQ(mControl.GetBgRectangle(), GERectangle::FromEdges(9.5f, 9.5f, 20.5f, 15.5f));
    for (unsigned long corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(mControl.GetBgOpacity(corner), 0.0f);
        EXPECT_EQ(mControl.GetBgColor(corner).red, 0.0f);
    }
    EXPECT_EQ(UIControl::sDarkBorder.red, 0.0f);
    EXPECT_EQ(UIControl::sLightBorder.blue, 1.0f);
    UWideString help;
    EXPECT_FALSE(mControl.GetHelpString(help));
}

TEST_F(UIControlTest, HidingOnTheTopFormReportsTheAreaAndMovesTheFocus)
{
    mForm.SetTabbingOn(true);
    // Slot 1 is the control about to be hidden. The other control, in slot 3, is the one the focus
    // can move to.
    mForm.SetTabIndex(1);
    UITestControl other(8, kPlace, &mForm, 3);
    mForm.AddControl(&other, 0);
    mControl.CopyData();
    mControl.SetDisplayMode(0);
    EXPECT_EQ(mControl.mCalls, (std::vector<std::string>{"hide"}));
    // The fixture cleared the areas queued by opening the form, so this one comes from hiding
    // alone.
    ASSERT_EQ(mForm.GetDirtyRectangles().size(), 1u);
    EXPECT_EQ(mForm.GetDirtyRectangles()[0], kPlace);
    EXPECT_EQ(mForm.GetTabIndex(), 3u);
    EXPECT_EQ(mControl.GetDrawCount(), 0u);
    // Setting the mode it has changes nothing, not even the draw count.
    mControl.CopyData();
    mControl.SetDisplayMode(0);
    // Hiding had set the count to 0 and the copy raised it to 3. A second hiding that took effect
    // would have set it to 0 again.
    EXPECT_EQ(mControl.GetDrawCount(), 3u);
    EXPECT_EQ(mForm.GetDirtyRectangles().size(), 1u);
    // Showing marks it dirty.
    mControl.SetDisplayMode(1);
    EXPECT_TRUE(mControl.GetDirty());
    EXPECT_EQ(mControl.GetDrawCount(), 0u);
}

TEST_F(UIControlTest, HidingBelowTheTopFormOnlyMarksDirty)
{
    UIForm top(3);
    // Covers mForm, so hiding its control makes no hide call and queues no area; the dirty mark is
    // what remains.
    mManager.Push(&top);
    mControl.CopyData();
    mControl.SetDisplayMode(0);
    EXPECT_TRUE(mControl.mCalls.empty());
    EXPECT_TRUE(mForm.GetDirtyRectangles().empty());
    EXPECT_TRUE(mControl.GetDirty());
}

TEST_F(UIControlTest, APartMarksItsOwnerDirty)
{
    // A part sitting in the control's slot (the control owns it).
    UITestControl part(9, kPlace, &mForm, 1);
    mControl.CopyData();
    part.CopyData();
    // The part was never added to the form, so slot 1 still belongs to mControl. The mark goes to
    // that owner and the part itself stays as it was.
    part.SetDirty(true);
    EXPECT_TRUE(mControl.GetDirty());
    EXPECT_FALSE(part.GetDirty());
    part.SetDirty(false);
    EXPECT_FALSE(part.GetDirty());
    // An always-dirty control stays dirty after its copy.
    mControl.SetAlwaysDirty(true);
    mControl.CopyData();
    EXPECT_TRUE(mControl.GetDirty());
}

TEST_F(UIControlTest, FiringQueuesTheHandlerWithAReferenceEachTime)
{
    // Without a handler bound, firing queues nothing.
    mControl.FireTriggerEvent(kUITriggerClicked);
    EXPECT_TRUE(mQueue.mTriggers.empty());
    UITestEvent* const event = new UITestEvent();
    ASSERT_EQ(mControl.SetTriggerEvent(kUITriggerClicked, event), keseOK);
    mControl.FireTriggerEvent(kUITriggerClicked);
    mControl.FireTriggerEvent(kUITriggerClicked);
    ASSERT_EQ(mQueue.mTriggers.size(), 2u);
    EXPECT_EQ(mQueue.mTriggers[0].mEvent, event);
    EXPECT_EQ(mQueue.mTriggers[0].mForm, &mForm);
    EXPECT_EQ(mQueue.mTriggers[1].mEntity, &mControl);
    // One reference from creating the event, one held by the binding and one for each of the two
    // queued triggers: 1 + 1 + 2 = 4.
    EXPECT_EQ(event->GetReferenceCount(), 4);
    // The handler runs only when the queue is worked.
    EXPECT_EQ(event->mRuns, 0);
    // Gives back the test's own reference; the binding and the queue keep theirs.
    event->Dereference();
}

TEST_F(UIControlTest, MouseButtonsReachTheControl)
{
    const GE2DPoint point(12.0f, 12.0f);
    // The order matters: the button change becomes visible to the control with Refresh, and the
    // old calls are cleared just before UpdateMouse, so the result holds one update's calls. A
    // "move" follows the button call each time.
    const auto pass = [&](unsigned long button, bool down) {
        mInput.Button(button, down);
        mInput.Refresh();
        mControl.mCalls.clear();
        mControl.UpdateMouse(point);
        return mControl.mCalls;
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(pass(0, true), (Calls{"left down", "move"}));
    EXPECT_TRUE(mControl.GetLeftMouseButtonDown());
    EXPECT_EQ(pass(0, false), (Calls{"left up", "move"}));
    EXPECT_FALSE(mControl.GetLeftMouseButtonDown());
    // A double press goes through the double-press operation to the press; the release follows.
    mInput.mClock.AdvanceMilliseconds(50);
    EXPECT_EQ(pass(0, true), (Calls{"left down", "move"}));
    EXPECT_TRUE(mControl.GetLeftMouseButtonDown());
    EXPECT_EQ(pass(0, false), (Calls{"left up", "move"}));
    EXPECT_EQ(pass(1, true), (Calls{"right down", "move"}));
    EXPECT_TRUE(mControl.GetRightMouseButtonDown());
    EXPECT_EQ(pass(1, false), (Calls{"right up", "move"}));
}

TEST_F(UIControlTest, CapturesBelongToTheSlot)
{
    mControl.CaptureKeyboard();
    mControl.CaptureMouse();
    EXPECT_TRUE(mControl.GetHasKeyboardCapture());
    EXPECT_TRUE(mControl.GetHasMouseCapture());
    // Built for slot 1 too, so it shares the slot's capture and reports it as its own.
    UITestControl part(9, kPlace, &mForm, 1);
    EXPECT_TRUE(part.GetHasKeyboardCapture());
    // A part cannot give the capture away: it stays until the control that owns the slot releases
    // it.
    part.ReleaseCapturedKeyboard();
    EXPECT_TRUE(mControl.GetHasKeyboardCapture());
    mControl.ReleaseCapturedKeyboard();
    mControl.ReleaseCapturedMouse();
    EXPECT_FALSE(mControl.GetHasKeyboardCapture());
    EXPECT_FALSE(mControl.GetHasMouseCapture());
}

TEST_F(UIControlTest, MovingReportsTheOldPlaceAndCarriesTheBackground)
{
    // SetLocation moves the top left corner and keeps the size of 10 by 5, so the far corner
    // becomes 110, 55. The area queued is the old place, which has to be redrawn without the
    // control.
    mControl.SetLocation(GE2DPoint(100.0f, 50.0f));
    EXPECT_EQ(mForm.GetDirtyRectangles(), (std::vector<GERectangle>{kPlace}));
    mForm.ClearDirtyRectangles();
    EXPECT_EQ(mControl.GetRectangle(), GERectangle::FromEdges(100.0f, 50.0f, 110.0f, 55.0f));
    EXPECT_EQ(mControl.GetBgRectangle(), GERectangle::FromEdges(99.5f, 49.5f, 110.5f, 55.5f));
    mControl.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 30.0f, 40.0f));
    EXPECT_EQ(mControl.GetBgRectangle(), GERectangle::FromEdges(-0.5f, -0.5f, 30.5f, 40.5f));
    // At least one area is asked for, and the first must be the place before the change; further
    // ones are allowed.
    ASSERT_GE(mForm.GetDirtyRectangles().size(), 1u);
    EXPECT_EQ(mForm.GetDirtyRectangles()[0], GERectangle::FromEdges(100.0f, 50.0f, 110.0f, 55.0f));
}

TEST_F(UIControlTest, TheBackgroundColourMarksDirtyButItsOpacityDoesNot)
{
    mControl.CopyData();
    // Opacity alone decides whether the background is visible, yet changing it leaves the control
    // unmarked.
    mControl.SetBgOpacity(0.5f);
    EXPECT_TRUE(mControl.GetBackgroundVisible());
    EXPECT_FALSE(mControl.GetDirty());
    mControl.SetBgColor(GEColor{0.25f, 0.5f, 1.0f});
    EXPECT_TRUE(mControl.GetDirty());
    // Corner 3 is read to show that a colour set without a corner reaches the last one too.
    EXPECT_EQ(mControl.GetBgColor(3).green, 0.5f);
    mControl.SetBgOpacity(0.0f);
    EXPECT_FALSE(mControl.GetBackgroundVisible());
}

struct KeyCase
{
    const char* name;
    unsigned long code;
    bool numLock;
    // The static key test to call; it takes no control, as it reads the shared input state.
    bool (*test)();
    bool pressed;
};

class UIControlKeyTest : public testing::TestWithParam<KeyCase>
{};

TEST_P(UIControlKeyTest, KeypadKeysCountWhileNumLockIsOff)
{
    const KeyCase& c = GetParam();
    UITestInput input;
    input.SetNumLock(c.numLock);
    input.Press(c.code);
    // The press counts from the refresh on, so the key test must come after it.
    input.Refresh();
    EXPECT_EQ(c.test(), c.pressed);
}

// Code 80 counts as Down with Num Lock off and not with it on, while code 208 counts with Num Lock
// on. Code 28 is held down here and gives false, because Enter is taken on release.
INSTANTIATE_TEST_SUITE_P(
    Keys, UIControlKeyTest,
    testing::Values(KeyCase{"DownKey", 208, true, &UIControl::DownKeyPressed, true},
                    KeyCase{"KeypadTwoWithNumLock", 80, true, &UIControl::DownKeyPressed, false},
                    KeyCase{"KeypadTwoWithoutNumLock", 80, false, &UIControl::DownKeyPressed, true},
                    KeyCase{"KeypadSevenIsHome", 71, false, &UIControl::HomeKeyPressed, true},
                    KeyCase{"KeypadPointIsDelete", 83, false, &UIControl::DeleteKeyPressed, true},
                    KeyCase{"UpIsNotDown", 200, false, &UIControl::DownKeyPressed, false},
                    KeyCase{"LeftShift", 42, true, &UIControl::ShiftKeyPressed, true},
                    KeyCase{"EnterHeldIsNotEnter", 28, true, &UIControl::EnterKeyPressed, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(UIControlEnterTest, EnterCountsWhenReleased)
{
    const unsigned long keys[] = {28, 156};
    for (const unsigned long code : keys) {
        // A fresh input for each code, so the release of the first key cannot make the second one
        // pass.
        UITestInput input;
        input.Press(code);
        // The key has to be seen down by one refresh and up by the next; without this first
        // refresh there would be no change to notice.
        input.Refresh();
        input.Release(code);
        input.Refresh();
        EXPECT_TRUE(UIControl::EnterKeyPressed()) << code;
    }
}

} // namespace
