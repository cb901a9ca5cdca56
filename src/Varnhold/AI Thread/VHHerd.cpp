/*
 * Runs a group of animals as one actor: at rest its members graze, breed and grow, and from there
 * it may surround, attack or pursue a target, or leave the map. Update drives this by growing the
 * young and running the current state's step. Orders go through VHHerdGiveGoal, which takes over
 * the goal it is given. Members, leader and target are counted references, and members point back
 * through mHerdLink. Create renews the hull, roam rectangle and leader. Load only stores unit ids,
 * which RepairPointers later turns into units.
 */
#include "VHHerd.h"

#include <algorithm>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAnimal.h"
#include "VHCombatTables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitHelpers.h"

namespace {

constexpr long kPrepareToMove = 8000;
constexpr long kInitialAttackState = 2016;
constexpr long kIdleAction = 5000;
constexpr long kCircleAction = 1008;
// Tile coordinate of a unit that is not on the map; the search code also uses it for "no tile
// found".
constexpr long kOffMap = -10000;

// Draws from the simulation's shared generator, so adding, dropping or reordering a draw changes
// what later callers get.
long Draw(int64_t low, int64_t high)
{
    return VHSimulation().GetRandom(static_cast<long>(low), static_cast<long>(high));
}

bool OnMapTile(long x, long y)
{
    VHMap* const map = VHAIWorldMap();
    return x != kOffMap && y != kOffMap && map != nullptr &&
           map->GetTileAtLocation(x, y) != nullptr;
}

// Compares with kOffMap only and does not ask the map, unlike OnMapTile, which also needs an
// existing tile.
bool StandsOnMap(const VHUnit* unit)
{
    return unit->mTileX != kOffMap && unit->mTileY != kOffMap;
}

uint16_t ContinentAt(long x, long y)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(x, y) : 0;
}

uint16_t ContinentOf(VHUnit* unit)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(unit) : 0;
}

bool IsGrown(const VHComplexUnit* unit)
{
    return unit->mGrowth >= 1.0f;
}

void Hold(VHComplexUnit* mother, VHComplexUnit* young)
{
    mother->HoldUnit(young);
}

// Undoes both directions of the bond: the mother's list of held units and the young's counted
// pointer to her.
void ReleaseHeld(VHComplexUnit* mother, VHComplexUnit* young)
{
    mother->ReleaseHeld(young);
    VHSetCounted(young->mHolder, static_cast<VHComplexUnit*>(nullptr));
}

// The animal record of the table whose id it is; null when none.
VHAnimal* AnimalWithID(int64_t id)
{
    for (VHAnimal* const animal : VHAnimal::sTable) {
        if (animal != nullptr && animal->mAnimalID == id)
            return animal;
    }
    return nullptr;
}

// The offsets stay between 0.01 and 0.99, so a point for tile 12 lies from 12.01 to 12.99 and
// truncates back to 12. Two statements fix the order of the draws.
GE3DPoint PointInTile(long x, long y)
{
    const float dx = VHSimulation().GetRandom(0.01f, 0.99f);
    const float dy = VHSimulation().GetRandom(0.01f, 0.99f);
    return GE3DPoint(static_cast<float>(x) + dx, static_cast<float>(y) + dy, 0.0f);
}

} // namespace

bool VHHerdMemberCanAct(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mHitPoints >= 1 && !unit->mDisabled && StandsOnMap(unit);
}

// Takes ownership of the goal: it is deleted when the unit cannot act or has no goal queue, and
// handed to the unit otherwise. Callers must not use the goal afterwards. The goal is set before
// the action starts, and the unit's class is told last.
void VHHerdGiveGoal(VHComplexUnit* unit, VHUnitGoal* goal, long action, bool keep)
{
    if (!VHHerdMemberCanAct(unit) || unit->GetNumGoalQueues() == 0) {
        delete goal;
        return;
    }
    unit->SetGoal(goal, keep, 0);
    unit->StartAction(action);
    if (unit->GetUnitClass() != nullptr)
        unit->GetUnitClass()->ActionChanged(unit);
}

namespace {

void GiveMove(VHComplexUnit* unit, const GE3DPoint& point, bool forced)
{
    VHHerdGiveGoal(
        unit, new VHUGLocation(point.x, point.y, point.z, false, forced, false, 0.0f, false, 0),
        kPrepareToMove);
}

} // namespace

VHHerd::VHHerd() : VHAIArea(kVHAIAreaHerd)
{
    Clear();
}

// The delegated constructor sets all defaults first. Here animalID is an index into
// VHAnimal::sTable, while AnimalWithID searches by the record's own id. An index without a record
// leaves the target size at 0, and CanTake then refuses each unit.
VHHerd::VHHerd(VHPlayer* player, long animalID, unsigned short herdID) : VHHerd()
{
    mHerdPlayer = player;
    mHerdID = static_cast<int16_t>(herdID);
    mHerdAnimalID = static_cast<uint64_t>(animalID);
    if (animalID >= 0 && static_cast<size_t>(animalID) < VHAnimal::sTable.size())
        mHerdAnimal = VHAnimal::sTable[static_cast<size_t>(animalID)];
    if (mHerdAnimal == nullptr)
        return;
    // Kept squared so that it compares directly with squared distances; a radius of 19 gives 361.
    mRadiusSquared = mHerdAnimal->mHerdRadius * mHerdAnimal->mHerdRadius;
    mBreeds = mHerdAnimal->mBreeds;
    if (mBreeds != 0)
        mNextBirthTime = static_cast<uint64_t>(
            Draw(mHerdAnimal->mMinBirthInterval, mHerdAnimal->mMaxBirthInterval));
    mTargetSize = static_cast<uint64_t>(Draw(mHerdAnimal->mMinHerdSize, mHerdAnimal->mMaxHerdSize));
}

VHHerd::~VHHerd()
{
    Clear();
}

VHHerd* VHHerd::Of(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mHerdLink != nullptr ? static_cast<VHHerd*>(unit->mHerdLink)
                                                         : nullptr;
}

bool VHHerd::IsAnimalOnMap(VHUnit* unit)
{
    VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    return unitClass != nullptr && (unitClass->mFamily == 17 || unitClass->mFamily == 18) &&
           VHAnimal::Find(static_cast<long>(unitClass->mUnitType)) != nullptr && StandsOnMap(unit);
}

// The list is swapped out first, so code reached from Release finds a herd without members. A
// unit's link is cleared only while it still points here, as the unit may have joined another
// herd.
void VHHerd::ClearUnits()
{
    std::vector<VHComplexUnit*> members;
    members.swap(mHerdMembers);
    for (VHComplexUnit* const unit : members) {
        if (unit->mHerdLink == static_cast<VHHerdLink*>(this))
            unit->mHerdLink = nullptr;
        unit->Release();
    }
    mUnitMedia.clear();
}

void VHHerd::ReleaseLeader()
{
    VHSetCounted(mHerdLeader, static_cast<VHComplexUnit*>(nullptr));
}

void VHHerd::ReleaseTarget()
{
    VHSetCounted(mTargetUnit, static_cast<VHComplexUnit*>(nullptr));
}

