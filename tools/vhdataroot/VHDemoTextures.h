// The demo root's textures: small 24- and 32-bit Targa images under the names the tables give
// their textures, and texture files in the texture folder (five frames of Targa images, and one
// frame stored as JPEG with alpha). Test and demo data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHDemoRoot {

// Each texture's path under the data folder with its bytes.
std::vector<std::pair<std::string, std::string>> DemoTextures();

} // namespace VHDemoRoot
