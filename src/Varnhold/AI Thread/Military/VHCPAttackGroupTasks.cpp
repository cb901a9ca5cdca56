// The attack group's task searches for its subgroups: a fresh task by domain (land, sea, air)
// with its fallbacks, and the targets each domain looks for.
#include <algorithm>
#include <utility>

#include "USort.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIFOBestInfluenceRegionToAirStrike.h"
#include "VHAIFOBestInfluenceRegionToAttack.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): the member forwards through its slot to its own body.
VHModOverridable* const sAssignTaskSlot = VHModMemberSlot<&VHCPAttackGroup::AssignTaskBase>::Add(
    "VHCPAttackGroup::AssignTask", kVHOverridableComputerPlayer);

constexpr uint8_t kWaterContinent = 2;
constexpr int64_t kContinentArea = 1;

// Null without a world, so callers must test the map before looking up tiles.
VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

VHCPCombatManager* CombatOf(const VHCPAttackGroup* group)
{
    return group->mCommander != nullptr ? group->mCommander->mCombatManager : nullptr;
}

// Null also stands for a missing manager, an unknown ID or a continent of another kind, so one
// null test covers all of them.
const VHAIContinent* WaterContinent(uint16_t id)
{
    const VHAIContinent* const continent =
        gContinentManager != nullptr ? gContinentManager->GetContinentByID(id) : nullptr;
    return continent != nullptr && continent->mContinentKind == kWaterContinent ? continent
                                                                                : nullptr;
}

// A task of kind at a random point of the continent, valid.
void TaskOnContinent(VHCPAGTask& task, const VHAIContinent* continent, int32_t kind)
{
    // The random point is asked of a non-const continent, hence the cast. The callers hold const
    // pointers.
    VHAIContinent* const area = const_cast<VHAIContinent*>(continent);
    task.mLocation.Clear();
    task.mLocation.mPoint = area->GetRandomPoint();
    task.mLocation.mAreaID = continent->mAreaID;
    task.mLocation.mKind = kContinentArea;
    task.mKind = kind;
    task.mIsValid = true;
}

// The task player's live units on the continent, in the player's own order.
void KnownUnitsOn(const VHPlayer* player, uint16_t continent, std::vector<VHComplexUnit*>& out)
{
    // Emptied before the checks, so a caller can reuse one list for several continents without
    // keeping units of the last. Continent 0 counts as no continent and gives an empty list.
    out.clear();
    if (player == nullptr || gContinentManager == nullptr || continent == 0)
        return;
    for (VHComplexUnit* unit = player->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player->GetNextComplexUnit(unit)) {
        if (VHCPIsLiveUnit(unit) && gContinentManager->GetContinentID(unit) == continent)
            out.push_back(unit);
    }
}

// Kind 7 against a random one of the units.
bool AttackOneOf(const std::vector<VHComplexUnit*>& units, VHCPAGTask& task)
{
    // On false the task isn't touched, so it stays invalid and the caller's next fallback can
    // still fill it.
    if (units.empty())
        return false;
    VHComplexUnit* const unit = units[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(units.size()) - 1))];
    task.mLocation.Clear();
    task.mLocation.mPoint = U2DPoint<long>(unit->mTileX, unit->mTileY);
    task.mKind = kVHCPTaskAttackUnit;
    task.SetUnit(unit);
    task.mIsValid = true;
    return true;
}

// The home task at the subgroup's gather point, or at its position when that point is off the
// map.
void HomeTask(VHCPAttackSubGroup* subGroup, VHCPAGTask& task, bool checkMap)
{
    task.mKind = kVHCPTaskHome;
    task.mLocation = subGroup->mGatherPoint;
    task.mIsValid = true;
    VHMap* const map = WorldMap();
    // Only the land path asks for this check. Without it, or without a map, the gather point is
    // used as it stands.
    if (checkMap && map != nullptr && map->GetTileAtLocation(task.mLocation.mPoint) == nullptr) {
        task.mLocation.Clear();
        task.mLocation.mPoint = subGroup->GetPosition();
    }
}

// Orders the locations by score, highest first, equal scores in their first order.
template <typename Scorer>
void OrderByScore(std::vector<VHCPILocation>& locations, const Scorer& scorer)
{
    // Each location is scored once, before the sort, and paired with its index. The index breaks
    // ties, so the result doesn't depend on the sort being stable: scores 2, 5 and 5 give the
    // order 1, 2, 0.
    std::vector<std::pair<float, size_t>> scored;
    scored.reserve(locations.size());
    for (size_t i = 0; i < locations.size(); ++i)
        scored.emplace_back(scorer.Score(locations[i]), i);
    // Best first; equal scores keep the locations' order (the second of each pair).
    USort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    std::vector<VHCPILocation> ordered;
    ordered.reserve(locations.size());
    for (const auto& entry : scored)
        ordered.push_back(locations[entry.second]);
    locations.swap(ordered);
}

} // namespace

