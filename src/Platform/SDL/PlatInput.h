// Input events and input state: SDL's window, keyboard, mouse and text events translated into one
// event record, keys reported as DirectInput scan codes and Windows virtual keys, and direct
// questions about keys, modifier keys and the mouse. Positions and sizes are native pixels.
#pragma once

#include <cstdint>

struct PlatWindow;

enum PlatInputEventType : uint32_t
{
    kPlatEventQuit = 1,
    kPlatEventWindowClose = 2,
    kPlatEventWindowSize = 3,
    kPlatEventFocusGained = 4,
    kPlatEventFocusLost = 5,
    kPlatEventMinimized = 6,
    kPlatEventRestored = 7,
    kPlatEventExposed = 8,
    kPlatEventKeyDown = 9,
    kPlatEventKeyUp = 10,
    kPlatEventTextInput = 11,
    kPlatEventTextEditing = 12,
    kPlatEventMouseMotion = 13,
    kPlatEventMouseDown = 14,
    kPlatEventMouseUp = 15,
    kPlatEventMouseWheel = 16,
    kPlatEventWake = 17,
    // The input method's conversion candidates changed: data1 candidates (0 when the list
    // closes), data2 the selected one (-1 for none), data3 1 for a horizontal list; the strings
    // through PlatTextCandidate.
    kPlatEventTextCandidates = 18,
};

// Modifier bits.
constexpr uint32_t kPlatModShift = 1;
constexpr uint32_t kPlatModControl = 2;
constexpr uint32_t kPlatModAlt = 4;
constexpr uint32_t kPlatModCommand = 8;
constexpr uint32_t kPlatModCapsLock = 16;
constexpr uint32_t kPlatModNumLock = 32;

constexpr int kPlatEventTextSize = 64;

struct PlatInputEvent
{
    uint32_t type;
    uint32_t time;
    PlatWindow* window;
    union
    {
        struct
        {
            int32_t data1;
            int32_t data2;
            int32_t data3;
            int32_t data4;
            uint32_t button;
            uint32_t clicks;
            float wheel;
            uint32_t modifiers;
        };
        char text[kPlatEventTextSize]; // zero-terminated game text
    };
    int32_t editStart;
    int32_t editLength;
};

// 1 when an event was taken and translated; 0 when the queue holds no translatable event.
int PlatWindowPollEvent(PlatInputEvent* event);
// 1 when an event was translated, 0 on time-out (0xFFFFFFFF waits without limit).
int PlatWindowWaitEvent(PlatInputEvent* event, uint32_t timeout);
// Queues a press (down 1) or release of a mouse button (1 left, 2 middle, 3 right) at the client
// point x, y (native pixels) of the window, as the mouse would give it; any thread. The thread
// that takes the event moves the pointer to that point before translating it.
void PlatWindowPushMouseButton(PlatWindow* window, uint32_t button, int down, int32_t x, int32_t y);
// Queues a move of the pointer to the client point x, y (native pixels) of the window with no
// button change; any thread. The thread that takes the event moves the pointer there.
void PlatWindowPushMouseMotion(PlatWindow* window, int32_t x, int32_t y);
// Queues a press (down 1) or release of the keyboard's key of a DirectInput scan code on the
// window, with the modifier bits the event reports, as the keyboard would give it; any thread. 0
// when there is no window or no key has that code.
int PlatWindowPushKey(PlatWindow* window, uint32_t scanCode, int down, uint32_t modifiers);
// Wakes a waiting PlatWindowWaitEvent with a wake event; any thread.
void PlatWindowWake();
// Called while the window's size changes, also during a live resize; null removes it.
typedef void (*PlatSizeWatch)();
void PlatWindowSetSizeWatch(PlatSizeWatch watch);

// The candidates of the last candidates event taken on the calling thread, as game text; null
// past the last. They stay until that thread takes the next candidates event.
int PlatTextCandidateCount();
const char* PlatTextCandidate(int index);

uint32_t PlatModifiers();
// For 20 (Caps Lock), 144 (Num Lock), 145 (Scroll Lock): 1 when that lock is on.
int PlatKeyIsToggled(uint32_t virtualKey);
int PlatKeyIsDown(uint32_t virtualKey);
int PlatScanCodeIsDown(uint32_t scanCode);
// Buttons down (1 left, 2 middle, 4 right) and the position (client position with a window,
// desktop position without); x and y may be null.
uint32_t PlatMouseGetState(PlatWindow* window, int32_t* x, int32_t* y);
void PlatMouseSetRelative(PlatWindow* window, int on);
void PlatMouseWarp(PlatWindow* window, int32_t x, int32_t y);
