/*
 * Exercises unit goals from block allocation up to the saved queue. The first group of tests
 * drives the factory, the free lists, the record that the goal kinds share and its condition
 * check; the second saves and loads whole queues, damaged ones included. Records are either built
 * by hand or captured in a memory file, then read back and compared. Some tests set the simulation
 * time first, because loads and timers take their time from it.
 */
#include "VHUnitGoal.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUGLocation.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"
#include "VHUnitVectorItem.h"

namespace {

using namespace VHUnitTest;

// Appends the lowest byte first, the order in which the goal record is read: 6000, hex 1770,
// becomes 70 17 00 00.
void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class VHUnitGoalTest : public ::testing::Test
{
protected:
    DrivenSimulation mSimulation;
};

TEST_F(VHUnitGoalTest, TheFactoryMakesKnownKindsWithoutCountingThem)
{
    // The counter is static, so it gets a known start value here. A goal from the factory takes
    // that value as its number, yet the counter must not advance, neither for a refused kind nor
    // for a known one.
    VHUnitGoal::sGoalCounter = 41;
    // These kinds yield null, so a caller has to check the result before using the goal.
    for (const unsigned char kind : {0, 5, 13, 14, 16, 255}) {
        EXPECT_EQ(VHUnitGoal::CreateGoal(kind), nullptr) << static_cast<int>(kind);
        EXPECT_EQ(VHUnitGoal::sGoalCounter, 41);
    }
    std::unique_ptr<VHUnitGoal> goal(VHUnitGoal::CreateGoal(kVHGoalLocation));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->mKind, kVHGoalLocation);
    EXPECT_EQ(goal->mGoalNumber, 41);
    EXPECT_EQ(VHUnitGoal::sGoalCounter, 41);
}

// Goals come from blocks of two sizes, each size with its own free list: a freed block goes back
// to the list of its size, so the next goal of that size takes it and a goal of the other size
// never does (it would not fit, or would waste the lines the checksum walks).
TEST_F(VHUnitGoalTest, AFreedBlockGoesBackToTheGoalsOfItsSize)
{
    struct Kind
    {
        unsigned char kind;
        std::size_t size;
    };
    const Kind kinds[] = {{kVHGoalLocation, sizeof(VHUGLocation)},
                          {kVHGoalAttackGround, sizeof(VHUGAttackGround)},
                          {kVHGoalAttackUnit, sizeof(VHUGAttackUnit)},
                          {kVHGoalBuildRepair, sizeof(VHUGBuildRepair)},
                          {kVHGoalGather, sizeof(VHUGGather)}};
    // Keeps at least one kind in the small class, so that the pairs below can tell the two lists
    // apart.
    EXPECT_LE(sizeof(VHUGLocation), VHUnitGoal::kSmallBlockSize);
    auto sizeClass = [](std::size_t size) {
        return size <= VHUnitGoal::kSmallBlockSize   ? 0
               : size <= VHUnitGoal::kLargeBlockSize ? 1
                                                     : 2;
    };
    // Runs through the ordered pairs, a kind with itself included, since a block could stray in
    // either direction.
    for (const Kind& freed : kinds) {
        for (const Kind& next : kinds) {
            // A heap address may or may not be reused, so such a pair would pass or fail by
            // chance.
            if (sizeClass(freed.size) == 2 || sizeClass(next.size) == 2)
                continue; // from the heap
            VHUnitGoal* const first = VHUnitGoal::CreateGoal(freed.kind);
            ASSERT_NE(first, nullptr);
            // Only the address is kept; after the delete it is compared but never read through.
            const void* const block = first;
            delete first;
            std::unique_ptr<VHUnitGoal> second(VHUnitGoal::CreateGoal(next.kind));
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second.get() == block, sizeClass(freed.size) == sizeClass(next.size))
                << static_cast<int>(freed.kind) << " then " << static_cast<int>(next.kind);
            EXPECT_EQ(second->mKind, next.kind);
        }
    }
}

