#include "VHSideScreenForms.h"

#include <utility>

namespace VHSideScreenForms {

namespace {

// The control types of the controls table.
constexpr unsigned long kButton = 1;
constexpr unsigned long kCheckBox = 2;
// Combo boxes of fixed choices, in the read-only style that a click on the box opens.
constexpr unsigned long kComboBox = 4;
// A single-line edit box of any text.
constexpr unsigned long kEditBox = 8;
constexpr unsigned long kListBox = 9;
constexpr unsigned long kStatusBar = 13;
constexpr unsigned long kPicture = 0;
constexpr unsigned long kRadioButton = 11;
constexpr unsigned long kLabel = 15;
constexpr unsigned long kSlider = 17;
constexpr unsigned long kFileListBox = 22;

// The forms' ids, as the screens know them.
constexpr long kSaveForm = 3;
constexpr long kLoadForm = 4;
constexpr long kSettingsForm = 5;
constexpr long kSinglePlayerLoadForm = 13;
constexpr long kChatEntryForm = 18;
constexpr long kScenarioListForm = 20;
constexpr long kDiplomacyForm = 27;
constexpr long kOptionsForm = 28;
constexpr long kChatLogForm = 29;
constexpr long kCampaignScreenForm = 8;
constexpr long kCampaignSelectForm = 33;
constexpr long kCustomCampaignForm = 34;
constexpr long kScenarioIntroForm = 19;
constexpr long kPostGameSummaryForm = 25;
constexpr long kGameToolsForm = 9;
constexpr long kEditorsForm = 24;
constexpr long kCivilizationChoiceForm = 35;
constexpr long kDebugSoundForm = 22;
constexpr long kRoomsForm = 31;
constexpr long kGamesForm = 32;
constexpr long kAccountForm = 37;
constexpr long kServersForm = 38;
constexpr long kLoginForm = 30;
// Forms whose rows the game's tables hold and whose controls no screen addresses.
constexpr long kPlainForms[] = {10, 14, 21};
// The online service's lists of rooms and of games.
constexpr unsigned long kRoomsBox = 1018;
constexpr unsigned long kGamesBox = 1019;
// The debug sound panel's value labels by sound, and its sliders (the label's id plus 26, so
// that they follow the labels' ids).
constexpr uint32_t kDebugSoundLabels[] = {606, 581, 584, 587, 590, 593, 596, 599, 602, 605};
constexpr uint32_t kDebugSoundSliderOffset = 26;
// The post-game summary's line graph of the statistics over time.
constexpr unsigned long kLineGraph = 1016;

void Add(std::vector<Control>& controls, long form, unsigned long type,
         std::initializer_list<uint32_t> slots)
{
    for (const uint32_t slot : slots)
        controls.push_back({form, slot, type, kSlotCell, 0, ""});
}

} // namespace

std::vector<Form> Forms()
{
    return {{kSaveForm, "save game", 8},
            {kLoadForm, "load game", 8},
            {kSettingsForm, "Game Settings Screen", 120},
            {kSinglePlayerLoadForm, "load single player game", 8},
            {kChatEntryForm, "chat entry", 6},
            {kScenarioListForm, "scenario list", 8},
            {kDiplomacyForm, "diplomacy", 190},
            {kChatLogForm, "chat log", 2},
            {kOptionsForm, "in-game options", 11},
            {kCampaignScreenForm, "campaigns", 9},
            {kCampaignSelectForm, "campaign select", 11},
            {kCustomCampaignForm, "custom campaigns", 5},
            {kScenarioIntroForm, "scenario intro", 9},
            {kPostGameSummaryForm, "post-game summary", kSummaryFirstLabel + kSummaryLabelRows, 8},
            {kGameToolsForm, "game tools", 4},
            {kEditorsForm, "editors", 3},
            {kCivilizationChoiceForm, "civilization choice", 6},
            {kDebugSoundForm, "debug sound", 640},
            {kRoomsForm, "online rooms", 17},
            {kGamesForm, "online games", 35, 3},
            {kAccountForm, "online account", 10},
            {kServersForm, "online servers", 4},
            {kLoginForm, "online login", 30},
            {kPlainForms[0], "form 10", 1},
            {kPlainForms[1], "form 14", 1},
            {kPlainForms[2], "form 21", 1}};
}

std::vector<Control> Controls()
{
    std::vector<Control> controls;
    // The file screens: the list of files, and the load (or save), cancel and delete buttons;
    // the save screen's name box.
    for (const long form : {kLoadForm, kSinglePlayerLoadForm, kSaveForm}) {
        Add(controls, form, kFileListBox, {4});
        Add(controls, form, kButton, {1, 2, 3});
    }
    Add(controls, kSaveForm, kEditBox, {5});
    Add(controls, kScenarioListForm, kFileListBox, {3});
    Add(controls, kScenarioListForm, kButton, {1, 2, 4});
    // The settings screen: its check boxes, radio groups, sliders, lists and the screen box.
    Add(controls, kSettingsForm, kCheckBox, {13, 82, 83, 84, 85, 86, 87, 88, 105, 66});
    Add(controls, kSettingsForm, kRadioButton,
        {27, 28, 53, 54, 67, 68, 69, 70, 71, 72, 75, 76, 77, 79, 80, 81});
    Add(controls, kSettingsForm, kSlider, {25, 35, 39, 56, 49, 62, 91, 94});
    Add(controls, kSettingsForm, kLabel, {92, 95, 106});
    Add(controls, kSettingsForm, kListBox, {8, 10});
    Add(controls, kSettingsForm, kComboBox, {6, 109});
    Add(controls, kSettingsForm, kCheckBox, {29});
    Add(controls, kSettingsForm, kButton, {18, 19});
    // Its pages' controls are the video tab's page (group 1); the three tabs, OK and Cancel stay
    // in group 0. The rows the mods' page copies carry the screen's own names.
    const std::pair<uint32_t, const char*> named[] = {
        {66, "GS Ambient Sounds Check Box"},    {25, "GS Music Volume Slider"},
        {109, "GS Adaptor Seletion Combo Box"}, {10, "GS Screen Res List Box"},
        {92, "GS Autosave Freq. Number Label"}, {106, "GS Can't Change Res in Game Warning"}};
    for (Control& control : controls) {
        if (control.mForm != kSettingsForm || control.mSlot == 18 || control.mSlot == 19)
            continue;
        control.mGroup = 1;
        for (const auto& [slot, label] : named)
            if (control.mSlot == slot)
                control.mLabel = label;
    }
    controls.push_back({kSettingsForm, 1, kRadioButton, kSlotCell, 0, "", "GS Video Tab"});
    controls.push_back({kSettingsForm, 2, kRadioButton, kSlotCell, 0, "", "GS Audio Tab"});
    controls.push_back({kSettingsForm, 3, kRadioButton, kSlotCell, 0, "", "GS Interface Tab"});
    controls.push_back({kSettingsForm, 0, kLabel, kSlotCell, 1, "", "GS Video Settings Title"});
    controls.push_back({kSettingsForm, 5, kLabel, kSlotCell, 1, "", "GS Music Volume Label"});
    controls.push_back({kSettingsForm, 7, kLabel, kSlotCell, 1, "", "GS Best Performance Label1"});
    controls.push_back(
        {kSettingsForm, 9, kButton, kSlotCell, 1, "", "GS Sound Volume Test Button"});
    // The chat entry: the text and the four kinds of receiver.
    Add(controls, kChatEntryForm, kEditBox, {1});
    Add(controls, kChatEntryForm, kRadioButton, {2, 3, 4, 5});
    // The diplomacy screen: its labels, two players' rows (the player's icon, a picture; the
    // name, civilization and stance labels, the custom chat and allied boxes, a button for each
    // tribute resource) and OK, clear, cancel.
    Add(controls, kDiplomacyForm, kLabel, {12, 13, 14, 15, 16, 17, 18});
    for (uint32_t row = 0; row < 2; ++row) {
        const uint32_t base = 19 + 11 * row;
        Add(controls, kDiplomacyForm, kPicture, {base});
        Add(controls, kDiplomacyForm, kLabel, {base + 2, base + 3, base + 4});
        Add(controls, kDiplomacyForm, kCheckBox, {base + 1, base + 5});
        for (uint32_t t = 0; t < 5; ++t)
            Add(controls, kDiplomacyForm, kButton, {base + 6 + t});
    }
    Add(controls, kDiplomacyForm, kButton, {184, 185, 186});
    // The chat log: its text.
    Add(controls, kChatLogForm, kLabel, {1});
    // The in-game options menu: its eleven buttons.
    for (uint32_t slot = 0; slot < 11; ++slot)
        Add(controls, kOptionsForm, kButton, {slot});
    // The campaign screen: back, the four built-in campaigns, load game, the custom campaigns
    // and the learning campaign.
    Add(controls, kCampaignScreenForm, kButton, {1, 2, 3, 4, 5, 6, 7, 8});
    // The campaign select screen: the scenario list, the description, the difficulty's label
    // and list, start and back, the campaign list and the progress text.
    Add(controls, kCampaignSelectForm, kListBox, {2, 9});
    Add(controls, kCampaignSelectForm, kLabel, {4, 5, 10});
    Add(controls, kCampaignSelectForm, kComboBox, {6});
    Add(controls, kCampaignSelectForm, kButton, {7, 8});
    // The custom campaign screen: the description, the list of campaigns, cancel and OK.
    Add(controls, kCustomCampaignForm, kLabel, {1});
    Add(controls, kCustomCampaignForm, kListBox, {2});
    Add(controls, kCustomCampaignForm, kButton, {3, 4});
    // The scenario intro: the map, briefing, hints, history, movie, start and back buttons, the
    // page's text and its title.
    Add(controls, kScenarioIntroForm, kButton, {0, 1, 2, 3, 4, 5, 6});
    Add(controls, kScenarioIntroForm, kLabel, {7, 8});
    // The post-game summary: the line graph, two players' names and graph boxes, the seven
    // pages' tabs, Exit, the next graph and the page's title.
    Add(controls, kPostGameSummaryForm, kLineGraph, {0});
    Add(controls, kPostGameSummaryForm, kLabel, {1, 2});
    Add(controls, kPostGameSummaryForm, kCheckBox, {17, 18});
    Add(controls, kPostGameSummaryForm, kRadioButton, {34, 35, 36, 37, 38, 39, 40});
    Add(controls, kPostGameSummaryForm, kButton, {41, 42});
    Add(controls, kPostGameSummaryForm, kLabel, {43});
    // The pages of bars (their groups are their tabs): each bar's first id, 16 apart, holds the
    // first player's bar and the next the second's, one row apart on the grid; the gold stars
    // lie beside them at the bar's id plus the first picture's (490) less 49.
    struct BarPage
    {
        uint32_t mFirst;
        uint32_t mBars;
        unsigned long mGroup;
    };
    constexpr uint32_t kFirstPicture = 490;
    constexpr uint32_t kColumns = 16;
    for (const BarPage& page : {BarPage{440, 4, 1}, BarPage{50, 6, 3}, BarPage{153, 7, 4},
                                BarPage{271, 6, 6}, BarPage{371, 4, 7}})
        for (uint32_t bar = 0; bar < page.mBars; ++bar)
            for (uint32_t player = 0; player < 2; ++player) {
                const uint32_t id = page.mFirst + 16 * bar + player;
                const uint32_t line = 4 + 2 * bar + player;
                controls.push_back(
                    {kPostGameSummaryForm, id, kStatusBar, line * kColumns + 4, page.mGroup, ""});
                controls.push_back({kPostGameSummaryForm, id + kFirstPicture - 49, kPicture,
                                    line * kColumns + 5, page.mGroup, "textures\\gold_star"});
            }
    controls.push_back(
        {kPostGameSummaryForm, kFirstPicture, kPicture, 15, 0, "textures\\gold_star"});
    // The editors menu: the game tools (the scenario editor, the editors and back) and the
    // editors (the civilization builder and back).
    Add(controls, kGameToolsForm, kButton, {1, 2, 3});
    Add(controls, kEditorsForm, kButton, {1, 2});
    // The civilization choice: Cancel, OK, the saved civilizations, the chosen one's upgrades
    // and the status line.
    Add(controls, kCivilizationChoiceForm, kButton, {0, 1});
    Add(controls, kCivilizationChoiceForm, kListBox, {3, 4});
    Add(controls, kCivilizationChoiceForm, kLabel, {5});
    // The debug sound panel: a slider and its value label for each of the ten sounds, two cells
    // of a line each (their ids lie beyond the form's grid), and the hide button.
    for (uint32_t sound = 0; sound < 10; ++sound) {
        const uint32_t label = kDebugSoundLabels[sound];
        controls.push_back(
            {kDebugSoundForm, label + kDebugSoundSliderOffset, kSlider, 16 * sound, 0, ""});
        controls.push_back({kDebugSoundForm, label, kLabel, 16 * sound + 1, 0, ""});
    }
    Add(controls, kDebugSoundForm, kButton, {1});
    // The online service's rooms: the user's name and the two labels of the room list, the list,
    // join, back and the account button.
    Add(controls, kRoomsForm, kLabel, {2, 14, 16});
    Add(controls, kRoomsForm, kRoomsBox, {6});
    Add(controls, kRoomsForm, kButton, {7, 8, 9});
    // A room's games: the user's and the room's names, the user list, the join and host radios,
    // the chat line, Join or Host and Back; the join page (group 1) holds the game list and the
    // filters, the host page (group 2) the game's name and its password boxes.
    Add(controls, kGamesForm, kLabel, {2, 4});
    Add(controls, kGamesForm, kListBox, {8});
    Add(controls, kGamesForm, kRadioButton, {5, 6});
    Add(controls, kGamesForm, kEditBox, {16});
    Add(controls, kGamesForm, kButton, {17, 18});
    controls.push_back({kGamesForm, 13, kGamesBox, kSlotCell, 1, ""});
    for (const uint32_t slot : {32u, 33u, 34u})
        controls.push_back({kGamesForm, slot, kCheckBox, kSlotCell, 1, ""});
    for (const uint32_t slot : {24u, 27u, 29u})
        controls.push_back({kGamesForm, slot, kEditBox, kSlotCell, 2, ""});
    controls.push_back({kGamesForm, 28, kCheckBox, kSlotCell, 2, ""});
    for (const uint32_t slot : {30u, 31u})
        controls.push_back({kGamesForm, slot, kLabel, kSlotCell, 2, ""});
    // The account: the new password, its repetition and the e-mail text, the newsletter box,
    // Submit and Cancel.
    Add(controls, kAccountForm, kEditBox, {2, 4, 6});
    Add(controls, kAccountForm, kCheckBox, {7});
    Add(controls, kAccountForm, kButton, {8, 9});
    // The server choice: the list of servers, OK and Cancel.
    Add(controls, kServersForm, kListBox, {1});
    Add(controls, kServersForm, kButton, {2, 3});
    // The online login: the password box, the remember box and the message of the day.
    Add(controls, kLoginForm, kEditBox, {22});
    Add(controls, kLoginForm, kCheckBox, {28});
    Add(controls, kLoginForm, kLabel, {29});
    // The post-game summary's bar names, a label before each pair of bars (VHControlTexts places
    // them and gives their texts), in the group of the bar's page.
    uint32_t name = kSummaryFirstLabel;
    for (const auto& [bars, group] :
         {std::pair<uint32_t, unsigned long>{4, 1}, {6, 3}, {7, 4}, {6, 6}, {4, 7}})
        for (uint32_t bar = 0; bar < bars; ++bar)
            controls.push_back({kPostGameSummaryForm, name++, kLabel, kSlotCell, group, ""});
    return controls;
}

std::vector<ControlEvent> ControlEvents()
{
    // Load or save, cancel and delete of each file screen (the save screen's cancel pops it, the
    // load screen's goes back to the game), and the settings screen's Cancel; OK and the options
    // menu's buttons get their handlers when their screens open; the campaign screen's buttons
    // (the campaign select and custom campaign screens' controls get theirs when they open).
    std::vector<ControlEvent> events = {{14, kSaveForm, 1, kClicked},
                                        {16, kSaveForm, 2, kClicked},
                                        {12, kSaveForm, 3, kClicked},
                                        {13, kLoadForm, 1, kClicked},
                                        {15, kLoadForm, 2, kClicked},
                                        {11, kLoadForm, 3, kClicked},
                                        {41, kSinglePlayerLoadForm, 1, kClicked},
                                        {43, kSinglePlayerLoadForm, 2, kClicked},
                                        {44, kSinglePlayerLoadForm, 3, kClicked},
                                        {101, kScenarioListForm, 1, kClicked},
                                        {104, kScenarioListForm, 4, kClicked},
                                        {46, kSettingsForm, 19, kClicked},
                                        {48, kSettingsForm, 1, kClicked},
                                        {49, kSettingsForm, 2, kClicked},
                                        {50, kSettingsForm, 3, kClicked},
                                        {85, kCampaignScreenForm, 1, kClicked},
                                        {86, kCampaignScreenForm, 2, kClicked},
                                        {87, kCampaignScreenForm, 3, kClicked},
                                        {88, kCampaignScreenForm, 4, kClicked},
                                        {89, kCampaignScreenForm, 5, kClicked},
                                        {90, kCampaignScreenForm, 6, kClicked},
                                        {92, kCampaignScreenForm, 7, kClicked},
                                        {93, kCampaignScreenForm, 8, kClicked},
                                        {98, kScenarioIntroForm, 0, kClicked},
                                        {95, kScenarioIntroForm, 1, kClicked},
                                        {96, kScenarioIntroForm, 2, kClicked},
                                        {97, kScenarioIntroForm, 3, kClicked},
                                        {99, kScenarioIntroForm, 4, kClicked},
                                        {100, kScenarioIntroForm, 5, kClicked},
                                        {94, kScenarioIntroForm, 6, kClicked},
                                        {144, kPostGameSummaryForm, 34, kClicked},
                                        {145, kPostGameSummaryForm, 35, kClicked},
                                        {146, kPostGameSummaryForm, 36, kClicked},
                                        {147, kPostGameSummaryForm, 37, kClicked},
                                        {148, kPostGameSummaryForm, 38, kClicked},
                                        {149, kPostGameSummaryForm, 39, kClicked},
                                        {150, kPostGameSummaryForm, 40, kClicked},
                                        {151, kPostGameSummaryForm, 41, kClicked},
                                        {184, kPostGameSummaryForm, 42, kClicked},
                                        {152, kPostGameSummaryForm, 17, kChecked},
                                        {153, kPostGameSummaryForm, 18, kChecked},
                                        {168, kPostGameSummaryForm, 17, kUnchecked},
                                        {169, kPostGameSummaryForm, 18, kUnchecked},
                                        {187, kGameToolsForm, 1, kClicked},
                                        {189, kGameToolsForm, 2, kClicked},
                                        {188, kGameToolsForm, 3, kClicked},
                                        {240, kEditorsForm, 1, kClicked},
                                        {188, kEditorsForm, 2, kClicked}};
    // The debug sound panel's sliders, each when its value changes, and its hide button.
    for (uint32_t sound = 0; sound < 10; ++sound)
        events.push_back({107 + static_cast<long>(sound), kDebugSoundForm,
                          kDebugSoundLabels[sound] + kDebugSoundSliderOffset, kValueChanged});
    events.push_back({117, kDebugSoundForm, 1, kClicked});
    return events;
}

std::vector<FormEvent> FormEvents()
{
    // The single-player load screen and the scenario list fill their lists when they open; the
    // chat entry opens and closes the chat; the chat log shows its lines; the diplomacy screen
    // fills its rows and attaches its buttons when it opens; the scenario intro
    // presents its scenario when it opens and lets the game go on when it closes; the summary
    // shows the ended game's statistics when it opens and lets them go when it closes.
    return {{11, kSinglePlayerLoadForm, 0}, {12, kScenarioListForm, 0},
            {3, kChatEntryForm, 0},         {4, kChatEntryForm, 1},
            {18, kChatLogForm, 0},          {15, kDiplomacyForm, 0},
            {7, kScenarioIntroForm, 0},     {10, kScenarioIntroForm, 1},
            {13, kPostGameSummaryForm, 0},  {14, kPostGameSummaryForm, 1}};
}

std::string SettingsKeys()
{
    return "Music Volume = 65\n"
           "Sound Volume = 100\n"
           "Reverb Enabled = 1\n"
           "Music Enabled = 1\n"
           "Max Number Of Sounds (percent) = 100\n"
           "Ambient Sounds = 1\n"
           "Show Blood = 1\n"
           "Right Hand Mouse Orientation = 1\n"
           "Side Scroll Speed = 200\n"
           "Unit Lighting = 1\n"
           "Trilinear Filter = 1\n"
           "Model Detail = 2\n"
           "Effect Detail = 2\n"
           "Display Clouds = 1\n";
}

} // namespace VHSideScreenForms
