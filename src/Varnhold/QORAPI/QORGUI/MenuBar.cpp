/*
 * Runs the menu bar as a state machine: idle, hot with an item highlighted, or open with that
 * item's popup. Mouse and key handlers set mState and mCurrent and then call CheckItem, which
 * moves the highlight and, on an open bar, queues the popup. The popups report back through a
 * listener on the bar, and HandleComponentEvent leaves the open state or passes on the chosen
 * entry. An open bar ignores the item that is already current, so handlers clear mCurrent first
 * when they want its popup opened.
 */
#include "MenuBar.h"

#include "ChildLayout.h"
#include "Font.h"
#include "Graphics.h"
#include "ToolkitKeys.h"
#include "Window.h"
#include "WindowManager.h"

namespace QORAPI {
namespace {

// Any button outside closes (0x7), 0x40, modal (0x100), placed to fit (0x200), event 30 when it
// closes (0x2000).
constexpr int kMenuPopupFlags = 0x2347;
constexpr int kItemSpacing = 1;
constexpr int kItemPadWidth = 10;
constexpr int kItemPadHeight = 4;
constexpr int kItemTextLeft = 3;

uint32_t Scheme(const SystemColor c)
{
    return kSystemColorBase + static_cast<uint32_t>(c);
}

// Opens a menu on a later pass of the loop, once the input that asked for it is handled; a bar
// that has moved on to another menu or closed it by then opens nothing.
class DoPopupEvent : public WindowEventBase
{
public:
    DoPopupEvent(MenuBar* bar, MenuBarItem* item, const PopupParams& params)
        : mBar(bar), mItem(item), mPopup(static_cast<PopupMenu*>(params.mPopup)), mParams(params)
    {}
    void Deliver() override
    {
        if (mWindow == nullptr || mBar->GetState() != kMenuBarOpen ||
            mBar->GetCurrentItem() != mItem.get() || mItem->GetPopup() != mPopup.get())
            return;
        // OpenPopup gets a copy, so the stored parameters stay as they were queued.
        PopupParams params = mParams;
        mWindow->OpenPopup(params);
    }

private:
    // The event is delivered later, so it holds the bar, the item and the popup itself to keep
    // them alive until then.
    SmartPtr<MenuBar> mBar;
    SmartPtr<MenuBarItem> mItem;
    SmartPtr<PopupMenu> mPopup;
    PopupParams mParams;
};

// The window manager's "Menu" font: the item's own manager once it is in a window, the default
// one before.
Font* MenuFont(const Component& c)
{
    if (Font* const font = c.GetNamedFont("Menu"))
        return font;
    WindowManager* const manager = WindowManager::mDefaultWindowManager;
    return manager != nullptr ? manager->GetNamedFont("Menu") : nullptr;
}

} // namespace

// MenuBarItem.

MenuBarItem::MenuBarItem()
{
    mFont = MenuFont(*this);
}

MenuBarItem::~MenuBarItem() = default;

void MenuBarItem::SetText(const GUIString& text)
{
    mText = text;
    // An item made before a window manager existed has no font yet and gets another try here.
    if (!mFont)
        mFont = MenuFont(*this);
    const int width = mFont ? mFont->GetStringWidth(text, 0, text.length()) : 0;
    const int height = mFont ? mFont->GetHeight() : 0;
    // A text 30 wide in a font 12 high makes a 40 x 16 item; without a font the item is 10 x 4.
    SetSize(width + kItemPadWidth, height + kItemPadHeight);
}

void MenuBarItem::SetMenuBarState(const MenuBarState state)
{
    mState = state;
    Invalidate();
}

void MenuBarItem::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    g.SetColor(Scheme(kColor3DFace));
    g.FillRect(0, 0, w, h);
    if (mState != kMenuBarIdle && w > 0 && h > 0) {
        // Hot draws a raised edge, open a sunken one with the two colours swapped.
        const bool raised = mState == kMenuBarHot;
        g.SetColor(Scheme(raised ? kColor3DHilight : kColor3DShadow));
        g.DrawLine(0, 0, w - 1, 0);
        g.DrawLine(0, 0, 0, h - 1);
        g.SetColor(Scheme(raised ? kColor3DShadow : kColor3DHilight));
        g.DrawLine(0, h - 1, w - 1, h - 1);
        g.DrawLine(w - 1, 0, w - 1, h - 1);
    }
    if (mFont) {
        g.SetFont(mFont.get());
        g.SetColor(Scheme(kColorButtonText));
        g.DrawString(mText, kItemTextLeft, (h - mFont->GetHeight()) / 2);
    }
}

