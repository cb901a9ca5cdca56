// The wall manager's queue of plans and its turn: the plans of a town against each enemy, the
// route request of the next plan, the wall ordered when a stretch is found, the gate fitted when
// the wall's last piece is finished, and the player's wall pieces gained and lost.
#include "VHCPWallManager.h"

#include <algorithm>
#include <cmath>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHAIGraphRouteModifiers.h"
#include "VHAIPathSector.h"
#include "VHArtificialIntelligence.h"
#include "VHCPASGFlags.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHCPDebugLog.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHMConstructionOrders.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUCGate.h"
#include "VHUUPlacement.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

// GetCenter and AddGates compare these two with a unit's mUnitType, while StartNextWall looks up
// kCitizenClass as a class for its terrain flags.
constexpr long kCapitolClass = 41;
constexpr long kTownCentreClass = 35;
constexpr long kCitizenClass = 32;
constexpr long kGateCategory = 25;
constexpr long kIdleAction = 5000;
// These four are spans of game time, added to Now() or to the time given to Update, and decide
// when mNextTime lets the next plan start.
constexpr int64_t kPlanInterval = 30000;
constexpr int64_t kIdleInterval = 300000;
constexpr int64_t kNoBuilderDelay = 5000;
constexpr int64_t kGateWait = 10000;
// The path sub-sector kinds closed by a wall and by a gate.
constexpr int64_t kWallSubSector = 13;
constexpr int64_t kGateSubSector = 14;
constexpr long kIslandMapFlag = 2;

bool IsGate(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->mCategory == kGateCategory;
}

// The towers (unit types 461 to 466 and 47) stand in walls but count as no wall of their own.
bool IsSpecialType(const VHUnitClass* unitClass)
{
    // This field is not the one IsWallPiece reads. A tower passes both tests and an ordinary wall
    // only the other, so the two can't be swapped for each other.
    return unitClass != nullptr && unitClass->mIsWallPiece;
}

// A class of the wall set (unit set 9): walls, gates and the towers set into them.
bool IsWallPiece(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->mInSet9;
}

U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

int64_t Now()
{
    return static_cast<int64_t>(VHSimulation().GetGameTime());
}

// Gives null without a world or for an index outside 0 to mNumPlayers - 1, so callers test the
// result and not the index.
VHPlayer* PlayerAt(long index)
{
    if (gWorld == nullptr || index < 0 || index >= static_cast<long>(gWorld->mNumPlayers))
        return nullptr;
    return gWorld->GetPlayer(index);
}

// Distances are only compared with one another, so no root is taken: tiles (0, 0) and (3, 4) give
// 25. The sum is in 64 bits.
int64_t SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

} // namespace

VHCPWallManager::VHCPWallManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPWallManager::~VHCPWallManager()
{
    Clear();
}

// The first Capitol in id order stands for the player, else its first unit of whatever class. Null
// means the player has no units, and AddWalls then makes no plan against it.
VHComplexUnit* VHCPWallManager::GetCenter(const VHPlayer* player)
{
    if (player == nullptr)
        return nullptr;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    for (VHComplexUnit* const unit : units) {
        if (unit->mUnitClass != nullptr &&
            static_cast<long>(unit->mUnitClass->mUnitType) == kCapitolClass)
            return unit;
    }
    return units.empty() ? nullptr : units.front();
}

// Gives 0 until Update has fetched the civilization manager.
long VHCPWallManager::WallClass() const
{
    return mCivilizationManager != nullptr ? mCivilizationManager->GetWallClass() : 0;
}

long VHCPWallManager::GateClass() const
{
    return mCivilizationManager != nullptr ? mCivilizationManager->GetGateClass() : 0;
}

VHTechTreeNode* VHCPWallManager::WallNode() const
{
    return VHCPTechnologyOf(mPlayer, VHGetUnitClass(WallClass()));
}

