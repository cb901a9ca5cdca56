#include "MenuBar.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "ToolkitKeys.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// Notes the id of every entry chosen through the bar (event 25).
class SelectionListener : public ComponentListener
{
public:
    void HandleComponentEvent(ComponentEvent* const event) override
    {
        if (event->mEventType != ComponentEvent_MenuItemSelected)
            return;
        mChosen.push_back(static_cast<MenuItemSelectedEvent*>(event)->mItem->mId);
    }
    std::vector<int> mChosen;
};

// A bar across the top of the scene's window on the fixed font (7 pixels a character, 13 high):
// File (Open 1, Save 2), Edit (Cut 3, More 4 with a submenu, Off 5 disabled) and Help (About 6).
struct BarScene : ControlScene
{
    BarScene()
    {
        mGui.mManager->SetPopupsInOwnWindow(false);
        mFont = new FixedFont();
        mGui.mManager->SetNamedFont("Menu", mFont.get());
        mBar = new MenuBar();
        mBar->SetPosSize(0, 0, 400, 24);
        mSelection = new SelectionListener();
        mBar->AddListener(mSelection.get());
        mFile = Menu();
        mFile->AddItem(GUIString("Open"), 1);
        mFile->AddItem(GUIString("Save"), 2);
        mEdit = Menu();
        mEdit->AddItem(GUIString("Cut"), 3);
        MenuItem* const more = mEdit->AddItem(GUIString("More"), 4);
        more->mSubMenu = Menu();
        more->mSubMenu->AddItem(GUIString("Deep"), 7);
        mEdit->AddItem(GUIString("Off"), 5)->mDisabled = true;
        mHelp = Menu();
        mHelp->AddItem(GUIString("About"), 6);
        mBar->AddItem(GUIString("File"), mFile.get());
        mBar->AddItem(GUIString("Edit"), mEdit.get());
        mBar->AddItem(GUIString("Help"), mHelp.get());
        mWindow->GetRootContainer()->AddChild(mBar.get());
        Deliver();
    }
    ~BarScene()
    {
        mWindow->ClosePopup(nullptr);
        Deliver();
    }
    SmartPtr<PopupMenu> Menu()
    {
        SmartPtr<PopupMenu> menu(new PopupMenu());
        menu->mFont = mFont;
        return menu;
    }
    MenuBarItem* Item(const int i) const { return mBar->GetItems()[static_cast<size_t>(i)]; }
    // The middle of an item in window coordinates.
    void ItemPoint(const int i, int& x, int& y) const
    {
        x = Item(i)->GetX() + Item(i)->GetWidth() / 2;
        y = Item(i)->GetY() + Item(i)->GetHeight() / 2;
    }
    void MoveOver(const int i)
    {
        int x = 0;
        int y = 0;
        ItemPoint(i, x, y);
        mGui.mManager->mLastMouseValid = true;
        mGui.mManager->mLastMouseX = x;
        mGui.mManager->mLastMouseY = y;
        Mouse(kInputMouseMove, x, y);
        Deliver();
    }
    void ClickItem(const int i)
    {
        MoveOver(i);
        int x = 0;
        int y = 0;
        ItemPoint(i, x, y);
        Mouse(kInputMouseDown, x, y, 0);
        Deliver();
        Mouse(kInputMouseUp, x, y, 0);
        Deliver();
    }
    void Press(const int key)
    {
        Key(kInputKeyDown, key);
        Deliver();
    }
    static bool Shown(const PopupMenu* menu) { return menu->GetParent() != nullptr; }
    // The open menus as letters: F, E, H, or '-' for none.
    std::string Open() const
    {
        std::string s;
        if (Shown(mFile.get()))
            s += 'F';
        if (Shown(mEdit.get()))
            s += 'E';
        if (Shown(mHelp.get()))
            s += 'H';
        return s.empty() ? "-" : s;
    }
    // Each item's state as a digit.
    std::string States() const
    {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += static_cast<char>('0' + Item(i)->GetMenuBarState());
        return s;
    }
    // Presses and releases over a row of an open menu.
    void Choose(PopupMenu* menu, const int row)
    {
        const ListItem* const item = menu->GetItem(row);
        int x = menu->mViewRect.x + 10;
        int y = menu->mViewRect.y + item->mTop + item->mHeight / 2;
        menu->LocalToRoot(x, y);
        mGui.mManager->mLastMouseValid = true;
        mGui.mManager->mLastMouseX = x;
        mGui.mManager->mLastMouseY = y;
        Mouse(kInputMouseMove, x, y);
        Deliver();
        Mouse(kInputMouseDown, x, y, 0);
        Deliver();
        Mouse(kInputMouseUp, x, y, 0);
        Deliver();
    }

    SmartPtr<Font> mFont;
    SmartPtr<MenuBar> mBar;
    SmartPtr<SelectionListener> mSelection;
    SmartPtr<PopupMenu> mFile;
    SmartPtr<PopupMenu> mEdit;
    SmartPtr<PopupMenu> mHelp;
};

TEST(MenuBar, ItemsArePlacedLeftToRightOnePixelApartSizedByTheirText)
{
    BarScene s;
    const struct
    {
        int mX;
        int mWidth;
    } expected[] = {{2, 38}, {41, 38}, {80, 38}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Item(i)->GetX(), expected[i].mX) << i;
        EXPECT_EQ(s.Item(i)->GetY(), 2) << i;
        EXPECT_EQ(s.Item(i)->GetWidth(), expected[i].mWidth) << i;
        EXPECT_EQ(s.Item(i)->GetHeight(), 17) << i;
        EXPECT_EQ(s.Item(i)->GetControlId(), i) << i;
    }
    EXPECT_EQ(s.States(), "000");
}

