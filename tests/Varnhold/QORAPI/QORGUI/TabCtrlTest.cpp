/*
 * Drives a tab control in a headless window and checks where its parts lie, which tab and page are
 * current, and which change events come out. A scene makes the buttons and pages, adds them as
 * tabs, then sizes and attaches the control, which selects tab 0. Tests call Deliver before they
 * count events. The expected coordinates rest on a few defaults: tabs overlap by 4 pixels, the tab
 * bar holder starts at 2,3 in the strip, and pages are inset by 5.
 */
#include "TabCtrl.h"

#include "PaintRecorder.h"
#include "ControlScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kLeftKey = 37;
constexpr int kRightKey = 39;

// A focusable button that keeps its text, as the looks' buttons do.
class TextButton : public Button
{
public:
    TextButton() { SetComponentFlags(kComponentWantFocus, true); }
    void SetTextHook(const GUIString& text) override { mText = text; }
    const GUIString& GetText() override { return mText; }
    GUIString mText;
};

SmartPtr<Button> Tab(const char* text, const int w, const int h = 20)
{
    SmartPtr<Button> b(new TextButton());
    b->SetText(GUIString(text), false);
    b->SetSize(w, h);
    return b;
}

// A tab control at (0, 0) of width x 100 in a headless window, with tabs of the given widths,
// one page each unless pages says otherwise (an index into the pages made; -1 for none).
struct TabScene : ControlScene
{
    TabScene(const std::vector<int>& widths, const int width, const bool arrows,
             std::vector<int> pages = {}, const bool onRight = false)
    {
        mTabs = new TabCtrl();
        if (arrows) {
            mLeft = Tab("<", 16, 16);
            mRight = Tab(">", 16, 16);
            mTabs->SetTabArrows(mLeft.get(), mRight.get());
        }
        mTabs->SetTabBarOnRight(onRight);
        // With no list given, tab i gets page i, so three widths yield pages 0, 1 and 2.
        if (pages.empty())
            for (size_t i = 0; i < widths.size(); ++i)
                pages.push_back(static_cast<int>(i));
        for (size_t i = 0; i < widths.size(); ++i) {
            mButtons.push_back(Tab(("tab" + std::to_string(i)).c_str(), widths[i]));
            const int p = pages[i];
            while (p >= static_cast<int>(mPages.size()))
                mPages.emplace_back(new Container());
            mTabs->AddTab(mButtons.back().get(),
                          p < 0 ? nullptr : mPages[static_cast<size_t>(p)].get());
        }
        mTabs->SetPosSize(0, 0, width, 100);
        // Added before the control joins the window, so the listener also hears the event of the
        // first selection.
        mTabs->AddListener(mListener.get());
        mWindow->AddComponent(mTabs.get());
        Deliver();
    }
    void Activate(Button* b)
    {
        b->Fn2F3440();
        Deliver();
    }
    // Counts from construction on, the first selection included; tests that want only later events
    // subtract an earlier count.
    size_t Changes() const { return Count(ComponentEvent_TabChanged); }

    SmartPtr<TabCtrl> mTabs;
    SmartPtr<Button> mLeft;
    SmartPtr<Button> mRight;
    // The scene holds its own references, so a button or page can still be examined after
    // RemoveTab has let go of it.
    std::vector<SmartPtr<Button>> mButtons;
    std::vector<SmartPtr<Container>> mPages;
};

