// Replacement files: a glTF model (".glb" before ".gltf") or a PNG image beside an engine asset of
// the same base name on a search path wins over the engine file. It is converted in memory into
// the engine format and handed back as a memory file carrying the engine file's name. A
// replacement that reads but cannot be converted is reported once in the verification-failure
// form (the program goes on) and the engine's own file of that name is looked up in its place, so
// that a refused replacement never changes what the game loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ESResult.h"
#include "UString.h"

class FSFileSpec;
class FSPath;

// The directory (up to and including the last '/' or '\', possibly empty) and the base name (the
// rest without everything from its last '.') of a name.
void GESplitName(const UString& name, std::string& directory, std::string& base);
// True when the path holds the file and every byte of it was read.
bool GEReadFromPath(FSPath* path, const std::string& name, std::vector<uint8_t>& bytes);
// The buffer lookup of a glTF conversion: context is a GEBufferContext. Only plain relative names
// are read: no "..", no leading separator, no ':' (drive or scheme) and no wildcard.
bool GEResolveBuffer(void* context, const std::string& uri, std::vector<uint8_t>& bytes);
// A new memory file (the caller's), open for reading, over a copy of the bytes, named name.
FSFileSpec* GEMemoryFile(const std::vector<uint8_t>& bytes, const std::string& name);
// The requested file itself on the path, replacements not looked for.
ESResult GEFindEngineFile(FSPath* path, const UString& name, FSFileSpec*& file);
// A replacement that cannot be used ("<file>: <reason>"), reported once in the process; the
// report says the engine's own file is tried instead.
void GEReportRefusedReplacement(const std::string& text);

struct GEBufferContext
{
    FSPath* mPath;
    std::string mDirectory;
};
