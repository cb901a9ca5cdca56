/*
 * Keeps a row of heading components lined up with a list's columns and turns input on them into
 * width and sort requests to the list. Layout flows from list to header: NotifyColumnChange reads
 * the column widths and the horizontal offset and places the headings. GetDragComponent picks the
 * column an edge would resize and leaves it in mDragColumn, which MouseDrag then works from.
 * Button presses go to the list's SetSortColumn, while the header's own SetSortColumn records what
 * the sort queries return.
 */
#include "MultiListHeader.h"

#include "Cursor.h"
#include "MultiListArea.h"
#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

MultiListHeader::MultiListHeader(MultiListArea* const list) : mListArea(list)
{
    SetComponentFlags(kComponentClip, true);
    if (list != nullptr)
        list->mHeader = this;
}

MultiListHeader::~MultiListHeader()
{
    // The list points back without owning the header; it must not keep a dead header.
    if (mListArea != nullptr && mListArea->mHeader == this)
        mListArea->mHeader = nullptr;
    mColumns.clear();
}

void MultiListHeader::SetMultiListArea(MultiListArea* const list)
{
    mListArea = list;
    if (list != nullptr)
        list->mHeader = this;
}

void MultiListHeader::SetColumnItem(const int col, Component* const heading)
{
    // An armed drag is dropped, since the headings it was measured against are about to change.
    mDragColumn = -1;
    if (col < 0 || heading == nullptr)
        return;
    // Columns may be filled in any order; skipped indexes stay as records with a null component,
    // which the loops below have to tolerate.
    if (static_cast<size_t>(col) >= mColumns.size())
        mColumns.resize(static_cast<size_t>(col) + 1);
    // Keeps a reference across RemoveChild, which matters when the same heading is set again for
    // its own column.
    const SmartPtr<Component> hold(heading);
    if (Component* const previous = mColumns[col].mComponent)
        RemoveChild(previous);
    // HandleComponentEvent reads the column back from this id, so it has to equal the index in
    // mColumns.
    heading->SetControlId(col);
    heading->SetComponentFlags(kComponentClip, true);
    mColumns[col].mComponent = heading;
    AddChild(heading);
    if (mListArea == nullptr || col >= mListArea->GetNumColumns() ||
        mListArea->GetColumnWidth(col) > 0) {
        NotifyColumnChange();
        return;
    }
    // A list column without a width yet takes the heading's desired width.
    int width = 0;
    int height = 0;
    heading->GetDesiredSize(width, height);
    mListArea->SetColumnWidth(col, width, false);
    if (col == mListArea->GetSortColumn()) {
        mSortColumn = col;
        mColumns[col].mSortType = mListArea->GetSortType();
    }
}

void MultiListHeader::SetSortColumn(const int col, const ListSortType type)
{
    if (col < 0 || static_cast<size_t>(col) >= mColumns.size())
        return;
    // The previous sort column keeps its stored type; GetSortType hides it by comparing with
    // mSortColumn, and a later press on that heading starts from it.
    mColumns[col].mSortType = type;
    mSortColumn = col;
}

int MultiListHeader::GetColumnIndex(const Component* const c) const
{
    for (size_t i = 0; i < mColumns.size(); ++i) {
        if (mColumns[i].mComponent == c)
            return static_cast<int>(i);
    }
    return -1;
}

ListSortType MultiListHeader::GetSortType(const int col) const
{
    if (col < 0 || col != mSortColumn || static_cast<size_t>(col) >= mColumns.size())
        return kListSortNone;
    return mColumns[col].mSortType;
}

ListSortType MultiListHeader::GetSortTypeForButton(const Component* const c)
{
    if (c == nullptr)
        return kListSortNone;
    // The button may sit deeper inside a heading, so child trails parent by one level; when the
    // header is reached, child is the direct child that can be compared with the sort column's
    // component.
    const Component* child = c;
    for (const Container* parent = c->GetParent(); parent != nullptr;
         child = parent, parent = parent->GetParent()) {
        const auto* const header = dynamic_cast<const MultiListHeader*>(parent);
        if (header == nullptr)
            continue;
        const int col = header->mSortColumn;
        if (col < 0 || static_cast<size_t>(col) >= header->mColumns.size() ||
            header->mColumns[col].mComponent != child)
            return kListSortNone;
        return header->mColumns[col].mSortType;
    }
    return kListSortNone;
}

void MultiListHeader::NotifyColumnChange()
{
    if (mListArea == nullptr)
        return;
    // Starting at the negative scroll offset shifts the whole row: with an offset of 30 and widths
    // 100 and 50, the headings start at -30 and 70.
    int x = -mListArea->mHorzOffset;
    for (size_t col = 0; col < mColumns.size(); ++col) {
        Component* const heading = mColumns[col].mComponent;
        if (heading == nullptr)
            continue;
        const bool exists = static_cast<int>(col) < mListArea->GetNumColumns();
        // A heading beyond the list's columns gets -1, so it is disabled, hidden and adds nothing
        // to x.
        const int width = exists ? mListArea->GetColumnWidth(static_cast<int>(col)) : -1;
        heading->SetEnabled(exists);
        heading->SetVisible(width > 0);
        heading->SetPosSize(x, 0, std::max(width, 0), GetHeight());
        x += std::max(width, 0);
    }
    // The last heading is stretched to the header's right edge, so its width can differ from its
    // column's width and it shows even where the loop hid it.
    if (!mColumns.empty() && mColumns.back().mComponent != nullptr) {
        Component* const last = mColumns.back().mComponent;
        last->SetVisible(true);
        last->SetPosSize(last->GetX(), 0, GetWidth() - last->GetX(), GetHeight());
    }
    Invalidate();
}

