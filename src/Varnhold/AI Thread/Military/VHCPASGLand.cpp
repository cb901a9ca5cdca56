// The land attack subgroup's state machine, targets, splits and saved form.
#include "VHCPASGLand.h"

#include <algorithm>
#include <map>

#include "FSFile.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPAGOrder.h"
#include "VHCPASGFactories.h"
#include "VHCPASGFilters.h"
#include "VHCPASGLandReach.h"
#include "VHCPASGTargets.h"
#include "VHCPASGTransport.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPDebugLog.h"
#include "VHPathManager.h"
#include "VHRecordStream.h"
#include "VHTile.h"

namespace {

// Update schedules the next call this far ahead, and only kRouteInterval ahead while a route is
// being searched. A waiting subgroup therefore looks for its route five times as often (500
// against 2500).
constexpr unsigned long kUpdateInterval = 2500;
constexpr unsigned long kRouteInterval = 500;
// The crossing runs from kWaitForTransport to kLoad to kCarried to kUnloading. From there it goes
// back to kCarried while everybody is still aboard, to kPartlyUnloaded when only some are ashore,
// or to a new choice when nobody is aboard. These numbers are also what SetUnitsState hands to the
// members, so they have to stay apart from the base's states.
constexpr int64_t kLoad = 2005;
constexpr int64_t kCarried = 2006;
constexpr int64_t kUnloading = 2007;
constexpr int64_t kFightWhileLoading = 3003;
constexpr int64_t kWaitForTransport = 8000;
constexpr int64_t kPartlyUnloaded = 9002;
constexpr int64_t kSplitOffUncarriable = 1007;
// Before this saved-game minor version (major 0) the avoided tiles were not saved.
constexpr unsigned long kAvoidedTilesMinor = 226;
// AreUnitsSettled counts a unit with this action as settled, however many waypoints it still has.
constexpr int64_t kIdleAction = 5000;
constexpr int32_t kSplitContinentDetail = 7;
// Written to mSplitReason on entering kPartlyUnloaded. PickSplitUnits reads it to choose the
// members ashore instead of those the transport cannot take.
constexpr int64_t kSplitReasonUnload = 11;

// Point (0, 0) doubles as "no point", the value ClearLocations writes to the crossing's ends. The
// real tile (0, 0) therefore cannot be told apart from an unset one.
bool IsNoPoint(const U2DPoint<long>& point)
{
    return point.mX == 0 && point.mY == 0;
}

// Decides only which state changes are logged. kFightWhileLoading is left out, so an interruption
// of the loading shows up in the log only when kLoad is entered again.
bool IsCrossingState(int64_t state)
{
    return state == kWaitForTransport || state == kLoad || state == kCarried ||
           state == kUnloading || state == kPartlyUnloaded || state == kSplitOffUncarriable;
}

// The owner has explored the tile (or sees everything).
bool IsExploredBy(const VHPlayer* player, const U2DPoint<long>& point)
{
    // A missing world, map or tile counts as unexplored. The tile pointer is tested before it is
    // used, so a point off the map has to come back from GetTile as null.
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const VHTile* const tile =
        map != nullptr ? static_cast<const VHTile*>(map->GetTile(point.mX, point.mY)) : nullptr;
    return tile != nullptr && !IsNoPoint(point) && tile->IsVisibleTo(player);
}

} // namespace

// ---- State machine.

