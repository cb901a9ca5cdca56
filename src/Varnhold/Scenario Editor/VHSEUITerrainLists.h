// The terrain page's two lists: the terrains, each line its name after a 16 x 16 picture of the
// terrain, and the colour groups, each line a strip of the group's palette colours. The terrain
// list holds one counted reference on each line's picture.
#pragma once

#include <cstdint>
#include <vector>

#include "GEBitmap.h"
#include "GEColor.h"
#include "GERhombus.h"
#include "UILBString.h"
#include "UIListBox.h"

class GETexture;

// The picture of a terrain line.
constexpr float kVHSETerrainPictureSize = 16.0f;

// The full texture as a source rectangle (texels of the full-size texture, before dropped mip
// levels); empty without a surface.
GERectangle VHSEFullTexture(const GETexture* texture);

class VHSEUITerrainTypeLB : public UILBString
{
public:
    VHSEUITerrainTypeLB(unsigned long id, const std::vector<UWideString>& names, GEFont* font,
                        const GERectangle& rectangle, UIForm* form, unsigned long formIndex);
    ~VHSEUITerrainTypeLB() override;
    VHSEUITerrainTypeLB(const VHSEUITerrainTypeLB&) = delete;
    VHSEUITerrainTypeLB& operator=(const VHSEUITerrainTypeLB&) = delete;

    // Replaces a line's picture: the new one is referenced, the old one let go (null for none).
    void SetTexture(GETexture* texture, uint64_t line);
    GETexture* GetTexture(uint64_t line) const;
    // The position in the page's colour groups of each line's own colour group.
    void SetColorGroup(uint64_t line, int64_t group);
    int64_t GetColorGroup(uint64_t line) const;

    // The shown lines' pictures referenced for the drawing; the names start right of them.
    void CopyData() override;
    // The base drawing, then each shown picture in its square where it meets the list.
    void DrawPolygons() override;

private:
    void ReleaseCopies();

    std::vector<GETexture*> mPictures;
    std::vector<GETexture*> mCopyPictures;
    std::vector<int64_t> mColorGroups;
    GEBitmap mPicture;
    GERectangle mCopyArea;
};

class VHSEUITerrainColorLB : public UIListBox<std::vector<GEColor>>
{
public:
    VHSEUITerrainColorLB(unsigned long id, const std::vector<std::vector<GEColor>>& strips,
                         const GERectangle& rectangle, UIForm* form, unsigned long formIndex);

    // The base drawing (background and selection), then each shown strip: its line cut into
    // one cell per colour of a whole width; the selected strip is inset so that the selection
    // frames it. Cells outside the list end their line.
    void DrawPolygons() override;

private:
    GERhombus mCell;
};

// The preview's four corner colours of a colour group of n colours (top-left, top-right,
// bottom-left, bottom-right): c[0], c[a], c[n - 1 - a], c[n - 1] with a = 0 below 3 colours,
// else (n - 2) / 3. False for an empty group.
bool VHSEPreviewTint(const std::vector<GEColor>& colours, GEColor corners[4]);
