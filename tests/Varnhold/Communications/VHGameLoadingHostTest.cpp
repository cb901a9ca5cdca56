// The game's side of a load reports progress to the other machines only in a session of several
// humans, once per fifth of the load, with the row of this machine's own entry; a load that fails
// gives the loader's text to the interface as a load failure, which shows it in a modal box; a
// game read from a file is created and started with the world's loading flag up.
#include <gtest/gtest.h>

#include "VHDataPreLoading.h"
#include "VHGameLoadingHost.h"
#include "VHGameOptions.h"
#include "VHMessageTestSupport.h"
#include "VHSessionTestSupport.h"
#include "VHWorld.h"

namespace {

class VHGameLoadingHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = *gGameOptions;
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
        // Humans in slots 0, 2 and 5; this machine's entry is slot 2: row 1.
        for (const unsigned long slot : {0ul, 2ul, 5ul}) {
            gGameOptions->mPlayers[slot].mType = kVHSlotHuman;
        }
        gGameOptions->mPlayers[2].mIsLocal = true;
    }
    void TearDown() override { *gGameOptions = mSaved; }

    VHGameOptions mSaved;
};

TEST_F(VHGameLoadingHostTest, ProgressGoesToEveryMachineOncePerFifthInASessionOnly)
{
    struct Case
    {
        uint8_t mHumans;
        std::vector<std::string> mSent;
    };
    // Body: the selection byte, the row, the percentage.
    const Case cases[] = {
        {1, {}},
        {3,
         {"148/255:000100000014000000", "148/255:000100000028000000",
          "148/255:000100000064000000"}},
    };
    for (const Case& c : cases) {
        VHFakeCommunications communications(true);
        communications.mNumberOfMachines = c.mHumans;
        VHGameLoadingHost host;
        for (const float fraction : {0.0f, 0.19f, 0.2f, 0.39f, 0.4f, 0.5f, 1.0f}) {
            host.SetLoadProgress(fraction);
        }
        EXPECT_EQ(c.mSent, communications.mInputs) << int(c.mHumans);
    }
}

// The interface told of failed loads, whose default form is a modal message box.
class LoadFailureInterface : public VHSessionTest::SessionInterface
{
public:
    void ReportGameLoadFailure(const UWideString& text) override
    {
        Add(std::string("load failure ") + text.GetText());
        VHPresentationHost::ReportGameLoadFailure(text);
    }
};

TEST_F(VHGameLoadingHostTest, AMissingSavedGameFailsWithTheLoadersTextAsALoadFailure)
{
    gGameOptions->mGameType = kVHGameSavedGame;
    gGameOptions->mMapType = UWideString("no-such-save.vhs");
    LoadFailureInterface ui;
    VHGameLoadingHost host;
    UWideString error;
    EXPECT_FALSE(host.CreateGameState(error));
    EXPECT_STREQ(error.GetText(), "The file couldn't be opened.");
    host.DisplayLoadFailure(error, nullptr);
    EXPECT_EQ(ui.Calls(), (std::vector<std::string>{"load failure The file couldn't be opened.",
                                                    "modal The file couldn't be opened."}));
}

// The game's host with a game that is made without a file: it notes whether the world is told it
// loads a saved game while the game starts.
class StartNotingHost : public VHGameLoadingHost
{
public:
    void LoadGameMedia() override {}
    bool CreateGameState(UWideString&) override { return true; }
    void StartGame() override { mLoadingAtStart.push_back(gLoadingSavedGame.load()); }
    bool ModHasProperties() override { return false; }
    void ResumeGraphics() override {}
    void ResetGameState() override {}
    bool HasMoreThanOnePlayer() override { return false; }
    void SendStartLoadingResponse() override {}
    bool IsClient() override { return false; }

    std::vector<bool> mLoadingAtStart;
};

TEST_F(VHGameLoadingHostTest, AGameReadFromAFileStartsWithTheLoadingFlagUpAndARandomMapWithItDown)
{
    // The world replays the epochs a loaded game's players are in while it starts: only the flag
    // tells a computer player that these are not new epochs reached.
    StartNotingHost host;
    VHDataPreLoadingSetHost(&host);
    {
        VHDataPreLoading loading(0);
        for (const uint64_t kind : {0u, 1u, 2u, 4u, 5u}) {
            gGameOptions->mGameType = kind;
            ASSERT_EQ(loading.PostLoadGame(true, false), keseOK);
            ASSERT_EQ(loading.WaitForMessageQueue(), keseOK);
            EXPECT_FALSE(gLoadingSavedGame.load()) << kind;
        }
        ASSERT_EQ(loading.PostQuit(), keseOK);
        ASSERT_EQ(loading.WaitForThreadDone(), keseOK);
    }
    VHDataPreLoadingSetHost(nullptr);
    EXPECT_EQ(host.mLoadingAtStart, (std::vector<bool>{false, true, true, true, false}));
}

} // namespace
