/*
 * Writes the running game to disk and reads saved games back. A save goes from SaveGame through
 * OpenSaveFile to SaveGameToFile, which builds header and chunks in one memory file before any of
 * it reaches the disk, then adds the mod block. Both load entry points meet in LoadValidated,
 * which checks the file first and then either fills gGameState or, on a reload, also restarts
 * gWorld from it. Failure texts travel through the shared gLoadSaveErrorMessage rather than
 * through the results. The rest compares lobby players with a save's players, reads a file's minor
 * version and trims autosaves.
 */
#include "VHSaveLoad.h"

#include <cctype>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "FSChunk.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHDataPreLoading.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHGameStateLoader.h"
#include "VHGameUtilities.h"
#include "VHModHost.h"
#include "VHModSaveBlock.h"
#include "VHPSaveGameHeader.h"
#include "VHPresentationHost.h"
#include "VHPersistentHolders.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

UWideString gLoadSaveErrorMessage;
const char* const gSavedGamesFolder = "data\\Saved Games\\";
const char* const gScenariosFolder = "data\\Scenarios\\";

namespace {

constexpr long kFileNotOpenedText = 7152;
constexpr long kNotValidText = 7153;
constexpr long kIncompatibleText = 7154;
constexpr long kInvalidDataText = 7156;
constexpr long kMissingDataText = 7157;
constexpr long kCreateFailedText = 10049;
constexpr long kSaveFailedText = 10050;
constexpr long kTooManyInLobbyText = 10034;
constexpr long kPlayerMissingText = 10037;
constexpr long kPlayersRequiredText = 10038;
constexpr long kTooManyForScenarioText = 10039;
constexpr long kNotMultiplayerScenarioText = 10040;
constexpr unsigned long kSaveMemoryBytes = 1024000;
// The chunks every saved game holds exactly once; 8 and 12 may be missing or repeated.
constexpr std::int64_t kRequiredChunks[] = {1, 2, 3, 4, 5, 6, 7, 10, 11};

constexpr long kRefusedNameText = 10068;

UWideString Text(long id)
{
    return VHGetText(id);
}

// The id's text, or the fallback when the built-in table has none for it.
std::string TextOr(long id, const char* fallback)
{
    const UWideString text = VHGetText(id);
    return text.IsEmpty() || text.GetText() == nullptr ? std::string(fallback) : text.GetText();
}

// The text with its %d or %s marks filled by the values in order.
UWideString Filled(std::string text, const std::vector<std::string>& values)
{
    // The search resumes behind each inserted value, so a percent sign inside a player's name is
    // not taken for a mark. A percent sign followed by anything but d or s is passed over: in
    // "100% of %s" the first one stays and the second is filled.
    size_t from = 0;
    for (const std::string& value : values) {
        size_t at = text.find('%', from);
        while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != 'd' &&
               text[at + 1] != 's')
            at = text.find('%', at + 1);
        // No mark is left for this value, so it and the ones after it are dropped and the text
        // stays as filled so far.
        if (at == std::string::npos || at + 1 >= text.size())
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return UWideString(text.c_str());
}

// A null text becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string TextOf(const UString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

std::string TextOf(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// Whether a folder begins with the data folder's name (data and a backslash, in any letter case).
constexpr char kDataFolder[] = "data\\";
// sizeof counts the closing zero too, so 6 - 1 gives the 5 characters that are compared.
constexpr size_t kDataFolderLength = sizeof(kDataFolder) - 1;
bool IsBelowDataFolder(const std::string& folder)
{
    if (folder.size() < kDataFolderLength)
        return false;
    // The constant is lower case already, so only the folder's side is lowered. The cast to
    // unsigned char is needed because tolower is undefined for negative values, which plain char
    // can give for accented letters.
    for (size_t i = 0; i < kDataFolderLength; ++i)
        if (std::tolower(static_cast<unsigned char>(folder[i])) != kDataFolder[i])
            return false;
    return true;
}

void NameFile(FSFileSpec& file, const UString& name, const UString& folder)
{
    // The startup directory and the folder are joined as they stand; no separator is put between
    // them, so the parts must bring their own.
    file.SetVolume(gStartupVolume);
    file.SetDirectory(UString((TextOf(gStartupDirectory) + TextOf(folder)).c_str()));
    file.SetFile(name);
}

// The header's chunk ids: 0 or the text that refuses them.
long CheckChunkIDs(const std::vector<std::int64_t>& ids)
{
    if (ids.empty())
        return kMissingDataText;
    for (const std::int64_t id : ids) {
        if (id == 0)
            return kInvalidDataText;
    }
    // Counting, rather than just looking for the id, also refuses a required chunk that is listed
    // twice: with 1, 2, 3, 4, 5, 6, 7, 10, 10, 11 the count for 10 is 2, and the list is refused
    // like one without it. Ids outside the required set are not judged here.
    for (const std::int64_t required : kRequiredChunks) {
        long seen = 0;
        for (const std::int64_t id : ids)
            seen += id == required ? 1 : 0;
        if (seen != 1)
            return kMissingDataText;
    }
    return 0;
}

} // namespace

void MuteForSaveLoad(bool isLoad, bool noInterface)
{
    (void)isLoad;
    (void)noInterface;
    // The sound engine is not part of the program yet: there is no volume to remember and no
    // sound to fade, so nothing waits for it (the fade's wait of 642 ms stopped the simulation
    // for its whole length at every autosave). The wait comes with the muting it serves.
}

// Callers reach this after every MuteForSaveLoad, on a failed result too, so work added to the one
// can be undone in the other.
void UnmuteAfterSaveLoad(bool isLoad, bool noInterface)
{
    (void)isLoad;
    (void)noInterface;
}

ESResult OpenSaveFile(FSFileSpec& file, bool forReading, const UString& name, const UString& folder)
{
    NameFile(file, name, folder);
    if (!forReading) {
        // The result is not looked at: there may be no earlier file of this name, and Create
        // reports whether the new one could be made.
        file.Delete();
        const ESResult created = file.Create();
        if (created != keseOK) {
            // keseBadData from Create is shown as a refused name; any other failure gets the
            // general text for a file that could not be created.
            gLoadSaveErrorMessage =
                created == keseBadData
                    ? UWideString(TextOr(kRefusedNameText, "The file name was refused.").c_str())
                    : Text(kCreateFailedText);
            return created;
        }
    }
    const ESResult opened = file.Open(forReading ? kfsaRead : kfsaWrite);
    if (opened != keseOK)
        gLoadSaveErrorMessage = Text(kFileNotOpenedText);
    return opened;
}

ESResult VHOpenSaveGameFile(const UString& name, const UString& folder, FSFileSpec*& file)
{
    // Set first, so that a caller who gets keseNotFound holds a null pointer and has nothing to
    // delete.
    file = nullptr;
    if (gDataPath == nullptr)
        return keseNotFound;
    // The data path's folders are data folders themselves: a folder named from the data root
    // ("data\Saved Games\") is looked for below them too, so that every caller finds the file
    // whichever form of the folder it names.
    const std::string where = TextOf(folder);
    // For "data\Saved Games\" and a file A, the paths tried are "data\Saved Games\A" and then
    // "Saved Games\A". A folder outside the data folder gets the first try alone.
    std::vector<std::string> tries{where};
    if (IsBelowDataFolder(where))
        tries.push_back(where.substr(kDataFolderLength));
    for (const std::string& tried : tries) {
        FSFileSpec* found = nullptr;
        const UString path((tried + TextOf(name)).c_str());
        if (gDataPath->FindFile(path, found) == keseOK && found != nullptr) {
            file = found;
            return keseOK;
        }
        // A try that did not succeed may still have left an object in found; deleting null does
        // nothing.
        delete found;
    }
    return keseNotFound;
}

ESResult WriteSaveGameChunks(std::vector<FSPersistent*>& chunks, FSFile& file)
{
    ESResult result = keseOK;
    // The first failure ends the writing, but not the function: the deletion below still has to
    // run over all objects, written or not.
    for (FSPersistent* const object : chunks) {
        if (result != keseOK)
            break;
        FSChunk chunk;
        result =
            chunk.SavePersistentToChunk(kVHSaveGameMajorVersion, gSaveGameMinorVersion, object);
        if (result == keseOK)
            result = chunk.SaveChunkToFile(file);
    }
    for (FSPersistent* const object : chunks)
        delete object;
    // The emptied list is what keeps WriteSaveGame, which deletes whatever is left in it, from
    // deleting the same objects twice.
    chunks.clear();
    return result;
}

ESResult WriteSaveGame(const UString& name, unsigned long saveTime, FSFile& headerFile,
                       FSFile& chunkFile)
{
    if (gWorld == nullptr)
        return keseNotFound;
    std::vector<FSPersistent*> chunks;
    // The header is filled from the chunk list, so the chunks must be built before it although
    // they are written after it.
    BuildSaveGameChunks(chunks);
    VHPSaveGameHeader header;
    FillSaveGameHeader(name, header, chunks);
    // Set after the filling, so that the caller's time is the one that reaches the file.
    header.mSaveTime = saveTime;
    ESResult result = header.Save(kVHSaveGameMajorVersion, gSaveGameMinorVersion, headerFile);
    if (result == keseOK)
        result = WriteSaveGameChunks(chunks, chunkFile);
    // Finds objects only when the header failed to save and WriteSaveGameChunks was not called;
    // otherwise the list is empty by now.
    for (FSPersistent* const object : chunks)
        delete object;
    return result;
}

ESResult SaveGameToFile(FSFileSpec& file, unsigned long saveTime)
{
    FSMemoryFile memory(kSaveMemoryBytes, true, 1);
    if (file.GetFile().GetLength() > 3) {
        // A copy of the file's spec: giving it the text file's name and deleting that leaves file
        // itself pointing at the save.
        FSFileSpec debugText(file);
        debugText.SetFile(GetSaveTextName(file.GetFile(), false));
        debugText.Delete();
    }
    // The same memory file serves as header file and chunk file, so the chunks follow directly
    // behind the header, where the validation expects them.
    ESResult result = WriteSaveGame(file.GetFile(), saveTime, memory, memory);
    if (result != keseOK)
        gLoadSaveErrorMessage = Text(kSaveFailedText);
    if (result == keseOK)
        result = memory.Save(file);
    // The mod block goes behind the game block, and a failure to write it fails the whole save.
    if (result == keseOK)
        result = VHModWriteSaveBlock(file);
    // Closed whatever happened before. The close result counts only when all else went well, so an
    // earlier error is not covered by a later one.
    const ESResult closed = file.Close();
    if (result == keseOK)
        result = closed;
    VHPresentation().ShowGameErrorLine(VHReportLoadFailure(
        result == keseOK ? "Game saved.  " : "Error saving game.  Please report this bug.  ", false,
        nullptr));
    return result;
}

ESResult SaveGame(const UString& name, unsigned long saveTime, bool flag, const UString& folder)
{
    (void)flag;
    FSFileSpec file;
    ESResult result = OpenSaveFile(file, false, name, folder);
    if (result != keseOK)
        return result;
    MuteForSaveLoad(false, true);
    result = SaveGameToFile(file, saveTime);
    UnmuteAfterSaveLoad(false, true);
    return result;
}

bool VHValidateSaveGameFile(FSFileSpec& file, UWideString& errorText)
{
    errorText = UWideString();
    // Closing and opening again puts the reading at the file's start, in whatever state the caller
    // left the file.
    file.Close();
    if (file.Open(kfsaRead) != keseOK) {
        errorText = Text(kFileNotOpenedText);
        return false;
    }
    FSMemoryFile memory(4096, true, 1);
    VHPSaveGameHeader header;
    ESResult result = memory.Load(file);
    if (result == keseOK) {
        memory.SetPosition(0, kfsoStart, false);
        result = header.Load(0, 0, memory);
    }
    if (result == keseOK) {
        UWideString modText;
        // The major version must match exactly, while the minor one is left to
        // VHModTakesSaveLayout, whose own text, if it gives one, is preferred to the general one.
        if (header.mMajorVersion != kVHSaveGameMajorVersion ||
            !VHModTakesSaveLayout(header.mMinorVersion, file, modText)) {
            errorText = modText.IsEmpty() ? Text(kIncompatibleText) : modText;
            result = keseBadData;
        }
    }
    if (result == keseOK) {
        const long refusal = CheckChunkIDs(header.mChunkIDs);
        if (refusal != 0) {
            errorText = Text(refusal);
            result = keseBadData;
        }
    }
    // Every chunk must stand whole in the block, within the size the chunk reader accepts.
    for (size_t i = 0; result == keseOK && i < header.mChunkIDs.size(); ++i) {
        // The walk starts where header.Load stopped in memory and takes as many chunks as the
        // header lists ids. The chunks are stepped over without making their objects, so a damaged
        // file is refused before any game state changes.
        FSChunk chunk;
        unsigned long size = 0;
        result = chunk.LoadChunkHeader(memory);
        if (result == keseOK &&
            (!chunk.GetChunkSize(size) || static_cast<std::uint64_t>(size) >= kfsLargestChunk))
            result = kvhpSizeError;
        if (result == keseOK)
            result = chunk.SkipChunk(memory);
    }
    file.Close();
    // The reopening gives the loader a file at its start. If it fails, the file counts as not
    // valid, like one with bad contents.
    if (result == keseOK && file.Open(kfsaRead) == keseOK)
        return true;
    file.Close();
    // Covers the failures that set no text of their own: the memory load, the header, a broken
    // chunk and the reopening.
    if (errorText.IsEmpty())
        errorText = Text(kNotValidText);
    return false;
}

ESResult LoadGameState(VHGameState& state, FSFileSpec& file)
{
    VHGameStateLoader loader(&state);
    return loader.Load(file) ? keseOK : keseBadData;
}

ESResult ReloadSavedGame(FSFileSpec& file)
{
    gGameState.Clear();
    VHGameStateLoader loader(&gGameState);
    // Up to this return the running world is untouched; only gGameState has been replaced.
    if (!loader.Load(file) || !gGameState.mLoadedGame || gWorld == nullptr)
        return keseBadData;
    // Clearing the running game's world draws from the generator (its units are removed): the
    // loaded game goes on from the generator it was saved with, as one loaded into an empty
    // world does.
    URandom& generator = VHSimulation().GetGenerator();
    const uint32_t loadedState = generator.mState;
    // The pre-loading thread may still load or unload a technology's media for a player of the
    // running game: the world is cleared only after its queue is done, as a game's end waits.
    if (gDataPreLoading != nullptr)
        gDataPreLoading->WaitForMessageQueue();
    // From here the old game is gone, so a failure of StartGame leaves no game to go back to.
    gWorld->Clear();
    generator.mState = loadedState;
    const ESResult started = gWorld->StartGame(&gGameState, true);
    if (started == keseOK && VHMod().HasUnitProperties())
        VHMod().KeepLoadedUnits();
    // Runs after a failed start as well, so the loaded state does not linger once the world has
    // had its chance to take it over.
    gGameState.Reset();
    return started == keseOK ? keseOK : keseBadData;
}

// With reload set the state argument is not used: ReloadSavedGame works on gGameState and the
// world.
ESResult LoadIntoGame(FSFileSpec& file, bool reload, VHGameState& state)
{
    if (reload)
        return ReloadSavedGame(file);
    return LoadGameState(state, file);
}

// Validation, then the load; the loading flag is set from the validation to the end of the load.
static ESResult LoadValidated(FSFileSpec& file, bool reload)
{
    if (!VHValidateSaveGameFile(file, gLoadSaveErrorMessage))
        return keseBadData;
    gLoadingSavedGame = true;
    const ESResult result = LoadIntoGame(file, reload, gGameState);
    if (result != keseOK)
        gLoadSaveErrorMessage = Text(kNotValidText);
    // No return stands between setting and clearing the flag, so a failed load clears it too.
    gLoadingSavedGame = false;
    return result;
}

ESResult VHLoadSavedGameFile(const UString& name, bool reload, bool noInterface,
                             const UString& folder, bool resumeGraphics)
{
    (void)resumeGraphics;
    FSFileSpec file;
    ESResult result = OpenSaveFile(file, true, name, folder);
    if (result != keseOK)
        return result;
    MuteForSaveLoad(true, true);
    result = LoadValidated(file, reload);
    UnmuteAfterSaveLoad(true, noInterface || result != keseOK);
    return result;
}

ESResult LoadSavedGameFile(FSFileSpec& file, bool reload, bool noInterface, bool resumeGraphics)
{
    (void)resumeGraphics;
    MuteForSaveLoad(true, noInterface);
    const ESResult result = LoadValidated(file, reload);
    UnmuteAfterSaveLoad(true, noInterface || result != keseOK);
    return result;
}

bool VHCheckSavedGameOptions(const VHGameOptions& saved, const VHGameOptions& staging,
                             bool requireAll, std::vector<UWideString>& messages,
                             unsigned long slotCount)
{
    messages.clear();
    std::vector<std::string> humans;
    std::vector<std::string> observers;
    unsigned long computers = 0;
    // Starts at one for the scenario's own human. Computer slots below slotCount that are not
    // computer-only add to it: with slotCount 4, the human in slot 0 and one of slots 1 to 3
    // computer-only, 1 + 2 = 3 people may play.
    unsigned long humanPlaces = 1;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers; ++i) {
        const VHGameOptionsPlayer& entry = saved.mPlayers[i];
        if (entry.mType == kVHSlotHuman)
            humans.push_back(TextOf(entry.mName));
        else if (entry.mType == kVHSlotObserver)
            observers.push_back(TextOf(entry.mName));
        else if (entry.mType == kVHSlotComputer) {
            ++computers;
            if (i < slotCount && !entry.mComputerOnly)
                ++humanPlaces;
        }
    }
    std::vector<std::string> staged;
    for (const VHGameOptionsPlayer& entry : staging.mPlayers) {
        if (entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver)
            staged.push_back(TextOf(entry.mName));
    }
    if (staging.mGameType == kVHGameScenario) {
        // Both scenario checks run, so two messages can come back together.
        if (humans.size() != 1 || computers != 15)
            messages.push_back(Text(kNotMultiplayerScenarioText));
        if (staged.size() > humanPlaces)
            messages.push_back(Filled(TextOr(kTooManyForScenarioText,
                                             "There are too many players to play the multiplayer "
                                             "scenario only %d human players are allowed."),
                                      {std::to_string(humanPlaces)}));
        return messages.empty();
    }
    // Too many people in the lobby ends the check at once; the single names are not gone through.
    if (staged.size() > humans.size() + observers.size()) {
        messages.push_back(Text(kTooManyInLobbyText));
        return false;
    }
    unsigned long matched = 0;
    for (const std::string& name : staged) {
        bool human = false;
        bool observer = false;
        for (const std::string& other : humans)
            human = human || other == name;
        for (const std::string& other : observers)
            observer = observer || other == name;
        // A name found among both humans and observers counts as a human. A staged observer of the
        // save is accepted but does not add to matched.
        if (human) {
            ++matched;
        } else if (!observer) {
            messages.push_back(Filled(
                TextOr(kPlayerMissingText, "The Player (%s) does not exist in the saved game."),
                {name}));
            // An unknown player switches off the count check below, so one problem does not give
            // two messages: with A and B saved and A and C staged, only C is reported.
            requireAll = false;
        }
    }
    // Only saved humans have to be present, not observers: with A and B saved and A alone staged,
    // the message says 2 are required and 1 is there.
    if (requireAll && matched != humans.size())
        messages.push_back(
            Filled(TextOr(kPlayersRequiredText,
                          "This saved game requires %d players, the lobby contains only %d"),
                   {std::to_string(humans.size()), std::to_string(matched)}));
    return messages.empty();
}

