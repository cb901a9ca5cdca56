/*
 * Carries a priest's conversion of enemy units from the start of the action to the change of
 * owner. Entering the action sets a start time; each update then regenerates power, does the land
 * update and, while the action lasts, lets the conversion step wait out a minimum time and roll
 * for success at intervals. A success swaps the target's owner and charges the priest's power. A
 * start time of 0 means that no conversion is running, so each way out of one has to reset it. The
 * overridable methods only forward to the function registered for them, and their bodies call each
 * other through those same entries.
 */
#include "VHUCBasicPriest.h"

#include "SESoundManager.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUUConversion.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// These types have to match the static bodies exactly, as Get is told the type only at the call.
typedef bool (*CanConvertFunction)(VHUCBasicPriest&, VHComplexUnit*, VHComplexUnit*, bool*);
typedef void (*PriestFunction)(VHUCBasicPriest&, VHComplexUnit*);
typedef void (*ConvertTargetFunction)(VHUCBasicPriest&, VHComplexUnit*, VHComplexUnit*);
typedef long (*ConditionFunction)(VHUCBasicPriest&, VHComplexUnit*, unsigned long);

// Each entry starts with the body defined below; the public method of the same name calls whatever
// the entry holds.
VHModOverridable* const sCanConvert = gVHModOverridables.Add(
    "VHUCBasicPriest::CanConvert", kVHOverridableSimulation, &VHUCBasicPriest::CanConvertBody);
VHModOverridable* const sUpdateConversion =
    gVHModOverridables.Add("VHUCBasicPriest::UpdateConversion", kVHOverridableSimulation,
                           &VHUCBasicPriest::UpdateConversionBody);
VHModOverridable* const sConvertTarget =
    gVHModOverridables.Add("VHUCBasicPriest::ConvertTarget", kVHOverridableSimulation,
                           &VHUCBasicPriest::ConvertTargetBody);
VHModOverridable* const sActionChanged =
    gVHModOverridables.Add("VHUCBasicPriest::ActionChanged", kVHOverridableSimulation,
                           &VHUCBasicPriest::ActionChangedBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUCBasicPriest::EvaluateCondition", kVHOverridableSimulation,
                           &VHUCBasicPriest::EvaluateConditionBody);
VHModOverridable* const sUpdate = gVHModOverridables.Add(
    "VHUCBasicPriest::Update", kVHOverridableSimulation, &VHUCBasicPriest::UpdateBody);

// The area effect whose cover protects a unit from priests outside unit set 56.
constexpr long kProtectingEffect = 4;
// Compared with the work timer, which during a conversion counts upward.
constexpr int64_t kRollInterval = 1000;
// The power timer is set to this and counts downward.
constexpr int64_t kPowerInterval = 5000;
constexpr long kConversionAnimation = 9;
constexpr int64_t kPhysicsActionMove = 1;
constexpr int64_t kPhysicsActionHold = 3;
constexpr long kConversionEventKind = 1;
constexpr long kActionDead = 6001;

// Whether the priest's owner counts the other player as a friend: itself or stance 0.
bool IsFriendOf(const VHPlayer* owner, const VHPlayer* other)
{
    // A missing player is no friend, so a unit without an owner does not stop a conversion as
    // friendly.
    if (owner == nullptr || other == nullptr)
        return false;
    if (owner == other)
        return true;
    // The number is held against the bound before it indexes the stance table. Only the owner's
    // stance towards the other player is asked, not the reverse.
    const uint64_t number = other->mPlayerNumber;
    return number < static_cast<uint64_t>(kVHPlayerNumbers) &&
           owner->mDiplomaticStance[number] == kVHStanceAllied;
}

// The target of the priest's current goal when it is an attack-unit goal; null otherwise.
VHUnit* GoalTarget(const VHComplexUnit* priest, bool* isAttack)
{
    const VHUnitGoal* const goal = priest->mCurrentGoal;
    const bool attack = goal != nullptr && goal->GetKind() == kVHGoalAttackUnit;
    // Set before the target is looked up, so the flag can be true while the returned target is
    // null.
    if (isAttack != nullptr)
        *isAttack = attack;
    return attack ? goal->GetTargetUnit() : nullptr;
}

U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

