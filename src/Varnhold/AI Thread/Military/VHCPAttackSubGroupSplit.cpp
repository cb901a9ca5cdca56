// The attack subgroup's ranking of its members, its totals and abilities, and its splits: when to
// split, which units leave, and the hand-over to the new subgroup.
#include "VHCPAttackSubGroup.h"

#include <algorithm>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHCPAGOrder.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFactories.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHGroup.h"
#include "VHGroupCluster.h"
#include "VHSimulationHost.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

constexpr int64_t kCalamityNodeKind = 5;
constexpr int64_t kFamily44 = 44;
constexpr int64_t kReasonPriority = 2;
constexpr int64_t kReasonHalfAgain = 3;
constexpr int64_t kReasonSpeed = 4;
constexpr int64_t kReasonContinent = 7;
constexpr int64_t kReasonCluster = 9;
constexpr int64_t kReasonNever = 10;

// Ordered by id, so begin() is the lowest id present. The lists are made with new by the
// GroupUnitsBy methods and belong to whoever holds the map, who must pass it to FreeGroups. The
// members in them still belong to the subgroup.
typedef std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*> Groups;

void FreeGroups(Groups& groups)
{
    for (auto& entry : groups)
        delete entry.second;
    groups.clear();
}

// Deletes the cluster objects only; the units they point to live on. A caller that wants units
// from a cluster must copy the pointers out first, as PickSplitUnits does.
void FreeClusters(std::vector<VHGroupCluster*>& clusters)
{
    for (VHGroupCluster* const cluster : clusters)
        delete cluster;
    clusters.clear();
}

// Members without a unit are left out, so the clusters can hold fewer units than there are
// members. The caller owns the clusters and must hand them to FreeClusters.
void Cluster(const std::vector<VHCPAttackSubGroupUnit*>& members,
             std::vector<VHGroupCluster*>& clusters)
{
    std::vector<VHComplexUnit*> units;
    for (const VHCPAttackSubGroupUnit* const member : members) {
        if (member->mUnit != nullptr)
            units.push_back(member->mUnit);
    }
    VHGroup::MakeClusters(units, clusters, 0, false);
}

// Either sign is enough: a technology node of kind 5, or the calamity command on the class itself.
// The second test still works when no node is found.
bool HasCasterTechnology(const VHPlayer* player, const VHUnitClass* unitClass)
{
    const VHTechTreeNode* const node = VHCPTechnologyOf(player, unitClass);
    return (node != nullptr && node->GetKind() == kCalamityNodeKind) ||
           (unitClass != nullptr && unitClass->mHasCalamityCommand);
}

} // namespace

void VHCPASGStats::Clear()
{
    *this = VHCPASGStats();
}

namespace {

// The AI kind that the members' classes name most often as their first counter kind (the
// smallest among equals; 0 when none names one): enemies of that kind are those the subgroup most
// needs gone.
int64_t CounteringKind(const std::vector<VHCPAttackSubGroupUnit*>& members)
{
    std::vector<std::pair<int64_t, long>> counts; // kind, members; by ascending kind
    for (const VHCPAttackSubGroupUnit* const member : members) {
        const VHUnitClass* const unitClass =
            member->mUnit != nullptr ? member->mUnit->mUnitClass : nullptr;
        if (unitClass == nullptr || unitClass->mCounterKind1 == 0)
            continue;
        auto at = counts.begin();
        while (at != counts.end() && at->first < unitClass->mCounterKind1)
            ++at;
        // The walk stops at the first kind not below the wanted one, so a missing kind is inserted
        // in its sorted place. The iterator must be taken from insert, because the old one is no
        // longer valid afterwards.
        if (at == counts.end() || at->first != unitClass->mCounterKind1)
            at = counts.insert(at, {unitClass->mCounterKind1, 0});
        ++at->second;
    }
    int64_t kind = 0;
    long most = 0;
    for (const auto& [candidate, count] : counts) {
        // The strict comparison over ascending kinds is what lets the smallest win a tie. First
        // counter kinds 7, 3, 7, 3, 9 give 3 twice, 7 twice and 9 once, so the answer is 3.
        if (count > most) {
            most = count;
            kind = candidate;
        }
    }
    return kind;
}

} // namespace

