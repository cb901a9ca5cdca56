/*
 * Builds column headers and keeps them aligned with a scrolled list. The header band is reserved
 * by the scroll container's layout through mHeaderHeight, which the first column sets and later
 * columns leave alone. A header must be set before columns are added, because without one both
 * column methods return before they even set the width.
 */
#include "QORListCtrl.h"

#include "QORSkin.h"

namespace QORAPI {

namespace {

constexpr int kDefaultHeaderHeight = 15;

} // namespace

QORHeaderControl::QORHeaderControl(QORSkin* const skin, MultiListArea* const area)
    : MultiListHeader(area), mSkin(skin)
{}

QORHeaderControl::~QORHeaderControl() = default;

void QORHeaderControl::SetColumn(const int column, const GUIString& text, int* const height)
{
    QORSkin* const skin = mSkin ? mSkin.get() : GetSkin();
    // The getter returns a new button, and this pointer keeps it alive until the header has
    // received it.
    const SmartPtr<QORHeaderButton> button(skin->GetHeaderButton());
    button->SetText(text, true);
    if (height != nullptr) {
        int w = 0;
        button->GetDesiredSize(w, *height);
    }
    SetColumnItem(column, button.get());
}

QORListCtrl::QORListCtrl() = default;

QORListCtrl::~QORListCtrl() = default;

void QORListCtrl::Virtual08()
{
    QORScrollContainer::Virtual08();
    if (!mHeader || !mScrollArea)
        return;
    // The base layout must run first: it has already moved the area down by the header height.
    // With a top border of 2 and a header of 15 the area starts at 17 and the header at 2.
    mHeader->SetPosSize(mScrollArea->GetX(), mScrollArea->GetY() - mHeaderHeight,
                        mScrollArea->GetWidth(), mHeaderHeight);
}

void QORListCtrl::SetHeader(QORHeaderControl* const header)
{
    if (mHeader && mHeader.get() != header && mHeader->GetParent() == this)
        RemoveChild(mHeader.get());
    mHeader = header;
    if (header != nullptr)
        AddChild(header);
}

void QORListCtrl::SetStandarColumnHeader(const int column, const GUIString& text, const int width)
{
    if (!mHeader)
        return;
    int h = 0;
    mHeader->SetColumn(column, text, &h);
    if (mHeaderHeight == 0)
        mHeaderHeight = h > 0 ? h : kDefaultHeaderHeight;
    if (MultiListArea* const list = GetListArea())
        list->SetColumnWidth(column, width, false);
}

void QORListCtrl::SetColumnHeader(const int column, Component* const c, const int width)
{
    if (!mHeader || c == nullptr)
        return;
    // A ready-made component counts with its current height, not its desired one.
    if (mHeaderHeight == 0)
        mHeaderHeight = c->GetHeight() > 0 ? c->GetHeight() : kDefaultHeaderHeight;
    mHeader->SetColumnItem(column, c);
    if (MultiListArea* const list = GetListArea())
        list->SetColumnWidth(column, width, false);
}

QORListCtrl* QORListCtrl::Duplicate()
{
    QORListCtrl* const copy = new QORListCtrl();
    copy->mHeaderHeight = mHeaderHeight;
    return copy;
}

} // namespace QORAPI
