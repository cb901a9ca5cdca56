// The computer player's interim saved block, after the player's record: the turn state that its
// following turns depend on (switches, timers, the managers' requests and needs) and the driver's
// rotation, so that a loaded game plays on as the saved one would. Flat little-endian values:
// bools as one byte, times and counts as 32 bits.
#include "VHComputerPlayer.h"

#include "FSFile.h"
#include "VHArtificialIntelligence.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPExplorationManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"

namespace {

// The switches of the block, in their order.
constexpr int kFlags = 16;

ESResult WriteFlags(FSFile& file, const bool (&flags)[kFlags])
{
    ESResult result = keseOK;
    for (int k = 0; result == keseOK && k < kFlags; ++k)
        result = file.Write(static_cast<uint8_t>(flags[k]));
    return result;
}

} // namespace

ESResult VHComputerPlayer::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = VHPlayer::Save(major, minor, file);
    if (result != keseOK)
        return result;
    const VHCPCivilizationManager& civ = *mCivilizationManager;
    const bool flags[kFlags] = {mInitialized,
                                mManagerTimeSet,
                                mCitizenAttacked,
                                mBuildingAttacked,
                                mRegroupRequested,
                                mAttackTimeRescheduled,
                                mActive,
                                mCanAttack,
                                civ.mSOLResearchEnabled,
                                civ.mCountsEnabled,
                                civ.mMoraleEnabled,
                                civ.GetResearchManager()->mResearchEnabled,
                                mExplorationManager->mEnabled,
                                mCombatManager->GetDefenseCommander()->mEnabled,
                                mCombatManager->mImprovementEnabled,
                                mCombatManager->mNoteThreats};
    result = WriteFlags(file, flags);
    const int64_t values[] = {mDifficulty,
                              mNextAttackTime,
                              mNextManagerUpdateTime,
                              mLastDamageTime,
                              mNextPopulationUpdateTime,
                              mNextExpansionTime,
                              mNextIslandExpansionTime,
                              mPopulationLimit,
                              civ.mNextEpochAdvanceTime,
                              static_cast<int64_t>(gArtificialIntelligence.mNextUpdateTime),
                              static_cast<int64_t>(gArtificialIntelligence.mNextIndex)};
    for (const int64_t value : values) {
        if (result == keseOK)
            result = file.Write(static_cast<int32_t>(value));
    }
    if (result == keseOK)
        result = civ.GetUnitManager()->Save(file);
    if (result == keseOK)
        result = civ.GetResourceManager()->Save(file);
    if (result == keseOK)
        result = civ.SaveState(file);
    return result;
}

ESResult VHComputerPlayer::RepairPointers(unsigned long major, unsigned long minor)
{
    const ESResult result = VHPlayer::RepairPointers(major, minor);
    for (VHCPResourceCenter* const center : mResourceCenters)
        delete center;
    mResourceCenters.clear();
    mCivilizationManager->RestoreCenters();
    if (mOwnFieldsLoaded) {
        RepairOwnFields(major, minor, static_cast<int64_t>(GetNow()));
        mOwnFieldsLoaded = false;
    }
    return result;
}

ESResult VHComputerPlayer::SaveTrailingBlock(unsigned long, unsigned long, FSFile& file) const
{
    return SaveOwnFields(file, static_cast<int64_t>(GetNow()));
}

ESResult VHComputerPlayer::LoadTrailingBlock(unsigned long major, unsigned long minor,
                                             FSFile& file)
{
    const ESResult result = LoadOwnFields(major, minor, file);
    mOwnFieldsLoaded = result == keseOK;
    return result;
}

ESResult VHComputerPlayer::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHPlayer::Load(major, minor, file);
    if (result != keseOK)
        return result;
    uint8_t flags[kFlags] = {};
    for (int k = 0; result == keseOK && k < kFlags; ++k)
        result = file.Read(flags[k]);
    int32_t values[11] = {};
    for (int32_t& value : values) {
        if (result == keseOK)
            result = file.Read(value);
    }
    VHCPUnitManager units(this);
    VHCPResourceManager resources(this);
    if (result == keseOK)
        result = units.Load(file);
    if (result == keseOK)
        result = resources.Load(file);
    // The last part: it takes its values only when the whole of it was read.
    if (result == keseOK)
        result = mCivilizationManager->LoadState(file);
    if (result != keseOK)
        return result;

    VHCPCivilizationManager& civ = *mCivilizationManager;
    mInitialized = flags[0] != 0;
    mManagerTimeSet = flags[1] != 0;
    mCitizenAttacked = flags[2] != 0;
    mBuildingAttacked = flags[3] != 0;
    mRegroupRequested = flags[4] != 0;
    mAttackTimeRescheduled = flags[5] != 0;
    mActive = flags[6] != 0;
    mCanAttack = flags[7] != 0;
    civ.mSOLResearchEnabled = flags[8] != 0;
    civ.mCountsEnabled = flags[9] != 0;
    civ.mMoraleEnabled = flags[10] != 0;
    civ.GetResearchManager()->mResearchEnabled = flags[11] != 0;
    mExplorationManager->mEnabled = flags[12] != 0;
    mCombatManager->GetDefenseCommander()->mEnabled = flags[13] != 0;
    mCombatManager->mImprovementEnabled = flags[14] != 0;
    mCombatManager->mNoteThreats = flags[15] != 0;
    mDifficulty = values[0];
    mNextAttackTime = values[1];
    mNextManagerUpdateTime = values[2];
    mLastDamageTime = values[3];
    mNextPopulationUpdateTime = values[4];
    mNextExpansionTime = values[5];
    mNextIslandExpansionTime = values[6];
    mPopulationLimit = values[7];
    civ.mNextEpochAdvanceTime = values[8];
    VHCPUnitManager& ownUnits = *civ.GetUnitManager();
    ownUnits.mProductionEnabled = units.mProductionEnabled;
    ownUnits.mHoldsUnits = units.mHoldsUnits;
    ownUnits.mRequests = units.mRequests;
    VHCPResourceManager& ownResources = *civ.GetResourceManager();
    ownResources.mSettlementEnabled = resources.mSettlementEnabled;
    for (long r = VHCPResourceManager::kFirstResource; r <= VHCPResourceManager::kLastResource; ++r)
        ownResources.mNeeded[r] = resources.mNeeded[r];
    // The driver takes its rotation back when it collects the loaded game's computer players.
    gArtificialIntelligence.NoteLoadedRotation(static_cast<uint32_t>(values[9]),
                                               static_cast<uint32_t>(values[10]));
    return keseOK;
}
