#include "PlatGUIPlatform.h"

#include "PlatClipboard.h"
#include "PlatCodePage.h"
#include "PlatText.h"
#include "PlatTime.h"
#include "PlatWindow.h"

#include <cstdlib>

namespace QORAPI {

namespace {

PlatFont* CreateBuiltInFont(const char* const face, const int height, const int bold,
                            const int italic, const int underline, const int antialiased)
{
    static const int sRegistered = PlatFontRegisterBuiltIn();
    (void)sRegistered;
    return PlatFontCreate(face, height, bold, italic, underline, antialiased);
}

void FreeClipboardText(char* const text)
{
    std::free(text);
}

const PlatGUIFunctions kDefaultFunctions = {
    CreateBuiltInFont,   PlatFontDestroy,     PlatFontGetMetrics,
    PlatFontMeasure,     PlatFontDraw,        PlatCursorCreateScaled,
    PlatCursorDestroy,   PlatCursorSet,       PlatCursorSetSystem,
    PlatWideToText,      PlatTextToWide,      PlatIsMbbLead,
    PlatWindowWaitEvent, PlatWindowWake,      PlatWindowGetClientSize,
    PlatWindowMinimize,  PlatModifiers,       PlatTimeMilliseconds64,
    PlatSleep,           PlatCursorShow,      PlatClipboardGetText,
    FreeClipboardText,   PlatClipboardSetText};

const PlatGUIFunctions* sFunctions = &kDefaultFunctions;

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
    sFunctions = functions != nullptr ? functions : &kDefaultFunctions;
    return previous;
}

} // namespace QORAPI
