// Starting a player's tech tree again from the game's tree, reloading it from its own state for
// the scenario editor, and bringing the upgrade objects and the units back in line with their
// classes.
#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHTechTree.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"

namespace {

constexpr float kStartingTributeRate = 0.4f;

// value x newMaximum / oldMaximum rounded up, in whole numbers.
int64_t ScaleUp(int64_t value, int64_t newMaximum, int64_t oldMaximum)
{
    // Needs an oldMaximum above 0. Adding oldMaximum - 1 before dividing rounds up, so 1 hit point
    // scaled from a maximum of 300 to 100 gives (100 + 299) / 300 = 1 and not 0.
    return (value * newMaximum + oldMaximum - 1) / oldMaximum;
}

} // namespace

void VHPlayer::ResetTechTree()
{
    if (mTechTree == nullptr)
        mTechTree = new VHTechTree();
    *mTechTree = gTechTree;
    // Index and owner are set after the assignment, so nothing copied from the game's tree can
    // replace them.
    mTechTree->SetPlayerIndex(static_cast<long>(mPlayerNumber));
    mTechTree->SetPlayer(this);
    mTechPopulationBonus = 0;
    mTributeRate = kStartingTributeRate;
    mEventCount = 0;
    mEventFlag = false;
}

void VHPlayer::ReloadTechTree(bool keepObsolete)
{
    if (mTechTree == nullptr)
        return;
    // The epoch range is read now because ResetTechTree overwrites the tree; it is put back after
    // the load.
    const long start = mTechTree->GetStartEpoch();
    const long end = mTechTree->GetEndEpoch();
    // Save and Load get the same minor version, so that both work to one format.
    const unsigned long minor = VHGameLayer().GetSaveGameMinorVersion();
    FSMemoryFile state(4096, true, 1);
    const bool saved = mTechTree->Save(0, minor, state) == keseOK;
    VHPlayerWorldRemoveShareBonus();
    ResetTechTree();
    RefreshUpgrades();
    // If the state could not be saved, the player is left with the fresh copy of the game's tree.
    if (!saved)
        return;
    // Saving moved the position to the end of the data, so it goes back to 0 before reading.
    state.SetPosition(0, 0, false);
    if (mTechTree->Load(0, minor, state) != keseOK)
        return;
    mTechTree->ResetEpochRange(start, end);
    mTechTree->ApplySavedState(true, !keepObsolete);
}

// The index into mUpgrades is the unit type. Old values are noted before Init changes them,
// because the units' current values are scaled by new over old.
void VHPlayer::RefreshUpgrades()
{
    for (size_t type = 0; type < mUpgrades.size(); ++type) {
        VHUnitClassUpgrade* const upgrade = mUpgrades[type];
        if (upgrade == nullptr)
            continue;
        const int64_t oldHitPoints = upgrade->mHitPoints;
        const int64_t oldFlightTime = upgrade->mFlightTime;
        const float oldAreaEffect = upgrade->mAreaEffect;
        upgrade->Init();
        // The old value must be above 0, since ScaleUp divides by it.
        const bool hitPoints = upgrade->mHitPoints != oldHitPoints && oldHitPoints > 0;
        const bool flightTime = upgrade->mFlightTime != oldFlightTime && oldFlightTime > 0;
        const bool areaEffect = upgrade->mAreaEffect != oldAreaEffect;
        if (!hitPoints && !flightTime && !areaEffect)
            continue;
        for (RTSUnit* listed = GetFirstUnit(); listed != nullptr; listed = listed->mNextInPlayer) {
            VHUnit* const unit = static_cast<VHUnit*>(listed);
            if (unit->GetUnitClass() == nullptr ||
                unit->GetUnitClass()->mUnitType != static_cast<int64_t>(type))
                continue;
            VHComplexUnit* const complex = unit->GetComplexUnit();
            // Complex units still being built keep their hit points. A finished one with 30 of 40
            // gets 45 when the maximum becomes 60.
            if (hitPoints && (complex == nullptr || complex->mIsComplete)) {
                const int64_t scaled =
                    ScaleUp(unit->GetHitPoints(), upgrade->mHitPoints, oldHitPoints);
                if (scaled > 0)
                    unit->SetHitPoints(static_cast<long>(scaled));
            }
            if (complex == nullptr)
                continue;
            if (flightTime) {
                const int64_t scaled =
                    ScaleUp(complex->mFlightTime, upgrade->mFlightTime, oldFlightTime);
                if (scaled > 0)
                    complex->mFlightTime = scaled;
            }
            if (areaEffect)
                complex->MakeAreaEffects();
        }
    }
    // Purchased upgrades are applied again after the loop, once the upgrade objects have been
    // through Init. The list is a copy, so AddUpgrades cannot alter what it is reading.
    const std::vector<unsigned short> purchased = mCivilization.GetPurchasedUpgrades();
    mCivilization.AddUpgrades(purchased, static_cast<long>(mPlayerNumber), false);
}
