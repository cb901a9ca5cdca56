// A guard task for a subgroup that has nothing to do: a pending combat task when the combat
// manager has any, else a forest, an adjacent continent, a hill, a choke point or a threatened
// town near the subgroup, and failing all its own continent; each drawn by its chance.
#include "VHCPDefenseCommander.h"

#include <algorithm>

#include "USort.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPAGTask.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHWorld.h"

namespace {

// Fills one task for one subgroup by trying sources in a fixed order, each later one reached only
// while the task's valid flag is unset. Small helpers find an area by its ID, test its nearness to
// the subgroup's point, draw a random candidate and write the result into the task. Chances come
// from the simulation's generator behind short-circuit tests, so the number of draws a call uses
// depends on which conditions held. The subgroup's mode is set along with the task, except when
// the combat manager supplied it.
constexpr float kTaskChanceStep = 0.05f;
constexpr float kLeastTaskChance = 0.9f;
constexpr float kForestChance = 0.8f;
constexpr float kContinentChance = 0.45f;
constexpr float kHillChance = 0.35f;
// An exclusive limit on a squared distance: 35 * 35 is 1225, so a point exactly 35 away still
// counts as near, while one 36 away (1296) does not.
constexpr long kNearRange = 1226;
constexpr int64_t kAidValue = 3;
constexpr int64_t kGuardValue = 1;

// The kinds of tile a subgroup's kind may take a defend task on.
struct GuardDomains
{
    // DomainsOf fills these three by position, so their order must match its braces.
    bool mLand;
    bool mWater;
    bool mSpace;
};

// Values without a case of their own get land and water but never space.
GuardDomains DomainsOf(int64_t kind)
{
    switch (kind) {
    case 0: return {true, false, false};
    case 1:
    case 3:
    case 6: return {false, true, false};
    case 9:
    case 10: return {false, false, true};
    default: return {true, true, false};
    }
}

// A point inside the hull is near however far it lies from the outline. The bounds test comes
// first to spare the full hull test for points well outside.
bool IsNear(VHAIArea* area, const U2DPoint<long>& p)
{
    if (area->mHull.mBounds.Contains(p) && area->mHull.Contains(p))
        return true;
    return VHAIDistanceSquared(area->GetClosestHullPoint(p), p) < kNearRange;
}

// The ID member is passed as a pointer so that forests and hills share one scan. Null entries are
// skipped, the first match wins, and null comes back when nothing matches, so callers must test
// the result.
template <class Area>
Area* FindByID(const std::vector<Area*>& areas, uint16_t id, uint16_t Area::*field)
{
    for (Area* const area : areas)
        if (area != nullptr && area->*field == id)
            return area;
    return nullptr;
}

// The area must not be null. Setting the valid flag is what stops the later steps of
// AssignSubGroupTask from replacing this choice.
void SetGuardTask(VHCPAGTask& task, int64_t kind, VHAIArea* area, bool secondNumber)
{
    task.mLocation.Clear();
    task.mLocation.mKind = kind;
    task.mLocation.mAreaID = area->mAreaID;
    task.mLocation.mPoint = area->GetRandomPoint();
    task.mKind = kVHCPTaskGoTo;
    // Without the flag the mode keeps whatever value the task already had; it is not reset to 0.
    if (secondNumber)
        task.mMode = 1;
    task.mIsValid = true;
}

template <class Area>
Area* Pick(const std::vector<Area*>& candidates)
{
    // Stops an empty list from asking for a number between 0 and -1, and uses up no random draw.
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(candidates.size()) - 1))];
}

} // namespace

