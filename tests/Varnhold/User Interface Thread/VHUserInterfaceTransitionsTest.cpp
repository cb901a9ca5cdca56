// The game and editor transitions against a recording server, world and graphics thread: each
// handler's steps in order, the forms it leaves on the stack, the boot action of a cancelled game
// and the scenario test of a loaded file's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "UIForm.h"
#include "VHABootClientFromCanceledGame.h"
#include "VHUIFError.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Stands in for the game behind the transitions: a step that acts adds one word to mLog, and a
// question such as IsServer answers from a public field the test sets. Words that are not logged
// here, such as "pause", "screen", "write" and "resume", come from the base recorder, so both
// kinds share one log and an expected string fixes the order between them.
class VHRecordingGame : public VHRecordingServices
{
public:
    void PauseSimulation() override { mLog.push_back("simpause"); }
    void StartSimulation() override { mLog.push_back("simstart"); }
    void NewServer() override { mLog.push_back("server"); }
    void NewClient() override { mLog.push_back("client"); }
    bool HasCommunications() override { return mHasCommunications; }
    bool IsClientHostGone() override { return mHostGone; }
    void DisconnectClient() override { mLog.push_back("disconnect"); }
    void PrepareLocalServer() override { mLog.push_back("prepare"); }
    bool ReadSavedGameHeader(const FSFileSpec&) override
    {
        // Logged before the answer is given, so an unreadable file still leaves "header" as proof
        // that it was tried.
        mLog.push_back("header");
        return mHeaderReadable;
    }
    void SetLoadGameOptions(long gameType, const FSFileSpec& file) override
    {
        // The game type is joined to the word, so a wrong type fails the comparison of steps: type
        // 2 gives "options2", type 1 gives "options1".
        mLog.push_back("options" + std::to_string(gameType));
        mOptionsFile = file.GetFile().GetText();
    }
    void PostLoadGame(bool first, bool second) override
    {
        // The two flags become digits: true and false give "load10", which a restart expects,
        // while both true give "load11", as for a saved game.
        mLog.push_back(std::string("load") + (first ? "1" : "0") + (second ? "1" : "0"));
    }
    void ClearGameState() override { mLog.push_back("clear"); }
    void UnloadGameMedia() override { mLog.push_back("unload"); }
    void SetGameScreenActive(bool active) override
    {
        mLog.push_back(active ? "active" : "inactive");
    }
    void ReleaseScene() override { mLog.push_back("scene"); }
    void ClearWorld() override { mLog.push_back("world"); }
    bool HasPostGameRecords() override { return mPostGameRecords; }
    bool IsLobbyOpen() override { return mLobbyOpen; }
    void SetLobbyQuitFlag() override { mLog.push_back("lobbyquit"); }
    bool LoadTestScenario() override
    {
        mLog.push_back("scenario");
        return mScenarioLoads;
    }
    void StopOneShotSounds() override { mLog.push_back("oneshots"); }
    void RefreshMiniMap() override { mLog.push_back("minimap"); }
    bool IsServer() override { return mIsServer; }
    void PauseServerGame() override { mLog.push_back("pausegame"); }
    void PauseGameSounds() override { mLog.push_back("sounds"); }
    void ClearChatLog() override { mLog.push_back("chat"); }
    void PrepareMapForSave() override { mLog.push_back("mapsave"); }
    void BuildContinentRegions() override { mLog.push_back("regions"); }
    bool SaveTestScenario() override
    {
        mLog.push_back("save");
        return mSaves;
    }
    void RestartPlayers() override { mLog.push_back("players"); }
    void SetGameView(long left, long top, long right, long bottom) override
    {
        mLog.push_back("view");
        mView = {left, top, right, bottom};
    }
    void RestartAmbientSounds() override { mLog.push_back("ambient"); }
    void StartMusic() override { mLog.push_back("music"); }

