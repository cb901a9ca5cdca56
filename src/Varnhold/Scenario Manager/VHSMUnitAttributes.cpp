/*
 * Reads and changes the numbered attributes of units and of the upgrade records that hold a
 * player's values for a class. VHSMGetUnitAttribute picks ReadOwn for a unit's own attributes or
 * ReadClass for class ones, and both return a Reading whose value, base and percent rule it turns
 * into the answer. VHChangeUnit settles random range and percentage first and leaves the change
 * itself to ChangeOwn. VHModifyUnitAttribute works on an upgrade record, reaches its body through
 * an overridable, and leaves a record of the change with the scenario manager.
 */
#include "VHSMUnitAttributes.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHUGLoadContainer.h"
#include "VHUGLoadGarrison.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// Has to match VHModifyUnitAttributeBody exactly, since the overridable is called through this
// type.
typedef void (*ModifyFunction)(unsigned long, bool, VHPlayer*, VHUnitClassUpgrade*, long, long);
VHModOverridable* const sModify = gVHModOverridables.Add(
    "VHModifyUnitAttribute", kVHOverridableSimulation, &VHModifyUnitAttributeBody);

constexpr long kGatherResourceAction = 4004;
constexpr int64_t kResourceCategory = 1;
// The resource types of attributes 2 to 6: stone, gold, wood, food, iron.
constexpr int64_t kAttributeResources[5] = {4, 5, 3, 2, 6};
// The first class total (the twenty of 20 to 39 again) and the class-only totals.
constexpr unsigned long kFirstTotal = 42;
constexpr unsigned long kTotalMaxObjectsCarried = 53;
constexpr unsigned long kFirstClassOnly = 64;

// How a reading turns into a percentage.
enum class Percent
{
    // 100 times value over base, or 100 when the base is zero or less.
    Of,
    // The percent flag is ignored and the plain value answers.
    None,
    // A percentage reading is 100 whatever the value.
    Hundred
};

struct Reading
{
    double mValue = 0.0;
    double mBase = 0.0;
    Percent mPercent = Percent::Of;
    // False when the base's record is missing: the plain value answers.
    bool mHasBase = true;
};

// One of the twenty class attributes (0 for 20 or 42, ... 19 for 39 or 61): the upgrade's value
// and the class's base in the units the attributes use (flight time in seconds, velocity in
// twentieths).
struct ClassPair
{
    double mUpgrade = 0.0;
    double mBase = 0.0;
};

ClassPair PairOf(unsigned long k, const VHUnitClassUpgrade& u, const VHUnitClass& c)
{
    // 0 to 5: the six armours.
    if (k < 6)
        return {u.mArmor[k], static_cast<double>(c.mArmor[k])};
    switch (k) {
    case 6: return {static_cast<double>(u.mReloadTime), static_cast<double>(c.mReloadTime)};
    case 7: return {u.mAttack, static_cast<double>(c.mAttack)};
    case 8: return {static_cast<double>(u.mWorkRate), static_cast<double>(c.mWorkRate)};
    // Both halves are scaled alike, so the ratio of the pair is unaffected.
    case 9:
        return {static_cast<double>(u.mFlightTime) * 0.001,
                static_cast<double>(c.mFlightTime) * 0.001};
    case 10: return {u.mLeadership, static_cast<double>(c.mLeadership)};
    case 11:
        return {static_cast<double>(u.mMaxObjectCarry), static_cast<double>(c.mMaxObjectCarry)};
    case 12: return {static_cast<double>(u.mRepairRate), static_cast<double>(c.mRepairRate)};
    case 13: return {static_cast<double>(u.mHitPoints), static_cast<double>(c.mHitPoints)};
    case 14: return {static_cast<double>(u.mCarryAmount), static_cast<double>(c.mCarryAmount)};
    case 15: return {static_cast<double>(u.mHealingPoints), static_cast<double>(c.mHealingPoints)};
    case 16: return {u.mRange, c.mRange};
    case 17: return {u.mLineOfSight, c.mLineOfSight};
    case 18:
        return {static_cast<double>(u.mMaxVelocity) * 20.0,
                static_cast<double>(c.mMaxVelocity) * 20.0};
    case 19: return {static_cast<double>(u.mPower), static_cast<double>(c.mPower)};
    default: return {};
    }
}

