/*
 * Finds the mod folders below the data root, puts them in the player's stored order, decides which
 * can run and answers questions about the running set. Start-up has a fixed order: FindMods fills
 * mMods, ApplyLoadOrder orders and switches it, ResolveActive checks copies, and those without a
 * problem become mRunning. After that the lists part: enabling, moving and reloading touch mMods
 * only, while LeaveOut takes mods out of mRunning. NeedsRestart compares the two. An empty mRoot
 * means no mod system, and logging and saving then do nothing.
 */
#include "VHModManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "PlatConfig.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatText.h"
#include "USort.h"
#include "VHClassRegistry.h"
#include "VHModEvents.h"
#include "VHModCivilizations.h"
#include "VHModIniFile.h"
#include "VHModNative.h"
#include "VHModProperties.h"
#include "VHModSaveLayout.h"

VHModManager gModManager;

// LeaveOut relies on this to remove what a mod registered. A new kind of registration needs its
// drop here, or its entries outlive the mod.
void VHModDropRegistrations(const std::string& id)
{
    VHModDropHandlers(id);
    VHModDropOverrides(id);
    VHClassRegistryBase::DropMod(id);
    VHModDropSaveLayout(id);
    VHModDropProperties(id);
    VHModDropCivilizations(id);
}

namespace {

constexpr uint32_t kFolderAttribute = 0x10;

// Ids match regardless of case, so Requires = CORE finds a mod whose Id is core.
bool SameID(const std::string& a, const std::string& b)
{
    return PlatStrICmp(a.c_str(), b.c_str()) == 0;
}

// The comma-separated pieces of a text, each trimmed, empty ones dropped.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The position moves past each comma, and past the end after the last piece. For "a, ,b" it
    // goes 0, 2, 4, 6: the blank piece is dropped and 6 exceeds the size of 5.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = VHModTrim(text.substr(start, end - start));
        if (!piece.empty())
            pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

bool HasProblem(const VHMod& mod)
{
    return !mod.mProblem.empty();
}

} // namespace

void VHModManager::Startup()
{
    char root[260];
    const size_t length = PlatPathGetDataRoot(root, sizeof root);
    StartupIn(length == 0 ? std::string() : std::string(root, length));
}

void VHModManager::StartupIn(const std::string& dataRoot)
{
    if (mStarted)
        return;
    // Set before the checks below, so a start that finds no data root or no Mods folder also
    // counts and is not tried again.
    mStarted = true;
    if (dataRoot.empty())
        return;
    // The data root must end in a separator, because the folder name is appended directly.
    mRoot = dataRoot + "Mods\\";
    const uint32_t attributes = PlatPathGetAttributes(mRoot.c_str());
    if (attributes == UINT32_MAX || (attributes & kFolderAttribute) == 0) {
        mRoot.clear();
        return;
    }
    // Each start begins a new log. This comes before FindMods, since reading a mod can already log
    // a line.
    PlatDeleteFile((mRoot + "mods.log").c_str());
    FindMods();
    ApplyLoadOrder();
    const std::vector<VHMod> resolved = ResolveActive();
    Log("%lu mod folder(s) found", static_cast<unsigned long>(mMods.size()));
    for (const VHMod& mod : mMods)
        if (!mod.mOn)
            Log("  off  %s (%s %s)", mod.mFolder.c_str(), mod.mID.c_str(), mod.mVersion.c_str());
    for (const VHMod& mod : resolved) {
        if (HasProblem(mod)) {
            Log("  NOT RUNNING  %s: %s", mod.mFolder.c_str(), mod.mProblem.c_str());
            continue;
        }
        Log("  on   %s (%s %s, %s)", mod.mFolder.c_str(), mod.mID.c_str(), mod.mVersion.c_str(),
            mod.mSimulation ? "simulation" : "cosmetic");
        // A copy, so later changes to the mMods entry do not reach the running mod; NeedsRestart
        // depends on that difference.
        mRunning.push_back(mod);
    }
}

