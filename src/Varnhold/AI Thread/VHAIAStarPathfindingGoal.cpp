/*
 * Gives the tile search the rules of a moving unit: which tiles it may enter, what a step costs,
 * which tiles other units block and how the result is read back. On a new search the machine's Run
 * calls Attach and then Prepare, which marks blocked tiles in the storage; Expand then asks
 * AcceptTile, GetCost and IsGoalNode for each node it takes. A modifier, when set, replaces the
 * default entry and cost rules. GetPath and GetPoints read the nodes the storage still holds, so
 * they have to come before the machine's Reset. The unit and the modifier are held by counted
 * references.
 */
#include "VHAIAStarPathfindingGoal.h"

#include "VHActiveGroup.h"
#include "VHAIContinentManager.h"
#include "VHAIPathGoalModifier.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"

namespace {

bool IsSubmergedCategory(int64_t category)
{
    return category == 10 || category == 27;
}

// Falls back to 0 without a continent manager, as SetUnit does for mContinent, so that the
// continent comparison in GetDefaultCost finds both sides equal.
uint16_t ContinentOf(long x, long y)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(x, y) : 0;
}

} // namespace

void VHAIAppendPathTiles(VHAIAStarStorage& storage, std::vector<U2DPoint<long>>& tiles)
{
    long x = 0;
    long y = 0;
    if (!storage.GetFirstPathTile(x, y))
        return;
    // The first call has already delivered a tile, so it is stored before the next one is asked
    // for. The values left by the call that answers false are not stored. Tiles are appended; the
    // caller's earlier entries stay.
    do {
        tiles.push_back(U2DPoint<long>(x, y));
    } while (storage.GetNextPathTile(x, y));
}

void VHAIAppendPathPoints(VHAIAStarStorage& storage, float offsetX, float offsetY,
                          std::vector<GE3DPoint>& points)
{
    long x = 0;
    long y = 0;
    if (!storage.GetFirstPathTile(x, y))
        return;
    do {
        points.push_back(
            GE3DPoint(static_cast<float>(x) + offsetX, static_cast<float>(y) + offsetY, 0.0f));
    } while (storage.GetNextPathTile(x, y));
}

// Follows mNext, so the node has to be the head of a list linked through that field. Null adds
// nothing.
void VHAIAppendNodeTiles(const VHAIAStarNode* node, std::vector<U2DPoint<long>>& explored)
{
    for (; node != nullptr; node = node->mNext)
        explored.push_back(
            U2DPoint<long>(static_cast<long>(node->mX), static_cast<long>(node->mY)));
}

// While the machine adds neighbours, mCurrent is the node being expanded, which is the tile a step
// leaves from. Its parent is therefore the tile before that one. The start node has no parent and
// yields kVHAINoParentTile in both coordinates.
void VHAIGetParentTile(const VHAIAStarStorage& storage, long& x, long& y)
{
    const VHAIAStarNode* const current = storage.mCurrent;
    if (current == nullptr || current->mParent == nullptr) {
        x = kVHAINoParentTile;
        y = kVHAINoParentTile;
        return;
    }
    x = static_cast<long>(current->mParent->mX);
    y = static_cast<long>(current->mParent->mY);
}

VHAIAStarPathfindingGoalBase::VHAIAStarPathfindingGoalBase()
    : mGoalWindowMaxY(0), mGoalWindowMinX(0), mGoalWindowMaxX(0), mGoalWindowMinY(0),
      mStartWindowMaxY(0), mStartWindowMinX(0), mStartWindowMaxX(0), mStartWindowMinY(0),
      mUnit(nullptr), mModifier(nullptr), mPointOffsetX(0.5f), mPointOffsetY(0.5f), mContinent(0),
      mWideBlockers(0), mHumanOrTransport(0), mSearchMap(nullptr)
{}

VHAIAStarPathfindingGoalBase::~VHAIAStarPathfindingGoalBase()
{
    if (mModifier != nullptr)
        mModifier->Dereference();
    mModifier = nullptr;
    SetUnit(nullptr);
}

void VHAIAStarPathfindingGoalBase::ReleaseModifier()
{
    if (mModifier != nullptr)
        mModifier->Dereference();
    mModifier = nullptr;
}

