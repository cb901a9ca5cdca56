// A player's improvements of unit classes: the price of the next level of a type (the type's cost
// factor times the queued level, times the cost of the class's technology), its payment with gold
// and iron standing in for each other, its refund, the purchase tests against the improvement
// point limit and the highest level, and the per-unit-type queues that run one improvement at a
// time and apply its level to the player's units when its time is up.
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHPlayerWorld.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassImprovement.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"

namespace {

constexpr int64_t kNoTechnology = 100000;
// World-table rows: the improvement point limit, and the first of the improvement times (one row
// per type).
constexpr unsigned long kPointLimitRow = 47;
constexpr unsigned long kImprovementTimeRow = 57;
// Time given to an improvement whose time row is missing or not above 0, so that it still ends.
constexpr float kShortestImprovement = 0.001f;

bool ValidType(long type)
{
    return type >= 0 && type < static_cast<long>(kVHImprovementTypes);
}

int64_t PointLimit()
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kPointLimitRow);
    return entry != nullptr ? entry->mLongValue : 0;
}

// The type's step in the class's upgrade table is above 0 (and it has an entry).
bool HasStep(const VHUnitClass* unitClass, long type)
{
    return unitClass->mUpgradeTable != nullptr && ValidType(type) &&
           unitClass->mUpgradeTable->mSteps[type].mStep > 0.0f;
}

float CostFactor(const VHUnitClass* unitClass, long type)
{
    return unitClass->mUpgradeTable != nullptr && ValidType(type)
               ? unitClass->mUpgradeTable->mSteps[type].mCost
               : 0.0f;
}

// The improvement points of the queued entries of a queue.
int64_t QueuedPoints(const VHPlayer::ImprovementQueue& queue)
{
    int64_t points = 0;
    for (const unsigned long type : queue.mImprovements)
        points += VHUnitClassImprovement::GetCost(static_cast<long>(type));
    return points;
}

// Every rule of a purchase but the price: the class improves that way, and the points and the
// highest level leave room for one more.
bool MayQueueImprovement(VHPlayer& player, long unitType, long type, UWideString* reason)
{
    VHUnitClass* const unitClass = VHPlayerClassOfType(unitType);
    if (unitClass == nullptr || unitClass->mTechnology == kNoTechnology ||
        type == kVHImproveRepair || !HasStep(unitClass, type))
        return false;
    if (!VHUnitClassImprovement::CanUpgrade(unitClass, type))
        return false;
    const VHUnitClassUpgrade* const upgrade = player.GetUnitClassUpgrade(unitType);
    if (upgrade == nullptr)
        return false;
    const VHPlayer::ImprovementQueue& queue = player.mQueuedImprovements[unitType];
    const long level = player.GetImprovementLevel(static_cast<unsigned long>(unitType), type);
    if (upgrade->GetImprovement().GetTotalPoints() + QueuedPoints(queue) +
                VHUnitClassImprovement::GetCost(type) >
            PointLimit() ||
        level > unitClass->mUpgradeTable->mMaxLevel) {
        VHPlayerRefusal(reason, kVHTextImprovementsMaxed);
        return false;
    }
    return true;
}

long QueuedOfType(const VHPlayer::ImprovementQueue& queue, long type)
{
    long count = 0;
    for (const unsigned long queued : queue.mImprovements)
        count += static_cast<long>(queued) == type ? 1 : 0;
    return count;
}

} // namespace

long VHPlayer::GetImprovementLevel(unsigned long unitType, long type)
{
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(static_cast<long>(unitType));
    if (upgrade == nullptr)
        return -1;
    long level = upgrade->GetImprovement().GetLevel(type);
    const auto queue = mQueuedImprovements.find(static_cast<long>(unitType));
    if (queue != mQueuedImprovements.end())
        level += QueuedOfType(queue->second, type);
    return level;
}

