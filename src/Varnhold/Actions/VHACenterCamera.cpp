/*
 * Moves the camera in two steps: SetLocation or SetUnit settles the goal and posts the action, and
 * Virtual4 carries it out when the action runs. mUnitID picks the branch there: -1 looks at
 * mLocation, another value flies to that unit. Both setters write the same fields, so the last
 * call before the run decides the goal.
 */
#include "VHACenterCamera.h"

#include "VHCameraControl.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

float TileHeight(long x, long y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    RTSTile* const tile = map != nullptr ? map->GetTile(x, y) : nullptr;
    return tile != nullptr ? tile->mElevation : 0.0f;
}

void Post(VHAction* action)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(action);
}

} // namespace

void VHACenterCamera::SetLocation(int64_t x, int64_t y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || map->GetTile(static_cast<long>(x), static_cast<long>(y)) == nullptr)
        return;
    mUnitID = -1;
    // The half moves the goal from the tile's corner to its centre: tile (10, 20) gives (10.5,
    // 20.5).
    mLocation = GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                          TileHeight(static_cast<long>(x), static_cast<long>(y)));
    Post(this);
}

void VHACenterCamera::SetUnit(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    VHComplexUnit* acting = unit->GetComplexUnit();
    if (acting == nullptr) {
        mUnitID = -1;
        mLocation = GE3DPoint(
            static_cast<float>(unit->mTileX) + 0.5f, static_cast<float>(unit->mTileY) + 0.5f,
            TileHeight(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)));
    } else if (unit->GetUnitClass() != nullptr &&
               unit->GetUnitClass()->mUnitType == kVHCameraFlightType) {
        // Only the id is kept, so the flight follows the unit's state at the run; mLocation is not
        // used on that path.
        mUnitID = static_cast<int64_t>(unit->mUnitID);
    } else {
        // The outermost carrier (a bounded climb: carriers never form a ring in a sound world).
        for (int depth = 0; depth < 64 && acting->mTransport != nullptr; ++depth)
            acting = acting->mTransport;
        // Clears an id left by an earlier flight, which would otherwise win over the location. The
        // position is taken now, so later movement of the carrier does not shift the goal.
        mUnitID = -1;
        acting->GetPosition(mLocation);
    }
    Post(this);
}

void VHACenterCamera::Virtual4()
{
    VHCameraControl& camera = VHCamera();
    if (mUnitID == -1) {
        camera.SetLocation(mLocation, true, false);
        camera.SetZoom(camera.GetZoom());
        camera.SetChanged();
        return;
    }
    VHUnit* const unit =
        gWorld != nullptr
            ? static_cast<VHUnit*>(gWorld->GetUnit(static_cast<unsigned long>(mUnitID)))
            : nullptr;
    // Checked again because the world may have changed between the posting and the run.
    if (unit == nullptr || unit->GetComplexUnit() == nullptr || unit->GetUnitClass() == nullptr ||
        unit->GetUnitClass()->mUnitType != kVHCameraFlightType)
        return;
    const GE3DPoint none(kVHCameraNoPoint, 0.0f, 0.0f);
    camera.SetZoom(0.0f);
    // Mode 3 is in force for MoveTo and the zero-time Update; mode 2 is set only after that
    // update.
    camera.SetMode(3);
    camera.MoveTo(unit, none, false, 0.0f, nullptr, none, false, 0.0f, 0.0f, 0.0f);
    camera.SetChanged();
    camera.Update(0.0f);
    camera.SetMode(2);
}
