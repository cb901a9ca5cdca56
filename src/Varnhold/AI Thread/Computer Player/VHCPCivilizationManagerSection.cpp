// The civilization manager's section of a computer player's saved block, with the build
// manager's section inside it: the managers' requests, switches and timers in a fixed order of
// 32-bit numbers and one-byte flags. Due times are kept as differences from the game time at
// saving and become game times again once the whole game is loaded.
#include "VHCPCivilizationManager.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "VHCPBlockIO.h"
#include "VHCPBuildManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHWorld.h"

namespace {

// The epoch queues whose numbers are looked up together; any beyond are looked up one by one.
constexpr long kQueuesAtHand = 64;
// The bytes of one saved request: its class and its site's x and y.
constexpr size_t kRequestBytes = 3 * sizeof(uint32_t);
// More requests than this in one queue means a damaged section.
constexpr uint32_t kMostRequests = 1u << 20;
// A saved epoch-advance difference above this was a time already past at saving.
constexpr uint32_t kLatestAdvance = 4000000000u;

int64_t GameTime()
{
    return static_cast<int64_t>(VHSimulation().GetGameTime());
}

// The civilization manager's switches and times before the wall manager's section, and after.
constexpr size_t kHeadBytes = 4 + 4 + 1 + 4 + 3 + 4 + 4 + 4;
constexpr size_t kTailBytes = 4 + 4 + 1;

// The build manager's bytes behind its queues: the town centre's x and y, and the update time
// where the layout holds it.
size_t BuildTailBytes(unsigned long major, unsigned long minor)
{
    return 2 * sizeof(int32_t) +
           (VHCPBuildManager::HasUpdateTime(major, minor) ? sizeof(uint32_t) : 0);
}

// A building's saved id: the unit's, or without one the id a loaded section was given.
uint32_t SavedId(const RTSUnit* unit, uint32_t otherwise)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : otherwise;
}

// A saved due time as the low 32 bits of its difference from the game time.
uint32_t Difference(int64_t time, int64_t now)
{
    return static_cast<uint32_t>(time - now);
}

// A saved difference, read as signed, made a game time again; an overdue one is due now.
int64_t DueTime(int64_t difference, int64_t now)
{
    return now + std::max<int64_t>(difference, 0);
}

} // namespace

ESResult VHCPBuildManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPBuildManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPBuildManager::SaveQueues(VHCPBlockWriter& out) const
{
    const long queues = static_cast<long>(mRequests.size());
    long numbers[kQueuesAtHand];
    VHEpochNumbers(std::min(queues, kQueuesAtHand), numbers);
    for (long i = 0; i < queues; ++i) {
        const long queue = i < kQueuesAtHand ? numbers[i] : VHEpochNumber(i);
        if (queue < 0 || queue >= queues || mRequests[static_cast<size_t>(queue)].empty()) {
            out.Put(uint32_t{0});
            continue;
        }
        const VHCPBuildQueues::Queue& requests = mRequests[static_cast<size_t>(queue)];
        out.Put(static_cast<uint32_t>(requests.size()));
        for (const VHCPBuildRequest& request : requests) {
            out.Put(static_cast<uint32_t>(request.mClass));
            out.Value(request.mSite.mX);
            out.Value(request.mSite.mY);
        }
    }
}

void VHCPBuildManager::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const
{
    const long queues = static_cast<long>(mRequests.size());
    if (!HasRequests()) {
        // Every saved position holds an empty queue, whichever queue it names.
        const size_t bytes = static_cast<size_t>(queues) * sizeof(uint32_t);
        std::memset(out.Room(bytes), 0, bytes);
    } else {
        SaveQueues(out);
    }
    out.Value(mTownCenter.mX);
    out.Value(mTownCenter.mY);
    if (HasUpdateTime(major, minor))
        out.Put(Difference(static_cast<int64_t>(mNextUpdateTime), GameTime()));
}

void VHCPBuildManager::Check(unsigned long major, unsigned long minor, VHCPBlockReader& in)
{
    in.SkipLists(VHTechTree::GetSavedEpochCount(), kMostRequests, kRequestBytes);
    in.Skip(BuildTailBytes(major, minor));
}