TEST_F(VHUnitGoalTest, TheCommonRecordReadsTheFieldsOfItsVersion)
{
    // resume 6000, player-initiated, number 77, path planned, start 1234, creation 999.
    std::vector<uint8_t> record;
    // The eighteen bytes follow the newest layout. Older versions stop reading sooner, so one
    // record serves all the rows.
    PutWord(record, 6000);
    record.push_back(1);
    PutWord(record, 77);
    record.push_back(1);
    PutWord(record, 1234);
    PutWord(record, 999);
    // In the 0.14 row only the resume action comes from the file and the number is still the
    // preset -1. At 0.99 the initiated byte counts and the number becomes 0, at 0.120 it is read
    // as 77, 0.160 adds the path byte and start time, and 0.170 the creation time. Before that,
    // creation falls back to the simulation time, 500.
    struct Case
    {
        unsigned long major;
        unsigned long minor;
        bool initiated;
        int64_t number;
        bool planned;
        int64_t start;
        int64_t creation;
    } cases[] = {
        {0, 14, false, -1, false, 0, 500},
        {0, 99, true, 0, false, 0, 500},
        {0, 120, true, 77, false, 0, 500},
        {0, 160, true, 77, true, 1234, 500},
        {0, 170, true, 77, true, 1234, 999},
        // A later major version holds every field, the number too.
        {1, 0, true, 77, true, 1234, 999},
    };
    mSimulation.mTime = 500;
    for (const Case& c : cases) {
        VHUGLocation goal(false, false, false, 0);
        goal.mGoalNumber = -1;
        auto file = BytesReader(record);
        // The qualified call runs the base record alone, without what a location goal adds to it.
        EXPECT_EQ(goal.VHUnitGoal::Load(c.major, c.minor, *file), keseOK) << c.minor;
        EXPECT_EQ(goal.mResumeAction, 6000);
        EXPECT_EQ(goal.mPlayerInitiated, c.initiated) << c.minor;
        EXPECT_EQ(goal.mGoalNumber, c.number) << c.minor;
        EXPECT_EQ(goal.mPathPlanned, c.planned) << c.minor;
        EXPECT_EQ(goal.mStartTime, c.start) << c.minor;
        EXPECT_EQ(goal.mCreationTime, c.creation) << c.minor;
    }
}

TEST_F(VHUnitGoalTest, ThePathAttemptsComeBackWithTheRecord)
{
    // A unit that had run out of path attempts must give up after a load as it would have in
    // the saving game; a record of an earlier build (the byte 0 or 1) holds no attempts.
    struct Case
    {
        bool planned;
        long attempts;
        // Bit 0 is the planned flag and the attempts sit above it: 9 attempts with a planned path
        // give 9 * 2 + 1 = 19. Seven bits remain for the count, so 500 is stored and loaded as
        // 127, and -3 becomes 0.
        uint8_t byte;
        long loaded;
    } cases[] = {
        {false, 0, 0, 0}, {true, 0, 1, 0}, {false, 4, 8, 4},
        {true, 9, 19, 9}, {true, 500, 255, 127}, {false, -3, 0, 0},
    };
    for (const Case& c : cases) {
        VHUGLocation saved(false, false, false, 0);
        saved.mPathPlanned = c.planned;
        saved.SetPathAttempts(c.attempts);
        EXPECT_EQ(saved.PackPathByte(), c.byte) << c.attempts;
        FSMemoryFile file(64, true, 1);
        ASSERT_EQ(saved.VHUnitGoal::Save(0, 231, file), keseOK);
        // Saving and loading share one file, so it returns to the first byte before the load.
        file.SetPosition(0, kfsoStart, false);
        VHUGLocation loaded(false, false, false, 0);
        ASSERT_EQ(loaded.VHUnitGoal::Load(0, 231, file), keseOK);
        EXPECT_EQ(loaded.mPathPlanned, c.planned) << c.attempts;
        EXPECT_EQ(loaded.mPathAttempts, c.loaded) << c.attempts;
        // Over the limit before the save, over it after the load.
        EXPECT_EQ(loaded.mPathAttempts > loaded.GetMaxPathAttempts(),
                  c.attempts > saved.GetMaxPathAttempts())
            << c.attempts;
    }
}

TEST_F(VHUnitGoalTest, OnlyFacingIsAConditionOfEveryGoal)
{
    // The unit passed below is null, so the base check has to answer these conditions without
    // reading it.
    VHUGLocation goal(false, false, false, 0);
    for (const unsigned long condition : {0ul, 5018ul, 9013ul, 9015ul, 9016ul})
        EXPECT_FALSE(goal.VHUnitGoal::EvaluateCondition(nullptr, condition)) << condition;
    EXPECT_TRUE(goal.VHUnitGoal::EvaluateCondition(nullptr, 9014));
}

class VHGoalQueueRecordTest : public ::testing::Test
{
protected:
    DrivenSimulation mSimulation;
};

TEST_F(VHGoalQueueRecordTest, AnEmptyQueueIsItsCountAndTimer)
{
    VHUnitVectorItem queue(nullptr);
    FSMemoryFile file(64, false, 1);
    ASSERT_EQ(queue.Save(2, 0, file), keseOK);
    // Four bytes of count and nine of timer, the last one a flag. The cuts in the damage test rely
    // on these sizes.
    EXPECT_EQ(file.GetDataLength(), 13u);
}

