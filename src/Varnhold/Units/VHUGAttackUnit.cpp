/*
 * Runs a unit's attack on one target: it lays the point to go to, fires at the animation's fire
 * frame and answers the conditions on which the attack goes on or ends. The goal has a counted
 * hold on its target, changed through VHSetCounted and VHReleaseCounted, but only a plain pointer
 * to its owner. GetDestination stores the planned point together with the target's tile, and the
 * moved conditions compare that tile with the present one. Goals also keep tallies on the target
 * and on the owner's player, which drive the player's combat state. After Load just the ids are
 * known, so RepairPointers has to run before the target can be used.
 */
#include "VHUGAttackUnit.h"

#include <cstring>

#include "ESVerify.h"
#include "FSFile.h"
#include "UWideString.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHUCGate.h"
#include "VHUUFiringPosition.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUUUnitValues.h"
#include "VHUUVisibility.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"
#include "VHUULineOfFire.h"
#include "VHWorld.h"

const char* const VHUGAttackUnit::sData = "VHUGAttackUnit-Data";

namespace {

// The attack goal's loading and saving are overridable: the members forward through their slots.
VHModOverridable* const sLoadSlot = VHModMemberSlot<&VHUGAttackUnit::LoadBase>::Add(
    "VHUGAttackUnit::Load", kVHOverridableSimulation);
// Load and save slots have to stay a pair: a replacement that writes other fields than LoadBase
// reads needs a matching replacement on the other side.
VHModOverridable* const sSaveSlot = VHModMemberSlot<&VHUGAttackUnit::SaveBase>::Add(
    "VHUGAttackUnit::Save", kVHOverridableSimulation);

// The bodies are static and take the goal as their first parameter. Each type must match its
// body's signature, since the members call the slot's content through it.
typedef bool (*SetTargetFunction)(VHUGAttackUnit*, VHUnit*);
typedef void (*StepFunction)(VHUGAttackUnit*, VHComplexUnit*);
typedef bool (*ConditionFunction)(VHUGAttackUnit*, VHComplexUnit*, unsigned long);
typedef void (*DumpFunction)(VHUGAttackUnit*, std::FILE*);
VHModOverridable* const sSetTarget = gVHModOverridables.Add(
    "VHUGAttackUnit::SetTarget", kVHOverridableSimulation, &VHUGAttackUnit::SetTargetBody);
VHModOverridable* const sStep = gVHModOverridables.Add(
    "VHUGAttackUnit::Step", kVHOverridableSimulation, &VHUGAttackUnit::StepBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUGAttackUnit::EvaluateCondition", kVHOverridableSimulation,
                           &VHUGAttackUnit::EvaluateConditionBody);
// Registered as presentation, unlike the slots above: the dump reads the goal and writes text, and
// changes nothing in the game.
VHModOverridable* const sDumpOutOfSynch =
    gVHModOverridables.Add("VHUGAttackUnit::DumpOutOfSynch", kVHOverridablePresentation,
                           &VHUGAttackUnit::DumpOutOfSynchBody);

// Both tile coordinates of a goal without a target get this value, and a target whose own mTileX
// has it counts as off the map.
constexpr int64_t kNoTile = -10000;
// Written in place of an id when the goal has no target or owner; RepairPointers looks for it
// before it asks the world for a unit.
constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
// Targets of this family (walls and the like) do not put the attacker's player in combat.
constexpr int64_t kUncountedFamily = 17;
constexpr int64_t kBuildingFamily = 3;
constexpr long kAnimationFace = 13;
constexpr long kActionGateClosed = 15001;
// More path attempts than this and the target counts as out of reach.
constexpr int64_t kMaxReachAttempts = 26;

// The conditions of the attack-unit goal.
enum : unsigned long
{
    kEnemyUnitDestroyed = 2003,
    kUnitInWeaponRange = 2013,
    kUnitNotOnMap = 2022,
    kEnemyUnitLeftLOS = 2023,
    kEnemyUnitMoving = 2025,
    kEnemyUnitNoLongerVisible = 2026,
    kFacingEnemyUnit = 2027,
    kEnemyUnitInsideFiringArch = 2028,
    kReadyToFireAgain = 2031,
    kUnitOnTileBorderingTarget = 2032,
    kAttackerIsRangedUnit = 2033,
    kEnemyUnitMoved = 2034,
    kCeaseFire = 2036,
    kEnemyIsBuilding = 2038,
    kBlockedByWall = 2042,
    kTargetIsNotDefensiveBuilding = 2046,
    kTargetIsSpecialEnemy = 2055,
    kEnemyUnitHasNotMovedOneTile = 2056,
    kEnemyUnitReachable = 5005,
    kEnemyUnitInLOS = 5015,
};

// The projectile-like categories: projectile, bomb, missile, torpedo.
bool IsProjectileLike(const VHUnitClass* unitClass)
{
    if (unitClass == nullptr)
        return false;
    const int64_t category = unitClass->mCategory;
    return category == 9 || category == 11 || category == 12 || category == 20;
}

// Whether the owner's attack goals count on their target's tally of computer players' attacks.
bool CountsOnTarget(const VHComplexUnit* owner)
{
    // An owner without a player, a human player's unit and a projectile-like unit leave the tally
    // alone.
    return owner != nullptr && owner->mPlayer != nullptr && !owner->mPlayer->IsHuman() &&
           !IsProjectileLike(owner->mUnitClass);
}

bool CountsForPlayer(const VHComplexUnit* owner, const VHUnit* target)
{
    // A target without a class does not count either, as its family is unknown.
    return owner != nullptr && owner->mPlayer != nullptr && target != nullptr &&
           target->mUnitClass != nullptr && target->mUnitClass->mFamily != kUncountedFamily;
}

int64_t ReloadTime(const VHComplexUnit* unit)
{
    // The upgrade's time replaces the class's whenever the unit has an upgrade.
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mReloadTime : unit->mUnitClass->mReloadTime;
}

bool IsMoving(const VHUnit* unit)
{
    // A unit without a complex part has no velocity here and counts as standing.
    return unit->mComplexUnit != nullptr && unit->mComplexUnit->mVelocity > 0.0f;
}

} // namespace

