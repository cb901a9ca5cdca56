// The orders that set standing orders and states on units or remove them: the rally goals of
// production buildings, the units' behaviour, gate locks, deleting, disbanding and
// self-destruction. Units of the selection that the sender does not own are left alone.
#pragma once

#include <cstdint>
#include <vector>

#include "VHMessage.h"

class VHComplexUnit;

// The units of the sender's simulated selection that the sender owns, in selection order (a copy:
// the orders may change the selection as they go). Empty without a sender or a selection.
std::vector<VHComplexUnit*> VHOrderOwnSelection(const VHPlayer* sender);

// The command of a unit class's list that offers self-destruction, and the one that offers the
// behaviour choice (among the first eight slots).
constexpr long kVHCommandSelfDestruct = 28;
constexpr long kVHCommandBehavior = 29;
// The graphic effect of a disbanded unit and the sound the disbanding player hears.
constexpr unsigned long kVHEffectDisband = 188;
constexpr unsigned long kVHSoundDisband = 14;
// The world table's row of the refund fraction of a deleted unfinished building.
constexpr unsigned long kVHWorldRowDeleteRefund = 45;

// Sets the rally goals of the selected production buildings of the rallier's kind from the
// clicked point and unit (-1: none); mAppend 1 adds them behind the present ones.
class VHMSetRallyGoal : public VHMessage
{
public:
    VHMSetRallyGoal() : VHMessage(kVHMSetRallyGoal) {}
    VHMSetRallyGoal(float inX, float inY, int32_t inTargetID, int32_t inRallierID, uint8_t inAppend)
        : VHMessage(kVHMSetRallyGoal), mX(inX), mY(inY), mTargetID(inTargetID),
          mRallierID(inRallierID), mAppend(inAppend)
    {}
    void Execute() override;
    static void ExecuteBody(VHMSetRallyGoal* message);
    const char* GetMessageLabel() const override { return "Set Rally Goal"; }

    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mTargetID = -1;
    int32_t mRallierID = 0;
    uint8_t mAppend = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeFloat(coder, mX);
        VHCodeFloat(coder, mY);
        VHCodeInt32(coder, mTargetID);
        VHCodeInt32(coder, mRallierID);
        coder.U8(mAppend);
    }
};

// The selected units that offer the behaviour choice take row mBehavior of the behaviour table; a
// row outside the table is ignored.
class VHMSetUnitBehavior : public VHMessage
{
public:
    explicit VHMSetUnitBehavior(uint32_t inBehavior = 0)
        : VHMessage(kVHMSetUnitBehavior), mBehavior(inBehavior)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Set Unit Behavior"; }

    uint32_t mBehavior;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mBehavior); }
};

// A message with one flag byte after the selection sequence.
class VHMFlagOrder : public VHMessage
{
public:
    VHMFlagOrder(uint8_t inType, uint8_t inFlag) : VHMessage(inType), mFlag(inFlag) {}

    uint8_t mFlag;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mFlag); }
};

// Locks (1) or unlocks (0) the selected units, a gate with its second and fourth parts.
class VHMLockUnlock : public VHMFlagOrder
{
public:
    explicit VHMLockUnlock(uint8_t inLocked = 0) : VHMFlagOrder(kVHMLockUnlock, inLocked) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Lock Unlock"; }
};

// Deletes the first selected unit (mAll 1: every selected unit); an unfinished building gives
// back the world table's fraction of its cost.
class VHMKillUnit : public VHMFlagOrder
{
public:
    explicit VHMKillUnit(uint8_t inAll = 0) : VHMFlagOrder(kVHMKillUnit, inAll) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Delete Unit"; }
};

// Disbands the selected units that may be disbanded, for three quarters of their cost scaled by
// their health.
class VHMDisband : public VHMessage
{
public:
    VHMDisband() : VHMessage(kVHMDisband) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Disband"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The selected units that can destroy themselves do.
class VHMSelfDestruct : public VHMessage
{
public:
    VHMSelfDestruct() : VHMessage(kVHMSelfDestruct) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Self Destruct"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};
