/*
 * Translates epoch numbers between the stable id, the position in gTechTree.mEpochOrder that the
 * running game counts by, and the number in a saved game. An id that the order table lacks stands
 * for itself, so an empty table changes nothing. For saved games, WriteSavedEpochs stores the
 * label keys of the epochs beyond the mod host's count, and ReadSavedEpochs looks those keys up in
 * the present tree and fills sSavedEpochs. The GetSaved functions answer from that list, so it
 * must be read before they are asked about a saved game's numbers.
 */
#include "VHEpochNumber.h"

#include <cctype>
#include <cstring>

#include "FSFile.h"
#include "PlatText.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHTechTree.h"

// Indexed by saved number: the game's epoch number, or -1 for an epoch the present tree lacks.
// While it is empty, saved numbers are taken as stable ids.
std::vector<long> VHTechTree::sSavedEpochs;

namespace {

// The position of a stable id in the master tree's order table, or -1.
long PositionOf(long stableID)
{
    const std::vector<long>& order = gTechTree.mEpochOrder;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == stableID)
            return static_cast<long>(i);
    }
    return -1;
}

} // namespace

long VHEpochNumber(long stableID)
{
    const long position = PositionOf(stableID);
    return position >= 0 ? position : stableID;
}

void VHEpochNumbers(long count, long* numbers)
{
    // An id the order table lacks is its own number; walking the table from its end leaves each
    // id at its first position, as PositionOf finds it, with no test of what was stored before.
    for (long id = 0; id < count; ++id)
        numbers[id] = id;
    const std::vector<long>& order = gTechTree.mEpochOrder;
    for (size_t i = order.size(); i-- > 0;) {
        const long id = order[i];
        // As unsigned values, negative ids become huge, so one comparison rejects them along with
        // ids past the end; `count` must not be negative.
        if (static_cast<unsigned long>(id) < static_cast<unsigned long>(count))
            numbers[id] = static_cast<long>(i);
    }
}

long VHEpochStableID(long gameIndex)
{
    const std::vector<long>& order = gTechTree.mEpochOrder;
    if (gameIndex < 0 || gameIndex >= static_cast<long>(order.size()))
        return gameIndex;
    return order[static_cast<size_t>(gameIndex)];
}

// Gives the epoch's own number if it lies below the reached count, else the first reached position
// with a larger stable id. With the order {0, 1, 5, 3} and a count of 3, id 3 has number 3, which
// is too high, and position 2 (id 5) is returned. If no id is larger, the result is the count
// itself.
long VHEpochFrom(long stableID)
{
    const long g = VHEpochNumber(stableID);
    const long n = static_cast<long>(gTechTree.mReachedEpochCount);
    if (g < n)
        return g;
    if (n <= 0)
        return n;
    for (long i = 0; i < n; ++i) {
        if (VHEpochStableID(i) > stableID)
            return i;
    }
    return n;
}

long VHEpochAsOriginal(long gameIndex)
{
    long s = VHEpochStableID(gameIndex);
    // Follows the chain of sources until an id falls below the own count or has no source; the
    // limit of 16 steps ends a chain that runs in a circle.
    for (int steps = 0; steps < 16 && s >= VHMod().GetOwnEpochCount(); ++steps) {
        const long source = VHMod().GetEpochSource(s);
        if (source == -1)
            break;
        s = source;
    }
    return s;
}

// The saved number layoutCount is kept for a choice outside the list, so stable ids from there on
// move up by one. With layoutCount 15, id 14 is saved as 14 and id 15 as 16; VHEpochFromSaved
// undoes the shift.
long VHEpochToSaved(long choice, long layoutCount)
{
    if (choice >= 0 && choice < gEpochChoiceCount) {
        const long s = VHEpochStableID(choice);
        return s >= layoutCount ? s + 1 : s;
    }
    return layoutCount;
}

long VHEpochFromSaved(long saved, long layoutCount)
{
    if (saved < 0 || saved == layoutCount)
        return gEpochChoiceCount;
    const long s = saved > layoutCount ? saved - 1 : saved;
    return VHEpochNumber(s);
}

// Keeps letters in lower case and digits, and makes each run of other characters one underscore,
// with none at either end: "Epoch 3: Iron Age" becomes "3_iron_age". The prefix comes off only if
// something follows it, and a null label gives an empty key.
std::string VHEpochNameFromLabel(const char* label)
{
    const char* text = label != nullptr ? label : "";
    if (std::strlen(text) > 6 && PlatStrNICmp(text, "Epoch ", 6) == 0)
        text += 6;
    std::string key;
    for (; *text != 0; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (std::isalpha(c))
            key += static_cast<char>(std::tolower(c));
        else if (std::isdigit(c))
            key += static_cast<char>(c);
        else if (!key.empty() && key.back() != '_')
            key += '_';
    }
    while (!key.empty() && key.back() == '_')
        key.pop_back();
    return key;
}