    std::string mOptionsFile;
    // The defaults describe a game without a client or server role whose files can be read and
    // saved, so a test sets just what departs from that. The values last for the whole test, not
    // for one row of its table.
    bool mHasCommunications = false;
    bool mHostGone = false;
    bool mHeaderReadable = true;
    bool mPostGameRecords = true;
    bool mLobbyOpen = false;
    bool mScenarioLoads = true;
    bool mIsServer = false;
    bool mSaves = true;
    std::vector<long> mView;
};

class VHUserInterfaceTransitionsTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the recorder installed after it is the one in effect.
        VHUserInterfaceTest::SetUp();
        VHSetUserInterfaceServices(&mGame);
    }
    void TearDown() override
    {
        // Null when a test made no manager or has already deleted its own. The global is cleared
        // before the delete so that it never points at a destroyed manager.
        if (mManager != nullptr) {
            gUIManager = nullptr;
            delete mManager;
        }
        VHUserInterfaceTest::TearDown();
    }
    // A form manager with forms of the ids given, pushed from the first.
    void MakeStack(std::initializer_list<long> stack)
    {
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        // Forms are added whether or not they start on the stack, because a handler may bring up
        // one that the test did not push, such as 23 or 25.
        for (const long id : {11L, 12L, 13L, 19L, 23L, 25L, 26L}) {
            auto* const form = new UIForm(id);
            mManager->AddForm(form);
            if (id == 11)
                mManager->SetMainGameForm(form);
        }
        for (const long id : stack)
            mManager->Push(mManager->GetFormByID(id));
    }
    std::string StackIDs() const
    {
        // Lists the stack from the bottom up with single spaces: pushing 12 and then 11 reads "12
        // 11", with 11 on top.
        std::string ids;
        for (const UIForm* form : mManager->GetForms())
            ids += (ids.empty() ? "" : " ") + std::to_string(form->GetID());
        return ids;
    }
    void Handle(unsigned long id, uintptr_t first = 0)
    {
        // The log is emptied first, so Steps() afterwards holds this message alone. The handler is
        // called directly, without a pass, so whatever it posts is still waiting when this
        // returns.
        mGame.mLog.clear();
        mUI->HandleMessage(id, first, 0);
    }

    VHRecordingGame mGame;
    VHUIManager* mManager = nullptr;
};

TEST_F(VHUserInterfaceTransitionsTest, EachHandlerStopsChangesAndResumesInItsOrder)
{
    struct Case
    {
        const char* mName;
        unsigned long mId;
        uintptr_t mFirst;
        bool mHasCommunications;
        const char* mSteps;
    };
    // "write" and "-write" bracket the work done under the write hold, so a step that slips
    // outside it changes the string. Cancelling and closing the editor differ in order: the first
    // pauses the simulation before unloading, the second unloads first. With a client, "client"
    // comes before the scene is released.
    const Case cases[] = {
        {"start loading", kVHUIMStartLoading, 0, false,
         "pause screen write active -write load00 resume"},
        {"start loading from the editor", kVHUIMStartLoadingFromEditor, 0, false,
         "pause screen write inactive -write load00 resume"},
        {"restart", kVHUIMRestartGame, 0, false,
         "pause simpause server scene write world inactive -write write active -write prepare "
         "load10 resume"},
        {"cancel", kVHUIMCancelGame, 0, false,
         "pause simpause unload scene write world inactive -write screen resume"},
        {"cancel with a client", kVHUIMCancelGame, 0, true,
         "pause simpause unload client scene write world inactive -write screen resume"},
        {"close the editor", kVHUIMLeaveScenarioEditor, 0, true,
         "pause unload simpause client scene write world inactive -write screen resume"},
        {"loading failed", kVHUIMLoadGameFailed, 0, false, "pause screen resume"},
        {"a client's loading failed", kVHUIMLoadGameFailed, 1, false,
         "pause screen lobbyquit disconnect client resume"},
    };
    for (const Case& c : cases) {
        // Set for every row, since the recorder outlives the row and would otherwise keep the
        // value of the one before.
        mGame.mHasCommunications = c.mHasCommunications;
        Handle(c.mId, c.mFirst);
        EXPECT_EQ(mGame.Steps(), c.mSteps) << c.mName;
        // Checks the state as well as the log: a handler that paused twice and resumed once must
        // not leave the graphics held.
        EXPECT_FALSE(mGame.mGraphicsPaused) << c.mName;
    }
}

