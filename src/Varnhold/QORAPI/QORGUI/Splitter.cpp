/*
 * Lays out quadrants and bars around a single split point. Drags, size changes and maximizing all
 * end in SetSplitterPos, which limits the point, derives the bar edges from it and then places
 * bars and quadrants from those edges. Percentages hold the split across size changes, while
 * maximizing moves the point without storing them. The first bar added for an axis sets the bar
 * thickness used for that axis, so the order of adding matters.
 */
#include "Splitter.h"

#include "ChildLayout.h"
#include "Cursor.h"
#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

namespace {

struct Named
{
    const char* mName;
    int32_t mValue;
};

// Corner values are the sums of their side bits, such as TopLeft 3 = Left 1 + Top 2, so the layout
// can test each side with a mask.
constexpr Named kQuadrantNames[] = {{"Left", 1},       {"Right", 4},       {"Top", 2},
                                    {"Bottom", 8},     {"TopLeft", 3},     {"TopRight", 6},
                                    {"BottomLeft", 9}, {"BottomRight", 12}};
// The low bits name the axis that moves, 5 for x and 10 for y; higher bits separate the variants.
// 21 and 37 are 5 plus 16 and 5 plus 32, and Center 271 contains both axes.
constexpr Named kSplitterNames[] = {
    {"LeftRight", 5},    {"UpDown", 10},        {"LeftRight_Top", 21}, {"LeftRight_Bottom", 37},
    {"UpDown_Left", 74}, {"UpDown_Right", 138}, {"Center", 271}};

// The match is exact, including case; value is left untouched when the name is not found.
template <size_t N>
bool Lookup(const Named (&table)[N], const std::string& name, int32_t& value)
{
    for (const Named& n : table) {
        if (name == n.mName) {
            value = n.mValue;
            return true;
        }
    }
    return false;
}

} // namespace

bool Splitter::QuadrantPositionFromName(const std::string& name, QuadrantPosition& p)
{
    int32_t v = 0;
    if (!Lookup(kQuadrantNames, name, v))
        return false;
    p = static_cast<QuadrantPosition>(v);
    return true;
}

bool Splitter::SplitterTypeFromName(const std::string& name, SplitterType& t)
{
    int32_t v = 0;
    if (!Lookup(kSplitterNames, name, v))
        return false;
    t = static_cast<SplitterType>(v);
    return true;
}

Splitter::Splitter()
{
    SetComponentFlags(kComponentClip, true);
}

Splitter::~Splitter()
{
    mMaxButtons.clear();
    mSplitters.clear();
    mQuadrants.clear();
}

void Splitter::AddQuadrant(Component* const c, const QuadrantPosition p)
{
    if (c == nullptr)
        return;
    mQuadrants.push_back({c, p});
    AddChild(c);
}

void Splitter::AddSplitter(Component* const bar, const SplitterType t)
{
    AddSplitterPrv(bar, t, bar);
}

void Splitter::AddComplexSplitter(Container* const bar, const SplitterType t, Component* grab)
{
    if (bar == nullptr)
        return;
    // Holds a newly made grab component until AddSplitterPrv has stored its own smart pointer to
    // it.
    SmartPtr<Component> made;
    if (grab == nullptr) {
        made = new Component();
        grab = made.get();
        bar->AddChildEx(grab, 0);
        // The blank grab component follows the size of the bar, so the whole bar can be dragged.
        bar->AddChildLayout(new ChildLayoutInstruction(kLayoutSameSize, grab, bar, 0, 0, 0, 0), 0);
    }
    AddSplitterPrv(bar, t, grab);
}

void Splitter::AddInvisibleSplitter(const SplitterType t, const int size)
{
    // The bar is also its own grab component, so the smart pointer in mSplitters keeps it alive
    // after this one goes. The size counts as thickness only if this is the first bar for its
    // axis.
    const SmartPtr<Component> bar(new Component());
    bar->SetSize(size, size);
    AddSplitterPrv(bar.get(), t, bar.get());
}

