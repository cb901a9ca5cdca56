// The window side of the interface loop: the window pump and its debug line, the game's reaction
// to window events, the full-screen switch, live resizing and the game screen's recreation. All
// of it runs on the main thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ESErrorLog.h"
#include "GEFont.h"
#include "GEWindow.h"
#include "ISKeyboard.h"
#include "ISMouse.h"
#include "ISStartup.h"
#include "PlatInput.h"
#include "SESoundManager.h"
#include "TSCriticalSection.h"
#include "TSThread.h"
#include "UIFontTable.h"
#include "UIManager.h"
#include "UWideString.h"
#include "VHLobbyHost.h"
#include "VHMouse.h"
#include "VHPreferences.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHUserInterfaceState.h"

namespace {

constexpr long kLoadingScreenForm = 23;
constexpr int32_t kFullScreenKeyF = 70;
constexpr int32_t kFullScreenKeyReturn = 13;

bool sIsPolling = false;
bool sIsSwitching = false;
bool sIsSizing = false;
bool sScreenHasZBuffer = false;
uint64_t sLastSizingTime = 0;
// The size the window was given as it left full screen (0 x 0: none pending).
long sWindowedWidth = 0;
long sWindowedHeight = 0;
bool sEventLogRead = false;
bool sEventLog = false;
// HandleEvent's own state.
bool sFirstEvent = true;
bool sComposing = false;
bool sMinimized = false;
bool sControlDown = false;
bool sAltDown = false;
float sMasterVolume = 0.0f;

unsigned long WindowWidth()
{
    return gGameWindow != nullptr ? gGameWindow->GetWidth() : 0;
}

unsigned long WindowHeight()
{
    return gGameWindow != nullptr ? gGameWindow->GetHeight() : 0;
}

bool LoadingScreenOnTop()
{
    const UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
    return top != nullptr && top->GetID() == kLoadingScreenForm;
}

void RedrawAllForms()
{
    if (gUIManager != nullptr)
        gUIManager->RedrawAll();
}

void RelayoutAllForms()
{
    if (gUIManager != nullptr)
        gUIManager->RelayoutAllForms();
}

// The graphics thread's paused state, waited for without sleeping (a live resize).
void WaitForGraphics(bool paused)
{
    VHUserInterfaceServices& services = VHUIServices();
    while (services.IsGraphicsPaused() != paused)
        services.Sleep(0);
}

void TypeText(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == 8 || byte == 9 || byte == 13 || byte == 27)
            continue;
        gUIManager->UpdateTranslatedKey(c, 1);
    }
}

} // namespace

bool VHUIScreenHasZBuffer()
{
    return sScreenHasZBuffer;
}

bool VHUIFullScreenPreference()
{
    return gGamePreferences.mSettings.GetFullScreen();
}

bool VHUIIsSizing()
{
    return sIsSizing;
}

void VHUIResetWindowState()
{
    sIsPolling = false;
    sIsSwitching = false;
    sIsSizing = false;
    sScreenHasZBuffer = false;
    sLastSizingTime = 0;
    sWindowedWidth = 0;
    sWindowedHeight = 0;
    sEventLogRead = false;
    sEventLog = false;
    sFirstEvent = true;
    sComposing = false;
    sMinimized = false;
    sControlDown = false;
    sAltDown = false;
    sMasterVolume = 0.0f;
}

bool VHIsFullScreenKey(const PlatInputEvent& event)
{
    if (event.type != kPlatEventKeyDown)
        return false;
    const uint32_t modifiers = static_cast<uint32_t>(event.data3);
    if (event.data2 == kFullScreenKeyF)
        return (modifiers & kPlatModControl) != 0 && (modifiers & kPlatModCommand) != 0;
    if (event.data2 == kFullScreenKeyReturn)
        return (modifiers & kPlatModAlt) != 0 && (modifiers & kPlatModControl) == 0;
    return false;
}

