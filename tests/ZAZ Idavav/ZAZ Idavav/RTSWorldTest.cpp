/*
 * Drives a VHWorld directly, with FakePlayer objects in its slots that record what the world asks
 * of them. The fixture gives each test a new mWorld, while the population test builds one world
 * per table row. Players made with new and passed to SetPlayer are not deleted by the tests: the
 * world takes them over and deletes them on replacement or Clear. Some tests write mPlayers and
 * mNumPlayers directly, to set up a state without the work that the setters do.
 */
#include "RTSWorld.h"

#include <gtest/gtest.h>

#include "ESChecksum.h"
#include "UString.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// A player that answers the world's questions from settable fields and notes what it was asked.
class FakePlayer : public VHPlayer
{
public:
    // The counter is usually a local of the test, and the fixture's world outlives the test body.
    // A player given one must therefore be deleted before the body ends, as the tests that pass
    // one make sure.
    explicit FakePlayer(bool active = true, int* deleted = nullptr)
        : mActive(active), mDeleted(deleted)
    {}
    ~FakePlayer() override
    {
        if (mDeleted != nullptr)
            ++*mDeleted;
    }
    bool IsActive() const override { return mActive; }
    void RecountPopulation() override { ++mRecounts; }
    RTSUnit* GetUnit(unsigned long id) const override
    {
        // Counted before the id is compared, so a lookup that finds nothing still shows that the
        // world asked this player.
        ++mLookups;
        return id == mUnitID ? mUnit : nullptr;
    }
    void Clear() override { ++mClears; }

    bool mActive;
    int* mDeleted;
    int mRecounts = 0;
    int mClears = 0;
    // Mutable because GetUnit is const in the base class and still has to count.
    mutable int mLookups = 0;
    unsigned long mUnitID = 0;
    RTSUnit* mUnit = nullptr;
};

class RTSWorldTest : public ::testing::Test
{
protected:
    VHWorld mWorld;
};

TEST_F(RTSWorldTest, StartsEmptyWithTheDefaults)
{
    for (VHPlayer* const player : mWorld.mPlayers)
        EXPECT_EQ(player, nullptr);
    EXPECT_EQ(mWorld.mNumPlayers, 0u);
    EXPECT_EQ(mWorld.mPopulationLimit, 800u);
    EXPECT_FLOAT_EQ(mWorld.mGameSpeed, 1.0f);
    EXPECT_FLOAT_EQ(mWorld.mCameraDirection.x, 1.0f);
    EXPECT_NE(mWorld.mLock, nullptr);
    EXPECT_EQ(mWorld.mDummyUnit.mFirst, nullptr);
}

TEST_F(RTSWorldTest, PopulationShareCountsActivePlayersOfSlotsOneOn)
{
    struct Case
    {
        bool slot0Active;
        bool slot1Active;
        bool slot2Active;
        unsigned long players;
        unsigned long share;
    } cases[] = {
        {true, true, false, 2, 800}, // slot 0 never counts
        {true, false, false, 2, 0},  // nobody active
        {false, true, true, 3, 400}, // two active players
        {false, true, true, 2, 800}, // slot 2 is not in play
    };
    for (const Case& c : cases) {
        // A new world for each row, so that the recount counters start from zero.
        VHWorld world;
        world.SetPlayer(0, new FakePlayer(c.slot0Active));
        world.SetPlayer(1, new FakePlayer(c.slot1Active));
        world.SetPlayer(2, new FakePlayer(c.slot2Active));
        world.SetNumPlayers(c.players);
        // In the third row slots 1 and 2 are in play and active, so each gets 800 / 2 = 400. With
        // nobody active the share is 0 and nothing is divided by zero.
        EXPECT_EQ(world.mPlayerPopulationLimit, c.share) << c.players;
        // The recount asks slots 1 to n - 1 only.
        EXPECT_EQ(static_cast<FakePlayer*>(world.mPlayers[0])->mRecounts, 0);
        // Exactly one recount over the three SetPlayer calls and SetNumPlayers together.
        EXPECT_EQ(static_cast<FakePlayer*>(world.mPlayers[1])->mRecounts, 1);
    }
}

TEST_F(RTSWorldTest, SetPlayerReplacesTheOccupantAndRefusesSlotsOutsideTheTable)
{
    int deleted = 0;
    FakePlayer* const first = new FakePlayer(true, &deleted);
    EXPECT_TRUE(mWorld.SetPlayer(3, first));
    EXPECT_TRUE(mWorld.SetPlayer(3, first)); // the same pointer: nothing deleted
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(mWorld.SetPlayer(3, new FakePlayer()));
    EXPECT_EQ(deleted, 1);

    // On the stack, which works only because both calls refuse it: a world that took it would
    // later delete it.
    FakePlayer outside;
    EXPECT_FALSE(mWorld.SetPlayer(17, &outside));
    EXPECT_FALSE(mWorld.SetPlayer(-1, &outside));
    // Slot 16 is the last one accepted, so the table takes slots 0 to 16.
    EXPECT_TRUE(mWorld.SetPlayer(16, new FakePlayer()));
    EXPECT_EQ(mWorld.GetPlayer(17), nullptr);
}

