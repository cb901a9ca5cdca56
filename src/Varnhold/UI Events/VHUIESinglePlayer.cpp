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
#include "VHPreferences.h"
#include "VHServer.h"
#include "VHSmallTables.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHWorld.h"

namespace {

constexpr long kHumanText = 20552;
constexpr long kComputerText = 30241;
constexpr long kInvalidNameText = 10004;
constexpr unsigned long kCitizenBonusConstant = 48;
constexpr uint8_t kEveryMachine = 255;

UIForm* FormByID(long id)
{
    return gUIManager != nullptr ? gUIManager->GetFormByID(id) : nullptr;
}

// Installs an open event on a form; the form keeps the only reference.
void SetOpenEvent(UIForm* form, UIEvent* event)
{
    if (form != nullptr)
        form->SetFormEvent(kUIFormOpenEvent, event);
    event->Dereference();
}

bool IsRefusedCharacter(unsigned char c)
{
    return c < 32 || c == 127 || c == '"' || c == '\'' || c == '@' || c == '\\';
}

} // namespace

bool VHIsValidName(const UWideString& name)
{
    const char* const text = name.GetText();
    if (text == nullptr || text[0] == '\0')
        return false;
    size_t length = 0;
    for (const char* at = text; *at != '\0'; ++at, ++length) {
        if (IsRefusedCharacter(static_cast<unsigned char>(*at)))
            return false;
        if (*at == ' ' && at[1] == ' ')
            return false;
    }
    return text[0] != ' ' && text[length - 1] != ' ';
}

void VHSetSinglePlayerEntries(VHGameOptions& options, const UWideString& name, uint64_t bonus)
{
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
        // Every entry keeps its own slot number, so that each row draws and stores its own.
        VHGameOptionsPlayer entry;
        entry.mSlot = s;
        entry.mType = kVHSlotEmpty;
        entry.mOriginalType = kVHSlotEmpty;
        if (s < 2) {
            entry.mType = s == 0 ? kVHSlotHuman : kVHSlotComputer;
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

NESynchronousCommunications* VHLocalServerStart()
{
    VHUIServices().NewServer();
    if (auto* const server = dynamic_cast<VHServer*>(gCommunications))
        server->mStartLoadingResponses = 0;
    return gCommunications;
}

void VHLocalServerStartLoading(uint32_t seed)
{
    VHUIServices().PrepareLocalServer();
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMStartLoading(1, seed), kEveryMachine);
}

ESResult VHUIEMSESinglePlayer::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->SetInScenarioEditor(false);
    UIForm* const single = FormByID(kVHSinglePlayerForm);
    if (single == nullptr)
        return keseOK;
    SetOpenEvent(single, new VHUIESPEOpen());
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
    const VHDTRecords::VHWorldTableEntry* const bonus = gWorldTable.GetEntry(kCitizenBonusConstant);
    VHSetSinglePlayerEntries(*gGameOptions, VHLobbyText(kHumanText, "Human"),
                             bonus != nullptr ? static_cast<uint64_t>(bonus->mLongValue) : 0);
    const uint32_t seed = gCommandLineRandomSeed >= 0
                              ? static_cast<uint32_t>(gCommandLineRandomSeed)
                              : static_cast<uint32_t>(std::time(nullptr));
    gCommandLineRevealMap = true;
    VHLocalServerStartLoading(seed);
    return keseOK;
}

ESResult VHUIESPEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    UIEditBox* const box = form != nullptr
                               ? dynamic_cast<UIEditBox*>(form->GetControl(kVHSinglePlayerNameBox))
                               : nullptr;
    if (box != nullptr)
        box->SetText(gGamePreferences.mSettings.mPlayerName);
    return keseOK;
}

ESResult VHUIESPEMainMenu::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form != nullptr && form->GetManager() != nullptr)
        form->GetManager()->Pop();
    return keseOK;
}

ESResult VHUIESPERandomMap::ProcessEvent(UIForm* form, UIEntity*)
{
    if (gGameOptions == nullptr)
        return keseOK;
    UWideString name;
    {
        const VHWriteHold hold(gGameOptions->mLock);
        if (gLobbyGameOptions != nullptr)
            *gGameOptions = *gLobbyGameOptions;
        const UIEditBox* const box =
            form != nullptr ? dynamic_cast<UIEditBox*>(form->GetControl(kVHSinglePlayerNameBox))
                            : nullptr;
        name = box != nullptr ? box->GetText() : UWideString();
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
        VHSetSinglePlayerEntries(*gGameOptions, name, 0);
    }
    SetOpenEvent(FormByID(kVHSetupForm), new VHUIELEActivateSinglePlayer());
    NESynchronousCommunications* const server = VHLocalServerStart();
    if (server != nullptr)
        server->ProcessLocalUserInput(
            new NEMClientConnectionRequest(name, UWideString(gGameVersion), gJoinChecksum, false),
            kEveryMachine);
    return keseOK;
}
