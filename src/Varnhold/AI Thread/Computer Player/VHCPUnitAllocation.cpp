// The unit selector's allocation: the strategy's requirements turned into classes to raise and
// units to take over, then the favourite units for what each domain still lacks.
#include <algorithm>
#include <cmath>
#include <utility>

#include "USort.h"
#include "VHAIFOUnitScreeners.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPShuffle.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHCPUnitSelector.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

using Candidates = std::map<long, std::vector<long>>;
using Weight = std::pair<long, long>;

constexpr int64_t kCounterRequirement = 0;
constexpr int64_t kHeldRequirement = 1;
constexpr int64_t kSpecialRequirement = 2;
constexpr int64_t kDefinedRequirement = 3;
// Category value that stands for "no category given": a defined requirement with neither kind nor
// type and this category chooses nothing.
constexpr int64_t kAnyCategory = 35;
constexpr long kPriestType = 1;
constexpr long kProphetType = 216;
// The two probe types are never raised by these numbers. Heroes and carriers are chosen by AI
// kind, and the probe's class merely supplies the attack and defence flags tested against the
// strategy's purpose.
constexpr long kHeroProbeType = 165;
constexpr long kCarrierProbeType = 126;
constexpr long kHeroKind = 27;
constexpr long kCarrierKind = 15;
constexpr long kSpecialistKind = 3;
constexpr long kSiegeKindA = 16;
constexpr long kSiegeKindB = 20;
// Pooled units of this category, like heroes, priests and prophets, are passed over when held
// units are taken.
constexpr long kHeldLeftOutCategory = 21;

// Ascending weight; equal weights in no fixed order, as the engine's sort leaves them.
struct VHCPUSFamilyWeightLess
{
    bool operator()(const Weight& a, const Weight& b) const { return a.second < b.second; }
};

// Bounds-checked lookup: a type below zero or past the table's end gives null, so callers test the
// result before reading the class.
VHUnitClass* ClassOf(long type)
{
    return type >= 0 && static_cast<unsigned long>(type) < gUnitClassTableSize
               ? gUnitClassTable[type]
               : nullptr;
}

// How many chosen entries one pick of a space class makes.
long UnitTypeWeight(long)
{
    return 1;
}

// The list must not be empty, since the draw runs from 0 to size - 1 with both ends included.
// Callers test for emptiness first.
template <class T>
T RandomOf(const std::vector<T>& list)
{
    return list[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(list.size()) - 1))];
}

// The returned pointer reaches into the strategy itself, so writing through it changes what later
// requirements and the favourites see. Any domain other than air, sea or space falls to the land
// count.
int64_t* CountOf(VHCPCombatStrategy& strategy, VHCPUSDomain domain)
{
    switch (domain) {
    case VHCPUSDomain::kAir: return &strategy.mAirCount;
    case VHCPUSDomain::kSea: return &strategy.mSeaCount;
    case VHCPUSDomain::kSpace: return &strategy.mSpaceCount;
    default: return &strategy.mLandCount;
    }
}

// Appends the type to the chosen classes, taking one from the domain's count.
void TakeFrom(VHCPUnitSelectionGroup& group, long type, VHCPUSDomain domain)
{
    group.mClasses.push_back(type);
    int64_t* const count = CountOf(*group.mStrategy, domain);
    *count = std::max<int64_t>(0, *count - 1);
}

// The domain held-unit allocation reads: air (air bit, not flying over), sea, space, else land.
VHCPUSDomain HeldDomainOf(VHUnitClass* unitClass)
{
    const uint8_t bits = unitClass->mPathFlags;
    if ((bits & 1) != 0 && !unitClass->FliesOver())
        return VHCPUSDomain::kAir;
    if ((bits & 4) != 0)
        return VHCPUSDomain::kSea;
    if ((bits & 8) != 0)
        return VHCPUSDomain::kSpace;
    return VHCPUSDomain::kLand;
}

bool MovesAndFights(const VHUnitClass* unitClass)
{
    return unitClass->mMaxVelocity > 0.0f &&
           (unitClass->mIsAttackUnit || unitClass->mIsDefenseUnit || unitClass->IsTransport());
}

