/*
 * Supplies the entry tests and step costs that tile path searches use in place of the goal's own
 * rules, for ships, for wall building and for finding a tile to attack from. The six-argument
 * GetCost goes through a registered overridable function whose default is the matching
 * GetCostBody; the base body then calls the four-argument virtual, while both sea bodies end in
 * SeaStepCost. The mover and the map come from the attached goal, so a goal has to be set before
 * the costs and tests mean much. Entry tests share the edge, terrain and unit checks at the top.
 */
#include "VHAIPathGoalModifier.h"

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

using BaseCostFunction = uint64_t (*)(VHAIPathGoalModifierBase*, long, long, long, long, long,
                                      long);
using SeaCostFunction = uint64_t (*)(VHAIPathGoalModifierSea*, long, long, long, long, long, long);
using BoundedSeaCostFunction = uint64_t (*)(VHAIBPGModifierSea*, long, long, long, long, long,
                                            long);

// The function type given to Get at the call must agree with the signature of the body registered
// here, so change both together.
VHModOverridable* const sBaseCost =
    gVHModOverridables.Add("VHAIPathGoalModifierBase::GetCost", kVHOverridableSimulation,
                           &VHAIPathGoalModifierBase::GetCostBody);
VHModOverridable* const sSeaCost =
    gVHModOverridables.Add("VHAIPathGoalModifierSea::GetCost", kVHOverridableSimulation,
                           &VHAIPathGoalModifierSea::GetCostBody);
VHModOverridable* const sBoundedSeaCost = gVHModOverridables.Add(
    "VHAIBPGModifierSea::GetCost", kVHOverridableSimulation, &VHAIBPGModifierSea::GetCostBody);

// The class ids of the ships that slow their own group's members.
constexpr int64_t kVHSlowingGroupShipA = 126;
constexpr int64_t kVHSlowingGroupShipB = 127;
// The epoch from which ships look two tiles around a step.
constexpr long kVHWideShipScanEpoch = 10;

// 14 stands in for 10 times the square root of 2, which keeps the costs whole numbers. A step that
// stays on its tile costs 10.
uint64_t StepCost(long fromX, long fromY, long toX, long toY)
{
    return fromX == toX || fromY == toY ? 10 : 14;
}

int64_t Absolute(int64_t value)
{
    return value < 0 ? -value : value;
}

bool IsSubmergedCategory(int64_t category)
{
    return category == 10 || category == 27;
}

// The map the goal half searches, else the world's.
const VHMap* MapOf(const VHAIAStarPathfindingGoalBase* goal)
{
    if (goal != nullptr && goal->mSearchMap != nullptr)
        return goal->mSearchMap;
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Without a map no tile counts as an edge.
bool IsEdge(const VHMap* map, long x, long y)
{
    return map != nullptr && map->IsEdgeTile(U2DPoint<long>(x, y));
}

// A missing mover or mover class allows the terrain, so a search without a unit is not held back
// here.
bool MayMoveOn(VHComplexUnit* mover, const VHTile* tile)
{
    const VHUnitClass* const moverClass = mover != nullptr ? mover->GetUnitClass() : nullptr;
    return moverClass == nullptr || moverClass->CanMoveOnTerrain(mover, tile->mTerrainType);
}

// A single unit that does not let the mover pass closes the tile.
bool UnitsLetPass(const VHTile* tile, VHComplexUnit* mover)
{
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr && !node->mUnit->IsPassableBy(mover))
            return false;
    }
    return true;
}

