/*
 * Ties the computer player's resource, build, unit, research and wall managers together and
 * decides what to add next. Gained and lost units pass through AdjustUnitCount, which turns them
 * into demand counts held under fixed building keys; the periodic count check turns those counts
 * into targets and queues the shortfall with the build manager. Update drives it all: it starts
 * the first project once, keeps citizens on order, updates the five managers, tries an epoch
 * advance and then runs the timed work. Epoch advances share a due time and an "under way" flag,
 * so an accepted one is not ordered twice. After a load, Restore rebuilds the demand counts from
 * the player's units.
 */
#include "VHCPCivilizationManager.h"

#include <vector>

#include "VHCPDebugLog.h"
#include "VHCPBuildManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPRounding.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sConstructSlot = VHModMemberSlot<&VHCPCivilizationManager::ConstructBase>::Add(
    "VHCPCivilizationManager::VHCPCivilizationManager", kVHOverridableComputerPlayer);

VHModOverridable* const sSetNextEpochAdvanceTimeSlot = VHModMemberSlot<&VHCPCivilizationManager::SetNextEpochAdvanceTimeBase>::Add(
    "VHCPCivilizationManager::SetNextEpochAdvanceTime", kVHOverridableComputerPlayer);

VHModOverridable* const sCheckBuildingCountsSlot = VHModMemberSlot<&VHCPCivilizationManager::CheckBuildingCountsBase>::Add(
    "VHCPCivilizationManager::CheckBuildingCounts", kVHOverridableComputerPlayer);

VHModOverridable* const sAdjustUnitCountSlot = VHModMemberSlot<&VHCPCivilizationManager::AdjustUnitCountBase>::Add(
    "VHCPCivilizationManager::AdjustUnitCount", kVHOverridableComputerPlayer);

// Units of these two classes stay out of the demand counts. UnitAdded, UnitLost and Restore must
// all make the same exception, or the counts drift from the units the player has.
constexpr long kPathMarker = 223;
constexpr long kWaypointMarker = 260;
// The computer player's first project: a technology id, or the first key a mod gives an own
// number of the first-project kind.
constexpr long kFirstProject = 14020;
constexpr long kFirstProjectOwnNumber = 7;
constexpr int64_t kLandCitizenCategory = 6;
constexpr long kPlotClass = 42;
constexpr long kGranaryClass = 52;
// This key and the next stand for a role rather than one class: the counts stay under 47 and 145
// in every epoch, and the class to build is looked up when the counts are checked.
constexpr long kTowerKey = 47;
constexpr long kAntiAirKey = 145;
constexpr long kSecondAntiAir = 147;
// The row of gCPBehaviors whose float value shortens or stretches the epoch delay.
constexpr long kEpochAdvanceRow = 94;
constexpr uint64_t kCountCheckInterval = 30000;
constexpr uint64_t kRepairInterval = 31000;
constexpr uint64_t kMoraleInterval = 59000;
constexpr int64_t kPostponeMs = 60000;
constexpr long kWaterlessMapFlag = 2;

// Null for a number outside the table as well as for an empty entry. The negative test has to come
// first, since the cast would turn a negative number into a huge index.
VHUnitClass* ClassOf(long classId)
{
    if (classId < 0 || static_cast<unsigned long>(classId) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[classId];
}

bool ClassExists(long classId)
{
    return ClassOf(classId) != nullptr;
}

// These buildings get a minimum number set by difficulty when the player has none, and in a
// deathmatch several may be queued at once; other buildings are queued one at a time.
bool IsMilitaryBuilding(long classId)
{
    switch (classId) {
    case 34:
    case 36:
    case 54:
    case 63:
    case 64:
    case 65:
    case 66:
    case 68:
    case 69:
    case 586: return true;
    default: return false;
    }
}

} // namespace

// mPlayer is set before the slot is called because FillBuildingKeys, at the end of the body, reads
// the member and not the argument.
VHCPCivilizationManager::VHCPCivilizationManager(VHComputerPlayer* player) : mPlayer(player)
{
    VHModMemberSlot<&VHCPCivilizationManager::ConstructBase>::Call(sConstructSlot, this, player);
}

