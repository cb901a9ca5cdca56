/*
 * Reads, checks and writes civilization files and gives their contents to a player. Loading tries
 * a civilization declared by a mod, then the data search path, then the startup folder, and hands
 * results out only when the read succeeded. Saving checks the name, asks before replacing a file,
 * and writes to a temporary file that is swapped in at the end. Reader and writer must keep the
 * same field order: name length, name bytes, id count, ids, mod block. Applying a file loads it
 * completely before the player's civilization is touched.
 */
#include "VHCivilizationFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "VHCivilizationManager.h"
#include "VHModHost.h"
#include "VHPlayer.h"

// The extern declarations in the header give these constants external linkage; a const pointer at
// namespace scope would otherwise be private to this source file.
const char* const kCivilizationsKey = "Civilizations";
const char* const kCivKey = ".civ";

namespace {

const char* const kTemporaryKey = ".tmp";

// The user folder spec: the startup volume and "Users\default\Civilizations\" under the startup
// folder, with the file named.
FSFileSpec UserFile(const UString& file)
{
    // A new spec's directory serves as the base here, so the user folder is appended to it and
    // does not replace it.
    FSFileSpec spec;
    spec.SetDirectory(spec.GetDirectory() + VHGetCivilizationDirectory(true));
    spec.SetFile(file);
    return spec;
}

bool SameIgnoringCase(const char* a, const char* b)
{
    // The bytes go through uint8_t because tolower is undefined for negative values, which a plain
    // char above 0x7F can have.
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::tolower(static_cast<uint8_t>(*a)) != std::tolower(static_cast<uint8_t>(*b)))
            return false;
    // The loop stops at the end of the shorter text, so the texts are equal only if both ended
    // there: "rom" against "rome" compares 0 with 'e' and fails.
    return *a == *b;
}

bool IsPremadeFileName(const UString& name)
{
    std::vector<VHCivilizationEntry> premade;
    gCivilizationManager.GetCivilizations(premade);
    for (const VHCivilizationEntry& entry : premade) {
        // One byte longer than the entry's field and filled with zeros, so the copy is terminated
        // even when the name fills the whole field.
        char file[sizeof entry.mFileName + 1] = {};
        std::memcpy(file, entry.mFileName, sizeof entry.mFileName);
        if (SameIgnoringCase(file, name.GetText()))
            return true;
    }
    return false;
}

// Writes the civilization under the temporary name and puts it in place of the file.
ESResult WriteInPlace(FSFileSpec& target, const UWideString& civilizationName,
                      const std::vector<unsigned short>& ids, long* text)
{
    FSFileSpec temporary = target;
    temporary.SetFile(target.GetFile() + kTemporaryKey);
    // Clears away a temporary file left by an earlier save. The result is ignored, as usually
    // there is none.
    temporary.Delete();
    ESResult result = temporary.Create();
    if (result != keseOK) {
        *text = kVHCivTextCreateError;
        return result;
    }
    result = temporary.Open(kfsaWrite);
    if (result == keseOK)
        result = VHWriteCivilizationFile(temporary, civilizationName, ids);
    // The file is closed even after a failed write, and before the replacement, which needs the
    // finished file. The first error wins; a failing close counts as a failed save, since data may
    // reach the disk only then.
    const ESResult closed = temporary.Close();
    if (result == keseOK)
        result = closed;
    // PlatReplaceFile reports failure as 0. Up to this call the target has not been touched, so
    // each earlier error leaves the old file as it was.
    if (result == keseOK &&
        PlatReplaceFile(temporary.GetFullPath().GetText(), target.GetFullPath().GetText()) == 0)
        result = keseFailed;
    if (result != keseOK) {
        *text = kVHCivTextSaveError;
        temporary.Delete();
    }
    return result;
}

} // namespace

UString VHGetCivilizationDirectory(bool user)
{
    return UString(user ? "Users\\default\\" : "") + kCivilizationsKey + "\\";
}

bool VHIsPlainCivilizationFileName(const UString& name)
{
    const char* const text = name.GetText();
    const size_t length = std::strlen(text);
    // The limit counts bytes, not characters, and leaves out the ".civ" that callers append
    // afterwards.
    if (length == 0 || length > kVHCivilizationFileNameLimit)
        return false;
    if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0)
        return false;
    bool blank = true;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so that bytes from 0x80 up, as in accented letters, are not taken for control
        // characters below 0x20.
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr)
            return false;
        // Stays true only while every byte so far is a space: "  a" passes because the third byte
        // clears it, "   " is refused.
        blank = blank && c == ' ';
    }
    return !blank;
}

