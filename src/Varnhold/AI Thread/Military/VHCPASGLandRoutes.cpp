// The land attack subgroup's routes: the weights of a request, the request through the land route
// planner, the pruning of the route it returns, the march from point to point and the walls and
// gates that block it.
#include <algorithm>
#include <cstdlib>

#include "GE3DPoint.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIGraphRouteModifiers.h"
#include "VHAIPathSector.h"
#include "VHCPASGFilters.h"
#include "VHCPASGLand.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPDebugLog.h"
#include "VHEpochNumber.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUnitClass.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sPrunePathSlot = VHModMemberSlot<&VHCPASGLand::PrunePathBase>::Add(
    "VHCPASGLand::PrunePath", kVHOverridableComputerPlayer);

// GetPathCosts goes through this slot, so callers such as RequestPath must use it and not
// GetPathCostsBase, or an override would be passed by.
VHModOverridable* const sGetPathCostsSlot = VHModMemberSlot<&VHCPASGLand::GetPathCostsBase>::Add(
    "VHCPASGLand::GetPathCosts", kVHOverridableComputerPlayer);

// The weights' places (VHCPASGWeights.h).
constexpr size_t kKind4 = 0;
// The name carries the tile kind and the value its place in mWeights, and the two differ: kind 2
// is weighed at index 1, kind 3 at index 5.
constexpr size_t kKind2 = 1;
constexpr size_t kGate = 2;
constexpr size_t kWall = 3;
constexpr size_t kKind3 = 5;
constexpr size_t kSeventh = 6;
constexpr size_t kKind15 = 10;
// Unlike the places above, this and the gate's number are tile kinds, used to index mKinds and to
// compare with a sub-sector's mKind.
constexpr int64_t kWallKind = 13;
constexpr int64_t kGateKind = 14;
// An x of this value from GetPosition makes RequestPathToTask give up before it asks for a route.
constexpr int64_t kNoPositionX = -10000;
// At most this many route points in a row are dropped while hunting one unit.
constexpr long kMostDropped = 7;

// The same set of kinds that RequestPath opens in the mask when the weight of kind 2 is not 1; the
// two must change together.
bool IsWaterKind(int64_t kind)
{
    return kind == 2 || (kind >= 7 && kind <= 11);
}

// Gives 0 without a continent manager, so two points then compare as lying on the same continent.
uint16_t ContinentAt(const U2DPoint<long>& point)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(point.mX, point.mY) : 0;
}

// A missing player or tech tree gives 0, which fails the epoch > 0 test in GetPathCostsBase.
long CurrentEpoch(const VHPlayer* player)
{
    const VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    return tree != nullptr ? tree->GetCurrentEpoch() : 0;
}

// The pair (0, 0) stands for "not set" in the crossing and sub-sector points, so the tile at the
// origin cannot be stored there as a real place. A point such as (0, 5) counts as set.
bool IsNoPoint(const U2DPoint<long>& point)
{
    return point.mX == 0 && point.mY == 0;
}

} // namespace

// Opening walls and gates lets routes be planned through barriers the units would have to break.
// The mask alone therefore cannot tell whether the way is free, which is why BlockedLinkEnd tests
// kinds 12 to 14 on their own.
void VHCPASGLand::BuildMoveMask()
{
    VHCPAttackSubGroup::BuildMoveMask();
    mMoveMask.mKinds[kWallKind] = 1;
    mMoveMask.mKinds[kGateKind] = 1;
}

void VHCPASGLand::GetPathCosts(const U2DPoint<long>& from, const U2DPoint<long>& to,
                               VHCPASGWeights& weights)
{
    VHModMemberSlot<&VHCPASGLand::GetPathCostsBase>::Call(sGetPathCostsSlot, this, from, to, weights);
}

