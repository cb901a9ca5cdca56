// The random maps of every map type of the default generator: `vhdataroot --map-types <folder>`
// adds the random-map scripts to a root already written (as --random-maps does) and a script of
// each map type that they lack, each of them starting every player with the demo's town centre
// and citizens, so that computer players have an economy on any of them.
#pragma once

#include <string>

namespace VHMapTypeRoot {

// The scripts' names ("Data\Random Map Scripts\", without ".rmv"), one for each map type: land
// with water, islands and land without water.
constexpr const char* kMapTypeScripts[] = {"Land Towns", "Island Towns", "Dry Towns"};

// Writes the random-map scripts and the map types' scripts into the root in the folder.
bool WriteMapTypeMaps(const std::string& folder, std::string& error);

} // namespace VHMapTypeRoot
