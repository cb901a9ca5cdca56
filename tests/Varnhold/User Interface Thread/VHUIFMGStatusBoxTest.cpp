// The unit panel's status box: values as base plus bonus, the nine slots taken in order by a class
// that asks for twelve, the carried resource only in a free slot, the transport slot only for the
// local player and friends, a refresh of an unchanged unit that writes no control, the hit-point
// and second bars by class and their texts, and the queued counts of the shown buttons.
#include "VHUIFMGStatusBox.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "GEVertexArray.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "VHUIFMGStatusBar.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

namespace {

using A = VHStatusAttribute;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSoldier;

// Goes through a temporary UString; the std::string copies the characters before that temporary
// dies at the end of the statement.
std::string Narrow(const UWideString& text)
{
    return std::string(UString(text).GetText());
}

// Base and bonus are rounded separately, so 2.4 and 0.6 read "2+1". A negative difference is taken
// into the base and the bonus stays at 0: 10 - 3.0001 = 6.9999 reads "7+0", and 4 - 4.0001 must
// read "0+0" without a minus sign. A half rounds up, as 12.5 gives 13.
TEST(VHUIFMGStatusBoxTextTest, ValuesReadBasePlusBonus)
{
    const struct
    {
        float mBase;
        float mDifference;
        const char* mText;
    } rows[] = {
        {10.0f, 0.0001f, "10+0"}, {10.0f, 5.0001f, "10+5"}, {10.0f, -3.0001f, "7+0"},
        {2.4f, 0.6f, "2+1"},      {0.0f, 0.0f, "0+0"},      {12.5f, 2.4999f, "13+2"},
        {4.0f, -4.0001f, "0+0"},
    };
    for (const auto& row : rows) {
        UWideString text;
        VHUIFMGStatusBox::GetAttributeText(row.mBase, row.mDifference, text);
        EXPECT_EQ(Narrow(text), row.mText) << row.mBase << " " << row.mDifference;
    }
}

// Gives the box a real main form holding plain text labels in place of the panel's controls, so a
// test can read back what the box wrote and what it hid. The labels belong to mLabels; the form is
// only handed raw pointers.
class VHUIFMGStatusBoxTest : public testing::Test
{
protected:
    VHUIFMGStatusBoxTest()
    {
        // The control count has to be set before the slots are filled; 120 covers the highest slot
        // used here, 100.
        mForm.SetControlCount(120);
        for (unsigned long slot = 32; slot <= 100; ++slot) {
            // Slots 32 to 40 are the nine values, 69 to 77 their nine buttons, 41 the control that
            // a fill hides, and 43 the name label. The other slots in the loop get no label.
            if (!((slot >= 32 && slot <= 41) || (slot >= 69 && slot <= 77) || slot == 43 ||
                  slot == 100))
                continue;
            mLabels.push_back(std::make_unique<UITextLabel>(
                slot, GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), &mForm, slot, 0));
            mForm.SetControl(slot, mLabels.back().get());
        }
    }
    ~VHUIFMGStatusBoxTest() override
    {
        // Runs before the members are destroyed. mLabels is declared after mForm and so goes
        // first, and without this loop the form would briefly hold pointers to freed labels.
        for (unsigned long slot = 0; slot < 120; ++slot)
            mForm.SetControl(slot, nullptr);
    }
    // Returns the texts of the visible value labels in slot order, so front() is the first
    // attribute and back() the last one shown, which is the carried load when there is one.
    std::vector<std::string> ShownValues() const
    {
        std::vector<std::string> values;
        for (unsigned long slot = 32; slot <= 40; ++slot) {
            // The cast relies on the constructor having put a UITextLabel in each of these slots;
            // the result is not tested for null.
            auto* const label = dynamic_cast<UITextLabel*>(mForm.GetControl(slot));
            if (label->GetDisplayMode() != 0)
                values.push_back(Narrow(label->GetText()));
        }
        return values;
    }
    // Counts the visible ones among the nine buttons. The tests compare it with the number of
    // slots in use, plus one when the carried load is shown.
    unsigned long ShownButtons() const
    {
        unsigned long shown = 0;
        for (unsigned long slot = 69; slot <= 77; ++slot)
            shown += mForm.GetControl(slot)->GetDisplayMode() != 0 ? 1 : 0;
        return shown;
    }
    // Every attribute of the class can be shown: twelve would be asked for.
    static void EveryAttribute(VHUnitClass& c)
    {
        // Attack, speed and transport are requested by a value, the other nine by an upgrade flag:
        // attack, range, speed, area effect and repair make 5, the armours 6 and transport 1,
        // which is 12.
        c.mAttack = 5;
        c.mCanUpgradeRange = c.mCanUpgradeAreaEffect = c.mCanUpgradeRepair = true;
        c.mMaxVelocity = 1.0f;
        c.mCanUpgradeShockArmor = c.mCanUpgradePierceArmor = c.mCanUpgradeArrowArmor = true;
        c.mCanUpgradeGunArmor = c.mCanUpgradeMissileArmor = c.mCanUpgradeLaserArmor = true;
        c.mTransportCapacity = 4;
    }

