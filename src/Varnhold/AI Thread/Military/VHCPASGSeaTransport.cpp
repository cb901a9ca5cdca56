// The sea transport's state machine, cargo, unloading, rally dock, danger and saved form.
#include "VHCPASGSeaTransport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "GE3DPoint.h"
#include "GETransformation.h"
#include "VHCPASGCargo.h"
#include "VHCPASGLand.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPDebugLog.h"
#include "VHCPCivilizationManager.h"
#include "VHGameLayerHost.h"
#include "VHSimulationHost.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUGUnloadTransport.h"
#include "VHUUShips.h"
#include "VHUnitClass.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kUpdateInterval = 2000;
constexpr unsigned long kScatterWait = 5000;
constexpr long kUnloadScatter = 7;
constexpr long kLoadScatter = 5;
constexpr double kCarryingDanger = 0.75;

// The eight steps around a tile, each next to the one before.
constexpr long kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
// Neighbouring entries are 45 degrees apart and the last one adjoins the first, so stepping one
// index either way modulo 8 turns to the next tile around. IsLoadingBlocked depends on this order.
constexpr long kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

long Sign(long value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// A pair that is no step, (0, 0) included, also gives 0, so callers must rule out the zero offset
// first.
size_t StepIndex(long dx, long dy)
{
    for (size_t i = 0; i < 8; ++i) {
        if (kStepX[i] == dx && kStepY[i] == dy)
            return i;
    }
    return 0;
}

bool IsOnMap(const VHComplexUnit* unit)
{
    return unit->mTileX != -10000;
}

} // namespace

// VHCPASGSea stands first in the class's base list, so the fleet part is already built when the
// transport part is handed this object.
VHCPASGSeaTransport::VHCPASGSeaTransport(VHCPAttackGroup* group, int64_t kind)
    : VHCPASGSea(group, kind), VHCPASGTransport(this)
{}

VHCPASGSeaTransport::~VHCPASGSeaTransport()
{
    // Shutdown releases the land subgroup too; doing it here covers an object destroyed without
    // one.
    ReleaseLand();
}

// ---- Cargo.

long VHCPASGSeaTransport::CountCargo() const
{
    return VHCPASGCountCargo(mUnits);
}

long VHCPASGSeaTransport::GetCargoCapacity() const
{
    return VHCPASGCargoCapacity(mUnits);
}

void VHCPASGSeaTransport::StartLoading()
{
    VHCPASGStartLoading(*this, *this, kVHCPASGTransportLoad);
}

void VHCPASGSeaTransport::LoadCargo()
{
    VHCPASGLoadCargo(*this, *this);
}

void VHCPASGSeaTransport::SetLand(VHCPASGLand* land)
{
    VHCPASGTransport::SetLand(land);
}

void VHCPASGSeaTransport::UnloadAt(const VHCPILocation& location)
{
    VHCPASGUnloadAt(*this, mLand, location, kUnloadScatter, false);
    // The phase changes whatever the call above achieved, even when ships were only sent to
    // scatter. mState is not touched here.
    mLoadPhase = kVHCPTransportUnloaded;
}

