/*
 * Keeps one player's side of the simulation: its stock, population, stances, sight on the map,
 * events and the objects it owns. ResetBase builds the starting state, and DestroyBase and Clear
 * take it down in a fixed order. UpdatePlayer drives one tick and ends with the wonder healing.
 * Sight flows through ChangeSight, which adjusts per-tile counts for this player and the allies it
 * shares with. Because those counts follow the current allies and sharing flag, code that alters
 * either one first withdraws the units' sight and restores it afterwards.
 */
#include "VHPlayer.h"

#include <atomic>
#include <string>

#include "ESChecksum.h"
#include "ESErrorLog.h"
#include "GEColor.h"
#include "RTSTile.h"
#include "RTSUnit.h"
#include "UResourceFile.h"
#include "VHComplexUnit.h"
#include "VHDoppelgangerManager.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPlayerWorld.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The player's destruction is overridable: the destructor forwards through its slot to its own
// body (the slot serves the destructor's three entries).
VHModOverridable* const sDestroySlot =
    VHModMemberSlot<&VHPlayer::DestroyBase>::Add("VHPlayer::~VHPlayer", kVHOverridableSimulation);

// The overridable functions of VHPlayer: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// ResetBase is the default body behind this slot. Calling ResetBase directly would pass over a
// replacement, so callers go through Reset.
VHModOverridable* const sResetSlot =
    ModSlot<&VHPlayer::ResetBase>::Add("VHPlayer::Reset", kVHOverridableSimulation);

} // namespace

namespace {

// A row that is not in the table reads as 0, so callers need no null test but must cope with a
// zero setting.
int64_t WorldLong(unsigned long row)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(row);
    return entry != nullptr ? entry->mLongValue : 0;
}

float WorldFloat(unsigned long row)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(row);
    return entry != nullptr ? entry->mFloatValue : 0.0f;
}

// A table text may come from a language or a mod, so it is no format: its first "%s" takes the
// name and everything else stays as written.
UWideString WithName(const char* text, const char* name)
{
    std::string out(text);
    // Only the first mark is replaced, once: "Player '%s' is victorious!" with the name "Red"
    // gives "Player 'Red' is victorious!". A "%s" inside the name stays as it is, and a text with
    // no mark is returned unchanged.
    const size_t mark = out.find("%s");
    if (mark != std::string::npos)
        out.replace(mark, 2, name);
    return UWideString(out.c_str());
}

bool ValidResource(long index)
{
    return index >= 0 && index < kVHResourceCount;
}

} // namespace

VHPlayer::VHPlayer()
{
    Reset();
}

VHPlayer::VHPlayer(const UWideString& name, unsigned long number) : RTSPlayer(name, number)
{
    Reset();
    // The tree exists only after Reset has run. Reset gives it the player's number but not the
    // pointer back to the player, which is set here.
    if (mTechTree != nullptr) {
        mTechTree->SetPlayerIndex(static_cast<long>(number));
        mTechTree->SetPlayer(this);
    }
}

VHPlayer::~VHPlayer()
{
    VHModMemberSlot<&VHPlayer::DestroyBase>::Call(sDestroySlot, this);
}

// Units are invalidated and released while the tech tree, upgrades and patrol groups still exist,
// because DeleteOwned comes last. Moving it earlier would leave units being torn down without
// them.
void VHPlayer::DestroyBase()
{
    DeleteAirTrafficControls();
    for (VHUnit* const unit : mStrandedUnits)
        unit->Release();
    mStrandedUnits.clear();
    ReleaseRemainingUnits();
    mEvents.Clear(nullptr);
    DeleteGroups();
    ClearTowns();
    DeleteHerds();
    DeleteOwned();
}

// The list holds a counted reference to each group, which Clear or DeleteOwned gives back through
// ReleasePatrolGroup. A null group is ignored, so the list holds no null added from here.
void VHPlayer::AddPatrolGroup(VHPPatrolGroup* group)
{
    if (group == nullptr)
        return;
    VHSimulation().AddPatrolGroupReference(group);
    mPatrolGroups.push_back(group);
}

