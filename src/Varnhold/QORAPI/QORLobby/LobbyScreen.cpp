/*
 * Builds and throws the error for a child that a layout lacks, and draws a ping as a picture or a
 * bar gauge. DrawLobbyPing sorts out the special ping values first, so it passes only real times
 * to LobbyPingBars.
 */
#include "LobbyScreen.h"

#include "Graphics.h"
#include "Image.h"
#include "LobbyConfig.h"
#include "LobbyResources.h"
#include "QORLobby.h"

#include <cstdio>

namespace QORAPI {

int sLobbyPingCeiling = kLobbyPingCeilingUnread;

std::string LobbyBindingErrorText(const char* const name, const char* const file, const int line)
{
    // snprintf cuts an over-long child name or source path instead of writing past the text.
    char text[kLobbyBindingErrorMax + 1];
    std::snprintf(text, sizeof text, "InitComponent error: %s (%s:%d)", name != nullptr ? name : "",
                  file != nullptr ? file : "", line);
    return text;
}

void LobbyThrowBindingError(const char* const name, const char* const file, const int line)
{
    throw ConfigObjectException(LobbyBindingErrorText(name, file, line), true);
}

// Each full tenth of the ceiling costs a bar: under 5000 a ping of 1200 gives q = 2 and 8 bars,
// and 4500 or more gives 1. A ceiling of zero or less gives all 10.
int LobbyPingBars(const unsigned short ping, const int ceiling)
{
    const int q = ceiling > 0 ? static_cast<int>(ping) * 10 / ceiling : 0;
    return q <= 9 ? 10 - q : 1;
}

void DrawLobbyPing(Graphics* const graphics, const unsigned short ping, const int height,
                   const int align, const int width)
{
    if (graphics == nullptr || ping == kLobbyPingNone)
        return;
    // Until a draw finds the lobby configuration, the default ceiling applies.
    if (sLobbyPingCeiling == kLobbyPingCeilingUnread && GetLobbyConfig() != nullptr)
        sLobbyPingCeiling = GetLobbyConfig()->mPingCeiling;

    Image* image = nullptr;
    int bars = 0;
    if (ping == kLobbyPingSearching || ping == kLobbyPingQuerying)
        image = LobbyGlobal_Searching_Image.get();
    else if (ping == kLobbyPingFailed)
        image = ServerListCtrl_PingFailed_Image.get();
    else
        bars = LobbyPingBars(ping, sLobbyPingCeiling);
    const bool gauge = bars > 0;
    if (!gauge && image == nullptr)
        return;

    int x = 0;
    // Eight bars take 24 pixels: in a width of 60 they start at 18 when centred and at 36 at the
    // right end. A cell that is too narrow starts at 0.
    if (align != 0) {
        const int drawn = gauge ? 3 * bars : image->GetWidth();
        x = align == 1 ? (width - drawn) / 2 : width - drawn;
        if (x < 0)
            x = 0;
    }
    if (!gauge) {
        const int y = (height - image->GetHeight()) / 2;
        graphics->DrawImage(image, x, y < 0 ? 0 : y);
        return;
    }
    graphics->SetColor(0x10D810);
    for (int i = 0; i < bars; ++i)
        graphics->FillRect(x + 3 * i, 1, 2, height - 2);
}

} // namespace QORAPI
