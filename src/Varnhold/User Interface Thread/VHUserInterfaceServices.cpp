/*
 * Serves the interface thread's requests to the graphics, the window, the mouse pointer, the locks
 * and the load and save machinery, through one object that VHUIServices hands out. Many methods
 * look up a global at each call and fall back to doing nothing, or to a plain answer, while it is
 * null, so they can be called before the game's parts exist. Pauses and resumes are only posted; a
 * caller that needs the effect polls IsGraphicsPaused or IsMousePointerRunning afterwards.
 * TakeScreenShot, by contrast, blocks until its picture is done. The lock methods come in pairs
 * that the caller must balance, the interface lock before the world lock. A further group has
 * empty bodies or fixed answers.
 */
#include "VHUserInterfaceServices.h"

#include "FSFileSpec.h"
#include "ESErrorLog.h"
#include "GERasterizer.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "GEWindow.h"
#include "NEMessage.h"
#include "NESynchronousServer.h"
#include "PlatInput.h"
#include "PlatTime.h"
#include "PlatWindow.h"
#include "RTSMousePointer.h"
#include "TSCriticalSection.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "TSEvent.h"
#include "VHDataPreLoading.h"
#include "VHGraphics.h"
#include "VHHeadlessScreens.h"
#include "VHPSaveGameHeader.h"
#include "VHScreenCapture.h"
#include "VHUIEGameSettings.h"
#include "VHUIManager.h"
#include "VHWorld.h"

namespace {

VHUserInterfaceServices sProgramServices;
// Null means that sProgramServices answers; the object set here is not owned and is never deleted
// by this code.
VHUserInterfaceServices* sServices = nullptr;

PlatWindow* GameWindow()
{
    return gGameWindow != nullptr ? gGameWindow->GetNativeHandle() : nullptr;
}

// Looked up anew by the lock and by the unlock call, so a pair matches only if gWorld and its
// mLock stay the same in between. Without a world there is nothing to lock and both calls do
// nothing.
TSReadWriteLock* WorldLock()
{
    return gWorld != nullptr ? gWorld->mLock : nullptr;
}

} // namespace

VHUserInterfaceServices::~VHUserInterfaceServices() = default;

VHUserInterfaceServices& VHUIServices()
{
    return sServices != nullptr ? *sServices : sProgramServices;
}

// The object must outlive its use, since only the pointer is kept. Passing null brings the
// built-in services back.
void VHSetUserInterfaceServices(VHUserInterfaceServices* services)
{
    sServices = services;
}

// True says only that there were graphics to post the pause to, not that drawing has stopped.
// False means nothing was posted, so the caller owes no resume.
bool VHUserInterfaceServices::RequestGraphicsPause()
{
    if (gGraphics == nullptr)
        return false;
    gGraphics->PostPause();
    return true;
}

void VHUserInterfaceServices::RequestGraphicsResume()
{
    if (gGraphics != nullptr)
        gGraphics->PostResume();
}

// Missing graphics count as paused: nothing draws then, and a caller waiting for the pause is not
// held up.
bool VHUserInterfaceServices::IsGraphicsPaused()
{
    return gGraphics == nullptr || gGraphics->IsPaused();
}

// Without graphics the answer is false, which also ends a loop that waits for a movie to stop.
bool VHUserInterfaceServices::IsMoviePlaying()
{
    return gGraphics != nullptr && gGraphics->IsMoviePlaying();
}

void VHUserInterfaceServices::StopMovie()
{
    if (gGraphics != nullptr)
        gGraphics->PostStopMovie();
}

bool VHUserInterfaceServices::PlayMovie(const FSFileSpec& file, UReferenceCounter* done)
{
    return gGraphics != nullptr && gGraphics->PlayMovie(file, done) == keseOK;
}

