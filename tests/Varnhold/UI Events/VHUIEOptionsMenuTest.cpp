// The in-game options menu: which of its eleven buttons the host, multiplayer, editor and
// observer situations show, the Pause and last buttons' texts, and what each button does: the
// thread messages, user actions and game messages it leaves, the questions it asks first and
// the refusals (a client's save, an exit during a host migration, a client's return to editor).
#include "VHUIEOptionsMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "NEEngineMessages.h"
#include "NESynchronousCommunications.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UResourceFile.h"
#include "VHARemovePlayer.h"
#include "VHAUserPauseGame.h"
#include "VHMPlayerStateMessages.h"
#include "VHUIFError.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// A communications object whose role, turn count and multiplayer flag a test sets; it records
// the type of every message handed to it.
class MenuCommunications : public NESynchronousCommunications
{
public:
    MenuCommunications() : NESynchronousCommunications(0) {}
    // Removing a player does nothing here. The exit test looks at the user action that was queued
    // instead.
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    // The turn count comes straight from mTick, so a test ends the running game by setting mTick
    // to 0.
    uint64_t GetCurrentCommunicationsTick() override { return mTick; }
    // Client and server are both derived from mHost, so exactly one of the two is true at any
    // moment.
    bool IsClient() override { return !mHost; }
    bool IsServer() override { return mHost; }
    // Guaranteed input takes the same path as ordinary input, so mTypes keeps one common order for
    // both. The overload below ignores its second argument, which is why the 255 has no effect.
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        return ProcessLocalUserInput(message, 255);
    }
    // Takes over the caller's reference. The type and the notice are read first because the
    // message may be gone after Dereference.
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t) override
    {
        mTypes.push_back(message->mMessageType);
        if (auto* const notice = dynamic_cast<NEMClientDisconnectionNotification*>(message))
            mInGameNotices += notice->mInGame;
        message->Dereference();
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}

    // The defaults describe the host of a running game. Tests change only the part they are about,
    // and may do so after the menu is open.
    bool mHost = true;
    uint64_t mTick = 10;
    std::vector<uint8_t> mTypes;
    int mInGameNotices = 0;
};

// Expected texts are read from the string resource by id, so the tests follow the resource instead
// of holding copies of its wording.
UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// The file screens the Load and Save buttons asked for.
std::vector<std::string> sFileScreens;
// Stands in for the load screen through gVHShowLoadScreen. It writes one line per request, for
// example "load .vhs data\Saved Games\", so extension and folder are checked together.
void RecordLoad(UIForm*, const UString& extension, const UString& folder)
{
    sFileScreens.push_back(std::string("load ") + extension.GetText() + " " + folder.GetText());
}
void RecordSave(UIForm*, const UString& extension, const UString& folder)
{
    sFileScreens.push_back(std::string("save ") + extension.GetText() + " " + folder.GetText());
}

