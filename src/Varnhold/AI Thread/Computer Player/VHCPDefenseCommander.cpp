#include "VHCPDefenseCommander.h"

VHCPDefenseCommander::VHCPDefenseCommander(VHComputerPlayer* player, bool& enabled)
    : mPlayer(player), mEnabled(enabled)
{}

VHCPDefenseCommander::~VHCPDefenseCommander() = default;

void VHCPDefenseCommander::BuildUp()
{
    ++mBuildUps;
}

void VHCPDefenseCommander::Update(unsigned long) {}

bool VHCPDefenseCommander::AssignSubGroupTask(VHCPAttackSubGroup*, VHCPAGTask&, bool)
{
    return false;
}
