// Translation of SDL events into PlatInputEvent records, polling, waiting, waking and the size watch.
#include "PlatInput.h"

#include "PlatGameText.h"
#include "PlatKeyTable.h"
#include "PlatScreen.h"
#include "PlatTime.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Turns SDL events into the program's own event records, and queues made-up mouse, key and wake
// events that come back through the same path. Polling and waiting both take events from SDL and
// hand them to one translator, dropping those it refuses and going on to the next. Pushed events
// carry fixed device ids, by which the translator knows that it must move the pointer for mouse
// events. Candidate strings are kept per thread beside the record, so they must be read on the
// thread that took the event. The size watch runs outside this path, from SDL's event watch, while
// the event itself still goes through the queue.
std::atomic<PlatSizeWatch> sSizeWatch{nullptr};

// The mouse id of the button events PlatWindowPushMouseButton queues.
constexpr SDL_MouseID kPushedMouseID = 0x56480001u;

// The keyboard id of the key events PlatWindowPushKey queues.
constexpr SDL_KeyboardID kPushedKeyboardID = 0x56480002u;

// A candidate longer than this is cut at a character's end.
constexpr size_t kCandidateSize = 256;
// SDL's candidate strings live only until its next poll: the thread that takes the event keeps
// its own copies.
thread_local std::vector<std::string> tCandidates;

void KeepCandidates(const SDL_TextEditingCandidatesEvent& list)
{
    tCandidates.clear();
    const int count = list.candidates != nullptr ? list.num_candidates : 0;
    for (int i = 0; i < count; ++i) {
        char text[kCandidateSize];
        // A null entry is kept as an empty string, so that the indexes still agree with SDL's
        // selected index.
        ToGameText(list.candidates[i] != nullptr ? list.candidates[i] : "", text, sizeof text);
        tCandidates.emplace_back(text);
    }
}

bool IsKeypadDigit(SDL_Scancode scanCode)
{
    // SDL numbers the keypad digits 1 to 9 and then 0, so this range covers all ten.
    return scanCode >= SDL_SCANCODE_KP_1 && scanCode <= SDL_SCANCODE_KP_0;
}

// Letters, digits and punctuation follow the character the key gives on the current layout, so 'a'
// becomes 65 wherever that key sits. Everything else follows the key's position through the table;
// 0 means that no virtual key is known.
uint32_t VirtualKeyOf(SDL_Keycode key, SDL_Scancode scanCode)
{
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    // Keypad digits can arrive with the same key codes as the main row; they are left to the
    // table, which goes by position and can tell them apart.
    if (key >= '0' && key <= '9' && !IsKeypadDigit(scanCode))
        return key;
    switch (key) {
    case '\'': return 222;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case ';': return 186;
    case '=': return 187;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '`': return 192;
    default: break;
    }
    const PlatKeyRow* const row = PlatKeyRowOf(scanCode);
    return row ? row->mVirtualKey : 0;
}

// Returns 0 for types that are not handled as window events; the translator then tries its other
// cases.
uint32_t WindowEventType(uint32_t sdlType)
{
    switch (sdlType) {
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED: return kPlatEventWindowClose;
    case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED: return kPlatEventWindowSize;
    case SDL_EVENT_WINDOW_FOCUS_GAINED: return kPlatEventFocusGained;
    case SDL_EVENT_WINDOW_FOCUS_LOST: return kPlatEventFocusLost;
    case SDL_EVENT_WINDOW_MINIMIZED: return kPlatEventMinimized;
    case SDL_EVENT_WINDOW_RESTORED: return kPlatEventRestored;
    case SDL_EVENT_WINDOW_EXPOSED: return kPlatEventExposed;
    default: return 0;
    }
}

PlatWindow* WindowOfID(SDL_WindowID id)
{
    return id ? PlatWindowOfSDL(SDL_GetWindowFromID(id)) : nullptr;
}

// Factor from SDL's window coordinates to native pixels. Mouse events may carry window id 0, for
// which the scale is asked with a null window.
float MouseScale(SDL_WindowID id)
{
    return PlatScaleOfWindow(id ? SDL_GetWindowFromID(id) : nullptr).Factor();
}

int32_t Scaled(float value, float scale)
{
    return int32_t(value * scale);
}

