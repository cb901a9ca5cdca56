// The complex unit's saved record: what a unit saves comes back in a fresh unit and saves again to
// the same bytes, references by id once every unit exists, the conversion state with its version
// gate, and damaged records fail without harm.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "FSMemoryFile.h"
#include "GEOrientation.h"
#include "VHComplexUnit.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureSwordsman;
using Bytes = std::vector<unsigned char>;

constexpr unsigned long kCurrentMinor = 231;

Bytes Record(const VHComplexUnit& unit, unsigned long minor = kCurrentMinor)
{
    FSMemoryFile file(4096, true, 1);
    EXPECT_EQ(unit.Save(0, minor, file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

class VHComplexUnitPersistenceTest : public ::testing::Test
{
protected:
    VHComplexUnitPersistenceTest() : mWorld(16) {}

    // A fresh unit of the class for player 1, as the player's record makes it, reading bytes.
    VHComplexUnit* Read(const Bytes& bytes, ESResult& result, unsigned long minor = kCurrentMinor)
    {
        FSMemoryFile file(4096, true, 1);
        unsigned long written = 0;
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
        file.SetPosition(0, 0, false);
        VHUnit* const unit =
            FixtureClasses::Get(kFixtureSwordsman)
                ->CreateUnitAtTile(mWorld.mPlayers[1], kRTSOffMap, kRTSOffMap, nullptr, 3.1415927f);
        VHComplexUnit* const complex = unit->GetComplexUnit();
        result = complex->Load(0, minor, file);
        mWorld.mPlayers[1]->AddPendingUnits(true, true);
        mWorld.mWorld.FlushQueuedPlacements();
        return complex;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

} // namespace

TEST_F(VHComplexUnitPersistenceTest, AUnitComesBackWithItsStateGoalsAndReferencesAndSavesAgainAlike)
{
    VHComplexUnit* const target = mWorld.Make(kFixtureSwordsman, 2, 9.5f, 9.5f);
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
    unit->QueueGoal(new VHUGLocation(9.25f, 7.75f, 0.0f, true, true, true, 1.5f, false, 0), 0);
    unit->StartAction(kVHUnitActionIdle);
    unit->mHitPoints = unit->GetMaxHitPoints() - 3;
    unit->mTimesUpdated = 77;
    unit->mCruiseAltitude = 1.25f;
    unit->mConversionStartTime = (int64_t{1} << 32) + 4321; // beyond 32 bits
    unit->mConversionImmune = true;
    unit->mMoraleBonus = 3;
    VHSetCounted(unit->mLastAttacker, target);
    const unsigned long checksum = unit->GetChecksum(1 | 2 | 8 | 32);
    const Bytes saved = Record(*unit);

    ESResult result = keseBadData;
    VHComplexUnit* const copy = Read(saved, result);
    ASSERT_EQ(result, keseOK);
    ASSERT_EQ(copy->RepairPointers(0, kCurrentMinor), keseOK);
    copy->FinishLoad(0, kCurrentMinor);
    EXPECT_EQ(copy->mTileX, 4);
    EXPECT_EQ(copy->mTileY, 5);
    EXPECT_EQ(copy->mHitPoints, unit->mHitPoints);
    EXPECT_EQ(copy->mConversionStartTime, unit->mConversionStartTime);
    EXPECT_TRUE(copy->mConversionImmune);
    EXPECT_EQ(copy->mMoraleBonus, 3);
    EXPECT_EQ(copy->mLastAttacker, target);
    ASSERT_EQ(copy->GetQueueGoals(0).size(), 1u);
    EXPECT_EQ(copy->GetChecksum(1 | 2 | 8 | 32), checksum);
    const Bytes again = Record(*copy);
    ASSERT_EQ(again.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(again[i], saved[i]) << "byte " << i;
}

// The movement models' state that carries into the next tick comes back: the blocked time of the
// tile the unit left (which the next tile change continues) and the arrival at the next waypoint
// (which the unit's AI reads in its next update).
TEST_F(VHComplexUnitPersistenceTest, TheMovementStateCarriedIntoTheNextTickComesBack)
{
    struct Case
    {
        float previousBlockedTime;
        bool arrived;
    } const cases[] = {{0.0f, false}, {100.0f, true}, {250.0f, false}, {0.0f, true}, {33.5f, true}};
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
        unit->StartAction(kVHUnitActionIdle);
        unit->mPrevCollisionResolutionCount = c.previousBlockedTime;
        unit->mArrivedAtWaypoint = c.arrived;
        const Bytes saved = Record(*unit);
        ESResult result = keseBadData;
        VHComplexUnit* const copy = Read(saved, result);
        ASSERT_EQ(result, keseOK);
        ASSERT_EQ(copy->RepairPointers(0, kCurrentMinor), keseOK);
        copy->FinishLoad(0, kCurrentMinor);
        EXPECT_EQ(copy->mPrevCollisionResolutionCount, c.previousBlockedTime)
            << c.previousBlockedTime;
        EXPECT_EQ(copy->mArrivedAtWaypoint, c.arrived) << c.previousBlockedTime;
        EXPECT_EQ(Record(*copy), saved) << c.previousBlockedTime;
    }
}

// The yaw, pitch and roll the movement models fly from come back bit for bit: a projectile's
// launch angles (which its transformation, turned along its arc, does not give back), an
// aircraft's bank and a sea animal's angles. A unit loaded without them flew its arc due north.
TEST_F(VHComplexUnitPersistenceTest, TheFlightAnglesComeBackBitForBit)
{
    struct Case
    {
        float yaw;
        float pitch;
        float roll;
    } const cases[] = {{0.0f, 0.0f, 0.0f},
                       {1.7208f, 0.3512f, 0.0f},
                       {-2.9f, -0.6f, 0.25f},
                       {-0.0f, 1e-30f, -3.1415927f}};
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
        unit->StartAction(kVHUnitActionIdle);
        unit->mYawPitchRoll = GEOrientation(c.yaw, c.pitch, c.roll);
        const Bytes saved = Record(*unit);
        ESResult result = keseBadData;
        VHComplexUnit* const copy = Read(saved, result);
        ASSERT_EQ(result, keseOK);
        ASSERT_EQ(copy->RepairPointers(0, kCurrentMinor), keseOK);
        copy->FinishLoad(0, kCurrentMinor);
        EXPECT_EQ(std::bit_cast<uint32_t>(copy->mYawPitchRoll.mYaw), std::bit_cast<uint32_t>(c.yaw))
            << c.yaw;
        EXPECT_EQ(std::bit_cast<uint32_t>(copy->mYawPitchRoll.mPitch),
                  std::bit_cast<uint32_t>(c.pitch))
            << c.yaw;
        EXPECT_EQ(std::bit_cast<uint32_t>(copy->mYawPitchRoll.mRoll),
                  std::bit_cast<uint32_t>(c.roll))
            << c.yaw;
        EXPECT_EQ(Record(*copy), saved) << c.yaw;
    }
}

// The flight time comes back: an aircraft's as a share of its owner's maximum, a shot's (its class
// has no maximum) as the milliseconds since its launch, from which its arc is computed. A shot
// loaded without them started its arc again from its launch point.
TEST_F(VHComplexUnitPersistenceTest, TheFlightTimeOfAnAircraftAndOfAShotInFlightComesBack)
{
    struct Case
    {
        int64_t maximum;
        int64_t flightTime;
    } const cases[] = {{0, 0}, {0, 50}, {0, 700}, {0, 123456}, {20000, 5000}, {20000, 20000}};
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
        unit->StartAction(kVHUnitActionIdle);
        VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
        ASSERT_NE(upgrade, nullptr);
        const int64_t maximum = upgrade->mFlightTime;
        upgrade->mFlightTime = c.maximum;
        unit->mFlightTime = c.flightTime;
        const Bytes saved = Record(*unit);
        ESResult result = keseBadData;
        VHComplexUnit* const copy = Read(saved, result);
        ASSERT_EQ(result, keseOK);
        ASSERT_EQ(copy->mPlayerUnitClass, upgrade);
        ASSERT_EQ(copy->RepairPointers(0, kCurrentMinor), keseOK);
        copy->FinishLoad(0, kCurrentMinor);
        EXPECT_EQ(copy->mFlightTime, c.flightTime) << c.maximum << " " << c.flightTime;
        EXPECT_EQ(Record(*copy), saved) << c.maximum << " " << c.flightTime;
        upgrade->mFlightTime = maximum;
    }
}

TEST_F(VHComplexUnitPersistenceTest, TheConversionStateEntersTheChecksum)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
    const unsigned long plain = unit->GetChecksum(1);
    unit->mConversionStartTime = 2500;
    const unsigned long started = unit->GetChecksum(1);
    EXPECT_NE(started, plain);
    unit->mConversionImmune = true;
    EXPECT_NE(unit->GetChecksum(1), started);
}

// Records of versions before the class state carry no conversion state: they load with it reset.
TEST_F(VHComplexUnitPersistenceTest, OlderRecordsLoadWithoutTheConversionState)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
    unit->mConversionStartTime = 900;
    unit->mConversionImmune = true;
    for (const unsigned long minor : {200ul, 204ul}) {
        ESResult result = keseBadData;
        VHComplexUnit* const copy = Read(Record(*unit, minor), result, minor);
        ASSERT_EQ(result, keseOK) << "minor " << minor;
        EXPECT_EQ(copy->mConversionStartTime, 0) << "minor " << minor;
        EXPECT_FALSE(copy->mConversionImmune) << "minor " << minor;
    }
}

// Every shortened record fails with a result; none is taken for a whole one.
TEST_F(VHComplexUnitPersistenceTest, EveryTruncatedRecordFails)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 4.5f, 5.5f);
    unit->QueueGoal(new VHUGLocation(2.5f, 3.5f, 0.0f, true, true, true, 1.0f, false, 0), 0);
    const Bytes saved = Record(*unit);
    for (size_t length = 0; length < saved.size(); length += 7) {
        ESResult result = keseOK;
        Read(Bytes(saved.begin(), saved.begin() + static_cast<long>(length)), result);
        EXPECT_NE(result, keseOK) << "length " << length;
    }
}
