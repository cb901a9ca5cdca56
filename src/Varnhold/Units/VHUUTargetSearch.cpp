/*
 * Picks what a unit attacks, reports enemies and pursuers around it, and finds a point to flee to.
 * The scored path runs from VHFindNearbyTarget through VHFindTargetNear and VHSearchTarget into
 * one of two cell walks, which feed candidates to a VHUUTargetSearch; that object on the stack
 * carries the best unit so far and the flag that ends the walk. The quick path, VHFindNewTarget,
 * takes the first acceptable enemy instead and hands it to VHRetargetAttack. Both paths consult
 * the searcher's ignore list, which the scored path also extends with units it can't reach. Ties
 * go to the unit met first, so the visiting order is part of the result.
 */
#include "VHUUTargetSearch.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "RTSTile.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUGAttackUnit.h"
#include "VHUUDropLocation.h"
#include "VHUULineOfFire.h"
#include "UMFastMath.h"
#include "VHUUHeadings.h"
#include "VHUURanges.h"
#include "USort.h"
#include "VHUUUnitSearch.h"
#include "VHUUUnitValues.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// The wrappers below fetch their function through these types, so each must match the signature of
// the Body registered under the same name.
typedef VHComplexUnit* (*NearbyFunction)(VHComplexUnit*);
typedef VHComplexUnit* (*NearFunction)(VHComplexUnit*, long, long, float);
typedef bool (*UnitQuestion)(VHComplexUnit*);
typedef bool (*ClassQuestion)(VHComplexUnit*, VHUnitClass*);

VHModOverridable* const sFindNearbyTarget =
    gVHModOverridables.Add("VHFindNearbyTarget", kVHOverridableSimulation, &VHFindNearbyTargetBody);
VHModOverridable* const sFindTargetNear =
    gVHModOverridables.Add("VHFindTargetNear", kVHOverridableSimulation, &VHFindTargetNearBody);
VHModOverridable* const sIsEnemyWithinRange = gVHModOverridables.Add(
    "VHIsEnemyWithinRange", kVHOverridableSimulation, &VHIsEnemyWithinRangeBody);
VHModOverridable* const sCanTargetClass =
    gVHModOverridables.Add("VHCanTargetClass", kVHOverridableSimulation, &VHCanTargetClassBody);

// The values of a targeting row, in the table's order.
enum TargetingValue
{
    // The numbers index the row directly, so changing one reads another column. Column 1 is not
    // read here.
    kAttackerBonus = 0,
    kInRangeBonus = 2,
    kFasterTargetBonus = 3,
    kStrongerTargetBonus = 4,
    kPreferredUnitType = 5,
    kToHitWeight = 6,
    kProximityWeight = 7,
    kImmobileTargetBonus = 8,
    kMaxValue = 9,
};

// The score to beat at the start of a search; a candidate that isn't of the preferred type must
// score above it to be kept.
constexpr int64_t kNoScore = -100000;
constexpr int64_t kNatureNumber = 0;
constexpr long kWallTechnologyKind = 6;
constexpr long kMinimumHitPointsSeen = 2;
// A squared distance, 5 tiles times 5, compared with squared distances so that no root is needed.
constexpr float kOldTargetRadiusSquared = 25.0f;

// A missing table or a row out of range reads as 0. Weights, bonuses and kMaxValue are then all 0,
// so a candidate some distance away scores 0, which already meets the limit, and the first
// reachable one ends the search.
int64_t TargetingValueOf(int64_t row, TargetingValue value)
{
    if (VHAIUnitTargetingTable::sTable == nullptr || row < 0 ||
        row >= static_cast<int64_t>(kVHAIUnitTargetingRows))
        return 0;
    return VHAIUnitTargetingTable::sTable[row][value];
}

float GroundDistanceSquared(float ax, float ay, float bx, float by)
{
    const float dx = ax - bx;
    const float dy = ay - by;
    return dx * dx + dy * dy;
}

// A unit without a player counts as nature's.
int64_t PlayerNumberOf(const VHUnit* unit)
{
    return unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : kNatureNumber;
}

// Asks in one direction, whether the first player holds the other for an enemy. A missing player
// on either side means no war, so units without an owner drop out of the searches.
bool AtWar(const VHPlayer* player, const VHPlayer* other)
{
    return player != nullptr && other != nullptr && player->IsEnemyOf(other);
}

// Whether the player sees the unit (by its tiles' own test, which counts a revealed map).
bool SeenBy(VHUnit* unit, VHPlayer* player)
{
    return VHIsSeenBy(unit, player, true);
}

// The candidate's current goal attacks the unit.
bool Attacks(const VHUnit* candidate, const VHUnit* unit)
{
    const VHComplexUnit* const complex = candidate->mComplexUnit;
    const VHUnitGoal* const goal = complex != nullptr ? complex->mCurrentGoal : nullptr;
    return goal != nullptr && goal->mKind == kVHGoalAttackUnit && goal->GetTargetUnit() == unit;
}

bool InArea(const VHUnit* unit, const U2DRectangle<long>* area)
{
    return area->Contains(
        U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)));
}