void VHPlayer::DeleteAirTrafficControls()
{
    for (VHAirTrafficControl*& control : mAirTrafficControls) {
        if (control != nullptr && mAirTrafficControlDeleter != nullptr)
            mAirTrafficControlDeleter(control);
        // Nulling each entry lets this run twice without a double delete, as happens in
        // destruction, where DestroyBase calls it and then DeleteOwned does again.
        control = nullptr;
    }
}

// Serves both destruction and Reset, so it leaves null pointers and empty lists that ResetBase can
// fill again.
void VHPlayer::DeleteOwned()
{
    DeleteAirTrafficControls();
    for (VHPPatrolGroup* const group : mPatrolGroups)
        VHSimulation().ReleasePatrolGroup(group);
    mPatrolGroups.clear();
    DeleteRecordParts();
    delete mTechTree;
    mTechTree = nullptr;
    for (VHUnitClassUpgrade* const upgrade : mUpgrades)
        delete upgrade;
    mUpgrades.clear();
}

// Old objects are freed before new ones are made, and the class table and the global tech tree
// must be loaded beforehand, since the upgrades and the player's tree are built from them.
void VHPlayer::ResetBase()
{
    mStatistics.Clear();
    mStatistics.mName = mName;
    for (long i = 0; i < kVHPlayerNumbers; ++i) {
        mDiplomaticStance[i] = 1;
        mSeesPlayer[i] = true;
        mDamageFrom[i] = 0;
    }
    // The loop gave every number stance 1, this player's own included. Its own entry becomes
    // allied here, if its number lies within the array.
    if (mPlayerNumber >= 0 && mPlayerNumber < kVHPlayerNumbers)
        mDiplomaticStance[mPlayerNumber] = kVHStanceAllied;
    // A game resets each player once, right after construction; what it replaces is freed here
    // rather than leaked.
    ClearTowns();
    DeleteHerds();
    DeleteOwned();
    CreateGroups();
    // The vector is indexed by unit type, so gaps in the class table stay as null entries instead
    // of shifting the later types.
    mUpgrades.assign(gUnitClassTableSize, nullptr);
    for (unsigned long type = 0; type < gUnitClassTableSize; ++type) {
        if (gUnitClassTable[type] != nullptr)
            mUpgrades[type] = new VHUnitClassUpgrade(gUnitClassTable[type]);
    }
    // The player gets its own copy of the global tree, so what it researches does not change the
    // global one.
    mTechTree = new VHTechTree();
    *mTechTree = gTechTree;
    // Set after the copy, which could otherwise overwrite the number with that of the global tree.
    mTechTree->SetPlayerIndex(static_cast<long>(mPlayerNumber));
    mSendChatMessageType = 1;
    mMaxHeroes = 1;
    mSharedLOS = true;
    mConversionFactor = 1.0f;
    mTributeRate = 0.4f;
    mEventCount = 0;
    mEventFlag = false;
    mElevationBonus = 0.0f;
    mStartingCitizens = WorldLong(48);
    mMaxGatherersPerResource = WorldLong(22);
    // One past the last type index, so it equals no unit type in the class table.
    mHackUnitClass = static_cast<int64_t>(gUnitClassTableSize);
    mCombatState = 0;
    mGameResult = 0;
    mWonderHealTimer = 0.0f;
    mWonderHealing = false;
    mJITManufacturing = false;
    for (int64_t& value : mReserved)
        value = 0;
    for (int64_t& value : mResources)
        value = 0;
    for (auto& row : mTributes)
        for (int64_t& value : row)
            value = 0;
    mPopulationBonusFromUnits = mPopulation = mVitalUnitCount = 0;
    mPopulationLimitBonus = mTechPopulationBonus = mHeroCount = 0;
    mWonderPowers.clear();
    mEvents.Clear(this);
}

