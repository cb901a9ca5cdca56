/*
 * Carries out orders that give selected units lasting settings or remove them from play. Each
 * works on a copied list of the sender's own units, so killing one does not disturb the loop. The
 * rally order is the most involved: it decides once, from the clicked unit or point, on a set of
 * prototype goals, queues clones on each fitting unit and then deletes the prototypes. It alone
 * runs through an overridable slot. Deleting and disbanding compute their refund before the unit
 * is killed.
 */
#include "VHMUnitControlOrders.h"

#include <vector>

#include "VHClient.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHMConstructionOrders.h"
#include "VHMMovementOrders.h"
#include "VHMResearchOrders.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSmallTables.h"
#include "VHTechTreeNode.h"
#include "VHUCGate.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUUTargetSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kCitizenCategory = 6;
constexpr int64_t kCitizenCategory2 = 22;
constexpr int64_t kGatheredFamily = 18;
constexpr int64_t kAirportType = 66;
constexpr int64_t kFoodDropSite = 698;
constexpr int64_t kFarmDropSite = 52;
constexpr int64_t kSiteProducer = 32;
// Goals for the units a building produces go into this queue, which exists only on units with at
// least two queues.
constexpr long kRallyQueue = 1;
constexpr long kWaitForPassengersAction = 12003;
constexpr long kAirplaneResumeAction = 1000;
constexpr float kDisbandRefund = 0.75f;

using SetRallyGoalFunction = void (*)(VHMSetRallyGoal*);
// Registered during static initialisation. Execute reads the function back through the same
// pointer type, so a change to the signature has to be made in both places.
VHModOverridable* const sSetRallyGoalSlot = gVHModOverridables.Add(
    "VHMSetRallyGoal::Execute", kVHOverridableSimulation, &VHMSetRallyGoal::ExecuteBody);