// The searcher's first tests of a candidate of the tile walk.
bool IsCandidate(const VHUUTargetSearch& search, const VHComplexUnit* unit,
                 const U2DRectangle<long>* area)
{
    return InArea(unit, area) && unit->mPlayer != search.mOwner &&
           AtWar(search.mOwner, unit->mPlayer) && unit->mHitPoints > 0 && !unit->mDisabled;
}

// Division that rounds down for a positive divisor, where plain division rounds toward zero. Tile
// -1 with cells of 8 gives quotient 0 and remainder -1, hence cell -1; tile -16 divides evenly and
// stays at -2. Without this, tiles just off the map's edge would fall into cell 0.
long FloorDivide(long value, long divisor)
{
    const long quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

typedef std::vector<std::vector<VHComplexUnit*>*> CellList;

// The region cells of the area, column by column, split into those next to the from tile's cell
// and the others, each list permuted by the tick's random bit.
bool CollectCells(const U2DPoint<long>& from, const U2DRectangle<long>* area, CellList& nearCells,
                  CellList& farCells)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    RTSRegionTable<VHComplexUnit*>* const table = map != nullptr ? map->mUnitRegionTable : nullptr;
    // The cell size is a divisor below, so 0 must stop here. Both lists are still empty when the
    // answer is false.
    if (table == nullptr || table->mCellSize == 0)
        return false;
    const long size = static_cast<long>(table->mCellSize);
    const long fromX = FloorDivide(from.mX, size);
    const long fromY = FloorDivide(from.mY, size);
    // The cell range is clamped to the table. An area wholly outside it leaves a first index above
    // the last, and the loops don't run.
    const long firstX = std::max(0L, FloorDivide(area->mLeft, size));
    const long lastX =
        std::min(static_cast<long>(table->mColumns) - 1, FloorDivide(area->mRight, size));
    // The rectangle's mTop holds the larger y and its mBottom the smaller one, so the rows run
    // from bottom to top.
    const long firstY = std::max(0L, FloorDivide(area->mBottom, size));
    const long lastY = std::min(static_cast<long>(table->mRows) - 1, FloorDivide(area->mTop, size));
    for (long cx = firstX; cx <= lastX; ++cx) {
        for (long cy = firstY; cy <= lastY; ++cy) {
            std::vector<VHComplexUnit*>* const cell =
                &table->mCells[static_cast<unsigned long>(cy) * table->mColumns +
                               static_cast<unsigned long>(cx)];
            // Near means the from tile's own cell and the eight around it. With cells of 8 tiles,
            // a from tile at x 20 lies in column 2, so columns 1 to 3 are near, that is tiles 8 to
            // 31.
            const bool near = std::labs(cx - fromX) <= 1 && std::labs(cy - fromY) <= 1;
            (near ? nearCells : farCells).push_back(cell);
        }
    }
    // One bit permutes both lists, so the same tick bit gives the same visiting order. With bit 0,
    // four cells A B C D become D C A B, and since the walks read from the back they visit B, A,
    // C, D.
    const long bit = VHSimulation().GetTickRandomBit();
    VHUUSwapWalk(nearCells, bit);
    VHUUSwapWalk(farCells, bit);
    return true;
}

// Feeds the candidates of the cells, last cell first and each cell's last unit first, to the
// search until it is done.
void ScoreCells(const CellList& cells, const U2DRectangle<long>* area, VHUUTargetSearch& search)
{
    // The index is tested before it is lowered, so the unsigned counter runs from the last entry
    // down to 0. The lists point at the region table's own vectors, so nothing called during the
    // walk may add units to a cell or remove them.
    for (size_t c = cells.size(); c-- > 0 && !search.mDone;) {
        const std::vector<VHComplexUnit*>& units = *cells[c];
        for (size_t u = units.size(); u-- > 0 && !search.mDone;) {
            if (IsCandidate(search, units[u], area))
                search.Score(units[u]);
        }
    }
}

// Looks the class up in the given player's own tech tree, so the answer is that player's view of
// it. A missing tree or node counts as kind -1 and so doesn't match the wall kind.
bool IsTechnologyOfKind(const VHPlayer* player, const VHUnitClass* unitClass, long kind)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    return (node != nullptr ? node->GetKind() : -1) == kind;
}

} // namespace

