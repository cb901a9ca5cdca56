// The online-service screens against a recording online link: each button's call and its
// arguments, the 5000 ms click guards and the 3000 ms game-list poll on a driven clock, the
// room list's 10000 ms refresh, and the link's login completion (message 1089) handled by the
// interface's pass, which opens the server choice with the link's servers. Without a link
// (gQorNet null, the program's case) every event does nothing.
#include "VHUIEQorNetRooms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TMTestClock.h"
#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHQorNet.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUICQorNetGamesBox.h"
#include "VHUICQorNetRoomsBox.h"
#include "VHUIFError.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Keeps a null password apart from an empty one in the record: null becomes " -", so joining
// without a password reads "join Open -", while an empty string would leave only a trailing space.
std::string Text(const UWideString* text)
{
    return text != nullptr ? std::string(" ") + text->GetText() : " -";
}

// Records every call as a line; its completions are the interface messages the real link posts.
class RecordingLink : public VHQorNet
{
public:
    // The bool requests answer through Call, which returns true, so the screens see them accepted;
    // a refusal by the link is not played through in these tests.
    bool ConnectToLobby() override { return Call("connect"); }
    bool SelectServer(const UWideString& name, uint32_t address) override
    {
        return Call(std::string("server ") + name.GetText() + " " + std::to_string(address));
    }
    bool JoinRoom(const UWideString& name, const UWideString* password) override
    {
        return Call(std::string("join room ") + name.GetText() + Text(password));
    }
    void LeaveRoom() override { Call("leave room"); }
    // Writes down which pointers arrived instead of using them. " labels" needs both labels, so
    // "rooms list labels" proves that the list and the two labels were all handed over.
    bool UpdateRoomList(VHUICQorNetRoomsBox* rooms, UITextLabel* first,
                        UITextLabel* second) override
    {
        return Call(std::string("rooms") + (rooms != nullptr ? " list" : "") +
                    (first != nullptr && second != nullptr ? " labels" : ""));
    }
    // The two forms of the line tell the callers apart: activating the game form passes the list
    // and gives "refresh 8", while the timed poll passes null and gives plain "refresh".
    void RefreshGameList(UIControl* list) override
    {
        Call(list != nullptr ? "refresh " + std::to_string(list->GetID()) : "refresh");
    }
    bool UpdateGameList() override { return Call("update"); }
    bool JoinGame(const UWideString& name, const UWideString* password) override
    {
        return Call(std::string("join ") + name.GetText() + Text(password));
    }
    bool HostGame(const UWideString& name, const UWideString* password) override
    {
        return Call(std::string("host ") + name.GetText() + Text(password));
    }
    bool SendChat(const UWideString& text) override
    {
        return Call(std::string("chat ") + text.GetText());
    }
    bool OpenUpdateAccount() override { return Call("account"); }
    bool UpdateAccount(const UWideString& password, const UWideString& email,
                       bool newsletter) override
    {
        return Call(std::string("update account ") + password.GetText() + " " + email.GetText() +
                    (newsletter ? " news" : " no news"));
    }
    // A null box is recorded as 0, so an expected line with a nonzero ID also proves that a
    // control was passed.
    bool RefreshStatistics(UIControl* box) override
    {
        return Call("statistics " + std::to_string(box != nullptr ? box->GetID() : 0));
    }
    UWideString GetUserName() const override { return UWideString("Ann"); }
    UWideString GetRoomName() const override { return UWideString("Lobby"); }
    uint16_t GetRoomID() const override { return mRoom; }
    std::vector<VHQorNetServer> GetDirectoryServers() const override { return mServers; }
    // Reading clears the flag: once set, it answers true to one call and false to the next, so a
    // single change causes a single refresh.
    bool TakeRoomListChanged() override
    {
        const bool changed = mRoomListChanged;
        mRoomListChanged = false;
        return changed;
    }
    // The login's completion and the message of the day, as the service link posts them.
    void CompleteLogin() const { gUserInterface->PostLoginDone(); }
    // Both strings are allocated here and travel as integers in the message's two arguments.
    // Nothing in this class frees them, so they belong to the receiver once posted. The label
    // changes only when the interface runs its next pass.
    void SendMessageOfTheDay() const
    {
        gUserInterface->Post(kVHUIMMessageOfTheDay,
                             reinterpret_cast<uintptr_t>(new UWideString("Welcome. ")),
                             reinterpret_cast<uintptr_t>(new UWideString("Servers are up.")));
    }