// The goal keeps one counted reference until the modifier is replaced or released. Passing null
// brings the default rules back.
void VHAIAStarPathfindingGoalBase::SetModifier(VHAIPathGoalModifierBase* modifier)
{
    ReleaseModifier();
    mModifier = modifier;
    if (modifier != nullptr) {
        modifier->Reference();
        modifier->mGoalBase = this;
    }
}

void VHAIAStarPathfindingGoalBase::SetUnit(VHComplexUnit* unit)
{
    // References move only when the unit changes. Setting the same unit again leaves its count
    // alone but still refreshes the offsets, the continent and the flag below.
    if (unit != mUnit) {
        if (mUnit != nullptr)
            mUnit->Release();
        mUnit = unit;
        if (unit != nullptr)
            unit->Reference();
    }
    if (unit == nullptr)
        return;
    mPointOffsetX = 0.5f;
    mPointOffsetY = 0.5f;
    mContinent = gContinentManager != nullptr ? gContinentManager->GetContinentID(unit) : 0;
    // A unit without a player counts as a computer unit. The flag becomes 0 only for a computer
    // unit that is no transport; a computer's transport and every human unit give 1.
    const bool computer = unit->mPlayer == nullptr || !unit->mPlayer->IsHuman();
    const bool transport = unit->GetUnitClass() != nullptr && unit->GetUnitClass()->IsTransport();
    mHumanOrTransport = computer && !transport ? 0 : 1;
}

void VHAIAStarPathfindingGoalBase::CollectUnitTiles()
{
    // Cleared before the test, so a mover without the water flag does not keep the tiles of the
    // unit before it.
    mUnitTiles.clear();
    if (mUnit != nullptr && mUnit->GetUnitClass() != nullptr &&
        (mUnit->GetUnitClass()->mPathFlags & kVHPathWater) != 0)
        VHGetUnitTiles(mUnit, mUnitTiles, 0.0f);
}

bool VHAIAStarPathfindingGoalBase::Prepare()
{
    CollectUnitTiles();
    MarkBlockedTiles();
    return true;
}

// The lower sides stop at 0, the upper ones are not cut to the map. Point (2, 10) with margin 3
// gives x 0 to 5 and y 7 to 13.
void VHAIAStarPathfindingGoalBase::SetGoalBounds(const U2DPoint<long>& point, long margin)
{
    mGoalWindowMaxY = point.mY + margin;
    mGoalWindowMinX = point.mX - margin > 0 ? point.mX - margin : 0;
    mGoalWindowMaxX = point.mX + margin;
    mGoalWindowMinY = point.mY - margin > 0 ? point.mY - margin : 0;
}

void VHAIAStarPathfindingGoalBase::SetStartBounds(const U2DPoint<long>& point, long margin)
{
    mStartWindowMaxY = point.mY + margin;
    mStartWindowMinX = point.mX - margin > 0 ? point.mX - margin : 0;
    mStartWindowMaxX = point.mX + margin;
    mStartWindowMinY = point.mY - margin > 0 ? point.mY - margin : 0;
}

void VHAIAStarPathfindingGoalBase::ResetPathfinding()
{
    // SetUnit returns early on null and leaves the values derived from the unit, which is why they
    // are cleared one by one here. The modifier is not touched; Reset releases it separately.
    SetUnit(nullptr);
    mGoalWindowMaxY = mGoalWindowMinX = mGoalWindowMaxX = mGoalWindowMinY = 0;
    mRequestedGoal = U2DPoint<long>();
    mBlockedTiles.clear();
    mUnitTiles.clear();
    mPointOffsetX = 0.5f;
    mPointOffsetY = 0.5f;
    mContinent = 0;
    mWideBlockers = 0;
    mHumanOrTransport = 0;
}

void VHAIAStarPathfindingGoalBase::CollectBlockedTiles(const U2DPoint<long>& goalPoint)
{
    if (mUnit == nullptr)
        return;
    // Starts from the unit's own avoid list, replacing the list of the previous search. Only
    // movers with the water flag go on to add the tiles of their contacts.
    mBlockedTiles = mUnit->mAvoidTiles;
    const VHUnitClass* const moverClass = mUnit->GetUnitClass();
    if (moverClass == nullptr || (moverClass->mPathFlags & kVHPathWater) == 0)
        return;
    VHAIPathBlockerCollector collector(mUnit, mBlockedTiles, goalPoint,
                                       IsSubmergedCategory(moverClass->mCategory),
                                       mWideBlockers != 0);
    for (const UListNode<VHComplexUnit*>* node = mUnit->mContacts.GetHead(); node != nullptr;
         node = node->mNext)
        collector.Add(node->mValue);
    // The collector copied the known tiles and gathers into its own list, so mBlockedTiles does
    // not change until all contacts have been seen.
    mBlockedTiles.insert(mBlockedTiles.end(), collector.mTiles.begin(), collector.mTiles.end());
}

