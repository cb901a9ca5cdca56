/*
 * Checks how the doppelganger manager remembers, for each player, the buildings and trees that
 * have gone out of that player's sight. The fixtures build a small world and add or remove sight
 * on tiles; the manager answers by listing records on the tiles a unit covers or by dropping them,
 * and the tests count the records in the pools and in the tile lists. The persistence tests write
 * records to memory files, load them back and then call RepairLoaded, which puts them on their
 * tiles or drops them. The manager is global and outlives a test's world, so players must be
 * unregistered before that world goes.
 */
#include "VHDoppelgangerManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHGraphicObject.h"
#include "VHMapTestTerrain.h"
#include "VHMedia.h"
#include "VHTile.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Every record the manager's pools hand out now.
uint64_t RecordsOut()
{
    // Plain and complex records come from separate pools, so the two counts are added. The sum
    // covers the memories of all players.
    return gDoppelgangerManager->mPool.GetObjectsOut() +
           gDoppelgangerManager->mComplexPool.GetObjectsOut();
}

// The number of tile listings of a record over the whole map.
long Listings(const VHMap* map, const VHDoppelganger* doppelganger)
{
    // A record listed twice on one tile counts twice, so a comparison with the size of the
    // footprint also finds double listings. The record is compared by address and not read, so it
    // may already have been freed.
    long count = 0;
    for (long x = 0; x < static_cast<long>(map->mGridSize); ++x) {
        for (long y = 0; y < static_cast<long>(map->mGridSize); ++y) {
            // GetTile gives null for the places of the grid square that hold no tile; the inner
            // loop's condition skips them.
            const VHTile* const tile = static_cast<VHTile*>(map->GetTile(x, y));
            for (size_t i = 0; tile != nullptr && i < tile->mDoppelgangers.size(); ++i)
                count += tile->mDoppelgangers[i] == doppelganger ? 1 : 0;
        }
    }
    return count;
}

// A world of three players on a 64 x 64 map whose classes all have a scale; player 1 sees and
// stops seeing tiles through its own sight calls.
class DoppelgangerTest : public ::testing::Test
{
protected:
    DoppelgangerTest() : mClasses(false, true), mWorld(64)
    {
        // A class of scale 0 is not remembered, so each type used here gets a scale before the
        // tests begin.
        for (long type : {kFixtureTree, kFixtureSwordsman, kFixtureHouse, kFixtureAirport,
                          kFixtureRunwayPiece, kFixturePathMarker})
            FixtureClasses::Get(type)->mScale = 1.0f;
        // The players keep visibility maps (they play with fog).
        for (FakePlayer* const player : mWorld.mPlayers)
            player->mSaveVisMap = true;
    }
    ~DoppelgangerTest() override
    {
        // This runs in the destructor's body, while mWorld still exists. Dropping the players'
        // memories first means that a record left over at the check below is one the manager lost
        // track of.
        for (FakePlayer* const player : mWorld.mPlayers)
            gDoppelgangerManager->UnregisterPlayer(player);
        EXPECT_EQ(RecordsOut(), 0u);
    }

    VHMap* Map() { return mWorld.mWorld.GetMap(); }
    VHTile* Tile(long x, long y) { return static_cast<VHTile*>(Map()->GetTile(x, y)); }
    // The tiles of a unit's footprint.
    std::vector<U2DPoint<long>> Footprint(const VHUnit* unit)
    {
        // A class with tile size 0 still covers one tile.
        const long n = std::max(1L, static_cast<long>(unit->GetUnitClass()->mTileSize));
        std::vector<U2DPoint<long>> tiles;
        // The order matters to the tests: the anchor tile comes first and the far corner last. For
        // size 2 at (x, y) it is (x, y), (x, y + 1), (x + 1, y), (x + 1, y + 1).
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j)
                tiles.push_back(U2DPoint<long>(static_cast<long>(unit->mTileX) + i,
                                               static_cast<long>(unit->mTileY) + j));
        return tiles;
    }
    // Sights on a tile add up: a tile seen twice needs two removals before it fogs. Calls to See
    // and Unsee therefore have to be matched.
    void See(long player, const std::vector<U2DPoint<long>>& tiles)
    {
        for (const U2DPoint<long>& tile : tiles)
            mWorld.mPlayers[player]->AddOwnSightAt(tile);
    }
    void Unsee(long player, const std::vector<U2DPoint<long>>& tiles)
    {
        for (const U2DPoint<long>& tile : tiles)
            mWorld.mPlayers[player]->RemoveOwnSightAt(tile);
    }
    // The player's sight passes over the unit's footprint and leaves it.
    void Glimpse(long player, VHUnit* unit)
    {
        // The whole footprint is seen before any of it is left, so the memory forms when the last
        // tile fogs, with the unit as it is at that moment.
        See(player, Footprint(unit));
        Unsee(player, Footprint(unit));
    }
    bool Remembers(long player, VHUnit* unit)
    {
        return gDoppelgangerManager->HoldsMemoryOf(unit, unit->mTile, mWorld.mPlayers[player]);
    }
    // Looks the record up on the unit's own tile. The record belongs to the manager and goes back
    // to its pool when the memory is dropped, so the pointer must not be used after that.
    VHDoppelganger* Memory(long player, VHUnit* unit)
    {
        return gDoppelgangerManager->GetDoppelganger(unit->mTile, unit, player);
    }

    // Members are destroyed in reverse order, so the world goes before the classes its units are
    // made from.
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

