/*
 * Keeps a filled quad whose right edge follows the clamped value, and a pair of texts for the
 * caption. The setters work on the live quad and text; CopyData takes copies of both, and
 * DrawPolygons and DrawTextA draw from those copies alone, so a change shows only after the next
 * CopyData. Changes of range, value and location all end in PlaceFill, which derives the fill's
 * right edge from its left edge, the rectangle and the value's share of the range.
 */
#include "UIStatusBar.h"

#include <algorithm>
#include <cmath>

#include "GEFont.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "GEVertexArray.h"
#include "UIForm.h"

namespace {

// The rotation is computed again once the bounds are in place, and colour and opacity are carried
// over corner by corner.
void CopyQuad(const GERhombus& from, GERhombus& to)
{
    to.mBounds = from.mBounds;
    to.ComputeRotation();
    for (unsigned long corner = 0; corner < 4; ++corner) {
        GEColor colour;
        from.GetVertices()->GetColor(colour, corner);
        to.GetVertices()->SetColor(colour, corner);
        to.GetVertices()->SetOpacity(from.GetVertices()->GetOpacity(corner), corner);
    }
}

} // namespace

// The range is still 0 to 0 here, so PlaceFill gives the fill no width and a new bar starts empty,
// in opaque black.
UIStatusBar::UIStatusBar(const unsigned long id, const GERectangle& rectangle, UIForm* const form,
                         const unsigned long formIndex, const unsigned long borderThickness)
    : UIControl(kUIKindStatusBar, id, rectangle, form, formIndex, borderThickness)
{
    mFill.mBounds = GERectangle::FromEdges(rectangle.left - 0.5f, rectangle.top - 0.5f,
                                           rectangle.right + 0.5f, rectangle.bottom + 0.5f);
    SetFillColor(GEColor{0.0f, 0.0f, 0.0f});
    PlaceFill();
    ComputeTextRectangle();
}

UIStatusBar::~UIStatusBar()
{
    delete mText;
    delete mCopyText;
}

// Puts the opacity of the four corners back to 1 as well, so a call of SetFillOpacity has to come
// after this one to last.
void UIStatusBar::SetFillColor(const GEColor& colour)
{
    for (unsigned long corner = 0; corner < 4; ++corner) {
        mFill.GetVertices()->SetColor(colour, corner);
        mFill.GetVertices()->SetOpacity(1.0f, corner);
    }
    SetDirty(true);
}

void UIStatusBar::SetFillOpacity(const float opacity)
{
    for (unsigned long corner = 0; corner < 4; ++corner)
        mFill.GetVertices()->SetOpacity(opacity, corner);
    SetDirty(true);
}

void UIStatusBar::SetTextColor(const GEColor& colour)
{
    if (mText == nullptr)
        return;
    mText->mColor = colour;
    SetDirty(true);
}

void UIStatusBar::ComputeTextRectangle()
{
    const float border = GetLayoutBorder();
    mTextRectangle = GERectangle::FromEdges(mRectangle.left + border, mRectangle.top + border,
                                            mRectangle.right - border, mRectangle.bottom - border);
}

// Needs the left edge of mFill set beforehand. For a rectangle from 10 to 109 the full width is
// 100; value 50 in 0 to 200 gives f = 0.25, so the right edge lies 25 pixels from the left one. An
// empty range counts as 0, which avoids a division by zero.
void UIStatusBar::PlaceFill()
{
    const int64_t v = mCurrentValue;
    const float f = mMinimum == mMaximum ? 0.0f
                                         : static_cast<float>(v - mMinimum) /
                                               static_cast<float>(mMaximum - mMinimum);
    const float w = std::floor(mRectangle.right - mRectangle.left + 1.0f);
    float right = mFill.mBounds.left + f * w;
    if (f > 0.0f)
        right = std::max(right, mFill.mBounds.left + 1.0f);
    mFill.mBounds.right = right;
    mFill.ComputeRotation();
}

