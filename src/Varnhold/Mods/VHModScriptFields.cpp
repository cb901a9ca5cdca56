// The per-field rules of the scripts' reads and writes of a row's fields: a technology's epoch,
// prerequisites and obsolete epoch, an epoch's title and place, a unit's epoch, roles and unit
// type, string fields by key, a control's string run, fields of several values and list fields
// given whole. A refused write leaves the row as it was.
#include <algorithm>
#include <map>
#include <vector>

#include "lua.hpp"

#include "PlatText.h"
#include "VHModDatabase.h"
#include "VHModScriptData.h"
#include "VHModStrings.h"
#include "VHUnitRoles.h"

namespace {

using namespace VHModData;

// Rows of dbobjects whose roles a script set, by serial, with the unit type they were set for.
std::map<uint64_t, long> sRoleRows;

// In place order: SetPrerequisites writes an epoch's ids here by index, while a technology's ids
// live in the row's own list. RowGet and PushTechnologyEpoch look at these fields only when the
// row has no such list.
const char* const kPrerequisiteFields[] = {"mPrerequisite1", "mPrerequisite2", "mPrerequisite3",
                                           "mPrerequisite4"};
// Raw fields that speak of a technology's epoch. SetNamed and RowGet refuse them on technology
// rows, so that "epoch" stays the one name a script uses for it.
const char* const kEpochFields[] = {"mEpoch", "mAvailableWithEpoch", "mResearchedWithEpoch"};
// For controls of these types the two string table fields count as plain numbers: no key is
// translated and no run is checked.
const long kNumberControlTypes[] = {5, 6, 20, 21, 24, 25};

// Asks the table's general rule by field name first, then makes one exception for the ends of a
// control's string run. A dbuicontrols row of type 20 answers false for mStringTableBegin, a row
// of type 7 answers true.
bool HoldsStringID(const VHModTable& table, const size_t row, const std::string& name)
{
    if (!VHModTable::HoldsStringID(name))
        return false;
    if (!SameText(table.mTableName, "dbuicontrols") ||
        (name != "mStringTableBegin" && name != "mStringTableEnd"))
        return true;
    // The type is read from the row at the time of the call, so a script that changes mControlType
    // changes how later writes of the run's ends are treated.
    const long type = RowNumber(table, row, "mControlType");
    return std::find(std::begin(kNumberControlTypes), std::end(kNumberControlTypes), type) ==
           std::end(kNumberControlTypes);
}

// Tests one end of a control's run against the other end as the row holds it now, before anything
// is written. It fills the refusal only when it returns false. GeneralWrite calls it after a key
// has been turned into its id.
bool CheckStringRun(const VHModTable& table, const size_t row, const std::string& name,
                    const std::string& key, const long number, const std::string& title,
                    std::string& refusal)
{
    const long begin = RowNumber(table, row, "mStringTableBegin");
    const long end = RowNumber(table, row, "mStringTableEnd");
    bool modString = false;
    bool backwards = false;
    if (name == "mStringTableBegin") {
        // A new begin is not compared with the end, so a run can be moved in two writes. To take
        // 100..110 down to 50..60, begin = 50 goes first and then end = 60 passes; end = 60
        // written first would be refused, being below 100.
        modString = end >= 1 && end != begin && VHModIsNewString(number);
    } else if (number >= 1 && number != begin) {
        // An end below 1 or equal to the begin skips both tests. Otherwise a mod's new string at
        // either side spoils the run, even when the number being written is one of the game's.
        modString = VHModIsNewString(number) || VHModIsNewString(begin);
        backwards = number < begin;
    }
    if (modString)
        refusal = Format(
            "%s: %s: the control's strings string_table_begin .. string_table_end go by their "
            "places among the game's, and a mod's new string has none: a run's ends are the "
            "game's strings",
            title.c_str(), key.c_str());
    else if (backwards)
        refusal = Format("%s: %s: the control's strings string_table_begin .. "
                         "string_table_end end before they begin",
                         title.c_str(), key.c_str());
    return !modString && !backwards;
}

// The number of entries of the Lua table at the index, all keys counted.
size_t CountEntries(lua_State* const state, const int index)
{
    // The index must count from the bottom of the stack: the nil pushed next would shift what a
    // negative index points to.
    size_t entries = 0;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        // Pops the value alone. The key has to stay on top, because lua_next takes it to find the
        // following entry.
        lua_pop(state, 1);
        ++entries;
    }
    return entries;
}

