// An attack at a point: which existing subgroups go there, whether a new group is raised for it,
// and what the player who asked hears. The threat map's cells are answered this way.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "GE3DPoint.h"
#include "USort.h"
#include "VHAIArea.h"
#include "VHAIContinentManager.h"
#include "VHCPASGKinds.h"
#include "VHCPASGLand.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatFilters.h"
#include "VHCPCombatManager.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// The chat lines of an attack, by the domain of the first subgroup sent.
constexpr int64_t kChatAirSent = 12330;
constexpr int64_t kChatShipsSent = 12360;
constexpr int64_t kChatSpaceSent = 12390;
constexpr int64_t kChatCannotReach = 12430;
// A subgroup within this squared distance of the point already attacks it.
constexpr int64_t kNearPoint = 301;
// A shore tile within this squared distance of the point lets ships attack it.
constexpr int64_t kNearShore = 36;
constexpr int64_t kMostWaterForSea = 301;
constexpr int64_t kThreatOfGoal = 5;

int64_t SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

int64_t ChatOfDomain(int64_t kind)
{
    switch (kind) {
    case 1:
    case 6: return kChatShipsSent;
    case 2:
    case 5: return kChatAirSent;
    case 9: return kChatSpaceSent;
    default: return kVHChatArmySent;
    }
}

bool IsWaterTile(long kind)
{
    return kind == kVHTileKindWater || kind == kVHTileKindWaterNegative ||
           kind == kVHTileKindWaterPositive;
}

// The subgroups by squared distance of their positions to the point, nearest first; equal
// distances keep their order.
void SortByDistance(std::vector<VHCPAttackSubGroup*>& subGroups, const U2DPoint<long>& point)
{
    std::vector<std::pair<int64_t, VHCPAttackSubGroup*>> keyed;
    keyed.reserve(subGroups.size());
    for (VHCPAttackSubGroup* const subGroup : subGroups)
        keyed.emplace_back(SquaredDistance(subGroup->GetPosition(), point), subGroup);
    // Nearest first; equal distances keep the subgroups' order (their places in the list).
    std::vector<size_t> order(keyed.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    USort(order.begin(), order.end(), [&keyed](size_t a, size_t b) {
        return keyed[a].first < keyed[b].first || (keyed[a].first == keyed[b].first && a < b);
    });
    for (size_t k = 0; k < order.size(); ++k)
        subGroups[k] = keyed[order[k]].second;
}

// The subgroups of the ordinary groups (not area groups) that pass the test, groups and subgroups
// each from the last to the first.
std::vector<VHCPAttackSubGroup*>
OrdinarySubGroups(const VHCPAttackCommander& commander,
                  const std::function<bool(const VHCPAttackSubGroup&)>& accepts)
{
    std::vector<VHCPAttackSubGroup*> out;
    const auto& groups = commander.mGroups;
    for (size_t g = groups.size(); g-- > 0;) {
        if (groups[g]->mContinent != 0)
            continue;
        const auto& subGroups = groups[g]->mSubGroups;
        for (size_t s = subGroups.size(); s-- > 0;)
            if (accepts(*subGroups[s]))
                out.push_back(subGroups[s]);
    }
    return out;
}

} // namespace

bool VHCPCombatManager::Attack(VHPlayer* player, const U2DPoint<long>& point, bool newGroup,
                               bool announce, bool land, bool air, bool sea)
{
    return Attack(player, point, newGroup, announce, land, air, sea, false);
}

