// The Lua host: each mod's scripts run once in a state of its own that offers nothing of files,
// the clock, processes or randomness, within a memory cap and a step limit; "main.lua" alone or
// every "*.lua" file in name order; the globals are frozen after the first run; handlers answer
// questions within the game's kinds; and pairs meets string and number keys in the same order in
// every process.
#include "VHModScript.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "VHModManager.h"
#include "VHModTestSupport.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn, so the
// child processes see the variables that setenv has just set here.
extern char** environ;

namespace {

// A test writes a mod's files with Mod, which also lists the mod in gModManager, makes the first
// run with RunMod, and then looks at the Run, at the mods log, or at handlers found by name and
// called with a VHModScriptCall. The order and determinism tests cannot use one process: they
// start this program again with a filter for a child test, pass the root through the environment
// and compare what the children wrote to the shared log.
class VHModScriptTest : public VHModRoot
{
protected:
    void TearDown() override
    {
        VHModCloseScripts();
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }

    // A mod of the folder `folder` with the given files, running in the global manager.
    VHMod& Mod(const std::string& folder,
               const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, text] : files)
            Write("Mods/" + folder + "/" + name, text);
        gModManager.mRoot = GameRoot() + "Mods\\";
        VHMod mod;
        mod.mFolder = folder;
        mod.mPath = gModManager.mRoot + folder + "\\";
        mod.mID = "id." + folder;
        mod.mName = "The " + folder;
        mod.mVersion = "1.2";
        gModManager.mRunning.push_back(mod);
        // The listed entry is returned, not the local, so a test can still change mSimulation
        // before RunMod. The reference ends with the entry, as when mRunning is cleared.
        return gModManager.mRunning.back();
    }

    struct Run
    {
        bool mRan = false;
        std::string mError;
        // -1 when main.lua ran alone, otherwise the number of scripts that ran, 0 for a mod
        // without any.
        int64_t mCount = 0;
    };
    Run RunMod(const VHMod& mod)
    {
        Run run;
        run.mRan = VHModRunScripts(mod, run.mError, run.mCount);
        return run;
    }
};

struct Refused
{
    const char* mScript;
    const char* mCause;
};

TEST_F(VHModScriptTest, EveryWayOutOfTheSandboxIsRefusedWithItsCause)
{
    // Names taken out of the globals fail with the host's own message, while math.random is an
    // unset field of a table that exists, so Lua's plain nil call is reported. A chunk that begins
    // with the byte \x1b is a precompiled one for Lua, and the loader takes text only. Asking for
    // 1 << 30 bytes exceeds the 256 MiB in one call; the loop gets there with some 256 strings of
    // 1 MiB, before the step limit. An error value that is not a string gives only "the script
    // failed".
    const std::vector<Refused> cases = {
        {"dofile('x.lua')",
         "dofile: there is no such name (no global, no kind, nothing the script set)"},
        {"loadfile('x.lua')", "loadfile: there is no such name"},
        {"load('return 1')()", "load: there is no such name"},
        {"collectgarbage()", "collectgarbage: there is no such name"},
        {"io.write('x')", "io: there is no such name"},
        {"os.time()", "os: there is no such name"},
        {"require('x')", "require: there is no such name"},
        {"package.loaded.x = 1", "package: there is no such name"},
        {"debug.getinfo(1)", "debug: there is no such name"},
        {"coroutine.create(print)", "coroutine: there is no such name"},
        {"return math.random()", "attempt to call a nil value (field 'random')"},
        {"math.randomseed(1)", "attempt to call a nil value (field 'randomseed')"},
        {"\x1bLua\x54\x00\x19\x93\r\n\x1a\n", "attempt to load a binary chunk (mode is 't')"},
        {"setmetatable(_G, {})", "cannot change a protected metatable"},
        {"vh.include('..\\\\x.lua')",
         "vh.include takes a file of the mod's own folder, not \"..\\x.lua\""},
        {"vh.include('/etc/passwd')",
         "vh.include takes a file of the mod's own folder, not \"/etc/passwd\""},
        {"vh.include('C:x.lua')",
         "vh.include takes a file of the mod's own folder, not \"C:x.lua\""},
        {"vh.include('missing.lua')", "the mod has no file \"missing.lua\""},
        {"while true do end",
         "the script ran 100000000 Lua steps without ending (an endless loop?)"},
        {"local s = string.rep('x', 1 << 30)", "more than the 256 MiB of memory"},
        {"local t = {} while true do t[#t + 1] = string.rep('y', 1 << 20) .. #t end",
         "more than the 256 MiB of memory"},
        {"local x = 1 + nothing_set", "nothing_set: there is no such name"},
        {"local x = _G[12]", "a global named by a number, which the script has not set"},
        {"error('it broke')", "S/main.lua:1: it broke"},
        {"error({})", "the script failed"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.mScript);
        const VHMod& mod = Mod("S", {{"main.lua", refused.mScript}});
        const Run run = RunMod(mod);
        EXPECT_FALSE(run.mRan);
        EXPECT_NE(run.mError.find(refused.mCause), std::string::npos) << run.mError;
        VHModHandler handler;
        // print is a global in any state, so not finding it means that the state of the failed run
        // is gone, not that the name is unknown.
        EXPECT_FALSE(VHModFindScriptFunction(mod.mID, "print", handler)) << "nothing is kept";
        // Has to come last in the round: mod refers to the entry that goes here.
        gModManager.mRunning.clear();
    }
}

