// The orders that move units and send them to fight: attack a unit, attack the ground, move to a
// point, patrol, add a patrol point, explore, and set the computer players on a player. Unit
// orders act on the sender's simulated selection through the order pass: one active group per
// movement domain (air first), each with its own goal, plan and acknowledgement draw.
#pragma once

#include <cstdint>

#include "VHMessage.h"

class VHActiveGroup;
class VHComplexUnit;
class VHUnit;

// The target id that stands for "none given": the nearest town's patrol route, the selection.
constexpr uint32_t kVHMAllBits = 0xFFFFFFFFu;

// One step of the order pass: a new active group of the sender filled from its selection with the
// units of a domain (0: all). An empty group is released and null answered; any other joins the
// sender's list of active groups, which takes over the creation reference.
VHActiveGroup* VHOrderPassGroup(VHPlayer* sender, long sortFlag, long domain);
// The acknowledgement draw of a group with members: a member drawn from the simulation's
// generator (one draw). An empty group draws nothing and answers null.
VHComplexUnit* VHDrawAcknowledgement(VHActiveGroup* group);
// The acknowledgement of a group with members: the draw, then the sender has the drawn member
// answer (nothing for an empty group).
void VHAcknowledgeOrder(VHPlayer* sender, VHActiveGroup* group);
// The first unit of the sender's simulated selection, or null (also for no sender).
VHComplexUnit* VHOrderFirstUnit(VHPlayer* sender);
// The sender's player index, as the feedback and the patrol routes take it.
unsigned long VHOrderSenderIndex(const VHPlayer* sender);
// The unit the order names, if it is an acting unit; null otherwise.
VHComplexUnit* VHOrderActingUnit(uint32_t id);
VHUnit* VHOrderUnit(uint32_t id);

class VHMAttackUnit : public VHMessage
{
public:
    explicit VHMAttackUnit(uint32_t inTargetID = 0, uint8_t inQueue = 0)
        : VHMessage(kVHMAttackUnit), mTargetID(inTargetID), mQueue(inQueue)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Attack Unit"; }
    // The wire form is overridable (simulation): the three members forward through their slots,
    // whose default bodies are the message's own forms below, so a mod's module may change it.
    void ExportMessage(unsigned char** outBytes, unsigned long& outSize) const override;
    unsigned long ExportSize() const override;
    ESResult ImportMessage(const unsigned char* inBytes, unsigned long inLength) override;
    void ExportMessageBase(unsigned char** outBytes, unsigned long& outSize) const
    {
        VHMessage::ExportMessage(outBytes, outSize);
    }
    unsigned long ExportSizeBase() const { return VHMessage::ExportSize(); }
    ESResult ImportMessageBase(const unsigned char* inBytes, unsigned long inLength)
    {
        return VHMessage::ImportMessage(inBytes, inLength);
    }

    uint32_t mTargetID;
    uint8_t mQueue;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mTargetID);
        coder.U8(mQueue);
    }
};

// An order at a point of the map, in tile units.
class VHMPointOrder : public VHMessage
{
public:
    VHMPointOrder(uint8_t inType, float inX, float inY) : VHMessage(inType), mX(inX), mY(inY) {}

    float mX;
    float mY;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeFloat(coder, mX);
        VHCodeFloat(coder, mY);
    }
};

class VHMAttackGround : public VHMPointOrder
{
public:
    VHMAttackGround(float inX = 0.0f, float inY = 0.0f) : VHMPointOrder(kVHMAttackGround, inX, inY)
    {}
    void Execute() override;
    static void ExecuteBody(VHMAttackGround* message);
    const char* GetMessageLabel() const override { return "Attack Ground"; }
};

// Only the sender's own player index sets the computer players on (or to the defence of) it.
class VHMAttackPlayers : public VHMessage
{
public:
    explicit VHMAttackPlayers(uint32_t inPlayerIndex = 0, uint8_t inDefend = 0)
        : VHMessage(kVHMAttackPlayers), mPlayerIndex(inPlayerIndex), mDefend(inDefend)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Attack Players"; }

    uint32_t mPlayerIndex;
    uint8_t mDefend;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mPlayerIndex);
        coder.U8(mDefend);
    }
};

// Move to a point. Execution rewrites mX and mY to the destination it chose (the nearest tile
// inside the map, a building's footprint tile).
class VHMPathTo : public VHMessage
{
public:
    VHMPathTo() : VHMessage(kVHMPathTo) {}
    VHMPathTo(float inX, float inY, uint8_t inQueue)
        : VHMessage(kVHMPathTo), mX(inX), mY(inY), mQueue(inQueue)
    {}
    void Execute() override;
    static void ExecuteBody(VHMPathTo* message);
    const char* GetMessageLabel() const override { return "Path To"; }

    float mFacingYaw = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    uint8_t mForcedMove = 0;
    uint8_t mShouldFace = 0;
    uint8_t mQueue = 0;
    uint8_t mUseGroupMovement = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeFloat(coder, mFacingYaw);
        VHCodeFloat(coder, mX);
        VHCodeFloat(coder, mY);
        coder.U8(mForcedMove);
        coder.U8(mShouldFace);
        coder.U8(mQueue);
        coder.U8(mUseGroupMovement);
    }
};

// Join the patrol route of a unit (all bits: the nearest town's route).
class VHMPatrol : public VHMessage
{
public:
    explicit VHMPatrol(uint32_t inTargetID = 0) : VHMessage(kVHMPatrol), mTargetID(inTargetID) {}
    void Execute() override;
    static void ExecuteBody(VHMPatrol* message);
    const char* GetMessageLabel() const override { return "Patrol"; }

    uint32_t mTargetID;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mTargetID); }
};

class VHMAddPatrolPoint : public VHMPointOrder
{
public:
    VHMAddPatrolPoint(float inX = 0.0f, float inY = 0.0f)
        : VHMPointOrder(kVHMAddPatrolPoint, inX, inY)
    {}
    void Execute() override;
    static void ExecuteBody(VHMAddPatrolPoint* message);
    const char* GetMessageLabel() const override { return "Add Patrol Point"; }
};

class VHMExplore : public VHMessage
{
public:
    VHMExplore() : VHMessage(kVHMExplore) {}
    void Execute() override;
    static void ExecuteBody(VHMExplore* message);
    const char* GetMessageLabel() const override { return "Explore"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};
