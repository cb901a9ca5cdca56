/*
 * Runs the diplomacy form, keeping row slots, offers and shown stock in the form's
 * VHUIEDSFormManager between events. VHUIEDSOpen fills that state and must run first, because the
 * other handlers read it. A tribute click changes one offer and moves its cost through AddTribute,
 * which updates the shown stock and sends a resource message. Clear and Cancel refund the offers
 * and then zero them, while OK turns them into payment messages and zeroes them without a refund.
 * Control numbers are computed from rows of eleven, so the form's layout and the arithmetic here
 * depend on each other.
 */
#include "VHUIEDiplomacy.h"

#include <algorithm>
#include <string>

#include "ISEntity.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "VHMChatMessages.h"
#include "VHMDiplomacyMessages.h"
#include "VHMPlayerStateMessages.h"
#include "VHPlayer.h"
#include "VHUIManager.h"

bool VHUIEDSTributeClick::sShiftForTests = false;

namespace {

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

UWideString Number(long value)
{
    return UWideString(std::to_string(value).c_str());
}

void SetLabel(UIForm& form, unsigned long slot, const UWideString& text)
{
    if (auto* const label = dynamic_cast<UITextLabel*>(form.GetControl(slot)))
        label->SetText(text, true);
}

void SetButton(UIForm& form, unsigned long slot, long amount)
{
    if (auto* const button = dynamic_cast<UIButton*>(form.GetControl(slot)))
        button->SetText(Number(amount), nullptr);
}

// Takes over the fresh event: the reference that came with new is given up here whether or not the
// slot has a control, so a caller must not use the event afterwards.
void Attach(UIForm& form, unsigned long slot, uint64_t trigger, UIEvent* event)
{
    if (UIControl* const control = form.GetControl(slot))
        control->SetTriggerEvent(trigger, event);
    event->Dereference();
}

bool Checked(const UIForm& form, unsigned long slot)
{
    const UIControl* const control = form.GetControl(slot);
    return control != nullptr && control->GetChecked();
}

bool DiplomacyLocked()
{
    return gWorld != nullptr && gWorld->mTeamsLocked;
}

float Tax(const VHPlayer& player)
{
    return player.mTributeRate;
}

// The row of a slot number, or -1.
long RowOfControl(unsigned long control)
{
    // The rows cover the controls 19 to 183, and 184 is already the OK button. Control 36 gives
    // (36 - 19) / 11 = 1, the second row.
    if (control < VHDiplomacyRowBase(0) || control >= VHDiplomacyRowBase(kVHDiplomacyRows))
        return -1;
    return static_cast<long>((control - VHDiplomacyRowBase(0)) / 11);
}

// Moves an amount in or out of the local stock: positive gives back, negative takes. The shown
// stock changes at once so that the next click is limited by what is left, while the change to the
// player's resources is left to the message. The message holds the size without its sign and a
// flag, 1 to add and 0 to remove.
void AddTribute(UIForm& form, long resource, long amount)
{
    const VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr || amount == 0)
        return;
    VHUIEDSFormManager& state = VHDiplomacyState(form);
    const long column = resource - kVHFirstTributeResource;
    state.mStock[column] += amount;
    SetLabel(form, kVHDiplomacyStockLabel + static_cast<unsigned long>(column),
             Number(state.mStock[column]));
    const long slot = gWorld->GetPlayerIndex(const_cast<VHPlayer*>(local));
    VHSendLocalInput(VHLocalInput(new VHMAddRemoveResources(
        static_cast<uint32_t>(amount < 0 ? -amount : amount), static_cast<int32_t>(slot),
        static_cast<int32_t>(resource), amount > 0 ? 1 : 0)));
}

