#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "VHDbDataRoot.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMDialogMessage.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMPresentation.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"
#include "VHComplexUnit.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// The effects that ran: their ids, the scenario clock and the include-in-cinematic flag.
struct Run
{
    uint64_t mEffect;
    // Read from the manager at the moment of the run, so it tells in which tick the effect fired.
    float mTime;
    bool mInclude;
};
std::vector<Run> sRuns;
// An effect of this id schedules the effect at index sChainedIndex due at once.
constexpr uint64_t kChainingID = 900;
// Has to be set before the effect with the chaining id runs, as the recorder reads it at that
// moment.
uint64_t sChainedIndex = 0;

// Takes the place of VHSMEffect::Execute, so no effect does its real work while a recorder is
// installed; it has to keep the signature the caller uses.
void RecordRun(VHSMEffect* effect, bool include)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    sRuns.push_back({effect->mID, manager->mTime, include});
    // Adds an entry while the manager is still going through its timed effects. The clock is cut
    // to whole milliseconds, so the new entry is already due and the running pass has to pick it
    // up.
    if (effect->mID == kChainingID)
        manager->AddTimedEffect(sChainedIndex, static_cast<uint64_t>(manager->mTime), false);
}

// Keeps the replacement installed for the lifetime of one object, so the next test starts with the
// default again even after an early return.
class RecordedEffects
{
public:
    RecordedEffects()
    {
        sRuns.clear();
        // The cast drops the function's type, so the compiler cannot notice if the recorder's
        // signature stops matching.
        EXPECT_TRUE(gVHModOverridables.Replace("VHSMEffect::Execute",
                                               reinterpret_cast<VHModFunction>(&RecordRun)));
    }
    ~RecordedEffects() { gVHModOverridables.RestoreDefaults(); }
    // A copy would restore the defaults when it dies, while the first object still needs the
    // replacement.
    RecordedEffects(const RecordedEffects&) = delete;
    RecordedEffects& operator=(const RecordedEffects&) = delete;
};

// An effect of the manager with an id the recorder reports; its index.
uint64_t NewEffect(VHScenarioManager& manager, uint64_t id)
{
    manager.NewEffect()->mID = id;
    // Triggers and timed effects refer to effects by index, while the recorder reports ids. The
    // new effect is the last in the list, so its index is the size minus one.
    return manager.mEffects.size() - 1;
}

} // namespace

TEST(VHScenarioManagerUpdateTest, TriggersEvaluateEvery500MsOfScenarioTimeWithoutCarryingTheExcess)
{
    struct Case
    {
        unsigned long mTickLength;
        std::vector<int> mTicks; // the ticks (from 1) that evaluate
    };
    // With 300 ms ticks, tick 2 reaches 600 and evaluates. Had the extra 100 been kept, the sums
    // would go 400, 700, then 200 + 300 = 500, and tick 5 would evaluate; starting again from zero
    // gives tick 6.
    for (const Case& c : {Case{100, {5, 10, 15}}, Case{300, {2, 4, 6}}, Case{500, {1, 2, 3}}}) {
        ScenarioWorld world;
        RecordedEffects recorded;
        world.mPath.mSimulation.mTickLength = c.mTickLength;
        VHScenarioManager& manager = world.Manager();
        VHSMTrigger* const trigger = manager.NewTrigger();
        // A trigger that does not loop would fire once, and later evaluations would go unseen. It
        // has no condition set, so it fires at each evaluation.
        trigger->mIsLooping = true;
        trigger->SetEffect(0, 0, static_cast<unsigned long>(NewEffect(manager, 1)));
        std::vector<int> ticks;
        for (int tick = 1; tick <= c.mTicks.back(); ++tick) {
            // A longer list after Update means that the trigger was evaluated in this tick.
            const size_t before = sRuns.size();
            manager.Update();
            if (sRuns.size() != before)
                ticks.push_back(tick);
        }
        EXPECT_EQ(ticks, c.mTicks) << c.mTickLength;
        EXPECT_FLOAT_EQ(manager.mTime, static_cast<float>(c.mTickLength * c.mTicks.back()));
    }
}