void VHCPWallManager::FillSizes()
{
    // The first row's width doubles as the mark that the table is filled, so the map and the
    // number of computer players are read once and later changes don't alter the sizes.
    if (mSizes[0].mWidth != 0)
        return;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const bool islands = map != nullptr && (map->mRandomMapFlags & kIslandMapFlag) != 0;
    const bool crowded = gArtificialIntelligence.mComputerPlayers.size() > 2;
    const float near[2] = {0.15f, 0.25f};
    const float far[2] = {0.45f, 0.55f};
    // On an island map, or with more than two computer players, the small fractions are tried
    // first and the large ones last; otherwise the order is reversed. The middle pair stays
    // second.
    const float* const a = islands || crowded ? near : far;
    const float* const b = islands || crowded ? far : near;
    const float middle[2] = {0.3f, 0.4f};
    const float* const sets[3] = {a, middle, b};
    for (long row = 0; row < kAttempts; ++row) {
        // Rows come in groups of three: row / 3 picks the pair of fractions and row % 3 the last
        // value. Row 4 gives 0.3, 0.4 and 30. There are three sets, so kAttempts must not go above
        // 9.
        const float* const set = sets[row / 3];
        mSizes[row] = VHCPWMWallSize{set[0], set[1], 20 + 10 * (row % 3)};
    }
}

void VHCPWallManager::RemovePlansFor(const VHComplexUnit* town)
{
    // Runs from the back so that an erase shifts only entries already visited. Each plan owns a
    // reference to its town, given back before the entry goes.
    for (size_t k = mWalls.size(); k-- > 0;) {
        if (mWalls[k].mTown != town)
            continue;
        if (mWalls[k].mTown != nullptr)
            mWalls[k].mTown->Release();
        mWalls.erase(mWalls.begin() + static_cast<long>(k));
    }
}

// Replaces the town's plans with one for each enemy that has a centre. Old plans are removed
// first, so calling it again for the same town leaves no duplicates.
void VHCPWallManager::AddWalls(VHComplexUnit* town)
{
    if (town == nullptr)
        return;
    RemovePlansFor(town);
    std::vector<VHPlayer*> enemies;
    const VHPlayer* const self = mPlayer;
    // Slot 0 is passed over; plans are made against players from slot 1 up.
    for (long index = 1; gWorld != nullptr && index < static_cast<long>(gWorld->mNumPlayers);
         ++index) {
        VHPlayer* const other = PlayerAt(index);
        if (other == nullptr || other == self || self == nullptr || !self->IsEnemyOf(other) ||
            GetCenter(other) == nullptr)
            continue;
        enemies.push_back(other);
    }
    // The farthest first: the queue's last plan is served first, so the nearest enemy is.
    // Enemies at one distance keep their slot order.
    const U2DPoint<long> home = TileOf(town);
    std::vector<std::pair<int64_t, size_t>> keys;
    for (size_t k = 0; k < enemies.size(); ++k)
        keys.emplace_back(SquaredDistance(home, TileOf(GetCenter(enemies[k]))), k);
    USort(keys.begin(), keys.end(),
          [](const std::pair<int64_t, size_t>& a, const std::pair<int64_t, size_t>& b) {
              // With squared distances 100, 400 and 100 for enemies 0, 1 and 2 the queue becomes
              // 1, 0, 2. StartNextWall takes from the back, so enemy 2 is served first and the far
              // enemy 1 last.
              return a.first != b.first ? a.first > b.first : a.second < b.second;
          });
    for (const auto& key : keys) {
        town->Reference();
        mWalls.push_back(VHCPWMWall{town, enemies[key.second]});
    }
    // Puts off the next plan even if a turn was already due, and also cuts short the longer wait
    // Update sets when the queue is empty.
    mNextTime = Now() + kPlanInterval;
}

// Puts the plan in hand back at the end of the queue, where it is the next one served. It must run
// before ClearRequest, which forgets the town and the target, and it takes a reference of its own
// because ClearRequest gives back the request's.
void VHCPWallManager::Requeue()
{
    if (mTownUnit == nullptr || mTarget == nullptr)
        return;
    mTownUnit->Reference();
    mWalls.push_back(VHCPWMWall{mTownUnit, static_cast<VHPlayer*>(mTarget->mPlayer)});
}