// Sums each resource over all rows and sends at most one message for it, the tax added back.
// Offers of 100 and 200 at a rate of 0.25 return 300 + 75 = 375. The offers themselves stay as
// they are, so ClearOffers has to follow, or a second refund would pay them again.
void RefundTributes(UIForm& form)
{
    const VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr)
        return;
    const VHUIEDSFormManager& state = VHDiplomacyState(form);
    for (long column = 0; column < kVHTributeResources; ++column) {
        long total = 0;
        for (unsigned long row = 0; row < kVHDiplomacyRows; ++row)
            total += state.mOffers[row][column];
        if (total > 0)
            AddTribute(form, kVHFirstTributeResource + column,
                       total + static_cast<long>(static_cast<float>(total) * Tax(*local)));
    }
}

void ClearOffers(UIForm& form)
{
    VHUIEDSFormManager& state = VHDiplomacyState(form);
    for (unsigned long row = 0; row < kVHDiplomacyRows; ++row)
        for (long column = 0; column < kVHTributeResources; ++column) {
            state.mOffers[row][column] = 0;
            SetButton(form,
                      VHDiplomacyRowBase(row) + kVHRowFirstTribute +
                          static_cast<unsigned long>(column),
                      0);
        }
}

void CloseTop(UIForm& form)
{
    UIManager* const manager = form.GetManager() != nullptr ? form.GetManager() : gUIManager;
    if (manager != nullptr)
        manager->Pop();
}

} // namespace

long VHTributeResource(unsigned long control)
{
    if (RowOfControl(control) < 0)
        return 0;
    // Control 27 lies at (27 - 19) % 11 = 8 in its row, two past the first tribute button at 6,
    // and so gives resource 4. The positions 0 to 5 hold no tribute and give 0.
    const unsigned long column = (control - VHDiplomacyRowBase(0)) % 11;
    return column >= kVHRowFirstTribute ? static_cast<long>(column - kVHRowFirstTribute) + 2 : 0;
}

long VHTributeLimit(long stock, float tax)
{
    // Dividing by the price of one unit with its tax gives the units the stock can pay for: 1000
    // at a rate of 0.25 is 1000.0001 / 1.2501 = 799.9, cut to 799. A stock below zero gives 0.
    const double limit =
        (static_cast<double>(stock) + 0.0001) / (static_cast<double>(tax) + 1.0001);
    return limit > 0.0 ? static_cast<long>(limit) : 0;
}

VHUIEDSFormManager& VHDiplomacyState(UIForm& form)
{
    if (auto* const state = dynamic_cast<VHUIEDSFormManager*>(form.GetFormManager()))
        return *state;
    auto* const state = new VHUIEDSFormManager();
    form.SetFormManager(state);
    return *state;
}

