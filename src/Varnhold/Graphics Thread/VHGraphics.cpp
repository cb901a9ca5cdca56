#include "VHGraphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "ESVerify.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "RTSClock.h"
#include "RTSMouse.h"
#include "RTSMousePointer.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "UIManager.h"
#include "VHCameraControl.h"
#include "VHFrameLocks.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHRendererHost.h"
#include "VHWorld.h"

VHGraphics* gGraphics = nullptr;

namespace {

// Set when a game's scene is set up, cleared by the next frame's start, which clears the screen
// first (both on the graphics thread).
bool sClearBeforeScene = false;

constexpr size_t kFrameRing = 31;
constexpr double kLongestFrame = 0.1;

// The frame-time function's state.
struct FrameTimes
{
    double lastClock = 0.0;
    double previousReading = 0.0;
    bool read = false;
    double times[kFrameRing] = {};
    uint64_t count = 0;
    double carry = 0.0;
};
FrameTimes sFrameTimes;

// The form manager's draw lock, when there is a form manager.
TSCriticalSection* DrawLock(UIManager* const forms)
{
    return forms != nullptr ? &forms->GetDrawLock() : nullptr;
}

} // namespace

VHGraphics::VHGraphics(GERasterizer* const rasterizer, const unsigned long screen,
                       RTSMouse* const mouse, UIManager* const formManager, const bool fullScreen,
                       const long threadPriority)
    : RTSGraphics(rasterizer, screen, mouse, formManager, fullScreen, threadPriority)
{}

VHGraphics::~VHGraphics()
{
    Shutdown();
    VHReleaseScene();
}

ESResult VHGraphics::PostInitialiseScene()
{
    return Post(kVHGraphicsInitialiseScene);
}

ESResult VHGraphics::PostReleaseScene()
{
    return Post(kVHGraphicsReleaseScene);
}

ESResult VHGraphics::PostScreenShot(VHScreenCapture* const capture)
{
    return Post(kVHGraphicsScreenShot, reinterpret_cast<uintptr_t>(capture));
}

ESResult VHGraphics::PostFadeIn(const unsigned long duration)
{
    return Post(kVHGraphicsFadeIn, duration);
}

ESResult VHGraphics::PostFadeOut(const unsigned long duration)
{
    return Post(kVHGraphicsFadeOut, duration);
}

ESResult VHGraphics::PostLetterboxIn(const unsigned long duration)
{
    return Post(kVHGraphicsLetterboxIn, duration);
}

ESResult VHGraphics::PostLetterboxOut(const unsigned long duration)
{
    return Post(kVHGraphicsLetterboxOut, duration);
}

ESResult VHGraphics::PostRedrawUI()
{
    return Post(kVHGraphicsRedrawUI);
}

ESResult VHGraphics::PostMessage50AAndWait()
{
    // An event of the call's own: one shared event set by the first hand-shake would let every
    // waiter go, though the later ones' messages are still queued.
    TSEvent* handled = nullptr;
    ES_VERIFY(TSScheduler::CreateEvent(handled, true) == keseOK);
    const ESResult posted = Post(kVHGraphicsHandShake, reinterpret_cast<uintptr_t>(handled));
    if (posted == keseOK)
        handled->Wait(ktsWaitForever);
    TSScheduler::DestroyEvent(handled);
    return posted;
}

void VHGraphics::HandleMessage(const unsigned long id, const uintptr_t first,
                               const uintptr_t second)
{
    switch (id) {
    case kVHGraphicsNothing: return;
    case kVHGraphicsInitialiseScene:
        VHInitialiseScene();
        sClearBeforeScene = true;
        return;
    case kVHGraphicsReleaseScene:
        VHReleaseScene();
        mSceneReleases.fetch_add(1);
        return;
    case kVHGraphicsScreenShot: SaveScreenShot(reinterpret_cast<VHScreenCapture*>(first)); return;
    case kVHGraphicsFadeIn: VHStartLightFadeIn(static_cast<unsigned long>(first)); return;
    case kVHGraphicsFadeOut: VHStartLightFadeOut(static_cast<unsigned long>(first)); return;
    case kVHGraphicsLetterboxIn: VHStartLetterboxIn(static_cast<unsigned long>(first)); return;
    case kVHGraphicsLetterboxOut: VHStartLetterboxOut(static_cast<unsigned long>(first)); return;
    case kVHGraphicsHandShake:
        if (first != 0)
            reinterpret_cast<TSEvent*>(first)->Set();
        return;
    case kVHGraphicsRedrawUI:
        if (TSCriticalSection* const lock = DrawLock(mUIManager)) {
            lock->Enter();
            mUIManager->RedrawAll();
            lock->Leave();
        }
        return;
    default: RTSGraphics::HandleMessage(id, first, second);
    }
}

