/*
 * Checks the numbers, names and modifier bits of window events, and then the way events travel.
 * The first tests compare tables with the lookup functions, so a renumbered constant or a changed
 * name shows up by row. The later ones build a small tree of probes, queue events on its window
 * and let the manager deliver them. Nothing reaches a probe before ProcessEvents runs, so the
 * shared log is compared after that call.
 */
#include "WindowEvent.h"

#include "TestWindow.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace QORAPI {
namespace {

// The rows must stay in numeric order: expected starts at 1 and goes up by one for each row, so a
// row out of place fails along with its neighbours.
TEST(WindowEvent, InputKindsAreNumberedOneToFourteen)
{
    const struct
    {
        int64_t type;
        const char* name;
    } kKinds[] = {
        {kInputSize, "Size"},
        {kInputMouseMove, "MouseMove"},
        {kInputMouseDown, "MouseDown"},
        {kInputMouseDoubleClick, "MouseDoubleClick"},
        {kInputMouseDownCheckDouble, "MouseDownCheckDouble"},
        {kInputMouseUp, "MouseUp"},
        {kInputMouseWheel, "MouseWheel"},
        {kInputKeyDown, "KeyDown"},
        {kInputKeyUp, "KeyUp"},
        {kInputKeyChar, "KeyChar"},
        {kInputGotFocus, "GotFocus"},
        {kInputLostFocus, "LostFocus"},
        {kInputMouseExit, "MouseExit"},
        {kInputClose, "Close"},
    };
    int64_t expected = 1;
    for (const auto& kind : kKinds) {
        EXPECT_EQ(kind.type, expected) << kind.name;
        ASSERT_NE(InputEventTypeName(kind.type), nullptr);
        EXPECT_STREQ(InputEventTypeName(kind.type), kind.name);
        ++expected;
    }
    // The values on either side of the range. 15 is already the first component event type, so the
    // two numberings must not overlap.
    EXPECT_EQ(InputEventTypeName(0), nullptr);
    EXPECT_EQ(InputEventTypeName(15), nullptr);
    EXPECT_FALSE(IsInputEventType(0));
    EXPECT_FALSE(IsInputEventType(15));
}

// A null name in the table marks a number that must have no name, which is how the gap at 28 is
// tested in the same loop as the rest.
TEST(WindowEvent, ComponentEventTypesFifteenToThirtyFourLeaveOutTwentyEight)
{
    const struct
    {
        int32_t type;
        const char* name;
    } kTypes[] = {
        {15, "ButtonPressed"},     {16, "ScrollbarScrolled"},
        {17, "TextLinkActivated"}, {18, "HyperLinkActivated"},
        {19, "HyperLinkHover"},    {20, "InputReturn"},
        {21, "InputTextChanged"},  {22, "ListSelChanged"},
        {23, "ListItemDown"},      {24, "ListItemUp"},
        {25, "MenuItemSelected"},  {26, "TreeItemOpened"},
        {27, "ComboSelChanged"},   {28, nullptr},
        {29, "TabChanged"},        {30, "PopupClosed"},
        {31, "BrowserStatus"},     {32, "BrowserDocument"},
        {33, "BrowserBusy"},       {34, "SpinnerChanged"},
    };
    for (const auto& t : kTypes) {
        const char* const name = ComponentEventTypeName(t.type);
        if (t.name == nullptr) {
            EXPECT_EQ(name, nullptr) << t.type;
        } else {
            ASSERT_NE(name, nullptr) << t.type;
            EXPECT_STREQ(name, t.name);
        }
    }
    // The numbers of the input kinds must stay unknown to the component lookup.
    for (int type = 1; type <= 14; ++type)
        EXPECT_EQ(ComponentEventTypeName(type), nullptr) << type;
    // The std::string on the right makes this a comparison of characters rather than of pointers.
    EXPECT_EQ(ComponentEventTypeName(ComponentEvent_SpinnerChanged), std::string("SpinnerChanged"));
}

// Control and Alt trade places between the two sides: platform bit 2 is toolkit bit 4, and
// platform bit 4 is toolkit bit 2. Passing the bits through unchanged would therefore swap these
// two keys, while Shift would still look right.
TEST(WindowEvent, ModifierBitsConvertBothWaysOneBitAtATime)
{
    const struct
    {
        uint32_t platform;
        int32_t toolkit;
    } kBits[] = {
        {1, KeyMod_Shift},
        {2, KeyMod_Control},
        {4, KeyMod_Alt},
    };
    for (const auto& bit : kBits) {
        EXPECT_EQ(KeyModFromPlatform(bit.platform), bit.toolkit) << bit.platform;
        EXPECT_EQ(KeyModToPlatform(bit.toolkit), bit.platform) << bit.toolkit;
    }
    EXPECT_EQ(KeyMod_Shift, 1);
    EXPECT_EQ(KeyMod_Alt, 2);
    EXPECT_EQ(KeyMod_Control, 4);
    // Command, caps lock and num lock drop.
    EXPECT_EQ(KeyModFromPlatform(0xFFFFFFF8u), 0);
    // With all three bits set the swap cancels out: 1, 2 and 4 become 1, 4 and 2, which is 7
    // again.
    EXPECT_EQ(KeyModFromPlatform(7), 7);
}

TEST(WindowEvent, ComponentEventHoldsItsSourceAndMovesTheReference)
{
    const SmartPtr<Component> a(new Component());
    const SmartPtr<Component> b(new Component());
    a->SetControlId(7);
    b->SetControlId(9);
    {
        const SmartPtr<ComponentEvent> event(new ComponentEvent(a.get(), 15));
        EXPECT_EQ(event->mType, 0);
        EXPECT_EQ(event->mWindow, nullptr);
        EXPECT_FALSE(event->mIsBroadcast);
        EXPECT_EQ(event->mControl, a.get());
        // One reference is the test's own SmartPtr, the other is the event's.
        EXPECT_EQ(a->GetRefCount(), 2);
        EXPECT_EQ(event->GetControlId(), 7);
        // Changing the source must release a and take hold of b, so the counts go from 2 and 1 to
        // 1 and 2.
        event->SetComponent(b.get());
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(b->GetRefCount(), 2);
        EXPECT_EQ(event->GetControlId(), 9);
    }
    // The event was destroyed at the end of the block and gave its reference back.
    EXPECT_EQ(b->GetRefCount(), 1);
    // The lobby's broadcasts have no source.
    const SmartPtr<ComponentEvent> sourceless(new ComponentEvent(nullptr, 100013));
    EXPECT_EQ(sourceless->mControl, nullptr);
}

TEST(WindowEvent, QueuedComponentEventBubblesWhenTheManagerDeliversIt)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<ProbeContainer> parent(new ProbeContainer(&log, "parent"));
    const SmartPtr<Probe> child(new Probe(&log, "child"));
    tree.Root()->AddChild(parent.get());
    parent->AddChild(child.get());
    // Ends the bubbling at the parent, so the log holds one line and nothing goes on to the root.
    parent->mConsumeEvents = true;
    child->FireEvent(ComponentEvent_ButtonPressed, false);
    EXPECT_EQ(tree.mWindow->mQueued, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tree.mManager.ProcessEvents(), 1);
    EXPECT_EQ(log, ProbeLog{"parent event 15"});
}

