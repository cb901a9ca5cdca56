// The game model's answers to the data pre-loading thread about players, unit classes and tech
// trees: the world's players by slot and its lock, the unit-class table, a tree's epoch nodes and
// placed nodes, and the media of a technology or a unit class loaded or released for a player. The
// game layer's host (VHGameLoadingHost) adds the steps of a game load to these answers.
#pragma once

#include "VHDataPreLoadingHost.h"

class VHTechTreePreLoadingHost : public VHDataPreLoadingHost
{
public:
    VHPlayer* GetPlayer(long slot) override;
    TSReadWriteLock* GetWorldLock() override;
    unsigned long GetUnitClassCount() override;
    VHUnitClass* GetUnitClass(unsigned long index) override;
    long GetUnitClassType(VHUnitClass* unitClass) override;
    void SetUnitClassMedia(VHPlayer* player, long index, long mask) override;
    void LoadUnitClassButtons(VHPlayer* player, long index) override;
    void UnloadUnitClassMedia(VHPlayer* player, long index) override;
    void UnloadUnitClassButtons(VHPlayer* player, long index) override;
    VHTechTreeNode* GetEpochNode(VHPlayer* player, long epoch, long id) override;
    bool IsTechnologyMapEmpty(VHPlayer* player) override;
    VHTechTreeNode* FindTechnology(VHPlayer* player, long id) override;
    long GetTechnologyID(VHTechTreeNode* node) override;
    void LoadTechnologyMedia(VHPlayer* player, VHTechTreeNode* node, bool load) override;
};
