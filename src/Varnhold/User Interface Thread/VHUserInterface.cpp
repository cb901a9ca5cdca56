#include "VHUserInterface.h"

#include <algorithm>
#include <cstdio>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GEWindow.h"
#include "ISKeyboard.h"
#include "ISMouse.h"
#include "PlatThread.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UIManager.h"
#include "UTimeTotal.h"
#include "VHAction.h"
#include "VHCameraControl.h"
#include "VHUIFError.h"
#include "VHHeadlessScreens.h"
#include "VHSMDialogMessage.h"
#include "VHMapView.h"
#include "VHMouse.h"
#include "VHPChatLog.h"
#include "VHRenderObjects.h"
#include "VHUIManager.h"
#include "VHUserInterfaceServices.h"
#include "VHUserInterfaceState.h"

VHUserInterface* gUserInterface = nullptr;

namespace {

// The receive phase of the current pass is under way (the window pump leaves the queue's lock
// while it polls).
bool sIsReceiving = false;

TSCriticalSection* MakeLock(const char* expression)
{
    TSCriticalSection* section = nullptr;
    if (TSScheduler::CreateCriticalSection(section) != keseOK)
        ESVerify(__FILE__, __LINE__, expression);
    return section;
}

} // namespace

bool VHUIIsReceiving()
{
    return sIsReceiving;
}

void VHUISetReceiving(bool receiving)
{
    sIsReceiving = receiving;
}