// One change for a case, made while player 1 sees the unit and before the sight is taken away.
enum class Tweak
{
    None,
    Dead,
    Foundation,
    NoScale,
    InSet138,
    SeenTwice,  // a second sight of the player on the anchor tile stays
    CornerSeen, // a second sight on the footprint's last tile stays
};

TEST_F(DoppelgangerTest, EligibleUnitsAreRememberedOnceWhenTheirLastTileFogs)
{
    struct Case
    {
        const char* name;
        long type;
        long owner;
        bool complex;
        Tweak tweak;
        bool remembered;
    } cases[] = {
        {"an enemy house", kFixtureHouse, 2, true, Tweak::None, true},
        {"a tree, a plain record", kFixtureTree, 0, false, Tweak::None, true},
        {"a moving unit", kFixtureSwordsman, 2, true, Tweak::None, false},
        {"a path marker", kFixturePathMarker, 2, true, Tweak::None, false},
        {"a class of scale 0", kFixtureHouse, 2, true, Tweak::NoScale, false},
        {"a class of set 138", kFixtureTree, 0, false, Tweak::InSet138, false},
        {"a dead house", kFixtureHouse, 2, true, Tweak::Dead, false},
        {"another player's foundation", kFixtureHouse, 2, true, Tweak::Foundation, false},
        {"a tile still seen by a second sight", kFixtureTree, 0, false, Tweak::SeenTwice, false},
        {"a house with a corner still seen", kFixtureHouse, 2, true, Tweak::CornerSeen, false},
    };
    // Steps of 6 tiles keep the units apart, so no footprint shares a tile with that of another
    // case.
    long x = 24;
    for (const Case& c : cases) {
        x += 6;
        VHUnit* unit = nullptr;
        if (c.complex)
            unit = mWorld.Make(c.type, c.owner, static_cast<float>(x) + 0.5f, 70.5f);
        else
            unit = mWorld.MakeSimple(c.type, c.owner, x, 70);
        VHUnitClass* const unitClass = unit->GetUnitClass();
        const std::vector<U2DPoint<long>> tiles = Footprint(unit);
        See(1, tiles);
        switch (c.tweak) {
        case Tweak::Dead: unit->mHitPoints = 0; break;
        case Tweak::Foundation: unit->GetComplexUnit()->mFoundation = true; break;
        case Tweak::NoScale: unitClass->mScale = 0.0f; break;
        case Tweak::InSet138: unitClass->mInSet138 = true; break;
        // The tile now has two sights and Unsee takes one of them, so it does not fog.
        case Tweak::SeenTwice: See(1, {tiles.front()}); break;
        // The anchor fogs but the far corner does not; a footprint that is seen in part must not
        // become a memory.
        case Tweak::CornerSeen: See(1, {tiles.back()}); break;
        default: break;
        }
        Unsee(1, tiles);
        // A second note of the same fog changes nothing.
        gDoppelgangerManager->TileHidden(unit->mTile, static_cast<long>(unit->mTileX),
                                         static_cast<long>(unit->mTileY), mWorld.mPlayers[1]);
        EXPECT_EQ(Remembers(1, unit), c.remembered) << c.name;
        // Counts the records of this unit on its anchor tile, so that a duplicate made by the
        // repeated TileHidden would show as 2.
        long records = 0;
        for (const VHDoppelganger* d : unit->mTile->mDoppelgangers)
            records += d->mUnit == unit ? 1 : 0;
        EXPECT_EQ(records, c.remembered ? 1 : 0) << c.name;
        if (c.remembered) {
            // The record is also complex for a plain unit whose class covers more than one tile,
            // since it has to be listed on several tiles.
            EXPECT_EQ(Memory(1, unit)->IsComplex(), c.complex || unitClass->mTileSize > 1)
                << c.name;
            // A house of size 2 is listed 2 * 2 = 4 times, a tree once.
            EXPECT_EQ(Listings(Map(), Memory(1, unit)),
                      static_cast<long>(unitClass->mTileSize * unitClass->mTileSize))
                << c.name;
        }
        // The class is shared by the later cases. If the scale stayed at 0, the dead house further
        // down would be refused for the wrong reason.
        unitClass->mScale = 1.0f;
        unitClass->mInSet138 = false;
    }
}

