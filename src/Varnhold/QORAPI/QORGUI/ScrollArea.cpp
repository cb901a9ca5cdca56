#include "ScrollArea.h"

#include "ToolkitKeys.h"

#include "Button.h"
#include "Graphics.h"
#include "NameTable.h"
#include "WindowEvent.h"
#include "WindowManager.h"

#include <algorithm>

namespace QORAPI {

// Viewport.

void ScrollAreaViewport::SetCursor(Cursor* const cursor)
{
    if (mOwner != nullptr)
        mOwner->SetCursor(cursor);
}

bool ScrollAreaViewport::ChildInvalidated(Component* const c)
{
    if (c != nullptr)
        InvalidateIfRectVisible(c->GetRect());
    return true;
}

void ScrollAreaViewport::ChildStateChanged(Component*) {}

void ScrollAreaViewport::InvalidateIfRectVisible(const QORRectangle& r)
{
    if (GetParent() == nullptr || GetParent() != mOwner)
        return;
    if (mOwner->IsRectVisible(r))
        mOwner->Invalidate();
}

void ScrollAreaViewport::Reset()
{
    DropAllChildrenAtOnce();
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        manager->CheckEndPopup(this);
}

// Area.

ScrollArea::ScrollArea() : mViewport(new ScrollAreaViewport(this))
{
    AddChild(mViewport.get());
}

ScrollArea::~ScrollArea()
{
    mViewport->mOwner = nullptr;
}

bool ScrollArea::MoveOffsetsForKey(const int key)
{
    switch (key) {
    case kKeyPageUp: mVertOffset -= mViewRect.height; break;
    case kKeyPageDown: mVertOffset += mViewRect.height; break;
    case kKeyUp: mVertOffset -= mLineUpAmount; break;
    case kKeyDown: mVertOffset += mLineDownAmount; break;
    case kKeyLeft: mHorzOffset -= 10; break;
    case kKeyRight: mHorzOffset += 10; break;
    default: return false;
    }
    return true;
}

void ScrollArea::AdjustPosition(const bool userScrolled)
{
    if (userScrolled)
        mUserScrolled = true;
    const int64_t bottom = static_cast<int64_t>(mScrollHeight) + mExtraScrollHeight;
    if (mVertOffset + static_cast<int64_t>(mViewRect.height) > bottom) {
        mVertOffset = static_cast<int32_t>(bottom - mViewRect.height);
        mVertOffset = std::max(mVertOffset, 0);
    }
    if (mHorzOffset + static_cast<int64_t>(mViewRect.width) > mScrollWidth) {
        mHorzOffset = mScrollWidth - mViewRect.width;
        mHorzOffset = std::max(mHorzOffset, 0);
    }
    // Offsets asked below 0 are never shown: the clamp above only pulls them down.
    mVertOffset = std::max(mVertOffset, 0);
    mHorzOffset = std::max(mHorzOffset, 0);
    if (mScroller != nullptr) {
        const SmartPtr<Scroller> hold(mScroller);
        mScroller->NotifyScrollChange(userScrolled);
    }
    SetDelegatePos();
    Invalidate();
}

void ScrollArea::ScrollSizeChanged() {}
void ScrollArea::ScrollPaint(Graphics&) {}

void ScrollArea::RecomputeViewRect()
{
    mViewRect.x = mBorderLeft;
    mViewRect.y = mBorderTop;
    mViewRect.width = std::max(GetWidth() - mBorderLeft - mBorderRight, 0);
    mViewRect.height = std::max(GetHeight() - mBorderTop - mBorderBottom, 0);
}

void ScrollArea::Virtual08()
{
    Container::Virtual08();
    const bool wasOnBottom = OnBottom();
    RecomputeViewRect();
    if (wasOnBottom)
        mVertOffset = mScrollHeight + mExtraScrollHeight - mViewRect.height;
    ScrollSizeChanged();
    AdjustPosition(false);
}

void ScrollArea::GetDesiredSize(int& w, int& h)
{
    w = std::min(mScrollWidth, 300);
    h = std::min(mScrollHeight, 300);
}

void ScrollArea::Paint(Graphics& g)
{
    mBackground.Paint(g, 0, 0, GetWidth(), GetHeight(), mHorzOffset, mVertOffset);
    g.PushClipRect(mViewRect.x, mViewRect.y, mViewRect.width, mViewRect.height);
    Container::Paint(g);
    const int dx = mBorderLeft - mHorzOffset;
    const int dy = mBorderTop - mVertOffset;
    g.Translate(dx, dy);
    ScrollPaint(g);
    g.Translate(-dx, -dy);
    g.PopClipRect();
}

bool ScrollArea::MouseWheel(const int amount)
{
    if (Container::MouseWheel(amount))
        return true;
    mUserScrolled = true;
    mVertOffset -= amount;
    AdjustPosition(false);
    return true;
}

void ScrollArea::SetScrollDimension(const int width, const int height)
{
    mScrollWidth = width;
    mScrollHeight = height;
    AdjustPosition(false);
}

void ScrollArea::SetOffsets(const int horz, const int vert)
{
    mHorzOffset = horz;
    mVertOffset = vert;
    AdjustPosition(false);
}

void ScrollArea::SetVertOffset(const int vert)
{
    mVertOffset = vert;
    AdjustPosition(false);
}

bool ScrollArea::OnBottom() const
{
    return mVertOffset >= 1 &&
           static_cast<int64_t>(mVertOffset) + mViewRect.height >= mScrollHeight;
}

void ScrollArea::SetBorderPadding(const int left, const int top, const int right, const int bottom)
{
    if (left == mBorderLeft && top == mBorderTop && right == mBorderRight &&
        bottom == mBorderBottom)
        return;
    mBorderLeft = left;
    mBorderTop = top;
    mBorderRight = right;
    mBorderBottom = bottom;
    Virtual08();
}

void ScrollArea::ScrollTranslate(int& x, int& y) const
{
    x += mHorzOffset - mBorderLeft;
    y += mVertOffset - mBorderTop;
}

void ScrollArea::ScrollUntranslate(int& x, int& y) const
{
    x -= mHorzOffset - mBorderLeft;
    y -= mVertOffset - mBorderTop;
}

bool ScrollArea::IsRectVisible(const QORRectangle& r) const
{
    return r.x < mHorzOffset + mViewRect.width && r.x + r.width > mHorzOffset &&
           r.y < mVertOffset + mViewRect.height && r.y + r.height > mVertOffset;
}

void ScrollArea::SetSizeEqualToTotal(const int minWidth, const int minHeight)
{
    SetSize(mBorderLeft + mBorderRight + std::max(mScrollWidth, minWidth),
            mBorderTop + mBorderBottom + std::max(mScrollHeight, minHeight));
}

void ScrollArea::SetDelegatePos()
{
    mViewport->SetPosSize(mBorderLeft - mHorzOffset, mBorderTop - mVertOffset, mScrollWidth,
                          mScrollHeight);
}

void ScrollArea::SetScroller(Scroller* const scroller)
{
    mScroller = scroller;
    if (scroller != nullptr)
        scroller->SetScrollArea(this);
}

void ScrollArea::SetScrollbar(Scrollbar* const bar)
{
    ScrollbarScroller* scroller = dynamic_cast<ScrollbarScroller*>(mScroller);
    if (scroller == nullptr) {
        scroller = new ScrollbarScroller();
        SetScroller(scroller);
    }
    if (bar != nullptr)
        scroller->SetScrollbar(bar);
}

void ScrollArea::SetScrollButton(Button* const button, const Direction direction)
{
    ButtonScroller* scroller = dynamic_cast<ButtonScroller*>(mScroller);
    if (scroller == nullptr) {
        scroller = new ButtonScroller();
        SetScroller(scroller);
    }
    if (button != nullptr)
        scroller->SetButton(button, direction);
}

// Scroller.

Scroller::Scroller() = default;

Scroller::~Scroller()
{
    if (mScrollArea && mScrollArea->mScroller == this)
        mScrollArea->mScroller = nullptr;
}

void Scroller::NotifyScrollChange(bool) {}

void Scroller::MouseDown(const int x, const int y, const int button)
{
    Container::MouseDown(x, y, button);
    if (button != 0)
        return;
    if (GetFocusChild() != nullptr)
        RequestFocus();
    else if (mScrollArea)
        mScrollArea->RequestFocus();
}

bool Scroller::MouseWheel(const int amount)
{
    if (Container::MouseWheel(amount))
        return true;
    return mScrollArea && mScrollArea->MouseWheel(amount);
}

void Scroller::SetOffsets(const int horz, const int vert)
{
    if (!mScrollArea || (horz == mScrollArea->mHorzOffset && vert == mScrollArea->mVertOffset))
        return;
    mScrollArea->mHorzOffset = horz;
    mScrollArea->mVertOffset = vert;
    mScrollArea->AdjustPosition(true);
}

void Scroller::SetHorzOffset(const int horz)
{
    if (mScrollArea)
        SetOffsets(horz, mScrollArea->mVertOffset);
}

void Scroller::SetVertOffset(const int vert)
{
    if (mScrollArea)
        SetOffsets(mScrollArea->mHorzOffset, vert);
}

// Scroll-bar scroller.

namespace {

constexpr NamedValue<ScrollbarCondition> kConditionNames[] = {
    {"DISABLE", kScrollbarDisable},
    {"ENABLE", kScrollbarEnable},
    {"CONDITIONAL", kScrollbarConditional},
};

constexpr NamedValue<ScrollButtonCondition> kButtonConditionNames[] = {
    {"DISABLE", kScrollButtonDisable},
    {"ENABLE", kScrollButtonEnable},
    {"CONDITIONAL", kScrollButtonConditional},
    {"PARTIALCONDITIONAL", kScrollButtonPartialConditional},
};

} // namespace

const char* const kUnknownScrollbarConditionText = "Unknown scrollbar condition: ";

bool ScrollbarConditionFromName(const std::string& name, ScrollbarCondition& condition)
{
    return LookUpName(kConditionNames, name, condition);
}

ScrollbarScroller::ScrollbarScroller() = default;

ScrollbarScroller::~ScrollbarScroller()
{
    mHorzScrollbar = nullptr;
    mVertScrollbar = nullptr;
}

void ScrollbarScroller::SetScrollbar(Scrollbar* const bar)
{
    if (bar == nullptr)
        return;
    if (bar->IsVertical())
        mVertScrollbar = bar;
    else
        mHorzScrollbar = bar;
    const SmartPtr<ComponentListener> forward(new ComponentListenerComp(this));
    bar->AddListener(forward.get());
}

void ScrollbarScroller::AddControls()
{
    if (mScrollArea)
        mScrollArea->SetScroller(this);
    for (Component* const c :
         {static_cast<Component*>(mScrollArea.get()), static_cast<Component*>(mVertScrollbar.get()),
          static_cast<Component*>(mHorzScrollbar.get())}) {
        if (c != nullptr)
            AddChild(c);
    }
    if (mScrollArea && (mScrollArea->mScrollWidth > 0 || mScrollArea->mScrollHeight > 0))
        NotifyScrollChange(false);
}

void ScrollbarScroller::AddedToParent()
{
    Component* const first = mVertScrollbar ? static_cast<Component*>(mVertScrollbar.get())
                                            : static_cast<Component*>(mScrollArea.get());
    if (first != nullptr && first->GetParent() != this)
        AddControls();
    Scroller::AddedToParent();
}

void ScrollbarScroller::HandleComponentEvent(ComponentEvent* const event)
{
    Component* const source = event->mComponent.get();
    if (event->mEventType == ComponentEvent_ScrollbarScrolled && source != nullptr) {
        if (source == mVertScrollbar.get() && mVertScrollbar->IsVertical()) {
            SetVertOffset(mVertScrollbar->mPosition);
            return;
        }
        if (source == mHorzScrollbar.get() && !mHorzScrollbar->IsVertical()) {
            SetHorzOffset(mHorzScrollbar->mPosition);
            return;
        }
    }
    Scroller::HandleComponentEvent(event);
}

void ScrollbarScroller::NotifyScrollChange(const bool userScrolled)
{
    ScrollArea* const area = mScrollArea.get();
    if (area == nullptr)
        return;
    if (Scrollbar* const bar = mVertScrollbar.get()) {
        const int total = area->mScrollHeight + area->mExtraScrollHeight;
        bar->mTotalSize = total;
        bar->mPageSize = area->VisibleHeight();
        bar->mPageAmount = area->VisibleHeight();
        bar->mUpAmount = area->mLineUpAmount;
        bar->mDownAmount = area->mLineDownAmount;
        if (!userScrolled)
            bar->mPosition = area->mVertOffset;
        bar->LayoutThumb(!userScrolled);
        bar->SetEnabled(total > area->VisibleHeight());
        bar->Invalidate();
    }
    if (Scrollbar* const bar = mHorzScrollbar.get()) {
        bar->mTotalSize = area->mScrollWidth;
        bar->mPageSize = area->VisibleWidth();
        bar->mPageAmount = area->VisibleWidth();
        if (!userScrolled)
            bar->mPosition = area->mHorzOffset;
        bar->LayoutThumb(!userScrolled);
        bar->SetEnabled(area->mScrollWidth > area->VisibleWidth());
        bar->Invalidate();
    }
    SetScrollbarConditions(mHorzCondition, mVertCondition);
}

bool ScrollbarScroller::EnableScrollbar(Scrollbar* const bar, const ScrollbarCondition condition)
{
    if (bar == nullptr || !mScrollArea)
        return false;
    const bool before = bar->IsVisible();
    bool show = before;
    switch (condition) {
    case kScrollbarDisable: show = false; break;
    case kScrollbarEnable: show = true; break;
    case kScrollbarConditional:
        show = bar->IsVertical() ? mScrollArea->mScrollHeight > mScrollArea->VisibleHeight()
                                 : mScrollArea->mScrollWidth > mScrollArea->VisibleWidth();
        break;
    }
    if (show != before)
        bar->SetVisible(show);
    return show != before;
}

void ScrollbarScroller::SetScrollbarConditions(const ScrollbarCondition horz,
                                               const ScrollbarCondition vert)
{
    mHorzCondition = horz;
    mVertCondition = vert;
    bool changed = false;
    const std::pair<Scrollbar*, ScrollbarCondition> bars[] = {{mHorzScrollbar.get(), horz},
                                                              {mVertScrollbar.get(), vert}};
    for (const auto& [bar, condition] : bars) {
        if (bar == nullptr || !mScrollArea)
            continue;
        // While a change is being laid out, a shown conditional bar stays shown: the two bars
        // cannot switch each other on and off.
        if (condition == kScrollbarConditional && mInConditionUpdate && bar->IsVisible())
            continue;
        changed = EnableScrollbar(bar, condition) || changed;
    }
    if (mInConditionUpdate) {
        // A re-layout in progress: the outer call lays out again.
        mConditionChangedInUpdate = mConditionChangedInUpdate || changed;
        return;
    }
    mInConditionUpdate = true;
    // Under the guard bars only appear, so this settles after both have shown.
    for (int round = 0; changed && round < 3; ++round) {
        mConditionChangedInUpdate = false;
        Invalidate();
        Virtual08();
        changed = mConditionChangedInUpdate;
    }
    mInConditionUpdate = false;
}

// Button scroller.

ButtonScroller::ButtonScroller() = default;

ButtonScroller::~ButtonScroller()
{
    for (SmartPtr<Button>& button : mButtons)
        button = nullptr;
}

void ButtonScroller::SetButton(Button* const button, const Direction direction)
{
    if (button == nullptr || direction < kDirectionLeft || direction > kDirectionDown)
        return;
    mButtons[direction] = button;
    const SmartPtr<ComponentListener> forward(new ComponentListenerComp(this));
    button->AddListener(forward.get());
}

void ButtonScroller::AddControls()
{
    if (mScrollArea) {
        mScrollArea->SetScroller(this);
        AddChild(mScrollArea.get());
    }
    for (const SmartPtr<Button>& button : mButtons) {
        if (button)
            AddChild(button.get());
    }
    NotifyScrollChange(false);
}

void ButtonScroller::AddedToParent()
{
    if (mScrollArea && mScrollArea->GetParent() != this)
        AddControls();
    Scroller::AddedToParent();
}

void ButtonScroller::HandleComponentEvent(ComponentEvent* const event)
{
    Component* const source = event->mComponent.get();
    if (event->mEventType == ComponentEvent_ButtonPressed && source != nullptr && mScrollArea) {
        ScrollArea& area = *mScrollArea;
        for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
            if (source != mButtons[d].get())
                continue;
            switch (d) {
            case kDirectionLeft: SetHorzOffset(area.mHorzOffset - area.mLineLeftAmount); break;
            case kDirectionRight: SetHorzOffset(area.mHorzOffset + area.mLineRightAmount); break;
            case kDirectionUp: SetVertOffset(area.mVertOffset - area.mLineUpAmount); break;
            default: SetVertOffset(area.mVertOffset + area.mLineDownAmount); break;
            }
            return;
        }
    }
    Scroller::HandleComponentEvent(event);
}

