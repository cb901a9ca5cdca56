// Chat and flares: the staging screen's chat line, the in-game chat line that each machine shows
// or not from the sender's chat settings, the two messages that change those settings (so that
// they are alike on every machine), and the flare that marks a tile for the sender and its allies.
#pragma once

#include "UWideString.h"
#include "VHMessage.h"

class VHPlayer;

// Chat types of a player's lines.
constexpr int64_t kVHChatAll = 0;
constexpr int64_t kVHChatAllies = 1;
constexpr int64_t kVHChatEnemies = 2;
constexpr int64_t kVHChatCustom = 3;

// Whether the local player sees a line of the sender's (both present): the sender always sees its
// own; then by the sender's chat type, stance and custom recipients; an observer's line reaches
// observers only.
bool VHChatReaches(const VHPlayer& sender, const VHPlayer& local);

// A line of the staging screen (the sender's name, ": " and the typed text).
class VHMChat : public VHMessage
{
public:
    explicit VHMChat(const UWideString& inText = UWideString())
        : VHMessage(kVHMChat), mSpare(0), mText(inText)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Chat"; }

    uint8_t mSpare;
    UWideString mText;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mSpare);
        coder.Text(mText);
    }
};

// A line of the game's chat box; may be sent after the sender has left the game.
class VHMInGameChat : public VHMessage
{
public:
    explicit VHMInGameChat(const UWideString& inText = UWideString())
        : VHMessage(kVHMInGameChat), mText(inText)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "In Game Chat"; }

    UWideString mText;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.Text(mText); }
};

// The sender's chat type (0 all, 1 allies, 2 enemies, 3 custom).
class VHMSelectPlayerChatType : public VHMessage
{
public:
    explicit VHMSelectPlayerChatType(uint32_t inType = 0)
        : VHMessage(kVHMSelectPlayerChatType), mChatType(inType)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select Player Chat Type"; }

    uint32_t mChatType;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mChatType); }
};

// Whether one player (by index) receives the sender's custom chat.
class VHMSelectCustomPlayerForChat : public VHMessage
{
public:
    VHMSelectCustomPlayerForChat(uint32_t inPlayer = 0, uint8_t inReceives = 0)
        : VHMessage(kVHMSelectCustomPlayerForChat), mPlayer(inPlayer), mReceives(inReceives)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select Custom Player For Chat"; }

    uint32_t mPlayer;
    uint8_t mReceives;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mPlayer);
        coder.U8(mReceives);
    }
};

// A flare at a tile: an alert of kind 3 for the sender and each of its allies.
class VHMSendFlare : public VHMessage
{
public:
    VHMSendFlare(int32_t inX = 0, int32_t inY = 0) : VHMessage(kVHMSendFlare), mX(inX), mY(inY) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Send Flare"; }

    int32_t mX;
    int32_t mY;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeInt32(coder, mX);
        VHCodeInt32(coder, mY);
    }
};
