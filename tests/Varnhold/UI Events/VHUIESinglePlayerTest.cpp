// The single-player road: player names, the Random Map button (the options from the remembered
// ones, the two players and fourteen open slots each of its own number, the local server started
// and this machine's player seated), the command line's random map (straight into loading, once)
// and the loading screen's rows.
#include "VHUIESinglePlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHCommandLineGame.h"
#include "VHPreferences.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUIEMainScreen.h"
#include "VHUIELoadingScreen.h"
#include "VHUIELobby.h"
#include "VHUIFError.h"
#include "VHWorld.h"

namespace {

// Fixture for the events that start a game without a network. It puts its own local services,
// recording communications and remembered options in place of the globals, so a test can read what
// an event did from mLocal, mCommunications, mLobby and the options being set up.
class VHUIESinglePlayerTest : public VHSetupScreenTest
{
protected:
    void SetUp() override
    {
        VHSetupScreenTest::SetUp();
        // Cleared after the base set-up, so the events start with no global communications object
        // and the recorder is handed to them through the local services.
        gCommunications = nullptr;
        mLocal.mCommunications = &mCommunications;
        VHSetUserInterfaceServices(&mLocal);
        // The pointer found is kept before the global is turned to the fixture's own options;
        // TearDown puts it back, as mLobby ends with the test.
        mSavedLobby = gLobbyGameOptions;
        gLobbyGameOptions = &mLobby;
        mLobby.SetDefaults();
        // Size 4 and a human in entry 6 are marks to look for later: the size has to reach the new
        // game's options, the human must not.
        mLobby.mMapSize = 4;
        mLobby.mPlayers[6].mType = kVHSlotHuman;
    }
    // The command line values are process globals, so they go back to their unset state here, or a
    // random map asked for by one test would still be pending in the next. The base class is torn
    // down last, the reverse of SetUp.
    void TearDown() override
    {
        gLobbyGameOptions = mSavedLobby;
        gCommandLineRandomMap = -1;
        gCommandLineRandomSeed = -1;
        gCommandLineRevealMap = false;
        VHSetupScreenTest::TearDown();
    }
    // Takes over a newly made event: it is processed once against the form and the creation
    // reference is then dropped, so callers pass the result of new and keep no pointer to it.
    void Run(UIEvent* event, UIForm* form)
    {
        event->ProcessEvent(form, nullptr);
        event->Dereference();
    }
    void TypeName(const char* name)
    {
        Control<UIEditBox>(kVHSinglePlayerNameBox, kVHSinglePlayerForm)->SetText(UWideString(name));
    }
    VHLocalServerServices mLocal;
    VHGameOptions mLobby;
    VHGameOptions* mSavedLobby = nullptr;
};

TEST_F(VHUIESinglePlayerTest, NamesAreRefusedByTheirCharactersAndBlanks)
{
    // Blanks are refused in front, at the end and doubled, while a single one between words
    // passes. In the last row the hex escape ends before the n, which is no hex digit, so the name
    // holds the one control character 0x7F.
    const struct
    {
        const char* mName;
        bool mValid;
    } cases[] = {
        {"Ann", true},   {"Ann Lee", true},   {"", false},      {" Ann", false},
        {"Ann ", false}, {"Ann  Lee", false}, {"A\tnn", false}, {"An\"n", false},
        {"An'n", false}, {"An@n", false},     {"An\\n", false}, {"An\x7fn", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VHIsValidName(UWideString(c.mName)), c.mValid) << '"' << c.mName << '"';
}

TEST_F(VHUIESinglePlayerTest, RandomMapSeatsThePlayerOnANewLocalServer)
{
    // A different stored name shows that the typed one replaces it in the preferences.
    gGamePreferences.mSettings.mPlayerName = UWideString("Old");
    TypeName("Ann");
    Run(new VHUIESPERandomMap(), Form(kVHSinglePlayerForm));
    EXPECT_EQ(mLocal.mNewServers, 1);
    EXPECT_EQ(mLocal.mPrepared, 0);
    // Connecting is the one message sent: no start follows and nothing is prepared for loading,
    // because the player goes on to the setup screen first.
    EXPECT_EQ(mCommunications.mSent, (std::vector<std::string>{"connect"}));
    EXPECT_EQ(std::string(gGamePreferences.mSettings.mPlayerName.GetText()), "Ann");
    // The remembered options, for a single player.
    EXPECT_EQ(mOptions.mMapSize, 4u);
    EXPECT_FALSE(mOptions.mMultiplayer);
    const VHGameOptionsPlayer& human = mOptions.mPlayers[0];
    EXPECT_EQ(human.mType, kVHSlotHuman);
    EXPECT_EQ(std::string(human.mName.GetText()), "Ann");
    EXPECT_TRUE(human.mIsLocal && human.mIsReady);
    EXPECT_EQ(human.mColor, 0u);
    const VHGameOptionsPlayer& computer = mOptions.mPlayers[1];
    EXPECT_EQ(computer.mType, kVHSlotComputer);
    EXPECT_EQ(std::string(computer.mName.GetText()), "Computer");
    EXPECT_EQ(computer.mColor, 1u);
    EXPECT_TRUE(!computer.mIsLocal && computer.mIsReady);
    // Every other entry is an open slot of its own number, the remembered human gone.
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(mOptions.mPlayers[s].mSlot, s);
        if (s >= 2) {
            EXPECT_EQ(mOptions.mPlayers[s].mType, kVHSlotEmpty);
        }
    }
    // The setup form's open event tells which kind of game it was opened for; the cast gives null
    // for an event of another type.
    EXPECT_NE(
        dynamic_cast<VHUIELEActivateSinglePlayer*>(SetupForm()->GetFormEvent(kUIFormOpenEvent)),
        nullptr);
}

// The empty box and the bad name take different ways. Empty text gives the seat the name "Human",
// leaves the stored name alone and still starts a server; a name with a refused character stops
// before the server, the messages and the preferences are touched.
TEST_F(VHUIESinglePlayerTest, AnEmptyNamePlaysAsHumanAndAnInvalidOneStopsTheRoad)
{
    gGamePreferences.mSettings.mPlayerName = UWideString("Old");
    TypeName("");
    Run(new VHUIESPERandomMap(), Form(kVHSinglePlayerForm));
    EXPECT_EQ(std::string(mOptions.mPlayers[0].mName.GetText()), "Human");
    EXPECT_EQ(std::string(gGamePreferences.mSettings.mPlayerName.GetText()), "Old");
    EXPECT_EQ(mLocal.mNewServers, 1);

    TypeName("Bad@Name");
    // Emptied so that the check below sees just what the second attempt sends; the server count is
    // not reset and therefore has to stay at 1.
    mCommunications.mSent.clear();
    Run(new VHUIESPERandomMap(), Form(kVHSinglePlayerForm));
    EXPECT_EQ(mLocal.mNewServers, 1);
    EXPECT_TRUE(mCommunications.mSent.empty());
    EXPECT_EQ(std::string(gGamePreferences.mSettings.mPlayerName.GetText()), "Old");
    // The error box is looked up after a pass of the interface, and another pass follows the press
    // so that the box is dealt with before the test ends.
    mUI->RunPass();
    const auto* const box = dynamic_cast<const VHUIFError*>(mManager->GetTopForm());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(box->GetText().GetText()), "Player Name is Invalid");
    const_cast<VHUIFError*>(box)->Press(0);
    mUI->RunPass();
}