// Besides holding the unit it records the tile where the unit stands now. Update measures the
// target's movement from that tile, so calling this again with the same unit sets a new starting
// point. Null leaves the recorded tile as it is.
void VHHerd::SetTarget(VHComplexUnit* unit)
{
    VHSetCounted(mTargetUnit, unit);
    if (unit != nullptr) {
        mTargetTileX = static_cast<int64_t>(unit->mTileX);
        mTargetTileY = static_cast<int64_t>(unit->mTileY);
    }
}

// Also runs from the constructor and the destructor, so it must not depend on a player or an
// animal. Resetting mSaved drops ids from a load that are still waiting for RepairPointers.
void VHHerd::Clear()
{
    ClearUnits();
    mRoamMinX = mRoamMinY = mRoamMaxX = mRoamMaxY = 0;
    mHerdReserved[0] = mHerdReserved[1] = 0;
    mTargetTileX = mTargetTileY = 0;
    mHerdPlayer = nullptr;
    mHerdAnimal = nullptr;
    ReleaseLeader();
    ReleaseTarget();
    mReservedFloat = 0.0f;
    mHerdAnimalID = 1000;
    mGrazeAreaID = 0;
    mHerdState = kVHHerdResting;
    mReserved1 = mReserved2 = mReserved3 = 0;
    mNextBirthTime = mNextFollowTime = mNextUpdateTime = 0;
    mNextChaseTime = mNextHuntTime = 0;
    mRadiusSquared = 361;
    mYoungCount = 0;
    mTargetSize = 0;
    mHerdContinentID = 0;
    mHerdID = 0;
    mBreeds = 0;
    mHerdActive = 1;
    mAreaKind = kVHAIAreaHerd;
    mSaved = Saved();
    mKeepLoadedRoam = false;
}

// Tests owner and kind, then room, then place. The target size is a hard limit here, for the first
// unit as well.
bool VHHerd::CanTake(VHComplexUnit* unit, bool checkDistance)
{
    if (unit == nullptr || unit->mPlayer != mHerdPlayer || !IsAnimalOnMap(unit))
        return false;
    if (static_cast<uint64_t>(unit->GetUnitClass()->mAnimalValue) != mHerdAnimalID ||
        mHerdMembers.size() >= mTargetSize)
        return false;
    // Without tiles there is no hull to measure from, so the first unit may stand anywhere.
    if ((mTiles.GetCount() == 0))
        return true;
    // A herd that already has tiles takes nobody unless the caller asks for the distance test.
    if (!checkDistance)
        return false;
    // Herd continent 0 means not known, and the comparison is skipped.
    if (mHerdContinentID != 0 && ContinentOf(unit) != mHerdContinentID)
        return false;
    const U2DPoint<long> tile = VHAIUnitTile(unit);
    if (mHull.BoundedContains(tile))
        return true;
    return VHAIDistanceSquared(tile, GetClosestHullPoint(tile)) <= mRadiusSquared;
}

// CanTake is asked only while the herd has no tiles. For a herd with an area the caller must have
// made sure that the unit fits, as UpdateResting does by checking for room before a birth.
bool VHHerd::AddUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || ((mTiles.GetCount() == 0) && !CanTake(unit, true)))
        return false;
    if (!IsGrown(unit))
        ++mYoungCount;
    // The herd takes the continent of the unit added last; Hunt, Chase and FollowNearestHerd
    // compare against it.
    mHerdContinentID = ContinentOf(unit);
    unit->Reference();
    unit->mHerdLink = this;
    mHerdMembers.push_back(unit);
    if (mHerdAnimal != nullptr) {
        const unsigned long now = VHSimulation().GetGameTime();
        // A random wait for each member keeps them from all moving off at the same moment.
        unit->mGrazeTimer = static_cast<int64_t>(now) +
                            Draw(mHerdAnimal->mMinGrazeTime, mHerdAnimal->mMaxGrazeTime);
    }
    // A newborn joining a herd with an established roam rectangle leaves the area alone, so the
    // rectangle is not drawn again at each birth. A rectangle at most 4 wide and 4 high, such as
    // the zero one after Clear, is renewed for young too.
    if (IsGrown(unit) || (mRoamMaxX - mRoamMinX <= 4 && mRoamMaxY - mRoamMinY < 5)) {
        std::vector<U2DPoint<long>> tiles;
        for (VHComplexUnit* const member : mHerdMembers) {
            if (StandsOnMap(member))
                tiles.push_back(VHAIUnitTile(member));
        }
        Create(tiles);
    }
    return true;
}

// False when the unit is not a member. Release comes after the last use of the unit, because it
// may give up the last reference.
bool VHHerd::RemoveUnit(VHComplexUnit* unit)
{
    const auto found = std::find(mHerdMembers.begin(), mHerdMembers.end(), unit);
    if (found == mHerdMembers.end())
        return false;
    mHerdMembers.erase(found);
    if (mHerdLeader == unit)
        ReleaseLeader();
    if (unit->mHerdLink == static_cast<VHHerdLink*>(this))
        unit->mHerdLink = nullptr;
    mUnitMedia.erase(unit->mUnitID);
    unit->Release();
    // The last member's departure empties the area, except while the world is being cleared.
    if (mHerdMembers.empty() && !gWorldClearing)
        Create({});
    return true;
}

// Rebuilds the area from the tiles, then widens the hull's bounds by a random margin into the roam
// rectangle, and picks a leader. An empty tile list keeps the old rectangle.
void VHHerd::Create(const std::vector<U2DPoint<long>>& tiles)
{
    VHAIArea::Create(tiles);
    // Set by RepairPointers: a loaded rectangle more than 4 wide or high stays, so loading does
    // not draw a new one.
    const bool keep = mKeepLoadedRoam && (mRoamMaxX - mRoamMinX > 4 || mRoamMaxY - mRoamMinY > 4);
    if (!keep && mHerdAnimal != nullptr && !tiles.empty()) {
        const int64_t margin = Draw((mHerdAnimal->mMaxRoamMargin - mHerdAnimal->mMinRoamMargin) / 2,
                                    mHerdAnimal->mMaxRoamMargin);
        const U2DRectangle<long>& b = mHull.mBounds;
        // Only the low sides are cut at the map's edge: bounds 10 to 14 with a margin of 12 give 0
        // to 26. The high sides may lie beyond the map, so users of the rectangle must test the
        // tile they draw.
        mRoamMinX = std::max<int64_t>(0, b.mLeft - margin);
        mRoamMinY = std::max<int64_t>(0, b.mBottom - margin);
        mRoamMaxX = b.mRight + margin;
        mRoamMaxY = b.mTop + margin;
    }
    PickLeader();
}

// Draws in the hull's bounding box and rejects points outside the hull itself. After 16 misses, or
// for a herd without tiles, the base class picks the point.
U2DPoint<long> VHHerd::GetRandomPoint()
{
    const U2DRectangle<long>& b = mHull.mBounds;
    for (int i = 0; i < 16 && !(mTiles.GetCount() == 0); ++i) {
        const U2DPoint<long> p(Draw(b.mLeft, b.mRight), Draw(b.mBottom, b.mTop));
        if (OnMapTile(p.mX, p.mY) && mHull.BoundedContains(p))
            return p;
    }
    return VHAIArea::GetRandomPoint();
}

