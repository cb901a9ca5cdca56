// The script functions of traits, civilization tags and players: vh.trait and
// vh.civilization_tag declare, while a simulation mod's scripts first run, what players with a
// trait or tag build in place of other units and how they draw them; vh.player gives a game's
// player to a handler, whose has_tag, add_tag, give_trait and replace_unit ask and change its
// civilization.
//
// Lua's own argument checks raise before a body's C++ objects exist; the bodies report refusals
// through VHModData::Run, which raises them once the body's frame is gone.
#include "VHModManager.h"

#include "VHModScript.h"

#include <cstring>

#include "lua.hpp"

#include "VHModCivilizations.h"
#include "VHModPlayerTechnologies.h"
#include "VHModScriptCivilizations.h"
#include "VHModScriptData.h"

namespace VHModCivScript {

namespace {
// Registry names of the two metatables. luaL_checkudata compares an object's metatable with the
// one under the name, so creation, attachment and checks must share one constant.
const char kPlayerMeta[] = "vh.player";
const char kTagMeta[] = "vh.civilization_tag";
} // namespace
// A format string with a single %s, filled with the call's name by both rule checks below.
const char kCosmetic[] = "%s: a cosmetic mod changes nothing of a game (Kind = simulation in its "
                         "mod.ini for a mod that does)";

using VHModData::Format;
using VHModData::kRefused;

// Returns a copy, so the id does not depend on the mod object afterwards. With no mod running it
// is an empty string.
std::string RunningModId()
{
    const VHMod* const mod = VHModScriptRunningMod();
    return mod != nullptr ? mod->mID : std::string();
}

// With no mod running the answer is false, so the rule checks refuse instead of letting the call
// through.
bool IsSimulationMod()
{
    const VHMod* const mod = VHModScriptRunningMod();
    return mod != nullptr && mod->mSimulation;
}

// Never null, because the callers hand the result straight to a %s in their refusal texts.
const char* HandlerEvent()
{
    const char* const event = VHModScriptRunningEvent();
    return event != nullptr ? event : "?";
}

// The first-run and cosmetic rules of the declarations.
bool MayDeclare(const char* const call, std::string& refusal)
{
    // FirstRun writes its own refusal. It is asked before the kind of mod, so a cosmetic mod that
    // declares too late hears about the timing first.
    if (!VHModData::FirstRun(call, refusal))
        return false;
    if (!IsSimulationMod()) {
        refusal = Format(kCosmetic, call);
        return false;
    }
    return true;
}

// The rule for changes to a game in progress. Unlike MayDeclare it does not ask for the first run,
// since these calls come from handlers.
bool NotCosmetic(const char* const call, std::string& refusal)
{
    if (IsSimulationMod())
        return true;
    refusal = Format(kCosmetic, call);
    return false;
}

// A unit argument: a whole number as it is, else a unit's row by name or row object.
bool ScriptUnitClass(lua_State* const state, const int index, const std::string& context,
                     long& unitClass, std::string& refusal)
{
    // Only Lua's integer subtype takes this path and needs no unit table: 5 is used as it is,
    // while 5.0 and "5" go on to the row lookup below.
    if (lua_isinteger(state, index)) {
        unitClass = static_cast<long>(lua_tointeger(state, index));
        return true;
    }
    VHModTable* const table = VHModData::KindTable(0, refusal);
    if (table == nullptr)
        return false;
    // There are two ways to fail: ArgumentRow returns false with its own refusal, or it succeeds
    // and leaves row at -1, which means nothing matched and gets the "no unit" text here.
    long row = -1;
    if (!VHModData::ArgumentRow(state, index, *table, row, refusal))
        return false;
    if (row < 0) {
        refusal = Format("%s: no unit \"%s\"", context.c_str(),
                         VHModData::ArgumentText(state, index).c_str());
        return false;
    }
    // UnitKind hands back a category as well; it is needed for the call and then dropped.
    long category = 0;
    return VHModData::UnitKind(*table, static_cast<size_t>(row), unitClass, category, refusal);
}

// Turns an epoch argument into the stable id that looks are stored with. A false result with an
// empty refusal means the value is no epoch at all; the caller then supplies its own text, so it
// has to pass in a string that starts empty.
bool ScriptEpoch(lua_State* const state, const int index, long& stableID, std::string& refusal)
{
    long row = -1;
    if (!VHModData::TestEpoch(state, index, row, refusal))
        return false;
    // No refusal is written here on purpose: the empty string is the signal ScriptLookAges tests
    // for.
    if (row < 0)
        return false;
    // The row is only a position in the tech tree; what goes out is the row's mID field.
    VHModTable* const tree = VHModData::TechTree(refusal);
    return tree != nullptr &&
           VHModData::EpochField(*tree, static_cast<size_t>(row), "mID", stableID, refusal);
}

// The string keys of the look table at `at`: from, to and ages.
bool ScriptLookAges(lua_State* const state, const int at, const std::string& call, VHModLook& look,
                    std::string& refusal)
{
    // -1 stands for a bound that was not given, and the check after the loop counts only values of
    // 0 or more as given.
    look.mFrom = -1;
    look.mTo = -1;
    look.mAges.clear();
    // Made absolute because the pushes below move the top of the stack, and a relative index such
    // as -1 would then name another value.
    const int table = lua_absindex(state, at);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        // The positional entries of a look, { unit, look, from = ... }, have the keys 1 and 2 and
        // are skipped here. The type is tested before lua_tostring because that call changes a
        // number key into a string in place, which would confuse lua_next.
        if (lua_type(state, -2) != LUA_TSTRING) {
            lua_pop(state, 1);
            continue;
        }
        const std::string key = lua_tostring(state, -2);
        bool good = true;
        if (key == "from" || key == "to") {
            long stable = -1;
            // A fresh string for each value, so that an empty one after a failure can only mean
            // "not an epoch".
            std::string inner;
            if (!ScriptEpoch(state, -1, stable, inner)) {
                refusal = inner.empty() ? Format("%s: %s: %s", call.c_str(), key.c_str(),
                                                 VHModData::kEpochGiven)
                                        : inner;
                good = false;
            } else {
                (key == "from" ? look.mFrom : look.mTo) = stable;
            }
        } else if (key == "ages") {
            // An empty list is refused too: ages = {} would otherwise look the same as no ages at
            // all.
            if (!lua_istable(state, -1) || luaL_len(state, -1) < 1) {
                refusal = Format("%s: ages is a list of ages, { vh.epochs.middle, "
                                 "vh.epochs.imperial }",
                                 call.c_str());
                good = false;
            }
            // After a refusal the count is 0, so the length of a value that is not a table is
            // never asked for and the loop does not run.
            const lua_Integer count = good ? luaL_len(state, -1) : 0;
            for (lua_Integer k = 1; good && k <= count; ++k) {
                lua_rawgeti(state, -1, k);
                long stable = -1;
                std::string inner;
                if (!ScriptEpoch(state, -1, stable, inner)) {
                    refusal = inner.empty() ? Format("%s: %s: %s", call.c_str(), "ages",
                                                     VHModData::kEpochGiven)
                                            : inner;
                    good = false;
                } else {
                    // Ages keep the order of the script's list, and duplicates are kept as they
                    // come.
                    look.mAges.push_back(stable);
                }
                // Popped after good and bad elements alike, so the list itself is on top again for
                // the next lua_rawgeti and for the pops below.
                lua_pop(state, 1);
            }
        } else {
            refusal =
                Format("%s: a look has no \"%s\" (from, to, ages)", call.c_str(), key.c_str());
            good = false;
        }
        // Leaving early drops both the value and the key. The normal path pops only the value,
        // because lua_next needs the key to find the next entry.
        if (!good) {
            lua_pop(state, 2);
            return false;
        }
        lua_pop(state, 1);
    }
    // Checked after the loop because lua_next visits keys in no fixed order: { ages = ..., from =
    // ... } has to be refused whichever of the two is met first.
    if (!look.mAges.empty() && (look.mFrom >= 0 || look.mTo >= 0)) {
        refusal = Format("%s: a look has ages, or from and to, not both", call.c_str());
        return false;
    }
    return true;
}