// Starts from 1 for nearly all weights and lowers those of the terrain the subgroup might use.
// RequestPath reads a weight of exactly 1 for kinds 2, 3, 4 and 15 as "leave this kind as the
// movement mask has it", so any other value also opens the kind to the planner.
void VHCPASGLand::GetPathCostsBase(const U2DPoint<long>& from, const U2DPoint<long>& to,
                                   VHCPASGWeights& weights)
{
    const uint16_t c1 = ContinentAt(from);
    const uint16_t c2 = ContinentAt(to);
    float* const w = weights.mWeights;
    std::fill(w, w + kVHCPASGWeightCount, 1.0f);
    w[kSeventh] = 0.0f;
    w[kWall] = GetWallWeight();
    w[kGate] = GetGateWeight();
    VHSimulationHost& simulation = VHSimulation();
    bool nearWall = false;
    const VHAIPathSubSector* const start =
        gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(from) : nullptr;
    // Only when the wall weight is still exactly 1, and the start borders both a wall and water,
    // do walls and gates get a random weight from 0.02 to 0.15. A weight already changed by
    // GetWallWeight stays as it is.
    if (w[kWall] == 1.0f && start != nullptr && !start->mNeighbors.empty()) {
        bool wall = false;
        bool water = false;
        for (const VHAIPathSubSector* const next : start->mNeighbors) {
            wall = wall || next->mKind == kWallKind;
            water = water || IsWaterKind(next->mKind);
        }
        if (wall && water) {
            w[kWall] = simulation.GetRandom(0.02f, 0.15f);
            w[kGate] = simulation.GetRandom(0.02f, 0.15f);
            nearWall = true;
        }
    }
    long air = 0;
    long sea = 0;
    long kind4 = 0;
    float p = 0.0f;
    // Counts the members that could use each way of travel. A member without a unit or class adds
    // nothing to the counts or to p, yet it still counts in n below and so lowers the average.
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit == nullptr || unit->mUnitClass == nullptr)
            continue;
        if (unit->mUnitClass->mCanEnterAirTransports && !mAirTransportRefused)
            ++air;
        if (unit->mUnitClass->mCanEnterSeaTransports)
            ++sea;
        VHCPASGFlags own;
        unit->mUnitClass->GetTerrainFlags(unit, own);
        if (own.MayEnter(4))
            ++kind4;
        p += mUnits[i]->mPersonality[1] * 1.23f;
    }
    const float n = static_cast<float>(mUnits.size());
    const long epoch = CurrentEpoch(mPlayer);
    if (c1 == c2) {
        // With sea above 0 there is at least one member, so the division by n below cannot be by
        // zero.
        if (sea > 0 && epoch > 0 && (mMode == 0 || mMode == 2)) {
            const double r = simulation.GetRandom();
            // The draw happens only once the conditions above hold, and the second one only when
            // nearWall is set. Reordering these tests changes how many random numbers are taken
            // from the simulation's generator.
            if (r > 0.15 && (!nearWall || simulation.GetRandom() > 0.8) && p != 0.0f) {
                p /= n;
                // Two members with a personality value of 0.5 each give p = 1.23, an average of
                // 0.615 and a weight of 0.385. An average of 1 or more ends at 0.
                w[kKind2] = std::max(0.0f, 1.0f - p);
            }
        }
        if (epoch >= VHEpochFrom(11) && air > 0) {
            const double r = simulation.GetRandom();
            if (r > 0.15 && p != 0.0f)
                w[kKind3] = std::max(0.0f, 1.0f - p / n);
        }
    } else {
        // Between different continents no draw is made: the weight of kind 2 is low at once, and
        // that of kind 3 falls to 0 if the epoch and a member allow air transport.
        w[kKind2] = 0.02f;
        if (epoch >= VHEpochFrom(11) && air > 0)
            w[kKind3] = 0.0f;
    }
    // A weight of 0 is kept for subgroups whose own mask admits kind 2. For others a 0 from the
    // step above is raised to 0.02, so the crossing stays cheap but not free.
    if (w[kKind2] != 1.0f) {
        if (mMoveMask.MayEnter(2))
            w[kKind2] = 0.0f;
        else if (w[kKind2] == 0.0f)
            w[kKind2] = 0.02f;
    }
    // One member that may not enter kind 4, or one skipped in the loop above, is enough to keep
    // the weight at 1.
    if (kind4 == static_cast<long>(mUnits.size()))
        w[kKind4] = 0.0f;
}

