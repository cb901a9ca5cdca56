// Start and stop of the window system, the application name and the last error text.
#include "PlatWindow.h"

#include "PlatScreen.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <string>

namespace {

// Brings SDL's video part up and down together with the parts that depend on it, and keeps the
// last error text and the wake event type. Start sets its hints before video begins and does the
// rest once video runs; stop removes the hooks and cursors while video is still up.
std::string sLastError;
std::atomic<uint32_t> sWakeEvent{0};

} // namespace

void PlatWindowSetLastError(const char* text)
{
    sLastError = text ? text : "";
}

void PlatWindowSetLastErrorFromSDL()
{
    PlatWindowSetLastError(SDL_GetError());
}

const char* PlatWindowLastError()
{
    return sLastError.c_str();
}

uint32_t PlatWakeEventType()
{
    return sWakeEvent.load();
}

void PlatWakeEventRegister()
{
    if (sWakeEvent.load() != 0)
        return;
    // SDL returns 0 when no event numbers are left; the type then stays 0 and a later start tries
    // again. The test above keeps restarts from using up more numbers.
    const uint32_t type = SDL_RegisterEvents(1);
    if (type != 0)
        sWakeEvent.store(type);
}

PlatWindow* PlatWindowOfSDL(SDL_Window* window)
{
    if (!window)
        return nullptr;
    // Windows without the property, such as those not made by PlatWindowCreateAt, give null.
    return static_cast<PlatWindow*>(
        SDL_GetPointerProperty(SDL_GetWindowProperties(window), kPlatWindowProperty, nullptr));
}

#if !defined(__APPLE__)
void PlatWindowRemoveFullscreenShortcut() {}
#endif

void PlatWindowSetAppName(const char* name)
{
    SDL_SetAppMetadata(name, nullptr, nullptr);
}

int PlatWindowSystemStart()
{
    // A fullscreen window stays up when it loses focus; the game draws the composition itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_IME_IMPLEMENTED_UI, "composition");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        PlatWindowSetLastErrorFromSDL();
        return 0;
    }
    // Has to come before the first window is created, since its size is converted with the
    // surveyed scale.
    PlatScreenSurvey();
    PlatWindowRemoveFullscreenShortcut();
    PlatWakeEventRegister();
    PlatInputWatchAdd();
    PlatMessageBoxInstall();
    return 1;
}

int PlatWindowSystemIsHeadless()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    // No driver means video is not running, which counts as not headless.
    if (driver == nullptr)
        return 0;
    const std::string name(driver);
    return name == "offscreen" || name == "dummy" ? 1 : 0;
}

void PlatWindowSystemStop()
{
    PlatMessageBoxRemove();
    PlatInputWatchRemove();
    PlatCursorForgetSystem();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