void UIStatusBar::SetRange(const unsigned long minimum, const unsigned long maximum)
{
    mMinimum = static_cast<int64_t>(minimum);
    mMaximum = static_cast<int64_t>(maximum);
    SetCurrentRangeValue(static_cast<long>(minimum));
}

void UIStatusBar::SetCurrentRangeValue(const long value)
{
    // The upper limit is raised to the minimum when the range is reversed, because std::clamp
    // requires its low bound not to exceed its high one.
    const int64_t v = std::clamp<int64_t>(value, mMinimum, std::max(mMinimum, mMaximum));
    const bool changed = v != mCurrentValue;
    mCurrentValue = v;
    PlaceFill();
    if (changed)
        SetDirty(true);
}

void UIStatusBar::SetText(const UWideString& text, GEFont* const font)
{
    // Both texts are made together, so elsewhere a test of mText covers mCopyText too. Without a
    // font there is nothing to make them with and the call does nothing.
    if (mText == nullptr) {
        if (font == nullptr)
            return;
        mText = new GEText(0, font);
        mCopyText = new GEText(0, font);
        mText->mColor = GEColor{1.0f, 1.0f, 1.0f};
    }
    mText->mText = text;
    // CopyData centres the caption by this extent, so it must follow each change of text or font.
    mText->ComputeTextExtent();
    SetDirty(true);
}

void UIStatusBar::ChangeFont(GEFont* const font)
{
    if (mText == nullptr || font == nullptr)
        return;
    mText->SetFont(font);
    mCopyText->SetFont(font);
    mText->ComputeTextExtent();
}

void UIStatusBar::SetLocation(const GE2DPoint& point)
{
    UIControl::SetLocation(point);
    // The base call has already moved mRectangle; PlaceFill then replaces the right edge set here.
    mFill.mBounds = GERectangle::FromEdges(mRectangle.left, mRectangle.top, mRectangle.right + 1.0f,
                                           mRectangle.bottom + 1.0f);
    PlaceFill();
    ComputeTextRectangle();
}

void UIStatusBar::CopyData()
{
    UIControl::CopyData();
    CopyQuad(mFill, mCopyFill);
    if (mBorderThickness > 0) {
        const float b = static_cast<float>(mBorderThickness);
        GERectangle& r = mCopyFill.mBounds;
        r = GERectangle::FromEdges(r.left + b, r.top + b, r.right - b, r.bottom - b);
        mCopyFill.ComputeRotation();
    }
    if (mText == nullptr || mText->mText.IsEmpty()) {
        mShowText = 0;
        return;
    }
    mCopyTextRectangle = mTextRectangle;
    *mCopyText = *mText;
    const float w = mText->mExtent.right - mText->mExtent.left;
    const float h = mText->mExtent.bottom - mText->mExtent.top;
    const GERectangle& t = mTextRectangle;
    float x = t.left, y = t.top;
    // A caption 40 wide in an area 100 wide starts 30 pixels in; one that is too wide starts at
    // the left edge and is clipped when drawn.
    if (w < t.right - t.left)
        x += (t.right - t.left - w) / 2.0f;
    if (h < t.bottom - t.top)
        y += (t.bottom - t.top - h) / 2.0f;
    mCopyText->mLocation = GE2DPoint(x, y);
    mShowText = 1;
}

void UIStatusBar::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    // An empty fill has equal left and right edges and is not drawn.
    if (rasterizer != nullptr && mCopyFill.mBounds.right > mCopyFill.mBounds.left)
        rasterizer->Draw(&mCopyFill, GetScreenIndex());
}

ESResult UIStatusBar::DrawTextA()
{
    UIControl::DrawTextA();
    if (mShowText == 0 || mForm == nullptr)
        return keseOK;
    return mForm->DrawClippedText(mCopyTextRectangle, mCopyText, this);
}
