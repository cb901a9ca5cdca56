/*
 * Decides, for one route search over path sub-sectors, which sub-sector may be entered and what a
 * step into it costs. Costs start from a sector step and may grow with influence, walls, gates and
 * terrain; entry depends on the goal's kind flags, a gate test and the links between two
 * sub-sectors. The base class holds the player, the influence player and the weights that the
 * planners share. mGoal must be set before a search, because the entry tests refuse everything
 * without it. The influence table, the world and the continent manager are read through globals
 * that may be null.
 */
#include "VHAIGraphRouteModifiers.h"

#include <cmath>
#include <vector>

#include "VHAIAStarGraphMachine.h"
#include "VHAIArea.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr uint64_t kEnemyAvoidanceCost = 350;
constexpr float kGateCost = 800.0f;
constexpr int64_t kOwnWallValue = 3750;
constexpr int64_t kForeignWallValue = 750;
constexpr float kInfluenceFactor = 1.85f;
constexpr int64_t kWallFromWaterFactor = 10;
constexpr int64_t kForeignContinentFactor = 50;

// The node's object may be of another type; the cast then gives null, which callers treat as
// having no current sub-sector.
const VHAIPathSubSector* SubSectorOf(const VHAIAStarGraphNode* node)
{
    return node != nullptr ? dynamic_cast<const VHAIPathSubSector*>(node->mObject) : nullptr;
}

// A node without a sub-sector does not count as the same sector, so the callers charge it a full
// sector step.
bool SameSector(const VHAIAStarGraphNode* node, const VHAIPathSubSector* next)
{
    const VHAIPathSubSector* const current = SubSectorOf(node);
    return current != nullptr && next != nullptr && current->mSector == next->mSector;
}

// Space counts as water here, so the land planner's GetCost has to take it out again before it
// applies the water weight.
bool IsWaterKind(int64_t kind)
{
    return kind == kVHTileKindWater ||
           (kind >= kVHTileKindShallow && kind <= kVHTileKindWaterPositive) ||
           kind == kVHTileKindSpace;
}

bool IsWaterTile(const U2DPoint<long>& point)
{
    const VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(point) : nullptr;
    return tile != nullptr && (tile->mTerrainType == kVHAITerrainDeepWater ||
                               tile->mTerrainType == kVHAITerrainShallowWater);
}

VHPlayer* PlayerInSlot(int64_t slot)
{
    return gWorld != nullptr && slot >= 0 ? gWorld->GetPlayer(static_cast<long>(slot)) : nullptr;
}

// Whether the player is `owner` or one that `owner` is allied with.
bool OwnOrAllied(const VHPlayer* owner, const VHPlayer* player)
{
    if (owner == nullptr || player == nullptr)
        return false;
    if (owner == player)
        return true;
    // The stance is read from owner's side only, so the order of the arguments matters. The range
    // check keeps a slot outside the stance table from indexing it.
    const int64_t slot = player->mPlayerNumber;
    return slot >= 0 && slot < kVHPlayerNumbers &&
           owner->mDiplomaticStance[slot] == kVHStanceAllied;
}

// Zero and negative sums become 1, so a zero weight cannot make a step free: 0 and -5 both give 1,
// while 14 stays 14.
uint64_t AtLeastOne(int64_t d)
{
    return d < 2 ? 1 : static_cast<uint64_t>(d);
}

// A subgroup without an owner is treated as belonging to slot 0.
uint64_t OwnerSlot(VHCPAttackSubGroup* subGroup)
{
    const VHPlayer* const owner = VHComputerPlayers().GetSubGroupOwner(subGroup);
    return owner != nullptr ? static_cast<uint64_t>(owner->mPlayerNumber) : 0;
}

uint64_t TaskPlayer(VHCPAttackSubGroup* subGroup)
{
    const long player = VHComputerPlayers().GetSubGroupTaskPlayer(subGroup);
    return player > 0 ? static_cast<uint64_t>(player) : 0;
}

// The cost of the sea, helicopter and airplane planners.
uint64_t InfluenceStepCost(VHAIGPGModiferUseInfluenceCostsBase& modifier, VHAIAStarGraphNode* node,
                           VHAIPathSubSector* next)
{
    int64_t d = static_cast<int64_t>(VHAISectorStep(node, next));
    const uint64_t e = modifier.GetInfluenceCost(node, next, false);
    // The influence cost already carries its plus 1, so a cell without influence still adds
    // something: a straight step there with weight 4 costs 10 + 1 * 4 = 14.
    if (e != 0)
        d += VHAIWeigh(static_cast<int64_t>(e), modifier.mWeights.mWeights[4]);
    return AtLeastOne(d);
}

} // namespace

