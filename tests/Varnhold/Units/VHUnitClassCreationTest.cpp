// Unit creation, placement and death through the unit classes, on a 64 x 64 map with a water band,
// a cliff, a slope and a plateau.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "GETerrainMesh.h"
#include "GETransformation.h"
#include "GEVector.h"
#include "UMFastMath.h"
#include "VHGraphicEffect.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUGAttackGround.h"
#include "VHUnitClassServices.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;

// The terrain of the fixture. Vertex heights: a water band at -0.5 under the columns 26 to 28,
// a slope rising 0.1 a column from column 40 to 50 (rows 36 to 50), a plateau at 2.0 under the
// columns 54 to 60 of the rows 30 to 36, and a cliff tile at (45, 60). Tile heights follow their
// lowest corner.
void ShapeTerrain(VHMap& map)
{
    const long side = static_cast<long>(map.mGridSize);
    for (long y = 0; y <= side; ++y) {
        for (long x = 0; x <= side; ++x) {
            float z = 0.0f;
            if (x >= 26 && x <= 28)
                z = -0.5f;
            else if (x >= 40 && x <= 50 && y >= 36 && y <= 50)
                z = 0.1f * static_cast<float>(x - 40);
            else if (x >= 54 && x <= 60 && y >= 30 && y <= 36)
                z = 2.0f;
            VHMapTest::SetHeight(map, x, y, z);
        }
    }
    for (long y = 0; y < side; ++y) {
        for (long x = 0; x < side; ++x) {
            if (VHTile* const tile = map.GetTileAtLocation(x, y)) {
                float lowest = 0.0f;
                float highest = 0.0f;
                map.GetCornerRange(x, y, lowest, highest);
                tile->mElevation = lowest;
            }
        }
    }
    if (VHTile* const cliff = map.GetTileAtLocation(45, 60))
        cliff->mTerrainType = kRTSTerrainCliff;
}

float Vertex(long x, long y)
{
    const float* const z = gWorld->GetMap()->GetVertexHeight(x, y);
    return z != nullptr ? *z : -99.0f;
}

// A sound manager that records what it plays.
class RecordingSounds : public VHUnitClassTest::FakeSoundManager
{
public:
    long Play(unsigned long sample, float, float, float, bool, char*) override
    {
        mPlayed.push_back(sample);
        return 1;
    }
    std::vector<unsigned long> mPlayed;
};

VHGraphicEffect* MakeEffect()
{
    VHDTRecords::VHGraphicEffectRecord record;
    std::memset(&record, 0, sizeof record);
    record.mMediaIndex = -1;
    return new VHGraphicEffect(&record);
}

class VHUnitClassCreationTest : public testing::Test
{
protected:
    VHUnitClassCreationTest() { ShapeTerrain(*gWorld->GetMap()); }

    VHUnitClass* Class(long type) const { return VHUnitTest::FixtureClasses::Get(type); }
    VHUnitTest::FakePlayer& Player(long i) const { return *mWorld.mPlayers[i]; }
    // The queued placements are made and the pending units join their players.
    void Settle()
    {
        mWorld.mWorld.FlushQueuedPlacements();
        for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers)
            player->TakePendingUnits();
    }
    GE3DPoint Position(const VHUnit* unit) const
    {
        GE3DPoint point;
        unit->GetPosition(point);
        return point;
    }

    VHUnitTest::FixtureClasses mClasses{true, true};
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::RecordingPresentation mPresentation;
    VHUnitTest::UnitWorld mWorld{64};
};

