// Event handlers: the counted initialisation through binding and unbinding (a failed
// initialisation binds nothing), both event tables read into their owners by row, and the three
// handlers of the toolkit.
#include "UIEvent.h"

#include <gtest/gtest.h>

#include <memory>

#include "UIControlsTable.h"
#include "UIEMouseWheelScroll.h"
#include "UIEPolledEvent.h"
#include "UIESliderChange.h"
#include "UIManager.h"
#include "UISlider.h"
#include "UITestControls.h"
#include "UITestInput.h"
#include "UITestTables.h"
#include "UITextLabel.h"

namespace {

const GERectangle kPlace = GERectangle::FromEdges(10.0f, 10.0f, 50.0f, 30.0f);

TEST(UIEventTest, TwoTriggersOfOneControlInitialiseTheHandlerOnce)
{
    // The new handler starts with one reference, which the test holds until its last line. That is
    // why its counters can still be read after the control is gone.
    UITestEvent* const event = new UITestEvent();
    {
        // The inner scope ends the control's life before the final checks, so its destructor has
        // to release the one binding still in place.
        UITestControl control(1, kPlace, nullptr, 0);
        ASSERT_EQ(control.SetTriggerEvent(kUITriggerClicked, event), keseOK);
        ASSERT_EQ(control.SetTriggerEvent(kUITriggerPressed, event), keseOK);
        EXPECT_EQ(event->GetInitializeCount(), 2u);
        // One reference for the test and one for each of the two bindings make 3. The initialise
        // count goes up with each binding too, but the hook behind it runs just on the step from 0
        // to 1.
        EXPECT_EQ(event->GetReferenceCount(), 3);
        EXPECT_EQ(event->mInitializations, 1);

        // Unbinding one leaves it initialised; binding null to 1008 removes the binding.
        ASSERT_EQ(control.SetTriggerEvent(kUITriggerClicked, nullptr), keseOK);
        EXPECT_EQ(control.GetTriggerEvent(kUITriggerClicked), nullptr);
        EXPECT_EQ(event->GetInitializeCount(), 1u);
        EXPECT_EQ(event->mUninitializations, 0);
    }
    // The control's destruction lets the last binding go.
    EXPECT_EQ(event->GetInitializeCount(), 0u);
    // The hook runs when the count falls from 1 to 0, not at the earlier unbinding from 2 to 1,
    // where this counter stayed at 0.
    EXPECT_EQ(event->mUninitializations, 1);
    EXPECT_EQ(event->GetReferenceCount(), 1);
    event->Dereference();
}

TEST(UIEventTest, AFailedInitialisationBindsNothingAndUnbindingNeverWraps)
{
    UITestEvent* const event = new UITestEvent();
    // The hook now reports failure, and SetTriggerEvent has to hand that result back with no trace
    // left: no handler on the trigger, a count of 0 and no reference beyond the test's own.
    event->mInitializeResult = keseFailed;
    UITestControl control(1, kPlace, nullptr, 0);
    EXPECT_EQ(control.SetTriggerEvent(kUITriggerClicked, event), keseFailed);
    EXPECT_EQ(control.GetTriggerEvent(kUITriggerClicked), nullptr);
    EXPECT_EQ(event->GetInitializeCount(), 0u);
    EXPECT_EQ(event->GetReferenceCount(), 1);

    // With no initialisation held, uninitialising changes nothing and runs no hook.
    EXPECT_EQ(event->Uninitialize(), keseOK);
    EXPECT_EQ(event->GetInitializeCount(), 0u);
    EXPECT_EQ(event->mUninitializations, 0);

    // Once initialisation works the handler counts normally again.
    event->mInitializeResult = keseOK;
    EXPECT_EQ(control.SetTriggerEvent(kUITriggerClicked, event), keseOK);
    EXPECT_EQ(event->GetInitializeCount(), 1u);
    // A failing hook keeps the count at 1, so the handler still counts as initialised and the call
    // can be repeated.
    event->mUninitializeResult = keseFailed;
    EXPECT_EQ(event->Uninitialize(), keseFailed);
    EXPECT_EQ(event->GetInitializeCount(), 1u);
    // This is put back before the control's destructor runs, because that unbinds the handler and
    // calls the same hook.
    event->mUninitializeResult = keseOK;
    // The binding still holds a reference, so the handler survives this line and goes with the
    // control at the end of the scope.
    event->Dereference();
}

TEST(UIEventTest, BothEventTablesBindByRow)
{
    UITestTables tables;
    std::unique_ptr<FSFileSpec> controls(tables.Open(kUIControlsFile));
    std::unique_ptr<FSFileSpec> controlEvents(tables.Open(kUIControlEventsFile));
    std::unique_ptr<FSFileSpec> formEvents(tables.Open(kUIFormEventsFile));
    ASSERT_TRUE(controls && controlEvents && formEvents);
    // The control rows have to exist before their events are read, because each event is stored in
    // the mEvents of the row it names.
    ASSERT_EQ(UIControlsTable::Create(*controls), keseOK);
    EXPECT_EQ(UIEvent::CreateControlEvents(*controlEvents), keseOK);

    // Row 2 takes "ok clicked", row 18 "slider moved"; the row naming the unused row 0 and the
    // row with event id -1 bind nothing.
    ASSERT_NE(UIControlsTable::GetRow(2), nullptr);
    ASSERT_EQ(UIControlsTable::GetRow(2)->mEvents.size(), 1u);
    EXPECT_EQ(UIControlsTable::GetRow(2)->mEvents[0].mEventID, 5u);
    EXPECT_EQ(UIControlsTable::GetRow(2)->mEvents[0].mEventType, kUITriggerClicked);
    ASSERT_EQ(UIControlsTable::GetRow(18)->mEvents.size(), 1u);
    EXPECT_EQ(UIControlsTable::GetRow(18)->mEvents[0].mEventID, 7u);
    EXPECT_EQ(UIControlsTable::GetRow(0), nullptr);
    EXPECT_TRUE(UIControlsTable::GetRow(3)->mEvents.empty());
    // The rows are static and would otherwise still be there for the next test in this process.
    UIControlsTable::DeleteAll();

    // Form 1 is open and takes its event; form 2 is not and binds nothing.
    UIManager manager;
    UIForm menu(1);
    manager.Push(&menu);
    EXPECT_EQ(UIEvent::CreateFormEvents(*formEvents, &manager), keseOK);
    ASSERT_EQ(menu.mFormEventData.size(), 1u);
    EXPECT_EQ(menu.mFormEventData[0].mEventID, 20u);
    EXPECT_EQ(menu.mFormEventData[0].mEventType, 0u);
}

TEST(UIEventTest, ADamagedEventTableIsRefusedWithItsName)
{
    VHDbDataRoot::DataRoot root;
    // A count of 5 rows over a file holding one.
    std::string bytes(4 + 116, '\0');
    bytes[0] = 5;
    root.WriteData("db/dbuicontrolevents.dat", bytes);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), false);
    FSFileSpec* file = nullptr;
    ASSERT_EQ(UIFindTableFile(path, UString(kUIControlEventsFile), file), keseOK);
    UString error;
    EXPECT_EQ(UIEvent::CreateControlEvents(*file, &error), keseBadData);
    // Just the table's name is looked for, so the rest of the message can be reworded without
    // breaking the test.
    EXPECT_NE(std::string(error.GetText()).find("dbuicontrolevents"), std::string::npos)
        << error.GetText();
    delete file;
    path->Dereference();
}

