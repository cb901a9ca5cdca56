/*
 * Lays out and paints the buttons that carry a caption. The base keeps the text in a WrappedText,
 * adds the pads to get the desired size, and places the caption by alignment in DrawButtonText.
 * The derived buttons mostly choose pads, flags and colours, draw their face or frame first and
 * then call that method. Check boxes and radio buttons go through PaintWithMark, which calls a
 * painter shared by all buttons of the kind. Text and pads have to be set before a constructor
 * asks for the desired size.
 */
#include "MSButton.h"

#include "Container.h"
#include "MSGraphicsUtil.h"
#include "MultiListHeader.h"
#include "WindowManager.h"

namespace QORAPI {

namespace {

constexpr const char* kFontName = "MSButton";

// Where a block of the given size starts in the free space between two pads.
int AlignedStart(const int align, const int start, const int size, const int padBefore,
                 const int padAfter, const int extent)
{
    // With size 100, pads of 8 and an extent of 40, 44 is free: align 0 starts at 8, 1 at 30 and 2
    // at 52. A caption too large makes this negative, and 1 and 2 then start before the pad.
    const int free = size - padBefore - padAfter - extent;
    int at = start + padBefore;
    if (align == 2)
        at += free;
    else if (align == 1)
        at += free / 2;
    return at;
}

uint8_t ClampPad(const int pad)
{
    // Pads are bytes, so without the limits -3 would turn into 253 and 260 into 4.
    return static_cast<uint8_t>(pad < 0 ? 0 : (pad > 255 ? 255 : pad));
}

} // namespace

MSButtonBase::MSButtonBase() : mText(new WrappedText())
{
    mText->SetWrap(false);
    mText->SetCentered(true);
    // A button made before it joins a window takes the font of the default window manager.
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        mText->SetFont(manager->GetNamedFont(kFontName));
}

MSButtonBase::~MSButtonBase()
{
    mText = nullptr;
}

int MSButtonBase::CaptionHeight() const
{
    // With no caption height, one line of the font stands in, so the button does not collapse to
    // its pads. Without a font the height is 0.
    if (mText->mHeight != 0)
        return mText->mHeight;
    return mText->mFont ? mText->mFont->GetHeight() : 0;
}

void MSButtonBase::Virtual08()
{
    Button::Virtual08();
    // The wrap width has to be renewed before the height is fitted, because wrapping decides how
    // tall the caption is.
    mText->SetMaxWidth(GetWidth() - mLeftPad - mRightPad);
    AdjustHeightToFitText();
}

void MSButtonBase::GetDesiredSize(int& w, int& h)
{
    w = CaptionWidth() + mLeftPad + mRightPad;
    h = CaptionHeight() + mTopPad + mBottomPad;
}

void MSButtonBase::SetTextHook(const GUIString& text)
{
    mText->SetText(text);
    AdjustHeightToFitText();
}

const GUIString& MSButtonBase::GetText()
{
    return mText->mText;
}

void MSButtonBase::AddedToParent()
{
    Button::AddedToParent();
    // A font that is already set, by the constructor or a caller, is kept.
    if (!mText->mFont) {
        if (Font* const font = GetNamedFont(kFontName))
            SetFont(font);
    }
}

void MSButtonBase::SetTransparent(const bool transparent)
{
    mTransparent = transparent;
    if (transparent)
        SetComponentFlags(kComponentGrabBG, true);
}

void MSButtonBase::SetAdjustHeightToFitText(const bool adjust)
{
    mAdjustHeightToFitText = adjust;
    AdjustHeightToFitText();
}

void MSButtonBase::AdjustHeightToFitText()
{
    if (!mAdjustHeightToFitText)
        return;
    const int height = CaptionHeight() + mTopPad + mBottomPad;
    // Resizing only on a difference keeps repeated calls from setting off further size changes.
    if (GetHeight() != height)
        SetSize(GetWidth(), height);
}

void MSButtonBase::SetFont(Font* const font)
{
    mText->SetFont(font);
    AdjustHeightToFitText();
}

void MSButtonBase::SetHorzAlign(const uint8_t align)
{
    mHorzAlign = align;
    // mHorzAlign places the caption as a block; this setting centres the lines within it, which is
    // wanted for 1 alone.
    mText->SetCentered(align == 1);
}

void MSButtonBase::SetWrap(const bool wrap)
{
    mText->SetWrap(wrap);
    AdjustHeightToFitText();
}

void MSButtonBase::SetPads(const uint8_t top, const uint8_t bottom, const uint8_t left,
                           const uint8_t right)
{
    // The new pads reach the wrap width at the next Virtual08 and the height at the next
    // AdjustHeightToFitText.
    mTopPad = top;
    mBottomPad = bottom;
    mLeftPad = left;
    mRightPad = right;
}

void MSButtonBase::IncrementHorzTextPad(const int left, const int right)
{
    mLeftPad = ClampPad(mLeftPad + left);
    mRightPad = ClampPad(mRightPad + right);
}

void MSButtonBase::IncrementVertTextPad(const int amount)
{
    mTopPad = ClampPad(mTopPad + amount);
    mBottomPad = ClampPad(mBottomPad + amount);
}

void MSButtonBase::FillFace(Graphics& g)
{
    if (mTransparent)
        return;
    g.SetSysColor(kColor3DFace);
    g.FillRect(0, 0, GetWidth(), GetHeight());
}

void MSButtonBase::DrawButtonText(Graphics& g, const int dx, const int dy)
{
    const int w = GetWidth();
    const int h = GetHeight();
    const int tw = CaptionWidth();
    const int th = CaptionHeight();
    const int x = AlignedStart(mHorzAlign, dx, w, mLeftPad, mRightPad, tw);
    const int y = AlignedStart(mVertAlign, dy, h, mTopPad, mBottomPad, th);
    const auto captionColour = [this, &g] {
        // A negative value means no colour of its own, so 0 still counts as an explicit colour.
        if (mTextColor >= 0)
            g.SetColor(static_cast<unsigned int>(mTextColor));
        else
            g.SetSysColor(mTextSysColor);
    };
    if (!IsEnabled()) {
        // Engraved: a highlight copy one pixel right and down under the grey caption.
        g.SetSysColor(kColor3DHilight);
        mText->Paint(g, x + 1, y + 1);
        g.SetSysColor(kColorGrayText);
    } else {
        captionColour();
    }
    mText->Paint(g, x, y);
    // The cue depends on the parent, so a focused button without one shows no rectangle.
    const bool keyboardFocus = HasComponentFlags(kComponentHasFocus) && GetParent() != nullptr &&
                               GetParent()->GetTabFocusCue();
    if (!keyboardFocus || mFocusRectStyle == 0)
        return;
    // Set again because a disabled caption has left the grey colour on the graphics.
    captionColour();
    // Style 2 hugs the caption: 40 by 12 at (10, 5) gives 42 by 14 at (9, 4). Style 1 follows the
    // button's edges instead, and other values draw nothing.
    if (mFocusRectStyle == 2)
        g.DrawDottedRect(x - 1, y - 1, tw + 2, th + 2);
    else if (mFocusRectStyle == 1)
        g.DrawDottedRect(4, 3, w - 8, h - 7);
}

void MSButtonBase::PaintWithMark(Graphics& g, const int markHeight,
                                 const std::function<void(Graphics&)>& paintMark)
{
    Component::Paint(g);
    FillFace(g);
    // The mark uses the caption's vertical alignment with its own height, which keeps the two
    // level. Centred in a 21 high button without pads, a 13 high mark starts at 4.
    const int top = AlignedStart(mVertAlign, 0, GetHeight(), mTopPad, mBottomPad, markHeight);
    g.Translate(0, top);
    paintMark(g);
    // The shift lets painters draw from y 0 and must be undone before the caption, which works out
    // its own position.
    g.Translate(0, -top);
    DrawButtonText(g, 0, 0);
}

MSButton::MSButton()
{
    Init();
}

MSButton::MSButton(const GUIString& text)
{
    // Init comes first because its pads are part of the size: a 40 by 12 caption gives 56 by 20.
    Init();
    SetText(text, false);
    int w = 0, h = 0;
    GetDesiredSize(w, h);
    SetSize(w, h);
}

void MSButton::Init()
{
    SetPads(4, 4, 8, 8);
    SetComponentFlags(kComponentWantFocus, true);
    SetButtonFlags(kButtonWantDefault, true);
    mFlatFrame = false;
}

void MSButton::Paint(Graphics& g)
{
    Component::Paint(g);
    int x = 0, y = 0, w = GetWidth(), h = GetHeight();
    FillFace(g);
    const bool pressed = IsPressed();
    bool flat = mFlatFrame;
    if (IsDefaultButton()) {
        // The default button's rim takes one pixel on each side, so a 75 by 23 button has its
        // frame at (1, 1) with 73 by 21. While pressed it gets the flat frame.
        g.SetSysColor(kColor3DDarkShadow);
        g.DrawRect(0, 0, w, h);
        x = y = 1;
        w -= 2;
        h -= 2;
        flat = flat || pressed;
    }
    if (flat)
        LobbyDrawFrame(g, x, y, w, h, pressed);
    else
        LobbyDraw3DFrame(g, x, y, w, h, pressed);
    const int offset = pressed ? 1 : 0;
    DrawButtonText(g, offset, offset);
}

MSHeaderButton::MSHeaderButton(const GUIString& text)
{
    // Reverses what MSButton's Init has just switched on.
    SetComponentFlags(kComponentWantFocus, false);
    mFlatFrame = true;
    mLeftPad = 10;
    SetHorzAlign(0);
    if (!text.empty()) {
        SetText(text, false);
        int w = 0, h = 0;
        GetDesiredSize(w, h);
        SetSize(w, h);
    }
}

void MSHeaderButton::Paint(Graphics& g)
{
    MSButton::Paint(g);
    const ListSortType sort = MultiListHeader::GetSortTypeForButton(this);
    if (sort != kListSortAscending && sort != kListSortDescending)
        return;
    const int pressed = IsPressed() ? 1 : 0;
    // The arrow's centre lies 10 past the caption: a 50 wide caption with left pad 10 gives 70, or
    // 71 while pressed. Without a caption it is near the middle, at 10 for a width of 24.
    const int ax =
        (GetText().empty() ? (GetWidth() - 4) / 2 : CaptionWidth() + mLeftPad + 10) + pressed;
    const int ay = GetHeight() / 2 + pressed;
    g.SetSysColor(kColorButtonText);
    for (int row = 0; row < 4; ++row) {
        // Ascending points up (1, 3, 5, 7 wide), descending down (7, 5, 3, 1).
        const int half = sort == kListSortAscending ? row : 3 - row;
        g.DrawLine(ax - half, ay - 2 + row, ax + half, ay - 2 + row);
    }
}

MSTabButton::MSTabButton(const GUIString& text, const bool opaque, const int lowerAmount)
    : mLowerAmount(lowerAmount)
{
    if (!text.empty()) {
        SetText(text, false);
        int w = 0, h = 0;
        // mLowerAmount is already set by the initialiser list, so the size asked for here includes
        // it.
        GetDesiredSize(w, h);
        SetSize(w, h);
    }
    mTransparent = !opaque;
    SetButtonFlags(kButtonActivateDown | kButtonRadio, true);
    mVertAlign = 1;
}

void MSTabButton::GetDesiredSize(int& w, int& h)
{
    MSButtonBase::GetDesiredSize(w, h);
    // Room for the tab's shape around the padded caption: 40 by 20 with a lower amount of 2
    // becomes 56 by 27.
    w += 16;
    h += mLowerAmount + 5;
}

void MSTabButton::Paint(Graphics& g)
{
    Component::Paint(g);
    MSGraphicsUtil::DrawTab(g, 0, 0, GetWidth(), GetHeight());
    DrawButtonText(g, 0, 0);
}

// Shared by all check boxes. A change resizes the mark of existing boxes at their next paint, but
// their left pad keeps the width that held when they were made.
int MSCheckbox::mCheckboxWidth = 13;
int MSCheckbox::mCheckboxHeight = 13;
// Read at each paint and called without a test, so a replacement also applies to existing boxes
// and must not be null.
MSCheckbox::Painter MSCheckbox::CheckboxPainter = &MSCheckbox::DefaultCheckboxPainterFunc;

MSCheckbox::MSCheckbox()
{
    Init();
}

void MSCheckbox::Init()
{
    mTextSysColor = kColorText;
    SetHorzAlign(0);
    mFocusRectStyle = 2;
    // The mark is drawn from x 0, so a width of 13 leaves the caption starting at 17, four pixels
    // clear of it.
    mLeftPad = ClampPad(mCheckboxWidth + 4);
    SetComponentFlags(kComponentWantFocus, true);
}

void MSCheckbox::Paint(Graphics& g)
{
    PaintWithMark(g, mCheckboxHeight, [this](Graphics& mg) { CheckboxPainter(mg, this); });
}

void MSCheckbox::DefaultCheckboxPainterFunc(Graphics& g, MSCheckbox* const box)
{
    MSGraphicsUtil::DrawCheck(g, 0, 0, mCheckboxWidth, mCheckboxHeight, box->IsPressed(),
                              box->IsChecked());
}

int MSRadioButton::mRadioWidth = 13;
int MSRadioButton::mRadioHeight = 13;
// Swapping this changes all radio buttons at their next paint; like the check box painter, it must
// not be null.
MSRadioButton::Painter MSRadioButton::RadioPainter = &MSRadioButton::DefaultRadioPainterFunc;

MSRadioButton::MSRadioButton()
{
    SetButtonFlags(kButtonRadio, true);
    SetHorzAlign(0);
    mFocusRectStyle = 2;
    mLeftPad = ClampPad(mRadioWidth + 4);
}

void MSRadioButton::Paint(Graphics& g)
{
    PaintWithMark(g, mRadioHeight, [this](Graphics& mg) { RadioPainter(mg, this); });
}

void MSRadioButton::DefaultRadioPainterFunc(Graphics& g, MSRadioButton* const radio)
{
    MSGraphicsUtil::DrawRadio(g, 0, 0, mRadioWidth, mRadioHeight, radio->IsPressed(),
                              radio->IsChecked());
}

MSLabel::MSLabel()
{
    mTextSysColor = kColorText;
    SetPads(0, 0, 0, 0);
    SetButtonFlags(kButtonNoActivate, true);
    SetHorzAlign(0);
}

MSLabel::MSLabel(const GUIString& text)
{
    mTextSysColor = kColorText;
    // Zero pads make the desired size exactly the caption's own.
    SetPads(0, 0, 0, 0);
    SetButtonFlags(kButtonNoActivate, true);
    SetText(text, true);
    int w = 0, h = 0;
    GetDesiredSize(w, h);
    SetSize(w, h);
}

void MSLabel::Paint(Graphics& g)
{
    Component::Paint(g);
    // A label has no frame and its caption does not shift with a press.
    FillFace(g);
    DrawButtonText(g, 0, 0);
}

} // namespace QORAPI
