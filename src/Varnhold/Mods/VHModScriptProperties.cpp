// vh.properties: a mod's scripts declare saved properties while they first run (calling
// vh.properties.game, .player or .unit with a table of name = default pairs) and read and write
// them from handlers (vh.properties.game.name, vh.properties.player[n].name,
// vh.properties.unit[id].name). The values live in the saved-property store.
//
// Lua raises its errors by longjmp through these frames: the C++ work of each function happens in
// a scope that ends before it raises, leaving the message in a plain buffer.
#include "VHModScript.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lua.hpp"

#include "VHModManager.h"
#include "VHModProperties.h"

namespace {

// Registry names of the two metatables. luaL_checkudata compares a value's metatable with the one
// under such a name, so a wrong self raises a Lua error and is never read as a kind or an Owner.
const char kPropertiesName[] = "vh.properties";
const char kOwnerName[] = "vh.property_owner";
// The size Copy assumes for its target: every buffer handed on as `error` must be this long.
constexpr size_t kMessageBytes = 1200;

// What vh.properties.player[n] or .unit[id] evaluates to: the kind and id alone, kept as plain
// data in a Lua userdata, so it needs no finalizer. Values are looked up at each use.
struct Owner
{
    int64_t mKind;
    int64_t mID;
};

// Cuts a longer text to 1199 characters and a terminator, which matters because messages include
// names of a script's choosing.
void Copy(char* const buffer, const std::string& text)
{
    std::snprintf(buffer, kMessageBytes, "%s", text.c_str());
}

const char* Word(const int64_t kind)
{
    return kind >= 0 && kind <= 2 ? kVHModPropertyOnWords[kind] : "?";
}

// Index 1 is the object whose metamethod runs. A mismatch raises at once, so callers use this
// before any C++ object with a destructor exists.
int64_t OwnerKindOf(lua_State* const state)
{
    return *static_cast<int64_t*>(luaL_checkudata(state, 1, kPropertiesName));
}

// The declaration's C++ work; false with the message in `error`.
bool Declare(lua_State* const state, const int64_t kind, char* const error)
{
    // Not null here: PropertiesDeclare has checked it.
    const VHMod* const mod = VHModScriptRunningMod();
    const char* const word = Word(kind);
    std::vector<std::string> names;
    lua_pushnil(state);
    // lua_next leaves the key at -2 and the value at -1. Popping just the value keeps the key for
    // the next step; both early exits and the normal end leave the stack as it was.
    while (lua_next(state, 2) != 0) {
        // Tested before lua_tolstring, which would turn a number key into a string in place and
        // confuse lua_next.
        if (lua_type(state, -2) != LUA_TSTRING) {
            Copy(error, std::string("vh.properties.") + word +
                            " { ... }: a field is named (name = default), not given by a " +
                            luaL_typename(state, -2));
            lua_pop(state, 2);
            return false;
        }
        size_t length = 0;
        const char* const name = lua_tolstring(state, -2, &length);
        names.emplace_back(name, length);
        lua_pop(state, 1);
    }
    // Property numbers follow the names' byte order, never the table's traversal order.
    std::vector<std::string> sorted = names;
    // Insertion sort by neighbour swaps: "b", "a", "B" ends as "B", "a", "b", capitals first. A
    // table can't hold a key twice, so there are no ties.
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && sorted[j] < sorted[j - 1]; --j)
            sorted[j].swap(sorted[j - 1]);
    std::vector<long> types;
    std::vector<double> defaults;
    for (const std::string& name : sorted) {
        const std::string head = std::string("vh.properties.") + word + " { " + name + " = ... }: ";
        lua_pushlstring(state, name.data(), name.size());
        // Raw, as lua_next is, so no __index of the script's table can run, or raise, while the
        // strings and vectors here are alive.
        lua_rawget(state, 2);
        long type = -1;
        double value = 0.0;
        // The way the default is written picks the type: 10 declares a whole number, 10.0 a
        // number. This test must come before LUA_TNUMBER, which holds for both.
        if (lua_isinteger(state, -1)) {
            const lua_Integer whole = lua_tointeger(state, -1);
            if (whole < INT32_MIN || whole > INT32_MAX) {
                Copy(error, head + "a whole number is from -2147483648 to 2147483647");
                lua_pop(state, 1);
                return false;
            }
            type = kVHModPropertyWhole;
            // Exact, since a double holds each 32-bit integer without rounding.
            value = static_cast<double>(whole);
        } else if (lua_type(state, -1) == LUA_TNUMBER) {
            value = lua_tonumber(state, -1);
            if (!std::isfinite(value)) {
                Copy(error, head + "a number is finite");
                lua_pop(state, 1);
                return false;
            }
            type = kVHModPropertyNumber;
        } else if (lua_type(state, -1) == LUA_TBOOLEAN) {
            type = kVHModPropertyBoolean;
            value = lua_toboolean(state, -1) ? 1.0 : 0.0;
        } else {
            Copy(error, head +
                            "the default is a whole number, a number or true / false, which is "
                            "the field's type, not a " +
                            luaL_typename(state, -1));
            lua_pop(state, 1);
            return false;
        }
        lua_pop(state, 1);
        // A clash comes from an earlier call, as one table can't repeat a name.
        if (VHModFindProperty(mod->mID, static_cast<long>(kind), name) >= 0) {
            Copy(error, head + "the mod declared it already");
            return false;
        }
        types.push_back(type);
        defaults.push_back(value);
    }
    // Starts once the whole table has passed the checks above, so one bad default leaves none of
    // its fields declared.
    for (size_t k = 0; k < sorted.size(); ++k) {
        std::string refusal;
        if (VHModDeclareProperty(*mod, static_cast<long>(kind), sorted[k], types[k], defaults[k],
                                 true, refusal) < 0) {
            Copy(error,
                 std::string("vh.properties.") + word + " { " + sorted[k] + " = ... }: " + refusal);
            return false;
        }
        gModManager.Log("%s: declares the saved property %s of a %s", mod->mFolder.c_str(),
                        sorted[k].c_str(), word);
    }
    return true;
}

