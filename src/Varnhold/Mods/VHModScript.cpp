#include "VHModScript.h"
#include "VHModCivilizations.h"
#include "VHModProperties.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <tuple>
#include <vector>

#include "lua.hpp"

#include "PlatFile.h"
#include "VHModEvents.h"
#include "VHModManager.h"
#include "VHModScriptData.h"
#include "VHModScriptNames.h"
#include "VHModUpgradeLines.h"

// Lua raises its errors by longjmp through the host's frames, so no C++ object with a destructor
// may be alive in a host function when it raises: each does its C++ work in a scope that ends
// first and keeps the message in a plain buffer, and no C++ exception crosses a Lua frame.

namespace {

// One state's memory: what it holds now and what it may hold; its steps, counted and charged,
// and its limit; whether the running call is past it; the numbers given in tostring's names.
struct StateLimits
{
    size_t mUsed = 0;
    size_t mLimit = kVHModScriptMemory;
    uint64_t mSteps = 0;
    uint64_t mStepLimit = 0;
    bool mOverMemory = false;
    bool mOverSteps = false;
    bool mSimulation = false;
    uint64_t mNamed = 0;
    lua_State* mMain = nullptr;
};

// The Lua steps between two looks of the count hook.
constexpr int kStepsPerLook = 10000;
// Growing a block by this much or more charges a step for every kCopyBytesPerStep bytes: the
// copies of concatenations, string results and table growth that happen within one step.
constexpr size_t kChargedGrowth = 1024;
constexpr size_t kCopyBytesPerStep = 16;
// The registry's field of the weak table of the numbers tostring gave in the running call, and
// of the tables of handler upvalues kept as the first run left them.
const char kNamesField[] = "vh.names";
const char kUpvaluesField[] = "vh.upvalues";
// The most closures a simulation handler's upvalue check follows.
constexpr int kCheckedClosures = 64;

// The bytes each mod wrote to the mods log, and whether it was told it reached its bound.
std::map<std::string, uint64_t> sLogged;

void CountSteps(lua_State* state, lua_Debug*);

std::map<std::string, lua_State*> sStates;
std::set<std::string> sRunFiles;
std::recursive_mutex sScriptLock;
const VHMod* sRunningMod = nullptr;
const VHMod* sStartingMod = nullptr;
const char* sRunningEvent = nullptr;
// The failures of each handler (mod Id, event, reference), of which the first are logged.
constexpr uint64_t kLoggedFailures = 10;
std::map<std::tuple<std::string, std::string, int>, uint64_t> sHandlerFailures;

const char kNoGlobalText[] =
    "%s: there is no such name (no global, no kind, nothing the script set)";

void* Allocate(void* const ud, void* const block, const size_t oldSize, const size_t newSize)
{
    StateLimits& limits = *static_cast<StateLimits*>(ud);
    const size_t old = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        limits.mUsed -= old;
        return nullptr;
    }
    if (newSize > old && limits.mUsed - old + newSize > limits.mLimit) {
        limits.mOverMemory = true;
        return nullptr;
    }
    if (newSize >= kChargedGrowth && newSize > old && limits.mStepLimit != 0) {
        limits.mSteps += (newSize - old) / kCopyBytesPerStep;
        // Past the limit: the next step stops the call (the hook may be set from here, it only
        // writes the thread's fields).
        if (limits.mSteps > limits.mStepLimit && !limits.mOverSteps && limits.mMain != nullptr) {
            limits.mOverSteps = true;
            lua_sethook(limits.mMain, &CountSteps, LUA_MASKCOUNT, 1);
        }
    }
    void* const grown = std::realloc(block, newSize);
    if (grown != nullptr)
        limits.mUsed = limits.mUsed - old + newSize;
    return grown;
}

StateLimits& GetLimits(lua_State* const state)
{
    void* ud = nullptr;
    lua_getallocf(state, &ud);
    return *static_cast<StateLimits*>(ud);
}

