/*
 * Carries a builder through putting up or mending one building. Step runs the entry work of the
 * builder's current action, EvaluateCondition answers the script's questions about the site, and
 * Work applies one tick of labour. A tick joins the builder count kept on the site's main part,
 * takes its size from ComputeBuildAmount, settles payment and raises the hit points;
 * FinishBuilding, asked as a condition, then completes the site. That count is shared by the goals
 * working on the same site, so a goal that joined it has to leave it exactly once, through
 * LeaveBuilderCount. A loaded goal holds just a unit id until RepairPointers finds the target and
 * rebuilds the values derived from it.
 */
#include "VHUGBuildRepair.h"

#include <cmath>
#include <cstring>
#include <string>

#include "FSFile.h"
#include "SESoundManager.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHDataPreLoading.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCGate.h"
#include "VHUGGather.h"
#include "VHUGLocation.h"
#include "VHUUGathering.h"
#include "VHUUPlacement.h"
#include "VHUURanges.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

const char* const VHUGBuildRepair::sData = "VHUGBuildRepair-Data";

namespace {

// Get is told the function type at the call, so each typedef has to match the signature of the
// static body registered below.
typedef void (*StartFunction)(VHUGBuildRepair*, VHComplexUnit*);
typedef bool (*ConditionFunction)(VHUGBuildRepair*, VHComplexUnit*, unsigned long);
typedef bool (*FinishFunction)(VHUGBuildRepair*, VHComplexUnit*);

VHModOverridable* const sStart = gVHModOverridables.Add(
    "VHUGBuildRepair::Start", kVHOverridableSimulation, &VHUGBuildRepair::StartBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUGBuildRepair::EvaluateCondition", kVHOverridableSimulation,
                           &VHUGBuildRepair::EvaluateConditionBody);
VHModOverridable* const sFinishBuilding =
    gVHModOverridables.Add("VHUGBuildRepair::FinishBuilding", kVHOverridableSimulation,
                           &VHUGBuildRepair::FinishBuildingBody);

// Written by Save when the goal has no target; RepairPointers takes it as "no unit" and does not
// look it up.
constexpr uint32_t kNoUnitID = 0xFFFFFFFFu;
// Goals on these two unit types answer kVHConditionGoalIsBuild with true even while they are
// repairs.
constexpr long kUnitTypeRepairIsBuild1 = 52;
constexpr long kUnitTypeRepairIsBuild2 = 698;
constexpr long kCategoryMiningBuilding = 24;
// Passed wherever a price is asked, paid or refunded, so that payment and refund look at the same
// cost entry.
constexpr long kProducerBuilder = 32;
constexpr int64_t kRepairWorkInterval = 1000;
constexpr unsigned long kLastMinorWithoutCount = 76;
constexpr const char* kWonderStartedDefault = "%s has begun construction of %s.";

// Gives the raw bits of a float, so that the checksum notices a difference in the last bit, which
// a conversion to an integer would drop. 1.0f gives 1065353216.
int32_t Bits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Looks up the shared class of a unit type. Types below zero or past the end of the table give
// null, which callers have to handle.
VHUnitClass* TableClass(int64_t unitType)
{
    if (unitType < 0 || static_cast<uint64_t>(unitType) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[unitType];
}

// Tells whether the lowest build flag is set. For such classes Work takes the whole price at the
// first tick, and units standing on the site are not asked to step aside.
bool PaysOnStart(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && (unitClass->mBuildFlags & 1) != 0;
}

VHPlayer* OwnerOf(const VHUnit* unit)
{
    return unit != nullptr ? static_cast<VHPlayer*>(unit->mPlayer) : nullptr;
}

bool HasInstantBuild(const VHComplexUnit* builder)
{
    const VHPlayer* const owner = OwnerOf(builder);
    return owner != nullptr && owner->mInstantBuild;
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

// The builder's per-player work interval (ms), and the work interval of a tick on a site.
int64_t WorkInterval(const VHComplexUnit* builder)
{
    return builder->mPlayerUnitClass != nullptr ? builder->mPlayerUnitClass->mWorkRate : 0;
}

// A complete site is worked at the fixed repair interval, whoever the builder is; an unfinished
// one at the builder's own work rate, which upgrades of its player class may change.
int64_t TickInterval(const VHComplexUnit* builder, const VHComplexUnit* site)
{
    return site != nullptr && site->mIsComplete ? kRepairWorkInterval : WorkInterval(builder);
}

// Scales the build time of the site's technology; without a player class the time stays as it is.
float BuildTimeFactor(const VHComplexUnit* site)
{
    return site != nullptr && site->mPlayerUnitClass != nullptr
               ? site->mPlayerUnitClass->mUpgradeFactor1
               : 1.0f;
}

long NodeBuildTime(const VHTechTreeNode* node)
{
    return node != nullptr ? node->GetBuildTime() : 0;
}

// The halt of a builder at the site: it stands still with its least speed ready.
void StopMoving(VHComplexUnit* builder, int64_t physicsAction)
{
    builder->mPhysicsAction = physicsAction;
    builder->mVelocity = 0.0f;
    const float least = builder->mPlayerUnitClass != nullptr
                            ? builder->mPlayerUnitClass->mMinAccelerationOrVelocity
                            : 0.0f;
    // A negative or missing least speed becomes 0, so the step value is never below zero.
    builder->mStepValue = least > 0.0f ? least : 0.0f;
    builder->mAngularVelocity = GEOrientation();
}

// Counts the printf directives of a format: "%s" and any other ("%%" is none).
void CountDirectives(const char* format, long& strings, long& others)
{
    strings = 0;
    others = 0;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%')
            continue;
        // Both characters of "%%" are skipped, so that the second one cannot start a directive:
        // "%%s" is a percent sign and a plain s.
        if (c[1] == '%') {
            ++c;
        } else if (c[1] == 's') {
            ++strings;
            ++c;
        } else {
            // A lone "%" at the end of the text also lands here, so such a format is refused by
            // VHFormatWonderStarted.
            ++others;
        }
    }
}

} // namespace

// Rounds up to a whole number: 2.3 is first rounded to 2, found to be below the value and raised
// to 3, while 2.7 gives 3 at once. Whatever does not fit 32 bits yields INT32_MIN.
int32_t VHRoundUp(double value)
{
    constexpr double kLow = -2147483648.0;
    constexpr double kHigh = 2147483648.0;
    // Written as a negated range test so that NaN, which fails both comparisons, is turned away
    // too.
    if (!(value >= kLow && value < kHigh))
        return INT32_MIN;
    const double nearest = std::nearbyint(value);
    // A value just under the upper bound can still round onto it: 2147483647.6 becomes 2147483648,
    // which no int32_t holds.
    if (!(nearest < kHigh))
        return INT32_MIN;
    int64_t rounded = static_cast<int64_t>(nearest);
    if (nearest < value)
        ++rounded;
    return rounded > INT32_MAX ? INT32_MIN : static_cast<int32_t>(rounded);
}

// Puts the two names into a translated format. Neither name may be null, as both are appended as C
// strings.
UWideString VHFormatWonderStarted(const char* format, const char* owner, const char* building)
{
    long strings = 0;
    long others = 0;
    if (format != nullptr)
        CountDirectives(format, strings, others);
    // A format is used only if it has exactly two "%s" and no other directive; a null, damaged or
    // differently built text falls back to the English default, so both names always appear.
    const char* const used = (strings == 2 && others == 0) ? format : kWonderStartedDefault;
    // Filled by hand, so that no text reaches printf as a format.
    std::string out;
    long filled = 0;
    for (const char* c = used; *c != '\0'; ++c) {
        if (c[0] == '%' && c[1] == '%') {
            out += '%';
            ++c;
        } else if (c[0] == '%' && c[1] == 's') {
            // The first "%s" takes the owner and the second the building, so a translation cannot
            // swap their order.
            out += filled == 0 ? owner : building;
            ++filled;
            ++c;
        } else {
            out += *c;
        }
    }
    return UWideString(out.c_str());
}

VHUGBuildRepair::VHUGBuildRepair(VHPlayer* player, VHUnit* target, bool playerInitiated)
    : VHUnitGoal(kVHGoalBuildRepair, playerInitiated), mPlayer(player), mTarget(nullptr),
      mTargetClass(nullptr), mTechTreeNode(nullptr), mTechTreeID(kVHNoTechTreeID), mTargetType(0),
      mTargetScale(0), mFirstTickAmount(0), mConstructionWorkerCountIncremented(false),
      mFirstTickAdjustmentMade(false), mIsRepair(false), mLoadedTargetID(kNoUnitID)
{
    mTargetLocation.SetXYZ(0.0f, 0.0f, 0.0f);
    mTargetCenter.SetXYZ(0.0f, 0.0f, 0.0f);
    // A goal without a target is allowed, and the loader needs it: the location stays at zero,
    // which GetDestination and CancelFoundation read as "not set".
    if (target == nullptr)
        return;
    // Whichever part of a multi-part building was picked, the goal aims at its main part, because
    // hit points, builder count and payment are kept there.
    VHUnit* main = target;
    if (target->mComplexUnit != nullptr)
        main = VHGetMainPart(target->mComplexUnit);
    // The target is counted, so after the initializer it changes only through VHSetCounted. It
    // must be set before TakeTargetValues, which reads it without a null test.
    VHSetCounted(mTarget, main);
    TakeTargetValues();
    const VHComplexUnit* const site = mTarget->mComplexUnit;
    // Anything not yet complete is a build. A farm also counts as a build when it is complete, so
    // work on it is not charged by the share as a repair is.
    mIsRepair = mTarget->mSortLink != nullptr && site != nullptr && site->mIsComplete &&
                mTargetType != kVHUnitTypeFarm;
}

VHUGBuildRepair::~VHUGBuildRepair()
{
    // Has to come before the release: the count lives on the site, which is reached through
    // mTarget.
    LeaveBuilderCount();
    VHReleaseCounted(mTarget);
}

// Derives class, type, technology, scale and location from mTarget, which must not be null.
// mPlayer has to be set beforehand too, since the technology node comes from that player's tree;
// without a tree the node stays null and its build time counts as 0.
void VHUGBuildRepair::TakeTargetValues()
{
    mTargetClass = mTarget->mUnitClass;
    mTargetType = mTargetClass != nullptr ? mTargetClass->mUnitType : 0;
    // The technology is read from the shared class table by unit type and not from the target's
    // own class; a type outside the table gives kVHNoTechTreeID.
    const VHUnitClass* const tableClass = TableClass(mTargetType);
    mTechTreeID = tableClass != nullptr ? tableClass->mTechnology : kVHNoTechTreeID;
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    mTechTreeNode = tree != nullptr ? tree->Get(static_cast<long>(mTechTreeID)) : nullptr;
    mTargetScale = mTargetClass != nullptr ? mTargetClass->mTileSize : 0;
    GE3DPoint location;
    if (mTarget->mComplexUnit != nullptr)
        mTarget->mComplexUnit->GetPosition(location);
    else
        location.SetXYZ(static_cast<float>(mTarget->mTileX) + 0.5f,
                        static_cast<float>(mTarget->mTileY) + 0.5f, 0.0f);
    mTargetLocation.SetXYZ(location.x, location.y, 0.0f);
    UpdateTargetCenter();
}

// Takes this goal out of the site's builder count. The flag makes repeated calls harmless, so both
// FinishBuildingBody and the destructor may call it.
void VHUGBuildRepair::LeaveBuilderCount()
{
    if (!mConstructionWorkerCountIncremented)
        return;
    // Cleared even if the site is gone, since there is then no count left to correct.
    mConstructionWorkerCountIncremented = false;
    VHComplexUnit* const site = GetMainSite();
    if (site != nullptr && site->mBuilderCount > 0)
        --site->mBuilderCount;
}

// The part the goal aims at, which for a gate may be a side part after RetargetGatePart. Null if
// the target is gone or is no complex unit.
VHComplexUnit* VHUGBuildRepair::GetSite() const
{
    return mTarget != nullptr ? mTarget->mComplexUnit : nullptr;
}

// The part that carries hit points, builder count and payment for the whole building. Work and its
// helpers use this one, so that builders aimed at different parts share one state.
VHComplexUnit* VHUGBuildRepair::GetMainSite() const
{
    VHComplexUnit* const site = GetSite();
    return site != nullptr ? VHGetMainPart(site) : nullptr;
}

void VHUGBuildRepair::SetTargetLocation(const GE2DPoint& point)
{
    mTargetLocation.SetXYZ(point.x, point.y, 0.0f);
    UpdateTargetCenter();
}

// Shifts the location by half the target's scale on both axes: location (10.5, 20.5) with scale 3
// gives the center (12, 22). It must follow each change of mTargetLocation, or the visibility
// condition measures from the old place.
void VHUGBuildRepair::UpdateTargetCenter()
{
    const double half = static_cast<double>(mTargetScale) * 0.5;
    mTargetCenter.x = static_cast<float>(static_cast<double>(mTargetLocation.x) + half);
    mTargetCenter.y = static_cast<float>(static_cast<double>(mTargetLocation.y) + half);
}

// Chooses where the builder walks. This also changes the goal: a free tile found at the site
// becomes the new target location and moves the center with it, so later distance tests refer to
// that tile.
void VHUGBuildRepair::GetDestination(VHComplexUnit* builder, GE3DPoint& point)
{
    VHComplexUnit* const site = GetSite();
    if (mTarget == nullptr || site == nullptr) {
        // Without a site the last known location serves; an x of zero means none was ever set, and
        // the builder is sent to where it already stands.
        if (mTargetLocation.x > 0.0f)
            point = mTargetLocation;
        else
            builder->GetPosition(point);
        return;
    }
    if (VHFindNextFreeTile(builder, site, point)) {
        mTargetLocation.SetXYZ(point.x, point.y, 0.0f);
        UpdateTargetCenter();
    } else {
        site->GetPosition(point);
    }
    // Group movement adjusts the point once active groups plan their members' places.
}

// The copy is built anew from the target, so repair or build is decided again from its present
// state. It starts outside the builder count, and deleting it therefore leaves the count alone.
VHUnitGoal* VHUGBuildRepair::Clone()
{
    return new VHUGBuildRepair(mPlayer, mTarget, mPlayerInitiated);
}

void VHUGBuildRepair::DumpOutOfSynch(std::FILE* file)
{
    std::fprintf(file,
                 "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Location (%6.6f, %6.6f, %6.6f)\n",
                 static_cast<double>(mTargetLocation.x), static_cast<double>(mTargetLocation.y),
                 static_cast<double>(mTargetLocation.z));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Center (%6.6f, %6.6f, %6.6f)\n",
                 static_cast<double>(mTargetCenter.x), static_cast<double>(mTargetCenter.y),
                 static_cast<double>(mTargetCenter.z));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Player Number %ld\n",
                 mPlayer != nullptr ? static_cast<long>(mPlayer->mPlayerNumber) : -1L);
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Unit ID #%08lx\n",
                 mTarget != nullptr ? static_cast<unsigned long>(mTarget->mUnitID)
                                    : static_cast<unsigned long>(-1L));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Class %ld\n",
                 mTargetClass != nullptr ? static_cast<long>(mTargetClass->mUnitType) : -1L);
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Tech Tree Node ID %ld\n",
                 mTechTreeNode != nullptr ? mTechTreeNode->GetID() : -1L);
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Tech Tree ID %ld\n",
                 static_cast<long>(mTechTreeID));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Type %ld\n",
                 static_cast<long>(mTargetType));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Scale %ld\n",
                 static_cast<long>(mTargetScale));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Amount added to First Tick %ld\n",
                 static_cast<long>(mFirstTickAmount));
    std::fprintf(file,
                 "OUT OF SYNCH DUMP:  VHUGBuildRepair Construction Worker Count Incremented Flag "
                 "Value %d\n",
                 static_cast<int>(mConstructionWorkerCountIncremented));
    std::fprintf(file,
                 "OUT OF SYNCH DUMP:  VHUGBuildRepair First Tick Adjustment Made Flag Value %d\n",
                 static_cast<int>(mFirstTickAdjustmentMade));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGBuildRepair Is Repair Flag Value %d\n",
                 static_cast<int>(mIsRepair));
    VHUnitGoal::DumpOutOfSynch(file);
}

