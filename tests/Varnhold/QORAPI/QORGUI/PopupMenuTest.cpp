#include "PopupMenu.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "PaintRecorder.h"
#include "ToolkitKeys.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// Notes the id of every chosen menu item (kind 24 with the left button).
class ChoiceListener : public ComponentListener
{
public:
    void HandleComponentEvent(ComponentEvent* const event) override
    {
        if (event->mEventType != ComponentEvent_ListItemUp)
            return;
        const auto* const click = static_cast<ListItemClickedEvent*>(event);
        const auto* const item = dynamic_cast<const MenuItem*>(click->mItem.get());
        mChoices.push_back(item != nullptr ? item->mId : -1);
    }
    std::vector<int> mChoices;
};

// A menu at (100, 100) in the scene's window on the fixed font (items 17 high, the separator 6):
// Open 1, Save 2, a separator, More 3 (a submenu with A 10 and B 11) and Off 4 (disabled, with a
// submenu of its own).
struct MenuScene : ControlScene
{
    MenuScene()
    {
        mGui.mManager->SetPopupsInOwnWindow(false);
        mFont = new FixedFont();
        mChoice = new ChoiceListener();
        mMenu = NewMenu();
        mMenu->AddItem(GUIString("Open"), 1);
        mMenu->AddItem(GUIString("Save"), 2);
        mMenu->AddSeperator();
        mMore = mMenu->AddItem(GUIString("More"), 3);
        mOff = mMenu->AddItem(GUIString("Off"), 4);
        mSub = NewMenu();
        mSub->AddItem(GUIString("A"), 10);
        mSub->AddItem(GUIString("B"), 11);
        mMore->mSubMenu = mSub;
        mOffSub = NewMenu();
        mOffSub->AddItem(GUIString("C"), 12);
        mOff->mSubMenu = mOffSub;
        mOff->mDisabled = true;
        mMenu->Reset();
        PopupParams p(mMenu.get(), PopupFlag_NotifyClose, nullptr, 100, 100);
        mWindow->OpenPopup(p);
        Deliver();
    }
    SmartPtr<PopupMenu> NewMenu()
    {
        SmartPtr<PopupMenu> menu(new PopupMenu());
        menu->mFont = mFont;
        menu->AddListener(mChoice.get());
        return menu;
    }
    // The middle of a row of a menu in window coordinates.
    static void RowPoint(PopupMenu* menu, const int row, int& x, int& y)
    {
        const ListItem* const item = menu->GetItem(row);
        x = menu->mViewRect.x + 10;
        y = menu->mViewRect.y + item->mTop + item->mHeight / 2;
        menu->LocalToRoot(x, y);
    }
    // The pointer moves there; the platform's pointer goes along, so that the window's hover
    // check keeps it inside.
    void MoveTo(PopupMenu* menu, const int row)
    {
        int x = 0;
        int y = 0;
        RowPoint(menu, row, x, y);
        mGui.mManager->mLastMouseValid = true;
        mGui.mManager->mLastMouseX = x;
        mGui.mManager->mLastMouseY = y;
        Mouse(kInputMouseMove, x, y);
        Deliver();
    }
    // A press, a pass, and the release, as the player's hand gives them.
    void PressAndRelease(PopupMenu* menu, const int row)
    {
        int x = 0;
        int y = 0;
        MoveTo(menu, row);
        RowPoint(menu, row, x, y);
        Mouse(kInputMouseDown, x, y, 0);
        Deliver();
        Mouse(kInputMouseUp, x, y, 0);
        Deliver();
    }
    int Selected(const PopupMenu* menu) const { return menu->GetItemPos(menu->GetSelItem()); }
    bool SubShown(const PopupMenu* sub) const { return sub->GetParent() != nullptr; }

    SmartPtr<Font> mFont;
    SmartPtr<ChoiceListener> mChoice;
    SmartPtr<PopupMenu> mMenu;
    SmartPtr<PopupMenu> mSub;
    SmartPtr<PopupMenu> mOffSub;
    MenuItem* mMore = nullptr;
    MenuItem* mOff = nullptr;
};