    VHOrderTest::OrderWorld mWorld;
    VHUIFMainGame mForm{11};
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
};

// LayOut works on the class alone and needs no form or box; its second argument says whether the
// viewer is a friend of the owner. Slots are handed out in a fixed order, so the last two armours
// and transport are the ones dropped at nine.
TEST_F(VHUIFMGStatusBoxTest, AClassAskingForTwelveSlotsGetsTheFirstNineInOrder)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHUnitClass& c = *soldier->GetUnitClass();
    EveryAttribute(c);
    EXPECT_EQ(VHUIFMGStatusBox::LayOut(c, true),
              (std::vector<A>{A::Attack, A::Range, A::Speed, A::AreaEffect, A::Repair,
                              A::ShockArmor, A::PierceArmor, A::ArrowArmor, A::GunArmor}));
    // With fewer, the transport shows for friends only.
    c.mCanUpgradeShockArmor = c.mCanUpgradePierceArmor = c.mCanUpgradeArrowArmor = false;
    // Five of the six armours are now off, so 12 - 5 = 7 slots are asked for and transport fits
    // within the nine.
    c.mCanUpgradeGunArmor = c.mCanUpgradeMissileArmor = false;
    EXPECT_EQ(VHUIFMGStatusBox::LayOut(c, true),
              (std::vector<A>{A::Attack, A::Range, A::Speed, A::AreaEffect, A::Repair,
                              A::LaserArmor, A::Transport}));
    // For a viewer who is not a friend the transport slot goes, which leaves the laser armour
    // last.
    EXPECT_EQ(VHUIFMGStatusBox::LayOut(c, false).back(), A::LaserArmor);
    // A naval citizen shows no attack.
    c.mCategory = 22;
    // mAttack is still 5 here, so it is the category alone that removes the attack and moves range
    // to the front.
    EXPECT_EQ(VHUIFMGStatusBox::LayOut(c, false).front(), A::Range);
}

// The load is not part of GetSlots(); it takes the position after the last attribute, and only
// while fewer than nine are in use.
TEST_F(VHUIFMGStatusBoxTest, TheCarriedResourceTakesAFreeSlotAndNeverOneBeyondNine)
{
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 2, 2);
    VHUnitClass& c = *citizen->GetUnitClass();
    citizen->mResourceType = 3;
    citizen->mResourceAmount = 7;
    // The text is the unit's amount over the carry amount of the player's upgraded class, here
    // "7/10".
    citizen->mPlayerUnitClass->mCarryAmount = 10;
    VHUIFMGStatusBox box(&mForm);
    box.Fill(citizen);
    const size_t slots = box.GetSlots().size();
    // The rest of the test needs a free slot, so a fixture citizen that already filled all nine
    // must stop it here.
    ASSERT_LT(slots, kVHStatusBoxSlots);
    EXPECT_TRUE(box.IsCarriedShown());
    EXPECT_EQ(ShownButtons(), slots + 1);
    EXPECT_EQ(ShownValues().back(), "7/10");
    // Nothing carried: the slot goes again.
    citizen->mResourceAmount = 0;
    // A refresh is enough to take the load away; the box need not be filled again.
    box.Refresh(citizen);
    EXPECT_FALSE(box.IsCarriedShown());
    EXPECT_EQ(ShownButtons(), slots);

    // All nine slots in use: the load is not shown and nothing is written past the panel.
    EveryAttribute(c);
    // The load is put back so that the lack of a free slot is the only reason left for hiding it.
    citizen->mResourceAmount = 7;
    box.Fill(citizen);
    EXPECT_EQ(box.GetSlots().size(), kVHStatusBoxSlots);
    EXPECT_FALSE(box.IsCarriedShown());
    EXPECT_EQ(ShownButtons(), kVHStatusBoxSlots);
}

