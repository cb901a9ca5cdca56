// The Object effects that act on an object's units directly: freeze and unfreeze, kill and
// remove, the stances, the change of owner, the attribute changes, the class name and the turn
// to a facing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "VHPlayer.h"
#include "USort.h"
#include "VHModOverridables.h"
#include "VHPresentationHost.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMUnitAttributes.h"
#include "VHUCGate.h"
#include "VHScenarioManager.h"
#include "VHUUConversion.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

typedef void (*ChangeAttributeFunction)(VHSMEffect*);
// Get is told the function type by its caller, so the typedef above and the signature of
// ChangeAttributeBody must change together.
VHModOverridable* const sChangeAttribute = gVHModOverridables.Add(
    "VHSMEffect::ChangeAttribute", kVHOverridableSimulation, &VHSMEffect::ChangeAttributeBody);

// The resource kind of trees, whose units count at any hit points.
constexpr int64_t kWoodResource = 3;

// The idle action of an airborne class.
constexpr long kAirborneIdle = 1008;
// One degree in radians (as a 32-bit float), the least turn that Face Object makes.
constexpr float kDegree = 0.017453292f;
// The action of a unit walking to its goal.
constexpr long kMoveAction = 8000;

// The stances of the Stance effect.
constexpr uint64_t kStanceIdle = 1;
constexpr uint64_t kStanceLocked = 2;
constexpr uint64_t kStanceUnlocked = 3;
// Stances 5 to 10 are the rows 0 to 5 of the unit-behaviour table.
constexpr uint64_t kFirstBehaviourStance = 5;
constexpr uint64_t kLastBehaviourStance = 10;

// The class category of gates, which close when frozen.
constexpr int64_t kGateCategory = 25;
constexpr long kGateClosing = 15003;
// The unit type that the change of owner hands over last.
constexpr int64_t kLastOwnedType = 42;

// The effect's object, null when it names none.
VHSMObject* ObjectOf(const VHSMEffect& effect)
{
    // Null comes back without a manager, for index 0 and for an index past the list; the entry
    // itself may be null too, so each effect below tests the result before using it.
    const VHScenarioManager* const manager = VHGetScenarioManager();
    // Object 0 is the fixed "none".
    if (manager == nullptr || effect.mObject == 0 || effect.mObject >= manager->mObjects.size())
        return nullptr;
    return manager->mObjects[effect.mObject];
}

// A list picked in the editor stays; a dynamic or empty one is built again.
void RefreshUnlessPicked(VHSMObject& object)
{
    // Evaluate marks a non-dynamic object as fixed once it finds units, so the first effect to run
    // chooses the units and later ones meet the same list.
    if (!object.mIsFixed && (object.mIsDynamic || object.mUnits.empty()))
        object.Evaluate(false);
}

// Whether any of the object's unit filters beyond owner and class is set.
bool HasUnitFilters(const VHSMObject& object)
{
    // These tests need a real unit to look at. With all of them off, owner and class alone
    // describe the object, and the class effects can work for a player who has no such unit yet.
    return object.mAreaMode != kVHSMModeOff || object.mNearMode != kVHSMModeOff ||
           object.mAttributeMode != kVHSMModeOff || object.mVisibleMode != kVHSMModeOff ||
           object.mStateMode != kVHSMModeOff || object.mSelectedMode != kVHSMModeOff ||
           object.mParent != 0;
}

VHPlayer* PlayerOf(long slot)
{
    return gWorld != nullptr && slot >= 0 && static_cast<uint64_t>(slot) < gWorld->mNumPlayers
               ? gWorld->GetPlayer(slot)
               : nullptr;
}

// The players of the object's owner selector, each with the class the object picks for it.
std::vector<std::pair<long, long>> TemplateClasses(VHSMObject& object)
{
    // PickUnitType is asked once for each player, and with a class filter it draws at random, so
    // two players may get different classes. A player for whom it returns -1 is left out. Each
    // pair holds the class first and the slot second.
    std::vector<std::pair<long, long>> pairs;
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return pairs;
    std::vector<long> players;
    manager->ChoosePlayer(object.mOwner, &players, false);
    for (const long slot : players) {
        const long unitClass = object.PickUnitType();
        if (unitClass >= 0)
            pairs.emplace_back(unitClass, slot);
    }
    return pairs;
}

bool IsAlive(const VHUnit* unit)
{
    // Takes null, so the result of VHSMFindUnit can be passed in untested.
    return unit != nullptr && unit->mHitPoints > 0;
}

