// The game-setup screen's events against a recording communications object: each option control
// sends its option once it changes, the epochs keep their order, the row events send their
// fields (the team every time), a duplicate colour refuses ready, a seated person's type change
// asks first, and the start checks refuse every bad set-up with its text and never start it.
#include "VHUIELobbyEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHSetupScreenTestSupport.h"
#include "VHQorNet.h"
#include "VHRandomMap.h"
#include "VHTechTree.h"
#include "VHUIELobby.h"
#include "VHUIFError.h"

namespace {

class VHUIELobbyEventsTest : public VHSetupScreenTest
{
protected:
    void SetUp() override
    {
        VHSetupScreenTest::SetUp();
        mSavedEpochs = gEpochChoiceCount;
        gEpochChoiceCount = 8;
        SeatSinglePlayer();
        mManager->Push(SetupForm());
        auto* const open = new VHUIELEActivateSinglePlayer();
        open->ProcessEvent(SetupForm(), nullptr);
        open->Dereference();
        DrainTriggers(false);
        mCommunications.mSent.clear();
    }
    void TearDown() override
    {
        gEpochChoiceCount = mSavedEpochs;
        VHSetupScreenTest::TearDown();
    }
    // The player picks a line of a combo; its event runs.
    std::vector<std::string> Pick(unsigned long id, int64_t line)
    {
        mCommunications.mSent.clear();
        Control<UIComboBox>(id)->SetCurrentSelection(line);
        DrainTriggers();
        return mCommunications.mSent;
    }
    std::vector<std::string> Tick(unsigned long id, bool checked)
    {
        mCommunications.mSent.clear();
        Control<UICheckBox>(id)->SetChecked(checked);
        DrainTriggers();
        return mCommunications.mSent;
    }
    std::vector<std::string> Click(unsigned long id, uint64_t trigger = kUITriggerClicked)
    {
        mCommunications.mSent.clear();
        SetupForm()->GetControl(id)->FireTriggerEvent(trigger);
        DrainTriggers();
        return mCommunications.mSent;
    }
    // The message boxes shown so far come on top; the text of the top one.
    std::string TopMessage()
    {
        mUI->RunPass();
        const auto* const box = dynamic_cast<const VHUIFError*>(mManager->GetTopForm());
        return box != nullptr ? std::string(box->GetText().GetText()) : std::string();
    }
    // Presses a button of every message box on top and lets the boxes go.
    void CloseMessages(unsigned long button = 0)
    {
        mUI->RunPass();
        while (auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm())) {
            box->Press(button);
            mUI->RunPass();
        }
    }
    // The player clicks the ready box of a slot, which toggles it.
    std::vector<std::string> ClickReady(unsigned long slot)
    {
        mCommunications.mSent.clear();
        UICheckBox* const box = Control<UICheckBox>(kVHSetupReadyBox + slot);
        box->SetChecked(!box->GetChecked());
        box->FireTriggerEvent(kUITriggerClicked);
        DrainTriggers();
        return mCommunications.mSent;
    }
    long mSavedEpochs = 0;
};

using Sent = std::vector<std::string>;

// An online link that records the set-up's calls and answers a rejoin as told.
class RecordingLink : public VHQorNet
{
public:
    RecordingLink() { gQorNet = this; }
    ~RecordingLink() override { gQorNet = nullptr; }
    RecordingLink(const RecordingLink&) = delete;
    RecordingLink& operator=(const RecordingLink&) = delete;
    void LeaveRoom() override { mCalls.push_back("leave room"); }
    bool RejoinRoom() override
    {
        mCalls.push_back("rejoin");
        return mRejoins;
    }
    void ClearGameList() override { mCalls.push_back("clear games"); }
    void ChangeAdvertisedGame(long players, long slots) override
    {
        mCalls.push_back("advertised " + std::to_string(players) + " " + std::to_string(slots));
    }
    void CloseAdvertisedGame(unsigned long players, unsigned long slots) override
    {
        mCalls.push_back("closed " + std::to_string(players) + " " + std::to_string(slots));
    }
    Sent Take()
    {
        Sent calls;
        calls.swap(mCalls);
        return calls;
    }

    bool mRejoins = true;
    Sent mCalls;
};