// Counts positional entries only, so { a, b, from = x } still has length 2 and is a pair. The
// table test comes first because luaL_len raises an error on values without a length.
bool IsPairTable(lua_State* const state, const int at)
{
    return lua_istable(state, at) && luaL_len(state, at) == 2;
}

// The value on the top of the stack as one item or a list of items (a list when its element 1 is
// a table); `readOne` reads the item at a stack index. A value that is not a table is `bad`.
template <class ReadOne>
bool ReadOneOrList(lua_State* const state, const std::string& bad, ReadOne readOne,
                   std::string& refusal)
{
    if (!lua_istable(state, -1)) {
        refusal = bad;
        return false;
    }
    // The first element decides the form: in { "a", "b" } it is a string, so the whole table is
    // one item; in { { "a", "b" }, { "c", "d" } } it is a table, so the value is a list. An empty
    // table has nil there and goes to readOne as a single item, where the pair test refuses it.
    lua_rawgeti(state, -1, 1);
    const bool isList = lua_istable(state, -1);
    lua_pop(state, 1);
    if (!isList)
        return readOne(-1);
    const lua_Integer count = luaL_len(state, -1);
    // Stops at the first bad item. Items read before it stay in the caller's vector, which does no
    // harm because TraitBody declares nothing after a failed read.
    for (lua_Integer k = 1; k <= count; ++k) {
        lua_rawgeti(state, -1, k);
        // readOne has to leave the stack as it found it, or the pop below would remove the wrong
        // value.
        const bool good = readOne(-1);
        lua_pop(state, 1);
        if (!good)
            return false;
    }
    return true;
}

