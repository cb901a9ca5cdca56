/*
 * Keeps the one save layout that may stand at a time and decides which saved games can be read
 * under it. Registering a layout raises gSaveGameMinorVersion, and dropping it puts the game's own
 * version back. The epoch counts and the check of a file compare the file's version with that
 * global, so the two must change together.
 */
#include "VHModManager.h"
#include "VHModSaveLayout.h"

#include <vector>

#include "PlatText.h"
#include "VHApplicationGameLayer.h"
#include "VHModBlock.h"

namespace {

// The game's own layout stores 14 epochs.
constexpr long kOwnEpochCount = 14;

// Empty while no layout stands; the two values below count only while it is set.
std::string sLayoutModID;
bool sLayoutReadsFilesWithNoBlock = false;
long sLayoutEpochCount = kOwnEpochCount;

bool SameID(const std::string& a, const std::string& b)
{
    return PlatStrICmp(a.c_str(), b.c_str()) == 0;
}

bool LayoutReads(const unsigned long minor)
{
    // A layout also reads versions below its own: one registered at 240 covers 232 to 240, but
    // neither 231 nor 241.
    return !sLayoutModID.empty() && minor > kVHModOwnMinorVersion && gSaveGameMinorVersion >= minor;
}

bool IsRunningSimulationMod(const std::string& id)
{
    const VHMod* const mod = gModManager.FindActive(id);
    return mod != nullptr && mod->mSimulation;
}

} // namespace

bool VHModRegisterSaveLayout(const std::string& modID, const unsigned long version,
                             const bool readsNoBlock, const unsigned long epochCount,
                             std::string& refusal)
{
    // The refusal is a fragment for the caller's sentence, such as "the version 200, which is not
    // above the game's own (231)".
    if (version <= kVHModOwnMinorVersion) {
        refusal = "the version " + std::to_string(version) +
                  ", which is not above the game's own (" + std::to_string(kVHModOwnMinorVersion) +
                  ")";
        return false;
    }
    // The same mod may register again and overwrites its earlier layout. Ids are compared without
    // regard to case.
    if (!sLayoutModID.empty() && !SameID(sLayoutModID, modID)) {
        const VHMod* const standing = gModManager.FindActive(sLayoutModID);
        refusal = "a save layout while the mod " +
                  (standing != nullptr ? standing->mName : sLayoutModID) + "'s stands";
        return false;
    }
    sLayoutModID = modID;
    sLayoutReadsFilesWithNoBlock = readsNoBlock;
    sLayoutEpochCount = static_cast<long>(epochCount);
    gSaveGameMinorVersion = version;
    return true;
}

void VHModDropSaveLayout(const std::string& modID)
{
    // A mod that does not own the layout changes nothing here, so this can be called for any mod.
    if (sLayoutModID.empty() || !SameID(sLayoutModID, modID))
        return;
    sLayoutModID.clear();
    sLayoutReadsFilesWithNoBlock = false;
    sLayoutEpochCount = kOwnEpochCount;
    gSaveGameMinorVersion = kVHModOwnMinorVersion;
}

const VHMod* VHModGetOwnerOfSaveWithNoBlock(const unsigned long minor)
{
    if (!sLayoutReadsFilesWithNoBlock || !LayoutReads(minor))
        return nullptr;
    return gModManager.FindActive(sLayoutModID);
}

long VHModSavedEpochCount(const unsigned long minor)
{
    return LayoutReads(minor) ? sLayoutEpochCount : kOwnEpochCount;
}

long VHModOwnEpochCount()
{
    // The version is tested as well as the id, so a game writing version 231 stores 14 epochs even
    // while a layout is registered.
    return !sLayoutModID.empty() && gSaveGameMinorVersion > kVHModOwnMinorVersion
               ? sLayoutEpochCount
               : kOwnEpochCount;
}

bool VHModTakesLayout(const unsigned long minor, FSFile& file, std::string& refusal)
{
    refusal.clear();
    if (minor <= kVHModOwnMinorVersion)
        return true;
    std::vector<VHModSavedMod> saved;
    VHModReadSaveBlockHere(file, saved);
    if (saved.empty()) {
        // Without a block nothing tells which mod wrote the file, so a standing layout must have
        // claimed such files. With no layout, versions 232 to 250 pass. The refusal stays empty in
        // both cases.
        if (!sLayoutModID.empty())
            return sLayoutReadsFilesWithNoBlock && gSaveGameMinorVersion >= minor &&
                   gModManager.FindActive(sLayoutModID) != nullptr;
        return minor <= kVHModLastFreeMinorVersion;
    }
    std::vector<std::string> all;
    std::vector<std::string> missing;
    bool layoutMod = false;
    for (const VHModSavedMod& record : saved) {
        const std::string entry = record.mName + " " + record.mVersion;
        all.push_back(entry);
        // The layout's mod counts only if it runs as a simulation mod; otherwise it is listed as
        // missing.
        if (!IsRunningSimulationMod(record.mID))
            missing.push_back(entry);
        else if (!sLayoutModID.empty() && SameID(record.mID, sLayoutModID))
            layoutMod = true;
    }
    // Other missing mods do not matter here once the layout's own mod is found and its version is
    // high enough. A file of 240 under a layout of 235 is refused.
    if (layoutMod && gSaveGameMinorVersion >= minor)
        return true;
    if (!missing.empty())
        refusal = "This game was saved with mods that are not on now, and cannot be loaded without "
                  "them: " +
                  VHModJoinList(missing) + ".";
    else
        refusal = "This game was saved with a save layout that the mods on now do not read. Its "
                  "mods: " +
                  VHModJoinList(all) + ".";
    return false;
}
