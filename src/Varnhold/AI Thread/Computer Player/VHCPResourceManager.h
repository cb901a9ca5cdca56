// The computer player's resource manager: it keeps, per resource (2 food to 6 iron), the amount
// still needed, and sends the player's idle citizens to gather the kind most needed while the
// player gathers: at the nearest resource of the kind, or, for stone, gold and iron whose nearest
// resource is full, at its resource centres, the farthest active one first. Its settlement switch (job 1) lets it build settlements for
// resource sites: a citizen gathering far from every drop site raises one at its resource.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComplexUnit;
class VHComputerPlayer;
class VHTechTreeNode;
class VHUnit;

class VHCPResourceManager
{
public:
    explicit VHCPResourceManager(VHComputerPlayer* player);
    virtual ~VHCPResourceManager();
    VHCPResourceManager(const VHCPResourceManager&) = delete;
    VHCPResourceManager& operator=(const VHCPResourceManager&) = delete;

    // Lower and raise the amount of a resource still needed (resources 2 to 6; an amount of 0
    // changes nothing).
    void Spend(long resource, long amount);
    void Earn(long resource, long amount);
    int64_t GetNeeded(long resource) const;
    // Amounts per resource, indexed by the resource (2 to 6; the others stay 0).
    using Costs = std::array<int64_t, 7>;
    // The price of count units of a technology for the player from a citizen; nothing for no
    // node.
    Costs GetCosts(VHTechTreeNode* node, long count) const;
    // What is still needed rises and falls by the amounts.
    void Reserve(const Costs& costs);
    void Release(const Costs& costs);
    // Reserve and release the price of count units of a technology as it is now.
    void AddCosts(VHTechTreeNode* node, long count);
    void RemoveCosts(VHTechTreeNode* node, long count);
    // The resource of the kind to send a gatherer to from the player's resource centres, walked
    // from first to last (from last to first when `reverse`): the first active centre's first
    // resource of the kind with some left, on a tile the player has seen, with room for another
    // gatherer (the player's limit per resource), not on deep water, with no enemy near it (the
    // build manager's test), more than 10 tiles from every area of a player allied toward this
    // one and, with a unit given, on the unit's land continent. Null when no centre passes.
    VHUnit* FindResourceTarget(long kind, VHComplexUnit* unit, bool reverse) const;
    // Its own body, which the member reaches through its overridable slot.
    VHUnit* FindResourceTargetBase(long kind, VHComplexUnit* unit, bool reverse) const;
    // A gathering citizen looking for a drop site raises a settlement (class 43) at its resource
    // when none serves it within the centre radius (a land citizen's nearest one across the
    // water does not), with the settlement switch and the player's build switch on, none queued,
    // a forest of 5 tiles or more for wood, no animal, a site within the radius of the resource
    // (the citizen's wood site, else its resource centre's) and no town centre within three
    // quarters of it. True when the settlement was placed and the citizen sent to raise it.
    bool BuildSettlementFor(VHComplexUnit* citizen);
    // Its own body, which the member reaches through its overridable slot.
    bool BuildSettlementForBase(VHComplexUnit* citizen);
    void Reset();
    // The first update starts the clocks; then, while the player gathers, the wanted counts every
    // 5 s, the assignment every 10 s and, unless the map is revealed or the player does not
    // explore, the requeue every 15 s, each once its time has come.
    virtual void Update(unsigned long now);
    // A citizen that finished its goals leaves its list and, with no goal queued, stands idle
    // (kind 0); swapped units leave their lists, and a new one that gathers joins its kind's.
    virtual void AddIdleGatherer(VHComplexUnit* citizen);
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);

    // ---- The ferries (VHCPResourceManagerFerry.cpp). Asks the personnel office for a transport
    // of the class the civilization manager chooses: a free one is detached from the computer
    // player (state 290007) and ferries the gatherers to the resource, and the next island
    // expansion is timed; without one a transport is ordered while the player has at most 3 of
    // the class and none is on order or in training.
    void RequestFerry(const std::vector<VHComplexUnit*>& gatherers, VHUnit* resource);
    // The transport's goals become: load as many of the gatherers as it has room for (in list
    // order, by the first one's size), then unload them at the resource, where each gathers.
    // False, nothing given, when the transport cannot unload there.
    bool FerryGatherers(const std::vector<VHComplexUnit*>& gatherers, VHComplexUnit* transport,
                        VHUnit* resource);
    // A transport done with its goal: a load goal lets its citizens stand idle (unloading what
    // it carries at its meeting tile when it has come there) and the transport's goals go; a
    // detached transport still carrying units after an unload tries the unload again.
    virtual void TransportIdle(VHComplexUnit* transport);

    // ---- The gatherers, per resource kind (0 idle or not yet sorted, 2 food to 6 iron): a unit
    // stands in at most one list, which holds a counted reference on it.
    void AddGatherer(VHComplexUnit* unit, long kind);
    void RemoveGatherer(VHComplexUnit* unit);
    // The gatherers wanted per kind from what is still needed: the needs made none below 0
    // together, each kind's share of the gatherers (rounded, ties to even), no food past the
    // epoch standard epoch 13 maps to, stone, gold and iron at most the player's limit per
    // resource for each of them in its resource centres, and one for a need that rounds to none.
    // False (nothing changed) without gatherers or needs; otherwise whether a count changed.
    bool UpdateWantedGatherers();
    // A citizen lost: it leaves the gatherers, and unless it was on its way into a garrison the
    // price of a replacement becomes need.
    void CitizenLost(VHComplexUnit* citizen);
    // The first update: the drop-site classes per resource, and the clocks of the wanted counts,
    // the assignment and the requeue started.
    void Start(unsigned long now);

    // ---- The assignment (VHCPResourceManagerAssign.cpp), run by Update every 10 s of game time;
    // AssignGatherers and the five searches and sends with a Base body are overridable (computer
    // player): each forwards through its slot to its own body.
    // every 15 s spent animals and fish leave their lists and idle citizens are unsorted again.
    // Reads the map's forests (nearest the home tile first), nature's harmless huntable animals
    // (nearest first) and its fish again. Refresh is the same.
    void RefreshResources();
    void Refresh() { RefreshResources(); }
    // Citizens standing idle (the default action, no goal queued) go back to the unsorted list.
    void RequeueIdleGatherers();
    // One pass: the unsorted gatherers that gather join their kinds' lists; the idle citizens
    // are sent where the wanted counts lack gatherers (food at farms, animals and food sources,
    // wood at the nearest forest, minerals at the resource centres), the ones left to gold,
    // iron, stone or wood, and idle fishing boats to fish by their docks.
    virtual void AssignGatherers();
    void AssignGatherersBase();
    void AssignIdleGatherers(std::deque<VHComplexUnit*>& idle);
    void AssignIdleBoats(std::deque<VHComplexUnit*>& boats);
    // Whether the player fishes: it owns a dock, where its fishing boats bring their catch.
    bool IsFishing() const;
    // A tree of the first forest (nearest home) on the unit's continent; a one-tile forest only
    // for a batch of at most 7.
    virtual VHUnit* FindForestTarget(long count, VHComplexUnit* unit);
    VHUnit* FindForestTargetBase(long count, VHComplexUnit* unit);
    // The first resource centre's food source (class 55) on the right continent that has room,
    // within (2r)^2 of home when near, else (6r)^2; the search ends at the first one not seen.
    virtual VHUnit* FindFarm(bool needDropSite, bool near, VHComplexUnit* unit);
    VHUnit* FindFarmBase(bool needDropSite, bool near, VHComplexUnit* unit);
    // Complete farms with no gatherer, and unfinished farms, of the unit manager's registry.
    void GetIdleFarms(size_t count, std::vector<VHComplexUnit*>& out) const;
    virtual void GetUnfinishedFarms(size_t count, std::vector<VHComplexUnit*>& out) const;
    void GetUnfinishedFarmsBase(size_t count, std::vector<VHComplexUnit*>& out) const;
    // Huntable animals near a town centre of the player (within (2r)^2 when near, else (6r)^2).
    virtual void FindMines(size_t count, bool near, std::vector<VHComplexUnit*>& out);
    void FindMinesBase(size_t count, bool near, std::vector<VHComplexUnit*>& out);
    VHComplexUnit* FindNearestTownCenter(const VHUnit* unit) const;
    VHComplexUnit* FindNearestDock(const VHUnit* unit) const;
    // The nearest fish to the dock with room, preferring one away from every own dock. The fish
    // are sorted by their distance to the dock's tile only when they were not sorted by that tile
    // since they were last read (the order is a full key, so sorting again would give the same);
    // `mSortFishEachCall` sorts them at every call.
    VHUnit* FindFish(const VHUnit* dock);
    // Gives a gatherer its gather goal at the resource (nothing across the water).
    virtual void SendToGather(VHComplexUnit* unit, VHUnit* resource, VHUnit* storage);
    void SendToGatherBase(VHComplexUnit* unit, VHUnit* resource, VHUnit* storage);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing: the drop-site classes per kind, the needs, the wanted counts, the resource
    // flags, the started and settlement switches and the four clocks as differences from the
    // game time. Restore, once every unit is loaded, takes the gatherers back into their lists
    // and makes the clocks game times again: a loaded game goes on with its clocks.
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
    long Restore(unsigned long, unsigned long);
    // The clocks of a block read and not restored (differences from the game time at saving)
    // become game times again from now, as Restore makes them; one overdue at saving is due at
    // once. The running state a save keeps behind its block takes its clocks this way. With
    // `keepOverdue` an overdue clock keeps its time in the past, so that a state saved and taken
    // back at once (a failed load putting the state before it back) is the same to the byte.
    void TakeSavedClocks(const VHCPResourceManager& loaded, bool keepOverdue = false);
    // The bytes of the block as it would be written now.
    size_t SavedBytes() const;
    // The block written at `at` (SavedBytes of room), and read from bytes a Check passed; each
    // gives the place behind it.
    unsigned char* SaveAt(unsigned char* at) const;
    const unsigned char* ReadAt(const unsigned char* at);
    // Passes over a block, failing the reader when a count exceeds the bytes left.
    static void Check(VHCPBlockReader& in);
    // ---- The gatherer lists' order and the fishing-boat clock, in a block of their own behind
    // the computer player's own fields: each kind's list as a count and its units' ids, then the
    // clock as a difference from the game time. Read keeps the ids apart; Restore takes the
    // player's units back into the lists in the saved order (without this block it takes the
    // gathering citizens in unit order), so that a loaded game goes on sending the same
    // gatherers as the saving game.
    size_t GatherersSavedBytes() const;
    void SaveGatherers(VHCPBlockWriter& out) const;
    static void CheckGatherers(VHCPBlockReader& in);
    void ReadGatherers(VHCPBlockReader& in, bool apply);
    // After every manager's Restore (the unit manager's sorts every citizen again).
    void RestoreGatherers();

    static constexpr long kFirstResource = 2;
    static constexpr long kLastResource = 6;
    static constexpr size_t kKinds = kLastResource + 1;
    static_assert(std::tuple_size<Costs>::value == kKinds);
    // More drop-site classes than this in one saved list means a damaged block.
    static constexpr uint32_t kMostClasses = 1u << 16;

    VHComputerPlayer* mPlayer;
    bool mSettlementEnabled = false;
    int64_t mNeeded[kKinds] = {};
    std::vector<uint64_t> mDropSiteClasses[kKinds];
    std::deque<VHComplexUnit*> mGatherers[kKinds];
    uint64_t mWantedGatherers[kKinds] = {};
    uint64_t mNextFishingBoatTime = 0;
    uint64_t mSpareTime = 0;
    uint64_t mNextWantedTime = 0;
    uint64_t mNextAssignTime = 0;
    uint64_t mNextRequeueTime = 0;
    bool mResourceFlags[kKinds] = {};
    bool mStarted = false;
    // The gatherers' ids read from a saved game, per kind, until Restore.
    std::vector<uint32_t> mSavedGatherers[kKinds];
    bool mGatherersLoaded = false;
    // Read by RefreshResources, not saved: forest ids, animals and fish (counted references).
    std::vector<uint16_t> mForests;
    std::vector<VHComplexUnit*> mAnimals;
    std::vector<VHUnit*> mFish;
    // Whether `mFish` stands sorted by the distance to a tile and which, and the switch of the
    // form that sorts at every call (for a benchmark's comparison).
    bool mFishSorted = false;
    U2DPoint<long> mFishSortedAt{0, 0};
    bool mSortFishEachCall = false;

