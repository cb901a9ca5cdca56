#include "VHCPCivilizationManager.h"

#include <vector>

#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPRounding.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComputerPlayer.h"

VHCPCivilizationManager::VHCPCivilizationManager(VHComputerPlayer* player)
    : mPlayer(player), mResourceManager(new VHCPResourceManager(player)),
      mResearchManager(new VHCPResearchManager(player)), mUnitManager(new VHCPUnitManager(player)),
      mWallManager(new VHCPWallManager(player))
{}

VHCPCivilizationManager::~VHCPCivilizationManager()
{
    delete mWallManager;
    delete mUnitManager;
    delete mResearchManager;
    delete mResourceManager;
}

long VHCPCivilizationManager::ChooseCitizenClass() const
{
    return VHCPFirstTrainedClass(mPlayer, &VHCPIsCitizenClass);
}

void VHCPCivilizationManager::Update(unsigned long now)
{
    const long citizen = ChooseCitizenClass();
    if (citizen != 0 && mPlayer != nullptr) {
        const int64_t wanted = VHCPRoundToInteger(
            static_cast<double>(mPlayer->GetPopulationLimit(0)) * mPlayer->mCitizenPercentage);
        std::vector<VHComplexUnit*> citizens;
        mUnitManager->GetCitizens(citizens);
        const long have = static_cast<long>(citizens.size()) + mUnitManager->GetRequested(citizen);
        if (have < wanted)
            mUnitManager->RequestUnits(citizen, 1, false, 0);
    }
    mUnitManager->Update(now);
    mResourceManager->Update(now);
    mResearchManager->Update(now);
    mWallManager->Update(now);
}

void VHCPCivilizationManager::Reset()
{
    mUnitManager->Reset();
    mResourceManager->Reset();
    mResearchManager->Reset();
    mWallManager->Reset();
    mNextEpochAdvanceTime = 0;
}

void VHCPCivilizationManager::CheckBuildingCounts()
{
    ++mBuildingCountChecks;
}

void VHCPCivilizationManager::SetNextEpochAdvanceTime(int64_t time, bool)
{
    mNextEpochAdvanceTime = time;
}