void TellActionChanged(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

int64_t TypeOf(const VHUnit* unit)
{
    // A unit without a class yields -1, which matches none of the type constants used here.
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : -1;
}

bool OffersCommand(const VHUnitClass* unitClass, long command, unsigned long slots)
{
    if (unitClass == nullptr)
        return false;
    // The caller's slot count is capped at the length of the command list. The behaviour order
    // looks at the first 8 slots, self-destruction at the whole list.
    for (unsigned long k = 0; k < slots && k < kVHUnitClassCommands; ++k) {
        if (unitClass->mCommand[k] == command)
            return true;
    }
    return false;
}

// The damage the rallier's ammunition does to the target's family (0 outside the table).
float DamageAgainst(const VHUnit* target, const VHComplexUnit* rallier)
{
    // Both classes must be present; ExecuteBody checks the rallier's and Decide the target's
    // before this can be reached.
    const int64_t family = target->mUnitClass->mFamily;
    const int64_t ammo = rallier->mUnitClass->mAmmoType;
    // The family picks the row and the ammunition type the column. The column is held both to
    // gU4E8718 and to kVHDamageColumns, and a missing table counts as no damage.
    if (gU4E8708 == nullptr || family < 0 || ammo < 0 ||
        static_cast<uint64_t>(family) >= gU4E8714 || static_cast<uint64_t>(ammo) >= gU4E8718 ||
        static_cast<uint64_t>(ammo) >= kVHDamageColumns)
        return 0.0f;
    return gU4E8708[family][ammo];
}

// What a rally order decides: its prototype goals, the feedback kind (0: none) and target, and
// whether it only resets the rally goals.
struct RallyDecision
{
    // These goals are never given to a unit. ExecuteBody clones them and deletes them at its end.
    std::vector<VHUnitGoal*> mGoals;
    long mEffect = 0;
    VHUnit* mFeedbackTarget = nullptr;
    bool mReset = false;
    // Set when the order must have no effect, which differs from a reset: a reset has no goals
    // either, but still clears queues.
    bool mNothing = false;
};

// Turns one click into a decision, with the tests in order of precedence: no target, unknown
// target, gathering, another player's unit, the owner's own unit. It keeps a reference to the
// message, so it must not outlive it. Deciding is not free of side effects, as a garrison building
// may be given its loading goal on the way.
class RallyDecider
{
public:
    RallyDecider(const VHMSetRallyGoal& message, VHComplexUnit* rallier)
        : mMessage(message), mRallier(rallier), mOwner(rallier->mPlayer)
    {}

    RallyDecision Decide()
    {
        RallyDecision d;
        if (mMessage.mTargetID == -1) {
            Walk(d);
            return d;
        }
        VHUnit* const target = VHOrderUnit(static_cast<uint32_t>(mMessage.mTargetID));
        // A target id that finds no unit cancels the order; it does not fall back to the clicked
        // point as -1 does.
        if (target == nullptr || target->mUnitClass == nullptr) {
            d.mNothing = true;
            return d;
        }
        // Gathering is tested before ownership, so a resource is worked whoever it belongs to,
        // within the limits of IsGatherable.
        if (IsGatherable(target))
            Work(d, new VHUGGather(target, nullptr, true), target);
        else if (target->mPlayer != mOwner)
            DecideForeign(d, target);
        else
            DecideOwn(d, target);
        return d;
    }

private:
    void Walk(RallyDecision& d)
    {
        d.mGoals.push_back(
            new VHUGLocation(mMessage.mX, mMessage.mY, 0.0f, true, true, false, 0.0f, false, 0));
        d.mEffect = kVHFeedbackMove;
    }
    static void Work(RallyDecision& d, VHUnitGoal* goal, VHUnit* target)
    {
        d.mGoals.push_back(goal);
        d.mEffect = kVHFeedbackWork;
        d.mFeedbackTarget = target;
    }

    bool IsGatherable(const VHUnit* t) const
    {
        if (t->mResourceAmount < 1)
            return false;
        const int64_t category = t->mUnitClass->mCategory;
        // Units of these two categories are not gathered while they have a hit point left, even if
        // they carry a resource amount.
        if ((category == kCitizenCategory || category == kCitizenCategory2) && t->mHitPoints >= 1)
            return false;
        const VHComplexUnit* const acting = t->GetComplexUnit();
        // A unit that is its own complex unit must be complete and belong to the owner, unless its
        // family already qualifies it. The middle test also protects the last one: past it, acting
        // equals t and cannot be null.
        return t->mUnitClass->mFamily == kGatheredFamily || acting != t ||
               (acting->mIsComplete && t->mPlayer == mOwner);
    }

    void DecideForeign(RallyDecision& d, VHUnit* t)
    {
        const long ownerIndex = mOwner != nullptr ? static_cast<long>(mOwner->mPlayerNumber) : -1;
        // The stance read is that of the target's player towards the owner, not the reverse. The
        // index is checked against the table first, and a target without a player does not count
        // as allied.
        const bool allied = t->mPlayer != nullptr && ownerIndex >= 0 &&
                            ownerIndex < static_cast<long>(kVHPlayerNumbers) &&
                            t->mPlayer->mDiplomaticStance[ownerIndex] == kVHStanceAllied;
        // An allied, unseen or untargetable unit, or one the rallier cannot harm, falls through to
        // a plain walk to the clicked point.
        if (!allied && mOwner != nullptr && VHIsSeenBy(t, mOwner, true) &&
            VHUUGetIsUnitClassTargetable(t->mUnitClass) && CanAttack(t)) {
            d.mGoals.push_back(new VHUGAttackUnit(mRallier, t, true, false));
            d.mEffect = kVHFeedbackAttack;
            d.mFeedbackTarget = t;
            return;
        }
        Walk(d);
    }

    bool CanAttack(VHUnit* t) const
    {
        // Only airplanes have to prove that they can hurt the target; other ralliers may be
        // pointed at it regardless of damage.
        if (!mRallier->mUnitClass->HasRole(kVHRoleAirplane))
            return true;
        const float attack =
            mRallier->mPlayerUnitClass != nullptr ? mRallier->mPlayerUnitClass->mAttack : 0.0f;
        return attack > 0.0f && t->mUnitClass->CanBeAttacked() && DamageAgainst(t, mRallier) > 0.0f;
    }

    void DecideOwn(RallyDecision& d, VHUnit* t)
    {
        // Acting is either the target itself or null, so the tests below need not compare it with
        // t again.
        VHComplexUnit* const acting = t->GetComplexUnit() == t ? t->GetComplexUnit() : nullptr;
        const int64_t type = TypeOf(t);
        // A farm gets the work goal at full hit points too, while other land buildings must be
        // damaged. A farm that IsGatherable accepts never gets here.
        if (type == kVHUnitTypeFarm ||
            (t->mUnitClass->IsLandBuilding() && t->mHitPoints < t->GetMaxHitPoints())) {
            Work(d, new VHUGBuildRepair(t->mPlayer, t, true), t);
            return;
        }
        if (type == kVHUnitTypePathMarker && acting != nullptr) {
            Work(d, new VHUGPatrol(acting->mPatrolGroup, acting, true), t);
            return;
        }
        // This stands before the test for the rallier itself, so a live rallier with garrison room
        // that is clicked takes this path and not the reset.
        if (t->mUnitClass->mGarrisonCapacity > 0 && acting != nullptr && acting->mHitPoints > 0) {
            VHUnitGoal* const current = acting->mCurrentGoal;
            if (current != nullptr && current->GetKind() == kVHGoalLoadGarrison) {
                // The building is already loading, so its goal is only cloned and its action left
                // alone.
                Work(d, current->Clone(), t);
                return;
            }
            std::vector<VHComplexUnit*> none;
            VHUGLoadGarrison* const garrison = new VHUGLoadGarrison(acting, none, true);
            // Nothing has taken the goal yet, so it is deleted here and the whole order is
            // dropped.
            if (!garrison->mUpgradeValid) {
                delete garrison;
                d.mNothing = true;
                return;
            }
            // The clone is made before the building takes the original. The decision then owns
            // only the clone, which ExecuteBody can delete without touching the building's goal.
            VHUnitGoal* const copy = garrison->Clone();
            acting->SetGoal(garrison, false, 0);
            const float speed =
                acting->mPlayerUnitClass != nullptr ? acting->mPlayerUnitClass->mMaxVelocity : 0.0f;
            // A building with no speed waits for its units; one that can move goes to meet them.
            acting->StartAction(speed > 0.0f ? kVHActionPrepareToMove : kWaitForPassengersAction);
            TellActionChanged(acting);
            Work(d, copy, t);
            return;
        }
        if (t == mRallier) {
            // Clicking the rallier itself leaves the goal list empty and asks for the rally queue
            // to be cleared, with feedback as for a work order.
            d.mReset = true;
            d.mEffect = kVHFeedbackWork;
            d.mFeedbackTarget = t;
            return;
        }
        Walk(d);
    }

    const VHMSetRallyGoal& mMessage;
    VHComplexUnit* mRallier;
    VHPlayer* mOwner;
};

// A mod may give a unit type fewer goal queues than the rally queues its kind names: only the
// queues the unit has take copies.
void QueueCopies(VHComplexUnit* unit, const std::vector<VHUnitGoal*>& goals, long queue)
{
    // On a unit with two queues, queue 1 takes the copies, while 2 and 3 are skipped.
    if (queue < 0 || static_cast<unsigned long>(queue) >= unit->GetNumGoalQueues())
        return;
    for (VHUnitGoal* const goal : goals)
        unit->QueueGoal(goal->Clone(), queue);
}

void SetRallyGoals(VHComplexUnit* unit, const RallyDecision& d, bool append)
{
    // An airport has its goals in queues 1 to 3, and each of them gets a full set of clones.
    if (TypeOf(unit) == kAirportType) {
        for (long queue = 3; queue >= 1; --queue) {
            if (!append)
                unit->ClearGoalQueue(static_cast<unsigned long>(queue));
        }
        for (long queue = 3; queue >= 1; --queue)
            QueueCopies(unit, d.mGoals, queue);
        return;
    }
    if (unit->mUnitClass->HasRole(kVHRoleAirplane)) {
        if (!append) {
            unit->ClearGoalQueue(0);
            unit->ClearGoalQueue(1);
        }
        // An airplane takes the goals in queue 0 as well as queue 1 and is set going at once,
        // unlike the other units here, whose action is untouched.
        QueueCopies(unit, d.mGoals, 0);
        QueueCopies(unit, d.mGoals, 1);
        if (!d.mGoals.empty()) {
            // The action depends on whether the airplane is idle at this moment. With an empty
            // goal list no action is started.
            unit->StartAction(unit->GetActionID() == kVHActionIdle ? kAirplaneResumeAction
                                                                   : kVHActionPrepareToMove);
            TellActionChanged(unit);
        }
        return;
    }
    if (unit->GetNumGoalQueues() > 1) {
        // A reset empties the queue even when the message asks to append.
        if (!append || d.mReset)
            unit->ClearGoalQueue(kRallyQueue);
        QueueCopies(unit, d.mGoals, kRallyQueue);
    }
}

VHTechTreeNode* ClassTechnology(VHPlayer* owner, const VHUnitClass* unitClass)
{
    // Callers test the result for null and then skip the refund.
    return VHOrderTechnology(owner, static_cast<long>(unitClass->mTechnology));
}

} // namespace

