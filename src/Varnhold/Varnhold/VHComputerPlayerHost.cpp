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

VHPlayer* VHComputerPlayerHost::CreateComputerPlayer(const UWideString& name, unsigned long slot)
{
    return new VHPlayer(name, slot);
}

void VHComputerPlayerHost::CollectComputerPlayers() {}

bool VHComputerPlayerHost::IsTakenBackByHuman(VHPlayer*)
{
    return false;
}

void VHComputerPlayerHost::RefreshResourceCenters(VHPlayer*) {}

VHComputerPlayerHost& VHComputerPlayer()
{
    return gComputerPlayerHost != nullptr ? *gComputerPlayerHost : gNullComputerPlayer;
}

void VHSetComputerPlayerHost(VHComputerPlayerHost* host)
{
    gComputerPlayerHost = host;
}
