/*
 * Drives the mod manager from the outside: most tests write mod folders, ini files and a stored
 * load order under a temporary game root, start a fresh manager, and compare its log, its lists
 * and the configuration file with exact expectations. Discovery fills mMods in load order,
 * resolution derives mRunning from the switched-on mods, and later calls such as the checksum, the
 * stated names, LeaveOut and NeedsRestart work on those two lists. Tests that need no files put
 * mods straight into the lists instead. Because log lines are compared word for word and in order,
 * a changed message or a reordered step in the manager shows up here.
 */
#include "VHModManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "VHDataRootMods.h"
#include "VHModIniFile.h"
#include "VHModTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The section "Mods" of the player's configuration file as "key=value;" pairs.
std::string StoredOrder(const std::string& config)
{
    // Pairs come out in file order with duplicate keys kept, so a test can tell an untouched
    // section from a rewritten one. A missing section gives an empty string.
    VHModIniFile ini;
    ini.Read(config);
    std::string text;
    if (const VHModIniFile::Section* const section = ini.FindSection("Mods"))
        for (const auto& pair : section->mPairs)
            text += pair.first + "=" + pair.second + ";";
    return text;
}

// One file to create before the start: its path relative to the game root, with forward slashes,
// and its whole text.
struct File
{
    const char* mName;
    const char* mText;
};

// One start of the manager: the files on disk, the stored order before it, then the complete log
// and the stored order expected after it.
struct DiscoveryCase
{
    const char* mWhat;
    std::vector<File> mFiles;
    const char* mStored; // the config file's text before the start, or null
    Lines mLog;
    const char* mOrderAfter;
};

// The log lists the mods that are off first and the running ones after them, so its order differs
// from the load order, which only the stored section shows.
TEST_F(VHModRoot, DiscoveryOrdersTheFoldersByBytesAppliesTheStoredOrderAndWritesNewModsBack)
{
    // In the first case 'B' (0x42) sorts before 'a' (0x61), so Beta precedes alpha in the stored
    // order. In the third, key b matches folder B in another letter case, and of the two A keys
    // the first, 0, decides. No mod is new there, so the section keeps even its duplicate. In the
    // fourth, A=01 and B=2 count as off and are rewritten as 0, because the new mods C, D and E
    // cause the whole order to be written.
    const DiscoveryCase cases[] = {
        {"folders sorted by bytes; hidden, ini-less and section-less folders are no mods",
         {{"Mods/alpha/mod.ini", "[Mod]\nVersion = 2\n"},
          {"Mods/Beta/mod.ini", "[mod]\nDefaultOn = 1\n"},
          {"Mods/.hidden/mod.ini", "[Mod]\nDefaultOn = 1\n"},
          {"Mods/NoIni/readme.txt", "none"},
          {"Mods/Other/mod.ini", "[Other]\nId = other\n"}},
         nullptr,
         {"2 mod folder(s) found", "  off  alpha (alpha 2)", "  on   Beta (Beta , simulation)"},
         "Beta=1;alpha=0;"},
        {"the stored order first, new mods after it, the whole order written back",
         {{"Mods/A/mod.ini", "[Mod]\nDefaultOn = 1\n"},
          {"Mods/B/mod.ini", "[Mod]\n"},
          {"Mods/C/mod.ini", "[Mod]\nDefaultOn = 1\n"}},
         "[Mods]\nB=1\nA=0\n",
         {"3 mod folder(s) found", "  off  A (A )", "  on   B (B , simulation)",
          "  on   C (C , simulation)"},
         "B=1;A=0;C=1;"},
        {"every mod stored: nothing written, a stale key stays",
         {{"Mods/A/mod.ini", "[Mod]\n"}, {"Mods/B/mod.ini", "[Mod]\n"}},
         "[Mods]\nGone=1\nb=1\nA=0\nA=1\n",
         {"2 mod folder(s) found", "  off  A (A )", "  on   B (B , simulation)"},
         "Gone=1;b=1;A=0;A=1;"},
        {"only the exact value 1 is on, stored or as DefaultOn",
         {{"Mods/A/mod.ini", "[Mod]\n"},
          {"Mods/B/mod.ini", "[Mod]\n"},
          {"Mods/C/mod.ini", "[Mod]\nDefaultOn = \t1 \n"},
          {"Mods/D/mod.ini", "[Mod]\nDefaultOn = true\n"},
          {"Mods/E/mod.ini", "[Mod]\nDefaultOn = yes\n"}},
         "[Mods]\nA=01\nB=2\n",
         {"5 mod folder(s) found", "  off  A (A )", "  off  B (B )", "  off  D (D )",
          "  off  E (E )", "  on   C (C , simulation)"},
         "A=0;B=0;C=1;D=0;E=0;"},
    };
    // The cases share one fixture, so the loop rebuilds it by hand between them.
    for (const DiscoveryCase& c : cases) {
        // Mods and the configuration file are deleted between TearDown and SetUp; left in place,
        // the folders of one case would be found by the next, and its stored order would count as
        // the player's.
        VHModRoot::TearDown();
        std::filesystem::remove_all(mRoot.mNative + "/Mods");
        std::filesystem::remove(mConfig);
        VHModRoot::SetUp();
        for (const File& file : c.mFiles)
            Write(file.mName, file.mText);
        // Null leaves the configuration file absent, which is a different start from one with an
        // empty section.
        if (c.mStored != nullptr)
            Write("config.ini", c.mStored);
        VHModManager manager;
        Start(manager);
        EXPECT_EQ(LogLines(), c.mLog) << c.mWhat;
        EXPECT_EQ(StoredOrder(mConfig), c.mOrderAfter) << c.mWhat;
    }
}