TEST(VHScenarioManagerUpdateTest, WithoutAHumanInTheGameOnlyTheClockRuns)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    VHScenarioManager& manager = world.Manager();
    manager.NewTrigger()->SetEffect(0, 0, static_cast<unsigned long>(NewEffect(manager, 1)));
    // Due at time 0, so only the missing human can keep this effect from running.
    manager.AddTimedEffect(NewEffect(manager, 2), 0, false);
    for (long slot = 0; slot < static_cast<long>(gWorld->mNumPlayers); ++slot)
        if (world.Player(slot) != nullptr && world.Player(slot)->IsHuman())
            world.Player(slot)->mOutOfGame = true;
    for (int tick = 0; tick < 10; ++tick)
        manager.Update();
    EXPECT_TRUE(sRuns.empty());
    EXPECT_TRUE(manager.mTriggers[0]->mIsOn);
    // Ten ticks at the world's default 100 ms: the clock advances although nothing is evaluated.
    EXPECT_FLOAT_EQ(manager.mTime, 1000.0f);
    EXPECT_EQ(manager.mTimedEffects.size(), 1u);

    // Nothing was lost during the pause: the overdue timed effect and the trigger both run once a
    // human is back, the timed effect first.
    world.Player(1)->mOutOfGame = false;
    for (int tick = 0; tick < 5; ++tick)
        manager.Update();
    ASSERT_EQ(sRuns.size(), 2u);
    EXPECT_EQ(sRuns[0].mEffect, 2u);
    EXPECT_EQ(sRuns[1].mEffect, 1u);
    EXPECT_TRUE(manager.mTimedEffects.empty());
}

TEST(VHScenarioManagerUpdateTest, TimedEffectsFireByDueTimeAndEntriesAddedOnTheWayFireInTheSamePass)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    world.mPath.mSimulation.mTickLength = 500;
    VHScenarioManager& manager = world.Manager();
    // Created first, so it has index 0, but it is not queued here; only the chaining effect
    // schedules it.
    sChainedIndex = NewEffect(manager, 3);
    manager.AddTimedEffect(NewEffect(manager, 5), 1000, false);
    manager.AddTimedEffect(NewEffect(manager, kChainingID), 500, false);
    manager.AddTimedEffect(NewEffect(manager, 4), 500, false);
    // The value is an index, and the manager holds just four effects, 0 to 3.
    manager.AddTimedEffect(99, 500, false); // no such effect: it stays and never runs
    manager.Update();
    // At 500 ms the two queued entries run in the order they were added, and the chained one
    // follows at the end of the same pass. The entry for 1000 waits, although it was queued first.
    ASSERT_EQ(sRuns.size(), 3u);
    EXPECT_EQ(sRuns[0].mEffect, kChainingID);
    EXPECT_EQ(sRuns[1].mEffect, 4u);
    EXPECT_EQ(sRuns[2].mEffect, 3u);
    ASSERT_EQ(manager.mTimedEffects.size(), 2u);
    manager.Update();
    ASSERT_EQ(sRuns.size(), 4u);
    EXPECT_EQ(sRuns[3].mEffect, 5u);
    EXPECT_FLOAT_EQ(sRuns[3].mTime, 1000.0f);
    ASSERT_EQ(manager.mTimedEffects.size(), 1u);
    // This compares the stored index, not an effect id.
    EXPECT_EQ(manager.mTimedEffects[0].mEffect, 99u);
}

TEST(VHScenarioManagerUpdateTest, ACinematicSlowsTheClockAndHoldsBackTheEffectsNotIncluded)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    VHScenarioManager& manager = world.Manager();
    manager.AddTimedEffect(NewEffect(manager, 1), 0, false);
    manager.AddTimedEffect(NewEffect(manager, 2), 0, true);
    gWorld->mInCinematic = true;
    const float speed = gWorld->mGameSpeed;
    // The clock advances by the tick length divided by the game speed: 100 / 0.5 = 200 ms a tick,
    // so three ticks make 600.
    gWorld->mGameSpeed = 0.5f;
    for (int tick = 0; tick < 3; ++tick)
        manager.Update();
    EXPECT_FLOAT_EQ(manager.mTime, 600.0f);
    ASSERT_EQ(sRuns.size(), 1u);
    EXPECT_EQ(sRuns[0].mEffect, 2u);
    EXPECT_TRUE(sRuns[0].mInclude);
    // The effect that is not included stays queued although it was due at 0; it is held back, not
    // dropped.
    ASSERT_EQ(manager.mTimedEffects.size(), 1u);
    // The flag is cleared by hand instead of through EndCinematic, so due times are not moved and
    // the held effect is overdue at once.
    gWorld->mInCinematic = false;
    gWorld->mGameSpeed = speed;
    for (int tick = 0; tick < 5; ++tick)
        manager.Update();
    ASSERT_EQ(sRuns.size(), 2u);
    EXPECT_EQ(sRuns[1].mEffect, 1u);
    EXPECT_FALSE(sRuns[1].mInclude);
    EXPECT_TRUE(manager.mTimedEffects.empty());
}

