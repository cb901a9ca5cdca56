// Popup menus: a list shown as a popup whose rows are menu items (a text with an optional icon,
// an id, an optional submenu and a disabled flag) and separators. The row under the pointer is
// highlighted, a submenu opens once the pointer has rested 350 ms on its item, the arrow keys move
// through the items and into and out of submenus, and a choice is the list's button-up row event
// (kind 24). The menu never closes itself: its owner reacts to kind 24 and closes the popup.
#pragma once

#include "Component.h"
#include "ListArea.h"
#include "ListItem.h"

#include <cstdint>

namespace QORAPI {

class NativeImage;
class PopupMenu;

class MenuItem : public TextListItem
{
public:
    MenuItem(const GUIString& text, Image* icon, ComponentListener* listener, int id);
    ~MenuItem() override;

    void Paint(Graphics& g, ListArea* list) override;
    void CalcDimensions(ListArea* list) override;

    SmartPtr<PopupMenu> mSubMenu;
    int32_t mId;
    bool mDisabled = false;
    SmartPtr<ComponentListener> mListener;
};

// The etched line between groups of menu items; the layout language makes it 6 high.
class MSSeperator : public Component
{
public:
    explicit MSSeperator(int height);
    ~MSSeperator() override;

    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;
};

class PopupMenu : public ListArea
{
public:
    // Milliseconds the pointer rests on an item before its submenu opens.
    static constexpr int kSubMenuDelay = 350;

    PopupMenu();
    ~PopupMenu() override;

    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    bool TimerEvent(int tick) override;
    void HandleComponentEvent(ComponentEvent* event) override;
    void ListSelChangedHook() override;

    MenuItem* AddItem(const GUIString& text, Image* icon, ComponentListener* listener, int id);
    MenuItem* AddItem(const GUIString& text, int id) { return AddItem(text, nullptr, nullptr, id); }
    MenuItem* AddItem(const GUIString& text, ComponentListener* listener, int id)
    {
        return AddItem(text, nullptr, listener, id);
    }
    void AddSeperator();
    // The owner calls this before opening the menu.
    void Reset();
    bool TryKeyDown(int key);
    void CheckSubMenu();
    void EndSubMenu();
    PopupMenu* GetOpenSubMenu() const { return mOpenSubMenu.get(); }

    SmartPtr<PopupMenu> mOpenSubMenu;
    SmartPtr<ListItem> mOpenItem;
    int32_t mMouseUpCount = 0;
    int32_t mHoverTime = 0;
    int32_t mLastMouseX = INT32_MIN;
    int32_t mLastMouseY = INT32_MIN;
    bool mKeyboardMode = false;

private:
    // Selects the submenu's first selectable row with notification.
    static void SelectFirst(PopupMenu* menu);
};

} // namespace QORAPI
