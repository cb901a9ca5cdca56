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

// Takes the whole minutes of an integer column. A minute count in the float column goes through
// VHCPTruncate first, so a fraction of a minute there is dropped.
int64_t Ms(int32_t minutes)
{
    return VHCPMinutesToMs(minutes);
}

// For percentages in the float column: 12.5 becomes 0.125. Those in the integer columns go through
// VHCPPercentFraction instead.
float FloatPercent(float value)
{
    return value * 0.01f;
}

} // namespace

// Sets the whole starting state in one pass: difficulty and favourite types, the tuning values
// from the behaviour rows, timers, switches, and last the managers, which are therefore made when
// everything before them already has its value. Keep that order when adding a field.
void VHComputerPlayer::InitBody(VHComputerPlayer* player)
{
    VHComputerPlayer& p = *player;
    // Without a world the difficulty falls back to 0.
    p.mDifficulty = gWorld != nullptr ? gWorld->mGameOptions.mDifficultyLevel : 0;
    p.mSpareValue = 0;
    // Starting favourites. The land, sea and air types are among the fields VisitOwnFields names
    // and can be replaced when they are read; the space type is not, so reading those fields
    // leaves it alone.
    p.mFavoriteLandType = 20;
    p.mFavoriteSeaType = 242;
    p.mFavoriteAirType = 72;
    p.mFavoriteSpaceType = 730;
    // The rows are used without a null or length check, and the highest index read is 123, so the
    // table must have at least 124 rows.
    p.CopyTuningValues(p.GetBehaviors());
    const int64_t index = p.mPlayerNumber;
    // The last decimal digit of the player number: players 2 and 12 both get 2.
    p.mChatSeed = index % 10;
    p.mPopulationLimit = 0;
    // Due times are absolute game times while the player runs; only the saved block holds the
    // attack and expansion times as differences. A 0 saved at game time 5000 is written as -5000,
    // which RepairOwnFields raises to 0 and adds to the new time, so it is due at once.
    p.mNextAttackTime = 0;
    p.mNextManagerUpdateTime = 0;
    p.mLastDamageTime = 0;
    p.mNextPopulationUpdateTime = 0;
    p.mNextExpansionTime = 0;
    p.mNextIslandExpansionTime = 0;

    // With the next line this sets every switch of the saved run Fields121To129 except mIgnore,
    // which starts clear below.
    p.mCanAttack = p.mActive = p.mCheat = p.mCanBuildRepair = p.mCanExplore = true;
    p.mSpareToggle = p.mCanGather = p.mCanDefend = p.mCitizenPercentageSet = true;
    // These four are the saved run Fields4To7. The writer always stores mManagerTimeSet as 0, so a
    // loaded player starts with that switch clear just as a new one does.
    p.mInitialized = p.mManagerTimeSet = p.mCitizenAttacked = p.mBuildingAttacked = false;
    p.mIslandResourceRich = p.mIgnore = p.mReplaceOnLoad = p.mRegroupRequested = false;
    p.mAttackTimeRescheduled = false;

    // Deleting comes first so that a repeated Init replaces the managers it finds.
    p.DeleteManagers();
    p.MakeManagers();
}