bool IsAirborne(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->HasRole(kVHRoleAirplane);
}

void Freeze(VHComplexUnit* unit)
{
    // Goals go first, then the resting action is chosen and started, and then the class is told of
    // it. An airborne unit in any action but kVHActionIdle goes to its own idle action; one
    // already in kVHActionIdle is treated like a ground unit. Other units get kVHActionIdle, or
    // the closing action when the category is 25.
    unit->ClearGoals(0);
    long action = kAirborneIdle;
    if (!IsAirborne(unit) || unit->GetActionID() == kVHActionIdle)
        action = unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kGateCategory
                     ? kGateClosing
                     : static_cast<long>(kVHActionIdle);
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
    // These three settings are what Unfreeze turns back; a fourth added here needs its counterpart
    // there.
    unit->mDeletable = false;
    unit->SetDisabled(true, 0);
    unit->mIsCommandable = false;
}

void Unfreeze(VHComplexUnit* unit)
{
    // Deletability comes back from the class and is not simply set to true, so a class that is not
    // deletable stays so. The goals that Freeze cleared are not restored: the unit waits for new
    // orders.
    unit->mDeletable = unit->mUnitClass != nullptr && unit->mUnitClass->mIsDeletable;
    unit->SetDisabled(false, 0);
    unit->mIsCommandable = true;
}

// A unit to hand over, by id: a conversion replaces the unit it converts.
struct HandOver
{
    // An id and not a pointer, because a unit gathered here may be gone by the time its turn
    // comes.
    uint64_t mID;
    bool mLast;
};

// The order of the change of owner: units of type 42 last, else the newest first.
bool HandedOverBefore(const HandOver& a, const HandOver& b)
{
    // When just one of the two is of type 42, the other goes first. Units 5, 7 and 9, with 9 of
    // type 42, come out as 7, 5, 9. Ids differ, so the order does not depend on how the list was
    // shuffled.
    if (a.mLast != b.mLast)
        return b.mLast;
    return a.mID > b.mID;
}

} // namespace

void VHSMEffect::ChangeAttribute()
{
    sChangeAttribute->Get<ChangeAttributeFunction>()(this);
}

void VHSMEffect::ChangeAttributeBody(VHSMEffect* effect)
{
    if (effect == nullptr)
        return;
    // The low 32 bits are read as a signed number, so a stored 4294967291 is an amount of -5.
    const long amount = static_cast<long>(static_cast<int32_t>(effect->mAttributeValue));
    const long mode = static_cast<long>(effect->mChangeMode);
    // Ids from kVHSMFirstClassAttribute up belong to a player's upgrade of a class and change
    // through VHModifyUnitAttribute; lower ids belong to single units and change through
    // VHChangeUnit.
    const bool classAttribute = effect->mUnitAttribute >= kVHSMFirstClassAttribute;
    VHSMObject* const object = ObjectOf(*effect);
    // A unit field with its low 32 bits all set means that no unit is named. Any other value, or a
    // class other than 0, wins over the object.
    if (object == nullptr || static_cast<uint32_t>(effect->mAttributeUnit) != UINT32_MAX ||
        effect->mAttributeClass != 0) {
        // One unit, or one class of one player.
        if (!classAttribute) {
            VHChangeUnit(static_cast<unsigned long>(effect->mUnitAttribute), false,
                         VHSMFindUnit(effect->mAttributeUnit), amount, 0, false, mode);
            return;
        }
        VHPlayer* const player = PlayerOf(static_cast<long>(effect->mAttributePlayer));
        VHUnitClassUpgrade* const upgrade =
            player != nullptr && effect->mAttributeClass != 0
                ? player->GetUnitClassUpgrade(static_cast<long>(effect->mAttributeClass))
                : nullptr;
        // With class 0 or no such player the upgrade passed on is null.
        VHModifyUnitAttribute(static_cast<unsigned long>(effect->mUnitAttribute),
                              effect->mUsePercent, player, upgrade, amount, mode);
        return;
    }
    if (!classAttribute) {
        // A fixed object keeps its list here, while a dynamic one is chosen afresh.
        object->Evaluate(false);
        for (const uint64_t id : object->mUnits) {
            VHUnit* const unit = VHSMFindUnit(id);
            if (unit == nullptr)
                continue;
            // The flag is read after Evaluate, which has just set it if a non-dynamic object found
            // its units. A fixed list can hold units that died since they were picked, so those
            // need hit points, except for the wood resource, which counts at 0.
            const bool anyHitPoints =
                !object->mIsFixed ||
                (unit->mUnitClass != nullptr && unit->mUnitClass->mResourceType == kWoodResource);
            if (IsAlive(unit) || anyHitPoints)
                VHChangeUnit(static_cast<unsigned long>(effect->mUnitAttribute),
                             effect->mUsePercent, unit, amount, 0, false, mode);
        }
        return;
    }
    // Each class of each player once.
    std::vector<std::pair<long, long>> pairs;
    // With owner and class alone the classes are picked without looking at units, so the change
    // also reaches a player who owns none of them.
    if (!object->mIsFixed && !HasUnitFilters(*object)) {
        pairs = TemplateClasses(*object);
    } else {
        object->Evaluate(false);
        // Here the classes come from the living units chosen, in the same order of class and then
        // player slot as TemplateClasses gives.
        for (const uint64_t id : object->mUnits) {
            const VHUnit* const unit = VHSMFindUnit(id);
            if (IsAlive(unit) && unit->mUnitClass != nullptr && unit->mPlayer != nullptr)
                pairs.emplace_back(static_cast<long>(unit->mUnitClass->mUnitType),
                                   gWorld->GetPlayerIndex(unit->mPlayer));
        }
    }
    std::vector<std::pair<long, long>> done;
    for (const auto& pair : pairs) {
        // Without this the amount would be applied once for each unit: three units of class 50
        // owned by player 2 give the pair (50, 2) three times, but the upgrade must change once.
        // The first occurrence sets the order.
        if (std::find(done.begin(), done.end(), pair) != done.end())
            continue;
        done.push_back(pair);
        VHPlayer* const player = PlayerOf(pair.second);
        if (player == nullptr)
            continue;
        VHModifyUnitAttribute(static_cast<unsigned long>(effect->mUnitAttribute),
                              effect->mUsePercent, player, player->GetUnitClassUpgrade(pair.first),
                              amount, mode);
    }
}