// Fixes the limits that Score compares with, all as squares. The centre is the middle of the given
// tile, which need not be the tile the searcher stands on.
VHUUTargetSearch::VHUUTargetSearch(VHComplexUnit* searcher, long x, long y, float rangeMultiplier)
    : mCentreX(static_cast<float>(x) + 0.5f), mCentreY(static_cast<float>(y) + 0.5f),
      mBest(nullptr), mSearcher(searcher), mOwner(searcher->mPlayer),
      mMaxVelocity(VHUUGetMaxVelocity(searcher)), mTileX(x), mTileY(y), mBestScore(kNoScore),
      mDone(false)
{
    const VHUnitClass* const unitClass = searcher->mUnitClass;
    const float sight = VHUUGetLineOfSight(searcher);
    const float range = VHUUGetRange(searcher);
    const float reach = range * rangeMultiplier;
    mReachSquared = reach * reach;
    // The larger of sight and reach bounds the search. With sight 6, range 4 and multiplier 1 the
    // limit is 36; with multiplier 2 the reach is 8 and the limit 64.
    mMaxDistanceSquared = sight < reach ? reach * reach : sight * sight;
    mMinRangeSquared = unitClass->mMinRange * unitClass->mMinRange;
    mSearcherAmmoType = unitClass->mAmmoType;
    // Picks the weights: row 0 for melee, row 1 when the unit sees at least as far as it shoots,
    // row 2 when it shoots farther than it sees. The plain range decides, not the range times the
    // multiplier.
    mRow = unitClass->mIsMelee ? 0 : (sight >= range ? 1 : 2);
    mSearcherAttack = VHRoundToInt32(VHUUGetAttack(searcher));
    mImmobile = mMaxVelocity == 0.0f;
}

// Rejects the candidate step by step, scores what is left, and tests reachability last, so that
// only a candidate about to become the best is tested for it. The result lies in mBest, mBestScore
// and mDone, not in the return value.
long VHUUTargetSearch::Score(VHComplexUnit* candidate)
{
    VHUnitClass* const candidateClass = candidate->mUnitClass;
    VHUnitClass* const searcherClass = mSearcher->mUnitClass;
    // A unit of several tiles can be met in more than one cell. It is noted before the other
    // tests, so it is examined once per search even when it is rejected.
    if (candidateClass->mTileSize >= 2) {
        if (std::find(mScoredLargeUnits.begin(), mScoredLargeUnits.end(), candidate) !=
            mScoredLargeUnits.end())
            return 0;
        mScoredLargeUnits.push_back(candidate);
    }
    GE3DPoint from = VHUUPositionOf(mSearcher);
    // When the search is centred on a tile the searcher doesn't stand on, distances run from that
    // tile's middle. The line of fire and reachability are still asked for the searcher itself.
    if (mSearcher->mTileX != mTileX || mSearcher->mTileY != mTileY) {
        from.x = mCentreX;
        from.y = mCentreY;
    }
    GE3DPoint to = VHUUPositionOf(candidate);
    // For a ranged searcher the distance runs to the point this call leaves in the variable, which
    // may differ from the candidate's own position. Melee searchers measure to the position.
    if (!searcherClass->mIsMelee)
        VHFindDropLocation(mSearcher, nullptr, &to, candidate);
    const float d2 = GroundDistanceSquared(from.x, from.y, to.x, to.y);
    if (d2 > mMaxDistanceSquared)
        return 0;
    // Nature's units are left alone unless their current goal attacks the searcher, and a wall
    // piece doesn't answer even then.
    if (PlayerNumberOf(candidate) == kNatureNumber &&
        (searcherClass->mIsWallPiece || !Attacks(candidate, mSearcher)))
        return 0;
    if (candidateClass->mInSet9 && !candidateClass->mIsWallPiece)
        return 0;
    if (!VHCanTargetClass(mSearcher, candidateClass) || candidate->IsFoundation() ||
        !SeenBy(candidate, mOwner) || candidateClass->IsPartLeftOut(candidate))
        return 0;
    // A priest passes when the searcher can convert it or can attack its class; one of the two is
    // enough.
    if (candidateClass->IsPriest() && !VHCanPriestConvert(mSearcher, candidate) &&
        !mSearcher->CanAttackClass(candidateClass))
        return 0;
    if (!mSearcher->mIgnoredTargets.empty() && mSearcher->IsTargetIgnored(candidate, true))
        return 0;
    const float factor = VHToHitTable::GetAttackFactor(
        static_cast<long>(mSearcherAmmoType), candidateClass,
        static_cast<unsigned long>(mOwner != nullptr ? mOwner->mPlayerNumber : 0),
        static_cast<unsigned long>(PlayerNumberOf(candidate)));
    // A searcher that can't move can't close in, so in row 1 a candidate must stand strictly
    // inside the reach, although the sight limit above let it through.
    if (mImmobile && mRow == 1 && d2 >= mReachSquared)
        return 0;
    // Written as a negated comparison so that a factor that is not a number is rejected along with
    // 0 and negative ones.
    if (d2 < mMinRangeSquared || !(factor > 0.0f))
        return 0;
    // The line is tested only for a searcher that neither shoots high nor fires over walls.
    if (!searcherClass->mShootsHigh && !VHUUCanFireOverWalls(mSearcher) &&
        VHIsLineToUnitBlocked(mSearcher, candidate, nullptr, nullptr, nullptr))
        return 0;
    // A candidate of the row's preferred type skips the scoring and the comparison with the best.
    // If it can be reached it replaces even a higher-scoring unit and ends the search.
    const bool preferred = candidateClass->mUnitType == TargetingValueOf(mRow, kPreferredUnitType);
    int64_t score = 0;
    if (!preferred) {
        // The share falls with the square of the distance: a weight of 100 gives 4 at 5 tiles (100
        // / 25) and 1 at 10 tiles (100 / 100).
        const int64_t proximity = VHRoundToInt32(
            static_cast<float>(static_cast<double>(TargetingValueOf(mRow, kProximityWeight)) / d2));
        const int64_t toHit = VHRoundToInt32(
            static_cast<float>(static_cast<double>(factor) *
                               static_cast<double>(TargetingValueOf(mRow, kToHitWeight))));
        int64_t bonus = 0;
        if (Attacks(candidate, mSearcher))
            bonus += TargetingValueOf(mRow, kAttackerBonus);
        if (d2 <= mReachSquared)
            bonus += TargetingValueOf(mRow, kInRangeBonus);
        // Granted when the candidate's attack lies below the searcher's, which was rounded
        // beforehand: an attack of 7.6 counts as 8, so a candidate with 7.8 still earns it.
        if (VHUUGetAttack(candidate) < static_cast<float>(mSearcherAttack))
            bonus += TargetingValueOf(mRow, kStrongerTargetBonus);
        const float candidateSpeed = VHUUGetMaxVelocity(candidate);
        // Granted to a candidate slower than the searcher. One that stands still beside a moving
        // searcher collects this bonus and the immobile one below.
        if (candidateSpeed < mMaxVelocity)
            bonus += TargetingValueOf(mRow, kFasterTargetBonus);
        if (candidateSpeed == 0.0f)
            bonus += TargetingValueOf(mRow, kImmobileTargetBonus);
        score = proximity + bonus + toHit;
        // An equal score doesn't replace the best, so among equals the first reachable one met
        // stays.
        if (score <= mBestScore)
            return 0;
    }
    U2DPoint<long> tile;
    if (VHIsAttackReachable(mSearcher, candidate, &tile)) {
        mBest = candidate;
        mBestScore = score;
        // kMaxValue is a score that is good enough: reaching it ends the walk, and units not yet
        // visited are not compared.
        if (preferred || score >= TargetingValueOf(mRow, kMaxValue))
            mDone = true;
    } else {
        // Remembering the failure lets later searches drop this unit at the ignore test, before
        // the reachability test is repeated.
        mSearcher->IgnoreTarget(candidate);
    }
    return 0;
}