void VHCPASGLand::SetState(int64_t state, unsigned long now)
{
    // The crossing's steps go to the debug log as they begin.
    if (state != mState && IsCrossingState(state))
        VHCPDebugOut("VHCPASGLand::SetState  subgroup %llu of %zu units enters %lld at %lu, %ld "
                     "aboard, unload point (%ld, %ld)\n",
                     static_cast<unsigned long long>(mID), mUnits.size(),
                     static_cast<long long>(state), now, CountUnitsAboard(),
                     mUnloadLocation.mPoint.mX, mUnloadLocation.mPoint.mY);
    // So does a stop before an enemy wall or gate that blocks the way.
    if (state != mState && state == kVHCPASGLandBreakThrough)
        VHCPDebugOut("VHCPASGLand::SetState  subgroup %llu of %zu units stops before a wall at "
                     "%lu, next point (%ld, %ld)\n",
                     static_cast<unsigned long long>(mID), mUnits.size(), now,
                     mNextSubSectorPoint.mX, mNextSubSectorPoint.mY);
    // Entry actions run here, and the order matters. Cases that return write mState themselves,
    // before or through the call that may change the state again. Cases that break do their work
    // first and have the state written to the subgroup and its members at the end. States not
    // listed belong to the base.
    switch (state) {
    case kVHCPASGLandRouteWanted:
    case 1005:
    case kVHCPASGLandBreakThrough:
    case kVHCPASGLandRouteEnded:
    case kUnloading:
    case kFightWhileLoading:
    case kVHCPASGLandNoPosition: break;
    // Entering kLoad again while already in it is meaningful: Update does so when an idle member
    // should board, and each entry starts the loading anew.
    case kLoad:
        mState = state;
        SetUnitsState(state);
        StartTransportLoading();
        return;
    // The unloading order is given on every entry, so a return from kPartlyUnloaded or kUnloading
    // tells the transport again to put the rest ashore.
    case kCarried:
        mState = state;
        SetUnitsState(state);
        UnloadFromTransport(now);
        return;
    case kSplitOffUncarriable: RequestSplit(false); break;
    case kVHCPASGChoose:
        // Choosing anew starts without a transport.
        if (mTransport != nullptr)
            DropTransport();
        VHCPAttackSubGroup::SetState(state, now);
        return;
    case kVHCPASGLandRouteRequested:
        mState = state;
        RequestPathToTask();
        // Without a position the request wrote the state it waits in.
        if (mState != state) {
            SetUnitsState(mState);
            return;
        }
        break;
    case kVHCPASGLandNextPoint: TakeNextPathPoint(); break;
    // The state is written before the test because the fall-back is a nested SetState. Writing
    // kVHCPASGFight afterwards would overwrite the fall-back it had just entered.
    case kVHCPASGFight:
        mState = state;
        SetUnitsState(state);
        if (IsAwayFromTowns())
            SetState(kVHCPASGFallBack, now);
        return;
    case kWaitForTransport: ScanTargets(true); break;
    // The reason has to be set before the split is requested, so that the units picked are those
    // already ashore. With 10 members and 4 still aboard, the other 6 are to leave.
    case kPartlyUnloaded:
        mSplitReason = kSplitReasonUnload;
        RequestSplit(false);
        break;
    default: VHCPAttackSubGroup::SetState(state, now); return;
    }
    mState = state;
    SetUnitsState(state);
}

// Codes are questions Update asks, but several of them act as well: 1004 applies a finished route,
// 1007 and 5007 work on the next sub-sector, and 4010 and 5001 choose an unload point. The order
// and number of calls in Update therefore matter. Codes not listed go to the base.
bool VHCPASGLand::TestCondition(int64_t code, unsigned long now)
{
    switch (code) {
    case 1004:
        // With no request there is nothing to wait for, so the task is marked invalid and the
        // caller does not wait for a route that cannot arrive. A request still searching also
        // gives false but leaves the task alone.
        if (mPathRequest == nullptr) {
            mTask.mIsValid = false;
            return false;
        }
        if (!mPathRequest->mDone)
            return false;
        ApplyPathResult();
        return true;
    // Asks only whether the destination lies on the map. It does not ask whether the tile can be
    // walked on.
    case 1005: {
        VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        return map != nullptr &&
               map->GetTile(mDestination.mPoint.mX, mDestination.mPoint.mY) != nullptr;
    }
    case 1006: return AreAllUnitsSettled();
    // The answer is turned round: true means the way is blocked, because AdvanceSubSector returns
    // true when the march may go on.
    case 1007: return !AdvanceSubSector();
    case 1019: return mPath.empty();
    case 3010: return ShouldRefreshTask();
    // Compares with the full member count, so one member without a place aboard makes it false.
    // For an empty subgroup both this and 4002 are true, since 0 equals 0.
    case 4000: return CountUnitsAboard() == static_cast<long>(mUnits.size());
    case 4002: return CountUnitsAboard() == 0;
    case 4004: return CountUnitsAboard() > 0;
    case 4005: return HasLiveTransport();
    case 4010: return ChooseUnloadPoint();
    // Clearing the old point first makes the chooser start afresh instead of keeping a point at
    // which the ships have already stopped. The answer is true even when no new point was found,
    // so the caller moves to kUnloading either way.
    case 5001:
        if (!AreTransportUnitsWaiting())
            return false;
        mUnloadLocation.Clear();
        ChooseUnloadPoint();
        return true;
    case 4007: return CanCarryAllUnits();
    case 4008: return IsTransportReady();
    case 4009: return HasIdleUnitToLoad();
    case 5002: return HasTargetsAtNextSubSector();
    // An x of -10000 is how GetPosition reports that the subgroup has no position. State
    // kVHCPASGLandNoPosition lasts as long as this holds.
    case 5003: return GetPosition().mX == -10000;
    case 5004: return CountUnitsNotCarriable() == static_cast<long>(mUnits.size());
    case 5006: return AreUnitsSettled();
    case 5007: return CheckNextSubSector(now);
    default: return VHCPAttackSubGroup::TestCondition(code, now);
    }
}

