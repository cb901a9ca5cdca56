#include "VHControlTexts.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "VHSideScreenForms.h"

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

// Buttons in a row along the bottom of their form, right-aligned, each a fifth of it wide: the
// first of `slots` leftmost.
void AddBottomRow(std::vector<ControlText>& texts, long form,
                  std::initializer_list<std::pair<uint32_t, long>> buttons)
{
    constexpr double kWidth = 0.2;
    constexpr double kGap = 0.02;
    double left = 0.98 - (kWidth + kGap) * static_cast<double>(buttons.size()) + kGap;
    for (const auto& [slot, text] : buttons) {
        texts.push_back({form, slot, text, left, 0.9, left + kWidth, 0.96});
        left += kWidth + kGap;
    }
}

// Controls one below the other from `top`, between `left` and `right`.
void AddColumn(std::vector<ControlText>& texts, long form, double left, double right, double top,
               std::initializer_list<std::pair<uint32_t, long>> controls)
{
    constexpr double kHeight = 0.05;
    constexpr double kStep = 0.06;
    for (const auto& [slot, text] : controls) {
        texts.push_back({form, slot, text, left, top, right, top + kHeight});
        top += kStep;
    }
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
        {12, 0.01, 0.05, 0},  // the ready box, its check its only sign
        {233, 0.01, 0.05, 0}, // the ready picture of the other players
        {30, 0.06, 0.28},     // the type menu
        {46, 0.06, 0.28},     // the name or type text
        {62, 0.29, 0.35},     // the team menu
        {94, 0.29, 0.35},     // the team text
        {78, 0.36, 0.41, 0},  // the colour button, its colour its only sign
        {110, 0.36, 0.41, 0}, // the colour patch
        {126, 0.42, 0.48},    // the citizen bonus menu
        {142, 0.42, 0.48},    // the citizen bonus text
        {158, 0.49, 0.54},    // the ping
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
        cell(214 + k, 0, 0.01, top, 0.04, top + 0.045);
        cell(226 + k, 0, 0.01, top, 0.04, top + 0.045);
        cell(249 + k, names[k], 0.05, top, 0.3, top + 0.045);
    }
}

// The settings screen's (form 5) check boxes and radio buttons, four to a line below its
// sliders and lists: Show Blood, Ambient Sounds, Music Off, Reverb On and Off, the right- and
// left-handed mouse, the five detail presets and Custom, the model and the effect detail (High,
// Medium, Low), Trilinear Filter, Unit Lighting, Full Mipmaps, Vertical Sync, Shadows, Clouds,
// Environment and Anti-Aliasing.
void AddSettings(std::vector<ControlText>& texts)
{
    constexpr long kHigh = 31909;
    constexpr long kMedium = 30248;
    constexpr long kLow = 31908;
    const std::pair<uint32_t, long> controls[] = {
        {13, 31900}, {66, 31906}, {29, 31903},   {27, 31901},   {28, 31902}, {53, 31904},
        {54, 31905}, {67, 31907}, {68, kLow},    {69, kMedium}, {70, kHigh}, {71, 31910},
        {72, 31911}, {75, kHigh}, {76, kMedium}, {77, kLow},    {79, kHigh}, {80, kMedium},
        {81, kLow},  {82, 31912}, {83, 31913},   {84, 31914},   {85, 31915}, {86, 31916},
        {87, 31917}, {88, 31918}, {105, 31919}};
    AddBottomRow(texts, 5, {{18, 30228 /* OK */}, {19, 30225 /* Cancel */}});
    // The three tabs (Video, Audio, Interface) across the top, as wide as the four of a screen
    // with the Mods tab; the title, two labels and the sound test button.
    for (uint32_t tab = 0; tab < 3; ++tab) {
        const double left = 0.224 + 0.138 * tab;
        texts.push_back(
            {5, 1 + tab, 31921 + static_cast<long>(tab), left, 0.02, left + 0.137, 0.07});
    }
    texts.push_back({5, 0, 31963 /* Game Settings */, 0.02, 0.02, 0.2, 0.07});
    texts.push_back({5, 5, 31925 /* Music Volume */, 0.02, 0.3, 0.2, 0.35});
    texts.push_back({5, 7, 31926 /* Best Performance */, 0.22, 0.3, 0.46, 0.35});
    texts.push_back({5, 9, 31924 /* Test Sound */, 0.48, 0.3, 0.68, 0.35});
    for (uint32_t k = 0; k < std::size(controls); ++k) {
        const double left = 0.02 + 0.245 * (k % 4);
        const double top = 0.4 + 0.065 * (k / 4);
        texts.push_back(
            {5, controls[k].first, controls[k].second, left, top, left + 0.23, top + 0.055});
    }
}

