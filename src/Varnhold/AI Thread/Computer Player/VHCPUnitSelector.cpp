/*
 * Decides what a computer player's combat group is made of: ids of standing units in mUnits and
 * classes still to be raised in mClasses. Select runs the steps in a fixed order, and the
 * selection group passed to each of them carries the state from one to the next. Candidate classes
 * and available units are gathered first, then both sides' forces are measured, and from these
 * come the group's size and its split between air, sea and land. The candidates are narrowed to
 * the strategy's purpose before requirements are met, and idle units replace classes that would
 * otherwise be raised. Gathering takes references on the pooled units, which the last step gives
 * back.
 */
#include "VHCPUnitSelector.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHAIFOComparators.h"
#include "VHAIFOUnitScreeners.h"
#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPDebugLog.h"
#include "VHCPPersonnel.h"
#include "VHCPShuffle.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

using Candidates = std::map<long, std::vector<long>>;

// Purposes of a strategy (VHCPCombatStrategy::mPurpose).
constexpr int64_t kAttackPurpose = 0;
constexpr int64_t kDefencePurpose = 1;
constexpr int64_t kScenarioAttackPurpose = 4;
constexpr int64_t kPresetDefencePurpose = 5;
// This and kHeldUnits are values of a requirement's mRole, not purposes; the 1 of kHeldUnits has
// nothing to do with the 1 of kDefencePurpose.
constexpr int64_t kAlreadyDefined = 3;
constexpr int64_t kHeldUnits = 1;
// The subgroup states whose units stay where they are.
constexpr int64_t kLeavingState = 2006;
constexpr int64_t kRemovedState = 8001;
// The unit set whose classes KeepBestClasses retains even when they belong to an older epoch.
constexpr unsigned long kBestEpochSet = 128;
constexpr long kAirFamily = 13;
// The epoch from which an air share is worked out; it goes through VHEpochFrom before it is
// compared with the player's current epoch.
constexpr long kAirEpoch = 9;

bool IsAttackLike(int64_t purpose)
{
    return purpose == kAttackPurpose || purpose == kScenarioAttackPurpose;
}

// Null for a type outside the table as well as for an empty slot inside it, so callers test the
// result instead of the type.
VHUnitClass* ClassOf(long type)
{
    return type >= 0 && static_cast<unsigned long>(type) < gUnitClassTableSize
               ? gUnitClassTable[type]
               : nullptr;
}

VHCPUnitManager* UnitManagerOf(const VHComputerPlayer* player)
{
    const VHCPCivilizationManager* const civilization =
        player != nullptr ? player->GetCivilizationManager() : nullptr;
    return civilization != nullptr ? civilization->GetUnitManager() : nullptr;
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

// The units that the subgroups of task groups hold or asked for (by the unit or by its id),
// gathered once for a selection: membership only, never walked in its order.
struct HeldByTaskGroups
{
    explicit HeldByTaskGroups(const VHCPAttackCommander& commander)
    {
        // A group tied to a continent is passed over, which leaves its units free to be counted as
        // idle.
        for (const VHCPAttackGroup* const group : commander.mGroups) {
            if (group->mContinent != 0)
                continue;
            for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups) {
                for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits) {
                    if (member->mUnit != nullptr)
                        mUnits.insert(member->mUnit);
                }
                if (subGroup->mRequest == nullptr)
                    continue;
                // A unit that was asked for counts as held before it joins the subgroup; without
                // this, a second selection could take it in the meantime.
                for (const VHCPPersonnelRequest::Unit& slot : subGroup->mRequest->mUnits) {
                    if (slot.mUnit != nullptr)
                        mUnits.insert(slot.mUnit);
                    if (slot.WantsParticular())
                        mIDs.insert(slot.mUnitID);
                }
            }
        }
    }
    bool Holds(const VHComplexUnit* unit) const
    {
        return mUnits.count(unit) != 0 || mIDs.count(unit->mUnitID) != 0;
    }
    std::set<const VHComplexUnit*> mUnits;
    std::set<decltype(VHCPPersonnelRequest::Unit::mUnitID)> mIDs;
};

using ComputeDomainSharesFunction = void (*)(VHCPUnitSelector*, VHCPUnitSelectionGroup&);
// The slot starts with the body below, and ComputeDomainShares calls whatever function it holds at
// that moment. An override must have the signature of the alias above.
VHModOverridable* const sComputeDomainShares =
    gVHModOverridables.Add("VHCPUnitSelector::ComputeDomainShares", kVHOverridableComputerPlayer,
                           &VHCPUnitSelector::ComputeDomainSharesBody);

} // namespace

