/*
 * Shows a unit's name, owner, attribute values and bars on a form's controls and rewrites only
 * what has changed. Fill comes first for a unit: it hides everything, lets the class and the
 * owner's relation to the local player choose the slots and bars, and then calls Refresh. Refresh
 * compares the unit with the snapshot last shown and, on a difference, passes a new one through
 * RefreshChanged to the bars and slots. Each slot also remembers the two numbers behind its text.
 * UpdateQueuedCounts works separately on the buttons that Fill set up.
 */
#include "VHUIFMGStatusBox.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "UIControl.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "UIStatusBar.h"
#include "VHUIBUpgrade.h"
#include "VHUIFMGStatusBar.h"
#include "VHUnitClassImprovement.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHUIFMGStatusBox: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// Fill and Refresh call through these slots, and FillBase calls Refresh rather than RefreshBase,
// so a replaced refresh body takes part in a fill too.
VHModOverridable* const sFillSlot =
    ModSlot<&VHUIFMGStatusBox::FillBase>::Add("VHUIFMGStatusBox::Fill", kVHOverridablePresentation);
VHModOverridable* const sRefreshSlot = ModSlot<&VHUIFMGStatusBox::RefreshBase>::Add(
    "VHUIFMGStatusBox::Refresh", kVHOverridablePresentation);

} // namespace

namespace {

// Nine consecutive ids, 69 to 77. Slot i pairs one of them with value label 32 + i, so slot 3 is
// control 72 and label 35.
constexpr unsigned long kFirstAttributeControl = 69;
constexpr unsigned long kFirstValueControl = 32;
constexpr unsigned long kNameControl = 43;
constexpr unsigned long kOwnerControl = 100;
constexpr unsigned long kHiddenControl = 41;
constexpr unsigned long kHitPointBarControl = 30;
constexpr unsigned long kSecondBarControl = 31;
constexpr unsigned long kExtraUpgradeControls[] = {51, 50};
constexpr int64_t kResourceCategory = 1;
constexpr int64_t kAirAnimalCategory = 28;
// The improvement categories of the bars: hit points, flight time or power, and garrison.
constexpr long kHitPointsCategory = 9;
constexpr long kFlightOrPowerCategory = 8;
constexpr long kGarrisonCategory = 15;
// The second bar's fill for power, garrison and flight time.
const GEColor kPowerColor{0.0f, 0.0f, 1.0f};
const GEColor kGarrisonColor{1.0f, 1.0f, 0.0f};
const GEColor kFlightTimeColor{0.0f, 1.0f, 0.5f};
constexpr int64_t kNavalCitizenCategory = 22;
constexpr int64_t kCitizenCategory = 6;
// The armours of the class and of its upgrade: shock, arrow, pierce, gun, laser, missile.
constexpr size_t kShock = 0;
constexpr size_t kArrow = 1;
constexpr size_t kPierce = 2;
constexpr size_t kGun = 3;
constexpr size_t kLaser = 4;
constexpr size_t kMissile = 5;

// Adds a half and truncates, so it suits values from zero up: 2.5 gives 3 and 2.4 gives 2.
long Round(float value)
{
    return static_cast<long>(value + 0.5f);
}

// The bonus of an improved value over the class value, nudged away from zero so that rounding
// keeps its sign.
float Bonus(float base, float improved)
{
    // Equal values count as an improvement of 0.0001, which later prints as +0. Going from 10 to
    // 12.5 gives 2.5001, which rounds to 3.
    return improved >= base ? improved - base + 0.0001f : improved - base - 0.0001f;
}

// Both numbers are passed even when the format has one place; the spare argument is ignored. Two
// 64-bit values take at most 20 characters each, so the buffer holds every format used here.
UWideString Format(const char* format, long a, long b)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, a, b);
    return UWideString(UString(text));
}

