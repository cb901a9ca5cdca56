// The attack group's plans: a task group's subgroups from a combat strategy with the improvements
// bought for them, and an area group's place for a loose unit with its first destination.
#include <map>
#include <utility>

#include "USort.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPPersonnel.h"
#include "VHCPShuffle.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sPlaceInSubGroupSlot = VHModMemberSlot<&VHCPAttackGroup::PlaceInSubGroupBase>::Add(
    "VHCPAttackGroup::PlaceInSubGroup", kVHOverridableComputerPlayer);

// Of 100 draws, 65 send a new land subgroup to a town and the rest to a choke point; the single
// precision value widened, as the draw is compared with it.
constexpr double kTownChance = static_cast<double>(0.65f);
// The size is tested with <= before the unit joins, so a subgroup that holds nine still takes one
// more and one that holds ten is passed over.
constexpr size_t kMostPerSubGroup = 9;
// ChokePointRule keeps this many of the nearest points and then draws one, so loose units spread
// over several passes instead of crowding the closest.
constexpr size_t kNearestChokePoints = 4;
constexpr long kImprovementKinds = 16;

// Tasks of these kinds already name their aim. PlaceSubGroups therefore skips the search for
// towns, and MakeSubGroups leaves the kind as it is instead of turning it into an attack on a
// place.
bool MakesSubGroupsAtOnce(int32_t kind)
{
    return kind == kVHCPTaskGoTo || kind == kVHCPTaskAttackUnit || kind == kVHCPTaskAttackAtPoint ||
           kind == kVHCPTaskDefendUnit || kind == kVHCPTaskAttackOneUnit;
}

// A random enemy of the player still in the game, or null.
VHPlayer* RandomEnemy(const VHPlayer* player)
{
    if (gWorld == nullptr || player == nullptr)
        return nullptr;
    std::vector<VHPlayer*> enemies;
    // Slot 0 is left out of the search, and mNumPlayers is an exclusive bound: with a count of 5,
    // slots 1 to 4 are looked at.
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other != nullptr && other != player && !other->mOutOfGame && player->IsEnemyOf(other))
            enemies.push_back(other);
    }
    if (enemies.empty())
        return nullptr;
    // The upper bound is the last index, so the list must not be empty here: the early return
    // above keeps the bound from becoming -1.
    const long at = VHSimulation().GetRandom(0L, static_cast<long>(enemies.size()) - 1);
    return enemies[static_cast<size_t>(at)];
}

// A new subgroup of the kinds an area group gathers, made directly.
VHCPAttackSubGroup* NewAreaSubGroup(VHCPAttackGroup* group, int64_t kind)
{
    // Kinds 3 and 4, with which the transport subgroups are created, fall to the default.
    // PlaceInSubGroupBase takes the null as a refusal of the unit.
    switch (kind) {
    case 0: return new VHCPASGLand(group, kind);
    case 1:
    case 7: return new VHCPASGSea(group, kind);
    case 2: return new VHCPASGAir(group, kind);
    case 5:
    case 8: return new VHCPASGHelicopter(group, kind);
    case 6: return new VHCPASGSubmarine(group, kind);
    default: return nullptr;
    }
}

// A random point of the continent, with the continent's own area. On false the location is left
// untouched. The continent manager is used unchecked, so callers must have tested it, as
// PlaceInSubGroupBase does.
bool ContinentRule(uint16_t continent, VHCPILocation& location)
{
    VHAIContinent* const area = gContinentManager->GetContinentByID(continent);
    if (area == nullptr)
        return false;
    location.Clear();
    location.mPoint = area->GetRandomPoint();
    location.mAreaID = area->mAreaID;
    location.mKind = kVHAIAreaContinent;
    return true;
}

// The player's most influential town on the continent, or a random point of the continent when the
// player has no town there. The result is thus false only when the continent itself isn't found.
bool TownRule(const VHPlayer* player, uint16_t continent, VHCPILocation& location)
{
    // Sorted as a copy, so the player's own town order stays as it is.
    std::vector<VHTown*> towns = player->mTowns;
    // Ascending continent, then influence; equal keys keep the player's order.
    USortKeepingOrder(towns, [](const VHTown* a, const VHTown* b) {
        if (a->mContinentID != b->mContinentID)
            return a->mContinentID < b->mContinentID;
        return a->mTownInfluence < b->mTownInfluence;
    });
    // Walking from the end of the ascending order meets the highest influence first. Among equals
    // the player's later town wins: with influences 3, 8 and 8 on the continent, the second 8 is
    // taken.
    for (size_t i = towns.size(); i-- > 0;) {
        if (towns[i]->mContinentID != continent)
            continue;
        location.Clear();
        location.mPoint = towns[i]->GetRandomPoint();
        location.mAreaID = towns[i]->mAreaID;
        location.mKind = kVHAIAreaTown;
        location.mPlayerIndex = player->mPlayerNumber;
        return true;
    }
    return ContinentRule(continent, location);
}

