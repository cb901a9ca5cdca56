/*
 * Builds image files in memory as byte strings: cell images and an alpha ramp are laid out by hand
 * as Targa, flat pictures and frames go as pixel arrays to VHDemoRoot::Png. Colours come from a
 * seed and a cell number through CellColour; PicturePng repeats that formula for cell 0, so the
 * two have to change together. InterfaceTextures pairs the results with their paths and writes
 * nothing to disk. No state is kept between calls, so the same arguments give the same picture.
 */
#include "VHInterfaceTextures.h"

#include "VHOpenFormatFiles.h"

namespace VHInterfaceRoot {

namespace {

// Targa stores its sizes low byte first: 600 is 0x0258 and goes out as 0x58, 0x02. Bits above the
// lowest 16 are dropped, so a size has to stay below 65536.
void Put16(std::string& bytes, uint32_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// An uncompressed 24-bit Targa, top row first, of the colours `colourAt(x, y)` gives (0xRRGGBB).
template <class ColourAt>
std::string Targa24(const uint32_t width, const uint32_t height, const ColourAt& colourAt)
{
    // The header is 18 bytes: these 12, then width, height, depth and descriptor. A 13 x 7 tile
    // therefore gives 18 + 13 * 7 * 3 = 291 bytes.
    std::string bytes(12, '\0');
    // Image type 2 is uncompressed true colour, so the pixels follow the header directly.
    bytes[2] = 2;
    Put16(bytes, width);
    Put16(bytes, height);
    bytes += static_cast<char>(24);
    bytes += static_cast<char>(0x20); // top row first
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t colour = colourAt(x, y);
            // Targa pixels run blue, green, red, so the lowest byte of 0xRRGGBB goes first.
            bytes += static_cast<char>(colour & 0xFF);
            bytes += static_cast<char>((colour >> 8) & 0xFF);
            bytes += static_cast<char>((colour >> 16) & 0xFF);
        }
    return bytes;
}

} // namespace

// Each channel wraps at 256: seed 1, cell 1 gives 200, 90, 80. Within one seed the first 128 cells
// differ, at least in red; cell 128 has the colour of cell 0 again, so a larger grid would no
// longer tell its cells apart.
uint32_t CellColour(const uint32_t seed, const uint32_t cell)
{
    const uint32_t red = (seed * 90 + cell * 110) & 0xFF;
    const uint32_t green = (seed * 20 + cell * 70) & 0xFF;
    const uint32_t blue = (seed * 50 + cell * 30) & 0xFF;
    return red << 16 | green << 8 | blue;
}

std::string CellTarga(const uint32_t columns, const uint32_t rows, const uint32_t cellWidth,
                      const uint32_t cellHeight, const uint32_t seed)
{
    return Targa24(columns * cellWidth, rows * cellHeight, [&](uint32_t x, uint32_t y) {
        // Cells are numbered row by row: with 4 columns of 128 pixels, pixel (130, 140) lies in
        // cell 1 * 4 + 1 = 5. A cell size of 0 makes the image empty, so this division is then not
        // reached.
        return CellColour(seed, (y / cellHeight) * columns + x / cellWidth);
    });
}

uint32_t AtlasCellColour(const uint32_t column, const uint32_t row)
{
    // The cells of the first atlas keep their colours; the others follow them in their own.
    if (column < kAtlasColumns && row < kAtlasRows)
        return CellColour(1, row * kAtlasColumns + column);
    // Numbering starts after the first atlas's 8 cells, so no number is used twice: column 4 of
    // row 0 is cell 8 + 0 + 4 = 12, column 0 of row 2 is cell 8 + 12 + 0 = 20.
    return CellColour(1, kAtlasColumns * kAtlasRows + row * kSkinAtlasColumns + column);
}

std::string AtlasTarga()
{
    return Targa24(
        kSkinAtlasColumns * kAtlasCell, kSkinAtlasRows * kAtlasCell,
        [](uint32_t x, uint32_t y) { return AtlasCellColour(x / kAtlasCell, y / kAtlasCell); });
}

uint32_t GenericBackTexel(const uint32_t x, const uint32_t y)
{
    // Dividing by size - 1 lets the last column reach 255; column 32 gives 129. Both x and y must
    // stay below kGenericBackSize: 63 * 4 = 252 still fits its channel, while 64 * 4 would spill
    // into the next one.
    const uint32_t alpha = x * 255 / (kGenericBackSize - 1);
    return alpha << 24 | (x * 4) << 16 | (y * 4) << 8 | 0x80;
}

std::string GenericBackTarga()
{
    std::string bytes(12, '\0');
    bytes[2] = 2;
    Put16(bytes, kGenericBackSize);
    Put16(bytes, kGenericBackSize);
    bytes += static_cast<char>(32);
    bytes += static_cast<char>(0x28); // top row first, 8 bits of alpha
    for (uint32_t y = 0; y < kGenericBackSize; ++y)
        for (uint32_t x = 0; x < kGenericBackSize; ++x) {
            const uint32_t texel = GenericBackTexel(x, y);
            // Lowest byte first turns 0xAARRGGBB into Targa's blue, green, red, alpha.
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((texel >> shift) & 0xFF);
        }
    return bytes;
}

std::string PicturePng(const uint32_t width, const uint32_t height, const uint32_t seed)
{
    std::vector<uint8_t> pixels;
    // The same colour as CellColour(seed, 0), with the casts doing the wrapping: seed 3 gives 14,
    // 60, 150. PNG wants red first, unlike the Targa images.
    for (uint32_t i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(),
                      {static_cast<uint8_t>(seed * 90), static_cast<uint8_t>(seed * 20),
                       static_cast<uint8_t>(seed * 50)});
    return VHDemoRoot::Png(static_cast<int>(width), static_cast<int>(height), 3, pixels);
}

std::string FramePng(const uint32_t width, const uint32_t height, const uint32_t seed,
                     const bool hollow)
{
    const uint32_t edge = CellColour(seed, 0);
    const uint32_t inside = CellColour(seed, 1);
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Adding the border to x and y, not taking it from the size, keeps the unsigned
            // arithmetic from wrapping for a very small picture. At width 16 the columns 0, 1, 14
            // and 15 are border; at 4 or less the whole picture is.
            const bool border = x < kFrameBorder || y < kFrameBorder || x + kFrameBorder >= width ||
                                y + kFrameBorder >= height;
            const uint32_t colour = border ? edge : inside;
            // A hollow frame clears only the alpha; its inside keeps the colour bytes of cell 1.
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour),
                           static_cast<uint8_t>(border || !hollow ? 255 : 0)});
        }
    return VHDemoRoot::Png(static_cast<int>(width), static_cast<int>(height), 4, pixels);
}