// Starts from cleared values, so repeated calls do not add up. RankUnits runs it last, which means
// the figures describe the members as they were at the last ranking and not after every later
// change.
void VHCPASGStats::Compute(const std::vector<VHCPAttackSubGroupUnit*>& members)
{
    Clear();
    // Counts every member, even one without a unit or class, while the totals below skip those.
    // The count can therefore be larger than the number of units behind the sums.
    mMembers = static_cast<int64_t>(members.size());
    for (size_t i = members.size(); i-- > 0;) {
        const VHComplexUnit* const unit = members[i]->mUnit;
        const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
        if (unitClass == nullptr)
            continue;
        mTotalAttack += VHCPASGAttackOf(unit);
        mTotalRange += VHCPASGRangeOf(unit);
        mTotalSpeed += VHCPASGSpeedOf(unit);
        mTotalInfluence += unitClass->mInfluence;
        const VHUnitGoal* const order = unit->mCurrentGoal;
        if (order != nullptr &&
            (order->GetKind() == 2 || order->GetKind() == 3 || order->GetKind() == 11))
            ++mFighting;
        mTotalHitPoints += unit->GetHitPoints();
        mTotalMaxHitPoints += unit->GetMaxHitPoints();
        // Units of family 6 are counted only here; the citizen and type 216 counts are taken from
        // the other families alone.
        if (unitClass->mFamily == 6) {
            ++mFamily6;
        } else {
            if (unitClass->mUnitType == 32 || unitClass->mUnitType == 480)
                ++mCitizens;
            if (unitClass->mUnitType == 216)
                ++mType216;
        }
        if (unitClass->mHasCalamityCommand)
            ++mCasters;
    }
    mAIKind = CounteringKind(members);
}

// Sorts the members by value, marks the top quarter, finds out whether anyone can hurt family 44,
// and then recomputes the totals. The default case of PickSplitUnits takes the front half of this
// list, so the order set here also decides who leaves in a plain split.
void VHCPAttackSubGroup::RankUnits()
{
    // An empty subgroup keeps this 1; with members present the flag drops to 0 and has to be
    // earned by one of them.
    mCanAttackFamily44 = 1;
    // Largest value first; equal values keep their order, so every machine ranks alike.
    USortKeepingOrder(mUnits, [](const VHCPAttackSubGroupUnit* a, const VHCPAttackSubGroupUnit* b) {
        return a->mValue > b->mValue;
    });
    const size_t n = mUnits.size();
    if (n > 0) {
        mCanAttackFamily44 = 0;
        // A quarter rounded up: 4 members give 1, 5 give 2, 9 give 3. A lone member gives q = 1,
        // which is not below n, so a subgroup of one marks nobody.
        const size_t q = (n + 3) / 4;
        if (q > 0 && q < n) {
            for (size_t i = 0; i < q; ++i)
                mUnits[i]->mIsImportant = true;
        }
        for (size_t i = n; i-- > 0;) {
            const VHComplexUnit* const unit = mUnits[i]->mUnit;
            // A hit value of exactly zero means that ammunition does nothing to family 44. One
            // member with any other value settles the question, so the search stops there.
            if (unit != nullptr && unit->mUnitClass != nullptr &&
                VHCPASGToHit(kFamily44, unit->mUnitClass->mAmmoType) != 0.0f) {
                mCanAttackFamily44 = 1;
                break;
            }
        }
    }
    mStats.Compute(mUnits);
}

bool VHCPAttackSubGroup::IsImportantUnit(const VHComplexUnit* unit) const
{
    const VHCPAttackSubGroupUnit* const member = FindUnit(unit);
    return member != nullptr && member->mIsImportant;
}

// A single member is enough, through its technology, its calamity command or an area effect above
// 1.0. The flag is cleared first, so it falls back to 0 once the last such member has gone.
void VHCPAttackSubGroup::UpdateAreaEffect()
{
    mHasAreaEffect = 0;
    for (size_t i = mUnits.size(); i-- > 0;) {
        const VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit == nullptr)
            continue;
        if (HasCasterTechnology(mPlayer, unit->mUnitClass) || VHCPASGAreaEffectOf(unit) > 1.0f) {
            mHasAreaEffect = 1;
            return;
        }
    }
}

