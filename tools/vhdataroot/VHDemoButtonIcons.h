// The demo's button pictures: the atlas "textures\buttons" of the unit panel's command and
// production buttons, a small icon in each cell, drawn by the generator.
#pragma once

#include <string>

namespace VHDemoRoot {

// The kinds of picture: one for each kind of command or production the demo's panel offers.
enum class DemoIcon
{
    kCommand, // any other command: an arrow
    kStop,
    kRally,
    kTrainCitizen,
    kTrainSwordsman,
    kNextAge,
    kBuilding,
    kTower,
    kFarm,
    kGranary
};

// The icon of the atlas cell of button record `record` (commands by their ids, then the panel's
// technologies, as DemoPanelButtons numbers them).
DemoIcon DemoButtonIcon(long record);

// The atlas as an uncompressed 24-bit Targa image, top row first: kDemoButtonColumns by
// kDemoButtonRows cells of kDemoButtonCell pixels, record n in column n % kDemoButtonColumns and
// row n / kDemoButtonColumns, each a dark plate with a light rim and its icon on it.
std::string DemoButtonAtlas();

} // namespace VHDemoRoot