TEST_F(VHUnitClassCreationTest, CreateUnitQueuesAUnitAtTheTileCentre)
{
    VHUnitClass* const soldier = Class(kFixtureRaider);
    const int64_t live = soldier->mLiveUnitCount;
    VHUnit* const made = soldier->CreateUnit(36, 38, 1, false, nullptr);
    ASSERT_NE(made, nullptr);
    VHComplexUnit* const unit = made->mComplexUnit;
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(soldier->mLiveUnitCount, live + 1);
    EXPECT_EQ(Position(unit), GE3DPoint(36.5f, 38.5f, 0.0f));
    // Facing -y; hit points, speed and action of a new unit.
    GEVector forward;
    unit->mPhysicalModel.mTransformation.Apply(GEVector(0.0f, 1.0f, 0.0f), forward);
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(unit->mInitialYaw, 3.1415927f);
    EXPECT_EQ(unit->mHitPoints, 80);
    EXPECT_EQ(unit->mVelocity, 0.0f);
    // Pending with the player, queued with the world: one reference each; buttons and media.
    ASSERT_EQ(Player(1).mPendingUnits.size(), 1u);
    EXPECT_EQ(Player(1).mPendingUnits[0], unit);
    ASSERT_EQ(mWorld.mWorld.mUnitEntries.size(), 1u);
    EXPECT_EQ(mWorld.mWorld.mUnitEntries[0].mUnit, unit);
    EXPECT_EQ(unit->GetReferenceCount(), 2);
    EXPECT_EQ(Player(1).mButtonChecks[kFixtureRaider], 1);
    EXPECT_EQ(Player(1).mMediaLoads[kFixtureRaider], 1);
    EXPECT_EQ(unit->mTile, gWorld->GetMap()->GetTileAtLocation(36, 38));
    EXPECT_FALSE(unit->mTile->HasUnit(unit)); // not placed yet
    Settle();
    EXPECT_TRUE(unit->mTile->HasUnit(unit));
    // The next unit is queued after its predecessor; a loaded class loads no media again.
    VHUnit* const next = soldier->CreateUnit(36, 39, 1, true, unit);
    ASSERT_EQ(mWorld.mWorld.mUnitEntries.size(), 1u);
    EXPECT_EQ(mWorld.mWorld.mUnitEntries[0].mNearUnit, unit);
    EXPECT_EQ(Player(1).mMediaLoads[kFixtureRaider], 1);
    EXPECT_EQ(Player(1).mPendingUnits[0], next);
    Settle();
}

TEST_F(VHUnitClassCreationTest, OrientationRulesPerCategory)
{
    // A building keeps the identity; land buildings check no buttons.
    VHUnit* const barracks = Class(kFixtureBarracks)->CreateUnit(44, 60, 1, true, nullptr);
    GEVector forward;
    barracks->mComplexUnit->mPhysicalModel.mTransformation.Apply(GEVector(0.0f, 1.0f, 0.0f),
                                                                 forward);
    EXPECT_NEAR(forward.y, 1.0f, 1e-5f);
    EXPECT_EQ(Player(1).mButtonChecks.count(kFixtureBarracks), 0u);
    EXPECT_FLOAT_EQ(barracks->mComplexUnit->mInitialYaw, 3.1415927f);
    // A unit that pitches with the terrain leans on the slope.
    VHUnitClass* const soldier = Class(kFixtureRaider);
    soldier->mPitchesWithTerrain = true;
    soldier->mRollsWithTerrain = true;
    VHUnit* const leaning = soldier->CreateUnit(45, 45, 2, true, nullptr);
    const GETransformation& t = leaning->mComplexUnit->mPhysicalModel.mTransformation;
    const float expectedRoll = gWorld->GetMap()->GetTerrainRoll(t);
    EXPECT_NE(expectedRoll, 0.0f); // the slope rises along x
    EXPECT_NEAR(Position(leaning).z, 0.55f, 1e-4f);
    // Free camera: no button check either.
    mPresentation.mFreeCamera = true;
    soldier->CreateUnit(46, 45, 2, true, nullptr);
    EXPECT_EQ(Player(2).mButtonChecks[kFixtureRaider], 1);
    mPresentation.mFreeCamera = false;
    Settle();
}

TEST_F(VHUnitClassCreationTest, AnOffMapPointIsKeptAsItIs)
{
    VHUnit* const made =
        Class(kFixtureRaider)->CreateUnit(kRTSOffMap, kRTSOffMap, 1, true, nullptr);
    const GE3DPoint position = Position(made);
    EXPECT_EQ(position.x, -10000.0f);
    EXPECT_EQ(position.y, -10000.0f);
    EXPECT_EQ(made->mTileX, kRTSOffMap);
    EXPECT_EQ(made->mTile, nullptr);
    // A simple unit of a tree has its upgrade's hit points.
    VHUnit* const tree = Class(kFixtureTree)->CreateUnit(30, 40, 0, true, nullptr);
    EXPECT_EQ(tree->mComplexUnit, nullptr);
    EXPECT_EQ(tree->mHitPoints, 10);
    EXPECT_EQ(U2DPoint<long>(static_cast<long>(tree->mTileX), static_cast<long>(tree->mTileY)),
              U2DPoint<long>(30, 40));
    // No player in the slot: nothing is made.
    EXPECT_EQ(Class(kFixtureRaider)->CreateUnit(30, 40, 9, true, nullptr), nullptr);
    Settle();
}