void ButtonScroller::NotifyScrollChange(bool)
{
    if (!mScrollArea)
        return;
    const ScrollArea& area = *mScrollArea;
    const bool can[4] = {
        area.mHorzOffset > 0,
        area.mHorzOffset + area.VisibleWidth() < area.mScrollWidth,
        area.mVertOffset > 0,
        area.mVertOffset + area.VisibleHeight() < area.mScrollHeight + area.mExtraScrollHeight,
    };
    for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
        if (mButtons[d])
            mButtons[d]->SetEnabled(can[d]);
    }
    SetScrollButtonConditions(mHorzCondition, mVertCondition);
}

bool ButtonScroller::EnableScrollButtons(Button* const a, Button* const b,
                                         const ScrollButtonCondition condition)
{
    if (a == nullptr || b == nullptr)
        return false;
    const bool wasA = a->IsVisible();
    const bool wasB = b->IsVisible();
    bool showA = wasA;
    bool showB = wasB;
    switch (condition) {
    case kScrollButtonDisable: showA = showB = false; break;
    case kScrollButtonEnable: showA = showB = true; break;
    case kScrollButtonConditional: showA = showB = a->IsEnabled() || b->IsEnabled(); break;
    case kScrollButtonPartialConditional:
        showA = a->IsEnabled();
        showB = b->IsEnabled();
        break;
    default: return false;
    }
    // While the scroller re-lays itself out, a shown button stays: the pairs cannot switch each
    // other on and off.
    if (mInButtonUpdate && ((wasA && !showA) || (wasB && !showB)))
        return false;
    if (showA != wasA)
        a->SetVisible(showA);
    if (showB != wasB)
        b->SetVisible(showB);
    return showA != wasA || showB != wasB;
}

void ButtonScroller::SetScrollButtonConditions(const ScrollButtonCondition horizontal,
                                               const ScrollButtonCondition vertical)
{
    mHorzCondition = horizontal;
    mVertCondition = vertical;
    bool changed = EnableScrollButtons(mButtons[kDirectionLeft].get(),
                                       mButtons[kDirectionRight].get(), horizontal);
    changed = EnableScrollButtons(mButtons[kDirectionUp].get(), mButtons[kDirectionDown].get(),
                                  vertical) ||
              changed;
    // A re-layout in progress is finished by the outer call.
    if (mInButtonUpdate || !changed)
        return;
    mInButtonUpdate = true;
    Invalidate();
    Virtual08();
    mInButtonUpdate = false;
}

bool ScrollButtonConditionFromName(const std::string& name, ScrollButtonCondition& condition)
{
    return LookUpName(kButtonConditionNames, name, condition);
}

} // namespace QORAPI