void VHCPCivilizationManager::ConstructBase(VHComputerPlayer* player)
{
    // When a constructor throws, the object's destructor does not run, so the managers made so far
    // are deleted here before the exception goes on. Those not reached yet are still null from
    // their member initializers, and deleting null does nothing.
    try {
        mResourceManager = new VHCPResourceManager(player);
        mBuildManager = new VHCPBuildManager(this);
        mUnitManager = new VHCPUnitManager(player);
        mResearchManager = new VHCPResearchManager(player);
        mWallManager = new VHCPWallManager(player);
        mWallManager->mCivilizationManager = this;
    } catch (...) {
        DeleteManagers();
        throw;
    }
    FillBuildingKeys();
}

VHCPCivilizationManager::~VHCPCivilizationManager()
{
    DeleteManagers();
    // The two buildings are counted references, so they are released and not deleted.
    if (mGarrison != nullptr)
        mGarrison->Release();
    if (mFortress != nullptr)
        mFortress->Release();
}

// Each pointer is set to null after its delete, so a second call does nothing.
void VHCPCivilizationManager::DeleteManagers()
{
    delete mResourceManager;
    mResourceManager = nullptr;
    delete mBuildManager;
    mBuildManager = nullptr;
    delete mResearchManager;
    mResearchManager = nullptr;
    delete mUnitManager;
    mUnitManager = nullptr;
    delete mWallManager;
    mWallManager = nullptr;
}

// The keys entered here are the ones the count check walks through. AdjustUnitCount counts a
// producer building only if its class is already a key, so a new kind of planned building needs a
// row in this table. Calling this again also sets the counts back to 0.
void VHCPCivilizationManager::FillBuildingKeys()
{
    struct Key
    {
        int64_t mClass;
        int64_t mRatio;
        int64_t mCap;
    };
    // Without a player every ratio and cap is 0.
    const VHCPSavedTuning none;
    const VHCPSavedTuning& t = mPlayer != nullptr ? mPlayer->mTuning : none;
    // The tower and anti-air numbers come from the player's own fields, while the other rows come
    // from its tuning values.
    const int64_t perTower = mPlayer != nullptr ? mPlayer->mBuildingsPerTower : 0;
    const int64_t towerValue = mPlayer != nullptr ? mPlayer->mTowerValue2 : 0;
    const int64_t perAntiAir = mPlayer != nullptr ? mPlayer->mUnitsPerAntiAirBuilding : 0;
    const int64_t mostAntiAir = mPlayer != nullptr ? mPlayer->mMaxAntiAirBuildings : 0;
    const Key keys[] = {
        {34, t.mUnitsPerBarracks, t.mMaxBarracks},
        {54, t.mUnitsPerArcheryRange, t.mMaxArcheryRanges},
        {64, t.mUnitsPerStable, t.mMaxStables},
        {36, t.mUnitsPerDock, t.mMaxDocks},
        {63, t.mUnitsPerSiegeFactory, t.mMaxSiegeFactories},
        {65, t.mUnitsPerNavalYard, t.mMaxNavalYards},
        {66, t.mUnitsPerAirport, t.mMaxAirports},
        {69, t.mUnitsPerCyberFactory, t.mMaxCyberFactories},
        {60, t.mUnitsPerUniversity, t.mMaxUniversities},
        {39, t.mUnitsPerTemple, t.mMaxTemples},
        {62, t.mUnitsPerHospital, t.mMaxHospitals},
        {42, t.mUnitsPerGranary, t.mMaxGranaries},
        {586, t.mUnitsPerCyberLaboratory, t.mMaxCyberLaboratories},
        {47, perTower, towerValue},
        {68, t.mUnitsPerTankFactory, t.mMaxTankFactories},
        {145, perAntiAir, mostAntiAir},
    };
    for (const Key& key : keys) {
        mUnitCounts[key.mClass] = 0;
        mBuildingRatios[key.mClass] = key.mRatio;
        mBuildingCaps[key.mClass] = key.mCap;
    }
}

long VHCPCivilizationManager::ChooseCitizenClass() const
{
    return VHCPFirstTrainedClass(mPlayer, &VHCPIsCitizenClass);
}

long VHCPCivilizationManager::CurrentEpoch() const
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    return tree != nullptr ? tree->GetCurrentEpoch() : 0;
}

