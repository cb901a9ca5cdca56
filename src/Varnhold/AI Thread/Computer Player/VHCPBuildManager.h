// The computer player's build manager: it keeps the player's building requests in one queue per
// epoch, starts at most one building per update with one of the player's citizens, keeps builders
// on unfinished buildings, queues lost work again and cancels builds whose site got blocked. The
// site search (VHCPBuildManagerSites.cpp) chooses where a building goes. Everything runs inside
// the simulation tick; the cost of a request is reserved with the resource manager for as long as
// the request waits in a queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPBlockedTiles.h"
#include "VHCPResourceManager.h"

class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComplexUnit;
class VHComputerPlayer;
class VHCPCivilizationManager;
class VHCPResourceCenter;
class VHTechTreeNode;
class VHUnit;

// A building wanted: its class and its site; a site with x or y 0 means no site chosen yet.
// While it waits its price is reserved with the resource manager; the amounts reserved go with it,
// so that they are released as reserved even when the price has changed since (a wonder's rises
// with the epoch). A request read from a saved game has its amounts set when the game is restored,
// from the price then.
struct VHCPBuildRequest
{
    uint64_t mClass = 0;
    U2DPoint<long> mSite;
    VHCPResourceManager::Costs mReserved{};
    bool mReservedKnown = false;
};

// The build requests in one queue per epoch, and how many they hold together, so that whether any
// request waits is known without looking at each queue. The queues are read as they are; every
// change that adds or removes a request goes through the calls below, which keep the number.
class VHCPBuildQueues
{
public:
    using Queue = std::deque<VHCPBuildRequest>;

    explicit VHCPBuildQueues(size_t queues) : mQueues(queues) {}

    size_t size() const { return mQueues.size(); }
    const Queue& operator[](size_t queue) const { return mQueues[queue]; }
    std::vector<Queue>::const_iterator begin() const { return mQueues.begin(); }
    std::vector<Queue>::const_iterator end() const { return mQueues.end(); }
    bool HasRequests() const { return mCount != 0; }

    void PushBack(size_t queue, const VHCPBuildRequest& request)
    {
        mQueues[queue].push_back(request);
        ++mCount;
    }
    void PushFront(size_t queue, const VHCPBuildRequest& request)
    {
        mQueues[queue].push_front(request);
        ++mCount;
    }
    // The queue's first request, taken out; the queue holds one.
    VHCPBuildRequest PopFront(size_t queue)
    {
        const VHCPBuildRequest request = mQueues[queue].front();
        mQueues[queue].pop_front();
        --mCount;
        return request;
    }
    // The queue's requests become `requests`.
    void Replace(size_t queue, Queue& requests)
    {
        mCount += requests.size() - mQueues[queue].size();
        mQueues[queue].swap(requests);
    }
    // Empties the queue.
    void Clear(size_t queue)
    {
        mCount -= mQueues[queue].size();
        mQueues[queue].clear();
    }
    // Every queue's requests become those of `queues`, whose number of queues may differ.
    void Replace(std::vector<Queue>& queues);
    // Empties every queue; the number of queues stays.
    void Clear();
    // Calls change(request) on each request in queue order; it may change the requests' values,
    // not the queues.
    template <class Change>
    void ForEachRequest(Change change)
    {
        for (Queue& queue : mQueues) {
            for (VHCPBuildRequest& request : queue)
                change(request);
        }
    }

private:
    std::vector<Queue> mQueues;
    size_t mCount = 0;
};

class VHCPBuildManager
{
public:
    explicit VHCPBuildManager(VHCPCivilizationManager* civilization);
    virtual ~VHCPBuildManager();
    VHCPBuildManager(const VHCPBuildManager&) = delete;
    VHCPBuildManager& operator=(const VHCPBuildManager&) = delete;