// A game without a Mods folder must stay as it was: the start counts as done, but mRoot stays
// empty, saving reports false, and a log line is dropped instead of creating the folder for it.
TEST_F(VHModRoot, WithoutAModsFolderNothingIsFoundLoggedOrStored)
{
    VHModManager manager;
    Start(manager);
    EXPECT_TRUE(manager.mStarted);
    EXPECT_TRUE(manager.mRoot.empty());
    EXPECT_TRUE(manager.mMods.empty());
    EXPECT_FALSE(manager.SaveLoadOrder());
    manager.Log("%s", "dropped");
    EXPECT_FALSE(std::filesystem::exists(mRoot.mNative + "/Mods"));
    EXPECT_FALSE(std::filesystem::exists(mConfig));
    // A second start does nothing.
    Write("Mods/A/mod.ini", "[Mod]\nDefaultOn = 1\n");
    // Folder A now exists and is on by default, so a start that searched again would list it. The
    // list stays empty because the first start already set mStarted.
    Start(manager);
    EXPECT_TRUE(manager.mMods.empty());
}

// The log describes one start only, so a line left by an earlier run must be gone before the first
// new line is written.
TEST_F(VHModRoot, TheStartDeletesTheOldLog)
{
    Write("Mods/mods.log", "an old line\r\n");
    Write("Mods/A/mod.ini", "[Mod]\n");
    VHModManager manager;
    Start(manager);
    EXPECT_EQ(LogLines(), (Lines{"1 mod folder(s) found", "  off  A (A )"}));
}

