// The computer player's unit manager: it keeps the player's units by class (its registry) and
// trains what the other managers request from the player's buildings; its production switch
// (job 3) lets it top up the player's citizens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "GE2DPoint.h"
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
class VHCPResourceManager;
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
    // The player's citizens: the registered units of the first citizen class 32 and then those
    // of the second citizen class 480, each in registry order, live ones only; and those of them
    // available.
    void GetCitizens(std::vector<VHComplexUnit*>& list) const;
    void GetIdleCitizens(std::vector<VHComplexUnit*>& list) const;
    // Whether the citizen is available: alive, not killed, disabled or detached from the computer
    // player, on the map, with no build job waiting to be resumed, idle or gathering.
    bool IsCitizenAvailable(const VHComplexUnit* citizen) const;
    // The player's workers: its registered fishing boats of the epoch and citizens (classes 480
    // and 32).
    long GetNumWorkers() const;
    // The citizens the player wants: its population limit times its citizen share, rounded to
    // the nearest (ties to even) as a float.
    int64_t GetWantedCitizens() const;
    // Whether a registered unit of the class stands unfinished.
    bool HasUnfinished(long unitType) const;
    // The available citizen nearest to the point's tile (squared tile distance, id order on a
    // tie) able to build the class there: any on a tile of the map's edge, else one in the
    // tile's path area, or for a shore site or the tower one whose continent has a shore tile
    // under the footprint; for a farm not one working a farm. Null when none qualifies. At a tile
    // or at the unit's tile too.
    VHComplexUnit* FindBuilder(const GE2DPoint& point, long unitType) const;
    VHComplexUnit* FindBuilderForTile(const U2DPoint<long>& tile, long unitType) const;
    VHComplexUnit* FindBuilderForTarget(VHUnit* target, long unitType) const;
    // The first citizen (GetCitizens order), not detached, waiting for its site to clear or
    // disabled, whose build goal's unfinished site its tests find taken; null when none.
    VHComplexUnit* FindStalledBuilder() const;
    // Drops the orders of the epochs before `epoch` whose node is valid no later than the epoch
    // before it, with their reservation and the personnel office's slots waiting for them.
    void DropObsoleteRequests(long epoch);
    // Whether an order waits in an epoch after the player's current one.
    bool HasLaterEpochRequests() const;
    // Files an order for count units of the class at the town (0 any) and continent (0 any)
    // under the class's epoch and reserves their price with the resource manager. An order of the
    // class grows and keeps its own town and continent. A new order is filed only when a unit of
    // a producing class is registered, or the build manager was asked for at least one available
    // producer (all of them, cheapest first, leaving out the town centres). A class missing from
    // the table, without a technology or whose node the player's tree lacks is not ordered.
    virtual void RequestUnits(long unitType, long count, int64_t townID, uint16_t continent);
    // Its own body, which the member reaches through its overridable slot.
    void RequestUnitsBase(long unitType, long count, int64_t townID, uint16_t continent);
    // Takes up to count units off the orders of the class at the town and continent, releasing
    // their reservation, and what is still left from the queues of the player's buildings that
    // produce the class (producers in the node's order, each class's buildings in registry order,
    // first entries first); true when the whole count was cancelled.
    bool CancelRequest(long unitType, unsigned long count, int64_t townID, uint16_t continent);
    // Whether an order of the class waits; whether one of the player's buildings that produce
    // the class trains it now or holds it in its queue.
    bool IsRequested(long unitType) const;
    bool IsInProduction(long unitType) const;
    // Orders count fishing boats of the player's epoch when none is on order.
    void RequestFishingBoats(long count);
    // The units still on order of the class.
    long GetRequested(long unitType) const;
    // The order of the class, null when none waits.
    VHCPUMRequest* FindRequest(long unitType);
    const VHCPUMRequest* FindRequest(long unitType) const;
    // Every waiting order, epoch by epoch.
    std::vector<VHCPUMRequest> GetRequests() const;
    // Feeds a counting screen with the registry, class by class in ascending order (unit by unit
    // from each class's last), then the orders of the tree's epochs (each epoch's from its last)
    // and what the player's land buildings train and queue (the screen's switches choose).
    void GatherUnits(VHCPUMGatherUnitsScreenBase& screen) const;
    // The player's units join the registry in the player's order (SetActive on, and Restore of
    // an active player), its citizens also joining the resource manager as idle gatherers; or the
    // registry lets go of all of them (SetActive off).
    void AddAllUnits();
    void ReleaseUnits();
    // Lets go of the registry and drops every order.
    void Reset();
    // While the production switch is on, the citizens missing from the wanted share are ordered
    // (a batch at a time); then, switch on or off, one transport of any epoch is started where
    // the player can afford it, and the orders of the epochs up to the current one are started
    // within the population room, each whole where room and resources allow, else one unit at a
    // time.
    virtual void Update(unsigned long now);
    // A building of a class completed: the entries queued at the registered buildings of its
    // class on its continent are spread again over them and it, without being paid again.
    virtual void BalanceProduction(VHComplexUnit* building);
    virtual void RetireObsoleteUnits();
    // Starts units of the order at once, one at each idle built producer (nothing in training or
    // queued) of its town, else of its continent, else of the continent holding most of them, in
    // registry order, up to the order's count; true with started set to their number when it
    // found one. The order itself is left to the caller.
    virtual bool StartProduction(VHCPUMRequest& request, int64_t& started);
    // Its own body, which the member reaches through its overridable slot.
    bool StartProductionBase(VHCPUMRequest& request, int64_t& started);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing; Restore registers the units of an active player once every unit is loaded.
    // Per saved epoch a u32 count of orders and per order the u32 class and count, the u16
    // continent and the s32 town; a u32 count of ordered classes and per class the u32 class and
    // count; the s32 total ordered; the production switch. Then what a loaded game needs to go on
    // as it would have: the s32 units in production, and the registry's order (a u32 count of
    // classes, per class the u32 class, a u32 count and the units' u32 ids), kept as ids until
    // Restore.
    ESResult Save(FSFile& file) const;
    ESResult Load(FSFile& file);
    // Its own body, which the member reaches through its overridable slot.
    ESResult LoadBase(FSFile& file);
    ESResult Save(unsigned long, unsigned long, FSFile& file) const { return Save(file); }
    ESResult Load(unsigned long, unsigned long, FSFile& file) { return Load(file); }
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes, and fails one whose saved epoch with orders
    // names no epoch of the game.
    void Save(VHCPBlockWriter& out) const;
    void Read(VHCPBlockReader& in, bool apply);
    void Save(unsigned long, unsigned long, VHCPBlockWriter& out) const { Save(out); }
    void Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply) { Read(in, apply); }
    static void Check(VHCPBlockReader& in);
    static constexpr size_t kOrderBytes = 3 * sizeof(uint32_t) + sizeof(uint16_t);
    static constexpr size_t kCountBytes = 2 * sizeof(uint32_t);
    static constexpr size_t kTailBytes = sizeof(int32_t) + 1;
    static constexpr uint32_t kMostRequests = 4096;
    static constexpr uint32_t kMostUnits = 1u << 20;
    size_t SavedBytes() const;
    // The block written at `at` (SavedBytes) and read from bytes the first pass checked, for a
    // section that makes or takes room for it with others; each gives the place behind it.
    unsigned char* SaveAt(unsigned char* at) const;
    const unsigned char* ReadAt(const unsigned char* at);
    long Restore(unsigned long major, unsigned long minor);
    // Whether a saved request is taken back on loading: its class is in the class table and has
    // a technology, and its count is below kLoadedCountLimit; the others are read and dropped.
    static constexpr int64_t kLoadedCountLimit = 300;
    static bool IsLoadableRequest(const VHCPUMRequest& request);
    // The epoch whose orders hold the class's: its technology when that is an epoch advance, else
    // the master tree's epoch of it; -1 for a class missing from the table or outside the epochs.
    static long EpochOfClass(long unitType);

    VHComputerPlayer* mPlayer;
    std::map<int64_t, std::deque<VHComplexUnit*>> mUnits; // counted
    // Units whose production was started and that have not come in yet.
    int64_t mInProduction = 0;
    bool mProductionEnabled = false;
    // The orders, one list per epoch in arrival order, a class's orders under its epoch.
    std::vector<std::deque<VHCPUMRequest>> mRequests;
    // The units ordered and not yet started, by class and in all: kept and saved, read by none.
    std::map<uint64_t, uint64_t> mRequestedCounts;
    int64_t mTotalRequested = 0;
    // A loaded block's registry, class by class in order, as unit ids until Restore.
    std::vector<std::pair<int64_t, std::vector<uint32_t>>> mSavedRegistry;