void VHCPCivilizationManager::Update(unsigned long now)
{
    if (!mStarted) {
        StartFirstProject();
        // The cost of the wanted citizens becomes resource need, once.
        VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
        // The existence test also guards the direct table access: without the class, the
        // technology is kVHNoTechnology.
        const long citizenTech = ClassExists(kVHCPFirstCitizenClass)
                                     ? static_cast<long>(gUnitClassTable[kVHCPFirstCitizenClass]->mTechnology)
                                     : kVHNoTechnology;
        if (tree != nullptr)
            mResourceManager->AddCosts(tree->Get(citizenTech),
                                       static_cast<long>(mUnitManager->GetWantedCitizens()));
        mStarted = true;
    }
    // The flag starts out true, so the first update draws the first delay, counted from its own
    // time. Setting the flag again makes the next update draw a new one.
    if (mScheduleAdvance) {
        SetNextEpochAdvanceTime(static_cast<int64_t>(now), false);
        mScheduleAdvance = false;
    }
    // The citizens wanted: the player's citizen share of its population.
    const long citizen = ChooseCitizenClass();
    // A class of 0 means the player's tree trains no citizen, and nothing is ordered.
    if (citizen != 0 && mPlayer != nullptr) {
        const int64_t wanted = mUnitManager->GetWantedCitizens();
        std::vector<VHComplexUnit*> citizens;
        mUnitManager->GetCitizens(citizens);
        // Those on order, and those trained or queued at the player's buildings, count too; one
        // more is ordered only once none is on order or in production.
        VHCPUGatherSpecialUnitsCount ordered(citizen, 0, false, true);
        mUnitManager->GatherUnits(ordered);
        if (static_cast<int64_t>(citizens.size()) + ordered.mRequested < wanted &&
            !mUnitManager->IsRequested(citizen) && !mUnitManager->IsInProduction(citizen))
            mUnitManager->RequestUnits(citizen, 1, 0, 0);
    }
    // The managers run after the citizen request above, so the unit manager sees that request in
    // the same update.
    mUnitManager->Update(now);
    mResourceManager->Update(now);
    mBuildManager->Update(now);
    mResearchManager->Update(now);
    mWallManager->Update(now);
    // One reason is enough to attempt an advance: something queued that needs a later epoch, or a
    // human player who is ahead. mAdvancing is set once the research is accepted and blocks
    // further attempts until it is cleared.
    if (!mAdvancing) {
        if (mBuildManager->HasLaterEpochRequests() || mResearchManager->HasLaterEpochIDs() ||
            mUnitManager->HasLaterEpochRequests())
            AttemptEpochAdvance(now);
        else if (CurrentEpoch() < GetMaxEpoch())
            AttemptEpochAdvance(now);
    }
    // CheckBuildingCounts sets mCountsChecked, and the following update stamps the time. A check
    // at 40000 followed by an update at 40100 makes the next one due after 70100. A check that is
    // switched off leaves the flag alone, so it is tried at every update and takes effect as soon
    // as it is switched on.
    if (mCountsChecked) {
        mCountsChecked = false;
        mLastCountCheckTime = now;
    } else if (mLastCountCheckTime == 0 || now - mLastCountCheckTime > kCountCheckInterval) {
        VHCPDebugOut("VHCPCivilizationManager::Update:  checking building counts at time %ld\n",
                     static_cast<long>(now));
        CheckBuildingCounts();
    }
    if (mPlayer != nullptr && mPlayer->mCanBuildRepair) {
        // The repair clock has no special case for 0, so repairs run at the first update that
        // allows them, unlike the garrison and fortress choices below.
        if (now >= mNextRepairTime) {
            RepairBuildings();
            mNextRepairTime = now + kRepairInterval;
        }
        // A clock still at 0 only sets its first time.
        if (now >= mNextGarrisonTime) {
            if (mNextGarrisonTime != 0)
                ChooseGarrison();
            mNextGarrisonTime =
                now + static_cast<uint64_t>(VHCPMinutesToMs(mPlayer->mTownCenterUpgradeTimer));
        }
        if (static_cast<int64_t>(now) >= mNextFortressTime) {
            if (mNextFortressTime != 0)
                ChooseFortress();
            mNextFortressTime =
                static_cast<int64_t>(now) + VHCPMinutesToMs(mPlayer->mCapitolUpgradeTimer);
        }
    }
    // The first pass only sets the clock, so the first morale building is considered 59 seconds of
    // game time later.
    if (mMoraleEnabled && now >= mNextMoraleTime) {
        if (mNextMoraleTime != 0)
            QueueMoraleBuilding();
        mNextMoraleTime = now + kMoraleInterval;
    }
}

