#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "VHAIAStarRegionStorage.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Sub-sectors 1 to 4 of a table (entry 0 empty).
struct Table
{
    Table()
    {
        for (uint16_t id = 1; id <= 4; ++id) {
            mSubSectors[id].mID = id;
            mTable.push_back(&mSubSectors[id]);
        }
    }
    VHAIPathSubSector& operator[](size_t id) { return mSubSectors[id]; }
    VHAIPathSubSector mSubSectors[5];
    std::vector<VHAIPathSubSector*> mTable = {nullptr};
};

using LinkSet = std::multiset<std::tuple<uint16_t, uint16_t, uint16_t>>;

// The links of a sub-sector, or only those to the sub-sectors of a set.
LinkSet LinksOf(const VHAIPathSubSector& sub, const std::set<uint16_t>* to = nullptr)
{
    LinkSet links;
    for (const auto& [id, link] : sub.mLinks) {
        if (to == nullptr || to->count(id) != 0)
            links.insert({id, link.first != nullptr ? link.first->mID : 0,
                          link.second != nullptr ? link.second->mID : 0});
    }
    return links;
}

std::set<uint16_t> NeighboursOf(const VHAIPathSubSector& sub)
{
    std::set<uint16_t> ids;
    for (const VHAIPathSubSector* other : sub.mNeighbors)
        ids.insert(other->mID);
    return ids;
}

} // namespace

TEST(VHAIContinentManagerSectorsTest, ADiagonalContactRecordsItsCornersUntilASideContact)
{
    Table t;
    // 1 and 2 meet diagonally; the corner tiles belong to 3 and 4.
    VHAIContinentManager::LinkSubSectors(t.mTable, &t[1], 2, true,
                                         VHAIPathSubSector::Link(&t[3], &t[4]));
    EXPECT_EQ(LinksOf(t[1]), (LinkSet{{2, 3, 4}}));
    EXPECT_EQ(LinksOf(t[2]), (LinkSet{{1, 3, 4}}));
    EXPECT_TRUE(t[1].HasNeighbor(&t[2]));
    EXPECT_TRUE(t[2].HasNeighbor(&t[1]));
    // A second diagonal contact of two neighbours adds nothing.
    VHAIContinentManager::LinkSubSectors(t.mTable, &t[2], 1, true,
                                         VHAIPathSubSector::Link(&t[4], &t[3]));
    EXPECT_EQ(t[1].mLinks.size(), 1u);
    EXPECT_EQ(t[2].mLinks.size(), 1u);
    EXPECT_EQ(t[1].mNeighbors.size(), 1u);
    // A side contact removes the links both ways and keeps the neighbours.
    VHAIContinentManager::LinkSubSectors(t.mTable, &t[1], 2, false, VHAIPathSubSector::Link());
    EXPECT_TRUE(t[1].mLinks.empty());
    EXPECT_TRUE(t[2].mLinks.empty());
    EXPECT_TRUE(t[1].HasNeighbor(&t[2]));
    EXPECT_TRUE(t[2].HasNeighbor(&t[1]));
    // An id without a sub-sector changes nothing.
    VHAIContinentManager::LinkSubSectors(t.mTable, &t[3], 9, false, VHAIPathSubSector::Link());
    EXPECT_TRUE(t[3].mNeighbors.empty());
}

namespace {

// Land cut by a diagonal line of cliffs whose two halves meet at one diagonal through the line;
// the corner tiles are cliffs of two different continents... of one cliff path area, or land.
struct DiagonalCase
{
    const char* mName;
    Rows mTerrain;
    // ASCII tiles of the two sub-sectors that meet diagonally.
    long mAColumn, mARow, mBColumn, mBRow;
    bool mLinked;
};

} // namespace

