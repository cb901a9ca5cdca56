/*
 * Lets a healer restore the hit points of one patient in steps of time. The goal begins with
 * turning toward the patient, where Step halts the healer; EvaluateCondition reports need, range,
 * facing and visibility; and Work adds the points while the heal action runs. The elapsed time is
 * shared state: Work gathers it, SetTarget clears it, and saving and the checksum include it.
 * After Load only an id is known, so RepairPointers has to run before the goal has its patient
 * again.
 */
#include "VHUGHealUnit.h"

#include "FSFile.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoalRepair.h"
#include "VHUnitHelpers.h"

const char* const VHUGHealUnit::sData = "VHUGHealUnit-StringID";

namespace {

constexpr uint32_t kNoUnitID = 0xFFFFFFFFu;
// Healing time gathered per heal step, in milliseconds.
constexpr int64_t kHealInterval = 1000;
// The animation of a healer turning on the spot.
constexpr long kTurnAnimation = 13;

GE3DPoint PositionOf(const VHComplexUnit* unit)
{
    GE3DPoint point;
    if (unit != nullptr)
        unit->GetPosition(point);
    return point;
}

uint32_t IDOf(const VHComplexUnit* unit)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : kNoUnitID;
}

// Whether the healee's owner is another player hostile toward the healer's owner.
bool IsHostileOwner(const VHComplexUnit* healer, const VHComplexUnit* patient)
{
    const VHPlayer* const healerOwner = healer->mPlayer;
    const VHPlayer* const patientOwner = patient->mPlayer;
    return patientOwner != nullptr && patientOwner != healerOwner &&
           patientOwner->IsEnemyOf(healerOwner);
}

} // namespace

// The base location is a copy of where the patient stood at this moment. GetGoalLocation reads the
// patient's current position and falls back on the copy only without one.
VHUGHealUnit::VHUGHealUnit(VHComplexUnit* patient, bool playerInitiated)
    : VHUGLocation(PositionOf(patient).x, PositionOf(patient).y, PositionOf(patient).z,
                   playerInitiated, false, false, 0.0f, false, 0),
      mPatient(nullptr), mElapsedTime(0)
{
    mKind = kVHGoalHealUnit;
    VHSetCounted(mPatient, patient);
}

VHUGHealUnit::VHUGHealUnit(bool playerInitiated)
    : VHUGLocation(playerInitiated, false, false, 0), mPatient(nullptr), mElapsedTime(0)
{
    mKind = kVHGoalHealUnit;
}

VHUGHealUnit::~VHUGHealUnit()
{
    // The heal effect has to be released while the reference still holds the patient; after the
    // next call the pointer may no longer be used.
    if (mPatient != nullptr)
        mPatient->ReleaseHealEffect();
    VHReleaseCounted(mPatient);
    mElapsedTime = 0;
}

void VHUGHealUnit::SetTarget(VHComplexUnit* patient)
{
    VHSetCounted(mPatient, patient);
    // Time gathered on the former patient must not count toward the first heal of the new one.
    mElapsedTime = 0;
}

bool VHUGHealUnit::IsInRange(const VHComplexUnit* healer, const VHComplexUnit* patient)
{
    if (healer == nullptr || patient == nullptr || healer->mUnitClass == nullptr)
        return false;
    const GE3DPoint from = PositionOf(healer);
    const GE3DPoint to = PositionOf(patient);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    const float range = healer->mUnitClass->mHealRange;
    // Squares are compared, height included, and the edge belongs to the range: offsets of 3, 4
    // and 0 give 25, which is just inside a range of 5.
    return dx * dx + dy * dy + dz * dz <= range * range;
}

VHUnitGoal* VHUGHealUnit::Clone()
{
    // The copy takes its own reference and starts with no elapsed time.
    return new VHUGHealUnit(mPatient, mPlayerInitiated);
}

void VHUGHealUnit::GetGoalLocation(GE3DPoint& point)
{
    point = mPatient != nullptr ? PositionOf(mPatient) : mLocation;
}

