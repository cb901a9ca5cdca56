#include "VHUIFMGStatusBox.h"

#include <algorithm>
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

namespace {

constexpr unsigned long kFirstAttributeControl = 69;
constexpr unsigned long kFirstValueControl = 32;
constexpr unsigned long kNameControl = 43;
constexpr unsigned long kOwnerControl = 100;
constexpr int64_t kNavalCitizenCategory = 22;
constexpr int64_t kCitizenCategory = 6;
// The armours of the class and of its upgrade: shock, arrow, pierce, gun, laser, missile.
constexpr size_t kShock = 0;
constexpr size_t kArrow = 1;
constexpr size_t kPierce = 2;
constexpr size_t kGun = 3;
constexpr size_t kLaser = 4;
constexpr size_t kMissile = 5;

long Round(float value)
{
    return static_cast<long>(value + 0.5f);
}

// The bonus of an improved value over the class value, nudged away from zero so that rounding
// keeps its sign.
float Bonus(float base, float improved)
{
    return improved >= base ? improved - base + 0.0001f : improved - base - 0.0001f;
}

UWideString Format(const char* format, long a, long b)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, a, b);
    return UWideString(UString(text));
}

UWideString NameOf(VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    if (upgrade != nullptr && !(upgrade->mName == UWideString()))
        return upgrade->mName;
    UWideString text;
    if (const VHUnitClass* const unitClass = unit->GetUnitClass())
        UResourceFile().GetString(static_cast<long>(unitClass->mNameStringID), text);
    return text;
}

} // namespace

VHUIFMGStatusBox::VHUIFMGStatusBox(UIForm* form)
{
    if (form == nullptr)
        return;
    for (unsigned long i = 0; i < kVHStatusBoxSlots; ++i) {
        mAttributes[i] = form->GetControl(kFirstAttributeControl + i);
        mValueLabels[i] = dynamic_cast<UITextLabel*>(form->GetControl(kFirstValueControl + i));
    }
    mNameLabel = dynamic_cast<UITextLabel*>(form->GetControl(kNameControl));
    mOwnerLabel = dynamic_cast<UITextLabel*>(form->GetControl(kOwnerControl));
}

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
    for (const auto& [attribute, shown] : wanted)
        if (shown && slots.size() < kVHStatusBoxSlots)
            slots.push_back(attribute);
    return slots;
}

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

void VHUIFMGStatusBox::Fill(VHUnit* unit)
{
    mSlots.clear();
    mCarriedShown = false;
    for (unsigned long i = 0; i < kVHStatusBoxSlots; ++i) {
        Show(mAttributes[i], false);
        Show(mValueLabels[i], false);
    }
    Show(mNameLabel, false);
    Show(mOwnerLabel, false);
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return;
    VHPlayer* const local = VHLocalPlayer();
    const bool friendly =
        unit->mPlayer == local || (unit->mPlayer != nullptr && !unit->mPlayer->IsEnemyOf(local));
    mSlots = LayOut(*unitClass, friendly);
    for (size_t i = 0; i < mSlots.size(); ++i) {
        Show(mAttributes[i], true);
        Show(mValueLabels[i], true);
    }
    Show(mNameLabel, true);
    Show(mOwnerLabel, true);
    Refresh(unit);
}

UWideString VHUIFMGStatusBox::SlotText(const VHStatusAttribute attribute, VHUnit* unit) const
{
    const VHUnitClass& c = *unit->GetUnitClass();
    // Without the owner's record of the class the improved values are the class's.
    const VHUnitClassUpgrade* const u = unit->mPlayerUnitClass;
    UWideString text;
    const auto value = [&text](float base, float improved) {
        GetAttributeText(base, Bonus(base, improved), text);
    };
    const auto armor = [&](size_t index) {
        const float base = static_cast<float>(c.mArmor[index]);
        value(base, u != nullptr ? u->mArmor[index] : base);
    };
    const auto scaled = [&](float base, float improved, float scale) {
        value(base * scale + 0.0001f, (u != nullptr ? improved : base) * scale);
    };
    using A = VHStatusAttribute;
    switch (attribute) {
    case A::Attack: {
        const float base = static_cast<float>(c.mAttack);
        value(base, u != nullptr ? u->mAttack : base);
        break;
    }
    case A::Range: value(c.mRange, u != nullptr ? u->mRange : c.mRange); break;
    case A::Speed: scaled(c.mMaxVelocity, u != nullptr ? u->mMaxVelocity : 0.0f, 20.0f); break;
    case A::AreaEffect: scaled(c.mAreaEffect, u != nullptr ? u->mAreaEffect : 0.0f, 10.0f); break;
    case A::Repair: {
        const long d = u != nullptr ? static_cast<long>(u->mRepairRate - c.mRepairRate) : 0;
        text =
            Format("%ld+%ld", static_cast<long>(c.mRepairRate) + std::min(d, 0L), std::max(d, 0L));
        break;
    }
    case A::ShockArmor: armor(kShock); break;
    case A::PierceArmor: armor(kPierce); break;
    case A::ArrowArmor: armor(kArrow); break;
    case A::GunArmor: armor(kGun); break;
    case A::MissileArmor: armor(kMissile); break;
    case A::LaserArmor: armor(kLaser); break;
    case A::Transport: {
        const VHComplexUnit* const acting = unit->GetComplexUnit();
        const long used = acting != nullptr ? static_cast<long>(acting->mCargo.size()) : 0;
        text = Format("%ld/%ld", static_cast<long>(c.mTransportCapacity) - used,
                      static_cast<long>(c.mTransportCapacity));
        break;
    }
    case A::Carried:
        if (c.mCategory == kCitizenCategory || c.mCategory == kNavalCitizenCategory)
            text = Format("%ld/%ld", static_cast<long>(unit->mResourceAmount),
                          u != nullptr ? static_cast<long>(u->mCarryAmount) : 0);
        else
            text = Format("%ld", static_cast<long>(unit->mResourceAmount), 0);
        break;
    }
    return text;
}

void VHUIFMGStatusBox::Refresh(VHUnit* unit)
{
    if (unit == nullptr || unit->GetUnitClass() == nullptr)
        return;
    SetText(mNameLabel, NameOf(unit));
    if (unit->mPlayer != nullptr)
        SetText(mOwnerLabel, unit->mPlayer->mName);
    for (size_t i = 0; i < mSlots.size(); ++i)
        SetText(mValueLabels[i], SlotText(mSlots[i], unit));
    // The carried resource takes the first free slot; with all nine in use it is not shown.
    const size_t carriedSlot = mSlots.size();
    const bool carrying =
        unit->mResourceType > 1 && unit->mResourceAmount > 0 && carriedSlot < kVHStatusBoxSlots;
    if (carrying) {
        if (!mCarriedShown) {
            Show(mAttributes[carriedSlot], true);
            Show(mValueLabels[carriedSlot], true);
            mCarriedShown = true;
        }
        SetText(mValueLabels[carriedSlot], SlotText(VHStatusAttribute::Carried, unit));
    } else if (mCarriedShown) {
        Show(mAttributes[carriedSlot], false);
        Show(mValueLabels[carriedSlot], false);
        mCarriedShown = false;
    }
}