TEST(TabCtrl, TabsArePlacedFromTheirWidthsAndOverlapsAndTheFirstIsLiftedWhenAttached)
{
    TabScene s({60, 80, 70}, 300, false);
    // Each tab starts 4 pixels before its left neighbour ends: 60 - 4 = 56, then 56 + 80 - 4 =
    // 132, and the bar ends at 132 + 70 = 202.
    EXPECT_EQ(Where(s.mButtons[0].get()), "0,0 60x20");
    EXPECT_EQ(Where(s.mButtons[1].get()), "56,0 80x20");
    EXPECT_EQ(Where(s.mButtons[2].get()), "132,0 70x20");
    TabBar* const bar = s.mTabs->GetTabBar();
    EXPECT_EQ(bar->GetWidth(), 202);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.mButtons[static_cast<size_t>(i)]->GetControlId(), i);

    // Attaching selected tab 0: it sits in the current-tab holder, checked, above everything.
    EXPECT_EQ(s.mTabs->GetCurTabId(), 0);
    EXPECT_EQ(s.mButtons[0]->GetParent(), s.mTabs->GetCurTabHolder());
    EXPECT_TRUE(s.mButtons[0]->IsChecked());
    EXPECT_TRUE(s.mButtons[0]->HasButtonFlags(kButtonActivateDown));
    // Higher tabs lie lower, so each tab paints over its right neighbour.
    const ComponentList& order = bar->GetChildren();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.front().get(), s.mButtons[2].get());
    EXPECT_EQ(order.back().get(), s.mButtons[1].get());
    EXPECT_EQ(s.mTabs->GetChildren().back().get(), s.mTabs->GetTopHolder());

    // The strip, the holders and the page area.
    EXPECT_EQ(Where(s.mTabs->GetTopHolder()), "0,0 300x20");
    EXPECT_EQ(Where(s.mTabs->GetTabBarHolder()), "2,3 298x16");
    EXPECT_EQ(bar->GetHeight(), 16);
    // The page area begins at 19, one pixel above the strip's lower edge at 20; the strip is the
    // last child and so paints over that row. Pages are inset by 5 on each side: 19 + 5 = 24, 300
    // - 10 = 290 and 81 - 10 = 71.
    EXPECT_EQ(Where(s.mTabs->GetContainerLayout()), "0,19 300x81");
    EXPECT_EQ(Where(s.mPages[0].get()), "5,24 290x71");
    EXPECT_TRUE(s.mPages[0]->IsVisible());
    EXPECT_FALSE(s.mPages[1]->IsVisible());
    EXPECT_FALSE(s.mPages[2]->IsVisible());
    EXPECT_EQ(s.Changes(), 1u);

    int w = 0, h = 0;
    s.mTabs->GetDesiredSize(w, h);
    int cw = 0, ch = 0;
    s.mTabs->Container::GetDesiredSize(cw, ch);
    // 10 is the page inset on both sides; the 30 below is the same 10 plus the strip's 20, with
    // the one-pixel overlap not deducted.
    EXPECT_EQ(w, cw + 10);
    EXPECT_EQ(h, ch + 30);
}

TEST(TabCtrl, PressingATabSwitchesThePageAndFiresOnce)
{
    TabScene s({60, 80, 70}, 300, false);
    const size_t before = s.Changes();
    // Tab 1 spans 58 to 137 in the window (the bar starts 2 pixels in).
    s.Mouse(kInputMouseMove, 100, 10);
    s.Mouse(kInputMouseDown, 100, 10, 0);
    s.Mouse(kInputMouseUp, 100, 10, 0);
    s.Deliver();
    EXPECT_EQ(s.mTabs->GetCurTabId(), 1);
    EXPECT_EQ(s.Changes(), before + 1);
    EXPECT_EQ(s.mListener->mSources.back(), s.mTabs.get());
    EXPECT_EQ(s.mButtons[1]->GetParent(), s.mTabs->GetCurTabHolder());
    EXPECT_FALSE(s.mButtons[0]->IsChecked());
    EXPECT_TRUE(s.mButtons[1]->IsChecked());
    // Tab 0 went back into the bar below tab 1's old place and over tab 2.
    const ComponentList& order = s.mTabs->GetTabBar()->GetChildren();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.front().get(), s.mButtons[2].get());
    EXPECT_EQ(order.back().get(), s.mButtons[0].get());
    EXPECT_EQ(Where(s.mButtons[0].get()), "0,0 60x20");
    EXPECT_FALSE(s.mPages[0]->IsVisible());
    EXPECT_TRUE(s.mPages[1]->IsVisible());
    EXPECT_EQ(s.mTabs->GetCurPage(), s.mPages[1].get());

    s.mTabs->SetCurTabByName(GUIString("tab2"), false);
    EXPECT_EQ(s.mTabs->GetCurTabId(), 2);
    // Names are compared with case, and an id past the last tab is ignored, so neither this call
    // nor SetCurTab(7) moves the selection from tab 2.
    s.mTabs->SetCurTabByName(GUIString("TAB0"), false);
    EXPECT_EQ(s.mTabs->GetCurTabId(), 2);
    s.mTabs->SetCurTab(7, false);
    EXPECT_EQ(s.mTabs->GetCurTabId(), 2);
    EXPECT_EQ(s.mTabs->GetTabIdForContainer(s.mPages[1].get()), 1);
    const SmartPtr<Container> stranger(new Container());
    EXPECT_EQ(s.mTabs->GetTabIdForContainer(stranger.get()), -1);
    s.Deliver();
    EXPECT_EQ(s.Changes(), before + 2);
}