TEST(PopupMenu, TheFirstReleaseChoosesNothingAndAPressAndReleaseChooseOnce)
{
    MenuScene s;
    ASSERT_NE(s.mMenu->GetParent(), nullptr);
    // The release of the press that opened the menu.
    s.MoveTo(s.mMenu.get(), 1);
    int x = 0;
    int y = 0;
    MenuScene::RowPoint(s.mMenu.get(), 1, x, y);
    s.Mouse(kInputMouseUp, x, y, 0);
    s.Deliver();
    EXPECT_TRUE(s.mChoice->mChoices.empty());
    EXPECT_EQ(s.Selected(s.mMenu.get()), 1);

    s.PressAndRelease(s.mMenu.get(), 1);
    EXPECT_EQ(s.mChoice->mChoices, (std::vector<int>{2}));
    s.PressAndRelease(s.mMenu.get(), 0);
    EXPECT_EQ(s.mChoice->mChoices, (std::vector<int>{2, 1}));
    // The press alone fires nothing.
    MenuScene::RowPoint(s.mMenu.get(), 1, x, y);
    s.Mouse(kInputMouseDown, x, y, 0);
    s.Deliver();
    EXPECT_EQ(s.mChoice->mChoices.size(), 2U);
    EXPECT_EQ(s.Count(ComponentEvent_ListItemDown), 0U);
}

TEST(PopupMenu, ASubmenuOpensAfterTheHoverDelayAndClosesWhenThePointerMovesOn)
{
    MenuScene s;
    s.MoveTo(s.mMenu.get(), 3);
    EXPECT_EQ(s.Selected(s.mMenu.get()), 3);
    s.Run(300);
    EXPECT_FALSE(s.SubShown(s.mSub.get()));
    s.Run(50);
    EXPECT_EQ(s.mMenu->GetOpenSubMenu(), s.mSub.get());
    EXPECT_TRUE(s.SubShown(s.mSub.get()));
    // It opens beside its item.
    EXPECT_GE(s.mSub->GetX(), s.mMenu->GetX() + s.mMenu->GetWidth() - 10);

    // Over the submenu, its parent item stays highlighted.
    s.MoveTo(s.mSub.get(), 1);
    EXPECT_EQ(s.Selected(s.mSub.get()), 1);
    EXPECT_EQ(s.Selected(s.mMenu.get()), 3);
    s.PressAndRelease(s.mSub.get(), 1);
    EXPECT_EQ(s.mChoice->mChoices, (std::vector<int>{11}));

    s.MoveTo(s.mMenu.get(), 0);
    EXPECT_EQ(s.Selected(s.mMenu.get()), 0);
    s.Run(300);
    EXPECT_TRUE(s.SubShown(s.mSub.get()));
    s.Run(50);
    EXPECT_FALSE(s.SubShown(s.mSub.get()));
    EXPECT_EQ(s.mMenu->GetOpenSubMenu(), nullptr);
}

TEST(PopupMenu, ADisabledItemIsHighlightedButNeverOpensItsSubmenu)
{
    MenuScene s;
    s.MoveTo(s.mMenu.get(), 4);
    EXPECT_EQ(s.Selected(s.mMenu.get()), 4);
    s.Run(1000);
    EXPECT_EQ(s.mMenu->GetOpenSubMenu(), nullptr);
    EXPECT_FALSE(s.SubShown(s.mOffSub.get()));
    EXPECT_FALSE(s.mMenu->TryKeyDown(kKeyRight));
}

TEST(PopupMenu, SeparatorsAreNeverSelected)
{
    MenuScene s;
    s.MoveTo(s.mMenu.get(), 2);
    EXPECT_EQ(s.mMenu->GetSelItem(), nullptr);
    s.Run(400);
    EXPECT_EQ(s.mMenu->GetSelItem(), nullptr);
}

