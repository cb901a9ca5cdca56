// The in-game side screens and file screens of the synthetic data root: the save screen (form 3),
// the load screen (form 4), the game settings screen (form 5), the single-player load screen
// (form 13), the chat entry (form 18), the scenario list (form 20), the diplomacy screen (form 27),
// the chat log (form 29), the in-game options menu (form 28), the campaign screens (the campaign
// screen, form 8, the campaign select screen, form 33, and the custom campaign screen, form 34),
// the scenario intro (form 19), the post-game summary (form 25), the editors menu (the game tools,
// form 9, and the editors, form 24), the civilization choice (form 35), the debug sound panel
// (form 22), the online service's rooms, games, account, server choice and login (forms 31, 32,
// 37, 38 and 30) and forms 10, 14, 21 and 36 (whose controls no screen reads), each with a
// control of its kind in every slot its screen reads, and the events of
// their buttons and forms (the game's own event ids, so that a click runs the screen's handler);
// and the config.ini keys the settings screen edits, at the values the game starts with. Test and
// demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHSideScreenForms {

// One form: its id, its label, its number of control slots and of control groups.
struct Form
{
    long mID;
    std::string mLabel;
    unsigned long mSlots;
    unsigned long mGroups = 2;
};

// A control's cell that is its slot.
constexpr uint32_t kSlotCell = UINT32_MAX;

// One control: its form, its slot (also its id), its control type of the controls table, the
// cell of its form's grid it fills (its slot unless given), its control group, for a picture, its
// face's texture (the generator's own when empty) and its row's name (the generator's own when
// empty).
struct Control
{
    long mForm;
    uint32_t mSlot;
    unsigned long mType;
    uint32_t mCell = kSlotCell;
    unsigned long mGroup = 0;
    std::string mFace;
    std::string mLabel = std::string();
};

// The triggers of a control's events: a click, and a check box checked or cleared.
constexpr unsigned long kClicked = 1008;
constexpr unsigned long kChecked = 1001;
constexpr unsigned long kUnchecked = 1002;
constexpr unsigned long kValueChanged = 1000;

// An event of a control: the game's event id, the form and slot of its control and its trigger.
struct ControlEvent
{
    long mEventID;
    long mForm;
    uint32_t mSlot;
    unsigned long mTrigger;
};

// A form event: the game's form-event type, the form and when it runs (0 opening, 1 closing).
struct FormEvent
{
    long mEventType;
    long mForm;
    unsigned long mWhen;
};

// The post-game summary's bars of two players on its five pages of bars (4, 6, 7, 6 and 4 bars),
// a gold star beside each and the first picture the stars are counted from.
constexpr uint32_t kSummaryBarRows = 2 * 2 * (4 + 6 + 7 + 6 + 4) + 1;
// The names of those bars, a label before each pair in the bar's page group, in slots from the
// first after the form's own (kSummaryFirstLabel) on, page by page.
constexpr uint32_t kSummaryLabelRows = 4 + 6 + 7 + 6 + 4;
constexpr uint32_t kSummaryFirstLabel = 931;
// The control rows of these forms, written after the other screens' rows.
constexpr uint32_t kControlRows =
    110 + 7 + 8 + 8 + 4 + 9 + 15 + kSummaryBarRows + 3 + 2 + 5 + 21 + 7 + 18 + 6 + 3 + 3 +
    kSummaryLabelRows;

std::vector<Form> Forms();
// The controls in row order; there are kControlRows of them.
std::vector<Control> Controls();
// The events of the controls whose handlers the screens do not attach themselves.
std::vector<ControlEvent> ControlEvents();
std::vector<FormEvent> FormEvents();
// The config.ini lines of the keys the settings screen edits (no section line), at the game's
// starting values; the autosave keys are left to the runs that set their own.
std::string SettingsKeys();

} // namespace VHSideScreenForms