// MenuBar.

MenuBar::MenuBar() : mBackground(static_cast<int>(Scheme(kColor3DFace)), -1)
{
    SetComponentFlags(kComponentWantFocus, true);
}

MenuBar::~MenuBar()
{
    // The popups may outlive the bar: their listeners must not reach it.
    for (MenuBarItem* const item : mItems)
        if (item->GetPopup() != nullptr && item->GetPopup()->GetListener() != nullptr)
            item->GetPopup()->AddListener(nullptr);
}

MenuBarItem* MenuBar::AddItem(const GUIString& text, PopupMenu* popup)
{
    const SmartPtr<MenuBarItem> item(new MenuBarItem());
    if (mItems.empty()) {
        // The zero size is only temporary: SetText below gives the item its real one.
        item->SetPosSize(2, 2, 0, 0);
    } else {
        const MenuBarItem* const last = mItems.back();
        // After a first item at x = 2 that is 40 wide, the next one starts at 2 + 40 + 1 = 43.
        item->SetPosSize(last->GetX() + last->GetWidth() + kItemSpacing, last->GetY(), 0, 0);
    }
    // The id is the item's index in mItems, taken before the push_back; KeyDown steps from item to
    // item with it.
    item->SetControlId(static_cast<int>(mItems.size()));
    item->SetText(text);
    // An item without a given popup gets an empty one that the caller can fill through GetPopup.
    const SmartPtr<PopupMenu> menu(popup != nullptr ? popup : new PopupMenu());
    const SmartPtr<ComponentListener> forward(new ComponentListenerComp(this));
    menu->AddListener(forward.get());
    item->SetPopup(menu.get());
    mItems.push_back(item.get());
    AddChild(item.get());
    return item.get();
}

void MenuBar::AddSeperator(Component* separator)
{
    const SmartPtr<Component> line(separator != nullptr ? separator : new MSSeperator(2));
    Fn2F6140(line.get(), kLayoutSameWidth | kLayoutSameBottom, this, 0, 0, 0, 0, 0);
    AddChild(line.get());
}

void MenuBar::ClosePopupOf(MenuBarItem* const item)
{
    // Does nothing for a null item, an item without a popup or a bar outside a window, so callers
    // need not check.
    Window* const root = GetRoot();
    if (item != nullptr && item->GetPopup() != nullptr && root != nullptr)
        root->ClosePopup(item->GetPopup());
}

// Makes the component the current item in the way the present state asks for. It may be null or a
// child that is not an item, such as a separator. Callers set mState first, since it decides
// between a mere highlight and an opened popup.
void MenuBar::CheckItem(Component* const component)
{
    auto* const item = dynamic_cast<MenuBarItem*>(component);
    if (mState != kMenuBarOpen) {
        if (mCurrent != nullptr && mCurrent != component)
            mCurrent->SetMenuBarState(kMenuBarIdle);
        // With nothing under the mouse the highlight goes but mCurrent stays, so the arrow keys
        // can go on from that item.
        if (component == nullptr)
            return;
        mCurrent = item;
        // The bar is hot while an item is highlighted.
        mState = mCurrent != nullptr ? kMenuBarHot : kMenuBarIdle;
        if (mCurrent != nullptr)
            mCurrent->SetMenuBarState(kMenuBarHot);
        return;
    }
    // On an open bar, gaps, separators and the current item change nothing, so the menu stays
    // while the mouse crosses them.
    if (item == nullptr || item == mCurrent)
        return;
    if (mCurrent != nullptr) {
        mCurrent->SetMenuBarState(kMenuBarIdle);
        ClosePopupOf(mCurrent);
    }
    mCurrent = item;
    item->SetMenuBarState(kMenuBarOpen);
    PopupMenu* const popup = item->GetPopup();
    Window* const root = GetRoot();
    if (popup == nullptr || root == nullptr)
        return;
    int x = item->GetX();
    int y = item->GetY() + item->GetHeight();
    // The popup's corner is the item's bottom left, turned from bar to window coordinates.
    LocalToRoot(x, y);
    popup->Reset();
    PopupParams params(popup, kMenuPopupFlags, this, x, y);
    params.mExempt = this;
    // The rectangle spans the item's own rows in the window: for y = 18 and an item 16 high it
    // starts at 2 and ends at 18.
    params.mAvoidRect = QORRectangle(0, y - item->GetHeight(), 0, item->GetHeight());
    root->QueueEvent(new DoPopupEvent(this, item, params));
}

