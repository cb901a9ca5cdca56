/*
 * Passes the unit page's requests on to the editor's actions. Placing, walls, gates, moving and
 * turning reuse one action each for the life of the object, while every deleted unit gets an
 * action of its own. Placing, walls, gates, turning and deleting also call the base class to log
 * the request; the three carrying calls do not.
 */
#include "VHSEWorldUnitTools.h"

#include "VHSEADeleteUnit.h"
#include "VHSEAMoveUnit.h"
#include "VHSEAPlaceUnit.h"
#include "VHSEAPlaceWall.h"
#include "VHSEARotateUnits.h"
#include "VHSEServices.h"
#include "VHUnit.h"

namespace {

// The unit under a window point, with one reference for the caller, or null.
VHUnit* UnderPointer(const GE2DPoint& point)
{
    // A negative coordinate gives null without asking the game for a unit.
    return point.x >= 0.0f && point.y >= 0.0f ? VHSEGame().PickUnit(point) : nullptr;
}

} // namespace

VHSEWorldUnitTools::VHSEWorldUnitTools(VHSESelection* selection)
    : mSelection(selection), mPlace(new VHSEAPlaceUnit(selection)),
      mMove(new VHSEAMoveUnit(selection)), mWall(new VHSEAPlaceWall()), mGate(new VHSEAPlaceGate()),
      mRotate(new VHSEARotateUnits(selection))
{}

VHSEWorldUnitTools::~VHSEWorldUnitTools()
{
    // A posted tool stays alive in the action queue until its run.
    mPlace->Dereference();
    mMove->Dereference();
    mWall->Dereference();
    mGate->Dereference();
    mRotate->Dereference();
}

// The action gets only the player and the unit under the pointer; type and angle go no further
// than the log line. The point is kept for a later PickUp.
void VHSEWorldUnitTools::PlaceUnit(const long unitType, const long player, const GE2DPoint& point,
                                   const float angle)
{
    mLastPoint = point;
    VHUnit* const under = UnderPointer(point);
    mPlace->Place(player, under);
    // Gives back the reference that UnderPointer handed over, once the action has been called.
    if (under != nullptr)
        under->Release();
    VHSEUnitToolStandIn::PlaceUnit(unitType, player, point, angle);
}

void VHSEWorldUnitTools::PlaceWall(const GE2DPoint& from, const GE2DPoint& to, const long player,
                                   const long technology)
{
    mWall->Place(from, to, player, technology);
    VHSEUnitToolStandIn::PlaceWall(from, to, player, technology);
}

void VHSEWorldUnitTools::PlaceGate(const long x, const long y, const long player,
                                   const long technology, const long orientation)
{
    mGate->Place(x, y, player, technology, orientation);
    VHSEUnitToolStandIn::PlaceGate(x, y, player, technology, orientation);
}

void VHSEWorldUnitTools::PickUp(const long unitID)
{
    // Passes the point of the last PlaceUnit or PutDown, as the call brings none. The cast through
    // 32 bits stops sign extension: id -1 becomes 4294967295, not a value with all 64 bits set.
    mMove->PickUp(static_cast<uint64_t>(static_cast<uint32_t>(unitID)), mLastPoint);
}

void VHSEWorldUnitTools::PutDown(const GE2DPoint& point)
{
    mLastPoint = point;
    VHUnit* const under = UnderPointer(point);
    mMove->PutDown(under);
    if (under != nullptr)
        under->Release();
}

void VHSEWorldUnitTools::CancelMove()
{
    mMove->Cancel();
}

// Has to ask the move action: the base class's carried list stays empty, because PickUp here does
// not call the base.
bool VHSEWorldUnitTools::IsCarrying() const
{
    return mMove->IsCarrying();
}

void VHSEWorldUnitTools::RotateUnits(const std::vector<long>& unitIDs, const float yaw)
{
    // The ids decide only whether the action runs, which is given nothing but the yaw. An empty
    // list turns nothing but is still logged.
    if (!unitIDs.empty())
        mRotate->Rotate(yaw);
    VHSEUnitToolStandIn::RotateUnits(unitIDs, yaw);
}

void VHSEWorldUnitTools::DeleteUnits(const std::vector<long>& unitIDs)
{
    for (const long id : unitIDs) {
        VHSEADeleteUnit* const remove =
            new VHSEADeleteUnit(mSelection, static_cast<uint64_t>(static_cast<uint32_t>(id)));
        // Post comes before Dereference so that the queue holds the action when the creator's
        // reference goes.
        remove->Post();
        remove->Dereference();
    }
    VHSEUnitToolStandIn::DeleteUnits(unitIDs);
}