// The folders are named so that their byte order gives fixed indexes: Escape 0, Full 1, Id64 2,
// Id65 3, NoId 4, Odd 5. A new folder in this test shifts the indexes behind it.
TEST_F(VHModRoot, ModIniFieldsTheirDefaultsAndLimits)
{
    // Exactly 64 characters is the longest Id accepted; Id65 appends one more to hit the other
    // side of the limit.
    const std::string id64(64, 'i');
    Write("Mods/Full/mod.ini", "[Mod]\nId = full\nName = Full Mod\nVersion = 3.1\n"
                               "Description = all keys\nNative = fullmod\nWindowTitle = T\n"
                               "GameVersion = G\nJoinChecksums = J\nCommunity = C\n"
                               "Kind = cosmetic\nRequires = a, , ,b\n");
    Write("Mods/Id64/mod.ini", "[Mod]\nId = " + id64 + "\n");
    Write("Mods/Id65/mod.ini", "[Mod]\nId = " + id64 + "x\n");
    Write("Mods/NoId/mod.ini", "[Mod]\nId =\nKind = Simulation\n");
    Write("Mods/Odd/mod.ini", "[Mod]\nKind = graphics\n");
    Write("Mods/Escape/mod.ini", "[Mod]\nNative = ..\\..\\evil\n");
    VHModManager manager;
    // FindMods is called without the start, so the root, ending in a backslash, has to be set
    // first. The log then holds only what the search itself writes, with no count and no list of
    // mods.
    manager.mRoot = GameRoot() + "Mods\\";
    manager.FindMods();
    ASSERT_EQ(manager.mMods.size(), 6u);
    const VHMod& escape = manager.mMods[0];
    // A mod with an unusable field is not dropped from the list; it stays with mProblem filled in,
    // which keeps it from running and can be shown.
    EXPECT_EQ(escape.mProblem, "its Native = ..\\..\\evil is not a file name of its own folder");
    const VHMod& full = manager.mMods[1];
    EXPECT_EQ(full.mFolder, "Full");
    EXPECT_EQ(full.mPath, GameRoot() + "Mods\\Full\\");
    EXPECT_EQ(full.mID, "full");
    EXPECT_EQ(full.mName, "Full Mod");
    EXPECT_EQ(full.mVersion, "3.1");
    EXPECT_EQ(full.mDescription, "all keys");
    EXPECT_EQ(full.mNative, "fullmod");
    // Four one-letter values joined, so a field read from the wrong key changes the text at its
    // own position.
    EXPECT_EQ(full.mWindowTitle + full.mGameVersion + full.mJoinChecksums + full.mCommunity,
              "TGJC");
    EXPECT_FALSE(full.mSimulation);
    // The blank entries between the commas of "a, , ,b" are dropped; kept, they would be
    // requirements that no mod could meet.
    EXPECT_EQ(full.mRequires, (Lines{"a", "b"}));
    EXPECT_EQ(full.mProblem, "");
    EXPECT_EQ(manager.mMods[2].mID, id64);
    EXPECT_EQ(manager.mMods[2].mProblem, "");
    // Without a Name key the folder's name stands in.
    EXPECT_EQ(manager.mMods[2].mName, "Id64");
    EXPECT_EQ(manager.mMods[3].mProblem, "its Id is longer than 64 characters");
    // A key that is present but empty leaves the Id empty and is not reported as a problem here.
    EXPECT_EQ(manager.mMods[4].mID, "");
    // Kind is compared without regard to letter case: "Simulation" is accepted and, as the log
    // below shows, draws no complaint.
    EXPECT_TRUE(manager.mMods[4].mSimulation);
    // An unknown Kind falls to simulation, the stricter side, since such a mod counts towards the
    // checksum while a cosmetic one does not.
    EXPECT_TRUE(manager.mMods[5].mSimulation);
    EXPECT_EQ(LogLines(),
              (Lines{"Odd: Kind = graphics is neither simulation nor cosmetic: taken as "
                     "simulation"}));
}

// On a file system where the backslash is an ordinary character, one folder can carry a name that
// turns into several path steps once it is joined to a game path.
TEST_F(VHModRoot, AFolderNameThatWouldLeadOutOfTheModsFolderIsNoMod)
{
    // A name the file system allows but that the game's paths read as folders.
    std::filesystem::create_directories(mRoot.mNative + "/Mods/..\\..\\Outside");
    Write("Outside/mod.ini", "[Mod]\nDefaultOn = 1\n");
    Write("Mods/..\\..\\Outside/mod.ini", "[Mod]\nDefaultOn = 1\n");
    Write("Mods/Inside/mod.ini", "[Mod]\nDefaultOn = 1\n");
    VHModManager manager;
    Start(manager);
    ASSERT_EQ(manager.mMods.size(), 1u);
    EXPECT_EQ(manager.mMods[0].mFolder, "Inside");
    // A mod's player settings are kept beside its folder under the same name, as Mods/A.ini is in
    // the checksum test, so a refused folder must not leave such a file either.
    EXPECT_FALSE(std::filesystem::exists(mRoot.mNative + "/Outside.ini"));
}

