/*
 * Runs the rendering loop and the calls by which other threads steer it. A Post operation queues a
 * message; Main takes at most one per turn, gives it to HandleMessage and then calls RunPass,
 * which draws through LimitFrame and Render or shows the lobby. The render object stack and the
 * movie change between frames on the graphics thread, so the frame code uses them without a lock.
 * The pause, resume and quit flags and the surfaces are atomics, because callers read or write
 * them directly. Shutdown has to end the thread before the destructor releases what it used.
 */
#include "RTSGraphics.h"

#include <typeinfo>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GEMovie.h"
#include "GERasterizer.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "ISMouse.h"
#include "RTSClock.h"
#include "RTSMouse.h"
#include "RTSRenderObject.h"
#include "SEConductor.h"
#include "SESoundManager.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UConfig.h"
#include "UIManager.h"
#include "UMFastMath.h"
#include "UTimeTotal.h"
#include "VHPhysics.h"
#include "VHRendererHost.h"

double gRTSFrameClock = 0.0;
bool gRTSFrameLimited = false;
double RTSGraphics::sFrameLimit = -1.0;
double RTSGraphics::sFrameSlot = 0.0;

namespace {

// The precision setting the graphics thread asks for.
constexpr unsigned long kGraphicsPrecision = 0x20000;
// A pass longer than this while a game runs yields instead of sleeping.
constexpr double kLongPass = 0.002;
// The yield lasts at most kLongPass, and at least this long while a writer waits.
constexpr double kShortestYield = 0.00015;
// A frame slot further ahead than this restarts from the current clock.
constexpr double kLongestSlotLead = 0.1;
// SetSurface ends its walk in front of an attached surface of this type and does not take that
// surface itself.
constexpr unsigned long kAttachedBackType = 3;

// The whole of a surface; empty without one.
GERectangle WholeRectangle(GESurface* const surface)
{
    if (surface == nullptr)
        return GERectangle();
    return GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(surface->GetWidth()),
                                  static_cast<float>(surface->GetHeight()));
}

} // namespace

RTSGraphics::RTSGraphics(GERasterizer* const rasterizer, const unsigned long screen,
                         RTSMouse* const mouse, UIManager* const formManager, const bool fullScreen,
                         const long threadPriority)
    : mRasterizer(rasterizer), mScreenIndex(screen), mMouse(mouse), mUIManager(formManager),
      mWindowed(!fullScreen)
{
    // The events and the surface come before the thread, because Main sets mThreadCreated as its
    // first act and its passes read the surface.
    ES_VERIFY(TSScheduler::CreateEvent(this->mRenderNow, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mThreadCreated, true) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mThreadDone, true) == keseOK);
    SetSurface(rasterizer != nullptr ? rasterizer->GetRenderSurface(screen) : nullptr);
    ES_VERIFY(TSScheduler::CreateThread(this->mThread, RTSGraphics::Main, (void*)this, 0, false) ==
              keseOK);
    ES_VERIFY(this->mThread->SetPriority(threadPriority) == keseOK);
    mThreadCreated->Wait(ktsWaitForever);
    mThread->SetName(UString(kRTSGraphicsThreadName));
}

RTSGraphics::~RTSGraphics()
{
    // The thread has to end first: it uses the movie, the completion object, the lobby surface and
    // the events below without a lock.
    Shutdown();
    // A movie is reference counted and its player may hold a reference of its own: stop it, then
    // give ours back.
    if (mMovie != nullptr) {
        mMovie->Stop();
        mMovie->Dereference();
    }
    mMovie = nullptr;
    if (mMovieDone != nullptr)
        mMovieDone->Dereference();
    mMovieDone = nullptr;
    if (mLobbySurface != nullptr)
        mLobbySurface->Dereference();
    mLobbySurface = nullptr;
    TSScheduler::DestroyThread(mThread);
    TSScheduler::DestroyEvent(mRenderNow);
    TSScheduler::DestroyEvent(mThreadCreated);
    TSScheduler::DestroyEvent(mThreadDone);
}