int64_t VHAIRoundWeighted(double product)
{
    // Single precision drops digits that a float cannot hold, so 16777217 becomes 16777216. In the
    // default rounding mode 2.5 then gives 2 and 3.5 gives 4.
    const float single = static_cast<float>(product);
    const double rounded = std::nearbyint(static_cast<double>(single));
    // Written as a negated range test so that NaN, which fails both comparisons, also ends in the
    // fallback value.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return -2147483648LL;
    return static_cast<int64_t>(rounded);
}

int64_t VHAIWeigh(int64_t value, float weight)
{
    // The early return keeps large values exact; the rounding path would pass them through a float
    // and replace those outside the 32-bit range.
    if (weight == 1.0f)
        return value;
    return VHAIRoundWeighted(static_cast<double>(value) * static_cast<double>(weight));
}

uint64_t VHAISectorStep(const VHAIAStarGraphNode* node, const VHAIPathSubSector* next)
{
    if (node == nullptr || next == nullptr || next->mSector == nullptr)
        return 10;
    // A node in next's own sector matches on both axes and so also costs 10; callers that want a
    // cheaper inner step test SameSector first.
    return node->mX == next->mSector->mSectorX || node->mY == next->mSector->mSectorY ? 10 : 14;
}

// ---- The influence base --------------------------------------------------------------------------

VHAIGPGModiferUseInfluenceCostsBase::VHAIGPGModiferUseInfluenceCostsBase(
    uint64_t player, uint64_t influencePlayer, const VHCPASGWeights& weights)
    : mWeights(weights), mPlayer(player), mInfluencePlayer(influencePlayer)
{}

// For modifiers whose cost does not use the weights; zeroing them keeps the array defined.
VHAIGPGModiferUseInfluenceCostsBase::VHAIGPGModiferUseInfluenceCostsBase(uint64_t player,
                                                                         uint64_t influencePlayer)
    : mPlayer(player), mInfluencePlayer(influencePlayer)
{
    for (float& weight : mWeights.mWeights)
        weight = 0.0f;
}

uint64_t VHAIGPGModiferUseInfluenceCostsBase::GetInfluenceCost(VHAIAStarGraphNode*,
                                                               VHAIPathSubSector* next,
                                                               bool enemies)
{
    const VHInfluenceTable* const table = gInfluenceTable;
    if (table == nullptr || next == nullptr)
        return 1;
    // The region size turns tile coordinates into table cells: with size 8, tile (20, 9) falls in
    // cell (2, 1). A size of zero or less is replaced by 1 so that the division stays valid.
    const long side = table->GetRegionSize() > 0 ? table->GetRegionSize() : 1;
    const U2DPoint<long> cell(static_cast<long>(next->mLocation.mX) / side,
                              static_cast<long>(next->mLocation.mY) / side);
    if (enemies)
        return static_cast<uint64_t>(table->GetEnemyValue(mPlayer, cell, true) + 1);
    // The player slot is the index into the cell's entries, so a slot past the end of the list
    // reads as no influence.
    const std::vector<VHInfluenceEntry>* const entries = table->CellAt(cell.mX, cell.mY);
    if (entries == nullptr || entries->size() <= mInfluencePlayer)
        return 1;
    return static_cast<uint64_t>((*entries)[mInfluencePlayer].second + 1);
}

// Virtual so that the wall planner can put its own gate test behind the shared entry rule.
bool VHAIGPGModiferUseInfluenceCostsBase::GateLetsThrough(VHAIPathSubSector* gate)
{
    return gate->IsPassable(static_cast<long>(mPlayer));
}

bool VHAIGPGModiferUseInfluenceCostsBase::CanEnterCommon(VHAIPathSubSector* next,
                                                         VHAIPathSubSector* from, bool)
{
    if (next == nullptr || mGoal == nullptr)
        return false;
    // The gate test is asked only for a gate that the flags forbid. It can open such a gate but
    // cannot close one that the flags allow.
    bool enterable = mGoal->mFlags.MayEnter(next->mKind);
    if (!enterable && next->mKind == kVHTileKindGate)
        enterable = GateLetsThrough(next);
    if (!enterable)
        return false;
    // A first sub-sector without a predecessor, or one that has no links, is judged by its kind
    // alone.
    if (from != nullptr && !next->mLinks.empty())
        return mGoal->HasPassableLink(next, from);
    return true;
}

