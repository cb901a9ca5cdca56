// The civilization manager's section of a computer player's saved block, with the build
// manager's section inside it: the managers' requests, switches and timers in a fixed order of
// 32-bit numbers and one-byte flags. Due times are kept as differences from the game time at
// saving and become game times again once the whole game is loaded.
#include "VHCPCivilizationManager.h"

#include <algorithm>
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

// More requests than this in one queue means a damaged section.
constexpr uint32_t kMostRequests = 1u << 20;
// A saved epoch-advance difference above this was a time already past at saving.
constexpr uint32_t kLatestAdvance = 4000000000u;

int64_t GameTime()
{
    return static_cast<int64_t>(VHSimulation().GetGameTime());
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
    VHCPBlockWriter out(file);
    for (size_t i = 0; i < mRequests.size(); ++i) {
        const long queue = VHEpochNumber(static_cast<long>(i));
        static const std::deque<VHCPBuildRequest> kNone;
        const std::deque<VHCPBuildRequest>& requests =
            queue >= 0 && static_cast<size_t>(queue) < mRequests.size()
                ? mRequests[static_cast<size_t>(queue)]
                : kNone;
        out.Put(static_cast<uint32_t>(requests.size()));
        for (const VHCPBuildRequest& request : requests) {
            out.Put(static_cast<uint32_t>(request.mClass));
            out.Value(request.mSite.mX);
            out.Value(request.mSite.mY);
        }
    }
    out.Value(mTownCenter.mX);
    out.Value(mTownCenter.mY);
    if (HasUpdateTime(major, minor))
        out.Put(Difference(static_cast<int64_t>(mNextUpdateTime), GameTime()));
    return out.mResult;
}

ESResult VHCPBuildManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHCPBlockReader in(file);
    // The requests of every queue are appended to one list as they are read, so a count beyond
    // the file's end sizes nothing by itself, and no queue changes until the whole section was
    // read.
    std::vector<LoadedQueue> queues;
    std::vector<VHCPBuildRequest> requests;
    const long positions = VHTechTree::GetSavedEpochCount();
    const size_t epochs = static_cast<size_t>(gEpochCount > 0 ? gEpochCount : 0);
    queues.reserve(static_cast<size_t>(std::max(positions, 0L)));
    for (long i = 0; i < positions && in.mResult == keseOK; ++i) {
        const long queue = VHTechTree::GetSavedEpochNumber(i);
        const size_t from = requests.size();
        const uint32_t count = in.Count(kMostRequests);
        for (uint32_t k = 0; k < count && in.mResult == keseOK; ++k) {
            VHCPBuildRequest request;
            request.mClass = in.U32();
            request.mSite.mX = static_cast<long>(in.Value());
            request.mSite.mY = static_cast<long>(in.Value());
            requests.push_back(request);
        }
        if (queue >= 0 && static_cast<size_t>(queue) < epochs)
            queues.push_back({static_cast<size_t>(queue), from, requests.size()});
    }
    const long x = static_cast<long>(in.Value());
    const long y = static_cast<long>(in.Value());
    // Kept as the signed difference until Restore; a layout without it leaves the constructed
    // time, due at once after Restore.
    const int64_t update =
        HasUpdateTime(major, minor) ? static_cast<int32_t>(in.U32()) : int64_t{0};
    if (in.mResult != keseOK)
        return in.mResult;
    mLoadedQueues.swap(queues);
    mLoadedRequests.swap(requests);
    // A manager with queues of its own takes the section at once.
    TakeQueues(*this);
    mTownCenter = U2DPoint<long>(x, y);
    mNextUpdateTime = static_cast<uint64_t>(update);
    return keseOK;
}

void VHCPBuildManager::TakeQueues(const VHCPBuildManager& loaded)
{
    for (const LoadedQueue& named : loaded.mLoadedQueues) {
        if (named.mQueue >= mRequests.size())
            continue;
        std::deque<VHCPBuildRequest>& queue = mRequests[named.mQueue];
        mReservedCount -= static_cast<long>(queue.size());
        queue.assign(loaded.mLoadedRequests.begin() + static_cast<std::ptrdiff_t>(named.mFrom),
                     loaded.mLoadedRequests.begin() + static_cast<std::ptrdiff_t>(named.mTo));
        mReservedCount += static_cast<long>(queue.size());
    }
}

void VHCPBuildManager::TakeSection(VHCPBuildManager& loaded)
{
    TakeQueues(loaded);
    mTownCenter = loaded.mTownCenter;
    mNextUpdateTime = loaded.mNextUpdateTime;
}

