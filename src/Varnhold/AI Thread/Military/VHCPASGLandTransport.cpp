// The land subgroup's side of a crossing: binding and dropping its transport, counting its units
// aboard, and boarding them by a load plan.
#include <algorithm>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPAGOrder.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPCombatManager.h"
#include "VHComputerPlayer.h"
#include "VHCPDebugLog.h"
#include "VHWorld.h"
#include "VHCPASGLand.h"
#include "VHCPASGTransport.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHUCTransport.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"

namespace {

// Passed as the last argument of each GiveGoal call in BoardTransports: to the cargo, to the
// transports and to the units left behind.
constexpr long kPrepareToMove = 8000;

// A plan for one transport unit.
struct LoadGroup
{
    // Filled in the order PlanLoad takes candidates, that is from the end of its list.
    std::vector<VHComplexUnit*> mCargo;
    VHComplexUnit* mTransportUnit = nullptr;
    // Starts at the sizes already aboard, so a half-full transport is planned for its remaining
    // room and not for its whole capacity.
    int64_t mSpaceUsed = 0;
};

// The class capacity less the free space: the sizes of the cargo aboard.
int64_t SpaceInUse(const VHComplexUnit* transport)
{
    int64_t used = 0;
    for (const VHComplexUnit* const cargo : transport->mCargo) {
        // Empty slots and units without a class count as zero instead of ending the sum.
        if (cargo != nullptr && cargo->mUnitClass != nullptr)
            used += cargo->mUnitClass->mTransportSize;
    }
    return used;
}

// The load plan over the transport units, worked from the lists' ends: the last transport's class
// sends the candidates it cannot load to `behind`; each transport unit, from the last, takes
// candidates from the end of the list while their sizes fit its capacity (a candidate already in
// a container is dropped). With `skipHurt` a transport without hit points takes none. With `idle`
// the answer is true at once when a candidate with nothing left to walk, not yet told to board,
// meets a transport with nothing left to walk; otherwise false. Left-over candidates stay in
// `candidates`.
bool PlanLoad(std::vector<VHComplexUnit*>& candidates,
              const std::vector<VHComplexUnit*>& transports, bool skipHurt, bool idle,
              std::vector<LoadGroup>& groups, std::vector<VHComplexUnit*>& behind)
{
    // With no transports the three lists are left as they came, so the candidates remain with the
    // caller.
    if (transports.empty())
        return false;
    VHComplexUnit* const last = transports.back();
    // One transport's class speaks for the whole list here. If that class is not a VHUCTransport
    // nothing is filtered, and size against capacity is the one limit left.
    if (auto* const loader =
            last != nullptr ? dynamic_cast<VHUCTransport*>(last->mUnitClass) : nullptr)
        loader->FilterLoadable(candidates, last, behind);
    // Asked of the transport only. The candidate's test further down is looser: it may hold a
    // goal, as long as that goal is not a VHUGLoadTransport.
    const auto resting = [](const VHComplexUnit* unit) {
        return unit->mWaypoints.empty() && unit->mCurrentGoal == nullptr;
    };
    // Ends as soon as the candidates run out, so transports nearer the front of the list may get
    // no group at all.
    for (size_t t = transports.size(); t-- > 0 && !candidates.empty();) {
        VHComplexUnit* const transport = transports[t];
        if (transport == nullptr || transport->mUnitClass == nullptr)
            continue;
        LoadGroup group;
        group.mTransportUnit = transport;
        group.mSpaceUsed = SpaceInUse(transport);
        const int64_t capacity = transport->mUnitClass->mTransportCapacity;
        // The hit point test stands in the loop condition and not before it, so a transport
        // refused by skipHurt still gets a group, with empty cargo.
        while (!candidates.empty() && !(skipHurt && transport->GetHitPoints() < 1)) {
            VHComplexUnit* const candidate = candidates.back();
            // Popped without going to behind: a unit already in a container counts neither as
            // planned nor as left over.
            if (candidate->mTransport != nullptr) {
                candidates.pop_back();
                continue;
            }
            const int64_t size = candidate->mUnitClass->mTransportSize;
            // The first candidate that does not fit ends this transport's turn, even if a smaller
            // one waits behind it. With capacity 10, 6 in use and sizes 3, 2, 1 from the end of
            // the list, the 3 brings it to 9, the 2 would make 11 and stops the loop, and the 1 is
            // not tried here. The 2 stays last in the list and is offered to the next transport
            // first.
            if (group.mSpaceUsed + size > capacity)
                break;
            // Tested after the size check, so an idle pair counts only if the candidate would fit.
            // The early return leaves groups and candidates half worked, which is why
            // HasIdleUnitToLoad throws them away.
            if (idle && resting(transport) && candidate->mWaypoints.empty() &&
                dynamic_cast<VHUGLoadTransport*>(candidate->mCurrentGoal) == nullptr)
                return true;
            group.mSpaceUsed += size;
            group.mCargo.push_back(candidate);
            candidates.pop_back();
        }
        // Groups come out in reverse transport order, the last usable transport at index 0.
        // BoardTransports relies on this when it picks the gathering tile.
        groups.push_back(std::move(group));
    }
    return false;
}

} // namespace