ESResult VHWriteCivilizationFile(FSFile& file, const UWideString& name,
                                 const std::vector<unsigned short>& ids)
{
    // Upgrades of the categories mods add are stored by name after the numbered ones: their
    // numbers may differ in a game with other mods.
    std::vector<unsigned short> numbered = ids;
    std::vector<unsigned short> named;
    // Works on the copy made above because `ids` is const; the count written below must be that of
    // the numbered ids alone, since the reader takes exactly that many values.
    VHMod().SplitNamedUpgrades(numbered, named);
    // The length is in bytes and must match what the reader consumes, or every later field would
    // be read from the wrong position.
    const unsigned int length = static_cast<unsigned int>(name.GetByteLength());
    ESResult result = file.Write(length);
    unsigned long written = 0;
    if (result == keseOK && length > 0)
        result = file.Write(name.GetText(), length, written);
    if (result == keseOK && length > 0 && written != length)
        result = keseFailed;
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(numbered.size()));
    // The loop condition carries the result, so the first failed write ends it and keeps its error
    // code.
    for (size_t i = 0; result == keseOK && i < numbered.size(); ++i)
        result = file.Write(static_cast<unsigned int>(numbered[i]));
    // The builder's civilization tags and the named upgrades follow, when there are any.
    if (result == keseOK)
        result = VHMod().WriteCivilizationBlock(file, named);
    return result;
}

ESResult VHReadCivilizationFile(FSFile& file, UWideString& name, std::vector<unsigned short>& ids)
{
    unsigned int length = 0;
    ESResult result = file.Read(length);
    if (result != keseOK)
        return result;
    // Checked before the length is used, because it comes from the file and the buffer below holds
    // 511 bytes and a terminator.
    if (length > kVHCivilizationNameLimit)
        return keseBadData;
    if (length == 0) {
        name = "";
    } else {
        // Zero-filled, so the name is terminated after whatever length was read.
        char buffer[kVHCivilizationNameLimit + 1] = {};
        unsigned long count = 0;
        if (file.Read(buffer, length, count) == keseOK && count == length)
            name = buffer;
    }
    unsigned int idCount = 0;
    result = file.Read(idCount);
    // The count is not used to reserve memory. A count larger than the file's contents ends at the
    // first read that fails, and that error is returned.
    for (unsigned int i = 0; result == keseOK && i < idCount; ++i) {
        unsigned int id = 0;
        result = file.Read(id);
        if (result != keseOK)
            break;
        // The bits above the lowest six are the category: id 130 gives 130 >> 6 = 2. The range
        // test has to come before the narrowing cast, which would turn 65666 into 130 and so into
        // another upgrade.
        if (id <= 0xFFFFu && gCivilizationManager.GetCategory(id >> 6, nullptr) &&
            VHMod().IsFixedCivilizationCategory(id >> 6)) {
            // Ids are appended and the vector is not cleared, so the caller passes an empty one.
            ids.push_back(static_cast<unsigned short>(id));
            continue;
        }
        char line[160];
        std::snprintf(line, sizeof line,
                      "a civilization file's upgrade %lu left out: its category is not there, or "
                      "not at the number its file has",
                      static_cast<unsigned long>(id));
        VHMod().Log(line);
    }
    if (result != keseOK)
        return result;
    // The mod block belongs to the mods; without one (or with another magic) nothing follows.
    VHMod().ReadCivilizationBlock(file, ids);
    return keseOK;
}

ESResult VHLoadCivilization(const UString& name, const UString& folder, UWideString& outName,
                            std::vector<unsigned short>& ids)
{
    // Comes first because the name is joined into a path below; a name with a separator could lead
    // out of the folder.
    if (!VHIsPlainCivilizationFileName(name))
        return keseBadData;
    // A premade civilization that a mod's script declared has no file of its own.
    if (folder == VHGetCivilizationDirectory(false) &&
        VHMod().LoadDeclaredCivilization(name.GetText(), outName, ids))
        return keseOK;
    const UString relative = folder + name + kCivKey;
    std::unique_ptr<FSFile> file;
    FSFileSpec* found = nullptr;
    // On success the found spec passes to the unique_ptr, which deletes it on every return path.
    if (gDataPath != nullptr && gDataPath->FindFile(relative, found) == keseOK)
        file.reset(found);
    // Reached without a search path or when the search finds nothing. The file may be missing here
    // too, which then shows as the error of Open.
    if (file == nullptr) {
        FSFileSpec* const spec = new FSFileSpec();
        spec->SetDirectory(spec->GetDirectory() + folder);
        spec->SetFile(name + kCivKey);
        file.reset(spec);
    }
    ESResult result = file->Open(kfsaRead);
    if (result != keseOK)
        return result;
    // The file is read into locals, so one that breaks off halfway leaves the caller's name and
    // ids unchanged.
    UWideString readName;
    std::vector<unsigned short> readIds;
    result = VHReadCivilizationFile(*file, readName, readIds);
    file->Close();
    if (result == keseOK) {
        outName = readName;
        ids = readIds;
    }
    return result;
}

