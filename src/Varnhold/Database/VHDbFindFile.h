// The lookup of database table files: a running mod's changed image first, then a table's text form
// (compiled into the image its .dat would hold) anywhere on the search path, then the .dat itself.
#pragma once

#include "ESResult.h"

#include <cstdint>
#include <vector>

class FSFileSpec;
class FSPath;
class UString;

// Serves a running mod's changed image of a table (by the stem of `name`) as a new memory file in
// `file`; false when no mod runs or the table is unchanged. Installed by the mod system; null: none.
typedef bool (*VHDbModTableFinder)(const UString& name, FSFileSpec*& file);
extern VHDbModTableFinder gVHDbModTableFinder;

// The lookup every table reader uses. keseOK with `file` set to a new file spec that the caller opens,
// reads and deletes; otherwise the search path's not-found result. A text form that cannot be read or
// compiled is shown and stops the program.
ESResult VHDbFindFile(FSPath* path, const UString& name, FSFileSpec*& file);

// The same without mod-changed tables.
ESResult VHDbFindBaseFile(FSPath* path, const UString& name, FSFileSpec*& file);

// The whole base image of a table (text form compiled, else the .dat); false when it cannot be had.
bool VHDbReadBaseFile(FSPath* path, const UString& name, std::vector<uint8_t>& bytes);

// Whether `name` is in the Data folder of one of a mod's root folders (each ending in a backslash) or
// on `path`.
bool VHDbHasModTable(FSPath* path, const std::vector<UString>& modRoots, const char* name);

// One table reader of a native mod module, in the registry's list (latest registration first).
struct VHDbModTableReader
{
    const char* tableName; // null: the entry reads no table
    ESResult (*read)(FSFileSpec* file);
    const VHDbModTableReader* next;
};

// Runs the registered table readers: each table once, in the order of its first registration, by the
// reader registered last for it. A table not found or not read stops the program.
void VHDbLoadModTables(FSPath* path, const VHDbModTableReader* head);