TEST(PopupMenu, KeysMoveWithWrapAroundAndOpenAndCloseSubmenus)
{
    MenuScene s;
    struct Step
    {
        int key;
        bool used;
        int row;
    };
    // Down past the separator, past the end back to the first, Up back round to the last.
    const Step steps[] = {{kKeyDown, true, 0},  {kKeyDown, true, 1}, {kKeyDown, true, 3},
                          {kKeyDown, true, 4},  {kKeyDown, true, 0}, {kKeyUp, true, 4},
                          {kKeyUp, true, 3},    {kKeyUp, true, 1},   {kKeyRight, false, 1},
                          {kKeyEnter, false, 1}};
    for (const Step& step : steps) {
        EXPECT_EQ(s.mMenu->TryKeyDown(step.key), step.used) << step.key;
        EXPECT_EQ(s.Selected(s.mMenu.get()), step.row) << step.key;
    }
    EXPECT_TRUE(s.mMenu->TryKeyDown(kKeyDown));
    EXPECT_TRUE(s.mMenu->TryKeyDown(kKeyRight));
    s.Deliver();
    EXPECT_TRUE(s.SubShown(s.mSub.get()));
    EXPECT_EQ(s.Selected(s.mSub.get()), 0);
    // Keys now go to the submenu first.
    EXPECT_TRUE(s.mMenu->TryKeyDown(kKeyDown));
    EXPECT_EQ(s.Selected(s.mSub.get()), 1);
    EXPECT_EQ(s.Selected(s.mMenu.get()), 3);
    EXPECT_TRUE(s.mMenu->TryKeyDown(kKeyLeft));
    s.Deliver();
    EXPECT_FALSE(s.SubShown(s.mSub.get()));
    EXPECT_EQ(s.Selected(s.mMenu.get()), 3);
    EXPECT_TRUE(s.mMenu->TryKeyDown(kKeyRight));
    s.Deliver();
    EXPECT_TRUE(s.mMenu->TryKeyDown(kKeyEscape));
    s.Deliver();
    EXPECT_FALSE(s.SubShown(s.mSub.get()));
    // Resting in keyboard mode opens nothing.
    s.Run(1000);
    EXPECT_FALSE(s.SubShown(s.mSub.get()));
}

TEST(PopupMenu, SizesFollowTheRows)
{
    MenuScene s;
    const SmartPtr<PopupMenu> empty(new PopupMenu());
    empty->mFont = s.mFont;
    empty->AddSeperator();
    EXPECT_GE(empty->GetWidth(), 108);
    EXPECT_EQ(empty->GetItem(0)->mHeight, 6);
    EXPECT_EQ(s.mMore->mHeight, 13 + 4);
    EXPECT_EQ(s.mMore->mWidth, 4 * 7 + 2 + 32);
    EXPECT_EQ(s.mMenu->GetHeight(), 4 * 17 + 6 + 8);
}

TEST(PopupMenu, ASubmenuItemAndASeparatorMatchTheirPicture)
{
    MenuScene s;
    s.mOff->mSubMenu = nullptr;
    // A view 24 wide: the arrow's columns are 16 .. 19 around the row's middle line 8; n marks the
    // menu text colour, S the shadow and H the highlight.
    ArtTarget target(24, 17);
    const SmartPtr<PopupMenu> narrow(new PopupMenu());
    narrow->mFont = s.mFont;
    narrow->AddItem(GUIString(""), 1)->mSubMenu = s.mSub;
    narrow->SetSize(24 + 8, 17 + 8);
    narrow->GetItem(0)->Paint(target.G(), narrow.get());
    const std::vector<std::string> expected = {
        "........................", "........................", "........................",
        "........................", "........................", "................n.......",
        "................nn......", "................nnn.....", "................nnnn....",
        "................nnn.....", "................nn......", "................n.......",
        "........................", "........................", "........................",
        "........................", "........................",
    };
    EXPECT_EQ(target.Art(), expected);

    ArtTarget line(8, 6);
    const SmartPtr<MSSeperator> separator(new MSSeperator(6));
    separator->SetSize(8, 6);
    separator->Paint(line.G());
    EXPECT_EQ(line.Art(), (std::vector<std::string>{"........", "........", "SSSSSSSS", "HHHHHHHH",
                                                    "........", "........"}));
}

} // namespace
} // namespace QORAPI