// The order of the tests settles classes with several path bits. Bits 3 (1 and 2) without
// FliesOver give air. Bit 1 with FliesOver gives land, as FliesOver bars the air answer and
// satisfies the land test. Bits 5 (1 and 4) with FliesOver give sea, because sea is tested before
// land.
VHCPUSDomain VHCPUSDomainOf(VHUnitClass* unitClass)
{
    if (unitClass == nullptr)
        return VHCPUSDomain::kNone;
    const uint8_t bits = unitClass->mPathFlags;
    const bool fliesOver = unitClass->FliesOver();
    if ((bits & 1) != 0 && !fliesOver)
        return VHCPUSDomain::kAir;
    if ((bits & 4) != 0)
        return VHCPUSDomain::kSea;
    if ((bits & 2) != 0 || fliesOver)
        return VHCPUSDomain::kLand;
    if ((bits & 8) != 0)
        return VHCPUSDomain::kSpace;
    return VHCPUSDomain::kNone;
}

// Starts from an empty file, so nothing of an earlier read remains, and a null player leaves it
// empty. Families count buildings too, while the entries and the domain figures cover military
// units. A military unit without a domain still counts in the entries and the force.
void VHCPUSPlayerFile::Read(const VHComputerPlayer* reader, const VHPlayer* player)
{
    *this = VHCPUSPlayerFile();
    mPlayer = player;
    if (player == nullptr)
        return;
    long military = 0;
    long buildings = 0;
    std::map<long, Entry> entries;
    for (VHComplexUnit* unit = player->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player->GetNextComplexUnit(unit)) {
        VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr || unit->mHitPoints <= 0)
            continue;
        mFamilies[static_cast<long>(unitClass->mFamily)] += 1;
        if (unitClass->IsBuilding()) {
            ++buildings;
            continue;
        }
        if (!VHCPCombatManager::IsMilitaryClass(unitClass))
            continue;
        ++military;
        Entry& entry = entries[static_cast<long>(unitClass->mUnitType)];
        entry.mUnitType = static_cast<long>(unitClass->mUnitType);
        entry.mAIKind = static_cast<long>(unitClass->mAIKind);
        ++entry.mCount;
        const VHCPUSDomain domain = VHCPUSDomainOf(unitClass);
        if (domain == VHCPUSDomain::kNone)
            continue;
        mCount[static_cast<int>(domain)] += 1;
        mStrength[static_cast<int>(domain)] += unitClass->mInfluence;
    }
    // The map is walked by rising unit type, so the entries come out in that order whatever order
    // the units were found in.
    for (const auto& [type, entry] : entries)
        mEntries.push_back(entry);
    // The weights are the reader's, so two readers can rate the same player differently. With
    // fractions 0.5 and 0.25, 20 military units and 8 buildings give 10 + 2 = 12.
    if (reader != nullptr)
        mForce = static_cast<float>(military) * reader->mTuning.mIntelligenceFractionA +
                 static_cast<float>(buildings) * reader->mTuning.mIntelligenceFractionB;
}

long VHCPUSPlayerFile::GetFamilyCount(long family) const
{
    const auto found = mFamilies.find(family);
    return found != mFamilies.end() ? found->second : 0;
}

// Tells whether a unit may be drawn for another group. The wanted attack or defence quality is
// tested first; after that, a unit no subgroup holds is free to go.
bool VHCPUSGatherUnitsFromDefendingGroups::operator()(VHComplexUnit* unit) const
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    if (mAttackWanted && !unit->mUnitClass->mIsAttackUnit)
        return false;
    if (mDefenceWanted && !unit->mUnitClass->mIsDefenseUnit)
        return false;
    const VHCPCombatManager* const combat =
        mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    const VHCPAttackSubGroup* const holder =
        combat != nullptr ? combat->GetAttackCommander()->FindHolder(unit) : nullptr;
    if (holder == nullptr)
        return true;
    // A subgroup leaving or removed keeps its units; so does one on an attack (mode 2) and one
    // whose group is tied to a continent.
    if (holder->mState == kLeavingState || holder->mState == kRemovedState)
        return false;
    // Modes 0, 1 and 3 let their units go; any other mode keeps them, not just mode 2.
    if (holder->mMode != 0 && holder->mMode != 1 && holder->mMode != 3)
        return false;
    return holder->mAttackGroup == nullptr || holder->mAttackGroup->mContinent == 0;
}

