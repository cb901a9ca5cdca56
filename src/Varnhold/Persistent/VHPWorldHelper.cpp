#include "VHPWorldHelper.h"

#include <memory>

#include "FSFile.h"
#include "VHAIForestRegrowthState.h"
#include "VHAIPendingRepairState.h"
#include "VHGameState.h"
#include "VHPathManager.h"
#include "VHPersistentReading.h"
#include "VHPresentationHost.h"
#include "VHRecordStream.h"
#include "VHWorld.h"

namespace {

// The mark of the part after the settings: "ORDR" in the file's bytes.
constexpr std::uint32_t kOrderMark = 0x5244524Fu;
// The mark of the forests' regrowth times after the path service: "FRST".
constexpr std::uint32_t kForestMark = 0x54535246u;
// "RPRS": the path sectors whose repair waits.
constexpr std::uint32_t kRepairMark = 0x53525052u;
// "CHAT": the chat log's block.
constexpr std::uint32_t kChatMark = 0x54414843u;

} // namespace

VHPWorldHelper::VHPWorldHelper() : FSPersistent(kVHPWorldHelperTag) {}

VHPWorldHelper::VHPWorldHelper(const VHWorld& world)
    : FSPersistent(kVHPWorldHelperTag), mTeams(world.mTeams),
      mNumberOfWondersToWin(static_cast<std::uint32_t>(world.mNumberOfWondersToWin)),
      mTimeOfDay(world.mTimeOfDay), mWaterLevel(0),
      // The world keeps no zoom of its own: the camera's starting zoom is saved.
      mZoom(1.0f), mPopulationLimit(static_cast<std::uint32_t>(world.mPopulationLimit)),
      mGameSpeed(world.mGameSpeed), mVictoryEnabled(world.mVictoryEnabled),
      mUnitImprovementsAllowed(world.mUnitImprovementsAllowed), mTeamsLocked(world.mTeamsLocked),
      mCheatCodesAllowed(world.mCheatCodesAllowed),
      mTownIDCounter(static_cast<std::int32_t>(world.mTownIDCounter)),
      mHerdIDCounter(world.mHerdIDCounter), mSortedUnitIDs(world.GetSortedUnitIDs())
{
    VHPresentation().GetChatLog(mChatLog);
}

ESResult VHPWorldHelper::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    unsigned int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    if (!VHPCountFits(file, count, 4))
        return keseBadData;
    std::vector<VHTeam> teams(count);
    for (unsigned int i = 0; i < count; ++i) {
        result = teams[i].Load(major, minor, file);
        if (result != keseOK)
            return result;
    }
    mTeams = std::move(teams);
    unsigned int wonders = 0;
    unsigned int limit = 0;
    int town = 0;
    signed char water = 0;
    file.Read(wonders);
    file.Read(mTimeOfDay);
    file.Read(water);
    file.Read(mZoom);
    file.Read(limit);
    file.Read(mGameSpeed);
    file.Read(mVictoryEnabled);
    file.Read(mUnitImprovementsAllowed);
    file.Read(mTeamsLocked);
    file.Read(mCheatCodesAllowed);
    file.Read(town);
    result = file.Read(mHerdIDCounter);
    mNumberOfWondersToWin = wonders;
    mWaterLevel = static_cast<std::int8_t>(water);
    mPopulationLimit = limit;
    mTownIDCounter = town;
    // The command-line form state and the main game form have empty saved forms. A chunk that
    // goes on after the settings holds the sorted order and the path service (a chunk of a
    // program that kept neither ends here); the part begins with its mark, and other bytes after
    // the settings are passed over, as the programs before it passed over everything there.
    if (result != keseOK)
        return result;
    // A chunk that ends here has no mark to read. The chat log's block comes first behind its own
    // mark, and the order's part always follows it.
    unsigned int next = 0;
    if (file.Read(next) != keseOK)
        return keseOK;
    mChatLog.clear();
    if (next == kChatMark) {
        result = VHLoadChatLog(file, mChatLog);
        if (result != keseOK)
            return result;
        if (file.Read(next) != keseOK || next != kOrderMark)
            return keseBadData;
    } else if (next != kOrderMark) {
        return keseOK;
    }
    VHRecordReader in(file);
    mSortedUnitIDs.resize(in.Count(4));
    for (std::uint64_t& id : mSortedUnitIDs)
        id = in.U32();
    if (!in.Ok())
        return in.Result();
    auto paths = std::make_unique<VHPathManagerSavedState>();
    result = VHPathManager::LoadState(file, *paths);
    if (result != keseOK)
        return result;
    if (gPathManager != nullptr)
        gPathManager->mSavedState = std::move(paths);
    // A chunk of a program that kept no regrowth times ends with the path service.
    gVHAILoadedForestRegrowth.clear();
    VHRecordReader forests(file);
    if (forests.U32() != kForestMark || !forests.Ok())
        return keseOK;
    result = VHAILoadForestRegrowth(file, gVHAILoadedForestRegrowth);
    // A chunk of a program that kept no waiting repairs ends with the regrowth times.
    gVHAILoadedPendingRepairs.clear();
    VHRecordReader repairs(file);
    if (result != keseOK || repairs.U32() != kRepairMark || !repairs.Ok())
        return result;
    return VHAILoadPendingRepairs(file, gVHAILoadedPendingRepairs);
}

