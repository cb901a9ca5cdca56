// Which towns the defence commander helps and with what: its own towns on every update, one
// threatened ally per update, a planned counter-attack or defend group at a longer interval; a
// package gets the best idle land subgroup for the threat, or a new counter-attack group.
#include "VHCPDefenseCommander.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPDebugLog.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHWorld.h"

namespace {

// These go into a subgroup's mMode, which is separate from the mMode of its task.
constexpr int64_t kAidValue = 3;
constexpr int64_t kGuardValue = 1;

bool IsHumanPlayer(const VHPlayer* player)
{
    // Whatever is not a VHComputerPlayer counts as human; null does not.
    return player != nullptr && dynamic_cast<const VHComputerPlayer*>(player) == nullptr;
}

int64_t DefensiveUnitUpdate(const VHComputerPlayer* player)
{
    const VHCPSavedTuning& t = player->mTuning;
    const bool dm = player->IsDeathmatch();
    switch (player->mDifficulty) {
    case 0: return dm ? t.mDefensiveUnitUpdateDMEasy : t.mDefensiveUnitUpdateEasy;
    case 1: return dm ? t.mDefensiveUnitUpdateDMMedium : t.mDefensiveUnitUpdateMedium;
    // Every difficulty other than 0 and 1 takes the hard value.
    default: return dm ? t.mDefensiveUnitUpdateDMHard : t.mDefensiveUnitUpdateHard;
    }
}

} // namespace

void VHCPDefenseCommander::AidOwnTowns()
{
    if (mPlayer == nullptr)
        return;
    // Works on a copy of the list, so the index stays good whatever happens to the player's towns
    // during the calls.
    const std::vector<VHTown*> towns = mPlayer->mTowns;
    for (size_t k = towns.size(); k-- > 0;)
        if (towns[k] != nullptr && GetPackage(towns[k]->mTownNumber) == nullptr)
            SendAid(mPlayer, towns[k]->mTownNumber, false);
}

// Adds subgroups to the town's package, or makes a package when there is none. A new one is
// entered in mPackages only after it has been given subgroups; until then the unique_ptr owns it,
// and a failure frees it.
bool VHCPDefenseCommander::SendAid(VHPlayer* player, int64_t townID, bool counterOnly)
{
    VHTown* const town =
        player != nullptr ? player->GetTownByID(static_cast<long>(townID)) : nullptr;
    if (town == nullptr)
        return false;
    if (VHCPMilitaryAidPackage* const known = GetPackage(townID))
        return AssignSubGroups(known, counterOnly);
    auto package = std::make_unique<VHCPMilitaryAidPackage>(mPlayer);
    package->mTownID = townID;
    package->mLocation = town->mHull.mCenter;
    package->mAidedPlayer = player;
    int64_t enemy = 0;
    package->mThreat = GetTownThreat(town, enemy);
    // An enemy of 0 means that the threat measure named none. If the draw gives 0 as well, no
    // package is made.
    if (enemy == 0) {
        // The combat manager's draw stands in for the intelligence's random enemy of the player.
        const VHPlayer* const drawn = GetRandomEnemy();
        enemy = drawn != nullptr ? static_cast<int64_t>(drawn->mPlayerNumber) : 0;
    }
    bool ok = false;
    if (enemy != 0) {
        package->mEnemy = enemy;
        ok = AssignSubGroups(package.get(), counterOnly);
    }
    if (IsHumanPlayer(player))
        package->mReassignTime = 0;
    if (!ok)
        return false;
    // The id is read first because the pointer is empty after release.
    const int64_t id = package->mTownID;
    VHCPDebugOut("VHCPDefenseCommander::SendAid  package for town %lld of player %ld against "
                 "player %lld with %lu subgroups at time %lu\n",
                 static_cast<long long>(id), static_cast<long>(player->mPlayerNumber),
                 static_cast<long long>(package->mEnemy),
                 static_cast<unsigned long>(package->mSubGroups.size()), VHSimulation().GetGameTime());
    mPackages[id] = package.release();
    return true;
}

bool VHCPDefenseCommander::AssignSubGroups(VHCPMilitaryAidPackage* package, bool counterOnly)
{
    VHPlayer* const aided = package->mAidedPlayer;
    // The player itself is let through before the enemy test is made.
    if (aided == nullptr || (aided != mPlayer && mPlayer->IsEnemyOf(aided)))
        return false;
    VHTown* const town = package->GetTown();
    if (town == nullptr)
        return false;
    if (counterOnly)
        return CounterAttack(package);
    // Takes subgroups from the town's continent and its neighbours, and leaves out those already
    // in a package, so that no subgroup is promised to two towns.
    VHCPDCSubGroupFilter filter(static_cast<uint16_t>(town->mContinentID), true, false);
    filter.SetPackages(mPackages);
    for (const int64_t kind : {0, 2, 5})
        filter.Accept(kind);
    if (town->mNearWater != 0)
        filter.Accept(1);
    if (town->mNearSpace != 0)
        filter.Accept(9);
    std::vector<VHCPAttackSubGroup*> candidates;
    CollectFiltered(filter, candidates);
    // A new group is raised only when no idle subgroup could be sent.
    if (SendBestSubGroup(candidates, package))
        return true;
    return CounterAttack(package);
}

