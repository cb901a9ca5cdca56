// The container that the window manager runs as a dialog: Enter presses its default button (also
// when an input box reports Enter), Escape can end it with a fixed result, a button flagged
// EndDialog ends it with the button's control id, it can be dragged by a child flagged
// ParentDrag (kept inside the root when asked), and while it has the focus its default button is
// the class-wide dialog default button.
#pragma once

#include "Button.h"
#include "Container.h"

#include <cstdint>

namespace QORAPI {

class Dialog : public Container
{
public:
    Dialog();
    ~Dialog() override;

    void Virtual08() override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseDrag(int x, int y) override;
    void GotFocus() override;
    void LostFocus() override;
    bool KeyDown(int key) override;
    bool CanClose() override;
    void HandleComponentEvent(ComponentEvent* event) override;
    // A dialog is a focus root, so its own focus request does nothing: joining a parent, it
    // takes that parent's keyboard focus.
    void AddedToParent() override;

    // The layout key "ENDONESCAPE".
    void SetEndOnEscape(int result);
    // The layout key "DONTENDONESCAPE".
    void SetDontEndOnEscape() { mEndOnEscape = false; }
    // The layout key "DEFAULTBUTTON".
    // While the dialog has its parent's focus the button becomes the dialog default at once.
    void SetDefaultButton(Button* button);
    Button* GetDefaultButton() const { return mDlgDefaultButton.get(); }
    // The layout keys "ALLOWDRAG" and "KEEPINROOT".
    void SetAllowDrag(const bool allow) { mAllowDrag = allow; }
    void SetKeepInRoot(const bool keep) { mKeepInRoot = keep; }
    // Activates the default button when it is enabled and the current default; false otherwise.
    bool ActivateDefaultButton();

    int32_t mDragX = 0;
    int32_t mDragY = 0;
    bool mDragging = false;
    bool mAllowDrag = true;
    bool mKeepInRoot = true;
    bool mEndOnEscape = false;
    int32_t mEscapeResult = -1;
    SmartPtr<Button> mDlgDefaultButton;

private:
    bool IsFocusedInParent() const;
    // Ends the dialog through its root window.
    void End(int result);
};

} // namespace QORAPI