void VHAddPlayerAttackGoal(VHPlayer* player)
{
    if (player == nullptr)
        return;
    // Only the step from 0 to 1 changes the combat state. With two goals the count goes 0, 1, 2
    // and the state is set once, on the first.
    if (player->mAttackGoalCount++ == 0)
        player->SetCombatState(2);
}

void VHRemovePlayerAttackGoal(VHPlayer* player)
{
    // A count already at 0 stays there, so that a surplus removal can neither make it negative nor
    // set the state again.
    if (player == nullptr || player->mAttackGoalCount <= 0)
        return;
    // The state goes back only with the last goal: from 2 to 1 nothing happens, from 1 to 0 it is
    // set to 1.
    if (--player->mAttackGoalCount == 0)
        player->SetCombatState(1);
}

VHUGAttackUnit::VHUGAttackUnit(VHComplexUnit* owner, VHUnit* target, bool playerInitiated,
                               bool kept)
    : VHUnitGoal(kVHGoalAttackUnit, playerInitiated), mActualDestination(0.0f, 0.0f, 0.0f),
      mOwner(owner), mTarget(nullptr), mTargetTileX(kNoTile), mTargetTileY(kNoTile), mKept(kept)
{
    // The unit aimed at can differ from the one passed in; the destination below still uses the
    // tile of the one passed in.
    VHUnit* aimed = target;
    VHComplexUnit* const complex = target != nullptr ? target->mComplexUnit : nullptr;
    if (complex != nullptr) {
        if (CountsOnTarget(owner))
            ++complex->mAttackGoalCount;
        // A unit with further parts and no linked part of its own is swapped for the part that
        // VHGetAttackPart picks for this owner. Priests keep the whole unit as target, and so does
        // an owner for which no part is found.
        if (owner != nullptr && complex->mNextPart != nullptr && complex->mLinkedPart == nullptr &&
            !owner->mUnitClass->IsPriest()) {
            VHComplexUnit* const part = VHGetAttackPart(owner, complex);
            if (part != nullptr)
                aimed = part;
        }
    }
    // Has to come before UpdateTargetTile and CountsForPlayer, which both work on mTarget. The
    // initializer's null matters here, since VHSetCounted replaces what the pointer holds.
    VHSetCounted(mTarget, aimed);
    UpdateTargetTile();
    // Centre of the tile at ground level: tile (12, 7) gives (12.5, 7.5, 0). Without a target the
    // point stays at the origin.
    if (target != nullptr)
        mActualDestination.SetXYZ(static_cast<float>(target->mTileX) + 0.5f,
                                  static_cast<float>(target->mTileY) + 0.5f, 0.0f);
    if (CountsForPlayer(owner, mTarget)) {
        VHAddPlayerAttackGoal(owner->mPlayer);
        // Remembers that this goal was counted, so that the destructor takes back just what was
        // added, even if the target has changed to one that would not count.
        mCountedForPlayer = true;
    }
}

