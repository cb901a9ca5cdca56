#include "VHCPWallManager.h"

VHCPWallManager::VHCPWallManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPWallManager::~VHCPWallManager() = default;

void VHCPWallManager::AddGates(VHComplexUnit*) {}

void VHCPWallManager::Update(unsigned long) {}
