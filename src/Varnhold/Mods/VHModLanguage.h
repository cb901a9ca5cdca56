// The mod system's side of the start-up language: the language the start-up chose and the path of
// its language file, whose texts replace the game's by key.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Records the language id and the language file's game-form path (empty when there is none) and
// reads the file's texts, installing the text hook when it was read.
void VHModReadGameLanguage(std::uint16_t language, const std::string& file);

// What the last VHModReadGameLanguage recorded: language 0 and an empty path before the first.
std::uint16_t VHModGameLanguage();
const std::string& VHModGameLanguageFile();

// Keeps the language file's texts of the keys that are strings, in place of those kept before
// (VHModStrings.cpp).
void VHModSetLanguageTexts(const std::map<std::string, std::string>& texts);
