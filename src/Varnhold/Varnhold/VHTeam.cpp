/*
 * Keeps a team's member slots in joining order and leaves the question of victory to a condition
 * object the team owns. That object is built with a pointer to its team, so every constructor
 * makes a new one, assignment replaces only the member list, and the destructor frees it.
 * AddPlayer keeps slots unique by a linear search; Merge and the two-slot constructor go through
 * it.
 */
#include "VHTeam.h"

#include <algorithm>

#include "FSFile.h"
#include "VHDbTableFile.h"
#include "VHVictoryCondition.h"

VHTeam::VHTeam() : mVictoryCondition(new VHVCWonder(this)) {}

// Takes the list as it stands: unlike AddPlayer, it does not drop a repeated slot.
VHTeam::VHTeam(const std::vector<unsigned long>& members)
    : mPlayers(members.begin(), members.end()), mVictoryCondition(new VHVCWonder(this))
{}

VHTeam::VHTeam(unsigned long a, unsigned long b) : mVictoryCondition(new VHVCWonder(this))
{
    AddPlayer(a);
    // Equal arguments give a team of one, as this call finds the slot present.
    AddPlayer(b);
}

VHTeam::VHTeam(const VHTeam& other)
    : FSRestorable(other), mPlayers(other.mPlayers), mVictoryCondition(new VHVCWonder(this))
{}

// The condition refers to its own team, so a moved team still gets a condition of its own.
VHTeam::VHTeam(VHTeam&& other) noexcept
    : FSRestorable(other), mPlayers(std::move(other.mPlayers)),
      mVictoryCondition(new VHVCWonder(this))
{}

VHTeam& VHTeam::operator=(const VHTeam& other)
{
    if (this != &other)
        mPlayers = other.mPlayers;
    return *this;
}

VHTeam& VHTeam::operator=(VHTeam&& other) noexcept
{
    if (this != &other)
        mPlayers = std::move(other.mPlayers);
    return *this;
}

VHTeam::~VHTeam()
{
    delete mVictoryCondition;
}

long VHTeam::GetVictoryState() const
{
    return mVictoryCondition->GetVictoryState();
}

void VHTeam::AddPlayer(unsigned long slot)
{
    if (!ContainsPlayer(slot))
        mPlayers.push_back(slot);
}

void VHTeam::RemovePlayer(long slot, std::vector<unsigned long>& members) const
{
    members.assign(mPlayers.begin(), mPlayers.end());
    const auto found = std::find(members.begin(), members.end(), static_cast<unsigned long>(slot));
    if (found != members.end())
        members.erase(found);
}

bool VHTeam::Contains(long a, long b) const
{
    return ContainsPlayer(static_cast<unsigned long>(a)) &&
           ContainsPlayer(static_cast<unsigned long>(b));
}

bool VHTeam::ContainsPlayer(unsigned long slot) const
{
    return std::find(mPlayers.begin(), mPlayers.end(), static_cast<uint64_t>(slot)) !=
           mPlayers.end();
}

void VHTeam::Merge(const VHTeam& other)
{
    // If other is this team, each slot is found present, so the list does not grow while the loop
    // walks it.
    for (const uint64_t slot : other.mPlayers)
        AddPlayer(static_cast<unsigned long>(slot));
}

ESResult VHTeam::Save(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(mPlayers.size()));
    for (const uint64_t slot : mPlayers) {
        // Tested before each slot, so a failed count write also ends the loop and the first error
        // is returned.
        if (result != keseOK)
            break;
        result = file.Write(static_cast<unsigned int>(slot));
    }
    return result;
}

ESResult VHTeam::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // A count that the bytes left cannot hold is damage, not a reason to reserve memory.
    unsigned int count = 0;
    ESResult result = VHDbReadItemCount(file, 4, count);
    if (result != keseOK)
        return result;
    std::vector<uint64_t> members(count, 0);
    for (uint64_t& member : members) {
        unsigned int slot = 0;
        result = file.Read(slot);
        if (result != keseOK)
            break;
        // Slot 16 passes and 17 is refused; mPlayers is still untouched here, so the team keeps
        // its former members.
        if (slot > kVHTeamHighestSlot)
            return keseBadData;
        member = slot;
    }
    mPlayers = std::move(members);
    if (result != keseOK)
        return result;
    return mVictoryCondition->Load(major, minor, file);
}