TEST(WindowEvent, InputRecordsReachTheirWindow)
{
    ProbeLog log;
    TestTree tree;
    const SmartPtr<Probe> c(new Probe(&log, "c"));
    c->SetPosSize(10, 10, 20, 20);
    c->SetComponentFlags(kComponentWantTabFocus, false);
    tree.Root()->AddChild(c.get());
    // The pointer comes in first: a press in a window it has not entered is dropped.
    const SmartPtr<MouseEvent> move(new MouseEvent());
    move->mType = kInputMouseMove;
    move->mX = 15;
    move->mY = 12;
    tree.mWindow->QueueEvent(move.get());
    const SmartPtr<MouseEvent> down(new MouseEvent());
    down->mType = kInputMouseDown;
    down->mX = 15;
    down->mY = 12;
    tree.mWindow->QueueEvent(down.get());
    const SmartPtr<KeyEvent> key(new KeyEvent());
    key->mType = kInputKeyUp;
    key->mKey = 65;
    key->mModifiers = KeyMod_Alt;
    tree.mWindow->QueueEvent(key.get());
    EXPECT_EQ(down->mWindow, tree.mWindow.get());
    tree.mManager.ProcessEvents();
    // The probe sees its own coordinates: 15,12 in the window less its position 10,10 is 5,2. The
    // key release adds no line, since the probe does not override a hook for it; its effect is
    // checked through the modifiers below.
    EXPECT_EQ(log, (ProbeLog{"c enter 5,2", "c down 5,2 b0"}));
    EXPECT_EQ(tree.mWindow->mMouseX, 15);
    EXPECT_EQ(tree.mWindow->mModifiers, KeyMod_Alt);
    EXPECT_EQ(c->GetKeyMod(), KeyMod_Alt);
}

} // namespace
} // namespace QORAPI
