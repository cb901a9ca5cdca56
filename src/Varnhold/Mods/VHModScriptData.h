// The scripts' view of the game database: a global for each of the 36 kinds of thing (unit,
// technology, button, ...) that finds rows by name, counts them and walks them; row objects that
// find their row again by its serial at every use, read and write its fields by name and are
// called with a block to change it; unmade things that a block with based_on makes into new rows;
// list objects over a row's list field or a field of several values; and vh.epochs, the epochs of
// the tech tree that scripts find by name, add, place and take out of the chain. Every change is
// made only during a mod's first run and lands in the table images of the mod database; a refused
// change leaves the images as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VHModTable.h"

struct lua_State;

struct VHModKind
{
    const char* mGlobal;
    const char* mTable;
};

constexpr size_t kVHModKindCount = 36;
extern const VHModKind kVHModKinds[kVHModKindCount];

// The metatables' names of the script objects.
inline constexpr const char* kVHModKindMeta = "vh.kind";
inline constexpr const char* kVHModUnmadeMeta = "vh.unmade";
inline constexpr const char* kVHModRowMeta = "vh.row";
inline constexpr const char* kVHModListMeta = "vh.list";

struct VHModRowObject
{
    VHModTable* mTable = nullptr;
    uint64_t mSerial = 0;
};

struct VHModListObject
{
    VHModTable* mTable = nullptr;
    uint64_t mSerial = 0;
    char mField[64] = {};
};

// Sets the kind globals, the script objects' metatables and vh.epochs on a new state whose
// global vh is set.
void VHModOpenDataAPI(lua_State* state);
// Forgets the roles the scripts set (when the scripts are closed).
void VHModForgetScriptRoles();

// The pieces the data API's files share. A function with a `refusal` gives false (or -1) with the
// text a script is refused with; none raises a Lua error, so that a C++ object in its frame is
// always destroyed. The functions of the Lua side raise the refusal once their work is done.
namespace VHModData {

// A host function's work: its number of results, or kRefused with `refusal` set.
constexpr int kRefused = -1;
using Body = int (*)(lua_State* state, std::string& refusal);
// Runs a body and raises its refusal as a Lua error after the body's frame is gone.
int Run(lua_State* state, Body body);
template <Body body>
int Entry(lua_State* const state)
{
    return Run(state, body);
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool IsTechTree(const VHModTable& table);
bool IsObjects(const VHModTable& table);
// The kind's global of the table, else its name.
std::string KindName(const VHModTable& table);
// kind "Name": the title at the front of a refusal about a row.
std::string ThingTitle(const VHModTable& table, size_t row);
// The first-run rule: false with the refusal naming the operation outside the first run.
bool FirstRun(const char* operation, std::string& refusal);
std::string RemovedText(const VHModTable& table);
void PushRow(lua_State* state, VHModTable* table, uint64_t serial);
// The row object at the index (null when it is none) and its row's index (-1 when removed).
VHModRowObject* ToRow(lua_State* state, int index);
long FindRow(const VHModRowObject& row);
// The row object at the index with its row found again; false with the refusal.
bool CheckRow(lua_State* state, int index, VHModRowObject*& object, long& row,
              std::string& refusal);
bool ToValue(lua_State* state, int index, const std::string& title, const std::string& key,
             VHModValue& value, std::string& refusal);
void PushValue(lua_State* state, const VHModValue& value);
// The string or number at the index as text; false with Lua's kind of argument refusal.
bool TextArgument(lua_State* state, int index, std::string& text, std::string& refusal);
long RowNumber(const VHModTable& table, size_t row, const char* field);

bool SameText(const std::string& a, const char* b);
bool IsOneOf(const std::string& name, const char* const* names, size_t count, bool anyCase);
bool IsEpochRow(const VHModTable& table, long row);
// The table's field that names its rows: "label", "mName" or none.
std::string NameField(const VHModTable& table);
// Names the API handles itself in place of the table's fields.
bool IsOwnValue(const VHModTable& table, long row, const std::string& name);
// The name a key stands for: the table's spelling (`spelled`), or the key itself for an own value
// or a name the table does not have.
std::string NameOf(const VHModTable& table, long row, const std::string& key, bool& spelled);
VHModTable* KindTable(long kind, std::string& refusal);
long KindOf(lua_State* state, int index, const char* meta);
std::string ArgumentText(lua_State* state, int index);
// The row a script argument names: a row object of the table or a name; -1 for no such name.
bool ArgumentRow(lua_State* state, int index, const VHModTable& table, long& row,
                 std::string& refusal);
bool UnitKind(const VHModTable& table, size_t row, long& type, long& category,
              std::string& refusal);
// The row of dbobjects a unit argument names: a name, a row object or a unit type.
bool ScriptUnitRow(lua_State* state, int index, const std::string& context, long& row,
                   std::string& refusal);

// Fields: one name of a row written by the per-field rules from the value at the stack index;
// the row object's reads and writes and its methods.
bool SetNamed(lua_State* state, VHModTable& table, size_t row, const std::string& key, int value,
              const std::string& title, std::string& refusal);
int RowGet(lua_State* state, std::string& refusal);
int RowSet(lua_State* state, std::string& refusal);
int RowName(lua_State* state, std::string& refusal);
int RowIndex(lua_State* state, std::string& refusal);
int RowRemove(lua_State* state, std::string& refusal);

// Epochs.
VHModTable* TechTree(std::string& refusal);
bool EpochField(const VHModTable& table, size_t row, const char* field, long& number,
                std::string& refusal);
bool SetEpochField(VHModTable& table, size_t row, const char* field, long number,
                   std::string& refusal);
// The row index of the epoch at the stack index, or -1; false for a removed row.
bool TestEpoch(lua_State* state, int index, long& row, std::string& refusal);
void PushEpochOf(lua_State* state, VHModTable& table, long number);
std::string EpochScriptName(const VHModTable& table, size_t row);
int EpochAfter(lua_State* state);
int EpochBefore(lua_State* state);
int EpochRemove(lua_State* state);
void PushList(lua_State* state, VHModTable* table, uint64_t serial, const std::string& field);
void OpenLists(lua_State* state);
void OpenEpochs(lua_State* state);

inline constexpr const char* kEpochGiven = "an epoch is given as itself, as vh.epochs.bronze";

} // namespace VHModData