// The priest gives up: the target became friendly.
void StopConversion(VHUCBasicPriest& priestClass, VHComplexUnit* priest)
{
    priest->ReleaseConversionEffect();
    // Idle starts only if clearing the queue leaves no current goal. The entry work runs in either
    // case, so the priest's state fits the action it ends up in.
    priest->ClearGoalQueue(0);
    if (priest->mCurrentGoal == nullptr)
        priest->StartAction(kVHActionIdle);
    priestClass.ActionChanged(priest);
}

void PlayConversionSound(const VHComplexUnit* converted, const VHPlayer* priestOwner,
                         const VHPlayer* formerOwner)
{
    const VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    // Only a machine whose own player gained or lost the unit plays the sound, so nothing the
    // simulation depends on may be done here.
    if (gSoundManager == nullptr || converted->mPlayerUnitClass == nullptr || local == nullptr ||
        (local != priestOwner && local != formerOwner))
        return;
    const VHSoundObject* const sound = converted->mPlayerUnitClass->mCreationSound;
    // The sign is tested before the cast to unsigned long, which would turn a negative id into a
    // huge one.
    if (sound != nullptr && sound->GetSampleId() >= 0)
        gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume, 0.0f,
                            1.0f, false, nullptr);
}

void RegeneratePriestPower(const VHUCBasicPriest& priestClass, VHComplexUnit* priest)
{
    const VHUnitClassUpgrade* const upgrade = priest->mPlayerUnitClass;
    // The class's value only switches regeneration on; the amount and the limit come from the
    // player's upgrade record. The timer stands still during a cinematic.
    if (priestClass.mPowerRegeneration <= 0 || upgrade == nullptr || VHWorldInCinematic())
        return;
    // With ticks of 50 ms a timer set to 5000 raises the power on the 100th tick.
    const int64_t timer = priest->mPowerTimer - VHUnitTickLength();
    if (timer >= 1) {
        priest->mPowerTimer = timer;
        return;
    }
    const int64_t raised = priest->mPower + upgrade->mPowerRegeneration;
    // Limited to the full power: 95 plus 10 with a limit of 100 gives 100.
    priest->mPower = raised < upgrade->mPower ? raised : upgrade->mPower;
    priest->mPowerTimer = kPowerInterval;
}

} // namespace

// The lower of the priest's full power and the table entry, and not below 0: a full power of 100
// costs 60 with an entry of 60, and 100 with an entry of 150. The cost thus never exceeds what a
// fully charged priest has.
int64_t VHUCBasicPriest::GetConversionCost(const VHComplexUnit* priest)
{
    const VHUnitClassUpgrade* const upgrade =
        priest != nullptr ? priest->mPlayerUnitClass : nullptr;
    int64_t cost = upgrade != nullptr ? upgrade->mPower : 0;
    const VHDTRecords::VHWorldTableEntry* const cap = gWorldTable.GetEntry(kVHConversionCostEntry);
    if (cap != nullptr && cap->mLongValue < cost)
        cost = cap->mLongValue;
    return cost > 0 ? cost : 0;
}

// Both units must exist, as neither pointer is tested. A resistance of 0.25, a factor of 1 and a
// rate of 0.4 give 0.3; a target without an upgrade record counts as having no resistance, a
// priest without one has no chance.
double VHUCBasicPriest::GetConversionChance(const VHComplexUnit* priest,
                                            const VHComplexUnit* target)
{
    const VHUnitClassUpgrade* const priestUpgrade = priest->mPlayerUnitClass;
    const VHUnitClassUpgrade* const targetUpgrade = target->mPlayerUnitClass;
    const double resistance =
        targetUpgrade != nullptr ? static_cast<double>(targetUpgrade->mConversionResistance) : 0.0;
    const double factor =
        target->mPlayer != nullptr ? static_cast<double>(target->mPlayer->mConversionFactor) : 1.0;
    const double rate =
        priestUpgrade != nullptr ? static_cast<double>(priestUpgrade->mConversionRate) : 0.0;
    return (1.0 - resistance) * factor * rate;
}

bool VHUCBasicPriest::CanConvert(VHComplexUnit* priest, VHComplexUnit* target, bool* protectedFlag)
{
    return sCanConvert->Get<CanConvertFunction>()(*this, priest, target, protectedFlag);
}

