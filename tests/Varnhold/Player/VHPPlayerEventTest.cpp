/*
 * Feeds alerts into a VHPPlayerEventList and checks what reaches the recording sounds, mini map,
 * presentation and player behind it. Adding an alert may play a sound, send a ping, write chat
 * text and grant sight. Ticks then use up its time, end the sight and trim the list. The last
 * tests save the list, load it into a second one and hand sight back through RepairEvents, which
 * has to follow Load.
 */
#include "VHPPlayerEvent.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHPlayerTestSupport.h"

namespace {

using namespace VHPlayerTest;

// Members are built in this order, and mWorld takes the address of mPlayer, so mPlayer has to stay
// above it.
class VHPPlayerEventTest : public ::testing::Test
{
protected:
    SoundTable mTable;
    RecordingSounds mSounds;
    RecordingMiniMap mMiniMap;
    RecordingPresentation mPresentation;
    SightCountingPlayer mPlayer{"Ann", 1};
    LocalWorld mWorld{&mPlayer};
    VHPPlayerEventList mList;
};

// The second alert lies dx tiles from the first; sounds and pings are the totals expected after
// both.
struct MergeCase
{
    long dx;
    size_t sounds;
    size_t pings;
};

class VHPPlayerEventMergeTest : public VHPPlayerEventTest,
                                public ::testing::WithParamInterface<MergeCase>
{};

// Nearness silences the repeat but does not drop it. Both alerts are stored, while 5 tiles apart
// gives one sound and ping and 11 tiles apart gives two of each.
TEST_P(VHPPlayerEventMergeTest, CloseAttackAlertsAreAnnouncedOnce)
{
    const MergeCase c = GetParam();
    mList.AddPlayerEvent(U2DPoint<long>(10, 10), U2DPoint<long>(12, 10), kVHEventAttack, &mPlayer,
                         -1, false);
    mList.AddPlayerEvent(U2DPoint<long>(10 + c.dx, 10), U2DPoint<long>(12, 10), kVHEventAttack,
                         &mPlayer, -1, false);
    EXPECT_EQ(mList.GetEvents().size(), 2u);
    EXPECT_EQ(mSounds.mPlayed.size(), c.sounds);
    EXPECT_EQ(mMiniMap.mPings.size(), c.pings);
    EXPECT_EQ(mSounds.mPlayed[0], 397);
    // Ping time does not add up: at dx 11 two pings go out and it is still 10000.
    EXPECT_EQ(mList.GetPingTime(), 10000.0f);
}

INSTANTIATE_TEST_SUITE_P(Distances, VHPPlayerEventMergeTest,
                         ::testing::Values(MergeCase{5, 1, 1}, MergeCase{11, 2, 2}),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             return "Tiles" + std::to_string(info.param.dx);
                         });

TEST_F(VHPPlayerEventTest, AStillPlayingSoundIsNotStartedAgain)
{
    mList.AddEvent(U2DPoint<long>(1, 1), kVHEventFlare, &mPlayer, -1, true);
    mSounds.mStillPlaying = true;
    mList.AddEvent(U2DPoint<long>(1, 1), kVHEventFlare, &mPlayer, -1, true);
    EXPECT_EQ(mSounds.mPlayed, (std::vector<long>{8}));
    EXPECT_EQ(mMiniMap.mPings.size(), 2u); // forced: announced all the same
    EXPECT_EQ(mList.GetPingTime(), 20000.0f);
}

TEST_F(VHPPlayerEventTest, AMessageAlertWritesItsTextAndNoPing)
{
    // A text ID of -1 plays the sound but leaves the chat empty.
    mList.AddEvent(U2DPoint<long>(1, 1), kVHEventMessage, &mPlayer, -1, false);
    EXPECT_EQ(mSounds.mPlayed, (std::vector<long>{134}));
    EXPECT_TRUE(mPresentation.mChat.empty());
    EXPECT_TRUE(mMiniMap.mPings.empty());
    mList.AddEvent(U2DPoint<long>(40, 40), kVHEventMessage, &mPlayer, 10042, false);
    EXPECT_EQ(mPresentation.mChat.size(), 1u);
}

TEST_F(VHPPlayerEventTest, OtherPlayersHearAndSeeNothing)
{
    // Bob is not the player mWorld was built with, and even a forced flare does not get past that.
    SightCountingPlayer other("Bob", 2);
    mList.AddEvent(U2DPoint<long>(1, 1), kVHEventFlare, &other, -1, true);
    EXPECT_TRUE(mSounds.mPlayed.empty());
    EXPECT_TRUE(mMiniMap.mPings.empty());
}