// Works in phases: copy the list, invalidate every unit, empty the player's lists, then release.
// Since invalidating one unit can drop references to another, no unit on the list gives up the
// player's reference until all have been invalidated.
void VHPlayer::ReleaseRemainingUnits()
{
    // The copy keeps the later loops independent of the mNextInPlayer links, which need not
    // survive invalidation.
    std::vector<RTSUnit*> units;
    for (RTSUnit* unit = mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
        units.push_back(unit);
    if (units.empty() && mPendingUnits.empty())
        return;
    // Invalidating releases each unit's goals and counted references, which may be other units'.
    for (RTSUnit* const unit : units) {
        // A unit that is already invalid has been through this step and is not put through it
        // twice.
        if (unit->mIsValid)
            unit->Invalidate();
    }
    // Head, tail, buckets and count are emptied before the releases below, so no list still points
    // at a unit that may be freed.
    mFirstUnit = nullptr;
    mLastUnit = nullptr;
    for (RTSUnitBucket& bucket : mUnitBuckets)
        bucket = RTSUnitBucket{};
    mUnitCount = 0;
    for (RTSUnit* const unit : mPendingUnits) {
        if (unit->mIsValid)
            unit->Invalidate();
    }
    ReleasePendingUnits();
    for (RTSUnit* const unit : units)
        unit->Release();
}

void VHPlayer::FinishUnitsLoad(long major, long minor)
{
    // The cast is unchecked, unlike the dynamic casts elsewhere, so each unit on the list must be
    // a VHUnit.
    for (RTSUnit* unit = mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
        static_cast<VHUnit*>(unit)->FinishLoad(major, minor);
}

// Drops what ties the player to units and the map, but this body leaves the tech tree and upgrades
// alone, unlike DeleteOwned. Selections and groups are emptied before the base class clears its
// own part.
void VHPlayer::Clear()
{
    if (gDoppelgangerManager != nullptr)
        gDoppelgangerManager->UnregisterPlayer(this);
    UnselectAllUnits();
    if (mSyncedSelection != nullptr)
        mSyncedSelection->Clear();
    VHSetCounted(mSyncedViewedUnit, static_cast<VHUnit*>(nullptr));
    for (VHSavedGroup* const group : mSavedGroups) {
        if (group != nullptr)
            group->Clear();
    }
    ReleaseActiveGroups();
    mEvents.Clear(this);
    ClearTowns();
    DeleteHerds();
    ClearUnitsToRepatrol();
    for (VHPPatrolGroup* const group : mPatrolGroups)
        VHSimulation().ReleasePatrolGroup(group);
    mPatrolGroups.clear();
    DeleteAirTrafficControls();
    RTSPlayer::Clear();
}

namespace {

// Whether a unit is held inside a fortress (a container of category 29).
bool InFortress(const VHComplexUnit* unit)
{
    // Only the direct holder is examined: a unit inside a carrier that is itself in a fortress
    // does not count as held there.
    const VHComplexUnit* const holder = unit != nullptr ? unit->mHolder : nullptr;
    return holder != nullptr && holder->GetUnitClass() != nullptr &&
           holder->GetUnitClass()->mCategory == 29;
}

} // namespace

// Rebuilds both counts from the unit list instead of adjusting them, so earlier drift is wiped
// out. Units below 1 hit point or without a class count for neither.
void VHPlayer::RecountPopulation()
{
    mPopulation = 0;
    mVitalUnitCount = 0;
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        VHComplexUnit* const complex = gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr;
        if (complex == nullptr || complex->GetHitPoints() < 1 || complex->GetUnitClass() == nullptr)
            continue;
        VHUnitClass* const unitClass = complex->GetUnitClass();
        // Garrisoned units are left out here, and GetTotalPopulation adds them back on request.
        // With units costing 2, 3 and 5, the last in a fortress, mPopulation becomes 5.
        if (!InFortress(complex))
            mPopulation += unitClass->GetPopulationCost();
        // A vital land building counts only once it is no longer a foundation, while other vital
        // units count at once. Being in a fortress makes no difference here.
        if (unitClass->mIsVital && (!unitClass->IsLandBuilding() || !complex->IsFoundation()))
            ++mVitalUnitCount;
    }
}

bool VHPlayer::IsActive() const
{
    // A normal player stays active whatever its result. An observer becomes active only when its
    // result is nonzero.
    return !mObserverMode || mGameResult != 0;
}

void VHPlayer::AddResource(long index, long amount)
{
    // A network message carries the index: outside 0 to 6 nothing changes.
    if (!ValidResource(index)) {
        ESDebugOut("VHPlayer::AddResource: resource index %ld is outside 0 to 6", index);
        return;
    }
    mResources[index] += amount;
}

void VHPlayer::TakeResource(long index, long amount)
{
    if (!ValidResource(index)) {
        ESDebugOut("VHPlayer::TakeResource: resource index %ld is outside 0 to 6", index);
        return;
    }
    // The balance is not compared with the amount: 50 less 80 leaves -30. A caller that must not
    // go below zero has to check beforehand.
    mResources[index] -= amount;
}

void VHPlayer::SetAllResources(long amount)
{
    // Indexes 0 and 1 keep their amounts; only 2 to 6 are set.
    for (long i = 2; i < kVHResourceCount; ++i)
        mResources[i] = amount;
}

// The limit is the sum of two bonuses of this player and the limit of the player world. The
// argument has no effect.
long VHPlayer::GetPopulationLimit(long) const
{
    return static_cast<long>(mPopulationLimitBonus + mTechPopulationBonus +
                             VHPlayerWorldPopulationLimit());
}

// Starts from the stored mPopulation, so the answer is as fresh as the last recount. With 40
// stored, killed units costing 3 and garrisoned ones costing 5, both flags give 48.
long VHPlayer::GetTotalPopulation(bool withKilled, bool withFortresses) const
{
    long total = static_cast<long>(mPopulation);
    if (withKilled) {
        for (RTSUnit* const unit : mKilledUnits) {
            VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
            if (gameUnit != nullptr && gameUnit->GetUnitClass() != nullptr)
                total += static_cast<long>(gameUnit->GetUnitClass()->GetPopulationCost());
        }
    }
    if (withFortresses) {
        for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
            VHComplexUnit* const complex =
                gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr;
            if (complex != nullptr && complex->GetUnitClass() != nullptr && InFortress(complex))
                total += static_cast<long>(complex->GetUnitClass()->GetPopulationCost());
        }
    }
    return total;
}