// A standing sea unit of the mover's own kind (surface or submerged) outside the mover's group.
bool IsStationaryShip(VHUnit* unit, VHComplexUnit* mover)
{
    VHComplexUnit* const ship = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    // The mover itself is left out, and only a speed of exactly zero counts as standing.
    if (ship == nullptr || ship == mover || ship->GetCurrentSpeed() != 0.0f)
        return false;
    const VHUnitClass* const shipClass = ship->GetUnitClass();
    const VHUnitClass* const moverClass = mover->GetUnitClass();
    if (shipClass == nullptr || moverClass == nullptr ||
        (shipClass->mPathFlags & kVHPathWater) == 0 || !shipClass->mIsCollidable)
        return false;
    // Ships of the mover's own group are ignored, because they belong to the same movement, except
    // for the two slowing classes, which count even inside the group.
    if (mover->mActiveGroup != nullptr && ship->mActiveGroup == mover->mActiveGroup &&
        shipClass->mUnitType != kVHSlowingGroupShipA &&
        shipClass->mUnitType != kVHSlowingGroupShipB)
        return false;
    return IsSubmergedCategory(shipClass->mCategory) == IsSubmergedCategory(moverClass->mCategory);
}

// A cell the table does not have is reported as not empty, which makes the caller do the full scan
// rather than skip it.
bool CellEmpty(const RTSRegionTable<VHComplexUnit*>* table, long x, long y)
{
    const std::vector<VHComplexUnit*>* const cell = table->GetCell(x, y);
    return cell != nullptr && cell->empty();
}

bool BeforeWideScanEpoch(const VHComplexUnit* mover)
{
    const VHTechTree* const tree =
        mover->mPlayer != nullptr ? mover->mPlayer->GetTechTree() : nullptr;
    // A mover without a player or tech tree is taken to be at epoch 0.
    const long current = tree != nullptr ? tree->GetCurrentEpoch() : 0;
    return current < VHEpochFrom(kVHWideShipScanEpoch);
}

// The sea step cost of both sea modifiers; `bounded` switches on the rules keyed to the bounded
// request's wide-blocker flag.
uint64_t SeaStepCost(const VHAIAStarPathfindingGoalBase* goal, long fromX, long fromY, long toX,
                     long toY, bool bounded)
{
    uint64_t cost = StepCost(fromX, fromY, toX, toY);
    VHComplexUnit* const mover = goal != nullptr ? goal->mUnit : nullptr;
    const VHMap* const map = MapOf(goal);
    // Without a mover or a map only the plain step of 10 or 14 can be charged.
    if (mover == nullptr || map == nullptr)
        return cost;
    const VHTile* const destination = map->GetTileAtLocation(toX, toY);
    const int8_t value = destination != nullptr ? destination->mTileValue : 0;
    const bool wide = bounded && goal->mWideBlockers == 1;
    // A standing ship on the destination multiplies the step by five, once however many there are:
    // 10 becomes 50.
    if (destination != nullptr) {
        for (RTSTUnitList* node = destination->mUnitList; node != nullptr; node = node->mNext) {
            if (IsStationaryShip(node->mUnit, mover)) {
                cost *= 5;
                break;
            }
        }
    }
    if (goal->mHumanOrTransport == 1) {
        // The scan reaches one tile before the wide-scan epoch and two from it on, but the
        // wide-blocker flag holds it at one.
        long r = 1;
        if (!BeforeWideScanEpoch(mover))
            r = wide ? 1 : 2;
        const RTSRegionTable<VHComplexUnit*>* const table = map->mUnitRegionTable;
        // A cheap test first: when the region cells at the destination and at the four corners of
        // the scanned square are all empty, the tile scan is skipped.
        const bool quiet = table != nullptr && CellEmpty(table, toX, toY) &&
                           CellEmpty(table, toX - r, toY - r) &&
                           CellEmpty(table, toX + r, toY + r) &&
                           CellEmpty(table, toX + r, toY - r) && CellEmpty(table, toX - r, toY + r);
        if (!quiet) {
            for (long i = toX - r; i <= toX + r; ++i) {
                for (long j = toY - r; j <= toY + r; ++j) {
                    // The tile the mover comes from is left out, so that what stands there does
                    // not make leaving it dearer.
                    if (i == fromX && j == fromY)
                        continue;
                    const VHTile* const tile = map->GetTileAtLocation(i, j);
                    if (tile == nullptr)
                        continue;
                    for (RTSTUnitList* node = tile->mUnitList; node != nullptr;
                         node = node->mNext) {
                        if (!IsStationaryShip(node->mUnit, mover))
                            continue;
                        // Factors compound from tile to tile. With a radius of 2 only the four
                        // outer corners give 3, the other tiles 2. A ship on the destination is
                        // met here again, so a straight step onto it costs 10 * 5 * 2 = 100.
                        if (!wide)
                            cost *= Absolute(toX - i) < 2 || Absolute(toY - j) < 2 ? 2 : 3;
                        // At most one standing ship is counted on a tile.
                        break;
                    }
                }
            }
        }
    }
    // The wide-blocker flag sets the spread to 0, which skips the formation rules below.
    const int64_t spread = wide ? 0 : mover->GetFormationSpread();
    const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    if (spread != 0) {
        cost += magnitude;
        // With a spread, any tile value adds its size and then doubles the sum: a step of 10 onto
        // value -3 costs (10 + 3) * 2 = 26.
        if (value != 0)
            return cost * 2;
        static const long kDirections[4] = {4, 3, 1, 6};
        // The destination itself has value 0 here, so tiles at the spread's distance are probed.
        // The first one that has a value or is not water doubles the cost; probes that find no
        // tile are ignored.
        for (const long direction : kDirections) {
            long x = 0;
            long y = 0;
            VHGetTileInDirection(toX, toY, &x, &y, direction, static_cast<long>(spread));
            const VHTile* const tile = map->GetTileAtLocation(x, y);
            if (tile == nullptr)
                continue;
            if (tile->mTileValue != 0 || (tile->mTerrainType != kRTSTerrainDeepWater &&
                                          tile->mTerrainType != kRTSTerrainShallowWater))
                return cost * 2;
        }
        return cost;
    }
    if (value == 0)
        return cost;
    // From here on the tile value counts only for a mover that is alone and outside the goal
    // window. Groups, and tiles inside that window, pay just the cost so far.
    if (mover->mActiveGroup != nullptr && mover->mActiveGroup->GetNumUnits() > 1)
        return cost;
    if (goal->InGoalWindow(toX, toY))
        return cost;
    // A lone mover stepping 10 onto a tile of value 3 pays 13, without the doubling that a
    // formation gets.
    return cost + magnitude;
}

} // namespace

