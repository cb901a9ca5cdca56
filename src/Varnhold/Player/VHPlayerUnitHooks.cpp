// What a player keeps of its units as they are placed, completed and taken away: heroes,
// population and its bonus from buildings, vital units, wonders, construction sites and the count
// of units the production display watches; towns and herds; the map analysis's walls (walls,
// gates and buildings queue their sectors for repair) and forests (a tree taken off the map during
// a game leaves its forest); and the mods hear of each event.
#include <algorithm>

#include "RTSUnit.h"
#include "TMTime.h"
#include "VHActiveGroup.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHHerd.h"
#include "VHInfluenceTable.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHPlayerWorld.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitStanding.h"
#include "VHUUFootprints.h"
#include "VHUUPlacement.h"
#include "VHUUUnitSearch.h"
#include "VHUUTileGeometry.h"
#include "USort.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitAction.h"
#include "VHUnitClassServices.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHPlayer: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sUnitPlacedSlot =
    ModSlot<&VHPlayer::UnitPlacedBase>::Add("VHPlayer::UnitPlaced", kVHOverridableSimulation);
VHModOverridable* const sUnitCompletedSlot =
    ModSlot<&VHPlayer::UnitCompletedBase>::Add("VHPlayer::UnitCompleted", kVHOverridableSimulation);
VHModOverridable* const sUnitTakenSlot =
    ModSlot<&VHPlayer::UnitTakenBase>::Add("VHPlayer::UnitTaken", kVHOverridableSimulation);

} // namespace

namespace {

constexpr int64_t kVHResourceUnitType = 3;
// Unit type whose buildings make every unit of the player recompute its area effects.
constexpr int64_t kMoraleBuildingType = 37;
// The technology listing the unit types the production display watches, and the two
// technologies whose enabled state follows whether the player has any of them.
constexpr long kWatchedUnitsTechnology = 1074;
constexpr long kWithoutWatchedTechnology = 1053;
constexpr long kWithWatchedTechnology = 1028;
// A completed building leaves the units in its footprint where they stand when its class has this
// role ("leaves_units_in_footprint") or its type is in this unit set.
constexpr long kLeavesUnitsInFootprintRole = 23;
constexpr long kKeepsFootprintUnitSet = 76;
constexpr long kIdleAction = 5000;
// The world-table row of the least time (ms) between two acknowledgements of one selection.
constexpr unsigned long kAcknowledgeIntervalRow = 83;

bool BlocksOrIsGate(const VHUnitClass* unitClass)
{
    return unitClass != nullptr &&
           (unitClass->mBlocksTile || unitClass->mCategory == kVHCategoryGate);
}

bool IsGate(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->mCategory == kVHCategoryGate;
}

// A game is going on: no saved game is being read and the world is not being cleared.
bool DuringGame()
{
    return !gLoadingSavedGame && !gWorldClearing;
}

bool IsHero(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->mAIKind == kVHHeroAIKind;
}

bool InsideAnother(const VHUnit* unit)
{
    const VHComplexUnit* const complex = const_cast<VHUnit*>(unit)->GetComplexUnit();
    return complex != nullptr && complex->mHolder != nullptr;
}

bool IsCompleted(VHUnit* unit)
{
    const VHComplexUnit* const complex = unit->GetComplexUnit();
    return complex != nullptr && complex->mIsComplete;
}

// Buildings are the units that builders raise as construction sites.
bool IsConstructionSiteKind(VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->IsLandBuilding();
}

} // namespace

// The node of the player's tree that makes the class, when it is a wonder.
static bool IsWonderClass(VHTechTree* tree, const VHUnitClass* unitClass)
{
    if (tree == nullptr || unitClass == nullptr)
        return false;
    const VHTechTreeNode* const node = tree->Get(static_cast<long>(unitClass->mTechnology));
    return node != nullptr && node->GetKind() == kVHTechKindLater;
}

void VHPlayerWatchedUnitsChanged(VHTechTree* tree, bool any)
{
    VHPresentation().UpdateJITManufacturing();
    if (tree == nullptr)
        return;
    if (VHTechTreeNode* const without = tree->Get(kWithoutWatchedTechnology))
        without->mAvailable = any ? 0 : 1;
    if (VHTechTreeNode* const with = tree->Get(kWithWatchedTechnology))
        with->mAvailable = any ? 1 : 0;
}

bool VHPlayerWatchesClass(VHTechTree* tree, const VHUnitClass* unitClass)
{
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(kWatchedUnitsTechnology) : nullptr;
    return node != nullptr && unitClass != nullptr &&
           node->Contains(static_cast<long>(unitClass->mUnitType));
}