long VHPlayer::CountQueuedImprovements(unsigned long unitType, long type) const
{
    if (GetUnitClassUpgrade(static_cast<long>(unitType)) == nullptr)
        return 0;
    const auto queue = mQueuedImprovements.find(static_cast<long>(unitType));
    if (queue == mQueuedImprovements.end() || queue->second.mImprovements.size() < 2)
        return 0;
    long count = 0;
    for (size_t i = 1; i < queue->second.mImprovements.size(); ++i)
        count += static_cast<long>(queue->second.mImprovements[i]) == type ? 1 : 0;
    return count;
}

namespace {

// The prices, resource by resource, of the next level of a type: the cost of the class's
// technology times the type's cost factor times the queued level. False when the class has no
// technology node or no upgrade-table entry.
bool ImprovementPrices(VHPlayer& player, const VHUnitClass* unitClass, long type,
                       long (&prices)[kVHResourceCount])
{
    if (unitClass == nullptr || player.mTechTree == nullptr || unitClass->mUpgradeTable == nullptr)
        return false;
    VHTechTreeNode* const node = player.mTechTree->Get(static_cast<long>(unitClass->mTechnology));
    if (node == nullptr)
        return false;
    const long level =
        player.GetImprovementLevel(static_cast<unsigned long>(unitClass->mUnitType), type);
    const float multiplier = CostFactor(unitClass, type) * static_cast<float>(level);
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource; ++r)
        prices[r] = player.ScaleCost(VHPlayerPriceTimes(multiplier, node->GetCost(r, 0, 1.0f)));
    return true;
}

} // namespace

void VHPlayer::PayImprovement(VHUnitClass* unitClass, long type)
{
    long prices[kVHResourceCount] = {};
    if (!ImprovementPrices(*this, unitClass, type, prices))
        return;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource; ++r) {
        const long price = prices[r];
        if (mResources[r] >= price) {
            TakeResource(r, price);
        } else if (r == kVHResourceGold || r == kVHResourceIron) {
            // Gold and iron stand in for each other: the shortfall comes from the other one and
            // the short one is emptied.
            const long other = r == kVHResourceGold ? kVHResourceIron : kVHResourceGold;
            TakeResource(other, price - static_cast<long>(mResources[r]));
            TakeResource(r, static_cast<long>(mResources[r]));
        }
    }
}

void VHPlayer::RefundImprovement(VHUnitClass* unitClass, long type, float fraction)
{
    long prices[kVHResourceCount] = {};
    if (!ImprovementPrices(*this, unitClass, type, prices))
        return;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource; ++r)
        AddResource(
            r, static_cast<long>(static_cast<double>(fraction) * static_cast<double>(prices[r])));
}

bool VHPlayer::CanBuy(long unitType, long type, UWideString* reason)
{
    if (!MayQueueImprovement(*this, unitType, type, reason))
        return false;
    VHUnitClass* const unitClass = VHPlayerClassOfType(unitType);
    const long level = GetImprovementLevel(static_cast<unsigned long>(unitType), type);
    return CanAffordTechnology(static_cast<long>(unitClass->mTechnology),
                               CostFactor(unitClass, type) * static_cast<float>(level), reason);
}

bool VHPlayer::CanImprove(long unitType, long type, UWideString*)
{
    VHUnitClass* const unitClass = VHPlayerClassOfType(unitType);
    if (unitClass == nullptr || unitClass->mTechnology == kNoTechnology ||
        type == kVHImproveRepair || !HasStep(unitClass, type) ||
        !VHUnitClassImprovement::CanUpgrade(unitClass, type))
        return false;
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade == nullptr)
        return false;
    const VHUnitClassImprovement& improvement = upgrade->GetImprovement();
    return improvement.GetTotalPoints() + VHUnitClassImprovement::GetCost(type) <= PointLimit() &&
           improvement.GetLevel(type) <= unitClass->mUpgradeTable->mMaxLevel;
}

bool VHPlayer::IsImprovementMaxed(unsigned long unitType, long type)
{
    VHUnitClass* const unitClass = VHPlayerClassOfType(static_cast<long>(unitType));
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(static_cast<long>(unitType));
    if (unitClass == nullptr || unitClass->mTechnology == kNoTechnology || upgrade == nullptr)
        return true;
    int64_t queued = 0;
    const auto queue = mQueuedImprovements.find(static_cast<long>(unitType));
    if (queue != mQueuedImprovements.end())
        queued = QueuedPoints(queue->second);
    const int64_t maxLevel =
        unitClass->mUpgradeTable != nullptr ? unitClass->mUpgradeTable->mMaxLevel : 0;
    return upgrade->GetImprovement().GetTotalPoints() + queued +
                   VHUnitClassImprovement::GetCost(type) >
               PointLimit() ||
           GetImprovementLevel(unitType, type) > maxLevel;
}

