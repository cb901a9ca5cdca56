// The game model's answers to the table loaders: the world's player slots, the unit sets and the
// unit class table. The program installs one with VHDbSetTableHost at start-up.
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
};