    // Swaps the record out, so a caller gets the lines since the previous take and leaves an empty
    // record behind. Tests also call it just to discard what opening a screen recorded.
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(mCalls);
        return calls;
    }

    // Room 3 stands for being in a room. The poll test puts kVHQorNetNoRoom here instead, which
    // stops the timed refresh.
    uint16_t mRoom = 3;
    bool mRoomListChanged = false;
    std::vector<VHQorNetServer> mServers;

private:
    bool Call(const std::string& line)
    {
        mCalls.push_back(line);
        return true;
    }
    std::vector<std::string> mCalls;
};

using Calls = std::vector<std::string>;

// Builds the screens by hand on a real form manager and points gQorNet at the recorder. Forms hold
// plain pointers to controls that mControls owns, and a control's ID doubles as its slot, so the
// order of the steps in TearDown and the control counts in SetUp both matter.
class VHUIEQorNetScreensTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        // The click guards are static and outlive a test, so they go back to 0 here; otherwise a
        // click made in one test could block the first click of another.
        VHUIEQNAGHostOrJoinGame::sLastTime = 0;
        VHUIEQNARJoinRoom::sLastTime = 0;
        mManager = new VHQorNetAvailableGameFormManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        for (const long id : {30L, kVHQorNetRoomsForm, kVHQorNetGamesForm, kVHQorNetAccountForm,
                              kVHQorNetServersForm, 40L})
            mManager->AddForm(new UIForm(id));
        MakeGamesForm();
        MakeRoomsForm();
        MakeAccountForm();
        Form(kVHQorNetServersForm)->SetControlCount(4);
        for (const unsigned long id : {kVHQNSSOk, kVHQNSSCancel})
            Label(kVHQorNetServersForm, id);
        Put(kVHQorNetServersForm,
            std::make_unique<UILBString>(kVHQNSSServerList, std::vector<UWideString>{}, nullptr,
                                         false, Cell(1), Form(kVHQorNetServersForm), 1, 0));
        // Put stores a control in the slot of its ID, so the count must exceed the highest ID: 30
        // slots for label 29. That label starts hidden, in display mode 0, so that the message of
        // the day can be seen to show it.
        Form(30)->SetControlCount(30);
        Label(30, 29);
        Form(30)->GetControl(29)->SetDisplayMode(0);
        // 23 slots reach ID 22, the higher of the two statistics boxes.
        Form(40)->SetControlCount(23);
        for (const unsigned long id : kVHQNSStatBoxes)
            Put(40, std::make_unique<UITextLabel>(id, Cell(id), Form(40), id, 0));
        // Form 30 lies at the bottom of the stack, so Back on the game list and closing the
        // statistics are checked by finding it on top again.
        mManager->Push(Form(30));
        // Set after the forms are built and form 30 is pushed, so none of that work reaches the
        // recorder and each test starts with an empty record.
        gQorNet = &mLink;
    }
    void TearDown() override
    {
        // The link goes first, so that triggers still queued, which run next, find no link to
        // call.
        gQorNet = nullptr;
        VHRunQueuedTriggers(mManager, false);
        // Empties the slots before the manager is deleted. The controls belong to mControls, so
        // the forms must let go of them while both still exist.
        for (UIForm* const form : mManager->GetAllForms()) {
            for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
                form->SetControl(slot, nullptr);
        }
        gUIManager = nullptr;
        delete mManager;
        // Frees the controls only now, when no form or manager is left that could point to them.
        mControls.clear();
        VHUserInterfaceTest::TearDown();
    }

    UIForm* Form(long id) const { return mManager->GetFormByID(id); }
    // T must be the type that SetUp put in that slot, since the cast's result is used without a
    // check.
    template <class T>
    T& Get(long form, unsigned long id) const
    {
        return *dynamic_cast<T*>(Form(form)->GetControl(id));
    }
    UIForm* Games() const { return Form(kVHQorNetGamesForm); }
    UIForm* Rooms() const { return Form(kVHQorNetRoomsForm); }
    // Pushes a form with its open event.
    void Open(long id, UIEvent* open)
    {
        // The open event has to be in place before Push, because pushing is what runs it.
        Form(id)->SetFormEvent(kUIFormOpenEvent, open);
        // Gives up the creator's reference; from here on the form's own reference keeps the event
        // alive.
        open->Dereference();
        mManager->Push(Form(id));
    }
    // Calls the trigger's event directly, without input or a pass, so it works whatever form is on
    // top. The assertion leaves only this function: after a missing event the test itself goes on.
    void Fire(long form, unsigned long id, uint64_t trigger)
    {
        UIEvent* const event = Form(form)->GetControl(id)->GetTriggerEvent(trigger);
        ASSERT_NE(event, nullptr) << form << " " << id << " " << trigger;
        event->ProcessEvent(Form(form), Form(form)->GetControl(id));
    }
    // Uses up the caller's reference, so an event passed in as new must not be touched afterwards.
    // The event gets a null control, as a form's own event does.
    void Run(UIEvent* event, UIForm* form)
    {
        event->ProcessEvent(form, nullptr);
        event->Dereference();
    }
    std::string TakeMessage() { return VHTakeMessageBox(*mUI, *mManager); }
    // The calls since the last take, less the list refreshes each return to form 32 makes.
    Calls Actions()
    {
        // Empties the record just as Take does. A record of "refresh 8", "update" and "join Locked
        // sesame" comes back as the join alone. The poll's plain "refresh" is not filtered, so the
        // poll test compares with Take instead.
        Calls actions;
        for (const std::string& call : mLink.Take()) {
            if (call != "refresh 8" && call != "update")
                actions.push_back(call);
        }
        return actions;
    }
    // Lines are appended, so SelectGame's index follows the order of the calls: the first game
    // added is 0, the second 1.
    void AddGame(const char* name, bool password, bool inProgress)
    {
        VHUICQNGBLine line;
        line.mName = UWideString(name);
        line.mPassword = password;
        line.mInProgress = inProgress;
        Get<VHUICQorNetGamesBox>(kVHQorNetGamesForm, kVHQNAGGameList).AppendLine(line);
    }
    void SelectGame(uint64_t index)
    {
        Get<VHUICQorNetGamesBox>(kVHQorNetGamesForm, kVHQNAGGameList)
            .ChangeSelectionIndex(index, false, false);
    }
    // Replaces the whole text of the field and fires no trigger; a test that needs the field's
    // event fires it separately.
    void TypeIn(long form, unsigned long id, const char* text)
    {
        Get<UIEditBox>(form, id).SetText(UWideString(text));
    }

    TMTestClock mClock;
    RecordingLink mLink;
    VHQorNetAvailableGameFormManager* mManager = nullptr;
    // Owns the controls of all the forms; TearDown clears it after the manager is gone.
    std::vector<std::unique_ptr<UIControl>> mControls;