// Runs the request on a local copy, so the caller's record stays unchanged and the outcome comes
// back only as the return value. The surface is released here only for a request with its own
// width: with mWidth 512 it is dereferenced, with mWidth -1 it is left alone.
ESResult VHUserInterfaceServices::TakeScreenShot(const VHScreenCapture& request)
{
    if (gGraphics == nullptr)
        return keseNotFound;
    VHScreenCapture capture = request;
    // Cleared so that a pointer left in the request is not taken for a surface made by this
    // capture and dereferenced below.
    capture.mCaptureSurface = nullptr;
    capture.mResult = keseOK;
    if (TSScheduler::CreateEvent(capture.mCaptureComplete, true) != keseOK)
        return keseFailed;
    ESResult result = gGraphics->PostScreenShot(&capture);
    // Wait only for a capture that was accepted, as nothing would set the event for a refused one.
    // The wait has no time limit because the posted pointer leads to a local variable, which must
    // not go away while the capture is in progress.
    if (result == keseOK) {
        capture.mCaptureComplete->Wait(ktsWaitForever);
        result = capture.mResult;
    }
    TSScheduler::DestroyEvent(capture.mCaptureComplete);
    // A map picture's surface was made for the request; a screenshot's is the screen's own.
    if (capture.mWidth != -1 && capture.mCaptureSurface != nullptr)
        capture.mCaptureSurface->Dereference();
    if (result != keseOK)
        ESDebugOut("!The picture %s could not be taken (result %ld).\n",
                   capture.mFileName.GetText(), static_cast<long>(result));
    return result;
}

void VHUserInterfaceServices::PushRenderObject(RTSRenderObject* object)
{
    if (gGraphics != nullptr && object != nullptr)
        gGraphics->PostPushRenderObject(object);
}

void VHUserInterfaceServices::PauseMousePointer()
{
    if (gMousePointer != nullptr)
        gMousePointer->PostPause();
}

void VHUserInterfaceServices::ResumeMousePointer()
{
    if (gMousePointer != nullptr)
        gMousePointer->PostResume();
}

bool VHUserInterfaceServices::IsMousePointerRunning()
{
    // A pause or resume the thread has not taken yet counts as running: whoever waits for the
    // pause waits for every change posted before it, so no queued resume starts it again after.
    return gMousePointer != nullptr && (gMousePointer->IsRunning() || !gMousePointer->IsSettled());
}

bool VHUserInterfaceServices::IsMousePointerResumeAsked()
{
    return gMousePointer != nullptr && gMousePointer->IsResumeAsked();
}

bool VHUserInterfaceServices::PollEvent(PlatInputEvent& event)
{
    return PlatWindowPollEvent(&event) != 0;
}

const char* VHUserInterfaceServices::TextCandidate(const int index)
{
    return PlatTextCandidate(index);
}

// Gives 0 by 0 when there is no window, so callers must be ready for an empty size.
void VHUserInterfaceServices::GetClientSize(long& width, long& height)
{
    int32_t w = 0;
    int32_t h = 0;
    if (PlatWindow* const window = GameWindow())
        PlatWindowGetClientSize(window, &w, &h);
    width = w;
    height = h;
}

// On failure width and height keep the caller's values; they are written only once the size is
// known.
bool VHUserInterfaceServices::GetDisplaySize(long& width, long& height)
{
    int32_t w = 0;
    int32_t h = 0;
    if (PlatWindowGetDisplaySize(GameWindow(), &w, &h) == 0)
        return false;
    width = w;
    height = h;
    return true;
}

void VHUserInterfaceServices::SetWindowFullScreen(bool fullScreen)
{
    if (PlatWindow* const window = GameWindow())
        PlatWindowSetFullscreen(window, fullScreen ? 1 : 0);
}

// Asks the rasterizer's current screen rather than the window, so it tells what the graphics have,
// not what SetWindowFullScreen last asked for.
bool VHUserInterfaceServices::IsScreenFullScreen()
{
    GEScreen* const screen =
        gRasterizer != nullptr ? gRasterizer->GetScreen(gScreenIndex) : nullptr;
    return screen != nullptr && screen->GetIsFullScreen();
}