TEST(VHAIContinentManagerSectorsTest, SubSectorsMeetingOnlyDiagonallyThroughOthersAreLinked)
{
    const DiagonalCase cases[] = {
        // Two pieces of sand that meet at a diagonal whose corners are two cliff pieces.
        {"corners of other sub-sectors",
         {"~~~~~~", "~~:#~~", "~~#:~~", "~~~~~~", "~~~~~~", "~~~~~~"},
         2,
         1,
         3,
         2,
         true},
        // The same with a side tile of sand joining them as well.
        {"with a side contact",
         {"~~~~~~", "~~::~~", "~~#:~~", "~~~~~~", "~~~~~~", "~~~~~~"},
         2,
         1,
         3,
         2,
         false},
    };
    for (const DiagonalCase& c : cases) {
        SCOPED_TRACE(c.mName);
        PathWorld world(c.mTerrain, {}, {}, kVHAITerrainDeepWater);
        Analysis analysis(world, Analysis::Empty());
        ASSERT_TRUE(analysis.Build());
        const U2DPoint<long> a = world.Tile(c.mAColumn, c.mARow);
        const U2DPoint<long> b = world.Tile(c.mBColumn, c.mBRow);
        VHAIPathSubSector* const subA = analysis.GetPathSubSectorAt(a);
        VHAIPathSubSector* const subB = analysis.GetPathSubSectorAt(b);
        ASSERT_NE(subA, nullptr);
        ASSERT_NE(subB, nullptr);
        if (c.mLinked) {
            ASSERT_NE(subA, subB);
            EXPECT_TRUE(subA->HasNeighbor(subB));
            std::vector<VHAIPathSubSector::Link> links;
            subA->GetLinks(subB->mID, links);
            ASSERT_EQ(links.size(), 1u);
            EXPECT_NE(links[0].first, nullptr);
            EXPECT_NE(links[0].second, nullptr);
            EXPECT_NE(links[0].first, subA);
            EXPECT_NE(links[0].second, subB);
        } else {
            std::vector<VHAIPathSubSector::Link> links;
            if (subA != subB)
                subA->GetLinks(subB->mID, links);
            EXPECT_TRUE(links.empty());
        }
    }
}

TEST(VHAIContinentManagerSectorsTest, QueuedTilesAreSortedAndEachValidTileQueuedOnce)
{
    PathWorld world(Rows(16, std::string(16, '.')));
    Analysis analysis(world, Analysis::Empty());
    ASSERT_TRUE(analysis.Build());
    const long n = static_cast<long>(world.Map().mGridSize);
    std::vector<U2DPoint<long>> tiles = {U2DPoint<long>(20, 20), U2DPoint<long>(-1, 3),
                                         U2DPoint<long>(20, 20), U2DPoint<long>(n, 0),
                                         U2DPoint<long>(21, 20), U2DPoint<long>(3, 30)};
    analysis.AddSectorTiles(tiles);
    EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(), U2DPointLess()));
    EXPECT_EQ(tiles.size(), 5u);
    size_t queued = 0;
    for (const auto& [id, list] : analysis.mSectorTiles) {
        ASSERT_NE(analysis.mPathSectors[id], nullptr);
        for (const U2DPoint<long>& tile : list)
            EXPECT_EQ(analysis.GetPathSector(tile), analysis.mPathSectors[id]);
        queued += list.size();
    }
    EXPECT_EQ(queued, 3u);
    VHAIPathSector* const sector = analysis.GetPathSector(U2DPoint<long>(20, 20));
    analysis.RemoveSectorTiles(sector);
    EXPECT_EQ(analysis.mSectorTiles.count(sector->mSectorID), 0u);
    analysis.RemoveSectorTiles(sector);
}

