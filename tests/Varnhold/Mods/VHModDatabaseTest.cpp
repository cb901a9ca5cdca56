// The mods' start sequence and their view of the database: the running mods' Data folders lead the
// search path (a later mod first), each running mod's texts are read and its scripts run, a
// failing script leaves its mod and the mods that require it out with one message box and the
// others run again from fresh states, and a changed table reaches the database readers as a
// memory file.
#include "VHModManager.h"

#include "VHModDatabase.h"
#include "VHModStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatMessage.h"
#include "UResourceFile.h"
#include "UString.h"
#include "UWideString.h"
#include "VHDataRootMods.h"
#include "VHDbDataRoot.h"
#include "VHDbFindFile.h"
#include "VHModTestSupport.h"
#include "VHSmallTables.h"

// Last: the seam's VHMod() hides the record's name.
#include "VHModsHost.h"

namespace {

using Lines = std::vector<std::string>;

// Filled by RecordBox, one entry for each message box a test raises. It lives at file level
// because the handler is a plain function without a fixture to write to, so SetUp has to empty it
// before each test.
std::vector<std::string> sBoxes;

// Joins the box's parts as title, flags in decimal and text, with a bar between them, so that one
// string comparison checks a whole box. A box with flags 16 reads "Varnhold: mod|16|The mod ...".
void RecordBox(const char* const title, const char* const text, const uint32_t flags)
{
    sBoxes.push_back(std::string(title) + "|" + std::to_string(flags) + "|" + text);
}

// Runs the mod system against a temporary root filled with the mods of VHDataRootMods. The
// database and the manager are globals, so whatever a test sets in them lasts until TearDown
// resets them. A test that calls OpenTables also installs the mod system, and ends with
// VHRemoveMods itself, because TearDown does not do that.
class VHModDatabaseTest : public VHModRoot
{
protected:
    // The database tables of the test data root in `data`, as the mods' search path, with the
    // mods found and the mod system installed; the path is the database's.
    static FSPath* OpenTables(VHDbDataRoot::Folder& data)
    {
        for (const auto& [name, text] : VHDbDataRoot::TableTexts())
            data.Write(name, text);
        FSPath* const path = new FSPath();
        path->AddDirectory(FSFileSpec(data.GameFolder()), true);
        gModDatabase.mSearchPath = path;
        // Set by hand, because the tests that open tables this way never go through
        // VHModAddDataDirectories.
        gModDatabase.mModsFound = true;
        VHInstallMods();
        return path;
    }
    void SetUp() override
    {
        // The base comes first: Write and mRoot below work on the root it prepares.
        VHModRoot::SetUp();
        for (const auto& [name, text] : VHDataRootMods::ModFiles())
            Write(name, text);
        ::setenv("VH_DATA_ROOT", mRoot.mNative.c_str(), 1);
        sBoxes.clear();
        // The handler in place until now is kept, so that TearDown can put it back and later tests
        // do not report into sBoxes.
        mHandler = PlatMessageSetHandler(&RecordBox);
    }
    void TearDown() override
    {
        PlatMessageSetHandler(mHandler);
        // The globals are emptied while the root still exists; the base's TearDown comes last, as
        // its SetUp came first.
        gModDatabase.Reset();
        gModManager = VHModManager();
        ::unsetenv("VH_DATA_ROOT");
        VHModRoot::TearDown();
    }
    // The folders of a path, each relative to the root.
    Lines Folders(const FSPath& path) const
    {
        Lines folders;
        const std::string root = GameRoot();
        for (unsigned long i = 0; i < path.GetDirectoryCount(); ++i) {
            FSFileSpec folder;
            path.GetDirectory(i, folder);
            // Volume and directory together make the full path with its closing backslash, which
            // is why the expected names end in one, as in "Mods\\B\\Data\\".
            std::string name = std::string(static_cast<const char*>(folder.GetVolume())) +
                               static_cast<const char*>(folder.GetDirectory());
            // Only a leading root is cut off. A folder outside the root keeps its full name, so it
            // would show up in a failed comparison instead of passing for one of the root's.
            if (name.compare(0, root.size(), root) == 0)
                name.erase(0, root.size());
            folders.push_back(name);
        }
        return folders;
    }
    // The log's lines after the resolution's (the first line after the last "NOT RUNNING  ").
    Lines LogAfterResolution() const
    {
        const Lines log = LogLines();
        auto start = log.begin();
        // The loop does not stop at the first match, so the last matching line decides; a log
        // without a match is returned whole. The pattern's leading blanks matter: a script failure
        // is logged as "F: NOT RUNNING, ...", which does not start with them, so the lines of a
        // failed run stay in the result.
        for (auto line = log.begin(); line != log.end(); ++line)
            if (line->rfind("  NOT RUNNING  ", 0) == 0 || line->rfind("WindowTitle", 0) == 0)
                start = line + 1;
        return Lines(start, log.end());
    }

