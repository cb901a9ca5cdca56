/*
 * Builds the small map that the scenario tests share, in dependency order: classes become
 * selectable, players take their slots, units and towns are placed for them, and the manager gets
 * its three areas last. Teardown detaches the manager first and then removes the towns from their
 * owners. Tests reach the results through the public members and area indices.
 */
#include "VHSMTestWorld.h"

#include "UWideString.h"
#include "VHComputerPlayer.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHSMArea.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace VHSMTest {

namespace {

// Fourteen columns by ten rows; the land fills columns 1 to 12 and rows 1 to 8, which the kLand
// constants in the header repeat and must follow.
const VHAIPathTest::Rows kIsland = {
    "~~~~~~~~~~~~~~", "~............~", "~............~", "~............~", "~............~",
    "~............~", "~............~", "~............~", "~............~", "~~~~~~~~~~~~~~",
};

// The fixture's classes may be selected by scenario objects.
void MakeSelectable(long unitType)
{
    VHUnitTest::FixtureClasses::Get(unitType)->mIsScenarioSelectable = true;
}

} // namespace

ScenarioWorld::ScenarioWorld(bool transportRows)
    : mPath(kIsland, {}, {}, 1, transportRows), mAnalysis(mPath)
{
    for (const long type :
         {VHDbDataRoot::kFixtureSpearman, VHDbDataRoot::kFixtureGiant, VHDbDataRoot::kFixtureHouse,
          VHDbDataRoot::kFixtureWall, VHDbDataRoot::kFixtureGalley})
        MakeSelectable(type);
    mPath.mPlayers[1]->mHuman = true;
    mPath.mPlayers[2]->mHuman = true;
    mComputer = new VHComputerPlayer(UWideString("Computer"), 3);
    mPath.mWorld.SetPlayer(3, mComputer);
    // Counts slot 0 as well, so slots 0 to 3 make four.
    mPath.mWorld.mNumPlayers = 4;

    mSpearmen.push_back(Place(VHDbDataRoot::kFixtureSpearman, 1, 2, 2));
    mSpearmen.push_back(Place(VHDbDataRoot::kFixtureSpearman, 1, 3, 2));
    mSpearmen.push_back(Place(VHDbDataRoot::kFixtureSpearman, 1, 4, 2));
    mGiants.push_back(Place(VHDbDataRoot::kFixtureGiant, 2, 10, 7));
    mGiants.push_back(Place(VHDbDataRoot::kFixtureGiant, 2, 11, 7));
    mHouse = Place(VHDbDataRoot::kFixtureHouse, 1, 8, 3);
    mWall = Place(VHDbDataRoot::kFixtureWall, 2, 6, 6);
    // Column 0 is water, as the galley needs; the other units stand on land.
    mGalley = Place(VHDbDataRoot::kFixtureGalley, 2, 0, 5);

    // Covers columns 1 to 5 and rows 1 to 3, 15 tiles that include the three spearmen. The next
    // town's 16 tiles include both giants, while house and wall lie outside both.
    AddTown(1, 1, 1, 5, 3);
    AddTown(1, 8, 5, 11, 8);

    mManager = new VHScenarioManager();
    mPath.mWorld.SetScenarioManager(mManager);
    VHSMArea* const rectangle = mManager->NewArea();
    const U2DPoint<long> corner = Tile(2, 2);
    rectangle->mRectangle =
        GERectangle::FromEdges(static_cast<float>(corner.mX), static_cast<float>(corner.mY),
                               static_cast<float>(corner.mX + 2), static_cast<float>(corner.mY));
    rectangle->mRectangleSet = true;
    // The new area is the last in the list, so its index must be read before another area is
    // added.
    mRectangleArea = static_cast<unsigned long>(mManager->mAreas.size() - 1);
    VHSMArea* const continent = mManager->NewArea();
    continent->mKind = kVHSMAreaContinent;
    continent->mAnchor = Tile(6, 4);
    continent->mAnchorSet = true;
    mContinentArea = static_cast<unsigned long>(mManager->mAreas.size() - 1);
    VHSMArea* const town = mManager->NewArea();
    town->mKind = kVHSMAreaTown;
    town->mAnchor = Tile(2, 2);
    town->mAnchorSet = true;
    mTownArea = static_cast<unsigned long>(mManager->mAreas.size() - 1);
}

ScenarioWorld::~ScenarioWorld()
{
    // The manager's objects name units: it goes before them.
    mPath.mWorld.SetScenarioManager(nullptr);
    for (VHTown* const town : mTowns) {
        // The owner's list is a separate vector from the one being walked, so erasing from it does
        // not disturb the loop. Without the erase the player would keep a pointer to a deleted
        // town.
        std::vector<VHTown*>& towns = town->mPlayer->mTowns;
        towns.erase(std::remove(towns.begin(), towns.end(), town), towns.end());
        delete town;
    }
}

VHPlayer* ScenarioWorld::Player(long slot) const
{
    return mPath.mWorld.GetPlayer(slot);
}

VHComplexUnit* ScenarioWorld::Place(long unitType, long slot, long column, long row)
{
    return mPath.PlaceFor(Player(slot), unitType, column, row);
}

VHTown* ScenarioWorld::AddTown(long slot, long left, long top, long right, long bottom)
{
    VHPlayer* const player = Player(slot);
    // Ids follow the number of towns made so far: 1, then 2. They stay distinct because each town
    // is appended to mTowns below.
    VHTown* const town = new VHTown(player, static_cast<int64_t>(mTowns.size() + 1));
    std::vector<U2DPoint<long>> tiles;
    for (long x = left; x <= right; ++x) {
        for (long y = top; y <= bottom; ++y)
            tiles.push_back(Tile(x, y));
    }
    town->Create(tiles);
    player->mTowns.push_back(town);
    mTowns.push_back(town);
    return town;
}

} // namespace VHSMTest
