/*
 * Gives Lua scripts access to the game's database tables: each kind of thing becomes a global that
 * is called with a name and yields a handle to a row, or a placeholder when no such row exists.
 * Calling either handle with a table of fields changes the row or makes a new one by copying
 * another. Handles keep a table and a serial, not a position, so each use looks the row up again
 * and refuses once it is gone. Functions report failure by filling a refusal text and returning
 * kRefused, which Run turns into a Lua error. Blocks and removals are accepted only during the
 * scripts' first run.
 */
#include "VHModScriptData.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "lua.hpp"

#include "PlatText.h"
#include "USort.h"
#include "VHModDatabase.h"
#include "VHModManager.h"
#include "VHModScript.h"

// A kind is its index in this array: the kind and placeholder userdata store that number, and
// KindTable reads the table name back with it. The units must stay first, because ScriptUnitRow
// asks for kind 0. Each pair is the global's name in Lua and the table it opens.
const VHModKind kVHModKinds[kVHModKindCount] = {
    {"unit", "dbobjects"},
    {"technology", "dbtechtree"},
    {"button", "dbbuttons"},
    {"graphic", "dbgraphics"},
    {"sound", "dbsounds"},
    {"calamity", "dbcalamity"},
    {"unit_set", "dbunitset"},
    {"control", "dbuicontrols"},
    {"world_value", "dbworld"},
    {"effect", "dbeffects"},
    {"event", "dbevents"},
    {"graphic_effect", "dbgfxeffects"},
    {"family", "dbfamily"},
    {"terrain", "dbterrain"},
    {"terrain_type", "dbterraintype"},
    {"background", "dbuiback"},
    {"player_color", "dbcolortable"},
    {"premade_civ", "dbpremadecivs"},
    {"upgrade", "dbupgrade"},
    {"ambient_sound", "dbambientsounds"},
    {"area_effect", "dbareaeffect"},
    {"hotkey", "dbuihotkey"},
    {"ai_behavior", "dbcpbehavior"},
    {"civ_attribute", "dbcivilization"},
    {"animal", "dbanimals"},
    {"form", "dbuiforms"},
    {"control_event", "dbuicontrolevents"},
    {"form_event", "dbuiformevents"},
    {"ai_targeting", "dbaiunittargeting"},
    {"cliff_terrain", "dbcliffterrain"},
    {"game_variant", "dbgamevariant"},
    {"music", "dbmusic"},
    {"starting_resources", "dbstartingresources"},
    {"to_hit", "dbweapontohit"},
    {"unit_behavior", "dbunitbehavior"},
    {"font", "dbuifonts"},
};

namespace {

using VHModData::kRefused;

}

