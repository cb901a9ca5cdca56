// What production asks of a player: whether a tech-tree node may be produced (population, heroes,
// cost and producers), whether its price is affordable in full or by the single-resource rule, and
// the payment and refund of that price. Prices are counted in resources 2 to 6 (food, wood, stone,
// gold, iron); mods may answer the affordability and payment questions.
#include "UResourceFile.h"
#include "VHComputerPlayerHost.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHPlayerWorld.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHModOverridables.h"

namespace {

// Whether a player may produce a technology is overridable: the member forwards through its slot.
VHModOverridable* const sCanProduceSlot = VHModMemberSlot<&VHPlayer::CanProduceBase>::Add(
    "VHPlayer::CanProduce", kVHOverridableSimulation);

// The overridable functions of VHPlayer: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sPaySlot =
    ModSlot<&VHPlayer::PayBase>::Add("VHPlayer::Pay", kVHOverridableSimulation);

} // namespace

namespace {

constexpr long kAnyResource = 1;
constexpr int64_t kNoTechnology = 100000;

} // namespace

// Returns null for a negative type, for one at or past gUnitClassTableSize and for an empty table
// entry, so callers need only a null test.
VHUnitClass* VHPlayerClassOfType(int64_t unitType)
{
    if (unitType < 0 || static_cast<unsigned long>(unitType) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[unitType];
}

// With factor 0.29 and cost 100 the double product is 28.999999999999996, which would truncate to
// 28; the addend lifts it over 29 and the result is 29. A true fraction is still cut: 1.5 times 25
// gives 37.
long VHPlayerPriceTimes(double factor, long cost)
{
    return static_cast<long>(factor * static_cast<double>(cost) + kVHPlayerPriceAddend);
}

// A caller that wants no wording passes null. Otherwise the built-in English text is put in text_
// before gResource is asked, so a reason is still given when no resource file is loaded.
void VHPlayerRefusal(UWideString* reason, long text)
{
    if (reason == nullptr)
        return;
    const char* builtIn = "";
    switch (text) {
    case kVHTextNoResourcesToBuild: builtIn = "Not Enough Resources for Construction"; break;
    case kVHTextPopulationLimit: builtIn = "Unit Exceeds Pop Limit "; break;
    case kVHTextImprovementsMaxed:
        builtIn = "Maximum Number of Improvements have been Reached";
        break;
    case kVHTextNoResourcesToResearch:
        builtIn = "Not Enough Resources to Research this Technology";
        break;
    case kVHTextHeroLimit: builtIn = "You have reached your Pop Limit for Heroes."; break;
    default: break;
    }
    UWideString text_(builtIn);
    if (gResource != nullptr)
        gResource->GetString(text, text_);
    *reason = text_;
}

// Living heroes and heroes in production are separate counters. Each flag adds one of them, and
// with both flags false the result is 0.
long VHPlayer::GetHeroCount(bool living, bool inProduction) const
{
    return static_cast<long>((living ? mHeroCount : 0) + (inProduction ? mHeroesInProduction : 0));
}

bool VHPlayer::CanProduce(long technology, long producer, long count, bool checkCost, long heroKind,
                          UWideString* reason)
{
    return VHModMemberSlot<&VHPlayer::CanProduceBase>::Call(
        sCanProduceSlot, this, technology, producer, count, checkCost, heroKind, reason);
}

// The tests run in the order availability, population, heroes, cost, producers, and the first
// failure decides. Only the population, hero and cost refusals write the reason; an unavailable
// node or one without producers returns false and leaves it as it was.
bool VHPlayer::CanProduceBase(long technology, long producer, long count, bool checkCost,
                              long heroKind, UWideString* reason)
{
    VHTechTreeNode* const node = mTechTree != nullptr ? mTechTree->Get(technology) : nullptr;
    if (node == nullptr || node->mData == nullptr || !node->GetIsAvailable())
        return false;
    // Stays null for a technology that makes no unit, which then skips the population and hero
    // tests and is judged by cost and producers alone.
    VHUnitClass* const unitClass =
        node->mData->mMakesUnit ? VHPlayerClassOfType(node->mData->mUnitClass) : nullptr;
    if (unitClass != nullptr) {
        const int64_t cost = unitClass->GetPopulationCost();
        // A class with no population cost passes even when the player is already over the limit.
        // Reaching the limit exactly is allowed: with population 98 and a total allowance of 100,
        // a cost of 2 passes and a cost of 3 is refused.
        if (cost != 0 &&
            mPopulation + cost > GetExtraPopulation(static_cast<long>(unitClass->mUnitType)) +
                                     GetPopulationLimit(0)) {
            VHPlayerRefusal(reason, kVHTextPopulationLimit);
            return false;
        }
        if (heroKind != 0 && unitClass->mAIKind == kVHHeroAIKind &&
            !VHPlayerWorldHeroLimitLifted()) {
            // heroKind chooses what counts against mMaxHeroes: 1 the heroes in production, 2 the
            // living ones, 3 both. Any other value leaves the hero limit untested.
            const bool living = heroKind == 2 || heroKind == 3;
            const bool inProduction = heroKind == 1 || heroKind == 3;
            // The test is "at least" because the hero asked for would be one more. With a maximum
            // of 3, two living and one in production, kind 3 counts 3 and is refused, while kind 2
            // counts 2 and passes.
            if ((living || inProduction) && GetHeroCount(living, inProduction) >= mMaxHeroes) {
                VHPlayerRefusal(reason, kVHTextHeroLimit);
                return false;
            }
        }
    }
    if (checkCost && !CanAfford(node, producer, count)) {
        VHPlayerRefusal(reason, node->mData->mMakesUnit ? kVHTextNoResourcesToBuild
                                                        : kVHTextNoResourcesToResearch);
        return false;
    }
    return !node->mData->mProducers.empty();
}

// Asks about a single unit with its cost checked and with heroes counted both living and in
// production. A type without a class, or whose class carries kNoTechnology, is refused without a
// reason.
bool VHPlayer::CanProduceUnitType(long unitType, long producer, UWideString* reason)
{
    const VHUnitClass* const unitClass = VHPlayerClassOfType(unitType);
    if (unitClass == nullptr || unitClass->mTechnology == kNoTechnology)
        return false;
    return CanProduce(static_cast<long>(unitClass->mTechnology), producer, 1, true, 3, reason);
}

// The full price is tried first, and the loop stops at the first resource that falls short. Each
// price is scaled before it is multiplied by count: a scaled price of 30 and a count of 3 need 90
// in stock.
bool VHPlayer::CanAfford(VHTechTreeNode* node, long producer, long count)
{
    if (node == nullptr)
        return false;
    bool affordable = true;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource && affordable; ++r)
        affordable = mResources[r] >= count * ScaleCost(node->GetCost(r, producer, 1.0f));
    // Mods see the built-in answer and may replace it. The 0 marks the full-price question, while
    // CanAffordSingleResource passes 1. A "no" here still leaves the single-resource rule to be
    // tried; a "yes" skips it.
    affordable = VHMod().AskCanAfford(this, node, count, 1.0f, 0, affordable);
    return affordable || CanAffordSingleResource(node, producer, count);
}