VHUGAttackUnit::~VHUGAttackUnit()
{
    // Goes by the flag instead of asking CountsForPlayer again, whose answer depends on the
    // present target.
    if (mCountedForPlayer && mOwner != nullptr)
        VHRemovePlayerAttackGoal(mOwner->mPlayer);
    if (mTarget != nullptr) {
        VHComplexUnit* const complex = mTarget->mComplexUnit;
        // The test for a positive count keeps the target's tally from falling below 0.
        if (complex != nullptr && CountsOnTarget(mOwner) && complex->mAttackGoalCount > 0)
            --complex->mAttackGoalCount;
        // Comes last, because the lines above still read the target and the goal gives up its hold
        // here.
        VHReleaseCounted(mTarget);
    }
}

void VHUGAttackUnit::GetDestination(VHComplexUnit* unit, GE3DPoint& point)
{
    // With the target gone the last planned point stands, so the unit still gets a usable
    // destination.
    if (mTarget == nullptr) {
        point = mActualDestination;
        return;
    }
    // The goal's owner is the attacker; the unit passed in stands in only when there is no owner.
    VHComplexUnit* const attacker = mOwner != nullptr ? mOwner : unit;
    // A moving target is met at a lead position, a standing one is attacked from a firing
    // position.
    if (IsMoving(mTarget))
        VHGetLeadPosition(attacker, mTarget, point);
    else
        VHGetFiringPosition(attacker, mTarget, point);
    // Storing the point keeps the checksum, the saved record and GetLocation in line with the
    // plan. Taking the tile anew makes the moved condition false until the target changes tile
    // again.
    SetLocation(point);
    UpdateTargetTile();
    // A unit of an active group has the group adjust the point once active groups plan orders.
}

VHUnitGoal* VHUGAttackUnit::Clone()
{
    // Goes through the constructor, so the copy takes its own hold on the target and adds its own
    // share to the tallies. Its destination and target tile are laid afresh from where the target
    // is now, and its path attempts are not copied.
    return new VHUGAttackUnit(mOwner, mTarget, mPlayerInitiated, mKept);
}

void VHUGAttackUnit::DumpOutOfSynch(std::FILE* file)
{
    sDumpOutOfSynch->Get<DumpFunction>()(this, file);
}

