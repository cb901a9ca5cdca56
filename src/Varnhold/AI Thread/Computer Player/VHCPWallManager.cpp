#include "VHCPWallManager.h"

VHCPWallManager::VHCPWallManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPWallManager::~VHCPWallManager() = default;

void VHCPWallManager::AddGates(VHComplexUnit*) {}

void VHCPWallManager::BuildWall(const U2DPoint<long>&, const U2DPoint<long>&, long, bool) {}

void VHCPWallManager::Update(unsigned long) {}

void VHCPWallManager::UnitsSwapped(const std::vector<VHPUnitSwap>&) {}
