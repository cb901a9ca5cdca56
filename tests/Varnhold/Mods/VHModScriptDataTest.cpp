// The scripts' data API: the kind globals find, count and walk rows; blocks make new rows from
// based_on and change rows, each refusal leaving the tables as they were (a new row whose block
// fails is taken back whole); fields are read and written by the per-field rules; list objects
// grow and shrink a row's list; and epochs are found by name, added, placed and taken out of the
// chain, which the tech tree then reads.
#include "VHModScriptData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHCivilizationFile.h"
#include "VHCivilizationManager.h"
#include "VHModCivilizationTags.h"
#include "VHModCivilizationCategories.h"
#include "VHModCivilizations.h"
#include "VHModPremadeCivilizations.h"
#include "VHModDatabase.h"
#include "VHModManager.h"
#include "VHModScript.h"
#include "VHModStrings.h"
#include "VHModTestSupport.h"
#include "VHPlayer.h"
#include "VHWorld.h"
#include "VHUnitRoles.h"

// Last: the seam's VHMod() hides the record's name (the fixture includes the seam last).
#include "VHModScriptDataFixture.h"

namespace {

// Scripts are judged by two results throughout: the error RunScript returns, empty when the script
// ran, and the lines Said collects from the log, where one vh.log call makes one line with its
// arguments parted by tabs. Here the kind globals are asked for rows in four ways: by walking, by
// find, by a call with a name, and by a place such as '#1'. The synthetic table holds Archer at
// place 0 and Galley at place 1, and names are matched without regard to case.
TEST_F(VHModScriptDataTest, KindsFindCountAndWalkTheirRows)
{
    ASSERT_EQ(
        RunScript("local names = {}\n"
                  "for row in unit:rows() do names[#names + 1] = row.mName end\n"
                  "vh.log(unit:count(), table.concat(names, ','), unit:find('galley'):index(),\n"
                  "  unit:find('nobody'), unit('ARCHER').mName, unit('#1').mName, "
                  "sound('wind'):name())\n"
                  "vh.log(sound('click').mSampleName, unit.find == unit.find)\n"),
        "");
    // find returns nil for an unknown name, whereas calling the kind with one still gives an
    // object, as a block on a new name needs. The refusals below show that such an object fails
    // once a field is read or written.
    EXPECT_EQ(Said(), (std::vector<std::string>{"2\tArcher,Galley\t1\tnil\tArcher\tGalley\twind",
                                                "click.wav\ttrue"}));
    // The last case is about a clash: the objects' table has a field called name and the row
    // object a method of that name, so the short spelling is refused and .mName is asked for.
    const std::pair<const char*, const char*> refused[] = {
        {"unit(5)", "a unit is named by its name: unit \"Name\""},
        {"local x = unit.size", "unit has rows(), count() and find(name), not size"},
        {"local x = unit('Nobody').mHitPoints", "there is no unit \"Nobody\""},
        {"unit('Nobody').mHitPoints = 3", "there is no unit \"Nobody\""},
        {"local x = unit('Archer').nosuch", "unit \"Archer\" has no field nosuch"},
        {"local x = unit('Archer'):name()",
         "unit \"Archer\": name is the thing's own name() and a field of the table: read the "
         "field by the layout's name, .mName"},
    };
    for (const auto& [script, text] : refused)
        EXPECT_EQ(RunScript(script), text) << script;
}

// In Lua unit 'X' { ... } is two calls, first the kind with the name, then the result with the
// block. based_on makes the block create a row; without it the block changes a row that is there.
TEST_F(VHModScriptDataTest, ABlockMakesANewRowFromItsBaseAndWritesItsFieldsOverIt)
{
    VHModTable& objects = Table("dbobjects");
    ASSERT_EQ(RunScript("local made = unit 'Archer II' { based_on = 'Archer', mHitPoints = 60 }\n"
                        "vh.log(made.mName, made.mHitPoints, made.mFamily, unit:count())\n"
                        "unit 'Archer II' { mFamily = 2 }\n"
                        "vh.log(unit('Archer II').mFamily)\n"),
              "");
    // Hit points come from the block, the family 0 from the copied Archer, and the count goes from
    // 2 to 3. The second block sets the family alone on the row just made.
    EXPECT_EQ(Said(), (std::vector<std::string>{"Archer II\t60\t0\t3", "2"}));
    ASSERT_EQ(objects.mRows.size(), 3u);
    EXPECT_EQ(objects.GetRowName(2), "Archer II");
    EXPECT_EQ(VHModNumberOf(objects, 2, "mHitPoints"), 60);
    // The changed mark shows that the script's edits reached the table object itself, beyond what
    // the row object reads back.
    EXPECT_TRUE(objects.mChanged);
}

TEST_F(VHModScriptDataTest, EveryRefusedBlockLeavesTheTablesExactlyAsTheyWere)
{
    // Images saves the tables that are open, so those the cases touch are opened before the
    // snapshot. Opened later, a table would appear as a new entry and the comparison would fail
    // for that reason alone.
    Table("dbobjects");
    Table("dbtechtree");
    Table("dbpremadecivs");
    const std::map<std::string, std::vector<uint8_t>> before = Images();
    // The cases run from wrong names through wrong directives to wrong fields. In the premade_civ
    // case the table has one row at #0, so the next free place is #1 and the asked #5 is refused.
    // hit_points and mHitPoints are the table's and the layout's spelling of one field, so a block
    // giving both has two values for it.
    const std::pair<const char*, const char*> cases[] = {
        {"unit 'New' { mHitPoints = 3 }",
         "unit \"New\": there is no unit of that name (a new one says based_on = \"the unit it "
         "is a copy of\")"},
        {"unit 'New' { based_on = 'Nobody' }",
         "unit \"New\": based_on = \"Nobody\": there is no unit of that name"},
        {"unit 'New' { based_on = {} }", "unit \"New\": based_on is a unit's name"},
        {"unit 'New' { based_on = technology('tech1000') }",
         "a row of dbtechtree where one of dbobjects belongs"},
        {"unit 'New' (5)", "unit \"New\": a block is a table of fields, { name = value, ... }"},
        {"unit 'Archer' { based_on = 'Galley' }",
         "unit \"Archer\" is there already: a block that changes it has no based_on"},
        {"unit 'New' { based_on = 'Archer', costs_of = 'x' }",
         "unit \"New\": costs_of is a technology's"},
        {"technology 'tech1000' { stats_of = 'Archer' }",
         "technology \"tech1000\": stats_of is a unit's"},
        {"unit 'New' { based_on = 'Archer', nosuch = 1 }", "unit \"New\": no field nosuch"},
        {"unit 'New' { based_on = 'Archer', mName = 'x' }",
         "unit \"New\": a block does not set mName, the thing's own name (the name the block is "
         "on)"},
        {"unit 'New' { based_on = 'Archer', hit_points = 1, mHitPoints = 2 }",
         "unit \"New\": hit_points and mHitPoints are one field"},
        {"unit '#9' { based_on = 'Archer' }",
         "unit \"#9\": a new thing's name is not empty and does not start with # (a place)"},
        {"premade_civ '#5' { based_on = '#0' }",
         "premade_civ \"#5\": a premade_civ has no name of its own: a new one is named by the "
         "place it takes, \"#1\""},
        {"unit 'Archer' { stats_of = 'Archer' }",
         "unit \"Archer\": stats_of names the thing itself"},
        {"unit 'Archer' { stats_of = 'Nobody' }", "unit \"Archer\": stats_of: no unit \"Nobody\""},
        // A new row whose block fails at any field is taken back whole.
        {"unit 'New' { based_on = 'Archer', mHitPoints = 'x' }",
         "unit \"New\": hit_points takes a number"},
        {"unit 'New' { based_on = 'Archer', mHitPoints = 5, mFamily = {} }",
         "unit \"New\": mFamily is one value, not a list"},
        {"unit 'New' { based_on = 'Archer', epoch = unit('Galley'), mHitPoints = 5 }",
         "unit \"New\": epoch: an epoch is given as itself, as vh.epochs.bronze"},
        {"unit 'New' { based_on = 'Archer', stats_of = 'Nobody', mHitPoints = 5 }",
         "unit \"New\": stats_of: no unit \"Nobody\""},
    };
    for (const auto& [script, text] : cases) {
        EXPECT_EQ(RunScript(script), text) << script;
        // The whole saved bytes are compared, so a new row left behind or one field half changed
        // is found even when the error text is right. Every case starts from the same tables
        // because the one before it changed nothing.
        EXPECT_EQ(Images(), before) << script;
    }
}

// Three layers make the row: the Archer copied by based_on, the Galley's statistics over it, then
// the block's own fields. Hit points go from the Archer's 45 to 300, and the family ends at 7.
TEST_F(VHModScriptDataTest, StatsOfCopiesAnotherUnitsStatisticsAndLogsTheCount)
{
    VHModTable& objects = Table("dbobjects");
    ASSERT_EQ(RunScript("local made = unit 'Boat' { based_on = 'Archer', stats_of = 'Galley', "
                        "mFamily = 7 }\n"),
              "");
    ASSERT_EQ(objects.mRows.size(), 3u);
    EXPECT_EQ(VHModNumberOf(objects, 2, "mHitPoints"), 300);
    EXPECT_EQ(VHModNumberOf(objects, 2, "mFamily"), 7)
        << "the block's fields go over the copied ones";
    const std::vector<std::string> log = LogLines();
    bool found = false;
    // Matched up to the opening bracket, since the number of copied fields that follows depends on
    // the table's layout.
    for (const std::string& line : log)
        found = found || line.rfind("M1: unit \"Boat\" takes the stats of Galley (", 0) == 0;
    EXPECT_TRUE(found);
}

// A row object kept in a script variable holds on to the row's serial, not its place. Making
// another row leaves the Galley's object valid; removing the Galley makes each later read through
// it an error instead of a read of whatever row stands there.
TEST_F(VHModScriptDataTest, ARowObjectFollowsItsRowBySerialAndRefusesOnceRemoved)
{
    ASSERT_EQ(RunScript("local galley = unit('Galley')\n"
                        "local first = unit 'First' { based_on = 'Archer' }\n"
                        "vh.log(galley.mName, galley:index())\n"
                        "galley:remove()\n"
                        "vh.log(pcall(function() return galley.mHitPoints end))\n"
                        "vh.log(unit:count())\n"),
              "");
    const std::vector<std::string> said = Said();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "Galley\t1");
    // pcall returns false and the message, and vh.log joins them with a tab. The message is
    // searched for, as its start names the place in the script.
    EXPECT_NE(said[1].find("false\t"), std::string::npos);
    EXPECT_NE(said[1].find("dbobjects: this row was removed"), std::string::npos) << said[1];
}