std::string MapPicture()
{
    return CellTarga(kMapPictureColumns, kMapPictureRows, kMapPictureCell, kMapPictureCell,
                     kMapPictureSeed);
}

std::vector<std::pair<std::string, std::string>> InterfaceTextures()
{
    std::vector<std::pair<std::string, std::string>> textures = {
        {"textures/UIControls.tga", AtlasTarga()},
        {"textures/tile.tga", CellTarga(1, 1, kTileWidth, kTileHeight, kTileSeed)},
        {"textures/splash.tga", CellTarga(1, 1, kTileWidth, kTileHeight, 3)},
        {"textures/splash.png", PicturePng(kTileWidth, kTileHeight, 3)},
        {"textures/button_up.tga", CellTarga(1, 1, kButtonWidth, kButtonHeight, 4)},
        {"textures/button_down.tga", CellTarga(1, 1, kButtonWidth, kButtonHeight, 5)},
        // The post-game summary's gold star, one colour of gold.
        {"textures/gold_star.tga", CellTarga(1, 1, kButtonWidth, kButtonHeight, kGoldStarSeed)},
        {"textures/menu.tga", CellTarga(kMenuPictureColumns, kMenuPictureRows, kMenuPictureCell,
                                        kMenuPictureCell, kMenuPictureSeed)},
        {"textures/mainmenu_logo.png", PicturePng(kTitleWidth, kTitleHeight, kTitleSeed)},
        {"textures/VHBackground.png", PicturePng(kTitleWidth, kTitleHeight, kBackdropSeed)},
        {"textures/VHGenericBack_Gold.tga",
         CellTarga(kPanelCells, kPanelCells, kPanelCell, kPanelCell, kPanelSeed)},
        {"textures/VHGenericBack.tga", GenericBackTarga()},
        // The lobby's skin pictures, which the game's textures patch as they are decoded.
        {"Lobby/skin/radio.png", PicturePng(kRadioSkinWidth, kAtlasCell, kRadioSkinSeed)},
        {"Lobby/skin/scrollbar.png",
         PicturePng(kScrollbarSkinWidth, kAtlasCell, kScrollbarSkinSeed)},
        {"Lobby/skin/golddialog.png",
         PicturePng(kDialogSkinSize, kDialogSkinSize, kDialogSkinSeed)},
        {"textures/Dither.tga", CellTarga(2, 2, kDitherCell, kDitherCell, kDitherSeed)},
        // The main game form's saved-group faces and the icon bar's slot frame (a border only).
        {"textures/groupbutton_up.png",
         FramePng(kGroupFaceWidth, kGroupFaceHeight, kGroupUpSeed, true)},
        {"textures/groupbutton_down.png",
         FramePng(kGroupFaceWidth, kGroupFaceHeight, kGroupDownSeed, true)},
        {"textures/iconslot.png", FramePng(kIconSlotWidth, kIconSlotHeight, kIconSlotSeed, true)},
        {"textures/panelbutton_up.png",
         FramePng(kPanelFaceSize, kPanelFaceSize, kPanelUpSeed, true)},
        {"textures/panelbutton_down.png",
         FramePng(kPanelFaceSize, kPanelFaceSize, kPanelDownSeed, true)},
        // The game screen's plain black panels (seed 0 makes black).
        {"textures/panel_black.tga", CellTarga(1, 1, 8, 8, 0)}};
    // Rows and columns count from 1, as the file names do. The seeds are 11, 12, 21, 22, 31 and
    // 32, which stay different from one another while there are at most ten columns.
    for (uint32_t row = 1; row <= kMenuRows; ++row)
        for (uint32_t column = 1; column <= kMenuColumns; ++column)
            textures.emplace_back("textures/menu_" + std::to_string(row) + "_" +
                                      std::to_string(column) + ".tga",
                                  CellTarga(1, 1, kTileWidth, kTileHeight, 10 * row + column));
    return textures;
}

} // namespace VHInterfaceRoot
