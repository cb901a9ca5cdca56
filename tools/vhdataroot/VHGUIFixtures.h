// The lobby toolkit's decoder fixtures: small BMP, QRI, TGA, PNG and JPEG files of every form the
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

// Every fixture, named by its file name (the extension gives the format).
const std::vector<Fixture>& DecoderFixtures();
// The fixture of that name; an empty one when there is none.
const std::vector<uint8_t>& FixtureBytes(const std::string& name);
// The pixel (0xAARRGGBB) at (x, y) of the 9 x 9 RGBA pictures "png-plain.png" and its Adam7
// twin "png-adam7.png".
uint32_t PngTwinPixel(int x, int y);
// The sides of "jpeg-cut.jpg", a colour JPEG cut in the middle of its scan data.
constexpr int kJpegCutSide = 48;

// vhdataroot --gui-fixtures <folder>: writes every fixture into the folder.
bool WriteGUIFixtures(const std::string& folder, std::string& error);

} // namespace VHGUIFixtures