// A player without a tech tree, or a technology without a node in it, counts as not available.
bool TechnologyAvailable(VHComputerPlayer* player, const VHUnitClass* unitClass)
{
    VHTechTree* const tree = player->GetTechTree();
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    return node != nullptr && node->GetIsAvailable();
}

// Moves pooled units that match to the held units, last first, while `want` lasts; each takes
// one from the domain.
void TakePooled(VHCPUnitSelectionGroup& group, long& want, VHCPUSDomain domain, long type,
                long kind)
{
    std::vector<VHComplexUnit*>& pooled = group.mPool.mPooled;
    // Walking from the back lets the erase below shift just the entries already visited, so no
    // unit is skipped.
    for (size_t i = pooled.size(); i-- > 0 && want > 0;) {
        VHComplexUnit* const unit = pooled[i];
        const VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr || (type != 0 && unitClass->mUnitType != type) ||
            (kind != 0 && unitClass->mAIKind != kind))
            continue;
        // The id is stored and the unit leaves the pool before Release; the pointer isn't used
        // after that call, as the group keeps the id and not the unit.
        group.mUnits.push_back(unit->mUnitID);
        int64_t* const count = CountOf(*group.mStrategy, domain);
        *count = std::max<int64_t>(0, *count - 1);
        pooled.erase(pooled.begin() + static_cast<std::ptrdiff_t>(i));
        unit->Release();
        --want;
    }
}

using AllocateSpecialUnitsFunction = void (*)(VHCPUnitSelector*, VHCPUnitSelectionGroup&,
                                              VHCPUnitRequirement&);
// Registers the body as the default behind this name while the program's static objects are set
// up; AllocateSpecialUnits later calls whatever function the slot holds.
VHModOverridable* const sAllocateSpecialUnits =
    gVHModOverridables.Add("VHCPUnitSelector::AllocateSpecialUnits", kVHOverridableComputerPlayer,
                           &VHCPUnitSelector::AllocateSpecialUnitsBody);

} // namespace

// Requirements are served in list order, and each one lowers the domain counts that the next one
// reads, so their order affects the outcome. A role outside 0 to 3 is passed over. Favourites must
// come last because they use up whatever counts remain and set them to zero.
void VHCPUnitSelector::AllocateRequirements(VHCPUnitSelectionGroup& group)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    for (size_t i = 0; i < strategy.mRequirements.size(); ++i) {
        VHCPUnitRequirement& requirement = strategy.mRequirements[i];
        switch (requirement.mRole) {
        case kCounterRequirement: AllocateCounterUnits(group, requirement); break;
        case kHeldRequirement: AllocateHeldUnits(group, requirement); break;
        case kSpecialRequirement: AllocateSpecialUnits(group, requirement); break;
        case kDefinedRequirement: AllocateAlreadyDefinedUnits(group, requirement); break;
        default: break;
        }
    }
    if (strategy.mFavoriteUnits)
        AllocateFavoriteUnits(group);
}

// Adds 3, 2 and 1 points to the first, second and third counter kinds of one enemy class, leaving
// out kinds that have no candidate. With enemies countered by kinds (5, 7, 9) and (7, 5, 0), kinds
// 5 and 7 each reach 5 points and kind 9 gets 1.
void VHCPUnitSelector::WeighCounters(const VHUnitClass* enemyClass, std::map<long, long>& weights,
                                     const Candidates& candidates)
{
    const std::pair<int64_t, long> counters[] = {{enemyClass->mCounterKind1, 3},
                                                 {enemyClass->mCounterKind2, 2},
                                                 {enemyClass->mCounterKind3, 1}};
    for (const auto& [kind, weight] : counters) {
        if (kind != 0 && candidates.find(static_cast<long>(kind)) != candidates.end())
            weights[static_cast<long>(kind)] += weight;
    }
}