// Sums the goal's state for comparison between machines. Units and players enter by number, never
// by address, as addresses differ between machines. The sum is unsigned so that overflow wraps in
// a defined way.
int64_t VHUGBuildRepair::GetOutOfSynchChecksum()
{
    uint64_t sum = 0;
    for (const float value : {mTargetLocation.x, mTargetLocation.y, mTargetLocation.z,
                              mTargetCenter.x, mTargetCenter.y})
        sum += static_cast<uint64_t>(static_cast<int64_t>(Bits(value)));
    sum += static_cast<uint64_t>(mPlayer != nullptr ? mPlayer->mPlayerNumber : 0);
    sum += mTarget != nullptr ? static_cast<uint64_t>(mTarget->mUnitID) : 0;
    sum += static_cast<uint64_t>(mTechTreeID) + static_cast<uint64_t>(mTargetType) +
           static_cast<uint64_t>(mTargetScale) + static_cast<uint64_t>(mFirstTickAmount);
    sum += static_cast<uint64_t>(mTargetClass != nullptr ? mTargetClass->mUnitType : 0);
    sum += static_cast<uint64_t>(mConstructionWorkerCountIncremented) +
           static_cast<uint64_t>(mFirstTickAdjustmentMade) + static_cast<uint64_t>(mIsRepair);
    sum += static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    sum += static_cast<uint64_t>(
        static_cast<int64_t>(mTechTreeNode != nullptr ? mTechTreeNode->GetID() : 0));
    return static_cast<int64_t>(sum);
}

