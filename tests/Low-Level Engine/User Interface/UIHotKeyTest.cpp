// Hot keys: the modifier rules as a table of held keys, the order of the four handlers, the table
// loaded into templates, the copy for a form, the sorter and the names for help texts.
#include "UIHotKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UITestControls.h"
#include "UITestInput.h"
#include "UITestTables.h"

namespace {

constexpr unsigned long kA = 30;
constexpr unsigned long kS = 31;
constexpr unsigned long kLeftControl = 29;
constexpr unsigned long kRightControl = 157;
constexpr unsigned long kLeftShift = 42;
// Unlike the codes above, this one is used only as a modifier: either 29 or 157 held down
// satisfies it, and no test presses it.
constexpr unsigned long kEitherControl = 224;

struct ModifierCase
{
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    unsigned long key;
    unsigned long modifier;
    std::vector<unsigned long> held;
    bool fires;
};

class UIHotKeyModifierTest : public testing::TestWithParam<ModifierCase>
{};

TEST_P(UIHotKeyModifierTest, FiresOnlyUnderItsModifiers)
{
    const ModifierCase& c = GetParam();
    UITestInput input;
    UIHotKey hotKey;
    hotKey.SetKey(c.key);
    hotKey.SetModifier(c.modifier, 0);
    UITestEvent* const event = new UITestEvent();
    ASSERT_EQ(hotKey.SetJustPressedEvent(event), keseOK);
    for (const unsigned long code : c.held)
        input.Press(code);
    // All presses precede a single Refresh(), so modifier and key arrive in the same pass and the
    // key counts as just pressed.
    input.Refresh();
    EXPECT_EQ(hotKey.FireEvents(), c.fires);
    EXPECT_EQ(event->mRuns, c.fires ? 1 : 0);
    if (c.fires) {
        EXPECT_EQ(event->mLastEntity, &hotKey);
    }
    // Gives up the test's own reference only after the last read of the event; hotKey still holds
    // one of its own until it goes out of scope.
    event->Dereference();
}

// A hot key needs its own modifier and tolerates no other: Shift blocks Ctrl+A, and Control blocks
// a plain S. A side-specific modifier rejects the other side's key. When the key is itself a
// modifier, holding it does not count against it, but holding a different modifier does.
INSTANTIATE_TEST_SUITE_P(
    Keys, UIHotKeyModifierTest,
    testing::Values(
        ModifierCase{"EitherControlWithLeft", kA, kEitherControl, {kLeftControl, kA}, true},
        ModifierCase{"EitherControlWithRight", kA, kEitherControl, {kRightControl, kA}, true},
        ModifierCase{
            "EitherControlUnderShift", kA, kEitherControl, {kLeftControl, kLeftShift, kA}, false},
        ModifierCase{"EitherControlAlone", kA, kEitherControl, {kA}, false},
        ModifierCase{"LeftControlWithLeft", kA, kLeftControl, {kLeftControl, kA}, true},
        ModifierCase{"LeftControlWithRight", kA, kLeftControl, {kRightControl, kA}, false},
        ModifierCase{"PlainKeyUnderControl", kS, kUIHotKeyNoModifier, {kLeftControl, kS}, false},
        ModifierCase{"PlainKey", kS, kUIHotKeyNoModifier, {kS}, true},
        ModifierCase{
            "ShiftItselfWhileOnlyShiftIsHeld", kLeftShift, kUIHotKeyNoModifier, {kLeftShift}, true},
        ModifierCase{"ShiftItselfUnderControl",
                     kLeftShift,
                     kUIHotKeyNoModifier,
                     {kLeftControl, kLeftShift},
                     false}),
    [](const testing::TestParamInfo<ModifierCase>& info) { return info.param.name; });

// The index in mEvents fixes the meaning of each place in Pass()'s result: double press, just
// pressed, held, just released. The bindings in the constructor and the expected vectors must keep
// this order.
class UIHotKeyTest : public testing::Test
{
protected:
    UIHotKeyTest()
    {
        mHotKey.SetKey(kA);
        for (UITestEvent*& event : mEvents)
            event = new UITestEvent();
        mHotKey.SetDoublePressedEvent(mEvents[0]);
        mHotKey.SetJustPressedEvent(mEvents[1]);
        mHotKey.SetPressedEvent(mEvents[2]);
        mHotKey.SetJustUnpressedEvent(mEvents[3]);
    }
    // Releases the references taken by new. mHotKey is destroyed after this body and still holds
    // its own references until then.
    ~UIHotKeyTest() override
    {
        for (UITestEvent* const event : mEvents)
            event->Dereference();
    }
    // Which handlers ran in one pass.
    std::vector<int> Pass()
    {
        // The counters are reset first, so the result tells what this pass alone ran.
        // FireEvents()'s answer goes to mFired, for tests that need it as well.
        for (UITestEvent* const event : mEvents)
            event->mRuns = 0;
        mInput.Refresh();
        mFired.push_back(mHotKey.FireEvents());
        std::vector<int> runs;
        for (UITestEvent* const event : mEvents)
            runs.push_back(event->mRuns);
        return runs;
    }