TEST_F(VHUnitClassCreationTest, CreateUnitAtKeepsTheTransformation)
{
    GETransformation placement;
    placement.SetOrientationYPR(0.5f, 0.0f, 0.0f);
    placement.SetPosition(GE3DPoint(36.25f, 38.75f, 1.5f));
    const GETransformation kept = placement;
    VHUnit* const made = Class(kFixtureRaider)->CreateUnitAt(placement, 1, true, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Position(made), GE3DPoint(36.25f, 38.75f, 1.5f)); // no levelling of a soldier
    EXPECT_EQ(made->mComplexUnit->mPhysicalModel.mTransformation.GetYaw(), kept.GetYaw());
    EXPECT_EQ(made->mComplexUnit->mInitialYaw, kVHNoInitialYaw); // not set by this form
    EXPECT_EQ(mWorld.mWorld.mUnitEntries.size(), 1u);
    // The attached effect is made with the flag of this form.
    Class(kFixtureRaider)->mAttachedEffect = MakeEffect();
    Class(kFixtureRaider)->CreateUnitAt(placement, 1, true, nullptr);
    Class(kFixtureRaider)->CreateUnit(36, 39, 1, true, nullptr);
    ASSERT_EQ(mPresentation.mAttached.size(), 2u);
    EXPECT_TRUE(mPresentation.mAttached[0].second);
    EXPECT_FALSE(mPresentation.mAttached[1].second);
    Settle();
}

TEST_F(VHUnitClassCreationTest, DirectFormsSetUnitsDownWithoutTheQueue)
{
    VHMap* const map = gWorld->GetMap();
    VHUnit* const onTile = Class(kFixtureRaider)->CreateUnitAtTile(&Player(1), 36, 38, map, 1.0f);
    ASSERT_NE(onTile, nullptr);
    EXPECT_EQ(Position(onTile), GE3DPoint(36.5f, 38.5f, 0.0f));
    EXPECT_NEAR(onTile->mComplexUnit->mPhysicalModel.mTransformation.GetYaw(), 1.0, 1e-4);
    EXPECT_EQ(onTile->mHitPoints, 80);
    VHUnit* const atPoint =
        Class(kFixtureRaider)->CreateUnitAtPoint(&Player(1), 36.2f, 39.9f, nullptr, 1.0f);
    EXPECT_EQ(Position(atPoint), GE3DPoint(36.2f, 39.9f, 0.0f));
    EXPECT_EQ(atPoint->mHitPoints, 0); // without a map the unit is not started
    EXPECT_EQ(atPoint->mTileY, 39);
    EXPECT_TRUE(mWorld.mWorld.mUnitEntries.empty());
    EXPECT_EQ(Player(1).mPendingUnits.size(), 2u);
    EXPECT_TRUE(Player(1).mMediaLoads.empty());
    EXPECT_TRUE(Player(1).mButtonChecks.empty());
    Settle();
}

TEST_F(VHUnitClassCreationTest, ALargeBuildingLevelsItsSlopeKeepingWater)
{
    GETerrainMesh& mesh = gWorld->GetMap()->mTerrainMesh;
    std::vector<unsigned long> changes;
    mesh.TakeChanges(changes);
    // A vertex of the footprint under water: it keeps its height.
    VHMapTest::SetHeight(*gWorld->GetMap(), 45, 43, -0.5f);
    float height = 0.7f;
    Class(kFixtureBarracks)->LevelGround(&mesh, 44, 40, &height);
    // Corners 44..47 by 40..43: the lowest non-negative is 0.4 at column 44.
    EXPECT_FLOAT_EQ(height, 0.41f);
    for (long x = 44; x <= 47; ++x) {
        for (long y = 40; y <= 43; ++y) {
            if (x == 45 && y == 43)
                EXPECT_FLOAT_EQ(Vertex(x, y), -0.5f);
            else
                EXPECT_FLOAT_EQ(Vertex(x, y), 0.4f) << x << ", " << y;
        }
    }
    EXPECT_FLOAT_EQ(Vertex(48, 40), 0.8f);
    EXPECT_FLOAT_EQ(gWorld->GetMap()->GetTileAtLocation(46, 41)->mElevation, 0.4f);
    EXPECT_LE(mesh.mMinHeight, 0.4f);
    mesh.TakeChanges(changes);
    EXPECT_EQ(changes.size(), 15u);
    EXPECT_EQ(mPresentation.mCameraStops, 1);
    // The farm keeps the given height and the terrain.
    height = 0.7f;
    Class(kFixtureFarm)->LevelGround(&mesh, 48, 44, &height);
    EXPECT_FLOAT_EQ(height, 0.7f);
    EXPECT_FLOAT_EQ(Vertex(49, 44), 0.9f);
    // A one-tile building stands on its corner; other classes keep the height.
    Class(kFixtureWall)->LevelGround(&mesh, 49, 38, &height);
    EXPECT_FLOAT_EQ(height, 0.9f);
    height = 0.7f;
    Class(kFixtureRaider)->LevelGround(&mesh, 49, 38, &height);
    EXPECT_FLOAT_EQ(height, 0.7f);
    // A tile off the map levels nothing.
    Class(kFixtureBarracks)->LevelGround(&mesh, 1, 1, &height);
    EXPECT_FLOAT_EQ(height, 0.7f);
}

