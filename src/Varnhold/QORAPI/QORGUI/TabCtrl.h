// Tabbed pages: a row of tab buttons over a page area, one page shown at a time. Unselected tabs
// live in a TabBar that scrolls inside its holder when the tabs are wider than the control; the
// current tab is lifted into a holder above everything so that it looks raised and joined to its
// page. The control draws nothing itself: looks come from the tab buttons and from subclasses.
#pragma once

#include "Button.h"
#include "ChildLayout.h"
#include "Container.h"
#include "GUIString.h"

#include <vector>

namespace QORAPI {

class TabCtrl;

class TabBar : public Container
{
public:
    explicit TabBar(TabCtrl* owner);

    void HandleComponentEvent(ComponentEvent* event) override;

    void AddTab(Button* b);
    void PositionTab(Button* b);
    void SetCurTab(int index, bool focus);
    void SetCurTabByName(const GUIString& name, bool focus);
    void EnableTab(int index, bool enable);
    bool Disabled(int index) const;
    int GetCurTabId() const;
    void RemoveTab(int index);
    // Puts a tab that is not a child of the bar back at its place in the child order and
    // re-places it.
    void ReturnTab(Button* b);
    int GetTabCount() const { return static_cast<int>(mTabs.size()); }
    Button* GetTab(int index) const;
    Button* GetCurTab() const { return mCurTab; }
    void SetTabOverlap(const int overlap) { mTabOverlap = overlap; }
    int GetTabOverlap() const { return mTabOverlap; }

protected:
    friend class TabCtrl;

    std::vector<SmartPtr<Button>> mTabs;
    Button* mCurTab = nullptr;
    TabCtrl* mTabCtrl;
    int mTabOverlap = 4;
};

class TabCtrl : public Container
{
public:
    TabCtrl();
    ~TabCtrl() override;

    void Virtual08() override;
    void GetDesiredSize(int& w, int& h) override;
    bool KeyDown(int key) override;
    void AddedToParent() override;
    void HandleComponentEvent(ComponentEvent* event) override;
    bool TabFocus(bool forward, bool entering) override;

    // The layout key "ADDTAB"; page may be null.
    void AddTab(Button* b, Container* page);
    void RemoveTab(int index);
    void SetCurTab(int index, bool focus);
    void SetCurTabByName(const GUIString& name, bool focus);
    void EnableTab(int index, bool enable);
    int GetCurTabId() const;
    int GetTabIdForContainer(Container* page) const;
    // Both arrows are required; holding one scrolls repeatedly.
    void SetTabArrows(Button* left, Button* right);
    // The layout keys "TABBARONRIGHT" and "ARROWSONLEFT"; they act at the next re-layout.
    void SetTabBarOnRight(const bool on) { mTabBarOnRight = on; }
    void SetArrowsOnLeft(const bool on) { mArrowsOnLeft = on; }
    // The layout keys "TABBARHEIGHT", "TABOVERLAP", "TABBAROVERLAP", "TABVERTOFFSET" and
    // "TABHORZOFFSET".
    void SetTabBarHeight(const int h) { mTabBarHeight = h; }
    void SetTabOverlap(const int overlap) { mTabBar->SetTabOverlap(overlap); }
    void SetTabBarOverlap(const int overlap) { mTabBarOverlap = overlap; }
    void SetTabVertOffset(const int offset) { mTabVertOffset = offset; }
    void SetTabHorzOffset(const int offset) { mTabHorzOffset = offset; }
    void SetPageMargins(int left, int top, int right, int bottom);
    void CopyAttributes(TabCtrl* other);
    bool NeedScrollButtons() const;

    // The layout steps, callable singly.
    void PositionTabContainer(Container* page);
    void CalcContainerLayout();
    void PositionArrows();
    void VertPositionTabBar();
    void HorzPositionTabBar();
    void KeepTabButtonInView();
    void AdjustTabBarScroll(int delta);
    // Shows the current tab's page; fires TabChanged (29) when the page changed.
    void NotifyTabChange(bool focus);

    TabBar* GetTabBar() const { return mTabBar.get(); }
    Container* GetCurTabHolder() const { return mCurTabHolder.get(); }
    Container* GetTabBarHolder() const { return mTabBarHolder.get(); }
    Container* GetTopHolder() const { return mTopHolder.get(); }
    // The predefined sub-component "CONTAINERLAYOUT": the page area.
    LayoutPoint* GetContainerLayout() const { return mContainerLayout.get(); }
    Container* GetCurPage() const { return mCurPage; }
    Button* GetLeftArrow() const { return mLeftArrow.get(); }
    Button* GetRightArrow() const { return mRightArrow.get(); }
    int GetTabBarHeight() const { return mTabBarHeight; }
    bool GetTabBarScrolled() const { return mTabBarScrolled; }

protected:
    friend class TabBar;

    bool ArrowsVisible() const;

    SmartPtr<TabBar> mTabBar;
    SmartPtr<Container> mCurTabHolder;
    SmartPtr<Container> mTabBarHolder;
    SmartPtr<Container> mTopHolder;
    SmartPtr<LayoutPoint> mContainerLayout;
    int mPageMarginLeft = 5;
    int mPageMarginRight = 5;
    int mPageMarginTop = 5;
    int mPageMarginBottom = 5;
    int mTabHorzOffset = 2;
    int mTabVertOffset = 3;
    int mTabBarHeight = 0;
    int mTabBarOverlap = 1;
    SmartPtr<Button> mLeftArrow;
    SmartPtr<Button> mRightArrow;
    bool mArrowsOnLeft = false;
    bool mTabBarOnRight = false;
    bool mTabBarScrolled = false;
    std::vector<Container*> mPages;
    Container* mCurPage = nullptr;
};

} // namespace QORAPI
