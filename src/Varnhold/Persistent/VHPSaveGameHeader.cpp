/*
 * Gathers what a saved game holds and reads or writes the header in front of it. For a save,
 * BuildSaveGameChunks makes the chunk objects from gWorld, and FillSaveGameHeader then lists their
 * tags, so it needs the finished list. The header has two parts: LoadHeader fetches the versions,
 * and LoadBody depends on them to read the game options. Every save function has a load function
 * that reads the same fields in the same order, so a change to one needs the same change in the
 * other.
 */
#include "VHPSaveGameHeader.h"

#include <ctime>
#include <memory>

#include "FSMemoryFile.h"
#include "VHEnvironmentManager.h"
#include "VHGameState.h"
#include "VHMap.h"
#include "VHPCalamityHelper.h"
#include "VHPlayer.h"
#include "VHPChecksum.h"
#include "VHPMultiplayerHelper.h"
#include "VHPPlayerHelper.h"
#include "VHPWorldHelper.h"
#include "VHPersistentReading.h"
#include "VHPersistentRegistry.h"
#include "VHPresentationHost.h"
#include "VHScenarioManagerBase.h"
#include "VHWorld.h"

const char* const gSavedGameExtension = ".vhs";
const char* const gScenarioExtension = ".scn";

namespace {

// The chunk objects that only point at the world's own objects; managers the world holds through
// another base save the empty form of their kind.
template <typename Holder, typename Kind>
FSPersistent* PointingHolder(std::int64_t tag, Kind* held)
{
    // The last argument tells the holder whether the object is its own: false for one that stays
    // the world's, true for the empty one made below.
    if (held != nullptr)
        return new Holder(tag, held, false);
    return new Holder(tag, new Kind(), true);
}

} // namespace

// These values only stand until FillSaveGameHeader or a load replaces them.
VHPSaveGameHeader::VHPSaveGameHeader()
    : mGameName("Load game name"), mDescription("Load game description"),
      mMajorVersion(kVHSaveGameMajorVersion), mMinorVersion(1)
{}

ESResult VHPSaveGameHeader::Save(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = SaveHeader(file);
    if (result == keseOK)
        result = SaveBody(file);
    return result;
}

ESResult VHPSaveGameHeader::SaveHeader(FSFile& file) const
{
    ESResult result = mGameName.Save(file);
    if (result == keseOK)
        result = mDescription.Save(file);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mMajorVersion));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mMinorVersion));
    return result;
}

ESResult VHPSaveGameHeader::SaveBody(FSFile& file) const
{
    ESResult result = mPlayerNames.Save(file);
    if (result == keseOK)
        result = mDate.Save(file);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mReserved));
    if (result == keseOK)
        result = mGameOptions.Save(file);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mNumberOfPlayers));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mChunkIDs.size()));
    // Ids have 64 bits in memory but 32 in the file and come back unsigned: 11 survives, while -1
    // would return as 4294967295.
    for (size_t i = 0; result == keseOK && i < mChunkIDs.size(); ++i)
        result = file.Write(static_cast<unsigned int>(mChunkIDs[i]));
    // No count is written for these texts, so kVHScenarioTextCount is part of the file layout;
    // another value would shift everything behind them.
    for (unsigned long i = 0; result == keseOK && i < kVHScenarioTextCount; ++i)
        result = mScenarioTexts[i].Save(file);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mSaveTime));
    return result;
}

ESResult VHPSaveGameHeader::Load(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = LoadHeader(file);
    if (result == keseOK)
        result = LoadBody(file);
    return result;
}

ESResult VHPSaveGameHeader::LoadHeader(FSFile& file)
{
    unsigned int major = 0;
    unsigned int minor = 0;
    ESResult result = mGameName.Load(file);
    if (result == keseOK)
        result = mDescription.Load(file);
    if (result == keseOK)
        result = file.Read(major);
    if (result == keseOK)
        result = file.Read(minor);
    if (result != keseOK)
        return result;
    // Stored before the check, so that a caller can still see which version was refused.
    mMajorVersion = major;
    mMinorVersion = minor;
    // The lower limit applies to major version 0 alone; a higher major passes with any minor.
    if (major == 0 && minor < kVHOldestSaveGameMinorVersion)
        return keseBadData;
    return keseOK;
}