// Entries of the Lua table at the index are exactly the places 1 to its length.
bool IsWholeList(lua_State* const state, const int index)
{
    // A named key or a hole makes the two numbers differ: { "farm", x = 1 } has 2 entries but
    // length 1.
    return CountEntries(state, index) == lua_rawlen(state, index);
}

// Chooses by the shape of the value and of the field: a table for a list field replaces the list,
// a table for a field of several values sets the places given, and anything else is written to a
// field of one value. Everything is converted and checked before the first write, and false comes
// with the refusal filled in.
bool GeneralWrite(lua_State* const state, VHModTable& table, const size_t row,
                  const std::string& name, const std::string& key, const bool spelled,
                  const int value, const std::string& title, std::string& refusal)
{
    // A negative count means that the table has no such field, which is a different case from a
    // field with no single value to write.
    const long count = table.GetFieldCount(row, name);
    if (count < 0) {
        refusal = Format("%s has no field %s", title.c_str(), key.c_str());
        return false;
    }
    std::string text;
    if (lua_type(state, value) == LUA_TTABLE) {
        const size_t entries = CountEntries(state, value);
        // Asked before the count is looked at, so a list field is replaced whole however many
        // values it holds at the moment.
        if (table.IsListField(name)) {
            if (entries != lua_rawlen(state, value)) {
                refusal = Format("%s: %s is a list given whole: { first, second, ... }",
                                 title.c_str(), key.c_str());
                return false;
            }
            // All entries are collected first, so one wrong entry refuses the write while the row
            // still has its old list.
            std::vector<double> numbers;
            for (size_t k = 1; k <= entries; ++k) {
                lua_rawgeti(state, value, static_cast<lua_Integer>(k));
                const bool number = lua_type(state, -1) == LUA_TNUMBER;
                if (!number)
                    refusal = Format("%s: %s is a list of numbers, not of a %s", title.c_str(),
                                     key.c_str(), luaL_typename(state, -1));
                else
                    numbers.push_back(lua_tonumber(state, -1));
                // The pop waits until the message is made, since luaL_typename needs the entry to
                // be on the stack.
                lua_pop(state, 1);
                if (!number)
                    return false;
            }
            if (!table.SetList(row, name, numbers, text)) {
                refusal = title + ": " + text;
                return false;
            }
            return true;
        }
        if (count == 1) {
            refusal = Format("%s: %s is one value, not a list", title.c_str(), key.c_str());
            return false;
        }
        // Pairs of a place counted from 0, as the table counts them, and its converted value.
        // Lua's places count from 1, hence the k - 1 below.
        std::vector<std::pair<long, VHModValue>> kept;
        for (long k = 1; k <= count; ++k) {
            lua_rawgeti(state, value, k);
            VHModValue one;
            bool taken = true;
            // A nil entry leaves its place as it is: { 5, nil, 7 } for a field of three values
            // writes places 0 and 2 and keeps the value at place 1.
            if (!lua_isnil(state, -1)) {
                taken = ToValue(state, lua_gettop(state), title, key, one, refusal);
                if (taken)
                    kept.emplace_back(k - 1, one);
            }
            lua_pop(state, 1);
            if (!taken)
                return false;
        }
        // Whatever the loop did not reach shows up as a difference here. For a field of 2 values,
        // { 1, 2, 3 } keeps 2 of 3 entries and is refused, and so is a table with a named key.
        if (kept.size() != entries) {
            refusal =
                Format("%s: %s holds %ld values: a list of them has entries at the places 1 to %ld",
                       title.c_str(), key.c_str(), count, count);
            return false;
        }
        // The old values are read before the first Set, so that a refusal halfway through can be
        // undone.
        std::vector<VHModValue> before(kept.size());
        for (size_t k = 0; k < kept.size(); ++k)
            table.Get(row, name, kept[k].first, before[k], text);
        for (size_t k = 0; k < kept.size(); ++k) {
            if (!table.Set(row, name, kept[k].first, kept[k].second, text)) {
                // Puts back the places written before the refused one, which itself was not taken.
                // The message of the refused Set stays in text, so the results of these writes go
                // to a string of their own.
                for (size_t back = 0; back < k; ++back) {
                    std::string ignored;
                    table.Set(row, name, kept[back].first, before[back], ignored);
                }
                refusal = title + ": " + text;
                return false;
            }
        }
        return true;
    }
    // A lone value for a field of several is refused rather than put at the first place, because
    // the script would not see which of the values it changed.
    if (count != 1) {
        refusal = Format(
            "%s: %s holds %ld values: write them as a list, %s = { ... }, or one, %s[1] = ...",
            title.c_str(), key.c_str(), count, key.c_str(), key.c_str());
        return false;
    }
    VHModValue v;
    if (!ToValue(state, value, title, key, v, refusal))
        return false;
    // Keys and ids are translated only if NameOf marked the name as spelled and the field holds
    // string ids; otherwise the number is written as given.
    if (spelled && HoldsStringID(table, row, name)) {
        if (v.mKind == VHModValue::kText) {
            // The key is looked up before the row is touched. From here on the value is a number,
            // which is what the run check below and the table's Set work with.
            const long id = VHModFindString(v.mText);
            if (id < 0) {
                refusal = Format("%s: %s: there is no string \"%s\" (a mod's new string "
                                 "is given in its Strings file or with vh.text)",
                                 title.c_str(), key.c_str(), v.mText.c_str());
                return false;
            }
            v = VHModValue::Number(static_cast<double>(id));
        } else if (v.mNumber > 0) {
            // A positive id that has a key is refused in favour of the key. Zero, a negative
            // number or an id without a key goes through, which matches GeneralRead: it gives the
            // key where there is one and the number otherwise, so a value read can be written
            // back.
            const std::string stringKey = VHModGetStringKey(static_cast<long>(v.mNumber));
            if (!stringKey.empty()) {
                refusal = Format("%s: %s holds a string: write its key, \"%s\", not its id",
                                 title.c_str(), key.c_str(), stringKey.c_str());
                return false;
            }
        }
        // By now the value is an id even if the script wrote a key, so the run can be compared by
        // number.
        if (SameText(table.mTableName, "dbuicontrols") &&
            (name == "mStringTableBegin" || name == "mStringTableEnd") &&
            !CheckStringRun(table, row, name, key, static_cast<long>(v.mNumber), title, refusal))
            return false;
    }
    if (!table.Set(row, name, 0, v, text)) {
        refusal = title + ": " + text;
        return false;
    }
    return true;
}