// Takes the member with the most hit points; on a tie the earlier member wins. With no members the
// leader stays unchanged.
void VHHerd::PickLeader()
{
    VHComplexUnit* best = nullptr;
    for (VHComplexUnit* const member : mHerdMembers) {
        if (best == nullptr || member->mHitPoints > best->mHitPoints)
            best = member;
    }
    if (best != nullptr && best != mHerdLeader)
        VHSetCounted(mHerdLeader, best);
}

// The terrain must suit the member and no other herd member may stand on the tile. A mother and
// the young she holds do not block one another. Units outside the herd are not looked at.
bool VHHerd::CanStandOn(VHComplexUnit* member, const U2DPoint<long>& tile)
{
    VHMap* const map = VHAIWorldMap();
    VHTile* const t = map != nullptr ? map->GetTileAtLocation(tile.mX, tile.mY) : nullptr;
    if (t == nullptr || member->GetUnitClass() == nullptr ||
        !member->GetUnitClass()->CanMoveOnTerrain(member, t->mTerrainType))
        return false;
    for (VHComplexUnit* const other : mHerdMembers) {
        if (other == member || other->mTileX != tile.mX || other->mTileY != tile.mY)
            continue;
        const bool own = other == member->mHolder ||
                         std::find(member->mHeldUnits.begin(), member->mHeldUnits.end(), other) !=
                             member->mHeldUnits.end();
        if (!own)
            return false;
    }
    return true;
}

// May give a tile outside the map, as the roam rectangle is not cut at its high sides.
U2DPoint<long> VHHerd::GetRandomTile()
{
    const long x = Draw(mRoamMinX, mRoamMaxX);
    const long y = Draw(mRoamMinY, mRoamMaxY);
    return U2DPoint<long>(x, y);
}

// Sends a free member to a random tile of the roam rectangle, and the young it holds along with
// it. Held young are turned away here because they move with their mother.
void VHHerd::Graze(VHComplexUnit* member, unsigned long now)
{
    if (member->mHolder != nullptr || mHerdAnimal == nullptr)
        return;
    const uint16_t continent = ContinentOf(member);
    U2DPoint<long> tile(kOffMap, kOffMap);
    // Up to 15 draws. When none passes CanStandOn, the last one is kept and faces only the map and
    // continent tests below.
    for (int i = 0; i < 15; ++i) {
        tile = GetRandomTile();
        if (CanStandOn(member, tile))
            break;
    }
    const bool canAct = VHHerdMemberCanAct(member);
    // Leaving here does not touch the graze timer, so the member is due again at the next resting
    // update.
    if (!OnMapTile(tile.mX, tile.mY) || ContinentAt(tile.mX, tile.mY) != continent)
        return;
    GiveMove(member, PointInTile(tile.mX, tile.mY), mHerdAnimal->mIsPredator == 0);
    // The timer restarts even when the member could not act and GiveMove dropped the goal.
    member->mGrazeTimer =
        static_cast<int64_t>(now) + Draw(mHerdAnimal->mMinGrazeTime, mHerdAnimal->mMaxGrazeTime);
    if (!canAct)
        return;
    VHMap* const map = VHAIWorldMap();
    const long side = map != nullptr ? map->mMapWidth : 0;
    std::vector<U2DPoint<long>> taken;
    for (size_t i = member->mHeldUnits.size(); i-- > 0;) {
        VHComplexUnit* const young = member->mHeldUnits[i];
        U2DPoint<long> spot = tile;
        // Young grown beyond 0.79 get a tile of their own within one step of the mother's target;
        // smaller ones share her tile. Five failed tries also end on her tile.
        if (young->mGrowth > 0.79f) {
            for (int t = 0; t < 5; ++t) {
                const U2DPoint<long> p(std::clamp(Draw(tile.mX - 1, tile.mX + 1), 0L, side - 1),
                                       std::clamp(Draw(tile.mY - 1, tile.mY + 1), 0L, side - 1));
                // Siblings have not moved yet, so CanStandOn cannot see the tiles just promised to
                // them; the list keeps them apart.
                if (std::find(taken.begin(), taken.end(), p) != taken.end() ||
                    !CanStandOn(young, p))
                    continue;
                taken.push_back(p);
                spot = p;
                break;
            }
        }
        GiveMove(young, PointInTile(spot.mX, spot.mY), mHerdAnimal->mIsPredator == 0);
        young->mGrazeTimer = static_cast<int64_t>(now) +
                             Draw(mHerdAnimal->mMinGrazeTime, mHerdAnimal->mMaxGrazeTime);
    }
}

// Picks who gives birth, or null when no adult is fit or all fit adults already hold three or more
// young.
VHComplexUnit* VHHerd::FindMother()
{
    // A draw of at most 0.065 favours a member that already holds one or two young, so a few
    // mothers get a larger litter. If there is none, the normal search follows.
    if (VHSimulation().GetRandom() <= 0.065) {
        for (size_t i = mHerdMembers.size(); i-- > 0;) {
            VHComplexUnit* const m = mHerdMembers[i];
            if (StandsOnMap(m) && !m->mDisabled &&
                (m->mHeldUnits.size() == 1 || m->mHeldUnits.size() == 2))
                return m;
        }
    }
    VHComplexUnit* fewest = nullptr;
    size_t least = SIZE_MAX;
    for (size_t i = mHerdMembers.size(); i-- > 0;) {
        VHComplexUnit* const m = mHerdMembers[i];
        if (!IsGrown(m) || !StandsOnMap(m) || m->mDisabled)
            continue;
        // An adult without young is taken at once; the search runs from the newest member to the
        // oldest.
        if (m->mHeldUnits.empty())
            return m;
        // The last adult met (the first in member order) is kept.
        fewest = m;
        least = std::min(least, m->mHeldUnits.size());
    }
    return fewest != nullptr && least < 3 ? fewest : nullptr;
}

// The newborn starts at its mother's transformation and belongs to her player. It is entered with
// the player and the world before it joins the herd.
void VHHerd::GiveBirth(unsigned long now)
{
    VHComplexUnit* const mother = FindMother();
    VHUnitClass* const unitClass = mHerdAnimal != nullptr ? mHerdAnimal->GetUnitClass() : nullptr;
    if (mother != nullptr && unitClass != nullptr) {
        VHComplexUnit* const young = VHComplexUnit::Create(
            unitClass, mother->mPhysicalModel.mTransformation, mother->mPlayer, 1);
        young->mHitPoints = young->GetMaxHitPoints();
        young->mGrowth = mHerdAnimal->mNewbornGrowth;
        young->mGrowthTimer = static_cast<int64_t>(now) + 4000;
        if (mother->mPlayer != nullptr)
            mother->mPlayer->AddUnit(young, false);
        if (gWorld != nullptr) {
            gWorld->AddUnitEntry(young, nullptr);
            // Queued placements are carried out before AddUnit, which looks up the newborn's
            // continent and may read its tile.
            gWorld->FlushQueuedPlacements();
        }
        Hold(mother, young);
        // The newborn stays with its mother's herd (which has room: births wait for it).
        AddUnit(young);
        // Gives up this method's reference; the one AddUnit took keeps the newborn in the herd.
        young->Release();
    }
    // The next birth is scheduled even if no mother was found, so a failed try waits a whole
    // interval instead of repeating at each update.
    if (mHerdAnimal != nullptr)
        mNextBirthTime = now + static_cast<uint64_t>(Draw(mHerdAnimal->mMinBirthInterval,
                                                          mHerdAnimal->mMaxBirthInterval));
}

