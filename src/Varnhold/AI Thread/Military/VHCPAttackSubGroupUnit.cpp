// The subgroup unit's base: it holds its unit and target and runs the members' state machine on a
// one-second clock: choose (800), attack and retarget (300), follow the escort (101), flee (105,
// 901), spread a contagion (301), retreat (905) and wait while off the map (700); its flight is in
// VHCPAttackSubGroupUnitFlight.cpp, its contagions in VHCPAttackSubGroupUnitContagion.cpp, its
// scoring and choice of targets in VHCPAttackSubGroupUnitTargeting.cpp.
#include "VHCPAttackSubGroupUnit.h"

#include <algorithm>

#include "FSFile.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHCPASGDomain.h"
#include "VHModOverridables.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sRetargetSlot = VHModMemberSlot<&VHCPAttackSubGroupUnit::RetargetBase>::Add(
    "VHCPAttackSubGroupUnit::Retarget", kVHOverridableComputerPlayer);

VHModOverridable* const sScoreTargetSlot = VHModMemberSlot<&VHCPAttackSubGroupUnit::ScoreTargetBase>::Add(
    "VHCPAttackSubGroupUnit::ScoreTarget", kVHOverridableComputerPlayer);

constexpr unsigned long kUpdateInterval = 1000;

// The worth of a unit to its subgroup: the class's influence (at least 1 for a class with an
// attack) times 1, 4 for the special hunters (kind 20) or 76 for kind 27, plus 5 for a caster and
// 2 for a unit whose current range exceeds 3 tiles.
int64_t ValueOf(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
    if (unitClass == nullptr)
        return 0;
    // The bonuses are added to the weight before the influence multiplies it. A caster of kind 20
    // with a range of 4 and an influence of 2 is worth 2 * (4 + 5 + 2) = 22.
    int64_t weight = unitClass->mAIKind == 20 ? 4 : unitClass->mAIKind == 27 ? 76 : 1;
    if (unitClass->mHasCalamityCommand)
        weight += 5;
    if (VHCPASGRangeOf(unit) > 3.0f)
        weight += 2;
    return VHCPASGInfluenceOf(unitClass) * weight;
}
// The member states.
constexpr int64_t kIdle = 0;
constexpr int64_t kFollowEscort = 101;
constexpr int64_t kFlee = 105;
constexpr int64_t kAttack = 300;
constexpr int64_t kContagion = 301;
constexpr int64_t kOffMap = 700;
constexpr int64_t kChoose = 800;
constexpr int64_t kCalamityFlee = 901;
constexpr int64_t kRetreat = 905;
// What the choice hands on: flee or attack.
constexpr int64_t kChooseFlee = 1;
constexpr int64_t kChooseAttack = 2;
constexpr int64_t kChooseOffMap = 5;
constexpr int64_t kQuickRetargetKind = 10;
// From this many kills on a unit counts as a veteran.
constexpr long kVeteranKills = 11;

// Gives null if any link from subgroup to group to commander is missing, so callers test just the
// result.
VHCPAttackCommander* CommanderOf(const VHCPAttackSubGroup* subGroup)
{
    return subGroup != nullptr && subGroup->mAttackGroup != nullptr
               ? subGroup->mAttackGroup->mCommander
               : nullptr;
}
// Written to a save in place of a unit ID when there is no unit; Restore looks nothing up for it.
constexpr uint32_t kNone = 0xFFFFFFFFu;

void Hold(VHComplexUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
}

// Takes the pointer by reference and nulls it, so dropping the same field twice releases the unit
// once.
void Drop(VHComplexUnit*& unit)
{
    if (unit != nullptr)
        unit->Release();
    unit = nullptr;
}

} // namespace

// The first nonzero field decides alone: AI kind, then family, then unit type. With kind 14 and
// family 7 both set, a class of family 7 but another kind does not match.
bool VHCPAttackSubGroupUnitPrejudice::Matches(const VHUnitClass* unitClass) const
{
    if (unitClass == nullptr)
        return false;
    if (mAIKind != 0)
        return unitClass->mAIKind == mAIKind;
    if (mFamily != 0)
        return unitClass->mFamily == mFamily;
    return unitClass->mUnitType == mUnitType;
}

VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
    : VHCPAttackSubGroupUnit(subGroup)
{
    // The unit must be in place before the personality is drawn, because the draw depends on its
    // class and kills.
    Hold(unit);
    mUnit = unit;
    // A new member draws its personality from the simulation's generator (every kind draws by
    // this base rule); a member made for loading keeps what it reads.
    VHCPAttackSubGroupUnit::RandomizePersonality();
    mValue = ValueOf(unit);
}