TEST(VHScenarioManagerUpdateTest, TheChatTextLastsUntilTheNextEvaluation)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    manager.mChatText = UWideString("attack at dawn");
    // Four ticks of 100 ms stay below the 500 ms of an evaluation; the fifth reaches it and clears
    // the text, even with no trigger there to read it.
    for (int tick = 0; tick < 4; ++tick)
        manager.Update();
    EXPECT_EQ(manager.mChatText, UWideString("attack at dawn"));
    manager.Update();
    EXPECT_EQ(manager.mChatText, UWideString());
}

namespace {

// A presentation that records what the scenario asks of it, one line each, and plays a camera
// that goes where it is told.
class RecordingPresentation : public VHSMPresentationHost
{
public:
    // Plays the screen's refusal: while it returns false, the manager has to keep its messages
    // queued.
    bool CanShowDialogMessage() override { return !mPaused; }
    void PostDialogMessage(const VHSMDialogMessage& message) override
    {
        // The call line says only that a message came, so the text is kept in a list of its own.
        mShown.push_back(message.mText);
        mCalls.push_back("message");
    }
    void PostHideMessages() override { mCalls.push_back("hide"); }
    void PostFadeIn(unsigned long ms) override { mCalls.push_back("fade in " + Number(ms)); }
    void PostLetterboxIn(unsigned long ms) override
    {
        mCalls.push_back("letterbox in " + Number(ms));
    }
    void PostLetterboxOut(unsigned long ms) override
    {
        mCalls.push_back("letterbox out " + Number(ms));
    }
    void SetSoundLatency(unsigned long ms) override { mCalls.push_back("latency " + Number(ms)); }
    void StopAllOneShotSounds() override { mCalls.push_back("stop sounds"); }
    void SetCinematicInterface(bool on) override
    {
        mCalls.push_back(on ? "interface cinematic" : "interface normal");
    }
    void SaveCamera() override { mCalls.push_back("save camera"); }
    void RestoreCamera() override { mCalls.push_back("restore camera"); }
    void MoveCameraToUnit(VHUnit*, float distance, bool orbit) override
    {
        // The unit is not recorded, and the distance is cut to a whole number to keep the expected
        // lines simple.
        mCalls.push_back("camera to unit " + Number(static_cast<unsigned long>(distance)) +
                         (orbit ? " orbit" : ""));
    }
    bool GetCameraGlide(GE3DPoint& location, float& step) override
    {
        // Hands back the location that SetCameraLocation stored, so repeated glide steps build on
        // each other as with a real camera.
        location = mCamera;
        step = mStep;
        return true;
    }
    void SetCameraLocation(const GE3DPoint& location) override { mCamera = location; }

    static std::string Number(unsigned long value) { return std::to_string(value); }

