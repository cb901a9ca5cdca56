// The messages that act on a player's groups as a whole: the twenty saved groups (the number-key
// groups), the patrol groups, the selection's formation, and halting or stopping what the
// selection does. Adding a saved group to the selection and selecting a saved group are selection
// messages (run at once on the sender's machine, allowed while paused); the others are orders.
#pragma once

#include <cstdint>

#include "VHMessage.h"

// The collision-sphere tuning mode that the renderer shows and the tuning message changes: 9 the
// classes' collision radius, 10 their second collision value, anything else nothing (starts at 0).
extern long gCollisionSphereMode;
constexpr long kVHCollisionSphereRadiusMode = 9;
constexpr long kVHCollisionSphereSecondMode = 10;

// A message about one saved group, by its index 0 to 19 (20 and more name none).
class VHMSavedGroupMessage : public VHMessage
{
public:
    VHMSavedGroupMessage(uint8_t inType, uint8_t inIndex) : VHMessage(inType), mIndex(inIndex) {}

    uint8_t mIndex;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mIndex); }
};

// Every unit of the saved group that the selection lacks joins it, in the saved group's order.
class VHMSavedGroupAddSelection : public VHMSavedGroupMessage
{
public:
    explicit VHMSavedGroupAddSelection(uint8_t inIndex = 0)
        : VHMSavedGroupMessage(kVHMSavedGroupAddSelection, inIndex)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Add Selection To Saved Group"; }
};

// A selection with units becomes the saved group; an empty one leaves the saved group as it was.
class VHMSavedGroupCreate : public VHMSavedGroupMessage
{
public:
    explicit VHMSavedGroupCreate(uint8_t inIndex = 0)
        : VHMSavedGroupMessage(kVHMSavedGroupCreate, inIndex)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Create Saved Group"; }
};

class VHMSavedGroupClear : public VHMSavedGroupMessage
{
public:
    explicit VHMSavedGroupClear(uint8_t inIndex = 0)
        : VHMSavedGroupMessage(kVHMSavedGroupClear, inIndex)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Clear Saved Group"; }
};

// The selection becomes the saved group; on the sender's own machine the interface follows it
// (and with the centre flag 1 the camera moves to its first unit).
class VHMSavedGroupSelect : public VHMessage
{
public:
    explicit VHMSavedGroupSelect(uint8_t inIndex = 0, uint8_t inCentre = 0)
        : VHMessage(kVHMSavedGroupSelect), mIndex(inIndex), mCentre(inCentre)
    {}
    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select Saved Group"; }

    uint8_t mIndex;
    uint8_t mCentre;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U8(mIndex);
        coder.U8(mCentre);
    }
};

// The patrol route of an acting unit offers its points to the sender's selection.
class VHMSelectPatrolGroup : public VHMessage
{
public:
    explicit VHMSelectPatrolGroup(uint32_t inUnitID = 0)
        : VHMessage(kVHMSelectPatrolGroup), mUnitID(inUnitID)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Select Patrol Group"; }

    uint32_t mUnitID;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mUnitID); }
};

// Every selected unit of the sender's drops its goals and idles.
class VHMHaltSelectedGroup : public VHMessage
{
public:
    VHMHaltSelectedGroup() : VHMessage(kVHMHaltSelectedGroup) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Halt Selected Group"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// Every living selected unit of the sender's stops: an aircraft in flight is held where it is, any
// other unit halts.
class VHMStopActiveGroup : public VHMessage
{
public:
    VHMStopActiveGroup() : VHMessage(kVHMStopActiveGroup) {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Stop Active Group"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};

// The selection (and the active group of its first unit) takes a formation of the kind.
class VHMChangeFormation : public VHMessage
{
public:
    explicit VHMChangeFormation(uint32_t inKind = 0, uint8_t inFlag = 0)
        : VHMessage(kVHMChangeFormation), mKind(inKind), mFlag(inFlag)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "ChangeFormation"; }

    uint32_t mKind;
    uint8_t mFlag;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mKind);
        coder.U8(mFlag);
    }
};

// A tuning aid: grows (1) or shrinks (other) the collision value of the first selected unit's
// class that the collision-sphere mode shows.
class VHMChangeSelectedUnitCollisionSphere : public VHMessage
{
public:
    explicit VHMChangeSelectedUnitCollisionSphere(uint8_t inDirection = 0)
        : VHMessage(kVHMChangeSelectedUnitCollisionSphere), mDirection(inDirection)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "ChangeSelectedUnitCollisionSphere"; }

    uint8_t mDirection;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U8(mDirection); }
};
