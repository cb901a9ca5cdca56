#include "VHUIEventFactories.h"

#include <iterator>

#include "UIForm.h"
#include "UIManager.h"
#include "VHDSUIDebugSound.h"
#include "VHHeadlessScreens.h"
#include "VHModOverridables.h"
#include "VHPSaveGameHeader.h"
#include "VHUIECampaignEditor.h"
#include "VHUIEEditorsMenu.h"
#include "VHUIEChatEntry.h"
#include "VHUIEChatLog.h"
#include "VHUIECivBuilder.h"
#include "VHUIECivilizationChoice.h"
#include "VHUIEDiplomacy.h"
#include "VHUIEGameSettings.h"
#include "VHUIESaveLoad.h"
#include "VHUIELoadingScreen.h"
#include "VHUIEMainGameEvents.h"
#include "VHUIEMainScreen.h"
#include "VHUIEMultiplayer.h"
#include "VHUIECampaignSelect.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIEPostGameSummary.h"
#include "VHUIEScenarioIntro.h"
#include "VHUIEQorNetRooms.h"
#include "VHUIESinglePlayer.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

namespace {

// Every stand-in class made by the tables below, as entries: {first, last, step, class, value}.
const VHUIEventEntry kCampaignEditorEvents[] = {
    {190, 190, 1, "VHUIECEAddScenario", 0},         {191, 191, 1, "VHUIECECampaignDelete", 0},
    {192, 192, 1, "VHUIECECampaignNameChanged", 0}, {193, 193, 1, "VHUIECECampaignSave", 0},
    {194, 194, 1, "VHUIECECampaignSelected", 0},    {195, 195, 1, "VHUIECEMoveScenarioUp", 0},
    {196, 196, 1, "VHUIECEMoveScenarioDown", 0},    {197, 197, 1, "VHUIECERemoveScenario", 0},
    {198, 198, 1, "VHUIECEMainScreen", 0},          {199, 199, 1, "VHUIECEScenarioEditorOpen", 0},
    {200, 201, 1, "VHUIECEPasswordEntered", 0},     {202, 202, 1, "VHUIECECampaignNew", 0},
};

const VHUIEventEntry kChatLogEvents[] = {
    {213, 213, 1, "VHUIECLECloseChatLog", 0},
};

const VHUIEventEntry kGameSettingsEvents[] = {
    {46, 46, 1, "VHUIEGSECancel", 0},
    {47, 47, 1, "VHUIEGSERestoreDefault", 0},
    {48, 48, 1, "VHUIEGSEVideoTab", 0},
    {49, 49, 1, "VHUIEGSEAudioTab", 0},
    {50, 50, 1, "VHUIEGSEInterfaceTab", 0},
    {72, 72, 1, "VHUIEGSEVideoCardComboBox", 0},
    {73, 73, 1, "VHUIEGSERenderingSystemListBox", 0},
    {74, 74, 1, "VHUIEGSEMusicVolumeSlider", 0},
    {75, 75, 1, "VHUIEGSESoundVolumeSlider", 0},
    {76, 78, 1, "VHUIEGSEMusicQualityRadio", 0},
    {84, 84, 1, "VHUIEGSETestSoundVolume", 0},
    {214, 218, 1, "VHUIEGSEGraphicsQuality", 0},
    {220, 239, 1, "VHUIEGSEAdvancedGraphicsSettingsChanged", 0},
    {250, 251, 1, "VHUIEGSEAdvancedGraphicsSettingsChanged", 0},
};

// The value tells apart ids that share a class: 205, 206, 207 and 209 give 0, 1, 2 and 5, while
// 208 matches no row. The last row keeps the id itself as its value.
const VHUIEventEntry kMainGameEvents[] = {
    {26, 26, 1, "VHUIEMGDisplayOptions", 0},
    {122, 122, 1, "VHUIEMGDisplayScenarioIntro", 0},
    {212, 212, 1, "VHUIEMGDisplayScenarioIntro", 0},
    // The unit selection's number (32 with its first flag, 0 with its second).
    {138, 138, 1, "VHUIEHKUnitSelection", 32},
    {139, 139, 1, "VHUIEHKUnitSelection", 0},
    {140, 140, 1, "VHUIEMGIncrementRallyTimer", 1},
    {141, 141, 1, "VHUIEMGIncrementRallyTimer", 2},
    {142, 142, 1, "VHUIEMGIncrementRallyTimer", 3},
    {143, 143, 1, "VHUIEMGEndScenarioDialog", 0},
    {185, 185, 1, "VHUIEMGToggleShowHiddenUnits", 0},
    {204, 204, 1, "VHUIEMGFlareMode", 0},
    {205, 205, 1, "VHUIEMGUnitBehavior", 0},
    {206, 206, 1, "VHUIEMGUnitBehavior", 1},
    {207, 207, 1, "VHUIEMGUnitBehavior", 2},
    {209, 209, 1, "VHUIEMGUnitBehavior", 5},
    {241, 248, 1, "VHUIEFormationChange", kVHUIEventOwnID},
};

const VHUIEventEntry kMainScreenEvents[] = {
    {28, 28, 1, "VHUIEMSESinglePlayer", 0},     {29, 29, 1, "VHUIEVHEScenarioEditor", 0},
    {187, 187, 1, "VHUIEVHEScenarioEditor", 0}, {30, 30, 1, "VHUIEMSEMultiPlayer", 0},
    {31, 31, 1, "VHUIEMSEExitGame", 0},         {32, 32, 1, "VHUIEMSEGameSettings", 0},
    {33, 33, 1, "VHUIEMSETestButton", 0},       {186, 186, 1, "VHUIEVHESubMenuOpen", 0},
    {188, 188, 1, "VHUIEVHEMainMenu", 0},       {189, 189, 1, "VHUIEVHEEditor", 0},
    {240, 240, 1, "VHUIEVHECivBuilder", 0},
};

// 91 has no event.
const VHUIEventEntry kPlayCampaignEvents[] = {
    {85, 85, 1, "VHUIEPCEBackToSinglePlayer", 0}, {86, 86, 1, "VHUIEPCECampaign1", 0},
    {87, 87, 1, "VHUIEPCECampaign2", 0},          {88, 88, 1, "VHUIEPCECampaign3", 0},
    {89, 89, 1, "VHUIEPCECampaign4", 0},          {90, 90, 1, "VHUIESPELoadGame", 0},
    {92, 92, 1, "VHUIEPCECustomCampaign", 0},     {93, 93, 1, "VHUIEPCELearningCampaign", 0},
};

// The checked and unchecked rows are two blocks of sixteen ids. Their value is the whole id, not
// an index from 0: 155 stores 155, and the unchecked id at the same place in its block is 171.
const VHUIEventEntry kPostGameSummaryEvents[] = {
    {144, 144, 1, "VHUIEPGSETabSummary", 0},
    {145, 145, 1, "VHUIEPGSETabTimeLine", 0},
    {146, 146, 1, "VHUIEPGSETabMilitary", 0},
    {147, 147, 1, "VHUIEPGSETabEconomy", 0},
    {148, 148, 1, "VHUIEPGSETabEpoch", 0},
    {149, 149, 1, "VHUIEPGSETabSociety", 0},
    {150, 150, 1, "VHUIEPGSETabMisc", 0},
    {151, 151, 1, "VHUIEPGSEExit", 0},
    {152, 167, 1, "VHUIEPGSEPlayerChecked", kVHUIEventOwnID},
    {168, 183, 1, "VHUIEPGSEPlayerUnChecked", kVHUIEventOwnID},
    {184, 184, 1, "VHUIEPGSENextGraph", 0},
};

// The last two rows interleave, which is what the step is for. Id 131 lies in both ranges, but 131
// - 124 = 7 is odd, so the first row passes it by; 131 - 125 = 6 is even, so the second takes it.
const VHUIEventEntry kScenarioIntroEvents[] = {
    {94, 94, 1, "VHUIESIEBack", 0},
    {95, 95, 1, "VHUIESIEBriefing", 0},
    {96, 96, 1, "VHUIESIEHints", 0},
    {97, 97, 1, "VHUIESIEHistory", 0},
    {98, 98, 1, "VHUIESIEMap", 0},
    {99, 99, 1, "VHUIESIEMovie", 0},
    {100, 100, 1, "VHUIESIEStart", 0},
    {124, 136, 2, "VHUISIEMouseOverButton", 0},
    {125, 137, 2, "VHUISIEMouseOutButton", 0},
};

const VHUIEventEntry kSinglePlayerEvents[] = {
    {35, 35, 1, "VHUIESPECampaign", 0},          {36, 36, 1, "VHUIESPECivCampaign", 0},
    {37, 37, 1, "VHUIESPELearningScenarios", 0}, {38, 38, 1, "VHUIESPELoadGame", 0},
    {39, 39, 1, "VHUIESPEMainMenu", 0},          {40, 40, 1, "VHUIESPERandomMap", 0},
};

const VHUIEventEntry kQorNetServerSelectEvents[] = {
    {106, 106, 1, "VHUIEQNSCancel", 0},
};

const VHUIEventEntry kDebugSoundEvents[] = {
    {107, 107, 1, "VHDSUIAdjustCommandSoundOne", 0},
    {108, 108, 1, "VHDSUIAdjustCommandSoundTwo", 0},
    {109, 109, 1, "VHDSUIAdjustCreatedSound", 0},
    {110, 110, 1, "VHDSUIAdjustDyingSound", 0},
    {111, 111, 1, "VHDSUIAdjustSelectedSoundOne", 0},
    {112, 112, 1, "VHDSUIAdjustSelectedSoundTwo", 0},
    {113, 113, 1, "VHDSUIAdjustAttackSoundOne", 0},
    {114, 114, 1, "VHDSUIAdjustAttackSoundTwo", 0},
    {115, 115, 1, "VHDSUIAdjustWalkSoundOne", 0},
    {116, 116, 1, "VHDSUIAdjustWalkSoundTwo", 0},
    {117, 117, 1, "VHDSUIHideDebugSoundPanel", 0},
};

// Form-event types; 2 has none.
const VHUIEventEntry kFormEvents[] = {
    {1, 1, 1, "VHUIEMSEOpen", 0},           {3, 3, 1, "VHUIECEOpenChat", 0},
    {4, 4, 1, "VHUIECECloseChat", 0},       {5, 6, 1, "VHUIECECancel", 0},
    {7, 7, 1, "VHUIESIEOpen", 0},           {8, 8, 1, "VHUIEQNSOpen", 0},
    {9, 9, 1, "VHUIESSEOpen", 0},           {10, 10, 1, "VHUIESIEClose", 0},
    {11, 11, 1, "VHUIESPLEOpen", 0},        {12, 12, 1, "VHUIESCLEOpen", 0},
    {13, 13, 1, "VHUIEPGSEOpen", 0},        {14, 14, 1, "VHUIEPGSEClose", 0},
    {15, 15, 1, "VHUIEDSOpen", 0},          {16, 16, 1, "VHUIECEOpen", 0},
    {17, 17, 1, "VHUIECEClose", 0},         {18, 18, 1, "VHUIECLEOpenChatLog", 0},
    {19, 20, 1, "VHUIECLEMousePressed", 0},
};

// The stand-in of the entry that holds the id, else null.
template <size_t N>
VHUIStandInEvent* MakeFromTable(const VHUIEventEntry (&table)[N], unsigned long id)
{
    // Rows are tried from the top and the first match wins, so a row that overlaps an earlier one
    // would be hidden by it.
    for (const VHUIEventEntry& entry : table) {
        // The lower bound is tested before the subtraction, so the difference can't wrap below
        // zero. A row's step must not be 0, since it is the divisor; single ids use 1.
        if (id < entry.mFirst || id > entry.mLast || (id - entry.mFirst) % entry.mStep != 0)
            continue;
        // kVHUIEventOwnID is a marker, so no row can use that number as a plain value. With it, id
        // 160 of the row 152 to 167 gets the value 160.
        const long value = entry.mValue == kVHUIEventOwnID ? static_cast<long>(id) : entry.mValue;
        return new VHUIStandInEvent(entry.mClassName, value);
    }
    return nullptr;
}

// Reads the global at each call, so no manager is remembered between events. The result can be
// null and has to be tested before use.
VHUIManager* GameManager()
{
    return gUIManager;
}

// The form a file screen goes back to: the main game form in a game, else the editor's.
UIForm* FileScreenReturnForm()
{
    VHUIManager* const manager = GameManager();
    if (manager == nullptr)
        return nullptr;
    // The choice is fixed when the event is made; a game that starts or ends afterwards doesn't
    // change the form already handed to the event.
    return gGameScreenActive.load() ? manager->GetMainGameForm() : manager->GetScenarioEditor();
}

// The play-campaign screen's event factory is overridable: it calls its body through its slot.
typedef UIEvent* (*PlayCampaignEventFunction)(UIForm*, unsigned long);
// Set while this file's statics are initialised, ahead of ordinary calls to the factory. The
// body's signature must stay in step with PlayCampaignEventFunction, because the slot is called
// through that type.
VHModOverridable* const sPlayCampaignEventSlot = gVHModOverridables.Add(
    "VHCreatePlayCampaignEvent", kVHOverridablePresentation, &VHCreatePlayCampaignEventBody);

} // namespace