// VHUUGetUnitsInArea asks Virtual08, so a screen that is to filter the units must override that
// one.
bool VHFOFindNewTargetScreenBase::Virtual04(VHComplexUnit*)
{
    return true;
}

bool VHFOFindNewTargetScreenBase::Virtual08(VHComplexUnit*)
{
    return true;
}

// The distance runs between positions, not tiles, and must be strictly below the radius. The old
// target is read on each call, so it must outlive the screen.
bool VHFOFindNewTargetNearOldTarget::Virtual04(VHComplexUnit* candidate)
{
    if (candidate->mHitPoints <= 0)
        return false;
    const GE3DPoint at = VHUUPositionOf(candidate);
    const GE3DPoint old = VHUUPositionOf(mOldTarget);
    return GroundDistanceSquared(at.x, at.y, old.x, old.y) < mRadiusSquared;
}

bool VHFOFindNewTargetNearOldTarget::Virtual08(VHComplexUnit* candidate)
{
    return Virtual04(candidate);
}

VHComplexUnit* VHFindNearbyTarget(VHComplexUnit* unit)
{
    return sFindNearbyTarget->Get<NearbyFunction>()(unit);
}

// Calls the wrapper rather than the body, so a replaced VHFindTargetNear also serves this search.
VHComplexUnit* VHFindNearbyTargetBody(VHComplexUnit* unit)
{
    return VHFindTargetNear(unit, static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY),
                            1.0f);
}

VHComplexUnit* VHFindTargetNear(VHComplexUnit* unit, long x, long y, float rangeMultiplier)
{
    return sFindTargetNear->Get<NearFunction>()(unit, x, y, rangeMultiplier);
}

VHComplexUnit* VHFindTargetNearBody(VHComplexUnit* unit, long x, long y, float rangeMultiplier)
{
    const float reach = rangeMultiplier * VHUUGetRange(unit);
    const float sight = VHUUGetClassLineOfSight(unit);
    const float r = reach > sight ? reach : sight;
    // Rounds up to whole tiles so that the square covers the whole radius: 6.3 rounds to 6, lies
    // below the radius and becomes 7, while 6.7 rounds straight to 7.
    int64_t rounded = VHRoundToInt32(r);
    if (static_cast<float>(rounded) < r)
        ++rounded;
    const long radius = static_cast<long>(rounded);
    const U2DRectangle<long> area(y + radius, x - radius, x + radius, y - radius);
    if (VHUUGetAttack(unit) == 0.0f)
        return nullptr;
    // Without the map analysis no influence is known and the search runs everywhere.
    if (gInfluenceTable != nullptr) {
        // The region size divides below, so anything under 1 is replaced by 1.
        const long cell =
            gInfluenceTable->GetRegionSize() > 0 ? gInfluenceTable->GetRegionSize() : 1;
        const U2DRectangle<long> cells(area.mTop / cell, area.mLeft / cell, area.mRight / cell,
                                       area.mBottom / cell);
        const unsigned long player =
            static_cast<unsigned long>(unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : 0);
        // A sum below 1 over the regions the square touches means there is nothing to find, which
        // saves the walk over the units.
        if (gInfluenceTable->SumOthersValue(player, cells) < 1)
            return nullptr;
    }
    return VHSearchTarget(unit, &area, x, y, rangeMultiplier);
}

