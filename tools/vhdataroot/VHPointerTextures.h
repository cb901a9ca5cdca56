// The mouse pointer's pictures of the data root: the 24 pointer Targa files under Textures, each
// 32 x 32 pixels of 24-bit colour on the pure blue colour key, an arrow with its tip at the top-left
// pixel in a colour of its own per kind. Test and demo data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHDemoRoot {

constexpr unsigned long kPointerSide = 32;

// The file of each pointer kind 0 to 23, in kind order (kinds 6 and 9 share one file).
const std::vector<std::string>& PointerFiles();
// Whether pixel (x, y), top row 0, of a pointer picture belongs to the arrow; and its colour as
// 0xRRGGBB for a kind (the key, 0x0000FF, everywhere else).
bool PointerArrowPixel(unsigned long x, unsigned long y);
unsigned long PointerColor(unsigned long kind);
// Each distinct pointer file's path under the data folder with its bytes.
std::vector<std::pair<std::string, std::string>> PointerTextures();

} // namespace VHDemoRoot