UString VHWindowEventLine(const PlatInputEvent& event, bool hasInterface, unsigned long width,
                          unsigned long height)
{
    const bool isKey = event.type == kPlatEventKeyDown || event.type == kPlatEventKeyUp;
    const unsigned int first = isKey ? static_cast<unsigned int>(event.data1) : 0;
    const unsigned int second = isKey ? static_cast<unsigned int>(event.data2) : 0;
    std::string text;
    if (event.type == kPlatEventTextInput) {
        // The text is outside input: at most its buffer, never past its end.
        for (int i = 0; i < kPlatEventTextSize && event.text[i] != '\0'; ++i)
            text.push_back(event.text[i]);
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "VH-WINDOW-EVENT %u (key %u/%u, text '%s') ui %d window %lux%lu\n",
                  static_cast<unsigned int>(event.type), first, second, text.c_str(),
                  hasInterface ? 1 : 0, width, height);
    return UString(line);
}

namespace {

// Events after which the window's client size may differ from the one last seen: its new size,
// an exposure (a full-screen switch or a restore shows it at a new size) and the changes of state
// that minimize or restore it.
bool MayChangeWindowSize(const int32_t type)
{
    switch (type) {
    case kPlatEventWindowSize:
    case kPlatEventExposed:
    case kPlatEventMinimized:
    case kPlatEventRestored:
    case kPlatEventFocusGained:
    case kPlatEventFocusLost: return true;
    default: return false;
    }
}

// Events a plain run handles without a second look: none may change the window's size, none is
// the wake event or a key that may switch to full screen.
constexpr uint32_t kLookedAtEvents = (1u << kPlatEventWindowSize) | (1u << kPlatEventFocusGained) |
                                     (1u << kPlatEventFocusLost) | (1u << kPlatEventMinimized) |
                                     (1u << kPlatEventRestored) | (1u << kPlatEventExposed) |
                                     (1u << kPlatEventKeyDown) | (1u << kPlatEventWake);

bool IsPlainEvent(const uint32_t type)
{
    return type < 32 && ((kLookedAtEvents >> type) & 1u) == 0;
}

// Dispatches a taken event. The window's size is looked at first when the event may change it and
// the caller has not looked already.
void DispatchEvent(const PlatInputEvent& event, const bool sizeSeen, const bool log)
{
    if (!sizeSeen && MayChangeWindowSize(event.type))
        VHUserInterface::WindowSized();
    if (event.type == kPlatEventWake)
        return;
    if (log)
        ESDebugOut(
            "%s", VHWindowEventLine(event, gUserInterface != nullptr, WindowWidth(), WindowHeight())
                      .GetText());
    if (VHIsFullScreenKey(event)) {
        if (event.data4 == 0 && gUserInterface != nullptr)
            gUserInterface->Post(kVHUIMToggleFullScreen);
        return;
    }
    ISHandleEvent(event);
    VHUserInterface::HandleEvent(event);
}

// Takes at most one window event and dispatches it: true when one was taken. `leave` lets the
// queue's lock go around the poll (a pump running inside the receive phase). The window's size is
// looked at after the poll with `checkSize`, when the poll found nothing, or when it brought an
// event that may change the size; either way before the event is handled.
bool PumpOne(VHUserInterfaceServices& services, TSThread* const thread, const bool leave,
             const bool checkSize, const bool log)
{
    if (leave)
        thread->mMessageLock->Leave();
    // Read only when taken, and a taken event is written whole by the poll (the platform clears
    // it before translating), so it is not cleared here: clearing it first cost more than the
    // event's whole handling.
    PlatInputEvent event;
    sIsPolling = true;
    const bool taken = services.PollEvent(event);
    sIsPolling = false;
    if (checkSize || !taken || MayChangeWindowSize(event.type))
        VHUserInterface::WindowSized();
    if (leave)
        thread->mMessageLock->Enter();
    if (!taken)
        return false;
    DispatchEvent(event, true, log);
    return true;
}

// The events between a run's first and last, outside the receive phase and without the debug
// line: as PumpOne takes them, with the plain ones handed straight to their handlers. Returns how
// many it took; fewer than `most` when a poll found nothing.
int PumpPlainRun(VHUserInterfaceServices& services, const int most)
{
    int taken = 0;
    while (taken < most) {
        PlatInputEvent event;
        sIsPolling = true;
        const bool got = services.PollEvent(event);
        sIsPolling = false;
        if (!got) {
            VHUserInterface::WindowSized();
            return taken;
        }
        ++taken;
        if (IsPlainEvent(event.type)) {
            ISHandleEvent(event);
            VHUserInterface::HandleEvent(event);
        } else {
            DispatchEvent(event, false, false);
        }
    }
    return taken;
}

} // namespace

bool VHPumpWindowEvent()
{
    return VHPumpWindowEvents(1) == 1;
}