void Splitter::AddSplitterPrv(Component* const bar, const SplitterType t, Component* const grab)
{
    if (bar == nullptr || grab == nullptr)
        return;
    mSplitters.push_back({bar, t, SmartPtr<Component>(grab)});
    grab->SetComponentFlags(kComponentParentDrag, true);
    // A cursor set beforehand is kept. kCenter is tested first because it also contains the
    // kMovesX bits and would otherwise get the east-west cursor.
    if (grab->GetDefaultCursor() == nullptr) {
        const StandardCursor kind = t == kCenter         ? kCursorNorthSouthEastWest
                                    : (t & kMovesX) != 0 ? kCursorEastWest
                                                         : kCursorNorthSouth;
        grab->SetDefaultCursor(Cursor::GetStandardCursor(kind));
    }
    // The new entry is already in the list, so the search stops one short of the end; otherwise
    // the bar would find itself and never count as first.
    const bool firstX = (t & kMovesX) != 0 && std::none_of(mSplitters.begin(), mSplitters.end() - 1,
                                                           [](const SplitterParam& s) {
                                                               return (s.mType & kMovesX) != 0;
                                                           });
    const bool firstY = (t & kMovesY) != 0 && std::none_of(mSplitters.begin(), mSplitters.end() - 1,
                                                           [](const SplitterParam& s) {
                                                               return (s.mType & kMovesY) != 0;
                                                           });
    AddChild(bar);
    // Read after AddChild, so a size the bar takes on while being added is counted. A kCenter bar
    // can set both thicknesses.
    if (firstX)
        mBarWidth = bar->GetWidth();
    if (firstY)
        mBarHeight = bar->GetHeight();
}

// The quadrant is encoded in the control id, from which HandleComponentEvent recovers it: kTopLeft
// gives 100008. The button is not added as a child here.
void Splitter::RegisterMaxButton(Button* const b, const QuadrantPosition p)
{
    if (b == nullptr)
        return;
    b->SetControlId(p + kMaxButtonIdBase);
    mMaxButtons.emplace_back(b);
}

void Splitter::SetMinLeftRight(const int left, const int right)
{
    mMinLeft = left;
    mMinRight = right;
}

void Splitter::SetMinTopBottom(const int top, const int bottom)
{
    mMinTop = top;
    mMinBottom = bottom;
}

void Splitter::SetPercentages(const int x, const int y)
{
    mPercentX = x;
    mPercentY = y;
}

void Splitter::SetSplitterPos(int x, int y, const bool remember)
{
    const int width = GetWidth();
    const int height = GetHeight();
    // When the limits cross, the far one wins.
    if (!mFreeX)
        x = std::min(std::max(x, mMinLeft), width - mMinRight);
    // With height 200, minimum top 150 and minimum bottom 100, y 120 is raised to 150 and then
    // lowered to 100.
    if (!mFreeY)
        y = std::min(std::max(y, mMinTop), height - mMinBottom);
    // An unchanged point needs no new layout. After a size change mPosValid must be false, or the
    // bars and quadrants would keep their old extents.
    if (mPosValid && x == mSplitX && y == mSplitY)
        return;
    mSplitX = x;
    mSplitY = y;
    mPosValid = true;
    mBarLeft = x - mBarWidth / 2;
    mBarRight = x + mBarWidth / 2;
    mBarTop = y - mBarHeight / 2;
    mBarBottom = y + mBarHeight / 2;
    // Stored as fractions of the size, so x 50 in a width of 200 is 25 percent and becomes 100
    // when the width grows to 400. The size tests avoid dividing by zero.
    if (remember) {
        if (width > 0)
            mPercentX = x * 100.0 / width;
        if (height > 0)
            mPercentY = y * 100.0 / height;
    }
    CalcSplitterPositions();
    CalcQuadrants();
    Invalidate();
}

