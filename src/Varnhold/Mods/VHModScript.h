// The Lua host: each running mod's scripts run once, while the mods start, in a Lua state of the
// mod's own that opens only base, table, string, math and utf8 (nothing of files, the clock,
// processes or randomness), has "vh" and the mod's globals, and is kept under the mod's Id for its
// handlers. Every state is capped in memory and every run in Lua steps, the same on every machine.
#pragma once
#include <cstdint>
#include <string>

#include "VHMod.h"
#include "VHModPermission.h"

struct lua_State;

// The most memory one mod's state holds, and the most Lua steps a first run and a handler call
// take before they are stopped.
constexpr size_t kVHModScriptMemory = size_t{256} << 20;
constexpr uint64_t kVHModFirstRunSteps = 100000000;
constexpr uint64_t kVHModHandlerSteps = 10000000;

// The arguments of an announcement or a question on their way to a script handler, and the answer.
struct VHModScriptCall
{
    double mValues[6] = {};
    // 1 whole number, 2 number, 3 true/false.
    int32_t mKinds[6] = {};
    bool mIsNil[6] = {};
    uint64_t mCount = 0;
    // 0 for an announcement, else the kind of the answer.
    int32_t mAnswerKind = 0;
    double mAnswer = 0;
};

// A script handler: the mod's Id, the state and the registry reference of the function.
struct VHModHandler
{
    std::string mModID;
    void* mNative = nullptr;
    lua_State* mState = nullptr;
    int mReference = 0;
};

// Charges `steps` of work done for the script (by a library or host function) to the running
// call's step limit. Once a first run or a handler call is past its limit it fails with the
// limit's error at every further step until it returns to the host, whatever the script catches.
void VHModScriptCharge(lua_State* state, uint64_t steps);
// Whether the state is a simulation mod's.
bool VHModScriptIsSimulationState(lua_State* state);
// Pushes what tostring gives the value at `index`: a table, function or userdata without
// __tostring is named by its type and the number of its first naming in this first run or
// handler call, the same on every machine (never its address).
void VHModScriptPushText(lua_State* state, int index);
// Pushes "<type or __name>: <number>" for the value at `index` (VHModScriptLibrary).
void VHModScriptPushName(lua_State* state, int index, uint64_t number);
// Puts the replacements of the library functions into a new state (VHModScriptLibrary).
void VHModScriptOpenLibraries(lua_State* state, bool simulation);
// Appends a line of the mod's to the mods log: lines are cut at kVHModLogLineBytes and a mod
// writes at most kVHModLogBytes until its scripts close; the first line beyond says so, the rest
// are dropped.
constexpr size_t kVHModLogLineBytes = 4096;
constexpr uint64_t kVHModLogBytes = uint64_t{1} << 20;
void VHModScriptLog(const VHMod& mod, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Makes the mod's state and runs its "main.lua", or else its "*.lua" files in name order, once;
// the state is kept under the mod's Id. True with `count` -1 when "main.lua" ran, else the number
// of files that ran; false with the reason in `error`, nothing of the mod kept.
bool VHModRunScripts(const VHMod& mod, std::string& error, int64_t& count);
// Calls one handler with the call's arguments (and, for a question, the answer so far, which the
// handler's result replaces); failures go to the mods log.
void VHModCallScript(const VHModHandler& handler, const char* event, VHModScriptCall& call);
// Closes every state.
void VHModCloseScripts();
// Forgets what the mods' vh.text calls gave (VHModScriptFunctions; the scripts close).
void VHModScriptForgetTexts();
// Whether the player lets the running mod use the network (VHModIsAllowedNetwork, asking only
// during the mod's first run).
bool VHModScriptIsAllowed();
// Whether the running mod is in its first run; the running handler's event name ("an event" when
// none); the running mod (null when none).
bool VHModScriptIsFirstRun();
const char* VHModScriptEventName();
const VHMod* VHModScriptRunningMod();
// A handler of the global function `name` of the running mod `id`'s kept state; false when the mod
// has no state or no such function.
bool VHModFindScriptFunction(const std::string& id, const char* name, VHModHandler& handler);

// The event whose handler runs (null outside handlers).
const char* VHModScriptRunningEvent();
// Runs a file of the running mod's folder in its first run, once (a Lua error when it is missing).
void VHModScriptRunFile(lua_State* state, const char* name);
// Puts the general functions into the "vh" table on the top of the stack (VHModScriptFunctions).
void VHModScriptAddFunctions(lua_State* state);
// Puts vh.properties, the saved properties' table, into the "vh" table on the top of the stack
// (VHModScriptProperties).
void VHModScriptAddProperties(lua_State* state);
// Puts vh.trait, vh.civilization_tag and vh.player, and the tag and player objects' metatables,
// into the "vh" table on the top of the stack (VHModScriptCivilizations).
void VHModScriptAddCivilizations(lua_State* state);