TEST_F(VHUIELobbyEventsTest, EachOptionControlSendsItsOptionOnlyWhenItChanges)
{
    struct Case
    {
        unsigned long mControl;
        int64_t mLine;
        Sent mSent;
    };
    mOptions.mMapSize = 1;
    mOptions.mGameSpeed = 1;
    mOptions.mDifficultyLevel = 0;
    mOptions.mWondersForVictory = 0;
    const Case cases[] = {
        {kVHSetupMapSizeCombo, 3, {"O 1 3"}},
        {kVHSetupMapSizeCombo, 3, {}},
        {kVHSetupSpeedCombo, 2, {"O 10 2"}},
        {kVHSetupDifficultyCombo, 2, {"O 9 2"}},
        {kVHSetupWondersCombo, 1, {"O 7 1"}},
        {kVHSetupWondersCombo, 1, {}},
        // The unit limit counts in steps of 50 from the least limit.
        {kVHSetupUnitLimitCombo, 3, {"O 6 200"}},
        {kVHSetupUnitLimitCombo, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mControl) + " line " + std::to_string(c.mLine));
        EXPECT_EQ(Pick(c.mControl, c.mLine), c.mSent);
    }
    EXPECT_EQ(mOptions.mMapSize, 3u);
    EXPECT_EQ(mOptions.mUnitLimit, 200u);
    EXPECT_EQ(gGamePreferences.mSettings.mComputerDifficulty, 2);
    EXPECT_EQ(Tick(kVHSetupRevealBox, true), (Sent{"O 13 1"}));
    EXPECT_EQ(Tick(kVHSetupRevealBox, true), Sent{});
    EXPECT_EQ(Tick(kVHSetupCustomCivsBox, true), (Sent{"O 12 1"}));
    EXPECT_EQ(Tick(kVHSetupRevealBox, false), (Sent{"O 13 0"}));
    EXPECT_TRUE(mOptions.mAllowCustomCivs);
    EXPECT_FALSE(mOptions.mRevealMap);
}

TEST_F(VHUIELobbyEventsTest, TheStartingEpochPullsTheEndingEpochButTheRandomEpochNever)
{
    mOptions.mStartingEpoch = 0;
    mOptions.mEndingEpoch = 3;
    EXPECT_EQ(Pick(kVHSetupEpochStartCombo, 5), (Sent{"O 4 5", "O 5 5"}));
    EXPECT_EQ(mOptions.mEndingEpoch, 5);
    // The ending-epoch list now starts at epoch 5.
    EXPECT_EQ(Control<UIComboBox>(kVHSetupEpochEndCombo)->GetListBox()->GetLineCount(), 3u);
    EXPECT_EQ(Pick(kVHSetupEpochEndCombo, 1), (Sent{"O 5 6"}));
    EXPECT_EQ(Pick(kVHSetupEpochStartCombo, gEpochChoiceCount), (Sent{"O 4 8"}));
    EXPECT_EQ(mOptions.mEndingEpoch, 6);
    EXPECT_EQ(Control<UIComboBox>(kVHSetupEpochEndCombo)->GetListBox()->GetLineCount(), 8u);
}

TEST_F(VHUIELobbyEventsTest, RowEventsSendTheirFields)
{
    mOptions.mPlayers[0].mColor = 15;
    LobbyRefresh();
    DrainTriggers(false);
    // The team is sent every time; the bonus only when it changes.
    EXPECT_EQ(Pick(kVHSetupTeamCombo + 1, 2), (Sent{"P 3 1 2"}));
    mCommunications.mSent.clear();
    Control<UIComboBox>(kVHSetupTeamCombo + 1)->SetCurrentSelection(2);
    DrainTriggers();
    EXPECT_EQ(mCommunications.mSent, (Sent{"P 3 1 2"}));
    EXPECT_EQ(Pick(kVHSetupBonusCombo + 1, 4), (Sent{"P 4 1 5"}));
    EXPECT_EQ(Pick(kVHSetupBonusCombo + 1, 4), Sent{});
    EXPECT_EQ(mOptions.mPlayers[1].mCitizenBonus, 5u);
    // Colours wrap both ways from the row's colour, and both of the button's events follow.
    EXPECT_EQ(Click(kVHSetupColorButton), (Sent{"P 2 0 0"}));
    EXPECT_EQ(Click(kVHSetupColorButton, kUITriggerRightClicked), (Sent{"P 2 0 15"}));
    EXPECT_EQ(Click(kVHSetupColorButton, kUITriggerRightClicked), (Sent{"P 2 0 14"}));
    EXPECT_EQ(Click(kVHSetupColorButton), (Sent{"P 2 0 15"}));
    EXPECT_EQ(mOptions.mPlayers[0].mColor, 15u);
}

