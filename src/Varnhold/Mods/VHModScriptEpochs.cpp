// The scripts' list objects (a row's list field or a field of several values, one place at a time)
// and the epochs: found by their script name through vh.epochs, made with vh.epochs.add and put
// in or taken out of the chain that mNextEpoch links.
#include <cstring>

#include "lua.hpp"

#include "PlatText.h"
#include "VHEpochNumber.h"
#include "VHModDatabase.h"
#include "VHModScriptData.h"

namespace {

using VHModData::kRefused;

// The list object at stack index 1 with its row found again.
bool CheckList(lua_State* const state, VHModListObject*& list, long& row, std::string& refusal)
{
    // luaL_testudata gives null for any value without the list metatable, so a wrong first
    // argument becomes a refusal here and is not raised as an error past the caller's strings.
    list = static_cast<VHModListObject*>(luaL_testudata(state, 1, kVHModListMeta));
    if (list == nullptr) {
        refusal = VHModData::Format("bad argument #1 (vh.list expected, got %s)",
                                    luaL_typename(state, 1));
        return false;
    }
    // The object keeps a serial and not a row index, so the index is looked up at each use; a list
    // held by a script after its row is removed is refused here.
    row = list->mTable->FindRowBySerial(list->mSerial);
    if (row < 0) {
        refusal = VHModData::RemovedText(*list->mTable);
        return false;
    }
    return true;
}

// Accepts whatever Lua can turn into an integer without loss: 2, 2.0 and the string "2" all give
// 2, while 2.5, nil or "x" is refused.
bool CheckInteger(lua_State* const state, const int index, lua_Integer& value, std::string& refusal)
{
    if (!lua_isinteger(state, index)) {
        int exact = 0;
        const lua_Integer converted = lua_tointegerx(state, index, &exact);
        if (exact == 0) {
            refusal = VHModData::Format("bad argument #%d (number has no integer representation, "
                                        "got %s)",
                                        index, luaL_typename(state, index));
            return false;
        }
        value = converted;
        return true;
    }
    value = lua_tointeger(state, index);
    return true;
}

// Shared body of list:append() and list:remove(). The first-run rule is tested before the
// arguments, so a call outside the first run gets that refusal whatever was passed.
int ListAppendOrRemove(lua_State* const state, std::string& refusal, const bool append)
{
    if (!VHModData::FirstRun(append ? "list:append()" : "list:remove()", refusal))
        return kRefused;
    VHModListObject* list = nullptr;
    long row = -1;
    if (!CheckList(state, list, row, refusal))
        return kRefused;
    // The type itself must be a number, which is stricter than for a place: list["2"] reads place
    // 2, but list:append("2") is refused because Lua's string conversion is not used.
    if (lua_type(state, 2) != LUA_TNUMBER) {
        refusal =
            VHModData::Format("bad argument #2 (number expected, got %s)", luaL_typename(state, 2));
        return kRefused;
    }
    const double number = lua_tonumber(state, 2);
    std::string text;
    VHModTable& table = *list->mTable;
    const bool done = append
                          ? table.ListAppend(static_cast<size_t>(row), list->mField, number, text)
                          : table.ListRemove(static_cast<size_t>(row), list->mField, number, text);
    if (!done) {
        // The table's text does not say which row it is about, so the row's title is put in front
        // of it.
        refusal = VHModData::ThingTitle(table, static_cast<size_t>(row)) + ": " + text;
        return kRefused;
    }
    return 0;
}

int ListAppend(lua_State* const state, std::string& refusal)
{
    return ListAppendOrRemove(state, refusal, true);
}

int ListRemove(lua_State* const state, std::string& refusal)
{
    return ListAppendOrRemove(state, refusal, false);
}

// Serves __index, so it answers both list.append and list[2]. The two method names are tested
// first; any other string goes on to the integer check, where "2" passes and an unknown name is
// refused.
int ListGet(lua_State* const state, std::string& refusal)
{
    VHModListObject* list = nullptr;
    long row = -1;
    if (!CheckList(state, list, row, refusal))
        return kRefused;
    if (lua_type(state, 2) == LUA_TSTRING) {
        const char* const key = lua_tostring(state, 2);
        if (std::strcmp(key, "append") == 0) {
            // The function is pushed without the list bound to it. The colon call list:append(5)
            // passes the list again as argument 1, where CheckList expects it.
            lua_pushcfunction(state, &VHModData::Entry<&ListAppend>);
            return 1;
        }
        if (std::strcmp(key, "remove") == 0) {
            lua_pushcfunction(state, &VHModData::Entry<&ListRemove>);
            return 1;
        }
    }
    lua_Integer place = 0;
    if (!CheckInteger(state, 2, place, refusal))
        return kRefused;
    VHModValue value;
    std::string text;
    // Scripts count places from 1 and the table from 0, so list[1] reads place 0. Nothing is
    // checked here for the range: list[0] hands -1 to the table, whose answer decides.
    if (!list->mTable->Get(static_cast<size_t>(row), list->mField, static_cast<long>(place - 1),
                           value, text)) {
        refusal = VHModData::ThingTitle(*list->mTable, static_cast<size_t>(row)) + ": " + text;
        return kRefused;
    }
    VHModData::PushValue(state, value);
    return 1;
}

// Serves __newindex with the list, the place and the new value at stack indexes 1, 2 and 3. The
// checks stop at the first that fails, so a bad place is reported before the first-run rule is.
int ListSet(lua_State* const state, std::string& refusal)
{
    VHModListObject* list = nullptr;
    long row = -1;
    lua_Integer place = 0;
    if (!CheckList(state, list, row, refusal) || !CheckInteger(state, 2, place, refusal) ||
        !VHModData::FirstRun("a field written", refusal))
        return kRefused;
    VHModTable& table = *list->mTable;
    const std::string title = VHModData::ThingTitle(table, static_cast<size_t>(row));
    // The value is converted fully before the table is touched, so one that cannot be converted
    // leaves the field as it was.
    VHModValue value;
    if (!VHModData::ToValue(state, 3, title, VHModTable::MakeFieldName(list->mField), value,
                            refusal))
        return kRefused;
    std::string text;
    if (!table.Set(static_cast<size_t>(row), list->mField, static_cast<long>(place - 1), value,
                   text)) {
        refusal = title + ": " + text;
        return kRefused;
    }
    return 0;
}

// Serves the # operator. The count is read from the table at each call, so a list object a script
// already holds shows later changes to its field.
int ListLength(lua_State* const state, std::string& refusal)
{
    VHModListObject* list = nullptr;
    long row = -1;
    if (!CheckList(state, list, row, refusal))
        return kRefused;
    lua_pushinteger(state, list->mTable->GetFieldCount(static_cast<size_t>(row), list->mField));
    return 1;
}

// An epoch is a group of rows and is represented by the group's head row. The searches below test
// this, so that another row of a group is not taken for an epoch.
bool IsHead(const VHModTable& table, const size_t row)
{
    return table.FindGroupHead(row) == row;
}

// The first epoch of the chain.
long FirstEpoch(const VHModTable& table)
{
    // A negative mFirstEpoch means that no first epoch was set, and then the mID of row 0 counts.
    // The result is an epoch number and not a row index, or -1 for an empty table.
    if (gModDatabase.mFirstEpoch >= 0)
        return gModDatabase.mFirstEpoch;
    return table.mRows.empty() ? -1 : VHModData::RowNumber(table, 0, "mID");
}

// Turns an epoch number, as mNextEpoch holds it, into the index of its head row. The first match
// counts; -1 means that no epoch has the number, which is also how the end of a chain shows.
long FindEpochRow(const VHModTable& table, const long id)
{
    for (size_t k = 0; k < table.mRows.size(); ++k)
        if (IsHead(table, k) && VHModData::RowNumber(table, k, "mID") == id)
            return static_cast<long>(k);
    return -1;
}

// The epoch at the stack index, or the refusal that an epoch is given as itself.
bool EpochArgument(lua_State* const state, const int index, long& row, std::string& refusal)
{
    // TestEpoch returns false only for a removed row. A value that is no epoch comes back as true
    // with row -1, so it needs the second test below.
    if (!VHModData::TestEpoch(state, index, row, refusal))
        return false;
    if (row < 0) {
        refusal = VHModData::kEpochGiven;
        return false;
    }
    return true;
}

// Takes an epoch out of the chain without removing its rows. With 1 -> 2 -> 3, unlinking 2 gives 1
// -> 3 and leaves 2 linked to itself, ready to be placed again. The serial must belong to a row
// that still exists, since the lookup is not tested.
bool UnlinkEpoch(VHModTable& table, const uint64_t serial, std::string& refusal)
{
    const long row = table.FindRowBySerial(serial);
    const long d = VHModData::RowNumber(table, static_cast<size_t>(row), "mID");
    const long e = VHModData::RowNumber(table, static_cast<size_t>(row), "mNextEpoch");
    // A link to itself is the mark this function leaves on an epoch it has taken out, and EpochAdd
    // gives it to a new one, so there is nothing to relink.
    if (d == e)
        return true;
    for (size_t k = 0; k < table.mRows.size(); ++k) {
        if (IsHead(table, k) && VHModData::RowNumber(table, k, "mNextEpoch") == d &&
            VHModData::RowNumber(table, k, "mID") != d) {
            // The predecessor takes over the link of the epoch that leaves. The search ends with
            // the first one found, so it counts on one predecessor per epoch.
            if (!VHModData::SetEpochField(table, k, "mNextEpoch", e, refusal))
                return false;
            break;
        }
    }
    if (FirstEpoch(table) != d)
        return VHModData::SetEpochField(table, static_cast<size_t>(row), "mNextEpoch", d, refusal);
    // The epoch is the first, so its successor must become the first. If its link names no epoch,
    // mFirstEpoch would point at nothing, hence the refusal before it is changed.
    if (FindEpochRow(table, e) < 0) {
        refusal = "the chain's only epoch stays in it";
        return false;
    }
    gModDatabase.mFirstEpoch = e;
    return VHModData::SetEpochField(table, static_cast<size_t>(row), "mNextEpoch", d, refusal);
}

// Puts the epoch at stack index 1 next to the one at index 2. It is always unlinked first, so the
// same call moves an epoch already in the chain and inserts one that is outside it.
int PlaceEpoch(lua_State* const state, std::string& refusal, const bool after)
{
    if (!VHModData::FirstRun(after ? "epoch:after()" : "epoch:before()", refusal))
        return kRefused;
    long row = -1;
    long other = -1;
    if (!EpochArgument(state, 1, row, refusal) || !EpochArgument(state, 2, other, refusal))
        return kRefused;
    if (row == other) {
        refusal = "an epoch is not put after or before itself";
        return kRefused;
    }
    VHModTable& table = *VHModData::ToRow(state, 1)->mTable;
    // Row indexes are exchanged for serials before the table is changed, and both rows are found
    // again after the unlinking.
    const uint64_t serial = table.mRows[static_cast<size_t>(row)].mSerial;
    const uint64_t otherSerial = table.mRows[static_cast<size_t>(other)].mSerial;
    if (!UnlinkEpoch(table, serial, refusal))
        return kRefused;
    const size_t self = static_cast<size_t>(table.FindRowBySerial(serial));
    const size_t them = static_cast<size_t>(table.FindRowBySerial(otherSerial));
    const long f = VHModData::RowNumber(table, self, "mID");
    const long g = VHModData::RowNumber(table, them, "mID");
    if (after) {
        // This link must be read after the unlinking. Putting 2 after 1 in 1 -> 2 -> 3, the
        // earlier value would be 2 itself; now it is 3, which gives 2 -> 3 and 1 -> 2.
        const long h = VHModData::RowNumber(table, them, "mNextEpoch");
        // If the other epoch links to itself, copying its link would make a loop: 5 put after 3 ->
        // 3 would give 3 -> 5 -> 3. The placed epoch then gets its own number instead, so 3 -> 5
        // -> 5. Its link is written before the other's, so a refusal of this first write leaves
        // the other epoch's link alone.
        if (!VHModData::SetEpochField(table, self, "mNextEpoch", h == g ? f : h, refusal) ||
            !VHModData::SetEpochField(table, them, "mNextEpoch", f, refusal))
            return kRefused;
    } else {
        // The predecessor is looked for before the placed epoch is linked to g; afterwards the
        // placed epoch would match the search too and could be taken for its own predecessor.
        // Putting 5 before 2 in 1 -> 2 gives 5 -> 2 and then 1 -> 5.
        long predecessor = -1;
        for (size_t k = 0; k < table.mRows.size() && predecessor < 0; ++k)
            if (IsHead(table, k) && VHModData::RowNumber(table, k, "mNextEpoch") == g &&
                VHModData::RowNumber(table, k, "mID") != g)
                predecessor = static_cast<long>(k);
        if (!VHModData::SetEpochField(table, self, "mNextEpoch", g, refusal))
            return kRefused;
        if (predecessor >= 0 && !VHModData::SetEpochField(table, static_cast<size_t>(predecessor),
                                                          "mNextEpoch", f, refusal))
            return kRefused;
        // No epoch links to the first one, so the start of the chain has to move as well;
        // otherwise a walk from the first epoch would begin at g and miss the placed one.
        if (FirstEpoch(table) == g)
            gModDatabase.mFirstEpoch = f;
    }
    // Leaves just the placed epoch's own row object as the result, so a script can go on calling
    // methods on it.
    lua_settop(state, 1);
    return 1;
}

int EpochAfterBody(lua_State* const state, std::string& refusal)
{
    return PlaceEpoch(state, refusal, true);
}

int EpochBeforeBody(lua_State* const state, std::string& refusal)
{
    return PlaceEpoch(state, refusal, false);
}

// Only the links change: the epoch's rows stay in the table, so vh.epochs still finds it and
// epoch:after() or epoch:before() can put it back.
int EpochRemoveBody(lua_State* const state, std::string& refusal)
{
    if (!VHModData::FirstRun("epoch:remove()", refusal))
        return kRefused;
    long row = -1;
    if (!EpochArgument(state, 1, row, refusal))
        return kRefused;
    VHModTable& table = *VHModData::ToRow(state, 1)->mTable;
    if (!UnlinkEpoch(table, table.mRows[static_cast<size_t>(row)].mSerial, refusal))
        return kRefused;
    return 0;
}

// Runs for keys the vh.epochs table does not hold itself, so "add" does not come here. An unknown
// name is refused and does not give nil, so a misspelled epoch fails where it is written.
int EpochsIndex(lua_State* const state, std::string& refusal)
{
    std::string key;
    if (!VHModData::TextArgument(state, 2, key, refusal))
        return kRefused;
    VHModTable* const table = VHModData::TechTree(refusal);
    if (table == nullptr)
        return kRefused;
    for (size_t k = 0; k < table->mRows.size(); ++k) {
        if (IsHead(*table, k) && VHModData::EpochScriptName(*table, k) == key) {
            VHModData::PushRow(state, table, table->mRows[k].mSerial);
            return 1;
        }
    }
    refusal = "there is no epoch " + key;
    return kRefused;
}

// The epoch at a field of the place table (stack index 3), -1 when the field is nil.
bool PlaceField(lua_State* const state, const char* const name, long& row, std::string& refusal)
{
    lua_getfield(state, 3, name);
    row = -1;
    bool good = true;
    // A field left out is not an error and keeps row at -1. The value is popped on both paths, so
    // the place table stays at index 3 for the next field.
    if (!lua_isnil(state, -1))
        good = EpochArgument(state, lua_gettop(state), row, refusal);
    lua_pop(state, 1);
    return good;
}

// Makes the new epoch in stages: check the name, choose the place and the source, free the number,
// add and fill the group, then link it through the same functions scripts call. All refusals about
// the arguments come before the first change to the table.
int EpochAdd(lua_State* const state, std::string& refusal)
{
    if (!VHModData::FirstRun("vh.epochs.add", refusal))
        return kRefused;
    VHModTable* const table = VHModData::TechTree(refusal);
    if (table == nullptr)
        return kRefused;
    std::string name;
    std::string title;
    if (!VHModData::TextArgument(state, 1, name, refusal) ||
        !VHModData::TextArgument(state, 2, title, refusal))
        return kRefused;
    // The name must come through VHEpochNameFromLabel unchanged, because lookups compare against
    // that function's result; a name it alters could not be found as written. The prefix "epoch_"
    // is refused in any letter case.
    if (name.empty() || VHEpochNameFromLabel(name.c_str()) != name ||
        PlatStrNICmp(name.c_str(), "epoch_", 6) == 0) {
        refusal = VHModData::Format("an epoch's internal name is lower-case letters, digits and "
                                    "underscores: \"%s\" is not",
                                    name.c_str());
        return kRefused;
    }
    // EpochsIndex returns the first match, so a second epoch with the same name could not be
    // reached through vh.epochs.
    for (size_t k = 0; k < table->mRows.size(); ++k) {
        if (IsHead(*table, k) && VHModData::EpochScriptName(*table, k) == name) {
            refusal = "there is an epoch " + name + " already";
            return kRefused;
        }
    }
    long anchor = -1;
    bool after = false;
    long source = -1;
    if (lua_type(state, 3) == LUA_TTABLE) {
        long before = -1;
        if (!PlaceField(state, "after", anchor, refusal) ||
            !PlaceField(state, "before", before, refusal) ||
            !PlaceField(state, "from", source, refusal))
            return kRefused;
        // With both "after" and "before" given, "after" wins, although "before" must still be a
        // valid epoch.
        after = anchor >= 0;
        if (!after)
            anchor = before;
    }
    // Without "from", the source is the epoch now standing where the new one will go. In 1 -> 2 ->
    // 3, both after = 1 and before = 2 use epoch 2; after the last epoch, where no next one is
    // found, the anchor itself serves.
    if (source < 0 && anchor >= 0) {
        source = anchor;
        if (after) {
            const long next = FindEpochRow(
                *table, VHModData::RowNumber(*table, static_cast<size_t>(anchor), "mNextEpoch"));
            if (next >= 0 && next != anchor)
                source = next;
        }
    }
    if (source < 0) {
        refusal = "a new epoch is made from another: { after = epoch }, { before = epoch } or "
                  "{ from = epoch }";
        return kRefused;
    }
    // The new epoch's number is the count of groups, so fields that already hold that number would
    // suddenly refer to it. They are moved up by one first: with six groups n is 6, and each 6
    // found here becomes 7. A row that is no head and has mID 0 is left alone.
    const long n = static_cast<long>(table->CountGroups());
    std::string ignored;
    for (size_t k = 0; k < table->mRows.size(); ++k) {
        const bool head = IsHead(*table, k);
        if ((head || VHModData::RowNumber(*table, k, "mID") != 0) &&
            VHModData::RowNumber(*table, k, "mObsoleteEpoch") == n)
            VHModData::SetEpochField(*table, k, "mObsoleteEpoch", n + 1, ignored);
        if (head && VHModData::RowNumber(*table, k, "mNextEpoch") == n)
            VHModData::SetEpochField(*table, k, "mNextEpoch", n + 1, ignored);
    }
    // The serial and the source's number are read before AddGroup changes the table; the old row
    // indexes are not used after it.
    const uint64_t anchorSerial =
        anchor >= 0 ? table->mRows[static_cast<size_t>(anchor)].mSerial : 0;
    const long sourceID = VHModData::RowNumber(*table, static_cast<size_t>(source), "mID");
    const size_t row = table->AddGroup(static_cast<size_t>(source));
    table->Set(row, "label", 0, VHModValue::Text(name), ignored);
    // Values that must be the new epoch's own. Its link to itself keeps it out of the chain until
    // it is placed, and mFirstNodeID gives each number its own thousand: 7000 for n = 6, 8000 for
    // n = 7.
    const std::pair<const char*, long> fields[] = {{"mID", n},
                                                   {"mEpoch", n},
                                                   {"mNextEpoch", n},
                                                   {"mFirstNodeID", n * 1000 + 1000},
                                                   {"mResearchedEvent", -1},
                                                   {"mObsoleteEvent", -1}};
    for (const auto& [field, number] : fields)
        if (!VHModData::SetEpochField(*table, row, field, number, refusal))
            return kRefused;
    // Both entries are keyed by the epoch's number and written only once all its fields are set,
    // so a refused field leaves no entry behind.
    gModDatabase.mEpochNames[n] = title;
    gModDatabase.mEpochSources[n] = sourceID;
    const uint64_t serial = table->mRows[row].mSerial;
    // The arguments are dropped so that the new epoch's row object is the one value left beneath
    // the placing call, which asks for no results; it is then what this function returns.
    lua_settop(state, 0);
    VHModData::PushRow(state, table, serial);
    if (anchor >= 0) {
        // The placing function raises its refusal as a Lua error. The protected call catches it,
        // because an error passing through this frame would skip the destructors of its strings.
        lua_pushcfunction(state, after ? &VHModData::EpochAfter : &VHModData::EpochBefore);
        VHModData::PushRow(state, table, serial);
        VHModData::PushRow(state, table, anchorSerial);
        // A refusal of the placing is this call's; the new epoch stays, out of the chain.
        if (lua_pcall(state, 2, 0, 0) != LUA_OK) {
            refusal = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "?";
            return kRefused;
        }
    }
    return 1;
}

} // namespace