private:
    // The orders of the epoch, the lists grown to the game's epochs first; null outside them.
    std::deque<VHCPUMRequest>* OrdersOf(long epoch);
    // Whether a producer of the node is registered, or the build manager was asked for one.
    bool HasOrAsksForProducer(const VHTechTreeNode* node);
    // Starts one unit of the order; true when it started.
    bool StartOne(VHCPUMRequest& request);
};

// The node of the class's own technology in the player's tree; null without a class or tree,
// and when the class names no technology (an epoch's id, as a class without one holds 0).
VHTechTreeNode* VHCPTechnologyOf(const VHPlayer* player, const VHUnitClass* unitClass);
// The node of the player's tree that trains the class, and its id in tech; null for a class
// missing from the table, one without a technology, or one whose node the tree lacks.
VHTechTreeNode* VHCPOrderNode(const VHPlayer* player, long unitType, long& tech);
// The resource manager of the computer player's civilization manager, null without one.
VHCPResourceManager* VHCPResourcesOf(const VHComputerPlayer* player);
// Whether the world's map carries the random-map flag "IslandMap".
bool VHCPIsIslandMap();
// Whether the unit is a citizen (categories 6 and 22).
bool VHCPIsCitizenClass(const VHUnitClass* unitClass);
// The two citizen classes (unit types), whose registered units are a player's citizens; a town
// centre training the first makes the second half of the time.
constexpr long kVHCPFirstCitizenClass = 32;
constexpr long kVHCPSecondCitizenClass = 480;
// Whether the unit stands alive, on the map and not carried (VHCPLiveUnits.h walks them).
bool VHCPIsLiveUnit(const VHComplexUnit* unit);
// The player's living units on the map and not carried, in ascending unit id order.
void VHCPGetUnitsInIdOrder(const VHPlayer* player, std::vector<VHComplexUnit*>& units);
// The first unit type (ascending) that a producible node of the player's tech tree makes and that
// the test accepts; 0 when none.
long VHCPFirstTrainedClass(const VHPlayer* player, bool (*accepts)(const VHUnitClass*));
