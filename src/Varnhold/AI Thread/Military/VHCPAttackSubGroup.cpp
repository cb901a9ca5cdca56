// The attack subgroup's membership, unit requests and gathering, task and aggression, goals and
// its saved record.
#include "VHCPAttackSubGroup.h"

#include <algorithm>

#include "FSFile.h"
#include "VHAIContinentManager.h"
#include "VHCPAGOrder.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFactories.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackFormation.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHPlacementSearch.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHTown.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The action GiveGoal starts on a unit when it is handed a meeting point to move to at once.
constexpr long kPrepareToMove = 8000;
// HasGathered takes a unit with this action as having arrived, wherever it stands.
constexpr long kIdleAction = 5000;
// The unit role "travels_between_planets".
constexpr long kRoleBetweenPlanets = 12;
// Game time that Restore grants a gathering subgroup whose deadline is still zero.
constexpr unsigned long kGatherTimeAfterLoad = 10000;

// Null when the group or its commander is missing, so callers test one pointer instead of the
// whole chain.
VHCPCombatManager* CombatOf(const VHCPAttackGroup* group)
{
    return group != nullptr && group->mCommander != nullptr ? group->mCommander->mCombatManager
                                                            : nullptr;
}

VHCPPersonnel* PersonnelOf(const VHCPAttackGroup* group)
{
    VHCPCombatManager* const combat = CombatOf(group);
    return combat != nullptr ? combat->GetPersonnel() : nullptr;
}

// False also while there is no world or no map, so a caller may ask before either exists.
bool HasTileAt(const U2DPoint<long>& point)
{
    return gWorld != nullptr && gWorld->mMap != nullptr &&
           gWorld->mMap->GetTileAtLocation(point) != nullptr;
}

// The goal lies at the tile's centre: tile (12, 7) gives 12.5 and 7.5. The caller owns the new
// goal until GiveGoal returns true.
VHUnitGoal* LocationGoalAt(const U2DPoint<long>& tile)
{
    return new VHUGLocation(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                            0.0f, false, true, false, 0.0f, false, 0);
}

} // namespace

VHCPAttackSubGroup::VHCPAttackSubGroup(VHCPAttackGroup* group, int64_t kind)
    : mAttackGroup(group), mKind(kind)
{
    VHCPCombatManager* const combat = CombatOf(group);
    // Without a combat manager the subgroup takes no id and no player here. For a saved subgroup,
    // Load later replaces the id taken here with the recorded one.
    if (combat != nullptr) {
        mID = combat->TakeSubGroupID();
        mComputerPlayer = combat->mPlayer;
        mPlayer = combat->mPlayer;
    }
    // While a saved game loads, the task's player is left alone, because the task is read from the
    // record and then restored.
    if (!gLoadingSavedGame && group != nullptr)
        mTask.mPlayer = group->mTask.mPlayer;
    mFormation = new VHCPAttackFormation(this);
}

VHCPAttackSubGroup::~VHCPAttackSubGroup()
{
    // Shutdown has dropped the members, targets, request and path; what is left is plain data.
    delete mFormation;
    mFormation = nullptr;
    for (VHCPASTargetUnit* const record : mTargets)
        ReleaseTarget(record);
    for (VHCPASTargetUnit* const record : mSecondaryTargets)
        ReleaseTarget(record);
    mTask.ReleaseUnit();
}

// ---- Membership.

VHCPAttackSubGroupUnit* VHCPAttackSubGroup::FindUnit(const VHComplexUnit* unit) const
{
    // A member read from a record has no unit until it is restored, so without this test a null
    // argument would match such a member.
    if (unit == nullptr)
        return nullptr;
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->mUnit == unit)
            return member;
    }
    return nullptr;
}

bool VHCPAttackSubGroup::HasUnit(const VHComplexUnit* unit) const
{
    return FindUnit(unit) != nullptr;
}

// Returns the length of the whole list, not whether this subgroup was added, so one list can be
// passed through several subgroups and gather all that hold the unit.
size_t VHCPAttackSubGroup::ListIfHasUnit(const VHComplexUnit* unit,
                                         std::vector<VHCPAttackSubGroup*>& list)
{
    if (HasUnit(unit))
        list.push_back(this);
    return list.size();
}

