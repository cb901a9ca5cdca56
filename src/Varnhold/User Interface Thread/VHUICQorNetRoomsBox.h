// The online service's chat rooms: name, description, number of games and of players per line,
// filled by the online glue's room-list update in the order the rooms come.
#pragma once

#include <cstdint>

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
                        unsigned long formSlot, unsigned long border);

    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
};