// A switched-on mod of the load order: folder = Id upper-cased, its requirements.
VHMod Mod(const std::string& id, const Lines& needs, const bool on = true)
{
    VHMod mod;
    mod.mID = id;
    mod.mFolder = id;
    // The cast to unsigned char is needed because toupper is undefined for a negative char other
    // than EOF.
    for (char& c : mod.mFolder)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    mod.mName = "Mod " + mod.mFolder;
    mod.mRequires = needs;
    mod.mOn = on;
    return mod;
}

// A load order given directly as mods, and the list ResolveActive is to make of it.
struct ResolveCase
{
    const char* mWhat;
    std::vector<VHMod> mMods;
    Lines mResult; // "FOLDER" when it runs, "FOLDER: problem" when not
};

// Mods that run come first, requirements before the mods that need them; mods that are on but
// cannot run follow in load order with their problem. A mod that is off does not appear at all,
// only in the reasons of others.
TEST(VHModManagerTest, RequirementsResolveIntoTheRunningOrderAndTheirProblems)
{
    // Carries a problem before resolution starts, as a mod with a bad mod.ini does; that text must
    // survive instead of being replaced by a resolution problem.
    VHMod longID = Mod("l", {});
    longID.mProblem = "its Id is longer than 64 characters";
    // In the first case a comes first but needs b, so b is placed ahead of it and c keeps its
    // place: B, A, C. In the chain, c is off, so b fails because of c and a because of b, each
    // naming its direct requirement and not the root cause.
    const ResolveCase cases[] = {
        {"requirements first, load order kept where they allow",
         {Mod("a", {"b"}), Mod("b", {}), Mod("c", {})},
         {"B", "A", "C"}},
        {"a chain spreads a switched-off requirement",
         {Mod("a", {"b"}), Mod("b", {"c"}), Mod("c", {}, false)},
         {"A: it requires b, which is not on", "B: it requires c, which is not on"}},
        {"a circle runs neither; an unrelated mod runs",
         {Mod("a", {"b"}), Mod("b", {"a"}), Mod("x", {})},
         {"X", "A: its requirements form a circle", "B: its requirements form a circle"}},
        {"a mod requiring itself is a circle",
         {Mod("s", {"s"})},
         {"S: its requirements form a circle"}},
        {"a missing requirement, named as written; Ids match in any letter case",
         {Mod("a", {"Zz"}), Mod("b", {"C"}), Mod("c", {})},
         {"C", "B", "A: it requires Zz, which is not on"}},
        {"the first failing requirement is named",
         {Mod("a", {"b", "q", "r"}), Mod("b", {})},
         {"B", "A: it requires q, which is not on"}},
        {"a mod with a problem counts as not on",
         {Mod("a", {"l"}), longID},
         {"A: it requires l, which is not on", "L: its Id is longer than 64 characters"}},
    };
    for (const ResolveCase& c : cases) {
        VHModManager manager;
        manager.mMods = c.mMods;
        Lines result;
        // The problems are read from the returned list, not from the manager's own mods, which the
        // loop below checks are unchanged.
        for (const VHMod& mod : manager.ResolveActive())
            result.push_back(mod.mProblem.empty() ? mod.mFolder
                                                  : mod.mFolder + ": " + mod.mProblem);
        EXPECT_EQ(result, c.mResult) << c.mWhat;
        // The manager itself is not changed.
        for (const VHMod& mod : manager.mMods)
            EXPECT_EQ(mod.mProblem, mod.mID == "l" ? longID.mProblem : "") << c.mWhat;
    }
}

