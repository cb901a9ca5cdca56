/*
 * Keeps replacement and added game texts by string id and answers the game's text lookups from
 * them. Strings files are parsed into two maps, texts by key and wanted numbers by key; each key
 * is then resolved to an id and its text stored already converted to the game's encoding. The
 * installed hook reads those stores, a mod's text before the language file's. Ids for new keys
 * come from two counters that run towards each other, so the two kinds of mod do not shift each
 * other's numbers. Keys are lower-cased before they are stored or looked up.
 */
#include "VHModManager.h"

#include "VHModStrings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "PlatCodePage.h"
#include "PlatFile.h"
#include "PlatGameText.h"
#include "PlatPath.h"
#include "UResourceFile.h"
#include "UResourceStrings.h"
#include "UWideString.h"
#include "VHModLanguage.h"

namespace {

// The tables below are written while the mods start and, for interface texts a player's unit
// replacement names, during play on the simulation's thread, while the interface and drawing
// threads read texts through the hook: every function that touches them holds this lock
// (recursive, since the readers are also called by the writers).
std::recursive_mutex sLock;
// Id to text in the game's encoding, for replaced built-in texts and new strings alike.
std::map<long, std::string> sTexts;
// Held apart from sTexts so that VHModClearStrings can drop the mods' texts and leave these in
// place.
std::map<long, std::string> sLanguageTexts;
// Lower-case key to its present id. sNewKeys is the way back, but also keeps the old id of a key
// that has since been given another, so that id is not handed out twice.
std::map<std::string, long> sNewStrings;
std::map<long, std::string> sNewKeys;
// Keys whose present id came from the downward counter; a simulation mod that sets one of them
// gives it a fresh id from the upward counter.
std::set<std::string> sCosmeticKeys;
// -1 means not worked out yet: the first new string sets it to one past the last built-in id.
long sNextID = -1;
long sNextCosmeticID = kVHModLastStringID;
bool sIsSimulation = true;

using Texts = std::map<std::string, std::string>;
using Numbers = std::map<std::string, long>;

std::string Lower(std::string text)
{
    // Only ASCII letters change, so the bytes of longer UTF-8 characters pass through untouched
    // and the result does not depend on the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsBlank(const char c)
{
    return c == ' ' || c == '\t';
}

bool IsBuiltIn(const long id)
{
    // Binary search for the first entry whose id is not less than the wanted one; it needs
    // gResourceStrings in ascending order of mID.
    unsigned long low = 0;
    unsigned long high = gResourceStringCount;
    while (low < high) {
        const unsigned long middle = low + (high - low) / 2;
        if (gResourceStrings[middle].mID < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low < gResourceStringCount && gResourceStrings[low].mID == id;
}

// The text after "=": one space dropped, "\n" a line feed and "\\" one backslash.
std::string Unescape(const std::string& raw)
{
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        // The pair is consumed together, so an escaped backslash followed by "n" stays a backslash
        // and an "n". A backslash before another character, or at the end of the text, is kept as
        // it is.
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
            text += raw[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            text += raw[i];
        }
    }
    return text;
}

// A whole decimal number 0..65534 (leading blanks and a sign allowed); -1 when it is not one.
long ReadNumber(const std::string& text)
{
    if (text.empty() || text.size() > 20)
        return -1;
    // On overflow strtoll gives the largest or smallest value, which the range check below then
    // refuses. Text after the digits, even a blank, leaves *end non-zero and is refused too.
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 0 || value > kVHModLastStringID)
        return -1;
    // strtoll skips every kind of white space, but only blanks and tabs are allowed here, so the
    // first other character must be a sign or a digit. "+5" gives 5, while "-5" has already failed
    // as negative.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos ||
        (text[first] != '+' && text[first] != '-' && (text[first] < '0' || text[first] > '9')))
        return -1;
    return static_cast<long>(value);
}

std::string LanguageFileName(const unsigned long language)
{
    // Four hexadecimal digits: language 1033 is 0x409 and gives "Strings\0409.txt".
    // VHModReadStrings cuts the eight characters of "Strings\" off again for its log line.
    char name[32];
    std::snprintf(name, sizeof name, "Strings\\%04lx.txt", language);
    return name;
}

} // namespace