// Turns the weights into a movement mask, then hands both to the path manager. The answer arrives
// through mPathRequest, and nothing here waits for it.
void VHCPASGLand::RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    // A copy, so the kinds opened for this one request do not change what the subgroup itself may
    // enter.
    VHCPASGFlags mask = mMoveMask;
    mask.mWord = 0;
    VHCPASGWeights weights;
    std::fill(weights.mWeights, weights.mWeights + kVHCPASGWeightCount, 0.0f);
    GetPathCosts(from, to, weights);
    const float* const w = weights.mWeights;
    mask.mKinds[kWallKind] = 1;
    mask.mKinds[kGateKind] = 1;
    // With a weight of 0.385 kind 2 and kinds 7 to 11 are opened; with 1 they keep the values
    // copied from mMoveMask.
    if (w[kKind2] != 1.0f) {
        mask.mKinds[2] = 1;
        for (int64_t kind = 7; kind <= 11; ++kind)
            mask.mKinds[kind] = 1;
    }
    if (w[kKind15] != 1.0f)
        mask.mKinds[15] = 1;
    if (w[kKind3] != 1.0f)
        mask.mKinds[3] = 1;
    if (w[kKind4] != 1.0f)
        mask.mKinds[4] = 1;
    // The old route and request go before the checks below, so when no request can be made the
    // subgroup is left without a route instead of following a stale one.
    mPath.clear();
    CancelPath();
    if (gPathManager == nullptr || mPlayer == nullptr)
        return;
    // The planner is told separately whether kind 3 has weight 0, which GetPathCostsBase sets for
    // a change of continent with air transport at hand.
    auto* const planner = new VHAIGPGModifierLandAttackSubGroupRoutePlanner(
        this, ContinentAt(from), ContinentAt(to), w[kKind3] == 0.0f, weights);
    mPathRequest = gPathManager->RequestPath(static_cast<uint64_t>(mPlayer->mPlayerNumber), from,
                                             to, mask, 2, -1, planner, false);
    if (mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr)
        ++mAttackGroup->mCommander->mGoalsThisUpdate;
    // Gives up this method's own reference; the planner must not be used after this.
    planner->Dereference();
}

// Starts the journey to the task's point afresh. Without a position it only sets the state and
// returns, so the avoided tiles, the transport fields and the locations keep their old values.
void VHCPASGLand::RequestPathToTask()
{
    const U2DPoint<long> position = GetPosition();
    if (position.mX == kNoPositionX) {
        mState = kVHCPASGLandNoPosition;
        return;
    }
    ClearAvoidedTiles();
    mTransportID = 0;
    mTransportPhase = 0;
    ClearLocations();
    U2DPoint<long> goal = mTask.mLocation.mPoint;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // A goal off the map is moved to the closest tile. If none is found, the goal is passed on
    // unchanged.
    if (map != nullptr && map->GetTile(goal.mX, goal.mY) == nullptr) {
        const GE3DPoint at(static_cast<float>(goal.mX), static_cast<float>(goal.mY), 0.0f);
        long x = goal.mX;
        long y = goal.mY;
        if (map->GetClosestTile(&at, &x, &y) != nullptr)
            goal = U2DPoint<long>(x, y);
    }
    RequestPath(position, goal);
}

void VHCPASGLand::PrunePath()
{
    VHModMemberSlot<&VHCPASGLand::PrunePathBase>::Call(sPrunePathSlot, this);
}

