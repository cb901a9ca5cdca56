// The fleets' state machine, targets, routes, splits and task checks.
#include "VHCPASGSea.h"

#include <algorithm>
#include <map>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIGraphRouteModifiers.h"
#include "VHAIPathSector.h"
#include "VHCPAGOrder.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFilters.h"
#include "VHCPASGTargets.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackFormation.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// These are two different numberings: 2 is compared with a continent's mContinentKind, while 1 is
// the area argument of the continent lookups. They are not interchangeable.
constexpr uint8_t kWaterContinent = 2;
constexpr long kWaterArea = 1;
constexpr int64_t kShipFamily = 3;
constexpr int64_t kWallKind = 13;
constexpr int64_t kGateKind = 14;
// Limits for squared distances: 64 stands for 8 tiles and 900 for 30.
constexpr int64_t kNearSquared = 64;
constexpr int64_t kUnreachableNearSquared = 900;
constexpr float kSeaSpacing = 2.0f;
constexpr long kInfluenceReach = 2;

using Groups = std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*>;

// The vectors in the map belong to whoever asked for the grouping, so a caller has to end with
// this on each of its paths. The members they point to are left alone.
void DeleteGroups(Groups& groups)
{
    for (auto& entry : groups)
        delete entry.second;
    groups.clear();
}

bool IsSubmarineClass(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->mAIKind == kVHCPSubmarineAIKind;
}

// The differences are held in 64 bits before they are multiplied, since 50000 squared is
// 2500000000 and would overflow a 32-bit long.
int64_t SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

uint64_t PlayerNumber(const VHPlayer* player)
{
    return player != nullptr ? static_cast<uint64_t>(player->mPlayerNumber) : 0;
}

} // namespace

// ---- Counting and splitting.

long VHCPASGSea::CountSubmarines() const
{
    long count = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->mUnit != nullptr && IsSubmarineClass(member->mUnit->mUnitClass))
            ++count;
    }
    return count;
}

long VHCPASGSea::GetNumTargets() const
{
    return static_cast<long>(mTargets.size() + mSecondaryTargets.size());
}

// True for a mixed fleet: 2 submarines among 5 members ask for a split, while 0 or 5 do not.
bool VHCPASGSea::DecideSplit()
{
    const long submarines = CountSubmarines();
    return submarines > 0 && submarines < static_cast<long>(mUnits.size());
}

// Chooses who leaves by three rules in turn: the largest group when the fleet lies in several
// waters, else the submarines, else half of the members. A later rule is reached when the earlier
// ones gave nothing.
void VHCPASGSea::PickSplitUnits(std::vector<VHComplexUnit*>& units)
{
    units.clear();
    if (mUnits.size() >= 2) {
        Groups groups;
        GroupUnitsByWaterArea(groups, kWaterArea, true);
        if (groups.size() > 1) {
            // The largest water (the lowest id among equals) leaves.
            const std::vector<VHCPAttackSubGroupUnit*>* largest = nullptr;
            // The map runs in ascending id order and the comparison is strict, so the first of
            // equal groups is kept: sizes 2, 4, 4 pick the second group.
            for (const auto& entry : groups) {
                if (largest == nullptr || entry.second->size() > largest->size())
                    largest = entry.second;
            }
            // The chosen vector is owned by the map, so its units are copied out before
            // DeleteGroups frees it.
            for (size_t i = largest->size(); i-- > 0;)
                units.push_back((*largest)[i]->mUnit);
            DeleteGroups(groups);
            return;
        }
        DeleteGroups(groups);
        for (const VHCPAttackSubGroupUnit* const member : mUnits) {
            if (member->mUnit != nullptr && IsSubmarineClass(member->mUnit->mUnitClass))
                units.push_back(member->mUnit);
        }
        // When all members are submarines one is held back, so that this fleet is not emptied: out
        // of 3, the first 2 leave.
        if (!units.empty() && units.size() == mUnits.size())
            units.pop_back();
    }
    if (units.empty()) {
        // The front half, rounded down, is the last resort: 5 members give those at 1 and 0, and a
        // single member gives none.
        for (size_t i = mUnits.size() / 2; i-- > 0;) {
            if (mUnits[i]->mUnit != nullptr)
                units.push_back(mUnits[i]->mUnit);
        }
    }
}

