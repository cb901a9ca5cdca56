/*
 * Runs the goal that makes a unit cast a calamity. Step looks at the unit's current action and
 * places the marker, halts the unit for turning, or casts, while EvaluateCondition answers the
 * questions about range, facing and validity asked in between. The stored type is not a calamity
 * kind: FindClass resolves it afresh through the tech tree of the caster's owner each time a step
 * needs the class. The caster and the target are counted references, and a set target takes
 * precedence over the stored tile when aiming. After Load these references exist only as ids until
 * RepairPointers has run.
 */
#include "VHUGCastCalamity.h"

#include <cmath>

#include "FSFile.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUGGather.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoalRepair.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHUGCastCalamity: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// Registered during static initialisation. Code in this class calls the public wrappers at the end
// of the file instead of the Base bodies, so a replacement takes effect for internal callers too.
VHModOverridable* const sGetTargetLocationSlot =
    ModSlot<&VHUGCastCalamity::GetTargetLocationBase>::Add("VHUGCastCalamity::GetTargetLocation",
                                                           kVHOverridableSimulation);
VHModOverridable* const sEvaluateConditionSlot =
    ModSlot<&VHUGCastCalamity::EvaluateConditionBase>::Add("VHUGCastCalamity::EvaluateCondition",
                                                           kVHOverridableSimulation);

} // namespace

const char* const VHUGCastCalamity::sData = "VHUGCastCalamity-Data";

namespace {

// Save writes this id for a missing unit, and it equals the initial value of the loaded ids, so
// "no unit" survives a save and load.
constexpr uint32_t kNoUnitID = 0xFFFFFFFFu;
// Serves as the tile of an empty goal and, in EvaluateConditionBase, as the mark of a target that
// is no longer on the map.
constexpr int64_t kNoTile = -10000;
constexpr int64_t kNoCalamity = 100000;
// The range of a cast whose calamity has no class.
constexpr long kRangeWithoutClass = 1000;
// Casters of this unit set add their class record's range bonus to the calamity's range.
constexpr long kRangeBonusSet = 145;
// The statistic of calamities cast.
constexpr long kCastStatistic = 6;
// The calamity classes' target kinds.
constexpr long kTargetGlobal = 1;
constexpr long kTargetLocation = 2;
constexpr long kTargetUnit = 3;
constexpr long kTurnAnimation = 13;
constexpr long kCastAnimation = 11;

// A missing unit gives all ones instead of 0, so saves and dumps keep it apart from a unit whose
// id is 0.
uint32_t IDOf(const RTSUnit* unit)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : kNoUnitID;
}

GE3DPoint PositionOf(const VHUnit* unit)
{
    GE3DPoint point;
    if (unit != nullptr)
        unit->GetPosition(point);
    return point;
}

// The caster halts on the spot with the animation.
void Halt(VHComplexUnit* caster, long animation)
{
    caster->mPhysicsAction = 1;
    caster->SetAnimation(animation, -1, false);
    caster->DropPath();
}

} // namespace

VHUGCastCalamity::VHUGCastCalamity(VHComplexUnit* source, VHUnit* target, long tileX, long tileY,
                                   long calamityType, bool playerInitiated)
    : VHUnitGoal(kVHGoalCastCalamity, playerInitiated), mSourceUnit(nullptr), mTarget(nullptr),
      mTargetTileX(tileX), mTargetTileY(tileY), mCalamityType(calamityType)
{
    // Both pointers are set to null in the initialiser list first, so VHSetCounted never gets an
    // indeterminate old value.
    VHSetCounted(mSourceUnit, source);
    VHSetCounted(mTarget, target);
}

VHUGCastCalamity::VHUGCastCalamity(bool playerInitiated)
    : VHUnitGoal(kVHGoalCastCalamity, playerInitiated), mSourceUnit(nullptr), mTarget(nullptr),
      mTargetTileX(kNoTile), mTargetTileY(kNoTile), mCalamityType(kNoCalamity)
{}

