// Where the Mods page of the Game Settings screen lives: once per start, after the mods' scripts
// ran, its tab and its controls are added to the interface tables as copies of the screen's own
// rows (a new name, place, group and position each), the screen's three tabs narrowed so that
// four fit, and the form's place and group counts raised. The page finds its controls through the
// places settled here; when adding failed nothing stays written and the screen has no Mods tab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VHModDatabase;
class VHModTable;
struct VHModValue;

// The page's own places: the single controls, then six per setting row from kVHModPageFirstRow;
// the tab has the page place kVHModPageTab.
constexpr long kVHModPageTab = 4;
constexpr long kVHModPageTitle = 20;
constexpr long kVHModPageName = 30;
constexpr long kVHModPageInfo = 44;
constexpr long kVHModPageHelp = 45;
constexpr long kVHModPageList = 110;
constexpr long kVHModPageUp = 111;
constexpr long kVHModPageDown = 112;
constexpr long kVHModPageSwitch = 113;
constexpr long kVHModPageScroll = 114;
constexpr long kVHModPageFirstRow = 150;
constexpr long kVHModPageLastPlace = 221;
constexpr long kVHModPageSingles[] = {20, 30, 44, 45, 110, 111, 112, 113, 114};
// The id of a page control's row: this plus its page place.
constexpr long kVHModPageFirstID = 0x7E00;

// The places settled by the last VHModSettingsAddControls.
struct VHModPageLayout
{
    // The form place of the tab; -1 while the page was not added.
    int64_t mTabPlace = -1;
    // The control group of the page's controls.
    int64_t mPageGroup = 4;
    // Added to every page place other than the tab's.
    int64_t mPlaceOffset = 0;

    // The form place of a page place; -1 while the page was not added.
    long FormPlace(long pagePlace) const;
};

const VHModPageLayout& VHModGetPageLayout();
// Back to the start values (tests).
void VHModResetPageLayout();

// Adds the tab and the page's controls to dbuicontrols and raises the form's counts in dbuiforms;
// true when they were added. A failure takes back what was written and logs one line.
bool VHModSettingsAddControls(VHModDatabase& database);

// Get and Set of the first value of a field; a refusal becomes "<table> <row>: <refusal>".
bool VHModGetField(const VHModTable& table, size_t row, const std::string& field, VHModValue& value,
                   std::string& error);
bool VHModSetField(VHModTable& table, size_t row, const std::string& field, const VHModValue& value,
                   std::string& error);
bool VHModSetNumber(VHModTable& table, size_t row, const std::string& field, double number,
                    std::string& error);
