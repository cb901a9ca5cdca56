// The computer player's wall manager: from the second epoch on it walls each of its towns against
// every enemy. For a town and an enemy it asks the path manager for the route the enemy would take
// from its centre to the town, looks along that route for a stretch where a wall closes the gap
// between natural obstacles, picks the nearest affordable stretch and has builders lay the wall
// through the game's own wall order; when the last piece of the wall stands it fits a gate into
// it through the gate order. It runs inside the computer player's update only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "RTSMapTileRun.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHAutoPathRequest;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHCPCivilizationManager;
class VHComputerPlayer;
class VHComplexUnit;
class VHPlayer;
class VHTechTreeNode;

// One queued plan: the town to wall (counted) against the enemy player (not counted). A loaded
// plan holds the town's id until Restore.
struct VHCPWMWall
{
    VHComplexUnit* mTown = nullptr;
    VHPlayer* mEnemy = nullptr;
    uint32_t mSavedTown = 0xFFFFFFFFu;
    uint32_t mSavedEnemy = 0;
};

// One row of the stretch sizes: the part of the route searched (from and to, as fractions of its
// tiles from the town) and the width of the cross lines.
struct VHCPWMWallSize
{
    float mFrom = 0.0f;
    float mTo = 0.0f;
    int64_t mWidth = 0;
};

class VHCPWallManager
{
public:
    explicit VHCPWallManager(VHComputerPlayer* player);
    virtual ~VHCPWallManager();
    VHCPWallManager(const VHCPWallManager&) = delete;
    VHCPWallManager& operator=(const VHCPWallManager&) = delete;

    virtual void Update(unsigned long now);
    // The player's land buildings and wall pieces (classes of the wall set, unit set 9, other
    // than the towers of types 461 to 466 and 47) gained and lost (the flag set: nothing is done).
    void UnitAdded(VHComplexUnit* unit);
    void UnitLost(VHComplexUnit* unit, bool flag);
    // A replaced foundation is replaced in the list of the wall being built.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);
    // A finished building: a capitol or town centre gets its plans queued; the last finished
    // foundation of the wall being built gets the gate (FitGate).
    void AddGates(VHComplexUnit* unit);
    // Whether the foundation is one of the wall being raised.
    bool HoldsFoundation(const VHComplexUnit* unit) const;
    // Queues one plan per enemy with a centre for the town, the nearest enemy served first.
    void AddWalls(VHComplexUnit* town);
    // A wall of the class from one tile to another, laid by ceil(distance / 10) builders near
    // the start (or the first tile of its line in whose path area a builder can work); with
    // `collect` its foundations make the wall that gets the gate.
    void BuildWall(const U2DPoint<long>& from, const U2DPoint<long>& to, long classId,
                   bool collect);
    // The builders of a wall between the two tiles: a tenth of its length rounded up, at least 1.
    static long BuildersFor(const U2DPoint<long>& from, const U2DPoint<long>& to);
    void StartNextWall();
    // The stretch across the route of the finished request for the size row of the attempt;
    // true with mRunStart and mRunEnd set.
    bool PlanWall();
    // The first affordable run in OrderRuns' order for the town and the attempt's width.
    bool ChooseRun(const std::vector<RTSMapTileRun>& runs, U2DPoint<long>& start,
                   U2DPoint<long>& end);
    // The runs nearest the town first, by bands of the squared distance of their middle tiles
    // (each band as wide as the width squared, so that runs of nearly one distance fall together);
    // within a band the shorter line first, then the list's order. A full key: every machine
    // orders alike.
    static void OrderRuns(const std::vector<RTSMapTileRun>& runs, const U2DPoint<long>& town,
                          int64_t width, std::vector<RTSMapTileRun>& sorted);
    // The affordable run nearest a gate of the player, else nearest the home tile.
    bool ChooseRunNearGates(const std::vector<RTSMapTileRun>& runs, U2DPoint<long>& start,
                            U2DPoint<long>& end);
    // A land building near the line (other than the player's own wall pieces on it) blocks it.
    bool IsPathBlocked(const std::vector<U2DPoint<long>>& tiles) const;
    bool IsRunClear(const U2DPoint<long>& start, const U2DPoint<long>& end, bool skipTownTest,
                    bool skipPathTest) const;
    // The route ends next to the town's sub-sector, not behind a gate.
    bool IsPathUsable() const;
    // The first of the tiles whose wall piece takes a gate, with the orientation that fits.
    bool FindGate(const std::vector<U2DPoint<long>>& tiles, long& orientation, size_t& index) const;
    bool IsRequestDone() const;
    void ClearRequest();
    void Clear();
    void Reset() { Clear(); }
    // The size rows, filled on the first update from the map and the number of computer players.
    void FillSizes();
    // The player's capitol (class 41), else its first unit, else null; in id order.
    static VHComplexUnit* GetCenter(const VHPlayer* player);