bool VHCPDefenseCommander::SendBestSubGroup(const std::vector<VHCPAttackSubGroup*>& candidates,
                                            VHCPMilitaryAidPackage* package)
{
    VHTown* const town = package->GetTown();
    if (candidates.empty() || package->mAidedPlayer == nullptr || town == nullptr)
        return false;
    VHCPDCThreatPoints points;
    std::vector<VHCPDCTownThreat> worst;
    GetWorstThreats(package->mAidedPlayer, package->mTownID, points, worst);
    // Sums threat minus defence over the points, so a well covered point offsets a weak one: 50 -
    // 20 and 10 - 25 give 30 - 15 = 15.
    int64_t need = 0;
    for (const auto& entry : points)
        need += entry.second.mThreat - entry.second.mDefense;
    VHCPAttackSubGroup* best = nullptr;
    int64_t bestValue = 0;
    for (size_t k = candidates.size(); k-- > 0;) {
        VHCPAttackSubGroup* const subGroup = candidates[k];
        if (subGroup->mKind != 0)
            continue;
        int64_t value = 0;
        if (need >= 1) {
            // The strength nearest to the need wins, whether above or below it. For a need of 15,
            // an influence of 12 is off by 3 and beats one of 40, which is off by 25.
            value = std::llabs(subGroup->mStats.mTotalInfluence - need);
        } else {
            // Without a need the subgroup nearest to the town centre wins; the squared distance is
            // enough to compare them.
            U2DPoint<long> p;
            subGroup->FindPosition(p, true, false);
            value = VHAIDistanceSquared(p, town->mHull.mCenter);
        }
        // The test is strict, so among equals the first one looked at stays, which is the last in
        // the list.
        if (best == nullptr || value < bestValue) {
            best = subGroup;
            bestValue = value;
        }
    }
    if (best == nullptr)
        return false;
    best->mMode = kAidValue;
    package->mSubGroups.push_back(best->mID);
    return true;
}

// Raises a new group that goes to the aided town. All checks come before the package is changed,
// so a false result leaves it as it was.
bool VHCPDefenseCommander::CounterAttack(VHCPMilitaryAidPackage* package)
{
    VHTown* const town = package->GetTown();
    VHCPAttackCommander* const commander = GetAttackCommander();
    if (package->mEnemy == 0 || town == nullptr || commander == nullptr || gWorld == nullptr)
        return false;
    // The group's home is the town itself when it is the player's own, otherwise the player's
    // nearest town. If there is none, the aided town's continent stands in below.
    VHTown* home = town;
    if (town->mPlayer != mPlayer) {
        U2DPoint<long> closest;
        home = mPlayer->GetNearestTown(town->mHull.mCenter, closest);
    }
    if (GetUnitAllowance() < 1)
        return false;
    VHCPILocation location;
    location.mKind = kVHAIAreaTown;
    location.mAreaID = town->mAreaID;
    location.mPlayerIndex = town->mPlayer->mPlayerNumber;
    location.ResetToArea();
    if (!location.IsOnMap())
        return false;
    VHCPAGTask task;
    task.mLocation = location;
    task.mKind = kVHCPTaskGoTo;
    task.mMode = 2;
    task.mIsValid = true;
    // The task names the enemy as its player, while its location is the town being helped.
    task.mPlayer = gWorld->GetPlayer(static_cast<long>(package->mEnemy));
    VHCPCombatStrategy strategy;
    strategy.Reset();
    strategy.mPurpose = 1;
    strategy.mFavoriteUnits = true;
    VHCPUnitRequirement special;
    special.mUnitKind = 2;
    VHCPUnitRequirement counter;
    counter.mUnitKind = 0;
    strategy.mRequirements.push_back(special);
    strategy.mRequirements.push_back(counter);
    if (home != nullptr)
        strategy.mHomeTown = home->mTownNumber;
    else
        strategy.mHomeContinent = static_cast<uint16_t>(town->mContinentID);
    VHCPAttackGroup* const group = commander->CreateGroupFromStrategy(task, strategy, {});
    if (group == nullptr)
        return false;
    for (size_t k = group->mSubGroups.size(); k-- > 0;) {
        group->mSubGroups[k]->mMode = kAidValue;
        package->mSubGroups.push_back(group->mSubGroups[k]->mID);
    }
    return true;
}