// Works from the strategy's domain counts and the enemy file; the requirement itself isn't read.
// Enemy entries give each counter kind a weight, and per domain a few classes of those kinds go
// into a lottery list, repeated by weight. A share of the domain's count is then drawn from it,
// which leaves the rest for later requirements or the favourites.
void VHCPUnitSelector::AllocateCounterUnits(VHCPUnitSelectionGroup& group, VHCPUnitRequirement&)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    std::vector<long> air, sea, land, space;
    SplitByDomain(group, air, sea, land, space);
    std::map<long, long> weights;
    const std::vector<VHCPUSPlayerFile::Entry>& entries = group.mEnemyFile.mEntries;
    for (size_t i = entries.size(); i-- > 0;) {
        if (const VHUnitClass* const enemyClass = ClassOf(entries[i].mUnitType))
            WeighCounters(enemyClass, weights, group.mCandidates);
    }
    std::vector<Weight> pairs(weights.begin(), weights.end());
    USort(pairs.begin(), pairs.end(), VHCPUSFamilyWeightLess());
    // No enemy entry has a counter kind among the candidates, so the counts stay untouched.
    if (pairs.empty())
        return;
    const bool islands = VHCPIsIslandMap();
    const float share = islands ? mPlayer->mTuning.mCounterUnitPercentIslands
                                : mPlayer->mTuning.mCounterUnitPercentNonIslands;
    // One domain's lottery: its candidate classes and the range from which the number of weighted
    // classes is drawn. Land stands last in the table, so removing a siege kind from the shared
    // pairs can't affect another domain.
    struct Block
    {
        VHCPUSDomain mDomain;
        std::vector<long>* mList;
        long mLow;
        long mHigh;
    };
    const Block blocks[] = {{VHCPUSDomain::kAir, &air, 3, 5},
                            {VHCPUSDomain::kSea, &sea, 3, 5},
                            {VHCPUSDomain::kSpace, &space, 1, 3},
                            {VHCPUSDomain::kLand, &land, 2, 6}};
    VHSimulationHost& random = VHSimulation();
    for (const Block& block : blocks) {
        int64_t* const count = CountOf(strategy, block.mDomain);
        if (*count <= 0)
            continue;
        const bool isLand = block.mDomain == VHCPUSDomain::kLand;
        const long g = random.GetRandom(block.mLow, block.mHigh);
        int64_t siegeCap = 0;
        int64_t sieges = 0;
        // The siege cap is a share of the land count rounded up: 10 units at a fraction of 0.25
        // allow 3.
        if (isLand)
            siegeCap = static_cast<int64_t>(
                std::ceil(static_cast<double>(*count) * mPlayer->mTuning.mSiegeWeaponFraction));
        std::vector<long>& list = *block.mList;
        // The scan below stops taking weighted classes at g, so without the shuffle the same end
        // of the list would win each time.
        VHCPShuffle(list);
        std::vector<long> picks;
        std::vector<long> specialists;
        long k = 0;
        for (size_t i = list.size(); i-- > 0;) {
            VHUnitClass* const unitClass = ClassOf(list[i]);
            if (unitClass == nullptr)
                continue;
            const long kind = static_cast<long>(unitClass->mAIKind);
            // Specialists are set aside before the test of g, so they're gathered from the whole
            // list. That is also why the scan goes on, and doesn't break off, once g classes are
            // in.
            if (kind == kSpecialistKind) {
                specialists.push_back(list[i]);
                continue;
            }
            if (k >= g)
                continue;
            // An index equal to the size means "not found". Kinds are unique in the pairs because
            // they come from a map's keys.
            size_t found = pairs.size();
            for (size_t p = pairs.size(); p-- > 0;) {
                if (pairs[p].first == kind) {
                    found = p;
                    break;
                }
            }
            if (found == pairs.size())
                continue;
            // These land classes enter the lottery once, whatever their kind's weight, and don't
            // use up one of the g places.
            if (isLand && VHCPInUnitSet(unitClass, 129) && !VHCPInUnitSet(unitClass, 56) &&
                !unitClass->mIsExpansionUnit) {
                picks.push_back(list[i]);
            } else {
                // One copy per weight point makes a plain random draw a weighted one: classes of
                // weights 5 and 1 fill six entries, and the first is drawn five times out of six
                // on average.
                picks.insert(picks.end(), static_cast<size_t>(pairs[found].second), list[i]);
                ++k;
            }
            if (isLand && (kind == kSiegeKindA || kind == kSiegeKindB)) {
                // At the cap the kind's pair goes, so further classes of that kind are no longer
                // found in the scan. Picks already made stay.
                ++sieges;
                if (sieges == siegeCap)
                    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(found));
            }
        }
        // Specialists alone don't fill a domain; without a weighted pick it's left to the later
        // steps.
        if (picks.empty())
            continue;
        // Fixed before the loop, since TakeFrom lowers the count with each pick. A count of 7 with
        // a share of 0.5 gives 4 picks.
        const int64_t n = static_cast<int64_t>(std::ceil(share * static_cast<float>(*count)));
        for (int64_t m = 0; m < n; ++m) {
            long t = 0;
            // A draw above the chance, or a lack of specialists, leads to the weighted picks.
            // There the pool is asked first for the class at the front, and a random pick follows
            // if it answers 0.
            if (specialists.empty() ||
                random.GetRandom() > static_cast<double>(mPlayer->mTuning.mSpecializedUnitChance)) {
                t = group.mPool.TakeUnitClass(picks.front());
                if (t == 0)
                    t = RandomOf(picks);
            } else {
                t = RandomOf(specialists);
            }
            if (t == 0)
                continue;
            TakeFrom(group, t, block.mDomain);
            if (block.mDomain == VHCPUSDomain::kSpace) {
                for (long extra = (UnitTypeWeight(t) & 0xFFFF) - 1; extra > 0; --extra)
                    group.mClasses.push_back(t);
            }
        }
    }
}

