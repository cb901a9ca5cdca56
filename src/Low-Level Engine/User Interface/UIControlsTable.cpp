#include "UIControlsTable.h"

#include "UIDbTables.h"

UIControlsTable::UIControlsTable(const UIDbControl& row)
    : UIEntity(kUIEntityControl), mID(row.mID), mFormID(row.mFormID), mGroup(row.mGroup),
      mControlType(row.mControlType), mFormIndex(row.mFormIndex),
      mBorderThickness(row.mBorderThickness)
{}

ESResult UIControlsTable::Create(FSFileSpec& file, UString* const error)
{
    DeleteAll();
    std::vector<UIDbControl> rows;
    const ESResult result = UIReadRecords(file, kUIControlsFile, rows, error);
    sUIControlsArray.assign(rows.size(), nullptr);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].mID >= 0)
            sUIControlsArray[i] = new UIControlsTable(rows[i]);
    return result;
}

UIControlsTable* UIControlsTable::GetRow(const uint64_t row)
{
    return row < sUIControlsArray.size() ? sUIControlsArray[row] : nullptr;
}

void UIControlsTable::DeleteAll()
{
    for (UIControlsTable* const row : sUIControlsArray)
        delete row;
    sUIControlsArray.clear();
}
