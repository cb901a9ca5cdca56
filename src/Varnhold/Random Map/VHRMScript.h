// The reader of the .rmv script language: lines of tokens (blanks, tabs, line feeds and commas
// separate; parentheses group), "//" comments, the preprocessor (#define, #if, #elif, #else,
// #endif, #include), named values ("map types") replaced in every line, value lists with the
// random expressions Between and OneOf, and the flat conditions of #if. The attributes the lines
// set are VHRMAttributes.h's. The tables are process-wide: one script is read at a time, on the
// thread that makes the map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UString.h"

class VHRandomMap;

// The value kinds of attributes and expressions.
constexpr int64_t kVHRMDirective = 0;
constexpr int64_t kVHRMIntegerList = 100;
constexpr int64_t kVHRMRealList = 101;
// A list element that could not be read.
constexpr int64_t kVHRMUnreadable = -1163005939;
// The longest line; a longer one is read as several lines.
constexpr unsigned long kVHRMLineLength = 511;
// The most script files open inside one another.
constexpr unsigned long kVHRMIncludeDepth = 16;
// The most script files one read opens in all (a script that includes another twice, which
// includes another twice, and so on, would otherwise read without end).
constexpr unsigned long kVHRMMaxScriptReads = 256;

// The directive tokens and the two header lines that only the list of maps reads.
constexpr int64_t kVHRMDefine = 10;
constexpr int64_t kVHRMIf = 11;
constexpr int64_t kVHRMElif = 12;
constexpr int64_t kVHRMElse = 13;
constexpr int64_t kVHRMEndif = 14;
constexpr int64_t kVHRMInclude = 15;
constexpr int64_t kVHRMUseMapGenerator = 1104;
constexpr int64_t kVHRMStringTableID = 1106;

// How a script's text is found: true with the whole text of the script of that name (without
// ".rmv"). The program's loader looks in the running mods' "Random Map Scripts" folders, then in
// the record's script folder.
typedef bool (*VHRMScriptLoader)(const VHRandomMap& map, const UString& name, std::string& text);
bool VHRMLoadScriptFile(const VHRandomMap& map, const UString& name, std::string& text);
// Installs a loader (tests and the fuzz target read scripts from memory); null goes back to the
// program's.
void VHRMSetScriptLoader(VHRMScriptLoader loader);

// Reads the script of that name into the record, line by line; a script that cannot be found is
// skipped. An #include of a script that is being read, or one that nests deeper than
// kVHRMIncludeDepth files or beyond kVHRMMaxScriptReads in all, is a script error and is not
// read.
void VHRMReadScript(VHRandomMap* map, const UString& name);
// Reads the lines of a script's text as the script `name`.
void VHRMReadScriptText(VHRandomMap* map, const UString& name, const std::string& text);
// Interprets one line; overridable (simulation): it calls through its slot, which starts at the
// Body.
void VHRMParseLine(VHRandomMap* map, const UString& line);
void VHRMParseLineBody(VHRandomMap* map, const UString& line);
// A flat condition: 1 or 0, or the number of a lone number.
int64_t VHRMEvaluateCondition(VHRandomMap* map, const UString& text);
// Between(min, max) or OneOf(n1, n2, ...): kind kVHRMIntegerList writes an int64_t (size 8),
// kVHRMRealList a float (size 4); on an error or another size `out` is unchanged.
void VHRMEvaluateExpression(VHRandomMap* map, const UString& token, int64_t kind, void* out,
                            unsigned long size);
// A value list; the output is emptied first. An element that cannot be read stays
// kVHRMUnreadable (as a float for a real list).
void VHRMParseLongList(VHRandomMap* map, const UString& text, std::vector<int64_t>& values);
void VHRMParseFloatList(VHRandomMap* map, const UString& text, std::vector<float>& values);
// Replaces every token that is exactly a map type's name by its text, once; the first token is
// exempt when it begins with "#" and exemptDirective is set.
void VHRMExpandMapTypes(const std::vector<UString>& in, std::vector<UString>& out,
                        bool exemptDirective);
// "%ld" into an int64_t for kind 100 and size 8, "%f" into a float for kind 101 and size 4; other
// combinations do nothing. Whether a number was read.
bool VHRMParseNumber(const UString& text, int64_t kind, void* out, unsigned long size);

// The tables; a name entered twice keeps its first value.
void VHRMAddMapType(const UString& name, const UString& text);
void VHRMAddDefine(const UString& name, int64_t token, int64_t type);
void VHRMAddKeyword(const UString& name, int64_t code);
void VHRMClearTables();
// 0 and the text when the map type exists, 3 when not.
int64_t VHRMGetMapType(const UString& name, UString& text);
// The keyword's code, 0 for a name that is no keyword.
int64_t VHRMGetKeyword(const UString& name);
// The attribute's token, or 0 and the unknown-attribute error.
int64_t VHRMGetAttributeToken(const UString& name);
// The attribute's type, 0 when unknown.
int64_t VHRMGetAttributeType(const UString& name);
// Empties the stack of conditional blocks.
void VHRMClearIfStack();

// The script errors since the last VHRMClearScriptErrors, each one line naming the innermost file
// and line; printed on the standard output as well while gVHRMReportErrors is set.
const std::vector<UString>& VHRMGetScriptErrors();
void VHRMClearScriptErrors();
void VHRMScriptError(const char* format, ...) __attribute__((format(printf, 1, 2)));
extern bool gVHRMReportErrors;
