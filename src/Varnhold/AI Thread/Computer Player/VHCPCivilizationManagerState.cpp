// The civilization manager's part of the running state kept behind the players (and of the
// interim block of earlier builds): its switches, timers and demand counts, the build manager's
// queues, home tile and timers, and the resource centres by unit id, so that a loaded game goes
// on deciding as the saved one would. Flat little-endian values: bools as one byte, times,
// counts and ids as 32 bits. A block cut short changes nothing.
#include "VHCPCivilizationManager.h"

#include <deque>
#include <vector>

#include "FSFile.h"
#include "VHCPBlockIO.h"
#include "VHCPBuildManager.h"
#include "VHCPResourceCenter.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHWorld.h"

namespace {

// More than this many entries in a list of the block means a damaged block.
constexpr uint32_t kMostEntries = 1u << 20;
// Taken from the writer so that the test in RestoreCenters matches the mark SaveState leaves for
// an empty slot.
constexpr uint32_t kNoUnit = VHCPBlockWriter::kNoUnit;

} // namespace

// The order of the writes is the format: values carry no names, and LoadState takes them back
// purely by position. A value added, dropped or moved here needs the same change there, or
// everything after it is read into the wrong place.
ESResult VHCPCivilizationManager::SaveState(FSFile& file) const
{
    VHCPBlockWriter out;
    // LoadState puts these back by index, flags[0] to flags[5], so the order of this list matters
    // as much as its length.
    for (const bool flag :
         {mCountsChecked, mStarted, mSOLResearchOrdered, mSpareFlag, mAdvancing, mScheduleAdvance})
        out.Flag(flag);
    // A braced list needs one element type, hence the casts; mNextFortressTime is already signed
    // and goes in as it is. The order matches times[0] to times[4] on loading.
    for (const int64_t time :
         {static_cast<int64_t>(mLastCountCheckTime), static_cast<int64_t>(mNextRepairTime),
          static_cast<int64_t>(mNextGarrisonTime), mNextFortressTime,
          static_cast<int64_t>(mNextMoraleTime)})
        out.Value(time);
    out.Value(static_cast<int64_t>(mUnitCounts.size()));
    for (const auto& [key, count] : mUnitCounts) {
        out.Value(key);
        out.Value(count);
    }
    const VHCPBuildManager& build = *mBuildManager;
    out.Value(static_cast<int64_t>(build.mRequests.size()));
    // Each queue is preceded by its own length, so empty queues keep their place. Two queues, the
    // first with one request and the second empty, give 2, 1, class, x, y, 0.
    for (const auto& queue : build.mRequests) {
        out.Value(static_cast<int64_t>(queue.size()));
        for (const VHCPBuildRequest& request : queue) {
            out.Value(static_cast<int64_t>(request.mClass));
            out.Value(request.mSite.mX);
            out.Value(request.mSite.mY);
        }
    }
    out.Value(static_cast<int64_t>(build.mShoreTiles.size()));
    for (const U2DPoint<long>& tile : build.mShoreTiles) {
        out.Value(tile.mX);
        out.Value(tile.mY);
    }
    out.Value(build.mTownCenter.mX);
    out.Value(build.mTownCenter.mY);
    out.Value(static_cast<int64_t>(build.mNextCenterIndex));
    out.Value(static_cast<int64_t>(build.mNextAssignTime));
    out.Value(static_cast<int64_t>(build.mNextUpdateTime));
    out.Value(build.GetReservedCount());
    out.Flag(build.mSiteTilesCollected);
    out.Value(static_cast<int64_t>(mPlayer->mResourceCenters.size()));
    // A centre with two units is written as 2, id, id, empty slot, drop site, active flag. The
    // length covers only the units, not the two slots after them.
    for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        out.Value(static_cast<int64_t>(center->GetUnits().size()));
        for (const VHUnit* const unit : center->GetUnits())
            out.Id(unit);
        // A spare slot (no unit) before the drop site, which is the centre's town building.
        out.Id(nullptr);
        out.Id(center->GetDropSite());
        out.Flag(center->IsActive());
    }
    return out.WriteTo(file);
}

