// The program's loader of scripts: a running mod's "Random Map Scripts" folder first, then the
// record's script folder; read as text (CR LF line ends become LF).
#include <cstdio>

#include "PlatFile.h"
#include "VHModHost.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"

bool VHRMLoadScriptFile(const VHRandomMap& map, const UString& name, std::string& text)
{
    const UString file = name + ".rmv";
    std::string path;
    if (!VHMod().FindDataFile((UString("Random Map Scripts\\") + file).GetText(), path)) {
        const FSFileSpec& folder = map.mData.mScriptFolder;
        path = (folder.GetVolume() + folder.GetDirectory() + file).GetText();
    }
    FILE* const stream = PlatFOpen(path.c_str(), "r");
    if (stream == nullptr)
        return false;
    text.clear();
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, count);
    std::fclose(stream);
    return true;
}