// Fills the record and returns true, or returns false for an event the program has no type for.
// The record is cleared first in either case, so a caller must not expect old contents to survive
// a refused event.
bool Translate(const SDL_Event& sdl, PlatInputEvent& event)
{
    std::memset(&event, 0, sizeof event);
    // The time is that of the translation, not SDL's own time stamp, so it runs on the same clock
    // the time-outs use.
    event.time = PlatTimeMilliseconds();
    const uint32_t type = sdl.type;
    if (type == SDL_EVENT_QUIT) {
        event.type = kPlatEventQuit;
        return true;
    }
    if (const uint32_t windowType = WindowEventType(type)) {
        event.type = windowType;
        event.window = WindowOfID(sdl.window.windowID);
        event.data1 = sdl.window.data1;
        event.data2 = sdl.window.data2;
        // Only the size event carries lengths; the data of the other window events is passed on
        // unscaled.
        if (windowType == kPlatEventWindowSize) {
            const PlatScale scale = PlatScaleOfWindow(SDL_GetWindowFromID(sdl.window.windowID));
            event.data1 = PlatToNative(scale, sdl.window.data1);
            event.data2 = PlatToNative(scale, sdl.window.data2);
        }
        return true;
    }
    switch (type) {
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP: {
        const SDL_KeyboardEvent& key = sdl.key;
        const PlatKeyRow* const row = PlatKeyRowOf(key.scancode);
        event.type = type == SDL_EVENT_KEY_DOWN ? kPlatEventKeyDown : kPlatEventKeyUp;
        event.window = WindowOfID(key.windowID);
        // The scan code names the key's position and data2 its meaning on the layout; a key
        // without a table row still gives an event, with scan code 0.
        event.data1 = row ? row->mScanCode : 0;
        event.data2 = int32_t(VirtualKeyOf(key.key, key.scancode));
        event.data3 = int32_t(PlatModifierBits(key.mod));
        event.data4 = key.repeat ? 1 : 0;
        return true;
    }
    case SDL_EVENT_TEXT_INPUT:
        event.type = kPlatEventTextInput;
        event.window = WindowOfID(sdl.text.windowID);
        // The text shares its storage with the data fields, button and modifiers, so a text event
        // must not set or read those. The edit range lies outside the union and can go with the
        // text.
        ToGameText(sdl.text.text, event.text, sizeof event.text);
        return true;
    case SDL_EVENT_TEXT_EDITING:
        event.type = kPlatEventTextEditing;
        event.window = WindowOfID(sdl.edit.windowID);
        ToGameText(sdl.edit.text, event.text, sizeof event.text);
        event.editStart = sdl.edit.start;
        event.editLength = sdl.edit.length;
        return true;
    case SDL_EVENT_TEXT_EDITING_CANDIDATES: {
        const SDL_TextEditingCandidatesEvent& list = sdl.edit_candidates;
        KeepCandidates(list);
        event.type = kPlatEventTextCandidates;
        event.window = WindowOfID(list.windowID);
        event.data1 = int32_t(tCandidates.size());
        // SDL's index is checked against the copied list: with 5 candidates, 0 to 4 pass and
        // anything else becomes -1.
        event.data2 = list.selected_candidate >= 0 && list.selected_candidate < event.data1
                          ? list.selected_candidate
                          : -1;
        event.data3 = list.horizontal ? 1 : 0;
        return true;
    }
    case SDL_EVENT_MOUSE_MOTION: {
        const float scale = MouseScale(sdl.motion.windowID);
        // A pushed move takes the pointer to its point, as a pushed button does.
        if (sdl.motion.which == kPushedMouseID) {
            if (SDL_Window* const window = SDL_GetWindowFromID(sdl.motion.windowID))
                SDL_WarpMouseInWindow(window, sdl.motion.x, sdl.motion.y);
        }
        event.type = kPlatEventMouseMotion;
        event.window = WindowOfID(sdl.motion.windowID);
        event.data1 = Scaled(sdl.motion.x, scale);
        event.data2 = Scaled(sdl.motion.y, scale);
        event.data3 = Scaled(sdl.motion.xrel, scale);
        event.data4 = Scaled(sdl.motion.yrel, scale);
        event.modifiers = PlatModifiers();
        return true;
    }
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: {
        const float scale = MouseScale(sdl.button.windowID);
        // A pushed press or release moves the pointer to its point first: the pointer's
        // position is read from the window system, and so agrees with the event's.
        if (sdl.button.which == kPushedMouseID) {
            if (SDL_Window* const window = SDL_GetWindowFromID(sdl.button.windowID))
                SDL_WarpMouseInWindow(window, sdl.button.x, sdl.button.y);
        }
        event.type = type == SDL_EVENT_MOUSE_BUTTON_DOWN ? kPlatEventMouseDown : kPlatEventMouseUp;
        event.window = WindowOfID(sdl.button.windowID);
        event.data1 = Scaled(sdl.button.x, scale);
        event.data2 = Scaled(sdl.button.y, scale);
        event.button = sdl.button.button;
        event.clicks = sdl.button.clicks;
        event.modifiers = PlatModifiers();
        return true;
    }
    case SDL_EVENT_MOUSE_WHEEL: {
        const float scale = MouseScale(sdl.wheel.windowID);
        event.type = kPlatEventMouseWheel;
        event.window = WindowOfID(sdl.wheel.windowID);
        // SDL reverses the sign when the system flips scrolling; turning it back gives the same
        // sign for the same turn of the wheel.
        event.wheel = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        event.data1 = Scaled(sdl.wheel.mouse_x, scale);
        event.data2 = Scaled(sdl.wheel.mouse_y, scale);
        event.modifiers = PlatModifiers();
        return true;
    }
    default: break;
    }
    // The wake type is a run-time value and so cannot be a case label above. 0 stands for no wake
    // type and must not match.
    const uint32_t wake = PlatWakeEventType();
    if (wake != 0 && type == wake) {
        event.type = kPlatEventWake;
        return true;
    }
    return false;
}