// The list must hold at least one point, because the front of the ranking is read without a test.
// The caller takes TownRule instead when there are none.
bool ChokePointRule(const std::vector<VHAIChokePoint*>& points, const U2DPoint<long>& from,
                    VHCPILocation& location)
{
    std::vector<std::pair<int64_t, VHAIChokePoint*>> ranked;
    for (VHAIChokePoint* const point : points) {
        const U2DPoint<long> closest = point->GetClosestPoint(from);
        // Squared distances rank the same as real ones, so no root is needed: offsets of 3 and 4
        // give 25. The wide type leaves room for the squares.
        const int64_t dx = closest.mX - from.mX;
        const int64_t dy = closest.mY - from.mY;
        ranked.emplace_back(dx * dx + dy * dy, point);
    }
    // Nearest first; equal distances keep their order.
    USortKeepingOrder(ranked, [](const auto& a, const auto& b) { return a.first < b.first; });
    if (ranked.size() > kNearestChokePoints)
        ranked.resize(kNearestChokePoints);
    // The shuffle comes after the cut, so the front is a random one of the nearest few and not
    // simply the nearest.
    VHCPShuffle(ranked);
    VHAIChokePoint* const chosen = ranked.front().second;
    location.Clear();
    location.mPoint = chosen->GetRandomPoint();
    location.mAreaID = chosen->mAreaID;
    location.mKind = kVHAIAreaChokePoint;
    return true;
}

} // namespace

bool VHCPAttackGroup::PlaceInSubGroup(VHComplexUnit* unit)
{
    return VHModMemberSlot<&VHCPAttackGroup::PlaceInSubGroupBase>::Call(sPlaceInSubGroupSlot, this, unit);
}

// True means the unit now belongs to a subgroup, whether or not that subgroup got a destination.
// An existing subgroup of the same kind is filled first and keeps its task. Only a new one draws a
// target player and, for some kinds, a place to go.
bool VHCPAttackGroup::PlaceInSubGroupBase(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr || gContinentManager == nullptr)
        return false;
    // Continent and tile are read from this unit, while the kind of subgroup and the membership go
    // by the unit passed in.
    VHComplexUnit* const placed = VHCPAttackSubGroup::PlacedUnitOf(unit);
    const uint16_t continent = gContinentManager->GetContinentID(placed);
    const int64_t kind = GetSubGroupKind(unit->mUnitClass);
    // Transports other than land ones are turned away before any subgroup is touched.
    if (unit->mUnitClass->IsTransport() && !VHCPASGIsLand(unit->mUnitClass))
        return false;
    // The newest subgroups are tried first, so older ones with room are filled only when no later
    // one of the kind has any.
    for (size_t i = mSubGroups.size(); i-- > 0;) {
        VHCPAttackSubGroup* const subGroup = mSubGroups[i];
        if (subGroup->mKind == kind && subGroup->mUnits.size() <= kMostPerSubGroup) {
            subGroup->AddUnit(unit);
            return true;
        }
    }
    VHCPAttackSubGroup* const subGroup = NewAreaSubGroup(this, kind);
    if (subGroup == nullptr)
        return false;
    const VHComputerPlayer* const player =
        mCommander != nullptr ? mCommander->GetPlayer() : nullptr;
    // Without a commander's player or a living enemy, the unit's own player stands in as target,
    // so the task still names a player.
    VHPlayer* target = RandomEnemy(player);
    if (target == nullptr)
        target = unit->mPlayer;
    // This replaces the target of the whole group, not just of the new subgroup.
    // GetTargetLocations and NewSubGroupTask read it later for the older subgroups too.
    mTask.mPlayer = target;
    VHCPAGTask task;
    task.mPlayer = target;
    subGroup->AddUnit(unit);
    mSubGroups.push_back(subGroup);
    // Only land (0) and helicopter (5 and 8) subgroups go on to draw a first destination. The sea,
    // air and submarine ones are complete here and get no task from this method.
    if (kind != 0 && kind != 5 && kind != 8)
        return true;
    VHCPILocation location;
    bool found = false;
    const double r = VHSimulation().GetRandom();
    // The single precision constant is slightly under 0.65, about 0.64999998, so a draw of exactly
    // 0.65 goes to the choke points.
    if (r < kTownChance) {
        // The towns are those of the commander's player, not of the target: the subgroup is sent
        // to one of its own side's towns.
        found = player != nullptr && !player->mTowns.empty() ? TownRule(player, continent, location)
                                                             : ContinentRule(continent, location);
    } else {
        std::vector<VHAIChokePoint*> points;
        gContinentManager->GetChokePoints(points, continent, true);
        const U2DPoint<long> from(static_cast<long>(placed->mTileX),
                                  static_cast<long>(placed->mTileY));
        // With no choke point on the continent the town rule steps in. It needs no test for an
        // empty town list, as it falls back to the continent by itself.
        if (!points.empty())
            found = ChokePointRule(points, from, location);
        else if (player != nullptr)
            found = TownRule(player, continent, location);
    }
    // When no rule found a place, the subgroup stays in the group without a task and the unit
    // still counts as placed.
    if (found) {
        task.mKind = kVHCPTaskGoTo;
        task.mIsValid = true;
        task.mLocation = location;
        subGroup->SetTask(task);
    }
    return true;
}

