// The placement of a building, a wall or a gate as a game message: the main game form keeps one
// build action for the whole game; each finished placement asks the local player whether the
// technology may be produced, builds the message and posts the action, whose run sends it.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHAction.h"

class VHMessage;

// The producer unit type that stands for the builders.
constexpr long kVHBuilderProducer = 32;

class VHABuild : public VHAction
{
public:
    VHABuild() = default;
    ~VHABuild() override;

    void Virtual4() override;
    void Virtual8() override {}

    // A building at a world point (the ghost's position): the message's point is the footprint's
    // corner, half the footprint (rounded down to whole tiles) before the point.
    void Build(const GE2DPoint& point);
    // A gate at a point of a wall with its orientation; a wall between two tile centres.
    void BuildGate(const GE2DPoint& point, long orientation);
    void BuildWall(const GE2DPoint& from, const GE2DPoint& to);

    // Whole tiles between a footprint's corner and its placement point.
    static float HalfFootprint(long tiles);

    const VHMessage* GetMessage() const { return mMessage; }

    // The technology placed; 100000 names none.
    int64_t mTechnology = 100000;
    // Shift held: the builders add the building to their list instead of replacing their orders.
    uint8_t mQueue = 0;

private:
    bool MayProduce() const;
    void Send(VHMessage* message);

    VHMessage* mMessage = nullptr;
};