// Walks the returned route once and edits it in place. It cuts the route where a transport becomes
// necessary and drops single points whose links all end in barriers as IsGatePassable judges them.
// Each turn either advances j or erases the point at j, which is what makes the loop end, so a new
// branch must do one of the two.
void VHCPASGLand::PrunePathBase()
{
    if (gContinentManager == nullptr)
        return;
    const uint16_t main = GetMainContinent();
    // Both crossing points are reset first, because HasReachedTerritory later reads an unset
    // mCrossingEnd as "no crossing on this route".
    mAirTransportRefused = false;
    mCrossingStart = U2DPoint<long>(0, 0);
    mCrossingEnd = U2DPoint<long>(0, 0);
    const VHAIPathSubSector* previous = nullptr;
    long run = 0;
    bool gateSeen = false;
    const bool hunting = mTask.mMode == 3 || mTask.mKind == kVHCPTaskAttackAtPoint;
    for (size_t j = 0; j < mPath.size();) {
        const U2DPoint<long> point(static_cast<long>(mPath[j].mX), static_cast<long>(mPath[j].mY));
        const VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(point);
        // A point on no sub-sector is kept, but it breaks the chain: the next point tested has no
        // previous sector to look up links from.
        if (sector == nullptr) {
            previous = nullptr;
            ++j;
            continue;
        }
        const uint16_t continentID = ContinentAt(point);
        const VHAIContinent* const continent = gContinentManager->GetContinentByID(continentID);
        const uint8_t kind = continent != nullptr ? continent->mContinentKind : 0;
        // The main continent counts as land whatever its kind, as do continents of kind 1 and 5.
        const bool onLand = continentID == main || kind == 1 || kind == 5;
        if (!onLand) {
            // Units that may enter this terrain themselves need no transport, so the point stays
            // and the walk goes on.
            if ((kind == 3 && mMoveMask.MayEnter(3)) || (kind == 2 && mMoveMask.MayEnter(2))) {
                previous = sector;
                ++j;
                continue;
            }
            // The route needs a transport from here on: it ends at the water, and the crossing
            // runs from the last point before it to the first point of other land behind it.
            mCrossingStart = j > 0 ? U2DPoint<long>(static_cast<long>(mPath[j - 1].mX),
                                                    static_cast<long>(mPath[j - 1].mY))
                                   : GetPosition();
            // For a route A, B on land, C on water, D on a continent of kind 1, the crossing runs
            // from B to D and the route keeps A and B. The search must come before the erase
            // below, which removes D as well.
            for (size_t k = j + 1; k < mPath.size(); ++k) {
                const U2DPoint<long> next(static_cast<long>(mPath[k].mX),
                                          static_cast<long>(mPath[k].mY));
                const VHAIContinent* const other =
                    gContinentManager->GetContinentByID(ContinentAt(next));
                if (other != nullptr && other->mContinentKind == 1) {
                    mCrossingEnd = next;
                    break;
                }
            }
            mPath.erase(mPath.begin() + static_cast<long>(j), mPath.end());
            VHCPDebugOut("VHCPASGLand::PrunePath  subgroup %llu of %zu units crosses from (%ld, "
                         "%ld) to (%ld, %ld)\n",
                         static_cast<unsigned long long>(mID), mUnits.size(), mCrossingStart.mX,
                         mCrossingStart.mY, mCrossingEnd.mX, mCrossingEnd.mY);
            // Without land behind the water, or when no transport can be requested, the task is
            // given up. The route has already been cut by then, and mUnloadLocation keeps its
            // former value.
            if (IsNoPoint(mCrossingEnd) || !RequestTransport(mCrossingStart)) {
                mTask.mIsValid = false;
                return;
            }
            mUnloadLocation.Clear();
            mUnloadLocation.mPoint = mCrossingEnd;
            return;
        }
        const size_t n = mPath.size();
        // The first point and the last two are never dropped. In a route of five points only those
        // at index 1 and 2 can be tested; n is read anew each turn because erasing shortens the
        // route.
        const bool candidate = j > 0 && j + 2 < n &&
                               (sector->mKind == 1 || sector->mKind == kGateKind ||
                                (sector->mKind >= 7 && sector->mKind <= 10));
        bool linkTest = false;
        if (candidate) {
            if (sector->mKind == kGateKind) {
                const VHUnit* const gate = sector->GetBlockingUnit();
                if (gate != nullptr && gate->mPlayer != nullptr && mPlayer != nullptr &&
                    !mPlayer->IsEnemyOf(gate->mPlayer)) {
                    // Remembers a gate that belongs to no enemy, so that outside a hunt the next
                    // candidate that is not a gate is tested too. That candidate uses the mark up,
                    // whether or not it is dropped.
                    gateSeen = true;
                    linkTest = true;
                }
            } else if (hunting) {
                linkTest = run < kMostDropped;
            } else {
                linkTest = gateSeen;
                gateSeen = false;
            }
        }
        if (linkTest) {
            std::vector<VHAIPathSubSector::Link> links;
            // After a dropped point previous still names the last kept sector, so the next point
            // is tested against the place the units would really come from. Without one, all links
            // of the sector are looked at.
            if (previous != nullptr) {
                sector->GetLinks(previous->mID, links);
            } else {
                for (const auto& entry : sector->mLinks)
                    links.push_back(entry.second);
            }
            // One end that passes keeps the point. An end on open ground passes, so a point is
            // dropped only when every end fails or when there are no links at all.
            bool passable = false;
            for (const VHAIPathSubSector::Link& link : links)
                passable = passable || IsGatePassable(link.first) || IsGatePassable(link.second);
            if (!passable) {
                // j stays where it is, since the following point has moved into its place.
                mPath.erase(mPath.begin() + static_cast<long>(j));
                ++run;
                continue;
            }
        }
        run = 0;
        previous = sector;
        ++j;
    }
}

