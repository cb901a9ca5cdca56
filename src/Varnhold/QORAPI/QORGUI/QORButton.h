// The skinned look's captioned button: for each of five states (normal, pressed, disabled, over,
// default), each also in a checked variant, an image, a text colour and a text layout in its own
// font. Missing parts of a state fall back to the normal state of the same checkedness, then to
// the plain normal state. The skin's push buttons, check boxes, radio buttons and tab buttons are
// QORButtons; QORHeaderButton adds the column sort arrow.
#pragma once

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "TextSegment.h"
#include "WrappedText.h"

#include <cstdint>
#include <map>
#include <string>

namespace QORAPI {

class QORButton : public Button
{
public:
    enum State : int
    {
        kNormal = 0,
        kPressed = 1,
        kDisabled = 2,
        kOver = 3,
        kDefault = 4,
        kStates = 5,
    };

    struct ButtonState
    {
        SmartPtr<WrappedText> mText;
        SmartPtr<Image> mImage;
        int32_t mColor = -1;
    };

    QORButton();
    ~QORButton() override;

    // Slot added after Button's: the largest size of the text layouts.
    virtual void GetTextSize(int& w, int& h);

    void Virtual08() override;
    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;
    void SetTextHook(const GUIString& text) override;
    const GUIString& GetText() override;

    // The layout key "BUTTONSTATE". A font selects (or makes) the layout of that font; none keeps
    // the state's layout, or takes the default window manager's font when there is no layout yet
    // (a layout without a font when there is no window manager either).
    void SetButtonState(int state, Image* image, int color, Font* font, bool checked);
    // One layout in this font for every state.
    void SetFont(Font* font);
    // With scaled images only the normal and default states (plain and checked) take the colour.
    void SetTextColor(int color);
    void SetDefaultTextColor(const uint32_t color) { mDefaultTextColor = color; }
    void SetHorzAlign(HorzAlign align);
    void SetVertAlign(const uint8_t align) { mVertAlign = align; }
    void SetWrapText(bool wrap);
    void SetTransparent(bool transparent);
    void SetAdjustHeightToFitText(bool adjust);
    void AdjustHeightToFitText();
    void SetDrawGrayText(const bool draw) { mDrawGrayText = draw; }
    void SetScaleImage(const bool scale) { mScaleImage = scale; }
    void SetDrawFocusRect(const bool draw) { mDrawFocusRect = draw; }
    void SetCheckedStates(const bool on) { mCheckedStates = on; }
    // The layout key "TEXTPADDING" (left, top, right, bottom).
    void SetTextPadding(int left, int top, int right, int bottom);
    // The layout key "FOCUSPADDING".
    void SetFocusPadding(int left, int top, int right, int bottom);
    // The layout key "HORZTEXTPAD"; a negative right keeps the right padding.
    void SetHorzTextPad(int left, int right = -1);
    void SetPressedTextOffset(const int x, const int y)
    {
        mPressedOffsetX = x;
        mPressedOffsetY = y;
    }

    // The look of the current state, each part after its fallbacks; any output may be null.
    void GetButtonState(Graphics& g, int* color, WrappedText** text, Image** image);
    // Index state * 2 + checked; out of range: null.
    const ButtonState* GetState(int state, bool checked) const;
    void CopyAttributes(const QORButton& other);
    QORButton* Duplicate();

    HorzAlign GetHorzAlign() const { return static_cast<HorzAlign>(mHorzAlign); }
    bool GetScaleImage() const { return mScaleImage; }
    int mTextPadLeft = 8;
    int mTextPadTop = 4;
    int mTextPadRight = 8;
    int mTextPadBottom = 4;

protected:
    // The state index Paint uses now.
    int CurrentState() const;
    // The layout for the font, made (centred and wrapping as this button) when missing.
    WrappedText* LayoutFor(Font* font);
    void DrawButtonText(Graphics& g, int color, WrappedText* text);

    ButtonState mStates[kStates * 2];
    std::map<Font*, SmartPtr<WrappedText>> mTextLayouts;
    bool mAdjustHeightToFitText = false;
    int mFocusPadLeft = 4;
    int mFocusPadTop = 3;
    int mFocusPadRight = 4;
    int mFocusPadBottom = 4;
    int mPressedOffsetX = 1;
    int mPressedOffsetY = 1;
    uint32_t mDefaultTextColor = 0x80000005;
    bool mCheckedStates = false;
    bool mScaleImage = true;
    bool mWrapText = false;
    bool mDrawGrayText = true;
    bool mTransparent = false;
    uint8_t mHorzAlign = kAlignCenter;
    uint8_t mVertAlign = 1;
    bool mDrawFocusRect = true;
};

// The state names of the layout key "BUTTONSTATE": "Normal" .. "CheckedDefault" give the state
// and its checkedness; false for any other name.
bool QORButtonStateFromName(const std::string& name, int& state, bool& checked);
extern const char* const kInvalidButtonStateText;

class QORHeaderButton : public QORButton
{
public:
    // Left-aligned, paddings 4, not focusable.
    QORHeaderButton();
    ~QORHeaderButton() override;

    void Paint(Graphics& g) override;

    QORHeaderButton* Duplicate();
};

} // namespace QORAPI
