/*
 * Checks how a player numbers, stores, finds, removes, saves and reloads its units. A new unit
 * takes its id from mUniqueID and joins both a linked list and a bucket chosen by that id, and the
 * units of one bucket stay next to each other in the list. Killing only queues a unit;
 * RemoveKilledUnits later unlinks it and drops the player's reference. Units read from a file wait
 * in mPendingUnits until they are added. The helper classes replace the virtual hooks with
 * counters and minimal records, so that these steps can be observed.
 */
#include "RTSPlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "ESChecksum.h"
#include "FSMemoryFile.h"
#include "RTSUnit.h"
#include "VHPlayer.h"
#include "VHPlayerTestSupport.h"

namespace {

// A unit that counts the sight it starts and withdraws.
class SightUnit : public RTSUnit
{
public:
    SightUnit() { Initialize(0); }
    void SightOnHere() override { ++mSight; }
    void SightOffHere() override { --mSight; }
    long mSight = 0;
};

// A player whose unit records are the unit's id alone; units read back wait as pending units.
class RecordPlayer : public VHPlayer
{
public:
    // The player number 3 returns in the ids from bit 24 up: counter 133 gives (3 << 24) + 133.
    RecordPlayer() : VHPlayer(UWideString("Ann"), 3) {}
    ESResult SaveUnit(RTSUnit* unit, unsigned long, unsigned long, FSFile& file) const override
    {
        return file.Write(static_cast<unsigned int>(unit->mUnitID));
    }
    ESResult LoadUnit(unsigned long, unsigned long, FSFile& file) override
    {
        unsigned int id = 0;
        const ESResult result = file.Read(id);
        // Returning before the unit is made means a failed read leaves nothing to release.
        if (result != keseOK)
            return result;
        SightUnit* const unit = new SightUnit(); // the pending list holds the creator's reference
        unit->mUnitID = id;
        mPendingUnits.push_back(unit);
        return keseOK;
    }
    void RemovingUnit(RTSUnit* unit) override { mRemoving.push_back(unit->mUnitID); }
    ~RecordPlayer() override
    {
        // The walk can read mNextInPlayer after KillUnit because the unit stays linked until
        // RemoveKilledUnits. The cleanup belongs in this destructor: the removal pass calls
        // RemovingUnit, which writes to mRemoving, and both are still usable here but not in a
        // base destructor.
        for (RTSUnit* unit = mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
            KillUnit(unit, false);
        RemoveKilledUnits();
        ReleasePendingUnits();
    }
    std::vector<uint64_t> mRemoving;
};

// A new unit added with the given counter; the player holds its only reference.
SightUnit* AddWithCounter(RTSPlayer& player, uint32_t counter)
{
    SightUnit* const unit = new SightUnit();
    // AddUnit uses this value for the id and moves it on, so setting it first lets a test choose
    // the bucket.
    player.mUniqueID = counter;
    player.AddUnit(unit, false);
    unit->Release();
    return unit;
}

std::vector<uint64_t> ListIDs(const RTSPlayer& player)
{
    std::vector<uint64_t> ids;
    for (RTSUnit* unit = player.mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
        ids.push_back(unit->mUnitID & kRTSUnitCounterMask);
    return ids;
}

TEST(RTSPlayerTest, UnitsOfOneBucketFollowItsFirst)
{
    RecordPlayer player;
    AddWithCounter(player, 5);
    AddWithCounter(player, 7);
    AddWithCounter(player, 133);
    AddWithCounter(player, 261);
    // 5, 133 and 261 are 128 apart and share a bucket. A newcomer goes right behind the bucket's
    // first unit, so 133 and then 261 land after 5, while 7, alone in its bucket, was appended at
    // the end.
    EXPECT_EQ(ListIDs(player), (std::vector<uint64_t>{5, 261, 133, 7}));
    EXPECT_EQ(player.GetBucket(5).count, 3);
    EXPECT_EQ(player.mUnitCount, 4);
    const uint64_t high = uint64_t(3) << 24;
    ASSERT_NE(player.GetUnit(static_cast<unsigned long>(high + 133)), nullptr);
    EXPECT_EQ(player.GetUnit(static_cast<unsigned long>(high + 133))->mUnitID, high + 133);
    // 389 = 3 * 128 + 5 falls in the same bucket but matches no unit there; the next lookup has a
    // living counter under another player number, so the whole id must match.
    EXPECT_EQ(player.GetUnit(static_cast<unsigned long>(high + 389)), nullptr);
    EXPECT_EQ(player.GetUnit(static_cast<unsigned long>((uint64_t(2) << 24) + 5)), nullptr);

    player.KillUnit(player.GetUnit(static_cast<unsigned long>(high + 5)), false);
    player.RemoveKilledUnits();
    EXPECT_EQ(player.GetBucket(5).first->mUnitID, high + 261);
    EXPECT_EQ(player.GetBucket(5).count, 2);
    EXPECT_EQ(ListIDs(player), (std::vector<uint64_t>{261, 133, 7}));
}

TEST(RTSPlayerTest, TheRemovalPassQueuesOnceAndEmptiesBuckets)
{
    RecordPlayer player;
    SightUnit* const unit = new SightUnit(); // the test keeps the creator's reference
    player.mUniqueID = 9;
    player.AddUnit(unit, false);
    EXPECT_EQ(unit->mSight, 0);                 // no tile while it was added
    // The address is made up and must not be followed; it only has to be non-null, and
    // SightOffHere here just counts.
    unit->mTile = reinterpret_cast<VHTile*>(1); // stands on a tile now: its sight ends
    player.KillUnit(unit, false);
    player.KillUnit(unit, false);
    EXPECT_EQ(player.mKilledUnits.size(), 1u);
    player.RemoveKilledUnits();
    EXPECT_EQ(unit->mSight, -1);
    // Cleared before the last Release, so that destroying the unit cannot use the made-up address.
    unit->mTile = nullptr;
    EXPECT_EQ(player.mRemoving, (std::vector<uint64_t>{(uint64_t(3) << 24) + 9}));
    EXPECT_EQ(player.mUnitCount, 0);
    EXPECT_EQ(player.GetBucket(9).count, 0);
    EXPECT_EQ(player.GetBucket(9).first, nullptr);
    EXPECT_EQ(player.mFirstUnit, nullptr);
    EXPECT_EQ(player.mLastUnit, nullptr);
    EXPECT_TRUE(player.mKilledUnits.empty());
    EXPECT_FALSE(unit->mIsValid);
    unit->Release();
}

TEST(RTSPlayerTest, AfterTheCounterWrapsLivingIdsAreSkipped)
{
    RecordPlayer player;
    AddWithCounter(player, 0);
    AddWithCounter(player, 1);
    SightUnit* const last = AddWithCounter(player, 0xFFFFFF);
    EXPECT_EQ(last->mUnitID & kRTSUnitCounterMask, 0xFFFFFFu);
    EXPECT_EQ(player.mUniqueID, 0u);
    // Ids 0 and 1 are still alive, so the search from 0 settles on 2 and leaves the counter at 3.
    SightUnit* const next = AddWithCounter(player, 0);
    EXPECT_EQ(next->mUnitID, (uint64_t(3) << 24) + 2);
    EXPECT_EQ(player.mUniqueID, 3u);
}

TEST(RTSPlayerTest, TheBaseRecordRoundTrips)
{
    RecordPlayer player;
    player.mColor.red = 0.5f;
    // The list becomes 5, 261, 133, 6, 40. Simply adding units again in that order would put 133
    // ahead of 261, so the order check below catches a load that does so.
    for (const uint32_t counter : {5u, 133u, 6u, 261u, 40u})
        AddWithCounter(player, counter);
    player.mUniqueID = 300;
    player.mObserverMode = true;
    FSMemoryFile file(64, true, 1);
    // The qualified call skips any override of Save and writes the base record alone, while
    // SaveUnit inside it still reaches RecordPlayer.
    ASSERT_EQ(player.RTSPlayer::Save(0, 250, file), keseOK);

    file.SetPosition(0, 0, false);
    RecordPlayer loaded;
    ASSERT_EQ(loaded.RTSPlayer::Load(0, 250, file), keseOK);
    EXPECT_EQ(ListIDs(loaded), ListIDs(player));
    EXPECT_EQ(loaded.mUnitCount, 5);
    EXPECT_EQ(loaded.mUniqueID, 300u);
    EXPECT_TRUE(loaded.mObserverMode);
    EXPECT_FLOAT_EQ(loaded.mDarkColor.red, 0.3f);
    FSMemoryFile again(64, true, 1);
    ASSERT_EQ(loaded.RTSPlayer::Save(0, 250, again), keseOK);
    EXPECT_EQ(VHPlayerTest::FileBytes(again), VHPlayerTest::FileBytes(file));
}

TEST(RTSPlayerTest, TheWorldVisibleFlagOfOldFilesIsDropped)
{
    for (const unsigned long minor : {207ul, 208ul}) {
        RecordPlayer player;
        player.mWorldVisible = true;
        FSMemoryFile file(64, true, 1);
        ASSERT_EQ(player.RTSPlayer::Save(0, minor, file), keseOK);
        file.SetPosition(0, 0, false);
        RecordPlayer loaded;
        ASSERT_EQ(loaded.RTSPlayer::Load(0, minor, file), keseOK);
        EXPECT_EQ(loaded.mWorldVisible, minor == 208) << minor;
    }
}

TEST(RTSPlayerTest, PendingUnitsAndTheChecksum)
{
    RecordPlayer player;
    EXPECT_EQ(player.GetPendingUnit(0), nullptr);
    AddWithCounter(player, 4);
    ESChecksum checksum(true);
    player.RTSPlayer::GetChecksum(checksum);
    const std::vector<ESChecksumEntry>& entries = checksum.GetEntries();
    // Calling back() on an empty vector is undefined, so the test has to stop here if there are no
    // entries.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(std::string(entries.back().mTag.GetText()), "RTSPlayer");
    EXPECT_EQ(entries.back().mChecksum, 10u * 3 + 1 + 5);
}

// Adding a pending unit may make more (a town's patrol markers, made as its building joins the
// player): those join the list in the same pass, however far the pending list grows while it is
// read, and none is left behind when the list is released.
TEST(RTSPlayerTest, UnitsMadeWhilePendingUnitsAreAddedJoinTheListInTheSamePass)
{
    class MakingPlayer : public RecordPlayer
    {
    public:
        void AddUnit(RTSUnit* unit, bool loading) override
        {
            RecordPlayer::AddUnit(unit, loading);
            // The first unit brings forty more, enough to move the pending list's storage.
            if (mPendingUnits.size() == 1) {
                // This runs once only if entries stay in the pending list until the pass ends.
                // Were they taken out one by one, the size would return to 1 and forty more would
                // be made, breaking the expected 1 + 40 = 41.
                for (int k = 0; k < 40; ++k)
                    mPendingUnits.push_back(new SightUnit());
            }
        }
    };
    MakingPlayer player;
    player.mPendingUnits.push_back(new SightUnit());
    player.AddPendingUnits(false, true);
    EXPECT_TRUE(player.mPendingUnits.empty());
    EXPECT_EQ(ListIDs(player).size(), 41u);
    for (RTSUnit* unit = player.mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
        EXPECT_TRUE(unit->mIsValid);
}

} // namespace