void VHCPUnitSelector::Select(VHCPUnitSelectionGroup& group)
{
    // Leaving here is harmless to the reference counts, as nothing has been gathered yet.
    if (mPlayer == nullptr || group.mStrategy == nullptr)
        return;
    GatherCandidates(group);
    GetIntelligenceFiles(group);
    ComputeGroupSize(group);
    ComputeDomainShares(group);
    FilterByStrategy(group);
    RedistributeDomainCounts(group);
    AllocateRequirements(group);
    // A player whose classes open no line to choose from (all of AI kind 0) is given nothing by
    // the tables: its idle units go, as they are.
    const bool asTheyStand =
        group.mClasses.empty() && group.mCandidates.empty() && group.mUnits.empty();
    if (asTheyStand) {
        for (const VHComplexUnit* const unit : group.mIdleUnits)
            group.mUnits.push_back(unit->mUnitID);
        group.mIdleUnits.clear();
    }
    // Needs the final class list, and must run before FreeUnits empties the idle list it draws
    // from.
    ClaimIdleUnits(group);
    VHCPDebugOut("VHCPUnitSelector::Select  a group of %ld against a force of %.2f: %zu units and "
                 "%zu classes to raise, %s\n",
                 static_cast<long>(group.mStrategy->mGroupSize),
                 static_cast<double>(group.mEnemyFile.mForce), group.mUnits.size(),
                 group.mClasses.size(),
                 asTheyStand ? "the idle units as they stand" : "by the tables");
    // Comes last because it drops the references that keep the pooled units. The ids in mUnits and
    // the classes in mClasses stay behind as the result.
    FreeUnits(group);
}

// Fills the stores that the later steps draw on: the pool of units by type, the idle units, the
// candidate classes by line, and mPooled with the units that may be drawn into the group.
void VHCPUnitSelector::GatherCandidates(VHCPUnitSelectionGroup& group)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    if (combat != nullptr) {
        for (const auto& [type, entry] : combat->GetPersonnel()->mPool) {
            if (entry.mUnit != nullptr)
                group.mPool.AddUnit({static_cast<long>(type), entry.mUnit});
        }
        // The player's other idle military units (loose ones and those waiting in area groups)
        // are available too; a unit that a task group holds or asked for stays with its task.
        std::vector<VHComplexUnit*> units;
        VHCPGetUnitsInIdOrder(mPlayer, units);
        const VHCPPersonnel* const office = combat->GetPersonnel();
        // Built once before the loop, as it walks the groups, subgroups and requests; each unit
        // then costs two set lookups.
        const HeldByTaskGroups held(*combat->GetAttackCommander());
        for (VHComplexUnit* const unit : units) {
            if (!unit->mIsComplete || unit->mAIDetached || unit->mUnitClass == nullptr ||
                !VHCPCombatManager::IsMilitaryClass(unit->mUnitClass) || held.Holds(unit))
                continue;
            // Units of the personnel office entered the pool in the first loop and must not enter
            // it twice. The idle list takes them along with the loose ones.
            if (!office->InPool(unit))
                group.mPool.AddUnit({static_cast<long>(unit->mUnitClass->mUnitType), unit});
            group.mIdleUnits.push_back(unit);
        }
    }
    VHAIFOCurrentlyBuildableUnitScreener screener(mPlayer);
    VHComputerPlayer::GetScreenedTypesByLine(group.mCandidates, screener);
    // Has to come before the idle units are added: GatherDefendingUnits references everything in
    // mPooled at its end, so idle units already there would get a second reference that FreeUnits
    // doesn't release.
    if (IsAttackLike(group.mStrategy->mPurpose))
        GatherDefendingUnits(group);
    // The idle units may be drawn as defence groups' units are: a player whose army already
    // fills its share of the population, and so may raise no new unit, still sends the idle
    // ones.
    std::set<const VHComplexUnit*> pooled(group.mPool.mPooled.begin(), group.mPool.mPooled.end());
    const std::set<uint64_t> chosen(group.mUnits.begin(), group.mUnits.end());
    // Each unit added takes one reference, matching the one release in FreeUnits. Units already
    // pooled or already chosen for the group are passed over.
    for (VHComplexUnit* const unit : group.mIdleUnits) {
        if (pooled.count(unit) == 0 && chosen.count(unit->mUnitID) == 0) {
            unit->Reference();
            group.mPool.mPooled.push_back(unit);
            pooled.insert(unit);
        }
    }
    KeepBestClasses(group.mCandidates);
}

// Reduces each line to its newest classes. With epochs 9, 9, 8 and 7, where the last is a
// transport, the two of epoch 9 and the transport remain and the class of epoch 8 goes.
void VHCPUnitSelector::KeepBestClasses(Candidates& candidates)
{
    for (auto& [kind, types] : candidates) {
        if (types.empty())
            continue;
        // The sort puts the newest epoch in front; the count of leading classes stops at the first
        // other epoch and relies on that.
        USort(types.begin(), types.end(), VHAIFOUnitClassGreater());
        const long best = VHAIFOUnitClassGreater::EpochOf(types.front());
        size_t leading = 0;
        while (leading < types.size() && VHAIFOUnitClassGreater::EpochOf(types[leading]) == best)
            ++leading;
        // The classes of the newest epoch, then of the older ones only transports and the
        // classes of the kept set.
        std::vector<long> kept(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(leading));
        for (size_t i = leading; i < types.size(); ++i) {
            VHUnitClass* const unitClass = ClassOf(types[i]);
            if (unitClass != nullptr &&
                (unitClass->IsTransport() || VHCPInUnitSet(unitClass, kBestEpochSet)))
                kept.push_back(types[i]);
        }
        types.swap(kept);
    }
}