// Runs the menu's events against a real VHUIManager with the main game form below the menu and
// eleven buttons in its slots. Only the communications object and the two file screen hooks are
// replaced. A test normally calls Open, drops what opening posted, clicks, then reads the queue.
class VHUIEOptionsMenuTest : public VHUserInterfaceTest
{
protected:
    // The order matters: the manager must exist before forms are added, the forms before Menu()
    // can look one up by id, and the buttons before Open can attach events to them.
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        // The main game form is both registered and named as the main one. The fixture keeps only
        // a plain pointer to it and never deletes it itself.
        mGame = new VHUIFMainGame(kVHMainGameFormID);
        mManager->AddForm(mGame);
        mManager->SetMainGameForm(mGame);
        for (const long id : {kVHOptionsForm, kVHPreviousMessagesForm, kVHGameSettingsForm,
                              kVHScenarioIntroForm, kVHScenarioListForm})
            mManager->AddForm(new UIForm(id));
        UIForm* const menu = Menu();
        menu->SetControlCount(kVHOptionsButtonCount);
        // Button i has id i, sits in slot i and is 38 wide at a step of 40, so button 3 covers x
        // 120 to 158. Click(n) and position n of a shown pattern therefore mean the same button.
        for (unsigned long i = 0; i < kVHOptionsButtonCount; ++i) {
            const float x = static_cast<float>(i * 40);
            mButtons.push_back(std::make_unique<UIButton>(i, nullptr, nullptr, nullptr,
                                                          GERectangle::FromEdges(x, 0, x + 38, 22),
                                                          menu, i, 0));
            // The form gets a bare pointer while mButtons keeps ownership, so TearDown has to
            // empty the slots before the buttons go.
            menu->SetControl(i, mButtons.back().get());
        }
        // The main game goes on the stack first, which leaves the menu as the top form, as it is
        // during play.
        mManager->Push(mGame);
        mManager->Push(menu);
        // The global points at a member of this fixture and must be cleared in TearDown, before
        // the member is destroyed.
        gCommunications = &mComms;
        // The list is static and outlives a test, so it is emptied here to keep one test's
        // requests out of the next.
        sFileScreens.clear();
        gVHShowLoadScreen = &RecordLoad;
        gVHShowSaveScreen = &RecordSave;
    }
    // Undoes SetUp in an order that leaves no pointer to a destroyed object: hooks and globals
    // first, then the queue, the slots, the manager, the buttons and last the base fixture.
    void TearDown() override
    {
        gVHShowLoadScreen = nullptr;
        gVHShowSaveScreen = nullptr;
        gCommunications = nullptr;
        // Empties the queue while the forms still exist, because posted messages can carry form
        // pointers.
        Posts();
        // Empties the slots of all forms, not just the menu's, so that deleting the manager cannot
        // reach buttons that mButtons owns.
        for (UIForm* const form : mManager->GetAllForms())
            for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
                form->SetControl(slot, nullptr);
        gUIManager = nullptr;
        delete mManager;
        mButtons.clear();
        // This form manager is shared by the whole process. The scenario list test leaves
        // mSavedGame set in it, which would spoil the later check that it is false.
        VHUISCIFormManager::Get().Clear();
        VHUserInterfaceTest::TearDown();
    }

    UIForm* Menu() const { return mManager->GetFormByID(kVHOptionsForm); }
    // Runs the open event directly instead of through the queue. It is what attaches the click
    // events, so Click needs Open to have run.
    void Open()
    {
        VHUIEMGOEOpenOptionsScreen open;
        open.ProcessEvent(Menu(), nullptr);
    }
    // Runs the button's clicked event at once, with the menu as its form. The assertion returns
    // only from this helper, so a button without an event fails the test but does not stop it.
    void Click(unsigned long button)
    {
        UIEvent* const event = mButtons[button]->GetTriggerEvent(kUITriggerClicked);
        ASSERT_NE(event, nullptr) << button;
        event->ProcessEvent(Menu(), mButtons[button].get());
    }
    // The thread messages posted since the last call, in order.
    std::vector<Posted> Posts() { return TakePosts(); }
    // Reading the ids also empties the queue, so each call reports only what was posted since the
    // previous one.
    std::vector<unsigned long> PostedIDs()
    {
        std::vector<unsigned long> ids;
        for (const Posted& post : Posts())
            ids.push_back(post.mID);
        return ids;
    }
    // Takes the posted messages, carrying out the form switches (a question box comes onto the
    // stack that way) and the closes of answered boxes; the ids of the others.
    std::vector<unsigned long> Handle()
    {
        std::vector<unsigned long> others;
        TSThread* const thread = TSScheduler::GetCurrentThread();
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        // The length is checked before each Receive, so the loop ends on an empty queue. Messages
        // posted while one is being handled are picked up by the same loop.
        while (thread->GetQueueLength() > 0 && thread->Receive(id, first, second) == keseOK) {
            // These two change the form stack, so they are carried out and left out of the result.
            if (id == kVHUIMSwitchToForm || id == kVHUIMErrorClosed)
                mUI->HandleMessage(id, first, second);
            else
                others.push_back(id);
            // A posted event carries a reference in its first value. It is not run here, so that
            // reference is dropped, but its id is still reported.
            if (id == kVHUIMPostEvent)
                reinterpret_cast<UIEvent*>(first)->Dereference();
        }
        return others;
    }
    // The question the last click asked, answered yes; mAfterYes holds the messages the answer
    // posted.
    std::string AnswerYes()
    {
        // The question is still only a queued form switch after the click. Carrying it out puts
        // the box on top of the stack.
        Handle();
        auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
        if (box == nullptr)
            return "no question";
        // A null text becomes an empty string, because std::string must not be built from a null
        // pointer.
        const std::string text =
            box->GetText().GetText() != nullptr ? box->GetText().GetText() : "";
        // Button 0 of the box is the yes. Its effects are queued as well, so a second Handle
        // collects them and closes the box.
        box->Press(0);
        mAfterYes = Handle();
        // The box goes back to the menu for the next click.
        if (mManager->GetTopForm() != Menu())
            mManager->Push(Menu());
        return text;
    }

    VHUIManager* mManager = nullptr;
    VHUIFMainGame* mGame = nullptr;
    std::vector<std::unique_ptr<UIButton>> mButtons;
    MenuCommunications mComms;
    std::vector<unsigned long> mAfterYes;
};