// The factor is applied to the whole cost before ScaleCost, so a cost of 50 at factor 1.5 enters
// ScaleCost as 75. Unlike CanAfford, this does not fall back on the single-resource rule.
bool VHPlayer::CanAffordScaled(VHTechTreeNode* node, long producer, float factor, long count)
{
    if (node == nullptr)
        return false;
    bool affordable = true;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource && affordable; ++r) {
        const long price = ScaleCost(VHPlayerPriceTimes(factor, node->GetCost(r, producer, 1.0f)));
        affordable = mResources[r] >= count * price;
    }
    return VHMod().AskCanAfford(this, node, count, factor, 0, affordable);
}

// The alternative price: one resource covering its own share, together with a player statistic
// that has reached the node's required value. A node with no cost resource or no required value
// does not use the rule, and mods are not asked about it.
bool VHPlayer::CanAffordSingleResource(VHTechTreeNode* node, long producer, long count)
{
    if (node == nullptr || node->mData == nullptr || node->mData->mCostResource == 0 ||
        node->mData->mRequiredStatisticValue == 0)
        return false;
    const int64_t resource = node->mData->mCostResource;
    const auto covers = [&](long r) {
        return mResources[r] >= count * ScaleCost(node->GetCost(r, producer, 1.0f));
    };
    // The named resource is tried first. When it falls short, or when the node accepts any
    // resource, the loop below looks for one in the range that covers its own share.
    bool paid = resource != kAnyResource && resource >= kVHFirstCostResource &&
                resource <= kVHLastCostResource && covers(static_cast<long>(resource));
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource && !paid; ++r)
        paid = covers(r);
    bool affordable = false;
    if (paid) {
        // A negative statistic index fails before the cast to unsigned. Mods are asked afterwards
        // even if the built-in answer is no.
        const int64_t statistic = node->mData->mRequiredStatistic;
        affordable =
            statistic >= 0 && mStatistics.GetLastValue(static_cast<unsigned long>(statistic)) >=
                                  node->mData->mRequiredStatisticValue;
    }
    return VHMod().AskCanAfford(this, node, count, 1.0f, 1, affordable);
}

