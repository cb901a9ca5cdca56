/*
 * Runs the room list, account, server choice and statistics forms. The open events of the first
 * three bind fresh event objects to the buttons and lists, and those gather the user's choice and
 * pass it to gQorNet if there is a link. The room list is kept current by an update event that
 * activation installs and deactivation removes. The server list is fetched twice, once to fill the
 * box and once to turn the chosen line back into a server, so lines and servers must keep the same
 * order. The handlers return keseOK even when they did nothing.
 */
#include "VHUIEQorNetRooms.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "TMTime.h"
#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "VHQorNet.h"
#include "VHUICQorNetRoomsBox.h"
#include "VHUIELobby.h"
#include "VHUserInterfaceServices.h"

namespace {

// Binds a new event to the controls' triggers and lets the caller's reference go.
void Attach(UIForm* form, std::initializer_list<std::pair<unsigned long, uint64_t>> triggers,
            UIEvent* event)
{
    // The caller's reference keeps the event alive through the loop and is released after the last
    // binding. Callers therefore pass a new event directly and must not use it afterwards, unlike
    // with the Attach of the game list, which leaves the reference to its caller.
    for (const auto& [id, trigger] : triggers) {
        if (UIControl* const control = form->GetControl(id))
            control->SetTriggerEvent(trigger, event);
    }
    event->Dereference();
}

// Takes over the caller's reference like Attach does.
void SetFormEvent(UIForm* form, unsigned long type, UIEvent* event)
{
    form->SetFormEvent(type, event);
    event->Dereference();
}

void PopForm()
{
    if (gUIManager != nullptr)
        gUIManager->Pop();
}

// Shared by the join button, which goes through the click guard, and by a double click or Enter in
// the list, which does not. A null form gives a null list and so joins nothing.
void JoinSelectedRoom(const UIForm* form)
{
    const auto* const rooms = VHQorNetControl<VHUICQorNetRoomsBox>(form, kVHQNARRoomList);
    uint64_t index = 0;
    if (gQorNet == nullptr || rooms == nullptr || rooms->GetCurrentSelection(index) != keseOK ||
        index >= rooms->GetLineCount())
        return;
    gQorNet->JoinRoom(rooms->GetData(index).mName, nullptr);
}

// The controls are looked up again at each refresh, and a missing one is passed as null. The
// second label comes before the first in the call; swapping them would swap what they show.
void RefreshRooms(const UIForm* form)
{
    if (gQorNet != nullptr)
        gQorNet->UpdateRoomList(VHQorNetControl<VHUICQorNetRoomsBox>(form, kVHQNARRoomList),
                                VHQorNetControl<UITextLabel>(form, kVHQNARSecondLabel),
                                VHQorNetControl<UITextLabel>(form, kVHQNARFirstLabel));
}

// The text a server line shows: its display name, else its name, as multibyte text of at most
// 1024 bytes.
UWideString ServerLine(const VHQorNetServer& server)
{
    std::string text = server.mDisplayName.IsEmpty() ? server.mName : server.mDisplayName.GetText();
    constexpr size_t kLineLimit = 1024;
    // The limit counts the terminating zero: a text of 1023 bytes is kept whole, while one of 1024
    // or 1500 is cut to 1023.
    if (text.size() >= kLineLimit)
        text.resize(kLineLimit - 1);
    return UWideString(text.c_str());
}

} // namespace