void VHSMEffect::SetClassName()
{
    VHSMObject* const object = ObjectOf(*this);
    if (object == nullptr)
        return;
    // An unfiltered object that is not fixed is not evaluated; units already in its list are still
    // used below.
    if (object->mIsFixed || HasUnitFilters(*object))
        object->Evaluate(false);
    // An empty list, also one left empty by Evaluate, falls back to the classes that the object
    // picks for its owners.
    if (object->mUnits.empty()) {
        for (const auto& [unitClass, slot] : TemplateClasses(*object)) {
            VHPlayer* const player = PlayerOf(slot);
            if (VHUnitClassUpgrade* const upgrade =
                    player != nullptr ? player->GetUnitClassUpgrade(unitClass) : nullptr)
                upgrade->mName = mClassName;
        }
    } else {
        for (const uint64_t id : object->mUnits) {
            const VHUnit* const unit = VHSMFindUnit(id);
            if (!IsAlive(unit) || unit->mPlayer == nullptr || unit->mUnitClass == nullptr)
                continue;
            // The name is kept in the owner's upgrade of the class, so it holds for all units of
            // that class and player, not just for the listed one.
            if (VHUnitClassUpgrade* const upgrade = unit->mPlayer->GetUnitClassUpgrade(
                    static_cast<long>(unit->mUnitClass->mUnitType)))
                upgrade->mName = mClassName;
        }
    }
    // Called once, after all the names are set.
    VHPresentation().RefreshSelection();
}

void VHSMEffect::SetUnitsStance()
{
    VHSMObject* const object = ObjectOf(*this);
    if (object == nullptr)
        return;
    object->Evaluate(false);
    for (const uint64_t id : object->mUnits) {
        VHUnit* const found = VHSMFindUnit(id);
        // Stances apply to living units with a complex part; others are passed over.
        VHComplexUnit* const unit = IsAlive(found) ? found->mComplexUnit : nullptr;
        if (unit == nullptr)
            continue;
        if (mStance == kVHSMStanceExplore || mStance == kVHSMStanceTownPatrol) {
            VHSMGroupStance(unit, mStance);
        } else if (mStance == kStanceIdle) {
            // The queue is emptied before the idle action starts, and the class is told last.
            unit->ClearGoalQueue(0);
            unit->StartAction(IsAirborne(unit) ? kAirborneIdle : static_cast<long>(kVHActionIdle));
            if (unit->mUnitClass != nullptr)
                unit->mUnitClass->ActionChanged(unit);
        } else if (mStance == kStanceLocked || mStance == kStanceUnlocked) {
            // The gate and its two door parts.
            for (VHComplexUnit* const part :
                 {unit, VHUCGate::GetSecondPart(unit), VHUCGate::GetFourthPart(unit)})
                if (part != nullptr)
                    part->mIsLocked = mStance == kStanceLocked;
        } else if (mStance >= kFirstBehaviourStance && mStance <= kLastBehaviourStance) {
            // Stance 7 is row 2 of the table. The size is tested as well, so a shorter table
            // leaves the behaviour as it was.
            const size_t row = static_cast<size_t>(mStance - kFirstBehaviourStance);
            if (row < VHUnitBehavior::sTable.size())
                unit->mBehavior = VHUnitBehavior::sTable[row];
        }
    }
}

