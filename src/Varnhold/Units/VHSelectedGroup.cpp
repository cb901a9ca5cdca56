#include "VHSelectedGroup.h"

#include "TMTime.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kOffMap = -10000;

} // namespace

bool VHGroupMayCopy(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mIsValid && unit->mTileX != kOffMap && unit->mTileY != kOffMap;
}

VHSelectedGroup::~VHSelectedGroup()
{
    VHGroup::Clear();
}

bool VHSelectedGroup::IsLocal() const
{
    return mPlayer != nullptr && gWorld != nullptr && mPlayer->mPlayerNumber >= 0 &&
           static_cast<uint64_t>(mPlayer->mPlayerNumber) == gWorld->mLocalPlayer;
}

void VHSelectedGroup::Changed()
{
    if (IsLocal())
        VHPresentation().RefreshSelection();
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::AddUnit(VHComplexUnit* unit, bool sort)
{
    if (unit == nullptr)
        return;
    VHGroup::Add(unit);
    if (sort)
        mNeedsSort = true;
    Changed();
}

void VHSelectedGroup::AddIfAbsent(VHComplexUnit* unit, bool sort)
{
    if (unit == nullptr || !unit->mIsValid || Contains(unit))
        return;
    AddUnit(unit, sort);
    mSavedGroup = nullptr;
}

bool VHSelectedGroup::RemoveUnit(VHComplexUnit* unit)
{
    const bool removed = VHGroup::RemoveUnit(unit);
    mSavedGroup = nullptr;
    Changed();
    return removed;
}

void VHSelectedGroup::Clear()
{
    VHGroup::Clear();
    mNeedsSort = false;
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::CopySelection(const VHSelectedGroup* other)
{
    if (other == this)
        return;
    VHGroup::Clear();
    if (other != nullptr) {
        for (VHComplexUnit* const unit : other->mUnits)
            VHGroup::Add(unit);
        mNeedsSort = other->mNeedsSort;
        mSavedGroup = other->mSavedGroup;
    } else {
        mNeedsSort = false;
        mSavedGroup = nullptr;
    }
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::SelectSavedGroup(VHGroup* saved, bool remember)
{
    VHGroup::Clear();
    if (saved != nullptr) {
        for (VHComplexUnit* const unit : saved->mUnits) {
            if (VHGroupMayCopy(unit))
                VHGroup::Add(unit);
        }
    }
    mSavedGroup = remember ? dynamic_cast<VHSavedGroup*>(saved) : nullptr;
    mChangeTime = TMGetTime();
}

VHSavedGroup::~VHSavedGroup()
{
    VHGroup::Clear();
}

void VHSavedGroup::RefreshButton()
{
    VHPresentation().RefreshSavedGroup(static_cast<long>(mNumber));
}

void VHSavedGroup::Add(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetHitPoints() <= 0)
        return;
    VHGroup::Add(unit);
    if (GetFirstUnit() == unit)
        RefreshButton();
}

bool VHSavedGroup::RemoveUnit(VHComplexUnit* unit)
{
    if (unit != nullptr && GetFirstUnit() == unit)
        RefreshButton();
    return VHGroup::RemoveUnit(unit);
}

void VHSavedGroup::Assign(VHSelectedGroup* selection)
{
    VHGroup::Clear();
    if (selection != nullptr) {
        for (VHComplexUnit* const unit : selection->mUnits) {
            if (VHGroupMayCopy(unit))
                VHGroup::Add(unit);
        }
        selection->mSavedGroup = this;
    }
    RefreshButton();
}