// Replaces the contents of units. The result is empty when no transport is bound or when each of
// its members is done.
void VHCPASGLand::TransportUnits(std::vector<VHComplexUnit*>& units) const
{
    units.clear();
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr)
        return;
    // One member that is not done is enough for the whole transport subgroup to be listed. The
    // loop below then adds the units of done members too.
    bool live = false;
    for (const VHCPAttackSubGroupUnit* const member : transport->mUnits)
        live = live || !member->IsDone();
    if (!live)
        return;
    for (const VHCPAttackSubGroupUnit* const member : transport->mUnits) {
        if (member->mUnit != nullptr)
            units.push_back(member->mUnit);
    }
}

// The result joins two kinds of unit: those the transport's class cannot load, which PlanLoad puts
// straight into units, and those for which no room was left. It is also empty when there are no
// transport units, so an empty list alone does not prove that a transport exists.
void VHCPASGLand::GetUnitsLeftBehind(std::vector<VHComplexUnit*>& units) const
{
    units.clear();
    std::vector<VHComplexUnit*> transports;
    TransportUnits(transports);
    if (transports.empty())
        return;
    std::vector<VHComplexUnit*> candidates;
    GetUnitsNotAboard(candidates);
    std::vector<LoadGroup> groups;
    // With skipHurt set, a transport without hit points offers no room, and the units it might
    // have taken show up as left behind.
    PlanLoad(candidates, transports, true, false, groups, units);
    units.insert(units.end(), candidates.begin(), candidates.end());
}

// Rests on GetUnitsLeftBehind and so is true as well when there is no transport unit to ask about.
bool VHCPASGLand::CanCarryAllUnits() const
{
    std::vector<VHComplexUnit*> units;
    GetUnitsLeftBehind(units);
    return units.empty();
}

// Runs the same plan as GetUnitsLeftBehind but stops at the first idle pair. Without transports
// PlanLoad answers false.
bool VHCPASGLand::HasIdleUnitToLoad() const
{
    std::vector<VHComplexUnit*> transports;
    TransportUnits(transports);
    std::vector<VHComplexUnit*> candidates;
    GetUnitsNotAboard(candidates);
    std::vector<LoadGroup> groups;
    std::vector<VHComplexUnit*> behind;
    return PlanLoad(candidates, transports, true, true, groups, behind);
}

bool VHCPASGLand::GetUncarriableUnits(std::vector<VHComplexUnit*>& units) const
{
    units.clear();
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    // Counts the members that are not done. With fewer than two of them the answer below is false
    // and units stays empty.
    long live = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits)
        live += member->IsDone() ? 0 : 1;
    if (transport == nullptr || live < 2 || transport->mUnits.empty())
        return false;
    std::vector<VHComplexUnit*> candidates;
    // Units that already hold a goal to board are passed over, so a loading in progress is not
    // reported.
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (!mUnits[i]->IsDone() && unit != nullptr && unit->mTransport == nullptr &&
            dynamic_cast<VHUGLoadTransport*>(unit->mCurrentGoal) == nullptr)
            candidates.push_back(unit);
    }
    // The first transport unit's class decides here, where PlanLoad asks the last one's. If it is
    // not a VHUCTransport, units stays empty and the answer is false.
    VHComplexUnit* const first = transport->mUnits.front()->mUnit;
    if (auto* const loader =
            first != nullptr ? dynamic_cast<VHUCTransport*>(first->mUnitClass) : nullptr)
        loader->FilterLoadable(candidates, first, units);
    return !units.empty();
}

