/*
 * Hosts one tree of line segments inside a scroll area and joins that tree to layout, painting,
 * mouse, keyboard, selection and search. Layout numbers the segments and fixes their sizes, and
 * painting, hit testing and selection then rely on those numbers and positions. Mouse events go
 * through MouseAt, which picks the segment and converts coordinates; a press then either goes to
 * that segment or starts a selection, which MouseDrag and the timer extend. A selection is a pair
 * of segment number and character, kept with its start before its end. Calls into the tree run
 * under a SegmentContextGuard for this table.
 */
#include "Table.h"

#include "ComponentLineSegment.h"
#include "PlatGUIWindow.h"
#include "ToolkitKeys.h"

#include <utility>

namespace QORAPI {

namespace {

// The end of a search range that lies after every segment.
constexpr int32_t kFindRangeEnd = 0x7FFFFFF;
// A match closer than this to an edge of the window scrolls to the match.
constexpr int kFindEdge = 20;

} // namespace

// Names that differ only in case are one key, so adding "TOP" after "Top" replaces the first
// position.
bool Table::NoCaseLess::operator()(const GUIString& a, const GUIString& b) const
{
    return a.CompareNoCase(b) < 0;
}

// Stores the tree without laying it out; sizes stay unset until SetMaxWidth or ScrollSizeChanged
// runs.
Table::Table(LineSegment* const contents) : mContents(contents)
{
    SetBorderPadding(0, 0, 0, 0);
    // A click gives the table the keyboard, so that Ctrl+C and the scroll keys reach it.
    SetComponentFlags(kComponentWantFocus, true);
}

Table::~Table()
{
    // Same order as in SetContents: the viewport is reset first, then the tree is taken off it.
    mViewport->Reset();
    DetachContents();
}

void Table::DetachContents()
{
    if (!mContents)
        return;
    SegmentContextGuard guard(this);
    LineSegment::mCounter = 0;
    mContents->SetViewport(nullptr, 0, 0);
}

void Table::SetContents(LineSegment* const contents)
{
    // The old tree leaves the viewport before its reference is dropped. What is cleared below
    // refers to that tree: mMouseSegment is a bare pointer into it, the selection holds its
    // segment numbers and the anchors hold its positions.
    mViewport->Reset();
    DetachContents();
    mContents = SmartPtr<LineSegment>(contents);
    mMouseSegment = nullptr;
    mSelStartIndex = mSelEndIndex = -1;
    mSelecting = false;
    mAnchors.clear();
    LayOutContents();
    AdjustPosition(false);
}

void Table::LayOutContents()
{
    // Without contents the scroll size must still drop to zero, or the extent of the previous tree
    // would remain.
    if (!mContents) {
        mScrollWidth = mScrollHeight = 0;
        return;
    }
    SegmentContextGuard guard(this);
    // Numbering depends only on the tree, so a selection survives a new layout.
    SegmentContextGuard::Number(mContents.get());
    LineSegment::mCounter = 0;
    // Widths come first because positions and the total size follow from them. The scroll size is
    // read last and can exceed the visible width when the contents cannot shrink that far.
    mContents->SetMaxWidth(mViewRect.width);
    LineSegment::mCounter = 0;
    mContents->SetViewport(mViewport.get(), 0, 0);
    mScrollWidth = mContents->GetWidth();
    mScrollHeight = mContents->GetHeight();
}

void Table::SetMaxWidth(const bool adjust)
{
    // The hovered segment is forgotten and is looked up again on the next mouse event; anchor
    // positions are dropped because a new width moves them.
    mMouseSegment = nullptr;
    mAnchors.clear();
    LayOutContents();
    if (adjust)
        AdjustPosition(false);
}

void Table::ScrollSizeChanged()
{
    SetMaxWidth(false);
}

void Table::AddAnchor(const GUIString& name, const int x, const int y)
{
    mAnchors[name] = AnchorCoordinate{x, y};
}

bool Table::GotoAnchor(const GUIString& name)
{
    const auto it = mAnchors.find(name);
    if (it == mAnchors.end())
        return false;
    // Scrolls vertically only, with the anchor's x unused. An unknown name leaves the position as
    // it was.
    mVertOffset = it->second.mY;
    AdjustPosition(false);
    return true;
}

GUIString Table::GetSelectedText()
{
    GUIString out;
    if (!mContents)
        return out;
    ElementSelectionInfo sel;
    sel.mStartIndex = mSelStartIndex;
    sel.mEndIndex = mSelEndIndex;
    sel.mStartChar = mSelStartChar;
    sel.mEndChar = mSelEndChar;
    SegmentContextGuard guard(this);
    // Appending stops at a string's length instead of wrapping it.
    mContents->GetSelText(out, sel);
    return out;
}

void Table::CopySelection()
{
    const GUIString text = GetSelectedText();
    // An empty selection leaves the clipboard's present content alone.
    if (text.length() > 0)
        Clipboard::Set(text);
}

// Searches from the current selection onward in the chosen direction and turns a match into the
// new selection, so repeated calls step through the matches. A failed search changes neither
// selection nor scroll position.
bool Table::FindStr(const GUIString& text, const bool forward, const bool caseSensitive)
{
    if (!mContents)
        return false;
    ElementFindInfo find;
    find.mFindStr = text;
    find.mCaseSensitive = caseSensitive;
    find.mBackwards = !forward;
    // A plain click leaves start and end equal, which does not count as a selection, so the search
    // then covers the whole range.
    const bool selected =
        mSelStartIndex >= 0 && (mSelEndIndex > mSelStartIndex || mSelEndChar > mSelStartChar);
    if (forward) {
        find.mStartIndex = selected ? mSelStartIndex : -1;
        // Starting one character past the selection's start avoids finding the same match again
        // yet allows overlaps: "aa" in "aaa" is found at 0, then at 1.
        find.mStartChar = selected ? mSelStartChar + 1 : 0;
        find.mEndIndex = kFindRangeEnd;
        find.mEndChar = 0;
    } else {
        find.mStartIndex = -1;
        find.mStartChar = 0;
        find.mEndIndex = selected ? mSelEndIndex : kFindRangeEnd;
        find.mEndChar = selected ? mSelEndChar - 1 : 0;
    }
    bool found = false;
    {
        SegmentContextGuard guard(this);
        found = mContents->FindStr(find);
    }
    if (!found)
        return false;
    mSelStartIndex = find.mMatchStartIndex;
    mSelEndIndex = find.mMatchEndIndex;
    mSelStartChar = find.mMatchStartChar;
    mSelEndChar = find.mMatchEndChar;
    const int w = mViewRect.width;
    const int h = mViewRect.height;
    int horz = mHorzOffset;
    int vert = mVertOffset;
    // A match well inside the window does not scroll. With offset 0 and width 400, a match at x
    // 390 is past 380, so the offset becomes 390.
    if (find.mMatchX > mHorzOffset + w - kFindEdge || find.mMatchX < mHorzOffset + kFindEdge)
        horz = find.mMatchX;
    if (find.mMatchY > mVertOffset + h - kFindEdge || find.mMatchY < mVertOffset + kFindEdge)
        vert = find.mMatchY;
    SetOffsets(horz, vert);
    Invalidate();
    return true;
}

void Table::ScrollPaint(Graphics& g)
{
    if (!mContents)
        return;
    ElementPaintInfo info;
    // The tree is painted at origin 0, 0, so the clip is the visible part in content coordinates.
    info.mClipX = mHorzOffset;
    info.mClipY = mVertOffset;
    info.mClipWidth = mViewRect.width;
    info.mClipHeight = mViewRect.height;
    info.mSelTop = info.mSelHeight = -1;
    info.mSelStartIndex = mSelStartIndex;
    info.mSelEndIndex = mSelEndIndex;
    info.mSelStartChar = mSelStartChar;
    info.mSelEndChar = mSelEndChar;
    SegmentContextGuard guard(this);
    mContents->Paint(g, 0, 0, info);
}

namespace {

bool OutsideOf(LineSegment* const s, const int x, const int y)
{
    // Takes segment coordinates. The far edge counts as inside: at width 50, x 50 is inside and 51
    // is outside.
    return x < 0 || y < 0 || x > s->GetWidth() || y > s->GetHeight();
}

} // namespace

void Table::MouseAt(int& x, int& y, const bool pressing)
{
    SegmentContextGuard guard(this);
    if (!mContents) {
        mMouseSegment = nullptr;
        return;
    }
    const int x0 = x;
    const int y0 = y;
    ScrollTranslate(x, y);
    LineSegment* s = mContents->GetSegmentAt(x, y, pressing);
    // While a modal window is open, a segment that does not accept modal input is treated as no
    // segment.
    if (s != nullptr && GetModalCount() >= 1 && !s->AllowModalInput())
        s = nullptr;
    if (s != mMouseSegment) {
        if (mMouseSegment != nullptr) {
            mMouseSegment->MouseExit();
            SetCursor(GetDefaultCursor());
        }
        mMouseSegment = s;
        if (s != nullptr) {
            // A press asks for the nearest segment, which need not contain the point. Such a
            // segment becomes the current one but gets no MouseEnter.
            if (pressing && OutsideOf(s, x, y))
                return;
            s->MouseEnter(x, y);
        }
    }
    // Kept for MouseDrag. If table point (100, 50) is (12, 4) in the segment, the deltas are -88
    // and -46, and a drag to (110, 50) arrives as (22, 4).
    mMouseDX = x - x0;
    mMouseDY = y - y0;
}

void Table::MouseEnter(const int x, const int y)
{
    ScrollArea::MouseEnter(x, y);
    int sx = x;
    int sy = y;
    MouseAt(sx, sy, false);
}

void Table::MouseMove(const int x, const int y)
{
    ScrollArea::MouseMove(x, y);
    int sx = x;
    int sy = y;
    MouseAt(sx, sy, false);
    if (mMouseSegment != nullptr) {
        SegmentContextGuard guard(this);
        mMouseSegment->MouseMove(sx, sy);
    }
}

void Table::MouseExit()
{
    ScrollArea::MouseExit();
    mSelecting = false;
    if (mMouseSegment != nullptr) {
        SegmentContextGuard guard(this);
        mMouseSegment->MouseExit();
    }
}

void Table::MouseDown(const int x, const int y, const int button)
{
    ScrollArea::MouseDown(x, y, button);
    RequestFocus();
    int sx = x;
    int sy = y;
    MouseAt(sx, sy, true);
    LineSegment* const s = mMouseSegment;
    SegmentContextGuard guard(this);
    // The left button starts a selection on a segment that permits it, or beside any numbered
    // segment. Other presses go to the segment and clear the old selection.
    if (s != nullptr && button == 0 && (s->CanStartSelection() || OutsideOf(s, sx, sy)) &&
        s->mSelIndex >= 0) {
        if (Component* const focus = GetFocusChild()) {
            // The extra reference keeps the child alive while its LostFocus handler runs.
            const SmartPtr<Component> keep(focus);
            focus->LostFocus();
            mFocusChild = nullptr;
        }
        mSelStartIndex = mSelEndIndex = s->mSelIndex;
        mSelStartChar = mSelEndChar = s->GetSelChar(sx, sy);
        mSelStartMoves = false;
        // With mMouseSegment cleared, MouseDrag extends the selection instead of sending the drag
        // to this segment.
        s->MouseExit();
        mMouseSegment = nullptr;
        mSelecting = true;
        RequestTimer(true);
        Invalidate();
        return;
    }
    if (s != nullptr)
        s->MouseDown(sx, sy, button);
    if (mSelStartIndex >= 0) {
        mSelStartIndex = mSelEndIndex = -1;
        Invalidate();
    }
}

void Table::MouseUp(const int x, const int y, const int button)
{
    ScrollArea::MouseUp(x, y, button);
    if (button == 0)
        mSelecting = false;
    int sx = x;
    int sy = y;
    MouseAt(sx, sy, false);
    if (mMouseSegment != nullptr) {
        SegmentContextGuard guard(this);
        mMouseSegment->MouseUp(sx, sy, button);
    }
}

void Table::MouseDrag(const int x, const int y)
{
    ScrollArea::MouseDrag(x, y);
    SegmentContextGuard guard(this);
    // A segment that took the press keeps receiving the drag, even when the pointer has left it.
    if (mMouseSegment != nullptr) {
        mMouseSegment->MouseDrag(x + mMouseDX, y + mMouseDY);
        return;
    }
    if (mSelStartIndex < 0 || !mContents)
        return;
    int sx = x;
    int sy = y;
    ScrollTranslate(sx, sy);
    LineSegment* const s = mContents->GetSegmentAt(sx, sy, true);
    if (s == nullptr || s->mSelIndex < 0)
        return;
    const int index = s->mSelIndex;
    const int ch = s->GetSelChar(sx, sy);
    if (mSelStartMoves) {
        mSelStartIndex = index;
        mSelStartChar = ch;
    } else {
        mSelEndIndex = index;
        mSelEndChar = ch;
    }
    // Restores start before end when the pointer crosses the fixed end. Press at character 10 and
    // drag to 4: the ends swap to 4 and 10, and later drags move the start until it passes 10
    // again.
    if (mSelEndIndex < mSelStartIndex ||
        (mSelEndIndex == mSelStartIndex && mSelEndChar < mSelStartChar)) {
        std::swap(mSelStartIndex, mSelEndIndex);
        std::swap(mSelStartChar, mSelEndChar);
        mSelStartMoves = !mSelStartMoves;
    }
    Invalidate();
}

bool Table::TimerEvent(const int tick)
{
    const bool keep = ScrollArea::TimerEvent(tick);
    if (!mSelecting)
        return keep;
    int x = 0;
    int y = 0;
    GetMousePos(x, y);
    if (x >= 0 && y >= 0 && x <= GetWidth() && y <= GetHeight())
        return true;
    // Scrolls by the pointer's distance outside the table, so 15 pixels below the bottom edge
    // moves 15 pixels per tick. The MouseDrag call then extends the selection to what has scrolled
    // under a resting pointer.
    if (y > GetHeight())
        mVertOffset += y - GetHeight();
    else if (y < 0)
        mVertOffset += y;
    if (x > GetWidth())
        mHorzOffset += x - GetWidth();
    else if (x < 0)
        mHorzOffset += x;
    AdjustPosition(false);
    MouseDrag(x, y);
    return true;
}

bool Table::KeyDown(const int key)
{
    if (ScrollArea::KeyDown(key))
        return true;
    if (!MoveOffsetsForKey(key))
        return false;
    AdjustPosition(false);
    return true;
}

bool Table::KeyChar(const int ch)
{
    if (ScrollArea::KeyChar(ch))
        return true;
    if (ch != kCharCopy)
        return false;
    CopySelection();
    return true;
}

Component* Table::FindClickChildAt(int x, int y)
{
    if (!mContents)
        return nullptr;
    ScrollTranslate(x, y);
    SegmentContextGuard guard(this);
    // Components embedded in the page are found through their segments; a point on any other kind
    // of segment gives null.
    auto* const segment = dynamic_cast<ComponentLineSegment*>(mContents->GetSegmentAt(x, y, false));
    return segment != nullptr ? segment->mComponent.get() : nullptr;
}

} // namespace QORAPI
