#include "VHUIEMainScreen.h"

#include <ctime>

#include "UIForm.h"
#include "VHCommandLineGame.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIESinglePlayer.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

constexpr long kHumanText = 20552;

} // namespace

ESResult VHUIEMSESinglePlayer::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->SetInScenarioEditor(false);
    UIForm* const single =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHSinglePlayerForm) : nullptr;
    if (single == nullptr)
        return keseOK;
    VHSetOpenEvent(kVHSinglePlayerForm, new VHUIESPEOpen());
    gUIManager->Push(single);
    return keseOK;
}

ESResult VHUIEMSEExitGame::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostQuit();
    return keseOK;
}

ESResult VHUIEMSEStartRandomMap::ProcessEvent(UIForm*, UIEntity*)
{
    const int64_t size = gCommandLineRandomMap;
    gCommandLineRandomMap = -1;
    if (size < 0 || gGameOptions == nullptr)
        return keseOK;
    const VHWriteHold hold(gGameOptions->mLock);
    VHLocalServerStart();
    gGameOptions->SetDefaults();
    gGameOptions->mMapSize = static_cast<uint64_t>(size);
    VHSetSinglePlayerEntries(*gGameOptions, VHLobbyText(kHumanText, "Human"),
                             VHLobbyDefaultCitizenBonus());
    const uint32_t seed = gCommandLineRandomSeed >= 0
                              ? static_cast<uint32_t>(gCommandLineRandomSeed)
                              : static_cast<uint32_t>(std::time(nullptr));
    gCommandLineRevealMap = true;
    VHLocalServerStartLoading(seed);
    return keseOK;
}