void VHCPUnitSelector::AllocateSpecialUnits(VHCPUnitSelectionGroup& group,
                                            VHCPUnitRequirement& requirement)
{
    sAllocateSpecialUnits->Get<AllocateSpecialUnitsFunction>()(this, group, requirement);
}

// Static, with the selector passed as an argument, to match the function type called through the
// slot. It tries priests, prophets, heroes and carriers in turn, each limited by a chance, the
// strategy's purpose, a maximum per group and a share of the population limit.
void VHCPUnitSelector::AllocateSpecialUnitsBody(VHCPUnitSelector* selector,
                                                VHCPUnitSelectionGroup& group, VHCPUnitRequirement&)
{
    if (selector == nullptr || selector->mPlayer == nullptr || group.mStrategy == nullptr)
        return;
    VHComputerPlayer* const player = selector->mPlayer;
    VHCPCombatStrategy& strategy = *group.mStrategy;
    const VHCPSavedTuning& t = player->mTuning;
    const long limit = player->GetPopulationLimit(0);
    const VHCPCivilizationManager* const civilization = player->GetCivilizationManager();
    VHCPUnitManager* const units =
        civilization != nullptr ? civilization->GetUnitManager() : nullptr;
    VHSimulationHost& random = VHSimulation();

    // One kind of special unit and its limits. Either mType or mKind is set and the other is 0,
    // which decides the way `run` looks for units.
    struct Special
    {
        long mType;  // a unit type, or 0
        long mKind;  // an AI kind, or 0
        long mProbe; // the class whose purpose is tested
        VHCPUSDomain mDomain;
        int64_t mMaximum;
        float mChance;
        float mShare;
        bool mHero;
    };
    // Handles one special from the chance roll to the allocation. The rolls come from the
    // simulation's generator, so moving a test to the other side of a draw changes the numbers all
    // later draws receive.
    const auto run = [&](const Special& s) {
        VHUnitClass* const probe = ClassOf(s.mProbe);
        if (s.mKind != 0 && probe == nullptr)
            return;
        if (random.GetRandom() > static_cast<double>(s.mChance))
            return;
        const int64_t purpose = strategy.mPurpose;
        // Purposes 4 and 5 admit any special, 0 needs an attack unit and 1 a defence unit by the
        // probe's flags. Other purposes admit none.
        const bool fits = purpose == 4 || purpose == 5 ||
                          (purpose == 0 && probe != nullptr && probe->mIsAttackUnit) ||
                          (purpose == 1 && probe != nullptr && probe->mIsDefenseUnit);
        if (!fits)
            return;
        int64_t* const count = CountOf(strategy, s.mDomain);
        // Keeps one place of the domain for ordinary units where it can: a count of 6 with a
        // maximum of 3 allows up to 3, a count of 3 allows up to 2. A count of 1 or 0 still allows
        // 1.
        const long most = static_cast<long>(std::max<int64_t>(1, std::min(s.mMaximum, *count - 1)));
        long want = random.GetRandom(1L, most);
        int64_t existing = 0;
        if (units != nullptr) {
            // Requested units count along with existing ones, so orders still being carried out
            // also use up the cap.
            VHCPUGatherSpecialUnitsCount counted(s.mType, s.mKind, true, true);
            units->GatherUnits(counted);
            existing = counted.mExisting + counted.mRequested;
        }
        // The player-wide cap, rounded up: a limit of 150 at a share of 0.05 gives 8. With 6
        // existing or requested, at most 2 more are wanted.
        const int64_t cap = static_cast<int64_t>(std::ceil(static_cast<double>(limit) * s.mShare));
        if (existing >= cap)
            return;
        // Heroes also obey the player's own maximum, unless the world lifts it.
        if (s.mHero && !(gWorld != nullptr && gWorld->mHeroLimitLifted) &&
            player->GetHeroCount(true, true) >= player->mMaxHeroes)
            return;
        want = static_cast<long>(std::min<int64_t>(want, cap - existing));
        if (want <= 0)
            return;
        if (s.mType != 0) {
            // If the pool gives up an idle entry of this very type, the whole number is added as
            // classes. Otherwise pooled units are taken over first, and the remainder is raised
            // only if the type is a candidate.
            if (group.mPool.TakeUnitClass(s.mType) == s.mType) {
                for (long n = 0; n < want; ++n)
                    TakeFrom(group, s.mType, VHCPUSDomain::kLand);
                return;
            }
            TakePooled(group, want, VHCPUSDomain::kLand, s.mType, 0);
            if (want > 0 && IsCandidate(s.mType, group.mCandidates)) {
                for (long n = 0; n < want; ++n)
                    TakeFrom(group, s.mType, VHCPUSDomain::kLand);
            }
            return;
        }
        // By kind the search goes from an idle class in the pool to pooled units and then to one
        // random candidate type, which supplies all that is still wanted.
        const long idle = group.mPool.TakeByKind(s.mKind);
        if (idle != 0) {
            group.mClasses.push_back(idle);
            --want;
        }
        if (want > 0)
            TakePooled(group, want, s.mDomain, 0, s.mKind);
        if (want > 0 && group.mCandidates.find(s.mKind) != group.mCandidates.end()) {
            const long type = GetRandomOfKind(s.mKind, group.mCandidates);
            if (type != 0) {
                for (long n = 0; n < want; ++n)
                    TakeFrom(group, type, s.mDomain);
            }
        }
    };
    // Each run may lower the land count before the next one reads it, so priests come ahead of
    // prophets and heroes. All but the priests need a group larger than one.
    if (strategy.mLandCount > 0) {
        run({kPriestType, 0, kPriestType, VHCPUSDomain::kLand, t.mPriestMaxPerGroup,
             t.mPriestChance, t.mPriestPopCapPercent, false});
        if (strategy.mGroupSize > 1)
            run({kProphetType, 0, kProphetType, VHCPUSDomain::kLand, t.mProphetMaxPerGroup,
                 t.mProphetChance, t.mProphetPopCapPercent, false});
        if (strategy.mGroupSize > 1)
            run({0, kHeroKind, kHeroProbeType, VHCPUSDomain::kLand, t.mHeroMaxPerGroup,
                 t.mHeroChance, t.mHeroPopCapPercent, true});
    }
    if (strategy.mSeaCount > 0 && strategy.mGroupSize > 1)
        run({0, kCarrierKind, kCarrierProbeType, VHCPUSDomain::kSea, t.mCarrierMaxPerGroup,
             t.mCarrierChance, t.mCarrierPopCapPercent, false});
}