// The base takes the units first, because the water check has to see the new members. Several
// waters lead to a posted split order, not a split on the spot. RefreshUnits runs even when
// nothing was taken.
bool VHCPASGSea::TakeRequestedUnits()
{
    const bool taken = VHCPAttackSubGroup::TakeRequestedUnits();
    if (taken && mUnits.size() >= 2) {
        Groups groups;
        if (GroupUnitsByWaterArea(groups, true) > 1)
            PostOrder(kVHCPOrderSplit, 0, 0);
        DeleteGroups(groups);
    }
    RefreshUnits();
    return taken;
}

// ---- Places and tasks.

bool VHCPASGSea::CanReach(const VHCPILocation& location)
{
    // An empty fleet counts as able to reach any place. Otherwise the first member stands for the
    // whole fleet, and its continent in the water area must be that of the place.
    if (mUnits.empty())
        return true;
    if (gContinentManager == nullptr || mUnits.front()->mUnit == nullptr)
        return false;
    return gContinentManager->GetContinent(location.mPoint, kWaterArea) ==
           gContinentManager->GetContinent(PlacedUnitOf(mUnits.front()->mUnit), kWaterArea);
}

// A go-to task has to lie on a water continent, and a point without a continent fails. Tasks of
// other kinds pass as soon as they are valid.
bool VHCPASGSea::IsTaskActive(const VHCPAGTask& task) const
{
    if (!task.mIsValid)
        return false;
    if (task.mKind != kVHCPTaskGoTo)
        return true;
    const VHAIContinent* const continent =
        gContinentManager != nullptr
            ? gContinentManager->GetContinentByID(gContinentManager->GetContinentID(
                  task.mLocation.mPoint.mX, task.mLocation.mPoint.mY))
            : nullptr;
    return continent != nullptr && continent->mContinentKind == kWaterContinent;
}

// Arrival is tested in steps: the same sub-sector or at most 8 tiles away, then a neighbouring
// sub-sector with the units settled, then at most 30 tiles from a place the move mask forbids. A
// fleet without a position has not arrived, while one whose position has no tile or sub-sector
// counts as arrived.
bool VHCPASGSea::IsAt(const VHCPILocation& location)
{
    VHMap* const map = WorldMap();
    const VHAIPathSubSector* const target =
        map != nullptr && map->GetTileAtLocation(location.mPoint) != nullptr
            ? location.GetPathSubSector()
            : nullptr;
    U2DPoint<long> position;
    if (!FindPosition(position, true, false))
        return false;
    if (map == nullptr || map->GetTileAtLocation(position) == nullptr)
        return true;
    const VHAIPathSubSector* const own = VHCPILocation(position).GetPathSubSector();
    if (own == nullptr)
        return true;
    const int64_t distance = SquaredDistance(position, location.mPoint);
    // The fleet's own sub-sector is known to be non-null here, so a null target cannot match it by
    // accident.
    if (own == target || distance <= kNearSquared)
        return true;
    if (target == nullptr)
        return true;
    // A neighbouring sub-sector is decided by the settled units alone and does not reach the last
    // rule. That rule lets a fleet 25 tiles away (625 squared) stop when the place is closed to
    // it.
    if (target->HasNeighbor(own))
        return AreAllUnitsSettled();
    // As near as ships come to a place they may not enter.
    return distance <= kUnreachableNearSquared && !mMoveMask.MayEnter(target->mKind);
}

// The task holds while its player still has some influence at the task's point; without an
// influence table it is invalid.
bool VHCPASGSea::IsTerritoryTaskValid()
{
    if (gInfluenceTable == nullptr)
        return false;
    return gInfluenceTable->GetTileValue(PlayerNumber(mTask.mPlayer), mTask.mLocation.mPoint) != 0;
}

// The wait is random, 5000 to 35000 past now, so the checks of several fleets tend to fall at
// different times.
void VHCPASGSea::DrawTaskCheckTime(unsigned long now)
{
    mTaskCheckTime = now + static_cast<unsigned long>(VHSimulation().GetRandom(5000L, 35000L));
}

