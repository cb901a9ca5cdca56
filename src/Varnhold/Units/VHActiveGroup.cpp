#include "VHActiveGroup.h"

#include "USort.h"
#include "VHComplexUnit.h"
#include "VHSelectedGroup.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

bool IsCitizen(const VHComplexUnit* unit)
{
    const VHUnitClass* const c = unit->mUnitClass;
    return unit->mIsCitizen || (c != nullptr && (c->mCategory == kVHCategoryLandCitizen ||
                                                 c->mCategory == kVHCategoryNavalCitizen));
}

} // namespace

long VHUnitDomain(const VHComplexUnit* unit)
{
    VHUnitClass* const c = unit != nullptr ? unit->mUnitClass : nullptr;
    if (c == nullptr)
        return 0;
    switch (c->mCategory) {
    // Airplanes, helicopters, helicopter transports and priests, air animals.
    case 3:
    case 7:
    case 17:
    case 26:
    case 28: return kVHDomainAir;
    // Ships, sea priests, sea transports, sea citizens, sea animals.
    case 4:
    case 14:
    case 18:
    case 22:
    case 27: return kVHDomainSea;
    case 10: return kVHDomainSubmerged;
    // Ambient objects, resources and missiles move in no domain.
    case 0:
    case 1:
    case 9:
    case 11:
    case 12:
    case 20: return 0;
    default: break;
    }
    if (c->IsBuilding())
        return c->IsLandBuilding() ? kVHDomainLand : 0;
    return kVHDomainLand;
}

VHActiveGroup::~VHActiveGroup()
{
    Clear();
    delete mGoal;
    SetFormation(nullptr);
}

void VHActiveGroup::Add(VHComplexUnit* unit)
{
    if (unit == nullptr || Contains(unit))
        return;
    if (unit->mActiveGroup != nullptr && unit->mActiveGroup != this)
        unit->mActiveGroup->RemoveUnit(unit);
    VHGroup::Add(unit);
    unit->mActiveGroup = this;
}

bool VHActiveGroup::RemoveUnit(VHComplexUnit* unit)
{
    if (unit != nullptr && unit->mActiveGroup == this)
        unit->mActiveGroup = nullptr;
    return VHGroup::RemoveUnit(unit);
}

void VHActiveGroup::Clear()
{
    for (VHComplexUnit* const unit : mUnits) {
        if (unit->mActiveGroup == this)
            unit->mActiveGroup = nullptr;
    }
    VHGroup::Clear();
}

void VHActiveGroup::Fill(VHSelectedGroup* selection, long sortFlag, long domain)
{
    Clear();
    delete mGoal;
    mGoal = nullptr;
    mActionID = kVHGroupDefaultAction;
    mFinished = false;
    SetFormation(selection != nullptr ? selection->GetFormation() : nullptr);
    if (selection == nullptr)
        return;
    if (sortFlag == kVHFillSortSelection)
        selection->SortUnits();
    const long count = selection->GetNumUnits();
    for (long i = 0; i < count; ++i) {
        VHComplexUnit* const unit = selection->GetUnit(i);
        if (!VHGroupMayCopy(unit) || unit->mHitPoints <= 0)
            continue;
        if (domain != kVHDomainAll && VHUnitDomain(unit) != domain)
            continue;
        Add(unit);
    }
    if (sortFlag == kVHFillSortBySpeed) {
        // Slowest first; equal speeds by unit id, so that every machine keeps one order.
        USort(mUnits.begin(), mUnits.end(), [](VHComplexUnit* a, VHComplexUnit* b) {
            const float va = a->GetMaxVelocity();
            const float vb = b->GetMaxVelocity();
            if (va != vb)
                return va < vb;
            return a->mUnitID < b->mUnitID;
        });
    }
}

template <class Keep>
void VHActiveGroup::KeepIf(Keep keep)
{
    std::vector<VHComplexUnit*> dropped;
    for (VHComplexUnit* const unit : mUnits) {
        if (!keep(unit))
            dropped.push_back(unit);
    }
    for (VHComplexUnit* const unit : dropped)
        RemoveUnit(unit);
}

void VHActiveGroup::KeepMobileUnits()
{
    KeepIf([](VHComplexUnit* unit) {
        VHUnitClass* const c = unit->mUnitClass;
        return c != nullptr && !c->IsBuilding() && unit->GetMaxVelocity() > 0.0f;
    });
}

void VHActiveGroup::KeepGroundAttackers()
{
    KeepIf([](VHComplexUnit* unit) {
        return unit->mUnitClass != nullptr && unit->mUnitClass->mCanAttackGround;
    });
}

void VHActiveGroup::KeepNonCitizens()
{
    KeepIf([](VHComplexUnit* unit) { return !IsCitizen(unit); });
}

void VHActiveGroup::KeepCitizens()
{
    KeepIf([](VHComplexUnit* unit) { return IsCitizen(unit); });
}

void VHActiveGroup::SetGoal(VHUnitGoal* goal, bool queue)
{
    if (goal != mGoal)
        delete mGoal;
    mGoal = goal;
    mQueue = queue;
}

void VHActiveGroup::Plan()
{
    if (mGoal == nullptr)
        return;
    for (VHComplexUnit* const unit : mUnits) {
        VHUnitGoal* const copy = mGoal->Clone();
        if (copy == nullptr)
            continue;
        if (mQueue) {
            unit->QueueGoal(copy, 0);
            continue;
        }
        // The order replaces every goal the unit held.
        unit->ClearGoalQueue(0);
        unit->SetGoal(copy, false, 0);
    }
}

void VHActiveGroup::ResetUnitsPaths()
{
    for (VHComplexUnit* const unit : mUnits)
        unit->DropPath();
}

void VHActiveGroup::AddMember(VHComplexUnit* unit, bool)
{
    Add(unit);
}

void VHActiveGroup::Finish()
{
    delete mGoal;
    mGoal = nullptr;
    mFinished = true;
}

void VHActiveGroup::SpreadAroundUnit(VHUnit*, long, long) {}

void VHActiveGroup::SpreadAroundResource(VHUnit*) {}

void VHActiveGroup::SpreadAroundTile(long, long) {}