// A row has two integers and a float, and their meaning depends on the row: low and high end, easy
// and hard, or easy, medium and hard with the hard value in the float. Rows are found by index
// alone, so inserting or moving one in the table shifts values into the wrong members without any
// error.
void VHComputerPlayer::CopyTuningValues(const VHDTRecords::VHCPBehavior* rows)
{
    const VHDTRecords::VHCPBehavior* const r = rows;
    mTuning.mInitialAttackDelayMinMinutes = I1(r[1]);
    mTuning.mInitialAttackDelayMaxMinutes = I2(r[1]);
    mTuning.mAttackDelayModifierEasy = I1(r[2]);
    mTuning.mAttackDelayModifierHard = I2(r[2]);
    mTuning.mCitizenPercentage = r[3].mFloatValue;
    // Minutes in all three columns. A hard value of 2.75 is cut to 2 before the conversion.
    mTuning.mTroopsToAssistAlliesEasy = Ms(r[4].mIntValue1);
    mTuning.mTroopsToAssistAlliesMedium = Ms(r[4].mIntValue2);
    mTuning.mTroopsToAssistAlliesHard = VHCPMinutesToMs(VHCPTruncate(r[4].mFloatValue));
    mTuning.mShipsToMaintainEasy = I1(r[5]);
    mTuning.mShipsToMaintainMedium = I2(r[5]);
    mTuning.mShipsToMaintainHard = VHCPTruncate(r[5].mFloatValue);
    // The first integer is the low end and the second the high end. They are copied unchecked, so
    // the row itself must keep them in order.
    mTuning.mAttackFrequencyMinMinutes = I1(r[6]);
    mTuning.mAttackFrequencyMaxMinutes = I2(r[6]);
    mTuning.mAttackFrequencyModifierEasy = I1(r[7]);
    mTuning.mAttackFrequencyModifierHard = I2(r[7]);
    mTuning.mLandExplorers = I1(r[8]);
    mTuning.mSeaExplorers = I1(r[9]);
    mTuning.mAirExplorers = I1(r[10]);
    mTuning.mAttackGroupModifierEasy = I1(r[11]);
    mTuning.mAttackGroupModifierMedium = I2(r[11]);
    mTuning.mAttackGroupModifierHard = VHCPTruncate(r[11].mFloatValue);
    mTuning.mIntelligenceFractionA = VHCPPercentFraction(I1(r[12]));
    mTuning.mIntelligenceFractionB = VHCPPercentFraction(I2(r[12]));
    mTuning.mSpareTuning13A = I1(r[13]);
    mTuning.mSpareTuning13B = I2(r[13]);
    // Still the squared distance at this point; the last statement of the method overwrites it
    // with the root.
    mTuning.mDropOffDistance = I1(r[14]);
    mTuning.mResearchFrequency = I1(r[15]);
    mTuning.mSpareTuning16 = I1(r[16]);
    mTuning.mSpareTuning17 = I1(r[17]);
    mTuning.mInitialAttackDelayPerEpoch = I1(r[18]);
    // Row 19 supplies the limits of both the attack frequency and the initial attack delay, so
    // changing it moves both.
    mTuning.mAttackFrequencyMin = I1(r[19]);
    mTuning.mInitialAttackDelayMin = I1(r[19]);
    mTuning.mAttackFrequencyMax = I2(r[19]);
    mTuning.mInitialAttackDelayMax = I2(r[19]);
    mTuning.mDefensiveUnitCap = r[20].mFloatValue;
    mTuning.mAttackFrequencyPerEpoch = r[22].mFloatValue;
    mTuning.mResearchFrequencyModifierEasy = I1(r[23]);
    mTuning.mResearchFrequencyModifierHard = I2(r[23]);
    mTuning.mAttackEnemyChance = I1(r[25]);
    mTuning.mAttackToClaimResourceChance = I1(r[26]);
    mTuning.mAttackForRevengeChance = I1(r[27]);
    mTuning.mEpochFrequencyMinMinutes = I1(r[28]);
    mTuning.mEpochFrequencyMaxMinutes = I2(r[28]);
    mTuning.mEpochFrequencyModifierEasy = I1(r[29]);
    mTuning.mEpochFrequencyModifierHard = I2(r[29]);
    // Rows 30 to 42: units per building in I1, the most buildings in F.
    VHCPSavedInt* const perBuilding[] = {
        &mTuning.mUnitsPerBarracks,       &mTuning.mUnitsPerArcheryRange,
        &mTuning.mUnitsPerStable,         &mTuning.mUnitsPerDock,
        &mTuning.mUnitsPerSiegeFactory,   &mTuning.mUnitsPerNavalYard,
        &mTuning.mUnitsPerAirport,        &mTuning.mUnitsPerCyberFactory,
        &mTuning.mUnitsPerUniversity,     &mTuning.mUnitsPerTemple,
        &mTuning.mUnitsPerHospital,       &mTuning.mUnitsPerGranary,
        &mTuning.mUnitsPerCyberLaboratory};
    // Must list the buildings in the same order as perBuilding, since one index serves both arrays
    // and the row.
    VHCPSavedInt* const mostBuildings[] = {
        &mTuning.mMaxBarracks,         &mTuning.mMaxArcheryRanges,
        &mTuning.mMaxStables,          &mTuning.mMaxDocks,
        &mTuning.mMaxSiegeFactories,   &mTuning.mMaxNavalYards,
        &mTuning.mMaxAirports,         &mTuning.mMaxCyberFactories,
        &mTuning.mMaxUniversities,     &mTuning.mMaxTemples,
        &mTuning.mMaxHospitals,        &mTuning.mMaxGranaries,
        &mTuning.mMaxCyberLaboratories};
    // Index 6 is the airport in both lists and reads row 36. A new building needs an entry in both
    // arrays, the next row and a higher bound here.
    for (int k = 0; k < 13; ++k) {
        *perBuilding[k] = I1(r[30 + k]);
        *mostBuildings[k] = VHCPTruncate(r[30 + k].mFloatValue);
    }
    mTuning.mMilitaryUnitPercentage = r[43].mFloatValue;
    mTuning.mShipsToMaintainDMEasy = I1(r[44]);
    mTuning.mShipsToMaintainDMMedium = I2(r[44]);
    mTuning.mShipsToMaintainDMHard = VHCPTruncate(r[44].mFloatValue);
    mTuning.mSpecializedUnitPercentage = r[45].mFloatValue;
    mTuning.mImprovedUnitTypes = I1(r[46]);
    mTuning.mImprovedAttributesPerType = I1(r[47]);
    // Stays squared as the row holds it; unlike row 14, no root is taken.
    mTuning.mMaxAttackResponseRangeSquared = r[48].mFloatValue;
    // Rows 49 to 52: the most per group, the chance as a fraction, the population share.
    VHCPSavedInt* const mostPerGroup[] = {&mTuning.mPriestMaxPerGroup, &mTuning.mProphetMaxPerGroup,
                                          &mTuning.mHeroMaxPerGroup, &mTuning.mCarrierMaxPerGroup};
    float* const chance[] = {&mTuning.mPriestChance, &mTuning.mProphetChance, &mTuning.mHeroChance,
                             &mTuning.mCarrierChance};
    float* const popShare[] = {&mTuning.mPriestPopCapPercent, &mTuning.mProphetPopCapPercent,
                               &mTuning.mHeroPopCapPercent, &mTuning.mCarrierPopCapPercent};
    // The same k picks the unit in all three arrays: k = 2 is the hero, row 51. Only the chance is
    // scaled to a fraction; the population share keeps the row's own scale.
    for (int k = 0; k < 4; ++k) {
        *mostPerGroup[k] = I1(r[49 + k]);
        *chance[k] = VHCPPercentFraction(I2(r[49 + k]));
        *popShare[k] = r[49 + k].mFloatValue;
    }
    mTuning.mCounterUnitPercentNonIslands = r[53].mFloatValue;
    mTuning.mSpecializedUnitChance = r[54].mFloatValue;
    VHCPSavedInt* const thresholds[] = {
        &mTuning.mThresholdManager0, &mTuning.mThresholdManager1,     &mTuning.mThresholdManager2,
        &mTuning.mThresholdManager3, &mTuning.mThresholdManager4And9, &mTuning.mThresholdManager5,
        &mTuning.mThresholdManager6, &mTuning.mThresholdManager7,     &mTuning.mThresholdManager8};
    // Row 55 + k belongs to manager k, and row 59 serves managers 4 and 9 together. This order
    // differs from that of the saved fields, where manager 3 comes first.
    for (int k = 0; k < 9; ++k)
        *thresholds[k] = I1(r[55 + k]);
    mTuning.mEpochAdvanceWindow = I1(r[64]);
    mTuning.mAttackImminentWindow = I1(r[65]);
    mTuning.mManagersPerUpdate = I1(r[66]);
    mTuning.mUnitCostPercentMedium = r[67].mFloatValue;
    mTuning.mManagerUpdateInterval = r[68].mFloatValue;
    mTuning.mMilitaryAidValue = r[69].mFloatValue;
    // Rows 70 to 85: the guard percentages.
    float* const guards[] = {
        &mTuning.mGuardChokepointPercentage, &mTuning.mGuardContinentPercentage,
        &mTuning.mGuardHighGroundPercentage, &mTuning.mGuardPercentage73,
        &mTuning.mGuardPercentage74,         &mTuning.mGuardPercentage75,
        &mTuning.mGuardPercentage76,         &mTuning.mGuardChokepointAirPercentage,
        &mTuning.mGuardTownPercentage,       &mTuning.mGuardPercentage79,
        &mTuning.mGuardPercentage80,         &mTuning.mGuardPercentage81,
        &mTuning.mGuardWaterwayPercentage,   &mTuning.mGuardPercentage83,
        &mTuning.mGuardPercentage84,         &mTuning.mGuardPercentage85};
    // Members with a number in their name show the mapping: k = 9 reads row 79 into
    // mGuardPercentage79. Reordering the array breaks that match.
    for (int k = 0; k < 16; ++k)
        *guards[k] = r[70 + k].mFloatValue;
    mTuning.mDefenseAssignValue = I1(r[86]);
    mTuning.mDefenseGroupSizeMinPercent = I1(r[87]);
    mTuning.mDefenseGroupSizeMaxPercent = I2(r[87]);
    mTuning.mDefensiveUnitUpdateEasy = Ms(r[88].mIntValue1);
    mTuning.mDefensiveUnitUpdateMedium = Ms(r[88].mIntValue2);
    mTuning.mDefensiveUnitUpdateHard = VHCPMinutesToMs(VHCPTruncate(r[88].mFloatValue));
    mTuning.mDefenseReplenishDelayMin = I1(r[89]);
    mTuning.mDefenseReplenishDelayMax = I2(r[89]);
    mTuning.mTownGuardPercentage = r[90].mFloatValue;
    mTuning.mComputerAggression = r[91].mFloatValue;
    // The three tower values lie outside mTuning and are not visited by VisitOwnFields, so reading
    // the saved fields leaves what is set here.
    mBuildingsPerTower = I1(r[95]);
    mTowerValue2 = I2(r[95]);
    mTowerSpacingPercent = r[95].mFloatValue;
    mTuning.mUnitCostPercentEasy = I1(r[96]);
    mTuning.mUnitCostPercentHard = I2(r[96]);
    // Layouts before 229 hold at most the easy timer, and after such a load RepairOwnFieldsAlways
    // copies it over the other two.
    mExpansionTimerEasy = I1(r[97]);
    mExpansionTimerMedium = I2(r[97]);
    mExpansionTimerHard = VHCPTruncate(r[97].mFloatValue);
    mTuning.mPopLimitAdjustmentEasy = I1(r[98]);
    mTuning.mPopLimitAdjustmentMedium = I2(r[98]);
    mTuning.mPopLimitAdjustmentHard = VHCPTruncate(r[98].mFloatValue);
    mTownCenterUpgradeTimer = I1(r[99]);
    mCapitolUpgradeTimer = I1(r[100]);
    mExtraResources = I1(r[101]);
    mCatchUpEpochMinMinutes = I1(r[102]);
    mCatchUpEpochMaxMinutes = I2(r[102]);
    // Easy and hard are in rows 103 and 104, but medium is in row 106, behind the group size row.
    mTuning.mMinMilitaryBuildingsEasy = I1(r[103]);
    mTuning.mMinMilitaryBuildingsEasyDM = I2(r[103]);
    mTuning.mMinMilitaryBuildingsHard = I1(r[104]);
    mTuning.mMinMilitaryBuildingsHardDM = I2(r[104]);
    mTuning.mGroupSizeFraction = VHCPPercentFraction(I1(r[105]));
    mTuning.mGroupSizeTimer = Ms(r[105].mIntValue2);
    mTuning.mMinMilitaryBuildingsMedium = I1(r[106]);
    mTuning.mMinMilitaryBuildingsMediumDM = I2(r[106]);
    // All three end on the same scale: the integer columns and the float column each become
    // fractions, and the float keeps its decimals.
    mCatchUpEpochModifierEasy = VHCPPercentFraction(I1(r[107]));
    mCatchUpEpochModifierHard = VHCPPercentFraction(I2(r[107]));
    mEpochModifierDeathmatch = FloatPercent(r[107].mFloatValue);
    mTuning.mUnitsPerTankFactory = I1(r[108]);
    mTuning.mMaxTankFactories = VHCPTruncate(r[108].mFloatValue);
    mUnitsPerAntiAirBuilding = I1(r[109]);
    mMaxAntiAirBuildings = VHCPTruncate(r[109].mFloatValue);
    mTuning.mCounterUnitPercentIslands = r[110].mFloatValue;
    mTuning.mNavalUnitWeight = r[111].mFloatValue;
    mTuning.mAirUnitWeight = r[112].mFloatValue;
    mMaxFlameThrowers = I1(r[113]);
    mTuning.mTownGuardUpdateEasy = Ms(r[114].mIntValue1);
    mTuning.mTownGuardUpdateMedium = Ms(r[114].mIntValue2);
    mTuning.mTownGuardUpdateHard = VHCPMinutesToMs(VHCPTruncate(r[114].mFloatValue));
    mTuning.mTownGuardUpdateDMEasy = Ms(r[115].mIntValue1);
    mTuning.mTownGuardUpdateDMMedium = Ms(r[115].mIntValue2);
    mTuning.mTownGuardUpdateDMHard = VHCPMinutesToMs(VHCPTruncate(r[115].mFloatValue));
    // The DM counterpart of row 88, with the same minute conversion and truncation.
    mTuning.mDefensiveUnitUpdateDMEasy = Ms(r[116].mIntValue1);
    mTuning.mDefensiveUnitUpdateDMMedium = Ms(r[116].mIntValue2);
    mTuning.mDefensiveUnitUpdateDMHard = VHCPMinutesToMs(VHCPTruncate(r[116].mFloatValue));
    mSpareTuning117A = I1(r[117]);
    mSpareTuning117F = VHCPTruncate(r[117].mFloatValue);
    mTuning.mMinShipMaintenanceTimer = I1(r[118]);
    mTuning.mSiegeWeaponFraction = FloatPercent(r[119].mFloatValue);
    mTuning.mBonzaiAttackLevel = I1(r[120]);
    // Copied as plain numbers with no minute conversion, like the expansion timers of row 97.
    mIslandExpansionTimerEasy = I1(r[121]);
    mIslandExpansionTimerMedium = I2(r[121]);
    mIslandExpansionTimerHard = VHCPTruncate(r[121].mFloatValue);
    mDMAttackFrequencyModifierEasy = VHCPPercentFraction(I1(r[122]));
    mDMAttackFrequencyModifierMedium = VHCPPercentFraction(I2(r[122]));
    mDMAttackFrequencyModifierHard = FloatPercent(r[122].mFloatValue);
    mDMInitialAttackModifierEasy = VHCPPercentFraction(I1(r[123]));
    mDMInitialAttackModifierMedium = VHCPPercentFraction(I2(r[123]));
    mDMInitialAttackModifierHard = FloatPercent(r[123].mFloatValue);
    mTuning.mGroupSizeTimer = Ms(r[105].mIntValue2);
    // Row 14 holds a squared distance: the player keeps the distance in tiles.
    mTuning.mDropOffDistance = VHCPRoundToInteger(std::sqrt(static_cast<double>(r[14].mIntValue1)));
}
