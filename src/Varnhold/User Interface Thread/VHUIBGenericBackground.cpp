/*
 * Draws a framed panel in layers: a flat fill, then edges and corners, then side ornaments, each
 * cut to the clip. Open and RelayoutBackground run the base class first and then recompute the two
 * scales, which size the frame pieces drawn later. DrawBackground turns the flags into insets, the
 * piece methods work out rectangles from the panel's, and they all end in DrawPiece, which clips a
 * piece and maps its texture cell. Piece rectangles include their right and bottom pixels, hence
 * the many corrections by 1.
 */
#include "VHUIBGenericBackground.h"

#include <algorithm>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GETextureCoordinate.h"
#include "UIAnchor.h"
#include "UIForm.h"
#include "UIManager.h"
#include "VHUIRhombusHelpers.h"

namespace {

// Exchanging two edges makes the texture coordinates run backwards: the corner cell's 49 to 56
// becomes 56 to 49. The result serves as a texture source only, since its left edge may exceed its
// right.
GERectangle Mirrored(const GERectangle& cell, const bool horizontally, const bool vertically)
{
    GERectangle mirrored = cell;
    if (horizontally)
        std::swap(mirrored.left, mirrored.right);
    if (vertically)
        std::swap(mirrored.top, mirrored.bottom);
    return mirrored;
}

// The rectangle with its axes exchanged: columns become rows.
GERectangle Transposed(const GERectangle& r)
{
    return GERectangle::FromEdges(r.top, r.left, r.bottom, r.right);
}

} // namespace

GETextureDescription VHGenericBackgroundDescription(const UIManager* const manager,
                                                    const bool alpha)
{
    GETextureDescription description;
    // Without a manager the bit depth is 0.
    description.mBitDepth = manager != nullptr ? manager->GetTextureDescription().mBitDepth : 0;
    description.mAlpha = alpha ? 1 : 0;
    return description;
}

// The given scales hold only until ComputeScale first gets past its check, as Open and each
// relayout replace them.
VHUIBGenericBackground::VHUIBGenericBackground(
    const uint64_t backgroundID, const UString& textureName,
    const GETextureDescription& description, const UILayoutUtility& layout, UIForm* const form,
    const uint64_t drawPriority, const GEColor& colour, const float opacity, const float scaleX,
    const float scaleY, const bool visible, const uint64_t flags)
    : UIBitmapBackground(backgroundID, textureName, description, GERectangle(), layout, form,
                         drawPriority, visible),
      mFillOpacity(opacity), mScaleX(scaleX), mScaleY(scaleY), mFillColor(colour),
      mFrameFlags(flags)
{}

void VHUIBGenericBackground::Open()
{
    UIBitmapBackground::Open();
    ComputeScale();
}

void VHUIBGenericBackground::RelayoutBackground()
{
    UIBitmapBackground::RelayoutBackground();
    ComputeScale();
}

void VHUIBGenericBackground::ComputeScale()
{
    if (mForm == nullptr || mForm->GetDesignedHeight() == 0)
        return;
    // For a 640 x 480 design with a share of 1 on a 1280 x 1024 screen the vertical scale is 1024
    // / 480, about 2.13, and the horizontal one the smaller of that and 1280 / 640, so 2.
    mScaleY = static_cast<float>(mForm->GetScreenHeight()) * UIAnchor::GetShare(mForm) /
              static_cast<float>(mForm->GetDesignedHeight());
    // Stands as it is when the design width is 0, which also avoids the division.
    mScaleX = mScaleY;
    if (mForm->GetDesignedWidth() != 0)
        mScaleX = std::min(mScaleY, static_cast<float>(mForm->GetScreenWidth()) /
                                        static_cast<float>(mForm->GetDesignedWidth()));
}