// The upgrade a unit's values are read against: its own, else its owner's of its class.
const VHUnitClassUpgrade* UpgradeOf(const VHUnit* unit)
{
    if (unit->mPlayerUnitClass != nullptr)
        return unit->mPlayerUnitClass;
    if (unit->mPlayer == nullptr || unit->mUnitClass == nullptr)
        return nullptr;
    return unit->mPlayer->GetUnitClassUpgrade(static_cast<long>(unit->mUnitClass->mUnitType));
}

// The acting part's values whose base is a number of the upgrade or of the class.
struct ActingReading
{
    unsigned long mAttribute;
    int64_t (*mValue)(const VHComplexUnit&);
    // Chooses the base function: mClassBase when true, mUpgradeBase when false. The unused one is
    // filled with a stub that returns 0, so the table has no null pointers.
    bool mOfClass;
    int64_t (*mUpgradeBase)(const VHUnitClassUpgrade&);
    int64_t (*mClassBase)(const VHUnitClass&);
};

int64_t NoUpgradeBase(const VHUnitClassUpgrade&)
{
    return 0;
}

int64_t NoClassBase(const VHUnitClass&)
{
    return 0;
}

// ReadOwn searches this table before its switch, so an attribute listed here never reaches a case
// there. As an example, attribute 9 with 5 in the garrison and a class capacity of 20 reads 5, or
// 25 percent.
const ActingReading kActingReadings[] = {
    {8, [](const VHComplexUnit& a) { return static_cast<int64_t>(a.mCargo.size()); }, false,
     [](const VHUnitClassUpgrade& u) { return u.mMaxObjectCarry; }, &NoClassBase},
    {9, [](const VHComplexUnit& a) { return a.mGarrisonCount; }, true, &NoUpgradeBase,
     [](const VHUnitClass& c) { return c.mGarrisonCapacity; }},
    {10, [](const VHComplexUnit& a) { return a.mAmmunition; }, true, &NoUpgradeBase,
     [](const VHUnitClass& c) { return c.mAmmunition; }},
    {12, [](const VHComplexUnit& a) { return a.mReloadTimer; }, false,
     [](const VHUnitClassUpgrade& u) { return u.mReloadTime; }, &NoClassBase},
    {14, [](const VHComplexUnit& a) { return a.mPower; }, false,
     [](const VHUnitClassUpgrade& u) { return u.mPower; }, &NoClassBase},
    {15, [](const VHComplexUnit& a) { return a.mRottingAwayTime; }, true, &NoUpgradeBase,
     [](const VHUnitClass& c) { return c.mRottingTime; }},
};