ESResult VHUIEDSOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    const VHPlayer* const local = VHLocalPlayer();
    if (form == nullptr || local == nullptr || gWorld == nullptr)
        return keseOK;
    VHUIEDSFormManager& state = VHDiplomacyState(*form);
    const UWideString friendly = Text(kVHTextFriendly);
    const UWideString hostile = Text(kVHTextHostile);
    SetLabel(*form, 12, local->GetName());
    SetLabel(*form, 13, local->mCivilization.GetName());
    for (long column = 0; column < kVHTributeResources; ++column) {
        state.mStock[column] =
            static_cast<long>(local->mResources[kVHFirstTributeResource + column]);
        SetLabel(*form, kVHDiplomacyStockLabel + static_cast<unsigned long>(column),
                 Number(state.mStock[column]));
    }
    Attach(*form, kVHDiplomacyOK, kUITriggerClicked, new VHUIEDSOKButton());
    Attach(*form, kVHDiplomacyClear, kUITriggerClicked, new VHUIEDSClearTribute());
    Attach(*form, kVHDiplomacyCancel, kUITriggerClicked, new VHUIEDSCancel());
    const long localSlot = gWorld->GetPlayerIndex(const_cast<VHPlayer*>(local));
    const long slots = static_cast<long>(gWorld->mNumPlayers);
    long slot = 1;
    // Rows take the slots from 1 upward with the local player's left out, and slot 0 never gets a
    // row. With five slots and the local player in slot 2 the rows hold 1, 3 and 4, and the
    // remaining ones -1.
    for (unsigned long row = 0; row < kVHDiplomacyRows; ++row) {
        while (slot == localSlot)
            ++slot;
        const unsigned long base = VHDiplomacyRowBase(row);
        const VHPlayer* const player = slot < slots ? gWorld->GetPlayer(slot) : nullptr;
        state.mSlots[row] = slot < slots ? slot : -1;
        const bool inactive =
            player == nullptr || player->mOutOfGame ||
            (player->IsHuman() && player->mNetworkSlot == 255 && player != local) ||
            player->mGameResult == 2;
        // Both boxes are set from the local player's present choices for inactive players too,
        // because OK walks their rows as well and would send a change for a box that differs.
        if (player != nullptr) {
            if (auto* const chat =
                    dynamic_cast<UICheckBox*>(form->GetControl(base + kVHRowCustomChat)))
                chat->SetChecked(local->mCustomChatRecipients[slot]);
            SetLabel(*form, base + kVHRowName, player->GetName());
            SetLabel(*form, base + 3, player->mCivilization.GetName());
            SetLabel(*form, base + kVHRowStance,
                     player->mDiplomaticStance[localSlot] == 0 ? friendly : hostile);
            // While diplomacy is locked the box shows the stance and OK reads nothing from it.
            if (auto* const allied =
                    dynamic_cast<UICheckBox*>(form->GetControl(base + kVHRowAllied)))
                allied->SetChecked(local->mDiplomaticStance[slot] == 0);
            for (unsigned long t = 0; t < kVHTributeResources; ++t) {
                const unsigned long button = base + kVHRowFirstTribute + t;
                SetButton(*form, button, 0);
                Attach(*form, button, kUITriggerClicked, new VHUIEDSTributeClick(true));
                Attach(*form, button, kUITriggerRightClicked, new VHUIEDSTributeClick(false));
            }
        }
        for (unsigned long c = 0; c < 11; ++c) {
            UIControl* const control = form->GetControl(base + c);
            if (control == nullptr)
                continue;
            // A row without a player hides all eleven controls; an inactive player's row keeps
            // only its first one and so shows no tribute buttons.
            const bool shown = player != nullptr && (!inactive || c == 0);
            control->SetDisplayMode(shown ? 1 : 0);
        }
        for (long column = 0; column < kVHTributeResources; ++column)
            state.mOffers[row][column] = 0;
        ++slot;
    }
    return keseOK;
}

ESResult VHUIEDSTributeClick::ProcessEvent(UIForm* form, UIEntity* entity)
{
    const VHPlayer* const local = VHLocalPlayer();
    if (form == nullptr || entity == nullptr || local == nullptr)
        return keseOK;
    // The pointer serves only for comparing addresses with the form's controls. When none matches,
    // control stays 0, which lies outside the rows and ends the handler below.
    const UIControl* const button = reinterpret_cast<UIControl*>(entity);
    unsigned long control = 0;
    for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
        if (form->GetControl(slot) == button)
            control = slot;
    const long resource = VHTributeResource(control);
    const long row = RowOfControl(control);
    if (resource == 0 || row < 0)
        return keseOK;
    VHUIEDSFormManager& state = VHDiplomacyState(*form);
    const long column = resource - kVHFirstTributeResource;
    long& shown = state.mOffers[row][column];
    const bool shift =
        sShiftForTests || (UIForm::sShiftKey != nullptr && UIForm::sShiftKey->GetValue() != 0);
    const long step = shift ? 500 : 100;
    // The added 0.0001 here and in the charges keeps truncation from losing a unit to float
    // rounding: a rate of 0.7 is stored slightly low, and 100 units would come to 169.9999 and be
    // cut to 169 instead of 170.
    const double tax = static_cast<double>(Tax(*local)) + 1.0001;
    const long old = shown;
    if (mRaise) {
        // The smallest of the step, the stock's limit and the cap wins. From a stock of 1000 at a
        // rate of 0.25, a first Shift click offers 500 and costs 625; the second finds 375 left,
        // enough for 299 more, and stops at 799 for a cost of 373.
        const long raised = std::min(
            {old + step, old + VHTributeLimit(state.mStock[column], Tax(*local)), kVHMostTribute});
        if (raised == old)
            return keseOK;
        shown = raised;
        AddTribute(*form, resource,
                   static_cast<long>((static_cast<double>(old - raised) + 0.0001) * tax));
    } else {
        if (old == 0)
            return keseOK;
        const long lowered = std::max(old - step, 0L);
        shown = lowered;
        AddTribute(*form, resource,
                   static_cast<long>((static_cast<double>(old - lowered) + 0.0001) * tax));
    }
    SetButton(*form, control, shown);
    return keseOK;
}

