// Region growing: a run grows a region out of a chain of clumps. The first clump starts at a
// given point and grows tile by tile from its frontier to its target size; the next starts a
// step further in a direction that wanders by a random angle scaled by the run's chaos; a clump
// walled in below its target adds a clump for the shortfall at the end of the chain. The kinds
// change what a valid tile is and what claiming one means: land (owner codes in the land grid),
// islands (land keeping a gap to other areas), flat ground (within the area's own land) and
// forests (a tree object per tile). Generator A turns the directions, generator B picks the
// frontier tiles; every loop is bounded by the script's MaxLoopCount or MaxIterationsClumpGrowth.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "U2DPoint.h"
#include "URandom.h"
#include "VHRMTypes.h"

class VHRandomMap;

class VHClumps
{
public:
    VHClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, float chaos, uint64_t count,
             uint64_t target, int64_t owner, std::vector<uint64_t>& steps);
    virtual ~VHClumps();
    VHClumps(const VHClumps&) = delete;
    VHClumps& operator=(const VHClumps&) = delete;

    // Starts the run at the point; whether a first direction was found.
    virtual bool Begin(const GE2DPoint& point);
    virtual bool IsValidLocation(int64_t x, int64_t y);
    virtual void ClearFrontier();
    // Starts the current clump at the point's tile; false when the tile is not valid.
    virtual bool AddLocation(const GE2DPoint& point);
    virtual bool IsClaimed(int64_t x, int64_t y) const;
    virtual bool IsFree(int64_t x, int64_t y) const;
    // Finds the start of the next clump; false when none was found.
    virtual bool PickDirection();
    virtual void Claim(int64_t x, int64_t y, bool mark);
    // Adds a clump for the current clump's shortfall at the end of the chain.
    virtual void AddClump();
    // Whether the location test draws random numbers (then no try may be left out).
    virtual bool DrawsInLocationTest() const { return false; }

    // Grows every clump in one call.
    void Generate();
    // Claims at most one tile; false once the run has finished.
    bool Step();
    // One frontier claim: 0 a tile claimed, 1 a dead frontier entry dropped, 2 no frontier.
    int Grow();
    bool PickStart();
    // Up to MaxLoopCount tries of PickDirection, each failed one followed by PickStart.
    bool FindNextStart();
    // Steps the generator `draws` times, as that many draws would (at once for a modulus of 0 or
    // a power of two, the engine's setting; one by one for another).
    static void SkipDraws(URandom& random, uint64_t draws);
    // Draws the angles of a PickStart that finds nothing and leaves its last direction.
    void SkipStartAngles(int64_t tries, float length);
    // Whether the tile is valid and has a free neighbour (remembered during FindNextStart).
    bool IsStartTile(int64_t x, int64_t y);
    // Whether some tile of the grid is a start tile; lists them by row and by column.
    bool IsAnyStartLeft();
    // After IsAnyStartLeft: whether a try after the first may still meet one of its start tiles
    // (false when all lie nearer the centre than every later walk and off PickStart's ring).
    bool MayReachStart() const;
    // PickDirection's walk from (l, m) in steps of (sx, sy): whether it meets a start tile within
    // the tries and the grid, and where.
    bool WalkToStart(int64_t& l, int64_t& m, int64_t sx, int64_t sy, int64_t tries);
    uint64_t GetTotalSize() const;
    bool IsFinished() const { return mCurrent >= mCount; }

    bool IsInMap(int64_t x, int64_t y) const;
    bool HasFreeNeighbor(int64_t x, int64_t y) const;
    bool IsFrontierLocation(int64_t x, int64_t y);
    void Reset();
    void ResetTargets();
    void RemoveFrontier(int64_t x, int64_t y);
    void UpdateFrontier(int64_t x, int64_t y);
    void Claim(const GE2DPoint& point, bool mark);

    int64_t mOwner;
    GE2DPoint mDirection;
    std::vector<GE2DPoint> mCenters;
    std::vector<GE2DPoint> mClaimed;
    std::vector<uint64_t> mTargets;
    std::vector<uint64_t> mSizes;
    std::vector<U2DPoint<long>> mFrontier;
    VHRMGrid<uint8_t>& mGrid;
    const VHRMGrid<uint8_t>& mMapMask;
    std::vector<uint64_t>& mSteps;
    URandom& mRandom;
    URandom& mGrowRandom;
    VHRandomMap& mRecord;
    float mChaos;
    int64_t mMaxY;
    int64_t mMaxX;
    uint64_t mSize;
    uint64_t mCurrent = 0;
    uint64_t mTarget;
    uint64_t mCount;
    uint64_t mGrowthLimit;
    // FindNextStart's answers per tile: 0 not yet tested, 1 a start tile, 2 none.
    std::vector<uint8_t> mStartMemo;
    // Once a search has failed: the start tiles' x by row y and y by column x.
    std::vector<std::vector<int64_t>> mStartRows;
    std::vector<std::vector<int64_t>> mStartColumns;
    bool mStartLines = false;
    bool mBegun = false;
};

