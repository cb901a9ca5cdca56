#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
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
#include "VHUUPlacement.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kBarracks = 34;
constexpr long kMoraleBuilding = 37;
constexpr long kSettlement = 43;
constexpr long kTower = 47;
constexpr long kShrine = 39;
constexpr long kUniversity = 60;
constexpr long kHospital = 62;

// A 30 x 30 land map with trees where the rows say, the classes the setup makes (each made by a
// technology of the first epoch), a computer player with a drop-off distance of 6 and its home at
// (5, 5), and a resource centre of the player. The classes and the tree outlive the world.
struct CentreMap
{
    CentreMap(const Rows& trees, const std::vector<long>& types,
              const std::function<void()>& setup = nullptr)
        : world(VHAIPathTest::Land(30, 30), trees)
    {
        classes.Unit(kCitizen, 6, true, false);
        for (const long type : types) {
            if (gUnitClassTable[type] == nullptr)
                classes.Building(type, 2);
            tree.Add(0, gUnitClassTable[type]);
        }
        if (setup)
            setup();
        player = AddComputerPlayer(world);
        player->mSaveVisMap = false;
        tree.GiveTo(player, 0);
        player->mTuning.mDropOffDistance = 6;
        analysis = std::make_unique<VHAIAnalysisTest::Analysis>(world);
        BuildManagerOf(player)->mTownCenter = world.Tile(5, 5);
        centre = std::make_unique<VHCPResourceCenter>(player);
    }
    ~CentreMap() { centre.reset(); }
    CentreMap(const CentreMap&) = delete;
    CentreMap& operator=(const CentreMap&) = delete;

    VHComplexUnit* DropSite(long x, long y)
    {
        VHComplexUnit* const site = world.PlaceFor(player, kBarracks, x, y);
        site->mIsComplete = true;
        centre->SetUnit(site);
        return site;
    }

    VHCPTest::Behaviors rows;
    ExtraClasses classes;
    Tree tree{1};
    PathWorld world;
    VHComputerPlayer* player = nullptr;
    std::unique_ptr<VHAIAnalysisTest::Analysis> analysis;
    std::unique_ptr<VHCPResourceCenter> centre;
};

long RingDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return std::max(std::labs(a.mX - b.mX), std::labs(a.mY - b.mY));
}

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
        player->mTuning.mDropOffDistance = 6;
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

