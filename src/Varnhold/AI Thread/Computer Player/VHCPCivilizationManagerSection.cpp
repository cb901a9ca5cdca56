// The civilization manager's section of a computer player's saved block, with the build
// manager's section inside it: the managers' requests, switches and timers in a fixed order of
// 32-bit numbers and one-byte flags. Due times are kept as differences from the game time at
// saving and become game times again once the whole game is loaded.
#include "VHCPCivilizationManager.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <deque>
#include <iterator>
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
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sBuildManagerLoadSlot = VHModMemberSlot<&VHCPBuildManager::LoadBase>::Add(
    "VHCPBuildManager::Load", kVHOverridableComputerPlayer);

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

// A building's saved id: the unit's, or without one the id a loaded section was given.
uint32_t SavedId(const RTSUnit* unit, uint32_t otherwise)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : otherwise;
}

// The queue a saved position names, the first kQueuesAtHand positions' numbers given; null where
// it names none or an empty one.
const VHCPBuildQueues::Queue* SavedQueue(const VHCPBuildQueues& queues, long position,
                                         const long* numbers)
{
    const long queue = position < kQueuesAtHand ? numbers[position] : VHEpochNumber(position);
    if (queue < 0 || queue >= static_cast<long>(queues.size()) ||
        queues[static_cast<size_t>(queue)].empty())
        return nullptr;
    return &queues[static_cast<size_t>(queue)];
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
    return VHModMemberSlot<&VHCPBuildManager::LoadBase>::Call(sBuildManagerLoadSlot, this, major, minor, file);
}

ESResult VHCPBuildManager::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

size_t VHCPBuildManager::SavedBytesWithRequests(unsigned long major, unsigned long minor) const
{
    const long queues = static_cast<long>(mRequests.size());
    size_t bytes = static_cast<size_t>(queues) * sizeof(uint32_t) + SavedTailBytes(major, minor);
    long numbers[kQueuesAtHand];
    VHEpochNumbers(std::min(queues, kQueuesAtHand), numbers);
    for (long i = 0; i < queues; ++i) {
        const VHCPBuildQueues::Queue* const requests = SavedQueue(mRequests, i, numbers);
        if (requests != nullptr)
            bytes += requests->size() * kRequestBytes;
    }
    return bytes;
}

unsigned char* VHCPBuildManager::SaveQueuesAt(unsigned char* at) const
{
    const long queues = static_cast<long>(mRequests.size());
    long numbers[kQueuesAtHand];
    VHEpochNumbers(std::min(queues, kQueuesAtHand), numbers);
    for (long i = 0; i < queues; ++i) {
        const VHCPBuildQueues::Queue* const requests = SavedQueue(mRequests, i, numbers);
        VHCPPutU32At(at, requests != nullptr ? static_cast<int64_t>(requests->size()) : 0);
        at += sizeof(uint32_t);
        if (requests == nullptr)
            continue;
        for (const VHCPBuildRequest& request : *requests) {
            VHCPPutU32At(at, static_cast<int64_t>(request.mClass));
            VHCPPutU32At(at + 4, request.mSite.mX);
            VHCPPutU32At(at + 8, request.mSite.mY);
            at += kRequestBytes;
        }
    }
    return at;
}

unsigned char* VHCPBuildManager::SaveAt(unsigned long major, unsigned long minor, int64_t now,
                                        unsigned char* at) const
{
    if (!HasRequests()) {
        // Every saved position holds an empty queue, whichever queue it names.
        const size_t bytes = mRequests.size() * sizeof(uint32_t);
        std::memset(at, 0, bytes);
        at += bytes;
    } else {
        at = SaveQueuesAt(at);
    }
    VHCPPutU32At(at, mTownCenter.mX);
    VHCPPutU32At(at + 4, mTownCenter.mY);
    at += 2 * sizeof(int32_t);
    if (!HasUpdateTime(major, minor))
        return at;
    VHCPPutU32At(at, Difference(static_cast<int64_t>(mNextUpdateTime), now));
    return at + sizeof(uint32_t);
}

void VHCPBuildManager::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const
{
    SaveAt(major, minor, GameTime(), out.Room(SavedBytes(major, minor)));
}

void VHCPBuildManager::Check(unsigned long major, unsigned long minor, VHCPBlockReader& in)
{
    in.SkipLists(VHTechTree::GetSavedEpochCount(), kMostRequests, kRequestBytes);
    in.Skip(SavedTailBytes(major, minor));
}

void VHCPBuildManager::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                            bool apply)
{
    if (!apply) {
        Check(major, minor, in);
        return;
    }
    if (in.mResult != keseOK)
        return;
    in.Skip(static_cast<uint64_t>(ReadAt(major, minor, in.Here()) - in.Here()));
}