void VHCPAttackSubGroup::CollectUnits(std::vector<VHComplexUnit*>& units) const
{
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        if (!member->IsDone() && member->mUnit->GetHitPoints() > 0)
            units.push_back(member->mUnit);
    }
}

// Asks only IsDone, with no test of hit points as in CollectUnits, so the two need not agree on
// the number of members.
long VHCPAttackSubGroup::CountFightingUnits() const
{
    long n = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits)
        n += member->IsDone() ? 0 : 1;
    return n;
}

int64_t VHCPAttackSubGroup::GetCargoSize() const
{
    int64_t size = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->mUnit != nullptr && member->mUnit->mUnitClass != nullptr)
            size += member->mUnit->mUnitClass->mTransportSize;
    }
    return size;
}

// The argument is ignored. The reference is to the subgroup's own field, so it follows later
// changes of the gather point and must not outlive the subgroup.
const VHCPILocation& VHCPAttackSubGroup::GetRallyPoint(bool) const
{
    return mGatherPoint;
}

// Goes up one level only: for a unit aboard a container it gives that container, even if the
// container is itself being carried.
VHComplexUnit* VHCPAttackSubGroup::PlacedUnitOf(VHComplexUnit* unit)
{
    return unit != nullptr && unit->mTransport != nullptr ? unit->mTransport : unit;
}

void VHCPAttackSubGroup::AddUnit(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // A unit that is already a member is not added twice and gets no new goal from this method;
    // only the values derived from the members are worked out again.
    if (HasUnit(unit)) {
        RefreshUnits();
        return;
    }
    VHCPAttackSubGroupUnit* const member = VHCPCreateSubGroupUnit(unit, this, false);
    member->Virtual48();
    mUnits.push_back(member);
    RankUnits();
    // A carried unit gets a goal only if it can leave by itself, by air or between planets. Any
    // other carried unit joins without one and stays aboard.
    if (unit->mTransport != nullptr) {
        const VHUnitClass* const unitClass = unit->mUnitClass;
        const bool flies = VHCPASGIsAir(unitClass) ||
                           (unitClass != nullptr && unitClass->HasRole(kRoleBetweenPlanets));
        // A valid task on the map comes first; only without one is a free tile near the container
        // looked for.
        if (flies && mTask.mIsValid && mTask.mLocation.IsOnMap()) {
            SendUnitTo(member, mTask.mLocation, true);
        } else if (flies && VHCPASGIsPlaced(unit->mTransport)) {
            // A free tile near the container, on its continent and reachable from it.
            const long x = static_cast<long>(unit->mTransport->mTileX);
            const long y = static_cast<long>(unit->mTransport->mTileY);
            // Ten tiles to each side, with the lower edges held at zero: a container at (4, 30)
            // gives x from 0 to 14 and y from 20 to 40.
            const U2DRectangle<long> around(y + 10, std::max(x - 10, 0L), x + 10,
                                            std::max(y - 10, 0L));
            const uint16_t continent = gContinentManager != nullptr
                                           ? gContinentManager->GetContinentID(x, y)
                                           : static_cast<uint16_t>(0);
            VHFOLocationScreenEnsureContinentAndPathOverlay screen(continent, 0, true, false);
            U2DPoint<long> free;
            // If no tile is found, the unit is sent nowhere but remains a member.
            if (VHFOFindLocation(around, free, VHSimulation().GetGenerator(), screen, 10))
                SendUnitTo(member, VHCPILocation(free), true);
        }
    } else {
        U2DPoint<long> meeting;
        // A subgroup that is falling back gathers newcomers at its destination, provided that is a
        // real tile; otherwise they head for the position FindPosition gives.
        if (mState == kVHCPASGFallBack && HasTileAt(mDestination.mPoint))
            meeting = mDestination.mPoint;
        else
            FindPosition(meeting, true, false);
        VHUnitGoal* const goal = LocationGoalAt(meeting);
        // GiveGoal keeps the goal only when it returns true. On false it is still ours and would
        // leak if not deleted.
        if (!GiveGoal(unit, goal, false, kPrepareToMove))
            delete goal;
    }
    RefreshUnits();
}

