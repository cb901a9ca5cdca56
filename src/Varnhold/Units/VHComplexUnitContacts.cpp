// What a complex unit knows of its surroundings and targets: the mutual contacts of collidable
// units on touching tiles, the targets it gave up on for a while, whether a target or a tile is
// within reach, whether a gate lets a unit pass, and the per-tick timers of the class updates.
#include "VHComplexUnit.h"

#include <cmath>

#include "VHAIContinentManager.h"
#include "VHCombatTables.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUCGate.h"
#include "VHUnitClass.h"
#include "VHUUModelPoints.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHUnitReach.h"
#include "VHWorld.h"

namespace {

// Both types must match the static bodies registered below, with the unit passed as the first
// argument.
typedef bool (*ReachUnitFunction)(VHComplexUnit*, VHUnit*);
typedef bool (*ReachTileFunction)(VHComplexUnit*, long, long);
// Registered as simulation because the answer steers what units do: a replacement has to give the
// same results on every machine of a lock-step game.
VHModOverridable* const sCanReachUnit = gVHModOverridables.Add(
    "VHComplexUnit::CanReachUnit", kVHOverridableSimulation, &VHComplexUnit::CanReachUnitBody);
VHModOverridable* const sCanReachTile = gVHModOverridables.Add(
    "VHComplexUnit::CanReachTile", kVHOverridableSimulation, &VHComplexUnit::CanReachTileBody);

constexpr long kVHRoleActsAtHealRange = 6;
constexpr long kVHRoleTravelsBetweenPlanets = 12;
constexpr int64_t kVHCategorySubmergedNaval = 10;
constexpr int64_t kVHCategorySeaAnimal = 27;
constexpr int64_t kVHCategoryProjectile = 9;
constexpr int64_t kVHCategoryBomb = 11;
// The action ID that IsPassableBy takes for a closed gate; any other action, or none, counts as
// open.
constexpr int64_t kVHActionClosed = 15001;
// The one unit type that gets through a closed gate without being friendly to its owner.
constexpr long kVHUnitTypeGatePasser = 209;

// Both categories form one layer: units of either can touch each other, but not a unit outside the
// two.
bool IsUnderwaterCategory(int64_t category)
{
    return category == kVHCategorySubmergedNaval || category == kVHCategorySeaAnimal;
}

// Decides in IsInReach whether the launch points are tried. A unit without a projectile class is
// not ballistic.
bool HasBallisticProjectile(const VHComplexUnit* unit)
{
    const VHUnitClass* const projectile = unit->mProjectileClass;
    return projectile != nullptr && (projectile->mCategory == kVHCategoryProjectile ||
                                     projectile->mCategory == kVHCategoryBomb);
}

// A linear walk comparing pointers, run for each contact to be added, so its cost grows with the
// length of the list.
bool InContacts(const UList<VHComplexUnit*>& contacts, const VHComplexUnit* unit)
{
    for (const UListNode<VHComplexUnit*>* node = contacts.GetHead(); node != nullptr;
         node = node->mNext) {
        if (node->mValue == unit)
            return true;
    }
    return false;
}

// Whether two collidable units can touch: the same air layer, both or neither under water, the
// same water bits, and no space travellers among units of the second water bit.
bool CanTouch(VHUnitClass* own, VHUnitClass* other)
{
    // Each test gives the same answer with the two classes swapped. FindContacts relies on this:
    // it asks once and then enters the contact on both sides.
    if (own->FliesOver() != other->FliesOver())
        return false;
    if (IsUnderwaterCategory(own->mCategory) != IsUnderwaterCategory(other->mCategory))
        return false;
    // Compares bits 4 and 8 together, so both must agree: flags 4 and 12 do not match, although
    // they share bit 4.
    if ((own->mPathFlags & 12) != (other->mPathFlags & 12))
        return false;
    // Testing only the own flags is enough, because the comparison above has shown bit 8 to be
    // equal in both.
    if ((own->mPathFlags & 8) != 0 && (own->HasRole(kVHRoleTravelsBetweenPlanets) ||
                                       other->HasRole(kVHRoleTravelsBetweenPlanets)))
        return false;
    return true;
}

} // namespace