// Tries three sources in turn: the custom name in the owner's record, the class's text resource,
// then the class's own name. A failed text lookup moves on to the last.
UWideString NameOf(VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    if (upgrade != nullptr && !(upgrade->mName == UWideString()))
        return upgrade->mName;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass == nullptr)
        return UWideString();
    // A class without a name text (none given, or not in the text table) shows its own name:
    // text 0 is the font list, never a unit's name.
    UWideString text;
    if (unitClass->mNameStringID > 0 &&
        UResourceFile().GetString(static_cast<long>(unitClass->mNameStringID), text) == keseOK)
        return text;
    return UWideString(unitClass->mName.GetText());
}

} // namespace

// A control of another type than expected leaves a null pointer. The methods below test for null
// before they use a control, so a form may lack parts of the panel.
VHStatusBoxControls VHUIFMGStatusBox::FormControls(UIForm* form)
{
    VHStatusBoxControls controls;
    if (form == nullptr)
        return controls;
    for (unsigned long i = 0; i < kVHStatusBoxSlots; ++i) {
        controls.mAttributes[i] = form->GetControl(kFirstAttributeControl + i);
        controls.mValueLabels[i] =
            dynamic_cast<UITextLabel*>(form->GetControl(kFirstValueControl + i));
    }
    controls.mNameLabel = dynamic_cast<UITextLabel*>(form->GetControl(kNameControl));
    controls.mOwnerLabel = dynamic_cast<UITextLabel*>(form->GetControl(kOwnerControl));
    controls.mHiddenControl = form->GetControl(kHiddenControl);
    controls.mHitPointBar = dynamic_cast<VHUIFMGStatusBar*>(form->GetControl(kHitPointBarControl));
    controls.mSecondBar = dynamic_cast<VHUIFMGStatusBar*>(form->GetControl(kSecondBarControl));
    for (size_t i = 0; i < controls.mExtraUpgrades.size(); ++i)
        controls.mExtraUpgrades[i] =
            dynamic_cast<VHUIBUpgrade*>(form->GetControl(kExtraUpgradeControls[i]));
    return controls;
}

VHUIFMGStatusBox::VHUIFMGStatusBox(UIForm* form) : VHUIFMGStatusBox(FormControls(form)) {}

VHUIFMGStatusBox::VHUIFMGStatusBox(const VHStatusBoxControls& controls) : mControls(controls)
{
    // These point at the same controls as mAttributes, seen as improvement buttons; an entry is
    // null where the control is not one.
    for (size_t i = 0; i < kVHStatusBoxSlots; ++i)
        mUpgrades[i] = dynamic_cast<VHUIBUpgrade*>(mControls.mAttributes[i]);
}

// The order decides when a class has several of these values: with both a flight time and power it
// gets the flight time. A unit without a VHComplexUnit gets no second bar, because the current
// values are kept in that part.
VHSecondBar VHUIFMGStatusBox::ChooseSecondBar(const VHUnitClass& c, const bool complex,
                                              const bool friendly)
{
    if (!complex)
        return VHSecondBar::None;
    if (c.mFlightTime >= 1 && c.mCategory != kAirAnimalCategory)
        return VHSecondBar::FlightTime;
    if (c.mGarrisonCapacity >= 1 && friendly)
        return VHSecondBar::Garrison;
    if (c.mPower > 0)
        return VHSecondBar::Power;
    return VHSecondBar::None;
}

long VHUIFMGStatusBox::Category(const VHStatusAttribute attribute)
{
    using A = VHStatusAttribute;
    switch (attribute) {
    case A::Attack: return kVHImproveAttack;
    case A::Range: return kVHImproveRange;
    case A::Speed: return kVHImproveSpeed;
    case A::AreaEffect: return kVHImproveAreaEffect;
    case A::Repair: return kVHImproveRepair;
    case A::ShockArmor: return kVHImproveShockArmor;
    case A::PierceArmor: return kVHImprovePierceArmor;
    case A::ArrowArmor: return kVHImproveArrowArmor;
    case A::GunArmor: return kVHImproveGunArmor;
    case A::MissileArmor: return kVHImproveMissileArmor;
    case A::LaserArmor: return kVHImproveLaserArmor;
    case A::Transport:
    case A::Carried: return kVHImproveTransport;
    }
    return kVHImproveTransport;
}

