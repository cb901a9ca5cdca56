// The base of every clickable control: turns mouse, key, focus and timer input into pressed, hover
// and checked states, keeps radio groups among adjacent sibling buttons, repeats while held, plays
// a click sound on the press and fires one ButtonPressed event (15) per activation. It paints
// nothing itself; ImageButton below paints one image per state.
#pragma once

#include "Component.h"
#include "GUIString.h"
#include "Image.h"
#include "Sound.h"

#include <cstdint>
#include <string>

namespace QORAPI {

enum ButtonFlag : uint64_t
{
    kButtonInvalidateOnMouseOver = 0x1,
    kButtonRepeatFire = 0x2,
    kButtonChecked = 0x4,
    kButtonRadio = 0x8,
    kButtonMouseOver = 0x10,
    kButtonPressed = 0x20,
    kButtonActivateDown = 0x40,
    kButtonEndDialog = 0x100,
    kButtonNoActivate = 0x200,
    kButtonWantDefault = 0x400,
};

// The names by which layout files set button flags ("BUTTONFLAGS"); false for an unknown name.
bool ButtonFlagFromName(const std::string& name, uint64_t& flag);
// The error text a layout reader prefixes to an unknown flag name.
extern const char* const kUnknownButtonFlagText;

class Button : public Component
{
public:
    Button();
    ~Button() override;

    // Slots added after Component's, in this order.
    virtual bool HandleActivate();
    virtual void SetTextHook(const GUIString& text);
    virtual void SetText(const GUIString& text, bool invalidate);
    virtual const GUIString& GetText();

    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseDrag(int x, int y) override;
    void MouseHover(unsigned long ms) override;
    bool TimerEvent(int tick) override;
    void GotFocus() override;
    void LostFocus() override;
    bool KeyDown(int key) override;
    bool KeyUp(int key) override;
    void AddedToParent() override;

    void SetButtonFlags(uint64_t flags, bool on);
    uint64_t GetButtonFlags() const { return mButtonFlags; }
    bool HasButtonFlags(const uint64_t flags) const { return (mButtonFlags & flags) != 0; }
    void SetCheck(bool check, bool sendEvent);
    bool IsChecked() const { return HasButtonFlags(kButtonChecked); }
    // Activates the button as a click would (nothing while disabled or NoActivate).
    void Fn2F3440();
    void ButtonDown();
    void ButtonUp(bool activate);
    bool IsMouseOver() const { return HasButtonFlags(kButtonMouseOver); }
    bool IsPressed() const { return HasButtonFlags(kButtonPressed); }
    bool IsDefaultButton() const { return mDefaultButton.get() == this; }
    void SetClickSound(Sound* sound);
    Sound* GetClickSound() const { return mClickSound.get(); }
    void CopyAttributes(const Button& other);
    Button* GetNextRadio(bool forward) const;
    Button* GetEndRadio(bool forward);
    uint8_t GetMouseDownState() const { return mMouseDownState; }

    static void SetDefaultButton(Button* button);
    static void UnSetDefaultButton(Button* button);
    static void SetDialogDefaultButton(Button* button);
    static void UnSetDialogDefaultButton(Button* button);
    static Button* GetDefaultButton() { return mDefaultButton.get(); }
    static Button* GetDialogDefaultButton() { return mDialogDefaultButton.get(); }

protected:
    // Sets or clears state bits and re-applies the radio focus rule.
    void SetStateBits(uint64_t flags, bool on);
    void ApplyRadioFocus();
    // Activation unless disabled or NoActivate.
    void ActivateIfAllowed();
    // Drops the pressed state without activating.
    void ReleaseWithoutActivation();
    void SetParentKeyboardNav();

    uint64_t mButtonFlags = 0;
    bool mSpaceDown = false;
    int32_t mRepeatTime = 0;
    SmartPtr<Sound> mClickSound;
    uint8_t mMouseDownState = 0;

    static SmartPtr<Button> mDefaultButton;
    static SmartPtr<Button> mDialogDefaultButton;
};

enum ImageButtonKind : int
{
    kImageButtonNormal = 0,
    kImageButtonOver = 1,
    kImageButtonDown = 2,
    kImageButtonDisabled = 3,
    kImageButtonChecked = 4,
    kImageButtonKinds = 5,
};

class ImageButton : public Button
{
public:
    ImageButton();

    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;

    // Out-of-range kinds are ignored.
    void SetImage(int kind, Image* image);
    Image* GetImage(int kind) const;
    // The image Paint would draw now (null: nothing).
    Image* ChooseImage() const;
    // The state whose picture shows now: disabled, checked (when there is a checked picture),
    // down, over or normal.
    int StateKind(bool hasChecked) const;

protected:
    SmartPtr<Image> mImages[kImageButtonKinds];
};

} // namespace QORAPI