VHUGCastCalamity::~VHUGCastCalamity()
{
    VHReleaseCounted(mSourceUnit);
    VHReleaseCounted(mTarget);
}

// The lookup goes from the caster to its player, that player's tech tree, the node of
// mCalamityType and the node's data; a null at any link gives false. The kind is written before
// the class is fetched, so it may have changed even when the result is false, and callers use it
// only after true. A true result also proves that the caster is not null.
bool VHUGCastCalamity::FindClass(const VHComplexUnit* caster, long& kind,
                                 VHCalamityClassInfo& info) const
{
    const VHPlayer* const owner = caster != nullptr ? caster->mPlayer : nullptr;
    VHTechTree* const tree = owner != nullptr ? owner->GetTechTree() : nullptr;
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(mCalamityType)) : nullptr;
    if (node == nullptr || node->mData == nullptr)
        return false;
    kind = static_cast<long>(node->mData->mCalamity);
    return VHSimulation().GetCalamityClass(kind, info);
}

// Uses the stored tile even when a target unit is set. Without a class nothing is placed.
void VHUGCastCalamity::Prepare(VHComplexUnit* caster)
{
    long kind = 0;
    VHCalamityClassInfo info;
    if (FindClass(caster, kind, info))
        VHSimulation().PlaceCalamity(kind, caster, static_cast<unsigned long>(mTargetTileX),
                                     static_cast<unsigned long>(mTargetTileY));
}

void VHUGCastCalamity::Cast(VHComplexUnit* caster)
{
    if (caster == nullptr)
        return;
    // Halting comes before the class lookup, so a caster whose type has no class still stops and
    // loses its path. The 6 replaces the 1 that Step stored just before.
    caster->mPhysicsAction = 6;
    caster->DropPath();
    long kind = 0;
    VHCalamityClassInfo info;
    if (!FindClass(caster, kind, info))
        return;
    // The calamity's source is the goal's own caster, while the owner, and later the power, come
    // from the unit passed in.
    const uint32_t source = IDOf(mSourceUnit);
    const long owner =
        caster->mPlayer != nullptr ? static_cast<long>(caster->mPlayer->mPlayerNumber) : 0;
    // Stays 0 for an unknown target kind or a unit calamity without a target, and 0 means below
    // that no power is taken.
    long made = 0;
    switch (info.mTargetKind) {
    case kTargetGlobal: made = VHSimulation().CreateGlobalCalamity(kind, source, owner); break;
    case kTargetLocation:
        made = VHSimulation().CreateLocationCalamity(kind, source, static_cast<long>(mTargetTileX),
                                                     static_cast<long>(mTargetTileY), owner);
        break;
    case kTargetUnit:
        // A unit calamity without its target has nothing to fall on.
        if (mTarget != nullptr)
            made = VHSimulation().CreateUnitCalamity(kind, source, IDOf(mTarget), owner);
        break;
    default: break;
    }
    // The statistic is updated whether or not a calamity was made; only the power depends on the
    // result.
    VHPlayer* const statistics = mSourceUnit != nullptr ? mSourceUnit->mPlayer : caster->mPlayer;
    if (statistics != nullptr)
        statistics->ResetStatistic(kCastStatistic, 1);
    if (made != 0)
        caster->mPower -= info.mCost;
}

// CanCastCalamityAt answers 0 when the cast is accepted, hence the comparison. The location is
// given by the tile; the point passed along is just the origin.
bool VHUGCastCalamity::CanCast(VHComplexUnit* caster)
{
    long kind = 0;
    VHCalamityClassInfo info;
    if (!FindClass(caster, kind, info))
        return false;
    GE3DPoint point(0.0f, 0.0f, 0.0f);
    return VHSimulation().CanCastCalamityAt(
               kind, caster, point, static_cast<unsigned long>(mTargetTileX),
               static_cast<unsigned long>(mTargetTileY), true, nullptr) == 0;
}