void Splitter::CalcSplitterPositions()
{
    const int width = GetWidth();
    const int height = GetHeight();
    for (const SplitterParam& s : mSplitters) {
        if (!s.mBar->IsVisible())
            continue;
        // Each bar starts with the full extent on the axis it does not move along. The switch then
        // cuts the partial types short at the crossing bar; kCenter moves on both axes and so
        // covers just the crossing.
        int left = (s.mType & kMovesX) != 0 ? mBarLeft : 0;
        int right = (s.mType & kMovesX) != 0 ? mBarRight : width;
        int top = (s.mType & kMovesY) != 0 ? mBarTop : 0;
        int bottom = (s.mType & kMovesY) != 0 ? mBarBottom : height;
        switch (s.mType) {
        case kLeftRightTop: bottom = mBarTop; break;
        case kLeftRightBottom: top = mBarBottom; break;
        case kUpDownLeft: right = mBarLeft; break;
        case kUpDownRight: left = mBarRight; break;
        default: break;
        }
        s.mBar->SetPosSize(left, top, right - left, bottom - top);
    }
}

// Each side bit pins the opposite edge to the bar, and an axis without a bit spans the whole
// splitter. With width 200 and bar edges 97 and 103, kLeft gets x 0 to 97 at full height and
// kRight gets 103 to 200.
void Splitter::CalcQuadrants()
{
    const int width = GetWidth();
    const int height = GetHeight();
    for (const Quadrant& q : mQuadrants) {
        const int left = (q.mPosition & kRight) != 0 ? mBarRight : 0;
        const int right = (q.mPosition & kLeft) != 0 ? mBarLeft : width;
        const int top = (q.mPosition & kBottom) != 0 ? mBarBottom : 0;
        const int bottom = (q.mPosition & kTop) != 0 ? mBarTop : height;
        q.mComponent->SetPosSize(left, top, right - left, bottom - top);
    }
}

void Splitter::ApplyPercentages()
{
    const int width = GetWidth();
    const int height = GetHeight();
    int x = static_cast<int>(mPercentX * width / 100);
    int y = static_cast<int>(mPercentY * height / 100);
    // The maximized position depends on the size, so it is worked out again here in place of the
    // percentage on each axis that the quadrant names.
    if (mMaximized) {
        if ((mMaxQuadrant & kLeft) != 0)
            x = width - mBarWidth / 2;
        else if ((mMaxQuadrant & kRight) != 0)
            x = mBarWidth / 2;
        if ((mMaxQuadrant & kTop) != 0)
            y = height - mBarHeight / 2;
        else if ((mMaxQuadrant & kBottom) != 0)
            y = mBarHeight / 2;
    }
    SetSplitterPos(x, y, false);
}

void Splitter::Virtual08()
{
    Container::Virtual08();
    // The same point can come out again in a different size, so it is marked invalid to force the
    // layout.
    mPosValid = false;
    ApplyPercentages();
}

void Splitter::MouseDown(const int x, const int y, const int button)
{
    // The base class goes first, as the code below relies on the mouse child for this press.
    Container::MouseDown(x, y, button);
    Component* const child = GetMouseChild();
    if (button != 0 || child == nullptr)
        return;
    mDragX = false;
    mDragY = false;
    mDragOffsetX = x - child->GetX();
    mDragOffsetY = y - child->GetY();
    // In a complex bar the press lands on an inner child. Only a component flagged
    // kComponentParentDrag starts a drag, so other controls placed on the bar can be clicked
    // without moving it.
    Component* pressed = child;
    if (Component* const inner = child->GetMouseChild())
        pressed = inner;
    if (!pressed->HasComponentFlags(kComponentParentDrag))
        return;
    for (const SplitterParam& s : mSplitters) {
        if (s.mBar != child)
            continue;
        mDragX = (s.mType & kMovesX) != 0;
        mDragY = (s.mType & kMovesY) != 0;
        break;
    }
}

