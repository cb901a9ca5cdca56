// The combat manager's defense commander, least form: it keeps its switch (job 6) and builds up
// no defences yet.
#pragma once

class VHComputerPlayer;

class VHCPDefenseCommander
{
public:
    explicit VHCPDefenseCommander(VHComputerPlayer* player);
    virtual ~VHCPDefenseCommander();

    virtual void BuildUp();
    virtual void Update(unsigned long now);

    VHComputerPlayer* mPlayer;
    bool mEnabled = false;
    long mBuildUps = 0;
};
