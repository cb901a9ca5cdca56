/*
 * Runs a thread that redraws the pointer whenever it moves, as long as the graphics thread's
 * frames do not own it and the system cursor does not show it. Other threads steer it by posting
 * messages; Main takes at most one per loop, applies it through HandleMessage and then makes a
 * DrawPass. DrawPass reads the position under the mouse's input lock, releases that lock, and
 * draws inside a frame of RTSMouse. Shutdown posts the quit message and waits for the thread to
 * end.
 */
#include "RTSMousePointer.h"

#include "ESVerify.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "GEWindow.h"
#include "ISMouse.h"
#include "RTSClock.h"
#include "RTSMouse.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"

RTSMousePointer* gMousePointer = nullptr;

namespace {

// Means that no pointer of this thread is on the surface. It differs from a position clamped to a
// clip rectangle that starts at 0, so the next drawing pass does not skip as unmoved.
const GE2DPoint kNoPosition{-1.0f, -1.0f};

} // namespace

RTSMousePointer::RTSMousePointer(RTSMouse* const mouse, GEWindow* const window,
                                 const long threadPriority)
    : mMouse(mouse), mWindow(window)
{
    // Both events must exist before the thread does, because Main sets the first one as soon as it
    // starts.
    ES_VERIFY(TSScheduler::CreateEvent(this->mThreadCreated, true) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mThreadDone, true) == keseOK);
    ES_VERIFY(TSScheduler::CreateThread(this->mThread, RTSMousePointer::Main, (void*)this, 0,
                                        false) == keseOK);
    ES_VERIFY(this->mThread->SetPriority(threadPriority) == keseOK);
    mThreadCreated->Wait(ktsWaitForever);
    mThread->SetName(UString(kRTSMousePointerThreadName));
}

RTSMousePointer::~RTSMousePointer()
{
    Shutdown();
    TSScheduler::DestroyThread(mThread);
    TSScheduler::DestroyEvent(mThreadCreated);
    TSScheduler::DestroyEvent(mThreadDone);
}

// The posted count runs ahead of the taken count while a pause or resume is waiting: 3 posted and
// 2 taken means one is still to be handled. A failed post is uncounted again, or the two would
// never meet.
ESResult RTSMousePointer::PostState(const bool resume)
{
    // Counted before the post: the thread may take the message before the post returns.
    mStatePosted.fetch_add(1);
    const ESResult posted =
        mThread->Post(resume ? kRTSMousePointerResume : kRTSMousePointerPause, 0, 0, true);
    if (posted != keseOK) {
        mStatePosted.fetch_sub(1);
        return posted;
    }
    mResumeAsked.store(resume);
    return posted;
}

ESResult RTSMousePointer::PostPause()
{
    return PostState(false);
}

ESResult RTSMousePointer::PostResume()
{
    return PostState(true);
}

// The surface travels as a bare pointer without a reference, so it must stay alive while the
// thread may use it. Null stops the drawing.
ESResult RTSMousePointer::PostSetSurface(GESurface* const surface)
{
    return mThread->Post(kRTSMousePointerNewSurface, reinterpret_cast<uintptr_t>(surface), 0, true);
}

// Must not be called on the pointer thread, which would then wait for itself. The flag lets the
// destructor call this again after an explicit shutdown.
void RTSMousePointer::Shutdown()
{
    if (mShutDown)
        return;
    mShutDown = true;
    mThread->Post(kRTSMousePointerQuit, 0, 0, true);
    mThreadDone->Wait(ktsWaitForever);
    mThread->WaitForExit(ktsWaitForever);
}

void RTSMousePointer::HandleMessage(const unsigned long id, const uintptr_t first)
{
    switch (id) {
    case kRTSMousePointerQuit:
        mQuit.store(true);
        break;
    case kRTSMousePointerPause:
        mRunning.store(false);
        mStateTaken.fetch_add(1);
        break;
    case kRTSMousePointerResume:
        mRunning.store(true);
        mStateTaken.fetch_add(1);
        break;
    case kRTSMousePointerNewSurface:
        mSurface.store(reinterpret_cast<GESurface*>(first));
        break;
    default:
        break;
    }
}

void RTSMousePointer::DrawPass()
{
    // Read once, so the whole pass works on one surface.
    GESurface* const surface = mSurface.load();
    if (!mRunning.load() || mQuit.load() || surface == nullptr || mMouse == nullptr)
        return;
    GE2DPoint origin;
    GEScreen* const screen = surface->GetParentScreen();
    // In a window, positions are relative to the client area and the surface is not: with a client
    // origin of (100, 50), a pointer at (10, 20) lands at (110, 70).
    if ((screen == nullptr || !screen->GetIsFullScreen()) && mWindow != nullptr)
        origin = mWindow->GetClientOrigin();
    // While the graphics thread's frames run they draw the pointer into the picture they show;
    // it is drawn here again, wherever it is, once they hand it back.
    if (mMouse->GetPointerOwner() != RTSPointerOwner::kPointerThread) {
        mLastPosition = kNoPosition;
        return;
    }
    if (RTSMouseOnSystemPointer()) {
        // Erases the pointer this thread drew last, once, when the system cursor takes over. The
        // skip flag is then set because nothing drawn is left to restore.
        if (mLastPosition != kNoPosition && mMouse->BeginThreadFrame()) {
            mMouse->RestoreUnder(surface, origin, false);
            mMouse->mSkipRestore = true;
            mMouse->SetThreadDrawn(nullptr, origin);
            mMouse->EndFrame();
        }
        mLastPosition = kNoPosition;
        return;
    }
    GE2DPoint position;
    {
        // The interface thread moves the pointer under the same lock.
        TSCriticalSectionLock lock(mMouse->GetInputLock());
        if (gISMouse != nullptr)
            gISMouse->RefreshXY();
        mMouse->Update();
        position = mMouse->mPosition;
    }
    if (position == mLastPosition)
        return;
    // The frames may have taken the pointer since the test above. They have then already erased
    // it, so only the remembered position is reset.
    if (!mMouse->BeginThreadFrame()) {
        mLastPosition = kNoPosition;
        return;
    }
    // The old pointer must go before the new save. After a move of 5 pixels a 32-pixel pointer
    // overlaps its old place by 27 columns, and saving first would keep those old pointer pixels
    // as background.
    mMouse->RestoreUnder(surface, origin, false);
    mMouse->SaveUnder(surface, origin);
    mMouse->Draw(surface, origin);
    mMouse->SetThreadDrawn(surface, origin);
    mMouse->EndFrame();
    mLastPosition = position;
}

unsigned long RTSMousePointer::Main(void* const argument)
{
    RTSMousePointer* const self = static_cast<RTSMousePointer*>(argument);
    // Releases the constructor, which waits for this.
    self->mThreadCreated->Set();
    UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    while (!self->mQuit.load()) {
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        const bool received = self->mThread->Receive(id, first, second) == keseOK;
        // Checked on every loop, so a change made to this thread's floating-point state by any
        // call is undone before the pass computes positions.
        if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision)
            UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
        if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
            UMSetFloatingPointRoundingMode(kUMRoundToNearest);
        if (received)
            self->HandleMessage(id, first);
        // Runs whether or not a message came. A pause or a new surface just received already
        // applies to this pass.
        self->DrawPass();
        if (!self->mQuit.load())
            RTSSleep(kRTSMousePointerPassSleep);
    }
    // Lets Shutdown go on, so nothing of the object is touched after this.
    self->mThreadDone->Set();
    return 0;
}