long VHTechTree::GetSavedEpochCount()
{
    return sSavedEpochs.empty() ? gEpochCount : static_cast<long>(sSavedEpochs.size());
}

long VHTechTree::GetSavedEpochNumber(long saved)
{
    if (sSavedEpochs.empty() || saved < 0 || saved >= static_cast<long>(sSavedEpochs.size()))
        return VHEpochNumber(saved);
    // A missing epoch falls back to the nearest earlier one that exists: with the list {0, 1, -1},
    // saved number 2 gives 1. If there is none, the result is 0.
    for (long n = saved; n >= 0; --n) {
        if (sSavedEpochs[static_cast<size_t>(n)] != -1)
            return sSavedEpochs[static_cast<size_t>(n)];
    }
    return 0;
}

void VHTechTree::GetSavedEpochNumbers(long count, long* numbers)
{
    if (sSavedEpochs.empty()) {
        VHEpochNumbers(count, numbers);
        return;
    }
    for (long saved = 0; saved < count; ++saved)
        numbers[saved] = GetSavedEpochNumber(saved);
}

void VHTechTree::GetEpochName(long epoch, UWideString& name)
{
    name = "";
    if (epoch < 0 || epoch >= gEpochCount || epoch == gEpochChoiceCount) {
        if (gResource != nullptr)
            gResource->GetString(kVHRandomEpochText, name);
        return;
    }
    const long s = VHEpochStableID(epoch);
    std::string modName;
    // The mod's name goes first. Both lookups use the stable id, so an epoch keeps its name
    // wherever the order table puts it.
    if (VHMod().GetEpochName(s, modName)) {
        name = modName.c_str();
        return;
    }
    if (gResource != nullptr)
        gResource->GetString(kVHEpochNameText + s, name);
}

long VHTechTree::GetEpochNameID(long epoch)
{
    if (epoch < 0 || epoch >= gEpochCount)
        return 0;
    const long s = VHEpochStableID(epoch);
    const long modID = VHMod().GetEpochNameID(s);
    if (modID != -1)
        return modID;
    return s < 14 ? kVHEpochNameText + s : 0;
}

// The first `count` epochs are not written, since the reader derives them from their ids alone.
// Each other epoch is a length and its key, in order of stable id; one that is not found is
// written with length 0, so that those after it keep their places.
ESResult VHTechTree::WriteSavedEpochs(FSFile& file)
{
    const long count = VHMod().GetSavedEpochCount(VHGameLayer().GetSaveGameMinorVersion());
    ESResult result = keseOK;
    for (long s = count; s < gEpochCount && result == keseOK; ++s) {
        const VHTechTreeEpoch* const epoch = gTechTree.GetEpoch(VHEpochNumber(s));
        const std::string key = epoch != nullptr ? epoch->mLabelKey : std::string();
        result = file.Write(static_cast<unsigned int>(key.size()));
        unsigned long written = 0;
        if (result == keseOK && !key.empty())
            result = file.Write(key.data(), static_cast<unsigned long>(key.size()), written);
    }
    return result;
}

// `minor` has to be the saved file's own version, since it decides how many leading epochs have no
// key in the file.
ESResult VHTechTree::ReadSavedEpochs(FSFile& file, long savedCount, unsigned long minor)
{
    const long count = VHMod().GetSavedEpochCount(minor);
    sSavedEpochs.clear();
    for (long i = 0; i < savedCount && i < count; ++i)
        sSavedEpochs.push_back(i >= gEpochCount ? -1 : VHEpochNumber(i));
    ESResult result = keseOK;
    for (long i = count; i < savedCount && result == keseOK; ++i) {
        unsigned int length = 0;
        result = file.Read(length);
        if (result != keseOK)
            break;
        std::string key;
        if (length >= 1 && length <= 255) {
            char bytes[256] = {};
            unsigned long read = 0;
            result = file.Read(bytes, length, read);
            if (result != keseOK)
                break;
            key.assign(bytes, length);
        }
        // A key that no epoch has leaves -1, which is stored all the same: the index in
        // sSavedEpochs is the saved number, and skipping an entry would shift those behind it.
        long found = -1;
        for (long g = 0; g < gTechTree.GetEpochCount(); ++g) {
            if (gTechTree.mEpochs[static_cast<size_t>(g)].mLabelKey == key)
                found = g;
        }
        sSavedEpochs.push_back(found);
    }
    return result;
}