// Moves the front of the route into mDestination. Clearing mNextSubSectorPoint makes
// AdvanceSubSector take its next look from the new front; with an empty route both are left
// cleared.
void VHCPASGLand::TakeNextPathPoint()
{
    mDestination.Clear();
    mNextSubSectorPoint = U2DPoint<long>(0, 0);
    if (mPath.empty())
        return;
    mDestination.mPoint =
        U2DPoint<long>(static_cast<long>(mPath.front().mX), static_cast<long>(mPath.front().mY));
    mPath.pop_front();
}

// True only for a living enemy unit standing on a sub-sector of kind 12 to 14. An empty
// sub-sector, a destroyed blocker, or one whose owner is no enemy does not block.
bool VHCPASGLand::IsGateBlocked(const VHAIPathSubSector* subSector) const
{
    if (subSector == nullptr || subSector->mKind < 12 || subSector->mKind > kGateKind)
        return false;
    const VHUnit* const unit = subSector->GetBlockingUnit();
    if (unit == nullptr || unit->GetHitPoints() < 1 || unit->mPlayer == nullptr ||
        mPlayer == nullptr || !mPlayer->IsEnemyOf(unit->mPlayer))
        return false;
    VHUnitClass* const unitClass = const_cast<VHUnitClass*>(unit->GetUnitClass());
    if (unitClass == nullptr)
        return false;
    // An enemy gate blocks only while it refuses this player's units, so the answer can change
    // from one call to the next.
    if (unitClass->mCategory == kVHCategoryGate)
        return !subSector->IsPassable(static_cast<long>(mPlayer->mPlayerNumber));
    if (VHAIIsWallClass(unitClass))
        return true;
    // Other land buildings block once they are more than a foundation, whereas the wall test above
    // makes no such exception.
    return unitClass->IsLandBuilding() && !unit->IsFoundation();
}

// Used by PrunePathBase on link ends. The sense depends on what stands there: a wall or gate gives
// true when it is an enemy's, any other land building when it is not. It is not the opposite of
// IsGateBlocked, so one cannot replace the other.
bool VHCPASGLand::IsGatePassable(const VHAIPathSubSector* subSector) const
{
    if (subSector == nullptr || subSector->mKind < 12 || subSector->mKind > kGateKind)
        return true;
    const VHUnit* const unit = subSector->GetBlockingUnit();
    if (unit == nullptr || unit->GetHitPoints() < 1 || unit->mPlayer == nullptr ||
        mPlayer == nullptr)
        return true;
    const bool enemy = mPlayer->IsEnemyOf(unit->mPlayer);
    VHUnitClass* const unitClass = const_cast<VHUnitClass*>(unit->GetUnitClass());
    if (unitClass != nullptr &&
        (VHAIIsWallClass(unitClass) || unitClass->mCategory == kVHCategoryGate))
        return enemy;
    if (unitClass != nullptr && unitClass->IsLandBuilding())
        return !enemy;
    return true;
}

// Finds the blocker on the border between two sub-sectors, neither of which may be null. Null
// means that no link is closed by an enemy barrier.
const VHAIPathSubSector* VHCPASGLand::BlockedLinkEnd(const VHAIPathSubSector* from,
                                                     const VHAIPathSubSector* to) const
{
    std::vector<VHAIPathSubSector::Link> links;
    from->GetLinks(to->mID, links);
    // A blocked end counts only if the other end of the link is closed too. The kinds 12 to 14 are
    // tested apart from the mask because BuildMoveMask opens walls and gates in it.
    const auto closed = [this](const VHAIPathSubSector* end) {
        return end != nullptr &&
               (!mMoveMask.MayEnter(end->mKind) || (end->mKind >= 12 && end->mKind <= kGateKind));
    };
    for (size_t i = links.size(); i-- > 0;) {
        if (IsGateBlocked(links[i].first) && closed(links[i].second))
            return links[i].first;
        if (IsGateBlocked(links[i].second) && closed(links[i].first))
            return links[i].second;
    }
    return nullptr;
}

