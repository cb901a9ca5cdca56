// The general functions of the "vh" table: settings, the mod's further folders, the other mods,
// event handlers, the per-player store, machine ids, a plain TCP client and texts. Each works on
// the mod whose script runs; what belongs to this machine alone (the store, ids, the network) is
// refused in the simulation's handlers, so that every machine of a game computes the same.
//
// Lua raises its errors by longjmp through these frames: every function does its C++ work in a
// scope that ends before it raises, keeping the message in a plain buffer.
#include "VHModScript.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "lua.hpp"

#include "PlatFile.h"
#include "PlatMessage.h"
#include "PlatSocket.h"
#include "PlatText.h"
#include "VHModEvents.h"
#include "VHModManager.h"
#include "VHModScriptNames.h"
#include "VHModStrings.h"

namespace {

// The bit that marks a folder in the attributes of a path. ModUse tests it so that a plain file of
// the given name is refused.
constexpr uint32_t kFolderAttribute = 0x10;
// The name the metatable is registered under. Creating it, attaching it and checking an argument
// must all use this one name, or a connection would not be recognised.
const char kConnectionName[] = "vh.connection";
const char kConnectionUse[] = "a connection's send or receive";

// What one mod's vh.text calls may make the game keep, until its scripts close.
constexpr uint64_t kTextsPerMod = 20000;
// Eight shifted by 20 bits is 8388608 bytes; the message in Text shifts it back to say 8 MiB.
constexpr uint64_t kTextBytesPerMod = uint64_t{8} << 20;
// The longest name and value of one stored line.
constexpr size_t kStoredBytes = 4096;
// The longest a connection waits in one call, whatever longer time the script asked.
constexpr uint32_t kMostWaitMilliseconds = 5000;

// The texts and their bytes each mod's vh.text calls gave.
struct TextUse
{
    uint64_t mTexts = 0;
    uint64_t mBytes = 0;
};
// Kept by mod id, so that all vh.text calls of one mod share one allowance. The counts grow until
// VHModScriptForgetTexts empties the map.
std::map<std::string, TextUse> sTextUse;

// A connection object's 16 bytes: the socket (-1 once closed) and its time-out.
struct Connection
{
    // This lives inside a Lua userdata. The value -1 is what tells OpenConnection and NetClose
    // that there is no socket to use or close any more.
    int64_t mSocket;
    uint32_t mTimeout;
    uint32_t mUnused;
};
static_assert(sizeof(Connection) == 16, "a connection object is 16 bytes");

const char* EventName()
{
    const char* const event = VHModScriptRunningEvent();
    return event != nullptr ? event : "an event";
}

// Gives an empty mod when none is running, so callers can use a reference without a test. ModUse
// and ModsActive ask for the pointer instead, because they treat having no mod as a case of its
// own.
const VHMod& RunningMod()
{
    static const VHMod sNone;
    const VHMod* const mod = VHModScriptRunningMod();
    return mod != nullptr ? *mod : sNone;
}

// luaL_error does not come back. The int result is there so that a caller can write return and end
// its function visibly.
int FirstRunOnly(lua_State* const state, const char* const function)
{
    return luaL_error(state, "%s from the handler of %s: only while the mod's scripts first run",
                      function, EventName());
}

// This machine's own: the first run of a mod outside the simulation (what a simulation mod's
// first run keeps reaches its simulation handlers), or a handler outside the simulation whose
// event the simulation never asks.
bool IsMachineOwnAllowed()
{
    // During the first run the kind of mod decides alone; the event is looked at only in handlers.
    if (VHModScriptIsFirstRun())
        return !RunningMod().mSimulation;
    const char* const event = VHModScriptRunningEvent();
    // Both parts are needed: the present call must be outside the simulation, and its event must
    // be one that the simulation never asks, since the same handler would run there too.
    return VHModIsOutsideSimulation() && (event == nullptr || !VHModIsAskedBySimulationToo(event));
}

int MachineOwnRefused(lua_State* const state, const char* const function)
{
    if (VHModScriptIsFirstRun())
        return luaL_error(state,
                          "%s in a simulation mod's first run: this is this machine's own, and "
                          "what the first run keeps reaches the simulation's handlers; it may be "
                          "used from a handler that is not the simulation's",
                          function);
    return luaL_error(state,
                      "%s from the handler of %s: this is this machine's own, so it may be used "
                      "only while the mod's scripts first run or from a handler that is not the "
                      "simulation's",
                      function, EventName());
}

// The option's text is copied to a plain buffer and turned into a Lua value by its type: a toggle
// to a boolean, a choice to a string, the rest to a number.
int Setting(lua_State* const state)
{
    const char* const name = luaL_checkstring(state, 1);
    // An empty buffer means that nothing was refused, so each branch that refuses has to write
    // some text.
    char refusal[400] = {};
    int type = 0;
    char value[1024] = {};
    {
        const VHModOption* const option = RunningMod().FindOption(name);
        if (option == nullptr || option->mType == kVHModOptionHeader)
            std::snprintf(refusal, sizeof refusal, "the mod's config.ini has no setting \"%s\"",
                          name);
        else if (!option->mStartup)
            std::snprintf(refusal, sizeof refusal,
                          "the setting \"%s\" is read while the data loads: give it Startup = 1 "
                          "in config.ini",
                          name);
        else {
            type = static_cast<int>(option->mType);
            // Cuts a longer value at 1023 characters and ends it with a zero.
            std::snprintf(value, sizeof value, "%s", option->mValue.c_str());
        }
    }
    if (refusal[0] != '\0')
        return luaL_error(state, "%s", refusal);
    if (type == kVHModOptionToggle) {
        lua_pushboolean(state, std::strcmp(value, "1") == 0);
    } else if (type == kVHModOptionChoice) {
        lua_pushstring(state, value);
    } else {
        char* end = nullptr;
        const double number = std::strtod(value, &end);
        // If strtod read nothing, end still points to the start and the setting counts as 0.
        const double read = end == value ? 0.0 : number;
        // Whole numbers become Lua integers, so "3" reads as 3 and not 3.0, while "2.5" stays a
        // float. The limit lies below 2 to the power of 53, up to which a double holds whole
        // numbers exactly; infinity and NaN fail the test and are pushed as floats.
        if (std::floor(read) == read && std::fabs(read) < 9.0e15)
            lua_pushinteger(state, static_cast<lua_Integer>(read));
        else
            lua_pushnumber(state, read);
    }
    return 1;
}

int ModUse(lua_State* const state)
{
    const char* const given = luaL_checkstring(state, 1);
    if (!VHModScriptIsFirstRun())
        return FirstRunOnly(state, "vh.mod.use");
    char refusal[1200] = {};
    {
        std::string name = given;
        // Without the closing slashes "extra/" and "extra" are one name, and the comparison with
        // the folders already used can find it.
        while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
            name.pop_back();
        // Tested before the name is joined to the mod's path, so no path outside the mod's folder
        // is ever asked about.
        if (!VHModScriptNameIsInside(name)) {
            std::snprintf(refusal, sizeof refusal,
                          "vh.mod.use takes a folder of the mod's own folder, not \"%s\"", given);
        } else {
            for (char& c : name)
                if (c == '/')
                    c = '\\';
            VHMod* const mod = const_cast<VHMod*>(VHModScriptRunningMod());
            // With no running mod the attributes count as invalid. That sends the call to the
            // refusal, and the branch below can use mod without a test.
            const uint32_t attributes = mod != nullptr
                                            ? PlatPathGetAttributes((mod->mPath + name).c_str())
                                            : kPlatAttributesInvalid;
            if (attributes == kPlatAttributesInvalid || (attributes & kFolderAttribute) == 0) {
                std::snprintf(refusal, sizeof refusal, "the mod has no folder \"%s\"",
                              name.c_str());
            } else {
                // Names are compared without regard to case, and naming a folder a second time
                // does nothing and raises nothing.
                bool known = false;
                for (const std::string& used : mod->mUsedFolders)
                    known = known || PlatStrICmp(used.c_str(), name.c_str()) == 0;
                if (!known) {
                    mod->mUsedFolders.push_back(name);
                    gModManager.Log("%s: its folder %s is used too", mod->mFolder.c_str(),
                                    name.c_str());
                    // The strings of the folder are read at once, and only the first time it is
                    // named.
                    VHModReadStrings(*mod, mod->mPath + name + "\\");
                }
            }
        }
    }
    if (refusal[0] != '\0')
        return luaL_error(state, "%s", refusal);
    return 0;
}

int ModsActive(lua_State* const state)
{
    const char* const id = luaL_checkstring(state, 1);
    bool active = false;
    {
        // Asks about the other mod in relation to the running one, so with no running mod the
        // answer is false.
        const VHMod* const mod = VHModScriptRunningMod();
        active = mod != nullptr && gModManager.IsActiveBefore(id, *mod);
    }
    lua_pushboolean(state, active);
    return 1;
}

int On(lua_State* const state)
{
    const char* const event = luaL_checkstring(state, 1);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    if (!VHModScriptIsFirstRun())
        return luaL_error(state,
                          "vh.on(\"%s\") from a handler: a mod asks for its events while its "
                          "scripts first run, never once they have run",
                          event);
    if (VHModFindEvent(event) == nullptr) {
        // Made once and kept, because luaL_error jumps out of the function: a local string here
        // would never be destroyed.
        static const std::string sNames = VHModEventNames();
        return luaL_error(state, "there is no event \"%s\" (the events: %s)", event,
                          sNames.c_str());
    }
    // luaL_ref takes its value from the top of the stack, hence the copy. The reference keeps the
    // function alive in the registry after the call, and the handler is added by that number.
    lua_pushvalue(state, 2);
    const int reference = luaL_ref(state, LUA_REGISTRYINDEX);
    {
        const VHMod& mod = RunningMod();
        VHModAddHandler(mod, event, nullptr, state, reference);
        gModManager.Log("%s: listens for %s", mod.mFolder.c_str(), event);
    }
    return 0;
}

int StoreGet(lua_State* const state)
{
    if (!IsMachineOwnAllowed())
        return MachineOwnRefused(state, "vh.store.get");
    const char* const section = luaL_checkstring(state, 1);
    const char* const name = luaL_checkstring(state, 2);
    bool found = false;
    {
        const std::string value = gModManager.GetStored(RunningMod(), section, name);
        // An empty text stands for nothing stored, so a value stored as "" reads back as nil.
        found = !value.empty();
        if (found)
            lua_pushlstring(state, value.data(), value.size());
    }
    if (!found)
        lua_pushnil(state);
    return 1;
}

int StoreSet(lua_State* const state)
{
    const char* const section = luaL_checkstring(state, 1);
    const char* const name = luaL_checkstring(state, 2);
    const char* const value = luaL_checkstring(state, 3);
    if (!IsMachineOwnAllowed())
        return MachineOwnRefused(state, "vh.store.set");
    // Compared without regard to case, so "settings" is refused as well.
    if (PlatStrICmp(section, "Settings") == 0 || PlatStrICmp(section, "Permissions") == 0)
        return luaL_error(state, "vh.store.set: the section \"%s\" is not a script's to write",
                          section);
    // The limit holds for the three lengths together: 4000 + 90 + 10 = 4100 bytes is over 4096,
    // though each part is shorter.
    if (std::strlen(value) + std::strlen(name) + std::strlen(section) > kStoredBytes)
        return luaL_error(state, "vh.store.set: a section, a name and a value of at most %d bytes",
                          static_cast<int>(kStoredBytes));
    // A line break in any of the three would spread the entry over more than one line. An equals
    // sign is refused in the name alone, and brackets in the name and the section; a value may
    // hold both.
    if (std::strpbrk(value, "\r\n") != nullptr || std::strpbrk(name, "=\r\n[]") != nullptr ||
        std::strpbrk(section, "\r\n[]") != nullptr)
        return luaL_error(state, "vh.store.set: a section, a name and a value are one line each");
    bool stored = false;
    {
        stored = gModManager.SetStored(RunningMod(), section, name, value);
    }
    // A store that could not be written is not an error: the script gets false and may go on.
    lua_pushboolean(state, stored);
    return 1;
}

int MachineNewID(lua_State* const state)
{
    if (!IsMachineOwnAllowed())
        return MachineOwnRefused(state, "vh.machine.new_id");
    unsigned char bytes[16] = {};
    bool drawn = false;
    if (std::FILE* const device = std::fopen("/dev/urandom", "rb")) {
        // All 16 bytes must arrive; a shorter read counts as a failure, so no id is made with
        // zeros in place of random bytes.
        drawn = std::fread(bytes, 1, sizeof bytes, device) == sizeof bytes;
        std::fclose(device);
    }
    if (!drawn)
        return luaL_error(state, "vh.machine.new_id: the system's random stream cannot be read");
    // 32 digits, 4 dashes and 2 braces make 38 characters, which with the closing zero fit into
    // 40.
    char id[40];
    std::snprintf(
        id, sizeof id, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
        bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    lua_pushstring(state, id);
    return 1;
}

// The end of one send or receive: the connection's time-out bounds the whole call, not each wait.
class Deadline
{
public:
    // The steady clock is not moved when the system's time is set, so a changed clock neither
    // stretches nor cuts the wait.
    explicit Deadline(const uint32_t milliseconds)
        : mEnd(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds))
    {}
    // The milliseconds left (0 once past).
    uint32_t Left() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              mEnd - std::chrono::steady_clock::now())
                              .count();
        // A time already past gives a negative number, which the cast alone would turn into a wait
        // of weeks.
        return left > 0 ? static_cast<uint32_t>(left) : 0;
    }

