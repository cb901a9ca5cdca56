// The headless screens' bare main game form, which is no form of the stack, follows the stack as
// the forms table's form does in a window: a form pushed over the game deactivates it in the
// next pass (back to normal play, the cursor kind held), and the empty stack activates it again,
// once each. The set-up of the command line's game is played through the set-up form's controls.
// The main screen is the tables' form 12.
#include "VHHeadlessScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIForm.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUIELobby.h"
#include "VHUIEMainScreen.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

class VHHeadlessScreensTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mMenu = new UIForm(28);
        mManager->AddForm(mMenu);
    }
    void TearDown() override
    {
        gUIManager = nullptr;
        delete mManager;
        VHUserInterfaceTest::TearDown();
    }

    VHUIManager* mManager = nullptr;
    UIForm* mMenu = nullptr;
};

// The main screen is the tables' form 12 itself; tables without it get a bare form 12 that
// carries the screen's open event alone (the command line's game still starts through it).
TEST_F(VHHeadlessScreensTest, TheMainScreenIsTheTablesFormElseABareFormWithTheOpenEvent)
{
    // The manager keeps the forms it is given: the bare case comes first.
    for (const bool tables : {false, true}) {
        SCOPED_TRACE(tables);
        UIForm* const form = tables ? new UIForm(12) : nullptr;
        if (form != nullptr)
            mManager->AddForm(form);
        VHHeadlessScreens screens;
        screens.OpenMainScreen();
        UIForm* const top = mManager->GetTopForm();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->GetID(), 12);
        if (tables) {
            EXPECT_EQ(top, form);
        } else {
            EXPECT_NE(dynamic_cast<VHUIEMSEOpen*>(top->GetFormEvent(kUIFormOpenEvent)), nullptr);
            EXPECT_EQ(top->GetControlCount(), 0u);
        }
        mManager->Pop();
    }
}

TEST_F(VHHeadlessScreensTest, TheBareMainGameFormIsDeactivatedUnderAPushedFormAndActivatedAfter)
{
    VHHeadlessScreens screens;
    screens.ShowMainScreen(false);
    VHUIFMainGame* const game = screens.GetMainGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->GetIsOpen());
    EXPECT_EQ(mManager->GetTopForm(), nullptr);
    ASSERT_TRUE(game->SetUIState(11));
    // Nothing covers the game: a pass leaves it as it is.
    screens.Pass();
    EXPECT_EQ(game->GetUIState(), 11);
    EXPECT_FALSE(game->GetCursorKindHeld());

    mManager->Push(mMenu);
    screens.Pass();
    EXPECT_EQ(game->GetUIState(), 0);
    EXPECT_TRUE(game->GetCursorKindHeld());
    // Covered still: not deactivated again.
    ASSERT_TRUE(game->SetUIState(11));
    screens.Pass();
    EXPECT_EQ(game->GetUIState(), 11);

    mManager->Pop();
    screens.Pass();
    EXPECT_FALSE(game->GetCursorKindHeld());
    EXPECT_EQ(game->GetUIState(), 11);
    // A second pass over the empty stack changes nothing; a second cover deactivates again.
    screens.Pass();
    EXPECT_FALSE(game->GetCursorKindHeld());
    mManager->Push(mMenu);
    screens.Pass();
    EXPECT_TRUE(game->GetCursorKindHeld());
    mManager->Pop();
    screens.Pass();
    EXPECT_FALSE(game->GetCursorKindHeld());
    game->Close();
    EXPECT_FALSE(gGameScreenActive.load());
}

// The set-up of a game of the command line, played by the screens' passes through the set-up
// form's own controls: each case seats and readies the other humans between passes as their
// machines would, and lists every message the passes' control changes sent, in order.
class VHHeadlessSetUpTest : public VHSetupScreenTest
{
protected:
    // The messages sent by one pass of the screens and the triggers it queued; a start's seed
    // is left out.
    std::vector<std::string> Pass(VHHeadlessScreens& screens)
    {
        mCommunications.mSent.clear();
        screens.Pass();
        DrainTriggers();
        std::vector<std::string> sent;
        for (const std::string& line : mCommunications.mSent)
            sent.push_back(line.rfind("start ", 0) == 0 ? line.substr(0, line.rfind(' ')) : line);
        return sent;
    }
};

