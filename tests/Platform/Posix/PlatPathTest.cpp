/*
 * Checks the translation between game paths with drive letters and native paths, in both
 * directions, and what builds on it: the data root, name comparison, wildcards and remembered
 * folder listings. Resolving walks the path one component at a time and takes the spelling found
 * on disk, so tests create entries in one letter case and ask in another. Drive roots, the settle
 * time and the listings are shared by the whole process, which is why the tests put them back.
 */
#include "PlatError.h"
#include "PlatFolderListing.h"
#include "PlatPath.h"
#include "PlatPosixTestSupport.h"
#include "PlatThread.h"
#include "PlatTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

using PlatTest::ToNative;

namespace {

// No drive is mapped in advance; a test sets the roots it needs, and some rely on there being
// none.
class PlatPathTest : public ::testing::Test
{
protected:
    PlatTest::VolumeReset mVolumes;
    PlatTest::TempTree mTree;
};

TEST_F(PlatPathTest, ResolvesGamePathsOntoTheRealEntriesIgnoringCase)
{
    mTree.Folder("DATA");
    mTree.Folder("DATA/Db");
    mTree.File("DATA/Db/Units.DAT");
    ASSERT_EQ(PlatPathSetVolumeRoot('c', mTree.Root().c_str()), 1);

    // Dots and spaces at the end of a name are dropped before it is looked up.
    EXPECT_EQ(ToNative("c:\\data\\DB\\units.dat."), mTree.Path("DATA/Db/Units.DAT"));
    EXPECT_EQ(ToNative("C:/Data/db/UNITS.DAT   "), mTree.Path("DATA/Db/Units.DAT"));
    // From the first missing component on, the request's spelling stays.
    EXPECT_EQ(ToNative("c:\\data\\DB\\Missing\\New.txt"), mTree.Path("DATA/Db/Missing/New.txt"));
    // A leading backslash without a drive starts at the root of drive C. A single leading forward
    // slash, as in the last check, marks a native path instead, in which only the letter case is
    // matched.
    EXPECT_EQ(ToNative("\\data\\db"), mTree.Path("DATA/Db"));
    EXPECT_EQ(ToNative("C:data"), mTree.Path("DATA"));
    EXPECT_EQ(ToNative("C:"), mTree.Root());
    EXPECT_EQ(ToNative("C:\\\\data//\\db\\\\"), mTree.Path("DATA/Db"));
    EXPECT_EQ(ToNative("C:\\data\\.\\db\\..\\db\\...\\units.dat"), mTree.Path("DATA/Db/Units.DAT"));
    // A drive without a root of its own stands for the native root.
    EXPECT_EQ(ToNative("D:"), "/");
    EXPECT_EQ(ToNative(("/" + mTree.Root().substr(1) + "/data/db").c_str()), mTree.Path("DATA/Db"));
}

// Going up stops at the drive's root: in a\..\..\b the second .. has nothing left to remove, and b
// lands directly under the root. The folder a does not have to exist for this.
TEST_F(PlatPathTest, DotDotNeverClimbsAboveTheBase)
{
    ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1);
    EXPECT_EQ(ToNative("C:\\a\\..\\..\\b"), mTree.Path("b"));
    EXPECT_EQ(ToNative("C:\\..\\..\\..\\b"), mTree.Path("b"));
}