// The campaign screens, the scenario intro, the post-game summary, diplomacy, chat, the online
// service's screens, the civilization builder's and the campaign editor's buttons and boxes.
void AddSideScreens(std::vector<ControlText>& texts)
{
    constexpr long kCancel = 30225;
    constexpr long kOk = 30228;
    constexpr long kBack = 31966;
    constexpr long kDelete = 30306;
    constexpr long kLoad = 7000;
    constexpr long kSave = 7001;
    // The campaign screen (form 8): the four built-in campaigns, the learning and the custom
    // campaigns, Load Saved Game and Back.
    for (const auto& [slot, text, line] : {std::tuple<uint32_t, long, uint32_t>{2, 31971, 0},
                                           {3, 31972, 1},
                                           {4, 31973, 2},
                                           {5, 31974, 3},
                                           {8, 31976, 4},
                                           {7, 31975, 5},
                                           {6, 31959, 6},
                                           {1, kBack, 7}})
        texts.push_back(MenuButton(8, slot, text, 0.2, line));
    // The campaign select (form 33): Start and Back; the custom campaigns (form 34): Cancel, OK.
    // The campaign select (form 33): the scenarios and the campaigns side by side, the chosen
    // scenario's description, the difficulty with its caption and the progress across the form
    // below them (the description and the progress empty until the screen writes them).
    texts.push_back({33, 2, -1, 0.02, 0.05, 0.48, 0.6});
    texts.push_back({33, 9, -1, 0.52, 0.05, 0.98, 0.6});
    texts.push_back({33, 4, 0, 0.02, 0.62, 0.98, 0.7});
    texts.push_back({33, 5, 31995 /* Difficulty */, 0.02, 0.72, 0.25, 0.78});
    texts.push_back({33, 6, -1, 0.27, 0.72, 0.5, 0.78});
    texts.push_back({33, 10, 0, 0.02, 0.8, 0.98, 0.86});
    AddBottomRow(texts, 33, {{7, 31953 /* Start */}, {8, kBack}});
    // The custom campaigns (form 34): the chosen campaign's description across the top, the
    // list of campaigns under it, Cancel and OK.
    texts.push_back({34, 1, -1, 0.02, 0.02, 0.98, 0.1});
    texts.push_back({34, 2, -1, 0.02, 0.12, 0.98, 0.85});
    AddBottomRow(texts, 34, {{3, kCancel}, {4, kOk}});
    // The scenario intro (form 19): Map, Briefing, Hints, History and Movie down its left side,
    // Start and Back at the bottom.
    AddColumn(texts, 19, 0.02, 0.24, 0.1, {{0, 8506}, {1, 7075}, {2, 7077}, {3, 7076}, {4, 20544}});
    AddBottomRow(texts, 19, {{5, 31953}, {6, kBack}});
    // The post-game summary (form 25): its seven pages' tabs down the right side (Summary,
    // Timeline, Military, Economy, Epoch, Society, Miscellaneous), the players' graph boxes
    // (their colours their only sign), Next Graph and Exit.
    const long pages[] = {31237, 31238, 31239, 31240, 31241, 31242, 31244};
    for (uint32_t k = 0; k < std::size(pages); ++k) {
        const double top = 0.2 + 0.06 * k;
        texts.push_back({25, 34 + k, pages[k], 0.78, top, 0.98, top + 0.05});
    }
    // The two players' names (the screen writes them) over their graph boxes, and the page's
    // title, wide enough for them.
    for (uint32_t player = 0; player < 2; ++player) {
        const double left = 0.065 + 0.195 * player;
        texts.push_back({25, 1 + player, -1, left, 0.002, left + 0.185, 0.053});
        texts.push_back({25, 17 + player, 0, left, 0.058, left + 0.185, 0.109});
    }
    texts.push_back({25, 43, -1, 0.3, 0.112, 0.75, 0.163});
    // Each pair of bars named at its left, on the two grid lines (of 18) its bars take from the
    // fifth on: Summary's four scores, then the statistics of Military, Economy, Society and
    // Miscellaneous in the order their bars show them.
    // The built-in texts of the three bars without a statistic's name.
    constexpr long kTotalGathered = 31245;
    constexpr long kTotalSpent = 31246;
    constexpr long kPlayerSpeed = 31247;
    const std::vector<std::vector<long>> barNames = {
        {31239 /* Military */, 31240 /* Economy */, 30341 /* Technology */, 31242 /* Society */},
        {31203, 31204, 31202, 31201, 31205, 31213},
        {31207, 31208, 31209, 31210, 31211, kTotalGathered, kTotalSpent},
        {31216, 31215, 31214, 31217, 31218, 31219},
        {31224, 31220, 31221, kPlayerSpeed}};
    uint32_t nameSlot = VHSideScreenForms::kSummaryFirstLabel;
    for (const std::vector<long>& page : barNames)
        for (size_t bar = 0; bar < page.size(); ++bar) {
            const double top = (4.0 + 2.0 * static_cast<double>(bar)) / 18.0 + 0.002;
            texts.push_back(
                {25, nameSlot++, page[bar], 0.002, top, 0.245, top + 2.0 / 18.0 - 0.004});
        }
    AddBottomRow(texts, 25, {{42, 31977 /* Next Graph */}, {41, 8511 /* Exit */}});
    // Diplomacy (form 27): the local player's name and civilization across the top, its five
    // stocks over the tribute columns; each player's row of the custom chat and allied boxes
    // and a tribute button for each resource (Food, Wood, Gold, Stone, Iron), under a line of
    // its icon, name, civilization and stance; OK, Clear and Cancel. The screen writes the
    // names, stocks and stances: their labels start empty and are wide enough for them.
    texts.push_back({27, 12, 0, 0.02, 0.02, 0.29, 0.07});
    texts.push_back({27, 13, 0, 0.02, 0.08, 0.29, 0.13});
    for (uint32_t t = 0; t < 5; ++t) {
        const double left = 0.31 + 0.135 * t;
        texts.push_back({27, 14 + t, 0, left, 0.08, left + 0.125, 0.13});
    }
    for (uint32_t row = 0; row < 2; ++row) {
        const uint32_t base = 19 + 11 * row;
        const double top = 0.3 + 0.25 * row;
        texts.push_back({27, base, -1, 0.02, top - 0.07, 0.06, top - 0.01});
        texts.push_back({27, base + 2, 0, 0.07, top - 0.07, 0.3, top - 0.01});
        texts.push_back({27, base + 3, 0, 0.31, top - 0.07, 0.57, top - 0.01});
        texts.push_back({27, base + 4, 0, 0.58, top - 0.07, 0.8, top - 0.01});
        texts.push_back({27, base + 1, 30406 /* Chat */, 0.02, top, 0.14, top + 0.05});
        texts.push_back({27, base + 5, 29510 /* Allied */, 0.15, top, 0.29, top + 0.05});
        for (uint32_t t = 0; t < 5; ++t) {
            const double left = 0.31 + 0.135 * t;
            texts.push_back({27, base + 6 + t, 31207 + static_cast<long>(t), left, top,
                             left + 0.125, top + 0.05});
        }
    }
    AddBottomRow(texts, 27, {{184, kOk}, {185, 30371 /* Clear */}, {186, kCancel}});
    // The chat entry (form 18): the receivers (All, Allies, Enemies and Custom) in a row.
    for (const auto& [slot, text, column] : {std::tuple<uint32_t, long, uint32_t>{3, 7174, 0},
                                             {2, 7171, 1},
                                             {4, 7172, 2},
                                             {5, 7173, 3}}) {
        const double left = 0.02 + 0.245 * column;
        texts.push_back({18, slot, text, left, 0.6, left + 0.23, 0.7});
    }
    // The online login (form 30): Remember Password.
    texts.push_back({30, 28, 31978, 0.3, 0.6, 0.7, 0.65});
    // The rooms (form 31): Join, Back and Account.
    AddBottomRow(texts, 31, {{7, 30227 /* Join */}, {8, kBack}, {9, 31979 /* Account */}});
    // A room's games (form 32): Join and Host (the pages), the game filters (Full, Running and
    // Locked Games) of the join page, the host page's Use Password, Join (or Host) and Back.
    texts.push_back({32, 5, 30227, 0.02, 0.1, 0.2, 0.15});
    texts.push_back({32, 6, 30226, 0.22, 0.1, 0.4, 0.15});
    AddColumn(texts, 32, 0.02, 0.3, 0.7, {{32, 31980}, {33, 31981}, {34, 31982}});
    texts.push_back({32, 28, 31994 /* Use Password */, 0.02, 0.7, 0.3, 0.75});
    AddBottomRow(texts, 32, {{17, 30227}, {18, kBack}});
    // The account (form 37): Newsletter, Submit and Cancel.
    texts.push_back({37, 7, 31983, 0.3, 0.7, 0.7, 0.75});
    AddBottomRow(texts, 37, {{8, 31984 /* Submit */}, {9, kCancel}});
    // The servers (form 38) and the civilization choice (form 35): OK and Cancel.
    AddBottomRow(texts, 38, {{2, kOk}, {3, kCancel}});
    AddBottomRow(texts, 35, {{1, kOk}, {0, kCancel}});
    // The civilization choice's lists, which the screen fills, side by side under the top tabs
    // (the saved civilizations, the chosen one's upgrades), and its status line under them.
    texts.push_back({35, 3, 0, 0.02, 0.15, 0.48, 0.7});
    texts.push_back({35, 4, 0, 0.52, 0.15, 0.98, 0.7});
    texts.push_back({35, 5, 0, 0.02, 0.72, 0.98, 0.77});
    // The scenario list (form 20): Load, Cancel and Delete; the debug sound panel (form 22):
    // Hide.
    AddBottomRow(texts, 20, {{1, kLoad}, {2, kCancel}, {4, kDelete}});
    AddBottomRow(texts, 22, {{1, 31990 /* Hide */}});
    // The civilization builder (form 7): Change Name, Buy, Return, Load, Save, Done and Accept
    // in its middle column, wide enough for Change Name.
    for (const auto& [slot, text, top] : {std::tuple<uint32_t, long, double>{8, 31985, 0.10},
                                          {9, 31986, 0.20},
                                          {10, 31987, 0.30},
                                          {2, kLoad, 0.50},
                                          {15, kSave, 0.60},
                                          {16, 31988, 0.70},
                                          {17, 31989, 0.80}})
        texts.push_back({7, slot, text, 0.32, top, 0.50, top + 0.08});
    // Its points' caption, and the frame round the points left without a text.
    texts.push_back(InPlace(7, 5, 31996 /* Points */));
    texts.push_back(InPlace(7, 7, 0));
    // Its name dialog (form 15): OK and Cancel; its save (16) and load (17) dialogs: Save (or
    // Load), Cancel and Delete.
    texts.push_back(InPlace(15, 2, kCancel));
    texts.push_back(InPlace(16, 2, kSave));
    texts.push_back(InPlace(16, 3, kCancel));
    texts.push_back(InPlace(16, 4, kDelete));
    texts.push_back(InPlace(17, 1, kLoad));
    texts.push_back(InPlace(17, 2, kCancel));
    texts.push_back(InPlace(17, 3, kDelete));
    // The campaign editor (form 36), two buttons a line: Add and Remove (scenarios), Move Up and
    // Move Down, Save and Open, Delete and New (campaigns), Main Menu and Unlock.
    const std::pair<uint32_t, long> editor[] = {
        {16, 30366},   {17, 20539}, {18, 31991}, {19, 31992}, {20, kSave}, {21, 30240 /* Open */},
        {22, kDelete}, {23, 30304}, {24, 31952}, {36, 31993}};
    for (uint32_t k = 0; k < std::size(editor); ++k) {
        const double left = 0.031 + 0.223 * (k % 2);
        const double top = 0.6 + 0.065 * (k / 2);
        texts.push_back(
            {36, editor[k].first, editor[k].second, left, top, left + 0.213, top + 0.05});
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
        // The main screen: Single Player, Multiplayer, Editors, Options, Credits and Exit Game
        // one below the other, the version text's label (which the screen fills) wide enough
        // for the whole version, and its other label without a text.
        MenuButton(kMainScreenForm, 1, 31950 /* Single Player */, 0.4, 0),
        MenuButton(kMainScreenForm, 2, 31927 /* Multiplayer */, 0.4, 1),
        MenuButton(kMainScreenForm, 3, 31965 /* Editors */, 0.4, 2),
        MenuButton(kMainScreenForm, 4, 20546 /* Options */, 0.4, 3),
        MenuButton(kMainScreenForm, 6, 31928 /* Credits */, 0.4, 4),
        MenuButton(kMainScreenForm, 0, 31951 /* Exit Game */, 0.4, 5),
        {kMainScreenForm, 5, 0, 0.01, 0.93, 0.33, 0.99},
        InPlace(kMainScreenForm, 8, 0),
        // The single-player screen: Random Map, Scenario, Campaign, Load Saved Game and Main
        // Menu.
        MenuButton(kSinglePlayerForm, 1, 31258 /* Random Map */, 0.4, 0),
        MenuButton(kSinglePlayerForm, 3, 31259 /* Scenario */, 0.4, 1),
        MenuButton(kSinglePlayerForm, 4, 31929 /* Campaign */, 0.4, 2),
        MenuButton(kSinglePlayerForm, 5, 31959 /* Load Saved Game */, 0.4, 3),
        MenuButton(kSinglePlayerForm, 2, 31952 /* Main Menu */, 0.4, 4),
        // The game tools menu (form 9) and the editors menu (form 24).
        MenuButton(9, 1, 31964 /* Scenario Editor */, 0.35, 0),
        MenuButton(9, 0, 31930 /* Campaign Editor */, 0.35, 1),
        MenuButton(9, 2, 31965 /* Editors */, 0.35, 2),
        MenuButton(9, 3, 31966 /* Back */, 0.35, 3),
        // The multiplayer screen (form 39): the player's name and the game's name or the host's
        // address, each box under its label, then Host, Join and Back.
        {39, 6, 31931 /* Player Name */, 0.34, 0.28, 0.66, 0.33},
        {39, 1, -1, 0.34, 0.34, 0.66, 0.40},
        {39, 7, 31932 /* Game Name or Address */, 0.30, 0.43, 0.70, 0.48},
        {39, 2, -1, 0.34, 0.49, 0.66, 0.55},
        MenuButton(39, 3, 30226 /* Host */, 0.62, 0),
        MenuButton(39, 4, 30227 /* Join */, 0.62, 1),
        MenuButton(39, 5, 31966 /* Back */, 0.62, 2),
        // The credits screen (form 40): its four lines and Back.
        {40, 1, 31933 /* Varnhold, a real-time strategy game... */, 0.05, 0.30, 0.95, 0.36},
        {40, 3, 31934 /* written by the developers... */, 0.05, 0.37, 0.95, 0.43},
        {40, 4, 31935 /* Text in Liberation Sans... */, 0.05, 0.47, 0.95, 0.53},
        {40, 5, 31936 /* Built on SDL3... */, 0.05, 0.54, 0.95, 0.60},
        MenuButton(40, 2, 31966 /* Back */, 0.8, 0),
        MenuButton(24, 1, 8537 /* Civilization Builder Tool */, 0.35, 0),
        MenuButton(24, 2, 31966 /* Back */, 0.35, 1),
        // The game-setup screen's Start and Cancel along its bottom row, and its notice of the
        // players it waits for beside them.
        {kSetupForm, 10, 31953 /* Start */, 0.55, 0.948, 0.75, 0.998},
        {kSetupForm, 11, 30225 /* Cancel */, 0.77, 0.948, 0.97, 0.998},
        {kSetupForm, 273, 30606 /* Waiting for players... */, 0.02, 0.948, 0.5, 0.998},
        // The settings screen's (form 5) note of the settings a game in progress keeps, at the
        // bottom left.
        {5, 106, 31920 /* Some settings wait until the game ends */, 0.02, 0.9, 0.52, 0.96},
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
    AddSettings(texts);
    AddSideScreens(texts);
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
