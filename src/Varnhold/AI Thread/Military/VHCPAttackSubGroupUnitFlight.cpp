// The subgroup member's flight, danger and escort: where a hurt, attacked or retreating member
// goes, whether it is in danger, and the member it stays with. A flight goal is a move with the
// subgroup's priority (8000, "PrepareToMove"); a goal the subgroup refuses is destroyed.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "UMFastMath.h"
#include "VHAIContinentManager.h"
#include "VHCPASGDomain.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPDebugLog.h"
#include "VHComplexUnit.h"
#include "VHFleeFromLocationScreenBase.h"
#include "VHMap.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUHeadings.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

constexpr long kPrepareToMove = 8000;
// Flee compares the unit's action with this after the class's own flight, to see whether that
// flight set the unit moving.
constexpr int64_t kIdleAction = 5000;
// The flee point: 12 tries, the heading turned by -18 to 18 percent of a turn, 3 to 8 tiles away.
constexpr long kFleeTries = 12;
// The jitter is a percentage of a full turn, so 18 lets the heading swing by up to about 65
// degrees to either side.
constexpr float kFleeJitterLow = -18.0f;
constexpr float kFleeJitterHigh = 18.0f;
constexpr float kFleeNearest = 3.0f;
constexpr float kFleeFarthest = 8.0f;
// A member farther than this (squared tiles) from its subgroup's centre flees back toward it.
constexpr int64_t kFarFromSubGroup = 400;
constexpr int64_t kCalamityFlee = 901;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Without a world or a map this answers false, so callers treat the point as off the map.
bool HasTileAt(long x, long y)
{
    return gWorld != nullptr && gWorld->mMap != nullptr &&
           gWorld->mMap->GetTileAtLocation(U2DPoint<long>(x, y)) != nullptr;
}

// Accepts a flee point on the map whose path area is the fleeing unit's: the land areas for a
// unit that does not sail, the water areas for one that does.
class FleeScreen : public VHFleeFromLocationScreenBase
{
public:
    // The unit's path area is read once, here, from the tile it stands on, and each candidate is
    // compared with it. A screen is therefore good for one search from the unit's present place
    // and should not be kept after it has moved.
    explicit FleeScreen(const VHComplexUnit* unit)
    {
        const bool sails = unit->mUnitClass != nullptr && (unit->mUnitClass->mPathFlags & 4) != 0;
        mKind = sails ? 1 : 2;
        if (gContinentManager != nullptr)
            mArea = gContinentManager->GetContinent(
                U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)),
                mKind);
    }
    bool Screen(const GE3DPoint& candidate) override
    {
        // Floor rather than a plain cast, which rounds toward zero: a candidate at x -0.4 belongs
        // to tile -1, off the map, and a cast would put it on tile 0.
        const U2DPoint<long> tile(static_cast<long>(std::floor(candidate.x)),
                                  static_cast<long>(std::floor(candidate.y)));
        // The map test comes first, so the area lookup is made only for tiles that exist. Equal
        // areas of the same kind keep the unit from being sent across water or land it cannot
        // pass.
        return HasTileAt(tile.mX, tile.mY) && gContinentManager != nullptr &&
               gContinentManager->GetContinent(tile, mKind) == mArea;
    }

private:
    long mKind = 2;
    uint16_t mArea = 0;
};

GE3DPoint PositionOf(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition();
}

// Height is left out; distances here are measured on the ground plane and stay squared, so limits
// compared with them must be squared too.
float SquaredDistance(const GE3DPoint& a, const GE3DPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Gives the flight's move to the point; a refused goal is destroyed.
bool GiveFlight(VHCPAttackSubGroupUnit& member, const GE3DPoint& from, const GE3DPoint& to)
{
    // The subgroup owns the goal once GiveGoal accepts it; on a refusal it is still ours and has
    // to be deleted here. The member must have both a unit and a subgroup, which the callers check
    // beforehand.
    VHUnitGoal* const goal = new VHUGLocation(to.x, to.y, 0.0f, true, true, false, 0.0f, false, 0);
    if (!member.mSubGroup->GiveGoal(member.mUnit, goal, false, kPrepareToMove)) {
        delete goal;
        return false;
    }
    const GE3DPoint at = PositionOf(member.mUnit);
    VHCPDebugOut("VHCPAttackSubGroupUnit::Flee  unit %llu of type %ld in state %lld at %.2f %.2f "
                 "flees from %.2f %.2f to %.2f %.2f\n",
                 static_cast<unsigned long long>(member.mUnit->mUnitID),
                 member.mUnit->mUnitClass != nullptr
                     ? static_cast<long>(member.mUnit->mUnitClass->mUnitType)
                     : -1L,
                 static_cast<long long>(member.mState), static_cast<double>(at.x),
                 static_cast<double>(at.y), static_cast<double>(from.x),
                 static_cast<double>(from.y), static_cast<double>(to.x), static_cast<double>(to.y));
    return true;
}

// Whether the unit's current goal is an attack on the other unit.
bool IsAttacking(const VHComplexUnit* unit, const VHComplexUnit* other)
{
    // The cast below is valid only for an attack goal, so the kind is tested before it.
    const VHUnitGoal* const goal = unit != nullptr ? unit->mCurrentGoal : nullptr;
    return goal != nullptr && goal->GetKind() == kVHGoalAttackUnit &&
           static_cast<const VHUGAttackUnit*>(goal)->mTarget == other;
}

} // namespace