VHComplexUnit* VHSearchTarget(VHComplexUnit* unit, const U2DRectangle<long>* area, long x, long y,
                              float rangeMultiplier)
{
    VHUUTargetSearch search(unit, x, y, rangeMultiplier);
    std::vector<VHComplexUnit*> collected;
    // The walk order starts from the unit's own tile even when the search is centred on another
    // one, so the near cells are those around the unit, not those around x and y.
    const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    if (unit->mUnitClass->mIsMelee) {
        const GE3DPoint position = VHUUPositionOf(unit);
        VHUUSearchTiles(GE2DPoint(position.x, position.y), tile, area, collected, search);
    } else {
        VHUUSearchTiles(tile, area, collected, search);
    }
    return search.mBest;
}

// The result reaches the caller through the search object; the collected list is passed through
// untouched and its size returned.
long VHUUSearchTiles(const U2DPoint<long>& from, const U2DRectangle<long>* area,
                     std::vector<VHComplexUnit*>& collected, VHUUTargetSearch& search)
{
    CellList nearCells;
    CellList farCells;
    if (!CollectCells(from, area, nearCells, farCells))
        return static_cast<long>(collected.size());
    ScoreCells(nearCells, area, search);
    // Far cells are visited only if the near ones didn't settle the search, so a good enough unit
    // nearby wins over a better one farther off.
    if (!search.mDone)
        ScoreCells(farCells, area, search);
    return static_cast<long>(collected.size());
}

// Differs from the plain walk in the near cells: their candidates are gathered first and scored by
// distance from the point, so among equal scores the nearest is kept. Far cells keep the plain
// order.
long VHUUSearchTiles(const GE2DPoint& fromPoint, const U2DPoint<long>& from,
                     const U2DRectangle<long>* area, std::vector<VHComplexUnit*>& collected,
                     VHUUTargetSearch& search)
{
    CellList nearCells;
    CellList farCells;
    if (!CollectCells(from, area, nearCells, farCells))
        return static_cast<long>(collected.size());
    // Near candidates nearest first; equal distances keep the order in which they were met.
    std::multimap<float, VHComplexUnit*> byDistance;
    for (size_t c = nearCells.size(); c-- > 0;) {
        const std::vector<VHComplexUnit*>& units = *nearCells[c];
        for (size_t u = units.size(); u-- > 0;) {
            VHComplexUnit* const unit = units[u];
            if (!IsCandidate(search, unit, area))
                continue;
            const GE3DPoint at = VHUUPositionOf(unit);
            // A unit met in several cells is entered several times; Score drops the repeats by its
            // list of large units.
            byDistance.emplace(GroundDistanceSquared(fromPoint.x, fromPoint.y, at.x, at.y), unit);
        }
    }
    for (auto entry = byDistance.begin(); entry != byDistance.end() && !search.mDone; ++entry)
        search.Score(entry->second);
    if (!search.mDone)
        ScoreCells(farCells, area, search);
    return static_cast<long>(collected.size());
}

// Appends to the list without clearing it, so units already there take part in the sort and in the
// removal of duplicates. Units without a complex part are left out.
long VHUUGetUnitsInArea(const U2DRectangle<long>& area, std::vector<VHUnit*>& out,
                        VHFOFindNewTargetScreenBase* screen, bool sortById)
{
    VHUnitList found;
    VHGetUnitsInRectangle(area, found, VHAnyUnit(), false);
    bool large = false;
    for (VHUnit* const unit : found) {
        VHComplexUnit* const complex = unit->mComplexUnit;
        if (complex == nullptr || (screen != nullptr && !screen->Virtual08(complex)))
            continue;
        out.push_back(unit);
        large = large || unit->mUnitClass->mTileSize > 1;
    }
    // A unit of several tiles may be found more than once, and the removal below drops only
    // neighbouring duplicates, so the list must be sorted by id first. Without such a unit the
    // order of the region walk stays.
    if (sortById && large) {
        USort(out.begin(), out.end(), VHUUUnitIDLess());
        out.erase(std::unique(out.begin(), out.end(), VHUUUnitIDEqual()), out.end());
    }
    return static_cast<long>(out.size());
}

