// The computer player's personnel office: the clearing house of its military manpower. It keeps a
// pool of the player's units that no group holds, hands new military units to the attack
// commander (the draft) or defers the draft while the moment is wrong, and serves personnel
// requests: an attack subgroup, the exploration or the resource manager asks for units by class
// or for particular units, one slot per unit, and the office fills the slots from its pool or
// orders the missing units from the unit manager. Requests left unfilled for ten minutes of game
// time are cancelled. The combat manager owns the office, ticks it and tells it of the player's
// units. Simulation thread, inside the tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"
#include "VHCPUnitCounters.h"

struct VHPUnitSwap;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHCPPersonnel;
class VHComplexUnit;
class VHComputerPlayer;
class VHUnitClass;

// What the computer player last did with a unit, written into the unit only when it changes.
constexpr int64_t kVHCPStateDraftWaitsForAnalysis = 290000;
constexpr int64_t kVHCPStateExplorer = 290001;
constexpr int64_t kVHCPStateDraftDeferred = 290002;
constexpr int64_t kVHCPStateAssigned = 290003;
constexpr int64_t kVHCPStateDrafted = 290005;
constexpr int64_t kVHCPStateTakenOut = 290006;
void VHCPSetUnitState(VHComplexUnit* unit, int64_t state);

// A slot's wanted unit id when any unit of its class will do; only the low 32 bits are compared.
constexpr uint64_t kVHCPAnyUnit = 0xFFFFFFFFu;
// Ten minutes of game time: how long a request may stay unfilled.
constexpr unsigned long kVHCPRequestLifetime = 600000;
// The time between two updates of the office.
constexpr unsigned long kVHCPPersonnelInterval = 30000;

// Whether the office may hand a unit of the class to the attack commander: a class that is no
// transport. Overridable (computer player).
bool VHCPMayDraft(const VHUnitClass* unitClass);
bool VHCPMayDraftBody(const VHUnitClass* unitClass);

class VHCPPersonnelRequest : public UReferenceCounter
{
public:
    struct Unit
    {
        VHComplexUnit* mUnit = nullptr; // counted
        int64_t mClassID = 0;
        uint64_t mUnitID = kVHCPAnyUnit;
        // A production order was placed for the slot, or a unit was assigned to it.
        bool mRequested = false;
        // Between Load and Restore: the saved id of the slot's unit (kNone for none).
        uint32_t mSavedUnit = kNone;
        static constexpr uint32_t kNone = 0xFFFFFFFFu;
        bool WantsParticular() const { return static_cast<uint32_t>(mUnitID) != kNone; }
    };

    explicit VHCPPersonnelRequest(VHCPPersonnel* personnel) : mPersonnel(personnel) {}
    ~VHCPPersonnelRequest() override;
    VHCPPersonnelRequest(const VHCPPersonnelRequest&) = delete;
    VHCPPersonnelRequest& operator=(const VHCPPersonnelRequest&) = delete;

    // Releases the slots' units, then one slot per class id and one per unit id, each list taken
    // from its last element to its first; the created time is now.
    void Setup(int64_t id, const std::vector<int64_t>& classIDs,
               const std::vector<uint64_t>& unitIDs);
    // Into the last empty slot that wants this particular unit, else the last empty slot of its
    // class; true when a slot took it.
    bool TryAssign(VHComplexUnit* unit);
    // The slot holding the unit lets it go and is erased; true when one held it.
    bool Remove(VHComplexUnit* unit);
    // The slot holding the old unit takes the new one and its class; true when one held it.
    bool Replace(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);
    // The last slot's unit leaves its area groups (a draftable class) and the slot goes; callers
    // take the unit first.
    void PopSlot();
    // Gives the living units back to the office and empties the slots.
    void ReleaseAll();
    // Cancels the production orders of the empty class slots and erases those slots; the
    // request then takes no new units.
    void Cancel();
    // Erases up to n empty slots of the class, last first; the number erased.
    long ReleaseOfType(int64_t classID, long n);
    void UpdateFill();
    // Releases the slots' units and empties the slots; the counts stay.
    void Clear();
    bool IsEmpty() const { return mUnits.empty(); }
    bool IsFull() const { return mFill == 1.0f; }
    int64_t GetPopulation() const;
    // With a position, the town nearest to it first.
    int64_t GetTownID();
    void TakeNearestTown();

