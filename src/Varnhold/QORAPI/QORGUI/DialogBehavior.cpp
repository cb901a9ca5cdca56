// The dialog container's keys, events, closing, dragging and default-button bookkeeping.
#include "Dialog.h"

#include "RootContainer.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"
#include "ToolkitKeys.h"

#include <algorithm>

namespace QORAPI {

void Dialog::SetEndOnEscape(const int result)
{
    mEndOnEscape = true;
    mEscapeResult = result;
}

void Dialog::End(const int result)
{
    if (Window* const root = GetRoot())
        root->EndDialog(result, this);
}

bool Dialog::IsFocusedInParent() const
{
    const Container* const parent = GetParent();
    return parent != nullptr && parent->GetFocusChild() == this;
}

void Dialog::SetDefaultButton(Button* const button)
{
    // The old button loses its mark here, while mDlgDefaultButton still points to it; after the
    // assignment it could no longer be reached.
    if (IsFocusedInParent())
        Button::UnSetDialogDefaultButton(mDlgDefaultButton.get());
    mDlgDefaultButton = button;
    if (IsFocusedInParent())
        Button::SetDialogDefaultButton(button);
}

void Dialog::AddedToParent()
{
    Container::AddedToParent();
    if (Container* const parent = GetParent())
        parent->SetFocusChild(this);
}

bool Dialog::ActivateDefaultButton()
{
    Button* const button = mDlgDefaultButton.get();
    // The null test comes first because a dialog may have no default button. A false result makes
    // KeyDown report Enter as unhandled.
    if (button == nullptr || !button->IsEnabled() || !button->IsDefaultButton())
        return false;
    button->Fn2F3440();
    return true;
}

void Dialog::GotFocus()
{
    Button::SetDialogDefaultButton(mDlgDefaultButton.get());
    Container::GotFocus();
}

void Dialog::LostFocus()
{
    Button::UnSetDialogDefaultButton(mDlgDefaultButton.get());
    Container::LostFocus();
}

bool Dialog::KeyDown(const int key)
{
    // The container goes first, so a key it consumes, Enter and Escape included, keeps the dialog
    // from acting on it.
    if (Container::KeyDown(key))
        return true;
    if (key == kKeyEscape) {
        if (!mEndOnEscape)
            return false;
        End(mEscapeResult);
        return true;
    }
    if (key == kKeyEnter)
        return ActivateDefaultButton();
    return false;
}

void Dialog::HandleComponentEvent(ComponentEvent* const event)
{
    if (event->mEventType == ComponentEvent_ButtonPressed) {
        const auto* const button = dynamic_cast<const Button*>(event->mComponent.get());
        if (button != nullptr && button->HasButtonFlags(kButtonEndDialog)) {
            if (Window* const root = GetRoot())
                root->EndDialog(button->GetControlId(), nullptr);
            return;
        }
    } else if (event->mEventType == ComponentEvent_InputReturn) {
        // The event stops here even when no button could be activated.
        ActivateDefaultButton();
        return;
    }
    Container::HandleComponentEvent(event);
}

bool Dialog::CanClose()
{
    if (!Container::CanClose())
        return false;
    const WindowManager* const manager = WindowManager::mDefaultWindowManager;
    // Only the dialog the manager is currently running is ended on close; any other closes like a
    // plain container.
    if (manager == nullptr || manager->GetDialogComponent() != this)
        return true;
    // A running dialog that does not end on Escape refuses to close as well.
    if (!mEndOnEscape)
        return false;
    End(mEscapeResult);
    return true;
}

void Dialog::MouseDown(const int x, const int y, const int button)
{
    Container::MouseDown(x, y, button);
    if (button != 0)
        return;
    RequestFocus();
    Component* const pressed = GetMouseChild();
    if (!mAllowDrag || pressed == nullptr || !pressed->HasComponentFlags(kComponentParentDrag))
        return;
    if (Container* const parent = GetParent()) {
        if (parent->GetChildren().empty() || parent->GetChildren().back().get() != this)
            parent->BringToTop(this);
    }
    mDragging = true;
    // The grip point in the dialog's own coordinates, fixed for the whole drag.
    mDragX = x;
    mDragY = y;
}

void Dialog::MouseDrag(const int x, const int y)
{
    if (!mDragging) {
        Container::MouseDrag(x, y);
        return;
    }
    // Moves the dialog by the pointer's distance from the grip. With the dialog at x 100, a grip
    // at 10 and the pointer at 14, left becomes 104; after the move the same pointer position is
    // 10 again in dialog coordinates.
    int left = x + GetX() - mDragX;
    int top = y + GetY() - mDragY;
    if (mKeepInRoot) {
        if (const RootContainer* const root = GetRootContainer()) {
            // The far edges are limited first and 0 last, so a dialog larger than the root keeps
            // its top left corner inside: 900 wide in an 800 wide root gives -100, then 0.
            left = std::min(left, root->GetWidth() - GetWidth());
            top = std::min(top, root->GetHeight() - GetHeight());
        }
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    if (left == GetX() && top == GetY())
        return;
    Container* const parent = GetParent();
    if (parent != nullptr)
        parent->ChildInvalidated(this);
    QORRectangle whole(0, 0, GetWidth(), GetHeight());
    // Marked once before SetPos and once after it, so that both the uncovered area and the new
    // position are repainted.
    InvalidateRect(whole);
    SetPos(left, top);
    InvalidateRect(whole);
    Invalidate();
}

void Dialog::MouseUp(const int x, const int y, const int button)
{
    Container::MouseUp(x, y, button);
    // Releasing another button leaves a drag running.
    if (button == 0)
        mDragging = false;
}

void Dialog::MouseExit()
{
    Container::MouseExit();
    mDragging = false;
}

void Dialog::Virtual08()
{
    mDragging = false;
    Container::Virtual08();
}

} // namespace QORAPI
