/*
 * Mouse state (mMouseDownState: 0 up, 1 held but dragged outside, 2 held inside) and the space bar
 * (mSpaceDown) are two press sources that feed ButtonDown and ButtonUp. Activation, whatever
 * starts it, goes through ActivateIfAllowed, which updates the check state, asks HandleActivate
 * and then fires ButtonPressed. Radio groups are not stored: they are found by walking
 * neighbouring siblings. Two static references, shared by all buttons, track the current default
 * button and the one it falls back to when focus leaves. ImageButton turns the resulting state
 * bits into a choice of picture.
 */
#include "Button.h"

#include "Container.h"
#include "NameTable.h"
#include "Graphics.h"
#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
// The arrow keys run from left (37) over up (38) and right to down.
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
// The repeat count at which a held RepeatFire button fires again, and what each repeat costs.
constexpr int32_t kRepeatThreshold = 501;
constexpr int32_t kRepeatStep = 100;
// Re-entering a held RepeatFire button fires at the next tick.
constexpr int32_t kRepeatReenter = 500;

constexpr NamedValue<uint64_t> kFlagNames[] = {
    {"InvalidateOnMouseOver", kButtonInvalidateOnMouseOver},
    {"RepeatFire", kButtonRepeatFire},
    {"Checked", kButtonChecked},
    {"Radio", kButtonRadio},
    {"ActivateDown", kButtonActivateDown},
    {"EndDialog", kButtonEndDialog},
    {"NoActivate", kButtonNoActivate},
    {"WantDefault", kButtonWantDefault},
};

Button* AsRadio(Component* c)
{
    Button* const b = dynamic_cast<Button*>(c);
    return b != nullptr && b->HasButtonFlags(kButtonRadio) ? b : nullptr;
}

} // namespace

const char* const kUnknownButtonFlagText = "Unknown button flag: ";

bool ButtonFlagFromName(const std::string& name, uint64_t& flag)
{
    return LookUpName(kFlagNames, name, flag);
}

SmartPtr<Button> Button::mDefaultButton;
SmartPtr<Button> Button::mDialogDefaultButton;

Button::Button()
{
    SetComponentFlags(kComponentWantTabFocus, true);
}

Button::~Button() = default;

bool Button::HandleActivate()
{
    return true;
}

void Button::SetTextHook(const GUIString&) {}

void Button::SetText(const GUIString& text, const bool invalidate)
{
    SetTextHook(text);
    if (invalidate)
        Invalidate();
}

const GUIString& Button::GetText()
{
    return gEmptyGUIString;
}

// In a radio group the checked button is the one that wants focus. SetStateBits runs this after
// each change, so even a hover change derives the focus flag from the checked bit again.
void Button::ApplyRadioFocus()
{
    if ((mButtonFlags & kButtonRadio) != 0)
        SetComponentFlags(kComponentWantFocus, (mButtonFlags & kButtonChecked) != 0);
}

void Button::SetStateBits(const uint64_t flags, const bool on)
{
    if (on)
        mButtonFlags |= flags;
    else
        mButtonFlags &= ~flags;
    ApplyRadioFocus();
}

void Button::SetButtonFlags(const uint64_t flags, const bool on)
{
    SetStateBits(flags, on);
}

void Button::SetClickSound(Sound* const sound)
{
    if (mClickSound.get() != sound)
        mClickSound = sound;
}

void Button::CopyAttributes(const Button& other)
{
    mButtonFlags = other.mButtonFlags;
    ApplyRadioFocus();
    SetClickSound(other.mClickSound.get());
}

void Button::ActivateIfAllowed()
{
    if (!IsEnabled() || HasButtonFlags(kButtonNoActivate))
        return;
    // A plain button toggles. A radio button can only be turned on this way, so activating a
    // checked one leaves it checked. The state changes before HandleActivate and the event, so
    // both see the new value, and sendEvent is false so that one activation fires one event.
    SetCheck(!(IsChecked() && !HasButtonFlags(kButtonRadio)), false);
    if (HandleActivate())
        FireEvent(ComponentEvent_ButtonPressed, false);
}

// Activates without a press: no click sound and no pressed bit. ComboBox uses it to work its drop
// button from the keyboard.
void Button::Fn2F3440()
{
    ActivateIfAllowed();
}

void Button::ButtonDown()
{
    // Mouse and space can be down together; the second press is ignored, so sound and activation
    // don't repeat.
    if (IsPressed())
        return;
    // Activation runs event handlers that may release this button; the reference keeps it alive
    // until RequestFocus is done.
    const SmartPtr<Button> hold(this);
    if (mClickSound)
        mClickSound->Play();
    SetStateBits(kButtonPressed, true);
    Invalidate();
    if (HasButtonFlags(kButtonRepeatFire)) {
        mRepeatTime = 0;
        RequestTimer(true);
        ActivateIfAllowed();
    }
    if (HasButtonFlags(kButtonActivateDown))
        ActivateIfAllowed();
    RequestFocus();
}