// Works in two stages: the whole block is read into locals, and members are assigned only once
// both checks have passed. Any new field should follow the same pattern, since an assignment made
// earlier would survive a failed load. The centres are only parked here, as ids; RestoreCenters
// builds them.
ESResult VHCPCivilizationManager::LoadState(FSFile& file)
{
    VHCPBlockReader in(file);
    bool flags[6] = {};
    for (bool& flag : flags)
        flag = in.Flag();
    int64_t times[5] = {};
    for (int64_t& time : times)
        time = in.Value();
    std::map<int64_t, int64_t> counts;
    const uint32_t keys = in.Count(kMostEntries);
    for (uint32_t k = 0; k < keys && in.mResult == keseOK; ++k) {
        const int64_t key = in.Value();
        // If a key occurs twice, the later count replaces the earlier one.
        counts[key] = in.Value();
    }
    // Every list grows by the entries read, so a count larger than the bytes that follow fails
    // at their end instead of sizing anything.
    std::vector<std::deque<VHCPBuildRequest>> requests;
    const uint32_t queues = in.Count(kMostEntries);
    for (uint32_t q = 0; q < queues && in.mResult == keseOK; ++q) {
        std::deque<VHCPBuildRequest>& queue = requests.emplace_back();
        const uint32_t size = in.Count(kMostEntries);
        for (uint32_t k = 0; k < size && in.mResult == keseOK; ++k) {
            VHCPBuildRequest request;
            request.mClass = static_cast<uint64_t>(in.Value());
            request.mSite.mX = static_cast<long>(in.Value());
            request.mSite.mY = static_cast<long>(in.Value());
            queue.push_back(request);
        }
    }
    std::vector<U2DPoint<long>> shore;
    const uint32_t shoreTiles = in.Count(kMostEntries);
    for (uint32_t k = 0; k < shoreTiles && in.mResult == keseOK; ++k) {
        // Read into a local first because C++ leaves the evaluation order of function arguments
        // open; with both reads inside the call, x and y could change places.
        const long x = static_cast<long>(in.Value());
        shore.emplace_back(x, static_cast<long>(in.Value()));
    }
    U2DPoint<long> home;
    home.mX = static_cast<long>(in.Value());
    home.mY = static_cast<long>(in.Value());
    const int64_t centerIndex = in.Value();
    const int64_t assignTime = in.Value();
    const int64_t updateTime = in.Value();
    const int64_t reserved = in.Value();
    const bool collected = in.Flag();
    std::vector<VHCPLoadedCenter> centers;
    const uint32_t centerCount = in.Count(kMostEntries);
    for (uint32_t c = 0; c < centerCount && in.mResult == keseOK; ++c) {
        VHCPLoadedCenter& center = centers.emplace_back();
        const uint32_t units = in.Count(kMostEntries);
        for (uint32_t u = 0; u < units && in.mResult == keseOK; ++u)
            center.mUnits.push_back(in.Id());
        // The spare slot is read and dropped; without this the drop site would receive the empty
        // id and the active flag would be read from the wrong bytes.
        in.Id();
        center.mDropSite = in.Id();
        center.mActive = in.Flag();
    }
    // The loops above simply stop at a read error, so the locals may be half filled until this
    // check has passed.
    if (in.Finish() != keseOK)
        return in.mResult;
    // The number of queues is fixed by the build manager, not by the block: a block with three
    // queues for a manager with four is refused, with all members still untouched.
    if (requests.size() != mBuildManager->mRequests.size())
        return keseBadData;
    mCountsChecked = flags[0];
    mStarted = flags[1];
    mSOLResearchOrdered = flags[2];
    mSpareFlag = flags[3];
    mAdvancing = flags[4];
    mScheduleAdvance = flags[5];
    mLastCountCheckTime = static_cast<uint64_t>(times[0]);
    mNextRepairTime = static_cast<uint64_t>(times[1]);
    mNextGarrisonTime = static_cast<uint64_t>(times[2]);
    mNextFortressTime = times[3];
    mNextMoraleTime = static_cast<uint64_t>(times[4]);
    mUnitCounts = counts;
    VHCPBuildManager& build = *mBuildManager;
    build.mRequests.Replace(requests);
    // The former tiles end up in the local and are freed on return.
    build.mShoreTiles.swap(shore);
    build.mTownCenter = home;
    build.mNextCenterIndex = static_cast<uint64_t>(centerIndex);
    build.mNextAssignTime = static_cast<uint64_t>(assignTime);
    build.mNextUpdateTime = static_cast<uint64_t>(updateTime);
    build.SetReservedCount(static_cast<long>(reserved));
    build.mSiteTilesCollected = collected;
    // Replaces centres still waiting from an earlier load, so that only the latest block is
    // restored.
    mLoadedCenters.swap(centers);
    return keseOK;
}

// Second half of loading, to be called after LoadState and once the units exist, because ids are
// looked up in the players here. The centres are appended to the player's list; those already in
// it stay.
void VHCPCivilizationManager::RestoreCenters()
{
    // A centre's units are looked up in player 0 and its drop site in the manager's own player, so
    // the same id number means different things in the two places.
    VHPlayer* const nature = gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
    auto unitOf = [](const VHPlayer* owner, uint32_t id) -> VHUnit* {
        if (owner == nullptr || id == kNoUnit)
            return nullptr;
        // The cast also gives null when the id belongs to an object that is not a VHUnit.
        return dynamic_cast<VHUnit*>(owner->GetUnit(id));
    };
    auto complexOf = [&unitOf](const VHPlayer* owner, uint32_t id) -> VHComplexUnit* {
        VHUnit* const unit = unitOf(owner, id);
        return unit != nullptr ? unit->GetComplexUnit() : nullptr;
    };
    for (const VHCPLoadedCenter& loaded : mLoadedCenters) {
        VHCPResourceCenter* const center = new VHCPResourceCenter(mPlayer);
        for (const uint32_t id : loaded.mUnits)
            center->AddUnit(unitOf(nature, id));
        center->SetUnit(complexOf(mPlayer, loaded.mDropSite));
        center->SetActive(loaded.mActive, 0);
        mPlayer->mResourceCenters.push_back(center);
    }
    // Emptied so that a second call does not add the same centres again.
    mLoadedCenters.clear();
}