// A tower guards the centre's gold and iron: on the rings from 2 inside its range round the mine,
// never on the three ring tiles nearest the drop site, spaced from the player's towers; never
// round wood, without a drop site or with a range below 3.
TEST(VHCPResourceCenter, ATowerGuardsTheGoldAndIronOnTheMinesRingsAwayFromTheDropSite)
{
    struct Case
    {
        const char* name;
        long kind;
        float range;
        bool dropSite;
        // A tower of the player standing by the mine, and the spacing factor.
        bool towerNear;
        bool found;
    };
    const Case cases[] = {
        {"gold", 5, 5.0f, true, false, true},
        {"iron", 6, 5.0f, true, false, true},
        {"wood", 3, 5.0f, true, false, false},
        {"stone", 4, 5.0f, true, false, false},
        {"no drop site", 5, 5.0f, false, false, false},
        {"a range below 3", 5, 2.4f, true, false, false},
        {"a tower within the spacing", 5, 5.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows trees(30, std::string(30, ' '));
        trees[14][20] = 'T';
        CentreMap map(trees, {kBarracks, kTower}, [&c] {
            gUnitClassTable[kTower]->mRange = c.range;
            gUnitClassTable[kTower]->mTileSize = 1;
        });
        map.player->mTowerSpacingPercent = c.towerNear ? 3.0f : 1.0f;
        ASSERT_EQ(map.player->GetCivilizationManager()->GetTowerClass(), kTower);
        if (c.dropSite)
            map.DropSite(14, 14);
        VHUnit* const mine = map.world.UnitAt(20, 14);
        ASSERT_NE(mine, nullptr);
        mine->mResourceType = c.kind;
        map.centre->AddUnit(mine);
        if (c.towerNear)
            map.world.PlaceFor(map.player, kTower, 20, 18)->mIsComplete = true;
        U2DPoint<long> site;
        ASSERT_EQ(map.centre->FindBuildSite(kTower, site), c.found) << site.mX << " " << site.mY;
        if (!c.found)
            continue;
        const U2DPoint<long> at(static_cast<long>(mine->mTileX), static_cast<long>(mine->mTileY));
        const long d = RingDistance(site, at);
        EXPECT_GE(d, 2);
        EXPECT_LT(d, 5);
        // The three tiles of the mine's inner ring nearest the drop site's middle stay free.
        const U2DPoint<long> middle = map.world.Tile(15, 15);
        for (const U2DPoint<long>& skipped :
             {U2DPoint<long>(at.mX - 2, at.mY + 1), U2DPoint<long>(at.mX - 2, at.mY),
              U2DPoint<long>(at.mX - 2, at.mY + 2)}) {
            EXPECT_FALSE(site.mX == skipped.mX && site.mY == skipped.mY)
                << site.mX << " " << site.mY << " middle " << middle.mX << " " << middle.mY;
        }
        // The next nearest of the inner ring is taken on an open map.
        EXPECT_EQ(d, 2);
    }
}

// A settlement goes on the rings round the centre's point from 2 inside the drop-off distance; the
// town buildings only at a centre with a drop site, on the rings from the drop-off distance and
// five more inwards (the outermost first); a class the centre does not place has no site.
TEST(VHCPResourceCenter, SettlementsAndTownBuildingsTakeTheRingsRoundTheCentresPoint)
{
    struct Case
    {
        const char* name;
        long type;
        bool dropSite;
        bool found;
        long distance;
    };
    const Case cases[] = {
        {"settlement", kSettlement, false, true, 2},
        {"barracks with a drop site", kBarracks, true, true, 11},
        {"barracks without a drop site", kBarracks, false, false, 0},
        {"a class placed elsewhere", kCitizen, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows trees(30, std::string(30, ' '));
        trees[15][15] = 'T';
        CentreMap map(trees, {kBarracks, kSettlement});
        if (c.dropSite)
            map.DropSite(24, 24);
        map.centre->AddUnit(map.world.UnitAt(15, 15));
        U2DPoint<long> point;
        map.centre->GetCenter(point);
        U2DPoint<long> site;
        ASSERT_EQ(map.centre->FindBuildSite(c.type, site), c.found) << site.mX << " " << site.mY;
        if (c.found) {
            EXPECT_EQ(RingDistance(site, point), c.distance) << site.mX << " " << site.mY;
        }
    }
}

// The centre's point: the first free tile of the ring round a lone member (or, with none, round
// the drop site's footprint); among several members the free tile nearest the middle of their
// box, even when the members stand all round it; nothing to go by leaves the point as it was.
TEST(VHCPResourceCenter, TheCentresPointIsAFreeTileOfTheRingOrNearTheMiddleOfItsMembers)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<long, long>> trees; // column, row
        bool dropSite;
        // The tile wanted (column, row), or the squared distance from the box's middle that the
        // free tile found must have (-1: the tile wanted is exact).
        std::pair<long, long> wanted;
        long distanceSquared;
    };
    const Case cases[] = {
        {"nothing to go by", {}, false, {-7, -7}, -1},
        // A drop site of 2 x 2 at (20, 20): the first tile of its ring, (19, 20), is taken by a
        // tree left out of the centre; the next one, across the footprint, is free.
        {"the drop site's ring", {{19, 20}}, true, {22, 20}, -1},
        // One member: its ring's first tile, not the member's own tile.
        {"one member", {{15, 15}}, false, {14, 15}, -1},
        // Spread members: the middle of their box (15, 12), not their mean tile (12, 10), which a
        // member holds.
        {"spread members", {{10, 10}, {11, 10}, {12, 10}, {20, 10}, {10, 14}}, false, {15, 12}, -1},
        // A 3 x 3 block of members round (12, 12): the nearest free tiles lie 2 away.
        {"members round the middle",
         {{11, 11}, {12, 11}, {13, 11}, {11, 12}, {12, 12}, {13, 12}, {11, 13}, {12, 13}, {13, 13}},
         false,
         {12, 12},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows trees(30, std::string(30, ' '));
        for (const auto& [column, row] : c.trees)
            trees[static_cast<size_t>(row)][static_cast<size_t>(column)] = 'T';
        CentreMap map(trees, {kBarracks});
        if (c.dropSite)
            map.DropSite(20, 20);
        else
            for (const auto& [column, row] : c.trees)
                map.centre->AddUnit(map.world.UnitAt(column, row));
        const U2DPoint<long> start(-7, -7);
        U2DPoint<long> point = start;
        map.centre->GetCenter(point);
        if (c.trees.empty() && !c.dropSite) {
            EXPECT_EQ(point, start);
            continue;
        }
        const U2DPoint<long> wanted = map.world.Tile(c.wanted.first, c.wanted.second);
        if (c.distanceSquared < 0) {
            EXPECT_EQ(point, wanted) << point.mX << " " << point.mY;
            continue;
        }
        const long dx = point.mX - wanted.mX;
        const long dy = point.mY - wanted.mY;
        EXPECT_EQ(dx * dx + dy * dy, c.distanceSquared) << point.mX << " " << point.mY;
        std::vector<VHUnit*> units;
        EXPECT_EQ(VHGetUnitsOnTile(point.mX, point.mY, units), 0) << point.mX << " " << point.mY;
    }
}

// An area-effect building goes on a ring round a member outside its effect, within its effect's
// reach (three times it for the hospital); none where the effect or its partner's already covers
// the members, while one of them goes up near the centre, or when its class names no effect.
TEST(VHCPResourceCenter, AnAreaEffectBuildingGoesByAMemberItsEffectDoesNotCoverYet)
{
    enum class Around
    {
        kNothing,
        kOwnEffect,
        kPartnersEffect,
        kRisingBuilding,
        kNoEffect,
    };
    struct Case
    {
        const char* name;
        long type;
        Around around;
        bool found;
    };
    const Case cases[] = {
        {"shrine", kShrine, Around::kNothing, true},
        {"university", kUniversity, Around::kNothing, true},
        {"hospital", kHospital, Around::kNothing, true},
        {"shrine under its own effect", kShrine, Around::kOwnEffect, false},
        {"university under the shrine's effect", kUniversity, Around::kPartnersEffect, false},
        {"hospital under its own effect", kHospital, Around::kOwnEffect, false},
        {"shrine beside a rising university", kShrine, Around::kRisingBuilding, false},
        {"hospital naming no effect", kHospital, Around::kNoEffect, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows trees(30, std::string(30, ' '));
        for (const size_t col : {14u, 15u, 16u})
            trees[15][col] = 'T';
        // Template 1: radius 2.
        std::vector<VHAreaEffectTemplate*> held;
        held.swap(gAEManager.mTemplates);
        VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
        areaTemplate->mRadius = 2.0f;
        gAEManager.mTemplates = {nullptr, areaTemplate};
        CentreMap map(trees, {kBarracks, kShrine, kUniversity, kHospital}, [&c] {
            for (const long type : {kShrine, kUniversity, kHospital})
                gUnitClassTable[type]->mAreaEffectTemplate0 = c.around == Around::kNoEffect ? 0 : 1;
        });
        map.DropSite(5, 5);
        for (const long col : {14L, 15L, 16L})
            map.centre->AddUnit(map.world.UnitAt(col, 15));
        const U2DPoint<long> middle = map.world.Tile(15, 15);
        const long effectKind = c.type == kShrine ? 3 : c.type == kUniversity ? 4 : 1;
        const long partnerKind = c.type == kShrine ? 4 : 3;
        if (c.around == Around::kOwnEffect || c.around == Around::kPartnersEffect) {
            VHAreaEffectTemplate* const cover = new VHAreaEffectTemplate();
            cover->mKind = c.around == Around::kOwnEffect ? effectKind : partnerKind;
            cover->mMode = kVHAreaEffectOwnerOnly;
            cover->mRadius = 12.0f;
            VHAreaEffect* const area =
                AddEffect(new VHAreaEffect(cover), static_cast<long>(map.player->mPlayerNumber),
                          static_cast<float>(middle.mX), static_cast<float>(middle.mY));
            cover->Dereference();
            gAEManager.mRegionList.Add(area);
            area->Dereference();
        }
        // The rising university stands two rows above the centre's point (the free tile by the
        // middle member).
        if (c.around == Around::kRisingBuilding) {
            U2DPoint<long> point;
            map.centre->GetCenter(point);
            const U2DPoint<long> at = map.world.Ascii(point);
            map.world.PlaceFor(map.player, kUniversity, at.mX, at.mY - 2)->mIsComplete = false;
        }
        U2DPoint<long> site;
        const bool found = map.centre->FindBuildSite(c.type, site);
        gAEManager.ClearEffects();
        EXPECT_EQ(found, c.found) << site.mX << " " << site.mY;
        if (found) {
            // On a ring of a member's footprint grown by the building's and at most the reach.
            const long footprint = static_cast<long>(gUnitClassTable[c.type]->mTileSize);
            const long reach = c.type == kHospital ? 6 : 2;
            long nearest = 1000;
            for (const VHUnit* const unit : map.centre->GetUnits()) {
                const U2DPoint<long> at(static_cast<long>(unit->mTileX),
                                        static_cast<long>(unit->mTileY));
                nearest = std::min(nearest, RingDistance(site, at));
            }
            EXPECT_GE(nearest, footprint) << site.mX << " " << site.mY;
            EXPECT_LE(nearest, footprint + reach) << site.mX << " " << site.mY;
        }
        for (VHAreaEffectTemplate* const each : gAEManager.mTemplates) {
            if (each != nullptr)
                each->Dereference();
        }
        gAEManager.mTemplates.swap(held);
    }
}

} // namespace
