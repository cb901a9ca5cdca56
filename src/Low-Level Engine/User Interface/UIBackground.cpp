/*
 * Keeps a background's rectangle in step with its form's screen and draws bitmaps, whole or in
 * cells, through the manager's rasterizer. Open computes the rectangle before it loads the
 * pictures, RelayoutBackground recomputes it without loading again, and Close only unloads.
 * Changes of rectangle or visibility are made under the form's background lock and reported
 * through RedrawArea. The free functions at the end serve grid backgrounds: one builds the file
 * name of a cell, another picks the cells that meet the clip and passes each to UIDrawBitmapPart.
 */
#include "UIBackground.h"

#include <cmath>
#include <string>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIManager.h"

UIBackground::UIBackground(const uint64_t backgroundID, const UILayoutUtility& layout,
                           UIForm* const form, const uint64_t drawPriority, const bool visible)
    : mLayout(layout), mBackgroundID(backgroundID), mDrawPriority(drawPriority), mForm(form),
      mVisible(visible)
{
    // The derived constructors have not run yet, so a virtual call made from AddBackground would
    // not reach the derived class. A null form is accepted here, but the other methods that use
    // the form do not check for one.
    if (mForm != nullptr)
        mForm->AddBackground(this);
}

GERectangle UIBackground::ScreenRectangle(const bool exclusive) const
{
    const float width = static_cast<float>(mForm->GetScreenWidth());
    const float height = static_cast<float>(mForm->GetScreenHeight());
    // On a 1024 x 768 screen the exclusive rectangle ends at (1024, 768) and the inclusive one at
    // (1023, 767), its last pixel.
    return exclusive ? GERectangle::FromEdges(0.0f, 0.0f, width, height)
                     : GERectangle::FromEdges(0.0f, 0.0f, width - 1.0f, height - 1.0f);
}

void UIBackground::Open()
{
    const bool exclusive = mForm->GetUseExclusiveCoords();
    // The rectangle is set before loading, so a LoadBackground override can already rely on it.
    UIAnchor::CalculateRectangle(mLayout, mForm, ScreenRectangle(exclusive), mRectangle, exclusive);
    LoadBackground();
}

void UIBackground::RelayoutBackground()
{
    UIAnchor::CalculateRectangle(mLayout, mForm, ScreenRectangle(false), mRectangle,
                                 mForm->GetUseExclusiveCoords());
}

void UIBackground::Close()
{
    UnloadBackground();
}

void UIBackground::RedrawArea(const GERectangle& area, const bool onlyOnTop) const
{
    UIManager* const manager = mForm->GetManager();
    // Without a manager the form cannot be shown to be on top, so the onlyOnTop case stops here.
    // Otherwise the controls are still redrawn and only the dirty rectangle is left out.
    if (onlyOnTop && (manager == nullptr || manager->GetTopForm() != mForm))
        return;
    mForm->RedrawIntersectControls(area);
    if (manager != nullptr)
        manager->AddDirtyRectangle(area, mForm);
}

void UIBackground::SetRectangle(const GERectangle& rectangle)
{
    TSCriticalSectionLock lock(mForm->GetBackgroundLock());
    // The redraw is asked for twice, first for the old place, so that what lay beneath reappears,
    // then for the new one. A hidden background just takes the new rectangle.
    if (mVisible)
        RedrawArea(mRectangle, true);
    mRectangle = rectangle;
    if (mVisible)
        RedrawArea(mRectangle, true);
}

void UIBackground::SetVisibility(const bool visible)
{
    if (visible == mVisible)
        return;
    TSCriticalSectionLock lock(mForm->GetBackgroundLock());
    mVisible = visible;
    // Asked for after the flag has changed and whether or not the form is on top, because hiding
    // must uncover the area just as showing must fill it.
    RedrawArea(mRectangle, false);
}

float UIBackground::GetDesignedWidth() const
{
    const GERectangle screen = ScreenRectangle(false);
    const float designWidth = UILayoutUtility::GetDesignWidth(screen);
    // Applies to a layout that runs from the left area to the right area of a screen wider than
    // its design. With offsets 0.25 and 0.75 and a design width of 1440 the result is 720, however
    // far apart the edges lie on the screen.
    if (mLayout.mLeftOffsetType == kUIOffsetLeftArea &&
        mLayout.mRightOffsetType == kUIOffsetRightArea && designWidth < screen.right - screen.left)
        return (mLayout.mRightOffset - mLayout.mLeftOffset) * designWidth;
    return mRectangle.right - mRectangle.left;
}

GETexture* UITextureBackground::LoadTexture(const UString& name) const
{
    const UIManager* const manager = mForm->GetManager();
    // The manager's own texture manager comes first, then the global one. With neither the result
    // is null, which callers must expect.
    GETextureManager* const textures = manager != nullptr && manager->GetTextureManager() != nullptr
                                           ? manager->GetTextureManager()
                                           : gTextureManager;
    return textures != nullptr ? textures->LoadTexture(name, mTextureDescription) : nullptr;
}

