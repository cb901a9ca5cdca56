/*
 * Holds one counted reference for the picture set by the interface and a second for the copy being
 * drawn, so a new picture shows only after the next CopyData.
 */
#include "UIBitmap.h"

#include "GEBitmap.h"
#include "GERasterizer.h"

UIBitmap::UIBitmap(const unsigned long id, GEBitmap* const bitmap, const GERectangle& rectangle,
                   UIForm* const form, const unsigned long formIndex)
    : UIControl(kUIKindBitmap, id, rectangle, form, formIndex, 0), mBitmap(bitmap)
{
    if (mBitmap != nullptr)
        mBitmap->Reference();
}

UIBitmap::~UIBitmap()
{
    if (mBitmap != nullptr)
        mBitmap->Dereference();
    if (mCopyBitmap != nullptr)
        mCopyBitmap->Dereference();
}

void UIBitmap::SetBitmap(GEBitmap* const bitmap)
{
    // The new picture is referenced before the old one is let go, because setting the same bitmap
    // again could otherwise free it in between.
    if (bitmap != nullptr)
        bitmap->Reference();
    if (mBitmap != nullptr)
        mBitmap->Dereference();
    mBitmap = bitmap;
    SetDirty(true);
}

void UIBitmap::CopyData()
{
    UIControl::CopyData();
    if (mCopyBitmap != nullptr)
        mCopyBitmap->Dereference();
    mCopyBitmap = mBitmap;
    if (mCopyBitmap == nullptr)
        return;
    mCopyBitmap->Reference();
    mCopyPosition = GE2DPoint(mRectangle.left, mRectangle.top);
}

void UIBitmap::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (mCopyBitmap == nullptr || rasterizer == nullptr)
        return;
    // The position lives in the bitmap itself, so it is written before each draw; another control
    // using the same bitmap may have moved it.
    mCopyBitmap->mLocation = mCopyPosition;
    mCopyBitmap->ComputeRotation();
    rasterizer->Draw(mCopyBitmap, GetScreenIndex());
}