TEST_F(VHModRoot, TheStartLogsTheResolutionAndRunsTheModsInRunningOrder)
{
    for (const auto& [name, text] : VHDataRootMods::ModFiles())
        Write(name, text);
    // B is stored before A, yet A ends up first in mRunning: the stored order is the player's
    // wish, the running order is what resolution makes of it. D to G are not stored and join at
    // the end.
    Write("config.ini", "[Mods]\nB=1\nA=1\nC=0\n");
    VHModManager manager;
    Start(manager);
    // The line about E's Kind comes before the count because it is written while the folders are
    // still being read.
    EXPECT_EQ(LogLines(),
              (Lines{"E: Kind = graphics is neither simulation nor cosmetic: taken as simulation",
                     "7 mod folder(s) found", "  off  C (c 0.1)", "  off  F (f 1)",
                     "  off  G (g 1)", "  on   A (a 1.0, simulation)", "  on   B (b 2, simulation)",
                     "  NOT RUNNING  D: its requirements form a circle",
                     "  NOT RUNNING  E: its requirements form a circle"}));
    ASSERT_EQ(manager.mRunning.size(), 2u);
    EXPECT_EQ(manager.mRunning[0].mFolder, "A");
    // The Id is matched in any letter case, and the result points into mRunning itself, so it is
    // good only until that list changes.
    EXPECT_EQ(manager.FindActive("B"), &manager.mRunning[1]);
    // D is switched on but stuck in a circle, and being on is not enough to be active.
    EXPECT_EQ(manager.FindActive("d"), nullptr);
    EXPECT_TRUE(manager.IsActiveBefore("A", manager.mRunning[1]));
    EXPECT_FALSE(manager.IsActiveBefore("b", manager.mRunning[0]));
    // A mod is not before itself, so the comparison is strict.
    EXPECT_FALSE(manager.IsActiveBefore("a", manager.mRunning[0]));
    // D and E are stored as 1 although they do not run: the section keeps the player's switch, not
    // the outcome.
    EXPECT_EQ(StoredOrder(mConfig), "B=1;A=1;C=0;D=1;E=1;F=0;G=0;");
}

// The checksum is carried from one running mod to the next, so the value logged after the last
// simulation mod is the result. The logged steps show at which mod two players' values part.
TEST_F(VHModRoot, TheChecksumFoldsTheRunningSimulationModsAndTheirStartupSettings)
{
    for (const auto& [name, text] : VHDataRootMods::ModFiles())
        Write(name, text);
    VHModManager manager;
    Start(manager);
    // Counts the lines of the start, so that only those added by the checksum are compared.
    const size_t lines = LogLines().size();
    // A (Walls, the start-up toggle, at 1) and B run; the cosmetic C adds nothing.
    EXPECT_EQ(manager.GetModsChecksum(), 0x8b71dabdu);
    const Lines log = LogLines();
    EXPECT_EQ(
        Lines(log.begin() + static_cast<long>(lines), log.end()),
        (Lines{"mods checksum: after a 1.0, 303d9f14", "mods checksum: after b 2, 8b71dabd"}));
    // Computed once.
    manager.mRunning.clear();
    EXPECT_EQ(manager.GetModsChecksum(), 0x8b71dabdu);
    EXPECT_EQ(LogLines().size(), lines + 2);
}

struct ChecksumCase
{
    const char* mWhat;
    const char* mConfig; // A's config.ini
    const char* mPlayer; // A's per-player file
    const char* mKind;
    uint64_t mChecksum;
};