long VHUGCastCalamity::GetRange(VHComplexUnit* caster)
{
    long kind = 0;
    VHCalamityClassInfo info;
    if (!FindClass(caster, kind, info))
        return kRangeWithoutClass;
    long range = info.mRange;
    // The caster can be dereferenced without a check because FindClass fails for a null one.
    const VHUnitClass* const unitClass = caster->mUnitClass;
    const VHUnitClassUpgrade* const record = caster->mPlayerUnitClass;
    if (unitClass != nullptr && record != nullptr &&
        VHUnitSetContains(kRangeBonusSet, static_cast<unsigned long>(unitClass->mUnitType))) {
        // The bonus is what the owner's improvements added to the class's own range.
        const float bonus = record->mRange - unitClass->mRange;
        // With a calamity range of 12, a class range of 20 and a record range of 24, the bonus is
        // 4 and the result 16. Halves round away from zero, so a bonus of 2.5 adds 3.
        range += std::lround(bonus);
    }
    return range;
}

void VHUGCastCalamity::GetTargetLocationBase(GE3DPoint& point)
{
    if (mTarget != nullptr)
        point = PositionOf(mTarget);
    else if (mCalamityType == kVHCalamityKeepsAction && mSourceUnit != nullptr)
        point = PositionOf(mSourceUnit);
    else
        point = VHGetTileLocation(static_cast<long>(mTargetTileX), static_cast<long>(mTargetTileY));
    // Only the height changes. A caster cruising at 8 over a tile at height 2 aims at height 8, so
    // the range test sees no height difference once it flies at that altitude, instead of 6.
    if (mSourceUnit != nullptr && mSourceUnit->mCruiseAltitude > 0.0f)
        point.z = mSourceUnit->mCruiseAltitude;
}

// Unlike GetTargetLocation, this has no case for the caster itself and no altitude correction. The
// facing test uses it when there is no target unit.
void VHUGCastCalamity::GetGoalLocation(GE3DPoint& point)
{
    if (mTarget != nullptr)
        point = PositionOf(mTarget);
    else
        point = VHGetTileLocation(static_cast<long>(mTargetTileX), static_cast<long>(mTargetTileY));
}

// Goes through the overridable function, so movement and the range test work with the same point.
void VHUGCastCalamity::GetDestination(VHComplexUnit*, GE3DPoint& point)
{
    // A caster of an active group has the group adjust the point once active groups plan orders.
    GetTargetLocation(point);
}

// The copy takes its own references through the constructor. Ids still waiting for RepairPointers
// are not passed on, so a goal cloned before that step lacks its saved units.
VHUnitGoal* VHUGCastCalamity::Clone()
{
    return new VHUGCastCalamity(mSourceUnit, mTarget, static_cast<long>(mTargetTileX),
                                static_cast<long>(mTargetTileY), static_cast<long>(mCalamityType),
                                mPlayerInitiated);
}

long VHUGCastCalamity::GetStartAction()
{
    return kVHActionReacquireGoal;
}

void VHUGCastCalamity::SetOwner(VHComplexUnit* unit)
{
    VHSetCounted(mSourceUnit, unit);
}

// Nothing needs preparing here, since the work is done in Step as the actions come up.
void VHUGCastCalamity::Start(VHComplexUnit*) {}

bool VHUGCastCalamity::Suits(VHUnit*)
{
    return true;
}

long VHUGCastCalamity::GetCalamity() const
{
    return static_cast<long>(mCalamityType);
}

VHUnit* VHUGCastCalamity::GetTargetUnit() const
{
    return mTarget;
}