// Posts the split with 0 in the place where DecideSplit passes its reason, and leaves mSplitReason
// as it stands. The split order goes ahead of the change of state, as it does in DecideSplit.
void VHCPAttackSubGroup::RequestSplit(bool reset)
{
    PostOrder(kVHCPOrderSplit, 0, 0);
    if (reset)
        PostOrder(kVHCPOrderSetState, kVHCPASGChoose, 0);
}

// Rolls for a split and, if one comes up, records the reason and posts the orders; the units move
// later. TestCondition calls this for code 1020, so merely testing that condition can draw random
// numbers and change the subgroup.
bool VHCPAttackSubGroup::DecideSplit()
{
    // SplitInto raises mSplitCount on both halves for every reason but the continent one, so this
    // test stops a subgroup from dividing again and again. Groups bound to a continent never split
    // here.
    if (mSplitCount != 0 || mUnits.size() < 3 || mSplitReason == kReasonNever ||
        (mAttackGroup != nullptr && mAttackGroup->mContinent != 0))
        return false;
    VHSimulationHost& simulation = VHSimulation();
    std::vector<VHGroupCluster*> clusters;
    Cluster(mUnits, clusters);
    const bool spread = clusters.size() >= 2;
    FreeClusters(clusters);
    // Without a computer player the lower, easy odds apply.
    const bool easy = mComputerPlayer == nullptr || mComputerPlayer->mDifficulty == 0;
    int64_t reason = -1;
    const double r = simulation.GetRandom();
    // A subgroup in several clusters can split only by cluster: if that roll fails, the other
    // reasons are not tried. The continent, priority, half and speed splits are for subgroups that
    // stand together.
    if (spread) {
        if (r <= (easy ? 0.35 : 0.65))
            reason = kReasonCluster;
    } else if (r <= (easy ? 0.1 : 0.35)) {
        Groups groups;
        GroupUnitsByContinent(groups, true);
        const size_t continents = groups.size();
        FreeGroups(groups);
        if (continents >= 2)
            reason = kReasonContinent;
        else if (simulation.GetRandom() <= 0.25)
            reason = kReasonPriority;
        else
            reason = simulation.GetRandom() > 0.15 ? kReasonHalfAgain : kReasonSpeed;
    }
    // Still -1 when no roll succeeded; nothing has been posted or stored by then, so the next test
    // starts afresh.
    if (reason < 0)
        return false;
    mSplitReason = reason;
    PostOrder(kVHCPOrderSplit, 0, static_cast<int32_t>(reason));
    PostOrder(kVHCPOrderSetState, kVHCPASGChoose, 0);
    return true;
}