TEST_F(VHUIFMGStatusBoxTest, EveryFillHidesControl41WithOrWithoutAUnit)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    UIControl* const hidden = mForm.GetControl(41);
    VHUIFMGStatusBox box(&mForm);
    // The casts give both list elements the same type, which the braced list needs.
    for (VHUnit* const unit : {static_cast<VHUnit*>(soldier), static_cast<VHUnit*>(nullptr)}) {
        // Made visible first, so a display mode of 0 afterwards can only come from the fill.
        hidden->SetDisplayMode(1);
        box.Fill(unit);
        EXPECT_EQ(hidden->GetDisplayMode(), 0u) << (unit != nullptr ? "a unit" : "none");
        // A refresh leaves it as it is.
        hidden->SetDisplayMode(1);
        // On the second pass the box was last filled with no unit, so this also refreshes with a
        // unit after an empty fill.
        box.Refresh(soldier);
        EXPECT_EQ(hidden->GetDisplayMode(), 1u);
    }
}

// GetWrites() counts the box's writes to its controls, which makes a needless rewrite visible even
// when the text would come out the same.
TEST_F(VHUIFMGStatusBoxTest, RefreshingAnUnchangedUnitWritesNoControl)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    soldier->GetUnitClass()->mAttack = 5;
    // The class holds the base and the player's upgraded class the total, so the bonus is 8 - 5 =
    // 3.
    soldier->mPlayerUnitClass->mAttack = 8.0f;
    VHUIFMGStatusBox box(&mForm);
    box.Fill(soldier);
    ASSERT_FALSE(box.GetSlots().empty());
    EXPECT_EQ(box.GetSlots().front(), A::Attack);
    EXPECT_EQ(ShownValues().front(), "5+3");
    const uint64_t writes = box.GetWrites();
    box.Refresh(soldier);
    box.Refresh(soldier);
    EXPECT_EQ(box.GetWrites(), writes);
    // A change writes just that text.
    soldier->mPlayerUnitClass->mAttack = 9.0f;
    box.Refresh(soldier);
    EXPECT_EQ(box.GetWrites(), writes + 1);
    EXPECT_EQ(ShownValues().front(), "5+4");
    // With no unit every control is hidden.
    box.Fill(nullptr);
    // Filling with null is a valid call and clears the panel instead of leaving the last unit's
    // values.
    EXPECT_EQ(ShownButtons(), 0u);
    EXPECT_TRUE(ShownValues().empty());
}

