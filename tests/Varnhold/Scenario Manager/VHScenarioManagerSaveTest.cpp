/*
 * Checks that a VHScenarioManager survives the trip to a byte chunk and back, and that damaged or
 * older chunks get the right answer. The usual path is FillScenario, then Chunk to save, LoadBytes
 * into a second manager, and a second Chunk whose bytes must equal the first. The damage tests
 * shorten or edit the saved bytes, or save values out of range, and look at the load's result. The
 * same bytes load differently as a saved game and as a scenario, so a LoadingScenario must be
 * created only just before the loads it should affect. Each test sets up a ScenarioWorld before it
 * makes a manager.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "FSMemoryFile.h"
#include "VHGameLayerHost.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"

namespace {

using VHSMTest::LoadBytes;
using VHSMTest::SavedBytes;
using VHSMTest::ScenarioWorld;

constexpr unsigned long kCurrentMinor = 231;
// The cinematic's block at the chunk's end: its mark "CINE", the start time, the ending flag and
// the end time.
constexpr unsigned int kCinematicMark = 0x454e4943u;
// Four bytes of mark, four of start time, one of ending flag and four of end time make 13. The
// tests count back from the chunk's end by this much to find the mark or to cut the block off.
constexpr size_t kCinematicBlockBytes = 13;

// A scenario with every kind of record and every field of the chunk set.
void FillScenario(VHScenarioManager& manager)
{
    // The pointers returned by the New calls stay owned by the manager; the code here just fills
    // in the records.
    VHSMTrigger* const trigger = manager.NewTrigger();
    trigger->mName = UWideString("Ambush");
    trigger->mDelay = 4;
    VHSMCondition* const condition = manager.NewCondition();
    condition->mKind = kVHSMConditionGame;
    condition->mAmount = 2;
    VHSMEffect* const effect = manager.NewEffect();
    effect->mType = kVHSMEffectMedia;
    effect->mMessageText = UWideString("They come");
    VHSMObject* const object = manager.NewObject();
    object->mName = UWideString("Raiders");
    VHSMArea* const area = manager.NewArea();
    area->mName = UWideString("Ford");
    // Condition 1 is the user condition made above: index 0 is the fixed entry, and the condition
    // that NewObject adds for its object sits behind the user ones. Effect 1 likewise follows the
    // fixed effect 0.
    trigger->SetCondition(0, true, 1);
    trigger->SetEffect(0, 3, 1);
    // The later entry is added first on purpose of order: the list is kept by due time, so the
    // entry due at 700 ends up at index 0 and the one due at 2500 at index 1.
    manager.AddTimedEffect(1, 2500, true);
    manager.AddTimedEffect(0, 700, false);
    VHSMEffect replay;
    replay.mType = kVHSMEffectPlayer;
    replay.mName = UWideString("Upgrade");
    // While a replay is pending AddV134Effect records nothing, so the flag has to be cleared first
    // or the chunk would hold no replay effect.
    manager.mReplayPending = false;
    manager.AddV134Effect(replay);
    manager.mTime = 1234.5f;
    manager.mTimeSinceEvaluation = 34.5f;
    // Even indexes get a text and odd ones stay empty, so a loader that loses its place after an
    // empty text is noticed.
    for (unsigned long k = 0; k < kVHSMMediaStringCount; ++k)
        manager.mMediaStrings[k] = UWideString(k % 2 == 0 ? "media" : "");
    manager.mMoveCameraToStart = true;
    manager.mStartCameraX = 12.0f;
    manager.mStartCameraY = -3.25f;
    manager.mShowIDs = true;
    VHSMDialogMessage message;
    message.mText = UWideString("Hold the ford!");
    message.mUnitClass = -1;
    message.mSoundFile = UString("ford01");
    message.mDuration = 4000;
    message.mUnit = 17;
    message.mCamera = -1;
    message.mCinematic = true;
    manager.AddMessage(message);
    // The second message differs from the first just in its camera and cinematic flag, which lets
    // the tests tell the two entries and their order apart.
    message.mCamera = 30;
    message.mCinematic = false;
    manager.AddMessage(message);
    manager.mTextFileName = UWideString("ford.txt");
    manager.mChatText = UWideString("hello");
}

// Saved bytes of the manager at a minor version.
std::vector<uint8_t> Chunk(VHScenarioManager& manager, unsigned long minor)
{
    // The 0 is the same version argument that the LoadBytes calls here pass. Saving and loading
    // must agree on both numbers, because the minor version decides which fields the chunk holds.
    return SavedBytes(manager, 0, minor);
}

// A game layer that says a scenario (not a saved game) is loading.
class LoadingScenario : public VHGameLayerHost
{
public:
    bool IsLoadingScenario() override { return true; }

private:
    // Installs this object as the game layer host as soon as it is constructed, so declaring a
    // local LoadingScenario is enough to turn the loads that follow into scenario starts.
    VHSMTest::InstalledHost<VHGameLayerHost, &VHSetGameLayerHost> mInstalled{this};
};

} // namespace

// The expected bytes are written by hand, field by field, so a change of layout fails here even if
// saving and loading still agree with each other.
TEST(VHScenarioManagerSaveTest, AFreshManagerSavesItsEmptyListsCountersAndTextsInOrder)
{
    ScenarioWorld world;
    VHScenarioManager manager;
    FSMemoryFile expected(64, true, 1);
    const unsigned int zero = 0;
    const float none = 0.0f;
    const UWideString empty;
    // All seven counts are zero although a fresh manager already holds a fixed condition, effect
    // and object and two fixed areas: the fixed entries are not part of the chunk. The counts fill
    // bytes 0 to 27.
    for (int k = 0; k < 7; ++k) // five lists, timed effects, replay effects
        expected.Write(zero);
    for (int k = 0; k < 5; ++k) // id counters
        expected.Write(zero);
    // From here the fields come in the order in which FillScenario sets them, from mTime to
    // mChatText, with the cinematic's block last.
    expected.Write(none);
    expected.Write(none);
    for (unsigned long k = 0; k < kVHSMMediaStringCount; ++k)
        empty.Save(expected);
    expected.Write(false);
    expected.Write(none);
    expected.Write(none);
    expected.Write(false);
    expected.Write(zero); // dialog messages
    empty.Save(expected);
    empty.Save(expected);
    expected.Write(kCinematicMark); // the cinematic's clock
    expected.Write(none);
    expected.Write(false);
    expected.Write(none);
    unsigned long length = 0;
    expected.GetLength(length);
    std::vector<uint8_t> bytes(length);
    unsigned long count = 0;
    // Writing leaves the position at the end, so it must go back to the start before the bytes can
    // be read out.
    expected.SetPosition(0, 0, false);
    expected.Read(bytes.data(), length, count);

    EXPECT_EQ(Chunk(manager, kCurrentMinor), bytes);
    VHScenarioManager loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes, 0, kCurrentMinor), keseOK);
    EXPECT_EQ(Chunk(loaded, kCurrentMinor), bytes);
    EXPECT_EQ(loaded.mConditions.size(), manager.mConditions.size());
    // The fixed areas are there once, neither missing after a load nor doubled by it.
    EXPECT_EQ(loaded.mAreas.size(), 2u);
}

TEST(VHScenarioManagerSaveTest, AFullScenarioSavesLoadsAndSavesToTheSameBytes)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    FillScenario(manager);
    const std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
    VHScenarioManager loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes, 0, kCurrentMinor), keseOK);
    // Equal bytes show that the load kept what the save wrote, but a field that the save leaves
    // out would not show up. The checks below therefore look at single fields too.
    EXPECT_EQ(Chunk(loaded, kCurrentMinor), bytes);
    EXPECT_EQ(loaded.mTriggers.size(), 1u);
    EXPECT_EQ(loaded.mObjects.size(), manager.mObjects.size());
    ASSERT_EQ(loaded.mTimedEffects.size(), 2u);
    EXPECT_EQ(loaded.mTimedEffects[0].mDueTime, 700u);
    // This entry was added with true as its last argument, yet mHasRun is expected to be false
    // after loading.
    EXPECT_FALSE(loaded.mTimedEffects[1].mHasRun);
    EXPECT_EQ(loaded.mReplayEffects.size(), 1u);
    // FillScenario cleared this flag before the save. Loading sets it again, so the recorded
    // effects are due to be replayed when the game goes on.
    EXPECT_TRUE(loaded.mReplayPending);
    ASSERT_EQ(loaded.mDialogMessages.size(), 2u);
    EXPECT_EQ(loaded.mDialogMessages[0].mUnitClass, -1);
    EXPECT_TRUE(loaded.mDialogMessages[0].mCinematic);
    EXPECT_EQ(loaded.mDialogMessages[1].mCamera, 30);
    EXPECT_EQ(loaded.mChatText, UWideString("hello"));
    EXPECT_EQ(loaded.mMediaStrings[2], UWideString("media"));
}

TEST(VHScenarioManagerSaveTest, DialogMessagesCarryTheirCinematicFlagFromMinor200)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    FillScenario(manager);
    const std::vector<uint8_t> current = Chunk(manager, 200);
    const std::vector<uint8_t> old = Chunk(manager, 199);
    // The flag takes one byte per message, so two messages make the newer chunk two bytes longer.
    // Everything else must have the same size at both minor versions.
    EXPECT_EQ(current.size(), old.size() + manager.mDialogMessages.size());
    VHScenarioManager loaded;
    ASSERT_EQ(LoadBytes(loaded, old, 0, 199), keseOK);
    ASSERT_EQ(loaded.mDialogMessages.size(), 2u);
    EXPECT_FALSE(loaded.mDialogMessages[0].mCinematic);
    EXPECT_EQ(Chunk(loaded, 199), old);
    // Loads into a manager that already holds two messages. Message 0 must now have its flag set,
    // which would fail if the load appended to the old list instead of replacing it.
    ASSERT_EQ(LoadBytes(loaded, current, 0, 200), keseOK);
    EXPECT_TRUE(loaded.mDialogMessages[0].mCinematic);
}

TEST(VHScenarioManagerSaveTest, EveryCutOfTheChunkFailsAndAnEmptyChunkIsAFreshManager)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    FillScenario(manager);
    const std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
    // Starts at 1 because an empty chunk is a valid one, checked at the end. A new manager for
    // each cut keeps one failed load from affecting the next.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        // Without the whole cinematic block the chunk is one of an earlier build (below).
        if (cut == bytes.size() - kCinematicBlockBytes)
            continue;
        VHScenarioManager damaged;
        const std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_NE(LoadBytes(damaged, shortened, 0, kCurrentMinor), keseOK) << cut;
    }
    VHScenarioManager fresh;
    EXPECT_EQ(LoadBytes(fresh, {}, 0, kCurrentMinor), keseOK);
    VHScenarioManager blank;
    EXPECT_EQ(Chunk(fresh, kCurrentMinor), Chunk(blank, kCurrentMinor));
}

// A clock a game never reaches (beyond the 32-bit milliseconds the saved delay starts and due
// times hold, or not a number) and trigger delays beyond them are damage.
TEST(VHScenarioManagerSaveTest, AClockOrADelayBeyondWhatAGameReachesIsDamage)
{
    // One row per combination of the two clock values, the trigger's own delay and the delay of
    // its first effect entry. Apart from the first row and the two limit rows, a single value out
    // of range must be enough to refuse the chunk.
    struct Case
    {
        float mTime;
        float mSinceEvaluation;
        uint64_t mTriggerDelay;
        uint64_t mEntryDelay;
        ESResult mLoaded;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The limits themselves are still valid: kVHSMMostClock and kVHSMMostDelaySeconds load, while
    // one second more than the latter does not. An entry delay is checked separately from the
    // trigger's delay, and so is the time since the last evaluation.
    const std::vector<Case> cases = {
        {1234.5f, 34.5f, 4, 3, keseOK},
        {kVHSMMostClock, 0.0f, 4, 3, keseOK},
        {1e30f, 0.0f, 4, 3, keseBadData},
        {7.7e28f, 0.0f, 24, 3, keseBadData},
        {infinity, 0.0f, 4, 3, keseBadData},
        {nan, 0.0f, 4, 3, keseBadData},
        {-1.0f, 0.0f, 4, 3, keseBadData},
        {0.0f, nan, 4, 3, keseBadData},
        {0.0f, 1e30f, 4, 3, keseBadData},
        {0.0f, 0.0f, kVHSMMostDelaySeconds, kVHSMMostDelaySeconds, keseOK},
        {0.0f, 0.0f, kVHSMMostDelaySeconds + 1, 3, keseBadData},
        {0.0f, 0.0f, 4, 0xFFFFFFFFu, keseBadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTime);
        ScenarioWorld world;
        VHScenarioManager& manager = world.Manager();
        FillScenario(manager);
        // The values are set on the records directly, after the scenario is filled, and the save
        // writes them as they are. Refusing them is the load's task.
        manager.mTime = c.mTime;
        manager.mTimeSinceEvaluation = c.mSinceEvaluation;
        manager.mTriggers[0]->mDelay = c.mTriggerDelay;
        manager.mTriggers[0]->mEffects[0].mDelay = c.mEntryDelay;
        const std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
        VHScenarioManager loaded;
        EXPECT_EQ(LoadBytes(loaded, bytes, 0, kCurrentMinor), c.mLoaded);
    }
}

// The cinematic's clock travels behind the texts: a game saved while a cinematic runs or while
// its end is under way loads with the same start, ending flag and end time, a chunk of an earlier
// build (without the block) loads outside any cinematic, a wrong mark is damage, and a scenario
// starts outside any cinematic whatever its file holds.
TEST(VHScenarioManagerSaveTest, TheCinematicsClockTravelsBehindTheTexts)
{
    ScenarioWorld world;
    struct Case
    {
        const char* name;
        float start;
        bool ending;
        float end;
    } cases[] = {
        {"outside a cinematic", 0.0f, false, 0.0f},
        {"in a cinematic", 812.5f, false, 0.0f},
        {"while it ends", 812.5f, true, 1502.25f},
    };
    for (const Case& test : cases) {
        VHScenarioManager& manager = world.Manager();
        FillScenario(manager);
        manager.mCinematicStartTime = test.start;
        manager.mCinematicEnding = test.ending;
        manager.mCinematicEndTime = test.end;
        const std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
        VHScenarioManager loaded;
        // Starts from the opposite value, so the check below can pass only if the load really sets
        // the flag.
        loaded.mCinematicEnding = !test.ending;
        ASSERT_EQ(LoadBytes(loaded, bytes, 0, kCurrentMinor), keseOK) << test.name;
        EXPECT_EQ(loaded.mCinematicStartTime, test.start) << test.name;
        EXPECT_EQ(loaded.mCinematicEnding, test.ending) << test.name;
        EXPECT_EQ(loaded.mCinematicEndTime, test.end) << test.name;
        EXPECT_EQ(Chunk(loaded, kCurrentMinor), bytes) << test.name;

        const std::vector<uint8_t> earlier(bytes.begin(), bytes.end() - kCinematicBlockBytes);
        VHScenarioManager old;
        // Set beforehand so that the load has something to clear: with the block absent, it must
        // reset the cinematic's state and not leave it as it was.
        old.mCinematicEnding = true;
        ASSERT_EQ(LoadBytes(old, earlier, 0, kCurrentMinor), keseOK) << test.name;
        EXPECT_FALSE(old.mCinematicEnding) << test.name;
        EXPECT_EQ(old.mCinematicStartTime, 0.0f) << test.name;
        EXPECT_EQ(old.mCinematicEndTime, 0.0f) << test.name;

        std::vector<uint8_t> marked = bytes;
        // Flips one bit in the first byte of the mark, 0x43 to 0x63. The length stays right, so
        // the refusal comes from the mark alone.
        marked[marked.size() - kCinematicBlockBytes] ^= 0x20;
        VHScenarioManager damaged;
        EXPECT_NE(LoadBytes(damaged, marked, 0, kCurrentMinor), keseOK) << test.name;

        // Must come after the loads above, which have to count as loads of a saved game. It ends
        // with this pass of the loop, so the next case begins as a saved game again.
        LoadingScenario scenario;
        VHScenarioManager started;
        ASSERT_EQ(LoadBytes(started, bytes, 0, kCurrentMinor), keseOK) << test.name;
        EXPECT_FALSE(started.mCinematicEnding) << test.name;
        EXPECT_EQ(started.mCinematicStartTime, 0.0f) << test.name;
        // The world and its manager are shared by the cases. Without the reset the next
        // FillScenario would add a second set of records to the first.
        world.Manager().Reset();
    }
}

TEST(VHScenarioManagerSaveTest, ACountBeyondTheBytesLeftIsDamage)
{
    ScenarioWorld world;
    VHScenarioManager manager;
    std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
    // The dialog-message count sits before the last two empty texts (5 bytes each).
    const size_t messages = bytes.size() - 14;
    // Offsets 0 and 4 are the first two list counts, and 20 is the sixth count, that of the timed
    // effects.
    for (const size_t at : {size_t{0}, size_t{4}, size_t{20}, messages}) {
        std::vector<uint8_t> damaged = bytes;
        // Sets the highest byte of a four-byte value stored low byte first. A count of 0 becomes
        // 0x7f000000, more than two thousand million records, which the load must refuse before it
        // tries to read them.
        damaged[at + 3] = 0x7f;
        VHScenarioManager loaded;
        EXPECT_EQ(LoadBytes(loaded, damaged, 0, kCurrentMinor), keseBadData) << at;
    }
}

TEST(VHScenarioManagerSaveTest, AScenarioDropsItsReplayEffectsAndASavedGameKeepsThem)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    FillScenario(manager);
    // FillScenario has already recorded one effect and left the replay flag cleared, so this one
    // is recorded as well and makes two.
    manager.AddV134Effect(*manager.mEffects[1]);
    ASSERT_EQ(manager.mReplayEffects.size(), 2u);
    const std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
    VHScenarioManager game;
    ASSERT_EQ(LoadBytes(game, bytes, 0, kCurrentMinor), keseOK);
    EXPECT_EQ(game.mReplayEffects.size(), 2u);
    // Created after the saved-game load, since from here on the same bytes are read as a scenario.
    // The replay effects must go while the dialog messages stay.
    LoadingScenario scenario;
    VHScenarioManager started;
    ASSERT_EQ(LoadBytes(started, bytes, 0, kCurrentMinor), keseOK);
    EXPECT_TRUE(started.mReplayEffects.empty());
    EXPECT_EQ(started.mDialogMessages.size(), 2u);
}

TEST(VHScenarioManagerSaveTest, AnObjectConditionOfTheFixedObjectIsDropped)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    manager.NewObject();
    const size_t conditions = manager.mConditions.size();
    // The last condition is the one that NewObject made for its object. Pointing it at object 0,
    // the fixed entry, makes it a condition that the load has to leave out, so one fewer comes
    // back.
    manager.mConditions.back()->mObject = 0;
    const std::vector<uint8_t> bytes = Chunk(manager, kCurrentMinor);
    VHScenarioManager loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes, 0, kCurrentMinor), keseOK);
    EXPECT_EQ(loaded.mConditions.size(), conditions - 1);
}