// Takes over units the player already has, preferring the most numerous types. It first plans a
// list of wished types against copies of the domain counts, then fulfils the wishes from the pool;
// the real counts fall only when a unit is in fact taken.
void VHCPUnitSelector::AllocateHeldUnits(VHCPUnitSelectionGroup& group,
                                         VHCPUnitRequirement& requirement)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    std::vector<VHComplexUnit*>& pooled = group.mPool.mPooled;
    std::map<long, long> byType;
    for (size_t i = pooled.size(); i-- > 0;) {
        const VHUnitClass* const unitClass = pooled[i]->mUnitClass;
        if (unitClass == nullptr || unitClass->mAIKind == kHeroKind ||
            unitClass->mUnitType == kPriestType || unitClass->mUnitType == kProphetType ||
            unitClass->mCategory == kHeldLeftOutCategory)
            continue;
        byType[static_cast<long>(unitClass->mUnitType)] += 1;
    }
    // What the plan still has to find. With a minimum of 6 and a pool of five units of one type
    // and three of another, the first pass plans 5 and the second 1, if the domain counts allow
    // it.
    int64_t w = requirement.mMinimum;
    int64_t working[4] = {strategy.mAirCount, strategy.mSeaCount, strategy.mLandCount,
                          strategy.mSpaceCount};
    const auto workingOf = [&](VHCPUSDomain domain) -> int64_t& {
        switch (domain) {
        case VHCPUSDomain::kAir: return working[0];
        case VHCPUSDomain::kSea: return working[1];
        case VHCPUSDomain::kSpace: return working[3];
        default: return working[2];
        }
    };
    std::vector<long> wishes;
    // At most nine types are tried, and each is erased after its pass so that the next most
    // numerous comes up.
    for (int pass = 0; pass < 9 && !byType.empty(); ++pass) {
        auto most = byType.begin();
        for (auto it = byType.begin(); it != byType.end(); ++it) {
            // The strict comparison keeps the lowest type number among equally numerous types.
            if (it->second > most->second)
                most = it;
        }
        VHUnitClass* const unitClass = ClassOf(most->first);
        int64_t taken = 0;
        const int64_t tries = std::min<int64_t>(most->second, w);
        for (int64_t n = 0; n < tries && unitClass != nullptr; ++n) {
            int64_t& count = workingOf(HeldDomainOf(unitClass));
            if (count < 1)
                break;
            --count;
            wishes.push_back(most->first);
            ++taken;
        }
        byType.erase(most);
        if (taken >= w)
            break;
        w -= taken;
    }
    // One wish takes at most one unit. If the unit found neither moves nor fights, it stays in the
    // pool and the wish lapses.
    for (size_t k = wishes.size(); k-- > 0;) {
        for (size_t i = pooled.size(); i-- > 0;) {
            VHComplexUnit* const unit = pooled[i];
            VHUnitClass* const unitClass = unit->mUnitClass;
            if (unitClass == nullptr || unitClass->mUnitType != wishes[k])
                continue;
            if (MovesAndFights(unitClass)) {
                group.mUnits.push_back(unit->mUnitID);
                int64_t* const count = CountOf(strategy, HeldDomainOf(unitClass));
                *count = std::max<int64_t>(0, *count - 1);
                requirement.mMinimum -= 1;
                strategy.DecrementRemaining();
                pooled.erase(pooled.begin() + static_cast<std::ptrdiff_t>(i));
                unit->Release();
            }
            break;
        }
    }
    // The unmet part of the minimum is also taken off the remaining number, so later requirements
    // don't try to make up for it.
    if (requirement.mMinimum > 0)
        strategy.mRemaining = std::max<int64_t>(0, strategy.mRemaining - requirement.mMinimum);
}

