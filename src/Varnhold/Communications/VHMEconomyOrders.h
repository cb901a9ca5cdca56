// The orders that set units to economic work: gather from a resource, deliver to a drop site,
// send citizens to the farms of a food drop site, replant the farms of a food drop site, repair
// or build a unit, and heal a unit.
#pragma once

#include <cstdint>

#include "VHMessage.h"

class VHComplexUnit;

// A message with one target unit id and, for the classes that carry it, a queue byte (1: the work
// goes behind the units' present work).
class VHMTargetOrder : public VHMessage
{
public:
    VHMTargetOrder(uint8_t inType, uint32_t inTargetID, bool inHasQueue, uint8_t inQueue)
        : VHMessage(inType), mTargetID(inTargetID), mQueue(inQueue), mHasQueue(inHasQueue)
    {}

    uint32_t mTargetID;
    uint8_t mQueue;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mTargetID);
        if (mHasQueue)
            coder.U8(mQueue);
    }

private:
    bool mHasQueue;
};

class VHMGatherResource : public VHMTargetOrder
{
public:
    explicit VHMGatherResource(uint32_t inTargetID = 0, uint8_t inQueue = 0)
        : VHMTargetOrder(kVHMGatherResource, inTargetID, true, inQueue)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Gather Resource"; }
};

class VHMDropoffResource : public VHMTargetOrder
{
public:
    explicit VHMDropoffResource(uint32_t inTargetID = 0)
        : VHMTargetOrder(kVHMDropoffResource, inTargetID, false, 0)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Dropoff Resource"; }
};

// The selected citizens go to the free farms around a food drop site (the queue byte travels but
// is not used).
class VHMSmartFarmers : public VHMTargetOrder
{
public:
    explicit VHMSmartFarmers(uint32_t inTargetID = 0, uint8_t inQueue = 0)
        : VHMTargetOrder(kVHMSmartFarmers, inTargetID, true, inQueue)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Smart Farmers"; }
};

// Replants the farms of a food drop site (all bits: of the food drop sites in the selection).
// The unit code hands one with a new site's id to the communications object as local input.
class VHMReplantFarms : public VHMTargetOrder
{
public:
    VHMReplantFarms() : VHMTargetOrder(kVHMReplantFarms, 0, false, 0) {}
    // The message for a site: routing and sender bytes 255.
    explicit VHMReplantFarms(uint32_t inUnitID);
    void Execute() override;
    const char* GetMessageLabel() const override { return "Replant Farms"; }
};

class VHMRepairUnit : public VHMTargetOrder
{
public:
    explicit VHMRepairUnit(uint32_t inTargetID = 0, uint8_t inQueue = 0)
        : VHMTargetOrder(kVHMRepairUnit, inTargetID, true, inQueue)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Repair Unit"; }
};

class VHMHealUnit : public VHMTargetOrder
{
public:
    explicit VHMHealUnit(uint32_t inTargetID = 0)
        : VHMTargetOrder(kVHMHealUnit, inTargetID, false, 0)
    {}
    void Execute() override;
    static void ExecuteBody(VHMHealUnit* message);
    const char* GetMessageLabel() const override { return "Heal Unit"; }
};

// Whether the unit is a food drop site (unit types 698 and 52).
bool VHIsFoodDropSite(const VHComplexUnit* unit);

// Orders farms for the smart farmers: a before b when a is unbuilt and b built; among unbuilt
// farms when a is not begun and b is; else when a lies farther from the reference tile. Sorted by
// it, a list ends with the built, begun and nearest farm.
struct VHFarmDistanceGreater
{
    long mX;
    long mY;
    bool operator()(const VHComplexUnit* a, const VHComplexUnit* b) const;
};
