// What a movement model does after a unit's step: the unit settles its contacts with the units
// it touches (pushes small or stopped ones aside, yields to or waits behind moving ones), is moved
// by the pushes it received without leaving ground it may stand on, and has its steps clipped at
// the edge of the map's diamond.
#include <cmath>

#include "RTSMap.h"
#include "RTSTile.h"
#include "UList.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPMModel.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

constexpr float kSmallPush = 0.001f;
constexpr float kSideStepAngle = 0.08726647f; // 5 degrees
constexpr double kPi = static_cast<double>(kUMPi);
constexpr double kHalfPi = static_cast<double>(kUMHalfPi);
constexpr int64_t kActionClosed = 15001;
constexpr long kActionGatherAgain = 4006;
constexpr long kResourceKindForage = 3;
constexpr long kAnimationIdle = 7;
constexpr long kAnimationShuffle = 13;
constexpr uint16_t kBlockWaiting = 2;
constexpr uint16_t kBlockDestinationTaken = 8;
// A ship at rest against another counts as pushed this long (game ms).
constexpr uint64_t kNavalPushMs = 5000;
// A working unit stands still in this phase while it builds or gathers.
constexpr int64_t kWorkPhase = 6;

uint8_t GoalKind(const VHComplexUnit* unit)
{
    return unit->mCurrentGoal != nullptr ? unit->mCurrentGoal->mKind : 0;
}

bool IsIdleWithAnimation(const VHComplexUnit* unit, int64_t animation)
{
    return unit->GetActionID() == kVHActionIdle && unit->mAnimation == animation;
}

// At work: standing on a build or gather goal's work.
bool IsAtWork(const VHComplexUnit* unit)
{
    const uint8_t kind = GoalKind(unit);
    return unit->mPhysicsAction == kWorkPhase && unit->mVelocity == 0.0f &&
           (kind == kVHGoalBuildRepair || kind == kVHGoalGather);
}

// The target of a work goal: the gathered resource, or the building worked on.
const void* WorkTarget(const VHComplexUnit* unit)
{
    if (GoalKind(unit) == kVHGoalGather)
        return unit->mGatheredResource;
    return unit->mCurrentGoal != nullptr ? unit->mCurrentGoal->GetTargetUnit() : nullptr;
}

float ClassMaxVelocity(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mMaxVelocity : 0.0f;
}

// Lines in x and y through p with direction d: whether they cross, and where along each.
bool IntersectsIn2D(const GE3DPoint& p, const GE2DPoint& d, const GE3DPoint& q, const GE2DPoint& e,
                    double& s, double& u)
{
    const double cross = static_cast<double>(d.x) * e.y - static_cast<double>(d.y) * e.x;
    if (cross == 0.0)
        return false;
    const double wx = static_cast<double>(q.x) - p.x;
    const double wy = static_cast<double>(q.y) - p.y;
    s = (wx * e.y - wy * e.x) / cross;
    u = (wx * d.y - wy * d.x) / cross;
    return true;
}

GE2DPoint Forward(const VHComplexUnit* unit)
{
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    const double x = t.m[0][1];
    const double y = t.m[1][1];
    const double z = t.m[2][1];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0.0001)
        return GE2DPoint(0.0f, 0.0f);
    return GE2DPoint(static_cast<float>(x / length), static_cast<float>(y / length));
}

float PathLeft(const VHComplexUnit* unit)
{
    float left = 0.0f;
    if (!unit->mWaypoints.empty())
        unit->GetPathLength(left);
    return left;
}

// Push's contact test: the squared distance of the centres (x in double, y in float) against
// the square of half the sum of the sizes.
struct Reach
{
    double mDX;
    float mDY;
    double mReach;
    bool mTouching;
};

