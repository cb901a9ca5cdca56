// Custom civilization files (".civ"): a civilization's name and its upgrade ids. Layout, little
// endian: u32 name length N (0 to 511), N bytes of name in the game's code page, u32 count C, C
// upgrade ids as u32, then optionally a mod block starting with "VHMODCIV". Premade civilizations
// live in "Civilizations\" on the data search path, the player's own in
// "Users\default\Civilizations\" of the startup folder.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

class FSFile;
class VHPlayer;

extern const char* const kCivilizationsKey; // "Civilizations"
extern const char* const kCivKey;           // ".civ"
constexpr unsigned long kVHCivilizationNameLimit = 511;
// The longest file name (without ".civ") a civilization may be saved under.
constexpr unsigned long kVHCivilizationFileNameLimit = 64;

// The texts the saving shows.
constexpr long kVHCivTextReservedName = 31845;
constexpr long kVHCivTextOverwrite = 29781;
constexpr long kVHCivTextInvalidName = 10068;
constexpr long kVHCivTextCreateError = 10049;
constexpr long kVHCivTextSaveError = 10050;

// "Users\default\Civilizations\" when `user`, else "Civilizations\".
UString VHGetCivilizationDirectory(bool user);

// A plain base name: 1 to kVHCivilizationFileNameLimit bytes, no folder separator, drive colon,
// wildcard or other character a file name may not hold, no control character, not "." or ".."
// and not only blanks.
bool VHIsPlainCivilizationFileName(const UString& name);

// The file form. Writing: the name's bytes, the ids widened to 32 bits, then the mods' block of
// the builder's civilization tags when it has any.
ESResult VHWriteCivilizationFile(FSFile& file, const UWideString& name,
                                 const std::vector<unsigned short>& ids);
// Reading from the file's position: a name length above 511 is keseBadData with nothing else read;
// an id whose category the manager does not hold is left out with a mod-log line; a missing or
// damaged mod block magic still reads as a civilization without mod data.
ESResult VHReadCivilizationFile(FSFile& file, UWideString& name, std::vector<unsigned short>& ids);

// Reads "<folder><name>.civ" from the data search path or else from the startup folder. A name
// that is not plain is refused (keseBadData) before any file is touched.
ESResult VHLoadCivilization(const UString& name, const UString& folder, UWideString& outName,
                            std::vector<unsigned short>& ids);
// "Civilizations\" first, then the user folder; the second failure when both fail.
ESResult VHLoadCivilizationAnywhere(const UString& name, UWideString& outName,
                                    std::vector<unsigned short>& ids, bool* premadeFolder);

// Saves a civilization as "<user folder><name>.civ". Without `overwrite` a premade file name (in
// any letter case) is refused (keseBadData, text 31845) and an existing file is left alone
// (keseAlready, text 29781: the caller asks and saves again with `overwrite`). A name that is not
// plain is refused (keseBadData, text 10068). The file is written under a temporary name and then
// put in place of the old one, so a failed write keeps the old file (texts 10049, 10050).
// `text` receives the text id to show, 0 on success.
ESResult VHSaveCivilizationFile(const UString& name, const UWideString& civilizationName,
                                const std::vector<unsigned short>& ids, bool overwrite, long* text);

// Gives a player the civilization of a file: every upgrade applied and paid for, the maximum
// points their total cost, no points left; a premade file's name becomes its name text id's name
// through `nameText` (may be null: the file's name stays).
ESResult VHApplyCivilizationFile(const UString& name, VHPlayer* player,
                                 UWideString (*nameText)(long textID));