private:
    const std::chrono::steady_clock::time_point mEnd;
};

// Troubles of the network come back as nil and a reason that a script can handle, whereas wrong
// arguments or a forbidden place raise an error.
int NetFailure(lua_State* const state, const char* const reason)
{
    lua_pushnil(state);
    lua_pushstring(state, reason);
    return 2;
}

int NetConnect(lua_State* const state)
{
    const char* const host = luaL_checkstring(state, 1);
    const lua_Integer port = luaL_checkinteger(state, 2);
    const double seconds = luaL_optnumber(state, 3, 8.0);
    if (!IsMachineOwnAllowed())
        return MachineOwnRefused(state, "vh.net.connect");
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (port < 1 || port > 65535 || !(seconds > 0.0 && seconds <= 60.0))
        return luaL_error(state, "vh.net.connect: a port of 1 to 65535 and up to 60 seconds");
    // A handler of this event runs while a frame is drawn, and connecting can hold the caller for
    // seconds.
    const char* const event = VHModScriptRunningEvent();
    if (event != nullptr && std::strcmp(event, "unit_opacity") == 0)
        return NetFailure(state, "not while a frame is drawn");
    if (!VHModScriptIsAllowed())
        return NetFailure(state, "not allowed");
    PlatSocketStartup();
    uint32_t address = 0;
    if (PlatSocketResolveIPv4(host, &address, 1) < 1)
        return NetFailure(state, "the host cannot be found");
    const PlatSocket socket = PlatSocketOpen(kPlatSocketStream);
    if (socket == kPlatInvalidSocket)
        return NetFailure(state, "no socket");
    const uint32_t asked = static_cast<uint32_t>(seconds * 1000.0);
    // The default of 8 seconds, like any longer time, ends up as 5000 milliseconds. The same value
    // is kept as the limit of later sends and receives.
    const uint32_t timeout = asked < kMostWaitMilliseconds ? asked : kMostWaitMilliseconds;
    PlatSockAddrIn peer = {};
    peer.mFamily = kPlatAddressFamilyIPv4;
    // Swaps the two bytes into network order: port 80 is 0x0050 and becomes 0x5000.
    peer.mPort = static_cast<uint16_t>(((port & 0xFF) << 8) | ((port >> 8) & 0xFF));
    peer.mAddress = address;
    // Must come before the connect, which then returns at once and leaves the waiting to
    // PlatSocketWait with its limit. A blocking connect would wait as long as the system likes.
    PlatSocketSetNonBlocking(socket, 1);
    PlatSocketConnect(socket, &peer);
    const int32_t ready =
        PlatSocketWait(socket, kPlatSocketWaitWrite | kPlatSocketWaitExcept, timeout);
    // No Lua object owns the socket yet, so each failure from here on has to close it by hand.
    if (ready == 0) {
        PlatSocketClose(socket);
        return NetFailure(state, "the server did not answer");
    }
    // A socket can report that it is ready although the connection failed, so its stored error is
    // asked as well.
    if (ready < 0 || (ready & kPlatSocketWaitExcept) != 0 || PlatSocketGetError(socket) != 0) {
        PlatSocketClose(socket);
        return NetFailure(state, "the connection was refused");
    }
    gModManager.Log("%s: connected to %s:%d", RunningMod().mFolder.c_str(), host,
                    static_cast<int>(port));
    Connection* const connection =
        static_cast<Connection*>(lua_newuserdatauv(state, sizeof(Connection), 0));
    // The fields are filled before the metatable is attached. From then on Lua may collect the
    // object, and __gc would close whatever mSocket holds.
    connection->mSocket = static_cast<int64_t>(socket);
    connection->mTimeout = timeout;
    connection->mUnused = 0;
    luaL_setmetatable(state, kConnectionName);
    return 1;
}

