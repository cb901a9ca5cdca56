// Direct questions about keys, modifier keys and the mouse.
#include "PlatInput.h"

#include "PlatKeyTable.h"
#include "PlatScreen.h"
#include "PlatWindow.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <algorithm>

namespace {

// Answers questions about the present state of keys, modifiers and the mouse by asking SDL at the
// time of the call, with nothing stored here. Virtual keys and DirectInput codes are first turned
// into SDL scan codes, through the layout for letters and digits and through the key table
// otherwise, and then looked up in SDL's keyboard array. Mouse positions are scaled to native
// pixels when a window is given, and scaled back for warping.
bool ScanCodeDown(uint32_t sdlScanCode)
{
    int count = 0;
    const bool* const state = SDL_GetKeyboardState(&count);
    return state && sdlScanCode < uint32_t(count) && state[sdlScanCode];
}

} // namespace

uint32_t PlatModifierBits(uint16_t mod)
{
    uint32_t bits = 0;
    // SDL's combined masks cover the left and right key, so either one sets the bit.
    if (mod & SDL_KMOD_SHIFT)
        bits |= kPlatModShift;
    if (mod & SDL_KMOD_CTRL)
        bits |= kPlatModControl;
    if (mod & SDL_KMOD_ALT)
        bits |= kPlatModAlt;
    if (mod & SDL_KMOD_GUI)
        bits |= kPlatModCommand;
    if (mod & SDL_KMOD_CAPS)
        bits |= kPlatModCapsLock;
    if (mod & SDL_KMOD_NUM)
        bits |= kPlatModNumLock;
    return bits;
}

uint32_t PlatModifiers()
{
    return PlatModifierBits(SDL_GetModState());
}

int PlatKeyIsToggled(uint32_t virtualKey)
{
    const SDL_Keymod mod = SDL_GetModState();
    switch (virtualKey) {
    case 20: return (mod & SDL_KMOD_CAPS) ? 1 : 0;
    case 144: return (mod & SDL_KMOD_NUM) ? 1 : 0;
    case 145: return (mod & SDL_KMOD_SCROLL) ? 1 : 0;
    default: return 0;
    }
}

int PlatKeyIsDown(uint32_t virtualKey)
{
    // Mouse buttons have virtual keys too, and their order differs from the button mask of
    // PlatMouseGetState: here 2 is right and 4 is middle, there 2 is middle and 4 is right.
    switch (virtualKey) {
    case 1: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) ? 1 : 0;
    case 2: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) ? 1 : 0;
    case 4: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) ? 1 : 0;
    case 16: return ScanCodeDown(SDL_SCANCODE_LSHIFT) || ScanCodeDown(SDL_SCANCODE_RSHIFT);
    case 17: return ScanCodeDown(SDL_SCANCODE_LCTRL) || ScanCodeDown(SDL_SCANCODE_RCTRL);
    case 18: return ScanCodeDown(SDL_SCANCODE_LALT) || ScanCodeDown(SDL_SCANCODE_RALT);
    default: break;
    }
    const bool digit = virtualKey >= '0' && virtualKey <= '9';
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    if (digit || letter) {
        // The key that produces this character on the current layout.
        const SDL_Keycode key =
            letter ? SDL_Keycode(virtualKey - 'A' + 'a') : SDL_Keycode(virtualKey);
        const SDL_Scancode scanCode = SDL_GetScancodeFromKey(key, nullptr);
        return scanCode != SDL_SCANCODE_UNKNOWN && ScanCodeDown(scanCode) ? 1 : 0;
    }
    // Rows for keys without a virtual key hold 0, so 0 would match them in the search below.
    if (virtualKey == 0)
        return 0;
    for (const PlatKeyRow& row : kPlatKeyTable) {
        // A matching row whose key is up does not end the search, as another row may have the same
        // virtual key.
        if (row.mVirtualKey == virtualKey && ScanCodeDown(row.mSDLScanCode))
            return 1;
    }
    return 0;
}

int PlatScanCodeIsDown(uint32_t scanCode)
{
    for (const PlatKeyRow& row : kPlatKeyTable) {
        if (row.mScanCode == scanCode && ScanCodeDown(row.mSDLScanCode))
            return 1;
    }
    return 0;
}

uint32_t PlatMouseGetState(PlatWindow* window, int32_t* x, int32_t* y)
{
    float fx = 0, fy = 0;
    // The global state comes from the window system in desktop coordinates, so it also holds while
    // the pointer is outside the window.
    const SDL_MouseButtonFlags buttons = SDL_GetGlobalMouseState(&fx, &fy);
    if (window) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window->mWindow, &wx, &wy);
        const float scale = PlatScaleOfWindow(window->mWindow).Factor();
        // The window's origin is taken off before scaling: pointer 500, window at 100 and scale 2
        // give 800.
        fx = (fx - float(wx)) * scale;
        fy = (fy - float(wy)) * scale;
        // While the window grabs the mouse, the position is held inside the picture: from 0 with
        // width 800, x runs from 0 to 799. An empty picture is skipped, since the clamp needs its
        // lower bound not above its upper one.
        if (SDL_GetWindowMouseGrab(window->mWindow)) {
            int32_t px = 0, py = 0, pw = 0, ph = 0;
            PlatWindowGetPictureArea(window, &px, &py, &pw, &ph);
            if (pw > 0 && ph > 0) {
                fx = std::clamp(fx, float(px), float(px + pw - 1));
                fy = std::clamp(fy, float(py), float(py + ph - 1));
            }
        }
    }
    if (x)
        *x = int32_t(fx);
    if (y)
        *y = int32_t(fy);
    return uint32_t(buttons) & 7;
}

void PlatMouseSetRelative(PlatWindow* window, int on)
{
    SDL_SetWindowRelativeMouseMode(window->mWindow, on != 0);
}

void PlatMouseWarp(PlatWindow* window, int32_t x, int32_t y)
{
    float scale = PlatScaleOfWindow(window->mWindow).Factor();
    // Written as a negation so that a NaN factor is replaced as well as 0 or a negative one before
    // the division.
    if (!(scale > 0))
        scale = 1;
    SDL_WarpMouseInWindow(window->mWindow, float(x) / scale, float(y) / scale);
}
