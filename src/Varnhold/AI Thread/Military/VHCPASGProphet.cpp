/*
 * Lets a caster weigh the calamities of its class and choose between casting, withdrawing,
 * retreating and, for two of the three kinds, fighting. Update runs the state machine; entering
 * the casting state calls Retarget, which has the analysers score their targets, picks one through
 * ChooseCast and hands a cast goal to the subgroup. ShouldRetreat consults the same analysers
 * along with the subgroup's target list, so scoring and retreat share their state. The analysers
 * are owned by the member and built on first use. The kinds have to be registered before the
 * registry can create them.
 */
#include "VHCPASGProphet.h"

#include <algorithm>

#include "GE2DPoint.h"
#include "GE3DPoint.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFactories.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCalamityAnalyserKinds.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHComplexUnit.h"
#include "VHContinentHelpers.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGAttackUnit.h"
#include "VHCPDebugLog.h"
#include "VHUGCastCalamity.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"
#include "USort.h"

namespace {

constexpr long kPrepareToMove = 8000;
constexpr long kCalamityTechnologyKind = 5;
// The values 3, 5, 6, 900 and 904 are condition codes for CheckCondition; 904 is answered in this
// class and the others are passed on to the base. 700 and 800 are states, not conditions.
constexpr int64_t kNoTargets = 3;
constexpr int64_t kRetargetDue = 5;
constexpr int64_t kInDanger = 6;
constexpr int64_t kFewWaypoints = 900;
constexpr int64_t kShouldRetreat = 904;
constexpr int64_t kOffMapState = 700;
constexpr int64_t kWithdrawState = 800;
constexpr unsigned long kMemberUpdateInterval = 1000;

// Walks from unit to player to tech tree with a null test at each step, so callers may pass a unit
// without a player and need to test the returned node alone.
const VHTechTreeNode* NodeOf(const VHComplexUnit* unit, int64_t technology)
{
    const VHTechTree* const tree =
        unit != nullptr && unit->mPlayer != nullptr ? unit->mPlayer->GetTechTree() : nullptr;
    return tree != nullptr ? tree->Get(static_cast<long>(technology)) : nullptr;
}

// The goal's kind is tested before the static_cast, which would be invalid on another goal. Null
// stands for a unit that is not casting, and the callers rely on that.
VHUGCastCalamity* CastGoalOf(const VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit != nullptr ? unit->mCurrentGoal : nullptr;
    return goal != nullptr && goal->GetKind() == kVHGoalCastCalamity
               ? static_cast<VHUGCastCalamity*>(goal)
               : nullptr;
}

// Leaves out height and the square root, so limits compared with it have to be squares too: units
// 3 and 4 apart on the two axes give 25, which is within a limit of 36. Both units must be
// non-null.
float PlaneDistanceSquared(const VHComplexUnit* a, const VHComplexUnit* b)
{
    GE3DPoint p;
    GE3DPoint q;
    a->GetPosition(p);
    b->GetPosition(q);
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// Negative coordinates are refused before the tile lookup, and a missing world or map answers
// false, so CastBest orders nothing then.
bool OnMap(int64_t x, int64_t y)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr && x >= 0 && y >= 0 &&
           map->GetTile(static_cast<long>(x), static_cast<long>(y)) != nullptr;
}

// A null unit selects the constructor that takes the subgroup alone. The kind number is written
// after construction and has to equal the number under which the maker is registered below.
template <class Kind>
VHCPAttackSubGroupUnit* MakeKind(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup, int64_t kind)
{
    VHCPAttackSubGroupUnit* const member =
        unit != nullptr ? new Kind(unit, subGroup) : new Kind(subGroup);
    member->mKind = kind;
    return member;
}

VHCPAttackSubGroupUnit* MakeProphet(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
{
    return MakeKind<VHCPASGUProphet>(unit, subGroup, 8);
}

VHCPAttackSubGroupUnit* MakeHero(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
{
    return MakeKind<VHCPASGUHero>(unit, subGroup, 9);
}

VHCPAttackSubGroupUnit* MakeMechProphet(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
{
    return MakeKind<VHCPASGUMechProphet>(unit, subGroup, 10);
}

} // namespace

void VHRegisterProphetClasses()
{
    gAttackSubGroupUnitClasses.RegisterOwn(8, &MakeProphet);
    gAttackSubGroupUnitClasses.RegisterOwn(9, &MakeHero);
    gAttackSubGroupUnitClasses.RegisterOwn(10, &MakeMechProphet);
}

// Stops at the first prophet found for the unit. The dynamic_cast also accepts heroes and
// mechanical prophets, which derive from the prophet, and yields null for other members or for
// none. True means the prophet was found, even if MoveAwayFromCast then gave no order.
bool VHCPMoveProphetAwayFromCast(const VHCPAttackCommander* commander, VHComplexUnit* unit)
{
    if (commander == nullptr || unit == nullptr)
        return false;
    for (const VHCPAttackGroup* const group : commander->mGroups) {
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups) {
            auto* const prophet = dynamic_cast<VHCPASGUProphet*>(subGroup->FindUnit(unit));
            if (prophet != nullptr) {
                prophet->MoveAwayFromCast();
                return true;
            }
        }
    }
    return false;
}

VHCPASGUProphet::~VHCPASGUProphet()
{
    DeleteAnalyzers();
}

// The list is cleared after its objects are deleted, because an empty list is the sign for
// CastBest and Update to build the analysers again.
void VHCPASGUProphet::DeleteAnalyzers()
{
    for (VHCPASGUProphetCalamityAnalyzerBase* const analyser : mAnalyzers)
        delete analyser;
    mAnalyzers.clear();
}

// The caller owns the returned analyser. A null makes MakeAnalyzers skip the technology, so a new
// calamity needs a case here or in an override before it is weighed.
VHCPASGUProphetCalamityAnalyzerBase* VHCPASGUProphet::CreateAnalyzer(int64_t technology,
                                                                     int64_t calamity)
{
    switch (calamity) {
    case 3: return new VHCPASGUProphetCalamityAnalyzerEarthquake(this, technology);
    case 4: return new VHCPASGUProphetCalamityAnalyzerHurricane(this, technology);
    case 7: return new VHCPASGUProphetCalamityAnalyzerPlague(this, technology);
    case 8: return new VHCPASGUProphetCalamityAnalyzerFamine(this, technology);
    case 9: return new VHCPASGUProphetCalamityAnalyzerVolcano(this, technology);
    case 10: return new VHCPASGUProphetCalamityAnalyzerFire(this, technology);
    case 14:
    case 20:
    case 21:
    case 22: return new VHCPASGUProphetCalamityAnalyzerNegativeMorale(this, technology);
    default: return nullptr;
    }
}

// CreateAnalyzer is virtual, so the mechanical prophet gets its extra analysers through this same
// loop. This walk and the one in CastBest both run backwards, which restores the class order:
// technologies A, B are stored as B, A and entered as candidates A, B.
void VHCPASGUProphet::MakeAnalyzers()
{
    DeleteAnalyzers();
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr)
        return;
    const std::vector<int64_t>& technologies = mUnit->mUnitClass->mAttributes;
    for (size_t k = technologies.size(); k-- > 0;) {
        const VHTechTreeNode* const node = NodeOf(mUnit, technologies[k]);
        if (node == nullptr || node->mData == nullptr || node->GetKind() != kCalamityTechnologyKind)
            continue;
        VHCPASGUProphetCalamityAnalyzerBase* const analyser =
            CreateAnalyzer(node->mData->mID, node->mData->mCalamity);
        if (analyser != nullptr)
            mAnalyzers.push_back(analyser);
    }
}

// Relies on descending scores. Without a current cast the first candidate wins. If the candidate
// has the current technology, the same tile means go on and another tile means aim anew, whatever
// the scores. A different technology must beat the current score times the switch factor: against
// a score of 10 it needs more than 25.9.
long VHCPASGUProphet::ChooseCast(const std::vector<Candidate>& candidates, const Candidate* current)
{
    for (size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& candidate = candidates[k];
        if (current == nullptr)
            return static_cast<long>(k);
        if (candidate.mTechnology == current->mTechnology) {
            if (candidate.mX == current->mX && candidate.mY == current->mY)
                return -1;
            return static_cast<long>(k);
        }
        // The running cast is judged by its fresh score from this round, not by the score it had
        // when it was ordered.
        float currentScore = 0.0f;
        for (const Candidate& other : candidates) {
            if (other.mTechnology == current->mTechnology) {
                currentScore = other.mScore;
                break;
            }
        }
        if (currentScore > 0.0f)
            return currentScore * kVHCPProphetSwitchFactor < candidate.mScore ? static_cast<long>(k)
                                                                              : -1;
    }
    return -1;
}

void VHCPASGUProphet::SortCandidates(std::vector<Candidate>& candidates)
{
    // Highest score first; among equal scores the one entered first.
    USort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // The entry number makes the order total, so the result does not depend on how USort
        // treats equal elements, and the technology listed earlier in the class wins a tie.
        if (a.mScore != b.mScore)
            return a.mScore > b.mScore;
        return a.mEntry < b.mEntry;
    });
}

