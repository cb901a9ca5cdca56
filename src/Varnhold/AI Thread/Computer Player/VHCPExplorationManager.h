// The computer player's exploration manager, least form: while the player explores and its own
// switch (job 7) is on, it keeps one explorer out: when none of the player's units explores, the
// first idle military unit (unit order) gets an explore goal.
#pragma once

#include <vector>

struct VHPUnitSwap;
class VHComplexUnit;
class VHComputerPlayer;

class VHCPExplorationManager
{
public:
    explicit VHCPExplorationManager(VHComputerPlayer* player);
    virtual ~VHCPExplorationManager();

    virtual void Update(unsigned long now);
    virtual void UnitRemoved(VHComplexUnit* unit, bool flag);
    // The least form keeps no explorer list: a swapped explorer keeps its goal on its own.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);

    VHComputerPlayer* mPlayer;
    bool mEnabled = false;
};
