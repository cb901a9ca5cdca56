/*
 * Keeps the civilizations that scripts declare, in declaring order, and turns their upgrades into
 * numeric ids. Declaring only stores names or a file name; VHModMakeDeclaredCivilizations later
 * resolves them, writes checksums into the table rows of the same file name and sets mLoaded.
 * Loading a civilization and listing those for computer players pass over entries without that
 * mark, so resolving has to come first. File names are matched without regard to letter case, mod
 * ids exactly.
 */
#include "VHModManager.h"

#include "VHModPremadeCivilizations.h"

#include <cstdio>
#include <cstring>

#include "PlatText.h"
#include "UWideString.h"
#include "VHCivilizationManager.h"
#include "VHEpochNumber.h"
#include "VHModCivilizationCategories.h"
#include "VHModCivilizationTags.h"
#include "VHModCivilizations.h"
#include "VHModIniFile.h"

namespace {

struct Declared
{
    std::string mModId;
    VHModCivilizationDeclaration mDeclaration;
    // Set once the declaration has been resolved, even when its file could not be read: the
    // civilization then loads with no upgrades.
    bool mLoaded = false;
    std::vector<unsigned short> mUpgrades;
};

std::vector<Declared> sDeclaredCivilizations;

// A civilization file's bytes hold at most this much: a name of 511 bytes, 4096 ids and the mods'
// block of 256 KiB.
constexpr long kMostFileBytes = 512 * 1024;

// The lowest byte comes first: 40 01 00 00 in hexadecimal gives 0x140, or 320. The caller makes
// sure that all four bytes from `at` lie inside the vector.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, const size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// A civilization file: the numbered upgrades whose categories keep their numbers, then the block's
// upgrades found by name, and the block's tags.
bool ReadCivilizationFile(const std::string& path, std::vector<unsigned short>& upgrades,
                          std::vector<std::string>& tags)
{
    std::string text;
    // Eight bytes are the least a file can have: a name length and an upgrade count, both zero.
    if (!VHModReadWholeFile(path, text) || text.size() < 8 ||
        text.size() > static_cast<size_t>(kMostFileBytes))
        return false;
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const uint32_t length = ReadU32(bytes, 0);
    // The name is skipped, not read. Its limit is tested first, which also keeps the 32-bit sums 4
    // + length and 8 + length below from wrapping round.
    if (length > 511 || bytes.size() < 8 + static_cast<size_t>(length))
        return false;
    const uint32_t count = ReadU32(bytes, 4 + length);
    size_t at = 8 + length;
    // Dividing what is left, rather than multiplying the count, cannot overflow: with 10 bytes
    // left, a count of 2 passes and 3 fails.
    if (count > (bytes.size() - at) / 4)
        return false;
    for (uint32_t k = 0; k < count; ++k, at += 4) {
        const uint32_t id = ReadU32(bytes, at);
        // The bits above the lowest six are the category: 325 >> 6 is category 5, with 5 left over
        // for the upgrade within it. An id that fails a test is passed over without failing the
        // file.
        if (id <= 0xFFFFu && VHModIsFixedCategory(id >> 6) &&
            gCivilizationManager.GetCategory(id >> 6, nullptr))
            upgrades.push_back(static_cast<unsigned short>(id));
    }
    std::vector<VHModNamedUpgrade> named;
    // `at` now stands behind the last id, so all that remains goes to the block's parser.
    VHModParseCivilizationBlock(bytes.data() + at, bytes.size() - at, tags, named);
    VHModFindNamedUpgrades(named, upgrades);
    return true;
}

bool SameFile(const std::string& a, const char* const b)
{
    return PlatStrICmp(a.c_str(), b) == 0;
}

} // namespace

void VHModDeclareCivilization(const std::string& modId,
                              const VHModCivilizationDeclaration& declaration)
{
    Declared declared;
    declared.mModId = modId;
    declared.mDeclaration = declaration;
    sDeclaredCivilizations.push_back(declared);
}

std::string VHModGetCivilizationDeclarer(const std::string& file)
{
    // With several declarations of one file name, the earliest gives the answer.
    for (const Declared& declared : sDeclaredCivilizations)
        if (SameFile(declared.mDeclaration.mFile, file.c_str()))
            return declared.mModId;
    return std::string();
}