    UITestInput mInput;
    UIHotKey mHotKey;
    UITestEvent* mEvents[4] = {};
    std::vector<bool> mFired;
};

TEST_F(UIHotKeyTest, OneHandlerAPassInTheOrderDoubleJustPressedHeldReleased)
{
    mInput.Press(kA);
    EXPECT_EQ(Pass(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(Pass(), (std::vector<int>{0, 0, 1, 0}));
    mInput.Release(kA);
    EXPECT_EQ(Pass(), (std::vector<int>{0, 0, 0, 1}));
    // The second press of a double press runs only the double-press handler.
    mInput.mClock.AdvanceMilliseconds(100);
    // Only 100 ms on the test clock separate this press from the last release, which makes it the
    // second half of a double press.
    mInput.Press(kA);
    EXPECT_EQ(Pass(), (std::vector<int>{1, 0, 0, 0}));
    mInput.Release(kA);
    // This pass uses up the release, so the next one finds the key idle and FireEvents() returns
    // false.
    Pass();
    EXPECT_EQ(Pass(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(mFired.back());
}

TEST_F(UIHotKeyTest, ADisabledHotKeyNeverFires)
{
    mHotKey.SetEnabled(false);
    mInput.Press(kA);
    EXPECT_EQ(Pass(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Pass(), (std::vector<int>{0, 0, 0, 0}));
    // An entity group switches it.
    UIEntityGroup group;
    group.AddEntity(&mHotKey);
    group.Enable();
    // The key has been down since before the hot key was enabled, so the held handler runs; the
    // press itself is past and is not made up for.
    EXPECT_EQ(Pass(), (std::vector<int>{0, 0, 1, 0}));
    group.Disable();
    EXPECT_FALSE(mHotKey.GetEnabled());
}

TEST_F(UIHotKeyTest, AFormCopyBindsEveryHandlerAgain)
{
    // Place 1 is used instead of 0 so that the copy must keep the place too: the mask has one bit
    // per place, here 1 << 1 = 2. The key count is the key plus its modifier.
    mHotKey.SetModifier(kEitherControl, 1);
    mHotKey.SetPassThrough(true);
    UIForm form(4);
    {
        // The inner block ends the copy's life before the form's and before the final checks,
        // which look at what its destructor undid.
        UIHotKey copy(&form, mHotKey);
        EXPECT_EQ(copy.GetForm(), &form);
        EXPECT_EQ(copy.GetKeyCount(), 2u);
        EXPECT_EQ(copy.GetModifierMask(), 2u);
        EXPECT_TRUE(copy.GetPassThrough());
        for (UITestEvent* const event : mEvents) {
            // The event is initialized once for each hot key that binds it, the original and the
            // copy. The third reference is the test's own.
            EXPECT_EQ(event->GetInitializeCount(), 2u);
            EXPECT_EQ(event->GetReferenceCount(), 3);
        }
        mInput.Press(kLeftControl);
        mInput.Press(kA);
        mInput.Refresh();
        EXPECT_TRUE(copy.FireEvents());
        EXPECT_EQ(mEvents[1]->mLastForm, &form);
    }
    // Destroying the copy takes back just its own initialization. The event is not uninitialized,
    // because mHotKey still has it bound.
    for (UITestEvent* const event : mEvents) {
        EXPECT_EQ(event->GetInitializeCount(), 1u);
        EXPECT_EQ(event->mUninitializations, 0);
    }
}

TEST(UIHotKeyTableTest, TheTableLoadsTemplatesByRow)
{
    UITestInput input;
    UITestTables tables;
    std::unique_ptr<FSFileSpec> file(tables.Open(kUIHotKeysFile));
    ASSERT_TRUE(file);
    ASSERT_EQ(UIHotKey::CreateHotKeys(*file), keseOK);
    ASSERT_EQ(UIHotKey::sHotKey.size(), 4u);
    // Row 0 (Ctrl+S) is not reachable by index; row 2 has a negative id.
    EXPECT_EQ(UIHotKey::GetTemplate(0), nullptr);
    EXPECT_EQ(UIHotKey::GetTemplate(2), nullptr);
    EXPECT_EQ(UIHotKey::GetTemplate(4), nullptr);
    // The row is loaded even though GetTemplate() hides it, so the test reaches it through the
    // table itself.
    ASSERT_NE(UIHotKey::sHotKey[0], nullptr);
    EXPECT_EQ(UIHotKey::sHotKey[0]->GetKeyCount(), 2u);
    EXPECT_EQ(UIHotKey::sHotKey[0]->GetModifierMask(), 2u);
    const UIHotKey* const pause = UIHotKey::GetTemplate(1);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetKeyCount(), 1u);
    EXPECT_EQ(pause->GetModifierMask(), 0u);
    EXPECT_EQ(pause->GetForm(), nullptr);
    const UIHotKey* const quit = UIHotKey::GetTemplate(3);
    EXPECT_EQ(quit->GetKeyCount(), 3u);
    // Bits 1 and 2 are set (2 + 4), so two modifiers are in places 1 and 2 while place 0 is empty.
    // With the key that makes three.
    EXPECT_EQ(quit->GetModifierMask(), 6u);
    UWideString name;
    quit->GetHotKeyName(name);
    EXPECT_STREQ(name.GetText(), "ALT + CONTROL + Q");
    // The table is static and outlives this test, so it is emptied here. The pause and quit
    // pointers must not be used afterwards.
    UIHotKey::DeleteHotKeys();
    EXPECT_TRUE(UIHotKey::sHotKey.empty());
}

TEST(UIHotKeyNameTest, NamesCutBeforeKeyAndSkipEmptyPlaces)
{
    UITestInput input;
    UIHotKey hotKey;
    hotKey.SetKey(kS);
    // Places 0 and 1 stay empty, and the name must show no separator for them.
    hotKey.SetModifier(kEitherControl, 2);
    UWideString name;
    hotKey.GetHotKeyName(name);
    EXPECT_STREQ(name.GetText(), "CONTROL + S");
    UIHotKey pause;
    pause.SetKey(197);
    // The string still holds "CONTROL + S"; the call replaces it and does not append.
    pause.GetHotKeyName(name);
    EXPECT_STREQ(name.GetText(), "Pause");
}

TEST(UIHotKeySorterTest, PlainBeforePassThroughThenFewerKeysFirst)
{
    UITestInput input;
    UIHotKey plainTwo, plainOne, passOne, passThree;
    plainTwo.SetKey(kS);
    plainTwo.SetModifier(kLeftControl, 0);
    plainOne.SetKey(kS);
    passOne.SetKey(kA);
    passOne.SetPassThrough(true);
    passThree.SetKey(kA);
    passThree.SetModifier(kLeftControl, 0);
    passThree.SetModifier(kLeftShift, 1);
    passThree.SetPassThrough(true);
    // The pass-through flag outweighs the key count: plainTwo with two keys goes before passOne
    // with one. No two keys here are equal for the sorter, so the expected order is the only
    // correct one.
    std::vector<UIHotKey*> keys = {&passThree, &plainTwo, &passOne, &plainOne};
    std::stable_sort(keys.begin(), keys.end(), UIHotKeySorter());
    EXPECT_EQ(keys, (std::vector<UIHotKey*>{&plainOne, &plainTwo, &passOne, &passThree}));
}

TEST(UIHotKeyGroupTest, AShiftCopyFiresUnderShiftAndAGroupGoesAlone)
{
    UITestInput input;
    UIForm form(1);
    UIHotKey key;
    key.SetKey(kA);
    // The event is bound to this copy alone, after copying, so key never runs it.
    UIHotKey shifted(&form, key);
    // One free place after another; a fourth modifier has no place.
    EXPECT_TRUE(shifted.AddModifier(225));
    EXPECT_EQ(shifted.GetModifierMask(), 1u);
    EXPECT_EQ(shifted.GetKeyCount(), 2u);
    UITestEvent* const event = new UITestEvent();
    ASSERT_EQ(shifted.SetJustPressedEvent(event), keseOK);
    input.Press(kA);
    input.Refresh();
    EXPECT_FALSE(shifted.FireEvents());
    // The only handler bound is the just-pressed one, so A has to be seen released before it can
    // fire again together with Shift.
    input.Release(kA);
    input.Refresh();
    input.Press(kLeftShift);
    input.Press(kA);
    input.Refresh();
    EXPECT_TRUE(shifted.FireEvents());
    // 225 took place 0, so these two fill places 1 and 2 and the next call finds none left.
    EXPECT_TRUE(shifted.AddModifier(224));
    EXPECT_TRUE(shifted.AddModifier(226));
    EXPECT_FALSE(shifted.AddModifier(29));
    event->Dereference();

    // One hot key goes into group 0 and two into group 2. Removing group 2 takes both and leaves
    // the first, and the group can be filled again later.
    form.AddHotKey(key, 0);
    form.AddHotKey(key, 2);
    form.AddHotKey(key, 2);
    form.RemoveHotKeyGroup(2);
    ASSERT_EQ(form.GetHotKeys().size(), 1u);
    // A group the form never had changes nothing.
    form.RemoveHotKeyGroup(7);
    EXPECT_EQ(form.GetHotKeys().size(), 1u);
    form.AddHotKey(key, 2);
    EXPECT_EQ(form.GetHotKeys().size(), 2u);
}

} // namespace
