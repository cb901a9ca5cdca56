// The game model's answers to the table loaders: the world's player slots and the difficulty of its
// game, the unit sets and the unit class table; the world table's game speed goes to the game
// state's speed that mGameSpeed points at. The program installs one with VHDbSetTableHost at
// start-up.
#pragma once

#include "VHDbTableHost.h"

class VHGameTableHost : public VHDbTableHost
{
public:
    bool HasPlayer(unsigned long index) override;
    bool IsHumanPlayer(unsigned long index) override;
    bool HasUnitSet(unsigned long id) override;
    bool UnitSetContains(unsigned long id, unsigned long unitClass) override;
    VHUnitClass* GetUnitClass(long index) override;
    bool UnitClassCanBeAttacked(VHUnitClass* unitClass) override;
    long GetUnitClassFamily(VHUnitClass* unitClass) override;
    VHButtonObject* GetUnitClassButton(VHUnitClass* unitClass) override;
    long GetDifficultyLevel() override;
    void SetGameSpeed(float speed) override;

    // The game state's speed (null: the speed is not kept).
    float* mGameSpeed = nullptr;
};
