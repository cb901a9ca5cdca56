// The goals of the region floods. A region machine floods from a start tile over every tile its
// goal accepts; the goal decides what a region is, labels the flooded tiles in its storage
// (CollectTiles) and makes the region's object (the create operation), which it keeps in a map
// by id until the driver takes it over. Five goals: choke points, continents, hills, path areas
// (with forests, and in group mode the group ids of the path areas) and path sub-sectors.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHAIAStarMachine.h"
#include "VHAIAStarRegionStorage.h"

class VHAIChokePoint;
class VHAIContinent;
class VHAIForest;
class VHAIHill;
class VHAIPathArea;
class VHAIPathSector;
class VHAIPathSubSector;
class VHMap;
class VHTile;

// The detection grids of the choke points (x times N plus y), owned by the detection that runs the
// choke-point flood: the candidate flag, the slot kind (54 blocked) and the serial of a slot.
extern uint8_t* gVHAIChokeTileFlags;
extern int64_t* gVHAIChokeTileKinds;
extern int64_t* gVHAIChokeTileSerials;

constexpr int64_t kVHAIChokeBlockedKind = 54;

// What every region goal shares: no goal test, no costs and no read-out.
template <class Storage>
class VHAIAStarRegionGoalBase : public VHAIAStarGoalBase<Storage, VHMap>
{
public:
    bool IsGoalNode(const VHAIAStarNode*) { return false; }
    uint64_t GetCost(long, long, long, long) { return 1; }
    void GetPath(std::vector<U2DPoint<long>>&) {}
    void GetPath(std::vector<U2DPoint<long>>&, std::vector<U2DPoint<long>>&) {}
    void GetPoints(std::vector<GE3DPoint>&) {}
    void GetPoints(std::vector<GE3DPoint>&, std::vector<U2DPoint<long>>&) {}
    void Reset() { this->ResetParameters(); }

protected:
    // The flooded tiles: the closed list, then the open stack (reverse order of expansion); each
    // gets the label, and tiles is filled with them.
    template <class Label>
    void CollectInto(std::vector<U2DPoint<long>>& tiles, uint64_t count, const Label& label)
    {
        Storage* const storage = this->mStorage;
        tiles.clear();
        tiles.reserve(count);
        for (VHAIAStarNode* lists[2] = {storage->mClosedList, storage->mOpenStack};
             VHAIAStarNode * node : lists) {
            for (; node != nullptr; node = node->mNext) {
                storage->LabelAt(static_cast<long>(node->mX), static_cast<long>(node->mY)) = label;
                tiles.push_back(
                    U2DPoint<long>(static_cast<long>(node->mX), static_cast<long>(node->mY)));
            }
        }
    }
};

class VHAIAStarChokePointGoal : public VHAIAStarRegionGoalBase<VHAIAStarChokePointStorage>
{
public:
    void Attach(VHMap* map, VHAIAStarChokePointStorage* storage,
                VHAIAStarMachineBase* machine) override;
    bool AcceptTile(long x, long y, bool final);
    void CollectTiles();
    void CreateChokePoint();

    std::map<int64_t, VHAIChokePoint*> mChokePoints;
    std::vector<U2DPoint<long>> mTiles;
    int64_t mExtentWidth = 0;
    int64_t mExtentHeight = 0;
    std::vector<uint64_t> mSerials;
    uint64_t mCount = 0;
    int64_t mNextID = 1;
};

class VHAIAStarContinentGoal : public VHAIAStarRegionGoalBase<VHAIAStarContinentStorage>
{
public:
    bool AcceptTile(long x, long y, bool final);
    void CollectTiles();
    void CreateContinent();

    std::map<uint16_t, VHAIContinent*> mContinents;
    std::vector<U2DPoint<long>> mTiles;
    uint64_t mCount = 0;
    uint8_t mKind = 0;
    uint16_t mNextID = 1;
};

// The elevation level of a hill flood: the quotient and sum in double, the sum rounded to float.
long VHAIHillLevel(float elevation, float heightStep);

class VHAIAStarHillGoal : public VHAIAStarRegionGoalBase<VHAIAStarHillStorage>
{
public:
    bool AcceptTile(long x, long y, bool final);
    void CollectTiles();
    void CreateHill();

    std::map<uint16_t, VHAIHill*> mHills;
    std::vector<U2DPoint<long>> mTiles;
    uint64_t mCount = 0;
    uint16_t mNextID = 1;
    uint16_t mContinentID = 0;
};