bool VHGraphics::CaptureFrame(VHFrameCapture& frame, const unsigned long waitMilliseconds)
{
    std::unique_lock<std::mutex> lock(mCaptureMutex);
    mCapture = &frame;
    mCaptureStep = CaptureStep::kAsked;
    const bool ended =
        mCaptureChanged.wait_for(lock, std::chrono::milliseconds(waitMilliseconds), [this] {
            return mCaptureStep == CaptureStep::kRead || mCaptureStep == CaptureStep::kFailed;
        });
    const bool read = ended && mCaptureStep == CaptureStep::kRead;
    // A frame still drawing when the wait ends has nowhere to write to.
    mCaptureStep = CaptureStep::kNone;
    mCapture = nullptr;
    return read;
}

bool VHGraphics::IsCaptureAsked()
{
    const std::lock_guard<std::mutex> lock(mCaptureMutex);
    return mCaptureStep == CaptureStep::kAsked;
}

bool VHGraphics::ReadCapture()
{
    GESurface* const surface = GetSurface();
    if (surface == nullptr || mCapture == nullptr || surface->GetPixelDepth() != 32 ||
        surface->Lock() != keseOK)
        return false;
    const unsigned long width = surface->GetWidth();
    const unsigned long height = surface->GetHeight();
    const unsigned long pitch = surface->GetBytesPerRow();
    const uint8_t* const base = static_cast<const uint8_t*>(surface->GetMemoryAddress());
    const bool readable = base != nullptr && pitch >= width * 4;
    if (readable) {
        mCapture->mWidth = width;
        mCapture->mHeight = height;
        mCapture->mPixels.resize(static_cast<size_t>(width) * height);
        for (unsigned long y = 0; y < height; ++y)
            for (unsigned long x = 0; x < width; ++x) {
                uint32_t value;
                std::memcpy(&value, base + static_cast<size_t>(y) * pitch + x * 4, 4);
                mCapture->mPixels[static_cast<size_t>(y) * width + x] = value & 0xFFFFFFu;
            }
    }
    surface->Unlock();
    mCapture->mViewport = gU4E8F08;
    mCapture->mOrthographic = gOrthographicView;
    return readable;
}

void VHGraphics::FrameDone()
{
    RTSGraphics::FrameDone();
    mFramesDrawn.fetch_add(1);
    const std::lock_guard<std::mutex> lock(mCaptureMutex);
    if (mCaptureStep != CaptureStep::kDrawing)
        return;
    mCaptureStep = ReadCapture() ? CaptureStep::kRead : CaptureStep::kFailed;
    mCaptureChanged.notify_all();
}

void VHGraphics::SceneStarting()
{
    const VHFrameLocks locks(mUIManager);
    RTSGraphics::SceneStarting();
}

void VHGraphics::RenderScene()
{
    const VHFrameLocks locks(mUIManager);
    RTSGraphics::RenderScene();
}

