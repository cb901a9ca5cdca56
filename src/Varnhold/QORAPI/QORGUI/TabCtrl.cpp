/*
 * Implements a tabbed container: a strip of tab buttons of which one is current, and the page that
 * belongs to it. A press or a call ends in TabBar::SetCurTab, which puts the old button back into
 * the bar, records the new one and calls TabCtrl::NotifyTabChange to raise that button, swap the
 * pages and fire the change event. A tab's index, its button's control id and its place in mPages
 * must stay equal, so adding and removing update them together. Virtual08 redoes the whole layout,
 * and mTabBarScrolled tells it whether to bring the current tab into view.
 */
#include "TabCtrl.h"

#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

namespace {

constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
// The last tab may end this far before the visible end of a scrolled strip.
constexpr int kStripEndSlack = 5;
constexpr int kArrowStep = 10;
constexpr int kDefaultTabBarHeight = 20;

} // namespace

TabBar::TabBar(TabCtrl* const owner) : mTabCtrl(owner) {}

Button* TabBar::GetTab(const int index) const
{
    if (index < 0 || index >= GetTabCount())
        return nullptr;
    return mTabs[static_cast<size_t>(index)].get();
}

void TabBar::AddTab(Button* const b)
{
    if (b == nullptr)
        return;
    b->SetButtonFlags(kButtonActivateDown, true);
    // The count before the insertion is the new tab's index. The id has to be set and the button
    // stored before PositionTab, which finds the left neighbour through the id.
    b->SetControlId(GetTabCount());
    mTabs.emplace_back(b);
    PositionTab(b);
    SetSize(b->GetX() + b->GetWidth(), GetHeight());
    AddChildEx(b, 0);
}

// Places a tab against its left neighbour, which must already be in position. With an overlap of
// 5, a tab after one at x 0 and 60 wide starts at 55.
void TabBar::PositionTab(Button* const b)
{
    const int id = b->GetControlId();
    if (id >= 1 && id < GetTabCount()) {
        const Button* const left = mTabs[static_cast<size_t>(id - 1)].get();
        b->SetPos(left->GetX() + left->GetWidth() - mTabOverlap, 0);
    } else {
        b->SetPos(0, 0);
    }
}

// Puts a button that was taken out, usually the former current tab, back into the bar at its old
// depth. Returning tab 1 of four while 2 and 3 are in the bar gives place 2. A button already in
// the bar is left alone.
void TabBar::ReturnTab(Button* const b)
{
    if (IsChild(b))
        return;
    // Higher tabs lie below lower ones: the place is the number of higher tabs in the bar.
    int place = 0;
    for (int j = b->GetControlId() + 1; j < GetTabCount(); ++j) {
        if (IsChild(mTabs[static_cast<size_t>(j)].get()))
            ++place;
    }
    AddChildEx(b, place);
    PositionTab(b);
}

// Makes a tab current. A missing or disabled target leaves the selection as it was.
void TabBar::SetCurTab(const int index, const bool focus)
{
    Button* const target = GetTab(index);
    if (target == nullptr)
        return;
    if (target == mCurTab) {
        // Pressing the current tab again flips a tab button that is not a radio button; it stays
        // the current tab, so it stays checked.
        target->SetCheck(true, false);
        if (focus)
            mCurTab->RequestFocus();
        return;
    }
    if (!target->IsEnabled())
        return;
    if (mCurTab != nullptr) {
        // The old button returns to the bar only if it sits in the holder of the current tab; this
        // has to happen while mCurTab still names it.
        const SmartPtr<Button> old(mCurTab);
        old->SetCheck(false, false);
        if (mTabCtrl != nullptr && old->GetParent() == mTabCtrl->mCurTabHolder.get())
            ReturnTab(old.get());
    }
    mCurTab = target;
    target->SetCheck(true, false);
    // A bar that outlived its control only keeps its own state.
    if (mTabCtrl == nullptr)
        return;
    // NotifyTabChange scrolls to the tab itself when the page changes, so the next layout need not
    // do so.
    mTabCtrl->mTabBarScrolled = true;
    mTabCtrl->NotifyTabChange(focus);
}