// Runs in a fixed order: the commander's selection settles units and classes, improvements are
// bought for them, and then subgroups are built from the same selection. Without a commander the
// given units go through as they are.
void VHCPAttackGroup::MakePlan(const VHCPCombatStrategy& strategy,
                               const std::vector<uint64_t>& units)
{
    VHCPUnitSelectionGroup selection;
    selection.mLocation = mTask.mLocation;
    selection.mOwner = mCommander != nullptr ? mCommander->GetPlayer() : nullptr;
    selection.mTarget = mTask.mPlayer;
    selection.mUnits = units;
    selection.mStrategy = strategy.Clone();
    selection.mTask = mTask;
    if (mCommander != nullptr)
        mCommander->Select(selection);
    const VHCPCombatManager* const combat =
        mCommander != nullptr ? mCommander->mCombatManager : nullptr;
    const VHComputerPlayer* const player =
        mCommander != nullptr ? mCommander->GetPlayer() : nullptr;
    if (gWorld != nullptr && gWorld->mUnitImprovementsAllowed && combat != nullptr &&
        combat->mImprovementEnabled && player != nullptr && player->mTuning.mImprovedUnitTypes != 0)
        GiveImprovements(selection);
    PlaceSubGroups(selection);
    // The test covers the group's whole list, so a group that already had subgroups isn't spent
    // when this plan adds none.
    if (mSubGroups.empty())
        mIsSpent = true;
}

void VHCPAttackGroup::PlaceSubGroups(VHCPUnitSelectionGroup& selection)
{
    std::vector<VHCPAttackSubGroup*> made;
    if (MakesSubGroupsAtOnce(mTask.mKind)) {
        MakeSubGroups(selection, made);
    } else {
        // The targets serve only as a gate: at least one must be left for subgroups to be made,
        // but the list isn't handed on. A target player without towns thus yields no subgroups for
        // these task kinds.
        std::vector<VHCPILocation> targets;
        GetTargetLocations(targets);
        FilterTargets(targets);
        if (!targets.empty()) {
            if (!mTask.mLocation.IsOnMap())
                mTask.mLocation = VHCPILocation();
            MakeSubGroups(selection, made);
        }
    }
    mSubGroups.insert(mSubGroups.end(), made.begin(), made.end());
}

void VHCPAttackGroup::MakeSubGroups(VHCPUnitSelectionGroup& selection,
                                    std::vector<VHCPAttackSubGroup*>& out)
{
    // The changes below are made on a copy, so the group's own task keeps its kind.
    VHCPAGTask task = mTask;
    if (!MakesSubGroupsAtOnce(task.mKind) &&
        (task.mLocation.mKind != 0 || task.mLocation.mPoint != U2DPoint<long>(0, 0))) {
        // A place known only by its area still has the point (0, 0) and needs one inside the area
        // before it can be attacked.
        if (task.mLocation.mPoint == U2DPoint<long>(0, 0))
            task.mLocation.MoveIntoArea();
        task.mKind = kVHCPTaskAttackPlace;
        task.mIsValid = true;
    }
    // One entry per subgroup kind: unit IDs first, class rows second. The map's ascending key
    // order also fixes the order in which subgroups are made, so the same selection gives the same
    // sequence.
    std::map<int64_t, std::pair<std::vector<uint64_t>, std::vector<int64_t>>> byKind;
    for (size_t i = selection.mUnits.size(); i-- > 0;) {
        const VHComplexUnit* const unit = VHCPComplexUnitByID(selection.mUnits[i]);
        if (unit != nullptr)
            byKind[GetSubGroupKind(unit->mUnitClass)].first.push_back(selection.mUnits[i]);
    }
    // The sign is tested before the cast, since a negative row would turn into a huge unsigned
    // index. Rows without a class are dropped.
    for (size_t i = selection.mClasses.size(); i-- > 0;) {
        const int64_t row = selection.mClasses[i];
        if (row < 0 || static_cast<unsigned long>(row) >= gUnitClassTableSize ||
            gUnitClassTable[row] == nullptr)
            continue;
        byKind[GetSubGroupKind(gUnitClassTable[row])].second.push_back(row);
    }
    const VHCPCombatStrategy* const strategy = selection.mStrategy;
    // A missing strategy counts as purpose 0 and so gives mode 2.
    const int64_t strategyKind = strategy != nullptr ? strategy->mPurpose : 0;
    for (const auto& [kind, lists] : byKind) {
        VHCPAttackSubGroup* const subGroup = VHCPCreateSubGroup(this, kind);
        if (subGroup == nullptr)
            continue;
        // Modes 0 and 2 let AssignLandTask look for an attack target, while mode 1 goes straight
        // to the defense commander. Other purposes leave the mode the subgroup was created with.
        if (strategyKind == 0 || strategyKind == 4)
            subGroup->mMode = 2;
        else if (strategyKind == 1 || strategyKind == 5)
            subGroup->mMode = 1;
        subGroup->RequestUnits(lists.second, lists.first,
                               strategy != nullptr ? strategy->mHomeContinent : 0,
                               strategy != nullptr ? strategy->mHomeTown : 0);
        out.push_back(subGroup);
        // The subgroup is already in the list at this point, so one that doesn't take the task
        // stays in the group without it.
        if (subGroup->IsTaskActive(task))
            subGroup->SetTask(task);
    }
}