// Until the drawn time has passed, the task is taken as valid without a look. After that the test
// depends on the task's kind, and a task that passes gets a new time.
bool VHCPASGSea::IsLocationTaskValid()
{
    const unsigned long now = VHSimulation().GetGameTime();
    if (mTaskCheckTime >= now)
        return true;
    if (mTask.mKind == kVHCPTaskDefendUnit) {
        DrawTaskCheckTime(now);
        return mTask.mUnit != nullptr && mTask.mUnit->GetHitPoints() > 0;
    }
    if (mTask.mKind == kVHCPTaskAttackAtPoint) {
        VHMap* const map = WorldMap();
        if (map == nullptr || map->GetTileAtLocation(mTask.mLocation.mPoint) == nullptr)
            return false;
        if (gInfluenceTable == nullptr || mPlayer == nullptr)
            return false;
        // Turns the task's point into influence cells and takes 2 cells on either side. With a
        // region size of 8, the point 50, 20 gives i = 6 and j = 2, so i runs from 4 to 8 and j
        // from 0 to 4. The lower bound of 1 avoids a division by zero.
        const long size = std::max(gInfluenceTable->GetRegionSize(), 1L);
        const long i = mTask.mLocation.mPoint.mX / size;
        const long j = mTask.mLocation.mPoint.mY / size;
        const U2DRectangle<long> cells(j + kInfluenceReach, i - kInfluenceReach,
                                       i + kInfluenceReach, j - kInfluenceReach);
        // Without enemy influence around the point there is nothing left to attack. The check time
        // is not redrawn here, so the next call looks again.
        if (gInfluenceTable->SumEnemyValue(PlayerNumber(mPlayer), cells, false) == 0)
            return false;
    } else if (VHSimulation().GetRandom() > 0.35 && mTask.mMode < 2) {
        return false;
    }
    DrawTaskCheckTime(now);
    return true;
}

bool VHCPASGSea::IsUnitTaskValid() const
{
    if (mTask.mUnit == nullptr || mTask.mUnit->GetHitPoints() < 1)
        return false;
    return mTask.mMode == 3 || mFollowCheckTime < VHSimulation().GetGameTime();
}

// ---- Movement.

void VHCPASGSea::PlaceFormation(const VHCPILocation& location)
{
    U2DPoint<long> position;
    FindPosition(position, true, true);
    PlaceSpaced(location, true);
}

// The spacing is set after Build, so that it applies to the nodes Build leaves, and before Place,
// so that they are placed with it. Without a formation nothing happens.
void VHCPASGSea::PlaceSpaced(const VHCPILocation& location, bool seaMark)
{
    if (mFormation == nullptr)
        return;
    mFormation->Build();
    mFormation->mIsSeaPlacement = seaMark;
    for (VHCPAttackFormationNode* const node : mFormation->mNodes)
        node->mSpacing = kSeaSpacing;
    mFormation->Place(location, 0.0f);
}

// Drops the old route and its pending request before asking for a new one, so a fleet has one
// request at a time. If the path manager or player is missing, it is left without a route.
void VHCPASGSea::RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    VHCPASGWeights weights;
    GetPathCosts(from, to, weights);
    // These entries are set in the fleet's own mask and stay set after the request; IsAt consults
    // the same mask when it judges arrival.
    mMoveMask.mKinds[kWallKind] = 1;
    mMoveMask.mKinds[kGateKind] = 1;
    mPath.clear();
    CancelPath();
    if (gPathManager == nullptr || mPlayer == nullptr)
        return;
    const uint64_t player = PlayerNumber(mPlayer);
    auto* const planner = new VHAIGPGModifierSeaRoutePlanner(player, this, weights);
    mPathRequest = gPathManager->RequestPath(player, from, to, mMoveMask, 2, -1, planner, false);
    if (mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr)
        ++mAttackGroup->mCommander->mGoalsThisUpdate;
    // Gives back the reference held since the planner was created. This has to come after the
    // request has been made, and the planner must not be used past this line.
    planner->Dereference();
}