// Asks for a short route and follows it to the first enemy barrier. Returns -1 without a finished
// route, 0 when nothing blocks it and 1 with the barrier in blocker, which stays null otherwise.
// The continent manager must exist; both callers test for it first.
int VHCPASGLand::CheckShortRoute(const U2DPoint<long>& from, const U2DPoint<long>& to, long value,
                                 const VHAIPathSubSector*& blocker)
{
    blocker = nullptr;
    VHCPASGWeights weights;
    if (mMoveMask.MayEnter(2))
        weights.mWeights[kGate] = 0.0f;
    if (mMoveMask.MayEnter(15))
        weights.mWeights[kKind15] = 0.0f;
    auto* const avoider = new VHAIGPGModifierLandWallAvoider(this, weights, mMoveMask);
    VHAutoPathRequest* const request = NewPathRequest(from, to, value, avoider);
    avoider->Dereference();
    int answer = -1;
    // The request is read right after it is made, so one that is not done yet counts as no route
    // and is cancelled below.
    if (request != nullptr && request->mDone && !request->mRoute.empty()) {
        answer = 0;
        const VHAIPathSubSector* previous = nullptr;
        for (const U2DPoint<long>& tile : request->mRoute) {
            const VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(tile);
            // Consecutive tiles mostly share a sub-sector; each stretch is tested once, on entry.
            if (sector == nullptr || sector == previous)
                continue;
            // The sector itself is looked at first, then the border just crossed, which catches a
            // barrier lying between two sectors that are open themselves.
            if (IsGateBlocked(sector)) {
                blocker = sector;
            } else if (previous != nullptr && previous->HasNeighbor(sector)) {
                blocker = BlockedLinkEnd(previous, sector);
            }
            if (blocker != nullptr) {
                answer = 1;
                break;
            }
            previous = sector;
        }
    }
    if (request != nullptr) {
        if (!request->mDone && gPathManager != nullptr)
            gPathManager->CancelAutoPathRequest(request);
        // The request is released on every path, after any cancelling, and blocker stays usable
        // because it points to a sub-sector and not into the request.
        request->Dereference();
    }
    return answer;
}

// Looks one sub-sector ahead. True lets the march go on, also when too little is known to judge;
// false means a barrier is near, and mNextSubSectorPoint then holds its place for
// CheckNextSubSector and HasTargetsAtNextSubSector.
bool VHCPASGLand::AdvanceSubSector()
{
    if (gContinentManager == nullptr)
        return true;
    // The point is kept between calls until TakeNextPathPoint clears it, so a barrier once found
    // is looked at again directly.
    if (IsNoPoint(mNextSubSectorPoint)) {
        if (mPath.empty())
            return true;
        mNextSubSectorPoint = U2DPoint<long>(static_cast<long>(mPath.front().mX),
                                             static_cast<long>(mPath.front().mY));
    }
    VHAIPathSubSector* const target = gContinentManager->GetPathSubSectorAt(mNextSubSectorPoint);
    U2DPoint<long> position;
    FindPosition(position, true, true);
    VHAIPathSubSector* const here = gContinentManager->GetPathSubSectorAt(position);
    if (target == nullptr || here == nullptr || target == here)
        return true;
    if (!IsGateBlocked(target)) {
        const VHAIPathSubSector* blocker = nullptr;
        if (here->HasNeighbor(target)) {
            VHCPASGFlags mask = mMoveMask;
            mask.mKinds[kWallKind] = 0;
            mask.mKinds[kGateKind] = 0;
            if (here->AreLinksBlocked(target, mask))
                return true;
            blocker = BlockedLinkEnd(here, target);
        } else if (CheckShortRoute(position, target->mLocation, 10, blocker) != 1) {
            // A missing route (-1) is treated like a free one (0): only a barrier actually met on
            // the route can stop the units.
            return true;
        }
        if (blocker == nullptr)
            return true;
        // From here on the barrier takes the place of the route point, and the distance test below
        // measures to it.
        mNextSubSectorPoint = blocker->mLocation;
    }
    // Blocked: stop only for a blocker on an explored tile near the units' box.
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const auto* const tile = map != nullptr ? static_cast<const VHTile*>(map->GetTile(
                                                  mNextSubSectorPoint.mX, mNextSubSectorPoint.mY))
                                            : nullptr;
    if (tile == nullptr || !tile->IsVisibleTo(mPlayer))
        return true;
    // The margin is capped at 20 and the lower edges at 0. With a scan margin of 30 and a left
    // edge of 15, x may run from 0, not from -5.
    const int64_t f = std::min<int64_t>(mScanMargin, 20);
    const int64_t x = mNextSubSectorPoint.mX;
    const int64_t y = mNextSubSectorPoint.mY;
    const bool near = x >= std::max<int64_t>(mBoundsLeft - f, 0) && x <= mBoundsRight + f &&
                      y >= std::max<int64_t>(mBoundsBottom - f, 0) && y <= mBoundsTop + f;
    return !near;
}