// The host skips its own echo of a change, so the label its change leaves stale (hidden while its
// control is editable, shown once the host is ready) is redrawn by the host's own request, in the
// interface's next pass. A client's labels follow its changes when their echoes execute.
TEST_F(VHUIELobbyEventsTest, TheHostsOwnChangesRedrawTheirLabelsInTheNextPass)
{
    VHClearRandomMapGenerators();
    for (const char* const name : {"map0", "map1", "Demo Lands"})
        VHRMAddGenerator(UWideString(name));
    mOptions.mMapType = UWideString("map0");
    mOptions.mMapSize = 1;
    mOptions.mPlayers[0].mIsReady = false;
    LobbyOpen(SetupForm());
    LobbyRefresh();
    DrainTriggers(false);
    struct Case
    {
        bool mServer;
        unsigned long mControl;
        int64_t mLine;
        unsigned long mLabel;
        const char* mBefore;
        const char* mAfter;
    };
    const Case cases[] = {
        {true, kVHSetupMapTypeCombo, 2, kVHSetupMapTypeLabel, "map0", "Demo Lands"},
        {true, kVHSetupMapSizeCombo, 3, kVHSetupMapSizeLabel, "Small", "Large"},
        {true, kVHSetupTeamCombo + 1, 2, kVHSetupTeamLabel + 1, "-", "2"},
        {true, kVHSetupBonusCombo + 1, 4, kVHSetupBonusLabel + 1, "1", "5"},
        {false, kVHSetupTeamCombo, 3, kVHSetupTeamLabel, "-", "-"},
    };
    const auto text = [&](unsigned long id) {
        return std::string(Control<UITextLabel>(id)->GetText().GetText());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mControl) + " line " + std::to_string(c.mLine));
        mCommunications.mIsServer = c.mServer;
        EXPECT_EQ(text(c.mLabel), c.mBefore);
        EXPECT_EQ(Pick(c.mControl, c.mLine).size(), 1u);
        mUI->RunPass();
        EXPECT_EQ(text(c.mLabel), c.mAfter);
    }
    mCommunications.mIsServer = true;
    VHClearRandomMapGenerators();
}

// A map type in other letter case than the list's (a host's options may carry one) shows the
// listed map by its display name, and picking that map again sends nothing; scripts come first.
TEST_F(VHUIELobbyEventsTest, AMapTypeInOtherLetterCaseShowsTheListedMap)
{
    VHClearRandomMapGenerators();
    VHRMAddScriptGenerator(
        {UWideString("Highlands"), UWideString("High Lands"), UString("Default")});
    for (const char* const name : {"map0", "Demo Lands"})
        VHRMAddGenerator(UWideString(name));
    mOptions.mMapType = UWideString("DEMO LANDS");
    mOptions.mPlayers[0].mIsReady = false;
    LobbyOpen(SetupForm());
    LobbyRefresh();
    DrainTriggers(false);
    EXPECT_STREQ(Control<UITextLabel>(kVHSetupMapTypeLabel)->GetText().GetText(), "Demo Lands");
    EXPECT_TRUE(Pick(kVHSetupMapTypeCombo, 2).empty());
    mOptions.mMapType = UWideString("highlands");
    LobbyRefresh();
    DrainTriggers(false);
    EXPECT_STREQ(Control<UITextLabel>(kVHSetupMapTypeLabel)->GetText().GetText(), "High Lands");
    VHClearRandomMapGenerators();
}

TEST_F(VHUIELobbyEventsTest, ReadyIsRefusedWithAColourTakenAndAHostsReadyCarriesItsComputers)
{
    mOptions.mPlayers[0].mIsReady = false;
    mOptions.mPlayers[2].mType = kVHSlotHuman;
    mOptions.mPlayers[2].mColor = 0;
    EXPECT_EQ(ClickReady(0), Sent{});
    EXPECT_FALSE(Control<UICheckBox>(kVHSetupReadyBox)->GetChecked());
    EXPECT_FALSE(mOptions.mPlayers[0].mIsReady);
    EXPECT_NE(TopMessage().find("Player color already selected"), std::string::npos);
    CloseMessages();
    mOptions.mPlayers[2].mColor = 2;
    mOptions.mPlayers[5].mType = kVHSlotComputer;
    EXPECT_EQ(ClickReady(0), (Sent{"P 5 0 1", "P 5 1 1", "P 5 5 1"}));
    EXPECT_TRUE(mOptions.mPlayers[1].mIsReady);
    EXPECT_FALSE(mOptions.mPlayers[2].mIsReady);
    EXPECT_FALSE(Shown(kVHSetupCancel));
    // A client's ready is its own entry's alone.
    mCommunications.mIsServer = false;
    mOptions.mPlayers[0].mIsLocal = false;
    mOptions.mPlayers[2].mIsLocal = true;
    mOptions.mPlayers[5].mIsReady = false;
    LobbyRefresh();
    DrainTriggers(false);
    EXPECT_EQ(ClickReady(2), (Sent{"P 5 2 1"}));
    EXPECT_TRUE(mOptions.mPlayers[2].mIsReady);
    EXPECT_FALSE(mOptions.mPlayers[5].mIsReady);
    EXPECT_FALSE(Shown(kVHSetupCancel));
}

