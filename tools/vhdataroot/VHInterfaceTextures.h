// The interface's textures of the synthetic data root: the shared control atlas
// "textures\UIControls" (cells of 20 x 20 pixels), the lobby dialogs' frame texture
// "textures\VHGenericBack" and the lobby's skin pictures, a picture tile of odd size for the tiled
// backgrounds, the grid of menu tiles "textures\menu_row_column" (2 columns, 3 rows, each of the
// tile's size), the main menu's picture "textures\menu.tga" (a grid of large cells), a single
// picture "textures\splash" with its ".png" beside it (of the same size, which the texture
// manager loads in place of the Targa image), the two button faces, the main screen's title
// picture "textures\mainmenu_logo.png", the framed panels' texture, the dither laid over
// buttons that cannot be pressed and the main game form's saved-group faces and icon slot frame.
// Each cell of an image has a colour of its own, so that a test can tell them apart. Test and
// demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VHInterfaceRoot {

// The size of the control atlas's cells, the odd tile and the menu grid. The atlas has
// kSkinAtlasColumns x kSkinAtlasRows cells (120 x 80 pixels, every cell the lobby's skin tables
// name); the first kAtlasColumns x kAtlasRows keep the colours of the first atlas.
constexpr uint32_t kAtlasCell = 20;
constexpr uint32_t kAtlasColumns = 4;
constexpr uint32_t kAtlasRows = 2;
constexpr uint32_t kSkinAtlasColumns = 6;
constexpr uint32_t kSkinAtlasRows = 4;
constexpr uint32_t kTileWidth = 13;
constexpr uint32_t kTileHeight = 7;
constexpr uint32_t kMenuColumns = 2;
constexpr uint32_t kMenuRows = 3;
// The main menu's picture "textures\menu.tga": 4 x 2 cells of 128 x 128 pixels (the 512 x 256
// picture its background row names).
constexpr uint32_t kMenuPictureColumns = 4;
constexpr uint32_t kMenuPictureRows = 2;
constexpr uint32_t kMenuPictureCell = 128;
// The button faces "textures\button_up" and "textures\button_down" of the controls' rows.
constexpr uint32_t kButtonWidth = 64;
constexpr uint32_t kButtonHeight = 32;
// The framed panels' texture "textures\VHGenericBack_Gold": 64 x 64 pixels in 8 x 8 cells of 8
// pixels, so that each piece's texels (corner 49-56, edge 57-64, frame corner 0-28 by 0-38,
// side 30-48 by 0-20) come from cells a test can tell apart.
constexpr uint32_t kPanelCells = 8;
constexpr uint32_t kPanelCell = 8;
constexpr uint32_t kPanelSeed = 7;
// The lobby dialogs' frame texture "textures\VHGenericBack": 64 x 64 pixels, red growing with x,
// green with y, blue 0x80, and an alpha ramp from 0 in column 0 to 255 in column 63.
constexpr uint32_t kGenericBackSize = 64;
uint32_t GenericBackTexel(uint32_t x, uint32_t y);
// The colour (0xRRGGBB) of the atlas cell in that column and row.
uint32_t AtlasCellColour(uint32_t column, uint32_t row);
// The lobby's skin pictures "Lobby\skin\radio.png" (8 cells), "Lobby\skin\scrollbar.png"
// (37 cells) and "Lobby\skin\golddialog.png" (a 210 x 210 dialog), each in the one colour of a
// Targa cell of its seed.
constexpr uint32_t kRadioSkinWidth = 160;
constexpr uint32_t kScrollbarSkinWidth = 740;
constexpr uint32_t kDialogSkinSize = 210;
constexpr uint32_t kRadioSkinSeed = 16;
constexpr uint32_t kScrollbarSkinSeed = 17;
constexpr uint32_t kDialogSkinSeed = 18;

// The dither "textures\Dither": 2 x 2 cells of 4 pixels.
constexpr uint32_t kDitherCell = 4;
constexpr uint32_t kDitherSeed = 8;

// The main screen's title picture "textures\mainmenu_logo.png": one colour (of a Targa cell of
// kTitleSeed), stretched over its place at the top of the screen.
constexpr uint32_t kTitleWidth = 64;
constexpr uint32_t kTitleHeight = 32;
constexpr uint32_t kTitleSeed = 8;
// The civilization builder's backdrop "textures\VHBackground.png": one colour, stretched over
// the whole screen.
constexpr uint32_t kBackdropSeed = 9;

// A map picture for the map backgrounds, "textures\map_picture.tga": kMapPictureColumns x
// kMapPictureRows cells of kMapPictureCell pixels (600 x 300), written only by the tests that
// load it (WriteMapPicture).
constexpr uint32_t kMapPictureColumns = 6;
constexpr uint32_t kMapPictureRows = 3;
constexpr uint32_t kMapPictureCell = 100;
constexpr uint32_t kMapPictureSeed = 14;
std::string MapPicture();

// Each texture's path under the data folder with its bytes.
std::vector<std::pair<std::string, std::string>> InterfaceTextures();

// The colour (0xRRGGBB) of cell `cell` (row by row) of a Targa image of that seed.
uint32_t CellColour(uint32_t seed, uint32_t cell);
// The seeds of the main menu's picture and of the tile.
constexpr uint32_t kMenuPictureSeed = 6;
constexpr uint32_t kTileSeed = 2;
// The seed whose one cell is gold (204, 216, 28).
constexpr uint32_t kGoldStarSeed = 62;
// An uncompressed 24-bit Targa image of cells of cellWidth x cellHeight, each in its own colour
// (seed, column and row mixed), top row first.
std::string CellTarga(uint32_t columns, uint32_t rows, uint32_t cellWidth, uint32_t cellHeight,
                      uint32_t seed);
// A PNG picture of width x height in the one colour of a Targa cell of that seed.
std::string PicturePng(uint32_t width, uint32_t height, uint32_t seed);
// An RGBA PNG picture of width x height framed by a border of kFrameBorder pixels in the colour
// of cell 0 of that seed, inside in the colour of cell 1, or transparent when `hollow`.
constexpr uint32_t kFrameBorder = 2;
std::string FramePng(uint32_t width, uint32_t height, uint32_t seed, bool hollow);
// The main game form's saved-group faces "textures\groupbutton_up.png" and
// "textures\groupbutton_down.png" (hollow frames: the group's picture shows inside) and the icon
// bar's slot frame "textures\iconslot.png": their sizes and seeds.
constexpr uint32_t kGroupFaceWidth = 32;
constexpr uint32_t kGroupFaceHeight = 16;
constexpr uint32_t kIconSlotWidth = 16;
constexpr uint32_t kIconSlotHeight = 32;
constexpr uint32_t kGroupUpSeed = 11;
constexpr uint32_t kGroupDownSeed = 12;
constexpr uint32_t kIconSlotSeed = 13;
// The unit panel's command and production buttons: a frame only, over the button record's icon.
constexpr uint32_t kPanelFaceSize = 41;
constexpr uint32_t kPanelUpSeed = 14;
constexpr uint32_t kPanelDownSeed = 15;

} // namespace VHInterfaceRoot