void StepLimitText(const StateLimits& limits, char (&text)[120])
{
    std::snprintf(text, sizeof text,
                  "the script ran %llu Lua steps without ending (an endless loop?)",
                  static_cast<unsigned long long>(limits.mStepLimit));
}

// The call is past its limit: from now on the hook looks at every step and raises the limit's
// error again, so that no pcall of the script keeps it running; the error reaches the host's call.
int StepsSpent(lua_State* const state, StateLimits& limits)
{
    limits.mOverSteps = true;
    lua_sethook(state, &CountSteps, LUA_MASKCOUNT, 1);
    char text[120];
    StepLimitText(limits, text);
    return luaL_error(state, "%s", text);
}

void CountSteps(lua_State* const state, lua_Debug*)
{
    StateLimits& limits = GetLimits(state);
    if (limits.mOverSteps)
        StepsSpent(state, limits);
    limits.mSteps += kStepsPerLook;
    if (limits.mSteps > limits.mStepLimit)
        StepsSpent(state, limits);
}

void ArmSteps(lua_State* const state, const uint64_t steps)
{
    StateLimits& limits = GetLimits(state);
    limits.mSteps = 0;
    limits.mStepLimit = steps;
    limits.mOverMemory = false;
    limits.mOverSteps = false;
    limits.mNamed = 0;
    lua_pushnil(state);
    lua_setfield(state, LUA_REGISTRYINDEX, kNamesField);
    lua_sethook(state, &CountSteps, LUA_MASKCOUNT, kStepsPerLook);
}

void CloseState(lua_State* const state)
{
    StateLimits* const limits = &GetLimits(state);
    lua_close(state);
    delete limits;
}

const char* EventName()
{
    return sRunningEvent != nullptr ? sRunningEvent : "an event";
}

// The text of a failed protected call's error value (on the top of the stack).
std::string ErrorText(lua_State* const state, const int status, const char* const otherwise)
{
    if (GetLimits(state).mOverSteps) {
        char text[120];
        StepLimitText(GetLimits(state), text);
        return text;
    }
    if (status == LUA_ERRMEM)
        return "the script needs more than the 256 MiB of memory a mod's scripts may hold";
    const char* const text = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
    return text != nullptr ? text : otherwise;
}

// vh.log and print: the arguments as tostring gives them, joined by tabs, in the mods log.
int Log(lua_State* const state)
{
    const int count = lua_gettop(state);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            luaL_addchar(&buffer, '\t');
        VHModScriptPushText(state, i);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    const char* const text = lua_tostring(state, -1);
    if (sRunningMod != nullptr)
        VHModScriptLog(*sRunningMod, "%s: %s", sRunningMod->mFolder.c_str(), text);
    return 0;
}

// A host function called through a guard: a C++ exception it lets out (an allocation that
// failed) becomes a Lua error here instead of unwinding Lua's frames.
int Guarded(lua_State* const state)
{
    const lua_CFunction function = lua_tocfunction(state, lua_upvalueindex(1));
    int results = 0;
    bool failed = false;
    try {
        results = function(state);
    } catch (const std::bad_alloc&) {
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed)
        return luaL_error(state, "the game could not do what the script asked (out of memory)");
    return results;
}

// Puts every host function of the table at `table` and of the tables within behind the guard;
// `visited` holds the tables done.
void GuardTable(lua_State* const state, const int table, const int visited)
{
    lua_pushvalue(state, table);
    if (lua_rawget(state, visited) != LUA_TNIL) {
        lua_pop(state, 1);
        return;
    }
    lua_pop(state, 1);
    lua_pushvalue(state, table);
    lua_pushboolean(state, 1);
    lua_rawset(state, visited);
    luaL_checkstack(state, 8, "tables nested too deep");
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        if (lua_iscfunction(state, -1) && lua_getupvalue(state, -1, 1) == nullptr) {
            lua_pushvalue(state, -2);
            lua_pushvalue(state, -2);
            lua_pushcclosure(state, &Guarded, 1);
            lua_rawset(state, table);
        } else if (lua_istable(state, -1)) {
            GuardTable(state, lua_absindex(state, -1), visited);
        }
        lua_pop(state, 1);
    }
}