private:
    // Lays the controls out in 16 columns of 40 by 24 with a gap of 2, so different IDs do not
    // overlap. ID 29 falls in column 13 of row 1: from (520, 24) to (558, 46).
    static GERectangle Cell(unsigned long id)
    {
        const float x = static_cast<float>((id % 16) * 40);
        const float y = static_cast<float>((id / 16) * 24);
        return GERectangle::FromEdges(x, y, x + 38, y + 22);
    }
    template <class T>
    void Put(long form, std::unique_ptr<T> control)
    {
        // The raw pointer is taken before the move in the next statement leaves control null.
        Form(form)->SetControl(control->GetID(), control.get());
        mControls.push_back(std::move(control));
    }
    void Edit(long form, unsigned long id)
    {
        Put(form, std::make_unique<UIEditBox>(id, nullptr, 64, false, Cell(id), Form(form), id, 0,
                                              false, false));
    }
    void Box(long form, unsigned long id)
    {
        Put(form, std::make_unique<UICheckBox>(id, UWideString(), nullptr, Cell(id), Form(form), id,
                                               1, true));
    }
    void Label(long form, unsigned long id)
    {
        Put(form, std::make_unique<UITextLabel>(id, Cell(id), Form(form), id, 0));
    }
    void MakeGamesForm()
    {
        UIForm* const form = Games();
        form->SetControlCount(35);
        // Three groups make the join and host groups valid indexes; the radio buttons enable one
        // and disable the other.
        form->SetEntityGroupCount(3);
        for (const unsigned long id : {kVHQNAGJoinRadio, kVHQNAGHostRadio})
            Put(kVHQorNetGamesForm,
                std::make_unique<UIRadioButton>(id, UWideString(), nullptr, Cell(id), form, id, 0,
                                                false, false, false));
        for (const unsigned long id :
             {kVHQNAGUserLabel, kVHQNAGRoomLabel, kVHQNAGBack, kVHQNAGHostOrJoin,
              kVHQNAGPasswordLabel, kVHQNAGPasswordAgainLabel})
            Label(kVHQorNetGamesForm, id);
        Put(kVHQorNetGamesForm,
            std::make_unique<UILBString>(kVHQNAGUserList, std::vector<UWideString>{}, nullptr,
                                         false, Cell(kVHQNAGUserList), form, kVHQNAGUserList, 0));
        Put(kVHQorNetGamesForm,
            std::make_unique<VHUICQorNetGamesBox>(kVHQNAGGameList, 12, GE2DPoint{0, 0}, 200, 100,
                                                  form, kVHQNAGGameList, 0));
        for (const unsigned long id :
             {kVHQNAGChatEdit, kVHQNAGGameName, kVHQNAGPassword, kVHQNAGPasswordAgain})
            Edit(kVHQorNetGamesForm, id);
        Box(kVHQorNetGamesForm, kVHQNAGPasswordBox);
        for (const unsigned long id : kVHQNAGFilters)
            Box(kVHQorNetGamesForm, id);
    }
    void MakeRoomsForm()
    {
        UIForm* const form = Rooms();
        form->SetControlCount(17);
        for (const unsigned long id : {kVHQNARUserLabel, kVHQNARJoin, kVHQNARBack, kVHQNARAccount,
                                       kVHQNARFirstLabel, kVHQNARSecondLabel})
            Label(kVHQorNetRoomsForm, id);
        Put(kVHQorNetRoomsForm,
            std::make_unique<VHUICQorNetRoomsBox>(kVHQNARRoomList, 12, GE2DPoint{0, 0}, 200, 100,
                                                  form, kVHQNARRoomList, 0));
    }
    void MakeAccountForm()
    {
        Form(kVHQorNetAccountForm)->SetControlCount(10);
        for (const unsigned long id : {kVHQNMUAPassword, kVHQNMUAPasswordAgain, kVHQNMUAEmail})
            Edit(kVHQorNetAccountForm, id);
        Box(kVHQorNetAccountForm, kVHQNMUANewsletter);
        for (const unsigned long id : {kVHQNMUASubmit, kVHQNMUACancel})
            Label(kVHQorNetAccountForm, id);
    }
};