// SDL calls this as an event is added, before the event is polled, which is how redrawing can go
// on while a live resize blocks the event loop. An exposed event counts only with data1 of 1,
// SDL's mark for a live resize. SDL ignores the result of an event watch.
bool SDLCALL SizeWatch(void*, SDL_Event* event)
{
    const bool resizing = event->type == SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED ||
                          (event->type == SDL_EVENT_WINDOW_EXPOSED && event->window.data1 == 1);
    if (resizing) {
        // The pointer is loaded once, so that another thread clearing it between the test and the
        // call cannot lead to a call through null.
        if (const PlatSizeWatch watch = sSizeWatch.load())
            watch();
    }
    return true;
}

} // namespace

int PlatTextCandidateCount()
{
    return int(tCandidates.size());
}

const char* PlatTextCandidate(int index)
{
    return index >= 0 && size_t(index) < tCandidates.size() ? tCandidates[size_t(index)].c_str()
                                                            : nullptr;
}

void PlatInputWatchAdd()
{
    SDL_AddEventWatch(SizeWatch, nullptr);
}

void PlatInputWatchRemove()
{
    // SDL finds the watch by callback and user data together, so both must be the same as when it
    // was added.
    SDL_RemoveEventWatch(SizeWatch, nullptr);
}

void PlatWindowSetSizeWatch(PlatSizeWatch watch)
{
    sSizeWatch.store(watch);
}

int PlatWindowPollEvent(PlatInputEvent* event)
{
    // SDL ends a poll at the mark it queues behind the events pumped for it, even when events
    // pushed later wait behind the mark; those are read too, so that no input waits a frame.
    SDL_Event sdl;
    do {
        while (SDL_PollEvent(&sdl)) {
            if (Translate(sdl, *event))
                return 1;
        }
    } while (SDL_HasEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST));
    return 0;
}

// Events that do not translate do not end the wait: the loop goes on with the time that is left.
// With a time-out of 100 and such an event after 30 milliseconds, the next wait lasts 70.
int PlatWindowWaitEvent(PlatInputEvent* event, uint32_t timeout)
{
    const uint32_t start = PlatTimeMilliseconds();
    for (;;) {
        SDL_Event sdl;
        if (timeout == 0xFFFFFFFFu) {
            if (!SDL_WaitEvent(&sdl))
                return 0;
        } else {
            // The unsigned difference stays right when the millisecond counter wraps: from
            // 0xFFFFFFF0 to 0x10 is 32.
            const uint32_t elapsed = PlatTimeMilliseconds() - start;
            // With the time used up, or a time-out of 0, the queue is still looked through once
            // without waiting.
            if (timeout <= elapsed)
                return PlatWindowPollEvent(event);
            const uint32_t remaining = timeout - elapsed;
            // SDL takes a signed time-out and treats -1 as no limit, so larger values are capped
            // before the cast.
            if (!SDL_WaitEventTimeout(&sdl,
                                      int32_t(remaining > 0x7FFFFFFFu ? 0x7FFFFFFFu : remaining)))
                return 0;
        }
        if (Translate(sdl, *event))
            return 1;
    }
}

namespace {

// The window's scale for a pushed event's point (1 where it gives none).
float PushScale(PlatWindow* window)
{
    // The callers divide by this value, so a factor of 0 or less must not get through.
    const float scale = PlatScaleOfWindow(window->mWindow).Factor();
    return scale > 0 ? scale : 1;
}

} // namespace