void VHUIBGenericBackground::DrawBackground(const GERectangle& clip)
{
    GERectangle area;
    if (!clip.And(mRectangle, area))
        return;
    const UIManager* const manager = mForm->GetManager();
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr)
        return;
    const bool sides = (mFrameFlags & kSides) != 0;
    // The fill leaves the side ornaments' columns free; its quad's right and bottom edges lie
    // past the last pixel.
    const float free = sides ? 18.0f : 0.0f;
    // A panel from 0 to 99 with side ornaments is filled from 18 to 82, the right value being 99 -
    // 18 + 1. A panel 36 pixels wide or less then has nothing left to fill, which the test below
    // catches.
    const float left = std::max(mRectangle.left + free, area.left);
    const float right = std::min(mRectangle.right - free + 1.0f, area.right + 1.0f);
    const float top = std::max(mRectangle.top, area.top);
    const float bottom = std::min(mRectangle.bottom + 1.0f, area.bottom + 1.0f);
    if (left < right && top < bottom) {
        VHPlaceRhombus(mFill, left, top, right, bottom);
        VHColourRhombus(mFill, mFillColor, mFillOpacity);
        rasterizer->Draw(&mFill, manager->GetScreen());
    }
    // The fill needs no texture, so it shows even when the frame cannot be drawn.
    if (mTexture == nullptr)
        return;
    // The side ornaments move the frame inward: the corners by 17, the edges and frame corners
    // by 18 less a pixel, both at the horizontal scale.
    const float cornerInset = sides ? 17.0f * mScaleX : 0.0f;
    const float edgeInset = sides ? 18.0f * mScaleX - 1.0f : 0.0f;
    // Flags of 1 give edges with plain corners, 3 edges with frame corners, and 2 frame corners
    // alone. Edges must come before the frame corners, which are larger than the plain ones and
    // cover the edges' ends.
    if ((mFrameFlags & kEdges) != 0) {
        DrawEdges(area, edgeInset);
        if ((mFrameFlags & kFrameCorners) == 0)
            DrawCorners(area, cornerInset);
    }
    if ((mFrameFlags & kFrameCorners) != 0)
        DrawFrameCorners(area, edgeInset);
    if (sides)
        DrawSides(area);
}

void VHUIBGenericBackground::DrawCorners(const GERectangle& area, const float inset)
{
    DrawCornerSet(area, kCornerCell, 7.0f * mScaleX, 7.0f * mScaleY, inset);
}

void VHUIBGenericBackground::DrawFrameCorners(const GERectangle& area, const float inset)
{
    DrawCornerSet(area, kFrameCornerCell, 28.0f * mScaleX, 38.0f * mScaleY, inset);
}

// One cell, drawn as the top-left corner, serves all four by mirroring. The inset moves the
// corners sideways only. With a width of 7 and no inset, a panel from 0 to 99 gets corners on 0 to
// 6 and 93 to 99.
void VHUIBGenericBackground::DrawCornerSet(const GERectangle& area, const GERectangle& cell,
                                           const float width, const float height, const float inset)
{
    const GERectangle& r = mRectangle;
    const float leftStart = r.left + inset;
    const float leftEnd = leftStart + width - 1.0f;
    const float rightEnd = r.right - inset;
    const float rightStart = rightEnd - width + 1.0f;
    const float topEnd = r.top + height - 1.0f;
    const float bottomStart = r.bottom - height + 1.0f;
    DrawPiece(area, GERectangle::FromEdges(leftStart, r.top, leftEnd, topEnd), cell,
              Orientation::AsIs);
    DrawPiece(area, GERectangle::FromEdges(leftStart, bottomStart, leftEnd, r.bottom), cell,
              Orientation::FlipVertically);
    DrawPiece(area, GERectangle::FromEdges(rightStart, bottomStart, rightEnd, r.bottom), cell,
              Orientation::FlipBoth);
    DrawPiece(area, GERectangle::FromEdges(rightStart, r.top, rightEnd, topEnd), cell,
              Orientation::FlipHorizontally);
}

