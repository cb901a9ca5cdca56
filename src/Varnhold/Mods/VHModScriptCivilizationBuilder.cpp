// The script functions of the civilization builder's content: vh.civ_builder.category names a
// category of the builder, whose power method adds a level that grants the buyer a trait;
// vh.add_civilization adds a premade civilization (a row of dbpremadecivs and the declaration of
// its upgrades); vh.civilization and vh.has_civilization refer to a premade civilization, the
// game's or a mod's, and civilization:tag gives it a civilization tag. All of them declare only
// while a simulation mod's scripts first run (vh.has_civilization only asks).
#include "VHModManager.h"

#include "VHModScript.h"

#include <cstring>

#include "lua.hpp"

#include "VHModCivilizationCategories.h"
#include "VHModDatabase.h"
#include "VHModPremadeCivilizations.h"
#include "VHModScriptCivilizations.h"
#include "VHModScriptData.h"
#include "VHModStrings.h"

namespace {

using namespace VHModCivScript;
using VHModData::Format;
using VHModData::kRefused;

// Registry name of the category objects' metatable. VHModScriptAddCivilizationBuilder registers
// it, CategoryBody puts it on new objects and Power checks for it, so the three must use the same
// constant.
const char kCategoryMeta[] = "vh.civ_builder.category";
const char kCivilizationMeta[] = "vh.civilization";
const char kPremadeTable[] = "dbpremadecivs";
// Used by ReadComputers only when ScriptEpoch fails without giving a reason of its own.
const char kEpochGiven[] = "an epoch is given as itself, as vh.epochs.bronze";

// Null means the table could not be had and `refusal` already holds the reason, so callers return
// kRefused without adding to it.
VHModTable* PremadeTable(std::string& refusal)
{
    std::string error;
    VHModTable* const table = gModDatabase.GetTable(kPremadeTable, error);
    if (table == nullptr)
        refusal = Format("%s: %s", kPremadeTable, error.c_str());
    return table;
}

// The first row of the file name (letter case aside), -1 when none.
long PremadeRow(const VHModTable& table, const std::string& file, std::string& refusal)
{
    // A cell that can't be read gives -2 with `refusal` set, while -1 leaves the search merely
    // without a match. Callers therefore test for below -1 first and only then treat -1 as "no
    // such civilization".
    for (size_t row = 0; row < table.mRows.size(); ++row) {
        VHModValue value;
        if (!table.Get(row, "mFileName", 0, value, refusal))
            return -2;
        if (VHModData::SameText(value.mText, file.c_str()))
            return static_cast<long>(row);
    }
    return -1;
}

// The object carries the file name's characters inside its own userdata block, so Lua's collector
// frees everything and no __gc is needed. The block has one fixed size, which HeldFile relies on.
void PushCivilization(lua_State* const state, const std::string& file)
{
    char* const held = static_cast<char*>(lua_newuserdatauv(state, kVHModCivilizationFileLimit, 0));
    // Zeroing the whole block and copying at most the limit less one byte guarantees a terminating
    // zero, even for a name that had to be cut.
    std::memset(held, 0, kVHModCivilizationFileLimit);
    std::memcpy(held, file.data(), std::min(file.size(), kVHModCivilizationFileLimit - 1));
    luaL_setmetatable(state, kCivilizationMeta);
}

// Reads back what PushCivilization stored. It doesn't check the value itself: the caller must
// already have matched the metatable, as CivilizationTag does with luaL_checkudata.
std::string HeldFile(lua_State* const state, const int index)
{
    const char* const held = static_cast<const char*>(lua_touserdata(state, index));
    return std::string(held, strnlen(held, kVHModCivilizationFileLimit));
}

// vh.civ_builder.category(name)
int CategoryBody(lua_State* const state, std::string& refusal)
{
    // Never null here: Category has passed the argument through luaL_checkstring, which also turns
    // a number into a string in place.
    const std::string name = lua_tostring(state, 1);
    if (!MayDeclare("vh.civ_builder.category()", refusal))
        return kRefused;
    std::string why;
    const long place = VHModAddScriptCategory(RunningModId(), name, why);
    if (place < 0) {
        refusal = Format("vh.civ_builder.category(\"%s\"): %s", name.c_str(), why.c_str());
        return kRefused;
    }
    // Stored as int64_t whatever the width of long, because PowerBody copies back exactly that
    // many bytes from the userdata.
    const int64_t held = place;
    std::memcpy(lua_newuserdatauv(state, sizeof held, 0), &held, sizeof held);
    luaL_setmetatable(state, kCategoryMeta);
    return 1;
}

// category:power(name, { cost = ..., replace_unit = ..., look_of = ... })
int PowerBody(lua_State* const state, std::string& refusal)
{
    // The mirror of CategoryBody's memcpy: the block holds just the category's place, which
    // VHModAddScriptPower takes to find the category.
    int64_t category = -1;
    std::memcpy(&category, lua_touserdata(state, 1), sizeof category);
    const std::string name = lua_tostring(state, 2);
    if (!MayDeclare("category:power()", refusal))
        return kRefused;
    // Stays 0 when the script gives no cost, and the range check after the options then refuses
    // the power, so cost is in effect required.
    long cost = 0;
    std::vector<VHModUnitPair> replacements;
    std::vector<VHModLook> looks;
    // For each option the callback finds the key in `key` and the value on the top of the stack.
    // Returning false, with `refusal` set, makes the whole read fail before anything is added.
    const bool read = EachOption(state, 3, [&](const std::string& key) {
        if (key == "replace_unit")
            return ScriptReplacements(state, "category:power", name, replacements, refusal);
        if (key == "look_of")
            return ScriptLooks(state, "category:power", name, looks, refusal);
        if (key != "cost") {
            refusal = Format("category:power(\"%s\"): a power has no \"%s\" (cost, "
                             "replace_unit, look_of)",
                             name.c_str(), key.c_str());
            return false;
        }
        // lua_tointegerx also converts strings, so the type is tested as well: 5 and 5.0 pass,
        // while 5.5 and "5" are refused.
        int whole = 0;
        const lua_Integer number = lua_tointegerx(state, -1, &whole);
        if (lua_type(state, -1) != LUA_TNUMBER || whole == 0) {
            refusal =
                Format("category:power(\"%s\"): cost is a whole number of points", name.c_str());
            return false;
        }
        // Brings the 64-bit Lua integer into range before it is narrowed to long. Where long has
        // 32 bits, 4294967301 would otherwise become 5 and pass. Negative and too large numbers
        // both become one more than the highest cost, which the range check below refuses.
        cost = number < 0 || number > kVHModMostPowerCost ? kVHModMostPowerCost + 1
                                                          : static_cast<long>(number);
        return true;
    });
    if (!read)
        return kRefused;
    if (cost < kVHModLeastPowerCost || cost > kVHModMostPowerCost) {
        refusal = Format("category:power(\"%s\"): a power costs 1 to 100000 points", name.c_str());
        return kRefused;
    }
    // Declared only after all options have been read and checked, so a refused call leaves no
    // partly described power behind.
    std::string why;
    if (!VHModAddScriptPower(static_cast<long>(category), name, cost, replacements, looks, why)) {
        refusal = Format("category:power(\"%s\"): %s", name.c_str(), why.c_str());
        return kRefused;
    }
    // Leaves only the category object on the stack and returns it, so calls can be chained:
    // category:power(...):power(...).
    lua_settop(state, 1);
    return 1;
}

// A string key's id from the value on the top of the stack; -1 with the refusal.
long StringKey(lua_State* const state, const std::string& context, const char* const what,
               std::string& refusal)
{
    // The type is tested first because lua_tostring would accept a number and change the value on
    // the stack into a string. Anything but a string is shown as "?" in the refusal.
    const char* const text = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
    const long id = text != nullptr ? VHModFindString(text) : -1;
    if (id < 0)
        refusal = Format("%s: %s is a string's key (the mod's Strings file's, vh.text's or the "
                         "game's), not \"%s\"",
                         context.c_str(), what, text != nullptr ? text : "?");
    return id;
}

// Expects the upgrades table on the top of the stack and leaves it there. For { {"A", "B"}, {"C",
// "D"} } it appends the pairs (A, B) and (C, D) in that order; an empty table appends nothing and
// succeeds.
bool ReadUpgradeNames(lua_State* const state, const std::string& context,
                      VHModCivilizationDeclaration& declaration, std::string& refusal)
{
    const lua_Integer count = luaL_len(state, -1);
    for (lua_Integer k = 1; k <= count; ++k) {
        lua_rawgeti(state, -1, k);
        // The table test must come first, since luaL_len raises a Lua error for a value without a
        // length, such as a number. A wrong length skips the inner loop, so only the entry itself
        // remains to be popped.
        bool good = lua_istable(state, -1) && luaL_len(state, -1) == 2;
        std::string pair[2];
        for (int n = 0; good && n < 2; ++n) {
            lua_rawgeti(state, -1, n + 1);
            good = lua_type(state, -1) == LUA_TSTRING;
            if (good)
                pair[n] = lua_tostring(state, -1);
            // Popped whether or not it was a string, so the entry is on the top again for the next
            // lua_rawgeti and for the pop after the loop.
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        if (!good) {
            refusal = Format("%s: upgrades: an upgrade is { a category's name, a level's string "
                             "key }",
                             context.c_str());
            return false;
        }
        declaration.mUpgradeNames.emplace_back(pair[0], pair[1]);
    }
    return true;
}

// Reads both ends of the range from the table on the top of the stack, "from" before "to". The
// first letter of the key picks the field of the declaration that gets the epoch.
bool ReadComputers(lua_State* const state, const std::string& context,
                   VHModCivilizationDeclaration& declaration, std::string& refusal)
{
    for (const char* const end : {"from", "to"}) {
        lua_getfield(state, -1, end);
        long stable = -1;
        std::string inner;
        const bool good = ScriptEpoch(state, -1, stable, inner);
        // Popped before the result is looked at, so success and failure both leave the computers
        // table on the top.
        lua_pop(state, 1);
        if (!good) {
            refusal = inner.empty()
                          ? Format("%s: computers.%s: %s", context.c_str(), end, kEpochGiven)
                          : inner;
            return false;
        }
        (end[0] == 'f' ? declaration.mComputersFrom : declaration.mComputersTo) = stable;
    }
    return true;
}

// Adds the premade row: a copy of the era's last row (else of the table's last), appended.
bool AddPremadeRow(VHModTable& table, const VHModCivilizationDeclaration& declaration,
                   const long nameID, const long eraID, std::string& refusal)
{
    // The new row's mIndex is one above the highest in the table: with 1, 2 and 7 present it
    // becomes 8, and gaps are not filled.
    long highest = 0;
    long model = -1;
    for (size_t row = 0; row < table.mRows.size(); ++row) {
        const long index = VHModData::RowNumber(table, row, "mIndex");
        highest = std::max(highest, index);
        // The loop runs on after a match, both because the last row of the era is wanted and
        // because `highest` needs every row.
        if (VHModData::RowNumber(table, row, "mEraNameID") == eraID)
            model = static_cast<long>(row);
    }
    // Must come before the fallback below, where an empty table would give row -1 as the model.
    if (table.mRows.empty()) {
        refusal = "dbpremadecivs has no row to take as the new civilization's";
        return false;
    }
    if (model < 0)
        model = static_cast<long>(table.mRows.size()) - 1;
    // Columns not set below keep the model row's values, which is why a row of the same era is
    // preferred.
    const size_t row = table.AddRow(static_cast<size_t>(model), -1);
    const bool written =
        table.Set(row, "mFileName", 0, VHModValue::Text(declaration.mFile), refusal) &&
        table.Set(row, "mIndex", 0, VHModValue::Number(static_cast<double>(highest + 1)),
                  refusal) &&
        table.Set(row, "mNameID", 0, VHModValue::Number(static_cast<double>(nameID)), refusal) &&
        table.Set(row, "mEraNameID", 0, VHModValue::Number(static_cast<double>(eraID)), refusal) &&
        table.Set(row, "mChecksum", 0, VHModValue::Number(0.0), refusal);
    // A half-written row must not stay: it could already carry the new file name, and PremadeRow
    // would then find it as an existing civilization.
    if (!written)
        table.TakeBackRow(row);
    return written;
}

// vh.add_civilization(file, { name = ..., era = ..., upgrades = ... or file = ..., computers })
int AddCivilizationBody(lua_State* const state, std::string& refusal)
{
    const std::string file = lua_tostring(state, 1);
    if (!MayDeclare("vh.add_civilization()", refusal))
        return kRefused;
    const std::string context = "vh.add_civilization(\"" + file + "\")";
    if (!VHModIsCivilizationFileName(file)) {
        refusal = Format("%s: a file's name, of fewer than %u letters", context.c_str(),
                         static_cast<unsigned>(kVHModCivilizationFileLimit));
        return kRefused;
    }
    VHModCivilizationDeclaration declaration;
    declaration.mFile = file;
    // StringKey's refusals end the read, so once it has succeeded a negative id can only mean that
    // the option was not given.
    long nameID = -1;
    long eraID = -1;
    bool hasUpgrades = false;
    const bool read = EachOption(state, 2, [&](const std::string& key) {
        if (key == "name" || key == "era") {
            (key == "name" ? nameID : eraID) = StringKey(state, context, key.c_str(), refusal);
            return (key == "name" ? nameID : eraID) >= 0;
        }
        if (key == "upgrades") {
            // Set before the contents are read, so an empty table still counts as giving upgrades
            // when the choice between upgrades and file is checked.
            hasUpgrades = true;
            if (lua_istable(state, -1))
                return ReadUpgradeNames(state, context, declaration, refusal);
            refusal = Format("%s: upgrades is a table", context.c_str());
            return false;
        }
        if (key == "file") {
            // A value that isn't a string becomes the empty name, which the next test refuses.
            // After a successful read an empty mCivFile therefore means that no file was given.
            declaration.mCivFile =
                lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "";
            if (!declaration.mCivFile.empty() &&
                declaration.mCivFile.find_first_of("\\/:") == std::string::npos)
                return true;
            refusal = Format("%s: file is a file's name in the mod's Data\\Civilizations",
                             context.c_str());
            return false;
        }
        if (key == "computers") {
            if (lua_istable(state, -1))
                return ReadComputers(state, context, declaration, refusal);
            refusal = Format("%s: computers is a table, { from = ..., to = ... }", context.c_str());
            return false;
        }
        // An unknown key fails the call, so a misspelled option is reported with the list of valid
        // ones instead of being ignored.
        refusal = Format("%s: a civilization has no \"%s\" (name, era, upgrades, file, "
                         "computers)",
                         context.c_str(), key.c_str());
        return false;
    });
    if (!read)
        return kRefused;
    if (nameID < 0 || eraID < 0) {
        refusal = Format("%s: a civilization has a name and an era", context.c_str());
        return kRefused;
    }
    // Refuses when both answers are equal: upgrades and file together give true == true, neither
    // gives false == false. Just one of them gives unequal sides and passes.
    if (hasUpgrades == !declaration.mCivFile.empty()) {
        refusal = Format("%s: a civilization has upgrades or a file, one of them", context.c_str());
        return kRefused;
    }
    VHModTable* const table = PremadeTable(refusal);
    if (table == nullptr)
        return kRefused;
    const long existing = PremadeRow(*table, file, refusal);
    if (existing < -1)
        return kRefused;
    // A file name already in the table is no error: the existing row stays as it is, the mods log
    // names its holder, and the script goes on with an object for that civilization. This
    // declaration's name, era and upgrades are dropped.
    if (existing >= 0) {
        const VHMod* const running = VHModScriptRunningMod();
        const VHMod* const holder = gModManager.FindActive(VHModGetCivilizationDeclarer(file));
        VHModValue held;
        std::string ignored;
        // PremadeRow has just read this same cell, so the result is ignored. The value is read
        // again to give the object the table's spelling of the name, which may differ from the
        // script's in letter case.
        table->Get(static_cast<size_t>(existing), "mFileName", 0, held, ignored);
        gModManager.Log("%s: its civilization %s is left out: %s has it",
                        running != nullptr ? running->mFolder.c_str() : "?", file.c_str(),
                        holder != nullptr ? holder->mFolder.c_str() : "the game's data");
        PushCivilization(state, held.mText);
        return 1;
    }
    std::string why;
    if (!AddPremadeRow(*table, declaration, nameID, eraID, why)) {
        refusal = Format("%s: %s", context.c_str(), why.c_str());
        return kRefused;
    }
    // Comes after the row is written, so a failed row never leaves a declaration without its
    // civilization.
    VHModDeclareCivilization(RunningModId(), declaration);
    PushCivilization(state, file);
    return 1;
}

// vh.civilization(file): a premade civilization of the game's or a mod's.
int CivilizationBody(lua_State* const state, std::string& refusal)
{
    const std::string file = lua_tostring(state, 1);
    if (!MayDeclare("vh.civilization()", refusal))
        return kRefused;
    VHModTable* const table = PremadeTable(refusal);
    if (table == nullptr)
        return kRefused;
    // A name at or above the limit is not looked up, since PushCivilization would have to cut it;
    // it is reported like any unknown file.
    const long row =
        file.size() < kVHModCivilizationFileLimit ? PremadeRow(*table, file, refusal) : -1;
    if (row < -1)
        return kRefused;
    if (row < 0) {
        refusal =
            Format("vh.civilization(\"%s\"): no premade civilization of that file", file.c_str());
        return kRefused;
    }
    PushCivilization(state, file);
    return 1;
}

// Unlike CivilizationBody, it makes no MayDeclare check and answers false for a missing
// civilization. Only a table that can't be had or read makes it fail.
int HasCivilizationBody(lua_State* const state, std::string& refusal)
{
    const std::string file = lua_tostring(state, 1);
    VHModTable* const table = PremadeTable(refusal);
    if (table == nullptr)
        return kRefused;
    const long row = PremadeRow(*table, file, refusal);
    if (row < -1)
        return kRefused;
    lua_pushboolean(state, row >= 0 ? 1 : 0);
    return 1;
}

// civilization:tag(tag)
int CivilizationTagBody(lua_State* const state, std::string& refusal)
{
    std::string tag;
    if (!ScriptTag(state, 2, "civilization:tag()", tag, refusal) ||
        !MayDeclare("civilization:tag()", refusal))
        return kRefused;
    // Reached only after both the tag and the time of the call have been accepted. The
    // civilization is passed on by file name, not by row.
    VHModAddPremadeTag(RunningModId(), HeldFile(state, 1), tag);
    lua_settop(state, 1);
    return 1;
}

// The checks here and in the functions below raise a Lua error that leaves the function at once.
// They stand outside the body so that no std::string exists yet, and they let the body use
// lua_tostring's result without a null test.
int Category(lua_State* const state)
{
    luaL_checkstring(state, 1);
    return VHModData::Run(state, &CategoryBody);
}

int Power(lua_State* const state)
{
    // Without this check, category.power called with a dot, or on another userdata, would have
    // PowerBody copy from a block that isn't a category's.
    luaL_checkudata(state, 1, kCategoryMeta);
    luaL_checkstring(state, 2);
    luaL_checktype(state, 3, LUA_TTABLE);
    return VHModData::Run(state, &PowerBody);
}

int AddCivilization(lua_State* const state)
{
    luaL_checkstring(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    return VHModData::Run(state, &AddCivilizationBody);
}

int Civilization(lua_State* const state)
{
    luaL_checkstring(state, 1);
    return VHModData::Run(state, &CivilizationBody);
}

int HasCivilization(lua_State* const state)
{
    luaL_checkstring(state, 1);
    return VHModData::Run(state, &HasCivilizationBody);
}

// The metatable check on argument 1 is what HeldFile depends on: it ensures a block of the full
// file name size.
int CivilizationTag(lua_State* const state)
{
    luaL_checkudata(state, 1, kCivilizationMeta);
    luaL_checkstring(state, 2);
    return VHModData::Run(state, &CivilizationTagBody);
}

// Expects the target table on the top of the stack. Pushing the function moves the table to -2,
// and lua_setfield pops the function again, so the stack ends as it began.
void SetFunction(lua_State* const state, const char* const name, const lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, -2, name);
}

// A metatable whose __index is a table of one method.
void MethodTable(lua_State* const state, const char* const meta, const char* const name,
                 const lua_CFunction function)
{
    // luaL_newmetatable returns 0 when the state already has this name, but pushes the metatable
    // either way. The methods are thus filled in once, and the single pop below fits both cases.
    if (luaL_newmetatable(state, meta) != 0) {
        lua_newtable(state);
        SetFunction(state, name, function);
        lua_setfield(state, -2, "__index");
    }
    lua_pop(state, 1);
}

} // namespace

// Expects the "vh" table on the top of the stack and leaves it there. It must run in each state
// before a script creates a category or civilization, because luaL_setmetatable finds the
// metatables by name in that state's registry.
void VHModScriptAddCivilizationBuilder(lua_State* const state)
{
    lua_newtable(state);
    SetFunction(state, "category", &Category);
    // Pops the finished civ_builder table, so the functions set after it land in "vh" itself.
    lua_setfield(state, -2, "civ_builder");
    SetFunction(state, "add_civilization", &AddCivilization);
    SetFunction(state, "civilization", &Civilization);
    SetFunction(state, "has_civilization", &HasCivilization);
    MethodTable(state, kCategoryMeta, "power", &Power);
    MethodTable(state, kCivilizationMeta, "tag", &CivilizationTag);
}