TEST_F(VHModScriptTest, TheSafeLibrariesRunAndLogJoinsItsArgumentsWithTabs)
{
    // keys[1] is 'x', met by pairs; 72 and 105 are the codes of 'Hi'; getmetatable(_G) gives
    // false, since the globals' metatable is protected. rawset returns its table, so [1] reads the
    // 2 just stored. print goes to the same log as vh.log, one line for each call.
    const VHMod& mod = Mod("A", {{"main.lua", R"(
local keys = {}
for k in pairs({x = 1}) do keys[#keys + 1] = k end
vh.log('text', nil, true, keys[1], string.format('%03d', 7), utf8.char(72, 105),
       math.floor(2.5), table.concat({1, 2}, '+'), getmetatable(_G))
print(vh.mod.id, vh.mod.name, vh.mod.version, vh.mod.folder, rawset({}, 1, 2)[1])
)"}});
    const Run run = RunMod(mod);
    ASSERT_TRUE(run.mRan) << run.mError;
    EXPECT_EQ(run.mCount, -1);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"A: text\tnil\ttrue\tx\t007\tHi\t2\t1+2\tfalse",
                                                    "A: id.A\tThe A\t1.2\tA\t2"}));
}

TEST_F(VHModScriptTest, MainRunsAloneElseEveryScriptOutsideDataAndConfigRunsOnceInNameOrder)
{
    // A.lua includes a/x.lua, so x runs in the middle of A.lua's turn. Its include of A.lua is a
    // circle and does nothing, as A.lua has already begun, and x is not run again when its own
    // turn comes. The Data and config folders are left out, and so is the text file, whose error
    // would fail the run; hence the count of 3.
    const VHMod& tree = Mod("T", {{"b.lua", "vh.log('b.lua')"},
                                  {"A.lua", "vh.log('A.lua') vh.include('a/x.lua')"},
                                  {"a/x.lua", "vh.log('a/x.lua') vh.include('A.lua')"},
                                  {"Data/t.lua", "vh.log('Data/t.lua')"},
                                  {"config/c.lua", "vh.log('config/c.lua')"},
                                  {"notes.txt", "error('not a script')"}});
    const Run treeRun = RunMod(tree);
    ASSERT_TRUE(treeRun.mRan) << treeRun.mError;
    EXPECT_EQ(treeRun.mCount, 3);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"T: A.lua", "T: a/x.lua", "T: b.lua"}));

    // The two includes spell one file with different slashes and x is logged once, so the
    // separator does not make it another file. main.lua also keeps other.lua from running.
    const VHMod& main = Mod("M", {{"main.lua", "vh.log('main') vh.include('sub\\\\x.lua') "
                                               "vh.include('sub/x.lua')"},
                                  {"other.lua", "vh.log('other')"},
                                  {"sub/x.lua", "vh.log('x')"}});
    const Run mainRun = RunMod(main);
    ASSERT_TRUE(mainRun.mRan) << mainRun.mError;
    EXPECT_EQ(mainRun.mCount, -1);
    const std::vector<std::string> log = LogLines();
    // The log is shared by the test's mods: the first three lines are T's.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()),
              (std::vector<std::string>{"M: main", "M: x"}));

    const VHMod& none = Mod("N", {{"mod.ini", "[Mod]\n"}});
    const Run noneRun = RunMod(none);
    ASSERT_TRUE(noneRun.mRan) << noneRun.mError;
    EXPECT_EQ(noneRun.mCount, 0);
}