    // ---- Its record in the saved game, inside the civilization manager's section. The record
    // opens with kRecordMark, which tells it from the older record that held only the gate tile
    // (two s32, still read); then: u32 plans and per plan u32 town id and u32 enemy index; u32
    // foundations and their u32 ids; the gate tile, the run's start and end (s32 x, y each); two
    // floats and a u32 kept for the layout; the building flag; the u32 wait before the next queue
    // step (never below 0; one above 2^31 reads as due now); u32 attempt; u32 runs near gates and
    // their four s32 each. Ids wait for Restore, which also makes the wait a game time again.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    long Restore(unsigned long major, unsigned long minor);
    // A plan whose route search is under way goes back to the queue, so that a saved game and the
    // game that saved it go on alike (every machine saves in the same turn).
    void SettleForSave();
    // Layouts before minor 231 hold the older record, which they are written in.
    static bool HasRecord(unsigned long major, unsigned long minor)
    {
        return major != 0 || minor >= 231;
    }
    size_t SavedBytes(unsigned long major, unsigned long minor) const;
    // The record written at `at` (room of SavedBytes) with `now` as the game time; read from
    // bytes the first pass checked. Each gives the place behind the record.
    unsigned char* SaveAt(unsigned long major, unsigned long minor, unsigned char* at,
                          int64_t now) const;
    const unsigned char* ReadAt(const unsigned char* at);
    // The first pass of a read: passes over either form of the record, checking its counts.
    static void Check(VHCPBlockReader& in);

    static constexpr uint32_t kRecordMark = 0x4C4C4157u; // "WALL"
    // The bytes of the older record: the gate tile.
    static constexpr size_t kLeastBytes = 2 * sizeof(int32_t);

    std::vector<VHCPWMWall> mWalls;
    std::vector<VHComplexUnit*> mFoundations; // counted
    std::vector<RTSMapTileRun> mRunsNearGates;
    std::vector<U2DPoint<long>> mWallPath;
    // The tile of the last gate ordered, or the middle of the last wall when no gate fitted;
    // (0, 0) for none.
    U2DPoint<long> mGateTile;
    VHCPCivilizationManager* mCivilizationManager = nullptr;
    VHComputerPlayer* mPlayer;
    VHAutoPathRequest* mPathRequest = nullptr; // counted
    VHComplexUnit* mTownUnit = nullptr;        // counted
    VHComplexUnit* mTarget = nullptr;          // counted
    U2DPoint<long> mRunStart;
    U2DPoint<long> mRunEnd;
    float mSavedFloatA = 0.0f;
    float mSavedFloatB = 0.0f;
    uint32_t mSavedValue = 0;
    // The game time of the next queue step; a loaded record holds the wait until Restore.
    int64_t mNextTime = 0;
    // Failed attempts on the current plan (0 to 8), also the size row.
    long mAttempt = 0;
    bool mBuildingWall = false;
    bool mPlanning = false;
    // A read record waiting for Restore: the plans' and foundations' ids, the wait in mNextTime.
    bool mLoaded = false;
    std::vector<uint32_t> mSavedFoundations;
    VHCPWMWallSize mSizes[9];

    static constexpr long kAttempts = 9;

private:
    void Requeue();
    void RemovePlansFor(const VHComplexUnit* town);
    // The wall's last foundation is gone (finished or destroyed): a gate of the player's gate
    // class into the standing piece nearest the line's middle that takes one, else the middle
    // as the gate tile; the run ends.
    void FitGate();
    // Where a builder of the plan's wall must be able to work: the first tile with a path area of
    // the town's region on the rings around the town (as far as its size and one more), else the
    // town's own tile. A tile next to the town, not a drawn point of the region: the town's own
    // tiles are its building's and lie in no path area.
    U2DPoint<long> BuilderTile() const;
    // The wall class's technology node in the player's tree; null for none.
    VHTechTreeNode* WallNode() const;
    long WallClass() const;
    long GateClass() const;
    bool CanAffordLine(VHTechTreeNode* node, const RTSMapTileRun& run) const;
    // The ends of the first run in the order whose line the player can afford.
    bool TakeAffordable(const std::vector<RTSMapTileRun>& runs, VHTechTreeNode* node,
                        U2DPoint<long>& start, U2DPoint<long>& end) const;
};
