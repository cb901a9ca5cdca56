// The site search of every kind of building on one coast map: the site each search finds is the
// tile that the plain walk over the same rings and lists gives, testing every block tile by tile;
// an enemy soldier near that site moves the search on to a site out of the soldier's reach; and on
// a map crowded so that no block of two tiles is free no kind finds a site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "USort.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPBuildManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHUCBuilding.h"
#include "VHUUFootprints.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

using P = U2DPoint<long>;

constexpr long kCitizen = 32;
constexpr long kBoatChecker = 108;
constexpr long kTownCentre = 35;
constexpr long kDock = 36;
constexpr long kCapitol = 41;
constexpr long kPlot = 42;
constexpr long kSettlement = 43;
constexpr long kTower = 47;
constexpr long kGranary = 52;
constexpr long kProduction = 34;
constexpr long kAirport = 66;
constexpr long kAntiAir = 145;
constexpr long kRunway = 240;
constexpr long kMine = 300;
constexpr long kSoldier = 501;
constexpr long kWonder = 700;
constexpr long kWonderKind = 4;
constexpr long kDropOff = 6;

// A hedge of trees north of home and a few more scattered, so that the nearest rings are not all
// free.
Rows Trees()
{
    Rows rows(64, std::string(64, ' '));
    for (size_t c = 14; c < 30; ++c)
        rows[24][c] = 'T';
    for (const auto& [c, r] : {std::pair{12, 33}, std::pair{25, 36}, std::pair{31, 28}})
        rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = 'T';
    return rows;
}

