/*
 * Runs the switch-driven probes and checks the trace each one leaves: a log file, a line in the
 * mod log, text on stderr, an exported file or a returned pointer. The tests of switched probes
 * build VHTestProbes from a small table of switches and first or last repeat the call with an
 * empty table, which must leave nothing behind. Expected lines are put together from the live tree
 * and player instead of fixed ids, so they follow the fixture data. The mod host, the override
 * slots and the epoch counts are process-wide, so a test sets them up before it probes, and the
 * override test puts the slots back after each case.
 */
#include "VHTestProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "PlatLibrary.h"
#include "UString.h"
#include "VHEpochNumber.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTestFixtureTestSupport.h"
#include "VHTestProbesModulePath.h"
#include "VHUnitTestSupport.h"

namespace {

using VHTestFixtureSupport::From;
using VHTestFixtureSupport::TestFolder;

// A file that can't be opened gives an empty list. The line ends are dropped and a final newline
// adds no empty entry, so back() is the last line written.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The mod seam with a log.
class ProbeMods : public VHModHost
{
public:
    // Registers itself for its own lifetime, so it has to exist before the probe that logs. The
    // destructor hands over null whichever host is current, so two of these must not overlap.
    ProbeMods() { VHSetModHost(this); }
    ~ProbeMods() override { VHSetModHost(nullptr); }
    // The text is copied into a std::string, so the caller may reuse its buffer after the call.
    void Log(const char* line) override { mLines.push_back(line); }
    std::vector<std::string> mLines;
};

// The synthetic data root's master tech tree.
long PlayerOf(const VHTechTree& tree)
{
    // A tree without a player counts as player -1, and the expected log lines are built with the
    // same rule.
    const VHPlayer* const player = tree.GetPlayer();
    return player != nullptr ? static_cast<long>(player->mPlayerNumber) : -1;
}

class MasterTree
{
public:
    MasterTree()
    {
        // Both counts are set before the tree is loaded, and they keep this value after the object
        // is gone.
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and can't
        // be used in a constructor. A failed load is therefore reported while the test runs on.
        EXPECT_EQ(VHUnitTest::LoadFixtureTechTree(mTree), keseOK);
    }
    ~MasterTree() { mTree.UnloadAll(); }
    VHTechTree mTree;
};

TEST(VHTestProbesTest, TheTechTreeLogAppendsEveryGameWhenSwitchedOn)
{
    MasterTree master;
    TestFolder folder("probes-start");
    const std::string path = folder.File("start.log");
    std::vector<long> ids;
    master.mTree.GetNodeIDs(ids);
    // ids[1] is used below, so a tree that came out empty has to stop the test here.
    ASSERT_GT(ids.size(), 2u);

    // Without the switch nothing is written.
    VHTestProbes off(From({}));
    off.LogStartState(master.mTree, 0);
    off.LogEpochResearched(master.mTree, 1);
    EXPECT_FALSE(std::filesystem::exists(path));

    // Two games of the same run (or of two runs) append to the same file.
    VHTechTreeNode* const node = master.mTree.Get(ids[1]);
    ASSERT_NE(node, nullptr);
    // State set by hand so that the logged line has known values: researched 1, and the bits {1,
    // 0, 1} printed as "flags 101".
    node->mResearched = 1;
    node->mPrerequisiteBits = {1, 0, 1};
    for (long game = 0; game < 2; ++game) {
        // A new object for each game, so the second one has to add to the file it finds rather
        // than start it afresh.
        VHTestProbes probes(From({{"VH_TEST_START_DUMP", path}}));
        probes.LogStartState(master.mTree, 3 + game);
        probes.LogEpochResearched(master.mTree, 2);
    }
    const std::vector<std::string> lines = Lines(path);
    // Each game writes one line per technology and then one epoch line. With 3 technologies that
    // is 8 lines: epochs at indexes 3 and 7, and index 5 (size + 2) is the second technology of
    // game 4.
    ASSERT_EQ(lines.size(), 2 * (ids.size() + 1));
    const std::string researched = "start 3 player " + std::to_string(PlayerOf(master.mTree)) +
                                   " tech " + std::to_string(ids[1]) +
                                   " available 0 researched 1 obsolete 0 flags 101 epoch " +
                                   std::to_string(node->GetEpochID()) + " outside 0 editor 0";
    EXPECT_EQ(lines[1], researched);
    const std::string epoch = "epoch researched: player " + std::to_string(PlayerOf(master.mTree)) +
                              " number 2 stable id " + std::to_string(VHEpochStableID(2));
    EXPECT_EQ(lines[ids.size()], epoch);
    EXPECT_EQ(lines[ids.size() + 2].substr(0, 8), "start 4 ");
    EXPECT_EQ(lines.back(), epoch);
}

TEST(VHTestProbesTest, ToldPrerequisitesGoToTheModLogWithTheSwitch)
{
    MasterTree master;
    std::vector<long> ids;
    master.mTree.GetNodeIDs(ids);
    VHTechTreeNode* told = nullptr;
    for (const long id : ids) {
        VHTechTreeNode* const node = master.mTree.Get(id);
        // A technology with at least one prerequisite is needed, so that the bits below have an
        // index 1.
        if (node != nullptr && node->GetPrerequisiteCount() > 0) {
            told = node;
            break;
        }
    }
    ASSERT_NE(told, nullptr);
    const long count = told->GetPrerequisiteCount();
    // One entry more than there are prerequisites. Two entries are set, yet the log is expected to
    // say 1 met: one of the entries is not counted as a prerequisite.
    told->mPrerequisiteBits.assign(static_cast<std::size_t>(count + 1), 0);
    told->mPrerequisiteBits[0] = 1;
    told->mPrerequisiteBits[1] = 1;

    ProbeMods mods;
    VHTestProbes off(From({}));
    off.LogTold(master.mTree, told->GetID(), 77);
    EXPECT_TRUE(mods.mLines.empty());

    VHTestProbes on(From({{"VH_TEST_PREREQUISITES", ""}}));
    on.LogTold(master.mTree, told->GetID(), 77);
    // No node for the technology: nothing.
    on.LogTold(master.mTree, 99999, 77);
    // Of the three calls only the one with the switch on and a known technology has logged.
    ASSERT_EQ(mods.mLines.size(), 1u);
    EXPECT_EQ(mods.mLines[0], "TEST ONLY: player " + std::to_string(PlayerOf(master.mTree)) +
                                  " tech " + std::to_string(told->GetID()) + " told of 77: 1 of " +
                                  std::to_string(count) + " prerequisites met, " +
                                  (told->GetIsAvailable() ? "available" : "not available"));
}

// The four replacements add offsets that show in the result: for 20 this gives 41 + 1000 = 1041.
// Those for members take the object as an explicit first parameter, in the place of the hidden
// this.
long OverrideFree(long n)
{
    return 2 * n + 1 + 1000;
}
void OverrideConstruct(VHTestOverrideProbe* probe, long value)
{
    // The constructor's offset is 100 and not 1000, so it can be told apart in later results: 7 is
    // stored as 107, and Get then gives 1107.
    probe->mValue = value + 100;
}
long OverrideGet(const VHTestOverrideProbe* probe)
{
    return probe->mValue + 1000;
}
long OverrideAdd(VHTestOverrideProbe* probe, long n)
{
    return n + probe->mValue + 1000;
}

// Slots are replaced by readable name, through one common function pointer type; the cast drops
// the signature, so the body must match the slot's own. A failed ASSERT leaves only this helper,
// not the calling test.
void Replace(const char* name, auto body)
{
    ASSERT_TRUE(gVHModOverridables.Replace(name, reinterpret_cast<VHModFunction>(body))) << name;
}

TEST(VHTestProbesTest, TheOverrideProbeChecksTheSlotsRouteCalls)
{
    struct Case
    {
        const char* name;
        bool replaceAll;
        bool replaceFree;
        bool passed;
        // Text expected in all five slot lines; empty where the slots differ, which skips that
        // check.
        const char* holds;
        // The word is the same in all four check lines, even when a single slot was replaced.
        const char* word;
    };
    const Case cases[] = {
        {"no mod", false, false, true, "the game's own text", "not overridden"},
        {"a mod replacing them all", true, true, true, "a mod's function", "overridden"},
        // A mod that replaces one slot only: the others still give the game's values and fail.
        {"one replaced", false, true, false, "", "overridden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeMods mods;
        if (c.replaceFree)
            Replace("VHTestOverrideProbeFree", &OverrideFree);
        if (c.replaceAll) {
            // This one name covers both constructor entries: four replacements make all five slots
            // hold a mod's function.
            Replace("VHTestOverrideProbe::VHTestOverrideProbe", &OverrideConstruct);
            Replace("VHTestOverrideProbe::Get", &OverrideGet);
            Replace("VHTestOverrideProbe::Add", &OverrideAdd);
        }
        VHTestProbes probes(From({{"VH_TEST_OVERRIDE_PROBE", ""}}));
        EXPECT_EQ(probes.OverrideProbe(), c.passed);
        // Done before the first ASSERT, which could leave the test and pass the replaced slots on
        // to whatever runs next.
        gVHModOverridables.RestoreDefaults();
        // Five slots by their mangled names (the constructor has two entries), then four checks.
        ASSERT_EQ(mods.mLines.size(), 9u);
        const char* const slots[] = {"_Z23VHTestOverrideProbeFreel", "_ZN19VHTestOverrideProbeC2El",
                                     "_ZN19VHTestOverrideProbeC1El",
                                     "_ZNK19VHTestOverrideProbe3GetEv",
                                     "_ZN19VHTestOverrideProbe3AddEl"};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(mods.mLines[i].rfind(std::string("TEST ONLY override probe: the slot of ") +
                                               slots[i] + " holds ",
                                           0),
                      0u)
                << mods.mLines[i];
            if (c.holds[0] != '\0') {
                EXPECT_NE(mods.mLines[i].find(c.holds), std::string::npos) << mods.mLines[i];
            }
        }
        // The leading "; " matters: a bare "overridden)" would also be found in "not overridden)".
        const std::string word = std::string("; ") + c.word + ")";
        for (std::size_t i = 5; i < 9; ++i)
            EXPECT_NE(mods.mLines[i].find(word), std::string::npos) << mods.mLines[i];
        if (!c.replaceFree) {
            EXPECT_EQ(mods.mLines[5],
                      "TEST ONLY override probe PASS the free function (20) gave 41 "
                      "(the game's own text 41, the probe's override 1041; not "
                      "overridden)");
        }
        // The constructor stored 7 + 100 = 107, so Add(5) gives 5 + 107 + 1000 = 1112, against 5 +
        // 7 = 12 in the game's own text. The value proves that both replacements ran.
        if (c.replaceAll) {
            EXPECT_EQ(mods.mLines[8], "TEST ONLY override probe PASS the virtual method (5) gave "
                                      "1112 (the game's own text 12, the probe's override 1112; "
                                      "overridden)");
        }
        if (!c.passed) {
            EXPECT_EQ(mods.mLines[5].rfind("TEST ONLY override probe PASS the free function", 0),
                      0u);
            // The constructor kept the game's body and stored 7, where 107 is wanted once a mod
            // has replaced something.
            EXPECT_EQ(mods.mLines[6].rfind(
                          "TEST ONLY override probe FAIL the constructor (7) gave 7 ", 0),
                      0u);
        }
    }

    // Without the switch the probe does not run.
    ProbeMods mods;
    VHTestProbes off(From({}));
    EXPECT_FALSE(off.OverrideProbe());
    EXPECT_TRUE(mods.mLines.empty());
}

// Finds a library that loads but lacks the probe's export, by asking the loader which file holds
// cos. The typed pointer picks the double overload; failure gives an empty path.
std::string MathLibraryPath()
{
    Dl_info info{};
    double (*const cosine)(double) = std::cos;
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

TEST(VHTestProbesTest, ANativeModuleGetsThePartnersOnlyWithTheSwitchAndTheExport)
{
    PlatLibrary* const module = PlatLibraryOpen(VH_TEST_PROBES_MODULE);
    ASSERT_NE(module, nullptr) << PlatLibraryError();
    PlatLibrary* const plain = PlatLibraryOpen(MathLibraryPath().c_str());
    ASSERT_NE(plain, nullptr) << PlatLibraryError();

    VHTestProbes off(From({}));
    // The module does have the export, so the null here comes from the missing switch alone.
    EXPECT_EQ(off.NativeModule(module), nullptr);
    VHTestProbes on(From({{"VH_TEST_NATIVE_PROBE", ""}}));
    // A module without the export gets nothing and the game goes on.
    EXPECT_EQ(on.NativeModule(plain), nullptr);
    EXPECT_EQ(on.NativeModule(nullptr), nullptr);
    const char* const answer = static_cast<const char*>(on.NativeModule(module));
    ASSERT_NE(answer, nullptr);
    // "partner" went through the host's allocate and free, each " set" is one of six filled
    // runtime entries, and " none" is the unknown name the finder refused.
    EXPECT_STREQ(answer, "partner set set set set set set none");
}

TEST(VHTestProbesTest, ThePartnersDoWhatTheirNamesSay)
{
    // The runtime table: as many entries as asked, at most six.
    for (const long count : {0L, 3L, 6L, 9L}) {
        // Nine entries, so that asking for 9 shows the last three left null.
        void* table[9] = {};
        EXPECT_EQ(VHTestNativeProbeRuntime(table, count), table);
        for (long i = 0; i < 9; ++i)
            EXPECT_EQ(table[i] != nullptr, i < count && i < 6) << count << " " << i;
    }
    EXPECT_EQ(VHTestNativeProbeRuntime(nullptr, 3), nullptr);

    UString* const text = VHTestNativeProbeNewString(5);
    EXPECT_STREQ(text->GetText(), "ggggg");
    VHTestNativeProbeDeleteString(text);
    VHTestNativeProbeDeleteString(nullptr);

    // A file written through the partners reads back its first line and its length.
    TestFolder folder("probes-partners");
    const std::string path = folder.File("written.txt");
    PlatFile* const file = VHTestNativeProbeOpen(path.c_str());
    ASSERT_NE(file, nullptr);
    std::FILE* const writer = std::fopen(path.c_str(), "w");
    std::fputs("first line\nsecond\n", writer);
    // Closing flushes the buffered text to disk before the partner measures the file.
    std::fclose(writer);
    UString first;
    // 11 bytes for "first line" and 7 for "second", newlines included.
    EXPECT_EQ(VHTestNativeProbeClose(file, path.c_str(), &first), 18);
    EXPECT_STREQ(first.GetText(), "first line");
    EXPECT_EQ(VHTestNativeProbeClose(nullptr, folder.File("missing.txt").c_str(), &first), -1);

    // The lookup takes the exact name: a lower-case "open" finds nothing, and neither does null.
    EXPECT_EQ(VHTestFixtureNativeProbeFind("VHTestNativeProbeOpen"),
              reinterpret_cast<VHTestNativeProbeFunction>(&VHTestNativeProbeOpen));
    EXPECT_EQ(VHTestFixtureNativeProbeFind("VHTestNativeProbeopen"), nullptr);
    EXPECT_EQ(VHTestFixtureNativeProbeFind(nullptr), nullptr);
}

TEST(VHTestProbesTest, ModTablesAreExportedAsTheModDatabaseHoldsThem)
{
    TestFolder folder("probes-tables");
    const std::string out = folder.File("export");
    // No mods: the folder is made and nothing written.
    testing::internal::CaptureStderr();
    EXPECT_EQ(VHTestFixtureExportModTables(out.c_str()), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TEST mod tables: 0 written to " + out + "\n");
    EXPECT_TRUE(std::filesystem::is_directory(out));

    const std::vector<std::string> names = {"dbunits", "dbmissing", "dbtechtree"};
    // The keys show the name the export asks for: "db\", the table's name and ".dat". The written
    // file keeps only the last part. "dbmissing" has no entry, so three names give two files, and
    // the empty table still counts as one.
    std::map<std::string, std::vector<uint8_t>> files = {{"db\\dbunits.dat", {1, 0, 255, 13, 10}},
                                                         {"db\\dbtechtree.dat", {}}};
    VHTestModTables tables;
    // Both functions capture by reference, so the names and files must outlive the tables.
    tables.mTableName = [&names](long index) -> const char* {
        return index >= 0 && index < static_cast<long>(names.size())
                   ? names[static_cast<std::size_t>(index)].c_str()
                   : nullptr;
    };
    tables.mFindFile = [&files](const char* name, std::vector<uint8_t>& bytes) {
        const auto it = files.find(name);
        if (it == files.end())
            return false;
        bytes = it->second;
        return true;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(VHTestFixtureExportModTables(out.c_str(), tables), 2u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TEST mod tables: 2 written to " + out + "\n");
    std::ifstream in(out + "/dbunits.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length is given because the second byte is zero, where a plain C string would end.
    EXPECT_EQ(bytes, std::string("\x01\x00\xff\x0d\x0a", 5));
    EXPECT_FALSE(std::filesystem::exists(out + "/dbmissing.dat"));
    EXPECT_EQ(std::filesystem::file_size(out + "/dbtechtree.dat"), 0u);
}

} // namespace