TEST_F(VHHeadlessSetUpTest, TheCommandLinesSetUpIsPlayedThroughTheSetUpFormsControls)
{
    using Sent = std::vector<std::string>;
    struct Step
    {
        // Before the pass: the slots whose humans sit down (not ready), and those made ready.
        std::vector<unsigned long> mSeated;
        std::vector<unsigned long> mReady;
        Sent mSent;
    };
    struct Case
    {
        const char* mName;
        bool mHost;
        unsigned long mStartPlayers;
        unsigned long mLocal;
        std::vector<Step> mSteps;
    };
    const Case cases[] = {
        {"the host alone gets a computer player, is ready and starts",
         true,
         1,
         0,
         {{{}, {}, {"P 0 1 0"}},
          {{}, {}, {"P 5 0 1", "P 5 1 1"}},
          {{}, {}, {"start 1"}},
          {{}, {}, {}}}},
        {"a host of three opens a seat, waits for its humans and their readiness",
         true,
         3,
         0,
         {{{}, {}, {"P 0 2 3"}},
          {{}, {}, {}},
          {{1}, {}, {}},
          {{2}, {}, {"P 5 0 1"}},
          {{}, {1}, {}},
          {{}, {2}, {"start 3"}},
          {{}, {}, {}}}},
        {"a client is ready once seated and never starts",
         false,
         1,
         2,
         {{{}, {}, {"P 5 2 1"}}, {{}, {}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mCommunications.mIsServer = c.mHost;
        mOptions.SetDefaults();
        mOptions.mMultiplayer = true;
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
            VHGameOptionsPlayer entry;
            entry.mSlot = s;
            entry.mColor = kVHDefaultPlayerColors[s];
            entry.mCitizenBonus = 1;
            entry.mType = s == 0 || s == c.mLocal ? kVHSlotHuman
                          : s == 1                ? kVHSlotEmpty
                                                  : kVHSlotNotPlaying;
            entry.mName = UWideString(s == c.mLocal ? "Local" : "Other");
            entry.mIsLocal = s == c.mLocal;
            mOptions.mPlayers[s] = entry;
        }
        while (mManager->GetTopForm() != nullptr)
            mManager->Pop();
        mManager->Push(SetupForm());
        UIEvent* const open = c.mHost
                                  ? static_cast<UIEvent*>(new VHUIELEActivateMultiPlayerServer())
                                  : static_cast<UIEvent*>(new VHUIELEActivateMultiPlayerClient());
        open->ProcessEvent(SetupForm(), nullptr);
        open->Dereference();
        DrainTriggers(false);
        VHHeadlessScreens screens;
        screens.PlayCommandLineSetUp(c.mHost);
        screens.mStartPlayers = c.mStartPlayers;
        for (size_t i = 0; i < c.mSteps.size(); ++i) {
            SCOPED_TRACE("pass " + std::to_string(i + 1));
            const Step& step = c.mSteps[i];
            for (const unsigned long s : step.mSeated) {
                mOptions.mPlayers[s].mType = kVHSlotHuman;
                mOptions.mPlayers[s].mName = UWideString(("Joiner " + std::to_string(s)).c_str());
            }
            for (const unsigned long s : step.mReady)
                mOptions.mPlayers[s].mIsReady = true;
            if (!step.mSeated.empty() || !step.mReady.empty()) {
                LobbyRefresh();
                DrainTriggers(false);
            }
            EXPECT_EQ(Pass(screens), step.mSent);
        }
        EXPECT_EQ(screens.GetSetUpRole() == VHHeadlessScreens::SetUpRole::kNone, c.mHost);
    }
}

} // namespace