// A setting counts only when it is marked Startup, is not Cosmetic, and belongs to a simulation
// mod. The first three cases therefore share one value, that of Id and Version alone.
TEST_F(VHModRoot, OnlyStartupSettingsOfSimulationModsChangeTheChecksumUnderAnyLocale)
{
    const ChecksumCase cases[] = {
        {"Id and Version only", "", "", "simulation", 0x1e1e7},
        {"a setting that is not for the start changes nothing", "[Walls]\nType = toggle\n",
         "[Settings]\nWalls = 1\n", "simulation", 0x1e1e7},
        {"a cosmetic start-up setting changes nothing",
         "[Walls]\nType = toggle\nStartup = 1\nCosmetic = 1\n", "[Settings]\nWalls = 1\n",
         "simulation", 0x1e1e7},
        {"a start-up setting's value is folded", "[Walls]\nType = toggle\nStartup = 1\n",
         "[Settings]\nWalls = 1\n", "simulation", 0x77676d56},
        {"another value, another checksum", "[Walls]\nType = toggle\nStartup = 1\n",
         "[Settings]\nWalls = 0\n", "simulation", 0x77676d55},
        {"a cosmetic mod only: 0", "[Walls]\nType = toggle\nStartup = 1\n",
         "[Settings]\nWalls = 1\n", "cosmetic", 0},
    };
    VHDecimalCommaLocale comma;
    for (const bool underComma : {false, true}) {
        // Where the comma locale cannot be used, its pass is left out instead of failing the test.
        if (underComma && !comma.Active())
            continue;
        std::setlocale(LC_NUMERIC, underComma ? "de_DE.UTF-8" : "C");
        for (const ChecksumCase& c : cases) {
            std::filesystem::remove_all(mRoot.mNative + "/Mods");
            Write("Mods/A/mod.ini",
                  std::string("[Mod]\nId = a\nVersion = 1\nDefaultOn = 1\nKind = ") + c.mKind +
                      "\n");
            Write("Mods/A/config.ini", c.mConfig);
            Write("Mods/A.ini", c.mPlayer);
            VHModManager manager;
            Start(manager);
            EXPECT_EQ(manager.GetModsChecksum(), c.mChecksum) << c.mWhat << underComma;
            if (c.mChecksum == 0) {
                // The two lines are the folder count and the mod's own entry; a third would be a
                // checksum step for a mod that takes no part.
                EXPECT_EQ(LogLines().size(), 2u) << "the cosmetic mod's checksum is not logged";
            }
        }
    }
    // A slider's start-up value keeps its decimal point under the comma locale.
    std::filesystem::remove_all(mRoot.mNative + "/Mods");
    Write("Mods/A/mod.ini", "[Mod]\nId = a\nVersion = 1\nDefaultOn = 1\n");
    // 2.75 lies within the limits and on the steps, 0.5 plus nine times 0.25, so fitting the value
    // to the slider leaves it unchanged.
    Write("Mods/A/config.ini", "[Rate]\nMin = 0.5\nMax = 9.5\nStep = 0.25\nStartup = 1\n"
                               "Default = 2.75\n");
    VHModManager plain;
    Start(plain);
    const uint64_t inC = plain.GetModsChecksum();
    if (comma.Active()) {
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        VHModManager commaManager;
        Start(commaManager);
        // Under a decimal comma, strtod would stop at the point and read 2, and printf would write
        // 2,75; either would alter the text that is folded.
        EXPECT_EQ(commaManager.mRunning[0].mOptions[0].mValue, "2.75");
        EXPECT_EQ(commaManager.GetModsChecksum(), inC);
        std::setlocale(LC_NUMERIC, "C");
    }
}

// For a name stated more than once the last running simulation mod wins, field by field: b gives
// the title, but the community still comes from a, because b states none.
TEST(VHModManagerTest, TheLastRunningSimulationModsStatedNameAppliesAndEachStatementIsLogged)
{
    VHModManager manager;
    VHMod first = Mod("a", {});
    first.mWindowTitle = "First";
    first.mCommunity = "Club";
    // Only this mod is made cosmetic; the others keep the default, simulation. Its GameVersion is
    // the only one stated, so the answer is no value and not "9".
    VHMod look = Mod("c", {});
    look.mSimulation = false;
    look.mWindowTitle = "Looks";
    look.mGameVersion = "9";
    VHMod second = Mod("b", {});
    second.mWindowTitle = "Second";
    manager.mRunning = {first, look, second};
    EXPECT_EQ(manager.GetWindowTitle(), "Second");
    EXPECT_EQ(manager.GetGameVersion(), std::nullopt);
    EXPECT_EQ(manager.GetJoinChecksums(), std::nullopt);
    EXPECT_EQ(manager.GetCommunity(), "Club");
    manager.mRunning = {look};
    EXPECT_EQ(manager.GetWindowTitle(), std::nullopt);
}