void VHCPCivilizationManager::StartFirstProject()
{
    long key = kFirstProject;
    VHMod().FirstOwnNumberKey(kFirstProjectOwnNumber, key);
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    VHTechTreeNode* const node = tree != nullptr ? tree->Get(key) : nullptr;
    if (node == nullptr || node->mData == nullptr)
        return;
    // A node that makes no unit is plain research. Otherwise the class it makes decides between
    // the build manager and the unit manager.
    if (!node->mData->mMakesUnit) {
        mResearchManager->Research(key);
        return;
    }
    const long type = static_cast<long>(node->mData->mUnitClass);
    if (!ClassExists(type))
        return;
    if (gUnitClassTable[type]->IsLandBuilding())
        mBuildManager->QueueBuilding(static_cast<unsigned long>(type), false, false);
    else
        mUnitManager->RequestUnits(type, 1, 0, 0);
}

// Clearing mAdvancing lets epoch advances be attempted again. The demand counts, the timers and
// mStarted are kept, so a reset does not start the first project a second time.
void VHCPCivilizationManager::Reset()
{
    mBuildManager->Reset();
    mResourceManager->Reset();
    mUnitManager->Reset();
    mResearchManager->Reset();
    mWallManager->Reset();
    mAdvancing = false;
    mSOLResearchOrdered = false;
}

// The managers are restored in turn, and the first non-zero result stops the chain and is
// returned. In that case the demand counts and the saved times are left as they were.
long VHCPCivilizationManager::Restore(unsigned long major, unsigned long minor)
{
    long result = mBuildManager->Restore(major, minor);
    if (result == 0)
        result = mResourceManager->Restore(major, minor);
    if (result == 0)
        result = mResearchManager->Restore(major, minor);
    if (result == 0)
        result = mUnitManager->Restore(major, minor);
    if (result == 0)
        result = mWallManager->Restore(major, minor);
    if (result != 0)
        return result;
    mResourceManager->RestoreGatherers();
    // The counts are set to 0 and the entries kept: clearing the map would lose the keys, and
    // AdjustUnitCount would then pass over the producer buildings.
    for (auto& entry : mUnitCounts)
        entry.second = 0;
    if (mPlayer != nullptr) {
        for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
             unit = mPlayer->GetNextComplexUnit(unit)) {
            const long type =
                unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mUnitType) : 0;
            if (type != kPathMarker && type != kWaypointMarker)
                AdjustUnitCount(type, 1);
        }
    }
    RestoreSavedValues();
    return 0;
}

// Land buildings and the classes of the wall set other than the towers are the wall manager's
// to know of.
bool VHCPCivilizationManager::IsWallManagerUnit(VHUnitClass* unitClass)
{
    return unitClass->IsLandBuilding() || (unitClass->mInSet9 && !unitClass->mIsWallPiece);
}

void VHCPCivilizationManager::UnitAdded(VHUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return;
    const long type = static_cast<long>(unit->mUnitClass->mUnitType);
    if (!mBuildManager->HasTownCenter() && !unit->mUnitClass->IsLandBuilding())
        mBuildManager->SetTownCenter(unit);
    // A unit without hit points is not handed to the unit manager but is still counted below.
    // UnitLost takes one off without looking at hit points, so gains and losses balance.
    if (unit->mHitPoints > 0 && unit->mComplexUnit != nullptr)
        mUnitManager->UnitAdded(unit->mComplexUnit);
    if (type != kPathMarker && type != kWaypointMarker)
        AdjustUnitCount(type, 1);
    // A new land citizen goes to fill the garrison being filled.
    if (unit->mUnitClass->mCategory == kLandCitizenCategory)
        SendToGarrison(unit->mComplexUnit);
    if (unit->mComplexUnit != nullptr && IsWallManagerUnit(unit->mUnitClass))
        mWallManager->UnitAdded(unit->mComplexUnit);
}

void VHCPCivilizationManager::UnitLost(VHUnit* unit, bool flag)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return;
    const long type = static_cast<long>(unit->mUnitClass->mUnitType);
    if (unit->mComplexUnit != nullptr)
        mUnitManager->UnitLost(unit->mComplexUnit);
    // A lost citizen's price becomes need again; any lost unit leaves the gatherers' lists.
    if (VHCPIsCitizenClass(unit->mUnitClass) && unit->mComplexUnit != nullptr)
        mResourceManager->CitizenLost(unit->mComplexUnit);
    else if (unit->mComplexUnit != nullptr)
        mResourceManager->RemoveGatherer(unit->mComplexUnit);
    // Mirrors the count in UnitAdded, with the same two markers left out.
    if (type != kPathMarker && type != kWaypointMarker)
        AdjustUnitCount(type, -1);
    if (unit->mComplexUnit != nullptr && IsWallManagerUnit(unit->mUnitClass))
        mWallManager->UnitLost(unit->mComplexUnit, flag);
}