TEST_F(VHModScriptTest, AfterTheFirstRunGlobalsAreFrozenButTheirTablesStayWritable)
{
    const VHMod& mod = Mod("G", {{"main.lua", R"(
kept = {}
function write_global() counter = 1 end
function write_raw() rawset(_G, 'counter', 1) end
function write_field(n) kept.n = n vh.log('kept', kept.n) end
function read_unset() return nothing_here end
function include_later() vh.include('main.lua') end
function ask_metatable() vh.log(getmetatable(_G)) end
)"}});
    const Run run = RunMod(mod);
    ASSERT_TRUE(run.mRan) << run.mError;
    // Both ways of writing give the same refusal. In plain Lua rawset passes by metatables, so a
    // metatable on _G alone would not stop write_raw.
    const char* const written =
        "the global \"counter\" written from the handler of tick: a mod's globals stay as its "
        "scripts left them; what a handler keeps goes in the saved property store "
        "(vh.properties), which is saved with the game and in its sync checksum";
    struct Call
    {
        const char* mFunction;
        std::string mLog;
    };
    const std::vector<Call> calls = {
        {"write_global", std::string("G: its handler of tick failed: G/main.lua:3: ") + written},
        {"write_raw", std::string("G: its handler of tick failed: G/main.lua:4: ") + written},
        {"write_field", "G: kept\t5"},
        {"read_unset", "G: its handler of tick failed: G/main.lua:6: nothing_here: there is no "
                       "such name (no global, no kind, nothing the script set)"},
        {"include_later",
         "G: its handler of tick failed: G/main.lua:7: vh.include from the handler of tick: "
         "only while the mod's scripts first run"},
        {"ask_metatable", "G: false"},
    };
    for (const Call& expected : calls) {
        SCOPED_TRACE(expected.mFunction);
        VHModHandler handler;
        ASSERT_TRUE(VHModFindScriptFunction(mod.mID, expected.mFunction, handler));
        VHModScriptCall call;
        call.mCount = 1;
        // Kind 1 hands over a whole number, so the 5.9 reaches write_field as 5 and is logged that
        // way.
        call.mKinds[0] = 1;
        call.mValues[0] = 5.9;
        VHModCallScript(handler, "tick", call);
        const std::vector<std::string> log = LogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), expected.mLog);
    }
}

struct Answer
{
    const char* mReturns;
    int32_t mKind;
    double mAnswer;
    const char* mFailure; // null: no line
};