// Moves the units out of the request and into the subgroup, gathers them, then gives the request
// up. The result is RegroupHere's: true when the subgroup has members afterwards, even if the
// request brought none.
bool VHCPAttackSubGroup::TakeRequestedUnits()
{
    if (mRequest != nullptr) {
        while (!mRequest->mUnits.empty()) {
            VHComplexUnit* const unit = mRequest->mUnits.back().mUnit;
            // The extra reference holds the unit while its slot is popped, since the slot's own
            // hold may go before the new member has taken one.
            if (unit != nullptr)
                unit->Reference();
            mRequest->PopSlot();
            if (unit != nullptr) {
                if (!HasUnit(unit)) {
                    VHCPAttackSubGroupUnit* const member =
                        VHCPCreateSubGroupUnit(unit, this, false);
                    member->Virtual48();
                    mUnits.push_back(member);
                }
                unit->Release();
            }
        }
    }
    RankUnits();
    const bool result = RegroupHere();
    if (mRequest != nullptr) {
        // The personnel must be told by id before Dereference, after which the request may no
        // longer exist to be asked for it.
        if (VHCPPersonnel* const personnel = PersonnelOf(mAttackGroup))
            personnel->ReleaseRequest(mRequest->mID);
        mRequest->Dereference();
        mRequest = nullptr;
    }
    RefreshUnits();
    return result;
}

void VHCPAttackSubGroup::RequestUnits(const std::vector<int64_t>& classes,
                                      const std::vector<uint64_t>& units, uint16_t continent,
                                      int64_t town)
{
    VHCPPersonnel* const personnel = PersonnelOf(mAttackGroup);
    // The earlier request goes first, even when no personnel is there to make a new one, so the
    // subgroup holds at most one request.
    if (mRequest != nullptr) {
        if (personnel != nullptr)
            personnel->ReleaseRequest(mRequest->mID);
        mRequest->Dereference();
        mRequest = nullptr;
    }
    if (personnel == nullptr)
        return;
    // Town 0 means no town. An id that finds no town falls back to a request for the continent,
    // just as if none had been named.
    VHTown* const found = town != 0 && mComputerPlayer != nullptr
                              ? mComputerPlayer->GetTownByID(static_cast<long>(town))
                              : nullptr;
    mRequest = found != nullptr
                   ? personnel->NewTownRequest(classes, units, town, found->mHull.mCenter)
                   : personnel->NewContinentRequest(classes, units, continent);
    if (mRequest != nullptr) {
        const VHCPCombatManager* const combat = CombatOf(mAttackGroup);
        // In a wonder race the request gets an expiry: made at game time 50000, it expires at
        // 350000.
        if (combat != nullptr && combat->mWonderRace)
            mRequest->mExpireTime = VHSimulation().GetGameTime() + 300000;
    }
    if (!mUnits.empty())
        RefreshUnits();
}

bool VHCPAttackSubGroup::IsRequestFilled() const
{
    // False only while the subgroup is empty and its request is not yet full. One member is enough
    // for true, and so is having no request.
    if (!mUnits.empty() || mRequest == nullptr)
        return true;
    return mRequest->mFill == 1.0f;
}

// A member counts as gathered when it is in the gather point's path sector, idles, or has at most
// ten waypoints left. All must count, or the deadline must have passed: with four of five there,
// the answer stays false until then. An empty subgroup has gathered at once.
bool VHCPAttackSubGroup::HasGathered()
{
    const unsigned long now = VHSimulation().GetGameTime();
    const VHAIPathSubSector* const gatherSector = mGatherPoint.GetPathSubSector();
    size_t counted = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr)
            continue;
        const VHCPILocation here(
            U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)));
        const bool sameSector = gatherSector != nullptr && here.GetPathSubSector() == gatherSector;
        if (sameSector || unit->GetActionID() == kIdleAction || unit->mWaypoints.size() <= 10)
            ++counted;
    }
    return counted == mUnits.size() || now > mGatherDeadline;
}