void TabBar::SetCurTabByName(const GUIString& name, const bool focus)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (mTabs[static_cast<size_t>(i)]->GetText() == name) {
            SetCurTab(i, focus);
            return;
        }
    }
}

void TabBar::EnableTab(const int index, const bool enable)
{
    Button* const tab = GetTab(index);
    if (tab == nullptr)
        return;
    // The selection is moved off the tab before it is disabled: from index 0 to 1, otherwise to
    // the left neighbour.
    if (!enable && tab == mCurTab)
        SetCurTab(index == 0 ? 1 : index - 1, true);
    tab->SetEnabled(enable);
}

// An index without a tab counts as disabled.
bool TabBar::Disabled(const int index) const
{
    const Button* const tab = GetTab(index);
    return tab == nullptr || !tab->IsEnabled();
}

int TabBar::GetCurTabId() const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (mTabs[static_cast<size_t>(i)].get() == mCurTab)
            return i;
    }
    return -1;
}

void TabBar::RemoveTab(const int index)
{
    Button* const tab = GetTab(index);
    if (tab == nullptr)
        return;
    // Keeps the button alive while its parent and mTabs both let go of it.
    const SmartPtr<Button> hold(tab);
    if (tab->GetParent() != nullptr)
        tab->GetParent()->RemoveChild(tab);
    mTabs.erase(mTabs.begin() + index);
    // Later tabs moved down by one, and ids must match indices again before ReturnTab and
    // PositionTab use them.
    for (int i = 0; i < GetTabCount(); ++i)
        mTabs[static_cast<size_t>(i)]->SetControlId(i);
    // The selection is dropped even if another tab was removed; TabCtrl::RemoveTab chooses the
    // current tab again afterwards.
    mCurTab = nullptr;
    // Lowest index first, so that each tab finds its higher neighbours already placed.
    for (int i = GetTabCount() - 1; i >= 0; --i)
        ReturnTab(mTabs[static_cast<size_t>(i)].get());
    // Runs left to right because each x depends on the left neighbour. The loop above goes from
    // the highest index down, so its positions may rest on neighbours that had not moved yet.
    for (const SmartPtr<Button>& b : mTabs)
        PositionTab(b.get());
    const int right = mTabs.empty() ? 0 : mTabs.back()->GetX() + mTabs.back()->GetWidth();
    SetSize(right, GetHeight());
}

void TabBar::HandleComponentEvent(ComponentEvent* const event)
{
    if (event->mEventType == ComponentEvent_ButtonPressed && event->mComponent != nullptr) {
        const int id = event->mComponent->GetControlId();
        // The id alone is not enough, since another component could carry the same number; the
        // sender must be the very button stored there. A press handled here is not passed on.
        if (GetTab(id) != nullptr && GetTab(id) == event->mComponent.get()) {
            SetCurTab(id, true);
            return;
        }
    }
    Container::HandleComponentEvent(event);
}

// Builds two layers. mTabBarHolder clips the scrolling bar with the unselected tabs, while
// mTopHolder lies on top and clips mCurTabHolder, which receives the current button, so that this
// tab can cover the edge of the page.
TabCtrl::TabCtrl()
    : mTabBar(new TabBar(this)), mCurTabHolder(new Container()), mTabBarHolder(new Container()),
      mTopHolder(new Container()), mContainerLayout(new LayoutPoint())
{
    mTabBarHolder->SetComponentFlags(kComponentClip | kComponentGrabBG, true);
    mTabBarHolder->SetComponentFlags(kComponentWantFocus, false);
    mTopHolder->SetComponentFlags(kComponentAlwaysOnTop | kComponentClip | kComponentGrabBG, true);
    // Presses on the holders' empty parts reach the unselected tabs below.
    mCurTabHolder->SetOnlyChildInput(true);
    mTopHolder->SetOnlyChildInput(true);
    mTabBarHolder->AddChild(mTabBar.get());
    mTopHolder->AddChild(mCurTabHolder.get());
    AddChild(mTabBarHolder.get());
    AddLayoutPoint(mContainerLayout.get());
    AddChild(mTopHolder.get());
}