// The index operator would create a missing key, which the count check would then treat as a
// planned building. Callers therefore pass keys that FillBuildingKeys entered or test for the key
// first.
void VHCPCivilizationManager::Adjust(int64_t key, int64_t delta)
{
    mUnitCounts[key] += delta;
}

long VHCPCivilizationManager::AdjustUnitCount(long classId, long delta)
{
    return VHModMemberSlot<&VHCPCivilizationManager::AdjustUnitCountBase>::Call(sAdjustUnitCountSlot, this, classId, delta);
}

// A unit that is not a land building raises the five general keys and, unless it is a citizen, the
// key of each planned building that produces it. One new soldier made at class 34 adds 1 to 42,
// 60, 39, 62, 47 and 34; a new citizen adds 1 to the first five only. A land building adds 1 to
// the anti-air key alone. A loss runs the same path with -1.
long VHCPCivilizationManager::AdjustUnitCountBase(long classId, long delta)
{
    VHUnitClass* const unitClass = ClassOf(classId);
    VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, unitClass);
    if (node == nullptr)
        return 0;
    if (!unitClass->IsLandBuilding()) {
        for (const int64_t key : {42, 60, 39, 62, 47})
            Adjust(key, delta);
        if (classId == kVHCPFirstCitizenClass || classId == kVHCPSecondCitizenClass)
            return 1;
    } else {
        // Classes 145 and 147 leave the anti-air count alone, so those buildings do not raise the
        // demand they are meant to meet. Plots do not count towards it either.
        if (classId == kPlotClass || classId == kAntiAirKey || classId == kSecondAntiAir)
            return 0;
        Adjust(kAntiAirKey, delta);
        return 1;
    }
    const size_t listed = node->mData != nullptr ? node->mData->mProducers.size() : 0;
    // A class made at two planned buildings raises both keys. Producers missing from the class
    // table, without a unit-making technology in the player's tree, or without a key are passed
    // over.
    for (size_t i = 0; i < listed; ++i) {
        const long listedClass = node->GetUnitClass(static_cast<unsigned long>(i));
        VHUnitClass* const other = ClassOf(listedClass);
        if (other == nullptr)
            continue;
        const VHTechTreeNode* const own = VHCPTechnologyOf(mPlayer, other);
        if (own == nullptr || own->mData == nullptr || !own->mData->mMakesUnit ||
            !other->IsLandBuilding() || mUnitCounts.count(listedClass) == 0)
            continue;
        Adjust(listedClass, delta);
    }
    return 1;
}

void VHCPCivilizationManager::CheckBuildingCounts()
{
    VHModMemberSlot<&VHCPCivilizationManager::CheckBuildingCountsBase>::Call(sCheckBuildingCountsSlot, this);
}

