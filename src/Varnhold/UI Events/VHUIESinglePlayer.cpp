/*
 * Handles the buttons of the single-player screen and prepares a game that runs on a server in
 * this same process. The navigation events look up their target form and do nothing when it is
 * missing, and three of them pass through an overridable slot before reaching their own body. A
 * random map goes the longer way: options and players are written under the options' lock, the
 * setup screen gets its open event, then the server starts and receives a join request.
 * VHLocalServerStart must have succeeded before VHLocalServerStartLoading is called.
 */
#include "VHUIESinglePlayer.h"

#include <ctime>

#include "NEEngineMessages.h"
#include "NESynchronousCommunications.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "VHCommandLineGame.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHMLoadingMessages.h"
#include "VHModOverridables.h"
#include "VHPreferences.h"
#include "VHServer.h"
#include "VHSmallTables.h"
#include "VHUIECampaignSelect.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIESaveLoad.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHWorld.h"

namespace {

// The single-player screen's way back to the main menu is overridable: the event forwards
// through its slot.
VHModOverridable* const sMainMenuSlot = VHModMemberSlot<&VHUIESPEMainMenu::ProcessEventBase>::Add(
    "VHUIESPEMainMenu::ProcessEvent", kVHOverridablePresentation);
VHModOverridable* const sCampaignSlot = VHModMemberSlot<&VHUIESPECampaign::ProcessEventBase>::Add(
    "VHUIESPECampaign::ProcessEvent", kVHOverridablePresentation);
VHModOverridable* const sCivCampaignSlot =
    VHModMemberSlot<&VHUIESPECivCampaign::ProcessEventBase>::Add(
        "VHUIESPECivCampaign::ProcessEvent", kVHOverridablePresentation);

// Text ids, each passed to VHLobbyText with an English text beside it.
constexpr long kHumanText = 20552;
constexpr long kComputerText = 30241;
constexpr long kInvalidNameText = 10004;
constexpr uint8_t kEveryMachine = 255;

} // namespace

// Takes over the caller's reference: the form is given the event first, then the caller's share is
// dropped. The drop happens without a form too, so a newly made event is not leaked. The event
// must not be null.
void VHSetOpenEvent(long formId, UIEvent* event)
{
    if (UIForm* const form = gUIManager != nullptr ? gUIManager->GetFormByID(formId) : nullptr)
        form->SetFormEvent(kUIFormOpenEvent, event);
    event->Dereference();
}

void VHSetSinglePlayerEntries(VHGameOptions& options, const UWideString& name, uint64_t bonus,
                              const unsigned long playing)
{
    // Each entry is built afresh and overwrites the old one whole, so nothing of an earlier game's
    // players remains. With playing = 2, slot 0 becomes the local human, slot 1 a computer and the
    // rest empty; a count above the table's size just fills it.
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
        // Every entry keeps its own slot number, so that each row draws and stores its own.
        VHGameOptionsPlayer entry;
        entry.mSlot = s;
        entry.mType = kVHSlotEmpty;
        entry.mOriginalType = kVHSlotEmpty;
        if (s < playing) {
            entry.mType = s == 0 ? kVHSlotHuman : kVHSlotComputer;
            // The original type follows the type, replacing the empty value set above for a slot
            // that plays.
            entry.mOriginalType = entry.mType;
            entry.mName = s == 0 ? name : VHLobbyText(kComputerText, "Computer");
            entry.mColor = s;
            entry.mIsLocal = s == 0;
            entry.mIsReady = true;
            if (bonus != 0)
                entry.mCitizenBonus = bonus;
        }
        options.mPlayers[s] = entry;
    }
    options.mMultiplayer = false;
}

// Callers must test the returned pointer, not gCommunications, which still points to the
// unpublished server when this returns null.
NESynchronousCommunications* VHLocalServerStart()
{
    VHUIServices().NewServer();
    // The cast also gives null when there is no communications object; the checks are then skipped
    // and that null is returned.
    if (auto* const server = dynamic_cast<VHServer*>(gCommunications)) {
        // A server that could not take the game's port has no threads and would never load.
        if (!server->mPublished)
            return nullptr;
        server->mStartLoadingResponses = 0;
    }
    return gCommunications;
}

void VHLocalServerStartLoading(uint32_t seed)
{
    // The preparation comes before the start message, which is handed over as local input just as
    // the join request of a random map is.
    VHUIServices().PrepareLocalServer();
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMStartLoading(1, seed), kEveryMachine);
}