TEST_F(VHUnitClassCreationTest, LevellingAtTheMapEdgeStaysOnTheMesh)
{
    // The last tile of a row: the footprint runs past the diamond's edge.
    VHMap* const map = gWorld->GetMap();
    const long y = 64;
    const long x = map->GetRowLast(y);
    ASSERT_NE(map->GetTileAtLocation(x, y), nullptr);
    VHMapTest::SetHeight(*map, x, y, 0.3f);
    float height = 0.0f;
    Class(kFixtureBarracks)->LevelGround(&map->mTerrainMesh, x, y, &height);
    EXPECT_FLOAT_EQ(height, 0.01f);
    EXPECT_FLOAT_EQ(Vertex(x, y), 0.0f);
    // Runways along every side from an airport at the edge write only the mesh and the map.
    VHComplexUnit* const airport = mWorld.Make(kFixtureAirport, 1, static_cast<float>(x) + 0.5f,
                                               static_cast<float>(y) + 0.5f, false);
    airport->mTile->mElevation = 0.25f;
    Class(kFixtureAirport)->LevelRunwayPosX(airport);
    Class(kFixtureAirport)->LevelRunwayNegX(airport);
    Class(kFixtureAirport)->LevelRunwayPosY(airport);
    Class(kFixtureAirport)->LevelRunwayNegY(airport);
    EXPECT_FLOAT_EQ(Vertex(x, y), 0.25f);
    EXPECT_FLOAT_EQ(Vertex(x - 12, y), 0.25f);
}

TEST_F(VHUnitClassCreationTest, AnAirportLaysThreeRunwayPiecesInAChain)
{
    VHUnit* const made = Class(kFixtureAirport)->CreateUnit(62, 30, 1, true, nullptr);
    VHComplexUnit* const airport = made->mComplexUnit;
    // Facing 0, toward the map's centre at (64, 64): along +y, each piece after the one before.
    ASSERT_EQ(mWorld.mWorld.mUnitEntries.size(), 4u);
    VHComplexUnit* pieces[3] = {};
    for (long i = 0; i < 3; ++i) {
        const RTSWorldUnitEntry& entry = mWorld.mWorld.mUnitEntries[static_cast<size_t>(i + 1)];
        pieces[i] = static_cast<VHUnit*>(entry.mUnit)->mComplexUnit;
        ASSERT_NE(pieces[i], nullptr);
        EXPECT_EQ(pieces[i]->mUnitClass->mUnitType, kFixtureRunwayPiece);
        EXPECT_EQ(pieces[i]->mTileX, 62);
        EXPECT_EQ(pieces[i]->mTileY, 30 + 4 * (i + 1));
        EXPECT_EQ(entry.mNearUnit, i == 0 ? static_cast<RTSUnit*>(airport) : pieces[i - 1]);
    }
    EXPECT_EQ(airport->mNextPart, pieces[0]);
    EXPECT_EQ(pieces[0]->mLinkedPart, airport);
    EXPECT_EQ(pieces[1]->mLinkedPart, pieces[0]);
    EXPECT_EQ(pieces[2]->mLinkedPart, pieces[1]);
    EXPECT_EQ(VHGetMainPart(pieces[2]), airport);
    Settle();
    // Facing 2 at (36, 40) with footprint 4: pieces at (40, 40), (44, 40) and (48, 40), the strip
    // levelled to the airport tile's height.
    VHComplexUnit* const second = mWorld.Make(kFixtureAirport, 2, 36.5f, 40.5f);
    second->mFacingQuarter = 2;
    Class(kFixtureAirport)->CreateRunways(second, &Player(2), true);
    ASSERT_EQ(mWorld.mWorld.mUnitEntries.size(), 3u);
    const long expectedX[3] = {40, 44, 48};
    for (long i = 0; i < 3; ++i) {
        const VHUnit* const piece =
            static_cast<VHUnit*>(mWorld.mWorld.mUnitEntries[static_cast<size_t>(i)].mUnit);
        EXPECT_EQ(piece->mTileX, expectedX[i]);
        EXPECT_EQ(piece->mTileY, 40);
        EXPECT_EQ(piece->mComplexUnit->mFacingQuarter, 2);
    }
    for (long vx = 36; vx <= 52; ++vx)
        EXPECT_FLOAT_EQ(Vertex(vx, 42), 0.0f) << vx;
    EXPECT_FLOAT_EQ(gWorld->GetMap()->GetTileAtLocation(47, 41)->mElevation, 0.0f);
    EXPECT_FLOAT_EQ(Vertex(46, 45), 0.6f); // outside the strip
    Settle();
}

