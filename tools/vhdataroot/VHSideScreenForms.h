// The in-game side screens and file screens of the synthetic data root: the save screen (form 3),
// the load screen (form 4), the game settings screen (form 5), the single-player load screen
// (form 13), the chat entry (form 18), the scenario list (form 20), the diplomacy screen (form 27),
// the chat log (form 29), the in-game options menu (form 28), the campaign screens (the campaign
// screen, form 8, the campaign select screen, form 33, and the custom campaign screen, form 34),
// the scenario intro (form 19) and the post-game summary (form 25), each with a control of its
// kind in every slot its screen reads, and the events of their buttons and forms (the game's own
// event ids, so that a click runs the screen's handler); and the config.ini keys the settings
// screen edits, at the values the game starts with. Test and demo data only.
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

// A click event of a control: the game's event id and the form and slot of its control.
struct ControlEvent
{
    long mEventID;
    long mForm;
    uint32_t mSlot;
};

// A form event: the game's form-event type, the form and when it runs (0 opening, 1 closing).
struct FormEvent
{
    long mEventType;
    long mForm;
    unsigned long mWhen;
};

// The control rows of these forms, written after the other screens' rows.
constexpr uint32_t kControlRows = 110 + 8 + 8 + 4 + 9 + 14;

std::vector<Form> Forms();
// The controls in row order; there are kControlRows of them.
std::vector<Control> Controls();
// The click events of the buttons whose handlers the screens do not attach themselves.
std::vector<ControlEvent> ControlEvents();
std::vector<FormEvent> FormEvents();
// The config.ini lines of the keys the settings screen edits (no section line), at the game's
// starting values; the autosave keys are left to the runs that set their own.
std::string SettingsKeys();

} // namespace VHSideScreenForms
