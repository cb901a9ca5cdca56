// The cost of a script handler per event in play: VHModCallScript of an empty handler, as an
// announcement and as a question, against a bare lua_pcall loop on the same function of the same
// state; the ratios are read from one run. The first run of a mod's scripts is measured too.
#include "VHModManager.h"

#include "VHModScript.h"

#include <benchmark/benchmark.h>

#include "lua.hpp"

#include "VHDbDataRoot.h"

namespace {

// A running mod whose main.lua defines the empty handler, with its state kept.
struct ScriptMod
{
    ScriptMod()
    {
        folder.Write("Mods/Bench/main.lua", "function empty(a, b, answer) end\n");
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