    // ---- Requests.
    bool IsQueued(long classId) const;
    // Whether a queue of an epoch after the player's current one holds a request.
    bool HasLaterEpochRequests() const;
    // Whether any queue holds a request.
    bool HasRequests() const { return mRequests.HasRequests(); }
    // A request without a site for the class's epoch queue: with force at the back, else only
    // when that queue lacks the class and (for a class paid when work starts) no unfinished one
    // stands; then at the front with `front`.
    void QueueBuilding(unsigned long classId, bool force, bool front);
    void QueueBuildingAt(long classId, long x, long y);
    // Drops the requests of epochs below `epoch` whose technology is obsolete before it; their
    // reserved costs are released.
    void DropObsoleteRequests(long epoch);
    void SetTownCenter(VHUnit* unit);
    // Forgets every site and the home tile; the requests stay.
    void Reset();
    // Once every unit is loaded: the saved due time of the next update becomes a game time (an
    // overdue one is due now), the shore tiles are collected again and each loaded request takes
    // its price now as the amounts it holds reserved (the saved needs hold them already).
    long Restore(unsigned long major, unsigned long minor);

    // ---- Its section of the saved game (VHCPCivilizationManagerSection.cpp): per saved epoch
    // position the queue of that epoch (a u32 count, then per request the u32 class and the s32
    // site x and y), the s32 home tile, and, for a major other than 0 or a minor from 220 on,
    // the u32 due time of the next update less the game time. Load reads all or nothing; the
    // queues the file names are replaced, the others stay. The resource manager's saved needs
    // already hold the loaded requests' costs, so they are counted as reserved, not reserved
    // again.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    // The same section written to and read from the buffer of the whole saved block
    // (VHCPBlockIO.h); the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    static bool HasUpdateTime(unsigned long major, unsigned long minor)
    {
        return major != 0 || minor >= 220;
    }
    // The bytes of the section in the layout, and the section written at `at` with `now` as the
    // game time, for a section that makes room for it with others; the place behind it.
    size_t SavedBytes(unsigned long major, unsigned long minor) const
    {
        return HasRequests() ? SavedBytesWithRequests(major, minor)
                             : mRequests.size() * sizeof(uint32_t) + SavedTailBytes(major, minor);
    }
    // The bytes behind the queues: the home tile, and the update time where the layout holds it.
    static size_t SavedTailBytes(unsigned long major, unsigned long minor)
    {
        return 2 * sizeof(int32_t) + (HasUpdateTime(major, minor) ? sizeof(uint32_t) : 0);
    }
    unsigned char* SaveAt(unsigned long major, unsigned long minor, int64_t now,
                          unsigned char* at) const;
    // The section read from bytes at `at` that the first pass checked; the place behind it.
    const unsigned char* ReadAt(unsigned long major, unsigned long minor, const unsigned char* at);
    // The first pass of a read: passes over the section's bytes, checking its counts.
    static void Check(unsigned long major, unsigned long minor, VHCPBlockReader& in);

    // ---- Work.
    virtual void Update(unsigned long time);
    // Its own body, which the member reaches through its overridable slot.
    void UpdateBase(unsigned long time);
    virtual bool StartBuilding(VHCPBuildRequest& request);
    // Its own body, which the member reaches through its overridable slot.
    bool StartBuildingBase(VHCPBuildRequest& request);
    void AssignBuilders();
    void CancelStalledBuilds();
    void BuilderLost(VHComplexUnit* unit);
    void BuildingAbandoned(VHComplexUnit* building);

    // ---- The site search (VHCPBuildManagerSites.cpp).
    virtual bool FindSite(long classId, U2DPoint<long>& site);
    // Its own body, which the member reaches through its overridable slot.
    bool FindSiteBase(long classId, U2DPoint<long>& site);
    virtual bool CanBuildAt(unsigned short continent, long classId, U2DPoint<long>& tile, long size,
                            bool margin, bool strict, long refX, long refY);
    bool CanBuildAtBase(unsigned short continent, long classId, U2DPoint<long>& tile, long size, bool margin, bool strict, long refX, long refY);
    bool FindTowerSite(long classId, long size, U2DPoint<long>& site);
    // The tower search's first and last steps: the coasts of the player's towns' continents
    // (island maps), and the choke points of home's continent near a town.
    bool FindCoastTowerSite(long classId, long size, const std::function<bool(long, long)>& spaced,
                            U2DPoint<long>& site);
    bool FindChokePointTowerSite(long classId, long size, U2DPoint<long>& site);
    bool FindAntiAirSite(U2DPoint<long>& site);
    bool FindAntiAirSiteAround(U2DPoint<long>& centre, long size, U2DPoint<long>& site);
    bool FindAntiAirSiteNear(VHUnit* unit, U2DPoint<long>& site);
    virtual bool FindAirportSite(U2DPoint<long>& site);
    // Its own body, which the member reaches through its overridable slot.
    bool FindAirportSiteBase(U2DPoint<long>& site);
    bool FindShoreSite(long classId, long size, U2DPoint<long>& site);
    bool FindCenterSite(long classId, U2DPoint<long>& site);
    bool FindGranarySite(U2DPoint<long>& site);
    bool FindProductionSite(long classId, U2DPoint<long>& site);
    bool FindWonderSite(long classId, unsigned long margin, U2DPoint<long>& site);
    void CollectSiteTiles(char kind);

