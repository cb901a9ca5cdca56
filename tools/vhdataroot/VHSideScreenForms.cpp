#include "VHSideScreenForms.h"

namespace VHSideScreenForms {

namespace {

// The control types of the controls table.
constexpr unsigned long kButton = 1;
constexpr unsigned long kCheckBox = 2;
constexpr unsigned long kComboBox = 3;
constexpr unsigned long kEditBox = 5;
constexpr unsigned long kListBox = 9;
constexpr unsigned long kRadioButton = 11;
constexpr unsigned long kLabel = 15;
constexpr unsigned long kSlider = 17;
constexpr unsigned long kFileListBox = 22;

// The forms' ids, as the screens know them.
constexpr long kLoadForm = 4;
constexpr long kSettingsForm = 5;
constexpr long kSinglePlayerLoadForm = 13;
constexpr long kChatEntryForm = 18;
constexpr long kScenarioListForm = 20;
constexpr long kDiplomacyForm = 27;
constexpr long kChatLogForm = 29;

void Add(std::vector<Control>& controls, long form, unsigned long type,
         std::initializer_list<uint32_t> slots)
{
    for (const uint32_t slot : slots)
        controls.push_back({form, slot, type});
}

} // namespace

std::vector<Form> Forms()
{
    return {{kLoadForm, "load game", 8},
            {kSettingsForm, "game settings", 120},
            {kSinglePlayerLoadForm, "load single player game", 8},
            {kChatEntryForm, "chat entry", 6},
            {kScenarioListForm, "scenario list", 8},
            {kDiplomacyForm, "diplomacy", 190},
            {kChatLogForm, "chat log", 2}};
}

std::vector<Control> Controls()
{
    std::vector<Control> controls;
    // The file screens: the list of files, and the load and cancel buttons.
    for (const long form : {kLoadForm, kSinglePlayerLoadForm}) {
        Add(controls, form, kFileListBox, {4});
        Add(controls, form, kButton, {1, 2});
    }
    Add(controls, kScenarioListForm, kFileListBox, {3});
    Add(controls, kScenarioListForm, kButton, {1, 2});
    // The settings screen: its check boxes, radio groups, sliders, lists and the screen box.
    Add(controls, kSettingsForm, kCheckBox, {13, 82, 83, 84, 85, 86, 87, 88, 105, 66});
    Add(controls, kSettingsForm, kRadioButton,
        {27, 28, 53, 54, 67, 68, 69, 70, 71, 72, 75, 76, 77, 79, 80, 81});
    Add(controls, kSettingsForm, kSlider, {25, 35, 39, 56, 49, 62, 91, 94});
    Add(controls, kSettingsForm, kLabel, {92, 95, 106});
    Add(controls, kSettingsForm, kListBox, {8, 10});
    Add(controls, kSettingsForm, kComboBox, {6, 109});
    Add(controls, kSettingsForm, kCheckBox, {29});
    Add(controls, kSettingsForm, kButton, {18});
    // The chat entry: the text and the four kinds of receiver.
    Add(controls, kChatEntryForm, kEditBox, {1});
    Add(controls, kChatEntryForm, kRadioButton, {2, 3, 4, 5});
    // The diplomacy screen: its labels, two players' rows (name, stance and stock labels, the
    // custom chat and allied boxes, a button for each tribute resource) and OK, clear, cancel.
    Add(controls, kDiplomacyForm, kLabel, {12, 13, 14, 15, 16, 17, 18});
    for (uint32_t row = 0; row < 2; ++row) {
        const uint32_t base = 19 + 11 * row;
        Add(controls, kDiplomacyForm, kLabel, {base, base + 2, base + 3, base + 4});
        Add(controls, kDiplomacyForm, kCheckBox, {base + 1, base + 5});
        for (uint32_t t = 0; t < 5; ++t)
            Add(controls, kDiplomacyForm, kButton, {base + 6 + t});
    }
    Add(controls, kDiplomacyForm, kButton, {184, 185, 186});
    // The chat log: its text.
    Add(controls, kChatLogForm, kLabel, {1});
    return controls;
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