void VHModParseStrings(const char* const bytes, const size_t size, const std::string& shown,
                       Texts& texts, Numbers& numbers)
{
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first key.
    size_t start = 0;
    if (size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF)
        start = 3;
    long number = 0;
    while (start < size) {
        ++number;
        size_t end = start;
        while (end < size && bytes[end] != '\n')
            ++end;
        std::string line(bytes + start, end - start);
        // For a last line without a line feed this goes one past size, which ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        // A semicolon starts a comment only as the first character that is not blank; further on
        // it belongs to the key or the text.
        if (first == line.size() || line[first] == ';')
            continue;
        // The first "=" divides the line, so the text may hold more of them but a key cannot.
        const size_t equals = line.find('=', first);
        if (equals == std::string::npos || equals == first) {
            gModManager.Log("%s:%ld: not a line \"key = text\", left out", shown.c_str(), number);
            continue;
        }
        size_t keyEnd = equals;
        while (keyEnd > first && IsBlank(line[keyEnd - 1]))
            --keyEnd;
        std::string key = line.substr(first, keyEnd - first);
        size_t textStart = equals + 1;
        if (textStart < line.size() && line[textStart] == ' ')
            ++textStart;
        const std::string text = Unescape(line.substr(textStart));
        // "Foo #70 = Bar" gives the key "foo", the number 70 and the text "Bar".
        const size_t hash = key.find('#');
        if (hash != std::string::npos) {
            std::string plain = key.substr(0, hash);
            while (!plain.empty() && IsBlank(plain.back()))
                plain.pop_back();
            const long id = ReadNumber(key.substr(hash + 1));
            if (plain.empty() || id < 0) {
                gModManager.Log("%s:%ld: not a line \"key #number = text\" (a number 0 to %ld), "
                                "left out",
                                shown.c_str(), number, kVHModLastStringID);
                continue;
            }
            key = Lower(plain);
            numbers[key] = id;
        } else {
            key = Lower(key);
        }
        // A later line with the same key replaces the earlier one. Callers rely on this when they
        // read a second language into the same maps.
        texts[key] = text;
    }
}

bool VHModReadStringsFile(const std::string& path, const std::string& shown, Texts& texts,
                          Numbers& numbers)
{
    std::FILE* const file = PlatFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // The whole file is gathered before parsing, so that no line is split between two blocks.
    // Binary mode leaves line ends as they are; the parser drops the carriage returns.
    std::string bytes;
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    std::fclose(file);
    VHModParseStrings(bytes.data(), bytes.size(), shown, texts, numbers);
    return true;
}

void VHModReadStrings(const VHMod& mod, const std::string& folder)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    sIsSimulation = mod.mSimulation;
    // The prefix is only for the log: the mod's folder name plus the part of base below the mod's
    // path. With mFolder "Foo", a folder "Sub\" under the mod's path is shown as "Foo\Sub\".
    const std::string base = folder.empty() ? mod.mPath : folder;
    const std::string prefix =
        mod.mFolder + "\\" +
        (base.size() > mod.mPath.size() && base.compare(0, mod.mPath.size(), mod.mPath) == 0
             ? base.substr(mod.mPath.size())
             : std::string());
    // English goes first and the game's language is laid over it in the same maps, so a key the
    // translation lacks keeps its English text.
    std::vector<unsigned long> languages{1033};
    if (VHModGameLanguage() != 0 && VHModGameLanguage() != 1033)
        languages.push_back(VHModGameLanguage());
    Texts texts;
    Numbers numbers;
    std::string read;
    for (const unsigned long language : languages) {
        const std::string name = LanguageFileName(language);
        if (!VHModReadStringsFile(base + name, prefix + name, texts, numbers))
            continue;
        read += read.empty() ? prefix + name : " + " + name.substr(8);
    }
    if (read.empty())
        return;
    if (!mod.mSimulation && !numbers.empty()) {
        gModManager.Log("%s: a cosmetic mod gives no string a number: its %lu line(s) "
                        "\"key #number\" are taken by key",
                        read.c_str(), static_cast<unsigned long>(numbers.size()));
        // The keys are still in texts, so the second loop below handles them like lines without a
        // number.
        numbers.clear();
    }
    // Numbered lines go before the plain ones: the counters skip ids found in sNewKeys, so a plain
    // new string cannot take a number that this mod asks for.
    unsigned long byNumber = 0;
    for (const auto& [key, id] : numbers) {
        const long known = VHModFindString(key);
        if (known >= 0) {
            if (known != id)
                gModManager.Log("%s: \"%s\" is a string already (%ld): the number %ld is not taken",
                                read.c_str(), key.c_str(), known, id);
            // A key that exists keeps its id, whatever number the line names, but its text is
            // still replaced.
            sTexts[known] = VHModGameText(texts[key]);
        } else if (IsBuiltIn(id)) {
            gModManager.Log("%s: \"%s\" #%ld: the game has a string of that number; left out",
                            read.c_str(), key.c_str(), id);
        } else if (const auto taken = sNewKeys.find(id); taken != sNewKeys.end()) {
            gModManager.Log("%s: \"%s\" #%ld: a mod earlier in the load order gave that number to "
                            "\"%s\"; left out",
                            read.c_str(), key.c_str(), id, taken->second.c_str());
        } else {
            sNewStrings[key] = id;
            sNewKeys[id] = key;
            sTexts[id] = VHModGameText(texts[key]);
            ++byNumber;
        }
    }
    unsigned long added = 0;
    for (const auto& [key, text] : texts) {
        // Numbered keys were settled above; those left out there must not come in here under
        // another id.
        if (numbers.find(key) != numbers.end())
            continue;
        // Looked up before the call, which may create an id: a different id afterwards means that
        // a new string was made.
        const long known = VHModFindString(key);
        const long id = VHModSetTextOfKind(key, text, mod.mSimulation);
        if (id < 0) {
            gModManager.Log("%s: no id is left for the new string \"%s\", left out", read.c_str(),
                            key.c_str());
        } else if (id != known) {
            gModManager.Log("%s: \"%s\" is a new string (%ld): %s", read.c_str(), key.c_str(), id,
                            known < 0 ? "no string had that key"
                                      : "a cosmetic mod's string had it");
            ++added;
        }
    }
    gModManager.Log("%s: %lu text(s) by key, %lu of them new strings, %lu new by their own numbers",
                    read.c_str(), static_cast<unsigned long>(texts.size()), added, byNumber);
}