TEST(TabCtrl, TheStripScrollsByItsArrowsWithinItsEndSlack)
{
    TabScene s({60, 80, 70}, 150, true);
    TabBar* const bar = s.mTabs->GetTabBar();
    EXPECT_TRUE(s.mLeft->IsVisible());
    EXPECT_TRUE(s.mRight->IsVisible());
    EXPECT_EQ(Where(s.mLeft.get()), "118,3 16x16");
    EXPECT_EQ(Where(s.mRight.get()), "134,3 16x16");
    // The strip ends one pixel before the left arrow.
    EXPECT_EQ(Where(s.mTabs->GetTopHolder()), "0,0 117x20");
    // The holder starts 2 pixels into the strip, so 117 - 2 = 115 pixels of the 202-pixel bar can
    // be seen.
    EXPECT_EQ(Where(s.mTabs->GetTabBarHolder()), "2,3 115x16");
    EXPECT_FALSE(s.mLeft->IsEnabled());
    EXPECT_TRUE(s.mRight->IsEnabled());

    std::vector<int> xs;
    for (int i = 0; i < 11; ++i) {
        s.Activate(s.mRight.get());
        xs.push_back(bar->GetX());
        // The lifted current tab lies outside the bar, so its holder must move by the same amount
        // or the tab would drift away from its neighbours.
        EXPECT_EQ(s.mTabs->GetCurTabHolder()->GetX(), bar->GetX());
    }
    // Each press moves 10 pixels until the limit 115 - 5 - 202 = -92 cuts the tenth step short;
    // the eleventh finds nothing left to scroll.
    EXPECT_EQ(xs, (std::vector<int>{-10, -20, -30, -40, -50, -60, -70, -80, -90, -92, -92}));
    // The last tab ends 5 pixels before the visible end.
    EXPECT_EQ(bar->GetX() + 202, 115 - 5);
    EXPECT_TRUE(s.mLeft->IsEnabled());
    EXPECT_TRUE(s.mTabs->GetTabBarScrolled());

    s.Activate(s.mLeft.get());
    EXPECT_EQ(bar->GetX(), -82);
    // From -82 eight steps reach -2, the ninth is cut to 0 and the tenth changes nothing.
    for (int i = 0; i < 10; ++i)
        s.Activate(s.mLeft.get());
    EXPECT_EQ(bar->GetX(), 0);
    EXPECT_FALSE(s.mLeft->IsEnabled());
    EXPECT_EQ(s.Changes(), 1u);

    // Wide enough for the bar behind its offset again: no arrows, the strip back at its start.
    s.Activate(s.mRight.get());
    // 204 fits exactly: 2 pixels of offset plus the bar's 202.
    s.mTabs->SetSize(204, 100);
    EXPECT_FALSE(s.mLeft->IsVisible());
    EXPECT_FALSE(s.mRight->IsVisible());
    EXPECT_EQ(bar->GetX(), 0);
    EXPECT_EQ(Where(s.mTabs->GetTabBarHolder()), "2,3 202x16");
}