// The member keeps a reference to its subgroup for its whole life, which the destructor gives
// back.
VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit(VHCPAttackSubGroup* subGroup) : mSubGroup(subGroup)
{
    if (mSubGroup != nullptr)
        mSubGroup->Reference();
}

VHCPAttackSubGroupUnit::~VHCPAttackSubGroupUnit()
{
    ReleaseEscort();
    Drop(mTargetUnit);
    Drop(mUnit);
    // Given back last, so the subgroup is still held while the escort and the units are let go.
    if (mSubGroup != nullptr)
        mSubGroup->Dereference();
}

bool VHCPAttackSubGroupUnit::IsDone() const
{
    return mUnit == nullptr || mUnit->GetHitPoints() <= 0;
}

// Takes the reference to the new unit before dropping the old one. The record pointer mTarget is
// not touched.
void VHCPAttackSubGroupUnit::SetTarget(VHComplexUnit* unit)
{
    if (unit != mTargetUnit) {
        Hold(unit);
        Drop(mTargetUnit);
        mTargetUnit = unit;
    }
    // Zero makes condition 5 true at the next update, even if the unit is the same as before. Code
    // that wants a delay must set the time after this call.
    mRetargetTime = 0;
}

// Drops the counted unit and forgets the record. The record itself stays with the subgroup, which
// returns it to the pool.
void VHCPAttackSubGroupUnit::ReleaseTarget()
{
    Drop(mTargetUnit);
    mTarget = nullptr;
}

void VHCPAttackSubGroupUnit::ReleaseUnit()
{
    ReleaseEscort();
    Drop(mUnit);
}

float VHCPAttackSubGroupUnit::ScoreTarget(VHCPASTargetUnit* target)
{
    return VHModMemberSlot<&VHCPAttackSubGroupUnit::ScoreTargetBase>::Call(sScoreTargetSlot, this,
                                                                          target);
}

bool VHCPAttackSubGroupUnit::Retarget()
{
    return VHModMemberSlot<&VHCPAttackSubGroupUnit::RetargetBase>::Call(sRetargetSlot, this);
}