// Contacts.

void VHComplexUnit::AddContact(VHComplexUnit* unit)
{
    // A unit is listed at most once, and so holds at most one reference per contact.
    if (InContacts(mContacts, unit))
        return;
    // The list stores a bare pointer, so a reference is taken with each entry. Code that removes
    // an entry has to give exactly one back.
    unit->Reference();
    mContacts.InsertAfter(nullptr, unit);
}

// Scans the tiles under a square around the unit and enters each suitable unit there as a contact
// on both sides. It only adds; contacts that no longer touch are not removed here. Whether this
// unit itself is collidable and alive is left to the caller.
void VHComplexUnit::FindContacts()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || mUnitClass == nullptr)
        return;
    const float sphere = mUnitClass->mInnerCollisionSphere;
    // A sphere of 1 or more is used in full, a smaller one is halved and then raised to 0.5. So
    // 1.5 stays 1.5, while 0.8 becomes 0.4 and then 0.5.
    float half = sphere >= 1.0f ? sphere : sphere * 0.5f;
    if (half < 0.5f)
        half = 0.5f;
    const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
    // At x = 10.2 a half width of 0.5 gives tiles 9 to 10, and 1.5 gives tiles 8 to 11. Rounding
    // down rather than towards zero keeps this right for negative coordinates too.
    const int64_t x0 = VHFloorToInt32(position.x - half);
    const int64_t x1 = VHFloorToInt32(position.x + half);
    const int64_t y0 = VHFloorToInt32(position.y - half);
    const int64_t y1 = VHFloorToInt32(position.y + half);
    // Checked before the loops, since a bound that could not be converted is no tile number and
    // could make them run over a huge range.
    if (x0 == kVHOutOfRangeInteger || x1 == kVHOutOfRangeInteger || y0 == kVHOutOfRangeInteger ||
        y1 == kVHOutOfRangeInteger)
        return;
    for (int64_t x = x0; x <= x1; ++x) {
        for (int64_t y = y0; y <= y1; ++y) {
            RTSTile* const tile = map->GetTile(static_cast<long>(x), static_cast<long>(y));
            if (tile == nullptr)
                continue;
            // The same unit may turn up on several of the scanned tiles; AddContact ignores the
            // repeats.
            for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                VHComplexUnit* const other =
                    node->mUnit != nullptr ? node->mUnit->mComplexUnit : nullptr;
                // The order matters: the null tests come first, and the class is tested before
                // CanTouch reads it. Dead units and foundations make no contacts.
                if (other == nullptr || other == this || other->mIsCollidable == 0 ||
                    other->mHitPoints <= 0 || other->IsFoundation() ||
                    other->mUnitClass == nullptr || !CanTouch(mUnitClass, other->mUnitClass))
                    continue;
                // Entered on both sides, each holding a reference to the other. The contact must
                // therefore be dropped on both sides, or one unit keeps pointing at the other.
                AddContact(other);
                other->AddContact(this);
            }
        }
    }
}

// Ignored targets.

void VHComplexUnit::IgnoreTarget(VHComplexUnit* target)
{
    // An absolute game time, so entries need no update per tick; they are checked only when asked
    // about.
    const int64_t expiry = static_cast<int64_t>(VHSimulation().GetGameTime()) + kVHIgnoreTargetTime;
    // A target already listed gets no second entry. Only its expiry is renewed, and the tiles
    // noted at first stay.
    for (VHComplexUnitAttacker& entry : mIgnoredTargets) {
        if (entry.mTargetID == static_cast<int64_t>(target->mUnitID)) {
            entry.mExpiryTime = expiry;
            return;
        }
    }
    // Notes where both units stand now, for the position check of IsTargetIgnored. The target is
    // kept by ID, not by pointer, so the entry takes no reference to it.
    VHComplexUnitAttacker entry;
    entry.mOwnTileX = mTileX;
    entry.mOwnTileY = mTileY;
    entry.mTargetTileX = target->mTileX;
    entry.mTargetTileY = target->mTileY;
    entry.mTargetID = static_cast<int64_t>(target->mUnitID);
    entry.mExpiryTime = expiry;
    mIgnoredTargets.push_front(entry);
}

