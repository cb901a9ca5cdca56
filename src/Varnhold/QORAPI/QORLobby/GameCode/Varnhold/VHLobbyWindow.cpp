/*
 * Runs the lobby over the game screen, from opening to teardown. The game reaches it through
 * sHost, whose StartExternalLobby posts VHLobbyOpen as a user action; that builds the windows,
 * shows them and stays in VHLobbyRunLoop until the lobby ends. Showing and hiding hand keyboard,
 * mouse and pointer position between the game and the lobby. The renderer side takes finished
 * frames through VHLobbyLockFrame, and the flags below tell the host's callers whether the lobby
 * is open and whether it is visible.
 */
#include "VHLobbyWindow.h"

#include "Cursor.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETextureManager.h"
#include "GEWindow.h"
#include "ISKeyboard.h"
#include "ISMouse.h"
#include "LobbyEvents.h"
#include "PlatClipboard.h"
#include "PlatCursor.h"
#include "PlatGUISkin.h"
#include "PlatGUIWindow.h"
#include "PlatInput.h"
#include "PlatNativeImage.h"
#include "PlatWindow.h"
#include "PlatWindowManager.h"
#include "QORAPICore.h"
#include "QORLobby.h"
#include "RTSMouse.h"
#include "UResourceFile.h"
#include "UString.h"
#include "UWideString.h"
#include "VHAction.h"
#include "VHLobbyHost.h"
#include "VHLobbyRegister.h"
#include "VHLobbyResources.h"
#include "VHLobbySound.h"
#include "VHMouse.h"
#include "VHPreferences.h"
#include "VHUIEMultiplayer.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "Window.h"
#include "WindowManager.h"
#include "WindowEvent.h"

#include <cstdio>
#include <memory>
#include <mutex>

using QORAPI::SmartPtr;

