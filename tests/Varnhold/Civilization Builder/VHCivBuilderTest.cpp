/*
 * Drives the civilization builder from opening to closing by running its UI events against a
 * recording view and a game layer that can pause. The fixture sets up two players, temporary data
 * folders and the builder's globals, and puts the globals back afterwards. A test usually opens
 * the builder, points at a line in one of the two lists, runs an event, and then reads the labels,
 * open forms, sounds, questions and messages that the view kept. Picks live in the global editable
 * civilization while the builder is open and reach the player's civilization only when the changes
 * are accepted; cancelling drops them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHCBEditableCivilization.h"
#include "VHCBTestSupport.h"
#include "VHCivBuilder.h"
#include "VHCivBuilderEvents.h"
#include "VHCivilization.h"
#include "VHCivilizationTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHCBTest::CivilizationTextTable;
using VHCBTest::RecordingView;

// A game layer that can pause: the pause state and the calls are kept.
class PausingGame : public VHCivilizationTest::CivilizationGame
{
public:
    // Answers come from the fields below, so a test can change the pause and editor state between
    // two calls without building a new game layer.
    bool CanPauseNetworkGame() override { return mCanPause; }
    bool IsServerPaused() override { return mPaused; }
    void PauseServer() override
    {
        mPaused = true;
        ++mPauses;
    }
    void UnpauseServer() override
    {
        mPaused = false;
        ++mUnpauses;
    }
    bool IsEditorOpen() override { return mEditor; }

    bool mCanPause = true;
    bool mPaused = false;
    bool mEditor = false;
    long mPauses = 0;
    long mUnpauses = 0;
};

// Two players, the first one local with 200 points, the tables and texts, the data root as the
// startup folder, and the recording view.
class Builder : public ::testing::Test
{
protected:
    // The initializers copy the startup folder and data path before the body replaces them; the
    // destructor needs the old values to restore them.
    Builder()
        : mWorld(2), mVolume(gStartupVolume), mDirectory(gStartupDirectory), mDataPath(gDataPath)
    {
        FSInitialize(UString(mTables.mRoot.mGame.c_str()));
        gDataPath = mTables.mPath;
        mWorld.mWorld.mLocalPlayer = 1;
        mWorld.mWorld.SetCurrentPlayer(mWorld.Player(1));
        mWorld.mWorld.mGameOptions.mAllowCustomCivs = true;
        Civilization().SetPointsAndMax(200);
        // These settings are global and outlive a test, so they are reset here. Otherwise a file
        // loaded or saved by one test would change how the next one names and saves its
        // civilization.
        gB565567 = false;
        gLastCivilizationFile = "";
        VHCBSetFirstChange(false);
    }
    ~Builder() override
    {
        // Runs while the view, the game layer and the world still exist, since members are
        // destroyed only after this body. It also covers tests that end with the builder open.
        CivBuilderUnloadSounds();
        CivBuilderCleanUp();
        gB565564 = false;
        // Has to happen before mTables is destroyed, because the global points at a path that
        // belongs to it.
        gDataPath = mDataPath;
        FSInitialize(mVolume + mDirectory);
    }

    VHCivilization& Civilization() { return mWorld.Player(1)->mCivilization; }
    // Index 1 records that the builder was shown to the player, index 2 that the civilization was
    // chosen. Opening the builder can set both.
    bool* Flags() { return mWorld.Player(1)->mSavedFlags; }
    std::string Label() const { return mView.Text(kVHCBBuilderForm, kVHCBNameLabel); }
    // Joins the two labels as spent/left, such as 50/150 after one pick of 50 from 200 points. It
    // reads what is displayed, which can lag behind the editable civilization.
    std::string PointsSpentAndLeft() const
    {
        return mView.Text(kVHCBBuilderForm, kVHCBSpentLabel) + "/" +
               mView.Text(kVHCBBuilderForm, kVHCBPointsLeftLabel);
    }
    // Points the pointer at the line of the id in a list (selecting it).
    void Select(VHCBUIListBox& list, unsigned short id)
    {
        // A fatal assertion returns from this helper only, so a caller such as Buy still runs its
        // event after a missing line.
        long index = -1;
        ASSERT_EQ(list.FindUpgrade(id, index), keseOK) << id;
        list.MouseMove(index);
    }
    // Goes the way of a click: selects the line in the available list, then runs the purchase
    // event. The result is that of the event, and keseOK does not prove a purchase, since an
    // upgrade that is too dear gives it too.
    ESResult Buy(unsigned short id)
    {
        Select(mView.mAvailable, id);
        return VHUIECBUpgradePurchaseAttempt().ProcessEvent();
    }
    std::string UserFile(const std::string& name) const
    {
        return mTables.mRoot.mNative + "/Users/default/Civilizations/" + name;
    }

    VHCivilizationTest::LoadedTables mTables;
    CivilizationTextTable mTexts;
    PausingGame mGame;
    VHWorldTest::GameWorld mWorld;
    RecordingView mView;
    UString mVolume;
    UString mDirectory;
    // Borrowed: this is the earlier value of the global, kept only to be put back.
    FSPath* mDataPath;
};

TEST_F(Builder, OpeningPausesShowsTheCivilizationAndClosingUndoesIt)
{
    struct Case
    {
        bool canPause;
        bool alreadyPaused;
        long unpausesOnClose;
    };
    // The builder resumes the game only if it was the one to pause it. A game that was already
    // paused stays paused after closing, and one that cannot pause is never touched.
    const Case cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        mGame.mCanPause = c.canPause;
        mGame.mPaused = c.alreadyPaused;
        mGame.mUnpauses = 0;
        // Cleared in each round because opening sets them, and a civilization that is already
        // chosen opens differently.
        Flags()[1] = Flags()[2] = false;
        ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
        EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);
        EXPECT_TRUE(mGame.mPaused == c.canPause);
        ASSERT_NE(gEditableCivilization, nullptr);
        EXPECT_EQ(Label(), "");
        EXPECT_EQ(PointsSpentAndLeft(), "0/200");
        EXPECT_EQ(mView.mLoadedSounds.size(), 2u);
        // The last request to the view must be to stop blinking.
        EXPECT_EQ(mView.mBlinking.back(), false);
        EXPECT_TRUE(Flags()[2]); // the civilization was chosen
        // Three categories with 23 levels each and a heading per category make 72 lines.
        EXPECT_EQ(mView.mAvailable.GetNumLines(), 3 * 23 + 3);
        EXPECT_EQ(mView.mBought.GetNumLines(), 0);

        EXPECT_EQ(VHUIECBCancelChanges().ProcessEvent(), keseOK);
        EXPECT_EQ(mView.GetTopForm(), -1);
        EXPECT_EQ(gEditableCivilization, nullptr);
        EXPECT_TRUE(mView.mLoadedSounds.empty());
        EXPECT_EQ(mGame.mUnpauses, c.unpausesOnClose);
        // Nothing was bought in this visit, and cancelling must leave the player's civilization as
        // it was.
        EXPECT_TRUE(Civilization().GetPurchasedUpgrades().empty());
    }
}

TEST_F(Builder, TheOpenEventSetsTheButtonsByTheGameAndThePlayer)
{
    struct Case
    {
        bool buyOnce;
        bool editor;
        bool shownBefore;
        bool chosenBefore;
        std::vector<bool> shown; // positions 17, 16, 2, 15
        bool pointsHidden;
        bool showOnly;
    };
    // With one purchase per game, a player who has neither flag gets 17 and 2, and one who has
    // chosen gets only 16. Both flags together also make the lists show-only. Without that rule 17
    // and 16 are shown. The editor overrides both flags, adds 2 and 15, and hides the points.
    const Case cases[] = {
        {true, false, false, false, {true, false, true, false}, false, false},
        {true, false, false, true, {false, true, false, false}, false, false},
        {true, false, true, true, {false, true, false, false}, false, true},
        {false, false, false, false, {true, true, false, false}, false, false},
        {true, true, true, true, {false, true, true, true}, true, false},
    };
    for (const Case& c : cases) {
        mGame.mBuyOnce = c.buyOnce;
        mGame.mEditor = c.editor;
        Flags()[1] = c.shownBefore;
        Flags()[2] = c.chosenBefore;
        // The check below counts entries in this record, so one left from an earlier case would
        // look like a hidden label.
        mView.mShown.clear();
        ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
        const long positions[] = {17, 16, 2, 15};
        for (long i = 0; i < 4; ++i)
            EXPECT_EQ(mView.mShownAt[std::make_pair(kVHCBBuilderForm, positions[i])], c.shown[i])
                << i;
        EXPECT_EQ(mView.mShown.count(std::make_pair(kVHCBBuilderForm, kVHCBPointsLeftLabel)) != 0,
                  c.pointsHidden);
        EXPECT_EQ(gB565566, c.showOnly);
        EXPECT_EQ(mView.mAvailable.GetAcceptsSelection(), !c.showOnly);
        // In show-only mode the pointer selects nothing, and the purchase event succeeds without
        // moving a line.
        if (c.showOnly) {
            mView.mAvailable.MouseMove(1);
            EXPECT_EQ(VHUIECBUpgradePurchaseAttempt().ProcessEvent(), keseOK);
            EXPECT_EQ(mView.mBought.GetNumLines(), 0);
        }
        if (c.buyOnce && !c.editor) {
            EXPECT_TRUE(Flags()[1]);
        }
        // Each case needs a fresh opening, since the buttons and the mode are set when the builder
        // opens.
        CivBuilderClose(false);
    }
}

TEST_F(Builder, AMissingSoundOpensNothingAndResumesTheGame)
{
    // The opening has already begun when this sound fails, so the steps taken have to be undone:
    // no sound stays loaded, the game runs again, and the civilization does not count as chosen.
    mView.mMissingSound = "sounds\\button2.wav";
    EXPECT_EQ(CivBuilderEditCivilization(), keseNotFound);
    EXPECT_EQ(mView.GetTopForm(), -1);
    EXPECT_EQ(gEditableCivilization, nullptr);
    EXPECT_TRUE(mView.mLoadedSounds.empty());
    EXPECT_FALSE(mGame.mPaused);
    EXPECT_FALSE(Flags()[2]);
}

TEST_F(Builder, BuyingAndReturningMoveLinesPricesAndPoints)
{
    ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
    EXPECT_EQ(Buy(130), keseOK);
    // The first Cavalry pick costs 50. That raises the price of the others in the category by 10,
    // which is why 131 is listed at 60 below.
    EXPECT_EQ(PointsSpentAndLeft(), "50/150");
    long index = -1;
    EXPECT_EQ(mView.mAvailable.FindUpgrade(130, index), keseNotFound);
    std::vector<std::string> bought;
    for (const UWideString& line : mView.mBought.GetLines())
        bought.push_back(line.GetText());
    EXPECT_EQ(bought, (std::vector<std::string>{"Cavalry/10/Category",
                                                "Cavalry/attack/50/130/10/50/    10%"}));
    ASSERT_EQ(mView.mAvailable.FindUpgrade(131, index), keseOK);
    EXPECT_STREQ(mView.mAvailable.GetLines()[index].GetText(),
                 "Cavalry/Armor/50/131/10/60/    10%");
    EXPECT_EQ(Buy(131), keseOK);
    // Refunds by position: the group gives back 60, then 50.
    EXPECT_STREQ(mView.mBought.GetLines()[1].GetText(), "Cavalry/Armor/50/131/10/60/    10%");
    EXPECT_STREQ(mView.mBought.GetLines()[2].GetText(), "Cavalry/attack/50/130/10/50/    10%");
    EXPECT_EQ(mView.mPlayed,
              (std::vector<std::string>{"sounds\\button1.wav", "sounds\\button1.wav"}));

    // Nothing selected: 3; too dear: the refusal sound and nothing moves.
    mView.mAvailable.ResetSelection();
    EXPECT_EQ(VHUIECBUpgradePurchaseAttempt().ProcessEvent(), keseNotFound);
    // This goes past the events, so neither the lists nor the labels learn of it. Spent are 50 +
    // 60 + 50 = 160 of 200, and id 2, the second in Infantry, would cost 60.
    ASSERT_TRUE(gEditableCivilization->AddUpgrade(1)); // 40 left
    EXPECT_EQ(Buy(2), keseOK);                         // 60 > 40
    EXPECT_EQ(mView.mPlayed.back(), "sounds\\button2.wav");
    EXPECT_EQ(mView.mAvailable.FindUpgrade(2, index), keseOK);
    EXPECT_EQ(PointsSpentAndLeft(), "110/90"); // shown at the last move

    Select(mView.mBought, 131);
    EXPECT_EQ(VHUIECBUpgradeReturned().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.mAvailable.FindUpgrade(131, index), keseOK);
    EXPECT_EQ(mView.mBought.FindUpgrade(131, index), keseNotFound);
    // The Cavalry heading and 130 remain. Id 1 was added behind the list's back and has no line.
    EXPECT_EQ(mView.mBought.GetNumLines(), 2);
    // The return gives back 60, so 40 left becomes 100. The labels are refreshed now and include
    // the 50 for id 1.
    EXPECT_EQ(PointsSpentAndLeft(), "100/100");
    mView.mBought.ResetSelection();
    EXPECT_EQ(VHUIECBUpgradeReturned().ProcessEvent(), keseNotFound);
}

TEST_F(Builder, AnUpgradeBoughtOnAnEarlierVisitCannotBeReturned)
{
    // Written straight into the player's civilization before opening, as if bought earlier. It
    // costs no points here but counts as owned in Cavalry (129 = 2 * 64 + 1).
    Civilization().GetPurchasedUpgrades() = {129};
    ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
    ASSERT_EQ(mView.mBought.GetNumLines(), 2);
    Select(mView.mBought, 129);
    EXPECT_EQ(VHUIECBUpgradeReturned().ProcessEvent(), keseNotFound);
    EXPECT_EQ(mView.mBought.GetNumLines(), 2);
    // A pick of this visit in the same category goes back.
    EXPECT_EQ(Buy(130), keseOK);
    // With 129 owned, 130 is the second in its category and costs 60. Returning it restores the
    // full 200, and the older upgrade keeps its line and heading.
    EXPECT_EQ(PointsSpentAndLeft(), "60/140");
    Select(mView.mBought, 130);
    EXPECT_EQ(VHUIECBUpgradeReturned().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.mBought.GetNumLines(), 2);
    EXPECT_EQ(PointsSpentAndLeft(), "0/200");
}

TEST_F(Builder, AcceptingNamesAndAppliesTheCivilization)
{
    struct Case
    {
        bool buy;
        const char* earlierName; // null: the civilization is unchanged
        const char* loadedName;  // null: no file was loaded
        const char* campaign;
        std::string name;
        std::vector<unsigned short> bought;
    };
    // Without a purchase the name stays empty. With one, an earlier name, a loaded name or the
    // campaign's name is used, and the default name appears when there is none of these.
    const Case cases[] = {
        {false, nullptr, nullptr, "", "", {}},
        {true, nullptr, nullptr, "", "Custom Civilization", {130}},
        {true, nullptr, "Loaded", "", "Loaded", {130}},
        {true, nullptr, nullptr, "Gauls", "Gauls", {130}},
        {true, "Rome", nullptr, "", "Rome", {130}},
    };
    for (const Case& c : cases) {
        mWorld.mWorld.mGameOptions.mCampaignMapName = c.campaign;
        // The previous case has put its name and upgrades into the player's civilization, so each
        // case starts from a new one.
        Civilization() = VHCivilization();
        Civilization().SetPointsAndMax(200);
        if (c.earlierName != nullptr)
            Civilization().SetName(UWideString(c.earlierName));
        ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
        if (c.buy)
            Buy(130);
        // Set by hand to the state a loaded file leaves behind: the flag and the name in the
        // editable civilization. It comes after the opening, when that object exists.
        gB565567 = c.loadedName != nullptr;
        if (c.loadedName != nullptr)
            gEditableCivilization->SetName(UWideString(c.loadedName));
        EXPECT_EQ(VHUIECBAcceptChanges().ProcessEvent(), keseOK);
        EXPECT_EQ(mView.GetTopForm(), -1) << c.name;
        // In the cases with a purchase 150 points are left, yet no question is asked, because this
        // is not a network game.
        EXPECT_TRUE(mView.mQuestions.empty());
        EXPECT_STREQ(Civilization().GetName().GetText(), c.name.c_str());
        EXPECT_EQ(Civilization().GetPurchasedUpgrades(), c.bought);
        EXPECT_FALSE(mGame.mPaused);
    }
}

TEST_F(Builder, InANetworkGameAcceptingWithPointsLeftAsksFirst)
{
    mGame.mGameMode = 2;
    for (const bool yes : {false, true}) {
        mView.mAnswerYes = yes;
        mView.mQuestions.clear();
        // Answering no keeps the builder open with its purchase, so the second round goes on from
        // there. Buying 130 again would fail, as it has left the available list.
        if (mView.GetTopForm() != kVHCBBuilderForm) {
            ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
            Buy(130);
        }
        VHUIECBAcceptChanges().ProcessEvent();
        EXPECT_EQ(mView.mQuestions,
                  (std::vector<std::string>{"You have not spent all your civilization points, "
                                            "are you sure you wish to save and exit?"}));
        EXPECT_EQ(mView.GetTopForm(), yes ? -1 : kVHCBBuilderForm);
    }
    // One request after both rounds: the answer no sent nothing, the answer yes sent the picks.
    ASSERT_EQ(mGame.mRequests.size(), 1u);
    EXPECT_EQ(mGame.mRequests[0].mIds, (std::vector<unsigned short>{130}));
}

TEST_F(Builder, TheNameDialogRenamesAndCloses)
{
    ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
    // With an empty label the dialog offers a default text instead of an empty field.
    mView.SetControlText(kVHCBBuilderForm, kVHCBNameLabel, UWideString(""));
    EXPECT_EQ(VHUIECBShowChangeNameDialog().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.GetTopForm(), kVHCBNameForm);
    EXPECT_EQ(mView.Text(kVHCBNameForm, kVHCBNameEdit), "Civilization Name");
    EXPECT_EQ(mView.mLog.back(), "focus 410");

    // An empty name is refused and the dialog stays.
    mView.SetControlText(kVHCBNameForm, kVHCBNameEdit, UWideString(""));
    EXPECT_EQ(VHUIECBAcceptChangeName().ProcessEvent(), keseNotFound);
    EXPECT_EQ(mView.GetTopForm(), kVHCBNameForm);
    EXPECT_EQ(VHUIECBCancelChangeName().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);

    VHUIECBShowChangeNameDialog().ProcessEvent();
    mView.SetControlText(kVHCBNameForm, kVHCBNameEdit, UWideString("Gauls"));
    EXPECT_EQ(VHUIECBAcceptChangeName().ProcessEvent(), keseOK);
    // Accepting a name closes the builder as well as the dialog, and the name reaches the player's
    // civilization. After a save the first accepted name works differently, as the next test
    // shows.
    EXPECT_EQ(mView.GetTopForm(), -1);
    EXPECT_STREQ(Civilization().GetName().GetText(), "Gauls");
}

TEST_F(Builder, SavingUnderANewNameThenRenamingSavesAgain)
{
    ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
    Buy(130);
    CivBuilderSetName(UWideString("Rome"));
    EXPECT_EQ(VHUIECBShowSaveCivDialog().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.GetTopForm(), kVHCBSaveForm);
    EXPECT_EQ(mView.Text(kVHCBSaveForm, kVHCBSaveFileEdit), "Rome");
    EXPECT_EQ(mView.mLog.back(), "files 420 Users\\default\\Civilizations\\ .civ");
    mView.SetControlText(kVHCBSaveForm, kVHCBSaveFileEdit, UWideString("Mine"));
    EXPECT_EQ(VHUIECBAcceptSaveCivilization().ProcessEvent(), keseOK);
    EXPECT_TRUE(std::filesystem::exists(UserFile("Mine.civ")));
    // The file name typed here replaces the name Rome set before, and it is remembered as the
    // proposal for the next save.
    EXPECT_EQ(Label(), "Mine");
    EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);
    EXPECT_STREQ(gLastCivilizationFile.GetText(), "Mine");

    // The same name again: asked first, the dialog stays after the overwrite.
    VHUIECBShowSaveCivDialog().ProcessEvent();
    EXPECT_EQ(mView.Text(kVHCBSaveForm, kVHCBSaveFileEdit), "Mine");
    EXPECT_EQ(VHUIECBAcceptSaveCivilization().ProcessEvent(), keseAlready);
    EXPECT_EQ(mView.mQuestions,
              (std::vector<std::string>{"A civilization with that name exists, overwrite?"}));
    EXPECT_EQ(mView.GetTopForm(), kVHCBSaveForm);

    // The first name accepted afterwards saves instead of closing.
    EXPECT_TRUE(VHCBFirstChange());
    VHUIECBShowChangeNameDialog().ProcessEvent();
    mView.SetControlText(kVHCBNameForm, kVHCBNameEdit, UWideString("Gauls"));
    // Removing the file first makes its later existence proof of a new save. It is written again
    // as Mine, the remembered file name, not as Gauls.
    std::filesystem::remove(UserFile("Mine.civ"));
    EXPECT_EQ(VHUIECBAcceptChangeName().ProcessEvent(), keseOK);
    EXPECT_FALSE(VHCBFirstChange());
    EXPECT_TRUE(std::filesystem::exists(UserFile("Mine.civ")));
    EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);

    // Reserved names are refused with a message.
    mView.SetControlText(kVHCBSaveForm, kVHCBSaveFileEdit, UWideString("premadea"));
    // Called directly, without opening the dialog: it takes the name from the save form's edit
    // field. The check ignores case, and the message quotes the name as typed.
    EXPECT_EQ(CivBuilderSaveAs(), keseBadData);
    ASSERT_FALSE(mView.mMessages.empty());
    EXPECT_NE(mView.mMessages.back().find("'premadea'"), std::string::npos);
}

TEST_F(Builder, LoadingAFileBuysItsUpgradesUnderItsName)
{
    ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
    Buy(130);
    EXPECT_EQ(VHUIECBShowLoadCivDialog().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.GetTopForm(), kVHCBLoadForm);
    mView.mSelectedFile = "PremadeA.civ";
    EXPECT_EQ(VHUIECBAcceptLoadCivilization().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);
    EXPECT_EQ(Label(), "PremadeA");
    EXPECT_TRUE(gB565567);
    // Loading replaces the picks of this visit rather than adding to them: 130 goes back to the
    // available list, and the two archers upgrades cost 50 + 60 = 110.
    EXPECT_EQ(gEditableCivilization->GetPicked(), (std::vector<unsigned short>{65, 66}));
    long index = -1;
    EXPECT_EQ(mView.mBought.FindUpgrade(130, index), keseNotFound);
    EXPECT_EQ(mView.mAvailable.FindUpgrade(130, index), keseOK);
    EXPECT_EQ(PointsSpentAndLeft(), "110/90");

    // A missing file changes nothing; once bought in a network game, loading is refused.
    VHUIECBShowLoadCivDialog().ProcessEvent();
    mView.mSelectedFile = "Nowhere.civ";
    EXPECT_NE(VHUIECBAcceptLoadCivilization().ProcessEvent(), keseOK);
    EXPECT_EQ(gEditableCivilization->GetPicked().size(), 2u);
    mGame.mGameMode = 2;
    Civilization().SetName(UWideString("Rome"));
    // The event reports keseOK even when it refuses; the message and the form left on top tell the
    // difference.
    EXPECT_EQ(VHUIECBShowLoadCivDialog().ProcessEvent(), keseOK);
    EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);
    EXPECT_EQ(mView.mMessages, (std::vector<std::string>{
                                   "You can't load a civilization after purchasing bonuses."}));
}

TEST_F(Builder, DeletingAFileAsksAndReportsAFailure)
{
    ASSERT_EQ(CivBuilderEditCivilization(), keseOK);
    VHUIECBShowLoadCivDialog().ProcessEvent();
    VHUIECBDisplayDeleteCivDialog().ProcessEvent(); // nothing selected: no question
    EXPECT_TRUE(mView.mQuestions.empty());
    mView.mSelectedFile = "Old.civ";
    // The view is told to fail the deletion, so one pass covers both the question and the error
    // message.
    mView.mDeleteResult = keseFailed;
    VHUIECBDisplayDeleteCivDialog().ProcessEvent();
    EXPECT_EQ(mView.mQuestions,
              (std::vector<std::string>{"Are you sure you want to delete this civilization?"}));
    EXPECT_EQ(mView.mLog.back(), "delete 425 Old.civ");
    EXPECT_EQ(mView.mMessages, (std::vector<std::string>{"Error Deleting File"}));
    mView.mAnswerYes = false;
    VHUIECBDisplayDeleteCivDialog().ProcessEvent();
    EXPECT_EQ(mView.mLog.back(), "delete 425 Old.civ");
    // A second deletion would log the same text as the first, so the unchanged number of messages
    // is what shows that answering no deletes nothing.
    EXPECT_EQ(mView.mMessages.size(), 1u);
}

TEST_F(Builder, TheTimerOpensTheBuilderOrTheChoiceFormOnce)
{
    // The two warnings and the limit follow each other at steps of 30000.
    EXPECT_EQ(VHGetCivTimerFirstWarning(), 240000);
    EXPECT_EQ(VHGetCivTimerSecondWarning(), 270000);
    EXPECT_EQ(VHGetCivTimerLimit(), 300000);

    VHProcessTimerExpired(); // custom civilizations: the builder
    EXPECT_EQ(mView.GetTopForm(), kVHCBBuilderForm);
    VHProcessTimerExpired(); // already open: nothing
    EXPECT_EQ(mView.mStack.size(), 1u);
    CivBuilderClose(false);

    mWorld.mWorld.mGameOptions.mAllowCustomCivs = false;
    // Opening the builder above marked the civilization as chosen, and the timer does nothing for
    // a player who has chosen.
    Flags()[1] = Flags()[2] = false;
    mView.mBlinking.clear();
    VHProcessTimerExpired();
    EXPECT_EQ(mView.GetTopForm(), kVHCBChoiceForm);
    EXPECT_TRUE(Flags()[1]);
    EXPECT_TRUE(Flags()[2]);
    EXPECT_EQ(mView.mBlinking, (std::vector<bool>{false}));
    mView.CloseTopForm();
    VHProcessTimerExpired(); // chosen already
    EXPECT_EQ(mView.GetTopForm(), -1);
}

TEST_F(Builder, TheSceneEditorCreatorCountsUpwardAndHidesThePoints)
{
    mGame.mEditor = true;
    // Local to the test, so it must outlive the builder that edits it; accepting the changes
    // closes the builder before the function ends.
    VHCivilization civilization;
    ASSERT_EQ(CivBuilderCreateCivilization(&civilization, true), keseOK);
    EXPECT_TRUE(gB565565);
    EXPECT_FALSE(mView.mShown[std::make_pair(kVHCBBuilderForm, kVHCBPointsLeftLabel)]);
    Buy(130);
    Buy(131);
    // No points were given, yet both purchases go through: the spent label climbs by 50 and 60
    // while the points left stay at 0.
    EXPECT_EQ(PointsSpentAndLeft(), "110/0");
    VHUIECBAcceptChanges().ProcessEvent();
    EXPECT_EQ(mView.GetTopForm(), -1);
}

} // namespace