// Asking can change the list: an entry found to be out of date is removed on the spot. With at
// most one entry per target, the first match decides.
bool VHComplexUnit::IsTargetIgnored(VHComplexUnit* target, bool checkPositions)
{
    for (auto entry = mIgnoredTargets.begin(); entry != mIgnoredTargets.end(); ++entry) {
        if (entry->mTargetID != static_cast<int64_t>(target->mUnitID))
            continue;
        const int64_t now = static_cast<int64_t>(VHSimulation().GetGameTime());
        // The expiry time itself already counts as over: with an expiry of 5000 the target is
        // ignored at 4999 and free again at 5000.
        if (now >= entry->mExpiryTime) {
            // This entry and every older one have run out.
            mIgnoredTargets.erase(entry, mIgnoredTargets.end());
            return false;
        }
        if (!checkPositions)
            return true;
        // The entry holds only while both units are still on the noted tiles. Once either has
        // moved, the target is worth another try and the entry goes.
        if (entry->mOwnTileX == mTileX && entry->mOwnTileY == mTileY &&
            entry->mTargetTileX == target->mTileX && entry->mTargetTileY == target->mTileY)
            return true;
        // Erasing invalidates the iterator, so the loop must be left right away.
        mIgnoredTargets.erase(entry);
        return false;
    }
    return false;
}

bool VHComplexUnit::CanAttackClass(VHUnitClass* unitClass)
{
    // A unit with no attack value from its player's class can attack nothing, whatever the table
    // says.
    if (mPlayerUnitClass == nullptr || mPlayerUnitClass->mAttack <= 0.0f || unitClass == nullptr ||
        mUnitClass == nullptr)
        return false;
    if (!unitClass->CanBeAttacked() || gU4E8708 == nullptr)
        return false;
    // The row is the target's family and the column this unit's ammunition type. Both come from
    // class data, so they are checked against the table's sizes before use, and a row may be
    // missing.
    const int64_t row = unitClass->mFamily;
    const int64_t column = mUnitClass->mAmmoType;
    if (row < 0 || static_cast<uint64_t>(row) >= gU4E8714 || column < 0 ||
        static_cast<uint64_t>(column) >= gU4E8718 || gU4E8708[row] == nullptr)
        return false;
    // Any positive entry permits the attack; its size plays no part here.
    return gU4E8708[row][column] > 0.0f;
}

// Reach.

bool VHComplexUnit::IsInReach(VHUnit* target)
{
    if (mUnitClass == nullptr || target == nullptr)
        return false;
    float reach = mPlayerUnitClass != nullptr ? mPlayerUnitClass->mRange : 0.0f;
    bool melee = mUnitClass->mIsMelee;
    // For this role with the flag set, the heal range replaces the attack range, and the melee
    // rule is switched off even for a melee class.
    if (mUnitClass->HasRole(kVHRoleActsAtHealRange) && mFacingFlag) {
        reach = mUnitClass->mHealRange;
        melee = false;
    }
    // A reach of exactly 0 means the unit reaches nothing, so melee units need a nonzero range as
    // well, though its size is not used for them here.
    if (reach == 0.0f || target->mHitPoints <= 0)
        return false;
    // Both the melee and the ballistic rule measure to the target's hit point.
    const float distanceSquared =
        VHGetHitDistanceSquared(this, target, kVHKeepPosition, kVHKeepPosition);
    if (melee)
        return VHIsInContactRange(this, target, distanceSquared);
    if (!HasBallisticProjectile(this))
        return VHIsInRangeToHit(this, target);
    // The reach counts from the edge of the unit's own sphere. Squares are compared to avoid a
    // root: reach 8 and radius 0.5 give 72.25, so a squared distance of 72 passes and 73 fails.
    const float limit = reach + mCollisionRadius;
    if (distanceSquared > limit * limit)
        return false;
    // The launch points of the current animation are tried in turn from the current one; the
    // unit keeps the last one tried, so its next shot leaves from the point that can hit.
    const unsigned long count = VHUULaunchPointCount(this);
    // Also keeps the remainder below from dividing by zero. The shot index is left as it is.
    if (count <= 1)
        return VHCanBallisticHit(this, target);
    // The index may exceed the points of the current animation, so it is wrapped first. Index 5
    // with 3 points starts at 2 and goes on to 0 and 1; if none can hit, it stays at 1.
    const uint64_t first = static_cast<uint64_t>(mShotIndex) % count;
    bool hit = false;
    for (uint64_t k = 0; k < count && !hit; ++k) {
        // Set before the test, because VHCanBallisticHit is not passed a launch point: the index
        // on the unit is all that changes between tries.
        mShotIndex = static_cast<int64_t>((first + k) % count);
        hit = VHCanBallisticHit(this, target);
    }
    return hit;
}