TabCtrl::~TabCtrl()
{
    // The bar is reference counted and may live on; clearing the back pointer keeps its SetCurTab
    // from reaching a destroyed control.
    mTabBar->mTabCtrl = nullptr;
}

// Only stores the values; they take effect when a page is next positioned, by a layout or a tab
// change.
void TabCtrl::SetPageMargins(const int left, const int top, const int right, const int bottom)
{
    mPageMarginLeft = left;
    mPageMarginTop = top;
    mPageMarginRight = right;
    mPageMarginBottom = bottom;
}

void TabCtrl::AddTab(Button* const b, Container* const page)
{
    if (b == nullptr)
        return;
    const SmartPtr<Button> hold(b);
    // Must be read before the bar grows. The layout is redone below only if the new tab changes
    // whether the strip fits.
    const bool neededBefore = NeedScrollButtons();
    // The first tab fixes the strip height unless one is already set, and later buttons are
    // resized to it.
    if (mTabBarHeight == 0)
        mTabBarHeight = b->GetHeight() > 0 ? b->GetHeight() : kDefaultTabBarHeight;
    b->SetSize(b->GetWidth(), mTabBarHeight);
    b->SetComponentFlags(kComponentGrabBG, false);
    // A null page is stored too, so that mPages stays in step with the tab indices.
    mPages.push_back(page);
    mTabBar->AddTab(b);
    if (page != nullptr) {
        page->SetVisible(false);
        page->SetComponentFlags(kComponentClip, true);
        AddChild(page);
    }
    if (NeedScrollButtons() != neededBefore)
        Virtual08();
}

void TabCtrl::RemoveTab(const int index)
{
    if (mTabBar->GetTab(index) == nullptr)
        return;
    const int current = mTabBar->GetCurTabId();
    // Taking the current button out of its holder leaves it without a parent, so the bar's
    // RemoveTab puts it back among the others unless it is the one being removed.
    if (Button* const cur = mTabBar->mCurTab) {
        if (cur->GetParent() == mCurTabHolder.get())
            mCurTabHolder->RemoveChild(cur);
    }
    // With no current page recorded, the selection below counts as a page change and shows and
    // positions its page again.
    mCurPage = nullptr;
    Container* const page = mPages[static_cast<size_t>(index)];
    mPages.erase(mPages.begin() + index);
    // A page shared with another tab stays.
    if (page != nullptr && std::find(mPages.begin(), mPages.end(), page) == mPages.end())
        RemoveChild(page);
    mTabBar->RemoveTab(index);
    // Keeps the same tab current under its new index: with 3 current, removing 1 selects 2.
    // Removing the current tab itself selects the first one.
    if (index < current)
        SetCurTab(current - 1, true);
    else if (current < index)
        SetCurTab(current, true);
    else
        SetCurTab(0, true);
}

void TabCtrl::SetCurTab(const int index, const bool focus)
{
    mTabBar->SetCurTab(index, focus);
}

void TabCtrl::SetCurTabByName(const GUIString& name, const bool focus)
{
    mTabBar->SetCurTabByName(name, focus);
}

void TabCtrl::EnableTab(const int index, const bool enable)
{
    mTabBar->EnableTab(index, enable);
}

int TabCtrl::GetCurTabId() const
{
    return mTabBar->GetCurTabId();
}

// A page shared by several tabs gives the lowest index. Null gives -1 even if some tabs have no
// page.
int TabCtrl::GetTabIdForContainer(Container* const page) const
{
    for (size_t i = 0; i < mPages.size(); ++i) {
        if (mPages[i] == page && page != nullptr)
            return static_cast<int>(i);
    }
    return -1;
}

void TabCtrl::SetTabArrows(Button* const left, Button* const right)
{
    // Arrows come as a pair; with one missing, neither is stored.
    if (left == nullptr || right == nullptr)
        return;
    mLeftArrow = left;
    mRightArrow = right;
    for (Button* const b : {left, right}) {
        b->SetComponentFlags(kComponentAlwaysOnTop, true);
        b->SetButtonFlags(kButtonRepeatFire, true);
        AddChild(b);
    }
}