ESResult VHUIStandInEvent::ProcessEvent(UIForm*, UIEntity*)
{
    return keseOK;
}

ESResult VHUIECancel::ProcessEvent(UIForm*, UIEntity*)
{
    // Opens the form stored in the event, not the one passed in. That stored form can be null, as
    // FileScreenReturnForm gives null without a manager; the event then does nothing and still
    // reports success.
    if (gUserInterface != nullptr && mForm != nullptr)
        gUserInterface->OpenForm(mForm);
    return keseOK;
}

ESResult VHUIESPLECancel::ProcessEvent(UIForm* form, UIEntity*)
{
    // Needs no target form: it pops the manager that owns the passed form, where VHUIECancel opens
    // a chosen form through the user interface.
    if (form != nullptr && form->GetManager() != nullptr)
        form->GetManager()->Pop();
    return keseOK;
}

UIEvent* VHCreateCampaignEditorEvent(UIForm*, unsigned long id)
{
    switch (id) {
    case 190: return new VHUIECEAddScenario();
    case 191: return new VHUIECECampaignDelete();
    case 193: return new VHUIECECampaignSave();
    case 194: return new VHUIECECampaignSelected();
    case 195: return new VHUIECEMoveScenarioUp();
    case 196: return new VHUIECEMoveScenarioDown();
    case 197: return new VHUIECERemoveScenario();
    case 198: return new VHUIECEMainScreen();
    case 200:
    case 201: return new VHUIECEPasswordEntered();
    case 202: return new VHUIECECampaignNew();
    default: return MakeFromTable(kCampaignEditorEvents, id);
    }
}

