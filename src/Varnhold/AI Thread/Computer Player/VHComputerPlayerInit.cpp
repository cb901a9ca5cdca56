// The computer player's Init: the tuning values copied from the behaviour rows with their
// conversions, the timers and switches, and the managers.
#include "VHComputerPlayer.h"

#include <cmath>

#include "VHCPRounding.h"
#include "VHSmallTables.h"
#include "VHWorld.h"

namespace {

// What one row's value becomes.
int64_t I1(const VHDTRecords::VHCPBehavior& row)
{
    return row.mIntValue1;
}

int64_t I2(const VHDTRecords::VHCPBehavior& row)
{
    return row.mIntValue2;
}

int64_t Ms(int32_t minutes)
{
    return VHCPMinutesToMs(minutes);
}

float FloatPercent(float value)
{
    return value * 0.01f;
}

} // namespace

void VHComputerPlayer::InitBody(VHComputerPlayer* player)
{
    VHComputerPlayer& p = *player;
    p.mDifficulty = gWorld != nullptr ? gWorld->mGameOptions.mDifficultyLevel : 0;
    p.mSpareValue = 0;
    p.mFavoriteLandType = 20;
    p.mFavoriteSeaType = 242;
    p.mFavoriteAirType = 72;
    p.mFavoriteSpaceType = 730;
    p.CopyTuningValues(p.GetBehaviors());
    const int64_t index = p.mPlayerNumber;
    p.mChatSeed = index % 10;
    p.mPopulationLimit = 0;
    p.mNextAttackTime = 0;
    p.mNextManagerUpdateTime = 0;
    p.mLastDamageTime = 0;
    p.mNextPopulationUpdateTime = 0;
    p.mNextExpansionTime = 0;
    p.mNextIslandExpansionTime = 0;

    p.mCanAttack = p.mActive = p.mCheat = p.mCanBuildRepair = p.mCanExplore = true;
    p.mSpareToggle = p.mCanGather = p.mCanDefend = p.mCitizenPercentageSet = true;
    p.mInitialized = p.mManagerTimeSet = p.mCitizenAttacked = p.mBuildingAttacked = false;
    p.mIslandResourceRich = p.mIgnore = p.mReplaceOnLoad = p.mRegroupRequested = false;
    p.mAttackTimeRescheduled = false;

    p.DeleteManagers();
    p.MakeManagers();
}