// Two scripts run as two mods, M1 and M2, in that order. The second builds on a row of the first,
// removes another and changes a third, which covers what a later mod may do to an earlier one's
// rows.
TEST_F(VHModScriptDataTest, RowsOfTwoModsStandInLoadOrderWithSerialsThatStay)
{
    VHModTable& objects = Table("dbobjects");
    ASSERT_EQ(RunScript("unit 'First A' { based_on = 'Archer', mHitPoints = 1 }\n"
                        "unit 'First B' { based_on = 'Galley', mHitPoints = 2 }\n"),
              "");
    ASSERT_EQ(RunScript("local b = unit('First B')\n"
                        "unit 'Second' { based_on = 'First A', mHitPoints = 3 }\n"
                        "unit('First A'):remove()\n"
                        // The row object still names its row after a row before it went.
                        "vh.log(b.mName, b.mHitPoints, unit('Second').mHitPoints)\n"
                        "unit 'First B' { mHitPoints = 20 }\n"),
              "");
    // The 2 is read before the block sets 20 on the same row; the final value is checked in the
    // table at the end.
    EXPECT_EQ(Said().back(), "First B\t2\t3");
    // The rows in load order, each with its serial; the removed row is found no more.
    const long archer = objects.FindRow("Archer");
    const long galley = objects.FindRow("Galley");
    // Places are looked up after the removal, because taking out First A may move the rows behind
    // it. The assertions ask for the order alone, not for fixed places.
    const long firstB = objects.FindRow("First B");
    const long second = objects.FindRow("Second");
    EXPECT_EQ(objects.FindRow("First A"), -1);
    ASSERT_EQ(archer, 0);
    ASSERT_EQ(galley, 1);
    ASSERT_GT(firstB, galley);
    ASSERT_GT(second, firstB);
    // The serial is read from the row at a place; the checks below go the other way with
    // FindRowBySerial, so a place and its serial must agree in both directions.
    const auto serial = [&objects](const long row) {
        return objects.mRows[static_cast<size_t>(row)].mSerial;
    };
    EXPECT_LT(serial(galley), serial(firstB));
    EXPECT_LT(serial(firstB), serial(second)) << "serials follow the rows' making";
    EXPECT_EQ(objects.FindRowBySerial(serial(second)), second);
    EXPECT_EQ(objects.FindRowBySerial(serial(firstB)), firstB);
    EXPECT_EQ(VHModNumberOf(objects, static_cast<size_t>(firstB), "mHitPoints"), 20)
        << "a block by name changes the row";
}

TEST_F(VHModScriptDataTest, FieldsAreReadAndWrittenByTheirRules)
{
    VHModTable& objects = Table("dbobjects");
    // Fields that stand for something else have a name of their own: epoch for mEpoch, obsolete
    // for mObsoleteEpoch, prerequisites for the numbered fields. The raw names are refused, since
    // a plain number there would pass by the checks. A number in a prerequisites list is an id, so
    // 2 is recognised as an epoch and refused while 2000, used below, is taken.
    const std::pair<const char*, const char*> refused[] = {
        {"unit('Archer').mHitPoints = nil",
         "unit \"Archer\": mHitPoints is a number, true / false or a text, not a nil"},
        {"unit('Archer').mHitPoints = 'many'", "unit \"Archer\": hit_points takes a number"},
        {"unit('Archer').mEpoch = 2",
         "unit \"Archer\": a unit's epoch is an epoch: write epoch = an epoch, or nil for none"},
        {"local x = unit('Archer').mEpoch", "a unit's epoch is an epoch: read epoch"},
        {"unit('Archer').roles = 'farm'",
         "unit \"Archer\": roles is a list of role names, { \"farm\", ... }"},
        {"unit('Archer').roles = { 'no_such_role' }",
         "unit \"Archer\": there is no role \"no_such_role\""},
        {"technology('tech1000').mPrerequisite1 = 5",
         "technology \"tech1000\": a tech's prerequisites are one list: write prerequisites = { "
         "... }"},
        {"technology('tech1000').mObsoleteEpoch = 5",
         "technology \"tech1000\": the epoch a tech is obsolete from is an epoch: write obsolete "
         "= an epoch, or nil for never"},
        {"technology('tech1000').prerequisites = { 'nothing' }",
         "technology \"tech1000\": there is no technology \"nothing\" to be a prerequisite"},
        {"technology('tech1000').prerequisites = { 2 }",
         "technology \"tech1000\": 2 is an epoch, which is no prerequisite: a tech is available "
         "from its own epoch on (epoch = vh.epochs.bronze)"},
        {"vh.epochs['1_age'].prerequisites = { 1, 2, 3, 4, 5 }",
         "technology \"Epoch 1 Age\": an epoch has 4 prerequisites at most"},
        {"vh.epochs['1_age'].mNextEpoch = 3",
         "technology \"Epoch 1 Age\": an epoch's place is set with epoch:after(other), "
         "epoch:before(other) or epoch:remove()"},
        {"technology('tech1001').mID = 1000",
         "technology \"tech1001\": id 1000 is technology \"tech1000\"'s: a technology's id is its "
         "own"},
    };
    // Opened before the snapshot so that the refused technology writes are compared as well; the
    // objects' table is open already.
    Table("dbtechtree");
    const std::map<std::string, std::vector<uint8_t>> all = Images();
    for (const auto& [script, text] : refused) {
        EXPECT_EQ(RunScript(script), text) << script;
        EXPECT_EQ(Images(), all) << script;
    }
    // The row's place before the script. The script compares it with index() after epoch = nil to
    // show that taking the epoch away leaves the row where it stands.
    const long placed = Table("dbtechtree").FindRow("tech3000");
    ASSERT_EQ(RunScript("local a = unit('Archer')\n"
                        "a.hit_points = 77\n"
                        "a.epoch = vh.epochs['4_age']\n"
                        "vh.log(a.mHitPoints, a.epoch:name())\n"
                        "a.epoch = nil\n"
                        "vh.log(a.epoch)\n"
                        "local t = technology('tech3000')\n"
                        "vh.log(table.concat(t.prerequisites, ','))\n"
                        "t.prerequisites = { 'tech1001', 2000 }\n"
                        "vh.log(table.concat(t.prerequisites, ','), t.epoch:name())\n"
                        "t.obsolete = vh.epochs['5_age']\n"
                        "vh.log(t.obsolete:name())\n"
                        "t.obsolete = nil\n"
                        "vh.log(t.obsolete)\n"
                        "t.epoch = nil\n"
                        "vh.log(t.epoch, t:index())\n"
                        "t.epoch = vh.epochs['1_age']\n"
                        "vh.log(t.epoch:name())\n"),
              "");
    // Prerequisites are read back as ids whichever way they were written: { 'tech1001', 2000 }
    // comes back as 1001,2000. The epoch is still 2_age at that point, and obsolete and epoch each
    // read nil once cleared.
    EXPECT_EQ(Said(), (std::vector<std::string>{"77\t4_age", "nil", "2000,2001", "1001,2000\t2_age",
                                                "5_age", "nil", "nil\t" + std::to_string(placed),
                                                "1_age"}));
    EXPECT_EQ(VHModNumberOf(objects, 0, "mHitPoints"), 77);
    VHModTable& tech = Table("dbtechtree");
    // Looked up again, because assigning 1_age moved the row and the place from before the script
    // no longer serves.
    const long moved = tech.FindRow("tech3000");
    ASSERT_GE(moved, 0);
    // The tech tree is kept in groups, with an epoch's row at the head and its technologies
    // behind. The head's row name is "Epoch 1 Age", while scripts call the same epoch 1_age.
    EXPECT_EQ(tech.GetRowName(tech.FindGroupHead(static_cast<size_t>(moved))), "Epoch 1 Age")
        << "giving a technology an epoch moves it into the epoch's group";
    // The ids are held in the row's own list, in the order written.
    EXPECT_EQ(tech.mRows[static_cast<size_t>(moved)].mOwnList, (std::vector<int64_t>{1001, 2000}));
}