TEST_F(VHUIEQorNetScreensTest, TheGameListOpensOnTheJoinPageWithTheLinksNames)
{
    // Must be set before the form opens, since the open event copies this preference into the name
    // field.
    gGamePreferences.mSettings.mOnlineGameName = UWideString("Anns game");
    Open(kVHQorNetGamesForm, new VHUIEQNAGOpenScreen());
    EXPECT_FALSE(Games()->GetEntityGroup(kVHQNAGJoinGroup)->GetDisabled());
    EXPECT_TRUE(Games()->GetEntityGroup(kVHQNAGHostGroup)->GetDisabled());
    EXPECT_TRUE(Get<UIRadioButton>(kVHQorNetGamesForm, kVHQNAGJoinRadio).GetChecked());
    EXPECT_STREQ(Get<UITextLabel>(kVHQorNetGamesForm, kVHQNAGUserLabel).GetText().GetText(), "Ann");
    EXPECT_STREQ(Get<UITextLabel>(kVHQorNetGamesForm, kVHQNAGRoomLabel).GetText().GetText(),
                 "Lobby");
    EXPECT_STREQ(Get<UIEditBox>(kVHQorNetGamesForm, kVHQNAGGameName).GetText().GetText(),
                 "Anns game");
    // Activating the form refreshed the lists.
    EXPECT_EQ(mLink.Take(), (Calls{"refresh 8", "update"}));
    Fire(kVHQorNetGamesForm, kVHQNAGHostRadio, kUITriggerClicked);
    EXPECT_TRUE(Games()->GetEntityGroup(kVHQNAGJoinGroup)->GetDisabled());
    EXPECT_FALSE(Games()->GetEntityGroup(kVHQNAGHostGroup)->GetDisabled());
    Fire(kVHQorNetGamesForm, kVHQNAGJoinRadio, kUITriggerClicked);
    EXPECT_FALSE(Games()->GetEntityGroup(kVHQNAGJoinGroup)->GetDisabled());
    Fire(kVHQorNetGamesForm, kVHQNAGBack, kUITriggerClicked);
    // Only the leave call is recorded: going back down to form 30 does not refresh the game lists.
    EXPECT_EQ(mLink.Take(), Calls{"leave room"});
    EXPECT_EQ(mManager->GetTopForm()->GetID(), 30);
}

