#include "VHControlTexts.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace VHControlTexts {

namespace {

// The forms of the screens, as they know them.
using VHInterfaceRoot::kMainScreenForm;
using VHInterfaceRoot::kSetupForm;
using VHInterfaceRoot::kSinglePlayerForm;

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

// The game-setup screen laid out as a table: a row for each of the eight shown player slots
// (slots 8 to 15, never shown, lie on the rows of slots 0 to 7), the options in a column at the
// right, each an editing combo box over its read-only label, and the option check boxes with
// their names at the lower left. The texts that the screen fills in keep the row's (mText -1).
void AddSetupLayout(std::vector<ControlText>& texts)
{
    const auto cell = [&texts](uint32_t slot, long text, double left, double top, double right,
                               double bottom) {
        texts.push_back({kSetupForm, slot, text, left, top, right, bottom});
    };
    // A player row's columns: first control, left and right edge, text (-1 the screen's, 0
    // none).
    struct Column
    {
        uint32_t mFirst;
        double mLeft;
        double mRight;
        long mText = -1;
    };
    const Column columns[] = {
        {12, 0.01, 0.05},    // the ready box
        {233, 0.01, 0.05},   // the ready picture of the other players
        {30, 0.06, 0.28},    // the type menu
        {46, 0.06, 0.28},    // the name or type text
        {62, 0.29, 0.35},    // the team menu
        {94, 0.29, 0.35},    // the team text
        {78, 0.36, 0.41, 0}, // the colour button, its colour its only sign
        {110, 0.36, 0.41},   // the colour patch
        {126, 0.42, 0.48},   // the citizen bonus menu
        {142, 0.42, 0.48},   // the citizen bonus text
        {158, 0.49, 0.54},   // the ping
    };
    for (const Column& column : columns)
        for (uint32_t s = 0; s < 16; ++s) {
            const double top = 0.06 + 0.06 * (s % 8);
            cell(column.mFirst + s, column.mText, column.mLeft, top, column.mRight, top + 0.05);
        }
    // The file transfers' percentages (slots 1 to 15) show nothing until a transfer runs.
    for (uint32_t s = 1; s < 16; ++s)
        texts.push_back(InPlace(kSetupForm, 256 + s, 0));
    // The options: the editing combo box and its read-only label in one place, the captions of
    // the map size and the map type left of theirs.
    const uint32_t options[][2] = {{175, 194}, {177, 195}, {179, 196}, {181, 197},
                                   {183, 198}, {185, 199}, {187, 200}, {189, 201},
                                   {205, 221}, {207, 222}, {209, 223}};
    for (uint32_t k = 0; k < std::size(options); ++k) {
        const double top = 0.06 + 0.06 * k;
        cell(options[k][0], -1, 0.78, top, 0.98, top + 0.05);
        cell(options[k][1], -1, 0.78, top, 0.98, top + 0.05);
    }
    cell(176, 30613 /* Map Size */, 0.6, 0.12, 0.77, 0.17);
    cell(178, 20002 /* Map Type */, 0.6, 0.18, 0.77, 0.23);
    // The option check boxes: the box over its read-only picture, and the option's name: Record
    // Game, Reveal Map, Custom Civs, Teams Locked, Lock Speed, Cheat Codes and Victory Allowed.
    const long names[] = {31967, 31968, 31969, 30452, 31970, 30453, 30451};
    for (uint32_t k = 0; k < std::size(names); ++k) {
        const double top = 0.56 + 0.055 * k;
        cell(214 + k, -1, 0.01, top, 0.04, top + 0.045);
        cell(226 + k, -1, 0.01, top, 0.04, top + 0.045);
        cell(249 + k, names[k], 0.05, top, 0.3, top + 0.045);
    }
}

std::string Fraction(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

} // namespace

// The texts by their built-in ids (the words the player reads in the comments).
std::vector<ControlText> ControlTexts()
{
    std::vector<ControlText> texts = {
        // The main screen: Single Player above Exit Game, the version text's label (which the
        // screen fills) wide enough for the whole version, and its other label without a text.
        MenuButton(kMainScreenForm, 1, 31950 /* Single Player */, 0.64, 0),
        MenuButton(kMainScreenForm, 0, 31951 /* Exit Game */, 0.64, 2),
        {kMainScreenForm, 5, 0, 0.01, 0.93, 0.33, 0.99},
        InPlace(kMainScreenForm, 8, 0),
        // The single-player screen.
        MenuButton(kSinglePlayerForm, 1, 31258 /* Random Map */, 0.4, 0),
        MenuButton(kSinglePlayerForm, 2, 31952 /* Main Menu */, 0.4, 1),
        // The game tools menu (form 9) and the editors menu (form 24).
        MenuButton(9, 1, 31964 /* Scenario Editor */, 0.35, 0),
        MenuButton(9, 2, 31965 /* Editors */, 0.35, 1),
        MenuButton(9, 3, 31966 /* Back */, 0.35, 2),
        MenuButton(24, 1, 8537 /* Civilization Builder Tool */, 0.35, 0),
        MenuButton(24, 2, 31966 /* Back */, 0.35, 1),
        // The game-setup screen's Start and Cancel along its bottom row, and its notice of the
        // players it waits for beside them.
        {kSetupForm, 10, 31953 /* Start */, 0.55, 0.948, 0.75, 0.998},
        {kSetupForm, 11, 30225 /* Cancel */, 0.77, 0.948, 0.97, 0.998},
        {kSetupForm, 273, 30606 /* Waiting for players... */, 0.02, 0.948, 0.5, 0.998},
        // The settings screen's (form 5) OK and Cancel.
        InPlace(5, 18, 30228 /* OK */),
        InPlace(5, 19, 30225 /* Cancel */),
    };
    // The in-game options menu (form 28): Return to Game, Resign, Pause Game, Restart Game,
    // Previous Messages, Load Saved Game, Load Scenario, Save Game, Game Briefing, Game Settings
    // and Exit Game, one below the other.
    const long options[] = {31954, 31955, 31956, 31957, 31958, 31959,
                            31960, 31961, 31962, 31963, 31951};
    for (uint32_t slot = 0; slot < std::size(options); ++slot)
        texts.push_back(MenuButton(28, slot, options[slot], 0.08, slot));
    AddSetupLayout(texts);
    // The file screens (forms 4, 13 and 3): Load (or Save), Cancel and Delete.
    for (const long form : {4, 13, 3}) {
        texts.push_back(InPlace(form, 1, form == 3 ? 7001 /* Save */ : 7000 /* Load */));
        texts.push_back(InPlace(form, 2, 30225 /* Cancel */));
        texts.push_back(InPlace(form, 3, 30306 /* Delete */));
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
            if (text.mText >= 0 &&
                (cell.mColumn == "mStringTableBegin" || cell.mColumn == "mStringTableEnd"))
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