UIEvent* VHCreateChatLogEvent(UIForm*, unsigned long id)
{
    if (id == 213)
        return new VHUIECLECloseChatLog();
    return MakeFromTable(kChatLogEvents, id);
}

UIEvent* VHCreateCivilizationBuilderEvent(UIForm*, unsigned long id)
{
    return VHCreateCivBuilderControlEvent(id);
}

UIEvent* VHCreateGameSettingsEvent(UIForm*, unsigned long id)
{
    if (UIEvent* const event = VHCreateGameSettingsScreenEvent(id))
        return event;
    return MakeFromTable(kGameSettingsEvents, id);
}

UIEvent* VHCreateSaveLoadEvent(UIForm*, unsigned long id)
{
    VHUIManager* const manager = GameManager();
    // False without a manager, so true also proves that the manager isn't null; the editor
    // branches below rely on that.
    const bool inEditor = manager != nullptr && manager->IsInScenarioEditor();
    switch (id) {
    case 11:
    case 12: return new VHUIESLEDeleteFile(kVHFileListBox);
    case 13:
    case 17:
        // A running game wins over the editor here. Scenarios are offered only with no game
        // running and the editor open, which is why the manager is used below without another
        // test.
        if (gGameScreenActive.load() || !inEditor)
            return new VHUIESLELoadFile(UString(gSavedGameExtension), UString(kVHSavedGamesFolder),
                                        manager != nullptr ? manager->GetMainGameForm() : nullptr);
        return new VHUIESLELoadFile(UString(gScenarioExtension), UString(kVHScenariosFolder),
                                    manager->GetScenarioEditor());
    case 14:
    case 18:
    case 19:
        // Only the editor flag picks between scenario and saved game; whether a game runs affects
        // just the form to return to.
        if (inEditor)
            return new VHUIESLESaveFile(UString(gScenarioExtension),
                                        UString(kVHDataFolder) + kVHScenariosFolder,
                                        FileScreenReturnForm());
        return new VHUIESLESaveFile(UString(gSavedGameExtension), UString(""),
                                    FileScreenReturnForm());
    case 15: return new VHUIECancel(FileScreenReturnForm());
    case 16: return new VHUIESLECancelSave();
    case 20: return new VHUIESLDisplayNewFile();
    default: return nullptr;
    }
}

