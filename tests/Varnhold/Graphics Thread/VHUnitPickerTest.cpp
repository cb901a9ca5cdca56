// The unit picker's choice among the candidates of a pick (priorities, the depth tolerance, the
// hidden-units setting, exact and coarse hits with and without a selection) and the fog factor
// effects fade themselves by.
#include <gtest/gtest.h>

#include "GERecordingRasterizer.h"
#include "VHRenderObject.h"
#include "VHUnitPicker.h"

namespace {

// Priorities of the rule: a building 1, a soldier of the local player 4, an enemy soldier 6.
constexpr int64_t kHouse = 1;
constexpr int64_t kOwnSoldier = 4;
constexpr int64_t kEnemySoldier = 6;

VHUnitPickerHit Hit(float distance, int64_t priority, bool exact = true, bool dropped = false)
{
    VHUnitPickerHit hit;
    hit.mDistance = distance;
    hit.mPriority = priority;
    hit.mBasePriority = priority;
    hit.mExact = exact;
    hit.mDropped = dropped;
    return hit;
}

TEST(VHUnitPickerTest, PicksFollowThePriorityWithinTheDepthToleranceAndTheNearerOtherwise)
{
    const float tolerance = 0.03f;
    struct Case
    {
        const char* name;
        std::vector<VHUnitPickerHit> hits;
        bool hiddenShown;
        bool selection;
        long chosen;
    };
    const Case cases[] = {
        {"an enemy soldier just behind a house wins",
         {Hit(0.50f, kHouse), Hit(0.52f, kEnemySoldier)},
         false,
         false,
         1},
        {"far behind the house it does not",
         {Hit(0.50f, kHouse), Hit(0.60f, kEnemySoldier)},
         false,
         false,
         0},
        {"unless the hidden units are shown",
         {Hit(0.50f, kHouse), Hit(0.60f, kEnemySoldier)},
         true,
         false,
         1},
        {"of equal priorities the nearer",
         {Hit(0.51f, kOwnSoldier), Hit(0.50f, kOwnSoldier)},
         false,
         false,
         1},
        {"of equal priorities the nearer, either order",
         {Hit(0.50f, kOwnSoldier), Hit(0.51f, kOwnSoldier)},
         false,
         false,
         0},
        {"dropped candidates never win",
         {Hit(0.5f, kHouse), Hit(0.4f, kEnemySoldier, false, true)},
         false,
         false,
         0},
        {"every candidate dropped", {Hit(0.5f, kHouse, false, true)}, false, false, -1},
        {"no selection: the exact hit",
         {Hit(0.5f, kHouse), Hit(0.5f, kEnemySoldier, false)},
         false,
         false,
         0},
        {"with a selection a coarse hit of higher priority",
         {Hit(0.5f, kHouse), Hit(0.5f, kEnemySoldier, false)},
         false,
         true,
         1},
        {"with a selection a coarse hit of lower priority loses",
         {Hit(0.5f, kEnemySoldier), Hit(0.4f, kHouse, false)},
         false,
         true,
         0},
        {"only coarse hits",
         {Hit(0.5f, kHouse, false), Hit(0.52f, kOwnSoldier, false)},
         false,
         true,
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHChoosePickedHit(c.hits, tolerance, c.hiddenShown, c.selection), c.chosen)
            << c.name;
}

TEST(VHUnitPickerTest, AnEmptyPickerFindsNothing)
{
    VHUnitPicker picker(4);
    picker.Lock();
    picker.Reset();
    picker.Unlock();
    EXPECT_EQ(picker.PickUnit(GE2DPoint(10.0f, 10.0f), 0), nullptr);
    std::vector<unsigned long> ids{7};
    picker.PickUnits(GERectangle::FromEdges(0.0f, 0.0f, 50.0f, 50.0f), nullptr, 0, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(picker.GetCapacity(), 4u) << "an array that had room stays";
}

TEST(VHUnitPickerTest, TheFogFactorFallsFromTheFogStartToItsEndAndTurnsTheFogOff)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    rasterizer.SetFogRange(10.0f, 20.0f, 0);
    gU4E8F08 = GEViewport();
    struct Case
    {
        float depth;
        unsigned long fogOn;
        float factor;
    };
    const Case cases[] = {{5.0f, 1, 1.0f},  {10.0f, 1, 1.0f}, {15.0f, 1, 0.5f},
                          {20.0f, 1, 0.0f}, {25.0f, 1, 0.0f}, {15.0f, 0, 1.0f}};
    for (const Case& c : cases) {
        rasterizer.ClearCalls();
        float factor = -1.0f;
        GetFogFactor(GE3DPoint(0.0f, c.depth, 0.0f), c.fogOn, factor);
        EXPECT_FLOAT_EQ(factor, c.factor) << c.depth << " " << c.fogOn;
        EXPECT_EQ(rasterizer.Count("SetFog"), c.fogOn == 1 ? 1u : 0u);
    }
    gRasterizer = nullptr;
}

} // namespace