ESResult VHPSaveGameHeader::LoadBody(FSFile& file)
{
    unsigned int reserved = 0;
    unsigned int players = 0;
    int count = 0;
    // Names, date, options and scenario texts are read straight into the members, while the other
    // fields are set at the end. After a failure the header mixes old and new values and should be
    // discarded.
    ESResult result = mPlayerNames.Load(file);
    if (result == keseOK)
        result = mDate.Load(file);
    if (result == keseOK)
        result = file.Read(reserved);
    // Uses the versions that LoadHeader has stored, so that part must be read first.
    if (result == keseOK)
        result = mGameOptions.Load(mMajorVersion, mMinorVersion, file);
    if (result == keseOK)
        result = file.Read(players);
    if (result == keseOK)
        result = file.Read(count);
    if (result != keseOK)
        return result;
    // Negative counts go first, since the cast would make them huge. Each id takes 4 bytes, so 11
    // ids need 44; checking this before the reserve keeps a damaged count from asking for a vast
    // amount of memory.
    if (count < 0 || !VHPCountFits(file, static_cast<unsigned long>(count), 4))
        return keseBadData;
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int i = 0; result == keseOK && i < count; ++i) {
        unsigned int id = 0;
        result = file.Read(id);
        ids.push_back(static_cast<std::int64_t>(id));
    }
    for (unsigned long i = 0; result == keseOK && i < kVHScenarioTextCount; ++i)
        result = mScenarioTexts[i].Load(file);
    unsigned int saveTime = 0;
    if (result == keseOK)
        result = file.Read(saveTime);
    if (result != keseOK)
        return result;
    mReserved = reserved;
    mNumberOfPlayers = players;
    mChunkIDs = std::move(ids);
    mSaveTime = saveTime;
    return keseOK;
}

ESResult VHPSaveGameHeader::LoadFromFile(FSFileSpec& file)
{
    // A file that is already open is used as it is, and in both cases it is left open.
    ESResult result = file.GetIsOpen() ? keseOK : file.Open(kfsaRead);
    if (result != keseOK)
        return result;
    FSMemoryFile memory(4096, true, 1);
    result = memory.Load(file);
    if (result == keseOK) {
        // The header has to be parsed from the first byte, wherever filling the memory file left
        // the position.
        memory.SetPosition(0, kfsoStart, false);
        // The versions passed here have no effect, as Load takes them from the file.
        result = Load(mMajorVersion, mMinorVersion, memory);
    }
    return result;
}

VHGameOptions VHGetRunningGameOptions()
{
    // The game state's options are the base, and the world's record replaces the fields it also
    // keeps; without a world the base is returned unchanged.
    VHGameOptions options = gGameState.mGameOptions;
    if (gWorld == nullptr)
        return options;
    const VHWorldGameOptions& record = gWorld->mGameOptions;
    // The two records have their own player limits, so the loop stops at the smaller one.
    for (unsigned long i = 0; i < kVHGameOptionsPlayers && i < kVHGameOptionPlayerEntries; ++i) {
        options.mPlayers[i].mColor = static_cast<uint64_t>(record.mPlayers[i].mColorIndex);
        options.mPlayers[i].mTeam = static_cast<uint64_t>(record.mPlayers[i].mTeam);
    }
    options.mWondersForVictory = static_cast<uint64_t>(record.mWondersForVictory);
    options.mUnitLimit = static_cast<uint64_t>(record.mGameUnitLimit);
    options.mVictoryAllowed = record.mVictoryAllowed;
    options.mLockTeams = record.mLockTeams;
    options.mCheatCodes = record.mCheatCodes;
    return options;
}

