// The combat manager's defense commander, least form: it has its switch (job 6) and builds up
// no defences yet. The switch is the combat manager's, beside the manager's own switches, so the
// manager's saved block is written and read from the manager alone.
#pragma once

class VHCPAGTask;
class VHCPAttackSubGroup;
class VHComputerPlayer;

class VHCPDefenseCommander
{
public:
    // `enabled` is the switch, kept by the owner and outliving the commander.
    VHCPDefenseCommander(VHComputerPlayer* player, bool& enabled);
    virtual ~VHCPDefenseCommander();

    virtual void BuildUp();
    virtual void Update(unsigned long now);
    // Fills a subgroup's task with a defence of the player's own (the group's area flag given);
    // the least form fills nothing and answers false.
    virtual bool AssignSubGroupTask(VHCPAttackSubGroup* subGroup, VHCPAGTask& task, bool area);

    VHComputerPlayer* mPlayer;
    bool& mEnabled;
    long mBuildUps = 0;
};