// Adds the units that defence groups can spare to the pool, for attacks. The order matters: add,
// remove those the group already has, then reference what is left.
void VHCPUnitSelector::GatherDefendingUnits(VHCPUnitSelectionGroup& group)
{
    const VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    if (combat == nullptr)
        return;
    const VHCPUSGatherUnitsFromDefendingGroups screen(mPlayer, true, false);
    std::vector<VHComplexUnit*> defending;
    combat->GetAttackCommander()->CollectDefendingUnits(defending);
    std::vector<VHComplexUnit*>& pooled = group.mPool.mPooled;
    for (size_t i = defending.size(); i-- > 0;) {
        if (screen(defending[i]))
            pooled.push_back(defending[i]);
    }
    // Walks backwards so that an erase shifts entries already visited and leaves the remaining
    // indices valid.
    for (size_t i = pooled.size(); i-- > 0;) {
        if (std::find(group.mUnits.begin(), group.mUnits.end(), pooled[i]->mUnitID) !=
            group.mUnits.end())
            pooled.erase(pooled.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Referencing after the removal means an erased unit holds no reference that would need a
    // release.
    for (VHComplexUnit* const unit : pooled)
        unit->Reference();
}

// The own file describes the group's owner if there is one, otherwise this player. Both files are
// weighted with this player's tuning, so their forces can be compared.
void VHCPUnitSelector::GetIntelligenceFiles(VHCPUnitSelectionGroup& group)
{
    group.mEnemyFile.Read(mPlayer, group.mTarget);
    group.mOwnFile.Read(mPlayer, group.mOwner != nullptr ? group.mOwner : mPlayer);
}

// How many more military units fit into the army's share of the population, counting those ordered
// as well as those standing. With a limit of 200, a citizen percentage of 0.5 and 50 military
// units, the answer is (0.5 - 0.25) * 200 = 50. With 150 units it is -50: an army above its share
// gives a negative result, which callers must expect.
long VHCPUnitSelector::GetUnitsAvailable() const
{
    const long limit = mPlayer->GetPopulationLimit(0);
    if (limit < 1)
        return 0;
    // In a wonder race the army may take 95 % of the population, whatever the citizen percentage
    // says.
    const VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    const float share = combat != nullptr && combat->mWonderRace
                            ? 0.95f
                            : 1.0f - mPlayer->mTuning.mCitizenPercentage;
    long military = 0;
    if (VHCPUnitManager* const units = UnitManagerOf(mPlayer)) {
        VHCPUGatherMilitaryUnitsCount count(mPlayer, true, true, false);
        units->GatherUnits(count);
        military = static_cast<long>(count.mExisting + count.mRequested);
    }
    const float l = static_cast<float>(limit);
    return static_cast<long>(std::ceil((share - static_cast<float>(military) / l) * l));
}

// Settles how many units the group gets. A wanted size comes from the strategy or from the enemy's
// force, and is then held against what the player can raise and what can be drawn from the pool.
void VHCPUnitSelector::ComputeGroupSize(VHCPUnitSelectionGroup& group)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    const float force = group.mEnemyFile.mForce;
    VHAIFOUnitsToKillForMilitary scorer(mPlayer, 0, 0, 0);
    VHCPUnitRequirement held;
    held.Clear();
    const long citizens = VHAIFOUnitsToKillScoringBase::GetCitizensToKill(mPlayer);
    if (citizens > 0)
        scorer.mCitizenAllowance = citizens;
    // A wonder that would win its team the game: every citizen but five may make room.
    const VHComplexUnit* const target = group.mTask.mUnit;
    if (group.mTask.mIsValid && target != nullptr && target->mPlayer != nullptr &&
        !target->mPlayer->mOutOfGame && VHCPCombatManager::IsWonder(target) && gWorld != nullptr) {
        const long team = target->mPlayer->GetTeamIndex();
        int64_t wonders = 0;
        // The wonders of the whole team are added up, since the limit is compared with the team's
        // total. Slot 0 is left out.
        for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
            const VHPlayer* const player = gWorld->GetPlayer(slot);
            if (player != nullptr && player->GetTeamIndex() == team)
                wonders += static_cast<int64_t>(player->GetNumWonderUnits());
        }
        if (wonders >= gWorld->mGameOptions.mWondersForVictory) {
            const VHCPUnitManager* const units = UnitManagerOf(mPlayer);
            const long workers = units != nullptr ? units->GetNumWorkers() : 0;
            // The max keeps the allowance from going negative: 40 workers give 35, and 3 give 0.
            scorer.mCitizenAllowance = std::max(0L, workers - 5);
        }
    }
    // Must follow both places that may change the citizen allowance, as the choice below works
    // from this sum.
    scorer.mPopulationToFree = scorer.mCitizenAllowance + scorer.mOtherAllowance;
    const long killed = mPlayer->ChooseUnitsToKill(scorer, true);
    // Room for new units: what making way would free plus what the population share still allows.
    // The second part can be negative and then eats into the first.
    const long free = killed + GetUnitsAvailable();

    const int64_t purpose = strategy.mPurpose;
    // Every purpose other than the two defence ones takes its range from mSpareTuning13A and
    // mSpareTuning13B, so despite their names those fields matter here. The values are
    // percentages: 80 and 120 give a factor between 0.8 and 1.2.
    const bool defenceRange = purpose == kDefencePurpose || purpose == kPresetDefencePurpose;
    const VHCPSavedTuning& t = mPlayer->mTuning;
    const float low =
        static_cast<float>(defenceRange ? t.mDefenseGroupSizeMinPercent : t.mSpareTuning13A) *
        0.01f;
    const float high =
        static_cast<float>(defenceRange ? t.mDefenseGroupSizeMaxPercent : t.mSpareTuning13B) *
        0.01f;
    const float f = VHSimulation().GetRandom(low, high);
    int64_t g = 0;
    // A size below 1 means the strategy leaves it open. The product is cut down to a whole number,
    // so a factor of 0.75 against a force of 15 gives 11, and a result under 1 becomes 1.
    if (strategy.mGroupSize < 1) {
        g = static_cast<int64_t>(f * force);
        if (g < 1)
            g = 1;
        else if (IsAttackLike(purpose))
            // In single precision, as the modifier is a percentage: 100 % keeps the size (its
            // double is just below 1, which would cut a group of one to none). A group keeps
            // at least one unit.
            g = std::max<int64_t>(
                1, static_cast<int64_t>(static_cast<float>(g) *
                                        static_cast<float>(mPlayer->GetAttackGroupModifier())));
        // Early in a deathmatch attack groups are scaled by a fraction. Rounding up keeps a small
        // group alive: 7 at 0.5 gives 4, and 1 gives 1.
        if (mPlayer->IsDeathmatch() && IsAttackLike(purpose) &&
            static_cast<int64_t>(VHSimulation().GetGameTime()) <=
                static_cast<int64_t>(t.mGroupSizeTimer))
            g = static_cast<int64_t>(std::ceil(static_cast<double>(g) * t.mGroupSizeFraction));
    } else {
        // Groups with a fixed make-up keep their size as it is and skip the comparison with free
        // room below; mRemaining still has to be set for them.
        if (purpose == kScenarioAttackPurpose || purpose == kPresetDefencePurpose ||
            (!strategy.mRequirements.empty() &&
             strategy.mRequirements.front().mRole == kAlreadyDefined)) {
            strategy.mRemaining = strategy.mGroupSize;
            return;
        }
        g = strategy.mGroupSize;
    }
    // Too little room for new units, so the pool fills the gap. Wanting 10 with room for 6 and 3
    // pooled units, the gap of 4 is more than the pool has: the group shrinks to 9, with 3 of them
    // drawn.
    if (free < g) {
        const int64_t pooled = static_cast<int64_t>(group.mPool.mPooled.size());
        int64_t drawn = 0;
        // With no room at all the group consists of pooled units alone, so the other requirements
        // are dropped. An empty pool then gives a size of 0.
        if (free < 1) {
            g = std::min(g, pooled);
            strategy.mRequirements.clear();
            strategy.mFavoriteUnits = false;
            drawn = g;
        } else {
            drawn = g - free;
            if (pooled < drawn) {
                g = free + pooled;
                drawn = pooled;
            }
        }
        // Equal minimum and maximum make this an exact number, and its place at the front puts it
        // ahead of the strategy's own requirements.
        if (drawn > 0) {
            held.mRole = kHeldUnits;
            held.mMinimum = drawn;
            held.mMaximum = drawn;
            strategy.mRequirements.insert(strategy.mRequirements.begin(), held);
        }
    }
    strategy.mGroupSize = std::max<int64_t>(0, g);
    strategy.mRemaining = strategy.mGroupSize;
}