// The permission is asked at each use and not just on connecting, because a script can keep a
// connection in a variable and reach it from a handler where it is not allowed. The two error
// calls do not return, so a returned connection is open.
Connection* OpenConnection(lua_State* const state)
{
    Connection* const connection =
        static_cast<Connection*>(luaL_checkudata(state, 1, kConnectionName));
    if (!IsMachineOwnAllowed())
        MachineOwnRefused(state, kConnectionUse);
    if (connection->mSocket == -1)
        luaL_error(state, "the connection is closed");
    return connection;
}

int NetSend(lua_State* const state)
{
    const Connection* const connection = OpenConnection(state);
    size_t size = 0;
    const char* const data = luaL_checklstring(state, 2, &size);
    const PlatSocket socket = static_cast<PlatSocket>(connection->mSocket);
    const Deadline deadline(connection->mTimeout);
    size_t sent = 0;
    // Ends when everything was taken; empty data skips the loop and succeeds at once.
    while (sent < size) {
        if (PlatSocketWait(socket, kPlatSocketWaitWrite, deadline.Left()) <= 0)
            return NetFailure(state, "the server did not take the data in time");
        // At most 65536 bytes go in one call: 150000 bytes are offered as 65536, 65536 and 18928
        // if each is taken whole. The socket may take less, and the next round goes on from there.
        const size_t rest = size - sent < 65536 ? size - sent : 65536;
        const int32_t count = PlatSocketSend(socket, data + sent, static_cast<int32_t>(rest));
        // Not a failure: the socket had no room after all. The next wait is still bound by the
        // same deadline.
        if (count < 0 && PlatSocketLastError() == kPlatWSAEWOULDBLOCK)
            continue;
        if (count <= 0)
            return NetFailure(state, "the connection broke");
        sent += static_cast<size_t>(count);
    }
    lua_pushboolean(state, 1);
    return 1;
}

