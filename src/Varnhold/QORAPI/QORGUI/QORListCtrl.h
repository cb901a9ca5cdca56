// The skinned multi-column list control: a skinned scroll container around a multi-column list
// with a header of skinned header buttons in the band kept free above the list.
#pragma once

#include "MultiListArea.h"
#include "MultiListHeader.h"
#include "QORScrollContainer.h"

namespace QORAPI {

class QORSkin;

class QORHeaderControl : public MultiListHeader
{
public:
    // The skin may be null: the skin in force then supplies the buttons.
    QORHeaderControl(QORSkin* skin, MultiListArea* area);
    ~QORHeaderControl() override;

    // The layout key "SETSTANDARDCOLUMN": a header button of the skin with the text heads the
    // column; height, when given, receives the button's desired height.
    void SetColumn(int column, const GUIString& text, int* height);

protected:
    SmartPtr<QORSkin> mSkin;
};

class QORListCtrl : public QORScrollContainer
{
public:
    QORListCtrl();
    ~QORListCtrl() override;

    // The scroll container's layout, then the header directly above the list.
    void Virtual08() override;

    void SetHeader(QORHeaderControl* header);
    QORHeaderControl* GetHeader() const { return mHeader.get(); }
    MultiListArea* GetListArea() const { return dynamic_cast<MultiListArea*>(mScrollArea.get()); }
    // The layout key "SETSTANDARDCOLUMN" (column, text, width): the first column header sets the
    // header height (15 when its button wants none).
    void SetStandarColumnHeader(int column, const GUIString& text, int width);
    // The layout key "SETCOLUMN" (column, component, width).
    void SetColumnHeader(int column, Component* c, int width);
    // A new list control with the same header height only; the skin supplies the rest.
    QORListCtrl* Duplicate();

protected:
    SmartPtr<QORHeaderControl> mHeader;
};

} // namespace QORAPI