void VHCPDefenseCommander::AssignSubGroupTask(VHCPAttackSubGroup* subGroup, VHCPAGTask& task,
                                              bool continentFlag)
{
    // On this return the task is left exactly as the caller passed it, valid flag included.
    if (subGroup == nullptr || mPlayer == nullptr)
        return;
    const float pc = subGroup->GetGuardContinentPercentage();
    // Drawn once and compared with pc in the combat, choke point and town steps, so a subgroup
    // that roams in one of them roams in the others too.
    const double r = VHSimulation().GetRandom();
    const uint16_t main = subGroup->GetMainContinent();
    VHCPILocation here;
    subGroup->GetLocation(here);
    const U2DPoint<long> p = here.mPoint;
    // Cleared before any step runs, because a flag left over from an earlier task would make the
    // later steps skip themselves.
    task.mIsValid = false;
    // FindThreatenedTown writes its findings through this pointer without a null test. Only the
    // town number it returns is used here.
    VHCPMilitaryAidPackage scratch(mPlayer);
    // Step 1: a pending defend task of the combat manager's, the more likely the more there are
    // (always from ten on), on the subgroup's continent unless it roams.
    VHCPCombatManager* const combat = GetCombatManager();
    const size_t pending = combat != nullptr ? combat->mDefendTasks.size() : 0;
    bool chosen = false;
    if (pending >= 1) {
        // The floor decides for small counts: one pending task gives 0.55, raised to 0.9, and
        // eight give 0.9 by themselves. Nine give 0.95 and ten reach 1.0.
        const float chance =
            std::max(0.5f + kTaskChanceStep * static_cast<float>(pending), kLeastTaskChance);
        if (VHSimulation().GetRandom() < static_cast<double>(chance)) {
            const GuardDomains domains = DomainsOf(subGroup->mKind);
            chosen = combat->ChooseTask(task, domains.mLand, domains.mWater, domains.mSpace,
                                        pc > static_cast<float>(r) ? 0 : main);
            task.mIsValid = chosen;
        }
    }
    // Runs whether or not a combat task was chosen, so the attack group's player replaces any that
    // ChooseTask may have put in the task.
    if (subGroup->mAttackGroup != nullptr)
        task.mPlayer = subGroup->mAttackGroup->mTask.mPlayer;
    if (chosen)
        return;
    VHAIContinentManager* const analysis = gContinentManager;
    VHAIContinent* const continent =
        analysis != nullptr ? analysis->GetContinentByID(main) : nullptr;
    // The path sub-sector kinds that all its units may enter: 4 forests, 3 the crossings.
    const VHCPASGFlags& flags = subGroup->mMoveMask;
    // Step 2: a forest of the continent near the subgroup.
    if (continent != nullptr && flags.MayEnter(4) &&
        VHSimulation().GetRandom() < static_cast<double>(kForestChance)) {
        std::vector<VHAIForest*> candidates;
        for (size_t k = continent->mForestIDs.size(); k-- > 0;) {
            VHAIForest* const forest =
                FindByID(analysis->mForests, continent->mForestIDs[k], &VHAIForest::mForestID);
            if (forest != nullptr && IsNear(forest, p))
                candidates.push_back(forest);
        }
        if (VHAIForest* const forest = Pick(candidates))
            SetGuardTask(task, kVHAIAreaForest, forest, true);
    }
    // Step 3: an adjacent continent near the subgroup.
    if (!task.mIsValid && analysis != nullptr && flags.MayEnter(3) &&
        VHSimulation().GetRandom() < static_cast<double>(kContinentChance)) {
        // The IDs may include ones that no longer resolve to a continent or that equal the
        // subgroup's own, so both cases are filtered out below.
        std::vector<uint16_t> ids;
        analysis->GetAdjacentIDs(ids, main);
        std::vector<VHAIContinent*> candidates;
        for (size_t k = ids.size(); k-- > 0;) {
            VHAIContinent* const other = analysis->GetContinentByID(ids[k]);
            if (other != nullptr && ids[k] != main && IsNear(other, p))
                candidates.push_back(other);
        }
        if (VHAIContinent* const other = Pick(candidates))
            SetGuardTask(task, kVHAIAreaPathArea, other, true);
    }
    // Step 4: a hill of the continent near the subgroup.
    if (!task.mIsValid && continent != nullptr &&
        VHSimulation().GetRandom() < static_cast<double>(kHillChance)) {
        // A continent that is not null implies that analysis is not null either, so its hill list
        // can be read without another test.
        std::vector<VHAIHill*> candidates;
        for (size_t k = continent->mHillIDs.size(); k-- > 0;) {
            VHAIHill* const hill =
                FindByID(analysis->mHills, continent->mHillIDs[k], &VHAIHill::mHillID);
            if (hill != nullptr && IsNear(hill, p))
                candidates.push_back(hill);
        }
        if (VHAIHill* const hill = Pick(candidates))
            SetGuardTask(task, kVHAIAreaHill, hill, true);
    }
    // Step 5: a choke point.
    if (!task.mIsValid && analysis != nullptr &&
        subGroup->GetGuardChokepointPercentage() > static_cast<float>(VHSimulation().GetRandom()) &&
        !analysis->mChokePoints.empty()) {
        // The number of choke points on the home continent that is still few enough to let a
        // roaming subgroup look elsewhere, and also the size of the nearest group it picks from
        // otherwise.
        const int64_t most = mPlayer->mTuning.mDefenseAssignValue;
        std::vector<VHAIChokePoint*> list;
        analysis->GetChokePoints(list, main, false);
        std::vector<VHAIChokePoint*> pick;
        // With no choke point at home and no continentFlag, pick stays empty and the step falls
        // through to the towns. Otherwise, with a limit of 3 and the flag set, a list of 2 sends a
        // roaming subgroup to the wider call, while a list of 5 is cut to the 3 nearest.
        if (list.empty()) {
            if (continentFlag)
                analysis->GetChokePoints(pick, 0, true);
        } else if (!continentFlag) {
            pick = list;
        } else if (static_cast<int64_t>(list.size()) <= most && pc > static_cast<float>(r)) {
            analysis->GetChokePoints(pick, 0, true);
        } else if (here.IsOnMap()) {
            std::vector<std::pair<long, VHAIChokePoint*>> near;
            // Filled from the back of list, so positions in near run opposite to positions in
            // list.
            for (size_t k = list.size(); k-- > 0;)
                near.emplace_back(VHAIDistanceSquared(list[k]->GetClosestPoint(p), p), list[k]);
            // Nearest first; equal distances keep the list's order.
            std::vector<size_t> order(near.size());
            for (size_t k = 0; k < order.size(); ++k)
                order[k] = k;
            // Comparing positions on a tie gives a total order, so the result does not depend on
            // whether USort is stable.
            USort(order.begin(), order.end(), [&near](size_t a, size_t b) {
                return near[a].first < near[b].first || (near[a].first == near[b].first && a < b);
            });
            for (int64_t k = 0; k < most && k < static_cast<int64_t>(order.size()); ++k)
                pick.push_back(near[order[static_cast<size_t>(k)]].second);
        } else {
            pick = list;
        }
        if (VHAIChokePoint* const choke = Pick(pick))
            SetGuardTask(task, kVHAIAreaChokePoint, choke, true);
    }
    bool toTown = false;
    // Step 6: a threatened town of the owner.
    if (!task.mIsValid) {
        URandom& random = VHSimulation().GetGenerator();
        // This draw is separate from r: it decides whether to guard a town at all, while r decides
        // whether towns on other continents count.
        if (subGroup->GetGuardTownPercentage() > static_cast<float>(random.Generate())) {
            const int64_t id =
                FindThreatenedTown(mPlayer, &scratch, pc > static_cast<float>(r) ? 0 : main);
            VHTown* const town = id != 0 ? mPlayer->GetTownByID(static_cast<long>(id)) : nullptr;
            if (town != nullptr) {
                // The subgroup is recorded only if the town already has a package; the task is
                // given either way.
                if (VHCPMilitaryAidPackage* const package = GetPackage(id))
                    package->mSubGroups.push_back(subGroup->mID);
                subGroup->mMode = kAidValue;
                task.mLocation.Clear();
                task.mLocation.mKind = kVHAIAreaTown;
                task.mLocation.mAreaID = town->mAreaID;
                task.mLocation.mPlayerIndex = mPlayer->mPlayerNumber;
                task.mLocation.mPoint = town->GetRandomPoint();
                task.mKind = kVHCPTaskGoTo;
                task.mMode = 1;
                task.mIsValid = true;
                toTown = true;
            }
        }
        // Uses up one more number when no town was taken. Removing it would shift the later
        // numbers drawn from this generator.
        if (!task.mIsValid)
            random.Generate();
    }
    // Step 7: the subgroup's own continent.
    if (!task.mIsValid && continent != nullptr)
        SetGuardTask(task, kVHAIAreaContinent, continent, false);
    // A subgroup sent to a town keeps the aid value set above, and one left without a valid task
    // keeps its old mode.
    if (task.mIsValid && !toTown)
        subGroup->mMode = kGuardValue;
}
