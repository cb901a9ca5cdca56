/*
 * Runs the mods' scripts over in-memory copies of the game's database tables and serves the
 * results. Start loads the native modules and then calls RunScripts, which repeats until a pass
 * ends without a failed mod. GetTable loads a table when it is first asked for, and FindFile gives
 * a changed one back as a file in memory. The rows' own numbers, prerequisite lists and marks are
 * gathered into maps by key, which the free functions at the end read through gModDatabase. Clear
 * empties what the scripts produced; Reset also lets Start run again.
 */
#include "VHModManager.h"

#include "VHModDatabase.h"
#include "VHClassRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "PlatMessage.h"
#include "PlatText.h"
#include "PlatTime.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "UString.h"
#include "VHDbFindFile.h"
#include "VHModPageLayout.h"
#include "VHModEvents.h"
#include "VHModNative.h"
#include "VHModScript.h"
#include "VHModStrings.h"

VHModDatabase gModDatabase;

namespace {

constexpr uint32_t kFolderAttribute = 0x10;

std::vector<std::string> sDataFolders;

bool IsFolder(const std::string& path)
{
    const uint32_t attributes = PlatPathGetAttributes(path.c_str());
    // UINT32_MAX, the answer for a path that cannot be found, has the folder bit set as well, so
    // it must be ruled out first.
    return attributes != UINT32_MAX && (attributes & kFolderAttribute) != 0;
}

// The map's value of the key into `value`; false, and `value` left alone, when it has none.
template <typename Value>
bool FindEntry(const std::map<long, Value>& map, const long key, Value& value)
{
    const auto found = map.find(key);
    if (found == map.end())
        return false;
    value = found->second;
    return true;
}

} // namespace

// Gives the key under which mTables holds a table: "db\DBObjects.dat" becomes "dbobjects". A name
// without the ending, or with nothing before it, gives an empty stem.
std::string VHModTableStem(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    if (stem.size() <= 4 || PlatStrICmp(stem.c_str() + stem.size() - 4, ".dat") != 0)
        return "";
    stem.erase(stem.size() - 4);
    for (char& c : stem)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return stem;
}

// Gives back the reference taken in Start, unless Reset has already done so and nulled the
// pointer.
VHModDatabase::~VHModDatabase()
{
    if (mSearchPath != nullptr)
        mSearchPath->Dereference();
}

// Only the first call does anything until Reset. The order matters: the search path must be held
// before the scripts run, because GetTable reads tables through it, and the native modules are
// loaded ahead of the scripts. Without mods it stops after registering the game's classes, and
// mSearchPath stays null.
void VHModDatabase::Start(FSPath* const path)
{
    if (mStarted)
        return;
    mStarted = true;
    gModManager.Startup();
    // The game's own classes first, so that the native modules' registrations come after them.
    VHRegisterGameClasses();
    mModsFound = !gModManager.mMods.empty();
    if (!mModsFound)
        return;
    VHModInstallTextHook();
    if (path != nullptr) {
        path->Reference();
        mSearchPath = path;
    }
    VHModLoadNatives(path);
    gModManager.LogStatedNames();
    RunScripts();
    // The Mods page's rows join the interface tables before the game builds its forms from them.
    VHModSettingsAddControls(*this);
    // The test hook: an event without arguments named by the environment is announced once.
    const char* const event = std::getenv("VH_TEST_MOD_EVENT");
    const VHModEvent* const row = event != nullptr ? VHModFindEvent(event) : nullptr;
    if (row != nullptr && row->mArguments[0] == '\0')
        gModManager.Log("TEST ONLY: %s announced, %lu handler(s) ran", event,
                        static_cast<unsigned long>(VHModFireEvent(event)));
}

