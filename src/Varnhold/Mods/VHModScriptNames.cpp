/*
 * Puts script names into one comparable form, orders and checks names by it or by their raw text,
 * and gathers the Lua files of a mod's folder tree. The walk adds names as the file search yields
 * them, so their order means nothing until they are sorted with the comparison here.
 */
#include "VHModScriptNames.h"

#include "PlatFile.h"
#include "PlatText.h"

namespace {

constexpr uint32_t kFolderAttribute = 0x10;

} // namespace

std::string VHModScriptNormalName(const std::string& name)
{
    std::string normal = name;
    for (char& c : normal) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return normal;
}

bool VHModScriptNameLess(const std::string& a, const std::string& b)
{
    const std::string left = VHModScriptNormalName(a);
    const std::string right = VHModScriptNormalName(b);
    const size_t shorter = left.size() < right.size() ? left.size() : right.size();
    for (size_t i = 0; i < shorter; ++i) {
        // Unsigned, so a byte of 0x80 or more sorts after ASCII whether or not plain char is
        // signed.
        const unsigned char l = static_cast<unsigned char>(left[i]);
        const unsigned char r = static_cast<unsigned char>(right[i]);
        if (l != r)
            return l < r;
    }
    return left.size() < right.size();
}

bool VHModScriptNameIsInside(const std::string& name)
{
    // Two dots are refused wherever they stand, so "a..b.lua" fails as well as "..\a.lua".
    return !name.empty() && name.find("..") == std::string::npos &&
           name.find(':') == std::string::npos && name[0] != '\\' && name[0] != '/';
}

void VHModFindScripts(const VHMod& mod, const std::string& folder, std::vector<std::string>& names)
{
    std::vector<std::string> folders;
    PlatFindData data{};
    PlatFind* search = PlatFindFirst((mod.mPath + folder + "*").c_str(), &data);
    if (search == nullptr)
        return;
    do {
        const std::string name = data.name;
        if (name.empty() || name[0] == '.')
            continue;
        if ((data.attributes & kFolderAttribute) != 0) {
            // Skipped at the top only: "Lib\Data\x.lua" is still found.
            if (folder.empty() && (PlatStrICmp(name.c_str(), "Data") == 0 ||
                                   PlatStrICmp(name.c_str(), "Config") == 0))
                continue;
            // Kept for after the search is closed, so the recursion holds one search open at a
            // time, however deep the folders go.
            folders.push_back(name);
        } else if (name.size() > 4 && PlatStrICmp(name.c_str() + name.size() - 4, ".lua") == 0) {
            names.push_back(folder + name);
        }
    } while (PlatFindNext(search, &data) == kPlatFindMore);
    PlatFindClose(search);
    for (const std::string& name : folders)
        VHModFindScripts(mod, folder + name + "\\", names);
}