TEST(TabCtrl, AStripThatFitsCanBeAlignedRight)
{
    TabScene s({60, 80, 70}, 300, true, {}, true);
    EXPECT_FALSE(s.mLeft->IsVisible());
    // The strip shrinks to 2 + 202 = 204 and moves right by the rest, 300 - 204 = 96; the holder
    // keeps its offset of 2 inside it.
    EXPECT_EQ(Where(s.mTabs->GetTopHolder()), "96,0 204x20");
    EXPECT_EQ(Where(s.mTabs->GetTabBarHolder()), "98,3 202x16");
}

TEST(TabCtrl, SelectingAHiddenTabScrollsItIntoView)
{
    TabScene s({60, 80, 70}, 150, true);
    s.mTabs->SetCurTab(2, false);
    TabBar* const bar = s.mTabs->GetTabBar();
    // Tab 2 (132 to 202) ends at the holder's end, 117.
    EXPECT_EQ(bar->GetX() + 132 + 70, 117);
    s.mTabs->SetCurTab(0, false);
    EXPECT_EQ(bar->GetX(), 0);
}

TEST(TabCtrl, DisablingTheCurrentTabMovesTheSelection)
{
    // The selection moves one place at most: in the third case tab 1 is disabled, so tab 0 stays
    // current although tab 2 could be taken.
    const struct
    {
        const char* name;
        int current;
        std::vector<int> disabledFirst;
        int disable;
        int expected;
    } cases[] = {
        {"tab 2 falls back to tab 1", 2, {}, 2, 1},
        {"tab 0 moves on to tab 1", 0, {}, 0, 1},
        {"a disabled neighbour keeps the selection", 0, {1}, 0, 0},
        {"another tab leaves it", 1, {}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TabScene s({40, 40, 40}, 300, false);
        s.mTabs->SetCurTab(c.current, false);
        for (const int d : c.disabledFirst)
            s.mTabs->EnableTab(d, false);
        s.mTabs->EnableTab(c.disable, false);
        EXPECT_EQ(s.mTabs->GetCurTabId(), c.expected);
        EXPECT_TRUE(s.mTabs->GetTabBar()->Disabled(c.disable));
        // A disabled tab is not reached by any path.
        s.mTabs->SetCurTab(c.disable, false);
        EXPECT_EQ(s.mTabs->GetCurTabId(), c.expected);
    }
    TabScene s({40, 40}, 300, false);
    // The control has only tabs 0 and 1. The disabled mark is kept by index and needs no tab to
    // exist there.
    s.mTabs->EnableTab(5, false);
    EXPECT_TRUE(s.mTabs->GetTabBar()->Disabled(5));
    EXPECT_FALSE(s.mTabs->GetTabBar()->Disabled(1));
}

TEST(TabCtrl, ArrowKeysSkipDisabledTabsInTheMiddleOnly)
{
    // There is no wrap-around: with nothing enabled left in the key's direction, the selection and
    // the focus stay where they are.
    const struct
    {
        const char* name;
        int tabs;
        int start;
        std::vector<int> disabled;
        int key;
        int expected;
    } cases[] = {
        {"right over a disabled tab", 4, 0, {1}, kRightKey, 2},
        {"right onto a disabled last tab stays", 2, 0, {1}, kRightKey, 0},
        {"left over two disabled tabs", 4, 3, {1, 2}, kLeftKey, 0},
        {"left from the first tab", 3, 0, {}, kLeftKey, 0},
        {"right from the last tab", 3, 2, {}, kRightKey, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TabScene s(std::vector<int>(static_cast<size_t>(c.tabs), 40), 300, false);
        s.mTabs->SetCurTab(c.start, true);
        for (const int d : c.disabled)
            s.mTabs->EnableTab(d, false);
        Button* const tab = s.mButtons[static_cast<size_t>(c.start)].get();
        tab->RequestFocus();
        // The key is meant for the focused button, so a case proves nothing unless the start tab
        // has the focus.
        ASSERT_TRUE(tab->HasComponentFlags(kComponentHasFocus));
        s.Key(kInputKeyDown, c.key);
        EXPECT_EQ(s.mTabs->GetCurTabId(), c.expected);
        EXPECT_TRUE(s.mTabs->GetCurTabHolder()->GetTabFocusCue());
        EXPECT_TRUE(
            s.mButtons[static_cast<size_t>(c.expected)]->HasComponentFlags(kComponentHasFocus));
    }
}

TEST(TabCtrl, RemovingTabsKeepsThePageShownWherePossible)
{
    // expectedPage is an index from before the removal, expectedId one from after it: removing tab
    // 0 turns tab 2 into tab 1, but it still shows page 2.
    const struct
    {
        const char* name;
        int current;
        int remove;
        int expectedId;
        int expectedPage;
    } cases[] = {
        {"before the current tab", 2, 0, 1, 2},
        {"after the current tab", 0, 2, 0, 0},
        {"the current tab", 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TabScene s({60, 80, 70}, 300, false);
        s.mTabs->SetCurTab(c.current, false);
        s.mTabs->RemoveTab(c.remove);
        EXPECT_EQ(s.mTabs->GetCurTabId(), c.expectedId);
        EXPECT_EQ(s.mTabs->GetCurPage(), s.mPages[static_cast<size_t>(c.expectedPage)].get());
        EXPECT_TRUE(s.mPages[static_cast<size_t>(c.expectedPage)]->IsVisible());
        EXPECT_EQ(s.mPages[static_cast<size_t>(c.remove)]->GetParent(), nullptr);
        EXPECT_EQ(s.mButtons[static_cast<size_t>(c.remove)]->GetParent(), nullptr);
        EXPECT_EQ(s.mTabs->GetTabBar()->GetTabCount(), 2);
        // The remaining tabs are renumbered and placed from the start again.
        TabBar* const bar = s.mTabs->GetTabBar();
        EXPECT_EQ(bar->GetTab(0)->GetX(), 0);
        // With tab 0 gone the widths are 80 and 70, so the second tab starts at 80 - 4 = 76.
        EXPECT_EQ(bar->GetTab(1)->GetX(), bar->GetTab(0)->GetWidth() - 4);
        EXPECT_EQ(bar->GetTab(1)->GetControlId(), 1);
    }
    TabScene s({60, 80}, 300, false);
    s.mTabs->RemoveTab(-1);
    s.mTabs->RemoveTab(2);
    EXPECT_EQ(s.mTabs->GetTabBar()->GetTabCount(), 2);
}

TEST(TabCtrl, TabsSharingAPageSwitchWithoutAnEvent)
{
    {
        // Tabs 0 and 1 both show page 0. The event follows the page and not the tab, so going from
        // one to the other raises none.
        TabScene s({40, 40, 40}, 300, false, {0, 0, -1});
        const size_t before = s.Changes();
        s.mTabs->SetCurTab(1, false);
        s.Deliver();
        EXPECT_EQ(s.mTabs->GetCurTabId(), 1);
        EXPECT_EQ(s.Changes(), before);
        EXPECT_EQ(s.mTabs->GetCurPage(), s.mPages[0].get());
        // A tab without a page hides the shown one.
        s.mTabs->SetCurTab(2, false);
        s.Deliver();
        EXPECT_EQ(s.Changes(), before + 1);
        EXPECT_EQ(s.mTabs->GetCurPage(), nullptr);
        EXPECT_FALSE(s.mPages[0]->IsVisible());
    }
    // Removing one of two tabs that share a page keeps the page for the other.
    {
        // Tabs 0 and 2 share page 0. After the removal the old tab 2 has id 1, and its page must
        // still be attached and visible.
        TabScene shared({40, 40, 40}, 300, false, {0, 1, 0});
        shared.mTabs->SetCurTab(2, false);
        shared.mTabs->RemoveTab(0);
        EXPECT_EQ(shared.mPages[0]->GetParent(), shared.mTabs.get());
        EXPECT_EQ(shared.mTabs->GetTabIdForContainer(shared.mPages[0].get()), 1);
        EXPECT_EQ(shared.mTabs->GetCurPage(), shared.mPages[0].get());
        EXPECT_TRUE(shared.mPages[0]->IsVisible());
    }
    // Two tabs without pages: nothing changes that could be announced.
    TabScene bare({40, 40}, 300, false, {-1, -1});
    bare.mTabs->SetCurTab(1, false);
    bare.Deliver();
    EXPECT_EQ(bare.mTabs->GetCurTabId(), 1);
    // Zero even after the attach, because selecting tab 0 also went from no page to no page.
    EXPECT_EQ(bare.Changes(), 0u);
}

TEST(TabCtrl, TheFirstTabSetsTheStripHeight)
{
    SmartPtr<TabCtrl> tabs(new TabCtrl());
    // A first tab without a height is given 20; the next one takes the strip's height whatever its
    // own, so 40 becomes 20.
    const SmartPtr<Button> flat = Tab("a", 30, 0);
    tabs->AddTab(flat.get(), nullptr);
    EXPECT_EQ(tabs->GetTabBarHeight(), 20);
    EXPECT_EQ(flat->GetHeight(), 20);
    const SmartPtr<Button> tall = Tab("b", 30, 40);
    tabs->AddTab(tall.get(), nullptr);
    EXPECT_EQ(tall->GetHeight(), 20);

    SmartPtr<TabCtrl> copy(new TabCtrl());
    // Set on the source only, so the copy can get 7 and 1 only through CopyAttributes. The offset
    // shows in the holder's Y, 1 in place of the usual 3.
    tabs->SetTabOverlap(7);
    tabs->SetTabVertOffset(1);
    copy->CopyAttributes(tabs.get());
    EXPECT_EQ(copy->GetTabBarHeight(), 20);
    EXPECT_EQ(copy->GetTabBar()->GetTabOverlap(), 7);
    const SmartPtr<Button> one = Tab("a", 30, 20);
    copy->AddTab(one.get(), nullptr);
    copy->SetSize(100, 50);
    EXPECT_EQ(copy->GetTabBarHolder()->GetY(), 1);
}

TEST(TabCtrl, TabKeyGoesThroughThePageThenTheTab)
{
    TabScene s({40, 40}, 300, false);
    SmartPtr<Button> field(new TextButton());
    field->SetPosSize(0, 0, 20, 20);
    s.mPages[0]->AddChild(field.get());
    Button* const tab = s.mButtons[0].get();
    // The first argument is the direction, true being forward. With the second one true the walk
    // enters at that direction's first stop instead of going on from the focus. Forward order is
    // the page's content, then the tab, after which false tells that no stop is left.
    EXPECT_TRUE(s.mTabs->TabFocus(true, true));
    EXPECT_TRUE(field->HasComponentFlags(kComponentHasFocus));
    EXPECT_TRUE(s.mTabs->TabFocus(true, false));
    EXPECT_TRUE(tab->HasComponentFlags(kComponentHasFocus));
    EXPECT_FALSE(s.mTabs->TabFocus(true, false));
    EXPECT_TRUE(s.mTabs->TabFocus(false, false));
    EXPECT_TRUE(field->HasComponentFlags(kComponentHasFocus));
    // Entering backwards begins at the last stop, so the focus jumps from the field to the tab.
    EXPECT_TRUE(s.mTabs->TabFocus(false, true));
    EXPECT_TRUE(tab->HasComponentFlags(kComponentHasFocus));
}

} // namespace
} // namespace QORAPI
