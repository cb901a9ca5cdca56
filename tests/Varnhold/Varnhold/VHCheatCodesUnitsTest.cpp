// The cheats that act on units, in the saved-game tests' small game: healing gives a player's
// living units their full hit points, and the destroying cheat kills every unit of the player its
// value names, leaving the others alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ESChecksum.h"
#include "VHCheatCodes.h"
#include "VHPersistentTestSupport.h"
#include "VHPresentationHost.h"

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

// "find" names a unit by its player index and counter (or by its whole id) and moves only the
// local camera to it.
class CameraRecorder : public VHPresentationHost
{
public:
    CameraRecorder() : mPrevious(&VHPresentation()) { VHSetPresentationHost(this); }
    ~CameraRecorder() override { VHSetPresentationHost(mPrevious); }
    GE3DPoint GetCameraLocation() override { return GE3DPoint(0.0f, 0.0f, 25.0f); }
    void MoveCamera(const GE3DPoint& location) override { mMoves.push_back(location); }
    VHPresentationHost* mPrevious;
    std::vector<GE3DPoint> mMoves;
};

TEST(VHCheatCodesUnitsTest, FindMovesTheCameraToTheUnitOfThatId)
{
    TestGame game;
    CameraRecorder camera;
    VHCheatCodes cheats;
    VHUnit* const guard = UnitsOf(game.mWorld.GetPlayer(2))[0];
    const unsigned long id = guard->mUnitID;
    ASSERT_EQ(id >> 24, 2u);
    const std::string counter = std::to_string(id & 0xFFFFFF);
    for (const std::string& text : {"find 2 " + counter, "find " + std::to_string(id)}) {
        int64_t code = -1;
        int64_t value = 0;
        cheats.ParseCheatCode(text.c_str(), code, value);
        EXPECT_EQ(code, 0) << text;
    }
    ASSERT_EQ(camera.mMoves.size(), 2u);
    for (const GE3DPoint& move : camera.mMoves) {
        EXPECT_FLOAT_EQ(move.x, 11.5f);
        EXPECT_FLOAT_EQ(move.y, 12.5f);
        EXPECT_FLOAT_EQ(move.z, 25.0f);
    }
    int64_t code = -1;
    int64_t value = 0;
    cheats.ParseCheatCode(("find 1 " + counter + "9").c_str(), code, value);
    EXPECT_EQ(camera.mMoves.size(), 2u);
}

} // namespace