TEST_F(VHUnitClassCreationTest, FarmsAreReplantedOnFreeBlocks)
{
    VHComplexUnit* const farm = mWorld.Make(kFixtureFarm, 1, 34.5f, 50.5f);
    mWorld.Make(kFixtureBarracks, 2, 37.5f, 53.5f); // blocks the cell (37, 53)
    Class(kFixtureFarm)->ReplantFarm(farm, &Player(1));
    // Footprint 3: offsets of 3 tiles around the farm, less the blocked cell.
    ASSERT_EQ(Player(1).mPendingUnits.size(), 7u);
    const U2DPoint<long> expected[7] = {{31, 53}, {34, 53}, {31, 50}, {37, 50},
                                        {31, 47}, {34, 47}, {37, 47}};
    for (size_t i = 0; i < 7; ++i) {
        const VHUnit* const planted = static_cast<VHUnit*>(Player(1).mPendingUnits[i]);
        EXPECT_EQ(
            U2DPoint<long>(static_cast<long>(planted->mTileX), static_cast<long>(planted->mTileY)),
            expected[i]);
        EXPECT_EQ(planted->mHitPoints, 1);
    }
    ASSERT_EQ(Player(1).mProduceAsked.size(), 1u);
    EXPECT_EQ(Player(1).mProduceAsked[0].second, 32);
    Settle();
    // A player that may not produce farms plants none.
    Player(2).mMayProduce = false;
    Class(kFixtureFarm)->ReplantFarm(farm, &Player(2));
    EXPECT_TRUE(Player(2).mPendingUnits.empty());
}

TEST_F(VHUnitClassCreationTest, DeathLeavesItsUnitEffectAndSound)
{
    RecordingSounds sounds;
    VHSoundObject deathSound;
    deathSound.mSampleId = 7;
    VHComplexUnit* const raider = mWorld.Make(kFixtureRaider, 2, 36.5f, 38.5f);
    raider->mPlayerUnitClass->mDeathSound = &deathSound;
    Class(kFixtureRaider)->mDeathEffect = MakeEffect();
    Class(kFixtureRaider)->UnitDied(raider);
    // The death class's unit for the world's player 0 on the unit's tile.
    ASSERT_EQ(Player(0).mPendingUnits.size(), 1u);
    const VHUnit* const corpse = static_cast<VHUnit*>(Player(0).mPendingUnits[0]);
    EXPECT_EQ(corpse->mUnitClass->mUnitType, kFixtureCorpse);
    EXPECT_EQ(corpse->mTileX, 36);
    EXPECT_EQ(corpse->mTileY, 38);
    ASSERT_EQ(mPresentation.mEffects.size(), 1u);
    EXPECT_EQ(mPresentation.mEffects[0].second, Class(kFixtureRaider)->mDeathEffect);
    EXPECT_EQ(sounds.mPlayed, (std::vector<unsigned long>{7}));
    EXPECT_EQ(raider->mPhysicsAction, 2);
    EXPECT_EQ(raider->mAnimation, 4);
    // A class that dies without effects still leaves its unit.
    VHComplexUnit* const quiet = mWorld.Make(kFixtureRaider, 2, 37.5f, 38.5f);
    Class(kFixtureRaider)->mRoles |= uint64_t{1} << kVHRoleDiesWithoutEffects;
    Class(kFixtureRaider)->UnitDied(quiet);
    EXPECT_EQ(Player(0).mPendingUnits.size(), 2u);
    EXPECT_EQ(mPresentation.mEffects.size(), 1u);
    EXPECT_EQ(sounds.mPlayed.size(), 1u);
    raider->mPlayerUnitClass->mDeathSound = nullptr;
    Settle();
}

