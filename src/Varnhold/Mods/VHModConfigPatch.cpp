/*
 * Lets the running mods change configuration text line by line and put whole files in place of the
 * game's. PatchConfigText lays the mods' key lines over the caller's text, while FindFile,
 * FindConfigFile and FindStandIn give the path of a replacing file, found by FindModFile. Both
 * routes pass over mods with a recorded failure and ask MaySupply, and in both the last running
 * mod wins: patches overwrite in running order, files are searched for backwards. The hole-punch
 * settings reader gets here through sHolePunchHost.
 */
#include "VHModManager.h"

#include "VHModConfigPatch.h"

#include <algorithm>
#include <map>

#include "NEHolePunchSettings.h"
#include "PlatFile.h"
#include "VHModDatabase.h"
#include "VHModIniFile.h"

namespace {

// The part of a path after its last "/" or backslash.
std::string FileName(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Whether the mod may patch or supply a file of that name.
bool MaySupply(const VHMod& mod, const std::string& name)
{
    const std::string lowered = Lowered(FileName(name));
    // Tested before mSimulation, so that a simulation mod is refused the key file too; the lobby
    // settings go on to the next test.
    if (lowered == kVHModVerifierKeyFile)
        return false;
    return mod.mSimulation || !VHModIsNetworkFile(lowered);
}

bool Failed(const VHMod& mod)
{
    return !gModDatabase.GetFailure(mod.mID).empty();
}

} // namespace

// Outside the unnamed namespace, so that the program's host line names it plainly.
class VHModHolePunchHost : public NEHolePunchHost
{
public:
    bool PatchConfigText(const char* name, std::string& text) override
    {
        return gModManager.PatchConfigText(name != nullptr ? name : "", text);
    }
    std::string FindConfigFile(const char* name) override
    {
        return gModManager.FindConfigFile(name != nullptr ? name : "");
    }
};

namespace {

// Static, so that the pointer given to NEHolePunchSetHost stays valid until VHModRemoveConfigPatch
// takes it back.
VHModHolePunchHost sHolePunchHost;

} // namespace

void VHModConfigLines(const std::string& text, std::vector<std::string>& lines)
{
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        // For an empty first line `end` is 0, and without the first test text[end - 1] would lie
        // before the text. "a\r\n\nb" gives "a", "" and "b".
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
}

std::string VHModConfigKey(const std::string& line)
{
    size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
        ++first;
    if (first == line.size() || line.compare(first, 2, "//") == 0)
        return {};
    const size_t colon = line.find(':', first);
    if (colon == std::string::npos)
        return {};
    // Walks back from the colon over blanks, so "  Port : 80" gives "port". "max players: 4" gives
    // nothing, as a blank remains inside the key.
    size_t last = colon;
    while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t'))
        --last;
    const std::string key = Lowered(line.substr(first, last - first));
    if (key.find_first_of(" \t{}") != std::string::npos)
        return {};
    return key;
}

bool VHModIsNetworkFile(const std::string& name)
{
    const std::string lowered = Lowered(FileName(name));
    return lowered == Lowered(kNEHolePunchSettingsFile) || lowered == kVHModVerifierKeyFile;
}

bool VHModManager::PatchConfigText(const std::string& path, std::string& text)
{
    const std::string name = FileName(path);
    std::vector<std::string> base;
    std::map<std::string, size_t> first;
    bool split = false;
    for (const VHMod& mod : mRunning) {
        if (Failed(mod) || !MaySupply(mod, name))
            continue;
        for (const std::string& root : mod.GetRoots()) {
            std::string bytes;
            if (!VHModReadWholeFile(root + "Config\\" + name, bytes))
                continue;
            std::vector<std::string> lines;
            VHModConfigLines(bytes, lines);
            unsigned long count = 0;
            for (const std::string& line : lines) {
                const std::string key = VHModConfigKey(line);
                if (key.empty())
                    continue;
                // The game's text is split only when a mod's first key line turns up; without one
                // `text` stays as it came and the result is false.
                if (!split) {
                    VHModConfigLines(text, base);
                    // The first line of each key, so that a patch line finds its line at once.
                    for (size_t k = 0; k < base.size(); ++k)
                        first.emplace(VHModConfigKey(base[k]), k);
                    split = true;
                }
                ++count;
                // Lines added by earlier mods are in the index too. With "a: 1" in the text, "a:
                // 2" from one mod and "a: 3" from the next leave the single line "a: 3". Where the
                // text repeats a key, only its first line is replaced.
                const auto same = first.find(key);
                if (same != first.end()) {
                    base[same->second] = line;
                } else {
                    // The index is taken before the line is appended, when base.size() is still
                    // the place it will get.
                    first.emplace(key, base.size());
                    base.push_back(line);
                }
            }
            if (count > 0)
                Log("%s: %lu line(s) of %s are the mod's", mod.mFolder.c_str(), count,
                    name.c_str());
        }
    }
    if (!split)
        return false;
    // A patched text comes back with a bare line feed after each line, the last included, whatever
    // endings it had.
    text.clear();
    for (const std::string& line : base)
        text += line + "\n";
    return true;
}

std::string VHModManager::FindModFile(const std::string& relative, std::string& folder) const
{
    // Mods and their roots are walked from the last to the first, so the first hit is the one that
    // PatchConfigText's overwriting would also favour.
    for (auto mod = mRunning.rbegin(); mod != mRunning.rend(); ++mod) {
        if (Failed(*mod) || !MaySupply(*mod, relative))
            continue;
        const std::vector<std::string> roots = mod->GetRoots();
        for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
            const std::string path = *root + relative;
            if (PlatPathGetAttributes(path.c_str()) != UINT32_MAX) {
                folder = mod->mFolder;
                return path;
            }
        }
    }
    return {};
}

std::string VHModManager::FindFile(const std::string& relative)
{
    std::string folder;
    const std::string path = FindModFile(relative, folder);
    // Each path is logged once, however often the file is asked for.
    if (!path.empty() &&
        std::find(mLoggedStandIns.begin(), mLoggedStandIns.end(), path) == mLoggedStandIns.end()) {
        mLoggedStandIns.push_back(path);
        Log("%s: its %s stands in for the game's", folder.c_str(), relative.c_str());
    }
    return path;
}

std::string VHModManager::FindConfigFile(const std::string& name)
{
    return FindFile("Config\\" + name);
}

std::string VHModManager::FindStandIn(const std::string& path, const std::string& base)
{
    size_t longest = 0;
    for (const VHMod& mod : mRunning)
        for (const std::string& root : mod.GetRoots())
            if (root.size() > longest && path.compare(0, root.size(), root) == 0)
                longest = root.size();
    if (longest > 0) {
        const std::string relative = path.substr(longest);
        const std::string found = FindFile(relative);
        // A path inside a mod's folder that no mod can supply is turned into the game's path of
        // the same relative name.
        return !found.empty() ? found : base + relative;
    }
    if (!base.empty() && path.compare(0, base.size(), base) == 0) {
        const std::string found = FindFile(path.substr(base.size()));
        return !found.empty() ? found : path;
    }
    return path;
}

void VHModInstallConfigPatch()
{
    NEHolePunchSetHost(&sHolePunchHost);
}

void VHModRemoveConfigPatch()
{
    NEHolePunchSetHost(nullptr);
}