// Gives exactly the number of bytes asked for, or nil and a reason. Bytes that came before a
// failure are not handed to the script.
int NetReceive(lua_State* const state)
{
    const Connection* const connection = OpenConnection(state);
    const lua_Integer wanted = luaL_checkinteger(state, 2);
    if (wanted < 1 || wanted > 65536)
        return luaL_error(state, "c:receive takes 1 to 65536 bytes");
    const PlatSocket socket = static_cast<PlatSocket>(connection->mSocket);
    const size_t count = static_cast<size_t>(wanted);
    // The buffer is a Lua userdata, so Lua frees it on every way out, including an error raised by
    // longjmp.
    char* const bytes = static_cast<char*>(lua_newuserdatauv(state, count, 0));
    const Deadline deadline(connection->mTimeout);
    size_t held = 0;
    while (held < count) {
        if (PlatSocketWait(socket, kPlatSocketWaitRead, deadline.Left()) <= 0)
            return NetFailure(state, "the server did not answer in time");
        const size_t missing = count - held < 4096 ? count - held : 4096;
        const int32_t got = PlatSocketRecv(socket, bytes + held, static_cast<int32_t>(missing));
        if (got < 0 && PlatSocketLastError() == kPlatWSAEWOULDBLOCK)
            continue;
        // Zero means that the other side has ended the connection, so the missing bytes will not
        // come.
        if (got <= 0)
            return NetFailure(state, "the server closed the connection");
        held += static_cast<size_t>(got);
    }
    lua_pushlstring(state, bytes, count);
    return 1;
}

