// Player state messages: the civilization timer's warning and its end, which the simulation
// sends, and the cheats that the chat box sends.
#pragma once

#include "VHMessage.h"

// Kind 1: the civilization timer warns; kind 0: its time is up. Each machine's own choice of a
// civilization is settled by the civilization builder, which reacts to it; until then it carries
// the kind only.
class VHMCivTimerExpired : public VHMessage
{
public:
    explicit VHMCivTimerExpired(uint8_t inKind = 0) : VHMessage(kVHMCivTimerExpired), mKind(inKind)
    {}

    void Execute() override {}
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

// The sender's world-visible flag toggles; the local player's minimap is drawn again.
class VHMMakeWorldVisible : public VHMessage
{
public:
    VHMMakeWorldVisible() : VHMessage(kVHMMakeWorldVisible) {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Make World Visible"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};
