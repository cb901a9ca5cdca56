// The orders that put up buildings: place one building and set the selected citizens to work on
// it, turn five wall pieces into a gate, and plan a wall between two points for the selected
// citizens to build.
#pragma once

#include <cstdint>
#include <vector>

#include "VHMessage.h"

class VHComplexUnit;
class VHTechTreeNode;

// The player's tech-tree node of a technology id (its replacement where the tree has one), or
// null.
VHTechTreeNode* VHOrderTechnology(VHPlayer* player, long technology);
// The unit type the player's node of a technology makes, -1 without a node.
long VHOrderTechnologyUnitType(VHPlayer* player, long technology);

// Places a building of the technology with its origin tile at (mX, mY) (the footprint's lowest
// column and row); mQueue 1 adds it to each builder's build targets, 0 orders it built now.
class VHMBuildUnit : public VHMessage
{
public:
    VHMBuildUnit() : VHMessage(kVHMBuildUnit) {}
    VHMBuildUnit(float inX, float inY, int32_t inTechnology, uint8_t inQueue)
        : VHMessage(kVHMBuildUnit), mX(inX), mY(inY), mTechnology(inTechnology), mQueue(inQueue)
    {}
    void Execute() override;
    static void ExecuteBody(VHMBuildUnit* message);
    const char* GetMessageLabel() const override { return "Build Unit"; }

    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mTechnology = 0;
    uint8_t mQueue = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeFloat(coder, mX);
        VHCodeFloat(coder, mY);
        VHCodeInt32(coder, mTechnology);
        coder.U8(mQueue);
    }
};

// A gate of the technology on the five wall pieces around the centre tile (mX, mY); the
// orientation names the line of the five tiles (1 along the row, 2 along the column, 3 and 4 the
// diagonals). Only the sender's own player index builds.
class VHMBuildGate : public VHMessage
{
public:
    VHMBuildGate() : VHMessage(kVHMBuildGate) {}
    VHMBuildGate(float inX, float inY, int32_t inTechnology, int32_t inOrientation,
                 int32_t inPlayerIndex)
        : VHMessage(kVHMBuildGate), mX(inX), mY(inY), mTechnology(inTechnology),
          mOrientation(inOrientation), mPlayerIndex(inPlayerIndex)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Build Gate"; }

    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mTechnology = 0;
    int32_t mOrientation = 0;
    int32_t mPlayerIndex = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeFloat(coder, mX);
        VHCodeFloat(coder, mY);
        VHCodeInt32(coder, mTechnology);
        VHCodeInt32(coder, mOrientation);
        VHCodeInt32(coder, mPlayerIndex);
    }
};

// A wall of the technology's pieces from the start point to the end point, built by the selected
// citizens. Only the sender's own player index builds.
class VHMBuildWall : public VHMessage
{
public:
    VHMBuildWall() : VHMessage(kVHMBuildWall) {}
    VHMBuildWall(float inStartX, float inStartY, float inEndX, float inEndY, int32_t inTechnology,
                 int32_t inPlayerIndex)
        : VHMessage(kVHMBuildWall), mStartX(inStartX), mStartY(inStartY), mEndX(inEndX),
          mEndY(inEndY), mTechnology(inTechnology), mPlayerIndex(inPlayerIndex)
    {}
    void Execute() override;
    const char* GetMessageLabel() const override { return "Build Wall"; }

    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mEndX = 0.0f;
    float mEndY = 0.0f;
    int32_t mTechnology = 0;
    int32_t mPlayerIndex = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        VHCodeFloat(coder, mStartX);
        VHCodeFloat(coder, mStartY);
        VHCodeFloat(coder, mEndX);
        VHCodeFloat(coder, mEndY);
        VHCodeInt32(coder, mTechnology);
        VHCodeInt32(coder, mPlayerIndex);
    }
};

// Construction of the unit has started: it is finished, has gained hit points beyond the
// foundation's one or has a builder at work.
bool VHIsConstructionBegun(const VHComplexUnit* unit);
// The free farms around a food drop site, each once, in the order the search finds them.
std::vector<VHComplexUnit*> VHFreeFarmsAround(VHComplexUnit* site);

// Orders units for handing out: built before unbuilt, among unbuilt the begun (construction
// started) before the others, and otherwise the nearer to the reference tile by squared tile
// distance.
struct VHTileDistanceLess
{
    long mX;
    long mY;
    bool operator()(const VHComplexUnit* a, const VHComplexUnit* b) const;
};