Reach ReachOf(const VHComplexUnit* unit, const VHComplexUnit* other)
{
    const GETransformation& a = unit->mPhysicalModel.mTransformation;
    const GETransformation& b = other->mPhysicalModel.mTransformation;
    Reach reach;
    reach.mDX = static_cast<double>(a.m[0][3]) - b.m[0][3];
    reach.mDY = a.m[1][3] - b.m[1][3];
    const double half =
        (static_cast<double>(unit->mCollisionRadius) + other->mCollisionRadius) * 0.5;
    reach.mReach = half * half;
    reach.mTouching =
        reach.mDX * reach.mDX + static_cast<double>(reach.mDY) * reach.mDY <= reach.mReach;
    return reach;
}

// The squared distance of two points in x and y.
double SquaredDistance2D(const GE3DPoint& p, const GE3DPoint& q)
{
    const double x = static_cast<double>(p.x) - q.x;
    const double y = static_cast<double>(p.y) - q.y;
    return x * x + y * y;
}

// Whether a unit on its last leg finds its destination taken by the other unit it touches
// (`reach`: the square of their touch): the other stands on it (within half its size); or this
// unit is already within half its own size of it, the other stands so near it that this unit
// could not stand there without touching it, and the other will not go away: it is stopped, or
// on its own last leg to a place that touches this one. On its last leg a unit is no faster than
// the distance left, so without the second case a unit pressing on a neighbour held in place, or
// two pressing toward places closer than their touch, would creep on for ever, each step taken
// back by the other's push.
bool TakesDestination(const VHComplexUnit* unit, const VHComplexUnit* other, double reach)
{
    if (unit->mWaypoints.size() != 1)
        return false;
    const GE3DPoint end = unit->mWaypoints.back().mPoint;
    const double taken =
        SquaredDistance2D(other->mPhysicalModel.mTransformation.GetPosition(), end);
    const double onIt = static_cast<double>(other->mCollisionRadius) * 0.5;
    if (taken < onIt * onIt)
        return true;
    if (taken >= reach)
        return false;
    const double near = static_cast<double>(unit->mCollisionRadius) * 0.5;
    if (SquaredDistance2D(unit->mPhysicalModel.mTransformation.GetPosition(), end) >= near * near)
        return false;
    if (other->mVelocity == 0.0f)
        return true;
    return other->mWaypoints.size() == 1 &&
           SquaredDistance2D(other->mWaypoints.back().mPoint, end) < reach;
}

bool IsHostile(const VHComplexUnit* unit, const VHComplexUnit* other)
{
    return unit->mPlayer != nullptr && other->mPlayer != nullptr &&
           unit->mPlayer->IsEnemyOf(other->mPlayer);
}

} // namespace

void VHPMModel::AfterStep(VHComplexUnit* unit)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    if (unit->mBank > 0.0f) {
        const double bank = unit->mBank - 0.5 * dt;
        unit->mBank = bank > 0.0 ? static_cast<float>(bank) : 0.0f;
    } else if (unit->mBank < 0.0f) {
        const double bank = 0.5 * dt + unit->mBank;
        unit->mBank = bank < 0.0 ? static_cast<float>(bank) : 0.0f;
    }
    const bool registered = unit->mIsCollidable != 0;
    if ((!registered || unit->mContacts.GetHead() == nullptr) &&
        unit->mCollisionResolutionCount == 0.0f)
        return;
    if (!registered) {
        unit->mCollisionResolutionCount = 0.0f;
        return;
    }
    const bool pushed = ClassMaxVelocity(unit) > 0.0f &&
                        (std::fabs(static_cast<double>(unit->mPush.x)) >= kSmallPush ||
                         std::fabs(static_cast<double>(unit->mPush.y)) >= kSmallPush);
    const bool pressing = unit->mUnitClass != nullptr && unit->mUnitClass->mIsMelee &&
                          GoalKind(unit) == kVHGoalAttackUnit;
    if (unit->mVelocity != 0.0f || unit->mAngularVelocity.mYaw != 0.0f || pushed || pressing) {
        Collide(unit);
        Move(unit);
        return;
    }
    unit->mCollisionResolutionCount = 0.0f;
    if (IsIdleWithAnimation(unit, kAnimationShuffle))
        unit->SetAnimation(kAnimationIdle, -1, true);
}

