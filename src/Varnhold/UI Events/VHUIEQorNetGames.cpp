/*
 * Handles what the user does on the online service's game list form. Opening the form binds event
 * objects to its controls, and later clicks, double clicks and Enter keys run them. One button
 * serves both pages: a click joins or hosts depending on whether the host page's entity group is
 * enabled, so groups and caption are switched together. A poll paces the refresh of the lists:
 * activation starts or resumes it, the form's update event asks it, and deactivation or closing
 * pauses it. The password prompt answers through a callback, so the game's name waits in a static
 * until then.
 */
#include "VHUIEQorNetGames.h"

#include <string>
#include <utility>

#include "TMTime.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHAJoinOrHostAGame.h"
#include "VHPreferences.h"
#include "VHQorNet.h"
#include "VHUICQorNetGamesBox.h"
#include "VHUIELobby.h"

namespace {

// A control the form lacks is skipped, so it costs just its own binding. The caller keeps its
// reference and lets it go after the last Attach, which allows one event to be bound to several
// triggers.
void Attach(UIForm* form, unsigned long id, uint64_t trigger, UIEvent* event)
{
    if (UIControl* const control = form->GetControl(id))
        control->SetTriggerEvent(trigger, event);
}

// More than display hangs on this state: VHUIEQNAGHostOrJoinGame reads the host group's disabled
// flag to decide what a click does.
void SetGroup(UIForm* form, unsigned long group, bool enabled)
{
    if (UIEntityGroup* const entities = form->GetEntityGroup(group))
        enabled ? entities->Enable() : entities->Disable();
}

void SetButtonText(UIForm* form, long text, const char* english)
{
    if (auto* const button = VHQorNetControl<UIButton>(form, kVHQNAGHostOrJoin))
        button->SetText(VHLobbyText(text, english), nullptr);
}

void ShowMessage(UIForm* form, long text, const char* english)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(VHLobbyText(text, english), 1, form, nullptr, false);
}

// Used on opening and by the join radio button. The tab stop is left to the callers.
void ShowJoinPage(UIForm* form)
{
    SetGroup(form, kVHQNAGJoinGroup, true);
    SetGroup(form, kVHQNAGHostGroup, false);
    SetButtonText(form, kVHQNJoinText, "Join");
}

void CaretToEnd(UIEditBox& edit)
{
    edit.SetCaretLocation(static_cast<uint64_t>(std::string(edit.GetText().GetText()).size()), 0);
}

// Sets the stop after turning tabbing on. The two page toggles set the stop alone, because opening
// the form has already turned tabbing on.
void Tab(UIForm* form, unsigned long stop)
{
    form->SetTabbing(true);
    form->SetTabStop(stop);
}

// The password the join page's prompt answers with joins the game selected when it was asked.
UWideString& PromptedGame()
{
    // Holds one name; the next prompt overwrites it. The prompt's callback receives nothing but
    // the password, so the name has to be kept here.
    static UWideString sGame;
    return sGame;
}

// Runs when the prompt is answered, some time after Join tested the link, so the link is tested
// again.
void JoinPromptedGame(const UWideString& password)
{
    if (gQorNet != nullptr)
        gQorNet->JoinGame(PromptedGame(), &password);
}

// Join page: the selected game, unless it runs already (the guard is let go then).
void Join(UIForm* form)
{
    // The index is checked against the line count as well as the result code: in a list of 3 lines
    // the valid indexes are 0 to 2, and 3 is refused.
    const auto* const games = VHQorNetControl<VHUICQorNetGamesBox>(form, kVHQNAGGameList);
    uint64_t index = 0;
    if (games == nullptr || games->GetCurrentSelection(index) != keseOK ||
        index >= games->GetLineCount())
        return;
    const VHUICQNGBLine& game = games->GetData(index);
    if (game.mInProgress) {
        // Without this reset, a click on another game within the next 5000 ms would be dropped
        // silently by the guard.
        VHUIEQNAGHostOrJoinGame::sLastTime = 0;
        ShowMessage(form, kVHQNGameStartedText,
                    "You can't join that game because it has already started.  Choose a game "
                    "that is not already in progress.");
        return;
    }
    if (game.mPassword) {
        // Keeps the name and not the line, so a selection that changes while the prompt is open
        // does not change which game is joined. Set before the prompt, as its callback reads it.
        PromptedGame() = game.mName;
        if (gUIManager != nullptr)
            gUIManager->DisplayPasswordPrompt(VHLobbyText(kVHQNPasswordText, "Password:"), 1,
                                              &JoinPromptedGame, false);
        return;
    }
    // The link is not tested here because VHUIEQNAGHostOrJoinGame, the caller, has done so.
    // Another caller would have to test it first; the same goes for Host.
    gQorNet->JoinGame(game.mName, nullptr);
}

