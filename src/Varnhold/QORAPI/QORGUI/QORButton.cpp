/*
 * Keeps a button's look per state and paints the one that applies. The setters fill mStates, whose
 * text entries point to layouts shared through mTextLayouts, one per font, so caption, wrapping
 * and centring are applied to the map and reach every state using it. When painting, CurrentState
 * picks the state, GetButtonState fills its gaps and DrawButtonText places the caption.
 * SetTextHook reaches only layouts that already exist, so states and fonts have to be set before
 * the text.
 */
#include "QORButton.h"

#include "Container.h"
#include "Graphics.h"
#include "MultiListHeader.h"
#include "NameTable.h"
#include "WindowManager.h"

#include <algorithm>

namespace QORAPI {

const char* const kInvalidButtonStateText = "Invalid button state: ";

// Each table value is state * 2 + checked, the same index mStates uses: "CheckedOver" is 7, which
// gives state 3 and checked true. An unknown name leaves both outputs untouched.
bool QORButtonStateFromName(const std::string& name, int& state, bool& checked)
{
    static constexpr NamedValue<int> kNames[] = {
        {"Normal", 0},      {"Pressed", 2},       {"Disabled", 4},       {"Over", 6},
        {"Default", 8},     {"CheckedNormal", 1}, {"CheckedPressed", 3}, {"CheckedDisabled", 5},
        {"CheckedOver", 7}, {"CheckedDefault", 9}};
    int index = 0;
    if (!LookUpName(kNames, name, index))
        return false;
    state = index / 2;
    checked = (index % 2) != 0;
    return true;
}

namespace {

// A layout of height 0 counts as one line of its font, so a button without a caption still gets a
// line's height; without a font it is 0.
int LayoutHeight(const WrappedText& text)
{
    if (text.mHeight != 0)
        return text.mHeight;
    return text.mFont ? text.mFont->GetHeight() : 0;
}

void SetColorWord(Graphics& g, const int color)
{
    // Colours are stored signed, with -1 for "not set", so a word such as 0x80000005 is held as a
    // negative number; the cast gives the same bits back.
    g.SetColor(static_cast<unsigned int>(color));
}

} // namespace

QORButton::QORButton()
{
    // CurrentState also tests this flag: without it the over look is not used.
    SetButtonFlags(kButtonInvalidateOnMouseOver, true);
    SetComponentFlags(kComponentWantFocus, true);
}

QORButton::~QORButton() = default;

const QORButton::ButtonState* QORButton::GetState(const int state, const bool checked) const
{
    if (state < 0 || state >= kStates)
        return nullptr;
    return &mStates[state * 2 + (checked ? 1 : 0)];
}

WrappedText* QORButton::LayoutFor(Font* const font)
{
    // The lookup itself inserts an empty slot, and the reference lets the new layout land in the
    // map. A null font is a valid key. A new layout starts without the caption.
    SmartPtr<WrappedText>& slot = mTextLayouts[font];
    if (!slot) {
        slot = new WrappedText();
        slot->SetCentered(mHorzAlign == kAlignCenter);
        slot->SetWrap(mWrapText);
        slot->SetFont(font);
    }
    return slot.get();
}

void QORButton::SetButtonState(const int state, Image* const image, const int color, Font* font,
                               const bool checked)
{
    if (state < 0 || state >= kStates)
        return;
    // One checked look turns the checked variants on for the whole button; until then a checked
    // button is drawn like an unchecked one.
    if (checked)
        mCheckedStates = true;
    if (font == nullptr && mTextLayouts.empty()) {
        if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
            font = manager->GetDefaultFont();
    }
    ButtonState& s = mStates[state * 2 + (checked ? 1 : 0)];
    // Without any font the first state still gets a layout, so the button keeps its text until
    // SetFont gives that layout a font.
    if (font != nullptr || mTextLayouts.empty())
        s.mText = LayoutFor(font);
    // Image and colour are replaced even by null and -1, which sends that part back to its
    // fallbacks.
    s.mImage = image;
    s.mColor = color;
}

void QORButton::SetFont(Font* const font)
{
    // A button that never had a layout makes one for the font.
    SmartPtr<WrappedText> layout = mStates[0].mText;
    if (!layout) {
        layout = new WrappedText();
        layout->SetCentered(mHorzAlign == kAlignCenter);
        layout->SetWrap(mWrapText);
    }
    // The layout moves to a new key, so the old entries go first. Reusing the normal state's
    // layout carries its caption over to the new font.
    mTextLayouts.clear();
    layout->SetFont(font);
    mTextLayouts[font] = layout;
    for (ButtonState& s : mStates)
        s.mText = layout;
    AdjustHeightToFitText();
}

void QORButton::SetTextColor(const int color)
{
    if (mScaleImage) {
        // These are indices 0, 1, 8 and 9. A pressed, disabled or over state still at -1 shows the
        // new colour as well, through its fallback to normal.
        for (const int index : {0, 1, kDefault * 2, kDefault * 2 + 1})
            mStates[index].mColor = color;
        return;
    }
    for (ButtonState& s : mStates)
        s.mColor = color;
}

void QORButton::SetHorzAlign(const HorzAlign align)
{
    if (align == mHorzAlign)
        return;
    // A layout only knows centred or not, so a change between left and right needs no new layout;
    // DrawButtonText applies it as a position.
    const bool centreChanges = (align == kAlignCenter) != (mHorzAlign == kAlignCenter);
    mHorzAlign = static_cast<uint8_t>(align);
    if (centreChanges) {
        for (auto& entry : mTextLayouts)
            entry.second->SetCentered(align == kAlignCenter);
    }
}

void QORButton::SetWrapText(const bool wrap)
{
    if (wrap == mWrapText)
        return;
    mWrapText = wrap;
    for (auto& entry : mTextLayouts)
        entry.second->SetWrap(wrap);
}

void QORButton::SetTransparent(const bool transparent)
{
    mTransparent = transparent;
    if (transparent)
        SetComponentFlags(kComponentGrabBG, true);
}

void QORButton::SetAdjustHeightToFitText(const bool adjust)
{
    if (adjust == mAdjustHeightToFitText)
        return;
    mAdjustHeightToFitText = adjust;
    AdjustHeightToFitText();
}

void QORButton::AdjustHeightToFitText()
{
    if (!mAdjustHeightToFitText)
        return;
    int w = 0, h = 0;
    GetTextSize(w, h);
    // A text 16 high with paddings 4 and 4 needs a height of 24. At 24 the test finds 24 - 4 - 4 =
    // 16 and SetSize is skipped.
    if (GetHeight() - mTextPadTop - mTextPadBottom != h)
        SetSize(GetWidth(), mTextPadTop + mTextPadBottom + h);
}

void QORButton::SetTextPadding(const int left, const int top, const int right, const int bottom)
{
    mTextPadLeft = left;
    mTextPadTop = top;
    mTextPadRight = right;
    mTextPadBottom = bottom;
}

void QORButton::SetFocusPadding(const int left, const int top, const int right, const int bottom)
{
    mFocusPadLeft = left;
    mFocusPadTop = top;
    mFocusPadRight = right;
    mFocusPadBottom = bottom;
}

void QORButton::SetHorzTextPad(const int left, const int right)
{
    mTextPadLeft = left;
    if (right >= 0)
        mTextPadRight = right;
}

// Takes the maximum over all fonts, so the size does not depend on the current state. Without
// layouts it is 0 by 0.
void QORButton::GetTextSize(int& w, int& h)
{
    w = 0;
    h = 0;
    for (const auto& entry : mTextLayouts) {
        w = std::max(w, static_cast<int>(entry.second->mWidth));
        h = std::max(h, LayoutHeight(*entry.second));
    }
}

void QORButton::SetTextHook(const GUIString& text)
{
    for (auto& entry : mTextLayouts)
        entry.second->SetText(text);
    AdjustHeightToFitText();
}

// The first layout answers for all, since SetTextHook gives each the same text. The reference
// points into that layout, so it must not be kept past a change of font or layouts.
const GUIString& QORButton::GetText()
{
    if (mTextLayouts.empty())
        return gEmptyGUIString;
    return mTextLayouts.begin()->second->mText;
}

void QORButton::GetDesiredSize(int& w, int& h)
{
    GetTextSize(w, h);
    // Scaled images adapt to the button and do not count. Unscaled ones share the text's area,
    // hence maximum, not sum: text 50 by 16 and image 20 by 20 with the default paddings give 66
    // by 28.
    if (!mScaleImage) {
        for (const ButtonState& s : mStates) {
            if (s.mImage) {
                w = std::max(w, s.mImage->GetWidth());
                h = std::max(h, s.mImage->GetHeight());
            }
        }
    }
    w += mTextPadLeft + mTextPadRight;
    h += mTextPadTop + mTextPadBottom;
}

void QORButton::Virtual08()
{
    Button::Virtual08();
    // The wrapping width has to be set before the height is fitted, because the line breaks decide
    // the text's height. A width of 100 with paddings 8 and 8 wraps at 84.
    if (mWrapText) {
        for (auto& entry : mTextLayouts)
            entry.second->SetMaxWidth(GetWidth() - mTextPadLeft - mTextPadRight);
    }
    AdjustHeightToFitText();
}

// The order of the tests is the priority: a disabled button under the pointer is disabled, and a
// pressed default button is pressed.
int QORButton::CurrentState() const
{
    if (!IsEnabled())
        return kDisabled;
    if (IsPressed())
        return kPressed;
    if (IsMouseOver() && HasButtonFlags(kButtonInvalidateOnMouseOver))
        return kOver;
    if (IsDefaultButton())
        return kDefault;
    return kNormal;
}

// Each part falls back on its own, so one look may mix several states. A checked over state (index
// 7) with just an image takes its colour from index 1, then 0, then mDefaultTextColor. The text
// may still come out null when there is no layout.
void QORButton::GetButtonState(Graphics&, int* const color, WrappedText** const text,
                               Image** const image)
{
    const bool checked = mCheckedStates && IsChecked();
    const ButtonState& s = mStates[CurrentState() * 2 + (checked ? 1 : 0)];
    const ButtonState& normal = mStates[checked ? 1 : 0];
    const ButtonState& plain = mStates[0];
    Image* chosenImage = s.mImage ? s.mImage.get() : normal.mImage.get();
    int chosenColor = s.mColor != -1 ? s.mColor : normal.mColor;
    WrappedText* chosenText = s.mText ? s.mText.get() : normal.mText.get();
    // Needed only when checked; otherwise normal and plain are the same entry.
    if (checked) {
        if (chosenImage == nullptr)
            chosenImage = plain.mImage.get();
        if (chosenColor == -1)
            chosenColor = plain.mColor;
        if (chosenText == nullptr)
            chosenText = plain.mText.get();
    }
    if (chosenColor == -1)
        chosenColor = static_cast<int>(mDefaultTextColor);
    if (color != nullptr)
        *color = chosenColor;
    if (text != nullptr)
        *text = chosenText;
    if (image != nullptr)
        *image = chosenImage;
}

void QORButton::Paint(Graphics& g)
{
    Component::Paint(g);
    const int w = GetWidth();
    const int h = GetHeight();
    if (!mTransparent) {
        g.SetSysColor(kColor3DFace);
        g.FillRect(0, 0, w, h);
    }
    int color = -1;
    WrappedText* text = nullptr;
    Image* image = nullptr;
    GetButtonState(g, &color, &text, &image);
    if (image != nullptr) {
        if (mScaleImage) {
            // SetSize changes the image object itself, not just this drawing, so it is called only
            // when the size differs.
            if (image->GetWidth() != w || image->GetHeight() != h)
                image->SetSize(w, h);
            g.DrawImage(image, 0, 0);
        } else {
            // With height 40, paddings 4 and 4 and an image 16 high, free is 16: y becomes 12 for
            // alignment 1, 20 for alignment 2 and stays 4 otherwise.
            const int free = h - mTextPadTop - mTextPadBottom - image->GetHeight();
            int y = mTextPadTop;
            if (mVertAlign == 1)
                y += free / 2;
            else if (mVertAlign == 2)
                y += free;
            g.DrawImage(image, 0, y);
        }
    }
    DrawButtonText(g, color, text);
}

void QORButton::DrawButtonText(Graphics& g, const int color, WrappedText* const text)
{
    if (text == nullptr)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    const int tw = text->mWidth;
    const int th = LayoutHeight(*text);
    int x = mTextPadLeft;
    // Centred on the full height; the top and bottom paddings play no part.
    int y = (h - th) / 2;
    // Alignment and the pressed offset apply only with scaled images; otherwise the text stays at
    // the left padding. With w = 100, tw = 40 and paddings 8, centred text starts at 30 and
    // right-aligned text at 52.
    if (mScaleImage) {
        if (mHorzAlign == kAlignCenter)
            x = mTextPadLeft + (w - mTextPadRight - tw - mTextPadLeft) / 2;
        else if (mHorzAlign == kAlignRight)
            x = w - tw - mTextPadRight;
        if (IsPressed()) {
            x += mPressedOffsetX;
            y += mPressedOffsetY;
        }
    }
    // The light copy goes first so that the grey text covers it except for one pixel right and
    // below. The state's colour is not used, and no focus rectangle follows.
    if (!IsEnabled() && mDrawGrayText) {
        g.SetSysColor(kColor3DHilight);
        text->Paint(g, x + 1, y + 1);
        g.SetSysColor(kColorGrayText);
        text->Paint(g, x, y);
        return;
    }
    SetColorWord(g, color);
    text->Paint(g, x, y);
    // Having the focus is not enough: the parent must also ask for the cue.
    const bool keyboardFocus = HasComponentFlags(kComponentHasFocus) && GetParent() != nullptr &&
                               GetParent()->GetTabFocusCue();
    if (!mDrawFocusRect || !keyboardFocus)
        return;
    // A scaled button frames itself inside the focus padding, an unscaled one frames its text one
    // pixel outside.
    if (mScaleImage)
        g.DrawDottedRect(mFocusPadLeft, mFocusPadTop, w - mFocusPadLeft - mFocusPadRight,
                         h - mFocusPadTop - mFocusPadBottom);
    else
        g.DrawDottedRect(mTextPadLeft - 1, y - 1, tw + 2, th + 2);
}

void QORButton::CopyAttributes(const QORButton& other)
{
    Button::CopyAttributes(other);
    SetTextPadding(other.mTextPadLeft, other.mTextPadTop, other.mTextPadRight,
                   other.mTextPadBottom);
    SetFocusPadding(other.mFocusPadLeft, other.mFocusPadTop, other.mFocusPadRight,
                    other.mFocusPadBottom);
    mPressedOffsetX = other.mPressedOffsetX;
    mPressedOffsetY = other.mPressedOffsetY;
    mCheckedStates = other.mCheckedStates;
    mScaleImage = other.mScaleImage;
    // Set directly, without SetHorzAlign, because the old layouts are dropped below; it must
    // precede LayoutFor, which centres new layouts by it.
    mHorzAlign = other.mHorzAlign;
    mVertAlign = other.mVertAlign;
    mDrawGrayText = other.mDrawGrayText;
    mTransparent = other.mTransparent;
    mDrawFocusRect = other.mDrawFocusRect;
    mDefaultTextColor = other.mDefaultTextColor;
    if (other.HasComponentFlags(kComponentGrabBG))
        SetComponentFlags(kComponentGrabBG, true);
    if (other.HasComponentFlags(kComponentTranslucent))
        SetComponentFlags(kComponentTranslucent, true);
    mTextLayouts.clear();
    // Makes new layouts for the same fonts instead of sharing them, so a text set on one button
    // does not show on the other.
    for (const auto& entry : other.mTextLayouts)
        LayoutFor(entry.first);
    for (int i = 0; i < kStates * 2; ++i) {
        const ButtonState& from = other.mStates[i];
        ButtonState& to = mStates[i];
        to.mColor = from.mColor;
        // A stretched image is resized when painted, so each copy gets its own.
        if (from.mImage)
            to.mImage = mScaleImage ? from.mImage->Duplicate() : from.mImage;
        // Finds the layout by font, so states that shared one in the source share one here too.
        if (from.mText)
            to.mText = LayoutFor(from.mText->mFont.get());
    }
}

// Copies attributes, not the caption: the copy's layouts start without text. The caller receives
// the new object as a raw pointer.
QORButton* QORButton::Duplicate()
{
    QORButton* const copy = new QORButton();
    copy->CopyAttributes(*this);
    return copy;
}

QORHeaderButton::QORHeaderButton()
{
    SetHorzAlign(kAlignLeft);
    SetTextPadding(4, 4, 4, 4);
    SetComponentFlags(kComponentWantFocus, false);
}

QORHeaderButton::~QORHeaderButton() = default;

void QORHeaderButton::Paint(Graphics& g)
{
    QORButton::Paint(g);
    // A column that is not sorted gets no arrow.
    const ListSortType sort = MultiListHeader::GetSortTypeForButton(this);
    if (sort != kListSortAscending && sort != kListSortDescending)
        return;
    int color = -1;
    WrappedText* text = nullptr;
    // The arrow takes the caption's colour, with the same fallbacks.
    GetButtonState(g, &color, &text, nullptr);
    SetColorWord(g, color);
    const int p = IsPressed() ? 1 : 0;
    // The arrow's centre lies 10 past the text: a width of 40 with padding 4 gives x = 54. Without
    // text it is near the middle. A press shifts it by one pixel each way.
    const int x = (text != nullptr && text->mWidth != 0 ? text->mWidth + mTextPadLeft + 10
                                                        : (GetWidth() - 4) / 2) +
                  p;
    const int y = GetHeight() / 2 + p;
    for (int k = 0; k < 4; ++k) {
        // Ascending widens downwards (half 0, 1, 2, 3), so the arrow points up; descending runs 3
        // to 0 and points down. With y = 10 the rows are 8 to 11.
        const int half = sort == kListSortAscending ? k : 3 - k;
        g.DrawLine(x - half, y - 2 + k, x + half, y - 2 + k);
    }
}

// Creates its own type so that the copy also paints the arrow; the class adds no fields, so the
// inherited CopyAttributes is enough.
QORHeaderButton* QORHeaderButton::Duplicate()
{
    QORHeaderButton* const copy = new QORHeaderButton();
    copy->CopyAttributes(*this);
    return copy;
}

} // namespace QORAPI