// Guards the change check behind Refresh: a pass that found nothing to write must not stop the box
// from noticing the next change. Each row alters one source value and expects exactly one more
// write.
TEST_F(VHUIFMGStatusBoxTest, AfterAnUnchangedRefreshEachChangedValueStillShows)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHComplexUnit* const passenger = mWorld.Unit(kFixtureSoldier, 1, 3, 3);
    VHUnitClass& c = *soldier->GetUnitClass();
    c.mAttack = 5;
    c.mMaxVelocity = 1.0f;
    c.mCanUpgradeRepair = c.mCanUpgradeLaserArmor = true;
    c.mTransportCapacity = 4;
    // The upgraded values start equal to the class values, so attack and speed begin with a bonus
    // of 0.
    VHUnitClassUpgrade& u = *soldier->mPlayerUnitClass;
    u.mAttack = 5.0f;
    u.mMaxVelocity = 1.0f;
    soldier->mResourceType = 3;
    soldier->mResourceAmount = 7;
    const struct
    {
        const char* mName;
        std::function<void()> mChange;
    } rows[] = {
        {"attack", [&] { u.mAttack += 1.0f; }},
        {"speed", [&] { u.mMaxVelocity += 1.0f; }},
        {"repair", [&] { u.mRepairRate += 2; }},
        {"the last armour", [&] { u.mArmor[4] += 3.0f; }},
        {"cargo", [&] { soldier->mCargo.push_back(passenger); }},
        {"the load", [&] { soldier->mResourceAmount += 1; }},
    };
    VHUIFMGStatusBox box(&mForm);
    box.Fill(soldier);
    ASSERT_EQ(box.GetSlots(),
              (std::vector<A>{A::Attack, A::Speed, A::Repair, A::LaserArmor, A::Transport}));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        // This is the unchanged refresh; the write count is taken after it, so the one extra write
        // belongs to the row's change.
        box.Refresh(soldier);
        const std::vector<std::string> before = ShownValues();
        const uint64_t writes = box.GetWrites();
        row.mChange();
        box.Refresh(soldier);
        EXPECT_EQ(box.GetWrites(), writes + 1);
        EXPECT_NE(ShownValues(), before);
    }
    // The rows add up, so this is the state after all six. Speed is shown at 20 per unit of
    // velocity, so 1 + 1 reads "20+20". One passenger in a capacity of 4 reads "3/4", the free
    // places first. The load reads 7 + 1 = 8, with no maximum since no carry amount is set in this
    // test.
    EXPECT_EQ(ShownValues(), (std::vector<std::string>{"5+1", "20+20", "0+2", "0+3", "3/4", "8"}));
    // The passenger stays the world's to delete.
    soldier->mCargo.clear();
}

// The box with its two bars in controls 30 and 31.
class VHUIFMGStatusBoxBarsTest : public VHUIFMGStatusBoxTest
{
protected:
    // The base constructor has already sized the form, and its labels start at 32, so slots 30 and
    // 31 are free for the bars. They start out clickable, the second of the three flags, so a bar
    // found not clickable later was changed by the box.
    VHUIFMGStatusBoxBarsTest()
    {
        for (unsigned long slot : {30ul, 31ul}) {
            mBars.push_back(std::make_unique<VHUIFMGStatusBar>(
                slot, slot, GERectangle::FromEdges(0.0f, 0.0f, 99.0f, 29.0f), &mForm, false, true,
                false));
            mForm.SetControl(slot, mBars.back().get());
        }
    }
    // Index 0 is the hit-point bar in control 30, index 1 the second bar in control 31.
    VHUIFMGStatusBar& Bar(size_t index) { return *mBars[index]; }
    std::string Value(size_t index) { return Narrow(Bar(index).GetValue()->GetText()); }
    std::string Bonus(size_t index) { return Narrow(Bar(index).GetBonus()->GetText()); }

    std::vector<std::unique_ptr<VHUIFMGStatusBar>> mBars;
};

