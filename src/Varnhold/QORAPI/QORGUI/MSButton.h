// The plain look's captioned buttons: one base that lays out and paints a single-line caption in
// colour-scheme colours with pads, alignment and a keyboard focus rectangle, and the push button,
// column-header button, tab button, check box, radio button and label built on it. Behaviour is
// Button's; these classes add sizes, default settings and painting.
#pragma once

#include "Button.h"
#include "Graphics.h"
#include "WrappedText.h"

#include <cstdint>
#include <functional>

namespace QORAPI {

class MSButtonBase : public Button
{
public:
    MSButtonBase();
    ~MSButtonBase() override;

    void Virtual08() override;
    void GetDesiredSize(int& w, int& h) override;
    void SetTextHook(const GUIString& text) override;
    const GUIString& GetText() override;
    // Takes the named font "MSButton" when the caption had none yet.
    void AddedToParent() override;

    // The layout key "TRANSPARENT": no background fill; turning it on also grabs the background.
    void SetTransparent(bool transparent);
    bool IsTransparent() const { return mTransparent; }
    // The layout key "ADJUSTHEIGHTTOFITTEXT".
    void SetAdjustHeightToFitText(bool adjust);
    // Keeps the height at the caption's height plus the top and bottom pads while the flag is on.
    void AdjustHeightToFitText();
    // The layout key "FONT".
    void SetFont(Font* font);
    // The layout key "TEXTCOLOR"; negative: the colour-scheme entry mTextSysColor.
    void SetTextColor(const int color) { mTextColor = color; }
    void SetTextSysColor(const int index) { mTextSysColor = index; }
    // The layout key "HORZALIGN" (0 left, 1 centre, 2 right); centring also centres each line.
    void SetHorzAlign(uint8_t align);
    // The layout key "VERTALIGN" (0 top, 1 centre, 2 bottom).
    void SetVertAlign(const uint8_t align) { mVertAlign = align; }
    // The layout key "WRAP".
    void SetWrap(bool wrap);
    // 0 none, 1 inside the button, 2 around the caption.
    void SetFocusRectStyle(const uint8_t style) { mFocusRectStyle = style; }
    void SetPads(uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
    // The layout keys "INCREMENTHORZTEXTPAD" and "INCREMENTVERTEXTPAD".
    void IncrementHorzTextPad(int left, int right);
    void IncrementVertTextPad(int amount);

    int CaptionWidth() const { return mText->mWidth; }
    // The wrapped text's height, or the font's while the text measures 0.
    int CaptionHeight() const;
    // The caption aligned inside the pads, offset by (dx, dy); engraved when disabled, with the
    // focus rectangle after keyboard navigation.
    void DrawButtonText(Graphics& g, int dx, int dy);

    SmartPtr<WrappedText> mText;
    int32_t mTextSysColor = kColorButtonText;
    int32_t mTextColor = -1;
    uint8_t mHorzAlign = 1;
    uint8_t mVertAlign = 1;
    uint8_t mFocusRectStyle = 1;
    uint8_t mTopPad = 2;
    uint8_t mBottomPad = 2;
    uint8_t mLeftPad = 2;
    uint8_t mRightPad = 2;
    bool mTransparent = false;
    bool mAdjustHeightToFitText = false;

protected:
    // Fills the face with 3DFACE unless transparent.
    void FillFace(Graphics& g);
    // The check box's and radio button's paint: the face, the mark of the given height aligned
    // between the pads at the left (the graphics translated to its top), then the caption.
    void PaintWithMark(Graphics& g, int markHeight,
                       const std::function<void(Graphics&)>& paintMark);
};

class MSButton : public MSButtonBase
{
public:
    MSButton();
    // Sets the caption and takes the desired size.
    explicit MSButton(const GUIString& text);

    // Pads 4/4/8/8, WantFocus, WantDefault, a raised frame.
    void Init();
    void Paint(Graphics& g) override;

    bool mFlatFrame = false;
};

class MSHeaderButton : public MSButton
{
public:
    // A flat, left-aligned, unfocusable column header; an empty text leaves the caption unset.
    explicit MSHeaderButton(const GUIString& text = GUIString());

    // The push button's paint, then the sort mark of the column the header gives this button.
    void Paint(Graphics& g) override;
};

class MSTabButton : public MSButtonBase
{
public:
    // The layout language makes one with an empty text, opaque, lowered by 3.
    explicit MSTabButton(const GUIString& text = GUIString(), bool opaque = true,
                         int lowerAmount = 3);

    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;

    // The layout key "LOWERAMOUNT".
    void SetLowerAmount(const int amount) { mLowerAmount = amount; }

    int32_t mLowerAmount;
};

class MSCheckbox : public MSButtonBase
{
public:
    using Painter = void (*)(Graphics& g, MSCheckbox* box);

    MSCheckbox();

    void Init();
    void Paint(Graphics& g) override;

    static void DefaultCheckboxPainterFunc(Graphics& g, MSCheckbox* box);

    // A program may restyle every check box by replacing these.
    static int mCheckboxWidth;
    static int mCheckboxHeight;
    static Painter CheckboxPainter;
};

class MSRadioButton : public MSButtonBase
{
public:
    using Painter = void (*)(Graphics& g, MSRadioButton* radio);

    MSRadioButton();

    void Paint(Graphics& g) override;

    static void DefaultRadioPainterFunc(Graphics& g, MSRadioButton* radio);

    static int mRadioWidth;
    static int mRadioHeight;
    static Painter RadioPainter;
};

class MSLabel : public MSButtonBase
{
public:
    // Left-aligned, no caption.
    MSLabel();
    // Centred, with the caption and its desired size.
    explicit MSLabel(const GUIString& text);

    void Paint(Graphics& g) override;
};

} // namespace QORAPI