bool VHCPAttackSubGroup::RegroupHere()
{
    if (mUnits.empty())
        return false;
    U2DPoint<long> point;
    FindPosition(point, true, false);
    // Point (0, 0) is taken as no position found. The first member's own place then serves, or its
    // container's if it is carried and the container is placed.
    if ((point.mX == 0 && point.mY == 0) || !HasTileAt(point)) {
        const VHComplexUnit* const unit = mUnits.front()->mUnit;
        if (unit != nullptr && unit->mTransport != nullptr) {
            if (VHCPASGIsPlaced(unit->mTransport))
                point = U2DPoint<long>(static_cast<long>(unit->mTransport->mTileX),
                                       static_cast<long>(unit->mTransport->mTileY));
        } else if (unit != nullptr) {
            point =
                U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        }
    }
    // Set before the goals are handed out and kept even if no unit takes one; SetTask uses it as
    // the home location.
    mGatherPoint = VHCPILocation(point);
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->IsDone())
            continue;
        // Each member gets a goal of its own, since every accepted goal passes to its unit.
        VHUnitGoal* const goal = LocationGoalAt(point);
        if (!GiveGoal(member->mUnit, goal, false, kPrepareToMove))
            delete goal;
    }
    return true;
}

// Units that are not members are passed over without notice. Emptying the subgroup does not remove
// it from its group.
void VHCPAttackSubGroup::RemoveUnits(const std::vector<VHComplexUnit*>& units)
{
    bool removed = false;
    for (VHComplexUnit* const unit : units) {
        for (size_t i = mUnits.size(); i-- > 0;) {
            VHCPAttackSubGroupUnit* const member = mUnits[i];
            if (member->mUnit != unit)
                continue;
            VHCPSetUnitState(unit, kVHCPASGUnitRemoved);
            // The target and the unit are let go while the member is still whole; Dereference
            // comes last, because the member may be gone after it.
            DropTargetOf(member);
            member->ReleaseTarget();
            member->ReleaseUnit();
            mUnits.erase(mUnits.begin() + static_cast<long>(i));
            member->Dereference();
            removed = true;
            break;
        }
    }
    if (removed && !mUnits.empty())
        RefreshUnits();
}

bool VHCPAttackSubGroup::RemoveUnitByID(uint64_t id)
{
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        if (member->mUnit == nullptr || member->mUnit->mUnitID != id)
            continue;
        // The list holds a copy of the unit pointer, so it stays usable after the member is
        // erased. The loop must end here, as the erasure has shifted the indexes.
        RemoveUnits({member->mUnit});
        return true;
    }
    return false;
}

void VHCPAttackSubGroup::RefreshUnits()
{
    // Regrouping hands out goals, which would overwrite the units' restored ones, so it is held
    // back while a saved game loads. RegroupHere does not call back into this method, so the two
    // cannot loop.
    if (!mGatherPoint.IsOnMap() && !gLoadingSavedGame)
        RegroupHere();
    RankUnits();
    UpdateAreaEffect();
    BuildMoveMask();
    AssignPrejudices();
    UpdateCommonMoveFlags();
}

// ---- Task and behaviour.

void VHCPAttackSubGroup::SetTask(const VHCPAGTask& task)
{
    mTask = task;
    // Player number 0 is treated as no opponent, and the group's target player takes its place.
    // Only the copy changes, not the caller's task.
    if (mTask.mPlayer != nullptr && mTask.mPlayer->mPlayerNumber == 0)
        mTask.mPlayer = mAttackGroup != nullptr ? mAttackGroup->mTask.mPlayer : nullptr;
    // An invalid task becomes a valid order to go home to the gather point, so the subgroup is not
    // left without a task.
    if (!mTask.mIsValid) {
        mTask.mKind = kVHCPTaskHome;
        mTask.mLocation = mGatherPoint;
        mTask.mIsValid = true;
    }
    // Zero means the task sets no aggression, so one is rolled.
    if (mTask.mAggression != 0.0f)
        mAggression = mTask.mAggression;
    else
        RollAggression();
    // A subgroup aboard keeps its state, and so does an empty one; any other starts choosing anew
    // under the new task.
    if (!mUnits.empty() && mState != kVHCPASGAboard)
        SetState(kVHCPASGChoose, VHSimulation().GetGameTime());
}