// The second bar shows one thing, chosen in order: flight time, then a garrison if the owner is
// friendly, then power. The aircraft row has all three and shows flight time; the enemy's garrison
// of 5 is passed over and its power of 50 shown instead.
TEST_F(VHUIFMGStatusBoxBarsTest, TheBarsFollowTheClassAndTheOwner)
{
    const struct
    {
        const char* mName;
        long mOwner;
        int32_t mCategory;
        int32_t mFlightTime;
        int32_t mGarrison;
        int32_t mPower;
        bool mHitPoints;
        VHSecondBar mSecond;
        bool mClickable;
        float mGreen;
    } rows[] = {
        {"a resource has no hit-point bar", 1, 1, 0, 0, 0, false, VHSecondBar::None, true, 0},
        {"an aircraft's flight time", 1, 4, 30000, 5, 50, true, VHSecondBar::FlightTime, true, 1},
        {"an air animal has none", 1, 28, 30000, 0, 0, true, VHSecondBar::None, true, 0},
        {"a friendly garrison", 1, 4, 0, 5, 50, true, VHSecondBar::Garrison, false, 1},
        {"an enemy's garrison is not shown", 2, 4, 0, 5, 50, true, VHSecondBar::Power, true, 0},
        {"power", 1, 4, 0, 0, 50, true, VHSecondBar::Power, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, row.mOwner, 2, 2);
        VHUnitClass& c = *unit->GetUnitClass();
        // All five class fields are written on every row, so no row depends on what the one before
        // it left behind.
        c.mCategory = row.mCategory;
        c.mHitPoints = 80;
        c.mFlightTime = row.mFlightTime;
        c.mGarrisonCapacity = row.mGarrison;
        c.mPower = row.mPower;
        VHUIFMGStatusBox box(&mForm);
        box.Fill(unit);
        EXPECT_EQ(box.IsHitPointBarShown(), row.mHitPoints);
        EXPECT_EQ(Bar(0).GetDisplayMode(), row.mHitPoints ? 1u : 0u);
        EXPECT_EQ(box.GetSecondBar(), row.mSecond);
        EXPECT_EQ(Bar(1).GetDisplayMode(), row.mSecond != VHSecondBar::None ? 1u : 0u);
        // Without a second bar the clickable and green columns of the row mean nothing and are not
        // compared.
        if (row.mSecond == VHSecondBar::None)
            continue;
        EXPECT_EQ(Bar(1).GetClickable(), row.mClickable);
        // The category is the technology number that the bar's purchase order carries, so it has
        // to change along with what the bar shows.
        EXPECT_EQ(Bar(1).GetCategory(), row.mSecond == VHSecondBar::Garrison ? 15 : 8);
        GEColor fill;
        // Reads the colour of the fill's first vertex into the out argument; green is 1 for flight
        // time and garrison and 0 for power.
        Bar(1).GetBar()->GetFill().GetVertices()->GetColor(fill, 0);
        EXPECT_FLOAT_EQ(fill.green, row.mGreen);
    }
}

// Three sources meet in each bar: the unit has the current value, the player's upgraded class the
// maximum, and the bonus is that maximum less the class value. For hit points that is 40, 100 and
// 100 - 80 = 20.
TEST_F(VHUIFMGStatusBoxBarsTest, BarTextsReadValueOverMaximumAndTheBonus)
{
    VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHUnitClass& c = *unit->GetUnitClass();
    VHUnitClassUpgrade& u = *unit->mPlayerUnitClass;
    c.mHitPoints = 80;
    u.mHitPoints = 100;
    unit->mHitPoints = 40;
    const struct
    {
        const char* mName;
        std::function<void()> mSet;
        const char* mValue;
        const char* mBonus;
        int64_t mCurrent;
    } rows[] = {
        // Whole seconds, truncated; a maximum below the class by more than 999 ms gives + 0.
        {"flight time",
         [&] { c.mFlightTime = 30000, u.mFlightTime = 35500, unit->mFlightTime = 12900; }, "12/35",
         "+ 5", 12},
        {"flight time lowered", [&] { u.mFlightTime = 28000; }, "12/28", "+ 0", 12},
        {"garrison", [&] { c.mFlightTime = 0, c.mGarrisonCapacity = 5, unit->mGarrisonCount = 2; },
         "2/5", "", 2},
        {"power", [&] { c.mGarrisonCapacity = 0, c.mPower = 50, u.mPower = 70, unit->mPower = 33; },
         "33/70", "+ 20", 33},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        // The settings carry over from row to row, so the order matters: the lowered flight time
        // still uses the class's 30000 and the unit's 12900, and the later rows set the former
        // kind to 0 so that the next one gets the bar.
        row.mSet();
        VHUIFMGStatusBox box(&mForm);
        box.Fill(unit);
        EXPECT_EQ(Value(0), "40/100");
        EXPECT_EQ(Bonus(0), "+ 20");
        EXPECT_EQ(Bar(0).GetBar()->GetCurrentValue(), 40);
        EXPECT_EQ(Value(1), row.mValue);
        EXPECT_EQ(Bonus(1), row.mBonus);
        EXPECT_EQ(Bar(1).GetBar()->GetCurrentValue(), row.mCurrent);
    }
    // Damage moves the bar; an unchanged unit writes nothing.
    VHUIFMGStatusBox box(&mForm);
    // The last row's settings still hold, so this box shows hit points and power.
    box.Fill(unit);
    const uint64_t writes = box.GetWrites();
    box.Refresh(unit);
    EXPECT_EQ(box.GetWrites(), writes);
    unit->mHitPoints = 25;
    box.Refresh(unit);
    EXPECT_EQ(Value(0), "25/100");
    EXPECT_EQ(Bar(0).GetBar()->GetCurrentValue(), 25);
    // Damage changes both the text and the bar's current value, so only growth is checked, not an
    // exact count.
    EXPECT_GT(box.GetWrites(), writes);
}

