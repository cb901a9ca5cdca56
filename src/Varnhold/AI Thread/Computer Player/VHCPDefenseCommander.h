// The combat manager's defense commander, least form: it has its switch (job 6) and builds up
// no defences yet. The switch is the combat manager's, beside the manager's own switches, so the
// manager's saved block is written and read from the manager alone.
#pragma once

class VHComputerPlayer;

class VHCPDefenseCommander
{
public:
    // `enabled` is the switch, kept by the owner and outliving the commander.
    VHCPDefenseCommander(VHComputerPlayer* player, bool& enabled);
    virtual ~VHCPDefenseCommander();

    virtual void BuildUp();
    virtual void Update(unsigned long now);
    void UpdateBase(unsigned long now);

    VHComputerPlayer* mPlayer;
    bool& mEnabled;
    long mBuildUps = 0;
};