// Serves both as the script's close and as __gc. The -1 keeps the second of the two from closing a
// socket number that may belong to something else by then. It asks for no permission, since the
// collector can run at any moment.
int NetClose(lua_State* const state)
{
    Connection* const connection =
        static_cast<Connection*>(luaL_checkudata(state, 1, kConnectionName));
    if (connection->mSocket != -1) {
        PlatSocketClose(static_cast<PlatSocket>(connection->mSocket));
        connection->mSocket = -1;
    }
    return 0;
}

int Text(lua_State* const state)
{
    if (!VHModScriptIsFirstRun())
        return FirstRunOnly(state, "vh.text");
    // luaL_checkstring would take a number as well and turn it into text, so the type is tested
    // here.
    if (lua_type(state, 1) != LUA_TSTRING)
        return luaL_error(state,
                          "vh.text: a string is named by its key (\"next_graph\"), not by a %s",
                          luaL_typename(state, 1));
    const char* const key = lua_tostring(state, 1);
    size_t length = 0;
    const char* const text = luaL_checklstring(state, 2, &length);
    long id = 0;
    bool over = false;
    {
        const VHMod& mod = RunningMod();
        TextUse& use = sTextUse[mod.mID];
        // Tested before counting, so a refused text uses up nothing. With 8388600 bytes used, a
        // text of 8 bytes still fits and one of 9 does not. Giving the same key again counts
        // again.
        over = use.mTexts >= kTextsPerMod || use.mBytes + length > kTextBytesPerMod;
        if (!over) {
            ++use.mTexts;
            use.mBytes += length;
        }
    }
    if (over)
        return luaL_error(state, "vh.text: a mod's scripts give at most %d texts of %d MiB in all",
                          static_cast<int>(kTextsPerMod), static_cast<int>(kTextBytesPerMod >> 20));
    {
        // Has to be asked before the text is set, because afterwards the key would be found in
        // either case.
        const bool existed = VHModFindString(key) >= 0;
        const VHMod& mod = RunningMod();
        id = VHModSetTextOfKind(key, text, mod.mSimulation);
        if (id >= 0 && !existed)
            VHModScriptLog(mod, "%s: vh.text: \"%s\" is a new string (%ld): no string had that key",
                           mod.mFolder.c_str(), key, id);
    }
    if (id < 0)
        return luaL_error(state, "vh.text: no id is left for the new string \"%s\"", key);
    return 0;
}