// The list order is the slot order on the panel. Carried is absent because it depends on the
// unit's present load and not on its class; RefreshChanged gives it the first free slot.
std::vector<VHStatusAttribute> VHUIFMGStatusBox::LayOut(const VHUnitClass& c, const bool transport)
{
    using A = VHStatusAttribute;
    const std::pair<A, bool> wanted[] = {
        {A::Attack, c.mAttack >= 1 && c.mCategory != kNavalCitizenCategory},
        {A::Range, c.mCanUpgradeRange},
        {A::Speed, c.mMaxVelocity > 0.0f},
        {A::AreaEffect, c.mCanUpgradeAreaEffect},
        {A::Repair, c.mCanUpgradeRepair},
        {A::ShockArmor, c.mCanUpgradeShockArmor},
        {A::PierceArmor, c.mCanUpgradePierceArmor},
        {A::ArrowArmor, c.mCanUpgradeArrowArmor},
        {A::GunArmor, c.mCanUpgradeGunArmor},
        {A::MissileArmor, c.mCanUpgradeMissileArmor},
        {A::LaserArmor, c.mCanUpgradeLaserArmor},
        {A::Transport, transport && c.mTransportCapacity >= 1},
    };
    // A class can ask for twelve slots; the panel has nine, taken in this order.
    std::vector<A> slots;
    // Later entries drop out first: if all twelve are wanted, the nine up to gun armour stay, and
    // missile armour, laser armour and transport are left out.
    for (const auto& [attribute, shown] : wanted)
        if (shown && slots.size() < kVHStatusBoxSlots)
            slots.push_back(attribute);
    return slots;
}

// A loss is folded into the first number: 10 with 2.5001 reads 10+3, while 10 with -2.0001 reads
// 8+0.
void VHUIFMGStatusBox::GetAttributeText(const float base, const float difference, UWideString& text)
{
    text = Format("%ld+%ld", Round(difference < 0.0f ? base + difference : base),
                  difference >= 0.0f ? Round(difference) : 0);
}

void VHUIFMGStatusBox::Show(UIControl* control, const bool shown)
{
    if (control == nullptr || control->GetDisplayMode() == (shown ? 1u : 0u))
        return;
    control->SetDisplayMode(shown ? 1 : 0);
    ++mWrites;
}

void VHUIFMGStatusBox::SetText(UITextLabel* label, const UWideString& text)
{
    if (label == nullptr || label->GetText() == text)
        return;
    label->SetText(text, true);
    ++mWrites;
}

// Everything is hidden and forgotten first, so a null unit or one without a class leaves an empty
// box. The class then decides the slots and bars, and Refresh writes the values.
void VHUIFMGStatusBox::FillBase(VHUnit* unit)
{
    mSlots.clear();
    mCarriedShown = false;
    // A slot may now hold another attribute with the same two numbers; if its inputs stayed valid,
    // the old text would stay too.
    mInputsValid.fill(false);
    mSnapshotValid = false;
    mShowsTransport = false;
    mShownUnit = nullptr;
    mShownOwner = nullptr;
    for (unsigned long i = 0; i < kVHStatusBoxSlots; ++i) {
        Show(mControls.mAttributes[i], false);
        Show(mControls.mValueLabels[i], false);
    }
    Show(mControls.mNameLabel, false);
    Show(mControls.mOwnerLabel, false);
    Show(mControls.mHiddenControl, false);
    for (VHUIFMGStatusBar* const bar : {mControls.mHitPointBar, mControls.mSecondBar}) {
        Show(bar, false);
        if (bar != nullptr)
            bar->SetQueuedCount(0);
    }
    mHitPointsShown = false;
    mSecond = VHSecondBar::None;
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return;
    VHPlayer* const local = VHLocalPlayer();
    // Friendly covers the local player's own units and those of players who are not its enemies.
    // For other units neither the transport slot nor the garrison bar is shown.
    const bool friendly =
        unit->mPlayer == local || (unit->mPlayer != nullptr && !unit->mPlayer->IsEnemyOf(local));
    mSlots = LayOut(*unitClass, friendly);
    // Taken from the finished slots, since the limit may have cut the transport slot; snapshots
    // read the cargo only when this is set.
    mShowsTransport =
        std::find(mSlots.begin(), mSlots.end(), VHStatusAttribute::Transport) != mSlots.end();
    for (size_t i = 0; i < mSlots.size(); ++i) {
        if (mUpgrades[i] != nullptr) {
            // One button serves different attributes from unit to unit, so its category is set
            // anew, and its count stays at zero until UpdateQueuedCounts runs.
            mUpgrades[i]->SetCategory(Category(mSlots[i]));
            mUpgrades[i]->SetQueuedCount(0);
        }
        Show(mControls.mAttributes[i], true);
        Show(mControls.mValueLabels[i], true);
    }
    Show(mControls.mNameLabel, true);
    Show(mControls.mOwnerLabel, true);
    // FillBars sets mHitPointsShown and mSecond, from which the refresh knows which bars to write,
    // so it has to run first.
    FillBars(unit, friendly);
    Refresh(unit);
}

