#include "VHStoryRoot.h"

#include <cstdint>

#include "VHDbDataRoot.h"
#include "VHOpenFormatFiles.h"

namespace VHStoryRoot {

namespace {

constexpr int kPictureSide = 32;
// A body line of this many characters spans three pieces of the reader's 511-byte lines.
constexpr size_t kLongLine = 1200;

// The four story blocks of version 1 with the given hints.
std::string StoryBlocks(const std::string& hints)
{
    return "{1_After Math}\nThe ford held.\n\n{0_Hints}\n" + hints +
           "\n\n{2_History}\nThe valley had one road.\n\n{3_Instructions}\nHold the ford.\n\n";
}

// A picture of a river between two banks.
std::string Picture()
{
    std::vector<uint8_t> rgb;
    rgb.reserve(kPictureSide * kPictureSide * 3);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            const bool river = y >= 12 && y < 20;
            rgb.push_back(river ? 40 : 90);
            rgb.push_back(river ? 80 : 130);
            rgb.push_back(river ? 190 : 60);
        }
    }
    return VHDemoRoot::Jpeg(kPictureSide, kPictureSide, rgb);
}

} // namespace

const std::vector<TextFile>& TextFiles()
{
    static const std::vector<TextFile> files = [] {
        const std::string line(kLongLine, 'a');
        // The braces stand in the line's second piece (bytes 511 to 1021), which splits into
        // three tokens and is dropped; the first and third pieces are kept.
        const std::string braced =
            std::string(600, 'a') + "{b}" + std::string(kLongLine - 603, 'c');
        return std::vector<TextFile>{
            {"Story Version 1", "{Version_1}\n\n" + StoryBlocks("Cross at dawn."), true,
             "Cross at dawn."},
            // Version 0 files name the same blocks.
            {"Story Version 0", "{Version_0}\n\n{0_Hints}\nThe old hints.\n\n", true,
             "The old hints."},
            {"Story Version 2", "{Version_2}\n\n" + StoryBlocks("From a later editor."), false, ""},
            {"Long Line", "{Version_1}\n\n" + StoryBlocks(line), true, line},
            {"Long Braced Line", "{Version_1}\n\n" + StoryBlocks(braced), true,
             std::string(511, 'a') + std::string(kLongLine - 1022, 'c')},
            // A last line without its line feed is one token: body text of the block before it,
            // whose end then keeps its line feeds.
            {"Last Header", "{Version_1}\n\n{0_Hints}\nWait for the thaw.\n\n{2_History}", true,
             "Wait for the thaw.\n\n{2_History}"},
            // A body line of three or more tokens is dropped; one whose braces leave one token is
            // kept whole.
            {"Braced Body",
             "{Version_1}\n\n{0_Hints}\nTake {the} ford\nat {first}{light}\n{}and hold\n\n", true,
             "{}and hold"},
        };
    }();
    return files;
}

void WriteStoryFiles(const VHDbDataRoot::Folder& folder)
{
    folder.Write(kPicture, Picture());
    // The page lists the movie and the sound by name only: their bytes are never played.
    folder.Write(kMovie, std::string("\0\0\1\xba", 4) + std::string(2044, '\0'));
    folder.Write(kSound, std::string("ID3\3\0\0\0\0\0\0", 10));
    for (const TextFile& file : TextFiles())
        folder.Write(std::string(kTextFolder) + file.mName + ".lcl", file.mBytes);
}

} // namespace VHStoryRoot