// Needs a placed unit with at least 1 power. False means that no new cast was chosen, which
// CastOrFight takes as leave to order an attack instead.
bool VHCPASGUProphet::CastBest()
{
    if (mUnit == nullptr || mUnit->mPower < 1 || !VHCPASGIsPlaced(mUnit))
        return false;
    if (mAnalyzers.empty())
        MakeAnalyzers();
    std::vector<Candidate> candidates;
    for (size_t k = mAnalyzers.size(); k-- > 0;) {
        VHCPASGUProphetCalamityAnalyzerBase* const analyser = mAnalyzers[k];
        // Cost and applicability come first, so Evaluate runs just for calamities that could be
        // cast now. A score of 0 or less keeps the analyser off the list.
        if (!analyser->CanAfford() || !analyser->IsApplicable())
            continue;
        const float score = analyser->Evaluate();
        if (score > 0.0f)
            candidates.push_back(Candidate{analyser, score, analyser->mTechnology,
                                           analyser->mTargetX, analyser->mTargetY,
                                           static_cast<long>(candidates.size())});
    }
    if (candidates.empty())
        return false;
    SortCandidates(candidates);
    VHUGCastCalamity* const goal = CastGoalOf(mUnit);
    Candidate current;
    // A cast goal that can no longer be carried out counts as no cast at all, so the best
    // candidate is taken without having to beat it by the switch factor.
    const bool casting = goal != nullptr && CanStillCast(goal);
    if (casting) {
        current.mTechnology = goal->mCalamityType;
        current.mX = goal->mTargetTileX;
        current.mY = goal->mTargetTileY;
    }
    const long chosen = ChooseCast(candidates, casting ? &current : nullptr);
    if (chosen < 0)
        return false;
    const Candidate& cast = candidates[static_cast<size_t>(chosen)];
    if (OnMap(cast.mX, cast.mY) && mSubGroup != nullptr) {
        VHUnitGoal* const order = new VHUGCastCalamity(
            mUnit, cast.mAnalyser->mTargetUnit, static_cast<long>(cast.mX),
            static_cast<long>(cast.mY), static_cast<long>(cast.mTechnology), true);
        VHCPDebugOut("VHCPASGUProphet::CastBest  unit %llu casts technology %ld at %ld %ld\n",
                     static_cast<unsigned long long>(mUnit->mUnitID),
                     static_cast<long>(cast.mTechnology), static_cast<long>(cast.mX),
                     static_cast<long>(cast.mY));
        // A refused goal still belongs to this method and is freed here; an accepted one must not
        // be touched afterwards.
        if (!mSubGroup->GiveGoal(mUnit, order, false, kPrepareToMove))
            delete order;
    }
    return true;
}

