/*
 * Runs the scenario intro screen as a chain of small events that share one VHUISCIFormManager and
 * the id of the playing sound. Opening the form looks for a map, a movie and a sound, then either
 * starts the scenario at once, goes straight to the briefing, or posts the movie, whose end event
 * starts the sound and then posts the briefing. The form's buttons enter the same chain through
 * VHCreateScenarioIntroControlEvent. The manager's scenario and its mInGame, mSavedGame and
 * mCampaign flags must be set before the form opens, because they decide what opening, starting
 * and going back do. Closing stops the sound and clears the first two flags.
 */
#include "VHUIEScenarioIntro.h"

#include <ctime>
#include <string>

#include "PlatText.h"
#include "UIBackground.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHCampaignFormManager.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHPreferences.h"
#include "VHUIELobby.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIESinglePlayer.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHWorld.h"

namespace {

constexpr long kHumanText = 20552;
// Id of the intro sound last started, or -1 for none. Zero counts as a playing sound, so tests use
// >= 0.
long sSoundID = -1;

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

void Show(UIForm* form, unsigned long id, bool shown)
{
    if (UIControl* const control = form->GetControl(id))
        control->SetDisplayMode(shown ? 1 : 0);
}

void ShowBackground(UIForm* form, uint64_t id, bool shown)
{
    if (UIBackground* const background = form->GetBackgroundByID(id))
        background->SetVisibility(shown);
}

// Gives up the caller's reference whether or not the event could be posted, so callers pass a
// fresh event and must not touch it afterwards.
void Post(UIEvent* event, UIForm* form)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostEvent(event, form);
    event->Dereference();
}

void SetButtonsEnabled(UIForm* form, bool enabled)
{
    if (UIEntityGroup* const buttons = form->GetEntityGroup(0)) {
        if (enabled)
            buttons->Enable();
        else
            buttons->Disable();
    }
}

// The intro's form of a step. A posted step runs with no form and the form it was posted with as
// its entity; the movie's end is posted with no form at all, and then the step is form 19's.
UIForm* IntroForm(UIForm* form, UIEntity* entity)
{
    if (form != nullptr)
        return form;
    if (entity != nullptr)
        return reinterpret_cast<UIForm*>(entity);
    return gUIManager != nullptr ? gUIManager->GetFormByID(kVHScenarioIntroForm) : nullptr;
}

// The id is dropped even when no stop function is installed, so a stale sound is never stopped
// twice.
void StopSound()
{
    if (sSoundID >= 0 && gVHIntroSoundPlayer.mStop != nullptr)
        gVHIntroSoundPlayer.mStop(sSoundID);
    sSoundID = -1;
}

} // namespace

long VHIntroSoundID()
{
    return sSoundID;
}

ESResult VHUIESIEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    sSoundID = -1;
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    // The three calls stand on their own lines so that all of them run. Written inside movie ||
    // sound, a found movie would skip OpenSound.
    const bool map = intro.OpenMap();
    const bool movie = intro.OpenMovie();
    const bool sound = intro.OpenSound();
    ShowBackground(form, kVHSIEHiddenBackground, false);
    Show(form, kVHSIEMapButton, map);
    // The movie button also serves a scenario with only a sound, since the movie event goes on to
    // the sound when there is no movie.
    Show(form, kVHSIEMovieButton, movie || sound);
    Show(form, kVHSIEStartButton, !intro.mInGame);
    if (!intro.HasMedia()) {
        // Nothing to present: the scenario starts at once, in this pass.
        VHUIESIEStart start;
        return start.ProcessEvent(form, nullptr);
    }
    // A running or saved game skips movie and sound. mScrollToEnd is set only for a running game
    // and stays set until the briefing page has put its text in the label.
    if (intro.mInGame || intro.mSavedGame) {
        intro.mScrollToEnd = intro.mInGame;
        Post(new VHUIESIEPage(VHSIEPage::kBriefing), form);
    } else {
        Post(new VHUIESIEMovie(), form);
    }
    return keseOK;
}

ESResult VHUIESIEMovie::ProcessEvent(UIForm* given, UIEntity* entity)
{
    UIForm* const form = IntroForm(given, entity);
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    // Created up front because both paths need it: it runs after the movie, or is posted directly
    // when no movie can be played.
    VHUIESIESoundOver* const over = new VHUIESIESoundOver();
    FSFileSpec movie;
    if (form != nullptr && intro.GetMovie(movie) && gUserInterface != nullptr) {
        // The buttons stay disabled during the movie; VHUIESIESoundOver enables them again.
        SetButtonsEnabled(form, false);
        gUserInterface->PostPlayMovie(movie, over);
        // Releases this method's own reference. The path below needs no such call because Post
        // releases it.
        over->Dereference();
        return keseOK;
    }
    Post(over, form);
    return keseOK;
}