Reading ReadOwn(unsigned long attribute, const VHUnit* unit, const VHUnitClassUpgrade* u,
                const VHUnitClass* c)
{
    const VHComplexUnit* const acting = unit->mComplexUnit;
    Reading r;
    // Arguments are evaluated before the call, so callers test `u` themselves before reading a
    // field through it; the lambda only notes whether there was a record.
    auto upgradeBase = [&r, u](double base) {
        r.mHasBase = u != nullptr;
        r.mBase = base;
    };
    auto classBase = [&r, c](double base) {
        r.mHasBase = c != nullptr;
        r.mBase = base;
    };
    for (const ActingReading& reading : kActingReadings) {
        if (reading.mAttribute != attribute)
            continue;
        // Without an acting part the value stays 0 while the base is still filled in, so a
        // percentage comes out as 0 when the base is positive.
        if (acting != nullptr)
            r.mValue = static_cast<double>(reading.mValue(*acting));
        if (reading.mOfClass)
            classBase(c != nullptr ? static_cast<double>(reading.mClassBase(*c)) : 0.0);
        else
            upgradeBase(u != nullptr ? static_cast<double>(reading.mUpgradeBase(*u)) : 0.0);
        return r;
    }
    switch (attribute) {
    case 0:
        r.mValue = static_cast<double>(unit->mHitPoints);
        upgradeBase(u != nullptr ? static_cast<double>(u->mHitPoints) : 0.0);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // Attribute 1 reads the amount of whatever is carried, 2 to 6 only that of their own type:
        // attribute 3 looks up type 5, so a unit carrying type 4 reads 0 there.
        if (attribute == 1 || unit->mResourceType == kAttributeResources[attribute - 2])
            r.mValue = static_cast<double>(unit->mResourceAmount);
        upgradeBase(u != nullptr ? static_cast<double>(u->mCarryAmount) : 0.0);
        break;
    case 7:
        // A percentage is taken from the whole seconds: 2750 ms against a base of 4000 ms is 2 of
        // 4, or 50.
        if (acting != nullptr)
            r.mValue = std::trunc(static_cast<double>(acting->mFlightTime) * 0.001);
        upgradeBase(u != nullptr ? static_cast<double>(u->mFlightTime) * 0.001 : 0.0);
        break;
    case 13:
        // The acting part keeps no scale of its own: the upgrade's answers.
        r.mValue = u != nullptr ? std::nearbyint(u->mScale) : 1.0;
        upgradeBase(u != nullptr ? u->mScale : 0.0);
        break;
    case 16:
        r.mValue = acting != nullptr && acting->mIsComplete ? 1.0 : 0.0;
        r.mPercent = Percent::None;
        break;
    default:
        // 11 (paused animation) and 17 to 19 (unit variables) are not held by the unit model:
        // they read 0.
        r.mPercent = Percent::None;
        break;
    }
    return r;
}

Reading ReadClass(unsigned long attribute, const VHUnitClassUpgrade* u, const VHUnitClass* c)
{
    Reading r;
    // Set before the null test, so that a percentage is 100 even without a class.
    if (attribute >= kFirstClassOnly) {
        r.mPercent = Percent::Hundred;
        if (c == nullptr)
            return r;
        switch (attribute) {
        case 64: r.mValue = static_cast<double>(c->mTransportSize); break;
        case 66: r.mValue = static_cast<double>(c->mTileSize); break;
        case 67: r.mValue = std::trunc(c->mCruiseAltitude); break;
        case 68: r.mValue = std::trunc(c->mMinRange); break;
        case 69: r.mValue = c->mCanEnterAirTransports ? 1.0 : 0.0; break;
        case 70: r.mValue = c->mCanEnterLandTransports ? 1.0 : 0.0; break;
        case 71: r.mValue = c->mCanEnterSeaTransports ? 1.0 : 0.0; break;
        default: break; // 65 weight, 72 to 74: not held by the class record
        }
        return r;
    }
    if (attribute == 40 || attribute == 41 || attribute == 62 || attribute == 63) {
        // The animal-AI flag and the camera focus are not held by the upgrade record.
        r.mPercent = Percent::None;
        return r;
    }
    // The untouched Reading answers 0, or 100 as a percentage because its base is 0.
    if (u == nullptr || c == nullptr)
        return r;
    const bool total = attribute >= kFirstTotal;
    // Both blocks share one numbering: attributes 33 and 55 both give k = 13, hit points. For a
    // class with 40 and an upgrade with 55, 33 reads the difference 15 (37 percent) and 55 reads
    // the total 55 (137 percent).
    const unsigned long k = attribute - (total ? kFirstTotal : kVHSMFirstClassAttribute);
    const ClassPair pair = PairOf(k, *u, *c);
    r.mBase = pair.mBase;
    if (!total)
        r.mValue = std::trunc(pair.mUpgrade - pair.mBase);
    else if (k == 9 || k == 18)
        r.mValue = std::trunc(pair.mUpgrade);
    else
        r.mValue = pair.mUpgrade;
    // An upgrade that allows no carried objects answers with the class's garrison capacity
    // instead, and with 100 as a percentage.
    if (attribute == kTotalMaxObjectsCarried && pair.mUpgrade == 0.0) {
        r.mValue = static_cast<double>(c->mGarrisonCapacity);
        r.mPercent = Percent::Hundred;
    }
    // Such a class counts as immobile; a base of 0 makes its percentage 100 and avoids dividing by
    // a tiny speed.
    if (k == 18 && c->mMaxVelocity <= 0.0001f)
        r.mBase = 0.0;
    return r;
}

