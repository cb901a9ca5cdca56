// The air transport's state machine, cargo, unloading, rally point and saved form.
#include "VHCPASGAirTransport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "VHCPASGCargo.h"
#include "VHCPASGLand.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHGameLayerHost.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "URandom.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kUpdateInterval = 2000;
constexpr long kUnloadScatter = 7;
constexpr double kCarryingDanger = 0.75;
constexpr long kOffMapTile = -10000;

bool FliesToTask(int32_t kind)
{
    return kind == kVHCPTaskGoTo || kind == kVHCPTaskAttackAtPoint || kind == kVHCPTaskDefendUnit ||
           kind == kVHCPTaskAttackOneUnit;
}

// A permutation seed from the generator: its next value in [0, 1) rounded to a whole number.
long DrawSeed()
{
    // Each call takes one value from the simulation's generator, so adding, skipping or reordering
    // calls shifts the draws that follow.
    return static_cast<long>(std::nearbyint(VHSimulation().GetGenerator().Generate()));
}

} // namespace

VHCPASGAirTransport::VHCPASGAirTransport(VHCPAttackGroup* group, int64_t kind)
    : VHCPASGAir(group, kind), VHCPASGTransport(this)
{}

VHCPASGAirTransport::~VHCPASGAirTransport()
{
    ReleaseLand();
}

// ---- Cargo.

long VHCPASGAirTransport::CountCargo() const
{
    return VHCPASGCountCargo(mUnits);
}

long VHCPASGAirTransport::GetCargoCapacity() const
{
    return VHCPASGCargoCapacity(mUnits);
}

void VHCPASGAirTransport::StartLoading()
{
    VHCPASGStartLoading(*this, *this, kVHCPASGAirTransportLoad);
}

void VHCPASGAirTransport::LoadCargo()
{
    VHCPASGLoadCargo(*this, *this);
}

void VHCPASGAirTransport::SetLand(VHCPASGLand* land)
{
    VHCPASGTransport::SetLand(land);
}

void VHCPASGAirTransport::UnloadAt(const VHCPILocation& location)
{
    VHCPASGUnloadAt(*this, mLand, location, kUnloadScatter, true);
    // The phase changes as soon as the orders are given, while units may still be aboard.
    // Condition 4002 therefore also waits until none is aboard.
    mLoadPhase = kVHCPTransportUnloaded;
}

// Shuffles the candidate players, then the chosen player's towns, and takes the front of each.
// Without a usable player, town or point the previous gather point stays. The owner is a candidate
// even without towns, and picking it then also leaves the point unchanged.
const VHCPILocation& VHCPASGAirTransport::ChooseRallyPoint(bool withAllies)
{
    std::vector<VHPlayer*> candidates;
    if (mComputerPlayer != nullptr) {
        candidates.push_back(mComputerPlayer);
        if (withAllies) {
            const std::vector<VHPlayer*>& allies = mComputerPlayer->mAllies;
            for (size_t i = allies.size(); i-- > 0;) {
                VHPlayer* const ally = allies[i];
                if (ally != nullptr && !ally->mOutOfGame && !ally->mTowns.empty())
                    candidates.push_back(ally);
            }
        }
    }
    // A single candidate is not shuffled, so this step draws from the generator only when there is
    // a choice between players.
    if (candidates.size() >= 2)
        PermuteValues(candidates, DrawSeed());
    if (candidates.empty())
        return mGatherPoint;
    // A copy, so that the shuffle does not reorder the player's own town list.
    std::vector<VHTown*> towns = candidates.front()->mTowns;
    if (towns.empty())
        return mGatherPoint;
    PermuteValues(towns, DrawSeed());
    if (towns.front() != nullptr) {
        const U2DPoint<long> point = towns.front()->GetRandomPoint();
        // A point of (0, 0) counts as no result; (0, 5) is accepted because one coordinate differs
        // from 0.
        if (point.mX != 0 || point.mY != 0)
            mGatherPoint.mPoint = point;
    }
    return mGatherPoint;
}

// ---- Slots.

void VHCPASGAirTransport::SetTask(const VHCPAGTask& task)
{
    VHCPASGAir::SetTask(task);
    for (VHCPAttackSubGroupUnit* const member : mUnits)
        member->mNewOrders = true;
}

void VHCPASGAirTransport::Shutdown()
{
    ReleaseLand();
    VHCPASGAir::Shutdown();
}

double VHCPASGAirTransport::GetDangerRatio(unsigned long) const
{
    if (mState == kVHCPASGAirTransportUnloading)
        return 0.0;
    return VHCPASGDangerRatio(mUnits, kCarryingDanger);
}

void VHCPASGAirTransport::GetPathCosts(const U2DPoint<long>&, const U2DPoint<long>&,
                                       VHCPASGWeights& weights)
{
    // Clears the space weight [10] as well, which the air subgroup sets to 1.
    std::fill(weights.mWeights, weights.mWeights + kVHCPASGWeightCount, 0.0f);
}

bool VHCPASGAirTransport::RemoveUnit(VHComplexUnit* unit)
{
    const bool removed = VHCPAttackSubGroup::RemoveUnit(unit);
    VHCPASGReloadAfterLoss(*this, *this, removed);
    return removed;
}

void VHCPASGAirTransport::RequestRemoval()
{
    GroundMembers(true);
    VHCPAttackSubGroup::RequestRemoval();
}