// For each key this works out a target from the demand count, compares it with what the player
// has, and queues the difference within the limits below. When one of the switches is off it
// returns before setting mCountsChecked.
void VHCPCivilizationManager::CheckBuildingCountsBase()
{
    if (mPlayer == nullptr || !mPlayer->mCanBuildRepair || !mCountsEnabled)
        return;
    const long epoch = CurrentEpoch();
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const bool waterless = map != nullptr && (map->mRandomMapFlags & kWaterlessMapFlag) != 0;
    const bool deathmatch = mPlayer->IsDeathmatch();
    // The keys in ascending order: the map's own order.
    std::vector<int64_t> keys;
    // The keys are copied first, so no map iterator is held while the loop calls into other
    // managers.
    for (const auto& entry : mUnitCounts)
        keys.push_back(entry.first);
    for (const int64_t key : keys) {
        const int64_t count = mUnitCounts[key];
        // For the two role keys the class differs from the key: in epoch 2 the count under 47 is
        // answered with tower class 461. The ratio and cap below are still looked up by key.
        long classId = static_cast<long>(key);
        if (key == kTowerKey)
            classId = GetTowerClass();
        else if (key == kAntiAirKey)
            classId = GetAntiAirClass();
        VHUnitClass* const unitClass = ClassOf(classId);
        const VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, unitClass);
        if (node == nullptr || node->GetIsObsolete() || epoch < node->GetEpochID())
            continue;
        const int64_t ratio = mBuildingRatios[key];
        const int64_t cap = mBuildingCaps[key];
        int64_t target = 0;
        // Division rounded up. With a ratio of 15, a count of 30 gives (30 + 14) / 15 = 2 and a
        // count of 31 gives 3. The negative branch rounds up as well, so -31 gives -2. A ratio of
        // 0 cannot be divided by and means a single building once anything is counted.
        if (ratio == 0)
            target = count != 0 ? 1 : 0;
        else
            target = count > 0 ? (count + ratio - 1) / ratio : -((-count) / ratio);
        // A cap of 0 means no limit.
        if (cap > 0 && target > cap)
            target = cap;
        int64_t have = 0;
        int64_t unfinished = 0;
        // Plots are counted by hand because finished and unfinished ones matter separately: only
        // finished ones count as present, and the unfinished number decides further down what is
        // queued.
        if (key == kPlotClass) {
            std::vector<VHComplexUnit*> units;
            VHCPGetUnitsInIdOrder(mPlayer, units);
            for (const VHComplexUnit* const unit : units) {
                if (unit->mUnitClass->mUnitType != kPlotClass)
                    continue;
                if (unit->mIsComplete)
                    ++have;
                else
                    ++unfinished;
            }
            // Treating the target as met means no plots are queued for such a player.
            if (mPlayer->mIslandResourceRich)
                have = target;
        } else {
            have = mUnitManager->GetCount(classId);
        }
        int64_t wanted = 0;
        if (IsMilitaryBuilding(classId)) {
            // With some already standing, the shortfall is filled one building per check, or all
            // at once in a deathmatch: 2 of a target of 5 gives 1, or 3 in a deathmatch.
            if (have > 0) {
                wanted = have >= target ? 0 : (deathmatch ? target - have : 1);
            } else {
                // With none standing, the number comes from the difficulty's minimum alone.
                // Neither the target nor the cap is consulted, so a military building can be
                // queued before any unit has raised its count.
                const int64_t difficulty = mPlayer->mDifficulty;
                if (difficulty == 0)
                    wanted = deathmatch ? mPlayer->mTuning.mMinMilitaryBuildingsEasyDM
                                        : mPlayer->mTuning.mMinMilitaryBuildingsEasy;
                else if (difficulty == 2)
                    wanted = deathmatch ? mPlayer->mTuning.mMinMilitaryBuildingsHardDM
                                        : mPlayer->mTuning.mMinMilitaryBuildingsHard;
                else
                    wanted = deathmatch ? mPlayer->mTuning.mMinMilitaryBuildingsMediumDM
                                        : mPlayer->mTuning.mMinMilitaryBuildingsMedium;
            }
            // Classes 36 and 65 are not wanted on a map with the waterless flag, even where the
            // minimum above asked for them.
            if (waterless && (classId == 36 || classId == 65))
                wanted = 0;
            // Class 66 is held back until the player's mAttackTimeRescheduled is set.
            if (classId == 66 && !mPlayer->mAttackTimeRescheduled)
                wanted = 0;
        } else {
            wanted = target > 0 && have < target ? 1 : 0;
        }
        // A class that still has a building in the queue is left until a later check, so repeated
        // checks do not pile up orders for the same shortage.
        if (wanted <= 0 || mBuildManager->IsQueued(classId))
            continue;
        // A plot is queued only while another one is unfinished. With none unfinished, a building
        // of class 52 is queued in its place, unless one is waiting already.
        if (key == kPlotClass && unfinished == 0) {
            if (!mBuildManager->IsQueued(kGranaryClass))
                mBuildManager->QueueBuilding(kGranaryClass, true, false);
            continue;
        }
        VHCPDebugOut("VHCPCivilizationManager::CheckBuildingCounts  queueing %ld of class %ld: "
                     "%ld built for a count of %ld\n",
                     static_cast<long>(wanted), classId, static_cast<long>(have),
                     static_cast<long>(count));
        for (int64_t k = 0; k < wanted; ++k)
            mBuildManager->QueueBuilding(static_cast<unsigned long>(classId), true, false);
    }
    // The next Update reads this flag and starts the interval to the next check.
    mCountsChecked = true;
}

void VHCPCivilizationManager::SetNextEpochAdvanceTime(int64_t time, bool actual)
{
    VHModMemberSlot<&VHCPCivilizationManager::SetNextEpochAdvanceTimeBase>::Call(sSetNextEpochAdvanceTimeSlot, this, time, actual);
}