TEST_F(VHModScriptTest, AQuestionsAnswerIsTakenOnlyWhenItIsOfTheQuestionsKind)
{
    // By their messages kind 1 is a whole number, 2 a number and 3 true or false. 1/0 is infinite,
    // so it is not whole; 1e300 is whole but outside 32 bits. 1e39 is a valid double but above the
    // largest float, about 3.4e38. nil is no answer: the 7 stays and no line is logged, while a
    // refused answer also leaves 7 but logs its cause.
    const std::vector<Answer> answers = {
        {"3.0", 1, 3, nullptr},
        {"-2147483648", 1, -2147483648.0, nullptr},
        {"2.5", 1, 7, "it answered something that is not a whole number"},
        {"'3'", 1, 7, "it answered something that is not a whole number"},
        {"1/0", 1, 7, "it answered something that is not a whole number"},
        {"2147483648", 1, 7, "it answered a whole number outside the range the game takes"},
        {"1e300", 1, 7, "it answered a whole number outside the range the game takes"},
        {"given + 0.25", 2, 7.25, nullptr},
        {"'1.5'", 2, 7, "it answered something that is not a number"},
        {"1e39", 2, 7, "it answered a number too large for the game, or not a number"},
        {"0/0", 2, 7, "it answered a number too large for the game, or not a number"},
        {"true", 3, 1, nullptr},
        {"1", 3, 7, "it answered something that is not true or false"},
        {"nil", 3, 7, nullptr},
        {"error({})", 2, 7, "?"},
    };
    std::string script = "function q0(a, b, given) return a end\n";
    for (size_t i = 0; i < answers.size(); ++i)
        script += "function q" + std::to_string(i + 1) + "(a, b, given) return " +
                  answers[i].mReturns + " end\n";
    const VHMod& mod = Mod("Q", {{"main.lua", script}});
    const Run run = RunMod(mod);
    ASSERT_TRUE(run.mRan) << run.mError;
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(answers[i].mReturns);
        VHModHandler handler;
        ASSERT_TRUE(
            VHModFindScriptFunction(mod.mID, ("q" + std::to_string(i + 1)).c_str(), handler));
        const size_t before = LogLines().size();
        VHModScriptCall call;
        // The handler gets the two arguments, the second as nil, and then the current answer as
        // given: 7 + 0.25 makes 7.25.
        call.mCount = 2;
        call.mKinds[0] = 3;
        call.mIsNil[1] = true;
        call.mAnswerKind = answers[i].mKind;
        // 7 is no case's accepted answer, so finding it afterwards shows that nothing was taken.
        call.mAnswer = 7;
        VHModCallScript(handler, "cost", call);
        EXPECT_EQ(call.mAnswer, answers[i].mAnswer);
        const std::vector<std::string> log = LogLines();
        if (answers[i].mFailure == nullptr) {
            EXPECT_EQ(log.size(), before);
        } else {
            ASSERT_EQ(log.size(), before + 1);
            EXPECT_EQ(log.back(),
                      std::string("Q: its handler of cost failed: ") + answers[i].mFailure);
        }
    }
    // A handler of a mod that no longer runs is skipped.
    VHModHandler handler;
    ASSERT_TRUE(VHModFindScriptFunction(mod.mID, "q0", handler));
    // Only the id is changed, to one that no listed mod has; the call must come back with the
    // answer as it was set.
    handler.mModID = "id.gone";
    VHModScriptCall call;
    call.mAnswerKind = 3;
    call.mAnswer = 1;
    VHModCallScript(handler, "cost", call);
    EXPECT_EQ(call.mAnswer, 1);
}

// The script whose log the order test compares: pairs over 100 string keys and 50 number keys.
const char kOrderScript[] = R"(
local t = {}
for i = 1, 100 do t['key' .. i * 7919] = i end
for i = 1, 50 do t[i * 1.5] = i end
local seen = {}
for k in pairs(t) do seen[#seen + 1] = tostring(k) end
vh.log(table.concat(seen, ' '))
)";

