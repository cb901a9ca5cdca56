/*
 * Walks a unit back and forth over the marker units of a route, one point at a time. Start picks
 * the nearest point, and each Step made while the unit's action is GetNextPatrolPoint picks a
 * neighbour of the current one; both hand it to HeadFor, which records it and starts the move. The
 * goal holds counted references on its route and current point, so both change through
 * SetPatrolGroup and the counted-pointer helpers. Loading takes two passes: Load reads ids only,
 * and RepairPointers must run afterwards to turn them into a point and a route.
 */
#include "VHUGPatrol.h"

#include <vector>

#include "FSFile.h"
#include "GEGeometry.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoalRepair.h"
#include "VHUnitHelpers.h"

const char* const VHUGPatrol::sData = "VHUGPatrol-Data";

namespace {

constexpr uint32_t kNoID = 0xFFFFFFFFu;

// The route's number of points.
long PointCount(VHPPatrolGroup* route)
{
    std::vector<VHComplexUnit*> points;
    VHSimulation().GetPatrolPoints(route, points);
    return static_cast<long>(points.size());
}

// The id a route is saved by: none for no route or a route without points.
uint32_t SavedRouteID(VHPPatrolGroup* route)
{
    // A route without points is saved like no route at all, so RepairPointers answers keseNotFound
    // for such a goal after loading.
    if (route == nullptr || PointCount(route) == 0)
        return kNoID;
    return static_cast<uint32_t>(VHSimulation().GetPatrolGroupID(route));
}

uint32_t PointID(const VHComplexUnit* point)
{
    return point != nullptr ? static_cast<uint32_t>(point->mUnitID) : kNoID;
}

// The route of the player's with the id; null when it has none.
VHPPatrolGroup* FindRoute(const VHPlayer* player, uint32_t id)
{
    if (player == nullptr)
        return nullptr;
    // Ids are compared in their low 32 bits, because that is the width SavedRouteID writes.
    for (VHPPatrolGroup* const route : player->mPatrolGroups)
        if (route != nullptr && static_cast<uint32_t>(VHSimulation().GetPatrolGroupID(route)) == id)
            return route;
    return nullptr;
}

} // namespace

VHUGPatrol::VHUGPatrol(VHPPatrolGroup* route, VHComplexUnit* target, bool playerInitiated)
    : VHUnitGoal(kVHGoalPatrol, playerInitiated), mRoute(nullptr), mTarget(nullptr),
      mGoingForward(true)
{
    // mRoute is null at this point, so the call takes the goal's own reference. Putting the route
    // straight into the initializer list would leave the destructor releasing a reference that was
    // never added.
    SetPatrolGroup(route);
    VHSetCounted(mTarget, target);
}

VHUGPatrol::VHUGPatrol(bool playerInitiated)
    : VHUnitGoal(kVHGoalPatrol, playerInitiated), mRoute(VHSimulation().CreatePatrolGroup(false)),
      mTarget(nullptr), mGoingForward(true)
{}

VHUGPatrol::~VHUGPatrol()
{
    VHReleaseCounted(mTarget);
    SetPatrolGroup(nullptr);
}

void VHUGPatrol::SetPatrolGroup(VHPPatrolGroup* route)
{
    if (route == mRoute)
        return;
    // The new route is referenced and stored before the old one is released, so mRoute never names
    // a group that the release may delete. Both calls can be handed null: the destructor passes a
    // null new route, and the first constructor has a null old one.
    VHSimulation().AddPatrolGroupReference(route);
    VHPPatrolGroup* const old = mRoute;
    mRoute = route;
    VHSimulation().ReleasePatrolGroup(old);
}

VHUnitGoal* VHUGPatrol::Clone()
{
    if (mRoute == nullptr)
        return new VHUGPatrol(nullptr, nullptr, mPlayerInitiated);
    // With points A, B, C and this goal at B, the copy holds A, and its first forward step gives
    // B. The copy starts out going forward whatever this goal's direction is.
    return new VHUGPatrol(mRoute, VHSimulation().GetPreviousPatrolPoint(mRoute, mTarget),
                          mPlayerInitiated);
}

void VHUGPatrol::GetGoalLocation(GE3DPoint& point)
{
    if (mTarget != nullptr)
        mTarget->GetPosition(point);
    else
        point = GE3DPoint(0.0f, 0.0f, 0.0f);
}

VHUnit* VHUGPatrol::GetTargetUnit() const
{
    return mTarget;
}

long VHUGPatrol::GetStartAction()
{
    return kVHActionGetNextPatrolPoint;
}

bool VHUGPatrol::Suits(VHUnit*)
{
    return true;
}