// With `actual` the time is stored as given. Otherwise a random delay between the tuning's two
// minute values is drawn, scaled by the player's modifier, adjusted for its place in the epoch
// race and added to the time.
void VHCPCivilizationManager::SetNextEpochAdvanceTimeBase(int64_t time, bool actual)
{
    if (actual) {
        mNextEpochAdvanceTime = time;
        VHCPDebugOut("VHCPCivilizationManager::SetNextEpochAdvanceTime  setting actual next epoch "
                     "advance time to %ld\n",
                     static_cast<long>(time));
        return;
    }
    if (mPlayer == nullptr)
        return;
    float minutes =
        VHSimulation().GetRandom(static_cast<float>(mPlayer->mTuning.mEpochFrequencyMinMinutes),
                                 static_cast<float>(mPlayer->mTuning.mEpochFrequencyMaxMinutes));
    minutes =
        static_cast<float>(static_cast<double>(minutes) * mPlayer->GetEpochFrequencyModifier());
    // A player behind the leading human waits less and one ahead waits longer, as long as the
    // factor is above 1. If it were 2, a delay of 10 minutes would become 5 or 20; at the same
    // epoch it stays 10. Players with mIgnore set skip the adjustment.
    if (!mPlayer->mIgnore) {
        const long epoch = CurrentEpoch();
        const long most = GetMaxEpoch();
        const float f = gCPBehaviors[kEpochAdvanceRow].mFloatValue;
        if (epoch < most)
            minutes = minutes / f;
        else if (epoch > most)
            minutes = minutes * f;
    }
    // Minutes to milliseconds: 7.5 minutes become 450000.
    const float product = minutes * 60000.0f;
    mNextEpochAdvanceTime = time + VHCPRoundToInteger(static_cast<double>(product));
    VHCPDebugOut("VHCPCivilizationManager::SetNextEpochAdvanceTime  setting next epoch advance "
                 "time to %ld (%f)\n",
                 static_cast<long>(mNextEpochAdvanceTime), static_cast<double>(minutes));
}

// The search begins at slot 1, and slots that are empty, not human or without a tech tree do not
// count. With no human found the result is 0, so callers see a computer player in epoch 1 or later
// as ahead.
long VHCPCivilizationManager::GetMaxEpoch() const
{
    if (gWorld == nullptr)
        return 0;
    long most = 0;
    const long players = static_cast<long>(gWorld->mNumPlayers);
    for (long slot = 1; slot < players; ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player == nullptr || !player->IsHuman() || player->GetTechTree() == nullptr)
            continue;
        const long epoch = player->GetTechTree()->GetCurrentEpoch();
        if (epoch > most)
            most = epoch;
    }
    return most;
}

bool VHCPCivilizationManager::IsBehindInEpoch() const
{
    // The tree is tested here because CurrentEpoch answers 0 without one, which would pass for
    // being behind.
    if (mPlayer == nullptr || mPlayer->GetTechTree() == nullptr)
        return false;
    return CurrentEpoch() < GetMaxEpoch();
}

// True when the player holds more than the amount; an equal amount is false. Holding 100, the
// answer is true for 99 and false for 100. An unknown resource is false too.
bool VHCPCivilizationManager::IsBelowResourceCap(long resource, long amount) const
{
    if (mPlayer == nullptr || resource < 0 || resource >= kVHResourceCount)
        return false;
    return amount < mPlayer->mResources[resource];
}

