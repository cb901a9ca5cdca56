#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "VHAEManager.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAreaEffect.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kBarracks = 34;
constexpr long kMoraleBuilding = 37;

// An area effect of a kind for the player round a map point, in the effects' region list.
VHAreaEffect* AddEffect(VHAreaEffect* effect, long player, float x, float y)
{
    effect->mPlayer = player;
    effect->mPosition = GE2DPoint(x, y);
    return effect;
}

// The site of a morale building at a centre whose drop site carries morale from buildings (radius
// 6): beside a morale building within reach where the morale area covers the new one, else on the
// rings round the drop site from the outside in, and never on top of the centre's trees.
TEST(VHCPResourceCenter, AMoraleBuildingGoesBesideOneTheMoraleAreaCoversElseOnTheRings)
{
    struct Case
    {
        const char* name;
        // The morale area (kind 5) round the standing morale building.
        bool covered;
        // Trees of the centre right beside the standing building, where its candidates lie.
        bool crowded;
    };
    const Case cases[] = {
        {"covered", true, false},
        {"not covered", false, false},
        {"covered but crowded by the centre's trees", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows trees(30, std::string(30, ' '));
        for (const size_t r : {13u, 14u, 15u})
            trees[r][22] = 'T';
        if (c.crowded) {
            for (const size_t r : {8u, 9u, 10u, 11u, 12u, 13u, 14u})
                for (const size_t col : {7u, 8u, 9u, 10u, 11u, 12u, 13u})
                    if (!(r >= 10 && r <= 11 && col >= 10 && col <= 11))
                        trees[r][col] = 'T';
        }
        // The classes and the tree outlive the world, whose end kills its units.
        VHCPTest::Behaviors rows;
        ExtraClasses classes;
        Tree tree(1);
        PathWorld world(VHAIPathTest::Land(30, 30), trees);
        // The citizens' class checks the sites' borders.
        classes.Unit(kCitizen, 6, true, false);
        for (const long type : {kBarracks, kMoraleBuilding}) {
            if (gUnitClassTable[type] == nullptr)
                classes.Building(type, 2);
        }
        gUnitClassTable[kMoraleBuilding]->mCanMoveOn[kLand] = true;
        for (const long type : {kBarracks, kMoraleBuilding})
            tree.Add(0, gUnitClassTable[type]);
        VHComputerPlayer* const player = AddComputerPlayer(world);
        player->mSaveVisMap = false;
        tree.GiveTo(player, 0);
        player->mDropOffDistance = 6;
        VHAIAnalysisTest::Analysis analysis(world);
        BuildManagerOf(player)->mTownCenter = world.Tile(5, 5);
        VHComplexUnit* const dropSite = world.PlaceFor(player, kBarracks, 14, 14);
        dropSite->mIsComplete = true;
        VHCPResourceCenter centre(player);
        centre.SetUnit(dropSite);
        for (const long r : {13L, 14L, 15L})
            centre.AddUnit(world.UnitAt(22, r));
        if (c.crowded) {
            for (long r = 8; r <= 14; ++r)
                for (long col = 7; col <= 13; ++col)
                    if (VHUnit* const tree = world.UnitAt(col, r))
                        centre.AddUnit(tree);
        }
        const U2DPoint<long> site14 = world.Tile(14, 14);
        VHAreaEffectTemplate* const moraleTemplate = new VHAreaEffectTemplate();
        moraleTemplate->mMaxLevel = 2;
        moraleTemplate->mRadius = 6.0f;
        VHAreaEffect* const morale = AddEffect(
            new VHAEMoraleFromBuildings(moraleTemplate), static_cast<long>(player->mPlayerNumber),
            static_cast<float>(site14.mX + 1), static_cast<float>(site14.mY + 1));
        moraleTemplate->Dereference();
        dropSite->mAreaEffectsGenerated.Add(morale);
        morale->Dereference();
        // A morale building going up by the drop site: the fill is a half.
        VHComplexUnit* const standing = world.PlaceFor(player, kMoraleBuilding, 10, 10);
        standing->mIsComplete = false;
        const U2DPoint<long> at = world.Tile(10, 10);
        if (c.covered) {
            VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
            areaTemplate->mKind = 5;
            areaTemplate->mMode = kVHAreaEffectOwnerOnly;
            areaTemplate->mRadius = 2.5f;
            VHAreaEffect* const area =
                AddEffect(new VHAreaEffect(areaTemplate), static_cast<long>(player->mPlayerNumber),
                          static_cast<float>(at.mX + 1), static_cast<float>(at.mY + 1));
            areaTemplate->Dereference();
            gAEManager.mRegionList.Add(area);
            area->Dereference();
        }
        ASSERT_FLOAT_EQ(centre.GetMoraleFill(), 0.5f);
        U2DPoint<long> site;
        const bool found = centre.FindBuildSite(kMoraleBuilding, site);
        gAEManager.ClearEffects();
        ASSERT_TRUE(found);
        const long footprint = static_cast<long>(gUnitClassTable[kMoraleBuilding]->mTileSize);
        const std::vector<U2DPoint<long>> beside = {
            U2DPoint<long>(at.mX - footprint, at.mY), U2DPoint<long>(at.mX + footprint, at.mY),
            U2DPoint<long>(at.mX, at.mY - footprint), U2DPoint<long>(at.mX, at.mY + footprint)};
        bool isBeside = false;
        for (const U2DPoint<long>& b : beside)
            isBeside = isBeside || (b.mX == site.mX && b.mY == site.mY);
        EXPECT_EQ(isBeside, c.covered && !c.crowded) << site.mX << " " << site.mY;
        if (!isBeside) {
            // On a ring round the drop site's middle, inside the effect's reach.
            const long d = std::max(std::labs(site.mX - (site14.mX + 1)),
                                    std::labs(site.mY - (site14.mY + 1)));
            EXPECT_GE(d, 3);
            EXPECT_LE(d, 4);
        }
        // Clear of every member by its size and two tiles.
        for (const VHUnit* const unit : centre.GetUnits()) {
            const long dx = site.mX + footprint / 2 - static_cast<long>(unit->mTileX);
            const long dy = site.mY + footprint / 2 - static_cast<long>(unit->mTileY);
            EXPECT_GE(dx * dx + dy * dy, 9) << unit->mTileX << " " << unit->mTileY;
        }
    }
}

} // namespace
