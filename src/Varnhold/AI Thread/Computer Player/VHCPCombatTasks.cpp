// The combat manager's tasks on a unit or a player: it takes existing subgroups from their tasks
// and raises attack groups against (or for the defence of) one unit.
#include "VHCPCombatManager.h"

#include <cmath>
#include <utility>
#include <vector>

#include "VHCPAGTask.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatFilters.h"
#include "VHCPDefenseCommander.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHInfluenceTable.h"
#include "VHSimulationHost.h"
#include "VHTechTreeNode.h"
#include "VHTeam.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHVictoryCondition.h"
#include "VHWorld.h"

namespace {

constexpr long kWonderNodeKind = 4;
// Attack groups raised against a wonder when every subgroup answers.
constexpr int kWonderGroups = 5;
// Fewer collected subgroups than this never answer a wonder of a team short of victory.
constexpr size_t kLeastResponders = 4;
constexpr long kStandingBuildingBonus = 5000;
constexpr long kOtherUnitBonus = 10;
constexpr long kFortificationSet = 9;

// The wonders that the players of the unit owner's team hold together.
unsigned long TeamWonders(const VHPlayer* owner)
{
    if (gWorld == nullptr || owner == nullptr)
        return 0;
    const long team = owner->GetTeamIndex();
    unsigned long wonders = 0;
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player != nullptr && player->GetTeamIndex() == team)
            wonders += player->GetNumWonderUnits();
    }
    return wonders;
}

// The town of the unit's owner nearest to the unit; null when the owner has none.
VHTown* NearestTown(const VHComplexUnit* unit)
{
    if (unit->mPlayer == nullptr)
        return nullptr;
    U2DPoint<long> closest;
    return unit->mPlayer->GetNearestTown(
        U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)), closest);
}

// A task against or for the unit: its owner (or the given player), its tile, active.
VHCPAGTask UnitTask(VHComplexUnit* unit, VHPlayer* player, int32_t kind, int32_t mode)
{
    VHCPAGTask task;
    task.mPlayer = player;
    task.mKind = kind;
    task.mMode = mode;
    task.SetUnit(unit);
    task.mLocation.SetUnit(unit);
    task.mIsValid = true;
    return task;
}

// A special game sends no wonder lines.
bool SpecialGame()
{
    return gWorld != nullptr && gWorld->mGameOptions.mScenarioGame;
}

// The player of this machine, or none.
VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

} // namespace

bool VHCPCombatManager::IsWonder(const VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    const VHTechTreeNode* const node =
        VHCPTechnologyOf(static_cast<const VHPlayer*>(unit->mPlayer), unit->mUnitClass);
    return node != nullptr && node->GetKind() == kWonderNodeKind;
}

bool VHCPCombatManager::IsWonderTarget(const VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    // A class that no node of the owner's tree makes counts as a wonder, as a scenario's unique
    // building does.
    const VHTechTreeNode* const node =
        VHCPTechnologyOf(static_cast<const VHPlayer*>(unit->mPlayer), unit->mUnitClass);
    return node == nullptr || node->GetKind() == kWonderNodeKind;
}

VHPlayer* VHCPCombatManager::GetRandomEnemy() const
{
    if (gWorld == nullptr || mPlayer == nullptr)
        return nullptr;
    std::vector<VHPlayer*> enemies;
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other != nullptr && other != mPlayer && !other->mOutOfGame && mPlayer->IsEnemyOf(other))
            enemies.push_back(other);
    }
    if (enemies.empty())
        return nullptr;
    if (enemies.size() == 1)
        return enemies.front();
    return enemies[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(enemies.size()) - 1))];
}

void VHCPCombatManager::CollectSubGroups(const VHCPCMKindFilter& filter,
                                         std::vector<VHCPAttackSubGroup*>& out) const
{
    const auto& groups = mAttackCommander->mGroups;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        const auto& subGroups = (*group)->mSubGroups;
        for (auto subGroup = subGroups.rbegin(); subGroup != subGroups.rend(); ++subGroup) {
            if (filter.Accepts(**subGroup))
                out.push_back(*subGroup);
        }
    }
}