// The three sums overlap and must not be added together. A unit of size 2 that may enter land and
// sea transports adds 2 to land and 2 to sea, yet raises the returned count by 1.
long VHCPASGLand::GetTransportNeeds(int64_t& land, int64_t& sea, int64_t& air) const
{
    land = 0;
    sea = 0;
    air = 0;
    long counted = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHUnitClass* const unitClass =
            member->mUnit != nullptr ? member->mUnit->mUnitClass : nullptr;
        // Units that can carry others themselves are left out of the needs.
        if (unitClass == nullptr || unitClass->mTransportCapacity > 0)
            continue;
        const int64_t size = unitClass->mTransportSize;
        land += unitClass->mCanEnterLandTransports ? size : 0;
        sea += unitClass->mCanEnterSeaTransports ? size : 0;
        air += unitClass->mCanEnterAirTransports ? size : 0;
        if (unitClass->mCanEnterLandTransports || unitClass->mCanEnterSeaTransports ||
            unitClass->mCanEnterAirTransports)
            ++counted;
    }
    return counted;
}

// Judges each member by the bound transport's kind, the entry flags of the member's class and the
// kind of continent it stands on. Done members and units already in a container are not listed.
void VHCPASGLand::GetUnitsNotCarriable(std::vector<VHComplexUnit*>& units) const
{
    units.clear();
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr || gContinentManager == nullptr)
        return;
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (mUnits[i]->IsDone() || unit == nullptr || unit->mTransport != nullptr)
            continue;
        const VHUnitClass* const unitClass = unit->mUnitClass;
        // A unit with a capacity of its own is listed at once, whatever the transport's kind.
        if (unitClass->mTransportCapacity > 0) {
            units.push_back(unit);
            continue;
        }
        // A tile X of -10000 is not looked up. The continent then stays null, which makes the unit
        // not carriable for transport kinds 3, 4 and 10.
        const VHAIContinent* const continent =
            unit->mTileX != -10000 ? gContinentManager->GetContinentAt(unit) : nullptr;
        const uint8_t kind = continent != nullptr ? continent->mContinentKind : 0;
        bool carriable = false;
        // Kind 4 refuses one kind of continent, while kinds 3 and 10 refuse two more and differ
        // from each other only in the entry flag they read. For other transport kinds any unit
        // that gets this far counts as carriable.
        if (transport->mKind == 4)
            carriable = unitClass->mCanEnterAirTransports && continent != nullptr && kind != 2;
        else if (transport->mKind == 3 || transport->mKind == 10)
            carriable = (transport->mKind == 3 ? unitClass->mCanEnterSeaTransports
                                               : unitClass->mCanEnterSeaTransports2) &&
                        continent != nullptr && kind != 2 && kind != 3 && kind != 5;
        else
            carriable = true;
        if (!carriable)
            units.push_back(unit);
    }
}

long VHCPASGLand::CountUnitsNotCarriable() const
{
    std::vector<VHComplexUnit*> units;
    GetUnitsNotCarriable(units);
    return static_cast<long>(units.size());
}

// Returns true only when a transport is bound and at least one member does not count as
// uncarriable. Both failures mark the task invalid, but after the second one the transport found
// stays bound.
bool VHCPASGLand::RequestTransport(const U2DPoint<long>& point)
{
    // Stored before the search, so the requested place is kept even when no transport is found.
    mTransportRequestLocation.mPoint = point;
    VHCPASGTransport* const transport =
        mAttackGroup != nullptr ? mAttackGroup->FindLandTransport(this) : nullptr;
    if (transport == nullptr) {
        VHCPDebugOut("VHCPASGLand::RequestTransport  subgroup %llu at (%ld, %ld) gets no "
                     "transport\n",
                     static_cast<unsigned long long>(mID), point.mX, point.mY);
        mTask.mIsValid = false;
        return false;
    }
    // The new owner is referenced before the old one is dereferenced, so an owner shared by both
    // transports keeps a holder throughout. Asking again and getting the same transport changes no
    // count.
    if (transport != mTransport) {
        VHCPASGTransport* const old = mTransport;
        mTransport = transport;
        if (VHCPAttackSubGroup* const owner = transport->mOwner)
            owner->Reference();
        if (old != nullptr && old->mOwner != nullptr)
            old->mOwner->Dereference();
    }
    const long uncarriable = CountUnitsNotCarriable();
    // With 5 members, a count of 5 ends the task, a count of 2 asks for a split, and 0 goes
    // straight to true. An empty subgroup compares 0 with 0 and also ends the task.
    if (uncarriable == static_cast<long>(mUnits.size())) {
        mTask.mIsValid = false;
        return false;
    }
    if (uncarriable > 0) {
        mSplitReason = 1;
        RequestSplit(false);
    }
    return true;
}

