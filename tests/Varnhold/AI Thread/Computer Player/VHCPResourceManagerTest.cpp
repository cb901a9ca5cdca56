#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kSettlement = 43;
constexpr long kGold = 5;

// A 30 x 30 land map with a gold mine at (15, 15) in a resource centre of a computer player whose
// drop-off distance is 6 and whose home is (5, 5), far from the mine; a citizen of the player (a
// land citizen's class) at (20, 20) gathers at the mine, with no drop site anywhere. The player
// may raise settlements (class 43, made by its citizens).
struct SettlementMap
{
    SettlementMap() : world(VHAIPathTest::Land(30, 30), Trees())
    {
        const VHUnitClassRecord record = VHUnitClassTest::Record(kCitizen, 6);
        VHUCBasicCitizen* const citizenClass = new VHUCBasicCitizen(1, &record, nullptr);
        citizenClass->mUnitType = kCitizen;
        citizenClass->mTileSize = 1;
        citizenClass->mHitPoints = 100;
        citizenClass->mCanMoveOn[kLand] = true;
        gUnitClassTable[kCitizen] = citizenClass;
        tree.Add(0, citizenClass);
        tree.Add(0, classes.Building(kSettlement, 2), 0, {kCitizen});
        player = AddComputerPlayer(world);
        player->mSaveVisMap = false;
        tree.GiveTo(player, 0);
        player->mDropOffDistance = 6;
        analysis = std::make_unique<VHAIAnalysisTest::Analysis>(world);
        BuildManagerOf(player)->mTownCenter = world.Tile(5, 5);
        mine = world.UnitAt(15, 15);
        mine->mResourceType = kGold;
        player->mResourceCenters.push_back(new VHCPResourceCenter(player, mine));
        resources = player->GetCivilizationManager()->GetResourceManager();
        resources->mSettlementEnabled = true;
        citizen = world.PlaceFor(player, kCitizen, 20, 20);
        citizen->SetGoal(new VHUGGather(mine, nullptr, false), false, 0);
    }
    static Rows Trees()
    {
        Rows trees(30, std::string(30, ' '));
        trees[15][15] = 'T';
        return trees;
    }
    // The settlements of the player standing on the map.
    std::vector<VHComplexUnit*> Settlements() const
    {
        std::vector<VHComplexUnit*> found;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->GetComplexUnit();
            if (complex != nullptr && complex->mUnitClass->mUnitType == kSettlement)
                found.push_back(complex);
        }
        for (size_t i = 0; i < player->mPendingUnits.size(); ++i) {
            VHComplexUnit* const complex =
                static_cast<VHUnit*>(player->mPendingUnits[i])->GetComplexUnit();
            if (complex != nullptr && complex->mUnitClass->mUnitType == kSettlement)
                found.push_back(complex);
        }
        return found;
    }

    VHCPTest::Behaviors rows;
    ExtraClasses classes;
    Tree tree{1};
    PathWorld world;
    VHComputerPlayer* player = nullptr;
    std::unique_ptr<VHAIAnalysisTest::Analysis> analysis;
    VHUnit* mine = nullptr;
    VHCPResourceManager* resources = nullptr;
    VHComplexUnit* citizen = nullptr;
};

// A citizen gathering far from every drop site raises a settlement by its resource: on a site of
// the resource's centre within the drop-off distance of it, which it is sent to build. Nothing
// without the settlement switch or the player's build switch, with a settlement queued already,
// or for an animal.
TEST(VHCPResourceManager, ACitizenFarFromEveryDropSiteRaisesASettlementByItsResource)
{
    struct Case
    {
        const char* name;
        void (*change)(SettlementMap&);
        bool built;
    };
    const Case cases[] = {
        {"far from every drop site", [](SettlementMap&) {}, true},
        {"the settlement switch off",
         [](SettlementMap& m) { m.resources->mSettlementEnabled = false; }, false},
        {"the build switch off", [](SettlementMap& m) { m.player->mCanBuildRepair = false; },
         false},
        {"a settlement queued",
         [](SettlementMap& m) {
             BuildManagerOf(m.player)->QueueBuilding(kSettlement, true, false);
         },
         false},
        {"an animal", [](SettlementMap& m) { m.mine->mUnitClass->mFamily = 17; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettlementMap map;
        const int64_t family = map.mine->mUnitClass->mFamily;
        c.change(map);
        EXPECT_EQ(map.resources->BuildSettlementFor(map.citizen), c.built);
        map.mine->mUnitClass->mFamily = family;
        const std::vector<VHComplexUnit*> settlements = map.Settlements();
        if (!c.built) {
            EXPECT_TRUE(settlements.empty());
            continue;
        }
        ASSERT_EQ(settlements.size(), 1u);
        const VHComplexUnit* const settlement = settlements[0];
        const long dx = static_cast<long>(settlement->mTileX - map.mine->mTileX);
        const long dy = static_cast<long>(settlement->mTileY - map.mine->mTileY);
        EXPECT_LE(dx * dx + dy * dy, 36) << settlement->mTileX << " " << settlement->mTileY;
        const VHUGBuildRepair* const goal =
            dynamic_cast<VHUGBuildRepair*>(map.citizen->mCurrentGoal);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->mTarget, settlement);
    }
}

} // namespace
