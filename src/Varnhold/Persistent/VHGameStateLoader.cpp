/*
 * Turns a saved game or scenario file into the contents of mState. Load copies the file into
 * memory, LoadGame reads the header, and RestorePersistents walks the chunks in file order while
 * RestoreOne gives each object to the state by its tag. The state is filled under its write lock,
 * and a failure after the file has been opened clears it, so no half-loaded game remains.
 * VHLoadPersistent stands apart: it fetches one chunk from a file on the data path and leaves the
 * game state alone.
 */
#include "VHGameStateLoader.h"

#include <atomic>
#include <cctype>
#include <memory>
#include <string>

#include "ESVerify.h"
#include "FSChunk.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "NESynchronousServer.h"
#include "TSReadWriteLock.h"
#include "VHEnvironmentManager.h"
#include "VHGameLayerHost.h"
#include "VHGameState.h"
#include "VHGameUtilities.h"
#include "VHMap.h"
#include "VHModSaveBlock.h"
#include "VHPCalamityHelper.h"
#include "VHPChecksum.h"
#include "VHPMultiplayerHelper.h"
#include "VHPPlayerHelper.h"
#include "VHPSaveGameHeader.h"
#include "VHPathManager.h"
#include "VHPWorldHelper.h"
#include "VHPersistentRegistry.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHScenarioManagerBase.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

// True only while Load runs. RestoreOne reads it to decide about the saved generator, and
// GetIsLoadingScenario gives it to other code; being atomic, it can be read from another thread
// during a load.
std::atomic<bool> sLoadingScenario{false};

constexpr unsigned long kFirstMinorWithCameraPoint = 67;
constexpr uint8_t kNoNetworkSlot = 255;
constexpr uint8_t kHostNetworkSlot = 254;

// The object as the class its tag belongs to; null for another class.
template <typename T>
T* As(FSPersistent* object)
{
    return dynamic_cast<T*>(object);
}

} // namespace