// The default makes the steps equal, so the cheapest path is the one with the fewest steps.
uint64_t VHAIPathGoalModifierBase::GetCost(long, long, long, long)
{
    return 1;
}

uint64_t VHAIPathGoalModifierBase::GetCost(long fromX, long fromY, long toX, long toY, long prevX,
                                           long prevY)
{
    return sBaseCost->Get<BaseCostFunction>()(this, fromX, fromY, toX, toY, prevX, prevY);
}

// The previous tile is dropped here. The call is virtual, so a subclass that overrides only the
// four-argument GetCost still supplies the cost.
uint64_t VHAIPathGoalModifierBase::GetCostBody(VHAIPathGoalModifierBase* modifier, long fromX,
                                               long fromY, long toX, long toY, long, long)
{
    return modifier->GetCost(fromX, fromY, toX, toY);
}

// By default any tile that exists may be entered.
bool VHAIPathGoalModifierBase::CanEnter(VHTile* tile, long, long, bool)
{
    return tile != nullptr;
}

// State 3 accepts only the value 0, state 2 refuses negative values and the other states accept
// all: value -1 stops states 2 and 3, while value 1 stops only state 3. The mover must not be null
// when the value is not 0.
bool VHAIPathGoalModifierBase::WaterStateAllows(const VHComplexUnit* mover, int8_t value)
{
    if (value == 0)
        return true;
    if (mover->mWaterState == 3)
        return false;
    if (mover->mWaterState == 2)
        return value >= 0;
    return true;
}