void VHUGBuildRepair::GetDebugLine(UWideString& text)
{
    VHAppendFormatted(
        text, "build at %ld,%ld, obj %ld (%s):", static_cast<long>(std::floor(mTargetLocation.x)),
        static_cast<long>(std::floor(mTargetLocation.y)), static_cast<long>(mTargetType),
        mConstructionWorkerCountIncremented ? "true" : "false");
}

void VHUGBuildRepair::GetDebugText(UWideString& text)
{
    const char* const name = mTarget != nullptr && mTarget->mUnitClass != nullptr
                                 ? mTarget->mUnitClass->mName.GetText()
                                 : "None";
    VHAppendFormatted(text,
                      "BuildRepair: at %ld,%ld\nObject:%s\nConstructionWorkerCountIncremented:%s\n",
                      static_cast<long>(std::floor(mTargetLocation.x)),
                      static_cast<long>(std::floor(mTargetLocation.y)), name,
                      mConstructionWorkerCountIncremented ? "true" : "false");
}

void VHUGBuildRepair::GetGoalLocation(GE3DPoint& point)
{
    point = mTargetLocation;
}

long VHUGBuildRepair::GetStartAction()
{
    return kVHActionMoveToRepairSite;
}

void VHUGBuildRepair::Step(VHComplexUnit* builder)
{
    // A builder without an action gives 0 and falls through to the default.
    const int64_t action = builder->mAction != nullptr ? builder->GetActionID() : 0;
    switch (action) {
    case kVHActionRepairBuilding: BeginBuilding(builder); break;
    case kVHActionWaitForBuildSiteToClear: BeginRepair(builder); break;
    // Deletes this goal, so nothing after the call may touch a member.
    case kVHActionConvertToLocationGoal: CancelFoundation(builder); break;
    case kVHActionTaskSmartCitizen: {
        // Only builders of human players look for further work here.
        const VHPlayer* const owner = OwnerOf(builder);
        if (owner != nullptr && owner->IsHuman())
            FindNextWork(builder);
        break;
    }
    case kVHActionInsufficientResources: AddBuildEvent(); break;
    case kVHActionChangeTargetForSpecialRepair: RetargetGatePart(builder); break;
    case kVHActionMoveToRepairSite: builder->mPhysicsAction = 0; break;
    default: break;
    }
}