void VHHerd::GrowUnit(VHComplexUnit* member, unsigned long now)
{
    if (mHerdAnimal == nullptr)
        return;
    // Growth stops at exactly 1.0, the value IsGrown tests for: with a step of 0.3, 0.5 becomes
    // 0.8 and then 1.0.
    member->mGrowth = std::min(1.0f, member->mGrowth + mHerdAnimal->mGrowthStep);
    member->mGrowthTimer = static_cast<int64_t>(now) + mHerdAnimal->mGrowInterval;
    // A grown animal leaves its mother and from then on grazes by itself. One without a holder is
    // not counted off here; the recount in the next Update corrects the number.
    if (member->mGrowth >= 1.0f && member->mHolder != nullptr) {
        if (mYoungCount > 0)
            --mYoungCount;
        ReleaseHeld(member->mHolder, member);
    }
}

// A full recount, needed because RemoveUnit does not lower the number when a young member leaves.
void VHHerd::CountYoung()
{
    mYoungCount = 0;
    for (VHComplexUnit* const member : mHerdMembers) {
        if (!IsGrown(member))
            ++mYoungCount;
    }
}

// Appends to the caller's list without clearing it, from the newest member to the oldest.
void VHHerd::GetYoungUnits(std::vector<VHComplexUnit*>& out) const
{
    for (size_t i = mHerdMembers.size(); i-- > 0;) {
        if (!IsGrown(mHerdMembers[i]))
            out.push_back(mHerdMembers[i]);
    }
}

// Makes up to count members due for grazing at once by zeroing their timers. With shuffle they are
// a random choice, otherwise the first in member order. It works on a copy, so the herd's own
// order stays.
void VHHerd::ResetGrazeTimes(size_t count, bool shuffle)
{
    std::vector<VHComplexUnit*> members = mHerdMembers;
    if (shuffle) {
        // Each position swaps with a random one from 0 to itself, which gives an even shuffle.
        for (size_t i = 1; i < members.size(); ++i)
            std::swap(members[i], members[static_cast<size_t>(Draw(0, static_cast<int64_t>(i)))]);
    }
    if (count < members.size())
        members.resize(count);
    for (VHComplexUnit* const member : members)
        member->mGrazeTimer = 0;
}

void VHHerd::Attack(VHComplexUnit* target, const std::vector<VHComplexUnit*>& units)
{
    // Each unit gets a goal object of its own, because VHHerdGiveGoal takes over the one it
    // receives.
    for (size_t i = units.size(); i-- > 0;)
        VHHerdGiveGoal(units[i], new VHUGAttackUnit(units[i], target, true, false),
                       kInitialAttackState);
}

// One step of the herd. It does not check mNextUpdateTime itself; it only sets it at the end, so
// the caller must keep to that time.
void VHHerd::Update(unsigned long now)
{
    if (mYoungCount != 0) {
        CountYoung();
        std::vector<VHComplexUnit*> members = mHerdMembers;
        for (VHComplexUnit* const member : members) {
            if (!IsGrown(member) && member->mGrowthTimer <= static_cast<int64_t>(now))
                GrowUnit(member, now);
        }
    }
    const int64_t state = mHerdState;
    const bool targetAlive = mTargetUnit != nullptr && mTargetUnit->mHitPoints > 0;
    switch (state) {
    case kVHHerdResting: UpdateResting(now); break;
    // The herd closes in on the target and surrounds it afresh whenever it changes tile.
    // mNextFollowTime was set when the approach began, so in this state it is the moment of the
    // attack.
    case kVHHerdSurrounding:
        if (!targetAlive) {
            ReleaseTarget();
            ResetGrazeTimes(mHerdMembers.size(), true);
            mHerdState = kVHHerdResting;
            break;
        }
        if (static_cast<int64_t>(mTargetUnit->mTileX) != mTargetTileX ||
            static_cast<int64_t>(mTargetUnit->mTileY) != mTargetTileY)
            Surround(mTargetUnit);
        if (mNextFollowTime <= now) {
            Attack(mTargetUnit, mHerdMembers);
            mHerdState = kVHHerdAttacking;
        }
        break;
    case kVHHerdAttacking:
        if (targetAlive) {
            for (VHComplexUnit* const member : mHerdMembers) {
                // Only members whose goal has no target unit get the order again; the others keep
                // the attack they are carrying out.
                if (member->mCurrentGoal == nullptr ||
                    member->mCurrentGoal->GetTargetUnit() == nullptr)
                    Attack(mTargetUnit, {member});
            }
        } else {
            ReleaseTarget();
            // After the attack a random number of members, from none to all but one, graze at
            // once; the others wait for their timers. Five members give a draw from 0 to 4, and an
            // empty herd gives 0.
            const int64_t n = static_cast<int64_t>(mHerdMembers.size());
            ResetGrazeTimes(static_cast<size_t>(Draw(0, std::max<int64_t>(0, n - 1))), true);
            // Back at rest, mNextFollowTime is again the earliest time for following another herd.
            if (mHerdAnimal != nullptr)
                mNextFollowTime = now + static_cast<uint64_t>(Draw(mHerdAnimal->mMinRestInterval,
                                                                   mHerdAnimal->mMaxRestInterval));
            mHerdState = kVHHerdResting;
        }
        break;
    case kVHHerdChasing:
    case kVHHerdHunting: {
        // A pursuit lasts until its time has come or its target died; then the herd rests again
        // with a new pursuit time instead of staying in the pursuit for good.
        const bool chasing = state == kVHHerdChasing;
        // UpdateResting moved this time on as the pursuit began, so here it marks the pursuit's
        // end; once the herd rests, it marks the earliest next start.
        const uint64_t until = chasing ? mNextChaseTime : mNextHuntTime;
        bool ended = !targetAlive || until <= now;
        if (!ended) {
            const int64_t dx = static_cast<int64_t>(mTargetUnit->mTileX) - mTargetTileX;
            const int64_t dy = static_cast<int64_t>(mTargetUnit->mTileY) - mTargetTileY;
            // A chase tolerates movement up to three tiles: an offset of (3, 0) gives 9 and keeps
            // the plan, (3, 1) gives 10 and makes a new one. A hunt plans again after any change
            // of tile.
            const bool moved = chasing ? dx * dx + dy * dy > 9 : dx != 0 || dy != 0;
            if (moved) {
                const bool planned =
                    chasing ? Chase() : MoveTo(VHAIUnitTile(mTargetUnit), Draw(2, 5));
                // Setting the same target again records its present tile as the new starting
                // point; without that, the movement would stay over the limit and each update
                // would plan again. Chase may also have changed or dropped the target.
                if (planned && mTargetUnit != nullptr)
                    SetTarget(mTargetUnit);
                else
                    ended = true;
            }
        }
        if (ended) {
            ReleaseTarget();
            ResetGrazeTimes(mHerdMembers.size(), false);
            mHerdState = kVHHerdResting;
            const uint64_t next =
                mHerdAnimal != nullptr
                    ? now + static_cast<uint64_t>(
                                Draw(mHerdAnimal->mMinHuntInterval, mHerdAnimal->mMaxHuntInterval))
                    : now;
            (chasing ? mNextChaseTime : mNextHuntTime) = next;
        }
        break;
    }
    case kVHHerdLeaving: UpdateLeaving(); break;
    default: break;
    }
    mNextUpdateTime = now + (mHerdState == kVHHerdSurrounding ? 2000 : 1000);
}