void VHUGAttackUnit::DumpOutOfSynchBody(VHUGAttackUnit* goal, std::FILE* file)
{
    const GE3DPoint& at = goal->mActualDestination;
    std::fprintf(file,
                 "VHUGAttackUnit::DumpOOSInformation - The Actual Destination is (%6.6f, %6.6f, "
                 "%6.6f)\n",
                 static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
    // Ids print as the 32-bit words they are, so that "no unit" reads ffffffff everywhere.
    const VHComplexUnit* const owner = goal->mOwner;
    const unsigned long ownerID =
        owner != nullptr ? static_cast<uint32_t>(owner->mUnitID) : kNoUnit;
    const char* const className =
        owner != nullptr && owner->mUnitClass != nullptr ? owner->mUnitClass->mName.GetText() : "";
    std::fprintf(file, "VHUGAttackUnit::DumpOOSInformation - The attacking unit #%08lx is a %s\n",
                 ownerID, className);
    const unsigned long targetID =
        goal->mTarget != nullptr ? static_cast<uint32_t>(goal->mTarget->mUnitID) : kNoUnit;
    std::fprintf(file, "VHUGAttackUnit::DumpOOSInformation - The target unit #%08lx\n", targetID);
    std::fprintf(file, "VHUGAttackUnit::DumpOOSInformation - The last known target X,Y(%ld, %ld)\n",
                 static_cast<long>(goal->mTargetTileX), static_cast<long>(goal->mTargetTileY));
}

int64_t VHUGAttackUnit::GetOutOfSynchChecksum()
{
    // Unsigned, so that overflow wraps. A missing owner or target adds 0, while a tile of -10000
    // wraps round and in effect takes 10000 off the sum.
    uint64_t sum = static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    sum += mOwner != nullptr ? static_cast<uint64_t>(mOwner->mUnitID) : 0;
    for (const float value : {mActualDestination.x, mActualDestination.y, mActualDestination.z})
        sum += static_cast<uint64_t>(static_cast<int64_t>(VHFloatBits(value)));
    sum += mTarget != nullptr ? static_cast<uint64_t>(mTarget->mUnitID) : 0;
    sum += static_cast<uint64_t>(mTargetTileX);
    sum += static_cast<uint64_t>(mTargetTileY);
    return static_cast<int64_t>(sum);
}

void VHUGAttackUnit::GetDebugLine(UWideString& text)
{
    text += "attack";
    // Shows the low 24 bits of the id: 0x05000012 prints as 18.
    if (mTarget != nullptr)
        VHAppendFormatted(
            text, " unit (uid %ld, hp %ld):", static_cast<long>(mTarget->mUnitID & 0xFFFFFF),
            static_cast<long>(mTarget->mHitPoints));
}

void VHUGAttackUnit::GetDebugText(UWideString& text)
{
    text += "Attack\n";
    if (mTarget == nullptr)
        return;
    const int64_t hitPoints = mTarget->mHitPoints;
    const int64_t maximum = mTarget->GetMaxHitPoints();
    // A maximum of 0 gives 0 percent instead of a division by zero; 45 of 60 hit points give
    // 75.00.
    const double percent =
        maximum != 0 ? 100.0 * static_cast<double>(hitPoints) / static_cast<double>(maximum) : 0.0;
    VHAppendFormatted(text, "Target Unit: %s at (%ld,%ld)\nTarget Health: %ld/%ld (%.2f%%)\n",
                      mTarget->mUnitClass != nullptr ? mTarget->mUnitClass->mName.GetText() : "",
                      static_cast<long>(mTarget->mTileX), static_cast<long>(mTarget->mTileY),
                      static_cast<long>(hitPoints), static_cast<long>(maximum), percent);
}

void VHUGAttackUnit::GetGoalLocation(GE3DPoint& point)
{
    // The point last planned or loaded, which a moving target may have left since.
    point = mActualDestination;
}

long VHUGAttackUnit::GetMaxPathAttempts()
{
    // Stays one above the attempts made, so the limit moves along with the count: 25 attempts give
    // 26. IsStillReachable holds the fixed bound for this goal.
    return static_cast<long>(mPathAttempts) + 1;
}

long VHUGAttackUnit::GetStartAction()
{
    return kVHActionCheckRange;
}

void VHUGAttackUnit::SetOwner(VHComplexUnit* unit)
{
    mOwner = unit;
}

void VHUGAttackUnit::Step(VHComplexUnit* unit)
{
    sStep->Get<StepFunction>()(this, unit);
}

void VHUGAttackUnit::StepBody(VHUGAttackUnit* goal, VHComplexUnit* unit)
{
    switch (unit->GetActionID()) {
    case kVHActionAttackEnemyUnit: VHFireAtAttackFrame(goal, unit); break;
    // The unit stands while it turns. The facing animation is set only if the unit does not face
    // the target yet and is not showing it already, so it is not set again on each step.
    case kVHActionFaceEnemyUnit:
        unit->mPhysicsAction = 1;
        if (goal->mTarget != nullptr &&
            !unit->mUnitClass->FacesTarget(unit, goal->mTarget, false) &&
            unit->mAnimation != kAnimationFace)
            unit->SetAnimation(kAnimationFace, false);
        unit->DropPath();
        break;
    // Only a gate target is aimed at anew; for other targets this action does nothing.
    case kVHActionChangeTargetForSpecialEnemy:
        if (goal->mTarget != nullptr && goal->mTarget->mUnitClass != nullptr &&
            goal->mTarget->mUnitClass->mCategory == kVHCategoryGate)
            goal->RetargetGatePart(unit);
        break;
    default: break;
    }
}

ESResult VHUGAttackUnit::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHUGAttackUnit::LoadBase>::Call(sLoadSlot, this, major, minor, file);
}