namespace VHModData {

// Equality that ignores case, for table and field names that a script or a caller may spell
// differently.
bool SameText(const std::string& a, const char* const b)
{
    return PlatStrICmp(a.c_str(), b) == 0;
}

// With anyCase the comparison goes through SameText, otherwise it is exact. A count of 0 gives
// false, and names must hold at least count valid strings.
bool IsOneOf(const std::string& name, const char* const* const names, const size_t count,
             const bool anyCase)
{
    for (size_t k = 0; k < count; ++k)
        if (anyCase ? SameText(name, names[k]) : name == names[k])
            return true;
    return false;
}

// In the technology tree an epoch is the row that heads its own group: if rows 10 to 14 form a
// group headed by 10, row 10 is an epoch and row 12 is a technology. A negative row, which
// ReadBlock passes for a thing not made yet, is not an epoch, and the test comes before the cast
// to size_t.
bool IsEpochRow(const VHModTable& table, const long row)
{
    return VHModData::IsTechTree(table) && row >= 0 &&
           table.FindGroupHead(static_cast<size_t>(row)) == static_cast<size_t>(row);
}

// The table's field that names its rows: "label", "mName" or none.
std::string NameField(const VHModTable& table)
{
    // The layout is asked through row 0, so a table without rows counts as having no name field.
    if (table.mRows.empty())
        return std::string();
    // A count of exactly 1 is required, so an array field called label does not serve as a name.
    // When a table has both fields, label wins over mName.
    if (table.GetFieldCount(0, "label") == 1)
        return "label";
    if (table.GetFieldCount(0, "mName") == 1)
        return "mName";
    return std::string();
}

// Own values are names that scripts may use although they are not taken from the table's layout,
// so callers must test for them before FindLayoutName. The set depends on the row as well as the
// table: in the technology tree "title" belongs to an epoch and "obsolete" to a technology, while
// "prerequisites" belongs to both. Row -1 gets the technology's set. The comparison is exact in
// case.
bool IsOwnValue(const VHModTable& table, const long row, const std::string& name)
{
    if (VHModData::IsTechTree(table)) {
        if (IsEpochRow(table, row))
            return name == "title" || name == "next" || name == "after" || name == "before" ||
                   name == "remove" || name == "prerequisites";
        return name == "prerequisites" || name == "epoch" || name == "obsolete";
    }
    if (VHModData::IsObjects(table))
        return name == "epoch" || name == "roles";
    return false;
}

// The name a key stands for: the table's spelling, or the key itself for an own value or a name
// the table does not have.
std::string NameOf(const VHModTable& table, const long row, const std::string& key, bool& spelled)
{
    const std::string layout = table.FindLayoutName(key);
    // An own value wins even when the layout has a field of the same name, so the key comes back
    // untouched and spelled is false.
    spelled = !layout.empty() && !IsOwnValue(table, row, key);
    return spelled ? layout : key;
}

// The kind is used as an index without a check, so callers test the -1 of KindOf first. On failure
// the result is null and the refusal starts with the kind's global name, which tells the script
// which global it used.
VHModTable* KindTable(const long kind, std::string& refusal)
{
    std::string error;
    VHModTable* const table = gModDatabase.GetTable(kVHModKinds[kind].mTable, error);
    if (table == nullptr)
        refusal = VHModData::Format("%s: %s", kVHModKinds[kind].mGlobal, error.c_str());
    return table;
}

// The metatable name tells a kind from a placeholder, since both userdata hold just an int64_t. A
// value of another type, or one with another metatable, gives -1.
long KindOf(lua_State* const state, const int index, const char* const meta)
{
    const auto* const kind = static_cast<const int64_t*>(luaL_testudata(state, index, meta));
    return kind != nullptr ? static_cast<long>(*kind) : -1;
}

// Meant for messages and names: a value that is neither string nor number yields its type name, so
// nil reads as "nil". lua_tolstring turns a number into a string in its stack slot, so the slot's
// type can change here.
std::string ArgumentText(lua_State* const state, const int index)
{
    size_t size = 0;
    const char* const text = lua_tolstring(state, index, &size);
    return text != nullptr ? std::string(text, size) : std::string(luaL_typename(state, index));
}

// The row a script argument names: a row object of the table or a name; -1 for no such name.
bool ArgumentRow(lua_State* const state, const int index, const VHModTable& table, long& row,
                 std::string& refusal)
{
    // Userdata is taken as a row object or refused; it does not fall through to the name lookup.
    if (lua_type(state, index) == LUA_TUSERDATA) {
        VHModRowObject* const object = VHModData::ToRow(state, index);
        if (object == nullptr) {
            refusal = VHModData::Format("bad argument #%d (vh.row expected, got %s)", index,
                                        luaL_typename(state, index));
            return false;
        }
        // A serial is looked up within its own table, so a row object of another table has to be
        // refused before its serial is used.
        if (object->mTable != &table) {
            refusal =
                VHModData::Format("a row of %s where one of %s belongs",
                                  object->mTable->mTableName.c_str(), table.mTableName.c_str());
            return false;
        }
        row = VHModData::FindRow(*object);
        if (row < 0) {
            refusal = VHModData::RemovedText(table);
            return false;
        }
        return true;
    }
    std::string name;
    if (!VHModData::TextArgument(state, index, name, refusal))
        return false;
    // An unknown name is not a refusal here: the function returns true with a negative row, and
    // the caller words the message, as ScriptUnitRow and UnmadeCall do with their own context.
    row = table.FindRow(name);
    return true;
}

// Reads the unit's type and category as whole numbers. When either cannot be read, the refusal
// names the unit and the caller has to stop, since the outputs may then be only partly filled.
bool UnitKind(const VHModTable& table, const size_t row, long& type, long& category,
              std::string& refusal)
{
    VHModValue value;
    std::string text;
    if (!table.Get(row, "mUnitType", 0, value, text)) {
        refusal = VHModData::ThingTitle(table, row) + ": " + text;
        return false;
    }
    type = static_cast<long>(value.mNumber);
    if (!table.Get(row, "mCategory", 0, value, text)) {
        refusal = VHModData::ThingTitle(table, row) + ": " + text;
        return false;
    }
    category = static_cast<long>(value.mNumber);
    return true;
}

// The row of dbobjects a unit argument names: a name, a row object or a unit type.
bool ScriptUnitRow(lua_State* const state, const int index, const std::string& context, long& row,
                   std::string& refusal)
{
    VHModTable* const table = KindTable(0, refusal);
    if (table == nullptr)
        return false;
    // Only a Lua integer counts as a unit type. The string "12" is looked up as a name, and so is
    // the float 12.0, which becomes the text "12.0".
    if (!lua_isinteger(state, index)) {
        if (!ArgumentRow(state, index, *table, row, refusal))
            return false;
        if (row < 0) {
            refusal = VHModData::Format("%s: no unit \"%s\"", context.c_str(),
                                        ArgumentText(state, index).c_str());
            return false;
        }
        return true;
    }
    const long wanted = static_cast<long>(lua_tointeger(state, index));
    // The first row of the wanted type wins when several share it. A row whose type or category
    // cannot be read ends the search with a refusal, even if a later row would match.
    for (size_t k = 0; k < table->mRows.size(); ++k) {
        long type = 0;
        long category = 0;
        if (!UnitKind(*table, k, type, category, refusal))
            return false;
        if (type == wanted) {
            row = static_cast<long>(k);
            return true;
        }
    }
    refusal = VHModData::Format("%s: no unit of class %ld", context.c_str(), wanted);
    return false;
}

} // namespace VHModData

