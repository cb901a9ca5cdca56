// The fixture of the aircraft and helicopter tests: the unit fixture's aircraft on a 64 x 64 map
// with raised tiles, a simulation whose air traffic control is a list of airports the test sets
// and that records the requests, weights and removals it is told, and movement models that fly a
// unit straight at its next waypoint.
#pragma once

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "VHComplexUnit.h"
#include "VHMapTestTerrain.h"
#include "VHPhysicsModel.h"
#include "VHTile.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace VHAircraftTest {

using namespace VHUnitTest;

struct Request
{
    VHComplexUnit* mAirport;
    VHComplexUnit* mPlane;
    long mKind;
};

class AirTrafficSimulation : public DrivenSimulation
{
public:
    void AddCargoWeight(VHComplexUnit* airplane, long slot) override
    {
        mWeights.push_back({airplane, slot});
    }
    bool HasAirTrafficControl(VHPlayer*, long) override { return mHasControl; }
    void GetAirports(VHPlayer*, long, std::vector<VHComplexUnit*>& airports) override
    {
        airports = mAirports;
    }
    VHComplexUnit* FindNearestAirport(VHComplexUnit*) override
    {
        ++mNearestAsked;
        return mNearest;
    }
    ESResult QueueRequest(VHComplexUnit* airport, VHComplexUnit* plane, long kind) override
    {
        mRequests.push_back({airport, plane, kind});
        plane->mClearanceGranted = false;
        if (mRefusing.count(airport) != 0)
            return keseNoMore;
        plane->mClearanceGranted = mGrantAtOnce;
        return keseOK;
    }
    void RemoveFromAirportQueues(VHComplexUnit* airport, VHComplexUnit* plane) override
    {
        mRemoved.push_back({airport, plane});
    }
    long GetQueuePosition(VHComplexUnit*, bool landing) override
    {
        return landing ? mLandingPlace : mTakeoffPlace;
    }

    std::vector<std::pair<VHComplexUnit*, long>> mWeights;
    std::vector<VHComplexUnit*> mAirports;
    VHComplexUnit* mNearest = nullptr;
    long mNearestAsked = 0;
    std::set<VHComplexUnit*> mRefusing;
    std::vector<Request> mRequests;
    std::vector<std::pair<VHComplexUnit*, VHComplexUnit*>> mRemoved;
    bool mHasControl = true;
    bool mGrantAtOnce = false;
    long mLandingPlace = -1;
    long mTakeoffPlace = -1;
};

// Flies the unit straight at its next waypoint by its maximum velocity, climbing or sinking toward
// the waypoint's height by the same step, and drops the waypoint once within half a tile; the path
// flag is set while waypoints remain.
class StraightFlightModel : public VHPhysicsModel
{
public:
    void Step(VHComplexUnit* unit) override
    {
        ++mSteps;
        GE3DPoint next;
        unit->mMotionFlag = unit->GetNextWaypointPoint(next) == keseOK;
        if (!unit->mMotionFlag)
            return;
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        const float step =
            unit->GetMaxVelocity() * static_cast<float>(VHSimulation().GetTickLength()) * 0.001f;
        const float dx = next.x - at.x;
        const float dy = next.y - at.y;
        const float dz = next.z - at.z;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float climb = dz > step ? step : (dz < -step ? -step : dz);
        if (distance <= step) {
            unit->SetLocation(GE3DPoint(next.x, next.y, at.z + climb), true);
            unit->NextWaypoint();
            unit->mArrivedAtWaypoint = true;
            return;
        }
        unit->SetLocation(
            GE3DPoint(at.x + dx / distance * step, at.y + dy / distance * step, at.z + climb),
            true);
        unit->mVelocity = unit->GetMaxVelocity();
    }
    long mSteps = 0;
};

class AirWorld
{
public:
    AirWorld() : mClasses(false, false, true, false, false, false, true), mWorld(64) {}

    static VHUnitClass* Class(long unitType) { return FixtureClasses::Get(unitType); }
    VHTile* Tile(long x, long y) { return mWorld.mWorld.GetMap()->GetTileAtLocation(x, y); }
    // The tile's elevation and its four corners at a height (the corners are shared with the
    // neighbouring tiles).
    void Raise(long x, long y, float height)
    {
        VHMap& map = *mWorld.mWorld.GetMap();
        VHMapTest::SetHeight(map, x, y, height);
        VHMapTest::SetHeight(map, x + 1, y, height);
        VHMapTest::SetHeight(map, x, y + 1, height);
        VHMapTest::SetHeight(map, x + 1, y + 1, height);
        Tile(x, y)->mElevation = height;
    }
    // A unit of a type at a point, placed and with that height.
    VHComplexUnit* Make(long unitType, long player, float x, float y, float z)
    {
        VHComplexUnit* const unit = mWorld.Make(unitType, player, x, y);
        unit->SetLocation(GE3DPoint(x, y, z), true);
        return unit;
    }
    // Makes the action of that id the unit's current one (the class's own, else a stand-in) and
    // runs the class's entry work.
    void Start(VHComplexUnit* unit, long id)
    {
        unit->mAction = unit->mUnitClass->FindAction(id);
        if (unit->mAction == nullptr) {
            mActions.push_back(std::make_unique<VHUnitAction>(id));
            unit->mAction = mActions.back().get();
        }
        unit->mUnitClass->ActionChanged(unit);
    }
    // Only the current action, without entry work.
    void SetAction(VHComplexUnit* unit, long id)
    {
        unit->mAction = unit->mUnitClass->FindAction(id);
        if (unit->mAction == nullptr) {
            mActions.push_back(std::make_unique<VHUnitAction>(id));
            unit->mAction = mActions.back().get();
        }
    }
    std::vector<GE3DPoint> Waypoints(const VHComplexUnit* unit) const
    {
        std::vector<GE3DPoint> points;
        for (const VHComplexUnitWaypoint& waypoint : unit->mWaypoints)
            points.push_back(waypoint.mPoint);
        return points;
    }

    std::vector<std::unique_ptr<VHUnitAction>> mActions;
    AirTrafficSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

} // namespace VHAircraftTest