ESResult VHPWorldHelper::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(mTeams.size()));
    for (size_t i = 0; result == keseOK && i < mTeams.size(); ++i)
        result = mTeams[i].Save(major, minor, file);
    if (result != keseOK)
        return result;
    file.Write(static_cast<unsigned int>(mNumberOfWondersToWin));
    file.Write(mTimeOfDay);
    file.Write(static_cast<signed char>(0));
    file.Write(mZoom);
    file.Write(static_cast<unsigned int>(mPopulationLimit));
    file.Write(mGameSpeed);
    file.Write(mVictoryEnabled);
    file.Write(mUnitImprovementsAllowed);
    file.Write(mTeamsLocked);
    file.Write(mCheatCodesAllowed);
    file.Write(static_cast<int>(mTownIDCounter));
    ESResult last = file.Write(static_cast<unsigned short>(mHerdIDCounter));
    if (last != keseOK || !mKeepsOrder)
        return last;
    last = file.Write(static_cast<unsigned int>(kChatMark));
    if (last == keseOK)
        last = VHSaveChatLog(mChatLog, file);
    if (last != keseOK)
        return last;
    VHRecordWriter out(file);
    out.U32(kOrderMark);
    out.U32(mSortedUnitIDs.size());
    for (const std::uint64_t id : mSortedUnitIDs)
        out.U32(id);
    if (!out.Ok())
        return out.Result();
    // Without a path service nothing waits: the state of an empty one is written.
    const ESResult paths = gPathManager != nullptr
                               ? gPathManager->SaveState(file)
                               : VHPathManager::WriteState(file, VHPathManagerSavedState());
    if (paths != keseOK)
        return paths;
    VHRecordWriter forests(file);
    forests.U32(kForestMark);
    if (!forests.Ok())
        return forests.Result();
    const ESResult regrowth = VHAISaveForestRegrowth(VHAIForestRegrowthTimes(), file);
    if (regrowth != keseOK)
        return regrowth;
    VHRecordWriter repairs(file);
    repairs.U32(kRepairMark);
    if (!repairs.Ok())
        return repairs.Result();
    return VHAISavePendingRepairs(VHAIPendingRepairsNow(), file);
}

void VHPWorldHelper::Restore(VHGameState& state) const
{
    state.mTeams = mTeams;
    state.mGameOptions.mWondersForVictory = mNumberOfWondersToWin;
    state.mGameOptions.mUnitLimit = mPopulationLimit;
    state.mGameOptions.mVictoryAllowed = mVictoryEnabled;
    state.mGameOptions.mCheatCodes = mCheatCodesAllowed;
    state.mTimeOfDay = mTimeOfDay;
    state.mWaterLevel = mWaterLevel;
    state.mZoom = mZoom;
    state.mGameSpeed = mGameSpeed;
    state.mTeamsLocked = mTeamsLocked;
    state.mUnitImprovements = mUnitImprovementsAllowed;
    state.mTownIDCounter = static_cast<std::uint64_t>(static_cast<std::uint32_t>(mTownIDCounter));
    state.mHerdIDCounter = mHerdIDCounter;
    state.mSortedUnitIDs = mSortedUnitIDs;
    VHPresentation().SetChatLog(mChatLog);
}