// Fills the strategy's remaining number with units of one description. The AI kind takes
// precedence over the unit type, and the type over the category.
void VHCPUnitSelector::AllocateAlreadyDefinedUnits(VHCPUnitSelectionGroup& group,
                                                   VHCPUnitRequirement& requirement)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    // Read once beforehand, because DecrementRemaining acts on the strategy's remaining number
    // inside the loop.
    const int64_t passes = strategy.mRemaining;
    const long kind = static_cast<long>(requirement.mCode2);
    const long type = static_cast<long>(requirement.mUnitClass);
    const long category = static_cast<long>(requirement.mUnitKind);
    bool typeFound = false;
    for (int64_t pass = 0; pass < passes; ++pass) {
        long t = 0;
        if (kind != 0) {
            t = group.mPool.TakeByKind(kind);
            if (t == 0)
                t = GetRandomOfKind(kind, group.mCandidates);
        } else if (type != 0) {
            // Once the type has been found available it's used for all further passes without
            // asking again; until then each pass asks anew.
            if (!typeFound)
                typeFound = IsAvailable(type, group) || IsCandidate(type, group.mCandidates);
            t = typeFound ? type : 0;
        } else if (category != kAnyCategory) {
            t = group.mPool.TakeByCategory(category);
            if (t == 0)
                t = GetRandomOfCategory(category, group.mCandidates);
        }
        if (t != 0) {
            VHUnitClass* const unitClass = ClassOf(t);
            // Moving units join the group, while land buildings go to the build manager, at the
            // group's location if that is on the map. Other classes are dropped.
            if (unitClass != nullptr && MovesAndFights(unitClass)) {
                TakeFrom(group, t, VHCPUSDomainOf(unitClass));
            } else if (unitClass != nullptr && unitClass->IsLandBuilding()) {
                const VHCPCivilizationManager* const civilization =
                    mPlayer->GetCivilizationManager();
                VHCPBuildManager* const builds =
                    civilization != nullptr ? civilization->GetBuildManager() : nullptr;
                if (builds != nullptr) {
                    if (group.mLocation.IsOnMap())
                        builds->QueueBuildingAt(t, group.mLocation.mPoint.mX,
                                                group.mLocation.mPoint.mY);
                    else
                        builds->QueueBuilding(static_cast<unsigned long>(t), true, true);
                }
            }
        }
        // The pass counts even if nothing was found or queued.
        strategy.DecrementRemaining();
    }
}

