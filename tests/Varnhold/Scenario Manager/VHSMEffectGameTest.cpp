/*
 * Executes game, media and player effects and checks what they ask of the simulation and the
 * screen and what they change in the world and the manager. The recording hosts turn requests into
 * text lines or stored records, which the tests compare with expected ones. A host has to exist
 * before Execute is called, and a test that reuses one clears its lines before comparing a whole
 * list again. Effects and their objects come from two small helpers, and an effect finds its
 * object or area by index in the manager's lists. Several outcomes depend on which player is
 * local, so those tests set gWorld->mLocalPlayer first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHDataText.h"
#include "VHGraphicEffect.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMDialogMessage.h"
#include "VHSMEffect.h"
#include "VHSMMediaStrings.h"
#include "VHSMObject.h"
#include "VHSMPresentation.h"
#include "VHSMTestWorld.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// The scenario presentation's requests, one line each.
class RecordingPresentation : public VHSMPresentationHost
{
public:
    // The path is recorded as it arrives, so a test also sees the folder that the effect puts
    // before the file name.
    void PlayScenarioSound(const UString& path) override
    {
        mLines.push_back(std::string("sound ") + path.GetText());
    }
    void PlayNoticeSound() override { mLines.push_back("notice"); }
    void SetScenarioInfoBlinking() override { mLines.push_back("info blinks"); }
    void SetCivBuilderBlinking() override { mLines.push_back("builder blinks"); }
    void RedrawMiniMap() override { mLines.push_back("minimap"); }
    void PostFadeIn(unsigned long time) override { mLines.push_back("fade in " + std::to_string(time)); }
    void PostFadeOut(unsigned long time) override
    {
        mLines.push_back("fade out " + std::to_string(time));
    }
    void PlayCameraPath(const std::vector<VHUnit*>& units, const std::vector<float>& times,
                        float zoom) override
    {
        std::string line = "path zoom " + std::to_string(zoom);
        for (size_t k = 0; k < units.size(); ++k)
            line += " " + std::to_string(units[k]->mUnitID) + "@" + std::to_string(times[k]);
        mLines.push_back(line);
    }
    void MoveScriptCamera(VHUnit* eyeUnit, const GE3DPoint& eye, bool, float time,
                          VHUnit* lookUnit, const GE3DPoint& look, bool, bool setMode,
                          float zoom) override
    {
        // A null unit is written as 0, and only the x of each point is kept. The two unnamed flags
        // are dropped. std::to_string prints a float with six decimals, so a time of 4 must be
        // looked for as "4.000000".
        mLines.push_back("move " + std::to_string(eyeUnit != nullptr ? eyeUnit->mUnitID : 0) + " " +
                         std::to_string(eye.x) + " " +
                         std::to_string(lookUnit != nullptr ? lookUnit->mUnitID : 0) + " " +
                         std::to_string(look.x) + " " + std::to_string(time) +
                         (setMode ? " mode3 " : " ") + std::to_string(zoom));
    }

    std::vector<std::string> mLines;
    // Declared after mLines, so it is constructed later and destroyed earlier: the list exists for
    // as long as this host is installed.
    VHSMTest::InstalledHost<VHSMPresentationHost, &VHSMSetPresentation> mInstalled{this};
};

// Sets the type alone; the caller still has to fill in the action and its fields before Execute.
VHSMEffect& TypedEffect(ScenarioWorld& world, uint64_t type)
{
    VHSMEffect* const effect = world.Manager().NewEffect();
    effect->mType = type;
    return *effect;
}

// A dynamic object of a player's units of a class; its index.
uint64_t ClassObject(ScenarioWorld& world, uint64_t owner, long unitType)
{
    // Only the criteria are set here. The list of units is not filled, so tests that read mUnits
    // do so after an Execute that has looked the units up.
    VHSMObject* const object = world.Manager().NewObject();
    object->mOwner = owner;
    object->mUnitType = static_cast<uint64_t>(unitType);
    // Ten is more than the three spearmen or two giants the tests look for, so this limit cuts
    // none of them off.
    object->mMaxCount = 10;
    object->mIsFixed = false;
    object->mIsDynamic = true;
    return world.Manager().mObjects.size() - 1;
}

// The calamity classes of a test: kind 3 strikes units, 4 places, 5 the world; every cast is
// allowed except on the unit refused. The calamities made are recorded.
class CalamitySimulation : public VHUnitTest::DrivenSimulation
{
public:
    bool GetCalamityClass(long kind, VHCalamityClassInfo& info) override
    {
        // Kinds outside 3 to 5 have no class, which the draws of "Any Calamity" below rely on.
        if (kind < 3 || kind > 5)
            return false;
        // The target numbers run against the kinds: kind 3 gives 3, kind 4 gives 2 and kind 5
        // gives 1.
        info.mTargetKind = kind == 3 ? 3 : kind == 4 ? 2 : 1;
        return true;
    }
    long CanCastCalamityAt(long, VHComplexUnit*, GE3DPoint&, unsigned long, unsigned long, bool,
                           VHUnit* target) override
    {
        // Zero allows the cast and 1 refuses it. Without a target unit the answer is always 0, so
        // place and world calamities are not refused here.
        return target != nullptr && target->mUnitID == mRefused ? 1 : 0;
    }
    long CreateGlobalCalamity(long kind, uint32_t, long) override
    {
        mMade.push_back("global " + std::to_string(kind));
        return 1;
    }
    long CreateLocationCalamity(long kind, uint32_t, long x, long y, long) override
    {
        mMade.push_back("place " + std::to_string(kind) + " " + std::to_string(x) + "," +
                        std::to_string(y));
        return 1;
    }
    long CreateUnitCalamity(long kind, uint32_t, uint32_t target, long) override
    {
        mMade.push_back("unit " + std::to_string(kind) + " " + std::to_string(target));
        return 1;
    }

    uint64_t mRefused = 0;
    std::vector<std::string> mMade;
};

} // namespace

TEST(VHSMEffectGameTest, DaylightHourSixIsTheDaysStartAndCinematicStepsSetTheSpeed)
{
    ScenarioWorld world;
    VHSMEffect& hour = TypedEffect(world, kVHSMEffectGame);
    hour.mGameAction = 0;
    // The expected times fit (hour + 18) mod 24, divided by 24: hour 6 gives 0, hour 18 gives
    // 12/24 = 0.5 and hour 0 gives 18/24 = 0.75.
    for (const auto& [setting, time] : std::vector<std::pair<uint64_t, float>>{
             {6, 0.0f}, {18, 0.5f}, {0, 0.75f}}) {
        hour.mGameSetting = setting;
        hour.Execute(false);
        EXPECT_FLOAT_EQ(gWorld->mTimeOfDay, time) << setting;
    }
    VHSMEffect& start = TypedEffect(world, kVHSMEffectGame);
    start.mGameAction = 4;
    start.mGameSetting = 15;
    start.Execute(false);
    EXPECT_TRUE(gWorld->mInCinematic);
    EXPECT_FLOAT_EQ(gWorld->mGameSpeed, 1.6f);
    // A queued dialogue, which only its recipient's machine holds, does not hold the end back.
    world.Manager().AddMessage(VHSMDialogMessage());
    VHSMEffect& end = TypedEffect(world, kVHSMEffectGame);
    end.mGameAction = 5;
    end.Execute(false);
    // Ending is a state of its own in the manager, and it has to be reached although a message is
    // still queued.
    EXPECT_TRUE(world.Manager().mCinematicEnding);
}

TEST(VHSMEffectGameTest, CalamitiesStrikeTheObjectsUnitsAPlaceOfTheAreaOrTheWorld)
{
    ScenarioWorld world;
    CalamitySimulation simulation;
    const uint64_t spearmen = ClassObject(world, 7, VHDbDataRoot::kFixtureSpearman);
    simulation.mRefused = world.mSpearmen[1]->mUnitID;
    VHSMEffect& effect = TypedEffect(world, kVHSMEffectGame);
    effect.mGameAction = 2;
    effect.mGameObject = spearmen;
    effect.mUseGameArea = false;
    // Unit calamity on the object: every unit but the refused one.
    effect.mGameEffectID = 3;
    effect.Execute(false);
    // Sorted as text, so the expected list has to be in text order too, which means that s0 must
    // sort before s2.
    std::sort(simulation.mMade.begin(), simulation.mMade.end());
    const std::string s0 = std::to_string(world.mSpearmen[0]->mUnitID);
    const std::string s2 = std::to_string(world.mSpearmen[2]->mUnitID);
    EXPECT_EQ(simulation.mMade, (std::vector<std::string>{"unit 3 " + s0, "unit 3 " + s2}));
    // Unit calamity on the area: the spearmen standing in the rectangle.
    simulation.mMade.clear();
    effect.mUseGameArea = true;
    effect.mGameArea = world.mRectangleArea;
    // The refusal still applies, so the second spearman stays out of the result wherever it
    // stands.
    effect.Execute(false);
    // (In the order of the owner's unit list.)
    std::sort(simulation.mMade.begin(), simulation.mMade.end());
    EXPECT_EQ(simulation.mMade, (std::vector<std::string>{"unit 3 " + s0, "unit 3 " + s2}));
    // A place calamity on the area: one tile of it; the world calamity once.
    simulation.mMade.clear();
    effect.mGameEffectID = 4;
    effect.Execute(false);
    ASSERT_EQ(simulation.mMade.size(), 1u);
    // Only the start of the line is compared, because the tile is chosen by the effect and its
    // coordinates are not fixed.
    EXPECT_EQ(simulation.mMade[0].rfind("place 4 ", 0), 0u);
    // An area without tiles strikes nowhere.
    VHSMArea* const empty = world.Manager().NewArea();
    // The rectangle counts as set but is never given any edges, which makes an area that exists
    // and yields no tiles.
    empty->mRectangleSet = true;
    effect.mGameArea = world.Manager().mAreas.size() - 1;
    simulation.mMade.clear();
    effect.Execute(false);
    EXPECT_TRUE(simulation.mMade.empty());
    effect.mGameEffectID = 5;
    // The effect still points at the empty area, yet the calamity is made: kind 5 does not depend
    // on tiles.
    effect.Execute(false);
    EXPECT_EQ(simulation.mMade, (std::vector<std::string>{"global 5"}));
    // "Any Calamity" draws an id; one without a class does nothing.
    simulation.mMade.clear();
    effect.mGameEffectID = 0;
    const long draws = simulation.mDraws;
    for (int k = 0; k < 20; ++k)
        effect.Execute(false);
    // Each of the 20 runs draws at least once; a run may draw more often, so this is a lower
    // bound.
    EXPECT_GE(simulation.mDraws, draws + 20);
    // The area is still the empty one, so a drawn unit or place calamity finds nothing to strike.
    // Only kind 5 can leave a record, and there may be none at all.
    for (const std::string& made : simulation.mMade)
        EXPECT_EQ(made, "global 5");
}

TEST(VHSMEffectGameTest, SoundsAndTextsGoToTheScreenAndDialoguesQueueForTheLocalRecipient)
{
    ScenarioWorld world;
    gWorld->mLocalPlayer = 1;
    RecordingPresentation presentation;
    VHSMEffect& sound = TypedEffect(world, kVHSMEffectMedia);
    sound.mMediaAction = 0;
    sound.mFileName = UWideString("intro.wav");
    sound.Execute(false);
    // A name that is not a single path component plays nothing.
    sound.mFileName = UWideString("..\\intro.wav");
    sound.Execute(false);
    // One line after two runs: the second name contains a path separator and is dropped without a
    // request.
    EXPECT_EQ(presentation.mLines, (std::vector<std::string>{"sound Sounds\\intro.wav"}));

    presentation.mLines.clear();
    VHScenarioManager& manager = world.Manager();
    manager.mMediaStrings[kVHSMHints] = UWideString("Old");
    VHSMEffect& text = TypedEffect(world, kVHSMEffectMedia);
    text.mMediaAction = kVHSMMediaChangeText;
    text.mTextTarget = 0;
    text.mTextLine = UWideString("Look north.");
    text.mClearText = false;
    text.Execute(false);
    // Without the clear flag the new line goes after the old text, with a line break between them.
    EXPECT_STREQ(manager.mMediaStrings[kVHSMHints].GetText(), "Old\nLook north.");
    text.mClearText = true;
    text.Execute(false);
    // The effect still holds "Look north.", so this also shows that clearing does not write the
    // line afterwards.
    EXPECT_STREQ(manager.mMediaStrings[kVHSMHints].GetText(), "");
    // Four requests for two runs, so clearing the text notifies the screen just as adding to it
    // does. What the requests are is left open here.
    EXPECT_EQ(presentation.mLines.size(), 4u);

    const uint64_t speaker = ClassObject(world, 7, VHDbDataRoot::kFixtureSpearman);
    VHSMEffect& dialogue = TypedEffect(world, kVHSMEffectMedia);
    dialogue.mMediaAction = kVHSMMediaSendDialogue;
    dialogue.mMessageText = UWideString("Hold the bridge.");
    dialogue.mDuration = 5;
    dialogue.mObject = speaker;
    dialogue.mValue1 = 12;
    dialogue.mFileName = UWideString("bridge");
    // Recipient 8 is player 2 and 7 is the local player 1, so of the two runs only the second
    // queues a message. The comma makes both expressions the loop's body, with the assignment done
    // first.
    for (const uint64_t recipients : {uint64_t{8}, uint64_t{7}})
        dialogue.mRecipients = recipients, dialogue.Execute(true);
    ASSERT_EQ(manager.mDialogMessages.size(), 1u);
    const VHSMDialogMessage& message = manager.mDialogMessages.front();
    EXPECT_STREQ(message.mText.GetText(), "Hold the bridge.");
    // The effect holds seconds and the message milliseconds: 5 becomes 5000.
    EXPECT_EQ(message.mDuration, 5000u);
    EXPECT_TRUE(message.mCinematic);
    EXPECT_STREQ(message.mSoundFile.GetText(), "bridge");
    // The speaker is the first unit of the object, and the message carries that unit's class as
    // well.
    EXPECT_EQ(message.mUnit, manager.mObjects[speaker]->mUnits.front());
    EXPECT_EQ(message.mUnitClass, VHDbDataRoot::kFixtureSpearman);
    EXPECT_EQ(message.mCamera, 12);
}

TEST(VHSMEffectGameTest, TokensAreReplacedByTheValuesTheyName)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    const uint64_t spearmen = ClassObject(world, 7, VHDbDataRoot::kFixtureSpearman);
    // Tokens carry the object's mID, which is not the index that ClassObject returns.
    const int64_t objectID = static_cast<int64_t>(manager.mObjects[spearmen]->mID);
    VHSMCondition* const condition = manager.NewCondition();
    condition->mKind = kVHSMConditionPlayerValue;
    condition->mPlayer = 7;
    condition->mAttribute = 2;
    world.Player(1)->mResources[2] = 350;
    // The expected text is taken from the function that evaluates the condition, so the case does
    // not depend on how attribute 2 is worked out. It takes the player's index 1, whereas the
    // condition stores the same player as 7.
    const std::string value =
        std::to_string(VHSMCondition::GetPlayerValue(1, condition->mAttribute));
    char objectDigits[8];
    char conditionDigits[8];
    // A token's number has four digits, padded with zeros: id 5 is written "0005".
    std::snprintf(objectDigits, sizeof objectDigits, "%04ld", static_cast<long>(objectID));
    std::snprintf(conditionDigits, sizeof conditionDigits, "%04ld",
                  static_cast<long>(condition->mID));
    struct Case
    {
        std::string mIn;
        std::string mOut;
    };
    // In the second case exactly four digits belong to the token, so the 1 after them stays and
    // "3" and "1" make "31". A token without digits is left as it stands. One whose object does
    // not exist is removed, which leaves the two spaces around it.
    const std::vector<Case> cases = {
        {std::string("We are /#OC") + objectDigits + " strong.", "We are 3 strong."},
        {std::string("/#OC") + objectDigits + "1", "31"},
        {std::string("Stock: /#PA") + conditionDigits + "!", "Stock: " + value + "!"},
        {"Ends with /#OC", "Ends with /#OC"},
        {"No object /#OC9999 here", "No object  here"},
        // No attribute filter: nothing.
        {std::string("/#OA") + objectDigits + ".", "."},
    };
    for (const Case& c : cases) {
        UWideString out;
        VHSMEffect::ExpandTokens(UWideString(c.mIn.c_str()), out);
        EXPECT_EQ(std::string(out.GetText()), c.mOut) << c.mIn;
    }
}

TEST(VHSMEffectGameTest, PlayerScreenEffectsActOnlyForTheLocalPlayer)
{
    ScenarioWorld world;
    gWorld->mLocalPlayer = 1;
    RecordingPresentation presentation;
    // Each call makes a new effect, so no setting carries over from one run to the next.
    auto run = [&](uint64_t action, uint64_t players) {
        VHSMEffect& effect = TypedEffect(world, kVHSMEffectPlayer);
        effect.mPlayerAction = action;
        effect.mPlayers = players;
        effect.mCivPoints = 25;
        effect.Execute(false);
    };
    const int64_t points = world.Player(2)->mCivilization.GetAvailablePoints();
    run(6, 8);
    // Player 2 gets the points although player 1 is the local one: the change to the game does not
    // depend on whose screen this is.
    EXPECT_EQ(world.Player(2)->mCivilization.GetAvailablePoints(), points + 25);
    run(7, 8);  // fade in, player 2: not local
    run(7, 7);  // fade in, player 1
    run(8, 7);  // fade out outside a cinematic: nothing
    run(9, 8);  // visibility on for player 2: no redraw here
    EXPECT_TRUE(world.Player(2)->mWorldVisible);
    run(10, 8);
    // Visibility is likewise switched on and off for a player who is not local; only the redraw is
    // held back.
    EXPECT_FALSE(world.Player(2)->mWorldVisible);
    run(9, 7);
    // The lines stand in the order of the runs. The first two come before the fade and so belong
    // to action 6, even though it named player 2. The fade is from run(7, 7) and the redraw from
    // run(9, 7).
    EXPECT_EQ(presentation.mLines,
              (std::vector<std::string>{"builder blinks", "notice", "fade in 3000", "minimap"}));
}

TEST(VHSMEffectGameTest, ScriptCameraMovesTheLocalCameraAfterRefreshingOnEveryMachine)
{
    ScenarioWorld world;
    gWorld->mLocalPlayer = 1;
    RecordingPresentation presentation;
    const uint64_t giants = ClassObject(world, 8, VHDbDataRoot::kFixtureGiant);
    VHSMEffect& effect = TypedEffect(world, kVHSMEffectPlayer);
    effect.mPlayerAction = 1;
    // The eye is taken from this object and, at first, the look point from the area, so the
    // recorded line names a giant as eye unit and 0 as look unit.
    effect.mSpotObject = giants;
    effect.mUseSpotArea = false;
    effect.mUseArea = true;
    effect.mAIArea = world.mRectangleArea;
    effect.mValue1 = 4;
    effect.mValue2 = 0;
    for (const uint64_t players : {uint64_t{8}, uint64_t{7}}) {
        effect.mPlayers = players;
        effect.Execute(false);
    }
    // Two runs but one line: the run for player 2 moves no camera on this machine.
    ASSERT_EQ(presentation.mLines.size(), 1u);
    const std::string giant = std::to_string(world.Manager().mObjects[giants]->mUnits.front());
    // The prefix stops before the look point's x, which comes from the area and is not fixed by
    // this test.
    EXPECT_EQ(presentation.mLines[0].rfind("move " + giant + " -10000.000000 0 ", 0), 0u)
        << presentation.mLines[0];
    // The time is mValue1, and with mValue2 at 0 the mode flag is off, so the zoom follows the
    // time directly.
    EXPECT_NE(presentation.mLines[0].find(" 4.000000 -1.100000"), std::string::npos)
        << presentation.mLines[0];
    // Both objects the same but the giants are no camera points: a move, not a path.
    presentation.mLines.clear();
    effect.mUseArea = false;
    effect.mAIObject = giants;
    effect.mValue2 = 51;
    // mPlayers is still 7 from the last pass of the loop, so the effect still addresses the local
    // player.
    effect.Execute(false);
    ASSERT_EQ(presentation.mLines.size(), 1u);
    // Setting mValue2 to 51 turns the mode flag on and changes the recorded zoom from -1.1 to 0.
    EXPECT_NE(presentation.mLines[0].find("mode3 0.000000"), std::string::npos)
        << presentation.mLines[0];
}

TEST(VHSMEffectGameTest, AFlareMarksTheObjectsFirstUnitForThePlayer)
{
    ScenarioWorld world;
    const uint64_t giants = ClassObject(world, 8, VHDbDataRoot::kFixtureGiant);
    VHSMEffect& effect = TypedEffect(world, kVHSMEffectPlayer);
    effect.mPlayerAction = 11;
    effect.mPlayers = 7;
    effect.mSpotObject = giants;
    effect.mUseSpotArea = false;
    VHPlayer* const player = world.Player(1);
    EXPECT_TRUE(player->mEvents.GetEvents().empty());
    effect.Execute(false);
    ASSERT_EQ(player->mEvents.GetEvents().size(), 1u);
    const VHUnit* const first = VHSMFindUnit(world.Manager().mObjects[giants]->mUnits.front());
    EXPECT_EQ(player->mEvents.GetEvents().front()->mX, static_cast<int64_t>(first->mTileX));
    // No units: no flare.
    effect.mSpotObject = ClassObject(world, 7, VHDbDataRoot::kFixtureGiant);
    effect.Execute(false);
    // Still the one event from the first run; the object without units adds none.
    EXPECT_EQ(player->mEvents.GetEvents().size(), 1u);
}

namespace {

// The game model's presentation with the weather effects recorded (their tiles and graphic).
class WeatherPresentation : public VHUnitTest::RecordingPresentation
{
public:
    VHEffectHandle CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                       VHGraphicEffect* effect) override
    {
        mWeather.push_back({tiles, effect});
        // The handle is the new length of the list, so handles count up from 1 and are never 0.
        return static_cast<VHEffectHandle>(mWeather.size());
    }
    std::vector<std::pair<std::vector<U2DPoint<long>>, VHGraphicEffect*>> mWeather;
};

// The graphic effects of the tests (the table's row 0 names none): 1 a flame placed at a point
// (kind 3), 2 rain (kind 61, "="), 3 snow (kind 42, "*"), 4 a beam between units (kind 45).
class GraphicEffects
{
public:
    // Compiles the text rows into a binary table and loads it through a memory file. The table is
    // reached through static functions, so it has to be loaded before an effect looks up a
    // graphic.
    GraphicEffects()
    {
        const std::string rows = "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1\n"
                                 "none,0,0,-1,-1\nflame,1,3,-1,-1\nrain,2,61,-1,-1\n"
                                 "snow,3,42,-1,-1\nbeam,4,45,-1,-1\n";
        std::vector<uint8_t> image;
        std::string error;
        // Assertions that end the function cannot be used in a constructor, so a failure is
        // recorded here and construction goes on.
        EXPECT_TRUE(VHDataText::Compile("dbgfxeffects", rows.data(), rows.size(), image, error))
            << error;
        unsigned char* const buffer = new unsigned char[image.size() + 1];
        std::memcpy(buffer, image.data(), image.size());
        FSMemoryFile file(buffer, static_cast<unsigned long>(image.size()), 1000, true);
        EXPECT_EQ(VHGraphicEffect::LoadTable(&file), keseOK);
    }
    // The table outlives this object unless it is unloaded here, and would then still be there for
    // the next test.
    ~GraphicEffects() { VHGraphicEffect::UnloadTable(); }
    // A copy would unload the same table a second time.
    GraphicEffects(const GraphicEffects&) = delete;
    GraphicEffects& operator=(const GraphicEffects&) = delete;
};

} // namespace

TEST(VHSMEffectGameTest, GraphicEffectsFallAsWeatherOverTheAreaOrStandOnOneOfItsTiles)
{
    ScenarioWorld world;
    GraphicEffects graphics;
    WeatherPresentation presentation;
    VHSMEffect& effect = TypedEffect(world, kVHSMEffectGame);
    effect.mGameAction = 3;
    effect.mUseGameArea = true;
    effect.mGameArea = world.mRectangleArea;
    std::vector<U2DPoint<long>> tiles;
    // The area's own tiles serve as the expected value for the weather and as the allowed places
    // for the flame.
    world.Manager().mAreas[world.mRectangleArea]->GetTiles(tiles);
    ASSERT_FALSE(tiles.empty());
    // Rain and snow cover the whole area and draw nothing.
    for (const uint64_t weather : {uint64_t{2}, uint64_t{3}}) {
        effect.mGameEffectID = weather;
        const long draws = world.Draws();
        effect.Execute(false);
        EXPECT_EQ(world.Draws(), draws) << weather;
        // Id 2 runs first and leaves one record, id 3 leaves the second, hence the id less one.
        ASSERT_EQ(presentation.mWeather.size(), weather - 1);
        EXPECT_EQ(presentation.mWeather.back().first, tiles);
        EXPECT_EQ(presentation.mWeather.back().second, VHGraphicEffect::Get(weather));
    }
    EXPECT_TRUE(presentation.mPlaced.empty());
    // Any other kind stands once on a tile of the area, at its centre.
    effect.mGameEffectID = 1;
    effect.Execute(false);
    ASSERT_EQ(presentation.mPlaced.size(), 1u);
    const GE3DPoint at = presentation.mPlaced[0].first;
    // The cast cuts off the fraction: x = 12.5 gives tile 12, and 12 + 0.5 is the centre expected
    // below.
    const U2DPoint<long> tile(static_cast<long>(at.x), static_cast<long>(at.y));
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), tile), tiles.end());
    EXPECT_FLOAT_EQ(at.x, static_cast<float>(tile.mX) + 0.5f);
    EXPECT_FLOAT_EQ(at.z, VHSMTileHeight(tile.mX, tile.mY));
    // On water it stands at the water's level.
    VHSMArea* const water = world.Manager().NewArea();
    const U2DPoint<long> sea = world.Tile(0, 5);
    // Opposite edges are the same, which gives a rectangle of a single tile, so the effect has
    // just one place to go.
    water->mRectangle =
        GERectangle::FromEdges(static_cast<float>(sea.mX), static_cast<float>(sea.mY),
                               static_cast<float>(sea.mX), static_cast<float>(sea.mY));
    water->mRectangleSet = true;
    effect.mGameArea = world.Manager().mAreas.size() - 1;
    effect.Execute(false);
    ASSERT_EQ(presentation.mPlaced.size(), 2u);
    EXPECT_FLOAT_EQ(presentation.mPlaced[1].first.z, 0.0f);
    // An area without tiles gets neither weather nor a placed effect.
    VHSMArea* const empty = world.Manager().NewArea();
    empty->mRectangleSet = true;
    effect.mGameArea = world.Manager().mAreas.size() - 1;
    // Id 1 takes the placed route and id 2 the weather route, so the empty area is tried on both.
    for (const uint64_t id : {uint64_t{1}, uint64_t{2}}) {
        effect.mGameEffectID = id;
        effect.Execute(false);
    }
    // The two placed effects are the flames on land and on water, and the two weather effects are
    // the rain and snow from the start.
    EXPECT_EQ(presentation.mPlaced.size(), 2u);
    EXPECT_EQ(presentation.mWeather.size(), 2u);
    // On the object's units: a beam from each unit to the next, the last on its own.
    const uint64_t spearmen = ClassObject(world, 7, VHDbDataRoot::kFixtureSpearman);
    effect.mUseGameArea = false;
    effect.mGameObject = spearmen;
    effect.mGameEffectID = 4;
    effect.Execute(false);
    // Three spearmen give two beams, first to second and second to third. The third has no next
    // unit and gets the single effect counted below.
    EXPECT_EQ(presentation.mBetween.size(), 2u);
    EXPECT_EQ(presentation.mEffects.size(), 1u);
}