// Expects the table on top of the stack; once the function is pushed, the table is at -2. The
// stack is left as it was.
void SetFunction(lua_State* const state, const char* const name, const lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, -2, name);
}

} // namespace

// Gives every mod its full allowance again; without it, scripts that run anew would go on counting
// from the old totals.
void VHModScriptForgetTexts()
{
    sTextUse.clear();
}

// Expects the "vh" table on top of the stack and leaves it there: each new table made below is
// taken off again by the lua_setfield that stores it.
void VHModScriptAddFunctions(lua_State* const state)
{
    SetFunction(state, "setting", &Setting);
    SetFunction(state, "on", &On);
    SetFunction(state, "text", &Text);
    // The "mod" table is not made here. It must already be in place, or vh.mod.use is left out.
    // The pop is needed in both cases, as lua_getfield pushes nil for a missing field.
    lua_getfield(state, -1, "mod");
    if (lua_istable(state, -1))
        SetFunction(state, "use", &ModUse);
    lua_pop(state, 1);
    lua_newtable(state);
    SetFunction(state, "active", &ModsActive);
    lua_setfield(state, -2, "mods");
    lua_newtable(state);
    SetFunction(state, "get", &StoreGet);
    SetFunction(state, "set", &StoreSet);
    lua_setfield(state, -2, "store");
    lua_newtable(state);
    SetFunction(state, "new_id", &MachineNewID);
    lua_setfield(state, -2, "machine");
    lua_newtable(state);
    SetFunction(state, "connect", &NetConnect);
    lua_setfield(state, -2, "net");

    // Answers 0 if the name is already registered in this Lua state, and then the methods are not
    // added twice. It pushes the metatable either way, so the pop stands outside the block.
    if (luaL_newmetatable(state, kConnectionName) != 0) {
        lua_newtable(state);
        SetFunction(state, "send", &NetSend);
        SetFunction(state, "receive", &NetReceive);
        SetFunction(state, "close", &NetClose);
        lua_setfield(state, -2, "__index");
        // Closes the socket of a connection the script dropped without calling close. It must be
        // in the metatable before that is attached to an object, as Lua marks an object for
        // finalizing at that moment.
        SetFunction(state, "__gc", &NetClose);
    }
    lua_pop(state, 1);
}