void VHComputerPlayer::CopyTuningValues(const VHDTRecords::VHCPBehavior* rows)
{
    const VHDTRecords::VHCPBehavior* const r = rows;
    mInitialAttackDelayMinMinutes = I1(r[1]);
    mInitialAttackDelayMaxMinutes = I2(r[1]);
    mAttackDelayModifierEasy = I1(r[2]);
    mAttackDelayModifierHard = I2(r[2]);
    mCitizenPercentage = r[3].mFloatValue;
    mTroopsToAssistAlliesEasy = Ms(r[4].mIntValue1);
    mTroopsToAssistAlliesMedium = Ms(r[4].mIntValue2);
    mTroopsToAssistAlliesHard = VHCPMinutesToMs(VHCPTruncate(r[4].mFloatValue));
    mShipsToMaintainEasy = I1(r[5]);
    mShipsToMaintainMedium = I2(r[5]);
    mShipsToMaintainHard = VHCPTruncate(r[5].mFloatValue);
    mAttackFrequencyMinMinutes = I1(r[6]);
    mAttackFrequencyMaxMinutes = I2(r[6]);
    mAttackFrequencyModifierEasy = I1(r[7]);
    mAttackFrequencyModifierHard = I2(r[7]);
    mLandExplorers = I1(r[8]);
    mSeaExplorers = I1(r[9]);
    mAirExplorers = I1(r[10]);
    mAttackGroupModifierEasy = I1(r[11]);
    mAttackGroupModifierMedium = I2(r[11]);
    mAttackGroupModifierHard = VHCPTruncate(r[11].mFloatValue);
    mIntelligenceFractionA = VHCPPercentFraction(I1(r[12]));
    mIntelligenceFractionB = VHCPPercentFraction(I2(r[12]));
    mSpareTuning13A = I1(r[13]);
    mSpareTuning13B = I2(r[13]);
    mDropOffDistance = I1(r[14]);
    mResearchFrequency = I1(r[15]);
    mSpareTuning16 = I1(r[16]);
    mSpareTuning17 = I1(r[17]);
    mInitialAttackDelayPerEpoch = I1(r[18]);
    mAttackFrequencyMin = I1(r[19]);
    mInitialAttackDelayMin = I1(r[19]);
    mAttackFrequencyMax = I2(r[19]);
    mInitialAttackDelayMax = I2(r[19]);
    mDefensiveUnitCap = r[20].mFloatValue;
    mAttackFrequencyPerEpoch = r[22].mFloatValue;
    mResearchFrequencyModifierEasy = I1(r[23]);
    mResearchFrequencyModifierHard = I2(r[23]);
    mAttackEnemyChance = I1(r[25]);
    mAttackToClaimResourceChance = I1(r[26]);
    mAttackForRevengeChance = I1(r[27]);
    mEpochFrequencyMinMinutes = I1(r[28]);
    mEpochFrequencyMaxMinutes = I2(r[28]);
    mEpochFrequencyModifierEasy = I1(r[29]);
    mEpochFrequencyModifierHard = I2(r[29]);
    // Rows 30 to 42: units per building in I1, the most buildings in F.
    int64_t* const perBuilding[] = {
        &mUnitsPerBarracks,       &mUnitsPerArcheryRange, &mUnitsPerStable,
        &mUnitsPerDock,           &mUnitsPerSiegeFactory, &mUnitsPerNavalYard,
        &mUnitsPerAirport,        &mUnitsPerCyberFactory, &mUnitsPerUniversity,
        &mUnitsPerTemple,         &mUnitsPerHospital,     &mUnitsPerGranary,
        &mUnitsPerCyberLaboratory};
    int64_t* const mostBuildings[] = {
        &mMaxBarracks,         &mMaxArcheryRanges, &mMaxStables,   &mMaxDocks,
        &mMaxSiegeFactories,   &mMaxNavalYards,    &mMaxAirports,  &mMaxCyberFactories,
        &mMaxUniversities,     &mMaxTemples,       &mMaxHospitals, &mMaxGranaries,
        &mMaxCyberLaboratories};
    for (int k = 0; k < 13; ++k) {
        *perBuilding[k] = I1(r[30 + k]);
        *mostBuildings[k] = VHCPTruncate(r[30 + k].mFloatValue);
    }
    mMilitaryUnitPercentage = r[43].mFloatValue;
    mShipsToMaintainDMEasy = I1(r[44]);
    mShipsToMaintainDMMedium = I2(r[44]);
    mShipsToMaintainDMHard = VHCPTruncate(r[44].mFloatValue);
    mSpecializedUnitPercentage = r[45].mFloatValue;
    mImprovedUnitTypes = I1(r[46]);
    mImprovedAttributesPerType = I1(r[47]);
    mMaxAttackResponseRangeSquared = r[48].mFloatValue;
    // Rows 49 to 52: the most per group, the chance as a fraction, the population share.
    int64_t* const mostPerGroup[] = {&mPriestMaxPerGroup, &mProphetMaxPerGroup, &mHeroMaxPerGroup,
                                     &mCarrierMaxPerGroup};
    float* const chance[] = {&mPriestChance, &mProphetChance, &mHeroChance, &mCarrierChance};
    float* const popShare[] = {&mPriestPopCapPercent, &mProphetPopCapPercent, &mHeroPopCapPercent,
                               &mCarrierPopCapPercent};
    for (int k = 0; k < 4; ++k) {
        *mostPerGroup[k] = I1(r[49 + k]);
        *chance[k] = VHCPPercentFraction(I2(r[49 + k]));
        *popShare[k] = r[49 + k].mFloatValue;
    }
    mCounterUnitPercentNonIslands = r[53].mFloatValue;
    mSpecializedUnitChance = r[54].mFloatValue;
    int64_t* const thresholds[] = {
        &mThresholdManager0, &mThresholdManager1,     &mThresholdManager2,
        &mThresholdManager3, &mThresholdManager4And9, &mThresholdManager5,
        &mThresholdManager6, &mThresholdManager7,     &mThresholdManager8};
    for (int k = 0; k < 9; ++k)
        *thresholds[k] = I1(r[55 + k]);
    mEpochAdvanceWindow = I1(r[64]);
    mAttackImminentWindow = I1(r[65]);
    mManagersPerUpdate = I1(r[66]);
    mUnitCostPercentMedium = r[67].mFloatValue;
    mManagerUpdateInterval = r[68].mFloatValue;
    mMilitaryAidValue = r[69].mFloatValue;
    // Rows 70 to 85: the guard percentages.
    float* const guards[] = {&mGuardChokepointPercentage, &mGuardContinentPercentage,
                             &mGuardHighGroundPercentage, &mGuardPercentage73,
                             &mGuardPercentage74,         &mGuardPercentage75,
                             &mGuardPercentage76,         &mGuardChokepointAirPercentage,
                             &mGuardTownPercentage,       &mGuardPercentage79,
                             &mGuardPercentage80,         &mGuardPercentage81,
                             &mGuardWaterwayPercentage,   &mGuardPercentage83,
                             &mGuardPercentage84,         &mGuardPercentage85};
    for (int k = 0; k < 16; ++k)
        *guards[k] = r[70 + k].mFloatValue;
    mDefenseAssignValue = I1(r[86]);
    mDefenseGroupSizeMinPercent = I1(r[87]);
    mDefenseGroupSizeMaxPercent = I2(r[87]);
    mDefensiveUnitUpdateEasy = Ms(r[88].mIntValue1);
    mDefensiveUnitUpdateMedium = Ms(r[88].mIntValue2);
    mDefensiveUnitUpdateHard = VHCPMinutesToMs(VHCPTruncate(r[88].mFloatValue));
    mDefenseReplenishDelayMin = I1(r[89]);
    mDefenseReplenishDelayMax = I2(r[89]);
    mTownGuardPercentage = r[90].mFloatValue;
    mComputerAggression = r[91].mFloatValue;
    mBuildingsPerTower = I1(r[95]);
    mTowerValue2 = I2(r[95]);
    mTowerSpacingPercent = r[95].mFloatValue;
    mUnitCostPercentEasy = I1(r[96]);
    mUnitCostPercentHard = I2(r[96]);
    mExpansionTimerEasy = I1(r[97]);
    mExpansionTimerMedium = I2(r[97]);
    mExpansionTimerHard = VHCPTruncate(r[97].mFloatValue);
    mPopLimitAdjustmentEasy = I1(r[98]);
    mPopLimitAdjustmentMedium = I2(r[98]);
    mPopLimitAdjustmentHard = VHCPTruncate(r[98].mFloatValue);
    mTownCenterUpgradeTimer = I1(r[99]);
    mCapitolUpgradeTimer = I1(r[100]);
    mExtraResources = I1(r[101]);
    mCatchUpEpochMinMinutes = I1(r[102]);
    mCatchUpEpochMaxMinutes = I2(r[102]);
    mMinMilitaryBuildingsEasy = I1(r[103]);
    mMinMilitaryBuildingsEasyDM = I2(r[103]);
    mMinMilitaryBuildingsHard = I1(r[104]);
    mMinMilitaryBuildingsHardDM = I2(r[104]);
    mGroupSizeFraction = VHCPPercentFraction(I1(r[105]));
    mGroupSizeTimer = Ms(r[105].mIntValue2);
    mMinMilitaryBuildingsMedium = I1(r[106]);
    mMinMilitaryBuildingsMediumDM = I2(r[106]);
    mCatchUpEpochModifierEasy = VHCPPercentFraction(I1(r[107]));
    mCatchUpEpochModifierHard = VHCPPercentFraction(I2(r[107]));
    mEpochModifierDeathmatch = FloatPercent(r[107].mFloatValue);
    mUnitsPerTankFactory = I1(r[108]);
    mMaxTankFactories = VHCPTruncate(r[108].mFloatValue);
    mUnitsPerAntiAirBuilding = I1(r[109]);
    mMaxAntiAirBuildings = VHCPTruncate(r[109].mFloatValue);
    mCounterUnitPercentIslands = r[110].mFloatValue;
    mNavalUnitWeight = r[111].mFloatValue;
    mAirUnitWeight = r[112].mFloatValue;
    mMaxFlameThrowers = I1(r[113]);
    mTownGuardUpdateEasy = Ms(r[114].mIntValue1);
    mTownGuardUpdateMedium = Ms(r[114].mIntValue2);
    mTownGuardUpdateHard = VHCPMinutesToMs(VHCPTruncate(r[114].mFloatValue));
    mTownGuardUpdateDMEasy = Ms(r[115].mIntValue1);
    mTownGuardUpdateDMMedium = Ms(r[115].mIntValue2);
    mTownGuardUpdateDMHard = VHCPMinutesToMs(VHCPTruncate(r[115].mFloatValue));
    mDefensiveUnitUpdateDMEasy = Ms(r[116].mIntValue1);
    mDefensiveUnitUpdateDMMedium = Ms(r[116].mIntValue2);
    mDefensiveUnitUpdateDMHard = VHCPMinutesToMs(VHCPTruncate(r[116].mFloatValue));
    mSpareTuning117A = I1(r[117]);
    mSpareTuning117F = VHCPTruncate(r[117].mFloatValue);
    mMinShipMaintenanceTimer = I1(r[118]);
    mSiegeWeaponFraction = FloatPercent(r[119].mFloatValue);
    mBonzaiAttackLevel = I1(r[120]);
    mIslandExpansionTimerEasy = I1(r[121]);
    mIslandExpansionTimerMedium = I2(r[121]);
    mIslandExpansionTimerHard = VHCPTruncate(r[121].mFloatValue);
    mDMAttackFrequencyModifierEasy = VHCPPercentFraction(I1(r[122]));
    mDMAttackFrequencyModifierMedium = VHCPPercentFraction(I2(r[122]));
    mDMAttackFrequencyModifierHard = FloatPercent(r[122].mFloatValue);
    mDMInitialAttackModifierEasy = VHCPPercentFraction(I1(r[123]));
    mDMInitialAttackModifierMedium = VHCPPercentFraction(I2(r[123]));
    mDMInitialAttackModifierHard = FloatPercent(r[123].mFloatValue);
    mGroupSizeTimer = Ms(r[105].mIntValue2);
    // Row 14 holds a squared distance: the player keeps the distance in tiles.
    mDropOffDistance = VHCPRoundToInteger(std::sqrt(static_cast<double>(r[14].mIntValue1)));
}
