/*
 * Checks which statistic a dead unit counts towards and how a player's wonder heals chosen unit
 * types over time. Both tests make units in the fixture's world; the healing test moves time on by
 * calling UpdatePlayer and compares hit points between the calls.
 */
#include "VHPlayer.h"

#include <gtest/gtest.h>

#include "VHPlayerStatistics.h"
#include "VHSmallTables.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

class VHPlayerUnitsTest : public ::testing::Test
{
protected:
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

TEST_F(VHPlayerUnitsTest, UnitsCountInTheirGroupStatistic)
{
    struct Case
    {
        long type;
        long statistic;
    } cases[] = {
        {kFixtureCitizen, kVHStatCitizens},
        {kFixtureSwordsman, kVHStatMilitaryUnits},
        {kFixtureHouse, 0},      // a building does not move
        {kFixturePathMarker, 0}, // unit type 223
        {kFixtureTree, 0},       // a resource
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(c.type, 1, 5.0f, 5.0f);
        EXPECT_EQ(VHAddDeadUnitStatistic(unit), c.statistic) << c.type;
    }
    EXPECT_EQ(VHAddDeadUnitStatistic(nullptr), 0);
}

TEST_F(VHPlayerUnitsTest, WonderHealingHealsTheSetEveryTenSeconds)
{
    // Entry 37 holds the hit points healed per pulse. The table is global, so it is filled here
    // and emptied at the end.
    gWorldTable.mEntries.assign(53, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[37].mLongValue = 10;
    VHComplexUnit* const swordsman = mWorld.Make(kFixtureSwordsman, 1, 5.0f, 5.0f);
    VHComplexUnit* const citizen = mWorld.Make(kFixtureCitizen, 1, 6.0f, 5.0f);
    const int64_t full = swordsman->GetMaxHitPoints();
    // Fifteen missing points take two pulses of 10: the first leaves 5 missing, the second would
    // overshoot by 5 and so shows the cap.
    swordsman->SetHitPoints(static_cast<long>(full - 15));
    citizen->SetHitPoints(static_cast<long>(citizen->GetMaxHitPoints() - 15));
    VHPlayer* const player = swordsman->mPlayer;
    player->mWonderHealing = true;
    // The citizen is hurt just as much, but its type is not in the set, so it stays 15 short.
    player->mWonderHealTypes = {kFixtureSwordsman};
    player->UpdatePlayer(); // the first pulse comes at once
    EXPECT_EQ(swordsman->GetHitPoints(), full - 5);
    EXPECT_EQ(citizen->GetHitPoints(), citizen->GetMaxHitPoints() - 15);
    // Each call counts for 100 ms, so 99 calls make 9900 ms, one call short of the next pulse.
    for (int tick = 0; tick < 99; ++tick)
        player->UpdatePlayer();
    EXPECT_EQ(swordsman->GetHitPoints(), full - 5);
    player->UpdatePlayer();                     // 10000 ms later
    EXPECT_EQ(swordsman->GetHitPoints(), full); // capped at the maximum
    gWorldTable.mEntries.clear();
}

} // namespace