unsigned long VHGetSaveGameMinorVersion(FSFileSpec& file)
{
    const bool wasOpen = file.GetIsOpen();
    if (!wasOpen && file.Open(kfsaRead) != keseOK)
        return 0;
    file.SetPosition(0, kfsoStart, false);
    FSMemoryFile memory(4096, true, 1);
    VHPSaveGameHeader header;
    unsigned long minor = 0;
    if (memory.Load(file) == keseOK) {
        memory.SetPosition(0, kfsoStart, false);
        if (header.LoadHeader(memory) == keseOK)
            minor = header.mMinorVersion;
    }
    // A file that was open on entry stays open, but at its start, not at the position the caller
    // had.
    file.SetPosition(0, kfsoStart, false);
    if (!wasOpen)
        file.Close();
    return minor;
}

ESResult TrimAutoSaves(const UString& pattern, const UString& folder, unsigned long keep)
{
    FSFileSpec directory;
    directory.SetVolume(gStartupVolume);
    directory.SetDirectory(UString((TextOf(gStartupDirectory) + TextOf(folder)).c_str()));
    // Oldest first: a file goes before the first listed one written later than it.
    std::list<FSFileSpec> listed;
    FSFileSpec found;
    for (ESResult next = directory.GetFirstFile(pattern, found); next == keseOK;
         next = directory.GetNextFile(found)) {
        auto place = listed.begin();
        while (place != listed.end() && !(found < *place))
            ++place;
        listed.insert(place, found);
        // Trimming during the listing keeps the list at keep entries between files and gives the
        // same end as trimming afterwards. With keep 2 and write times 5, 3, 9, 1 the file of time
        // 3 goes when 9 arrives, then 1 goes at once, leaving 5 and 9. A keep of 0 deletes every
        // match.
        while (listed.size() > keep) {
            listed.front().Delete();
            // The entry leaves the list even if Delete did not succeed, so the loop ends.
            listed.pop_front();
        }
    }
    return keseOK;
}