void VHCPUnitSelector::ComputeDomainShares(VHCPUnitSelectionGroup& group)
{
    sComputeDomainShares->Get<ComputeDomainSharesFunction>()(this, group);
}

// The slot holds a plain function, so the selector arrives as an argument and is tested for null
// like the other inputs.
void VHCPUnitSelector::ComputeDomainSharesBody(VHCPUnitSelector* selector,
                                               VHCPUnitSelectionGroup& group)
{
    if (selector == nullptr || selector->mPlayer == nullptr || group.mStrategy == nullptr)
        return;
    VHComputerPlayer* const player = selector->mPlayer;
    VHCPCombatStrategy& strategy = *group.mStrategy;
    const VHCPUSPlayerFile& enemy = group.mEnemyFile;
    const VHCPUSPlayerFile& own = group.mOwnFile;
    VHSimulationHost& random = VHSimulation();
    // Shares that add up to exactly 100 are taken as given. Otherwise they are worked out below as
    // fractions, with air first, then sea, then land as the remainder.
    if (strategy.mAirShare + strategy.mSeaShare + strategy.mLandShare != 100.0f) {
        const float enemySea = static_cast<float>(enemy.Strength(VHCPUSDomain::kSea));
        const float enemyLand = static_cast<float>(enemy.Strength(VHCPUSDomain::kLand));
        const float enemyAir = static_cast<float>(enemy.Strength(VHCPUSDomain::kAir));
        // Air.
        float b = 1.0f;
        const VHTechTree* const tree = player->GetTechTree();
        if (tree != nullptr && tree->GetCurrentEpoch() >= VHEpochFrom(kAirEpoch)) {
            float c = 0.0f;
            const VHPlayer* const target = group.mTarget;
            // The last town in each player's list stands for that player. A target on another
            // continent speaks for air, and so does one with no more towns than ours whose town
            // has over 1.5 times our influence: 16 against 10 qualifies, 15 does not.
            if (target != nullptr && !target->mTowns.empty() && !player->mTowns.empty()) {
                const VHTown* const theirs = target->mTowns.back();
                const VHTown* const ours = player->mTowns.back();
                if (theirs->mContinentID != ours->mContinentID)
                    c = random.GetRandom(0.1f, 0.3f);
                if (target->mTowns.size() <= player->mTowns.size() &&
                    1.5 * static_cast<double>(ours->mTownInfluence) <
                        static_cast<double>(theirs->mTownInfluence))
                    c += random.GetRandom(0.2f, 0.4f);
            }
            if (enemy.GetFamilyCount(kAirFamily) > own.GetFamilyCount(kAirFamily))
                c += random.GetRandom(0.05f, 0.2f);
            // None of the signs applied, so a moderate share is drawn instead of none.
            if (c <= 0.0f)
                c = random.GetRandom(0.2f, 0.35f);
            // The signs add up to 0.3 + 0.4 + 0.2 = 0.9 at most, and a factor of 1.35 can carry
            // that past 1. Such a value is cut to 0.95, and one below 0.001 counts as none.
            float e = c * random.GetRandom(0.9f, 1.35f);
            if (e > 1.0f)
                e = 0.95f;
            else if (e < 0.001f)
                e = 0.0f;
            const float total = enemySea + enemyLand + enemyAir;
            if (total != 0.0f && e > 0.0f) {
                // With 60 of the enemy's 100 strength in the air, h is 0.6; a share of 0.2 and a
                // weight of 0.5 then give 0.2 + 0.4 * 0.5 = 0.4. A weight of 0 leaves the share
                // alone and a weight of 1 replaces it with h.
                const float h = enemyAir / total;
                // The air share leans toward the enemy's air by the naval weight.
                if (h > 0.0f)
                    e = Clamp01(e + (h - e) * player->mTuning.mNavalUnitWeight);
            }
            strategy.mAirShare = e;
            b = 1.0f - strategy.mAirShare;
        }
        // Sea.
        float c = 0.0f;
        const VHAIContinentManager* const continents = gContinentManager;
        // The tile test also guards the division further down, whose divisor is this same sum.
        if (continents != nullptr && continents->GetLargestContinent(2) != 0 &&
            continents->mNumWaterTiles + continents->mNumOtherTiles > 0) {
            const float s = enemySea;
            const float total = s + enemyLand + enemyAir;
            const float h = total != 0.0f ? s / total : 0.0f;
            const float ownSea = static_cast<float>(own.Strength(VHCPUSDomain::kSea));
            // How well our navy does against the enemy's; the higher it is, the less goes to sea.
            // With no enemy navy it is our ship count plus 2, so it is at least 2 and the share is
            // at least halved.
            float l = 0.0f;
            if (s == 0.0f)
                l = static_cast<float>(own.Count(VHCPUSDomain::kSea) + 2);
            else
                l = ownSea != 0.0f ? ownSea / s : 1.0f - h;
            // The part of the counted tiles that is water: 100 water and 300 other tiles give
            // 0.25. The sea share starts from this, varied by up to 15 %, and falls back to the
            // plain value if that would pass 1.
            const float m = 1.0f - static_cast<float>(continents->mNumOtherTiles) /
                                       static_cast<float>(continents->mNumWaterTiles +
                                                          continents->mNumOtherTiles);
            if (m > 0.01f) {
                const float t = m * random.GetRandom(0.85f, 1.15f);
                c = t > 1.0f ? m : t;
                if (c > 0.01f) {
                    // A start of 0.6 falls to 0.2 when l is 3, and to 0.45 when l is 0.25, our
                    // navy being a quarter of theirs. Close to 0, chance decides how much is kept.
                    if (l > 1.0f)
                        c = c / l;
                    else if (l > 0.01f)
                        c = c * (1.0f - l);
                    else
                        c = c * static_cast<float>(random.GetRandom());
                }
            }
            // The sea share leans toward the enemy's navy by the air weight.
            if (h > 0.0f && c > 0.0f)
                c = Clamp01(c + (h - c) * player->mTuning.mAirUnitWeight);
        }
        // Sea can't take more than air left over, and land gets the rest, so the three add up to 1
        // when the air share was worked out above. If b is 0.75, a sea value of 0.9 becomes 0.75
        // with no land, while 0.25 leaves 0.5 for land.
        strategy.mSeaShare = std::min(b, c);
        strategy.mLandShare = b - strategy.mSeaShare;
        // Clears the small remainder a float subtraction can leave, which would otherwise pass the
        // tests for a share above 0.
        if (strategy.mLandShare < 0.0001f)
            strategy.mLandShare = 0.0f;
    }
    // Runs for given shares as well as for those worked out here.
    strategy.Calculate(own.mPlayer != nullptr ? own.mPlayer : player);
}