bool VHPMModel::Collide(VHComplexUnit* unit)
{
    bool handle = true;
    for (UListNode<VHComplexUnit*>* node = unit->mContacts.GetHead(); node != nullptr;
         node = node->mNext) {
        VHComplexUnit* const other = node->mValue;
        if (other == nullptr || other->mUnitClass == nullptr)
            continue;
        // A unit smaller than 1 settles every contact with Push, which does nothing out of
        // reach: such contacts are passed over before the other unit's goals are read.
        if (unit->mCollisionRadius < 1.0f && !ReachOf(unit, other).mTouching)
            continue;
        if (IsAtWork(other)) {
            const bool sameWork = IsAtWork(unit) && GoalKind(unit) == GoalKind(other) &&
                                  WorkTarget(unit) == WorkTarget(other);
            if (!sameWork)
                continue;
        }
        if (other->mUnitClass->mCategory == kVHCategoryGate) {
            const int64_t action = other->GetActionID();
            if (action >= 0 && action != kActionClosed)
                continue;
            if (action < 0 && !handle)
                continue;
        }
        const bool result = unit->mCollisionRadius >= 1.0f && other->mCollisionRadius >= 1.0f &&
                                    other->GetMaxVelocity() > 0.0f
                                ? PushMoving(unit, other)
                                : Push(unit, other);
        if (result)
            return true;
        handle = true;
    }
    return false;
}

bool VHPMModel::Push(VHComplexUnit* unit, VHComplexUnit* other)
{
    const float rA = unit->mCollisionRadius;
    const float rB = other->mCollisionRadius;
    const GE3DPoint a = unit->mPhysicalModel.mTransformation.GetPosition();
    const GE3DPoint b = other->mPhysicalModel.mTransformation.GetPosition();
    const Reach contact = ReachOf(unit, other);
    if (!contact.mTouching)
        return false;
    const double dx = contact.mDX;
    const float dy = contact.mDY;
    const double reach = contact.mReach;
    double dx2 = dx * dx;
    double dy2 = static_cast<double>(dy) * dy;
    if (dx2 == 0.0 && dy2 == 0.0) {
        dx2 = static_cast<double>(0.1f);
        dy2 = static_cast<double>(0.1f);
    }
    const float q = static_cast<float>(dx2 + dy2);
    const float f = static_cast<float>(dx2 / q);
    const float depth = static_cast<float>(static_cast<double>(rA) / rB * (reach - q));
    const float pushX = depth * (dx < 0.0 ? f : -f);
    const float pushY = (1.0f - f) * (dy < 0.0f ? depth : -depth);

    if (TakesDestination(unit, other, reach)) {
        StopUnit(unit);
        unit->mCollisionState = kBlockDestinationTaken;
    }

    const bool otherMoves = other->GetMaxVelocity() > 0.0f;
    if (rB <= rA && otherMoves) {
        if (rA == rB && unit->mUnitClass != nullptr && unit->mUnitClass->mIsMelee &&
            !IsHostile(unit, other) && unit->mVelocity > 0.0f && other->mCurrentGoal != nullptr &&
            GoalKind(unit) == kVHGoalAttackUnit && GoalKind(other) == kVHGoalAttackUnit) {
            GE3DPoint goal;
            unit->mCurrentGoal->GetGoalLocation(goal);
            const double gx = static_cast<double>(goal.x) - a.x;
            const double gy = static_cast<double>(goal.y) - a.y;
            const double gz = static_cast<double>(goal.z) - a.z;
            if (gx * gx + gy * gy + gz * gz < 2.0 * rA + 4.0) {
                const GETransformation& t = unit->mPhysicalModel.mTransformation;
                const double speed = unit->mVelocity;
                const double vx = t.m[0][1] * speed;
                const double vy = t.m[1][1] * speed;
                const double vz = t.m[2][1] * speed;
                const double ex = static_cast<double>(b.x) - a.x;
                const double ey = static_cast<double>(b.y) - a.y;
                const double ez = static_cast<double>(b.z) - a.z;
                const double length = std::sqrt(ex * ex + ey * ey + ez * ez);
                const double k = length > 0.0 ? (vx * ex + vy * ey + vz * ez) / length : 0.0;
                if (k > 0.0) {
                    const double heading = UMArcTan2(t.m[1][0], t.m[0][0]);
                    const double c = UMCos(static_cast<float>(heading));
                    const double sine = UMCos(static_cast<float>(heading - kHalfPi));
                    // (0, speed, 0) turned by the heading, then the share toward the other.
                    const double turnedX = -sine * speed;
                    const double turnedY = c * speed;
                    unit->mPush.x = static_cast<float>(unit->mPush.x - turnedX - k * ex / length);
                    unit->mPush.y = static_cast<float>(unit->mPush.y - turnedY - k * ey / length);
                }
            }
        }
        float x = pushX;
        float y = pushY;
        if (GoalKind(unit) == kVHGoalAttackUnit && unit->mCurrentGoal->GetTargetUnit() == other) {
            x *= 0.25f;
            y *= 0.25f;
        }
        if (x != 0.0f || y != 0.0f) {
            other->mPush.x += x;
            other->mPush.y += y;
        }
    } else if (std::fabs(other->mPush.x) < kSmallPush && std::fabs(other->mPush.y) < kSmallPush) {
        other->mPush.x = kSmallPush;
        other->mPush.y = kSmallPush;
    }
    if (other->mVelocity == 0.0f && (rA < rB || !otherMoves)) {
        unit->mPush.x = static_cast<float>(unit->mPush.x - 2.0 * pushX);
        unit->mPush.y = static_cast<float>(unit->mPush.y - 2.0 * pushY);
    }
    return false;
}