VHComplexUnit* VHCPCombatManager::ChooseTargetUnit(VHPlayer* player) const
{
    if (player == nullptr)
        return nullptr;
    const VHInfluenceTable* const influence =
        gWorld != nullptr ? gWorld->GetInfluenceTable() : nullptr;
    VHComplexUnit* best = nullptr;
    int64_t bestScore = 0;
    for (VHComplexUnit* unit = player->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player->GetNextComplexUnit(unit)) {
        VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr)
            continue;
        const VHTechTreeNode* const node = VHCPTechnologyOf(player, unitClass);
        if (node == nullptr || node->GetKind() == kWonderNodeKind)
            continue;
        const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        int64_t score =
            influence != nullptr
                ? influence->GetTileValue(static_cast<uint64_t>(player->mPlayerNumber), tile)
                : 0;
        score += unitClass->mInfluence;
        const bool standingBuilding =
            unitClass->IsLandBuilding() &&
            !gUnitSetManager.Contains(static_cast<long>(unitClass->mUnitType), kFortificationSet) &&
            unitClass->mMaxVelocity == 0.0f;
        score += standingBuilding ? kStandingBuildingBonus : kOtherUnitBonus;
        if (best == nullptr || score > bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    return best;
}

size_t VHCPCombatManager::ResponseCount(size_t n, int64_t difficulty, bool defend)
{
    // Attacking, the harder player sends more; defending, the easier one does.
    static const float kAttack[3][2] = {{0.05f, 0.1f}, {0.1f, 0.25f}, {0.25f, 0.4f}};
    static const float kDefend[3][2] = {{0.3f, 0.4f}, {0.2f, 0.3f}, {0.1f, 0.15f}};
    float share = 0.0f;
    if (difficulty >= 0 && difficulty <= 2) {
        const float* const range = (defend ? kDefend : kAttack)[difficulty];
        share = VHSimulation().GetRandom(range[0], range[1]);
    }
    const size_t count = static_cast<size_t>(std::ceil(share * static_cast<float>(n)));
    return count < n ? count : n;
}

void VHCPCombatManager::AttackUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || mPlayer == nullptr || unit->mUnitClass == nullptr)
        return;
    const VHCPAGTask task = UnitTask(unit, unit->mPlayer, kVHCPTaskAttackOneUnit, 3);
    VHTown* const town = NearestTown(unit);
    const VHCPCMKindFilter filter(town != nullptr && town->mNearWater != 0,
                                  town != nullptr && town->mNearSpace != 0);
    std::vector<VHCPAttackSubGroup*> collected;
    CollectSubGroups(filter, collected);
    const bool wonder = IsWonderTarget(unit);
    const int64_t threshold = gWorld != nullptr ? gWorld->mGameOptions.mWondersForVictory : 0;
    const bool limited = wonder && static_cast<int64_t>(TeamWonders(unit->mPlayer)) < threshold;
    size_t taken = collected.size();
    if (!limited) {
        mWonderRace = true;
    } else {
        taken = town != nullptr && collected.size() >= kLeastResponders
                    ? ResponseCount(collected.size(), mPlayer->mDifficulty, false)
                    : 0;
    }
    for (size_t k = taken; k-- > 0;)
        collected[k]->SetTask(task);
    const int groups = wonder && !limited ? kWonderGroups : 1;
    for (int k = 0; k < groups; ++k)
        mAttackCommander->CreateGroup(task, 0);
    // The threat against a wonder, before the race's first attack: on the owner's machine, and on
    // the machine of a player at peace with the owner while the race is on. Every machine speaks
    // the line, so that the silence and wording move alike; the others do not show it.
    if (wonder && mWonderAttackTimes.empty() && !SpecialGame() && unit->mPlayer != nullptr) {
        VHPlayer* const local = LocalPlayer();
        const bool shown = unit->mPlayer == local ||
                           (local != nullptr && !local->IsEnemyOf(unit->mPlayer) && mWonderRace);
        SendChat(kVHChatWonderThreat,
                 static_cast<long>(shown && local != nullptr ? local->mPlayerNumber
                                                             : unit->mPlayer->mPlayerNumber));
    }
}

void VHCPCombatManager::DefendUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || mPlayer == nullptr || unit->mUnitClass == nullptr)
        return;
    const VHCPAGTask task = UnitTask(unit, GetRandomEnemy(), kVHCPTaskDefendUnit, 2);
    VHTown* const town = NearestTown(unit);
    const VHCPCMKindFilter filter(town != nullptr && town->mNearWater != 0,
                                  town != nullptr && town->mNearSpace != 0);
    std::vector<VHCPAttackSubGroup*> collected;
    CollectSubGroups(filter, collected);
    const int64_t threshold = gWorld != nullptr ? gWorld->mGameOptions.mWondersForVictory : 0;
    size_t taken = collected.size();
    if (IsWonderTarget(unit) && static_cast<int64_t>(TeamWonders(unit->mPlayer)) < threshold) {
        taken = town != nullptr && collected.size() >= kLeastResponders
                    ? ResponseCount(collected.size(), mPlayer->mDifficulty, true)
                    : 0;
    }
    for (size_t k = taken; k-- > 0;)
        collected[k]->SetTask(task);
    mAttackCommander->CreateGroup(task, 1);
    // The promise to defend a wonder, shown to its owner.
    if (IsWonderTarget(unit) && !SpecialGame() && unit->mPlayer != nullptr)
        SendChat(kVHChatDefendWonder, static_cast<long>(unit->mPlayer->mPlayerNumber));
}