TEST_F(VHModScriptDataTest, AStringFieldIsWrittenAndReadByItsKey)
{
    // The table stores the string's number, while scripts see the key. The number is fetched here
    // to check the stored side, and to build the refused case that writes it directly.
    const long id = VHModFindString("prehistoric_age");
    ASSERT_GT(id, 0);
    VHModTable& resources = Table("dbstartingresources");
    ASSERT_EQ(RunScript("local low = starting_resources('low')\n"
                        "low.mNameID = 'Prehistoric_Age'\n"
                        "vh.log(low.mNameID, low.name_id)\n"),
              "");
    // The key is found without regard to case and returned in its own spelling, through both names
    // of the field.
    EXPECT_EQ(Said().back(), "prehistoric_age\tprehistoric_age");
    EXPECT_EQ(VHModNumberOf(resources, 0, "mNameID"), id);
    const std::string number = std::to_string(id);
    const std::pair<std::string, std::string> refused[] = {
        {"starting_resources('low').name_id = " + number,
         "starting_resources \"low\": name_id holds a string: write its key, "
         "\"prehistoric_age\", not its id"},
        {"starting_resources('low').mNameID = 'no_such_key'",
         "starting_resources \"low\": mNameID: there is no string \"no_such_key\" (a mod's new "
         "string is given in its Strings file or with vh.text)"},
    };
    for (const auto& [script, text] : refused)
        EXPECT_EQ(RunScript(script), text) << script;
    ASSERT_EQ(RunScript("local high = starting_resources('high')\n"
                        "high.mNameID = 0\n"
                        "vh.log(high.mNameID)\n"),
              "");
    // The rule refuses a number that is some string's id, as that hides a key. 0 belongs to no
    // key, so it passes through and is read back as a number.
    EXPECT_EQ(Said().back(), "0") << "a number without a key is stored";
}

TEST_F(VHModScriptDataTest, AControlsStringRunEndsAtTheGamesStringsAndNeverRunsBackwards)
{
    const long food = VHModFindString("food");
    const long gold = VHModFindString("gold");
    ASSERT_GT(food, 0);
    // The run built below goes from food to gold, so food has to come first or the script's own
    // writes would be refused.
    ASSERT_LT(food, gold);
    VHModTable& controls = Table("dbuicontrols");
    // Three controls are copied from 'ok'. Two have type 1, whose begin and end are strings. The
    // third has type 5, where the same two fields are plain numbers, so 9 to 3 is accepted
    // although it runs downwards.
    ASSERT_EQ(RunScript("local run = control 'run' { based_on = 'ok', mControlType = 1 }\n"
                        "run.mStringTableBegin = 'food'\n"
                        "run.mStringTableEnd = 'gold'\n"
                        "vh.log(run.mStringTableBegin, run.mStringTableEnd)\n"
                        // A row whose run is empty may begin at a mod's string, and end there.
                        "vh.text('run_own', 'Own')\n"
                        "local own = control 'own' { based_on = 'ok', mControlType = 1 }\n"
                        "own.mStringTableBegin = 'run_own'\n"
                        "own.mStringTableEnd = 'run_own'\n"
                        // A control whose run fields are plain numbers has no string rule.
                        "local plain = control 'plain' { based_on = 'ok', mControlType = 5,\n"
                        "  mStringTableBegin = 9, mStringTableEnd = 3 }\n"
                        "vh.log(plain.mStringTableBegin, plain.mStringTableEnd)\n"),
              "");
    const std::vector<std::string> said = Said();
    // The middle line is the one vh.text logs for its new string, which is why the plain control's
    // values are looked for at index 2.
    ASSERT_EQ(said.size(), 3u) << "the two lines and vh.text's new string";
    EXPECT_EQ(said[0], "food\tgold");
    EXPECT_EQ(said[2], "9\t3");
    // One ending for three refusals: the same rule is met from the end, from the begin, and from a
    // game string set as the end of a run that begins at a mod's string.
    const std::string modString =
        ": the control's strings string_table_begin .. string_table_end go by their places among "
        "the game's, and a mod's new string has none: a run's ends are the game's strings";
    const std::pair<std::string, std::string> refused[] = {
        {"control('run').mStringTableEnd = 'civilizations'",
         "control \"run\": mStringTableEnd: the control's strings string_table_begin .. "
         "string_table_end end before they begin"},
        {"vh.text('run_end', 'End')\ncontrol('run').mStringTableEnd = 'run_end'",
         "control \"run\": mStringTableEnd" + modString},
        {"vh.text('run_begin', 'Begin')\ncontrol('run').mStringTableBegin = 'run_begin'",
         "control \"run\": mStringTableBegin" + modString},
        // The end after a mod's begin: the run has no places to go by.
        {"control('own').mStringTableEnd = 'gold'", "control \"own\": mStringTableEnd" + modString},
    };
    // Taken after the first script, so it holds the accepted runs; each refusal must bring the
    // tables back to these and not to the game's own.
    const std::map<std::string, std::vector<uint8_t>> before = Images();
    for (const auto& [script, text] : refused) {
        EXPECT_EQ(RunScript(script), text) << script;
        EXPECT_EQ(Images(), before) << script;
    }
    const long run = controls.FindRow("run");
    ASSERT_GE(run, 0);
    // Both ends are still the first script's: neither the backward end nor a mod's string stayed
    // in the row.
    EXPECT_EQ(VHModNumberOf(controls, static_cast<size_t>(run), "mStringTableBegin"), food);
    EXPECT_EQ(VHModNumberOf(controls, static_cast<size_t>(run), "mStringTableEnd"), gold);
}

TEST_F(VHModScriptDataTest, RolesGoByTheUnitTypeAndATypeWithScriptRolesIsNoOtherUnits)
{
    VHModTable& objects = Table("dbobjects");
    // The refusals below rest on this: in the test's tables the Archer and the Galley have one
    // unit type, and roles are stored by type.
    ASSERT_EQ(VHModNumberOf(objects, 0, "mUnitType"), VHModNumberOf(objects, 1, "mUnitType"));
    // The first three role names, which make the lowest three bits of the role mask.
    const std::string shared = "{ '" + std::string(kUnitRoleNames[0]) + "', '" + kUnitRoleNames[1] +
                               "', '" + kUnitRoleNames[2] + "' }";
    EXPECT_EQ(RunScript("unit('Archer').roles = " + shared),
              "unit \"Archer\": its unit type is also unit \"Galley\"'s, which has other roles, "
              "and they go by the unit type: give it a unit type of its own");
    // Type and roles are given in one block, which works because the block applies the type before
    // the roles. The single write of 901 further down shows the other order being refused.
    ASSERT_EQ(RunScript("local archer = unit('Archer')\n"
                        "archer { mUnitType = 900, roles = " +
                        shared +
                        " }\n"
                        "vh.log(table.concat(archer.roles, ','))\n"),
              "");
    EXPECT_EQ(Said().back(),
              std::string(kUnitRoleNames[0]) + "," + kUnitRoleNames[1] + "," + kUnitRoleNames[2]);
    // Bits 0, 1 and 2 are 1 + 2 + 4 = 7, asked for by unit type and category as the game asks.
    EXPECT_EQ(VHUnitRolesOf(900, VHModNumberOf(objects, 0, "mCategory")), uint64_t{7});
    EXPECT_EQ(RunScript("unit('Archer').mUnitType = 901"),
              "unit \"Archer\": its roles were set, and they go by its unit type: give it its "
              "unit type before its roles");
    // The same sharing from the other side: the Galley would join type 900 and so take on roles a
    // script meant for the Archer.
    EXPECT_EQ(RunScript("unit('Galley').mUnitType = 900"),
              "unit \"Galley\": its unit type would be one whose roles a script set on another "
              "unit, and they go by its unit type: give it a unit type of its own");
    // The refused move to 901 did not stick; the roles set for 900 still belong to this unit.
    EXPECT_EQ(VHModNumberOf(objects, 0, "mUnitType"), 900);
}

TEST_F(VHModScriptDataTest, ListsGrowShrinkAndWriteOnePlaceAndARefusedWriteUndoesItself)
{
    VHModTable& graphics = Table("dbgraphics");
    // The number of places is taken from the table and built into the expected texts, so the test
    // doesn't depend on the layout's exact count. Two are needed for the case that fails at the
    // second place.
    const long count = graphics.GetFieldCount(0, "mTextureNames");
    ASSERT_GE(count, 2) << "a field of several values";
    // The list object is a view of the row: after names[2] is written, a list fetched anew from g
    // shows the same text.
    ASSERT_EQ(RunScript("local g = graphic('knight')\n"
                        "local names = g.mTextureNames\n"
                        "vh.log(#names, names[1])\n"
                        "names[2] = 'second.tga'\n"
                        "vh.log(names[2], g.mTextureNames[2])\n"),
              "");
    EXPECT_EQ(Said(), (std::vector<std::string>{std::to_string(count) + "\tknight.tga",
                                                "second.tga\tsecond.tga"}));
    // Taken after second.tga was written, so a list assignment undone halfway must restore that
    // name as well as the first.
    const std::map<std::string, std::vector<uint8_t>> before = Images();
    const std::pair<std::string, std::string> refused[] = {
        {"local x = graphic('knight').mTextureNames[" + std::to_string(count + 1) + "]",
         "graphic \"Knight\": texture_names has " + std::to_string(count) +
             " value(s), there is no " + std::to_string(count + 1) + "."},
        {"graphic('knight').mTextureNames:append(3)", "graphic \"Knight\": "},
        {"graphic('knight').mTextureNames = 'one'",
         "graphic \"Knight\": mTextureNames holds " + std::to_string(count) +
             " values: write them as a list, mTextureNames = { ... }, or one, mTextureNames[1] = "
             "..."},
        // The first place is written, the second refused: the first is put back.
        {"graphic('knight').mTextureNames = { 'a.tga', 5 }",
         "graphic \"Knight\": texture_names takes a text"},
        {"graphic('knight').mTextureNames = { 'a.tga', {} }",
         "graphic \"Knight\": mTextureNames is a number, true / false or a text, not a table"},
    };
    // Just the beginning is compared, because the append case gives no more than the thing's name;
    // for the others the text is the full message or its start.
    for (const auto& [script, text] : refused) {
        const std::string error = RunScript(script);
        EXPECT_EQ(error.substr(0, text.size()), text) << script;
        EXPECT_FALSE(error.empty()) << script;
        EXPECT_EQ(Images(), before) << script;
    }
}