bool VHPMModel::PushMoving(VHComplexUnit* unit, VHComplexUnit* other)
{
    return PushMovingBy(unit, other, false);
}

bool VHPMModel::PushMovingBy(VHComplexUnit* unit, VHComplexUnit* other, bool naval)
{
    // A walker's destination is taken here as in Push: else it would press on for ever against
    // the unit standing on its place or next to it.
    if (!naval) {
        const Reach contact = ReachOf(unit, other);
        if (contact.mTouching && TakesDestination(unit, other, contact.mReach)) {
            StopUnit(unit);
            unit->mCollisionState = kBlockDestinationTaken;
        }
    }
    const float rA = unit->mCollisionRadius;
    const float rB = other->mCollisionRadius;
    const GE2DPoint fA = Forward(unit);
    const GE2DPoint fB = Forward(other);
    const GE3DPoint a = unit->mPhysicalModel.mTransformation.GetPosition();
    const GE3DPoint b = other->mPhysicalModel.mTransformation.GetPosition();
    double theta = std::fabs(UMArcCos(
        static_cast<float>(static_cast<double>(fA.x) * fB.x + static_cast<double>(fA.y) * fB.y)));
    while (theta > kPi)
        theta -= kPi;
    if (theta > kHalfPi)
        theta = kPi - theta;

    const GE2DPoint dA(rA * fA.x, rA * fA.y);
    const GE2DPoint dB(rB * fB.x, rB * fB.y);
    const GE2DPoint dSide(rB * fB.y, -(rB * fB.x));
    double s = 0.0;
    double u = 0.0;
    const bool crossing = IntersectsIn2D(a, dA, b, dB, s, u);
    double along = 0.0;
    double across = 0.0;
    const bool sideCrossing = IntersectsIn2D(a, dA, b, dSide, along, across);

    // A ship side-steps a wider band; ahead of it the angle alone decides, behind it only a ship
    // standing still side-steps.
    bool sideStep = false;
    const double band = naval ? 0.75 : 0.5;
    if (sideCrossing && std::fabs(across) * rB <= band && theta <= kSideStepAngle) {
        const bool close =
            naval ? along > 0.0 : along > 0.0 && along <= (static_cast<double>(rA) + rB) * 0.5;
        if (close || unit->mVelocity == 0.0f) {
            sideStep = true;
            s = along > 0.0 ? 0.5 : -0.5;
        }
    }
    if (crossing) {
        if (s > 0.0 && s < 0.25)
            s = -s;
        if (u > 0.0 && u < 0.25)
            u = -u;
    }
    const double g = s > 0.0 ? -1.0 : 1.0;
    const double h = u > 0.0 ? -1.0 : 1.0;
    s = std::fabs(s);
    u = std::fabs(u);
    if (!sideStep && !(crossing && s < 0.75 && u < 0.75))
        return false;

    const VHPMTiming timing = VHPMGetTiming();
    const uint64_t now = naval ? static_cast<uint64_t>(VHSimulation().GetGameTime()) : 0;
    if (naval && unit->mVelocity == 0.0f && other->mVelocity == 0.0f &&
        unit->mAngularVelocity.mYaw == 0.0f && other->mAngularVelocity.mYaw == 0.0f &&
        unit->mPush.x == 0.0f && unit->mPush.y == 0.0f) {
        // Two ships at rest against each other: this one counts as pushed for five seconds, so
        // that the other does not push it back meanwhile.
        unit->mPush = GE2DPoint(kSmallPush, kSmallPush);
        unit->mPathBlockValue = now + kNavalPushMs;
    }
    // A ship makes way only while it is not counted as pushed and is not on an attack.
    const bool yields =
        !naval || (other->GetPushTime() < now && GoalKind(other) != kVHGoalAttackUnit);
    if (rA >= rB && !sideStep && other->GetMaxVelocity() > 0.0f && yields) {
        if (naval && h < 0.0 && u > s) {
            // A ship farther from the crossing than this one stops and backs off its line.
            StopUnit(other);
            other->mAngularVelocity.mYaw = 0.0f;
            other->mAngularVelocity.mPitch = 0.0f;
            const double scale = h * other->GetMaxVelocity();
            other->mPush.x = static_cast<float>(other->mPush.x + scale * dB.x);
            other->mPush.y = static_cast<float>(other->mPush.y + scale * dB.y);
            return false;
        }
        if (!naval && unit->mVelocity != 0.0f && other->mVelocity != 0.0f && rA == rB) {
            const float ownLeft = PathLeft(unit);
            const float otherLeft = PathLeft(other);
            if (ownLeft > otherLeft || (ownLeft == otherLeft && other->mUnitID < unit->mUnitID)) {
                StoreSpeed(unit, unit->mVelocity * 0.25f);
                unit->mCollisionResolutionCount = 0.0f;
            }
        }
        const double scale = (1.25 - s) * other->GetMaxVelocity() * h;
        other->mPush.x = static_cast<float>(other->mPush.x + scale * dB.x);
        other->mPush.y = static_cast<float>(other->mPush.y + scale * dB.y);
        return false;
    }

    bool result = false;
    double hold = 0.75;
    if (sideStep && unit->mVelocity != 0.0f) {
        if (unit->mCollisionState == 0 && other->mVelocity == 0.0f) {
            unit->SetBlockingUnit(other);
            hold = 0.75;
        } else if (unit->mCollisionState == kBlockWaiting) {
            unit->SetBlockingUnit(nullptr);
            unit->mCollisionResolutionCount = 0.0f;
            StopUnit(unit);
            unit->mPhysicsAction = kVHMovePhaseNone;
            const bool forage = GoalKind(unit) == kVHGoalGather &&
                                unit->mGatheredResource != nullptr &&
                                unit->mGatheredResource->mResourceType == kResourceKindForage;
            unit->ClearGoalQueue(0);
            unit->mCollisionState = 0;
            unit->StartAction(forage ? kActionGatherAgain : static_cast<long>(kVHActionIdle));
            if (unit->mUnitClass != nullptr)
                unit->mUnitClass->ActionChanged(unit);
            hold = 0.75;
            result = true;
        } else {
            hold = std::max(static_cast<double>(unit->mVelocity), s) - 0.5;
        }
    }
    const float holdPlus = static_cast<float>(hold + 0.5);
    const double scale = (holdPlus - s) * unit->GetMaxVelocity() * g;
    unit->mPush.x = static_cast<float>(unit->mPush.x + scale * dA.x);
    unit->mPush.y = static_cast<float>(unit->mPush.y + scale * dA.y);
    if (hold > 0.0) {
        StoreSpeed(unit, unit->mVelocity * 0.5f);
    } else {
        StopUnit(unit);
        unit->mCollisionResolutionCount += timing.mMsPerTick;
    }
    if (naval && g < 0.0) {
        // The crossing lies ahead of the ship: it stops and stops turning.
        StopUnit(unit);
        unit->mAngularVelocity.mYaw = 0.0f;
        unit->mAngularVelocity.mRoll = 0.0f;
    }
    if (std::fabs(unit->mPush.x) < kSmallPush && std::fabs(unit->mPush.y) < kSmallPush) {
        unit->mPush.x = kSmallPush;
        unit->mPush.y = kSmallPush;
    }
    return result;
}