ESResult VHUIESIESoundOver::ProcessEvent(UIForm* given, UIEntity* entity)
{
    UIForm* const form = IntroForm(given, entity);
    // The old sound stops before a new one starts; otherwise a replay would overwrite its id and
    // nothing could stop it any more.
    StopSound();
    if (form != nullptr)
        SetButtonsEnabled(form, true);
    FSFileSpec sound;
    if (VHUISCIFormManager::Get().GetSound(sound)) {
        if (gVHIntroSoundPlayer.mSetLatency != nullptr)
            gVHIntroSoundPlayer.mSetLatency(kVHSIESpeechLatency);
        if (gVHIntroSoundPlayer.mPlay != nullptr)
            sSoundID = gVHIntroSoundPlayer.mPlay(sound);
    }
    Post(new VHUIESIEPage(VHSIEPage::kBriefing), form);
    return keseOK;
}

// One class serves four pages but reports a separate event name for each; the last return covers a
// value outside the enumeration.
const char* VHUIESIEPage::GetClassName() const
{
    switch (mPage) {
    case VHSIEPage::kBriefing: return "VHUIESIEBriefing";
    case VHSIEPage::kHints: return "VHUIESIEHints";
    case VHSIEPage::kHistory: return "VHUIESIEHistory";
    case VHSIEPage::kMap: return "VHUIESIEMap";
    }
    return "VHUIESIEPage";
}

ESResult VHUIESIEPage::ProcessEvent(UIForm* given, UIEntity* entity)
{
    UIForm* const form = IntroForm(given, entity);
    if (form == nullptr)
        return keseOK;
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    auto* const title = dynamic_cast<UITextLabel*>(form->GetControl(kVHSIEPageTitle));
    auto* const label = dynamic_cast<UITextLabel*>(form->GetControl(kVHSIETextLabel));
    // The map page only takes away the title, the text background and the text, and must return
    // here because the choices below would treat it as history.
    if (mPage == VHSIEPage::kMap) {
        Show(form, kVHSIEPageTitle, false);
        ShowBackground(form, kVHSIETextBackground, false);
        if (label != nullptr)
            label->SetText(UWideString(), true);
        return keseOK;
    }
    const long titleText = mPage == VHSIEPage::kBriefing ? kVHTextBriefing
                           : mPage == VHSIEPage::kHints  ? kVHTextHints
                                                         : kVHTextHistory;
    const UWideString& text = mPage == VHSIEPage::kBriefing ? intro.mTexts[kVHSCIBriefing]
                              : mPage == VHSIEPage::kHints  ? intro.mTexts[kVHSCIHints]
                                                            : intro.mTexts[kVHSCIHistory];
    if (title != nullptr) {
        title->SetText(Text(titleText), true);
        title->SetDisplayMode(1);
    }
    ShowBackground(form, kVHSIETextBackground, true);
    if (label != nullptr)
        label->SetText(text, true);
    if (mPage == VHSIEPage::kBriefing)
        intro.mScrollToEnd = false;
    return keseOK;
}