// Flat ground inside the area's own land (the record's flat grid); the first clump of a player
// area also claims the whole start area.
class VHFlatClumps : public VHClumps
{
public:
    VHFlatClumps(VHRandomMap& map, std::vector<uint64_t>& steps, uint64_t count, float chaos,
                 uint64_t target, int64_t owner, bool neutral);

    bool IsValidLocation(int64_t x, int64_t y) override;
    bool AddLocation(const GE2DPoint& point) override;

    bool mNeutral;
};

// An area's land: owner codes in the land grid, and a circle per clump around its tiles.
class VHLandClumps : public VHClumps
{
public:
    VHLandClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, std::vector<uint64_t>& steps,
                 uint64_t count, float chaos, uint64_t target, int64_t owner, bool neutral);

    bool IsValidLocation(int64_t x, int64_t y) override;
    bool DrawsInLocationTest() const override;
    bool AddLocation(const GE2DPoint& point) override;
    bool IsClaimed(int64_t x, int64_t y) const override;
    bool IsFree(int64_t x, int64_t y) const override;
    void Claim(int64_t x, int64_t y, bool mark) override;
    void AddClump() override;
    // Whether the point lies within a circle of another area, widened by the margin.
    virtual bool IsNearOtherClumps(const GE2DPoint& point, float margin) const;

    // The land test without the kinds' own further tests.
    bool IsValidLand(int64_t x, int64_t y);

    VHRMGrid<uint64_t>& mLandGrid;
    int64_t mAreaNumber;
    bool mNeutral;
};

// Land that keeps a random gap of between 3/4 of the script's RiverWidth and all of it to the
// land of other areas (of other teams with TeamGrowth).
class VHIslandClumps : public VHLandClumps
{
public:
    VHIslandClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, std::vector<uint64_t>& steps,
                   uint64_t count, float chaos, uint64_t target, int64_t owner, bool neutral);

    bool IsValidLocation(int64_t x, int64_t y) override;
    bool IsNearOther(int64_t x, int64_t y);

    int64_t mIslandSpacing;
};

// A forest: a tree object in the record's objects for every claimed tile, away from the player
// starts.
class VHTreeClumps : public VHClumps
{
public:
    VHTreeClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, float chaos, uint64_t count,
                 uint64_t target, std::vector<uint64_t>& steps, int64_t owner, bool neutral);

    bool IsValidLocation(int64_t x, int64_t y) override;
    // Overridable.
    void Claim(int64_t x, int64_t y, bool mark) override;
    void ClaimBody(int64_t x, int64_t y, bool mark);
    bool IsFarFromCenters(const GE2DPoint& point) const;

    std::vector<GE2DPoint> mStarts;
    std::vector<VHRMObject>& mObjects;
    float mFreeRadiusSquared;
    int64_t mForest;
};
