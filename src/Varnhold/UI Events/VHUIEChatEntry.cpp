/*
 * Runs the chat entry form from opening to closing. Opening connects keys, radios and focus to the
 * other events here, and from then on control comes in through those events. Enter hands the edit
 * box's text to VHSendLocalInput. Tab only checks another radio, and that radio's own event then
 * sends the new type, so both ways of choosing share one path. Sending, Escape and a press outside
 * all end in VHCloseFormsAboveMainGame.
 */
#include "VHUIEChatEntry.h"

#include <string>

#include "UIControl.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "VHALocalInput.h"
#include "VHPlayer.h"
#include "VHCheatCodes.h"
#include "VHMChatMessages.h"
#include "VHMPlayerStateMessages.h"
#include "VHUIEChatLog.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

namespace {

constexpr unsigned long kEnterKey = 28;
constexpr unsigned long kEscapeKey = 1;
constexpr unsigned long kTabKey = 15;
constexpr unsigned long kShiftModifier = 225;
constexpr unsigned long kNone = kUIHotKeyNoModifier;

// Null stands both for a slot without a control and for a control of another kind, so one test is
// enough for a caller.
UIRadioButton* Radio(UIForm& form, unsigned long slot)
{
    return dynamic_cast<UIRadioButton*>(form.GetControl(slot));
}

void AddKey(UIForm& form, unsigned long key, unsigned long modifier, UIEvent* event)
{
    form.AddHotKey(key, modifier, kNone, kNone, event, nullptr, nullptr, nullptr, 0, false);
}

bool IsOnStack(const UIManager& manager, const UIForm* form)
{
    for (const UIForm* const on : manager.GetForms())
        if (on == form)
            return true;
    return false;
}

} // namespace

unsigned long VHChatRadioOfType(int64_t type)
{
    // Both bounds are tested because the type is signed and indexes the four-element table
    // directly. Type 1 gives slot 2 and type 2 gives slot 4, while -1 and 4 both give 0.
    return type >= 0 && type <= 3 ? kVHChatRadios[type] : 0;
}

unsigned long VHNextChatRadio(unsigned long radio, bool forward)
{
    // Forward: all, enemies, custom, allies; backward the other way round.
    const unsigned long ring[4] = {3, 4, 5, 2};
    for (unsigned long i = 0; i < 4; ++i) {
        // Adding 3 modulo 4 steps back by one without going below zero: from slot 3 (index 0) it
        // gives index 3, slot 2. Forward from slot 2, (3 + 1) % 4 wraps to index 0, slot 3.
        if (ring[i] == radio)
            return ring[forward ? (i + 1) % 4 : (i + 3) % 4];
    }
    return 0;
}

void VHCloseFormsAboveMainGame(UIForm* form)
{
    VHUIManager* const manager = gUIManager;
    UIForm* const main = manager != nullptr ? manager->GetMainGameForm() : nullptr;
    if (gUserInterface != nullptr) {
        // A non-null main proves that manager is not null either, so the dereference is valid. A
        // main game form that exists but is not on the stack is passed as null.
        gUserInterface->CloseForm(main != nullptr && IsOnStack(*manager, main) ? main : nullptr);
        return;
    }
    // Without the user interface object just one form is popped, by the form's own manager; a null
    // form leaves the stack as it is.
    UIManager* const owner = form != nullptr ? form->GetManager() : nullptr;
    if (owner != nullptr)
        owner->Pop();
}