long VHModSetTextOfKind(const std::string& given, const std::string& text, const bool simulation)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    const std::string key = Lower(given);
    long id = VHModFindString(key);
    // An id is needed when the key has none, or when a simulation mod sets a key that so far has
    // only a cosmetic id. Otherwise just the text changes.
    if (id < 0 || (simulation && sCosmeticKeys.count(key) != 0)) {
        if (sNextID < 0)
            sNextID =
                gResourceStringCount > 0 ? gResourceStrings[gResourceStringCount - 1].mID + 1 : 0;
        // Both counters step over ids that "#number" lines have claimed.
        while (sNewKeys.count(sNextID) != 0)
            ++sNextID;
        while (sNewKeys.count(sNextCosmeticID) != 0)
            --sNextCosmeticID;
        // The counters have passed each other. When they are equal one id is still left, and
        // either kind may take it.
        if (sNextCosmeticID < sNextID)
            return -1;
        if (simulation) {
            id = sNextID++;
            sCosmeticKeys.erase(key);
        } else {
            // The first cosmetic string gets 65534, the next 65533, and the upward counter does
            // not move.
            id = sNextCosmeticID--;
            sCosmeticKeys.insert(key);
        }
        sNewStrings[key] = id;
        sNewKeys[id] = key;
    }
    sTexts[id] = VHModGameText(text);
    return id;
}

long VHModSetInterfaceText(const std::string& key, const std::string& text)
{
    // Counted as cosmetic, so setting an interface text does not shift the ids that simulation
    // mods receive.
    return VHModSetTextOfKind(key, text, false);
}

long VHModFindString(const std::string& given)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    const std::string key = Lower(given);
    // The search needs gResourceStringKeys sorted by strcmp with lower-case keys, as the key
    // searched for is lower-cased. Built-in keys are tried before new strings.
    unsigned long low = 0;
    unsigned long high = gResourceStringKeyCount;
    while (low < high) {
        const unsigned long middle = low + (high - low) / 2;
        if (std::strcmp(gResourceStringKeys[middle].mKey, key.c_str()) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < gResourceStringKeyCount && key == gResourceStringKeys[low].mKey)
        return gResourceStringKeys[low].mID;
    const auto found = sNewStrings.find(key);
    return found != sNewStrings.end() ? found->second : -1;
}

std::string VHModGetStringKey(const long id)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    // The built-in table is ordered by key, so a map by id is made once, at the first call. Should
    // two keys share an id, the later one in the table is given.
    static const std::map<long, std::string> sBuiltInKeys = [] {
        std::map<long, std::string> keys;
        for (unsigned long i = 0; i < gResourceStringKeyCount; ++i)
            keys[gResourceStringKeys[i].mID] = gResourceStringKeys[i].mKey;
        return keys;
    }();
    if (const auto found = sBuiltInKeys.find(id); found != sBuiltInKeys.end())
        return found->second;
    const auto found = sNewKeys.find(id);
    return found != sNewKeys.end() ? found->second : std::string();
}

bool VHModIsNewString(const long id)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    return sNewKeys.count(id) != 0;
}