TEST_F(VHModScriptDataTest, EpochsAreFoundAddedPlacedAndRemovedAndTheChainStaysWhole)
{
    VHModTable& tech = Table("dbtechtree");
    Table("dbobjects");
    // Each epoch heads a group of technologies, so the number of groups is the number of epochs.
    // The new epochs' numbers are expected to follow from it.
    const long count = static_cast<long>(tech.CountGroups());
    const std::map<std::string, std::vector<uint8_t>> before = Images();
    // The data's epochs are called 0_age to 13_age, so vh.epochs.bronze, the example in the
    // messages, is itself unknown here. A new epoch needs another to be copied from, and an epoch
    // has to be given as the object: a unit's row is refused.
    const std::pair<const char*, const char*> refused[] = {
        {"local e = vh.epochs.bronze", "there is no epoch bronze"},
        {"vh.epochs.add('Iron', 'Iron')",
         "an epoch's internal name is lower-case letters, digits and underscores: \"Iron\" is "
         "not"},
        {"vh.epochs.add('epoch_iron', 'Iron')",
         "an epoch's internal name is lower-case letters, digits and underscores: \"epoch_iron\" "
         "is not"},
        {"vh.epochs.add('1_age', 'Again', { from = vh.epochs['1_age'] })",
         "there is an epoch 1_age already"},
        {"vh.epochs.add('iron', 'Iron')",
         "a new epoch is made from another: { after = epoch }, { before = epoch } or { from = "
         "epoch }"},
        {"vh.epochs.add('iron', 'Iron', { after = unit('Archer') })",
         "an epoch is given as itself, as vh.epochs.bronze"},
        {"vh.epochs['1_age']:after(vh.epochs['1_age'])",
         "an epoch is not put after or before itself"},
        {"vh.epochs['1_age']:after(unit('Archer'))",
         "an epoch is given as itself, as vh.epochs.bronze"},
    };
    for (const auto& [script, text] : refused) {
        EXPECT_EQ(RunScript(script), text) << script;
        EXPECT_EQ(Images(), before) << script;
    }
    // iron_age goes behind the last epoch and dawn before the first. loose is copied from the last
    // but stays out of the chain, since from gives no place. Then 5_age moves behind 1_age, 7_age
    // leaves, and the chain is walked from dawn by next.
    ASSERT_EQ(RunScript("local last = vh.epochs['13_age']\n"
                        "local t = technology('tech1001')\n"
                        "t.obsolete = nil\n"
                        "local iron = vh.epochs.add('iron_age', 'Iron Age', { after = last })\n"
                        "vh.log(iron:name(), iron.title, iron.next, last.next:name(), "
                        "t.obsolete)\n"
                        "local dawn = vh.epochs.add('dawn', 'Dawn', { before = vh.epochs['0_age'] "
                        "})\n"
                        "vh.log(dawn.next:name(), dawn.title)\n"
                        "local loose = vh.epochs.add('loose', 'Loose', { from = last })\n"
                        "vh.log(loose.next, loose.title)\n"
                        "vh.epochs['5_age']:after(vh.epochs['1_age'])\n"
                        "vh.epochs['7_age']:remove()\n"
                        "local names, e = {}, dawn\n"
                        "while e do names[#names + 1] = e:name(); e = e.next end\n"
                        "vh.log(table.concat(names, ','))\n"),
              "");
    // Of 14 epochs one left the chain and two joined it, which makes the 15 names here. The nil
    // after iron_age on the first line is its missing successor; the last nil there shows that
    // tech1001 still never becomes obsolete.
    EXPECT_EQ(Said(),
              (std::vector<std::string>{
                  "iron_age\tIron Age\tnil\tiron_age\tnil", "0_age\tDawn", "nil\tLoose",
                  "dawn,0_age,1_age,5_age,2_age,3_age,4_age,6_age,8_age,9_age,10_age,11_age,12_"
                  "age,13_age,iron_age"}));
    // Three more, though the chain grew by one: loose has its group without a place in the chain,
    // and 7_age keeps its group after being taken out.
    EXPECT_EQ(tech.CountGroups(), static_cast<size_t>(count + 3));
    // New epochs take the next numbers in the order they are added: iron_age is count, dawn count
    // + 1, loose count + 2.
    EXPECT_EQ(gModDatabase.mFirstEpoch, count + 1) << "dawn is first";
    EXPECT_EQ(gModDatabase.mEpochNames.at(count), "Iron Age");
    // Every technology's obsolete epoch names an epoch or the never value of the final count.
    std::set<long> ids;
    for (size_t k = 0; k < tech.mRows.size(); ++k)
        if (tech.FindGroupHead(k) == k)
            ids.insert(VHModNumberOf(tech, k, "mID"));
    // Never is stored as the number of epochs, so it must move with each one added. Left at the
    // old count it would be iron_age's own number, and each technology that should never go out of
    // use would become obsolete in the Iron Age.
    const long never = static_cast<long>(tech.CountGroups());
    for (size_t k = 0; k < tech.mRows.size(); ++k) {
        const long obsolete = VHModNumberOf(tech, k, "mObsoleteEpoch");
        // Checked for every row, epochs included: a stored number that is neither an epoch's id
        // nor the final count would point nowhere.
        EXPECT_TRUE(ids.count(obsolete) != 0 || obsolete == never)
            << tech.GetRowName(k) << " " << obsolete;
    }
    // tech1001 had its obsolete epoch cleared before the three additions, so its value had to be
    // moved three times.
    EXPECT_EQ(VHModNumberOf(tech, static_cast<size_t>(tech.FindRow("tech1001")), "mObsoleteEpoch"),
              never)
        << "never moved on with each added epoch";
    // A chain of one: its only epoch stays.
    EXPECT_EQ(RunScript("local e = vh.epochs['0_age']\n"
                        "local n = vh.epochs.dawn\n"
                        "while n do local next = n.next; n:remove(); n = next end\n"),
              "the chain's only epoch stays in it");
}

TEST_F(VHModScriptDataTest, ChangesAreMadeOnlyInTheFirstRunAndReadsWorkInHandlers)
{
    // The functions are globals, so they can be found by name after the script has ended, and kept
    // keeps the row object alive for them. None of them runs during the first run; line passes its
    // arguments for the same reason, to reach the check on time.
    ASSERT_EQ(RunScript("kept = unit('Archer')\n"
                        "function read() vh.log(kept.mHitPoints) end\n"
                        "function write() kept.mHitPoints = 1 end\n"
                        "function remove() kept:remove() end\n"
                        "function block() kept { mHitPoints = 1 } end\n"
                        "function line() vh.upgrade_line(kept, 'Galley', { cost = {} }) end\n"),
              "");
    // Reading gives the Archer's 45. The other four are refused by when they are called, each
    // message naming the operation and the event.
    const std::pair<const char*, const char*> calls[] = {
        {"read", "M1: 45"},
        {"write", "a field written from the handler of tick: only while the mod's scripts first "
                  "run"},
        {"remove",
         "thing:remove() from the handler of tick: only while the mod's scripts first run"},
        {"block", "a block from the handler of tick: only while the mod's scripts first run"},
        {"line", "vh.upgrade_line from the handler of tick: only while the mod's scripts first "
                 "run"},
    };
    for (const auto& [function, text] : calls) {
        VHModHandler handler;
        // Finding and calling are two steps, as in the game: the handler found by mod id and name
        // is then called for an event, and "tick" is the name the refusals repeat. A script error
        // ends up in the mods log, so the last line is the result to look at.
        ASSERT_TRUE(VHModFindScriptFunction("id.M1", function, handler));
        VHModScriptCall call;
        VHModCallScript(handler, "tick", call);
        const std::vector<std::string> log = LogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find(text), std::string::npos) << log.back();
    }
    // Neither the refused write nor the refused block reached the table.
    EXPECT_EQ(VHModNumberOf(Table("dbobjects"), 0, "mHitPoints"), 45);
}