ESResult VHUGAttackUnit::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    // Read into locals of the same width as SaveBase writes, in its order: target, owner, tile x,
    // tile y. The members are set only once all four reads have succeeded.
    unsigned int target = 0;
    unsigned int owner = 0;
    int tileX = 0;
    int tileY = 0;
    if ((result = file.Read(target)) != keseOK || (result = file.Read(owner)) != keseOK ||
        (result = file.Read(tileX)) != keseOK || (result = file.Read(tileY)) != keseOK)
        return result;
    // Ids only: RepairPointers turns them into units through the world.
    mSavedTargetID = target;
    mSavedOwnerID = owner;
    mTargetTileX = tileX;
    mTargetTileY = tileY;
    // From minor version 231 on the record ends with the point the unit moves to: the goal's
    // checksum counts it, so a loaded game that laid it anew would sum differently from the game
    // that was saved until the unit planned again.
    mLoadedDestination = major != 0 || minor >= kVHAttackDestinationMinorVersion;
    // An older record ends here, and reading on would take in bytes that belong to whatever
    // follows. RepairPointers then lays the point from the tile.
    if (!mLoadedDestination)
        return keseOK;
    // Read as a whole first, so that a failure halfway leaves the destination as it was.
    float destination[3] = {};
    for (float& value : destination) {
        if ((result = file.Read(value)) != keseOK)
            return result;
    }
    mActualDestination.SetXYZ(destination[0], destination[1], destination[2]);
    return keseOK;
}

ESResult VHUGAttackUnit::RepairPointers(unsigned long, unsigned long)
{
    VHUnit* const target = mSavedTargetID != kNoUnit && gWorld != nullptr
                               ? static_cast<VHUnit*>(gWorld->GetUnit(mSavedTargetID))
                               : nullptr;
    // A goal whose target cannot be found is of no use: it lets go of both units and reports this
    // to the caller. A missing owner, further down, is accepted.
    if (target == nullptr) {
        mOwner = nullptr;
        VHReleaseCounted(mTarget);
        return keseNotFound;
    }
    VHSetCounted(mTarget, target);
    // A loaded tile of (0, 0) is taken as not recorded and replaced by the target's present one.
    // This has to happen before RebuildDestination, which works from the tile.
    if (mTargetTileX == 0 && mTargetTileY == 0)
        UpdateTargetTile();
    if (!mLoadedDestination)
        RebuildDestination();
    if (mSavedOwnerID == kNoUnit) {
        mOwner = nullptr;
        return keseOK;
    }
    VHUnit* const owner = static_cast<VHUnit*>(gWorld->GetUnit(mSavedOwnerID));
    mOwner = owner != nullptr ? owner->mComplexUnit : nullptr;
    // The loaded goal is counted for its player here, as owner and target are known only now. The
    // flag keeps a second call from counting it twice.
    if (!mCountedForPlayer && CountsForPlayer(mOwner, mTarget)) {
        VHAddPlayerAttackGoal(mOwner->mPlayer);
        mCountedForPlayer = true;
    }
    return keseOK;
}

void VHUGAttackUnit::RebuildDestination()
{
    // The record holds the target's last known tile, not the point the unit moves to: the goal
    // lays that point where a new goal lays it, on the tile's centre at ground level, the same
    // on every machine that reads the record. The next plan finds the firing position from it.
    mActualDestination.SetXYZ(static_cast<float>(mTargetTileX) + 0.5f,
                              static_cast<float>(mTargetTileY) + 0.5f, 0.0f);
}

void VHUGAttackUnit::Start(VHComplexUnit* unit)
{
    unit->StartAction(kVHActionInitialAttackState);
    // Follows StartAction, so that the class sees the action just started.
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

ESResult VHUGAttackUnit::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHUGAttackUnit::SaveBase>::Call(sSaveSlot, this, major, minor, file);
}

ESResult VHUGAttackUnit::SaveBase(unsigned long major, unsigned long minor, FSFile& file)
{
    // The order of the writes is the record's format, and LoadBase depends on it: base part,
    // target, owner, tile, destination. The destination is written whatever version is passed in.
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    // The target is saved while it has no hit points too: a unit's attack on a body left on the
    // map (a killed animal that stays to be gathered) goes on in the running game until its
    // script ends it, so a loaded game must keep the goal to go on alike.
    const unsigned int target =
        mTarget != nullptr ? static_cast<uint32_t>(mTarget->mUnitID) : kNoUnit;
    const unsigned int owner = mOwner != nullptr ? static_cast<uint32_t>(mOwner->mUnitID) : kNoUnit;
    const int tileX = static_cast<int>(mTargetTileX);
    const int tileY = static_cast<int>(mTargetTileY);
    if ((result = file.Write(target)) != keseOK || (result = file.Write(owner)) != keseOK ||
        (result = file.Write(tileX)) != keseOK || (result = file.Write(tileY)) != keseOK)
        return result;
    for (const float value : {mActualDestination.x, mActualDestination.y, mActualDestination.z}) {
        if ((result = file.Write(value)) != keseOK)
            return result;
    }
    return keseOK;
}