bool VHModGetText(const long id, UWideString& text)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    // A mod's text wins over the language file's. When neither has the id, text is left untouched
    // and false tells the caller so.
    if (const auto found = sTexts.find(id); found != sTexts.end()) {
        text = found->second.c_str();
        return true;
    }
    if (const auto found = sLanguageTexts.find(id); found != sLanguageTexts.end()) {
        text = found->second.c_str();
        return true;
    }
    return false;
}

std::string VHModGameText(const std::string& text)
{
    std::vector<wchar_t> units;
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned long point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            units.push_back(L'?');
            ++i;
            continue;
        }
        size_t k = 1;
        while (k < length && i + k < size &&
               (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            ++k;
        }
        // A sequence that breaks off gives one "?" and skips only the bytes that belonged to it:
        // E2 82 41 becomes "?" and then "A".
        if (k < length) {
            units.push_back(L'?');
            i += k;
            continue;
        }
        i += length;
        // The smallest code point for each sequence length; a smaller one is an overlong form,
        // such as E0 80 AF for "/". Surrogates, and points above FFFF that do not fit one unit,
        // become "?" as well.
        static const unsigned long kLeast[5] = {0, 1, 0x80, 0x800, 0x10000};
        if (point < kLeast[length] || point > 0xFFFF || (point >= 0xD800 && point <= 0xDFFF))
            units.push_back(L'?');
        else
            units.push_back(static_cast<wchar_t>(point));
    }
    if (units.empty())
        return "";
    // Room for two bytes per unit and an end zero; the text is then cut to the length the
    // conversion reports, or to nothing when it reports none.
    std::string out(units.size() * 2 + 1, '\0');
    const int32_t made = PlatWideToText(units.data(), static_cast<int32_t>(units.size()),
                                        out.data(), static_cast<int32_t>(out.size()));
    out.resize(made > 0 ? static_cast<size_t>(made) : 0);
    return out;
}

std::string VHModGameString(const char* const given)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    static Texts sGameTexts;
    // The texts are read again when the data root or the game's language is another.
    static std::string sReadFor;
    const std::string key = Lower(given != nullptr ? given : "");
    char root[kPlatMaxPath];
    const bool rooted = PlatPathGetDataRoot(root, sizeof root) != 0;
    const std::string readFor =
        (rooted ? std::string(root) : std::string()) + "|" + std::to_string(VHModGameLanguage());
    // readFor holds at least the "|", so it differs from the empty start value and the first call
    // reads the files.
    if (readFor != sReadFor) {
        sReadFor = readFor;
        sGameTexts.clear();
        if (rooted) {
            std::vector<unsigned long> languages{1033};
            if (VHModGameLanguage() != 0 && VHModGameLanguage() != 1033)
                languages.push_back(VHModGameLanguage());
            Texts texts;
            Numbers numbers;
            for (const unsigned long language : languages) {
                const std::string name = LanguageFileName(language);
                // The root and the file name are joined directly, so the root has to end in a
                // separator.
                VHModReadStringsFile(root + name, name, texts, numbers);
            }
            for (const auto& [textKey, text] : texts)
                sGameTexts[textKey] = VHModGameText(text);
        }
    }
    const auto found = sGameTexts.find(key);
    // Without an entry the key goes back in the caller's own spelling, not lower-cased; null gives
    // an empty text.
    return found != sGameTexts.end() ? found->second : std::string(given != nullptr ? given : "");
}

std::string VHModScriptText(const char* const text)
{
    return PlatTextToUTF8(text);
}

void VHModClearStrings()
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    sTexts.clear();
    sNewStrings.clear();
    sNewKeys.clear();
    sCosmeticKeys.clear();
    // The counters start over as well, so loading the same mods in the same order gives the same
    // ids again.
    sNextID = -1;
    sNextCosmeticID = kVHModLastStringID;
    sIsSimulation = true;
}

void VHModInstallTextHook()
{
    // The hook only forwards to VHModGetText, so texts set after it is installed are seen at the
    // next lookup.
    UResourceFile::sStringOverride = [](const long id, UWideString& text) {
        return VHModGetText(id, text);
    };
}

void VHModRemoveTextHook()
{
    UResourceFile::sStringOverride = nullptr;
}

void VHModSetLanguageTexts(const Texts& texts)
{
    const std::lock_guard<std::recursive_mutex> hold(sLock);
    sLanguageTexts.clear();
    for (const auto& [key, text] : texts) {
        // Only keys that have an id at this moment are taken: the language file replaces texts but
        // adds no strings, and unknown keys are passed over.
        const long id = VHModFindString(key);
        if (id >= 0)
            sLanguageTexts[id] = VHModGameText(text);
    }
}