// ---- Targets.

void VHCPASGSea::CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy)
{
    std::vector<VHUnit*> units;
    VHCollectASGTargets(rectangle, units,
                        VHCPASeaTargetFilter(this, anyEnemy, false, false, mCanAttackFamily44 != 0),
                        true);
    // Units that are not complex units are skipped. Each remaining one goes through
    // VHCPASGSortTarget, whereas the submarines' version below fills mTargets directly.
    for (size_t i = units.size(); i-- > 0;) {
        auto* const unit = dynamic_cast<VHComplexUnit*>(units[i]);
        if (unit != nullptr)
            VHCPASGSortTarget(*this, unit);
    }
}

// ---- The state machine.

void VHCPASGSea::SetState(int64_t state, unsigned long now)
{
    // In the cases here the state is stored before its action runs, so the action sees the new
    // state. Entering a state again repeats its action, which is how Update renews a follow.
    // States without a case go to the base.
    switch (state) {
    case kVHCPASGChoose:
        mState = state;
        // A fleet that has units but no valid task asks for one; an empty fleet does not.
        if (!mUnits.empty() && !mTask.mIsValid)
            PostOrder(kVHCPOrderAssignTask, 0, 0);
        return;
    case kVHCPASGSplit:
        mState = state;
        RequestSplit(true);
        return;
    case kVHCPASGMoveToDestination:
        mState = state;
        // The destination is copied from the task first, because MoveToDestination takes no
        // argument.
        mDestination = mTask.mLocation;
        MoveToDestination();
        return;
    case 5000: mState = state; return;
    case 6000:
        mState = state;
        Virtual1D8(now);
        return;
    case kVHCPASGSeaHold:
        mState = state;
        HoldAtTask(now);
        return;
    case kVHCPASGSeaMoveToTask:
    case kVHCPASGSeaMoveToTaskAgain:
        mState = state;
        MoveToTask(false);
        return;
    case kVHCPASGSeaFollow:
        mState = state;
        FollowTaskUnit(now);
        return;
    default: VHCPAttackSubGroup::SetState(state, now); return;
    }
}

