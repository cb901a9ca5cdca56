// The cost of a script handler per event in play: VHModCallScript of an empty handler, as an
// announcement and as a question, against a bare lua_pcall loop on the same function of the same
// state; the ratios are read from one run. The first run of a mod's scripts is measured too, and a
// handler that works (a loop, patterns, a sort, names) through the host's call, with the step
// limit's charging, the counted library and the upvalue check of a simulation state, against the
// same function by lua_pcall in a bare state of Lua's own libraries and no hook.
#include "VHModManager.h"

#include "VHModScript.h"

#include <benchmark/benchmark.h>

#include <string>

#include "lua.hpp"

#include "VHDbDataRoot.h"

namespace {

// A handler that does some of everything the charging touches.
const char kWorkingHandler[] = R"(
local names = {'spear', 'archer', 'catapult', 'horse', 'galley', 'priest'}
local base = 3
function working(a, b, answer)
  local total = 0
  for i = 1, 50 do total = total + (i * a) % 7 end
  local found = 0
  for _, name in ipairs(names) do
    if name:find('^[a-h]%a+') then found = found + 1 end
  end
  local sorted = {5, 3, 9, 1, 7, 2, 8}
  table.sort(sorted)
  local line = string.format('%d:%s', total, tostring(sorted))
  return base + total + found + sorted[1] + #line
end
)";

// A running mod whose main.lua defines the empty handler, with its state kept.
struct ScriptMod
{
    ScriptMod()
    {
        folder.Write("Mods/Bench/main.lua",
                     std::string("function empty(a, b, answer) end\n") + kWorkingHandler);
        Start();
    }
    // Runs the mod's script again when its state is gone: the benchmarks run in a random order,
    // and the data benchmarks close every script state and empty the running list when they end.
    void Start()
    {
        gModManager.mRoot.clear();
        bool listed = false;
        for (const VHMod& running : gModManager.mRunning)
            listed = listed || running.mID == "bench";
        if (!listed) {
            VHMod mod;
            mod.mFolder = "Bench";
            mod.mPath = folder.mGame + "\\Mods\\Bench\\";
            mod.mID = "bench";
            gModManager.mRunning.push_back(mod);
        }
        std::string error;
        int64_t count = 0;
        for (VHMod& running : gModManager.mRunning) {
            if (running.mID == "bench") {
                ready = VHModRunScripts(running, error, count) &&
                        VHModFindScriptFunction("bench", "empty", handler);
                break;
            }
        }
    }
    // Whether the handler's state is still the mod's running one.
    bool IsLive() const
    {
        VHModHandler live;
        if (!ready || !VHModFindScriptFunction("bench", "empty", live))
            return false;
        luaL_unref(live.mState, LUA_REGISTRYINDEX, live.mReference);
        return live.mState == handler.mState;
    }
    VHDbDataRoot::Folder folder;
    VHModHandler handler;
    bool ready = false;
};

ScriptMod& Mod()
{
    static ScriptMod mod;
    if (!mod.IsLive())
        mod.Start();
    return mod;
}

VHModScriptCall Call(const int32_t answerKind)
{
    VHModScriptCall call;
    call.mCount = 2;
    call.mKinds[0] = 1;
    call.mValues[0] = 7;
    call.mKinds[1] = 2;
    call.mValues[1] = 0.5;
    call.mAnswerKind = answerKind;
    call.mAnswer = 1;
    return call;
}

void BM_ModCallScriptAnnouncement(benchmark::State& state)
{
    ScriptMod& mod = Mod();
    if (!mod.ready) {
        state.SkipWithError("the handler did not load");
        return;
    }
    VHModScriptCall call = Call(0);
    for (auto _ : state) {
        VHModCallScript(mod.handler, "tick", call);
        benchmark::DoNotOptimize(call.mAnswer);
    }
}
BENCHMARK(BM_ModCallScriptAnnouncement)->Iterations(1000000);

void BM_ModCallScriptQuestion(benchmark::State& state)
{
    ScriptMod& mod = Mod();
    if (!mod.ready) {
        state.SkipWithError("the handler did not load");
        return;
    }
    VHModScriptCall call = Call(1);
    for (auto _ : state) {
        VHModCallScript(mod.handler, "cost", call);
        benchmark::DoNotOptimize(call.mAnswer);
    }
}
BENCHMARK(BM_ModCallScriptQuestion)->Iterations(1000000);

// The same function called with lua_pcall alone: the floor that the host's call is measured on.
void BM_ModBareLuaCall(benchmark::State& state)
{
    ScriptMod& mod = Mod();
    if (!mod.ready) {
        state.SkipWithError("the handler did not load");
        return;
    }
    lua_State* const lua = mod.handler.mState;
    for (auto _ : state) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, mod.handler.mReference);
        lua_pushinteger(lua, 7);
        lua_pushnumber(lua, 0.5);
        const int status = lua_pcall(lua, 2, 0, 0);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_ModBareLuaCall)->Iterations(1000000);

void BM_ModCallScriptWorkingHandler(benchmark::State& state)
{
    ScriptMod& mod = Mod();
    VHModHandler working;
    if (!mod.ready || !VHModFindScriptFunction("bench", "working", working)) {
        state.SkipWithError("the handler did not load");
        return;
    }
    VHModScriptCall call = Call(1);
    for (auto _ : state) {
        call.mAnswer = 1;
        VHModCallScript(working, "damage_dealt", call);
        benchmark::DoNotOptimize(call.mAnswer);
    }
    luaL_unref(working.mState, LUA_REGISTRYINDEX, working.mReference);
    if (call.mAnswer == 1)
        state.SkipWithError("the handler failed");
}
BENCHMARK(BM_ModCallScriptWorkingHandler)->Iterations(100000);

// The working handler in a bare state: Lua's own libraries, no hook, no host.
void BM_ModBareStateWorkingHandler(benchmark::State& state)
{
    lua_State* const lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_dostring(lua, kWorkingHandler) != LUA_OK) {
        state.SkipWithError("the handler did not load");
        lua_close(lua);
        return;
    }
    lua_getglobal(lua, "working");
    const int reference = luaL_ref(lua, LUA_REGISTRYINDEX);
    double answer = 0;
    for (auto _ : state) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, reference);
        lua_pushinteger(lua, 7);
        lua_pushnumber(lua, 0.5);
        lua_pushinteger(lua, 1);
        if (lua_pcall(lua, 3, 1, 0) == LUA_OK)
            answer = lua_tonumber(lua, -1);
        lua_pop(lua, 1);
        benchmark::DoNotOptimize(answer);
    }
    lua_close(lua);
}
BENCHMARK(BM_ModBareStateWorkingHandler)->Iterations(100000);

// A mod's first run: a fresh state, the safe libraries, vh, one file run and the globals closed.
void BM_ModFirstRun(benchmark::State& state)
{
    ScriptMod& mod = Mod();
    VHMod other = gModManager.mRunning.front();
    other.mID = "bench.first";
    std::string error;
    int64_t count = 0;
    for (auto _ : state) {
        const bool ran = VHModRunScripts(other, error, count);
        benchmark::DoNotOptimize(ran);
    }
    (void)mod;
}
BENCHMARK(BM_ModFirstRun);

} // namespace