void VHCPWallManager::StartNextWall()
{
    if (mWalls.empty())
        return;
    // The copy takes over the reference the queue entry held, which is released at the end of the
    // method on every path. A plan whose enemy has no centre left, or that gets no request, is
    // thus dropped and not queued again.
    const VHCPWMWall plan = mWalls.back();
    mWalls.pop_back();
    VHComplexUnit* const center = GetCenter(plan.mEnemy);
    if (center != nullptr && plan.mTown != nullptr && gPathManager != nullptr) {
        // Lets go of the former request, town and target before the members are overwritten. The
        // town may be the same unit, but the plan still holds it.
        ClearRequest();
        VHCPASGFlags flags;
        if (VHUnitClass* const citizen = VHGetUnitClass(kCitizenClass))
            citizen->GetTerrainFlags(nullptr, flags);
        const auto enemy = static_cast<uint64_t>(plan.mEnemy->mPlayerNumber);
        auto* const planner = new VHAIGPGModifierComputerPlayerWallPlanner(enemy, 0);
        // The route runs from the enemy's centre to the town, in the enemy's name. IsPathUsable
        // relies on this direction when it takes the last tile of the route as the end near the
        // town.
        VHAutoPathRequest* const request = gPathManager->RequestPath(
            enemy, TileOf(center), TileOf(plan.mTown), flags, 2, -1, planner, true);
        // The local reference goes whether or not a request came back, so the planner must not be
        // used below this line.
        planner->Dereference();
        if (request != nullptr) {
            VHCPDebugOut(
                "VHCPWallManager::StartNextWall  town %08lx against player %ld at time %ld\n",
                static_cast<unsigned long>(plan.mTown->mUnitID),
                static_cast<long>(plan.mEnemy->mPlayerNumber), static_cast<long>(Now()));
            mPathRequest = request;
            mWallPath.clear();
            mPlanning = true;
            // The running request holds its own references to the town and the enemy's centre
            // until ClearRequest, since either may be lost while the route is being searched.
            plan.mTown->Reference();
            mTownUnit = plan.mTown;
            center->Reference();
            mTarget = center;
            // A point at (0, 0) means there is no run, which is how UnitLost tells whether a wall
            // is under way.
            mRunStart = U2DPoint<long>(0, 0);
            mRunEnd = U2DPoint<long>(0, 0);
            for (VHComplexUnit* const foundation : mFoundations)
                foundation->Release();
            mFoundations.clear();
        }
    }
    if (plan.mTown != nullptr)
        plan.mTown->Release();
}

bool VHCPWallManager::IsRequestDone() const
{
    return mPathRequest != nullptr && mPathRequest->mDone;
}

// Decides whether the route found is worth a wall: it must really reach the town, and the town
// must not already be closed by a gate on that side.
bool VHCPWallManager::IsPathUsable() const
{
    if (mPathRequest == nullptr || mTownUnit == nullptr || gContinentManager == nullptr ||
        mPathRequest->mRoute.empty())
        return false;
    const U2DPoint<long>& last = mPathRequest->mRoute.back();
    VHAIPathSubSector* const end = gContinentManager->GetPathSubSectorAt(last);
    VHAIPathSubSector* const town = gContinentManager->GetPathSubSectorAt(TileOf(mTownUnit));
    if (end == nullptr || town == nullptr)
        return false;
    // The route may end in a sub-sector next to the town's, but no farther off; otherwise the
    // enemy has no way in by this route.
    if (end != town && !end->HasNeighbor(town))
        return false;
    std::vector<VHAIPathSubSector::Link> links;
    end->GetLinks(town->mID, links);
    // A gate sub-sector on either side of one link is enough to reject the route.
    for (const VHAIPathSubSector::Link& link : links) {
        if ((link.first != nullptr && link.first->mKind == kGateSubSector) ||
            (link.second != nullptr && link.second->mKind == kGateSubSector))
            return false;
    }
    return true;
}

