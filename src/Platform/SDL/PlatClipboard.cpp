// The clipboard and the input-method text area.
#include "PlatClipboard.h"

#include "PlatGameText.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>

int PlatClipboardSetText(const char* text)
{
    return SDL_SetClipboardText(PlatTextToUTF8(text).c_str()) ? 1 : 0;
}

char* PlatClipboardGetText()
{
    char* const utf8 = SDL_GetClipboardText();
    if (!utf8)
        return nullptr;
    const size_t length = std::strlen(utf8);
    char* result = nullptr;
    // Empty text is answered like no text, with null; so is a failed malloc. SDL's own buffer is
    // freed in each of these cases.
    if (length > 0) {
        result = static_cast<char*>(std::malloc(length + 1));
        if (result)
            ToGameText(utf8, result, length + 1);
    }
    SDL_free(utf8);
    return result;
}

// Needs a window, unlike PlatTextInputCancel. The area is set first so that it is in place when
// input starts.
void PlatTextInputStart(PlatWindow* window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const SDL_Rect area{x, y, width, height};
    SDL_SetTextInputArea(window->mWindow, &area, 0);
    SDL_StartTextInput(window->mWindow);
}

void PlatTextInputStop(PlatWindow* window)
{
    SDL_StopTextInput(window->mWindow);
}

void PlatTextInputCancel(PlatWindow* window)
{
    // With no window given and none focused, there is nothing to cancel.
    SDL_Window* const target = window ? window->mWindow : SDL_GetKeyboardFocus();
    if (target)
        SDL_ClearComposition(target);
}