bool VHComplexUnit::IsOnTileBorderingTarget(VHUnit* target)
{
    // Meant only for units whose range is exactly 1; for the rest the answer is false wherever
    // they stand.
    if (mPlayerUnitClass == nullptr || mPlayerUnitClass->mRange != 1.0f)
        return false;
    const int64_t size = target->mUnitClass != nullptr && target->mUnitClass->mTileSize > 1
                             ? target->mUnitClass->mTileSize
                             : 1;
    const int64_t x = mTileX;
    const int64_t y = mTileY;
    if (x == target->mTileX && y == target->mTileY)
        return true;
    // The ring just outside the target's footprint: its side and corner tiles.
    const int64_t left = target->mTileX - 1;
    // The target's tile is the low corner of its footprint. At (10, 20) with size 2 it covers 10
    // to 11 and 20 to 21, so the ring lies at x = 9 and 12 and y = 19 and 22. Tile (12, 22) counts
    // as a corner, (11, 21) does not.
    const int64_t right = target->mTileX + size;
    const int64_t bottom = target->mTileY - 1;
    const int64_t top = target->mTileY + size;
    const bool inBox = x >= left && x <= right && y >= bottom && y <= top;
    const bool onBorder = x == left || x == right || y == bottom || y == top;
    return inBox && onBorder;
}

void VHComplexUnit::SetInitialContactLocation(const GE3DPoint& point)
{
    if (!(mInitialContactLocation == point))
        mInitialContactLocation = point;
}

bool VHComplexUnit::CanReachUnit(VHUnit* target)
{
    return sCanReachUnit->Get<ReachUnitFunction>()(this, target);
}

bool VHComplexUnit::CanReachUnitBody(VHComplexUnit* unit, VHUnit* target)
{
    VHAIContinentManager* const manager = gContinentManager;
    if (manager == nullptr)
        return false;
    // The direct question comes first; the continents are compared only when it is denied.
    if (manager->CanGetTo(unit, static_cast<long>(target->mTileX),
                          static_cast<long>(target->mTileY)))
        return true;
    const uint16_t own = manager->GetContinentID(unit);
    const uint16_t other = manager->GetContinentID(target);
    // An ID of 0 is treated as belonging to no continent, so nothing connects to it.
    if (own == 0 || other == 0)
        return false;
    std::vector<uint16_t> connected;
    manager->GetConnectedIDs(connected, own);
    for (const uint16_t id : connected) {
        if (id == other)
            return true;
    }
    return false;
}

bool VHComplexUnit::CanReachTile(long x, long y)
{
    return sCanReachTile->Get<ReachTileFunction>()(this, x, y);
}

// Ballistic pitches and wall lines come with the aiming geometry: a ballistic unit reaches a
// tile within its range when walls do not stand in the way.
bool VHComplexUnit::CanReachTileBody(VHComplexUnit* unit, long x, long y)
{
    if (unit->mUnitClass == nullptr)
        return false;
    if (unit->mUnitClass->mIsMelee)
        return unit->IsNextToTile(x, y);
    // Without a player's class the range is 0, which leaves only a distance of zero within reach.
    const float range = unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mRange : 0.0f;
    // The limit is inclusive: range 4 allows a squared distance of 16. The cast makes the product
    // a double, like the distance.
    return unit->DistanceSquaredToTileXY(x, y) <= static_cast<double>(range) * range;
}