int PropertiesDeclare(lua_State* const state)
{
    const int64_t kind = OwnerKindOf(state);
    const VHMod* const mod = VHModScriptRunningMod();
    if (!VHModScriptIsFirstRun() || mod == nullptr)
        return luaL_error(state,
                          "vh.properties.%s { ... } from a handler: a mod declares its saved "
                          "properties while its scripts first run",
                          Word(kind));
    if (!mod->mSimulation)
        return luaL_error(state,
                          "vh.properties.%s { ... }: a cosmetic mod keeps nothing in a game, so it "
                          "declares no saved property (Kind = simulation in its mod.ini for a mod "
                          "that does)",
                          Word(kind));
    luaL_checktype(state, 2, LUA_TTABLE);
    char error[kMessageBytes] = {};
    // The strings of Declare are gone by the time the error is raised. The message goes through
    // "%s" because a name in it may contain a percent sign.
    if (!Declare(state, kind, error))
        return luaL_error(state, "%s", error);
    return 0;
}

// The property number for the name at index 2; false with the message in `error`.
bool FindProperty(lua_State* const state, const int64_t kind, long& number, char* const error)
{
    if (lua_type(state, 2) != LUA_TSTRING) {
        Copy(error, std::string("a saved property of a ") + Word(kind) +
                        " is named, not given by a " + luaL_typename(state, 2));
        return false;
    }
    size_t length = 0;
    const char* const key = lua_tolstring(state, 2, &length);
    const std::string name(key, length);
    // Comes before the lookup, so a first run is refused even for a name it has just declared.
    if (VHModScriptIsFirstRun()) {
        Copy(error, "the saved property " + name + " of a " + Word(kind) +
                        ": its values are a game's, read and written from a handler");
        return false;
    }
    const VHMod* const mod = VHModScriptRunningMod();
    // Looked up under the mod running now, at each access. Without a running mod the result is -1,
    // reported like an undeclared name.
    number = mod != nullptr ? VHModFindProperty(mod->mID, static_cast<long>(kind), name) : -1;
    if (number < 0) {
        Copy(error, "the mod declared no saved property \"" + name + "\" of a " + Word(kind) +
                        " (vh.properties." + Word(kind) + " { " + name + " = ... })");
        return false;
    }
    return true;
}

