#include "VHDataRootLanguage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace VHDataRootLanguage {

namespace {

// The folders where distributions install the Liberation faces.
const char* const kFaceFolders[] = {
    "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/liberation-sans", "/usr/share/fonts/liberation"};

} // namespace

void WriteLanguageFiles(const VHDbDataRoot::Folder& root, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        root.Write("Language/" + name, "1 \"" + name + "\"\n");
}

std::string SystemFace(const std::string& name)
{
    for (const char* folder : kFaceFolders) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path.string();
    }
    return std::string();
}

bool WriteFonts(const VHDbDataRoot::Folder& root, std::string& error)
{
    for (const char* face : {kRegularFace, kBoldFace}) {
        const std::string source = SystemFace(face);
        if (source.empty()) {
            error = std::string("the system has no ") + face;
            return false;
        }
        std::ifstream input(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(input)),
                                std::istreambuf_iterator<char>());
        root.Write(std::string("Fonts/") + face, bytes);
    }
    return true;
}

} // namespace VHDataRootLanguage