long Truncated(double value)
{
    // NaN fails both comparisons and so gives 0, like a value out of range.
    if (!(value > static_cast<double>(LONG_MIN) && value < static_cast<double>(LONG_MAX)))
        return 0;
    return static_cast<long>(value);
}

// amount x base x 0.01 to the nearest integer; a result outside 32 bits becomes INT_MIN.
long PercentOf(long amount, double base)
{
    // In the default rounding mode halves go to the even neighbour: 25 percent of 50 is 12.5 and
    // gives 12, while 15 percent of 50 is 7.5 and gives 8.
    const double value = std::nearbyint(static_cast<double>(amount) * base * 0.01);
    if (!(value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX)))
        return INT_MIN;
    return static_cast<long>(value);
}

long ByMode(int64_t current, long amount, long mode)
{
    // With 30 present and an amount of 10, subtracting gives 20, adding gives 40, and any other
    // mode sets 10.
    if (mode == kVHSMChangeSubtract)
        return static_cast<long>(current - amount);
    if (mode == kVHSMChangeAdd)
        return static_cast<long>(current + amount);
    return amount;
}

// Fills a garrison to the class's capacity and starts its load-garrison behaviour.
void StartLoadingGarrison(VHComplexUnit* acting)
{
    std::vector<VHComplexUnit*> none;
    VHUGLoadGarrison* const garrison = new VHUGLoadGarrison(acting, none, false);
    acting->SetGoal(garrison, false, 0);
    acting->StartAction(kVHActionWaitForGarrisonCost);
    // Told last, once the goal and the action are in place.
    if (acting->mUnitClass != nullptr)
        acting->mUnitClass->ActionChanged(acting);
}