UIEvent* VHCreateMainGameEvent(UIForm*, unsigned long id)
{
    // Tested ahead of the switch and the table. The event gets an index from 0, not the id:
    // kVHFirstFormationEvent gives 0 and the last id gives kVHFormationTypes - 1. The table's
    // formation row would store the id instead.
    if (id >= kVHFirstFormationEvent && id < kVHFirstFormationEvent + kVHFormationTypes)
        return new VHUIEFormationChange(static_cast<long>(id - kVHFirstFormationEvent));
    switch (id) {
    case 24:
    case 211: return new VHUIEMGDisplayCivBuilder();
    // This id, 25 and 249 are made by class name through the hot key helper, which also takes a
    // value, here 0.
    case 23: return VHCreateMainGameHotKeyEvent("VHUIEMGDisplayDiplomacy", 0);
    case 25: return VHCreateMainGameHotKeyEvent("VHUIEMGDisplayChat", 0);
    case 22: return new VHUIEMGDisplayStatistics();
    case 26: return new VHUIEMGDisplayOptions();
    case 27: return new VHUIELoadUnit();
    case 249: return VHCreateMainGameHotKeyEvent("VHUIEMGShowPreviousMessages", 0);
    case 122:
    case 212: return new VHUIEMGDisplayScenarioIntro();
    // Reached by the ids whose meaning lies in the table's value, such as the rally timer's 140 to
    // 142 with 1 to 3.
    default: return MakeFromTable(kMainGameEvents, id);
    }
}

