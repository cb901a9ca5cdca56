// The mod records first: the seam's installed-host function VHMod() hides the record's name in the
// declarations that follow it.
#include "VHModManager.h"
#include "VHModTable.h"
#include "VHModDatabase.h"
#include "VHModStrings.h"
#include "VHModEvents.h"
#include "VHModJoin.h"

#include "VHModsHost.h"

#include <cstring>

#include "FSPath.h"
#include "UString.h"
#include "VHDTSchema.h"
#include "VHDbFindFile.h"
#include "VHModConfigPatch.h"
#include "VHTestProbes.h"

namespace {

// Made by the first VHInstallMods and kept through VHRemoveMods, so a later install hands the seam
// the same object.
VHModsHost* sHost = nullptr;

// A table of the game's data path opened as the mods open it and saved back.
bool FindModTable(const char* const name, std::vector<uint8_t>& bytes)
{
    // The tables are looked up by bare name, so folders and extension are cut: `db\dbobjects.dat`
    // becomes `dbobjects`. Only a backslash counts as a folder separator.
    std::string stem = name;
    const size_t slash = stem.find_last_of('\\');
    if (slash != std::string::npos)
        stem.erase(0, slash + 1);
    // Searched after the folders are gone, so a dot in a folder's name cannot cut the stem short.
    // The first dot ends it: `a.b.dat` gives `a`.
    const size_t dot = stem.find('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    // A table the mods changed is exported as the game's readers receive it.
    const auto changed = gModDatabase.mTables.find(VHModTableStem(stem + ".dat"));
    // A table that is held but unchanged does not count here; it is read from the data path below.
    if (gModDatabase.mModsFound && changed != gModDatabase.mTables.end() &&
        changed->second->mChanged) {
        changed->second->Save(bytes);
        return true;
    }
    // The spec is found by the stem, but the file is read under the full name with its folders.
    // Each failure from here on returns before `bytes` is written.
    const VHDTTable* const spec = VHModTable::FindSpec(stem);
    std::vector<uint8_t> image;
    if (spec == nullptr || gDataPath == nullptr ||
        !VHDbReadBaseFile(gDataPath, UString(name), image))
        return false;
    VHModTable table;
    std::string refusal;
    if (!table.Load(*spec, image, refusal)) {
        gModManager.Log("%s", refusal.c_str());
        return false;
    }
    // The result is the loaded table written out again, not the raw file image.
    table.Save(bytes);
    return true;
}

} // namespace

void VHModsHost::Log(const char* const line)
{
    // The line goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    gModManager.Log("%s", line != nullptr ? line : "");
}

double VHModsHost::GetUnitNumber(const long unitType, const long number)
{
    // The number arrives as a plain long and is range-checked before the cast;
    // kVHModOwnNumberCount itself is already out of range.
    if (number < 0 || number >= kVHModOwnNumberCount)
        return 0.0;
    return VHModGetUnitNumber(unitType, static_cast<VHModOwnNumber>(number));
}

double VHModsHost::GetOwnNumber(const char* table, const long row, const char* name,
                                const double fallback)
{
    if (table == nullptr || name == nullptr)
        return fallback;
    // Both the field name and the table name must match, and the first kind that matches settles
    // the answer.
    for (long k = 0; k < kVHModOwnNumberCount; ++k) {
        const auto kind = static_cast<VHModOwnNumber>(k);
        if (std::strcmp(VHModGetOwnNumberName(kind), name) != 0 ||
            std::strcmp(VHModGetOwnNumberTable(kind), table) != 0)
            continue;
        double value = fallback;
        // The fallback is returned explicitly when the lookup fails, so the answer does not depend
        // on what the call left in `value`.
        return VHModGetOwnNumber(kind, row, value) ? value : fallback;
    }
    return fallback;
}

bool VHModsHost::FirstOwnNumberKey(const long kind, long& key)
{
    if (kind < 0 || kind >= kVHModOwnNumberCount)
        return false;
    return VHModFirstOwnNumberKey(static_cast<VHModOwnNumber>(kind), key);
}

long VHModsHost::GetEpochSource(const long epoch)
{
    return VHModGetEpochSource(epoch);
}

long VHModsHost::GetFirstEpoch()
{
    const long first = VHModGetFirstEpoch();
    // Row 0 is a valid answer; only a negative one goes to the base class. The qualified name is
    // needed, as a plain call would come back to this override.
    return first >= 0 ? first : VHModHost::GetFirstEpoch();
}

bool VHModsHost::GetPrerequisites(const long technology, std::vector<long>& prerequisites)
{
    return gModDatabase.GetPrerequisites(technology, prerequisites);
}

void VHModsHost::GetHasNoEpoch(const long technology, bool& hasNoEpoch)
{
    VHModGetHasNoEpoch(technology, hasNoEpoch);
}

void VHModsHost::GetDependents(const long id, std::vector<long>& dependents)
{
    VHModGetDependents(id, dependents);
}

bool VHModsHost::GetEpochName(const long stableID, std::string& name)
{
    return VHModGetEpochName(stableID, name);
}

long VHModsHost::GetEpochNameID(const long stableID)
{
    return VHModGetEpochNameID(stableID);
}

void VHModsHost::AddDataDirectories(FSPath* const path)
{
    VHModAddDataDirectories(path);
}

bool VHModsHost::GetWindowTitle(std::string& title)
{
    // The test is on the optional, not on the text: an empty title that was stated still returns
    // true, and `title` stays untouched when none was.
    const std::optional<std::string> stated = gModManager.GetWindowTitle();
    if (!stated)
        return false;
    title = *stated;
    return true;
}

std::vector<std::string> VHModsHost::GetDataFolders()
{
    return VHModDataFolders();
}

bool VHModsHost::FindDataFile(const char* relativePath, std::string& fullPath)
{
    return relativePath != nullptr && VHModFindDataFile(relativePath, fullPath);
}

long VHModsHost::FindString(const char* key)
{
    return key == nullptr ? -1 : VHModFindString(key);
}

bool VHModsHost::GetJoinChecksums(std::string& checksums)
{
    const std::optional<std::string> stated = gModManager.GetJoinChecksums();
    if (!stated)
        return false;
    checksums = *stated;
    return true;
}

long VHModsHost::SendHostSettings(const uint8_t slot, const char* const playerName)
{
    // A joiner whose lobby request carried no marker runs no mod system and gets none; one that
    // joined directly runs this program.
    if (VHModIsReadPlayer(playerName) && !VHModIsOurPlayer(playerName))
        return 0;
    // The player's name only decides whether to send; the settings are addressed by slot alone.
    return VHModSendHostSettings(slot);
}

void VHModsHost::EndHostSettings()
{
    VHModEndHostSettings();
}

void VHModsHost::WriteJoinRequest(std::vector<uint8_t>& request)
{
    VHModWriteJoinRequest(request);
}

short VHModsHost::ReadJoinRequest(const std::vector<uint8_t>& request, const char* const playerName)
{
    // Reading starts at the request's first byte, and the position left in `at` is dropped.
    size_t at = 0;
    return VHModReadJoinRequest(request, at, playerName);
}

void VHModsHost::WriteJoinRefusal(std::vector<uint8_t>& refusal, const short code)
{
    VHModWriteJoinRefusal(refusal, code);
}

std::string VHModsHost::ReadJoinRefusal(const std::vector<uint8_t>& refusal)
{
    // The text call takes no argument, so the refusal must be read before it.
    VHModReadJoinRefusal(refusal, 0);
    return VHModJoinRefusalText();
}

void VHInstallMods()
{
    if (sHost == nullptr)
        sHost = new VHModsHost();
    VHSetModHost(sHost);
    VHModInstallConfigPatch();
    VHModShowHandledEvents();
    // A negative index is caught before the cast, which would turn -1 into the largest size_t.
    gVHTestModTables.mTableName = [](const long index) {
        return index < 0 ? nullptr : VHModTable::GetTableName(static_cast<size_t>(index));
    };
    gVHTestModTables.mFindFile = &FindModTable;
    // The lambda captures nothing and asks gModDatabase at each call, so it follows the database's
    // state after the install.
    gVHDbModTableFinder = [](const UString& name, FSFileSpec*& file) {
        return gModDatabase.FindFile(static_cast<const char*>(name), file);
    };
}

void VHRemoveMods()
{
    // The host is detached but not deleted.
    VHSetModHost(nullptr);
    VHModRemoveConfigPatch();
    // Assigning a fresh object resets the name and file hooks together.
    gVHTestModTables = VHTestModTables();
    gVHDbModTableFinder = nullptr;
}