namespace {

using namespace VHModData;

} // namespace

namespace VHModData {

// An epoch is reported by the name scripts use for it, which comes from EpochScriptName rather
// than from the row's stored name.
int RowName(lua_State* const state, std::string& refusal)
{
    VHModRowObject* object = nullptr;
    long found = -1;
    if (!VHModData::CheckRow(state, 1, object, found, refusal))
        return kRefused;
    const std::string name =
        IsEpochRow(*object->mTable, found)
            ? VHModData::EpochScriptName(*object->mTable, static_cast<size_t>(found))
            : object->mTable->GetRowName(static_cast<size_t>(found));
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

// Gives the row's present position, counted from 0. It is looked up from the serial at each call,
// so a script should not keep it as an identity across additions and removals.
int RowIndex(lua_State* const state, std::string& refusal)
{
    VHModRowObject* object = nullptr;
    long found = -1;
    if (!VHModData::CheckRow(state, 1, object, found, refusal))
        return kRefused;
    lua_pushinteger(state, found);
    return 1;
}

// The first-run test comes first, so a call from an event handler is refused for that reason
// before the row is looked at. The handle itself stays in Lua; what it finds later is decided by
// its serial.
int RowRemove(lua_State* const state, std::string& refusal)
{
    VHModRowObject* object = nullptr;
    long found = -1;
    if (!VHModData::FirstRun("thing:remove()", refusal) ||
        !VHModData::CheckRow(state, 1, object, found, refusal))
        return kRefused;
    object->mTable->RemoveRow(static_cast<size_t>(found));
    return 0;
}

} // namespace VHModData

namespace {

// Checks every entry of the block at stack index 2 and lists the names of its fields in the
// order they are written; true in `basedOn` when it has based_on.
bool ReadBlock(lua_State* const state, const VHModTable& table, const long row,
               const std::string& title, std::vector<std::string>& names, bool& basedOn,
               std::string& refusal)
{
    names.clear();
    basedOn = false;
    bool good = true;
    lua_pushnil(state);
    // lua_next pushes a key and its value; the value is popped at once and the key stays for the
    // next step. After a refusal the loop still runs to the end, because lua_next removes the last
    // key itself and leaves the stack as it was; leaving early would leave a key behind.
    while (lua_next(state, 2) != 0) {
        lua_pop(state, 1);
        if (!good)
            continue;
        // The type is tested before lua_tostring because that call would turn a number key into a
        // string in place and confuse lua_next. An entry without a name, as in { 5 }, has the
        // number key 1 and is refused here.
        if (lua_type(state, -1) != LUA_TSTRING) {
            refusal = VHModData::Format("%s: a block's entries are name = value", title.c_str());
            good = false;
            continue;
        }
        const std::string key = lua_tostring(state, -1);
        // based_on, stats_of and costs_of are instructions, not fields, so they stay out of names
        // and ApplyBlock does not try to set them. stats_of is taken by units alone and costs_of
        // by technologies alone.
        if (key == "based_on") {
            basedOn = true;
        } else if (key == "stats_of" || key == "costs_of") {
            const bool taken = key == "stats_of" ? table.mTableName == "dbobjects"
                                                 : table.mTableName == "dbtechtree";
            if (!taken) {
                refusal = VHModData::Format("%s: %s is a %s's", title.c_str(), key.c_str(),
                                            key == "stats_of" ? "unit" : "technology");
                good = false;
            }
        } else {
            names.push_back(key);
        }
    }
    if (!good)
        return false;
    // The fields are written in name order (a block's keys are distinct), by the engine's sort.
    USort(names.begin(), names.end(), std::less<std::string>());
    // For units, roles moves to the end while the others keep their order, so ApplyBlock sets it
    // after every other field: a, roles, z becomes a, z, roles.
    const auto roles = std::find(names.begin(), names.end(), "roles");
    if (roles != names.end() && IsOwnValue(table, row, "roles"))
        std::rotate(roles, roles + 1, names.end());
    const std::string nameField = NameField(table);
    std::vector<std::string> checked;
    // The whole block is checked before the callers change the table, so a misspelled field is
    // refused with nothing written. checked grows in step with names, which lets the index earlier
    // find the script's own spelling for the message.
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        const std::string spelling =
            IsOwnValue(table, row, name) ? name : table.FindLayoutName(name);
        if (spelling.empty()) {
            refusal = VHModData::Format("%s: no field %s", title.c_str(), name.c_str());
            return false;
        }
        // The name is already given by the call the block belongs to, and rows are found by it, so
        // a block cannot rename the thing. The comparison uses the layout's spelling and ignores
        // case.
        if (!nameField.empty() && SameText(spelling, nameField.c_str())) {
            refusal = VHModData::Format(
                "%s: a block does not set %s, the thing's own name (the name the block is on)",
                title.c_str(), name.c_str());
            return false;
        }
        // Lua keys that differ only in case are distinct, yet both may lead to one layout field.
        // Without this test the one sorted later would silently win.
        for (size_t earlier = 0; earlier < checked.size(); ++earlier) {
            if (SameText(checked[earlier], spelling.c_str())) {
                refusal = VHModData::Format("%s: %s and %s are one field", title.c_str(),
                                            names[earlier].c_str(), name.c_str());
                return false;
            }
        }
        checked.push_back(spelling);
    }
    return true;
}

// Handles stats_of for units and costs_of for technologies; other tables, and blocks without the
// key, return true with nothing done. The row to fill is given by serial, and the block must be at
// stack index 2.
bool ApplyStatsOf(lua_State* const state, VHModTable& table, const uint64_t serial,
                  const std::string& title, std::string& refusal)
{
    const bool stats = table.mTableName == "dbobjects";
    if (!stats && table.mTableName != "dbtechtree")
        return true;
    const char* const key = stats ? "stats_of" : "costs_of";
    lua_getfield(state, 2, key);
    const int value = lua_gettop(state);
    bool good = true;
    long source = -1;
    const std::string context = title + ": " + key;
    if (lua_isnil(state, value)) {
        lua_pop(state, 1);
        return true;
    }
    // A unit source may also be a unit type, which ScriptUnitRow understands. A technology source
    // is a name or a row object, and an unknown name has to be refused here because ArgumentRow
    // lets it pass.
    if (stats) {
        good = ScriptUnitRow(state, value, context, source, refusal);
    } else if (lua_type(state, value) != LUA_TSTRING && lua_type(state, value) != LUA_TNUMBER &&
               lua_type(state, value) != LUA_TUSERDATA) {
        refusal = context + " is a technology's name";
        good = false;
    } else {
        good = ArgumentRow(state, value, table, source, refusal);
        if (good && source < 0) {
            refusal = VHModData::Format("%s: no technology \"%s\"", context.c_str(),
                                        ArgumentText(state, value).c_str());
            good = false;
        }
    }
    // The value is popped after the last message that quotes it, and before the refusal returns,
    // so the stack is balanced on either path.
    lua_pop(state, 1);
    if (!good)
        return false;
    const long target = table.FindRowBySerial(serial);
    if (target < 0) {
        refusal = VHModData::RemovedText(table);
        return false;
    }
    // Both are positions in the same table, so equal numbers mean the thing would be copied onto
    // itself.
    if (target == source) {
        refusal = context + " names the thing itself";
        return false;
    }
    const long copied = table.CopyStats(static_cast<size_t>(target), static_cast<size_t>(source));
    const VHMod* const mod = VHModScriptRunningMod();
    gModManager.Log("%s: %s takes the %s of %s (%ld fields)",
                    mod != nullptr ? mod->mFolder.c_str() : "?", title.c_str(),
                    stats ? "stats" : "costs and time",
                    table.GetRowName(static_cast<size_t>(source)).c_str(), copied);
    return true;
}

// Sets the fields in the order ReadBlock left them and stops at the first refusal. Fields written
// before that stay written; UnmadeCall answers by taking its new row back.
bool ApplyBlock(lua_State* const state, VHModTable& table, const uint64_t serial,
                const std::vector<std::string>& names, const std::string& title,
                std::string& refusal)
{
    for (const std::string& name : names) {
        lua_getfield(state, 2, name.c_str());
        // The position is looked up again for each field, because setting one may move the row; a
        // position kept from the previous step could then point at another thing.
        const long row = table.FindRowBySerial(serial);
        bool good = row >= 0;
        if (!good)
            refusal = VHModData::RemovedText(table);
        else
            good = SetNamed(state, table, static_cast<size_t>(row), name, lua_gettop(state), title,
                            refusal);
        lua_pop(state, 1);
        if (!good)
            return false;
    }
    return true;
}

// Changes an existing row from a block at stack index 2. The block is read and checked in full
// before the first write, and based_on is refused because the row already exists.
int RowCall(lua_State* const state, std::string& refusal)
{
    VHModRowObject* object = nullptr;
    long found = -1;
    if (!VHModData::FirstRun("a block", refusal) ||
        !VHModData::CheckRow(state, 1, object, found, refusal))
        return kRefused;
    VHModTable& table = *object->mTable;
    const std::string title = VHModData::ThingTitle(table, static_cast<size_t>(found));
    if (lua_type(state, 2) != LUA_TTABLE) {
        refusal = title + ": a block is a table of fields, { name = value, ... }";
        return kRefused;
    }
    std::vector<std::string> names;
    bool basedOn = false;
    if (!ReadBlock(state, table, found, title, names, basedOn, refusal))
        return kRefused;
    if (basedOn) {
        refusal = title + " is there already: a block that changes it has no based_on";
        return kRefused;
    }
    const uint64_t serial = object->mSerial;
    // The copied stats go in first, so fields written in the same block override them. In the
    // other order the copy could overwrite what the block had just set.
    if (!ApplyStatsOf(state, table, serial, title, refusal) ||
        !ApplyBlock(state, table, serial, names, title, refusal))
        return kRefused;
    // Leaves the row object as the result, so a script can keep the value of the whole expression,
    // such as local u = unit "Name" { ... }.
    lua_settop(state, 1);
    return 1;
}

// Serves both reading and writing a field of a placeholder: either one refuses with the kind and
// the name that KindCall stored in user value 1.
int UnmadeGet(lua_State* const state, std::string& refusal)
{
    const long kind = KindOf(state, 1, kVHModUnmadeMeta);
    lua_getiuservalue(state, 1, 1);
    refusal = VHModData::Format("there is no %s \"%s\"", kVHModKinds[kind].mGlobal,
                                ArgumentText(state, -1).c_str());
    return kRefused;
}

// Makes the unmade thing at stack index 1 into a new row, a copy of the block's based_on with
// the block's fields; a refusal on the way takes the new row back whole.
int UnmadeCall(lua_State* const state, std::string& refusal)
{
    const long kind = KindOf(state, 1, kVHModUnmadeMeta);
    if (kind < 0) {
        refusal = VHModData::Format("bad argument #1 (vh.unmade expected, got %s)",
                                    luaL_typename(state, 1));
        return kRefused;
    }
    if (!VHModData::FirstRun("a block", refusal))
        return kRefused;
    const char* const global = kVHModKinds[kind].mGlobal;
    lua_getiuservalue(state, 1, 1);
    const std::string name = ArgumentText(state, -1);
    lua_pop(state, 1);
    const std::string title = std::string(global) + " \"" + name + "\"";
    if (lua_type(state, 2) != LUA_TTABLE) {
        refusal = title + ": a block is a table of fields, { name = value, ... }";
        return kRefused;
    }
    lua_settop(state, 2);
    VHModTable* const table = KindTable(kind, refusal);
    if (table == nullptr)
        return kRefused;
    const long existing = table->FindRow(name);
    // The placeholder may be older than the row: a script can keep it, make the thing, and call it
    // again. Then the placeholder at index 1 is replaced by a row object and the call goes on as a
    // change, where based_on is refused.
    if (existing >= 0) {
        VHModData::PushRow(state, table, table->mRows[static_cast<size_t>(existing)].mSerial);
        lua_replace(state, 1);
        return RowCall(state, refusal);
    }
    std::vector<std::string> names;
    bool basedOn = false;
    // Row -1 stands for a thing that has no row yet, so in the technology tree the block is
    // checked against a technology's own values, not an epoch's.
    if (!ReadBlock(state, *table, -1, title, names, basedOn, refusal))
        return kRefused;
    if (!basedOn) {
        refusal = VHModData::Format(
            "%s: there is no %s of that name (a new one says %s = \"the %s it is a copy of\")",
            title.c_str(), global, "based_on", global);
        return kRefused;
    }
    lua_getfield(state, 2, "based_on");
    const int based = lua_gettop(state);
    // Type is tested first so that a boolean or a table gets a message about based_on instead of
    // one about an argument number.
    if (lua_type(state, based) != LUA_TSTRING && lua_type(state, based) != LUA_TNUMBER &&
        lua_type(state, based) != LUA_TUSERDATA) {
        refusal = VHModData::Format("%s: %s is a %s's name", title.c_str(), "based_on", global);
        return kRefused;
    }
    long source = -1;
    if (!ArgumentRow(state, based, *table, source, refusal))
        return kRefused;
    if (source < 0) {
        refusal = VHModData::Format("%s: %s = \"%s\": there is no %s of that name", title.c_str(),
                                    "based_on", ArgumentText(state, based).c_str(), global);
        return kRefused;
    }
    // The source's mID is read before the row is added, while source is still its position. It is
    // compared later to see whether the copy still carries the same number.
    const bool techTree = table->mTableName == "dbtechtree";
    const long sourceID =
        techTree ? VHModData::RowNumber(*table, static_cast<size_t>(source), "mID") : 0;
    const std::string nameField = NameField(*table);
    size_t row = 0;
    // Rows without a name field are known by position, so a new one must be named by the next free
    // place: with 12 rows, numbered 0 to 11, the name has to be "#12".
    if (nameField.empty()) {
        const std::string place = "#" + std::to_string(table->mRows.size());
        if (name != place) {
            refusal = VHModData::Format("%s: a %s has no name of its own: a new one is named by "
                                        "the place it takes, \"%s\"",
                                        title.c_str(), VHModData::KindName(*table).c_str(),
                                        place.c_str());
            return kRefused;
        }
        row = table->AddRow(static_cast<size_t>(source), -1);
    } else {
        // A leading # marks a place, so a name that starts with it could be confused with a row's
        // position.
        if (name.empty() || name[0] == '#') {
            refusal = title + ": a new thing's name is not empty and does not start with # (a "
                              "place)";
            return kRefused;
        }
        row = table->AddRow(static_cast<size_t>(source), -1);
        std::string text;
        // The copy starts with its source's name and is renamed before the block is applied. If
        // the name cannot be set, the row is taken back so that no nameless duplicate remains.
        if (!table->Set(row, nameField, 0, VHModValue::Text(name), text)) {
            table->TakeBackRow(row);
            refusal = title + ": " + text;
            return kRefused;
        }
    }
    // From here the new row is followed by serial, since applying the block may move it. Dropping
    // the stack to two values removes based_on and keeps the block at index 2, where the next two
    // calls read it.
    const uint64_t serial = table->mRows[row].mSerial;
    lua_settop(state, 2);
    if (!ApplyStatsOf(state, *table, serial, title, refusal) ||
        !ApplyBlock(state, *table, serial, names, title, refusal)) {
        // The row is looked up again before it is taken back, as its position may have changed,
        // and it may already be gone.
        const long made = table->FindRowBySerial(serial);
        if (made >= 0)
            table->TakeBackRow(static_cast<size_t>(made));
        return kRefused;
    }
    const long made = table->FindRowBySerial(serial);
    if (made < 0) {
        refusal = VHModData::RemovedText(*table);
        return kRefused;
    }
    // A copied technology would share its source's mID. If the block did not give another, a free
    // one is taken, starting from the head of the group the row is in now; this comes after the
    // block because the block can set the epoch. Epoch rows keep what they have.
    if (techTree && !IsEpochRow(*table, made) &&
        VHModData::RowNumber(*table, static_cast<size_t>(made), "mID") == sourceID) {
        const long id =
            table->FindFreeTechnologyID(table->FindGroupHead(static_cast<size_t>(made)));
        if (!VHModData::SetEpochField(*table, static_cast<size_t>(made), "mID", id, refusal))
            return kRefused;
    }
    VHModData::PushRow(state, table, serial);
    return 1;
}

// Turns a name into a row object if the row exists and into a placeholder if not, so a missing
// name is no error until the placeholder is used. A number is refused here, although find accepts
// one.
int KindCall(lua_State* const state, std::string& refusal)
{
    const long kind = KindOf(state, 1, kVHModKindMeta);
    if (kind < 0) {
        refusal = VHModData::Format("bad argument #1 (vh.kind expected, got %s)",
                                    luaL_typename(state, 1));
        return kRefused;
    }
    const char* const global = kVHModKinds[kind].mGlobal;
    if (lua_type(state, 2) != LUA_TSTRING) {
        refusal = VHModData::Format("a %s is named by its name: %s \"Name\"", global, global);
        return kRefused;
    }
    VHModTable* const table = KindTable(kind, refusal);
    if (table == nullptr)
        return kRefused;
    const long row = table->FindRow(ArgumentText(state, 2));
    if (row >= 0) {
        VHModData::PushRow(state, table, table->mRows[static_cast<size_t>(row)].mSerial);
        return 1;
    }
    // The placeholder holds the kind in its own memory and the name as user value 1.
    // lua_setiuservalue takes the copied name off the stack, leaving the userdata on top as the
    // result.
    auto* const unmade = static_cast<int64_t*>(lua_newuserdatauv(state, sizeof(int64_t), 1));
    *unmade = kind;
    luaL_setmetatable(state, kVHModUnmadeMeta);
    lua_pushvalue(state, 2);
    lua_setiuservalue(state, -2, 1);
    return 1;
}

// One step of the iterator that KindRows makes: upvalue 1 is the table, upvalue 2 the next
// position. The size is read anew at each step, so rows added at the end during the loop are
// visited too. Returning no value ends a Lua for loop.
int KindRowsNext(lua_State* const state)
{
    auto* const table = static_cast<VHModTable*>(lua_touserdata(state, lua_upvalueindex(1)));
    const lua_Integer index = lua_tointeger(state, lua_upvalueindex(2));
    if (index < 0 || static_cast<size_t>(index) >= table->mRows.size())
        return 0;
    // The next position is stored before the row is pushed: after position 0 the upvalue holds 1,
    // and the call returns row 0.
    lua_pushinteger(state, index + 1);
    lua_replace(state, lua_upvalueindex(2));
    VHModData::PushRow(state, table, table->mRows[static_cast<size_t>(index)].mSerial);
    return 1;
}

// Shared by rows, count and find: argument 1 must be the kind itself, so scripts call them with a
// colon, as in unit:count().
VHModTable* KindArgument(lua_State* const state, std::string& refusal)
{
    const long kind = KindOf(state, 1, kVHModKindMeta);
    if (kind < 0) {
        refusal = VHModData::Format("bad argument #1 (vh.kind expected, got %s)",
                                    luaL_typename(state, 1));
        return nullptr;
    }
    return KindTable(kind, refusal);
}

int KindRows(lua_State* const state, std::string& refusal)
{
    VHModTable* const table = KindArgument(state, refusal);
    if (table == nullptr)
        return kRefused;
    lua_pushlightuserdata(state, table);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, &KindRowsNext, 2);
    return 1;
}

