/*
 * Answers questions about one mod record and checks a name before it is joined to a path.
 */
#include "VHMod.h"

#include "PlatText.h"

std::vector<std::string> VHMod::GetRoots() const
{
    std::vector<std::string> roots{mPath};
    for (const std::string& folder : mUsedFolders)
        roots.push_back(mPath + folder + "\\");
    return roots;
}

const VHModOption* VHMod::FindOption(const std::string& key) const
{
    for (const VHModOption& option : mOptions)
        if (PlatStrICmp(option.mKey.c_str(), key.c_str()) == 0)
            return &option;
    return nullptr;
}

bool VHModIsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The cast matters where char is signed: a byte such as 0xC3 would be negative, fall below
    // 0x20 and be refused.
    for (const char c : name)
        if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '\0' ||
            static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}