// A computer player in slot 3 with its town centre at home, two resource centres of gold mines
// (the nearer served by a settlement, the farther by none), a capitol, a citizen, an untouched
// plot and the shore of the sea; player 1 (an enemy) has a town centre of its own.
class Scene
{
public:
    Scene(const Rows& terrain, const Rows& units, const P& home, const P& mines, const P& farMines,
          const P& capitol, const P& plot, long shoreColumn)
        : mWorld(terrain, units)
    {
        mClasses.Unit(kCitizen, 6, true, false);
        mClasses.Unit(kBoatChecker, 4, false, true);
        mTree.Add(0, mClasses.Building(kWonder, 4), kWonderKind);
        VHUnitClass* const dock = mClasses.Building(kDock, 2);
        dock->mCanMoveOn[kShallowWater] = true;
        dock->mCanMoveOn[kDeepWater] = true;
        // The fixture's own farm (a plot building of side 3) and airport (side 4) serve as they
        // are.
        for (const auto& [type, side] :
             {std::pair{kGranary, 2L}, std::pair{kProduction, 2L}, std::pair{kSettlement, 2L},
              std::pair{kTownCentre, 3L}, std::pair{kCapitol, 3L}, std::pair{kRunway, 2L}})
            mClasses.Building(type, side);
        gUnitClassTable[kAirport]->mCanMoveOn[kLand] = true;
        mClasses.Building(kTower, 2)->mRange = 6.0f;
        mClasses.Building(kAntiAir, 1)->mRange = 6.0f;
        VHUnitClass* const soldier = mClasses.Unit(kSoldier, 5, true, false);
        soldier->mAttack = 5;
        soldier->mInfluence = 10;
        VHUnitClass* const mine = mClasses.Unit(kMine, 1, false, false);
        mine->mResourceType = 5;
        mine->mResourceAmount = 100;
        mPlayer = AddComputerPlayer(mWorld);
        // The tests' maps are all in sight.
        mPlayer->mSaveVisMap = false;
        mPlayer->mTuning.mDropOffDistance = kDropOff;
        mTree.GiveTo(mPlayer, 0);
        mBuild = BuildManagerOf(mPlayer);
        mAnalysis = std::make_unique<VHAIAnalysisTest::Analysis>(mWorld);
        VHCreateInfluenceTable(&mWorld.Map());
        mBuild->mTownCenter = mWorld.Tile(home.mX, home.mY);
        mPlayer->GetCivilizationManager()->GetWallManager()->mGateTile = P(5, 5);
        mWorld.PlaceFor(mPlayer, kTownCentre, home.mX, home.mY);
        mWorld.Place(kTownCentre, 1, 2, 2);
        for (const P& at :
             {mines, P(mines.mX + 2, mines.mY), farMines, P(farMines.mX + 2, farMines.mY)})
            mWorld.PlaceSimple(kMine, 0, at.mX, at.mY);
        mPlayer->Regroup();
        // The nearer centre is served by a settlement beside its mines.
        if (!mPlayer->mResourceCenters.empty())
            mPlayer->mResourceCenters.front()->SetUnit(
                mWorld.PlaceFor(mPlayer, kSettlement, mines.mX + 1, mines.mY + 3));
        mWorld.PlaceFor(mPlayer, kCapitol, capitol.mX, capitol.mY);
        mWorld.PlaceFor(mPlayer, kCitizen, home.mX + 4, home.mY)->mIsComplete = true;
        if (plot.mX >= 0) {
            VHComplexUnit* const untouched = mWorld.PlaceFor(mPlayer, kPlot, plot.mX, plot.mY);
            untouched->mIsComplete = false;
            untouched->mHitPoints = 1;
        }
        // The fixture's analysis keeps no shores: the sea's shore is its column along the land.
        VHAIContinent* const sea =
            gContinentManager->GetContinentByID(gContinentManager->GetLargestContinent(2));
        if (shoreColumn >= 0 && sea != nullptr) {
            for (long row = 0; row < static_cast<long>(terrain.size()); ++row)
                sea->mShoreTiles.push_back(mWorld.Tile(shoreColumn, row));
        }
        mBuild->CollectSiteTiles(2);
    }
    ~Scene() { VHCreateInfluenceTable(nullptr); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    uint16_t ContinentAt(const P& tile) const { return gContinentManager->GetContinent(tile, 2); }
    P Home() const { return mBuild->mTownCenter; }
    // The common site test outside a search: every block tested tile by tile.
    bool Plain(long continent, long classId, P tile, long size, bool margin) const
    {
        return mBuild->CanBuildAt(static_cast<unsigned short>(continent), classId, tile, size,
                                  margin, true, tile.mX, tile.mY);
    }
    static long SideOf(long classId)
    {
        return static_cast<long>(gUnitClassTable[classId]->mTileSize);
    }

    Tree mTree{10};
    PathWorld mWorld;
    ExtraClasses mClasses;
    std::unique_ptr<VHAIAnalysisTest::Analysis> mAnalysis;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPBuildManager* mBuild = nullptr;
};

// The first tile of the square rings round a point, from one radius to another (either way
// round), that passes the test.
bool FirstOnRings(const P& point, long first, long last, const std::function<bool(P&)>& passes,
                  P& site)
{
    const long step = first <= last ? 1 : -1;
    for (long d = first; step > 0 ? d <= last : d >= last; d += step) {
        VHTileList ring;
        VHGetSquareRingTiles(point.mX, point.mY, d, ring);
        for (P& t : ring) {
            if (passes(t)) {
                site = t;
                return true;
            }
        }
    }
    return false;
}

P CentreOf(const VHCPResourceCenter* center)
{
    P point;
    center->GetCenter(point);
    return point;
}

// Each kind's search done plainly, as its rings and lists read.
bool PlainWonder(Scene& s, P& site)
{
    const P home = s.Home();
    for (const long n : {10L, 8L, 6L, 4L, 2L}) {
        P corner;
        if (FirstOnRings(
                home, 1, 199,
                [&](P& t) {
                    return s.Plain(s.ContinentAt(home), kWonder, t, n + Scene::SideOf(kWonder),
                                   false);
                },
                corner)) {
            site = P(corner.mX + n / 2, corner.mY + n / 2);
            return true;
        }
    }
    return false;
}

bool PlainGranary(Scene& s, P& site)
{
    const long a = Scene::SideOf(kGranary);
    for (const VHCPResourceCenter* const center : s.mPlayer->mResourceCenters) {
        const P point = CentreOf(center);
        const long continent = s.ContinentAt(point);
        P corner;
        if (FirstOnRings(
                point, kDropOff + 1, kDropOff + 29,
                [&](P& t) {
                    P inner(t.mX + a, t.mY + a);
                    return s.Plain(continent, kPlot, t, 3 * a, false) &&
                           s.Plain(continent, kGranary, inner, a, false);
                },
                corner)) {
            site = P(corner.mX + a, corner.mY + a);
            return true;
        }
    }
    return false;
}

bool PlainDock(Scene& s, P& site)
{
    for (P tile : s.mBuild->mShoreTiles) {
        if (s.mBuild->HasUnitNear(kDock, tile.mX, tile.mY, 75.0f))
            continue;
        if (s.Plain(s.ContinentAt(s.Home()), kDock, tile, Scene::SideOf(kDock), false)) {
            site = tile;
            return true;
        }
    }
    return false;
}

bool PlainAirport(Scene& s, P& site)
{
    const long c = Scene::SideOf(kAirport);
    const long r = Scene::SideOf(kRunway);
    const long e = c + 2;
    const P home = s.Home();
    const uint16_t continent = gContinentManager->FindContinentID(home.mX, home.mY);
    for (const long length : {e + 4 * r, e + 3 * r}) {
        if (FirstOnRings(
                home, 5, 99,
                [&](P& t) {
                    if (s.mWorld.Map().GetTile(t.mX, t.mY) == nullptr ||
                        gContinentManager->FindContinentID(t.mX, t.mY) != continent)
                        return false;
                    long x0 = t.mX - 1;
                    long y0 = t.mY - 1;
                    long width = e;
                    long height = length;
                    const long quarter = VHGetFacingQuarter(t.mX, t.mY);
                    if (quarter == 1)
                        y0 = t.mY + c - length + 1;
                    if (quarter >= 2)
                        std::swap(width, height);
                    if (quarter == 3)
                        x0 = t.mX + c - length + 1;
                    return VHPlayerBlockTakes(s.mPlayer, kAirport, x0, y0, width, height, 0) &&
                           !s.mBuild->HasEnemyNear(t.mX, t.mY);
                },
                site))
            return true;
    }
    return false;
}

// Round each capitol without anti-air in reach, then round the middle of each cluster of the
// player's buildings, the largest first: the rings of blocks growing from the building's own.
bool PlainAntiAir(Scene& s, P& site)
{
    const auto around = [&s, &site](const P& centre, long size) {
        for (long k = 0; k < 6; ++k) {
            VHTileList ring;
            VHGetSquareBlockRing(true, centre.mX - k, centre.mY - k, size + 2 * k, ring, false);
            for (P& t : ring) {
                if (s.Plain(s.ContinentAt(centre), kAntiAir, t, Scene::SideOf(kAntiAir) + 1,
                            false)) {
                    site = t;
                    return true;
                }
            }
        }
        return false;
    };
    VHUnitList capitols;
    VHGetPlayerUnitsOfType(kCapitol, static_cast<long>(s.mPlayer->mPlayerNumber), capitols);
    for (const VHUnit* const capitol : capitols) {
        const P centre(static_cast<long>(capitol->mTileX), static_cast<long>(capitol->mTileY));
        if (!s.mBuild->HasAntiAirNear(centre.mX, centre.mY) &&
            around(centre, Scene::SideOf(kCapitol)))
            return true;
    }
    constexpr long b = 3;
    std::vector<std::pair<U2DRectangle<long>, long>> clusters;
    for (VHComplexUnit* unit = s.mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = s.mPlayer->GetNextComplexUnit(unit)) {
        if (!unit->mUnitClass->IsLandBuilding() || unit->mUnitClass->mUnitType == kAntiAir)
            continue;
        const P tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        bool inside = false;
        for (auto& cluster : clusters) {
            if (!inside && cluster.first.Contains(tile)) {
                ++cluster.second;
                inside = true;
            }
        }
        if (!inside)
            clusters.push_back({U2DRectangle<long>(tile.mY + b, std::max(tile.mX - b, 0L),
                                                   tile.mX + b, std::max(tile.mY - b, 0L)),
                                1});
    }
    USort(clusters.begin(), clusters.end(),
          [](const auto& x, const auto& y) { return x.second > y.second; });
    for (const auto& cluster : clusters) {
        const P centre(cluster.first.mLeft + b, cluster.first.mBottom + b);
        if (!s.mBuild->HasAntiAirNear(centre.mX, centre.mY) && around(centre, 1))
            return true;
    }
    return false;
}

// Towers guard the gold mines of a centre with a drop site: rings from 2 inside the tower's range
// round each mine, nearest the drop site's middle first, the three nearest left out.
bool PlainTower(Scene& s, P& site)
{
    for (const VHCPResourceCenter* const center : s.mPlayer->mResourceCenters) {
        const VHComplexUnit* const drop = center->GetDropSite();
        if (drop == nullptr)
            continue;
        const long half = Scene::SideOf(static_cast<long>(drop->mUnitClass->mUnitType)) / 2;
        const P dropTile(static_cast<long>(drop->mTileX), static_cast<long>(drop->mTileY));
        const P middle(dropTile.mX + half, dropTile.mY + half);
        for (const VHUnit* const mine : center->GetUnits()) {
            for (long d = 2; d < 6; ++d) {
                VHTileList ring;
                VHGetSquareRingTiles(static_cast<long>(mine->mTileX),
                                     static_cast<long>(mine->mTileY), d, ring);
                USort(ring.begin(), ring.end(), [&middle](const P& a, const P& b) {
                    const auto d2 = [&middle](const P& p) {
                        return (p.mX - middle.mX) * (p.mX - middle.mX) +
                               (p.mY - middle.mY) * (p.mY - middle.mY);
                    };
                    return d2(a) < d2(b);
                });
                for (size_t k = 3; k < ring.size(); ++k) {
                    if (!s.mBuild->HasTowerNear(ring[k].mX, ring[k].mY, 0.0f) &&
                        s.Plain(s.ContinentAt(dropTile), kTower, ring[k], Scene::SideOf(kTower),
                                true)) {
                        site = ring[k];
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Production buildings: the rings of a centre with a drop site from the outside in.
bool PlainProduction(Scene& s, P& site)
{
    for (const VHCPResourceCenter* const center : s.mPlayer->mResourceCenters) {
        if (!center->IsActive() || center->GetDropSite() == nullptr)
            continue;
        const P point = CentreOf(center);
        if (FirstOnRings(
                point, kDropOff + 5, 2,
                [&](P& t) {
                    return s.Plain(s.ContinentAt(point), kProduction, t, Scene::SideOf(kProduction),
                                   true);
                },
                site))
            return true;
    }
    return false;
}

// A settlement goes to a centre without one: the rings from 2 inside the drop-off distance.
bool PlainSettlement(Scene& s, P& site)
{
    for (const VHCPResourceCenter* const center : s.mPlayer->mResourceCenters) {
        if (center->GetDropSite() != nullptr)
            continue;
        const P point = CentreOf(center);
        if (FirstOnRings(
                point, 2, kDropOff - 1,
                [&](P& t) {
                    return s.Plain(s.ContinentAt(point), kSettlement, t, Scene::SideOf(kSettlement),
                                   true);
                },
                site))
            return true;
    }
    return false;
}

// A plot's building goes on the first untouched plot.
bool PlainPlot(Scene& s, P& site)
{
    VHUnitList plots;
    VHGetPlayerUnitsOfType(kPlot, static_cast<long>(s.mPlayer->mPlayerNumber), plots);
    for (const VHUnit* const plot : plots) {
        if (!plot->mComplexUnit->mIsComplete && plot->mHitPoints == 1) {
            site = P(static_cast<long>(plot->mTileX), static_cast<long>(plot->mTileY));
            return true;
        }
    }
    return false;
}

struct Kind
{
    const char* mName;
    long mClass;
    long mEpoch;
    bool (*mPlain)(Scene&, P&);
    // Whether the site test refuses sites near enemies for this kind.
    bool mRefusesEnemies;
};

const Kind kKinds[] = {
    {"wonder", kWonder, 0, PlainWonder, true},
    {"granary at a resource centre", kGranary, 0, PlainGranary, true},
    {"dock on the shore", kDock, 0, PlainDock, true},
    {"airport", kAirport, 0, PlainAirport, true},
    {"anti-air by the capitol", kAntiAir, 9, PlainAntiAir, true},
    {"tower by the gold mines", kTower, 0, PlainTower, true},
    {"production building", kProduction, 0, PlainProduction, true},
    {"settlement", kSettlement, 0, PlainSettlement, true},
    {"plot building", kPlot, 0, PlainPlot, false},
};

// The coast map: 64 x 64 tiles of land with three columns of shallow water from column 52 and a
// deep sea beyond.
std::unique_ptr<Scene> CoastScene()
{
    return std::make_unique<Scene>(LandWithSea(64, 52), Trees(), P(20, 30), P(28, 40), P(36, 12),
                                   P(10, 46), P(40, 44), 52);
}

long Chebyshev(const P& a, const P& b)
{
    return std::max(std::labs(a.mX - b.mX), std::labs(a.mY - b.mY));
}

TEST(SiteKinds, EveryKindFindsThePlainSearchsSite)
{
    for (const Kind& kind : kKinds) {
        std::unique_ptr<Scene> scene = CoastScene();
        scene->mPlayer->GetTechTree()->mCurrentEpoch = kind.mEpoch;
        P plain(-1, -1);
        ASSERT_TRUE(kind.mPlain(*scene, plain)) << kind.mName;
        P found(-1, -1);
        ASSERT_TRUE(scene->mBuild->FindSite(kind.mClass, found)) << kind.mName;
        EXPECT_EQ(scene->mWorld.Ascii(found), scene->mWorld.Ascii(plain)) << kind.mName;
    }
}

// An enemy soldier two tiles off the first site: the search goes on to a site out of its reach
// (the influence region's size round the tile), the same one as the plain search.
TEST(SiteKinds, AnEnemyNearTheSiteMovesTheSearchOutOfItsReach)
{
    for (const Kind& kind : kKinds) {
        std::unique_ptr<Scene> scene = CoastScene();
        scene->mPlayer->GetTechTree()->mCurrentEpoch = kind.mEpoch;
        P first(-1, -1);
        ASSERT_TRUE(scene->mBuild->FindSite(kind.mClass, first)) << kind.mName;
        const P at = scene->mWorld.Ascii(first);
        VHComplexUnit* const soldier = scene->mWorld.Place(kSoldier, 1, at.mX - 2, at.mY - 2);
        const P enemy(static_cast<long>(soldier->mTileX), static_cast<long>(soldier->mTileY));
        ASSERT_TRUE(scene->mBuild->HasEnemyNear(first.mX, first.mY)) << kind.mName;
        scene->mBuild->mNextCenterIndex = 0;
        P plain(-1, -1);
        const bool plainFound = kind.mPlain(*scene, plain);
        P found(-1, -1);
        EXPECT_EQ(scene->mBuild->FindSite(kind.mClass, found), plainFound) << kind.mName;
        if (!kind.mRefusesEnemies) {
            EXPECT_EQ(found, first) << kind.mName;
            continue;
        }
        if (!plainFound)
            continue;
        EXPECT_EQ(scene->mWorld.Ascii(found), scene->mWorld.Ascii(plain)) << kind.mName;
        EXPECT_NE(found, first) << kind.mName;
        EXPECT_GT(Chebyshev(found, enemy), kVHInfluenceRegionSize) << kind.mName;
    }
}

// Which units near a site count as enemies: only another player's units that can attack and whose
// target search has run within the last minute.
TEST(SiteKinds, OnlyAnArmedAndWatchfulEnemyRefusesASite)
{
    struct Case
    {
        const char* name;
        long owner; // 1 the enemy, 3 the player itself
        int64_t attack;
        int64_t searchTimer;
        bool refused;
    };
    const Case cases[] = {
        {"armed enemy", 1, 5, 0, true},
        {"enemy whose search ran a minute ago", 1, 5, 60000, true},
        {"enemy whose search is older than a minute", 1, 5, 60001, false},
        {"unarmed enemy", 1, 0, 0, false},
        {"the player's own soldier", 3, 5, 0, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Scene> scene = CoastScene();
        P first(-1, -1);
        ASSERT_TRUE(scene->mBuild->FindSite(kProduction, first)) << c.name;
        gUnitClassTable[kSoldier]->mAttack = c.attack;
        const P at = scene->mWorld.Ascii(first);
        VHComplexUnit* const soldier =
            c.owner == 1 ? scene->mWorld.Place(kSoldier, 1, at.mX - 2, at.mY - 2)
                         : scene->mWorld.PlaceFor(scene->mPlayer, kSoldier, at.mX - 2, at.mY - 2);
        soldier->mTargetSearchTimer = c.searchTimer;
        EXPECT_EQ(scene->mBuild->HasEnemyNear(first.mX, first.mY), c.refused) << c.name;
        scene->mBuild->mNextCenterIndex = 0;
        P found(-1, -1);
        ASSERT_TRUE(scene->mBuild->FindSite(kProduction, found)) << c.name;
        EXPECT_EQ(found == first, !c.refused) << c.name;
    }
}

TEST(SiteKinds, NoKindFindsASiteOnACrowdedMap)
{
    constexpr long kSide = 256;
    Scene scene(VHAIPathTest::Land(kSide, kSide), CrowdedTrees(kSide), P(128, 128), P(140, 150),
                P(100, 90), P(160, 100), P(-1, -1), -1);
    for (const Kind& kind : kKinds) {
        scene.mPlayer->GetTechTree()->mCurrentEpoch = kind.mEpoch;
        P site(-1, -1);
        EXPECT_FALSE(scene.mBuild->FindSite(kind.mClass, site)) << kind.mName;
        EXPECT_EQ(site, P(-1, -1)) << kind.mName;
    }
}

} // namespace

// Five pieces of a wall far from the town make no cluster for anti-air (the search goes to the
// town's buildings); the same five as towers set into the wall are a cluster, the largest, and
// the anti-air building goes by them.
TEST(SiteKinds, TheAntiAirClustersLeaveOutTheWallSetsPiecesButNotItsTowers)
{
    constexpr long kWallPiece = 469;
    const P wall(45, 15);
    for (const bool towers : {false, true}) {
        std::unique_ptr<Scene> scene = CoastScene();
        scene->mPlayer->GetTechTree()->mCurrentEpoch = 9;
        VHUnitClass* const piece = scene->mClasses.Building(kWallPiece, 1);
        piece->mInSet9 = true;
        piece->mIsWallPiece = towers;
        // The capitol already has its anti-air building: the search goes on to the clusters.
        scene->mWorld.PlaceFor(scene->mPlayer, kAntiAir, 14, 44)->mIsComplete = true;
        for (long k = 0; k < 5; ++k)
            scene->mWorld.PlaceFor(scene->mPlayer, kWallPiece, wall.mX + k, wall.mY)->mIsComplete =
                true;
        P found(-1, -1);
        ASSERT_TRUE(scene->mBuild->FindSite(kAntiAir, found)) << towers;
        const P at = scene->mWorld.Ascii(found);
        if (towers)
            EXPECT_LE(Chebyshev(at, wall), 7) << at.mX << "," << at.mY;
        else
            EXPECT_GT(Chebyshev(at, wall), 7) << at.mX << "," << at.mY;
    }
}