// Takes the first unit in list order that passes, without comparing scores, distances or
// reachability. Hit points are not tested here either; a caller that needs living targets must
// pass a screen that checks them.
bool VHFindNewTarget(VHFOFindNewTargetScreenBase* screen, VHUnitGoal* goal, VHComplexUnit* unit,
                     const U2DPoint<long>* tile, long radius, bool skipWallCheck, long ignoreMode)
{
    const U2DRectangle<long> area(tile->mY + radius, tile->mX - radius, tile->mX + radius,
                                  tile->mY - radius);
    std::vector<VHUnit*> units;
    VHUUGetUnitsInArea(area, units, screen, true);
    VHPlayer* const owner = unit->mPlayer;
    for (VHUnit* const found : units) {
        VHComplexUnit* const candidate = found->mComplexUnit;
        if (candidate == nullptr)
            continue;
        VHUnitClass* const candidateClass = candidate->mUnitClass;
        const bool wallTechnology =
            !skipWallCheck && IsTechnologyOfKind(owner, candidateClass, kWallTechnologyKind);
        if (candidate->mPlayer == owner || !AtWar(owner, candidate->mPlayer) ||
            (candidate->mDisabled && !candidate->IsProtected()))
            continue;
        if (PlayerNumberOf(candidate) == kNatureNumber &&
            (unit->mUnitClass->mIsWallPiece || !Attacks(candidate, unit)))
            continue;
        if (wallTechnology)
            continue;
        // Unlike the scored search, this asks for an attackable class in every case, so being able
        // to convert a priest is not enough.
        if (!VHCanTargetClass(unit, candidateClass) || candidate->IsFoundation() ||
            !SeenBy(candidate, owner) || candidateClass->IsPartLeftOut(candidate) ||
            !unit->CanAttackClass(candidateClass))
            continue;
        if (!unit->mIgnoredTargets.empty() && unit->IsTargetIgnored(candidate, ignoreMode != 0))
            continue;
        VHRetargetAttack(unit, goal, candidate);
        return true;
    }
    return false;
}