std::vector<VHComplexUnit*> VHOrderOwnSelection(const VHPlayer* sender)
{
    std::vector<VHComplexUnit*> units;
    if (sender == nullptr || sender->mSelectedGroup == nullptr)
        return units;
    // Units of other players can be part of the selection, so ownership is tested for each entry.
    for (VHComplexUnit* const unit : sender->mSelectedGroup->mUnits) {
        if (unit != nullptr && unit->mPlayer == sender)
            units.push_back(unit);
    }
    return units;
}

void VHMSetRallyGoal::Execute()
{
    sSetRallyGoalSlot->Get<SetRallyGoalFunction>()(this);
}

void VHMSetRallyGoal::ExecuteBody(VHMSetRallyGoal* message)
{
    VHPlayer* const sender = message->GetSender();
    VHComplexUnit* const rallier = VHOrderActingUnit(static_cast<uint32_t>(message->mRallierID));
    // The rallier must be the sender's, but need not itself be in the selection.
    if (sender == nullptr || rallier == nullptr || rallier->mPlayer != sender ||
        rallier->mUnitClass == nullptr)
        return;
    RallyDecision d = RallyDecider(*message, rallier).Decide();
    if (!d.mNothing && (!d.mGoals.empty() || d.mReset)) {
        const int64_t rallierType = TypeOf(rallier);
        for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
            if (unit->mUnitClass == nullptr)
                continue;
            // The decision made for one rallier is applied to selected units of its type and to
            // those whose class shares a rally point with that type; the rest keep their goals.
            if (unit->mUnitClass->mUnitType == rallierType ||
                unit->mUnitClass->SharesRallyPoint(static_cast<unsigned long>(rallierType)))
                SetRallyGoals(unit, d, message->mAppend == 1);
        }
        if (d.mEffect != 0) {
            VHSendGroupCommand(sender->mSelectedGroup, d.mFeedbackTarget,
                               VHOrderSenderIndex(sender), d.mEffect, 1);
            if (VHComplexUnit* const first = VHOrderFirstUnit(sender))
                sender->PlayAcknowledgement(first);
        }
    }
    // Runs for each decision, including one that came to nothing, since the units hold only
    // clones.
    for (VHUnitGoal* const goal : d.mGoals)
        delete goal;
}