bool VHCPASGLand::AreUnitsSettled() const
{
    size_t counted = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        // A member without a unit is not counted as settled but still counts in the total. Among
        // fewer than five members, one such entry alone keeps the answer false.
        if (unit == nullptr)
            continue;
        const int64_t action = unit->GetActionID();
        if (unit->mWaypoints.size() < 7 || action == kIdleAction ||
            (action >= 9001 && action <= 9005))
            ++counted;
    }
    const size_t members = mUnits.size();
    // With 5 members, 4 settled give 0.8 and pass, while 3 give 0.6 and do not. Both sides are
    // rounded as floats, so exactly 7 of 10 equals the limit and passes. An empty subgroup skips
    // this branch and is settled, since 0 equals 0.
    if (members >= 5 && counted >= 1)
        return static_cast<double>(static_cast<float>(counted) / static_cast<float>(members)) >=
               static_cast<double>(0.7f);
    return counted == members;
}

void VHCPASGLand::Update(unsigned long now)
{
    // A break-through scans on every update, because the wall it fights is a target only in that
    // state. Aboard or falling back, no new targets are sought and only lost ones are dropped.
    const bool targets = (now >= mNextScanTime || mState == kVHCPASGLandBreakThrough) &&
                         !mUnits.empty() && mState != kCarried && mState != kVHCPASGFallBack;
    if (targets)
        ScanTargets(true);
    else
        DropLostTargets(now);
    UpdateUnits(now);
    const auto test = [this, now](int64_t code) { return TestCondition(code, now); };
    const auto go = [this, now](int64_t code) { SetState(code, now); };
    // Taken once, after the scan and the unit update, so that most branches below judge by the
    // same answer. The route-requested state counts again because applying tests may come between.
    const bool hasTargets = GetNumTargets() > 0;
    // Each case asks its questions in order of priority, and the first that holds picks the next
    // state. When none holds the state stays and is examined again at the next update. Moving a
    // branch changes behaviour even where the tests look independent.
    switch (mState) {
    case kVHCPASGChoose:
        if (!test(1015))
            go(kVHCPASGWaitForUnits);
        else if (hasTargets)
            go(kVHCPASGFight);
        else if (test(1018))
            go(kVHCPASGLandRouteWanted);
        else if (test(3009))
            go(6007);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else
            CheckTaskArrival(now);
        break;
    case kVHCPASGWaitForUnits: StepWaitForUnits(now); break;
    case kVHCPASGGather:
        if (mUnits.empty()) {
            go(6007);
        } else if (test(1020)) {
            go(kVHCPASGChoose);
        } else {
            mSplitReason = 10;
            if (test(1001))
                go(kVHCPASGChoose);
        }
        break;
    case kVHCPASGGiveUp: break;
    case kVHCPASGLandRouteWanted:
        if (!test(1002))
            go(kVHCPASGChoose);
        else
            go(test(1013) ? kVHCPASGLandRouteRequested : kVHCPASGChoose);
        break;
    case kVHCPASGSplit: go(kVHCPASGChoose); break;
    case kSplitOffUncarriable:
        // The task may lapse while members are aboard without ending the crossing; only with
        // nobody aboard does the subgroup choose anew.
        if (!test(1002) && !test(4004))
            go(kVHCPASGChoose);
        // The step above may already have left this state. Without this check a second transition
        // would run on top of the first and could bring back a crossing just abandoned.
        if (mState == kSplitOffUncarriable)
            go(!test(4005) || test(5004) ? kVHCPASGChoose : kLoad);
        break;
    case kVHCPASGLandRouteRequested:
        // A live transport comes before the route, so a subgroup that has been given one waits for
        // it even if its path request has finished.
        if (test(4005))
            go(kWaitForTransport);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(1004))
            go(kVHCPASGLandNextPoint);
        else if (GetNumTargets() > 0)
            go(kVHCPASGFight);
        break;
    case kVHCPASGMoveToDestination:
        // Arrival is handled before anything else, and when it holds no other transition is made
        // in this update. CheckTaskArrival also lets the transport go.
        if (CheckTaskArrival(now))
            break;
        if (hasTargets)
            go(kVHCPASGFight);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(5006) && test(1007))
            go(kVHCPASGLandBreakThrough);
        else if (test(1006))
            go(test(1007) ? kVHCPASGLandBreakThrough : kVHCPASGLandNextPoint);
        else if (test(3009))
            go(6007);
        break;
    case kVHCPASGLandBreakThrough:
        // The fight at the wall goes on only while all of these hold: the way is still blocked,
        // the task is not reached, something can be attacked there and the sub-sector still
        // blocks. When one fails the subgroup chooses anew, which leads to a fresh route.
        if (!test(1007))
            go(kVHCPASGChoose);
        else if (CheckTaskArrival(now))
            break;
        else if (!test(5002))
            go(kVHCPASGChoose);
        else if (!test(5007))
            go(kVHCPASGChoose);
        break;
    case kVHCPASGLandNextPoint:
        if (CheckTaskArrival(now))
            break;
        if (hasTargets)
            go(kVHCPASGFight);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(1005))
            go(kVHCPASGMoveToDestination);
        else if (test(3009))
            go(6007);
        else
            go(kVHCPASGLandRouteEnded);
        break;
    case kVHCPASGLandRouteEnded:
        if (test(4005))
            go(kWaitForTransport);
        else if (CheckTaskArrival(now))
            break;
        else if (hasTargets)
            go(kVHCPASGFight);
        else {
            test(1002);
            go(kVHCPASGChoose);
        }
        break;
    case kWaitForTransport:
        if (!test(4005))
            go(kVHCPASGChoose);
        else if (test(4008))
            go(kLoad);
        else if (hasTargets)
            go(kFightWhileLoading);
        else if (!test(1002))
            go(kVHCPASGChoose);
        break;
    case kLoad:
        if (!test(4005) || (!test(1002) && !test(4004)))
            go(kVHCPASGChoose);
        else if (!test(4007))
            go(kSplitOffUncarriable);
        else if (test(4000))
            go(kCarried);
        else if (test(4009))
            go(kLoad);
        else if (hasTargets)
            go(kFightWhileLoading);
        break;
    case kFightWhileLoading:
        if (!test(4005))
            go(kVHCPASGChoose);
        else if (!hasTargets)
            go(kLoad);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(4009))
            go(kLoad);
        break;
    // kPartlyUnloaded lasts one update. Its entry requests the split, and the next update returns
    // to kCarried, whose entry repeats the unloading order for those still aboard.
    case kCarried:
    case kPartlyUnloaded: {
        if (!test(4005) || test(4002)) {
            // Everybody ashore (or the transport lost): the subgroup chooses anew.
            DropTransport();
            go(kVHCPASGChoose);
        } else if (mState == kPartlyUnloaded) {
            go(kCarried);
        } else if (test(4010) || test(5001)) {
            // A new unload point, or a ship that stopped with its cargo: unload again.
            go(kUnloading);
        } else if (!test(4000)) {
            go(kPartlyUnloaded);
        }
        break;
    }
    case kUnloading:
        // With 10 members, 10 aboard means none has landed and the carrying goes on, 0 aboard ends
        // the crossing, and anything between, such as 4, splits the subgroup. The change to
        // kVHCPASGChoose also drops the transport, inside SetState.
        if (test(4000))
            go(kCarried);
        else if (test(4002))
            go(kVHCPASGChoose);
        else
            go(kPartlyUnloaded);
        break;
    case kVHCPASGFight:
        if (!hasTargets)
            go(kVHCPASGChoose);
        else if (test(1023))
            go(kVHCPASGFallBack);
        break;
    case kVHCPASGFallBack:
        if (test(1006))
            go(kVHCPASGChoose);
        break;
    case 6000:
        if (hasTargets)
            go(kVHCPASGFight);
        else if (!test(3005))
            go(kVHCPASGChoose);
        break;
    case 6002:
        if (hasTargets)
            go(kVHCPASGFight);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(3010))
            go(6008);
        break;
    case 6006:
        if (hasTargets)
            go(kVHCPASGFight);
        else if (!test(1002))
            go(kVHCPASGChoose);
        else if (test(1018))
            go(kVHCPASGLandRouteWanted);
        break;
    case 6007:
        if (test(1003))
            go(kVHCPASGGiveUp);
        else if (hasTargets)
            go(kVHCPASGFight);
        break;
    case 6008: go(test(1002) ? 6002 : kVHCPASGChoose); break;
    case kVHCPASGLandNoPosition:
        if (!test(5003))
            go(kVHCPASGChoose);
        break;
    case kVHCPASGTerritory:
        if (hasTargets)
            go(kVHCPASGFight);
        else if (test(3011))
            go(kVHCPASGChoose);
        break;
    default: go(kVHCPASGChoose); break;
    }
    // Set after the switch, so it goes by the state just entered: a route requested in this update
    // is already looked for after the short interval.
    mNextUpdateTime =
        now + (mState == kVHCPASGLandRouteRequested ? kRouteInterval : kUpdateInterval);
}