VHUnit* VHUGHealUnit::GetTargetUnit() const
{
    return mPatient;
}

long VHUGHealUnit::GetStartAction()
{
    return kVHActionTurnToFaceHealee;
}

void VHUGHealUnit::Start(VHComplexUnit*) {}

bool VHUGHealUnit::Suits(VHUnit* unit)
{
    return VHCanHeal(unit, mPatient);
}

void VHUGHealUnit::Step(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetActionID() != kVHActionTurnToFaceHealee)
        return;
    unit->mPhysicsAction = 1;
    // The turn animation is set only if it is not playing yet; setting it on each step would start
    // it over.
    if (unit->mUnitClass != nullptr && mPatient != nullptr &&
        !unit->mUnitClass->FacesTarget(unit, mPatient, false) && unit->mAnimation != kTurnAnimation)
        unit->SetAnimation(kTurnAnimation, -1, false);
    // Done even when the healer already faces the patient, so that no remaining path carries it
    // away.
    unit->DropPath();
}

void VHUGHealUnit::Work(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetActionID() != kVHActionHeal || mPatient == nullptr ||
        VHWorldInCinematic() || mPatient->mHitPoints < 1)
        return;
    // Leaving before the time is added means that no healing time builds up while the owners are
    // enemies.
    if (IsHostileOwner(unit, mPatient))
        return;
    const int64_t tick = VHUnitTickLength();
    // Counting at least 1 keeps the time moving when the tick length is zero or negative.
    mElapsedTime += tick > 0 ? tick : 1;
    // The time must exceed 1000, not just reach it. With ticks of 300 the sums 300, 600 and 900 do
    // nothing, 1200 heals once, and 200 is carried over.
    if (mElapsedTime <= kHealInterval)
        return;
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    const int64_t amount = upgrade != nullptr ? upgrade->mHealingPoints : 0;
    const int64_t maximum = mPatient->GetMaxHitPoints();
    const int64_t healed = mPatient->mHitPoints + amount;
    // Healing stops at the maximum: 95 points plus 10 with a maximum of 100 gives 100. Without an
    // upgrade record the amount is 0 and the points stay the same.
    mPatient->SetHitPoints(static_cast<long>(healed < maximum ? healed : maximum));
    mElapsedTime -= kHealInterval;
}

void VHUGHealUnit::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra)
{
    VHUGLocation::ReplaceUnit(oldUnit, newUnit, extra);
    if (oldUnit == nullptr || mPatient != oldUnit)
        return;
    // The goal follows the patient into its new unit, and the healing time starts again from zero.
    SetTarget(newUnit);
}

bool VHUGHealUnit::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    case kVHConditionGoalIsHeal: return true;
    case kVHConditionHealeeDestroyed:
        // A goal whose healee is gone has nobody left to heal.
        return mPatient == nullptr || mPatient->mHitPoints < 1;
    default: break;
    }
    // This range test relies on the ids of the four healee conditions lying next to each other.
    // Ids outside it go to the base class; those inside answer false without a unit or a patient.
    const bool readsHealee = condition >= kVHConditionTargetNeedsHealing &&
                             condition <= kVHConditionHealeeNoLongerVisible;
    if (!readsHealee)
        return VHUGLocation::EvaluateCondition(unit, condition);
    if (unit == nullptr || mPatient == nullptr)
        return false;
    switch (condition) {
    case kVHConditionTargetNeedsHealing: {
        if (!mPatient->IsRepairable() || unit->mUnitClass == nullptr)
            return false;
        const int64_t maximum = mPatient->GetMaxHitPoints();
        // With 30 of 40 points the share is 0.75, so a threshold of 0.8 calls for healing and one
        // of 0.5 does not. A maximum of 0 counts as full health, which also avoids dividing by
        // zero.
        const double share = maximum != 0
                                 ? static_cast<double>(static_cast<float>(mPatient->mHitPoints)) /
                                       static_cast<double>(maximum)
                                 : 1.0;
        return share <= static_cast<double>(unit->mUnitClass->mHealThreshold) &&
               !IsHostileOwner(unit, mPatient);
    }
    case kVHConditionHealeeInHealingRange: return IsInRange(unit, mPatient);
    case kVHConditionFacingHealee:
        return unit->mUnitClass != nullptr && unit->mUnitClass->FacesTarget(unit, mPatient, false);
    // Only a healer with a human owner can lose sight of its patient; for other owners the answer
    // is false.
    case kVHConditionHealeeNoLongerVisible: {
        VHPlayer* const owner = unit->mPlayer;
        return owner != nullptr && owner->IsHuman() && !VHIsSeenBy(mPatient, owner, true);
    }
    default: return false;
    }
}

