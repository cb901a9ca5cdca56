// Player state messages that the simulation sends: the civilization timer's warning and its end.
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
