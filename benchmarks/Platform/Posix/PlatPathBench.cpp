// Case-insensitive resolution of game paths in a large folder, against a plain status query of
// the exact native name.
#include "PlatFolderListing.h"
#include "PlatPath.h"
#include "PlatTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kFileCount = 5000;

// One folder of 5,000 files, made once per run and removed at exit.
class BigFolder
{
public:
    // Fills the three lists in step, so index i names the same file in each: for 42, the native
    // path ends in Big/File0042.Dat, and the game paths are C:\big\FILE0042.DAT and
    // C:\Big\File0042.Dat.
    BigFolder()
    {
        char pattern[] = "/tmp/vhplat-bench-XXXXXX";
        mRoot = mkdtemp(pattern);
        mkdir((mRoot + "/Big").c_str(), 0777);
        for (int i = 0; i < kFileCount; ++i) {
            char name[32];
            snprintf(name, sizeof name, "File%04d.Dat", i);
            const std::string path = mRoot + "/Big/" + name;
            if (FILE* const file = fopen(path.c_str(), "wb"))
                fclose(file);
            mNative.push_back(path);
            snprintf(name, sizeof name, "C:\\big\\FILE%04d.DAT", i);
            mWrongCase.push_back(name);
            snprintf(name, sizeof name, "C:\\Big\\File%04d.Dat", i);
            mExactCase.push_back(name);
        }
        // Ties drive C to the temporary folder, so the game paths above lead to the files just
        // made.
        PlatPathSetVolumeRoot('C', mRoot.c_str());
        // A listing is remembered only once the folder has settled.
        PlatSleep(3000);
    }
    // FTW_DEPTH visits a folder's contents before the folder itself, which is needed because
    // remove fails on a folder that is not empty. FTW_PHYS keeps the walk from following symbolic
    // links.
    ~BigFolder() { nftw(mRoot.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS); }

    std::vector<std::string> mNative;
    std::vector<std::string> mWrongCase;
    std::vector<std::string> mExactCase;

private:
    static int Remove(const char* path, const struct stat*, int, FTW*)
    {
        remove(path);
        // Zero tells nftw to go on, so one entry that cannot be removed does not stop the walk.
        return 0;
    }
    std::string mRoot;
};

BigFolder& Folder()
{
    // Built on the first call and shared by all the benchmarks here. They call Folder before their
    // timed loops, so making the files and the long sleep stay out of the results.
    static BigFolder folder;
    return folder;
}

void BM_StatExactNativeName(benchmark::State& state)
{
    const BigFolder& folder = Folder();
    size_t i = 0;
    for (auto _ : state) {
        struct stat status
        {};
        benchmark::DoNotOptimize(stat(folder.mNative[i].c_str(), &status));
        // Moves to the next file and wraps after the last, so that the benchmark does not ask for
        // one name over and over.
        i = (i + 1) % kFileCount;
    }
}
BENCHMARK(BM_StatExactNativeName);

void BM_ResolveExactCase(benchmark::State& state)
{
    const BigFolder& folder = Folder();
    size_t i = 0;
    // Kept outside the loop so that the string's storage can be reused from one iteration to the
    // next.
    std::string native;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlatPosix::ResolvePath(folder.mExactCase[i].c_str(), native));
        i = (i + 1) % kFileCount;
    }
}
BENCHMARK(BM_ResolveExactCase);

void BM_ResolveWrongCase(benchmark::State& state)
{
    const BigFolder& folder = Folder();
    size_t i = 0;
    std::string native;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlatPosix::ResolvePath(folder.mWrongCase[i].c_str(), native));
        i = (i + 1) % kFileCount;
    }
}
BENCHMARK(BM_ResolveWrongCase);

// The same without remembered listings: every wrong-case name scans the folder.
void BM_ResolveWrongCaseScanning(benchmark::State& state)
{
    const BigFolder& folder = Folder();
    size_t i = 0;
    std::string native;
    for (auto _ : state) {
        // Both calls belong inside the loop: the first drops what is remembered, and the second
        // sets a settle time no folder can reach, so the coming scan is not remembered either.
        // Their own cost is part of the measured time.
        PlatPosix::ForgetFolderListings();
        PlatPosix::SetFolderSettleTime(INT64_MAX);
        benchmark::DoNotOptimize(PlatPosix::ResolvePath(folder.mWrongCase[i].c_str(), native));
        i = (i + 1) % kFileCount;
    }
    // The settle time is not local to this benchmark, so a finite value must be put back, or later
    // lookups would go on scanning.
    PlatPosix::SetFolderSettleTime(2500000000ll);
}
BENCHMARK(BM_ResolveWrongCaseScanning);

} // namespace
