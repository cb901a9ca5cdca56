// The plain look's multi-column list control: a plain scroll container around a multi-column list
// with a header of plain header buttons in the space reserved above the list.
#pragma once

#include "MSScrollContainer.h"
#include "MultiListArea.h"
#include "MultiListHeader.h"

namespace QORAPI {

class MSHeaderControl : public MultiListHeader
{
public:
    explicit MSHeaderControl(MultiListArea* area);

    // The layout key "SETSTANDARDCOLUMN": a plain header button with the text heads the column.
    void SetColumn(int column, const GUIString& text);
};

class MSListCtrl : public MSScrollContainer
{
public:
    // A null area makes a new list without columns.
    explicit MSListCtrl(MultiListArea* area = nullptr);
    ~MSListCtrl() override;

    // The scroll container's layout, then the header over the list at the reserved height.
    void Virtual08() override;

    MSHeaderControl* GetHeader() const { return mHeader.get(); }
    MultiListArea* GetListArea() const { return static_cast<MultiListArea*>(mScrollArea.get()); }

protected:
    SmartPtr<MSHeaderControl> mHeader;
};

} // namespace QORAPI