// The gates come in order: the ending epoch and the due time, the next epoch's SOL requirement,
// the lead over the human players, and the research manager's consent. A closed gate returns with
// mAdvancing still false, so a later update tries again.
void VHCPCivilizationManager::AttemptEpochAdvance(unsigned long time)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr || gWorld == nullptr)
        return;
    const long epoch = tree->GetCurrentEpoch();
    if (epoch >= gWorld->mGameOptions.mEndingEpoch ||
        static_cast<int64_t>(time) < mNextEpochAdvanceTime)
        return;
    VHTechTreeEpoch* const next = tree->GetEpoch(epoch + 1);
    if (next == nullptr)
        return;
    // With 10 required and 7 reached the deficit is 3, and research to cover it is ordered instead
    // of the advance. If that research is switched off, the advance waits until the requirement is
    // met some other way.
    const int64_t deficit = next->mRequiredSOL - next->GetCurrentSOL();
    if (deficit >= 1) {
        if (mSOLResearchOrdered || !mSOLResearchEnabled)
            return;
        VHCPDebugOut("VHCPCivilizationManager::AttemptEpochAdvance meeting SOL requirements(1)\n");
        // Research that could not be queued (no free building, or the player cannot pay for it
        // yet) is asked for again at the next attempt; once some is queued it is not ordered
        // twice for the same deficit.
        mSOLResearchOrdered = mResearchManager->ResearchCheapest(static_cast<long>(deficit)) > 0;
        return;
    }
    // The requirement is met, so the flag is cleared to let the next epoch's deficit order
    // research of its own.
    mSOLResearchOrdered = false;
    // Both managers drop the requests that the coming epoch makes obsolete. This happens before
    // the last two gates, so it also applies when the advance is then postponed or refused.
    mUnitManager->DropObsoleteRequests(epoch + 1);
    mBuildManager->DropObsoleteRequests(epoch + 1);
    // A computer player ahead of the humans looks again after a minute: an attempt at 600000 moves
    // the due time to 660000. Passing true stores that time exactly, without a random draw.
    if (!mPlayer->mIgnore && epoch > GetMaxEpoch()) {
        SetNextEpochAdvanceTime(static_cast<int64_t>(time) + kPostponeMs, true);
        return;
    }
    // An advance the research manager refuses (no producer of it at hand) is not under way: the
    // next update attempts it again rather than waiting for an epoch that was never ordered.
    if (!mResearchManager->Research(next->GetID()))
        return;
    VHCPDebugOut("VHCPCivilizationManager::AttemptEpochAdvance advancing epoch at time %ld\n",
                 static_cast<long>(time));
    mAdvancing = true;
}

// The epoch is converted to the original numbering before the cases are matched. In epoch 14 the
// class is given only if the class table holds it, since callers take 0 to mean that there is
// none.
long VHCPCivilizationManager::GetTowerClass() const
{
    switch (VHEpochAsOriginal(CurrentEpoch())) {
    case 0:
    case 1: return 47;
    case 2: return 461;
    case 3:
    case 4: return 462;
    case 5:
    case 6: return 463;
    case 7:
    case 8: return 464;
    case 9:
    case 10:
    case 11: return 465;
    case 12:
    case 13: return 466;
    case 14: return ClassExists(765) ? 765 : 0;
    default: return 0;
    }
}

long VHCPCivilizationManager::GetGateClass() const
{
    switch (VHEpochAsOriginal(CurrentEpoch())) {
    case 0:
    case 1: return 46;
    case 2: return 473;
    case 3:
    case 4: return 454;
    case 5:
    case 6: return 444;
    case 7:
    case 8: return 443;
    case 9:
    case 10:
    case 11: return 442;
    case 12:
    case 13: return 294;
    case 14: return ClassExists(767) ? 767 : 0;
    default: return 0;
    }
}

// Unlike towers and gates, walls have no class in epochs 0 and 1.
long VHCPCivilizationManager::GetWallClass() const
{
    switch (VHEpochAsOriginal(CurrentEpoch())) {
    case 2: return 467;
    case 3:
    case 4: return 468;
    case 5:
    case 6: return 469;
    case 7:
    case 8: return 470;
    case 9:
    case 10:
    case 11: return 471;
    case 12:
    case 13: return 472;
    case 14: return ClassExists(766) ? 766 : 0;
    default: return 0;
    }
}

// Here the bounds are converted to the player's epoch numbering and compared as ranges, so an
// epoch lying between two bounds still finds a class. There is none before epoch 9.
long VHCPCivilizationManager::GetAntiAirClass() const
{
    const long epoch = CurrentEpoch();
    if (epoch < VHEpochFrom(9))
        return 0;
    if (epoch <= VHEpochFrom(11))
        return 145;
    if (epoch <= VHEpochFrom(13))
        return 147;
    return VHEpochAsOriginal(epoch) == 14 && ClassExists(768) ? 768 : 0;
}

long VHCPCivilizationManager::GetFishingBoatClass() const
{
    const long epoch = CurrentEpoch();
    if (epoch < 0)
        return 0;
    if (epoch <= VHEpochFrom(2))
        return 108;
    if (epoch <= VHEpochFrom(8))
        return 109;
    // The last range ends at the final entry of the epoch table, so epochs added at the end keep
    // class 211.
    if (epoch <= gEpochCount - 1)
        return 211;
    return 0;
}