    bool OwnsUnitOf(long classId) const;
    bool HasUnitNear(long classId, long x, long y, float d2) const;
    bool HasTowerNear(long x, long y, float d2) const;
    bool HasWallNear(long x, long y, float d2) const;
    bool HasGateNear(long x, long y, float r) const;
    bool HasTownCenterNear(long x, long y, float r) const;
    bool HasAntiAirNear(long x, long y) const;
    bool HasEnemyNear(long x, long y) const;
    bool IsNearAirportEnd(long x, long y, long size, float r) const;

    // The town's production buildings (34, 54, 63, 64, 67, 68, 69, 586), whose sites both the
    // build manager's search and a resource centre's rings find near the town.
    static bool IsProductionBuilding(long classId);
    // The epoch queue of a class (its technology id, an epoch id itself below the epoch count);
    // -1 when the class's epoch lies outside the queues.
    static long EpochOfClass(long classId);
    // The class's technology node in the player's tech tree, or null.
    VHTechTreeNode* NodeOfClass(long classId) const;
    bool HasTownCenter() const { return mTownCenter.mX != kNoHome && mTownCenter.mY != kNoHome; }
    // How many requests hold a reserved cost: what the resource manager was asked to keep.
    long GetReservedCount() const { return mReservedCount; }
    void SetReservedCount(long count) { mReservedCount = count; }

    static constexpr long kNoHome = -10000;

    // What its section holds comes first, so that saving and loading it touch little memory.
    VHCPBuildQueues mRequests;
    U2DPoint<long> mTownCenter{kNoHome, kNoHome};
    uint64_t mNextUpdateTime = 0;
    std::vector<U2DPoint<long>> mShoreTiles;
    std::vector<U2DPoint<long>> mKind4ShoreTiles;
    VHCPCivilizationManager* mCivilizationManager;
    VHComputerPlayer* mPlayer;
    uint64_t mNextCenterIndex = 0;
    uint64_t mNextAssignTime = 0;
    bool mSiteTilesCollected = false;

private:
    // The queues of the section written at `at`, each saved position naming the queue of its
    // epoch; the place behind them.
    unsigned char* SaveQueuesAt(unsigned char* at) const;
    // The `positions` saved queues read from `at` where some hold requests, or some queue does;
    // the place behind them. Apart from ReadAt, whose common case of none stays short.
    [[gnu::noinline]] const unsigned char* ReadQueuesAt(long positions, const unsigned char* at);
    size_t SavedBytesWithRequests(unsigned long major, unsigned long minor) const;
    // The price of a request is kept with the resource manager while it waits: reserved as it
    // enters a queue, released, as it was reserved, when it leaves.
    void Reserve(VHCPBuildRequest& request);
    void Release(const VHCPBuildRequest& request);
    VHCPResourceManager* Resources() const;
    // Pushes a request to the front of its class's queue; the cost stays reserved when `reserved`,
    // else it is reserved now.
    void PushFront(long classId, const U2DPoint<long>& site);
    // Gives back the full cost of a building the player paid for.
    void RefundCost(long classId);
    // A new build goal on the building for the builder, its queue cleared, and action 8017 or the
    // goal's own start action.
    void OrderBuild(VHComplexUnit* builder, VHComplexUnit* building, bool ownStartAction);
    bool BlockTakes(long classId, long x0, long y0, long width, long height);

    long mReservedCount = 0;
    // The blocked tiles of the class searched for, made by the first block test of a search and
    // dropped when the search ends.
    VHCPBlockedTiles mBlocked;
    long mSearchDepth = 0;
    friend class VHCPSiteSearch;
};