VHUserInterface::VHUserInterface()
    : mRandomSeed(VHUIServices().GetTime()), mThread(TSScheduler::GetCurrentThread()),
      mActionLock(MakeLock("TSScheduler::CreateCriticalSection(this->mActionLock) == keseOK")),
      mUndoLock(MakeLock("TSScheduler::CreateCriticalSection(this->mUndoLock) == keseOK")),
      mRedoLock(MakeLock("TSScheduler::CreateCriticalSection(this->mRedoLock) == keseOK"))
{
    if (TSScheduler::CreateEvent(mMessageQueueDone, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mMessageQueueDone) == keseOK");
    InstallHandlers();
}

VHUserInterface::~VHUserInterface()
{
    ClearActionQueues();
    if (mMessageQueueDone != nullptr)
        TSScheduler::DestroyEvent(mMessageQueueDone);
}

long VHUserInterface::Run(const UString& commandLine)
{
    mCommandLine = commandLine;
    // The input devices read their buffers from now on: the mouse first, then the keyboard.
    if (gISMouse != nullptr) {
        const RTSMouseInputHold hold(gMouse);
        gISMouse->Resume();
    }
    if (gISKeyboard != nullptr)
        gISKeyboard->Resume();
    if (mThread != nullptr)
        mThread->SetName(UString(kVHUserInterfaceThreadName));
    TSThread::SetThreadName(PlatCurrentThreadId(), kVHUserInterfaceThreadName);
    // With a window on a display, the graphics thread draws the forms from now on; a headless
    // run keeps it paused, as its frames would show nowhere.
    if (gGameWindow != nullptr && gGameWindow->GetNativeHandle() != nullptr) {
        if (gROUserInterface == nullptr)
            gROUserInterface = new VHROUserInterface(gUIManager);
        VHUIServices().PushRenderObject(gROUserInterface);
        VHUIServices().ResumeMousePointer();
        ResumeGraphics();
    }
    std::fprintf(stdout, "%s\n", kVHUserInterfaceReadyLine);
    std::fflush(stdout);
    while (!IsQuitting()) {
        RunPass();
        if (!IsQuitting())
            VHUIServices().Sleep(1);
    }
    return 0;
}

void VHUserInterface::RunPass()
{
    VHUserInterfaceServices& services = VHUIServices();
    ++mPassCount;
    if (mPassTime == 0)
        mPassTime = services.GetTime();
    // The receive phase: every posted message joins the pass list. The waiting messages are
    // taken in one go under one hold of the queue, then the queue is polled once more (on the
    // event thread an empty poll runs the window pump, which may bring more). The pause after
    // each message is taken with the queue's lock released, so that posters never wait on it.
    if (mThread != nullptr) {
        // Away from the window pump's thread an empty queue has nothing to hand over, so its
        // critical section is not taken only to find that out.
        const bool pumpsHere = TSThread::PumpsOnThisThread();
        for (;;) {
            if (!pumpsHere && mThread->GetQueueLength() == 0)
                break;
            unsigned long id = 0;
            uintptr_t first = 0;
            uintptr_t second = 0;
            ESResult received = keseNotFound;
            size_t batch = 0;
            {
                const TSCriticalSectionLock hold(*mThread->mMessageLock);
                sIsReceiving = true;
                batch = mThread->ReceiveAll(mPassMessages);
                if (batch == 0)
                    received = mThread->Receive(id, first, second);
                sIsReceiving = false;
            }
            // The batch is taken whole before anything could run a nested pass.
            if (batch > 0) {
                for (size_t i = 0; i < batch; ++i)
                    services.Sleep(1);
                continue;
            }
            if (received != keseOK)
                break;
            mPassMessages.push_back(TSPostedMessage{id, first, second});
            services.Sleep(1);
        }
    }
    VHPumpWindowEvents(kVHEventsPerPass);
    // A handler's nested pass appends to the same list; the walk reaches those too.
    for (size_t i = 0; i < mPassMessages.size(); ++i) {
        // Read field by field: a whole copy goes through the stack and its halves are read back
        // from one wide store, which stalls.
        const TSPostedMessage& message = mPassMessages[i];
        const unsigned long id = message.mId;
        const uintptr_t first = message.mFirst;
        const uintptr_t second = message.mSecond;
        HandleMessage(id, first, second);
    }
    mPassMessages.clear();
    if (IsSwitchPending())
        SwitchScreen();
    if (mUpdateEnabled && !IsQuitting())
        UpdateInterface();
    const uint64_t now = services.GetTime();
    if (gFreeCamera) {
        // The graphics thread leaves the editor's free camera alone: the loop moves it, by the
        // time since the last pass.
        const VHWorldReadHold hold;
        VHCamera().Update(static_cast<float>(now - mPassTime) * 0.001f);
    }
    mPassTime = now;
}

void VHUserInterface::UpdateInterface()
{
    const UTimeSpan span(gUTimeReport.mPasses);
    // Once a pass the devices take what the events brought: the keyboard, then the mouse.
    if (gISKeyboard != nullptr)
        gISKeyboard->Refresh();
    if (gISMouse != nullptr) {
        const RTSMouseInputHold hold(gMouse);
        gISMouse->Refresh();
    }
    if (gUIManager != nullptr && !gUIManager->GetForms().empty()) {
        const VHWorldReadHold hold;
        // The forms find their controls under the pointer as this pass's events left it: a
        // press that moved the pointer is taken where it was pressed, not where the last frame
        // saw the pointer.
        if (gMouse != nullptr) {
            const TSCriticalSectionLock lock(gMouse->GetInputLock());
            gMouse->Update();
        }
        gUIManager->UpdateUI(VHMapViewServices().GetPointer());
    }
    if (VHHeadlessScreens* const screens = VHGetHeadlessScreens())
        screens->Pass();
    ProcessActions();
}

void VHUserInterface::HandleListedMessage(unsigned long id, uintptr_t first, uintptr_t second)
{
    const auto found = std::lower_bound(
        mHandlers.begin(), mHandlers.end(), id,
        [](const Handler& handler, unsigned long key) { return handler.mId < key; });
    if (found != mHandlers.end() && found->mId == id && found->mHandler != nullptr)
        found->mHandler(*this, first, second);
}

void VHUserInterface::SetMessageHandler(unsigned long id, VHUIMessageHandler handler)
{
    if (id < kDirectHandlers) {
        mDirectHandlers[id] = handler;
        return;
    }
    const auto found =
        std::lower_bound(mHandlers.begin(), mHandlers.end(), id,
                         [](const Handler& entry, unsigned long key) { return entry.mId < key; });
    if (found != mHandlers.end() && found->mId == id) {
        if (handler == nullptr)
            mHandlers.erase(found);
        else
            found->mHandler = handler;
        return;
    }
    if (handler != nullptr)
        mHandlers.insert(found, Handler{id, handler});
}

void VHUserInterface::PostQuit()
{
    if (!Post(kVHUIMQuit))
        SetQuit();
}

void VHUserInterface::PostLoadSavedGame(const FSFileSpec& file)
{
    FSFileSpec* const copy = new FSFileSpec(file);
    if (!Post(kVHUIMLoadSavedGame, reinterpret_cast<uintptr_t>(copy)))
        delete copy;
}

void VHUserInterface::ShowLoadedObject(UReferenceCounter* object)
{
    if (object == nullptr)
        return;
    object->Reference();
    if (!Post(kVHUIMShowLoadedObject, reinterpret_cast<uintptr_t>(object)))
        object->Dereference();
}

void VHUserInterface::PostEvent(UIEvent* event, UIForm* form)
{
    if (event == nullptr)
        return;
    event->Reference();
    if (!Post(kVHUIMPostEvent, reinterpret_cast<uintptr_t>(event),
              reinterpret_cast<uintptr_t>(form)))
        event->Dereference();
}

void VHUserInterface::PostErrorClosed(UIForm* form, VHUIFErrorCallbackData* data)
{
    if (!Post(kVHUIMErrorClosed, reinterpret_cast<uintptr_t>(form),
              reinterpret_cast<uintptr_t>(data)))
        delete data;
}

void VHUserInterface::PostScreenShot(long size, bool withInterface, bool postGame)
{
    // The handler frees the request.
    VHScreenCapture* const capture = new VHScreenCapture();
    capture->mWidth = size;
    capture->mWithInterface = withInterface;
    capture->mPostGame = postGame;
    if (!Post(kVHUIMScreenShot, reinterpret_cast<uintptr_t>(capture), withInterface ? 1 : 0))
        delete capture;
}

void VHUserInterface::AddChatLogEntry(const GEColor& color, const UWideString& sender,
                                      const UWideString& text, unsigned long value,
                                      unsigned long kind)
{
    // The handler frees the entry.
    VHChatLogEntry* const entry = new VHChatLogEntry();
    entry->mColor = color;
    entry->mSender = sender;
    entry->mText = text;
    entry->mDisplayValue = static_cast<uint32_t>(value);
    entry->mKind = static_cast<uint32_t>(kind);
    if (!Post(kVHUIMChatLogEntry, reinterpret_cast<uintptr_t>(entry)))
        delete entry;
}

void VHUserInterface::PostDialogMessage(const VHSMDialogMessage& message)
{
    // The handler frees the copy.
    VHSMDialogMessage* const copy = new VHSMDialogMessage(message);
    if (!Post(kVHUIMDialogMessage, reinterpret_cast<uintptr_t>(copy)))
        delete copy;
}

void VHUserInterface::PostPlayMovie(const FSFileSpec& file, UReferenceCounter* done)
{
    FSFileSpec* const copy = new FSFileSpec(file);
    if (done != nullptr)
        done->Reference();
    if (Post(kVHUIMPlayMovie, reinterpret_cast<uintptr_t>(copy), reinterpret_cast<uintptr_t>(done)))
        return;
    delete copy;
    if (done != nullptr)
        done->Dereference();
}

void VHUserInterface::PostMovieDone(UReferenceCounter* done)
{
    VHUINoteMovieDone();
    if (done != nullptr)
        done->Reference();
    if (!Post(kVHUIMMovieDone, reinterpret_cast<uintptr_t>(done)) && done != nullptr)
        done->Dereference();
}

void VHUserInterface::PostMessage424Once()
{
    if (mIconBarUpdatePosted.exchange(true))
        return;
    if (!Post(kVHUIMUpdateIconBar))
        mIconBarUpdatePosted.store(false);
}

void VHUserInterface::SetLoadProgress(float fraction)
{
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    const unsigned long percent = static_cast<unsigned long>(clamped * 100.0f);
    Post(kVHUIMLoadProgress, percent);
}

bool VHUserInterface::PauseGraphics()
{
    VHUserInterfaceServices& services = VHUIServices();
    if (!services.RequestGraphicsPause())
        return false;
    while (!services.IsGraphicsPaused())
        services.Sleep(1);
    return true;
}

void VHUserInterface::ResumeGraphics()
{
    VHUserInterfaceServices& services = VHUIServices();
    services.RequestGraphicsResume();
    while (services.IsGraphicsPaused())
        services.Sleep(1);
}