ESResult VHUIEDSClearTribute::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    RefundTributes(*form);
    ClearOffers(*form);
    return keseOK;
}

ESResult VHUIEDSCancel::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr || VHLocalPlayer() == nullptr)
        return keseOK;
    RefundTributes(*form);
    ClearOffers(*form);
    CloseTop(*form);
    return keseOK;
}

ESResult VHUIEDSOKButton::ProcessEvent(UIForm* form, UIEntity*)
{
    const VHPlayer* const local = VHLocalPlayer();
    if (form == nullptr || gWorld == nullptr)
        return keseOK;
    VHUIEDSFormManager& state = VHDiplomacyState(*form);
    if (local != nullptr && gWorld->mNumPlayers > 1) {
        for (unsigned long row = 0; row < kVHDiplomacyRows; ++row) {
            const long slot = state.mSlots[row];
            if (slot < 0 || gWorld->GetPlayer(slot) == nullptr)
                continue;
            const long* const offer = state.mOffers[row];
            // One message carries all five amounts, and a row with no offer sends none. The
            // amounts are without tax, since the cost with tax left the stock while the offers
            // were raised.
            if (std::any_of(offer, offer + kVHTributeResources, [](long v) { return v != 0; })) {
                auto* const pay = new VHMPayTribute();
                pay->mFood = static_cast<uint32_t>(offer[0]);
                pay->mWood = static_cast<uint32_t>(offer[1]);
                pay->mStone = static_cast<uint32_t>(offer[2]);
                pay->mGold = static_cast<uint32_t>(offer[3]);
                pay->mIron = static_cast<uint32_t>(offer[4]);
                pay->mRecipient = static_cast<uint8_t>(slot);
                VHSendLocalInput(VHLocalInput(pay));
            }
            const unsigned long base = VHDiplomacyRowBase(row);
            // A missing box would read as unchecked and be taken for a choice of war, so the
            // control is tested before its state.
            if (!DiplomacyLocked() && form->GetControl(base + kVHRowAllied) != nullptr) {
                const bool allied = Checked(*form, base + kVHRowAllied);
                const bool atWar = local->mDiplomaticStance[slot] != 0;
                // Equal values mean a difference: the box is ticked while the stance is hostile,
                // or cleared while it is friendly. Stance 0 is the alliance and 1 the opposite.
                if (allied == atWar)
                    VHSendLocalInput(VHLocalInput(
                        new VHMSetDiplomaticStance(static_cast<uint32_t>(slot), allied ? 0 : 1)));
            }
            if (form->GetControl(base + kVHRowCustomChat) != nullptr) {
                const bool chat = Checked(*form, base + kVHRowCustomChat);
                if (chat != local->mCustomChatRecipients[slot])
                    VHSendLocalInput(VHLocalInput(new VHMSelectCustomPlayerForChat(
                        static_cast<uint32_t>(slot), chat ? 1 : 0)));
            }
        }
    }
    // Zeroed without a refund, because paid offers must not be returned by a later Cancel or
    // Clear. Without a local player the form then stays open.
    ClearOffers(*form);
    if (local != nullptr)
        CloseTop(*form);
    return keseOK;
}
