// The interface tables of the synthetic data root: a small interface of fonts, a full-screen menu
// form, a dialog form, the main game form's rows, one control of each control type (and one of
// the game's own), control and form events and hot keys. Each table is described once, row by row,
// and written both as its text form (Data\db\dbui*.csv, which the game database compiles) and as
// its binary image (the count and the fixed records), so that a test can read both and compare
// them row for row. Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VHBuilderForms.h"
#include "VHCampaignEditorForms.h"
#include "VHMenuRoadForms.h"
#include "VHSideScreenForms.h"

namespace VHDbDataRoot {
class Folder;
}

namespace VHInterfaceRoot {

// One value of a row: the column name of the text form, its offset in the record, its kind
// ('t' text, 'i' signed, 'u' unsigned, 'f' float, 'b' bool) and its text.
struct Cell
{
    std::string mColumn;
    uint32_t mOffset;
    char mKind;
    std::string mValue;
};
using Row = std::vector<Cell>;

struct Table
{
    std::string mName;      // "dbuiforms"
    uint32_t mRecordSize;   // bytes of one record
    std::vector<Row> mRows; // every row gives the same columns
};

// The form ids of the interface. The test game form (a panel and a few controls) lies apart from
// the game's own forms, whose ids the screens know (form 3 is the save screen).
constexpr int32_t kMenuForm = 1;
constexpr int32_t kDialogForm = 2;
constexpr int32_t kTestGameForm = 91;
// The control test form: one control of each control type, each in its own slot and cell. Its id
// lies apart from the forms above and from the game's own forms.
constexpr int32_t kControlTestForm = 90;
// The controls: one of each control type 0 to 32 at rows 1 to 33, the game's control (type 1000)
// at row 34; row 0 is unused (mID -1). Control ids are 100 + row. Then the control test form's
// rows: type t (0 to 32) at row kTestFormFirstRow + t in slot t, the game's control after them;
// their ids are 1000 + slot, the cells a grid of kTestFormColumns columns over the form.
constexpr uint32_t kFirstControlType = 1;
constexpr uint32_t kGameControlRow = 34;
constexpr uint32_t kGameControlType = 1000;
constexpr uint32_t kTestFormFirstRow = 35;
constexpr uint32_t kTestFormSlots = 34;
constexpr uint32_t kTestFormColumns = 6;
constexpr int32_t kTestFormFirstID = 1000;
// The texts of the test form's rows: text kTestFormText, and lists of three texts from it.
constexpr int32_t kTestFormText = 30228;
// The screens of the single-player road after the test form's rows: the single-player screen
// (form 6: its name box and its Random Map and Main Menu buttons), the loading screen (form 23:
// its texts, name labels and bars) and the game-setup screen (form 26: a control of its kind in
// every numbered slot). Their controls' ids are their slots.
constexpr int32_t kSinglePlayerForm = 6;
constexpr int32_t kLoadingForm = 23;
constexpr int32_t kSetupForm = 26;
constexpr uint32_t kScreenFirstRow = kTestFormFirstRow + kTestFormSlots;
constexpr uint32_t kScreenRows = 3 + 20 + 245;
// Then the side screens' and file screens' rows (VHSideScreenForms).
// Then the game screen's rows: the in-game form (form 11) with the map view's hidden selection
// and command controls (types 1007 and 1008) in its slots 28 and 29 and the mini-map (type 1001)
// in slot 207 (a slot the form's panels leave free), in the lower right cell of a grid of 8 by 5,
// ids as slots.
// Along the form's bottom edge, left of the mini-map's cell, lies the unit panel: its command
// buttons (slots 78 to 86) in a grid of kPanelCommandColumns by kPanelCommandRows from the left
// edge, row by row, and its production buttons (slots 110 to 205) in a grid of
// kPanelProductionColumns by kPanelProductionRows after them, each button a cell of its grid
// with the two-per-mille gap. The panel's buttons (type 1000) start hidden: the panel shows those
// the selected unit offers. Below the lowest point the map-view tests click (400 of 480), so a
// shown panel takes none of their clicks.
constexpr int32_t kGameScreenForm = 11;
constexpr uint32_t kPanelFirstCommand = 78;
constexpr uint32_t kPanelCommands = 9;
constexpr uint32_t kPanelFirstProduction = 110;
constexpr uint32_t kPanelProductions = 96;
constexpr unsigned long kPanelButtonType = 1000;
constexpr double kPanelTop = 0.86;
constexpr double kPanelBottom = 1.0;
constexpr double kPanelCommandsRight = 0.15;
constexpr double kPanelProductionLeft = 0.16;
constexpr double kPanelProductionRight = 0.86;
constexpr uint32_t kPanelCommandColumns = 3;
constexpr uint32_t kPanelCommandRows = 3;
constexpr uint32_t kPanelProductionColumns = 24;
constexpr uint32_t kPanelProductionRows = 4;
// The status box's controls on form 11 and its place: six lines (name, owner, the two bars, and
// two lines of attribute buttons, each with its value) above the command buttons.
constexpr uint32_t kStatusName = 43;
constexpr uint32_t kStatusOwner = 100;
constexpr uint32_t kStatusHitPointBar = 30;
constexpr uint32_t kStatusFirstValue = 32;
constexpr uint32_t kStatusFirstAttribute = 69;
constexpr uint32_t kStatusSlots = 9;
// The attribute buttons and their values take the box's last two lines, five to a line: each
// button, square, with its value after it, in the small font of row kStatusValueFont.
constexpr uint32_t kStatusAttributeColumns = 5;
constexpr uint32_t kStatusValueFont = 2;
constexpr uint32_t kStatusLines = 6;
constexpr double kStatusLeft = 0.0;
constexpr double kStatusRight = 0.3;
constexpr double kStatusTop = 0.68;
constexpr double kStatusBottom = 0.86;
// Beside the status box the portrait of the shown unit (type 1009), hidden until the box shows
// a unit, and the box's two further upgrade buttons (type 1005, slots 50 and 51) and its label
// in slot 41, hidden. The portrait's improvement count takes the face of font row kCountFontRow.
// Above the production buttons, from the portrait's left edge, the ten saved-group buttons
// (type 1015, slots 212 to 221, groups 0 to 9) in a row, their faces hollow so that a group's
// picture shows through, and under them the unit icon bar (type 1014, slot 222), up to
// kGroupsRight (the panel cell left of the mini-map stays empty); both are shown from the
// start, so the map-view tests click above kGroupsTop.
constexpr uint32_t kPortrait = 42;
constexpr uint32_t kFirstExtraUpgrade = 50;
constexpr uint32_t kExtraUpgrades = 2;
constexpr uint32_t kStatusHidden = 41;
constexpr size_t kCountFontRow = 54;
constexpr uint32_t kFirstSavedGroup = 212;
constexpr uint32_t kSavedGroups = 10;
constexpr uint32_t kIconBar = 222;
constexpr double kPortraitLeft = 0.3;
constexpr double kPortraitRight = 0.38;
constexpr double kGroupsLeft = 0.3;
constexpr double kGroupsRight = 0.82;
constexpr double kGroupsTop = 0.76;
constexpr double kIconBarTop = 0.8;
constexpr uint32_t kGameScreenFirstRow =
    kScreenFirstRow + kScreenRows + VHSideScreenForms::kControlRows;
// Along the top of the game view, inside it, the status line: labels of the local player's
// resources 0 to 4 (slots 6 to 10), its population (slot 24) and the game's clock (slot 108),
// side by side from kStatusLineLeft to kStatusLineRight.
constexpr uint32_t kStatusLineLabels = 7;
constexpr uint32_t kStatusLineSlots[kStatusLineLabels] = {6, 7, 8, 9, 10, 24, 108};
constexpr double kStatusLineLeft = 0.0;
constexpr double kStatusLineRight = 0.7;
constexpr double kStatusLineTop = 0.035;
constexpr double kStatusLineBottom = 0.08;
constexpr uint32_t kGameScreenRows = 3 + kPanelCommands + kPanelProductions + 4 + 2 * kStatusSlots +
                                     1 + kExtraUpgrades + 1 + kSavedGroups + 1 + kStatusLineLabels;
// Then the main screen's rows (form 12, shown when the program starts without a game): its Exit
// Game button in slot 0 and Single Player button in slot 1 (events 31 and 28), its version text
// (slot 5) and its shown label (slot 8), ids as slots, over a backdrop of the menu picture. The
// title picture "textures\mainmenu_logo" (a .png of one colour) goes over them at start-up.
constexpr int32_t kMainScreenForm = 12;
// The civilization builder's screen (VHBuilderForms), over the backdrop the game gives it.
constexpr int32_t kCivilizationBuilderForm = 7;
constexpr uint32_t kMainScreenFirstRow = kGameScreenFirstRow + kGameScreenRows;
constexpr uint32_t kMainScreenRows = 4;
// Then the civilization builder's forms' rows, then the campaign editor's.
constexpr uint32_t kBuilderFirstRow = kMainScreenFirstRow + kMainScreenRows;
constexpr uint32_t kCampaignEditorFirstRow = kBuilderFirstRow + VHBuilderForms::kControlRows;
// Then the game screen's five tabs along the top of its view, under the status line: buttons
// in slots the game's own controls leave free (224 to 227 and 230, apart from the slots that the
// side screens' controls hold) whose clicks fire the main game's events 22 to 26 (the statistics
// panel, diplomacy, the civilization builder, the chat entry and the in-game options).
constexpr uint32_t kGameScreenTabsFirstRow =
    kCampaignEditorFirstRow + VHCampaignEditorForms::kControlRows;
constexpr uint32_t kGameScreenTabs = 5;
constexpr uint32_t kGameScreenTabSlots[kGameScreenTabs] = {224, 225, 226, 227, 230};
constexpr long kGameScreenFirstTabEvent = 22;
// Then the main menu's roads (VHMenuRoadForms).
constexpr uint32_t kMenuRoadsFirstRow = kGameScreenTabsFirstRow + kGameScreenTabs;
constexpr uint32_t kControlRows = kMenuRoadsFirstRow + VHMenuRoadForms::kControlRows;
// A hot key with no modifier in any of its three places.
constexpr uint32_t kNoModifier = 32767;

// A panel button's cell in fractions of the form (left, top, right, bottom): the command
// button of command slot `index` (0 to 8) or the production button of production slot `index`
// (0 to 95), without the gap.
struct PanelCell
{
    double mLeft;
    double mTop;
    double mRight;
    double mBottom;
};
PanelCell CommandCell(uint32_t index);
PanelCell ProductionCell(uint32_t index);
// Cell `column` of `columns` on line `line` of the status box.
PanelCell StatusCell(uint32_t column, uint32_t line, uint32_t columns);
// Attribute slot `slot`'s button, or its value label with `value`.
PanelCell StatusAttributeCell(uint32_t slot, bool value);
// The cell of label `index` (0 to kStatusLineLabels - 1) of the status line.
PanelCell StatusLineCell(uint32_t index);
// The portrait's cell, the saved-group button of group `group` (0 to 9) and the icon bar's.
PanelCell PortraitCell();
PanelCell SavedGroupCell(uint32_t group);
PanelCell IconBarCell();

// The seven tables, in the toolkit's loading order: fonts, forms, backgrounds, controls, control
// events, form events, hot keys.
std::vector<Table> InterfaceTables();

// The text form of a table (a CSV file with its header lines) and its binary image.
std::string TextForm(const Table& table);
std::string BinaryImage(const Table& table);

// Writes the seven text forms under Data\db of the root (replacing the root's own).
void WriteInterfaceTables(const VHDbDataRoot::Folder& root);
// Writes the seven binary images under Data\db of the root and removes their text forms.
void WriteInterfaceImages(const VHDbDataRoot::Folder& root);

// The map picture (VHInterfaceTextures.h) as Data\textures\map_picture.tga of the root.
void WriteMapPicture(const VHDbDataRoot::Folder& root);

// The folders of the file lists' tests under the root: "Saves" with a.sav, b.SAV, c.txt and a
// sub-folder "old.sav" holding x.sav, and "Saves2" with its own a.sav.
void WriteFileListFolders(const VHDbDataRoot::Folder& root);

} // namespace VHInterfaceRoot