TEST_F(DoppelgangerTest, OwnFoundationsAreRememberedAndComplexRecordsSnapshotTheUnit)
{
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 1, 60.5f, 60.5f);
    // The same flag on another player's house prevents the memory; here the viewer, player 1, owns
    // the house. The fields are set before the glimpse because the record copies them when the
    // tiles fog.
    house->mFoundation = true;
    house->mIsComplete = false;
    house->mHitPoints = 123;
    house->mAnimation = 3;
    house->mPhysicalModel.mFrame = 7;
    Glimpse(1, house);
    ASSERT_TRUE(Remembers(1, house));
    VHDoppelganger* const memory = Memory(1, house);
    ASSERT_TRUE(memory->IsComplex());
    EXPECT_TRUE(memory->IsFoundation());
    EXPECT_FALSE(memory->IsBuilt());
    EXPECT_EQ(memory->GetHitPoints(), 123);
    EXPECT_EQ(memory->GetAnimation(), 3);
    EXPECT_EQ(memory->GetFrame(), 7u);
    EXPECT_EQ(memory->GetTileX(), house->mTileX);
    EXPECT_EQ(memory->GetTileY(), house->mTileY);
    // The snapshot stays when the unit changes.
    house->mHitPoints = 5;
    EXPECT_EQ(memory->GetHitPoints(), 123);
}

TEST_F(DoppelgangerTest, SightReturningDropsThePlayersMemoriesFromAllTheirTilesOnly)
{
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 0, 60.5f, 60.5f);
    Glimpse(1, house);
    Glimpse(2, house);
    ASSERT_TRUE(Remembers(1, house));
    ASSERT_TRUE(Remembers(2, house));
    VHDoppelganger* const kept = Memory(2, house);
    // Sight comes back on the footprint's far corner only.
    See(1, {Footprint(house).back()});
    // One tile seen again is enough to drop the whole record of player 1. Player 2's record must
    // keep its 4 listings, which shows that the removal goes by player and not by unit.
    EXPECT_FALSE(Remembers(1, house));
    EXPECT_TRUE(Remembers(2, house));
    EXPECT_EQ(Listings(Map(), kept), 4);
    EXPECT_EQ(RecordsOut(), 1u);
}

TEST_F(DoppelgangerTest, AnAirportIsListedOnItsSquareAndItsRunwayAlongEachQuarter)
{
    VHComplexUnit* const airport = mWorld.Make(kFixtureAirport, 2, 80.0f, 80.0f, false);
    // The record is made by hand so that it can be listed at (70, 70), away from where the airport
    // itself stands. The cast holds because true asks for a complex record.
    VHComplexDoppelganger* const memory =
        static_cast<VHComplexDoppelganger*>(gDoppelgangerManager->NewDoppelganger(true));
    memory->Initialize(airport, mWorld.mPlayers[1], Tile(70, 70));
    memory->mTileX = 70;
    memory->mTileY = 70;
    // The step from one 4 x 4 square to the next for each facing quarter: +y, -y, +x and -x.
    const long dx[4] = {0, 0, 4, -4};
    const long dy[4] = {4, -4, 0, 0};
    for (int64_t quarter = 0; quarter < 4; ++quarter) {
        airport->mFacingQuarter = quarter;
        gDoppelgangerManager->AddToTiles(memory, 70, 70, true);
        // The airport's square and three runway squares make 4 * 16 = 64 tiles. In quarter 0 they
        // begin at y 70, 74, 78 and 82.
        EXPECT_EQ(Listings(Map(), memory), 64) << quarter;
        for (long k = 0; k < 4; ++k)
            for (long i = 0; i < 4; ++i)
                EXPECT_TRUE(gDoppelgangerManager->HasDoppelganger(
                    Tile(70 + k * dx[quarter] + i, 70 + k * dy[quarter] + i), airport))
                    << quarter << " " << k;
        gDoppelgangerManager->RemoveFromTiles(memory, 70, 70, true);
        EXPECT_EQ(Listings(Map(), memory), 0) << quarter;
    }
    // The airport turns while it is remembered; sight returning on an old runway square still
    // takes the record off every tile before it is freed.
    airport->mFacingQuarter = 0;
    gDoppelgangerManager->AddToTiles(memory, 70, 70, true);
    airport->mFacingQuarter = 2;
    // Tile (71, 79) lies in the third square of quarter 0, x 70 to 73 and y 78 to 81. Quarter 2
    // covers x 70 to 85 and y 70 to 73, so working out the tiles from the present quarter would
    // leave listings of a freed record behind.
    gDoppelgangerManager->TileShown(Tile(71, 79), 71, 79, mWorld.mPlayers[1]);
    EXPECT_EQ(Listings(Map(), memory), 0);
    EXPECT_EQ(RecordsOut(), 0u);
}