void VHModDropCivilizationDeclarations(const std::string& modId)
{
    std::erase_if(sDeclaredCivilizations,
                  [&](const Declared& declared) { return declared.mModId == modId; });
}

void VHModDropScriptCivilizationDeclarations()
{
    sDeclaredCivilizations.clear();
}

bool VHModIsCivilizationFileName(const std::string& file)
{
    return !file.empty() && file.size() < kVHModCivilizationFileLimit &&
           file.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

void VHModMakeDeclaredCivilizations(std::vector<VHDTRecords::VHCivilizationEntry>& entries)
{
    VHModLogCivilizationCategories();
    for (Declared& declared : sDeclaredCivilizations) {
        const VHModCivilizationDeclaration& declaration = declared.mDeclaration;
        // This is null when the declaring mod is not active; the log then uses its id, and a
        // civilization file cannot be located.
        const VHMod* const mod = gModManager.FindActive(declared.mModId);
        const std::string label = mod != nullptr ? mod->mFolder : declared.mModId;
        // Resolving can run again, and the ids are appended below, so earlier results must go
        // first.
        declared.mUpgrades.clear();
        if (!declaration.mCivFile.empty()) {
            std::vector<std::string> tags;
            const bool read =
                mod != nullptr &&
                ReadCivilizationFile(mod->mPath + "Data\\Civilizations\\" + declaration.mCivFile,
                                     declared.mUpgrades, tags);
            if (!read) {
                declared.mUpgrades.clear();
                gModManager.Log("%s: its civilization %s: its file Data\\Civilizations\\%s cannot "
                                "be read: it has no upgrades",
                                label.c_str(), declaration.mFile.c_str(),
                                declaration.mCivFile.c_str());
            }
            for (const std::string& tag : tags)
                VHModAddPremadeTag(declared.mModId, declaration.mFile, tag);
        } else {
            for (const auto& [category, level] : declaration.mUpgradeNames) {
                unsigned short id = 0;
                // A name that is not found costs only that one upgrade; the others stay.
                if (VHModFindUpgrade(category, level, id))
                    declared.mUpgrades.push_back(id);
                else
                    gModManager.Log("%s: its civilization %s: the upgrade %s of the category "
                                    "\"%s\" left out: no running mod has it",
                                    label.c_str(), declaration.mFile.c_str(), level.c_str(),
                                    category.c_str());
            }
        }
        // The checksum covers the resolved ids, so it comes after both ways of filling them; a
        // file that could not be read gets one over an empty list.
        const long checksum = VHCivilizationManager::PremadeChecksum(
            UWideString(declaration.mFile.c_str()), declared.mUpgrades);
        for (VHDTRecords::VHCivilizationEntry& entry : entries) {
            // The row's name may fill its whole field without a closing zero, so the copy has one
            // byte more, already zero.
            char file[sizeof entry.mFileName + 1] = {};
            std::memcpy(file, entry.mFileName, sizeof entry.mFileName);
            if (SameFile(declaration.mFile, file))
                entry.mChecksum = static_cast<int32_t>(checksum);
        }
        declared.mLoaded = true;
    }
}

bool VHModLoadDeclaredCivilization(const std::string& file, UWideString& name,
                                   std::vector<unsigned short>& upgrades)
{
    for (const Declared& declared : sDeclaredCivilizations)
        if (declared.mLoaded && SameFile(declared.mDeclaration.mFile, file.c_str())) {
            // The name takes the declaration's spelling, not the caller's, which may differ in
            // letter case.
            name = UWideString(declared.mDeclaration.mFile.c_str());
            upgrades = declared.mUpgrades;
            return true;
        }
    return false;
}

void VHModAddComputerCivilizations(const long epoch, std::vector<std::string>& names)
{
    for (const Declared& declared : sDeclaredCivilizations) {
        const VHModCivilizationDeclaration& declaration = declared.mDeclaration;
        // Both bounds are turned into places in the epoch order and both count: places 3 and 6
        // admit epochs 3 to 6 but not 7. A negative bound at either end keeps the civilization
        // out.
        if (declared.mLoaded && declaration.mComputersFrom >= 0 && declaration.mComputersTo >= 0 &&
            VHEpochFrom(declaration.mComputersFrom) <= epoch &&
            epoch <= VHEpochFrom(declaration.mComputersTo))
            names.push_back(declaration.mFile);
    }
}