ESResult RTSGraphics::Post(const unsigned long id, const uintptr_t first, const uintptr_t second)
{
    return mThread->Post(id, first, second, true);
}

void RTSGraphics::Shutdown()
{
    // Lets the destructor call this again after an explicit shutdown without posting to a thread
    // that has ended.
    if (mShutDown)
        return;
    mShutDown = true;
    Post(kRTSGraphicsQuit);
    // The event is set while Main is still returning, so the wait for the exit has to follow
    // before the thread object can be destroyed.
    mThreadDone->Wait(ktsWaitForever);
    mThread->WaitForExit(ktsWaitForever);
}

void RTSGraphics::PostPause()
{
    while (mResumePending.load())
        RTSSleep(1);
    // Raised before the message is posted. Raised afterwards, the flag could stay set for a pause
    // the thread had already taken, and PostResume would wait for it without end.
    mPausePending.store(true);
    Post(kRTSGraphicsPause);
}

bool RTSGraphics::PauseAndWait()
{
    // Until a posted resume is taken, mPaused still says paused, and the caller would be told that
    // the frames were not running.
    while (mResumePending.load() && !mQuit.load())
        RTSSleep(1);
    if (mShutDown || mQuit.load())
        return false;
    // A pause already on its way counts as not running: no second one is posted, yet the wait
    // below still covers it.
    const bool running = !mPaused.load() && !mPausePending.load();
    if (running)
        PostPause();
    // Ends on mQuit as well, because a thread that is quitting leaves its loop and takes no
    // further pause.
    while ((!mPaused.load() || mPausePending.load()) && !mQuit.load())
        RTSSleep(1);
    return running;
}

void RTSGraphics::PostResume()
{
    // The flag falls in HandleMessage, so the graphics thread itself must not call this while a
    // pause is pending: it would wait for its own next turn.
    while (mPausePending.load())
        RTSSleep(1);
    mResumePending.store(true);
    Post(kRTSGraphicsResume);
}

ESResult RTSGraphics::PostPushRenderObject(RTSRenderObject* const object)
{
    return Post(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(object));
}

ESResult RTSGraphics::PostPopRenderObject()
{
    return Post(kRTSGraphicsPopRenderObject);
}

ESResult RTSGraphics::PostClearRenderObjects()
{
    return Post(kRTSGraphicsClearRenderObjects);
}

ESResult RTSGraphics::PostSetRasterizer(GERasterizer* const rasterizer, const unsigned long screen)
{
    return Post(kRTSGraphicsSetRasterizer, reinterpret_cast<uintptr_t>(rasterizer), screen);
}

ESResult RTSGraphics::PostSetFlag54(const bool flag)
{
    return Post(kRTSGraphicsSetFlag54, flag ? 1 : 0);
}

ESResult RTSGraphics::PostSetUIManager(UIManager* const manager)
{
    return Post(kRTSGraphicsSetUIManager, reinterpret_cast<uintptr_t>(manager));
}

ESResult RTSGraphics::PostSetFlag5B(const bool flag)
{
    return Post(kRTSGraphicsSetFlag5B, flag ? 1 : 0);
}

ESResult RTSGraphics::PostWaitForVSync(const bool wait)
{
    return Post(kRTSGraphicsWaitForVSync, wait ? 1 : 0);
}

ESResult RTSGraphics::PlayMovie(const FSFileSpec& file, UReferenceCounter* const done)
{
    // The completion object travels with the message, so that only the graphics thread keeps it.
    if (done != nullptr)
        done->Reference();
    // The message carries a heap copy of the file name, which the handler deletes, so the caller's
    // own may go away as soon as this returns.
    return Post(kRTSGraphicsPlayMovie, reinterpret_cast<uintptr_t>(new FSFileSpec(file)),
                reinterpret_cast<uintptr_t>(done));
}

ESResult RTSGraphics::PostStopMovie()
{
    return Post(kRTSGraphicsStopMovie);
}

ESResult RTSGraphics::PostOverdrawMode(const bool on)
{
    return Post(kRTSGraphicsOverdrawMode, on ? 1 : 0);
}