// Reads every value the box shows from the unit, in one order, handing each with its field of
// the snapshot to `visit`: taking a snapshot stores them, the unchanged check compares them with
// the shown one as they are read, in registers, so the check never writes and reads back a copy.
template <typename Snapshot, typename Visit>
[[gnu::always_inline]] inline void VisitShownValues(const VHUnit& unit, const bool cargo,
                                                    Snapshot& snapshot, Visit&& visit)
{
    // Each value is handed over twice, in its own form for storing and widened to 64 bits for
    // comparing.
    const VHUnitClassUpgrade* const u = unit.mPlayerUnitClass;
    // With cargo off the count reads as zero, so loading a unit does not refresh a box that has no
    // transport slot. TakeSnapshot and SameAsShown must use the same setting, or a loaded unit
    // would look changed at each check.
    const VHComplexUnit* const acting = cargo ? unit.GetComplexUnit() : nullptr;
    const VHUnitClass* const c = unit.GetUnitClass();
    const auto address = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
    visit(snapshot.mClass, c, address(c));
    visit(snapshot.mUpgrade, u, address(u));
    visit(snapshot.mOwner, unit.mPlayer, address(unit.mPlayer));
    const auto whole = [&](auto& field, const int64_t value) {
        visit(field, value, static_cast<uint64_t>(value));
    };
    whole(snapshot.mWhole[0], u != nullptr ? u->mRepairRate : 0);
    whole(snapshot.mWhole[1], u != nullptr ? u->mCarryAmount : 0);
    whole(snapshot.mWhole[2], unit.mResourceType);
    whole(snapshot.mWhole[3], unit.mResourceAmount);
    whole(snapshot.mWhole[4], acting != nullptr ? static_cast<int64_t>(acting->mCargo.size()) : 0);
    const VHComplexUnit* const complex = unit.GetComplexUnit();
    whole(snapshot.mBars[0], unit.mHitPoints);
    whole(snapshot.mBars[1], u != nullptr ? u->mHitPoints : (c != nullptr ? c->mHitPoints : 0));
    int64_t value = 0;
    int64_t maximum = 0;
    if (complex != nullptr && c != nullptr) {
        if (c->mFlightTime >= 1 && c->mCategory != kAirAnimalCategory) {
            value = complex->mFlightTime;
            maximum = u != nullptr ? u->mFlightTime : c->mFlightTime;
        } else if (c->mGarrisonCapacity >= 1) {
            value = complex->mGarrisonCount;
            maximum = c->mGarrisonCapacity;
        } else {
            value = complex->mPower;
            maximum = u != nullptr ? u->mPower : c->mPower;
        }
    }
    whole(snapshot.mBars[2], value);
    whole(snapshot.mBars[3], maximum);
    // Without the owner's record of the class the improved values read as zeros.
    const auto bits = [](const float real) { return std::bit_cast<uint32_t>(real); };
    // Floats are visited as their bit patterns, so the comparison is exact: a NaN matches itself,
    // and a change from 0 to -0 counts as a difference.
    const auto real = [&](auto& field, const float* const from) {
        const uint32_t read = from != nullptr ? bits(*from) : 0;
        visit(field, read, static_cast<uint64_t>(read));
    };
    const bool improved = u != nullptr;
    real(snapshot.mReal[0], improved ? &u->mAttack : nullptr);
    real(snapshot.mReal[1], improved ? &u->mRange : nullptr);
    real(snapshot.mReal[2], improved ? &u->mMaxVelocity : nullptr);
    real(snapshot.mReal[3], improved ? &u->mAreaEffect : nullptr);
    for (size_t armor = 0; armor < 6; ++armor)
        real(snapshot.mReal[4 + armor], improved ? &u->mArmor[armor] : nullptr);
}

