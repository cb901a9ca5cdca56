/*
 * Turns a point on the minimap into a camera move or an order for the selected units. Virtual4
 * chooses by mMode: 0 centres the camera, 1 sends the group, and another value does nothing. Both
 * paths convert mPoint with ToMap, which depends on the shared gMiniMapTransformation being
 * current, and fall back to the closest tile when the point misses the map. SendGroup goes through
 * an overridable slot, by default to SendGroupBody, which hands its message over at once instead
 * of storing it.
 */
#include "VHAMiniMap.h"

#include "VHALocalInput.h"
#include <cmath>

#include "NESynchronousCommunications.h"
#include "UMFastMath.h"
#include "VHCameraControl.h"
#include "VHComplexUnit.h"
#include "VHMMovementOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHWorld.h"

GETransformation gMiniMapTransformation;

namespace {

typedef void (*SendGroupFunction)(VHAMiniMap*);
VHModOverridable* const sSendGroup = gVHModOverridables.Add(
    "VHAMiniMap::SendGroup", kVHOverridableSimulation, &VHAMiniMap::SendGroupBody);

// The group flags of a selection of plain buildings only.
constexpr uint64_t kBuildingsOnly = 16;

void Hand(VHMessage* message)
{
    VHSendLocalInput(VHLocalInput(message));
}

} // namespace

void VHAMiniMap::ToMap(const GE2DPoint& point, float& x, float& y)
{
    const float(&m)[4][4] = gMiniMapTransformation.m;
    // The third column is left out, as for a point with z 0, and the fourth is the offset. With a
    // row of 2, 0, 0, 5, a point at x 10 lands at 25.
    x = point.x * m[0][0] + point.y * m[0][1] + m[0][3];
    y = point.x * m[1][0] + point.y * m[1][1] + m[1][3];
}

void VHAMiniMap::Virtual4()
{
    if (mMode == 0)
        CenterCamera();
    else if (mMode == 1)
        SendGroup();
}

void VHAMiniMap::CenterCamera()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    ToMap(mPoint, x, y);
    GE3DPoint ground(x + 0.5f, y + 0.5f, 0.0f);
    // Floor keeps points just off the edge outside: -0.3 becomes tile -1, where a plain cast would
    // give tile 0.
    long tileX = static_cast<long>(std::floor(x));
    long tileY = static_cast<long>(std::floor(y));
    if (map->GetTile(tileX, tileY) == nullptr) {
        // Outside the map: the centre of the nearest tile.
        const GE3DPoint asked(x, y, 0.0f);
        map->GetClosestTile(&asked, &tileX, &tileY);
        x = static_cast<float>(tileX);
        y = static_cast<float>(tileY);
        ground = GE3DPoint(x + 0.5f, y + 0.5f, 0.0f);
    }
    // The height is read last, so it belongs to the corrected position when the point lay outside
    // the map.
    ground.z = map->mTerrainMesh.GetMeshZ(x, y);
    VHCameraControl& camera = VHCamera();
    camera.SetLocation(ground, true, false);
    camera.SetZoom(camera.GetZoom());
    camera.SetChanged();
}

void VHAMiniMap::SendGroup()
{
    sSendGroup->Get<SendGroupFunction>()(this);
}

void VHAMiniMap::SendGroupBody(VHAMiniMap* action)
{
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const group = local != nullptr ? local->mSyncedSelection : nullptr;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // An empty group is turned away here, before its bounds and first unit are used.
    if (group == nullptr || group->GetNumUnits() == 0 || map == nullptr)
        return;
    const uint8_t queue = (action->mModifiers & 1) != 0 ? 1 : 0;
    GERectangle bounds;
    group->GetBounds(bounds);
    GE2DPoint centre;
    bounds.GetCenter(centre);
    float x = 0.0f;
    float y = 0.0f;
    ToMap(action->mPoint, x, y);
    long tileX = static_cast<long>(x);
    long tileY = static_cast<long>(y);
    if (map->GetTile(tileX, tileY) == nullptr) {
        const GE3DPoint asked(x, y, 0.0f);
        map->GetClosestTile(&asked, &tileX, &tileY);
    }
    // The facing runs from the centre of the group's bounds to the point asked for; x and y keep
    // that point even when the goal tile was replaced by the closest one.
    const float facing = static_cast<float>(UMArcTan2(-(x - centre.x), y - centre.y));
    const float targetX = static_cast<float>(tileX) + 0.5f;
    const float targetY = static_cast<float>(tileY) + 0.5f;
    // Both tests must hold, so a selection that mixes buildings with other units falls through to
    // the move order. For buildings, one rally message goes out, naming the first unit.
    if (group->CountUnitsOfKind(2) == group->GetNumUnits() && group->mKindFlags == kBuildingsOnly) {
        VHComplexUnit* const first = group->GetFirstUnit();
        Hand(
            new VHMSetRallyGoal(targetX, targetY, -1, static_cast<int32_t>(first->mUnitID), queue));
        return;
    }
    VHMPathTo* const move = new VHMPathTo(targetX, targetY, queue);
    move->mFacingYaw = facing;
    // Bit 2 switches the forced move off, and bit 1 queues: modifiers of 3 give a queued move that
    // is not forced, 0 a forced one that is not queued.
    move->mForcedMove = (action->mModifiers & 2) == 0 ? 1 : 0;
    move->mShouldFace = 1;
    move->mUseGroupMovement = 0;
    Hand(move);
}
