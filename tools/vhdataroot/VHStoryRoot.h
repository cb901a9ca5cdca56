// The scenario editor's story files of the data root: a picture, a movie and a sound under the
// story folders ("Data/Scenarios/", "Data/Movies/", "Data/Sounds/") for the Story page's file
// boxes, and a set of text exchange files (".lcl" in "Data/Scenarios/") that show the reading
// rules: valid files at versions 1 and 0, a version 2, a 1,200-character body line with and
// without braces, a header on the last line without a line feed and body lines with braces.
// Each file carries the hints text it imports as, or none when it is refused.
#pragma once

#include <string>
#include <vector>

namespace VHDbDataRoot {
class Folder;
}

namespace VHStoryRoot {

constexpr const char* kPicture = "Data/Scenarios/Ford Map.jpg";
constexpr const char* kMovie = "Data/Movies/Ford Crossing.mpg";
constexpr const char* kSound = "Data/Sounds/Ford Horn.mp3";
constexpr const char* kTextFolder = "Data/Scenarios/";

struct TextFile
{
    // The name without ".lcl".
    std::string mName;
    std::string mBytes;
    // Whether the editor's import takes it, and the hints text it then holds.
    bool mImported;
    std::string mHints;
};

const std::vector<TextFile>& TextFiles();
// Writes the media and the text files into the folder (a data root's).
void WriteStoryFiles(const VHDbDataRoot::Folder& folder);

} // namespace VHStoryRoot
