// The computer player's wall manager, least form: it holds its place in the civilization manager
// and plans no walls yet.
#pragma once

class VHComputerPlayer;
class VHComplexUnit;

class VHCPWallManager
{
public:
    explicit VHCPWallManager(VHComputerPlayer* player);
    virtual ~VHCPWallManager();

    void AddGates(VHComplexUnit* unit);
    void Reset() {}
    virtual void Update(unsigned long now);

    VHComputerPlayer* mPlayer;
};
