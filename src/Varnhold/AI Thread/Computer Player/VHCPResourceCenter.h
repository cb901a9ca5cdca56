// A group of the computer player's economy round a drop site, least form: the player owns its
// centres and deletes them; the grouping itself comes with the resource-centre handling.
#pragma once

class VHComputerPlayer;

class VHCPResourceCenter
{
public:
    explicit VHCPResourceCenter(VHComputerPlayer* player) : mPlayer(player) {}
    virtual ~VHCPResourceCenter() = default;

    VHComputerPlayer* mPlayer;
};