bool VHCPASGLand::HasLiveTransport() const
{
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr || mAttackGroup == nullptr)
        return false;
    const auto& list = mAttackGroup->mSubGroups;
    // The pointer is looked up in the attack group's list before its members are read. A transport
    // subgroup without units still counts while it has a request open.
    return std::find(list.begin(), list.end(), transport) != list.end() &&
           (!transport->mUnits.empty() || transport->mRequest != nullptr);
}

bool VHCPASGLand::IsTransportReady() const
{
    VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    return transport != nullptr && !transport->mUnits.empty() && transport->IsRequestFilled();
}

void VHCPASGLand::StartTransportLoading()
{
    if (mTransport != nullptr)
        mTransport->StartLoading();
}

void VHCPASGLand::UnloadFromTransport(unsigned long now)
{
    VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr)
        return;
    // Read before ChooseUnloadPoint can change it: the state on entry decides whether 8003 is set
    // again at the end.
    const int64_t state = transport->mState;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Evaluated afresh on each call, because ChooseUnloadPoint may have moved the location between
    // the two tests. Without a map each location is unusable.
    const auto unusable = [this, map]() {
        return map == nullptr || map->GetTileAtLocation(mUnloadLocation.mPoint) == nullptr ||
               IsTileAvoided(mUnloadLocation.mPoint);
    };
    if (unusable())
        ChooseUnloadPoint();
    if (unusable() && gContinentManager != nullptr) {
        // A crossing end of (0, 0) stands for none set, and the task's location takes its place.
        const U2DPoint<long> from =
            mCrossingEnd.mX != 0 || mCrossingEnd.mY != 0 ? mCrossingEnd : mTask.mLocation.mPoint;
        mUnloadLocation.Clear();
        mUnloadLocation.mPoint = gContinentManager->GetNearestLandTile(from);
    }
    // Cover for the landing is asked for only by a computer player whose difficulty is not 0.
    if (mComputerPlayer != nullptr && mComputerPlayer->mDifficulty != 0 &&
        mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr &&
        mAttackGroup->mCommander->mCombatManager != nullptr)
        mAttackGroup->mCommander->mCombatManager->CoverLanding(this);
    // mTransport cannot be null here, since GetTransportSubGroup returned an owner through it.
    mTransport->UnloadAt(mUnloadLocation);
    mTransportPhase = 2;
    // Comes after UnloadAt, so 8003 holds whatever state that call leaves behind.
    if (state == 8003)
        transport->SetState(8003, now);
}

VHCPAttackSubGroup* VHCPASGLand::GetTransportSubGroup() const
{
    return mTransport != nullptr ? mTransport->mOwner : nullptr;
}

// Setting the transport already bound returns early and keeps the avoided tiles and locations. Any
// other value, null included, first goes through DropTransport.
void VHCPASGLand::SetTransport(VHCPASGTransport* transport)
{
    if (transport == mTransport)
        return;
    ClearAvoidedTiles();
    DropTransport();
    mTransport = transport;
    // GetTransportSubGroup reads mTransport, so the assignment has to come first. The reference
    // taken here is the one DropTransport gives back.
    if (VHCPAttackSubGroup* const owner = GetTransportSubGroup())
        owner->Reference();
}

void VHCPASGLand::DropTransport()
{
    ClearAvoidedTiles();
    VHCPASGTransport* const transport = mTransport;
    if (transport != nullptr) {
        // Cleared before ReleaseLand and Dereference, so that a call back into this subgroup finds
        // no transport and cannot release it twice.
        mTransport = nullptr;
        // The owner is read while the transport is still bound to this subgroup, as it is needed
        // after ReleaseLand.
        VHCPAttackSubGroup* const owner = transport->mOwner;
        if (transport->mLand == this)
            transport->ReleaseLand();
        if (owner != nullptr)
            owner->Dereference();
    }
    // Done even when no transport was bound, so the call also resets a leftover ID and the stored
    // locations.
    mTransportID = 0;
    ClearLocations();
}