TEST_F(VHPPlayerEventTest, TheAttackSightLastsItsFirst5000Milliseconds)
{
    mList.AddPlayerEvent(U2DPoint<long>(3, 3), U2DPoint<long>(4, 4), kVHEventAttack, &mPlayer, -1,
                         false);
    EXPECT_EQ(mPlayer.mSight, 1);
    EXPECT_EQ(mMiniMap.mCellsOn, 1);
    // 49 ticks of 100 ms make 4900 ms, just short of the end of the sight.
    for (int i = 0; i < 49; ++i)
        mList.TickEvents(&mPlayer, 100.0f);
    EXPECT_EQ(mPlayer.mSight, 1);
    mList.TickEvents(&mPlayer, 100.0f); // 5000 ms
    EXPECT_EQ(mPlayer.mSight, 0);
    EXPECT_EQ(mMiniMap.mCellsOff, 1);
    // Another 10000 ms must not take the sight away a second time, which would bring mSight to -1.
    for (int i = 0; i < 100; ++i)
        mList.TickEvents(&mPlayer, 100.0f);
    EXPECT_EQ(mList.GetEvents().size(), 1u); // kept while fewer than 16
    EXPECT_EQ(mPlayer.mSight, 0);
}

TEST_F(VHPPlayerEventTest, TrimsRunOutEventsDownTo16)
{
    for (long i = 0; i < 6; ++i)
        mList.AddEvent(U2DPoint<long>(20 * i, 0), kVHEventFlare, &mPlayer, -1, true);
    mList.TickEvents(&mPlayer, 16000.0f); // the six oldest run out
    for (long i = 0; i < 14; ++i)
        mList.AddEvent(U2DPoint<long>(20 * i, 50), kVHEventFlare, &mPlayer, -1, true);
    // Adding does not trim: 6 run-out and 14 fresh events stay until the next tick.
    ASSERT_EQ(mList.GetEvents().size(), 20u);
    mList.TickEvents(&mPlayer, 1.0f);
    EXPECT_EQ(mList.GetEvents().size(), 16u);
    // Going from 20 to 16 drops four of the six run-out events, so two remain, at the back behind
    // the newer ones.
    EXPECT_LE(mList.GetEvents().back()->mRemaining, 0.0f);
}

TEST_F(VHPPlayerEventTest, NextEventJumpsToTheNewestThenCycles)
{
    EXPECT_EQ(mList.GetNextEvent(), nullptr);
    for (long i = 0; i < 3; ++i)
        mList.AddEvent(U2DPoint<long>(20 * i, 0), kVHEventFlare, &mPlayer, -1, true);
    const std::deque<VHPPlayerEvent*>& events = mList.GetEvents();
    // New events go to the front, so index 0 is the flare added last; after index 2 the walk wraps
    // round.
    EXPECT_EQ(mList.GetNextEvent(), events[0]);
    EXPECT_EQ(mList.GetNextEvent(), events[1]);
    EXPECT_EQ(mList.GetNextEvent(), events[2]);
    EXPECT_EQ(mList.GetNextEvent(), events[0]);
}

TEST_F(VHPPlayerEventTest, TheSavedListKeepsItsOrderAndSightComesBackOnRepair)
{
    mList.AddPlayerEvent(U2DPoint<long>(1, 1), U2DPoint<long>(2, 2), kVHEventAttack, &mPlayer, -1,
                         false);
    mList.AddEvent(U2DPoint<long>(40, 1), kVHEventMessage, &mPlayer, 31802, false);
    mList.AddEvent(U2DPoint<long>(80, 1), kVHEventFlare, &mPlayer, -1, true);
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(mList.Save(0, 250, file), keseOK);
    unsigned long length = 0;
    file.GetLength(length);
    // A 4-byte count and 29 bytes for each of three events make 91.
    EXPECT_EQ(length, 4u + 3 * 29);
    file.SetPosition(0, 0, false);

    // A separate player starts with no sight, so what the loaded list grants is not mixed with
    // mPlayer's.
    SightCountingPlayer reader("Ann", 1);
    VHPPlayerEventList loaded;
    ASSERT_EQ(loaded.Load(0, 250, file), keseOK);
    ASSERT_EQ(loaded.GetEvents().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.GetEvents()[i]->mKind, mList.GetEvents()[i]->mKind);
        EXPECT_EQ(loaded.GetEvents()[i]->mX, mList.GetEvents()[i]->mX);
        EXPECT_EQ(loaded.GetEvents()[i]->mTextID, mList.GetEvents()[i]->mTextID);
    }
    // Load is given no player, so sight can only return here. Just the attack among the three
    // events grants it, hence 1.
    loaded.RepairEvents(&reader, 0, 250);
    EXPECT_EQ(reader.mSight, 1);
    loaded.Clear(&reader);
    EXPECT_EQ(reader.mSight, 0);
    mList.Clear(&mPlayer);
}

TEST_F(VHPPlayerEventTest, ACountBeyondTheChunkIsRefused)
{
    FSMemoryFile file(64, true, 1);
    // The count promises 1000 events, 29000 bytes at 29 each, with nothing behind it.
    file.Write(1000u);
    file.SetPosition(0, 0, false);
    VHPPlayerEventList loaded;
    EXPECT_EQ(loaded.Load(0, 250, file), keseBadData);
    EXPECT_TRUE(loaded.GetEvents().empty());
}

} // namespace