    // ---- Saved form: the slots (a u32 count; per slot the unit's id, the class, the wanted id,
    // a flag), the fill (float), the id, the continent (u16), the town, the position, the created
    // and the expiry time (not held by versions up to 0.221). Read keeps the units' ids until
    // Restore.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    // The bytes of one slot and of the fields behind the slots.
    static constexpr size_t kSlotBytes = 3 * sizeof(uint32_t) + 1;
    static constexpr size_t kFieldBytes =
        sizeof(float) + sizeof(int32_t) + sizeof(uint16_t) + 5 * sizeof(int32_t);
    static constexpr uint32_t kMostSlots = 4096;
    long Restore(unsigned long major, unsigned long minor);

    std::vector<Unit> mUnits;
    U2DPoint<long> mPosition;
    VHCPPersonnel* mPersonnel;
    float mFill = 0.0f;
    uint16_t mContinent = 0;
    int64_t mTownID = 0;
    unsigned long mCreatedTime = 0;
    unsigned long mExpireTime = 0xFFFFFFFFu;
    int64_t mFilled = 0;
    int64_t mID = 0;

private:
    // mFilled over the slots, or `empty` without slots.
    void SetFill(float empty);
};

// Counts the production orders of one class and records the town and continent of the last.
class VHCPUGatherUnitsOfTypeAndTownAndContinent : public VHCPUMGatherUnitsScreenBase
{
public:
    explicit VHCPUGatherUnitsOfTypeAndTownAndContinent(int64_t classID)
        : VHCPUMGatherUnitsScreenBase(false, true, false), mClassID(classID)
    {}
    bool CountUnits(VHUnitClass*, std::deque<VHComplexUnit*>*) override { return false; }
    bool CountUnit(VHComplexUnit*) override { return false; }
    bool CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request) override;
    void Clear();

    int64_t mClassID;
    uint16_t mContinent = 0;
    int64_t mTownID = 0;
};

class VHCPPersonnel
{
public:
    explicit VHCPPersonnel(VHComputerPlayer* player) : mPlayer(player) {}
    virtual ~VHCPPersonnel();
    VHCPPersonnel(const VHCPPersonnel&) = delete;
    VHCPPersonnel& operator=(const VHCPPersonnel&) = delete;

    // ---- Requests. A request is registered under its id and held by the office and by the
    // caller, who drops its reference when done (ReleaseRequest gives the units back).
    VHCPPersonnelRequest* GetRequest(int64_t id) const;
    // With two references, not registered.
    VHCPPersonnelRequest* NewRequest();
    VHCPPersonnelRequest* NewContinentRequest(const std::vector<int64_t>& classIDs,
                                              const std::vector<uint64_t>& unitIDs,
                                              uint16_t continent);
    VHCPPersonnelRequest* NewTownRequest(const std::vector<int64_t>& classIDs,
                                         const std::vector<uint64_t>& unitIDs, int64_t townID,
                                         const U2DPoint<long>& position);
    void SubmitRequest(VHCPPersonnelRequest* request) { FillRequest(request); }
    // Fills the slots from the pool (particular units also from the world) and orders one unit
    // of each empty class slot the pool cannot fill.
    void FillRequest(VHCPPersonnelRequest* request);
    void ReleaseRequest(int64_t id);
    // Up to n empty slots of the class, across the requests in id order.
    void ReleaseOfType(int64_t classID, long n);
    bool RemoveFromRequests(VHComplexUnit* unit);
    void RequestProduction(int64_t classID, int64_t townID, uint16_t continent);