TEST_F(VHModScriptDataTest, TraitsAndCivilizationTagsAreDeclaredWhileTheScriptsFirstRun)
{
    // The declarations live in a static store that TearDown does not name, so the test empties it
    // before it starts and again when it ends.
    VHModDropScriptCivilizations();
    // The data root's two units share a unit type: the galley gets one of its own.
    ASSERT_EQ(RunScript("unit('Galley').mUnitType = 77\n"
                        "local a, g = unit('Archer').mUnitType, unit('Galley').mUnitType\n"
                        "vh.log(a, g)\n"
                        "vh.trait('Sea Folk', { replace_unit = { 'Archer', g },\n"
                        "  look_of = { { 'Archer', 'Galley', from = vh.epochs['1_age'] },\n"
                        "    { g, a, ages = { vh.epochs['2_age'], vh.epochs['3_age'] } } },\n"
                        "  tags = { 'Celtic Tribes' } })\n"
                        "local t = vh.civilization_tag('Horse Lords')\n"
                        "local same = vh.civilization_tag('horse_lords')\n"
                        "vh.log(t:replace_unit('Galley', 'Archer') == t)\n"
                        "same:look_of('Archer', 'Galley', { to = vh.epochs['2_age'] })\n"),
              "");
    // The first line holds the two unit types, the second whether replace_unit returned the tag it
    // was called on, which is what lets calls be chained.
    const std::vector<std::string> said = Said();
    ASSERT_EQ(said.size(), 2u);
    long archer = 0;
    long galley = 0;
    // Replacements are stored by unit type, so the numbers the script saw are read back here to be
    // compared with the store. They must differ, or the trait would replace a unit by itself.
    ASSERT_EQ(std::sscanf(said[0].c_str(), "%ld\t%ld", &archer, &galley), 2) << said[0];
    EXPECT_EQ(said[1], "true");
    const std::vector<VHModTrait>& traits = VHModCivilizationStore::sTraits;
    // Two, although three calls declared something: 'Horse Lords' and 'horse_lords' come down to
    // one key, so the second call returns the tag that is there.
    ASSERT_EQ(traits.size(), 2u);
    EXPECT_EQ(traits[0].mModId, "id.M1");
    EXPECT_EQ(traits[0].mName, "Sea Folk");
    EXPECT_FALSE(traits[0].mIsTag);
    // One side was given as a name and the other as a type number; both are stored as types, the
    // replaced unit first.
    EXPECT_EQ(traits[0].mReplacements, (std::vector<VHModUnitPair>{{archer, galley}}));
    // A tag is stored by its key: lower case, with the space as an underscore.
    EXPECT_EQ(traits[0].mTagKeys, (std::vector<std::string>{"celtic_tribes"}));
    ASSERT_EQ(traits[0].mLooks.size(), 2u);
    // The first look has a start and no end. An end left out is -1, so 0 and above mean a real
    // epoch.
    EXPECT_GE(traits[0].mLooks[0].mFrom, 0);
    EXPECT_EQ(traits[0].mLooks[0].mTo, -1);
    EXPECT_EQ(traits[0].mLooks[1].mUnit, galley);
    // A look given by ages lists its epochs one by one instead of a span; two different epochs
    // must stay two different ids.
    ASSERT_EQ(traits[0].mLooks[1].mAges.size(), 2u);
    EXPECT_NE(traits[0].mLooks[1].mAges[0], traits[0].mLooks[1].mAges[1]);
    // A tag is kept as a trait with a made-up name that includes the mod's id, so the same tag of
    // two mods stays apart.
    EXPECT_EQ(traits[1].mName, "tag horse_lords of id.M1");
    EXPECT_TRUE(traits[1].mIsTag);
    EXPECT_EQ(traits[1].mReplacements, (std::vector<VHModUnitPair>{{galley, archer}}));
    ASSERT_EQ(traits[1].mLooks.size(), 1u);
    // The epoch stored is the same stable id however it is given.
    EXPECT_EQ(traits[1].mLooks[0].mTo, traits[0].mLooks[1].mAges[0]);
    EXPECT_EQ(traits[1].mLooks[0].mFrom, -1);
    VHModDropScriptCivilizations();
}

TEST_F(VHModScriptDataTest, TraitTagAndPlayerCallsRefuseWhatTheyCannotTake)
{
    // Shared by the two cases whose shape is wrong: a bare name, and a pair with one unit missing.
    const std::string pair = "vh.trait(\"X\"): replace_unit is a pair of units, the replaced one "
                             "and the one in its place, or a list of such pairs";
    const std::string look = "vh.trait(\"X\"): look_of is a unit and its look, { \"b  House\", "
                             "\"x House - Asian\", from = vh.epochs.middle }, or a list of such";
    // The cases go from the pairs' shape to units, ages, unknown keys, tags and player numbers.
    // 2^40 is a whole number, 1099511627776, but too large for a player's number, so it gets the
    // text of 1.5. vh.player(1) has a valid number and fails on its time alone.
    const std::pair<const char*, std::string> refused[] = {
        {"vh.trait('X', { replace_unit = { 'Archer', 'Archer' } })",
         "vh.trait(\"X\"): a unit replaced by itself"},
        {"vh.trait('X', { replace_unit = { { 'Archer', 'Galley' }, { 'Archer', 'Galley' } } })",
         "vh.trait(\"X\"): a unit the trait replaces already"},
        {"vh.trait('X', { replace_unit = 'Archer' })", pair},
        {"vh.trait('X', { replace_unit = { 'Archer' } })", pair},
        {"vh.trait('X', { replace_unit = { 'Archer', 'Nobody' } })",
         "vh.trait(): replace_unit: no unit \"Nobody\""},
        {"vh.trait('X', { look_of = 'Archer' })", look},
        {"vh.trait('X', { look_of = { 'Archer', 'Galley', ages = {} } })",
         "vh.trait(): look_of: ages is a list of ages, { vh.epochs.middle, vh.epochs.imperial }"},
        {"vh.trait('X', { look_of = { 'Archer', 'Galley', ages = { vh.epochs['1_age'] }, "
         "from = vh.epochs['1_age'] } })",
         "vh.trait(): look_of: a look has ages, or from and to, not both"},
        {"vh.trait('X', { look_of = { 'Archer', 'Galley', from = 3 } })",
         "vh.trait(): look_of: from: an epoch is given as itself, as vh.epochs.bronze"},
        {"vh.trait('X', { look_of = { 'Archer', 'Galley', colour = 1 } })",
         "vh.trait(): look_of: a look has no \"colour\" (from, to, ages)"},
        {"vh.trait('X', { wings = 1 })",
         "vh.trait(\"X\"): a trait has no \"wings\" (replace_unit, look_of, tags)"},
        {"vh.trait('X', { tags = 'celtic' })", "vh.trait(\"X\"): tags is a list of tags"},
        {"vh.trait('X', { tags = { '_ _' } })", "vh.trait(): tags: a tag has a letter or a digit"},
        {"vh.trait('X', {}) vh.trait('x', {})",
         "vh.trait(\"x\"): the mod declares a trait of that name already"},
        {"vh.civilization_tag('  ')", "vh.civilization_tag(): a tag has a letter or a digit"},
        {"vh.civilization_tag('a'):look_of('Archer', 'Archer')",
         "civilization_tag:look_of(): a unit drawn as itself"},
        {"vh.player(1)", "vh.player(1) while the mod's scripts first run: a player is a game's, "
                         "asked from a handler"},
        {"vh.player(1.5)", "vh.player(n): a player's number is a whole number, not a number"},
        {"vh.player('1')", "vh.player(n): a player's number is a whole number, not a string"},
        {"vh.player(2^40)", "vh.player(n): a player's number is a whole number, not a number"},
    };
    for (const auto& [script, text] : refused) {
        // Clears what the case before may have declared, so a refusal comes from the script at
        // hand.
        VHModDropScriptCivilizations();
        // The line put in front gives the Galley its own unit type; otherwise a pair of Archer and
        // Galley would be refused as a unit replaced by itself. It moves the script down a line,
        // which does not show, since RunScript cuts the place off the error.
        EXPECT_EQ(RunScript(std::string("unit('Galley').mUnitType = 77\n") + script), text)
            << script;
    }
    VHModDropScriptCivilizations();
    ASSERT_EQ(RunScript("function declare() vh.trait('Late', {}) end\n"
                        "function ask() vh.log(vh.player(3)) end\n"),
              "");
    // Declaring from a handler is refused, while asking for a player is allowed there and gives
    // nil, as there is no game with a player 3.
    const std::pair<const char*, const char*> calls[] = {
        {"declare", "vh.trait() from the handler of tick: only while the mod's scripts first run"},
        {"ask", ": nil"},
    };
    for (const auto& [function, text] : calls) {
        VHModHandler handler;
        // The mod is the last one run, since each refused case above was a running mod of its own.
        ASSERT_TRUE(VHModFindScriptFunction(gModManager.mRunning.back().mID, function, handler));
        VHModScriptCall call;
        VHModCallScript(handler, "tick", call);
        const std::vector<std::string> log = LogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find(text), std::string::npos) << log.back();
    }
    // Neither the refused cases' mods nor the late call left a trait in the store.
    EXPECT_TRUE(VHModCivilizationStore::sTraits.empty());
}

