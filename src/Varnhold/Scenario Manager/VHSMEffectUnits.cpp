// The Object effects that act on an object's units directly: freeze and unfreeze, kill and
// remove, and the change of owner.
#include <cstdint>
#include <vector>

#include "VHPlayer.h"
#include "USort.h"
#include "VHComplexUnit.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"
#include "VHUUConversion.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitGoal.h"

namespace {

// The idle action of an airborne class.
constexpr long kAirborneIdle = 1008;
// The class category of gates, which close when frozen.
constexpr int64_t kGateCategory = 25;
constexpr long kGateClosing = 15003;
// The unit type that the change of owner hands over last.
constexpr int64_t kLastOwnedType = 42;

// The effect's object, null when it names none.
VHSMObject* ObjectOf(const VHSMEffect& effect)
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || effect.mObject >= manager->mObjects.size())
        return nullptr;
    return manager->mObjects[effect.mObject];
}

// A list picked in the editor stays; a dynamic or empty one is built again.
void RefreshUnlessPicked(VHSMObject& object)
{
    if (!object.mIsFixed && (object.mIsDynamic || object.mUnits.empty()))
        object.Evaluate(false);
}

bool IsAlive(const VHUnit* unit)
{
    return unit != nullptr && unit->mHitPoints > 0;
}

bool IsAirborne(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->HasRole(kVHRoleAirplane);
}

void Freeze(VHComplexUnit* unit)
{
    unit->ClearGoals(0);
    long action = kAirborneIdle;
    if (!IsAirborne(unit) || unit->GetActionID() == kVHActionIdle)
        action = unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kGateCategory
                     ? kGateClosing
                     : static_cast<long>(kVHActionIdle);
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
    unit->mDeletable = false;
    unit->SetDisabled(true, 0);
    unit->mIsCommandable = false;
}

void Unfreeze(VHComplexUnit* unit)
{
    unit->mDeletable = unit->mUnitClass != nullptr && unit->mUnitClass->mIsDeletable;
    unit->SetDisabled(false, 0);
    unit->mIsCommandable = true;
}

// A unit to hand over, by id: a conversion replaces the unit it converts.
struct HandOver
{
    uint64_t mID;
    bool mLast;
};

// The order of the change of owner: units of type 42 last, else the newest first.
bool HandedOverBefore(const HandOver& a, const HandOver& b)
{
    if (a.mLast != b.mLast)
        return b.mLast;
    return a.mID > b.mID;
}

} // namespace

void VHSMEffect::FreezeUnits(bool freeze)
{
    VHSMObject* const object = ObjectOf(*this);
    if (object == nullptr)
        return;
    RefreshUnlessPicked(*object);
    for (const uint64_t id : object->mUnits) {
        VHUnit* const unit = VHSMFindUnit(id);
        if (!IsAlive(unit) || unit->mComplexUnit == nullptr)
            continue;
        if (freeze)
            Freeze(unit->mComplexUnit);
        else
            Unfreeze(unit->mComplexUnit);
    }
}

void VHSMEffect::KillUnits(bool kill)
{
    VHSMObject* const object = ObjectOf(*this);
    if (object == nullptr)
        return;
    RefreshUnlessPicked(*object);
    // Killing may take units out of the object's list.
    const std::vector<uint64_t> units = object->mUnits;
    for (const uint64_t id : units) {
        VHUnit* const unit = VHSMFindUnit(id);
        if (!IsAlive(unit))
            continue;
        unit->Kill(kill, false, false);
        if (unit->mComplexUnit == nullptr && unit->mPlayer != nullptr)
            unit->mPlayer->KillUnit(unit, false);
    }
}

void VHSMEffect::SetUnitsOwner()
{
    VHSMObject* const object = ObjectOf(*this);
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (object == nullptr || manager == nullptr)
        return;
    object->Evaluate(false);
    std::vector<HandOver> units;
    for (const uint64_t id : object->mUnits) {
        const VHUnit* const unit = VHSMFindUnit(id);
        if (IsAlive(unit) && unit->mComplexUnit != nullptr)
            units.push_back(
                {id, unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kLastOwnedType});
    }
    USort(units.begin(), units.end(), &HandedOverBefore);
    for (const HandOver& entry : units) {
        VHUnit* const unit = VHSMFindUnit(entry.mID);
        if (!IsAlive(unit) || unit->mComplexUnit == nullptr)
            continue;
        const long player = manager->ChoosePlayer(mNewOwner, nullptr, true);
        if (player != 0 && player != -1)
            VHConvertUnit(unit->mComplexUnit, player, false);
    }
}
