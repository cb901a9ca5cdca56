/*
 * Draws menu rows and separators and runs a chain of nested submenus for both pointer and keys. A
 * selection change restarts the hover timer, and when it runs out CheckSubMenu records the new
 * submenu and queues the event that opens its popup. Keys go the other way: TryKeyDown hands each
 * key to the innermost open submenu first, and a menu acts only on what its submenu refused.
 * mOpenSubMenu and mOpenItem are set and cleared together, and mKeyboardMode suspends hover until
 * the pointer really moves.
 */
#include "PopupMenu.h"

#include "Graphics.h"
#include "MSFrame.h"
#include "ToolkitKeys.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"

#include <algorithm>
#include <climits>

namespace QORAPI {

namespace {

// The flags a submenu is opened with.
constexpr int kSubMenuPopupFlags = 0x33C7;
constexpr uint32_t kGreyText = 0x848484;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSelectedGreyText = 0xD0D0D0;

// Opens a submenu on a later pass of the loop, so that the current input is handled first.
class OpenSubMenuEvent : public WindowEventBase
{
public:
    OpenSubMenuEvent(PopupMenu* menu, PopupMenu* owner, const int x, const int y,
                     const QORRectangle& avoid)
        : mMenu(menu), mOwner(owner), mX(x), mY(y), mAvoid(avoid)
    {}
    void Deliver() override
    {
        // The owner may have moved on before this pass.
        if (mWindow == nullptr || mOwner->GetOpenSubMenu() != mMenu.get())
            return;
        // mX and mY are already in the root's coordinates, converted when the event was queued.
        PopupParams params(mMenu.get(), kSubMenuPopupFlags, mOwner.get(), mX, mY);
        params.mAvoidRect = mAvoid;
        mWindow->OpenPopup(params);
    }

    SmartPtr<PopupMenu> mMenu;
    SmartPtr<PopupMenu> mOwner;
    int32_t mX;
    int32_t mY;
    QORRectangle mAvoid;
};

} // namespace

// MenuItem.

MenuItem::MenuItem(const GUIString& text, Image* const icon, ComponentListener* const listener,
                   const int id)
    : TextListItem(text), mId(id), mListener(listener)
{
    mIcon = icon;
}

MenuItem::~MenuItem()
{
    mListener = nullptr;
    mSubMenu = nullptr;
}

void MenuItem::CalcDimensions(ListArea* const list)
{
    TextListItem::CalcDimensions(list);
    // Of the 32 extra pixels, 22 lie left of the text and 10 right of it, room for the submenu
    // arrow at right - 8 to right - 5.
    mWidth += 32;
    mHeight += 4;
}

void MenuItem::Paint(Graphics& g, ListArea* const list)
{
    // A colour of -1 means the row has none of its own and takes the list's.
    uint32_t color = static_cast<uint32_t>(mColor == -1 ? list->GetTextColor() : mColor);
    if (mIcon)
        g.DrawImage(mIcon.get(), 2, std::max(0, (mHeight - mIcon->GetHeight()) / 2));
    if (mSelected != 0) {
        g.SetColor(static_cast<unsigned int>(list->mSelColor.GetBackgroundColor(g)));
        // With an icon the highlight starts at 20, so the icon drawn before it stays visible in
        // its own framed cell.
        const int x = mIcon ? 20 : 0;
        const int width =
            list->HasListFlags(kListFullRowSelect) ? std::max(list->mPaintWidth, mWidth) : mWidth;
        g.FillRect(x, 0, width - x, mHeight);
        if (mIcon) {
            g.SetColor(kSystemColorBase + kColor3DHilight);
            g.DrawRect(0, 0, 20, mHeight);
            g.SetColor(kSystemColorBase + kColor3DShadow);
            g.DrawLine(19, 0, 19, mHeight - 1);
            g.DrawLine(0, mHeight - 1, 19, mHeight - 1);
        }
        color = static_cast<uint32_t>(list->mSelColor.GetForegroundColor(g, color));
    }
    Font* const font = mFont ? mFont.get() : list->mFont.get();
    g.SetFont(font);
    const int y = (mHeight - (font != nullptr ? font->GetHeight() : 0)) / 2;
    if (mDisabled) {
        // The white copy, one pixel right and down, must come before the grey text that covers it.
        // On the highlight there is no such copy, just a lighter grey.
        if (mSelected == 0) {
            g.SetColor(kWhite);
            g.DrawString(mText, 23, y + 1);
            color = kGreyText;
        } else {
            color = kSelectedGreyText;
        }
    }
    g.SetColor(color);
    g.DrawString(mText, 22, y);
    if (!mSubMenu)
        return;
    const int right = list->VisibleWidth();
    const int mid = mHeight / 2;
    const bool etched = mDisabled && mSelected == 0;
    // Draws a triangle pointing right: with right = 100 and mid = 10, the columns go from x = 95
    // (y = 10 alone) to x = 92 (y = 7 to 13).
    for (int i = 0; i < 4; ++i) {
        g.DrawLine(right - 5 - i, mid - i, right - 5 - i, mid + i);
        if (etched && i < 3) {
            g.SetColor(kWhite);
            g.DrawLine(right - 5 - i, mid + i + 1, right - 5 - i, mid + i + 2);
            g.SetColor(kGreyText);
        }
    }
    if (etched)
        g.SetPixel(right - 4, mid + 1, kWhite);
}

// MSSeperator.

MSSeperator::MSSeperator(const int height)
{
    SetSize(GetWidth(), height);
}

MSSeperator::~MSSeperator() = default;

void MSSeperator::GetDesiredSize(int& w, int& h)
{
    w = 100;
    h = 6;
}

void MSSeperator::Paint(Graphics& g)
{
    Component::Paint(g);
    const int h = GetHeight() / 2;
    g.SetColor(kSystemColorBase + kColor3DShadow);
    // Keeps the two lines adjacent at any height: 6 gives dark at 2 and light at 3, while 2 gives
    // 0 and 1.
    const int dark = h < 2 ? 0 : h - 1;
    g.DrawLine(0, dark, GetWidth(), dark);
    g.SetColor(kSystemColorBase + kColor3DHilight);
    const int light = h < 2 ? 1 : h;
    g.DrawLine(0, light, GetWidth(), light);
}

// PopupMenu.

PopupMenu::PopupMenu()
{
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager) {
        if (Font* const font = manager->GetNamedFont("Menu"))
            mFont = font;
    }
    // kListSelOnlyWhenOver does not stay on: it is cleared while a submenu is open and set again
    // by EndSubMenu or MouseMove.
    SetListFlags(kListSelOver | kListSelOnlyWhenOver | kListKeyMoveWrapAround, true);
    SetBackground(Background(new MSPopup()));
    mTextColor = kSystemColorBase + kColorMenuText;
    SetBorderPadding(4, 4, 4, 4);
}

