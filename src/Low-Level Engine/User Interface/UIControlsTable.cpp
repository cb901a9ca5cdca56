#include "UIControlsTable.h"

#include "UIDbTables.h"
#include "UIForm.h"
#include "UIManager.h"

UIControlsTable::UIControlsTable(const UIDbControl& row)
    : UIEntity(kUIEntityControl), mID(row.mID), mFormID(row.mFormID), mGroup(row.mGroup),
      mControlType(row.mControlType), mFormIndex(row.mFormIndex),
      mBorderThickness(row.mBorderThickness), mStringTableID(row.mStringTableID),
      mIsVisible(row.mIsVisible != 0)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(&row);
    mRecord.assign(bytes, bytes + sizeof(UIDbControl));
}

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

ESResult UIControlsTable::Create(FSFileSpec& file, UIManager* const manager, UString* const error)
{
    if (manager != nullptr)
        for (UIForm* const form : manager->GetAllForms())
            form->ClearControlRows();
    const ESResult result = Create(file, error);
    if (manager == nullptr)
        return result;
    for (size_t i = 0; i < sUIControlsArray.size(); ++i) {
        const UIControlsTable* const row = sUIControlsArray[i];
        if (row == nullptr)
            continue;
        if (UIForm* const form = manager->GetFormByID(static_cast<long>(row->mFormID)))
            form->AddControlRow(static_cast<unsigned long>(i));
    }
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