namespace VHModData {

VHModTable* TechTree(std::string& refusal)
{
    std::string error;
    VHModTable* const table = gModDatabase.GetTable("dbtechtree", error);
    if (table == nullptr)
        refusal = error;
    return table;
}

// Reads place 0 of a field as a whole number; a fraction is cut off by the cast. The number is
// left untouched when the table refuses.
bool EpochField(const VHModTable& table, const size_t row, const char* const field, long& number,
                std::string& refusal)
{
    VHModValue value;
    std::string text;
    if (!table.Get(row, field, 0, value, text)) {
        refusal = ThingTitle(table, row) + ": " + text;
        return false;
    }
    number = static_cast<long>(value.mNumber);
    return true;
}

bool SetEpochField(VHModTable& table, const size_t row, const char* const field, const long number,
                   std::string& refusal)
{
    std::string text;
    if (!table.Set(row, field, 0, VHModValue::Number(static_cast<double>(number)), text)) {
        refusal = ThingTitle(table, row) + ": " + text;
        return false;
    }
    return true;
}

// Tells three cases apart: false with a refusal for a removed tech tree row, true with row -1 for
// anything that is no epoch (another type, another table or a row inside a group), and true with
// the index for a head row.
bool TestEpoch(lua_State* const state, const int index, long& row, std::string& refusal)
{
    row = -1;
    VHModRowObject* const object = ToRow(state, index);
    if (object == nullptr || !IsTechTree(*object->mTable))
        return true;
    const long found = FindRow(*object);
    if (found < 0) {
        refusal = RemovedText(*object->mTable);
        return false;
    }
    if (IsHead(*object->mTable, static_cast<size_t>(found)))
        row = found;
    return true;
}

// Gives nil for a number no epoch has, so the link of a chain's last epoch can be passed here
// without a test.
void PushEpochOf(lua_State* const state, VHModTable& table, const long number)
{
    const long row = FindEpochRow(table, number);
    if (row < 0)
        lua_pushnil(state);
    else
        PushRow(state, &table, table.mRows[static_cast<size_t>(row)].mSerial);
}

// The one place where a row's name becomes a script name; the lookup and the duplicate test in
// EpochAdd both use it and so agree.
std::string EpochScriptName(const VHModTable& table, const size_t row)
{
    return VHEpochNameFromLabel(table.GetRowName(row).c_str());
}

int EpochAfter(lua_State* const state)
{
    return Run(state, &EpochAfterBody);
}

int EpochBefore(lua_State* const state)
{
    return Run(state, &EpochBeforeBody);
}

int EpochRemove(lua_State* const state)
{
    return Run(state, &EpochRemoveBody);
}

void PushList(lua_State* const state, VHModTable* const table, const uint64_t serial,
              const std::string& field)
{
    // The object is plain memory owned by Lua and needs no __gc: it refers to the table without
    // owning it. A field name longer than 63 characters is cut to fit mField.
    auto* const list =
        static_cast<VHModListObject*>(lua_newuserdatauv(state, sizeof(VHModListObject), 0));
    list->mTable = table;
    list->mSerial = serial;
    std::snprintf(list->mField, sizeof list->mField, "%s", field.c_str());
    luaL_setmetatable(state, kVHModListMeta);
}

// Must run before the first PushList, which finds the metatable by its name in the registry;
// popping it at the end only clears the stack.
void OpenLists(lua_State* const state)
{
    luaL_newmetatable(state, kVHModListMeta);
    lua_pushcfunction(state, &Entry<&ListGet>);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, &Entry<&ListSet>);
    lua_setfield(state, -2, "__newindex");
    lua_pushcfunction(state, &Entry<&ListLength>);
    lua_setfield(state, -2, "__len");
    // With __metatable set to false, getmetatable in a script returns false and setmetatable
    // raises an error, so scripts cannot swap the handlers.
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_pop(state, 1);
}

// Needs the global vh to be a table already. "add" is stored as a plain field, which Lua finds
// before it asks __index, while the epochs are looked up in the table at each access.
void OpenEpochs(lua_State* const state)
{
    lua_getglobal(state, "vh");
    lua_newtable(state);
    lua_pushcfunction(state, &Entry<&EpochAdd>);
    lua_setfield(state, -2, "add");
    lua_newtable(state);
    lua_pushcfunction(state, &Entry<&EpochsIndex>);
    lua_setfield(state, -2, "__index");
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_setmetatable(state, -2);
    lua_setfield(state, -2, "epochs");
    lua_pop(state, 1);
}

} // namespace VHModData