// Two separators at the start, of either kind or mixed, mean a network path and are refused with
// 3. An overlong path gets 206, so the two reasons stay distinguishable.
TEST_F(PlatPathTest, RejectsEmptyNetworkAndOverlongPaths)
{
    const char* const bad[] = {"", "\\\\server\\share", "//server/share", "\\/x", "/\\x"};
    for (const char* const path : bad) {
        PlatPosix::SetLastError(0);
        char buffer[64];
        EXPECT_EQ(PlatPathToNative(path, buffer, sizeof buffer), 0u) << path;
        EXPECT_EQ(PlatGetLastError(), 3u) << path;
    }
    char buffer[512];
    EXPECT_EQ(PlatPathToNative(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_EQ(PlatGetLastError(), 3u);

    ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1);
    std::string path = "C:\\";
    // 259 bytes are the longest path accepted; one more is refused whatever the size of the output
    // buffer.
    while (path.size() < 259)
        path += 'a';
    EXPECT_EQ(ToNative(path.c_str()), mTree.Path(path.substr(3)));
    path += 'a';
    PlatPosix::SetLastError(0);
    EXPECT_EQ(PlatPathToNative(path.c_str(), buffer, sizeof buffer), 0u);
    EXPECT_EQ(PlatGetLastError(), 206u);
}

// Two folders that differ only in letter case leave a choice. An exact spelling wins; otherwise
// the entry listed last is taken.
TEST_F(PlatPathTest, TwinFoldersResolveToTheExactOneOrTheLastListed)
{
    mTree.Folder("DATA");
    mTree.Folder("Data");
    mTree.File("DATA/in-upper");
    mTree.File("Data/in-mixed");
    ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1);

    // The order in which readdir delivers entries depends on the file system, so the expected twin
    // is found by listing the folder here instead of being written down.
    std::string lastListed;
    DIR* const folder = opendir(mTree.Root().c_str());
    ASSERT_NE(folder, nullptr);
    while (const dirent* const entry = readdir(folder)) {
        if (strcasecmp(entry->d_name, "data") == 0)
            lastListed = entry->d_name;
    }
    closedir(folder);

    EXPECT_EQ(ToNative("C:\\data"), mTree.Path(lastListed));
    EXPECT_EQ(ToNative("C:\\Data"), mTree.Path("Data"));
    EXPECT_EQ(ToNative("C:\\DATA"), mTree.Path("DATA"));
    EXPECT_EQ(ToNative("C:\\Data\\IN-MIXED"), mTree.Path("Data/in-mixed"));
    // Under the exact folder the other twin's file is missing and keeps its spelling.
    EXPECT_EQ(ToNative("C:\\Data\\In-Upper"), mTree.Path("Data/In-Upper"));
}

TEST_F(PlatPathTest, MissingTailUnderAnExistingFolderKeepsItsSpelling)
{
    mTree.Folder("data");
    ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1);
    EXPECT_EQ(ToNative("C:\\Data\\Missing\\New.txt"), mTree.Path("data/Missing/New.txt"));
}

// Relative paths are resolved against the process's current folder, and the result is absolute.
// The last case climbs out of Games and comes back in, this time with the spelling found on disk.
TEST_F(PlatPathTest, RelativePathsStartFromTheCurrentFolder)
{
    mTree.Folder("Games");
    mTree.Folder("Games/Save");
    char real[4096];
    ASSERT_NE(realpath(mTree.Root().c_str(), real), nullptr);
    const PlatTest::ScopedCurrentFolder inside(std::string(real) + "/Games");
    EXPECT_EQ(ToNative("save"), std::string(real) + "/Games/Save");
    EXPECT_EQ(ToNative(".\\SAVE\\x.sav"), std::string(real) + "/Games/Save/x.sav");
    EXPECT_EQ(ToNative("..\\games"), std::string(real) + "/Games");
}

// The result /x/ab has 5 characters and needs 6 bytes. With 5 the call returns 0 and writes
// nothing, unlike PlatGetCurrentDirectory, which answers with the size it needs.
TEST_F(PlatPathTest, OutputBufferMustHoldTheTextAndItsNul)
{
    ASSERT_EQ(PlatPathSetVolumeRoot('C', "/x"), 1);
    char buffer[8];
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(PlatPathToNative("C:\\ab", buffer, 6), 5u);
    EXPECT_STREQ(buffer, "/x/ab");
    memset(buffer, '#', sizeof buffer);
    PlatPosix::SetLastError(0);
    EXPECT_EQ(PlatPathToNative("C:\\ab", buffer, 5), 0u);
    EXPECT_EQ(PlatGetLastError(), 206u);
    EXPECT_EQ(buffer[0], '#');
}

struct GameFormCase
{
    const char* native;
    const char* game;
};