// Entry into the working action: the builder faces the target, unloads if it can, has its timers
// set and comes to a halt. No hit points are added here; that is left to Work.
void VHUGBuildRepair::BeginBuilding(VHComplexUnit* builder)
{
    VHComplexUnit* const site = GetSite();
    builder->PlayEffect(mTechTreeID);
    if (mTarget != nullptr)
        builder->FaceTarget(mTarget);
    builder->SetAnimation(1, false);
    // A builder that carries something hands it in first, provided the building is complete, still
    // stands and accepts that resource.
    if (site != nullptr && builder->mResourceAmount >= 1 && site->mHitPoints >= 1 &&
        site->mIsComplete &&
        site->CanTake(builder, static_cast<unsigned long>(builder->mResourceType)))
        VHDepositLoad(builder, site);
    builder->mWorkTimer = TickInterval(builder, site);
    if (HasInstantBuild(builder)) {
        builder->mTimeLeft = 1;
    } else if (mTarget != nullptr) {
        const int64_t max = mTarget->GetMaxHitPoints();
        // The time left is the missing share of the hit points times the build time: 250 of 1000
        // hit points and a build time of 60000 give 0.75 * 60000 = 45000.
        const double left =
            max > 0 ? static_cast<double>(max - mTarget->mHitPoints) / static_cast<double>(max)
                    : 0.0;
        builder->mTimeLeft = static_cast<int64_t>(
            std::nearbyint(left * static_cast<double>(NodeBuildTime(mTechTreeNode))));
    }
    builder->DropPath();
    StopMoving(builder, 6);
}

