// The readers that the script functions of traits, civilization tags, civilization-builder
// categories and premade civilizations share: the declaration rules, units, epochs, tags, and the
// replace_unit and look_of values of a trait or a power.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VHModCivilizations.h"

struct lua_State;

namespace VHModCivScript {

extern const char kCosmetic[];

std::string RunningModId();
// The first-run and cosmetic rules of a declaration named `call`.
bool MayDeclare(const char* call, std::string& refusal);
bool ScriptEpoch(lua_State* state, int index, long& stableID, std::string& refusal);
// A tag argument: a string whose key holds a byte other than "_".
bool ScriptTag(lua_State* state, int index, const char* call, std::string& tag,
               std::string& refusal);
// The value on the top of the stack: one pair or a list of pairs of units; one look or a list.
bool ScriptReplacements(lua_State* state, const std::string& call, const std::string& name,
                        std::vector<VHModUnitPair>& pairs, std::string& refusal);
bool ScriptLooks(lua_State* state, const std::string& call, const std::string& name,
                 std::vector<VHModLook>& looks, std::string& refusal);

// Reads each key of the options table at the stack index, in Lua's order, with the key's value on
// the top of the stack (a key that is no string reads as ""); stops at the first false.
bool EachOption(lua_State* state, int table, const std::function<bool(const std::string&)>& read);

} // namespace VHModCivScript

// vh.civ_builder.category with category:power, vh.add_civilization, vh.civilization,
// vh.has_civilization and civilization:tag, set on the global vh at the top of the stack.
void VHModScriptAddCivilizationBuilder(lua_State* state);