// Looks for one stuck loader beside a ship that has stopped and is running a load goal. A single
// such loader is enough for true, which makes Update scatter the ships.
bool VHCPASGSeaTransport::IsLoadingBlocked()
{
    for (size_t i = mUnits.size(); i-- > 0;) {
        const VHCPAttackSubGroupUnit* const member = mUnits[i];
        VHComplexUnit* const ship = member->mUnit;
        if (member->IsDone() || ship == nullptr || ship->GetHitPoints() <= 0 ||
            !ship->mWaypoints.empty() || ship->mActiveGoal == nullptr ||
            ship->mActiveGoal->GetKind() != kVHGoalLoadTransport)
            continue;
        // The goal kind tested above is what makes this downcast valid.
        const auto* const load = static_cast<const VHUGLoadTransport*>(ship->mActiveGoal);
        const std::vector<VHComplexUnit*>& loading = load->GetLoadableUnits();
        for (size_t j = loading.size(); j-- > 0;) {
            VHComplexUnit* const unit = loading[j];
            if (unit == nullptr || !IsOnMap(unit) || unit->GetHitPoints() <= 0)
                continue;
            const long dx = unit->mTileX - ship->mTileX;
            const long dy = unit->mTileY - ship->mTileY;
            // Only loaders on the eight tiles around the ship count. Those farther off are still
            // on their way, and one on the ship's own tile has no direction to turn from.
            if (std::labs(dx) > 1 || std::labs(dy) > 1 || (dx == 0 && dy == 0))
                continue;
            const size_t step = StepIndex(Sign(dx), Sign(dy));
            // A loader east of the ship, offset (1, 0), has step 0: left is 1, the tile at (1, 1),
            // and right is 7, the tile at (1, -1). Adding 7 steps back by one without going below
            // zero.
            const size_t left = (step + 1) % 8;
            const size_t right = (step + 7) % 8;
            const U2DPoint<long> first(ship->mTileX + kStepX[left], ship->mTileY + kStepY[left]);
            if (VHCanStandOn(first, unit))
                continue;
            const U2DPoint<long> second(ship->mTileX + kStepX[right], ship->mTileY + kStepY[right]);
            if (!VHCanStandOn(second, unit))
                return true;
        }
    }
    return false;
}

void VHCPASGSeaTransport::ChooseRallyDock()
{
    if (mUnits.empty() || mUnits.front()->mUnit == nullptr || mComputerPlayer == nullptr)
        return;
    VHCPCivilizationManager* const civilization = mComputerPlayer->GetCivilizationManager();
    const VHCPUnitManager* const units =
        civilization != nullptr ? civilization->GetUnitManager() : nullptr;
    const std::deque<VHComplexUnit*>* const docks =
        units != nullptr ? units->GetUnits(kVHCPDockUnitType) : nullptr;
    if (docks == nullptr || docks->empty())
        return;
    // The empty check above keeps the upper bound from becoming -1.
    VHComplexUnit* const dock = (*docks)[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(docks->size()) - 1))];
    VHComplexUnit* const ship = mUnits.front()->mUnit;
    const GE3DPoint from(static_cast<float>(ship->mTileX), static_cast<float>(ship->mTileY), 0.0f);
    GETransformation berth;
    // Only the drawn dock is tried. When it gives no berth, the gather point keeps its earlier
    // value.
    if (dock != nullptr && VHGetDockShipFacing(from, ship->mUnitClass, dock, true, berth)) {
        const GE3DPoint at = berth.GetPosition();
        mGatherPoint.Clear();
        // Rounds down to the tile holding the berth: 12.7 becomes 12. A plain cast would round
        // negative values towards zero instead.
        mGatherPoint.mPoint = U2DPoint<long>(static_cast<long>(std::floor(at.x)),
                                             static_cast<long>(std::floor(at.y)));
    }
}

void VHCPASGSeaTransport::ScatterShips()
{
    U2DPoint<long> centre = mDestination.mPoint;
    // A destination of (0, 0) is taken as not set, and the ships then scatter around the
    // subgroup's own position.
    if (centre.mX == 0 && centre.mY == 0)
        centre = GetPosition();
    VHSimulationHost& simulation = VHSimulation();
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->IsDone() || member->mUnit == nullptr)
            continue;
        // The low end stops at 0, so a centre at 3 draws between 0 and 8. Keep x and y in separate
        // statements: C++ leaves the evaluation order of call arguments open, and swapped draws
        // would change the result.
        const long x =
            simulation.GetRandom(std::max(centre.mX - kLoadScatter, 0L), centre.mX + kLoadScatter);
        const long y =
            simulation.GetRandom(std::max(centre.mY - kLoadScatter, 0L), centre.mY + kLoadScatter);
        SendUnitTo(member, VHCPILocation(U2DPoint<long>(x, y)), false);
    }
}

