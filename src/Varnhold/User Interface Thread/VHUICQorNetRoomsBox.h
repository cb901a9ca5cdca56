// The online service's chat rooms: name, description, number of games and of players per line,
// filled by the online glue's room-list update in the order the rooms come.
#pragma once

#include <cstdint>

#include "GEText.h"
#include "UIListBox.h"
#include "UWideString.h"

struct VHUICQNRBLine
{
    UWideString mName;
    UWideString mDescription;
    int64_t mPlayers = 0;
    int64_t mGames = 0;
};

class VHUICQorNetRoomsBox : public UIListBox<VHUICQNRBLine>
{
public:
    VHUICQorNetRoomsBox(unsigned long id, unsigned long lineHeight, const GE2DPoint& topLeft,
                        unsigned long width, unsigned long height, UIForm* form,
                        unsigned long formSlot, unsigned long border, GEFont* font = nullptr);

    // The copy step, then the row text back to white in the list font.
    void CopyData() override;
    // The scroll bar's text, then each copied row in its columns: name, description, games and
    // players.
    ESResult DrawTextA() override;

    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}

private:
    GEText mLineText;
    GEText mLineStyle;
};
