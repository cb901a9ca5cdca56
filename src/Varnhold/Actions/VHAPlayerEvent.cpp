/*
 * Takes the next event from the local player's list, lifts its tile to a point on the terrain,
 * puts the camera there, and then refreshes the minimap and ends any camera following.
 */
#include "VHAPlayerEvent.h"

#include "VHALocalInput.h"
#include "VHCameraControl.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPPlayerEvent.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHWorld.h"

void VHAPlayerEvent::Virtual4()
{
    VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr)
        return;
    VHPPlayerEvent* const event = local->mEvents.GetNextEvent();
    // A coordinate of -10000 marks an event without a place.
    if (event == nullptr || event->mX == -10000 || event->mY == -10000)
        return;
    // Tile 12 becomes 12.5, its centre.
    const float x = static_cast<float>(event->mX) + 0.5f;
    const float y = static_cast<float>(event->mY) + 0.5f;
    VHMap* const map = gWorld->GetMap();
    const float z = map != nullptr ? map->mTerrainMesh.GetMeshZ(x, y) : 0.0f;
    VHCameraControl& camera = VHCamera();
    camera.SetChanged();
    camera.SetLocation(GE3DPoint(x, y, z), true, false);
    if (gMiniMap != nullptr)
        gMiniMap->Refresh();
    VHPresentation().StopCameraFollowing();
}