void VHModManager::FindMods()
{
    mMods.clear();
    std::vector<std::string> names;
    PlatFindData data{};
    PlatFind* search = PlatFindFirst((mRoot + "*").c_str(), &data);
    if (search != nullptr) {
        do {
            // A name the file system allows but the game's paths cannot hold whole (a backslash,
            // a colon) would reach outside the folder once joined: it is no mod.
            const std::string name = data.name;
            if ((data.attributes & kFolderAttribute) != 0 && !name.empty() && name[0] != '.' &&
                VHModIsPlainName(name))
                names.push_back(name);
        } while (PlatFindNext(search, &data) == kPlatFindMore);
        PlatFindClose(search);
    }
    // Folder names are unique; the engine's sort orders them alike on every machine.
    USort(names.begin(), names.end(),
          [](const std::string& a, const std::string& b) { return a < b; });
    for (const std::string& name : names)
        ReadMod(name);
}

void VHModManager::ReadMod(const std::string& folder)
{
    VHMod mod;
    mod.mFolder = folder;
    mod.mPath = mRoot + folder + "\\";
    VHModIniFile ini;
    // A folder without a mod.ini, or whose mod.ini has no [Mod] section, is passed over silently.
    if (!ini.Read(mod.mPath + "mod.ini") || ini.FindSection("Mod") == nullptr)
        return;
    const auto get = [&ini](const char* key, const std::string& fallback) {
        return ini.Get("Mod", key, fallback);
    };
    mod.mID = get("Id", folder);
    mod.mName = get("Name", folder);
    mod.mVersion = get("Version", "");
    mod.mDescription = get("Description", "");
    mod.mNative = get("Native", "");
    mod.mWindowTitle = get("WindowTitle", "");
    mod.mGameVersion = get("GameVersion", "");
    mod.mJoinChecksums = get("JoinChecksums", "");
    mod.mCommunity = get("Community", "");
    mod.mDefaultOn = get("DefaultOn", "0") == "1";
    mod.mRequires = SplitList(get("Requires", ""));
    const std::string kind = get("Kind", "simulation");
    if (PlatStrICmp(kind.c_str(), "cosmetic") == 0) {
        mod.mSimulation = false;
    } else if (PlatStrICmp(kind.c_str(), "simulation") != 0) {
        Log("%s: Kind = %s is neither simulation nor cosmetic: taken as simulation", folder.c_str(),
            kind.c_str());
    }
    // A mod with a problem stays in the list, so that StartupIn can log why it does not run when
    // it is on. The first problem found is kept.
    if (mod.mID.size() > kVHModMaxIDLength)
        mod.mProblem = "its Id is longer than " + std::to_string(kVHModMaxIDLength) + " characters";
    // The native module is a file of the mod's own folder: a name that leads elsewhere is refused.
    if (!mod.mNative.empty() && !VHModIsPlainName(mod.mNative) && mod.mProblem.empty())
        mod.mProblem = "its Native = " + mod.mNative + " is not a file name of its own folder";
    ReadOptions(mod);
    mMods.push_back(std::move(mod));
}

void VHModManager::ApplyLoadOrder()
{
    VHModIniFile config;
    char path[260];
    const size_t length = PlatConfigGetPath(path, sizeof path);
    // strnlen stops at a terminator inside the reported length, so none ends up in the path.
    if (length != 0)
        config.Read(std::string(path, strnlen(path, length)));
    std::vector<VHMod> ordered;
    if (const VHModIniFile::Section* const stored = config.FindSection("Mods")) {
        // The order of the stored pairs is the load order, and each value is the on switch. With
        // b=1 and a=0 stored and folders a, b and c present, the result is b, a, c, where c takes
        // its DefaultOn.
        for (const auto& pair : stored->mPairs) {
            const auto found = std::find_if(mMods.begin(), mMods.end(), [&pair](const VHMod& mod) {
                return PlatStrICmp(mod.mFolder.c_str(), pair.first.c_str()) == 0;
            });
            if (found == mMods.end())
                continue;
            found->mOn = pair.second == "1";
            ordered.push_back(std::move(*found));
            // Taking the mod out leaves only those without a stored entry in mMods, and a repeated
            // entry for the same folder finds nothing.
            mMods.erase(found);
        }
    }
    const bool anyNew = !mMods.empty();
    for (VHMod& mod : mMods) {
        mod.mOn = mod.mDefaultOn;
        ordered.push_back(std::move(mod));
    }
    mMods = std::move(ordered);
    // Written only when a new mod turned up. Entries of vanished folders alone cause no write and
    // disappear with the next save.
    if (anyNew && !mRoot.empty())
        SaveLoadOrder();
}

