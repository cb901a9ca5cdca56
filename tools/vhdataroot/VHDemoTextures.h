// The demo root's textures: small 24- and 32-bit Targa images under the names the tables give
// their textures, and texture files in the texture folder (five frames of Targa images, and one
// frame stored as JPEG with alpha). Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VHDemoRoot {

// Each texture's path under the data folder with its bytes.
std::vector<std::pair<std::string, std::string>> DemoTextures();

// The textures of the game media that the interface loads with the scene's: the status box's
// icon atlas "textures\unit improvements_01" (6 x 5 places of 80 x 80 pixels),
// "textures\unit improvements_02" and "textures\unit upgrades_03" (5 x 2 places each), every
// place in its own colour (VHInterfaceRoot::CellColour of the seed below and the place, row by
// row), and the mini-map's flare "textures\Flare". Part of DemoTextures.
std::vector<std::pair<std::string, std::string>> GameMediaTextures();
constexpr unsigned kIconAtlasPlace = 80;
constexpr unsigned kIconAtlasSeeds[3] = {21, 22, 23};

// The volcano's image "textures\\Volcano.tga": kVolcanoSide pixels square, 32 bits, top row
// first; alpha falls from 255 at the middle pixel (9, 9) to 0 at 9 pixels from it and beyond, the
// colour is (VolcanoRed(column), VolcanoGreen(row), kVolcanoBlue). Part of DemoTextures.
constexpr unsigned kVolcanoSide = 19;
constexpr uint8_t kVolcanoBlue = 40;
constexpr uint8_t VolcanoRed(unsigned column)
{
    return static_cast<uint8_t>(60 + 10 * column);
}
constexpr uint8_t VolcanoGreen(unsigned row)
{
    return static_cast<uint8_t>(20 + 5 * row);
}
uint8_t VolcanoAlpha(unsigned column, unsigned row);
std::string VolcanoTarga();
// The volcano's texture "volcanorock.tga" (24 bits, every pixel kVolcanoRockColour) and the
// raindrop's "textures\raindrop.tga" (32 bits, opaque white, so that a drop shows its material's
// pale blue). 0xRRGGBB. Part of DemoTextures.
constexpr uint32_t kVolcanoRockColour = 0xF0E8E0;
std::string VolcanoRockTarga();
std::string RaindropTarga();

// The farm field's textures, 8 x 8 pixels: the ground "farmground.tga" (24 bits, every pixel
// kFarmGroundColour) and the crops "farmcrops.tga" (32 bits: the left half of every row
// kFarmCropColour and opaque, the right half clear, so that each stalk is a strip). 0xRRGGBB.
// Part of DemoTextures.
constexpr uint32_t kFarmGroundColour = 0xE6C878;
constexpr uint32_t kFarmCropColour = 0xA0E050;
std::string FarmGroundTarga();
std::string FarmCropTarga();

// The scenario editor's panel picture "textures\scenpart" (256 x 256 pixels, 24 bits: a brown
// band darkening downwards under a light frame), the unit page's pane "textures\scenunit" (the
// same size: olive lightening to the right under a light frame) and its full-window picture "textures\Scenfull"
// as a grid of 4 x 3 cells "textures\Scenfull_ROW_COLUMN" of 200 x 200 pixels, each cell its own
// slate tone under a light frame. Not part of DemoTextures: WriteEditorPictures adds them.
std::vector<std::pair<std::string, std::string>> EditorPictures();

} // namespace VHDemoRoot