TEST_F(DoppelgangerTest, AMultiPartUnitGetsARecordPerPartButAnAirportOnlyAtItsRoot)
{
    VHComplexUnit* parts[3] = {};
    // The parts stand 2 tiles apart, which is the width of a house, so their footprints touch
    // without overlapping.
    for (long i = 0; i < 3; ++i)
        parts[i] = mWorld.Make(kFixtureHouse, 2, 60.0f + 2.0f * static_cast<float>(i), 80.0f);
    parts[0]->LinkPart(parts[1]);
    parts[1]->LinkPart(parts[2]);
    std::vector<U2DPoint<long>> tiles;
    for (VHComplexUnit* part : parts)
        tiles.push_back(
            U2DPoint<long>(static_cast<long>(part->mTileX), static_cast<long>(part->mTileY)));
    See(1, tiles);
    // Linked parts are remembered together: with two anchor tiles fogged and the third in sight
    // there is no record yet, and fogging the third makes all three at once.
    Unsee(1, {tiles[0], tiles[1]});
    EXPECT_EQ(RecordsOut(), 0u); // a part is still seen
    Unsee(1, {tiles[2]});
    EXPECT_EQ(RecordsOut(), 3u);
    for (VHComplexUnit* part : parts)
        EXPECT_TRUE(Remembers(1, part));
    parts[0]->LinkPart(nullptr);
    parts[1]->LinkPart(nullptr);

    VHComplexUnit* const airport = mWorld.Make(kFixtureAirport, 2, 90.0f, 60.0f);
    VHComplexUnit* const runway = mWorld.Make(kFixtureRunwayPiece, 2, 90.0f, 64.0f);
    runway->LinkPart(airport);
    std::vector<U2DPoint<long>> both = Footprint(airport);
    for (const U2DPoint<long>& tile : Footprint(runway))
        both.push_back(tile);
    See(1, both);
    Unsee(1, both);
    EXPECT_TRUE(Remembers(1, airport));
    EXPECT_FALSE(Remembers(1, runway));
    // The three house records from above and one for the airport. Its runway piece gets none of
    // its own, because the airport's record already covers the runway.
    EXPECT_EQ(RecordsOut(), 4u);
    runway->LinkPart(nullptr);
}

TEST_F(DoppelgangerTest, AnUnseenNewBuildingIsRememberedByItsOwnerInPlaceOfOlderMemories)
{
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 1, 70.0f, 70.0f);
    // The tree stands on the house's anchor tile, so the older memory and the new one meet on the
    // same tile.
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, static_cast<long>(house->mTileX),
                                           static_cast<long>(house->mTileY));
    Glimpse(1, tree);
    ASSERT_TRUE(Remembers(1, tree));
    // No sight changes here: the call makes the owner's record directly and takes the tree's
    // memory off the tile the house now covers.
    gDoppelgangerManager->AddForUnseenUnit(house);
    EXPECT_TRUE(Remembers(1, house));
    EXPECT_FALSE(Remembers(1, tree));
    EXPECT_EQ(RecordsOut(), 1u);

    // A building its owner sees, and one of the world's own player, get none.
    VHComplexUnit* const seen = mWorld.Make(kFixtureHouse, 1, 80.5f, 80.5f);
    See(1, Footprint(seen));
    // The sight given above is still in place, so the owner sees the house and the count has to
    // stay at 1.
    gDoppelgangerManager->AddForUnseenUnit(seen);
    VHComplexUnit* const nature = mWorld.Make(kFixtureHouse, 0, 90.5f, 80.5f);
    gDoppelgangerManager->AddForUnseenUnit(nature);
    EXPECT_EQ(RecordsOut(), 1u);
}

TEST_F(DoppelgangerTest, UnregisteringAPlayerDropsItsMemoriesAndEveryMemoryOfItsUnits)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureHouse, 2, 60.0f, 60.0f);
    VHComplexUnit* const own = mWorld.Make(kFixtureHouse, 1, 70.0f, 70.0f);
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 80, 80);
    Glimpse(1, enemy);
    Glimpse(2, own);
    Glimpse(2, tree);
    ASSERT_EQ(RecordsOut(), 3u);
    // Two of the three records go: player 1's memory of the enemy house and player 2's memory of a
    // house that player 1 owns. Player 2's memory of the tree concerns neither and stays.
    gDoppelgangerManager->UnregisterPlayer(mWorld.mPlayers[1]);
    EXPECT_FALSE(Remembers(1, enemy));
    EXPECT_FALSE(Remembers(2, own));
    EXPECT_TRUE(Remembers(2, tree));
    EXPECT_EQ(RecordsOut(), 1u);
}