// Decides whether the subgroup must stay with the barrier it stopped at. False means there is no
// barrier, or that the way to the goal no longer leads through it.
bool VHCPASGLand::CheckNextSubSector(unsigned long now)
{
    if (IsNoPoint(mNextSubSectorPoint))
        return false;
    // Until the stored time has passed the answer is "still blocked" without a new look, which
    // limits how often the short route is asked for.
    if (mNextSubSectorCheckTime >= now)
        return true;
    if (gContinentManager == nullptr)
        return true;
    // The goal: the first of the next path points (at most three) in a sub-sector that no gate
    // blocks, else the task's point.
    const VHAIPathSubSector* goalSector = nullptr;
    U2DPoint<long> goal = mTask.mLocation.mPoint;
    // One point gives 1, five give 3. The empty route is handled apart because size() - 1 would
    // wrap around.
    const size_t look = mPath.empty() ? 0 : std::min<size_t>(mPath.size() - 1, 2) + 1;
    for (size_t i = 0; i < look; ++i) {
        const U2DPoint<long> point(static_cast<long>(mPath[i].mX), static_cast<long>(mPath[i].mY));
        const VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(point);
        if (sector != nullptr && !IsGateBlocked(sector)) {
            goal = point;
            goalSector = sector;
            break;
        }
    }
    if (goalSector == nullptr) {
        goalSector = gContinentManager->GetPathSubSectorAt(goal);
        if (goalSector == nullptr) {
            mNextSubSectorCheckTime = now + 5000;
            return true;
        }
    }
    U2DPoint<long> position;
    FindPosition(position, true, true);
    const VHAIPathSubSector* const here = gContinentManager->GetPathSubSectorAt(position);
    // Without a sub-sector under the units the check time is not moved on, so the next call tries
    // again at once.
    if (here == nullptr)
        return true;
    if (here == goalSector)
        return false;
    const VHAIPathSubSector* const blocking =
        gContinentManager->GetPathSubSectorAt(mNextSubSectorPoint);
    const VHAIPathSubSector* blocker = nullptr;
    const int answer = CheckShortRoute(position, goal, 12, blocker);
    mNextSubSectorCheckTime = now + 5000;
    // Still blocked without a route, or when the route meets the barrier being fought closed: a
    // route through the next part of the same gate, or through the wall beside it, is no way in.
    return answer < 0 || (answer == 1 && IsSameBarrier(blocking, blocker));
}

// Two blocked sub-sectors belong to one barrier when a chain of blocked neighbours joins them.
// Three wall pieces in a row are one barrier, while two pieces with open ground between them are
// not, unless the wall joins up elsewhere within reach.
bool VHCPASGLand::IsSameBarrier(const VHAIPathSubSector* blocking,
                                const VHAIPathSubSector* other) const
{
    if (blocking == nullptr || other == nullptr)
        return false;
    if (blocking == other)
        return true;
    if (!IsGateBlocked(blocking) || !IsGateBlocked(other))
        return false;
    // The reach is a square around the first sector, measured on each axis. It also bounds the
    // walk below, so a long wall is not followed to its end.
    const auto near = [blocking](const VHAIPathSubSector* sector) {
        return std::labs(sector->mLocation.mX - blocking->mLocation.mX) <= kVHCPBarrierReach &&
               std::labs(sector->mLocation.mY - blocking->mLocation.mY) <= kVHCPBarrierReach;
    };
    if (!near(other))
        return false;
    // Breadth first over the closed neighbours; the order of the walk changes nothing in what
    // it reaches.
    std::vector<const VHAIPathSubSector*> open = {blocking};
    std::vector<uint16_t> seen = {blocking->mID};
    // Walked by index because push_back may move the list's storage and would invalidate an
    // iterator.
    for (size_t next = 0; next < open.size(); ++next) {
        for (const VHAIPathSubSector* const neighbour : open[next]->mNeighbors) {
            if (neighbour == nullptr || !near(neighbour) ||
                std::find(seen.begin(), seen.end(), neighbour->mID) != seen.end() ||
                !IsGateBlocked(neighbour))
                continue;
            if (neighbour == other)
                return true;
            seen.push_back(neighbour->mID);
            open.push_back(neighbour);
        }
    }
    return false;
}