// Leaves the classes that suit the purpose. Transports pass whatever the purpose, and the two
// purposes with a fixed make-up are not filtered.
void VHCPUnitSelector::FilterByStrategy(VHCPUnitSelectionGroup& group)
{
    const int64_t purpose = group.mStrategy->mPurpose;
    if (purpose == kScenarioAttackPurpose || purpose == kPresetDefencePurpose)
        return;
    for (auto it = group.mCandidates.begin(); it != group.mCandidates.end();) {
        std::vector<long>& types = it->second;
        std::vector<long> kept;
        for (const long type : types) {
            VHUnitClass* const unitClass = ClassOf(type);
            if (unitClass == nullptr)
                continue;
            if (unitClass->IsTransport() ||
                (purpose == kAttackPurpose && unitClass->mIsAttackUnit) ||
                (purpose == kDefencePurpose && unitClass->mIsDefenseUnit) ||
                (purpose != kAttackPurpose && purpose != kDefencePurpose))
                kept.push_back(type);
        }
        types.swap(kept);
        // A line left without classes is erased, so an empty map means there is nothing to choose
        // from, which Select tests for. Erase returns the next entry, so the loop steps forward in
        // the other branch alone.
        if (types.empty())
            it = group.mCandidates.erase(it);
        else
            ++it;
    }
}

