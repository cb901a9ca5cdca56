// The game's graphics thread (gGraphics) over the engine's RTSGraphics. Beyond the engine's
// messages it answers the requests that start-up, the game's end and the pre-loading thread make
// of it: release of the scene (1284) and the hand-shake 1290, whose poster waits until the thread
// has taken it, so that every request posted before it has been handled.
#pragma once

#include "RTSGraphics.h"

class GERasterizer;
class RTSMouse;
class UIManager;

constexpr unsigned long kVHGraphicsReleaseScene = 1284;
constexpr unsigned long kVHGraphicsHandShake = 0x50A;

class VHGraphics : public RTSGraphics
{
public:
    // None of the four is owned; each may be null while no display exists.
    VHGraphics(GERasterizer* rasterizer, unsigned long screen, RTSMouse* mouse,
               UIManager* formManager, bool fullScreen, long threadPriority);
    ~VHGraphics() override;

    ESResult PostReleaseScene();
    // Posts 1290 and waits without limit until the thread has handled it; never on this thread.
    ESResult PostMessage50AAndWait();

    // Scene releases handled so far.
    unsigned long GetSceneReleases() const { return mSceneReleases.load(); }

protected:
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second) override;

private:
    std::atomic<unsigned long> mSceneReleases{0};
};

extern VHGraphics* gGraphics;

// Switches the scene effects of the screen from the "Graphics" settings: "Anti Aliasing",
// "Ambient Occlusion", "Pixel Lighting", "Fire Light" and "Texture Filtering" (effects 256,
// 257, 258, 260 and 262), each 1 when missing (and written back), negative values taken as 0;
// an effect the rasterizer does not offer is left alone.
void VHApplyGraphicsEffects(unsigned long screen);
// The game camera's zoom style (0 to 2), taken from the preferences at start-up.
inline long gCameraZoomStyle = 0;
