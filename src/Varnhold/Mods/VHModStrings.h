// Mod texts: the start-up language file and each running mod's Strings files replace game texts
// by key and add new strings, which the game reads through UResourceFile's text hook. A new string
// of a simulation mod counts up after the built-in table, one of a cosmetic mod (and an interface
// text) down from 65534; a "key #number" line asks for its own number. Strings files are UTF-8 and
// their texts are kept in the game's text encoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "VHMod.h"

class UWideString;

// The highest id a text may have.
constexpr long kVHModLastStringID = 65534;

// Reads the lines of a Strings file's bytes into `texts` (key -> text) and `numbers` (key ->
// number); bad lines go to the mods log under `shown` with their line numbers.
void VHModParseStrings(const char* bytes, size_t size, const std::string& shown,
                       std::map<std::string, std::string>& texts,
                       std::map<std::string, long>& numbers);
// The same for a file; false when it cannot be opened.
bool VHModReadStringsFile(const std::string& path, const std::string& shown,
                          std::map<std::string, std::string>& texts,
                          std::map<std::string, long>& numbers);
// Reads the mod's Strings files (English, then the game's language) from `folder` (ending in "\";
// empty: the mod's own folder).
void VHModReadStrings(const VHMod& mod, const std::string& folder = "");
// Sets the text of a key, giving it a new id of the kind when it has none; the id, or -1 when no
// id is left.
long VHModSetTextOfKind(const std::string& key, const std::string& text, bool simulation);
long VHModSetInterfaceText(const std::string& key, const std::string& text);
// The id of a key (a built-in text's key or a mod's new string), or -1.
long VHModFindString(const std::string& key);
// The key of a built-in text or of a mod's new string, or "".
std::string VHModGetStringKey(long id);
bool VHModIsNewString(long id);
// The override hook: the mod's or the language file's text of the id.
bool VHModGetText(long id, UWideString& text);
// UTF-8 in the game's text encoding; "?" for each character it cannot hold or that is malformed.
std::string VHModGameText(const std::string& text);
// The data root's own text of a key (its Strings files, English then the game's language, read at
// the first call), or the key as given when it has none: the mod system's own messages.
std::string VHModGameString(const char* key);
// A text in the game's encoding as UTF-8, as scripts receive it.
std::string VHModScriptText(const char* text);
// Forgets the mods' texts and new strings; the language's texts and the hook stay.
void VHModClearStrings();
void VHModInstallTextHook();
void VHModRemoveTextHook();
