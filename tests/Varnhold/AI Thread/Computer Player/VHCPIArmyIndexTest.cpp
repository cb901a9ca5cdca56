#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VHCPIArmyIndex.h"
#include "VHCPIntelligence.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"

namespace {

// The armies near the tile as a walk over every listed army from the last to the first finds
// them.
std::vector<size_t> WalkNear(const std::vector<std::unique_ptr<VHCPIArmy>>& armies,
                             const U2DPoint<long>& tile)
{
    std::vector<size_t> near;
    for (size_t k = armies.size(); k-- > 0;) {
        if (armies[k] != nullptr && armies[k]->IsNearTile(tile))
            near.push_back(k);
    }
    return near;
}

struct Layout
{
    const char* mName;
    // The index's bounds.
    U2DRectangle<long> mBounds;
    // Armies drawn in a square of this side from the origin.
    long mSide;
    long mArmies;
    // The near distance of every third army (the others keep theirs).
    int64_t mNearSquared;
};

} // namespace

// Over armies of drawn boxes (points, rows, blocks; some without tiles, some gone, boxes grown
// after they were listed), the index finds for every tile around them the armies a walk over
// every army finds, in the walk's order: from the last army to the first. Tiles and boxes outside
// the bounds, bounds of one cell and bounds wide enough for wider cells answer alike.
TEST(IntelligenceArmyIndex, TheNearArmiesAreTheWalksFromTheLastArmyToTheFirst)
{
    const Layout layouts[] = {
        {"tight bounds", U2DRectangle<long>(99, 0, 99, 0), 100, 60, 144},
        {"bounds smaller than the armies", U2DRectangle<long>(40, 30, 50, 20), 100, 60, 144},
        {"a single cell", U2DRectangle<long>(), 100, 40, 144},
        {"inverted bounds", U2DRectangle<long>(-1, 0, -1, 0), 60, 30, 150},
        {"crowded, near distance 0", U2DRectangle<long>(30, 0, 30, 0), 30, 80, 0},
        {"crowded, no near distance", U2DRectangle<long>(30, 0, 30, 0), 30, 80, -5},
        {"wide bounds, wide cells", U2DRectangle<long>(9000, -9000, 9000, -9000), 150, 50, 400},
    };
    const VHUnitClassRecord record = VHUnitClassTest::Record(700, 5);
    const VHUnitClass fighterClass(1, &record, nullptr);
    const VHUnitClass* const fighter = &fighterClass;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.mName);
        uint32_t draw = 2024;
        auto next = [&draw](long below) {
            draw = draw * 1103515245u + 12345u;
            return static_cast<long>((draw >> 8) % static_cast<uint32_t>(below));
        };
        VHCPIArmyIndex index;
        index.Reset(layout.mBounds);
        std::vector<std::unique_ptr<VHCPIArmy>> armies;
        for (long k = 0; k < layout.mArmies; ++k) {
            auto army = std::make_unique<VHCPIArmy>();
            if (k % 3 == 0)
                army->mNearDistanceSquared = layout.mNearSquared;
            // One army in seven has no tiles; the others a box of up to 9 by 5 tiles.
            if (k % 7 != 3) {
                const long x = next(layout.mSide);
                const long y = next(layout.mSide);
                army->AddAt(fighter, U2DPoint<long>(x, y), true);
                army->AddAt(fighter, U2DPoint<long>(x + next(9), y + next(5)), true);
            }
            armies.push_back(std::move(army));
            index.Append(armies.back().get());
        }
        // Some boxes grow, some armies take their first tiles, some go.
        for (long k = 0; k < layout.mArmies; k += 4) {
            armies[k]->AddAt(fighter,
                             U2DPoint<long>(next(layout.mSide) - 10, next(layout.mSide) + 5), true);
            index.Update(static_cast<size_t>(k));
        }
        for (long k = 5; k < layout.mArmies; k += 6) {
            index.Remove(static_cast<size_t>(k));
            armies[k].reset();
        }
        std::vector<size_t> near;
        for (long y = -30; y <= layout.mSide + 30; ++y) {
            for (long x = -30; x <= layout.mSide + 30; ++x) {
                const U2DPoint<long> tile(x, y);
                index.FindNear(tile, near);
                ASSERT_EQ(near, WalkNear(armies, tile)) << "tile " << x << " " << y;
            }
        }
        // Far off every box, only the armies without tiles are near.
        index.FindNear(U2DPoint<long>(-10000, 5), near);
        ASSERT_EQ(near, WalkNear(armies, U2DPoint<long>(-10000, 5)));
    }
}

// An army listed before a later one in a cell they share still comes after it: the near list
// runs from the last army to the first whatever order the cells took the armies in.
TEST(IntelligenceArmyIndex, AnArmyGrownIntoACellComesInItsOwnPlace)
{
    const VHUnitClassRecord record = VHUnitClassTest::Record(700, 5);
    const VHUnitClass fighterClass(1, &record, nullptr);
    const VHUnitClass* const fighter = &fighterClass;
    VHCPIArmyIndex index;
    index.Reset(U2DRectangle<long>(200, 0, 200, 0));
    std::vector<std::unique_ptr<VHCPIArmy>> armies;
    for (const long x : {10L, 150L, 120L}) {
        armies.push_back(std::make_unique<VHCPIArmy>());
        armies.back()->AddAt(fighter, U2DPoint<long>(x, 100), true);
        index.Append(armies.back().get());
    }
    // The first army grows east to the third's cell, the second west to it.
    armies[0]->AddAt(fighter, U2DPoint<long>(112, 100), true);
    index.Update(0);
    armies[1]->AddAt(fighter, U2DPoint<long>(128, 100), true);
    index.Update(1);
    std::vector<size_t> near;
    index.FindNear(U2DPoint<long>(120, 104), near);
    EXPECT_EQ(near, (std::vector<size_t>{2, 1, 0}));
    index.Remove(1);
    index.FindNear(U2DPoint<long>(120, 104), near);
    EXPECT_EQ(near, (std::vector<size_t>{2, 0}));
}