void VHPlayer::DamageTaken(long attackerPlayer, long damage, VHUnit*)
{
    if (attackerPlayer < 0 || attackerPlayer >= kVHPlayerNumbers)
        return;
    // Damage is tallied for every valid attacker, including player 0, allies and the player
    // itself. Only the combat state below leaves those out.
    mDamageFrom[attackerPlayer] += damage;
    if (attackerPlayer != 0 && attackerPlayer != mPlayerNumber &&
        mDiplomaticStance[attackerPlayer] != kVHStanceAllied)
        mCombatState = 2;
}

void VHPlayer::NoticeForeignUnit(VHUnit* unit)
{
    // The test for state 0 keeps a sighting from lowering state 2, set by DamageTaken, back to 1.
    // Ownership is not compared with this player, so the caller must pass a foreign unit.
    if (mCombatState == 0 && unit != nullptr && unit->mPlayer != nullptr &&
        unit->mPlayer->mPlayerNumber != 0)
        mCombatState = 1;
}

// Alliance needs both stances, whereas IsEnemyOf looks only at this player's own. If A is allied
// towards B but B is not towards A, neither IsAlliedWith holds, A is no enemy of B, yet B is an
// enemy of A.
bool VHPlayer::IsAlliedWith(const VHPlayer* other) const
{
    if (other == this)
        return true;
    // Both numbers are checked because each one indexes the other player's stance array.
    if (other == nullptr || other->mPlayerNumber < 0 || other->mPlayerNumber >= kVHPlayerNumbers ||
        mPlayerNumber < 0 || mPlayerNumber >= kVHPlayerNumbers)
        return false;
    return mDiplomaticStance[other->mPlayerNumber] == kVHStanceAllied &&
           other->mDiplomaticStance[mPlayerNumber] == kVHStanceAllied;
}

bool VHPlayer::IsEnemyOf(const VHPlayer* other) const
{
    if (other == nullptr || other == this || other->mPlayerNumber < 0 ||
        other->mPlayerNumber >= kVHPlayerNumbers)
        return false;
    return mDiplomaticStance[other->mPlayerNumber] != kVHStanceAllied;
}

long VHPlayer::GetTeamIndex() const
{
    return VHPlayerWorldTeamIndex(mPlayerNumber);
}

namespace {

bool IsLandBuildingUnit(RTSUnit* unit)
{
    VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
    return gameUnit != nullptr && gameUnit->GetUnitClass() != nullptr &&
           gameUnit->GetUnitClass()->IsLandBuilding();
}

} // namespace

