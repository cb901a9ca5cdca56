/*
 * Checks which URLs PlatOpenURL turns down and what PlatWindowGetNative reports, once under the
 * offscreen fixture, where there is no native handle, and once under X11, where the handle must
 * match SDL's own.
 */
#include "PlatNativeWindow.h"
#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

namespace {

TEST_F(PlatOffscreenTest, OnlyWebAndMailURLsAreOpened)
{
    const char* const refused[] = {
        "file:///etc/passwd",
        "/usr/bin/xterm",
        "javascript:alert(1)",
        "steam://run/1",
        "http:",
        "https://",
        "mailto:",
        "-e http://example.com",
        "http://example.com/\nsecond line",
        "",
    };
    for (const char* url : refused) {
        // Every refusal leaves the same text, so without this reset a message left by the previous
        // URL could satisfy the check below.
        PlatWindowSetLastError("");
        EXPECT_EQ(PlatOpenURL(url), 0) << url;
        EXPECT_STREQ(PlatWindowLastError(), "only http, https and mailto URLs can be opened")
            << url;
    }
    EXPECT_EQ(PlatOpenURL(nullptr), 0);
    // Null has its own message, while the empty string in the list above is refused like a wrong
    // scheme.
    EXPECT_STREQ(PlatWindowLastError(), "no URL");
}

TEST_F(PlatOffscreenTest, NativeHandleFailsCleanlyWithoutOne)
{
    PlatWindow* const window = Open(320, 200, 0);
    ASSERT_NE(window, nullptr);
    // Starts from nonzero junk, so the zeros expected below prove that the failing call itself
    // cleared all three fields.
    PlatNativeWindow native{99, &native, 77};
    EXPECT_EQ(PlatWindowGetNative(window, &native), 0);
    EXPECT_STREQ(PlatWindowLastError(), "no native window handle for this video driver");
    EXPECT_EQ(native.kind, 0u);
    EXPECT_EQ(native.display, nullptr);
    EXPECT_EQ(native.handle, 0u);
    // Passes if clearing the hook simply returns under this driver; no result is checked.
    PlatWindowSetNativeMessageHook(nullptr, nullptr);
}

TEST_F(PlatX11Test, NativeHandleIsTheX11Window)
{
    PlatWindow* const window = Open(320, 200, 0);
    ASSERT_NE(window, nullptr);
    PlatNativeWindow native{};
    ASSERT_EQ(PlatWindowGetNative(window, &native), 1) << PlatWindowLastError();
    EXPECT_EQ(native.kind, kPlatNativeX11Window);
    EXPECT_NE(native.display, nullptr);
    EXPECT_EQ(native.handle,
              uintptr_t(SDL_GetNumberProperty(SDL_GetWindowProperties(window->mWindow),
                                              SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0)));
}

} // namespace
