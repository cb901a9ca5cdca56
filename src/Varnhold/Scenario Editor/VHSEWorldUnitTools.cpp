#include "VHSEWorldUnitTools.h"

#include "VHSEADeleteUnit.h"
#include "VHSEAMoveUnit.h"
#include "VHSEAPlaceUnit.h"
#include "VHSEServices.h"
#include "VHUnit.h"

namespace {

// The unit under a window point, with one reference for the caller, or null.
VHUnit* UnderPointer(const GE2DPoint& point)
{
    return point.x >= 0.0f && point.y >= 0.0f ? VHSEGame().PickUnit(point) : nullptr;
}

} // namespace

VHSEWorldUnitTools::VHSEWorldUnitTools(VHSESelection* selection)
    : mSelection(selection), mPlace(new VHSEAPlaceUnit(selection)),
      mMove(new VHSEAMoveUnit(selection))
{}

VHSEWorldUnitTools::~VHSEWorldUnitTools()
{
    // A posted tool stays alive in the action queue until its run.
    mPlace->Dereference();
    mMove->Dereference();
}

void VHSEWorldUnitTools::PlaceUnit(const long unitType, const long player, const GE2DPoint& point,
                                   const float angle)
{
    mLastPoint = point;
    VHUnit* const under = UnderPointer(point);
    mPlace->Place(player, under);
    if (under != nullptr)
        under->Release();
    VHSEUnitToolStandIn::PlaceUnit(unitType, player, point, angle);
}

void VHSEWorldUnitTools::PickUp(const long unitID)
{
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

bool VHSEWorldUnitTools::IsCarrying() const
{
    return mMove->IsCarrying();
}

void VHSEWorldUnitTools::DeleteUnits(const std::vector<long>& unitIDs)
{
    for (const long id : unitIDs) {
        VHSEADeleteUnit* const remove =
            new VHSEADeleteUnit(mSelection, static_cast<uint64_t>(static_cast<uint32_t>(id)));
        remove->Post();
        remove->Dereference();
    }
    VHSEUnitToolStandIn::DeleteUnits(unitIDs);
}
