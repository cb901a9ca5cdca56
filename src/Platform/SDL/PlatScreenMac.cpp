// The macOS screen survey and the full-screen menu command, through the Objective-C runtime and
// Core Graphics (this file is plain C++; AppKit is reached by messages).
#if defined(__APPLE__)

#include "PlatScreen.h"
#include "PlatWindowInternal.h"

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <objc/message.h>
#include <objc/runtime.h>

#include <vector>

namespace {

// Reads the screens from AppKit and their display modes from Core Graphics, and hands the finished
// records to the shared screen table. AppKit is reached by messages sent through typed casts of
// the runtime's dispatch functions, so the structures here must match the memory layout of what
// AppKit returns. For each screen, point size and top inset come from NSScreen, while native width
// and notch-free height come from PlatScreenScanModes. A separate walk through the main menu
// changes the shortcut of the full-screen command.
struct MacRect
{
    double mX, mY, mWidth, mHeight;
};

// The field order follows AppKit's edge insets (top, left, bottom, right); reordering would make
// mTop read another edge.
struct MacInsets
{
    double mTop, mLeft, mBottom, mRight;
};

// objc_msgSend must be called through the exact signature of the method it reaches, so Result and
// the argument types have to match that method; a mismatch passes values in the wrong registers.
template <class Result, class... Arguments>
Result Send(id target, const char* selector, Arguments... arguments)
{
    using Function = Result (*)(id, SEL, Arguments...);
    return reinterpret_cast<Function>(objc_msgSend)(target, sel_registerName(selector),
                                                    arguments...);
}

// Messages that return a structure larger than two registers.
template <class Result>
Result SendForStruct(id target, const char* selector)
{
    using Function = Result (*)(id, SEL);
#if defined(__x86_64__)
    // On x86-64 a structure of four doubles comes back through a hidden pointer, which needs the
    // separate stret entry; on arm64 the ordinary entry handles it.
    return reinterpret_cast<Function>(objc_msgSend_stret)(target, sel_registerName(selector));
#else
    return reinterpret_cast<Function>(objc_msgSend)(target, sel_registerName(selector));
#endif
}

void ScanDisplayModes(CGDirectDisplayID display, PlatScreenRecord& record)
{
    // Asks Core Graphics to list also the duplicate low-resolution modes that it leaves out by
    // default.
    const void* keys[1] = {kCGDisplayShowDuplicateLowResolutionModes};
    const void* values[1] = {kCFBooleanTrue};
    CFDictionaryRef const options = CFDictionaryCreate(
        nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    // The Copy call gives ownership of the array, while the modes in it are borrowed. Their values
    // are therefore copied into the list before the array is released.
    CFArrayRef const modes = CGDisplayCopyAllDisplayModes(display, options);
    if (options)
        CFRelease(options);
    if (!modes)
        return;
    std::vector<PlatScreenMode> list;
    const CFIndex count = CFArrayGetCount(modes);
    for (CFIndex i = 0; i < count; ++i) {
        CGDisplayModeRef const mode = (CGDisplayModeRef)CFArrayGetValueAtIndex(modes, i);
        list.push_back(PlatScreenMode{int32_t(CGDisplayModeGetPixelWidth(mode)),
                                      int32_t(CGDisplayModeGetPixelHeight(mode)),
                                      uint32_t(CGDisplayModeGetIOFlags(mode))});
    }
    CFRelease(modes);
    PlatScreenScanModes(list.data(), int(list.size()), record);
}

} // namespace

void PlatScreenSurvey()
{
    PlatScreenRecord records[kPlatScreenMax] = {};
    int recorded = 0;
    id const screenClass = (id)objc_getClass("NSScreen");
    id const screens = screenClass ? Send<id>(screenClass, "screens") : nil;
    const unsigned long count = screens ? Send<unsigned long>(screens, "count") : 0;
    for (unsigned long i = 0; i < count && recorded < kPlatScreenMax; ++i) {
        id const screen = Send<id>(screens, "objectAtIndex:", i);
        PlatScreenRecord& record = records[recorded++];
        const MacRect frame = SendForStruct<MacRect>(screen, "frame");
        record.mPointWidth = int32_t(frame.mWidth);
        record.mPointHeight = int32_t(frame.mHeight);
        // Older systems lack this method, and sending it there would raise an exception; the inset
        // then keeps the 0 from the initialiser.
        if (Send<BOOL>(screen, "respondsToSelector:", sel_registerName("safeAreaInsets")))
            record.mTopInset = SendForStruct<MacInsets>(screen, "safeAreaInsets").mTop;
        id const description = Send<id>(screen, "deviceDescription");
        // The entry is a number object holding the Core Graphics display id. Without it the record
        // keeps its point size but has native width 0, which gives scale 1.
        id const number =
            description ? Send<id>(description, "objectForKey:", (id)CFSTR("NSScreenNumber")) : nil;
        if (number)
            ScanDisplayModes(CGDirectDisplayID(Send<unsigned int>(number, "unsignedIntValue")),
                             record);
    }
    PlatScreenSetTable(records, recorded);
}

// Looks one level deep, at the items of each top-level submenu. It needs the main menu to exist
// already, so the window system's start calls it after SDL's video part is up.
void PlatWindowRemoveFullscreenShortcut()
{
    id const applicationClass = (id)objc_getClass("NSApplication");
    id const application = applicationClass ? Send<id>(applicationClass, "sharedApplication") : nil;
    id const menu = application ? Send<id>(application, "mainMenu") : nil;
    if (!menu)
        return;
    SEL const toggle = sel_registerName("toggleFullScreen:");
    const long items = Send<long>(menu, "numberOfItems");
    for (long i = 0; i < items; ++i) {
        id const submenu = Send<id>(Send<id>(menu, "itemAtIndex:", i), "submenu");
        if (!submenu)
            continue;
        const long subitems = Send<long>(submenu, "numberOfItems");
        for (long j = 0; j < subitems; ++j) {
            // Items are recognised by their action rather than their title, so the menu's language
            // does not matter. The item itself and its action stay.
            id const item = Send<id>(submenu, "itemAtIndex:", j);
            if (sel_isEqual(Send<SEL>(item, "action"), toggle))
                Send<void>(item, "setKeyEquivalent:", (id)CFSTR(""));
        }
    }
}

#endif