// The layout is a pure function of the situation, so this test needs no forms, manager or
// communications.
TEST(VHOptionsMenuLayoutTest, ButtonsFollowHostMultiplayerEditorAndObserver)
{
    using S = VHOptionsMenuSituation;
    const struct
    {
        const char* mName;
        // Going by the rows, the first value is the host, the second a game in progress, the third
        // multiplayer, the fifth the editor, the sixth an observer and the seventh a scenario
        // game.
        S mSituation;
        // The position is the button's slot. The multiplayer host's "11101001111" hides slots 3, 5
        // and 6 (restart, load game, load scenario), and the client loses slot 7 (save) as well.
        // Observers and scenario games lose only slot 1 (resign).
        const char* mShown; // one character per control: 1 shown, 0 hidden
        bool mReturnToEditor;
    } rows[] = {
        {"single-player host", S{true, true, false, false, false, false, false}, "11111111111",
         false},
        {"multiplayer host", S{true, true, true, false, false, false, false}, "11101001111", false},
        {"multiplayer client", S{false, true, true, false, false, false, false}, "11101000111",
         false},
        {"observer", S{true, true, false, false, false, true, false}, "10111111111", false},
        {"scenario game", S{true, true, false, false, false, false, true}, "10111111111", false},
        {"editor test play", S{true, true, false, false, true, false, false}, "11111111111", true},
        {"out of a game", S{false, false, false, false, false, false, false}, "11111110111", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        const VHOptionsMenuLayout layout = VHChooseOptionsMenuLayout(row.mSituation);
        // Comparing the whole string also checks the number of buttons, since a layout of another
        // length could not match.
        std::string shown;
        for (const bool on : layout.mShown)
            shown += on ? '1' : '0';
        EXPECT_EQ(shown, row.mShown);
        // Slot 10 is the one button whose event changes with the situation: it leaves the game, or
        // returns to the editor during a test play.
        EXPECT_EQ(layout.mEvents[10], row.mReturnToEditor ? VHOptionsButton::kReturnToEditor
                                                          : VHOptionsButton::kExitGame);
        // A text of 0 means the button has no replacement text. The help text differs in that it
        // is set in both cases.
        EXPECT_EQ(layout.mLastText, row.mReturnToEditor ? kVHTextReturnToEditor : 0);
        EXPECT_EQ(layout.mLastHelpText,
                  row.mReturnToEditor ? kVHTextReturnToEditorHelp : kVHTextExitGameHelp);
        EXPECT_EQ(layout.mPauseText, 0);
    }
    // Starts from the default situation and changes only the pause, so the Pause text can be
    // traced to that one flag.
    S paused;
    paused.mUserPaused = true;
    EXPECT_EQ(VHChooseOptionsMenuLayout(paused).mPauseText, kVHTextUnpauseGame);
}

// Combines a multiplayer client with the editor flag, so one opening covers hidden buttons and the
// changed last button.
TEST_F(VHUIEOptionsMenuTest, OpeningAttachesTheButtonsAndHidesWhatTheSituationForbids)
{
    mComms.mHost = false;
    mComms.mMultiplayer = 1;
    mManager->SetInScenarioEditor(true);
    // Set beforehand so that the check after Open shows the event itself stops the blinking.
    mGame->mSCIBlinking = true;
    Open();
    EXPECT_FALSE(mGame->mSCIBlinking);
    // Listed in slot order. The last entry is the editor's variant because the editor flag is set
    // above.
    const char* const names[] = {
        "VHUIEMGOEReturnToGame", "VHUIEMGOEResign",           "VHUIEMGOEPauseGame",
        "VHUIEMGOERestartGame",  "VHUIEMGOEPreviousMessages", "VHUIEMGOELoadSavedGame",
        "VHUIEMGOELoadScenario", "VHUIEMGOESaveGame",         "VHUIEMGOEGameBriefing",
        "VHUIEMGOEGameSettings", "VHUIEMGOEReturnToEditor",
    };
    std::string shown;
    for (unsigned long i = 0; i < kVHOptionsButtonCount; ++i) {
        const auto* const event =
            dynamic_cast<const VHUINamedEvent*>(mButtons[i]->GetTriggerEvent(kUITriggerClicked));
        ASSERT_NE(event, nullptr) << i;
        EXPECT_STREQ(event->GetClassName(), names[i]);
        // A display mode of 0 counts as hidden. The pattern must equal the multiplayer client row
        // of the layout test, which ties the form to the layout function.
        shown += mButtons[i]->GetDisplayMode() != 0 ? '1' : '0';
    }
    EXPECT_EQ(shown, "11101000111");
    EXPECT_EQ(mButtons[10]->GetHelpTextID(), static_cast<uint64_t>(kVHTextReturnToEditorHelp));
    mManager->SetInScenarioEditor(false);
}

TEST_F(VHUIEOptionsMenuTest, ReturnPauseAndOpenButtonsPostTheirMessages)
{
    Open();
    // Drops whatever opening posted, so the next check sees the click alone.
    Posts();
    Click(0);
    EXPECT_EQ(PostedIDs(), (std::vector<unsigned long>{kVHUIMCloseForm}));

    // The host pauses through a user action; a client only asks its host.
    Click(2);
    // The host's pause shows up as a queued user action, and the menu closes as well.
    EXPECT_EQ(mUI->GetActionCount(), 1u);
    EXPECT_NE(dynamic_cast<const VHAUserPauseGame*>(mUI->GetNewestAction()), nullptr);
    EXPECT_EQ(PostedIDs(), (std::vector<unsigned long>{kVHUIMCloseForm}));
    mComms.mHost = false;
    Click(2);
    // The count stays at 1: the client queues no action of its own and sends a request message
    // instead.
    EXPECT_EQ(mUI->GetActionCount(), 1u);
    EXPECT_EQ(mComms.mTypes, (std::vector<uint8_t>{kNEMClientRequestPause}));
    // Without a running game Pause only closes the menu.
    mComms.mTick = 0;
    Click(2);
    // Still the single request from the previous click, so nothing was sent at turn 0.
    EXPECT_EQ(mComms.mTypes.size(), 1u);
    // The queue was last read before the client's click, so it holds two closes: one from that
    // click and one from the click at turn 0.
    EXPECT_EQ(PostedIDs(), (std::vector<unsigned long>{kVHUIMCloseForm, kVHUIMCloseForm}));

    Click(4);
    std::vector<Posted> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].mID, kVHUIMOpenForm);
    // The open message carries the form itself as a pointer in its first value, not the form's id.
    EXPECT_EQ(posts[0].mFirst,
              reinterpret_cast<uintptr_t>(mManager->GetFormByID(kVHPreviousMessagesForm)));

    // The button also gives the settings form its in-game open event, so the form must carry that
    // event by the time the open message is handled.
    Click(9);
    UIForm* const settings = mManager->GetFormByID(kVHGameSettingsForm);
    const auto* const open =
        dynamic_cast<const VHUINamedEvent*>(settings->GetFormEvent(kUIFormOpenEvent));
    ASSERT_NE(open, nullptr);
    EXPECT_STREQ(open->GetClassName(), "VHUIEGSEInGameOpen");
    posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].mFirst, reinterpret_cast<uintptr_t>(settings));
}

