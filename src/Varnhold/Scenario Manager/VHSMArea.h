// A scenario area: a named place on the map that scenario effects send units to and create units
// in, and that scenario objects test units against. It is a rectangle of tiles, the continent that
// holds an anchor tile, or the town that holds it. The manager's first two areas stand for units
// off the map and for a unit's previous location; their anchors mark them.
//
// The place itself (anchor, rectangle, id) is a header-only base, which the map analysis reads to
// mirror every rectangle area; the rest of the class belongs to the scenario layer.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GERectangle.h"
#include "U2DPoint.h"
#include "UWideString.h"

class FSFile;
class VHTown;
class VHUnit;

constexpr long kVHSMAreaUnset = -10000;

constexpr uint64_t kVHSMAreaRectangle = 0;
constexpr uint64_t kVHSMAreaContinent = 1;
constexpr uint64_t kVHSMAreaTown = 2;

// How long the tile cache serves without being read, in game milliseconds.
constexpr unsigned long kVHSMAreaTilesLifetime = 3000;

class VHSMAreaPlace
{
public:
    // The off-map area: the anchor's x or y is -10000.
    bool IsUnset() const { return mAnchor.mX == kVHSMAreaUnset || mAnchor.mY == kVHSMAreaUnset; }
    // Either fixed area: the anchor's x or y is negative.
    bool IsOffMap() const { return mAnchor.mX < 0 || mAnchor.mY < 0; }

    // The anchor tile of continent and town areas.
    U2DPoint<long> mAnchor{0, 0};
    // The rectangle of a rectangle area in tile units, top <= bottom in tile y.
    GERectangle mRectangle;
    int64_t mID = 0;
};

class VHSMArea : public VHSMAreaPlace
{
public:
    VHSMArea() = default;
    virtual ~VHSMArea() = default;

    bool ContainsTile(const U2DPoint<long>& tile) const;
    bool ContainsUnit(const VHUnit* unit) const;
    // The centre tile, computed once and cached.
    U2DPoint<long> GetCenterTile();
    // The area's tiles through the cache, which every read keeps alive for another 3000 ms of
    // game time.
    void GetTiles(std::vector<U2DPoint<long>>& out);
    // Name, description, rectangle, anchor, kind, id and flags; not the caches.
    void Copy(const VHSMArea& other);
    // The editor changed the rectangle or the anchor: both caches are rebuilt when next read.
    void ClearCaches();

    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    UWideString mName;
    UWideString mDescription;
    std::vector<U2DPoint<long>> mTiles;
    U2DPoint<long> mCenter{kVHSMAreaUnset, kVHSMAreaUnset};
    uint64_t mKind = kVHSMAreaRectangle;
    uint64_t mTilesTime = 0;
    bool mRectangleSet = false;
    bool mAnchorSet = false;

private:
    // The towns whose bounds and shape hold the anchor: players from the last slot down to 1,
    // each player's towns from the last to the first.
    void CollectTowns(std::vector<VHTown*>& towns) const;
};