// The log goes field by field and, within a field, in load order. A is passed over for C, which is
// later, while B is passed over for being cosmetic, whatever its place.
TEST_F(VHModRoot, TheStatedNamesLogSaysWhoseValueApplies)
{
    Write("Mods/A/mod.ini", "[Mod]\nId = a\nDefaultOn = 1\nWindowTitle = First\n");
    Write("Mods/B/mod.ini", "[Mod]\nId = b\nDefaultOn = 1\nKind = cosmetic\nWindowTitle = Looks\n"
                            "GameVersion = 9\n");
    Write("Mods/C/mod.ini",
          "[Mod]\nId = c\nDefaultOn = 1\nWindowTitle = Second\nCommunity = Club\n");
    VHModManager manager;
    Start(manager);
    const size_t lines = LogLines().size();
    manager.LogStatedNames();
    const Lines log = LogLines();
    EXPECT_EQ(Lines(log.begin() + static_cast<long>(lines), log.end()),
              (Lines{"WindowTitle = First of A not taken: C states one later in the load order",
                     "WindowTitle = Looks of B not taken: a cosmetic mod's",
                     "WindowTitle = Second: C's (the game's own replaced)",
                     "GameVersion = 9 of B not taken: a cosmetic mod's",
                     "Community = Club: C's (the game's own replaced)"}));
}

// B and D need A directly and C needs it through B, so the search gives b, d, c: first the whole
// first ring, then the next. A depth-first search would give b, c, d.
TEST_F(VHModRoot, LeavingAModOutTakesItsRequirersBreadthFirst)
{
    Write("Mods/A/mod.ini", "[Mod]\nId = a\nDefaultOn = 1\n");
    Write("Mods/B/mod.ini", "[Mod]\nId = b\nName = Bee\nRequires = A\nDefaultOn = 1\n");
    Write("Mods/C/mod.ini", "[Mod]\nId = c\nName = Sea\nRequires = b\nDefaultOn = 1\n");
    Write("Mods/D/mod.ini", "[Mod]\nId = d\nRequires = a\nDefaultOn = 1\n");
    Write("Mods/E/mod.ini", "[Mod]\nId = e\nDefaultOn = 1\n");
    VHModManager manager;
    Start(manager);
    Lines ids;
    Lines reasons;
    // Only asks; nothing is left out yet. A reason repeats the Id as it was passed in, here "A",
    // and for the next ring as the mod found states it, "b".
    manager.FindRequirers("A", ids, reasons);
    EXPECT_EQ(ids, (Lines{"b", "d", "c"}));
    EXPECT_EQ(reasons,
              (Lines{"it requires A, which is not running", "it requires A, which is not running",
                     "it requires b, which is not running"}));
    const size_t lines = LogLines().size();
    // Returns the display names of the requirers without the mod itself; D has no Name, so its
    // folder stands in.
    EXPECT_EQ(manager.LeaveOut("a", "its script failed"), (Lines{"Bee", "D", "Sea"}));
    const Lines log = LogLines();
    EXPECT_EQ(Lines(log.begin() + static_cast<long>(lines), log.end()),
              (Lines{"A: NOT RUNNING, its script failed",
                     "B: NOT RUNNING, it requires a, which is not running",
                     "D: NOT RUNNING, it requires a, which is not running",
                     "C: NOT RUNNING, it requires b, which is not running"}));
    // Holds folders, not Ids, and includes the mod that was left out first.
    EXPECT_EQ(manager.mLeftOut, (Lines{"A", "B", "D", "C"}));
    ASSERT_EQ(manager.mRunning.size(), 1u);
    EXPECT_EQ(manager.mRunning[0].mID, "e");
    // Switching off what was left out needs no restart; the mods page would resolve A to B again.
    for (size_t k = 0; k < 4; ++k)
        manager.SetEnabled(k, false);
    EXPECT_FALSE(manager.NeedsRestart());
}