ESResult VHUIECEOpenChat::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    auto* const send = new VHUIECESendMessage();
    if (UIControl* const box = form->GetControl(kVHChatEditBox))
        box->SetTriggerEvent(kUITriggerEnter, send);
    // The same send event also serves the edit box's Enter trigger, so both routes run the same
    // code.
    AddKey(*form, kEnterKey, kNone, send);
    AddKey(*form, kEscapeKey, kNone, new VHUIECEEscape());
    AddKey(*form, kTabKey, kNone, new VHUIECEChangeUserChatType(true));
    AddKey(*form, kTabKey, kShiftModifier, new VHUIECEChangeUserChatType(false));

    const VHPlayer* const local = VHLocalPlayer();
    if (local != nullptr && local->mOutOfGame) {
        if (UIRadioButton* const all = Radio(*form, kVHChatRadios[0]))
            all->Check();
        for (const unsigned long slot : kVHChatRadios) {
            if (UIControl* const radio = form->GetControl(slot))
                radio->SetDisplayMode(0);
        }
    } else if (local != nullptr) {
        // The selection is taken from the player object and not from the form, so the radios show
        // the type that the game holds.
        if (UIRadioButton* const radio =
                Radio(*form, VHChatRadioOfType(local->mSendChatMessageType)))
            radio->Check();
    }
    form->SetTabStop(kVHChatEditBox);
    // The radios' events come after their selection, which so sends no message.
    for (uint32_t type = 0; type < 4; ++type) {
        if (UIControl* const radio = form->GetControl(kVHChatRadios[type])) {
            // The loop counts chat types, not slots, so type 1 is bound to slot 2. Each radio
            // needs an event of its own because the type is fixed when the event is made.
            auto* const change = new VHUIECEChangeSendMessageType(type);
            radio->SetTriggerEvent(kUITriggerChecked, change);
            change->Dereference();
        }
    }
    auto* const focus = new VHUIECEChatKeyboardFocus();
    form->SetFormKeyboardCapturedEvent(focus);
    focus->Dereference();
    return keseOK;
}

ESResult VHUIECECloseChat::ProcessEvent(UIForm* form, UIEntity*)
{
    // Opening adds its four keys each time it runs; removing them here keeps a form that is opened
    // again from holding them twice.
    if (form != nullptr)
        form->RemoveAllHotKeys();
    return keseOK;
}

ESResult VHUIECECancel::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form != nullptr && !VHPointerInsideForm(*form))
        VHCloseFormsAboveMainGame(form);
    return keseOK;
}

ESResult VHUIECESendMessage::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    const UIEditBox* const box = dynamic_cast<const UIEditBox*>(form->GetControl(kVHChatEditBox));
    const UWideString text = box != nullptr ? box->GetText() : UWideString();
    if (!text.IsEmpty()) {
        // Code 0 means that no cheat was recognised. A recognised one does not replace the chat
        // line: the cheat message goes first and the typed text follows as ordinary chat.
        if (gWorld != nullptr && gWorld->mCheatCodesAllowed) {
            int64_t code = 0;
            int64_t value = 0;
            VHGetCheatCodes().ParseCheatCode(text.GetText(), code, value);
            if (code != 0)
                VHSendLocalInput(VHLocalInput(
                    new VHMCheatCode(static_cast<uint32_t>(code), static_cast<uint32_t>(value))));
        }
        VHSendLocalInput(VHLocalInput(new VHMInGameChat(text)));
    }
    // This also runs for an empty text, so Enter in an empty box simply leaves the chat.
    VHCloseFormsAboveMainGame(form);
    return keseOK;
}

ESResult VHUIECEEscape::ProcessEvent(UIForm* form, UIEntity*)
{
    VHCloseFormsAboveMainGame(form);
    return keseOK;
}

ESResult VHUIECEChangeUserChatType::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    for (const unsigned long slot : kVHChatRadios) {
        const UIRadioButton* const radio = Radio(*form, slot);
        if (radio == nullptr || !radio->GetChecked())
            continue;
        if (UIRadioButton* const next = Radio(*form, VHNextChatRadio(slot, mForward)))
            next->Check();
        // The loop must stop after one step, or it would meet the radio it has just checked.
        // Forward from slot 3, it would go on to 4, then 5, and end on 2.
        break;
    }
    return keseOK;
}

ESResult VHUIECEChangeSendMessageType::ProcessEvent(UIForm*, UIEntity*)
{
    VHSendLocalInput(VHLocalInput(new VHMSelectPlayerChatType(mType)));
    return keseOK;
}

ESResult VHUIECEChatKeyboardFocus::ProcessEvent(UIForm* form, UIEntity*)
{
    // A control that already has the keyboard keeps it; the edit box steps in only when there is
    // none.
    if (form != nullptr && form->GetKeyboardCaptured() == nullptr)
        form->SetTabStop(kVHChatEditBox);
    return keseOK;
}