TEST_F(DoppelgangerTest, AMemoryKeepsADeadUnitAliveUntilItIsDropped)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureHouse, 2, 60.0f, 60.0f);
    Glimpse(1, enemy);
    // Read after the glimpse, so it includes the reference the record holds; dropping the memory
    // must give back exactly that one.
    const int64_t references = enemy->GetReferenceCount();
    VHDoppelganger* const memory = Memory(1, enemy);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(memory->GetIsValid());
    // GetPlayer gives the owner of the remembered unit, player 2, and not player 1, who remembers
    // it.
    EXPECT_EQ(memory->GetPlayer(), mWorld.mPlayers[2]);
    See(1, {Footprint(enemy).front()});
    EXPECT_EQ(enemy->GetReferenceCount(), references - 1);
}

TEST_F(DoppelgangerTest, AWorldsClearDropsEveryMemorySoThatTheLastReleaseFreesTheRememberedUnit)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureHouse, 2, 60.0f, 60.0f);
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 80, 80);
    Glimpse(1, enemy);
    Glimpse(1, tree);
    ASSERT_EQ(RecordsOut(), 2u);
    // The house is the one complex unit in this world. A record that still held it after the clear
    // would leave the count unchanged instead of one lower.
    const uint64_t units = VHComplexUnit::GetPool().GetObjectsOut();
    mWorld.mWorld.Clear();
    // The clear deleted the players.
    for (FakePlayer*& player : mWorld.mPlayers)
        player = nullptr;
    EXPECT_EQ(RecordsOut(), 0u);
    EXPECT_EQ(VHComplexUnit::GetPool().GetObjectsOut(), units - 1)
        << "the remembered house outlived the world's clear";
}

// ---- persistence ----

std::vector<uint8_t> Bytes(FSMemoryFile& file)
{
    // Copies the data, so the bytes remain usable after the file is gone.
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetDataLength());
}

// A memory file reading the bytes.
class ReadFile
{
public:
    explicit ReadFile(const std::vector<uint8_t>& bytes)
        : mBlock(new unsigned char[bytes.size() + 1]),
          mFile(mBlock, static_cast<unsigned long>(bytes.size()), 64, true)
    {
        // The file was built on the still empty block; the bytes must be in place before it is
        // opened for reading.
        std::copy(bytes.begin(), bytes.end(), mBlock);
        mFile.Open(kfsaRead);
    }
    // Declared before mFile because members are built in this order and mFile is given the block.
    unsigned char* mBlock;
    FSMemoryFile mFile;
};

class DoppelgangerPersistenceTest : public DoppelgangerTest
{
protected:
    DoppelgangerPersistenceTest()
    {
        mSavedTable = gMediaTable;
        // Animation 2 gets five frames, so its last frame is 4.
        mGraphic.mFrameCount[2] = 5;
        // The graphic takes slot 1 of the global table and slot 0 stays empty. The old table is
        // kept and put back by the destructor, as mGraphic dies with the fixture.
        gMediaTable = {nullptr, &mGraphic};
        for (FakePlayer* const player : mWorld.mPlayers)
            player->GetUnitClassUpgrade(kFixtureHouse)->mGraphic = &mGraphic;
    }
    // The records point at mGraphic, a member of this class, which is gone by the time the base
    // destructor runs. The memories and the upgrades' pointers therefore have to be dropped here.
    ~DoppelgangerPersistenceTest() override
    {
        for (FakePlayer* const player : mWorld.mPlayers) {
            gDoppelgangerManager->UnregisterPlayer(player);
            player->GetUnitClassUpgrade(kFixtureHouse)->mGraphic = nullptr;
        }
        gMediaTable = mSavedTable;
    }

    VHGraphicObject mGraphic;
    std::vector<VHMedia*> mSavedTable;
};

