// The computer player's diplomacy manager, least form: it takes its turn and changes no stance.
#pragma once

class VHComputerPlayer;

class VHCPDiplomacyManager
{
public:
    explicit VHCPDiplomacyManager(VHComputerPlayer* player);
    virtual ~VHCPDiplomacyManager();

    virtual void Update(unsigned long now);

    VHComputerPlayer* mPlayer;
};