// Guards the host's functions: those of "vh", of the globals not in `before` (the data
// functions) and of the host's metatables in the registry.
void GuardHostFunctions(lua_State* const state, const int before)
{
    lua_newtable(state);
    const int visited = lua_gettop(state);
    lua_pushglobaltable(state);
    const int globals = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, globals) != 0) {
        lua_pushvalue(state, -2);
        const bool old = lua_rawget(state, before) != LUA_TNIL;
        lua_pop(state, 1);
        if (!old && lua_iscfunction(state, -1) && lua_getupvalue(state, -1, 1) == nullptr) {
            lua_pushvalue(state, -2);
            lua_pushvalue(state, -2);
            lua_pushcclosure(state, &Guarded, 1);
            lua_rawset(state, globals);
        } else if (lua_istable(state, -1) &&
                   (!old || (lua_type(state, -2) == LUA_TSTRING &&
                             std::strcmp(lua_tostring(state, -2), "vh") == 0))) {
            GuardTable(state, lua_absindex(state, -1), visited);
        }
        lua_pop(state, 1);
    }
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX) != 0) {
        // The host's metatables are the registry's tables with a __name.
        if (lua_istable(state, -1) && lua_type(state, -2) == LUA_TSTRING) {
            if (lua_getfield(state, -1, "__name") == LUA_TSTRING) {
                lua_pop(state, 1);
                GuardTable(state, lua_absindex(state, -1), visited);
            } else {
                lua_pop(state, 1);
            }
        }
        lua_pop(state, 1);
    }
    lua_settop(state, visited - 1);
}

// Runs one file of the running mod, at most once per first run.
void RunFile(lua_State* const state, const char* const name)
{
    char missing[600] = {};
    int status = LUA_OK;
    {
        if (!sRunFiles.insert(VHModScriptNormalName(name)).second)
            return;
        std::string path = sRunningMod->mPath + name;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        std::FILE* const file = PlatFOpen(path.c_str(), "rb");
        if (file == nullptr) {
            std::snprintf(missing, sizeof missing, "the mod has no file \"%s\"", name);
        } else {
            std::string text;
            char block[4096];
            size_t got = 0;
            while ((got = std::fread(block, 1, sizeof block, file)) > 0)
                text.append(block, got);
            std::fclose(file);
            const std::string chunk = "@" + sRunningMod->mFolder + "/" + name;
            status = luaL_loadbufferx(state, text.data(), text.size(), chunk.c_str(), "t");
        }
    }
    if (missing[0] != '\0')
        luaL_error(state, "%s", missing);
    if (status != LUA_OK)
        lua_error(state);
    lua_call(state, 0, 0);
}

int FirstRunOnly(lua_State* const state, const char* const function)
{
    return luaL_error(state, "%s from the handler of %s: only while the mod's scripts first run",
                      function, EventName());
}

bool IsFirstRun()
{
    return sStartingMod != nullptr && sStartingMod == sRunningMod;
}

int Include(lua_State* const state)
{
    const char* const name = luaL_checkstring(state, 1);
    if (!IsFirstRun())
        return FirstRunOnly(state, "vh.include");
    if (!VHModScriptNameIsInside(name))
        return luaL_error(state, "vh.include takes a file of the mod's own folder, not \"%s\"",
                          name);
    RunFile(state, name);
    return 0;
}

int NoGlobal(lua_State* const state)
{
    if (lua_type(state, 2) == LUA_TSTRING)
        return luaL_error(state, kNoGlobalText, lua_tostring(state, 2));
    return luaL_error(state, "a global named by a %s, which the script has not set",
                      luaL_typename(state, 2));
}

int GlobalWritten(lua_State* const state)
{
    const char* const key =
        lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : luaL_typename(state, 2);
    return luaL_error(
        state,
        "the global \"%s\" written from the handler of %s: a mod's globals stay as "
        "its scripts left them; what a handler keeps goes in the saved property "
        "store (vh.properties), which is saved with the game and in its sync checksum",
        key, EventName());
}

