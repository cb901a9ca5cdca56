// The form manager's part in the scenario editor: the editor's one form, made through the
// editor's host, and the start of a local game for the editor from the menus.
#include "VHUIManager.h"

#include <ctime>

#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHPresentationHost.h"
#include "VHScenarioEditorHost.h"
#include "VHUIELobby.h"
#include "VHUIESinglePlayer.h"
#include "VHUserInterfaceState.h"

namespace {

constexpr long kHumanText = 20552;

} // namespace

UIForm* VHUIManager::CreateScenarioEditor()
{
    // One form for the whole run: a form let go by the main screen is taken up again.
    if (mScenarioEditor == nullptr) {
        if (mOwnScenarioEditor == nullptr)
            mOwnScenarioEditor.reset(VHScenarioEditor().CreateForm(this));
        mScenarioEditor = mOwnScenarioEditor.get();
    }
    return mScenarioEditor;
}

void VHUIManager::StartScenarioEditor()
{
    if (gGameOptions == nullptr)
        return;
    SetInScenarioEditor(true);
    const VHWriteHold hold(gGameOptions->mLock);
    if (VHLocalServerStart() == nullptr) {
        VHPresentation().ReportHostFailure();
        return;
    }
    gGameOptions->SetDefaults();
    gGameOptions->mGameType = kVHGameScenarioEditor;
    // The editor's world holds every player a scenario may have (the human and fifteen
    // computers): the player page only chooses how many of them the scenario uses.
    VHSetSinglePlayerEntries(*gGameOptions, VHLobbyText(kHumanText, "Human"),
                             VHLobbyDefaultCitizenBonus(), kVHGameOptionsPlayers);
    VHLocalServerStartLoading(static_cast<uint32_t>(std::time(nullptr)));
}
