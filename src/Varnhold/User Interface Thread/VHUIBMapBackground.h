// A picture background of a map (the campaign, scenario-introduction and post-game screens): one
// image of any size, found on the game's data path or else in the start-up folder, cut into
// tiles of 256 x 256 pixels, each a texture of its own in a cell of the background's grid.
#pragma once

#include "ESResult.h"
#include "UIBFull.h"

class GEScreen;
class GETextureManager;

class VHUIBMapBackground : public UIBFull
{
public:
    static constexpr unsigned long kTileSide = 256;

    using UIBFull::UIBFull;

    // Loads the picture (below); a picture that cannot be loaded shows nothing.
    void LoadBackground() override;
    // The picture into the grid: ceil(width / 256) x ceil(height / 256) cells, the picture
    // rectangle (0, 0, width - 1, height - 1), each cell the picture's part from (256 i, 256 j)
    // to at most 256 further on in a texture of 256 x 256 (a tile whose copy fails stays empty).
    // The result of the search or of the load when the picture is missing or unreadable, which
    // leaves the grid as it was.
    ESResult LoadPicture();

private:
    // The texture manager that makes the tiles (the form manager's, else the global one) and its
    // screen.
    GETextureManager* Textures() const;
};