TEST_F(VHUIESinglePlayerTest, TheCommandLinesRandomMapStartsLoadingOnce)
{
    const struct
    {
        // Seed 0 counts as given; -1 stands for no seed, and then just the start of the message
        // can be compared because the number is not fixed by the test.
        int64_t mSeed;
        bool mSeedGiven;
    } cases[] = {{0, true}, {77, true}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mSeed);
        mCommunications.mSent.clear();
        mLocal.mPrepared = 0;
        gCommandLineRandomMap = 2;
        gCommandLineRandomSeed = c.mSeed;
        // Set to false before each run, so the true found afterwards comes from the event itself.
        gCommandLineRevealMap = false;
        Run(new VHUIEMSEStartRandomMap(), Form(kVHMainScreenForm));
        ASSERT_EQ(mCommunications.mSent.size(), 1u);
        if (c.mSeedGiven)
            EXPECT_EQ(mCommunications.mSent[0], "start 1 " + std::to_string(c.mSeed));
        else
            EXPECT_EQ(mCommunications.mSent[0].rfind("start 1 ", 0), 0u);
        EXPECT_EQ(mLocal.mPrepared, 1);
        EXPECT_EQ(mOptions.mMapSize, 2u);
        EXPECT_EQ(mOptions.mPlayers[0].mType, kVHSlotHuman);
        EXPECT_EQ(mOptions.mPlayers[1].mType, kVHSlotComputer);
        EXPECT_EQ(mOptions.mPlayers[5].mSlot, 5u);
        EXPECT_TRUE(gCommandLineRevealMap);
        EXPECT_EQ(gCommandLineRandomMap, -1);
        // A second run finds the command line's value gone.
        Run(new VHUIEMSEStartRandomMap(), Form(kVHMainScreenForm));
        // The list was not emptied between the two runs, so a second start would make its size 2.
        EXPECT_EQ(mCommunications.mSent.size(), 1u);
    }
}