// Whether the table at `index` is the globals table with its globals closed.
bool IsClosedGlobals(lua_State* const state, const int index)
{
    lua_pushglobaltable(state);
    const bool globals = lua_rawequal(state, index, -1) != 0;
    lua_pop(state, 1);
    if (!globals || lua_getmetatable(state, index) == 0)
        return false;
    lua_getfield(state, -1, "__newindex");
    const bool closed = lua_tocfunction(state, -1) == &GlobalWritten;
    lua_pop(state, 2);
    return closed;
}

int RawSet(lua_State* const state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    luaL_checkany(state, 2);
    luaL_checkany(state, 3);
    if (IsClosedGlobals(state, 1)) {
        lua_settop(state, 2);
        return GlobalWritten(state);
    }
    lua_settop(state, 3);
    lua_rawset(state, 1);
    return 1;
}

// Moves every global into a table of its own and leaves the globals table empty, reading through
// to it and refusing every write.
void CloseGlobals(lua_State* const state)
{
    lua_pushglobaltable(state);
    const int globals = lua_gettop(state);
    lua_newtable(state);
    const int kept = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, globals) != 0) {
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, kept);
    }
    lua_pushnil(state);
    while (lua_next(state, kept) != 0) {
        lua_pop(state, 1);
        lua_pushvalue(state, -1);
        lua_pushnil(state);
        lua_rawset(state, globals);
    }
    lua_getmetatable(state, globals);
    lua_setmetatable(state, kept);
    lua_newtable(state);
    lua_pushvalue(state, kept);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, &GlobalWritten);
    lua_setfield(state, -2, "__newindex");
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_setmetatable(state, globals);
    lua_settop(state, globals - 1);
}

// The first run: "main.lua" alone, or every "*.lua" file in name order.
int RunAll(lua_State* const state)
{
    bool hasMain = false;
    size_t count = 0;
    {
        std::FILE* const main = PlatFOpen((sRunningMod->mPath + "main.lua").c_str(), "rb");
        if (main != nullptr) {
            std::fclose(main);
            hasMain = true;
        }
    }
    if (hasMain) {
        RunFile(state, "main.lua");
    } else {
        std::vector<std::string>* const names = new std::vector<std::string>();
        VHModFindScripts(*sRunningMod, "", *names);
        std::stable_sort(names->begin(), names->end(), &VHModScriptNameLess);
        count = names->size();
        // The names live on the heap, not in this frame, and each file runs in a protected call
        // of its own, so that they are freed before a failing file's error goes on.
        for (size_t i = 0; i < count; ++i) {
            char name[1024] = {};
            std::snprintf(name, sizeof name, "%s", (*names)[i].c_str());
            lua_pushcfunction(state, [](lua_State* const inner) {
                RunFile(inner, lua_tostring(inner, 1));
                return 0;
            });
            lua_pushstring(state, name);
            const int status = lua_pcall(state, 1, 0, 0);
            if (status != LUA_OK) {
                delete names;
                lua_error(state);
            }
        }
        delete names;
    }
    CloseGlobals(state);
    lua_pushinteger(state, hasMain ? -1 : static_cast<lua_Integer>(count));
    return 1;
}

void SetFunction(lua_State* const state, const char* const name, const lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, -2, name);
}

void SetText(lua_State* const state, const char* const name, const std::string& text)
{
    lua_pushlstring(state, text.data(), text.size());
    lua_setfield(state, -2, name);
}

// Opens a library and sets it as a global.
void Open(lua_State* const state, const char* const name, const lua_CFunction open)
{
    luaL_requiref(state, name, open, 1);
    lua_pop(state, 1);
}