void ChangeOwn(unsigned long attribute, VHUnit* unit, long amount, long mode)
{
    VHComplexUnit* const acting = unit->mComplexUnit;
    if (attribute == 0) {
        // A unit without hit points is left alone, so it is neither killed a second time nor
        // brought back by an addition.
        if (unit->mHitPoints <= 0)
            return;
        const long value = ByMode(unit->mHitPoints, amount, mode);
        if (value >= 1) {
            unit->SetHitPoints(value);
            return;
        }
        // A value below 1 ends the unit. A resource with an owner is emptied and then removed
        // through the player; anything else, including a resource without an owner, takes the
        // ordinary Kill.
        if (unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kResourceCategory &&
            unit->mPlayer != nullptr) {
            unit->mResourceAmount = 0;
            unit->mPlayer->UnitTaken(unit, false);
            unit->mPlayer->KillUnit(unit, false);
        } else {
            unit->Kill(false, false, false);
        }
        return;
    }
    if (attribute <= 6) {
        const bool gathering = acting != nullptr && acting->GetActionID() == kGatherResourceAction;
        // The amount never goes below 0: taking 8 from 5 leaves 0.
        const long value = std::max(0L, ByMode(unit->mResourceAmount, amount, mode));
        if (attribute == 1) {
            // Attribute 1 also draws a new resource type, which would change what a gathering unit
            // is carrying, so such a unit is skipped.
            if (gathering)
                return;
            unit->mResourceAmount = value;
            unit->mResourceType = VHSimulation().GetRandom(2L, 6L);
            return;
        }
        const int64_t type = kAttributeResources[attribute - 2];
        // While gathering, only the type already carried may be changed. Otherwise the type is
        // replaced and the old amount counts on: adding 5 by attribute 3 to a unit with 10 of type
        // 4 leaves 15 of type 5.
        if (gathering && unit->mResourceType != type)
            return;
        unit->mResourceAmount = value;
        unit->mResourceType = type;
        return;
    }
    // The attributes below live on the acting part, so a unit without one ignores them.
    if (acting == nullptr)
        return;
    switch (attribute) {
    case 7: acting->mFlightTime = std::max(0L, ByMode(acting->mFlightTime, amount, mode)); break;
    case 9: {
        const int64_t capacity =
            acting->mUnitClass != nullptr ? acting->mUnitClass->mGarrisonCapacity : 0;
        if (capacity <= 0)
            break;
        // The target is held between 0 and the capacity, and AddGarrison gets the difference: with
        // 8 of 20, adding 15 aims at 20 and passes 12, while setting 5 passes -3.
        const int64_t wanted =
            std::min<int64_t>(capacity, std::max(0L, ByMode(acting->mGarrisonCount, amount, mode)));
        acting->AddGarrison(wanted - acting->mGarrisonCount, acting->mGarrisonPopulation);
        // Looks at the count after AddGarrison, not at the wanted number, so loading starts only
        // if the garrison is really full.
        if (acting->mGarrisonCount >= capacity)
            StartLoadingGarrison(acting);
        break;
    }
    case 10: acting->mAmmunition = std::max(0L, ByMode(acting->mAmmunition, amount, mode)); break;
    case 12: acting->mReloadTimer = std::max(0L, ByMode(acting->mReloadTimer, amount, mode)); break;
    case 14: acting->mPower = std::max(0L, ByMode(acting->mPower, amount, mode)); break;
    case 15:
        acting->mRottingAwayTime = std::max(0L, ByMode(acting->mRottingAwayTime, amount, mode));
        break;
    // The mode plays no part: any non-zero amount means built.
    case 16: acting->SetBuilt(amount != 0, true, true); break;
    default:
        // 8 (cargo) changes nothing; 11, 13 and 17 to 19 have no field in the unit model.
        break;
    }
}

// The amount of a class change in the units of a change without percent: seconds of flight
// time, twentieths of velocity, the model's units for the rest.
long PlainAmount(unsigned long attribute, double applied)
{
    // Undoes the conversions of VHModifyUnitAttributeBody: 3000 ms become 3, and a velocity change
    // of 0.25 becomes 5.
    if (attribute == 29)
        return static_cast<long>(std::nearbyint(applied * 0.001));
    if (attribute == 38)
        return static_cast<long>(std::nearbyint(applied * 20.0));
    return static_cast<long>(std::nearbyint(applied));
}

} // namespace

long VHSMGetUnitAttribute(unsigned long attribute, bool percent, const VHUnit* unit)
{
    if (unit == nullptr || attribute > kVHSMLastUnitAttribute)
        return 0;
    const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit);
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const Reading r = attribute <= kVHSMLastUnitOwnAttribute
                          ? ReadOwn(attribute, unit, upgrade, unitClass)
                          : ReadClass(attribute, upgrade, unitClass);
    // Without a base record a percentage cannot be formed, so the plain value is returned even
    // though a percentage was asked for.
    if (!percent || r.mPercent == Percent::None || !r.mHasBase)
        return Truncated(r.mValue);
    // Also keeps the division below from meeting a zero base.
    if (r.mPercent == Percent::Hundred || r.mBase <= 0.0)
        return 100;
    return Truncated(r.mValue * 100.0 / r.mBase);
}