void VHCPASGLand::SetTask(const VHCPAGTask& task)
{
    // Aboard, the transport has to stay bound, as the members sit in its cargo and are still to be
    // put ashore. The check comes before the base takes the task, while mState still describes the
    // old one.
    if (mState != kCarried && mTransport != nullptr)
        DropTransport();
    VHCPAttackSubGroup::SetTask(task);
}

bool VHCPASGLand::CheckTaskArrival(unsigned long now)
{
    // Beside a wall that shuts the task's place in, the subgroup has not arrived: it marches on
    // and breaks through.
    if (mTask.mIsValid && IsAt(mTask.mLocation) && IsShutOut(mTask.mLocation.mPoint))
        return false;
    const bool arrived = VHCPAttackSubGroup::CheckTaskArrival(now);
    if (arrived)
        DropTransport();
    return arrived;
}

bool VHCPASGLand::IsShutOut(const U2DPoint<long>& tile) const
{
    // The search area is the subgroup's bounds stretched to take in the tile; top is the larger y
    // here. Bounds of x 10 to 20 and y 5 to 15 with tile (25, 8) give x 10 to 25 and y 5 to 15. A
    // way round that leaves this box is outside the area handed to the reach.
    const U2DRectangle<long> box(static_cast<long>(std::max<int64_t>(mBoundsTop, tile.mY)),
                                 static_cast<long>(std::min<int64_t>(mBoundsLeft, tile.mX)),
                                 static_cast<long>(std::max<int64_t>(mBoundsRight, tile.mX)),
                                 static_cast<long>(std::min<int64_t>(mBoundsBottom, tile.mY)));
    const VHCPASGLandReach reach(*this, box);
    return !reach.ReachesTile(tile);
}