// The first half of a pair with RestoreUnitSight. Call both with the same flag around a change of
// sharing, so that each count is taken back from the players who received it. Units without a tile
// are skipped in both.
void VHPlayer::WithdrawUnitSight(bool landBuildingsOnly)
{
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        if (unit->mTile != nullptr && (!landBuildingsOnly || IsLandBuildingUnit(unit)))
            unit->SightOffHere();
    }
}

void VHPlayer::RestoreUnitSight(bool landBuildingsOnly)
{
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        if (unit->mTile != nullptr && (!landBuildingsOnly || IsLandBuildingUnit(unit)))
            unit->SightOnHere();
    }
}

long VHPlayer::CountWonderPowers(int64_t kind) const
{
    long count = 0;
    for (const int64_t power : mWonderPowers)
        count += power == kind ? 1 : 0;
    return count;
}

void VHPlayer::RemoveAlly(VHPlayer* other)
{
    for (auto i = mAllies.begin(); i != mAllies.end(); ++i) {
        if (*i == other) {
            mAllies.erase(i);
            // Leaves at once, because erasing makes the iterator unusable. One entry is removed
            // per call.
            return;
        }
    }
}

// Sight changes hands only when an alliance becomes mutual or stops being so. A one-sided stance
// changes wonder sight, the stored stance and the bonuses, but no unit sight while a map is given.
void VHPlayer::SetDiplomaticStance(VHPlayer* other, long stance, VHMap* map)
{
    if (other == nullptr || other->mPlayerNumber < 0 || other->mPlayerNumber >= kVHPlayerNumbers)
        return;
    const int64_t number = other->mPlayerNumber;
    const int64_t old = mDiplomaticStance[number];
    // An unchanged stance must leave here, or the ally and sharer lists would gain duplicate
    // entries.
    if (stance == old)
        return;
    // Taken off while the old stances still hold and applied again after the new one is stored, so
    // removal matches what was granted.
    VHPlayerWorldRemoveShareBonus();
    // Whether the other player already treats this one as an ally, read before anything changes.
    // Together with the new or old stance it tells whether the alliance is mutual.
    const bool theirs = mPlayerNumber >= 0 && mPlayerNumber < kVHPlayerNumbers &&
                        other->mDiplomaticStance[mPlayerNumber] == kVHStanceAllied;
    if (mSaveVisMap && other->mSaveVisMap) {
        // Wonder power 5 lets this player see through the land buildings of players it is not
        // allied with.
        const long sightPowers = CountWonderPowers(5);
        if (stance == kVHStanceAllied) {
            // The other player's list holds this player once per such power, and each call removes
            // one entry, so two powers need two calls.
            for (long i = 0; map != nullptr && i < sightPowers; ++i)
                other->RemoveSightSharer(this);
            if (map == nullptr) {
                // Without a map there is no sight to move, so only this player's own list gains an
                // entry, and the other's list is left alone.
                mAllies.push_back(other);
            } else if (theirs) {
                // Both sides withdraw before the lists change. On a tile this player sees twice
                // and the other once, the counts go from 2 and 1 to 0 and 0, then to 3 and 3.
                // Adding the allies first would take away sight the other side never received.
                WithdrawUnitSight();
                other->WithdrawUnitSight();
                mEvents.HideEvents(this);
                other->mEvents.HideEvents(other);
                mAllies.push_back(other);
                other->mAllies.push_back(this);
                // Stored before the sight is restored, so that it comes back under the new stance.
                mDiplomaticStance[number] = stance;
                RestoreUnitSight();
                other->RestoreUnitSight();
                mEvents.ShowEvents(this);
                other->mEvents.ShowEvents(other);
            }
        } else if (old == kVHStanceAllied) {
            // The alliance no longer provides sight, so wonder sight takes over, with one entry
            // per power to match the removal above.
            for (long i = 0; i < sightPowers; ++i)
                other->AddSightSharer(this);
        }
        if (stance != kVHStanceAllied && old == kVHStanceAllied && theirs) {
            WithdrawUnitSight();
            other->WithdrawUnitSight();
            // The lists change only while both sides' unit sight is withdrawn, so the removal
            // above still reached the old ally and the restore below does not.
            RemoveAlly(other);
            other->RemoveAlly(this);
            mDiplomaticStance[number] = stance;
            RestoreUnitSight();
            other->RestoreUnitSight();
        }
    }
    mDiplomaticStance[number] = stance;
    VHPlayer* const local = VHPlayerWorldLocalPlayer();
    // The fog shown belongs to the local player, so the full map pass is made only when that
    // player is one of the two.
    if (local != nullptr && (local == this || local == other))
        local->RefreshTerrainVisibility();
    VHPlayerWorldApplyShareBonus();
    if (gMiniMap != nullptr)
        gMiniMap->Redraw();
}

