/*
 * Draws a button face as three slices of one bitmap, so that the end caps keep their proportions
 * while the middle takes up the remaining width. CopyData picks the slicing rectangle for the
 * button's state, and DrawPolygons cuts the current bitmap by it into the drawn rectangle. The two
 * share mCurrentSource, so a change of state reaches the slices at the next CopyData.
 */
#include "UIScalableButton.h"

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GETextureCoordinate.h"
#include "UIAnchor.h"

UIScalableButton::UIScalableButton(const unsigned long id, GEBitmap* const normal,
                                   GEBitmap* const focused, GEBitmap* const pressed,
                                   const GERectangle& normalSource,
                                   const GERectangle& focusedSource,
                                   const GERectangle& pressedSource,
                                   const GERectangle& textRectangle, const GERectangle& rectangle,
                                   UIForm* const form, const unsigned long formIndex)
    : UIButton(id, normal, focused, pressed, rectangle, form, formIndex, 0),
      mNormalSource(normalSource), mFocusedSource(focusedSource), mPressedSource(pressedSource),
      mCurrentSource(normalSource)
{
    mTextRectangle = textRectangle;
}

void UIScalableButton::CopyData()
{
    // A focused button without a focused picture falls through to the normal rectangle.
    if (mButtonState == kUIButtonDown)
        mCurrentSource = mPressedSource;
    else if (mButtonState == kUIButtonFocused && mFocusedBitmap != nullptr)
        mCurrentSource = mFocusedSource;
    else
        mCurrentSource = mNormalSource;
    UIButton::CopyData();
}

void UIScalableButton::DrawPolygons()
{
    GERasterizer* const rasterizer = GetRasterizer();
    if (mCurrentBitmap == nullptr || rasterizer == nullptr)
        return;
    const float s = mForm != nullptr ? UIAnchor::GetScale(mForm) : 1.0f;
    const unsigned long screen = GetScreenIndex();
    const GETexture* const texture = mCurrentBitmap->GetTexture(screen);
    if (texture == nullptr || texture->mSurface == nullptr)
        return;
    // The surface's width is shifted back up by the skipped mip levels, which gives the right
    // cap's outer edge in full-size columns: 16 with one level skipped gives 32.
    const float t = static_cast<float>(texture->mSurface->GetWidth() << texture->mMipSkip);
    const GERectangle& src = mCurrentSource;
    const GERectangle& d = mDrawnRectangle;
    // With scale 1, src.left 9, src.right 20, t 32 and a destination from 100 to 299, the left cap
    // covers 100 to 109, the right cap 289 to 299 and the middle 110 to 288. The -1 and +1 terms
    // make the slices meet without sharing a column.
    const struct
    {
        GERectangle source;
        GERectangle destination;
    } pieces[] = {
        {GERectangle::FromEdges(0.0f, src.top, src.left + 1.0f, src.bottom),
         GERectangle::FromEdges(d.left, d.top, d.left + s * (src.left + 1.0f) - 1.0f, d.bottom)},
        {GERectangle::FromEdges(src.right + 1.0f, src.top, t, src.bottom),
         GERectangle::FromEdges(d.right - s * (t - (src.right + 1.0f)) + 1.0f, d.top, d.right,
                                d.bottom)},
        {GERectangle::FromEdges(src.left, src.top, src.right, src.bottom),
         GERectangle::FromEdges(d.left + s * (src.left + 1.0f), d.top,
                                d.right - s * (t - src.right - 1.0f), d.bottom)},
    };
    // The face keeps its own coordinates and scale: the slices are drawn with their own.
    GETextureCoordinate t0, t1, t2, t3;
    mCurrentBitmap->GetTextureCoordinatesPerVertex(t0, t1, t2, t3);
    const float scaleX = mCurrentBitmap->mScaleX, scaleY = mCurrentBitmap->mScaleY;
    // One bitmap serves all three draws, so its location, coordinates and scale are set again
    // right before each.
    for (const auto& piece : pieces) {
        mCurrentBitmap->mLocation = GE2DPoint(piece.destination.left, piece.destination.top);
        mCurrentBitmap->ComputeStretchedCoordsAndScale(piece.destination, piece.destination,
                                                       piece.source, screen);
        rasterizer->Draw(mCurrentBitmap, screen);
    }
    mCurrentBitmap->SetTextureCoordinates(t0, t1, t2, t3);
    mCurrentBitmap->mScaleX = scaleX;
    mCurrentBitmap->mScaleY = scaleY;
}
