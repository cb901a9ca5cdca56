// The game's framed panel background: a coloured fill with edges, corners, frame corners and side
// ornaments cut from one panel texture, each piece scaled with the window. The flags choose the
// pieces: 1 the edges and the plain corners, 2 the frame corners (instead of the plain ones),
// 4 the side ornaments (which move the frame inward).
#pragma once

#include <cstdint>

#include "GEColor.h"
#include "GERhombus.h"
#include "UIBitmapBackground.h"

class UIManager;

// What a framed panel's texture is loaded as: one level at the manager's pixel depth, with or
// without alpha.
GETextureDescription VHGenericBackgroundDescription(const UIManager* manager, bool alpha);

class VHUIBGenericBackground : public UIBitmapBackground
{
public:
    static constexpr uint64_t kEdges = 1;
    static constexpr uint64_t kFrameCorners = 2;
    static constexpr uint64_t kSides = 4;

    // The pieces' cells in the panel texture (left, top, right, bottom in texels; the right and
    // bottom edges are the first texels past the cell).
    static constexpr GERectangle kCornerCell = GERectangle::FromEdges(49.0f, 0.0f, 56.0f, 7.0f);
    static constexpr GERectangle kEdgeCell = GERectangle::FromEdges(57.0f, 0.0f, 64.0f, 64.0f);
    static constexpr GERectangle kFrameCornerCell =
        GERectangle::FromEdges(0.0f, 0.0f, 28.0f, 38.0f);
    static constexpr GERectangle kSideCell = GERectangle::FromEdges(30.0f, 0.0f, 48.0f, 20.0f);

    // How a cell is laid on its piece: as it is, mirrored, or turned a quarter so that the cell's
    // left column lies along the piece's top (and, mirrored, along its bottom).
    enum class Orientation : uint8_t
    {
        AsIs,
        FlipHorizontally,
        FlipVertically,
        FlipBoth,
        Turned,
        TurnedFlipped,
    };

    VHUIBGenericBackground(uint64_t backgroundID, const UString& textureName,
                           const GETextureDescription& description, const UILayoutUtility& layout,
                           UIForm* form, uint64_t drawPriority, const GEColor& colour,
                           float opacity, float scaleX, float scaleY, bool visible, uint64_t flags);

    void Open() override;
    void RelayoutBackground() override;
    void DrawBackground(const GERectangle& clip) override;

    // The pieces' scales from the form's screen: vertical = screen height x the form's share /
    // its design height, horizontal = the smaller of that and screen width / design width. A
    // form without a design keeps the scales.
    void ComputeScale();
    void SetScale(float scaleX, float scaleY)
    {
        mScaleX = scaleX;
        mScaleY = scaleY;
    }

    float GetScaleX() const { return mScaleX; }
    float GetScaleY() const { return mScaleY; }
    float GetFillOpacity() const { return mFillOpacity; }
    const GEColor& GetFillColor() const { return mFillColor; }
    uint64_t GetFrameFlags() const { return mFrameFlags; }

private:
    void DrawCorners(const GERectangle& area, float inset);
    void DrawFrameCorners(const GERectangle& area, float inset);
    // The four corners of width x height at `inset` from the sides, in the given cell.
    void DrawCornerSet(const GERectangle& area, const GERectangle& cell, float width, float height,
                       float inset);
    void DrawEdges(const GERectangle& area, float inset);
    void DrawSides(const GERectangle& area);
    // One piece: the part of `piece` inside `area`, showing `cell` laid as `orientation`.
    void DrawPiece(const GERectangle& area, const GERectangle& piece, const GERectangle& cell,
                   Orientation orientation);

    float mFillOpacity;
    float mScaleX;
    float mScaleY;
    GEColor mFillColor;
    uint64_t mFrameFlags;
    GERhombus mFill;
};