void MenuBar::Paint(Graphics& g)
{
    if (GetPaintState() == kPaintFull)
        mBackground.Paint(g, 0, 0, GetWidth(), GetHeight(), 0, 0);
    Container::Paint(g);
}

void MenuBar::MouseMove(const int x, const int y)
{
    Container::MouseMove(x, y);
    // A move to the same spot is ignored, so a resting mouse does not take the highlight back from
    // an item chosen with the keys.
    if (x == mLastX && y == mLastY)
        return;
    mLastX = x;
    mLastY = y;
    CheckItem(GetMouseChild());
}

void MenuBar::MouseDrag(const int x, const int y)
{
    if (mState != kMenuBarOpen) {
        Container::MouseDrag(x, y);
        return;
    }
    // On an open bar a drag looks up the child under the mouse itself, so sliding along with the
    // button held switches menus.
    UpdateMouseChild(x, y);
    CheckItem(GetMouseChild());
}

// A left press on an item opens its menu, or closes the open one and leaves the pressed item
// highlighted. A press elsewhere on the bar only takes the focus.
void MenuBar::MouseDown(const int x, const int y, const int button)
{
    Container::MouseDown(x, y, button);
    if (button != 0)
        return;
    RequestFocus();
    Component* const child = GetMouseChild();
    if (dynamic_cast<MenuBarItem*>(child) == nullptr)
        return;
    if (mState == kMenuBarOpen) {
        // The state changes before the popup closes, so the close report does not count as the end
        // of an open menu and CheckItem below only highlights.
        mState = kMenuBarHot;
        ClosePopupOf(mCurrent);
    } else {
        // Without this, CheckItem would find the hovered item already current and return without
        // opening it.
        mCurrent = nullptr;
        mState = kMenuBarOpen;
        // The release of this press would land in the modal menu: it is handed over now.
        if (Window* const root = GetRoot()) {
            const SmartPtr<MouseEvent> up(new MouseEvent());
            up->mType = kInputMouseUp;
            int rx = x;
            int ry = y;
            LocalToRoot(rx, ry);
            up->mX = rx;
            up->mY = ry;
            up->mButton = 0;
            up->mModifiers = root->mModifiers;
            // The release is queued ahead of the popup event, which CheckItem queues below.
            root->QueueEvent(up.get());
        }
    }
    CheckItem(child);
}

void MenuBar::MouseExit()
{
    Container::MouseExit();
    // The item of an open menu keeps its look when the mouse leaves for the popup.
    if (mState != kMenuBarOpen && mCurrent != nullptr)
        mCurrent->SetMenuBarState(kMenuBarIdle);
}