void VHCPWallManager::Update(unsigned long now)
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    // Before this epoch nothing below runs, so the civilization manager and the size table stay
    // unset until then.
    if (tree == nullptr || tree->GetCurrentEpoch() < VHEpochFrom(2))
        return;
    if (mCivilizationManager == nullptr)
        mCivilizationManager = mPlayer->GetCivilizationManager();
    FillSizes();
    const auto time = static_cast<int64_t>(now);
    // While a route is being searched the turn ends in this block, so lost foundations are not
    // looked at and no other plan is started until the request is finished.
    if (mPlanning) {
        if (!IsRequestDone())
            return;
        if (IsPathUsable()) {
            VHCPUnitManager* const units =
                mCivilizationManager != nullptr ? mCivilizationManager->GetUnitManager() : nullptr;
            // Builders are sought before a run is planned, so a lack of them costs no attempt: the
            // plan goes back in the queue and is retried after the short kNoBuilderDelay.
            if (units == nullptr || WallNode() == nullptr ||
                units->FindBuilderForTile(BuilderTile(), WallClass()) == nullptr) {
                VHCPDebugOut("VHCPWallManager::Update  no builder of class %ld at time %ld\n",
                             WallClass(), static_cast<long>(time));
                Requeue();
                mNextTime = time + kNoBuilderDelay;
            } else if (PlanWall()) {
                // The last argument makes UnitAdded note the new foundations, which AddGates later
                // strikes off one by one.
                BuildWall(mRunStart, mRunEnd, WallClass(), true);
                mAttempt = 0;
                mRunsNearGates.clear();
                // The town is still held by the request here. Its plans are made afresh for all
                // its enemies, the one just walled off included, and the wait starts again.
                AddWalls(mTownUnit);
            } else {
                VHCPDebugOut("VHCPWallManager::Update  attempt %ld found no run at time %ld\n",
                             mAttempt, static_cast<long>(time));
                // A failed attempt below the limit queues the same plan again, so the same enemy
                // comes up next with the raised count. At the limit the runs near gates are the
                // last resort, and if none can be chosen the plan is dropped.
                if (++mAttempt >= kAttempts) {
                    mAttempt = 0;
                    if (ChooseRunNearGates(mRunsNearGates, mRunStart, mRunEnd)) {
                        BuildWall(mRunStart, mRunEnd, WallClass(), true);
                        mRunsNearGates.clear();
                        AddWalls(mTownUnit);
                    }
                } else {
                    Requeue();
                }
            }
        }
        // Each outcome above ends here. An unusable route reaches it directly, which drops the
        // plan and leaves mAttempt as it was. The run itself is kept, because FitGate needs it
        // once the wall is finished.
        ClearRequest();
        return;
    }
    // A foundation of the wall being built that was destroyed before it was raised (an
    // abandoned site the build manager gives up) stays in the world without hit points and
    // never comes to UnitLost, nor to AddGates: it leaves the wall, whose other pieces go on
    // being raised, so that the manager does not wait for it, and hold back every later wall,
    // for ever. When it was the last one, the gate goes into the pieces that stand.
    const size_t before = mFoundations.size();
    for (size_t k = mFoundations.size(); k-- > 0;) {
        if (mFoundations[k]->mHitPoints >= 1)
            continue;
        mFoundations[k]->Release();
        mFoundations.erase(mFoundations.begin() + static_cast<long>(k));
    }
    // The gate is fitted only on the turn that empties the list; a list that was already empty
    // must not set it off again.
    if (mFoundations.size() != before) {
        VHCPDebugOut("VHCPWallManager::Update  %zu foundations of the wall destroyed, %zu left, "
                     "at time %ld\n",
                     before - mFoundations.size(), mFoundations.size(), static_cast<long>(time));
        if (mFoundations.empty())
            FitGate();
    }
    // One wall at a time: no plan starts while foundations of the last one are still to be raised.
    if (!mPlayer->mCanBuildRepair || !mFoundations.empty() || time < mNextTime)
        return;
    // With no plans left the next look is far off: at time 100000 it is set to 400000. A new town
    // brings it forward through AddWalls.
    if (mWalls.empty()) {
        mNextTime = time + kIdleInterval;
        return;
    }
    // Set before the plan is started, so a plan that is dropped at once still uses up the
    // interval.
    mNextTime = time + kPlanInterval;
    // No gate tile has been chosen yet, so there is no earlier wall to wait for.
    if (mGateTile.mX == 0 && mGateTile.mY == 0) {
        StartNextWall();
        return;
    }
    std::vector<VHUnit*> units;
    VHGetUnitsOnTile(mGateTile.mX, mGateTile.mY, units);
    const VHAIPathSubSector* const subSector =
        gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(mGateTile) : nullptr;
    // The gate tile counts as settled once its path sub-sector is of the wall or gate kind, or
    // when there is none to ask.
    const bool settled = subSector == nullptr || subSector->mKind == kWallSubSector ||
                         subSector->mKind == kGateSubSector;
    for (const VHUnit* const unit : units) {
        if (unit == nullptr || unit->mHitPoints < 1 ||
            !(IsGate(unit->mUnitClass) || IsWallPiece(unit->mUnitClass)))
            continue;
        // A wall piece or gate stands on the tile but the path data doesn't show it yet. A route
        // asked for now could still lead through the new wall, so the turn is put off by
        // kGateWait.
        if (!settled) {
            mNextTime = time + kGateWait;
            return;
        }
    }
    StartNextWall();
}

