// Tribute and diplomacy: resources paid to another player (the payer's stock was already taken by
// the diplomacy screen's resource messages) and a player's stance towards another.
#pragma once

#include "VHMessage.h"

// Resource kinds as the players count them.
constexpr long kVHResourceFood = 2;
constexpr long kVHResourceWood = 3;
constexpr long kVHResourceStone = 4;
constexpr long kVHResourceGold = 5;
constexpr long kVHResourceIron = 6;
// The rows of a player's tribute totals (mTributes), each by resource kind - 2.
constexpr long kVHTributePaid = 0;
constexpr long kVHTributeReceived = 1;

// The amounts go to the recipient and into both players' tribute totals and statistics (17 paid,
// 18 received); the payer's and the recipient's machines write a chat line of it.
class VHMPayTribute : public VHMessage
{
public:
    VHMPayTribute() : VHMessage(kVHMPayTribute) {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Pay Tribute"; }

    uint32_t mFood = 0;
    uint32_t mGold = 0;
    uint32_t mIron = 0;
    uint32_t mStone = 0;
    uint32_t mWood = 0;
    uint8_t mRecipient = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mFood);
        coder.U32(mGold);
        coder.U32(mIron);
        coder.U32(mStone);
        coder.U32(mWood);
        coder.U8(mRecipient);
    }
};

// The sender's stance towards another player (0 friendly, anything else hostile), announced in
// the chat log on every machine.
class VHMSetDiplomaticStance : public VHMessage
{
public:
    VHMSetDiplomaticStance(uint32_t inOther = 0, int32_t inStance = 0)
        : VHMessage(kVHMSetDiplomaticStance), mOther(inOther), mStance(inStance)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Set Diplomatic Stance"; }

    uint32_t mOther;
    int32_t mStance;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mOther);
        VHCodeInt32(coder, mStance);
    }
};
