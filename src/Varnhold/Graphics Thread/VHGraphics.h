// The game's graphics thread (gGraphics) over the engine's RTSGraphics. Beyond the engine's
// messages it answers the game's requests: the scene's set-up (1283) and release (1284),
// screenshots (1285), light fades (1286, 1287), letterbox bars (1288, 1289), the hand-shake 1290,
// whose poster waits until the thread has taken it so that every request posted before it has been
// handled, and a redraw of every form (1291). Around each frame it takes the interface's draw lock
// and the world's read lock while the render objects gather what they draw, computes the frame
// time and moves the camera.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "GEViewport.h"
#include "RTSGraphics.h"

class GERasterizer;
class RTSMouse;
class UIManager;
struct VHScreenCapture;

constexpr unsigned long kVHGraphicsNothing = 1281;
constexpr unsigned long kVHGraphicsInitialiseScene = 1283;
constexpr unsigned long kVHGraphicsReleaseScene = 1284;
constexpr unsigned long kVHGraphicsScreenShot = 1285;
constexpr unsigned long kVHGraphicsFadeIn = 1286;
constexpr unsigned long kVHGraphicsFadeOut = 1287;
constexpr unsigned long kVHGraphicsLetterboxIn = 1288;
constexpr unsigned long kVHGraphicsLetterboxOut = 1289;
constexpr unsigned long kVHGraphicsHandShake = 0x50A;
constexpr unsigned long kVHGraphicsRedrawUI = 1291;

// A frame copied out of the render surface: 0xRRGGBB pixels, rows top first.
struct VHFrameCapture
{
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    std::vector<uint32_t> mPixels;
    // The view the frame was drawn through, to find where world points show in it.
    GEViewport mViewport;
    bool mOrthographic = false;
};

class VHGraphics : public RTSGraphics
{
public:
    // None of the four is owned; each may be null while no display exists.
    VHGraphics(GERasterizer* rasterizer, unsigned long screen, RTSMouse* mouse,
               UIManager* formManager, bool fullScreen, long threadPriority);
    ~VHGraphics() override;

    ESResult PostInitialiseScene();
    ESResult PostReleaseScene();
    ESResult PostScreenShot(VHScreenCapture* capture);
    // Durations in milliseconds; 0 changes at the next frame.
    ESResult PostFadeIn(unsigned long duration);
    ESResult PostFadeOut(unsigned long duration);
    ESResult PostLetterboxIn(unsigned long duration);
    ESResult PostLetterboxOut(unsigned long duration);
    // Posts 1290 and waits without limit until the thread has handled it; never on this thread.
    // Each call waits for its own message, however many callers wait at once.
    ESResult PostMessage50AAndWait();
    ESResult PostRedrawUI();

    // Copies the next frame that begins after the call, read from the render surface once its
    // scene has ended and before the pointer is drawn over it. Waits at most `waitMilliseconds`
    // of the monotonic clock for that frame; false when none came in time (the thread paused,
    // ended or drew no frame) or the surface could not be read as 32-bit pixels. One caller at a
    // time; never on the graphics thread.
    bool CaptureFrame(VHFrameCapture& frame, unsigned long waitMilliseconds);
    // Whether a capture waits for its frame to begin.
    bool IsCaptureAsked();

    // Scene releases handled so far.
    unsigned long GetSceneReleases() const { return mSceneReleases.load(); }
    // Frames the thread has finished drawing so far.
    unsigned long GetFramesDrawn() const { return mFramesDrawn.load(); }

    // The frame time in seconds: paced, the difference of consecutive frame clocks (0 to 0.1);
    // unpaced, a whole number of the median interval of the last 31 frames with the remainder
    // carried to the next frame, 0.1 for an interval above 0.1. No allocation.
    static double FrameSeconds();
    // Forgets the frame-time history (a new thread, the tests).
    static void ResetFrameSeconds();

protected:
    ESResult RestoreSurfaces() override;
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second) override;
    void FrameStarting() override;
    // The scene's render objects read units, effects and models that the simulation changes
    // under the world's write lock: both steps run under the frame's locks (VHFrameLocks).
    void SceneStarting() override;
    void RenderScene() override;
    void FrameDone() override;
    // Screenshots and map pictures: names the first free file of the picture's pattern in the
    // start-up folder, draws the picture (RenderTo), writes it as BMP or JPEG (post-game pictures
    // and the JPEG preference) and sets the request's event. A picture that could not be drawn
    // or written leaves no file and carries its failure in mResult.
    virtual void SaveScreenShot(VHScreenCapture* capture);
    // Draws the picture into mCaptureSurface under the form manager's lock, the interface's draw
    // lock and the world's read lock, taken in that order as every frame takes them. Surfaces
    // lost meanwhile fail the picture (kRTSFrameSurfacesLost); they are restored at the next
    // frame, since their restoring waits for the world's write lock.
    virtual void RenderTo(VHScreenCapture* capture);

private:
    // Reads the render surface into the pending capture.
    bool ReadCapture();
    // Draws a map picture as a mosaic of orthographic frames into a surface made for it; the
    // camera, the view and the projection are put back afterwards.
    ESResult RenderMapPicture(VHScreenCapture& capture);

    std::atomic<unsigned long> mSceneReleases{0};
    // The capture of CaptureFrame: asked for, then taken by the frame that begins next, then read
    // at that frame's end.
    enum class CaptureStep
    {
        kNone,
        kAsked,
        kDrawing,
        kRead,
        kFailed
    };
    std::mutex mCaptureMutex;
    std::condition_variable mCaptureChanged;
    CaptureStep mCaptureStep = CaptureStep::kNone;
    VHFrameCapture* mCapture = nullptr;
    std::atomic<unsigned long> mFramesDrawn{0};
    // A picture is being drawn: lost surfaces wait for the next frame.
    bool mDrawingPicture = false;
    bool mPictureLost = false;
    bool mRestorePending = false;
};

extern VHGraphics* gGraphics;

// The game camera's zoom style (0 to 2), taken from the preferences at start-up.
inline long gCameraZoomStyle = 0;