// The tile must not be null; AcceptTile checks that before calling. Without a unit or class the
// terrain test is skipped, and the edge and the units on the tile decide.
bool VHAIAStarPathfindingGoalBase::AcceptDefault(const VHMap* map, VHTile* tile, long x,
                                                 long y) const
{
    if (map->IsEdgeTile(U2DPoint<long>(x, y)))
        return false;
    const VHUnitClass* const moverClass = mUnit != nullptr ? mUnit->GetUnitClass() : nullptr;
    if (moverClass != nullptr && !moverClass->CanMoveOnTerrain(mUnit, tile->mTerrainType))
        return false;
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr && !node->mUnit->IsPassableBy(mUnit))
            return false;
    }
    return true;
}

uint64_t VHAIAStarPathfindingGoalBase::GetDefaultCost(const VHMap* map, long fromX, long fromY,
                                                      long toX, long toY,
                                                      const U2DPoint<long>& goal) const
{
    // 14 is 10 times the square root of 2, rounded down, on the same scale as the machine's
    // estimate of 10 per tile.
    uint64_t cost = fromX == toX || fromY == toY ? 10 : 14;
    const VHUnitClass* const moverClass = mUnit != nullptr ? mUnit->GetUnitClass() : nullptr;
    VHTile* const destination = map->GetTileAtLocation(toX, toY);
    // The goal tile is exempt from the charges for units standing on it, so an occupied
    // destination costs no more to reach than a free one.
    if (destination != nullptr && !(toX == goal.mX && toY == goal.mY)) {
        for (RTSTUnitList* node = destination->mUnitList; node != nullptr; node = node->mNext) {
            VHComplexUnit* const unit =
                node->mUnit != nullptr ? node->mUnit->GetComplexUnit() : nullptr;
            if (unit == nullptr || unit == mUnit || unit->GetUnitClass() == nullptr ||
                !unit->GetUnitClass()->mIsCollidable || unit->IsFoundation())
                continue;
            // Members of the mover's own group are free while their growth is below 1; from 1
            // upwards they are charged like strangers.
            if (mUnit != nullptr && mUnit->mActiveGroup != nullptr &&
                unit->mActiveGroup == mUnit->mActiveGroup && unit->mGrowth < 1.0f)
                continue;
            if (unit->mAction == nullptr)
                continue;
            const int64_t action = unit->GetActionID();
            // Charges add up per unit. A diagonal step onto a tile with two idle units of growth
            // below 1 costs 14 + 50 + 50 = 114. The 150 needs both a blocker of growth 1 or more
            // and a mover with a collision sphere below 1.
            if (action == kVHActionIdle || action == kVHActionAttackEnemyUnit)
                cost += unit->mGrowth >= 1.0f && moverClass != nullptr &&
                                moverClass->mInnerCollisionSphere < 1.0f
                            ? 150
                            : 50;
        }
    }
    if (moverClass == nullptr || moverClass->mInnerCollisionSphere < 1.0f)
        return cost;
    // The cast drops the fraction, so a spread below 1 becomes 0 and skips the clearance test.
    // mUnit is not null here, because moverClass came from it.
    const long spread = static_cast<long>(mUnit->GetFormationSpread());
    if (spread == 0 || moverClass->CanMoveOnTerrain(mUnit, kVHTerrainPassThrough))
        return cost;
    const uint16_t continent = ContinentOf(toX, toY);
    static const long kDirections[4] = {4, 3, 1, 6};
    // Looks at four tiles, spread tiles away from the destination, for room around a large mover.
    // Probes off the map are ignored.
    for (const long direction : kDirections) {
        long x = 0;
        long y = 0;
        VHGetTileInDirection(toX, toY, &x, &y, direction, spread);
        const VHTile* const tile = map->GetTileAtLocation(x, y);
        if (tile == nullptr)
            continue;
        // The first failing probe doubles the whole cost, unit charges included, and ends the
        // loop: 10 + 50 becomes 120, however many probes would fail. The continent compared is the
        // destination's, not the probe's.
        if (tile->mTileValue != 0 || !moverClass->CanMoveOnTerrain(mUnit, tile->mTerrainType) ||
            mContinent != continent)
            return cost * 2;
    }
    return cost;
}