double VHCPASGLand::GetDangerRatio(unsigned long now) const
{
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (mState == kCarried && transport != nullptr)
        return transport->GetDangerRatio(0);
    return VHCPAttackSubGroup::GetDangerRatio(now);
}

// ---- Targets.

void VHCPASGLand::CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy)
{
    const bool explored = IsExploredBy(mPlayer, mNextSubSectorPoint);
    const uint16_t nextSector =
        gContinentManager != nullptr
            ? gContinentManager->GetPathSubSectorID(mNextSubSectorPoint.mX, mNextSubSectorPoint.mY)
            : 0;
    // Targets the members cannot walk up to (a town behind a closed wall) are left to the march,
    // which stops before the wall and breaks through it.
    const VHCPASGLandReach reach(*this, rectangle);
    // The filter keeps a pointer to the local reach, so the reach has to outlive the collecting
    // call. It is declared first for that and is not to be kept beyond this method.
    VHCPALandTargetFilter filter(mNextSubSectorPoint.mX, mNextSubSectorPoint.mY, this, anyEnemy,
                                 true, true, explored);
    filter.mReach = &reach;
    std::vector<VHUnit*> units;
    VHCollectASGTargets(rectangle, units, filter, true);
    if (units.empty())
        return;
    mTargets.reserve(mTargets.size() + units.size());
    mSecondaryTargets.reserve(mSecondaryTargets.size() + units.size());
    for (size_t i = units.size(); i-- > 0;) {
        auto* const unit = dynamic_cast<VHComplexUnit*>(units[i]);
        if (unit == nullptr)
            continue;
        const VHUnitClass* const unitClass = unit->mUnitClass;
        const bool wall = VHAIIsWallClass(unitClass);
        // A class that is a wall for the path code but not for the subgroup's own wall test. Such
        // a unit is an ordinary target and a secondary one, while a plain wall is secondary only.
        const bool special = wall && !VHCPASGIsWallClass(unitClass);
        if (!wall || special) {
            mTargets.push_back(NewTarget(unit));
            // Gates, wonders and special walls go into both lists, each list with its own target
            // made by NewTarget, so neither shares an entry with the other.
            if (special || unitClass->mCategory == kVHCategoryGate || VHCPASGIsWonder(unit))
                mSecondaryTargets.push_back(NewTarget(unit));
            continue;
        }
        mSecondaryTargets.push_back(NewTarget(unit));
        const int64_t dx = unit->mTileX - mNextSubSectorPoint.mX;
        const int64_t dy = unit->mTileY - mNextSubSectorPoint.mY;
        // The wall that blocks the way is fought.
        if (mState == kVHCPASGLandBreakThrough &&
            (dx * dx + dy * dy <= 9 || (gContinentManager != nullptr &&
                                        gContinentManager->GetPathSubSectorID(unit) == nextSector)))
            mTargets.push_back(NewTarget(unit));
    }
}