inline VHStatusSnapshot VHUIFMGStatusBox::TakeSnapshot(const VHUnit& unit, const bool cargo)
{
    VHStatusSnapshot snapshot;
    VisitShownValues(unit, cargo, snapshot,
                     [](auto& field, const auto value, uint64_t) { field = value; });
    return snapshot;
}

// Differing bits are gathered with XOR and OR, and the result is zero only when all the values
// match: 5 against 5 adds nothing, 5 against 4 adds a 1 that no later value can clear.
inline bool VHUIFMGStatusBox::SameAsShown(const VHUnit& unit) const
{
    uint64_t difference = 0;
    VisitShownValues(unit, mShowsTransport, mSnapshot,
                     [&difference](const auto& field, const auto&, const uint64_t value) {
                         difference |= Bits(field) ^ value;
                     });
    return difference == 0;
}

// The unit must have a class, which RefreshBase has checked. Each attribute is reduced to the two
// floats that decide its text, so ShowSlot can compare numbers instead of building strings.
VHStatusInputs VHUIFMGStatusBox::SlotInputs(const VHStatusAttribute attribute, VHUnit* unit)
{
    const VHUnitClass& c = *unit->GetUnitClass();
    // Without the owner's record of the class the improved values are the class's.
    const VHUnitClassUpgrade* const u = unit->mPlayerUnitClass;
    const auto armor = [&](size_t index) {
        const float base = static_cast<float>(c.mArmor[index]);
        return VHStatusInputs{base, u != nullptr ? u->mArmor[index] : base};
    };
    using A = VHStatusAttribute;
    switch (attribute) {
    case A::Attack: {
        const float base = static_cast<float>(c.mAttack);
        return {base, u != nullptr ? u->mAttack : base};
    }
    case A::Range: return {c.mRange, u != nullptr ? u->mRange : c.mRange};
    case A::Speed: return {c.mMaxVelocity, u != nullptr ? u->mMaxVelocity : c.mMaxVelocity};
    case A::AreaEffect: return {c.mAreaEffect, u != nullptr ? u->mAreaEffect : c.mAreaEffect};
    case A::Repair: {
        const float base = static_cast<float>(c.mRepairRate);
        return {base, u != nullptr ? static_cast<float>(u->mRepairRate) : base};
    }
    case A::ShockArmor: return armor(kShock);
    case A::PierceArmor: return armor(kPierce);
    case A::ArrowArmor: return armor(kArrow);
    case A::GunArmor: return armor(kGun);
    case A::MissileArmor: return armor(kMissile);
    case A::LaserArmor: return armor(kLaser);
    // Here mImproved is the cargo count and not an improved value; SlotText subtracts it, so 3
    // aboard with a capacity of 10 reads 7/10.
    case A::Transport: {
        const VHComplexUnit* const acting = unit->GetComplexUnit();
        return {static_cast<float>(c.mTransportCapacity),
                static_cast<float>(acting != nullptr ? acting->mCargo.size() : 0)};
    }
    // With 8 carried, a citizen whose capacity is 10 reads 8/10 and any other carrier reads 8.
    case A::Carried: {
        // A citizen's load is shown against its capacity; -1 marks any other carrier.
        const bool citizen =
            c.mCategory == kCitizenCategory || c.mCategory == kNavalCitizenCategory;
        return {static_cast<float>(unit->mResourceAmount),
                citizen ? static_cast<float>(u != nullptr ? u->mCarryAmount : 0) : -1.0f};
    }
    }
    return {};
}

