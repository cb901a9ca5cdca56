/*
 * Fills, prices, sorts, selects and draws upgrade lists whose lines are plain text records;
 * readers split the text again on each access instead of keeping parsed data. SetUpgrades turns
 * ids into lines, adds a heading per category, sorts, and then prices the lines again, because the
 * refund of a bought upgrade depends on its place in its group. Removing a line also removes a
 * heading left without upgrades, and removals and sorting keep the selection on the same line.
 * Drawing uses the colour and price settings that CopyData copied, so CopyData has to run before
 * DrawTextA for a change to show. Sorting and heading drawing pass through mod slots, so a
 * replacement body may run there.
 */
#include "VHCBUIListBox.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ESVerify.h"
#include "UResourceFile.h"
#include "USort.h"
#include "VHCBEditableCivilization.h"
#include "VHCBView.h"
#include "VHCivBuilder.h"
#include "VHCivilizationManager.h"
#include "VHModHost.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHCBUIListBox: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// Add runs during static initialization, and the forwarding methods at the end hand the returned
// slot to Call. Slot and Base body must stay paired: the same template argument has to appear in
// both places.
VHModOverridable* const sDrawCategoryLineSlot = ModSlot<&VHCBUIListBox::DrawCategoryLineBase>::Add(
    "VHCBUIListBox::DrawCategoryLine", kVHOverridablePresentation);
VHModOverridable* const sSortLinesSlot = ModSlot<&VHCBUIListBox::SortLinesBase>::Add(
    "VHCBUIListBox::SortLines", kVHOverridablePresentation);

} // namespace

// Fields searches for the literal '/' rather than this constant, so the two have to change
// together.
const char* const VHCBUIListBox::sSeparator = "/";
const char* const VHCBUIListBox::sCategory = "Category";
const char* const VHCBUIListBox::kIndent = "       ";
const char* const VHCBUIListBox::kSpacer = "  ";