void VHCPBuildManager::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                            bool apply)
{
    if (!apply) {
        Check(major, minor, in);
        return;
    }
    const long positions = VHTechTree::GetSavedEpochCount();
    // The checked bytes are all at hand. The queues the section names are replaced whole, in the
    // section's order; the others stay.
    const unsigned char* at = in.Here();
    auto take = [&at]() {
        uint32_t value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    };
    // Empty saved queues over empty queues change nothing, whichever queue each position names.
    long first = 0;
    if (!HasRequests()) {
        if (VHCPNoEntries(at, static_cast<size_t>(positions))) {
            first = positions;
        } else {
            for (; first < positions; ++first) {
                uint32_t count;
                std::memcpy(&count, at + static_cast<size_t>(first) * sizeof count, sizeof count);
                if (count != 0)
                    break;
            }
        }
        at += static_cast<size_t>(first) * sizeof(uint32_t);
    }
    long numbers[kQueuesAtHand];
    if (first < positions)
        VHTechTree::GetSavedEpochNumbers(std::min(positions, kQueuesAtHand), numbers);
    for (long i = first; i < positions; ++i) {
        const uint32_t count = take();
        const long queue = i < kQueuesAtHand ? numbers[i] : VHTechTree::GetSavedEpochNumber(i);
        if (queue < 0 || static_cast<size_t>(queue) >= mRequests.size()) {
            at += static_cast<size_t>(count) * kRequestBytes;
            continue;
        }
        const auto index = static_cast<size_t>(queue);
        if (count == 0 && mRequests[index].empty())
            continue;
        mReservedCount -= static_cast<long>(mRequests[index].size());
        mRequests.Clear(index);
        for (uint32_t k = 0; k < count; ++k) {
            VHCPBuildRequest request;
            request.mClass = take();
            request.mSite.mX = static_cast<int32_t>(take());
            request.mSite.mY = static_cast<int32_t>(take());
            mRequests.PushBack(index, request);
        }
        mReservedCount += static_cast<long>(count);
    }
    const auto x = static_cast<int32_t>(take());
    const auto y = static_cast<int32_t>(take());
    mTownCenter = U2DPoint<long>(x, y);
    // Kept as the signed difference until Restore; a layout without it leaves the constructed
    // time, due at once after Restore.
    mNextUpdateTime = static_cast<uint64_t>(
        HasUpdateTime(major, minor) ? static_cast<int64_t>(static_cast<int32_t>(take())) : 0);
    in.Skip(static_cast<uint64_t>(at - in.Here()));
}

ESResult VHCPCivilizationManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPCivilizationManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPCivilizationManager::Save(unsigned long major, unsigned long minor,
                                   VHCPBlockWriter& out) const
{
    const int64_t now = GameTime();
    mResourceManager->Save(major, minor, out);
    mBuildManager->Save(major, minor, out);
    mResearchManager->Save(major, minor, out);
    mUnitManager->Save(major, minor, out);
    // The switches and times in the order Read takes them.
    unsigned char* const head = out.Room(kHeadBytes);
    VHCPPutFlagAt(head + 0, mStarted);
    VHCPPutFlagAt(head + 1, mSOLResearchOrdered);
    VHCPPutFlagAt(head + 2, mSpareFlag);
    VHCPPutFlagAt(head + 3, mAdvancing);
    VHCPPutU32At(head + 4, Difference(mNextEpochAdvanceTime, now));
    VHCPPutFlagAt(head + 8, mScheduleAdvance);
    VHCPPutU32At(head + 9, static_cast<int64_t>(mLastCountCheckTime));
    // The file says the counts were checked; the running game's own flag is left as it is, so
    // saving on one machine changes nothing of the game every machine plays.
    VHCPPutFlagAt(head + 13, true);
    VHCPPutFlagAt(head + 14, mSOLResearchEnabled);
    VHCPPutFlagAt(head + 15, mCountsEnabled);
    // A section loaded and not yet restored saves the ids it was given.
    VHCPPutU32At(head + 16, SavedId(mGarrison, mSavedGarrison));
    VHCPPutU32At(head + 20, Difference(static_cast<int64_t>(mNextGarrisonTime), now));
    VHCPPutU32At(head + 24, Difference(static_cast<int64_t>(mNextMoraleTime), now));
    mWallManager->Save(major, minor, out);
    unsigned char* const tail = out.Room(kTailBytes);
    VHCPPutU32At(tail + 0, SavedId(mFortress, mSavedFortress));
    VHCPPutU32At(tail + 4, Difference(mNextFortressTime, now));
    VHCPPutFlagAt(tail + 8, mMoraleEnabled);
}