    bool mPaused = false;
    std::vector<std::string> mCalls;
    std::vector<UWideString> mShown;
    GE3DPoint mCamera;
    float mStep = 4.0f;
    // Declared last, so it is set up after the fields the callbacks write to and torn down before
    // them.
    VHSMTest::InstalledHost<VHSMPresentationHost, &VHSMSetPresentation> mInstalled{this};
};

VHSMDialogMessage Message(const char* text, bool cinematic)
{
    VHSMDialogMessage message;
    message.mText = UWideString(text);
    message.mCinematic = cinematic;
    return message;
}

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    // Matches a whole line and says nothing about order or how often the call came.
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST(VHScenarioManagerUpdateTest, DialogMessagesShowOneAtATimeAsTheScreenFinishesEach)
{
    ScenarioWorld world;
    RecordingPresentation presentation;
    VHScenarioManager& manager = world.Manager();
    manager.AddMessage(Message("first", false));
    manager.AddMessage(Message("second", false));
    // A refused message is neither lost nor marked as showing; the next update tries the same one
    // again.
    presentation.mPaused = true;
    manager.Update();
    EXPECT_TRUE(presentation.mShown.empty());
    EXPECT_EQ(manager.mDialogMessages.size(), 2u);
    EXPECT_FALSE(manager.mDialogShowing);

    presentation.mPaused = false;
    manager.Update();
    ASSERT_EQ(presentation.mShown.size(), 1u);
    EXPECT_EQ(presentation.mShown[0], UWideString("first"));
    EXPECT_TRUE(manager.mDialogShowing);
    manager.Update(); // still showing: nothing new
    EXPECT_EQ(presentation.mShown.size(), 1u);

    // Called directly here to play the screen reporting that a message is done; it moves straight
    // on to the next in the queue without waiting for an update.
    manager.ShowDialogMessage(); // the screen's message 1288
    ASSERT_EQ(presentation.mShown.size(), 2u);
    EXPECT_EQ(presentation.mShown[1], UWideString("second"));
    EXPECT_TRUE(manager.mDialogMessages.empty());
    presentation.mCalls.clear();
    // With an empty queue the same call closes the display instead: messages are hidden, sounds
    // stop and the showing flag is cleared.
    manager.ShowDialogMessage();
    EXPECT_EQ(presentation.mCalls, (std::vector<std::string>{"hide", "stop sounds"}));
    EXPECT_FALSE(manager.mDialogShowing);
}

TEST(VHScenarioManagerUpdateTest, ASpeakersMessageTurnsTheCameraToItsUnitWhenItHasADistance)
{
    ScenarioWorld world;
    RecordingPresentation presentation;
    VHScenarioManager& manager = world.Manager();
    struct Case
    {
        uint64_t mUnit;
        int64_t mCamera;
        const char* mCall; // null: the camera stays
    };
    const uint64_t unit = world.mSpearmen[0]->mUnitID;
    // Distance 0 still moves the camera and makes it orbit, 40 moves it without orbiting, and a
    // negative distance leaves it alone. The last case has a valid distance but a unit id that no
    // unit is expected to have.
    for (const Case& c :
         {Case{unit, 0, "camera to unit 0 orbit"}, Case{unit, 40, "camera to unit 40"},
          Case{unit, -1, nullptr}, Case{987654, 40, nullptr}}) {
        presentation.mCalls.clear();
        VHSMDialogMessage message = Message("look", false);
        message.mUnit = c.mUnit;
        message.mCamera = c.mCamera;
        manager.AddMessage(message);
        manager.ShowDialogMessage();
        std::string camera;
        for (const std::string& call : presentation.mCalls)
            if (call.rfind("camera", 0) == 0)
                camera = call;
        EXPECT_EQ(camera, c.mCall != nullptr ? c.mCall : "") << c.mUnit << " " << c.mCamera;
    }
}

TEST(VHScenarioManagerUpdateTest, TheCameraGlidesToTheStartWithoutOvershootingAndThenStops)
{
    ScenarioWorld world;
    RecordingPresentation presentation;
    VHScenarioManager& manager = world.Manager();
    presentation.mCamera = GE3DPoint(10.0f, 0.0f, 7.0f);
    manager.mMoveCameraToStart = true;
    std::vector<float> xs;
    for (int tick = 0; tick < 3; ++tick) {
        // With 4 units a step, x goes 10, 6, 2 and then 0, not -2. The flag is still set on
        // arrival; only the following call, which finds no distance left, clears it.
        manager.MoveCameraToStart();
        xs.push_back(presentation.mCamera.x);
        EXPECT_TRUE(manager.mMoveCameraToStart);
    }
    EXPECT_EQ(xs, (std::vector<float>{6.0f, 2.0f, 0.0f}));
    // The glide works on x and y alone and keeps the camera's height.
    EXPECT_EQ(presentation.mCamera.z, 7.0f);
    manager.MoveCameraToStart();
    EXPECT_FALSE(manager.mMoveCameraToStart);

    // Both axes share the step by the distance left on each.
    presentation.mCamera = GE3DPoint(-3.0f, 9.0f, 0.0f);
    // The distances left are 3 in x and 8 in y, 11 together. Of the step of 4, x gets 4 * 3 / 11,
    // about 1.09, and y gets 4 * 8 / 11, about 2.91.
    manager.mStartCameraX = 0.0f;
    manager.mStartCameraY = 1.0f;
    manager.mMoveCameraToStart = true;
    // Goes through Update this time, to show that the regular tick drives the glide while the flag
    // is set.
    manager.Update();
    EXPECT_FLOAT_EQ(presentation.mCamera.x, -3.0f + 4.0f * 3.0f / 11.0f);
    EXPECT_FLOAT_EQ(presentation.mCamera.y, 9.0f - 4.0f * 8.0f / 11.0f);
}

TEST(VHScenarioManagerUpdateTest, ACinematicStartsAndEndsOnTheScenarioClockAndMovesWhatItHeldBack)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    RecordingPresentation presentation;
    world.mPath.mSimulation.mTickLength = 500;
    VHScenarioManager& manager = world.Manager();
    gWorld->mGameSpeed = 1.0f;
    // Comes due at 2000, inside the cinematic that runs from 1000 to 11000, but is not included in
    // it and so has to wait.
    manager.AddTimedEffect(NewEffect(manager, 1), 2000, false);
    // Included in the cinematic but due long after its end, so it never gets its turn; the end of
    // the cinematic has to deal with it.
    manager.AddTimedEffect(NewEffect(manager, 2), 30000, true);
    // Neither trigger has an effect, so they add nothing to the recorded runs; only their delay
    // starts matter here.
    VHSMTrigger* const waiting = manager.NewTrigger();
    waiting->mDelay = 5;
    waiting->mDelayStart = 0;
    waiting->mIsOn = false;
    VHSMTrigger* const included = manager.NewTrigger();
    included->mDelay = 5;
    included->mIncludeInCinematic = true;
    included->mDelayStart = 100;
    included->mIsOn = false;
    for (bool flag : {false, true})
        manager.AddMessage(Message(flag ? "cinematic" : "plain", flag));
    manager.mDialogShowing = true; // the screen is busy: the queue waits