float VHCPAttackSubGroup::RollAggression()
{
    VHSimulationHost& simulation = VHSimulation();
    const double r = simulation.GetRandom();
    long n = 0;
    if (r <= 0.42)
        n = simulation.GetRandom(8L, 11L);
    else if (r >= 0.75)
        n = simulation.GetRandom(1L, 3L);
    else
        n = simulation.GetRandom(1L, 10L);
    float aggression = static_cast<float>(n) * 0.1f;
    if (aggression < 0.0f)
        aggression = 0.01f;
    // The high band's upper bound is 11, which would give 1.1 and is cut to 1.0 here.
    if (aggression > 1.0f)
        aggression = 1.0f;
    mAggression = aggression;
    return aggression;
}

void VHCPAttackSubGroup::SetOutOfFight(bool flag)
{
    mOutOfFight = flag ? 1 : 0;
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->mUnit != nullptr && member->mUnit->GetHitPoints() > 0)
            member->mOutOfFight = flag;
    }
}

// True means the unit has taken the goal; on false nothing was done and the caller must delete it.
// Dead units and those not placed, such as carried ones that VHCPASGIsPlaced turns down, are
// refused.
bool VHCPAttackSubGroup::GiveGoal(VHComplexUnit* unit, VHUnitGoal* goal, bool queue, long action)
{
    if (unit == nullptr || goal == nullptr || unit->GetHitPoints() < 1 || !VHCPASGIsPlaced(unit))
        return false;
    // Counted only after the checks, so refused goals do not add to the commander's tally for this
    // update.
    if (mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr)
        ++mAttackGroup->mCommander->mGoalsThisUpdate;
    if (queue) {
        // A queued goal starts its action when the unit reaches it.
        unit->QueueGoal(goal, 0);
        return true;
    }
    unit->SetGoal(goal, false, 0);
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
    return true;
}

void VHCPAttackSubGroup::SetUnitsState(int64_t state)
{
    for (VHCPAttackSubGroupUnit* const member : mUnits)
        VHCPSetUnitState(member->mUnit, state);
}

// Without a task player, or with player number 0, the answer is false, as there is nobody to be
// hidden from. One visible member is enough for false; members without a tile are skipped, so a
// subgroup with none on a tile counts as unseen.
bool VHCPAttackSubGroup::IsUnseenByTaskPlayer() const
{
    const VHPlayer* const player = mTask.mPlayer;
    if (player == nullptr || player->mPlayerNumber == 0)
        return false;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit != nullptr && unit->mTile != nullptr && unit->mTile->IsVisibleTo(player))
            return false;
    }
    return true;
}

void VHCPAttackSubGroup::PostOrder(int32_t kind, int64_t state, int32_t detail)
{
    if (mAttackGroup == nullptr)
        return;
    VHCPAGOrder order;
    order.SetSubGroup(this);
    order.mKind = kind;
    order.mState = static_cast<uint32_t>(state);
    order.mDetail = detail;
    order.mIsActive = true;
    mAttackGroup->PostOrder(order);
}

// Leaves the removal to the group by way of an order, so the subgroup does not take itself out of
// the group's list in the middle of its own update.
void VHCPAttackSubGroup::RequestRemoval()
{
    PostOrder(kVHCPOrderRemove, 0, 0);
}

// ---- Ending.

void VHCPAttackSubGroup::Disband()
{
    VHCPPersonnel* const personnel = PersonnelOf(mAttackGroup);
    if (mRequest != nullptr) {
        mRequest->Cancel();
        mRequest->ReleaseAll();
        if (personnel != nullptr)
            personnel->ReleaseRequest(mRequest->mID);
        mRequest->Dereference();
        mRequest = nullptr;
    }
    std::vector<VHComplexUnit*> kept;
    while (!mUnits.empty()) {
        VHCPAttackSubGroupUnit* const member = mUnits.back();
        mUnits.pop_back();
        DropTargetOf(member);
        if (member->mUnit != nullptr) {
            // Held here because the member drops its own reference just below, and the unit must
            // last until it is handed on in the next loop.
            member->mUnit->Reference();
            kept.push_back(member->mUnit);
        }
        member->ReleaseTarget();
        member->ReleaseUnit();
        member->Dereference();
    }
    // Units of a group tied to a continent stay with the commander, except transports, which go
    // back to the personnel. With continent 0 every unit goes back to the personnel.
    const bool areaGroup = mAttackGroup != nullptr && mAttackGroup->mContinent != 0;
    for (VHComplexUnit* const unit : kept) {
        const bool transport = unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport();
        if (!areaGroup || transport) {
            if (personnel != nullptr)
                personnel->ReturnUnit(unit);
        } else if (mAttackGroup->mCommander != nullptr) {
            mAttackGroup->mCommander->TakeUnit(unit);
        }
        unit->Release();
    }
}