// One pair or a list of pairs, on the top of the stack.
bool ScriptReplacements(lua_State* const state, const std::string& call, const std::string& name,
                        std::vector<VHModUnitPair>& pairs, std::string& refusal)
{
    // Built up front because two places use it: ReadOneOrList for a value that is no table, and
    // readPair for a table that is no pair.
    const std::string bad = Format("%s(\"%s\"): replace_unit is a pair of units, the replaced one "
                                   "and the one in its place, or a list of such pairs",
                                   call.c_str(), name.c_str());
    const std::string context = call + "(): replace_unit";
    auto readPair = [&](const int at) {
        if (!IsPairTable(state, at)) {
            refusal = bad;
            return false;
        }
        // readPair is called with -1, which stops naming the pair as soon as its first element is
        // pushed; the absolute index keeps the second read on the same table.
        const int table = lua_absindex(state, at);
        VHModUnitPair pair;
        lua_rawgeti(state, table, 1);
        bool good = ScriptUnitClass(state, -1, context, pair.first, refusal);
        lua_pop(state, 1);
        // The second unit is read only when the first was good, so the refusal keeps the text of
        // the first failure.
        if (good) {
            lua_rawgeti(state, table, 2);
            good = ScriptUnitClass(state, -1, context, pair.second, refusal);
            lua_pop(state, 1);
        }
        if (good)
            pairs.push_back(pair);
        return good;
    };
    return ReadOneOrList(state, bad, readPair, refusal);
}

// One look or a list of looks, on the top of the stack.
bool ScriptLooks(lua_State* const state, const std::string& call, const std::string& name,
                 std::vector<VHModLook>& looks, std::string& refusal)
{
    const std::string bad =
        Format("%s(\"%s\"): look_of is a unit and its look, { \"b  House\", \"x House - Asian\", "
               "from = vh.epochs.middle }, or a list of such",
               call.c_str(), name.c_str());
    const std::string context = call + "(): look_of";
    auto readLook = [&](const int at) {
        if (!IsPairTable(state, at)) {
            refusal = bad;
            return false;
        }
        const int table = lua_absindex(state, at);
        VHModLook look;
        lua_rawgeti(state, table, 1);
        bool good = ScriptUnitClass(state, -1, context, look.mUnit, refusal);
        lua_pop(state, 1);
        if (good) {
            lua_rawgeti(state, table, 2);
            good = ScriptUnitClass(state, -1, context, look.mLook, refusal);
            lua_pop(state, 1);
        }
        // The pair table also carries the named keys, so the same table is read a second time for
        // from, to and ages. The short circuit keeps an earlier refusal from being overwritten.
        good = good && ScriptLookAges(state, table, context, look, refusal);
        if (good)
            looks.push_back(look);
        return good;
    };
    return ReadOneOrList(state, bad, readLook, refusal);
}