UIEvent* VHCreateMainScreenEvent(UIForm*, unsigned long id)
{
    switch (id) {
    case 28: return new VHUIEMSESinglePlayer();
    case 30: return new VHUIEMSEMultiPlayer();
    case 31: return new VHUIEMSEExitGame();
    case kVHCreditsEvent: return new VHUIEMSECredits();
    case kVHMultiplayerHostEvent: return new VHUIEMPEJoinOrHost(true);
    case kVHMultiplayerJoinEvent: return new VHUIEMPEJoinOrHost(false);
    case kVHCampaignEditorEvent: return new VHUIEVHECampaignEditor();
    case 186: return new VHUIEVHESubMenuOpen();
    case 188: return new VHUIEVHEMainMenu();
    case 29:
    case 187: return new VHUIEVHEScenarioEditor();
    case 189: return new VHUIEVHEEditor();
    case 240: return new VHUIEVHECivBuilder();
    case 32: return new VHUIEMSEGameSettings();
    default: return MakeFromTable(kMainScreenEvents, id);
    }
}

UIEvent* VHCreatePlayCampaignEvent(UIForm* form, unsigned long id)
{
    // The slot is asked at each call and its function isn't kept. Calling the body directly would
    // bypass a replacement.
    return sPlayCampaignEventSlot->Get<PlayCampaignEventFunction>()(form, id);
}

// The function first put in the slot. It asks the helper for a working event before it falls back
// to the table.
UIEvent* VHCreatePlayCampaignEventBody(UIForm*, unsigned long id)
{
    if (UIEvent* const event = VHCreatePlayCampaignControlEvent(id))
        return event;
    return MakeFromTable(kPlayCampaignEvents, id);
}

UIEvent* VHCreatePostGameSummaryEvent(UIForm*, unsigned long id)
{
    if (UIEvent* const event = VHCreatePostGameSummaryControlEvent(id))
        return event;
    return MakeFromTable(kPostGameSummaryEvents, id);
}

UIEvent* VHCreateScenarioIntroEvent(UIForm*, unsigned long id)
{
    if (UIEvent* const event = VHCreateScenarioIntroControlEvent(id))
        return event;
    return MakeFromTable(kScenarioIntroEvents, id);
}

UIEvent* VHCreateScenarioLoadEvent(UIForm* form, unsigned long id)
{
    switch (id) {
    case 101:
    case 102:
        // The event gets the form passed to the factory, where the save and load screen looks its
        // form up through the manager.
        return new VHUIESCLELoadFile(UString(gScenarioExtension), UString(kVHScenariosFolder),
                                     form);
    // Built by name on the spot, as this screen has no table to fall back to.
    case 103: return new VHUIStandInEvent("VHUIESCLECancel");
    case 104: return new VHUIESLEDeleteFile(kVHScenarioListBox);
    default: return nullptr;
    }
}