PopupMenu::~PopupMenu()
{
    mOpenItem = nullptr;
    mOpenSubMenu = nullptr;
}

MenuItem* PopupMenu::AddItem(const GUIString& text, Image* const icon,
                             ComponentListener* const listener, const int id)
{
    // Holds the item during the calls below; the raw pointer returned carries no reference of its
    // own.
    const SmartPtr<MenuItem> item(new MenuItem(text, icon, listener, id));
    InsertItem(item.get(), -1);
    SetSizeEqualToTotal(-1, -1);
    return item.get();
}

void PopupMenu::AddSeperator()
{
    const SmartPtr<ComponentListItem> row(new ComponentListItem(new MSSeperator(6), true));
    row->mSelectable = 0;
    InsertItem(row.get(), -1);
    SetSizeEqualToTotal(100, -1);
}

void PopupMenu::Reset()
{
    // Only forgets the submenu, without closing its popup as EndSubMenu does. It goes before the
    // selection so that a selection hook run from here finds no open submenu.
    mOpenSubMenu = nullptr;
    mOpenItem = nullptr;
    SetSelItem(-1, true);
}

void PopupMenu::ListSelChangedHook()
{
    // Each selection change starts the wait again from zero.
    mHoverTime = 0;
    if (mKeyboardMode)
        return;
    // Another row is selected now: the submenu loses its highlight at once but stays open until
    // the timer reaches CheckSubMenu.
    if (mOpenSubMenu && GetSelItem() != mOpenItem.get())
        mOpenSubMenu->SetSelItem(-1, true);
    RequestTimer(true);
}

// Returns true while the wait goes on. With ticks of 100 the sums 100, 200 and 300 return true;
// 400 passes the 350 limit, runs CheckSubMenu and returns false.
bool PopupMenu::TimerEvent(const int tick)
{
    if (mKeyboardMode)
        return false;
    mHoverTime += tick;
    if (mHoverTime < kSubMenuDelay)
        return true;
    CheckSubMenu();
    return false;
}

// Makes the open submenu match the selected row, closing the old one before opening another. The
// hover timer and the Right key both come here.
void PopupMenu::CheckSubMenu()
{
    mHoverTime = 0;
    auto* const item = dynamic_cast<MenuItem*>(GetSelItem());
    if (item == nullptr) {
        if (mOpenSubMenu)
            EndSubMenu();
        return;
    }
    // Also true for a row without a submenu while none is open, as both pointers are null.
    if (item->mSubMenu.get() == mOpenSubMenu.get())
        return;
    EndSubMenu();
    Window* const root = GetRoot();
    if (!item->mSubMenu || item->mDisabled || root == nullptr)
        return;
    // Lets the parent row stay selected while the pointer is over the submenu. It has to follow
    // EndSubMenu, which sets the flag again in mouse mode.
    SetListFlags(kListSelOnlyWhenOver, false);
    mOpenSubMenu = item->mSubMenu;
    mOpenItem = item;
    const int width = VisibleWidth();
    // The submenu overlaps this menu by two pixels.
    int x = width - 2;
    int y = item->mTop;
    // From content to the menu's own coordinates, then to the root's.
    x += mViewRect.x - mHorzOffset;
    y += mViewRect.y - mVertOffset;
    LocalToRoot(x, y);
    mOpenSubMenu->Reset();
    // Undoes the width - 2 step to get back to the row's left edge: a view 120 wide at x = 4, in a
    // menu at 300 in the root, gives x = 422 and a rectangle from 304, 118 wide.
    const QORRectangle avoid(x - width + 2, y, width - 2, 0);
    // mOpenSubMenu must be set by now, since Deliver compares against it; ending the submenu
    // before delivery thus cancels the opening.
    root->QueueEvent(new OpenSubMenuEvent(mOpenSubMenu.get(), this, x, y, avoid));
}