// Runs as the single-player host set up by the fixture. AnswerYes returns the question's text, so
// each step checks both the wording and the effect.
TEST_F(VHUIEOptionsMenuTest, QuestionsActOnlyWhenAnsweredYes)
{
    Open();
    Click(1);
    EXPECT_EQ(AnswerYes(), std::string(Text(kVHTextAskResign).GetText()));
    // Resigning goes out as a game message. The list holds nothing else, so asking the question
    // sent nothing.
    EXPECT_EQ(mComms.mTypes, (std::vector<uint8_t>{kVHMResign}));

    Click(3);
    EXPECT_EQ(AnswerYes(), std::string(Text(kVHTextAskRestart).GetText()));
    // Restarting is a message to the interface thread, not to the other players, so it appears in
    // mAfterYes and not in mTypes.
    EXPECT_EQ(mAfterYes, (std::vector<unsigned long>{kVHUIMRestartGame}));

    // The host leaves through its own removal.
    Click(10);
    EXPECT_EQ(AnswerYes(), std::string(Text(kVHTextAskExit).GetText()));
    EXPECT_NE(dynamic_cast<const VHARemovePlayer*>(mUI->GetNewestAction()), nullptr);
}

// Client and host are asked the same question. The difference comes only after the yes.
TEST_F(VHUIEOptionsMenuTest, ReturnToEditorOnlyForTheHostOfASinglePlayerGame)
{
    mManager->SetInScenarioEditor(true);
    Open();
    // Both passes use one opened menu. That works because AnswerYes puts the menu back on top of
    // the stack.
    for (const bool host : {false, true}) {
        SCOPED_TRACE(host);
        mComms.mHost = host;
        Click(10);
        EXPECT_EQ(AnswerYes(), std::string(Text(kVHTextAskReturnToEditor).GetText()));
        // For the client the list is empty, which means no message other than form switches and
        // closed boxes, since Handle leaves those out. The host's two messages must come in this
        // order.
        const std::vector<unsigned long> expected =
            host ? std::vector<unsigned long>{kVHUIMEnterScenarioEditor, kVHUIMPauseInformation}
                 : std::vector<unsigned long>{};
        EXPECT_EQ(mAfterYes, expected);
    }
    mManager->SetInScenarioEditor(false);
}