int KindCount(lua_State* const state, std::string& refusal)
{
    VHModTable* const table = KindArgument(state, refusal);
    if (table == nullptr)
        return kRefused;
    lua_pushinteger(state, static_cast<lua_Integer>(table->mRows.size()));
    return 1;
}

// A missing name gives nil, where calling the kind would give a placeholder, so this is the way to
// test whether a thing exists. A number is accepted and looked up as its text.
int KindFind(lua_State* const state, std::string& refusal)
{
    VHModTable* const table = KindArgument(state, refusal);
    if (table == nullptr)
        return kRefused;
    std::string name;
    if (!VHModData::TextArgument(state, 2, name, refusal))
        return kRefused;
    const long row = table->FindRow(name);
    if (row < 0)
        lua_pushnil(state);
    else
        VHModData::PushRow(state, table, table->mRows[static_cast<size_t>(row)].mSerial);
    return 1;
}

// Returns a plain function that is not bound to the kind, which is why that function checks its
// first argument again. Any other key is refused with the list of what exists, so a typing error
// does not read as nil.
int KindGet(lua_State* const state, std::string& refusal)
{
    const long kind = KindOf(state, 1, kVHModKindMeta);
    std::string key;
    if (!VHModData::TextArgument(state, 2, key, refusal))
        return kRefused;
    if (key == "rows")
        lua_pushcfunction(state, &VHModData::Entry<&KindRows>);
    else if (key == "count")
        lua_pushcfunction(state, &VHModData::Entry<&KindCount>);
    else if (key == "find")
        lua_pushcfunction(state, &VHModData::Entry<&KindFind>);
    else {
        refusal = VHModData::Format("%s has rows(), count() and find(name), not %s",
                                    kVHModKinds[kind].mGlobal, key.c_str());
        return kRefused;
    }
    return 1;
}