TEST_F(VHUIELobbyEventsTest, AClientsRowEventsReachOnlyItsOwnEntry)
{
    mOptions.mMultiplayer = true;
    mOptions.mPlayers[0].mIsLocal = false;
    mOptions.mPlayers[2].mType = kVHSlotHuman;
    mOptions.mPlayers[2].mIsLocal = true;
    mCommunications.mIsServer = false;
    // Events bound to every row, as a stale binding would leave them.
    for (unsigned long s : {0UL, 2UL})
        LobbySetPlayerEvents(SetupForm(), s);
    LobbySetHostEvents(SetupForm());
    struct Case
    {
        unsigned long mControl;
        int64_t mLine;
        Sent mSent;
    };
    const Case cases[] = {
        {kVHSetupTeamCombo + 0, 3, {}},
        {kVHSetupTeamCombo + 2, 3, {"P 3 2 3"}},
        {kVHSetupTypeCombo + 0, 1, {}},
        {kVHSetupBonusCombo + 2, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mControl);
        EXPECT_EQ(Pick(c.mControl, c.mLine), c.mSent);
    }
    EXPECT_EQ(Click(kVHSetupColorButton + 0), Sent{});
    EXPECT_EQ(mOptions.mPlayers[0].mTeam, 0u);
    EXPECT_EQ(mOptions.mPlayers[0].mType, kVHSlotHuman);
}

TEST_F(VHUIELobbyEventsTest, AChatLineIsSignedWithThisMachinesOwnEntry)
{
    mOptions.mMultiplayer = true;
    auto* const open = new VHUIELEActivateMultiPlayerServer();
    open->ProcessEvent(SetupForm(), nullptr);
    open->Dereference();
    DrainTriggers(false);
    UIEditBox* const box = Control<UIEditBox>(kVHSetupChatEdit);
    // The name the event took when the local row was last shown is not the sender either: the
    // entry as it is when the line is sent signs it.
    auto* const chat = dynamic_cast<VHUIELEChat*>(box->GetTriggerEvent(kUITriggerEnter));
    ASSERT_NE(chat, nullptr);
    chat->mSenderName = UWideString("Old");
    // A name typed into the line is text, not the sender.
    box->SetText(UWideString("Bob: hi"));
    mCommunications.mSent.clear();
    box->FireTriggerEvent(kUITriggerEnter);
    DrainTriggers();
    EXPECT_EQ(mCommunications.mSent, (Sent{"chat Ann: Bob: hi"}));
    EXPECT_TRUE(box->GetText().IsEmpty());
    // An empty line sends nothing.
    mCommunications.mSent.clear();
    box->FireTriggerEvent(kUITriggerEnter);
    DrainTriggers();
    EXPECT_EQ(mCommunications.mSent, Sent{});
}