// The old flag must still be set while units and events take their sight back, or allies would
// keep counts that nobody removes. An unchanged flag costs nothing.
void VHPlayer::SetSharedLOS(bool shared, VHMap*)
{
    if (shared == mSharedLOS)
        return;
    WithdrawUnitSight();
    mEvents.HideEvents(this);
    mSharedLOS = shared;
    RestoreUnitSight();
    mEvents.ShowEvents(this);
}

void VHPlayer::AddSightSharer(VHPlayer* player)
{
    WithdrawUnitSight(true);
    // Duplicates are intended: a player with two sight powers is listed twice. Only land buildings
    // are withdrawn and restored, as they are what a sharer sees through.
    mSightSharers.push_back(player);
    RestoreUnitSight(true);
}

void VHPlayer::RemoveSightSharer(VHPlayer* player)
{
    for (auto i = mSightSharers.begin(); i != mSightSharers.end(); ++i) {
        if (*i == player) {
            // Withdrawn only once the entry is found and before it is erased, so a player who is
            // not listed causes no sight change.
            WithdrawUnitSight(true);
            mSightSharers.erase(i);
            RestoreUnitSight(true);
            return;
        }
    }
}

// The single place where a player's sight count on a tile changes. The doppelganger manager is
// told after each change, so it sees the new count. A null tile, as from a point off the map, is
// ignored.
void VHPlayer::ChangeSight(VHTile* tile, long x, long y, bool shared, bool add)
{
    if (tile == nullptr)
        return;
    if (add) {
        // Tested before AddSight, since afterwards the tile no longer counts as unexplored. Only
        // this player's statistic is touched, not those of allies who receive the sight below.
        if (tile->GetSightCount(this) == kRTSSightUnexplored)
            mStatistics.Reset(kVHStatTilesExplored, 1);
        tile->AddSight(this);
        if (gDoppelgangerManager != nullptr)
            gDoppelgangerManager->TileShown(tile, x, y, this);
    } else {
        tile->RemoveSight(this);
        if (gDoppelgangerManager != nullptr)
            gDoppelgangerManager->TileHidden(tile, x, y, this);
    }
    if (!shared || !mSharedLOS)
        return;
    // Counts down without letting the unsigned index go below zero: three allies are visited as 2,
    // 1, 0, and an empty list not at all.
    for (size_t i = mAllies.size(); i-- > 0;) {
        VHPlayer* const ally = mAllies[i];
        // Both flags must be on, this player's and the ally's. The ally's count is changed
        // directly, so sight goes no further to the ally's own allies.
        if (ally == nullptr || !ally->mSharedLOS)
            continue;
        if (add) {
            tile->AddSight(ally);
            if (gDoppelgangerManager != nullptr)
                gDoppelgangerManager->TileShown(tile, x, y, ally);
        } else {
            tile->RemoveSight(ally);
            if (gDoppelgangerManager != nullptr)
                gDoppelgangerManager->TileHidden(tile, x, y, ally);
        }
    }
}

void VHPlayer::AddOwnSight(VHTile* tile, long x, long y)
{
    ChangeSight(tile, x, y, false, true);
}

void VHPlayer::AddSharedSight(VHTile* tile, long x, long y)
{
    ChangeSight(tile, x, y, true, true);
}

void VHPlayer::RemoveOwnSight(RTSTile* tile)
{
    // Only the tile is known here, so -10000 stands in for the position, the same value an unset
    // event place has.
    ChangeSight(static_cast<VHTile*>(tile), -10000, -10000, false, false);
}