bool VHUCBasicPriest::CanConvertBody(VHUCBasicPriest& priestClass, VHComplexUnit* priest,
                                     VHComplexUnit* target, bool* protectedFlag)
{
    bool ignored = false;
    // Lets the rest write the flag without asking each time whether the caller wants it.
    bool& flag = protectedFlag != nullptr ? *protectedFlag : ignored;
    // Cleared before the first return, so a refusal for another reason does not leave an old value
    // with the caller.
    flag = false;
    if (priest == nullptr || target == nullptr)
        return false;
    const VHUnitClassUpgrade* const upgrade = priest->mPlayerUnitClass;
    // 1. Questions the mods are not asked.
    if (target->mPlayer == priest->mPlayer || IsFriendOf(priest->mPlayer, target->mPlayer) ||
        upgrade == nullptr || !(upgrade->mConversionRate > 0.0f) || target->mConversionImmune)
        return false;
    // 2, 3. The target's defences, the priest's means and the protecting effect.
    VHUnitClass* const targetClass = target->mUnitClass;
    const VHUnitClassUpgrade* const targetUpgrade = target->mPlayerUnitClass;
    const float resistance = targetUpgrade != nullptr ? targetUpgrade->mConversionResistance : 0.0f;
    bool result = false;
    // All of these must hold together: a target that can still be hurt by the priest's ammo type,
    // enough power, and the upgrades needed for a target of the priest's own category or for a
    // building.
    if (!(resistance >= 1.0f) && target->mHitPoints >= 1 && targetClass != nullptr &&
        targetClass->CanBeAttacked() &&
        VHGetDamageFactor(targetClass->mFamily, priestClass.mAmmoType, 0.0f) != 0.0f &&
        !(targetClass->mCategory == priestClass.mCategory && !upgrade->mConvertsPriests) &&
        priest->mPower >= GetConversionCost(priest) &&
        !(targetClass->IsLandBuilding() && !upgrade->mConvertsBuildings)) {
        result = true;
        // The protecting effect is looked up only if neither class is in the set. The flag
        // therefore tells a target refused for its protection from one refused by the tests above.
        if (!priestClass.mInSet56 && !targetClass->mInSet56) {
            flag = target->HasEffect(kProtectingEffect);
            result = !flag;
        }
    }
    // 4. The mods have the last word.
    if (VHMod().HandlesCanConvert())
        result = VHMod().AskCanConvert(priest, target, &flag, result);
    return result;
}

void VHUCBasicPriest::UpdateConversion(VHComplexUnit* priest)
{
    sUpdateConversion->Get<PriestFunction>()(*this, priest);
}

// Runs once per tick while the priest converts. Each return before the roll leaves the conversion
// running, except for a target turned friendly, which ends it.
void VHUCBasicPriest::UpdateConversionBody(VHUCBasicPriest& priestClass, VHComplexUnit* priest)
{
    // 1. Without the power the priest waits.
    if (priest->mPower < GetConversionCost(priest))
        return;
    // 2. A target that turned friendly ends the conversion; a target without a complex view or
    // already killed (its swap is still queued) is not converted.
    VHUnit* const goalTarget = GoalTarget(priest, nullptr);
    // A simple unit has no complex view and so gives null here.
    VHComplexUnit* const target = goalTarget != nullptr ? goalTarget->mComplexUnit : nullptr;
    if (target == nullptr || target->mHitPoints <= 0)
        return;
    if (IsFriendOf(priest->mPlayer, target->mPlayer)) {
        StopConversion(priestClass, priest);
        return;
    }
    // 3. The effect on the target.
    if (priest->mConversionEffect == kVHNoEffect)
        priest->mConversionEffect = VHPresentation().CreateUnitEffect(
            target, VHGraphicEffect::Get(static_cast<unsigned long>(kVHConversionEffect)));
    // 4. The roll, once per 1000 ms accumulated after the minimum conversion time.
    if (VHWorldInCinematic())
        return;
    const int64_t elapsed =
        static_cast<int64_t>(VHSimulation().GetGameTime()) - priest->mConversionStartTime;
    // The work timer does not advance before this time has passed, so the first roll comes a full
    // interval after it: with ticks of 50 ms, on the 20th tick that counts.
    if (elapsed < priestClass.mMinConversionTime)
        return;
    const int64_t accumulated = priest->mWorkTimer + VHUnitTickLength();
    if (accumulated < kRollInterval) {
        priest->mWorkTimer = accumulated;
        return;
    }
    double chance = GetConversionChance(priest, target);
    if (VHMod().HandlesConversionChance())
        chance = VHMod().AskConversionChance(priest, target, chance);
    // Drawn even when the chance is 0 or the target is immune, so neither changes how far the
    // generator advances.
    const double roll = VHSimulation().GetRandom();
    if (roll <= chance && !target->mConversionImmune) {
        // The work timer may stay as it is: ConvertTargetBody sets the start time to 0, and the
        // next conversion then clears the timer.
        priestClass.ConvertTarget(priest, target);
        return;
    }
    // What exceeds the interval counts towards the next roll: 1030 leaves 30.
    priest->mWorkTimer = accumulated - kRollInterval;
}

