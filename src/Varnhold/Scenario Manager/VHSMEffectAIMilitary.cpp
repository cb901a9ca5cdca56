// The computer-player effects that steer armies: marking a military target, raising a military
// group from scenario objects, and having a unit built. Each acts on the chosen computer players,
// from the last chosen to the first, through their combat managers; human players are passed
// over.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "VHAIArea.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPAGTask.h"
#include "VHCPAttackGroup.h"
#include "VHCPDebugLog.h"
#include "VHCPAttackCommander.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// Strategy purposes of scenario groups: attack (4) and defence (5); a build order is of
// purpose 1. A requirement of kind 3 names its units.
constexpr int64_t kScenarioAttack = 4;
constexpr int64_t kScenarioDefence = 5;
constexpr int64_t kBuildPurpose = 1;
constexpr int64_t kDefinedRequirement = 3;
constexpr int32_t kAreaLocation = 8;
constexpr int32_t kContinentLocation = 1;
constexpr int32_t kTownLocation = 5;

// The chosen computer players that have a combat manager, from the last chosen to the first.
std::vector<VHComputerPlayer*> ChosenCommanders(uint64_t selector)
{
    std::vector<VHComputerPlayer*> computers = VHSMChosenComputers(selector);
    std::erase_if(computers, [](const VHComputerPlayer* computer) {
        return computer->GetCombatManager() == nullptr;
    });
    return computers;
}

bool IsAliveComplex(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->GetHitPoints() > 0;
}

// The computer player's place for a scenario area: the map-analysis area made from it, else the
// continent under its anchor; false when neither.
bool TargetLocation(uint64_t areaIndex, VHCPILocation& location)
{
    location.Clear();
    const VHSMArea* const area = VHSMResolveArea(areaIndex);
    const VHAIContinentManager* const continents = gContinentManager;
    if (area == nullptr || area->IsUnset() || area->IsOffMap() || continents == nullptr)
        return false;
    for (auto it = continents->mAreas.rbegin(); it != continents->mAreas.rend(); ++it) {
        const auto* const rectangle = dynamic_cast<const VHAIRectangleArea*>(it->second);
        if (rectangle != nullptr && rectangle->mScenarioAreaID == area->mID) {
            location.mAreaID = rectangle->mAreaID;
            location.mKind = kAreaLocation;
            return true;
        }
    }
    const long x = area->mAnchor.mX;
    const long y = area->mAnchor.mY;
    if (!continents->IsInside(x, y))
        return false;
    const uint16_t id = continents->FindContinentID(x, y);
    const VHAIContinent* const continent = id != 0 ? continents->GetContinentByID(id) : nullptr;
    if (continent == nullptr)
        return false;
    location.mAreaID = continent->mAreaID;
    location.mKind = kContinentLocation;
    return true;
}

// The object's first unit in list order that exists, is a complex unit and is alive, else its
// first id; 0 for no object or an empty list.
uint64_t TargetUnit(uint64_t objectIndex)
{
    const VHSMObject* const object = VHSMResolveObject(objectIndex);
    if (object == nullptr || object->mUnits.empty())
        return 0;
    for (const uint64_t id : object->mUnits) {
        if (IsAliveComplex(VHCPComplexUnitByID(id)))
            return id;
    }
    return object->mUnits.front();
}

VHUnitClass* ClassAt(uint64_t type)
{
    return type < gUnitClassTableSize ? gUnitClassTable[type] : nullptr;
}

// A requirement for the object's units by its class filter, of a count drawn between its two
// counts; false when the filter names nothing the computer player can raise.
bool ObjectRequirement(const VHSMObject& object, const VHComputerPlayer& player,
                       VHCPUnitRequirement& requirement, int64_t& count)
{
    requirement.Clear();
    requirement.mRole = kDefinedRequirement;
    const uint64_t filter = object.mClassFilter;
    if (filter == 0) {
        if (ClassAt(object.mUnitType) == nullptr)
            return false;
        requirement.mUnitClass = static_cast<int64_t>(object.mUnitType);
    } else if (filter < kVHSMFilterFirstFamily) {
        const long military = player.GetCombatManager()->ChooseMilitaryClass();
        if (military == 0)
            return false;
        requirement.mUnitClass = military;
    } else if (filter < kVHSMFilterFirstKind) {
        requirement.mUnitKind = static_cast<int64_t>(filter - kVHSMFilterFirstFamily);
    } else if (filter < kVHSMFilterFirstSet) {
        requirement.mCode2 = static_cast<int64_t>(filter - kVHSMFilterFirstKind);
    } else {
        return false;
    }
    const long low = static_cast<long>(std::min(object.mMinCount, object.mMaxCount));
    const long high = static_cast<long>(std::max(object.mMinCount, object.mMaxCount));
    count = VHSimulation().GetRandom(low, high);
    requirement.mFirstRef = count;
    requirement.mSecondRef = count;
    return true;
}