int VHPumpWindowEvents(const int most)
{
    if (sIsPolling || most <= 0)
        return 0;
    // The interface, its thread and whether the pump runs inside the receive phase do not change
    // while its events are handled (a nested pass gives the receive state back), so they are
    // looked up once for the run.
    TSThread* const thread = gUserInterface != nullptr ? gUserInterface->GetThread() : nullptr;
    const bool leave = VHUIIsReceiving() && thread != nullptr;
    VHUserInterfaceServices& services = VHUIServices();
    // The debug line's switch is read from the environment once.
    if (!sEventLogRead) {
        sEventLogRead = true;
        sEventLog = std::getenv("VH_WINDOW_EVENT_LOG") != nullptr;
    }
    const bool log = sEventLog;
    // The window's size is looked at after the run's first and last polls, after the poll that
    // finds nothing and after every event that may change it: a plain input event leaves the size
    // as it was, so asking the platform again for each of them only costs.
    if (leave || log || most < 3) {
        int taken = 0;
        while (taken < most &&
               PumpOne(services, thread, leave, taken == 0 || taken == most - 1, log))
            ++taken;
        return taken;
    }
    if (!PumpOne(services, thread, false, true, false))
        return 0;
    const int middle = PumpPlainRun(services, most - 2);
    if (middle < most - 2)
        return 1 + middle;
    return most - 1 + (PumpOne(services, thread, false, true, false) ? 1 : 0);
}

void VHUserInterface::HandleEvent(const PlatInputEvent& event)
{
    if (sFirstEvent) {
        sFirstEvent = false;
        sMasterVolume = gSoundManager != nullptr ? gSoundManager->GetMasterVolume() : 0.0f;
    }
    switch (event.type) {
    case kPlatEventQuit:
    case kPlatEventWindowClose:
        // A lobby waiting hidden behind a game it started goes with the game.
        if (VHLobby().IsOpen() && !VHLobby().IsShown())
            VHLobby().Shutdown();
        if (gUserInterface != nullptr && !gUserInterface->Post(kVHUIMQuitProcess))
            gUserInterface->SetQuit();
        return;
    case kPlatEventFocusGained:
        if (gISKeyboard != nullptr)
            gISKeyboard->Resume();
        if (gISMouse != nullptr) {
            const RTSMouseInputHold hold(gMouse);
            gISMouse->Resume();
        }
        VHUIServices().ResumeMousePointer();
        return;
    case kPlatEventFocusLost:
        if (gUserInterface != nullptr && !gUserInterface->IsQuitting() && gGameWindow != nullptr &&
            VHUIFullScreenPreference())
            VHUIServices().MinimizeInBackground();
        if (gISKeyboard != nullptr)
            gISKeyboard->Suspend();
        if (gISMouse != nullptr) {
            const RTSMouseInputHold hold(gMouse);
            gISMouse->Suspend();
        }
        VHUIServices().PauseMousePointer();
        while (VHUIServices().IsMousePointerRunning())
            VHUIServices().Sleep(1);
        return;
    case kPlatEventMinimized:
        if (!sMinimized) {
            if (gSoundManager != nullptr) {
                sMasterVolume = gSoundManager->GetMasterVolume();
                gSoundManager->SetMasterVolume(0.0f);
            }
            sMinimized = true;
        }
        return;
    case kPlatEventRestored:
        if (sMinimized) {
            if (gSoundManager != nullptr)
                gSoundManager->SetMasterVolume(sMasterVolume);
            sMinimized = false;
        }
        return;
    case kPlatEventKeyDown:
    case kPlatEventKeyUp: {
        const bool down = event.type == kPlatEventKeyDown;
        if (event.data2 == 17 || event.data2 == 162 || event.data2 == 163)
            sControlDown = down;
        if (event.data2 == 18 || event.data2 == 165)
            sAltDown = down;
        return;
    }
    case kPlatEventTextInput:
        if (gUserInterface == nullptr || gUIManager == nullptr)
            return;
        if (sComposing) {
            std::string text(event.text, strnlen(event.text, kPlatEventTextSize));
            gUIManager->AddIMEResultString(UWideString(text.c_str()));
            gUIManager->CloseIMECompositionString();
            sComposing = false;
            return;
        }
        // Control without Alt makes shortcuts, not text.
        if (sControlDown && !sAltDown)
            return;
        {
            char text[kPlatEventTextSize + 1] = {};
            for (int i = 0; i < kPlatEventTextSize && event.text[i] != '\0'; ++i)
                text[i] = event.text[i];
            TypeText(text);
        }
        return;
    case kPlatEventTextCandidates: {
        if (gUserInterface == nullptr || gUIManager == nullptr)
            return;
        std::vector<std::string> candidates;
        for (int32_t i = 0; i < event.data1; ++i)
            if (const char* const text = VHUIServices().TextCandidate(i))
                candidates.emplace_back(text);
        // The window is made at the first list, in the first font of the fonts table.
        if (!candidates.empty() && gUIManager->GetIMECandidateWindow() == nullptr) {
            UIFont* font = nullptr;
            for (unsigned long row = 0; font == nullptr && row < UIFontTable::sFontTable.size();
                 ++row)
                font = UIFontTable::GetFont(row);
            GEFont* const drawFont = UIFontTable::GetDrawFont(font);
            gUIManager->CreateIMECandidateWindow(drawFont);
            if (drawFont != nullptr)
                drawFont->Dereference();
            if (font != nullptr)
                font->Dereference();
        }
        gUIManager->SetIMECandidates(candidates, event.data2);
        return;
    }
    case kPlatEventTextEditing:
        if (gUserInterface == nullptr || gUIManager == nullptr)
            return;
        if (event.text[0] != '\0') {
            if (!sComposing) {
                gUIManager->OpenIMECompositionString();
                sComposing = true;
            }
            std::string text(event.text, strnlen(event.text, kPlatEventTextSize));
            const UWideString composition(text.c_str());
            std::string attributes(text.size(), '\2');
            const long start = event.editStart;
            for (long i = start; i < start + event.editLength; ++i)
                if (i >= 0 && static_cast<size_t>(i) < attributes.size())
                    attributes[static_cast<size_t>(i)] = '\1';
            gUIManager->ChangeIMECompositionString(
                composition, UString(attributes.c_str()),
                static_cast<unsigned long>(start > 0 ? start : 0));
        } else if (sComposing) {
            gUIManager->CloseIMECompositionString();
            sComposing = false;
        }
        return;
    default: return;
    }
}

