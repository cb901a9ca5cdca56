// Player state messages: resigning, the cheats that the chat box sends, the resources that the
// diplomacy screen takes and gives back, the epoch, the civilization timer's warning and its end
// (which the host's simulation sends), the civilization builder's request and purchase, and the
// cheat that shows the whole world.
#pragma once

#include <vector>

#include "UWideString.h"
#include "VHMessage.h"

// Kind 1: the civilization timer warns; kind 0: its time is up, and every other player's builder
// counts as finished. It concerns each machine's own player, unless that one has settled its
// choice or left the game.
class VHMCivTimerExpired : public VHMessage
{
public:
    explicit VHMCivTimerExpired(uint8_t inKind = 0) : VHMessage(kVHMCivTimerExpired), mKind(inKind)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Civ Timer Expired"; }

    uint8_t mKind;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mKind); }
};

// A cheat word typed by the sender: ApplyCheatCode for the sender's player with the code and the
// value typed after the word.
class VHMCheatCode : public VHMessage
{
public:
    explicit VHMCheatCode(uint32_t inCode = 0, uint32_t inValue = 0)
        : VHMessage(kVHMCheatCode), mCode(inCode), mValue(inValue)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Cheat Code"; }

    uint32_t mCode;
    uint32_t mValue;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mCode);
        coder.U32(mValue);
    }
};

// The sender's world-visible flag toggles, in a game that allows cheats; the local player's
// minimap is drawn again.
class VHMMakeWorldVisible : public VHMessage
{
public:
    VHMMakeWorldVisible() : VHMessage(kVHMMakeWorldVisible) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Make World Visible"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The sender leaves the game, lost; the other machines announce it. A player already out changes
// nothing.
class VHMResign : public VHMessage
{
public:
    VHMResign() : VHMessage(kVHMResign) {}

    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Resign"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The diplomacy screen takes (flag 0) or gives back (flag 1) an amount of a resource of the
// sender's player while a tribute is raised or lowered. Only the sender's own player is changed;
// a take needs the stock, and a give-back returns at most what the earlier takes still hold.
class VHMAddRemoveResources : public VHMessage
{
public:
    VHMAddRemoveResources(uint32_t inAmount = 0, int32_t inPlayer = 0, int32_t inKind = 0,
                          uint8_t inGiveBack = 0)
        : VHMessage(kVHMAddRemoveResources), mAmount(inAmount), mPlayer(inPlayer), mKind(inKind),
          mGiveBack(inGiveBack)
    {}

    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Add Remove Resources"; }

    uint32_t mAmount;
    int32_t mPlayer;
    int32_t mKind;
    uint8_t mGiveBack;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mAmount);
        VHCodeInt32(coder, mPlayer);
        VHCodeInt32(coder, mKind);
        coder.U8(mGiveBack);
    }
};

// The sender advances one epoch, in a game that allows cheats.
class VHMIncrementEpic : public VHMessage
{
public:
    VHMIncrementEpic() : VHMessage(kVHMIncrementEpic) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Increment Epic"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The civilization builder's choice: a player, the name's text id (0: the name below), the
// upgrade ids (at most 255) and the name.
class VHMCivUpgrades : public VHMessage
{
public:
    VHMCivUpgrades(uint8_t inType, uint8_t inPlayer, const std::vector<unsigned short>& inUpgrades,
                   const UWideString& inName, uint32_t inNameID)
        : VHMessage(inType), mPlayer(inPlayer), mNameID(inNameID), mUpgrades(inUpgrades),
          mName(inName)
    {}

    bool GetCanSendWhilePaused() const override { return true; }
    void SetName(const UWideString& inName) { mName = inName; }

    uint8_t mPlayer;
    uint32_t mNameID;
    std::vector<unsigned short> mUpgrades;
    UWideString mName;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// A request to the host, which checks it and buys it or refuses it in the chat.
class VHMCivUpgradesRequested : public VHMCivUpgrades
{
public:
    VHMCivUpgradesRequested(uint8_t inPlayer = 0,
                            const std::vector<unsigned short>& inUpgrades = {},
                            const UWideString& inName = UWideString(), uint32_t inNameID = 0)
        : VHMCivUpgrades(kVHMCivUpgradesRequested, inPlayer, inUpgrades, inName, inNameID)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override
    {
        return "Civilization Builder requesting upgrades from server";
    }
};

// The host's purchase, applied on every machine once checked again.
class VHMCivUpgradesPurchased : public VHMCivUpgrades
{
public:
    VHMCivUpgradesPurchased(uint8_t inPlayer = 0,
                            const std::vector<unsigned short>& inUpgrades = {},
                            const UWideString& inName = UWideString(), uint32_t inNameID = 0)
        : VHMCivUpgrades(kVHMCivUpgradesPurchased, inPlayer, inUpgrades, inName, inNameID)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override
    {
        return "Civilization Builder upgrades validated and purchased from server";
    }
};