lua_State* NewState(const VHMod& mod)
{
    StateLimits* const limits = new StateLimits();
    limits->mSimulation = mod.mSimulation;
    lua_State* const state = lua_newstate(&Allocate, limits);
    if (state == nullptr) {
        delete limits;
        return nullptr;
    }
    limits->mMain = state;
    Open(state, LUA_GNAME, &luaopen_base);
    Open(state, LUA_TABLIBNAME, &luaopen_table);
    Open(state, LUA_STRLIBNAME, &luaopen_string);
    Open(state, LUA_MATHLIBNAME, &luaopen_math);
    Open(state, LUA_UTF8LIBNAME, &luaopen_utf8);
    lua_settop(state, 0);
    for (const char* const name : {"dofile", "loadfile", "load", "collectgarbage"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    lua_getglobal(state, LUA_MATHLIBNAME);
    lua_pushnil(state);
    lua_setfield(state, -2, "random");
    lua_pushnil(state);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);
    lua_pushcfunction(state, &Log);
    lua_setglobal(state, "print");
    lua_pushcfunction(state, &RawSet);
    lua_setglobal(state, "rawset");
    VHModScriptOpenLibraries(state, mod.mSimulation);

    lua_newtable(state);
    SetFunction(state, "log", &Log);
    SetFunction(state, "include", &Include);
    lua_newtable(state);
    SetText(state, "id", mod.mID);
    SetText(state, "name", mod.mName);
    SetText(state, "version", mod.mVersion);
    SetText(state, "folder", mod.mFolder);
    lua_setfield(state, -2, "mod");
    VHModScriptAddFunctions(state);
    VHModScriptAddProperties(state);
    VHModScriptAddCivilizations(state);
    VHModScriptAddUpgradeLine(state);
    lua_setglobal(state, "vh");
    lua_newtable(state);
    const int before = lua_gettop(state);
    lua_pushglobaltable(state);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        lua_pop(state, 1);
        lua_pushvalue(state, -1);
        lua_pushboolean(state, 1);
        lua_rawset(state, before);
    }
    lua_pop(state, 1);
    lua_pushliteral(state, "vh");
    lua_pushnil(state);
    lua_rawset(state, before);
    VHModOpenDataAPI(state);
    GuardHostFunctions(state, before);
    lua_settop(state, 0);

    lua_pushglobaltable(state);
    lua_newtable(state);
    lua_pushcfunction(state, &NoGlobal);
    lua_setfield(state, -2, "__index");
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_setmetatable(state, -2);
    lua_pop(state, 1);
    lua_sethook(state, &CountSteps, LUA_MASKCOUNT, kStepsPerLook);
    return state;
}

} // namespace

bool VHModRunScripts(const VHMod& mod, std::string& error, int64_t& count)
{
    lua_State* const state = NewState(mod);
    if (state == nullptr) {
        error = "no memory for the script";
        VHModDropRegistrations(mod.mID);
        return false;
    }
    sRunningMod = &mod;
    sStartingMod = &mod;
    sRunFiles.clear();
    ArmSteps(state, kVHModFirstRunSteps);
    lua_pushcfunction(state, &RunAll);
    const int status = lua_pcall(state, 0, 1, 0);
    sStartingMod = nullptr;
    if (status != LUA_OK) {
        error = ErrorText(state, GetLimits(state).mOverMemory ? LUA_ERRMEM : status,
                          "the script failed");
        VHModDropRegistrations(mod.mID);
        CloseState(state);
        sRunningMod = nullptr;
        return false;
    }
    count = lua_tointeger(state, -1);
    lua_settop(state, 0);
    const auto found = sStates.find(mod.mID);
    if (found != sStates.end()) {
        CloseState(found->second);
        found->second = state;
    } else {
        sStates.emplace(mod.mID, state);
    }
    sRunningMod = nullptr;
    return true;
}

void VHModScriptCharge(lua_State* const state, const uint64_t steps)
{
    StateLimits& limits = GetLimits(state);
    limits.mSteps = steps > UINT64_MAX - limits.mSteps ? UINT64_MAX : limits.mSteps + steps;
    if (limits.mOverSteps || limits.mSteps > limits.mStepLimit)
        StepsSpent(state, limits);
}

bool VHModScriptIsSimulationState(lua_State* const state)
{
    return GetLimits(state).mSimulation;
}