TEST_F(DoppelgangerPersistenceTest, RecordsRoundTripAloneAndAreRepairedOntoTheirTiles)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, 60.5f, 60.5f);
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 64, 60);
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 2, 70.5f, 70.5f);
    house->mAnimation = 2;
    house->mPhysicalModel.mFrame = 9; // beyond the model's last frame (4)
    Glimpse(1, tree);
    Glimpse(1, house);
    ASSERT_TRUE(Remembers(1, tree));
    ASSERT_TRUE(Remembers(1, house));
    FSMemoryFile out(256, true, 1);
    out.Open(kfsaWrite);
    // The records follow one another in the file without a separator, so they must be loaded in
    // the same order: first the tree, then the house.
    ASSERT_EQ(Memory(1, tree)->Save(0, 0, out), keseOK);
    ASSERT_EQ(Memory(1, house)->Save(0, 0, out), keseOK);
    const std::vector<uint8_t> bytes = Bytes(out);
    VHComplexDoppelganger* const original = static_cast<VHComplexDoppelganger*>(Memory(1, house));
    // Copied by value, since unregistering the player below frees the record it comes from.
    const GETransformation transformation = original->mTransformation;
    gDoppelgangerManager->UnregisterPlayer(mWorld.mPlayers[1]);
    // With no record left, whatever is found later came from the file.
    ASSERT_EQ(RecordsOut(), 0u);

    ReadFile in(bytes);
    ESResult result = keseOK;
    // Load finds out from the saved data whether to make a plain or a complex record.
    VHDoppelganger* const plain = gDoppelgangerManager->Load(0, 231, in.mFile, result);
    ASSERT_EQ(result, keseOK);
    VHDoppelganger* const complex = gDoppelgangerManager->Load(0, 231, in.mFile, result);
    ASSERT_EQ(result, keseOK);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(complex, nullptr);
    EXPECT_FALSE(plain->IsComplex());
    EXPECT_TRUE(complex->IsComplex());
    // A record saved alone does not carry its home tile, so the test sets it. RepairLoaded needs
    // it to list the record and drops a record without one.
    plain->mTile = tree->mTile;
    complex->mTile = house->mTile;
    gDoppelgangerManager->RepairLoaded(0, 231);
    EXPECT_TRUE(Remembers(1, tree));
    ASSERT_TRUE(Remembers(1, house));
    // The saved frame 9 is beyond the five frames of animation 2, so it is brought down to 4.
    EXPECT_EQ(Memory(1, house)->GetFrame(), 4u); // the model's last frame
    EXPECT_EQ(Memory(1, house)->GetModel(), &mGraphic);
    GETransformation loaded;
    Memory(1, house)->GetTransformation(loaded);
    EXPECT_TRUE(loaded == transformation);
    EXPECT_EQ(Listings(Map(), Memory(1, house)), 4);
    (void)enemy;
}

// A building with no model to draw is remembered without one; its memory must come back from a
// save the same way (the tiles' checksums sum the memories), while a memory whose saved model is
// gone from the media table is dropped.
TEST_F(DoppelgangerPersistenceTest,
       AMemoryWithoutAModelComesBackWithoutOneAndOneWhoseModelIsGoneIsDropped)
{
    struct Case
    {
        const char* name;
        bool withModel;
        bool modelGone;
        bool kept;
        float x;
    } cases[] = {
        {"no model saved", false, false, true, 70.5f},
        {"its saved model gone", true, true, false, 80.5f},
    };
    for (const Case& c : cases) {
        // Set before the house is made and glimpsed, because the record takes its model from the
        // unit when it fogs.
        for (FakePlayer* const player : mWorld.mPlayers)
            player->GetUnitClassUpgrade(kFixtureHouse)->mGraphic =
                c.withModel ? &mGraphic : nullptr;
        VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 2, c.x, 70.5f);
        Glimpse(1, house);
        ASSERT_TRUE(Remembers(1, house)) << c.name;
        ASSERT_EQ(Memory(1, house)->GetModel(), c.withModel ? &mGraphic : nullptr) << c.name;
        // Taken while the memory is on the tile; the same sum after loading shows that the record
        // came back as it was.
        const unsigned long before = house->mTile->GetChecksum(3);
        FSMemoryFile out(256, true, 1);
        out.Open(kfsaWrite);
        ASSERT_EQ(Memory(1, house)->Save(0, 0, out), keseOK) << c.name;
        gDoppelgangerManager->UnregisterPlayer(mWorld.mPlayers[1]);
        ASSERT_EQ(RecordsOut(), 0u) << c.name;

        ReadFile in(Bytes(out));
        ESResult result = keseOK;
        VHDoppelganger* const record = gDoppelgangerManager->Load(0, 231, in.mFile, result);
        ASSERT_EQ(result, keseOK) << c.name;
        ASSERT_NE(record, nullptr) << c.name;
        record->mTile = house->mTile;
        // The slot is emptied after Load and filled again after the repair. That the record is
        // still dropped shows that the model is looked up during RepairLoaded.
        if (c.modelGone)
            gMediaTable[1] = nullptr;
        gDoppelgangerManager->RepairLoaded(0, 231);
        gMediaTable[1] = &mGraphic;
        EXPECT_EQ(Remembers(1, house), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(Memory(1, house)->GetModel(), nullptr) << c.name;
            EXPECT_EQ(Listings(Map(), Memory(1, house)), 4) << c.name;
            EXPECT_EQ(house->mTile->GetChecksum(3), before) << c.name;
        } else {
            EXPECT_EQ(RecordsOut(), 0u) << c.name;
        }
        gDoppelgangerManager->UnregisterPlayer(mWorld.mPlayers[1]);
    }
}