void Splitter::MouseDrag(const int x, const int y)
{
    Container::MouseDrag(x, y);
    const Component* const child = GetMouseChild();
    if (child == nullptr || (!mDragX && !mDragY))
        return;
    // The shift is measured from the bar's present place, keeping the grabbed spot under the
    // mouse: a bar at 97 held 2 pixels in, with the mouse at 120, gives 21 and moves the split
    // from 100 to 121. An axis freed by maximizing stays put.
    const int dx = mDragX && !mFreeX ? x - mDragOffsetX - child->GetX() : 0;
    const int dy = mDragY && !mFreeY ? y - mDragOffsetY - child->GetY() : 0;
    SetSplitterPos(mSplitX + dx, mSplitY + dy, true);
}

void Splitter::MouseUp(const int x, const int y, const int button)
{
    Container::MouseUp(x, y, button);
    if (button == 0 && GetMouseChild() != nullptr) {
        mDragX = false;
        mDragY = false;
    }
}

void Splitter::MaxQuadrant(const QuadrantPosition p)
{
    mMaximized = true;
    mMaxQuadrant = p;
    // A free axis ignores the minimum distances, which would otherwise stop the split short of the
    // edge. An axis that the quadrant does not name is set back to limited below and keeps its
    // position.
    mFreeX = true;
    mFreeY = true;
    const int width = GetWidth();
    const int height = GetHeight();
    int x = mSplitX;
    int y = mSplitY;
    if ((p & kLeft) != 0)
        x = width - mBarWidth / 2;
    else if ((p & kRight) != 0)
        x = mBarWidth / 2;
    else
        mFreeX = false;
    if ((p & kTop) != 0)
        y = height - mBarHeight / 2;
    else if ((p & kBottom) != 0)
        y = mBarHeight / 2;
    else
        mFreeY = false;
    for (const SmartPtr<Button>& b : mMaxButtons)
        b->SetCheck(b->GetControlId() == p + kMaxButtonIdBase, false);
    // Bars that move along a maximized axis are disabled: maximizing kLeft disables kLeftRight (5
    // & 1) but not kUpDown (10 & 1 is 0).
    for (const SplitterParam& s : mSplitters)
        s.mBar->SetEnabled((static_cast<int32_t>(s.mType) & static_cast<int32_t>(p)) == 0);
    // For kTopLeft this hides kBottomRight, as 12 & 3 is 0. kTopRight shares the top bit and stays
    // visible, but the split leaves it no width.
    for (const Quadrant& q : mQuadrants)
        q.mComponent->SetVisible((q.mPosition & p) != 0);
    SetSplitterPos(x, y, false);
}

// The flags must be cleared before ApplyPercentages, which would otherwise compute the maximized
// position again; the minimum distances also apply again from here.
void Splitter::UnMaxQuadrant()
{
    mMaximized = false;
    mFreeX = false;
    mFreeY = false;
    for (const SplitterParam& s : mSplitters)
        s.mBar->SetEnabled(true);
    for (const Quadrant& q : mQuadrants)
        q.mComponent->SetVisible(true);
    ApplyPercentages();
}

void Splitter::HandleComponentEvent(ComponentEvent* const event)
{
    if (event != nullptr && event->mEventType == ComponentEvent_ButtonPressed &&
        event->mComponent) {
        const int id = event->mComponent->GetControlId();
        auto* const button = dynamic_cast<Button*>(event->mComponent.get());
        if (button != nullptr && id >= kMaxButtonIdBase + 1 && id <= kMaxButtonIdBase + 12) {
            // The button's check state after the press decides between maximizing and restoring.
            // The event ends here and does not reach the base class.
            if (button->IsChecked())
                MaxQuadrant(static_cast<QuadrantPosition>(id - kMaxButtonIdBase));
            else
                UnMaxQuadrant();
            return;
        }
    }
    Container::HandleComponentEvent(event);
}

} // namespace QORAPI