// Adds an object's requirement to the strategy and its count to the strategy's size; an object
// of counts 0 and 0 sets the size to 0 and stops the counting from then on.
void AddObjectRequirement(const VHSMObject& object, const VHComputerPlayer& player,
                          VHCPCombatStrategy& strategy, bool& counting)
{
    VHCPUnitRequirement requirement;
    int64_t count = 0;
    if (!ObjectRequirement(object, player, requirement, count))
        return;
    strategy.mRequirements.push_back(requirement);
    if (!counting)
        return;
    if (object.mMinCount == 0 && object.mMaxCount == 0) {
        strategy.mGroupSize = 0;
        strategy.mRemaining = 0;
        counting = false;
        return;
    }
    // The remaining count runs one requirement ahead of the size; the selector sets it again
    // from the size for the scenario's purposes.
    strategy.mGroupSize += count;
    strategy.mRemaining = strategy.mGroupSize + count;
}

// The group is raised when the combat manager takes the task; the computer player's log names
// it and the units its subgroups lead.
void RaiseGroup(VHComputerPlayer& computer, const VHCPAGTask& task,
                const VHCPCombatStrategy& strategy, const std::vector<uint64_t>& units)
{
    VHCPCombatManager* const combat = computer.GetCombatManager();
    if (!combat->IsValidTask(task, strategy, units))
        return;
    const VHCPAttackGroup* const group =
        combat->GetAttackCommander()->CreateGroupFromStrategy(task, strategy, units);
    if (group == nullptr)
        return;
    std::string led;
    VHCPAttackGroupUnitIDs(*group, led);
    VHCPDebugOut("VHSMEffect::CreateAIMilitaryGroup  group %ld of %zu subgroups for player %lu "
                 "against player %ld at time %lu, with units:%s\n",
                 static_cast<long>(group->mID), group->mSubGroups.size(),
                 static_cast<unsigned long>(computer.mPlayerNumber),
                 static_cast<long>(task.GetPlayerID()), VHSimulation().GetGameTime(), led.c_str());
}

} // namespace

void VHSMEffect::ModifyAIMilitaryTarget()
{
    for (VHComputerPlayer* const computer : ChosenCommanders(mPlayers)) {
        VHCPCombatManager* const combat = computer->GetCombatManager();
        VHCPILocation location;
        const uint64_t area = TargetLocation(mAIArea, location) ? location.mAreaID : 0;
        const uint64_t unit = TargetUnit(mAIObject);
        // The combat manager's lists name no unit by an id with its low 32 bits set.
        const uint64_t unitID = unit != 0 ? unit : 0xFFFFFFFFu;
        if (mAddTask) {
            if (!combat->IsValidTarget(area, unitID, mOptionA))
                continue;
            if (mOptionA)
                combat->AddAttackTask(unitID, area);
            else
                combat->AddDefendTask(unitID, area);
        } else if (unit == 0) {
            combat->DropAreaTask(area, false);
        } else {
            combat->DropUnitTask(unit, true);
        }
    }
}