void VHPlayer::RemoveSharedSight(RTSTile* tile)
{
    ChangeSight(static_cast<VHTile*>(tile), -10000, -10000, true, false);
}

namespace {

VHTile* TileAt(const U2DPoint<long>& point)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Null before a world or map exists; ChangeSight then does nothing.
    return map != nullptr ? map->GetTileAtLocation(point) : nullptr;
}

} // namespace

void VHPlayer::AddOwnSightAt(const U2DPoint<long>& point)
{
    ChangeSight(TileAt(point), point.mX, point.mY, false, true);
}

void VHPlayer::RemoveOwnSightAt(const U2DPoint<long>& point)
{
    ChangeSight(TileAt(point), point.mX, point.mY, false, false);
}

void VHPlayer::AddSharedSightAt(const U2DPoint<long>& point)
{
    ChangeSight(TileAt(point), point.mX, point.mY, true, true);
}

void VHPlayer::RemoveSharedSightAt(const U2DPoint<long>& point)
{
    ChangeSight(TileAt(point), point.mX, point.mY, true, false);
}

int64_t VHPlayer::GetWonderTime(long k) const
{
    // An index out of range also gives 0, so the result cannot tell a missing entry from a time of
    // zero.
    if (k < 0 || static_cast<size_t>(k) >= mWonderTimes.size())
        return 0;
    return mWonderTimes[static_cast<size_t>(k)];
}

void VHPlayer::SetGameResult(long result)
{
    // Only a change to 1 or 2 is announced, and not for the local player, so setting the same
    // result again adds no second chat line. Other values are stored silently.
    if ((result == 1 || result == 2) && result != mGameResult &&
        this != VHPlayerWorldLocalPlayer()) {
        // Texts 31815 and 31814 of the text table, the built-in wording when there is no table.
        UWideString format(result == 1 ? "Player '%s' is victorious!"
                                       : "Player '%s' has been defeated!");
        if (gResource != nullptr)
            gResource->GetString(result == 1 ? 31815 : 31814, format);
        const UWideString text = WithName(format.GetText(), mName.GetText());
        GEColor white;
        white.red = white.green = white.blue = 1.0f;
        VHPresentation().AddChatLogEntry(white, UWideString("--GAME--"), text,
                                         static_cast<unsigned long>(2 * WorldLong(25)));
    }
    mGameResult = result;
}

void VHPlayer::GetChecksum(ESChecksum& checksum) const
{
    RTSPlayer::GetChecksum(checksum);
    if (mTechTree != nullptr)
        mTechTree->GetChecksum(checksum);
    // Population and the resources enter as one sum: a population of 12 with amounts of 100 and 50
    // adds 162.
    int64_t sum = mPopulation;
    for (const int64_t resource : mResources)
        sum += resource;
    checksum.AddChecksum(UString("VHPlayer"), static_cast<unsigned long>(sum));
}

// The healing part leaves early on most paths, so a step that must run each tick belongs before
// the mWonderHealing test.
void VHPlayer::UpdatePlayer()
{
    const unsigned long tick = VHSimulation().GetTickLength();
    UpdateGroupsAndHerds();
    mEvents.TickEvents(this, static_cast<float>(tick));
    UpdateImprovements();
    VHSimulation().UpdateAirTrafficControls(this);
    if (!mWonderHealing)
        return;
    mWonderHealTimer -= static_cast<float>(tick);
    // Reset leaves the timer at 0, so the first tick after healing is switched on heals at once.
    // With ticks of 50 ms, the next healing comes 200 ticks later.
    if (mWonderHealTimer > 0.0f)
        return;
    const int64_t base = WorldLong(37);
    const float factor = WorldFloat(51);
    const int64_t divisor = WorldLong(52);
    const long epoch = mTechTree != nullptr ? mTechTree->GetCurrentEpoch() : 0;
    // A divisor of 0 keeps the scale at 0, which avoids the division and heals by the base alone.
    // A divisor of -1 selects minus the epoch.
    double scale = 0.0;
    if (divisor == -1)
        scale = -static_cast<double>(epoch);
    else if (divisor != 0)
        scale = static_cast<double>(epoch) / static_cast<double>(divisor);
    // With base 10, factor 0.5, divisor 2 and epoch 4, the scale is 2 and the amount is 10 + 0.5 *
    // 2 * 10 = 20. The added part loses its fraction.
    const int64_t amount = base + static_cast<int64_t>(static_cast<double>(factor) * scale *
                                                       static_cast<double>(base));
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        // Units below 1 hit point are passed over, so healing cannot bring a dead unit back.
        if (gameUnit == nullptr || gameUnit->GetHitPoints() < 1 ||
            gameUnit->GetUnitClass() == nullptr)
            continue;
        const long type = static_cast<long>(gameUnit->GetUnitClass()->mUnitType);
        bool healed = false;
        for (const long listed : mWonderHealTypes)
            healed = healed || listed == type;
        if (!healed)
            continue;
        const int64_t maximum = gameUnit->GetMaxHitPoints();
        int64_t points = gameUnit->GetHitPoints() + amount;
        // The cap keeps healing within the maximum: 95 of 100 points plus 20 ends at 100.
        if (points > maximum)
            points = maximum;
        gameUnit->SetHitPoints(points);
    }
    // Set to the full interval, not added to what is left, so time past zero is not carried over.
    mWonderHealTimer = 10000.0f;
}