TEST_F(VHUserInterfaceTransitionsTest, ASavedGameLoadsOnANewServerAndAScenarioByItsEnding)
{
    struct Case
    {
        const char* mFile;
        const char* mOptions;
    };
    const Case cases[] = {
        {"Saved Games\\first.vhs", "options2"},
        {"Scenarios\\map.scn", "options1"},
        {"Scenarios\\MAP.SCN", "options1"},
        // Containing the extension is not ending with it.
        {"Saved Games\\old.scn.vhs", "options2"},
    };
    for (const Case& c : cases) {
        mGame.mLog.clear();
        // Posting does no loading yet; the pass that follows delivers the request.
        mUI->PostLoadSavedGame(FSFileSpec(UString(c.mFile)));
        mUI->RunPass();
        const std::string steps = std::string("header pause simpause server clear prepare ") +
                                  c.mOptions + " load11 resume";
        // Whatever the pass logs before the header is read is cut off. From there the match runs
        // to the end of the log, so a step after "resume" fails too.
        EXPECT_EQ(mGame.Steps().substr(mGame.Steps().find("header")), steps) << c.mFile;
    }
}

TEST_F(VHUserInterfaceTransitionsTest, AnUnreadableSavedGameShowsTheBoxAndChangesNothing)
{
    MakeStack({12});
    mGame.mHeaderReadable = false;
    mGame.mLog.clear();
    mUI->PostLoadSavedGame(FSFileSpec(UString("Saved Games\\bad.vhs")));
    mUI->RunPass();
    const std::string steps = mGame.Steps();
    // Shows that the load was really attempted; without this the absences checked next would also
    // hold if nothing had run.
    EXPECT_NE(steps.find("header"), std::string::npos);
    // These are searches for parts of the text, so "pause" also catches "simpause" and
    // "pausegame".
    for (const char* change : {"pause", "simpause", "server", "clear", "load11"})
        EXPECT_EQ(steps.find(change), std::string::npos) << change;
    // The message box comes on top of the screen it was opened from; its button takes it away.
    mUI->RunPass();
    // Asserted rather than expected, because the box is used through this pointer below.
    auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(mManager->GetForms().size(), 2u);
    box->Press(0);
    mUI->RunPass();
    EXPECT_EQ(StackIDs(), "12");
}

TEST_F(VHUserInterfaceTransitionsTest, StartingToLoadReplacesTheSetupScreensAndCoversTheOthers)
{
    struct Case
    {
        // The form on top when loading starts. 26, 13 and 19 give way to the loading form 23,
        // while 25 stays beneath it: 12 and 25 become "12 25 23".
        long mTop;
        const char* mStack;
    };
    const Case cases[] = {
        {26, "12 23"},
        {13, "12 23"},
        {19, "12 23"},
        {25, "12 25 23"},
    };
    for (const Case& c : cases) {
        MakeStack({12, c.mTop});
        Handle(kVHUIMStartLoading);
        EXPECT_EQ(StackIDs(), c.mStack) << "top form " << c.mTop;
        // The next row builds its own manager, so this one goes here. Nulling mManager keeps
        // TearDown from deleting it a second time.
        gUIManager = nullptr;
        delete mManager;
        mManager = nullptr;
    }
}

TEST_F(VHUserInterfaceTransitionsTest, CancellingShowsTheSummaryOnlyWhenAPlayerWasRecorded)
{
    struct Case
    {
        bool mRecorded;
        const char* mStack;
    };
    const Case cases[] = {
        {true, "12 25"},
        // No summary of a game without players: back to the screen below.
        {false, "12"},
    };
    for (const Case& c : cases) {
        // The game is cancelled with form 23 still over the main game form 11. Both must go,
        // whichever way the row ends.
        MakeStack({12, 11, 23});
        mGame.mPostGameRecords = c.mRecorded;
        Handle(kVHUIMCancelGame);
        EXPECT_EQ(StackIDs(), c.mStack) << "recorded " << c.mRecorded;
        // With the host still there, cancelling must not queue a boot action.
        EXPECT_EQ(mUI->GetActionCount(), 0u);
        gUIManager = nullptr;
        delete mManager;
        mManager = nullptr;
    }
}