void PopupMenu::EndSubMenu()
{
    if (!mOpenSubMenu)
        return;
    if (Window* const root = GetRoot())
        root->ClosePopup(mOpenSubMenu.get());
    // In keyboard mode the pointer may be elsewhere, so the flag stays off until MouseMove sets
    // it.
    if (!mKeyboardMode)
        SetListFlags(kListSelOnlyWhenOver, true);
    mOpenSubMenu = nullptr;
    mOpenItem = nullptr;
}

void PopupMenu::HandleComponentEvent(ComponentEvent* const event)
{
    // A selection made inside the submenu selects its parent row again, so the path to it stays
    // highlighted. These events stop here even when nothing is reselected.
    if (event != nullptr && event->mEventType == ComponentEvent_ListSelChanged && mOpenSubMenu &&
        event->mComponent.get() == mOpenSubMenu.get()) {
        if (mOpenSubMenu->GetSelItem() != nullptr && mOpenItem) {
            mOpenItem->mSelected = 1;
            SetSelItem(mOpenItem.get(), false, true);
        }
        return;
    }
    ListArea::HandleComponentEvent(event);
}

void PopupMenu::MouseMove(const int x, const int y)
{
    // A move event without a change of position must not end keyboard mode.
    if (mKeyboardMode && x == mLastMouseX && y == mLastMouseY)
        return;
    mKeyboardMode = false;
    SetListFlags(kListSelOnlyWhenOver, !mOpenSubMenu);
    mLastMouseX = x;
    mLastMouseY = y;
    ListArea::MouseMove(x, y);
}

void PopupMenu::MouseDown(const int x, const int y, const int button)
{
    if (button != 0) {
        ListArea::MouseDown(x, y, button);
        return;
    }
    // The press sets 0, the queued release makes it 1, and the real release makes it 2, the first
    // value that lets MouseUp choose.
    mMouseUpCount = 0;
    Window* const root = GetRoot();
    if (root == nullptr)
        return;
    // A release queued at once ends the window's capture: while the button is held the menu
    // follows the pointer by hover, not by drag.
    int rx = x;
    int ry = y;
    LocalToRoot(rx, ry);
    const SmartPtr<MouseEvent> up(new MouseEvent());
    up->mType = kInputMouseUp;
    up->mX = rx;
    up->mY = ry;
    up->mModifiers = root->mModifiers;
    up->mButton = 0;
    root->QueueEvent(up.get());
}

void PopupMenu::MouseUp(const int x, const int y, const int button)
{
    if (button != 0) {
        ListArea::MouseUp(x, y, button);
        return;
    }
    ++mMouseUpCount;
    // The release queued by a press, and the first release on a menu never pressed in (such as
    // the release of the press that opened it), choose nothing.
    if (mMouseUpCount < 2)
        return;
    ListArea::MouseUp(x, y, button);
}

// Does nothing for a menu without a selectable row.
void PopupMenu::SelectFirst(PopupMenu* const menu)
{
    ListItem* const first = menu->FindSelectableItem(0, false, false);
    if (first == nullptr)
        return;
    first->mSelected = 1;
    menu->mFocusItem = first;
    menu->SetSelItem(first, false, true);
}

bool PopupMenu::TryKeyDown(const int key)
{
    mKeyboardMode = true;
    if (mOpenSubMenu) {
        if (mOpenSubMenu->TryKeyDown(key))
            return true;
        // Reached when the submenu refused the key, so one Escape closes one level: with A, B and
        // C open, C refuses, B closes C and returns true, and A stops there.
        if (key == kKeyEscape || key == kKeyLeft) {
            EndSubMenu();
            return true;
        }
        // A submenu opened by hover has no selection yet; Right moves into it.
        if (key == kKeyRight && mOpenSubMenu->GetSelItem() == nullptr) {
            SelectFirst(mOpenSubMenu.get());
            return true;
        }
        return false;
    }
    if (key == kKeyUp || key == kKeyDown) {
        ListArea::KeyDown(key);
        return true;
    }
    if (key == kKeyRight) {
        // Opens without the hover delay. The first row is selected before the popup shows, because
        // the opening is only queued.
        CheckSubMenu();
        if (mOpenSubMenu) {
            SelectFirst(mOpenSubMenu.get());
            return true;
        }
    }
    return false;
}

} // namespace QORAPI