// The store gives doubles, so the declared type decides what Lua sees: a stored 3.0 comes back as
// 3 for a whole number, 3.0 for a number and true for a boolean. `number` must come from a
// successful FindProperty.
void PushValue(lua_State* const state, const long number, const long owner)
{
    const double value = VHModGetProperty(number, owner);
    const long type = VHModGetPropertyType(number);
    if (type == kVHModPropertyWhole)
        lua_pushinteger(state, static_cast<lua_Integer>(value));
    else if (type == kVHModPropertyNumber)
        lua_pushnumber(state, value);
    else
        lua_pushboolean(state, value != 0.0);
}

// Stores the value at index 3; false with the message in `error`.
bool SetProperty(lua_State* const state, const long number, const long owner, char* const error)
{
    // The type was fixed by the declaration; an assignment never changes it.
    const long type = VHModGetPropertyType(number);
    double value = 0.0;
    if (type == kVHModPropertyBoolean) {
        if (lua_type(state, 3) != LUA_TBOOLEAN) {
            Copy(error, std::string("the saved property is true or false, not a ") +
                            luaL_typename(state, 3));
            return false;
        }
        value = lua_toboolean(state, 3) ? 1.0 : 0.0;
    } else {
        // Checks the actual type, as lua_isnumber would also accept the string "5".
        if (lua_type(state, 3) != LUA_TNUMBER) {
            Copy(error,
                 std::string("the saved property is a number, not a ") + luaL_typename(state, 3));
            return false;
        }
        value = lua_tonumber(state, 3);
        if (type == kVHModPropertyWhole) {
            lua_Integer whole = 0;
            // A float with a whole value is accepted: 6 / 2 is 3.0 in Lua and is stored as 3,
            // while 2.5 is refused. The range is tested before the cast below, which is undefined
            // for a double the integer type can't hold.
            if (!lua_isinteger(state, 3) && !(std::isfinite(value) && value == std::trunc(value) &&
                                              value >= -2147483648.0 && value <= 2147483647.0)) {
                Copy(error, "the saved property is a whole number from -2147483648 to 2147483647");
                return false;
            }
            whole =
                lua_isinteger(state, 3) ? lua_tointeger(state, 3) : static_cast<lua_Integer>(value);
            // Still needed for values that were integers already, such as 2147483648, which skip
            // the range test above.
            if (whole < INT32_MIN || whole > INT32_MAX) {
                Copy(error, "the saved property is a whole number from -2147483648 to 2147483647");
                return false;
            }
            value = static_cast<double>(whole);
        }
    }
    std::string refusal;
    // The store has the last word; its reason is passed on with the name of the running event, or
    // "?" when there is none.
    if (!VHModSetProperty(number, owner, value, refusal)) {
        const char* const event = VHModScriptRunningEvent();
        Copy(error, refusal + " (the handler of " + (event != nullptr ? event : "?") + ")");
        return false;
    }
    return true;
}

// For the game, the key is a property name and the value is returned directly, under owner 0.
// Otherwise the key is an id: vh.properties.player[2].gold first makes an Owner with id 2 here,
// then OwnerGet looks up "gold".
int PropertiesGet(lua_State* const state)
{
    const int64_t kind = OwnerKindOf(state);
    char error[kMessageBytes] = {};
    if (kind == kVHModPropertyOnGame) {
        long number = -1;
        if (!FindProperty(state, kind, number, error))
            return luaL_error(state, "%s", error);
        PushValue(state, number, 0);
        return 1;
    }
    const bool whole = lua_isinteger(state, 2) != 0;
    // 0.5 stands in for a key that isn't a number, so the whole-number test below refuses it. The
    // string "2" is refused this way, while 2.0 passes as 2.
    const double key = lua_type(state, 2) == LUA_TNUMBER ? lua_tonumber(state, 2) : 0.5;
    if (!whole && !(key == std::trunc(key) && key >= -2147483648.0 && key <= 2147483647.0))
        return luaL_error(state,
                          "vh.properties.%s[...] takes a %s's %s, as its handler is given "
                          "it, not a %s",
                          Word(kind), Word(kind), kind == kVHModPropertyOnPlayer ? "number" : "id",
                          luaL_typename(state, 2));
    const lua_Integer id = whole ? lua_tointeger(state, 2) : static_cast<lua_Integer>(key);
    // Catches integer keys, which skipped the test above. It also lets the id be cast to long
    // later without loss, even where long has 32 bits.
    if (id < INT32_MIN || id > INT32_MAX)
        return luaL_error(state,
                          "vh.properties.%s[...] takes a %s's %s, as its handler is given "
                          "it, not a %s",
                          Word(kind), Word(kind), kind == kVHModPropertyOnPlayer ? "number" : "id",
                          luaL_typename(state, 2));
    // Made anew at each access and freed by Lua's collector. With no __eq, two results for the
    // same player are not equal in a script.
    Owner* const owner = static_cast<Owner*>(lua_newuserdatauv(state, sizeof(Owner), 0));
    owner->mKind = kind;
    owner->mID = id;
    luaL_setmetatable(state, kOwnerName);
    return 1;
}