void VHCPDefenseCommander::CreateDefendGroup()
{
    VHCPAttackCommander* const commander = GetAttackCommander();
    VHPlayer* enemy = GetRandomEnemy();
    if (enemy == nullptr && gWorld != nullptr)
        enemy = gWorld->GetPlayer(0);
    if (enemy == nullptr || commander == nullptr || GetUnitAllowance() < 1)
        return;
    VHCPAGTask task;
    task.mPlayer = enemy;
    // With an invalid task the new subgroups count as free, so AssignSubGroups can pick them for a
    // town once they have units.
    task.mIsValid = false;
    task.mKind = kVHCPTaskGoTo;
    task.mMode = 1;
    VHCPAttackGroup* const group = commander->CreateGroup(task, 1);
    if (group == nullptr)
        return;
    for (VHCPAttackSubGroup* const subGroup : group->mSubGroups)
        subGroup->mMode = kGuardValue;
}

void VHCPDefenseCommander::SetNextAidTime(unsigned long now)
{
    mNextAidTime = now + static_cast<unsigned long>(DefensiveUnitUpdate(mPlayer));
}

void VHCPDefenseCommander::PlanAid(unsigned long now)
{
    VHCPMilitaryAidPackage scratch(mPlayer);
    if (GetUnitAllowance() >= 1) {
        const double r = VHSimulation().GetRandom();
        if (r < static_cast<double>(mPlayer->mTuning.mTownGuardPercentage)) {
            const int64_t town = FindThreatenedTown(mPlayer, &scratch, 0);
            if (town != 0)
                SendAid(mPlayer, town, true);
        } else {
            CreateDefendGroup();
        }
    }
    // The next time is set even when nothing came of the plan, so a failed one waits the full
    // interval.
    SetNextAidTime(now);
}

void VHCPDefenseCommander::AidAllies()
{
    if (mPlayer == nullptr)
        return;
    // A copy, because the shuffle below must not reorder the player's own list.
    std::vector<VHPlayer*> allies = mPlayer->mAllies;
    URandom& random = VHSimulation().GetGenerator();
    // The number is drawn even with fewer than two allies, so the generator advances by the same
    // step in each case.
    const uint32_t number = random.NextInSeries();
    const size_t n = allies.size();
    if (n >= 2) {
        const double modulus =
            random.mModulus != 0 ? static_cast<double>(random.mModulus) : 4294967296.0;
        const float quotient = static_cast<float>(static_cast<double>(number) / modulus);
        // A quotient between 0 and 1 rounds to 0 or 1, so the shuffle starts from one of the first
        // two places.
        size_t k = static_cast<size_t>(std::nearbyint(quotient)) % n;
        size_t i = n;
        // Each round swaps the two entries at the end of the part still open, then shortens it by
        // two. With allies A, B, C and k = 0 the order becomes C B A, then C A B.
        for (;;) {
            if (i - 1 != k)
                std::swap(allies[i - 1], allies[k]);
            k = n - 1 - k;
            if (i - 2 != k)
                std::swap(allies[i - 2], allies[k]);
            k = (2 * k + 1) % n;
            if (i <= 3)
                break;
            i -= 2;
        }
        // With an odd number of allies the first entry is left over and gets its swap here: C A B
        // from above ends as B A C.
        if (i == 3 && k != 0)
            std::swap(allies[0], allies[k]);
    }
    VHCPMilitaryAidPackage scratch(mPlayer);
    for (size_t k = allies.size(); k-- > 0;) {
        VHPlayer* const ally = allies[k];
        if (ally == nullptr || ally == mPlayer)
            continue;
        const int64_t town = FindThreatenedTown(ally, &scratch, 0);
        // A town that already has a package does not use up this update's turn; the next ally is
        // looked at.
        if (town == 0 || GetPackage(town) != nullptr)
            continue;
        if (scratch.mThreat <= mPlayer->mTuning.mMilitaryAidValue && mPlayer->IsEnemyOf(ally))
            continue;
        if (GetUnitAllowance() < 1)
            continue;
        auto package = std::make_unique<VHCPMilitaryAidPackage>(mPlayer);
        *package = scratch;
        package->mAidedPlayer = ally;
        if (AssignSubGroups(package.get(), false)) {
            if (IsHumanPlayer(ally))
                package->mReassignTime = 0;
            const int64_t id = package->mTownID;
            mPackages[id] = package.release();
        }
        // Stops after the first ally that got as far as AssignSubGroups, even if no subgroup was
        // found for it.
        break;
    }
}