void Button::ButtonUp(bool activate)
{
    // The press ends when the last source lets go: a mouse held inside or a held space bar keeps
    // it. Callers therefore clear their own source first.
    if (!IsPressed() || mMouseDownState == 2 || mSpaceDown)
        return;
    // The mouse is held but was dragged outside, so releasing space now cancels instead of
    // activating.
    if (mMouseDownState == 1)
        activate = false;
    SetStateBits(kButtonPressed, false);
    Invalidate();
    if (HasButtonFlags(kButtonRepeatFire)) {
        RequestTimer(false);
        return;
    }
    if (activate && !HasButtonFlags(kButtonActivateDown))
        ActivateIfAllowed();
}

void Button::ReleaseWithoutActivation()
{
    SetStateBits(kButtonPressed, false);
    Invalidate();
    if (HasButtonFlags(kButtonRepeatFire))
        RequestTimer(false);
}

void Button::MouseDown(int, int, const int button)
{
    if (button != 0)
        return;
    mMouseDownState = 2;
    ButtonDown();
}

void Button::MouseUp(int, int, const int button)
{
    if (button != 0)
        return;
    mMouseDownState = 0;
    ButtonUp(true);
}

void Button::MouseDrag(const int x, const int y)
{
    if (mMouseDownState == 0)
        return;
    if (x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight()) {
        mMouseDownState = 2;
        if (!IsPressed()) {
            ButtonDown();
            // Set after ButtonDown, which resets the count to 0: from 500, a tick of 1 or more
            // reaches the threshold of 501.
            mRepeatTime = kRepeatReenter;
        }
        return;
    }
    mMouseDownState = 1;
    if (IsPressed() && !mSpaceDown)
        ReleaseWithoutActivation();
}

void Button::MouseEnter(const int x, const int y)
{
    Component::MouseEnter(x, y);
    SetStateBits(kButtonMouseOver, true);
    if (HasButtonFlags(kButtonInvalidateOnMouseOver))
        Invalidate();
}

void Button::MouseExit()
{
    Component::MouseExit();
    mMouseDownState = 0;
    if (IsPressed() && !mSpaceDown)
        ReleaseWithoutActivation();
    // The hover bit is tested here and so must be cleared after this.
    if (IsMouseOver() && HasButtonFlags(kButtonInvalidateOnMouseOver))
        Invalidate();
    SetStateBits(kButtonMouseOver, false);
}

void Button::MouseHover(const unsigned long ms)
{
    Component::MouseHover(ms);
}

// With ticks of 20, the 26th brings the count to 520: the button fires and the count drops to 420,
// so it fires again 5 ticks later, at 520. One call fires at most once, however long the tick.
bool Button::TimerEvent(const int tick)
{
    mRepeatTime += tick;
    if (mRepeatTime >= kRepeatThreshold) {
        mRepeatTime -= kRepeatStep;
        ActivateIfAllowed();
    }
    return true;
}

void Button::SetParentKeyboardNav()
{
    if (GetParent() != nullptr)
        GetParent()->SetTabFocusCue(true);
}

bool Button::KeyDown(const int key)
{
    // mSpaceDown filters key repeat: further space events while the key is held fall through and
    // return false.
    if (key == kKeySpace && !mSpaceDown) {
        mSpaceDown = true;
        SetParentKeyboardNav();
        ButtonDown();
        return true;
    }
    if (key == kKeyEnter && IsDefaultButton()) {
        ActivateIfAllowed();
        return true;
    }
    if (key >= kKeyLeft && key <= kKeyDown && HasButtonFlags(kButtonRadio)) {
        SetParentKeyboardNav();
        const bool forward = key == kKeyRight || key == kKeyDown;
        if (Button* const next = GetNextRadio(forward)) {
            const SmartPtr<Button> hold(next);
            next->ActivateIfAllowed();
            next->RequestFocus();
        }
        return true;
    }
    return false;
}

bool Button::KeyUp(const int key)
{
    if (key != kKeySpace)
        return false;
    // Cleared first, since ButtonUp refuses to release while it is set.
    mSpaceDown = false;
    ButtonUp(true);
    return true;
}

void Button::GotFocus()
{
    Component::GotFocus();
    // A focused WantDefault button borrows the default role, so Enter activates it; LostFocus
    // gives the role back to the dialog default.
    if (HasButtonFlags(kButtonWantDefault) && !IsDefaultButton()) {
        if (mDefaultButton)
            mDefaultButton->Invalidate();
        mDefaultButton = this;
        Invalidate();
    }
    Invalidate();
}

void Button::LostFocus()
{
    Component::LostFocus();
    if (mSpaceDown) {
        mSpaceDown = false;
        // Losing focus cancels a space press without activating, unless the mouse still holds the
        // button inside.
        if (mMouseDownState != 2 && IsPressed())
            ReleaseWithoutActivation();
    }
    if (mDefaultButton != mDialogDefaultButton) {
        if (mDefaultButton)
            mDefaultButton->Invalidate();
        mDefaultButton = mDialogDefaultButton;
        if (mDefaultButton)
            mDefaultButton->Invalidate();
    }
    Invalidate();
}