int PropertiesSet(lua_State* const state)
{
    const int64_t kind = OwnerKindOf(state);
    // Only the game takes name = value directly; player[2] = x would replace an owner, not set a
    // property.
    if (kind != kVHModPropertyOnGame)
        return luaL_error(state,
                          "vh.properties.%s[...] = ...: one %s's values are set one by one "
                          "(vh.properties.%s[n].name = value)",
                          Word(kind), Word(kind), Word(kind));
    char error[kMessageBytes] = {};
    long number = -1;
    // The order matters: FindProperty fills `number`, and SetProperty runs only if that succeeded.
    // Owner 0 matches the one PropertiesGet reads.
    if (!FindProperty(state, kind, number, error) || !SetProperty(state, number, 0, error))
        return luaL_error(state, "%s", error);
    return 0;
}

int OwnerGet(lua_State* const state)
{
    // Copied out as plain data, so nothing here needs unwinding when an error is raised.
    const Owner owner = *static_cast<Owner*>(luaL_checkudata(state, 1, kOwnerName));
    char error[kMessageBytes] = {};
    long number = -1;
    if (!FindProperty(state, owner.mKind, number, error))
        return luaL_error(state, "%s", error);
    PushValue(state, number, static_cast<long>(owner.mID));
    return 1;
}

int OwnerSet(lua_State* const state)
{
    const Owner owner = *static_cast<Owner*>(luaL_checkudata(state, 1, kOwnerName));
    char error[kMessageBytes] = {};
    long number = -1;
    // The second half of vh.properties.unit[7].name = value: PropertiesGet made the Owner for 7,
    // the name is at index 2 and the value at index 3.
    if (!FindProperty(state, owner.mKind, number, error) ||
        !SetProperty(state, number, static_cast<long>(owner.mID), error))
        return luaL_error(state, "%s", error);
    return 0;
}

} // namespace

// Expects the table that gets the "properties" field on top of the stack, and leaves the stack at
// the same height.
void VHModScriptAddProperties(lua_State* const state)
{
    const luaL_Reg properties[] = {{"__call", &PropertiesDeclare},
                                   {"__index", &PropertiesGet},
                                   {"__newindex", &PropertiesSet},
                                   {nullptr, nullptr}};
    const luaL_Reg owners[] = {
        {"__index", &OwnerGet}, {"__newindex", &OwnerSet}, {nullptr, nullptr}};
    // make_pair turns the arrays into pointers, so both arrays must outlive the loop. The
    // metatables have to be registered before luaL_setmetatable below looks one up by name.
    for (const auto& [name, functions] :
         {std::make_pair(kPropertiesName, properties), std::make_pair(kOwnerName, owners)}) {
        luaL_newmetatable(state, name);
        luaL_setfuncs(state, functions, 0);
        // getmetatable in a script then returns false instead of the table, so the functions in it
        // can't be swapped that way.
        lua_pushboolean(state, 0);
        lua_setfield(state, -2, "__metatable");
        lua_pop(state, 1);
    }

    lua_newtable(state);
    // The number stored in each userdata is what OwnerKindOf reads back, and it also picks the
    // field's word. A userdata has no fields of its own, so each read or write reaches the
    // metamethods.
    for (int64_t kind = 0; kind < 3; ++kind) {
        int64_t* const owner = static_cast<int64_t*>(lua_newuserdatauv(state, sizeof(int64_t), 0));
        *owner = kind;
        luaL_setmetatable(state, kPropertiesName);
        lua_setfield(state, -2, kVHModPropertyOnWords[kind]);
    }
    lua_setfield(state, -2, "properties");
}