UIEvent* VHCreateSinglePlayerEvent(UIForm*, unsigned long id)
{
    switch (id) {
    case 35: return new VHUIESPECampaign();
    case 36: return new VHUIESPECivCampaign();
    case 38: return new VHUIESPELoadGame();
    case 39: return new VHUIESPEMainMenu();
    case 40: return new VHUIESPERandomMap();
    default: return MakeFromTable(kSinglePlayerEvents, id);
    }
}

UIEvent* VHCreateSinglePlayerLoadEvent(UIForm* form, unsigned long id)
{
    switch (id) {
    case 41:
    case 42:
        return new VHUIESPLELoadFile(UString(gSavedGameExtension), UString(kVHSavedGamesFolder),
                                     form);
    case 43: return new VHUIESPLECancel();
    // Uses the same list box constant as ids 11 and 12 of the save and load screen; the scenario
    // load screen has its own.
    case 44: return new VHUIESLEDeleteFile(kVHFileListBox);
    default: return nullptr;
    }
}

UIEvent* VHCreateQorNetServerSelectEvent(UIForm*, unsigned long id)
{
    if (id == 106)
        return new VHUIEQNSCancel();
    return MakeFromTable(kQorNetServerSelectEvents, id);
}

UIEvent* VHCreateDebugSoundEvent(UIForm*, unsigned long id)
{
    // The sounds are numbered from 1, hence the added 1: kVHFirstDebugSoundEvent gives 1 and the
    // next id gives 2. The upper bound is the hide event itself, so that id falls through to the
    // next test.
    if (id >= kVHFirstDebugSoundEvent && id < kVHHideDebugSoundEvent)
        return new VHDSUIAdjust(static_cast<long>(id - kVHFirstDebugSoundEvent) + 1);
    if (id == kVHHideDebugSoundEvent)
        return new VHDSUIHideDebugSoundPanel();
    return MakeFromTable(kDebugSoundEvents, id);
}

// Form event types are numbered apart from control ids: type 11 opens a screen here, while control
// id 11 deletes a file. No form is passed in, only the type.
UIEvent* VHCreateFormEvent(unsigned long type)
{
    switch (type) {
    case 1: return new VHUIEMSEOpen();
    case 3: return new VHUIECEOpenChat();
    case 4: return new VHUIECECloseChat();
    case 5:
    case 6: return new VHUIECECancel();
    case 7: return new VHUIESIEOpen();
    case 8: return new VHUIEQNSOpen();
    case 9: return new VHUIESSEOpen();
    case 10: return new VHUIESIEClose();
    case 11: return new VHUIESPLEOpen();
    case 12: return new VHUIESCLEOpen();
    case 13: return new VHUIEPGSEOpen();
    case 14: return new VHUIEPGSEClose();
    case 15: return new VHUIEDSOpen();
    case 16: return new VHUIECEOpen();
    case 18: return new VHUIECLEOpenChatLog();
    case 19:
    case 20: return new VHUIECLEMousePressed();
    default: return MakeFromTable(kFormEvents, type);
    }
}

void VHAddEventFactories(UIManager& manager)
{
    // One array needs one signature, which is why factories that ignore the form still take it.
    // The play-campaign entry is the function that goes through the slot, not its body, so a
    // replacement is honoured.
    const UIControlEventFactory factories[] = {
        &VHCreateCampaignEditorEvent,
        &VHCreateChatLogEvent,
        &VHCreateCivilizationBuilderEvent,
        &VHCreateGameSettingsEvent,
        &VHCreateSaveLoadEvent,
        &VHCreateMainGameEvent,
        &VHCreateMainScreenEvent,
        &VHCreatePlayCampaignEvent,
        &VHCreatePostGameSummaryEvent,
        &VHCreateScenarioIntroEvent,
        &VHCreateScenarioLoadEvent,
        &VHCreateSinglePlayerEvent,
        &VHCreateSinglePlayerLoadEvent,
        &VHCreateQorNetServerSelectEvent,
        &VHCreateDebugSoundEvent,
    };
    for (const UIControlEventFactory factory : factories)
        manager.AddControlEventFactory(factory);
    // Registered by a separate call, since this factory takes a type alone and doesn't fit the
    // array.
    manager.AddFormEventFactory(&VHCreateFormEvent);
}
