// The lobby toolkit's picture fixtures: small BMP, QRI, TGA, PNG, JPEG and GIF files of every form the
// decoders read, and damaged or hostile ones (short data, sizes past the limits, a header declaring far
// more than the file holds). Test and fuzz-seed data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHGUIFixtures {

struct Fixture
{
    std::string mName;
    std::vector<uint8_t> mBytes;
};

// Every decoder fixture, named by its file name (the extension gives the format).
const std::vector<Fixture>& DecoderFixtures();
// The skinned look's pictures below (kept out of the decoder list and its fuzz seeds).
const std::vector<Fixture>& SkinFixtures();
// The browser's page pictures: "browser-red.bmp", "browser-green.bmp" and "browser-blue.bmp",
// 16 x 16 24-bit BMPs of one colour each (0x00RRGGBB below), all of one file size, so that a
// page's picture can be replaced by another without its size changing.
const std::vector<Fixture>& BrowserFixtures();
constexpr int kBrowserPictureSide = 16;
constexpr uint32_t kBrowserRed = 0xE01010;
constexpr uint32_t kBrowserGreen = 0x10C020;
constexpr uint32_t kBrowserBlue = 0x2020D0;
// The fixture of that name from any list; an empty one when there is none.
const std::vector<uint8_t>& FixtureBytes(const std::string& name);
// The pixel (0xAARRGGBB) at (x, y) of the 9 x 9 RGBA pictures "png-plain.png" and its Adam7
// twin "png-adam7.png".
uint32_t PngTwinPixel(int x, int y);
// The sides of "jpeg-cut.jpg", a colour JPEG cut in the middle of its scan data.
constexpr int kJpegCutSide = 48;

// The skinned look's pictures (RGB PNGs): "skin-nine-part.png", a 12 x 12 nine-part frame with
// 4-pixel borders (corners, edges and middle in three colours); "skin-button-states.png", a
// sheet of ten 16 x 12 state cells side by side, each one flat colour; "skin-back-640x480.png" and
// the smaller "skin-back-320x240.png", gradients.
constexpr int kNinePartSide = 12;
constexpr int kNinePartBorder = 4;
constexpr int kButtonCellWidth = 16;
constexpr int kButtonCellHeight = 12;
constexpr int kButtonStates = 10;
// 0xFFRRGGBB of the nine-part picture at (x, y), and of state cell i of the button sheet.
uint32_t NinePartPixel(int x, int y);
uint32_t ButtonStatePixel(int state);

// The GIF fixtures (part of the decoder list). "gif-full-table.gif" is kGifNoiseSide square, the
// index at (x, y) GifNoiseIndex and each index's colour GifNoiseColor.
void AddGIFFixtures(std::vector<Fixture>& all);
constexpr int kGifNoiseSide = 128;
uint8_t GifNoiseIndex(int x, int y);
uint32_t GifNoiseColor(int index);
// A single-image 89a stream of width x height indexes over the colour table (2 to 256 entries,
// a power of two), coded by the fixtures' LZW writer with a clear code whenever its table fills.
std::vector<uint8_t> GifOfIndexes(int width, int height, const std::vector<uint8_t>& indexes,
                                  const std::vector<uint32_t>& colors);

// Resource collection files: an entry of the table (type as the format codes it: 0 image, 1
// string, 2 binary, 3 colour, 4 font) with its data block; an offset of 0 or more is written in
// place of the block's own.
struct CollectionEntry
{
    int32_t mId;
    uint16_t mType;
    std::string mName;
    std::string mText;
    std::vector<uint8_t> mData;
    int64_t mOffset = -1;
};
std::vector<uint8_t> CollectionBytes(const std::vector<CollectionEntry>& entries, bool magic);
// Eight entries of every type: a string with a tab, binaries of 5 and 0 bytes, the colour "F80",
// a BMP picture, a font, an image without data and a GIF picture (ids 1 to 8).
std::vector<CollectionEntry> SampleCollection();
// "collection.res" and its older form without magic "collection-old.res" of the sample.
void AddCollectionFixtures(std::vector<Fixture>& all);

// vhdataroot --gui-fixtures <folder>: writes every fixture into the folder.
bool WriteGUIFixtures(const std::string& folder, std::string& error);

} // namespace VHGUIFixtures