// Roles are kept by unit type and not by row, so writing them for one unit changes them for all
// units of that type. The list becomes a mask, the other rows of the type are compared with it,
// and the roles are set only after every check has passed.
bool SetRoles(lua_State* const state, VHModTable& table, const size_t row, const int value,
              const std::string& title, std::string& refusal)
{
    if (lua_type(state, value) != LUA_TTABLE) {
        refusal =
            Format("%s: %s is a list of role names, { \"farm\", ... }", title.c_str(), "roles");
        return false;
    }
    if (!IsWholeList(state, value)) {
        refusal = Format("%s: %s is a list given whole: { \"farm\", ... }", title.c_str(), "roles");
        return false;
    }
    uint64_t mask = 0;
    const size_t length = lua_rawlen(state, value);
    for (size_t k = 1; k <= length; ++k) {
        lua_rawgeti(state, value, static_cast<lua_Integer>(k));
        // Stays -1 for an entry that is no string and for an unknown name, so the one test after
        // the pop covers both refusals.
        long role = -1;
        if (lua_type(state, -1) != LUA_TSTRING) {
            refusal = Format("%s: %s is a list of role names, not of a %s", title.c_str(), "roles",
                             luaL_typename(state, -1));
        } else {
            role = VHUnitRoleFind(lua_tostring(state, -1));
            if (role < 0)
                refusal =
                    Format("%s: there is no role \"%s\"", title.c_str(), lua_tostring(state, -1));
        }
        lua_pop(state, 1);
        if (role < 0)
            return false;
        // One bit for each role: roles 0 and 3 give 1 + 8 = 9, and a name given twice changes
        // nothing. The one is 64 bits wide because a shift of a plain int would not reach the
        // upper roles.
        mask |= uint64_t{1} << role;
    }
    long type = 0;
    long category = 0;
    if (!UnitKind(table, row, type, category, refusal))
        return false;
    // Without a unit type there is nothing to keep the roles under.
    if (type < 0) {
        refusal = Format("%s: it has no unit type, and its %s go by its unit type", title.c_str(),
                         "roles");
        return false;
    }
    for (size_t k = 0; k < table.mRows.size(); ++k) {
        if (k == row || RowNumber(table, k, "mUnitType") != type)
            continue;
        // Another unit of the same type does not stand in the way if it already has exactly the
        // roles asked for. The category counts too, so each row is asked with its own.
        if (VHUnitRolesOf(type, RowNumber(table, k, "mCategory")) != mask) {
            refusal = Format("%s: its unit type is also %s's, which has other %s, and "
                             "they go by the unit type: give it a unit type of its own",
                             title.c_str(), ThingTitle(table, k).c_str(), "roles");
            return false;
        }
    }
    // Goes through all roles and both sets and clears, so the list replaces the old roles instead
    // of adding to them. An empty list clears them all.
    for (long role = 0; role < kVHUnitRoleCount; ++role)
        VHModSetUnitRole(type, kUnitRoleNames[role], (mask >> role & 1) != 0);
    // Kept under the row's serial, not its index, for CheckUnitType to find when a script later
    // writes mUnitType.
    sRoleRows[table.mRows[row].mSerial] = type;
    return true;
}

