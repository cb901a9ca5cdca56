/*
 * Writes and reads the block of mod data that follows the game in a save, and words the warning
 * for a save whose mods differ from the running ones. VHModBlockBuild lays out a 16-byte head, a
 * count, one record per running simulation mod and the optional sections. VHModReadBody checks the
 * head and takes the body, which VHModReadMods splits into records and sections. Loading state and
 * building the warning both go through these two readers, so the layout must change in builder and
 * readers together.
 */
#include "VHModManager.h"
#include "VHModBlock.h"

#include <cstring>

#include "FSFileSpec.h"
#include "PlatText.h"
#include "VHModCivilizations.h"
#include "VHModProperties.h"
#include "VHModSaveLayout.h"
#include "VHSaveLoad.h"

namespace {

const uint8_t kMagic[8] = {'V', 'H', 'M', 'O', 'D', 'S', 0, 0};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kPropertiesSection = 1;
constexpr uint32_t kCivilizationSection = 2;

bool SameID(const std::string& a, const std::string& b)
{
    return PlatStrICmp(a.c_str(), b.c_str()) == 0;
}

// Low byte first and byte by byte, so neither byte order nor alignment matters: 2C 01 00 00 gives
// 300. Four bytes must be readable.
uint32_t U32At(const uint8_t* const bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

std::string VHModJoinList(const std::vector<std::string>& entries)
{
    std::string text;
    for (size_t k = 0; k < entries.size(); ++k)
        text += (k > 0 ? ", " : "") + entries[k];
    return text;
}

uint32_t VHModBlockReader::ReadU32()
{
    // The reads here move mPosition only after a length test, so they cannot make the subtraction
    // wrap. Once mGood is false, later reads give 0 or nothing, so a caller may check once after
    // several reads.
    if (!mGood || mBytes->size() - mPosition < 4) {
        mGood = false;
        return 0;
    }
    const uint32_t value = U32At(mBytes->data() + mPosition);
    mPosition += 4;
    return value;
}

std::vector<uint8_t> VHModBlockReader::ReadBytes()
{
    const uint32_t count = ReadU32();
    if (!mGood || mBytes->size() - mPosition < count) {
        mGood = false;
        return {};
    }
    const auto first = mBytes->begin() + static_cast<std::ptrdiff_t>(mPosition);
    mPosition += count;
    return std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(count));
}

std::string VHModBlockReader::ReadText()
{
    const std::vector<uint8_t> bytes = ReadBytes();
    return std::string(bytes.begin(), bytes.end());
}

void VHModAppendU32(std::vector<uint8_t>& output, const uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        output.push_back(static_cast<uint8_t>(value >> shift));
}

void VHModAppendText(std::vector<uint8_t>& output, const std::string& text)
{
    VHModAppendU32(output, static_cast<uint32_t>(text.size()));
    output.insert(output.end(), text.begin(), text.end());
}

std::vector<uint8_t> VHModBlockBuild()
{
    std::vector<uint8_t> records;
    uint32_t count = 0;
    for (const VHMod& mod : gModManager.mRunning) {
        if (!mod.mSimulation)
            continue;
        VHModAppendText(records, mod.mID);
        VHModAppendText(records, mod.mName);
        VHModAppendText(records, mod.mVersion);
        // An empty mExtra: VHModReadMods takes a fourth length-prefixed field from each record.
        VHModAppendU32(records, 0);
        ++count;
    }
    // With no simulation mod the sections are left out too, and VHModBlockWrite adds nothing to
    // the file.
    if (count == 0)
        return {};
    if (VHModHasProperties()) {
        VHModAppendU32(records, kPropertiesSection);
        VHModWriteProperties(records);
    }
    if (VHModHasCivilizationState()) {
        VHModAppendU32(records, kCivilizationSection);
        VHModWriteCivilizations(records);
    }
    std::vector<uint8_t> block(kMagic, kMagic + sizeof kMagic);
    VHModAppendU32(block, kVersion);
    // The size covers the count as well as the records: one mod with a 2-byte Id, 2-byte name and
    // 1-byte version takes 4+2+4+2+4+1+4 = 21 bytes, so without sections the size is 25 and the
    // block 41.
    VHModAppendU32(block, static_cast<uint32_t>(records.size() + 4));
    VHModAppendU32(block, count);
    block.insert(block.end(), records.begin(), records.end());
    return block;
}

ESResult VHModBlockWrite(FSFile& file)
{
    const std::vector<uint8_t> block = VHModBlockBuild();
    if (block.empty())
        return keseOK;
    unsigned long written = 0;
    const ESResult result =
        file.Write(block.data(), static_cast<unsigned long>(block.size()), written);
    if (result == keseOK && written != block.size())
        return keseBadData;
    return result;
}

// True with an empty body means the save holds no mods data; false means a damaged or unknown
// block, and body is then empty too.
bool VHModReadBody(FSFile& file, std::vector<uint8_t>& body)
{
    body.clear();
    uint8_t head[16] = {};
    // Byte by byte: a file reads nothing of a request longer than what is left, and what matters
    // here is how many bytes stand after the game.
    unsigned long count = 0;
    for (unsigned long got = 1; count < sizeof head && got == 1; count += got)
        if (file.Read(head + count, 1, got) != keseOK)
            got = 0;
    if (count == 0)
        return true;
    // Games saved before the block existed end with a u32 count of 0 mods.
    if (count == 4 && U32At(head) == 0)
        return true;
    if (count != sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0 ||
        U32At(head + 8) != kVersion)
        return false;
    // The smallest body is the 4-byte count alone. The upper limit is tested before the resize, so
    // a damaged size cannot set the allocation.
    const uint32_t size = U32At(head + 12);
    if (size < 4 || size > kVHModBlockMaxBody)
        return false;
    body.resize(size);
    if (file.Read(body.data(), size, count) != keseOK || count != size) {
        body.clear();
        return false;
    }
    return true;
}

// An empty body gives true and empty results. On false the sections are empty, but mods keeps the
// records read before the damage.
bool VHModReadMods(const std::vector<uint8_t>& body, std::vector<VHModSavedMod>& mods,
                   std::vector<uint8_t>& section1, std::vector<uint8_t>& section2)
{
    mods.clear();
    section1.clear();
    section2.clear();
    if (body.empty())
        return true;
    VHModBlockReader reader(body);
    const uint32_t count = reader.ReadU32();
    // A record takes at least 16 bytes, so a count beyond that is damage.
    for (uint32_t k = 0; k < count && reader.IsGood() && reader.GetLeft() >= 16; ++k) {
        VHModSavedMod mod;
        mod.mID = reader.ReadText();
        mod.mName = reader.ReadText();
        mod.mVersion = reader.ReadText();
        mod.mExtra = reader.ReadBytes();
        if (reader.IsGood())
            mods.push_back(std::move(mod));
    }
    // Catches a loop cut short as well as a bad record: a count of 3 over two whole records gives
    // 2 and fails.
    if (mods.size() != count)
        return false;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    // Unknown ids are skipped by their length, and a repeated id keeps its last payload. The
    // caller's sections are set only once all of them have parsed.
    while (reader.IsGood() && !reader.AtEnd()) {
        const uint32_t id = reader.ReadU32();
        std::vector<uint8_t> payload = reader.ReadBytes();
        if (!reader.IsGood())
            return false;
        if (id == kPropertiesSection)
            first = std::move(payload);
        else if (id == kCivilizationSection)
            second = std::move(payload);
    }
    section1 = std::move(first);
    section2 = std::move(second);
    return true;
}

void VHModReadSaveBlock(FSFileSpec& file, std::vector<VHModSavedMod>& mods)
{
    mods.clear();
    std::vector<uint8_t> body;
    unsigned int length = 0;
    // The block stands behind the length field and the bytes it counts: a length of 1000 puts it
    // at byte 1004. The INT32_MAX test keeps the cast from going negative where long is 32 bits.
    if (file.SetPosition(0, kfsoStart, false) == keseOK && file.Read(length) == keseOK &&
        length <= static_cast<unsigned int>(INT32_MAX) &&
        file.SetPosition(static_cast<long>(length), kfsoCurrent, false) == keseOK)
        VHModReadBody(file, body);
    // Rewinds after failure too, since VHModBlockWarning goes on to use the same file.
    file.SetPosition(0, kfsoStart, false);
    std::vector<uint8_t> section1;
    std::vector<uint8_t> section2;
    VHModReadMods(body, mods, section1, section2);
}

void VHModReadSaveBlockHere(FSFile& file, std::vector<VHModSavedMod>& mods)
{
    std::vector<uint8_t> body;
    VHModReadBody(file, body);
    std::vector<uint8_t> section1;
    std::vector<uint8_t> section2;
    VHModReadMods(body, mods, section1, section2);
}

bool VHModBlockHasState()
{
    return VHModHasProperties() || VHModKeepsCivilizations();
}

void VHModBlockReadState(FSFile& file)
{
    std::vector<uint8_t> body;
    // A failed read leaves an empty body, which VHModReadMods accepts as good, so this result has
    // to be tested as well.
    const bool whole = VHModReadBody(file, body);
    std::vector<VHModSavedMod> mods;
    std::vector<uint8_t> section1;
    std::vector<uint8_t> section2;
    // The game itself still loads; what the damaged block held is not taken for the mods' state.
    if (!VHModReadMods(body, mods, section1, section2) || !whole)
        gModManager.Log("the saved game's mods block is damaged: the mods' saved state in it is not "
                        "loaded, and their values start from their defaults");
    // Reached with an empty section too, when the save has no block or a damaged one.
    if (VHModHasProperties())
        VHModReadProperties(section1);
    if (VHModKeepsCivilizations())
        VHModReadCivilizations(section2);
}

void VHModBlockKeepState(const bool loaded)
{
    if (VHModHasProperties())
        VHModKeepSavedProperties(loaded);
    if (VHModKeepsCivilizations())
        VHModKeepSavedCivilizations(loaded);
}

std::string VHModBlockWarningFor(const std::vector<VHModSavedMod>& saved)
{
    std::vector<std::string> missing;
    std::vector<std::string> changed;
    std::vector<std::string> added;
    bool sameOrder = true;
    for (const VHModSavedMod& record : saved) {
        const VHMod* const running = gModManager.FindActive(record.mID);
        // A running mod that is not a simulation mod counts as missing, because the block records
        // simulation mods only.
        if (running == nullptr || !running->mSimulation) {
            missing.push_back(record.mName + " " + record.mVersion);
            sameOrder = false;
        } else if (running->mVersion != record.mVersion) {
            changed.push_back(running->mName + " (the save: " + record.mVersion +
                              ", here: " + running->mVersion + ")");
            sameOrder = false;
        }
    }
    // The place among the running simulation mods, held against the place in the save: saved A, B
    // and running B, A differ at 0 while all three lists stay empty, which gives the load-order
    // text. Added mods can push a known one past the end of saved, hence the bounds test.
    size_t number = 0;
    for (const VHMod& mod : gModManager.mRunning) {
        if (!mod.mSimulation)
            continue;
        bool inSave = false;
        for (const VHModSavedMod& record : saved)
            inSave = inSave || SameID(record.mID, mod.mID);
        if (!inSave)
            added.push_back(mod.mName + " " + mod.mVersion);
        else if (number >= saved.size() || !SameID(saved[number].mID, mod.mID))
            sameOrder = false;
        ++number;
    }
    if (missing.empty() && changed.empty() && added.empty() && sameOrder)
        return std::string();
    std::string text = "This game was saved with other mods than the ones that are on now, so it "
                       "may not play as it did, or may not load at all.";
    if (!missing.empty())
        text += "\n\nIn the save, not on now: " + VHModJoinList(missing) + ".";
    if (!changed.empty())
        text += "\n\nNot the same as in the save: " + VHModJoinList(changed) + ".";
    if (!added.empty())
        text += "\n\nOn now, not in the save: " + VHModJoinList(added) + ".";
    if (missing.empty() && changed.empty() && added.empty())
        text += "\n\nThe same mods, in another load order.";
    text += "\n\nLoad it anyway?";
    return text;
}

std::string VHModBlockWarning(FSFileSpec& file)
{
    std::vector<VHModSavedMod> saved;
    VHModReadSaveBlock(file, saved);
    // A save without records may still belong to a mod, looked up by the save's minor version;
    // that mod then stands as its one record. With no owner, each running simulation mod counts as
    // added.
    if (saved.empty()) {
        if (const VHMod* const owner =
                VHModGetOwnerOfSaveWithNoBlock(VHGetSaveGameMinorVersion(file)))
            saved.push_back({owner->mID, owner->mName, owner->mVersion, {}});
    }
    return VHModBlockWarningFor(saved);
}
