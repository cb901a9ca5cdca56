/*
 * Turns improvement levels into changes of a player's upgrade values and into the names and gains
 * shown for them. A step is sized from the unit class, while the running value lives in the
 * upgrade, so steps don't compound. ChangeLevel is where levels, points and values move together;
 * Reapply and CopyLevelsTo work through it, and Load ends in Reapply. Since nothing here resets
 * the upgrade, Reapply and Load need one holding freshly copied class values, or the steps are
 * added twice. GetGainText uses the same step arithmetic without changing any level.
 */
#include "VHUnitClassImprovement.h"

#include <cstdio>

#include "FSFile.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHSmallTables.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

namespace {

bool IsFloatType(long type)
{
    // The range test covers area effect, attack and the six armours, so it depends on their enum
    // values staying contiguous from 0 to 7.
    return (type >= kVHImproveAreaEffect && type <= kVHImproveShockArmor) ||
           type == kVHImproveLeadership || type == kVHImproveRange || type == kVHImproveSpeed;
}

bool IsWholeType(long type)
{
    return type == kVHImproveFlightTime || type == kVHImproveHitPoints ||
           type == kVHImproveTransport;
}

// The armour index (shock, arrow, pierce, gun, laser, missile) of an armour type.
long ArmorIndex(long type)
{
    switch (type) {
    case kVHImproveArrowArmor: return 1;
    case kVHImproveGunArmor: return 3;
    case kVHImproveLaserArmor: return 4;
    case kVHImproveMissileArmor: return 5;
    case kVHImprovePierceArmor: return 2;
    default: return 0;
    }
}

// The upgrade's float value that a float type changes.
float& FloatValue(VHUnitClassUpgrade& upgrade, long type)
{
    switch (type) {
    case kVHImproveAreaEffect: return upgrade.mAreaEffect;
    case kVHImproveAttack: return upgrade.mAttack;
    case kVHImproveLeadership: return upgrade.mLeadership;
    case kVHImproveRange: return upgrade.mRange;
    case kVHImproveSpeed: return upgrade.mMaxVelocity;
    default: return upgrade.mArmor[ArmorIndex(type)];
    }
}

// The upgrade's whole-number value that a whole-number type changes.
int64_t& WholeValue(VHUnitClassUpgrade& upgrade, const VHUnitClass* unitClass, long type)
{
    switch (type) {
    case kVHImproveFlightTime:
        // Flight time and power share one improvement type: a class with flight time improves
        // that, any other its power. GetBaseValue must choose the same way, or the step would be
        // taken from the wrong quantity.
        return unitClass->mFlightTime > 0 ? upgrade.mFlightTime : upgrade.mPower;
    case kVHImproveHitPoints: return upgrade.mHitPoints;
    default: return upgrade.mCarryAmount;
    }
}

// Indexed by improvement type, so the order must follow the enum. The -1 belongs to
// kVHImproveNothing and makes GetName leave the text empty.
const long kNameIDs[kVHImprovementTypes] = {30007, 30000, 30010, 30011, 30013, 30012, 30009, 30008,
                                            30006, 30002, 30015, 30001, 30014, -1,    30005, 30003};

} // namespace

VHUnitClassImprovement::VHUnitClassImprovement() : mTotalPoints(0)
{
    // Level 1 means nothing bought: a type at level n has had n - 1 steps applied.
    for (int32_t& level : mLevels)
        level = 1;
}

VHUnitClassImprovement::~VHUnitClassImprovement() = default;

// Answers from the class alone and ignores the upgrade table. ChangeLevel doesn't consult it, so a
// caller has to ask first.
bool VHUnitClassImprovement::CanUpgrade(const VHUnitClass* c, long type)
{
    if (c == nullptr)
        return false;
    switch (type) {
    case kVHImproveAreaEffect: return c->mCanUpgradeAreaEffect;
    case kVHImproveAttack: return c->mAttack > 0;
    case kVHImproveArrowArmor: return c->mCanUpgradeArrowArmor;
    case kVHImproveGunArmor: return c->mCanUpgradeGunArmor;
    case kVHImproveLaserArmor: return c->mCanUpgradeLaserArmor;
    case kVHImproveMissileArmor: return c->mCanUpgradeMissileArmor;
    case kVHImprovePierceArmor: return c->mCanUpgradePierceArmor;
    case kVHImproveShockArmor: return c->mCanUpgradeShockArmor;
    case kVHImproveFlightTime: return c->mFlightTime > 0 || c->mPower > 0;
    case kVHImproveHitPoints: return c->mHitPoints > 0;
    case kVHImproveLeadership: return c->mLeadership > 0;
    // A range of exactly 1 doesn't qualify.
    case kVHImproveRange: return c->mRange > 1.0f;
    case kVHImproveRepair: return c->mCanUpgradeRepair;
    case kVHImproveSpeed: return c->mMaxVelocity > 0.0f;
    case kVHImproveTransport: return c->mTransportCapacity > 0;
    default: return false;
    }
}