void VHCPAttackSubGroupUnit::Virtual18() {}
// First draws each trait from the full range, then narrows them by class. The draws come from the
// simulation's shared generator, so adding, removing or reordering one changes what later callers
// get. Without a unit or class the first four values stand.
void VHCPAttackSubGroupUnit::RandomizePersonality()
{
    VHSimulationHost& simulation = VHSimulation();
    const auto draw = [&simulation](float low, float high) {
        return simulation.GetRandom(low, high);
    };
    float& courage = mPersonality[kCourage];
    float& priority = mPersonality[kPriority];
    float& traitC = mPersonality[kTraitC];
    float& traitD = mPersonality[kTraitD];
    traitC = draw(0.0f, 1.0f);
    priority = draw(0.0f, 1.0f);
    courage = draw(0.0f, 1.0f);
    traitD = draw(0.0f, 1.0f);
    VHUnitClass* const unitClass = mUnit != nullptr ? mUnit->mUnitClass : nullptr;
    if (unitClass == nullptr)
        return;
    const long kills = static_cast<long>(mUnit->mKillCount);
    // Caps the result at 1, so a trait of 0.9 raised by 0.15 ends at 1.
    const auto raise = [](float& value, double by) {
        value = static_cast<float>(std::min(static_cast<double>(value) + by, 1.0));
    };
    if (unitClass->mAttack == 0) {
        // No attack: a unit that never stays to fight, picked early.
        traitC = 0.0f;
        priority = draw(0.5f, 1.0f);
        courage = 0.0f;
        traitD = draw(0.0f, 1.0f);
    } else if (unitClass->mIsMelee) {
        traitC = draw(0.45f, 0.95f);
        traitD = draw(0.01f, 0.1f);
        courage = unitClass->mHasCalamityCommand ? draw(0.05f, 0.25f) : draw(0.75f, 1.0f);
        // A value of at most 0.1 gives a priority from 0.65 to 1, any other one from 0.45 to 0.95.
        const double u = simulation.GetRandom();
        priority = u <= 0.1 ? draw(0.65f, 1.0f) : draw(0.45f, 0.95f);
    } else {
        // Ranged: by the current area effect and speed.
        const VHUnitClassUpgrade* const upgrade = mUnit->GetUpgrade();
        const float areaEffect = upgrade != nullptr ? upgrade->mAreaEffect : 0.0f;
        const float speed = upgrade != nullptr ? upgrade->mMaxVelocity : 0.0f;
        traitD = areaEffect != 0.0f ? draw(0.69f, 1.0f) : draw(0.35f, 0.7f);
        // Above 0.5 the unit draws a higher courage, and above 0.75 its priority may reach 1. A
        // speed of 0.6 gives a courage from 0.5 to 1 and a priority from 0.35 to 0.55.
        if (speed > 0.5f) {
            courage = draw(0.5f, 1.0f);
            priority = speed > 0.75f ? draw(0.35f, 1.0f) : draw(0.35f, 0.55f);
        } else {
            priority = draw(0.05f, 0.8f);
            courage = draw(0.25f, 0.75f);
        }
        // Ranged veterans get this on top of the raise per kill below. With 12 kills a trait D of
        // 0.5 goes to 0.6 and then to 0.72.
        if (kills >= kVeteranKills)
            raise(traitD, 0.1);
    }
    // Veterans grow bolder by a hundredth a kill.
    if (kills >= kVeteranKills) {
        const double k = static_cast<double>(kills) * 0.01;
        raise(traitD, k);
        raise(courage, k);
    }
}
// Enters a state and runs its entry action. Update enters a state again on purpose to repeat the
// action, as when it picks a new path to flee or a new target, so there is no early return for an
// unchanged state.
void VHCPAttackSubGroupUnit::SetState(int64_t state, unsigned long now)
{
    mState = state;
    switch (state) {
    case kIdle:
        ReleaseEscort();
        ReleaseTarget();
        mRetargetTime = 0;
        mOutcome = 0;
        break;
    case kFollowEscort: MoveTo(mEscort != nullptr ? mEscort->mUnit : nullptr, true, false); break;
    case kFlee:
    case kCalamityFlee: Flee(); break;
    case kAttack: {
        // Comes before the retarget time is set, because SetTarget resets that time to zero and
        // would wipe out the delay.
        Retarget();
        VHSimulationHost& simulation = VHSimulation();
        if (mUnit != nullptr && mUnit->mUnitClass != nullptr &&
            mUnit->mUnitClass->mAIKind == kQuickRetargetKind) {
            mRetargetTime = now + static_cast<unsigned long>(simulation.GetRandom(2000L, 4000L));
        } else {
            // Later the more players there are and the more goals and target path checks this
            // update already made: 100 ms for each.
            const VHCPAttackCommander* const commander = CommanderOf(mSubGroup);
            const int64_t players =
                gWorld != nullptr ? static_cast<int64_t>(gWorld->mNumPlayers) : 0;
            const int64_t given = commander != nullptr ? commander->mGoalsThisUpdate : 0;
            // The random part spreads the members' retargeting out. Each player adds 500 and each
            // goal already given adds 100: with 4 players and 3 goals that is 2300, so the wait
            // lies between 6300 and 10300.
            mRetargetTime = now + static_cast<unsigned long>(simulation.GetRandom(4000L, 8000L)) +
                            static_cast<unsigned long>(100 * (5 * players + given));
        }
        break;
    }
    case kContagion: SpreadContagion(); break;
    case kChoose:
        ReleaseTarget();
        mRetargetTime = 0;
        // A choice of -1 asks for one flight and is used up here, so the next time the member
        // chooses it attacks. The outcome is acted on by the next update, not by this one.
        if (mTargetChoice == -1) {
            mTargetChoice = 0;
            mOutcome = kChooseFlee;
        } else {
            mOutcome = kChooseAttack;
        }
        break;
    case kRetreat: Retreat(); break;
    // Off the map there is no entry action.
    default: break;
    }
}

// Needs a target class that can be attacked and a nonzero chance for this unit's ammunition to hit
// the target's family. AssignTargets keeps a record if this holds for at least one member.
bool VHCPAttackSubGroupUnit::CanAttack(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr)
        return false;
    VHUnitClass* const targetClass = target->mUnit->mUnitClass;
    const VHUnitClass* const ownClass = mUnit->mUnitClass;
    if (targetClass == nullptr || ownClass == nullptr || !targetClass->CanBeAttacked())
        return false;
    return VHCPASGToHit(targetClass->mFamily, ownClass->mAmmoType) != 0.0f;
}