long VHCPASGLand::CountUnitsAboard() const
{
    long count = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr || unit->mTransport == nullptr)
            continue;
        const std::vector<VHComplexUnit*>& cargo = unit->mTransport->mCargo;
        // Both sides must agree: the unit names a transport and that transport's cargo lists the
        // unit. A unit for which only the first holds is counted neither here nor by
        // GetUnitsNotAboard.
        if (std::find(cargo.begin(), cargo.end(), unit) != cargo.end())
            ++count;
    }
    return count;
}

// Appends without clearing, so callers pass an empty list. Members are walked last to first and
// PlanLoad takes from the end, so before any filtering the first member is offered a place first.
// Done members are included, unlike in BoardTransports.
void VHCPASGLand::GetUnitsNotAboard(std::vector<VHComplexUnit*>& units) const
{
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit != nullptr && unit->mTransport == nullptr)
            units.push_back(unit);
    }
}

// Plans the load, then hands out goals: the cargo gets copies, the transport the goal they were
// cloned from, and units left behind walk to a transport's tile. Returns true when at least one
// transport accepted its goal.
bool VHCPASGLand::BoardTransports(const std::vector<VHComplexUnit*>& transports)
{
    if (mTransport == nullptr || transports.empty())
        return false;
    std::vector<VHComplexUnit*> candidates;
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (!mUnits[i]->IsDone() && unit != nullptr && unit->mTransport == nullptr &&
            unit->mTileX != -10000)
            candidates.push_back(unit);
    }
    std::vector<VHComplexUnit*> behind;
    std::vector<LoadGroup> groups;
    // Here skipHurt is off, so transports without hit points are planned as well. The return value
    // matters only in idle mode and is ignored.
    PlanLoad(candidates, transports, false, false, groups, behind);
    behind.insert(behind.end(), candidates.begin(), candidates.end());
    bool given = false;
    U2DPoint<long> gathering;
    // Walks the groups backwards, which restores the order of the transports. For transports A, B,
    // C with a group each, the groups are C, B, A, the loop runs A, B, C, and gathering ends on
    // C's tile. It is set before the empty cargo test, so a full transport can be the meeting
    // place too.
    for (size_t g = groups.size(); g-- > 0;) {
        LoadGroup& group = groups[g];
        VHComplexUnit* const transport = group.mTransportUnit;
        gathering = U2DPoint<long>(transport->mTileX, transport->mTileY);
        if (group.mCargo.empty())
            continue;
        // The goal sorts and strips the list it is made from: it gets its own.
        std::vector<VHComplexUnit*> boarding = group.mCargo;
        auto* const goal = new VHUGLoadTransport(transport, boarding, false);
        // The clones are made before the original is offered to the transport, since a refusal
        // there deletes it.
        for (VHComplexUnit* const unit : group.mCargo) {
            VHUnitGoal* const copy = goal->Clone();
            // A goal that is accepted belongs to the receiver, one that is refused stays with the
            // caller and is deleted here. The same holds for the other two GiveGoal calls.
            if (!GiveGoal(unit, copy, false, kPrepareToMove))
                delete copy;
        }
        if (GiveGoal(transport, goal, false, kPrepareToMove))
            given = true;
        else
            delete goal;
    }
    for (VHComplexUnit* const unit : behind) {
        // Adding 0.5 aims at the middle of the tile: tile 12 becomes 12.5.
        VHUnitGoal* const goal = new VHUGLocation(static_cast<float>(gathering.mX) + 0.5f,
                                                  static_cast<float>(gathering.mY) + 0.5f, 0.0f,
                                                  false, true, false, 0.0f, false, 0);
        if (!GiveGoal(unit, goal, false, kPrepareToMove))
            delete goal;
    }
    // One split order covers all the units left behind, however many there are.
    if (!behind.empty())
        PostOrder(kVHCPOrderSplit, 0, 0);
    if (given)
        mTransportPhase = 1;
    return given;
}