// Finds a tile beside the town from which a builder can be sought, as the town's own tile is only
// the fallback. The town must be set; Update calls this after IsPathUsable has checked it.
U2DPoint<long> VHCPWallManager::BuilderTile() const
{
    const U2DPoint<long> town = TileOf(mTownUnit);
    if (gContinentManager == nullptr || mPlayer == nullptr)
        return town;
    const long region = mPlayer->GetObjectRegion(mTownUnit);
    // Rings run to one beyond the class's tile size: a size of 2 searches rings 1 to 3, nearest
    // first.
    const long reach = mTownUnit->mUnitClass != nullptr
                           ? static_cast<long>(mTownUnit->mUnitClass->mTileSize) + 1
                           : 1;
    for (long ring = 1; ring <= reach; ++ring) {
        VHTileList tiles;
        VHGetSquareRingTiles(town.mX, town.mY, ring, tiles);
        for (const U2DPoint<long>& tile : tiles) {
            // A region of 0 puts no limit on the continent; otherwise the tile must lie on the
            // town's own.
            if (gContinentManager->GetPathAreaAt(tile) != nullptr &&
                (region == 0 || gContinentManager->GetContinent(tile, 1) == region))
                return tile;
        }
    }
    return town;
}

// One builder for each ten tiles of straight distance, rounded up and at least one: from (0, 0) to
// (15, 20) is 25 tiles and gives 3, and a run of a single tile gives 1.
long VHCPWallManager::BuildersFor(const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    const double dx = static_cast<double>(static_cast<float>(to.mX) - static_cast<float>(from.mX));
    const double dy = static_cast<double>(static_cast<float>(to.mY) - static_cast<float>(from.mY));
    const auto length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    return std::max(1L, static_cast<long>(std::ceil(length * 0.1f)));
}