// The order matters: grazing and births come first, then the pursuits, then following. Once one of
// these has changed the state, the later ones are passed over.
void VHHerd::UpdateResting(unsigned long now)
{
    for (size_t i = mHerdMembers.size(); i-- > 0;) {
        VHComplexUnit* const m = mHerdMembers[i];
        const int64_t action = m->GetActionID();
        // Only idle or circling members whose timer has run out are sent, so a walk under way is
        // not interrupted. Held young are left to their mother's move.
        if (!m->mDisabled && StandsOnMap(m) && (action == kIdleAction || action == kCircleAction) &&
            mHerdState == kVHHerdResting && m->mGrazeTimer < static_cast<int64_t>(now) &&
            m->mHolder == nullptr)
            Graze(m, now);
    }
    if (mBreeds != 0 && mHerdMembers.size() < mTargetSize && mNextBirthTime < now)
        GiveBirth(now);
    if (mHerdAnimal == nullptr)
        return;
    // Starts a pursuit for one kind of animal, with a draw of at most 0.45 and only if the start
    // routine found a target. The time moves on either way, so a failed try waits a whole
    // interval.
    const auto pursue = [&](int64_t animalID, uint64_t& nextTime, bool (VHHerd::*start)(),
                            int64_t pursuitState) {
        if (mHerdAnimal->mAnimalID != animalID || mHerdState != kVHHerdResting || nextTime > now)
            return;
        if (VHSimulation().GetRandom() <= 0.45 && (this->*start)() && mTargetUnit != nullptr) {
            SetTarget(mTargetUnit);
            mHerdState = pursuitState;
        }
        nextTime = now + static_cast<uint64_t>(
                             Draw(mHerdAnimal->mMinHuntInterval, mHerdAnimal->mMaxHuntInterval));
    };
    pursue(11, mNextChaseTime, &VHHerd::Chase, kVHHerdChasing);
    pursue(10, mNextHuntTime, &VHHerd::Hunt, kVHHerdHunting);
    // The new time serves two ends: after a success it is when the surrounding turns into an
    // attack, after a failure when to look again.
    if (mHerdAnimal->mIsPredator != 0 && mHerdState == kVHHerdResting && mNextFollowTime <= now) {
        if (FollowNearestHerd())
            mHerdState = kVHHerdSurrounding;
        mNextFollowTime = now + static_cast<uint64_t>(Draw(mHerdAnimal->mMinFollowInterval,
                                                           mHerdAnimal->mMaxFollowInterval));
    }
}

// Looks through the same player's herds for one of another animal kind that is no predator and
// shares the continent. The chosen herd's first member becomes the target through Surround, and
// the result tells whether that happened. An empty herd gives no target.
bool VHHerd::FollowNearestHerd()
{
    ReleaseTarget();
    if (mHerdPlayer == nullptr)
        return false;
    VHHerd* chosen = nullptr;
    double chosenDistance = 0.0;
    for (VHHerd* const other : mHerdPlayer->mHerds) {
        if (other == this || other->mHerdAnimalID == mHerdAnimalID ||
            other->mHerdAnimal == nullptr || other->mHerdAnimal->mIsPredator != 0 ||
            other->mHerdContinentID != mHerdContinentID)
            continue;
        const double distance = GetHullDistanceSquared(other);
        if (chosen == nullptr || chosenDistance == 0.0 || distance <= chosenDistance) {
            chosen = other;
            chosenDistance = distance;
        }
    }
    if (chosen != nullptr && !chosen->mHerdMembers.empty())
        Surround(chosen->mHerdMembers.front());
    return mTargetUnit != nullptr;
}

// Sends the members that are still on the map to points outside it. When none is left on the map,
// or the herd has no members, the herd is gone.
void VHHerd::UpdateLeaving()
{
    bool allGone = true;
    for (size_t i = mHerdMembers.size(); i-- > 0;) {
        VHComplexUnit* const m = mHerdMembers[i];
        if (!OnMapTile(static_cast<long>(m->mTileX), static_cast<long>(m->mTileY)))
            continue;
        allGone = false;
        // A member already heading for a point outside the map keeps its goal. Such a point may
        // truncate to -9999, which is not kOffMap, so here it is the map lookup that tells it lies
        // outside.
        if (const auto* const goal = dynamic_cast<VHUGLocation*>(m->mCurrentGoal)) {
            const long gx = static_cast<long>(goal->mLocation.x);
            const long gy = static_cast<long>(goal->mLocation.y);
            if (!OnMapTile(gx, gy))
                continue;
        }
        GE3DPoint to(-9999.5f, -9999.5f, 0.0f);
        VHAIContinent* const border =
            gContinentManager != nullptr
                ? gContinentManager->GetRandomContinent(5, VHSimulation().GetGenerator())
                : nullptr;
        if (border != nullptr) {
            const U2DPoint<long> p = border->GetRandomPoint();
            // Tries the four diagonals ten tiles away and takes the first that leaves the map:
            // with no tiles at negative x, (3, 50) gives (-7, 40), and the goal is (-6.5, 40.5).
            // If all four are on the map, the kOffMap point is used.
            const long offsets[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
            U2DPoint<long> off(kOffMap, kOffMap);
            for (const auto& o : offsets) {
                if (!OnMapTile(p.mX + o[0], p.mY + o[1])) {
                    off = U2DPoint<long>(p.mX + o[0], p.mY + o[1]);
                    break;
                }
            }
            to = GE3DPoint(static_cast<float>(off.mX) + 0.5f, static_cast<float>(off.mY) + 0.5f,
                           0.0f);
        }
        GiveMove(m, to, false);
    }
    if (allGone)
        mHerdState = kVHHerdGone;
}

// The member must have an attack value, the other's class must allow attacks, and the hit table
// must give a factor above zero for the pair. A null attacker gives false, and a unit without a
// player counts as player 0.
bool VHHerd::MayStrikeAt(VHComplexUnit* member, VHComplexUnit* attacker) const
{
    VHUnitClass* const own = member->GetUnitClass();
    VHUnitClass* const theirs = attacker != nullptr ? attacker->GetUnitClass() : nullptr;
    if (own == nullptr || theirs == nullptr || own->mAttack <= 0 || !theirs->CanBeAttacked())
        return false;
    const unsigned long ownPlayer =
        member->mPlayer != nullptr ? static_cast<unsigned long>(member->mPlayer->mPlayerNumber) : 0;
    const unsigned long theirPlayer =
        attacker->mPlayer != nullptr ? static_cast<unsigned long>(attacker->mPlayer->mPlayerNumber)
                                     : 0;
    return VHToHitTable::GetAttackFactor(static_cast<long>(own->mAmmoType), theirs, ownPlayer,
                                         theirPlayer) > 0.0f;
}

// A non-predator flees without a random draw. A predator flees on a draw below 0.75 and otherwise
// strikes back if it may. The attacker is forgotten last, since the counterattack still reads it.
void VHHerd::HandleUnitHit(VHComplexUnit* member)
{
    if (member == nullptr || member->GetUnitClass() == nullptr)
        return;
    const bool predator = mHerdAnimal != nullptr && mHerdAnimal->mIsPredator != 0;
    if (!predator || VHSimulation().GetRandom() < 0.75) {
        member->GetUnitClass()->Flee(member);
    } else if (MayStrikeAt(member, member->mLastAttacker)) {
        Attack(member->mLastAttacker, {member});
    }
    member->SetLastAttacker(nullptr);
}

// Only the given member is tested against the attacker, even when the whole herd is sent. Unlike
// HandleUnitHit, this keeps the last attacker.
void VHHerd::AttackBack(VHComplexUnit* member, bool all)
{
    if (member == nullptr || !MayStrikeAt(member, member->mLastAttacker))
        return;
    if (all)
        Attack(member->mLastAttacker, mHerdMembers);
    else
        Attack(member->mLastAttacker, {member});
}

namespace {

// Null is written as kRTSNoUnitID, which ComplexUnitOf turns back into null.
uint32_t IdOf(const VHUnit* unit)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : kRTSNoUnitID;
}

} // namespace