// Each pass starts from nothing, because a failed script may have left half its changes in tables
// that other mods share. If B of A, B and C fails and C requires B, the next pass runs A alone,
// from the start. The repeats end because each failure takes at least one mod off the running
// list.
void VHModDatabase::RunScripts()
{
    for (;;) {
        Clear();
        VHModCloseScripts();
        gModManager.ClearLayers();
        bool failed = false;
        for (size_t i = 0; i < gModManager.mRunning.size() && !failed; ++i) {
            // A copy, not a reference: LeaveOut takes entries out of mRunning, and the mod's name
            // is still needed after it.
            const VHMod mod = gModManager.mRunning[i];
            if (!GetFailure(mod.mID).empty())
                continue;
            VHModReadStrings(mod);
            std::string error;
            int64_t count = 0;
            const uint64_t start = PlatTimeMilliseconds64();
            // The count is negative when a main.lua ran, positive for a number of Lua files, and 0
            // when there was nothing to run, which is not logged.
            if (VHModRunScripts(gModManager.mRunning[i], error, count)) {
                if (count < 0)
                    gModManager.Log("%s: its main.lua ran", mod.mFolder.c_str());
                else if (count > 0)
                    gModManager.Log("%s: its %ld Lua file(s) ran", mod.mFolder.c_str(),
                                    static_cast<long>(count));
                // The start-up cost of each mod's first run, for modders timing their scripts.
                const uint64_t took = PlatTimeMilliseconds64() - start;
                if (count != 0)
                    gModManager.Log("%s: its scripts took %llu ms", mod.mFolder.c_str(),
                                    static_cast<unsigned long long>(took));
                continue;
            }
            failed = true;
            // Clear does not touch mFailures, so the reason outlasts the next pass, where
            // GetFailure keeps the mod out.
            mFailures[mod.mID] = error;
            std::vector<std::string> requirers;
            std::vector<std::string> reasons;
            // Asked before LeaveOut shortens the running list. Requirers and reasons match by
            // index, and a requirer that already has a failure keeps its first reason.
            gModManager.FindRequirers(mod.mID, requirers, reasons);
            for (size_t k = 0; k < requirers.size(); ++k)
                if (mFailures.find(requirers[k]) == mFailures.end())
                    mFailures[requirers[k]] = reasons[k];
            // The manager logs the mod's and its requirers' lines and takes them out of the
            // running list, so that nothing of them runs or is searched again.
            const std::vector<std::string> names =
                gModManager.LeaveOut(mod.mID, "its script failed: " + error);
            ShowLeftOut(mod.mName, error, names);
        }
        if (!failed)
            break;
    }
    // Done once, after the last pass, so that the maps hold only numbers from the tables that are
    // kept.
    ReadOwnNumbers();
    for (const auto& [stem, table] : mTables)
        if (table->mChanged)
            gModManager.Log("table %s: changed by the mods (%ld rows)", stem.c_str(),
                            static_cast<long>(table->mRows.size()));
}

void VHModDatabase::ShowLeftOut(const std::string& name, const std::string& reason,
                                const std::vector<std::string>& requirers)
{
    std::string text =
        "The mod \"" + name + "\" has a problem and is left out of this game:\n\n" + reason;
    if (!requirers.empty()) {
        text += "\n\nThe mods that require it are left out with it:";
        for (const std::string& requirer : requirers)
            text += "\n    " + requirer;
    }
    PlatMessageShow("Varnhold: mod", text.c_str(), kPlatMessageError);
}

std::string VHModDatabase::GetFailure(const std::string& id) const
{
    const auto found = mFailures.find(id);
    return found != mFailures.end() ? found->second : std::string();
}