// Entry into the wait for a clear site. It repairs nothing itself: it halts the builder and,
// unless the class pays on start, asks units on the footprint to step aside.
void VHUGBuildRepair::BeginRepair(VHComplexUnit* builder)
{
    StopMoving(builder, 3);
    builder->SetAnimation(7, false);
    if (mTarget != nullptr && !PaysOnStart(mTarget->mUnitClass)) {
        U2DPoint<long> tile(static_cast<long>(mTarget->mTileX), static_cast<long>(mTarget->mTileY));
        VHStepAsideFromSite(mTarget, mTarget->mUnitClass, OwnerOf(mTarget), tile, false);
    }
}

// One tick of work on the main part. At full hit points or during a cinematic nothing is paid or
// raised, but the work timer is still set again.
void VHUGBuildRepair::Work(VHComplexUnit* builder)
{
    if (mTarget == nullptr)
        return;
    VHComplexUnit* const site = GetMainSite();
    if (site == nullptr)
        return;
    const int64_t max = site->GetMaxHitPoints();
    VHPlayer* const owner = OwnerOf(builder);
    const bool cinematic = gWorld != nullptr && gWorld->mInCinematic;
    if (site->mHitPoints < max && !cinematic) {
        // The builder must be counted before ComputeBuildAmount runs, which shares the work by
        // this count and then sets the flag. Without the flag the same builder would be added at
        // every tick.
        if (!mConstructionWorkerCountIncremented)
            ++site->mBuilderCount;
        const long amount = ComputeBuildAmount(builder, false);
        // The full price is taken while the site still has its single starting hit point, so this
        // has to precede SetHitPoints. mPaidFor sits on the site, which keeps a second builder
        // from paying again.
        if (PaysOnStart(TableClass(mTargetType)) && site->mHitPoints == 1 && !site->mPaidFor) {
            site->mPaidFor = true;
            if (owner != nullptr)
                owner->Pay(mTechTreeNode, kProducerBuilder, 1.0f);
        }
        // Only repairs can be held up here for lack of resources; the builder then stays in the
        // count but adds nothing in this tick.
        const bool affordable =
            !mIsRepair || owner == nullptr ||
            owner->CanAffordRepair(site, builder, static_cast<unsigned long>(amount));
        if (affordable) {
            // Read before the hit points change, because the block below is meant for the tick
            // that lifts a foundation to two or more.
            const bool wasFoundation = site->IsFoundation();
            const int64_t raised = site->mHitPoints + amount;
            site->SetHitPoints(static_cast<long>(raised < max ? raised : max));
            if (wasFoundation && site->mHitPoints >= 2) {
                VHPlayer* const siteOwner = OwnerOf(site);
                if (mTechTreeNode != nullptr && mTechTreeNode->GetKind() == kVHTechKindLater) {
                    // The announcement goes to the other players' screens and not to the site
                    // owner's own; the sound below is played for the owner as well.
                    if (siteOwner != LocalPlayer() && siteOwner != nullptr) {
                        UWideString format(kWonderStartedDefault);
                        if (gResource != nullptr)
                            gResource->GetString(kVHWonderStartedText, format);
                        UWideString name(site->mUnitClass->mName.GetText());
                        // A class without a name text keeps its own name.
                        if (gResource != nullptr && site->mUnitClass->mNameStringID > 0)
                            gResource->GetString(static_cast<long>(site->mUnitClass->mNameStringID),
                                                 name);
                        VHPresentation().AddChatLogText(
                            VHFormatWonderStarted(format.GetText(), siteOwner->GetName().GetText(),
                                                  name.GetText()),
                            1);
                    }
                    if (gSoundObjects.size() > kVHWonderStartedSound &&
                        gSoundObjects[kVHWonderStartedSound] != nullptr)
                        gSoundObjects[kVHWonderStartedSound]->Play();
                }
                // The further parts of the building leave the foundation state along with the main
                // part: each gets 2 hit points and its media. PartFinished is called on them
                // inside the loop, and on the main part last.
                for (VHComplexUnit* part = site; part != nullptr; part = part->mNextPart) {
                    VHPlayer* const partOwner = OwnerOf(part);
                    const long partType = static_cast<long>(part->mUnitClass->mUnitType);
                    if (part != site)
                        part->SetHitPoints(2);
                    if (partOwner != nullptr)
                        partOwner->LoadUnitClassMedia(partType);
                    part->LoadMedia(false);
                    if (gDataPreLoading != nullptr && partOwner != nullptr)
                        gDataPreLoading->PostUnloadUnitClass(
                            static_cast<long>(partOwner->mPlayerNumber), partType);
                    if (part != site)
                        part->PartFinished();
                }
                site->PartFinished();
            }
            // A repair is paid tick by tick, in proportion to what is mended: 25 of 1000 hit
            // points cost 0.025 of the price.
            if (mIsRepair && owner != nullptr && max > 0)
                owner->Pay(mTechTreeNode, kProducerBuilder,
                           static_cast<float>(amount) / static_cast<float>(max));
            if (HasInstantBuild(builder)) {
                builder->mTimeLeft = 1;
            } else if (max > 0) {
                // With 400 of 1000 hit points, a factor of 0.5 and a build time of 60000, 0.6 *
                // 30000 = 18000 is left.
                const double left =
                    static_cast<double>(max - site->mHitPoints) / static_cast<double>(max);
                const double time = static_cast<double>(BuildTimeFactor(site)) *
                                    static_cast<double>(NodeBuildTime(mTechTreeNode));
                builder->mTimeLeft = static_cast<int64_t>(std::nearbyint(left * time));
            }
        }
    }
    builder->mWorkTimer = TickInterval(builder, site);
}