void VHCPAttackSubGroupUnit::ApplyPrejudices(VHCPASTargetUnit*) {}
void VHCPAttackSubGroupUnit::Virtual48() {}
// Answers the numbered conditions that Update uses to leave a state. A number not listed here is
// false, so a transition that tests it does not fire.
bool VHCPAttackSubGroupUnit::CheckCondition(int64_t condition, unsigned long now)
{
    switch (condition) {
    case 0: return true;
    // The reference keeps a dead target's object alive, so its hit points are tested as well as
    // the pointer.
    case 1: return mTargetUnit != nullptr && mTargetUnit->GetHitPoints() > 0;
    case 2:
        return mEscort != nullptr && mEscort->mUnit != nullptr &&
               mEscort->mUnit->GetHitPoints() > 0;
    case 3: return mSubGroup != nullptr && mSubGroup->GetNumTargets() > 0;
    case 5: return now >= mRetargetTime;
    case 6: return IsInDanger();
    case 301: return PickContagionTarget(false) != nullptr;
    case 302: return IsContagionTargetLost();
    case 700: return mUnit != nullptr && VHCPASGIsPlaced(mUnit);
    case 800: return mOutcome == kChooseAttack;
    case 801: return mOutcome == kChooseFlee;
    // Fewer than three waypoints means the path is nearly walked, which lets the flee and retreat
    // states order the next leg before the unit stops.
    case 900: return mUnit != nullptr && mUnit->mWaypoints.size() < 3;
    case 901: return mUnit != nullptr && mUnit->mCalamityFlags != 0;
    case 902: return IsExposedToCalamity();
    case 904: return ShouldRetreat();
    default: return false;
    }
}

void VHCPAttackSubGroupUnit::Virtual5C() {}
// Gives -1 when there is no unit or no maximum, which keeps an unknown share apart from a real
// share of 0.
float VHCPASGHealthShare(const VHCPASTargetUnit* target)
{
    if (target == nullptr || target->mUnit == nullptr)
        return -1.0f;
    const int64_t most = target->mUnit->GetMaxHitPoints();
    if (most <= 0)
        return -1.0f;
    return static_cast<float>(target->mUnit->GetHitPoints()) / static_cast<float>(most);
}

float VHCPAttackSubGroupUnit::GetTargetDamage(const VHCPASTargetUnit* target) const
{
    const float health = VHCPASGHealthShare(target);
    // An unknown share and full health both count as no damage. A target with 30 of 120 hit points
    // has a share of 0.25 and a damage of 0.75.
    return health < 0.0f || health >= 1.0f ? 0.0f : 1.0f - health;
}

// Makes at most one choice of transition per call, and the order of the tests in each state is
// their priority. Losing all targets comes first in nearly every state and leads back to idle,
// which lets go of the escort and target.
void VHCPAttackSubGroupUnit::Update(unsigned long now)
{
    mNextUpdateTime = now + kUpdateInterval;
    if (mUnit == nullptr)
        return;
    // Set directly and not through SetState, so the escort and target stay held while the unit is
    // off the map. They are released on entering idle, once the unit is placed again.
    if (!VHCPASGIsPlaced(mUnit))
        mState = kOffMap;
    const auto c = [this, now](int64_t condition) { return CheckCondition(condition, now); };
    const auto go = [this, now](int64_t state) { SetState(state, now); };
    switch (mState) {
    case kIdle:
        // The way to an attack takes two updates: idle goes to choose, and the next update reads
        // the outcome and attacks.
        if (c(3))
            go(kChoose);
        break;
    case kFlee:
        // Danger is tested before the end of the path, so a threatened member gets a new flight
        // instead of stopping.
        if (!c(3))
            go(kIdle);
        else if (c(6))
            go(kFlee);
        else if (c(900))
            go(kIdle);
        break;
    case kAttack:
        if (!c(3))
            go(kIdle);
        else if (c(901) && c(301))
            go(kContagion);
        else if (c(902))
            go(kCalamityFlee);
        else if (c(904))
            go(kRetreat);
        else if (c(1)) {
            if (c(5))
                go(kAttack);
        } else {
            go(kChoose);
        }
        break;
    case kContagion:
        if (!c(3))
            go(kIdle);
        else if (!c(302))
            break;
        else if (c(901) && c(301))
            go(kContagion);
        else
            go(kIdle);
        break;
    case kOffMap:
        if (c(700))
            go(kIdle);
        break;
    case kChoose:
        if (!c(3))
            go(kIdle);
        else if (mOutcome == kChooseOffMap)
            go(kOffMap);
        else if (mOutcome == kChooseAttack)
            go(kAttack);
        else if (mOutcome == kChooseFlee)
            go(kFlee);
        else if (c(904))
            go(kRetreat);
        break;
    case kCalamityFlee:
        if (!c(3))
            go(kIdle);
        else if (c(901) && c(301))
            go(kContagion);
        else if (c(901) && !c(902))
            go(kIdle);
        else if (c(900))
            go(c(902) ? kCalamityFlee : kIdle);
        break;
    case kRetreat:
        if (!c(3))
            go(kIdle);
        else if (!c(904))
            go(kChoose);
        else if (c(900))
            go(kRetreat);
        break;
    default: break;
    }
    mNextUpdateTime = now + kUpdateInterval;
}

