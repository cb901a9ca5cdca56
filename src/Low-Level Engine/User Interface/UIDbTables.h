// The seven interface tables read into rows: each table keeps every record at its row index (the
// row index is a key: controls name their font by row, control events their control), knows its
// row count so that every index taken from another table can be checked before use, and marks the
// rows its reader skips (forms with an id of 0 or less, controls, events and hot keys with a
// negative id, fonts and backgrounds without a name) as empty slots.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ESResult.h"
#include "UIDbRecords.h"
#include "UIRowChecks.h"
#include "UITableFile.h"
#include "UString.h"

class FSFileSpec;
class FSPath;

// Leaves out the rows of `rows` that cannot be used (UIRowFault): each reads as a row its reader
// skips. When any is left out, one line naming the table `name`, the first such row and its fault
// is reported and kept in `error` (after the read's own message when the read failed), and the
// result is keseBadData; otherwise `result` and `error` stay.
template <typename Record>
ESResult UILeaveOutBadRows(std::vector<Record>& rows, const char* name, const ESResult result,
                           UString& error)
{
    std::string first;
    size_t left = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string fault = UIRowFault(rows[i]);
        if (fault.empty())
            continue;
        if (left == 0)
            first = "row " + std::to_string(i) + " is left out: " + fault;
        ++left;
        UIMarkRowUnused(rows[i]);
    }
    if (left == 0)
        return result;
    std::string message = std::string(name != nullptr ? name : "an interface table") + ": " + first;
    if (left > 1)
        message += " (and " + std::to_string(left - 1) + " more rows)";
    UIReportTableFault(message);
    if (result != keseOK && !error.IsEmpty())
        message = std::string(error.GetText()) + "; " + message;
    error = UString(message.c_str());
    return keseBadData;
}

template <typename Record, bool (*Used)(const Record&)>
class UIDbTable
{
public:
    // Reads the table image in `file` (named `name` in the messages). The rows read before a
    // failure stay; see UIReadTableImage for the results.
    ESResult Read(FSFileSpec& file, const char* name)
    {
        std::vector<uint8_t> bytes;
        const ESResult result = UIReadTableImage(file, name, sizeof(Record), bytes, mError);
        return Take(bytes, name, result);
    }
    // Finds the table through the table finder, then reads it; keseNotFound when it is nowhere.
    ESResult Load(FSPath* path, const char* name)
    {
        std::vector<uint8_t> bytes;
        const ESResult result = UILoadTableImage(path, name, sizeof(Record), bytes, mError);
        return Take(bytes, name, result);
    }

    // The number of row slots, empty ones included.
    unsigned long GetRowCount() const { return static_cast<unsigned long>(mRows.size()); }
    // Whether `index` names a slot of the table (0 <= index < row count).
    bool IsIndex(long index) const { return index >= 0 && index < static_cast<long>(mRows.size()); }
    // The row at `index`, or null when the index is outside the table or the slot is empty.
    const Record* GetRow(long index) const
    {
        return IsIndex(index) && mUsed[static_cast<size_t>(index)] != 0
                   ? &mRows[static_cast<size_t>(index)]
                   : nullptr;
    }
    // The message of the last failed read ("" after a good one).
    const UString& GetError() const { return mError; }

private:
    // The rows of a read image: texts ended, rows that cannot be used left out, skipped rows
    // marked. The read's result, or keseBadData when a row was left out.
    ESResult Take(const std::vector<uint8_t>& bytes, const char* name, const ESResult result)
    {
        const size_t count = bytes.size() / sizeof(Record);
        mRows.resize(count);
        mUsed.resize(count);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&mRows[i], bytes.data() + i * sizeof(Record), sizeof(Record));
            UITerminateTexts(mRows[i]);
        }
        const ESResult checked = UILeaveOutBadRows(mRows, name, result, mError);
        for (size_t i = 0; i < count; ++i)
            mUsed[i] = Used(mRows[i]) ? 1 : 0;
        return checked;
    }

    std::vector<Record> mRows;
    std::vector<uint8_t> mUsed;
    UString mError;
};

inline bool UIFormRowUsed(const UIDbDataForms& row)
{
    return row.mFormID > 0;
}
inline bool UIControlRowUsed(const UIDbControl& row)
{
    return row.mID >= 0;
}
inline bool UIBackgroundRowUsed(const UIDbDataBackgrounds& row)
{
    return row.mName[0] != 0;
}
inline bool UIFontRowUsed(const UIDbDataFonts& row)
{
    return row.mFontName[0] != 0;
}
inline bool UIEventRowUsed(const UIDbDataEvents& row)
{
    return row.mEventID >= 0;
}
inline bool UIHotKeyRowUsed(const UIDbDataHotKeys& row)
{
    return row.mID >= 0;
}

using UIFormRows = UIDbTable<UIDbDataForms, UIFormRowUsed>;
using UIControlRows = UIDbTable<UIDbControl, UIControlRowUsed>;
using UIBackgroundRows = UIDbTable<UIDbDataBackgrounds, UIBackgroundRowUsed>;
using UIFontRows = UIDbTable<UIDbDataFonts, UIFontRowUsed>;
using UIEventRows = UIDbTable<UIDbDataEvents, UIEventRowUsed>;
using UIHotKeyRows = UIDbTable<UIDbDataHotKeys, UIHotKeyRowUsed>;

// Reads the table image in `file` (named `name` in the messages) into whole records with their
// texts ended, empty rows included and rows that cannot be used left out (UILeaveOutBadRows): the
// result of the read, with its message in `error` when asked for (see UIReadTableImage).
template <typename Record>
ESResult UIReadRecords(FSFileSpec& file, const char* name, std::vector<Record>& rows,
                       UString* error)
{
    std::vector<uint8_t> bytes;
    UString message;
    ESResult result = UIReadTableImage(file, name, sizeof(Record), bytes, message);
    rows.resize(bytes.size() / sizeof(Record));
    for (size_t i = 0; i < rows.size(); ++i) {
        std::memcpy(&rows[i], bytes.data() + i * sizeof(Record), sizeof(Record));
        UITerminateTexts(rows[i]);
    }
    result = UILeaveOutBadRows(rows, name, result, message);
    if (error != nullptr)
        *error = message;
    return result;
}

// A hot key's modifier place that holds no modifier.
constexpr uint32_t kUINoModifier = 32767;

// All seven tables of one interface, loaded in the toolkit's order: fonts, forms, backgrounds,
// controls, control events, form events, hot keys.
struct UIDbTables
{
    UIFontRows mFonts;
    UIFormRows mForms;
    UIBackgroundRows mBackgrounds;
    UIControlRows mControls;
    UIEventRows mControlEvents;
    UIEventRows mFormEvents;
    UIHotKeyRows mHotKeys;

    // Loads every table through the table finder; the first result other than keseOK, with every
    // table still tried.
    ESResult Load(FSPath* path);
};
