// A resource centre's block of the saved game and its repair once every unit is loaded.
#include "VHCPResourceCenter.h"

#include <cstring>

#include "FSFile.h"
#include "VHCPBlockIO.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHWorld.h"

namespace {

// More members than this in one centre means a damaged block.
constexpr uint32_t kMostMembers = 1u << 20;

} // namespace

ESResult VHCPResourceCenter::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPResourceCenter::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // Each pass over the bytes goes through Read. With apply false Read gets no centre and only
    // walks the block, so this centre's members, building and flag change in the applying pass
    // alone.
    return VHCPReadWhole(file, [&](VHCPBlockReader& in, bool apply) {
        Read(major, minor, in, apply ? this : nullptr);
    });
}

// Must agree to the byte with what SaveTo writes, because the writer's room is taken by this size.
// Both count the saved ids while the centre awaits its repair and the non-null units otherwise.
// Two units and one null entry, with the flag, give (2 + 2) * 4 + 1 = 17 bytes.
size_t VHCPResourceCenter::SavedSize(unsigned long major, unsigned long minor) const
{
    size_t members = mSavedMembers.size();
    if (!mAwaitingRestore) {
        members = 0;
        for (const VHUnit* const unit : mUnits)
            members += unit != nullptr ? 1 : 0;
    }
    return (members + 2) * sizeof(uint32_t) + (HasActiveFlag(major, minor) ? 1 : 0);
}

unsigned char* VHCPResourceCenter::SaveTo(unsigned long major, unsigned long minor,
                                          unsigned char* at) const
{
    // Copied with memcpy because the place need not be aligned: a flag is a single byte, so
    // whatever follows one can start at an odd address.
    auto put = [&at](uint32_t value) {
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    };
    // A centre loaded and not yet repaired saves the ids it was given.
    unsigned char* const count = at;
    // The count's place is left open and filled after the walk, since null entries are not written
    // and the number is known only then.
    at += sizeof(uint32_t);
    uint32_t members = 0;
    if (mAwaitingRestore) {
        for (const uint32_t id : mSavedMembers)
            put(id);
        members = static_cast<uint32_t>(mSavedMembers.size());
    } else {
        for (const VHUnit* const unit : mUnits) {
            if (unit != nullptr) {
                put(static_cast<uint32_t>(unit->mUnitID));
                ++members;
            }
        }
    }
    std::memcpy(count, &members, sizeof members);
    uint32_t building = mDropSite != nullptr ? static_cast<uint32_t>(mDropSite->mUnitID) : kNoUnit;
    if (mAwaitingRestore)
        building = mSavedTownBuilding;
    put(building);
    if (HasActiveFlag(major, minor))
        *at++ = mActive ? 1 : 0;
    return at;
}

void VHCPResourceCenter::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const
{
    SaveTo(major, minor, out.Room(SavedSize(major, minor)));
}

void VHCPResourceCenter::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                              VHCPResourceCenter* into)
{
    const size_t tail = sizeof(uint32_t) + (HasActiveFlag(major, minor) ? 1 : 0);
    const uint32_t count = in.Count(kMostMembers, sizeof(uint32_t));
    if (into == nullptr) {
        // The tail is skipped as well, so this pass ends exactly where a full read would.
        in.Skip(static_cast<uint64_t>(count) * sizeof(uint32_t) + tail);
        return;
    }
    std::vector<uint32_t> members(count);
    for (uint32_t& id : members)
        id = in.U32();
    const uint32_t building = in.U32();
    // A version without the flag has no byte to read here, and its centre loads as inactive.
    const bool active = HasActiveFlag(major, minor) && in.Flag();
    if (in.mResult == keseOK)
        into->TakeSavedIds(std::move(members), building, active);
}

void VHCPResourceCenter::TakeSavedIds(std::vector<uint32_t>&& members, uint32_t townBuilding,
                                      bool active)
{
    mSavedMembers = std::move(members);
    mSavedTownBuilding = townBuilding;
    mActive = active;
    mAwaitingRestore = true;
}

// Needs the world's units loaded, since it turns ids into pointers. Once the ids are dropped and
// the wait is over, SaveTo writes the live units again.
long VHCPResourceCenter::Restore(unsigned long, unsigned long)
{
    constexpr long kUnknownBuilding = 3;
    auto unitOf = [](uint32_t id) -> VHUnit* {
        return gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
    };
    for (const uint32_t id : mSavedMembers) {
        VHUnit* const unit = unitOf(id);
        // An id listed twice, or a unit the centre already holds, joins only once.
        if (!Contains(unit))
            AddUnit(unit);
    }
    mSavedMembers.clear();
    mAwaitingRestore = false;
    const uint32_t building = mSavedTownBuilding;
    mSavedTownBuilding = kNoUnit;
    if (building == kNoUnit) {
        SetUnit(nullptr);
        return 0;
    }
    VHUnit* const unit = unitOf(building);
    VHComplexUnit* const site = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    SetUnit(site);
    // A building id that names no complex unit gives 3, but by then the members are back and the
    // centre stands without a building.
    return site != nullptr ? 0 : kUnknownBuilding;
}