UWideString VHUIFMGStatusBox::SlotText(const VHStatusAttribute attribute, const VHStatusInputs& in)
{
    UWideString text;
    const auto value = [&text](float base, float improved) {
        GetAttributeText(base, Bonus(base, improved), text);
    };
    using A = VHStatusAttribute;
    switch (attribute) {
    // Bonus makes up for the small addition to the base: from 0.5 to 0.75 the scaled values are
    // 10.0001 and 15, the difference comes back to 5, and the text is 10+5. With no improvement
    // the difference is -0.0002, and the resulting 9.9999 still rounds to give 10+0.
    case A::Speed: value(in.mBase * 20.0f + 0.0001f, in.mImproved * 20.0f); break;
    case A::AreaEffect: value(in.mBase * 10.0f + 0.0001f, in.mImproved * 10.0f); break;
    // Whole numbers are compared without rounding: 10 to 12 reads 10+2, and 10 to 7 reads 7+0.
    case A::Repair: {
        const long d = static_cast<long>(in.mImproved) - static_cast<long>(in.mBase);
        text = Format("%ld+%ld", static_cast<long>(in.mBase) + std::min(d, 0L), std::max(d, 0L));
        break;
    }
    case A::Transport:
        text = Format("%ld/%ld", static_cast<long>(in.mBase) - static_cast<long>(in.mImproved),
                      static_cast<long>(in.mBase));
        break;
    case A::Carried:
        text = in.mImproved >= 0.0f
                   ? Format("%ld/%ld", static_cast<long>(in.mBase), static_cast<long>(in.mImproved))
                   : Format("%ld", static_cast<long>(in.mBase), 0);
        break;
    default: value(in.mBase, in.mImproved); break;
    }
    return text;
}

void VHUIFMGStatusBox::ShowSlot(size_t slot, VHStatusAttribute attribute, VHUnit* unit)
{
    // Only changed values are formatted again: an unchanged unit costs a comparison per slot.
    const VHStatusInputs in = SlotInputs(attribute, unit);
    if (mInputsValid[slot] && mInputs[slot].mBase == in.mBase &&
        mInputs[slot].mImproved == in.mImproved)
        return;
    mInputs[slot] = in;
    mInputsValid[slot] = true;
    SetText(mControls.mValueLabels[slot], SlotText(attribute, in));
}

// Without the owner's record there is no custom name to follow, so nothing counts as renamed; two
// empty names count as the same.
bool VHUIFMGStatusBox::Renamed(const VHUnitClassUpgrade* upgrade) const
{
    return upgrade != nullptr && !(upgrade->mName.IsEmpty() && mShownCustomName.IsEmpty()) &&
           !(upgrade->mName == mShownCustomName);
}

void VHUIFMGStatusBox::RefreshBase(VHUnit* unit)
{
    // A null unit or one without a class changes nothing on the panel; clearing it is left to
    // Fill.
    if (unit == nullptr)
        return;
    if (unit->GetUnitClass() == nullptr)
        return;
    // The same unit, unchanged and not renamed, ends here: its owner is in the snapshot, and its
    // values are compared with the shown ones as they are read.
    if (unit == mShownUnit && mSnapshotValid && SameAsShown(*unit) &&
        !Renamed(unit->mPlayerUnitClass))
        return;
    // Otherwise the unit is read once more into a snapshot that everything below works from.
    RefreshChanged(unit, TakeSnapshot(*unit, mShowsTransport));
}