TEST_F(VHUIEQorNetScreensTest, JoiningActsOncePer5000MsAndARefusedGameLetsTheNextClickThrough)
{
    Open(kVHQorNetGamesForm, new VHUIEQNAGOpenScreen());
    mLink.Take();
    AddGame("Open", false, false);
    AddGame("Running", false, true);
    AddGame("Locked", true, false);
    SelectGame(0);
    Fire(kVHQorNetGamesForm, kVHQNAGHostOrJoin, kUITriggerClicked);
    // The double click comes 4999 ms after the button's click and is dropped, which shows that the
    // button and the list share one guard. One more millisecond makes 5000, and the guard lets the
    // next click through.
    mClock.AdvanceMilliseconds(4999);
    Fire(kVHQorNetGamesForm, kVHQNAGGameList, kUITriggerDoubleClicked);
    EXPECT_EQ(mLink.Take(), Calls{"join Open -"});
    mClock.AdvanceMilliseconds(1);
    SelectGame(1);
    Fire(kVHQorNetGamesForm, kVHQNAGHostOrJoin, kUITriggerClicked);
    EXPECT_EQ(TakeMessage(), "You can't join that game because it has already started.  Choose a "
                             "game that is not already in progress.");
    // The refusal let the guard go: the next click acts at once.
    SelectGame(2);
    Fire(kVHQorNetGamesForm, kVHQNAGHostOrJoin, kUITriggerClicked);
    // A locked game does not reach the link on the click. The pass brings up the password prompt,
    // which is the message box form in another role.
    mUI->RunPass();
    auto* const prompt = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
    ASSERT_NE(prompt, nullptr);
    EXPECT_STREQ(prompt->GetText().GetText(), "Password:");
    prompt->EnterPassword(UWideString("sesame"));
    // The join goes out with the typed password once this pass has handled the prompt's answer.
    mUI->RunPass();
    // One line is enough to show two things: the running game was refused without a call, and the
    // locked one was joined once.
    EXPECT_EQ(Actions(), Calls{"join Locked sesame"});
}

TEST_F(VHUIEQorNetScreensTest, HostingChecksThePasswordsAndTheName)
{
    Open(kVHQorNetGamesForm, new VHUIEQNAGOpenScreen());
    Fire(kVHQorNetGamesForm, kVHQNAGHostRadio, kUITriggerClicked);
    mLink.Take();
    // Each row ends in either a message or a call. The passwords count only while the box is
    // checked: "one" and "two" clash in the first row but are ignored in the last, which hosts
    // with a null password. A checked box with two empty fields also hosts with null, recorded as
    // "-".
    const struct
    {
        const char* mName;
        bool mChecked;
        const char* mPassword;
        const char* mAgain;
        const char* mMessage;
        Calls mCalls;
    } kCases[] = {
        {"Anns game", true, "one", "two", "Your two passwords don't match", {}},
        {"", false, "", "", "Game Name is Invalid", {}},
        {"Anns game", true, "one", "one", "", {"host Anns game one"}},
        {"Anns game", true, "", "", "", {"host Anns game -"}},
        {"Anns game", false, "one", "two", "", {"host Anns game -"}},
    };
    for (const auto& testCase : kCases) {
        // A message box switches the form away: it comes back opened on the join page.
        Fire(kVHQorNetGamesForm, kVHQNAGHostRadio, kUITriggerClicked);
        // Waits out the guard, so that a row that hosted does not swallow the Enter of the row
        // after it.
        mClock.AdvanceMilliseconds(kVHQorNetClickGuard);
        TypeIn(kVHQorNetGamesForm, kVHQNAGGameName, testCase.mName);
        Get<UICheckBox>(kVHQorNetGamesForm, kVHQNAGPasswordBox).SetChecked(testCase.mChecked);
        TypeIn(kVHQorNetGamesForm, kVHQNAGPassword, testCase.mPassword);
        TypeIn(kVHQorNetGamesForm, kVHQNAGPasswordAgain, testCase.mAgain);
        // Enter in the name field does the work of the host button, so the rows run the same
        // checks without a click.
        Fire(kVHQorNetGamesForm, kVHQNAGGameName, kUITriggerEnter);
        EXPECT_EQ(TakeMessage(), testCase.mMessage) << testCase.mName << testCase.mPassword;
        // Actions rather than Take, because closing a message box reactivates the form and adds
        // its list refreshes.
        EXPECT_EQ(Actions(), testCase.mCalls) << testCase.mName << testCase.mPassword;
    }
}