void VHUGPatrol::HeadFor(VHComplexUnit* unit, VHComplexUnit* point)
{
    // The point is stored before the action starts, so that a call to GetGoalLocation made while
    // the action changes already gives the new point. Both callers have checked the unit and the
    // point for null.
    VHSetCounted(mTarget, point);
    unit->StartAction(kVHActionPrepareToMove);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

void VHUGPatrol::Start(VHComplexUnit* unit)
{
    // The old point is dropped before the checks, so a Start without a unit, a route or a nearest
    // point leaves the goal with no current point.
    VHReleaseCounted(mTarget);
    if (unit == nullptr || mRoute == nullptr)
        return;
    VHComplexUnit* const nearest = VHSimulation().GetNearestPatrolPoint(
        mRoute, static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    if (nearest != nullptr)
        HeadFor(unit, nearest);
}

void VHUGPatrol::Step(VHComplexUnit* unit)
{
    if (unit == nullptr || mRoute == nullptr || unit->GetActionID() != kVHActionGetNextPatrolPoint)
        return;
    VHSimulationHost& simulation = VHSimulation();
    // A lone point that the unit stands on: it stays there.
    if (mTarget != nullptr && PointCount(mRoute) == 1 && unit->mTileX == mTarget->mTileX &&
        unit->mTileY == mTarget->mTileY)
        return;
    VHComplexUnit* next = nullptr;
    // The direction turns only when it yields no point. On an open route A, B, C with the unit at
    // C going forward, there is no next point, so B is taken and the flag turns; the following
    // steps give A, then B again with the flag back to forward.
    if (mGoingForward) {
        next = simulation.GetNextPatrolPoint(mRoute, mTarget);
        if (next == nullptr) {
            next = simulation.GetPreviousPatrolPoint(mRoute, mTarget);
            mGoingForward = false;
        }
    } else {
        next = simulation.GetPreviousPatrolPoint(mRoute, mTarget);
        if (next == nullptr) {
            next = simulation.GetNextPatrolPoint(mRoute, mTarget);
            mGoingForward = true;
        }
    }
    // Neither direction gave a point: the unit keeps its action, though the flag has turned.
    if (next == nullptr)
        return;
    // The count of path attempts starts again for each leg, so attempts spent on reaching earlier
    // points do not count against this one.
    SetPathAttempts(0);
    HeadFor(unit, next);
}

ESResult VHUGPatrol::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    out.U32(SavedRouteID(mRoute));
    // A current point that is no longer valid is saved as no id. The order of route, point and
    // direction has to match Load.
    out.U32(mTarget != nullptr && mTarget->mIsValid ? PointID(mTarget) : kNoID);
    out.Bool(mGoingForward);
    return out.Result();
}

ESResult VHUGPatrol::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    // The empty goal's own route gives way to the saved one.
    SetPatrolGroup(nullptr);
    VHReleaseCounted(mTarget);
    VHRecordReader in(file);
    mLoadedRouteID = in.U32();
    mLoadedPointID = in.U32();
    mGoingForward = in.Bool();
    // After a failed read both ids go back to none, so RepairPointers cannot look up a half-read
    // record.
    if (!in.Ok()) {
        mLoadedRouteID = kNoID;
        mLoadedPointID = kNoID;
    }
    return in.Result();
}

ESResult VHUGPatrol::RepairPointers(unsigned long major, unsigned long minor)
{
    const ESResult result = VHUnitGoal::RepairPointers(major, minor);
    if (result != keseOK)
        return result;
    // The ids are copied and cleared first, so they are used up whichever way the call ends.
    const uint32_t routeID = mLoadedRouteID;
    VHComplexUnit* const point = VHGoalComplexUnitOfID(mLoadedPointID);
    mLoadedRouteID = kNoID;
    mLoadedPointID = kNoID;
    SetPatrolGroup(nullptr);
    VHSetCounted(mTarget, point);
    if (point == nullptr)
        return keseNotFound;
    // A goal without a route cannot walk: it fails, and the owner sends the unit back on patrol.
    if (routeID == kNoID)
        return keseNotFound;
    // The goal stores no player, so the route is looked for among those of the point's owner; that
    // is why the point has to be found first. If the search fails, mRoute stays null, and Start
    // and Step then move nothing.
    SetPatrolGroup(FindRoute(point->mPlayer, routeID));
    return mRoute != nullptr ? keseOK : keseNotFound;
}

void VHUGPatrol::DumpOutOfSynch(std::FILE* file)
{
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGPatrol - Patrol Group ID is %ld\n",
                 static_cast<long>(mRoute != nullptr ? VHSimulation().GetPatrolGroupID(mRoute)
                                                     : static_cast<int64_t>(kNoID)));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGPatrol - Current Patrol Point #%08lx\n",
                 static_cast<unsigned long>(PointID(mTarget)));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGPatrol - Going Forward Flag is %d\n",
                 mGoingForward ? 1 : 0);
    VHUnitGoal::DumpOutOfSynch(file);
}

int64_t VHUGPatrol::GetOutOfSynchChecksum()
{
    const uint64_t route = mRoute != nullptr
                               ? static_cast<uint64_t>(VHSimulation().GetPatrolGroupID(mRoute))
                               : uint64_t{kNoID};
    // A missing point adds 0, while a missing route adds 4294967295. Route 5, point 12 and going
    // forward add 5 + 12 + 1 = 18 to the base checksum.
    const uint64_t point = mTarget != nullptr ? PointID(mTarget) : 0u;
    return static_cast<int64_t>(route + point + (mGoingForward ? 1u : 0u) +
                                static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum()));
}

void VHUGPatrol::GetDebugLine(UWideString& text)
{
    VHAppendFormatted(text, "pat %ld:", mRoute != nullptr ? PointCount(mRoute) : 0L);
}

void VHUGPatrol::GetDebugText(UWideString& text)
{
    VHAppendFormatted(text, "Patrol\nPatrol Points: %ld",
                      mRoute != nullptr ? PointCount(mRoute) : 0L);
    if (mRoute == nullptr)
        return;
    std::vector<VHComplexUnit*> points;
    VHSimulation().GetPatrolPoints(mRoute, points);
    text += "Patrol Points: ( ";
    // A null entry prints no tile, though it is included in the number of points above.
    for (const VHComplexUnit* const point : points)
        if (point != nullptr)
            VHAppendFormatted(text, "{%ld,%ld} ", static_cast<long>(point->mTileX),
                              static_cast<long>(point->mTileY));
    text += " )\n";
}

VHUGPatrol* VHAsPatrolGoal(VHUnitGoal* goal)
{
    return goal != nullptr && goal->GetKind() == kVHGoalPatrol ? static_cast<VHUGPatrol*>(goal)
                                                               : nullptr;
}
