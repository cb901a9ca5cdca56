// A resource centre's block of the saved game and its repair once every unit is loaded.
#include "VHCPResourceCenter.h"

#include "FSFile.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHWorld.h"

ESResult VHCPResourceCenter::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // A centre loaded and not yet repaired saves the ids it was given.
    std::vector<uint32_t> ids;
    if (mAwaitingRestore) {
        ids = mSavedMembers;
    } else {
        for (const VHUnit* const unit : mUnits) {
            if (unit != nullptr)
                ids.push_back(static_cast<uint32_t>(unit->mUnitID));
        }
    }
    ESResult result = file.Write(static_cast<uint32_t>(ids.size()));
    for (size_t k = 0; result == keseOK && k < ids.size(); ++k)
        result = file.Write(ids[k]);
    uint32_t building = mDropSite != nullptr ? static_cast<uint32_t>(mDropSite->mUnitID) : kNoUnit;
    if (mAwaitingRestore)
        building = mSavedTownBuilding;
    if (result == keseOK)
        result = file.Write(building);
    if (result == keseOK && HasActiveFlag(major, minor))
        result = file.Write(static_cast<uint8_t>(mActive ? 1 : 0));
    return result;
}

ESResult VHCPResourceCenter::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    uint32_t count = 0;
    ESResult result = file.Read(count);
    // The ids are appended as they are read, so a count beyond the file's end allocates nothing
    // by itself.
    std::vector<uint32_t> members;
    for (uint32_t k = 0; result == keseOK && k < count; ++k) {
        uint32_t id = 0;
        result = file.Read(id);
        if (result == keseOK)
            members.push_back(id);
    }
    uint32_t building = kNoUnit;
    if (result == keseOK)
        result = file.Read(building);
    uint8_t active = 0;
    if (result == keseOK && HasActiveFlag(major, minor))
        result = file.Read(active);
    if (result != keseOK)
        return result;
    TakeSavedIds(std::move(members), building, active != 0);
    return keseOK;
}

void VHCPResourceCenter::TakeSavedIds(std::vector<uint32_t>&& members, uint32_t townBuilding,
                                      bool active)
{
    mSavedMembers = std::move(members);
    mSavedTownBuilding = townBuilding;
    mActive = active;
    mAwaitingRestore = true;
}

long VHCPResourceCenter::Restore(unsigned long, unsigned long)
{
    constexpr long kUnknownBuilding = 3;
    auto unitOf = [](uint32_t id) -> VHUnit* {
        return gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
    };
    for (const uint32_t id : mSavedMembers) {
        VHUnit* const unit = unitOf(id);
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
    return site != nullptr ? 0 : kUnknownBuilding;
}