namespace {

// The level itself is added to these bases: level 1 reads text 29717, and level 38, the first on
// the second base, reads 32818.
constexpr long kLevelNameText = 29716;
constexpr long kHighLevelNameText = 32780;
constexpr long kValueFormatText = 31804;
constexpr const char* kValueFormat = "%6.2g%%";
// Levels above this limit take their names from the second base, and DrawUpgradeLine leaves out
// their value text.
constexpr unsigned long kShownValueLevels = 37;
constexpr float kDarkBlue = 0.39f;

// The fields of a line: the pieces between the separators.
std::vector<std::string> Fields(const UWideString& line)
{
    // The result holds one field more than there are separators, so field 0 exists even for an
    // empty line, and "a//b" gives "a", "" and "b".
    std::vector<std::string> fields;
    const std::string text = line.GetText();
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find('/', start);
        if (end == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A format text for the level value holds exactly one floating-point conversion (flags, width and
// precision allowed) besides "%%"; a text from a translation or a mod that does not is not used.
bool IsValueFormat(const char* format)
{
    // "%6.2g%%" counts one conversion and passes; "100%%" counts none and fails. A "*" width or a
    // length modifier such as "l" fails too, since snprintf is given a single double and nothing
    // else.
    long conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminating zero of its search string, so the end of the text
        // needs its own test here and below; without it the scan would run past a text ending in
        // "%".
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == '\0' || std::strchr("eEfgG", *p) == nullptr)
            return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string FormatValue(float value)
{
    UWideString format;
    // chosen may point into format, which therefore has to live until snprintf is done.
    const char* chosen = kValueFormat;
    if (gResource != nullptr && gResource->GetString(kValueFormatText, format) == keseOK &&
        IsValueFormat(format.GetText()))
        chosen = format.GetText();
    char text[128];
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The value is a fraction: 0.25 becomes 25 and, with the built-in format, prints as "25%"
    // padded on the left. An overlong result is cut to the buffer.
    std::snprintf(text, sizeof(text), chosen, static_cast<double>(value) * 100.0);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return text;
}

// Compares byte by byte as unsigned values and folds just A to Z, so bytes of 128 and above sort
// after ASCII. A text that is the beginning of another comes first, because its terminating zero
// is the smaller byte.
bool LessIgnoringCase(const UWideString& a, const UWideString& b)
{
    const char* x = a.GetText();
    const char* y = b.GetText();
    for (;; ++x, ++y) {
        uint8_t cx = static_cast<uint8_t>(*x);
        uint8_t cy = static_cast<uint8_t>(*y);
        if (cx >= 'A' && cx <= 'Z')
            cx = static_cast<uint8_t>(cx - 'A' + 'a');
        if (cy >= 'A' && cy <= 'Z')
            cy = static_cast<uint8_t>(cy - 'A' + 'a');
        if (cx != cy)
            return cx < cy;
        if (cx == 0)
            return false;
    }
}

} // namespace

VHCBUIListBox::VHCBUIListBox(long controlID, VHCBView* view, bool tabable)
    : mControlID(controlID), mView(view), mTabable(tabable)
{
    // The list is still empty and automatic selection is on, so this leaves the selection at -1
    // and does not reach the view.
    ChangeSelectionIndex(0, false, false);
}

void VHCBUIListBox::Changed()
{
    if (mView != nullptr)
        mView->SetListDirty(mControlID);
}

void VHCBUIListBox::SetCategoryColour(float red, float green, float blue)
{
    mCategoryColour[0] = red;
    mCategoryColour[1] = green;
    mCategoryColour[2] = blue;
}

void VHCBUIListBox::SetUpgradesExcept(const std::vector<unsigned short>& except)
{
    std::vector<unsigned short> ids;
    for (const unsigned short id : gCivilizationManager.GetUpgrades()) {
        bool excepted = false;
        for (const unsigned short other : except)
            excepted = excepted || other == id;
        if (!excepted)
            ids.push_back(id);
    }
    SetUpgrades(ids, true);
}

void VHCBUIListBox::SetCivilizationUpgrades(const std::vector<unsigned short>& ids)
{
    SetUpgrades(ids, false);
}

void VHCBUIListBox::SetUpgrades(const std::vector<unsigned short>& ids, bool available)
{
    const bool sorted = mSorted;
    DeleteAllEntries();
    mSorted = false;
    std::vector<std::string> seen;
    for (const unsigned short id : ids) {
        UWideString line;
        if (!FormatUpgrade(id, line, available, 0))
            continue;
        // The heading is appended after the first upgrade of its category; it is the sort that
        // moves it up. "Armor/5/Category" precedes "Armor/Level 1/..." because '5' is smaller than
        // 'l'.
        AppendLine(line);
        UWideString category;
        UWideString extra;
        GetToken(line, 0, category);
        bool known = false;
        for (const std::string& name : seen)
            known = known || name == category.GetText();
        if (!known && GetToken(line, 4, extra)) {
            AppendLine(category + sSeparator + extra + sSeparator + sCategory);
            seen.push_back(category.GetText());
        }
    }
    mSorted = sorted;
    SortLines();
    // Lines were formatted with position 0 so far; their places within the groups are known only
    // after the sort.
    ReformatUpgrades(available);
}

bool VHCBUIListBox::FormatUpgrade(unsigned short id, UWideString& line, bool available,
                                  long position)
{
    unsigned long category = 0;
    unsigned long level = 0;
    VHCivilizationManager::SplitAttribute(id, &category, &level);
    float value = 0.0f;
    float cost = 0.0f;
    long nameID = 0;
    if (level == 0 || !gCivilizationManager.GetCategoryLevel(category, level, &value, &cost) ||
        value == 0.0f || !gCivilizationManager.GetCategoryNameID(category, &nameID) ||
        gResource == nullptr)
        return false;
    UWideString categoryName;
    UWideString levelName;
    // A category that a mod added may name its levels; the others have the built-in names.
    long levelText = VHMod().GetCivilizationLevelNameID(category, level);
    // A negative id means that no mod names this level.
    if (levelText < 0)
        levelText = level <= kShownValueLevels ? kLevelNameText + static_cast<long>(level)
                                               : kHighLevelNameText + static_cast<long>(level);
    if (gResource->GetString(nameID, categoryName) != keseOK ||
        gResource->GetString(levelText, levelName) != keseOK)
        return false;
    const long extra = gCivilizationManager.GetExtraCost(id);
    long price = 0;
    // Each further line of a bought group refunds one extra cost less: with a refund of 20 and an
    // extra cost of 5, positions 0, 1 and 2 show 20, 15 and 10. Without a civilization being
    // edited the price is 0.
    if (gEditableCivilization != nullptr)
        price = available ? gEditableCivilization->GetCost(id)
                          : gEditableCivilization->GetRefund(id) - position * extra;
    // The field order is fixed by the readers: GetBonus takes field 2, GetUpgrade 3, GetCost 4,
    // and DrawUpgradeLine 1, 5 and 6. The base cost is cut, not rounded: 0.125 gives 12.
    const std::string text = std::string(categoryName.GetText()) + sSeparator +
                             levelName.GetText() + sSeparator +
                             std::to_string(static_cast<long>(cost * 100.0f)) + sSeparator +
                             std::to_string(id) + sSeparator + std::to_string(extra) + sSeparator +
                             std::to_string(price) + sSeparator + FormatValue(value);
    line = text.c_str();
    return true;
}

// Counts positions from the last heading, so it relies on each group standing together below its
// heading. A line that cannot be formatted again keeps its old text but still takes up a position.
void VHCBUIListBox::ReformatUpgrades(bool available)
{
    long position = 0;
    for (UWideString& line : mLines) {
        unsigned long id = 0;
        if (!IsUpgradeLine(line)) {
            position = 0;
        } else if (GetNumber(line, 3, id)) {
            UWideString again;
            if (FormatUpgrade(static_cast<unsigned short>(id), again, available, position))
                line = again;
            ++position;
        }
    }
    Changed();
}

// The line keeps the price it came with; refunds that depend on the position need a
// ReformatUpgrades afterwards.
void VHCBUIListBox::AddLine(const UWideString& line)
{
    AppendLine(line);
    AddCategory(line);
    SortLines();
    Changed();
}

void VHCBUIListBox::AppendStringArray(const std::vector<UWideString>& lines)
{
    for (const UWideString& line : lines)
        AddLine(line);
}

// False when the heading exists already or the line has no field 4 to take the extra cost from;
// such a line stays without a heading.
bool VHCBUIListBox::AddCategory(const UWideString& line)
{
    UWideString name;
    UWideString extra;
    if (!GetToken(line, 0, name) || FindCategory(name) || !GetToken(line, 4, extra))
        return false;
    AppendLine(name + sSeparator + extra + sSeparator + sCategory);
    SortLines();
    return true;
}

void VHCBUIListBox::DeleteLine(long index)
{
    UWideString line;
    UWideString category;
    if (!GetLine(index, line) || !GetToken(line, 0, category))
        return;
    // The copy in line outlives the erase, as the category check below still needs it. Both
    // removals can shift the selection: with headings at 0 and 2 and upgrades at 1 and 3, deleting
    // 1 while 3 is selected moves the selection to 2, then to 1 when heading 0 goes.
    mLines.erase(mLines.begin() + index);
    if (mSelection == index)
        mSelection = -1;
    else if (mSelection > index)
        --mSelection;
    RemoveCategoryIfEmpty(line);
    Changed();
}

bool VHCBUIListBox::RemoveCategoryIfEmpty(const UWideString& line)
{
    UWideString category;
    UWideString field;
    if (!GetToken(line, 1, field)) {
        ESVerify(__FILE__, __LINE__, "line has a field 1");
        return false;
    }
    GetToken(line, 0, category);
    for (const UWideString& other : mLines) {
        UWideString name;
        if (IsUpgradeLine(other) && GetToken(other, 0, name) && name == category)
            return false;
    }
    return RemoveCategory(category);
}

// Removes the first line whose field 0 matches, whatever its kind. RemoveCategoryIfEmpty makes
// sure beforehand that no upgrade of the category is left, so the match is the heading.
bool VHCBUIListBox::RemoveCategory(const UWideString& name)
{
    for (long i = 0; i < GetNumLines(); ++i) {
        UWideString field;
        if (GetToken(mLines[i], 0, field) && field == name) {
            mLines.erase(mLines.begin() + i);
            if (mSelection == i)
                mSelection = -1;
            else if (mSelection > i)
                --mSelection;
            return true;
        }
    }
    return false;
}

void VHCBUIListBox::SortLinesBase()
{
    if (!mSorted)
        return;
    // Sorting positions with the position as the last key keeps equal lines in order.
    std::vector<long> order(mLines.size());
    for (long i = 0; i < GetNumLines(); ++i)
        order[i] = i;
    USort(order.begin(), order.end(), [this](long a, long b) {
        if (LessIgnoringCase(mLines[a], mLines[b]))
            return true;
        if (LessIgnoringCase(mLines[b], mLines[a]))
            return false;
        return a < b;
    });
    std::vector<UWideString> sorted;
    sorted.reserve(mLines.size());
    long selection = mSelection;
    for (long i = 0; i < GetNumLines(); ++i) {
        sorted.push_back(mLines[order[i]]);
        // order[i] is the old index of the line now at i. The test uses the unchanged mSelection,
        // so an index already translated is not translated again: with order 2, 0, 1, selection 0
        // becomes 1.
        if (mSelection >= 0 && order[i] == mSelection)
            selection = i;
    }
    mLines.swap(sorted);
    mSelection = selection;
}

// Does not mark the list for drawing; SetUpgrades does so later through ReformatUpgrades.
void VHCBUIListBox::DeleteAllEntries()
{
    mLines.clear();
    mSelection = -1;
}

bool VHCBUIListBox::GetToken(const UWideString& line, long field, UWideString& out)
{
    const std::vector<std::string> fields = Fields(line);
    if (field < 0 || field >= static_cast<long>(fields.size()))
        return false;
    out = fields[field].c_str();
    return true;
}

bool VHCBUIListBox::GetNumber(const UWideString& line, long field, unsigned long& out)
{
    UWideString text;
    out = 0;
    if (!GetToken(line, field, text))
        return false;
    // Leading digits are enough for success. A heading's field 2, "Category", fails and leaves out
    // at 0.
    return std::sscanf(text.GetText(), "%lu", &out) == 1;
}

bool VHCBUIListBox::GetUpgrade(const UWideString& line, unsigned short& out)
{
    unsigned long id = 0;
    if (!GetNumber(line, 3, id))
        return false;
    out = static_cast<unsigned short>(id);
    return true;
}

bool VHCBUIListBox::IsUpgradeLine(const UWideString& line)
{
    return Fields(line).size() > 3;
}

bool VHCBUIListBox::IsUpgradeAt(long index, UWideString* line) const
{
    if (index < 0 || index >= GetNumLines() || !IsUpgradeLine(mLines[index]))
        return false;
    if (line != nullptr)
        *line = mLines[index];
    return true;
}

bool VHCBUIListBox::GetLine(long index, UWideString& out) const
{
    if (index < 0 || index >= GetNumLines())
        return false;
    out = mLines[index];
    return true;
}

bool VHCBUIListBox::GetCategoryAt(long index, UWideString& out) const
{
    UWideString line;
    return GetLine(index, line) && GetToken(line, 0, out);
}

ESResult VHCBUIListBox::FindUpgrade(unsigned short id, long& index) const
{
    // Headings have no field 3, so they cannot match, not even for id 0.
    for (long i = 0; i < GetNumLines(); ++i) {
        unsigned long number = 0;
        if (GetNumber(mLines[i], 3, number) && number == id) {
            index = i;
            return keseOK;
        }
    }
    return keseNotFound;
}

bool VHCBUIListBox::FindCategory(const UWideString& name, long* index) const
{
    for (long i = 0; i < GetNumLines(); ++i) {
        UWideString field;
        UWideString kind;
        if (GetToken(mLines[i], 0, field) && field == name && GetToken(mLines[i], 2, kind) &&
            kind == sCategory) {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

ESResult VHCBUIListBox::GetSelectedUpgrade(unsigned short* id, unsigned long* bonus,
                                           unsigned long* extra) const
{
    long index = -1;
    const ESResult result = GetCurrentSelection(index);
    if (result != keseOK)
        return result;
    // Index 0 is where ResetSelection parks the selection, so it counts as nothing chosen.
    if (index == 0)
        return keseNotFound;
    UWideString line;
    unsigned long number = 0;
    // A selected line without a readable id still ends in keseOK with the outputs untouched, so a
    // caller that must tell the difference presets them.
    if (GetLine(index, line) && GetNumber(line, 3, number)) {
        if (id != nullptr)
            *id = static_cast<unsigned short>(number);
        unsigned long value = 0;
        const bool hasBonus = GetBonus(line, value);
        if (bonus != nullptr)
            *bonus = value;
        if (hasBonus) {
            GetCost(line, value);
            if (extra != nullptr)
                *extra = value;
        }
    }
    return keseOK;
}

ESResult VHCBUIListBox::GetCurrentSelection(long& index) const
{
    index = mSelection;
    if (mLines.empty() || mSelection < 0 || mSelection >= GetNumLines()) {
        index = -1;
        return kVHCBNoSelection;
    }
    return keseOK;
}

// An upgrade line is selected directly. On a heading, automatic selection keeps the old choice,
// while a manual list skips on in the direction of the move: with upgrades at 1, 2 and 4 and a
// heading at 3, going from 2 to 3 selects 4, and from 4 to 3 selects 2.
void VHCBUIListBox::ChangeSelectionIndex(long index, bool notify, bool scroll)
{
    (void)notify;
    (void)scroll;
    if (!mAcceptsSelection) {
        ResetSelection();
        return;
    }
    if (IsUpgradeAt(index)) {
        mSelection = index;
        Changed();
        return;
    }
    if (mAutomaticSelection)
        return;
    long current = 0;
    if (GetCurrentSelection(current) != keseOK)
        current = 0;
    long below = -1;
    for (long i = index + 1; i < GetNumLines() && below < 0; ++i)
        if (IsUpgradeAt(i))
            below = i;
    long above = -1;
    for (long i = index - 1; i >= 0 && above < 0; --i)
        if (IsUpgradeAt(i))
            above = i;
    // The other direction is the fallback at the ends: moving from 1 up to a heading at 0 finds
    // nothing above and stays on 1.
    const long chosen =
        current < index ? (below >= 0 ? below : above) : (above >= 0 ? above : below);
    if (chosen >= 0) {
        mSelection = chosen;
        Changed();
    }
}

void VHCBUIListBox::TabbedTo()
{
    long current = -1;
    const bool selected = GetCurrentSelection(current) == keseOK;
    // Asking for index 0 selects the first upgrade, since the search continues below a heading at
    // the top.
    if (!mAutomaticSelection && mAcceptsSelection && (!selected || !IsUpgradeAt(current)))
        ChangeSelectionIndex(0, false, false);
    Changed();
}

void VHCBUIListBox::MouseMove(long index)
{
    if (mAutomaticSelection && index >= 0 && index < GetNumLines())
        ChangeSelectionIndex(index, true, false);
}

void VHCBUIListBox::CopyData()
{
    mDrawHasSelection = mSelection > 0;
    for (long i = 0; i < 3; ++i)
        mDrawCategoryColour[i] = mCategoryColour[i];
    mDrawShowsPrices = mShowsPrices;
}

ESResult VHCBUIListBox::DrawTextA()
{
    ESResult result = keseOK;
    for (long i = mFirstDisplayed, row = 0; i < GetNumLines() && row < mDisplayedCount;
         ++i, ++row) {
        const UWideString& line = mLines[i];
        result = IsUpgradeLine(line) ? DrawUpgradeLine(row, line) : DrawCategoryLine(row, line);
        if (result != keseOK)
            break;
    }
    return result;
}

ESResult VHCBUIListBox::DrawUpgradeLine(long row, const UWideString& line)
{
    UWideString name;
    UWideString price;
    UWideString value;
    if (!GetToken(line, 1, name) || !GetToken(line, 5, price) || !GetToken(line, 6, value))
        return keseNotFound;
    value += " ";
    unsigned long id = 0;
    // The low six bits of the id are compared as its level: id 102 gives 38, above 37, so the name
    // is drawn without a value.
    if (GetNumber(line, 3, id) && (id & 63u) > kShownValueLevels)
        value = "";
    const float black[3] = {0.0f, 0.0f, 0.0f};
    if (mView == nullptr)
        return keseNotFound;
    if (!mView->DrawListText(mControlID, row, UWideString(kIndent) + value + name, false, black))
        return keseFailed;
    const float blue[3] = {0.0f, 0.0f, kDarkBlue};
    // The price is a second, right-justified text in the same row; the spacer behind it keeps it
    // off the right edge.
    if (mDrawShowsPrices && !mView->DrawListText(mControlID, row, price + kSpacer, true, blue))
        return keseFailed;
    return keseOK;
}

ESResult VHCBUIListBox::DrawCategoryLineBase(long row, const UWideString& line)
{
    UWideString name;
    UWideString extra;
    // The extra cost is not drawn, but a line without that field is refused, which ends DrawTextA.
    if (!GetToken(line, 0, name) || !GetToken(line, 1, extra) || mView == nullptr)
        return keseNotFound;
    return mView->DrawListText(mControlID, row, name, false, mDrawCategoryColour) ? keseOK
                                                                                  : keseFailed;
}

ESResult VHCBUIListBox::DrawCategoryLine(long row, const UWideString& line)
{
    return ModSlot<&VHCBUIListBox::DrawCategoryLineBase>::Call(sDrawCategoryLineSlot, this, row,
                                                               line);
}

// The methods above call this rather than SortLinesBase, so a replaced sort takes effect for them
// too.
void VHCBUIListBox::SortLines()
{
    ModSlot<&VHCBUIListBox::SortLinesBase>::Call(sSortLinesSlot, this);
}