// Run by the order test in a child process of its own (with the root in VH_MOD_ORDER_ROOT).
TEST_F(VHModScriptTest, PairsOrderChild)
{
    // In an ordinary run of the test program the variable is not set, and the child test skips
    // itself.
    const char* const root = std::getenv("VH_MOD_ORDER_ROOT");
    if (root == nullptr)
        GTEST_SKIP() << "run by PairsMeetsKeysInTheSameOrderInEveryProcess";
    // Not made with Mod, which would write files under the child's own root: the parent has
    // already written main.lua under the root passed in.
    VHMod mod;
    mod.mFolder = "O";
    mod.mPath = std::string(root) + "Mods\\O\\";
    mod.mID = "o";
    gModManager.mRoot = std::string(root) + "Mods\\";
    int64_t count = 0;
    std::string error;
    ASSERT_TRUE(VHModRunScripts(mod, error, count)) << error;
}

TEST_F(VHModScriptTest, PairsMeetsKeysInTheSameOrderInEveryProcess)
{
    Write("Mods/O/main.lua", kOrderScript);
    std::vector<std::string> orders;
    // Addresses and the seed of Lua's string hash can differ between processes, so two fresh ones
    // show what a second state in this process might hide.
    for (int child = 0; child < 2; ++child) {
        ::setenv("VH_MOD_ORDER_ROOT", GameRoot().c_str(), 1);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=VHModScriptTest.PairsOrderChild";
        char* arguments[] = {self.data(), filter.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self.c_str(), nullptr, nullptr, arguments, environ);
        ::unsetenv("VH_MOD_ORDER_ROOT");
        // The variable is taken back before this check, so a failure cannot leave it set and make
        // the child test run inside this process.
        ASSERT_EQ(spawned, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::vector<std::string> log = LogLines();
        // A skipped test exits with 0 as well, so the status alone does not show that the child
        // ran the script; its line in the log does.
        ASSERT_EQ(log.size(), static_cast<size_t>(child + 1));
        orders.push_back(log.back());
    }
    EXPECT_EQ(orders[0], orders[1]);
    // Two equal lines could both lack the keys. key7919 is the key of i = 1.
    EXPECT_NE(orders[0].find("key7919"), std::string::npos);
}

// The damage question: unit 3 hits unit 4 for 100.
VHModScriptCall DamageQuestion()
{
    // The answer of 100 is also the handler's third argument; a call that fails leaves it at 100.
    VHModScriptCall call;
    call.mCount = 2;
    call.mKinds[0] = 1;
    call.mValues[0] = 3;
    call.mKinds[1] = 1;
    call.mValues[1] = 4;
    call.mAnswerKind = 1;
    call.mAnswer = 100;
    return call;
}

// The determinism reproducers: each a simulation mod's main.lua whose "handler" answers the
// damage question; four processes must give the same answers and failures.
const std::vector<std::pair<std::string, std::string>> kDeterminismScripts = {
    {"address", "function handler(a, b, answer) "
                "return tonumber(tostring({}):sub(-6), 16) % 100000 end"},
    {"named", "function handler(a, b, answer) "
              "return tonumber(tostring({}):match('%d+$')) + #string.format('%s', print) end"},
    {"pairs-order", "local t = {} for i = 1, 8 do t[{}] = i end local o = {} "
                    "for k, v in pairs(t) do o[#o + 1] = v end "
                    "local order = tonumber(table.concat(o)) "
                    "function handler() return order % 100000000 end"},
    {"machine-id", "local id = vh.machine.new_id() "
                   "function handler(a, b, answer) return tonumber(id:sub(2, 5), 16) end"},
    {"hidden-state", "local n = 0 function handler(a, b, answer) n = n + 1 return answer + n end"},
};

// Run by the determinism test in a child process (the root in VH_MOD_ORDER_ROOT, the mod's
// folder in VH_MOD_DETERMINISM): the mod's first run, then its handler asked twice; the outcome
// goes to the mods log.
TEST_F(VHModScriptTest, DeterminismChild)
{
    const char* const root = std::getenv("VH_MOD_ORDER_ROOT");
    const char* const folder = std::getenv("VH_MOD_DETERMINISM");
    if (root == nullptr || folder == nullptr)
        GTEST_SKIP() << "run by ASimulationHandlerAnswersAlikeInEveryProcess";
    gModManager.mRoot = std::string(root) + "Mods\\";
    VHMod mod;
    mod.mFolder = folder;
    mod.mPath = gModManager.mRoot + folder + "\\";
    mod.mID = std::string("id.") + folder;
    gModManager.mRunning.push_back(mod);
    int64_t count = 0;
    std::string error;
    // A refused first run is a result like another: it is logged, not failed, so the child exits
    // with 0 and the parent can compare the text.
    if (!VHModRunScripts(gModManager.mRunning.back(), error, count)) {
        gModManager.Log("%s: left out: %s", folder, error.c_str());
        return;
    }
    VHModHandler handler;
    ASSERT_TRUE(VHModFindScriptFunction(mod.mID, "handler", handler));
    std::string answers;
    // Asked twice so that a count kept between calls would show: a handler that adds a growing n
    // would give 101 and then 102.
    for (int i = 0; i < 2; ++i) {
        VHModScriptCall call = DamageQuestion();
        VHModCallScript(handler, "damage_dealt", call);
        answers += " " + std::to_string(static_cast<long long>(call.mAnswer));
    }
    gModManager.Log("%s: answered%s", folder, answers.c_str());
}

TEST_F(VHModScriptTest, ASimulationHandlerAnswersAlikeInEveryProcess)
{
    // Traced: in "address" the last six characters of "table: 1" are "ble: 1", no hexadecimal
    // number, so tonumber gives nil, the arithmetic fails and 100 stays. In "named" 1 plus the 11
    // characters of "function: 1" make 12; the second call gives 12 again, so the numbering starts
    // afresh with each call.
    for (const auto& [folder, script] : kDeterminismScripts)
        Write("Mods/" + folder + "/main.lua", script);
    std::vector<std::string> runs;
    for (int child = 0; child < 4; ++child) {
        ::setenv("VH_MOD_ORDER_ROOT", GameRoot().c_str(), 1);
        size_t before = LogLines().size();
        std::string run;
        for (const auto& [folder, script] : kDeterminismScripts) {
            ::setenv("VH_MOD_DETERMINISM", folder.c_str(), 1);
            std::string self = "/proc/self/exe";
            std::string filter = "--gtest_filter=VHModScriptTest.DeterminismChild";
            char* arguments[] = {self.data(), filter.data(), nullptr};
            pid_t pid = 0;
            ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, arguments, environ), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ::unsetenv("VH_MOD_ORDER_ROOT");
        ::unsetenv("VH_MOD_DETERMINISM");
        const std::vector<std::string> log = LogLines();
        // Whole lines are compared, so failures and refusals have to be alike too, not only the
        // numbers.
        for (size_t i = before; i < log.size(); ++i)
            run += log[i] + "\n";
        runs.push_back(run);
    }
    for (int child = 1; child < 4; ++child)
        EXPECT_EQ(runs[child], runs[0]) << child;
    // What each gives: names by number, refusals of what differs between machines.
    for (const char* const expected :
         {"address: answered 100 100", "named: answered 12 12",
          "pairs-order: left out: pairs-order/main.lua:1: pairs or next over a table keyed by a "
          "table",
          "machine-id: left out: machine-id/main.lua:1: vh.machine.new_id in a simulation mod's "
          "first run",
          "hidden-state: its handler of damage_dealt failed: it wrote \"n\", a local of the "
          "mod's scripts, and a saved game does not hold those",
          "hidden-state: answered 100 100"})
        EXPECT_NE(runs[0].find(expected), std::string::npos) << expected << "\n" << runs[0];
}

TEST_F(VHModScriptTest, ASimulationHandlerKeepsNoStateOutsideTheSavedProperties)
{
    // n is held outside the functions, so writing it is refused, even through bump. shadows
    // changes a local of its own, 5 + 1, giving 106; inner's m is held by a closure but made
    // within the call, so two calls of f give 102.
    const VHMod& mod = Mod("U", {{"main.lua", R"(
local n = 0
local seen = {}
local function bump() n = n + 1 return n end
function count(a, b, answer) n = n + 1 return answer + n end
function indirect(a, b, answer) return answer + bump() end
function reads(a, b, answer) return answer + n end
function shadows(a, b, answer) local n = 5 n = n + 1 return answer + n end
function inner(a, b, answer) local m = 0 local function f() m = m + 1 end f() f() return answer + m end
)"}});
    const Run run = RunMod(mod);
    ASSERT_TRUE(run.mRan) << run.mError;
    struct Case
    {
        const char* mFunction;
        double mAnswer;
        const char* mWritten; // null: no failure
    };
    // reads comes after three refused writes and still adds 0, so n kept its first value.
    const std::vector<Case> cases = {
        {"count", 100, "n"},     {"count", 100, "n"},       {"indirect", 100, "n"},
        {"reads", 100, nullptr}, {"shadows", 106, nullptr}, {"inner", 102, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mFunction);
        VHModHandler handler;
        ASSERT_TRUE(VHModFindScriptFunction(mod.mID, c.mFunction, handler));
        VHModScriptCall call = DamageQuestion();
        const size_t before = LogLines().size();
        VHModCallScript(handler, "damage_dealt", call);
        EXPECT_EQ(call.mAnswer, c.mAnswer);
        const std::vector<std::string> log = LogLines();
        if (c.mWritten == nullptr) {
            EXPECT_EQ(log.size(), before);
        } else {
            ASSERT_EQ(log.size(), before + 1);
            EXPECT_NE(log.back().find(std::string("it wrote \"") + c.mWritten + "\""),
                      std::string::npos)
                << log.back();
        }
    }
    // A mod outside the simulation keeps what it likes.
    VHMod& outside = Mod("V", {{"main.lua", "local n = 0 function count(a, b, answer) n = n + 1 "
                                            "return answer + n end"}});
    outside.mSimulation = false;
    ASSERT_TRUE(RunMod(outside).mRan);
    VHModHandler handler;
    ASSERT_TRUE(VHModFindScriptFunction(outside.mID, "count", handler));
    for (const double expected : {101.0, 102.0}) {
        // Each question starts at 100, so the rise from 101 to 102 is n, which lives on in the
        // mod's state.
        VHModScriptCall call = DamageQuestion();
        VHModCallScript(handler, "unit_opacity", call);
        EXPECT_EQ(call.mAnswer, expected);
    }
}

TEST_F(VHModScriptTest, TheModsLogTakesABoundedShareOfEachModsLines)
{
    // log-100mb, longer: 400 lines of 1 MB.
    const VHMod& flood = Mod("F", {{"main.lua", "local s = string.rep('x', 1 << 20) "
                                                "for i = 1, 400 do vh.log(s) end print('after')"}});
    const Run run = RunMod(flood);
    ASSERT_TRUE(run.mRan) << run.mError;
    const std::string log = Read("Mods/mods.log");
    // The 400 bytes leave room above the share, for the notice that ends it for instance.
    EXPECT_LE(log.size(), kVHModLogBytes + 400);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LT(lines[0].size(), kVHModLogLineBytes);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 6), " [cut]");
    // The notice is the last line, so the script's print('after') was dropped with the rest, and
    // the run still succeeded: a full share is no error.
    EXPECT_EQ(lines.back(), "F: its scripts wrote the 1048576 bytes a mod may write to this log; "
                            "their further lines are dropped");
    // Another mod has a share of its own.
    const VHMod& quiet = Mod("Q", {{"main.lua", "vh.log('one line')"}});
    ASSERT_TRUE(RunMod(quiet).mRan);
    EXPECT_EQ(LogLines().back(), "Q: one line");
}

} // namespace