bool VHCPAttackSubGroupUnit::ShouldRetreat() const
{
    // With this answer condition 904 is false, so attack and choose do not lead to retreat, and a
    // member already retreating goes on to choose if there are targets.
    return false;
}

// Load reads the fields in exactly this order, so a change here needs the same change there. Units
// are written as IDs, since pointers mean nothing in a later session.
ESResult VHCPAttackSubGroupUnit::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    VHRecordWriter out(file);
    out.Take(mLocation.Save(major, minor, file));
    out.U32(mUnit != nullptr ? static_cast<uint32_t>(mUnit->mUnitID) : kNone);
    out.U32(mTargetUnit != nullptr ? static_cast<uint32_t>(mTargetUnit->mUnitID) : kNone);
    out.U32(mRetargetTime);
    out.U32(mValue);
    out.Bool(mIsImportant);
    out.Bool(mNewOrders);
    out.Bool(mOutOfFight);
    out.I32(mKind);
    // The traits are written in a named order, not by array index, and Load repeats the same list.
    for (const int k : {kTraitD, kPriority, kCourage, kTraitC})
        out.Float(mPersonality[k]);
    out.U32(mEscort != nullptr && mEscort->mUnit != nullptr
                ? static_cast<uint32_t>(mEscort->mUnit->mUnitID)
                : kNone);
    out.I32(mState);
    out.I32(mOutcome);
    return out.Result();
}

// Reads the IDs into the saved fields without looking up any unit. Restore turns them into
// pointers afterwards.
ESResult VHCPAttackSubGroupUnit::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHRecordReader in(file);
    in.Take(mLocation.Load(major, minor, file));
    mSavedUnit = in.U32();
    mSavedTarget = in.U32();
    mRetargetTime = in.U32();
    mValue = in.U32();
    mIsImportant = in.Bool();
    mNewOrders = in.Bool();
    mOutOfFight = in.Bool();
    const int32_t kind = in.I32();
    // The kind was read before the record too; a record of another kind is damaged.
    if (in.Ok() && kind != mKind)
        return keseBadData;
    for (const int k : {kTraitD, kPriority, kCourage, kTraitC})
        mPersonality[k] = in.Float();
    mSavedEscort = in.U32();
    mState = in.I32();
    mOutcome = in.I32();
    return in.Result();
}

// Reads the older layout, whose fields come in another order. It holds no location, kind or
// escort, but it does hold the next update time, which Save does not write.
ESResult VHCPAttackSubGroupUnit::LoadEarlier(FSFile& file)
{
    VHRecordReader in(file);
    mSavedUnit = in.U32();
    mState = in.I32();
    mValue = in.U32();
    // The separate priority of that form was never set; the second personality value below is
    // the one the members are ranked by.
    in.Float();
    // The float before this is read and thrown away to keep the stream in step with the fields
    // that follow.
    mIsImportant = in.Bool();
    mNewOrders = in.Bool();
    mOutOfFight = in.Bool();
    mOutcome = in.I32();
    // This form stores the traits in array order, unlike the named order that Load uses.
    for (float& value : mPersonality)
        value = in.Float();
    mNextUpdateTime = in.U32();
    mRetargetTime = in.U32();
    mSavedTarget = in.U32();
    return in.Result();
}

// Turns the IDs from loading into units and takes a reference to each. Units held before are
// dropped first, so their references are not lost when the pointers are overwritten.
long VHCPAttackSubGroupUnit::Restore(unsigned long major, unsigned long minor)
{
    Drop(mUnit);
    Drop(mTargetUnit);
    if (mSavedUnit != kNone)
        mUnit = VHCPComplexUnitByID(mSavedUnit);
    Hold(mUnit);
    if (mSavedTarget != kNone)
        mTargetUnit = VHCPComplexUnitByID(mSavedTarget);
    Hold(mTargetUnit);
    // The IDs are used up here, so calling this again without a new load leaves the member with no
    // unit and no target.
    mSavedUnit = kNone;
    mSavedTarget = kNone;
    return mLocation.Restore(major, minor);
}