ESResult VHUGHealUnit::Save(unsigned long, unsigned long, FSFile& file)
{
    // Only the goal's own values: the location of a loaded goal is the empty goal's.
    VHRecordWriter out(file);
    out.Bool(mPatient != nullptr);
    // The id and the time are written only with a patient. Load reads them under the same flag, so
    // both must change together.
    if (mPatient != nullptr) {
        out.U32(IDOf(mPatient));
        out.U32(static_cast<uint64_t>(mElapsedTime));
    }
    return out.Result();
}

ESResult VHUGHealUnit::Load(unsigned long, unsigned long, FSFile& file)
{
    VHRecordReader in(file);
    mLoadedHasPatient = in.Bool();
    mLoadedPatientID = kNoUnitID;
    if (in.Ok() && mLoadedHasPatient) {
        mLoadedPatientID = in.U32();
        mElapsedTime = static_cast<int64_t>(in.U32());
    }
    // After a failed read the flag is cleared, so that RepairPointers does not look up a half-read
    // id.
    if (!in.Ok())
        mLoadedHasPatient = false;
    return in.Result();
}

ESResult VHUGHealUnit::RepairPointers(unsigned long, unsigned long)
{
    if (!mLoadedHasPatient)
        return keseOK;
    // Clearing the flag first makes a second call do nothing. If no unit has the id, the goal is
    // left without a patient and the caller gets keseNotFound.
    mLoadedHasPatient = false;
    VHComplexUnit* const patient = VHGoalComplexUnitOfID(mLoadedPatientID);
    mLoadedPatientID = kNoUnitID;
    VHSetCounted(mPatient, patient);
    return patient != nullptr ? keseOK : keseNotFound;
}

void VHUGHealUnit::DumpOutOfSynch(std::FILE* file)
{
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGHealUnit - Healee unit id is #%08lx\n",
                 static_cast<unsigned long>(IDOf(mPatient)));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGHealUnit - Elasped Time in Milliseconds %ld\n",
                 static_cast<long>(mElapsedTime));
    VHUnitGoal::DumpOutOfSynch(file);
}

int64_t VHUGHealUnit::GetOutOfSynchChecksum()
{
    // A missing patient adds 0 here, whereas the dump prints ffffffff for it. The sum is unsigned,
    // so an overflow wraps in a defined way.
    const uint64_t id = mPatient != nullptr ? IDOf(mPatient) : 0u;
    return static_cast<int64_t>(id + static_cast<uint64_t>(mElapsedTime) +
                                static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum()));
}

void VHUGHealUnit::GetDebugText(UWideString& text)
{
    text += "Heal\n";
    if (mPatient == nullptr)
        return;
    const int64_t maximum = mPatient->GetMaxHitPoints();
    // 30 of 40 points shows as 75.00%, and a maximum of 0 shows as 0.00%.
    const double share = maximum != 0 ? static_cast<double>(mPatient->mHitPoints) * 100.0 /
                                            static_cast<double>(maximum)
                                      : 0.0;
    VHAppendFormatted(text, "Target Unit: %s at (%ld,%ld)\nTarget Health: %ld/%ld (%.2f%%)\n",
                      mPatient->mUnitClass != nullptr ? mPatient->mUnitClass->mName.GetText() : "",
                      static_cast<long>(mPatient->mTileX), static_cast<long>(mPatient->mTileY),
                      static_cast<long>(mPatient->mHitPoints), static_cast<long>(maximum), share);
}
