// Member lookup along a search path of folders and archives: names served by the last archive
// (every folder and earlier archive is asked first), by a folder, and names found nowhere.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FSArchive.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatPath.h"

namespace {

// Times lookups against one search path that is built on disk the first time a benchmark asks for
// it. Data() holds the tree in a function-local static, so the benchmarks share one build, which
// happens before their timed loops start and is removed from disk at program exit. The timed loops
// cover more than the lookup: building the name and, where an object is handed back, deleting it
// count too.
constexpr int kFolders = 3;
constexpr int kArchives = 3;
constexpr int kMembers = 400;

std::string GameForm(const std::string& native)
{
    // Zeroed first, so a conversion that writes nothing yields an empty string.
    char buffer[kPlatMaxPath + 1] = {};
    PlatPathFromNative(native.c_str(), buffer, sizeof buffer);
    return buffer;
}

// Folders with a few loose files and archives of packed members, built once under /tmp.
struct PathData
{
    std::string mRoot;
    FSPath mPath;

    PathData()
    {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/vh-fs-bench-XXXXXX";
        mRoot = mkdtemp(pattern);
        for (int f = 0; f < kFolders; ++f) {
            const std::string folder = mRoot + "/folder" + std::to_string(f);
            std::filesystem::create_directories(folder);
            for (int i = 0; i < 20; ++i) {
                // The folder number is part of the name, so loose2_5.txt exists in folder2 alone.
                // The temporary stream closes at the end of the statement.
                std::ofstream(folder + "/loose" + std::to_string(f) + "_" + std::to_string(i) +
                              ".txt")
                    << "loose";
            }
            mPath.AddDirectory(FSFileSpec(UString((GameForm(folder) + "\\").c_str())), true);
        }
        for (int a = 0; a < kArchives; ++a) {
            const std::string source = mRoot + "/source" + std::to_string(a);
            std::filesystem::create_directories(source + "/db");
            for (int i = 0; i < kMembers; ++i) {
                // The stream closes at the end of each pass, so the members are complete on disk
                // before the archive is created from them. As with the loose files, member2_17.dat
                // belongs to one archive only.
                std::ofstream out(source + "/db/member" + std::to_string(a) + "_" +
                                  std::to_string(i) + ".dat");
                for (int line = 0; line < 40; ++line) {
                    out << "record " << line << " of member " << i << ", hit points 100, range 7\n";
                }
            }
            const std::string file = mRoot + "/archive" + std::to_string(a) + ".raxk";
            FSArchive archive{FSFileSpec(UString(GameForm(file).c_str()))};
            archive.Create(FSFileSpec(UString((GameForm(source) + "\\").c_str())), UString("*.*"),
                           4096, true);
            mPath.AddArchive(archive, true);
        }
    }

    ~PathData()
    {
        // The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
};

PathData& Data()
{
    static PathData data;
    return data;
}

void BM_FindMemberInLastArchive(benchmark::State& state)
{
    PathData& data = Data();
    int i = 0;
    for (auto _ : state) {
        // Runs from DB\Member2_0.DAT to DB\Member2_399.DAT and starts over. The files were written
        // in lower case, so a hit depends on matching that ignores case.
        const std::string name = "DB\\Member" + std::to_string(kArchives - 1) + "_" +
                                 std::to_string(i++ % kMembers) + ".DAT";
        FSFileSpec* found = nullptr;
        benchmark::DoNotOptimize(data.mPath.FindFile(UString(name.c_str()), found));
        // Starts as null on each pass, so deleting it after a miss does nothing.
        delete found;
    }
}

void BM_FindLooseFile(benchmark::State& state)
{
    PathData& data = Data();
    int i = 0;
    for (auto _ : state) {
        const std::string name =
            "LOOSE" + std::to_string(kFolders - 1) + "_" + std::to_string(i++ % 20) + ".TXT";
        FSFileSpec* found = nullptr;
        benchmark::DoNotOptimize(data.mPath.FindFile(UString(name.c_str()), found));
        delete found;
    }
}

void BM_FindMissingName(benchmark::State& state)
{
    PathData& data = Data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.mPath.FindFile(UString("db\\nothing.dat")));
    }
}

void BM_ArchiveFindFile(benchmark::State& state)
{
    PathData& data = Data();
    // Asks the first archive directly, which leaves the walk along the path out of the
    // measurement.
    FSArchive& archive = data.mPath.GetArchive(0);
    int i = 0;
    for (auto _ : state) {
        const std::string name = "db\\member0_" + std::to_string(i++ % kMembers) + ".dat";
        FSMemoryFile* member = nullptr;
        benchmark::DoNotOptimize(archive.FindFile(UString(name.c_str()), member));
        delete member;
    }
}

BENCHMARK(BM_FindMemberInLastArchive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindLooseFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMissingName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArchiveFindFile)->Unit(benchmark::kMicrosecond);

} // namespace