TEST_F(VHModScriptDataTest, APlayersMethodsAskAndChangeItsCivilizationFromAHandler)
{
    VHModDropScriptCivilizations();
    VHWorld world;
    // The world lives on this function's stack, and the global has to be cleared before the
    // function ends or it would point at a dead object.
    gWorld = &world;
    // Slots 0 and 1 are filled and player 1 is the one the handlers use. No technologies and no
    // unit classes are given, which the refusals below rely on.
    for (long slot = 0; slot <= 1; ++slot)
        world.SetPlayer(slot, new VHPlayer(UWideString("Civ"), static_cast<unsigned long>(slot)));
    world.mNumPlayers = 2;
    ASSERT_EQ(RunScript("unit('Galley').mUnitType = 77\n"
                        "vh.trait('Sea Folk', { tags = { 'celtic' } })\n"
                        "function tag() local p = vh.player(1)\n"
                        "  p:add_tag('Celtic'); vh.log(p:has_tag('CELTIC'), p.number, "
                        "vh.player(5)) end\n"
                        "function give() vh.player(1):give_trait('sea folk') end\n"
                        "function text() vh.player(1):researched('x') end\n"
                        "function half() vh.player(1):tech_shown(2.5) end\n"
                        "function none() vh.player(1):researched(1001) end\n"
                        "function hide() vh.player(1):hide_tech(1001) end\n"
                        "function nobody() vh.player(1):convert_units('Archer', 'Nobody') end\n"
                        "function class() vh.player(1):convert_units(0, 1) end\n"
                        "function mine() vh.player(1):replace_unit('Archer', 'Galley') end\n"
                        "function grant() vh.player(1):give_resource(2, 150)\n"
                        "  vh.player(1):give_resource(2, 25) end\n"
                        "function kind() vh.player(1):give_resource(7, 1) end\n"
                        "function nothing() vh.player(1):give_resource(0, 0) end\n"
                        "function much() vh.player(1):give_resource(0, 1000001) end\n"
                        "function part() vh.player(1):give_resource(0, 1.5) end\n"),
              "");
    // A null text stands for a call that must succeed without a word in the log. The others are
    // refused for the argument's type, for its range, or because this bare player lacks the
    // technology or unit class; the script loads all the functions at once and each is called
    // alone.
    const std::pair<const char*, const char*> calls[] = {
        {"tag", ": true\t1\tnil"},
        {"grant", nullptr},
        {"kind", "player:give_resource(kind, amount): a resource kind is 0 to 6 (the handler of "
                 "tick)"},
        {"nothing", "an amount given is 1 to 1000000"},
        {"much", "an amount given is 1 to 1000000"},
        {"part", "player:give_resource(kind, amount): the kind and the amount are whole numbers"},
        {"give", nullptr},
        {"text", "a technology's id is a whole number, not a string"},
        {"half", "a technology's id is a whole number, not a number"},
        {"none", "player:researched(1001): the player has no technology of that id"},
        {"hide", "player:hide_tech() of 1001: the player has no technology of that id (the "
                 "handler of tick)"},
        {"nobody", "player:convert_units(from, to): no unit \"Nobody\""},
        {"class", "player:convert_units(0, 1): no unit class of that number (the handler of "
                  "tick)"},
        {"mine", "player:replace_unit(): no unit class of that number (the handler of tick)"},
    };
    for (const auto& [function, text] : calls) {
        VHModHandler handler;
        ASSERT_TRUE(VHModFindScriptFunction(gModManager.mRunning.back().mID, function, handler));
        VHModScriptCall call;
        // Counted just before the call, so a silent success can be told from one that logged
        // something.
        const size_t before = LogLines().size();
        VHModCallScript(handler, "tick", call);
        const std::vector<std::string> log = LogLines();
        // A change that succeeds (and applies no replacement) writes nothing.
        if (text == nullptr) {
            EXPECT_EQ(log.size(), before) << function;
            continue;
        }
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find(text), std::string::npos) << function << ": " << log.back();
    }
    // Only the granted kind grew, by both grants; the refused calls changed nothing.
    EXPECT_EQ(world.GetPlayer(1)->mResources[2], 175);
    for (const long kind : {0L, 1L, 3L, 6L})
        EXPECT_EQ(world.GetPlayer(1)->mResources[kind], 0) << kind;
    const VHModPlayerCivilization& record = VHModCivilizationStore::sPlayers.at(1);
    // The tag keeps the spelling it was added with, though has_tag found it as 'CELTIC'.
    EXPECT_EQ(record.mScriptTags, (std::vector<std::string>{"Celtic"}));
    // A trait is recorded as the mod's id, a slash and the trait's key, so two mods may have
    // traits of one name.
    EXPECT_EQ(record.mTraitKeys, (std::vector<std::string>{gModManager.mRunning.back().mID +
                                                           "/sea_folk"}));
    // The players' records go first, then the declarations they refer to, and then the world.
    VHModClearCivilizations();
    VHModDropScriptCivilizations();
    gWorld = nullptr;
}

// The civilization manager holding `count` game categories ("game 0" ...), each with level 1 on
// offer, as its category file would leave it.
void GameCategories(const long count)
{
    // Starts from an empty table, so a test can call this again with another count, as the file
    // test does to stand for a second game.
    gCivilizationManager.Clear();
    for (long k = 0; k < count; ++k) {
        // Zeroed first: every level not set below has no share and no cost. The place in the table
        // counts from 0, while the stored id and index count from 1.
        VHCivilizationCategoryEntry entry{};
        entry.mDatabaseID = static_cast<int32_t>(k + 1);
        entry.mIndex = static_cast<int32_t>(k + 1);
        std::snprintf(entry.label, sizeof entry.label, "game %ld", k);
        entry.mLevels[0][0] = 0.1f;
        gCivilizationManager.AddCategory(entry);
    }
}