void VHCPASGLand::AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                             const U2DPoint<long>& point)
{
    // A unit inside a container is given no attack order. A null member or one without a unit is
    // passed on to the base.
    if (member != nullptr && member->mUnit != nullptr && member->mUnit->mTransport != nullptr)
        return;
    VHCPAttackSubGroup::AttackWith(member, unit, point);
}

// ---- Splits and units.

bool VHCPASGLand::TakeRequestedUnits()
{
    const bool taken = VHCPAttackSubGroup::TakeRequestedUnits();
    // Newly taken units may stand on another continent than the rest, and one route cannot serve
    // both. A split is ordered when more than one group comes out; with fewer than two members
    // there is nothing to divide.
    if (taken && mUnits.size() >= 2) {
        std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*> groups;
        GroupUnitsByContinent(groups, true);
        if (groups.size() > 1)
            PostOrder(kVHCPOrderSplit, 0, kSplitContinentDetail);
        // GroupUnitsByContinent fills the map with vectors this method owns. They are freed here
        // whether or not a split was ordered.
        for (auto& entry : groups)
            delete entry.second;
    }
    RefreshUnits();
    return taken;
}

// Candidates are tried in stages, each only if the list is still empty: units the transport cannot
// take, then members ashore after a partial landing, then those the load plan leaves behind or,
// without a live transport, the base's choice. The order decides who stays bound to the transport.
void VHCPASGLand::PickSplitUnits(std::vector<VHComplexUnit*>& units)
{
    units.clear();
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    // Live means at least one member of the transport subgroup is not done. A bound subgroup whose
    // members are all done counts as no transport in the last stage.
    bool transportLive = false;
    if (transport != nullptr) {
        for (const VHCPAttackSubGroupUnit* const member : transport->mUnits)
            transportLive = transportLive || !member->IsDone();
    }
    // Bound to a transport, the units it cannot take leave: every unit that cannot be carried
    // while the transport has no ships or aircraft left, else those its transports refuse.
    if (transport != nullptr && mSplitReason != kSplitReasonUnload) {
        if (transportLive)
            GetUncarriableUnits(units);
        else
            GetUnitsNotCarriable(units);
    }
    if (units.empty() && mSplitReason == kSplitReasonUnload) {
        // The landed part: the members no longer aboard.
        for (size_t i = mUnits.size(); i-- > 0;) {
            VHComplexUnit* const unit = mUnits[i]->mUnit;
            if (unit != nullptr && unit->mTransport == nullptr)
                units.push_back(unit);
        }
    }
    if (units.empty()) {
        if (!transportLive)
            VHCPAttackSubGroup::PickSplitUnits(units);
        else
            GetUnitsLeftBehind(units);
    }
    // A split never takes every member.
    if (!units.empty() && units.size() >= mUnits.size())
        units.pop_back();
}

