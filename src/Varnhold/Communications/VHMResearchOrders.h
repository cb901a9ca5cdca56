// The orders that change what buildings produce and what casters cast: queue a technology in the
// selected producers, take it out again (or switch just-in-time manufacturing), buy an
// improvement of a unit type, take one out of the queue, cast a calamity, and create a unit for
// free with the unit-hack tool.
#pragma once

#include <cstdint>

#include "VHMessage.h"

// The technology whose casters all cast together.
constexpr int32_t kVHTechnologyMassCast = 1916;
// The sounds of the refusals the local player hears.
constexpr unsigned long kVHSoundRefusal = 520;

// A message naming a unit and a technology or improvement.
class VHMUnitTechnologyOrder : public VHMessage
{
public:
    VHMUnitTechnologyOrder(uint8_t inType, uint32_t inTargetID, int32_t inTechnology)
        : VHMessage(inType), mTargetID(inTargetID), mTechnology(inTechnology)
    {}

    uint32_t mTargetID;
    int32_t mTechnology;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mTargetID);
        VHCodeInt32(coder, mTechnology);
    }
};

// Queues the technology in the selected producers of the clicked building's kind: once in each
// (five times with mRepeat 1), or once in one of them for an epoch advance and the other
// technologies only one building researches.
class VHMResearchTechnology : public VHMUnitTechnologyOrder
{
public:
    explicit VHMResearchTechnology(uint32_t inTargetID = 0, int32_t inTechnology = 0,
                                   uint8_t inRepeat = 0)
        : VHMUnitTechnologyOrder(kVHMResearchTechnology, inTargetID, inTechnology),
          mRepeat(inRepeat)
    {}
    void Execute() override;
    static void ExecuteBody(VHMResearchTechnology* message);
    const char* GetMessageLabel() const override { return "Research Technology"; }

    uint8_t mRepeat;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHMUnitTechnologyOrder::CodeFields(coder);
        coder.U8(mRepeat);
    }
};

// Takes the technology out of the queues of the selected buildings of the clicked building's type
// (five times with mRepeat 1), or switches their just-in-time manufacturing (mToggleJIT 1).
class VHMRemoveTechnology : public VHMUnitTechnologyOrder
{
public:
    explicit VHMRemoveTechnology(uint32_t inTargetID = 0, int32_t inTechnology = 0,
                                 uint8_t inToggleJIT = 0, uint8_t inRepeat = 0)
        : VHMUnitTechnologyOrder(kVHMRemoveTechnology, inTargetID, inTechnology),
          mToggleJIT(inToggleJIT), mRepeat(inRepeat)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Remove Technology"; }

    uint8_t mToggleJIT;
    uint8_t mRepeat;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHMUnitTechnologyOrder::CodeFields(coder);
        coder.U8(mToggleJIT);
        coder.U8(mRepeat);
    }
};

// Queues an improvement of the type of the sender's unit (the technology field holds the
// improvement).
class VHMImproveUnit : public VHMUnitTechnologyOrder
{
public:
    explicit VHMImproveUnit(uint32_t inTargetID = 0, int32_t inImprovement = 0)
        : VHMUnitTechnologyOrder(kVHMImproveUnit, inTargetID, inImprovement)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Upgrade Unit"; }
};

// Takes an improvement of the unit's type out of the sender's queue, once for every selected unit
// of the type.
class VHMRemoveImprovement : public VHMUnitTechnologyOrder
{
public:
    explicit VHMRemoveImprovement(uint32_t inTargetID = 0, int32_t inImprovement = 0)
        : VHMUnitTechnologyOrder(kVHMRemoveImprovement, inTargetID, inImprovement)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Remove Improvement"; }
};

// The selected casters of the calamity's technology cast it on the target unit (-1: none) or the
// tile: the first that can, or all that can for the mass-cast technology.
class VHMCastCalamity : public VHMessage
{
public:
    VHMCastCalamity() : VHMessage(kVHMCastCalamity) {}
    VHMCastCalamity(uint32_t inCasterID, int32_t inTargetID, int32_t inTileX, int32_t inTileY,
                    int32_t inTechnology)
        : VHMessage(kVHMCastCalamity), mCasterID(inCasterID), mTargetID(inTargetID),
          mTileX(inTileX), mTileY(inTileY), mTechnology(inTechnology)
    {}
    void Execute() override;
    static void ExecuteBody(VHMCastCalamity* message);
    const char* GetMessageLabel() const override { return "Cast Calamity"; }

    uint32_t mCasterID = 0;
    int32_t mTargetID = -1;
    int32_t mTileX = 0;
    int32_t mTileY = 0;
    int32_t mTechnology = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mCasterID);
        VHCodeInt32(coder, mTargetID);
        VHCodeInt32(coder, mTileX);
        VHCodeInt32(coder, mTileY);
        VHCodeInt32(coder, mTechnology);
    }
};

// The unit-hack tool: a unit of a class table row (at or past the table's end: the sender's hack
// unit class) for a player at a point, made at once and complete. Taken only while cheats are
// allowed or the scenario editor is open, and only for a player present in the world.
class VHMHackANewUnit : public VHMessage
{
public:
    VHMHackANewUnit() : VHMessage(kVHMHackANewUnit) {}
    VHMHackANewUnit(int32_t inClassIndex, float inX, float inY, uint8_t inPlayerIndex)
        : VHMessage(kVHMHackANewUnit), mClassIndex(inClassIndex), mX(inX), mY(inY),
          mPlayerIndex(inPlayerIndex)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Hack A New Unit"; }

    int32_t mClassIndex = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    uint8_t mPlayerIndex = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeInt32(coder, mClassIndex);
        VHCodeFloat(coder, mX);
        VHCodeFloat(coder, mY);
        coder.U8(mPlayerIndex);
    }
};

// Whether the player is this machine's player.
bool VHIsLocalPlayer(const VHPlayer* player);
// Plays a sound object of the sound table on this machine (no simulated state changes).
void VHPlayLocalSound(unsigned long soundObject);
