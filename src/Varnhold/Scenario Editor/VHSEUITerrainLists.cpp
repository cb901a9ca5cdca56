/*
 * Draws the pictures and colour strips that the two terrain lists add to their base drawing, and
 * supplies the texture rectangle and corner colours for showing terrains. In the terrain list,
 * CopyData takes a counted reference on each shown line's picture and DrawPolygons works from that
 * copy, so replacing a line's picture in between does not take away the one being drawn. The
 * colour list keeps no copy of its own and reads the lines its base class copied.
 */
#include "VHSEUITerrainLists.h"

#include <algorithm>

#include "GERasterizer.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GEVertexArray.h"

namespace {

constexpr unsigned long kLineHeight = 16;

// Whether two rectangles (edges inclusive) share a point; the shared part.
bool Overlap(const GERectangle& a, const GERectangle& b, GERectangle& shared)
{
    shared = GERectangle::FromEdges(std::max(a.left, b.left), std::max(a.top, b.top),
                                    std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // Edges are inclusive, so touching counts: 0 to 15 and 15 to 30 share the single column 15. A
    // rectangle whose right edge lies left of its left edge overlaps nothing.
    return shared.left <= shared.right && shared.top <= shared.bottom;
}

} // namespace

GERectangle VHSEFullTexture(const GETexture* const texture)
{
    if (texture == nullptr || texture->mSurface == nullptr)
        return GERectangle();
    // Each dropped mip level halved the surface, so shifting restores the full size: a width of 64
    // with 2 levels skipped gives 256.
    const unsigned long skip = texture->mMipSkip;
    return GERectangle::FromEdges(0.0f, 0.0f,
                                  static_cast<float>(texture->mSurface->GetWidth() << skip),
                                  static_cast<float>(texture->mSurface->GetHeight() << skip));
}

bool VHSEPreviewTint(const std::vector<GEColor>& colours, GEColor corners[4])
{
    const size_t n = colours.size();
    if (n == 0)
        return false;
    // The two middle corners sit about a third of the way in from either end: 8 colours give a = 2
    // and the corners 0, 2, 5 and 7. One colour fills all four corners, and two give 0, 0, 1, 1.
    // The test for n below 3 also keeps n - 2 from wrapping round when n is 1.
    const size_t a = n < 3 ? 0 : (n - 2) / 3;
    corners[0] = colours[0];
    corners[1] = colours[a];
    corners[2] = colours[n - 1 - a];
    corners[3] = colours[n - 1];
    return true;
}

VHSEUITerrainTypeLB::VHSEUITerrainTypeLB(const unsigned long id,
                                         const std::vector<UWideString>& names, GEFont* const font,
                                         const GERectangle& rectangle, UIForm* const form,
                                         const unsigned long formIndex)
    : UILBString(id, names, font, true, rectangle, form, formIndex, 1),
      mPictures(names.size(), nullptr), mColorGroups(names.size(), 0)
{}

VHSEUITerrainTypeLB::~VHSEUITerrainTypeLB()
{
    // Both sets of references are given back, those of the last copy and those of the lines; a
    // picture on show is held once by each.
    ReleaseCopies();
    for (GETexture* const picture : mPictures)
        if (picture != nullptr)
            picture->Dereference();
    // The drawing bitmap is cleared in every screen slot, because DrawPolygons leaves the last
    // picture it drew set there.
    for (unsigned long screen = 0; screen < mPicture.GetSlotCount(); ++screen)
        mPicture.SetTexture(nullptr, screen);
}

void VHSEUITerrainTypeLB::SetTexture(GETexture* const texture, const uint64_t line)
{
    if (line >= mPictures.size())
        return;
    GETexture*& picture = mPictures[static_cast<size_t>(line)];
    // The new picture is referenced before the old one is let go, so setting the same picture
    // again cannot drop its last reference in between.
    if (texture != nullptr)
        texture->Reference();
    if (picture != nullptr)
        picture->Dereference();
    picture = texture;
    SetDirty(true);
}

GETexture* VHSEUITerrainTypeLB::GetTexture(const uint64_t line) const
{
    return line < mPictures.size() ? mPictures[static_cast<size_t>(line)] : nullptr;
}

void VHSEUITerrainTypeLB::SetColorGroup(const uint64_t line, const int64_t group)
{
    if (line < mColorGroups.size())
        mColorGroups[static_cast<size_t>(line)] = group;
}

int64_t VHSEUITerrainTypeLB::GetColorGroup(const uint64_t line) const
{
    // A line out of range gives group 0, the same value a line has before its group is set.
    return line < mColorGroups.size() ? mColorGroups[static_cast<size_t>(line)] : 0;
}

void VHSEUITerrainTypeLB::ReleaseCopies()
{
    for (GETexture* const picture : mCopyPictures)
        if (picture != nullptr)
            picture->Dereference();
    mCopyPictures.clear();
}

void VHSEUITerrainTypeLB::CopyData()
{
    // The references of the previous copy go first; without this, each frame would add another set
    // to the array.
    ReleaseCopies();
    UILBString::CopyData();
    // The full text area is saved before its left edge is moved for the names, since the pictures
    // are drawn in the strip the names give up.
    mCopyArea = mCopyTextRectangle;
    const uint64_t first = ScrollBarExists() ? GetDisplayLine() : 0;
    for (uint64_t row = 0; row < GetDrawCount(); ++row) {
        GETexture* const picture = GetTexture(first + row);
        if (picture != nullptr)
            picture->Reference();
        // Null is stored for a line without a picture too, so that the position in the array
        // remains the row on screen.
        mCopyPictures.push_back(picture);
    }
    // The names start right of the pictures.
    mCopyTextRectangle.left += kVHSETerrainPictureSize;
}

void VHSEUITerrainTypeLB::DrawPolygons()
{
    UILBString::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = GetScreenIndex();
    const float height = static_cast<float>(GetLineHeight());
    for (size_t row = 0; row < mCopyPictures.size(); ++row) {
        GETexture* const picture = mCopyPictures[row];
        if (picture == nullptr)
            continue;
        const float top = mCopyArea.top + height * static_cast<float>(row);
        // With inclusive edges a 16 wide square runs from left to left + 15, hence the 1 taken
        // off.
        const GERectangle square = GERectangle::FromEdges(
            mCopyArea.left, top, mCopyArea.left + kVHSETerrainPictureSize - 1.0f,
            top + kVHSETerrainPictureSize - 1.0f);
        GERectangle visible;
        if (!Overlap(square, mCopyArea, visible))
            continue;
        mPicture.SetTexture(picture, screen);
        mPicture.mLocation = GE2DPoint(square.left, square.top);
        // Passing both the whole square and its visible part lets a picture cut by the list's edge
        // keep its scale instead of being squeezed into what is left.
        mPicture.ComputeStretchedCoordsAndScale(square, visible, VHSEFullTexture(picture), screen);
        rasterizer->Draw(&mPicture, screen);
    }
}

VHSEUITerrainColorLB::VHSEUITerrainColorLB(const unsigned long id,
                                           const std::vector<std::vector<GEColor>>& strips,
                                           const GERectangle& rectangle, UIForm* const form,
                                           const unsigned long formIndex)
    : UIListBox<std::vector<GEColor>>(id, strips, kLineHeight, true, rectangle, form, formIndex, 1)
{}

void VHSEUITerrainColorLB::DrawPolygons()
{
    UIListBox<std::vector<GEColor>>::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = GetScreenIndex();
    const GERectangle& area = GetCopyTextRectangle();
    const float height = static_cast<float>(GetLineHeight());
    const uint64_t first = ScrollBarExists() ? GetDisplayLine() : 0;
    uint64_t selected = 0;
    const bool hasSelection = GetDrawSelection() && GetCurrentSelection(selected) == keseOK;
    const std::vector<std::vector<GEColor>>& lines = GetCopyLineArray();
    // The copied lines are counted from the first shown one, so row indexes them directly, while
    // the comparison with the selection needs first + row.
    for (uint64_t row = 0; row < GetDrawCount() && row < lines.size(); ++row) {
        const std::vector<GEColor>& colours = lines[static_cast<size_t>(row)];
        if (colours.empty())
            continue;
        // The width is cut to a whole number so that all cells of a strip are equal: 100 across 8
        // colours gives 12 each, and 4 stay free at the right. With more colours than units of
        // width it becomes 0, and the line draws no cells.
        const float width = static_cast<float>(
            static_cast<long>((area.right - area.left) / static_cast<float>(colours.size())));
        // The selected strip shrinks by 2 at the top and bottom of every cell, but at the left
        // only on its first cell and at the right only on its last, so the inner cells keep their
        // spacing.
        const float inset = hasSelection && first + row == selected ? 2.0f : 0.0f;
        const float top = area.top + height * static_cast<float>(row);
        for (size_t k = 0; k < colours.size(); ++k) {
            const float left = area.left + static_cast<float>(k) * width;
            const GERectangle cell = GERectangle::FromEdges(
                left + (k == 0 ? inset : 0.0f), top + inset,
                left + width - 1.0f - (k + 1 == colours.size() ? inset : 0.0f),
                top + height - 1.0f - inset);
            GERectangle shown;
            // Cells run from left to right, so once one falls outside the area the rest of its
            // line can be skipped.
            if (!Overlap(cell, area, shown))
                break;
            mCell.mBounds = shown;
            mCell.ComputeRotation();
            for (unsigned long corner = 0; corner < 4; ++corner)
                mCell.GetVertices()->SetColor(colours[k], corner);
            rasterizer->Draw(&mCell, screen);
        }
    }
}
