// The edict vote: a player proposes an edict, every player votes with a weight, and the host
// announces the result once every vote is in. The host counts the votes (VHServer); an enacted
// edict has no further effect on the world.
#pragma once

#include "VHMessage.h"

// Opens the vote on an edict: on every machine the edict becomes the world's current proposal
// unless one is being voted on.
class VHMEdictProposal : public VHMessage
{
public:
    explicit VHMEdictProposal(uint16_t inEdict = 0) : VHMessage(kVHMEdictProposal), mEdict(inEdict)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Edict Proposal"; }

    uint16_t mEdict;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U16(mEdict); }
};

// One player's vote: in favour (1) or against, with its weight.
class VHMEdictVote : public VHMessage
{
public:
    VHMEdictVote(uint16_t inEdict = 0, uint8_t inYes = 0, uint8_t inWeight = 0)
        : VHMessage(kVHMEdictVote), mEdict(inEdict), mYes(inYes), mWeight(inWeight)
    {}
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Edict Vote"; }

    uint16_t mEdict;
    uint8_t mYes;
    uint8_t mWeight;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U16(mEdict);
        coder.U8(mYes);
        coder.U8(mWeight);
    }
};

// The host's announcement of a closed vote with its two totals.
class VHMNewEdictEnacted : public VHMessage
{
public:
    VHMNewEdictEnacted(uint16_t inEdict = 0, uint16_t inYes = 0, uint16_t inNo = 0,
                       uint8_t inEnacted = 0)
        : VHMessage(kVHMNewEdictEnacted), mEdict(inEdict), mYesVotes(inYes), mNoVotes(inNo),
          mEnacted(inEnacted)
    {}
    void Execute() override {}
    const char* GetMessageLabel() const override { return "New Edict Enabled"; }

    uint16_t mEdict;
    uint16_t mYesVotes;
    uint16_t mNoVotes;
    uint8_t mEnacted;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U16(mEdict);
        coder.U16(mYesVotes);
        coder.U16(mNoVotes);
        coder.U8(mEnacted);
    }
};

// A player's wish to propose an edict; carried, with no effect.
class VHMEdictPreProposal : public VHMessage
{
public:
    explicit VHMEdictPreProposal(uint16_t inEdict = 0)
        : VHMessage(kVHMEdictPreProposal), mEdict(inEdict)
    {}
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Edict Pre-Proposal"; }

    uint16_t mEdict;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U16(mEdict); }
};

// The answer to a pre-proposal; carried, with no effect.
class VHMEdictPreProposalResponse : public VHMessage
{
public:
    VHMEdictPreProposalResponse(uint16_t inEdict = 0, uint16_t inAnswer = 0)
        : VHMessage(kVHMEdictPreProposalResponse), mEdict(inEdict), mAnswer(inAnswer)
    {}
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Edict Pre-Proposal Response"; }

    uint16_t mEdict;
    uint16_t mAnswer;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U16(mEdict);
        coder.U16(mAnswer);
    }
};
