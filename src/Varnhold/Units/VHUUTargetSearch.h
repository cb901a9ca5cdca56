// Target search: the scored search for the best enemy around a tile (weighted by the three rows of
// dbaiunittargeting), the quick re-target of an attack goal, and the questions the unit AI and the
// attack goals ask (an enemy in sight, targetable classes, pursuers and escape points). Everything
// but VHGetLeadUnitID runs on the simulation thread and visits units in fixed orders only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"

class VHComplexUnit;
class VHPlayer;
class VHUnit;
class VHUnitClass;
class VHUnitGoal;

// The state of one scored search, on the caller's stack.
class VHUUTargetSearch
{
public:
    VHUUTargetSearch(VHComplexUnit* searcher, long x, long y, float rangeMultiplier);
    // Scores a candidate and keeps it when it is the best reachable one so far; always 0.
    long Score(VHComplexUnit* candidate);

    std::vector<VHComplexUnit*> mScoredLargeUnits;
    float mCentreX;
    float mCentreY;
    VHComplexUnit* mBest;
    VHComplexUnit* mSearcher;
    VHPlayer* mOwner;
    float mMaxVelocity;
    float mReachSquared;
    float mMinRangeSquared;
    float mMaxDistanceSquared;
    int64_t mSearcherAmmoType;
    int64_t mRow;
    int64_t mSearcherAttack;
    int64_t mTileX;
    int64_t mTileY;
    int64_t mBestScore;
    bool mImmobile;
    bool mDone;
};

// The screens of the quick re-target: two tests of a candidate, both true in the base.
class VHFOFindNewTargetScreenBase
{
public:
    virtual ~VHFOFindNewTargetScreenBase() = default;
    virtual bool Virtual04(VHComplexUnit* candidate);
    virtual bool Virtual08(VHComplexUnit* candidate);
};

// Candidates alive and within a radius of an old target.
class VHFOFindNewTargetNearOldTarget : public VHFOFindNewTargetScreenBase
{
public:
    VHFOFindNewTargetNearOldTarget(VHComplexUnit* oldTarget, float radiusSquared)
        : mOldTarget(oldTarget), mRadiusSquared(radiusSquared)
    {}
    bool Virtual04(VHComplexUnit* candidate) override;
    bool Virtual08(VHComplexUnit* candidate) override;

    VHComplexUnit* mOldTarget;
    float mRadiusSquared;
};

// Overridable (simulation): the scored search around the unit's own tile.
VHComplexUnit* VHFindNearbyTarget(VHComplexUnit* unit);
VHComplexUnit* VHFindNearbyTargetBody(VHComplexUnit* unit);
// Overridable (simulation): the scored search around a tile, skipped where no other player has
// influence; null for a unit whose upgraded attack is 0.
VHComplexUnit* VHFindTargetNear(VHComplexUnit* unit, long x, long y, float rangeMultiplier);
VHComplexUnit* VHFindTargetNearBody(VHComplexUnit* unit, long x, long y, float rangeMultiplier);
// The scored search over the tiles of an area.
VHComplexUnit* VHSearchTarget(VHComplexUnit* unit, const U2DRectangle<long>* area, long x, long y,
                              float rangeMultiplier);
// The tile walks of the scored search (plain and melee); both answer 0 collected units.
long VHUUSearchTiles(const U2DPoint<long>& from, const U2DRectangle<long>* area,
                     std::vector<VHComplexUnit*>& collected, VHUUTargetSearch& search);
long VHUUSearchTiles(const GE2DPoint& fromPoint, const U2DPoint<long>& from,
                     const U2DRectangle<long>* area, std::vector<VHComplexUnit*>& collected,
                     VHUUTargetSearch& search);
// The permutation of a list (the cell lists by the tick's random bit, 0 or 1; the units waiting at
// a resource by a drawn number): from the back, pairs are swapped with positions that walk the
// list; a list of fewer than 2 entries is left unchanged.
template <typename Entry>
void VHUUSwapWalk(std::vector<Entry>& cells, long bit)
{
    const long n = static_cast<long>(cells.size());
    if (n < 2)
        return;
    long u = ((bit % n) + n) % n;
    long k = n - 1;
    for (;;) {
        if (k != u)
            std::swap(cells[static_cast<std::size_t>(k)], cells[static_cast<std::size_t>(u)]);
        const long w = n - 1 - u;
        if (k - 1 != w)
            std::swap(cells[static_cast<std::size_t>(k - 1)], cells[static_cast<std::size_t>(w)]);
        u = (2 * w + 1) % n;
        if (k <= 2)
            break;
        k -= 2;
    }
    if (k == 2 && u != 0)
        std::swap(cells[0], cells[static_cast<std::size_t>(u)]);
}

// The quick re-target: the first acceptable enemy of the square around the tile becomes the
// goal's target.
bool VHFindNewTarget(VHFOFindNewTargetScreenBase* screen, VHUnitGoal* goal, VHComplexUnit* unit,
                     const U2DPoint<long>* tile, long radius, bool skipWallCheck, long ignoreMode);
void VHFindNewTargetNearOld(VHComplexUnit* unit, VHComplexUnit* oldTarget);
void VHRetargetAttack(VHComplexUnit* unit, VHUnitGoal* goal, VHComplexUnit* newTarget);
// The units of the region cells the area touches, cell column by column, each cell from its last
// unit to its first, that lie in the area and pass the screen; sorted by id when asked and a
// multi-tile unit is among them. Answers the vector's size.
long VHUUGetUnitsInArea(const U2DRectangle<long>& area, std::vector<VHUnit*>& out,
                        VHFOFindNewTargetScreenBase* screen, bool sortById);

// Overridable (simulation): whether an enemy the owner sees stands within the line of sight.
bool VHIsEnemyWithinRange(VHComplexUnit* unit);
bool VHIsEnemyWithinRangeBody(VHComplexUnit* unit);
bool VHUUGetIsUnitClassTargetable(const VHUnitClass* unitClass);
// Overridable (simulation); the attacker may be null.
bool VHCanTargetClass(VHComplexUnit* attacker, VHUnitClass* unitClass);
bool VHCanTargetClassBody(VHComplexUnit* attacker, VHUnitClass* unitClass);
// Whether the other unit's current goal attacks the unit (never for a wall piece).
bool VHIsAttackedBy(VHComplexUnit* unit, VHUnit* other);
// The unit that attacks or gathers the unit from nearest, walking the x-sorted list both ways.
VHUnit* VHGetPursuerOf(VHComplexUnit* unit);
// The living units of players at war with the unit's owner within its line of sight.
void VHGetEnemiesAround(VHComplexUnit* unit, std::vector<VHUnit*>& out);
// Where the unit can flee from the enemies around it: through the widest gap between them (the
// gap from the last angle round to the first is not one), else away from the first of them.
// False, and the point unchanged, without enemies or when the point lies on no tile.
bool VHGetEscapePoint(VHComplexUnit* unit, GE2DPoint& point);
