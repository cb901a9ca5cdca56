/*
 * Builds a dialog with a panel behind its content, and a modal message box that sizes itself
 * around its text and buttons. The message box constructor does all measuring and placing, so the
 * box has its final size before PrepareWindow creates a window of that size. DoDialog then runs
 * the window's modal loop, closes the window and hands back the result; Msg wraps construction and
 * run in one call.
 */
#include "MSDialog.h"

#include "ChildLayout.h"
#include "GroupLayout.h"
#include "MSFrame.h"

#include <algorithm>

namespace QORAPI {

namespace {

// The creation style of a message box window.
constexpr int kMessageBoxStyle = 0x59;
constexpr int kMinMessageWidth = 140;
constexpr int kMaxMessageWidth = 400;
constexpr int kMinButtonWidth = 80;
constexpr int kMargin = 10;
constexpr int kButtonGap = 10;

} // namespace

MSDialog::MSDialog()
{
    // The panel is added in the base constructor, so it is a child before whatever a derived class
    // adds, and the layout instruction ties its size to the dialog's.
    const SmartPtr<MSDlgBack> back(new MSDlgBack());
    AddChild(back.get());
    AddChildLayout(new ChildLayoutInstruction(kLayoutSameSize, back.get(), this, 0, 0, 0, 0), 0);
}

MSDialog::~MSDialog() = default;

MSMessageBox::MSMessageBox(const GUIString& title, const GUIString& text, const GUIString& button1,
                           const GUIString& button2, const GUIString& button3)
    : mTitle(title)
{
    const GUIString& message = text.empty() ? title : text;
    mTextLabel = new MSLabel(message);
    mTextLabel->SetHorzAlign(1);
    mTextLabel->SetWrap(true);
    mTextLabel->SetAdjustHeightToFitText(true);
    mButton1 = new MSButton(button1.empty() ? GUIString("Ok") : button1);
    mButton2 = new MSButton(button2);
    mButton3 = new MSButton(button3);
    // A third caption without a second one is ignored, so the shown buttons are a run from the
    // first with no hole.
    const bool show2 = !button2.empty();
    const bool show3 = show2 && !button3.empty();

    // All three buttons take part in the size matching, even those that are not shown later.
    SameSizeLayout same(true, true);
    same.Add(mButton1.get());
    same.Add(mButton2.get());
    same.Add(mButton3.get());
    same.Execute(this);

    const int messageWidth =
        std::clamp(mTextLabel->CaptionWidth(), kMinMessageWidth, kMaxMessageWidth);
    // Only the first button is widened to the minimum here; the others copy its size when they are
    // placed below.
    const int buttonWidth = std::max(mButton1->GetWidth(), kMinButtonWidth);
    mButton1->SetSize(buttonWidth, mButton1->GetHeight());

    SetDefaultButton(mButton1.get());
    MSButton* const buttons[] = {mButton1.get(), mButton2.get(), mButton3.get()};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetButtonFlags(kButtonEndDialog, true);
        buttons[i]->SetControlId(i + 1);
    }
    // The count of shown buttons is also the id of the last one, and that id is what Escape is set
    // to end with: 2 for a box with two buttons.
    const int shown = show3 ? 3 : show2 ? 2 : 1;
    SetEndOnEscape(shown);

    // Three buttons 80 wide give 3 * 80 + 2 * 20 = 280, so with a message of 200 the box becomes
    // 300 wide.
    const int row = shown * buttonWidth + (shown - 1) * 2 * kButtonGap;
    const int width = std::max(messageWidth, row) + 2 * kMargin;
    SetSize(width, GetHeight());

    AddChild(mTextLabel.get());
    // The label needs its final width before its height is fitted, since the wrapping depends on
    // the width; the buttons' top follows from that height.
    mTextLabel->SetPosSize(kMargin, kMargin, width - 2 * kMargin, mTextLabel->GetHeight());
    mTextLabel->AdjustHeightToFitText();
    const int top = mTextLabel->GetY() + mTextLabel->GetHeight() + 20;
    AddChild(mButton1.get());
    mButton1->SetPos(mButton1->GetX(), top);
    const SmartPtr<CenterLayout> center(new CenterLayout(true, false, nullptr));
    center->Add(mButton1.get());
    for (int i = 1; i < shown; ++i) {
        const MSButton* const before = buttons[i - 1];
        AddChild(buttons[i]);
        buttons[i]->SetPosSize(before->GetX() + before->GetWidth() + kButtonGap, top,
                               before->GetWidth(), before->GetHeight());
        center->Add(buttons[i]);
    }
    AddChildLayout(center.get(), 0);
    // The height is known only now that the buttons have their place; the centring runs after it,
    // on the final size.
    SetSize(width, mButton1->GetY() + mButton1->GetHeight() + kMargin);
    center->Execute(this);
}

MSMessageBox::~MSMessageBox() = default;

SmartPtr<Window> MSMessageBox::PrepareWindow(Window* const parent)
{
    SmartPtr<Window> window(CreateNativeWindow());
    window->SetParent(parent);
    window->SetTitle(mTitle);
    window->mStyle = kMessageBoxStyle;
    // The parent, title and style are set before the window is created, and the box joins it
    // before the first button asks for the focus.
    window->Create(QORRectangle(0, 0, GetWidth(), GetHeight()));
    window->AddComponent(this);
    mButton1->RequestFocus();
    return window;
}

int MSMessageBox::DoDialog(Window* const parent)
{
    // This reference is declared before the window's and so released after it, which keeps the box
    // alive until the window has been closed and let go.
    const SmartPtr<MSMessageBox> keep(this);
    const SmartPtr<Window> window = PrepareWindow(parent);
    const int result = window->RunDialog(this);
    window->Close();
    return result;
}

int MSMessageBox::Msg(Window* const parent, const GUIString& title, const GUIString& text,
                      const GUIString& button1, const GUIString& button2, const GUIString& button3)
{
    const SmartPtr<MSMessageBox> box(new MSMessageBox(title, text, button1, button2, button3));
    return box->DoDialog(parent);
}

} // namespace QORAPI