void VHCPCombatManager::AttackPlayer(VHPlayer* player)
{
    if (player == nullptr || mPlayer == nullptr || player == mPlayer || player->mOutOfGame ||
        mPlayer->mOutOfGame || !mPlayer->IsEnemyOf(player))
        return;
    VHComplexUnit* const target = ChooseTargetUnit(player);
    if (target != nullptr && target->mPlayer != nullptr && !target->mPlayer->mOutOfGame)
        AttackUnit(target);
    // The challenge is answered to the challenger, on its own machine.
    SendChat(kVHChatChallengeAnswer, static_cast<long>(player->mPlayerNumber));
    // A war declared: the defence's next planning and reinforcements come sooner.
    mDefenseCommander->HurryAid();
}

void VHCPCombatManager::DefendPlayer(VHPlayer* player)
{
    if (player == nullptr || player->mOutOfGame)
        return;
    VHComplexUnit* const target = ChooseTargetUnit(player);
    if (target == nullptr)
        return;
    DefendUnit(target);
    mDefenseCommander->HurryAid();
}

void VHCPCombatManager::RespondToUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || mPlayer == nullptr || mPlayer->mOutOfGame || unit->mPlayer == nullptr ||
        unit->mPlayer->mOutOfGame)
        return;
    if (unit->mPlayer != mPlayer && mPlayer->IsEnemyOf(unit->mPlayer)) {
        // An enemy's wonder: the next attack cycle answers it too, and in all-out mode a wonder
        // of the racing team is attacked every race interval from now on.
        mWonderResponse = true;
        AttackUnit(unit);
        if (mWonderRace && mWonderAttackTimes.empty())
            mWonderAttackTimes.push_back(VHSimulation().GetGameTime() + kWonderRaceInterval);
        return;
    }
    DefendUnit(unit);
}

void VHCPCombatManager::UpdateWonderRace(unsigned long now)
{
    if (!mWonderRace || gWorld == nullptr || mPlayer == nullptr)
        return;
    // The hostile teams in the order their first member stands in the player table.
    std::vector<long> teams;
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        const VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other == nullptr || other->mOutOfGame || other == mPlayer || !mPlayer->IsEnemyOf(other))
            continue;
        const long team = other->GetTeamIndex();
        bool known = false;
        for (const long seen : teams)
            known = known || seen == team;
        if (!known)
            teams.push_back(team);
    }
    // The race goes on while one of them (the last in that order first) has enough wonders.
    mWonderRace = false;
    long racing = -1;
    for (size_t k = teams.size(); k-- > 0 && !mWonderRace;) {
        const long team = teams[k];
        if (team < 0 || static_cast<size_t>(team) >= gWorld->mTeams.size())
            continue;
        const VHVCWonder* const condition = gWorld->mTeams[team].GetVictoryCondition();
        if (condition != nullptr && condition->HasEnoughWonders()) {
            racing = team;
            mWonderRace = true;
        }
    }
    if (!mWonderRace) {
        mWonderAttackTimes.clear();
        return;
    }
    if (mWonderAttackTimes.empty() || now < mWonderAttackTimes.back())
        return;
    std::vector<VHComplexUnit*> wonders;
    for (long slot = static_cast<long>(gWorld->mNumPlayers) - 1; slot >= 1; --slot) {
        VHPlayer* const member = gWorld->GetPlayer(slot);
        if (member == nullptr || member->GetTeamIndex() != racing)
            continue;
        for (VHComplexUnit* unit = member->GetNextComplexUnit(nullptr); unit != nullptr;
             unit = member->GetNextComplexUnit(unit)) {
            if (unit->mUnitClass == nullptr || !unit->mUnitClass->IsLandBuilding())
                continue;
            const VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, unit->mUnitClass);
            if (node != nullptr && node->GetKind() == kWonderNodeKind)
                wonders.push_back(unit);
        }
    }
    if (wonders.empty()) {
        mWonderAttackTimes.clear();
        return;
    }
    for (size_t i = 1; i < wonders.size(); ++i) {
        const size_t j = static_cast<size_t>(VHSimulation().GetRandom(0L, static_cast<long>(i)));
        std::swap(wonders[i], wonders[j]);
    }
    AttackUnit(wonders.front());
    mWonderAttackTimes.pop_back();
    mWonderAttackTimes.push_back(static_cast<uint64_t>(now) + kWonderRaceInterval);
}
