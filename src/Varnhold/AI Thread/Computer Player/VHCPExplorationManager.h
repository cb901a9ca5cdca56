// The computer player's exploration manager, least form: while the player explores and its own
// switch (job 7) is on, it keeps one explorer out: when none of the player's units explores, the
// first idle military unit (unit order) gets an explore goal.
#pragma once

class VHComplexUnit;
class VHComputerPlayer;

class VHCPExplorationManager
{
public:
    explicit VHCPExplorationManager(VHComputerPlayer* player);
    virtual ~VHCPExplorationManager();

    virtual void Update(unsigned long now);
    void UnitRemoved(VHComplexUnit* unit, bool flag);

    VHComputerPlayer* mPlayer;
    bool mEnabled = false;
};