void VHMSetUnitBehavior::Execute()
{
    VHPlayer* const sender = GetSender();
    // The row comes from the message and is checked against the table before it is used as an
    // index. An empty row is ignored as well.
    if (sender == nullptr || mBehavior >= VHUnitBehavior::sTable.size())
        return;
    VHUnitBehavior* const behavior = VHUnitBehavior::sTable[mBehavior];
    if (behavior == nullptr)
        return;
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        if (OffersCommand(unit->mUnitClass, kVHCommandBehavior, 8))
            unit->mBehavior = behavior;
    }
}

void VHMLockUnlock::Execute()
{
    VHPlayer* const sender = GetSender();
    if (VHOrderFirstUnit(sender) == nullptr)
        return;
    // Any nonzero flag locks, not just 1.
    const bool locked = mFlag != 0;
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        // The lock is set on each owned unit of the selection; the class matters only for passing
        // it on to the other gate parts.
        unit->mIsLocked = locked;
        if (dynamic_cast<VHUCGate*>(unit->mUnitClass) == nullptr)
            continue;
        if (VHComplexUnit* const second = VHUCGate::GetSecondPart(unit))
            second->mIsLocked = locked;
        if (VHComplexUnit* const fourth = VHUCGate::GetFourthPart(unit))
            fourth->mIsLocked = locked;
    }
}