// Copies the strip's geometry settings but not tabs, pages, arrows or page margins, and does not
// lay out again.
void TabCtrl::CopyAttributes(TabCtrl* const other)
{
    if (other == nullptr)
        return;
    mTabHorzOffset = other->mTabHorzOffset;
    mTabVertOffset = other->mTabVertOffset;
    mTabBarHeight = other->mTabBarHeight;
    mArrowsOnLeft = other->mArrowsOnLeft;
    mTabBarOnRight = other->mTabBarOnRight;
    mTabBarOverlap = other->mTabBarOverlap;
    mTabBar->mTabOverlap = other->mTabBar->mTabOverlap;
}

bool TabCtrl::NeedScrollButtons() const
{
    return GetWidth() < mTabBar->GetWidth();
}

// Tells whether both arrows have been set, even while they are hidden. Virtual08 shows or hides
// them according to NeedScrollButtons.
bool TabCtrl::ArrowsVisible() const
{
    return mLeftArrow != nullptr && mRightArrow != nullptr;
}

// Brings the control in line with the bar's mCurTab, which must already be set.
void TabCtrl::NotifyTabChange(const bool focus)
{
    Button* const tab = mTabBar->mCurTab;
    if (tab == nullptr)
        return;
    // A handler of the event fired below may release the last outside reference to this control.
    const SmartPtr<TabCtrl> hold(this);
    if (tab->GetParent() != mCurTabHolder.get())
        mCurTabHolder->AddChild(tab);
    const int id = tab->GetControlId();
    if (id < 0 || id >= static_cast<int>(mPages.size()))
        return;
    Container* const page = mPages[static_cast<size_t>(id)];
    // Tabs that share a page change only the raised button: there is no scrolling and no event.
    if (page == mCurPage)
        return;
    if (mCurPage != nullptr)
        mCurPage->SetVisible(false);
    mCurPage = page;
    if (page != nullptr) {
        // Hidden pages are not kept up to date by the layout, so the page gets its rectangle
        // before it is shown.
        PositionTabContainer(page);
        page->SetVisible(true);
        BringToTop(page);
        if (focus)
            page->RequestFocus();
    }
    KeepTabButtonInView();
    Invalidate();
    FireEvent(ComponentEvent_TabChanged, false);
}

// The unselected tabs are shorter than the current one. With a height of 20, an overlap of 2 and a
// vertical offset of 3, the bar is 15 high at y 3 and ends at 18, while the current tab's holders
// reach from 0 to 20.
void TabCtrl::VertPositionTabBar()
{
    const int barHeight = mTabBarHeight - (mTabBarOverlap + mTabVertOffset);
    mTabBar->SetSize(mTabBar->GetWidth(), barHeight);
    mTabBarHolder->SetSize(mTabBarHolder->GetWidth(), barHeight);
    mCurTabHolder->SetSize(mCurTabHolder->GetWidth(), mTabBarHeight);
    mTopHolder->SetSize(mTopHolder->GetWidth(), mTabBarHeight);
    mTopHolder->SetPos(mTopHolder->GetX(), 0);
    mTabBarHolder->SetPos(mTabBarHolder->GetX(), mTabVertOffset);
}

void TabCtrl::CalcContainerLayout()
{
    // The page area begins above the lower edge of the current tab by the overlap: 0 + 20 - 2 = 18
    // in the same example, exactly where the unselected tabs end.
    const int top = mTopHolder->GetY() + mTopHolder->GetHeight() - mTabBarOverlap;
    mContainerLayout->SetPosSize(0, top, GetWidth(), GetHeight() - top);
}

void TabCtrl::PositionArrows()
{
    if (!ArrowsVisible())
        return;
    // The arrows stand side by side with the left one's lower edge on the page area. In a control
    // 200 wide, two arrows of 16 on the right start at 168 and 184.
    const int x = mArrowsOnLeft ? 0 : GetWidth() - mRightArrow->GetWidth() - mLeftArrow->GetWidth();
    const int y = mContainerLayout->GetY() - mLeftArrow->GetHeight();
    mLeftArrow->SetPos(x, y);
    mRightArrow->SetPos(x + mLeftArrow->GetWidth(), y);
}