TEST_F(VHUnitClassCreationTest, TheDeathSpawnStrikesWhereTheUnitDied)
{
    VHComplexUnit* const raider = mWorld.Make(kFixtureRaider, 2, 27.5f, 40.5f); // in the water
    raider->PlaceOnGround(GE3DPoint(27.5f, 40.5f, -1.0f));
    Class(kFixtureShard)->mMuzzleFlashEffect = MakeEffect();
    Class(kFixtureRaider)->CreateDeathUnit(raider);
    ASSERT_EQ(Player(2).mPendingUnits.size(), 1u);
    VHComplexUnit* const shard = static_cast<VHUnit*>(Player(2).mPendingUnits[0])->mComplexUnit;
    ASSERT_NE(shard, nullptr);
    EXPECT_EQ(shard->mUnitClass->mUnitType, kFixtureShard);
    EXPECT_EQ(shard->mTileX, 27);
    ASSERT_NE(shard->mCurrentGoal, nullptr);
    EXPECT_EQ(shard->mCurrentGoal->GetKind(), kVHGoalAttackGround);
    GE3DPoint target;
    shard->mCurrentGoal->GetGoalLocation(target);
    EXPECT_EQ(target, GE3DPoint(27.5f, 40.5f, 0.3f));
    EXPECT_EQ(shard->mProjectileStart, target);
    EXPECT_EQ(shard->mProjectileClass, shard->mUnitClass);
    EXPECT_EQ(shard->mLauncher, shard);
    EXPECT_EQ(shard->mVelocity, 0.0f);
    ASSERT_EQ(mPresentation.mPlaced.size(), 1u);
    EXPECT_EQ(mPresentation.mPlaced[0].first, target);
    // A class without a spawn class spawns nothing; a kill spawns through the class.
    Class(kFixtureShard)->CreateDeathUnit(shard);
    EXPECT_EQ(Player(2).mPendingUnits.size(), 1u);
    Settle();
    VHComplexUnit* const other = mWorld.Make(kFixtureRaider, 2, 36.5f, 38.5f);
    other->Kill(true, false, false);
    EXPECT_EQ(Player(2).mPendingUnits.size(), 1u);
    Settle();
}

// The checksum of every unit of the world after a scripted creation sequence.
uint64_t ScriptedChecksum()
{
    VHUnitTest::FixtureClasses classes(true, true);
    VHUnitTest::DrivenSimulation simulation(4242);
    VHUnitTest::UnitWorld world(64);
    ShapeTerrain(*gWorld->GetMap());
    VHUnitClass* const raider = VHUnitTest::FixtureClasses::Get(kFixtureRaider);
    VHUnitClass* const barracks = VHUnitTest::FixtureClasses::Get(kFixtureBarracks);
    for (long i = 0; i < 6; ++i)
        raider->CreateUnit(36 + i, 38, 1 + i % 2, false, nullptr);
    barracks->CreateUnit(44, 40, 1, false, nullptr);
    VHUnitTest::FixtureClasses::Get(kFixtureAirport)->CreateUnit(30, 48, 2, false, nullptr);
    world.mWorld.FlushQueuedPlacements();
    uint64_t sum = 0;
    for (VHUnitTest::FakePlayer* const player : world.mPlayers) {
        player->TakePendingUnits();
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
            sum = sum * 31 + gameUnit->GetChecksum(0);
            GE3DPoint position;
            gameUnit->GetPosition(position);
            for (const float value : {position.x, position.y, position.z}) {
                uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                sum = sum * 31 + bits;
            }
        }
    }
    for (long x = 40; x <= 48; ++x)
        sum = sum * 31 + static_cast<uint64_t>(Vertex(x, 41) * 1000.0f);
    return sum;
}

TEST(VHUnitClassCreationDeterminismTest, AScriptedSequenceGivesEqualChecksums)
{
    const uint64_t first = ScriptedChecksum();
    EXPECT_EQ(ScriptedChecksum(), first);
}

} // namespace