// A tag argument: a string whose key holds a byte other than "_".
bool ScriptTag(lua_State* const state, const int index, const char* const call, std::string& tag,
               std::string& refusal)
{
    // The value must already be known to be a string, since a null result here could not go into a
    // std::string. The callers make sure of it with luaL_checkstring or a type test.
    tag = lua_tostring(state, index);
    const std::string key = VHModTagKey(tag);
    // The test is on the key, not on the text the script wrote: an empty key and a key of "_"
    // alone both give npos and are refused. The tag goes out as written.
    if (key.find_first_not_of('_') == std::string::npos) {
        refusal = Format("%s: a tag has a letter or a digit", call);
        return false;
    }
    return true;
}

// Walks an option table and calls read with the key while the value is on the top of the stack.
// The table index must be absolute, and read must leave the stack balanced, because the key below
// the value drives lua_next.
bool EachOption(lua_State* const state, const int table,
                const std::function<bool(const std::string&)>& read)
{
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        // A key that is not a string is passed on as an empty string, so positional entries end up
        // in the reader's branch for unknown options and are refused, not ignored.
        const std::string key =
            lua_type(state, -2) == LUA_TSTRING ? lua_tostring(state, -2) : std::string();
        if (!read(key)) {
            lua_pop(state, 2);
            return false;
        }
        lua_pop(state, 1);
    }
    return true;
}

} // namespace VHModCivScript