// Tells whether this unit lets the other one through. A living gate goes through its own rules in
// order; everything else, a destroyed gate included, falls to the last line. The other unit may be
// null, which a closed gate treats as a stranger.
bool VHComplexUnit::IsPassableBy(VHComplexUnit* other)
{
    if (mUnitClass == nullptr)
        return true;
    if (mUnitClass->mCategory == kVHCategoryGate && mHitPoints > 0) {
        // The last part of the linked chain speaks for the whole gate when it comes to being
        // disabled. The chain must end in null, or this loop does not.
        VHComplexUnit* last = this;
        while (last->mLinkedPart != nullptr)
            last = last->mLinkedPart;
        // Kinds 26 and 28, the ones IsProtected also names, do not block by themselves; the
        // remaining rules then decide.
        if (last->mDisabled && last->mProtectionKind != 26 && last->mProtectionKind != 28)
            return false;
        // The posts at the gate's two ends stand like wall pieces, open or closed; only the
        // doors between them open.
        if (VHUCGate::IsSidePart(this))
            return false;
        if (mAction == nullptr || mAction->mID != kVHActionClosed)
            return true;
        if (other == nullptr)
            return false;
        // The alliance is asked from the gate owner's side. Two units without a player count as
        // friendly, since their pointers are equal.
        const bool friendly =
            other->mPlayer == mPlayer || (mPlayer != nullptr && other->mPlayer != nullptr &&
                                          mPlayer->IsAlliedWith(other->mPlayer));
        // A lock holds back everyone friendly, the owner's own units too.
        if (friendly)
            return !mIsLocked;
        return other->mUnitClass != nullptr &&
               other->mUnitClass->mUnitType == kVHUnitTypeGatePasser;
    }
    // Blocking takes all three: a class that blocks its tile, a unit past the foundation stage,
    // and hit points left.
    return !(mUnitClass->mBlocksTile && !IsFoundation() && mHitPoints > 0);
}

bool VHComplexUnit::IsProtected() const
{
    return mDisabled && (mProtectionKind == 26 || mProtectionKind == 28);
}

bool VHComplexUnit::IsRepairable() const
{
    // Both ends are excluded: with a maximum of 200, a complete unit can be repaired from 1 to
    // 199.
    return mHitPoints > 0 && mHitPoints < GetMaxHitPoints() && mIsComplete;
}

// Timers.

void VHComplexUnit::UpdateReloadTimer()
{
    const int64_t elapsed = static_cast<int64_t>(VHSimulation().GetTickLength());
    // Stops at 0 rather than going negative: 100 left with ticks of 60 gives 40, then 0. A tick of
    // length 0 changes nothing.
    if (mReloadTimer > 0 && elapsed != 0)
        mReloadTimer = mReloadTimer > elapsed ? mReloadTimer - elapsed : 0;
}

void VHComplexUnit::UpdateTargetSearchTimer()
{
    const int64_t elapsed = static_cast<int64_t>(VHSimulation().GetTickLength());
    if (mTargetSearchTimer > 0 && elapsed != 0)
        mTargetSearchTimer = mTargetSearchTimer > elapsed ? mTargetSearchTimer - elapsed : 0;
}

void VHComplexUnit::UpdateHealSearchTimer()
{
    if (mHealSearchTimer <= 0.0f)
        return;
    // This timer is a float in units a thousand times larger than the tick length, unlike the two
    // integer timers above: a tick of 50 takes off 0.05.
    const float elapsed = static_cast<float>(VHSimulation().GetTickLength()) * 0.001f;
    const float left = mHealSearchTimer - elapsed;
    const float value = left > 0.0f ? left : 0.0f;
    if (value != mHealSearchTimer)
        mHealSearchTimer = value;
}