void VHPlayer::UnitPlacedBase(VHComplexUnit* unit)
{
    if (unit == nullptr || gLoadingSavedGame)
        return;
    VHUnitClass* const unitClass = unit->GetUnitClass();
    if (IsHero(unitClass))
        ++mHeroCount;
    if (!unit->IsFoundation())
        AddUnitToTown(unit);
    if (VHHerd::IsAnimalOnMap(unit))
        AddUnitToHerd(unit);
    if (gContinentManager != nullptr && !unit->IsFoundation() && BlocksOrIsGate(unitClass))
        gContinentManager->UpdateWallUnit(unit, false);
    VHMod().AnnounceUnitPlaced(unit);
}

void VHPlayer::UnitCompletedBase(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass != nullptr) {
        mPopulationBonusFromUnits += unitClass->mPopLimitBonus;
        if (IsWonderClass(mTechTree, unitClass)) {
            AddWonder(unit, false);
            if (VHPlayerWorldAnnouncesWonders()) {
                std::vector<VHPlayer*> others;
                VHPlayerWorldOtherPlayers(this, others);
                for (VHPlayer* const other : others)
                    other->WonderStarted(unit);
            }
        }
        if (unitClass->mIsVital && unitClass->IsLandBuilding() && unit->mIsComplete &&
            unit->mHolder == nullptr)
            ++mVitalUnitCount;
        if (unitClass->mUnitType == kMoraleBuildingType)
            SuggestRecomputeAllAreaEffects();
        ClearFootprint(unit);
        if (unitClass->mBlocksTile && !IsGate(unitClass))
            DropWaypointsUnder(unit);
        if (IsConstructionSiteKind(unitClass))
            RemoveConstructionSite(unit);
    }
    VHMod().AnnounceUnitCompleted(unit);
    if (!DuringGame())
        return;
    AddUnitToTown(unit);
    if (gContinentManager != nullptr && BlocksOrIsGate(unitClass))
        gContinentManager->UpdateWallUnit(unit, IsGate(unitClass));
}

void VHPlayer::DropWaypointsUnder(VHComplexUnit* building)
{
    // Routes planned while the site was a foundation, which units may cross, can lead through
    // it; a unit walking to an automatic waypoint on the finished building would press against
    // it for ever.
    // Only the units heading for such a waypoint are collected, and they are taken in id order:
    // the paths they ask for queue in the order they ask, and the players' unit lists are
    // ordered differently in a loaded game.
    VHTileList tiles;
    VHGetFootprintTiles(building, tiles);
    if (tiles.empty())
        return;
    struct Collector : VHUUUnitFunctor
    {
        explicit Collector(const VHTileList& footprint) : mFootprint(footprint) {}
        const VHTileList& mFootprint;
        std::vector<VHComplexUnit*> mUnits;
        void Apply(VHComplexUnit* unit) override
        {
            if (unit != nullptr && unit->mHitPoints >= 1 &&
                unit->HeadsForAutoWaypointOn(mFootprint))
                mUnits.push_back(unit);
        }
    } collector(tiles);
    VHForEachPlayersUnit(&collector);
    USort(collector.mUnits.begin(), collector.mUnits.end(),
          [](const VHComplexUnit* a, const VHComplexUnit* b) { return a->mUnitID < b->mUnitID; });
    for (VHComplexUnit* const unit : collector.mUnits)
        unit->DropAutoWaypointOn(tiles);
}