bool VHCPASGUProphet::Retarget()
{
    return CastBest();
}

void VHCPASGUProphet::Flee()
{
    VHCPAttackSubGroupUnit::Flee();
}

bool VHCPASGUProphet::CanStillCast(VHUGCastCalamity* goal)
{
    if (goal == nullptr)
        goal = CastGoalOf(mUnit);
    if (goal == nullptr || mUnit == nullptr)
        return false;
    const VHTechTreeNode* const node = NodeOf(mUnit, goal->mCalamityType);
    // A negative calamity number is refused before the conversion to unsigned below, where -1
    // would turn into a huge number.
    if (node == nullptr || node->mData == nullptr || node->mData->mCalamity < 0)
        return false;
    VHCalamityClass* const calamityClass =
        VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(node->mData->mCalamity));
    if (calamityClass == nullptr)
        return false;
    GE3DPoint point;
    goal->GetGoalLocation(point);
    if (point.x < 0.0f || point.y < 0.0f)
        return false;
    // The tile is the aim point with its fraction cut off, so 12.7 becomes 12. Negative points are
    // turned away above, since converting them to unsigned could be undefined.
    return calamityClass->CanCastAt(mUnit, point, static_cast<uint64_t>(point.x),
                                    static_cast<uint64_t>(point.y), true,
                                    goal->mTarget) == kVHCastAllowed;
}

