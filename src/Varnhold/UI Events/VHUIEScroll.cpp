#include "VHUIEScroll.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ISEntity.h"
#include "TMTime.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "VHCameraControl.h"
#include "VHPreferences.h"
#include "VHWorld.h"

namespace {

// Written by the interface thread, read by the graphics thread: each entry as one whole value.
std::atomic<ISEntity*> sHeldKeys[kVHScrollSlots] = {};
std::atomic<int64_t> sHeldSince[kVHScrollSlots] = {};

// The scroll direction of each slot.
constexpr float kSlotX[kVHScrollSlots] = {0.0f, 0.0f, -1.0f, 1.0f};
constexpr float kSlotY[kVHScrollSlots] = {1.0f, -1.0f, 0.0f, 0.0f};
// The camera mode that the centre-camera action and script cameras set.
constexpr long kCentredCameraMode = 3;

int64_t NowMicroseconds()
{
    return static_cast<int64_t>(TMGetMicroTime());
}

} // namespace

ESResult VHUIEKeyboardScroll::ProcessEvent(UIForm*, UIEntity* entity)
{
    if (mSlot < 0 || mSlot >= kVHScrollSlots)
        return keseOK;
    const UIHotKey* const hotKey = dynamic_cast<const UIHotKey*>(entity);
    const size_t slot = static_cast<size_t>(mSlot);
    sHeldKeys[slot].store(hotKey != nullptr ? hotKey->GetKey() : nullptr);
    sHeldSince[slot].store(NowMicroseconds());
    return keseOK;
}

float VHZoomStep(const float zoom, const long direction)
{
    const float sign = direction == 0 ? -1.0f : 1.0f;
    const float curve = std::clamp(std::sin(zoom * 1.5707964f), 0.0f, 1.0f);
    return std::clamp(zoom + sign * (curve * 0.0065f + 0.0035f), 0.0f, 1.0f);
}

namespace {

// A script's or the centring camera gives way to the normal one instead of zooming: true when it
// did.
bool LeaveCentredCamera(VHCameraControl& camera)
{
    const bool cinematic = gWorld != nullptr && gWorld->mInCinematic;
    if (cinematic || camera.GetMode() != kCentredCameraMode)
        return false;
    camera.SetMode(0);
    camera.ResetZoom();
    camera.SetChanged();
    return true;
}

} // namespace

ESResult VHUIEHotKeyZoom::ProcessEvent(UIForm*, UIEntity*)
{
    if (gZoomEnabled == nullptr || !*gZoomEnabled)
        return keseOK;
    VHCameraControl& camera = VHCamera();
    if (!LeaveCentredCamera(camera))
        camera.SetZoom(VHZoomStep(camera.GetZoom(), mDirection));
    return keseOK;
}

float VHWheelZoomStep(const float zoom, const long amount)
{
    return std::clamp(zoom - 0.05f * static_cast<float>(amount), 0.0f, 1.0f);
}

ESResult VHUIEWheelZoom::ProcessEvent(UIForm*, UIEntity*)
{
    ISEntity* const wheel = UIManager::sMouseWheel;
    if (gZoomEnabled == nullptr || !*gZoomEnabled || wheel == nullptr)
        return keseOK;
    VHCameraControl& camera = VHCamera();
    if (!LeaveCentredCamera(camera))
        camera.SetZoom(VHWheelZoomStep(camera.GetZoom(), wheel->GetValue()));
    return keseOK;
}

bool VHHeldKeysScroll(const float dt, const int64_t now, const float speed, const float zoom,
                      float& dx, float& dy)
{
    const float step = (speed + 0.5f) * (zoom + 0.5f) * 0.05f * (dt * 470.0f);
    dx = 0.0f;
    dy = 0.0f;
    for (size_t slot = 0; slot < static_cast<size_t>(kVHScrollSlots); ++slot) {
        ISEntity* const key = sHeldKeys[slot].load();
        if (key == nullptr || now - sHeldSince[slot].load() > kVHScrollKeyLapse ||
            key->GetValue() == 0)
            continue;
        dx += step * kSlotX[slot];
        dy += step * kSlotY[slot];
    }
    return dx != 0.0f || dy != 0.0f;
}

void VHScrollHeldKeys(const float dt)
{
    VHCameraControl& camera = VHCamera();
    const float speed = gGamePreferences.mSettings.mGrabScrollSpeed;
    float dx = 0.0f;
    float dy = 0.0f;
    if (VHHeldKeysScroll(dt, NowMicroseconds(), speed, camera.GetZoom(), dx, dy))
        camera.Scroll(dx, dy);
}

void VHClearHeldScrollKeys()
{
    for (std::atomic<ISEntity*>& key : sHeldKeys)
        key.store(nullptr);
}

ISEntity* VHHeldScrollKey(const long slot)
{
    return slot >= 0 && slot < kVHScrollSlots ? sHeldKeys[static_cast<size_t>(slot)].load()
                                              : nullptr;
}