TEST_F(VHGoalQueueRecordTest, LocationGoalsSaveLoadAndSaveAgainToTheSameBytes)
{
    VHUnitVectorItem queue(nullptr);
    // AddTime stamps the timer with this time, so it has to be set first.
    mSimulation.mTime = 4321;
    queue.Add(new VHUGLocation(3.5f, 4.25f, 0.5f, true, false, true, -1.5f, true, 2));
    VHUGLocation* const second =
        new VHUGLocation(7.0f, 1.0f, 0.0f, false, true, false, 0.0f, false, 0);
    // The second goal is not checked field by field; the final byte comparison covers it, and
    // fails if the load drops something the first save wrote.
    second->mUseGroupMovement = true;
    second->mPathAttempts = 2;
    queue.Add(second);
    queue.AddTime(750);
    FSMemoryFile first(64, false, 1);
    ASSERT_EQ(queue.Save(2, 0, first), keseOK);
    VHUnitVectorItem loaded(nullptr);
    auto reader = BytesReader(FileBytes(first));
    ASSERT_EQ(loaded.Load(2, 0, *reader), keseOK);
    ASSERT_EQ(loaded.GetCount(), 2u);
    VHUGLocation* const goal = VHAsLocationGoal(loaded.GetGoalAt(0));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->mLocation, GE3DPoint(3.5f, 4.25f, 0.5f));
    EXPECT_EQ(goal->mYaw, -1.5f);
    EXPECT_TRUE(goal->mShouldFace);
    EXPECT_TRUE(goal->mIsAutoWaypoint);
    // The group path state is not saved.
    EXPECT_EQ(goal->mGroupPathState, 0);
    EXPECT_TRUE(loaded.mTimerRunning);
    EXPECT_EQ(loaded.mTimerStart, 4321);
    EXPECT_EQ(loaded.mTimerLength, 750);
    FSMemoryFile again(64, false, 1);
    ASSERT_EQ(loaded.Save(2, 0, again), keseOK);
    EXPECT_EQ(FileBytes(again), FileBytes(first));
}

TEST_F(VHGoalQueueRecordTest, DamagedAndTruncatedRecordsFailWithAResult)
{
    VHUnitVectorItem queue(nullptr);
    queue.Add(new VHUGLocation(3.5f, 4.25f, 0.5f, true, false, true, -1.5f, true, 2));
    FSMemoryFile saved(64, false, 1);
    ASSERT_EQ(queue.Save(2, 0, saved), keseOK);
    const std::vector<uint8_t> good = FileBytes(saved);
    std::vector<uint8_t> unknownKind = good;
    // The kind byte follows the four-byte count, so this turns the goal into kind 5, which the
    // factory refuses.
    unknownKind[4] = 5;
    std::vector<uint8_t> hugeCount = good;
    // This is the highest byte of the count: one goal becomes 0x7F000001, far more than the bytes
    // can hold.
    hugeCount[3] = 0x7F;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // The timer row keeps only the nine timer bytes: four are taken as the count and five
        // remain where nine are needed. Without just the final flag byte the goal itself is
        // complete, so it stays in the queue.
        unsigned long goalsLeft;
    } cases[] = {
        {"unknown kind", unknownKind, 0},
        {"count beyond the bytes", hugeCount, 0},
        {"cut in the goal", std::vector<uint8_t>(good.begin(), good.begin() + 12), 0},
        {"cut in the timer", std::vector<uint8_t>(good.end() - 13 + 4, good.end()), 0},
        {"cut before the flag", std::vector<uint8_t>(good.begin(), good.end() - 1), 1},
    };
    for (const Case& c : cases) {
        VHUnitVectorItem loaded(nullptr);
        // A goal already queued shows that loading drops the old content even when the record then
        // fails.
        loaded.Add(new VHUGLocation(false, false, false, 0));
        auto reader = BytesReader(c.bytes);
        EXPECT_NE(loaded.Load(2, 0, *reader), keseOK) << c.name;
        EXPECT_EQ(loaded.GetCount(), c.goalsLeft) << c.name;
    }
    // The loop accepts whichever failure comes; an unknown kind must give this exact code.
    std::vector<uint8_t> kind = unknownKind;
    VHUnitVectorItem loaded(nullptr);
    auto reader = BytesReader(kind);
    EXPECT_EQ(loaded.Load(2, 0, *reader), keseBadData);
}

} // namespace