// Chooses the leavers by mSplitReason and appends them to units, which should come in empty
// because the priority case measures its size against the half. The list may stay empty, and
// SplitInto then reports false.
void VHCPAttackSubGroup::PickSplitUnits(std::vector<VHComplexUnit*>& units)
{
    const size_t n = mUnits.size();
    if (n < 2)
        return;
    VHSimulationHost& simulation = VHSimulation();
    // Drawn before the switch whatever the reason, though only the speed case reads it. Moving it
    // into that case would change how many random numbers the other cases use.
    const long b = simulation.GetRandom(0L, 2L);
    const size_t h = n / 2;
    switch (mSplitReason) {
    case kReasonPriority: {
        std::vector<VHCPAttackSubGroupUnit*> copy = mUnits;
        // Highest priority first; equal priorities keep the members' order.
        USortKeepingOrder(copy,
                          [](const VHCPAttackSubGroupUnit* x, const VHCPAttackSubGroupUnit* y) {
                              return x->mPersonality[VHCPAttackSubGroupUnit::kPriority] >
                                     y->mPersonality[VHCPAttackSubGroupUnit::kPriority];
                          });
        // Stops at half the members or at the first priority under 0.7, whichever comes sooner.
        // Six members with 0.9, 0.8, 0.6 and lower allow three leavers, but only two go.
        for (size_t i = 0; i < copy.size() && units.size() < h &&
                           copy[i]->mPersonality[VHCPAttackSubGroupUnit::kPriority] >= 0.7f;
             ++i)
            if (copy[i]->mUnit != nullptr)
                units.push_back(copy[i]->mUnit);
        break;
    }
    case kReasonSpeed: {
        simulation.GetRandom();
        const float fraction = static_cast<float>(simulation.GetRandom(3L, 7L)) / 10.0f;
        std::vector<VHCPAttackSubGroupUnit*> picked;
        PickByUpgrade(picked, b != 0, fraction);
        // Keeps one member behind should everyone be picked. A fraction of at most 0.7 already
        // picks fewer than n, so this matters only if the range above is widened.
        if (picked.size() == n)
            picked.pop_back();
        // Units being carried are dropped after the picking, so fewer may leave than the fraction
        // asks for.
        for (const VHCPAttackSubGroupUnit* const member : picked)
            if (member->mUnit != nullptr && member->mUnit->mTransport == nullptr)
                units.push_back(member->mUnit);
        break;
    }
    case kReasonContinent: {
        Groups groups;
        GroupUnitsByContinent(groups, true);
        // The units may have moved since DecideSplit, so the grouping is made again and one
        // remaining group means nobody leaves. Otherwise the lowest id leaves, and the other
        // groups and all carried units stay.
        if (groups.size() > 1) {
            const std::vector<VHCPAttackSubGroupUnit*>& first = *groups.begin()->second;
            for (size_t i = first.size(); i-- > 0;)
                units.push_back(first[i]->mUnit);
        }
        FreeGroups(groups);
        break;
    }
    case kReasonCluster: {
        std::vector<VHGroupCluster*> clusters;
        Cluster(mUnits, clusters);
        if (clusters.size() >= 2) {
            // The clusters are also worked out afresh. At least one other cluster stays behind, so
            // this cannot empty the subgroup.
            const long k = simulation.GetRandom(0L, static_cast<long>(clusters.size()) - 1);
            for (VHComplexUnit* const unit : clusters[static_cast<size_t>(k)]->mUnits)
                units.push_back(unit);
        }
        FreeClusters(clusters);
        break;
    }
    // Serves kReasonHalfAgain and also reason 0, which SplitInto leaves behind. It takes the first
    // n / 2 members, the most valuable ones after a ranking: 7 members give 3, less any that are
    // carried.
    default:
        for (size_t i = h; i-- > 0;) {
            VHComplexUnit* const unit = mUnits[i]->mUnit;
            if (unit != nullptr && unit->mTransport == nullptr)
                units.push_back(unit);
        }
        break;
    }
}

// Sorts by speed and takes a share from the fast end when fromTop is set, otherwise from the slow
// end. The negated test also turns away a fraction that is not a number.
void VHCPAttackSubGroup::PickByUpgrade(std::vector<VHCPAttackSubGroupUnit*>& picked, bool fromTop,
                                       float fraction) const
{
    if (!(fraction > 0.0f) || mUnits.empty())
        return;
    std::vector<VHCPAttackSubGroupUnit*> bySpeed;
    for (size_t i = mUnits.size(); i-- > 0;)
        if (mUnits[i]->mUnit != nullptr)
            bySpeed.push_back(mUnits[i]);
    // Slowest first; equal speeds keep the order they were listed in.
    USortKeepingOrder(bySpeed,
                      [](const VHCPAttackSubGroupUnit* x, const VHCPAttackSubGroupUnit* y) {
                          return VHCPASGSpeedOf(x->mUnit) < VHCPASGSpeedOf(y->mUnit);
                      });
    // Rounded down and based on all members, including those without a unit: 5 members at 0.5 give
    // 2, while 3 members at 0.3 give 0 and nobody is picked.
    const size_t c = static_cast<size_t>(fraction * static_cast<float>(mUnits.size()));
    if (c < 1)
        return;
    if (fromTop) {
        for (size_t i = bySpeed.size(); i-- > 0 && picked.size() < c;)
            picked.push_back(bySpeed[i]);
    } else {
        for (size_t i = 0; i < bySpeed.size() && picked.size() < c; ++i)
            picked.push_back(bySpeed[i]);
    }
}