// Gives all that is left in each domain to a single type: the player's favourite if it suits the
// domain and its technology is available, else a random screened candidate.
void VHCPUnitSelector::AllocateFavoriteUnits(VHCPUnitSelectionGroup& group)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    std::vector<long> air, sea, land, space;
    SplitByDomain(group, air, sea, land, space);
    // One domain's count, favourite type, path flag, candidates and screen. Land must stay last:
    // an air, sea or space count that finds no type is added to land, which is then filled with
    // the larger number.
    struct Fill
    {
        int64_t* mCount;
        int64_t mFavorite;
        uint8_t mBit;
        std::vector<long>* mList;
        bool (*mScreen)(VHUnitClass*);
    };
    const Fill fills[] = {
        {&strategy.mAirCount, mPlayer->mFavoriteAirType, 1, &air,
         &VHCPUSFavoriteUnitsScreen::IsFavoriteAir},
        {&strategy.mSeaCount, mPlayer->mFavoriteSeaType, 4, &sea,
         &VHCPUSFavoriteUnitsScreen::IsFavoriteSea},
        {&strategy.mSpaceCount, mPlayer->mFavoriteSpaceType, 8, &space,
         &VHCPUSFavoriteUnitsScreen::IsFavoriteSpace},
        {&strategy.mLandCount, mPlayer->mFavoriteLandType, 2, &land,
         &VHCPUSFavoriteUnitsScreen::IsFavoriteLand},
    };
    for (const Fill& fill : fills) {
        const int64_t c = *fill.mCount;
        if (c <= 0)
            continue;
        const bool isLand = fill.mCount == &strategy.mLandCount;
        long chosen = 0;
        VHUnitClass* const favorite = ClassOf(static_cast<long>(fill.mFavorite));
        if (favorite != nullptr && (favorite->mPathFlags & fill.mBit) != 0 &&
            TechnologyAvailable(mPlayer, favorite)) {
            chosen = static_cast<long>(fill.mFavorite);
        } else {
            std::vector<long> kept;
            for (size_t i = fill.mList->size(); i-- > 0;) {
                VHUnitClass* const unitClass = ClassOf((*fill.mList)[i]);
                if (unitClass != nullptr && TechnologyAvailable(mPlayer, unitClass) &&
                    fill.mScreen(unitClass))
                    kept.push_back((*fill.mList)[i]);
            }
            if (!kept.empty())
                chosen = RandomOf(kept);
        }
        // With 3 at sea, 5 on land and no sea type, land is filled with 8. Land has nowhere to
        // pass its own count, so without a land type it ends at zero with nothing added.
        if (chosen != 0)
            group.mClasses.insert(group.mClasses.end(), static_cast<size_t>(c), chosen);
        else if (!isLand)
            strategy.mLandCount += c;
        *fill.mCount = 0;
    }
}