    // ---- Units.
    // A new unit of the player: into an open request, else the pool; then the draft.
    // Overridable (computer player).
    void AddNewUnit(VHComplexUnit* unit);
    static void AddNewUnitBody(VHCPPersonnel* personnel, VHComplexUnit* unit);
    void ReturnUnit(VHComplexUnit* unit);
    // Into an open request, without a draft; true when one took it.
    bool OfferUnit(VHComplexUnit* unit);
    // Hands the unit to the attack commander, or defers the draft.
    bool DraftUnit(VHComplexUnit* unit);
    void DraftDeferred();
    bool RemoveUnit(VHComplexUnit* unit);
    void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);

    // Cancels the expired requests and sends the pool's loaded transports to unload.
    void Update(unsigned long now);

    // ---- Upkeep (VHCPPersonnelUpkeep.cpp).
    // At the population limit, with transports wanted, kills citizens or other units to make
    // room; a citizen surplus is killed at any population. Overridable (computer player).
    void KillUnitsForMilitary();
    static void KillUnitsForMilitaryBody(VHCPPersonnel* personnel);
    // In a new epoch: kills the obsolete units of the retired classes that some human player
    // does not see.
    void RetireObsoleteUnits();
    // Sends a loaded transport to put its cargo ashore on a continent nearby; true when it went.
    bool UnloadTransport(VHComplexUnit* unit);
    bool IsDue(unsigned long now) const { return now >= mNextUpdateTime; }
    void ClearAll();

    // The units of the class in the pool, in pool order.
    long CountInPool(int64_t classID) const;
    bool InPool(const VHComplexUnit* unit) const;

    // ---- Saved form: the pool (a u32 count; per entry the class and the unit's id, in key
    // order), the requests (a u32 count; per request its id and its form, in id order), the next
    // request id, the deferred ids (a u32 count and each id, ascending). Read all or nothing
    // (VHCPBlockIO.h); each count is bounded by the bytes left. Restore, once every unit is
    // loaded, turns the saved ids into units and drops those that have gone.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    virtual long Restore(unsigned long major, unsigned long minor);
    // The office as a loaded block holds it before Restore, for blocks made by hand: a pooled
    // unit by its saved id, and a registered request (the office's reference only) of a slot of
    // the class with the saved unit and a slot wanting the particular unit.
    void TakeSavedEntry(int64_t classID, uint32_t unit);
    VHCPPersonnelRequest* TakeSavedRequest(int64_t classID, uint32_t unit, uint64_t wanted);
    static constexpr uint32_t kMostEntries = 1u << 20;
    static const char* const sData;

    // Pool entries: the class id and the unit (counted), or, between Read and Restore, no unit
    // and the saved id.
    struct PoolEntry
    {
        VHComplexUnit* mUnit = nullptr;
        uint32_t mSavedUnit = VHCPPersonnelRequest::Unit::kNone;
    };
    std::multimap<int64_t, PoolEntry> mPool;
    std::map<int64_t, VHCPPersonnelRequest*> mRequests; // counted
    std::set<uint64_t> mDeferredDrafts;
    VHComputerPlayer* mPlayer;
    int64_t mNextRequestID = 0;
    unsigned long mNextUpdateTime = 0;
    bool mDrafting = false;

private:
    // Made, set up, filled and registered, with the caller's reference.
    VHCPPersonnelRequest* NewPlacedRequest(const std::vector<int64_t>& classIDs,
                                           const std::vector<uint64_t>& unitIDs, uint16_t continent,
                                           int64_t townID, const U2DPoint<long>& position);
    void RegisterRequest(VHCPPersonnelRequest* request);
    void EraseFromPool(std::multimap<int64_t, PoolEntry>::iterator entry);
    // Into the first open request (id order) that takes it; true when one did.
    bool OfferToRequests(VHComplexUnit* unit);
    void AddToPool(VHComplexUnit* unit);
    bool IsOwnUnit(const VHComplexUnit* unit) const;
    void ReleaseFromAreaGroups(VHComplexUnit* unit);
};

// Permutes the values in place by an order that depends only on their number and the seed.
template <class T>
void PermuteValues(std::vector<T>& values, long seed)
{
    const long n = static_cast<long>(values.size());
    if (n < 2)
        return;
    long i = seed % n;
    long k = n;
    for (; k >= 2; k -= 2) {
        if (k - 1 != i)
            std::swap(values[static_cast<size_t>(k - 1)], values[static_cast<size_t>(i)]);
        const long j = n - 1 - i;
        if (k - 2 != j)
            std::swap(values[static_cast<size_t>(k - 2)], values[static_cast<size_t>(j)]);
        i = (2 * j + 1) % n;
    }
    if (k == 1 && i != 0)
        std::swap(values[0], values[static_cast<size_t>(i)]);
}

// A unit of the world by id, when it is a complex unit.
VHComplexUnit* VHCPComplexUnitByID(uint64_t id);
// The class id of a unit (0 without a class).
int64_t VHCPClassIDOf(const VHComplexUnit* unit);
