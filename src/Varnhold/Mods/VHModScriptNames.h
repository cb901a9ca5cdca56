// The names of a mod's script files: which files run by themselves (every "*.lua" of the mod's
// folder outside its top-level Data and Config folders), in which order, and which names a script
// may give to reach a file of its own mod.
#pragma once
#include <string>
#include <vector>

#include "VHMod.h"

// The name with every "\" made "/" and "A".."Z" made lower case, the form in which two names of
// one file compare equal.
std::string VHModScriptNormalName(const std::string& name);
// Whether `a` runs before `b`: their normal forms compared byte by byte, a prefix first; so
// "a.lua" runs before "a/x.lua" and "B.lua" after "a.lua".
bool VHModScriptNameLess(const std::string& a, const std::string& b);
// Whether a name given by a script stays inside the mod's folder: not empty, no "..", no ":" and
// not beginning with "\" or "/".
bool VHModScriptNameIsInside(const std::string& name);
// Adds the mod's "*.lua" files under `folder` (relative to the mod's folder, empty or ending in
// "\") to `names`, relative to the mod's folder with "\" between folders; names beginning with "."
// and, at the top, the folders Data and Config are skipped.
void VHModFindScripts(const VHMod& mod, const std::string& folder, std::vector<std::string>& names);