void VHUserInterfaceServices::SetWindowedShape(long width, long height, long minimumWidth,
                                               long minimumHeight)
{
    PlatWindow* const window = GameWindow();
    if (window == nullptr)
        return;
    PlatWindowSetResizable(window, 1);
    PlatWindowSetMinimumSize(window, static_cast<int32_t>(minimumWidth),
                             static_cast<int32_t>(minimumHeight));
    // The size is set after its lower limit and before the centring, which has to work with the
    // final size.
    PlatWindowSetSize(window, static_cast<int32_t>(width), static_cast<int32_t>(height));
    PlatWindowCenter(window);
}

void VHUserInterfaceServices::ConfineMouse(bool confined)
{
    if (PlatWindow* const window = GameWindow())
        PlatMouseConfine(window, confined ? 1 : 0);
}

void VHUserInterfaceServices::MinimizeInBackground()
{
    if (PlatWindow* const window = GameWindow())
        PlatWindowMinimizeInBackground(window);
}

void VHUserInterfaceServices::SetPictureSize(long width, long height)
{
    if (PlatWindow* const window = GameWindow())
        PlatWindowSetPictureSize(window, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void VHUserInterfaceServices::LockInterface()
{
    if (gUIManager != nullptr)
        gUIManager->GetLock().Enter();
}

void VHUserInterfaceServices::UnlockInterface()
{
    if (gUIManager != nullptr)
        gUIManager->GetLock().Leave();
}

void VHUserInterfaceServices::ReadLockWorld()
{
    if (TSReadWriteLock* const lock = WorldLock())
        lock->ReadLock();
}

void VHUserInterfaceServices::ReadUnlockWorld()
{
    if (TSReadWriteLock* const lock = WorldLock())
        lock->ReadUnlock();
}

void VHUserInterfaceServices::WriteLockWorld()
{
    if (TSReadWriteLock* const lock = WorldLock())
        lock->WriteLock();
}

void VHUserInterfaceServices::WriteUnlockWorld()
{
    if (TSReadWriteLock* const lock = WorldLock())
        lock->WriteUnlock();
}

// An empty body: the call returns at once and the screen stays as it is.
void VHUserInterfaceServices::ChangeGameScreen(long, long, bool) {}

void VHUserInterfaceServices::ResizeGameScreen(long, long, bool) {}

void VHUserInterfaceServices::PauseSimulation() {}

void VHUserInterfaceServices::StartSimulation() {}

void VHUserInterfaceServices::NewServer() {}

void VHUserInterfaceServices::NewClient() {}

bool VHUserInterfaceServices::HasCommunications()
{
    return false;
}

bool VHUserInterfaceServices::IsClientHostGone()
{
    return false;
}

void VHUserInterfaceServices::DisconnectClient() {}

void VHUserInterfaceServices::PrepareLocalServer() {}

void VHUserInterfaceServices::StartConnectionChecks() {}

// Loads the header into a local that is then dropped; only whether the loading worked is reported.
// The load works on a copy of the file spec, so the caller's is not touched.
bool VHUserInterfaceServices::ReadSavedGameHeader(const FSFileSpec& file)
{
    VHPSaveGameHeader header;
    FSFileSpec copy(file);
    return header.LoadFromFile(copy) == keseOK;
}

void VHUserInterfaceServices::SetLoadGameOptions(long, const FSFileSpec&) {}

void VHUserInterfaceServices::PostLoadGame(bool first, bool second)
{
    if (gDataPreLoading != nullptr)
        gDataPreLoading->PostLoadGame(first, second);
}

void VHUserInterfaceServices::ClearGameState() {}

void VHUserInterfaceServices::UnloadGameMedia() {}

void VHUserInterfaceServices::SetGameScreenActive(bool active)
{
    gGameScreenActive.store(active);
}

void VHUserInterfaceServices::ReleaseScene() {}

void VHUserInterfaceServices::ClearWorld() {}

bool VHUserInterfaceServices::HasPostGameRecords()
{
    return false;
}

bool VHUserInterfaceServices::IsLobbyOpen()
{
    return false;
}

void VHUserInterfaceServices::SetLobbyQuitFlag() {}

bool VHUserInterfaceServices::LoadTestScenario()
{
    return false;
}

void VHUserInterfaceServices::StopOneShotSounds() {}

void VHUserInterfaceServices::RefreshMiniMap() {}

bool VHUserInterfaceServices::IsServer()
{
    return false;
}

void VHUserInterfaceServices::PauseServerGame() {}

void VHUserInterfaceServices::PauseGameSounds() {}

void VHUserInterfaceServices::ClearChatLog() {}

bool VHUserInterfaceServices::ShowCivilizationBuilder(VHCivilization*, bool, bool)
{
    return false;
}

void VHUserInterfaceServices::AddChatLogEntry(const UWideString&) {}

// Always null here, so a caller has to cope with having no font.
UIFont* VHUserInterfaceServices::GetStandardFont(unsigned long)
{
    return nullptr;
}

// Replaces the list's old contents. A rasterizer without usable screens is still listed, with an
// empty screen list.
void VHUserInterfaceServices::ListDisplays(std::vector<VHSettingsRenderer>& renderers)
{
    renderers.clear();
    for (GERasterizer* const rasterizer : GERasterizer::sRasterizers) {
        VHSettingsRenderer renderer;
        renderer.mName = UWideString(rasterizer->GetName().GetText());
        for (unsigned long index = 0; index < rasterizer->GetScreenCount(); ++index) {
            GEScreen* const screen = rasterizer->GetScreen(index);
            // Skipped screens leave no gap, so positions in mScreens can differ from the
            // rasterizer's own indices: if screen 1 of 0, 1 and 2 is null, entry 1 describes
            // screen 2. Modes that cannot be read close up in the same way.
            if (screen == nullptr)
                continue;
            VHSettingsScreen entry;
            entry.mName = UWideString(screen->GetName().GetText());
            for (unsigned long mode = 0; mode < screen->GetModeCount(); ++mode) {
                GEVideoMode video;
                if (screen->GetMode(mode, video) == keseOK)
                    entry.mModes.push_back(video);
            }
            renderer.mScreens.push_back(entry);
        }
        renderers.push_back(renderer);
    }
}

// Takes over the caller's reference to the request, which must not be null. A caller that still
// needs the message afterwards has to hold a reference of its own.
bool VHUserInterfaceServices::SendSaveRequest(NEMessage* request, unsigned long wait,
                                              unsigned long sends)
{
    auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    // The cast also gives null when gCommunications is null or is something other than a
    // synchronous server. The request goes nowhere then, so its reference is dropped here.
    if (server == nullptr) {
        request->Dereference();
        return false;
    }
    return server->SendToAllAndWait(request, wait, sends) == keseOK;
}

void VHUserInterfaceServices::PrepareMapForSave() {}

void VHUserInterfaceServices::BuildContinentRegions() {}

bool VHUserInterfaceServices::SaveTestScenario()
{
    return true;
}

void VHUserInterfaceServices::RestartPlayers() {}

void VHUserInterfaceServices::SetGameView(long, long, long, long) {}

void VHUserInterfaceServices::RestartAmbientSounds() {}

void VHUserInterfaceServices::StartMusic() {}

void VHUserInterfaceServices::Sleep(unsigned long milliseconds)
{
    // The count is narrowed to 32 bits, so it has to stay below 4294967296; where long has 64
    // bits, 4294967297 would sleep for 1 millisecond.
    PlatSleep(static_cast<uint32_t>(milliseconds));
}

// The 64-bit count lets callers subtract two times without minding a wrap, which a 32-bit
// millisecond count reaches after about 49.7 days.
uint64_t VHUserInterfaceServices::GetTime()
{
    return PlatTimeMilliseconds64();
}