void VHPlayer::UnitTakenBase(RTSUnit* taken, bool)
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(taken);
    if (unit == nullptr)
        return;
    VHMod().AnnounceUnitRemoved(unit);
    if (VHMod().HasUnitProperties() && DuringGame())
        VHMod().DropUnitProperties(static_cast<long>(unit->mUnitID),
                                   static_cast<long>(VHSimulation().GetGameTime()));
    VHUnitClass* const unitClass = unit->GetUnitClass();
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (unitClass != nullptr) {
        mPopulation -= unitClass->GetPopulationCost();
        const bool landBuilding = unitClass->IsLandBuilding();
        if (!landBuilding || IsCompleted(unit)) {
            mPopulationBonusFromUnits -= unitClass->mPopLimitBonus;
            if (unitClass->mIsVital && !InsideAnother(unit))
                --mVitalUnitCount;
            if (complex != nullptr && IsWonderClass(mTechTree, unitClass))
                RemoveWonder(complex);
        }
    }
    if (complex != nullptr) {
        if (!gWorldClearing)
            RemoveUnitFromTown(complex);
        RemoveUnitFromHerd(complex);
        if (IsHero(unitClass) && mHeroCount > 0)
            --mHeroCount;
        if (IsConstructionSiteKind(unitClass) && unit->mTile != nullptr && !complex->mIsComplete)
            RemoveConstructionSite(complex);
    }
    if (unitClass == nullptr)
        return;
    if (VHPlayerWatchesClass(mTechTree, unitClass)) {
        --mSpecialUnitCount;
        if (mSpecialUnitCount == 0)
            VHPlayerWatchedUnitsChanged(mTechTree, false);
    }
    if (unitClass->mUnitType == kMoraleBuildingType)
        SuggestRecomputeAllAreaEffects();
    if (gContinentManager == nullptr)
        return;
    // While the world is cleared only gates still tell the analysis.
    if (complex != nullptr && BlocksOrIsGate(unitClass) && (!gWorldClearing || IsGate(unitClass)))
        gContinentManager->UpdateWallUnit(complex, true);
    if (DuringGame() && unitClass->mResourceType == kVHResourceUnitType) {
        unit->mResourceAmount = 0;
        gContinentManager->RemoveForestTile(unit);
    }
}

void VHPlayer::RemovingUnit(RTSUnit* removed)
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(removed);
    VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return;
    unitClass->RemoveFromTile(unit);
    if (unit->mTile != nullptr)
        unitClass->RemoveFromRegion(unit);
    // A tree off its tile leaves a tile the map analysis repairs once the removals are done.
    if (gContinentManager != nullptr && DuringGame() &&
        unitClass->mResourceType == kVHResourceUnitType)
        gContinentManager->TreeLeft(VHAIUnitTile(unit));
    VHInfluenceTable* const influence = gWorld != nullptr ? gWorld->GetInfluenceTable() : nullptr;
    if (unitClass->mInfluence != 0 && influence != nullptr)
        influence->RemoveUnit(unit, static_cast<long>(unit->mTileX),
                              static_cast<long>(unit->mTileY));
}

void VHPlayer::UnitRemoved(RTSUnit* removed)
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(removed);
    if (VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr)
        complex->ClearAllGoalQueues();
}

void VHPlayer::AddOffMapUnit(RTSUnit* left)
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(left);
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    if (complex == nullptr)
        return;
    OffMapRecord* const record = new OffMapRecord();
    complex->Reference();
    record->mUnit = complex;
    record->mUnitID = static_cast<uint32_t>(complex->mUnitID);
    record->mX = static_cast<int32_t>(complex->mTileX);
    record->mY = static_cast<int32_t>(complex->mTileY);
    record->mTime = static_cast<uint32_t>(VHSimulation().GetGameTime());
    mOffMapUnits.push_back(record);
}

void VHPlayer::RemoveOffMapUnit(RTSUnit* back)
{
    for (size_t i = mOffMapUnits.size(); i > 0; --i) {
        OffMapRecord* const record = mOffMapUnits[i - 1];
        if (record->mUnit == nullptr || static_cast<RTSUnit*>(record->mUnit) != back)
            continue;
        DeleteOffMapRecord(record);
        mOffMapUnits.erase(mOffMapUnits.begin() + static_cast<std::ptrdiff_t>(i - 1));
        return;
    }
}

VHPlayer::OffMapRecord* VHPlayer::GetOffMapInfo(VHComplexUnit* unit) const
{
    for (size_t i = mOffMapUnits.size(); i > 0; --i) {
        if (unit != nullptr && mOffMapUnits[i - 1]->mUnit == unit)
            return mOffMapUnits[i - 1];
    }
    return nullptr;
}

VHComplexUnit* VHPlayer::GetNextComplexUnit(VHUnit* after) const
{
    RTSUnit* unit = after != nullptr ? after->mNextInPlayer : GetFirstUnit();
    for (; unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        if (VHComplexUnit* const complex =
                gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr)
            return complex;
    }
    return nullptr;
}

void VHPlayer::AddStrandedUnit(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    for (const VHUnit* const stranded : mStrandedUnits) {
        if (stranded == unit)
            return;
    }
    unit->Reference();
    mStrandedUnits.push_back(unit);
}

void VHPlayer::KillStrandedUnits()
{
    for (size_t i = mStrandedUnits.size(); i > 0; --i) {
        VHUnit* const unit = mStrandedUnits[i - 1];
        unit->Kill(false, false, false);
        KillUnit(unit, false);
        unit->Release();
    }
    mStrandedUnits.clear();
}