namespace {

using namespace VHModCivScript;

// Collects all options before the one call that declares the trait, so a mistake in any option
// means VHModDeclareTrait is not reached. The rule check comes before the options are read.
int TraitBody(lua_State* const state, std::string& refusal)
{
    const std::string name = lua_tostring(state, 1);
    if (!MayDeclare("vh.trait()", refusal))
        return kRefused;
    std::vector<VHModUnitPair> replacements;
    std::vector<VHModLook> looks;
    std::vector<std::string> tags;
    const bool read = EachOption(state, 2, [&](const std::string& key) {
        if (key == "replace_unit")
            return ScriptReplacements(state, "vh.trait", name, replacements, refusal);
        if (key == "look_of")
            return ScriptLooks(state, "vh.trait", name, looks, refusal);
        if (key != "tags") {
            refusal =
                Format("vh.trait(\"%s\"): a trait has no \"%s\" (replace_unit, look_of, tags)",
                       name.c_str(), key.c_str());
            return false;
        }
        // A bare string is not accepted: tags = "north" is refused, tags = { "north" } is read.
        bool good = lua_istable(state, -1);
        if (!good)
            refusal = Format("vh.trait(\"%s\"): tags is a list of tags", name.c_str());
        const lua_Integer count = good ? luaL_len(state, -1) : 0;
        for (lua_Integer k = 1; good && k <= count; ++k) {
            lua_rawgeti(state, -1, k);
            std::string tag;
            // An exact type test, because lua_tostring would also accept a number and turn it into
            // text.
            if (lua_type(state, -1) != LUA_TSTRING) {
                refusal = Format("vh.trait(\"%s\"): tags is a list of tags", name.c_str());
                good = false;
            } else {
                good = ScriptTag(state, -1, "vh.trait(): tags", tag, refusal);
            }
            if (good)
                tags.push_back(tag);
            lua_pop(state, 1);
        }
        return good;
    });
    if (!read)
        return kRefused;
    // VHModDeclareTrait gives only the bare reason; the call and the trait's name are put in front
    // of it here.
    std::string why;
    if (!VHModDeclareTrait(RunningModId(), name, replacements, looks, tags, why)) {
        refusal = Format("vh.trait(\"%s\"): %s", name.c_str(), why.c_str());
        return kRefused;
    }
    return 0;
}

// TraitBody reads argument 1 as a string and walks argument 2 as a table without testing either,
// so both checks have to stay here.
int Trait(lua_State* const state)
{
    luaL_checkstring(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    return VHModData::Run(state, &TraitBody);
}

// The object's own block is left unwritten; the trait's name is kept as a Lua string in its single
// user value. Lua's collector therefore frees everything and no __gc is needed. Setting the user
// value pops the string, which leaves the object on top for the metatable.
void PushTagObject(lua_State* const state, const std::string& traitName)
{
    lua_newuserdatauv(state, 4, 1);
    lua_pushlstring(state, traitName.data(), traitName.size());
    lua_setiuservalue(state, -2, 1);
    luaL_setmetatable(state, kTagMeta);
}

// Copies the name before the pop, because the pointer from lua_tostring is only sure to hold while
// the string is on the stack or otherwise referenced.
std::string TagObjectTrait(lua_State* const state, const int index)
{
    lua_getiuservalue(state, index, 1);
    const char* const text = lua_tostring(state, -1);
    const std::string name = text != nullptr ? text : "";
    lua_pop(state, 1);
    return name;
}

int CivilizationTagBody(lua_State* const state, std::string& refusal)
{
    std::string tag;
    if (!ScriptTag(state, 1, "vh.civilization_tag()", tag, refusal) ||
        !MayDeclare("vh.civilization_tag()", refusal))
        return kRefused;
    // The object stands for the trait that this mod's id and the tag lead to; the replace_unit and
    // look_of methods below add their entries to that trait.
    PushTagObject(state, VHModTagTrait(RunningModId(), tag));
    return 1;
}

int CivilizationTag(lua_State* const state)
{
    luaL_checkstring(state, 1);
    return VHModData::Run(state, &CivilizationTagBody);
}

int TagReplaceUnitBody(lua_State* const state, std::string& refusal)
{
    const std::string context = "civilization_tag:replace_unit(from, to)";
    long from = -1;
    long to = -1;
    // Arguments start at 2 because 1 is the tag object. The units are resolved before the
    // declaration rules are checked, so a wrong unit is reported first.
    if (!ScriptUnitClass(state, 2, context, from, refusal) ||
        !ScriptUnitClass(state, 3, context, to, refusal) ||
        !MayDeclare("civilization_tag:replace_unit()", refusal))
        return kRefused;
    std::string why;
    if (!VHModAddTraitReplacement(RunningModId(), TagObjectTrait(state, 1), from, to, why)) {
        refusal = "civilization_tag:replace_unit(): " + why;
        return kRefused;
    }
    // Leaves the tag object alone on the stack and returns it, so calls can be chained:
    // tag:replace_unit(a, b):look_of(c, d).
    lua_settop(state, 1);
    return 1;
}

int TagReplaceUnit(lua_State* const state)
{
    // This check is what lets the body read user value 1 of the object without testing its type.
    // The same holds for look_of.
    luaL_checkudata(state, 1, kTagMeta);
    return VHModData::Run(state, &TagReplaceUnitBody);
}

int TagLookOfBody(lua_State* const state, std::string& refusal)
{
    const std::string context =
        "civilization_tag:look_of(unit, look, { from = ..., to = ... } or { ages = { ... } })";
    VHModLook look;
    if (!ScriptUnitClass(state, 2, context, look.mUnit, refusal) ||
        !ScriptUnitClass(state, 3, context, look.mLook, refusal))
        return kRefused;
    // The options may be left out or nil. ScriptLookAges is then not run, and the look keeps
    // whatever age fields VHModLook starts with.
    if (!lua_isnoneornil(state, 4)) {
        if (!lua_istable(state, 4)) {
            refusal = context + ": the options are a table";
            return kRefused;
        }
        if (!ScriptLookAges(state, 4, context, look, refusal))
            return kRefused;
    }
    if (!MayDeclare("civilization_tag:look_of()", refusal))
        return kRefused;
    std::string why;
    if (!VHModAddTraitLook(RunningModId(), TagObjectTrait(state, 1), look, why)) {
        refusal = "civilization_tag:look_of(): " + why;
        return kRefused;
    }
    lua_settop(state, 1);
    return 1;
}

int TagLookOf(lua_State* const state)
{
    luaL_checkudata(state, 1, kTagMeta);
    return VHModData::Run(state, &TagLookOfBody);
}

// Raises a Lua error when argument 1 is not a player object, so it belongs in the entry functions
// and not in a body. Most entries call it for the check alone and let the body read the number
// again through HeldNumberOf.
int64_t PlayerNumber(lua_State* const state)
{
    int64_t number = 0;
    std::memcpy(&number, luaL_checkudata(state, 1, kPlayerMeta), sizeof number);
    return number;
}

// The number a player object (checked by its entry) holds.
int64_t HeldNumberOf(lua_State* const state)
{
    int64_t number = 0;
    // There is no type check here: for a value that is not userdata the pointer would be null, so
    // PlayerNumber must have run on the same argument first.
    std::memcpy(&number, lua_touserdata(state, 1), sizeof number);
    return number;
}

int PlayerBody(lua_State* const state, std::string& refusal)
{
    int whole = 0;
    // The type is tested first because lua_tointegerx would also convert the string "3". 3 and 3.0
    // set whole to 1 and pass; 3.5 and "3" leave it 0 and are refused.
    const lua_Integer number =
        lua_type(state, 1) == LUA_TNUMBER ? lua_tointegerx(state, 1, &whole) : 0;
    if (whole == 0 || number < -2147483648LL || number > 2147483647LL) {
        refusal = Format("%s is a whole number, not a %s", "vh.player(n): a player's number",
                         luaL_typename(state, 1));
        return kRefused;
    }
    // The reverse of the declarations' rule. There is no cosmetic check in this function, so a
    // cosmetic mod can still get a player and ask about it; only the methods that change something
    // refuse it.
    if (VHModScriptIsFirstRun()) {
        refusal = Format("vh.player(%d) while the mod's scripts first run: a player is a game's, "
                         "asked from a handler",
                         static_cast<int>(number));
        return kRefused;
    }
    // An unknown player gives nil and not an error, so a script can test the result before using
    // it.
    if (!VHModHasPlayer(static_cast<long>(number))) {
        lua_pushnil(state);
        return 1;
    }
    // The object holds the player's number and no pointer, so nothing in it can dangle; the
    // methods pass the number on with each call. int64_t keeps the stored size the same whatever
    // the width of long.
    void* const object = lua_newuserdatauv(state, sizeof(int64_t), 0);
    const int64_t held = number;
    std::memcpy(object, &held, sizeof held);
    luaL_setmetatable(state, kPlayerMeta);
    return 1;
}

int Player(lua_State* const state)
{
    return VHModData::Run(state, &PlayerBody);
}

// A plain question with no refusal to report, so it does without Run and a separate body. The
// tag's text stays valid during the call because the string remains on the stack at index 2.
int PlayerHasTag(lua_State* const state)
{
    const int64_t number = PlayerNumber(state);
    const char* const tag = luaL_checkstring(state, 2);
    bool has = false;
    {
        has = VHModPlayerHasTag(static_cast<long>(number), tag);
    }
    lua_pushboolean(state, has ? 1 : 0);
    return 1;
}

// add_tag and give_trait: a string argument, the cosmetic rule, the change.
template <bool isTag>
int PlayerChangeBody(lua_State* const state, std::string& refusal)
{
    const char* const call = isTag ? "player:add_tag()" : "player:give_trait()";
    const int64_t number = HeldNumberOf(state);
    const std::string text = lua_tostring(state, 2);
    if (!NotCosmetic(call, refusal))
        return kRefused;
    std::string why;
    // A trait is looked for together with the running mod's id, while a tag is passed without one.
    const bool done =
        isTag ? VHModAddPlayerTag(static_cast<long>(number), text, why)
              : VHModGivePlayerTrait(static_cast<long>(number), RunningModId(), text, why);
    if (!done) {
        refusal = Format("%s: %s (the handler of %s)", call, why.c_str(), HandlerEvent());
        return kRefused;
    }
    return 0;
}

template <bool isTag>
int PlayerChange(lua_State* const state)
{
    PlayerNumber(state);
    luaL_checkstring(state, 2);
    return VHModData::Run(state, &PlayerChangeBody<isTag>);
}

int PlayerReplaceUnitBody(lua_State* const state, std::string& refusal)
{
    const int64_t number = HeldNumberOf(state);
    const std::string context = "player:replace_unit(from, to)";
    long from = -1;
    long to = -1;
    // The units come first and the cosmetic rule last, so a cosmetic mod with a wrong unit name is
    // told about the name.
    if (!ScriptUnitClass(state, 2, context, from, refusal) ||
        !ScriptUnitClass(state, 3, context, to, refusal) ||
        !NotCosmetic("player:replace_unit()", refusal))
        return kRefused;
    std::string why;
    if (!VHModReplacePlayerUnit(static_cast<long>(number), from, to, why)) {
        refusal = Format("%s: %s (the handler of %s)", "player:replace_unit()", why.c_str(),
                         HandlerEvent());
        return kRefused;
    }
    return 0;
}

int PlayerReplaceUnit(lua_State* const state)
{
    PlayerNumber(state);
    return VHModData::Run(state, &PlayerReplaceUnitBody);
}

int PlayerGiveResourceBody(lua_State* const state, std::string& refusal)
{
    const char* const call = "player:give_resource(kind, amount)";
    int wholeKind = 0;
    int wholeAmount = 0;
    const lua_Integer kind = lua_tointegerx(state, 2, &wholeKind);
    const lua_Integer amount = lua_tointegerx(state, 3, &wholeAmount);
    // All the number tests are made together and share one text. 2.5 fails as not whole and "2" as
    // not a number; a negative amount such as -50 passes here and is left to
    // VHModGivePlayerResource. The range check keeps the casts to long exact even where long has
    // 32 bits.
    if (lua_type(state, 2) != LUA_TNUMBER || lua_type(state, 3) != LUA_TNUMBER || wholeKind == 0 ||
        wholeAmount == 0 || kind < -2147483648LL || kind > 2147483647LL || amount < -2147483648LL ||
        amount > 2147483647LL) {
        refusal = Format("%s: the kind and the amount are whole numbers", call);
        return kRefused;
    }
    if (!NotCosmetic("player:give_resource()", refusal))
        return kRefused;
    std::string why;
    if (!VHModGivePlayerResource(static_cast<long>(HeldNumberOf(state)), static_cast<long>(kind),
                                 static_cast<long>(amount), why)) {
        refusal = Format("%s: %s (the handler of %s)", call, why.c_str(), HandlerEvent());
        return kRefused;
    }
    return 0;
}

int PlayerGiveResource(lua_State* const state)
{
    PlayerNumber(state);
    return VHModData::Run(state, &PlayerGiveResourceBody);
}

// A technology id argument: a whole number in the signed 32-bit range.
bool TechnologyArgument(lua_State* const state, long& technology, std::string& refusal)
{
    int whole = 0;
    // Index 2, because 1 is the player object. 7 and 7.0 both give 7, while "7" and 7.5 are
    // refused.
    const lua_Integer id = lua_tointegerx(state, 2, &whole);
    if (lua_type(state, 2) != LUA_TNUMBER || whole == 0 || id < -2147483648LL ||
        id > 2147483647LL) {
        refusal =
            Format("%s is a whole number, not a %s", "a technology's id", luaL_typename(state, 2));
        return false;
    }
    technology = static_cast<long>(id);
    return true;
}

// One body for both questions: the lookup fills both flags and the template argument picks the one
// to return. Nothing is changed, so cosmetic mods may ask as well.
template <bool isResearched>
int PlayerTechnologyStateBody(lua_State* const state, std::string& refusal)
{
    const char* const method = isResearched ? "researched" : "tech_shown";
    long technology = 0;
    if (!TechnologyArgument(state, technology, refusal))
        return kRefused;
    bool researched = false;
    bool shown = false;
    // A technology the player does not have is an error and not false, so a script can't mistake a
    // wrong id for "not researched".
    if (!VHModGetTechnologyState(static_cast<long>(HeldNumberOf(state)), technology, researched,
                                 shown)) {
        refusal = Format("player:%s(%d): the player has no technology of that id", method,
                         static_cast<int>(technology));
        return kRefused;
    }
    lua_pushboolean(state, (isResearched ? researched : shown) ? 1 : 0);
    return 1;
}

template <bool isResearched>
int PlayerTechnologyState(lua_State* const state)
{
    PlayerNumber(state);
    return VHModData::Run(state, &PlayerTechnologyStateBody<isResearched>);
}

template <bool show>
int PlayerShowTechBody(lua_State* const state, std::string& refusal)
{
    const char* const call = show ? "player:show_tech()" : "player:hide_tech()";
    long technology = 0;
    // The id is read first, because the refusal further down prints it.
    if (!TechnologyArgument(state, technology, refusal) || !NotCosmetic(call, refusal))
        return kRefused;
    std::string why;
    if (!VHModShowTechnology(static_cast<long>(HeldNumberOf(state)), technology, show, why)) {
        refusal = Format("%s of %d: %s (the handler of %s)", call, static_cast<int>(technology),
                         why.c_str(), HandlerEvent());
        return kRefused;
    }
    return 0;
}

template <bool show>
int PlayerShowTech(lua_State* const state)
{
    PlayerNumber(state);
    return VHModData::Run(state, &PlayerShowTechBody<show>);
}

int PlayerConvertUnitsBody(lua_State* const state, std::string& refusal)
{
    const std::string context = "player:convert_units(from, to)";
    long from = -1;
    long to = -1;
    if (!ScriptUnitClass(state, 2, context, from, refusal) ||
        !ScriptUnitClass(state, 3, context, to, refusal) ||
        !NotCosmetic("player:convert_units()", refusal))
        return kRefused;
    std::string why;
    if (!VHModConvertUnits(static_cast<long>(HeldNumberOf(state)), from, to, why)) {
        // The message shows the resolved unit numbers, so a script that passed names sees the
        // numbers they led to.
        refusal = Format("player:convert_units(%ld, %ld): %s (the handler of %s)", from, to,
                         why.c_str(), HandlerEvent());
        return kRefused;
    }
    return 0;
}

int PlayerConvertUnits(lua_State* const state)
{
    PlayerNumber(state);
    return VHModData::Run(state, &PlayerConvertUnitsBody);
}

// A function and not a plain table, because "number" has to be read out of the object itself.
// Every other key is looked up in the metatable's "methods" table, and an unknown one gives nil.
int PlayerIndex(lua_State* const state)
{
    const int64_t number = PlayerNumber(state);
    const char* const key = luaL_checkstring(state, 2);
    if (std::strcmp(key, "number") == 0) {
        lua_pushinteger(state, static_cast<lua_Integer>(number));
        return 1;
    }
    // Three values are pushed but only the top one is returned; Lua discards the rest when the
    // function ends.
    luaL_getmetatable(state, kPlayerMeta);
    lua_getfield(state, -1, "methods");
    lua_getfield(state, -1, key);
    return 1;
}

// Expects the receiving table on the top of the stack and leaves it there: the function is pushed
// above it, which makes the table -2, and lua_setfield pops the function.
void SetFunction(lua_State* const state, const char* const name, const lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, -2, name);
}

} // namespace