// ---- Enemy avoidance -------------------------------------------------------------------------

VHAIGPModifierEnemyAvoidance::VHAIGPModifierEnemyAvoidance(uint64_t player)
    : VHAIGPGModiferUseInfluenceCostsBase(player, 0)
{}

uint64_t VHAIGPModifierEnemyAvoidance::GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next)
{
    const uint64_t d = SameSector(node, next) ? 1 : VHAISectorStep(node, next);
    const VHInfluenceTable* const table = gInfluenceTable;
    if (table == nullptr || next == nullptr)
        return d;
    const long side = table->GetRegionSize() > 0 ? table->GetRegionSize() : 1;
    const long cx = static_cast<long>(next->mLocation.mX) / side;
    const long cy = static_cast<long>(next->mLocation.mY) / side;
    // The sum covers next's cell and its eight neighbours: for cell (2, 1) these are columns 1 to
    // 3 and rows 0 to 2.
    const int64_t enemies =
        table->SumEnemyValue(mPlayer, U2DRectangle<long>(cy + 1, cx - 1, cx + 1, cy - 1), true);
    // The surcharge is flat, whatever the size of the enemy sum, so a diagonal step near enemies
    // costs 14 + 350 = 364.
    return enemies > 0 ? d + kEnemyAvoidanceCost : d;
}

bool VHAIGPModifierEnemyAvoidance::CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from)
{
    return CanEnterCommon(next, from, false);
}

// ---- The land planner ------------------------------------------------------------------------

VHAIGPGModifierLandAttackSubGroupRoutePlanner::VHAIGPGModifierLandAttackSubGroupRoutePlanner(
    VHCPAttackSubGroup* subGroup, uint16_t startContinent, uint16_t goalContinent,
    bool ignoreContinents, const VHCPASGWeights& weights)
    : VHAIGPGModiferUseInfluenceCostsBase(OwnerSlot(subGroup), TaskPlayer(subGroup), weights),
      mSubGroup(subGroup), mStartContinent(startContinent), mGoalContinent(goalContinent),
      mIgnoreContinents(ignoreContinents ? 1 : 0), mCheckWalls(1)
{}

// Slot 0 and empty slots count as foreign. A wall of the own side is five times as dear as a
// foreign one, which steers routes away from it.
int64_t VHAIGPGModifierLandAttackSubGroupRoutePlanner::WallValue(int64_t slot) const
{
    const VHPlayer* const player = PlayerInSlot(slot);
    if (player == nullptr || player->mPlayerNumber == 0)
        return kForeignWallValue;
    return OwnOrAllied(PlayerInSlot(static_cast<int64_t>(mPlayer)), player) ? kOwnWallValue
                                                                            : kForeignWallValue;
}

