// The random maps of every map type of the default generator: the default root holds a script
// of each map type, and `vhdataroot --map-types <folder>` writes them again beside the
// random-map scripts of --random-maps. Each script starts every player with the demo's town
// centre and citizens, so that computer players have an economy on any of them.
#pragma once

#include <string>

namespace VHMapTypeRoot {

// The scripts' names ("Data\Random Map Scripts\", without ".rmv"), one for each map type: land
// with water, islands and land without water.
constexpr const char* kMapTypeScripts[] = {"Land Towns", "Island Towns", "Dry Towns"};

// Writes the random-map scripts and the map types' scripts into the root in the folder.
bool WriteMapTypeMaps(const std::string& folder, std::string& error);
// Writes the map types' scripts alone (the default root holds them, with the tables of
// VHRandomMapRoot::WriteRandomMapTables).
bool WriteMapTypeScripts(const std::string& folder, std::string& error);

} // namespace VHMapTypeRoot
