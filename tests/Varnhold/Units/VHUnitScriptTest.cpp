// The unit AI script reader: stripping, tokens, the grammar, includes with their merge rules and
// guards, linking, the script cache and the two name registries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHModHost.h"
#include "VHUnitAction.h"
#include "VHUnitScriptReader.h"
#include "VHUnitTestSupport.h"
#include "VHUnitTrigger.h"

namespace {

// The fixture's scripts on the data search path; the cache is emptied before and after.
class ScriptRoot
{
public:
    // The scripts are on disk before the global path is set, so a GetScript that follows can find
    // them. The cache is static and outlives a test, so it is emptied here too: a script left by
    // an earlier test would be returned without its file being read.
    ScriptRoot() : mPath(new FSPath())
    {
        mRoot.WriteUnitAIScripts();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
        VHUnitAction::DeleteScripts();
        gDataPath = mPath;
    }
    ~ScriptRoot()
    {
        // The global is set to null before the reference is given up, so gDataPath never points at
        // a path this fixture has let go.
        VHUnitAction::DeleteScripts();
        gDataPath = nullptr;
        mPath->Dereference();
    }
    // A copy would give up the same path reference a second time and clear the shared cache and
    // gDataPath while the first object still relies on them.
    ScriptRoot(const ScriptRoot&) = delete;
    ScriptRoot& operator=(const ScriptRoot&) = delete;