void VHModScriptPushText(lua_State* const state, int index)
{
    index = lua_absindex(state, index);
    const int type = lua_type(state, index);
    const bool reference = type == LUA_TTABLE || type == LUA_TFUNCTION || type == LUA_TUSERDATA ||
                           type == LUA_TTHREAD || type == LUA_TLIGHTUSERDATA;
    if (!reference || luaL_getmetafield(state, index, "__tostring") != LUA_TNIL) {
        if (reference)
            lua_pop(state, 1);
        luaL_tolstring(state, index, nullptr);
        return;
    }
    StateLimits& limits = GetLimits(state);
    if (lua_getfield(state, LUA_REGISTRYINDEX, kNamesField) != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_newtable(state);
        lua_pushliteral(state, "k");
        lua_setfield(state, -2, "__mode");
        lua_setmetatable(state, -2);
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_REGISTRYINDEX, kNamesField);
    }
    lua_pushvalue(state, index);
    uint64_t number = 0;
    if (lua_rawget(state, -2) == LUA_TNUMBER) {
        number = static_cast<uint64_t>(lua_tointeger(state, -1));
        lua_pop(state, 1);
    } else {
        lua_pop(state, 1);
        number = ++limits.mNamed;
        lua_pushvalue(state, index);
        lua_pushinteger(state, static_cast<lua_Integer>(number));
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
    VHModScriptPushName(state, index, number);
}

void VHModScriptLog(const VHMod& mod, const char* const format, ...)
{
    char line[kVHModLogLineBytes];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) >= sizeof line)
        std::memcpy(line + sizeof line - 8, " [cut]", 7);
    const uint64_t bytes = std::strlen(line) + 2;
    try {
        uint64_t& logged = sLogged[mod.mID];
        if (logged > kVHModLogBytes)
            return;
        if (logged + bytes > kVHModLogBytes) {
            logged = kVHModLogBytes + 1;
            gModManager.Log("%s: its scripts wrote the %llu bytes a mod may write to this log; "
                            "their further lines are dropped",
                            mod.mFolder.c_str(), static_cast<unsigned long long>(kVHModLogBytes));
            return;
        }
        logged += bytes;
        gModManager.Log("%s", line);
    } catch (...) {
    }
}

bool VHModScriptIsFirstRun()
{
    return IsFirstRun();
}

const char* VHModScriptEventName()
{
    return EventName();
}

const VHMod* VHModScriptRunningMod()
{
    return sRunningMod;
}

bool VHModScriptIsAllowed()
{
    return sRunningMod != nullptr && VHModIsAllowedNetwork(*sRunningMod, IsFirstRun());
}