// Registers a metatable under its name, for luaL_setmetatable and luaL_testudata to find later,
// and leaves the stack as it was.
void NewMeta(lua_State* const state, const char* const name,
             const std::initializer_list<std::pair<const char*, lua_CFunction>> functions)
{
    luaL_newmetatable(state, name);
    for (const auto& [event, function] : functions) {
        lua_pushcfunction(state, function);
        lua_setfield(state, -2, event);
    }
    // With __metatable set to false, getmetatable gives a script false instead of the table, and
    // setmetatable on it is an error, so scripts do not reach these functions that way.
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_pop(state, 1);
}

} // namespace

namespace VHModData {

// Runs a body and raises its refusal as a Lua error when the count it returns is negative.
// Otherwise the count is the number of results on the stack.
int Run(lua_State* const state, const Body body)
{
    // luaL_error does not return and may leave by longjmp, which skips destructors. The message is
    // therefore copied into a plain array and the inner block ends, freeing the string, before the
    // error is raised. Text beyond 2047 bytes is cut.
    char text[2048] = {};
    int results = 0;
    {
        std::string refusal;
        results = body(state, refusal);
        if (results < 0)
            std::snprintf(text, sizeof text, "%s", refusal.c_str());
    }
    if (results < 0)
        return luaL_error(state, "%s", text);
    return results;
}

// The result is cut at 2047 bytes. Arguments follow printf's rules, so a std::string has to be
// passed through c_str() and a long needs %ld.
std::string Format(const char* const format, ...)
{
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

bool IsTechTree(const VHModTable& table)
{
    return table.mTableName == "dbtechtree";
}

bool IsObjects(const VHModTable& table)
{
    return SameText(table.mTableName, "dbobjects");
}

// Gives the name scripts know the table by, "unit" for dbobjects; a table that is not in
// kVHModKinds goes by its own name.
std::string KindName(const VHModTable& table)
{
    for (const VHModKind& kind : kVHModKinds)
        if (SameText(table.mTableName, kind.mTable))
            return kind.mGlobal;
    return table.mTableName;
}

std::string ThingTitle(const VHModTable& table, const size_t row)
{
    return KindName(table) + " \"" + table.GetRowName(row) + "\"";
}

// The operation's name opens the message, and the event whose handler is running completes it.
bool FirstRun(const char* const operation, std::string& refusal)
{
    if (VHModScriptIsFirstRun())
        return true;
    refusal = Format("%s from the handler of %s: only while the mod's scripts first run", operation,
                     VHModScriptEventName());
    return false;
}

std::string RemovedText(const VHModTable& table)
{
    return table.mTableName + ": this row was removed";
}

// The userdata holds a pointer and a serial, with no hold on the row, so the table must outlive
// it. Each call makes a new object: two handles to one row are different Lua values with the same
// content.
void PushRow(lua_State* const state, VHModTable* const table, const uint64_t serial)
{
    auto* const object =
        static_cast<VHModRowObject*>(lua_newuserdatauv(state, sizeof(VHModRowObject), 0));
    object->mTable = table;
    object->mSerial = serial;
    luaL_setmetatable(state, kVHModRowMeta);
}

VHModRowObject* ToRow(lua_State* const state, const int index)
{
    return static_cast<VHModRowObject*>(luaL_testudata(state, index, kVHModRowMeta));
}

long FindRow(const VHModRowObject& row)
{
    return row.mTable->FindRowBySerial(row.mSerial);
}

// The common entry check of the row functions: argument type first, then whether the row still
// exists. On success both object and row are filled, and row holds until the table next changes.
bool CheckRow(lua_State* const state, const int index, VHModRowObject*& object, long& row,
              std::string& refusal)
{
    object = ToRow(state, index);
    if (object == nullptr) {
        refusal = Format("bad argument #%d (vh.row expected, got %s)", index,
                         luaL_typename(state, index));
        return false;
    }
    row = FindRow(*object);
    if (row < 0) {
        refusal = RemovedText(*object->mTable);
        return false;
    }
    return true;
}

// The choice goes by the Lua type, without conversion: true becomes the number 1, while the string
// "5" stays a text. Texts are copied with their length, so zero bytes inside them survive. For
// nil, tables and other types value is left alone.
bool ToValue(lua_State* const state, const int index, const std::string& title,
             const std::string& key, VHModValue& value, std::string& refusal)
{
    switch (lua_type(state, index)) {
    case LUA_TBOOLEAN:
        value = VHModValue::Number(lua_toboolean(state, index) != 0 ? 1 : 0);
        return true;
    case LUA_TNUMBER: value = VHModValue::Number(lua_tonumber(state, index)); return true;
    case LUA_TSTRING: {
        size_t size = 0;
        const char* const text = lua_tolstring(state, index, &size);
        value = VHModValue::Text(std::string(text, size));
        return true;
    }
    default:
        refusal = Format("%s: %s is a number, true / false or a text, not a %s", title.c_str(),
                         key.c_str(), luaL_typename(state, index));
        return false;
    }
}

void PushValue(lua_State* const state, const VHModValue& value)
{
    if (value.mKind == VHModValue::kText) {
        lua_pushlstring(state, value.mText.data(), value.mText.size());
        return;
    }
    const double number = value.mNumber;
    // The range is tested before the cast, since casting a double outside int64_t is undefined.
    // The upper bound is exclusive because 2^63 itself does not fit. So 3.0 reaches Lua as the
    // integer 3, 2.5 stays a float, and NaN fails the comparisons and is pushed as a float.
    if (number >= -9223372036854775808.0 && number < 9223372036854775808.0 &&
        static_cast<double>(static_cast<int64_t>(number)) == number)
        lua_pushinteger(state, static_cast<lua_Integer>(number));
    else
        lua_pushnumber(state, number);
}

// Accepts strings and numbers, as Lua's own string arguments do, and refuses nil and booleans. A
// number is converted in its stack slot, so later reads of that slot see a string.
bool TextArgument(lua_State* const state, const int index, std::string& text, std::string& refusal)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER) {
        refusal = Format("bad argument #%d (string expected, got %s)", index,
                         luaL_typename(state, index));
        return false;
    }
    size_t size = 0;
    const char* const chars = lua_tolstring(state, index, &size);
    text.assign(chars, size);
    return true;
}