ESResult RTSGraphics::PostNoTextureMode(const bool on)
{
    return Post(kRTSGraphicsNoTextureMode, on ? 1 : 0);
}

void RTSGraphics::SetSurface(GESurface* const surface)
{
    mSurface.store(surface);
    if (surface == nullptr)
        return;
    // With a chain A, B, C where C has the stopping type, B becomes the back surface; a surface
    // with nothing attached is its own back surface.
    GESurface* back = surface;
    for (;;) {
        GESurface* const next = back->GetAttachedSurface(0);
        if (next == nullptr || next->GetType() == kAttachedBackType)
            break;
        back = next;
    }
    mBackSurface.store(back);
}

ESResult RTSGraphics::RestoreSurfaces()
{
    GEScreen* const screen =
        mRasterizer != nullptr ? mRasterizer->GetScreen(mScreenIndex) : nullptr;
    // No rasterizer or no screen means there is nothing to restore, which counts as success.
    return screen != nullptr ? screen->RestoreAllSurfaces() : keseOK;
}

void RTSGraphics::PostMovieDone()
{
    // The notice goes out with a null object too. The reference taken in PlayMovie is given back
    // only after the post, and clearing the pointer keeps the destructor from giving it back
    // again.
    VHRenderer().PostMovieDone(mMovieDone);
    if (mMovieDone != nullptr)
        mMovieDone->Dereference();
    mMovieDone = nullptr;
}

// Lets go of a movie that has muted the sound. Callers stop it first unless RenderFrame reported
// its end. Without such a movie the saved volumes would be old ones or the initial 1.0, and
// setting them would overwrite the current volumes.
void RTSGraphics::EndMovie()
{
    if (mMovie != nullptr)
        mMovie->Dereference();
    mMovie = nullptr;
    mMoviePlaying.store(false);
    PostMovieDone();
    if (gConductor != nullptr)
        gConductor->SetVolume(mSavedMusicVolume);
    if (gSoundManager != nullptr)
        gSoundManager->SetMasterVolume(mSavedMasterVolume);
}