bool VHCPASGLand::SplitInto(VHCPAttackSubGroup* other, const std::vector<VHComplexUnit*>& units)
{
    auto* const land = dynamic_cast<VHCPASGLand*>(other);
    // A subgroup of another kind has no crossing fields, so it gets only what the base hands over.
    if (land != nullptr) {
        // The route's crossing and the transport's places go with the units; the transport
        // itself is not shared.
        land->mTransportRequestLocation = mTransportRequestLocation;
        land->mUnloadLocation = mUnloadLocation;
        land->mCrossingStart = mCrossingStart;
        land->mCrossingEnd = mCrossingEnd;
    }
    return VHCPAttackSubGroup::SplitInto(other, units);
}

void VHCPASGLand::Shutdown()
{
    // The transport is let go before the base shuts down, while this subgroup's members and group
    // are still in place.
    DropTransport();
    mTransportPhase = 0;
    VHCPAttackSubGroup::Shutdown();
}

void VHCPASGLand::ClearLocations()
{
    mTransportRequestLocation.Clear();
    mUnloadLocation.Clear();
    mCrossingStart = U2DPoint<long>(0, 0);
    mCrossingEnd = U2DPoint<long>(0, 0);
}

// Keeps one entry for a tile: avoiding it again moves the expiry instead of adding a second entry.
// IsTileAvoided relies on this, as it stops at the first match.
void VHCPASGLand::AvoidTile(const U2DPoint<long>& point)
{
    const unsigned long expiry = VHSimulation().GetGameTime() + 30000;
    for (VHCPASGLandPathPoint& entry : mAvoidedTiles) {
        if (entry.mX == point.mX && entry.mY == point.mY) {
            entry.mExpiry = expiry;
            return;
        }
    }
    mAvoidedTiles.push_back({point.mX, point.mY, expiry});
}

bool VHCPASGLand::IsTileAvoided(const U2DPoint<long>& point)
{
    const unsigned long now = VHSimulation().GetGameTime();
    for (auto it = mAvoidedTiles.begin(); it != mAvoidedTiles.end(); ++it) {
        if (it->mX != point.mX || it->mY != point.mY)
            continue;
        // The comparison is strict. A tile avoided at time 10000 expires at 40000: it is still
        // avoided at 39999 and free at 40000.
        if (it->mExpiry > now)
            return true;
        // Expired entries are removed only when their own tile is asked about, so the list may
        // hold old ones in the meantime. Erasing invalidates the iterator, which is why the method
        // returns at once.
        mAvoidedTiles.erase(it);
        return false;
    }
    return false;
}

// ---- Saved form: the base's, the two locations, the transport's id, its phase, whether a route
// was pending, the crossing's two points and (from minor 227) the avoided tiles.

ESResult VHCPASGLand::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = VHCPAttackSubGroup::Save(major, minor, file);
    if (result == keseOK)
        result = mTransportRequestLocation.Save(major, minor, file);
    if (result == keseOK)
        result = mUnloadLocation.Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    // Between Load and Restore no transport is bound yet, so the loaded id is written back. Saving
    // at that point does not lose the link.
    out.U32(transport != nullptr ? static_cast<uint32_t>(transport->mID) : mTransportID);
    out.I32(static_cast<int32_t>(mTransportPhase));
    out.Bool(mPathRequest != nullptr && !mPathRequest->mDone);
    out.I32(static_cast<int32_t>(mCrossingStart.mX));
    out.I32(static_cast<int32_t>(mCrossingStart.mY));
    out.I32(static_cast<int32_t>(mCrossingEnd.mX));
    out.I32(static_cast<int32_t>(mCrossingEnd.mY));
    // The fields are written in the order Load reads them, and this version test has to match the
    // one there. If either changes alone, everything after it in the file is read from the wrong
    // place.
    if (major > 0 || minor > kAvoidedTilesMinor) {
        out.U32(mAvoidedTiles.size());
        for (const VHCPASGLandPathPoint& entry : mAvoidedTiles) {
            out.I32(static_cast<int32_t>(entry.mX));
            out.I32(static_cast<int32_t>(entry.mY));
            out.U32(static_cast<uint32_t>(entry.mExpiry));
        }
    }
    return out.Result();
}

