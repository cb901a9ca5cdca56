// The cheats that act on units, in the saved-game tests' small game: healing gives a player's
// living units their full hit points, and the destroying cheat kills every unit of the player its
// value names, leaving the others alone.
#include <gtest/gtest.h>

#include <vector>

#include "ESChecksum.h"
#include "VHCheatCodes.h"
#include "VHPersistentTestSupport.h"

namespace {

using namespace VHPersistentTest;

std::vector<VHUnit*> UnitsOf(VHPlayer* player)
{
    std::vector<VHUnit*> units;
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
        units.push_back(static_cast<VHUnit*>(unit));
    return units;
}

TEST(VHCheatCodesUnitsTest, HealingAndDestroyingActOnTheNamedPlayersUnits)
{
    TestGame game;
    VHCheatCodes cheats;
    VHPlayer* const ann = game.mWorld.GetPlayer(1);
    VHPlayer* const computer = game.mWorld.GetPlayer(2);
    const std::vector<VHUnit*> annUnits = UnitsOf(ann);
    const std::vector<VHUnit*> computerUnits = UnitsOf(computer);
    ASSERT_EQ(annUnits.size(), 3u);
    ASSERT_EQ(computerUnits.size(), 1u);
    for (VHUnit* const unit : annUnits)
        unit->SetHitPoints(1);
    computerUnits[0]->SetHitPoints(1);

    cheats.ApplyCheatCode(25, 1, 0);
    for (VHUnit* const unit : annUnits)
        EXPECT_EQ(unit->GetHitPoints(), unit->GetMaxHitPoints());
    EXPECT_EQ(computerUnits[0]->GetHitPoints(), 1);

    // Value 2 names the computer player directly; a value of the player count or more than that
    // names player value - 10.
    cheats.ApplyCheatCode(1, 1, 2);
    EXPECT_LE(computerUnits[0]->GetHitPoints(), 0);
    for (VHUnit* const unit : annUnits)
        EXPECT_GT(unit->GetHitPoints(), 0);
    cheats.ApplyCheatCode(1, 1, 9);
    for (VHUnit* const unit : annUnits)
        EXPECT_GT(unit->GetHitPoints(), 0);
}

} // namespace