// Acts on a casting unit alone and gives no order when no point ahead is found. As in CastBest,
// the goal is deleted when the subgroup refuses it.
void VHCPASGUProphet::MoveAwayFromCast()
{
    if (CastGoalOf(mUnit) == nullptr || mSubGroup == nullptr)
        return;
    GE2DPoint ahead;
    if (!VHGetRandomPointAhead(mUnit, &ahead))
        return;
    VHUnitGoal* const goal = new VHUGLocation(ahead, true, true, false, 0.0f, false, 0);
    if (!mSubGroup->GiveGoal(mUnit, goal, false, kPrepareToMove))
        delete goal;
}

// Retarget is virtual, so entering the casting state can also start an attack for a hero or
// mechanical prophet. UpdateCasting enters the state again when retargeting is due, which both
// weighs the calamities anew and draws the next time, 10 to 20 seconds ahead.
void VHCPASGUProphet::SetState(int64_t state, unsigned long now)
{
    if (state == kVHCPProphetCasting) {
        mState = state;
        Retarget();
        mRetargetTime = now + static_cast<unsigned long>(VHSimulation().GetRandom(
                                  kVHCPProphetRetargetLow, kVHCPProphetRetargetHigh));
        return;
    }
    VHCPAttackSubGroupUnit::SetState(state, now);
}

// Condition 904 goes through the virtual ShouldRetreat, so a hero is judged by its own rule. For
// the other two kinds asking it can clear flags on the analysers, so it should not be asked
// without need.
bool VHCPASGUProphet::CheckCondition(int64_t condition, unsigned long now)
{
    if (condition == 1)
        return CanStillCast(nullptr);
    if (condition == kShouldRetreat)
        return ShouldRetreat();
    return VHCPAttackSubGroupUnit::CheckCondition(condition, now);
}

// A unit in some analyser's unit set counts as attackable even where the base would say no. While
// no analysers are built, the base alone decides.
bool VHCPASGUProphet::CanAttack(const VHCPASTargetUnit* target) const
{
    if (target != nullptr && target->mUnit != nullptr) {
        for (size_t k = mAnalyzers.size(); k-- > 0;) {
            if (mAnalyzers[k]->mUnitSet != nullptr && mAnalyzers[k]->InUnitSet(target->mUnit))
                return true;
        }
    }
    return VHCPAttackSubGroupUnit::CanAttack(target);
}

// The order of the branches is the priority, and one call makes at most one state change. Prophet
// and hero pass false, so a lost cast or danger withdraws them before the retreat is asked; the
// mechanical prophet passes true and may retreat ahead of that test.
void VHCPASGUProphet::UpdateCasting(unsigned long now, bool retreatFirst)
{
    // The retreat decision passes over low-scored analysers once, so it is asked only where its
    // turn comes.
    if (!CheckCondition(kNoTargets, now))
        SetState(0, now);
    else if (retreatFirst && CheckCondition(kShouldRetreat, now))
        SetState(kVHCPProphetRetreating, now);
    else if (!CheckCondition(1, now) || CheckCondition(kInDanger, now))
        SetState(kWithdrawState, now);
    else if (!retreatFirst && CheckCondition(kShouldRetreat, now))
        SetState(kVHCPProphetRetreating, now);
    else if (CheckCondition(kRetargetDue, now))
        SetState(kVHCPProphetCasting, now);
}

void VHCPASGUProphet::Update(unsigned long now)
{
    // The one-second clock of every member, in the prophet's own states too.
    mNextUpdateTime = now + kMemberUpdateInterval;
    if (mAnalyzers.empty())
        MakeAnalyzers();
    // An off-map unit is sent to state 700 before its old state is acted on. The state test keeps
    // that state from being entered anew on every update.
    if (mUnit != nullptr && mUnit->mTileX == kRTSOffMap && mState != kOffMapState)
        SetState(kOffMapState, now);
    // Once the retreat is no longer called for, the prophet goes to state 800. Condition 900
    // enters the retreat again, which repeats that state's entry action.
    if (mState == kVHCPProphetRetreating) {
        if (!CheckCondition(kNoTargets, now))
            SetState(0, now);
        else if (!CheckCondition(kShouldRetreat, now))
            SetState(kWithdrawState, now);
        else if (CheckCondition(kFewWaypoints, now))
            SetState(kVHCPProphetRetreating, now);
        return;
    }
    if (mState == kVHCPProphetCasting) {
        UpdateCasting(now, false);
        return;
    }
    VHCPAttackSubGroupUnit::Update(now);
}