ESResult VHCPASGLand::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHCPAttackSubGroup::Load(major, minor, file);
    if (result == keseOK)
        result = mTransportRequestLocation.Load(major, minor, file);
    if (result == keseOK)
        result = mUnloadLocation.Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    mTransportID = in.U32();
    mTransportPhase = in.I32();
    const bool pending = in.Bool();
    mCrossingStart.mX = in.I32();
    mCrossingStart.mY = in.I32();
    mCrossingEnd.mX = in.I32();
    mCrossingEnd.mY = in.I32();
    // Cleared even for an older file without the list, so that entries from before the load do not
    // survive it.
    mAvoidedTiles.clear();
    if (major > 0 || minor > kAvoidedTilesMinor) {
        // Each entry takes three four-byte values, two coordinates and the expiry, hence the size
        // given with the count.
        const uint32_t count = in.Count(3 * sizeof(int32_t));
        for (uint32_t i = 0; i < count && in.Ok(); ++i) {
            VHCPASGLandPathPoint entry;
            entry.mX = in.I32();
            entry.mY = in.I32();
            entry.mExpiry = in.U32();
            // An entry whose reading failed part way is not added; the loop then ends and the
            // failure is returned below.
            if (in.Ok())
                mAvoidedTiles.push_back(entry);
        }
    }
    if (!in.Ok())
        return in.Result();
    // A route request still searching is not saved: the route is asked for again on every
    // machine alike. A finished one comes back with the attack groups' running state.
    if (pending && !mUnits.empty())
        mState = kVHCPASGLandRouteWanted;
    return keseOK;
}

long VHCPASGLand::Restore(unsigned long major, unsigned long minor)
{
    // All three restores run even when an earlier one fails. The code returned is the first that
    // is not 0, in the order base, request location, unload location.
    long result = VHCPAttackSubGroup::Restore(major, minor);
    const long first = mTransportRequestLocation.Restore(major, minor);
    const long second = mUnloadLocation.Restore(major, minor);
    if (result == 0)
        result = first != 0 ? first : second;
    // The saved id names a transport subgroup of the commander's, or nothing any longer.
    const uint32_t id = mTransportID;
    // Cleared whether or not the transport is found, so a later Save writes 0 for a link that
    // could not be restored instead of a stale id.
    mTransportID = 0;
    VHCPAttackSubGroup* const found =
        id != 0 && mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr
            ? mAttackGroup->mCommander->GetSubGroup(id)
            : nullptr;
    // The reference is taken only when the subgroup found really is a transport. It pairs with the
    // one DropTransport gives up, so binding without it would release a reference too many.
    if (auto* const transport = dynamic_cast<VHCPASGTransport*>(found)) {
        mTransport = transport;
        found->Reference();
    }
    return result;
}

// ---- The guard shares the defence commander weighs a guard task by.

float VHCPASGLand::GetGuardChokepointPercentage() const
{
    // The share is read from the computer player's tuning at each call and not kept here, so a
    // changed tuning counts from the next weighing on. The three methods below work the same way.
    return mComputerPlayer != nullptr ? mComputerPlayer->mTuning.mGuardChokepointPercentage : 0.0f;
}

float VHCPASGLand::GetGuardHighGroundPercentage() const
{
    return mComputerPlayer != nullptr ? mComputerPlayer->mTuning.mGuardHighGroundPercentage : 0.0f;
}

float VHCPASGLand::GetGuardContinentPercentage() const
{
    return mComputerPlayer != nullptr ? mComputerPlayer->mTuning.mGuardContinentPercentage : 0.0f;
}

float VHCPASGLand::GetGuardTownPercentage() const
{
    return mComputerPlayer != nullptr ? mComputerPlayer->mTuning.mGuardTownPercentage : 0.0f;
}
