// The computer player's unit manager: it keeps the player's units by class (its registry) and
// trains what the other managers request from the player's buildings while its production switch
// (job 3) is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPBlockIO.h"

class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComplexUnit;
class VHComputerPlayer;
class VHPlayer;
class VHUnit;
class VHCPUMGatherUnitsScreenBase;
class VHTechTreeNode;
class VHUnitClass;

// One production request: how many units of a class are still wanted, and the town (0 any) and
// continent (0 any) whose buildings are to train them.
struct VHCPUMRequest
{
    int64_t mUnitType = 0;
    int64_t mCount = 0;
    int64_t mTownID = 0;
    uint16_t mContinent = 0;
};

class VHCPUnitManager
{
public:
    explicit VHCPUnitManager(VHComputerPlayer* player);
    virtual ~VHCPUnitManager();

    // ---- The registry: a counted reference on each of the player's units by class, in the order
    // they came, land buildings by their distance from the town centre once it is set. A class's
    // list stays, perhaps empty, until ReleaseUnits.
    // A new unit of the player (not one without a complex part, a projectile, bomb or missile, nor
    // a path marker) joins its class's list once; a unit that is not a land building is one of
    // those in production coming in.
    void UnitAdded(VHComplexUnit* unit);
    // A lost unit leaves its list; a lost built land building orders again the units it had
    // queued and was training, at its town and continent, and an epoch advance it was making is
    // scheduled again.
    void UnitLost(VHComplexUnit* unit);
    // The class's list, or null when no unit of it was ever registered.
    const std::deque<VHComplexUnit*>* GetUnits(long unitType) const;
    // The number of registered units of the class.
    long GetCount(long unitType) const;
    // The player's living citizens, and those of them on the map, not carried, whose current goal
    // is none or gathering; both in the player's unit order.
    void GetCitizens(std::vector<VHComplexUnit*>& list) const;
    void GetIdleCitizens(std::vector<VHComplexUnit*>& list) const;
    // Whether the citizen is one that GetIdleCitizens lists: complete, idle or gathering.
    bool IsCitizenAvailable(const VHComplexUnit* citizen) const;
    // The player's workers: its fishing boats of the epoch and its citizens of classes 480 and 32.
    long GetNumWorkers() const;
    // Whether a living unit of the class stands unfinished.
    bool HasUnfinished(long unitType) const;
    // The idle citizen nearest to the tile (squared tile distance, the lower id on a tie) to build
    // the class there, or to work on the unit; null when none is idle.
    VHComplexUnit* FindBuilderForTile(const U2DPoint<long>& tile, long unitType) const;
    VHComplexUnit* FindBuilderForTarget(VHUnit* target, long unitType) const;
    // The first citizen (id order) with a build goal on an unfinished site that the site's tests
    // find taken; null when none.
    VHComplexUnit* FindStalledBuilder() const;
    // Requests of units whose epoch has passed, and requests for a later epoch: the least form's
    // requests are all of the current epoch.
    void DropObsoleteRequests(long epoch) { (void)epoch; }
    bool HasLaterEpochRequests() const { return false; }
    // Adds a request for count more units of the class at the town and continent and reserves
    // their price with the resource manager; a request of the class grows and keeps its own town
    // and continent. A class without a technology, or whose node the player's tree lacks, has
    // nothing reserved.
    void RequestUnits(long unitType, long count, int64_t townID, uint16_t continent);
    // Takes up to count units off the requests of the class at the town and continent, releasing
    // their reservation, and what is still left from the queues of the player's buildings that
    // produce the class (producers in the node's order, each class's buildings in registry order,
    // first entries first); true when the whole count was cancelled.
    bool CancelRequest(long unitType, unsigned long count, int64_t townID, uint16_t continent);
    // Whether a request of the class waits; whether one of the player's buildings that produce
    // the class trains it now or holds it in its queue.
    bool IsRequested(long unitType) const;
    bool IsInProduction(long unitType) const;
    // The units still requested of the class.
    long GetRequested(long unitType) const;
    // Feeds a counting screen with the player's units and the requests (the screen's switches
    // choose what it counts).
    void GatherUnits(VHCPUMGatherUnitsScreenBase& screen) const;
    // The player's units join the registry in the player's order (SetActive on, and Restore of
    // an active player), its citizens also joining the resource manager as idle gatherers; or the
    // registry lets go of all of them (SetActive off).
    void AddAllUnits();
    void ReleaseUnits();
    void Reset();
    // While the production switch is on: each request in order tries to start one unit in a
    // building of the player that produces it.
    virtual void Update(unsigned long now);
    // A completed building: the least form trains in any of the player's producers and has
    // nothing to balance. A new epoch: the least form keeps no obsolete lists to retire.
    virtual void BalanceProduction(VHComplexUnit* building);
    virtual void RetireObsoleteUnits();
    // Queues one unit of the request in a complete, idle building that produces it; true when
    // one was queued.
    bool StartProduction(VHCPUMRequest& request, bool& started);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing; Restore, once every unit is loaded, has nothing to repair in this form.
    // Its production switch, whether it holds its units, then its requests (a u32 count and per
    // request the s32 unit type and count).
    ESResult Save(FSFile& file) const;
    ESResult Load(FSFile& file);
    ESResult Save(unsigned long, unsigned long, FSFile& file) const { return Save(file); }
    ESResult Load(unsigned long, unsigned long, FSFile& file) { return Load(file); }
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(VHCPBlockWriter& out) const;
    void Read(VHCPBlockReader& in, bool apply);
    void Save(unsigned long, unsigned long, VHCPBlockWriter& out) const { Save(out); }
    void Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply) { Read(in, apply); }
    // The block: two switches, then a count of requests of a unit type and a count each; more
    // requests than kMostRequests is a damaged block.
    static constexpr size_t kFlagBytes = 2;
    static constexpr size_t kRequestBytes = 2 * sizeof(int32_t);
    static constexpr uint32_t kMostRequests = 4096;
    size_t SavedBytes() const
    {
        return kFlagBytes + sizeof(uint32_t) + mRequests.size() * kRequestBytes;
    }
    // The block written at `at` (SavedBytes) and read from bytes known to hold it, its count
    // checked, for a section that makes or takes room for it with others; each gives the place
    // behind it.
    unsigned char* SaveAt(unsigned char* at) const
    {
        VHCPPutFlagAt(at, mProductionEnabled);
        VHCPPutFlagAt(at + 1, mHoldsUnits);
        VHCPPutU32At(at + 2, static_cast<int64_t>(mRequests.size()));
        at += kFlagBytes + sizeof(uint32_t);
        for (const VHCPUMRequest& request : mRequests) {
            VHCPPutU32At(at, request.mUnitType);
            VHCPPutU32At(at + sizeof(int32_t), request.mCount);
            at += kRequestBytes;
        }
        return at;
    }
    const unsigned char* ReadAt(const unsigned char* at)
    {
        mProductionEnabled = VHCPFlagAt(at);
        mHoldsUnits = VHCPFlagAt(at + 1);
        const uint32_t count = VHCPU32At(at + 2);
        at += kFlagBytes + sizeof(uint32_t);
        mRequests.clear();
        for (uint32_t i = 0; i < count; ++i, at += kRequestBytes) {
            const VHCPUMRequest request{VHCPS32At(at), VHCPS32At(at + sizeof(int32_t)), 0, 0};
            if (IsLoadableRequest(request))
                mRequests.push_back(request);
        }
        return at;
    }
    long Restore(unsigned long major, unsigned long minor);
    // Whether a saved request is taken back on loading: its class is in the class table and has
    // a technology, and its count is below kLoadedCountLimit; the others are read and dropped.
    static constexpr int64_t kLoadedCountLimit = 300;
    static bool IsLoadableRequest(const VHCPUMRequest& request);

    VHComputerPlayer* mPlayer;
    std::map<int64_t, std::deque<VHComplexUnit*>> mUnits; // counted
    // Units whose production was started and that have not come in yet.
    int64_t mInProduction = 0;
    bool mProductionEnabled = false;
    bool mHoldsUnits = true;
    std::vector<VHCPUMRequest> mRequests;
};

// The node of the class's own technology in the player's tree; null without a class or tree,
// and when the class names no technology (an epoch's id, as a class without one holds 0).
VHTechTreeNode* VHCPTechnologyOf(const VHPlayer* player, const VHUnitClass* unitClass);
// Whether the unit is a citizen (categories 6 and 22).
bool VHCPIsCitizenClass(const VHUnitClass* unitClass);
// Whether the unit stands alive, on the map and not carried.
bool VHCPIsLiveUnit(const VHComplexUnit* unit);
// The player's living units on the map and not carried, in ascending unit id order.
void VHCPGetUnitsInIdOrder(const VHPlayer* player, std::vector<VHComplexUnit*>& units);
// The first unit type (ascending) that a producible node of the player's tech tree makes and that
// the test accepts; 0 when none.
long VHCPFirstTrainedClass(const VHPlayer* player, bool (*accepts)(const VHUnitClass*));