float VHUnitClassImprovement::GetBaseValue(const VHUnitClass* c, long type)
{
    if (c == nullptr)
        return 0.0f;
    switch (type) {
    case kVHImproveAreaEffect: return c->mAreaEffect;
    case kVHImproveAttack: return static_cast<float>(c->mAttack);
    case kVHImproveArrowArmor:
    case kVHImproveGunArmor:
    case kVHImproveLaserArmor:
    case kVHImproveMissileArmor:
    case kVHImprovePierceArmor:
    case kVHImproveShockArmor: return static_cast<float>(c->mArmor[ArmorIndex(type)]);
    case kVHImproveFlightTime:
        return static_cast<float>(c->mFlightTime > 0 ? c->mFlightTime : c->mPower);
    case kVHImproveHitPoints: return static_cast<float>(c->mHitPoints);
    case kVHImproveLeadership: return static_cast<float>(c->mLeadership);
    case kVHImproveRange: return c->mRange;
    case kVHImproveRepair: return static_cast<float>(c->mRepairRate);
    case kVHImproveSpeed: return c->mMaxVelocity;
    case kVHImproveTransport: return static_cast<float>(c->mCarryAmount);
    default: return 0.0f;
    }
}

float VHUnitClassImprovement::GetStep(const VHUnitClass* c, long type)
{
    if (c == nullptr || c->mUpgradeTable == nullptr || type < 0 ||
        type >= static_cast<long>(kVHImprovementTypes))
        return 0.0f;
    float fraction = type == kVHImproveRepair ? 0.0f : c->mUpgradeTable->mSteps[type].mStep;
    // With a table step of 0, a class with 250 hit points gets 0.1 x 250 = 25 per level. Repair
    // always takes this path, though ChangeLevel doesn't use the result for it.
    if (fraction == 0.0f)
        fraction = 0.1f;
    return fraction * GetBaseValue(c, type);
}

float VHUnitClassImprovement::GetMinimumStep(long type)
{
    // Each nonzero minimum equals one unit of the figure Displayed makes: 0.1 x 10 for area
    // effect, 0.05 x 20 for speed, 1 for the rest. Whole-number types get 0 here because their
    // callers pass a minimum of 1 themselves.
    switch (type) {
    case kVHImproveAreaEffect: return 0.1f;
    case kVHImproveSpeed: return 0.05f;
    default: return IsFloatType(type) ? 1.0f : 0.0f;
    }
}

long VHUnitClassImprovement::GetCost(long type)
{
    // Armour costs 1 point a level and everything else 2, again by the armour types being
    // contiguous in the enum.
    return type >= kVHImproveArrowArmor && type <= kVHImproveShockArmor ? 1 : 2;
}

int32_t VHUnitClassImprovement::GetLevel(long type) const
{
    // An out-of-range type gives 0, which can't be confused with the untouched level 1.
    return type >= 0 && type < static_cast<long>(kVHImprovementTypes) ? mLevels[type] : 0;
}

int64_t VHUnitClassImprovement::AddIntSteps(const VHUnitClass* c, long type, int64_t value,
                                            int64_t minimum, long count, bool negative)
{
    if (count <= 0)
        return value;
    // Truncation comes before the minimum: a base of 45 at 0.1 gives 4.5, so 4 a level, and a base
    // of 5 gives 0.5, so 0, which a minimum of 1 lifts to 1.
    int64_t step = static_cast<int64_t>(GetStep(c, type));
    if (step < minimum)
        step = minimum;
    return negative ? value - count * step : value + count * step;
}

float VHUnitClassImprovement::AddFloatSteps(const VHUnitClass* c, long type, float value,
                                            float minimum, long count, bool negative)
{
    float step = GetStep(c, type);
    if (step < minimum)
        step = minimum;
    // The sign is applied only after the minimum; a step negated earlier would fall below the
    // minimum and be turned into an increase.
    if (negative)
        step = -step;
    // Multiplying the step by count would round once instead of at each addition and could end on
    // a different value.
    for (long i = 0; i < count; ++i)
        value = value + step;
    return value;
}