namespace {

// True from the start of VHLobbyOpen to the start of VHLobbyClose; it guards both against a second
// run.
bool gVHLobbyOpen = false;
// True while the lobby covers the game screen; an open lobby can be hidden.
bool gVHLobbyShown = false;
// True as long as VHLobbyRunLoop is running, not just while it closes; a nested call returns at
// once.
bool gVHLobbyClosing = false;
// Set through the host's SetQuitFlag while the lobby is hidden, and cleared when the run loop
// ends.
bool gVHLobbyGameDone = false;
std::unique_ptr<QORAPI::QORAPICoreEx> gVHLobbyWindowManager;
SmartPtr<QORAPI::PlatWindowManager> gVHLobbyRootWindow;
SmartPtr<QORAPI::Window> gVHLobbyPlatformWindow;
// The game surface's size, taken by VHLobbyShow and used by VHLobbyHide to map the pointer back.
// The 64 bits keep the products there from overflowing.
int64_t sVHLobbyWidth = 0;
// The last connection status that reached the lobby's thread (-1: none yet).
int gVHLobbyLastConnectStatus = -1;
int64_t sVHLobbyHeight = 0;

// The lobby lock, made on first use and kept to the end of the program.
std::recursive_mutex& LobbyCriticalSection()
{
    // Recursive, so a thread that already holds it through VHLobbyLock can still call VHLobbyShow
    // or VHLobbyHide.
    static std::recursive_mutex* const lock = new std::recursive_mutex();
    return *lock;
}

// A user action that calls one function; never undoable.
class VHALobbyAction : public VHAction
{
public:
    explicit VHALobbyAction(void (*fn)()) : mFn(fn) {}
    void Virtual4() override
    {
        if (mFn != nullptr)
            mFn();
    }
    void Virtual8() override {}

private:
    void (*mFn)();
};

// Takes the interface's lock and then the world's write lock again when the lobby loop is left,
// also by an exception.
class VHLobbyActionLocksReleased
{
public:
    VHLobbyActionLocksReleased()
    {
        // The thread must hold both locks on entry. They are given up world first and taken back
        // interface first, so the interface lock is the outer one both times.
        VHUIServices().WriteUnlockWorld();
        VHUIServices().UnlockInterface();
    }
    ~VHLobbyActionLocksReleased()
    {
        VHUIServices().LockInterface();
        VHUIServices().WriteLockWorld();
    }
    // A copy would take both locks a second time when it is destroyed.
    VHLobbyActionLocksReleased(const VHLobbyActionLocksReleased&) = delete;
    VHLobbyActionLocksReleased& operator=(const VHLobbyActionLocksReleased&) = delete;
};

// The surface the game screen is drawn in (the one the renderer letterboxes the lobby's frame
// into); the window shows it scaled to its picture area.
GESurface* FrontSurface()
{
    if (gRasterizer == nullptr)
        return nullptr;
    return gRasterizer->GetRenderSurface(gRasterizer->mCurrentScreen);
}

PlatWindow* GameWindow()
{
    return gGameWindow != nullptr ? gGameWindow->GetNativeHandle() : nullptr;
}

uint16_t Read16(const std::vector<uint8_t>& bytes, const size_t at)
{
    // Low byte first: 0x00 then 0x04 gives 0x0400, or 1024. The caller makes sure that both bytes
    // exist.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

// A game client's connection status on its way to the lobby's thread, where the lobby's game
// reports it to the captain.
class VHLobbyConnectStatusEvent : public QORAPI::WindowEventBase
{
public:
    explicit VHLobbyConnectStatusEvent(const bool connected) : mConnected(connected) {}
    // The status changes only when the lobby's queue delivers the event, not when it is posted.
    void Deliver() override { gVHLobbyLastConnectStatus = mConnected ? 1 : 0; }

private:
    bool mConnected;
};

// The lobby as the game's lobby host.
class VHLobbyGameHost : public VHLobbyHost
{
public:
    bool IsOpen() override { return VHIsLobbyOpen(); }
    bool IsShown() override { return VHLobbyIsShown(); }
    void Lock() override { VHLobbyLock(); }
    void Unlock() override { VHLobbyUnlock(); }
    bool LockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                   uint32_t& serial) override
    {
        return VHLobbyLockFrame(pixels, width, height, pitch, serial);
    }
    void UnlockFrame() override { VHLobbyUnlockFrame(); }
    void FitSurface() override { VHLobbyFitSurface(); }
    void Shutdown() override { VHLobbyShutdown(); }
    bool StartExternalLobby() override
    {
        // Without a game window there is no screen to show the lobby on.
        if (GameWindow() == nullptr || gUserInterface == nullptr)
            return false;
        // True means that the opening was queued, not that it has succeeded: VHLobbyOpen runs
        // later and does not return before the lobby has ended.
        VHLobbyPostAction(VHLobbyOpen);
        return true;
    }
    void SetQuitFlag() override
    {
        // Ignored while the lobby is on screen, since no game is then running under it.
        if (!gVHLobbyShown)
            gVHLobbyGameDone = true;
    }
    // Only a game the lobby started runs under it; the game's own LAN screen keeps its road.
    bool IsMultiplayerGame(const bool networkGame) override
    {
        return networkGame && gVHLobbyOpen && !gVHLobbyShown;
    }
    // Queued for the lobby's thread; the lobby's game sends it on to the captain.
    void PostConnectStatus(const bool connected) override
    {
        // Without a lobby window there is no queue to post to, and the status is dropped.
        if (QORAPI::WindowManager* const manager = QORAPI::GetLobbyWindow())
            manager->PostEvent(new VHLobbyConnectStatusEvent(connected), true);
    }
};

namespace {

// Static, so the pointer given to VHSetLobbyHost stays valid as long as the program runs.
VHLobbyGameHost sHost;

} // namespace

// Decodes an uncompressed true-colour Targa image that starts at byte 15 of the file into top-down
// 0xAARRGGBB pixels. Compressed and palette images are refused, as is any depth other than 24 or
// 32 bits. The outputs are written only after every check has passed, so a false return leaves
// them as they were.
bool VHLobbyDecodeSkinTexture(const std::vector<uint8_t>& file, std::vector<uint32_t>& pixels,
                              int& width, int& height)
{
    constexpr size_t kImage = 15;
    // The 18-byte image header takes bytes 15 to 32, so a longer file makes all the header reads
    // below valid.
    if (file.size() <= 32 || file[14] != 0)
        return false;
    const uint8_t idLength = file[kImage];
    const uint8_t type = file[kImage + 2];
    const int bytesPerPixel = file[kImage + 16] / 8;
    const uint8_t descriptor = file[kImage + 17];
    const uint16_t w = Read16(file, kImage + 12);
    const uint16_t h = Read16(file, kImage + 14);
    if (type != 2 || (bytesPerPixel != 3 && bytesPerPixel != 4) || w == 0 || h == 0)
        return false;
    // In 64 bits: a 16-bit width and height times four bytes does not fit in 32.
    const uint64_t start = 33 + static_cast<uint64_t>(idLength);
    // The pixels follow the header and the id field. A 64 x 64 image with 4 bytes per pixel and no
    // id needs 33 + 16384 = 16417 bytes.
    const uint64_t needed = start + static_cast<uint64_t>(w) * h * bytesPerPixel;
    if (file.size() < needed)
        return false;
    pixels.assign(static_cast<size_t>(w) * h, 0);
    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightFirst = (descriptor & 0x10) != 0;
    for (uint32_t row = 0; row < h; ++row) {
        // Without the top-first bit the file begins with the bottom row: of 4 rows, output row 0
        // is file row 3.
        const uint32_t fileRow = topFirst ? row : h - 1 - row;
        for (uint32_t column = 0; column < w; ++column) {
            const uint32_t fileColumn = rightFirst ? w - 1 - column : column;
            const size_t at =
                static_cast<size_t>(start) + (static_cast<size_t>(fileRow) * w + fileColumn) *
                                                 static_cast<size_t>(bytesPerPixel);
            // Pixels of 3 bytes carry no alpha and become opaque.
            const uint32_t alpha = bytesPerPixel == 4 ? file[at + 3] : 0xFF;
            // The file stores blue, green, red and then alpha.
            pixels[static_cast<size_t>(row) * w + column] =
                alpha << 24 | static_cast<uint32_t>(file[at + 2]) << 16 |
                static_cast<uint32_t>(file[at + 1]) << 8 | file[at];
        }
    }
    width = w;
    height = h;
    return true;
}

void VHLobbyGiveSkinTexture(const char* const name)
{
    if (gTextureManager == nullptr || gTextureManager->GetTexturePath() == nullptr)
        return;
    FSFileSpec* found = nullptr;
    const UString path((std::string("textures\\") + name + ".kxt").c_str());
    if (gTextureManager->GetTexturePath()->FindFile(path, found) != keseOK || found == nullptr)
        return;
    std::vector<uint8_t> bytes;
    unsigned long length = 0;
    if (found->Open(kfsaRead) == keseOK) {
        if (found->GetLength(length) == keseOK && length > 0) {
            bytes.resize(length);
            unsigned long count = 0;
            // A partial read counts as no file: the decoder refuses the empty buffer.
            if (found->Read(bytes.data(), length, count) != keseOK || count != length)
                bytes.clear();
        }
        found->Close();
    }
    // The file object found by the search belongs to this function.
    delete found;
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (VHLobbyDecodeSkinTexture(bytes, pixels, width, height))
        QORAPI::PlatGUISetSkinTexture(name, pixels.data(), width, height);
}

// The lobby is laid out for 1024 x 768, and the smaller ratio makes it fit both ways. At 1920 x
// 1080 the ratios are 1.875 and 1.40625, so the fit is 1.40625: a menu scale of 100 gives 1.0,
// while 0 (no preference) or 200 gives 1.40625. The menu scale can shrink the lobby but never push
// it past the surface.
bool VHLobbySurfaceScale(const int width, const int height, const long menuScalePercent,
                         float& scale)
{
    if (width < 1 || height < 1)
        return false;
    const float byWidth = static_cast<float>(width) / 1024.0f;
    const float byHeight = static_cast<float>(height) / 768.0f;
    const float fit = byWidth < byHeight ? byWidth : byHeight;
    const float menu = static_cast<float>(menuScalePercent) / 100.0f;
    scale = menuScalePercent == 0 || fit < menu ? fit : menu;
    return true;
}

// Run at opening, at showing and on the host's request. Without a surface or root window it
// changes nothing.
void VHLobbyFitSurface()
{
    GESurface* const front = FrontSurface();
    if (front == nullptr || !gVHLobbyRootWindow)
        return;
    const int width = static_cast<int>(front->GetWidth());
    const int height = static_cast<int>(front->GetHeight());
    float scale = 1.0f;
    if (!VHLobbySurfaceScale(width, height, gGamePreferences.mSettings.mMenuUIScale, scale))
        return;
    QORAPI::PlatGUISetPointerScale(RTSGetPointerScale(static_cast<float>(height)));
    gVHLobbyRootWindow->SetSurfaceSize(width, height, scale);
}

void VHLobbyPostAction(void (*const fn)())
{
    if (gUserInterface == nullptr)
        return;
    VHALobbyAction* const action = new VHALobbyAction(fn);
    // This function's own reference keeps the action alive until PostAction has returned, and is
    // given back afterwards.
    action->Reference();
    gUserInterface->PostAction(action);
    action->Dereference();
}

// Must run as a user action, with the interface and world locks held, because the run loop
// releases and retakes them. It blocks until the lobby has ended.
void VHLobbyOpen()
{
    if (gVHLobbyOpen)
        return;
    // Set before anything is built, so an opening that arrives meanwhile returns at once.
    gVHLobbyOpen = true;
    for (const char* const name : {"uicontrols", "vhgenericback", "vhgenericback_gold"})
        VHLobbyGiveSkinTexture(name);
    gVHLobbyWindowManager = std::make_unique<QORAPI::QORAPICoreEx>();
    gVHLobbyWindowManager->SetDoPumpThread(true);
    gVHLobbyWindowManager->Startup();

    gVHLobbyRootWindow = new QORAPI::PlatWindowManager();
    gVHLobbyRootWindow->SetPopupsInOwnWindow(false);
    // In place before VHLobbyInit reads the layout, so that the lobby's sounds go through the
    // game's sound manager.
    gVHLobbyRootWindow->SetSoundDecoder(new VHLobbySoundDecoder());
    VHLobbyFitSurface();
    gVHLobbyRootWindow->SetEventForward(VHLobbyForwardEvent);
    gVHLobbyRootWindow->SetKeyFilter(VHLobbyKeyFilter);

    gVHLobbyPlatformWindow = QORAPI::CreateNativeWindow();
    // Another kind of native window is used as it is, without key forwarding.
    if (auto* const platform = dynamic_cast<QORAPI::PlatGUIWindow*>(gVHLobbyPlatformWindow.get()))
        platform->mForwardKeys = true;
    // Created hidden in both modes; VHLobbyShow makes it visible once the layout is ready.
    gVHLobbyPlatformWindow->mStyle =
        gGamePreferences.mSettings.GetFullScreen()
            ? QORAPI::kWindowStyleHidden | QORAPI::kWindowStyleBorderless
            : QORAPI::kWindowStyleHidden;
    gVHLobbyPlatformWindow->Create(QORAPI::QORRectangle{0, 0, 100, 100});
    QORAPI::LobbySetWindow(gVHLobbyPlatformWindow.get());

    // A failure does not stop the opening: the lobby still has to be shown and run for its error
    // dialog to appear.
    VHLobbyInit();
    const SmartPtr<QORAPI::Component> container = QORAPI::LobbyGetContainer();
    if (container) {
        // The lobby fills the root container's actual rectangle, whatever size was asked for at
        // creation.
        const QORAPI::QORRectangle client = gVHLobbyPlatformWindow->GetRootContainer()->GetRect();
        container->SetPosSize(0, 0, client.width, client.height);
    }
    VHLobbyShow();
    QORAPI::LobbyStart();
    VHLobbyRunLoop();
    // The LAN game button: the game's local-network screen over the main screen.
    if (VHLobbyTakeLanGameChoice())
        VHOpenMultiplayerScreen();
}

void VHLobbyRunLoop()
{
    if (gVHLobbyClosing)
        return;
    gVHLobbyClosing = true;
    {
        // The lobby can stay up for a long time, and other threads need these locks meanwhile. The
        // teardown below also runs without them; they are taken back at the end of this block.
        const VHLobbyActionLocksReleased released;
        for (;;) {
            const int code = QORAPI::LobbyRun();
            std::fprintf(stderr, "Lobby: ended with exit code %d\n", code);
            if (code == QORAPI::LobbyExit_Update) {
                // Closed first, so that the update message appears on the game's own screen, with
                // its input resumed.
                VHLobbyShutdown();
                VHLobbyRunUpdate();
                break;
            }
            // Joining and hosting from the lobby come with the lobby's game; until then every
            // ending leaves the lobby.
            VHLobbyShutdown();
            break;
        }
    }
    gVHLobbyGameDone = false;
    gVHLobbyClosing = false;
}

void VHLobbyRunUpdate()
{
    if (gUIManager == nullptr || gResource == nullptr)
        return;
    UWideString text;
    gResource->GetString(32817, text);
    gUIManager->DisplayMessage(text, 1, gUIManager->GetTopForm(), nullptr, false);
}

void VHLobbyShow()
{
    if (gVHLobbyShown || !gVHLobbyPlatformWindow)
        return;
    // Read before the game's mouse is suspended, so the system pointer can take over at the same
    // spot.
    long pointerX = 0;
    long pointerY = 0;
    if (gMouse != nullptr) {
        pointerX = gMouse->GetX();
        pointerY = gMouse->GetY();
        gMouse->mKind = 6;
    }
    if (GESurface* const front = FrontSurface()) {
        sVHLobbyWidth = static_cast<int64_t>(front->GetWidth());
        sVHLobbyHeight = static_cast<int64_t>(front->GetHeight());
        VHLobbyFitSurface();
    }
    gVHLobbyPlatformWindow->Show(true);
    {
        // The flag and the suspended input change under one lock, so a thread that holds the lobby
        // lock sees both or neither.
        const std::lock_guard<std::recursive_mutex> lock(LobbyCriticalSection());
        gVHLobbyShown = true;
        if (gISKeyboard != nullptr)
            gISKeyboard->Suspend();
        if (gISMouse != nullptr)
            gISMouse->Suspend();
    }
    if (PlatWindow* const window = GameWindow())
        PlatTextInputStart(window, 0, 0, 0, 0);
    PlatCursorShow(1);
    PlatWindow* const window = GameWindow();
    // The size checks also keep the divisions below from dividing by zero.
    if (gMouse != nullptr && window != nullptr && sVHLobbyWidth >= 1 && sVHLobbyHeight >= 1) {
        int32_t x0 = 0;
        int32_t y0 = 0;
        int32_t w = 0;
        int32_t h = 0;
        PlatWindowGetPictureArea(window, &x0, &y0, &w, &h);
        // From surface to window coordinates: pointer 512 on a surface 1024 wide, in a picture
        // area 2048 wide starting at 100, goes to 100 + 1024 = 1124.
        PlatMouseWarp(window, x0 + static_cast<int32_t>(pointerX * w / sVHLobbyWidth),
                      y0 + static_cast<int32_t>(pointerY * h / sVHLobbyHeight));
    }
    gVHLobbyPlatformWindow->InvalidateRoot();
    std::fprintf(stderr, "Lobby: shown over the game screen of %lld x %lld\n",
                 static_cast<long long>(sVHLobbyWidth), static_cast<long long>(sVHLobbyHeight));
}

void VHLobbyHide()
{
    if (!gVHLobbyShown || !gVHLobbyPlatformWindow)
        return;
    // Sampled before the input goes back to the game. Without a game window the area stays empty,
    // and the game's pointer is put at 0, 0.
    int32_t px = 0;
    int32_t py = 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t w = 0;
    int32_t h = 0;
    if (PlatWindow* const window = GameWindow()) {
        PlatMouseGetState(window, &px, &py);
        PlatWindowGetPictureArea(window, &x0, &y0, &w, &h);
    }
    {
        // Once the flag is down, VHLobbyLockFrame gives out no more frames.
        const std::lock_guard<std::recursive_mutex> lock(LobbyCriticalSection());
        gVHLobbyShown = false;
    }
    if (gUIManager != nullptr)
        gUIManager->RedrawAll();
    if (gISKeyboard != nullptr)
        gISKeyboard->Resume();
    if (gISMouse != nullptr)
        gISMouse->Resume();
    PlatCursorSet(nullptr);
    PlatCursorShow(0);
    if (gMouse != nullptr) {
        long x = 0;
        long y = 0;
        if (w >= 1 && h >= 1) {
            // Held to the picture area, so the result stays on the surface: offset 3000 in an area
            // 2048 wide becomes 2047, which on a surface 1024 wide is 1023.
            const int64_t cx = px - x0 < 0 ? 0 : (px - x0 > w - 1 ? w - 1 : px - x0);
            const int64_t cy = py - y0 < 0 ? 0 : (py - y0 > h - 1 ? h - 1 : py - y0);
            x = static_cast<long>(sVHLobbyWidth * cx / w);
            y = static_cast<long>(sVHLobbyHeight * cy / h);
        }
        gMouse->SetPosition(x, y);
        gMouse->ClampPosition();
        gMouse->mKind = 0;
    }
    gVHLobbyPlatformWindow->Show(false);
}

// Takes the lobby down in dependency order: it is hidden while its windows still exist, the lobby
// core is shut down before its window is withdrawn, and the window pointers go last. A second call
// does nothing.
void VHLobbyClose()
{
    if (!gVHLobbyOpen)
        return;
    gVHLobbyOpen = false;
    VHLobbyHide();
    if (gVHLobbyRootWindow)
        gVHLobbyRootWindow->CloseAllWindows();
    QORAPI::LobbyShutdown();
    QORAPI::LobbySetWindow(nullptr);
    if (gVHLobbyWindowManager) {
        gVHLobbyWindowManager->Shutdown();
        gVHLobbyWindowManager.reset();
    }
    gVHLobbyPlatformWindow = nullptr;
    gVHLobbyRootWindow = nullptr;
    // VHLobbyHide returns early if the lobby was never shown, so the cursor is hidden here as
    // well.
    PlatCursorShow(0);
    // Comes after the lobby's shutdown, because stopping the lobby's music turns the game's music
    // to 0.
    if (gUIManager != nullptr)
        gUIManager->SetMusicVolume(gGamePreferences.mSettings.mMusicVolume);
}

void VHLobbyShutdown()
{
    VHLobbyClose();
    // Emptied after the close, when the lobby's windows no longer show these texts. This happens
    // even if the lobby was already closed.
    VHLobbyResource_Destroy();
}

bool VHIsLobbyOpen()
{
    return gVHLobbyOpen;
}

bool VHLobbyIsShown()
{
    return gVHLobbyShown;
}

int VHLobbyLastConnectStatus()
{
    return gVHLobbyLastConnectStatus;
}

bool VHLobbyGameDone()
{
    return gVHLobbyGameDone;
}

// Each lock needs one unlock from the same thread.
void VHLobbyLock()
{
    LobbyCriticalSection().lock();
}

void VHLobbyUnlock()
{
    LobbyCriticalSection().unlock();
}

// After a true result the caller must call VHLobbyUnlockFrame. On false no frame is held, and
// pixels and serial are unchanged.
bool VHLobbyLockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                      uint32_t& serial)
{
    if (!gVHLobbyShown || !gVHLobbyRootWindow)
        return false;
    const unsigned* frame = nullptr;
    unsigned version = 0;
    if (!gVHLobbyRootWindow->LockFrame(frame, width, height, pitch, version))
        return false;
    pixels = frame;
    serial = version;
    return true;
}

void VHLobbyUnlockFrame()
{
    if (gVHLobbyRootWindow)
        gVHLobbyRootWindow->UnlockFrame();
}

void VHLobbyForwardEvent(const PlatInputEvent& event)
{
    VHUserInterface::HandleEvent(event);
}

// Answers true for every event of the full-screen key, even when it switches nothing; the switch
// itself needs data4 to be 0 and the lobby to be on screen.
bool VHLobbyKeyFilter(const PlatInputEvent& event)
{
    if (!VHIsFullScreenKey(event))
        return false;
    if (event.data4 == 0 && gUserInterface != nullptr && gVHLobbyShown)
        gUserInterface->SetFullScreen(!gGamePreferences.mSettings.GetFullScreen());
    return true;
}

// Until this has run, the game has no way to the lobby through sHost.
void VHLobbyInstallHost()
{
    VHSetLobbyHost(&sHost);
}
