// The game's answers to the data pre-loading thread about players and their tech trees: the
// world's players by slot and its lock, a tree's epoch nodes and placed nodes, and the media of a
// technology or a unit class loaded or released for a player. The rest of the thread's host (game
// loads, the unit-class table) keeps the null answers until the game layer provides them.
#pragma once

#include "VHDataPreLoadingHost.h"

class VHTechTreePreLoadingHost : public VHDataPreLoadingHost
{
public:
    VHPlayer* GetPlayer(long slot) override;
    TSReadWriteLock* GetWorldLock() override;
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