void VHPlayer::SetEpoch(long epoch)
{
    if (mTechTree != nullptr)
        mTechTree->SetEpoch(epoch);
}

void VHPlayer::IncrementEpic()
{
    if (mTechTree != nullptr)
        mTechTree->AdvanceEpoch();
}

VHUnitClassUpgrade* VHPlayer::GetUnitClassUpgrade(long unitType) const
{
    // Null means either an index out of range or a type with no class in the table. The media and
    // button methods below test for it and then do nothing.
    if (unitType < 0 || static_cast<size_t>(unitType) >= mUpgrades.size())
        return nullptr;
    return mUpgrades[static_cast<size_t>(unitType)];
}

void VHPlayer::ResetStatistic(long statistic, long amount)
{
    mStatistics.Reset(statistic, amount);
}

void VHPlayer::LowerStatistic(long statistic, long amount)
{
    mStatistics.Lower(statistic, amount);
}

void VHPlayer::AddPlayerEvent(const U2DPoint<long>& tile, const U2DPoint<long>& origin, long kind)
{
    // Sends -1, the event's default for no text, and does not force the alert.
    mEvents.AddPlayerEvent(tile, origin, kind, this, -1, false);
}

void VHPlayer::SetUnitClassMedia(long unitType, long flags)
{
    VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade != nullptr)
        upgrade->LoadMedia(this, static_cast<unsigned long>(flags));
}

void VHPlayer::UnloadUnitClassMedia(long unitType)
{
    VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade != nullptr)
        upgrade->UnloadMedia(this);
}

void VHPlayer::LoadUnitClassButtons(long unitType)
{
    VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade != nullptr)
        upgrade->LoadButtons(this);
}

void VHPlayer::UnloadUnitClassButtons(long unitType)
{
    VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade != nullptr)
        upgrade->UnloadButtons(this);
}

// Copies this player's sight counts into the fog of the whole terrain mesh. It visits side * side
// tiles, so it suits rare changes such as a new stance, not each sight update.
void VHPlayer::RefreshTerrainVisibility()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || mPlayerNumber < 0)
        return;
    const long side = static_cast<long>(map->mGridSize);
    for (long y = 0; y < side; ++y) {
        for (long x = 0; x < side; ++x) {
            VHTile* const tile = map->GetTileAtLocation(x, y);
            GETMTile* const record = map->GetMeshTile(x, y);
            if (tile == nullptr || record == nullptr)
                continue;
            // Only the low 8 bits of the count reach the fog: 0x0105 is stored as 5.
            record->SetFog(static_cast<uint16_t>(
                tile->GetRawSightCount(static_cast<unsigned long>(mPlayerNumber)) & 0xFF));
            // Keeps the fog write ahead of the version step, so code that watches the version is
            // not told of a change before the fog is written.
            std::atomic_thread_fence(std::memory_order_seq_cst);
            ++map->mTerrainMesh.mSightVersion;
        }
    }
}

void VHPlayer::Reset()
{
    ModSlot<&VHPlayer::ResetBase>::Call(sResetSlot, this);
}