bool VHAIPathGoalModifierBase::IsPassable(VHAIAStarPathfindingGoalBase* goal,
                                          VHAIAStarBoundedPathGoal* bounded, VHTile* tile, long x,
                                          long y, bool)
{
    // Either goal form will do, since only the shared base is needed; when both are given, the
    // first one wins.
    VHAIAStarPathfindingGoalBase* const half = goal != nullptr ? goal : bounded;
    if (tile == nullptr || half == nullptr)
        return false;
    VHComplexUnit* const mover = half->mUnit;
    if (IsEdge(MapOf(half), x, y) || !MayMoveOn(mover, tile) || !UnitsLetPass(tile, mover))
        return false;
    // Without a mover there is no water state to compare, so the tile value does not matter.
    return mover == nullptr || WaterStateAllows(mover, tile->mTileValue);
}

uint64_t VHAIPathGoalModifierSea::GetCost(long fromX, long fromY, long toX, long toY, long prevX,
                                          long prevY)
{
    return sSeaCost->Get<SeaCostFunction>()(this, fromX, fromY, toX, toY, prevX, prevY);
}

uint64_t VHAIPathGoalModifierSea::GetCostBody(VHAIPathGoalModifierSea* modifier, long fromX,
                                              long fromY, long toX, long toY, long, long)
{
    // Passing false keeps the wide-blocker flag out of the unbounded search.
    return SeaStepCost(modifier->mGoalBase, fromX, fromY, toX, toY, false);
}

bool VHAIPathGoalModifierSea::CanEnter(VHTile* tile, long x, long y, bool final)
{
    return IsPassable(mGoalBase, nullptr, tile, x, y, final);
}

VHAIBoundedPathGoalModifierBase::VHAIBoundedPathGoalModifierBase(VHAIAStarBoundedPathGoal* goal)
{
    SetGoal(goal);
}

// Both pointers must name the same goal: the sea cost reads mGoalBase while the bounded entry
// tests read mBoundedGoal. Set them through here rather than one by one.
void VHAIBoundedPathGoalModifierBase::SetGoal(VHAIAStarBoundedPathGoal* goal)
{
    mBoundedGoal = goal;
    mGoalBase = goal;
}

// The default accepts no real node; only a null node gives true.
bool VHAIBoundedPathGoalModifierBase::CheckNode(VHAIAStarNode* node)
{
    return node == nullptr;
}

uint64_t VHAIBPGModifierSea::GetCost(long fromX, long fromY, long toX, long toY, long prevX,
                                     long prevY)
{
    return sBoundedSeaCost->Get<BoundedSeaCostFunction>()(this, fromX, fromY, toX, toY, prevX,
                                                          prevY);
}

uint64_t VHAIBPGModifierSea::GetCostBody(VHAIBPGModifierSea* modifier, long fromX, long fromY,
                                         long toX, long toY, long, long)
{
    return SeaStepCost(modifier->mGoalBase, fromX, fromY, toX, toY, true);
}

bool VHAIBPGModifierSea::CanEnter(VHTile* tile, long x, long y, bool final)
{
    return IsPassable(nullptr, mBoundedGoal, tile, x, y, final);
}

uint64_t VHAIBPGModifierWallsDoNotBlock::GetCost(long fromX, long fromY, long toX, long toY)
{
    return StepCost(fromX, fromY, toX, toY);
}

// Unlike IsPassable, this asks nothing about the mover's water state and needs a bounded goal.
bool VHAIBPGModifierWallsDoNotBlock::CanEnter(VHTile* tile, long x, long y, bool)
{
    if (tile == nullptr || mBoundedGoal == nullptr)
        return false;
    VHComplexUnit* const mover = mBoundedGoal->mUnit;
    if (IsEdge(MapOf(mBoundedGoal), x, y) || !MayMoveOn(mover, tile))
        return false;
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        // Units whose class is in this set are skipped before IsPassableBy is asked, so they
        // cannot close the tile. A unit without a class is still asked.
        if (unit == nullptr || (unit->GetUnitClass() != nullptr && unit->GetUnitClass()->mInSet9))
            continue;
        if (!unit->IsPassableBy(mover))
            return false;
    }
    return true;
}

