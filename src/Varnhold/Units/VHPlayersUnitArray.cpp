/*
 * Keeps the flat array valid by comparing keys. Get takes a fresh key into mScratch, and while it,
 * the world and the change count all match what was kept, the old array is returned. Otherwise the
 * key is swapped in and each list is walked. The returned reference is to the member itself, so a
 * later rebuild or Clear alters what the caller holds.
 */
#include "VHPlayersUnitArray.h"

#include <algorithm>

#include "RTSOwnerListChanges.h"
#include "RTSUnit.h"
#include "UPrefetch.h"
#include "VHPlayer.h"
#include "VHWorld.h"

void VHPlayersUnitArray::TakeKey(std::vector<PlayerKey>& key) const
{
    key.clear();
    if (gWorld == nullptr)
        return;
    const long count =
        static_cast<long>(std::min<uint64_t>(gWorld->mNumPlayers, kRTSWorldPlayerSlots));
    // Slot 0 is skipped: with mNumPlayers at 3, slots 1 and 2 are taken.
    for (long slot = 1; slot < count; ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(slot);
        // An empty slot still gets an entry, so entries keep matching slots.
        key.push_back(PlayerKey{player, player != nullptr ? player->GetFirstUnit() : nullptr});
    }
}

bool VHPlayersUnitArray::IsCurrent() const
{
    return mTaken && mWorld == gWorld && mChanges == gRTSOwnerListChanges && mScratch == mKey;
}

const std::vector<RTSUnit*>& VHPlayersUnitArray::Get()
{
    TakeKey(mScratch);
    if (IsCurrent())
        return mUnits;
    mKey.swap(mScratch);
    mWorld = gWorld;
    mChanges = gRTSOwnerListChanges;
    mTaken = true;
    mUnits.clear();
    for (const PlayerKey& key : mKey) {
        if (key.mPlayer == nullptr)
            continue;
        for (RTSUnit* unit = key.mFirst; unit != nullptr; unit = unit->mNextInPlayer) {
            if (unit->mNextInPlayer != nullptr)
                UPrefetch(unit->mNextInPlayer);
            mUnits.push_back(unit);
        }
    }
    return mUnits;
}

void VHPlayersUnitArray::Clear()
{
    mUnits.clear();
    mKey.clear();
    mWorld = nullptr;
    mTaken = false;
}