// Finds the left edge c and right edge a of the space for the strip. If the bar fits, it takes the
// full width or is moved to the right end; otherwise visible arrows cut off their side. A left
// arrow at x 168 makes the strip end at 167.
void TabCtrl::HorzPositionTabBar()
{
    int a = GetWidth();
    const int b = mTabBar->GetWidth();
    int c = 0;
    if (a >= b) {
        c = mTabBarOnRight ? a - mTabHorzOffset - b : 0;
    } else if (mArrowsOnLeft) {
        if (mRightArrow != nullptr && mRightArrow->IsVisible())
            c = mRightArrow->GetX() + mRightArrow->GetWidth();
    } else if (mLeftArrow != nullptr && mLeftArrow->IsVisible()) {
        a = mLeftArrow->GetX() - 1;
    }
    mTopHolder->SetPosSize(c, mTopHolder->GetY(), a - c, mTopHolder->GetHeight());
    mTabBarHolder->SetPosSize(c + mTabHorzOffset, mTabBarHolder->GetY(), a - c - mTabHorzOffset,
                              mTabBarHolder->GetHeight());
    // The current tab's holder spans the whole strip so that it can follow the bar's scroll.
    mCurTabHolder->SetSize(std::max(mTabBar->GetWidth() + mTabHorzOffset, a - c),
                           mCurTabHolder->GetHeight());
}

void TabCtrl::PositionTabContainer(Container* const page)
{
    if (page == nullptr)
        return;
    page->SetPosSize(mPageMarginLeft, mContainerLayout->GetY() + mPageMarginTop,
                     GetWidth() - mPageMarginRight - mPageMarginLeft,
                     mContainerLayout->GetHeight() - mPageMarginBottom - mPageMarginTop);
}

// Moves the bar by delta, positive towards its first tabs, within its limits. With a bar 300 wide
// in a view of 200, a step of -10 from -100 would end at 190, short of 195, so it stops at -105. A
// bar that fits goes back to 0, and a delta of 0 just applies the limits after a resize.
void TabCtrl::AdjustTabBarScroll(const int delta)
{
    const int x = mTabBar->GetX();
    const int w = mTabBar->GetWidth();
    const int v = mTabBarHolder->GetWidth();
    int target = 0;
    if (v < w) {
        int candidate = x + delta;
        if (candidate + w < v - kStripEndSlack)
            candidate = v - w - kStripEndSlack;
        target = std::min(candidate, 0);
        if (ArrowsVisible()) {
            mLeftArrow->SetEnabled(candidate < 0);
            mRightArrow->SetEnabled(candidate + w >= v - kStripEndSlack);
        }
    }
    if (target == x)
        return;
    mTabBar->SetPos(target, mTabBar->GetY());
    // The holder of the current tab moves with the bar, or the raised tab would part from its
    // neighbours.
    mCurTabHolder->SetPos(target, mCurTabHolder->GetY());
    mTabBarHolder->Invalidate();
    mTopHolder->Invalidate();
}

void TabCtrl::KeepTabButtonInView()
{
    const Button* const tab = mTabBar->mCurTab;
    if (tab == nullptr)
        return;
    // s is the tab's left edge as seen in the strip. A tab cut off on the left, or wider than the
    // strip, is aligned to the left edge. One at 180 and 60 wide in a strip of 200 needs a shift
    // of -40.
    const int s = mTabBar->GetX() + tab->GetX();
    const int v = mTopHolder->GetWidth();
    if (s < 0 || v < tab->GetWidth())
        AdjustTabBarScroll(-s);
    else if (v < s + tab->GetWidth())
        AdjustTabBarScroll(v - s - tab->GetWidth());
}