TEST_F(VHUserInterfaceTransitionsTest, ALostHostBootsThePlayerWithTheLobbysOwnReport)
{
    struct Case
    {
        bool mLobbyOpen;
        long mMessageID;
        // Ends with a space of its own, so that the empty string of the other row leaves the
        // joined steps correctly spaced.
        const char* mLobbyStep;
    };
    const Case cases[] = {
        {false, 10011, ""},
        // The lobby reports the end of the game itself.
        {true, 0, "lobbyquit "},
    };
    for (const Case& c : cases) {
        MakeStack({12, 11});
        mGame.mHostGone = true;
        mGame.mHasCommunications = true;
        mGame.mLobbyOpen = c.mLobbyOpen;
        Handle(kVHUIMCancelGame);
        EXPECT_EQ(mGame.Steps(), std::string("pause simpause unload client ") + c.mLobbyStep +
                                     "scene write world inactive -write screen resume");
        // mPostGameRecords is still true here, yet form 25 does not appear: a lost host leaves out
        // the summary that an ordinary cancel would show.
        EXPECT_EQ(StackIDs(), "12");
        // No pass has run since the handler, so the action is still queued and can be examined.
        const auto* const boot =
            dynamic_cast<const VHABootClientFromCanceledGame*>(mUI->GetNewestAction());
        ASSERT_NE(boot, nullptr);
        EXPECT_EQ(boot->mMessageID, c.mMessageID);
        EXPECT_TRUE(boot->mFlag);
        EXPECT_FALSE(boot->mUndoable);
        // Drops the unplayed action so that the next row finds its own as the newest.
        mUI->ClearActionQueues();
        gUIManager = nullptr;
        delete mManager;
        mManager = nullptr;
    }
}

TEST_F(VHUserInterfaceTransitionsTest, LeavingTheMapEmptiesTheQueuesAndRestartShowsTheLoadingScreen)
{
    MakeStack({12, 11});
    auto* const action = new VHABootClientFromCanceledGame(0, false);
    mUI->PostAction(action);
    // Gives up the test's own reference once the action is posted, leaving the queue to hold it
    // until the restart empties it.
    action->Dereference();
    Handle(kVHUIMRestartGame);
    EXPECT_EQ(mUI->GetActionCount(), 0u);
    EXPECT_EQ(StackIDs(), "12 23");
}