ESResult VHUIESPEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    UIEditBox* const box = form != nullptr
                               ? dynamic_cast<UIEditBox*>(form->GetControl(kVHSinglePlayerNameBox))
                               : nullptr;
    // Without a form, or with a control of another type under this id, the name is left out and
    // the screen still opens.
    if (box != nullptr)
        box->SetText(gGamePreferences.mSettings.mPlayerName);
    return keseOK;
}

ESResult VHUIESPEMainMenu::ProcessEvent(UIForm* form, UIEntity* entity)
{
    // Calls through the slot registered at the top, so a replacement can run in place of
    // ProcessEventBase.
    return VHModMemberSlot<&VHUIESPEMainMenu::ProcessEventBase>::Call(sMainMenuSlot, this, form,
                                                                      entity);
}

ESResult VHUIESPEMainMenu::ProcessEventBase(UIForm* form, UIEntity*)
{
    // Popping uncovers the form below, so this relies on the single-player screen having been
    // pushed over the main one.
    if (form != nullptr && form->GetManager() != nullptr)
        form->GetManager()->Pop();
    return keseOK;
}

ESResult VHUIESPECampaign::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIESPECampaign::ProcessEventBase>::Call(sCampaignSlot, this, form,
                                                                      entity);
}

ESResult VHUIESPECampaign::ProcessEventBase(UIForm*, UIEntity*)
{
    UIForm* const screen =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHCampaignScreenForm) : nullptr;
    if (screen == nullptr)
        return keseOK;
    // Installed before the switch, so that it is already in place when the screen opens. The local
    // reference is dropped once the form has been given the event, as in VHSetOpenEvent.
    UIEvent* const open = new VHUIEPCEFormOpen();
    screen->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    if (gUserInterface != nullptr)
        gUserInterface->SwitchToForm(screen);
    return keseOK;
}

ESResult VHUIESPECivCampaign::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIESPECivCampaign::ProcessEventBase>::Call(sCivCampaignSlot, this,
                                                                         form, entity);
}

ESResult VHUIESPECivCampaign::ProcessEventBase(UIForm*, UIEntity*)
{
    // Cleared before the list is looked up, so it is forgotten even when the list form does not
    // exist.
    gVHSavedMainGameForm = nullptr;
    if (gUIManager != nullptr)
        if (UIForm* const list = gUIManager->GetFormByID(kVHScenarioListForm))
            gUIManager->Push(list);
    return keseOK;
}

ESResult VHUIESPELoadGame::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        if (UIForm* const load = gUIManager->GetFormByID(kVHSinglePlayerLoadForm))
            gUIManager->Push(load);
    return keseOK;
}

ESResult VHUIESPERandomMap::ProcessEvent(UIForm* form, UIEntity*)
{
    if (gGameOptions == nullptr)
        return keseOK;
    UWideString name;
    {
        // Held from the copy to the last player entry, as VHSetSinglePlayerEntries requires, so
        // other threads that take the lock do not see half-prepared options. The block ends before
        // the server is started.
        const VHWriteHold hold(gGameOptions->mLock);
        if (gLobbyGameOptions != nullptr)
            *gGameOptions = *gLobbyGameOptions;
        const UIEditBox* const box =
            form != nullptr ? dynamic_cast<UIEditBox*>(form->GetControl(kVHSinglePlayerNameBox))
                            : nullptr;
        name = box != nullptr ? box->GetText() : UWideString();
        // Remembers whether the name came from the player: an empty box plays under the substitute
        // text, which must not end up in the preferences as the player's own name.
        const bool typed = !name.IsEmpty();
        if (!typed)
            name = VHLobbyText(kHumanText, "Human");
        // A refused name is not remembered.
        if (!VHIsValidName(name)) {
            if (gUIManager != nullptr)
                gUIManager->DisplayMessage(VHLobbyText(kInvalidNameText, "Player Name is Invalid"),
                                           1, form, nullptr, false);
            return keseOK;
        }
        if (typed)
            gGamePreferences.mSettings.mPlayerName = name;
        // Has to follow the copy of the lobby options, which would otherwise overwrite these
        // players. The count is left at its default of two: one human and one computer.
        VHSetSinglePlayerEntries(*gGameOptions, name, 0);
    }
    // The setup form gets its event before the join request is sent, so it is ready when the
    // screen takes over.
    VHSetOpenEvent(kVHSetupForm, new VHUIELEActivateSinglePlayer());
    NESynchronousCommunications* const server = VHLocalServerStart();
    // Joins under the name already settled above, so the server and slot 0 agree on it. When the
    // server could not start, nothing is sent and this screen stays.
    if (server != nullptr)
        server->ProcessLocalUserInput(VHJoinRequest(name, false), kEveryMachine);
    return keseOK;
}