// Moves the counts of domains that have no candidate to one domain that has. If 3 units were meant
// for sea but no sea class exists, and land and air both qualify, one of the two gets all 3.
void VHCPUnitSelector::RedistributeDomainCounts(VHCPUnitSelectionGroup& group)
{
    VHCPCombatStrategy& strategy = *group.mStrategy;
    std::vector<long> air, sea, land, space;
    SplitByDomain(group, air, sea, land, space);
    // Both arrays must keep the same order, land, sea, air, space, because the indices collected
    // below refer to either.
    int64_t* const counts[4] = {&strategy.mLandCount, &strategy.mSeaCount, &strategy.mAirCount,
                                &strategy.mSpaceCount};
    const std::vector<long>* const lists[4] = {&land, &sea, &air, &space};
    int64_t spare = 0;
    for (int k = 0; k < 4; ++k) {
        if (*counts[k] > 0 && lists[k]->empty()) {
            spare += *counts[k];
            *counts[k] = 0;
        }
    }
    if (spare == 0)
        return;
    const VHAIContinentManager* const continents = gContinentManager;
    const int64_t water = continents != nullptr ? continents->mNumWaterTiles : 0;
    const int64_t spaceTiles = continents != nullptr ? continents->mNumSpaceTiles : 0;
    // Indices into the lists above: 2 air, 1 sea, 0 land, 3 space. An eligible domain has
    // candidates, so its count is still its starting count.
    std::vector<int> eligible;
    if (!air.empty() && strategy.mAirShare > 0.0f)
        eligible.push_back(2);
    // Sea and space need more than 100 tiles of their kind as well as a share and a candidate, so
    // a map with little water sends no spare units there.
    if (!sea.empty() && strategy.mSeaShare > 0.0f && water > 100)
        eligible.push_back(1);
    if (!land.empty() && strategy.mLandShare > 0.0f)
        eligible.push_back(0);
    if (!space.empty() && strategy.mSpaceShare > 0.0f && spaceTiles > 100)
        eligible.push_back(3);
    // The spare count joins the receiving domain's own: a land count handed in and given back
    // is counted once.
    if (eligible.empty()) {
        strategy.mLandCount += spare;
        return;
    }
    // Shuffling and taking the last entry picks the receiver at random; the whole spare count goes
    // to it undivided.
    VHCPShuffle(eligible);
    *counts[eligible.back()] += spare;
}