    // Members are destroyed after the destructor body, so the data root is still there while the
    // cache and the path over its folder are taken down.
    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath;
};

// A script parsed from text and linked, freed at the end of the scope.
struct ParsedScript
{
    // The order matters. The parser reads stripped text, with single blanks and closed lists, and
    // linking comes last because an outcome may name an action that is defined further down.
    explicit ParsedScript(const std::string& source)
    {
        // VHStripScript changes its argument in place, so it works on a copy of the caller's text.
        std::string text = source;
        VHStripScript(text);
        VHParseScript(text.c_str(), mScript);
        VHLinkScript(mScript);
    }
    ~ParsedScript()
    {
        // The map holds plain pointers and does not free the actions when it goes.
        for (auto& entry : mScript)
            delete entry.second;
    }
    ParsedScript(const ParsedScript&) = delete;
    ParsedScript& operator=(const ParsedScript&) = delete;
    VHUnitScript mScript;
};

// An action's triggers as "conditions>true/false" texts, e.g. "5018>5000/0".
std::vector<std::string> Describe(const VHUnitAction* action)
{
    std::vector<std::string> out;
    for (const VHUnitTrigger* trigger : action->mTriggers) {
        // Only an all-of trigger gets a prefix. An any-of list shows by its commas, so
        // "5018,5022>5000/0" is any-of and "all:5013,5022>0/5000" is all-of.
        std::string text = trigger->mIsAllOf != 0 ? "all:" : "";
        for (size_t i = 0; i < trigger->mConditions.size(); ++i)
            text += (i > 0 ? "," : "") + std::to_string(trigger->mConditions[i]);
        // Both ids are written even when one was never given. A 0 therefore stands for an outcome
        // that is absent as well as for one whose name is unknown.
        text += ">" + std::to_string(trigger->mTrueActionID) + "/" +
                std::to_string(trigger->mFalseActionID);
        out.push_back(text);
    }
    return out;
}

// Keeps the order in which the map is walked. The expected lists below are written in ascending
// order, so they match only while the map is sorted by id.
std::vector<int64_t> Ids(const VHUnitScript& script)
{
    std::vector<int64_t> ids;
    for (const auto& entry : script)
        ids.push_back(entry.first);
    return ids;
}

TEST(VHUnitScript, StripRemovesCommentsCollapsesWhiteSpaceAndClosesLists)
{
    // A single slash opens a comment, inside quotes as well, and the comment swallows its line
    // end: "a/comment\nb" joins to "ab", while a blank on the next line survives as the one
    // separator. Leading white space goes entirely, trailing white space shrinks to one blank.
    // Only anyof and allof lists gain a closing comma, so that the last name ends at a comma like
    // the others; true(X) stays as it is.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"  \t\r\nIdle  {\r\n\tX }", "Idle { X }"},
        {"Idle { X }\n\n", "Idle { X } "},
        {"a / comment\n b", "a b"},
        {"a/comment\nb", "ab"},
        {"a/comment\n b", "a b"},
        {"a /one\n /two\n b", "a b"},
        {"anyof(A,B) allof(C) true(X)", "anyof(A,B,) allof(C,) true(X)"},
        {"\"a / b\"", "\"a "},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        VHStripScript(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(VHUnitScript, TokensEndAtDelimitersOutsideQuotes)
{
    // The cursor is passed by reference and moves past each token and its delimiter, so repeated
    // calls walk the text. The blank inside the quotes does not end the first token.
    const char* cursor = "#include(\"My Script.tai\") next";
    UString token;
    ASSERT_TRUE(VHGetScriptToken(" ", cursor, token));
    EXPECT_STREQ(token.GetText(), "#include(\"My Script.tai\")");
    ASSERT_TRUE(VHGetScriptToken(" ", cursor, token));
    EXPECT_STREQ(token.GetText(), "next");
    // The text is used up, which is reported by false and not by an empty token.
    EXPECT_FALSE(VHGetScriptToken(" ", cursor, token));

    // With two delimiters, "B" ends at its comma and the cursor then stands on the blank. The
    // token there is empty, and an empty token gives the same false as the end of the text,
    // although "C" is still to come.
    const char* list = "A,B, C";
    ASSERT_TRUE(VHGetScriptToken(", ", list, token));
    EXPECT_STREQ(token.GetText(), "A");
    ASSERT_TRUE(VHGetScriptToken(", ", list, token));
    EXPECT_STREQ(token.GetText(), "B");
    EXPECT_FALSE(VHGetScriptToken(", ", list, token)); // the blank after the comma
}

TEST(VHUnitScript, IdleScriptLinksItsTriggerToItself)
{
    ScriptRoot root;
    VHUnitScript* const script = VHUnitAction::GetScript("Idle");
    ASSERT_EQ(script->size(), 1u);
    // 5000 is the id of Idle, and at() throws if it is absent, hence the size check before it.
    VHUnitAction* const idle = script->at(5000);
    EXPECT_STREQ(idle->mName.GetText(), "Idle");
    ASSERT_EQ(idle->mTriggers.size(), 1u);
    const VHUnitTrigger* const trigger = idle->mTriggers[0];
    EXPECT_EQ(trigger->mConditions, std::vector<int64_t>{5018});
    EXPECT_STREQ(trigger->mConditionNames[0].GetText(), "AlwaysTrue");
    // A condition written without a list is stored as an any-of with one entry, so evaluation
    // needs no third kind.
    EXPECT_EQ(trigger->mIsAnyOf, 1);
    EXPECT_EQ(trigger->mIsAllOf, 0);
    EXPECT_EQ(trigger->mTrueAction, idle);
    // No false outcome was written, and its id 0 links to null and not to an action.
    EXPECT_EQ(trigger->mFalseAction, nullptr);
}

TEST(VHUnitScript, MissingScriptHoldsOnlyAnEmptyIdle)
{
    ScriptRoot root;
    VHUnitScript* const script = VHUnitAction::GetScript("Missing");
    // A name without a file still gives a script and not null, and the Idle action is in it. The
    // assertion stops the test before at() could throw.
    ASSERT_EQ(Ids(*script), std::vector<int64_t>{5000});
    EXPECT_TRUE(script->at(5000)->mTriggers.empty());
}

TEST(VHUnitScript, CacheIsKeyedByExactLetterCase)
{
    ScriptRoot root;
    VHUnitScript* const idle = VHUnitAction::GetScript("Idle");
    EXPECT_EQ(VHUnitAction::GetScript("Idle"), idle);
    VHUnitScript* const lower = VHUnitAction::GetScript("idle");
    EXPECT_NE(lower, idle);
    // Exactly two entries, one for each spelling; the count holds because the fixture emptied the
    // cache first.
    EXPECT_EQ(VHUnitAction::sScripts.size(), 2u);
    // Changing the file later does not read the script again.
    root.mRoot.WriteData("Unit AI Scripts/Idle.tai", "Idle { UnitHasGoal true(Idle) }");
    // The rewritten file would give 5022, the id of UnitHasGoal. The old 5018 shows that the
    // answer came from the cache.
    EXPECT_EQ(VHUnitAction::GetScript("Idle")->at(5000)->mTriggers[0]->mConditions[0], 5018);
}

TEST(VHUnitScript, IncludeReplacesAndRemovesSingleTriggersAndAppendsOthers)
{
    ScriptRoot root;
    // Base brings three triggers to Idle, on 5018, 5004 and 5022. Derived removes the first, keeps
    // the second, redirects the third from 8000 to 9000 in its old place, and adds its all-of list
    // at the end.
    VHUnitScript* const script = VHUnitAction::GetScript("Derived");
    // 8000 is absent although Base leads to it. The outcome was replaced before linking, so no
    // action was made for it.
    EXPECT_EQ(Ids(*script), (std::vector<int64_t>{2001, 5000, 9000}));
    EXPECT_EQ(Describe(script->at(5000)),
              (std::vector<std::string>{"5004>2001/0", "5022>9000/0", "all:5013,5022>0/5000"}));
    EXPECT_EQ(Describe(script->at(2001)), std::vector<std::string>{"2024,2003>5000/0"});
    EXPECT_TRUE(script->at(9000)->mTriggers.empty()); // linked, never defined
    EXPECT_EQ(script->at(5000)->mTriggers[1]->mTrueAction, script->at(9000));
    // The included script on its own keeps its triggers.
    EXPECT_EQ(Describe(VHUnitAction::GetScript("Base")->at(5000)),
              (std::vector<std::string>{"5018>5000/0", "5004>2001/0", "5022>8000/0"}));
}

TEST(VHUnitScript, SelfAndMutualIncludesAreReadOnce)
{
    ScriptRoot root;
    // Without the guard a file that includes itself would be read without end; with it, its own
    // trigger arrives a single time.
    EXPECT_EQ(Describe(VHUnitAction::GetScript("Self")->at(5000)),
              std::vector<std::string>{"5018>5000/0"});
    VHUnitScript* const loop = VHUnitAction::GetScript("LoopA");
    EXPECT_EQ(Describe(loop->at(5000)), (std::vector<std::string>{"5022>8000/0", "5018>5000/0"}));
    // 8000 is in the map because the first trigger leads to it.
    EXPECT_EQ(Ids(*loop), (std::vector<int64_t>{5000, 8000}));
}

TEST(VHUnitScript, IncludesOutsideTheFolderOrTooShortAreSkipped)
{
    ScriptRoot root;
    VHUnitScript* const script = VHUnitAction::GetScript("Escape");
    // A skipped include does not stop the reader: the script's own trigger is still there, and the
    // size of 1 shows that nothing else came in.
    EXPECT_EQ(Describe(script->at(5000)), std::vector<std::string>{"5018>5000/0"});
    EXPECT_EQ(script->size(), 1u);
}

TEST(VHUnitScript, BlankAfterCommaEndsTheFile)
{
    ScriptRoot root;
    // The blank gives an empty token, which the reader takes for the end of the text, as the token
    // test shows. One trigger is left in Idle.
    EXPECT_EQ(Describe(VHUnitAction::GetScript("Blank")->at(5000)),
              std::vector<std::string>{"5022>5000/0"});
}

TEST(VHUnitScript, GrammarCases)
{
    // Each row names the action to look at, so one text may appear twice to check two of its
    // states. For a token with both outcomes, "false(Idle)true(Stop)" yields the name "Stop" and
    // 10006, but "true(Stop)false(Idle)" yields "Stop)false(Idle", which is no known name and
    // gives 0.
    const struct
    {
        const char* text;
        int64_t action;
        std::vector<std::string> triggers;
    } cases[] = {
        // A brace joined to the name: the name is unknown (action 0), tokens up to "{" skipped.
        {"Idle{ skipped { AlwaysTrue true(Idle) }", 0, {"5018>5000/0"}},
        {"Idle { anyof(AlwaysTrue,UnitHasGoal) true(Idle) }", 5000, {"5018,5022>5000/0"}},
        // An empty list reads an empty name at once, which ends the file.
        {"Idle { allof() true(Idle) }", 5000, {}},
        // Two blocks of one action add to it; a later outcome of a kind overwrites the earlier.
        {"Idle { AlwaysTrue true(Idle) } Idle { UnitHasGoal true(Stop) true(Advance) }",
         5000,
         {"5018>5000/0", "5022>10003/0"}},
        // The last trigger without a closing brace is not added.
        {"Idle { AlwaysTrue true(Idle) UnitHasGoal true(Stop)", 5000, {"5018>5000/0"}},
        {"Idle { AlwaysTrue true(Idle) UnitHasGoal", 5000, {"5018>5000/0"}},
        // Unknown condition and outcome names give 0; a token holding both outcomes is a true one,
        // named up to the token's last character.
        {"Idle { NoSuchCondition true(NoSuchAction) }", 5000, {"0>0/0"}},
        {"Idle { AlwaysTrue false(Idle)true(Stop) }", 5000, {"5018>10006/0"}},
        {"Idle { AlwaysTrue true(Stop)false(Idle) }", 5000, {"5018>0/0"}},
        {"Idle { AlwaysTrue true( }", 5000, {"5018>0/0"}},
        // An empty state has no triggers, and the states after it are read.
        {"Stop { } Idle { AlwaysTrue true(Idle) }", 10006, {}},
        {"Stop { } Idle { AlwaysTrue true(Idle) }", 5000, {"5018>5000/0"}},
        {"Stop {} Idle { AlwaysTrue true(Idle) }", 5000, {"5018>5000/0"}},
        {"Idle { AlwaysTrue true(Stop) } Stop { } Stop { } Advance { UnitHasGoal true(Idle) }",
         10003,
         {"5022>5000/0"}},
        // A single trigger with no outcome removes the earlier one and itself.
        {"Idle { AlwaysTrue true(Idle) UnitHasGoal true(Stop) AlwaysTrue }",
         5000,
         {"5022>10006/0"}},
    };
    for (const auto& c : cases) {
        ParsedScript parsed(c.text);
        // Checked before at(), which would throw and lose the text of the failing row.
        ASSERT_EQ(parsed.mScript.count(c.action), 1u) << c.text;
        EXPECT_EQ(Describe(parsed.mScript.at(c.action)), c.triggers) << c.text;
    }
}

TEST(VHUnitScript, UnitClassesOfTheFixtureCarryTheirScripts)
{
    ScriptRoot root;
    VHUnitScript* const soldier = VHUnitAction::GetScript("Soldier");
    EXPECT_EQ(Ids(*soldier), (std::vector<int64_t>{2001, 5000, 8000, 9000, 10003, 10006}));
    // Both outcomes are given here, so both pointers are linked: true leads to Advance (10003) and
    // false back to Idle (5000).
    const VHUnitTrigger* const next = soldier->at(9000)->mTriggers[0];
    EXPECT_EQ(next->mTrueAction, soldier->at(10003));
    EXPECT_EQ(next->mFalseAction, soldier->at(5000));
}

TEST(VHUnitScript, ClassesMadeAtStartUpCarryTheirScripts)
{
    VHUnitTest::FixtureClasses classes;
    VHUnitClass* const swordsman = classes.Get(VHDbDataRoot::kFixtureSwordsman);
    VHUnitClass* const citizen = classes.Get(VHDbDataRoot::kFixtureCitizen);
    ASSERT_NE(swordsman->mScript, nullptr);
    // The same pointer: the class shares the cached script and has no copy of its own.
    EXPECT_EQ(swordsman->mScript, VHUnitAction::GetScript("Soldier"));
    EXPECT_EQ(swordsman->mScript->size(), 6u);
    EXPECT_EQ(citizen->mScript, VHUnitAction::GetScript("Idle"));
    EXPECT_NE(swordsman->FindAction(10003), nullptr);
    // A class without a script name has no script.
    EXPECT_EQ(classes.Get(VHDbDataRoot::kFixtureHouse)->mScript, nullptr);
}

TEST(VHUnitAINames, RegistriesHoldTheBuiltInTables)
{
    // Two names may share an id, but an id has one name. That is why the table by name holds one
    // entry more than the table by id, 241 against 240.
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("LoadableUnitLoaded"), 12007);
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("GarrisonUpgrade"), 12007);
    EXPECT_STREQ(VHUnitTrigger::GetTriggerName(12007).GetText(), "GarrisonUpgrade");
    // Id 0 has a name of its own, "Invalid", while an id that is not registered gives an empty
    // text.
    EXPECT_STREQ(VHUnitTrigger::GetTriggerName(0).GetText(), "Invalid");
    EXPECT_STREQ(VHUnitTrigger::GetTriggerName(4999).GetText(), "");
    // Names are matched by exact letter case, and an unknown name gives 0.
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("alwaystrue"), 0);
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("AlwaysTrue"), 5018);
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("CanISeeEnemy"), 20002);
    // Lower bounds only, because triggers from mods are entered in the same tables.
    EXPECT_GE(VHUnitTrigger::sTriggerIDs.size(), 241u);
    EXPECT_GE(VHUnitTrigger::sTriggerNames.size(), 240u);

    EXPECT_EQ(VHUnitAction::GetActionID("Idle"), 5000);
    EXPECT_EQ(VHUnitAction::GetActionID("CircleAirtrafficController"), 1022);
    EXPECT_EQ(VHUnitAction::GetActionID("TurnToFaceHealee"), 16002);
    EXPECT_EQ(VHUnitAction::GetActionID("Nothing"), 0);
    EXPECT_STREQ(VHUnitAction::GetActionName(1001).GetText(), "");
    EXPECT_STREQ(VHUnitAction::GetActionName(0).GetText(), "Invalid");
    EXPECT_EQ(VHUnitAction::sActionIDs.size(), 162u);
    EXPECT_EQ(VHUnitAction::sActionNames.size(), 162u);
}