void VHPlayer::QueueImprovement(unsigned long unitType, unsigned long type, bool atFront,
                                bool alreadyPaid)
{
    VHUnitClass* const unitClass = VHPlayerClassOfType(static_cast<long>(unitType));
    if (unitClass == nullptr)
        return;
    // An improvement paid for already (a saved queue queued again) keeps its place whatever the
    // player can afford now: only the other rules of a purchase apply to it.
    const bool allowed =
        alreadyPaid ? MayQueueImprovement(*this, static_cast<long>(unitType),
                                          static_cast<long>(type), nullptr)
                    : CanBuy(static_cast<long>(unitType), static_cast<long>(type), nullptr);
    if (!allowed)
        return;
    if (!alreadyPaid)
        PayImprovement(unitClass, static_cast<long>(type));
    std::vector<unsigned long>& queued =
        mQueuedImprovements[static_cast<long>(unitType)].mImprovements;
    if (atFront)
        queued.insert(queued.begin(), type);
    else
        queued.push_back(type);
}

void VHPlayer::RemoveQueuedImprovement(long unitType, long type, bool skipFirst)
{
    const auto queue = mQueuedImprovements.find(unitType);
    if (queue == mQueuedImprovements.end())
        return;
    std::vector<unsigned long>& queued = queue->second.mImprovements;
    for (size_t i = skipFirst ? 1 : 0; i < queued.size(); ++i) {
        if (static_cast<long>(queued[i]) != type)
            continue;
        queued.erase(queued.begin() + static_cast<std::ptrdiff_t>(i));
        // The refund is the price of the level the entry stood for: the queued level without it.
        RefundImprovement(VHPlayerClassOfType(unitType), type, 1.0f);
        // The improvement in progress went: the next one starts with its own time.
        if (i == 0)
            queue->second.mSecondsLeft = 0.0f;
        if (queued.empty())
            mQueuedImprovements.erase(queue);
        return;
    }
}

void VHPlayer::EraseQueuedImprovements(unsigned long unitType)
{
    mQueuedImprovements.erase(static_cast<long>(unitType));
}

void VHPlayer::MoveQueuedImprovements(unsigned long from, unsigned long to)
{
    const auto source = mQueuedImprovements.find(static_cast<long>(from));
    if (source == mQueuedImprovements.end() || from == to)
        return;
    const ImprovementQueue copy = source->second;
    mQueuedImprovements.erase(source);
    mQueuedImprovements[static_cast<long>(to)] = copy;
}

bool VHPlayer::AdvanceImprovement(unsigned long unitType)
{
    VHUnitClass* const unitClass = VHPlayerClassOfType(static_cast<long>(unitType));
    const auto queue = mQueuedImprovements.find(static_cast<long>(unitType));
    if (unitClass == nullptr || queue == mQueuedImprovements.end() ||
        queue->second.mImprovements.empty())
        return true;
    const long type = static_cast<long>(queue->second.mImprovements.front());
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(static_cast<long>(unitType));
    if (upgrade == nullptr || unitClass->mTechnology == kNoTechnology || type == kVHImproveRepair ||
        !HasStep(unitClass, type) || !VHUnitClassImprovement::CanUpgrade(unitClass, type))
        return false;
    const VHUnitClassImprovement& improvement = upgrade->GetImprovement();
    const long level = improvement.GetLevel(type);
    if (improvement.GetTotalPoints() + VHUnitClassImprovement::GetCost(type) > PointLimit() ||
        level > unitClass->mUpgradeTable->mMaxLevel)
        return false;
    float seconds = 1.0f;
    if (!mFastImprovements) {
        const VHDTRecords::VHWorldTableEntry* const entry =
            gWorldTable.GetEntry(kImprovementTimeRow + static_cast<unsigned long>(type));
        seconds = entry == nullptr ? 0.0f
                  : level == 1     ? static_cast<float>(entry->mLongValue)
                                   : static_cast<float>(entry->mLongValue2);
    }
    queue->second.mSecondsLeft = seconds > 0.0f ? seconds : kShortestImprovement;
    if (this == VHPlayerWorldLocalPlayer())
        VHPresentation().UpdateJITManufacturing();
    return false;
}