void RTSGraphics::HandleMessage(const unsigned long id, const uintptr_t a, const uintptr_t b)
{
    switch (id) {
    case kRTSGraphicsQuit:
        HandPointerBack();
        // RunPass still follows this message once, but sees the flag and draws neither a frame nor
        // the lobby.
        mQuit.store(true);
        break;
    case kRTSGraphicsPause:
        // Handed back before the pause shows: whoever waits for it may change the screen.
        HandPointerBack();
        // PauseAndWait asks for both flags, so it does not return between these two stores.
        mPausePending.store(false);
        mPaused.store(true);
        break;
    case kRTSGraphicsResume:
        mResumePending.store(false);
        mPaused.store(false);
        break;
    case kRTSGraphicsPushRenderObject:
        mRenderObjects.push_back(reinterpret_cast<RTSRenderObject*>(a));
        break;
    case kRTSGraphicsPopRenderObject:
        // A pop on an empty stack is ignored.
        if (!mRenderObjects.empty())
            mRenderObjects.pop_back();
        break;
    case kRTSGraphicsClearRenderObjects: mRenderObjects.clear(); break;
    case kRTSGraphicsSetRasterizer:
        mRasterizer = reinterpret_cast<GERasterizer*>(a);
        mScreenIndex = static_cast<unsigned long>(b);
        break;
    case kRTSGraphicsSetFlag54:
        mFlag54 = a != 0;
        // Forms are redrawn only when the flag is cleared, and only if a form is open.
        if (a == 0 && mUIManager != nullptr && mUIManager->GetTopForm() != nullptr)
            VHRenderer().RedrawAllForms();
        break;
    case kRTSGraphicsSetUIManager: mUIManager = reinterpret_cast<UIManager*>(a); break;
    case kRTSGraphicsSetFlag5B: mFlag5B = a != 0; break;
    case kRTSGraphicsWaitForVSync:
        if (mRasterizer != nullptr)
            mRasterizer->SetWaitForVSync(a != 0, mScreenIndex);
        break;
    case kRTSGraphicsPlayMovie: {
        FSFileSpec* const file = reinterpret_cast<FSFileSpec*>(a);
        // A movie still playing ends first, so that its volumes come back before they are saved.
        if (mMovie != nullptr) {
            mMovie->Stop();
            EndMovie();
        }
        if (mMovieDone != nullptr)
            mMovieDone->Dereference();
        mMovieDone = reinterpret_cast<UReferenceCounter*>(b);
        mMovie = mRasterizer != nullptr && file != nullptr
                     ? mRasterizer->CreateMovie(*file, mScreenIndex)
                     : nullptr;
        // The copy made by PlayMovie ends here whether or not a movie came of it.
        delete file;
        if (mMovie == nullptr) {
            // A file that does not play ends at once, so that the interface is never left
            // waiting for a movie that never started.
            PostMovieDone();
            break;
        }
        // Both volumes are read before either is muted; the other way round, zero would be saved
        // and the sound would stay silent after the movie.
        mSavedMusicVolume = gConductor != nullptr ? gConductor->GetVolume() : 1.0f;
        mSavedMasterVolume = gSoundManager != nullptr ? gSoundManager->GetMasterVolume() : 1.0f;
        if (gConductor != nullptr)
            gConductor->SetVolume(0.0f);
        if (gSoundManager != nullptr)
            gSoundManager->SetMasterVolume(0.0f);
        break;
    }
    case kRTSGraphicsStopMovie:
        // The volumes come back only from a movie that muted them.
        if (mMovie != nullptr) {
            mMovie->Stop();
            EndMovie();
        } else {
            PostMovieDone();
        }
        break;
    case kRTSGraphicsOverdrawMode:
        if (mRasterizer != nullptr)
            mRasterizer->SetDisplayOverdrawMode(a != 0, mScreenIndex);
        // Kept even without a rasterizer, because Render reads it to decide whether to clear the
        // surface before the scene.
        mOverdrawMode = a != 0;
        break;
    case kRTSGraphicsNoTextureMode:
        if (mRasterizer != nullptr)
            mRasterizer->SetDisplayNoTextureMode(a != 0, mScreenIndex);
        break;
    default: break;
    }
}

void RTSGraphics::FrameStarting()
{
    for (std::size_t i = 0; i < mRenderObjects.size(); ++i) {
        RTSRenderObject* const object = mRenderObjects[i];
        // Objects at index kLayers or above, and layers whose counter is off, run without being
        // timed. For a timed layer the class name is stored too, since the object at an index
        // changes with pushes and pops.
        if (i >= UTimeReport::kLayers || !gUTimeReport.mLayerStarts[i].IsOn()) {
            object->FrameStarting();
            continue;
        }
        gUTimeReport.mLayerClasses[i].store(typeid(*object).name());
        const UTimeSpan span(gUTimeReport.mLayerStarts[i]);
        object->FrameStarting();
    }
}

void RTSGraphics::SceneStarting()
{
    for (RTSRenderObject* const object : mRenderObjects)
        object->SceneStarting();
}

void RTSGraphics::RenderScene()
{
    // Each scene starts from the same reference value, whatever was set during the previous one.
    if (mRasterizer != nullptr)
        mRasterizer->SetAlphaTestingRefValue(0.0f, mScreenIndex);
    for (std::size_t i = 0; i < mRenderObjects.size(); ++i) {
        RTSRenderObject* const object = mRenderObjects[i];
        if (i >= UTimeReport::kLayers) {
            object->RenderScene();
            continue;
        }
        const UTimeSpan span(gUTimeReport.mLayerRenders[i]);
        object->RenderScene();
    }
}

void RTSGraphics::FrameDone()
{
    for (RTSRenderObject* const object : mRenderObjects)
        object->FrameDone();
}