void PlatWindowPushMouseButton(PlatWindow* window, uint32_t button, int down, int32_t x, int32_t y)
{
    if (window == nullptr || window->mWindow == nullptr)
        return;
    const float scale = PushScale(window);
    SDL_Event sdl;
    // Clearing the whole union leaves the fields not set below, such as the reserved ones, at 0.
    std::memset(&sdl, 0, sizeof sdl);
    sdl.type = down != 0 ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    sdl.button.timestamp = SDL_GetTicksNS();
    sdl.button.windowID = SDL_GetWindowID(window->mWindow);
    sdl.button.which = kPushedMouseID;
    sdl.button.button = Uint8(button);
    sdl.button.down = down != 0;
    sdl.button.clicks = 1;
    // Native pixels go back to window coordinates, the reverse of the translator's scaling: at
    // scale 2, x 300 is queued as 150 and reported as 300 again.
    sdl.button.x = float(x) / scale;
    sdl.button.y = float(y) / scale;
    // SDL copies the event into its queue, so the local one may go out of scope. Pushing does not
    // change SDL's own button state.
    SDL_PushEvent(&sdl);
}

void PlatWindowPushMouseMotion(PlatWindow* window, int32_t x, int32_t y)
{
    if (window == nullptr || window->mWindow == nullptr)
        return;
    const float scale = PushScale(window);
    SDL_Event sdl;
    std::memset(&sdl, 0, sizeof sdl);
    sdl.type = SDL_EVENT_MOUSE_MOTION;
    sdl.motion.timestamp = SDL_GetTicksNS();
    sdl.motion.windowID = SDL_GetWindowID(window->mWindow);
    sdl.motion.which = kPushedMouseID;
    // The relative motion stays 0 from the clearing, so a pushed move reports its position but no
    // distance.
    sdl.motion.x = float(x) / scale;
    sdl.motion.y = float(y) / scale;
    SDL_PushEvent(&sdl);
}

// Looks up the table in reverse and queues the first key with this code. Only the event is made:
// SDL's keyboard state does not change, so questions about keys held down do not see the press.
int PlatWindowPushKey(PlatWindow* window, uint32_t scanCode, int down, uint32_t modifiers)
{
    if (window == nullptr || window->mWindow == nullptr || scanCode == 0)
        return 0;
    const PlatKeyRow* row = nullptr;
    for (const PlatKeyRow& candidate : kPlatKeyTable) {
        if (candidate.mScanCode == scanCode) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr)
        return 0;
    // Each modifier bit as its left key.
    constexpr std::pair<uint32_t, SDL_Keymod> kLeftKeys[] = {{kPlatModShift, SDL_KMOD_LSHIFT},
                                                             {kPlatModControl, SDL_KMOD_LCTRL},
                                                             {kPlatModAlt, SDL_KMOD_LALT},
                                                             {kPlatModCommand, SDL_KMOD_LGUI}};
    // Caps Lock and Num Lock bits are not carried over. The side chosen does not matter to the
    // record, as left and right keys fold into one bit on translation.
    SDL_Keymod mod = SDL_KMOD_NONE;
    for (const auto& [bit, key] : kLeftKeys)
        if (modifiers & bit)
            mod |= key;
    const SDL_Scancode sdlScanCode = SDL_Scancode(row->mSDLScanCode);
    SDL_Event sdl;
    std::memset(&sdl, 0, sizeof sdl);
    sdl.type = down != 0 ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    sdl.key.timestamp = SDL_GetTicksNS();
    sdl.key.windowID = SDL_GetWindowID(window->mWindow);
    sdl.key.which = kPushedKeyboardID;
    sdl.key.scancode = sdlScanCode;
    // The key code is taken from the current layout without modifiers, so the virtual key comes
    // out by the same rules as for a real press.
    sdl.key.key = SDL_GetKeyFromScancode(sdlScanCode, SDL_KMOD_NONE, false);
    sdl.key.mod = mod;
    sdl.key.down = down != 0;
    // SDL also refuses an event when its queue is full or a filter drops it; the caller then gets
    // 0.
    return SDL_PushEvent(&sdl) ? 1 : 0;
}

void PlatWindowWake()
{
    const uint32_t wake = PlatWakeEventType();
    if (wake == 0)
        return;
    SDL_Event sdl;
    std::memset(&sdl, 0, sizeof sdl);
    sdl.type = wake;
    SDL_PushEvent(&sdl);
}