void VHCPAttackSubGroupUnit::MoveTo(VHComplexUnit* unit, bool arrive, bool toLastWaypoint)
{
    if (unit == nullptr || unit->mTransport != nullptr || mSubGroup == nullptr)
        return;
    GE3DPoint point;
    // Following the last waypoint aims at where the other unit is heading instead of where it
    // stands. The point is moved to the middle of its tile: 12.8 becomes 12.5.
    if (toLastWaypoint && !unit->mWaypoints.empty()) {
        point = unit->mWaypoints.back().mPoint;
        point.x = std::floor(point.x) + 0.5f;
        point.y = std::floor(point.y) + 0.5f;
    } else {
        point.x = static_cast<float>(unit->mTileX) + 0.5f;
        point.y = static_cast<float>(unit->mTileY) + 0.5f;
    }
    VHUnitGoal* const goal =
        new VHUGLocation(point.x, point.y, 0.0f, true, !arrive, false, 0.0f, false, 0);
    if (!mSubGroup->GiveGoal(mUnit, goal, false, kPrepareToMove))
        delete goal;
}

// Both halves must succeed: a point that passes the screen, then a goal that the subgroup accepts.
// Flee relies on the false answer to go on to its next way of fleeing.
bool VHCPAttackSubGroupUnit::FleeFrom(const GE3DPoint& from)
{
    if (mUnit == nullptr || mSubGroup == nullptr)
        return false;
    FleeScreen screen(mUnit);
    // FindFleePoint takes its start through a pointer to non-const, so it gets a copy and the
    // caller's point stays as it was for the log line in GiveFlight.
    GE3DPoint start = from;
    GE3DPoint point;
    return mUnit->FindFleePoint(&start, &point, kFleeTries, kFleeJitterLow, kFleeJitterHigh,
                                kFleeNearest, kFleeFarthest, &screen) &&
           GiveFlight(*this, from, point);
}

// The ways of fleeing are tried in order. The calamity flight ends the method only when its goal
// was accepted; without a carrier, a flee point or an accepted goal, control falls through to the
// steps after it.
void VHCPAttackSubGroupUnit::Flee()
{
    if (mUnit == nullptr || mSubGroup == nullptr || !VHCPASGIsPlaced(mUnit))
        return;
    const GE3DPoint position = PositionOf(mUnit);
    const std::vector<VHCPASTargetUnit*>& targets = mSubGroup->mTargets;
    // 1. Avoiding a calamity: away from the nearest target whose calamities this unit can catch.
    if (mState == kCalamityFlee) {
        std::vector<std::pair<float, const VHComplexUnit*>> carriers;
        for (const VHCPASTargetUnit* const record : targets) {
            unsigned long flags = 0;
            if (record->mUnit != nullptr && mUnit->GetCatchableContagions(record->mUnit, flags))
                carriers.emplace_back(SquaredDistance(position, PositionOf(record->mUnit)),
                                      record->mUnit);
        }
        // This points into the carriers list, which must not change until the flight has been
        // given. The strict comparison keeps the first listed carrier when two are equally near.
        const std::pair<float, const VHComplexUnit*>* nearest = nullptr;
        for (const auto& carrier : carriers) {
            if (nearest == nullptr || carrier.first < nearest->first)
                nearest = &carrier;
        }
        if (nearest != nullptr && FleeFrom(PositionOf(nearest->second)))
            return;
    }
    // 2. Far from the subgroup: the flight starts from a point 2 tiles toward its centre.
    const U2DPoint<long> centre = mSubGroup->ComputeCenterPoint(false);
    const int64_t dx = centre.mX - static_cast<int64_t>(mUnit->mTileX);
    const int64_t dy = centre.mY - static_cast<int64_t>(mUnit->mTileY);
    // The limit is 20 tiles, squared, and must be exceeded: offsets of 12 and 16 give exactly 400
    // and do not count as far, while 13 and 16 give 425 and do. A centre off the map is not used.
    if (HasTileAt(centre.mX, centre.mY) && (dx != 0 || dy != 0) &&
        dx * dx + dy * dy > kFarFromSubGroup) {
        const float h = VHGetHeading(position.x, position.y, static_cast<float>(centre.mX) + 0.5f,
                                     static_cast<float>(centre.mY) + 0.5f);
        GE3DPoint from = position;
        from.x = position.x + 2.0f * UMCos(h);
        // The cosine of a quarter turn less the heading is the heading's sine, which gives the y
        // part of the step.
        from.y = position.y + 2.0f * UMCos(kUMHalfPi - h);
        FleeScreen screen(mUnit);
        GE3DPoint point;
        if (mUnit->FindFleePoint(&from, &point, kFleeTries, kFleeJitterLow, kFleeJitterHigh,
                                 kFleeNearest, kFleeFarthest, &screen) &&
            !GiveFlight(*this, from, point))
            return;
    }
    // 3. The class's own flight from its pursuer.
    if (mUnit->mUnitClass != nullptr)
        mUnit->mUnitClass->Flee(mUnit);
    // 4. Left standing: away from the nearest target (the last listed among equals).
    if (mUnit->GetActionID() != kIdleAction || targets.empty())
        return;
    const VHComplexUnit* nearest = nullptr;
    float best = 0.0f;
    // Counting down with the test before the decrement visits the last index first and stops after
    // 0 without wrapping the unsigned counter.
    for (size_t k = targets.size(); k-- > 0;) {
        const VHComplexUnit* const unit = targets[k]->mUnit;
        if (unit == nullptr)
            continue;
        const float d = SquaredDistance(position, PositionOf(unit));
        if (nearest == nullptr || d < best) {
            nearest = unit;
            best = d;
        }
    }
    if (nearest != nullptr)
        FleeFrom(PositionOf(nearest));
}