ESResult VHUIEQNAROpenScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    Attach(form, {{kVHQNARBack, kUITriggerClicked}}, new VHUIEQNARBack());
    Attach(form, {{kVHQNARJoin, kUITriggerClicked}}, new VHUIEQNARJoinRoom());
    // One event for both triggers of the list, separate from the join button's event.
    Attach(form, {{kVHQNARRoomList, kUITriggerDoubleClicked}, {kVHQNARRoomList, kUITriggerEnter}},
           new VHUIEQNARDoubleClickRoom());
    Attach(form, {{kVHQNARAccount, kUITriggerClicked}}, new VHUIEQNARClickUpdateAccount());
    UIEvent* const activate = new VHUIEQNARActivateForm();
    form->SetFormActivateEvent(activate);
    activate->Dereference();
    UIEvent* const deactivate = new VHUIEQNARDeactivateForm();
    form->SetFormDeactivateEvent(deactivate);
    deactivate->Dereference();
    if (gQorNet != nullptr) {
        if (auto* const user = VHQorNetControl<UITextLabel>(form, kVHQNARUserLabel))
            user->SetText(gQorNet->GetUserName(), true);
        gQorNet->ConnectToLobby();
    }
    // Starts the refresh period now, so the first timed refresh comes 10000 ms later at the
    // earliest. Activation fills the list without waiting for it.
    VHUIEQNARUpdateForm::sLastUpdateTime = TMGetTime();
    return keseOK;
}

ESResult VHUIEQNARBack::ProcessEvent(UIForm*, UIEntity*)
{
    PopForm();
    return keseOK;
}

ESResult VHUIEQNARJoinRoom::ProcessEvent(UIForm* form, UIEntity*)
{
    const uint32_t now = TMGetTime();
    // A last time of 0 lets the first click through. After a click at 20000, one at 24999 is
    // dropped and one at 25000 passes. The unsigned difference also holds when the counter wraps.
    if (sLastTime != 0 && now - sLastTime < kVHQorNetClickGuard)
        return keseOK;
    sLastTime = now;
    JoinSelectedRoom(form);
    return keseOK;
}

ESResult VHUIEQNARDoubleClickRoom::ProcessEvent(UIForm* form, UIEntity*)
{
    JoinSelectedRoom(form);
    return keseOK;
}

ESResult VHUIEQNARClickUpdateAccount::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager == nullptr)
        return keseOK;
    {
        // The inner block bounds the hold: the form is found, given its event and pushed under it,
        // and it ends before the link is called. The early return ends it too.
        const VHInterfaceHold hold;
        UIForm* const account = gUIManager->GetFormByID(kVHQorNetAccountForm);
        if (account == nullptr)
            return keseOK;
        // Set before the push, so the form has its open event when it comes up and its buttons get
        // bound.
        SetFormEvent(account, kUIFormOpenEvent, new VHUIEQNMUAOpenScreen());
        gUIManager->Push(account);
    }
    // The form is already up by now and stays up without a link.
    if (gQorNet != nullptr)
        gQorNet->OpenUpdateAccount();
    return keseOK;
}

ESResult VHUIEQNARActivateForm::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    if (form->GetFormUpdateEvent() == nullptr) {
        UIEvent* const update = new VHUIEQNARUpdateForm();
        form->SetFormUpdateEvent(update);
        update->Dereference();
    }
    // Fills the list at once instead of leaving it as it was until the next period or change.
    RefreshRooms(form);
    return keseOK;
}

ESResult VHUIEQNARUpdateForm::ProcessEvent(UIForm* form, UIEntity*)
{
    if (gQorNet == nullptr)
        return keseOK;
    const uint32_t now = TMGetTime();
    // Asked on each update with a link, before the time is looked at, so a change is noticed
    // inside the period as well.
    const bool changed = gQorNet->TakeRoomListChanged();
    // With the last refresh at 50000 and no change, an update at 57000 waits and one at 60000
    // refreshes. A refresh caused by a change restarts the period too, as the time is set either
    // way.
    if (!changed && now - sLastUpdateTime < kVHQorNetRoomsRefresh)
        return keseOK;
    sLastUpdateTime = now;
    RefreshRooms(form);
    return keseOK;
}

ESResult VHUIEQNARDeactivateForm::ProcessEvent(UIForm* form, UIEntity*)
{
    // With the update event gone, a form in the background refreshes nothing; the next activation
    // installs a new one.
    if (form != nullptr)
        form->SetFormUpdateEvent(nullptr);
    return keseOK;
}

ESResult VHUIEQNMUAOpenScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    Attach(form, {{kVHQNMUACancel, kUITriggerClicked}}, new VHUIEQNMUACancel());
    Attach(form, {{kVHQNMUASubmit, kUITriggerClicked}}, new VHUIEQNMUASubmit());
    return keseOK;
}