void VHUCBasicPriest::ConvertTarget(VHComplexUnit* priest, VHComplexUnit* target)
{
    sConvertTarget->Get<ConvertTargetFunction>()(*this, priest, target);
}

void VHUCBasicPriest::ConvertTargetBody(VHUCBasicPriest& priestClass, VHComplexUnit* priest,
                                        VHComplexUnit* target)
{
    VHPlayer* const owner = priest->mPlayer;
    if (owner == nullptr || target == nullptr)
        return;
    // 1, 2. The target changes sides.
    VHPlayer* const formerOwner = target->mPlayer;
    // Released before the swap, because the effect was created on the target that is about to
    // change hands.
    priest->ReleaseConversionEffect();
    const long slot = static_cast<long>(owner->mPlayerNumber);
    // May be null. The steps that need the new unit test for it, but the price is charged
    // regardless.
    VHComplexUnit* const converted = VHConvertUnit(target, slot, true);
    // 3. With the area power the units around it follow, the last found first.
    if (converted != nullptr && owner->CountWonderPowers(kVHWonderPowerAreaConversion) > 0) {
        const VHDTRecords::VHWorldTableEntry* const entry =
            gWorldTable.GetEntry(kVHAreaConversionEntry);
        // Without the table entry the radius is 0.
        const float radius = entry != nullptr ? entry->mFloatValue : 0.0f;
        GE3DPoint centre;
        converted->GetPosition(centre);
        VHUnitList units;
        VHGetUnitsNear(centre, radius, units);
        // The index is tested and then lowered, so three units are visited as 2, 1, 0 and an empty
        // list is not entered.
        for (size_t i = units.size(); i-- > 0;) {
            VHComplexUnit* const near = units[i]->mComplexUnit;
            // The original target is left out as well as the unit that came of it, since the two
            // pointers may differ.
            if (near == nullptr || near == target || near == converted)
                continue;
            const VHTile* const tile = near->mTile;
            bool flag = false;
            // CanConvert compares the priest's power with the cost, and the cost is charged only
            // after this loop. Charging it earlier could make the units around fail that test; as
            // it is, one price covers them all.
            if (tile != nullptr && tile->IsSeenBy(owner) &&
                priestClass.CanConvert(priest, near, &flag))
                VHConvertUnit(near, slot, true);
        }
    }
    // 4. The price and the end of the conversion.
    const int64_t cost = GetConversionCost(priest);
    if (cost > 0)
        priest->mPower -= cost;
    // Stops the clock, so the next conversion sets a new start time and waits the minimum time
    // again.
    priest->mConversionStartTime = 0;
    // 5. The converted unit's creation sound for the two players concerned.
    if (converted != nullptr)
        PlayConversionSound(converted, owner, formerOwner);
}

void VHUCBasicPriest::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<PriestFunction>()(*this, unit);
}

void VHUCBasicPriest::ActionChangedBody(VHUCBasicPriest& priestClass, VHComplexUnit* unit)
{
    // Done on each change of action, entering the conversion included; UpdateConversionBody
    // creates the conversion effect again when it finds none.
    unit->ReleaseConversionEffect();
    unit->ReleaseHealEffect();
    const int64_t action = unit->GetActionID();
    if (action == kVHActionWaitForReload) {
        unit->mPhysicsAction = kPhysicsActionHold;
        return;
    }
    // Everything but the reload wait and the conversion is left to the inherited entry work.
    if (action != kVHActionConvertEnemyUnit) {
        priestClass.HandleActionChanged(unit);
        return;
    }
    unit->mPhysicsAction = kPhysicsActionMove;
    unit->mTargetSearchTimer = 0;
    unit->SetAnimation(kConversionAnimation, -1, false);
    // Entering the action again with the clock still running keeps the time already served and
    // does not report the event a second time.
    if (unit->mConversionStartTime == 0) {
        unit->mConversionStartTime = static_cast<int64_t>(VHSimulation().GetGameTime());
        unit->mWorkTimer = 0;
        // The player told of the event is the target's owner, so a missing target or owner just
        // means no event.
        VHUnit* const target = GoalTarget(unit, nullptr);
        if (target != nullptr && target->mPlayer != nullptr)
            target->mPlayer->AddPlayerEvent(TileOf(target), TileOf(unit), kConversionEventKind);
    }
    unit->DropPath();
}

