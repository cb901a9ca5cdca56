// The orders that move units into and out of carriers: board a transport, garrison a building,
// unload the selected transports at a tile, and put one passenger down at once.
#pragma once

#include <cstdint>
#include <vector>

#include "VHMessage.h"

class VHComplexUnit;

// The alerts of refused loading and unloading (texts of the built-in table).
constexpr long kVHTextTransportCannotUnloadAll = 31800;
constexpr long kVHTextFortressCannotUnload = 31801;
constexpr long kVHTextCannotGarrison = 31802;
constexpr long kVHTextTransportCannotUnloadHere = 31803;
// The kind of a player alert at a tile.
constexpr long kVHAlertAtTile = 2;

// A message naming a carrier, a passenger and a flag byte (the flag travels but is never read).
class VHMCarrierOrder : public VHMessage
{
public:
    VHMCarrierOrder(uint8_t inType, uint32_t inTargetID, uint32_t inPassengerID, uint8_t inFlag)
        : VHMessage(inType), mTargetID(inTargetID), mPassengerID(inPassengerID), mFlag(inFlag)
    {}

    uint32_t mTargetID;
    uint32_t mPassengerID;
    uint8_t mFlag;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mTargetID);
        coder.U32(mPassengerID);
        coder.U8(mFlag);
    }
};

// Boards the one passenger (all bits: every selected unit but the transport) onto the transport;
// those that cannot board now walk to the meeting tile.
class VHMLoadTransport : public VHMCarrierOrder
{
public:
    explicit VHMLoadTransport(uint32_t inTargetID = 0, uint32_t inPassengerID = 0xFFFFFFFFu,
                              uint8_t inFlag = 0)
        : VHMCarrierOrder(kVHMLoadTransport, inTargetID, inPassengerID, inFlag)
    {}
    void Execute() override;
    static void ExecuteBody(VHMLoadTransport* message);
    const char* GetMessageLabel() const override { return "Load Unit(s) Into Transport"; }
};

// The selected units that may garrison go into the building; the others walk to it.
class VHMLoadGarrison : public VHMCarrierOrder
{
public:
    explicit VHMLoadGarrison(uint32_t inTargetID = 0, uint32_t inPassengerID = 0,
                             uint8_t inFlag = 0)
        : VHMCarrierOrder(kVHMLoadGarrison, inTargetID, inPassengerID, inFlag)
    {}
    void Execute() override;
    static void ExecuteBody(VHMLoadGarrison* message);
    const char* GetMessageLabel() const override { return "Load Unit(s) Into Garrison"; }
};

// Puts one passenger of the sender's carrier down next to it at once.
class VHMImmediateCargoUnload : public VHMCarrierOrder
{
public:
    explicit VHMImmediateCargoUnload(uint32_t inTargetID = 0, uint32_t inPassengerID = 0,
                                     uint8_t inFlag = 0)
        : VHMCarrierOrder(kVHMImmediateCargoUnload, inTargetID, inPassengerID, inFlag)
    {}
    void Execute() override;
    static void ExecuteBody(VHMImmediateCargoUnload* message);
    const char* GetMessageLabel() const override { return "Immediate Cargo Unload"; }
};

// The loaded carriers of the selection unload at the tile, each movement domain by itself; a
// domain without a carrier that may unload there moves to the tile instead.
class VHMUnloadTransport : public VHMessage
{
public:
    VHMUnloadTransport() : VHMessage(kVHMUnloadTransport) {}
    VHMUnloadTransport(int32_t inTargetID, int32_t inTileX, int32_t inTileY)
        : VHMessage(kVHMUnloadTransport), mTargetID(inTargetID), mTileX(inTileX), mTileY(inTileY)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Unload Unit(s) From Transport"; }

    int32_t mTargetID = 0;
    int32_t mTileX = 0;
    int32_t mTileY = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeInt32(coder, mTargetID);
        VHCodeInt32(coder, mTileX);
        VHCodeInt32(coder, mTileY);
    }
};

// The units of the list walk to the tile in groups of one formation kind each (1 to 4), each
// group kept to its mobile members; an empty group is given up.
void VHMoveToTileInGroups(VHPlayer* sender, const std::vector<VHComplexUnit*>& units, long x,
                          long y);
