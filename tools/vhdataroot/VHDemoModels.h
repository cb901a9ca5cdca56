// The demo root's models: one small ".cem" file per model the graphics table names, written by the
// graphics engine's own model writer, with the tag points and boxes the units read (the attack
// point, the status bar, a weapon mount). Test and demo data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHDemoRoot {

// Each model's path under the data folder with its bytes.
std::vector<std::pair<std::string, std::string>> DemoModels();

} // namespace VHDemoRoot