bool VHUserInterface::IsSwitchPending()
{
    return sIsSwitching;
}

void VHUserInterface::SetFullScreen(bool fullScreen)
{
    if (fullScreen == VHUIFullScreenPreference())
        return;
    VHUserInterfaceServices& services = VHUIServices();
    sIsSwitching = true;
    gGamePreferences.SetFullScreen(fullScreen);
    services.SetWindowFullScreen(fullScreen);
    if (fullScreen) {
        services.ConfineMouse(true);
    } else {
        long width = gGamePreferences.mSettings.mWindowWidth;
        long height = gGamePreferences.mSettings.mWindowHeight;
        long displayWidth = 0;
        long displayHeight = 0;
        if (services.GetDisplaySize(displayWidth, displayHeight)) {
            if (width > displayWidth * 4 / 5)
                width = displayWidth * 4 / 5;
            if (height > displayHeight * 4 / 5)
                height = displayHeight * 4 / 5;
        }
        services.SetWindowedShape(width, height, kVHMinimumWindowWidth, kVHMinimumWindowHeight);
        sWindowedWidth = width;
        sWindowedHeight = height;
        services.ConfineMouse(false);
    }
    SwitchScreen();
}

void VHUserInterface::SwitchScreen()
{
    VHUserInterfaceServices& services = VHUIServices();
    // Retried on the next pass while the graphics thread is held, loading shows or a movie plays.
    if (services.IsGraphicsPaused() || LoadingScreenOnTop() || services.IsMoviePlaying())
        return;
    sIsSwitching = false;
    const bool fullScreen = VHUIFullScreenPreference();
    if (services.IsScreenFullScreen() == fullScreen)
        return;
    PauseGraphics();
    gGameWindowWidth = gGamePreferences.mSettings.mWindowWidth;
    gGameWindowHeight = gGamePreferences.mSettings.mWindowHeight;
    long width = 0;
    long height = 0;
    services.GetClientSize(width, height);
    // A window that just left full screen may not have its new size yet: the size it was given
    // is the one the screen takes, so that the screen does not stretch it back to the old one.
    if (!fullScreen && sWindowedWidth > 0 && sWindowedHeight > 0) {
        width = sWindowedWidth;
        height = sWindowedHeight;
    }
    sWindowedWidth = 0;
    sWindowedHeight = 0;
    if (!fullScreen && width >= 1 && height >= 1) {
        gGameWindowWidth = width;
        gGameWindowHeight = height;
    }
    ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, sScreenHasZBuffer);
    ResumeGraphics();
    RedrawAllForms();
}