void MultiListHeader::Virtual08()
{
    Container::Virtual08();
    NotifyColumnChange();
}

void MultiListHeader::Paint(Graphics& g)
{
    Container::Paint(g);
}

Component* MultiListHeader::FindChildAt(const int x, const int y)
{
    return Container::FindChildAt(x, y);
}

void MultiListHeader::HandleComponentEvent(ComponentEvent* const event)
{
    Component* const source = event->mComponent.get();
    if (event->mEventType == ComponentEvent_ButtonPressed && mListArea != nullptr &&
        source != nullptr) {
        // Climbs from the event's source to the direct child of this header, because that child
        // carries the column id.
        const Component* child = source;
        while (child != nullptr && child->GetParent() != this)
            child = child->GetParent();
        if (child != nullptr) {
            const int col = child->GetControlId();
            if (col >= 0 && col < mListArea->GetNumColumns() &&
                static_cast<size_t>(col) < mColumns.size()) {
                const ListSortType stored = mColumns[col].mSortType;
                ListSortType type = stored;
                // The sort column toggles, and a column with no stored type starts ascending.
                // Another column with a stored type is sorted by that type again, so one left
                // descending comes back descending.
                if (col == mSortColumn || stored == kListSortNone)
                    type = stored == kListSortAscending ? kListSortDescending : kListSortAscending;
                mListArea->SetSortColumn(col, type);
                return;
            }
        }
    }
    Container::HandleComponentEvent(event);
}

// Besides returning the heading, this sets mDragColumn and mDragOffset as the state for a
// following MouseDrag; when no edge is hit, mDragColumn stays -1.
Component* MultiListHeader::GetDragComponent(const int x)
{
    mDragColumn = -1;
    for (size_t i = 0; i < mColumns.size(); ++i) {
        const Component* const heading = mColumns[i].mComponent;
        if (heading == nullptr)
            continue;
        const int left = heading->GetX();
        const int width = heading->GetWidth();
        // Both ends count as inside, so a pixel shared by two headings belongs to the earlier one.
        if (x < left || x > left + width)
            continue;
        // The grab zone is a quarter of the heading, at most 5: a width of 12 gives 3, a width of
        // 100 gives 5, and below 4 it is zero, so the middle stays free for pressing.
        const int zone = std::min(width / 4, 5);
        int candidate = -1;
        // Near a left edge it is the column before that gets resized, as this edge is where that
        // column ends.
        if (i > 0 && x - left < zone)
            candidate = static_cast<int>(i) - 1;
        else if (left + width - x < zone)
            candidate = static_cast<int>(i);
        if (candidate < 0 || mListArea == nullptr || candidate >= mListArea->GetNumColumns())
            return nullptr;
        const MultiListArea::ColumnInfo& column = mListArea->mColumns[candidate];
        // A paired column can be dragged only while its partner is an existing column.
        const bool paired = column.mSizeMode == kColumnPaired && column.mPartner >= 0 &&
                            column.mPartner < mListArea->GetNumColumns();
        if (column.mSizeMode != kColumnResizable && !paired)
            return nullptr;
        mDragColumn = candidate;
        // Taken from the list's width rather than the heading's, which may be stretched. Grabbing
        // a column of width 80 at x 198 stores 118, so dragging to 210 asks for 92.
        mDragOffset = x - column.mWidth;
        return static_cast<size_t>(candidate) < mColumns.size() ? mColumns[candidate].mComponent
                                                                : nullptr;
    }
    return nullptr;
}

void MultiListHeader::MouseMove(const int x, const int y)
{
    Container::MouseMove(x, y);
    if (GetDragComponent(x) != nullptr) {
        SetCursor(Cursor::GetStandardCursor(kCursorEastWest));
        mResizeCursorShown = true;
    } else if (mResizeCursorShown) {
        // The cursor is cleared just once, on leaving an edge, and only if this header had set it.
        SetCursor(nullptr);
        mResizeCursorShown = false;
    }
}

void MultiListHeader::MouseDown(const int x, const int y, const int button)
{
    // A left press on an edge stops here, so the heading below does not also take it as a press.
    if (button == 0 && GetDragComponent(x) != nullptr)
        return;
    Container::MouseDown(x, y, button);
}

void MultiListHeader::MouseDrag(const int x, const int y)
{
    if (mDragColumn >= 0 && mListArea != nullptr) {
        // Dragging far left stops at width 0 instead of going negative; unforced, so a paired
        // column trades width with its partner.
        mListArea->SetColumnWidth(mDragColumn, std::max(x - mDragOffset, 0), false);
        SetCursor(Cursor::GetStandardCursor(kCursorEastWest));
        return;
    }
    Container::MouseDrag(x, y);
}

void MultiListHeader::MouseUp(const int x, const int y, const int button)
{
    if (button == 0 && mDragColumn >= 0) {
        // The release that ends a drag is kept from the base class, matching the press that
        // MouseDown withheld.
        mDragColumn = -1;
        return;
    }
    Container::MouseUp(x, y, button);
}

void MultiListHeader::MouseExit()
{
    mDragColumn = -1;
    Container::MouseExit();
}

} // namespace QORAPI
