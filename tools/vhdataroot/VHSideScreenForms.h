// The in-game side screens and file screens of the synthetic data root: the load screen (form 4),
// the game settings screen (form 5), the single-player load screen (form 13), the chat entry
// (form 18), the scenario list (form 20), the diplomacy screen (form 27) and the chat log
// (form 29), each with a control of its kind in every slot its screen reads; and the config.ini
// keys the settings screen edits, at the values the game starts with. Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHSideScreenForms {

// One form: its id, its label and its number of control slots.
struct Form
{
    long mID;
    std::string mLabel;
    unsigned long mSlots;
};

// One control: its form, its slot (also its id) and its control type of the controls table.
struct Control
{
    long mForm;
    uint32_t mSlot;
    unsigned long mType;
};

// The control rows of these forms, written after the other screens' rows.
constexpr uint32_t kControlRows = 90;

std::vector<Form> Forms();
// The controls in row order; there are kControlRows of them.
std::vector<Control> Controls();
// The config.ini lines of the keys the settings screen edits (no section line), at the game's
// starting values; the autosave keys are left to the runs that set their own.
std::string SettingsKeys();

} // namespace VHSideScreenForms