// Sorts the candidates into lists by domain, after emptying the lists it is given. Each line is
// walked from its end, so its classes arrive in reverse order.
void VHCPUnitSelector::SplitByDomain(const VHCPUnitSelectionGroup& group, std::vector<long>& air,
                                     std::vector<long>& sea, std::vector<long>& land,
                                     std::vector<long>& space)
{
    air.clear();
    sea.clear();
    land.clear();
    space.clear();
    for (const auto& [kind, types] : group.mCandidates) {
        for (size_t i = types.size(); i-- > 0;) {
            const long type = types[i];
            VHUnitClass* const unitClass = ClassOf(type);
            // Classes excluded here don't count as candidates of their domain, so a sea line of
            // nothing but transports leaves the sea list empty and its count is moved elsewhere.
            if (unitClass == nullptr || unitClass->IsTransport() || unitClass->IsLandBuilding() ||
                type == 1 || type == 216 || unitClass->mAIKind == 27)
                continue;
            switch (VHCPUSDomainOf(unitClass)) {
            case VHCPUSDomain::kAir: air.push_back(type); break;
            case VHCPUSDomain::kSea: sea.push_back(type); break;
            case VHCPUSDomain::kLand: land.push_back(type); break;
            case VHCPUSDomain::kSpace: space.push_back(type); break;
            default: break;
            }
        }
    }
}

// A class qualifies if its technology is available, or else if the pool already holds a unit of
// that type. A class that can't be built can therefore still be used through its standing units.
bool VHCPUnitSelector::IsAvailable(long type, const VHCPUnitSelectionGroup& group) const
{
    const VHUnitClass* const unitClass = ClassOf(type);
    const long technology =
        unitClass != nullptr ? static_cast<long>(unitClass->mTechnology) : 100000;
    VHTechTree* const tree = mPlayer->GetTechTree();
    const VHTechTreeNode* const node = tree != nullptr ? tree->Get(technology) : nullptr;
    if (node != nullptr && node->GetIsAvailable())
        return true;
    return group.mPool.mUnits.find(type) != group.mPool.mUnits.end();
}

bool VHCPUnitSelector::IsCandidate(long type, const Candidates& candidates)
{
    for (const auto& [kind, types] : candidates) {
        if (std::find(types.begin(), types.end(), type) != types.end())
            return true;
    }
    return false;
}

// Returns 0 when the line is absent or empty, so callers must treat 0 as no class. With 4 types
// the index is drawn between 0 and 3.
long VHCPUnitSelector::GetRandomOfKind(long kind, const Candidates& candidates)
{
    const auto found = candidates.find(kind);
    if (found == candidates.end() || found->second.empty())
        return 0;
    const long n = static_cast<long>(found->second.size());
    return found->second[static_cast<size_t>(VHSimulation().GetRandom(0L, n - 1))];
}

// Looks through every line for the category and draws one match; 0 again means none. No random
// number is drawn when nothing matches.
long VHCPUnitSelector::GetRandomOfCategory(long category, const Candidates& candidates)
{
    std::vector<long> matching;
    for (const auto& [kind, types] : candidates) {
        for (size_t i = types.size(); i-- > 0;) {
            const VHUnitClass* const unitClass = ClassOf(types[i]);
            if (unitClass != nullptr && unitClass->mCategory == category)
                matching.push_back(types[i]);
        }
    }
    if (matching.empty())
        return 0;
    const long n = static_cast<long>(matching.size());
    return matching[static_cast<size_t>(VHSimulation().GetRandom(0L, n - 1))];
}

void VHCPUnitSelector::FreeClassesByKind(Candidates& candidates)
{
    candidates.clear();
}

// Replaces classes to be raised with idle units of the same type. Each entry stands for one unit:
// with types 12, 12 and 40 wanted and a single idle unit of type 12, that unit is taken and 12 and
// 40 remain.
void VHCPUnitSelector::ClaimIdleUnits(VHCPUnitSelectionGroup& group)
{
    std::vector<int64_t> classes;
    for (const int64_t type : group.mClasses) {
        bool claimed = false;
        for (auto it = group.mIdleUnits.begin(); it != group.mIdleUnits.end(); ++it) {
            if ((*it)->mUnitClass != nullptr && (*it)->mUnitClass->mUnitType == type &&
                std::find(group.mUnits.begin(), group.mUnits.end(), (*it)->mUnitID) ==
                    group.mUnits.end()) {
                // The id is read before the erase, which invalidates the iterator; the break then
                // leaves the loop before it is used again. Erasing also keeps the unit from
                // answering a second entry.
                group.mUnits.push_back((*it)->mUnitID);
                group.mIdleUnits.erase(it);
                claimed = true;
                break;
            }
        }
        if (!claimed)
            classes.push_back(type);
    }
    group.mClasses.swap(classes);
}

// Releases once for each entry of mPooled, matching the reference taken when it was added. The
// idle list took none of its own, so it is just cleared.
void VHCPUnitSelector::FreeUnits(VHCPUnitSelectionGroup& group)
{
    FreeClassesByKind(group.mCandidates);
    for (VHComplexUnit* const unit : group.mPool.mPooled)
        unit->Release();
    group.mPool.mPooled.clear();
    group.mIdleUnits.clear();
}
