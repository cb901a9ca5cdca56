// Marching lines: made between two points, filed in the region cells they cross (the inner ones
// besides their own, and again after each move), ends moved unless they follow a unit, the
// duration, the screen line drawn from the queued ends, and the saved record.
#include "VHE3DMarchingLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GERecordingRasterizer.h"
#include "VHMap.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kMarchingLine;
using VHDbDataRoot::kTimedMarchingLine;
typedef U2DPoint<long> Cell;

class VHE3DMarchingLineTest : public ::testing::Test
{
protected:
    VHE3DMarchingLine* Line(long row, GE3DPoint from, GE3DPoint to)
    {
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreateEffectBetween(
                      from, to, VHGraphicEffect::Get(static_cast<unsigned long>(row)), &id),
                  keseOK);
        return dynamic_cast<VHE3DMarchingLine*>(mScene.mManager->GetEffect(id));
    }
    // Whether a region cell's list holds the effect.
    bool Holds(const Cell& cell, const VHEffect* effect)
    {
        VHEffectsTable& table = *mScene.mWorld.mWorld.mWorld.GetMap()->mEffectsTable;
        const std::vector<VHEffect*>& list =
            table.mCells[static_cast<unsigned long>(cell.mX) * table.mRows +
                         static_cast<unsigned long>(cell.mY)];
        return std::count(list.begin(), list.end(), effect) == 1;
    }

    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DMarchingLineTest, ALongLineFilesItselfInTheCellsItCrosses)
{
    // Cells of 10: from cell (0, 0) to cell (4, 0) the line crosses the three inner cells.
    VHE3DMarchingLine* const line =
        Line(kMarchingLine, GE3DPoint(5.0f, 5.0f, 0.0f), GE3DPoint(45.0f, 5.0f, 0.0f));
    ASSERT_NE(line, nullptr);
    line->MoveToPoint(line->mFrom);
    EXPECT_EQ(line->mRegionCells, (std::vector<Cell>{Cell(3, 0), Cell(2, 0), Cell(1, 0)}));
    for (const Cell& cell : {Cell(0, 0), Cell(1, 0), Cell(2, 0), Cell(3, 0)})
        EXPECT_TRUE(Holds(cell, line)) << cell.mX;

    // SetTo moves nothing until the next move; the move leaves the old cells first.
    EXPECT_TRUE(line->SetTo(GE3DPoint(5.0f, 25.0f, 0.0f)));
    EXPECT_EQ(line->mRegionCells.size(), 3u);
    line->MoveToPoint(line->mFrom);
    EXPECT_EQ(line->mRegionCells, (std::vector<Cell>{Cell(0, 1)}));
    EXPECT_TRUE(Holds(Cell(0, 1), line));
    for (const Cell& cell : {Cell(1, 0), Cell(2, 0), Cell(3, 0)})
        EXPECT_FALSE(Holds(cell, line)) << cell.mX;

    // Both ends in one cell: no cells of its own.
    VHE3DMarchingLine* const shortLine =
        Line(kMarchingLine, GE3DPoint(11.0f, 11.0f, 0.0f), GE3DPoint(18.0f, 12.0f, 0.0f));
    shortLine->MoveToPoint(shortLine->mFrom);
    EXPECT_TRUE(shortLine->mRegionCells.empty());

    // Destroyed, it leaves every cell.
    mScene.mManager->ClearEffects();
    EXPECT_FALSE(Holds(Cell(0, 1), line));
}

TEST_F(VHE3DMarchingLineTest, LivesItsDurationOrUntilDestroyed)
{
    VHE3DMarchingLine* const lasting =
        Line(kMarchingLine, GE3DPoint(1.0f, 1.0f, 0.0f), GE3DPoint(2.0f, 2.0f, 0.0f));
    VHE3DMarchingLine* const timed =
        Line(kTimedMarchingLine, GE3DPoint(1.0f, 1.0f, 0.0f), GE3DPoint(2.0f, 2.0f, 0.0f));
    ASSERT_TRUE(lasting != nullptr && timed != nullptr);
    const ESResult timedSteps[] = {keseOK, keseOK, kVHEffectFinished};
    for (const ESResult expected : timedSteps) {
        EXPECT_EQ(timed->Step(), expected);
        EXPECT_EQ(lasting->Step(), keseOK);
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lasting->Step(), keseOK);
}

TEST_F(VHE3DMarchingLineTest, DrawsAFadingScreenLineBetweenTheQueuedEnds)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 640, 480);
    gRasterizer = &rasterizer;
    VHE3DMarchingLine* const line =
        Line(kMarchingLine, GE3DPoint(14.0f, 16.0f, 0.0f), GE3DPoint(18.0f, 16.0f, 0.0f));
    ASSERT_NE(line, nullptr);
    // Queued even where the view would not take it: only the player test applies.
    line->mTo = GE3DPoint(500.0f, 500.0f, 0.0f);
    EXPECT_EQ(VHParticleTest::QueuedPass(*line), 4u);
    EXPECT_EQ(line->mDrawnTo, GE3DPoint(500.0f, 500.0f, 0.0f));
    line->SetPlayerOnly(true);
    line->mPlayer = 2;
    EXPECT_EQ(VHParticleTest::QueuedPass(*line), 0u) << "another player's line";
    line->SetPlayerOnly(false);
    line->mTo = GE3DPoint(18.0f, 16.0f, 0.0f);
    EXPECT_EQ(VHParticleTest::QueuedPass(*line), 4u);
    line->mTo = GE3DPoint(1.0f, 1.0f, 0.0f); // after the queue: not drawn
    rasterizer.ClearCalls();
    EXPECT_EQ(line->DrawPass4(), keseOK);
    EXPECT_EQ(rasterizer.Count("Draw(GELine)"), 1u);
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 4.0);
    EXPECT_EQ(rasterizer.Last("SetZCompare").mValues[0], 0.0) << "put back after the draw";
    gRasterizer = nullptr;
}

TEST_F(VHE3DMarchingLineTest, SavedRecordRoundTripsWithTheUnitsItFollows)
{
    VHE3DMarchingLine* const line =
        Line(kMarchingLine, GE3DPoint(1.0f, 1.0f, 0.0f), GE3DPoint(2.0f, 2.0f, 0.0f));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Step(), keseOK);
    VHUnitEffectTest::ExpectRoundTrip(
        *line, [] { return static_cast<VHEffect*>(new VHE3DMarchingLine()); });
    // An end that follows a unit stays with it.
    mScene.mUnit->Reference();
    line->mToUnit = mScene.mUnit;
    EXPECT_FALSE(line->SetTo(GE3DPoint(9.0f, 9.0f, 0.0f)));
    EXPECT_TRUE(line->SetFrom(GE3DPoint(3.0f, 3.0f, 0.0f)));
    VHUnitEffectTest::ExpectRoundTrip(
        *line, [] { return static_cast<VHEffect*>(new VHE3DMarchingLine()); });
    VHE3DMarchingLine loaded;
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*line)), keseOK);
    loaded.RepairPointers();
    EXPECT_EQ(loaded.mToUnit, mScene.mUnit);
    EXPECT_EQ(loaded.mFromUnit, nullptr);
}

} // namespace