void VHSMEffect::CreateAIMilitaryGroupBase()
{
    // The counting of group sizes stops for the players that follow an object of no units.
    bool counting = true;
    for (VHComputerPlayer* const computer : ChosenCommanders(mPlayers)) {
        VHCPAGTask task;
        task.mMode = 2;
        VHCPILocation location;
        bool located = false;
        VHComplexUnit* target = nullptr;
        if (mUseArea) {
            located = TargetLocation(mAIArea, location);
        } else if (const VHSMObject* const object = VHSMResolveObject(mAIObject)) {
            // From the last to the first: the first live unit in list order is the target.
            for (size_t k = object->mUnits.size(); k-- > 0;) {
                VHComplexUnit* const unit = VHCPComplexUnitByID(object->mUnits[k]);
                if (!IsAliveComplex(unit))
                    continue;
                task.SetUnit(unit);
                target = unit;
            }
        }
        VHCPCombatManager* const combat = computer->GetCombatManager();
        VHPlayer* enemy = nullptr;
        if (located) {
            task.mLocation = location;
            task.mLocation.ResetToArea();
            enemy = combat->GetRandomEnemy();
        } else if (target != nullptr) {
            enemy = target->mPlayer;
            const VHComplexUnit* const placed =
                target->mTransport != nullptr ? target->mTransport : target;
            task.mLocation.SetUnit(placed);
        } else {
            enemy = combat->GetRandomEnemy();
        }
        task.mPlayer = enemy != nullptr && enemy != computer
                           ? enemy
                           : (gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr);
        task.mIsValid = true;
        task.mKind = kVHCPTaskGoTo;
        if (mOptionA && target == nullptr)
            task.mKind = kVHCPTaskAttackPlace;
        else if (mOptionA && target->mPlayer != computer && computer->IsEnemyOf(target->mPlayer))
            task.mKind = kVHCPTaskAttackUnit;

        VHCPCombatStrategy strategy;
        strategy.Reset();
        strategy.mPurpose = mOptionA ? kScenarioAttack : kScenarioDefence;
        strategy.mFavoriteUnits = mOptionB;
        std::vector<uint64_t> units;
        for (size_t k = mGroupObjects.size(); k-- > 0;) {
            VHSMObject* const object = VHSMResolveObject(mGroupObjects[k]);
            if (object == nullptr)
                continue;
            if (object->Evaluate(false) && !object->mUnits.empty()) {
                units.insert(units.end(), object->mUnits.begin(), object->mUnits.end());
                continue;
            }
            AddObjectRequirement(*object, *computer, strategy, counting);
        }
        // Only the player's own live military units join.
        std::vector<uint64_t> kept;
        for (const uint64_t id : units) {
            VHComplexUnit* const unit = VHCPComplexUnitByID(id);
            if (!IsAliveComplex(unit) || unit->mPlayer != computer ||
                !VHCPCombatManager::IsMilitaryTypeUnit(unit))
                continue;
            unit->mAIDetached = false;
            kept.push_back(id);
        }
        RaiseGroup(*computer, task, strategy, kept);
    }
}

void VHSMEffect::BuildObjectBase()
{
    const VHSMObject* const object = VHSMResolveObject(mAIObject);
    bool counting = true;
    for (VHComputerPlayer* const computer : ChosenCommanders(mPlayers)) {
        VHCPAGTask task;
        const VHAIContinentManager* const continents = gContinentManager;
        if (!computer->mTowns.empty()) {
            const VHTown* const town = computer->mTowns.front();
            task.mLocation.mAreaID = town->mAreaID;
            task.mLocation.mKind = kTownLocation;
            task.mLocation.mPlayerIndex = computer->mPlayerNumber;
            task.mLocation.mPoint = town->mHull.mCenter;
        } else {
            uint16_t id = continents != nullptr ? continents->GetLargestContinent(1) : 0;
            if (id == 0 && continents != nullptr)
                id = continents->GetLargestContinent(0);
            const VHAIContinent* const continent =
                id != 0 ? continents->GetContinentByID(id) : nullptr;
            if (continent == nullptr)
                continue;
            task.mLocation.mAreaID = continent->mAreaID;
            task.mLocation.mKind = kContinentLocation;
        }
        VHPlayer* const enemy = computer->GetCombatManager()->GetRandomEnemy();
        task.mPlayer =
            enemy != nullptr ? enemy : (gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr);
        task.mKind = kVHCPTaskGoTo;
        task.mIsValid = true;
        VHCPCombatStrategy strategy;
        strategy.Reset();
        strategy.mPurpose = kBuildPurpose;
        strategy.mFavoriteUnits = false;
        if (object != nullptr)
            AddObjectRequirement(*object, *computer, strategy, counting);
        RaiseGroup(*computer, task, strategy, {});
    }
}

void VHSMEffect::MaintainObject() {}