void VHUnitClassImprovement::ChangeLevel(const VHUnitClass* c, VHUnitClassUpgrade* upgrade,
                                         long type, long delta)
{
    if (c == nullptr || upgrade == nullptr || c->mUpgradeTable == nullptr || type < 0 ||
        type >= static_cast<long>(kVHImprovementTypes))
        return;
    mLevels[type] = static_cast<int32_t>(mLevels[type] + delta);
    // The signed delta makes removal refund what buying cost: three armour levels add 3 points,
    // and taking one back leaves 2.
    mTotalPoints += static_cast<int64_t>(delta) * GetCost(type);
    if (delta == 0)
        return;
    const long count = delta < 0 ? -delta : delta;
    const bool negative = delta < 0;
    const float minimum = GetMinimumStep(type);
    // Range and speed must be tested before IsFloatType, which is true for them too, because they
    // go through the upgrade's setters. Range also carries line of sight along by the same step,
    // starting from its own current value.
    if (type == kVHImproveRange) {
        upgrade->SetRange(AddFloatSteps(c, type, upgrade->mRange, minimum, count, negative));
        upgrade->mLineOfSight =
            AddFloatSteps(c, type, upgrade->mLineOfSight, minimum, count, negative);
    } else if (type == kVHImproveSpeed) {
        upgrade->SetMaxVelocity(
            AddFloatSteps(c, type, upgrade->mMaxVelocity, minimum, count, negative));
    } else if (IsFloatType(type)) {
        float& value = FloatValue(*upgrade, type);
        value = AddFloatSteps(c, type, value, minimum, count, negative);
    } else if (IsWholeType(type)) {
        int64_t& value = WholeValue(*upgrade, c, type);
        value = AddIntSteps(c, type, value, 1, count, negative);
        // Taking levels away can't bring hit points below 1.
        if (type == kVHImproveHitPoints && value < 1)
            value = 1;
    } else if (type == kVHImproveRepair) {
        // Repair moves by one whole unit per level, whatever the class's rate.
        upgrade->mRepairRate += delta;
    }
}

void VHUnitClassImprovement::Reapply(const VHUnitClass* c, VHUnitClassUpgrade* upgrade)
{
    mTotalPoints = 0;
    for (long type = 0; type < static_cast<long>(kVHImprovementTypes); ++type) {
        const int32_t level = mLevels[type];
        if (level < 2)
            continue;
        // ChangeLevel adds to the stored level, so it must restart at 1. Level 4 becomes 1, then
        // gains 3: three steps, level 4 again, and 6 points for a type costing 2. If ChangeLevel
        // turns the call away, as for a class without an upgrade table, the level stays at 1.
        mLevels[type] = 1;
        ChangeLevel(c, upgrade, type, level - 1);
    }
}

void VHUnitClassImprovement::CopyLevelsTo(VHUnitClassUpgrade* target,
                                          VHUnitClassImprovement* targetImprovement) const
{
    if (target == nullptr || targetImprovement == nullptr)
        return;
    for (long type = 0; type < static_cast<long>(kVHImprovementTypes); ++type) {
        // The levels are added to those the target already has: a source at level 4 makes three
        // changes, taking a target at level 2 to 5. Step sizes come from the target's own class.
        for (int32_t k = 1; k < mLevels[type]; ++k)
            targetImprovement->ChangeLevel(target->GetUnitClass(), target, type, 1);
    }
}

void VHUnitClassImprovement::GetName(const VHUnitClass* c, long type, UWideString& text)
{
    text = "";
    if (type < 0 || type >= static_cast<long>(kVHImprovementTypes) || kNameIDs[type] < 0)
        return;
    long id = kNameIDs[type];
    // Without flight time this type improves power, so it takes another name; a null class gets
    // that name too.
    if (type == kVHImproveFlightTime && (c == nullptr || c->mFlightTime <= 0))
        id = 30024;
    if (gResource != nullptr)
        gResource->GetString(id, text);
}

int64_t VHUnitClassImprovement::Displayed(long type, double value)
{
    switch (type) {
    case kVHImproveAreaEffect:
        // Adding a little over one half before truncating rounds positive values to the nearest
        // unit, and still rounds up a value that repeated additions left just under the half.
        return static_cast<int64_t>(static_cast<float>(value) * 10.0f + 0.5001f);
    case kVHImproveSpeed: return static_cast<int64_t>(static_cast<float>(value) * 20.0f + 0.5001f);
    case kVHImproveFlightTime: return static_cast<int64_t>(value) / 1000;
    case kVHImproveHitPoints:
    case kVHImproveTransport: return static_cast<int64_t>(value);
    default: return static_cast<int64_t>(static_cast<float>(value) + 0.5001f);
    }
}