namespace {

// Puts back what a handler call changed, however the call is left.
class VHModScriptRun
{
public:
    VHModScriptRun(const VHMod* const mod, const char* const event)
        : mMod(sRunningMod), mEvent(sRunningEvent)
    {
        sScriptLock.lock();
        sRunningMod = mod;
        sRunningEvent = event;
    }
    ~VHModScriptRun()
    {
        sRunningMod = mMod;
        sRunningEvent = mEvent;
        sScriptLock.unlock();
    }
    VHModScriptRun(const VHModScriptRun&) = delete;
    VHModScriptRun& operator=(const VHModScriptRun&) = delete;

private:
    const VHMod* const mMod;
    const char* const mEvent;
};

void PushValue(lua_State* const state, const int32_t kind, const double value)
{
    if (kind == 3)
        lua_pushboolean(state, value != 0.0);
    else if (kind == 2)
        lua_pushnumber(state, value);
    else
        lua_pushinteger(state, static_cast<lua_Integer>(value));
}

// Pushes the table of the upvalues of the simulation handler at `function` and of the Lua
// functions reachable through them, as the first run left them ({closure, index, value, ...}),
// made at the handler's first call; returns its index (0 when it has none).
int KeptUpvalues(lua_State* const state, const int function)
{
    if (lua_getfield(state, LUA_REGISTRYINDEX, kUpvaluesField) != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_REGISTRYINDEX, kUpvaluesField);
    }
    lua_pushvalue(state, function);
    if (lua_rawget(state, -2) == LUA_TTABLE) {
        lua_remove(state, -2);
        return lua_gettop(state);
    }
    lua_pop(state, 1);
    lua_newtable(state);
    const int kept = lua_gettop(state);
    lua_newtable(state);
    const int closures = lua_gettop(state);
    lua_pushvalue(state, function);
    lua_rawseti(state, closures, 1);
    lua_Integer closureCount = 1;
    lua_Integer entries = 0;
    for (lua_Integer i = 1; i <= closureCount; ++i) {
        lua_rawgeti(state, closures, i);
        const int closure = lua_gettop(state);
        for (int n = 1; lua_getupvalue(state, closure, n) != nullptr; ++n) {
            const int value = lua_gettop(state);
            if (lua_type(state, value) == LUA_TFUNCTION && !lua_iscfunction(state, value) &&
                closureCount < kCheckedClosures) {
                bool known = false;
                for (lua_Integer j = 1; j <= closureCount && !known; ++j) {
                    lua_rawgeti(state, closures, j);
                    known = lua_rawequal(state, -1, value) != 0;
                    lua_pop(state, 1);
                }
                if (!known) {
                    lua_pushvalue(state, value);
                    lua_rawseti(state, closures, ++closureCount);
                }
            }
            lua_pushvalue(state, closure);
            lua_rawseti(state, kept, ++entries);
            lua_pushinteger(state, n);
            lua_rawseti(state, kept, ++entries);
            lua_rawseti(state, kept, ++entries);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    lua_pushvalue(state, function);
    lua_pushvalue(state, kept);
    lua_rawset(state, kept - 1);
    lua_remove(state, kept - 1);
    return lua_gettop(state);
}

// Puts back every kept upvalue a handler call changed; the name of the first one, or empty.
std::string RestoreUpvalues(lua_State* const state, const int kept)
{
    std::string first;
    const lua_Integer entries = static_cast<lua_Integer>(lua_rawlen(state, kept));
    for (lua_Integer i = 1; i + 2 <= entries; i += 3) {
        lua_rawgeti(state, kept, i);
        lua_rawgeti(state, kept, i + 1);
        const int n = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        lua_rawgeti(state, kept, i + 2);
        const char* const name = lua_getupvalue(state, -2, n);
        if (name != nullptr && lua_rawequal(state, -1, -2) == 0) {
            if (first.empty())
                first = name[0] != '\0' ? name : "?";
            lua_pop(state, 1);
            lua_setupvalue(state, -2, n);
            lua_pop(state, 1);
        } else {
            lua_pop(state, name != nullptr ? 3 : 2);
        }
    }
    return first;
}

// Checks a question's result by its kind; empty when it is taken into `answer`.
const char* TakeAnswer(lua_State* const state, const int32_t kind, double& answer)
{
    if (kind == 2) {
        if (lua_type(state, -1) != LUA_TNUMBER)
            return "it answered something that is not a number";
        const double value = lua_tonumber(state, -1);
        if (!(value <= 3.4028234663852886e38 && value >= -3.4028234663852886e38))
            return "it answered a number too large for the game, or not a number";
        answer = value;
        return nullptr;
    }
    if (kind == 1) {
        if (lua_type(state, -1) != LUA_TNUMBER)
            return "it answered something that is not a whole number";
        double value = 0;
        if (lua_isinteger(state, -1)) {
            const lua_Integer whole = lua_tointeger(state, -1);
            if (whole < INT32_MIN || whole > INT32_MAX)
                return "it answered a whole number outside the range the game takes";
            value = static_cast<double>(whole);
        } else {
            value = lua_tonumber(state, -1);
            if (value != value || value - value != 0.0 || std::floor(value) != value)
                return "it answered something that is not a whole number";
            if (value < -2147483648.0 || value > 2147483647.0)
                return "it answered a whole number outside the range the game takes";
        }
        answer = value;
        return nullptr;
    }
    if (lua_type(state, -1) != LUA_TBOOLEAN)
        return "it answered something that is not true or false";
    answer = lua_toboolean(state, -1) != 0 ? 1.0 : 0.0;
    return nullptr;
}

} // namespace

void VHModCallScript(const VHModHandler& handler, const char* const event, VHModScriptCall& call)
{
    const VHMod* const mod = gModManager.FindActive(handler.mModID);
    if (mod == nullptr || handler.mState == nullptr)
        return;
    const VHModScriptRun run(mod, event);
    lua_State* const state = handler.mState;
    const int height = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, handler.mReference);
    // A simulation handler's upvalues are checked against the first run's after the call.
    const int upvalues = mod->mSimulation ? KeptUpvalues(state, height + 1) : 0;
    if (upvalues != 0)
        lua_pushvalue(state, height + 1);
    const uint64_t count = call.mCount < 6 ? call.mCount : 6;
    for (uint64_t i = 0; i < count; ++i) {
        if (call.mIsNil[i])
            lua_pushnil(state);
        else
            PushValue(state, call.mKinds[i], call.mValues[i]);
    }
    const bool question = call.mAnswerKind != 0;
    if (question)
        PushValue(state, call.mAnswerKind, call.mAnswer);
    ArmSteps(state, kVHModHandlerSteps);
    const int status =
        lua_pcall(state, static_cast<int>(count) + (question ? 1 : 0), question ? 1 : 0, 0);
    std::string reason;
    std::string written = upvalues != 0 ? RestoreUpvalues(state, upvalues) : std::string();
    if (status != LUA_OK)
        reason = ErrorText(state, GetLimits(state).mOverMemory ? LUA_ERRMEM : status, "?");
    else if (!written.empty())
        reason = "it wrote \"" + written +
                 "\", a local of the mod's scripts, and a saved game does not hold those: what a "
                 "handler keeps between calls goes in the saved property store (vh.properties)";
    else if (question && !lua_isnil(state, -1))
        if (const char* const refusal = TakeAnswer(state, call.mAnswerKind, call.mAnswer))
            reason = refusal;
    if (!reason.empty()) {
        // A handler that fails on every hit would fill the log: its first failures are logged,
        // the rest only counted.
        uint64_t& failures = sHandlerFailures[{handler.mModID, event, handler.mReference}];
        ++failures;
        if (failures <= kLoggedFailures)
            VHModScriptLog(*mod, "%s: its handler of %s failed: %s", mod->mFolder.c_str(), event,
                           reason.c_str());
        else if (failures == kLoggedFailures + 1)
            VHModScriptLog(*mod,
                           "%s: its handler of %s failed again; its further failures are "
                           "counted, not logged",
                           mod->mFolder.c_str(), event);
    }
    lua_settop(state, height);
}

