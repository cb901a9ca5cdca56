/*
 * Checks that the clipboard converts between the game's code page and SDL's UTF-8 in both
 * directions, and that a text input session starts with the given area and ends at its stop.
 */
#include "PlatClipboard.h"
#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>

namespace {

// Takes over the returned buffer and frees it. Null becomes "(null)", so that an absent text
// differs from an empty one.
std::string TakeClipboard()
{
    char* const text = PlatClipboardGetText();
    if (!text)
        return "(null)";
    const std::string result = text;
    std::free(text);
    return result;
}

TEST_F(PlatX11Test, ClipboardCarriesGameText)
{
    PlatWindow* const window = Open(320, 200, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(PlatClipboardSetText("Caf\xE9 \x80 5"), 1);
    char* const raw = SDL_GetClipboardText();
    // SDL must hold UTF-8: byte E9 became C3 A9, and 80, the euro sign, became E2 82 AC.
    EXPECT_STREQ(raw, "Caf\xC3\xA9 \xE2\x82\xAC 5");
    SDL_free(raw);
    EXPECT_EQ(TakeClipboard(), "Caf\xE9 \x80 5");

    // Characters without a place in the code page become '?'.
    ASSERT_TRUE(SDL_SetClipboardText("\xE4\xB8\x80 and \xF0\x9F\x98\x80"));
    EXPECT_EQ(TakeClipboard(), "? and ?");

    // Setting null succeeds and clears the clipboard.
    ASSERT_EQ(PlatClipboardSetText(nullptr), 1);
    EXPECT_EQ(TakeClipboard(), "(null)");
}

TEST_F(PlatOffscreenTest, TextInputRunsFromStartToStop)
{
    PlatWindow* const window = Open(320, 200, 0);
    ASSERT_NE(window, nullptr);
    PlatTextInputStart(window, 10, 20, 100, 16);
    EXPECT_TRUE(SDL_TextInputActive(window->mWindow));
    SDL_Rect area{};
    int cursor = -1;
    ASSERT_TRUE(SDL_GetTextInputArea(window->mWindow, &area, &cursor));
    EXPECT_EQ(area.x, 10);
    EXPECT_EQ(area.y, 20);
    EXPECT_EQ(area.w, 100);
    EXPECT_EQ(area.h, 16);
    EXPECT_EQ(cursor, 0);
    PlatTextInputCancel(window);
    // Cancelling without a window must be harmless.
    PlatTextInputCancel(nullptr);
    PlatTextInputStop(window);
    EXPECT_FALSE(SDL_TextInputActive(window->mWindow));
}

} // namespace
