// The scenario text exchange file (".lcl" in the scenarios folder): every player-visible text of
// the scenario written out for translation and read back. The file begins with the version line
// "{Version_1}" and an empty line; its blocks are the scenario manager's (ExportText and
// ImportTriggerText). A file name comes from a name box or a received scenario: only a plain name
// (no folder separator, "..", ":" or control character) is taken. Each function answers the
// message the editor shows.
#pragma once

#include <string>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

class FSMemoryFile;
class VHScenarioManager;

constexpr long kVHSETextVersion = 1;
constexpr const char* kVHSETextExtension = ".lcl";

// Whether a name may become a file of the scenarios folder.
bool VHSEIsPlainFileName(const std::string& name);
// The version of a first line ("{Version_n}" somewhere in it; no digits read as 0); false when
// the line has no such mark or the number is above the current version (or negative).
bool VHSEReadTextVersion(const std::string& line, long& version);

// Writes the version line and the manager's blocks into name + ".lcl" of the folder, replacing
// the old file only once the new one is written. On success the message is "File Exported
// Successfully", with the resave note when the name differs from the manager's last one, which
// the manager then keeps.
ESResult VHSEExportTextFile(VHScenarioManager& manager, const UString& folder,
                            const std::string& name, UWideString& message);
// Reads name + ".lcl" of the folder into the manager, checking it first when `validate`. On a
// failed check the message is the question with every error of the manager's list (the caller
// asks it and, on Yes, imports without the check); keseOK gives "File Imported Successfully".
ESResult VHSEImportTextFile(VHScenarioManager& manager, const UString& folder,
                            const std::string& name, bool validate, UWideString& message);
// The same for a file's bytes already in memory (its first `length` bytes).
ESResult VHSEImportTextImage(VHScenarioManager& manager, FSMemoryFile& image, unsigned long length,
                             bool validate, UWideString& message);
