// The computer player's economy head, least form: it owns the resource, research, unit and wall
// managers and runs their updates on each turn, and requests citizens up to the player's citizen
// share of its population. The building counts, epoch schedule and build side come with its full
// form.
#pragma once

#include <cstdint>

class VHComplexUnit;
class VHComputerPlayer;
class VHCPResearchManager;
class VHCPResourceManager;
class VHCPUnitManager;
class VHCPWallManager;

class VHCPCivilizationManager
{
public:
    explicit VHCPCivilizationManager(VHComputerPlayer* player);
    virtual ~VHCPCivilizationManager();
    VHCPCivilizationManager(const VHCPCivilizationManager&) = delete;
    VHCPCivilizationManager& operator=(const VHCPCivilizationManager&) = delete;

    virtual void Update(unsigned long now);
    void Reset();
    virtual void CheckBuildingCounts();
    void SetNextEpochAdvanceTime(int64_t time, bool flag);
    // The citizen class the player trains: the first (ascending type) citizen class that a node of
    // the player's tech tree makes; 0 when none.
    long ChooseCitizenClass() const;

    VHCPResourceManager* GetResourceManager() const { return mResourceManager; }
    VHCPResearchManager* GetResearchManager() const { return mResearchManager; }
    VHCPUnitManager* GetUnitManager() const { return mUnitManager; }
    VHCPWallManager* GetWallManager() const { return mWallManager; }

    VHComputerPlayer* mPlayer;
    VHCPResourceManager* mResourceManager; // owned
    VHCPResearchManager* mResearchManager; // owned
    VHCPUnitManager* mUnitManager;         // owned
    VHCPWallManager* mWallManager;         // owned
    bool mSOLResearchEnabled = false;
    bool mCountsEnabled = false;
    bool mMoraleEnabled = false;
    int64_t mNextEpochAdvanceTime = 0;
    VHComplexUnit* mGarrison = nullptr;
    int64_t mNextFortressTime = 0;
    long mBuildingCountChecks = 0;
};