void VHMKillUnit::Execute()
{
    VHPlayer* const sender = GetSender();
    std::vector<VHComplexUnit*> candidates = VHOrderOwnSelection(sender);
    // Without the flag only the first selected unit counts. If it belongs to someone else nothing
    // is deleted, and no other unit takes its place.
    if (mFlag != 1) {
        VHComplexUnit* const first = VHOrderFirstUnit(sender);
        candidates.clear();
        if (first != nullptr && first->mPlayer == sender)
            candidates.push_back(first);
    }
    const VHDTRecords::VHWorldTableEntry* const row = gWorldTable.GetEntry(kVHWorldRowDeleteRefund);
    // If the world table lacks the row, the refund fraction is 0.
    const float fraction = row != nullptr ? row->mFloatValue : 0.0f;
    for (VHComplexUnit* const unit : candidates) {
        if (unit->mUnitClass == nullptr)
            continue;
        const int64_t type = unit->mUnitClass->mUnitType;
        // Path markers may be deleted without hit points, whereas other units must be alive.
        // CanDelete can still refuse either.
        if ((unit->mHitPoints <= 0 && type != kVHUnitTypePathMarker) || !unit->CanDelete())
            continue;
        // An unfinished building gives back part of what it cost (not a food drop site, which
        // was free).
        if (unit->mUnitClass->IsLandBuilding() && unit->mPaidFor && !unit->mIsComplete &&
            type != kFoodDropSite && type != kFarmDropSite && unit->mPlayer != nullptr) {
            // The fraction is passed on as it is, without regard to how far the building has come.
            if (VHTechTreeNode* const node = ClassTechnology(unit->mPlayer, unit->mUnitClass))
                unit->mPlayer->RefundTechnology(node, kSiteProducer, fraction);
        }
        unit->Kill(true, false, false);
    }
}

void VHMDisband::Execute()
{
    VHPlayer* const sender = GetSender();
    if (VHOrderFirstUnit(sender) == nullptr)
        return;
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        if (unit->mHitPoints <= 0 || unit->mUnitClass == nullptr || !unit->mUnitClass->mCanDisband)
            continue;
        const int64_t maximum = unit->GetMaxHitPoints();
        // A class without a technology brings no refund, but the unit is disbanded all the same.
        if (VHTechTreeNode* const node = ClassTechnology(sender, unit->mUnitClass)) {
            // The casts come before the division, because whole-number division would give 0 for
            // any wounded unit. With 50 of 200 hit points health is 0.25, and the refund fraction
            // 0.75 * 0.25 = 0.1875.
            const float health =
                maximum > 0 ? static_cast<float>(unit->mHitPoints) / static_cast<float>(maximum)
                            : 0.0f;
            sender->RefundTechnology(node, static_cast<long>(unit->mUnitClass->mUnitType),
                                     kDisbandRefund * health);
        }
        // The effect is created from the unit, so it has to come before the kill.
        if (VHGraphicEffect* const effect = VHGraphicEffect::Get(kVHEffectDisband))
            VHPresentation().CreateUnitEffect(unit, effect);
        unit->Kill(false, false, false);
    }
    // Played once per order, not per unit, and only where the sender is the local player. It
    // sounds even if no selected unit could be disbanded.
    if (VHIsLocalPlayer(sender))
        VHPlayLocalSound(kVHSoundDisband);
}

void VHMSelfDestruct::Execute()
{
    VHPlayer* const sender = GetSender();
    // Fetched before the loop, because the kills may change the selection.
    VHComplexUnit* const first = VHOrderFirstUnit(sender);
    if (first == nullptr)
        return;
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        if (unit->mHitPoints > 0 &&
            OffersCommand(unit->mUnitClass, kVHCommandSelfDestruct, kVHUnitClassCommands))
            unit->Kill(true, false, false);
    }
    // The answer is given once, whether or not a unit offered the command.
    sender->PlayAcknowledgement(first);
}
