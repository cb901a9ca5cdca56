// The native handle of a window, from which the display back end makes its drawing surface, and
// opening a URL in the system's browser.
#pragma once

#include <cstdint>

struct PlatWindow;

// Kinds of native handle.
constexpr uint32_t kPlatNativeX11Window = 2;  // handle: the X11 window id; display: the X11 Display
constexpr uint32_t kPlatNativeMetalLayer = 4; // handle: the window's CAMetalLayer; display: 0

struct PlatNativeWindow
{
    uint32_t kind;
    void* display;
    uintptr_t handle;
};

// 1 with the record filled; 0 with the window system's last error set.
int PlatWindowGetNative(PlatWindow* window, PlatNativeWindow* native);
// Native message hooks are not used with SDL; does nothing.
typedef void (*PlatNativeMessageHook)(void* userData, void* message);
void PlatWindowSetNativeMessageHook(PlatNativeMessageHook hook, void* userData);

// Opens an http, https or mailto URL with the system; 1 when the system opened it, 0 with the
// window system's last error set (any other kind of URL is refused).
int PlatOpenURL(const char* url);