// Builds the cost in a fixed order: the step, the kind of next, influence, the links from the
// current sub-sector, and then the multipliers for terrain and continent. The multipliers scale
// everything added before them, so moving an addition below them changes which route wins.
uint64_t VHAIGPGModifierLandAttackSubGroupRoutePlanner::GetCost(VHAIAStarGraphNode* node,
                                                                VHAIPathSubSector* next)
{
    if (next == nullptr)
        return 1;
    const float* const w = mWeights.mWeights;
    const VHAIPathSubSector* const current = SubSectorOf(node);
    int64_t d = static_cast<int64_t>(VHAISectorStep(node, next));
    const auto gateCost = [&]() {
        return w[2] == 1.0f ? static_cast<int64_t>(kGateCost)
                            : VHAIRoundWeighted(static_cast<double>(kGateCost * w[2]));
    };
    // The owner slot of wall and gate sub-sectors is the builder's value.
    if (next->mKind == kVHTileKindGate)
        d += gateCost();
    else if (next->mKind == kVHTileKindWall)
        d += VHAIWeigh(WallValue(next->mBuildValue), w[3]);
    const uint64_t e = GetInfluenceCost(node, next, false);
    // There is no shortcut for a weight of 1 here, because the factor 1.85 still has to be
    // applied: an influence cost of 4 with weight 1 gives 7.4 and adds 7.
    if (e != 0)
        d += VHAIRoundWeighted(static_cast<double>(e) * static_cast<double>(kInfluenceFactor) *
                               static_cast<double>(w[4]));
    if (current != nullptr) {
        std::vector<VHAIPathSubSector::Link> links;
        next->GetLinks(current->mID, links);
        bool charged = false;
        // Walls are looked for before gates and at most one link is charged, so a crossing with
        // both pays for the wall. This comes on top of the charge for the kind of next itself.
        for (size_t i = links.size(); i-- > 0 && !charged;) {
            const VHAIPathSubSector* const a = links[i].first;
            const VHAIPathSubSector* const b = links[i].second;
            if ((a != nullptr && a->mKind == kVHTileKindWall) ||
                (b != nullptr && b->mKind == kVHTileKindWall)) {
                int64_t slot = a != nullptr ? a->mBuildValue : 0;
                const VHPlayer* const first = PlayerInSlot(slot);
                // When the first end belongs to no player or to player 0, the wall is valued by
                // the second end's slot.
                if ((first == nullptr || first->mPlayerNumber == 0) && b != nullptr)
                    slot = b->mBuildValue;
                d += VHAIWeigh(WallValue(slot), w[3]);
                charged = true;
            }
        }
        for (size_t i = links.size(); i-- > 0 && !charged;) {
            const VHAIPathSubSector* const a = links[i].first;
            const VHAIPathSubSector* const b = links[i].second;
            if ((a != nullptr && a->mKind == kVHTileKindGate) ||
                (b != nullptr && b->mKind == kVHTileKindGate)) {
                d += gateCost();
                charged = true;
            }
        }
    }
    // At most one branch applies. Space has a weight of its own, so it is kept out of the water
    // branch. A wall entered from water costs ten times as much unless that water sub-sector is
    // the search's origin: 10 + 750 + 2 = 762 becomes 7620.
    const int64_t kind = next->mKind;
    // The weight scales the whole sum: 10 for the step plus 2 for influence at a water weight of 3
    // gives 36. A weight of 0 brings the sum to 0, which the final floor turns into 1.
    if (IsWaterKind(kind) && kind != kVHTileKindSpace)
        d = VHAIWeigh(d, w[1]);
    else if (kind == kVHTileKindCliffs)
        d = VHAIWeigh(d, w[5]);
    else if (kind == kVHTileKindResource)
        d = VHAIWeigh(d, w[0]);
    else if (kind == kVHTileKindSpace)
        d = VHAIWeigh(d, w[10]);
    else if (kind == kVHTileKindWall && current != nullptr && mGoal != nullptr &&
             current != mGoal->mOriginSubSector && IsWaterKind(current->mKind))
        d *= kWallFromWaterFactor;
    if (mIgnoreContinents != 1 && gContinentManager != nullptr) {
        const uint16_t k = gContinentManager->GetContinentID(static_cast<long>(next->mLocation.mX),
                                                             static_cast<long>(next->mLocation.mY));
        // The surcharge falls on a continent that is neither start nor goal but is connected to
        // the start, where a cost of 12 becomes 600. Other foreign continents keep their normal
        // cost.
        if (k != mGoalContinent && k != mStartContinent) {
            std::vector<uint16_t> touching;
            gContinentManager->GetConnectedIDs(touching, mStartContinent);
            for (const uint16_t id : touching) {
                if (id == k) {
                    d *= kForeignContinentFactor;
                    // One match is enough; a repeated id would multiply the cost again.
                    break;
                }
            }
        }
    }
    return AtLeastOne(d);
}