void VHCPASGSea::Update(unsigned long now)
{
    // Before the next scan is due, or without units, the fleet just drops lost targets; otherwise
    // it scans afresh. Either way the target list is brought up to date before the states below
    // test it.
    if (now < mNextScanTime || mUnits.empty())
        DropLostTargets(now);
    else
        ScanTargets(true);
    UpdateUnits(now);
    const auto test = [this, now](int64_t code) { return TestCondition(code, now); };
    const auto go = [this, now](int64_t code) { SetState(code, now); };
    // Condition 1008 is read once, after the scan and the members' update, so the branches of this
    // tick agree on whether there are targets.
    const bool targets = test(1008);
    switch (mState) {
    case kVHCPASGChoose:
        // The first matching branch wins. A valid task of a listed kind is chosen ahead of
        // targets, but the hold, follow and territory states test for targets first, so the fleet
        // turns to the fight on its next update. When CheckTaskArrival answers true, nothing more
        // is done here this tick.
        if (!test(1015)) {
            go(kVHCPASGWaitForUnits);
        } else if (test(1020)) {
            go(kVHCPASGSplit);
        } else if (CheckTaskArrival(now)) {
        } else if (mTask.mIsValid &&
                   (mTask.mKind == kVHCPTaskGoTo || mTask.mKind == kVHCPTaskAttackAtPoint ||
                    mTask.mKind == kVHCPTaskDefendUnit)) {
            go(kVHCPASGSeaHold);
        } else if (mTask.mIsValid && mTask.mKind == kVHCPTaskAttackPlace) {
            go(kVHCPASGTerritory);
        } else if (mTask.mIsValid && mTask.mKind == 4) {
            go(kVHCPASGSeaMoveToTask);
        } else if (mTask.mIsValid && mTask.mKind == 5) {
            go(kVHCPASGSeaMoveToPoint);
        } else if (mTask.mIsValid &&
                   (mTask.mKind == kVHCPTaskAttackUnit || mTask.mKind == kVHCPTaskAttackOneUnit)) {
            go(kVHCPASGSeaFollow);
        } else if (mTask.mIsValid && mTask.mKind == kVHCPTaskHome) {
            go(kVHCPASGSeaHome);
        } else if (targets) {
            go(kVHCPASGFight);
        } else if (test(3009)) {
            go(kVHCPASGSeaHome);
        } else if (!test(1002)) {
            go(kVHCPASGChoose);
        }
        break;
    case kVHCPASGWaitForUnits: StepWaitForUnits(now); break;
    case kVHCPASGGather:
        if (mUnits.empty())
            go(kVHCPASGSeaHome);
        else if (test(1001))
            go(kVHCPASGChoose);
        break;
    // The split was requested on entering this state, so the next update simply chooses again.
    case kVHCPASGSplit: go(kVHCPASGChoose); break;
    case kVHCPASGMoveToDestination: break;
    case kVHCPASGFight:
        if (targets)
            CheckTaskArrival(now);
        else
            go(kVHCPASGChoose);
        break;
    case kVHCPASGSeaHold:
        // Targets come before the task's own conditions. After the fight the fleet goes through
        // the choice again, which leads back here while the task stands.
        if (targets)
            go(kVHCPASGFight);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(3010))
            go(kVHCPASGSeaRefresh);
        break;
    case kVHCPASGSeaFollow:
        // Condition 3004 enters the same state once more, so that FollowTaskUnit runs again.
        if (targets)
            go(kVHCPASGFight);
        else if (test(3004))
            go(kVHCPASGSeaFollow);
        else if (!test(1002))
            go(kVHCPASGChoose);
        break;
    case kVHCPASGSeaHome:
        // Giving up is tested before targets, so a fleet for which condition 1003 holds does not
        // start another fight.
        if (test(1003))
            go(kVHCPASGGiveUp);
        else if (targets)
            go(kVHCPASGFight);
        break;
    case kVHCPASGTerritory:
        if (targets)
            go(kVHCPASGFight);
        else if (test(3007))
            go(kVHCPASGSeaHold);
        else if (test(3003))
            go(kVHCPASGSeaFollow);
        else if (test(3011))
            go(kVHCPASGChoose);
        break;
    // States without a case last a single update. Moving to the task is one: its order is given on
    // entry, and the next update chooses again.
    default: go(kVHCPASGChoose); break;
    }
    // A fleet steps at every tick of its group.
    mNextUpdateTime = now;
}

// ---- Submarines.

bool VHCPASGSubmarine::UpdateCanAttackShips()
{
    // The flag is cleared first, so it falls back to 0 once the last member able to hit ships has
    // gone. One such member is enough to set it.
    mCanAttackShips = 0;
    for (size_t i = mUnits.size(); i-- > 0;) {
        const VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit != nullptr && unit->mUnitClass != nullptr &&
            VHCPASGToHit(kShipFamily, unit->mUnitClass->mAmmoType) != 0.0f) {
            mCanAttackShips = 1;
            break;
        }
    }
    return mCanAttackShips != 0;
}

void VHCPASGSubmarine::Shutdown()
{
    mCanAttackShips = 0;
    VHCPASGSea::Shutdown();
}

// The base refreshes the units first, since the flag is worked out from the members that remain.
void VHCPASGSubmarine::RefreshUnits()
{
    VHCPASGSea::RefreshUnits();
    UpdateCanAttackShips();
}

void VHCPASGSubmarine::CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy)
{
    // The flag kept by RefreshUnits is handed to the filter, so which units are accepted depends
    // on what the members could hit at the last refresh. Accepted complex units all become primary
    // targets, in the order found.
    std::vector<VHUnit*> units;
    VHCollectASGTargets(
        rectangle, units,
        VHCPASeaTargetFilter(this, anyEnemy, true, mCanAttackShips != 0, mCanAttackFamily44 != 0),
        true);
    for (VHUnit* const unit : units) {
        if (auto* const complex = dynamic_cast<VHComplexUnit*>(unit))
            mTargets.push_back(NewTarget(complex));
    }
}
