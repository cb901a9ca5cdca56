#include "Label.h"

#include "Graphics.h"
#include "NameTable.h"
#include "WindowManager.h"

namespace QORAPI {

bool VertAlignFromName(const std::string& name, VertAlign& align)
{
    static constexpr NamedValue<VertAlign> kNames[] = {
        {"Top", kVertAlignTop}, {"Center", kVertAlignCenter}, {"Bottom", kVertAlignBottom}};
    return LookUpName(kNames, name, align);
}

Label::Label() : mWrappedText(new WrappedText()), mBackground(-1, -1)
{
    mWrappedText->SetWrap(false);
    // A label made before it joins a window takes the font of the default window manager.
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        mWrappedText->SetFont(manager->GetNamedFont("Label"));
    SetComponentFlags(kComponentClip, true);
}

Label::~Label()
{
    mBackground = Background(-1, -1);
    mWrappedText = nullptr;
}

int Label::TextHeight() const
{
    if (mWrappedText->mHeight != 0)
        return mWrappedText->mHeight;
    return mWrappedText->mFont ? mWrappedText->mFont->GetHeight() : 0;
}

void Label::SetText(const GUIString& text, const bool invalidate)
{
    mWrappedText->SetText(text);
    FitHeight();
    if (invalidate)
        Invalidate();
}

void Label::SetFont(Font* const font)
{
    mWrappedText->SetFont(font);
    FitHeight();
}

void Label::SetHorzAlign(const HorzAlign align)
{
    mHorzAlign = align;
    mWrappedText->SetCentered(align == kAlignCenter);
}

void Label::SetWrap(const bool wrap)
{
    mWrappedText->SetWrap(wrap);
    FitHeight();
}

void Label::SetAdjustHeightToFitText(const bool adjust)
{
    if (adjust == mAdjustHeightToFitText)
        return;
    mAdjustHeightToFitText = adjust;
    if (adjust)
        FitHeight();
}

void Label::AdjustHeightToFitText()
{
    FitHeight();
}

void Label::SetMargins(const int left, const int top, const int right, const int bottom)
{
    mLeftMargin = left;
    mTopMargin = top;
    mRightMargin = right;
    mBottomMargin = bottom;
    SetMaxWidth();
}

void Label::SetMaxWidth()
{
    const int width = GetWidth() - mLeftMargin - mRightMargin;
    mWrappedText->SetMaxWidth(width < 0 ? 5 : width);
    FitHeight();
}

void Label::FitHeight()
{
    if (!mAdjustHeightToFitText)
        return;
    const int textHeight = TextHeight();
    if (GetHeight() - mTopMargin - mBottomMargin != textHeight)
        SetSize(GetWidth(), mTopMargin + mBottomMargin + textHeight);
}

void Label::Virtual08()
{
    Component::Virtual08();
    SetMaxWidth();
}

void Label::AddedToParent()
{
    Component::AddedToParent();
    if (!mWrappedText->mFont) {
        if (Font* const font = GetNamedFont("Label"))
            SetFont(font);
    }
}

void Label::GetDesiredSize(int& width, int& height)
{
    width = mLeftMargin + mRightMargin + TextWidth();
    height = mTopMargin + mBottomMargin + TextHeight();
}

void Label::Paint(Graphics& g)
{
    Component::Paint(g);
    mBackground.Paint(g, 0, 0, GetWidth(), GetHeight(), 0, 0);
    const int freeWidth = GetWidth() - (mLeftMargin + mRightMargin) - TextWidth();
    const int freeHeight = GetHeight() - (mTopMargin + mBottomMargin) - TextHeight();
    int x = mLeftMargin;
    if (mHorzAlign == kAlignRight)
        x += freeWidth;
    else if (mHorzAlign == kAlignCenter)
        x += freeWidth / 2;
    int y = mTopMargin;
    if (mVertAlign == kVertAlignBottom)
        y += freeHeight;
    else if (mVertAlign == kVertAlignCenter)
        y += freeHeight / 2;
    g.SetColor(mTextColor);
    mWrappedText->Paint(g, x, y);
}

} // namespace QORAPI
