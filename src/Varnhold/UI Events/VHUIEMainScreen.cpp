#include "VHUIEMainScreen.h"

#include <ctime>

#include <memory>

#include "FSFileSpec.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHCommandLineGame.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHPresentationHost.h"
#include "VHQorNet.h"
#include "VHSaveLoad.h"
#include "VHTestFixture.h"
#include "VHUIESaveLoad.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIESinglePlayer.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

constexpr long kHumanText = 20552;
constexpr long kFileNotOpenedText = 7152;
constexpr unsigned long kVersionLabel = 5;
constexpr unsigned long kShownControl = 8;

// Hands the event to the interface thread's next pass; the form is not kept (the main screen of
// a start may be replaced before the event runs).
void PostOnce(UIEvent* event)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostEvent(event, nullptr);
    event->Dereference();
}

// A saved game of the command line that does not load: the options name it, so that whoever
// reports the failure can say which game it was.
void ReportLoadFailure(const UWideString& file, const UWideString& text)
{
    if (gGameOptions != nullptr) {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mGameType = kVHGameSavedGame;
        gGameOptions->mMapType = file;
    }
    VHPresentation().ReportGameLoadFailure(text);
}

} // namespace

ESResult VHUIEMSEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form != nullptr) {
        if (UIControl* const shown = form->GetControl(kShownControl))
            shown->SetDisplayMode(1);
        if (auto* const version = dynamic_cast<UITextLabel*>(form->GetControl(kVersionLabel)))
            version->SetText(UWideString(gGameVersion), true);
    }
    // A scenario editor form left from an earlier visit is let go.
    if (gUIManager != nullptr)
        gUIManager->SetScenarioEditor(nullptr);
    if (!gCommandLineSavedGame.IsEmpty())
        PostOnce(new VHUIEMSELoadSavedGame());
    if (gCommandLineRandomMap >= 0)
        PostOnce(new VHUIEMSEStartRandomMap());
    // Back at the main screen the online service is left: its link goes.
    if (gQorNet != nullptr) {
        delete gQorNet;
        gQorNet = nullptr;
    }
    return keseOK;
}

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

ESResult VHUIEMSELoadSavedGame::ProcessEvent(UIForm*, UIEntity*)
{
    const UString name = gCommandLineSavedGame;
    gCommandLineSavedGame = UString();
    if (name.IsEmpty())
        return keseOK;
    const UWideString file(name.GetText());
    FSFileSpec* found = nullptr;
    const ESResult located = VHOpenSaveGameFile(name, UString(kVHSavedGamesFolder), found);
    const std::unique_ptr<FSFileSpec> spec(found);
    if (located != keseOK || spec == nullptr || spec->Open(kfsaRead) != keseOK) {
        ReportLoadFailure(file, VHLobbyText(kFileNotOpenedText, "The file couldn't be opened."));
        return keseOK;
    }
    UWideString error;
    if (!VHStartLoadingSavedGame(*spec, error)) {
        spec->Close();
        ReportLoadFailure(file, error);
    }
    return keseOK;
}

ESResult VHUIEMSEStartRandomMap::ProcessEvent(UIForm*, UIEntity*)
{
    const int64_t size = gCommandLineRandomMap;
    gCommandLineRandomMap = -1;
    if (size < 0 || gGameOptions == nullptr)
        return keseOK;
    const VHWriteHold hold(gGameOptions->mLock);
    if (VHLocalServerStart() == nullptr) {
        VHPresentation().ReportHostFailure();
        return keseOK;
    }
    gGameOptions->SetDefaults();
    gGameOptions->mMapSize = static_cast<uint64_t>(size);
    if (!gCommandLineRandomMapType.IsEmpty())
        gGameOptions->mMapType = UWideString(gCommandLineRandomMapType.GetText());
    // The human and one computer player, or as many as the test fixture asks.
    const unsigned long asked = gTestFixture != nullptr ? gTestFixture->GetComputerPlayers() : 0;
    const unsigned long computers = asked != 0 ? asked : 1;
    VHSetSinglePlayerEntries(*gGameOptions, VHLobbyText(kHumanText, "Human"),
                             VHLobbyDefaultCitizenBonus(), computers + 1);
    const uint32_t seed = gCommandLineRandomSeed >= 0
                              ? static_cast<uint32_t>(gCommandLineRandomSeed)
                              : static_cast<uint32_t>(std::time(nullptr));
    gCommandLineRevealMap = gCommandLineRandomMapRevealed;
    VHLocalServerStartLoading(seed);
    return keseOK;
}
