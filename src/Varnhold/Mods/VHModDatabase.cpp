#include "VHModManager.h"

#include "VHModDatabase.h"

#include <cstdlib>
#include <cstring>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "PlatMessage.h"
#include "PlatText.h"
#include "UString.h"
#include "VHDbFindFile.h"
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
    return attributes != UINT32_MAX && (attributes & kFolderAttribute) != 0;
}

} // namespace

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

VHModDatabase::~VHModDatabase()
{
    if (mSearchPath != nullptr)
        mSearchPath->Dereference();
}

void VHModDatabase::Start(FSPath* const path)
{
    if (mStarted)
        return;
    mStarted = true;
    gModManager.Startup();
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
    // The test hook: an event without arguments named by the environment is announced once.
    const char* const event = std::getenv("VH_TEST_MOD_EVENT");
    const VHModEvent* const row = event != nullptr ? VHModFindEvent(event) : nullptr;
    if (row != nullptr && row->mArguments[0] == '\0')
        gModManager.Log("TEST ONLY: %s announced, %lu handler(s) ran", event,
                        static_cast<unsigned long>(VHModFireEvent(event)));
}

void VHModDatabase::RunScripts()
{
    for (;;) {
        Clear();
        VHModCloseScripts();
        gModManager.ClearLayers();
        bool failed = false;
        for (size_t i = 0; i < gModManager.mRunning.size() && !failed; ++i) {
            const VHMod mod = gModManager.mRunning[i];
            if (!GetFailure(mod.mID).empty())
                continue;
            VHModReadStrings(mod);
            std::string error;
            int64_t count = 0;
            if (VHModRunScripts(gModManager.mRunning[i], error, count)) {
                if (count < 0)
                    gModManager.Log("%s: its main.lua ran", mod.mFolder.c_str());
                else if (count > 0)
                    gModManager.Log("%s: its %ld Lua file(s) ran", mod.mFolder.c_str(),
                                    static_cast<long>(count));
                continue;
            }
            failed = true;
            mFailures[mod.mID] = error;
            std::vector<std::string> requirers;
            std::vector<std::string> reasons;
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
    VHModTable* const kept = table.get();
    mTables[stem] = std::move(table);
    return kept;
}

bool VHModDatabase::FindFile(const std::string& fileName, FSFileSpec*& file) const
{
    if (!mModsFound)
        return false;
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
    VHModClearStrings();
}

void VHModDatabase::Reset()
{
    Clear();
    VHModCloseScripts();
    VHModRemoveTextHook();
    if (mSearchPath != nullptr)
        mSearchPath->Dereference();
    mSearchPath = nullptr;
    mFailures.clear();
    mStarted = false;
    mModsFound = false;
    sDataFolders.clear();
}

void VHModAddDataDirectories(FSPath* const path)
{
    gModDatabase.Start(path);
    sDataFolders.clear();
    if (!gModDatabase.mModsFound || gModManager.mRunning.empty())
        return;
    for (const VHMod& mod : gModManager.mRunning) {
        if (!gModDatabase.GetFailure(mod.mID).empty())
            continue;
        const std::vector<std::string> roots = mod.GetRoots();
        for (size_t r = 0; r < roots.size(); ++r) {
            const std::string prefix = r == 0 ? "" : mod.mUsedFolders[r - 1] + "\\";
            const std::string folder = roots[r] + "Data\\";
            if (!IsFolder(folder))
                continue;
            if (path != nullptr)
                path->AddDirectory(FSFileSpec(UString(folder.c_str())), false);
            if (mod.mSimulation) {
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
        if (attributes != UINT32_MAX && (attributes & kFolderAttribute) == 0) {
            path = folder + name;
            return true;
        }
    }
    return false;
}