TEST_F(VHUserInterfaceTransitionsTest, TheEditorOpensOverTheGameAndItsTestPlaysRunTheGame)
{
    struct Case
    {
        const char* mName;
        unsigned long mId;
        uintptr_t mFirst;
        const char* mSteps;
        const char* mStack;
    };
    // Entering with a first argument of 1 loads the default scenario; with 0 it stops the one-shot
    // sounds instead. The two test plays end alike but set the view and refresh the map in
    // opposite orders, and just the second prepares the map and saves.
    const Case cases[] = {
        {"enter with the default scenario", kVHUIMEnterScenarioEditor, 1,
         "pause screen write inactive scenario minimap -write pausegame sounds chat resume",
         "12 40"},
        {"enter on the current data", kVHUIMEnterScenarioEditor, 0,
         "pause screen write inactive oneshots minimap -write pausegame sounds chat resume",
         "12 40"},
        {"test play", kVHUIMTestScenario, 0,
         "pause write active regions players -write screen write minimap view -write ambient "
         "resume simstart music",
         "12 11"},
        {"save and test", kVHUIMSaveAndTestScenario, 0,
         "pause write active mapsave regions save players -write screen write view minimap -write "
         "ambient resume simstart music",
         "12 11"},
    };
    for (const Case& c : cases) {
        MakeStack({12, 11});
        auto* const editor = new UIForm(40);
        mManager->AddForm(editor);
        mManager->SetScenarioEditor(editor);
        // A test play starts from the editor, so 40 takes the place of 11 first and the handler
        // has to bring 11 back. Entering starts from the game itself.
        if (c.mId != kVHUIMEnterScenarioEditor)
            mManager->SwapForm(editor);
        // Entering is expected to log "pausegame" on a server; the test plays must not log it even
        // with this set.
        mGame.mIsServer = true;
        Handle(c.mId, c.mFirst);
        EXPECT_EQ(mGame.Steps(), c.mSteps) << c.mName;
        EXPECT_EQ(StackIDs(), c.mStack) << c.mName;
        EXPECT_FALSE(mGame.mGraphicsPaused) << c.mName;
        // Entering sets no view. For a test play the edges 0, 35, 1600 and 1085 make an area 1600
        // wide and 1050 high, starting 35 below the top.
        if (c.mId != kVHUIMEnterScenarioEditor) {
            EXPECT_EQ(mGame.mView, (std::vector<long>{0, 35, 1600, 1085})) << c.mName;
        }
        gUIManager = nullptr;
        delete mManager;
        mManager = nullptr;
    }
}

TEST_F(VHUserInterfaceTransitionsTest, TwoTestPlaysInARowRunTheSameSteps)
{
    MakeStack({12, 11});
    Handle(kVHUIMSaveAndTestScenario);
    // Copied because the next Handle empties the log. The second run starts from whatever the
    // first left behind, so a leftover hold or form would show as a difference.
    const std::string first = mGame.Steps();
    Handle(kVHUIMSaveAndTestScenario);
    EXPECT_EQ(mGame.Steps(), first);
    EXPECT_EQ(StackIDs(), "12 11");
}

TEST_F(VHUserInterfaceTransitionsTest, AFailedLoadOrSaveIsShownAndTheEditorOrGameStillOpens)
{
    struct Case
    {
        unsigned long mId;
        uintptr_t mFirst;
        // The form expected below the error box, and on top again once the box is closed.
        long mUnder;
    };
    const Case cases[] = {
        {kVHUIMEnterScenarioEditor, 1, 40},
        {kVHUIMSaveAndTestScenario, 0, 11},
    };
    for (const Case& c : cases) {
        MakeStack({12, 11});
        auto* const editor = new UIForm(40);
        mManager->AddForm(editor);
        mManager->SetScenarioEditor(editor);
        // Both failures are set for both rows; entering meets the load and saving meets the save.
        mGame.mScenarioLoads = false;
        mGame.mSaves = false;
        Handle(c.mId, c.mFirst);
        // Right after the handler the stack has no box yet; it comes up in the next pass, above
        // the form that opened regardless.
        EXPECT_EQ(StackIDs(), "12 " + std::to_string(c.mUnder)) << "message " << c.mId;
        mUI->RunPass();
        auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
        ASSERT_NE(box, nullptr) << "message " << c.mId;
        box->Press(0);
        mUI->RunPass();
        EXPECT_EQ(StackIDs(), "12 " + std::to_string(c.mUnder)) << "message " << c.mId;
        gUIManager = nullptr;
        delete mManager;
        mManager = nullptr;
    }
}

// The check needs the name alone, so no fixture is used. The dot is part of the ending: ".scn" by
// itself counts and "scn" does not, and "map.scn.vhs" fails because it ends in ".vhs".
TEST(VHScenarioFileNameTest, OnlyTheEndingInAnyCaseMakesAScenario)
{
    const std::pair<const char*, bool> cases[] = {
        {"map.scn", true}, {"MAP.Scn", true}, {"map.scn.vhs", false},
        {"scn", false},    {"", false},       {".scn", true},
    };
    for (const auto& [name, scenario] : cases)
        EXPECT_EQ(VHIsScenarioFileName(UString(name)), scenario) << name;
}

} // namespace