bool VHAIGPGModifierLandAttackSubGroupRoutePlanner::CanEnter(VHAIPathSubSector* next,
                                                             VHAIPathSubSector* from)
{
    if (next == nullptr || mGoal == nullptr)
        return false;
    bool enterable = mGoal->mFlags.MayEnter(next->mKind);
    if (!enterable && next->mKind == kVHTileKindGate)
        enterable = next->IsPassable(static_cast<long>(mPlayer));
    if (!enterable)
        return false;
    if (next->mKind == kVHTileKindWall && mCheckWalls == 1) {
        // Own and allied walls refuse; the attack breaks through enemy walls.
        const VHUnit* const wall = next->GetBlockingUnit();
        // Ownership is judged by the blocking unit rather than by mBuildValue, so a wall
        // sub-sector without such a unit is not refused here.
        if (wall != nullptr &&
            OwnOrAllied(PlayerInSlot(static_cast<int64_t>(mPlayer)), wall->mPlayer))
            return false;
    }
    if (from == nullptr || next->mLinks.empty())
        return true;
    if (!mGoal->HasPassableLink(next, from))
        return false;
    // A water weight of 0 switches off the water crossing check below.
    if (mWeights.mWeights[1] == 0.0f)
        return true;
    // The rest concerns steps between two water tiles only: at least one link must have an end of
    // a water kind, so a crossing that has only land links is refused.
    if (!IsWaterTile(next->mLocation) || !IsWaterTile(from->mLocation))
        return true;
    std::vector<VHAIPathSubSector::Link> links;
    next->GetLinks(from->mID, links);
    // Without listed links there is nothing to judge, and HasPassableLink has already agreed.
    if (links.empty())
        return true;
    for (size_t i = links.size(); i-- > 0;) {
        if ((links[i].first != nullptr && IsWaterKind(links[i].first->mKind)) ||
            (links[i].second != nullptr && IsWaterKind(links[i].second->mKind)))
            return true;
    }
    return false;
}

// ---- Sea, helicopter and airplane planners -----------------------------------------------------

VHAIGPGModifierSeaRoutePlanner::VHAIGPGModifierSeaRoutePlanner(uint64_t player,
                                                               VHCPAttackSubGroup* subGroup,
                                                               const VHCPASGWeights& weights)
    : VHAIGPGModiferUseInfluenceCostsBase(player, TaskPlayer(subGroup), weights),
      mSubGroup(subGroup)
{}

// The helper calls GetInfluenceCost on this object with enemies false, so the influence of the
// task's player is what counts, not the sum over the enemies.
uint64_t VHAIGPGModifierSeaRoutePlanner::GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next)
{
    return InfluenceStepCost(*this, node, next);
}

bool VHAIGPGModifierSeaRoutePlanner::CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from)
{
    return CanEnterCommon(next, from, false);
}

// The acting player is the subgroup's owner here, not an argument of the caller as in the sea
// planner.
VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner::
    VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner(VHCPAttackSubGroup* subGroup,
                                                        const VHCPASGWeights& weights)
    : VHAIGPGModiferUseInfluenceCostsBase(OwnerSlot(subGroup), TaskPlayer(subGroup), weights),
      mSubGroup(subGroup)
{}

uint64_t VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner::GetCost(VHAIAStarGraphNode* node,
                                                                      VHAIPathSubSector* next)
{
    return InfluenceStepCost(*this, node, next);
}

bool VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner::CanEnter(VHAIPathSubSector* next,
                                                                   VHAIPathSubSector* from)
{
    return CanEnterCommon(next, from, false);
}

// Both player slots are looked up once, at construction; a later change of the subgroup's owner or
// task does not reach this planner.
VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner::
    VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner(VHCPAttackSubGroup* subGroup,
                                                      const VHCPASGWeights& weights)
    : VHAIGPGModiferUseInfluenceCostsBase(OwnerSlot(subGroup), TaskPlayer(subGroup), weights),
      mSubGroup(subGroup)
{}

uint64_t VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner::GetCost(VHAIAStarGraphNode* node,
                                                                    VHAIPathSubSector* next)
{
    return InfluenceStepCost(*this, node, next);
}

bool VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner::CanEnter(VHAIPathSubSector* next,
                                                                 VHAIPathSubSector* from)
{
    return CanEnterCommon(next, from, false);
}

// ---- The wall planner ------------------------------------------------------------------------

VHAIGPGModifierComputerPlayerWallPlanner::VHAIGPGModifierComputerPlayerWallPlanner(
    uint64_t player, uint64_t influencePlayer)
    : VHAIGPGModiferUseInfluenceCostsBase(player, influencePlayer)
{}

// Ten steps inside one sector weigh as much as one straight step into the next sector.
uint64_t VHAIGPGModifierComputerPlayerWallPlanner::GetCost(VHAIAStarGraphNode* node,
                                                           VHAIPathSubSector* next)
{
    return SameSector(node, next) ? 1 : VHAISectorStep(node, next);
}