    // The message handler from before the test, null until SetUp has run.
    PlatMessageHandler mHandler = nullptr;
};

// Covers the order of the search path, the narrower list of folders that may bring map scripts,
// the lookup of single files, and what a second path gets.
TEST_F(VHModDatabaseTest, TheRunningModsDataFoldersLeadThePathALaterModFirst)
{
    Write("config.ini", "[Mods]\nA=1\nB=1\nC=1\n");
    // Gives the cosmetic mod a map script, so that the log has a reason to say it is not read.
    Write("Mods/C/Data/Random Map Scripts/x.rmv", "");
    // The start keeps a reference on the first path.
    FSPath* const path = new FSPath();
    // The game's own folder is added before the mods' and must still end up last, which shows that
    // theirs are put in front of it and not appended.
    path->AddDirectory(FSFileSpec(UString((GameRoot() + "Data\\").c_str())), true);
    VHModAddDataDirectories(path);
    EXPECT_EQ(Folders(*path),
              (Lines{"Mods\\C\\Data\\", "Mods\\B\\Data\\", "Mods\\A\\Data\\", "Data\\"}));
    EXPECT_EQ(VHModDataFolders(),
              (Lines{GameRoot() + "Mods\\B\\Data\\", GameRoot() + "Mods\\A\\Data\\"}))
        << "a cosmetic mod's folder is searched but brings no map script";
    std::string found;
    ASSERT_TRUE(VHModFindDataFile("readme.txt", found));
    EXPECT_EQ(found, GameRoot() + "Mods\\A\\Data\\readme.txt");
    // A gets its t.lua only now, after the start, and B's must still win.
    Write("Mods/A/Data/t.lua", "");
    ASSERT_TRUE(VHModFindDataFile("t.lua", found));
    EXPECT_EQ(found, GameRoot() + "Mods\\B\\Data\\t.lua") << "B's folder is searched first";
    EXPECT_FALSE(VHModFindDataFile("Random Map Scripts", found)) << "a folder is no file";
    EXPECT_FALSE(VHModFindDataFile("nothing.txt", found));
    const Lines log = LogLines();
    // The log names the folders in running order, A, B, C, while the path holds them as C, B, A:
    // each later one goes ahead of those before it.
    EXPECT_EQ(
        Lines(log.end() - 4, log.end()),
        (Lines{"A: its Data folder is searched ahead of the game's",
               "B: its Data folder is searched ahead of the game's",
               "C: its Data\\Random Map Scripts are not read: a cosmetic mod brings no map script",
               "C: its Data folder is searched ahead of the game's"}));
    // A second path gets the same folders; the start does not run again.
    FSPath second;
    // This path never got the game's folder, so it holds the three mods' folders and nothing else.
    VHModAddDataDirectories(&second);
    EXPECT_EQ(Folders(second), (Lines{"Mods\\C\\Data\\", "Mods\\B\\Data\\", "Mods\\A\\Data\\"}));
    // Four more lines are the same four as above, logged for the second path. A repeated start
    // would add its own lines about texts and scripts as well.
    EXPECT_EQ(LogLines().size(), log.size() + 4);
    EXPECT_TRUE(sBoxes.empty());
    // Gives up only the test's own reference; deleting the path would pull it from under the
    // start, which still holds one.
    path->Dereference();
}

TEST_F(VHModDatabaseTest, EachRunningModsTextsAreReadAndItsScriptsRunOnce)
{
    Write("config.ini", "[Mods]\nA=1\nB=1\n");
    // Without a path there is nothing to add folders to, but the start still runs and the folder
    // lines are still logged.
    VHModAddDataDirectories(nullptr);
    // The time a mod's scripts took appears as #, so the comparison does not depend on the
    // machine's speed. B reports 0 new strings although it sets "a_greeting" too, because A, read
    // before it, had already made that key a string.
    EXPECT_EQ(
        LogAfterResolution(),
        (Lines{
            "A\\Strings\\0409.txt:4: not a line \"key = text\", left out",
            "A\\Strings\\0409.txt: \"a_greeting\" is a new string (32818): no string had that key",
            "A\\Strings\\0409.txt: 2 text(s) by key, 1 of them new strings, 1 new by their own "
            "numbers",
            "A: A says\tnil\ttrue", "A: listens for players_created", "A: its main.lua ran",
            "A: its scripts took # ms",
            "B\\Strings\\0409.txt: 2 text(s) by key, 0 of them new strings, 0 new by their own "
            "numbers",
            "B: A.lua", "B: a/x.lua", "B: b.lua", "B: its 3 Lua file(s) ran",
            "B: its scripts took # ms",
            // The root has no interface tables to add the Mods page to.
            "the Mods page is not shown: the table dbuicontrols cannot be read",
            "A: its Data folder is searched ahead of the game's",
            "B: its Data folder is searched ahead of the game's"}));
    EXPECT_TRUE(sBoxes.empty());
    // The texts answer through the resource file's hook: B replaced A's new string.
    ASSERT_NE(UResourceFile::sStringOverride, nullptr);
    UWideString text;
    ASSERT_TRUE(UResourceFile::sStringOverride(32818, text));
    EXPECT_STREQ(static_cast<const char*>(text), "Hello from B");
    ASSERT_TRUE(UResourceFile::sStringOverride(40000, text));
    EXPECT_STREQ(static_cast<const char*>(text), "Bye");
    ASSERT_TRUE(UResourceFile::sStringOverride(30145, text)) << "B replaced a built-in text";
    EXPECT_STREQ(static_cast<const char*>(text), "Dawn Age of B");
    EXPECT_FALSE(UResourceFile::sStringOverride(30158, text)) << "a built-in text no mod set";
    // Keys are found whatever their case: the mod's file spells this one in lower case.
    EXPECT_EQ(VHModFindString("A_GREETING"), 32818);
    EXPECT_EQ(VHModGetStringKey(40000), "farewell");
}

// F fails while it runs, after A has finished and before B has begun. G requires F, so it falls
// out with it.
TEST_F(VHModDatabaseTest, AFailingScriptLeavesItsModAndItsRequirersOutAndTheOthersRunAgain)
{
    Write("config.ini", "[Mods]\nA=1\nF=1\nG=1\nB=1\n");
    VHModAddDataDirectories(nullptr);
    const std::string english = "A\\Strings\\0409.txt";
    // What A logs in one complete run. It is expected twice, word for word: "a_greeting" is again
    // a new string with the number 32818 in the second run, which holds only if the first run's
    // strings were forgotten in between.
    const Lines runA = {
        english + ":4: not a line \"key = text\", left out",
        english + ": \"a_greeting\" is a new string (32818): no string had that key",
        english + ": 2 text(s) by key, 1 of them new strings, 1 new by their own numbers",
        "A: A says\tnil\ttrue",
        "A: listens for players_created",
        "A: its main.lua ran",
        "A: its scripts took # ms"};
    Lines expected = runA;
    expected.insert(expected.end(),
                    {"F: F starts",
                     "F: NOT RUNNING, its script failed: F/main.lua:2: F fails on purpose",
                     "G: NOT RUNNING, it requires f, which is not running"});
    // The second run begins with A again. "F starts" does not come back, since F and G are already
    // out, and B runs here for the first time.
    expected.insert(expected.end(), runA.begin(), runA.end());
    expected.insert(expected.end(),
                    {"B\\Strings\\0409.txt: 2 text(s) by key, 0 of them new strings, 0 new by "
                     "their own numbers",
                     "B: A.lua", "B: a/x.lua", "B: b.lua", "B: its 3 Lua file(s) ran",
                     "B: its scripts took # ms",
                     "the Mods page is not shown: the table dbuicontrols cannot be read",
                     "A: its Data folder is searched ahead of the game's",
                     "B: its Data folder is searched ahead of the game's"});
    EXPECT_EQ(LogAfterResolution(), expected);
    // One box covers both mods: F with its error, and G only in the list of those left out with
    // it.
    EXPECT_EQ(sBoxes,
              (Lines{"Varnhold: mod|16|The mod \"Mod F\" has a problem and is left out of this "
                     "game:\n\nF/main.lua:2: F fails on purpose\n\nThe mods that require it are "
                     "left out with it:\n    Mod G"}));
    // Each mod left out keeps its own reason: the script's error for F, the missing requirement
    // for G. A mod that runs has an empty one.
    EXPECT_EQ(gModDatabase.GetFailure("f"), "F/main.lua:2: F fails on purpose");
    EXPECT_EQ(gModDatabase.GetFailure("g"), "it requires f, which is not running");
    EXPECT_EQ(gModDatabase.GetFailure("a"), "");
    EXPECT_EQ(gModManager.FindActive("f"), nullptr);
    EXPECT_NE(gModManager.FindActive("b"), nullptr);
}

// With nobody requiring F, the text ends right after the error, without the heading or blank lines
// of the list.
TEST_F(VHModDatabaseTest, AFailureWithoutRequirersShowsNoRequirerPart)
{
    Write("config.ini", "[Mods]\nF=1\n");
    VHModAddDataDirectories(nullptr);
    EXPECT_EQ(sBoxes,
              (Lines{"Varnhold: mod|16|The mod \"Mod F\" has a problem and is left out of this "
                     "game:\n\nF/main.lua:2: F fails on purpose"}));
}

// An empty stem means that the name is no table file. That covers a name without the extension,
// one with a longer extension such as "x.data", and ".dat" alone. Both kinds of slash separate
// folders.
TEST(VHModTableStemTest, TheStemIsTheLastPartWithoutDatInLowerCase)
{
    const std::pair<const char*, const char*> cases[] = {{"dbobjects.dat", "dbobjects"},
                                                         {"Db\\DBObjects.Dat", "dbobjects"},
                                                         {"a/b\\dbobjects.DAT", "dbobjects"},
                                                         {".dat", ""},
                                                         {"dbobjects", ""},
                                                         {"x.data", ""}};
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(VHModTableStem(name), stem) << name;
}

// Follows one change from the table in memory through the file lookup to the reader that loads it.
TEST_F(VHModDatabaseTest, AChangedTableReachesTheReaderAsAMemoryFileAndAnUnchangedOneDoesNot)
{
    VHDbDataRoot::Folder data;
    FSPath* const path = OpenTables(data);
    std::string error;
    EXPECT_EQ(gModDatabase.GetTable("nosuch", error), nullptr);
    EXPECT_EQ(error, "there is no table nosuch");
    VHModTable* const table = gModDatabase.GetTable("dbstartingresources", error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_EQ(gModDatabase.GetTable("DBStartingResources", error), table) << "opened once";
    FSFileSpec* file = nullptr;
    // Opening a table is not enough to replace its file; until a value is set, the lookup leaves
    // the game's file in use.
    EXPECT_FALSE(gModDatabase.FindFile("db\\dbstartingresources.dat", file)) << "not changed";
    std::string refusal;
    ASSERT_TRUE(table->Set(0, "mFood", 0, VHModValue::Number(4321), refusal)) << refusal;
    ASSERT_TRUE(table->mChanged);
    // This is the readers' own lookup, which reaches the mods' database because OpenTables
    // installed the mod system. The file it hands out belongs to the caller, hence the delete
    // below.
    ASSERT_EQ(VHDbFindFile(path, UString("db\\dbstartingresources.dat"), file), keseOK);
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> image;
    table->Save(image);
    unsigned long length = 0;
    file->GetLength(length);
    EXPECT_EQ(length, image.size()) << "the memory file is as long as the image";
    ASSERT_EQ(VHStartingResources::Load(file), keseOK);
    ASSERT_FALSE(VHStartingResources::sTable.empty());
    EXPECT_EQ(VHStartingResources::sTable.front()->mFood, 4321);
    // The loaded rows are in a static table, which would otherwise keep the changed food for later
    // tests.
    VHStartingResources::Unload();
    delete file;
    VHRemoveMods();
}

// Sets values on table rows and asks for them through the host, which knows ids, unit types and
// places instead of rows.
TEST_F(VHModDatabaseTest, TheScriptsTechnologiesOwnNumbersAndEpochsAnswerTheGame)
{
    VHDbDataRoot::Folder data;
    OpenTables(data);
    VHModHost& host = VHMod();
    std::string error;
    VHModTable* const tech = gModDatabase.GetTable("dbtechtree", error);
    ASSERT_NE(tech, nullptr) << error;
    ASSERT_GE(tech->mRows.size(), 3u);
    // The ids are read from the rows, so the test does not depend on which technologies the tables
    // begin with.
    const long a = VHModNumberOf(*tech, 0, "mID");
    const long b = VHModNumberOf(*tech, 1, "mID");
    const long c = VHModNumberOf(*tech, 2, "mID");
    // Three different cases: the first technology gets a list, the second an empty one, and the
    // third no list but a mark.
    tech->SetOwnList(0, {b, c});
    tech->SetOwnList(1, {});
    tech->SetOwnMark(2, true);

    // Prerequisites: a script's list replaces the game's, an empty one too; dependents follow.
    std::vector<long> list{99};
    EXPECT_TRUE(host.GetPrerequisites(a, list));
    EXPECT_EQ(list, (std::vector<long>{b, c}));
    list = {99};
    EXPECT_TRUE(host.GetPrerequisites(b, list));
    EXPECT_TRUE(list.empty()) << "a script's empty list replaces the game's";
    list = {99};
    EXPECT_FALSE(host.GetPrerequisites(c, list));
    EXPECT_EQ(list, (std::vector<long>{99})) << "no script set it";
    host.GetDependents(c, list);
    // The first technology's new list names c, so it is a dependent of c, and the marker is gone.
    // No script's list names a, so the next call leaves its marker in place.
    EXPECT_EQ(list, (std::vector<long>{a}));
    list = {99};
    host.GetDependents(a, list);
    EXPECT_EQ(list, (std::vector<long>{99}));
    bool flag = false;
    host.GetHasNoEpoch(c, flag);
    EXPECT_TRUE(flag);
    flag = false;
    host.GetHasNoEpoch(a, flag);
    EXPECT_FALSE(flag);

    // Own numbers: a unit's by its type, a technology's by its id, an effect's by its place.
    VHModTable* const objects = gModDatabase.GetTable("dbobjects", error);
    ASSERT_NE(objects, nullptr) << error;
    VHModTable* const effects = gModDatabase.GetTable("dbeffects", error);
    ASSERT_NE(effects, nullptr) << error;
    ASSERT_GE(objects->mRows.size(), 2u);
    ASSERT_GE(effects->mRows.size(), 2u);
    std::string refusal;
    ASSERT_TRUE(objects->Set(1, "goal_queues", 0, VHModValue::Number(3), refusal)) << refusal;
    // A fractional number keeps its fraction through the host (a work radius of two and a half).
    ASSERT_TRUE(objects->Set(1, "work_radius", 0, VHModValue::Number(2.5), refusal)) << refusal;
    ASSERT_TRUE(effects->Set(1, "run_on_load", 0, VHModValue::Number(1), refusal)) << refusal;
    // Rows need not be in the order of their ids, so the values go by id. If a were 5 and b 3, row
    // 1 would get the 0 and row 0 the 2, and the first key would have to be 5. The smaller id is
    // the one with 0, so a search that merely took the smallest key would fail.
    const long low = std::min(a, b);
    const long high = std::max(a, b);
    ASSERT_TRUE(
        tech->Set(low == a ? 0 : 1, "computer_first_goal", 0, VHModValue::Number(0), refusal));
    ASSERT_TRUE(
        tech->Set(high == a ? 0 : 1, "computer_first_goal", 0, VHModValue::Number(2), refusal));
    // Comes after the Set calls, because it collects the numbers the lookups below answer from.
    gModDatabase.ReadOwnNumbers();
    const long unitType = VHModNumberOf(*objects, 1, "mUnitType");
    EXPECT_EQ(host.GetUnitNumber(unitType, kVHModOwnGoalQueues), 3);
    EXPECT_EQ(host.GetUnitNumber(unitType, kVHModOwnWorkRadius), 2.5);
    for (size_t row = 0; row < objects->mRows.size(); ++row) {
        const long other = VHModNumberOf(*objects, row, "mUnitType");
        // Compares types and not rows, since the numbers are kept by unit type and another row of
        // the same type would rightly answer 3.
        if (other != unitType) {
            EXPECT_EQ(host.GetUnitNumber(other, kVHModOwnGoalQueues), 0) << other;
            EXPECT_EQ(host.GetUnitNumber(other, kVHModOwnWorkRadius), 0) << other;
        }
    }
    double number = 0;
    EXPECT_TRUE(VHModGetOwnNumber(kVHModOwnRunOnLoad, 1, number));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(VHModGetOwnNumber(kVHModOwnRunOnLoad, 0, number));
    // The event table asks the host by table and field name: the number of the row, the fallback
    // for a row without one and for a name of another table.
    EXPECT_EQ(host.GetOwnNumber("dbeffects", 1, "run_on_load", 7.0), 1.0);
    EXPECT_EQ(host.GetOwnNumber("dbeffects", 0, "run_on_load", 7.0), 7.0);
    EXPECT_EQ(host.GetOwnNumber("dbobjects", 1, "run_on_load", 7.0), 7.0);
    EXPECT_EQ(host.GetOwnNumber("dbeffects", 1, "no_such_number", 7.0), 7.0);
    EXPECT_EQ(host.GetOwnNumber("dbobjects", unitType, "goal_queues", 0.0), 3.0);
    long key = -1;
    ASSERT_TRUE(VHModFirstOwnNumberKey(kVHModOwnComputerFirstGoal, key));
    EXPECT_EQ(key, high) << "the smallest key whose number is not 0";
    // The computer player asks through the host: the same key; a kind without any number, or
    // outside the kinds, leaves the key as it was.
    long asked = 14020;
    EXPECT_TRUE(host.FirstOwnNumberKey(kVHModOwnComputerFirstGoal, asked));
    EXPECT_EQ(asked, high);
    // A valid kind that no row has a number for, then the values just outside either end of the
    // range.
    for (const long kind : {static_cast<long>(kVHModOwnCanMoveInSpace), -1L,
                            static_cast<long>(kVHModOwnNumberCount)}) {
        asked = 14020;
        EXPECT_FALSE(host.FirstOwnNumberKey(kind, asked)) << kind;
        EXPECT_EQ(asked, 14020) << kind;
    }

    // Epochs the mods named and added.
    EXPECT_EQ(host.GetFirstEpoch(), 0) << "none set: the game's";
    // Written straight into the database here, without a script; the host reads the same members.
    gModDatabase.mFirstEpoch = 2;
    EXPECT_EQ(host.GetFirstEpoch(), 2);
    gModDatabase.mEpochNames[15] = "Space Age";
    gModDatabase.mEpochSources[15] = 13;
    std::string name;
    ASSERT_TRUE(host.GetEpochName(15, name));
    EXPECT_EQ(name, "Space Age");
    EXPECT_FALSE(host.GetEpochName(3, name));
    EXPECT_EQ(host.GetEpochNameID(15), kVHModLastStringID) << "an interface text";
    // The epoch's name can also be found by a key made from its number, and that gives the same
    // string id. An epoch no mod named has the id -1.
    EXPECT_EQ(VHModFindString("epoch_name_15"), kVHModLastStringID);
    EXPECT_EQ(host.GetEpochNameID(3), -1);
    EXPECT_EQ(host.GetEpochSource(15), 13);
    EXPECT_EQ(host.GetEpochSource(3), -1);
    UResourceFile resource;
    UResourceFile* const kept = gResource;
    // The original titles are read through the global resource file, so a local one takes its
    // place for these two calls. The old pointer has to go back before the local object ends, or
    // the global would point at a dead one.
    gResource = &resource;
    EXPECT_EQ(VHModGetOriginalEpochTitle(0), "Prehistoric Age");
    EXPECT_EQ(VHModGetOriginalEpochTitle(14), "");
    gResource = kept;

    // Clear forgets all of it.
    gModDatabase.Clear();
    list = {99};
    EXPECT_FALSE(host.GetPrerequisites(a, list));
    EXPECT_EQ(host.GetUnitNumber(unitType, kVHModOwnGoalQueues), 0);
    EXPECT_EQ(host.GetFirstEpoch(), 0);
    EXPECT_FALSE(host.GetEpochName(15, name));
    VHRemoveMods();
}

} // namespace