TEST_F(RTSWorldTest, PlayerIndexIsTheHighestSlotInPlay)
{
    FakePlayer* const player = new FakePlayer();
    mWorld.mPlayers[1] = player;
    mWorld.mPlayers[4] = player; // one player in two slots
    mWorld.mNumPlayers = 6;
    // With six players slot 4 is in play and wins over slot 1. With three only slots 0 to 2 count,
    // which leaves slot 1.
    EXPECT_EQ(mWorld.GetPlayerIndex(player), 4);
    mWorld.mNumPlayers = 3;
    EXPECT_EQ(mWorld.GetPlayerIndex(player), 1);
    FakePlayer other;
    EXPECT_EQ(mWorld.GetPlayerIndex(&other), -1);
    // A player left in two slots would be deleted twice by a world that deletes the occupant of
    // each slot.
    mWorld.mPlayers[4] = nullptr;
}

TEST_F(RTSWorldTest, UnitsAreFoundThroughTheSlotInTheirId)
{
    FakePlayer* const player = new FakePlayer();
    VHUnit unit;
    player->mUnit = &unit;
    // The top byte of the id is the slot, 2 here, and the player gets the whole id, slot included.
    player->mUnitID = (2ul << 24) | 7;
    mWorld.SetPlayer(2, player);
    mWorld.mNumPlayers = 3;
    EXPECT_EQ(mWorld.GetUnit((2ul << 24) | 7), &unit);
    EXPECT_EQ(mWorld.GetUnit((2ul << 24) | 8), nullptr);
    // A slot at or beyond the player count, or an empty slot, finds nothing and asks nobody.
    player->mLookups = 0;
    // The three ids name slot 3, equal to the count; slot 255, far outside the table; and slot 1,
    // which is in play but empty.
    EXPECT_EQ(mWorld.GetUnit(3ul << 24), nullptr);
    EXPECT_EQ(mWorld.GetUnit(0xFFFFFFFFul), nullptr);
    EXPECT_EQ(mWorld.GetUnit(1ul << 24), nullptr);
    EXPECT_EQ(player->mLookups, 0);
}

TEST_F(RTSWorldTest, IdentityCameraLooksAlongY)
{
    // The fourth column holds the position. The direction starts as x (see the defaults test), so
    // finding y afterwards shows that the call really set it.
    GETransformation camera;
    camera.m[0][3] = 5.0f;
    camera.m[1][3] = 6.0f;
    camera.m[2][3] = 7.0f;
    mWorld.SetCameraTransformation(camera);
    EXPECT_FLOAT_EQ(mWorld.mCameraPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(mWorld.mCameraPosition.y, 6.0f);
    EXPECT_FLOAT_EQ(mWorld.mCameraPosition.z, 7.0f);
    EXPECT_FLOAT_EQ(mWorld.mCameraDirection.x, 0.0f);
    EXPECT_FLOAT_EQ(mWorld.mCameraDirection.y, 1.0f);
    EXPECT_FLOAT_EQ(mWorld.mCameraDirection.z, 0.0f);
    EXPECT_NEAR(mWorld.mCameraYaw, 0.0f, 1e-6f);
    EXPECT_NEAR(mWorld.mCameraPitch, 0.0f, 1e-4f);
}

TEST_F(RTSWorldTest, ClearDeletesPlayersAndResetKeepsThem)
{
    int deleted = 0;
    FakePlayer* const kept = new FakePlayer(true, &deleted);
    mWorld.SetPlayer(1, kept);
    mWorld.Reset();
    // Read before Clear, which deletes the player and leaves this pointer dangling.
    EXPECT_EQ(kept->mClears, 1);
    EXPECT_EQ(mWorld.mPlayers[1], kept);
    mWorld.Clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(mWorld.mPlayers[1], nullptr);
}

TEST_F(RTSWorldTest, ChecksumEndsWithThePlayerCount)
{
    mWorld.mNumPlayers = 5;
    mWorld.mInterfaceChecksum = 77;
    ESChecksum checksum(true);
    mWorld.GetChecksum(checksum);
    // The engine part ends with the player count; the game world adds the interface's value.
    ASSERT_EQ(checksum.GetEntries().size(), 2u);
    EXPECT_EQ(checksum.GetEntries()[0].mTag, UString("RTSWorld"));
    EXPECT_EQ(checksum.GetEntries()[0].mChecksum, 5u);
    EXPECT_EQ(checksum.GetEntries()[1].mTag, UString("VHWorld"));
    EXPECT_EQ(checksum.GetEntries()[1].mChecksum, 77u);
}

// A unit that notes its destruction.
class CountedUnit : public VHUnit
{
public:
    // A unit is made without references; the creator takes the first.
    explicit CountedUnit(int& destroyed) : mDestroyed(destroyed) { Reference(); }
    // The counter is held by reference and must outlive the unit's last reference.
    ~CountedUnit() override { ++mDestroyed; }
    int& mDestroyed;
};

TEST_F(RTSWorldTest, QueuedPlacementsHoldAReferenceUntilFlushed)
{
    // The count goes from 1 (constructor) to 2 (queued entry), back to 1 at Release and to 0 at
    // the flush, which destroys the unit. The unit must not be touched after that, so only the
    // counter is read.
    int destroyed = 0;
    CountedUnit* const unit = new CountedUnit(destroyed);
    mWorld.AddUnitEntry(unit, nullptr);
    EXPECT_EQ(unit->GetReferenceCount(), 2);
    unit->Release(); // the creator lets go: the entry keeps it
    EXPECT_EQ(destroyed, 0);
    mWorld.FlushQueuedPlacements();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(mWorld.mUnitEntries.empty());
}

} // namespace