// Writes the fields in the exact order in which Load reads them; a change here needs the same
// change there.
ESResult VHHerd::Save(unsigned long, unsigned long, FSFile& file) const
{
    // Between Load and RepairPointers the herd has ids but no unit pointers. Saving then writes
    // the stored ids again, so members, leader and target are kept.
    const bool pending = mSaved.mPending;
    std::vector<uint32_t> members;
    if (pending) {
        members = mSaved.mMemberIDs;
    } else {
        for (const VHComplexUnit* const m : mHerdMembers)
            members.push_back(IdOf(m));
    }
    const uint32_t animal = mHerdAnimal != nullptr ? static_cast<uint32_t>(mHerdAnimal->mAnimalID)
                                                   : static_cast<uint32_t>(mSaved.mAnimalID);
    const uint32_t player = mHerdPlayer != nullptr
                                ? static_cast<uint32_t>(mHerdPlayer->mPlayerNumber)
                                : mSaved.mPlayerNumber;
    const uint32_t leader = pending ? mSaved.mLeaderID : IdOf(mHerdLeader);
    const uint32_t target = pending ? mSaved.mTargetID : IdOf(mTargetUnit);

    ESResult r = keseOK;
    // The first error stays in r and turns the remaining writes into no-ops, so the caller learns
    // of the first failure.
    const auto u32 = [&](uint64_t v) {
        if (r == keseOK)
            r = file.Write(static_cast<unsigned int>(v));
    };
    const auto i32 = [&](int64_t v) {
        if (r == keseOK)
            r = file.Write(static_cast<int>(v));
    };
    const auto open = [&]() {
        if (r == keseOK && !file.GetIsOpen())
            r = keseNotOpen;
        return r == keseOK;
    };
    u32(animal);
    u32(player);
    u32(leader);
    u32(target);
    if (open()) {
        i32(mRoamMinX);
        i32(mRoamMinY);
        i32(mRoamMaxX);
        i32(mRoamMaxY);
    }
    if (r == keseOK)
        r = file.Write(static_cast<unsigned short>(mHerdID));
    if (r == keseOK)
        r = file.Write(mReservedFloat);
    if (r == keseOK)
        r = file.Write(mBreeds != 0);
    // These seven words land in Load's times array, the animal id first. The 64-bit values are cut
    // to 32 bits in the file.
    for (const uint64_t v : {mHerdAnimalID, mGrazeAreaID, static_cast<uint64_t>(mHerdState),
                             mNextBirthTime, mReserved1, mNextUpdateTime, mReserved2})
        u32(v);
    i32(mRadiusSquared);
    i32(static_cast<int64_t>(mTargetSize));
    if (r == keseOK)
        r = file.Write(static_cast<unsigned short>(mHerdContinentID));
    u32(mNextFollowTime);
    if (open()) {
        i32(mTargetTileX);
        i32(mTargetTileY);
    }
    if (open()) {
        i32(mHerdReserved[0]);
        i32(mHerdReserved[1]);
    }
    u32(members.size());
    for (const uint32_t id : members)
        u32(id);
    u32(mNextHuntTime);
    u32(mNextChaseTime);
    u32(mReserved3);
    return r;
}