ESResult VHCPCivilizationManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    const int64_t now = GameTime();
    VHCPBlockWriter out(file);
    out.Section([&] { return mResourceManager->Save(major, minor, file); });
    out.Section([&] { return mBuildManager->Save(major, minor, file); });
    out.Section([&] { return mResearchManager->Save(major, minor, file); });
    out.Section([&] { return mUnitManager->Save(major, minor, file); });
    out.Flag(mStarted);
    out.Flag(mSOLResearchOrdered);
    out.Flag(mSpareFlag);
    out.Flag(mAdvancing);
    out.Put(Difference(mNextEpochAdvanceTime, now));
    out.Flag(mScheduleAdvance);
    out.Put(static_cast<uint32_t>(mLastCountCheckTime));
    // The file says the counts were checked; the running game's own flag is left as it is, so
    // saving on one machine changes nothing of the game every machine plays.
    out.Flag(true);
    out.Flag(mSOLResearchEnabled);
    out.Flag(mCountsEnabled);
    // A section loaded and not yet restored saves the ids it was given.
    out.Id(mGarrison, mSavedGarrison);
    out.Put(Difference(static_cast<int64_t>(mNextGarrisonTime), now));
    out.Put(Difference(static_cast<int64_t>(mNextMoraleTime), now));
    out.Section([&] { return mWallManager->Save(major, minor, file); });
    out.Id(mFortress, mSavedFortress);
    out.Put(Difference(mNextFortressTime, now));
    out.Flag(mMoraleEnabled);
    return out.mResult;
}

ESResult VHCPCivilizationManager::ReadSection(unsigned long major, unsigned long minor,
                                              FSFile& file)
{
    VHCPBlockReader in(file);
    in.Section([&] { return mResourceManager->Load(major, minor, file); });
    in.Section([&] { return mBuildManager->Load(major, minor, file); });
    in.Section([&] { return mResearchManager->Load(major, minor, file); });
    in.Section([&] { return mUnitManager->Load(major, minor, file); });
    mStarted = in.Flag();
    mSOLResearchOrdered = in.Flag();
    mSpareFlag = in.Flag();
    mAdvancing = in.Flag();
    mNextEpochAdvanceTime = in.U32();
    mScheduleAdvance = in.Flag();
    mLastCountCheckTime = in.U32();
    mCountsChecked = in.Flag();
    mSOLResearchEnabled = in.Flag();
    mCountsEnabled = in.Flag();
    mSavedGarrison = in.Id();
    mNextGarrisonTime = static_cast<uint64_t>(in.Value());
    mNextMoraleTime = static_cast<uint64_t>(in.Value());
    in.Section([&] { return mWallManager->Load(major, minor, file); });
    mSavedFortress = in.Id();
    mNextFortressTime = in.Value();
    mMoraleEnabled = in.Flag();
    return in.mResult;
}

ESResult VHCPCivilizationManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // The section goes into a manager of its own first, so a section cut short changes nothing.
    VHCPCivilizationManager loaded(mPlayer, true);
    const ESResult result = loaded.ReadSection(major, minor, file);
    if (result == keseOK)
        TakeSection(loaded);
    return result;
}

void VHCPCivilizationManager::TakeSection(VHCPCivilizationManager& loaded)
{
    VHCPResourceManager& resources = *loaded.mResourceManager;
    mResourceManager->mSettlementEnabled = resources.mSettlementEnabled;
    std::copy(std::begin(resources.mNeeded), std::end(resources.mNeeded),
              std::begin(mResourceManager->mNeeded));
    mBuildManager->TakeSection(*loaded.mBuildManager);
    mResearchManager->mResearchEnabled = loaded.mResearchManager->mResearchEnabled;
    VHCPUnitManager& units = *loaded.mUnitManager;
    mUnitManager->mProductionEnabled = units.mProductionEnabled;
    mUnitManager->mHoldsUnits = units.mHoldsUnits;
    mUnitManager->mRequests.swap(units.mRequests);
    mStarted = loaded.mStarted;
    mSOLResearchOrdered = loaded.mSOLResearchOrdered;
    mSpareFlag = loaded.mSpareFlag;
    mAdvancing = loaded.mAdvancing;
    mNextEpochAdvanceTime = loaded.mNextEpochAdvanceTime;
    mScheduleAdvance = loaded.mScheduleAdvance;
    mLastCountCheckTime = loaded.mLastCountCheckTime;
    mCountsChecked = loaded.mCountsChecked;
    mSOLResearchEnabled = loaded.mSOLResearchEnabled;
    mCountsEnabled = loaded.mCountsEnabled;
    mSavedGarrison = loaded.mSavedGarrison;
    mNextGarrisonTime = loaded.mNextGarrisonTime;
    mNextMoraleTime = loaded.mNextMoraleTime;
    mWallManager->mPlannedGate = loaded.mWallManager->mPlannedGate;
    mSavedFortress = loaded.mSavedFortress;
    mNextFortressTime = loaded.mNextFortressTime;
    mMoraleEnabled = loaded.mMoraleEnabled;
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