// Gives the hit points this builder adds in one tick. With estimate set it answers a question
// only: the builder is not counted in and the correction of the second tick is not used up.
long VHUGBuildRepair::ComputeBuildAmount(VHComplexUnit* builder, bool estimate)
{
    VHComplexUnit* const site = GetMainSite();
    if (site == nullptr)
        return 0;
    const int64_t max = site->GetMaxHitPoints();
    int64_t n = site->mBuilderCount;
    // An asking builder may not be counted yet, so an empty site is reckoned as having one
    // builder.
    if (estimate && n < 2)
        n = 1;
    // The share of one of n builders: one works at full speed, each further one adds less.
    const double share = 3.0 / static_cast<double>(n + 2);
    int64_t amount = 0;
    if (HasInstantBuild(builder)) {
        amount = max - site->mHitPoints;
    } else if (site->mIsComplete) {
        const int64_t repairRate =
            builder->mPlayerUnitClass != nullptr ? builder->mPlayerUnitClass->mRepairRate : 0;
        // With a repair rate of 2 and 1000 hit points a lone builder mends 20 a tick; two have a
        // share of 0.75 and mend 15 each, 30 together. The product is narrowed to float before
        // rounding up, so that a tiny excess left by the factor 0.01 does not add a whole point.
        const float product =
            static_cast<float>(static_cast<double>(repairRate) * 0.01 * static_cast<double>(max));
        const int32_t perTick = VHRoundUp(static_cast<double>(product));
        amount = VHRoundUp(share * static_cast<double>(perTick));
    } else {
        // Single precision throughout, as the rate is kept; only the share is double.
        const float time = BuildTimeFactor(site) * static_cast<float>(NodeBuildTime(mTechTreeNode));
        // Here the share shortens the build time, and the work is then split among the builders.
        // With 1000 hit points, a time of 50000 and an interval of 1000, one builder adds 20 a
        // tick; two add 13.33 each, rounded up to 14.
        const float rate =
            static_cast<float>(static_cast<double>(max) / (share * static_cast<double>(time)));
        const float work =
            static_cast<float>(WorkInterval(builder)) * rate / static_cast<float>(n > 0 ? n : 1);
        const int64_t rounded = VHRoundUp(static_cast<double>(work));
        amount = rounded < max ? rounded : max;
    }
    // Each tick adds at least one point, so slow work still ends. This also catches the INT32_MIN
    // that VHRoundUp gives for a value out of range, such as the infinite rate of a zero build
    // time.
    if (amount < 1)
        amount = 1;
    // Comes after the minimum of one, so a site at full hit points gives 0.
    if (amount > max - site->mHitPoints)
        amount = max - site->mHitPoints;
    if (mConstructionWorkerCountIncremented) {
        if (!estimate && !mFirstTickAdjustmentMade) {
            // The second tick settles the first, which was reckoned before later builders had
            // joined. If the first gave 20 and the amount is now 14, this tick gives 2 * 14 - 20 =
            // 8, and both together make 28, as if 14 had applied from the start.
            amount = 2 * amount - mFirstTickAmount;
            mFirstTickAdjustmentMade = true;
        }
    } else {
        if (!estimate) {
            mConstructionWorkerCountIncremented = true;
            mFirstTickAdjustmentMade = false;
        }
        // An estimate made before the first tick is stored here too, but the first real tick
        // overwrites it.
        mFirstTickAmount = amount;
    }
    return static_cast<long>(amount);
}

bool VHUGBuildRepair::FinishBuilding(VHComplexUnit* builder)
{
    return sFinishBuilding->Get<FinishFunction>()(this, builder);
}

// Completes the site once its main part has full hit points, and returns true when the builder is
// done with it. It is asked as a condition yet changes the world, so it must not be called merely
// to look.
bool VHUGBuildRepair::FinishBuildingBody(VHUGBuildRepair* goal, VHComplexUnit* builder)
{
    VHComplexUnit* const site = goal->GetMainSite();
    if (site == nullptr || site->mHitPoints < site->GetMaxHitPoints())
        return false;
    VHPlayer* const owner = OwnerOf(builder);
    // Skipped for a repaired building and for one that is already complete, so the technology is
    // not researched again and the creation sound does not repeat.
    if (!site->mIsComplete) {
        if (owner != nullptr) {
            if (owner->GetTechTree() != nullptr)
                owner->GetTechTree()->Research(static_cast<long>(site->mUnitClass->mTechnology),
                                               nullptr);
            owner->CheckButtonsPreloaded(static_cast<long>(goal->mTargetType));
        }
        site->SetBuilt(1, 1, 1);
        if (owner != nullptr && VHComputerPlayers().HasComputerPlayer(owner))
            VHComputerPlayers().AddGates(owner, site);
        // The creation sound is heard only on the machine of the builder's own player.
        if (owner != nullptr && owner == LocalPlayer() && gSoundManager != nullptr &&
            site->mPlayerUnitClass != nullptr) {
            const VHSoundObject* const sound = site->mPlayerUnitClass->mCreationSound;
            if (sound != nullptr && sound->GetSampleId() >= 0)
                gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()),
                                    sound->mVolume, 0.0f, 1.0f, false, nullptr);
        }
        VHPresentation().RedrawCurrentForm();
    }
    builder->PlayEffect(kVHNoProductionItem);
    builder->mTimeLeft = 0;
    // If the builder no longer holds this goal after the calls above, the method returns without
    // touching the goal again.
    if (builder->mCurrentGoal != goal)
        return false;
    // Work raises only the main part tick by tick; the other parts are filled up here.
    for (VHComplexUnit* part = site->mNextPart; part != nullptr; part = part->mNextPart)
        part->SetHitPoints(static_cast<long>(part->GetMaxHitPoints()));
    if (site->mUnitClass->mCategory == kCategoryMiningBuilding) {
        site->StartAction(kVHActionGatherResource);
        site->mUnitClass->ActionChanged(site);
    }
    // Leaves the count now and not first at deletion, so builders still at the site no longer
    // share their work with this one.
    goal->LeaveBuilderCount();
    return true;
}