// NeedsRestart compares what the current switches, order and start-up values would run with what
// does run, so undoing a change also takes away the need.
TEST_F(VHModRoot, ARestartIsNeededWhenTheRunningFoldersOrderOrStartupValuesChange)
{
    Write("Mods/A/mod.ini", "[Mod]\nId = a\nDefaultOn = 1\n");
    Write("Mods/B/mod.ini", "[Mod]\nId = b\nDefaultOn = 1\n");
    Write("Mods/C/mod.ini", "[Mod]\nId = c\n");
    Write("Mods/B/config.ini", "[Walls]\nType = toggle\nStartup = 1\n[Speed]\nDefault = 3\n");
    VHModManager manager;
    Start(manager);
    EXPECT_FALSE(manager.NeedsRestart());
    manager.Move(0, 1);
    EXPECT_TRUE(manager.NeedsRestart()) << "two independent running mods swapped";
    // Puts the order back, so that the next checks depend on the setting alone. Option 0 of B is
    // Walls, option 1 is Speed, in the order of its config.ini.
    manager.Move(1, 0);
    manager.SetOption(1, 1, "7");
    EXPECT_FALSE(manager.NeedsRestart()) << "a setting that is not for the start";
    manager.SetOption(1, 0, "1");
    EXPECT_TRUE(manager.NeedsRestart()) << "a start-up setting";
    manager.SetOption(1, 0, "0");
    manager.SetEnabled(2, true);
    EXPECT_TRUE(manager.NeedsRestart()) << "a mod switched on";
    manager.SetEnabled(2, false);
    manager.SetEnabled(0, false);
    manager.SetEnabled(1, false);
    // With nothing switched on the resolved list is empty while two mods still run; an empty
    // result must count as a difference.
    EXPECT_TRUE(manager.NeedsRestart()) << "every mod switched off";
    // Past-the-end indexes change nothing.
    manager.SetEnabled(9, true);
    manager.Move(0, 9);
    EXPECT_EQ(manager.mMods.size(), 3u);
}

TEST(VHModManagerTest, MoveTakesTheModOutAndInsertsItInTheShortenedList)
{
    VHModManager manager;
    manager.mMods = {Mod("a", {}), Mod("b", {}), Mod("c", {})};
    // The target index refers to the list after removal: taking a out leaves b, c, and index 2 is
    // then the end, which gives b, c, a.
    manager.Move(0, 2);
    Lines order;
    for (const VHMod& mod : manager.mMods)
        order.push_back(mod.mID);
    EXPECT_EQ(order, (Lines{"b", "c", "a"}));
}

// The mod's own folder comes first in the list of roots, then the used folders in their order,
// each ending in a backslash so that a file name can be appended directly.
TEST(VHModManagerTest, AModsRootsAreItsFolderThenItsUsedFolders)
{
    VHMod mod;
    mod.mPath = "C:\\Root\\Mods\\A\\";
    mod.mUsedFolders = {"Extra", "More"};
    EXPECT_EQ(mod.GetRoots(), (Lines{"C:\\Root\\Mods\\A\\", "C:\\Root\\Mods\\A\\Extra\\",
                                     "C:\\Root\\Mods\\A\\More\\"}));
    VHModManager manager;
    manager.mRunning = {mod};
    // Works on the manager's copies in mRunning; the local mod keeps its folders.
    manager.ClearLayers();
    EXPECT_TRUE(manager.mRunning[0].mUsedFolders.empty());
}

TEST(VHModManagerTest, OnlyPlainNamesMayBeJoinedToAPath)
{
    // Beside separators and the two dot names, a drive prefix, wildcards, control characters and
    // the empty name are refused.
    for (const char* const name : {"", ".", "..", "a\\b", "a/b", "C:x", "*", "a?", "\t"})
        EXPECT_FALSE(VHModIsPlainName(name)) << name;
    // Dots are refused only as the whole name, so "..dots" passes. The byte 0xC4 is negative where
    // char is signed, so a control-character test on plain char would wrongly refuse it.
    for (const char* const name : {"A", "my mod", "..dots", "v1.2", "\xC4"})
        EXPECT_TRUE(VHModIsPlainName(name)) << name;
}

} // namespace