void VHCPAttackSubGroup::Shutdown()
{
    // The pointer is cleared so that the destructor's own delete finds null and does nothing.
    delete mFormation;
    mFormation = nullptr;
    CancelPath();
    ReleaseUnits();
    ClearTargets();
    if (mRequest != nullptr) {
        if (VHCPPersonnel* const personnel = PersonnelOf(mAttackGroup))
            personnel->ReleaseRequest(mRequest->mID);
        mRequest->Dereference();
        mRequest = nullptr;
    }
}

// ---- The saved record.

ESResult VHCPAttackSubGroup::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // The fields have no names or tags in the file, so Load must read them in exactly this order
    // and width. Nested records write to the file themselves; their results are taken into the
    // writer, and each is tried only while all before it succeeded.
    VHRecordWriter out(file);
    out.U32(mUnits.size());
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        // The kind goes ahead of the member's record because Load must create the right type of
        // member before it can read the rest.
        out.I32(member->mKind);
        if (out.Ok())
            out.Take(member->Save(major, minor, file));
    }
    out.U32(mPath.size());
    for (const VHCPASGPathPoint& point : mPath) {
        out.I32(point.mX);
        out.I32(point.mY);
        out.I32(point.mKind);
    }
    out.I32(mBoundsLeft);
    out.I32(mBoundsBottom);
    out.I32(mBoundsRight);
    out.I32(mBoundsTop);
    if (out.Ok())
        out.Take(mDestination.Save(major, minor, file));
    if (out.Ok())
        out.Take(mGatherPoint.Save(major, minor, file));
    if (out.Ok())
        out.Take(mTask.Save(major, minor, file));
    // Only the request's id is kept, or -1 for none; Restore finds the request again by it.
    out.I32(mRequest != nullptr ? mRequest->mID : -1);
    out.I32(mScanMargin);
    out.Float(mAggression);
    out.U32(mID);
    for (const unsigned long time : {mNextScanTime, mNextUpdateTime, mTimer3, mTimer4,
                                     mFollowCheckTime, mTimer6, mTaskCheckTime})
        out.U32(time);
    out.I32(mSplitCount);
    out.U32(static_cast<uint64_t>(mState));
    out.I32(mKind);
    for (const uint8_t flag : mFlags)
        out.Bool(flag != 0);
    out.Bool(mOutOfFight != 0);
    out.I32(mMode);
    out.I32(mSplitReason);
    return out.Result();
}

