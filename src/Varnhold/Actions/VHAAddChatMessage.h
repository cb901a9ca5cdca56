// A line of the game-setup screen's chat, posted when the staging chat message runs: the line goes
// to the end of the screen's chat list. The view follows the new line unless another player's
// line arrives while the local player has scrolled back to read.
#pragma once

#include "UWideString.h"
#include "VHAction.h"

class VHAAddChatMessage : public VHAction
{
public:
    VHAAddChatMessage() = default;
    VHAAddChatMessage(const UWideString& text, bool isOwnMessage)
        : mText(text), mIsOwnMessage(isOwnMessage)
    {}

    void Virtual4() override;
    void Virtual8() override {}

    UWideString mText;
    // The line was sent by the local player.
    bool mIsOwnMessage = false;
};