// ---- Slots.

void VHCPASGSeaTransport::SetTask(const VHCPAGTask& task)
{
    VHCPAttackSubGroup::SetTask(task);
    // Every member is flagged, even when the new task equals the old one.
    for (VHCPAttackSubGroupUnit* const member : mUnits)
        member->mNewOrders = true;
}

void VHCPASGSeaTransport::Shutdown()
{
    ReleaseLand();
    VHCPASGSea::Shutdown();
}

double VHCPASGSeaTransport::GetDangerRatio(unsigned long) const
{
    // This depends on the state, not on the load phase that UnloadAt sets.
    if (mState == kVHCPASGTransportUnloading)
        return 0.0;
    return VHCPASGDangerRatio(mUnits, kCarryingDanger);
}

bool VHCPASGSeaTransport::RemoveUnit(VHComplexUnit* unit)
{
    // The ship leaves mUnits before the helper runs, so any reloading is worked out with the
    // remaining ships.
    const bool removed = VHCPAttackSubGroup::RemoveUnit(unit);
    VHCPASGReloadAfterLoss(*this, *this, removed);
    return removed;
}

void VHCPASGSeaTransport::PlaceFormation(const VHCPILocation& location)
{
    PlaceSpaced(location, false);
}

void VHCPASGSeaTransport::RequestRemoval()
{
    ReturnToRallyPoint();
    if (mLand != nullptr)
        ReleaseLand();
    VHCPAttackSubGroup::RequestRemoval();
}

bool VHCPASGSeaTransport::TestCondition(int64_t code, unsigned long now)
{
    bool known = false;
    // The shared transport conditions are asked first and win for any code they know. The switch
    // below sees only the rest, and the fleet answers what is left.
    const bool answer = VHCPASGTransportCondition(*this, *this, code, known);
    if (known)
        return answer;
    switch (code) {
    case 1000: return IsRequestFilled();
    case 5005: return IsLoadingBlocked();
    default: return VHCPASGSea::TestCondition(code, now);
    }
}

void VHCPASGSeaTransport::SetState(int64_t state, unsigned long now)
{
    // Only the log line depends on a change. Entering the current state again still runs its
    // action, so a repeated load state calls LoadCargo again.
    if (state != mState)
        VHCPDebugOut("VHCPASGSeaTransport::SetState  subgroup %llu of %zu ships enters %lld at "
                     "%lu carrying %ld\n",
                     static_cast<unsigned long long>(mID), mUnits.size(),
                     static_cast<long long>(state), now, CountCargo());
    switch (state) {
    // The choice and the move to the destination are the fleet's.
    case kVHCPASGGiveUp:
        // Here and in the cases below, mState is written before the action, so whatever the action
        // calls already sees the new state.
        mState = state;
        RequestRemoval();
        return;
    case kVHCPASGTransportLoad:
        mState = state;
        LoadCargo();
        return;
    case kVHCPASGTransportLoaded:
        mState = state;
        // Skipped when the land subgroup is already aboard, so that its state is not entered a
        // second time.
        if (mLand != nullptr && mLand->mState != kVHCPASGAboard)
            mLand->SetState(kVHCPASGAboard, now);
        return;
    case kVHCPASGTransportDone:
        mState = state;
        VHCPASGDropLand(*this);
        // Must come before the task is filled in below, which copies mGatherPoint. Without a
        // usable dock, the earlier gather point serves.
        ChooseRallyDock();
        ReturnToRallyPoint();
        mTask.mLocation = mGatherPoint;
        mTask.mKind = kVHCPTaskHome;
        mTask.mIsValid = true;
        return;
    // Entering this state moves no ship; the orders to unload come from UnloadAt.
    case kVHCPASGTransportUnloading: mState = state; return;
    case kVHCPASGTransportScatter:
        mState = state;
        ScatterShips();
        return;
    default: VHCPASGSea::SetState(state, now); return;
    }
}