// Prices one item with producer 0. The refusal is written only after mods have answered, so it
// matches the final result; an unknown technology returns false without a reason.
bool VHPlayer::CanAffordTechnology(long technology, float factor, UWideString* reason)
{
    VHTechTreeNode* const node = mTechTree != nullptr ? mTechTree->Get(technology) : nullptr;
    if (node == nullptr)
        return false;
    bool affordable = true;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource && affordable; ++r)
        affordable =
            mResources[r] >= ScaleCost(VHPlayerPriceTimes(factor, node->GetCost(r, 0, 1.0f)));
    affordable = VHMod().AskCanAfford(this, node, 1, factor, 0, affordable);
    if (!affordable)
        VHPlayerRefusal(reason, kVHTextNoResourcesToBuild);
    return affordable;
}

// When AskPayment answers false, nothing is taken here. Otherwise the single-resource rule is
// tested before the full price, so a node that meets it is charged that way even if the player
// could pay every resource.
void VHPlayer::PayBase(VHTechTreeNode* node, long producer, float factor)
{
    if (node == nullptr || node->mData == nullptr ||
        !VHMod().AskPayment(this, node, producer, factor))
        return;
    const auto amount = [&](long r) {
        return ScaleCost(static_cast<long>(static_cast<double>(factor) *
                                           static_cast<double>(node->GetCost(r, producer, 1.0f))));
    };
    if (CanAffordSingleResource(node, producer, 1)) {
        // The named resource pays when it covers its amount; otherwise (any resource, or the
        // named one short) the first resource that covers its own amount pays, so that a
        // purchase allowed through another resource never drives the named one below zero.
        const int64_t resource = node->mData->mCostResource;
        const bool named = resource != kAnyResource && resource >= kVHFirstCostResource &&
                           resource <= kVHLastCostResource;
        // With gold named at 80 and only 60 in stock, the loop runs instead; if food costs 50 and
        // 70 is in stock, food pays 50 and the break keeps later resources untouched.
        if (named && mResources[resource] >= amount(static_cast<long>(resource))) {
            TakeResource(static_cast<long>(resource), amount(static_cast<long>(resource)));
        } else {
            for (long r = kVHFirstCostResource; r <= kVHLastCostResource; ++r) {
                const long price = amount(r);
                if (mResources[r] >= price) {
                    TakeResource(r, price);
                    break;
                }
            }
        }
        // The required amount of the statistic is charged along with the resource. The return that
        // follows keeps the full price from being taken as well.
        LowerStatistic(static_cast<long>(node->mData->mRequiredStatistic),
                       static_cast<long>(node->mData->mRequiredStatisticValue));
        return;
    }
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource; ++r)
        TakeResource(r, amount(r));
}

// The fraction is applied after ScaleCost and the result is truncated, so a scaled price of 75 at
// fraction 0.5 gives back 37.
void VHPlayer::RefundTechnology(VHTechTreeNode* node, long producer, float fraction)
{
    if (node == nullptr)
        return;
    for (long r = kVHFirstCostResource; r <= kVHLastCostResource; ++r) {
        const long price = ScaleCost(node->GetCost(r, producer, 1.0f));
        AddResource(r,
                    static_cast<long>(static_cast<double>(fraction) * static_cast<double>(price)));
    }
}

// Only a human player's advance to an epoch in range has an effect. Each other player run by the
// computer is then told to catch up with this one; the remaining players are passed over.
void VHPlayer::EpochReached(long epoch)
{
    if (!IsHuman() || epoch < 0 || epoch >= gEpochCount)
        return;
    std::vector<VHPlayer*> others;
    VHPlayerWorldOtherPlayers(this, others);
    if (others.empty())
        return;
    for (VHPlayer* const other : others) {
        if (VHComputerPlayers().HasComputerPlayer(other))
            VHComputerPlayers().CatchUpEpoch(other, this);
    }
}

void VHPlayer::Pay(VHTechTreeNode* node, long producer, float factor)
{
    ModSlot<&VHPlayer::PayBase>::Call(sPaySlot, this, node, producer, factor);
}