uint64_t VHAIAStarPathfindingGoalBase::GetStepCost(const VHAIAStarStorage& storage,
                                                   const VHMap* map, long fromX, long fromY,
                                                   long toX, long toY,
                                                   const U2DPoint<long>& goal) const
{
    // With a modifier none of the default charges apply. It receives three tiles in a row: the one
    // before the step, the one left and the one entered.
    if (mModifier != nullptr) {
        long px = 0;
        long py = 0;
        VHAIGetParentTile(storage, px, py);
        return mModifier->GetCost(fromX, fromY, toX, toY, px, py);
    }
    return GetDefaultCost(map, fromX, fromY, toX, toY, goal);
}

VHAIPathBlockerCollector::VHAIPathBlockerCollector(VHComplexUnit* mover,
                                                   const std::vector<U2DPoint<long>>& known,
                                                   const U2DPoint<long>& goalPoint,
                                                   bool sameCategory, bool wide)
    : mKnown(known.begin(), known.end()), mGoalPoint(goalPoint), mMover(mover),
      mSameCategoryFlag(sameCategory ? 1 : 0), mWide(wide ? 1 : 0)
{}

void VHAIPathBlockerCollector::Add(VHComplexUnit* unit)
{
    if (unit == nullptr || unit == mMover || unit->GetUnitClass() == nullptr ||
        mMover->GetUnitClass() == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    // Only units standing still that have the water flag count as blockers.
    if (unit->GetCurrentSpeed() != 0.0f || (unitClass->mPathFlags & kVHPathWater) == 0)
        return;
    // Mover and blocker must fall on the same side of the category test; a pair that differs does
    // not block.
    if (IsSubmergedCategory(unitClass->mCategory) != (mSameCategoryFlag != 0))
        return;
    // Units of the mover's own group are not blockers, except those of category 21 with an air
    // traffic type. A mover without a group treats all units as strangers.
    const bool otherGroup = mMover->mActiveGroup == nullptr ||
                            mMover->mActiveGroup != unit->mActiveGroup ||
                            (unitClass->mCategory == 21 && unitClass->mAirTrafficType != 0);
    if (otherGroup)
        AddTiles(unit);
}

void VHAIPathBlockerCollector::AddTiles(VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    const bool large =
        unitClass->mInnerCollisionSphere >= mMover->GetUnitClass()->mInnerCollisionSphere;
    // A blocker at least as large as the mover always counts. A smaller one counts only while its
    // push time is still ahead of the game time.
    if (!large && unit->GetPushTime() <= VHSimulation().GetGameTime())
        return;
    std::vector<U2DPoint<long>> tiles;
    VHGetUnitTiles(unit, tiles, mWide != 0 ? 2.0f : 1.0f);
    for (size_t i = tiles.size(); i-- > 0;) {
        const U2DPoint<long>& tile = tiles[i];
        // The goal tile is left out so that a unit resting there does not mark the destination as
        // blocked. Tiles already in the avoid list are not repeated.
        if (tile == mGoalPoint || mKnown.count(tile) != 0)
            continue;
        mTiles.push_back(tile);
    }
}

VHAIAStarPathfindingGoal::~VHAIAStarPathfindingGoal() = default;

void VHAIAStarPathfindingGoal::Attach(VHMap* map, VHAIAStarStorage* storage,
                                      VHAIAStarMachineBase* machine)
{
    VHAIAStarGoalBase<VHAIAStarStorage, VHMap>::Attach(map, storage, machine);
    mSearchMap = map;
}

bool VHAIAStarPathfindingGoal::Prepare()
{
    VHAIAStarPathfindingGoalBase::Prepare();
    // The windows come from the tiles set by SetStart and SetGoal, which must be in place before a
    // new search runs. A resumed search does not pass through Prepare again.
    SetStartBounds(mStartTile, 3);
    SetGoalBounds(mGoalTile, 3);
    return true;
}

void VHAIAStarPathfindingGoal::MarkBlockedTiles()
{
    // Writes through mStorage, so Attach has to come first. It also has to precede the first
    // Classify, since the machine asks about a tile just once per search.
    CollectBlockedTiles(mGoalTile);
    for (size_t i = mBlockedTiles.size(); i-- > 0;)
        mStorage->MarkTile(static_cast<long>(mBlockedTiles[i].mX),
                           static_cast<long>(mBlockedTiles[i].mY), false);
}

// The machine passes final as false while classifying neighbours and as true when Restart tests
// the nearest explored tile.
bool VHAIAStarPathfindingGoal::AcceptTile(long x, long y, bool final)
{
    if (mMap == nullptr)
        return false;
    VHTile* const tile = mMap->GetTileAtLocation(x, y);
    if (tile == nullptr)
        return false;
    return AcceptTile(tile, x, y, final);
}

bool VHAIAStarPathfindingGoal::AcceptTile(VHTile* tile, long x, long y, bool final)
{
    // The modifier decides alone: edge, terrain and unit tests of AcceptDefault do not run beside
    // it.
    if (mModifier != nullptr)
        return mModifier->CanEnter(tile, x, y, final);
    return AcceptDefault(mMap, tile, x, y);
}

bool VHAIAStarPathfindingGoal::IsGoalNode(const VHAIAStarNode* node)
{
    // Expand hands over null when no open node is left and reads the node after a false answer, so
    // null must never be answered with false.
    return VHAIIsGoalNode(*this, node,
                          [this](long x, long y, bool final) { return AcceptTile(x, y, final); });
}

void VHAIAStarPathfindingGoal::SearchDone(VHAIAStarMachineBase* machine)
{
    // Tests with final as true. If mNoPath is 1 afterwards, the machine goes on to Restart and
    // looks for the nearest tile.
    VHAISearchDone(*this, machine, [this](long x, long y) { return AcceptTile(x, y, true); });
}

uint64_t VHAIAStarPathfindingGoal::GetCost(long fromX, long fromY, long toX, long toY)
{
    // Uses the requested goal tile, not the machine's mTarget, which Restart moves to the tile
    // reached.
    return GetStepCost(*mStorage, mMap, fromX, fromY, toX, toY, mGoalTile);
}

void VHAIAStarPathfindingGoal::GetPath(std::vector<U2DPoint<long>>& tiles)
{
    if (mStorage != nullptr)
        VHAIAppendPathTiles(*mStorage, tiles);
}

void VHAIAStarPathfindingGoal::GetPath(std::vector<U2DPoint<long>>& tiles,
                                       std::vector<U2DPoint<long>>& explored)
{
    GetPath(tiles);
    if (mStorage == nullptr || mMachine == nullptr)
        return;
    // The rev count is only a capacity hint; the vector still grows if more nodes are listed.
    explored.reserve(explored.size() + mMachine->mRevs);
    VHAIAppendNodeTiles(mStorage->mClosedList, explored);
    VHAIAppendNodeTiles(mStorage->mOpenStack, explored);
}

void VHAIAStarPathfindingGoal::GetPoints(std::vector<GE3DPoint>& points)
{
    if (mStorage != nullptr)
        VHAIAppendPathPoints(*mStorage, mPointOffsetX, mPointOffsetY, points);
}

void VHAIAStarPathfindingGoal::GetPoints(std::vector<GE3DPoint>& points,
                                         std::vector<U2DPoint<long>>& explored)
{
    GetPoints(points);
    if (mStorage == nullptr || mMachine == nullptr)
        return;
    explored.reserve(explored.size() + mMachine->mRevs);
    VHAIAppendNodeTiles(mStorage->mOpenHead, explored);
    VHAIAppendNodeTiles(mStorage->mClosedList, explored);
    // Chains are read from the highest index down, which fixes the order of the explored tiles;
    // empty chains add nothing.
    for (long chain = kVHAIAStarBuckets - 1; chain >= 0; --chain)
        VHAIAppendNodeTiles(mStorage->mClosedBuckets[chain], explored);
    VHAIAppendNodeTiles(mStorage->mOpenStack, explored);
    for (long chain = kVHAIAStarBuckets - 1; chain >= 0; --chain)
        VHAIAppendNodeTiles(mStorage->mOpenBuckets[chain], explored);
}

void VHAIAStarPathfindingGoal::Reset()
{
    ResetPathfinding();
    ReleaseModifier();
    // Puts both rev limits back to -1, meaning no limit, so an owner that wants limits sets them
    // again after a reset. The attached map, storage and machine stay.
    ResetParameters();
}
