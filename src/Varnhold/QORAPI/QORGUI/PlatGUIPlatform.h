// The one table through which the toolkit's platform half reaches the platform layer: fonts,
// cursors, text conversion, the event wait and wake, the clock, the game window's client size and
// minimizing, the modifier keys and the clipboard. The default table holds the platform layer's
// own functions, with the built-in faces registered on the first font; tests install a table of
// fakes.
#pragma once

#include "PlatCursor.h"
#include "PlatFont.h"
#include "PlatInput.h"

#include <cstdint>

namespace QORAPI {

struct PlatGUIFunctions
{
    PlatFont* (*mFontCreate)(const char* face, int height, int bold, int italic, int underline,
                             int antialiased);
    void (*mFontDestroy)(PlatFont* font);
    void (*mFontGetMetrics)(const PlatFont* font, PlatFontMetrics* metrics);
    int (*mFontMeasure)(const PlatFont* font, const char* text, int length);
    void (*mFontDraw)(const PlatFont* font, const char* text, int length, int x, int y,
                      uint32_t color, int opaque, uint32_t background, const PlatFontClip* clip,
                      const PlatFontTarget* target);
    ::PlatCursor* (*mCursorCreateScaled)(const uint32_t* pixels, int32_t width, int32_t height,
                                         int32_t hotX, int32_t hotY, float scale);
    void (*mCursorDestroy)(::PlatCursor* cursor);
    void (*mCursorSet)(::PlatCursor* cursor);
    int (*mCursorSetSystem)(int32_t shape);
    int32_t (*mWideToText)(const wchar_t* text, int32_t count, char* buffer, int32_t bytes);
    int32_t (*mTextToWide)(const char* text, int32_t bytes, wchar_t* buffer, int32_t units);
    bool (*mIsMbbLead)(uint32_t byte);
    // 1 when an event was taken, 0 when the time ran out.
    int (*mWaitEvent)(PlatInputEvent* event, uint32_t timeout);
    void (*mWake)();
    void (*mGetClientSize)(PlatWindow* window, int32_t* width, int32_t* height);
    void (*mMinimize)(PlatWindow* window);
    uint32_t (*mModifiers)();
    // The platform's millisecond clock and the wait that lets it pass.
    uint64_t (*mTimeMilliseconds64)();
    void (*mSleep)(uint32_t milliseconds);
    void (*mCursorShow)(int show);
    // Game text from malloc (freed with mClipboardFree), or null.
    char* (*mClipboardGetText)();
    void (*mClipboardFree)(char* text);
    int (*mClipboardSetText)(const char* text);
    // Hands an address to the system's web browser: 1 when it opened, 0 otherwise. The
    // toolkit's Browse calls reach it, so a fake table records what would open.
    int (*mOpenURL)(const char* address);
};

// The platform layer's own functions.
const PlatGUIFunctions& PlatGUIDefaultFunctions();
// The table in use.
const PlatGUIFunctions& PlatGUI();
// Installs a table (null: the default); returns the one it replaces. Tests only: the program
// keeps the default. While a table other than the default is installed, Browse opens through
// its mOpenURL.
const PlatGUIFunctions* PlatGUISetFunctions(const PlatGUIFunctions* functions);

// The low 32 bits of the table's millisecond clock: the toolkit's times.
inline uint32_t PlatGUINow()
{
    return static_cast<uint32_t>(PlatGUI().mTimeMilliseconds64());
}

} // namespace QORAPI