TEST(VHAIContinentManagerSectorsTest, RemovedSubSectorsFreeTheirIdsAndRelinkingRestoresTheirLinks)
{
    const VHAIAnalysisTest::FixtureMap& walls = VHAIAnalysisTest::FixtureMaps()[3];
    ASSERT_EQ(walls.mName, "walls20");
    PathWorld world(walls.mTerrain, walls.mUnits, walls.mElevation, walls.mBorderTerrain);
    Analysis analysis(world, Analysis::Empty());
    ASSERT_TRUE(analysis.Build());
    VHAIPathSector* const sector = analysis.GetPathSector(world.Tile(9, 10));
    ASSERT_NE(sector, nullptr);
    ASSERT_GE(sector->mSubSectors.size(), 2u);
    // Relinking a sector whose contacts were forgotten gives back what the build made: every
    // contact, and every link to its sub-sectors. (Links of two other sub-sectors through a
    // corner of the sector's go with the corner's sub-sector; those two stay neighbours.)
    std::set<uint16_t> ownIDs;
    for (const auto& [id, sub] : sector->mSubSectors)
        ownIDs.insert(id);
    std::map<uint16_t, std::set<uint16_t>> neighbours;
    std::map<uint16_t, LinkSet> links;
    for (const VHAIPathSubSector* sub : analysis.mPathSubSectors) {
        if (sub != nullptr) {
            neighbours[sub->mID] = NeighboursOf(*sub);
            links[sub->mID] = LinksOf(*sub, ownIDs.count(sub->mID) != 0 ? nullptr : &ownIDs);
        }
    }
    bool linked = false;
    for (const auto& [id, set] : links)
        linked = linked || !set.empty();
    ASSERT_TRUE(linked);
    std::vector<VHAIPathSubSector*> own;
    for (auto& [id, sub] : sector->mSubSectors) {
        for (size_t i = sub->mNeighbors.size(); i-- > 0;)
            sub->mNeighbors[i]->RemoveNeighbor(sub);
        sub->mNeighbors.clear();
        sub->mLinks.clear();
        own.push_back(sub);
    }
    std::map<uint16_t, std::vector<U2DPoint<long>>> pending;
    pending[sector->mSectorID] = {};
    analysis.RelinkSubSectors(pending, own);
    for (const VHAIPathSubSector* sub : analysis.mPathSubSectors) {
        if (sub == nullptr)
            continue;
        EXPECT_EQ(NeighboursOf(*sub), neighbours[sub->mID]) << sub->mID;
        EXPECT_EQ(LinksOf(*sub, ownIDs.count(sub->mID) != 0 ? nullptr : &ownIDs), links[sub->mID])
            << sub->mID;
    }
    // Removing them unlinks them everywhere and frees their ids in id order.
    std::vector<uint16_t> ids;
    for (const auto& [id, sub] : sector->mSubSectors)
        ids.push_back(id);
    analysis.RemoveSubSectors(sector);
    EXPECT_TRUE(sector->mSubSectors.empty());
    EXPECT_EQ(analysis.mFreeSubSectorIDs, ids);
    for (const uint16_t id : ids)
        EXPECT_EQ(analysis.mPathSubSectors[id], nullptr);
    for (const VHAIPathSubSector* sub : analysis.mPathSubSectors) {
        if (sub == nullptr)
            continue;
        for (const VHAIPathSubSector* other : sub->mNeighbors)
            EXPECT_EQ(std::count(ids.begin(), ids.end(), other->mID), 0);
        for (const auto& [to, link] : sub->mLinks)
            EXPECT_EQ(std::count(ids.begin(), ids.end(), to), 0);
    }
    uint16_t next = 0;
    ASSERT_TRUE(analysis.NewSubSectorID(next));
    EXPECT_EQ(next, ids.back());
}

namespace {

// A 3 x 3 label grid written as rows of sub-sector ids (row y, column x); 0 is no sub-sector.
struct LabelCase
{
    const char* mName;
    const char* mRows[3];
    // The links of sub-sector 1 to sub-sector 2 after the scan.
    LinkSet mLinks;
};

} // namespace

TEST(VHAIContinentManagerSectorsTest, TheGridScanLinksDiagonalContactsOnlyThroughTwoOtherCorners)
{
    const LabelCase cases[] = {
        {"corners of two others", {"23.", "41.", "..."}, {{2, 4, 3}}},
        {"the same other on both corners", {"23.", "31.", "..."}, {{2, 3, 3}}},
        {"a corner without a sub-sector", {"20.", "41.", "..."}, {}},
        {"a corner of the sub-sector itself", {"21.", "41.", "..."}, {}},
        {"a corner of the other one", {"22.", "41.", "..."}, {}},
        {"a later side contact", {"23.", "412", "..."}, {}},
        {"the upper right diagonal", {".32", ".14", "..."}, {{2, 4, 3}}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.mName);
        VHAIContinentManager manager;
        manager.SetContinentGrid(3, 3);
        Table t;
        manager.mPathSubSectors = t.mTable;
        VHAIAStarPathSectorStorage labels;
        labels.PrepareGrid(3, 3);
        for (long y = 0; y < 3; ++y) {
            for (long x = 0; x < 3; ++x) {
                const char ch = c.mRows[y][x];
                labels.LabelAt(x, y) = ch >= '1' && ch <= '4' ? static_cast<uint16_t>(ch - '0') : 0;
            }
        }
        manager.LinkSubSectorGrid(labels, nullptr);
        EXPECT_EQ(LinksOf(t[1], nullptr).size(), c.mLinks.size());
        LinkSet toTwo;
        for (const auto& link : LinksOf(t[1]))
            if (std::get<0>(link) == 2)
                toTwo.insert(link);
        EXPECT_EQ(toTwo, c.mLinks);
        EXPECT_TRUE(t[1].HasNeighbor(&t[2]));
        EXPECT_EQ(manager.GetPathSubSectorID(1, 1), 1);
        manager.mPathSubSectors.clear();
    }
}