void VHSMEffect::FreezeUnits(bool freeze)
{
    VHSMObject* const object = ObjectOf(*this);
    if (object == nullptr)
        return;
    // A dynamic object is chosen again at each call, so a later unfreeze may reach other units
    // than the freeze did; a fixed one gives the same list both times.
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
        // Looked up at its turn, since the death of an earlier unit may have taken this one along.
        VHUnit* const unit = VHSMFindUnit(id);
        if (!IsAlive(unit))
            continue;
        unit->Kill(kill, false, false);
        // A unit without a complex part is also reported to its owner, which is done here and not
        // left to Kill.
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
    // The ids are gathered before the first conversion, so the order can be settled while the list
    // is whole.
    for (const uint64_t id : object->mUnits) {
        const VHUnit* const unit = VHSMFindUnit(id);
        if (IsAlive(unit) && unit->mComplexUnit != nullptr)
            units.push_back(
                {id, unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kLastOwnedType});
    }
    USort(units.begin(), units.end(), &HandedOverBefore);
    for (const HandOver& entry : units) {
        // Looked up and tested again, because earlier conversions may have replaced or removed
        // this unit.
        VHUnit* const unit = VHSMFindUnit(entry.mID);
        if (!IsAlive(unit) || unit->mComplexUnit == nullptr)
            continue;
        // Asked once for each unit, so a selector that picks among players may spread the units
        // over several. A result of 0 or -1 leaves the unit with its owner.
        const long player = manager->ChoosePlayer(mNewOwner, nullptr, true);
        if (player != 0 && player != -1)
            VHConvertUnit(unit->mComplexUnit, player, false);
    }
}

void VHSMEffect::FaceObject()
{
    VHSMObject* const object = ObjectOf(*this);
    if (object == nullptr)
        return;
    object->Evaluate(false);
    // The value is signed degrees: 90 gives about 1.571 and -90 about -1.571.
    const float yaw = static_cast<float>(static_cast<int32_t>(mAttributeValue)) * kDegree;
    for (const uint64_t id : object->mUnits) {
        VHUnit* const found = VHSMFindUnit(id);
        VHComplexUnit* const unit = IsAlive(found) ? found->mComplexUnit : nullptr;
        // A unit that is busy with a goal is not interrupted, and one that cannot rotate is left
        // alone even for the turn at once.
        if (unit == nullptr ||
            (unit->mCurrentGoal != nullptr && unit->GetActionID() != kVHActionIdle) ||
            unit->GetMaxAngularVelocity() <= 0.0f)
            continue;
        // With 90 degrees asked and a heading of 89.5 the difference is about 0.0087, below
        // 0.01745, so the unit stays as it is.
        if (std::fabs(yaw - unit->GetHeading()) < kDegree)
            continue;
        const GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
        // This effect uses the percent flag as its choice between an instant turn and a walked
        // one.
        if (mUsePercent) {
            // At once.
            GETransformation turned = unit->mPhysicalModel.mTransformation;
            // Only the yaw is kept, with pitch and roll at 0. The position is set again after the
            // orientation so that the unit turns on the spot.
            turned.SetOrientationYPR(yaw, 0.0f, 0.0f);
            turned.SetPosition(position);
            unit->SetTransformation(turned, true);
            unit->PlaceOnGround(position);
            continue;
        }
        unit->ClearGoals(0);
        // The goal lies at the unit's own position, so the yaw is all that is left to reach. Old
        // goals are cleared first, and the move action starts once the new goal is set.
        unit->SetGoal(new VHUGLocation(&position, true, true, true, yaw, false, 0), false, 0);
        unit->StartAction(kMoveAction);
        if (unit->mUnitClass != nullptr)
            unit->mUnitClass->ActionChanged(unit);
    }
}