// Installs itself as the mod host for its lifetime, so two of them must not overlap.
class LoggingMods : public VHModHost
{
public:
    LoggingMods() { VHSetModHost(this); }
    ~LoggingMods() override { VHSetModHost(nullptr); }
    void Log(const char* line) override { mLines.push_back(line); }
    std::vector<std::string> mLines;
};

TEST(VHUnitAINames, ModTriggersWithTakenNamesOrIdsAreLeftOut)
{
    LoggingMods mods;
    // The last field links to the next record, so the list is built from its tail. It is read as
    // fresh, twice, takenName, takenId, noName, and the log lines follow that order.
    VHUnitTriggerName noName{30003, nullptr, "ModC", nullptr};
    VHUnitTriggerName takenId{5018, "Fresh", "ModB", &noName};
    VHUnitTriggerName takenName{30002, "AlwaysTrue", "ModB", &takenId};
    VHUnitTriggerName twice{30001, "Ambush", "ModA", &takenName};
    VHUnitTriggerName fresh{30001, "Ambush", "ModA", &twice};
    // The registry is filled once per run; the test fills it afresh with the mods' list.
    VHUnitTrigger::sTriggerIDs.clear();
    VHUnitTrigger::sTriggerNames.clear();
    // Must be set before the next lookup, since a lookup on an empty registry fills it from the
    // built-in table and this list.
    gUnitTriggerNames = &fresh;
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("Ambush"), 30001);
    EXPECT_STREQ(VHUnitTrigger::GetTriggerName(30001).GetText(), "Ambush");
    // The name was free, but a record is entered whole or not at all, so the taken id 5018 keeps
    // "Fresh" out. The same holds the other way round for the free id 30002.
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("Fresh"), 0);
    EXPECT_STREQ(VHUnitTrigger::GetTriggerName(5018).GetText(), "AlwaysTrue");
    EXPECT_STREQ(VHUnitTrigger::GetTriggerName(30002).GetText(), "");
    EXPECT_EQ(mods.mLines,
              (std::vector<std::string>{
                  "ModA: the trigger 30001 (Ambush) left out: its name or id is taken",
                  "ModB: the trigger 30002 (AlwaysTrue) left out: its name or id is taken",
                  "ModB: the trigger 5018 (Fresh) left out: its name or id is taken",
                  "ModC: the trigger 30003 (no name) left out: its name or id is taken"}));
    // The records live on this test's stack, so the global must let go of them before the test
    // returns. Clearing both tables and filling them again then removes Ambush for the tests that
    // follow.
    gUnitTriggerNames = nullptr;
    VHUnitTrigger::sTriggerIDs.clear();
    VHUnitTrigger::sTriggerNames.clear();
    VHUnitTrigger::RegisterAll();
    EXPECT_EQ(VHUnitTrigger::GetTriggerID("Ambush"), 0);
}

} // namespace