// CanEnterCommon asks about forbidden gates through the virtual GateLetsThrough, which for this
// class leads to IsGateOpen.
bool VHAIGPGModifierComputerPlayerWallPlanner::CanEnter(VHAIPathSubSector* next,
                                                        VHAIPathSubSector* from)
{
    return CanEnterCommon(next, from, true);
}

bool VHAIGPGModifierComputerPlayerWallPlanner::GateLetsThrough(VHAIPathSubSector* gate)
{
    return IsGateOpen(gate, static_cast<unsigned long>(mPlayer));
}

bool VHAIGPGModifierComputerPlayerWallPlanner::IsGateOpen(VHAIPathSubSector* subSector,
                                                          unsigned long player)
{
    const VHMap* const map = VHAIWorldMap();
    // Without a sub-sector or a map there is no gate to find, so the way counts as open.
    if (subSector == nullptr || map == nullptr)
        return true;
    const VHPlayer* const mover = PlayerInSlot(static_cast<int64_t>(player));
    std::vector<U2DPoint<long>> tiles;
    subSector->mTiles.BuildPointList(tiles, 1);
    VHComplexUnit* gate = nullptr;
    // Tiles are examined from last to first, and the first one that lets the line through settles
    // the answer.
    for (size_t i = tiles.size(); i-- > 0;) {
        const VHTile* const tile = map->GetTileAtLocation(tiles[i]);
        if (tile == nullptr)
            continue;
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            VHUnit* const unit = node->mUnit;
            if (unit != nullptr && unit->GetUnitClass() != nullptr &&
                unit->GetUnitClass()->mCategory == kVHCategoryGate) {
                gate = unit->GetComplexUnit();
                break;
            }
        }
        if (gate == nullptr || gate->mHitPoints < 1)
            return true;
        // The stance is read from the gate owner towards the mover, the reverse of the land
        // planner's wall test.
        const bool friendly = gate->mPlayer != nullptr &&
                              (gate->mPlayer == mover || OwnOrAllied(gate->mPlayer, mover));
        // A gate that has a linked part needs at least two more parts after it in the mNextPart
        // chain; a gate without a linked part passes this condition at once.
        const bool linked = (gate->mNextPart != nullptr && gate->mNextPart->mNextPart != nullptr) ||
                            gate->mLinkedPart == nullptr;
        if (friendly && !gate->mIsLocked && linked)
            return true;
    }
    // Reached when no tile gave way, and also when the sub-sector has no tiles.
    return false;
}

// ---- The wall avoider ------------------------------------------------------------------------

VHAIGPGModifierLandWallAvoider::VHAIGPGModifierLandWallAvoider(VHCPAttackSubGroup* subGroup,
                                                               const VHCPASGWeights& weights,
                                                               const VHCPASGFlags& mask)
    : VHAIGPGModifierLandAttackSubGroupRoutePlanner(subGroup, 0, 0, false, weights), mMask(mask)
{}

// Replaces the land planner's cost altogether, so the continent ids of 0 given by the constructor
// play no part in it. The entry test is inherited and still refuses own and allied walls.
uint64_t VHAIGPGModifierLandWallAvoider::GetCost(VHAIAStarGraphNode* node,
                                                 VHAIPathSubSector* next)
{
    if (next == nullptr)
        return 1;
    uint64_t d = VHAISectorStep(node, next);
    if (next->mKind == kVHTileKindWall)
        d *= 2;
    const VHAIPathSubSector* const current = SubSectorOf(node);
    if (current == nullptr)
        return d;
    std::vector<VHAIPathSubSector::Link> links;
    next->GetLinks(current->mID, links);
    const auto closes = [this](const VHAIPathSubSector* end) {
        return end != nullptr && (end->mKind == kVHTileKindWall || !mMask.MayEnter(end->mKind));
    };
    // One closed link is enough even if others are open, and it doubles the cost only once: a
    // straight step into a wall costs 20, or 40 with such a link, and a diagonal one 28 or 56.
    for (const VHAIPathSubSector::Link& link : links) {
        const bool firstWall = link.first != nullptr && link.first->mKind == kVHTileKindWall;
        const bool secondWall = link.second != nullptr && link.second->mKind == kVHTileKindWall;
        if ((firstWall && closes(link.second)) || (secondWall && closes(link.first)))
            return d * 2;
    }
    return d;
}