TEST_F(VHUIELobbyEventsTest, ASeatedPersonIsBootedOnlyOnceTheHostAgrees)
{
    mOptions.mMultiplayer = true;
    mOptions.mPlayers[2].mType = kVHSlotHuman;
    mOptions.mPlayers[2].mName = UWideString("Bob");
    mOptions.mPlayers[2].mTeam = 3;
    LobbyRefresh();
    DrainTriggers(false);
    ASSERT_EQ(VHLobbyPlayerTypeMenu(2), 2);
    // "Open" for the remote person: the question comes first, nothing changes yet.
    EXPECT_EQ(Pick(kVHSetupTypeCombo + 2, 1), Sent{});
    ASSERT_NE(VHLobbyPendingBoot(), nullptr);
    EXPECT_EQ(TopMessage(), "Boot this Player");
    EXPECT_EQ(mOptions.mPlayers[2].mType, kVHSlotHuman);
    CloseMessages(0);
    EXPECT_EQ(mOptions.mPlayers[2].mType, kVHSlotEmpty);
    EXPECT_TRUE(mOptions.mPlayers[2].mName.IsEmpty());
    EXPECT_EQ(mOptions.mPlayers[2].mTeam, 0u);
    EXPECT_EQ(VHLobbyPendingBoot(), nullptr);
    // No leaves the person seated and the combo on the person's line.
    mOptions.mPlayers[3].mType = kVHSlotHuman;
    mOptions.mPlayers[3].mName = UWideString("Cy");
    LobbyRefresh();
    DrainTriggers(false);
    EXPECT_EQ(Pick(kVHSetupTypeCombo + 3, 2), Sent{});
    mCommunications.mSent.clear();
    CloseMessages(1);
    DrainTriggers();
    EXPECT_EQ(mCommunications.mSent, Sent{});
    EXPECT_EQ(mOptions.mPlayers[3].mType, kVHSlotHuman);
    EXPECT_EQ(Control<UIComboBox>(kVHSetupTypeCombo + 3)->GetCurrentSelection(), 0);
    // A computer row changes at once; the local human may only turn observer.
    EXPECT_EQ(Pick(kVHSetupTypeCombo + 1, 2), (Sent{"P 0 1 4"}));
    EXPECT_EQ(Pick(kVHSetupTypeCombo, 1), (Sent{"P 0 0 2"}));
    EXPECT_EQ(mOptions.mPlayers[0].mType, kVHSlotObserver);
}

