// What a player keeps of its units as they are placed, completed and taken away: heroes,
// population and its bonus from buildings, vital units, wonders, construction sites and the count
// of units the production display watches; towns and herds; the map analysis's walls (walls,
// gates and buildings queue their sectors for repair) and forests (a tree taken off the map during
// a game leaves its forest); and the mods hear of each event.
#include "RTSUnit.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHHerd.h"
#include "VHInfluenceTable.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHPlayerWorld.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kVHResourceUnitType = 3;
// Unit type whose buildings make every unit of the player recompute its area effects.
constexpr int64_t kMoraleBuildingType = 37;
// The technology listing the unit types the production display watches, and the two
// technologies whose enabled state follows whether the player has any of them.
constexpr long kWatchedUnitsTechnology = 1074;
constexpr long kWithoutWatchedTechnology = 1053;
constexpr long kWithWatchedTechnology = 1028;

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

void VHPlayer::UnitPlaced(VHComplexUnit* unit)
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

void VHPlayer::UnitCompleted(VHComplexUnit* unit)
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

void VHPlayer::UnitTaken(RTSUnit* taken, bool)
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