void VHCPASGAirTransport::GoIdle()
{
    // Read before TakeRequestedUnits, so the loop below judges by whether a request was open on
    // entry. With one open, the aircraft drop their targets but keep their flight time.
    const bool pending = mRequest != nullptr;
    if (pending) {
        TakeRequestedUnits();
        RegroupHere();
    }
    // A valid task leaves the members' targets and flight times alone, though a pending request
    // has already been handled above.
    if (mTask.mIsValid)
        return;
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        member->ReleaseTarget();
        member->mNewOrders = true;
        VHComplexUnit* const unit = member->mUnit;
        if (!pending && unit != nullptr && unit->mTileX != kOffMapTile && unit->mFlightTime > 0)
            unit->mFlightTime = 0;
    }
}

// Retarget times and order flags are set before UpdateUnits, so that pass already sees them, along
// with any destination set in between.
void VHCPASGAirTransport::Launch(unsigned long now)
{
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        member->mRetargetTime = now;
        member->mNewOrders = true;
    }
    if (mTask.mIsValid && FliesToTask(mTask.mKind))
        SetDestination(mTask.mLocation);
    UpdateUnits(now);
}

bool VHCPASGAirTransport::TestCondition(int64_t code, unsigned long now)
{
    bool known = false;
    // The shared transport answers take precedence, so codes such as 1002 do not reach the air
    // subgroup. The flag must be checked, since an unknown code also returns false.
    const bool answer = VHCPASGTransportCondition(*this, *this, code, known);
    if (known)
        return answer;
    switch (code) {
    case 1000: return IsRequestFilled();
    case 2000:
    case 2003: return mLand != nullptr && !mLand->mUnits.empty();
    default: return VHCPASGAir::TestCondition(code, now);
    }
}

void VHCPASGAirTransport::SetState(int64_t state, unsigned long now)
{
    switch (state) {
    case kVHCPASGGiveUp:
        mState = state;
        ReturnToRallyPoint();
        RequestRemoval();
        return;
    case kVHCPASGAirTransportLoad:
        mState = state;
        LoadCargo();
        return;
    case kVHCPASGAirTransportLoaded:
    case kVHCPASGAirTransportUnloading: mState = state; return;
    // The rally point is chosen before the return flight and before the home task copies it. That
    // valid home task makes condition 3009 true, so the next Update in this state goes on to
    // kVHCPASGGiveUp, which requests removal.
    case kVHCPASGAirTransportDone:
        mState = state;
        VHCPASGDropLand(*this);
        ChooseRallyPoint(VHSimulation().GetRandom(0L, 1L) != 0);
        ReturnToRallyPoint();
        mTask.mLocation = mGatherPoint;
        mTask.mKind = kVHCPTaskHome;
        mTask.mIsValid = true;
        return;
    default: VHCPASGAir::SetState(state, now); return;
    }
}

// The usual path is choose, launch, load, loaded, done, give up. Each call looks at mState once,
// so a state entered from the switch is judged no earlier than the next call.
void VHCPASGAirTransport::Update(unsigned long now)
{
    if (now >= mNextScanTime && !mUnits.empty())
        ScanTargets(true);
    UpdateUnits(now);
    const auto test = [this, now](int64_t code) { return TestCondition(code, now); };
    const auto go = [this, now](int64_t code) { SetState(code, now); };
    switch (mState) {
    case kVHCPASGChoose:
        if (!test(1015))
            go(kVHCPASGWaitForUnits);
        else if (test(3009))
            go(kVHCPASGGiveUp);
        else if (test(1002))
            go(kVHCPASGAirLaunch);
        else
            go(kVHCPASGChoose);
        break;
    case kVHCPASGWaitForUnits:
        if (test(1021))
            go(kVHCPASGGiveUp);
        else if (test(1000))
            go(kVHCPASGChoose);
        break;
    case kVHCPASGAirLaunch: go(test(1002) ? kVHCPASGAirTransportLoad : kVHCPASGGiveUp); break;
    case kVHCPASGAirTransportLoad:
        // 4003 is tested before 4000 because a land subgroup without members would pass 4000 with
        // 0 aboard of 0.
        if (!test(4003))
            go(kVHCPASGChoose);
        else if (test(4000))
            go(kVHCPASGAirTransportLoaded);
        break;
    case kVHCPASGAirTransportLoaded:
    case kVHCPASGAirTransportUnloading:
        // Condition 4002 is also true without a land subgroup, but that case fails 4003 first and
        // goes back to choosing instead of done.
        if (!test(4003))
            go(kVHCPASGChoose);
        else if (test(4002))
            go(kVHCPASGAirTransportDone);
        break;
    case kVHCPASGAirTransportDone: go(test(3009) ? kVHCPASGGiveUp : kVHCPASGChoose); break;
    default: break;
    }
    mNextUpdateTime = now + kUpdateInterval;
}

// ---- Saved form: the subgroup's, then the transport part's.

ESResult VHCPASGAirTransport::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // Load reads the two parts in this same order, so both must change together. An error in the
    // first part is returned without writing the second.
    const ESResult result = VHCPASGAir::Save(major, minor, file);
    return result != keseOK ? result : VHCPASGTransport::Save(major, minor, file);
}

ESResult VHCPASGAirTransport::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHCPASGAir::Load(major, minor, file);
    return result != keseOK ? result : VHCPASGTransport::Load(major, minor, file);
}

long VHCPASGAirTransport::Restore(unsigned long major, unsigned long minor)
{
    // Both parts are restored even when the first returns nonzero. The first nonzero value wins: 0
    // and 5 give 5, 3 and 5 give 3.
    const long result = VHCPASGAir::Restore(major, minor);
    const long part = VHCPASGTransport::Restore(major, minor);
    return result != 0 ? result : part;
}