TEST_F(DoppelgangerPersistenceTest, RecordsWhoseUnitOrPlayerIsGoneAreDroppedAfterLoading)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, 60.5f, 60.5f);
    struct Case
    {
        const char* name;
        uint32_t unit;
        uint32_t player;
    } cases[] = {
        {"a unit id no slot holds", 0x05000001u, 1},
        {"a player index beyond the slots", static_cast<uint32_t>(enemy->mUnitID), 17},
        {"a huge player index", static_cast<uint32_t>(enemy->mUnitID), 0xFFFFFFF0u},
        {"an empty player slot", static_cast<uint32_t>(enemy->mUnitID), 9},
    };
    for (const Case& c : cases) {
        FSMemoryFile out(64, true, 1);
        out.Open(kfsaWrite);
        // The record is written by hand in the layout of a plain one: the complex flag, the unit
        // id, then the player index.
        const bool complex = false;
        out.Write(complex);
        out.Write(c.unit);
        out.Write(c.player);
        ReadFile in(Bytes(out));
        ESResult result = keseOK;
        VHDoppelganger* const record = gDoppelgangerManager->Load(0, 231, in.mFile, result);
        // Load still gives a record, because the ids are not resolved until the repair.
        ASSERT_NE(record, nullptr) << c.name;
        // With a proper home tile, the record can only be dropped for its unit or its player.
        record->mTile = enemy->mTile;
        gDoppelgangerManager->RepairLoaded(0, 231);
        EXPECT_EQ(RecordsOut(), 0u) << c.name;
        EXPECT_TRUE(enemy->mTile->mDoppelgangers.empty()) << c.name;
    }
}

TEST_F(DoppelgangerPersistenceTest, OldLayoutsAreReadAndDroppedAndOldComplexRecordsAreNoFoundations)
{
    // The size of an old record depends on the minor version, and the cases stand at the edges: 21
    // bytes up to 38, 29 from 39 to 100 and 28 from 101 to 188.
    struct Case
    {
        unsigned long minor;
        unsigned long bytes;
    } cases[] = {{0, 21}, {38, 21}, {39, 29}, {100, 29}, {101, 28}, {188, 28}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.bytes, 1);
        // The bytes read as 0x12345678 in little-endian order. If Load stopped one byte short, the
        // next read would give 0x34567801 instead.
        const uint8_t sentinel[4] = {0x78, 0x56, 0x34, 0x12};
        bytes.insert(bytes.end(), sentinel, sentinel + 4);
        ReadFile in(bytes);
        ESResult result = keseOK;
        // An old record gives no object, but it is not an error either: the result stays keseOK
        // and loading can go on behind it.
        EXPECT_EQ(gDoppelgangerManager->Load(0, c.minor, in.mFile, result), nullptr) << c.minor;
        EXPECT_EQ(result, keseOK) << c.minor;
        unsigned int next = 0;
        EXPECT_EQ(in.mFile.Read(next), keseOK) << c.minor;
        EXPECT_EQ(next, 0x12345678u) << c.minor; // exactly the old record was read
    }

    // A complex record of minor 229 ends before the foundation flag.
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 2, 70.5f, 70.5f);
    // Set to true so that the false after loading comes from the version and not from the house.
    // Player 2 glimpses it because a foundation is remembered by its owner.
    house->mFoundation = true;
    Glimpse(2, house);
    ASSERT_TRUE(Remembers(2, house));
    FSMemoryFile out(256, true, 1);
    out.Open(kfsaWrite);
    ASSERT_EQ(Memory(2, house)->Save(0, 0, out), keseOK);
    std::vector<uint8_t> bytes = Bytes(out);
    // The foundation flag is the last byte of the record. Loaded as minor 229 it must stay unread,
    // so the next read has to return 0x5A.
    bytes.back() = 0x5A; // the flag's byte becomes the next field
    ReadFile in(bytes);
    ESResult result = keseOK;
    VHDoppelganger* const record = gDoppelgangerManager->Load(0, 229, in.mFile, result);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->IsFoundation());
    unsigned char next = 0;
    EXPECT_EQ(in.mFile.Read(next), keseOK);
    EXPECT_EQ(next, 0x5A);
    gDoppelgangerManager->RepairLoaded(0, 229); // its home tile is unset: dropped
}