void VHGraphics::FrameStarting()
{
    // Surfaces lost while a picture was drawn are restored by the first frame after it.
    if (mRestorePending && !mDrawingPicture) {
        mRestorePending = false;
        RestoreSurfaces();
    }
    // A game's first frame starts from black: the screens shown before it (the menus) leave no
    // picture in the areas the game does not draw over (the bands above and below its view).
    GESurface* const surface = GetSurface();
    if (sClearBeforeScene && mRasterizer != nullptr && surface != nullptr) {
        sClearBeforeScene = false;
        mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f},
                           GERectangle::FromEdges(0.0f, 0.0f,
                                                  static_cast<float>(surface->GetWidth()),
                                                  static_cast<float>(surface->GetHeight())),
                           GetScreenIndex());
    }
    {
        // A capture asked for during a frame waits for the next one, which draws what the world
        // holds from now on.
        const std::lock_guard<std::mutex> lock(mCaptureMutex);
        if (mCaptureStep == CaptureStep::kAsked)
            mCaptureStep = CaptureStep::kDrawing;
    }
    // The locks in the interface's order: the form manager's, its drawing's, then the world's.
    // The interface thread runs its actions holding the form manager's lock while it waits to
    // write the world, so a frame that read the world before it took the form manager's lock
    // (for the copy of the forms' data) would wait on the interface while the interface waited
    // on it.
    TSCriticalSection* const formLock = mUIManager != nullptr ? &mUIManager->GetLock() : nullptr;
    if (formLock != nullptr)
        formLock->Enter();
    // The form stack is read under the form manager's lock: the interface thread pushes and pops
    // forms while frames are drawn, and a push may move the stack's storage.
    if (mUIManager != nullptr && !mUIManager->GetForms().empty() &&
        mUIManager->GetTopForm() != nullptr) {
        const bool antiAliasing = gAntiAliasing != nullptr && *gAntiAliasing;
        if (antiAliasing ||
            (mRasterizer != nullptr && !mRasterizer->GetDirtyRectangleSupport(mScreenIndex)))
            mUIManager->RedrawAll();
    }
    TSCriticalSection* const drawLock = DrawLock(mUIManager);
    if (drawLock != nullptr)
        drawLock->Enter();
    TSReadWriteLock* const worldLock = gWorld != nullptr ? gWorld->mLock : nullptr;
    if (worldLock != nullptr)
        worldLock->ReadLock();

    VHClearFrameGuards();
    const float dt = static_cast<float>(FrameSeconds());
    if (gWorld != nullptr && gWorld->GetMap() != nullptr) {
        VHRendererHost& host = VHRenderer();
        host.ScrollHeldKeys(dt);
        host.ScrollEdges(dt);
        host.ScrollGrabGround();
        if (!gFreeCamera)
            VHCamera().Update(dt);
    }
    RTSGraphics::FrameStarting();

    if (worldLock != nullptr)
        worldLock->ReadUnlock();
    if (drawLock != nullptr)
        drawLock->Leave();
    if (formLock != nullptr)
        formLock->Leave();
}

ESResult VHGraphics::RestoreSurfaces()
{
    // A picture holds the world's read lock, which the restoring below would wait on for ever.
    if (mDrawingPicture) {
        mPictureLost = true;
        mRestorePending = true;
        return kRTSFrameSurfacesLost;
    }
    RTSMousePointer* const pointer = gMousePointer;
    const bool running = pointer != nullptr && pointer->IsResumeAsked();
    const ESResult restored = RTSGraphics::RestoreSurfaces();
    if (restored != keseOK)
        return restored;
    if (running) {
        pointer->PostPause();
        while (pointer->IsRunning() || !pointer->IsSettled())
            RTSSleep(1);
    }
    TSReadWriteLock* const worldLock = gWorld != nullptr ? gWorld->mLock : nullptr;
    if (worldLock != nullptr)
        worldLock->WriteLock();
    if (mUIManager != nullptr)
        mUIManager->RedrawAll();
    Post(kVHGraphicsRedrawUI);
    Post(kVHGraphicsRedrawUI);
    if (mMouse != nullptr) {
        mMouse->BeginFrame();
        mMouse->Load(mRasterizer != nullptr ? mRasterizer->GetScreen(gScreenIndex) : nullptr);
        mMouse->EndFrame();
    }
    if (worldLock != nullptr)
        worldLock->WriteUnlock();
    if (running)
        pointer->PostResume();
    return keseOK;
}

double VHGraphics::FrameSeconds()
{
    FrameTimes& s = sFrameTimes;
    const double last = s.lastClock;
    s.lastClock = gRTSFrameClock;
    const double now = RTSMonotonicSeconds();
    if (!s.read) {
        s.previousReading = now;
        s.read = true;
    }
    const double raw = now - s.previousReading;
    s.previousReading = now;

    if (gRTSFrameLimited) {
        s.carry = 0.0;
        const double dt = last == 0.0 ? 0.0 : gRTSFrameClock - last;
        return std::clamp(dt, 0.0, kLongestFrame);
    }
    if (raw > kLongestFrame) {
        s.carry = 0.0;
        return kLongestFrame;
    }
    s.times[s.count % kFrameRing] = raw;
    ++s.count;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(s.count, kFrameRing));
    double sorted[kFrameRing];
    std::copy(s.times, s.times + n, sorted);
    std::nth_element(sorted, sorted + n / 2, sorted + n);
    const double median = sorted[n / 2];

    const double c = raw + s.carry;
    double d = c;
    if (median > 0.0) {
        const double k = std::max(1.0, std::floor(c / median + 0.5));
        d = median * k;
        s.carry = c - d;
    } else {
        s.carry = 0.0;
    }
    if (std::fabs(c - d) > 2.0 * median) {
        d = c < 0.0 ? 0.0 : c;
        s.carry = 0.0;
    }
    return d;
}

void VHGraphics::ResetFrameSeconds()
{
    sFrameTimes = FrameTimes();
}
