// A player's units joining it, its wonders with their start times and the powers they give (each
// power once per wonder unit type the player holds), the recount of heroes and teleporters, and
// the request that every unit make its area effects again.
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHPlayerWorld.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUUConversion.h"
#include "VHSmallTables.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHPlayer: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sAddUnitSlot =
    ModSlot<&VHPlayer::AddUnitBase>::Add("VHPlayer::AddUnit", kVHOverridableSimulation);

} // namespace

namespace {

constexpr int64_t kTeleporterType = 787;
constexpr long kWonderStatistic = 16;
constexpr float kWonderHealInterval = 10000.0f;
// The world-table row of the hit-point share that wonder power 2 gives the wonder's unit set.
constexpr unsigned long kWonderHitPointRow = 50;

float WonderHitPointShare()
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kWonderHitPointRow);
    return entry != nullptr ? entry->mFloatValue : 0.0f;
}

// The class that a technology of the player's tree makes, when it is a hero.
bool MakesHero(VHTechTree* tree, int64_t technology)
{
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(technology)) : nullptr;
    if (node == nullptr || node->mData == nullptr || !node->mData->mMakesUnit)
        return false;
    const VHUnitClass* const unitClass = VHPlayerClassOfType(node->mData->mUnitClass);
    return unitClass != nullptr && unitClass->mAIKind == kVHHeroAIKind;
}

} // namespace

void VHPlayer::AddUnitBase(RTSUnit* added, bool loading)
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(added);
    VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass != nullptr)
        mPopulation += unitClass->GetPopulationCost();
    RTSPlayer::AddUnit(added, loading);
    if (unit == nullptr || unitClass == nullptr)
        return;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex != nullptr)
        UnitPlaced(complex);
    // A unit made during play (a shot, a trained unit) was placed on its tile before it had an id,
    // when the world could not take it into its active list: it enters the list with its id.
    if (complex != nullptr && gWorld != nullptr && complex->mTile != nullptr &&
        complex->mLinkedPart == nullptr && !(unitClass->mIsInactive && complex->mHitPoints >= 1))
        gWorld->ActivateUnit(complex);
    const bool inside = complex != nullptr && complex->mHolder != nullptr;
    if (unitClass->mIsVital && !unitClass->IsLandBuilding() && !inside)
        ++mVitalUnitCount;
    if (VHPlayerWatchesClass(mTechTree, unitClass) && mSpecialUnitCount++ == 0)
        VHPlayerWatchedUnitsChanged(mTechTree, true);
}

void VHPlayer::AddWonder(VHComplexUnit* unit, bool loading)
{
    if (unit == nullptr || unit->GetUnitClass() == nullptr)
        return;
    if (!loading) {
        unit->Reference();
        mWonders.push_back(unit);
        mWonderTimes.push_back(static_cast<int64_t>(VHSimulation().GetGameTime()));
        ResetStatistic(kWonderStatistic, 1);
    }
    long& count = mWonderClassCounts[static_cast<long>(unit->GetUnitClass()->mUnitType)];
    if (++count == 1)
        AddWonderPower(unit);
}

void VHPlayer::RemoveWonder(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetUnitClass() == nullptr)
        return;
    bool listed = false;
    for (size_t i = 0; i < mWonders.size(); ++i) {
        if (mWonders[i] != unit)
            continue;
        mWonders.erase(mWonders.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < mWonderTimes.size())
            mWonderTimes.erase(mWonderTimes.begin() + static_cast<std::ptrdiff_t>(i));
        listed = true;
        break;
    }
    if (!listed)
        return;
    LowerStatistic(kWonderStatistic, 1);
    const long type = static_cast<long>(unit->GetUnitClass()->mUnitType);
    const auto count = mWonderClassCounts.find(type);
    if (count != mWonderClassCounts.end() && --count->second <= 0) {
        mWonderClassCounts.erase(count);
        RemoveWonderPower(unit);
    }
    unit->Release();
}

void VHPlayer::AddWonderPower(VHComplexUnit* unit)
{
    ChangeWonderPower(unit, +1);
}

void VHPlayer::RemoveWonderPower(VHComplexUnit* unit)
{
    ChangeWonderPower(unit, -1);
}

