/*
 * Tests a location, a point with an area id, a kind and a player slot, through its saved form, its
 * neighbourhood checks and its link to the map's areas. The saved-form tests send locations
 * through a memory file by way of Saved and Loaded and compare raw bytes. The map tests share a
 * fixture of one land world, the analysis built from it and the towns of player 1. There a
 * location is given a stale or missing area on purpose, and Update, Restore, IsValid or
 * MoveIntoArea must settle it. The simulation's random state is read before and after such calls,
 * because moving a point into an area draws from it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIContinent.h"
#include "VHAIPathSector.h"
#include "VHAIPathTestWorld.h"
#include "VHCPBlockIO.h"
#include "VHCPILocation.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTown.h"
#include "VHUnitTestSupport.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

using Bytes = std::vector<unsigned char>;

// Twenty rows of twenty characters, so the columns and rows handed to Tile run from 0 to 19.
const Rows kLand(20, std::string(20, '.'));

// Checks with EXPECT, since GoogleTest's ASSERT macros need a function that returns void. After a
// failed save the caller still gets the bytes the file holds.
Bytes Saved(const VHCPILocation& location)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(location.Save(0, 0, file), keseOK);
    const unsigned char* const data = file.GetData();
    // A file without a buffer gives an empty vector, so no range is built from a null pointer.
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

// Returns the result of Load unchecked, because some callers feed it cut data and expect a
// failure.
ESResult Loaded(const Bytes& bytes, VHCPILocation& location)
{
    FSMemoryFile file(64, true, 1);
    unsigned long written = 0;
    // An empty vector may have a null data pointer, so nothing is written for it; the cut at 0
    // bytes comes this way.
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    // Load must begin at the first byte written, so the position goes back to the start between
    // the write and the read.
    file.SetPosition(0, 0, false);
    return location.Load(0, 0, file);
}

// Sets the fields directly, with no look at the map, so a test can build a location whose id, kind
// and slot do not fit its point.
VHCPILocation Location(long x, long y, uint64_t area, int64_t kind, uint64_t slot = 0)
{
    VHCPILocation location(U2DPoint<long>(x, y));
    location.mAreaID = area;
    location.mKind = kind;
    location.mPlayerIndex = slot;
    return location;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup in the namespace of the type, so it must stay
// outside the unnamed namespace. Failed comparisons then show the fields.
void PrintTo(const VHCPILocation& location, std::ostream* out)
{
    *out << "(" << location.mPoint.mX << ", " << location.mPoint.mY << ") area " << location.mAreaID
         << " kind " << location.mKind << " slot " << location.mPlayerIndex;
}

TEST(VHCPILocationSavedFormTest, FiveLittleEndianValuesOfTheLowBits)
{
    // The y value and the area id need more than 32 bits, to show what the saved form drops:
    // 0x123456789 is saved as 0x23456789, lowest byte first, so 89 67 45 23, and 0x100000007 as 07
    // 00 00 00. The order is x, y, area, kind, slot.
    const VHCPILocation location = Location(-2, 0x123456789L, 0x1'0000'0007u, -5, 3);
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x89, 0x67, 0x45, 0x23, 0x07, 0x00,
                            0x00, 0x00, 0xFB, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00};
    ASSERT_EQ(Saved(location), expected);
    // Five values of four bytes make 20. SaveAt and ReadAt take a bare pointer and no length, so
    // the buffers below rely on this constant.
    ASSERT_EQ(expected.size(), VHCPILocation::kSavedBytes);

    VHCPILocation loaded;
    ASSERT_EQ(Loaded(expected, loaded), keseOK);
    // The signed values come back with their sign, the unsigned ones without; only the low 32
    // bits survive.
    EXPECT_EQ(loaded.mPoint, U2DPoint<long>(-2, 0x23456789L));
    EXPECT_EQ(loaded.mAreaID, 7u);
    EXPECT_EQ(loaded.mKind, -5);
    EXPECT_EQ(loaded.mPlayerIndex, 3u);

    // The block form is the same bytes.
    VHCPBlockWriter out;
    location.Save(out);
    std::vector<unsigned char> block(VHCPILocation::kSavedBytes);
    location.SaveAt(block.data());
    EXPECT_EQ(block, expected);
    EXPECT_EQ(out.Size(), expected.size());
    VHCPILocation fromBlock;
    fromBlock.ReadAt(block.data());
    EXPECT_EQ(fromBlock, loaded);
}

// Tries each length from 0 to 19 bytes, so the cut falls both between two values and inside one.
TEST(VHCPILocationSavedFormTest, ACutReadKeepsTheFieldsReadBeforeIt)
{
    const Bytes whole = Saved(Location(4, 5, 6, 1, 2));
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // Differs from the saved location in every field, so each field shows whether it was read
        // or left alone.
        VHCPILocation loaded = Location(40, 50, 60, 10, 20);
        EXPECT_NE(Loaded(Bytes(whole.begin(), whole.begin() + cut), loaded), keseOK);
        // Only whole values count. A cut at 11 bytes gives 11 / 4 = 2, so x and y are the saved 4
        // and 5 while the area id stays 60, although three of its bytes were there.
        const size_t fields = cut / sizeof(int32_t);
        EXPECT_EQ(loaded.mPoint.mX, fields > 0 ? 4 : 40);
        EXPECT_EQ(loaded.mPoint.mY, fields > 1 ? 5 : 50);
        EXPECT_EQ(loaded.mAreaID, fields > 2 ? 6u : 60u);
        EXPECT_EQ(loaded.mKind, fields > 3 ? 1 : 10);
        // The slot is the last value and needs all 20 bytes, which no cut leaves, so it keeps its
        // old value throughout.
        EXPECT_EQ(loaded.mPlayerIndex, 20u);
    }
}

TEST(VHCPILocationSavedFormTest, AClosedFileTakesNothing)
{
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(file.Close(), keseOK);
    VHCPILocation location = Location(1, 2, 3, 1);
    EXPECT_EQ(location.Save(0, 0, file), keseNotOpen);
    EXPECT_EQ(file.GetDataLength(), 0u);
    EXPECT_NE(location.Load(0, 0, file), keseOK);
    // The failed load must leave the location as it was, not cleared.
    EXPECT_EQ(location, Location(1, 2, 3, 1));
}

TEST(VHCPILocationTest, ClearedAndBarePoints)
{
    VHCPILocation location = Location(3, 4, 5, 6, 7);
    EXPECT_EQ(location.Clear(), VHCPILocation());
    EXPECT_EQ(VHCPILocation().mPoint, U2DPoint<long>());
    // Filled again, as Clear has just emptied it; otherwise the call with a null unit would have
    // nothing to reset.
    location = Location(3, 4, 5, 6, 7);
    location.SetUnit(nullptr);
    EXPECT_EQ(location, VHCPILocation());
}

TEST(VHCPILocationTest, AdjacentWithinOneTileEachWay)
{
    struct Case
    {
        long mDX;
        long mDY;
        bool mAdjacent;
    };
    // Both axes must be within one tile: (1, 1) is adjacent, while (-1, 2) fails on y alone. A
    // point is adjacent to itself.
    const Case cases[] = {{0, 0, true},   {1, 1, true},  {-1, 1, true}, {1, -1, true},
                          {-1, -1, true}, {0, 1, true},  {1, 0, true},  {2, 0, false},
                          {0, -2, false}, {2, 2, false}, {-1, 2, false}};
    const VHCPILocation here(U2DPoint<long>(10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mDX << ", " << c.mDY);
        const VHCPILocation there(U2DPoint<long>(10 + c.mDX, 10 + c.mDY));
        EXPECT_EQ(here.IsAdjacent(there), c.mAdjacent);
        // Asked from the other side too, so each offset is also tested with its signs turned
        // round.
        EXPECT_EQ(there.IsAdjacent(here), c.mAdjacent);
    }
}

class VHCPILocationMapTest : public ::testing::Test
{
protected:
    VHCPILocationMapTest() : mWorld(kLand), mAnalysis(mWorld) {}
    // The player's list holds bare pointers to towns that mTowns owns. This body runs before the
    // members are destroyed, so the list is empty by the time the towns go, and mWorld, destroyed
    // last, keeps no pointer to them.
    ~VHCPILocationMapTest() override { mWorld.mPlayers[1]->mTowns.clear(); }

    U2DPoint<long> Tile(long column, long row) const { return mWorld.Tile(column, row); }
    // Goes from the tile to the continent's id, and from that to the continent's area id, which is
    // a separate number. A result of 0 means there is no continent.
    uint64_t ContinentAreaAt(const U2DPoint<long>& tile) const
    {
        const VHAIContinent* const continent =
            mAnalysis.GetContinentByID(mAnalysis.GetContinentID(tile.mX, tile.mY));
        return continent != nullptr ? continent->mAreaID : 0;
    }
    // A town of player 1 over the ASCII rectangle, with an area id of its own.
    VHTown& AddTown(long left, long top, long right, long bottom)
    {
        // Each town is allocated on its own, so the pointer in the player's list and the returned
        // reference stay good when the vector grows.
        mTowns.push_back(std::make_unique<VHTown>(mWorld.mPlayers[1], mTowns.size() + 1));
        VHTown& town = *mTowns.back();
        std::vector<U2DPoint<long>> tiles;
        // Both ends are included: the rectangle (2, 2) to (8, 8) gives 7 by 7, or 49 tiles.
        for (long c = left; c <= right; ++c)
            for (long r = top; r <= bottom; ++r)
                tiles.push_back(Tile(c, r));
        town.Create(tiles);
        // The id is only reserved here. The town is not entered in the analysis, so a test that
        // looks areas up by id must call AddArea itself.
        town.mAreaID = mAnalysis.NewAreaID();
        mWorld.mPlayers[1]->mTowns.push_back(&town);
        return town;
    }

    // The order of the members matters: the analysis is built from the world, so the world must be
    // declared first.
    PathWorld mWorld;
    Analysis mAnalysis;
    std::vector<std::unique_ptr<VHTown>> mTowns;
};

TEST_F(VHCPILocationMapTest, UpdateFindsTheAreaOfTheKind)
{
    const U2DPoint<long> land = Tile(5, 5);
    const uint64_t continent = ContinentAreaAt(land);
    // With 0 here the cases below could not tell a found continent from a missing one.
    ASSERT_NE(continent, 0u);
    const U2DPoint<long> offMap(-1, land.mY);
    // The grid's indices end at side - 1, so x = side is the first column beyond the map.
    const long side = static_cast<long>(mWorld.Map().mGridSize);
    struct Case
    {
        const char* mName;
        VHCPILocation mBefore;
        VHCPILocation mAfter;
        // Restore finds the area again as Update does, except that a bare point stays as saved.
        bool mRestoreKeepsIt = false;
    };
    // A search that succeeds replaces the id, and one that fails keeps the id but sets the kind to
    // 0: id 55 with kind 2 becomes id 55 with kind 0. Kind 0 on land becomes kind 1. Kind 6 is
    // left alone on the map but still falls to 0 off it.
    const Case cases[] = {
        {"a bare point on land", Location(land.mX, land.mY, 0, 0),
         Location(land.mX, land.mY, continent, 1), true},
        {"a bare point with an old area id", Location(land.mX, land.mY, 99, 0),
         Location(land.mX, land.mY, continent, 1), true},
        {"a continent", Location(land.mX, land.mY, 99, 1),
         Location(land.mX, land.mY, continent, 1)},
        {"a path area keeps its kind", Location(land.mX, land.mY, 0, 10),
         Location(land.mX, land.mY, continent, 10)},
        {"an army is not found by position", Location(land.mX, land.mY, 77, 6),
         Location(land.mX, land.mY, 77, 6)},
        {"no choke point there", Location(land.mX, land.mY, 55, 2),
         Location(land.mX, land.mY, 55, 0)},
        {"no hill there", Location(land.mX, land.mY, 55, 7), Location(land.mX, land.mY, 55, 0)},
        {"an unknown kind", Location(land.mX, land.mY, 55, 4), Location(land.mX, land.mY, 55, 0)},
        {"an army off the map", Location(offMap.mX, offMap.mY, 77, 6),
         Location(offMap.mX, offMap.mY, 77, 0)},
        {"a continent beyond the width", Location(side, land.mY, 12, 1),
         Location(side, land.mY, 12, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        VHCPILocation location = c.mBefore;
        EXPECT_EQ(location.Update(), c.mAfter);
        // Update has changed its copy, so Restore starts from a new one.
        VHCPILocation restored = c.mBefore;
        EXPECT_EQ(restored.Restore(0, 0), 0);
        EXPECT_EQ(restored, c.mRestoreKeepsIt ? c.mBefore : c.mAfter);
    }
}

TEST_F(VHCPILocationMapTest, AChokePointThatHasGoneLeavesABarePointWithItsId)
{
    const U2DPoint<long> land = Tile(5, 5);
    auto* const choke = new VHAIChokePoint();
    choke->mChokePointID = 1;
    choke->mContinentID = mAnalysis.GetContinentID(land.mX, land.mY);
    choke->Create({land});
    choke->mAreaID = mAnalysis.NewAreaID();
    mAnalysis.AddChokePoint(choke);
    // Copied now, because the choke point must not be read once DeleteChokePoints has run.
    const uint64_t id = choke->mAreaID;

    // Starts with id 0, so the id seen after Update can only have come from the map.
    VHCPILocation location = Location(land.mX, land.mY, 0, 2);
    location.Update();
    EXPECT_EQ(location, Location(land.mX, land.mY, id, 2));
    mAnalysis.DeleteChokePoints();
    location.Update();
    EXPECT_EQ(location, Location(land.mX, land.mY, id, 0));
}

TEST_F(VHCPILocationMapTest, TownsAreSearchedFromTheLastToTheFirst)
{
    // The two towns overlap on columns and rows 5 to 8. Tile (6, 6) lies in both, (3, 3) in the
    // first only and (15, 3) in neither.
    const VHTown& first = AddTown(2, 2, 8, 8);
    const VHTown& second = AddTown(5, 5, 12, 12);
    const U2DPoint<long> both = Tile(6, 6);
    const U2DPoint<long> onlyFirst = Tile(3, 3);
    const U2DPoint<long> neither = Tile(15, 3);
    struct Case
    {
        const char* mName;
        U2DPoint<long> mPoint;
        uint64_t mSlot;
        VHCPILocation mAfter;
    };
    // The later town wins where both cover the point. Unlike the kinds tried on land above, kind 5
    // loses its id as well when nothing is found: 33 becomes 0. Only the towns of the player in
    // the location's slot are searched.
    const Case cases[] = {
        {"over both", both, 1, Location(both.mX, both.mY, second.mAreaID, 5, 1)},
        {"over the first", onlyFirst, 1, Location(onlyFirst.mX, onlyFirst.mY, first.mAreaID, 5, 1)},
        {"over neither", neither, 1, Location(neither.mX, neither.mY, 0, 0, 1)},
        {"another player's slot", both, 2, Location(both.mX, both.mY, 0, 0, 2)},
        {"an empty slot", both, 5, Location(both.mX, both.mY, 0, 0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        VHCPILocation location = Location(c.mPoint.mX, c.mPoint.mY, 33, 5, c.mSlot);
        EXPECT_EQ(location.Update(), c.mAfter);
    }
}

// A location that names a town the player no longer has (merged into another) while its point
// lies in a live town: the running game finds no area by the id, so moving the location into its
// area leaves it where it is. The loaded game numbers its areas afresh, and the bare id may then
// name a live town (the one that took the tiles, or any other), so the saved id carries the mark
// and Restore keeps it: the loaded location finds no area either.
TEST_F(VHCPILocationMapTest, ALocationWhoseAreaIsGoneFindsNoAreaAfterALoad)
{
    VHTown& kept = AddTown(2, 2, 8, 8);
    VHTown& merged = AddTown(10, 2, 14, 8);
    mAnalysis.AddArea(&kept);
    mAnalysis.AddArea(&merged);
    const uint64_t keptID = kept.mAreaID;
    const uint64_t goneID = merged.mAreaID;
    // The town leaves both the analysis and the player's list, but the object lives on in mTowns,
    // so each case below can bring it back for its load.
    mAnalysis.RemoveArea(&merged);
    auto& towns = mWorld.mPlayers[1]->mTowns;
    towns.erase(towns.begin() + 1);
    const U2DPoint<long> inKept = Tile(4, 4);
    const U2DPoint<long> land = Tile(16, 16);
    const uint64_t mark = VHCPILocation::kLostAreaMark;
    struct Case
    {
        const char* mName;
        VHCPILocation mRunning;
        // The area id of the saved form, and the location as the loaded game restores it.
        uint64_t mSavedID;
        VHCPILocation mRestored;
    };
    // The mark is added on saving only if the id is not 0, the kind is one the analysis keeps and
    // no area has the id. It is joined by a bitwise or, so an id that already carries it does not
    // change.
    const Case cases[] = {
        {"a live town", Location(inKept.mX, inKept.mY, keptID, 5, 1), keptID,
         Location(inKept.mX, inKept.mY, keptID, 5, 1)},
        {"a town merged away, its point in a live town",
         Location(inKept.mX, inKept.mY, goneID, 5, 1), goneID | mark,
         Location(inKept.mX, inKept.mY, goneID | mark, 5, 1)},
        {"a forest cut down", Location(land.mX, land.mY, goneID, 3), goneID | mark,
         Location(land.mX, land.mY, goneID | mark, 3)},
        {"a lost area saved again", Location(inKept.mX, inKept.mY, goneID | mark, 5, 1),
         goneID | mark, Location(inKept.mX, inKept.mY, goneID | mark, 5, 1)},
        {"a bare point keeps its old id", Location(land.mX, land.mY, goneID, 0), goneID,
         Location(land.mX, land.mY, goneID, 0)},
        {"an army is not kept by the analysis", Location(land.mX, land.mY, goneID, 6), goneID,
         Location(land.mX, land.mY, goneID, 6)},
        {"no area id", Location(land.mX, land.mY, 0, 3), 0, Location(land.mX, land.mY, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const Bytes bytes = Saved(c.mRunning);
        ASSERT_EQ(bytes.size(), VHCPILocation::kSavedBytes);
        // The area id is the third value, at bytes 8 to 11. Each byte is widened to unsigned
        // before its shift, since shifting a plain promoted byte by 24 could reach the sign bit of
        // an int.
        const uint32_t savedID =
            static_cast<uint32_t>(bytes[8]) | static_cast<uint32_t>(bytes[9]) << 8 |
            static_cast<uint32_t>(bytes[10]) << 16 | static_cast<uint32_t>(bytes[11]) << 24;
        EXPECT_EQ(savedID, c.mSavedID);
        unsigned char block[VHCPILocation::kSavedBytes] = {};
        c.mRunning.SaveAt(block);
        EXPECT_EQ(Bytes(block, block + sizeof(block)), bytes);

        // The loaded game: its fresh numbering gives the lost id to a live town.
        merged.mAreaID = goneID;
        // The town comes back only after the save, so the save sees the id as gone and the load
        // sees it as taken.
        mAnalysis.AddArea(&merged);
        towns.push_back(&merged);
        VHCPILocation loaded;
        ASSERT_EQ(Loaded(bytes, loaded), keseOK);
        EXPECT_EQ(loaded.Restore(0, 0), 0);
        EXPECT_EQ(loaded, c.mRestored);
        const auto state = mWorld.mSimulation.mRandom.mState;
        VHCPILocation moved = loaded;
        moved.MoveIntoArea();
        // Only a marked id must leave the point and the generator untouched; the other cases may
        // find an area and move.
        if ((c.mSavedID & mark) != 0) {
            EXPECT_EQ(moved.mPoint, loaded.mPoint);
            EXPECT_EQ(mWorld.mSimulation.mRandom.mState, state);
            // Saved again by the loaded game, the same bytes.
            EXPECT_EQ(Saved(loaded), bytes);
        }
        // Undone so that the next case saves with the id gone again.
        mAnalysis.RemoveArea(&merged);
        towns.pop_back();
    }
    // The fixture destroys its towns before the analysis, so the analysis must let go of this one
    // first.
    mAnalysis.RemoveArea(&kept);
}

TEST_F(VHCPILocationMapTest, AnOffMapPointIsMovedIntoItsAreaWithTheSimulationsGenerator)
{
    const U2DPoint<long> land = Tile(5, 5);
    const uint64_t continent = ContinentAreaAt(land);

    // On the map: valid without a draw.
    VHCPILocation onMap = Location(land.mX, land.mY, continent, 1);
    const auto stateBefore = mWorld.mSimulation.mRandom.mState;
    // IsValid is more than a query: it may move the point and draw a random number, so the point
    // and the state are checked after it.
    EXPECT_TRUE(onMap.IsValid());
    EXPECT_EQ(onMap.mPoint, land);
    EXPECT_EQ(mWorld.mSimulation.mRandom.mState, stateBefore);

    // Off the map without a known area: not valid, not moved.
    VHCPILocation unknown = Location(-3, -3, 123456, 1);
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_EQ(unknown.mPoint, U2DPoint<long>(-3, -3));
    VHCPILocation none = Location(-3, -3, 0, 1);
    EXPECT_FALSE(none.IsValid());

    // Off the map in a continent: a point of the continent, drawn from the generator, so the
    // same seed gives the same point.
    VHCPILocation moved = Location(-3, -3, continent, 1);
    EXPECT_TRUE(moved.IsValid());
    EXPECT_NE(mWorld.mSimulation.mRandom.mState, stateBefore);
    EXPECT_EQ(ContinentAreaAt(moved.mPoint), continent);
    // Putting the state back replays the same draw for a second location with the same start and
    // area.
    mWorld.mSimulation.mRandom.mState = stateBefore;
    VHCPILocation again = Location(-3, -3, continent, 1);
    EXPECT_TRUE(again.IsValid());
    EXPECT_EQ(again.mPoint, moved.mPoint);

    // ResetToArea starts at (0, 0): an unknown area leaves it there.
    unknown.ResetToArea();
    EXPECT_EQ(unknown.mPoint, U2DPoint<long>());
    mWorld.mSimulation.mRandom.mState = stateBefore;
    // Starts at (1, 1) instead of (-3, -3) and must still reach the same point, so with the same
    // draw the old point has no influence on a reset.
    VHCPILocation reset = Location(1, 1, continent, 1);
    reset.ResetToArea();
    EXPECT_EQ(reset.mPoint, moved.mPoint);
}

TEST_F(VHCPILocationMapTest, ConnectedInOneSubSectorOrOneLinkApart)
{
    // The first tile of every sub-sector, scanning the grid.
    std::map<const VHAIPathSubSector*, U2DPoint<long>> firstTile;
    // The scan covers the whole square grid, including tiles without a sub-sector, which are
    // skipped. As emplace does not overwrite, the first tile met for a sub-sector stays.
    const long side = static_cast<long>(mWorld.Map().mGridSize);
    for (long x = 0; x < side; ++x)
        for (long y = 0; y < side; ++y)
            if (const VHAIPathSubSector* s = mAnalysis.GetPathSubSectorAt(x, y))
                firstTile.emplace(s, U2DPoint<long>(x, y));
    const U2DPoint<long> land = Tile(5, 5);
    const VHAIPathSubSector* const a = mAnalysis.GetPathSubSectorAt(land);
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->mNeighbors.empty());
    const VHAIPathSubSector* const b = a->mNeighbors.front();
    // Must be a neighbour of b but neither a itself nor a neighbour of a; a direct link to a would
    // make it connected and spoil the negative check.
    const VHAIPathSubSector* c = nullptr;
    for (const VHAIPathSubSector* s : b->mNeighbors)
        if (s != a && !a->HasNeighbor(s))
            c = s;
    ASSERT_NE(c, nullptr) << "a sub-sector two links away";

    const VHCPILocation here(land);
    EXPECT_TRUE(here.IsConnected(VHCPILocation(firstTile.at(a))));
    EXPECT_TRUE(here.IsConnected(VHCPILocation(firstTile.at(b))));
    EXPECT_FALSE(here.IsConnected(VHCPILocation(firstTile.at(c))));
    // A point off the map is connected to nothing, whichever of the two locations is asked.
    EXPECT_FALSE(here.IsConnected(VHCPILocation(U2DPoint<long>(-1, -1))));
    EXPECT_FALSE(VHCPILocation(U2DPoint<long>(-1, -1)).IsConnected(here));
    EXPECT_EQ(here.GetPathSubSector(), a);
}