// Draws one frame, from the movie if one is playing and otherwise from the render objects, then
// adds the pointer, waits for the frame's slot and shows it. A result other than keseOK leaves
// before the pointer is drawn, so nothing is shown in that pass.
void RTSGraphics::Render(const bool drawPointer, const bool show)
{
    if (mRasterizer == nullptr)
        return;
    // Loaded once, so that the whole frame uses one surface even if SetSurface is called
    // meanwhile.
    GESurface* const surface = mSurface.load();
    const bool ownPointer = drawPointer && mMouse != nullptr && !RTSMouseOnSystemPointer();
    ESResult result = keseOK;
    bool movieFrame = false;
    if (mMovie != nullptr) {
        const ESResult frame = mMovie->RenderFrame();
        if (frame != kGEMovieEnded) {
            mMoviePlaying.store(true);
            result = frame;
            movieFrame = true;
        } else {
            // The movie has run out; movieFrame stays false, so an ordinary frame is drawn in the
            // same pass and no turn goes by without a picture.
            EndMovie();
        }
    }
    if (!movieFrame) {
        const UTimeSpan frame(gUTimeReport.mFrames);
        FrameStarting();
        SceneStarting();
        if (mOverdrawMode)
            mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, WholeRectangle(surface), mScreenIndex);
        VHRendererHost& host = VHRenderer();
        // RunPass asked about the lobby without this lock, so it may have opened since. The
        // question is repeated here and the lock kept until EndScene has returned.
        host.LobbyLock();
        if (host.LobbyIsShown()) {
            result = kRTSFrameLobbyShown;
        } else {
            result = mRasterizer->BeginScene(surface, mScreenIndex);
            if (result == keseOK) {
                RenderScene();
                result = mRasterizer->EndScene(mScreenIndex);
            }
        }
        host.LobbyUnlock();
        // Runs even when the lobby or a failed BeginScene kept the scene from being drawn, so that
        // each FrameStarting is matched by a FrameDone.
        FrameDone();
        if (surface != nullptr)
            surface->TextUnlock();
    }
    if (result == kRTSFrameSurfacesLost) {
        // The frame is given up; the next pass draws a new one on the restored surfaces.
        RestoreSurfaces();
        return;
    }
    if (result != keseOK)
        return;
    const GE2DPoint origin;
    if (ownPointer) {
        mMouse->BeginFrame();
        // The pixels under the pointer are saved before it is drawn, as they are what RestoreUnder
        // puts back after the show.
        mMouse->SaveUnder(surface, origin);
        mMouse->Draw(surface, origin);
    }
    if (show) {
        // Yields instead of sleeping whole milliseconds, so that the frame appears close to its
        // slot. The slot is then cleared, as it holds for one frame only.
        if (sFrameSlot != 0.0) {
            while (RTSMonotonicSeconds() < sFrameSlot)
                RTSSleep(0);
            sFrameSlot = 0.0;
        }
        VHRendererHost& host = VHRenderer();
        // The lock was released after the scene, so the lobby is asked about again; a finished
        // frame must not cover it.
        host.LobbyLock();
        if (!host.LobbyIsShown())
            mRasterizer->ShowScene(mScreenIndex);
        host.LobbyUnlock();
    }
    if (ownPointer) {
        // The pointer is taken off only after the show, or the frame would reach the screen
        // without it.
        mMouse->RestoreUnder(mBackSurface.load(), origin, true);
        mMouse->EndFrame();
    }
}

void RTSGraphics::HandPointerBack()
{
    // The flag is set only where there is a mouse, so it also stands for the null test, and a
    // repeated call does nothing.
    if (!mOwnsPointer)
        return;
    mMouse->HandPointerToThread();
    mOwnsPointer = false;
}

bool RTSGraphics::IsGameRunning() const
{
    return gPhysics != nullptr && gPhysics->IsRunning();
}

