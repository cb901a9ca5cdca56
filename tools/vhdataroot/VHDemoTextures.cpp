#include "VHDemoTextures.h"

#include <cmath>
#include <cstdint>

#include "FSMemoryFile.h"
#include "GEMemoryRasterizer.h"
#include "GETexture.h"
#include "VHInterfaceTextures.h"

namespace VHDemoRoot {

namespace {

constexpr unsigned long kSide = 8;

uint32_t PatternPixel(unsigned long i, uint32_t seed, bool alpha)
{
    const uint32_t a = alpha ? static_cast<uint32_t>((i * 255) / (kSide * kSide - 1)) : 0xFFu;
    return a << 24 | ((seed * 40 + i * 3) & 0xFF) << 16 | ((seed * 90 + i * 5) & 0xFF) << 8 |
           ((seed * 20 + i * 7) & 0xFF);
}

// An uncompressed true-colour Targa image of kSide x kSide pixels of the given depth, bottom row
// first, whose pixel i (0xAARRGGBB) the function gives.
template <typename Pixel>
std::string PixelTarga(const uint8_t depth, const Pixel pixelAt)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(kSide);
    bytes[14] = static_cast<char>(kSide);
    bytes[16] = static_cast<char>(depth);
    bytes[17] = static_cast<char>(depth == 32 ? 8 : 0);
    for (unsigned long i = 0; i < kSide * kSide; ++i) {
        const uint32_t pixel = pixelAt(i);
        bytes += static_cast<char>(pixel);
        bytes += static_cast<char>(pixel >> 8);
        bytes += static_cast<char>(pixel >> 16);
        if (depth == 32)
            bytes += static_cast<char>(pixel >> 24);
    }
    return bytes;
}

// The letters of the editor's button pictures, 5 x 7 pixels each, top row first.
struct Glyph
{
    char mLetter;
    const char* mRows[7];
};
constexpr Glyph kGlyphs[] = {
    {'B', {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."}},
    {'C', {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}},
    {'D', {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'G', {".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXX."}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'P', {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."}},
    {'Q', {".XXX.", "X...X", "X...X", "X...X", "X.X.X", "X..X.", ".XX.X"}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'U', {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {'X', {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}},
};

// The two letters a cell of the sheet shows (the tool's short name; the tool tip says the rest),
// by the cell's left edge and top: the tabs Map, Elevation, Terrain, Units, Triggers, Players
// and Story, the civilization builder, and the toolbar's Load, Save, Quick Load, Quick Save,
// Test and Exit; both pictures of a button (normal and pressed) show them. Other cells show
// none.
const char* CellLetters(unsigned long left, unsigned long top)
{
    struct Cell
    {
        unsigned long mLeft;
        unsigned long mTop;
        const char* mLetters;
    };
    constexpr Cell kCells[] = {
        {0, 50, "MP"},    {128, 50, "EL"}, {64, 50, "TR"},  {0, 82, "UN"},    {192, 50, "TG"},
        {64, 82, "PL"},   {128, 82, "ST"}, {192, 82, "CB"}, {0, 114, "LD"},   {64, 114, "SV"},
        {128, 114, "QL"}, {0, 196, "QS"},  {64, 196, "TS"}, {128, 196, "EX"},
    };
    const unsigned long pair = left / 64 * 64;
    for (const Cell& cell : kCells)
        if (cell.mLeft == pair && cell.mTop == top)
            return cell.mLetters;
    return nullptr;
}

// Whether the letter's pixel (column x of 5, row y of 7) is drawn.
bool GlyphPixel(char letter, unsigned long x, unsigned long y)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.mLetter == letter)
            return glyph.mRows[y][x] == 'X';
    return false;
}

// The scenario editor's button sheet, 256 x 256 pixels of 32 x 32 cells in 24 bits (rows of
// cells at y 50, 82, 114 and 196, black between them): each cell a
// colour of its own under a light frame, the cells of odd columns (the pressed and selected
// pictures) brighter than their left neighbours; a button's cells show its tool's two letters
// (CellLetters) in dark strokes twice the font's size, the other cells a dark mark whose place
// tells the cells of a row apart.
std::string EditorButtonSheet()
{
    constexpr unsigned long kSheet = 256;
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(kSheet & 0xFF);
    bytes[13] = static_cast<char>(kSheet >> 8);
    bytes[14] = static_cast<char>(kSheet & 0xFF);
    bytes[15] = static_cast<char>(kSheet >> 8);
    bytes[16] = 24;
    // Rows run from the bottom of the picture.
    for (unsigned long row = kSheet; row-- > 0;) {
        for (unsigned long x = 0; x < kSheet; ++x) {
            // The cells' rows start at y 50 (three rows) and at y 196 (one row).
            const bool upper = row >= 50 && row < 146;
            const bool lower = row >= 196 && row < 228;
            if (!upper && !lower) {
                bytes.append(3, '\0');
                continue;
            }
            const unsigned long cx = x / 32;
            const unsigned long cy = upper ? (row - 50) / 32 : 3;
            const unsigned long u = x % 32;
            const unsigned long v = upper ? (row - 50) % 32 : row - 196;
            const unsigned long lift = cx % 2 == 1 ? 70 : 0;
            uint8_t red = static_cast<uint8_t>(40 + (cy * 23) % 60 + lift);
            uint8_t green = static_cast<uint8_t>(50 + (cx / 2 * 37) % 90 + lift);
            uint8_t blue = static_cast<uint8_t>(90 + (cx * 11 + cy * 7) % 80 + lift);
            // The cell's top edge (rows count from the picture's top), and the letters' place:
            // two letters of 10 x 14 pixels, 2 apart, centred.
            const unsigned long top = upper ? 50 + cy * 32 : 196;
            const char* const letters = CellLetters(cx * 32, top);
            bool stroke = false;
            if (letters != nullptr && u >= 5 && u < 27 && v >= 9 && v < 23) {
                const unsigned long at = u - 5;
                const unsigned long letter = at / 12;
                const unsigned long column = at % 12;
                stroke = column < 10 && GlyphPixel(letters[letter], column / 2, (v - 9) / 2);
            }
            if (u < 2 || v < 2 || u > 29 || v > 29)
                red = green = blue = static_cast<uint8_t>(200 + lift / 2);
            else if (stroke)
                red = green = blue = 20;
            else if (letters == nullptr && u >= 8 + (cx / 2) * 4 && u < 14 + (cx / 2) * 4 &&
                     v >= 12 && v < 20)
                red = green = blue = 20;
            bytes += static_cast<char>(blue);
            bytes += static_cast<char>(green);
            bytes += static_cast<char>(red);
        }
    }
    return bytes;
}

// The seed's pattern.
// A 24-bit Targa image of width x height pixels, top row first, each pixel 0xRRGGBB from
// pixelAt(x, y).
template <class Pixel>
std::string SizedTarga(const unsigned long width, const unsigned long height, const Pixel pixelAt)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    // Bit 5 of the descriptor: the rows run from the top.
    bytes[17] = 0x20;
    for (unsigned long y = 0; y < height; ++y) {
        for (unsigned long x = 0; x < width; ++x) {
            const uint32_t pixel = pixelAt(x, y);
            bytes += static_cast<char>(pixel);
            bytes += static_cast<char>(pixel >> 8);
            bytes += static_cast<char>(pixel >> 16);
        }
    }
    return bytes;
}

std::string Targa(const uint32_t seed, const uint8_t depth)
{
    return PixelTarga(depth,
                      [&](const unsigned long i) { return PatternPixel(i, seed, depth == 32); });
}

GEMemorySurface* Surface(uint32_t seed)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceTexture;
    description.mWidth = kSide;
    description.mHeight = kSide;
    description.mBitDepth = 32;
    GEMemorySurface* const surface = new GEMemorySurface(description);
    for (unsigned long i = 0; i < kSide * kSide; ++i)
        surface->mPixels[i] = PatternPixel(i, seed, true);
    return surface;
}

// A one-frame texture file of the image in the format, written by the graphics engine.
std::string TextureFile(uint32_t seed, unsigned char format)
{
    GEMemorySurface* const surface = Surface(seed);
    GETexture texture(surface, nullptr);
    surface->Dereference();
    FSMemoryFile file(1000, true, 1);
    texture.Save(file, format, 0);
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
}

// A texture file of five frames of Targa images: the one-frame file's header with the count, then
// the five images.
std::string FiveFrames()
{
    std::string bytes;
    for (uint32_t f = 0; f < 5; ++f) {
        const std::string one = TextureFile(f + 1, kgeImageTarga);
        bytes += f == 0 ? one : one.substr(14);
    }
    bytes[2] = 5;
    return bytes;
}

} // namespace

std::string FarmGroundTarga()
{
    return PixelTarga(24, [](unsigned long) { return 0xFF000000u | kFarmGroundColour; });
}

std::string FarmCropTarga()
{
    return PixelTarga(32, [](const unsigned long i) {
        return i % kSide < kSide / 2 ? 0xFF000000u | kFarmCropColour : 0u;
    });
}

std::string RaindropTarga()
{
    return PixelTarga(32, [](unsigned long) { return 0xFFFFFFFFu; });
}

std::string VolcanoRockTarga()
{
    return PixelTarga(24, [](unsigned long) { return 0xFF000000u | kVolcanoRockColour; });
}

std::string VolcanoTarga()
{
    // Header: type 2 (true colour), 19 x 19, 32 bits, descriptor 0x28 (8 alpha bits, top-left
    // origin).
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(kVolcanoSide);
    bytes[14] = static_cast<char>(kVolcanoSide);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (unsigned row = 0; row < kVolcanoSide; ++row)
        for (unsigned column = 0; column < kVolcanoSide; ++column) {
            bytes += static_cast<char>(kVolcanoBlue);
            bytes += static_cast<char>(VolcanoGreen(row));
            bytes += static_cast<char>(VolcanoRed(column));
            bytes += static_cast<char>(VolcanoAlpha(column, row));
        }
    return bytes;
}

uint8_t VolcanoAlpha(const unsigned column, const unsigned row)
{
    // 255 x (1 - d / 9) for the distance d in pixels from the middle, 0 from 9 on (sqrt is
    // exactly rounded, so every machine writes the same image).
    const double dx = static_cast<double>(column) - 9.0;
    const double dy = static_cast<double>(row) - 9.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    return d >= 9.0 ? 0 : static_cast<uint8_t>(std::floor(255.0 * (1.0 - d / 9.0)));
}

std::vector<std::pair<std::string, std::string>> GameMediaTextures()
{
    const unsigned p = kIconAtlasPlace;
    return {
        {"textures/unit improvements_01.tga",
         VHInterfaceRoot::CellTarga(6, 5, p, p, kIconAtlasSeeds[0])},
        {"textures/unit improvements_02.tga",
         VHInterfaceRoot::CellTarga(5, 2, p, p, kIconAtlasSeeds[1])},
        {"textures/unit upgrades_03.tga",
         VHInterfaceRoot::CellTarga(5, 2, p, p, kIconAtlasSeeds[2])},
        {"textures/Flare.tga", Targa(20, 32)},
    };
}

std::vector<std::pair<std::string, std::string>> DemoTextures()
{
    std::vector<std::pair<std::string, std::string>> textures = GameMediaTextures();
    const std::vector<std::pair<std::string, std::string>> scene = {
        {"meadow_1.tga", Targa(1, 24)},
        {"meadow_2.tga", Targa(2, 24)},
        {"unused_1.tga", Targa(3, 24)},
        {"sea_1.tga", Targa(4, 32)},
        {"sea_2.tga", Targa(5, 32)},
        {"rock_1.tga", Targa(6, 24)},
        {"grove_1.tga", Targa(13, 24)},
        {"textures/SE Buttons.tga", EditorButtonSheet()},
        {"textures/flame.kxt", FiveFrames()},
        {"textures/glow.kxt", TextureFile(7, kgeImageJPEGWithAlpha)},
        // The renderer's own textures of the game scene: area outlines and range rings, clouds,
        // placement grid lines, selection rings, the ring gauge, command confirmations and the
        // ground shadow.
        {"textures/AreaEffect.tga", Targa(8, 32)},
        {"textures/CircleAreaEffect.tga", Targa(9, 32)},
        {"textures/fx_cloudtexture.tga", Targa(10, 32)},
        {"textures/DottedLine.tga", Targa(11, 32)},
        {"textures/UnitSelection.tga", Targa(12, 32)},
        {"textures/UnitAreaEffectCircle.tga", Targa(13, 32)},
        {"textures/UnitCommandConfirmation.tga", Targa(14, 32)},
        {"textures/PathCommandConfirmation.tga", Targa(15, 32)},
        {"textures/ClickCommandConfirmation.tga", Targa(16, 32)},
        {"textures/StaticShadow.tga", Targa(17, 32)},
        // The weather's particles.
        {"textures/raindrop.tga", RaindropTarga()},
        {"textures/snowflake.tga", Targa(19, 32)},
        // The volcano's cone.
        {"textures/Volcano.tga", VolcanoTarga()},
        {"volcanorock.tga", VolcanoRockTarga()},
        // The farm field's ground and crops.
        {"farmground.tga", FarmGroundTarga()},
        {"farmcrops.tga", FarmCropTarga()},
    };
    textures.insert(textures.end(), scene.begin(), scene.end());
    return textures;
}

std::vector<std::pair<std::string, std::string>> EditorPictures()
{
    constexpr unsigned long kPanel = 256;
    constexpr unsigned long kCell = 200;
    const auto panel = [](const unsigned long x, const unsigned long y) {
        if (x < 3 || y < 3 || x >= kPanel - 3 || y >= kPanel - 3)
            return uint32_t{0xC8B48C};
        const uint32_t dark = static_cast<uint32_t>(y / 4);
        return (uint32_t{0x8C} - dark) << 16 | (uint32_t{0x64} - dark) << 8 |
               (uint32_t{0x46} - dark / 2);
    };
    // The unit page's pane: olive, lightening to the right, under a light frame.
    const auto pane = [](const unsigned long x, const unsigned long y) {
        if (x < 3 || y < 3 || x >= kPanel - 3 || y >= kPanel - 3)
            return uint32_t{0xC8C8A0};
        const uint32_t light = static_cast<uint32_t>(x / 8);
        return (uint32_t{0x50} + light) << 16 | (uint32_t{0x5A} + light) << 8 | uint32_t{0x28};
    };
    std::vector<std::pair<std::string, std::string>> pictures = {
        {"textures/scenpart.tga", SizedTarga(kPanel, kPanel, panel)},
        {"textures/scenunit.tga", SizedTarga(kPanel, kPanel, pane)}};
    for (unsigned long row = 1; row <= 3; ++row) {
        for (unsigned long column = 1; column <= 4; ++column) {
            const uint32_t tone = static_cast<uint32_t>(30 + 12 * column + 20 * row);
            const auto cell = [tone](const unsigned long x, const unsigned long y) {
                if (x < 2 || y < 2 || x >= kCell - 2 || y >= kCell - 2)
                    return uint32_t{0xB4BEC8};
                return tone << 16 | (tone + 10) << 8 | (tone + 30);
            };
            const std::string name =
                "textures/Scenfull_" + std::to_string(row) + "_" + std::to_string(column) + ".tga";
            pictures.push_back({name, SizedTarga(kCell, kCell, cell)});
        }
    }
    return pictures;
}

} // namespace VHDemoRoot