// The counts come from the owner's queue for the unit's type, not from the unit. Of {9, 9, 9, 1}
// the first is left out and the 1 is another improvement, which leaves 2 for the hit-point bar.
TEST_F(VHUIFMGStatusBoxBarsTest, QueuedCountsFollowTheOwnersQueue)
{
    VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    unit->GetUnitClass()->mHitPoints = 80;
    unit->GetUnitClass()->mAttack = 5;
    VHUIFMGStatusBox box(&mForm);
    box.Fill(unit);
    ASSERT_TRUE(box.IsHitPointBarShown());
    const unsigned long type = static_cast<unsigned long>(unit->GetUnitClass()->mUnitType);
    VHPlayer* const owner = mWorld.Player(1);
    // The first entry is the one in progress; two more hit-point levels wait behind it.
    owner->mQueuedImprovements[static_cast<long>(type)].mImprovements = {9, 9, 9, 1};
    // Copying clears the dirty flag, so the flag seen after the update must come from the new
    // count.
    Bar(0).CopyData();
    ASSERT_FALSE(Bar(0).GetDirty());
    box.UpdateQueuedCounts(unit);
    EXPECT_EQ(Bar(0).GetQueuedCount(), 2);
    EXPECT_TRUE(Bar(0).GetDirty());
    // The shown count and its text are made in the copy, so they can be read only after this
    // second one.
    Bar(0).CopyData();
    EXPECT_TRUE(Bar(0).GetCountShown());
    EXPECT_EQ(Bar(0).GetCountText().mText, UWideString("2"));
    // With the type's queue gone the count must fall back to 0 and not keep the old 2.
    owner->EraseQueuedImprovements(type);
    box.UpdateQueuedCounts(unit);
    EXPECT_EQ(Bar(0).GetQueuedCount(), 0);
}

} // namespace

// The name is picked in order: the owner's own name if not empty, then the text for the name ID if
// it is nonzero and in the table, then the class's mName. The fixture can be used here because
// names in the unnamed namespace stay visible in the rest of the source file.
TEST_F(VHUIFMGStatusBoxTest, TheNameLabelShowsTheNameTextOrElseTheClassesOwnName)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHUnitClass& c = *soldier->GetUnitClass();
    c.mName = "soldier";
    const struct
    {
        const char* mCase;
        int64_t mNameStringID;
        const char* mCustomName;
        const char* mShown;
    } rows[] = {
        // Text 0 is the font list: a class without a name text never shows it.
        {"no name text", 0, "", "soldier"},
        {"a name text not in the table", 65535, "", "soldier"},
        {"a name text", 6, "", "English"},
        {"the owner's own name for the class", 6, "Guard", "Guard"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mCase);
        c.mNameStringID = row.mNameStringID;
        soldier->mPlayerUnitClass->mName = row.mCustomName;
        // A new box for each row, so the label is filled without anything remembered from the row
        // before.
        VHUIFMGStatusBox box(&mForm);
        box.Fill(soldier);
        auto* const label = dynamic_cast<UITextLabel*>(mForm.GetControl(43));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Narrow(label->GetText()), row.mShown);
    }
}