// Gives up a foundation that still stands, refunds it to the builder's player and sends the
// builder to the place with a plain location goal. A site past the foundation state stays, and
// only the goal changes.
void VHUGBuildRepair::CancelFoundation(VHComplexUnit* builder)
{
    VHComplexUnit* const site = GetMainSite();
    if (site != nullptr && site->IsFoundation() && site->mHitPoints >= 1) {
        site->Kill(false, false, false);
        VHPlayer* const owner = OwnerOf(builder);
        if (owner != nullptr && mTechTreeNode != nullptr) {
            // Resource kinds 2 to 6 are refunded one by one, each at its full cost after the
            // player's own scaling.
            for (long kind = 2; kind <= 6; ++kind)
                owner->AddResource(
                    kind, owner->ScaleCost(mTechTreeNode->GetCost(kind, kProducerBuilder, 1.0f)));
        }
    }
    // A local copy of the location, with the site's position as fallback if none was set. SetGoal
    // has to stay the last statement, as this goal does not outlive it.
    GE3DPoint point = mTargetLocation;
    if (!(mTargetLocation.x > 0.0f) && site != nullptr)
        point = site->mPhysicalModel.mTransformation.GetPosition();
    // Ends this goal: it leaves the queue and is deleted.
    builder->SetGoal(new VHUGLocation(&point, false, true, false, 0.0f, false, 0), false, 0);
}

// Exchanges a gate for the part this builder should work on. Only mTarget changes: class, scale
// and location keep the values taken before.
void VHUGBuildRepair::RetargetGatePart(VHComplexUnit* builder)
{
    VHComplexUnit* const site = GetSite();
    if (site == nullptr || mTargetClass == nullptr || mTargetClass->mCategory != kVHCategoryGate)
        return;
    VHComplexUnit* const part = VHGetAttackPart(builder, site);
    ReplaceUnit(site, part, nullptr);
}

// Raises an alert at the target's tile for the goal's player, worded as a repair or a build.
void VHUGBuildRepair::AddBuildEvent()
{
    if (mPlayer == nullptr || mTarget == nullptr)
        return;
    const U2DPoint<long> tile(static_cast<long>(mTarget->mTileX),
                              static_cast<long>(mTarget->mTileY));
    mPlayer->mEvents.AddEvent(tile, 2, mPlayer, mIsRepair ? kVHRepairAlertText : kVHBuildAlertText,
                              false);
}

void VHUGBuildRepair::Start(VHComplexUnit* builder)
{
    sStart->Get<StartFunction>()(this, builder);
}

void VHUGBuildRepair::StartBody(VHUGBuildRepair*, VHComplexUnit* builder)
{
    builder->StartAction(kVHActionMoveToRepairSite);
    if (builder->mUnitClass != nullptr)
        builder->mUnitClass->ActionChanged(builder);
}

bool VHUGBuildRepair::EvaluateCondition(VHComplexUnit* builder, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionFunction>()(this, builder, condition);
}

bool VHUGBuildRepair::EvaluateConditionBody(VHUGBuildRepair* goal, VHComplexUnit* builder,
                                            unsigned long condition)
{
    VHUnit* const target = goal->mTarget;
    VHComplexUnit* const site = goal->GetSite();
    switch (condition) {
    // A missing target counts both as destroyed and as repaired, so neither question can keep a
    // builder waiting for a building that is gone.
    case kVHConditionBuildingDestroyed: return target == nullptr || target->mHitPoints == 0;
    case kVHConditionBuildingRepaired: return target == nullptr || goal->FinishBuilding(builder);
    case kVHConditionRepairSiteInRange: return goal->IsAtBuildSite(builder);
    case kVHConditionBuildSiteClear:
        if (goal->IsFootprintClear())
            return true;
        // Asking also acts: while the footprint is blocked, each evaluation tries again to clear
        // it, except for classes that pay on start.
        if (target != nullptr && !PaysOnStart(target->mUnitClass))
            goal->ClearBuildSite(builder);
        return false;
    case kVHConditionBuildSiteVisible: {
        if (target == nullptr)
            return false;
        const GE3DPoint at = builder->mPhysicalModel.mTransformation.GetPosition();
        const float dx = at.x - goal->mTargetCenter.x;
        const float dy = at.y - goal->mTargetCenter.y;
        const float reach =
            builder->mPlayerUnitClass != nullptr ? builder->mPlayerUnitClass->mRange : 0.0f;
        // Compares squares, which spares a root, and widens the reach by the target's scale: range
        // 2 and scale 3 allow a squared distance of 7, about 2.65 tiles.
        return dx * dx + dy * dy <= reach * reach + static_cast<float>(goal->mTargetScale);
    }
    case kVHConditionBuildSiteValid: return goal->IsSiteFreeOfUnits();
    case kVHConditionBuildingNotPaidFor: {
        // A site already paid for answers false, as does one without an owner; otherwise the
        // answer is true when the owner cannot produce the main part's technology.
        if (target == nullptr || site == nullptr || site->mPaidFor)
            return false;
        VHPlayer* const owner = OwnerOf(target);
        const VHComplexUnit* const main = VHGetMainPart(site);
        return owner != nullptr &&
               !owner->CanProduce(static_cast<long>(main->mUnitClass->mTechnology),
                                  kProducerBuilder, 1, true, 3, nullptr);
    }
    case kVHConditionGoalIsBuild:
        return !goal->mIsRepair ||
               (target != nullptr && (goal->mTargetType == kUnitTypeRepairIsBuild1 ||
                                      goal->mTargetType == kUnitTypeRepairIsBuild2));
    case kVHConditionCannotAffordRepair: {
        if (!goal->mIsRepair)
            return false;
        VHPlayer* const owner = OwnerOf(builder);
        // Asked as an estimate, so that testing the price neither counts the builder in nor
        // changes the next tick.
        const long amount = goal->ComputeBuildAmount(builder, true);
        return owner != nullptr && !owner->CanAffordRepair(goal->GetMainSite(), builder,
                                                           static_cast<unsigned long>(amount));
    }
    case kVHConditionRepairIsSpecialUnit:
        // True for a gate's own part, not a side part, unless its action is the closed one; a gate
        // without any action counts as not closed.
        return site != nullptr && goal->mTargetClass != nullptr &&
               goal->mTargetClass->mCategory == kVHCategoryGate && !VHUCGate::IsSidePart(site) &&
               (site->mAction == nullptr || site->GetActionID() != kVHActionGateClosed);
    default: return goal->VHUnitGoal::EvaluateCondition(builder, condition);
    }
}

