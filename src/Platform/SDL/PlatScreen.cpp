// The screen table and the point / native-pixel conversions.
#include "PlatScreen.h"

#include <SDL3/SDL.h>

namespace {

// Holds the table of surveyed screens and turns a matching record into a scale for size
// conversions. PlatScreenSurvey fills the table, on macOS through PlatScreenSetTable; a window
// then finds its record by comparing its display's desktop point size. Without a match the scale
// is 1:1 and sizes pass through unchanged.
PlatScreenRecord sMacScreens[kPlatScreenMax];
int sMacScreenCount = 0;

} // namespace

// Works in two passes, because the shorter modes can be judged only once the widest native mode is
// known. Native 3024x1964 with another mode of 3024x1890 gives width 3024 and notch-free height
// 1890.
void PlatScreenScanModes(const PlatScreenMode* modes, int count, PlatScreenRecord& record)
{
    record.mNativeWidth = 0;
    record.mNotchFreeHeight = 0;
    int32_t nativeHeight = 0;
    for (int i = 0; i < count; ++i) {
        if ((modes[i].mIOFlags & kPlatScreenModeNative) == 0)
            continue;
        if (modes[i].mPixelWidth > record.mNativeWidth) {
            record.mNativeWidth = modes[i].mPixelWidth;
            nativeHeight = modes[i].mPixelHeight;
        }
    }
    if (record.mNativeWidth == 0)
        return;
    for (int i = 0; i < count; ++i) {
        if (modes[i].mPixelWidth == record.mNativeWidth && modes[i].mPixelHeight < nativeHeight &&
            modes[i].mPixelHeight > record.mNotchFreeHeight)
            record.mNotchFreeHeight = modes[i].mPixelHeight;
    }
}

// Records past the limit are dropped, and null records empty the table.
void PlatScreenSetTable(const PlatScreenRecord* records, int count)
{
    sMacScreenCount = 0;
    for (int i = 0; i < count && records && sMacScreenCount < kPlatScreenMax; ++i)
        sMacScreens[sMacScreenCount++] = records[i];
}

int PlatScreenCount()
{
    return sMacScreenCount;
}

const PlatScreenRecord* PlatScreenOfWindow(SDL_Window* window)
{
    const SDL_DisplayID display =
        window ? SDL_GetDisplayForWindow(window) : SDL_GetPrimaryDisplay();
    const SDL_DisplayMode* const mode = display ? SDL_GetDesktopDisplayMode(display) : nullptr;
    if (!mode)
        return nullptr;
    // When two screens share a point size, the first record wins.
    for (int i = 0; i < sMacScreenCount; ++i) {
        if (sMacScreens[i].mPointWidth == mode->w && sMacScreens[i].mPointHeight == mode->h)
            return &sMacScreens[i];
    }
    return nullptr;
}

PlatScale PlatScaleOf(const PlatScreenRecord* record)
{
    if (!record || record->mNativeWidth < 1 || record->mPointWidth < 1)
        return PlatScale{1, 1};
    return PlatScale{record->mNativeWidth, record->mPointWidth};
}

PlatScale PlatScaleOfWindow(SDL_Window* window)
{
    return PlatScaleOf(PlatScreenOfWindow(window));
}

// Adding half the divisor rounds non-negative values to nearest: 1001 pixels at 3024/1512 become
// 501 points, not 500.
int32_t PlatToPoints(const PlatScale& scale, int64_t value)
{
    return int32_t((value * scale.mPointWidth + scale.mNativeWidth / 2) / scale.mNativeWidth);
}

int32_t PlatToNative(const PlatScale& scale, int64_t value)
{
    return int32_t((value * scale.mNativeWidth + scale.mPointWidth / 2) / scale.mPointWidth);
}

#if !defined(__APPLE__)
// Other systems tell nothing about native modes and safe areas: the table stays empty, every scale is 1.
void PlatScreenSurvey()
{
    sMacScreenCount = 0;
}
#endif
