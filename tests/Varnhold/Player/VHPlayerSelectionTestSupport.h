// The selection tests' world: open land with real units of the fixture class table, players 1 and
// 2 in network slots 10 and 11, player 1 this machine's. The players' groups are emptied before the
// world goes, as a game clears its players before its units.
#pragma once

#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHWorld.h"

namespace VHSelectionTest {

class SelectionWorld
{
public:
    SelectionWorld() : mWorld(VHAIPathTest::Land(16, 16))
    {
        for (long slot = 1; slot <= 2; ++slot)
            mWorld.mPlayers[slot]->mNetworkSlot = static_cast<uint8_t>(9 + slot);
        mWorld.mWorld.mLocalPlayer = 1;
    }
    ~SelectionWorld()
    {
        for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers) {
            if (player == nullptr)
                continue;
            player->UnselectAllUnits();
            player->mSyncedSelection->Clear();
            player->SetSelectedViewedUnit(nullptr);
            for (long i = 0; i < VHPlayer::kSavedGroups; ++i)
                player->mSavedGroups[i]->Clear();
        }
    }

    VHPlayer* Player(long slot) const { return mWorld.mPlayers[slot]; }
    VHComplexUnit* Unit(long player, long column, long type = VHDbDataRoot::kFixtureSpearman)
    {
        return mWorld.Place(type, player, column, 3);
    }
    static long Id(const VHComplexUnit* unit) { return static_cast<long>(unit->mUnitID); }
    static std::vector<VHComplexUnit*> Members(const VHSelectedGroup* group)
    {
        return group->mUnits;
    }

    VHAIPathTest::PathWorld mWorld;
};

} // namespace VHSelectionTest