// Only the direct neighbour counts. With siblings radio A, radio B, label, radio C, A and B form a
// group and C stands alone.
Button* Button::GetNextRadio(const bool forward) const
{
    return AsRadio(GetNextSibling(forward, false));
}

Button* Button::GetEndRadio(const bool forward)
{
    Button* end = this;
    while (Button* const next = end->GetNextRadio(forward))
        end = next;
    return end;
}

// Checking a radio button walks its group from the first button to the last, clearing focus flag
// and check on the others. Unchecking one touches no neighbour and may leave the group with none
// checked.
void Button::SetCheck(const bool check, const bool sendEvent)
{
    if (HasButtonFlags(kButtonRadio)) {
        SetComponentFlags(kComponentWantFocus, check);
        if (check) {
            for (Button* b = GetEndRadio(false); b != nullptr; b = b->GetNextRadio(true)) {
                if (b == this)
                    continue;
                b->SetComponentFlags(kComponentWantFocus, false);
                if (b->IsChecked()) {
                    b->SetStateBits(kButtonChecked, false);
                    b->Invalidate();
                }
            }
            RequestFocus();
        }
    }
    // Fired even if the state stays the same, and before this button's own bit changes; the other
    // radios are already unchecked.
    if (sendEvent)
        FireEvent(ComponentEvent_ButtonPressed, false);
    if (check != IsChecked()) {
        SetStateBits(kButtonChecked, check);
        Invalidate();
    }
}

void Button::AddedToParent()
{
    Component::AddedToParent();
    SetStateBits(kButtonMouseOver | kButtonPressed, false);
    if (!HasButtonFlags(kButtonRadio))
        return;
    SetCheck(IsChecked(), false);
    if (WantFocus())
        return;
    for (Button* b = GetEndRadio(false); b != nullptr; b = b->GetNextRadio(true)) {
        if (b->WantFocus())
            return;
    }
    // No radio in the group wants focus yet, so this one does, or the group would offer no way in.
    SetComponentFlags(kComponentWantFocus, true);
}

void Button::SetDefaultButton(Button* const button)
{
    if (button == mDefaultButton.get())
        return;
    const SmartPtr<Button> hold(button);
    if (mDefaultButton)
        mDefaultButton->Invalidate();
    mDefaultButton = button;
    if (button != nullptr)
        button->Invalidate();
}

void Button::UnSetDefaultButton(Button*)
{
    SetDefaultButton(mDialogDefaultButton.get());
}

void Button::SetDialogDefaultButton(Button* const button)
{
    if (button == mDialogDefaultButton.get())
        return;
    mDialogDefaultButton = button;
    SetDefaultButton(button);
}

void Button::UnSetDialogDefaultButton(Button* const button)
{
    if (button == nullptr || button != mDialogDefaultButton.get())
        return;
    mDialogDefaultButton = nullptr;
    SetDefaultButton(nullptr);
}

ImageButton::ImageButton()
{
    SetButtonFlags(kButtonInvalidateOnMouseOver, true);
    SetComponentFlags(kComponentWantFocus, true);
    SetComponentFlags(kComponentWantTabFocus, false);
}

void ImageButton::SetImage(const int kind, Image* const image)
{
    if (kind >= 0 && kind < kImageButtonKinds)
        mImages[kind] = image;
}

Image* ImageButton::GetImage(const int kind) const
{
    return kind >= 0 && kind < kImageButtonKinds ? mImages[kind].get() : nullptr;
}

// Width and height are the largest over all pictures, taken separately: 20x10 and 16x14 give
// 20x14, so each state fits. Without pictures both are 0.
void ImageButton::GetDesiredSize(int& w, int& h)
{
    w = 0;
    h = 0;
    for (const SmartPtr<Image>& image : mImages) {
        if (image) {
            w = std::max(w, image->GetWidth());
            h = std::max(h, image->GetHeight());
        }
    }
}

// The order is the priority: a checked button with a checked picture shows it even while pressed.
// Without that picture the tests go on to down, over or normal.
int ImageButton::StateKind(const bool hasChecked) const
{
    if (!IsEnabled())
        return kImageButtonDisabled;
    if (IsChecked() && hasChecked)
        return kImageButtonChecked;
    if (IsPressed())
        return kImageButtonDown;
    if (IsMouseOver())
        return kImageButtonOver;
    return kImageButtonNormal;
}

Image* ImageButton::ChooseImage() const
{
    Image* const chosen = mImages[StateKind(mImages[kImageButtonChecked] != nullptr)].get();
    return chosen != nullptr ? chosen : mImages[kImageButtonNormal].get();
}

void ImageButton::Paint(Graphics& g)
{
    Component::Paint(g);
    if (Image* const image = ChooseImage())
        g.DrawImage(image, 0, 0);
}

} // namespace QORAPI