void VHCPCivilizationManager::Check(unsigned long major, unsigned long minor, VHCPBlockReader& in)
{
    // The runs in the order Read takes them: the resource manager's; the build manager's queues;
    // its tail, the research manager's and the unit manager's switches; the unit requests; the
    // switches and times, the wall manager's and the rest.
    in.Skip(VHCPResourceManager::kSavedBytes);
    in.SkipLists(VHTechTree::GetSavedEpochCount(), kMostRequests, kRequestBytes);
    in.Skip(BuildTailBytes(major, minor) + VHCPResearchManager::kSavedBytes +
            VHCPUnitManager::kFlagBytes);
    const uint32_t units =
        in.Count(VHCPUnitManager::kMostRequests, VHCPUnitManager::kRequestBytes);
    in.Skip(static_cast<uint64_t>(units) * VHCPUnitManager::kRequestBytes + kHeadBytes +
            VHCPWallManager::kSavedBytes + kTailBytes);
}

void VHCPCivilizationManager::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                   bool apply)
{
    if (!apply) {
        Check(major, minor, in);
        return;
    }
    mResourceManager->Read(major, minor, in, apply);
    mBuildManager->Read(major, minor, in, apply);
    mResearchManager->Read(major, minor, in, apply);
    mUnitManager->Read(major, minor, in, apply);
    // The switches and times in their order: four flags, the advance, a flag, the count check,
    // three flags, the garrison and its time, the morale time; after the wall manager's section
    // the fortress, its time and the morale switch.
    const unsigned char* const head = in.Bytes(kHeadBytes);
    mWallManager->Read(major, minor, in, apply);
    const unsigned char* const tail = in.Bytes(kTailBytes);
    if (head == nullptr || tail == nullptr)
        return;
    mStarted = VHCPFlagAt(head + 0);
    mSOLResearchOrdered = VHCPFlagAt(head + 1);
    mSpareFlag = VHCPFlagAt(head + 2);
    mAdvancing = VHCPFlagAt(head + 3);
    mNextEpochAdvanceTime = VHCPU32At(head + 4);
    mScheduleAdvance = VHCPFlagAt(head + 8);
    mLastCountCheckTime = VHCPU32At(head + 9);
    mCountsChecked = VHCPFlagAt(head + 13);
    mSOLResearchEnabled = VHCPFlagAt(head + 14);
    mCountsEnabled = VHCPFlagAt(head + 15);
    mSavedGarrison = VHCPU32At(head + 16);
    mNextGarrisonTime =
        static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(VHCPU32At(head + 20))));
    mNextMoraleTime =
        static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(VHCPU32At(head + 24))));
    mSavedFortress = VHCPU32At(tail + 0);
    mNextFortressTime = static_cast<int32_t>(VHCPU32At(tail + 4));
    mMoraleEnabled = VHCPFlagAt(tail + 8);
}

void VHCPCivilizationManager::RestoreSavedValues()
{
    const int64_t now = GameTime();
    if (static_cast<uint64_t>(mNextEpochAdvanceTime) <= kLatestAdvance) {
        mNextEpochAdvanceTime += now;
    } else {
        mAdvancing = false;
        mScheduleAdvance = true;
    }
    auto building = [](uint32_t id) -> VHComplexUnit* {
        if (id == VHCPBlockWriter::kNoUnit || gWorld == nullptr)
            return nullptr;
        VHUnit* const unit = dynamic_cast<VHUnit*>(gWorld->GetUnit(id));
        return unit != nullptr ? unit->GetComplexUnit() : nullptr;
    };
    VHComplexUnit* const garrison = building(mSavedGarrison);
    VHComplexUnit* const fortress = building(mSavedFortress);
    mSavedGarrison = VHCPBlockWriter::kNoUnit;
    mSavedFortress = VHCPBlockWriter::kNoUnit;
    for (auto [field, unit] : {std::pair{&mGarrison, garrison}, std::pair{&mFortress, fortress}}) {
        if (unit != nullptr)
            unit->Reference();
        if (*field != nullptr)
            (*field)->Release();
        *field = unit;
    }
    mNextGarrisonTime = static_cast<uint64_t>(
        DueTime(static_cast<int64_t>(static_cast<int32_t>(mNextGarrisonTime)), now));
    mNextMoraleTime = static_cast<uint64_t>(
        DueTime(static_cast<int64_t>(static_cast<int32_t>(mNextMoraleTime)), now));
    mNextFortressTime = DueTime(static_cast<int32_t>(mNextFortressTime), now);
}