// Frees builders from their work, selects them and gives the wall order as the player would. It
// returns without an order when the class, the unit manager or a builder is lacking.
void VHCPWallManager::BuildWall(const U2DPoint<long>& from, const U2DPoint<long>& to, long classId,
                                bool collect)
{
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->GetUnitManager() : nullptr;
    VHUnitClass* const wallClass = VHGetUnitClass(classId);
    if (mPlayer == nullptr || units == nullptr || wallClass == nullptr)
        return;
    const long builders = BuildersFor(from, to);
    // Builders are sought at the start, or at the first tile of the line from the start in whose
    // path area one can work: the end of a run lies next to the obstacle that closes it, often on
    // a shore or a slope that forms a path area of its own.
    std::vector<U2DPoint<long>> line;
    VHGetWallLine(from, to, line);
    // Stays at the start when no tile of the line has a builder; the search below then finds none
    // and the method gives up.
    U2DPoint<long> site = from;
    for (const U2DPoint<long>& tile : line) {
        if (units->FindBuilderForTile(tile, classId) != nullptr) {
            site = tile;
            break;
        }
    }
    std::vector<VHComplexUnit*> selected;
    for (long k = 0; k < builders; ++k) {
        VHComplexUnit* const builder = units->FindBuilderForTile(site, classId);
        if (builder == nullptr)
            continue;
        // The order below names no builders, so they reach it through the player's selection.
        // Their goals are cleared and they are set idle first, so that old work doesn't compete
        // with the wall.
        mPlayer->TrySelectUnit(builder, false);
        builder->ClearGoalQueue(0);
        builder->StartAction(kIdleAction);
        if (builder->mUnitClass != nullptr)
            builder->mUnitClass->ActionChanged(builder);
        // Marked while the others are sought, so that each is found once.
        if (!builder->mAIDetached) {
            builder->mAIDetached = true;
            selected.push_back(builder);
        }
    }
    // Only units marked by this call are unmarked, so one that was detached before keeps its mark.
    // This comes ahead of the early return so that no mark is left behind.
    for (VHComplexUnit* const builder : selected)
        builder->mAIDetached = false;
    if (selected.empty()) {
        VHCPDebugOut("VHCPWallManager::BuildWall  no builder for (%ld, %ld) at time %ld\n", from.mX,
                     from.mY, static_cast<long>(Now()));
        return;
    }
    // UnitAdded takes in foundations only while this is set, so it goes up before the order is
    // carried out.
    mBuildingWall = collect;
    const VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, wallClass);
    const auto technology =
        static_cast<int32_t>(node != nullptr ? static_cast<long>(wallClass->mTechnology) : 100000);
    VHMBuildWall order(static_cast<float>(from.mX), static_cast<float>(from.mY),
                       static_cast<float>(to.mX), static_cast<float>(to.mY), technology,
                       static_cast<int32_t>(mPlayer->mPlayerNumber));
    order.mLocalSender = mPlayer;
    const size_t before = mFoundations.size();
    order.Execute();
    mPlayer->UnselectAllUnits();
    // Pending units and queued placements are pushed through while mBuildingWall is still set.
    // Pieces that arrived after it was cleared would not be tracked, and the gate would not wait
    // for them.
    mPlayer->AddPendingUnits(false, true);
    if (gWorld != nullptr)
        gWorld->FlushQueuedPlacements();
    mBuildingWall = false;
    VHCPDebugOut("VHCPWallManager::BuildWall  class %ld from (%ld, %ld) to (%ld, %ld) by %zu "
                 "builders, %zu foundations at time %ld\n",
                 classId, from.mX, from.mY, to.mX, to.mY, selected.size(),
                 mFoundations.size() - before, static_cast<long>(Now()));
}

void VHCPWallManager::UnitAdded(VHComplexUnit* unit)
{
    // Only foundations of the wall set that appear during a collecting BuildWall are kept. Each
    // entry owns a reference, so a destroyed foundation can still be examined by Update.
    if (!mBuildingWall || unit == nullptr || !IsWallPiece(unit->mUnitClass) ||
        !unit->IsFoundation())
        return;
    unit->Reference();
    mFoundations.push_back(unit);
}

