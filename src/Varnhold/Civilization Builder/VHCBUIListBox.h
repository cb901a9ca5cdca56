// The list control of the civilization builder: the available and the bought upgrades, and the
// premade civilizations of the civilization choice form. Every line is a record of fields joined by
// "/". A line with a field 3 is an upgrade line (category name, level name, base cost, id, extra
// cost, price, value text); any other line is a category line (name, extra cost, "Category") that
// heads its group and cannot be selected. The list holds its lines and selection itself and goes
// to the view only to draw.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UWideString.h"

class VHCBView;

// The result of a list that has no selection (or no lines).
constexpr ESResult kVHCBNoSelection = 13;

class VHCBUIListBox
{
public:
    static const char* const sSeparator; // "/"
    static const char* const sCategory;  // "Category"
    static const char* const kIndent;    // seven blanks
    static const char* const kSpacer;    // two blanks

    // A list of the control id drawn through the view (may be null), with automatic selection on:
    // the selection follows the pointer and headings are passed over.
    VHCBUIListBox(long controlID, VHCBView* view, bool tabable = false);
    virtual ~VHCBUIListBox() = default;

    // Filling.
    void SetUpgradesExcept(const std::vector<unsigned short>& except);
    void SetCivilizationUpgrades(const std::vector<unsigned short>& ids);
    void SetUpgrades(const std::vector<unsigned short>& ids, bool available);
    // An upgrade line for the id at position i of its group; false (no line) for an id of level 0
    // or without an entry, a level value of 0, or a category or level name without its text.
    static bool FormatUpgrade(unsigned short id, UWideString& line, bool available, long position);
    void ReformatUpgrades(bool available);
    void AddLine(const UWideString& line);
    void AppendStringArray(const std::vector<UWideString>& lines);
    bool AddCategory(const UWideString& line);
    void DeleteLine(long index);
    bool RemoveCategoryIfEmpty(const UWideString& line);
    bool RemoveCategory(const UWideString& name);
    // Case-insensitive order of the whole lines; equal lines keep their order. Nothing while
    // sorting is off.
    virtual void SortLines();
    // The base list's own operations.
    void AppendLine(const UWideString& line) { mLines.push_back(line); }
    void DeleteAllEntries();
    long GetNumLines() const { return static_cast<long>(mLines.size()); }
    const std::vector<UWideString>& GetLines() const { return mLines; }

    // Reading lines.
    static bool GetToken(const UWideString& line, long field, UWideString& out);
    static bool GetNumber(const UWideString& line, long field, unsigned long& out);
    static bool GetCost(const UWideString& line, unsigned long& out)
    {
        return GetNumber(line, 4, out);
    }
    static bool GetBonus(const UWideString& line, unsigned long& out)
    {
        return GetNumber(line, 2, out);
    }
    static bool GetUpgrade(const UWideString& line, unsigned short& out);
    static bool GetUpgradeName(const UWideString& line, UWideString& out)
    {
        return GetToken(line, 1, out);
    }
    static bool GetCategory(const UWideString& line, UWideString& out)
    {
        return GetToken(line, 0, out);
    }
    static bool IsUpgradeLine(const UWideString& line);
    bool IsUpgradeAt(long index, UWideString* line = nullptr) const;
    bool GetLine(long index, UWideString& out) const;
    bool GetCategoryAt(long index, UWideString& out) const;
    ESResult FindUpgrade(unsigned short id, long& index) const;
    bool FindCategory(const UWideString& name, long* index = nullptr) const;
    // 0 with the selected line's id, base cost and extra cost; 13 without a selection; 3 when the
    // top line (a heading) is selected.
    ESResult GetSelectedUpgrade(unsigned short* id, unsigned long* bonus,
                                unsigned long* extra) const;
    bool GetTabable() const { return mTabable; }

    // Selection.
    virtual void ChangeSelectionIndex(long index, bool notify = false, bool scroll = false);
    // The selection goes to line 0 (a heading in a filled list, so nothing counts as selected).
    void ResetSelection() { mSelection = 0; }
    void TabbedTo();
    // The pointer moved over a line: with automatic selection it selects it (headings are passed
    // over).
    void MouseMove(long index);
    // 0 with the index when the list has lines and a selection, else 13 (index -1).
    ESResult GetCurrentSelection(long& index) const;
    void SetAcceptsSelection(bool accepts) { mAcceptsSelection = accepts; }
    bool GetAcceptsSelection() const { return mAcceptsSelection; }
    void SetAutomaticSelection(bool automatic) { mAutomaticSelection = automatic; }
    void SetSorted(bool sorted) { mSorted = sorted; }
    void SetShowsPrices(bool shows) { mShowsPrices = shows; }
    void SetCategoryColour(float red, float green, float blue);

    // Drawing: the lines from the first displayed one, one row each, through the view; stops at
    // the first line that fails (3: a line without the fields it needs).
    void CopyData();
    ESResult DrawTextA();
    ESResult DrawUpgradeLine(long row, const UWideString& line);
    virtual ESResult DrawCategoryLine(long row, const UWideString& line);
    void SetFirstDisplayedLine(long first) { mFirstDisplayed = first; }
    void SetDisplayedLineCount(long count) { mDisplayedCount = count; }
    long GetControlID() const { return mControlID; }

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    ESResult DrawCategoryLineBase(long row, const UWideString& line);
    void SortLinesBase();

private:
    void Changed();

    std::vector<UWideString> mLines;
    long mSelection = -1;
    long mControlID;
    VHCBView* mView;
    long mFirstDisplayed = 0;
    long mDisplayedCount = 0x7fffffff;
    float mCategoryColour[3] = {0.0f, 0.0f, 0.0f};
    float mDrawCategoryColour[3] = {0.0f, 0.0f, 0.0f};
    bool mAcceptsSelection = true;
    bool mDrawShowsPrices = true;
    bool mShowsPrices = true;
    bool mSorted = true;
    bool mTabable = false;
    bool mAutomaticSelection = true;
    bool mDrawHasSelection = false;
};
