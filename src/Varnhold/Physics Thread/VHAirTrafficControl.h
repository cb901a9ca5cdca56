// A player's air traffic control of one air traffic kind (1: airport-based planes, 2: carrier-based
// aircraft): every airport has a landing queue and a take-off queue of planes; a landing request
// is accepted only while the airport has room, take-offs leave one after another, and when an
// airport is lost its planes go to the nearest airport with room or are lost with it. It also keeps
// the balance of the player's aircraft: the cargo capacity of its airports against the cargo
// weight (the class's transport size) of its planes. Owned by its player; every queued plane and
// every airport is held by one counted reference. Runs on the simulation thread under the world's
// write lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "ESResult.h"
#include "VHSimulationHost.h"

class FSFile;
class VHComplexUnit;
class VHPlayer;

// A queued plane and its request (1 landing; a take-off keeps the value its requester gave).
struct VHATCItem
{
    VHComplexUnit* mPlane;
    long mRequest;
};

// An airport with its two first-in first-out queues.
struct VHATCAirport
{
    std::deque<VHATCItem> mLanding;
    std::deque<VHATCItem> mTakeoff;
    VHComplexUnit* mAirport = nullptr;
};

// An airport that could take a plane: its squared tile distance and its room.
struct VHATCCandidate
{
    VHComplexUnit* mAirport;
    float mDistanceSquared;
    long mRoom;
    size_t mIndex;
};

class VHAirTrafficControl
{
public:
    VHAirTrafficControl(VHPlayer* player, long kind);
    // Releases every queued plane and every airport.
    virtual ~VHAirTrafficControl();
    VHAirTrafficControl(const VHAirTrafficControl&) = delete;
    VHAirTrafficControl& operator=(const VHAirTrafficControl&) = delete;

    // An airport comes into play (or is enabled again): a new entry with empty queues and its
    // class's cargo capacity joins the maximum weight. An airport already listed changes nothing.
    void AddAirport(VHComplexUnit* airport);
    // An airport leaves play (or is disabled): its planes are sent away and the entry goes.
    void RemoveAirport(VHComplexUnit* airport);
    // A plane's cargo weight joins or leaves the used weight.
    void AddCargoWeight(VHComplexUnit* plane);
    void RemoveCargoWeight(VHComplexUnit* plane);

    // A request of a plane at an airport (1 landing, anything else a take-off): 3 while the
    // planes outweigh the airports (any request but 0) or for an airport without an entry, 7 for
    // a landing without room; 0 when queued.
    ESResult QueueRequest(VHComplexUnit* airport, VHComplexUnit* plane, long request);
    // The plane leaves both queues of the airport.
    void RemovePlane(VHComplexUnit* airport, VHComplexUnit* plane);
    // The plane leaves the take-off queue of the first airport that holds it; whether it did.
    bool RemoveFromTakeoffQueues(VHComplexUnit* plane);
    // Idle planes of a kind leave the airport's take-off queue (0 any; 1 the families 5 and 57;
    // 2 family 20; 3 family 42); whether any did.
    bool ClearAirportQueue(VHComplexUnit* airport, long kind);
    // The length of the airport's take-off queue (0 without an entry).
    unsigned long GetQueueLength(const VHComplexUnit* airport) const;
    // The plane's place from 0 in its home base's landing or take-off queue; -1 when absent.
    long GetQueuePosition(const VHComplexUnit* plane, bool landing) const;
    // The nearest airport with room for the plane while the balance holds; else null.
    VHComplexUnit* FindNearestAirport(VHComplexUnit* plane);
    // The room of a listed airport (0 for one without an entry).
    long GetRoom(const VHComplexUnit* airport) const;
    // Whether a plane of that weight still fits the balance: the maximum at least the used weight
    // plus the weight.
    bool HasRoom(long weight) const;
    // The airports in list order.
    void GetAirports(std::vector<VHComplexUnit*>& airports) const;

    // Overridable: whether a plane of the landing queue has landed.
    static bool IsLandingDone(VHATCAirport& airport, VHComplexUnit* plane);
    static bool IsLandingDoneBody(VHATCAirport& airport, VHComplexUnit* plane);
    bool BlocksTakeoffs(const VHComplexUnit*) const { return false; }

    // Once per tick from the player's update: landings and take-offs of every living airport; a
    // dead airport is lost with its planes.
    void Update();
    // Units replaced by units of another class: queued planes are renamed, or leave when the new
    // unit is no aircraft. The weights are kept by the units' creation and removal.
    void ReplaceUnits(const std::vector<VHPUnitSwap>& swaps);
    long GetChecksum() const;
    void Dump(std::FILE* file) const;

    // The record inside the player's: airports, each with its id and the items of both queues,
    // then both weights. Load keeps ids until RepairPointers and refuses a count that the bytes
    // left cannot hold (9); a failed load leaves the control as it was.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // Resolves the loaded ids: vanished planes are dropped, a vanished airport with its queues.
    ESResult RepairPointers(unsigned long major, unsigned long minor);

    const std::vector<VHATCAirport>& GetAirportEntries() const { return mAirports; }
    long GetKind() const { return mKind; }

    VHPlayer* mPlayer;
    long mKind;
    int32_t mMaxCargoWeight = 0;
    int32_t mUsedCargoWeight = 0;

private:
    struct LoadedAirport
    {
        uint32_t mAirportID;
        std::vector<std::pair<uint32_t, uint32_t>> mItems;
    };

    VHATCAirport* FindEntry(const VHComplexUnit* airport);
    const VHATCAirport* FindEntry(const VHComplexUnit* airport) const;
    long GetRoom(const VHATCAirport& entry) const;
    // Every other airport with room, nearest first (list order between equals).
    void GetCandidates(const VHComplexUnit* from, std::vector<VHATCCandidate>& candidates) const;
    static VHComplexUnit* ChooseCandidate(const std::vector<VHATCCandidate>& candidates,
                                          const VHComplexUnit* plane);
    void UpdateLandings(size_t index);
    void UpdateTakeoffs(VHATCAirport& entry);
    // The lost airport at index: dead planes dropped, capacity taken off, planes sent away, the
    // entry released and removed.
    void LoseAirport(size_t index);
    void SendPlanesAway(VHATCAirport& entry);
    static void DropDeadPlanes(VHATCAirport& entry);
    static void ReleaseQueue(std::deque<VHATCItem>& queue);
    void ReleaseAll();

    std::vector<VHATCAirport> mAirports;
    std::vector<LoadedAirport> mLoaded;
};

// The control of a player for an air traffic kind (1 or 2), made on first use; null for other
// kinds or without a player.
VHAirTrafficControl* VHGetAirTrafficControl(VHPlayer* player, long kind, bool create);
// Deletes a player's controls (the player leaves the function with them).
void VHDeleteAirTrafficControl(VHAirTrafficControl* control);
