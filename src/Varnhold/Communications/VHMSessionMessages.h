// The messages of the session around a running game: where each human player's machine can be
// reached (sent before the game starts, so that any machine can take over as host), the network
// slots after a host migration and the end of that migration, and the host's lag report.
#pragma once

#include "UWideString.h"
#include "VHMessage.h"

// The last lag report: in a multiplayer game bit (player index - 1) marks a lagging player.
extern uint16_t gLagStatus;

// A human player's machine: its network slot, firewall flag and address. The staging handlers
// store it; executing it changes nothing.
class VHMPlayerSlotInfo : public VHMessage
{
public:
    VHMPlayerSlotInfo(uint8_t inPlayer = 0, uint8_t inNetworkSlot = 255, uint8_t inFirewall = 0,
                      const UWideString& inAddress = UWideString())
        : VHMessage(kVHMPlayerSlotInfo, true), mPlayer(inPlayer), mNetworkSlot(inNetworkSlot),
          mBehindFirewall(inFirewall), mAddress(inAddress)
    {}
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Player Slot Info"; }

    uint8_t mPlayer;
    uint8_t mNetworkSlot;
    uint8_t mBehindFirewall;
    UWideString mAddress;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mPlayer);
        coder.U8(mNetworkSlot);
        coder.U8(mBehindFirewall);
        coder.Text(mAddress);
    }
};

// A player's network slot after a host migration (255: its machine did not come back).
class VHMMigrationSlotInfo : public VHMessage
{
public:
    VHMMigrationSlotInfo(uint8_t inPlayer = 0, uint8_t inNetworkSlot = 255)
        : VHMessage(kVHMMigrationSlotInfo, true), mPlayer(inPlayer), mNetworkSlot(inNetworkSlot)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Migration Slot Info"; }

    uint8_t mPlayer;
    uint8_t mNetworkSlot;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mPlayer);
        coder.U8(mNetworkSlot);
    }
};

// The end of a host migration: the communications object takes all input again.
class VHMGameRestarting : public VHMessage
{
public:
    VHMGameRestarting() : VHMessage(kVHMGameRestarting, true) {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Game Restarting"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The host's lag report: a mask of lagging players (multiplayer) or the number of lagging
// machines, and whether the host is resending the last turn.
class VHMLagStatus : public VHMessage
{
public:
    VHMLagStatus(uint16_t inValue = 0, uint8_t inResending = 0)
        : VHMessage(kVHMLagStatus, true), mValue(inValue), mResending(inResending)
    {}
    void Execute() override { gLagStatus = mValue; }
    const char* GetMessageLabel() const override { return "Lag Status"; }

    uint16_t mValue;
    uint8_t mResending;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U16(mValue);
        coder.U8(mResending);
    }
};
