/*
 * Serves the computer-player calls while no real host is installed. The base class's own bodies
 * are the null host, answering false, null or zero or doing nothing, and VHComputerPlayers hands
 * out either the installed host or that static object. Callers therefore get a usable reference at
 * any time and need no null test of their own.
 */
#include "VHComputerPlayerHost.h"

#include "VHPlayer.h"

namespace {
VHComputerPlayerHost gNullComputerPlayer;
VHComputerPlayerHost* gComputerPlayerHost = nullptr;
} // namespace

VHComputerPlayerHost::~VHComputerPlayerHost() = default;

bool VHComputerPlayerHost::HasComputerPlayer(VHPlayer*)
{
    return false;
}

bool VHComputerPlayerHost::MoveAwayFromCast(VHComplexUnit*)
{
    return false;
}

const VHDTRecords::VHCPBehavior* VHComputerPlayerHost::GetBehaviors(VHPlayer*)
{
    return nullptr;
}

const VHDTRecords::VHCPBehavior* VHComputerPlayerHost::GetBehaviorTable()
{
    return nullptr;
}

bool VHComputerPlayerHost::GetSwitches(VHPlayer*, VHCPSwitches&)
{
    return false;
}

bool VHComputerPlayerHost::SetSwitches(VHPlayer*, const VHCPSwitches&)
{
    return false;
}

VHPlayer* VHComputerPlayerHost::GetSubGroupOwner(VHCPAttackSubGroup*)
{
    return nullptr;
}

long VHComputerPlayerHost::GetSubGroupTaskPlayer(VHCPAttackSubGroup*)
{
    return 0;
}

// The one body here that makes something: the slot gets an ordinary VHPlayer allocated with new.
VHPlayer* VHComputerPlayerHost::CreateComputerPlayer(const UWideString& name, unsigned long slot)
{
    return new VHPlayer(name, slot);
}

void VHComputerPlayerHost::CollectComputerPlayers() {}

void VHComputerPlayerHost::UpdateComputerPlayers() {}

void VHComputerPlayerHost::EndDebugLog() {}

bool VHComputerPlayerHost::IsTakenBackByHuman(VHPlayer*)
{
    return false;
}

void VHComputerPlayerHost::RefreshResourceCenters(VHPlayer*) {}

void VHComputerPlayerHost::AttackPlayer(VHPlayer*, VHPlayer*) {}

void VHComputerPlayerHost::DefendPlayer(VHPlayer*, VHPlayer*) {}

bool VHComputerPlayerHost::BuildSettlementFor(VHPlayer*, VHComplexUnit*)
{
    return false;
}

void VHComputerPlayerHost::CatchUpEpoch(VHPlayer*, VHPlayer*) {}

void VHComputerPlayerHost::UnitGoalsDone(VHPlayer*, VHComplexUnit*) {}

VHComputerPlayerHost& VHComputerPlayers()
{
    return gComputerPlayerHost != nullptr ? *gComputerPlayerHost : gNullComputerPlayer;
}

// Only the pointer is kept, so a host must be replaced, or null set, before it is destroyed;
// otherwise VHComputerPlayers would return a dangling reference.
void VHSetComputerPlayerHost(VHComputerPlayerHost* host)
{
    gComputerPlayerHost = host;
}

void VHComputerPlayerHost::AddGates(VHPlayer*, VHComplexUnit*) {}

void VHComputerPlayerHost::BuildingAbandoned(VHPlayer*, VHComplexUnit*) {}