void RTSGraphics::LimitFrame()
{
    if (sFrameLimit < 0.0) {
        long limit = 0;
        if (UConfig::GetValue("Graphics", "Frame Limit", limit) != keseOK) {
            limit = 0;
            // Written back so that the setting appears in the configuration with its default, 0,
            // which means no limit.
            UConfig::SetValue("Graphics", "Frame Limit", limit);
        }
        // A negative setting becomes 0, because a value below zero marks the limit as not yet read
        // and would cause a new read every pass.
        sFrameLimit = limit < 0 ? 0.0 : static_cast<double>(limit);
    }
    const double now = RTSMonotonicSeconds();
    double slot = 0.0;
    double clock = now;
    if (sFrameLimit > 0.0) {
        gRTSFrameLimited = IsGameRunning();
        if (gRTSFrameLimited) {
            const double interval = 1.0 / sFrameLimit;
            // The slot follows from the previous slot, not from the current time, so small delays
            // do not add up. With a limit of 50 the interval is 0.02: after a clock of 10.00, at
            // 10.005, the slot is 10.02. At 10.03 that slot has passed, and the new one is 10.05.
            double next = gRTSFrameClock + interval;
            if (next > now + kLongestSlotLead || next < now)
                next = now + interval;
            clock = next;
            slot = next;
        }
    } else {
        gRTSFrameLimited = false;
    }
    // Without pacing the slot is 0, so Render shows the frame at once, and the frame clock is
    // simply the current time.
    sFrameSlot = slot;
    gRTSFrameClock = clock;
}

void RTSGraphics::RunPass()
{
    const double start = RTSMonotonicSeconds();
    bool longPass = false;
    const bool lobbyShown = VHRenderer().LobbyIsShown();
    // The lobby is drawn even while the frames are paused, but no longer once the thread is
    // quitting.
    if (lobbyShown || mPaused.load() || mQuit.load()) {
        HandPointerBack();
        if (lobbyShown && !mQuit.load())
            RenderLobby();
    } else {
        if (mMouse != nullptr && !mOwnsPointer) {
            mMouse->TakePointerForFrames();
            mOwnsPointer = true;
        }
        if (mMouse != nullptr) {
            // Held only while the position is refreshed and the mouse updated, not during the
            // drawing, so that input does not wait for a whole frame.
            TSCriticalSectionLock lock(mMouse->GetInputLock());
            if (gISMouse != nullptr)
                gISMouse->RefreshXY();
            mMouse->Update();
        }
        LimitFrame();
        Render(true, true);
        // The time includes Render's wait for the slot, so a quickly drawn frame that waited 15 ms
        // also counts as long.
        longPass = IsGameRunning() && RTSMonotonicSeconds() - start >= kLongPass;
    }
    // Someone is waiting for the next message to be taken, so the pass ends without a sleep.
    if (mPausePending.load() || mResumePending.load())
        return;
    if (!longPass) {
        RTSSleep(1);
        return;
    }
    const double yieldStart = RTSMonotonicSeconds();
    // Yields for at least 0.15 ms. After 0.2 ms it stops if no writer is waiting; with one still
    // waiting it goes on, but ends at 2 ms in any case so that the frames continue.
    for (;;) {
        RTSSleep(0);
        const double waited = RTSMonotonicSeconds() - yieldStart;
        if (waited >= kLongPass ||
            (waited >= kShortestYield && TSReadWriteLock::sWritersWaiting.load() == 0))
            break;
    }
}

unsigned long RTSGraphics::Main(void* const argument)
{
    RTSGraphics* const self = static_cast<RTSGraphics*>(argument);
    self->mThreadCreated->Set();
    UMSetFloatingPointPrecision(kGraphicsPrecision);
    while (!self->mQuit.load()) {
        unsigned long id = 0;
        uintptr_t a = 0;
        uintptr_t b = 0;
        // One message per turn means that a frame may be drawn between two messages posted
        // together, for instance between a clear and the push after it.
        const bool received = self->mThread->Receive(id, a, b) == keseOK;
        // Checked every turn, since code called during a pass may have changed the precision or
        // the rounding of this thread.
        if (UMGetFloatingPointPrecision() != kGraphicsPrecision)
            UMSetFloatingPointPrecision(kGraphicsPrecision);
        if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
            UMSetFloatingPointRoundingMode(kUMRoundToNearest);
        if (received)
            self->HandleMessage(id, a, b);
        self->RunPass();
    }
    // The last use of the object on this thread; Shutdown still waits for the exit itself.
    self->mThreadDone->Set();
    return 0;
}