// Keeps roles from being parted from the unit type they were set for. A script therefore gives a
// unit its type first and its roles afterwards. It only checks; the write itself is done by
// GeneralWrite, which SetNamed calls next.
bool CheckUnitType(lua_State* const state, const VHModTable& table, const size_t row,
                   const int value, const std::string& title, std::string& refusal)
{
    VHModValue v;
    if (!ToValue(state, value, title, "mUnitType", v, refusal))
        return false;
    // A value that is not a number is left for GeneralWrite to judge, and writing the type the
    // unit already has passes even after its roles were set.
    if (v.mKind != VHModValue::kNumber ||
        static_cast<long>(v.mNumber) == RowNumber(table, row, "mUnitType"))
        return true;
    if (sRoleRows.count(table.mRows[row].mSerial) != 0) {
        refusal = Format("%s: its %s were set, and they go by its unit type: give it "
                         "its unit type before its %s",
                         title.c_str(), "roles", "roles");
        return false;
    }
    // The map is ordered by serial, so finding a type means walking through it. Taking over such a
    // type would also take over the roles another unit was given.
    for (const auto& [serial, type] : sRoleRows) {
        if (type == static_cast<long>(v.mNumber)) {
            refusal = Format(
                "%s: its unit type would be one whose %s a script set on another unit, and they "
                "go by its unit type: give it a unit type of its own",
                title.c_str(), "roles");
            return false;
        }
    }
    return true;
}

// Turns names into ids first, then stores them in one of two ways: a technology's go to the row's
// own list, of any length, with the four fields set to 0, and an epoch's go to the four fields.
bool SetPrerequisites(lua_State* const state, VHModTable& table, const size_t row, const int value,
                      const std::string& title, std::string& refusal)
{
    if (lua_type(state, value) != LUA_TTABLE) {
        refusal = Format("%s: %s is a list, { 3080, \"Bronze\" }", title.c_str(), "prerequisites");
        return false;
    }
    std::vector<int64_t> ids;
    const size_t length = lua_rawlen(state, value);
    for (size_t k = 1; k <= length; ++k) {
        lua_rawgeti(state, value, static_cast<lua_Integer>(k));
        bool taken = true;
        // lua_type tells real strings from numbers, so the text "3080" is looked up as a name
        // while the number 3080 is taken as an id.
        if (lua_type(state, -1) == LUA_TSTRING) {
            const std::string name = lua_tostring(state, -1);
            const long found = table.FindRow(name);
            long id = 0;
            std::string ignored;
            // The test of found comes first, because a row that was not found is -1 and would
            // become a huge index when cast.
            taken = found >= 0 && EpochField(table, static_cast<size_t>(found), "mID", id, ignored);
            if (taken)
                ids.push_back(id);
            else
                refusal = Format("%s: there is no technology \"%s\" to be a prerequisite",
                                 title.c_str(), name.c_str());
        } else if (lua_isinteger(state, -1) && lua_tointeger(state, -1) != 0) {
            ids.push_back(static_cast<int64_t>(lua_tointeger(state, -1)));
        } else {
            taken = false;
            refusal = Format("%s: a prerequisite is a technology's id or its name", title.c_str());
        }
        lua_pop(state, 1);
        if (!taken)
            return false;
    }
    const bool epoch = IsEpochRow(table, static_cast<long>(row));
    if (!epoch) {
        // Compares each id with the rows that are epochs; ids of technologies pass through without
        // a match.
        for (const int64_t id : ids) {
            for (size_t k = 0; k < table.mRows.size(); ++k) {
                if (!IsEpochRow(table, static_cast<long>(k)) || RowNumber(table, k, "mID") != id)
                    continue;
                refusal = Format(
                    "%s: %lld is an epoch, which is no prerequisite: a tech is available from "
                    "its own epoch on (epoch = vh.epochs.bronze)",
                    title.c_str(), static_cast<long long>(id));
                return false;
            }
        }
    } else if (ids.size() > 4) {
        refusal = Format("%s: an epoch has %d prerequisites at most", title.c_str(), 4);
        return false;
    }
    for (size_t k = 0; k < 4; ++k) {
        // Places beyond the list get 0, which removes what stood there. An epoch given { 3080,
        // 3090 } ends with 3080, 3090, 0, 0, and a technology given the same ends with four zeros.
        const double number = epoch && k < ids.size() ? static_cast<double>(ids[k]) : 0;
        std::string text;
        if (!table.Set(row, kPrerequisiteFields[k], 0, VHModValue::Number(number), text)) {
            refusal = title + ": " + text;
            return false;
        }
    }
    // Set last, after the four fields took their zeros. Once it is set, RowGet reads this list and
    // no longer the fields, even when the list is empty.
    if (!epoch)
        table.SetOwnList(row, ids);
    return true;
}

} // namespace