bool VHModManager::SaveLoadOrder() const
{
    if (mRoot.empty())
        return false;
    // The old section goes first so that the keys are written anew in list order, the order
    // ApplyLoadOrder reads back.
    PlatConfigDelete("Mods", nullptr);
    bool written = true;
    // The call stands before "&& written", so one failed write does not keep the remaining mods
    // from being written.
    for (const VHMod& mod : mMods)
        written = PlatConfigSetInt("Mods", mod.mFolder.c_str(), mod.mOn ? 1 : 0) != 0 && written;
    return written;
}

void VHModManager::ReloadLoadOrder()
{
    if (mRoot.empty())
        return;
    // Everything is read again from disk, so switches and moves not yet saved are lost. The
    // running mods are untouched.
    FindMods();
    ApplyLoadOrder();
}

void VHModManager::SetEnabled(const size_t index, const bool on)
{
    if (index < mMods.size())
        mMods[index].mOn = on;
}

void VHModManager::Move(const size_t from, const size_t to)
{
    if (from >= mMods.size() || to >= mMods.size() || from == to)
        return;
    VHMod mod = std::move(mMods[from]);
    mMods.erase(mMods.begin() + static_cast<long>(from));
    // The target counts positions after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
    mMods.insert(mMods.begin() + static_cast<long>(to), std::move(mod));
}

// Works on copies of the mods that are on: first marks those with a missing requirement, then
// sorts the rest so that requirements come first. Mods with a problem are returned too, at the
// end, so callers must test mProblem.
std::vector<VHMod> VHModManager::ResolveActive() const
{
    std::vector<VHMod> pending;
    for (const VHMod& mod : mMods)
        if (mod.mOn)
            pending.push_back(mod);
    const auto isOn = [&pending](const std::string& id) {
        return std::any_of(pending.begin(), pending.end(), [&id](const VHMod& mod) {
            return !HasProblem(mod) && SameID(mod.mID, id);
        });
    };
    // Repeated until nothing changes, because a failing mod takes its requirers with it. If A
    // requires B and B requires C, which is off, the first pass marks B and the second marks A.
    for (bool changed = true; changed;) {
        changed = false;
        for (VHMod& mod : pending) {
            if (HasProblem(mod))
                continue;
            for (const std::string& requirement : mod.mRequires) {
                if (!isOn(requirement)) {
                    mod.mProblem = "it requires " + requirement + ", which is not on";
                    changed = true;
                    break;
                }
            }
        }
    }
    std::vector<VHMod> result;
    const auto inResult = [&result](const std::string& id) {
        return std::any_of(result.begin(), result.end(),
                           [&id](const VHMod& mod) { return SameID(mod.mID, id); });
    };
    // Each round takes the first mod whose requirements are all placed and starts again from the
    // front, so the load order gives way only to requirements. X, Y, Z with X requiring Y becomes
    // Y, X, Z. The break is needed because erase invalidates the iterator.
    for (bool moved = true; moved;) {
        moved = false;
        for (auto mod = pending.begin(); mod != pending.end(); ++mod) {
            if (HasProblem(*mod) ||
                !std::all_of(mod->mRequires.begin(), mod->mRequires.end(), inResult))
                continue;
            result.push_back(std::move(*mod));
            pending.erase(mod);
            moved = true;
            break;
        }
    }
    // What remains either has a problem already or waits for a requirement that is on but could
    // never be placed, which takes a circle.
    for (VHMod& mod : pending) {
        if (!HasProblem(mod))
            mod.mProblem = "its requirements form a circle";
        result.push_back(std::move(mod));
    }
    return result;
}

