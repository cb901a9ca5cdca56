// The list of maps: the .rmv scripts found at start-up (a mod's script hides the game's of the
// same name), sorted by display name, then the maps of the random-map table, in row order.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "PIMModule.h"
#include "PlatFile.h"
#include "PlatText.h"
#include "UResourceFile.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHDbTableFile.h"
#include "VHModHost.h"
#include "VHRMScript.h"
#include "USort.h"
#include "VHRandomMap.h"
#include "VHSmallTables.h"

namespace {

// Holds the scripts first, sorted by display name, and the table maps behind them in the order
// they were added. The indexes given out by the find functions and the pointers from
// VHRMGetGenerator refer to this vector, so an insertion or a clear makes them stale.
std::vector<VHRMGenerator> gGenerators;
// The scripts come first: the entries below this count.
size_t gScriptCount = 0;
// Makes the maps of the table entries; script entries do not use it. A maker set before
// VHRandomMap::Initialize is kept, since Initialize fills this only when it is null.
VHRandomMap::MapMaker gMapMaker = nullptr;

const char* const kScriptPattern = "*.rmv";
const char* const kScriptExtension = ".rmv";
const char* const kScriptsFolder = "Random Map Scripts\\";
const char* const kUseMapGeneratorKey = "UseMapGenerator";
const char* const kStringTableIDKey = "StringTableID";

bool BeginsWith(const UString& text, const char* prefix)
{
    // A prefix test that minds letter case: the key may be followed by anything, which is why the
    // callers can pass pieces that still carry a trailing blank.
    return std::strncmp(text.GetText(), prefix, std::strlen(prefix)) == 0;
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The file name without its last ".rmv" (found ignoring letter case).
UString ScriptName(const UString& file)
{
    const long length = file.GetLength();
    const long extension = static_cast<long>(std::strlen(kScriptExtension));
    // Searching from the end drops only the last extension: "a.rmv.rmv" becomes "a.rmv". A name
    // shorter than the extension starts below 0, skips the loop and comes back whole.
    for (long at = length - extension; at >= 0; --at) {
        if (PlatStrNICmp(file.GetText() + at, kScriptExtension,
                         static_cast<unsigned long>(extension)) == 0)
            return file.GetSubstring(0, static_cast<unsigned long>(at));
    }
    return file;
}

// Makes the first script found win, whatever its letter case. Only accepted scripts are in the
// list, so a mod's script that ListFolder rejected does not hide the game's script of that name.
bool IsListed(const UString& file)
{
    for (size_t i = 0; i < gScriptCount; ++i) {
        // The names are stored without their extension, so it is put back before comparing with a
        // file name.
        const UString listed = UString(gGenerators[i].mName.GetText()) + kScriptExtension;
        if (PlatStrICmp(listed.GetText(), file.GetText()) == 0)
            return true;
    }
    return false;
}

// The header lines of a script: the generator it names and its text id (usable when found).
struct Header
{
    bool mHasGenerator = false;
    UString mPlugInName;
    bool mHasText = false;
    long mTextID = -1;
};

void ReadHeaderLine(const UString& line, Header& header)
{
    std::vector<UString> pieces;
    line.Tokenize(UString("\""), pieces);
    // Splitting at the quotes puts the key in the first piece and the quoted name in the second.
    // When several lines carry the key, the last one counts.
    if (pieces.size() >= 2 && BeginsWith(pieces[0], kUseMapGeneratorKey)) {
        header.mHasGenerator = true;
        header.mPlugInName = pieces[1];
    }
    std::vector<UString> tokens;
    line.NestedTokenize(UString(" \t\n,"), UString("()"), tokens);
    if (tokens.size() < 2 || !BeginsWith(tokens[0], kStringTableIDKey))
        return;
    // The id is either a symbol or a number. A symbol is looked up through the mod host, where a
    // negative answer means unknown and leaves the header without a text.
    if (IsLetter(tokens[1][0])) {
        header.mTextID = VHMod().FindString(tokens[1].GetText());
        header.mHasText = header.mTextID >= 0;
        return;
    }
    int64_t id = 0;
    header.mHasText = VHRMParseNumber(tokens[1], kVHRMIntegerList, &id, sizeof id);
    header.mTextID = static_cast<long>(id);
}

bool ReadHeader(const UString& path, Header& header)
{
    FILE* const file = PlatFOpen(path.GetText(), "r");
    if (file == nullptr)
        return false;
    char line[kVHRMLineLength + 1];
    // A line longer than the buffer arrives in parts, and each part is read as a line of its own.
    while (std::fgets(line, sizeof line, file) != nullptr)
        ReadHeaderLine(UString(line), header);
    std::fclose(file);
    return true;
}

void ListFolder(const UString& folder, const std::vector<UString>& plugins)
{
    FSFileSpec directory(folder);
    std::vector<UString> files;
    FSFileSpec found;
    for (ESResult next = directory.GetFirstFile(UString(kScriptPattern), found); next == keseOK;
         next = directory.GetNextFile(found))
        files.push_back(found.GetFile());
    // The folder's own order differs between file systems.
    USort(files.begin(), files.end(), [](const UString& a, const UString& b) {
        return std::strcmp(a.GetText(), b.GetText()) < 0;
    });
    // The sorted order matters beyond looks: it decides which of two names differing only in case
    // is kept, and the order of scripts that share a display name.
    for (const UString& file : files) {
        if (IsListed(file))
            continue;
        Header header;
        // A script that can't be opened or names no generator is left out without an error, as is
        // one whose generator was not among the detected plug-ins.
        if (!ReadHeader(folder + file, header) || !header.mHasGenerator)
            continue;
        if (std::find(plugins.begin(), plugins.end(), header.mPlugInName) == plugins.end())
            continue;
        VHRMGenerator generator;
        generator.mName = UWideString(ScriptName(file).GetText());
        UWideString text;
        // Without a usable text id, a loaded resource file or a string for the id, the player sees
        // the file name instead.
        if (header.mHasText && gResource != nullptr &&
            gResource->GetString(header.mTextID, text) == keseOK)
            generator.mDisplayName = text;
        else
            generator.mDisplayName = generator.mName;
        generator.mPlugInName = header.mPlugInName;
        VHRMAddScriptGenerator(generator);
    }
}

std::vector<UString> DetectPlugins()
{
    std::vector<UString> names;
    PIMModule::sType = kPIMTypeRandomMap;
    PIMModule* module = nullptr;
    // Passing true starts the search and false continues it. Each module is needed only for its
    // name and is deleted before the next one is fetched.
    for (ESResult next = PIMModule::GetModule(true, module); next == keseOK;
         next = PIMModule::GetModule(false, module)) {
        names.push_back(module->GetName());
        ESDebugOut("VHRandomMap::Initialize: %s random map generator detected.\n",
                   module->GetName().GetText());
        delete module;
    }
    return names;
}

} // namespace

// Clears the whole list, table maps included, so RegisterTableMaps has to run afterwards. The
// default plug-in is registered before the detection so that it can be found with the others.
ESResult VHRandomMap::Initialize(const UWideString& pluginFolder)
{
    VHClearRandomMapGenerators();
    PIMModule::RegisterPlugin(&gVHRMDefaultPlugin);
    PIMModule::GetDirectory() = FSFileSpec(UString(pluginFolder.GetText()));
    const std::vector<UString> plugins = DetectPlugins();
    // The mod's folders go before the game's, because IsListed keeps whichever script came first.
    for (const std::string& folder : VHMod().GetDataFolders())
        ListFolder(UString(folder.c_str()) + kScriptsFolder, plugins);
    ListFolder(gStartupVolume + gStartupDirectory + "Data\\" + kScriptsFolder, plugins);
    // The table maps are made by the map maker: the stand-in until the generator makes maps.
    if (gMapMaker == nullptr)
        gMapMaker = &VHRandomMap::MakeStandInMap;
    return plugins.empty() ? keseNotFound : keseOK;
}

ESResult VHRandomMap::RegisterTableMaps(FSFile* table)
{
    // A row's name is the text at its start, up to its first zero byte within the name's bytes.
    constexpr unsigned long kNameBytes = 104;
    struct Row
    {
        char mBytes[kVHRandomMapRecordSize];
    };
    struct Take
    {
        ESResult Begin(uint32_t) { return keseOK; }
        void Record(uint32_t, const Row& row)
        {
            // A name that fills all its bytes has no zero byte behind it, so the length is counted
            // up to the limit and passed on explicitly. Rows with an empty name are skipped.
            unsigned long length = 0;
            while (length < kNameBytes && row.mBytes[length] != '\0')
                ++length;
            if (length > 0)
                VHRMAddGenerator(UWideString(row.mBytes, length));
        }
    };
    Take take;
    return VHDbReadRecords<Row>(table, take);
}

ESResult VHRandomMap::RegisterTableMaps(FSPath* path)
{
    FSFileSpec* file = nullptr;
    ESResult result = path != nullptr ? VHDbFindFile(path, kDbRandomMapFile, file) : keseNotFound;
    // A successful search that yields no file counts as not found, so the table reader is not
    // called with null.
    if (result == keseOK && file == nullptr)
        result = keseNotFound;
    if (result == keseOK)
        result = RegisterTableMaps(file);
    // The file specification belongs to this function and is released on success and failure
    // alike.
    delete file;
    return result;
}

void VHRandomMap::SetMapMaker(MapMaker maker)
{
    gMapMaker = maker;
}

ESResult VHRandomMap::CreateRandomMap(const VHGameOptions& options,
                                      const std::vector<VHPlayer*>& players,
                                      unsigned long localIndex, const UWideString& mapType,
                                      unsigned long seed, VHMap* map, GE3DPoint& start)
{
    unsigned long index = 0;
    if (VHRMFindGeneratorIgnoringCase(mapType, index) != keseOK)
        return kVHRMUnknownMap;
    // The position alone tells a script from a table map. A script is run under its listed name,
    // while the map maker gets the caller's spelling.
    if (index < gScriptCount) {
        std::vector<VHPlayer*> playerList;
        unsigned long playerIndex = 0;
        VHRMMakePlayerList(VHRandomMap::GetNaturePlayer(), players, localIndex, playerList,
                           playerIndex);
        return CreateScriptMap(options, playerList, playerIndex, gGenerators[index].mName, seed,
                               map, start);
    }
    if (gMapMaker != nullptr)
        gMapMaker(options, players, localIndex, mapType, seed, map, start);
    return keseOK;
}

void VHClearRandomMapGenerators()
{
    gGenerators.clear();
    gScriptCount = 0;
}

void VHRMAddGenerator(const UWideString& name)
{
    unsigned long index = 0;
    // Names are unique ignoring letter case, and the earlier entry stays. A script therefore hides
    // a table map of the same name when the scripts were listed first.
    if (VHRMFindGeneratorIgnoringCase(name, index) == keseOK)
        return;
    VHRMGenerator generator;
    generator.mName = name;
    generator.mDisplayName = name;
    gGenerators.push_back(generator);
}

void VHRMAddScriptGenerator(const VHRMGenerator& generator)
{
    // After the scripts of the same display name: the order stays the order of finding.
    const auto end = gGenerators.begin() + static_cast<long>(gScriptCount);
    // Only the script part is searched, as the table maps behind it are not sorted. With "Arena"
    // and "Lakes" listed, a second "Lakes" goes in at index 2, ahead of the table maps.
    const auto at = std::upper_bound(
        gGenerators.begin(), end, generator, [](const VHRMGenerator& a, const VHRMGenerator& b) {
            return PlatMbsCmp(a.mDisplayName.GetText(), b.mDisplayName.GetText()) < 0;
        });
    gGenerators.insert(at, generator);
    // The count must grow with the insertion, or the last script would be taken for a table map.
    ++gScriptCount;
}

unsigned long VHRMGetNumberOfGenerators()
{
    return static_cast<unsigned long>(gGenerators.size());
}

const VHRMGenerator* VHRMGetGenerator(unsigned long index)
{
    return index < gGenerators.size() ? &gGenerators[index] : nullptr;
}

UWideString VHRMGetGeneratorName(unsigned long index)
{
    return index < gGenerators.size() ? gGenerators[index].mName : UWideString();
}

UWideString VHRMGetGeneratorDisplayName(unsigned long index)
{
    return index < gGenerators.size() ? gGenerators[index].mDisplayName : UWideString();
}

UWideString VHRMGetGeneratorDisplayName(const UWideString& name)
{
    unsigned long index = 0;
    // A name that is not listed is returned as it came, so the caller still has something to show.
    return VHRMFindGenerator(name, index) == keseOK ? gGenerators[index].mDisplayName : name;
}

ESResult VHRMFindGenerator(const UWideString& name, unsigned long& index)
{
    for (size_t i = 0; i < gGenerators.size(); ++i) {
        if (PlatMbsCmp(gGenerators[i].mName.GetText(), name.GetText()) == 0) {
            index = static_cast<unsigned long>(i);
            return keseOK;
        }
    }
    return keseNotFound;
}

ESResult VHRMFindGeneratorIgnoringCase(const UWideString& name, unsigned long& index)
{
    // An exact match wins over an earlier entry that differs only in letter case. When neither
    // search succeeds, index keeps its value.
    if (VHRMFindGenerator(name, index) == keseOK)
        return keseOK;
    for (size_t i = 0; i < gGenerators.size(); ++i) {
        if (PlatMbsICmp(gGenerators[i].mName.GetText(), name.GetText()) == 0) {
            index = static_cast<unsigned long>(i);
            return keseOK;
        }
    }
    return keseNotFound;
}

UWideString VHRMGetDefaultGeneratorName()
{
    // The entry at the script count is the first table map, preferred while there is a maker for
    // it. Otherwise entry 0 is used, and an empty list gives an empty name.
    if (gMapMaker != nullptr && gScriptCount < gGenerators.size())
        return gGenerators[gScriptCount].mName;
    return VHRMGetGeneratorName(0);
}
