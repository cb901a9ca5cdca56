/*
 * Takes the player from the main screen towards a network game or the credits. The Multiplayer
 * button tries the external lobby first and falls back to the local-network form, whose two boxes
 * are filled from the stored preferences when it opens. Host and Join read the same boxes back and
 * differ only in the mode given to the action they post.
 */
#include "VHUIEMultiplayer.h"

#include "UIEditBox.h"
#include "UIForm.h"
#include "VHAJoinOrHostAGame.h"
#include "VHLobbyHost.h"
#include "VHUIEEditorsMenu.h"
#include "VHPreferences.h"
#include "VHUIESinglePlayer.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

namespace {

// Null for a missing form, an empty slot or a control that is not an edit box, so callers test one
// pointer.
UIEditBox* Box(UIForm* form, unsigned long slot)
{
    return form != nullptr ? dynamic_cast<UIEditBox*>(form->GetControl(slot)) : nullptr;
}

} // namespace

void VHOpenMultiplayerScreen()
{
    if (gUIManager == nullptr || gUIManager->GetFormByID(kVHMultiplayerForm) == nullptr)
        return;
    // Attached before the form is opened, so that this opening already runs it.
    VHSetOpenEvent(kVHMultiplayerForm, new VHUIEMPEOpen());
    VHOpenMenuForm(kVHMultiplayerForm);
}

ESResult VHUIEMSEMultiPlayer::ProcessEvent(UIForm*, UIEntity*)
{
    // The lobby over the game window; without one (no window) the local-network screen.
    if (!VHStartExternalLobby())
        VHOpenMultiplayerScreen();
    return keseOK;
}

ESResult VHUIEMPEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (UIEditBox* const name = Box(form, kVHMultiplayerNameBox))
        name->SetText(gGamePreferences.mSettings.mPlayerName);
    if (UIEditBox* const game = Box(form, kVHMultiplayerGameBox))
        game->SetText(gGamePreferences.mSettings.mHostGameName);
    return keseOK;
}

ESResult VHUIEMPEJoinOrHost::ProcessEvent(UIForm* form, UIEntity*)
{
    const UIEditBox* const name = Box(form, kVHMultiplayerNameBox);
    const UIEditBox* const game = Box(form, kVHMultiplayerGameBox);
    if (name == nullptr || game == nullptr || gUserInterface == nullptr)
        return keseOK;
    auto* const action = new VHAJoinOrHostAGame(mHost ? kVHHostGame : kVHJoinGameByAddress,
                                                name->GetText(), game->GetText());
    gUserInterface->PostAction(action);
    action->Dereference();
    return keseOK;
}

ESResult VHUIEMSECredits::ProcessEvent(UIForm*, UIEntity*)
{
    VHOpenMenuForm(kVHCreditsForm);
    return keseOK;
}