// Inline: the build manager's section is read in place only here, on its own and in the
// civilization manager's section below.
inline const unsigned char* VHCPBuildManager::ReadAt(unsigned long major, unsigned long minor,
                                                     const unsigned char* at)
{
    const long positions = VHTechTree::GetSavedEpochCount();
    // Empty saved queues over empty queues change nothing, whichever queue each position names.
    if (!HasRequests() && VHCPNoEntries(at, static_cast<size_t>(positions)))
        at += static_cast<size_t>(positions) * sizeof(uint32_t);
    else
        at = ReadQueuesAt(positions, at);
    const auto x = VHCPS32At(at);
    const auto y = VHCPS32At(at + sizeof(int32_t));
    at += 2 * sizeof(int32_t);
    mTownCenter = U2DPoint<long>(x, y);
    // Kept as the signed difference until Restore; a layout without it leaves the constructed
    // time, due at once after Restore.
    if (!HasUpdateTime(major, minor)) {
        mNextUpdateTime = 0;
        return at;
    }
    mNextUpdateTime = static_cast<uint64_t>(static_cast<int64_t>(VHCPS32At(at)));
    return at + sizeof(uint32_t);
}

const unsigned char* VHCPBuildManager::ReadQueuesAt(long positions, const unsigned char* at)
{
    // The queues the section names are replaced whole, in the section's order; the others stay.
    auto take = [&at]() {
        const uint32_t value = VHCPU32At(at);
        at += sizeof value;
        return value;
    };
    // Leading empty saved queues over empty queues change nothing.
    long first = 0;
    if (!HasRequests()) {
        while (first < positions && VHCPU32At(at + static_cast<size_t>(first) * 4) == 0)
            ++first;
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
    return at;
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
    Save(major, minor, GameTime(), out);
}

void VHCPCivilizationManager::Save(unsigned long major, unsigned long minor, int64_t now,
                                   VHCPBlockWriter& out) const
{
    // A plan whose route search is under way goes back to the wall queue first.
    mWallManager->SettleForSave();
    // The whole section, the managers' sections inside it, in one room.
    unsigned char* at =
        out.Room(mResourceManager->SavedBytes() + mBuildManager->SavedBytes(major, minor) +
                 mResearchManager->SavedBytes() + mUnitManager->SavedBytes() + kHeadBytes +
                 mWallManager->SavedBytes(major, minor) + kTailBytes);
    at = mResourceManager->SaveAt(at);
    at = mBuildManager->SaveAt(major, minor, now, at);
    at = mResearchManager->SaveAt(at);
    at = mUnitManager->SaveAt(at);
    // The switches and times in the order Read takes them.
    unsigned char* const head = at;
    // The first four are taken before any is written, so that they can go in one step.
    const bool first[] = {mStarted, mSOLResearchOrdered, mSpareFlag, mAdvancing};
    for (size_t k = 0; k < std::size(first); ++k)
        VHCPPutFlagAt(head + k, first[k]);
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
    unsigned char* const tail = mWallManager->SaveAt(major, minor, head + kHeadBytes, now);
    VHCPPutU32At(tail + 0, SavedId(mFortress, mSavedFortress));
    VHCPPutU32At(tail + 4, Difference(mNextFortressTime, now));
    VHCPPutFlagAt(tail + 8, mMoraleEnabled);
}

void VHCPCivilizationManager::Check(unsigned long major, unsigned long minor, VHCPBlockReader& in)
{
    // The runs in the order Read takes them: the resource manager's; the build manager's queues;
    // its tail and the research manager's; the unit manager's; the switches and times, the wall
    // manager's and the rest.
    const long positions = VHTechTree::GetSavedEpochCount();
    VHCPResourceManager::Check(in);
    // Most sections hold no build request: when the bytes at hand show every queue empty, they
    // are passed at once.
    if (in.mResult == keseOK && in.Left() >= static_cast<size_t>(positions) * sizeof(uint32_t) &&
        VHCPNoEntries(in.Here(), static_cast<size_t>(positions)))
        in.Skip(static_cast<size_t>(positions) * sizeof(uint32_t));
    else
        in.SkipLists(positions, kMostRequests, kRequestBytes);
    in.Skip(VHCPBuildManager::SavedTailBytes(major, minor));
    VHCPResearchManager::Check(in);
    VHCPUnitManager::Check(in);
    in.Skip(kHeadBytes);
    VHCPWallManager::Check(in);
    in.Skip(kTailBytes);
}

void VHCPCivilizationManager::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                   bool apply)
{
    if (!apply) {
        Check(major, minor, in);
        return;
    }
    if (in.mResult != keseOK)
        return;
    // The first pass checked the section's bytes, which are all at hand: the managers read
    // theirs in place, and the section is passed over at once behind them.
    const unsigned char* const start = in.Here();
    const unsigned char* at = mResourceManager->ReadAt(start);
    at = mBuildManager->ReadAt(major, minor, at);
    at = mResearchManager->ReadAt(at);
    at = mUnitManager->ReadAt(at);
    // The switches and times in their order: four flags, the advance, a flag, the count check,
    // three flags, the garrison and its time, the morale time; after the wall manager's section
    // the fortress, its time and the morale switch.
    const unsigned char* const head = at;
    const unsigned char* const tail = mWallManager->ReadAt(head + kHeadBytes);
    in.Skip(static_cast<uint64_t>(tail + kTailBytes - start));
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