TEST(MenuBar, TheMouseRaisesOpensAndSwitchesMenus)
{
    BarScene s;
    s.MoveOver(0);
    EXPECT_EQ(s.mBar->GetState(), kMenuBarHot);
    EXPECT_EQ(s.States(), "100");
    s.ClickItem(0);
    EXPECT_EQ(s.mBar->GetState(), kMenuBarOpen);
    EXPECT_EQ(s.States(), "200");
    EXPECT_EQ(s.Open(), "F");
    // Motion onto Edit closes File's menu and opens Edit's.
    s.MoveOver(1);
    EXPECT_EQ(s.States(), "020");
    EXPECT_EQ(s.Open(), "E");
    // A click on the open item closes its menu and leaves it raised.
    s.ClickItem(1);
    EXPECT_EQ(s.Open(), "-");
    EXPECT_EQ(s.mBar->GetState(), kMenuBarHot);
    EXPECT_EQ(s.States(), "010");
}

TEST(MenuBar, DraggingAcrossTheBarWithAMenuOpenSwitchesMenus)
{
    BarScene s;
    s.MoveOver(0);
    int x = 0;
    int y = 0;
    s.ItemPoint(0, x, y);
    s.mBar->MouseDown(x, y, 0);
    s.Deliver();
    ASSERT_EQ(s.Open(), "F");
    s.ItemPoint(2, x, y);
    s.mBar->MouseDrag(x, y);
    s.Deliver();
    EXPECT_EQ(s.Open(), "H");
    EXPECT_EQ(s.States(), "002");
}

TEST(MenuBar, KeysMoveBetweenItemsAndOpenAndCloseMenus)
{
    BarScene s;
    s.mBar->RequestFocus();
    // Before the mouse or F10 has made an item current, keys are not used.
    EXPECT_FALSE(s.mBar->KeyDown(kKeyRight));
    EXPECT_EQ(s.States(), "000");
    struct Step
    {
        int mKey;
        const char* mStates;
        const char* mOpen;
    };
    const Step steps[] = {
        {kKeyF10, "100", "-"},    {kKeyRight, "010", "-"}, {kKeyDown, "020", "E"},
        {kKeyRight, "002", "H"},  {kKeyRight, "200", "F"}, {kKeyLeft, "002", "H"},
        {kKeyEscape, "001", "-"}, {kKeyRight, "100", "-"}, {kKeyLeft, "001", "-"},
        {kKeyEnter, "002", "H"},  {kKeyF10, "000", "-"},
    };
    for (const Step& k : steps) {
        s.Press(k.mKey);
        EXPECT_EQ(s.States(), k.mStates) << "key " << k.mKey;
        EXPECT_EQ(s.Open(), k.mOpen) << "key " << k.mKey;
    }
    // Opened from the keyboard, a menu has its first entry selected.
    s.Press(kKeyF10);
    s.Press(kKeyDown);
    ASSERT_EQ(s.Open(), "F");
    EXPECT_EQ(s.mFile->GetItemPos(s.mFile->GetSelItem()), 0);
}

TEST(MenuBar, LeavingTheBarDrawsTheItemFlatButKeepsItCurrent)
{
    BarScene s;
    s.MoveOver(1);
    s.mBar->RequestFocus();
    s.mGui.mManager->mLastMouseX = 300;
    s.mGui.mManager->mLastMouseY = 300;
    s.Mouse(kInputMouseMove, 300, 300);
    s.Deliver();
    EXPECT_EQ(s.States(), "000");
    EXPECT_EQ(s.mBar->GetCurrentItem(), s.Item(1));
    s.Press(kKeyRight);
    EXPECT_EQ(s.States(), "001");
}

TEST(MenuBar, OnlyAnOrdinaryEntryIsChosenAndClosesTheMenus)
{
    BarScene s;
    s.ClickItem(1);
    ASSERT_EQ(s.Open(), "E");
    // The entry with a submenu and the disabled one choose nothing.
    s.Choose(s.mEdit.get(), 1);
    s.Choose(s.mEdit.get(), 2);
    EXPECT_TRUE(s.mSelection->mChosen.empty());
    EXPECT_NE(s.Open(), "-");
    s.Choose(s.mEdit.get(), 0);
    EXPECT_EQ(s.mSelection->mChosen, (std::vector<int>{3}));
    EXPECT_EQ(s.Open(), "-");
    // The menu's closing leaves the bar idle.
    EXPECT_EQ(s.mBar->GetState(), kMenuBarIdle);
}

TEST(MenuBar, AnEntryWithItsOwnListenerHearsTheChoiceItself)
{
    BarScene s;
    const SmartPtr<SelectionListener> own(new SelectionListener());
    s.mHelp->GetItem(0);
    static_cast<MenuItem*>(s.mHelp->GetItem(0))->mListener = own.get();
    s.ClickItem(2);
    ASSERT_EQ(s.Open(), "H");
    s.Choose(s.mHelp.get(), 0);
    EXPECT_EQ(own->mChosen, (std::vector<int>{6}));
    EXPECT_TRUE(s.mSelection->mChosen.empty());
}

} // namespace
} // namespace QORAPI