void VHPlayer::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    // Every complex unit first turns its goals, cargo, linked part and build targets to the new
    // units, while the old ones are still valid.
    if (!swaps.empty()) {
        for (VHComplexUnit* unit = GetNextComplexUnit(nullptr); unit != nullptr;
             unit = GetNextComplexUnit(unit))
            unit->ReplaceUnits(swaps);
    }
    bool selectionChanged = false;
    for (const VHPUnitSwap& swap : swaps) {
        VHComplexUnit* const oldUnit = swap.mOldUnit;
        VHComplexUnit* const newUnit = swap.mNewUnit;
        if (oldUnit == nullptr || newUnit == nullptr)
            continue;
        const bool sameOwner = oldUnit->mPlayer == newUnit->mPlayer;
        if (mSelectedGroup != nullptr && mSelectedGroup->Contains(oldUnit)) {
            mSelectedGroup->RemoveUnit(oldUnit);
            if (sameOwner)
                mSelectedGroup->AddIfAbsent(newUnit, true);
            if (mSyncedSelection != nullptr)
                mSyncedSelection->CopySelection(mSelectedGroup);
            selectionChanged = true;
        }
        for (VHSavedGroup* const group : mSavedGroups) {
            if (group == nullptr || !group->Contains(oldUnit))
                continue;
            group->RemoveUnit(oldUnit);
            if (sameOwner)
                group->Add(newUnit);
        }
        if (IsConstructionSiteKind(newUnit->GetUnitClass()) && !newUnit->mIsComplete)
            AddConstructionSite(newUnit);
        for (VHComplexUnit*& wonder : mWonders) {
            if (wonder == oldUnit) {
                newUnit->Reference();
                wonder = newUnit;
                oldUnit->Release();
            }
        }
    }
    if (selectionChanged && gWorld != nullptr && mPlayerNumber >= 0 &&
        static_cast<uint64_t>(mPlayerNumber) == gWorld->mLocalPlayer)
        VHPresentation().RefreshSelection();
}

void VHPlayer::RemovalsDone()
{
    if (gContinentManager != nullptr && DuringGame())
        gContinentManager->RepairFelledTrees();
    // Active groups that lost their last unit finish; then every finished group is cleared and
    // taken off the lists that hold it, each list releasing its reference.
    const std::vector<VHActiveGroup*> active(mActiveGroups);
    for (VHActiveGroup* const group : active) {
        if (group != nullptr && group->GetNumUnits() == 0 &&
            std::find(mFinishedGroups.begin(), mFinishedGroups.end(), group) ==
                mFinishedGroups.end())
            group->Finish();
    }
    std::vector<VHActiveGroup*> finished;
    finished.swap(mFinishedGroups);
    for (VHActiveGroup* const group : finished) {
        group->Clear();
        // A group that finished before it left the pending list leaves that list too, so that
        // no finished group is ever validated again.
        for (std::vector<VHActiveGroup*>* const list : {&mActiveGroups, &mPendingActiveGroups}) {
            const auto listed = std::find(list->begin(), list->end(), group);
            if (listed == list->end())
                continue;
            list->erase(listed);
            group->Dereference();
        }
        group->Dereference();
    }
}

void VHPlayer::AddPendingUnits(bool loading, bool release)
{
    RTSPlayer::AddPendingUnits(loading, release);
    // The list's references move with the groups.
    std::vector<VHActiveGroup*> pending;
    pending.swap(mPendingActiveGroups);
    for (VHActiveGroup* const group : pending)
        mActiveGroups.push_back(group);
}

void VHPlayer::UnitGoalDone(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    unit->mAIDetached = false;
    if (unit->GetNumGoalQueues() == 0 || unit->GetQueueGoals(0).size() > 1 ||
        (unit->GetNumGoalQueues() > 1 && !unit->GetQueueGoals(1).empty()))
        return;
    VHComputerPlayers().UnitGoalsDone(this, unit);
}

void VHPlayer::PlayAcknowledgement(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    std::vector<uint64_t> selection;
    if (mSelectedGroup != nullptr) {
        for (const VHComplexUnit* const member : mSelectedGroup->mUnits)
            selection.push_back(member->mUnitID);
    }
    const VHDTRecords::VHWorldTableEntry* const row = gWorldTable.GetEntry(kAcknowledgeIntervalRow);
    const uint32_t interval = row != nullptr ? static_cast<uint32_t>(row->mLongValue) : 0;
    const uint32_t now = TMGetTime();
    if (mAcknowledged && selection == mLastAckSelection && now - mLastAckTime <= interval)
        return;
    mAcknowledged = true;
    mLastAckSelection = std::move(selection);
    mLastAckTime = now;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    if (upgrade != nullptr)
        PlayForLocalPlayer(upgrade->GetAcknowledgeSound(-1));
}