void VHUGAttackUnit::SetPathAttempts(long attempts)
{
    mPathAttempts = attempts;
}

bool VHUGAttackUnit::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionFunction>()(this, unit, condition);
}

bool VHUGAttackUnit::EvaluateConditionBody(VHUGAttackUnit* goal, VHComplexUnit* unit,
                                           unsigned long condition)
{
    VHUnit* const target = goal->mTarget;
    if (target == nullptr) {
        // Without a target the attack is over; every other question of the table is false.
        switch (condition) {
        case kEnemyUnitDestroyed:
        case kUnitNotOnMap: return true;
        // Listed one by one so that these questions are not passed on to the base. Even those that
        // concern the attacker alone, such as its range or reload, are false without a target.
        case kUnitInWeaponRange:
        case kEnemyUnitLeftLOS:
        case kEnemyUnitMoving:
        case kEnemyUnitNoLongerVisible:
        case kFacingEnemyUnit:
        case kEnemyUnitInsideFiringArch:
        case kReadyToFireAgain:
        case kUnitOnTileBorderingTarget:
        case kAttackerIsRangedUnit:
        case kEnemyUnitMoved:
        case kCeaseFire:
        case kEnemyIsBuilding:
        case kBlockedByWall:
        case kTargetIsNotDefensiveBuilding:
        case kTargetIsSpecialEnemy:
        case kEnemyUnitHasNotMovedOneTile:
        case kEnemyUnitReachable:
        case kEnemyUnitInLOS: return false;
        default: return goal->VHUnitGoal::EvaluateCondition(unit, condition);
        }
    }
    VHUnitClass* const unitClass = unit->mUnitClass;
    // The upgrade-aware range and the sight are taken once, as several conditions below weigh one
    // against the other.
    const float range = VHUUGetRange(unit);
    const float sight = VHUUGetClassLineOfSight(unit);
    switch (condition) {
    // A target off the map counts as destroyed even if it has hit points left.
    case kEnemyUnitDestroyed: return target->mHitPoints < 1 || target->mTileX == kNoTile;
    case kUnitInWeaponRange: return unit->IsInReach(target);
    case kUnitNotOnMap: return target->mTileX == kNoTile;
    case kEnemyUnitLeftLOS:
        // A weapon that reaches farther than the unit sees is not held to the unit's own sight:
        // the target is lost only when the unit's player no longer sees it. Otherwise squared
        // distances are compared, so with sight 6 a target at squared distance 40 has left (40 >
        // 36).
        if (range > sight)
            return !VHIsSeenBy(target, unit->mPlayer, false);
        return unit->DistanceSquaredToUnit(target) >
               static_cast<double>(sight) * static_cast<double>(sight);
    // A moving target that is still inside the firing arch does not count as moving, so the unit
    // can go on firing at it.
    case kEnemyUnitMoving: return IsMoving(target) && !unitClass->FacesTarget(unit, target, true);
    case kEnemyUnitNoLongerVisible:
        // For a computer player's unit that sees at least as far as it shoots, this is never true;
        // losing such a target is left to kEnemyUnitLeftLOS.
        if (unit->mPlayer != nullptr && !unit->mPlayer->IsHuman() && !(range > sight))
            return false;
        return !VHIsSeenBy(target, unit->mPlayer, false);
    // The last argument separates two questions: false asks whether the unit faces the target,
    // true whether the target lies inside the firing arch.
    case kFacingEnemyUnit: return unitClass->FacesTarget(unit, target, false);
    case kEnemyUnitInsideFiringArch: return unitClass->FacesTarget(unit, target, true);
    case kReadyToFireAgain: return unit->mReloadTimer >= ReloadTime(unit);
    case kUnitOnTileBorderingTarget: return unit->IsOnTileBorderingTarget(target);
    case kAttackerIsRangedUnit: return range > 1.0f;
    // Compared with the tile stored at the last plan or change of target, not with the previous
    // step. kEnemyUnitHasNotMovedOneTile is the exact opposite.
    case kEnemyUnitMoved:
        return target->mTileX != goal->mTargetTileX || target->mTileY != goal->mTargetTileY;
    case kCeaseFire: {
        VHPlayer* const own = unit->mPlayer;
        VHPlayer* const other = target->mPlayer;
        // Friendly means the same player, an attacker without a player, or players who are not
        // enemies. The null test stands before IsEnemyOf, which is called on that player.
        const bool friendly = other == own || own == nullptr || !own->IsEnemyOf(other);
        // A unit with a herd link never ceases fire on these grounds.
        return friendly && unit->mHerdLink == nullptr;
    }
    case kEnemyIsBuilding:
        return target->mUnitClass != nullptr && target->mUnitClass->mFamily == kBuildingFamily;
    case kBlockedByWall: {
        // Units that fire over walls are never blocked. The blocker and its tile are asked for
        // only because the call returns them; just the yes or no is used.
        if (VHUUCanFireOverWalls(unit))
            return false;
        VHUnit* blocker = nullptr;
        long x = 0;
        long y = 0;
        return VHIsLineToUnitBlocked(unit, target, &blocker, &x, &y);
    }
    case kTargetIsNotDefensiveBuilding:
        // Needs both a land building and an attack value of 0, so a target that is no building
        // gives false as well.
        return target->mUnitClass != nullptr && target->mUnitClass->IsLandBuilding() &&
               VHUUGetAttack(target) == 0.0f;
    case kTargetIsSpecialEnemy: return goal->IsGateClosed(unit);
    case kEnemyUnitHasNotMovedOneTile:
        return target->mTileX == goal->mTargetTileX && target->mTileY == goal->mTargetTileY;
    // More than a question: when the answer is no, the call can put the target on the unit's list
    // of ignored targets.
    case kEnemyUnitReachable: return goal->IsStillReachable(unit);
    // The target is not passed on: the question is about enemies around the unit, not about this
    // goal's target.
    case kEnemyUnitInLOS: return VHIsEnemyWithinRange(unit);
    default: return goal->VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

void VHUGAttackUnit::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    // The owner is looked at first, then the target by its complex part. Stored tile and
    // destination stay as they are, so a new target on another tile shows up as moved until the
    // next plan.
    if (oldUnit == mOwner)
        mOwner = newUnit;
    else if (mTarget != nullptr && oldUnit == mTarget->mComplexUnit)
        VHSetCounted(mTarget, static_cast<VHUnit*>(newUnit));
}

bool VHUGAttackUnit::Suits(VHUnit* unit)
{
    if (mTarget == nullptr || unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    VHPlayer* const own = unit->mPlayer;
    // A unit without a player has no enemies and never suits.
    if (mTarget->mPlayer == own || own == nullptr || !own->IsEnemyOf(mTarget->mPlayer))
        return false;
    const int64_t ammunition = unit->mUnitClass->mAmmoType;
    // A negative ammunition type has no damage factor to look up, so an enemy target is enough.
    if (ammunition < 0)
        return true;
    VHUnitClass* const targetClass = mTarget->mUnitClass;
    // The factor must be above 0: at 0 the unit's ammunition would do this family no damage, while
    // even 0.25 suits.
    return targetClass != nullptr && targetClass->CanBeAttacked() &&
           VHGetDamageFactor(targetClass->mFamily, ammunition, 1.0f) > 0.0f;
}

VHUnit* VHUGAttackUnit::GetTargetUnit() const
{
    // The goal keeps its hold; the caller gets a plain pointer without one of its own.
    return mTarget;
}

void VHUGAttackUnit::GetLocation(GE3DPoint& point) const
{
    point = mActualDestination;
}

void VHUGAttackUnit::SetLocation(const GE3DPoint& point)
{
    mActualDestination = point;
}

bool VHUGAttackUnit::SetTarget(VHUnit* target)
{
    return sSetTarget->Get<SetTargetFunction>()(this, target);
}

bool VHUGAttackUnit::SetTargetBody(VHUGAttackUnit* goal, VHUnit* target)
{
    // A null target skips the tests and is accepted: it clears the target, and the stored tile
    // becomes -10000.
    if (target != nullptr) {
        VHUnitClass* const targetClass = target->mUnitClass;
        const bool targetable = VHUUGetIsUnitClassTargetable(targetClass);
        // The weapon index must lie from 0 to kvhucwTotal - 1. A refusal leaves the former target
        // and its tile as they were.
        const bool armed = targetClass != nullptr && targetClass->mWeapon >= 0 &&
                           targetClass->mWeapon < kvhucwTotal;
        if (!targetable || !armed) {
            // Every machine meets the same target here: refusing keeps them in step.
            ES_QUIET_VERIFY(targetable);
            ES_QUIET_VERIFY(armed);
            return false;
        }
    }
    VHSetCounted(goal->mTarget, target);
    goal->UpdateTargetTile();
    return true;
}

void VHUGAttackUnit::RetargetGatePart(VHComplexUnit*)
{
    if (mTarget == nullptr || mTarget->mUnitClass == nullptr ||
        mTarget->mUnitClass->mCategory != kVHCategoryGate || mTarget->mComplexUnit == nullptr ||
        mOwner == nullptr)
        return;
    VHComplexUnit* const part = VHGetAttackPart(mOwner, mTarget->mComplexUnit);
    // Goes through SetTarget, not straight to the pointer, so that its tests and a replaced body
    // apply to the new part too. If no part is found, the present target stays.
    if (part != nullptr)
        SetTarget(part);
}

void VHUGAttackUnit::UpdateTargetTile()
{
    mTargetTileX = mTarget != nullptr ? mTarget->mTileX : kNoTile;
    mTargetTileY = mTarget != nullptr ? mTarget->mTileY : kNoTile;
}

bool VHUGAttackUnit::IsGateClosed(VHComplexUnit*)
{
    if (mTarget == nullptr || mTarget->mUnitClass == nullptr ||
        mTarget->mUnitClass->mCategory != kVHCategoryGate)
        return false;
    VHComplexUnit* const gate = mTarget->mComplexUnit;
    // A gate's side part is never special; the action below is read from the main part, whichever
    // other part is targeted.
    if (gate == nullptr || VHUCGate::IsSidePart(gate))
        return false;
    const VHComplexUnit* const root = VHGetMainPart(gate);
    return root->GetActionID() != kActionGateClosed;
}

bool VHUGAttackUnit::IsStillReachable(VHComplexUnit* unit)
{
    if (mTarget == nullptr)
        return false;
    VHComplexUnit* const complex = mTarget->mComplexUnit;
    // Only melee units have to get to the target itself; the others go straight on to the test
    // below.
    bool reachable = !unit->mUnitClass->mIsMelee || unit->CanReachUnit(mTarget);
    if (reachable && complex != nullptr) {
        // Filled by the call but not used here.
        U2DPoint<long> tile;
        reachable = VHIsAttackReachable(unit, complex, &tile);
    }
    // 25 attempts still pass, 26 do not. VHFireAtAttackFrame sets the count back to 0, so only
    // attempts since the unit last got to its fire step add up.
    reachable = reachable && mPathAttempts < kMaxReachAttempts;
    // Remembers the failure on the unit, once: a target already ignored is not added again, and
    // one without a complex part cannot be listed.
    if (!reachable && complex != nullptr && !unit->IsTargetIgnored(complex, true))
        unit->IgnoreTarget(complex);
    return reachable;
}

// The fire step of both attack goals: the unit stands, shows its attack animation and fires at the
// animation's fire frame, else waits out a reload.
void VHFireAtAttackFrame(VHUnitGoal* goal, VHComplexUnit* unit)
{
    unit->mPhysicsAction = 1;
    // The attack flag picks the animation only for units that fire over walls: flag 0 gives
    // animation 0, flag 1 gives animation 8. Other units use animation 0 whatever their flag.
    const long animation =
        VHUUCanFireOverWalls(unit) ? 8 * static_cast<long>(unit->mAttackFlag) : 0;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    // The fire frame is looked up in the upgrade's graphic if there is an upgrade; without one a
    // null graphic is passed.
    const long fireFrame =
        VHGetFireFrame(upgrade != nullptr ? upgrade->mGraphic : nullptr, animation);
    // Unit effects add the frame argument (-1: keep the frame) to SetAnimation.
    unit->SetAnimation(animation, false);
    // Compared after SetAnimation, so that the frame belongs to the attack animation and not to
    // the one shown before. Other frames do not fire.
    if (fireFrame == static_cast<long>(unit->mPhysicalModel.mFrame))
        unit->mUnitClass->FireShot(unit);
    else
        unit->mReloadTimer = ReloadTime(unit);
    unit->mTargetSearchTimer = 0;
    unit->DropPath();
    // Having come to fire shows that the target could be reached, so the attempts that
    // IsStillReachable limits start from 0.
    goal->SetPathAttempts(0);
}