TEST(UIEventTest, TheWheelHandlerTurnsTheControlUnderThePointer)
{
    UITestInput input;
    UIForm form(1);
    UITestControl control(1, kPlace, &form, 0);
    UIEMouseWheelScroll* const wheel = new UIEMouseWheelScroll();
    // With no control under the pointer there is nothing to turn, and the handler still answers
    // keseOK.
    EXPECT_EQ(wheel->ProcessEvent(&form, nullptr), keseOK);
    form.SetMouseOverControl(&control);
    // The sign is turned round and the size dropped: 120 becomes -1, and -240, though twice as
    // large, becomes 1 and not 2.
    const std::pair<long, const char*> turns[] = {{120, "wheel -1"}, {-240, "wheel 1"}};
    for (const auto& [amount, call] : turns) {
        input.Wheel(amount);
        input.Refresh();
        // Calls pile up in the control, so they are cleared to let the size check below count this
        // turn alone.
        control.mCalls.clear();
        EXPECT_EQ(wheel->ProcessEvent(&form, nullptr), keseOK);
        ASSERT_EQ(control.mCalls.size(), 1u);
        EXPECT_EQ(control.mCalls[0], call);
    }
    wheel->Dereference();
}

class CountingPolledEvent : public UIEPolledEvent
{
public:
    using UIEPolledEvent::UIEPolledEvent;
    ESResult ProcessPolledEvent(UIForm*, UIEntity*) override
    {
        ++mRuns;
        // A result other than keseOK shows that ProcessEvent passes on what the hook returned,
        // while a call that comes too early answers keseOK without running it.
        return 7;
    }
    int mRuns = 0;
};

TEST(UIEventTest, APolledHandlerActsOncePerInterval)
{
    TMTestClock clock;
    CountingPolledEvent* const event = new CountingPolledEvent(100);
    EXPECT_EQ(event->ProcessEvent(nullptr, nullptr), keseOK);
    clock.AdvanceMilliseconds(99);
    EXPECT_EQ(event->ProcessEvent(nullptr, nullptr), keseOK);
    EXPECT_EQ(event->mRuns, 0);
    clock.AdvanceMilliseconds(1);
    // 99 + 1 = 100 milliseconds have passed, so the hook runs. The next call comes at the same
    // clock time and does nothing, since the interval has started again.
    EXPECT_EQ(event->ProcessEvent(nullptr, nullptr), 7);
    EXPECT_EQ(event->ProcessEvent(nullptr, nullptr), keseOK);
    EXPECT_EQ(event->mRuns, 1);
    event->Dereference();
}

TEST(UIEventTest, TheSliderHandlerShowsTheMappedValue)
{
    struct Case
    {
        uint64_t value;
        float scale;
        int64_t offset;
        const char* text;
    };
    // The text is value * scale + offset, as in 3 * 0.25 + 1 = 1.75. In the third case 4 - 10 has
    // to give -6, so the unsigned slider value must not wrap when a negative offset is added.
    const Case cases[] = {{5, 0.5f, 0, "2.5"},
                          {0, 0.5f, 0, "none"},
                          {4, 1.0f, -10, "-6"},
                          {3, 0.25f, 1, "1.75"},
                          {7, 2.0f, -14, "none"}};
    UIForm form(1);
    UISlider slider(1, kPlace, 0, &form, 0, 0);
    UITextLabel label(2, kPlace, &form, 1, 0);
    UIESliderChange* const change = new UIESliderChange();
    change->mLabel = &label;
    // The key is the mapped value, not the slider's own: 7 * 2 - 14 = 0 shows this text although
    // the slider stands at 7.
    change->mValueTexts[0.0f] = UWideString("none");
    for (const Case& c : cases) {
        change->mScale = c.scale;
        change->mOffset = c.offset;
        slider.mCurrentValue = c.value;
        EXPECT_EQ(change->ProcessEvent(&form, &slider), keseOK);
        EXPECT_STREQ(label.GetText().GetText(), c.text) << c.value;
    }
    change->Dereference();
}

} // namespace
