// The library functions a mod's state has in place of Lua's own: the counted pattern matcher
// answers as Lua's patterns are described, the sort, insert and remove keep their meaning, names
// of references are numbers, and every way of doing unbounded work in one step ends at the step
// limit, which no pcall catches.
#include "VHModScript.h"

#include <gtest/gtest.h>

#include "VHModManager.h"
#include "VHModTestSupport.h"

namespace {

// Tests run Lua sources through RunScript, which writes each to a mod folder of its own, lists the
// mod in gModManager and makes its first run; they then look at the returned error or, through
// LastLogged, at the last line of the mods log. Script states and manager are global, so mods pile
// up within a test and are dropped in TearDown.
class VHModScriptLibraryTest : public VHModRoot
{
protected:
    // The script states and gModManager outlive the fixture object. Without this reset the next
    // test in the process would begin with these mods still listed, and its first mod would take
    // the id id.L0 a second time.
    void TearDown() override
    {
        VHModCloseScripts();
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }

    // Runs `script` as the first run of a new mod "L"; its error, empty when it ran.
    std::string RunScript(const std::string& script, const bool simulation = true)
    {
        // The counter keeps apart the mods of one test: the first call uses folder L0 and id
        // id.L0, the second L1 and id.L1, so a lookup by id finds the script meant.
        const std::string folder = "L" + std::to_string(mMods++);
        Write("Mods/" + folder + "/main.lua", script);
        gModManager.mRoot = GameRoot() + "Mods\\";
        VHMod mod;
        mod.mFolder = folder;
        mod.mPath = gModManager.mRoot + folder + "\\";
        mod.mID = "id." + folder;
        mod.mSimulation = simulation;
        gModManager.mRunning.push_back(mod);
        std::string error;
        int64_t count = 0;
        // The entry copied into mRunning is run, not the local mod. A successful run returns an
        // empty string whatever error holds; the count of scripts is not looked at here.
        return VHModRunScripts(gModManager.mRunning.back(), error, count) ? std::string() : error;
    }

    // What vh.log wrote last, without the folder.
    std::string LastLogged() const
    {
        const std::vector<std::string> lines = LogLines();
        if (lines.empty())
            return "(nothing)";
        // Only the first colon and space end the folder, so a logged text may hold more of them:
        // "L0: table: 1" gives "table: 1".
        const size_t colon = lines.back().find(": ");
        return colon == std::string::npos ? lines.back() : lines.back().substr(colon + 2);
    }