// Ends in one of three ways: a saved game is handed to the interface loop, a running game is left
// alone, and otherwise the game options are filled in and the local server starts loading.
ESResult VHUIESIEStart::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form != nullptr)
        Show(form, kVHSIEPageTitle, false);
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    FSFileSpec scenario;
    if (!intro.GetScenario(scenario))
        return keseOK;
    if (intro.mSavedGame) {
        if (gUserInterface != nullptr)
            gUserInterface->PostLoadSavedGame(scenario);
        intro.mSavedGame = false;
        return keseOK;
    }
    if (intro.mInGame || gGameOptions == nullptr)
        return keseOK;
    // A null text becomes an empty string, since std::string cannot be built from null. For a
    // campaign, a name such as Scenario\One.scn is then cut to One.scn.
    std::string file = scenario.GetFile().GetText() != nullptr ? scenario.GetFile().GetText() : "";
    // A campaign's scenario is named by its member's name in the archive's scenario folder, where
    // the game start looks it up on the data path.
    if (intro.mCampaign && file.find_last_of('\\') != std::string::npos)
        file = file.substr(file.find_last_of('\\') + 1);
    {
        // Held for the whole block, so other holders of the lock never see half-filled options,
        // and released before the server starts.
        const VHWriteHold hold(gGameOptions->mLock);
        // Comes first, so that the defaults cannot overwrite the values set below.
        gGameOptions->SetDefaults();
        if (intro.mCampaign) {
            const VHCampaignFormManager& campaign = VHCampaignFormManager::Get();
            gGameOptions->mGameType = kVHGameCampaignScenario;
            gGameOptions->mDifficultyLevel = static_cast<uint64_t>(campaign.mDifficulty);
            gGameOptions->mCampaignName = campaign.mCampaignName;
            gGameOptions->mCampaignScenario = campaign.mChecksum;
            gGameOptions->mCampaignScenarioName = campaign.mSelectedScenario;
            gGameOptions->mCampaignCivilizationName = campaign.mRequiredCiv;
        } else {
            // The load name loses its last four characters: One.scn has 7, so 3 remain and give
            // One. A name shorter than four gives an empty one instead of wrapping the unsigned
            // length. mMapType below keeps the full file name.
            gGameOptions->mGameType = kVHGameScenario;
            if (gLoadScenarioName != nullptr)
                *gLoadScenarioName =
                    UWideString(file.substr(0, file.size() >= 4 ? file.size() - 4 : 0).c_str());
        }
        gGameOptions->mMapType = UWideString(file.c_str());
        gGameOptions->mMultiplayer = false;
        VHSetSinglePlayerEntries(*gGameOptions, VHLobbyText(kHumanText, "Human"),
                                 VHLobbyDefaultCitizenBonus());
    }
    VHLocalServerStart();
    gLocalPlayerOut = false;
    VHLocalServerStartLoading(static_cast<uint32_t>(std::time(nullptr)));
    return keseOK;
}

ESResult VHUIESIEBack::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form != nullptr)
        Show(form, kVHSIEPageTitle, false);
    const VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    if (gUserInterface == nullptr || gUIManager == nullptr)
        return keseOK;
    // mInGame wins over mSavedGame, which wins over mCampaign. A running game or a campaign just
    // closes the form, a saved game returns to the main game form, and a plain scenario returns to
    // the scenario list.
    if (intro.mInGame || (!intro.mSavedGame && intro.mCampaign)) {
        gUserInterface->CloseForm(nullptr);
    } else if (intro.mSavedGame) {
        if (UIForm* const game = gUIManager->GetMainGameForm())
            gUserInterface->OpenForm(game);
    } else if (UIForm* const list = gUIManager->GetFormByID(kVHScenarioListForm)) {
        gUserInterface->OpenForm(list);
    }
    return keseOK;
}

ESResult VHUIESIEClose::ProcessEvent(UIForm* form, UIEntity*)
{
    if (auto* const game = gUIManager != nullptr
                               ? dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm())
                               : nullptr)
        game->mSCIBlinking = false;
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    intro.mInGame = false;
    intro.mSavedGame = false;
    // Tested before StopSound resets the id, so the normal latency is restored only if a sound had
    // been started.
    if (sSoundID >= 0) {
        StopSound();
        if (gVHIntroSoundPlayer.mSetLatency != nullptr)
            gVHIntroSoundPlayer.mSetLatency(kVHSIENormalLatency);
    }
    if (form != nullptr)
        if (UIBackground* const picture = form->GetBackgroundByID(static_cast<uint64_t>(-2)))
            form->RemoveBackground(picture);
    // The simulation's reader of the world lets go before the game resumes.
    VHUIServices().Sleep(kVHSIECloseWaitMs);
    return keseOK;
}

// Returns a new event for control ids 94 to 100 and null for any other id. Control 99 replays the
// movie, then the sound and the briefing.
UIEvent* VHCreateScenarioIntroControlEvent(unsigned long id)
{
    switch (id) {
    case 94: return new VHUIESIEBack();
    case 95: return new VHUIESIEPage(VHSIEPage::kBriefing);
    case 96: return new VHUIESIEPage(VHSIEPage::kHints);
    case 97: return new VHUIESIEPage(VHSIEPage::kHistory);
    case 98: return new VHUIESIEPage(VHSIEPage::kMap);
    case 99: return new VHUIESIEMovie();
    case 100: return new VHUIESIEStart();
    default: return nullptr;
    }
}
