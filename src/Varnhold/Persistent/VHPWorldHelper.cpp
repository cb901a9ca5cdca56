#include "VHPWorldHelper.h"

#include "FSFile.h"
#include "VHGameState.h"
#include "VHPersistentReading.h"
#include "VHWorld.h"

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
      mHerdIDCounter(world.mHerdIDCounter)
{}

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
    // The command-line form state and the main game form have empty saved forms.
    return result;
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
    return file.Write(static_cast<unsigned short>(mHerdIDCounter));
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
}