TEST_F(VHModScriptDataTest, ScriptCategoriesEnterTheTableAfterTheGamesAndTheirPowersGrantTraits)
{
    // power returns its category, so calls can be chained, and the second category call by the
    // same mod finds the first by its key instead of being refused.
    ASSERT_EQ(RunScript("local c = vh.civ_builder.category('Sea Folk')\n"
                        "c:power('Iron Will', { cost = 150 }):power('Keen Eyes', { cost = 80 })\n"
                        "assert(vh.civ_builder.category('sea_folk') ~= nil)\n"),
              "");
    // Refusals, each in a mod of its own, whose failed script takes its categories with it.
    const std::pair<const char*, const char*> cases[] = {
        {"vh.civ_builder.category('SEA_folk')",
         "vh.civ_builder.category(\"SEA_folk\"): the mod id.M1 has a category of that name"},
        {"vh.civ_builder.category('c2'):power('P', { cost = 0 })",
         "category:power(\"P\"): a power costs 1 to 100000 points"},
        {"vh.civ_builder.category('c3'):power('P', { cost = 100001 })",
         "category:power(\"P\"): a power costs 1 to 100000 points"},
        {"vh.civ_builder.category('c4'):power('P', {})",
         "category:power(\"P\"): a power costs 1 to 100000 points"},
        {"vh.civ_builder.category('c5'):power('P', { cost = 2.5 })",
         "category:power(\"P\"): cost is a whole number of points"},
        {"vh.civ_builder.category('c6'):power('P', { cost = 5, speed = 1 })",
         "category:power(\"P\"): a power has no \"speed\" (cost, replace_unit, look_of)"},
        {"local c = vh.civ_builder.category('c7')\n"
         "for k = 1, 24 do c:power('p' .. k, { cost = k }) end",
         "category:power(\"p24\"): the category has all the powers it has room for"},
    };
    for (const auto& [script, refusal] : cases)
        EXPECT_EQ(RunScript(script), refusal) << script;

    // 25 game categories: the script's first category is number 25, its powers levels 38 and 39.
    GameCategories(25);
    // Puts the declared categories behind the 25 game ones. The game's have to be in the manager
    // already, as here, for the numbers that follow to be right.
    VHModMakeCivilizationCategories(25, 25);
    EXPECT_EQ(gCivilizationManager.GetCategoryCount(), 26);
    VHCivilizationCategoryEntry* entry = nullptr;
    ASSERT_TRUE(gCivilizationManager.GetCategory(25, &entry));
    // Place 25 has the id 26, one more than its place, as the game's own categories have.
    EXPECT_EQ(entry->mDatabaseID, 26);
    EXPECT_EQ(entry->mNameID, VHModFindString("civ_category_sea_folk"));
    EXPECT_EQ(entry->mUnitSet, 102);
    // Levels count from 1 and the array from 0, so level 38 is at index 37. The second value is
    // the cost over 100: 150 points give 1.5 and 80 give 0.8. Index 39, past the last power, is
    // left at 0.
    EXPECT_FLOAT_EQ(entry->mLevels[37][0], 0.01f);
    EXPECT_FLOAT_EQ(entry->mLevels[37][1], 1.5f);
    EXPECT_FLOAT_EQ(entry->mLevels[38][1], 0.8f);
    EXPECT_FLOAT_EQ(entry->mLevels[39][0], 0.0f);
    // The last category of the game keeps its number in every game with these data; the script's
    // depends on the mods that run.
    EXPECT_TRUE(VHModIsFixedCategory(24));
    EXPECT_FALSE(VHModIsFixedCategory(25));
    unsigned short id = 0;
    ASSERT_TRUE(VHModFindUpgrade("SEA FOLK", "civ_power_keen_eyes", id));
    // An upgrade's id is its category times 64 plus its level: 25 * 64 + 39 = 1639. The level
    // therefore has to stay below 64.
    EXPECT_EQ(id, 25 * 64 + 39);
    EXPECT_FALSE(VHModFindUpgrade("Sea Folk", "civ_power_nobody", id));
    std::string category;
    std::string level;
    ASSERT_TRUE(VHModGetUpgradeName(id, category, level));
    EXPECT_EQ(category, "Sea Folk");
    EXPECT_EQ(level, "civ_power_keen_eyes");
    // 24 * 64 + 63 is a level of a game category, which has no mod's name to give.
    EXPECT_FALSE(VHModGetUpgradeName(24 * 64 + 63, category, level));
    // -1 is the answer for both kinds of miss: a level past the powers of the mod's category, and
    // a level of a category no mod added.
    EXPECT_EQ(VHModGetCivilizationLevelNameID(25, 38), VHModFindString("civ_power_iron_will"));
    EXPECT_EQ(VHModGetCivilizationLevelNameID(25, 40), -1);
    EXPECT_EQ(VHModGetCivilizationLevelNameID(3, 1), -1);

    // Buying the level grants the power's trait, once however many unit classes the set has.
    VHWorld world;
    // Needed because applying an upgrade looks up player 1 in the global world; cleared again at
    // the end, as the world is a local.
    gWorld = &world;
    world.SetPlayer(1, new VHPlayer(UWideString("Civ"), 1));
    world.mNumPlayers = 2;
    EXPECT_TRUE(gCivilizationManager.ApplyUpgrade(id, 1));
    // A vector with one entry, so a second grant of the same power would show as a longer list.
    EXPECT_EQ(VHModCivilizationStore::sPlayers.at(1).mTraitKeys,
              (std::vector<std::string>{"id.M1/keen_eyes"}));
    VHModLogCivilizationCategories();
    const std::vector<std::string> log = LogLines();
    for (const char* const line :
         {"civilization category 0 \"game 0\": no level on offer",
          "civilization category 25 \"Sea Folk\": civ_power_iron_will, civ_power_keen_eyes"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    VHModClearCivilizations();
    // Dropping the declarations is what makes the next check false; the categories placed in the
    // manager are cleared on their own after it.
    VHModDropScriptCivilizations();
    EXPECT_FALSE(VHModAddsCivilizationCategories());
    gCivilizationManager.Clear();
    gWorld = nullptr;
}

TEST_F(VHModScriptDataTest, APremadeCivilizationIsAddedOnceAndResolvedIntoItsUpgrades)
{
    GameCategories(25);
    VHModTable& premade = Table("dbpremadecivs");
    // Each refused call must leave the table at this length, and the two accepted ones add to it.
    const size_t rows = premade.mRows.size();
    // Refusals add no row.
    const std::string ok = "name = 'civ_vikings', era = 'civ_vikings'";
    // 99 letters is the longest name taken. The refused case adds one for 100, and the accepted
    // script uses it as it stands, so both sides of the limit are tried.
    const std::string name99(99, 'v');
    // Each case breaks one rule: the file's name, a missing era, neither or both of upgrades and
    // file, an upgrade without its level, a name that is no string's key, a path leading out of
    // the folder, an unknown key, and a civilization nobody has.
    const std::pair<std::string, std::string> cases[] = {
        {"vh.add_civilization('a/b', { " + ok + ", upgrades = {} })",
         "vh.add_civilization(\"a/b\"): a file's name, of fewer than 100 letters"},
        {"vh.add_civilization('" + name99 + "v', { " + ok + ", upgrades = {} })",
         "vh.add_civilization(\"" + name99 + "v\"): a file's name, of fewer than 100 letters"},
        {"vh.add_civilization('x', { name = 'civ_vikings', upgrades = {} })",
         "vh.add_civilization(\"x\"): a civilization has a name and an era"},
        {"vh.add_civilization('x', { " + ok + " })",
         "vh.add_civilization(\"x\"): a civilization has upgrades or a file, one of them"},
        {"vh.add_civilization('x', { " + ok + ", upgrades = {}, file = 'x.civ' })",
         "vh.add_civilization(\"x\"): a civilization has upgrades or a file, one of them"},
        {"vh.add_civilization('x', { " + ok + ", upgrades = { { 'a' } } })",
         "vh.add_civilization(\"x\"): upgrades: an upgrade is { a category's name, a level's "
         "string key }"},
        {"vh.add_civilization('x', { name = 'nokey', era = 'civ_vikings', upgrades = {} })",
         "vh.add_civilization(\"x\"): name is a string's key (the mod's Strings file's, "
         "vh.text's or the game's), not \"nokey\""},
        {"vh.add_civilization('x', { " + ok + ", file = '..\\\\x.civ' })",
         "vh.add_civilization(\"x\"): file is a file's name in the mod's Data\\Civilizations"},
        {"vh.add_civilization('x', { " + ok + ", upgrades = {}, colour = 1 })",
         "vh.add_civilization(\"x\"): a civilization has no \"colour\" (name, era, upgrades, "
         "file, computers)"},
        {"vh.civilization('Nobody')",
         "vh.civilization(\"Nobody\"): no premade civilization of that file"},
    };
    // A mod of its own, M1, gives the string. The later mods name the same key, so what it gives
    // has to be there for all of them.
    ASSERT_EQ(RunScript("vh.text('civ_vikings', 'Vikings')"), "");
    for (const auto& [script, refusal] : cases)
        EXPECT_EQ(RunScript(script), refusal) << script;
    EXPECT_EQ(premade.mRows.size(), rows);

    // Declares one civilization with a good and an unknown upgrade, one with the longest name, and
    // one the game's data has already. vh.log stands before the last of these, which fixes the
    // order of the lines checked below.
    ASSERT_EQ(
        RunScript("vh.civ_builder.category('Sea Folk'):power('Iron Will', { cost = 150 })\n"
                  "vh.add_civilization('Vikings', { " +
                  ok +
                  ", upgrades = {\n"
                  "  { 'sea folk', 'civ_power_iron_will' }, { 'Nobody', 'civ_power_x' } } })\n"
                  "  :tag('Iron')\n"
                  "vh.add_civilization('" +
                  name99 + "', { " + ok +
                  ", upgrades = {} })\n"
                  "vh.log(vh.has_civilization('VIKINGS'), vh.has_civilization('ROME.CIV'),\n"
                  "  vh.has_civilization('x'), vh.civilization('rome.civ') ~= nil)\n"
                  "vh.add_civilization('ROME.civ', { " +
                  ok + ", upgrades = {} }):tag('old')\n"),
        "");
    // Vikings and the long name; ROME.civ is the game's, so it adds no row and the call still
    // returns something tag can be called on.
    ASSERT_EQ(premade.mRows.size(), rows + 2);
    const size_t row = rows;
    VHModValue file;
    std::string error;
    ASSERT_TRUE(premade.Get(row, "mFileName", 0, file, error));
    EXPECT_EQ(file.mText, "Vikings");
    EXPECT_EQ(VHModData::RowNumber(premade, row, "mIndex"), 1);
    EXPECT_EQ(VHModData::RowNumber(premade, row, "mNameID"), VHModFindString("civ_vikings"));
    // M1 gave the string, the ten refused cases were M2 to M11, so the declaring mod is M12.
    // Adding a case above changes this number.
    EXPECT_EQ(VHModGetCivilizationDeclarer("vikings"), "id.M12");
    const std::vector<std::string> said = Said();
    ASSERT_GE(said.size(), 2u);
    // Names match without regard to case, the game's civilizations count as well, and x is absent
    // because each of its declarations was refused.
    EXPECT_EQ(said[said.size() - 2], "true\ttrue\tfalse\ttrue");
    EXPECT_EQ(said.back(), "its civilization ROME.civ is left out: the game's data has it");

    // The manager reads the table: the declaration resolves and the row gets its checksum.
    VHModMakeCivilizationCategories(25, 25);
    std::vector<VHDTRecords::VHCivilizationEntry> entries(1);
    std::snprintf(entries[0].mFileName, sizeof entries[0].mFileName, "VIKINGS");
    VHModMakeDeclaredCivilizations(entries);
    // Of the two upgrades one is left: category 25, level 38, which is 1638. The one of "Nobody"
    // is left out with the log line checked below, and the civilization stays.
    const std::vector<unsigned short> upgrades = {25 * 64 + 38};
    // The entry was given as "VIKINGS" and still matched. Its checksum is the one the manager
    // computes from the name and the resolved upgrades, so it holds for this set of mods.
    EXPECT_EQ(entries[0].mChecksum,
              VHCivilizationManager::PremadeChecksum(UWideString("Vikings"), upgrades));
    UWideString loaded;
    std::vector<unsigned short> ids;
    ASSERT_TRUE(VHModLoadDeclaredCivilization("vikings", loaded, ids));
    EXPECT_STREQ(loaded.GetText(), "Vikings");
    EXPECT_EQ(ids, upgrades);
    // False tells the caller that no mod declared it, so the game's own file is the one to load.
    EXPECT_FALSE(VHModLoadDeclaredCivilization("rome.civ", loaded, ids));
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "M12: its civilization Vikings: the upgrade civ_power_x of the category "
                        "\"Nobody\" left out: no running mod has it"),
              log.end());
    std::vector<std::string> tags;
    VHModGetPremadeTags("vikings", tags);
    // The name asked for comes first, then the tags. The game's rome.civ has 'old' too: a
    // declaration left out for being there already still adds its tags.
    EXPECT_EQ(tags, (std::vector<std::string>{"vikings", "Iron"}));
    VHModGetPremadeTags("rome.civ", tags);
    EXPECT_EQ(tags, (std::vector<std::string>{"rome.civ", "old"}));
    // Computer players take none of them: no epochs were named.
    std::vector<std::string> names;
    VHModAddComputerCivilizations(0, names);
    EXPECT_TRUE(names.empty());
    VHModDropScriptCivilizations();
    EXPECT_EQ(VHModGetCivilizationDeclarer("vikings"), "");
    gCivilizationManager.Clear();
}

