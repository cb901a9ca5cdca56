// A horizontal menu bar of the plain look: a row of titled items, each opening a popup menu below
// it. The item under the mouse is raised; a left click opens its menu, and while a menu is open,
// moving or dragging over another item switches to its menu. With an item current, Left and
// Right move between the items (wrapping), Down or Return opens the menu, Escape closes it; F10
// makes the first item current when there is none and leaves the bar when there is. A click on an
// ordinary menu entry becomes a MenuItemSelectedEvent.
#pragma once

#include "Background.h"
#include "Container.h"
#include "GUIString.h"
#include "PopupMenu.h"
#include "WindowEvent.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class Font;

enum MenuBarState : int32_t
{
    // Bar idle, item flat.
    kMenuBarIdle = 0,
    // An item highlighted; item raised.
    kMenuBarHot = 1,
    // A menu open; item pressed.
    kMenuBarOpen = 2,
};

// The key that enters and leaves the bar from the keyboard.
constexpr int kKeyF10 = 0x79;

class MenuBarItem : public Component
{
public:
    MenuBarItem();
    ~MenuBarItem() override;

    void Paint(Graphics& g) override;

    // The size becomes the text's width + 10 by the font's height + 4.
    void SetText(const GUIString& text);
    void SetPopup(PopupMenu* popup) { mPopup = popup; }
    void SetMenuBarState(MenuBarState state);

    PopupMenu* GetPopup() const { return mPopup.get(); }
    const GUIString& GetText() const { return mText; }
    MenuBarState GetMenuBarState() const { return mState; }

private:
    SmartPtr<PopupMenu> mPopup;
    SmartPtr<Font> mFont;
    GUIString mText;
    MenuBarState mState = kMenuBarIdle;
};

class MenuBar : public Container
{
public:
    MenuBar();
    ~MenuBar() override;

    void Paint(Graphics& g) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool KeyDown(int key) override;
    void HandleComponentEvent(ComponentEvent* event) override;

    // A null popup is replaced by a new, empty one; the bar hears every event of the popup.
    MenuBarItem* AddItem(const GUIString& text, PopupMenu* popup);
    // A separator along the bottom edge, as wide as the bar (a new 2-pixel one for null).
    void AddSeperator(Component* separator);
    // Tracks the item under the mouse or chosen by key: raises it, or opens its menu while one is
    // open.
    void CheckItem(Component* component);

    MenuBarState GetState() const { return mState; }
    MenuBarItem* GetCurrentItem() const { return mCurrent; }
    const std::vector<MenuBarItem*>& GetItems() const { return mItems; }

private:
    void ClosePopupOf(MenuBarItem* item);

    std::vector<MenuBarItem*> mItems;
    MenuBarState mState = kMenuBarIdle;
    MenuBarItem* mCurrent = nullptr;
    int32_t mLastX = INT32_MIN;
    int32_t mLastY = INT32_MIN;
    Background mBackground;
};

// A menu entry chosen from a menu bar's menu (event type 25).
class MenuItemSelectedEvent : public ComponentEvent
{
public:
    MenuItemSelectedEvent(Component* source, MenuItem* item);
    ~MenuItemSelectedEvent() override;

    // To the entry's own listener when it has one, else up from the source.
    void Deliver() override;

    SmartPtr<MenuItem> mItem;
};

} // namespace QORAPI