TEST_F(DoppelgangerPersistenceTest, MemoriesRoundTripInsideTheMapChunkByteForByte)
{
    VHComplexUnit* const enemy = mWorld.Make(kFixtureHouse, 2, 60.0f, 60.0f);
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 64, 60);
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 2, 70.5f, 70.5f);
    Glimpse(1, enemy);
    Glimpse(1, tree);
    Glimpse(1, house);
    Glimpse(2, tree);
    // Three memories of player 1 and one of player 2; the tree is remembered by both, with a
    // record for each.
    ASSERT_EQ(RecordsOut(), 4u);
    const std::vector<uint8_t> saved = VHMapTest::SaveChunk(*Map());
    ASSERT_FALSE(saved.empty());
    for (FakePlayer* const player : mWorld.mPlayers)
        gDoppelgangerManager->UnregisterPlayer(player);

    unsigned long result = 0;
    // A load whose game never starts leaves its records unrepaired; the next load drops them
    // before their tiles are touched again.
    std::unique_ptr<VHMap> abandoned = VHMapTest::LoadChunk(saved, 0, 231, result);
    ASSERT_EQ(result, keseOK);
    EXPECT_EQ(RecordsOut(), 4u);
    // The map goes while its four records are still out, so their home tiles no longer exist when
    // the next load drops them.
    abandoned.reset();
    std::unique_ptr<VHMap> loaded = VHMapTest::LoadChunk(saved, 0, 231, result);
    ASSERT_EQ(result, keseOK);
    // 4 and not 8: the records of the abandoned load are gone.
    EXPECT_EQ(RecordsOut(), 4u);
    // The loaded map stands in for the world's while the records are repaired onto it.
    VHMap* const own = mWorld.mWorld.mMap;
    // RepairLoaded works on the world's map, so the loaded one is put in its place. From here to
    // the end there are only EXPECTs, so a failure cannot skip putting the old map back.
    mWorld.mWorld.mMap = loaded.get();
    gDoppelgangerManager->RepairLoaded(0, 231);
    EXPECT_EQ(RecordsOut(), 4u);
    EXPECT_EQ(VHMapTest::SaveChunk(*loaded), saved);
    // The records are listed on the loaded map's tiles, so they are dropped before the world gets
    // its own map back and the loaded one is destroyed.
    for (FakePlayer* const player : mWorld.mPlayers)
        gDoppelgangerManager->UnregisterPlayer(player);
    mWorld.mWorld.mMap = own;
}

// ---- determinism ----

// One scripted game: units walk through the fog of both players; the tile checksums of the map
// after every step.
std::vector<unsigned long> ScriptedChecksums()
{
    // Each run builds its own world, so both start from the same state.
    UnitWorld world(32);
    for (long type : {kFixtureTree, kFixtureSwordsman, kFixtureHouse})
        FixtureClasses::Get(type)->mScale = 1.0f;
    VHComplexUnit* const walker = world.Make(kFixtureSwordsman, 2, 30.5f, 36.5f);
    world.Make(kFixtureHouse, 0, 34.5f, 34.5f);
    world.MakeSimple(kFixtureTree, 0, 32, 38);
    std::vector<unsigned long> sums;
    VHMap* const map = world.mWorld.GetMap();
    for (long step = 0; step < 12; ++step) {
        for (long player = 1; player <= 2; ++player) {
            // A window of 4 columns and 7 rows moves one column on with each step. The tree at
            // (32, 38) is in it from step 1, columns 29 to 32, to step 4, columns 32 to 35, and
            // fogs again at the end of each of these steps.
            for (long x = 28 + step; x < 32 + step; ++x)
                for (long y = 33; y < 40; ++y)
                    world.mPlayers[player]->AddOwnSightAt(U2DPoint<long>(x, y));
        }
        // The walker moves to column 30 + step, which is inside the window, so it moves in sight
        // and is then left in the fog.
        walker->MoveTo(30 + step, 36, true);
        for (long player = 1; player <= 2; ++player) {
            for (long x = 28 + step; x < 32 + step; ++x)
                for (long y = 33; y < 40; ++y)
                    world.mPlayers[player]->RemoveOwnSightAt(U2DPoint<long>(x, y));
        }
        // Multiplying by 31 makes the sum depend on the order of the tiles, so two tiles that swap
        // their sums give a different total. Unsigned overflow wraps and does no harm.
        unsigned long sum = 0;
        for (long x = 0; x < static_cast<long>(map->mGridSize); ++x)
            for (long y = 0; y < static_cast<long>(map->mGridSize); ++y)
                if (map->GetTile(x, y) != nullptr)
                    sum = sum * 31 + map->GetTile(x, y)->GetChecksum(3);
        // One sum is kept per step, so a difference between two runs shows at which step they
        // part.
        sums.push_back(sum);
    }
    // The world is local to this function; its players must be unregistered before it is
    // destroyed, or their records would stay in the global manager for the next run.
    for (FakePlayer* const player : world.mPlayers)
        gDoppelgangerManager->UnregisterPlayer(player);
    return sums;
}

TEST(VHDoppelgangerDeterminismTest, TwoIdenticalRunsGiveIdenticalTileChecksums)
{
    // This test uses no fixture, so it sets up the presentation and the classes itself. Both runs
    // share them, while the worlds are separate.
    RecordingPresentation presentation;
    FixtureClasses classes;
    const std::vector<unsigned long> first = ScriptedChecksums();
    const std::vector<unsigned long> second = ScriptedChecksums();
    EXPECT_EQ(first, second);
    EXPECT_EQ(RecordsOut(), 0u);
}

} // namespace
