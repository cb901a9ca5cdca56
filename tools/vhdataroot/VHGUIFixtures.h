// The lobby toolkit's picture fixtures: small BMP, QRI, TGA, PNG and JPEG files of every form the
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

// vhdataroot --gui-fixtures <folder>: writes every fixture into the folder.
bool WriteGUIFixtures(const std::string& folder, std::string& error);

} // namespace VHGUIFixtures