void VHChangeUnit(unsigned long attribute, bool percent, VHUnit* unit, long amount,
                  unsigned long randomHigh, bool randomOutside, long mode)
{
    if (unit == nullptr || attribute > kVHSMLastUnitOwnAttribute)
        return;
    // Kept because the draw below overwrites amount, while the outside range still needs the lower
    // bound.
    const long passed = amount;
    const long high = static_cast<long>(randomHigh);
    // A randomHigh of 0 means that no range was given and the amount stands as passed.
    if (randomHigh != 0)
        amount = VHSimulation().GetRandom(amount, high);
    // Replaces the draw made above instead of refining it, so both draws are taken from the
    // simulation's generator.
    if (randomOutside) {
        if (percent) {
            long r = high <= 100 ? VHSimulation().GetRandom(0L, passed + 100 - high)
                                 : VHSimulation().GetRandom(0L, passed);
            // Shifts the draw past the excluded range: with 40 to 60 excluded, 39 stays 39 and 40
            // becomes 61.
            if (r >= passed)
                r += high - passed + 1;
            amount = r;
        } else {
            amount = VHSimulation().GetRandom(0L, passed);
        }
    }
    const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit);
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (percent) {
        // Only the base and the percent rule of the reading are used here; the current value is
        // read again in ChangeOwn.
        const Reading r = ReadOwn(attribute, unit, upgrade, unitClass);
        double base = r.mBase;
        // Flight time is changed in milliseconds.
        if (attribute == 7)
            base = upgrade != nullptr ? static_cast<double>(upgrade->mFlightTime) : 0.0;
        // For attributes without a percentage, such as 16, or without a base record, the amount
        // passes through as a plain number.
        if (r.mPercent == Percent::Of && r.mHasBase)
            amount = PercentOf(amount, base);
    } else if (attribute == 7) {
        // The caller gives seconds, while the field changed by ChangeOwn holds milliseconds.
        amount = static_cast<long>(std::nearbyint(static_cast<double>(amount) * 1000.0));
    }
    ChangeOwn(attribute, unit, amount, mode);
}

void VHModifyUnitAttribute(unsigned long attribute, bool percent, VHPlayer* player,
                           VHUnitClassUpgrade* upgrade, long amount, long decrease)
{
    // Callers should come through here and not call the body, so that the function held by the
    // overridable is the one that runs.
    sModify->Get<ModifyFunction>()(attribute, percent, player, upgrade, amount, decrease);
}

