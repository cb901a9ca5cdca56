// The resource manager's block of a computer player's saved game: the drop-site classes per
// resource kind, the needs, the wanted gatherers, the resource flags, the started and settlement
// switches and its four clocks as differences from the game time at saving.
#include "VHCPResourceManager.h"

#include "VHCPBlockIO.h"
#include "VHComplexUnit.h"
#include "VHSimulationHost.h"

namespace {

constexpr size_t kClassBytes = sizeof(uint32_t);
// Behind the lists: the needs and the wanted counts (32 bits each), the flags, the two switches
// and the four clocks.
constexpr size_t kFixedBytes = VHCPResourceManager::kKinds * (4 + 4 + 1) + 2 + 4 * 4;

} // namespace

size_t VHCPResourceManager::SavedBytes() const
{
    size_t bytes = kFixedBytes;
    for (const std::vector<uint64_t>& classes : mDropSiteClasses)
        bytes += sizeof(uint32_t) + classes.size() * kClassBytes;
    return bytes;
}

unsigned char* VHCPResourceManager::SaveAt(unsigned char* at) const
{
    for (const std::vector<uint64_t>& classes : mDropSiteClasses) {
        VHCPPutU32At(at, static_cast<int64_t>(classes.size()));
        at += sizeof(uint32_t);
        for (const uint64_t type : classes) {
            VHCPPutU32At(at, static_cast<int64_t>(type));
            at += kClassBytes;
        }
    }
    for (size_t k = 0; k < kKinds; ++k)
        VHCPPutU32At(at + 4 * k, mNeeded[k]);
    at += 4 * kKinds;
    for (size_t k = 0; k < kKinds; ++k)
        VHCPPutU32At(at + 4 * k, static_cast<int64_t>(mWantedGatherers[k]));
    at += 4 * kKinds;
    for (size_t k = 0; k < kKinds; ++k)
        VHCPPutFlagAt(at + k, mResourceFlags[k]);
    at += kKinds;
    VHCPPutFlagAt(at, mStarted);
    VHCPPutFlagAt(at + 1, mSettlementEnabled);
    at += 2;
    // The clocks as the low 32 bits of their differences from the game time.
    const uint32_t now = static_cast<uint32_t>(VHSimulation().GetGameTime());
    const uint64_t times[] = {mSpareTime, mNextWantedTime, mNextAssignTime, mNextRequeueTime};
    for (const uint64_t time : times) {
        VHCPPutU32At(at, static_cast<uint32_t>(static_cast<uint32_t>(time) - now));
        at += sizeof(uint32_t);
    }
    return at;
}

void VHCPResourceManager::Check(VHCPBlockReader& in)
{
    in.SkipLists(static_cast<long>(kKinds), kMostClasses, kClassBytes);
    in.Skip(kFixedBytes);
}

const unsigned char* VHCPResourceManager::ReadAt(const unsigned char* at)
{
    for (std::vector<uint64_t>& classes : mDropSiteClasses) {
        const uint32_t count = VHCPU32At(at);
        at += sizeof(uint32_t);
        classes.clear();
        for (uint32_t k = 0; k < count; ++k, at += kClassBytes)
            classes.push_back(VHCPU32At(at));
    }
    for (size_t k = 0; k < kKinds; ++k)
        mNeeded[k] = VHCPS32At(at + 4 * k);
    at += 4 * kKinds;
    for (size_t k = 0; k < kKinds; ++k)
        mWantedGatherers[k] = VHCPU32At(at + 4 * k);
    at += 4 * kKinds;
    for (size_t k = 0; k < kKinds; ++k)
        mResourceFlags[k] = VHCPFlagAt(at + k);
    at += kKinds;
    mStarted = VHCPFlagAt(at);
    mSettlementEnabled = VHCPFlagAt(at + 1);
    at += 2;
    // Kept as the differences until Restore.
    for (uint64_t* const time :
         {&mSpareTime, &mNextWantedTime, &mNextAssignTime, &mNextRequeueTime}) {
        *time = VHCPU32At(at);
        at += sizeof(uint32_t);
    }
    return at;
}

ESResult VHCPResourceManager::Save(FSFile& file) const
{
    return VHCPSaveBlock(*this, 0, 0, file);
}

ESResult VHCPResourceManager::Load(FSFile& file)
{
    return VHCPLoadBlock(*this, 0, 0, file);
}

void VHCPResourceManager::Save(VHCPBlockWriter& out) const
{
    SaveAt(out.Room(SavedBytes()));
}

void VHCPResourceManager::Read(VHCPBlockReader& in, bool apply)
{
    VHCPReadChecked(*this, in, apply);
}

// ---- The gatherer lists' block: per kind the count and the units' ids, then the fishing-boat
// clock as a difference from the game time.

namespace {

constexpr size_t kIdBytes = sizeof(uint32_t);
// More gatherers than this in one saved list means a damaged block.
constexpr uint32_t kMostGatherers = 1u << 20;

} // namespace

size_t VHCPResourceManager::GatherersSavedBytes() const
{
    size_t bytes = sizeof(uint32_t);
    for (size_t k = 0; k < kKinds; ++k)
        bytes += sizeof(uint32_t) +
                 (mGatherersLoaded ? mSavedGatherers[k].size() : mGatherers[k].size()) * kIdBytes;
    return bytes;
}

void VHCPResourceManager::SaveGatherers(VHCPBlockWriter& out) const
{
    unsigned char* at = out.Room(GatherersSavedBytes());
    for (size_t k = 0; k < kKinds; ++k) {
        // A block loaded and not yet restored saves the ids it was given.
        const size_t count = mGatherersLoaded ? mSavedGatherers[k].size() : mGatherers[k].size();
        VHCPPutU32At(at, static_cast<int64_t>(count));
        at += sizeof(uint32_t);
        for (size_t i = 0; i < count; ++i, at += kIdBytes)
            VHCPPutU32At(at, mGatherersLoaded ? static_cast<int64_t>(mSavedGatherers[k][i])
                                              : static_cast<int64_t>(static_cast<uint32_t>(
                                                    mGatherers[k][i]->mUnitID)));
    }
    const uint32_t time = static_cast<uint32_t>(mNextFishingBoatTime);
    const uint32_t now = static_cast<uint32_t>(VHSimulation().GetGameTime());
    VHCPPutU32At(at, mGatherersLoaded ? time : static_cast<uint32_t>(time - now));
}

void VHCPResourceManager::CheckGatherers(VHCPBlockReader& in)
{
    in.SkipLists(static_cast<long>(kKinds), kMostGatherers, kIdBytes);
    in.Skip(sizeof(uint32_t));
}

void VHCPResourceManager::ReadGatherers(VHCPBlockReader& in, bool apply)
{
    if (!apply) {
        CheckGatherers(in);
        return;
    }
    if (in.mResult != keseOK)
        return;
    for (std::vector<uint32_t>& ids : mSavedGatherers) {
        const uint32_t count = in.Count(kMostGatherers, kIdBytes);
        ids.clear();
        ids.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            ids.push_back(in.Id());
    }
    // Kept as the difference until Restore.
    mNextFishingBoatTime = in.U32();
    mGatherersLoaded = true;
}