// Turns the unit to the new target and restarts its attack from the range check. Without a goal,
// or when the goal already has this target, the replacement is skipped but the restart still
// happens.
void VHRetargetAttack(VHComplexUnit* unit, VHUnitGoal* goal, VHComplexUnit* newTarget)
{
    if (goal != nullptr && goal->GetTargetUnit() != newTarget) {
        VHUnit* const old = goal->GetTargetUnit();
        goal->ReplaceUnit(old != nullptr ? old->mComplexUnit : nullptr, newTarget, nullptr);
    }
    // Collision state, blocking unit and path belong to the way to the former target, so they go
    // before the new action starts. The goal was changed first, so the action and the class's
    // ActionChanged find the new target in it.
    unit->ClearCollisionState();
    unit->SetBlockingUnit(nullptr);
    unit->DropPath();
    unit->StartAction(kVHActionCheckRange);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

void VHFindNewTargetNearOld(VHComplexUnit* unit, VHComplexUnit* oldTarget)
{
    // The old target must be ignored before anything is searched, or it could be chosen again at
    // once.
    unit->IgnoreTarget(oldTarget);
    VHComplexUnit* around = oldTarget;
    long radius = 2;
    // For a target made of linked parts, the other parts come first. With a chain of head, A, B,
    // C, the loop offers A and then B; C has no next part and is not offered, but becomes the
    // centre of the search if neither is accepted.
    if (oldTarget->mLinkedPart != nullptr || oldTarget->mNextPart != nullptr) {
        radius = 1;
        VHComplexUnit* const head = VHGetMainPart(oldTarget);
        VHComplexUnit* last = head;
        for (VHComplexUnit* part = head->mNextPart; part != nullptr; part = part->mNextPart) {
            last = part;
            if (part->mNextPart != nullptr && !part->mUnitClass->IsPartLeftOut(part) &&
                !unit->IsTargetIgnored(part, false)) {
                VHRetargetAttack(unit, unit->mActiveGoal, part);
                return;
            }
        }
        // Gates pick between their last carrier and last part with the gate kind.
        around = last;
    }
    VHFOFindNewTargetNearOldTarget screen(around, kOldTargetRadiusSquared);
    const U2DPoint<long> tile(static_cast<long>(around->mTileX), static_cast<long>(around->mTileY));
    // Wall technologies stay eligible here because the wall check is skipped.
    VHFindNewTarget(&screen, unit->mActiveGoal, unit, &tile, radius, true, 0);
}

bool VHIsEnemyWithinRange(VHComplexUnit* unit)
{
    return sIsEnemyWithinRange->Get<UnitQuestion>()(unit);
}

bool VHIsEnemyWithinRangeBody(VHComplexUnit* unit)
{
    if (unit->mTargetSearchTimer > 0 || unit->mSortLink == nullptr)
        return false;
    const float sight = VHUUGetClassLineOfSight(unit);
    // The walk goes 4 tiles beyond the sight because distance is measured to the nearest footprint
    // tile. With sight 6 it continues up to an x difference of 10, so a wide unit whose own tile
    // is 8 away still counts if its footprint comes within 6.
    const double limit = (static_cast<double>(sight) + 4.0) * (static_cast<double>(sight) + 4.0);
    const double sightSquared = static_cast<double>(sight) * sight;
    VHPlayer* const owner = unit->mPlayer;
    // The entries are cast without a check, so the sorted list must hold nothing but VHUnit
    // objects.
    const auto answers = [&](RTSUnit* entry) {
        VHUnit* const other = static_cast<VHUnit*>(entry);
        if (other->mPlayer == owner || PlayerNumberOf(other) == kNatureNumber ||
            !AtWar(owner, other->mPlayer) || !VHUUGetIsUnitClassTargetable(other->mUnitClass) ||
            other->mHitPoints < kMinimumHitPointsSeen || !SeenBy(other, owner))
            return false;
        long x = 0;
        long y = 0;
        return static_cast<double>(unit->GetNearestFootprintTile(other, &x, &y)) <= sightSquared;
    };
    // The list is sorted by x, so once an entry lies beyond the limit, all further ones on that
    // side do too and the side is finished.
    const auto beyond = [&](RTSUnit* entry) {
        const double dx = static_cast<double>(entry->mTileX - unit->mTileX);
        return dx * dx > limit;
    };
    RTSUnit* next = unit->mSortLink->next;
    RTSUnit* previous = unit->mSortLink->previous;
    // Takes one step to each side in turn, so a close enemy on either side is found early. A null
    // pointer marks a finished side.
    while (next != nullptr || previous != nullptr) {
        if (next != nullptr) {
            if (beyond(next))
                next = nullptr;
            else if (answers(next))
                return true;
            else
                next = next->mSortLink != nullptr ? next->mSortLink->next : nullptr;
        }
        if (previous != nullptr) {
            if (beyond(previous))
                previous = nullptr;
            else if (answers(previous))
                return true;
            else
                previous = previous->mSortLink != nullptr ? previous->mSortLink->previous : nullptr;
        }
    }
    return false;
}

// Tells only whether the class can be a target at all: a null class can't, and the category is
// tested before the type. VHCanTargetClassBody adds what depends on the attacker.
bool VHUUGetIsUnitClassTargetable(const VHUnitClass* unitClass)
{
    if (unitClass == nullptr)
        return false;
    switch (unitClass->mCategory) {
    case 9:
    case 11:
    case 12:
    case 20: return false;
    default: break;
    }
    switch (unitClass->mUnitType) {
    case 182:
    case 260:
    case 328:
    case 366:
    case 476:
    case 477:
    case 660: return false;
    default: return true;
    }
}

bool VHCanTargetClass(VHComplexUnit* attacker, VHUnitClass* unitClass)
{
    return sCanTargetClass->Get<ClassQuestion>()(attacker, unitClass);
}

bool VHCanTargetClassBody(VHComplexUnit* attacker, VHUnitClass* unitClass)
{
    if (!VHUUGetIsUnitClassTargetable(unitClass))
        return false;
    // Types 511 and 90 depend on the attacker: a land building or a unit of a computer player may
    // target them, other units may not. Without an attacker the answer is yes.
    if (attacker == nullptr || (unitClass->mUnitType != 511 && unitClass->mUnitType != 90))
        return true;
    return attacker->mUnitClass->IsLandBuilding() ||
           (attacker->mPlayer != nullptr &&
            VHComputerPlayers().HasComputerPlayer(attacker->mPlayer));
}

bool VHIsAttackedBy(VHComplexUnit* unit, VHUnit* other)
{
    if (unit->mUnitClass->mIsWallPiece || other->mComplexUnit == nullptr)
        return false;
    return Attacks(other, unit);
}

VHUnit* VHGetPursuerOf(VHComplexUnit* unit)
{
    if (unit->mSortLink == nullptr)
        return nullptr;
    VHUnit* best = nullptr;
    long bestDistance = 0;
    // Ownership is not tested, so gatherers and attackers of any player count, provided their
    // current goal targets this unit.
    const auto consider = [&](RTSUnit* entry) {
        VHUnit* const other = static_cast<VHUnit*>(entry);
        const VHComplexUnit* const complex = other->mComplexUnit;
        if (complex == nullptr || complex->mProjectileClass != nullptr ||
            complex->mCurrentGoal == nullptr)
            return;
        const uint8_t kind = complex->mCurrentGoal->mKind;
        if ((kind != kVHGoalAttackUnit && kind != kVHGoalGather) ||
            complex->mCurrentGoal->GetTargetUnit() != unit)
            return;
        long x = 0;
        long y = 0;
        const long distance = unit->GetNearestFootprintTile(other, &x, &y);
        // The starting distance of 0 has no meaning until a first unit is found, hence the null
        // test. On equal distance the earlier one stays.
        if (best == nullptr || distance < bestDistance) {
            best = other;
            bestDistance = distance;
        }
    };
    RTSUnit* next = unit->mSortLink->next;
    RTSUnit* previous = unit->mSortLink->previous;
    // Both sides are walked to their ends, since a pursuer may be at any distance; there is no
    // cut-off by sight.
    while (next != nullptr || previous != nullptr) {
        if (next != nullptr) {
            consider(next);
            next = next->mSortLink != nullptr ? next->mSortLink->next : nullptr;
        }
        if (previous != nullptr) {
            consider(previous);
            previous = previous->mSortLink != nullptr ? previous->mSortLink->previous : nullptr;
        }
    }
    return best;
}

void VHGetEnemiesAround(VHComplexUnit* unit, std::vector<VHUnit*>& out)
{
    out.clear();
    const float sight = VHUUGetLineOfSight(unit);
    const GE3DPoint position = VHUUPositionOf(unit);
    // The bounds are widened to whole tiles and the circle screen then trims the corners. At x
    // 10.5 with sight 6 the square spans tiles 4 to 17.
    const U2DRectangle<long> area(
        static_cast<long>(std::ceil(position.y + sight)), VHFloorToTile(position.x - sight),
        static_cast<long>(std::ceil(position.x + sight)), VHFloorToTile(position.y - sight));
    VHUnitList around;
    VHGetUnitsInRectangle(area, around, VHUUCircleScreen(position, sight), false);
    for (VHUnit* const other : around) {
        if (other->mHitPoints > 0 && other->mPlayer != unit->mPlayer &&
            AtWar(unit->mPlayer, other->mPlayer))
            out.push_back(other);
    }
}

namespace {

// The heading from the unit's tile to another unit's tile.
double TileAngle(const VHUnit* unit, const VHUnit* other)
{
    return UMArcTan2(static_cast<float>(-(other->mTileX - unit->mTileX)),
                     static_cast<float>(other->mTileY - unit->mTileY));
}

bool OnMap(const GE2DPoint& point)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr &&
           map->GetTileAtLocation(VHFloorToTile(point.x), VHFloorToTile(point.y)) != nullptr;
}

// Away from the first enemy: the opposite tile direction, half the sight far.
bool FleeAwayFrom(VHComplexUnit* unit, const VHUnit* enemy, GE2DPoint& point)
{
    constexpr double kEighth = kUMPi / 8.0;
    const double a = TileAngle(unit, enemy);
    long direction = 3;
    // The turn is cut into eight sectors of a quarter pi, centred on its multiples, and the cast
    // drops the fraction. A heading of pi/2 gives 7 - 1 = 6 and one of -pi/2 gives 7 - 6 = 1;
    // within pi/8 of 0 the direction stays 3.
    if (a > kEighth) {
        direction = 7 - static_cast<long>((a - kEighth) * (4.0 / kUMPi));
    } else if (a < -kEighth) {
        long t = static_cast<long>((a + kEighth) * (-4.0 / kUMPi) + 5.0);
        // Headings near -pi are the same sector as those near pi. At -pi the sum is 8.5, so 8
        // becomes 3 and the direction 4, just as at +pi, where 7 - 3 gives 4.
        if (t >= 8)
            t = 3;
        direction = 7 - t;
    }
    const float sight = VHUUGetLineOfSight(unit);
    const long distance = sight > 0.0f ? static_cast<long>(VHRoundToInt32(sight * 0.5f)) : 1;
    const GE2DPoint corner(static_cast<float>(unit->mTileX), static_cast<float>(unit->mTileY));
    VHMoveInDirection(corner, point, direction, distance);
    return OnMap(point);
}

} // namespace

