#include "VHCPDefenseCommander.h"

#include "VHModOverridables.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sUpdateSlot = VHModMemberSlot<&VHCPDefenseCommander::UpdateBase>::Add(
    "VHCPDefenseCommander::Update", kVHOverridableComputerPlayer);

} // namespace

VHCPDefenseCommander::VHCPDefenseCommander(VHComputerPlayer* player, bool& enabled)
    : mPlayer(player), mEnabled(enabled)
{}

VHCPDefenseCommander::~VHCPDefenseCommander() = default;

void VHCPDefenseCommander::BuildUp()
{
    ++mBuildUps;
}

void VHCPDefenseCommander::Update(unsigned long now)
{
    VHModMemberSlot<&VHCPDefenseCommander::UpdateBase>::Call(sUpdateSlot, this, now);
}

void VHCPDefenseCommander::UpdateBase(unsigned long) {}