// The drive whose root covers the most of the path gives the letter. A path under none of the
// roots goes to a drive that has no root set.
TEST_F(PlatPathTest, NativePathsTurnIntoGameFormByTheLongestRoot)
{
    const GameFormCase defaults[] = {{"/", "C:\\"},
                                     {"/Games/Varnhold/Data", "C:\\Games\\Varnhold\\Data"}};
    char buffer[256];
    for (const GameFormCase& c : defaults) {
        ASSERT_GT(PlatPathFromNative(c.native, buffer, sizeof buffer), 0u) << c.native;
        EXPECT_STREQ(buffer, c.game);
    }
    // Trailing slashes of a root are ignored, so this one counts as /Games.
    ASSERT_EQ(PlatPathSetVolumeRoot('C', "/Games///"), 1);
    ASSERT_EQ(PlatPathSetVolumeRoot('E', "/Games/Varnhold"), 1);
    // /Games/Varnhold/Data lies under both roots, and the longer one gives E. /GamesX/y starts
    // with the same characters as /Games but not with the whole component, so it goes to D.
    const GameFormCase rooted[] = {
        {"/Games/x", "C:\\x"},
        {"/Other", "D:\\Other"},
        {"/Games", "C:\\"},
        {"/GamesX/y", "D:\\GamesX\\y"},
        {"/Games/Varnhold/Data", "E:\\Data"},
        {"/Games/Varnhold", "E:\\"},
    };
    for (const GameFormCase& c : rooted) {
        ASSERT_GT(PlatPathFromNative(c.native, buffer, sizeof buffer), 0u) << c.native;
        EXPECT_STREQ(buffer, c.game) << c.native;
    }
    PlatPosix::SetLastError(0);
    EXPECT_EQ(PlatPathFromNative("relative/x", buffer, sizeof buffer), 0u);
    EXPECT_EQ(PlatGetLastError(), 87u);
    PlatPosix::SetLastError(0);
    // A null path also gives 0, but it leaves the error number as it was.
    EXPECT_EQ(PlatPathFromNative(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_EQ(PlatGetLastError(), 0u);
}

// With a root on each of the 26 letters no drive is left for the native root, so a path outside
// them has no game form. Among equal roots the letter is C, not A.
TEST_F(PlatPathTest, NoLetterCoversAPathWhenEveryRootIsSet)
{
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        ASSERT_EQ(PlatPathSetVolumeRoot(letter, "/only"), 1);
    std::string game;
    EXPECT_FALSE(PlatPosix::GameForm("/elsewhere", game));
    EXPECT_EQ(PlatGetLastError(), 3u);
    ASSERT_TRUE(PlatPosix::GameForm("/only/x", game));
    EXPECT_EQ(game, "C:\\x");
}

// A root needs a letter and an absolute native path, or it is refused with 87. The root / must not
// lead to a doubled slash when a name is appended.
TEST_F(PlatPathTest, VolumeRootsAreChecked)
{
    EXPECT_EQ(PlatPathSetVolumeRoot('1', "/x"), 0);
    EXPECT_EQ(PlatGetLastError(), 87u);
    PlatPosix::SetLastError(0);
    EXPECT_EQ(PlatPathSetVolumeRoot('c', "relative"), 0);
    EXPECT_EQ(PlatGetLastError(), 87u);
    EXPECT_EQ(PlatPathSetVolumeRoot('c', "/"), 1);
    EXPECT_EQ(ToNative("c:\\x"), "/x");
}

// The folder named by the variable is returned in game form, tidied up and with exactly one
// backslash at its end. No drive is mapped, so the expected text is C: and the whole native path.
TEST_F(PlatPathTest, DataRootComesFromTheEnvironmentAndEndsInABackslash)
{
    mTree.Folder("Game");
    char real[4096];
    ASSERT_NE(realpath(mTree.Root().c_str(), real), nullptr);
    const std::string expected = std::string("C:") + real + "\\Game\\";
    std::string expectedGame = expected;
    for (char& c : expectedGame)
        if (c == '/')
            c = '\\';
    {
        const PlatTest::ScopedEnvironment root("VH_DATA_ROOT", (mTree.Root() + "/Game/./").c_str());
        char buffer[4096];
        ASSERT_GT(PlatPathGetDataRoot(buffer, sizeof buffer), 0u);
        EXPECT_EQ(std::string(buffer), expectedGame);
        PlatPosix::SetLastError(0);
        EXPECT_EQ(PlatPathGetDataRoot(buffer, 4), 0u);
        EXPECT_EQ(PlatGetLastError(), 206u);

        // Starting from / makes sure that the folder read back below was entered by
        // PlatPathEnterDataRoot.
        const PlatTest::ScopedCurrentFolder keep("/");
        ASSERT_EQ(PlatPathEnterDataRoot(), 1);
        char current[4096];
        ASSERT_NE(getcwd(current, sizeof current), nullptr);
        EXPECT_EQ(std::string(current), std::string(real) + "/Game");
    }
    {
        // A relative value has no game form, which gives 87. Entering it is tried all the same and
        // fails with 2, because there is no such folder.
        const PlatTest::ScopedEnvironment root("VH_DATA_ROOT", "no-such-relative-folder");
        char buffer[4096];
        PlatPosix::SetLastError(0);
        EXPECT_EQ(PlatPathGetDataRoot(buffer, sizeof buffer), 0u);
        EXPECT_EQ(PlatGetLastError(), 87u);
        EXPECT_EQ(PlatPathEnterDataRoot(), 0);
        EXPECT_EQ(PlatGetLastError(), 2u);
    }
}

TEST_F(PlatPathTest, DataRootWithoutTheEnvironmentIsTheExecutablesFolder)
{
    const PlatTest::ScopedEnvironment root("VH_DATA_ROOT", "");
    std::string executable;
    ASSERT_TRUE(PlatPosix::ExecutablePath(executable));
    char real[4096];
    // The data root is given with symbolic links resolved, so the expected folder is cut from the
    // resolved path. The executable's name further down is compared with the unresolved one.
    ASSERT_NE(realpath(executable.c_str(), real), nullptr);
    std::string folder(real);
    folder.resize(folder.rfind('/'));
    std::string native;
    ASSERT_TRUE(PlatPosix::FindDataRoot(native));
    EXPECT_EQ(native, folder);

    char name[256];
    ASSERT_GT(PlatPathGetExecutableName(name, sizeof name), 0u);
    EXPECT_EQ(std::string(name), executable.substr(executable.rfind('/') + 1));
    EXPECT_EQ(PlatPathGetExecutableName(name, 2), 0u);
}

// An executable in Contents/MacOS uses the neighbouring Resources folder, but only once that
// exists; until then its own folder is the data root. The executable itself is never created, so
// its path is all that is needed.
TEST_F(PlatPathTest, BundleExecutablesUseTheirResourcesFolderWhenItExists)
{
    mTree.Folder("Game.app");
    mTree.Folder("Game.app/Contents");
    mTree.Folder("Game.app/Contents/MacOS");
    const std::string executable = mTree.Path("Game.app/Contents/MacOS/game");
    std::string root;
    ASSERT_TRUE(PlatPosix::DataRootFromExecutable(executable, root));
    EXPECT_EQ(root, mTree.Path("Game.app/Contents/MacOS"));
    mTree.Folder("Game.app/Contents/Resources");
    ASSERT_TRUE(PlatPosix::DataRootFromExecutable(executable, root));
    EXPECT_EQ(root, mTree.Path("Game.app/Contents/Resources"));
    // Cutting off the name leaves nothing in front of the slash, and the result must then be /
    // itself. A path without a slash has no folder and is refused.
    ASSERT_TRUE(PlatPosix::DataRootFromExecutable("/game", root));
    EXPECT_EQ(root, "/");
    EXPECT_FALSE(PlatPosix::DataRootFromExecutable("game", root));
}

// The underscore reveals which way letters are folded: 0x5F lies above Z (0x5A) but below a
// (0x61), so it sorts after the letters only when both sides are upper-cased. When one name begins
// the other, the shorter comes first.
TEST(PlatPathCompare, UpperCasingDecidesTheOrder)
{
    EXPECT_EQ(PlatPosix::CompareNoCase("Readme.TXT", "README.txt"), 0);
    EXPECT_GT(PlatPosix::CompareNoCase("_", "a"), 0);
    EXPECT_GT(PlatPosix::CompareNoCase("_", "Z"), 0);
    EXPECT_LT(PlatPosix::CompareNoCase("abc", "abd"), 0);
    EXPECT_LT(PlatPosix::CompareNoCase("ab", "abc"), 0);
}

struct WildcardCase
{
    const char* pattern;
    const char* name;
    bool matches;
};

// Some rules differ from a shell's: a question mark at the end may match nothing, and a pattern's
// dot may match the end of a name that has none. The pattern is compared with a bare name, so one
// that contains a folder matches nothing.
TEST(PlatPathWildcard, MatchesLikeTheWindowsSearch)
{
    // In *a*b on xxaxxb the stars take xx each. With an x added, something is left over after the
    // b, and the match fails, because a pattern has to cover the whole name.
    const WildcardCase cases[] = {
        {"*", ".", true},
        {"*", "..", true},
        {"*.*", "noextension", true},
        {"*.txt", "txt", false},
        {"*.txt", "Read.TXT", true},
        {"abc?", "abc", true},
        {"abc?", "abcd", true},
        {"abc?", "abcde", false},
        {"readme.", "readme", true},
        {"file.*", "file", true},
        {"a.b", "a", false},
        {"*a*b", "xxaxxb", true},
        {"*a*b", "xxaxxbx", false},
        {"?.dat", "u.DAT", true},
        {"u*s.dat", "units.dat", true},
        {"units.dat", "UNITS.DAT", true},
        {"*.", "name", true},
        {"db\\*", "x", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(PlatPosix::WildcardMatch(c.pattern, c.name), c.matches)
            << c.pattern << " / " << c.name;
}

// Waits (by polling the folder's own time stamps) until the folder has not changed for the time given.
void WaitUntilSettled(const std::string& folder, const int64_t nanoseconds)
{
    for (int i = 0; i < 1000; ++i) {
        struct stat status
        {};
        ASSERT_EQ(stat(folder.c_str(), &status), 0);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const int64_t nowNs = now.tv_sec * 1000000000ll + now.tv_nsec;
        const int64_t modified = status.st_mtim.tv_sec * 1000000000ll + status.st_mtim.tv_nsec;
        const int64_t changed = status.st_ctim.tv_sec * 1000000000ll + status.st_ctim.tv_nsec;
        // Both stamps have to be old enough, in nanoseconds. Sleeping between the looks and
        // stopping after 1000 of them keeps a folder that never rests from hanging the test.
        if (nowNs - modified > nanoseconds && nowNs - changed > nanoseconds)
            return;
        PlatSleep(10);
    }
    FAIL() << "folder never settled";
}

// A missing entry shows by the request's own spelling in the result, an existing one by the
// spelling on disk. That makes a stale listing visible after each change to the folder.
TEST_F(PlatPathTest, RememberedListingsFollowRenamesCreationsAndDeletions)
{
    PlatPosix::SetFolderSettleTime(50000000);
    mTree.Folder("Big");
    for (int i = 0; i < 200; ++i)
        mTree.File("Big/File" + std::to_string(i) + ".Dat");
    ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1);
    // The wait of 60 million nanoseconds is longer than the settle time of 50 million set above,
    // so the folder counts as settled when it is listed next.
    WaitUntilSettled(mTree.Path("Big"), 60000000);

    EXPECT_EQ(ToNative("C:\\big\\FILE7.DAT"), mTree.Path("Big/File7.Dat"));
    EXPECT_EQ(ToNative("C:\\big\\file8.dat"), mTree.Path("Big/File8.Dat"));

    ASSERT_EQ(rename(mTree.Path("Big/File7.Dat").c_str(), mTree.Path("Big/Renamed.Dat").c_str()),
              0);
    EXPECT_EQ(ToNative("C:\\big\\FILE7.DAT"), mTree.Path("Big/FILE7.DAT"));
    EXPECT_EQ(ToNative("C:\\big\\renamed.dat"), mTree.Path("Big/Renamed.Dat"));

    WaitUntilSettled(mTree.Path("Big"), 60000000);
    EXPECT_EQ(ToNative("C:\\big\\renamed.dat"), mTree.Path("Big/Renamed.Dat"));
    mTree.File("Big/NEW.dat");
    EXPECT_EQ(ToNative("C:\\big\\new.DAT"), mTree.Path("Big/NEW.dat"));
    // A deleted entry is not found any more, even through a listing remembered before.
    WaitUntilSettled(mTree.Path("Big"), 60000000);
    EXPECT_EQ(ToNative("C:\\big\\FILE9.dat"), mTree.Path("Big/File9.Dat"));
    ASSERT_EQ(remove(mTree.Path("Big/File9.Dat").c_str()), 0);
    EXPECT_EQ(ToNative("C:\\big\\FILE9.dat"), mTree.Path("Big/FILE9.dat"));
    PlatPosix::ForgetFolderListings();
    // The settle time belongs to the whole process, so the normal value has to be set again for
    // the tests that follow.
    PlatPosix::SetFolderSettleTime(2500000000ll);
}

// One object is shared by all resolving threads. The root is filled in before they start and only
// read afterwards; the other two fields change while they run and are accessed atomically then.
struct Resolver
{
    std::string root;
    volatile int32_t stop = 0;
    int32_t wrong = 0;
};

// Keeps going until told to stop, but for at least 50 rounds, so a thread that starts only after
// the last rename still does some work.
uint32_t ResolveUntilStopped(void* const parameter)
{
    Resolver* const resolver = static_cast<Resolver*>(parameter);
    uint32_t rounds = 0;
    while (__atomic_load_n(&resolver->stop, __ATOMIC_SEQ_CST) == 0 || rounds < 50) {
        std::string native;
        const bool resolved = PlatPosix::ResolvePath("C:\\big\\FILE5.DAT", native);
        // The file has one of two names at any moment. The third spelling is the request's own,
        // which comes back when a lookup sees neither name because it falls into a rename.
        const bool expected = native == resolver->root + "/Big/File5.Dat" ||
                              native == resolver->root + "/Big/file5.dat" ||
                              native == resolver->root + "/Big/FILE5.DAT";
        if (!resolved || !expected)
            __atomic_add_fetch(&resolver->wrong, 1, __ATOMIC_SEQ_CST);
        ++rounds;
    }
    return rounds;
}

// Lookups and renames compete on purpose, so a round can only be checked against the set of
// possible answers. The exact name is checked at the end, when nothing moves any more.
TEST_F(PlatPathTest, ResolvingFromManyThreadsWhileEntriesAreRenamed)
{
    PlatPosix::SetFolderSettleTime(0);
    mTree.Folder("Big");
    for (int i = 0; i < 100; ++i)
        mTree.File("Big/File" + std::to_string(i) + ".Dat");
    ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1);
    Resolver resolver;
    resolver.root = mTree.Root();
    PlatThread* threads[4];
    // The threads use an object on this function's stack, so each of them has to finish before the
    // test returns.
    for (PlatThread*& thread : threads)
        thread = PlatThreadCreate(ResolveUntilStopped, &resolver, 0, 0, nullptr);
    // Even rounds rename to lower case and odd rounds back again. Round 199 is odd, so the file
    // ends as File5.Dat, which the last check relies on.
    for (int i = 0; i < 200; ++i) {
        const bool even = i % 2 == 0;
        rename(mTree.Path(even ? "Big/File5.Dat" : "Big/file5.dat").c_str(),
               mTree.Path(even ? "Big/file5.dat" : "Big/File5.Dat").c_str());
    }
    __atomic_store_n(&resolver.stop, 1, __ATOMIC_SEQ_CST);
    for (PlatThread* const thread : threads) {
        EXPECT_EQ(PlatThreadWait(thread, 60000), 0);
        PlatThreadClose(thread);
    }
    EXPECT_EQ(resolver.wrong, 0);
    // Without a settle time a listing read within one clock tick of a rename may be stale, so
    // the final name is checked with the normal settings.
    PlatPosix::ForgetFolderListings();
    PlatPosix::SetFolderSettleTime(2500000000ll);
    EXPECT_EQ(ToNative("C:\\big\\FILE5.DAT"), mTree.Path("Big/File5.Dat"));
}

} // namespace