VHModTable* VHModDatabase::GetTable(const std::string& name, std::string& error)
{
    // The ending is added only because VHModTableStem demands one; names that differ in letter
    // case thus reach the same table.
    const std::string stem = VHModTableStem(name + ".dat");
    const auto found = mTables.find(stem);
    if (found != mTables.end())
        return found->second.get();
    const VHDTTable* const spec = VHModTable::FindSpec(stem);
    if (spec == nullptr) {
        error = "there is no table " + name;
        return nullptr;
    }
    std::vector<uint8_t> image;
    if (mSearchPath == nullptr ||
        !VHDbReadBaseFile(mSearchPath, UString(("db\\" + stem + ".dat").c_str()), image)) {
        error = "the table " + name + " cannot be read";
        return nullptr;
    }
    std::unique_ptr<VHModTable> table = std::make_unique<VHModTable>();
    if (!table->Load(*spec, image, error))
        return nullptr;
    // The table lives on the heap, so this pointer stays good while other tables are added. It
    // ends with DropTable or Clear, and so must not be held across a script pass.
    VHModTable* const kept = table.get();
    mTables[stem] = std::move(table);
    return kept;
}

bool VHModDatabase::FindFile(const std::string& fileName, FSFileSpec*& file) const
{
    if (!mModsFound)
        return false;
    // Only a changed table is served. For the others the result is false and `file` is left alone,
    // so the caller can go on to its usual search.
    const auto found = mTables.find(VHModTableStem(fileName));
    if (found == mTables.end() || !found->second->mChanged)
        return false;
    std::vector<uint8_t> bytes;
    found->second->Save(bytes);
    // The buffer holds at least one byte; the file is exactly as long as the image.
    unsigned char* const buffer = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    file = new FSMemoryFile(buffer, static_cast<unsigned long>(bytes.size()), 1000, false);
    return true;
}

void VHModDatabase::DropTable(const std::string& name)
{
    mTables.erase(VHModTableStem(name + ".dat"));
}

void VHModDatabase::Clear()
{
    mTables.clear();
    mPrerequisites.clear();
    mDependents.clear();
    mNoEpoch.clear();
    // Makes the next question about prerequisites read the tables again; without it the emptied
    // maps would count as read.
    mPrerequisitesRead = false;
    for (std::map<long, double>& numbers : mOwnNumbersByKind)
        numbers.clear();
    mEpochNames.clear();
    mEpochSources.clear();
    mFirstEpoch = -1;
    VHModClearStrings();
}

void VHModDatabase::ReadPrerequisites()
{
    // Set before the early return, so that a game without such lists does not look again at each
    // question. Lists or marks set after this read are not seen until Clear.
    mPrerequisitesRead = true;
    const auto found = mTables.find("dbtechtree");
    if (found == mTables.end() || (!found->second->mHasOwnLists && !found->second->mHasOwnMarks))
        return;
    const VHModTable& table = *found->second;
    for (size_t row = 0; row < table.mRows.size(); ++row) {
        const VHModTable::Row& entry = table.mRows[row];
        if (!entry.mOwnListSet && !entry.mOwnMarkSet)
            continue;
        VHModValue value;
        std::string refusal;
        // A row whose mID cannot be read as a number has no key to be found by, so it is passed
        // over.
        if (!table.Get(row, "mID", 0, value, refusal) || value.mKind != VHModValue::kNumber)
            continue;
        const long id = static_cast<long>(value.mNumber);
        if (entry.mOwnMarkSet)
            mNoEpoch[id] = entry.mOwnMark;
        if (entry.mOwnListSet) {
            // A list that was set but is empty still makes an entry, so GetPrerequisites can tell
            // "no prerequisites" (true, empty list) from "nothing set" (false, list untouched).
            std::vector<long>& list = mPrerequisites[id];
            list.assign(entry.mOwnList.begin(), entry.mOwnList.end());
            // The same links seen from the other end: if row 12 lists 5 and 7, then 12 is added to
            // the dependents of both 5 and 7.
            for (const int64_t prerequisite : entry.mOwnList)
                mDependents[static_cast<long>(prerequisite)].push_back(id);
        }
    }
}

bool VHModDatabase::GetPrerequisites(const long id, std::vector<long>& list)
{
    if (!mPrerequisitesRead)
        ReadPrerequisites();
    return FindEntry(mPrerequisites, id, list);
}

bool VHModDatabase::GetDependents(const long id, std::vector<long>& list)
{
    if (!mPrerequisitesRead)
        ReadPrerequisites();
    return FindEntry(mDependents, id, list);
}