// A civilization file's bytes, written by the game's writer.
std::string WrittenCivilization(const char* const name, const std::vector<unsigned short>& ids)
{
    FSMemoryFile out(64, true, 1);
    EXPECT_EQ(VHWriteCivilizationFile(out, UWideString(name), ids), keseOK);
    unsigned long length = 0;
    // The length is asked before the buffer is made, then the position goes back to the start, as
    // the writer leaves it behind the last byte.
    out.GetLength(length);
    std::string bytes(length, '\0');
    unsigned long count = 0;
    out.SetPosition(0, kfsoStart, false);
    out.Read(bytes.data(), length, count);
    return bytes;
}

// The upgrades the game's reader finds in a civilization file's bytes.
std::vector<unsigned short> ReadCivilization(const std::string& bytes)
{
    UWideString name;
    std::vector<unsigned short> ids;
    // The ids come back in the reader's order, which the tests compare as it is: first the file's
    // numbers, then those found by name.
    EXPECT_EQ(VHModReadCivilizationBytes(bytes, name, ids), keseOK);
    return ids;
}

TEST_F(VHModScriptDataTest, ACivilizationFileNamesTheModsUpgradesAndAnotherGameFindsThemByName)
{
    ASSERT_EQ(
        RunScript("vh.civ_builder.category('Sea Folk')\n"
                  "  :power('Iron Will', { cost = 150 }):power('Keen Eyes', { cost = 80 })\n"),
        "");
    GameCategories(25);
    // Places the mod's category at number 25, which the ids below depend on.
    VHModMakeCivilizationCategories(25, 25);
    // The tags chosen in the builder are written into a file too, so they are emptied for the
    // expected bytes to have none.
    VHModSetBuilderTags({});
    // The game's upgrades by number, the mod's power by its category's name and level key.
    const unsigned short keen = 25 * 64 + 39;
    const std::string file = WrittenCivilization("Sailors", {65, keen, 130});
    // 65 and 130 belong to game categories (1 * 64 + 1 and 2 * 64 + 2) and are written as numbers.
    // The mod's 1639 is taken out of the list and goes into a block behind the game's own format,
    // by names.
    std::string expected = VHDbDataRoot::CivilizationFile("Sailors", {65, 130});
    const std::vector<uint8_t> block =
        VHModCivilizationBlock({}, {{"Sea Folk", "civ_power_keen_eyes"}});
    expected.append(block.begin(), block.end());
    EXPECT_EQ(file, expected);
    // Written as 65, keen, 130 and read as 65, 130, keen: the named upgrades are added after the
    // numbers.
    EXPECT_EQ(ReadCivilization(file), (std::vector<unsigned short>{65, 130, keen}));

    // In a game with two more categories of its own the mod's category is number 27: the named
    // power is found there; a number stored for a category that mods place is not trusted.
    std::string old = VHDbDataRoot::CivilizationFile("Old", {65, 25 * 64 + 38, 130});
    // A block with a tag, an unknown category, the same power twice in different letter case, and
    // a second power. The reader has to skip the unknown one and take the repeated one once.
    const std::vector<uint8_t> named =
        VHModCivilizationBlock({"sea"}, {{"SEA FOLK", "civ_power_keen_eyes"},
                                         {"Nobody", "civ_power_x"},
                                         {"sea folk", "civ_power_keen_eyes"},
                                         {"Sea Folk", "civ_power_iron_will"}});
    old.append(named.begin(), named.end());
    // The file's number 1638 is dropped, since category 25 is a mod's here. The 1638 at the end
    // comes from the name civ_power_iron_will, not from that number.
    EXPECT_EQ(ReadCivilization(old), (std::vector<unsigned short>{65, 130, keen, 25 * 64 + 38}));
    GameCategories(27);
    VHModMakeCivilizationCategories(27, 27);
    // The same bytes now give 27 * 64 + 39 = 1767, following the category to its new number.
    EXPECT_EQ(ReadCivilization(file), (std::vector<unsigned short>{65, 130, 27 * 64 + 39}));
    // Reading sets the builder's tags from the file. The old file had left "sea"; this one has
    // none, so the list is emptied and does not keep the last file's.
    EXPECT_EQ(VHModGetBuilderTags(), std::vector<std::string>{});
    // With 27 game categories, 25 is the game's, so the stored 1638 is accepted as a number, and
    // the two named powers follow as 1767 and 1766.
    EXPECT_EQ(ReadCivilization(old),
              (std::vector<unsigned short>{65, 25 * 64 + 38, 130, 27 * 64 + 39, 27 * 64 + 38}));
    EXPECT_EQ(VHModGetBuilderTags(), std::vector<std::string>{"sea"});
    // Both lines come from reading the old file: 1638 was left out in the first game, and "Nobody"
    // is found in neither.
    const std::vector<std::string> log = LogLines();
    for (const char* const line :
         {"a civilization file's upgrade 1638 left out: its category is not there, or not at the "
          "number its file has",
          "a civilization file's upgrade civ_power_x of the category \"Nobody\" left out: no "
          "running mod has it"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    VHModClearCivilizations();
    VHModDropScriptCivilizations();
    gCivilizationManager.Clear();
}

// A native module's category: its record's two functions, filled and asked through the manager.
void MakeNativeRow(const unsigned long number, VHCivilizationCategoryEntry& entry)
{
    // The label holds the number the function was called with, which lets the test see the place
    // the category was really given.
    std::snprintf(entry.label, sizeof entry.label, "native %lu", number);
    entry.mLevels[0][0] = 0.5f;
}

// Reports success just when there is a unit class to change. The test uses this to tell a call
// that was passed on from one that was stopped before it.
bool ApplyNativeLevel(unsigned long, VHUnitClassUpgrade* const upgrade, unsigned long, long, float,
                      VHPlayer*)
{
    return upgrade != nullptr;
}

TEST_F(VHModScriptDataTest, ANativeCategoryIsCheckedAndTakesTheNextNumberWhenItsOwnIsTaken)
{
    GameCategories(30);
    // One record is filled step by step and handed over again and again, so each refusal differs
    // from the success after it by one thing: first the missing functions, then the number.
    VHModCivilizationCategory record;
    record.mName = "Natives";
    record.mNumber = 40;
    std::string refusal;
    EXPECT_FALSE(VHModAddCivilizationCategory("id.n", record, refusal));
    EXPECT_EQ(refusal,
              "a category has a function that makes its record and one that applies its levels");
    record.mMakeRecord = &MakeNativeRow;
    record.mApplyLevel = &ApplyNativeLevel;
    record.mNumber = -1;
    EXPECT_FALSE(VHModAddCivilizationCategory("id.n", record, refusal));
    // Both refusals left nothing registered.
    EXPECT_FALSE(VHModAddsCivilizationCategories());
    record.mNumber = 40;
    ASSERT_TRUE(VHModAddCivilizationCategory("id.n", record, refusal));
    // Four of any number come first (30 to 33), then the one asking for 40 gets 34, the table's
    // last; the one asking for 50 finds no room and keeps no number.
    record.mNumber = 0;
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(VHModAddCivilizationCategory("id.m", record, refusal));
    record.mNumber = 50;
    ASSERT_TRUE(VHModAddCivilizationCategory("id.x", record, refusal));
    gModManager.mRoot = GameRoot() + "Mods\\";
    Write("Mods/mods.log", "");
    // The game's categories take 0 to 29, so 5 of the table's 35 places are free for the six
    // registered.
    VHModMakeCivilizationCategories(30, 30);
    EXPECT_EQ(gCivilizationManager.GetCategoryCount(), 35);
    VHCivilizationCategoryEntry* entry = nullptr;
    ASSERT_TRUE(gCivilizationManager.GetCategory(34, &entry));
    // The record was made with 34, the number given, and not with the 40 asked for.
    EXPECT_STREQ(entry->label, "native 34");
    EXPECT_EQ(entry->mIndex, 35);
    // The owner is told about both outcomes: a number other than the one asked for, and no place
    // at all.
    const std::vector<std::string> log = LogLines();
    for (const char* const line :
         {"id.n: its civilization category Natives is not number 40, as it asks: it is number 34",
          "id.x: its civilization category Natives is not added: the table's 35 are taken"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    EXPECT_EQ(VHModCategoryName(30), "Natives");
    EXPECT_FALSE(VHModIsFixedCategory(34));
    // Its levels are applied per unit class only: the call without one is not the module's.
    EXPECT_FALSE(VHModApplyCivilizationLevel(34, nullptr, 1, -1, 0.5f, nullptr));
    EXPECT_FALSE(VHModApplyCivilizationLevel(29, nullptr, 1, -1, 0.5f, nullptr));
    VHModDropCivilizationCategories("id.m");
    VHModDropCivilizationCategories("id.n");
    // id.x got no place in the table but is still registered, so the answer stays true until it is
    // dropped as well.
    EXPECT_TRUE(VHModAddsCivilizationCategories());
    VHModDropCivilizationCategories("id.x");
    EXPECT_FALSE(VHModAddsCivilizationCategories());
    gCivilizationManager.Clear();
}

} // namespace
