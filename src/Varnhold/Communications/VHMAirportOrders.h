// The orders of aircraft and of the buildings that launch them: send one aircraft out at once
// (scramble), give an airport's aircraft queues a standing order, clear those orders, send
// aircraft back to a new home base, and lengthen an aircraft queue's timer. The airport of unit
// type 66 keeps, besides its order queue 0, the goal queues 1 to 3, one per aircraft queue, each
// with a timer; the landing and take-off queues belong to air traffic control.
#pragma once

#include <cstdint>

#include "VHMessage.h"

class VHComplexUnit;
class VHUnitGoal;

// The aircraft goes to the point at once: its queues are cleared, it takes a move there in its
// order queue and a copy in queue 1, whose timer gains a second.
class VHMScrambleAircraft : public VHMessage
{
public:
    VHMScrambleAircraft() : VHMessage(kVHMScrambleAircraft) {}
    VHMScrambleAircraft(int32_t inTileX, int32_t inTileY, uint32_t inTargetID)
        : VHMessage(kVHMScrambleAircraft), mTileX(inTileX), mTileY(inTileY), mTargetID(inTargetID)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Scramble Aircraft"; }

    int32_t mTileX = 0;
    int32_t mTileY = 0;
    uint32_t mTargetID = 0;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// Airport commands: 8, 9 and 10 set the queues 1, 2 and 3; 14, 13 and 12 set them and restart
// their timers at 60 s; 15 sets all three (3, 2, 1) and restarts them. Any other command gives no
// order.
constexpr int32_t kVHAirportCommandQueue1 = 8;
constexpr int32_t kVHAirportCommandQueue2 = 9;
constexpr int32_t kVHAirportCommandQueue3 = 10;
constexpr int32_t kVHAirportCommandTimedQueue3 = 12;
constexpr int32_t kVHAirportCommandTimedQueue2 = 13;
constexpr int32_t kVHAirportCommandTimedQueue1 = 14;
constexpr int32_t kVHAirportCommandAllQueues = 15;

// A standing order for the aircraft queues of the selected type-66 airports: a move to the point,
// or an attack on a visible enemy that the queue's aircraft can damage.
class VHMSetAirportCommand : public VHMessage
{
public:
    VHMSetAirportCommand() : VHMessage(kVHMSetAirportCommand) {}
    VHMSetAirportCommand(float inX, float inY, int32_t inCommand, int32_t inTargetID,
                         uint8_t inAppend)
        : VHMessage(kVHMSetAirportCommand), mX(inX), mY(inY), mCommand(inCommand),
          mTargetID(inTargetID), mAppend(inAppend)
    {}
    void Execute() override;
    static void ExecuteBody(VHMSetAirportCommand* message);
    const char* GetMessageLabel() const override { return "Set Airport Command"; }

    // The prototype goal of the order (null when the target id names no unit); the caller owns it.
    VHUnitGoal* MakeGoal() const;

    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mCommand = 0;
    int32_t mTargetID = -1;
    uint8_t mAppend = 0;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// The standing orders of the selected airports, air bases and aircraft are cleared.
class VHMClearAirportCommands : public VHMessage
{
public:
    VHMClearAirportCommands() : VHMessage(kVHMClearAirportCommands) {}
    void Execute() override;
    static void ExecuteBody(VHMClearAirportCommands* message);
    const char* GetMessageLabel() const override { return "Clear Airport Commands"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The selected flying aircraft take a new home base and, unless they keep flying, end their
// flight.
class VHMReturnToBase : public VHMessage
{
public:
    VHMReturnToBase() : VHMessage(kVHMReturnToBase) {}
    VHMReturnToBase(uint32_t inTargetID, uint8_t inKeepFlying)
        : VHMessage(kVHMReturnToBase), mTargetID(inTargetID), mKeepFlying(inKeepFlying)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Return To Base"; }

    uint32_t mTargetID = 0;
    uint8_t mKeepFlying = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mTargetID);
        coder.U8(mKeepFlying);
    }
};

// The timer of a goal queue (1 to 3) of the selected type-66 airports grows by 60 s when that
// queue holds a goal.
class VHMIncrementRallyTimer : public VHMessage
{
public:
    VHMIncrementRallyTimer() : VHMessage(kVHMIncrementRallyTimer) {}
    explicit VHMIncrementRallyTimer(uint8_t inQueueIndex)
        : VHMessage(kVHMIncrementRallyTimer), mQueueIndex(inQueueIndex)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Increment Rally Timer"; }

    uint8_t mQueueIndex = 0;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mQueueIndex); }
};