bool VHModManager::NeedsRestart() const
{
    const std::vector<VHMod> resolved = ResolveActive();
    if (resolved.empty())
        return !mRunning.empty();
    size_t i = 0;
    for (const VHMod& mod : resolved) {
        // Mods that LeaveOut removed are skipped; they are missing from mRunning, so counting them
        // would ask for a restart throughout the session. The index i advances only for mods
        // expected to run.
        if (HasProblem(mod) ||
            std::find(mLeftOut.begin(), mLeftOut.end(), mod.mFolder) != mLeftOut.end())
            continue;
        if (i >= mRunning.size() || mRunning[i].mFolder != mod.mFolder ||
            mRunning[i].mOptions.size() != mod.mOptions.size())
            return true;
        // Options are compared by position, which the size test above makes possible. Only a
        // changed start-up option calls for a restart.
        for (size_t k = 0; k < mod.mOptions.size(); ++k)
            if (mRunning[i].mOptions[k].mStartup &&
                mRunning[i].mOptions[k].mValue != mod.mOptions[k].mValue)
                return true;
        ++i;
    }
    // Running mods left over here have since been switched off, removed or given a problem.
    return i != mRunning.size();
}

const VHMod* VHModManager::FindActive(const std::string& id) const
{
    // The pointer reaches into mRunning and is good only until that list changes, as in LeaveOut.
    for (const VHMod& mod : mRunning)
        if (SameID(mod.mID, id))
            return &mod;
    return nullptr;
}

bool VHModManager::IsActiveBefore(const std::string& id, const VHMod& mod) const
{
    for (const VHMod& running : mRunning) {
        // Reaching the mod itself first means that the id runs later, is the mod's own or does not
        // run at all.
        if (running.mID == mod.mID)
            return false;
        if (SameID(running.mID, id))
            return true;
    }
    return false;
}

void VHModManager::FindRequirers(const std::string& id, std::vector<std::string>& ids,
                                 std::vector<std::string>& reasons) const
{
    ids.clear();
    reasons.clear();
    std::vector<std::string> work{id};
    const auto inWork = [&work](const std::string& other) {
        return std::any_of(work.begin(), work.end(),
                           [&other](const std::string& known) { return SameID(known, other); });
    };
    // The work list grows while it is walked, which brings in indirect requirers as well. The id
    // asked about is not in the result, and ids and reasons stay matched by position.
    for (size_t next = 0; next < work.size(); ++next) {
        // Copied, because push_back below may move the strings of the work list.
        const std::string required = work[next];
        for (const VHMod& mod : mRunning) {
            // Takes each id once, which also ends the search when requirements form a circle.
            if (inWork(mod.mID))
                continue;
            const bool needs =
                std::any_of(mod.mRequires.begin(), mod.mRequires.end(),
                            [&required](const std::string& r) { return SameID(r, required); });
            if (!needs)
                continue;
            work.push_back(mod.mID);
            ids.push_back(mod.mID);
            reasons.push_back("it requires " + required + ", which is not running");
        }
    }
}

std::vector<std::string> VHModManager::LeaveOut(const std::string& id, const std::string& reason)
{
    // Copies of the ids are kept, since the loop below erases the running mods they came from.
    std::vector<std::string> ids{id};
    std::vector<std::string> reasons{reason};
    std::vector<std::string> requirers;
    std::vector<std::string> requirerReasons;
    FindRequirers(id, requirers, requirerReasons);
    ids.insert(ids.end(), requirers.begin(), requirers.end());
    reasons.insert(reasons.end(), requirerReasons.begin(), requirerReasons.end());
    std::vector<std::string> names;
    for (size_t k = 0; k < ids.size(); ++k) {
        const auto running = std::find_if(mRunning.begin(), mRunning.end(), [&](const VHMod& mod) {
            return SameID(mod.mID, ids[k]);
        });
        if (running == mRunning.end())
            continue;
        Log("%s: NOT RUNNING, %s", running->mFolder.c_str(), reasons[k].c_str());
        VHModDropRegistrations(running->mID);
        mLeftOut.push_back(running->mFolder);
        // Only the requirers are named in the result, not the mod the caller asked to leave out.
        if (k > 0)
            names.push_back(running->mName);
        // Erased last: the log line, the dropped registrations and both lists still read from this
        // entry.
        mRunning.erase(running);
    }
    return names;
}

void VHModManager::ClearLayers()
{
    for (VHMod& mod : mRunning)
        mod.mUsedFolders.clear();
}

std::optional<std::string> VHModManager::Stated(std::string VHMod::*const field) const
{
    // Walked from the back, so the last simulation mod in load order that states a value wins. No
    // value means that the game's own stays.
    for (auto mod = mRunning.rbegin(); mod != mRunning.rend(); ++mod)
        if (mod->mSimulation && !((*mod).*field).empty())
            return (*mod).*field;
    return std::nullopt;
}