// Takes over only the target player. Kind, place and validity are left to the search that fills
// the task, so the group's own aim isn't passed on by accident.
VHCPAGTask VHCPAttackGroup::NewSubGroupTask() const
{
    VHCPAGTask task;
    task.mPlayer = mTask.mPlayer;
    return task;
}

void VHCPAttackGroup::AssignTask(VHCPAttackSubGroup* subGroup)
{
    VHModMemberSlot<&VHCPAttackGroup::AssignTaskBase>::Call(sAssignTaskSlot, this, subGroup);
}

// The first type that matches decides the search. A subgroup that is none of the three keeps the
// task it has.
void VHCPAttackGroup::AssignTaskBase(VHCPAttackSubGroup* subGroup)
{
    if (subGroup == nullptr)
        return;
    if (dynamic_cast<VHCPASGLand*>(subGroup) != nullptr)
        AssignLandTask(subGroup);
    else if (dynamic_cast<VHCPASGSea*>(subGroup) != nullptr)
        AssignSeaTask(subGroup);
    else if (dynamic_cast<VHCPASGAir*>(subGroup) != nullptr)
        AssignAirTask(subGroup);
}

// Tries an attack first, then the defense commander, then a random point on the group's continent,
// then home. Each step runs only while the task is still invalid, so the order is the order of
// preference.
void VHCPAttackGroup::AssignLandTask(VHCPAttackSubGroup* subGroup)
{
    VHCPILocation current;
    subGroup->GetLocation(current);
    VHCPAGTask task = NewSubGroupTask();
    const unsigned long now = VHSimulation().GetGameTime();
    bool held = false;
    // Mode 1 skips the attack search. Mode 0 is tried again on each call, so a subgroup that found
    // nothing earlier can still turn to attack.
    if (subGroup->mMode == 0 || subGroup->mMode == 2) {
        VHCPILocation target;
        if (FindLandTarget(subGroup, current, target)) {
            subGroup->mMode = 2;
            task.mKind = kVHCPTaskAttackPlace;
            task.mLocation = target;
            task.mIsValid = true;
            // The task has to be set before CheckTask, which judges the one the subgroup holds.
            subGroup->SetTask(task);
            held = subGroup->CheckTask(now);
            if (!held) {
                // A refused attack must be marked invalid, or the fallbacks below would take it
                // for a finished choice and the subgroup would be given it again.
                task.mIsValid = false;
                subGroup->mMode = 0;
            }
        } else {
            subGroup->mMode = 0;
        }
    }
    if (!held) {
        VHCPCombatManager* const combat = CombatOf(this);
        VHCPDefenseCommander* const defense =
            combat != nullptr ? combat->GetDefenseCommander() : nullptr;
        // The commander may fill the task or leave it invalid, so validity is tested again
        // afterwards. The last argument tells it whether the group is tied to a continent.
        if (defense != nullptr)
            defense->AssignSubGroupTask(subGroup, task, mContinent != 0);
        // Applies to groups tied to a continent. Those have mContinent set, and FindLandTarget
        // gives them no attack target.
        if (!task.mIsValid && mContinent != 0 && gContinentManager != nullptr) {
            const VHAIContinent* const continent = gContinentManager->GetContinentByID(mContinent);
            if (continent != nullptr)
                TaskOnContinent(task, continent, kVHCPTaskGoTo);
        }
        if (!task.mIsValid)
            HomeTask(subGroup, task, true);
    }
    // After a held attack the same task is handed over a second time (a second aggression draw).
    subGroup->SetTask(task);
}

// Finds the best scored town the subgroup can reach. A group tied to a continent, or a subgroup
// without a valid location, gets none, and out is then left cleared.
bool VHCPAttackGroup::FindLandTarget(VHCPAttackSubGroup* subGroup, VHCPILocation& current,
                                     VHCPILocation& out)
{
    out.Clear();
    if (mContinent != 0 || !current.IsValid())
        return false;
    std::vector<VHCPILocation> targets;
    GetTargetLocations(targets);
    FilterTargets(targets);
    if (targets.empty())
        return false;
    OrderByScore(targets, VHAIFOBestInfluenceRegionToAttack(subGroup, current.mPoint));
    for (const VHCPILocation& target : targets) {
        // Reach is tested in score order and stops at the first success, so lower ranked towns
        // cost no further test.
        if (subGroup->CanReach(target)) {
            out = target;
            return true;
        }
    }
    return false;
}

bool VHCPAttackGroup::FindSeaTarget(VHCPAttackSubGroup*, VHCPILocation&, VHCPILocation& out)
{
    out.Clear();
    return false;
}

// The share grows by 0.05 per defend task from 0.5, with 0.9 as the lowest result: 4 tasks give
// 0.7, which becomes 0.9, and 9 tasks give 0.95.
double VHCPAttackGroup::SeaTaskChoiceShare(size_t defendTasks)
{
    const double p = 0.5 + static_cast<double>(0.05f) * static_cast<double>(defendTasks);
    if (p < static_cast<double>(0.9f))
        return static_cast<double>(0.9f);
    return static_cast<double>(static_cast<float>(p));
}