bool VHCPASGLand::HasTargetsAtNextSubSector()
{
    if (mNextSubSectorPoint.mX == 0 || mNextSubSectorPoint.mY == 0)
        return true;
    if (gContinentManager == nullptr)
        return false;
    VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(mNextSubSectorPoint);
    // A target counts as there when it stands on the exact tile or anywhere in the same
    // sub-sector. One member that can attack it and does not ignore it is enough.
    for (const VHCPASTargetUnit* const record : mTargets) {
        VHComplexUnit* const target = record->mUnit;
        if (target == nullptr)
            continue;
        const bool there =
            (target->mTileX == mNextSubSectorPoint.mX &&
             target->mTileY == mNextSubSectorPoint.mY) ||
            (sector != nullptr && gContinentManager->GetPathSubSectorAt(target) == sector);
        if (!there)
            continue;
        for (VHCPAttackSubGroupUnit* const member : mUnits) {
            if (member->mUnit != nullptr && member->CanAttack(record) &&
                !member->mUnit->IsTargetIgnored(target, true))
                return true;
        }
    }
    // With nothing to attack at the point, the look moves to the wall's tile closest to the units
    // and the answer is true, so that the next call tests that tile. If the point is already the
    // closest one, the answer is false, which keeps this from repeating forever.
    if (sector != nullptr && sector->mKind == kWallKind) {
        U2DPoint<long> position;
        FindPosition(position, true, true);
        const U2DPoint<long> nearest = sector->mTiles.GetClosestPoint(position);
        if (nearest != mNextSubSectorPoint) {
            mNextSubSectorPoint = nearest;
            return true;
        }
    }
    return false;
}

// Holds only for a valid task of attacking a place, with no request pending and the route used up.
bool VHCPASGLand::HasReachedTerritory()
{
    if (!mTask.mIsValid || mTask.mKind != kVHCPTaskAttackPlace ||
        (mPathRequest != nullptr && !mPathRequest->mDone) || !mPath.empty())
        return false;
    VHCPILocation here;
    GetLocation(here);
    const int64_t dx = here.mPoint.mX - mTask.mLocation.mPoint.mX;
    const int64_t dy = here.mPoint.mY - mTask.mLocation.mPoint.mY;
    // Compares squared distances: 8 tiles straight away gives 64 and passes, (8, 1) gives 65 and
    // does not. A route that ended without a crossing passes at any distance, but the place must
    // still lie on the main continent.
    if (dx * dx + dy * dy >= 65 && !(mState == kVHCPASGLandRouteEnded && IsNoPoint(mCrossingEnd)))
        return false;
    return ContinentAt(mTask.mLocation.mPoint) == GetMainContinent();
}

// A check by continent only: the main continent counts as reachable whatever walls stand on it. An
// empty subgroup can reach everything, an invalid location is out of reach.
bool VHCPASGLand::CanReach(const VHCPILocation& location)
{
    if (mUnits.empty())
        return true;
    VHCPILocation copy = location;
    if (!copy.IsValid() || gContinentManager == nullptr)
        return false;
    const uint16_t main = GetMainContinent();
    const uint16_t id = ContinentAt(copy.mPoint);
    const VHAIContinent* const continent = gContinentManager->GetContinentByID(id);
    if (continent == nullptr)
        return false;
    if (id == main)
        return true;
    if (continent->mContinentKind == 3)
        return false;
    // Another land mass: a transport may bring the units there.
    int64_t land = 0;
    int64_t sea = 0;
    int64_t air = 0;
    GetTransportNeeds(land, sea, air);
    // Only the need for sea transport counts here; the land and air figures are fetched but not
    // used. A map without water tiles rules the crossing out.
    return continent->mContinentKind == 1 && sea > 0 && gContinentManager->mNumWaterTiles > 0;
}
