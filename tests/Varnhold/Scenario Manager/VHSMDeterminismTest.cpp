/*
 * Runs fixed scenarios in fresh worlds and compares what they leave behind, because machines that
 * simulate the same game must stay identical. One test repeats the same evaluations twice; the
 * other two run the same effects with local player 1 and then 2. The number of random draws, the
 * generator's state and, for the effects, the world's checksum must match, while what the screen
 * shows may differ. The evaluations and effects of a run share one generator, so their order is
 * part of the expected result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ESChecksum.h"
#include "GEColor.h"
#include "VHPresentationHost.h"
#include "VHDbDataRoot.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

// Equal draw counts could still come from generators in different states, so both the count and
// the state are kept.
struct Outcome
{
    uint32_t mState = 0;
    long mDraws = 0;
    std::vector<uint64_t> mSelection;
    bool mCondition = false;
};

// A fixed sequence of evaluations: an object of player 1's four units (three draws of its
// shuffle), a condition on "Any Human" with "Any Resource" (one draw for the selector, one for
// each human's value), an object of "Any Exclude World" giants (one draw for the selector, one for
// the shuffle of two giants).
Outcome Evaluate()
{
    VHSMTest::ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const mine = m.NewObject();
    mine->mIsFixed = false;
    mine->mOwner = 7;
    // Above player 1's four units, and the same limit is above the two giants, so it cuts nothing
    // from either selection.
    mine->mMaxCount = 10;
    VHSMCondition* const rich = m.NewCondition();
    rich->mKind = kVHSMConditionPlayerValue;
    rich->mPlayer = kVHSMAnyHuman;
    rich->mAttribute = 0;
    rich->mComparison = kVHSMGreaterOrEqual;
    VHSMObject* const giants = m.NewObject();
    giants->mIsFixed = false;
    giants->mOwner = kVHSMAnyExcludeWorld;
    giants->mUnitType = VHDbDataRoot::kFixtureGiant;
    giants->mMaxCount = 10;
    // Counted from here, so that draws made while building the world and the objects are left out.
    const long before = world.Draws();
    Outcome run;
    EXPECT_TRUE(mine->Evaluate(false));
    run.mCondition = rich->Evaluate();
    giants->Evaluate(false);
    run.mDraws = world.Draws() - before;
    run.mState = world.mPath.mSimulation.mRandom.mState;
    // The unit ids go in as selected, the four of player 1 first. Comparing vectors is sensitive
    // to order, so a different shuffle of the same units also fails.
    run.mSelection = mine->mUnits;
    run.mSelection.insert(run.mSelection.end(), giants->mUnits.begin(), giants->mUnits.end());
    return run;
}

} // namespace

TEST(VHSMDeterminismTest, TheSameEvaluationsDrawTheSameNumbersOnEveryRun)
{
    const Outcome first = Evaluate();
    const Outcome second = Evaluate();
    // Three for the shuffle of four units, three for the condition and two for the giants, eight
    // in all. Fixing the number catches an added draw even when both runs agree with each other.
    EXPECT_EQ(first.mDraws, 3 + 3 + 2);
    EXPECT_EQ(second.mDraws, first.mDraws);
    EXPECT_EQ(second.mState, first.mState);
    EXPECT_EQ(second.mSelection, first.mSelection);
    EXPECT_EQ(second.mCondition, first.mCondition);
    EXPECT_EQ(first.mSelection.size(), 4u + 2u);
}

namespace {

// The world's checksum as the sync log takes it.
uint32_t WorldChecksum()
{
    // Needs gWorld to point at a live world; both callers take the checksum while their
    // ScenarioWorld is still in scope.
    ESChecksum checksum(false);
    gWorld->GetChecksum(checksum);
    return checksum.GetTotalChecksum();
}

// The first three fields must be equal on both machines; mDialogues belongs to one machine's
// screen and is expected to differ.
struct EffectsOutcome
{
    long mDraws = 0;
    uint32_t mState = 0;
    uint32_t mChecksum = 0;
    size_t mDialogues = 0;
};

// One effect of every family that draws or touches only the local screen, run on a machine whose
// local player is the given slot.
EffectsOutcome RunEffects(uint64_t localPlayer)
{
    VHSMTest::ScenarioWorld world;
    // Set before any effect runs; it is the sole difference between the two runs that are
    // compared.
    gWorld->mLocalPlayer = localPlayer;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const giants = m.NewObject();
    giants->mIsFixed = false;
    giants->mOwner = kVHSMAnyExcludeWorld;
    giants->mUnitType = VHDbDataRoot::kFixtureGiant;
    giants->mMaxCount = 10;
    // Effects name their object by its index in mObjects, so the index is taken while the new
    // object is still the last entry.
    const uint64_t giantsIndex = m.mObjects.size() - 1;
    VHSMObject* const made = m.NewObject();
    made->mIsFixed = false;
    made->mOwner = kVHSMAnyHuman;
    made->mUnitType = VHDbDataRoot::kFixtureSpearman;
    made->mMinCount = 1;
    made->mMaxCount = 2;
    made->mAreaMode = kVHSMModeIn;
    made->mArea = world.mContinentArea;
    const uint64_t madeIndex = m.mObjects.size() - 1;
    auto effect = [&m](uint64_t type) -> VHSMEffect& {
        VHSMEffect* const e = m.NewEffect();
        e->mType = type;
        return *e;
    };
    const long before = world.Draws();
    // A dialogue to "Any Human" spoken by a drawn giant, a chat to "Any Player" with a token.
    VHSMEffect& dialogue = effect(kVHSMEffectMedia);
    dialogue.mMediaAction = kVHSMMediaSendDialogue;
    dialogue.mRecipients = kVHSMAnyHuman;
    dialogue.mObject = giantsIndex;
    dialogue.mMessageText = UWideString("Beware.");
    // Recipient and speaker have to be drawn on both machines, also on the one that will not show
    // the dialogue; skipping the draws there would shift the numbers drawn afterwards.
    dialogue.Execute(false);
    VHSMEffect& chat = effect(kVHSMEffectMedia);
    chat.mMediaAction = kVHSMMediaSendChat;
    chat.mRecipients = kVHSMAnyPlayer;
    chat.mDuration = 3;
    chat.mMessageText = UWideString("/#OC0001 giants");
    chat.Execute(false);
    // The script camera and the flare refresh the giants on every machine.
    VHSMEffect& camera = effect(kVHSMEffectPlayer);
    camera.mPlayerAction = 1;
    camera.mPlayers = kVHSMAnyHuman;
    camera.mUseSpotArea = false;
    camera.mSpotObject = giantsIndex;
    camera.mAIObject = giantsIndex;
    camera.Execute(false);
    for (const uint64_t action : {7, 8, 9, 11, 6}) {
        VHSMEffect& player = effect(kVHSMEffectPlayer);
        player.mPlayerAction = action;
        player.mPlayers = kVHSMAnyHuman;
        player.mUseSpotArea = false;
        player.mSpotObject = giantsIndex;
        player.mCivPoints = 10;
        player.Execute(false);
    }
    VHSMEffect& create = effect(kVHSMEffectObject);
    create.mObjectAction = kVHSMObjectCreate;
    create.mObject = madeIndex;
    create.Execute(false);
    VHSMEffect& hour = effect(kVHSMEffectGame);
    hour.mGameAction = 0;
    hour.mGameSetting = 20;
    hour.Execute(false);
    EffectsOutcome run;
    run.mDraws = world.Draws() - before;
    run.mState = world.mPath.mSimulation.mRandom.mState;
    run.mChecksum = WorldChecksum();
    run.mDialogues = m.mDialogMessages.size();
    return run;
}

} // namespace

TEST(VHSMDeterminismTest, EffectsForOnePlayersScreenLeaveEveryMachinesWorldAlike)
{
    const EffectsOutcome one = RunEffects(1);
    const EffectsOutcome two = RunEffects(2);
    // Without any draw, the equal counts and states below would say nothing about how the effects
    // use the generator.
    EXPECT_GT(one.mDraws, 0);
    EXPECT_EQ(two.mDraws, one.mDraws);
    EXPECT_EQ(two.mState, one.mState);
    // The local player and the dialogue queue differ between the runs, so this also requires that
    // neither enters the checksum.
    EXPECT_EQ(two.mChecksum, one.mChecksum);
    // The dialogue was queued on its one recipient's machine only.
    EXPECT_EQ(one.mDialogues + two.mDialogues, 1u);
}

namespace {

// A presentation that keeps what one machine's screen was asked to show: it differs with the
// local player, the simulated world must not.
class ScreenRecorder : public VHPresentationHost
{
public:
    void AddChatLogEntry(const GEColor&, const UWideString& title, const UWideString& text,
                         unsigned long) override
    {
        mLines.push_back(std::string("chat ") + title.GetText() + "|" + text.GetText());
    }
    void DisplayMessage(const UWideString& text, bool) override
    {
        mLines.push_back(std::string("message ") + text.GetText());
    }
    // The position is dropped: only the fact that the camera was moved is kept.
    void MoveCamera(const GE3DPoint&) override { mLines.push_back("camera"); }
    void ShowGameErrorLine(const UWideString& text) override
    {
        mLines.push_back(std::string("error ") + text.GetText());
    }

    std::vector<std::string> mLines;
    // Declared after mLines, so it is constructed later and destroyed earlier: the list exists for
    // as long as this member does.
    VHSMTest::InstalledHost<VHPresentationHost, &VHSetPresentationHost> mInstalled{this};
};

// The world after one effect of the scenario: the draws so far, the generator and the checksum.
struct Step
{
    long mDraws = 0;
    uint32_t mState = 0;
    uint32_t mChecksum = 0;
    // Defaulted, so it compares all three fields and takes in a field added later; ASSERT_EQ on
    // two steps relies on it.
    bool operator==(const Step&) const = default;
};

struct ScenarioRun
{
    std::vector<Step> mSteps;
    std::vector<std::string> mScreen;
};

// A scenario with an effect of every kind and action (objects, players, triggers, media, game and
// computer player), each run in turn on a machine whose local player is the given slot. The
// giants' object is aimed at by most; they are killed and removed last.
ScenarioRun RunEveryEffect(uint64_t localPlayer)
{
    VHSMTest::ScenarioWorld world;
    gWorld->mLocalPlayer = localPlayer;
    ScreenRecorder screen;
    VHScenarioManager& m = world.Manager();
    auto object = [&m](uint64_t owner, long unitType) {
        VHSMObject* const o = m.NewObject();
        o->mIsFixed = false;
        o->mOwner = owner;
        o->mUnitType = unitType;
        o->mMaxCount = 10;
        return m.mObjects.size() - 1;
    };
    const uint64_t giants = object(kVHSMAnyExcludeWorld, VHDbDataRoot::kFixtureGiant);
    const uint64_t spearmen = object(kVHSMAnyHuman, VHDbDataRoot::kFixtureSpearman);
    // Same owner and type as spearmen but a record of its own, since the create effect uses the
    // count range and area that are set next.
    const uint64_t made = object(kVHSMAnyHuman, VHDbDataRoot::kFixtureSpearman);
    m.mObjects[made]->mMinCount = 1;
    m.mObjects[made]->mMaxCount = 2;
    m.mObjects[made]->mAreaMode = kVHSMModeIn;
    m.mObjects[made]->mArea = world.mContinentArea;
    m.NewTrigger();
    const uint64_t trigger = m.mTriggers.size() - 1;

    // Each entry fills one effect's fields beyond its type.
    using Fill = std::function<void(VHSMEffect&)>;
    // The effects are only collected here and run in the loop at the end, so their fills must hold
    // copies of loop variables or refer to locals that live until then.
    std::vector<std::pair<uint64_t, Fill>> effects;
    auto objectAction = [&](uint64_t action, Fill more) {
        // Copies action and more, which are gone once objectAction returns; a reference to either
        // would dangle by the time the effect is run.
        effects.push_back({kVHSMEffectObject, [=](VHSMEffect& e) {
                               e.mObjectAction = action;
                               e.mObject = action == kVHSMObjectCreate ? made : giants;
                               // Kill and remove pass nullptr, which makes an empty function;
                               // calling it would throw.
                               if (more)
                                   more(e);
                           }});
    };
    for (const uint64_t action : {kVHSMObjectCreate, kVHSMObjectFreeze, kVHSMObjectUnfreeze,
                                  kVHSMObjectOwner, kVHSMObjectClassName, kVHSMObjectFaceObject})
        objectAction(action, [&](VHSMEffect& e) {
            e.mNewOwner = 8;
            e.mClassName = UWideString("Stone Giant");
            e.mTaskTarget = spearmen;
        });
    for (const uint64_t mode : {0, 1, 2})
        objectAction(kVHSMObjectTaskObject, [&, mode](VHSMEffect& e) {
            // mode is captured by value because its loop has ended when this runs; spearmen may be
            // a reference, as it lives until the function returns.
            e.mTaskMode = mode;
            e.mTaskTarget = spearmen;
        });
    objectAction(kVHSMObjectTaskArea, [&](VHSMEffect& e) { e.mTaskArea = world.mRectangleArea; });
    for (uint64_t stance = 0; stance < 11; ++stance)
        objectAction(kVHSMObjectStance, [stance](VHSMEffect& e) { e.mStance = stance; });
    for (const uint64_t action : {kVHSMObjectUnitAttribute, kVHSMObjectClassAttribute})
        objectAction(action, [](VHSMEffect& e) {
            e.mUnitAttribute = 0;
            e.mChangeMode = 1;
            e.mAttributeValue = 5;
            e.mAttributePlayer = 1;
            e.mAttributeClass = static_cast<uint64_t>(VHDbDataRoot::kFixtureGiant);
        });
    for (uint64_t action = 0; action <= kVHSMLastPlayerAction; ++action) {
        // Victory and defeat end the game: they come last of the players' actions.
        if (action == 0 || action == 2)
            continue;
        effects.push_back({kVHSMEffectPlayer, [=, &world](VHSMEffect& e) {
                               e.mPlayerAction = action;
                               e.mPlayers = kVHSMAnyHuman;
                               e.mOtherPlayers = 9;
                               e.mDiplomacyStance = 1;
                               e.mPlayerAttribute = 2;
                               e.mAmount = 50;
                               e.mCivPoints = 10;
                               e.mTechnology = 1;
                               e.mGrantTechnology = true;
                               // Action 1 is aimed at the area here and at the giants in
                               // RunEffects, so both ways of giving a spot are run.
                               e.mUseSpotArea = action == 1;
                               e.mSpotArea = world.mRectangleArea;
                               e.mSpotObject = giants;
                               e.mAIObject = giants;
                           }});
    }
    for (uint64_t action = kVHSMTriggerOn; action <= kVHSMTriggerNotFired; ++action)
        effects.push_back({kVHSMEffectTrigger, [=](VHSMEffect& e) {
                               e.mTriggerAction = action;
                               e.mTrigger = trigger;
                           }});
    // Each media action runs twice, once for a drawn human and once for selector 8. Player 2 is
    // local in the second run alone, so that entry is addressed to one machine's player and not to
    // the other's.
    for (uint64_t action = 0; action <= kVHSMMediaSendChat; ++action)
        for (const uint64_t recipients : {kVHSMAnyHuman, uint64_t{8}})
            effects.push_back(
                {kVHSMEffectMedia, [=](VHSMEffect& e) {
                     e.mMediaAction = action;
                     e.mRecipients = recipients;
                     e.mObject = giants;
                     e.mDuration = 2;
                     e.mFileName = UWideString("intro.wav");
                     e.mMessageText =
                         UWideString(("/#OC0001 giants to " + std::to_string(recipients)).c_str());
                 }});
    for (uint64_t action = 0; action <= 6; ++action)
        effects.push_back({kVHSMEffectGame, [=, &world](VHSMEffect& e) {
                               e.mGameAction = action;
                               e.mGameSetting = 3;
                               e.mCycleTime = 1;
                               e.mGameEffectID = 0;
                               e.mUseGameArea = true;
                               e.mGameArea = world.mRectangleArea;
                               e.mGameObject = giants;
                               e.mToggleValue = true;
                           }});
    for (uint64_t action = kVHSMAIMilitaryTarget; action <= kVHSMAIFavoriteUnits; ++action)
        effects.push_back({kVHSMEffectAI, [=, &world](VHSMEffect& e) {
                               e.mAIAction = action;
                               e.mPlayers = 9;
                               e.mAIObject = giants;
                               e.mAIArea = world.mRectangleArea;
                               e.mAIVariable = 1;
                               e.mAIToggle = 1;
                               e.mToggleValue = true;
                               e.mGroupObjects = {giants};
                               e.mValue1 = 2;
                           }});
    objectAction(kVHSMObjectKill, nullptr);
    objectAction(kVHSMObjectRemove, nullptr);
    // Action 2 goes to player 2 and then action 0 to player 1. The loop below keeps the list's
    // order, which puts them at the very end.
    for (const uint64_t action : {2, 0})
        effects.push_back({kVHSMEffectPlayer, [=](VHSMEffect& e) {
                               e.mPlayerAction = action;
                               e.mPlayers = action == 2 ? 8 : 7;
                           }});

    ScenarioRun run;
    const long before = world.Draws();
    for (const auto& [type, fill] : effects) {
        VHSMEffect* const e = m.NewEffect();
        e->mType = type;
        fill(*e);
        e->Execute(false);
        // Recorded after every effect so that a mismatch points to the effect where it first
        // appears; the draws are counted from the start and not per effect.
        run.mSteps.push_back(
            {world.Draws() - before, world.mPath.mSimulation.mRandom.mState, WorldChecksum()});
    }
    run.mScreen = screen.mLines;
    return run;
}

} // namespace

TEST(VHSMDeterminismTest, AScenarioOfEveryEffectLeavesEveryMachinesWorldAlikeWhateverItsLocalPlayer)
{
    const ScenarioRun one = RunEveryEffect(1);
    const ScenarioRun two = RunEveryEffect(2);
    ASSERT_EQ(one.mSteps.size(), two.mSteps.size());
    // Stops at the first step that differs, as a drifted generator or world would carry over into
    // the steps after it.
    for (size_t i = 0; i < one.mSteps.size(); ++i)
        ASSERT_EQ(one.mSteps[i], two.mSteps[i]) << "effect " << i << " of " << one.mSteps.size();
    // The effects drew numbers and changed the world; the two screens were shown different things.
    EXPECT_GT(one.mSteps.back().mDraws, 0);
    // The front step is already the state after the first effect, so the change has to come from
    // the later ones.
    EXPECT_NE(one.mSteps.front().mChecksum, one.mSteps.back().mChecksum);
    // Equal screens would mean that the local player made no difference to what was shown, and the
    // comparison of the steps would then prove little.
    EXPECT_NE(one.mScreen, two.mScreen);
}