TEST_F(VHUIEQorNetScreensTest, ChatWhisperFiltersAndThePasswordFields)
{
    Open(kVHQorNetGamesForm, new VHUIEQNAGOpenScreen());
    mLink.Take();
    Fire(kVHQorNetGamesForm, kVHQNAGChatEdit, kUITriggerEnter);
    TypeIn(kVHQorNetGamesForm, kVHQNAGChatEdit, "hello");
    Fire(kVHQorNetGamesForm, kVHQNAGChatEdit, kUITriggerEnter);
    // Two Enters left one line, so the empty field sent nothing. The second "chat" argument is ":
    // hello": the event puts ": " before the typed text, and the recorder adds only "chat ".
    EXPECT_EQ(mLink.Take(), Calls{"chat : hello"});
    EXPECT_STREQ(Get<UIEditBox>(kVHQorNetGamesForm, kVHQNAGChatEdit).GetText().GetText(), "");

    auto& users = Get<UILBString>(kVHQorNetGamesForm, kVHQNAGUserList);
    users.AppendLine(UWideString("Bob"));
    users.ChangeSelectionIndex(0, false, false);
    // A double click on a user only prepares a whisper: it fills the chat field with the quoted
    // name and a trailing space, ready for the text, and sends nothing.
    Fire(kVHQorNetGamesForm, kVHQNAGUserList, kUITriggerDoubleClicked);
    EXPECT_STREQ(Get<UIEditBox>(kVHQorNetGamesForm, kVHQNAGChatEdit).GetText().GetText(),
                 "/t \"Bob\" ");

    for (const unsigned long box : kVHQNAGFilters)
        Fire(kVHQorNetGamesForm, box, kUITriggerChecked);
    // Changing a filter updates the list once per box and asks for no refresh, so the games
    // already fetched are merely filtered again.
    EXPECT_EQ(mLink.Take(), (Calls{"update", "update", "update"}));

    Get<UICheckBox>(kVHQorNetGamesForm, kVHQNAGPasswordBox).SetChecked(true);
    // SetChecked changes the state alone; the trigger has to be fired by hand for the event to
    // show or hide the password fields.
    Fire(kVHQorNetGamesForm, kVHQNAGPasswordBox, kUITriggerChecked);
    EXPECT_EQ(Games()->GetControl(kVHQNAGPasswordLabel)->GetDisplayMode(), 1u);
    Get<UICheckBox>(kVHQorNetGamesForm, kVHQNAGPasswordBox).SetChecked(false);
    Fire(kVHQorNetGamesForm, kVHQNAGPasswordBox, kUITriggerUnchecked);
    for (const unsigned long id :
         {kVHQNAGPassword, kVHQNAGPasswordAgain, kVHQNAGPasswordLabel, kVHQNAGPasswordAgainLabel})
        EXPECT_EQ(Games()->GetControl(id)->GetDisplayMode(), 0u) << id;
}

TEST_F(VHUIEQorNetScreensTest, TheGameListRefreshesEvery3000MsWhileActiveAndInARoom)
{
    Open(kVHQorNetGamesForm, new VHUIEQNAGOpenScreen());
    mLink.Take();
    UIEvent* const update = Games()->GetFormUpdateEvent();
    ASSERT_NE(update, nullptr);
    // Counted from the refresh that opening made: at 2999 ms the poll stays quiet, at 3000 it
    // runs.
    mClock.AdvanceMilliseconds(2999);
    update->ProcessEvent(Games(), nullptr);
    EXPECT_TRUE(mLink.Take().empty());
    mClock.AdvanceMilliseconds(1);
    update->ProcessEvent(Games(), nullptr);
    EXPECT_EQ(mLink.Take(), (Calls{"refresh", "update"}));
    mLink.mRoom = kVHQorNetNoRoom;
    // The interval has passed in full here, so only the missing room can be what holds the refresh
    // back.
    mClock.AdvanceMilliseconds(3000);
    update->ProcessEvent(Games(), nullptr);
    EXPECT_TRUE(mLink.Take().empty());
    // Deactivated, the form drops its update event; activated again it refreshes at once and
    // takes the event back.
    mLink.mRoom = 3;
    Run(new VHUIEQNAGDeactivateForm(), Games());
    EXPECT_EQ(Games()->GetFormUpdateEvent(), nullptr);
    Run(new VHUIEQNAGActivateForm(), Games());
    EXPECT_EQ(mLink.Take(), (Calls{"refresh 8", "update"}));
    // The event is fetched anew from here on, since deactivating made the form drop the one that
    // update points to.
    ASSERT_NE(Games()->GetFormUpdateEvent(), nullptr);
    mClock.AdvanceMilliseconds(3000);
    Games()->GetFormUpdateEvent()->ProcessEvent(Games(), nullptr);
    EXPECT_EQ(mLink.Take(), (Calls{"refresh", "update"}));
}