// Host page: the typed name, with the password when the box is checked and one is typed.
void Host(UIForm* form)
{
    const auto* const nameEdit = VHQorNetControl<UIEditBox>(form, kVHQNAGGameName);
    // A missing name box gives an empty name, which then goes through VHIsValidName like a typed
    // one.
    const UWideString name = nameEdit != nullptr ? nameEdit->GetText() : UWideString();
    const auto* const box = VHQorNetControl<UICheckBox>(form, kVHQNAGPasswordBox);
    const auto* const password = VHQorNetControl<UIEditBox>(form, kVHQNAGPassword);
    const auto* const again = VHQorNetControl<UIEditBox>(form, kVHQNAGPasswordAgain);
    // With the box checked but the password left empty this is false, so the second password is
    // not compared and the game is hosted without one.
    const bool withPassword = box != nullptr && box->GetChecked() && password != nullptr &&
                              !password->GetText().IsEmpty();
    // A form without the second box counts as a mismatch, so a password is not used unconfirmed.
    if (withPassword && (again == nullptr || !(again->GetText() == password->GetText()))) {
        ShowMessage(form, kVHQNPasswordsDifferText, "Your two passwords don't match");
        return;
    }
    if (!VHIsValidName(name)) {
        ShowMessage(form, kVHQNInvalidGameNameText, "Game Name is Invalid");
        return;
    }
    if (withPassword) {
        // HostGame gets the address of this local copy, which lives until the end of the block.
        const UWideString typed = password->GetText();
        gQorNet->HostGame(name, &typed);
    } else {
        gQorNet->HostGame(name, nullptr);
    }
}

} // namespace

// The events reach the poll through here, so starting, asking and pausing act on the same object
// for a given form. A null form or manager, or one of another class, falls through to the static
// poll, which all such forms share.
TMPoll& VHQorNetGamesPoll(const UIForm* form)
{
    if (auto* const manager = dynamic_cast<VHQorNetAvailableGameFormManager*>(
            form != nullptr ? form->GetManager() : nullptr))
        return manager->mPoll;
    static TMPoll sPoll(kVHQorNetGamesPoll, false, false);
    return sPoll;
}

ESResult VHUIEQNAGOpenScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    // Events bound to a single trigger. Those that serve several controls or triggers follow below
    // with one shared object.
    const struct
    {
        unsigned long mControl;
        uint64_t mTrigger;
        UIEvent* mEvent;
    } bindings[] = {
        {kVHQNAGBack, kUITriggerClicked, new VHUIEQNAGBack()},
        {kVHQNAGJoinRadio, kUITriggerClicked, new VHUIEQNAGToggleJoinScreen()},
        {kVHQNAGHostRadio, kUITriggerClicked, new VHUIEQNAGToggleHostScreen()},
        {kVHQNAGUserList, kUITriggerDoubleClicked, new VHUIEQNAGDoubleclickUser()},
        {kVHQNAGChatEdit, kUITriggerEnter, new VHUIEQNAGSendChat()},
    };
    for (const auto& binding : bindings) {
        Attach(form, binding.mControl, binding.mTrigger, binding.mEvent);
        // Gives up the creating reference after the binding; earlier, the event could be gone
        // before the control holds it.
        binding.mEvent->Dereference();
    }
    // The button, Enter in the game name and a double click in the list all pass the same click
    // guard, since its time is static.
    UIEvent* const hostOrJoin = new VHUIEQNAGHostOrJoinGame();
    Attach(form, kVHQNAGHostOrJoin, kUITriggerClicked, hostOrJoin);
    Attach(form, kVHQNAGGameName, kUITriggerEnter, hostOrJoin);
    Attach(form, kVHQNAGGameList, kUITriggerDoubleClicked, hostOrJoin);
    hostOrJoin->Dereference();
    // Bound to both changes of the box; the event reads the box's state instead of the trigger.
    UIEvent* const password = new VHUIEQNAGCheckPassword();
    Attach(form, kVHQNAGPasswordBox, kUITriggerChecked, password);
    Attach(form, kVHQNAGPasswordBox, kUITriggerUnchecked, password);
    password->Dereference();
    UIEvent* const filter = new VHUIEQNAGClickGameFilter();
    for (const unsigned long box : kVHQNAGFilters) {
        Attach(form, box, kUITriggerChecked, filter);
        Attach(form, box, kUITriggerUnchecked, filter);
    }
    filter->Dereference();
    // Pairs each setter with its event, as the two setters have the same signature. The close
    // event goes through SetFormEvent with a type and is bound separately below.
    for (const auto& [set, event] :
         {std::pair<void (UIForm::*)(UIEvent*), UIEvent*>{&UIForm::SetFormActivateEvent,
                                                          new VHUIEQNAGActivateForm()},
          {&UIForm::SetFormDeactivateEvent, new VHUIEQNAGDeactivateForm()}}) {
        (form->*set)(event);
        event->Dereference();
    }
    UIEvent* const close = new VHUIEQNAGCloseForm();
    form->SetFormEvent(kUIFormCloseEvent, close);
    close->Dereference();

    // The groups are set directly, so the first page does not depend on whether checking the radio
    // button runs a bound event.
    ShowJoinPage(form);
    if (auto* const radio = VHQorNetControl<UIRadioButton>(form, kVHQNAGJoinRadio))
        radio->Check();
    Tab(form, kVHQNAGChatEdit);
    if (gQorNet != nullptr) {
        if (auto* const user = VHQorNetControl<UITextLabel>(form, kVHQNAGUserLabel))
            user->SetText(gQorNet->GetUserName(), true);
        if (auto* const room = VHQorNetControl<UITextLabel>(form, kVHQNAGRoomLabel))
            room->SetText(gQorNet->GetRoomName(), true);
    }
    if (auto* const name = VHQorNetControl<UIEditBox>(form, kVHQNAGGameName))
        name->SetText(gGamePreferences.mSettings.mOnlineGameName);
    if (auto* const box = VHQorNetControl<UICheckBox>(form, kVHQNAGPasswordBox))
        box->SetChecked(false);
    return keseOK;
}

// The room is left before the form is popped. Without a link the form still goes.
ESResult VHUIEQNAGBack::ProcessEvent(UIForm*, UIEntity*)
{
    if (gQorNet != nullptr)
        gQorNet->LeaveRoom();
    if (gUIManager != nullptr)
        gUIManager->Pop();
    return keseOK;
}

ESResult VHUIEQNAGToggleJoinScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    ShowJoinPage(form);
    form->SetTabStop(kVHQNAGChatEdit);
    return keseOK;
}

ESResult VHUIEQNAGToggleHostScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    SetGroup(form, kVHQNAGHostGroup, true);
    SetGroup(form, kVHQNAGJoinGroup, false);
    SetButtonText(form, kVHQNHostText, "Host");
    // A password typed earlier may still stand in its box, but Host ignores it while this box is
    // unchecked.
    if (auto* const box = VHQorNetControl<UICheckBox>(form, kVHQNAGPasswordBox))
        box->SetChecked(false);
    form->SetTabStop(kVHQNAGGameName);
    if (auto* const name = VHQorNetControl<UIEditBox>(form, kVHQNAGGameName))
        CaretToEnd(*name);
    return keseOK;
}

ESResult VHUIEQNAGHostOrJoinGame::ProcessEvent(UIForm* form, UIEntity*)
{
    const uint32_t now = TMGetTime();
    // The unsigned difference stays right when the millisecond counter wraps: a last click at
    // 4294967000 and one at 704 are 1000 ms apart, so the second is dropped.
    if (form == nullptr || gQorNet == nullptr ||
        (sLastTime != 0 && now - sLastTime < kVHQorNetClickGuard))
        return keseOK;
    // Noted before Join runs, because Join may set it back to 0; noted afterwards, it would undo
    // that.
    sLastTime = now;
    const UIEntityGroup* const hostPage = form->GetEntityGroup(kVHQNAGHostGroup);
    // A form without a host group can only join.
    if (hostPage == nullptr || hostPage->GetDisabled())
        Join(form);
    else
        Host(form);
    return keseOK;
}

