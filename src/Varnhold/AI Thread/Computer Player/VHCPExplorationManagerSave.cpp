// The exploration manager's block of the saved game and the file helpers for its id list.
#include <algorithm>

#include "FSFile.h"
#include "VHCPExplorationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"

namespace {

// The list of explorers and, behind the switches, the requests: a u32 count and the values.
void PassList(VHCPBlockReader& in)
{
    const uint32_t count = in.Count(VHCPExplorationManager::kMostEntries, sizeof(uint32_t));
    in.Skip(static_cast<uint64_t>(count) * sizeof(uint32_t));
}

} // namespace

ESResult FSSaveVector(FSFile& file, const std::vector<uint64_t>& values, const char*)
{
    ESResult result = file.Write(static_cast<unsigned int>(values.size()));
    for (size_t k = 0; result == keseOK && k < values.size(); ++k)
        result = file.Write(static_cast<unsigned int>(values[k]));
    return result;
}

ESResult FSLoadVector(FSFile& file, std::vector<uint64_t>& values, const char*)
{
    unsigned int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    if (count > VHCPExplorationManager::kMostEntries)
        return keseBadData;
    // Appended as read, so a count larger than the file fails at its end without sizing anything
    // by it; the values read before a failure are not kept.
    std::vector<uint64_t> read;
    for (unsigned int k = 0; k < count; ++k) {
        unsigned int value = 0;
        result = file.Read(value);
        if (result != keseOK)
            return result;
        read.push_back(value);
    }
    values.insert(values.end(), read.begin(), read.end());
    return keseOK;
}

ESResult VHCPExplorationManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPExplorationManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPExplorationManager::Save(unsigned long major, unsigned long minor,
                                  VHCPBlockWriter& out) const
{
    out.Put(static_cast<uint32_t>(mExplorers.size()));
    for (const uint64_t id : mExplorers)
        out.Put(static_cast<uint32_t>(id));
    if (HasSpareValue(major, minor))
        out.Put(static_cast<uint32_t>(0));
    out.Flag(mReserved);
    out.Flag(mEnabled);
    // A request taken over and not yet dropped is saved by its id; a null entry is not saved.
    uint32_t requests = 0;
    for (const VHCPPersonnelRequest* const request : mExplorerRequests)
        requests += request != nullptr ? 1 : 0;
    out.Put(requests);
    for (const VHCPPersonnelRequest* const request : mExplorerRequests) {
        if (request != nullptr)
            out.Value(request->mID);
    }
}

void VHCPExplorationManager::Check(unsigned long major, unsigned long minor, VHCPBlockReader& in)
{
    PassList(in);
    if (HasSpareValue(major, minor))
        in.Skip(sizeof(uint32_t));
    in.Skip(2);
    PassList(in);
}

void VHCPExplorationManager::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                  bool apply)
{
    if (!apply) {
        Check(major, minor, in);
        return;
    }
    // The block is the whole list: a manager loaded twice does not hold its explorers twice.
    mExplorers.clear();
    const uint32_t explorers = in.Count(kMostEntries, sizeof(uint32_t));
    for (uint32_t k = 0; k < explorers; ++k)
        mExplorers.push_back(in.U32());
    if (HasSpareValue(major, minor))
        in.Skip(sizeof(uint32_t));
    mReserved = in.Flag();
    mEnabled = in.Flag();
    const uint32_t requests = in.Count(kMostEntries, sizeof(uint32_t));
    for (VHCPPersonnelRequest* const request : mExplorerRequests) {
        if (request != nullptr)
            request->Dereference();
    }
    mExplorerRequests.clear();
    mSavedRequests.clear();
    for (uint32_t k = 0; k < requests; ++k)
        mSavedRequests.push_back(in.Value());
}

long VHCPExplorationManager::Restore(unsigned long, unsigned long)
{
    VHCPCombatManager* const combat = mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    VHCPPersonnel* const office = combat != nullptr ? combat->GetPersonnel() : nullptr;
    for (size_t k = mSavedRequests.size(); k-- > 0;) {
        VHCPPersonnelRequest* const request =
            office != nullptr ? office->GetRequest(mSavedRequests[k]) : nullptr;
        if (request == nullptr)
            continue;
        request->Reference();
        mExplorerRequests.push_back(request);
    }
    // Kept in the saved order.
    std::reverse(mExplorerRequests.begin(), mExplorerRequests.end());
    mSavedRequests.clear();
    for (const uint64_t id : mExplorers)
        VHCPSetUnitState(VHCPComplexUnitByID(id), kVHCPStateExplorer);
    return 0;
}