// The reach is a squared distance: 36 stands for 6 units and 49 for 7. Neither unit is tested for
// null, so callers ask CanHurtMe first.
bool VHCPASGUProphet::IsNear(const VHCPASTargetUnit* target, float reach) const
{
    const float distance = PlaneDistanceSquared(mUnit, target->mUnit);
    return distance <= reach || distance <= 2.0f * VHCPASGRangeOf(target->mUnit);
}

// True guarantees that the target's unit and both unit classes are non-null, and the retreat tests
// dereference them on that ground. A to-hit value of 0 against the prophet's family means no
// threat.
bool VHCPASGUProphet::CanHurtMe(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr || target->mUnit->mUnitClass == nullptr ||
        mUnit == nullptr || mUnit->mUnitClass == nullptr)
        return false;
    return mUnit->mUnitClass->CanBeAttacked() &&
           VHCPASGToHit(mUnit->mUnitClass->mFamily, target->mUnit->mUnitClass->mAmmoType) != 0.0f;
}

// Although const, this clears mLowScore on the analysers it passes over, so two calls in a row can
// differ: a lone affordable, applicable analyser with the flag set is skipped by the first call
// and makes the second return false.
bool VHCPASGUProphet::ShouldRetreat() const
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || mSubGroup == nullptr)
        return false;
    // 1. Something left to cast: no retreat. A low score is passed over once.
    for (size_t k = mAnalyzers.size(); k-- > 0;) {
        VHCPASGUProphetCalamityAnalyzerBase* const analyser = mAnalyzers[k];
        if (analyser->mLowScore) {
            analyser->mLowScore = false;
            continue;
        }
        if (analyser->CanAfford() && analyser->IsApplicable())
            return false;
    }
    // 2. Threats near the prophet, and whether it can fight one of them.
    const float ownAttack = VHCPASGAttackOf(mUnit);
    const std::vector<VHCPASTargetUnit*>& targets = mSubGroup->mTargets;
    bool threatened = false;
    bool fightBack = false;
    // The search ends at the first near threat that the prophet could hit back at. If there is
    // none, a near threat alone is enough to retreat, and no threat means staying.
    for (size_t k = targets.size(); k-- > 0 && !fightBack;) {
        const VHCPASTargetUnit* const target = targets[k];
        if (!CanHurtMe(target) || !IsNear(target, 36.0f))
            continue;
        threatened = true;
        VHUnitClass* const targetClass = target->mUnit->mUnitClass;
        fightBack = ownAttack != 0.0f && targetClass->CanBeAttacked() &&
                    VHCPASGToHit(targetClass->mFamily, mUnit->mUnitClass->mAmmoType) != 0.0f;
    }
    if (!fightBack)
        return threatened;
    // 3. Health: a healthy prophet stays; a hurt one weighs its attackers, the last one met
    // deciding.
    const float health = static_cast<float>(mUnit->GetHitPoints()) /
                         static_cast<float>(std::max<int64_t>(mUnit->GetMaxHitPoints(), 1));
    // Both limits must be exceeded to stay. With mPersonality[0] at 0.3 the second limit is 0.7,
    // so health 0.8 stays and 0.6 goes on to the attackers; with 0.9 it drops to 0.1 and the fixed
    // 0.4 decides.
    if (health > 0.4f && health > 1.0f - mPersonality[0])
        return false;
    bool answer = false;
    for (size_t k = targets.size(); k-- > 0;) {
        const VHCPASTargetUnit* const target = targets[k];
        if (!CanHurtMe(target))
            continue;
        const VHUnitGoal* const goal = target->mUnit->mCurrentGoal;
        // Targets count here when their current goal is an attack on this very unit. The kind is
        // compared before the cast, as in CastGoalOf.
        if (goal == nullptr || goal->GetKind() != kVHGoalAttackUnit ||
            static_cast<const VHUGAttackUnit*>(goal)->mTarget != mUnit)
            continue;
        const float theirAttack = VHCPASGAttackOf(target->mUnit);
        // The answer is overwritten, not accumulated, and the list is walked from its end, so the
        // attacker nearest the front decides. Equal attack values fall back on comparing hit
        // points.
        answer =
            mUnit->mUnitClass->IsCounteredBy(
                static_cast<long>(target->mUnit->mUnitClass->mUnitType)) ||
            ownAttack < theirAttack ||
            (ownAttack == theirAttack && mUnit->GetHitPoints() < target->mUnit->GetHitPoints());
    }
    return answer;
}