    manager.Update();
    manager.Update(); // mTime 1000
    manager.StartCinematic();
    EXPECT_TRUE(gWorld->mInCinematic);
    EXPECT_TRUE(Has(presentation.mCalls, "latency 300"));
    EXPECT_TRUE(Has(presentation.mCalls, "letterbox in 3000"));
    EXPECT_TRUE(Has(presentation.mCalls, "interface cinematic"));
    // Starting a cinematic throws out the queued messages that are not meant for it.
    ASSERT_EQ(manager.mDialogMessages.size(), 1u);
    EXPECT_EQ(manager.mDialogMessages[0].mText, UWideString("cinematic"));
    presentation.mCalls.clear();
    manager.StartCinematic(); // already playing: nothing
    EXPECT_TRUE(presentation.mCalls.empty());

    for (int tick = 0; tick < 20; ++tick)
        manager.Update(); // mTime 11000: a 10 s cinematic
    EXPECT_TRUE(sRuns.empty());
    manager.mDialogShowing = false;
    manager.AddMessage(Message("cinematic again", true));
    // Ending does the reverse with messages: the cinematic ones still waiting are dropped, so the
    // queue is empty.
    manager.EndCinematic();
    EXPECT_TRUE(Has(presentation.mCalls, "latency 100"));
    EXPECT_TRUE(Has(presentation.mCalls, "letterbox out 3000"));
    EXPECT_TRUE(Has(presentation.mCalls, "restore camera"));
    EXPECT_TRUE(manager.mDialogMessages.empty());
    // The shift is the 10000 ms the cinematic played plus the 3000 ms its bars take to go: 0 +
    // 13000. The included trigger ran on the cinematic's own time, so it keeps its 100.
    EXPECT_EQ(waiting->mDelayStart, 13000u);
    EXPECT_EQ(included->mDelayStart, 100u);
    ASSERT_EQ(manager.mTimedEffects.size(), 2u);
    // The same shift applied to the held-back effect: 2000 + 13000.
    EXPECT_EQ(manager.mTimedEffects[0].mDueTime, 15000u);
    // An included effect that did not come due in time is marked as run, so it will not fire after
    // the cinematic; its entry is still in the list at this point.
    EXPECT_TRUE(manager.mTimedEffects[1].mHasRun);

