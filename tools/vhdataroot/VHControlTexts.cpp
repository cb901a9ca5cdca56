#include "VHControlTexts.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace VHControlTexts {

namespace {

// The built-in texts of the controls.
constexpr long kOK = 30228;
constexpr long kCancel = 30225;
constexpr long kLoad = 7000;
constexpr long kSave = 7001;
constexpr long kDelete = 30306;
constexpr long kRandomMap = 31258;
constexpr long kWaitingForPlayers = 30606;
constexpr long kCivilizationBuilder = 8537;
constexpr long kSinglePlayer = 31950;
constexpr long kExitGame = 31951;
constexpr long kMainMenu = 31952;
constexpr long kStart = 31953;
constexpr long kReturnToGame = 31954;
constexpr long kResign = 31955;
constexpr long kPauseGame = 31956;
constexpr long kRestartGame = 31957;
constexpr long kPreviousMessages = 31958;
constexpr long kLoadSavedGame = 31959;
constexpr long kLoadScenario = 31960;
constexpr long kSaveGame = 31961;
constexpr long kGameBriefing = 31962;
constexpr long kGameSettings = 31963;
constexpr long kScenarioEditor = 31964;
constexpr long kEditors = 31965;
constexpr long kBack = 31966;

// The forms, as the screens know them (the side screens' besides the interface root's).
using VHInterfaceRoot::kMainScreenForm;
using VHInterfaceRoot::kSetupForm;
using VHInterfaceRoot::kSinglePlayerForm;
constexpr long kSaveForm = 3;
constexpr long kLoadForm = 4;
constexpr long kSettingsForm = 5;
constexpr long kGameToolsForm = 9;
constexpr long kSinglePlayerLoadForm = 13;
constexpr long kEditorsForm = 24;
constexpr long kOptionsForm = 28;

// A menu's buttons stand in one column across the middle of the screen, `line` lines below
// `top`: wide enough for the longest of their texts in the body font.
ControlText MenuButton(long form, uint32_t slot, long text, double top, uint32_t line)
{
    constexpr double kHeight = 0.065;
    constexpr double kStep = 0.08;
    const double at = top + kStep * line;
    return {form, slot, text, 0.34, at, 0.66, at + kHeight};
}

// A control that keeps its place and takes its text.
ControlText InPlace(long form, uint32_t slot, long text)
{
    return {form, slot, text, -1.0, 0.0, 0.0, 0.0};
}

std::string Fraction(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

} // namespace

std::vector<ControlText> ControlTexts()
{
    std::vector<ControlText> texts = {
        // The main screen: Single Player above Exit Game, and the version text's label (which the
        // screen fills), wide enough for the whole version.
        MenuButton(kMainScreenForm, 1, kSinglePlayer, 0.64, 0),
        MenuButton(kMainScreenForm, 0, kExitGame, 0.64, 2),
        {kMainScreenForm, 5, 0, 0.01, 0.93, 0.33, 0.99},
        // Its other label shows no text of the table's (no text id).
        InPlace(kMainScreenForm, 8, 0),
        // The single-player screen: Random Map above Main Menu.
        MenuButton(kSinglePlayerForm, 1, kRandomMap, 0.4, 0),
        MenuButton(kSinglePlayerForm, 2, kMainMenu, 0.4, 1),
        // The game tools and the editors menus.
        MenuButton(kGameToolsForm, 1, kScenarioEditor, 0.35, 0),
        MenuButton(kGameToolsForm, 2, kEditors, 0.35, 1),
        MenuButton(kGameToolsForm, 3, kBack, 0.35, 2),
        MenuButton(kEditorsForm, 1, kCivilizationBuilder, 0.35, 0),
        MenuButton(kEditorsForm, 2, kBack, 0.35, 1),
        // The game-setup screen's Start and Cancel along its bottom row, and its notice of the
        // players it waits for beside them.
        {kSetupForm, 10, kStart, 0.55, 0.948, 0.75, 0.998},
        {kSetupForm, 11, kCancel, 0.77, 0.948, 0.97, 0.998},
        {kSetupForm, 273, kWaitingForPlayers, 0.02, 0.948, 0.5, 0.998},
        // The settings screen's OK and Cancel.
        InPlace(kSettingsForm, 18, kOK),
        InPlace(kSettingsForm, 19, kCancel),
    };
    // The in-game options menu: its eleven buttons in their order.
    const long options[] = {kReturnToGame,     kResign,        kPauseGame,    kRestartGame,
                            kPreviousMessages, kLoadSavedGame, kLoadScenario, kSaveGame,
                            kGameBriefing,     kGameSettings,  kExitGame};
    for (uint32_t slot = 0; slot < std::size(options); ++slot)
        texts.push_back(MenuButton(kOptionsForm, slot, options[slot], 0.08, slot));
    // The file screens: load (or save), cancel and delete.
    for (const long form : {kLoadForm, kSinglePlayerLoadForm, kSaveForm}) {
        texts.push_back(InPlace(form, 1, form == kSaveForm ? kSave : kLoad));
        texts.push_back(InPlace(form, 2, kCancel));
        texts.push_back(InPlace(form, 3, kDelete));
    }
    return texts;
}

void Apply(VHInterfaceRoot::Row& row)
{
    long form = -1;
    long slot = -1;
    for (const VHInterfaceRoot::Cell& cell : row) {
        if (cell.mColumn == "mFormID")
            form = std::stol(cell.mValue);
        else if (cell.mColumn == "mFormIndex")
            slot = std::stol(cell.mValue);
    }
    for (const ControlText& text : ControlTexts()) {
        if (text.mForm != form || static_cast<long>(text.mSlot) != slot)
            continue;
        for (VHInterfaceRoot::Cell& cell : row) {
            if (cell.mColumn == "mStringTableBegin" || cell.mColumn == "mStringTableEnd")
                cell.mValue = std::to_string(text.mText);
            else if (text.mLeft >= 0.0 && cell.mColumn == "mLeftOffset")
                cell.mValue = Fraction(text.mLeft);
            else if (text.mLeft >= 0.0 && cell.mColumn == "mRightOffset")
                cell.mValue = Fraction(text.mRight);
            else if (text.mLeft >= 0.0 && cell.mColumn == "mTopOffset")
                cell.mValue = Fraction(text.mTop);
            else if (text.mLeft >= 0.0 && cell.mColumn == "mBottomOffset")
                cell.mValue = Fraction(text.mBottom);
        }
        return;
    }
}

} // namespace VHControlTexts
