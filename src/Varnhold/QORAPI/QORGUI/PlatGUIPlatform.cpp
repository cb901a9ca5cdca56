/*
 * Routes the toolkit's platform calls through one replaceable table of function pointers. PlatGUI
 * returns the current table, which starts as the built-in one, and PlatGUISetFunctions swaps it
 * and keeps the browse opener in step.
 */
#include "PlatGUIPlatform.h"

#include "PlatClipboard.h"
#include "PlatCodePage.h"
#include "PlatNativeWindow.h"
#include "PlatText.h"
#include "PlatTime.h"
#include "PlatWindow.h"
#include "QORUtilities.h"

#include <cstdlib>

namespace QORAPI {

namespace {

PlatFont* CreateBuiltInFont(const char* const face, const int height, const int bold,
                            const int italic, const int underline, const int antialiased)
{
    // The static initializer registers the built-in fonts once, before the first font is created;
    // later calls skip it.
    static const int sRegistered = PlatFontRegisterBuiltIn();
    (void)sRegistered;
    return PlatFontCreate(face, height, bold, italic, underline, antialiased);
}

void FreeClipboardText(char* const text)
{
    std::free(text);
}

// Entries are matched to the struct's members by position, so the order here must follow the
// declaration in PlatGUIFunctions.
const PlatGUIFunctions kDefaultFunctions = {
    CreateBuiltInFont,   PlatFontDestroy,      PlatFontGetMetrics,
    PlatFontMeasure,     PlatFontDraw,         PlatCursorCreateScaled,
    PlatCursorDestroy,   PlatCursorSet,        PlatCursorSetSystem,
    PlatWideToText,      PlatTextToWide,       PlatIsMbbLead,
    PlatWindowWaitEvent, PlatWindowWake,       PlatWindowGetClientSize,
    PlatWindowMinimize,  PlatModifiers,        PlatTimeMilliseconds64,
    PlatSleep,           PlatCursorShow,       PlatClipboardGetText,
    FreeClipboardText,   PlatClipboardSetText, PlatOpenURL};

const PlatGUIFunctions* sFunctions = &kDefaultFunctions;

int OpenThroughTable(const char* const address)
{
    // Looks up the table at call time, so it follows later swaps; a table without an opener yields
    // 0.
    return sFunctions->mOpenURL != nullptr ? sFunctions->mOpenURL(address) : 0;
}

} // namespace

const PlatGUIFunctions& PlatGUIDefaultFunctions()
{
    return kDefaultFunctions;
}

const PlatGUIFunctions& PlatGUI()
{
    return *sFunctions;
}

const PlatGUIFunctions* PlatGUISetFunctions(const PlatGUIFunctions* const functions)
{
    const PlatGUIFunctions* const previous = sFunctions;
    // Only the pointer is kept, so the caller's table must outlive its use. Null restores the
    // default, and passing the returned pointer back later undoes the swap.
    sFunctions = functions != nullptr ? functions : &kDefaultFunctions;
    // The default table's entry is the platform's own opener, which Browse uses by itself.
    SetBrowseOpener(sFunctions == &kDefaultFunctions ? nullptr : &OpenThroughTable);
    return previous;
}

} // namespace QORAPI