    // The world leaves cinematic mode 3000 ms of scenario time after the bars start to go.
    gWorld->mSavedGameSpeed = 1.5f;
    std::vector<float> cinematicAt;
    for (int tick = 0; tick < 6; ++tick) {
        manager.Update();
        if (gWorld->mInCinematic)
            cinematicAt.push_back(manager.mTime);
    }
    // The end was called at 11000, so the tick that reaches 14000 is the first to find the world
    // out of cinematic mode.
    EXPECT_EQ(cinematicAt, (std::vector<float>{11500.0f, 12000.0f, 12500.0f, 13000.0f, 13500.0f}));
    EXPECT_FALSE(manager.mCinematicEnding);
    EXPECT_FLOAT_EQ(gWorld->mGameSpeed, 1.5f);
    EXPECT_TRUE(Has(presentation.mCalls, "interface normal"));
    EXPECT_TRUE(Has(presentation.mCalls, "fade in 0"));

    // The held-back effect fires 13 s after its time (the clock now runs 500 ms a tick).
    gWorld->mGameSpeed = 1.0f;
    // From 14000 the due time is two ticks away; the limit of four only keeps a failure from
    // looping forever.
    for (int tick = 0; tick < 4 && sRuns.empty(); ++tick)
        manager.Update();
    ASSERT_EQ(sRuns.size(), 1u);
    EXPECT_EQ(sRuns[0].mEffect, 1u);
    EXPECT_FLOAT_EQ(sRuns[0].mTime, 15000.0f);
}

TEST(VHScenarioManagerUpdateTest, AnObjectTwiceInOnePassDrawsAndPicksAsTwoObjectsAlike)
{
    // Player 1's spearmen, at most two of three picked at random by each evaluation.
    auto spearmen = [](VHScenarioManager& manager) {
        VHSMObject* const object = manager.NewObject();
        object->mIsFixed = false;
        object->mIsDynamic = true;
        object->mOwner = 7;
        object->mUnitType = VHDbDataRoot::kFixtureSpearman;
        // Smaller than the number of spearmen, so each evaluation has to choose, which uses up
        // random draws.
        object->mMaxCount = 2;
        return object;
    };
    std::vector<std::vector<uint64_t>> picked;
    std::vector<long> draws;
    // The first round has both triggers test one object, the second gives each trigger its own
    // object with the same settings. A new world each time lets both rounds begin alike, which the
    // comparison of draws and picks needs.
    for (const bool shared : {true, false}) {
        ScenarioWorld world;
        // Makes each update long enough for an evaluation, so three updates are three passes.
        world.mPath.mSimulation.mTickLength = 500;
        VHScenarioManager& manager = world.Manager();
        VHSMObject* const first = spearmen(manager);
        VHSMObject* const second = shared ? first : spearmen(manager);
        const unsigned long conditions = manager.GetFirstObjectCondition();
        for (unsigned long k = 0; k < 2; ++k) {
            VHSMTrigger* const trigger = manager.NewTrigger();
            trigger->mIsLooping = true;
            // Object conditions are numbered from the first one upwards in object order, so adding
            // k selects the k-th object, and adding 0 twice makes both triggers share one.
            trigger->SetCondition(0, false, conditions + (shared ? 0 : k));
        }
        const long before = world.Draws();
        for (int pass = 0; pass < 3; ++pass)
            manager.Update();
        draws.push_back(world.Draws() - before);
        // In the shared round this is the list left by the object's second evaluation in the pass,
        // the counterpart of the second object's list in the other round.
        picked.push_back(second->mUnits);
        // The next evaluation outside a pass builds the list afresh.
        world.mSpearmen[0]->mHitPoints = 0;
        second->Evaluate(false);
        EXPECT_EQ(
            std::count(second->mUnits.begin(), second->mUnits.end(), world.mSpearmen[0]->mUnitID),
            0);
    }
    // Equal counts would mean nothing if no draw had taken place at all.
    EXPECT_GT(draws[0], 0);
    // If a second use within a pass reused the first result, the shared round would draw less than
    // the round with two objects.
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(picked[0], picked[1]);
    EXPECT_EQ(picked[0].size(), 2u);
}
