// The platform calls through which the mouse device handles the system pointer: visibility,
// confinement, relative mode, warping, the pointer's position and the window's picture area. The
// platform's own calls serve by default; tests put recording ones in their place.
#pragma once

#include <cstdint>

struct PlatWindow;

struct ISPointerPlatform
{
    void (*mShowCursor)(int show);
    void (*mConfine)(PlatWindow* window, int on);
    int (*mIsFullscreen)(PlatWindow* window);
    void (*mSetRelative)(PlatWindow* window, int on);
    void (*mWarp)(PlatWindow* window, int32_t x, int32_t y);
    uint32_t (*mGetState)(PlatWindow* window, int32_t* x, int32_t* y);
    void (*mGetPictureArea)(PlatWindow* window, int32_t* left, int32_t* top, int32_t* width,
                            int32_t* height);
};

// The calls in force; the platform's until ISSetPointerPlatform is given others.
const ISPointerPlatform& ISGetPointerPlatform();
// Null puts the platform's calls back.
void ISSetPointerPlatform(const ISPointerPlatform* calls);