// Each call makes at most one transition from the switch's own branches. The usual round is
// choose, move to destination, load, loaded or unloading, done, then choose again or give up.
// Actions run on entry through SetState, so merely staying in a state does not repeat them.
void VHCPASGSeaTransport::Update(unsigned long now)
{
    if (now >= mNextScanTime && !mUnits.empty())
        ScanTargets(true);
    // Members are brought up to date before any condition is tested on them.
    UpdateUnits(now);
    const auto test = [this, now](int64_t code) { return TestCondition(code, now); };
    const auto go = [this, now](int64_t code) { SetState(code, now); };
    unsigned long next = now + kUpdateInterval;
    switch (mState) {
    case kVHCPASGChoose:
        if (!test(1015))
            go(kVHCPASGWaitForUnits);
        else if (test(3009))
            go(kVHCPASGGiveUp);
        else
            // A land subgroup left without units has nothing to carry: the transport goes.
            go(test(1002) ? kVHCPASGMoveToDestination : kVHCPASGGiveUp);
        break;
    case kVHCPASGWaitForUnits: StepWaitForUnits(now); break;
    case kVHCPASGGather: go(mUnits.empty() ? kVHCPASGSeaHome : kVHCPASGChoose); break;
    // Nothing here leaves these two states; only a SetState from elsewhere does.
    case kVHCPASGGiveUp:
    case kVHCPASGSeaHome: break;
    case kVHCPASGMoveToDestination: go(test(1002) ? kVHCPASGTransportLoad : kVHCPASGGiveUp); break;
    case kVHCPASGTransportLoad:
        if (!test(4003)) {
            // Loading, loaded, unloading and scatter all fall back to choosing when 4003 fails, so
            // the trip is judged afresh.
            go(kVHCPASGChoose);
        } else if (test(4000)) {
            go(kVHCPASGTransportLoaded);
        } else if (test(5005)) {
            go(kVHCPASGTransportScatter);
            // Gives the scattering ships 5000 instead of 2000 before the next step, which then
            // returns to loading and so calls LoadCargo again.
            next = now + kScatterWait;
        }
        break;
    case kVHCPASGTransportLoaded:
    case kVHCPASGTransportUnloading:
        if (!test(4003))
            go(kVHCPASGChoose);
        else if (test(4002))
            go(kVHCPASGTransportDone);
        break;
    case kVHCPASGTransportDone: go(test(3009) ? kVHCPASGGiveUp : kVHCPASGChoose); break;
    case kVHCPASGTransportScatter: go(test(4003) ? kVHCPASGTransportLoad : kVHCPASGChoose); break;
    // Fleet states without a case here, such as kVHCPASGSeaHold, lead back to choosing.
    default: go(kVHCPASGChoose); break;
    }
    // Written last, so it replaces any update time set during this call by a state change or by
    // StepWaitForUnits.
    mNextUpdateTime = next;
}

// ---- Saved form: the subgroup's, then the transport part's.

ESResult VHCPASGSeaTransport::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // Load must read the two parts in this same order. In both, a failure in the fleet's part
    // skips the transport's and is returned.
    const ESResult result = VHCPASGSea::Save(major, minor, file);
    return result != keseOK ? result : VHCPASGTransport::Save(major, minor, file);
}

ESResult VHCPASGSeaTransport::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHCPASGSea::Load(major, minor, file);
    return result != keseOK ? result : VHCPASGTransport::Load(major, minor, file);
}

long VHCPASGSeaTransport::Restore(unsigned long major, unsigned long minor)
{
    const long result = VHCPASGSea::Restore(major, minor);
    // Unlike Save and Load, this part runs even when the fleet's Restore returned nonzero; the
    // fleet's result then takes precedence.
    const long part = VHCPASGTransport::Restore(major, minor);
    return result != 0 ? result : part;
}
