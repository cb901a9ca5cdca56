/*
 * Covers messages that change how the game runs or is shown, from speed and shift mode to the end
 * of a cinematic. Bytes are checked by exporting a message, effects by running it in a PlayerWorld
 * and reading the world, the globals or what mPresentation recorded. Run is given the sending
 * player, while tests that call Execute directly set mSenderSlot by hand where the sender matters.
 */
#include "VHMGameControlMessages.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHMessageTestSupport.h"
#include "VHPhysics.h"
#include "VHPlayerMessageTestSupport.h"
#include "VHWorldManagers.h"

using VHPlayerMessageTest::PlayerWorld;

namespace {

// Counts the calls in a variable of the test, which can then read the result without keeping a
// pointer to the manager.
class CinematicScenario : public VHWorldScenarioManager
{
public:
    explicit CinematicScenario(long& ends) : mEnds(ends) {}
    void EndCinematic() override { ++mEnds; }
    long& mEnds;
};

TEST(VHMGameControlMessagesTest, WireBytesFollowTheLayouts)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    // 1.5f is 0x3FC00000 and travels lowest byte first as 0, 0, 0xC0, 0x3F; the 4 before it is the
    // selection sequence.
    VHMGameSpeed speed(1.5f);
    speed.mSelectionSequence = 4;
    EXPECT_EQ(VHExportBytes(speed),
              (std::vector<unsigned char>{0, 95, 255, 255, 4, 0, 0, 0xC0, 0x3F}));
    VHMToggleCollisionDetection collision(-3, -1);
    EXPECT_EQ(VHExportBytes(collision),
              (std::vector<unsigned char>{0, 101, 255, 255, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF}));
    VHMEnterShiftMode shift(0x01020304);
    EXPECT_EQ(VHExportBytes(shift), (std::vector<unsigned char>{0, 136, 255, 255, 0, 4, 3, 2, 1}));
    VHMEndCinematic end(2.0f);
    EXPECT_EQ(VHExportBytes(end), (std::vector<unsigned char>{0, 157, 255, 255, 0, 0, 0, 0, 0x40}));
    // The camera location's twelve bytes travel unchanged.
    std::vector<unsigned char> camera = {0, 110, 3, 10, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Goes the other way round: raw bytes become a message and are exported again, so the leading
    // values 3, 10 and 1 must survive too.
    NEMessageReference built(VHConvertExactly(camera, static_cast<unsigned long>(camera.size())));
    ASSERT_TRUE(built);
    EXPECT_EQ(VHExportBytes(*built.Get()), camera);
}

TEST(VHMGameControlMessagesTest, TheGameSpeedIsSetAndAppliedEvenWhenUnchanged)
{
    PlayerWorld world;
    VHWorldTest::DrivenClock clock;
    world.mWorld.mWorld.mGameSpeed = 2.0f;
    VHMGameSpeed same(2.0f);
    world.Run(same, 2);
    EXPECT_EQ(clock.mTimings, 1);
    VHMGameSpeed slower(0.5f);
    world.Run(slower, 2);
    EXPECT_EQ(world.mWorld.mWorld.mGameSpeed, 0.5f);
    EXPECT_EQ(clock.mTimings, 2);
}

// Shift mode of the sender; the local mouse follows only the local player's own messages.
TEST(VHMGameControlMessagesTest, ShiftModeChangesTheLocalMouseOnlyForTheLocalPlayer)
{
    PlayerWorld world;
    VHMEnterShiftMode enter(100);
    world.Run(enter, 2);
    EXPECT_TRUE(world.Player(2)->mShiftMode);
    VHMExitShiftMode exit(200);
    world.Run(exit, 2);
    EXPECT_FALSE(world.Player(2)->mShiftMode);
    EXPECT_TRUE(world.mPresentation.mShifts.empty());
    // Player 1 is the local player here, so the same two messages now reach the mouse.
    world.Run(enter, 1);
    world.Run(exit, 1);
    EXPECT_EQ(world.mPresentation.mShifts, (std::vector<bool>{true, false}));
    // A sender slot that names no player changes nothing.
    enter.mSenderSlot = 40;
    enter.Execute();
    EXPECT_EQ(world.mPresentation.mShifts.size(), 2u);
}

TEST(VHMGameControlMessagesTest, CollisionDetectionChangesOnlyWithANegativeSwitch)
{
    struct Case
    {
        int32_t mValue;
        int32_t mSwitch;
        uint64_t mModeBefore;
        uint64_t mModeAfter;
        unsigned long mUnitAfter;
    };
    // With switch -1, a value of zero or below becomes the mode with its sign turned, so -4 gives
    // 4, and a positive one becomes the unit, so 500 replaces 2000. Switches 0 and 1 leave both
    // alone.
    const Case cases[] = {
        {0, 0, 15, 15, 2000}, {0, -1, 15, 0, 2000}, {-4, -1, 3, 4, 2000},
        {500, -1, 3, 3, 500}, {500, 1, 3, 3, 2000},
    };
    const unsigned long unitBefore = gCollisionDetectionUnit;
    for (const Case& c : cases) {
        PlayerWorld world;
        // Without this reset, the 500 set by one case would carry into the next.
        gCollisionDetectionUnit = 2000;
        world.mWorld.mWorld.mCollisionDetectionMode = c.mModeBefore;
        VHMToggleCollisionDetection toggle(c.mValue, c.mSwitch);
        world.Run(toggle, 1);
        EXPECT_EQ(world.mWorld.mWorld.mCollisionDetectionMode, c.mModeAfter) << c.mValue;
        EXPECT_EQ(gCollisionDetectionUnit, c.mUnitAfter) << c.mValue;
    }
    gCollisionDetectionUnit = unitBefore;
}

TEST(VHMGameControlMessagesTest, ZoomAndFrameRecordingWaitForAPlayedBackGame)
{
    PlayerWorld world;
    VHFakeCommunications host(true);
    VHMZoomInfo zoom(3.0f);
    // Even coming from the host's slot, the messages are ignored while no game is played back.
    zoom.mSenderSlot = kNESlotHost;
    zoom.Execute();
    VHMRecordFrames record(1);
    record.mSenderSlot = kNESlotHost;
    record.Execute();
    EXPECT_FALSE(VHIsPlayingBackGame());
    EXPECT_TRUE(world.mPresentation.mZooms.empty());
    EXPECT_TRUE(world.mPresentation.mRecordings.empty());
    EXPECT_EQ(gVHRecordFrames, 0);
}

TEST(VHMGameControlMessagesTest, TheEndOfACinematicReachesTheScenarioManager)
{
    PlayerWorld world;
    VHMEndCinematic end(1.0f);
    end.Execute(); // no scenario manager: nothing
    long ends = 0;
    world.mWorld.mWorld.SetScenarioManager(new CinematicScenario(ends));
    end.Execute();
    // The first Execute is not saved up for the manager, so the count is 1 and not 2.
    EXPECT_EQ(ends, 1);
}

} // namespace