// Reads the whole record into locals and changes the herd only after all reads succeeded and the
// animal was found, so a failed load leaves it as it was. Unit pointers are left for
// RepairPointers.
ESResult VHHerd::Load(unsigned long, unsigned long, FSFile& file)
{
    ESResult r = keseOK;
    const auto u32 = [&](uint32_t& v) {
        if (r == keseOK)
            r = file.Read(v);
    };
    const auto i32 = [&](int& v) {
        if (r == keseOK)
            r = file.Read(v);
    };
    const auto open = [&]() {
        if (r == keseOK && !file.GetIsOpen())
            r = keseNotOpen;
        return r == keseOK;
    };
    uint32_t animal = 0;
    Saved saved;
    int roam[4] = {0, 0, 0, 0};
    unsigned short herdID = 0;
    float reservedFloat = 0.0f;
    bool breeds = false;
    uint32_t times[7] = {};
    int sizes[2] = {0, 0};
    unsigned short continent = 0;
    uint32_t follow = 0;
    int targetTile[2] = {0, 0};
    int reserved[2] = {0, 0};
    uint32_t count = 0;
    uint32_t tail[3] = {};

    u32(animal);
    u32(saved.mPlayerNumber);
    u32(saved.mLeaderID);
    u32(saved.mTargetID);
    if (open()) {
        for (int& v : roam)
            i32(v);
    }
    if (r == keseOK)
        r = file.Read(herdID);
    if (r == keseOK)
        r = file.Read(reservedFloat);
    if (r == keseOK)
        r = file.Read(breeds);
    for (uint32_t& v : times)
        u32(v);
    i32(sizes[0]);
    i32(sizes[1]);
    if (r == keseOK)
        r = file.Read(continent);
    u32(follow);
    if (open()) {
        i32(targetTile[0]);
        i32(targetTile[1]);
    }
    if (open()) {
        i32(reserved[0]);
        i32(reserved[1]);
    }
    u32(count);
    if (r != keseOK)
        return r;
    // The member ids and the three closing words must fit in what is left of the file.
    if (auto* const spec = dynamic_cast<FSFileSpec*>(&file)) {
        unsigned long length = 0;
        unsigned long position = 0;
        // A count of 10 needs (10 + 3) * 4 = 52 bytes. The sum is done in 64 bits so that a huge
        // count cannot wrap round to a small one. Other kinds of file skip this test and rely on
        // the read loop stopping at the first error.
        if (spec->GetLength(length) == keseOK && spec->GetPosition(position) == keseOK &&
            position <= length &&
            (static_cast<uint64_t>(count) + 3) * 4 > static_cast<uint64_t>(length - position))
            return keseBadData;
    }
    for (uint32_t i = 0; i < count && r == keseOK; ++i) {
        uint32_t id = 0;
        u32(id);
        saved.mMemberIDs.push_back(id);
    }
    for (uint32_t& v : tail)
        u32(v);
    if (r != keseOK)
        return r;
    VHAnimal* const record = AnimalWithID(static_cast<int64_t>(animal));
    if (record == nullptr)
        return keseBadData;

    // The old members and targets are let go only now, when nothing can fail any more.
    ClearUnits();
    ReleaseLeader();
    ReleaseTarget();
    mHerdAnimal = record;
    saved.mAnimalID = animal;
    saved.mPending = true;
    mSaved = saved;
    mHerdPlayer = nullptr;
    mRoamMinX = roam[0];
    mRoamMinY = roam[1];
    mRoamMaxX = roam[2];
    mRoamMaxY = roam[3];
    mHerdID = static_cast<int16_t>(herdID);
    mReservedFloat = reservedFloat;
    mBreeds = breeds ? 1 : 0;
    mHerdAnimalID = times[0];
    mGrazeAreaID = times[1];
    mHerdState = static_cast<int64_t>(times[2]);
    mNextBirthTime = times[3];
    mReserved1 = times[4];
    mNextUpdateTime = times[5];
    mReserved2 = times[6];
    mRadiusSquared = sizes[0];
    // The detour through uint32_t stops sign extension: a size saved as 4294967295 reads back as
    // int -1 and becomes 4294967295 again.
    mTargetSize = static_cast<uint64_t>(static_cast<uint32_t>(sizes[1]));
    mHerdContinentID = continent;
    mNextFollowTime = follow;
    mTargetTileX = targetTile[0];
    mTargetTileY = targetTile[1];
    mHerdReserved[0] = reserved[0];
    mHerdReserved[1] = reserved[1];
    mNextHuntTime = tail[0];
    mNextChaseTime = tail[1];
    mReserved3 = tail[2];
    return keseOK;
}

namespace {

// Null for the no-unit id, for a missing world and for a unit of another type, so callers need
// only one test.
VHComplexUnit* ComplexUnitOf(uint32_t id)
{
    if (id == kRTSNoUnitID || gWorld == nullptr)
        return nullptr;
    return dynamic_cast<VHComplexUnit*>(gWorld->GetUnit(id));
}

} // namespace

// Second half of loading, to be run once the world's players and units can be looked up by number.
// It clears the pending state, so another call does nothing.
ESResult VHHerd::RepairPointers(unsigned long, unsigned long)
{
    if (!mSaved.mPending)
        return keseOK;
    const Saved saved = mSaved;
    mSaved = Saved();
    mHerdPlayer =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(saved.mPlayerNumber)) : nullptr;
    for (const uint32_t id : saved.mMemberIDs) {
        VHComplexUnit* const unit = ComplexUnitOf(id);
        // Ids that no longer lead to a unit are dropped, and a repeated id is taken once, so that
        // each member is referenced and listed a single time.
        if (unit == nullptr ||
            std::find(mHerdMembers.begin(), mHerdMembers.end(), unit) != mHerdMembers.end())
            continue;
        unit->Reference();
        unit->mHerdLink = this;
        mHerdMembers.push_back(unit);
    }
    // The first member's own class decides the kind of animal over the saved record, and the
    // radius is then derived from that record.
    if (!mHerdMembers.empty() && mHerdMembers.front()->GetUnitClass() != nullptr) {
        VHAnimal* const first =
            VHAnimal::Find(static_cast<long>(mHerdMembers.front()->GetUnitClass()->mUnitType));
        if (first != nullptr && first != mHerdAnimal)
            mHerdAnimal = first;
    }
    if (mHerdAnimal != nullptr)
        mRadiusSquared = mHerdAnimal->mHerdRadius * mHerdAnimal->mHerdRadius;
    VHSetCounted(mHerdLeader, ComplexUnitOf(saved.mLeaderID));
    VHSetCounted(mTargetUnit, ComplexUnitOf(saved.mTargetID));
    if (!mHerdMembers.empty())
        mHerdContinentID = ContinentOf(mHerdMembers.front());
    std::vector<U2DPoint<long>> tiles;
    for (VHComplexUnit* const member : mHerdMembers) {
        if (StandsOnMap(member))
            tiles.push_back(VHAIUnitTile(member));
    }
    // A loaded leader stays; Create's pick only fills in a missing one.
    VHComplexUnit* const leader = mHerdLeader;
    // The extra reference keeps the loaded leader alive while Create's choice may replace it. It
    // is put back only if it is among the members.
    if (leader != nullptr)
        leader->Reference();
    // Lets Create keep the roam rectangle from the file; switched off straight after, so later
    // calls draw a new one.
    mKeepLoadedRoam = true;
    Create(tiles);
    mKeepLoadedRoam = false;
    if (leader != nullptr) {
        if (std::find(mHerdMembers.begin(), mHerdMembers.end(), leader) != mHerdMembers.end())
            VHSetCounted(mHerdLeader, leader);
        leader->Release();
    }
    CountYoung();
    return keseOK;
}

// Both modes need a live unit whose path flags include water and which stands on a known
// continent. Mode 1 takes three unit types; the other mode shuts out two categories and units
// without a player or of player 0. A continent id of 0 accepts any continent.
bool VHHerdUnitFilter::operator()(VHUnit* unit) const
{
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    VHUnitClass* const unitClass = complex != nullptr ? complex->GetUnitClass() : nullptr;
    if (unitClass == nullptr || (unitClass->mPathFlags & kVHPathWater) == 0 ||
        gContinentManager == nullptr || gContinentManager->GetContinentAt(complex) == nullptr)
        return false;
    if (mPreyMode == 1) {
        const int64_t type = unitClass->mUnitType;
        if (type != 108 && type != 109 && type != 211)
            return false;
    } else if (unitClass->mCategory == 10 || unitClass->mCategory == 27 ||
               complex->mPlayer == nullptr || complex->mPlayer->mPlayerNumber == 0) {
        return false;
    }
    if (mContinentID != 0 && ContinentOf(complex) != mContinentID)
        return false;
    // More than one waypoint counts as moving, the same test by which Chase keeps or drops its
    // target.
    if (mMovingOnly != 0 && complex->mWaypoints.size() <= 1)
        return false;
    return complex->mHitPoints > 0;
}