void VHUnitClassImprovement::GetGainText(const VHUnitClassUpgrade* upgrade, long target, long type,
                                         UWideString& text) const
{
    int64_t gain = 0;
    const VHUnitClass* const c = upgrade != nullptr ? upgrade->GetUnitClass() : nullptr;
    if (c != nullptr && c->mUpgradeTable != nullptr && type >= 0 &&
        type < static_cast<long>(kVHImprovementTypes) && type != kVHImproveNothing) {
        // At level 3, a target of 3 gives n = 1, the next step from the present value; a target of
        // 4 gives n = 2, the step after that.
        const long d = target - mLevels[type] + 1;
        const long n = d < 0 ? -d : d;
        const bool negative = d < 0;
        // The const is cast away only because the value helpers return mutable references; the
        // upgrade is just read here.
        VHUnitClassUpgrade& values = const_cast<VHUnitClassUpgrade&>(*upgrade);
        if (n == 0) {
            gain = 0;
        } else if (type == kVHImproveRepair) {
            gain = 1;
        } else if (IsWholeType(type)) {
            const int64_t value = WholeValue(values, c, type);
            if (type == kVHImproveFlightTime && c->mFlightTime <= 0) {
                // Power is shown in its raw units, bypassing Displayed, which would divide it by
                // 1000 as a flight time.
                gain = AddIntSteps(c, type, value, 1, n, negative) -
                       AddIntSteps(c, type, value, 1, n - 1, negative);
            } else {
                gain =
                    Displayed(type,
                              static_cast<double>(AddIntSteps(c, type, value, 1, n, negative))) -
                    Displayed(type,
                              static_cast<double>(AddIntSteps(c, type, value, 1, n - 1, negative)));
            }
        } else {
            const float value = FloatValue(values, type);
            const float minimum = GetMinimumStep(type);
            // Subtracting two rounded figures keeps the gains in line with the displayed values.
            // Attack 12 with a step of 1.2 shows 12, 13, 14, 16, so the gains are 1, 1 and 2.
            gain = Displayed(type, AddFloatSteps(c, type, value, minimum, n, negative)) -
                   Displayed(type, AddFloatSteps(c, type, value, minimum, n - 1, negative));
        }
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " + %lld", static_cast<long long>(gain));
    text = buffer;
}

ESResult VHUnitClassImprovement::Save(unsigned long, unsigned long, FSFile& file) const
{
    for (const int32_t level : mLevels) {
        const ESResult result = file.Write(static_cast<const int&>(level));
        if (result != keseOK)
            return result;
    }
    return file.Write(static_cast<const int&>(static_cast<int32_t>(mTotalPoints)));
}

ESResult VHUnitClassImprovement::Load(const VHUnitClass* c, VHUnitClassUpgrade* upgrade,
                                      unsigned long major, unsigned long minor, FSFile& file)
{
    int32_t levels[kVHImprovementTypes];
    // Levels that are never read count as not bought.
    for (int32_t& level : levels)
        level = 1;
    ESResult result = keseOK;
    for (unsigned long k = 0; k < kVHImprovementTypes && result == keseOK; ++k) {
        int value = 1;
        result = file.Read(value);
        // The limit also bounds the work, since AddFloatSteps loops once per level.
        if (result == keseOK && value > kVHMaxSavedImprovementLevel)
            result = keseBadData;
        if (result == keseOK)
            levels[k] = value;
    }
    if (result == keseOK) {
        // Versions above 0.160 store a total, which is read only to move past it, as Reapply
        // counts the points anew. Versions 0.24 to 0.106 have 64 bytes to skip instead, and 0.107
        // to 0.160 have neither.
        if (major > 0 || minor > 160) {
            int total = 0;
            result = file.Read(total);
        } else if (minor >= 24 && minor <= 106) {
            unsigned char skipped[64];
            unsigned long count = 0;
            result = file.Read(skipped, sizeof skipped, count);
            if (result == keseOK && count != sizeof skipped)
                result = keseEndOfFile;
        } else if (minor <= 23) {
            levels[kVHImproveLeadership] = 1;
        }
    }
    // This runs after a failed read too, so no level held before the load survives it.
    for (unsigned long k = 0; k < kVHImprovementTypes; ++k)
        mLevels[k] = levels[k];
    Reapply(c, upgrade);
    return result;
}