// ---- The mechanical prophet.

VHCPASGUProphetCalamityAnalyzerBase* VHCPASGUMechProphet::CreateAnalyzer(int64_t technology,
                                                                         int64_t calamity)
{
    // Numbers without a case here go on to the prophet's own list, so this kind weighs both sets.
    switch (calamity) {
    case 13: return new VHCPASGUProphetCalamityAnalyzerShieldBattery(this, technology);
    case 15: return new VHCPASGUProphetCalamityAnalyzerTimeWarp(this, technology);
    case 16: return new VHCPASGUProphetCalamityAnalyzerTeleport(this, technology);
    case 17: return new VHCPASGUProphetCalamityAnalyzerInferno(this, technology);
    case 18: return new VHCPASGUProphetCalamityAnalyzerAntiMatterStorm(this, technology);
    case 19: return new VHCPASGUProphetCalamityAnalyzerNanoVirus(this, technology);
    default: return VHCPASGUProphet::CreateAnalyzer(technology, calamity);
    }
}

namespace {

constexpr long kInitialAttackState = 2016;

// The casters that also fight: cast when worth it, else attack as a plain member when the class
// can.
bool CastOrFight(VHCPASGUProphet& prophet)
{
    if (prophet.CastBest())
        return true;
    // The base's Retarget is called by its qualified name to bypass virtual dispatch; a plain
    // prophet.Retarget() would come back here and recurse without end.
    if (prophet.mUnit != nullptr && prophet.mUnit->mUnitClass != nullptr &&
        prophet.mUnit->mUnitClass->FindAction(kInitialAttackState) != nullptr)
        return prophet.VHCPAttackSubGroupUnit::Retarget();
    return false;
}

} // namespace

bool VHCPASGUMechProphet::Retarget()
{
    return CastOrFight(*this);
}

// The off-map test is repeated ahead of the state test, so that a casting unit that has left the
// map is not handled as casting. States other than casting are left to the prophet's Update.
void VHCPASGUMechProphet::Update(unsigned long now)
{
    mNextUpdateTime = now + kMemberUpdateInterval;
    if (mUnit != nullptr && mUnit->mTileX == kRTSOffMap && mState != kOffMapState)
        SetState(kOffMapState, now);
    if (mState != kVHCPProphetCasting) {
        VHCPASGUProphet::Update(now);
        return;
    }
    UpdateCasting(now, true);
}

// ---- The hero.

bool VHCPASGUHero::Retarget()
{
    return CastOrFight(*this);
}

bool VHCPASGUHero::IsInDanger() const
{
    return VHCPAttackSubGroupUnit::IsInDanger() || ShouldRetreat();
}

// A hero without a cast goal may be fighting, so the base answers condition 1 then. The prophet's
// answer would be false, and UpdateCasting would send the hero to state 800 in the middle of its
// fight.
bool VHCPASGUHero::CheckCondition(int64_t condition, unsigned long now)
{
    if (condition == 1 && CastGoalOf(mUnit) == nullptr)
        return VHCPAttackSubGroupUnit::CheckCondition(condition, now);
    return VHCPASGUProphet::CheckCondition(condition, now);
}

// The analysers play no part here, unlike in the prophet's version. A hero at 59 of 240 hit points
// (about 0.246) looks for enemies, one at 60 (0.25) stays. Raising the maximum to at least 1
// avoids a division by zero.
bool VHCPASGUHero::ShouldRetreat() const
{
    if (mUnit == nullptr || mSubGroup == nullptr)
        return false;
    const float health = static_cast<float>(mUnit->GetHitPoints()) /
                         static_cast<float>(std::max<int64_t>(mUnit->GetMaxHitPoints(), 1));
    if (health >= 0.25f)
        return false;
    for (const VHCPASTargetUnit* const target : mSubGroup->mTargets) {
        if (CanHurtMe(target) && IsNear(target, 49.0f))
            return true;
    }
    return false;
}