void VHPlayer::ChangeWonderPower(VHComplexUnit* unit, long sign)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return;
    const int64_t kind = unitClass->mWonderBonus;
    const bool adding = sign > 0;
    if (kind == 4)
        VHPlayerWorldRemoveShareBonus();
    if (adding) {
        mWonderPowers.push_back(kind);
    } else {
        for (auto power = mWonderPowers.begin(); power != mWonderPowers.end(); ++power) {
            if (*power == kind) {
                mWonderPowers.erase(power);
                break;
            }
        }
    }
    switch (kind) {
    case 1: mWonderPower1Active = adding; break;
    case 4: VHPlayerWorldApplyShareBonus(); break;
    case 5: {
        std::vector<VHPlayer*> others;
        VHPlayerWorldOtherPlayers(this, others);
        for (VHPlayer* const other : others) {
            if (other->mPlayerNumber < 0 || other->mPlayerNumber >= kVHPlayerNumbers ||
                mDiplomaticStance[other->mPlayerNumber] != 1)
                continue;
            other->WithdrawUnitSight(true);
            if (adding)
                other->AddSightSharer(this);
            else
                other->RemoveSightSharer(this);
            other->RestoreUnitSight(true);
        }
        break;
    }
    case 6:
        mWonderHealing = adding;
        mWonderHealTypes.clear();
        if (adding) {
            mWonderHealTimer = kWonderHealInterval;
            for (unsigned long type = 0; type < gUnitClassTableSize; ++type) {
                if (gUnitClassTable[type] != nullptr &&
                    VHUnitSetContains(static_cast<long>(unitClass->mWonderUnitSet), type))
                    mWonderHealTypes.push_back(static_cast<long>(type));
            }
        }
        break;
    case 2: {
        // Every class of the wonder's unit set gains (loses) (G + 1) x the row's share of its
        // base hit points, G being the game variant's factor for the class.
        const VHGameVariant* const variant = VHPlayerWorldGameVariant();
        const float share = WonderHitPointShare();
        for (unsigned long type = 0; type < gUnitClassTableSize; ++type) {
            if (gUnitClassTable[type] == nullptr ||
                !VHUnitSetContains(static_cast<long>(unitClass->mWonderUnitSet), type))
                continue;
            VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(static_cast<long>(type));
            if (upgrade == nullptr)
                continue;
            const float factor =
                variant != nullptr ? variant->GetFactor(static_cast<long>(type)) : 0.0f;
            VHUpgradeHitPoints(upgrade, static_cast<long>(type),
                               static_cast<float>(sign) * (factor + 1.0f) * share, this);
        }
        break;
    }
    // Kind 3 is only listed.
    default: break;
    }
}

void VHPlayer::DelayWonderTimers(long ms)
{
    for (int64_t& time : mWonderTimes)
        time += ms;
}

void VHPlayer::ResetWonderTimers(VHPlayer* other)
{
    const int64_t now = static_cast<int64_t>(VHSimulation().GetGameTime());
    if (other != nullptr) {
        for (int64_t& time : other->mWonderTimes)
            time = now;
    }
    for (int64_t& time : mWonderTimes)
        time = now;
}

void VHPlayer::RecountHeroesAndTeleporters()
{
    mHeroCount = 0;
    mTeleporterCount = 0;
    mHeroesInProduction = 0;
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        VHComplexUnit* const complex = gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr;
        if (complex == nullptr || complex->GetHitPoints() < 1 || complex->GetUnitClass() == nullptr)
            continue;
        if (complex->GetUnitClass()->mAIKind == kVHHeroAIKind)
            ++mHeroCount;
        if (complex->GetUnitClass()->mUnitType == kTeleporterType)
            ++mTeleporterCount;
        if (MakesHero(mTechTree, complex->mProductionItem))
            ++mHeroesInProduction;
        for (const VHProductionEntry& entry : complex->mProductionQueue) {
            if (MakesHero(mTechTree, entry.mID))
                ++mHeroesInProduction;
        }
    }
}

void VHPlayer::SuggestRecomputeAllAreaEffects()
{
    // Every unit's effects count again at the manager's next recomputation (the morale from
    // buildings recounts its buildings then).
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        VHComplexUnit* const complex = gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr;
        if (complex != nullptr)
            complex->mAreaEffectsGenerated.MarkDirty();
    }
}

void VHPlayer::AddUnit(RTSUnit* added, bool loading)
{
    ModSlot<&VHPlayer::AddUnitBase>::Call(sAddUnitSlot, this, added, loading);
}