// Lays out the control, and the order matters. Arrow visibility comes first, the vertical
// placement gives the top of the page area, that gives the arrows' y, and the arrows limit the
// strip's width. The page needs the finished page area, and the scroll limits need the finished
// strip width.
void TabCtrl::Virtual08()
{
    if (ArrowsVisible()) {
        const bool show = NeedScrollButtons();
        mLeftArrow->SetVisible(show);
        mRightArrow->SetVisible(show);
    }
    VertPositionTabBar();
    CalcContainerLayout();
    PositionArrows();
    HorzPositionTabBar();
    PositionTabContainer(mCurPage);
    AdjustTabBarScroll(0);
    // Once the user or a selection has set the scroll position, a new layout leaves it alone apart
    // from the limits.
    if (!mTabBarScrolled)
        KeepTabButtonInView();
    Container::Virtual08();
}

// For a content size of 300 by 200, margins of 4 on each side and a strip of 20, the result is 308
// by 228.
void TabCtrl::GetDesiredSize(int& w, int& h)
{
    Container::GetDesiredSize(w, h);
    w += mPageMarginLeft + mPageMarginRight;
    h += mTabBarHeight + mPageMarginTop + mPageMarginBottom;
}

bool TabCtrl::KeyDown(const int key)
{
    Button* const tab = mTabBar->mCurTab;
    if ((key != kKeyLeft && key != kKeyRight) || tab == nullptr ||
        !tab->HasComponentFlags(kComponentHasFocus))
        return Container::KeyDown(key);
    const int step = key == kKeyRight ? 1 : -1;
    const int last = mTabBar->GetTabCount() - 1;
    int index = mTabBar->GetCurTabId() + step;
    // Steps over disabled tabs but stops at either end. From tab 1 with 2 disabled, the right key
    // reaches 3. An index outside the range or a disabled end tab is turned down by SetCurTab, and
    // the current tab stays.
    while (index > 0 && index < last && mTabBar->Disabled(index))
        index += step;
    mTabBar->SetTabFocusCue(true);
    mCurTabHolder->SetTabFocusCue(true);
    mTabBarScrolled = true;
    const SmartPtr<TabCtrl> hold(this);
    // The page must not take the focus here: the button gets it next, and only a focused button
    // lets the following arrow key work.
    SetCurTab(index, false);
    if (mTabBar->mCurTab != nullptr)
        mTabBar->mCurTab->RequestFocus();
    return true;
}

// Forward order is the page first, then the current tab button, then out of the control; backward
// is the reverse. False tells the caller that the focus leaves.
bool TabCtrl::TabFocus(const bool forward, const bool entering)
{
    Button* const tab = mTabBar->mCurTab;
    Container* const page = mCurPage;
    if (tab == nullptr || page == nullptr)
        return Container::TabFocus(forward, entering);
    const auto focusTab = [&] {
        mCurTabHolder->SetTabFocusCue(true);
        tab->RequestFocus();
        return true;
    };
    if (entering) {
        if (forward && page->TabFocus(true, true))
            return true;
        return focusTab();
    }
    if (tab->HasComponentFlags(kComponentHasFocus)) {
        if (forward)
            return false;
        return page->TabFocus(false, true);
    }
    // The focus is inside the page here. Once the page has no further stop, going forward leads to
    // the tab button and going backward leaves the control.
    if (page->TabFocus(forward, false))
        return true;
    return forward ? focusTab() : false;
}

void TabCtrl::AddedToParent()
{
    Container::AddedToParent();
    if (mCurPage == nullptr)
        SetCurTab(0, false);
    // Has to follow SetCurTab, which sets the flag, so that the first layout in the new parent
    // brings the current tab into view.
    mTabBarScrolled = false;
}

void TabCtrl::HandleComponentEvent(ComponentEvent* const event)
{
    if (event->mEventType == ComponentEvent_ButtonPressed && event->mComponent != nullptr &&
        ArrowsVisible()) {
        if (event->mComponent.get() == mLeftArrow.get()) {
            mTabBarScrolled = true;
            // The left arrow moves the bar to the right to uncover earlier tabs, hence the
            // positive step.
            AdjustTabBarScroll(kArrowStep);
            return;
        }
        if (event->mComponent.get() == mRightArrow.get()) {
            mTabBarScrolled = true;
            AdjustTabBarScroll(-kArrowStep);
            return;
        }
    }
    Container::HandleComponentEvent(event);
}

} // namespace QORAPI