// Gives 0 both for a field that holds 0 and for one that is unreadable or a text, so callers
// cannot tell these apart. Fractions are dropped: 2.9 gives 2.
long RowNumber(const VHModTable& table, const size_t row, const char* const field)
{
    VHModValue value;
    std::string refusal;
    if (!table.Get(row, field, 0, value, refusal) || value.mKind != VHModValue::kNumber)
        return 0;
    return static_cast<long>(value.mNumber);
}

} // namespace VHModData

void VHModOpenDataAPI(lua_State* const state)
{
    using VHModData::Entry;
    // The metatables must be registered before the loop below, because luaL_setmetatable looks
    // them up by name and would otherwise attach nothing.
    NewMeta(state, kVHModKindMeta, {{"__call", &Entry<&KindCall>}, {"__index", &Entry<&KindGet>}});
    NewMeta(state, kVHModUnmadeMeta,
            {{"__call", &Entry<&UnmadeCall>},
             {"__index", &Entry<&UnmadeGet>},
             {"__newindex", &Entry<&UnmadeGet>}});
    NewMeta(state, kVHModRowMeta,
            {{"__call", &Entry<&RowCall>},
             {"__index", &Entry<&RowGet>},
             {"__newindex", &Entry<&RowSet>}});
    VHModData::OpenLists(state);
    // One global per kind, each a userdata that holds its index in kVHModKinds. lua_setglobal pops
    // the object, so the stack does not grow over the loop.
    for (size_t kind = 0; kind < kVHModKindCount; ++kind) {
        auto* const object = static_cast<int64_t*>(lua_newuserdatauv(state, sizeof(int64_t), 0));
        *object = static_cast<int64_t>(kind);
        luaL_setmetatable(state, kVHModKindMeta);
        lua_setglobal(state, kVHModKinds[kind].mGlobal);
    }
    VHModData::OpenEpochs(state);
}