bool VHModDatabase::GetHasNoEpoch(const long id, bool& flag)
{
    if (!mPrerequisitesRead)
        ReadPrerequisites();
    return FindEntry(mNoEpoch, id, flag);
}

void VHModDatabase::ReadOwnNumbers()
{
    for (const auto& [stem, table] : mTables) {
        // The field that keys a row's own numbers; none: the row's place.
        const char* const keyField =
            stem == "dbobjects" ? "mUnitType" : (stem == "dbtechtree" ? "mID" : nullptr);
        for (long kind = 0; kind < kVHModOwnNumberCount; ++kind) {
            const char* const name = VHModGetOwnNumberName(static_cast<VHModOwnNumber>(kind));
            if (!table->IsOwnNumber(name))
                continue;
            for (size_t row = 0; row < table->mRows.size(); ++row) {
                if (!table->HasOwnNumber(row, name))
                    continue;
                // In dbobjects, row 3 with mUnitType 120 is stored under 120; in a table without a
                // key field it is stored under 3.
                long key = static_cast<long>(row);
                if (keyField != nullptr) {
                    VHModValue value;
                    std::string refusal;
                    if (!table->Get(row, keyField, 0, value, refusal) ||
                        value.mKind != VHModValue::kNumber)
                        continue;
                    key = static_cast<long>(value.mNumber);
                }
                mOwnNumbersByKind[kind][key] = table->GetOwnNumber(row, name);
            }
        }
    }
}

bool VHModDatabase::GetOwnNumber(const VHModOwnNumber kind, const long key, double& value) const
{
    // The range test must come first, as `kind` indexes the array of maps.
    return kind >= 0 && kind < kVHModOwnNumberCount &&
           FindEntry(mOwnNumbersByKind[kind], key, value);
}

bool VHModDatabase::FirstOwnNumberKey(const VHModOwnNumber kind, long& key) const
{
    if (kind < 0 || kind >= kVHModOwnNumberCount)
        return false;
    // The map is ordered, so this finds the lowest key; a number of 0 counts as none.
    for (const auto& [entry, number] : mOwnNumbersByKind[kind])
        if (number != 0) {
            key = entry;
            return true;
        }
    return false;
}

bool VHModDatabase::GetEpochName(const long epoch, std::string& name) const
{
    return FindEntry(mEpochNames, epoch, name);
}

long VHModDatabase::GetEpochNameID(const long epoch) const
{
    std::string name;
    if (!GetEpochName(epoch, name))
        return -1;
    char key[40];
    // The longest 64-bit number takes 20 characters, so with the 11 of the prefix and the final
    // null the key fits in the 40.
    std::snprintf(key, sizeof key, "epoch_name_%ld", epoch);
    return VHModSetInterfaceText(key, name);
}

long VHModDatabase::GetEpochSource(const long epoch) const
{
    const auto found = mEpochSources.find(epoch);
    return found != mEpochSources.end() ? found->second : -1;
}

void VHModDatabase::Reset()
{
    Clear();
    VHModCloseScripts();
    VHModRemoveTextHook();
    VHModResetPageLayout();
    if (mSearchPath != nullptr)
        mSearchPath->Dereference();
    // Nulled after the release, so that neither the destructor nor a second Reset gives the same
    // reference back twice.
    mSearchPath = nullptr;
    mFailures.clear();
    mStarted = false;
    mModsFound = false;
    sDataFolders.clear();
}