void UISetBackgroundStageModes(GETexture* const texture)
{
    const unsigned long every = kgeAllStages;
    texture->SetStageAlphaMode(2, every);
    texture->SetStageColorMode(2, every);
    texture->SetStageMinFilterMode(1, every);
    texture->SetStageMagFilterMode(1, every);
    texture->SetStageMipFilterMode(1, every);
    texture->SetStageMipMapBias(-0.75f, every);
    texture->SetStageTextureAddressingMode(0, every);
}

UString UIGridFileName(const UString& name, const unsigned long row, const unsigned long column)
{
    const std::string text(name.GetText());
    const size_t folder = text.find_last_of("\\/");
    const size_t dot = text.find_last_of('.');
    // A dot counts as an extension only after the last folder separator. For row 2 and column 3,
    // "ui/back.png" gives "ui/back_2_3.png", while "a.b/back" gives "a.b/back_2_3".
    const bool hasExtension =
        dot != std::string::npos && (folder == std::string::npos || dot > folder);
    const std::string stem = hasExtension ? text.substr(0, dot) : text;
    const std::string extension = hasExtension ? text.substr(dot) : std::string();
    const std::string cell =
        stem + "_" + std::to_string(row) + "_" + std::to_string(column) + extension;
    return UString(cell.c_str());
}

void UIDrawBackgroundGrid(UIForm* const form, GEBitmap* const* const bitmaps,
                          GETexture* const* const textures, const unsigned long columns,
                          const unsigned long rows, const GE2DPoint& origin, const float cellWidth,
                          const float cellHeight, const GERectangle& clip, const float opacity)
{
    // Also keeps cellOf from dividing by zero and from computing count - 1 on a count of 0, which
    // would wrap to a huge number.
    if (columns == 0 || rows == 0 || !(cellWidth > 0.0f) || !(cellHeight > 0.0f))
        return;
    // Gives the cell that holds a coordinate, clamped to the grid. With cells of 256 from 0 and a
    // count of 4, 600 gives cell 2, -10 gives 0 and 1500 gives 3. The comparisons come before the
    // cast, so no negative or oversized value is converted.
    const auto cellOf = [](float coordinate, float start, float size, unsigned long count) {
        const float cell = std::floor((coordinate - start) / size);
        const unsigned long last = count - 1;
        if (!(cell > 0.0f))
            return 0ul;
        return cell >= static_cast<float>(last) ? last : static_cast<unsigned long>(cell);
    };
    const unsigned long firstRow = cellOf(clip.top, origin.y, cellHeight, rows);
    const unsigned long lastRow = cellOf(clip.bottom, origin.y, cellHeight, rows);
    const unsigned long firstColumn = cellOf(clip.left, origin.x, cellWidth, columns);
    const unsigned long lastColumn = cellOf(clip.right, origin.x, cellWidth, columns);
    for (unsigned long row = firstRow; row <= lastRow; ++row)
        for (unsigned long column = firstColumn; column <= lastColumn; ++column) {
            const unsigned long index = row * columns + column;
            GETexture* const texture = textures[index];
            if (texture == nullptr || bitmaps[index] == nullptr)
                continue;
            const float left = origin.x + cellWidth * static_cast<float>(column);
            const float top = origin.y + cellHeight * static_cast<float>(row);
            // Edges are inclusive: a 256-pixel cell at 0 ends at 255 and its neighbour starts at
            // 256, so they do not overlap.
            const GERectangle cell =
                GERectangle::FromEdges(left, top, left + cellWidth - 1.0f, top + cellHeight - 1.0f);
            GERectangle part;
            // Needed because cellOf clamps: a clip wholly beside the picture still selects a
            // border cell, which is dropped here.
            if (!cell.And(clip, part))
                continue;
            const GERectangle whole =
                GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                                       static_cast<float>(texture->GetHeight()));
            UIDrawBitmapPart(form, bitmaps[index], cell, part, whole, opacity);
        }
}

void UIDrawBitmapPart(UIForm* const form, GEBitmap* const bitmap, const GERectangle& destination,
                      const GERectangle& visible, const GERectangle& source, const float opacity)
{
    const UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = manager->GetScreen();
    // The bitmap sits at the visible part's corner, while the mapping below is given the full
    // destination, so clipping does not change the picture's scale.
    bitmap->mLocation = GE2DPoint(visible.left, visible.top);
    bitmap->ComputeStretchedCoordsAndScale(destination, visible, source, screen);
    if (opacity >= 0.0f)
        bitmap->SetOpacity(opacity);
    rasterizer->Draw(bitmap, screen);
}