void VHUGCastCalamity::Step(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    switch (unit->GetActionID()) {
    case kVHActionFaceEnemyUnit: Halt(unit, kTurnAnimation); break;
    case kVHActionCastCalamity:
        // The animation is set before Cast, so it is requested even when Cast returns early for
        // want of a class.
        unit->mPhysicsAction = 1;
        unit->SetAnimation(kCastAnimation, -1, false);
        Cast(unit);
        break;
    case kVHActionCalamityPreCast: Prepare(unit); break;
    default: break;
    }
}

bool VHUGCastCalamity::EvaluateConditionBase(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    case kVHConditionEnemyUnitDestroyed:
        // A goal without a target unit answers false, so a cast on a tile or on the world never
        // counts its target as destroyed.
        return mTarget != nullptr && (mTarget->mHitPoints == 0 || mTarget->mTileX == kNoTile);
    case kVHConditionUnitInWeaponRange: {
        if (unit == nullptr)
            return false;
        double distance = 0.0;
        if (mTarget != nullptr) {
            distance = unit->DistanceSquaredToUnit(mTarget);
        } else {
            GE3DPoint at;
            GetTargetLocation(at);
            const GE3DPoint from = PositionOf(unit);
            const double dx = static_cast<double>(at.x) - static_cast<double>(from.x);
            const double dy = static_cast<double>(at.y) - static_cast<double>(from.y);
            const double dz = static_cast<double>(at.z) - static_cast<double>(from.z);
            distance = dx * dx + dy * dy + dz * dz;
        }
        // Held in 64 bits so that the square is computed in 64 bits. Squares are compared to avoid
        // a root: with range 12, a target 3 and 4 tiles away gives 25 against 144, and a distance
        // of exactly 12 still counts as in range.
        const int64_t range = GetRange(unit);
        return distance <= static_cast<double>(range * range);
    }
    case kVHConditionFacingEnemyUnit: {
        // The unit's class performs both facing tests, so a unit without one cannot be facing
        // anything.
        if (unit == nullptr || unit->mUnitClass == nullptr)
            return false;
        if (mTarget != nullptr)
            return unit->mUnitClass->FacesTarget(unit, mTarget, false);
        GE3DPoint point;
        GetGoalLocation(point);
        return unit->mUnitClass->FacesPoint(unit, point, false);
    }
    case kVHConditionCalamityTargetStillValid: return unit != nullptr && CanCast(unit);
    default: return VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

// Compares through GetComplexUnit because the target is held as a plain VHUnit. If the new unit is
// null the target is cleared, and the goal falls back on its tile.
void VHUGCastCalamity::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    if (oldUnit == nullptr || mTarget == nullptr || mTarget->GetComplexUnit() != oldUnit)
        return;
    VHSetCounted(mTarget, static_cast<VHUnit*>(newUnit));
}

ESResult VHUGCastCalamity::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    // The order and widths here must match the reads in Load. Units go out as ids, and the 64-bit
    // tile and type fields are written as 32-bit values.
    out.U32(IDOf(mSourceUnit));
    out.U32(IDOf(mTarget));
    out.I32(mTargetTileX);
    out.I32(mTargetTileY);
    out.I32(mCalamityType);
    return out.Result();
}

ESResult VHUGCastCalamity::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    // Everything is read into locals first, so a failed read leaves this class's own fields as
    // they were, although the base part has already been loaded.
    const uint32_t source = in.U32();
    const uint32_t target = in.U32();
    const int32_t tileX = in.I32();
    const int32_t tileY = in.I32();
    const int32_t type = in.I32();
    if (!in.Ok())
        return in.Result();
    mLoadedSourceID = source;
    mLoadedTargetID = target;
    mTargetTileX = tileX;
    mTargetTileY = tileY;
    mCalamityType = type;
    return keseOK;
}