// Expects the table that receives the functions on the top of the stack. Each block below must pop
// what it pushed, so that the table is on top again for the next step and for the builder at the
// end.
void VHModScriptAddCivilizations(lua_State* const state)
{
    SetFunction(state, "trait", &Trait);
    SetFunction(state, "civilization_tag", &CivilizationTag);
    SetFunction(state, "player", &Player);
    // The result is 0 when the name is already registered in this Lua state, and the methods are
    // then not built again. The metatable is pushed either way, which is why the pop stands
    // outside the if.
    if (luaL_newmetatable(state, kTagMeta) != 0) {
        lua_newtable(state);
        SetFunction(state, "replace_unit", &TagReplaceUnit);
        SetFunction(state, "look_of", &TagLookOf);
        // Tag objects have no computed fields, so a plain method table is enough as __index.
        lua_setfield(state, -2, "__index");
    }
    lua_pop(state, 1);
    if (luaL_newmetatable(state, kPlayerMeta) != 0) {
        lua_newtable(state);
        SetFunction(state, "has_tag", &PlayerHasTag);
        SetFunction(state, "add_tag", &PlayerChange<true>);
        SetFunction(state, "give_trait", &PlayerChange<false>);
        SetFunction(state, "replace_unit", &PlayerReplaceUnit);
        SetFunction(state, "give_resource", &PlayerGiveResource);
        SetFunction(state, "researched", &PlayerTechnologyState<true>);
        SetFunction(state, "tech_shown", &PlayerTechnologyState<false>);
        SetFunction(state, "hide_tech", &PlayerShowTech<false>);
        SetFunction(state, "show_tech", &PlayerShowTech<true>);
        SetFunction(state, "convert_units", &PlayerConvertUnits);
        // PlayerIndex finds the methods under this name, so the two strings must agree.
        lua_setfield(state, -2, "methods");
        SetFunction(state, "__index", &PlayerIndex);
    }
    lua_pop(state, 1);
    VHModScriptAddCivilizationBuilder(state);
}