ESResult VHLoadCivilizationAnywhere(const UString& name, UWideString& outName,
                                    std::vector<unsigned short>& ids, bool* premadeFolder)
{
    ESResult result = VHLoadCivilization(name, VHGetCivilizationDirectory(false), outName, ids);
    // Set before the second attempt, so it tells which folder answered and not merely whether
    // loading worked. A premade file hides a user file of the same name.
    if (premadeFolder != nullptr)
        *premadeFolder = result == keseOK;
    if (result != keseOK)
        result = VHLoadCivilization(name, VHGetCivilizationDirectory(true), outName, ids);
    return result;
}

ESResult VHSaveCivilizationFile(const UString& name, const UWideString& civilizationName,
                                const std::vector<unsigned short>& ids, bool overwrite, long* text)
{
    long shown = 0;
    // Binds to a local when the caller passes null, so the code below can set the message without
    // testing the pointer.
    long& message = text != nullptr ? *text : shown;
    message = 0;
    if (!overwrite && IsPremadeFileName(name)) {
        message = kVHCivTextReservedName;
        return keseBadData;
    }
    if (!VHIsPlainCivilizationFileName(name)) {
        message = kVHCivTextInvalidName;
        return keseBadData;
    }
    FSFileSpec target = UserFile(name + kCivKey);
    // The temporary path is the longest one used, four characters more than the target, so if it
    // fits the target fits as well. It must be built like the name in WriteInPlace.
    const FSFileSpec temporary = UserFile(name + kCivKey + kTemporaryKey);
    if (!temporary.FullPathFits()) {
        message = kVHCivTextCreateError;
        return kesePathTooLong;
    }
    // Opening for reading serves only to find out whether the file exists; it is closed again at
    // once so that it does not stay open while the player is asked.
    if (!overwrite && target.Open(kfsaRead) == keseOK) {
        target.Close();
        message = kVHCivTextOverwrite;
        return keseAlready;
    }
    return WriteInPlace(target, civilizationName, ids, &message);
}

ESResult VHApplyCivilizationFile(const UString& name, VHPlayer* player,
                                 UWideString (*nameText)(long textID))
{
    UWideString civilizationName;
    std::vector<unsigned short> ids;
    bool premadeFolder = false;
    const ESResult result = VHLoadCivilizationAnywhere(name, civilizationName, ids, &premadeFolder);
    if (result != keseOK)
        return result;
    long nameID = 0;
    if (premadeFolder) {
        // Only the name id is used, not the return value; an id still 0 means no match, and the
        // file's own name stays.
        gCivilizationManager.MatchesPremadeCivilization(UWideString(name.GetText()),
                                                        civilizationName, ids, &nameID);
        if (nameID != 0 && nameText != nullptr)
            civilizationName = nameText(nameID);
    }
    VHCivilization& civilization = player->mCivilization;
    // The old upgrades and points go first, so that the maximum built up below consists of this
    // file's costs alone.
    civilization.GetPurchasedUpgrades().clear();
    civilization.SetPointsAndMax(0);
    civilization.SetName(civilizationName);
    for (const unsigned short id : ids) {
        unsigned long cost = 0;
        // Called for the cost it reports, not for its answer: the points are then raised by that
        // cost so that the purchase is covered. Upgrades costing 5 and 3 take the maximum from 0
        // to 5 to 8.
        civilization.CanAfford(id, &cost, nullptr);
        civilization.SetPointsAndMax(civilization.GetMaxPoints() + static_cast<long>(cost));
        civilization.Buy(id, static_cast<long>(player->mPlayerNumber), true);
    }
    // Sets only the points still to spend to zero; the maximum keeps the total cost.
    civilization.SetPoints(0);
    return keseOK;
}
