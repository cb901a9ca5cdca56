// The mod system's side of the start-up language: the language the start-up chose and the path of
// its language file. The mods' strings reader is not part of this program yet, so this records
// what it was handed and reads nothing.
#pragma once

#include <cstdint>
#include <string>

// Records the language id and the language file's game-form path (empty when there is none).
void VHModReadGameLanguage(std::uint16_t language, const std::string& file);

// What the last VHModReadGameLanguage recorded: language 0 and an empty path before the first.
std::uint16_t VHModGameLanguage();
const std::string& VHModGameLanguageFile();