bool VHGetEscapePoint(VHComplexUnit* unit, GE2DPoint& point)
{
    std::vector<VHUnit*> enemies;
    VHGetEnemiesAround(unit, enemies);
    if (enemies.empty())
        return false;
    if (enemies.size() == 1)
        return FleeAwayFrom(unit, enemies[0], point);
    // The gaps below are differences between neighbours, so the enemies must be in order of angle.
    // From here on the first enemy is the first by angle, not the first found.
    USort(enemies.begin(), enemies.end(), VHUUAngleLess(unit));
    size_t start = 0;
    // Starting below 0 makes the first pair count even when both stand at the same angle. For
    // angles -1.0, 0.2 and 0.5 the gaps are 1.2 and 0.3, so the first pair is taken.
    double gap = -1.0;
    for (size_t i = 0; i + 1 < enemies.size(); ++i) {
        const double g = TileAngle(unit, enemies[i + 1]) - TileAngle(unit, enemies[i]);
        if (g > gap) {
            gap = g;
            start = i;
        }
    }
    const GE3DPoint p = VHUUPositionOf(enemies[start]);
    const GE3DPoint q = VHUUPositionOf(enemies[start + 1]);
    // Two enemies at the same position leave no opening between them.
    if (p == q)
        return FleeAwayFrom(unit, enemies[0], point);
    // The heading through the middle of the gap: -1.0 plus half of 1.2 gives -0.4.
    const float c = static_cast<float>(TileAngle(unit, enemies[start]) + gap / 2.0);
    GE2DPoint escape((p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f);
    const float d2 = VHUUGroundDistanceSquared(p, q);
    const float sight = VHUUGetLineOfSight(unit);
    const float r = static_cast<float>(VHRoundToInt32(sight) + 1);
    // When the pair stands closer together than the sight plus one tile, the midpoint is pushed
    // outward along the gap's heading. With sight 6 and enemies 5 apart, r is 7 and the push is
    // the root of 49 - 25, about 4.9 tiles. A wider pair keeps the plain midpoint.
    if (d2 < r * r) {
        const float out = std::sqrt(r * r - d2);
        // The heading is counted from the positive y axis toward negative x, as TileAngle's
        // negated x difference has it: heading 0 moves the point along y alone.
        escape.x += out * -UMCos(kUMHalfPi - c);
        escape.y += out * UMCos(c);
    }
    if (OnMap(escape)) {
        point = escape;
        return true;
    }
    return FleeAwayFrom(unit, enemies[0], point);
}
