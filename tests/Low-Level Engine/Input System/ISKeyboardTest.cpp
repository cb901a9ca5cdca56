// The keyboard device: scripted key changes through its buffer, refreshes and the driven clock.
#include "ISKeyboard.h"

#include <gtest/gtest.h>

#include "ISEntity.h"
#include "ISKey.h"
#include "ISKeyTable.h"
#include "ISStartup.h"
#include "TMTestClock.h"
#include "UResourceFile.h"

namespace {

// The keyboard reads from mInput by address, so mInput is declared before it and outlives it. Key
// changes made through Press and Release reach the entities at the next Refresh.
class ISKeyboardTest : public testing::Test
{
protected:
    // A new keyboard starts suspended, and without Resume a Refresh would return kISNotAcquired.
    ISKeyboardTest() { mKeyboard.Resume(); }

    // A code in range but without a key also gives keseOK, with a null entity, so a test must use
    // the result only for codes that have a key.
    ISEntity* Entity(unsigned long code) const
    {
        ISEntity* entity = nullptr;
        EXPECT_EQ(mKeyboard.GetEntity(code, entity), keseOK);
        return entity;
    }
    void Press(unsigned long code) { mInput.Key(code, true); }
    void Release(unsigned long code) { mInput.Key(code, false); }

    TMTestClock mClock;
    ISDeviceInput mInput;
    // Without a text table the names come from the built-in key rows, such as "ESCAPE key".
    ISKeyboard mKeyboard{&mInput, UString("System Keyboard"), nullptr, 100};
};

// The entity range has 256 codes, but not every code has a key. The names of 224 to 226 join the
// names of the left and right key.
TEST_F(ISKeyboardTest, HasTheKeysOfTheTableWithTheirNames)
{
    unsigned long keys = 0;
    for (unsigned long code = 0; code < 256; ++code)
        if (mKeyboard.GetKey(code) != nullptr)
            ++keys;
    EXPECT_EQ(keys, kISKeyRowCount);
    const std::pair<unsigned long, const char*> names[] = {
        {1, "ESCAPE key"},
        {2, "1 key"},
        {29, "CONTROL key (left)"},
        {54, "SHIFT key (right)"},
        {197, "Pause key"},
        {221, "APPS key"},
        {224, "CONTROL key (left) and CONTROL key (right)"},
        {225, "SHIFT key (left) and SHIFT key (right)"},
        {226, "ALT key (left) and ALT key (right)"}};
    for (const auto& [code, name] : names)
        EXPECT_STREQ(Entity(code)->GetName().GetText(), name) << code;
    // Code 84 is in range without a key: the call succeeds and gives null. Code 256 is an error,
    // and it must also clear the entity, which is why that one starts out non-null.
    EXPECT_EQ(Entity(84), nullptr);
    ISEntity* entity = Entity(30);
    EXPECT_EQ(mKeyboard.GetEntity(256, entity), keseOutOfRange);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(mKeyboard.GetEntityCount(), 256u);
    EXPECT_EQ(mKeyboard.SetMode(0), kISNotSupported);
}

// With a text table the names lose the "key" suffix, and the joined names are built from the
// table's texts too.
TEST(ISKeyboardNamesTest, TakesTheNamesFromTheTextTable)
{
    ISDeviceInput input;
    UResourceFile texts;
    ISKeyboard keyboard(&input, UString("System Keyboard"), &texts, 100);
    ISEntity* entity = nullptr;
    ASSERT_EQ(keyboard.GetEntity(1, entity), keseOK);
    EXPECT_STREQ(entity->GetName().GetText(), "Escape");
    ASSERT_EQ(keyboard.GetEntity(221, entity), keseOK);
    EXPECT_STREQ(entity->GetName().GetText(), "APPS");
    ASSERT_EQ(keyboard.GetEntity(224, entity), keseOK);
    EXPECT_STREQ(entity->GetName().GetText(), "CONTROL (left) and CONTROL (right)");
    EXPECT_TRUE(keyboard.IsSuspended());
}

TEST_F(ISKeyboardTest, PressAndReleaseWithinOnePass)
{
    Press(30);
    Release(30);
    EXPECT_EQ(mKeyboard.Refresh(), 0);
    ISEntity* key = Entity(30);
    EXPECT_TRUE(key->JustPressed());
    EXPECT_TRUE(key->JustUnpressed());
    // The press and the release cancel out, 1 - 1 = 0, yet both flags stay up so that a quick tap
    // is not missed.
    EXPECT_EQ(key->GetValue(), 0);
    EXPECT_EQ(key->GetNormalizedValue(), 0);
    EXPECT_EQ(key->JustPressedAmount(), 1);
    EXPECT_EQ(key->JustUnpressedAmount(), 1);
    // One tap is one press, not a double press.
    EXPECT_FALSE(key->JustDoublePressed());
}

TEST_F(ISKeyboardTest, HeldAcrossARefreshThenReleasedAndPressedAgain)
{
    Press(30);
    mKeyboard.Refresh();
    Release(30);
    Press(30);
    mKeyboard.Refresh();
    ISEntity* key = Entity(30);
    EXPECT_EQ(key->JustPressedAmount(), 1);
    EXPECT_EQ(key->JustUnpressedAmount(), 1);
    // The value carries over between refreshes: 1 held, minus one release, plus one press, is 1.
    // The amounts count the last refresh alone.
    EXPECT_EQ(key->GetValue(), 1);
    EXPECT_EQ(key->GetNormalizedValue(), kISNormalizedHeld);
    mKeyboard.Refresh();
    EXPECT_FALSE(key->JustPressed());
    EXPECT_EQ(key->GetValue(), 1);
}

// The either-side key acts as one key: two presses in one pass count as one, and it stays down
// until the last of its two keys is released.
TEST_F(ISKeyboardTest, BothShiftKeysReleasedOneByOne)
{
    Press(42);
    Press(54);
    mKeyboard.Refresh();
    EXPECT_EQ(mKeyboard.GetModifiers(), kISShift);
    EXPECT_EQ(Entity(kISEitherShift)->GetValue(), 1);
    EXPECT_EQ(Entity(kISEitherShift)->JustPressedAmount(), 1);
    Release(42);
    mKeyboard.Refresh();
    EXPECT_EQ(mKeyboard.GetModifiers(), kISShift);
    EXPECT_EQ(Entity(kISEitherShift)->GetValue(), 1);
    Release(54);
    mKeyboard.Refresh();
    EXPECT_EQ(mKeyboard.GetModifiers(), 0u);
    EXPECT_EQ(Entity(kISEitherShift)->GetValue(), 0);
    EXPECT_TRUE(Entity(kISEitherShift)->JustUnpressed());
}

TEST_F(ISKeyboardTest, ModifiersAndCodesAboveTheModifyingRange)
{
    Press(29);
    Press(184);
    mKeyboard.Refresh();
    EXPECT_EQ(mKeyboard.GetModifiers(), kISControl | kISAlt);
    // Codes above 220 leave the mask alone, also the either-side codes.
    Press(221);
    Press(kISEitherShift);
    mKeyboard.Refresh();
    EXPECT_EQ(mKeyboard.GetModifiers(), kISControl | kISAlt);
    Release(221);
    mKeyboard.Refresh();
    EXPECT_EQ(mKeyboard.GetModifiers(), kISControl | kISAlt);
    // Still down are 29, 184 and the either-side shift code; 221 has been released.
    EXPECT_EQ(mKeyboard.GetPressedCount(), 3);
}

TEST_F(ISKeyboardTest, ACodeWithoutAKeyStillCounts)
{
    Press(84);
    mKeyboard.Refresh();
    // Counts are kept by code, not by entity, so 84 is counted although it has no key. The
    // previous count is the one from before this refresh.
    EXPECT_EQ(mKeyboard.GetPressedCount(), 1);
    EXPECT_EQ(mKeyboard.GetCurrentCount(84), 1);
    EXPECT_EQ(mKeyboard.GetPreviousPressedCount(), 0);
}

struct DoublePressCase
{
    uint64_t gap;
    bool doubled;
};

class ISKeyboardDoublePressTest : public ISKeyboardTest,
                                  public testing::WithParamInterface<DoublePressCase>
{};

// The clock moves only where the test advances it, so the time between the two presses is exactly
// the gap. The limit is exclusive: 449 still doubles, 450 does not. A further refresh without a
// press clears the flag.
TEST_P(ISKeyboardDoublePressTest, TwoPressesInSeparateRefreshes)
{
    Press(30);
    mKeyboard.Refresh();
    Release(30);
    mKeyboard.Refresh();
    mClock.AdvanceMilliseconds(GetParam().gap);
    Press(30);
    mKeyboard.Refresh();
    EXPECT_EQ(Entity(30)->JustDoublePressed(), GetParam().doubled);
    mKeyboard.Refresh();
    EXPECT_FALSE(Entity(30)->JustDoublePressed());
}

// The key limit is the double-press interval (250 ms) plus 200 ms.
INSTANTIATE_TEST_SUITE_P(Gaps, ISKeyboardDoublePressTest,
                         testing::Values(DoublePressCase{300, true}, DoublePressCase{449, true},
                                         DoublePressCase{450, false}, DoublePressCase{500, false}));

// Two taps of one side, 100 ms apart, must also show as a double press on the either-side key,
// with a single press counted in the second refresh.
TEST_F(ISKeyboardTest, TheEitherSideKeyReportsItsKeysDoublePress)
{
    Press(157);
    Release(157);
    mKeyboard.Refresh();
    mClock.AdvanceMilliseconds(100);
    Press(157);
    mKeyboard.Refresh();
    EXPECT_TRUE(Entity(157)->JustDoublePressed());
    EXPECT_TRUE(Entity(kISEitherControl)->JustDoublePressed());
    EXPECT_EQ(Entity(kISEitherControl)->JustPressedAmount(), 1);
}

TEST_F(ISKeyboardTest, LostRecordsRebuildTheCountsFromTheKeyState)
{
    Press(30);
    mKeyboard.Refresh();
    // 200 × 2 = 400 changes overflow the queue, so the release of 30 and the press of 32 below
    // reach the keyboard through the key state alone.
    for (int i = 0; i < 200; ++i) {
        Press(31);
        Release(31);
    }
    Release(30);
    Press(32);
    EXPECT_EQ(mKeyboard.Refresh(), 1);
    EXPECT_EQ(Entity(30)->GetValue(), 0);
    EXPECT_EQ(Entity(32)->GetValue(), 1);
    EXPECT_EQ(Entity(31)->GetValue(), 0);
    // After a loss the order and number of presses are unknown, so the rebuilt keys count as held
    // or released but never as just pressed.
    EXPECT_FALSE(Entity(32)->JustPressed());
    EXPECT_EQ(mKeyboard.GetPressedCount(), 1);
    EXPECT_EQ(mKeyboard.Refresh(), 0);
    EXPECT_FALSE(Entity(32)->JustPressed());
}

TEST_F(ISKeyboardTest, ASuspendedKeyboardReadsNothing)
{
    mKeyboard.Suspend();
    Press(30);
    // The suspended keyboard has no acquired input, so the entities keep their values although the
    // buffer already knows the key is down.
    EXPECT_EQ(mKeyboard.Refresh(), kISNotAcquired);
    EXPECT_EQ(Entity(30)->GetValue(), 0);
    // Resuming rebuilds from the key state, with nothing just pressed.
    mKeyboard.Resume();
    EXPECT_EQ(Entity(30)->GetValue(), 1);
    EXPECT_FALSE(Entity(30)->JustPressed());
}

} // namespace