void VHModAddDataDirectories(FSPath* const path)
{
    // Start comes first because it runs the scripts, and a failed one shortens the mRunning list
    // walked below.
    gModDatabase.Start(path);
    sDataFolders.clear();
    if (!gModDatabase.mModsFound || gModManager.mRunning.empty())
        return;
    for (const VHMod& mod : gModManager.mRunning) {
        if (!gModDatabase.GetFailure(mod.mID).empty())
            continue;
        const std::vector<std::string> roots = mod.GetRoots();
        for (size_t r = 0; r < roots.size(); ++r) {
            // The first root is the mod's own folder, and root r belongs to mUsedFolders[r - 1];
            // hence the shift and the empty prefix for r == 0.
            const std::string prefix = r == 0 ? "" : mod.mUsedFolders[r - 1] + "\\";
            const std::string folder = roots[r] + "Data\\";
            if (!IsFolder(folder))
                continue;
            if (path != nullptr)
                path->AddDirectory(FSFileSpec(UString(folder.c_str())), false);
            if (mod.mSimulation) {
                // Put in front, so that later mods are searched first: A and then B give B's
                // folder before A's. A cosmetic mod's folder joins the search path but not this
                // list, so VHModFindDataFile does not look there.
                sDataFolders.insert(sDataFolders.begin(), folder);
            } else if (IsFolder(folder + "Random Map Scripts")) {
                gModManager.Log("%s: its %sData\\Random Map Scripts are not read: a cosmetic mod "
                                "brings no map script",
                                mod.mFolder.c_str(), prefix.c_str());
            }
            gModManager.Log("%s: its %sData folder is searched ahead of the game's",
                            mod.mFolder.c_str(), prefix.c_str());
        }
    }
}

const std::vector<std::string>& VHModDataFolders()
{
    return sDataFolders;
}

bool VHModFindDataFile(const std::string& name, std::string& path)
{
    for (const std::string& folder : sDataFolders) {
        const uint32_t attributes = PlatPathGetAttributes((folder + name).c_str());
        // A folder that happens to bear the name is not taken for the file, and the search goes
        // on.
        if (attributes != UINT32_MAX && (attributes & kFolderAttribute) == 0) {
            path = folder + name;
            return true;
        }
    }
    return false;
}

void VHModGetPrerequisites(const long id, std::vector<long>& list)
{
    // The result is dropped on purpose of the signature: with no entry the caller's list stays as
    // it was, so it can be filled with the game's own values beforehand. The next two functions
    // work the same way.
    gModDatabase.GetPrerequisites(id, list);
}

void VHModGetDependents(const long id, std::vector<long>& list)
{
    gModDatabase.GetDependents(id, list);
}

void VHModGetHasNoEpoch(const long id, bool& flag)
{
    gModDatabase.GetHasNoEpoch(id, flag);
}

bool VHModGetOwnNumber(const VHModOwnNumber kind, const long key, double& value)
{
    return gModDatabase.GetOwnNumber(kind, key, value);
}

bool VHModFirstOwnNumberKey(const VHModOwnNumber kind, long& key)
{
    return gModDatabase.FirstOwnNumberKey(kind, key);
}

double VHModGetUnitNumber(const long unitType, const VHModOwnNumber kind)
{
    double value = 0;
    // A missing number and a stored 0 look alike here; VHModGetOwnNumber tells them apart.
    return gModDatabase.GetOwnNumber(kind, unitType, value) ? value : 0;
}

bool VHModGetEpochName(const long epoch, std::string& name)
{
    return gModDatabase.GetEpochName(epoch, name);
}

long VHModGetEpochNameID(const long epoch)
{
    return gModDatabase.GetEpochNameID(epoch);
}

long VHModGetEpochSource(const long epoch)
{
    return gModDatabase.GetEpochSource(epoch);
}

long VHModGetFirstEpoch()
{
    return gModDatabase.GetFirstEpoch();
}

std::string VHModGetOriginalEpochTitle(const long epoch)
{
    // The first epoch's built-in title; the game has fourteen.
    constexpr long kFirstEpochTitle = 30145;
    UWideString title;
    // Epochs 0 to 13 read strings 30145 to 30158. Another number, no resource file or a failed
    // read gives an empty title.
    if (epoch < 0 || epoch > 13 || gResource == nullptr ||
        gResource->GetString(kFirstEpochTitle + epoch, title) != keseOK)
        return "";
    return static_cast<const char*>(title);
}