// Picks random types from the selection and, for each, random improvements that can be bought,
// paying for every level.
void VHCPAttackGroup::GiveImprovements(const VHCPUnitSelectionGroup& selection)
{
    VHComputerPlayer* const player = mCommander != nullptr ? mCommander->GetPlayer() : nullptr;
    if (player == nullptr)
        return;
    const int64_t classCount = player->mTuning.mImprovedUnitTypes;
    const int64_t improvementCount = player->mTuning.mImprovedAttributesPerType;
    // Types are listed once per class row and once per unit, so a common type is likelier to come
    // up. It can also come up twice and use two of the picks.
    std::vector<int64_t> types = selection.mClasses;
    for (const uint64_t id : selection.mUnits) {
        const VHComplexUnit* const unit = VHCPComplexUnitByID(id);
        if (unit != nullptr && unit->mUnitClass != nullptr)
            types.push_back(unit->mUnitClass->mUnitType);
    }
    VHCPShuffle(types);
    // Entries skipped below still count towards the limit, so fewer types than allowed may be
    // improved.
    for (size_t n = 0; n < types.size() && static_cast<int64_t>(n) < classCount; ++n) {
        const int64_t type = types[n];
        if (type < 0 || static_cast<unsigned long>(type) >= gUnitClassTableSize ||
            gUnitClassTable[type] == nullptr)
            continue;
        VHUnitClass* const unitClass = gUnitClassTable[type];
        std::vector<long> open;
        for (long improvement = 0; improvement < kImprovementKinds; ++improvement) {
            if (player->CanBuy(unitClass->mUnitType, improvement, nullptr))
                open.push_back(improvement);
        }
        VHCPShuffle(open);
        for (size_t m = 0; m < open.size() && static_cast<int64_t>(m) < improvementCount; ++m) {
            // The m-th of the shuffled ones may gain up to m + 1 levels.
            for (size_t tries = 0; tries <= m; ++tries) {
                // Asked again before each level, because the level just paid for may have put the
                // next out of reach. With three improvements the limits are 1, 2 and 3 levels, so
                // a type gains at most 6 in one pass.
                if (!player->CanBuy(unitClass->mUnitType, open[m], nullptr))
                    break;
                player->PayImprovement(unitClass, open[m]);
                player->ApplyImprovement(unitClass->mUnitType, open[m], false);
            }
        }
    }
}

// One location per town of the task's player, in that player's order, centered on the town's hull.
// Without a target player the list comes back empty, which callers treat as nothing to attack.
void VHCPAttackGroup::GetTargetLocations(std::vector<VHCPILocation>& locations) const
{
    locations.clear();
    const VHPlayer* const target = mTask.mPlayer;
    if (target == nullptr)
        return;
    for (VHTown* const town : target->mTowns) {
        VHCPILocation location;
        location.mPoint = town->mHull.mCenter;
        location.mAreaID = town->mAreaID;
        location.mKind = kVHAIAreaTown;
        location.mPlayerIndex = target->mPlayerNumber;
        locations.push_back(location);
    }
}

// Keeps every location, so all the target's towns stay candidates.
void VHCPAttackGroup::FilterTargets(std::vector<VHCPILocation>&) const {}