TEST_F(VHUIEQorNetScreensTest, RoomsJoinOncePer5000MsAndRefreshAfter10000MsOrAChange)
{
    Open(kVHQorNetRoomsForm, new VHUIEQNAROpenScreen());
    EXPECT_STREQ(Get<UITextLabel>(kVHQorNetRoomsForm, kVHQNARUserLabel).GetText().GetText(), "Ann");
    // Opening connects to the lobby first and then fills the list, passing the box and both
    // labels.
    EXPECT_EQ(mLink.Take(), (Calls{"connect", "rooms list labels"}));
    // No selection joins nothing.
    Fire(kVHQorNetRoomsForm, kVHQNARJoin, kUITriggerClicked);
    EXPECT_TRUE(mLink.Take().empty());
    VHUICQNRBLine room;
    room.mName = UWideString("Beginners");
    auto& rooms = Get<VHUICQorNetRoomsBox>(kVHQorNetRoomsForm, kVHQNARRoomList);
    rooms.AppendLine(room);
    rooms.ChangeSelectionIndex(0, false, false);
    // Waits out the guard, so the click without a selection cannot affect the next one.
    mClock.AdvanceMilliseconds(kVHQorNetClickGuard);
    Fire(kVHQorNetRoomsForm, kVHQNARJoin, kUITriggerClicked);
    mClock.AdvanceMilliseconds(100);
    Fire(kVHQorNetRoomsForm, kVHQNARJoin, kUITriggerClicked);
    // Three events give two joins. The button's second click, 100 ms after the first, is dropped,
    // while the double click at the same moment goes through: the room list does not share the
    // button's guard, unlike the game list.
    Fire(kVHQorNetRoomsForm, kVHQNARRoomList, kUITriggerDoubleClicked);
    EXPECT_EQ(mLink.Take(), (Calls{"join room Beginners -", "join room Beginners -"}));

    UIEvent* const update = Rooms()->GetFormUpdateEvent();
    ASSERT_NE(update, nullptr);
    // Some 5100 ms have passed since opening, short of the 10000, and no change is flagged, so the
    // update does nothing.
    update->ProcessEvent(Rooms(), nullptr);
    EXPECT_TRUE(mLink.Take().empty());
    mLink.mRoomListChanged = true;
    update->ProcessEvent(Rooms(), nullptr);
    EXPECT_EQ(mLink.Take(), Calls{"rooms list labels"});
    // The previous update already cleared the change flag, so this refresh comes from the elapsed
    // time alone.
    mClock.AdvanceMilliseconds(kVHQorNetRoomsRefresh);
    update->ProcessEvent(Rooms(), nullptr);
    EXPECT_EQ(mLink.Take(), Calls{"rooms list labels"});
}

TEST_F(VHUIEQorNetScreensTest, TheAccountFormOpensFromTheRoomsAndSubmitsMatchingPasswords)
{
    Open(kVHQorNetRoomsForm, new VHUIEQNAROpenScreen());
    mLink.Take();
    Fire(kVHQorNetRoomsForm, kVHQNARAccount, kUITriggerClicked);
    EXPECT_EQ(mManager->GetTopForm()->GetID(), kVHQorNetAccountForm);
    EXPECT_EQ(mLink.Take(), Calls{"account"});
    TypeIn(kVHQorNetAccountForm, kVHQNMUAPassword, "new");
    TypeIn(kVHQorNetAccountForm, kVHQNMUAPasswordAgain, "other");
    TypeIn(kVHQorNetAccountForm, kVHQNMUAEmail, "ann@example.org");
    Fire(kVHQorNetAccountForm, kVHQNMUASubmit, kUITriggerClicked);
    EXPECT_EQ(TakeMessage(), "Your two passwords don't match");
    TypeIn(kVHQorNetAccountForm, kVHQNMUAPasswordAgain, "new");
    Get<UICheckBox>(kVHQorNetAccountForm, kVHQNMUANewsletter).SetChecked(true);
    // The clock has not moved since the refused submit, so a mismatch does not make the user wait
    // before trying again.
    Fire(kVHQorNetAccountForm, kVHQNMUASubmit, kUITriggerClicked);
    EXPECT_EQ(mLink.Take(), Calls{"update account new ann@example.org news"});
    Fire(kVHQorNetAccountForm, kVHQNMUACancel, kUITriggerClicked);
    EXPECT_EQ(mManager->GetTopForm()->GetID(), kVHQorNetRoomsForm);
}