TEST_F(VHUIESinglePlayerTest, TheLoadingScreenShowsARowPerPersonOfAGameOfSeveral)
{
    const struct
    {
        unsigned long mMachines;
        unsigned long mRows;
    } cases[] = {{1, 0}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMachines);
        SeatSinglePlayer();
        mOptions.mPlayers[2].mType = kVHSlotObserver;
        mOptions.mPlayers[2].mName = UWideString("Eve");
        mOptions.mPlayers[4].mType = kVHSlotHuman;
        mOptions.mPlayers[4].mName = UWideString("Bob");
        mOptions.mPlayers[4].mIsLocal = true;
        // The local mark moves from entry 0 to Bob in entry 4, which keeps the local player's row,
        // its entry and row 0 three different numbers or places.
        mOptions.mPlayers[0].mIsLocal = false;
        gCommunications = &mCommunications;
        mCommunications.mNumberOfMachines = static_cast<uint8_t>(c.mMachines);
        // A known value to start from: with one machine it has to stay -1, which shows that the
        // event did not touch it.
        mUI->mLocalPlayerSlot = -1;
        Run(new VHUIESSEOpen(), Form(kVHLoadingForm));
        UIForm* const loading = Form(kVHLoadingForm);
        for (unsigned long row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            // Controls of a row have consecutive numbers from the first label and the first bar.
            // Four rows are looked at for three persons, so the row after the last used one is
            // checked to be hidden.
            EXPECT_EQ(loading->GetControl(kVHLoadingNameLabel + row)->GetDisplayMode() != 0,
                      row < c.mRows);
            EXPECT_EQ(loading->GetControl(kVHLoadingBar + row)->GetDisplayMode() != 0,
                      row < c.mRows);
        }
        if (c.mRows == 0) {
            EXPECT_EQ(mUI->mLocalPlayerSlot, -1);
            continue;
        }
        const auto name = [&](unsigned long row) {
            return std::string(Control<UITextLabel>(kVHLoadingNameLabel + row, kVHLoadingForm)
                                   ->GetText()
                                   .GetText());
        };
        // Rows are packed: entries 0, 2 and 4 fill rows 0, 1 and 2, the computer and the empty
        // entry between them taking none. Bob's row is 2 although his entry is 4.
        EXPECT_EQ(name(0), "Ann");
        EXPECT_EQ(name(1), "Eve");
        EXPECT_EQ(name(2), "Bob");
        // This machine's player is the third row.
        EXPECT_EQ(mUI->mLocalPlayerSlot, 2);
    }
}

} // namespace