void VHPlayer::ClearFootprint(VHComplexUnit* building)
{
    VHUnitClass* const buildingClass = building != nullptr ? building->GetUnitClass() : nullptr;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (buildingClass == nullptr || map == nullptr ||
        buildingClass->HasRole(kLeavesUnitsInFootprintRole) ||
        VHUnitSetContains(kKeepsFootprintUnitSet,
                          static_cast<unsigned long>(buildingClass->mUnitType)))
        return;
    const long x0 = static_cast<long>(building->mTileX);
    const long y0 = static_cast<long>(building->mTileY);
    const long size =
        buildingClass->mTileSize > 0 ? static_cast<long>(buildingClass->mTileSize) : 1;
    const auto inside = [&](long x, long y) {
        return x >= x0 && x < x0 + size && y >= y0 && y < y0 + size;
    };
    // The units to push, tile by tile in row order, each once.
    std::vector<VHComplexUnit*> pushed;
    for (long y = y0; y < y0 + size; ++y) {
        for (long x = x0; x < x0 + size; ++x) {
            const RTSTile* const tile = map->GetTile(x, y);
            for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
                 node != nullptr; node = node->mNext) {
                VHComplexUnit* const other =
                    node->mUnit != nullptr ? node->mUnit->GetComplexUnit() : nullptr;
                if (other == nullptr || other == building ||
                    std::find(pushed.begin(), pushed.end(), other) != pushed.end() ||
                    !VHIsUnitMovable(building, other))
                    continue;
                pushed.push_back(other);
            }
        }
    }
    if (pushed.empty())
        return;
    // The ring around the footprint, nearest first to the tile (x + size - 1, y); ties by row,
    // then column, so that the order never depends on the sort.
    VHTileList ring;
    VHGetSquareBlockRing(false, x0, y0, size, ring, false);
    const long fromX = x0 + size - 1;
    const long fromY = y0;
    USort(ring.begin(), ring.end(), [&](const U2DPoint<long>& a, const U2DPoint<long>& b) {
        const long da = (a.mX - fromX) * (a.mX - fromX) + (a.mY - fromY) * (a.mY - fromY);
        const long db = (b.mX - fromX) * (b.mX - fromX) + (b.mY - fromY) * (b.mY - fromY);
        if (da != db)
            return da < db;
        return a.mY != b.mY ? a.mY < b.mY : a.mX < b.mX;
    });
    for (VHComplexUnit* const unit : pushed) {
        // Along the way points while one leads out of the footprint.
        bool placed = false;
        while (!placed && !unit->mWaypoints.empty()) {
            GE3DPoint start;
            float remaining = 0.0f;
            if (unit->GetPathStart(start, remaining) == keseOK &&
                !inside(static_cast<long>(start.x), static_cast<long>(start.y))) {
                unit->SetLocation(start, true);
                placed = true;
            } else if (unit->NextWaypoint() != keseOK) {
                break;
            }
        }
        for (size_t i = 0; !placed && i < ring.size(); ++i) {
            VHTile* const tile = static_cast<VHTile*>(map->GetTile(ring[i].mX, ring[i].mY));
            if (tile == nullptr || tile->mUnitList != nullptr || !VHCanStandOn(ring[i], unit))
                continue;
            unit->SetLocation(GE3DPoint(static_cast<float>(ring[i].mX) + 0.5f,
                                        static_cast<float>(ring[i].mY) + 0.5f, tile->mElevation),
                              true);
            unit->DropPath();
            unit->StartAction(kIdleAction);
            if (VHUnitClass* const unitClass = unit->GetUnitClass())
                unitClass->ActionChanged(unit);
            placed = true;
        }
    }
}

void VHPlayer::UnitPlaced(VHComplexUnit* unit)
{
    ModSlot<&VHPlayer::UnitPlacedBase>::Call(sUnitPlacedSlot, this, unit);
}

void VHPlayer::UnitCompleted(VHComplexUnit* unit)
{
    ModSlot<&VHPlayer::UnitCompletedBase>::Call(sUnitCompletedSlot, this, unit);
}

void VHPlayer::UnitTaken(RTSUnit* taken, bool removing)
{
    ModSlot<&VHPlayer::UnitTakenBase>::Call(sUnitTakenSlot, this, taken, removing);
}
