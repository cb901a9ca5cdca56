// The window system on SDL: start and stop, game windows, and every window, client, picture and
// display size. Sizes are native pixels (physical pixels of the screen); window positions are
// points, as SDL gives them. The rest of the program never sees SDL, only a PlatWindow.
#pragma once

#include <cstdint>

struct PlatWindow;

// Window creation flags.
constexpr uint32_t kPlatWindowResizable = 1;
constexpr uint32_t kPlatWindowFullscreen = 2;
constexpr uint32_t kPlatWindowHidden = 4;
constexpr uint32_t kPlatWindowHighPixelDensity = 8;
constexpr uint32_t kPlatWindowBorderless = 16;
constexpr uint32_t kPlatWindowAlwaysOnTop = 32;

// SDL's value for an undefined window position.
constexpr int32_t kPlatWindowPositionUndefined = 0x1FFF0000;

// Names the application; call before PlatWindowSystemStart.
void PlatWindowSetAppName(const char* name);
// 1 when the window system runs; 0 with the last error set.
int PlatWindowSystemStart();
void PlatWindowSystemStop();
// The text of the last failure of the window half; valid until the next failure.
const char* PlatWindowLastError();
// 1 when the running window system shows its windows to no one (the offscreen or the dummy
// driver: a run without a display), else 0.
int PlatWindowSystemIsHeadless();

// Title is game text. A new window, or null with the last error set.
PlatWindow* PlatWindowCreate(const char* title, int32_t width, int32_t height, uint32_t flags);
PlatWindow* PlatWindowCreateAt(const char* title, int32_t x, int32_t y, int32_t width,
                               int32_t height, uint32_t flags);
void PlatWindowDestroy(PlatWindow* window);
void PlatWindowSetTitle(PlatWindow* window, const char* title);
void PlatWindowShow(PlatWindow* window, int show);
int PlatWindowSetFullscreen(PlatWindow* window, int on);
int PlatWindowIsFullscreen(PlatWindow* window);
void PlatWindowSetSize(PlatWindow* window, int32_t width, int32_t height);
void PlatWindowSetMinimumSize(PlatWindow* window, int32_t width, int32_t height);
void PlatWindowSetResizable(PlatWindow* window, int resizable);
void PlatWindowCenter(PlatWindow* window);
void PlatWindowGetPosition(PlatWindow* window, int32_t* x, int32_t* y);
void PlatWindowSetPosition(PlatWindow* window, int32_t x, int32_t y);
void PlatWindowMinimize(PlatWindow* window);
void PlatWindowMinimizeInBackground(PlatWindow* window);
void PlatWindowRaise(PlatWindow* window);
void PlatWindowGetClientSize(PlatWindow* window, int32_t* width, int32_t* height);
// The picture is the part of the client area that shows the game's frame at its own aspect ratio.
void PlatWindowSetPictureSize(PlatWindow* window, int32_t width, int32_t height);
void PlatWindowGetPictureSize(PlatWindow* window, int32_t* width, int32_t* height);
void PlatWindowGetPictureArea(PlatWindow* window, int32_t* x, int32_t* y, int32_t* width,
                              int32_t* height);
// The usable size of the window's display (of the primary one for null); 0 without a display mode.
int PlatWindowGetDisplaySize(PlatWindow* window, int32_t* width, int32_t* height);
// Grabs or frees the mouse and confines it to the picture.
void PlatMouseConfine(PlatWindow* window, int on);