// Tries the tiles in the order given and stops at the first fit, so the caller's sorting decides
// where the gate goes. The two results are written only on success.
bool VHCPWallManager::FindGate(const std::vector<U2DPoint<long>>& tiles, long& orientation,
                               size_t& index) const
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (map->GetTileAtLocation(tiles[k]) == nullptr)
            continue;
        std::vector<VHUnit*> units;
        VHGetUnitsOnTile(tiles[k].mX, tiles[k].mY, units);
        VHUnit* wall = nullptr;
        for (VHUnit* const unit : units) {
            // The first standing wall piece on a tile speaks for it; if no turn fits there, the
            // search moves to the next tile.
            if (unit != nullptr && IsWallPiece(unit->mUnitClass) && unit->mHitPoints >= 1) {
                wall = unit;
                break;
            }
        }
        if (wall == nullptr)
            continue;
        // All four turns are tried on one tile before the next, so a nearer tile wins over a
        // better turn elsewhere.
        for (long turn = 1; turn <= 4; ++turn) {
            std::vector<VHUnit*> pieces;
            if (VHDoesWallGateFitOnUnit(wall, turn, static_cast<long>(wall->mUnitClass->mUnitType),
                                        pieces)) {
                orientation = turn;
                index = k;
                return true;
            }
        }
    }
    return false;
}

// Handles a finished unit in two ways: a Capitol or town centre gets its plans, and a piece of the
// wall under way is struck off the list, the last one bringing on the gate.
void VHCPWallManager::AddGates(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return;
    if (!IsWallPiece(unit->mUnitClass) || IsSpecialType(unit->mUnitClass)) {
        const long type = static_cast<long>(unit->mUnitClass->mUnitType);
        if (type == kCapitolClass || type == kTownCentreClass)
            AddWalls(unit);
        return;
    }
    const auto found = std::find(mFoundations.begin(), mFoundations.end(), unit);
    // Pieces that belong to no tracked wall, such as those rebuilt after a loss, end here and
    // bring no gate.
    if (found == mFoundations.end())
        return;
    mFoundations.erase(found);
    unit->Release();
    if (mFoundations.empty())
        FitGate();
}

bool VHCPWallManager::HoldsFoundation(const VHComplexUnit* const unit) const
{
    return unit != nullptr &&
           std::find(mFoundations.begin(), mFoundations.end(), unit) != mFoundations.end();
}

// Places the gate as near the middle of the finished run as one fits, then closes the run. With no
// run set it has no gate to place.
void VHCPWallManager::FitGate()
{
    std::vector<U2DPoint<long>> line;
    VHGetWallLine(mRunStart, mRunEnd, line);
    if (!line.empty()) {
        // For an even number of tiles this is the later of the two in the middle: index 3 of 6.
        const U2DPoint<long> middle = line[line.size() / 2];
        // Nearest the middle first; tiles at one distance keep the line's order.
        std::vector<std::pair<int64_t, size_t>> keys;
        for (size_t k = 0; k < line.size(); ++k)
            keys.emplace_back(SquaredDistance(line[k], middle), k);
        USort(keys.begin(), keys.end(),
              [](const std::pair<int64_t, size_t>& a, const std::pair<int64_t, size_t>& b) {
                  // Pairs compare by distance and then by index. A straight line of five tiles,
                  // with middle 2, is tried in the order 2, 1, 3, 0, 4.
                  return a < b;
              });
        std::vector<U2DPoint<long>> sorted;
        for (const auto& key : keys)
            sorted.push_back(line[key.second]);
        long orientation = 0;
        size_t index = 0;
        VHUnitClass* const gateClass = VHGetUnitClass(GateClass());
        if (gateClass != nullptr && mPlayer != nullptr && FindGate(sorted, orientation, index)) {
            mGateTile = sorted[index];
            const VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, gateClass);
            const auto technology = static_cast<int32_t>(
                node != nullptr ? static_cast<long>(gateClass->mTechnology) : 100000);
            VHMBuildGate order(static_cast<float>(mGateTile.mX), static_cast<float>(mGateTile.mY),
                               technology, static_cast<int32_t>(orientation),
                               static_cast<int32_t>(mPlayer->mPlayerNumber));
            order.mLocalSender = mPlayer;
            order.Execute();
            VHCPDebugOut("VHCPWallManager::AddGates  gate of class %ld at (%ld, %ld) turned %ld "
                         "at time %ld\n",
                         GateClass(), mGateTile.mX, mGateTile.mY, orientation,
                         static_cast<long>(Now()));
        } else {
            // The tile is recorded even without a gate, so that Update still waits for the path
            // data to show the wall before the next plan.
            mGateTile = middle;
            VHCPDebugOut("VHCPWallManager::AddGates  no gate fits the wall at (%ld, %ld) at "
                         "time %ld\n",
                         middle.mX, middle.mY, static_cast<long>(Now()));
        }
    }
    // The run is over. From now on UnitLost has a lost piece of this wall rebuilt instead of
    // giving up the run.
    mRunStart = U2DPoint<long>(0, 0);
    mRunEnd = U2DPoint<long>(0, 0);
}