// The edges fill exactly the gap between plain corners: at scale 1 without inset, a panel from 0
// to 99 has edges from 7 to 92. Their length does not change for frame corners. All four use the
// one upright cell, turned for the top and bottom.
void VHUIBGenericBackground::DrawEdges(const GERectangle& area, const float inset)
{
    const GERectangle& r = mRectangle;
    const float w = 7.0f * mScaleX;
    const float h = 7.0f * mScaleY;
    DrawPiece(
        area,
        GERectangle::FromEdges(r.left + inset, r.top + h, r.left + inset + w - 1.0f, r.bottom - h),
        kEdgeCell, Orientation::AsIs);
    DrawPiece(area,
              GERectangle::FromEdges(r.right - inset - w + 1.0f, r.top + h, r.right - inset,
                                     r.bottom - h),
              kEdgeCell, Orientation::FlipHorizontally);
    DrawPiece(
        area,
        GERectangle::FromEdges(r.left + inset + w, r.top, r.right - inset - w, r.top + h - 1.0f),
        kEdgeCell, Orientation::Turned);
    DrawPiece(area,
              GERectangle::FromEdges(r.left + inset + w, r.bottom - h + 1.0f, r.right - inset - w,
                                     r.bottom),
              kEdgeCell, Orientation::TurnedFlipped);
}

void VHUIBGenericBackground::DrawSides(const GERectangle& area)
{
    const GERectangle& r = mRectangle;
    // The ornaments are centred on the panel's height and sit at its outer sides, in the columns
    // the inset frees. At scale 1 a panel from 0 to 99 has them from 39.5 to 58.5, twenty pixels
    // counting both ends.
    const float middle = r.top + (r.bottom - r.top) * 0.5f;
    const float top = middle - 10.0f * mScaleY;
    const float bottom = top + 20.0f * mScaleY - 1.0f;
    DrawPiece(area, GERectangle::FromEdges(r.left, top, r.left + 18.0f * mScaleX - 1.0f, bottom),
              kSideCell, Orientation::AsIs);
    DrawPiece(area, GERectangle::FromEdges(r.right - 18.0f * mScaleX + 1.0f, top, r.right, bottom),
              kSideCell, Orientation::AsIs);
}

void VHUIBGenericBackground::DrawPiece(const GERectangle& area, const GERectangle& piece,
                                       const GERectangle& cell, const Orientation orientation)
{
    GERectangle visible;
    // A panel too small for its corners gives inverted edges: one 10 pixels high at scale 1 has
    // side edges from 7 to 2. Those are dropped here, as are pieces wholly outside the area.
    if (piece.right < piece.left || piece.bottom < piece.top || !piece.And(area, visible))
        return;
    using O = Orientation;
    // Mirroring needs only a swapped cell, while a quarter turn exchanges the axes and needs the
    // longer way below.
    if (orientation != O::Turned && orientation != O::TurnedFlipped) {
        const bool horizontally = orientation == O::FlipHorizontally || orientation == O::FlipBoth;
        const bool vertically = orientation == O::FlipVertically || orientation == O::FlipBoth;
        UIDrawBitmapPart(mForm, mBitmap, piece, visible, Mirrored(cell, horizontally, vertically),
                         -1.0f);
        return;
    }
    const UIManager* const manager = mForm->GetManager();
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = manager->GetScreen();
    // A turned cell runs along the piece's columns: its coordinates are those of the transposed
    // piece, handed to the vertices across the diagonal (the top-right corner takes the
    // transposed bottom-left one and the other way round).
    const GERectangle source = Mirrored(cell, orientation == O::TurnedFlipped, false);
    // The first pass serves only to get coordinates. A top edge 86 wide and 7 high is measured as
    // 7 wide and 86 high, which matches the upright 7 x 64 cell.
    GETextureCoordinate t[4];
    mBitmap->mLocation = GE2DPoint(visible.top, visible.left);
    mBitmap->ComputeStretchedCoordsAndScale(Transposed(piece), Transposed(visible), source, screen);
    mBitmap->GetTextureCoordinatesPerVertex(t[0], t[1], t[2], t[3]);
    // The second pass gives the bitmap its real place and size. The saved coordinates must go in
    // after it, with the middle two exchanged, so that they are the ones drawn.
    mBitmap->mLocation = GE2DPoint(visible.left, visible.top);
    mBitmap->ComputeStretchedCoordsAndScale(piece, visible, source, screen);
    mBitmap->SetTextureCoordinates(t[0], t[2], t[1], t[3]);
    rasterizer->Draw(mBitmap, screen);
}
