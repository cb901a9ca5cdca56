// The descriptions of the controls table by row index: what the forms and the event tables read
// of a row (its ids, its form slot and group, and the event bindings the control-events table
// adds). Rows with a negative id are null entries. The descriptions own their event lists.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UIEntity.h"
#include "UIEvent.h"
#include "UString.h"

class FSFileSpec;
class UIManager;
struct UIDbControl;

class UIControlsTable : public UIEntity
{
public:
    explicit UIControlsTable(const UIDbControl& row);

    // Reads the controls table into sUIControlsArray (replacing what it held): the result of the
    // table's read, with `error` naming the fault of a damaged table.
    static ESResult Create(FSFileSpec& file, UString* error = nullptr);
    // The same, then every row is given to the form of its form id among the manager's forms
    // (the form makes its control from it when it opens).
    static ESResult Create(FSFileSpec& file, UIManager* manager, UString* error = nullptr);
    // The description at `row`, or null for a skipped row or an index outside the table.
    static UIControlsTable* GetRow(uint64_t row);
    static void DeleteAll();

    std::vector<UIEventData> mEvents;
    int64_t mID = -1;
    int64_t mFormID = -1;
    uint64_t mGroup = 0;
    uint64_t mControlType = 0;
    int64_t mFormIndex = 0;
    int64_t mBorderThickness = 0;
    int64_t mStringTableID = 0;
    bool mIsVisible = true;
    // The whole row, for the control factory.
    std::vector<uint8_t> mRecord;

    static inline std::vector<UIControlsTable*> sUIControlsArray;
};
