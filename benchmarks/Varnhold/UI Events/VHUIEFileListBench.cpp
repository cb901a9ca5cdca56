// The load screen's list of 500 saved games (the folder's files of the extension, sorted without
// regard to case, the remembered name looked up), against a plain listing of the same folder's
// names by the standard library in the same run: the ratio is the list box's own cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "PlatPath.h"
#include "UIFileListBox.h"
#include "UIForm.h"
#include "VHUIESaveLoad.h"

namespace {

constexpr int kSavedGames = 500;

// A folder of 500 saved games and a few other files below a start-up folder of its own.
class SavedGamesFolder
{
public:
    SavedGamesFolder()
    {
        char pattern[] = "/tmp/vh-file-list-XXXXXX";
        mRoot = mkdtemp(pattern);
        mFolder = mRoot + "/data/Saved Games";
        std::filesystem::create_directories(mFolder);
        for (int i = 0; i < kSavedGames; ++i)
            std::ofstream(mFolder + "/Game " + std::to_string((i * 7919) % 1000) + ".vhs") << "x";
        for (const char* other : {"notes.txt", "Old.VHS", "map.scn"})
            std::ofstream(mFolder + "/" + other) << "x";
        char game[1024];
        PlatPathFromNative(mRoot.c_str(), game, sizeof game);
        FSInitialize(UString((std::string(game) + "\\").c_str()));
    }
    ~SavedGamesFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    std::string mRoot;
    std::string mFolder;
};

SavedGamesFolder& Folder()
{
    static SavedGamesFolder folder;
    return folder;
}

void BM_LoadScreenListsFiveHundredSavedGames(benchmark::State& state)
{
    Folder();
    UIForm form(kVHLoadForm);
    for (auto _ : state) {
        UIFileListBox box(kVHFileListBox, nullptr, false, GERectangle(), &form, kVHFileListBox, 0);
        VHFillFileList(box, UString(".vhs"), UString("data\\Saved Games\\"),
                       UWideString("Game 500"));
        benchmark::DoNotOptimize(box.GetLineCount());
    }
}
BENCHMARK(BM_LoadScreenListsFiveHundredSavedGames);

void BM_StandardLibraryListsTheSameFolder(benchmark::State& state)
{
    const std::string folder = Folder().mFolder;
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(BM_StandardLibraryListsTheSameFolder);

} // namespace