// Compares the end of the name with the scenario extension, ignoring case. A null text counts as
// an empty name, and a name shorter than the extension is refused first, because the subtraction
// in the loop would wrap around. With a nine-letter name and a four-letter extension, positions 5
// to 8 are compared.
bool VHIsScenarioFile(const UString& name)
{
    const std::string text = name.GetText() != nullptr ? name.GetText() : "";
    const std::string extension = gScenarioExtension;
    if (text.size() < extension.size())
        return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        const unsigned char a =
            static_cast<unsigned char>(text[text.size() - extension.size() + i]);
        // The cast to unsigned char matters for letters outside ASCII: where char is signed they
        // are negative, and std::tolower is undefined for such values.
        const unsigned char b = static_cast<unsigned char>(extension[i]);
        if (std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

bool VHGameStateLoader::GetIsLoadingScenario()
{
    return sLoadingScenario;
}

// A file that is already open is used as it is; otherwise it is opened here. If opening fails, the
// state keeps what it held, unlike the later failures, which clear it. The scenario flag is set
// before any chunk is read and reset at the single exit.
bool VHGameStateLoader::Load(FSFileSpec& file)
{
    sLoadingScenario = VHIsScenarioFile(file.GetFile());
    bool loaded = false;
    if (file.GetIsOpen() || file.Open(kfsaRead) == keseOK) {
        FSMemoryFile memory(4096, true, 1);
        if (memory.Load(file) == keseOK) {
            // Remembered in a local so that reading the mods' state and keeping it go together.
            // The read has to come before the file is closed; the keeping waits for LoadGame,
            // because it is told whether the game itself loaded.
            const bool modState = VHModHasSavedState();
            if (modState)
                VHModReadSavedState(file);
            file.Close();
            memory.SetPosition(0, kfsoStart, false);
            loaded = LoadGame(memory, memory);
            if (modState)
                VHModKeepSavedState(loaded);
        } else {
            file.Close();
            // A game block that cannot be read leaves nothing of an earlier load behind.
            mState->mLock->WriteLock();
            mState->Clear();
            mState->mLock->WriteUnlock();
        }
        memory.Close();
    }
    sLoadingScenario = false;
    return loaded;
}

// The header and the chunks may come from the same file object, as Load passes them, so the header
// must be read first to leave the position at the first chunk. The one exit at the end releases
// the write lock on success and failure alike.
bool VHGameStateLoader::LoadGame(FSFile& headerFile, FSFile& chunkFile)
{
    VHGameState& state = *mState;
    state.mLock->WriteLock();
    state.Init();
    // The path service's state of an earlier load that no game took is not this file's.
    if (gPathManager != nullptr)
        gPathManager->mSavedState.reset();
    // The editor's test file comes back while the editor's form is still away: it is loaded for
    // the editor too, with every player it holds (the tested game played with fewer).
    if (VHGameLayer().IsEditorOpen() || VHGameLayer().IsEditingScenario())
        state.mLoadedInEditor = true;
    VHPSaveGameHeader header;
    ESResult result = header.Load(0, 0, headerFile);
    if (result == keseOK) {
        state.mMajorVersion = header.mMajorVersion;
        state.mMinorVersion = header.mMinorVersion;
        // Copied before the chunks are restored, because RestorePlayers changes slot types in
        // these options; a later copy would undo that.
        state.mGameOptions = header.mGameOptions;
        result = RestorePersistents(header.mChunkIDs, chunkFile);
    }
    // A game starts from its players: a file that gave none is not a game.
    if (result == keseOK && state.mPlayers.empty())
        result = kvhpNotAvailable;
    if (result == keseOK) {
        // Runs only once every chunk has been taken and players exist. The world options are
        // filled after it, from options that already include the slots RestorePlayers marked as
        // not playing.
        state.FinishLoad(state.mMajorVersion, state.mMinorVersion);
        state.mGameOptions.FillWorldOptions(state.mOptions);
    }
    const bool loaded = result == keseOK;
    if (!loaded) {
        VHPresentation().ShowGameErrorLine(
            VHReportLoadFailure("Load game file is corrupt.", false, nullptr));
        state.Clear();
        if (gPathManager != nullptr)
            gPathManager->mSavedState.reset();
    }
    state.mLoadedGame = loaded;
    state.mLock->WriteUnlock();
    return loaded;
}

// On success the caller owns the object. On failure a partly built one is deleted and the pointer
// is null again, so callers may delete it without a check.
ESResult VHGameStateLoader::ReadPersistent(FSFile& file, FSPersistent*& persistent)
{
    persistent = nullptr;
    FSChunk chunk;
    ESResult result = chunk.LoadChunkFromFile(file);
    if (result == keseOK)
        result = chunk.LoadPersistentFromChunk(persistent);
    if (result != keseOK) {
        delete persistent;
        persistent = nullptr;
    }
    return result;
}

// The IDs serve only as a count here; what an object is comes from its own tag in RestoreOne. The
// first failure ends the loop, and objects already taken stay with the state until LoadGame clears
// it.
ESResult VHGameStateLoader::RestorePersistents(const std::vector<std::int64_t>& chunkIDs,
                                               FSFile& file)
{
    const size_t count = chunkIDs.size();
    for (size_t i = 0; i < count; ++i) {
        // Moves the progress from 0.1 towards 0.5: four chunks report 0.1, 0.2, 0.3 and 0.4. With
        // no chunks the loop does not run, so there is no division by zero.
        VHPresentation().ReportLoadProgress(0.1f + 0.4f * static_cast<float>(i) /
                                                       static_cast<float>(count));
        FSPersistent* object = nullptr;
        ESResult result = ReadPersistent(file, object);
        bool keep = false;
        if (result == keseOK)
            result = RestoreOne(object, keep);
        // Holders and helpers are deleted once their content has been taken, unless the state kept
        // the object itself. After a failed read the pointer is null and the delete does nothing.
        if (!keep)
            delete object;
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

// A game holds one effect manager, one calamity record and one environment, each listed for the
// repair of its pointers once restored: a file with a second chunk of one of them is damaged, and
// taking it would leave the first one's entry on that list after it was deleted.
namespace {

ESResult SecondChunkOfKind(const FSPersistent* object)
{
    ESReportMessage("Saved game refused: a second chunk of kind %lld",
                    static_cast<long long>(object->GetTagID()));
    return keseBadData;
}

} // namespace

// What the state takes from one chunk object, by the object's own tag; keep is set when the state
// now owns the object itself.
ESResult VHGameStateLoader::RestoreOne(FSPersistent* object, bool& keep)
{
    VHGameState& state = *mState;
    // An unknown tag, or an object whose class does not match its tag, gives keseNotFound, which
    // makes the whole load fail instead of skipping the chunk.
    switch (object->GetTagID()) {
    case kVHPChecksumTag:
        if (VHPChecksum* const checksum = As<VHPChecksum>(object)) {
            state.mWorldChecksum = *checksum;
            state.mChecksum = checksum->GetTotalChecksum();
            return keseOK;
        }
        return keseNotFound;
    case kVHPMapSeedTag:
        if (VHPMapSeed* const seed = As<VHPMapSeed>(object)) {
            state.mMapSeed = seed->mValue;
            return keseOK;
        }
        return keseNotFound;
    case kVHPCameraTag:
        if (VHPCameraPoint* const point = As<VHPCameraPoint>(object)) {
            // Version 0.66 and older get the default map center, and the point in the chunk is
            // ignored; 0.67 and any version with a higher major number use the saved point.
            if (state.mMajorVersion == 0 && state.mMinorVersion < kFirstMinorWithCameraPoint)
                state.SetDefaultMapCenter();
            else
                state.mCameraStart = point->mValue;
            return keseOK;
        }
        return keseNotFound;
    case kVHPMapTag:
        if (VHPMapHolder* const holder = As<VHPMapHolder>(object)) {
            state.SetMap(holder->Release());
            return keseOK;
        }
        return keseNotFound;
    case kVHPPlayerHelperTag:
        if (VHPPlayerHelper* const helper = As<VHPPlayerHelper>(object))
            return RestorePlayers(*helper);
        return keseNotFound;
    case kVHPScenarioManagerTag:
        if (VHPScenarioManagerHolder* const holder = As<VHPScenarioManagerHolder>(object)) {
            state.SetScenarioManager(holder->Release());
            return keseOK;
        }
        return keseNotFound;
    case kVHPWorldHelperTag:
        if (VHPWorldHelper* const helper = As<VHPWorldHelper>(object)) {
            helper->Restore(state);
            return keseOK;
        }
        return keseNotFound;
    case kVHPMultiplayerHelperTag:
        if (As<VHPMultiplayerHelper>(object) == nullptr)
            return keseNotFound;
        // The simulation's record has just put the saved generator back.
        state.mKeepsSavedGenerator = !sLoadingScenario;
        state.mSavedGenerator = VHSimulation().GetGenerator().mState;
        return keseOK;
    case kVHPEffectManagerTag:
        if (VHPEffectManagerHolder* const holder = As<VHPEffectManagerHolder>(object)) {
            // Tested before Release, so a refused manager is still with its holder when
            // RestorePersistents deletes that.
            if (state.mEffectManager != nullptr)
                return SecondChunkOfKind(object);
            VHWorldEffectManager* const manager = holder->Release();
            state.SetEffectManager(manager);
            state.mRestorables.push_back(manager);
            return keseOK;
        }
        return keseNotFound;
    case kVHPCalamityHelperTag:
        if (VHPCalamityHelper* const helper = As<VHPCalamityHelper>(object)) {
            if (state.mCalamityRecord != nullptr)
                return SecondChunkOfKind(object);
            state.SetCalamityHelper(helper);
            state.mRestorables.push_back(helper);
            // Here the state and its repair list point to the chunk object itself, not to
            // something released from it. Without this flag RestorePersistents would delete it and
            // leave both pointers dangling.
            keep = true;
            return keseOK;
        }
        return keseNotFound;
    case kVHPEnvironmentTag:
        if (VHPEnvironmentHolder* const holder = As<VHPEnvironmentHolder>(object)) {
            if (state.mEnvironmentManager != nullptr)
                return SecondChunkOfKind(object);
            VHEnvironmentManager* const manager = holder->Release();
            state.SetEnvironmentManager(manager);
            state.mRestorables.push_back(manager);
            return keseOK;
        }
        return keseNotFound;
    default: return keseNotFound;
    }
}

ESResult VHGameStateLoader::RestorePlayers(VHPPlayerHelper& helper)
{
    VHGameState& state = *mState;
    unsigned long local = 0;
    if (helper.GetLocalPlayerIndex(local) != keseOK)
        return kvhpNotAvailable;
    const unsigned long number = helper.GetNumberOfPlayers();
    // The world has 17 slots; a larger number would size the players past them.
    if (number > static_cast<unsigned long>(kRTSWorldPlayerSlots))
        return kvhpSizeError;
    // The new players are read before the old ones are deleted, so a failed read leaves the
    // earlier list intact for the state to clear.
    std::vector<VHPlayer*> loaded;
    if (helper.GetPlayers(loaded) != keseOK || loaded.empty())
        return kvhpNotAvailable;
    // Players held from an earlier chunk of the same file go first.
    for (VHPlayer* const player : state.mPlayers)
        delete player;
    for (VHPlayer* const player : state.mExtraPlayers)
        delete player;
    state.mExtraPlayers.clear();
    state.mLocalPlayer = local;
    const bool editor = state.mLoadedInEditor;
    // Replaces the pointers just deleted. Outside the editor the size is the stated number, so
    // entries stay null if fewer players were loaded. With number 3 and five loaded players, a
    // game takes players 0 to 2 and makes 3 and 4 extras, while the editor takes all five.
    state.mPlayers.assign(editor ? loaded.size() : number, nullptr);
    state.mMaxPlayers = number;
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (editor || i < number) {
            state.mPlayers[i] = loaded[i];
            continue;
        }
        // Extras are reached only after the regular entries have been filled, since i counts
        // upwards, so this loop removes the extra from every regular player's allies.
        VHPlayer* const extra = loaded[i];
        state.mExtraPlayers.push_back(extra);
        for (VHPlayer* const player : state.mPlayers) {
            if (player != nullptr)
                player->RemoveAlly(extra);
        }
        // The option slots do not count player 0, so player 3 belongs to slot 2. The test keeps i
        // - 1 from wrapping at 0 and from passing the end of the slots.
        if (i >= 1 && i - 1 < kVHGameOptionsPlayers)
            state.mGameOptions.mPlayers[i - 1].mType = kVHSlotNotPlaying;
    }
    NESynchronousCommunications* const communications = gCommunications;
    if (communications != nullptr && communications->IsServer()) {
        // The order matters when the local player is number 1: it first gets 255 and then 254, so
        // the host's value wins.
        if (loaded.size() >= 2)
            loaded[1]->mNetworkSlot = kNoNetworkSlot;
        if (local < loaded.size())
            loaded[local]->mNetworkSlot = kHostNetworkSlot;
    }
    return keseOK;
}

// Gives the caller ownership of the first chunk with the wanted tag; later ones of the same tag
// are not looked at. A sound file without the tag gives keseNotFound, while a read error is
// returned as it is.
ESResult VHLoadPersistent(const UString& name, std::int64_t tagID, FSPersistent*& persistent)
{
    persistent = nullptr;
    if (gDataPath == nullptr)
        return keseNotFound;
    FSFileSpec* found = nullptr;
    if (gDataPath->FindFile(name, found) != keseOK || found == nullptr)
        return keseNotFound;
    std::unique_ptr<FSFileSpec> file(found);
    ESResult result = file->Open(kfsaRead);
    FSMemoryFile memory(4096, true, 1);
    if (result == keseOK)
        result = memory.Load(*file);
    file->Close();
    VHPSaveGameHeader header;
    if (result == keseOK) {
        memory.SetPosition(0, kfsoStart, false);
        result = header.Load(0, 0, memory);
    }
    for (size_t i = 0; result == keseOK && i < header.mChunkIDs.size(); ++i) {
        // Each ID belongs to the chunk at the current position, so a chunk that does not match has
        // to be skipped in full. With IDs 5, 9, 7 and tag 7, two chunks are passed over and the
        // third is read.
        if (header.mChunkIDs[i] == tagID)
            return VHGameStateLoader::ReadPersistent(memory, persistent);
        FSChunk chunk;
        result = chunk.LoadChunkHeader(memory);
        if (result == keseOK)
            result = chunk.SkipChunk(memory);
    }
    return result == keseOK ? keseNotFound : result;
}
