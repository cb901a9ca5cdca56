// The screens of the machine as the window system surveyed them at start, and the conversions
// between SDL's points and native pixels that follow from them.
#pragma once

#include <cstdint>

struct SDL_Window;

constexpr int kPlatScreenMax = 8;

struct PlatScreenRecord
{
    int32_t mPointWidth;
    int32_t mPointHeight;
    double mTopInset;     // safe-area inset at the top, points
    int32_t mNativeWidth; // pixel width of the native display mode, 0 when none
    int32_t
        mNotchFreeHeight; // tallest mode of the native width below the native height, 0 when none
};

// One display mode as the system lists it.
struct PlatScreenMode
{
    int32_t mPixelWidth;
    int32_t mPixelHeight;
    uint32_t mIOFlags;
};

// I/O flag of a mode that is the screen's native mode.
constexpr uint32_t kPlatScreenModeNative = 0x02000000;

// Fills the native width and notch-free height of a record from the screen's modes.
void PlatScreenScanModes(const PlatScreenMode* modes, int count, PlatScreenRecord& record);

// The screen table. Replacing it is the survey's job at start; at most kPlatScreenMax records are kept.
void PlatScreenSetTable(const PlatScreenRecord* records, int count);
int PlatScreenCount();
// The record whose point size equals the desktop mode of the window's display (of the primary
// display for null), or null.
const PlatScreenRecord* PlatScreenOfWindow(SDL_Window* window);
// Surveys the system's screens into the table; leaves it empty where there is no such survey.
void PlatScreenSurvey();

// The scale of a screen record: native width / point width, or 1.
struct PlatScale
{
    int64_t mNativeWidth; // 1 when the scale is 1
    int64_t mPointWidth;  // 1 when the scale is 1
    float Factor() const { return float(mNativeWidth) / float(mPointWidth); }
};
PlatScale PlatScaleOf(const PlatScreenRecord* record);
PlatScale PlatScaleOfWindow(SDL_Window* window);
int32_t PlatToPoints(const PlatScale& scale, int64_t value);
int32_t PlatToNative(const PlatScale& scale, int64_t value);