bool VHCPCombatManager::Attack(VHPlayer* player, const U2DPoint<long>& point, bool newGroup,
                               bool announce, bool land, bool air, bool sea, bool space)
{
    if (mPlayer == nullptr)
        return false;
    const unsigned long now = VHSimulation().GetGameTime();
    VHAIContinentManager* const continents = gContinentManager;
    VHAIContinent* const continent =
        continents != nullptr
            ? continents->GetContinentByID(continents->GetContinentID(point.mX, point.mY))
            : nullptr;
    const long tileKind = VHAIGetTileKind(point);

    VHCPAGTask task;
    task.mPlayer = GetRandomEnemy();
    task.mKind = kVHCPTaskAttackAtPoint;
    task.mMode = 2;
    task.mLocation = VHCPILocation(point);
    task.mIsValid = true;

    // Whether a new group may go: never to a border or off the analysed map; anywhere on a map
    // without space; otherwise not onto space tiles.
    bool raise = false;
    int64_t message = kVHChatNothingToSend;
    if (continent != nullptr && continent->mContinentKind != kVHContinentBorder) {
        raise = continents->mNumSpaceTiles == 0 || tileKind != kVHTileKindSpace;
        if (!raise)
            message = kChatCannotReach;
    }

    std::vector<VHCPAttackSubGroup*> chosen;
    if (raise) {
        // Ships only where the point is water or near a shore of a map with water enough.
        bool seaAllowed = IsWaterTile(tileKind);
        if (!seaAllowed && continents->mNumWaterTiles >= kMostWaterForSea) {
            const std::vector<U2DPoint<long>>& shore = continent->mShoreTiles;
            for (size_t k = shore.size(); k-- > 0 && !seaAllowed;)
                seaAllowed = SquaredDistance(shore[k], point) <= kNearShore;
        }
        bool spaceAllowed = false;
        if (tileKind == kVHTileKindSpace) {
            spaceAllowed = true;
            land = sea = air = false;
        }
        const VHCPCMSubGroupFilter filter(seaAllowed, spaceAllowed, land, sea, air, space);
        std::vector<VHCPAttackSubGroup*> candidates =
            OrdinarySubGroups(*mAttackCommander, [&filter](const VHCPAttackSubGroup& subGroup) {
                return filter.Accepts(subGroup);
            });
        SortByDistance(candidates, point);
        // A subgroup on its way home goes together with the next one.
        for (VHCPAttackSubGroup* const subGroup : candidates) {
            chosen.push_back(subGroup);
            if (subGroup->mState != 3000 && subGroup->mState != 3004)
                break;
        }
    } else {
        // The subgroups already attacking a point: the nearest whose task lapses or that stands
        // near this point takes it.
        std::vector<VHCPAttackSubGroup*> attacking =
            OrdinarySubGroups(*mAttackCommander, [](const VHCPAttackSubGroup& subGroup) {
                return !subGroup.mUnits.empty() && subGroup.mState != kVHCPASGAboard &&
                       subGroup.mTask.mIsValid && subGroup.mTask.mKind == kVHCPTaskAttackAtPoint;
            });
        SortByDistance(attacking, point);
        for (VHCPAttackSubGroup* const subGroup : attacking) {
            // The task is tested again at once.
            subGroup->mTaskCheckTime = 0;
            subGroup->CheckTask(now);
            if (!subGroup->mTask.mIsValid ||
                (!subGroup->mUnits.empty() &&
                 SquaredDistance(subGroup->GetPosition(), point) < kNearPoint)) {
                chosen.push_back(subGroup);
                break;
            }
        }
    }

    // The player asked hears it on its own machine.
    const long recipient = player != nullptr ? static_cast<long>(player->mPlayerNumber) : -1;
    if (chosen.empty()) {
        raise = raise && newGroup;
        if (announce && player != nullptr)
            SendChat(message, recipient);
    } else {
        if (announce && player != nullptr)
            SendChat(ChatOfDomain(chosen.front()->mKind), recipient);
        for (size_t k = chosen.size(); k-- > 0;)
            chosen[k]->SetTask(task);
    }
    const bool raised = raise && mAttackCommander->CreateGroup(task, 0) != nullptr;
    return raised || !chosen.empty();
}

void VHCPCombatManager::NoteThreat(VHComplexUnit* unit, bool useGoal)
{
    if (unit == nullptr || mPlayer == nullptr || !mNoteThreats || gLoadingSavedGame ||
        gWorldClearing || mPlayer->mOutOfGame || gWorld == nullptr || unit->mTileX == -10000)
        return;
    ++mThreatsNoted;
    U2DPoint<long> cell(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    int64_t weight = 1;
    if (useGoal && unit->mCurrentGoal != nullptr) {
        GE3DPoint goal;
        unit->mCurrentGoal->GetGoalLocation(goal);
        if (goal.x > 0.0f || goal.y > 0.0f) {
            cell = U2DPoint<long>(static_cast<long>(std::floor(goal.x)),
                                  static_cast<long>(std::floor(goal.y)));
            weight = kThreatOfGoal;
        }
    }
    const auto [at, added] = mThreatMap.emplace(cell, weight);
    if (added)
        return;
    at->second += weight;
    if (at->second <= kThreatToAnswer)
        return;
    // Answered at the unit's own tile, and forgotten.
    mThreatMap.erase(at);
    Attack(mPlayer,
           U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)), false,
           false, true, true, true, true);
}

long VHCPCombatManager::CoverLanding(VHCPAttackSubGroup* subGroup)
{
    const auto* const land = dynamic_cast<const VHCPASGLand*>(subGroup);
    VHMap* const map = VHAIWorldMap();
    if (land == nullptr || map == nullptr)
        return 0;
    const U2DPoint<long> landing = land->mUnloadLocation.mPoint;
    if (map->GetTile(landing.mX, landing.mY) == nullptr)
        return 0;
    // Under an air transport, aircraft and ships cover the landing in two calls; otherwise one.
    const VHCPAttackSubGroup* transport = nullptr;
    if (land->mTransportID != 0 && land->mAttackGroup != nullptr) {
        for (const VHCPAttackSubGroup* const other : land->mAttackGroup->mSubGroups)
            if (other->mID == land->mTransportID)
                transport = other;
    }
    if (dynamic_cast<const VHCPASGAirTransport*>(transport) != nullptr) {
        Attack(mPlayer, landing, false, false, false, true, false, true);
        Attack(mPlayer, landing, false, false, false, false, true, true);
    } else {
        Attack(mPlayer, landing, false, false, false, true, true, true);
    }
    return 0;
}
