// The SDL message boxes that serve PlatMessageShow and PlatMessageAsk while the window system runs.
#include "PlatGameText.h"
#include "PlatMessage.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <string>

void PlatMessageBoxShow(const char* title, const char* text, uint32_t flags)
{
    const std::string utf8Title = PlatTextToUTF8(title);
    const std::string utf8Text = PlatTextToUTF8(text);
    const SDL_MessageBoxFlags kind =
        (flags & kPlatMessageError) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(kind, utf8Title.c_str(), utf8Text.c_str(), nullptr))
        return;
    // No box can be shown (the offscreen and dummy drivers): the message goes to standard error
    // as it does without a window system, so that it is not lost.
    std::fprintf(stderr, "%s%s: %s\n", (flags & kPlatMessageError) != 0 ? "error: " : "", title,
                 text);
    std::fflush(stderr);
}

int PlatMessageBoxAsk(const char* title, const char* text)
{
    const std::string utf8Title = PlatTextToUTF8(title);
    const std::string utf8Text = PlatTextToUTF8(text);
    const SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = nullptr;
    data.title = utf8Title.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    int chosen = -1;
    if (!SDL_ShowMessageBox(&data, &chosen))
        return 0;
    return chosen == 1 ? 1 : 0;
}

void PlatMessageBoxInstall()
{
    PlatMessageSetHandler(PlatMessageBoxShow);
    PlatMessageSetAskHandler(PlatMessageBoxAsk);
}

void PlatMessageBoxRemove()
{
    PlatMessageSetHandler(nullptr);
    PlatMessageSetAskHandler(nullptr);
}