void VHPMModel::MoveBody(VHPMModel*, VHComplexUnit* unit)
{
    MoveByPush(unit, true, true, false);
}

void VHPMModel::MoveByPush(VHComplexUnit* unit, bool onGround, bool animates, bool tracesTurn)
{
    const VHPMTiming timing = VHPMGetTiming();
    const double dt = timing.mSecondsPerTick;
    const float period = static_cast<float>(gCollisionPeriod);
    const double limit = std::max(static_cast<double>(unit->GetMaxVelocity()), 0.005 / dt);
    double px = std::fabs(unit->mPush.x * period);
    double py = std::fabs(static_cast<double>(period) * unit->mPush.y);
    if (px + py < 0.02) {
        px = 0.0;
        py = 0.0;
    }
    bool settled = false;
    if (px != 0.0 || py != 0.0) {
        const double larger = std::max(px, py);
        if (larger > limit) {
            const double factor = limit / larger;
            px *= factor;
            py *= factor;
        }
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        const float x = static_cast<float>(at.x + (unit->mPush.x > 0.0f ? dt : -dt) * px);
        const float y = static_cast<float>(at.y + (unit->mPush.y > 0.0f ? dt : -dt) * py);
        const long tileX = static_cast<long>(std::floor(x));
        const long tileY = static_cast<long>(std::floor(y));
        const long oldX = static_cast<long>(unit->mTileX);
        const long oldY = static_cast<long>(unit->mTileY);
        bool refused = !VHCanStandOn(U2DPoint<long>(tileX, tileY), unit);
        if (!refused && (tileX - oldX == 1 || tileX - oldX == -1) &&
            (tileY - oldY == 1 || tileY - oldY == -1))
            refused = !VHCanStandOn(U2DPoint<long>(tileX, oldY), unit) &&
                      !VHCanStandOn(U2DPoint<long>(oldX, tileY), unit);
        if (refused) {
            settled = true;
        } else {
            if ((tileX != oldX || tileY != oldY) && unit->mCollisionResolutionCount == 0.0f &&
                unit->mPrevCollisionResolutionCount != 0.0f)
                unit->mCollisionResolutionCount =
                    unit->mPrevCollisionResolutionCount + timing.mMsPerTick;
            unit->SetLocationXY(x, y, true);
            const int64_t phase = unit->mPhysicsAction;
            if (phase == kVHMovePhaseTurn && unit->mCollisionRadius >= 1.0f) {
                unit->mAngularVelocity = GEOrientation();
                if (tracesTurn)
                    VHPhysicsTrace("Collision: Turning Unit %08x angular velocity set to %f\n",
                                   static_cast<unsigned long>(unit->mUnitID), 0.0);
            }
            if (!animates) {
                // No animation change either way.
            } else if (phase != kVHMovePhasePath && phase != kVHMovePhaseTurn) {
                if (px + py > 0.03) {
                    const int64_t animation = unit->mAnimation;
                    if (unit->GetActionID() == kVHActionIdle &&
                        (animation == 0 || animation == 7 || animation == 8))
                        unit->SetAnimation(kAnimationShuffle, -1, true);
                } else {
                    settled = true;
                }
            }
            unit->mCollisionResolutionCount += timing.mMsPerTick;
            if (onGround)
                unit->PlaceOnGround(unit->mPhysicalModel.mTransformation.GetPosition());
        }
    }
    if (animates && settled && IsIdleWithAnimation(unit, kAnimationShuffle))
        unit->SetAnimation(kAnimationIdle, -1, true);
    unit->mPush = GE2DPoint(0.0f, 0.0f);
}