// Tries in turn a known enemy unit, a defend task, a random point on water and home. The random
// draws depend on which steps are reached, so moving a step changes the draws that follow.
void VHCPAttackGroup::AssignSeaTask(VHCPAttackSubGroup* subGroup)
{
    VHCPILocation current;
    subGroup->GetLocation(current);
    VHCPAGTask task = NewSubGroupTask();
    VHSimulationHost& simulation = VHSimulation();
    const uint16_t main = subGroup->GetMainContinent();
    std::vector<uint16_t> connected;
    if (gContinentManager != nullptr)
        gContinentManager->GetConnectedIDs(connected, main);
    // About one draw in four goes hunting for a unit of the target player, first on the subgroup's
    // main continent.
    if (simulation.GetRandom() <= 0.25) {
        std::vector<VHComplexUnit*> known;
        KnownUnitsOn(mTask.mPlayer, main, known);
        if (!AttackOneOf(known, task)) {
            for (size_t i = connected.size(); i-- > 0;) {
                if (WaterContinent(connected[i]) == nullptr)
                    continue;
                KnownUnitsOn(mTask.mPlayer, connected[i], known);
                AttackOneOf(known, task);
                // The search ends at the first water continent met from the end of the list, even
                // when no target unit is there. The task then stays invalid and the later steps
                // take over.
                break;
            }
        }
    }
    bool chosen = false;
    VHCPCombatManager* const combat = CombatOf(this);
    // The draw is taken whenever the task is still invalid, before the combat manager is tested.
    // Leaving it out would shift the random numbers that follow.
    if (!task.mIsValid && simulation.GetRandom() <= 1.0 && combat != nullptr &&
        !combat->mDefendTasks.empty()) {
        const double p = SeaTaskChoiceShare(combat->mDefendTasks.size());
        // A true result skips the water search below, but the home task still steps in if the task
        // was left invalid.
        if (p > simulation.GetGenerator().Generate())
            chosen = combat->ChooseTask(task, false, true, false, main);
    }
    if (!chosen && !task.mIsValid) {
        if (const VHAIContinent* const water = WaterContinent(main)) {
            TaskOnContinent(task, water, kVHCPTaskGoTo);
        } else {
            // The loop goes on after a hit, so a later match overwrites an earlier one. The water
            // continent nearest the front of the list is the one that stays, and a random point is
            // drawn for each on the way.
            for (size_t i = connected.size(); i-- > 0;) {
                if (const VHAIContinent* const other = WaterContinent(connected[i]))
                    TaskOnContinent(task, other, kVHCPTaskGoTo);
            }
        }
    }
    if (!task.mIsValid)
        HomeTask(subGroup, task, false);
    subGroup->SetTask(task);
}

// Unlike the land search, this neither reads nor changes the subgroup's mode, and it sets the task
// once without CheckTask. The defense commander is asked only when no air target was found.
void VHCPAttackGroup::AssignAirTask(VHCPAttackSubGroup* subGroup)
{
    VHCPILocation current;
    subGroup->GetLocation(current);
    VHCPAGTask task = NewSubGroupTask();
    VHCPILocation target;
    if (FindAirTarget(subGroup, current, target)) {
        task.mKind = kVHCPTaskAttackPlace;
        task.mLocation = target;
        task.mIsValid = true;
    } else {
        VHCPCombatManager* const combat = CombatOf(this);
        VHCPDefenseCommander* const defense =
            combat != nullptr ? combat->GetDefenseCommander() : nullptr;
        if (defense != nullptr)
            defense->AssignSubGroupTask(subGroup, task, mContinent != 0);
    }
    if (!task.mIsValid)
        HomeTask(subGroup, task, false);
    subGroup->SetTask(task);
}

bool VHCPAttackGroup::FindAirTarget(VHCPAttackSubGroup* subGroup, VHCPILocation& current,
                                    VHCPILocation& out)
{
    out.Clear();
    // Built before the targets are known, so its random draw is taken even when there turns out to
    // be nothing to strike.
    const VHAIFOBestInfluenceRegionToAirStrike scorer(subGroup, current.mPoint,
                                                      VHSimulation().GetRandom());
    std::vector<VHCPILocation> targets;
    GetTargetLocations(targets);
    FilterTargets(targets);
    if (targets.empty())
        return false;
    auto* const air = dynamic_cast<VHCPASGAir*>(subGroup);
    // Without an air subgroup there is no reach filter to ask, so the first location is taken
    // unscored.
    if (air == nullptr) {
        out = targets.front();
        return true;
    }
    std::vector<VHCPILocation> reachable;
    // Reach is settled before scoring, so the front of the ordered list can be taken without
    // another test. The list may be empty after the swap, hence the second check.
    air->FilterReachableLocations(targets, reachable);
    targets.swap(reachable);
    if (targets.empty())
        return false;
    OrderByScore(targets, scorer);
    out = targets.front();
    return true;
}