void VHPlayer::UpdateImprovements()
{
    const float elapsed = static_cast<float>(VHSimulation().GetTickLength()) / 1000.0f;
    for (auto entry = mQueuedImprovements.begin(); entry != mQueuedImprovements.end();) {
        const long unitType = entry->first;
        ImprovementQueue& queue = entry->second;
        if (queue.mSecondsLeft != 0.0f) {
            queue.mSecondsLeft -= elapsed;
            if (mFastImprovements && queue.mSecondsLeft > 1.0f)
                queue.mSecondsLeft = 1.0f;
            if (queue.mSecondsLeft > 0.0f) {
                ++entry;
                continue;
            }
            if (!queue.mImprovements.empty()) {
                const long type = static_cast<long>(queue.mImprovements.front());
                queue.mImprovements.erase(queue.mImprovements.begin());
                ApplyImprovement(unitType, type, false);
            }
            queue.mSecondsLeft = 0.0f;
        }
        if (AdvanceImprovement(static_cast<unsigned long>(unitType)))
            entry = mQueuedImprovements.erase(entry);
        else
            ++entry;
    }
}

void VHPlayer::ApplyImprovement(long unitType, long type, bool remove)
{
    VHUnitClass* const unitClass = VHPlayerClassOfType(unitType);
    VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (unitClass == nullptr || upgrade == nullptr || !ValidType(type))
        return;
    const auto eachUnit = [&](auto&& visit) {
        for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
            if (gameUnit != nullptr && gameUnit->GetUnitClass() != nullptr &&
                gameUnit->GetUnitClass()->mUnitType == unitType)
                visit(gameUnit);
        }
    };
    if (type == kVHImproveRange)
        eachUnit([](VHUnit* unit) {
            if (unit->mTile != nullptr)
                unit->SightOffHere();
        });
    const int64_t oldHitPoints = upgrade->mHitPoints;
    const int64_t oldPower = upgrade->mPower;
    const int64_t oldFlightTime = upgrade->mFlightTime;
    upgrade->GetImprovement().ChangeLevel(unitClass, upgrade, type, remove ? -1 : 1);
    if (type == kVHImproveRange) {
        eachUnit([](VHUnit* unit) {
            if (unit->mTile != nullptr)
                unit->SightOnHere();
        });
    } else if (type == kVHImproveHitPoints && oldHitPoints > 0) {
        // hit points x new / old, rounded up, in whole numbers: a quotient taken in floating
        // point would round a whole unit at 100 of 100 going to 110 up to 111.
        const int64_t newHitPoints = upgrade->mHitPoints;
        eachUnit([&](VHUnit* unit) {
            VHComplexUnit* const complex = unit->GetComplexUnit();
            if (unit->GetHitPoints() < 1 || (complex != nullptr && !complex->mIsComplete))
                return;
            const int64_t scaled =
                (unit->GetHitPoints() * newHitPoints + oldHitPoints - 1) / oldHitPoints;
            unit->SetHitPoints(static_cast<long>(scaled));
        });
    } else if (type == kVHImproveFlightTime) {
        const bool power = unitClass->mFlightTime < 1;
        const int64_t oldValue = power ? oldPower : oldFlightTime;
        const int64_t newValue = power ? upgrade->mPower : upgrade->mFlightTime;
        if (oldValue <= 0)
            return;
        eachUnit([&](VHUnit* unit) {
            VHComplexUnit* const complex = unit->GetComplexUnit();
            if (complex == nullptr)
                return;
            int64_t& value = power ? complex->mPower : complex->mFlightTime;
            value = value * newValue / oldValue;
        });
    }
}