namespace VHModData {

// Writes one name of a row by the per-field rules.
bool SetNamed(lua_State* const state, VHModTable& table, size_t row, const std::string& key,
              const int value, const std::string& title, std::string& refusal)
{
    // The raw key stays in use for messages, while the rules below compare the name NameOf gives
    // for it.
    bool spelled = false;
    const std::string name = NameOf(table, static_cast<long>(row), key, spelled);
    // The rules depend on the table and the kind of row: units first, then tables without rules of
    // their own, then epochs, then technologies. A name that none of them handles falls through to
    // GeneralWrite.
    if (IsObjects(table)) {
        if (name == "epoch") {
            // Nil keeps this 0, which stands for no epoch.
            long number = 0;
            if (!lua_isnil(state, value)) {
                long epoch = -1;
                if (!TestEpoch(state, value, epoch, refusal))
                    return false;
                // TestEpoch can succeed and still leave the number below 0, when the value is not
                // an epoch; it must not be used as a row then.
                if (epoch < 0) {
                    refusal = Format("%s: %s: %s", title.c_str(), "epoch", kEpochGiven);
                    return false;
                }
                std::string ignored;
                EpochField(*ToRow(state, value)->mTable, static_cast<size_t>(epoch), "mID", number,
                           refusal);
                // A unit stores its epoch's id plus one, so that an epoch with id 0 differs from
                // none. Id 4 is stored as 5, and RowGet takes the one off again.
                ++number;
            }
            return SetEpochField(table, row, "mEpoch", number, refusal);
        }
        // The raw field is shifted by one against the epoch's id, so scripts are sent to "epoch",
        // which does the shifting.
        if (name == "mEpoch") {
            refusal = Format("%s: a unit's epoch is an epoch: write %s = an epoch, or nil for none",
                             title.c_str(), "epoch");
            return false;
        }
        if (name == "roles")
            return SetRoles(state, table, row, value, title, refusal);
        // Passing this check is not the end of the write: the value then goes through GeneralWrite
        // like a plain field.
        if (name == "mUnitType" && !CheckUnitType(state, table, row, value, title, refusal))
            return false;
        return GeneralWrite(state, table, row, name, key, spelled, value, title, refusal);
    }
    if (!IsTechTree(table))
        return GeneralWrite(state, table, row, name, key, spelled, value, title, refusal);
    if (name == "prerequisites")
        return SetPrerequisites(state, table, row, value, title, refusal);
    // Stands before the epoch test, so it holds for epochs and technologies alike.
    if (IsOneOf(name, kPrerequisiteFields, 4, false)) {
        refusal = Format("%s: a tech's prerequisites are one list: write %s = { ... }",
                         title.c_str(), "prerequisites");
        return false;
    }
    if (IsEpochRow(table, static_cast<long>(row))) {
        // A title is no field of the table. It is kept by the epoch's id in the mod database,
        // where RowGet looks first. lua_isstring accepts numbers too, so a title of 5 becomes the
        // text "5".
        if (name == "title") {
            if (lua_isstring(state, value) == 0) {
                refusal = Format("%s: an epoch's title is a text", title.c_str());
                return false;
            }
            gModDatabase.mEpochNames[RowNumber(table, row, "mID")] = lua_tostring(state, value);
            return true;
        }
        // These fields tie the epochs together, and a single write could break the chain, so they
        // change only through the calls the message names.
        if (name == "mID" || name == "mNextEpoch" || name == "mObsoleteEpoch" ||
            name == "mFirstNodeID" || name == "next" || SameText(name, "mEpoch")) {
            refusal = Format("%s: an epoch's place is set with epoch:after(other), "
                             "epoch:before(other) or epoch:remove()",
                             title.c_str());
            return false;
        }
        return GeneralWrite(state, table, row, name, key, spelled, value, title, refusal);
    }
    // A technology belongs to the epoch whose group its row stands in, so giving it an epoch moves
    // the row. Nil leaves the row where it is and only marks it as having none.
    if (name == "epoch") {
        const bool none = lua_isnil(state, value);
        if (!none) {
            long epoch = -1;
            if (!TestEpoch(state, value, epoch, refusal))
                return false;
            if (epoch < 0) {
                refusal = Format("%s: %s: %s", title.c_str(), "epoch", kEpochGiven);
                return false;
            }
            // Moving can change the row's index, so the returned one must be kept: the mark below
            // would otherwise land on whatever row is at the old place. Nothing moves if the row
            // is already in the group.
            if (table.FindGroupHead(row) != static_cast<size_t>(epoch))
                row = table.MoveToGroup(row, static_cast<size_t>(epoch));
        }
        table.SetOwnMark(row, none);
        return true;
    }
    // Other technologies must not have the id; epoch rows are passed over. A free id goes on to
    // GeneralWrite, and so does a value that is not a whole number or is 0.
    if (name == "mID" && lua_isinteger(state, value) && lua_tointeger(state, value) != 0) {
        const long id = static_cast<long>(lua_tointeger(state, value));
        for (size_t k = 0; k < table.mRows.size(); ++k) {
            if (k == row || IsEpochRow(table, static_cast<long>(k)) ||
                RowNumber(table, k, "mID") != id)
                continue;
            refusal = Format("%s: id %ld is %s's: a technology's id is its own", title.c_str(), id,
                             ThingTitle(table, k).c_str());
            return false;
        }
    }
    if (IsOneOf(name, kEpochFields, 3, true)) {
        refusal = Format("%s: a tech's epoch is one value: write %s = an epoch, or nil for none",
                         title.c_str(), "epoch");
        return false;
    }
    if (name == "mObsoleteEpoch") {
        refusal = Format("%s: the epoch a tech is obsolete from is an epoch: write "
                         "obsolete = an epoch, or nil for never",
                         title.c_str());
        return false;
    }
    if (name == "obsolete") {
        // Nil for never is stored as the number of groups: with 15 epochs it writes 15. An epoch
        // is stored by its plain id here, without the one that a unit's epoch adds.
        long number = static_cast<long>(table.CountGroups());
        if (!lua_isnil(state, value)) {
            long epoch = -1;
            if (!TestEpoch(state, value, epoch, refusal))
                return false;
            if (epoch < 0) {
                refusal = Format("%s: %s: %s", title.c_str(), "obsolete", kEpochGiven);
                return false;
            }
            number = RowNumber(table, static_cast<size_t>(epoch), "mID");
        }
        return SetEpochField(table, row, "mObsoleteEpoch", number, refusal);
    }
    return GeneralWrite(state, table, row, name, key, spelled, value, title, refusal);
}

// The epoch a technology belongs to, or none (nil).
void PushTechnologyEpoch(lua_State* const state, VHModTable& table, const size_t row)
{
    const VHModTable::Row& r = table.mRows[row];
    bool none = false;
    // A mark set by a script decides alone. Without one, the answer is worked out from the row's
    // fields.
    if (r.mOwnMarkSet) {
        none = r.mOwnMark;
    } else {
        VHModValue value;
        std::string text;
        // A technology counts as having no epoch only if this field can be read, is 0, and no
        // prerequisite is found. In all other cases it belongs to the head of its group.
        if (table.GetFieldCount(row, "mResearchedWithEpoch") == 1 &&
            table.Get(row, "mResearchedWithEpoch", 0, value, text) && value.mNumber == 0) {
            bool any = false;
            if (r.mOwnListSet) {
                any = !r.mOwnList.empty();
            } else {
                // A prerequisite field that cannot be read counts as filled, so that doubt leads
                // to the epoch and not to nil.
                for (const char* const field : kPrerequisiteFields)
                    any = any || !table.Get(row, field, 0, value, text) || value.mNumber != 0;
            }
            none = !any;
        }
    }
    if (none)
        lua_pushnil(state);
    else
        PushRow(state, &table, table.mRows[table.FindGroupHead(row)].mSerial);
}

// Returns the number of values pushed for Lua, or kRefused with the reason filled in. It mirrors
// GeneralWrite: keys instead of string ids, one value as it is, several as a list.
int GeneralRead(lua_State* const state, VHModTable& table, const size_t row,
                const VHModRowObject& object, const std::string& name, const std::string& key,
                const bool spelled, const std::string& title, std::string& refusal)
{
    // These three names are calls that rows have in common. Where the table's layout has a field
    // of the same name the script could mean either, so neither is given and the message names the
    // field's own spelling.
    if (key == "name" || key == "index" || key == "remove") {
        const std::string layout = table.FindLayoutName(key);
        if (!layout.empty()) {
            refusal = Format("%s: %s is the thing's own %s() and a field of the "
                             "table: read the field by the layout's name, .%s",
                             title.c_str(), key.c_str(), key.c_str(), layout.c_str());
            return kRefused;
        }
        lua_pushcfunction(state, key == "name"    ? &Entry<&RowName>
                                 : key == "index" ? &Entry<&RowIndex>
                                                  : &Entry<&RowRemove>);
        return 1;
    }
    const long count = table.GetFieldCount(row, name);
    if (count < 0) {
        refusal = Format("%s has no field %s", title.c_str(), key.c_str());
        return kRefused;
    }
    if (count == 1 && !table.IsListField(name)) {
        VHModValue value;
        std::string text;
        if (!table.Get(row, name, 0, value, text)) {
            refusal = title + ": " + text;
            return kRefused;
        }
        // The same conditions as in GeneralWrite, so both directions agree on which fields speak
        // in keys.
        if (spelled && value.mKind == VHModValue::kNumber && value.mNumber > 0 &&
            HoldsStringID(table, row, name)) {
            const std::string stringKey = VHModGetStringKey(static_cast<long>(value.mNumber));
            if (!stringKey.empty()) {
                lua_pushlstring(state, stringKey.data(), stringKey.size());
                return 1;
            }
        }
        PushValue(state, value);
        return 1;
    }
    // The list gets the table, the row's serial and the field's name, not a copy of the values
    // made here.
    PushList(state, object.mTable, object.mSerial, name);
    return 1;
}

// Answers the names that have rules of their own before it hands the rest to GeneralRead, because
// the raw fields behind them are shifted, spread over several fields or kept elsewhere.
int RowGet(lua_State* const state, std::string& refusal)
{
    VHModRowObject* object = nullptr;
    long found = -1;
    if (!CheckRow(state, 1, object, found, refusal))
        return kRefused;
    std::string key;
    if (!TextArgument(state, 2, key, refusal))
        return kRefused;
    VHModTable& table = *object->mTable;
    const size_t row = static_cast<size_t>(found);
    bool spelled = false;
    const std::string name = NameOf(table, found, key, spelled);
    const std::string title = ThingTitle(table, row);
    if (IsTechTree(table)) {
        if (name == "prerequisites") {
            const VHModTable::Row& r = table.mRows[row];
            lua_newtable(state);
            lua_Integer place = 0;
            // A list set by a script counts even when it is empty. Otherwise the filled fields are
            // packed together: 3080, 0, 3090, 0 reads as { 3080, 3090 }.
            if (r.mOwnListSet) {
                for (const int64_t id : r.mOwnList) {
                    lua_pushinteger(state, id);
                    lua_rawseti(state, -2, ++place);
                }
            } else {
                for (const char* const field : kPrerequisiteFields) {
                    VHModValue value;
                    std::string text;
                    if (table.Get(row, field, 0, value, text) && value.mNumber != 0) {
                        lua_pushinteger(state, static_cast<lua_Integer>(value.mNumber));
                        lua_rawseti(state, -2, ++place);
                    }
                }
            }
            return 1;
        }
        if (IsOneOf(name, kPrerequisiteFields, 4, false)) {
            refusal = Format("a tech's prerequisites are one list: read %s", "prerequisites");
            return kRefused;
        }
        if (IsEpochRow(table, found)) {
            const long id = RowNumber(table, row, "mID");
            if (name == "title") {
                // A title given by a script comes first, then the game's own, then the epoch's
                // script name, so that the text is not left empty while one of them is known.
                std::string text;
                const auto named = gModDatabase.mEpochNames.find(id);
                if (named != gModDatabase.mEpochNames.end())
                    text = named->second;
                else
                    text = VHModGetOriginalEpochTitle(id);
                if (text.empty())
                    text = EpochScriptName(table, row);
                lua_pushlstring(state, text.data(), text.size());
                return 1;
            }
            if (name == "next") {
                const long next = RowNumber(table, row, "mNextEpoch");
                // The last epoch names itself as the next one, so an equal id means that none
                // follows.
                if (next == id)
                    lua_pushnil(state);
                else
                    PushEpochOf(state, table, next);
                return 1;
            }
            if (name == "after" || name == "before" || name == "remove") {
                lua_pushcfunction(state, name == "after"    ? &EpochAfter
                                         : name == "before" ? &EpochBefore
                                                            : &EpochRemove);
                return 1;
            }
            // Unlike a write, which is refused with advice, a read of these answers nil.
            if (name == "mID" || name == "mNextEpoch" || name == "mObsoleteEpoch" ||
                name == "mFirstNodeID" || SameText(name, "mEpoch")) {
                lua_pushnil(state);
                return 1;
            }
        } else {
            if (name == "epoch") {
                PushTechnologyEpoch(state, table, row);
                return 1;
            }
            if (IsOneOf(name, kEpochFields, 3, true)) {
                refusal = Format("a tech's epoch is one value: read %s", "epoch");
                return kRefused;
            }
            if (name == "obsolete") {
                PushEpochOf(state, table, RowNumber(table, row, "mObsoleteEpoch"));
                return 1;
            }
            if (name == "mObsoleteEpoch") {
                refusal = "the epoch a tech is obsolete from is an epoch: read obsolete";
                return kRefused;
            }
        }
    } else if (IsObjects(table)) {
        if (name == "epoch") {
            // Undoes the shift made on writing: 0 is no epoch, and 5 is the epoch with id 4. The
            // epochs live in the tech tree and not in this table, so that table has to be found
            // first.
            const long epoch = RowNumber(table, row, "mEpoch");
            if (epoch < 1) {
                lua_pushnil(state);
                return 1;
            }
            VHModTable* const tech = TechTree(refusal);
            if (tech == nullptr)
                return kRefused;
            PushEpochOf(state, *tech, epoch - 1);
            return 1;
        }
        if (name == "mEpoch") {
            refusal = Format("a unit's epoch is an epoch: read %s", "epoch");
            return kRefused;
        }
        if (name == "roles") {
            long type = 0;
            long category = 0;
            if (!UnitKind(table, row, type, category, refusal))
                return kRefused;
            // Built anew from the unit type and category on each read. Changing the returned table
            // does not change the unit; the list has to be assigned whole.
            const uint64_t mask = VHUnitRolesOf(type, category);
            lua_newtable(state);
            lua_Integer place = 0;
            // The names come in the order of the role numbers, whatever order the script gave: a
            // mask of 9 yields the names of roles 0 and 3.
            for (long role = 0; role < kVHUnitRoleCount; ++role) {
                if ((mask >> role & 1) == 0)
                    continue;
                lua_pushstring(state, kUnitRoleNames[role]);
                lua_rawseti(state, -2, ++place);
            }
            return 1;
        }
    }
    return GeneralRead(state, table, row, *object, name, key, spelled, title, refusal);
}

int RowSet(lua_State* const state, std::string& refusal)
{
    VHModRowObject* object = nullptr;
    long found = -1;
    // Writes belong to the first run of the scripts, and that is asked before the row is even
    // looked up.
    if (!FirstRun("a field written", refusal) || !CheckRow(state, 1, object, found, refusal))
        return kRefused;
    std::string key;
    if (!TextArgument(state, 2, key, refusal))
        return kRefused;
    const std::string title = ThingTitle(*object->mTable, static_cast<size_t>(found));
    // The value stays at stack place 3 throughout, counted from the bottom, so pushes made on the
    // way do not move it.
    if (!SetNamed(state, *object->mTable, static_cast<size_t>(found), key, 3, title, refusal))
        return kRefused;
    return 0;
}

} // namespace VHModData

// Drops the record that CheckUnitType holds against later writes. A serial or unit type left from
// earlier scripts would refuse changes by new ones that never set any roles.
void VHModForgetScriptRoles()
{
    sRoleRows.clear();
}