long VHUCBasicPriest::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionFunction>()(*this, unit, condition);
}

// Answers the conversion questions with 1 or 0 and hands each other id to the base class.
long VHUCBasicPriest::EvaluateConditionBody(VHUCBasicPriest& priestClass, VHComplexUnit* unit,
                                            unsigned long condition)
{
    bool attack = false;
    VHUnit* const target = GoalTarget(unit, &attack);
    VHComplexUnit* const attacker = unit->mLastAttacker;
    switch (condition) {
    case kVHConditionEnemyUnitConverted:
        return attack && target != nullptr && IsFriendOf(unit->mPlayer, target->mPlayer) ? 1 : 0;
    case kVHConditionGoalIsConversion: return attack ? 1 : 0;
    case kVHConditionConvertGoalStillValid:
        // Only a complex target marked immune makes the goal invalid; a simple unit still counts
        // as valid here, though the update does not convert it.
        return attack && target != nullptr &&
                       !(target->mComplexUnit != nullptr && target->mComplexUnit->mConversionImmune)
                   ? 1
                   : 0;
    case kVHConditionHasEnoughManaForConversion:
        // The attacker must exist too, although the cost does not depend on it.
        return attacker != nullptr && unit->mPower >= GetConversionCost(unit) ? 1 : 0;
    case kVHConditionAttackerIsLegalConversionTarget: {
        bool flag = false;
        // The flag is needed only for the call; a protected attacker already gives false.
        return attacker != nullptr && priestClass.CanConvert(unit, attacker, &flag) ? 1 : 0;
    }
    // The base class is named outright. A plain virtual call would come back to this class's
    // override and recurse without end.
    default: return priestClass.VHUnitClass::EvaluateCondition(unit, condition);
    }
}

void VHUCBasicPriest::LoadMedia(VHPlayer* player)
{
    VHPresentation().LoadGraphicEffect(kVHConversionEffect);
    VHUnitClass::LoadMedia(player);
}

void VHUCBasicPriest::UnloadMedia(VHPlayer* player)
{
    // Names the same effect as LoadMedia; the two have to be changed together.
    VHPresentation().UnloadGraphicEffect(kVHConversionEffect);
    VHUnitClass::UnloadMedia(player);
}

void VHUCBasicPriest::Update(VHComplexUnit* unit)
{
    sUpdate->Get<PriestFunction>()(*this, unit);
}

void VHUCBasicPriest::UpdateBody(VHUCBasicPriest& priestClass, VHComplexUnit* unit)
{
    // Comes first, so power gained in this tick already counts for the conversion below.
    RegeneratePriestPower(priestClass, unit);
    // The land update moves the priest, counts its timers, animates it, fires on the attack frame
    // of 2001, 2002 and 2021 and lets a rotting priest rot.
    priestClass.UpdateLand(unit);
    // Read after the land update, so that a change of action made there takes effect in this same
    // tick.
    const int64_t action = unit->GetActionID();
    if (action == kVHActionConvertEnemyUnit) {
        priestClass.UpdateConversion(unit);
        return;
    }
    // A dead priest keeps its start time and effect as they are at this point.
    if (action == kActionDead)
        return;
    // Any other action breaks the conversion off: taking it up again starts the minimum time from
    // the beginning.
    unit->mConversionStartTime = 0;
    unit->ReleaseConversionEffect();
}

VHUCBasicPriest* VHAsPriestClass(VHUnitClass* unitClass)
{
    // Null also for a class that is not a priest class, so callers can use the result as the test.
    return unitClass != nullptr ? dynamic_cast<VHUCBasicPriest*>(unitClass) : nullptr;
}