ESResult VHUGCastCalamity::RepairPointers(unsigned long, unsigned long)
{
    VHComplexUnit* const source = VHGoalComplexUnitOfID(mLoadedSourceID);
    // Copied out because both stored ids are cleared before the target is looked up. The ids are
    // therefore good for one call after each Load.
    const uint32_t targetID = mLoadedTargetID;
    mLoadedSourceID = kNoUnitID;
    mLoadedTargetID = kNoUnitID;
    VHSetCounted(mSourceUnit, source);
    // Without a caster the goal is useless, so the target reference is given up too and the caller
    // is told. A missing target still returns keseOK.
    if (source == nullptr) {
        VHReleaseCounted(mTarget);
        return keseNotFound;
    }
    VHUnit* const target = targetID != kNoUnitID && gWorld != nullptr
                               ? static_cast<VHUnit*>(gWorld->GetUnit(targetID))
                               : nullptr;
    VHSetCounted(mTarget, target);
    return keseOK;
}

void VHUGCastCalamity::DumpOutOfSynch(std::FILE* file)
{
    // A missing unit appears as ffffffff here, while the checksum counts it as 0.
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGCastCalamity Source Unit ID #%08lx\n",
                 static_cast<unsigned long>(IDOf(mSourceUnit)));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGCastCalamity Target Unit ID #%08lx\n",
                 static_cast<unsigned long>(IDOf(mTarget)));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGCastCalamity Tile X: %ld\n",
                 static_cast<long>(mTargetTileX));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGCastCalamity Tile Y: %ld\n",
                 static_cast<long>(mTargetTileY));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGCastCalamity Calamity Type: %ld\n",
                 static_cast<long>(mCalamityType));
}

int64_t VHUGCastCalamity::GetOutOfSynchChecksum()
{
    const uint64_t source = mSourceUnit != nullptr ? IDOf(mSourceUnit) : 0u;
    const uint64_t target = mTarget != nullptr ? IDOf(mTarget) : 0u;
    // The sum is unsigned so that negative values, such as the off-map tile, wrap in a defined
    // way. Caster 5, no target, tile (10,20) and type 300 give 335 plus the base checksum.
    return static_cast<int64_t>(source + target + static_cast<uint64_t>(mTargetTileX) +
                                static_cast<uint64_t>(mTargetTileY) +
                                static_cast<uint64_t>(mCalamityType) +
                                static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum()));
}

void VHUGCastCalamity::GetDebugLine(UWideString& text)
{
    // A goal without a caster shows -1 for it, as for a missing target.
    VHAppendFormatted(text, "cc: %ld,%ld,%ld,%ld,%ld",
                      mSourceUnit != nullptr ? static_cast<long>(IDOf(mSourceUnit)) : -1L,
                      mTarget != nullptr ? static_cast<long>(IDOf(mTarget)) : -1L,
                      static_cast<long>(mTargetTileX), static_cast<long>(mTargetTileY),
                      static_cast<long>(mCalamityType));
}

void VHUGCastCalamity::GetDebugText(UWideString& text)
{
    text += "Casting Calamity";
    if (mTarget != nullptr)
        VHAppendFormatted(text, "Cast On Unit: %s\n",
                          mTarget->mUnitClass != nullptr ? mTarget->mUnitClass->mName.GetText()
                                                         : "");
    // The tile is shown for a cast on a unit as well, after the target's name.
    VHAppendFormatted(text, "Calamity Location/Type: (%ld,%ld) - Type:%ld",
                      static_cast<long>(mTargetTileX), static_cast<long>(mTargetTileY),
                      static_cast<long>(mCalamityType));
}

void VHUGCastCalamity::GetTargetLocation(GE3DPoint& point)
{
    ModSlot<&VHUGCastCalamity::GetTargetLocationBase>::Call(sGetTargetLocationSlot, this, point);
}

// The fallback for conditions not handled here sits in the Base body, so a replacement that does
// not call that body has to answer those conditions itself.
bool VHUGCastCalamity::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return ModSlot<&VHUGCastCalamity::EvaluateConditionBase>::Call(sEvaluateConditionSlot, this,
                                                                   unit, condition);
}