std::optional<std::string> VHModManager::GetWindowTitle() const
{
    return Stated(&VHMod::mWindowTitle);
}

std::optional<std::string> VHModManager::GetGameVersion() const
{
    return Stated(&VHMod::mGameVersion);
}

std::optional<std::string> VHModManager::GetJoinChecksums() const
{
    return Stated(&VHMod::mJoinChecksums);
}

std::optional<std::string> VHModManager::GetCommunity() const
{
    return Stated(&VHMod::mCommunity);
}

void VHModManager::LogStatedNames()
{
    struct Key
    {
        const char* mName;
        std::string VHMod::*mField;
    };
    const Key keys[] = {{"WindowTitle", &VHMod::mWindowTitle},
                        {"GameVersion", &VHMod::mGameVersion},
                        {"JoinChecksums", &VHMod::mJoinChecksums},
                        {"Community", &VHMod::mCommunity}};
    for (const Key& key : keys) {
        const VHMod* applies = nullptr;
        // There is no break, so the last match wins, the same rule as in Stated. When a simulation
        // mod below has a value, applies is therefore set.
        for (const VHMod& mod : mRunning)
            if (mod.mSimulation && !(mod.*key.mField).empty())
                applies = &mod;
        for (const VHMod& mod : mRunning) {
            const std::string& value = mod.*key.mField;
            if (value.empty())
                continue;
            if (&mod == applies)
                Log("%s = %s: %s's (the game's own replaced)", key.mName, value.c_str(),
                    mod.mFolder.c_str());
            else if (mod.mSimulation)
                Log("%s = %s of %s not taken: %s states one later in the load order", key.mName,
                    value.c_str(), mod.mFolder.c_str(), applies->mFolder.c_str());
            else
                Log("%s = %s of %s not taken: a cosmetic mod's", key.mName, value.c_str(),
                    mod.mFolder.c_str());
        }
    }
}

uint64_t VHModManager::GetModsChecksum()
{
    // Worked out once and kept, so the first call belongs after the running set is settled: a
    // later LeaveOut does not change the number.
    if (mChecksumKnown)
        return mChecksum;
    uint32_t h = 0;
    const auto fold = [&h](const std::string& text) {
        // Wraps at 32 bits. From 0, "ab" gives 97 * 31 + 98 = 3105. The cast keeps bytes above 127
        // from counting as negative where char is signed.
        for (const char c : text)
            h = h * 31 + static_cast<unsigned char>(c);
    };
    for (const VHMod& mod : mRunning) {
        if (!mod.mSimulation)
            continue;
        h = h * 31 + 1;
        fold(mod.mID);
        // Parts the id from the version; otherwise id "a" with version "b1" and id "ab" with
        // version "1" would fold alike.
        fold("\n");
        fold(mod.mVersion);
        for (const VHModOption& option : mod.mOptions) {
            // Options that are cosmetic or do not take effect at start-up may differ without
            // changing the checksum.
            if (!option.mStartup || option.mCosmetic)
                continue;
            fold(option.mKey);
            fold("=");
            fold(option.mValue);
        }
        VHClassRegistryBase::AddModToChecksum(mod.mID, h);
        Log("mods checksum: after %s %s, %08lx", mod.mID.c_str(), mod.mVersion.c_str(),
            static_cast<unsigned long>(h));
    }
    mChecksum = h;
    mChecksumKnown = true;
    return mChecksum;
}

void VHModManager::Log(const char* const format, ...)
{
    if (mRoot.empty())
        return;
    std::va_list arguments;
    va_start(arguments, format);
    // Measuring uses up an argument list, so it runs on a copy and leaves the original for the
    // actual formatting.
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);
    line += "\r\n";
    // Binary mode writes the line's own "\r\n" unchanged. Opening and closing for each line means
    // that earlier lines are already written out if the game ends abruptly.
    std::FILE* const file = PlatFOpen((mRoot + "mods.log").c_str(), "ab");
    if (file == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

std::string VHModManager::PerPlayerPath(const VHMod& mod) const
{
    // The file lies beside the mod's folder, not in it: Mods\Foo.ini for the folder Foo. FindMods
    // takes folders only, so it is not mistaken for a mod.
    return mRoot + mod.mFolder + ".ini";
}