void VHCPWallManager::UnitLost(VHComplexUnit* unit, bool flag)
{
    if (flag || unit == nullptr || unit->mUnitClass == nullptr)
        return;
    if (IsWallPiece(unit->mUnitClass) && !IsSpecialType(unit->mUnitClass) &&
        !IsGate(unit->mUnitClass)) {
        // Both ends must differ from (0, 0), the mark for no run.
        const bool planned =
            (mRunStart.mX != 0 || mRunStart.mY != 0) && (mRunEnd.mX != 0 || mRunEnd.mY != 0);
        std::vector<U2DPoint<long>> line;
        if (planned)
            VHGetWallLine(mRunStart, mRunEnd, line);
        const U2DPoint<long> tile = TileOf(unit);
        const bool onLine = std::any_of(line.begin(), line.end(), [&tile](const U2DPoint<long>& t) {
            return t.mX == tile.mX && t.mY == tile.mY;
        });
        // A piece lost on the line of the current run ends the tracking of that wall: the
        // remaining foundations are let go, so Update can turn to the next plan.
        if (onLine) {
            for (VHComplexUnit* const foundation : mFoundations)
                foundation->Release();
            mFoundations.clear();
        } else if (mCivilizationManager != nullptr &&
                   mCivilizationManager->GetBuildManager() != nullptr) {
            // A piece lost elsewhere is queued to be built again, in the same type and on the same
            // tile.
            mCivilizationManager->GetBuildManager()->QueueBuildingAt(
                static_cast<long>(unit->mUnitClass->mUnitType), tile.mX, tile.mY);
        }
        return;
    }
    // Other units, gates and towers among them, come here; it has an effect only if the unit is a
    // town with plans.
    RemovePlansFor(unit);
}

void VHCPWallManager::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    for (const VHPUnitSwap& swap : swaps) {
        for (VHComplexUnit*& foundation : mFoundations) {
            if (foundation != swap.mOldUnit || swap.mNewUnit == nullptr)
                continue;
            // The new unit is referenced before the old one is released, and takes over its slot
            // so that AddGates can find it by pointer. Swaps apply in order, so A to B and then B
            // to C leaves C.
            swap.mNewUnit->Reference();
            foundation->Release();
            foundation = swap.mNewUnit;
        }
    }
}

// Gives back what StartNextWall took and resets each pointer, so a second call does nothing more.
// The run's ends are left alone.
void VHCPWallManager::ClearRequest()
{
    if (mPathRequest != nullptr)
        mPathRequest->Dereference();
    mPathRequest = nullptr;
    if (mTownUnit != nullptr)
        mTownUnit->Release();
    mTownUnit = nullptr;
    if (mTarget != nullptr)
        mTarget->Release();
    mTarget = nullptr;
    mPlanning = false;
    mWallPath.clear();
}

// Drops each reference the manager holds: the towns of the plans, the foundations, and the request
// with its town and target.
void VHCPWallManager::Clear()
{
    for (VHCPWMWall& plan : mWalls) {
        if (plan.mTown != nullptr)
            plan.mTown->Release();
    }
    mWalls.clear();
    for (VHComplexUnit* const foundation : mFoundations)
        foundation->Release();
    mFoundations.clear();
    ClearRequest();
}
