#include "VHBuilderForms.h"

namespace VHBuilderForms {

namespace {

// The control types of the controls table.
constexpr unsigned long kButton = 1;
constexpr unsigned long kEditBox = 8;
constexpr unsigned long kLabel = 15;
constexpr unsigned long kFileListBox = 22;
// The game's upgrade list.
constexpr unsigned long kUpgradeList = 1011;

using VHSideScreenForms::kClicked;
// The triggers of a list's events.
constexpr unsigned long kSelectionChanged = 1003;
constexpr unsigned long kDoubleClicked = 1004;

} // namespace

std::vector<Form> Forms()
{
    return {{kBuilderForm, "civilization builder", 18, false},
            {kNameForm, "civilization name", 3, true},
            {kSaveForm, "save civilization", 5, true},
            {kLoadForm, "load civilization", 4, true}};
}

std::vector<Control> Controls()
{
    // The builder: the name, the available upgrades, Load (slot 2), the bought upgrades, the
    // points spent, the points' caption, the points left and their frame, Change Name, Buy and
    // Return; then Save, Done and Accept (slots 15 to 17), which the builder shows or hides as its
    // game allows, as it does Load.
    return {{kBuilderForm, 0, 196, kLabel, 0.05, 0.03, 0.30, 0.08},
            {kBuilderForm, 1, 203, kUpgradeList, 0.05, 0.25, 0.30, 0.85},
            {kBuilderForm, 2, 2, kButton, 0.36, 0.50, 0.46, 0.58},
            {kBuilderForm, 3, 204, kUpgradeList, 0.70, 0.10, 0.95, 0.70},
            {kBuilderForm, 4, 206, kLabel, 0.52, 0.05, 0.64, 0.09},
            {kBuilderForm, 5, 209, kLabel, 0.52, 0.11, 0.64, 0.15},
            {kBuilderForm, 6, 210, kLabel, 0.52, 0.17, 0.64, 0.21},
            {kBuilderForm, 7, 448, kLabel, 0.52, 0.23, 0.64, 0.27},
            {kBuilderForm, 8, 8, kButton, 0.36, 0.10, 0.46, 0.18},
            {kBuilderForm, 9, 9, kButton, 0.36, 0.20, 0.46, 0.28},
            {kBuilderForm, 10, 10, kButton, 0.36, 0.30, 0.46, 0.38},
            {kBuilderForm, 15, 15, kButton, 0.36, 0.60, 0.46, 0.68},
            {kBuilderForm, 16, 16, kButton, 0.36, 0.70, 0.46, 0.78},
            {kBuilderForm, 17, 17, kButton, 0.36, 0.80, 0.46, 0.88},
            // The name dialog: the name, OK and Cancel.
            {kNameForm, 0, 410, kEditBox, 0.10, 0.20, 0.90, 0.45},
            {kNameForm, 1, 1, kButton, 0.10, 0.60, 0.45, 0.85},
            {kNameForm, 2, 2, kButton, 0.55, 0.60, 0.90, 0.85},
            // The save dialog: the saved civilizations, the file name, Save, Cancel and Delete.
            {kSaveForm, 0, 420, kFileListBox, 0.05, 0.05, 0.95, 0.55},
            {kSaveForm, 1, 562, kEditBox, 0.05, 0.60, 0.95, 0.72},
            {kSaveForm, 2, 2, kButton, 0.05, 0.78, 0.30, 0.95},
            {kSaveForm, 3, 3, kButton, 0.375, 0.78, 0.625, 0.95},
            {kSaveForm, 4, 4, kButton, 0.70, 0.78, 0.95, 0.95},
            // The load dialog: the civilizations, Load, Cancel and Delete.
            {kLoadForm, 0, 425, kFileListBox, 0.05, 0.05, 0.95, 0.70},
            {kLoadForm, 1, 1, kButton, 0.05, 0.78, 0.30, 0.95},
            {kLoadForm, 2, 2, kButton, 0.375, 0.78, 0.625, 0.95},
            {kLoadForm, 3, 3, kButton, 0.70, 0.78, 0.95, 0.95}};
}

std::vector<ControlEvent> ControlEvents()
{
    return {// A line chosen in one list clears the other's choice; a double click buys or returns.
            {56, kBuilderForm, 1, kSelectionChanged},
            {57, kBuilderForm, 1, kDoubleClicked},
            {55, kBuilderForm, 3, kSelectionChanged},
            {58, kBuilderForm, 3, kDoubleClicked},
            {65, kBuilderForm, 2, kClicked},
            {123, kBuilderForm, 8, kClicked},
            {57, kBuilderForm, 9, kClicked},
            {58, kBuilderForm, 10, kClicked},
            {63, kBuilderForm, 15, kClicked},
            {61, kBuilderForm, 16, kClicked},
            {60, kBuilderForm, 17, kClicked},
            {51, kNameForm, 1, kClicked},
            {62, kNameForm, 2, kClicked},
            // A saved civilization chosen in the save dialog gives its name to the file name.
            {52, kSaveForm, 0, kSelectionChanged},
            {54, kSaveForm, 2, kClicked},
            {64, kSaveForm, 3, kClicked},
            {118, kSaveForm, 4, kClicked},
            {53, kLoadForm, 1, kClicked},
            {66, kLoadForm, 2, kClicked},
            {105, kLoadForm, 3, kClicked}};
}

} // namespace VHBuilderForms