namespace {

bool IsWaterContinent(uint16_t id)
{
    VHAIContinent* const continent =
        gContinentManager != nullptr && id != 0 ? gContinentManager->GetContinentByID(id) : nullptr;
    return continent != nullptr && continent->mContinentKind == kVHContinentWater;
}

void GiveMoveFacing(VHComplexUnit* unit, const VHFormationSpot& spot, bool keep)
{
    VHHerdGiveGoal(unit,
                   new VHUGLocation(spot.mPoint.x, spot.mPoint.y, spot.mPoint.z, false, false, true,
                                    spot.mFacing, false, 0),
                   kPrepareToMove, keep);
}

} // namespace

// The search covers the bounding rectangle of the continent, which may overlap others, so the
// filter tests the continent id again. Results are appended to the caller's list.
void VHHerd::GetPrey(uint16_t continent, std::vector<VHComplexUnit*>& out)
{
    VHAIContinent* const area =
        gContinentManager != nullptr ? gContinentManager->GetContinentByID(continent) : nullptr;
    if (area == nullptr)
        return;
    std::vector<VHUnit*> units;
    VHGetUnitsInRectangle(area->mHull.mBounds, units, VHHerdUnitFilter{continent, 1, 0}, true);
    for (VHUnit* const unit : units)
        out.push_back(unit->GetComplexUnit());
}

// Sends the members round a circle about the tile, which must lie on the map and on the herd's
// continent. The result is true once a member has been paired with a spot, even if that member
// could not act.
bool VHHerd::MoveTo(const U2DPoint<long>& tile, long radius)
{
    if (!OnMapTile(tile.mX, tile.mY) || ContinentAt(tile.mX, tile.mY) != mHerdContinentID)
        return false;
    std::vector<VHFormationSpot> spots;
    const GE3DPoint centre(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                           0.0f);
    VHSimulation().PlaceInwardCircle(centre, static_cast<float>(radius),
                                     static_cast<unsigned long>(mHerdMembers.size()), spots);
    bool placed = false;
    for (size_t i = 0; i < mHerdMembers.size() && i < spots.size(); ++i) {
        placed = true;
        VHComplexUnit* const member = mHerdMembers[i];
        if (!VHHerdMemberCanAct(member))
            continue;
        // From the last spot to the first, each put in front: the member runs them from the first.
        for (size_t s = spots.size(); s-- > 0;)
            GiveMoveFacing(member, spots[s], true);
    }
    return placed;
}

// For herds on a water continent only. Drops the old target, picks a random prey there and circles
// its tile at a radius of 2 to 5. False when there is no prey.
bool VHHerd::Hunt()
{
    if (!IsWaterContinent(mHerdContinentID))
        return false;
    ReleaseTarget();
    std::vector<VHComplexUnit*> prey;
    GetPrey(mHerdContinentID, prey);
    if (prey.empty())
        return false;
    SetTarget(prey[static_cast<size_t>(Draw(0, static_cast<int64_t>(prey.size()) - 1))]);
    return MoveTo(VHAIUnitTile(mTargetUnit), Draw(2, 5));
}

// Keeps the present target while it is alive, on the map and moving, and otherwise picks a random
// moving unit of the same water continent. Update calls this again whenever the target has got too
// far from its recorded tile.
bool VHHerd::Chase()
{
    if (!IsWaterContinent(mHerdContinentID))
        return false;
    if (mTargetUnit != nullptr &&
        (!StandsOnMap(mTargetUnit) || mTargetUnit->mWaypoints.size() <= 1 ||
         mTargetUnit->mHitPoints <= 0))
        ReleaseTarget();
    if (mTargetUnit == nullptr) {
        // The continent is found here, since IsWaterContinent has just looked up the same id.
        VHAIContinent* const area = gContinentManager->GetContinentByID(mHerdContinentID);
        std::vector<VHUnit*> units;
        VHGetUnitsInRectangle(area->mHull.mBounds, units, VHHerdUnitFilter{mHerdContinentID, 0, 1},
                              true);
        if (!units.empty())
            SetTarget(units[static_cast<size_t>(Draw(0, static_cast<int64_t>(units.size()) - 1))]
                          ->GetComplexUnit());
    }
    if (mTargetUnit == nullptr)
        return false;
    GE3DPoint centre;
    mTargetUnit->GetPosition(centre);
    std::vector<VHFormationSpot> spots;
    VHSimulation().PlaceInwardCircle(centre, VHSimulation().GetRandom(1.25f, 2.75f),
                                     static_cast<unsigned long>(mHerdMembers.size()), spots);
    const size_t placed = std::min(mHerdMembers.size(), spots.size());
    for (size_t i = placed; i-- > 0;) {
        VHComplexUnit* const member = mHerdMembers[i];
        if (!StandsOnMap(member) || member->mDisabled)
            continue;
        // Members more than three tiles away (squared distance above 9) head for a random spot on
        // the circle round the target; nearer ones run ahead to a point of its route.
        if (member->DistanceSquaredToUnit(mTargetUnit) > 9.0 && !spots.empty()) {
            GiveMoveFacing(
                member, spots[static_cast<size_t>(Draw(0, static_cast<int64_t>(spots.size()) - 1))],
                false);
            continue;
        }
        // The target's waypoint k; a target with fewer waypoints is met at its last one rather
        // than at the map's origin.
        const size_t k = static_cast<size_t>(Draw(1, 7));
        const std::deque<VHComplexUnitWaypoint>& route = mTargetUnit->mWaypoints;
        if (route.empty())
            continue;
        // With 4 waypoints and k = 6 the index is 3, the last one. The empty route was skipped
        // above, so size - 1 cannot wrap.
        const GE3DPoint to = route[std::min(k, route.size() - 1)].mPoint;
        GiveMove(member, to, false);
    }
    return true;
}

// Gives each spot of a circle round the unit to the nearest member still without one, from the
// last spot to the first. Members beyond the number of spots get no new order. A null unit changes
// nothing.
void VHHerd::Surround(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    GE3DPoint centre;
    unit->GetPosition(centre);
    std::vector<VHFormationSpot> spots;
    VHSimulation().PlaceInwardCircle(centre, VHSimulation().GetRandom(1.25f, 2.75f),
                                     static_cast<unsigned long>(mHerdMembers.size()), spots);
    std::vector<VHComplexUnit*> remaining = mHerdMembers;
    for (size_t s = spots.size(); s-- > 0 && !remaining.empty();) {
        // An index equal to the size means that no member has been measured yet, so the first one
        // is taken whatever its distance.
        size_t best = remaining.size();
        double bestDistance = 0.0;
        for (size_t i = remaining.size(); i-- > 0;) {
            const double d = remaining[i]->DistanceSquared3D(spots[s].mPoint);
            if (best == remaining.size() || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        GiveMoveFacing(remaining[best], spots[s], false);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    // Done even if no member could be sent. It records the unit's tile, so Update surrounds again
    // only after the next move, and FollowNearestHerd reads its success from the target set here.
    SetTarget(unit);
}