// Gives the new subgroup this one's task, places and settings, creates its members, ranks them,
// and only then takes the units out of this subgroup. Returns false for an empty list, but the
// settings have been copied and the reason cleared by then.
bool VHCPAttackSubGroup::SplitInto(VHCPAttackSubGroup* other,
                                   const std::vector<VHComplexUnit*>& units)
{
    if (other == nullptr)
        return false;
    other->mBoundsTop = mBoundsTop;
    other->mBoundsLeft = mBoundsLeft;
    other->mBoundsRight = mBoundsRight;
    other->mBoundsBottom = mBoundsBottom;
    other->mDestination = mDestination;
    other->mTask = mTask;
    other->mGatherPoint = mGatherPoint;
    other->mAttackGroup = mAttackGroup;
    other->mComputerPlayer = mComputerPlayer;
    other->mGatherDeadline = mGatherDeadline;
    other->mScanMargin = mScanMargin;
    other->mTimer4 = mTimer4;
    other->mMode = mMode;
    other->mSplitReason = mSplitReason;
    other->mKind = mKind;
    std::copy(std::begin(mFlags), std::end(mFlags), std::begin(other->mFlags));
    other->mOutOfFight = mOutOfFight;
    other->mHasAreaEffect = mHasAreaEffect;
    other->mAggression = mAggression;
    other->mLastPosition = mLastPosition;
    // Zero lies in the past for these timers, so the new subgroup is due for its update, scan and
    // checks at once instead of waiting out the old one's times.
    other->mNextUpdateTime = other->mTimer3 = other->mNextScanTime = other->mFollowCheckTime = 0;
    other->mTimer6 = other->mTaskCheckTime = other->mNextPositionTime = 0;
    other->mState = 0;
    // Must be read before the reason is cleared below. A split by continent is not counted, so
    // either half may still split later; after any other, the copied count bars both from
    // DecideSplit.
    if (!units.empty() && mSplitReason != kReasonContinent)
        ++mSplitCount;
    other->mSplitCount = mSplitCount;
    for (size_t i = units.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = VHCPCreateSubGroupUnit(units[i], other, false);
        member->Virtual48();
        member->mOutOfFight = other->mOutOfFight != 0;
        other->mUnits.push_back(member);
    }
    other->RankUnits();
    RemoveUnits(units);
    if (!other->mUnits.empty())
        other->RefreshUnits();
    mSplitReason = 0;
    other->mSplitReason = 0;
    return !units.empty();
}

// Adds to whatever the map already holds and returns its number of groups. With fewer than two
// members or no continent manager the map is left untouched, so callers see no groups.
long VHCPAttackSubGroup::GroupUnitsByContinent(Groups& groups, bool skipCarried)
{
    if (mUnits.size() < 2 || gContinentManager == nullptr)
        return static_cast<long>(groups.size());
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr || (skipCarried && unit->mTransport != nullptr))
            continue;
        const uint16_t id = gContinentManager->GetContinentID(PlacedUnitOf(unit));
        // Indexing creates a null entry for a new id, which is why the list is made right after.
        auto& list = groups[id];
        if (list == nullptr)
            list = new std::vector<VHCPAttackSubGroupUnit*>();
        list->push_back(member);
    }
    return static_cast<long>(groups.size());
}

long VHCPAttackSubGroup::GroupUnitsByWaterArea(Groups& groups, bool skipCarried)
{
    return GroupUnitsByWaterArea(groups, 1, skipCarried);
}

// Same rules and ownership as the grouping by continent, but the id is looked up for the given
// kind of water; the shorter overload asks for kind 1.
long VHCPAttackSubGroup::GroupUnitsByWaterArea(Groups& groups, long waterKind, bool skipCarried)
{
    if (mUnits.size() < 2 || gContinentManager == nullptr)
        return static_cast<long>(groups.size());
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr || (skipCarried && unit->mTransport != nullptr))
            continue;
        const uint16_t id = gContinentManager->GetContinent(PlacedUnitOf(unit), waterKind);
        auto& list = groups[id];
        if (list == nullptr)
            list = new std::vector<VHCPAttackSubGroupUnit*>();
        list->push_back(member);
    }
    return static_cast<long>(groups.size());
}

// Id 0 is not counted, so it comes back only when there is no manager or no unit has another id.
// On a tie the lowest id wins: three units on 2 and three on 5 give 2.
uint16_t VHCPAttackSubGroup::GetMainContinent() const
{
    if (gContinentManager == nullptr)
        return 0;
    std::map<uint16_t, long> counts;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->mUnit == nullptr)
            continue;
        const uint16_t id = gContinentManager->GetContinentID(PlacedUnitOf(member->mUnit));
        if (id != 0)
            ++counts[id];
    }
    uint16_t best = 0;
    long most = 0;
    for (const auto& entry : counts) {
        if (entry.second > most) {
            most = entry.second;
            best = entry.first;
        }
    }
    return best;
}