ESResult VHCPAttackSubGroup::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHRecordReader in(file);
    // The commander's flag says which layout the members' records have; it decides both the size
    // given to Count and the loader called for each member.
    const bool earlier = mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr &&
                         mAttackGroup->mCommander->mEarlierMemberRecords;
    const uint32_t members =
        in.Count(kMemberBytes + (earlier ? VHCPAttackSubGroupUnit::kEarlierSavedBytes
                                         : VHCPAttackSubGroupUnit::kSavedBytes));
    for (uint32_t i = 0; i < members && in.Ok(); ++i) {
        const int32_t kind = in.I32();
        if (!in.Ok())
            break;
        VHCPAttackSubGroupUnit* const member = VHCPCreateSubGroupUnitOfKind(nullptr, this, kind);
        // The member joins the list before its own record is read, so the subgroup holds it even
        // if that reading fails. It has no unit until Restore.
        mUnits.push_back(member);
        in.Take(earlier ? member->LoadEarlier(file) : member->Load(major, minor, file));
    }
    const uint32_t points = in.Count(kPathPointBytes);
    mPath.resize(points);
    for (VHCPASGPathPoint& point : mPath) {
        point.mX = in.I32();
        point.mY = in.I32();
        point.mKind = in.I32();
    }
    mBoundsLeft = in.I32();
    mBoundsBottom = in.I32();
    mBoundsRight = in.I32();
    mBoundsTop = in.I32();
    if (in.Ok())
        in.Take(mDestination.Load(major, minor, file));
    if (in.Ok())
        in.Take(mGatherPoint.Load(major, minor, file));
    if (in.Ok())
        in.Take(mTask.Load(major, minor, file));
    // Kept aside as an id, because the request itself is looked up only in Restore.
    mSavedRequest = in.I32();
    mScanMargin = in.I32();
    mAggression = in.Float();
    mID = in.U32();
    for (unsigned long* const time : {&mNextScanTime, &mNextUpdateTime, &mTimer3, &mTimer4,
                                      &mFollowCheckTime, &mTimer6, &mTaskCheckTime})
        *time = in.U32();
    mSplitCount = in.I32();
    // Goes through a signed 32-bit value, so a stored 0xFFFFFFFF comes back as -1 and not as a
    // large positive number.
    mState = static_cast<int32_t>(in.U32());
    mKind = in.I32();
    for (uint8_t& flag : mFlags)
        flag = in.Bool() ? 1 : 0;
    mOutOfFight = in.Bool() ? 1 : 0;
    mMode = in.I32();
    mSplitReason = in.I32();
    // Reported only once the whole record has been read, so an id from a broken record does not
    // reach the combat manager.
    if (in.Ok()) {
        if (VHCPCombatManager* const combat = CombatOf(mAttackGroup))
            combat->NoteLoadedSubGroupID(mID);
    }
    return in.Result();
}

long VHCPAttackSubGroup::Restore(unsigned long major, unsigned long minor)
{
    long result = 0;
    bool membersRestored = true;
    // The index moves on only past members that are kept. If B is dropped from A, B, C at index 1,
    // C slides into its place and is looked at next.
    for (size_t i = 0; i < mUnits.size();) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        result = member->Restore(major, minor);
        if (result != 0) {
            membersRestored = false;
            break;
        }
        // A member whose unit was not found, or is not of a military type, is dropped without
        // failing the load. Those kept take on the subgroup's state.
        if (member->mUnit != nullptr && VHCPCombatManager::IsMilitaryTypeUnit(member->mUnit)) {
            VHCPSetUnitState(member->mUnit, mState);
            member->Virtual48();
            ++i;
            continue;
        }
        member->ReleaseTarget();
        member->ReleaseUnit();
        mUnits.erase(mUnits.begin() + static_cast<long>(i));
        member->Dereference();
    }
    if (membersRestored) {
        // Each escort is one of the members kept, found by its unit once all are restored.
        for (VHCPAttackSubGroupUnit* const member : mUnits)
            member->RestoreEscort();
        // Each part is restored only if the one before it returned 0, so the result is the first
        // failure.
        result = mDestination.Restore(major, minor);
        if (result == 0)
            result = mGatherPoint.Restore(major, minor);
        if (result == 0)
            result = mTask.Restore(major, minor);
    }
    if (mRequest != nullptr) {
        mRequest->Dereference();
        mRequest = nullptr;
    }
    // Done even after a member failed to restore. An id the personnel does not know leaves the
    // subgroup without a request, which is not an error.
    if (mSavedRequest != -1) {
        VHCPPersonnel* const personnel = PersonnelOf(mAttackGroup);
        mRequest = personnel != nullptr ? personnel->GetRequest(mSavedRequest) : nullptr;
        // The subgroup needs a reference of its own, since it calls Dereference whenever it gives
        // the request up.
        if (mRequest != nullptr)
            mRequest->Reference();
    }
    mSavedRequest = -1;
    if (!mUnits.empty())
        RefreshUnits();
    // The record from Save holds no gather deadline, and with zero HasGathered would be true at
    // once. Loaded at game time 250000, the subgroup gets until 260000; values set by
    // SetRunningValues afterwards replace this.
    if (mGatherDeadline == 0 && mState == kVHCPASGGather)
        mGatherDeadline = VHSimulation().GetGameTime() + kGatherTimeAfterLoad;
    return result;
}