// F10 switches the bar on at the first item, or off from any state. Other keys count only while
// there is a current item; the open popup is offered them first, and the bar handles what it does
// not take.
bool MenuBar::KeyDown(const int key)
{
    if (key == kKeyF10) {
        if (mCurrent == nullptr) {
            if (mItems.empty())
                return false;
            CheckItem(mItems.front());
            mState = kMenuBarHot;
            return true;
        }
        if (mState == kMenuBarOpen)
            ClosePopupOf(mCurrent);
        mState = kMenuBarIdle;
        mCurrent->SetMenuBarState(kMenuBarIdle);
        mCurrent = nullptr;
        return true;
    }
    if (mCurrent == nullptr || mItems.empty())
        return false;
    if (mState == kMenuBarOpen) {
        if (mCurrent->GetPopup() != nullptr && mCurrent->GetPopup()->TryKeyDown(key))
            return true;
    } else {
        mState = kMenuBarHot;
    }
    const int n = static_cast<int>(mItems.size());
    // The index is read here because the Down and Enter case may clear mCurrent before it is used.
    int i = mCurrent->GetControlId();
    switch (key) {
    // Both directions wrap: with three items, right from 2 goes to 0 and left from 0 goes to 2.
    case kKeyRight: i = i + 1 < n ? i + 1 : 0; break;
    case kKeyLeft: i = i > 0 ? i - 1 : n - 1; break;
    case kKeyEscape:
        // Leaving the open state first lets CheckItem below highlight the item again instead of
        // reopening its menu.
        mState = kMenuBarHot;
        ClosePopupOf(mCurrent);
        break;
    case kKeyDown:
    case kKeyEnter:
        // Clearing mCurrent makes the same item count as new, so CheckItem queues its popup.
        if (mState == kMenuBarHot) {
            mCurrent->SetMenuBarState(kMenuBarIdle);
            mCurrent = nullptr;
            mState = kMenuBarOpen;
        }
        break;
    default: break;
    }
    // Covers an item whose control id was changed after AddItem.
    if (i < 0 || i >= n)
        i = 0;
    CheckItem(mItems[static_cast<size_t>(i)]);
    // A menu reached by key starts with its first entry selected; an empty one has nothing to
    // select.
    if (mState == kMenuBarOpen && mCurrent != nullptr && mCurrent->GetPopup() != nullptr &&
        mCurrent->GetPopup()->GetItemCount() > 0)
        mCurrent->GetPopup()->SetSelItem(0, true);
    return true;
}

void MenuBar::HandleComponentEvent(ComponentEvent* const event)
{
    if (event->mEventType == ComponentEvent_PopupClosed && mState == kMenuBarOpen) {
        // A report from another popup is dropped, as when the bar has already moved on to the next
        // item.
        if (mCurrent != nullptr && mCurrent->GetPopup() == event->mControl) {
            // This must precede MouseExit, which removes the highlight only when the bar is not
            // open.
            mState = kMenuBarIdle;
            Window* const root = GetRoot();
            if (root != nullptr && root->mMouseInside)
                MouseAt();
            else
                MouseExit();
        }
        return;
    }
    if (event->mEventType == ComponentEvent_ListItemUp) {
        const auto* const click = dynamic_cast<const ListItemClickedEvent*>(event);
        auto* const entry =
            click != nullptr ? dynamic_cast<MenuItem*>(click->mItem.get()) : nullptr;
        // Entries with a submenu and disabled ones end here without an event, and the menu stays
        // open.
        if (entry != nullptr && !entry->mSubMenu && !entry->mDisabled) {
            // The selection goes out before the popup is closed.
            DeliverEvent(new MenuItemSelectedEvent(event->mControl, entry), false);
            if (Window* const root = GetRoot())
                root->ClosePopup(nullptr);
        }
        return;
    }
    Component::HandleComponentEvent(event);
}

// MenuItemSelectedEvent.

MenuItemSelectedEvent::MenuItemSelectedEvent(Component* const source, MenuItem* const item)
    : ComponentEvent(source, ComponentEvent_MenuItemSelected), mItem(item)
{}

MenuItemSelectedEvent::~MenuItemSelectedEvent() = default;

void MenuItemSelectedEvent::Deliver()
{
    // An entry with its own listener gets the event there alone; otherwise it takes the usual way
    // of the base class.
    if (mItem && mItem->mListener) {
        mItem->mListener->HandleComponentEvent(this);
        return;
    }
    ComponentEvent::Deliver();
}

} // namespace QORAPI