void FillSaveGameHeader(const UString& name, VHPSaveGameHeader& header,
                        const std::vector<FSPersistent*>& chunks)
{
    header.mGameName = name;
    header.mDescription = "No game description provided.";
    header.mMajorVersion = kVHSaveGameMajorVersion;
    header.mMinorVersion = gSaveGameMinorVersion;
    std::string names;
    // Slot 0 is left out of the names. Players "Ann" in slot 1 and "Bob" in slot 3 give "Ann Bob";
    // without a world the text stays empty.
    for (long i = 1; gWorld != nullptr && i < kRTSWorldPlayerSlots; ++i) {
        const VHPlayer* const player = gWorld->GetPlayer(i);
        if (player == nullptr)
            continue;
        if (!names.empty())
            names += ' ';
        names += player->mName.GetText() != nullptr ? player->mName.GetText() : "";
    }
    header.mPlayerNames = names.c_str();
    header.mDate = GetDateText();
    header.mChunkIDs.clear();
    // The tags are listed in the order of the chunks, so the header matches the file only if the
    // chunks are written in this same order.
    for (const FSPersistent* const chunk : chunks)
        header.mChunkIDs.push_back(chunk->GetTagID());
    const VHScenarioManagerBase* const scenario =
        gWorld != nullptr ? dynamic_cast<const VHScenarioManagerBase*>(gWorld->GetScenarioManager())
                          : nullptr;
    // Without a scenario manager the texts are emptied, so none remain from an earlier use of the
    // header.
    for (unsigned long i = 0; i < kVHScenarioTextCount; ++i)
        header.mScenarioTexts[i] = scenario != nullptr ? scenario->mMediaStrings[i] : UWideString();
    header.mGameOptions = VHGetRunningGameOptions();
    header.mNumberOfPlayers =
        gWorld != nullptr ? static_cast<unsigned long>(gWorld->mMaxPlayers) : 3;
}

void BuildSaveGameChunks(std::vector<FSPersistent*>& chunks)
{
    // A world must exist here, as the pointer is used unchecked. The chunks are created with new
    // and put into the list as plain pointers, so the caller has to delete them, and before the
    // world objects that some of them point at.
    VHWorld& world = *gWorld;
    ESChecksum checksum(false);
    world.GetChecksum(checksum);
    chunks.push_back(new VHPChecksum(checksum));
    chunks.push_back(new VHPMapSeed(kVHPMapSeedTag, gMapSeed));
    chunks.push_back(new VHPMapHolder(kVHPMapTag, world.GetMap(), false));
    chunks.push_back(new VHPCameraPoint(kVHPCameraTag, VHPresentation().GetCameraLocation()));
    // A scenario manager that is not a VHScenarioManagerBase gives null in the cast and is saved
    // in its empty form.
    chunks.push_back(PointingHolder<VHPScenarioManagerHolder>(
        kVHPScenarioManagerTag, dynamic_cast<VHScenarioManagerBase*>(world.GetScenarioManager())));
    chunks.push_back(
        PointingHolder<VHPEffectManagerHolder>(kVHPEffectManagerTag, world.GetEffectManager()));
    chunks.push_back(
        PointingHolder<VHPEnvironmentHolder>(kVHPEnvironmentTag, world.GetEnvironmentManager()));
    chunks.push_back(new VHPPlayerHelper(world));
    chunks.push_back(new VHPWorldHelper(world));
    // This helper and the next take nothing from the world now; they collect their data from the
    // global objects when they are saved, so those must still exist then.
    chunks.push_back(new VHPMultiplayerHelper());
    chunks.push_back(new VHPCalamityHelper());
}

UString GetSaveTextName(const UString& name, bool keep)
{
    if (keep)
        return name;
    std::string text = name.GetText() != nullptr ? name.GetText() : "";
    // Replaces the last three characters and keeps the dot: "game.vhs" becomes "game.txt". Nothing
    // checks for an extension, so "save" becomes "stxt" and a name shorter than three characters
    // becomes just "txt".
    text = text.substr(0, text.size() >= 3 ? text.size() - 3 : 0) + "txt";
    return UString(text.c_str());
}

UString GetDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return UString("Date/time failed.");
    char text[64] = {};
    // asctime_r needs room for at least 26 characters and ends its text with a newline, which
    // stays in the returned date.
    if (asctime_r(&local, text) == nullptr)
        return UString("Date/time failed.");
    return UString(text);
}