ESResult VHUIEQNAGDoubleclickUser::ProcessEvent(UIForm* form, UIEntity*)
{
    const auto* const users = VHQorNetControl<UILBString>(form, kVHQNAGUserList);
    auto* const chat = VHQorNetControl<UIEditBox>(form, kVHQNAGChatEdit);
    uint64_t index = 0;
    if (users == nullptr || chat == nullptr || users->GetCurrentSelection(index) != keseOK ||
        index >= users->GetLineCount())
        return keseOK;
    const UWideString& name = users->GetData(index);
    if (!VHIsValidName(name))
        return keseOK;
    // Replaces what was typed with the start of a whisper: for the user Ann the box holds /t "Ann"
    // and a space, 9 characters, and the caret goes to 9 for the message.
    chat->SetText(UWideString("/t \"") + name + "\" ");
    Tab(form, kVHQNAGChatEdit);
    CaretToEnd(*chat);
    return keseOK;
}

ESResult VHUIEQNAGCheckPassword::ProcessEvent(UIForm* form, UIEntity*)
{
    const auto* const box = VHQorNetControl<UICheckBox>(form, kVHQNAGPasswordBox);
    // Also returns for a null form, so the form can be used below without a test.
    if (box == nullptr)
        return keseOK;
    const bool checked = box->GetChecked();
    for (const unsigned long id :
         {kVHQNAGPassword, kVHQNAGPasswordAgain, kVHQNAGPasswordLabel, kVHQNAGPasswordAgainLabel}) {
        if (UIControl* const control = form->GetControl(id))
            control->SetDisplayMode(checked ? 1 : 0);
    }
    if (!checked)
        return keseOK;
    // Both boxes are emptied on checking, so an old entry does not take part in the comparison in
    // Host.
    for (const unsigned long id : {kVHQNAGPassword, kVHQNAGPasswordAgain}) {
        if (auto* const edit = VHQorNetControl<UIEditBox>(form, id))
            edit->SetText(UWideString());
    }
    Tab(form, kVHQNAGPassword);
    return keseOK;
}

ESResult VHUIEQNAGClickGameFilter::ProcessEvent(UIForm*, UIEntity*)
{
    if (gQorNet != nullptr)
        gQorNet->UpdateGameList();
    return keseOK;
}

ESResult VHUIEQNAGSendChat::ProcessEvent(UIForm* form, UIEntity*)
{
    auto* const chat = VHQorNetControl<UIEditBox>(form, kVHQNAGChatEdit);
    if (gQorNet == nullptr || chat == nullptr)
        return keseOK;
    // Copied before the box is cleared. An empty line sends nothing; "hello" goes out as ":
    // hello".
    const UWideString text = chat->GetText();
    if (!text.IsEmpty())
        gQorNet->SendChat(UWideString(": ") + text);
    chat->SetText(UWideString());
    return keseOK;
}

ESResult VHUIEQNAGActivateForm::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    TMPoll& poll = VHQorNetGamesPoll(form);
    // A deactivated form's poll is paused: it goes on where it stood.
    if (!poll.IsRunning())
        poll.Start();
    else
        poll.Resume();
    // Deactivation removes the update event, so it is normally absent here. The test keeps a
    // repeated activation from replacing it.
    if (form->GetFormUpdateEvent() == nullptr) {
        UIEvent* const update = new VHUIEQNAGUpdateForm();
        form->SetFormUpdateEvent(update);
        update->Dereference();
    }
    if (gQorNet != nullptr) {
        // Activation hands over the user list's control; the timed refresh in VHUIEQNAGUpdateForm
        // passes null instead.
        gQorNet->RefreshGameList(form->GetControl(kVHQNAGUserList));
        gQorNet->UpdateGameList();
    }
    return keseOK;
}

ESResult VHUIEQNAGUpdateForm::ProcessEvent(UIForm* form, UIEntity*)
{
    // The poll is asked first, on each update, so its pace does not depend on the link or on being
    // in a room.
    if (VHQorNetGamesPoll(form).Poll() == 0 || gQorNet == nullptr ||
        gQorNet->GetRoomID() == kVHQorNetNoRoom)
        return keseOK;
    gQorNet->RefreshGameList(nullptr);
    gQorNet->UpdateGameList();
    return keseOK;
}

ESResult VHUIEQNAGDeactivateForm::ProcessEvent(UIForm* form, UIEntity*)
{
    VHQorNetGamesPoll(form).Pause();
    if (form != nullptr)
        form->SetFormUpdateEvent(nullptr);
    return keseOK;
}

// The static fallback poll outlives the form, so it must not be left running.
ESResult VHUIEQNAGCloseForm::ProcessEvent(UIForm* form, UIEntity*)
{
    VHQorNetGamesPoll(form).Pause();
    return keseOK;
}