void VHUserInterface::WindowSized()
{
    if (VHUIFullScreenPreference() || sIsSwitching || gUserInterface == nullptr)
        return;
    long width = 0;
    long height = 0;
    VHUIServices().GetClientSize(width, height);
    if (width < 1 || height < 1)
        return;
    if (width == gGameWindowWidth && height == gGameWindowHeight) {
        if (sIsSizing && VHUIIsReceiving()) {
            sIsSizing = false;
            VHUIServices().RequestGraphicsResume();
        }
        return;
    }
    gGameWindowWidth = width;
    gGameWindowHeight = height;
    if (VHUIIsReceiving()) {
        VHUISetReceiving(false);
        gUserInterface->ResizeWindow(true);
        VHUISetReceiving(true);
    } else {
        gUserInterface->Post(kVHUIMWindowSized);
    }
}

void VHUserInterface::WindowSizing()
{
    WindowSized();
    if (!VHUIIsReceiving() || gUserInterface == nullptr)
        return;
    VHUserInterfaceServices& services = VHUIServices();
    const uint64_t now = services.GetTime();
    if (sLastSizingTime != 0 && now - sLastSizingTime < kVHSizingPassInterval)
        return;
    if (sIsSizing) {
        sIsSizing = false;
        services.RequestGraphicsResume();
    }
    VHUISetReceiving(false);
    gUserInterface->RunPass();
    VHUISetReceiving(true);
    sLastSizingTime = services.GetTime();
}

void VHUserInterface::ResizeWindow(bool live)
{
    VHUserInterfaceServices& services = VHUIServices();
    const bool heldElsewhere = !sIsSizing && services.IsGraphicsPaused();
    if (gGameWindow != nullptr && static_cast<long>(gGameWindow->GetWidth()) == gGameWindowWidth &&
        static_cast<long>(gGameWindow->GetHeight()) == gGameWindowHeight)
        return;
    services.SetPictureSize(gGameWindowWidth, gGameWindowHeight);
    if (!heldElsewhere && !sIsSizing) {
        if (services.RequestGraphicsPause())
            WaitForGraphics(true);
    }
    {
        const VHInterfaceHold hold;
        services.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, sScreenHasZBuffer);
        if (gUIManager != nullptr)
            gUIManager->SetScreenSize(static_cast<unsigned long>(gGameWindowWidth),
                                      static_cast<unsigned long>(gGameWindowHeight));
        RelayoutAllForms();
    }
    RedrawAllForms();
    if (heldElsewhere)
        return;
    // One frame at the new size between a resume and the next pause.
    services.RequestGraphicsResume();
    WaitForGraphics(false);
    if (services.RequestGraphicsPause())
        WaitForGraphics(true);
    sIsSizing = live;
    if (!live) {
        services.RequestGraphicsResume();
        WaitForGraphics(false);
    }
}

void VHUserInterface::ResizeGameScreen(long width, long height, bool force, bool depthBuffer)
{
    if (!force && gGameWindow != nullptr && static_cast<long>(gGameWindow->GetWidth()) == width &&
        static_cast<long>(gGameWindow->GetHeight()) == height)
        return;
    VHUserInterfaceServices& services = VHUIServices();
    // The pointer runs again after the change when it was asked to run, even when its thread had
    // not taken that resume yet (a change right after another, which made a new thread): the
    // thread the change makes starts paused.
    const bool pointerRunning = services.IsMousePointerResumeAsked();
    services.PauseMousePointer();
    while (services.IsMousePointerRunning())
        services.Sleep(1);
    sScreenHasZBuffer = depthBuffer;
    services.ChangeGameScreen(width, height, depthBuffer);
    if (gUIManager != nullptr)
        gUIManager->SetScreenSize(static_cast<unsigned long>(width),
                                  static_cast<unsigned long>(height));
    RelayoutAllForms();
    if (pointerRunning)
        services.ResumeMousePointer();
}