// The diamond's four boundary lines: x + y at least the lowest sum + 1, below the highest sum + 1,
// and x - y within the map's height either way. A point on or beyond a line goes back along its
// step onto it, shifted inward by 0.001 in x and y.
namespace {

struct Boundary
{
    double mX; // the line: mX·x + mY·y = mValue, inside where the left side is larger
    double mY;
    double mValue;
    float mShiftX;
    float mShiftY;
};

double Side(const Boundary& line, const GE3DPoint& p)
{
    return line.mX * p.x + line.mY * p.y - line.mValue;
}

bool ClipAt(const Boundary& line, const GE3DPoint& step, GE3DPoint& position)
{
    if (Side(line, position) > 0.0)
        return false;
    const double along = line.mX * step.x + line.mY * step.y;
    double t = -1.0;
    if (along != 0.0) {
        t = -Side(line, position) / along;
        if (t < -1.0 || t > 0.0)
            t = -1.0;
    }
    position.x = static_cast<float>(position.x + t * step.x) + line.mShiftX;
    position.y = static_cast<float>(position.y + t * step.y) + line.mShiftY;
    position.z = static_cast<float>(position.z + t * step.z);
    const double left = Side(line, position);
    if (left <= 0.0) {
        // Onto the line straight across it, with the same shift.
        const double norm = line.mX * line.mX + line.mY * line.mY;
        position.x = static_cast<float>(position.x - left * line.mX / norm) + line.mShiftX;
        position.y = static_cast<float>(position.y - left * line.mY / norm) + line.mShiftY;
    }
    return true;
}

} // namespace