TEST_F(VHUIEOptionsMenuTest, FileScreensTakeTheFolderAndExtensionOfTheirContext)
{
    Open();
    Click(5);
    Click(7);
    // The flag is set after the menu was opened, so the Save button must look at it when clicked,
    // not when its event was attached.
    mManager->SetInScenarioEditor(true);
    Click(7);
    mManager->SetInScenarioEditor(false);
    // The first two requests come from normal play and the third from the editor, which saves
    // scenarios instead of games.
    EXPECT_EQ(sFileScreens, (std::vector<std::string>{
                                "load .vhs data\\Saved Games\\",
                                "save .vhs data\\Saved Games\\",
                                "save .scn data\\Scenarios\\",
                            }));
    // Without a hook the load screen itself is posted to the interface thread.
    gVHShowLoadScreen = nullptr;
    // Clears the queue so that the single message counted below comes from the click without a
    // hook.
    Posts();
    Click(5);
    const std::vector<Posted> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].mID, kVHUIMPostEvent);
}

TEST_F(VHUIEOptionsMenuTest, LoadScenarioRepostsItselfThenSwapsInTheScenarioList)
{
    Open();
    Posts();
    // The first run does not touch the stack. It only posts the button's own event to be run
    // again.
    Click(6);
    std::vector<Posted> posts;
    {
        // Received by hand because the test needs both values: the event to run and the form to
        // run it on.
        TSThread* const thread = TSScheduler::GetCurrentThread();
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        ASSERT_EQ(thread->Receive(id, first, second), keseOK);
        ASSERT_EQ(id, kVHUIMPostEvent);
        auto* const again = reinterpret_cast<UIEvent*>(first);
        // The same event object is posted, not a copy.
        EXPECT_EQ(again, mButtons[6]->GetTriggerEvent(kUITriggerClicked));
        // The second run: the menu goes, the list comes, the game pauses.
        again->ProcessEvent(reinterpret_cast<UIForm*>(second), nullptr);
        // Drops the reference that came with the message, once the event has finished.
        again->Dereference();
    }
    std::vector<long> stack;
    for (const UIForm* form : mManager->GetForms())
        stack.push_back(form->GetID());
    // Both the menu and the main game form have left the stack, so the list stands alone.
    EXPECT_EQ(stack, (std::vector<long>{kVHScenarioListForm}));
    EXPECT_TRUE(VHUISCIFormManager::Get().mSavedGame);
    EXPECT_FALSE(VHUISCIFormManager::Get().mInGame);
    // The main game form is remembered here while it is off the stack.
    EXPECT_EQ(gVHSavedMainGameForm, mGame);
    const std::vector<unsigned long> ids = PostedIDs();
    // Searches the list instead of comparing it, so other messages and their order do not matter.
    EXPECT_NE(std::find(ids.begin(), ids.end(), kVHUIMPauseInformation), ids.end());
}

TEST_F(VHUIEOptionsMenuTest, LoadScenarioDoesNothingInAMultiplayerGame)
{
    mComms.mMultiplayer = 1;
    Open();
    Posts();
    Click(6);
    std::vector<Posted> posts = Posts();
    // Even in multiplayer the click still posts its one message. The refusal belongs to the second
    // run.
    ASSERT_EQ(posts.size(), 1u);
    // The re-posted run, carried out, leaves the stack as it was.
    mButtons[6]->GetTriggerEvent(kUITriggerClicked)->ProcessEvent(Menu(), nullptr);
    EXPECT_EQ(mManager->GetTopForm(), Menu());
    EXPECT_FALSE(VHUISCIFormManager::Get().mSavedGame);
}

} // namespace