void VHModCloseScripts()
{
    VHModDropScriptProperties();
    VHModDropScriptCivilizations();
    VHModDropUpgradeLines();
    VHModDropScriptHandlers();
    sHandlerFailures.clear();
    sLogged.clear();
    VHModScriptForgetTexts();
    for (const auto& entry : sStates)
        CloseState(entry.second);
    sStates.clear();
    VHModForgetScriptRoles();
}

bool VHModFindScriptFunction(const std::string& id, const char* const name, VHModHandler& handler)
{
    const auto found = sStates.find(id);
    if (found == sStates.end())
        return false;
    lua_State* const state = found->second;
    // The kept globals are read raw so that a missing name raises nothing here.
    lua_pushglobaltable(state);
    lua_getmetatable(state, -1);
    lua_getfield(state, -1, "__index");
    if (lua_type(state, -1) != LUA_TTABLE) {
        lua_settop(state, 0);
        return false;
    }
    lua_pushstring(state, name);
    if (lua_rawget(state, -2) != LUA_TFUNCTION) {
        lua_settop(state, 0);
        return false;
    }
    handler.mModID = id;
    handler.mState = state;
    handler.mReference = luaL_ref(state, LUA_REGISTRYINDEX);
    lua_settop(state, 0);
    return true;
}

const char* VHModScriptRunningEvent()
{
    return sRunningEvent;
}

void VHModScriptRunFile(lua_State* const state, const char* const name)
{
    RunFile(state, name);
}