// The rules of the later tiles of a path-area flood (and of a repair-mode sub-sector flood) by
// the flood's tile kind; resources counts the resource kind of an accepted resource tile.
bool VHAIPathAreaTileRule(const VHTile* tile, long tileKind, int64_t value, int64_t blockingUnit,
                          int64_t blockingPlayer, uint64_t* resources);

// The tile kind, corner rule, blocking unit and player of the first tile of a path-area flood on
// a continent of a kind. resourceCorner: a resource tile sets the corner rule to 0.
struct VHAIPathAreaStart
{
    long mTileKind = 0;
    uint8_t mCornerRule = 1;
    long mResourceKind = 0;
    int64_t mBlockingUnit = -1;
    int64_t mBlockingPlayer = 0;
};
VHAIPathAreaStart VHAIClassifyFirstTile(const VHTile* tile, uint8_t continentKind, int64_t value,
                                        bool resourceCorner);

class VHAIAStarPathAreaGoal : public VHAIAStarRegionGoalBase<VHAIAStarPathAreaStorage>
{
public:
    bool AcceptTile(long x, long y, bool final);
    void CollectTiles();
    void CreateAreas();
    void AssignKindIDs();
    // The group-mode tile test, through its overridable slot.
    bool ClassifyTile(VHTile* tile, VHMap* map, long x, long y, unsigned char* groupClass,
                      bool shallowWater);
    bool ClassifyTile(VHTile* tile, long x, long y, long ignored);
    static bool ClassifyTileBody(VHAIAStarPathAreaGoal* goal, VHTile* tile, VHMap* map, long x,
                                 long y, unsigned char* groupClass, bool shallowWater);
    VHAIPathArea* GetArea(unsigned long x, unsigned long y) const;

    std::map<uint16_t, VHAIPathArea*> mPathAreas;
    std::map<uint16_t, VHAIForest*> mForests;
    std::vector<U2DPoint<long>> mTiles;
    U2DRectangle<long> mBounds;
    VHAIPathArea** mAreaCache = nullptr;
    int64_t mBlockingUnitID = -1;
    int64_t mBlockingPlayer = 0;
    uint64_t mCacheSide = 0;
    uint64_t mCount = 0;
    uint64_t mResourceCounts[3] = {};
    uint16_t mContinentID = 0;
    uint8_t mClass = 0;
    uint16_t mNextForestID = 1;
    uint16_t mNextPathAreaID = 1;
    int64_t mTileKind = 0;
    int64_t mGroupType = 0;
    uint16_t mGroupCounter = 0;

private:
    void GrowBounds(long x, long y);
};

class VHAIAStarPathSectorGoal : public VHAIAStarRegionGoalBase<VHAIAStarPathSectorStorage>
{
public:
    bool AcceptTile(long x, long y, bool final);
    // The repair-mode tile test; the tile and the flag are ignored.
    bool ClassifyTile(VHTile* tile, unsigned long x, unsigned long y, bool flag);
    void CollectTiles();
    void CreateSubSector();

    std::map<uint16_t, VHAIPathSubSector*> mSubSectors;
    std::vector<U2DPoint<long>> mRepairList;
    std::vector<U2DPoint<long>> mTiles;
    U2DRectangle<long> mSectorBounds;
    U2DRectangle<long> mBounds;
    VHAIPathSector* mSector = nullptr;
    VHAIAStarPathAreaStorage* mPathAreaLabels = nullptr;
    uint64_t mCount = 0;
    int64_t mBlockingUnitID = -1;
    int64_t mBlockingPlayer = 0;
    int64_t mTileKind = 0;
    uint16_t mContinentID = 0;
    uint8_t mContinentKind = 0;
    uint16_t mPathAreaID = 0;
    uint16_t mSubSectorID = 1;
    int64_t mAreaTileKind = 0;
    uint8_t mRepairMode = 0;

private:
    void GrowBounds(long x, long y);
};

// The region machines.
using VHAIChokePointMachine =
    VHAIAStarMachine<VHAIAStarChokePointStorage, VHAIAStarChokePointGoal, VHMap>;
using VHAIContinentMachine =
    VHAIAStarMachine<VHAIAStarContinentStorage, VHAIAStarContinentGoal, VHMap>;
using VHAIHillMachine = VHAIAStarMachine<VHAIAStarHillStorage, VHAIAStarHillGoal, VHMap>;
using VHAIPathAreaMachine =
    VHAIAStarMachine<VHAIAStarPathAreaStorage, VHAIAStarPathAreaGoal, VHMap>;
using VHAIPathSectorMachine =
    VHAIAStarMachine<VHAIAStarPathSectorStorage, VHAIAStarPathSectorGoal, VHMap>;