    // gtest makes a new fixture for each test, so this begins at 0 every time; the handler test
    // counts on that when it asks for id.L0.
    int mMods = 0;
};

struct Logged
{
    const char* mScript;
    const char* mLogged;
};

// Positions are counted from 1 and both ends belong to the match: in 'hello world' the text 'o w'
// covers 5 to 7. An empty match ends one before its start, so '' sought from 4 in 'abc' gives 4
// and 3, while a start at 10, past the end, gives nil.
TEST_F(VHModScriptLibraryTest, PatternsMatchAsLuaDescribesThem)
{
    // Some cases turn on fine points. A replacement function that returns false keeps the match,
    // yet it counts, so 'abc' becomes 'AbC' with 3. An empty pattern matches before every
    // character and at the end, 4 times in 'abc'. string.find takes a pattern without special
    // characters as plain text, and ')' is not one of them, so 'a)' is found at 1 to 2 where
    // string.match reports an invalid capture. The extra parentheses around e:gsub drop its second
    // result, the count.
    const std::vector<Logged> cases = {
        {"vh.log(string.find('hello world', 'o w'))", "5\t7"},
        {"vh.log(string.find('hello', 'l+'))", "3\t4"},
        {"vh.log(string.find('a.b', '.', 1, true))", "2\t2"},
        {"vh.log(string.find('a+b', '+', 1, true))", "2\t2"},
        {"vh.log(string.find('abc', 'b', -1))", "nil"},
        {"vh.log(string.find('abc', '', 10))", "nil"},
        {"vh.log(string.find('abc', '', 4))", "4\t3"},
        {"vh.log(string.find('xabc', '^a'))", "nil"},
        {"vh.log(string.find('key=1', '(%a+)=(%d)'))", "1\t5\tkey\t1"},
        {"vh.log(string.match('key = value', '^(%w+)%s*=%s*(%w+)$'))", "key\tvalue"},
        {"vh.log(string.match('  trim me  ', '^%s*(.-)%s*$'))", "trim me"},
        {"vh.log(string.match('f(a(b)c)d', '%b()'))", "(a(b)c)"},
        {"vh.log(string.match('THE (quick) fox', '%f[%a]%a+', 5))", "quick"},
        {"vh.log(string.match('hello', '()ll()'))", "3\t5"},
        {"vh.log(string.match('abcabc', '(abc)%1'))", "abc"},
        {"vh.log(string.match('2024-01-04', '(%d+)-(%d+)-(%d+)'))", "2024\t01\t04"},
        {"vh.log(string.match('A1_b', '[%u%d_]+'))", "A1_"},
        {"vh.log(string.match('abc', '[^a]+'))", "bc"},
        {"vh.log(string.match('a-b', '[a%-]+'))", "a-"},
        {"vh.log(string.match('x]y', '[]x]+'))", "x]"},
        {"vh.log(string.match('aaab', 'a-b'))", "aaab"},
        {"vh.log(string.match('ab', 'a?b?c?'))", "ab"},
        {"vh.log(string.match('\\0a\\0', '%z') == nil, #string.match('a\\0b', 'a.b'))", "true\t3"},
        {"vh.log(string.gsub('hello world', 'o', '0'))", "hell0 w0rld\t2"},
        {"vh.log(string.gsub('abc', '%w', '%0%0'))", "aabbcc\t3"},
        {"vh.log(string.gsub('abc', '', '-'))", "-a-b-c-\t4"},
        {"vh.log(string.gsub('hello world', '(%w+)', '<%1>', 1))", "<hello> world\t1"},
        {"vh.log(string.gsub('$name is $age', '%$(%w+)', {name = 'x', age = 3}))", "x is 3\t2"},
        {"vh.log(string.gsub('abc', '%w', function(c) if c == 'b' then return false end "
         "return c:upper() end))",
         "AbC\t3"},
        {"vh.log(string.gsub('abc', '()', '%1'))", "1a2b3c4\t4"},
        {"vh.log(string.gsub('50%', '%%', ' percent'))", "50 percent\t1"},
        {"vh.log(string.gsub('aaa', '^a', 'b'))", "baa\t1"},
        {"local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
         "t[#t + 1] = k .. v end vh.log(table.concat(t, ' '))",
         "a1 b2"},
        {"local n = 0 for w in ('abc'):gmatch('') do n = n + 1 end vh.log(n)", "4"},
        {"local t = {} for w in ('one two  three'):gmatch('%a+', 4) do t[#t + 1] = w end "
         "vh.log(table.concat(t, ','))",
         "two,three"},
        {"vh.log(pcall(string.gsub, 'abc', 'b', '%2'))", "false\tinvalid capture index %2"},
        {"vh.log(pcall(string.find, 'abc', '[a'))", "false\tmalformed pattern (missing ']')"},
        {"vh.log(pcall(string.find, 'abc', 'a%'))", "false\tmalformed pattern (ends with '%')"},
        {"vh.log(pcall(string.find, 'abc', '(a'))", "false\tunfinished capture"},
        {"vh.log(pcall(string.match, 'abc', 'a)'))", "false\tinvalid pattern capture"},
        {"vh.log(string.find('a)', 'a)'))", "1\t2"},
        {"vh.log(pcall(string.match, 'abc', string.rep('(a?)', 40)))", "false\ttoo many captures"},
        {"local ok, e = pcall(function() local r = string.gsub('abc', 'b', true) end) "
         "vh.log(ok, (e:gsub('^[^:]+:%d+: ', '')))",
         "false\tbad argument #3 to 'gsub' (string/function/table expected, got boolean)"},
    };
    for (const Logged& c : cases) {
        SCOPED_TRACE(c.mScript);
        // A script that did not run leaves the line of an earlier case last in the log, so the
        // test stops here instead of comparing that.
        ASSERT_EQ(RunScript(c.mScript), "");
        EXPECT_EQ(LastLogged(), c.mLogged);
    }
}

// References are named by a number given when a name is first asked for: the same table stays
// "table: 1" and the next is "table: 2", where plain Lua would show an address.
TEST_F(VHModScriptLibraryTest, SortInsertRemoveAndNamesKeepTheirMeaning)
{
    const std::vector<Logged> cases = {
        {"local t = {5, 2, 8, 1, 9, 3, 7} table.sort(t) vh.log(table.concat(t, ','))",
         "1,2,3,5,7,8,9"},
        {"local t = {5, 2, 8, 1} table.sort(t, function(a, b) return a > b end) "
         "vh.log(table.concat(t, ','))",
         "8,5,2,1"},
        {"local t = {'pear', 'apple', 'fig'} table.sort(t) vh.log(table.concat(t, ','))",
         "apple,fig,pear"},
        {"local t = {} for i = 1, 1000 do t[i] = (i * 7919) % 1009 end table.sort(t) "
         "local ok = true for i = 2, #t do ok = ok and t[i - 1] <= t[i] end vh.log(ok, #t)",
         "true\t1000"},
        {"vh.log(pcall(table.sort, {1, 'x'}))", "false\tattempt to compare number with string"},
        {"local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 4) "
         "vh.log(table.concat(t, ','))",
         "0,1,2,3,4"},
        {"local t = {0, 1, 2, 3, 4} vh.log(table.remove(t, 1), table.remove(t), "
         "table.concat(t, ','), table.remove({}))",
         "0\t4\t1,2,3\tnil"},
        {"local ok, e = pcall(function() table.insert({}, 5, 1) end) "
         "vh.log(ok, (e:gsub('^[^:]+:%d+: ', '')))",
         "false\tbad argument #2 to 'insert' (position out of bounds)"},
        {"vh.log(pcall(table.insert, {}, 1, 2, 3))",
         "false\twrong number of arguments to 'insert'"},
        {"vh.log(table.concat(table.move({1, 2, 3}, 1, 3, 2), ','))", "1,1,2,3"},
        {"vh.log(string.rep('ab', 3, '-'), string.rep('x', 0), ('Ab'):upper(), ('Ab'):lower())",
         "ab-ab-ab\t\tAB\tab"},
        {"local t = {} vh.log(tostring(t), tostring(t), tostring({}), string.format('%s', t))",
         "table: 1\ttable: 1\ttable: 2\ttable: 1"},
        {"vh.log(tostring(function() end), tostring(setmetatable({}, {__tostring = function() "
         "return 'mine' end})), tostring(12), tostring(nil))",
         "function: 1\tmine\t12\tnil"},
        {"print({}, {})", "table: 1\ttable: 2"},
        {"vh.log(pcall(string.format, '%p', {}))",
         "false\tstring.format: '%p' gives an address, which is not the same on every machine"},
        {"vh.log(string.format('%5.1f|%-3s|%d%%', 3.14159, 'a', 7))", "  3.1|a  |7%"},
        {"vh.log(pcall(setmetatable, {}, {__gc = true}))",
         "false\tsetmetatable: a script's tables take no __gc (a finalizer runs outside the step "
         "limit)"},
        {"vh.log(pcall(setmetatable, {}, {__mode = 'k'}))",
         "false\tsetmetatable: a simulation mod's tables take no __mode (what a weak table holds "
         "depends on when memory is collected)"},
        {"local t = {} t[{}] = 1 vh.log(pcall(pairs(t), t))",
         "false\tpairs or next over a table keyed by a table: that order follows addresses, which "
         "differ between machines; a simulation mod keys its tables by numbers or strings"},
        {"local t = {a = 1, [print] = 2} vh.log(pcall(next, t))",
         "false\tpairs or next over a table keyed by a function: that order follows addresses, "
         "which differ between machines; a simulation mod keys its tables by numbers or strings"},
        {"local n = 0 for k, v in pairs({a = 1, b = 2, 3}) do n = n + v end "
         "vh.log(n, next({}), next({x = 1}))",
         "6\tnil\tx\t1"},
        {"vh.log(tonumber('0x10'), tonumber('z', 36), utf8.len('h\\u{e9}'))", "16\t35\t2"},
        {"vh.log(xpcall(error, function(m) return 'handled ' .. m end, 'x', 0))",
         "false\thandled x"},
        {"vh.log(xpcall(function(a, b) return a + b, 'ok' end, print, 1, 2))", "true\t3\tok"},
    };
    for (const Logged& c : cases) {
        SCOPED_TRACE(c.mScript);
        ASSERT_EQ(RunScript(c.mScript), "");
        EXPECT_EQ(LastLogged(), c.mLogged);
    }
    // Outside the simulation weak tables and reference keys are the script's own affair.
    ASSERT_EQ(RunScript("local t = setmetatable({}, {__mode = 'k'}) t[{}] = 1 "
                        "for k, v in pairs(t) do vh.log(type(k), v) end",
                        false),
              "");
    EXPECT_EQ(LastLogged(), "table\t1");
}

// Each way of doing unbounded work in one first run ends at the step limit (or is refused),
// whatever the script catches: the reproducers of hangs and of work done inside one step.
TEST_F(VHModScriptLibraryTest, UnboundedWorkEndsAtTheStepLimitWhateverTheScriptCatches)
{
    // The number is the first run's limit. A handler call has a smaller one of 10000000, as the
    // next test shows.
    const char* const limit =
        "the script ran 100000000 Lua steps without ending (an endless loop?)";
    struct Hang
    {
        const char* mName;
        const char* mScript;
        const char* mError;
    };
    // What matters is work hidden inside few Lua steps. One s:upper() over 1 << 26 bytes is a
    // single call, so it has to be charged by length. 32 optional a's before 32 plain ones can
    // make a backtracking matcher try about 2^32 ways. In the fuzzer's case t[1] is never set, so
    // #t stays 0 and the same slot t[2] is overwritten; memory does not pile up and the step limit
    // has to end it, not the memory cap.
    const std::vector<Hang> hangs = {
        {"pcall-swallows-step-limit", "while true do pcall(function() while true do end end) end",
         limit},
        {"xpcall with a looping handler",
         "while true do xpcall(function() while true do end end, "
         "function() while true do end end) end",
         limit},
        {"error replaced",
         "while true do pcall(function() while true do end end) error('mine') end", limit},
        {"gc-finalizer-loop", "setmetatable({}, {__gc = function() while true do end end})",
         "take no __gc"},
        {"pattern-backtracking",
         "local s = string.rep('a', 32) vh.log(s:find(string.rep('a?', 32) .. s))", limit},
        {"plain find", "local s = string.rep('a', 1 << 24) while true do s:find('ab', 1, true) end",
         limit},
        {"c-call-cost-200",
         "local s = string.rep('x', 1 << 26) for i = 1, 200 do local t = "
         "s:upper() end",
         limit},
        {"c-call-cost-unbounded",
         "local s = string.rep('x', 1 << 26) while true do local t = s:upper() end", limit},
        {"sort-20",
         "local t = {} for i = 1, 4e6 do t[i] = i end for i = 1, 20 do "
         "table.sort(t, nil) end",
         limit},
        {"fuzzer-found-rep-in-loop",
         "local t = {} while true do t[#t + 2] = string.rep('y', 1 << 20) .. #t end", limit},
        {"empty repetitions", "pcall(string.rep, '', 1 << 62) while true do end", limit},
        {"a long move", "table.move({}, 1, 1 << 60, 2)", limit},
        {"inserts at the front",
         "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.insert(t, 1, 0) "
         "table.remove(t, 1) end",
         limit},
    };
    for (const Hang& hang : hangs) {
        SCOPED_TRACE(hang.mName);
        const std::string error = RunScript(hang.mScript);
        EXPECT_NE(error.find(hang.mError), std::string::npos) << error;
    }
}

// All three functions live in one state and are called in this order, so fine comes after two
// calls that used up their budget. It has to answer as usual, which shows that steps are counted
// for each call and that a failed call leaves the state usable.
TEST_F(VHModScriptLibraryTest, AHandlerOverItsBudgetFailsAndTheNextCallHasItsOwn)
{
    ASSERT_EQ(RunScript("function spend() local s = string.rep('a', 32) "
                        "return #s:find(string.rep('a?', 32) .. s) end\n"
                        "function swallow() while true do pcall(function() while true do end "
                        "end) end end\n"
                        "function fine(a, b, answer) return answer + 1 end"),
              "");
    const std::string failed = "L0: its handler of damage_dealt failed: the script ran 10000000 "
                               "Lua steps without ending (an endless loop?)";
    for (const char* const name : {"spend", "swallow", "fine"}) {
        SCOPED_TRACE(name);
        VHModHandler handler;
        ASSERT_TRUE(VHModFindScriptFunction("id.L0", name, handler));
        VHModScriptCall call;
        call.mCount = 2;
        call.mKinds[0] = 1;
        call.mKinds[1] = 1;
        // mAnswer goes in as the argument after the two counted ones and is also where the result
        // comes back: fine turns 100 into 101, while a failing handler leaves 100.
        call.mAnswerKind = 1;
        call.mAnswer = 100;
        const size_t before = LogLines().size();
        VHModCallScript(handler, "damage_dealt", call);
        // name is a char pointer, so std::string makes this a comparison of texts, not of
        // addresses.
        if (std::string(name) == "fine") {
            EXPECT_EQ(call.mAnswer, 101);
            EXPECT_EQ(LogLines().size(), before);
        } else {
            EXPECT_EQ(call.mAnswer, 100);
            EXPECT_EQ(LogLines().back(), failed);
        }
    }
}

} // namespace