VHAIBPGModifierEnemyIsAttackableByUnit::VHAIBPGModifierEnemyIsAttackableByUnit(
    VHComplexUnit* attacker, VHComplexUnit* target)
    : mAttacker(attacker), mTarget(target), mRangeSquared(0.0f)
{
    if (attacker != nullptr) {
        attacker->Reference();
        const VHUnitClassUpgrade* const upgrade = attacker->GetUpgrade();
        // Without an upgrade the range is 0, and CheckNode then accepts only the requested tile
        // itself.
        const float range = upgrade != nullptr ? upgrade->mRange : 0.0f;
        mRangeSquared = range * range;
    }
    if (target != nullptr)
        target->Reference();
}

// Gives back the references taken in the constructor, under the same null tests, so that the
// counts balance.
VHAIBPGModifierEnemyIsAttackableByUnit::~VHAIBPGModifierEnemyIsAttackableByUnit()
{
    if (mAttacker != nullptr)
        mAttacker->Release();
    if (mTarget != nullptr)
        mTarget->Release();
}

// Straight and diagonal steps cost the same, so the number of steps decides rather than the
// distance.
uint64_t VHAIBPGModifierEnemyIsAttackableByUnit::GetCost(long, long, long, long)
{
    return 10;
}

bool VHAIBPGModifierEnemyIsAttackableByUnit::CanEnter(VHTile* tile, long x, long y, bool)
{
    if (tile == nullptr)
        return false;
    // The attacker given at construction is tested, not the goal's unit.
    if (IsEdge(MapOf(mBoundedGoal), x, y) || !MayMoveOn(mAttacker, tile) ||
        !UnitsLetPass(tile, mAttacker))
        return false;
    const VHUnitClass* const attackerClass =
        mAttacker != nullptr ? mAttacker->GetUnitClass() : nullptr;
    // The tile value matters only to attackers that travel on water; others are done here.
    if (attackerClass == nullptr || (attackerClass->mPathFlags & kVHPathWater) == 0)
        return true;
    return WaterStateAllows(mAttacker, tile->mTileValue);
}

// Ends the search at a tile from which the target is in range, and moves the goal there. With
// range 5 and a requested tile of (10, 10), node (13, 14) gives 9 + 16 = 25 and is accepted, while
// (14, 14) gives 32 and is refused.
bool VHAIBPGModifierEnemyIsAttackableByUnit::CheckNode(VHAIAStarNode* node)
{
    if (node == nullptr)
        return true;
    if (mBoundedGoal == nullptr)
        return false;
    const U2DPoint<long> requested = mBoundedGoal->mRequestedGoal;
    const double dx = static_cast<double>(node->mX - requested.mX);
    const double dy = static_cast<double>(node->mY - requested.mY);
    if (dx * dx + dy * dy > static_cast<double>(mRangeSquared))
        return false;
    const U2DPoint<long> tile(static_cast<long>(node->mX), static_cast<long>(node->mY));
    // Acceptance changes the goal, so a later call measures its distance from this tile and no
    // longer from the one first requested.
    mBoundedGoal->mRequestedGoal = tile;
    mBoundedGoal->mGoalTile = tile;
    return true;
}

uint64_t VHAIGPGModifierComputerPlayerWallPather::GetCost(long fromX, long fromY, long toX,
                                                          long toY)
{
    return StepCost(fromX, fromY, toX, toY);
}

bool VHAIGPGModifierComputerPlayerWallPather::CanEnter(VHTile* tile, long x, long y, bool)
{
    if (tile == nullptr || mBoundedGoal == nullptr)
        return false;
    VHComplexUnit* const mover = mBoundedGoal->mUnit;
    if (IsEdge(MapOf(mBoundedGoal), x, y))
        return false;
    // Shallow water is let through even where the mover's class could not go; other terrain still
    // has to suit the mover.
    if (tile->mTerrainType != kRTSTerrainShallowWater && !MayMoveOn(mover, tile))
        return false;
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        // Units of this resource type are passed over and do not close the tile; the others must
        // let the mover pass.
        if (unit == nullptr ||
            (unit->GetUnitClass() != nullptr && unit->GetUnitClass()->mResourceType == 3))
            continue;
        if (!unit->IsPassableBy(mover))
            return false;
    }
    return true;
}