ESResult VHUIEQNMUACancel::ProcessEvent(UIForm*, UIEntity*)
{
    PopForm();
    return keseOK;
}

ESResult VHUIEQNMUASubmit::ProcessEvent(UIForm* form, UIEntity*)
{
    const auto* const password = VHQorNetControl<UIEditBox>(form, kVHQNMUAPassword);
    const auto* const again = VHQorNetControl<UIEditBox>(form, kVHQNMUAPasswordAgain);
    if (password == nullptr || again == nullptr)
        return keseOK;
    // Compared before the link is tested, so a mismatch is reported even without a link.
    if (!(password->GetText() == again->GetText())) {
        if (gUIManager != nullptr)
            gUIManager->DisplayMessage(
                VHLobbyText(kVHQNPasswordsDifferText, "Your two passwords don't match"), 1, form,
                nullptr, false);
        return keseOK;
    }
    if (gQorNet == nullptr)
        return keseOK;
    // These two controls are optional, unlike the password boxes: without them an empty address
    // and no newsletter are passed on.
    const auto* const email = VHQorNetControl<UIEditBox>(form, kVHQNMUAEmail);
    const auto* const newsletter = VHQorNetControl<UICheckBox>(form, kVHQNMUANewsletter);
    gQorNet->UpdateAccount(password->GetText(), email != nullptr ? email->GetText() : UWideString(),
                           newsletter != nullptr && newsletter->GetChecked());
    return keseOK;
}

ESResult VHUIEQNSSOpenScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    Attach(form, {{kVHQNSSCancel, kUITriggerClicked}}, new VHUIEQNSSCancel());
    Attach(form,
           {{kVHQNSSOk, kUITriggerClicked},
            {kVHQNSSServerList, kUITriggerDoubleClicked},
            {kVHQNSSServerList, kUITriggerEnter}},
           new VHUIEQNSSOk());
    auto* const list = VHQorNetControl<UILBString>(form, kVHQNSSServerList);
    if (list == nullptr)
        return keseOK;
    // Emptied before the link is tested, so lines from an earlier opening do not stay when there
    // is no link.
    list->DeleteAllEntries();
    if (gQorNet == nullptr)
        return keseOK;
    const std::vector<VHQorNetServer> servers = gQorNet->GetDirectoryServers();
    // One line per server in the vector's order, none left out: VHUIEQNSSOk uses the line's index
    // as the server's index.
    for (const VHQorNetServer& server : servers)
        list->AppendLine(ServerLine(server));
    // A single server is selected in advance, so OK works without a click in the list.
    if (servers.size() == 1)
        list->ChangeSelectionIndex(0, false, false);
    return keseOK;
}

ESResult VHUIEQNSSCancel::ProcessEvent(UIForm*, UIEntity*)
{
    PopForm();
    return keseOK;
}

ESResult VHUIEQNSSOk::ProcessEvent(UIForm* form, UIEntity*)
{
    const auto* const list = VHQorNetControl<UILBString>(form, kVHQNSSServerList);
    uint64_t index = 0;
    if (gQorNet == nullptr || list == nullptr || list->GetCurrentSelection(index) != keseOK)
        return keseOK;
    const std::vector<VHQorNetServer> servers = gQorNet->GetDirectoryServers();
    if (index >= servers.size())
        return keseOK;
    // Refers into the local vector, which lives until the handler returns.
    const VHQorNetServer& server = servers[static_cast<size_t>(index)];
    gQorNet->SelectServer(server.mDisplayName, server.mAddress);
    return keseOK;
}

ESResult VHUIEQNSOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (gQorNet == nullptr || form == nullptr)
        return keseOK;
    for (const unsigned long id : kVHQNSStatBoxes)
        gQorNet->RefreshStatistics(form->GetControl(id));
    return keseOK;
}

ESResult VHUIEQNSCancel::ProcessEvent(UIForm*, UIEntity*)
{
    PopForm();
    return keseOK;
}
