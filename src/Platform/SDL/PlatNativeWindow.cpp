// The native handle of a window and opening URLs.
#include "PlatNativeWindow.h"

#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <cstring>

namespace {

// Opens links through the system and hands out the native handle that a renderer needs for a
// window. A link must pass the scheme and character checks before SDL gets it; a handle is a Metal
// layer on Apple systems and an X11 window elsewhere. Both entry points return 1 on success, and
// otherwise 0 with the reason left as the last error.
bool HasPrefixIgnoringCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        char c = *text;
        // Only the text is lowered, so the prefix must be given in lower case. A text shorter than
        // the prefix fails at its terminating zero.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != *prefix)
            return false;
    }
    return true;
}

// Only web and mail addresses go to the system: any other scheme (file:, a program's own scheme,
// a bare path) could open local files or start programs.
bool IsAllowedURL(const char* url)
{
    const char* const schemes[] = {"http://", "https://", "mailto:"};
    bool allowed = false;
    for (const char* scheme : schemes)
        allowed =
            allowed || (HasPrefixIgnoringCase(url, scheme) && url[std::strlen(scheme)] != '\0');
    if (!allowed)
        return false;
    for (const char* c = url; *c; ++c) {
        // Control characters are refused. The unsigned cast keeps bytes from 0x80 up from counting
        // as negative and being refused too.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    }
    return true;
}

} // namespace

int PlatOpenURL(const char* url)
{
    if (!url) {
        PlatWindowSetLastError("no URL");
        return 0;
    }
    if (!IsAllowedURL(url)) {
        PlatWindowSetLastError("only http, https and mailto URLs can be opened");
        return 0;
    }
    if (!SDL_OpenURL(url)) {
        PlatWindowSetLastErrorFromSDL();
        return 0;
    }
    return 1;
}

int PlatWindowGetNative(PlatWindow* window, PlatNativeWindow* native)
{
    // Cleared first, so that a failed call leaves no old handle in the record.
    std::memset(native, 0, sizeof *native);
#if defined(__APPLE__)
    // The Metal view is made on the first call and kept in the window, so later calls use the same
    // view.
    if (!window->mMetalView)
        window->mMetalView = SDL_Metal_CreateView(window->mWindow);
    void* const layer = window->mMetalView ? SDL_Metal_GetLayer(window->mMetalView) : nullptr;
    if (layer) {
        native->kind = kPlatNativeMetalLayer;
        native->handle = reinterpret_cast<uintptr_t>(layer);
        return 1;
    }
#else
    const SDL_PropertiesID properties = SDL_GetWindowProperties(window->mWindow);
    void* const display =
        SDL_GetPointerProperty(properties, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
    const Sint64 handle = SDL_GetNumberProperty(properties, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
    // Under a video driver other than X11 these properties are not set, so the defaults lead to
    // the error below.
    if (display && handle != 0) {
        native->kind = kPlatNativeX11Window;
        native->display = display;
        native->handle = uintptr_t(handle);
        return 1;
    }
#endif
    PlatWindowSetLastError("no native window handle for this video driver");
    return 0;
}

void PlatWindowSetNativeMessageHook(PlatNativeMessageHook, void*) {}
