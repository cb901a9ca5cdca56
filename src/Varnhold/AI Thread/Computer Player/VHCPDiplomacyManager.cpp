/*
 * Keeps the player it is given; its update does nothing yet.
 */
#include "VHCPDiplomacyManager.h"

VHCPDiplomacyManager::VHCPDiplomacyManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPDiplomacyManager::~VHCPDiplomacyManager() = default;

void VHCPDiplomacyManager::Update(unsigned long) {}