void VHModifyUnitAttributeBody(unsigned long attribute, bool percent, VHPlayer* player,
                               VHUnitClassUpgrade* upgrade, long amount, long decrease)
{
    if (upgrade == nullptr || upgrade->GetUnitClass() == nullptr ||
        attribute < kVHSMFirstClassAttribute || attribute > kVHSMLastClassAttribute)
        return;
    VHUnitClassUpgrade& u = *upgrade;
    const VHUnitClass& c = *upgrade->GetUnitClass();
    const unsigned long k = attribute - kVHSMFirstClassAttribute;
    // The change in the model's units (flight time in ms, velocity in its own units).
    double applied = static_cast<double>(amount);
    if (percent && k < 20) {
        // The percentage is of the class's base, not of the upgraded value, so repeated changes do
        // not compound: 10 percent twice on a class with 40 hit points adds 4 and then 4 again.
        double base = PairOf(k, u, c).mBase;
        // PairOf gives seconds and twentieths, but the fields changed below are in the model's
        // units, so both bases are read again unscaled.
        if (k == 9)
            base = static_cast<double>(c.mFlightTime);
        else if (k == 18)
            base = static_cast<double>(c.mMaxVelocity);
        // Velocity skips the rounding of PercentOf, which would turn 10 percent of 1.5 into 0.
        applied = k == 18 ? static_cast<double>(amount) * base * 0.01
                          : static_cast<double>(PercentOf(amount, base));
    } else if (k == 9) {
        applied = std::nearbyint(static_cast<double>(amount) * 1000.0);
    } else if (k == 18) {
        applied = static_cast<double>(amount) * 0.05;
    }
    // Any non-zero decrease subtracts.
    const double sign = decrease == 0 ? 1.0 : -1.0;
    const double delta = sign * applied;
    // The change is already a whole number for the integer fields, so the cast loses nothing.
    // `least` is the floor: 5 hit points less 10 end at 1, the other fields at 0.
    auto whole = [delta](int64_t& field, int64_t least) {
        field = std::max<int64_t>(least, field + static_cast<int64_t>(delta));
    };
    auto real = [delta](float& field) {
        field = std::max(0.0f, static_cast<float>(static_cast<double>(field) + delta));
    };
    // Armour is finished here; the switch then takes its default branch and goes on to the
    // recording.
    if (k < 6)
        real(u.mArmor[k]);
    switch (k) {
    case 6: whole(u.mReloadTime, 0); break;
    case 7: real(u.mAttack); break;
    case 8: whole(u.mWorkRate, 0); break;
    case 9: whole(u.mFlightTime, 0); break;
    case 10: real(u.mLeadership); break;
    case 11: whole(u.mMaxObjectCarry, 0); break;
    case 12: whole(u.mRepairRate, 0); break;
    case 13: whole(u.mHitPoints, 1); break;
    case 14: whole(u.mCarryAmount, 0); break;
    case 15: whole(u.mHealingPoints, 0); break;
    case 16:
        u.SetRange(std::max(0.0f, static_cast<float>(static_cast<double>(u.mRange) + delta)));
        break;
    case 17: {
        // Sight is taken off for the player's units of this class before the radius changes and
        // put back for the same units afterwards, so that each step runs with the radius that
        // applied to it. Without a player only the upgrade's field changes.
        std::vector<VHComplexUnit*> sighted;
        for (RTSUnit* unit = player != nullptr ? player->GetFirstUnit() : nullptr; unit != nullptr;
             unit = unit->mNextInPlayer) {
            VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
            if (gameUnit->mComplexUnit != nullptr && gameUnit->mUnitClass == &c) {
                gameUnit->mComplexUnit->SightOffHere();
                sighted.push_back(gameUnit->mComplexUnit);
            }
        }
        real(u.mLineOfSight);
        for (VHComplexUnit* const acting : sighted)
            acting->SightOnHere();
        break;
    }
    case 18:
        // The floor stays just above zero, so a large decrease cannot give a zero or negative
        // speed.
        u.SetMaxVelocity(
            std::max(0.0001f, static_cast<float>(static_cast<double>(u.mMaxVelocity) + delta)));
        break;
    case 19: whole(u.mPower, 0); break;
    default:
        // 40 (animal AI) and 41 (camera focus) have no field in the upgrade record.
        if (k >= 20)
            return;
        break;
    }
    VHScenarioManager* const manager = VHGetScenarioManager();
    // While mReplayPending is set the change takes effect but is not recorded.
    if (manager == nullptr || manager->mReplayPending)
        return;
    VHSMEffect record;
    record.mType = kVHSMEffectObject;
    record.mObjectAction = kVHSMObjectUnitAttribute;
    record.mUnitAttribute = attribute;
    // Records the change actually made, not the request: 10 percent of a base of 40 is stored as 4
    // with mUsePercent false. The cast through 32 bits stores -3 as 4294967293.
    record.mAttributeValue =
        static_cast<uint64_t>(static_cast<uint32_t>(PlainAmount(attribute, applied)));
    record.mChangeMode = static_cast<uint64_t>(decrease);
    record.mAttributeClass = static_cast<uint64_t>(c.mUnitType);
    // -1 when there is no player or no world to look the index up in.
    record.mAttributePlayer =
        player != nullptr && gWorld != nullptr ? gWorld->GetPlayerIndex(player) : -1;
    record.mAttributeUnit = 0xFFFFFFFFu;
    record.mObject = 0;
    record.mUsePercent = false;
    manager->AddV134Effect(record);
}
