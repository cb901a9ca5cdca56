// Premade civilizations that scripts add (vh.add_civilization): a row of dbpremadecivs made while
// the scripts first run, and a declaration of the civilization's upgrades, listed by the names of
// their category and level or read from a civilization file in the mod's Data\Civilizations
// folder. When the civilization manager reads the premade table the declarations are resolved into
// upgrade ids and their rows get their checksums; the manager then loads a declared civilization
// from here, and computer players may take it in the epochs the script names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "VHDTRecords.h"

class UWideString;

constexpr size_t kVHModCivilizationFileLimit = 100;

struct VHModCivilizationDeclaration
{
    std::string mFile;
    std::vector<std::pair<std::string, std::string>> mUpgradeNames;
    std::string mCivFile;
    // Stable ids of the first and last epoch computer players may take it in; -1: never.
    long mComputersFrom = -1;
    long mComputersTo = -1;
};

void VHModDeclareCivilization(const std::string& modId,
                              const VHModCivilizationDeclaration& declaration);
// The Id of the mod that declared the file (letter case aside), "" when none.
std::string VHModGetCivilizationDeclarer(const std::string& file);
void VHModDropCivilizationDeclarations(const std::string& modId);
void VHModDropScriptCivilizationDeclarations();

// A file name a civilization may have: 1 to 99 bytes, none of \ / : * ? " < > |.
bool VHModIsCivilizationFileName(const std::string& file);
// Resolves every declaration and writes the checksums into the premade rows the manager read.
void VHModMakeDeclaredCivilizations(std::vector<VHDTRecords::VHCivilizationEntry>& entries);
// A resolved declaration's name (its file name) and upgrades; false when the file is none.
bool VHModLoadDeclaredCivilization(const std::string& file, UWideString& name,
                                   std::vector<unsigned short>& upgrades);
// Appends, in declaring order, the resolved civilizations computer players may take in the epoch
// (its place in the epoch order).
void VHModAddComputerCivilizations(long epoch, std::vector<std::string>& names);