bool VHPMModel::ClipStep(VHComplexUnit*, const GE3DPoint& step, GE3DPoint& position, float)
{
    if (step.x == 0.0f && step.y == 0.0f && step.z == 0.0f)
        return true;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const long i = static_cast<long>(std::floor(position.x));
    const long j = static_cast<long>(std::floor(position.y));
    if (map == nullptr || map->GetTile(i, j) == nullptr) {
        position.x -= step.x;
        position.y -= step.y;
        position.z -= step.z;
        return false;
    }
    const double low = static_cast<double>(map->mMinCoordinateSum) + 1.0;
    const double high = static_cast<double>(map->mMaxCoordinateSum) + 1.0;
    const double height = static_cast<double>(map->mMapHeight);
    bool accepted = true;
    const bool lowerLeft = map->GetTile(i - 1, j - 1) != nullptr;
    const bool upperRight = map->GetTile(i + 1, j + 1) != nullptr;
    if (lowerLeft && !upperRight)
        accepted &= !ClipAt(Boundary{-1.0, -1.0, -high, -0.001f, -0.001f}, step, position);
    else if (!lowerLeft)
        accepted &= !ClipAt(Boundary{1.0, 1.0, low, 0.001f, 0.001f}, step, position);
    const bool upperLeft = map->GetTile(i - 1, j + 1) != nullptr;
    const bool lowerRight = map->GetTile(i + 1, j - 1) != nullptr;
    if (upperLeft && !lowerRight)
        accepted &= !ClipAt(Boundary{-1.0, 1.0, -height, -0.001f, 0.001f}, step, position);
    else if (!upperLeft)
        accepted &= !ClipAt(Boundary{1.0, -1.0, -height, 0.001f, -0.001f}, step, position);
    return accepted;
}