private:
    void ReleaseNature();
    // Animals and fish that died or have nothing left leave their lists (the others keep their
    // order) and are released.
    void DropSpentNature();
    // The player's unit a saved gatherer id names, null for none.
    VHComplexUnit* SavedGatherer(uint32_t id) const;
    bool IsGatherer(const VHComplexUnit* unit) const;
    // The sends of one target kind: while sends remain, one gatherer to the target while it has
    // room, else a new search. The number sent.
    template <typename Search>
    long SendWhileRoom(std::deque<VHComplexUnit*>& idle, long sends, Search search);
    // Up to `sends` idle citizens off the home continent (in queue order) are sent to a target
    // of the kind on their own continent; the idle queue keeps those at home first, then the
    // others away from home that were not sent. The number sent.
    long SendAwayFromHome(std::deque<VHComplexUnit*>& idle, uint16_t homeContinent, long kind,
                          long sends);
    // Citizens that hold a gather goal for a resource on another land continent and no goal that
    // would carry them there (a ferry left without them) drop their goals and stand idle among the
    // unsorted gatherers, so that the pass sends them again. The number released.
    long ReleaseStrandedGatherers();
    // Whether the resource has fewer gatherers than the player's limit per resource.
    bool HasRoom(VHUnit* resource) const;
    // Whether a player whose stance toward this one is allied has an area whose hull comes
    // within 10 tiles of the tile.
    bool IsNearAlliedArea(const U2DPoint<long>& tile) const;
};
