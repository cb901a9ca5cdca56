#include "VHCPDefenseCommander.h"

VHCPDefenseCommander::VHCPDefenseCommander(VHComputerPlayer* player) : mPlayer(player) {}

VHCPDefenseCommander::~VHCPDefenseCommander() = default;

void VHCPDefenseCommander::BuildUp()
{
    ++mBuildUps;
}

void VHCPDefenseCommander::Update(unsigned long) {}