// Works down from the name and owner to the bars and slots, and ends early when the values match
// those shown. mSlots must still be the ones Fill laid out for this unit's class.
void VHUIFMGStatusBox::RefreshChanged(VHUnit* unit, const VHStatusSnapshot& snapshot)
{
    // The name is looked up again only for another unit or a renamed class.
    const VHUnitClassUpgrade* const upgrade = snapshot.mUpgrade;
    if (unit != mShownUnit || Renamed(upgrade)) {
        mShownUnit = unit;
        mShownCustomName = upgrade != nullptr ? upgrade->mName : UWideString();
        SetText(mControls.mNameLabel, NameOf(unit));
    }
    // A unit's owner changes by conversion, players' names not during a game.
    if (snapshot.mOwner != mShownOwner) {
        mShownOwner = snapshot.mOwner;
        if (mShownOwner != nullptr)
            SetText(mControls.mOwnerLabel, mShownOwner->mName);
    }
    // Another unit with the same values ends here, before any slot is looked at.
    if (mSnapshotValid && snapshot == mSnapshot)
        return;
    // Decided before mSnapshot is overwritten, as the two would be equal afterwards.
    const bool barsMoved = !mSnapshotValid || snapshot.mBars != mSnapshot.mBars;
    mSnapshot = snapshot;
    mSnapshotValid = true;
    if (barsMoved)
        RefreshBars(snapshot);
    for (size_t i = 0; i < mSlots.size(); ++i)
        ShowSlot(i, mSlots[i], unit);
    // The carried resource takes the first free slot; with all nine in use it is not shown.
    const size_t carriedSlot = mSlots.size();
    const bool carrying =
        snapshot.mWhole[2] > 1 && snapshot.mWhole[3] > 0 && carriedSlot < kVHStatusBoxSlots;
    // With seven attribute slots in use the load goes to index 7, which is control 76 and label
    // 39. The controls are switched on once, and later refreshes only update the text.
    if (carrying) {
        if (!mCarriedShown) {
            Show(mControls.mAttributes[carriedSlot], true);
            Show(mControls.mValueLabels[carriedSlot], true);
            mCarriedShown = true;
        }
        if (mUpgrades[carriedSlot] != nullptr)
            mUpgrades[carriedSlot]->SetCategory(Category(VHStatusAttribute::Carried));
        ShowSlot(carriedSlot, VHStatusAttribute::Carried, unit);
    } else if (mCarriedShown) {
        // The index is still the one that was shown, because mSlots changes only in FillBase,
        // which also clears mCarriedShown.
        Show(mControls.mAttributes[carriedSlot], false);
        Show(mControls.mValueLabels[carriedSlot], false);
        mCarriedShown = false;
        mInputsValid[carriedSlot] = false;
    }
}

void VHUIFMGStatusBox::FillBars(VHUnit* unit, const bool friendly)
{
    const VHUnitClass& c = *unit->GetUnitClass();
    // mHitPointsShown is set only when the control exists, so RefreshBars can use the bar without
    // testing it.
    if (mControls.mHitPointBar != nullptr && c.mHitPoints > 0 && c.mCategory != kResourceCategory) {
        mControls.mHitPointBar->SetCategory(kHitPointsCategory);
        Show(mControls.mHitPointBar, true);
        mHitPointsShown = true;
    }
    mSecond = ChooseSecondBar(c, unit->GetComplexUnit() != nullptr, friendly);
    // A missing control is treated as no second bar, which lets RefreshBars go by mSecond alone.
    if (mControls.mSecondBar == nullptr || mSecond == VHSecondBar::None) {
        mSecond = VHSecondBar::None;
        return;
    }
    const GEColor& colour = mSecond == VHSecondBar::FlightTime ? kFlightTimeColor
                            : mSecond == VHSecondBar::Garrison ? kGarrisonColor
                                                               : kPowerColor;
    mControls.mSecondBar->GetBar()->SetFillColor(colour);
    mControls.mSecondBar->SetCategory(mSecond == VHSecondBar::Garrison ? kGarrisonCategory
                                                                       : kFlightOrPowerCategory);
    // Set for each unit because the control is shared: a garrison bar turns the button off, and a
    // later power bar turns it on again.
    mControls.mSecondBar->SetClickable(mSecond != VHSecondBar::Garrison);
    Show(mControls.mSecondBar, true);
}

// The bar must not be null. A maximum below one gives an empty range, because a negative one would
// wrap to a huge unsigned value.
void VHUIFMGStatusBox::SetBar(VHUIFMGStatusBar* const bar, const UWideString& value,
                              const UWideString& bonus, const int64_t current,
                              const int64_t maximum)
{
    SetText(bar->GetValue(), value);
    SetText(bar->GetBonus(), bonus);
    UIStatusBar* const drawn = bar->GetBar();
    drawn->SetRange(0, maximum > 0 ? static_cast<unsigned long>(maximum) : 0);
    drawn->SetCurrentRangeValue(static_cast<long>(current));
    bar->SetDirty(true);
    ++mWrites;
}