TEST_F(VHUIEQorNetScreensTest, TheLoginCompletionOpensTheServerChoiceWithItsOneServerSelected)
{
    VHQorNetServer server;
    server.mName = "directory";
    server.mDisplayName = UWideString("Europe");
    server.mAddress = 0x7f000001;
    // Has to be set before the login completes, because the server form reads the link's servers
    // when it opens.
    mLink.mServers = {server};
    mLink.CompleteLogin();
    mUI->RunPass();
    ASSERT_EQ(mManager->GetTopForm()->GetID(), kVHQorNetServersForm);
    auto& list = Get<UILBString>(kVHQorNetServersForm, kVHQNSSServerList);
    ASSERT_EQ(list.GetLineCount(), 1u);
    EXPECT_STREQ(list.GetData(0).GetText(), "Europe");
    EXPECT_TRUE(list.GetHasSelection());
    Fire(kVHQorNetServersForm, kVHQNSSServerList, kUITriggerDoubleClicked);
    // The link receives the display name, not "directory", together with the address, which the
    // recorder prints in decimal: 0x7f000001 is 2130706433.
    EXPECT_EQ(mLink.Take(), Calls{"server Europe 2130706433"});
    // Two servers: the one without a display name shows its name, and none is chosen.
    VHQorNetServer second;
    second.mName = "backup";
    mLink.mServers = {server, second};
    Run(new VHUIEQNSSOpenScreen(), Form(kVHQorNetServersForm));
    // Also shows that reopening refills the list: had the lines been appended, "Europe" would be
    // at index 1 and "backup" at 2.
    EXPECT_STREQ(list.GetData(1).GetText(), "backup");
    EXPECT_FALSE(list.GetHasSelection());
    Fire(kVHQorNetServersForm, kVHQNSSOk, kUITriggerClicked);
    // With no server selected, OK calls nothing.
    EXPECT_TRUE(mLink.Take().empty());
}

TEST_F(VHUIEQorNetScreensTest, TheMessageOfTheDayShowsOnTheLoginFormOnly)
{
    mLink.SendMessageOfTheDay();
    mUI->RunPass();
    const UITextLabel& label = Get<UITextLabel>(30, 29);
    EXPECT_EQ(label.GetDisplayMode(), 1u);
    // The two parts are joined as they are; the space between them is the one that ends "Welcome.
    // ".
    EXPECT_STREQ(label.GetText().GetText(), "Welcome. Servers are up.");
    // Another message replaces it; with the login form gone a message changes nothing.
    mLink.SendMessageOfTheDay();
    mUI->RunPass();
    // The same text again proves replacement, since appending would have doubled it.
    EXPECT_STREQ(label.GetText().GetText(), "Welcome. Servers are up.");
    mManager->Pop();
    // A different text marks the label, so that a message which still reached it would show.
    Get<UITextLabel>(30, 29).SetText(UWideString("old"), true);
    mLink.SendMessageOfTheDay();
    mUI->RunPass();
    EXPECT_STREQ(label.GetText().GetText(), "old");
}

TEST_F(VHUIEQorNetScreensTest, TheStatisticsFormRefreshesItsBoxesAndCloses)
{
    mManager->Push(Form(40));
    // Takes the event from the factory by its number, which ties 8 to the statistics screen's open
    // event.
    UIEvent* const open = VHCreateFormEvent(8);
    ASSERT_NE(dynamic_cast<VHUIEQNSOpen*>(open), nullptr);
    Run(open, Form(40));
    EXPECT_EQ(mLink.Take(), (Calls{"statistics 2", "statistics 22"}));
    // Control 106 has no slot on this form, which has 23, so its event comes from the factory and
    // runs directly.
    Run(VHCreateQorNetServerSelectEvent(Form(40), 106), Form(40));
    EXPECT_EQ(mManager->GetTopForm()->GetID(), 30);
}

TEST_F(VHUIEQorNetScreensTest, WithoutALinkTheEventsDoNothing)
{
    Open(kVHQorNetGamesForm, new VHUIEQNAGOpenScreen());
    // The link is removed only after the game form has opened, so the record holds the opening's
    // "refresh 8" and "update", and the check below shows that nothing was added to them.
    gQorNet = nullptr;
    AddGame("Open", false, false);
    SelectGame(0);
    TypeIn(kVHQorNetGamesForm, kVHQNAGChatEdit, "hello");
    Fire(kVHQorNetGamesForm, kVHQNAGHostOrJoin, kUITriggerClicked);
    Fire(kVHQorNetGamesForm, kVHQNAGChatEdit, kUITriggerEnter);
    Fire(kVHQorNetGamesForm, kVHQNAGFilters[0], kUITriggerChecked);
    Run(new VHUIEQNAGUpdateForm(), Games());
    Run(new VHUIEQNSOpen(), Form(40));
    Run(new VHUIEQNARUpdateForm(), Rooms());
    Run(new VHUIEQNSSOk(), Form(kVHQorNetServersForm));
    EXPECT_EQ(mLink.Take(), (Calls{"refresh 8", "update"}));
    // Without a link the events raise no message box either.
    EXPECT_EQ(TakeMessage(), "");
}

} // namespace