// Logs the retreat, then leaves the movement to the virtual Flee, so a kind with its own flight
// uses it when retreating too.
void VHCPAttackSubGroupUnit::Retreat()
{
    if (mUnit != nullptr) {
        const GE3DPoint at = PositionOf(mUnit);
        VHCPDebugOut("VHCPAttackSubGroupUnit::Retreat  unit %llu of type %ld retreats from %.2f "
                     "%.2f\n",
                     static_cast<unsigned long long>(mUnit->mUnitID),
                     mUnit->mUnitClass != nullptr ? static_cast<long>(mUnit->mUnitClass->mUnitType)
                                                  : -1L,
                     static_cast<double>(at.x), static_cast<double>(at.y));
    }
    Flee();
}

// Danger needs fewer than a quarter of the hit points and somebody attacking. Multiplying by 4
// avoids a rounded division: with a maximum of 100, 25 points give 100 and are enough, 24 give 96
// and are not. The last attacker settles it at once; only without one are the subgroup's primary
// targets searched for an attack goal on this unit.
bool VHCPAttackSubGroupUnit::IsInDanger() const
{
    if (mUnit == nullptr || mUnit->GetHitPoints() * 4 >= mUnit->GetMaxHitPoints())
        return false;
    if (mUnit->mLastAttacker != nullptr)
        return true;
    if (mSubGroup == nullptr)
        return false;
    for (const VHCPASTargetUnit* const record : mSubGroup->mTargets) {
        if (IsAttacking(record->mUnit, mUnit))
            return true;
    }
    return false;
}

bool VHCPAttackSubGroupUnit::IsFarFromEscort(float limit) const
{
    if (mEscort == nullptr || mEscort->mUnit == nullptr || mUnit == nullptr)
        return false;
    // Measuring from the last waypoint judges where the unit will end up, so one already on its
    // way back to the escort is not counted as far.
    const GE3DPoint from =
        mUnit->mWaypoints.empty() ? PositionOf(mUnit) : mUnit->mWaypoints.back().mPoint;
    return SquaredDistance(from, PositionOf(mEscort->mUnit)) > limit;
}

void VHCPAttackSubGroupUnit::SetEscort(VHCPAttackSubGroupUnit* escort)
{
    // A member holding a counted reference on itself could never drop to zero, so it is refused as
    // its own escort.
    if (escort == this || escort == mEscort)
        return;
    // The new escort is referenced before the old one is released: if the old one goes away with
    // that release and held the new one, the new one still survives.
    if (escort != nullptr)
        escort->Reference();
    ReleaseEscort();
    mEscort = escort;
}

void VHCPAttackSubGroupUnit::ReleaseEscort()
{
    if (mEscort != nullptr)
        mEscort->Dereference();
    mEscort = nullptr;
}

void VHCPAttackSubGroupUnit::RestoreEscort()
{
    // The saved id is used up by this call. A second call would find none and leave the member
    // without an escort, so this belongs once after each load, when the other members have their
    // units back to be matched by id.
    const uint32_t id = mSavedEscort;
    mSavedEscort = kNone;
    ReleaseEscort();
    if (id == kNone || mSubGroup == nullptr)
        return;
    for (VHCPAttackSubGroupUnit* const member : mSubGroup->mUnits) {
        if (member != this && member->mUnit != nullptr &&
            static_cast<uint32_t>(member->mUnit->mUnitID) == id) {
            SetEscort(member);
            return;
        }
    }
}