void VHUIFMGStatusBox::RefreshBars(const VHStatusSnapshot& snapshot)
{
    const VHUnitClass& c = *snapshot.mClass;
    const std::array<int64_t, 4>& now = snapshot.mBars;
    if (mHitPointsShown) {
        // A maximum of 150 over a class value of 100 gives + 50; a maximum below the class value
        // gives + 0 and not a negative bonus.
        const long maximum = static_cast<long>(now[1]);
        SetBar(mControls.mHitPointBar, Format("%ld/%ld", static_cast<long>(now[0]), maximum),
               Format("+ %ld", std::max(0L, maximum - static_cast<long>(c.mHitPoints)), 0), now[0],
               now[1]);
    }
    const long value = static_cast<long>(now[2]);
    const long maximum = static_cast<long>(now[3]);
    switch (mSecond) {
    case VHSecondBar::None: return;
    case VHSecondBar::FlightTime: {
        // Text and bar both use the values divided by 1000: 45500 of 90000 with a class value of
        // 60000 gives 45/90 and + 30. A loss gives + 0: up to 999 the division truncates it to
        // zero, and from 1000 on the test replaces it.
        const long difference = maximum - static_cast<long>(c.mFlightTime);
        SetBar(mControls.mSecondBar, Format("%ld/%ld", value / 1000, maximum / 1000),
               Format("+ %ld", difference < -999 ? 0 : difference / 1000, 0), value / 1000,
               maximum / 1000);
        return;
    }
    // The empty bonus text makes the bar's CopyData clear mBonusShown, so no bonus is drawn.
    case VHSecondBar::Garrison:
        SetBar(mControls.mSecondBar, Format("%ld/%ld", value, maximum), UWideString(), value,
               maximum);
        return;
    case VHSecondBar::Power:
        SetBar(mControls.mSecondBar, Format("%ld/%ld", value, maximum),
               Format("+ %ld", std::max(0L, maximum - static_cast<long>(c.mPower)), 0), value,
               maximum);
        return;
    }
}

// Works on the buttons that Fill has set up, asking the owner how many improvements are queued for
// this unit type and the button's category. The counts are not in the snapshot, so a refresh does
// not notice them and this has to be called as well.
void VHUIFMGStatusBox::UpdateQueuedCounts(VHComplexUnit* const unit)
{
    const VHUnit* const shown = unit;
    if (shown == nullptr || shown->mPlayer == nullptr || shown->GetUnitClass() == nullptr)
        return;
    const unsigned long unitType = static_cast<unsigned long>(shown->GetUnitClass()->mUnitType);
    const auto update = [&](VHUIBUpgrade* const button) {
        // A hidden button may still carry the category of an earlier unit, so it is skipped.
        if (button == nullptr || button->GetDisplayMode() == 0)
            return;
        const long count = shown->mPlayer->CountQueuedImprovements(
            unitType, static_cast<long>(button->GetCategory()));
        if (count == button->GetQueuedCount())
            return;
        button->SetQueuedCount(count);
        button->SetDirty(true);
    };
    update(mControls.mHitPointBar);
    update(mControls.mSecondBar);
    for (VHUIBUpgrade* const button : mControls.mExtraUpgrades)
        update(button);
    // Buttons past the used slots are not asked: seven attributes and a load give 8. The limit
    // keeps the index inside mUpgrades.
    const size_t used = std::min(mSlots.size() + (mCarriedShown ? 1 : 0), kVHStatusBoxSlots);
    for (size_t i = 0; i < used; ++i)
        update(mUpgrades[i]);
}

void VHUIFMGStatusBox::Fill(VHUnit* unit)
{
    ModSlot<&VHUIFMGStatusBox::FillBase>::Call(sFillSlot, this, unit);
}

// FillBase calls this too, so whichever body the slot runs also writes the first values of a newly
// shown unit.
void VHUIFMGStatusBox::Refresh(VHUnit* unit)
{
    ModSlot<&VHUIFMGStatusBox::RefreshBase>::Call(sRefreshSlot, this, unit);
}