TEST_F(VHUIELobbyEventsTest, EveryBadSetUpIsRefusedWithItsText)
{
    struct Case
    {
        const char* mName;
        void (*mArrange)(VHGameOptions&);
        std::vector<std::string> mTexts;
    };
    const Case cases[] = {
        {"one player",
         [](VHGameOptions& o) { o.mPlayers[1].mType = kVHSlotEmpty; },
         {"You can't play a game with only one player.  Please add a computer player."}},
        {"no human",
         [](VHGameOptions& o) { o.mPlayers[0].mType = kVHSlotComputer; },
         {"You need at least 1 Human Player to play a game"}},
        {"observers only",
         [](VHGameOptions& o) {
             o.mMultiplayer = true;
             o.mPlayers[0].mType = kVHSlotObserver;
             o.mPlayers[1].mType = kVHSlotObserver;
         },
         {"You can't play a game with only one player.  Please add another player or put at "
          "least one player in non-observer mode."}},
        {"duplicate colours",
         [](VHGameOptions& o) {
             for (unsigned long s : {2UL, 3UL}) {
                 o.mPlayers[s].mType = kVHSlotHuman;
                 o.mPlayers[s].mColor = 0;
             }
         },
         {"One or more players have the same color!", "One or more players have the same color!"}},
        {"one team",
         [](VHGameOptions& o) {
             o.mPlayers[0].mTeam = 2;
             o.mPlayers[1].mTeam = 2;
         },
         {"All players can't be on the same team!"}},
        {"unready players",
         [](VHGameOptions& o) {
             o.mMultiplayer = true;
             o.mPlayers[0].mIsReady = true;
             o.mPlayers[2].mType = kVHSlotHuman;
             o.mPlayers[2].mColor = 2;
         },
         {"Can't start a game until all players are ready."}},
        {"transfers under way",
         [](VHGameOptions& o) {
             o.mPlayers[3].mType = kVHSlotObserver;
             o.mPlayers[3].mTransferId = 4;
         },
         {"You can't start the game until all save files have been transferred."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        SeatSinglePlayer();
        mOptions.mMultiplayer = false;
        c.mArrange(mOptions);
        std::vector<std::string> texts;
        for (const UWideString& text : LobbyStartProblems(mOptions))
            texts.push_back(text.GetText());
        EXPECT_EQ(texts, c.mTexts);
        // Start shows the texts and never starts.
        EXPECT_EQ(Click(kVHSetupStart), Sent{});
        EXPECT_EQ(TopMessage(), c.mTexts.back());
        CloseMessages();
        EXPECT_EQ(mManager->GetTopForm(), SetupForm());
    }
    // One human and one computer start, with the number of persons.
    SeatSinglePlayer();
    mOptions.mMultiplayer = false;
    EXPECT_TRUE(LobbyStartProblems(mOptions).empty());
    const Sent sent = Click(kVHSetupStart);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("start 1 ", 0), 0u);
    EXPECT_FALSE(Shown(kVHSetupStart));
    EXPECT_EQ(mManager->GetTopForm(), SetupForm());
}

// The host's boot of a seated person changes the advertised game by the seat's new type: an open
// seat loses the player, a computer keeps the count, a closed seat loses player and seat.
TEST_F(VHUIELobbyEventsTest, ABootChangesTheAdvertisedGameByTheSeatsNewType)
{
    RecordingLink link;
    mOptions.mMultiplayer = true;
    const struct
    {
        int64_t mLine;
        uint64_t mType;
        const char* mCall;
    } cases[] = {{1, kVHSlotEmpty, "advertised -1 0"},
                 {2, kVHSlotComputer, "advertised 0 0"},
                 {3, kVHSlotNotPlaying, "advertised -1 -1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mCall);
        mOptions.mPlayers[2].mType = kVHSlotHuman;
        mOptions.mPlayers[2].mName = UWideString("Bob");
        LobbyRefresh();
        DrainTriggers(false);
        Pick(kVHSetupTypeCombo + 2, c.mLine);
        EXPECT_EQ(link.Take(), Sent{});
        CloseMessages(0);
        EXPECT_EQ(mOptions.mPlayers[2].mType, c.mType);
        EXPECT_EQ(link.Take(), Sent{c.mCall});
    }
    // No boots nobody and tells the link nothing.
    mOptions.mPlayers[2].mType = kVHSlotHuman;
    LobbyRefresh();
    DrainTriggers(false);
    Pick(kVHSetupTypeCombo + 2, 1);
    CloseMessages(1);
    EXPECT_EQ(link.Take(), Sent{});
}

// Start closes the advertised game to joiners with the persons and their seats and the open
// ones; a refused start tells the link nothing.
TEST_F(VHUIELobbyEventsTest, TheStartClosesTheAdvertisedGameWithItsPersonsAndSeats)
{
    RecordingLink link;
    mOptions.mPlayers[1].mType = kVHSlotEmpty;
    EXPECT_EQ(Click(kVHSetupStart), Sent{});
    CloseMessages();
    EXPECT_EQ(link.Take(), Sent{});
    // Ann, a computer, Bob and Cy observing, two closed seats and ten open ones.
    mOptions.mPlayers[1].mType = kVHSlotComputer;
    mOptions.mPlayers[2].mType = kVHSlotHuman;
    mOptions.mPlayers[2].mName = UWideString("Bob");
    mOptions.mPlayers[3].mType = kVHSlotObserver;
    mOptions.mPlayers[3].mName = UWideString("Cy");
    mOptions.mPlayers[4].mType = kVHSlotNotPlaying;
    mOptions.mPlayers[5].mType = kVHSlotNotPlaying;
    ASSERT_EQ(Click(kVHSetupStart).size(), 1u);
    EXPECT_EQ(link.Take(), Sent{"closed 3 13"});
}

// Cancel empties the link's game list and joins its chat room again; while the room cannot be
// joined the set-up stays and the session goes on.
TEST_F(VHUIELobbyEventsTest, CancelGoesBackToTheServicesRoomOrStaysWhenItCannot)
{
    RecordingLink link;
    link.mRejoins = false;
    mCommunications.mIsServer = false;
    EXPECT_EQ(Click(kVHSetupCancel), Sent{});
    mUI->RunPass();
    EXPECT_EQ(link.Take(), (Sent{"clear games", "rejoin"}));
    EXPECT_EQ(mManager->GetTopForm(), SetupForm());
    link.mRejoins = true;
    EXPECT_EQ(Click(kVHSetupCancel),
              (Sent{"type " + std::to_string(NEMClientDisconnectionNotification().mMessageType)}));
    mUI->RunPass();
    EXPECT_EQ(link.Take(), (Sent{"clear games", "rejoin"}));
    EXPECT_NE(mManager->GetTopForm(), SetupForm());
}

// A machine that joins a game leaves the service's chat room as its set-up opens; the host and
// the single player stay where they are.
TEST_F(VHUIELobbyEventsTest, AJoiningMachineLeavesTheServicesChatRoom)
{
    RecordingLink link;
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client ? "client" : "host");
        mCommunications.mIsServer = !client;
        UIEvent* const open = client ? static_cast<UIEvent*>(new VHUIELEActivateMultiPlayerClient())
                                     : new VHUIELEActivateMultiPlayerServer();
        open->ProcessEvent(SetupForm(), nullptr);
        open->Dereference();
        DrainTriggers(false);
        EXPECT_EQ(link.Take(), client ? Sent{"leave room"} : Sent{});
    }
}

} // namespace