// Computer players are told when a builder drops an unfinished site; for human players and
// complete buildings nothing happens.
void VHUGBuildRepair::Abandon(VHComplexUnit* builder)
{
    VHPlayer* const owner = OwnerOf(builder);
    VHComplexUnit* const site = GetSite();
    if (owner != nullptr && site != nullptr && !site->mIsComplete &&
        VHComputerPlayers().HasComputerPlayer(owner))
        VHComputerPlayers().BuildingAbandoned(owner, site);
}

// Follows the target when another unit takes its place. A null old unit is refused first, since it
// would otherwise match a goal without a site.
void VHUGBuildRepair::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    if (oldUnit == nullptr || GetSite() != oldUnit)
        return;
    VHUnit* replacement = newUnit;
    const VHPlayer* const newOwner = OwnerOf(newUnit);
    // If the new unit belongs to a player who is not an ally, the goal drops its target and does
    // not go on building for that player.
    if (newUnit != nullptr && mPlayer != nullptr && newOwner != nullptr && newOwner != mPlayer &&
        mPlayer->mDiplomaticStance[newOwner->mPlayerNumber] != kVHStanceAllied)
        replacement = nullptr;
    VHSetCounted(mTarget, replacement);
}

bool VHUGBuildRepair::Suits(VHUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    const int64_t category = unit->mUnitClass->mCategory;
    return category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen;
}

// Load must read these fields in the same order and widths. Location, class and technology are not
// written here, as RepairPointers derives them from the target again.
ESResult VHUGBuildRepair::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    const uint32_t id = mTarget != nullptr ? static_cast<uint32_t>(mTarget->mUnitID) : kNoUnitID;
    const int32_t firstTick = static_cast<int32_t>(mFirstTickAmount);
    if ((result = file.Write(id)) != keseOK ||
        (result = file.Write(mConstructionWorkerCountIncremented)) != keseOK ||
        (result = file.Write(mFirstTickAdjustmentMade)) != keseOK ||
        (result = file.Write(firstTick)) != keseOK || (result = file.Write(mIsRepair)) != keseOK)
        return result;
    return keseOK;
}

ESResult VHUGBuildRepair::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    int32_t firstTick = 0;
    if ((result = file.Read(mLoadedTargetID)) != keseOK ||
        (result = file.Read(mConstructionWorkerCountIncremented)) != keseOK ||
        (result = file.Read(mFirstTickAdjustmentMade)) != keseOK ||
        (result = file.Read(firstTick)) != keseOK || (result = file.Read(mIsRepair)) != keseOK)
        return result;
    mFirstTickAmount = firstTick;
    return keseOK;
}

// Turns the loaded id into the target. The goal is usable only if this returns keseOK; a missing
// unit or one without a technology gives keseNotFound.
ESResult VHUGBuildRepair::RepairPointers(unsigned long major, unsigned long minor)
{
    ESResult result = keseNotFound;
    if (mLoadedTargetID != kNoUnitID && gWorld != nullptr) {
        VHUnit* const target = static_cast<VHUnit*>(gWorld->GetUnit(mLoadedTargetID));
        if (target != nullptr) {
            VHSetCounted(mTarget, target);
            // The player is set first because TakeTargetValues looks up the node in that player's
            // technology tree.
            mPlayer = OwnerOf(target);
            TakeTargetValues();
            // Has to follow TakeTargetValues, which sets the location from the target and would
            // overwrite the loaded one.
            if (mHasLoadedTargetLocation)
                SetTargetLocation(GE2DPoint(mLoadedTargetX, mLoadedTargetY));
            result = mTechTreeID == kVHNoTechTreeID ? keseNotFound : keseOK;
        }
    }
    // Records before the builder count was kept count the builder in again at its next tick.
    if (major == 0 && minor <= kLastMinorWithoutCount)
        mConstructionWorkerCountIncremented = false;
    return result;
}
