#include "VHGraphicalGoalManager.h"

#include <algorithm>
#include <typeinfo>

#include "VHComplexUnit.h"
#include "VHE3DIcon.h"
#include "VHE3DMarchingLine.h"
#include "VHEffectManager.h"
#include "VHEpochNumber.h"
#include "VHGoalSequence.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHTechTree.h"
#include "VHUGLoadContainer.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHUUTileGeometry.h"
#include "VHWorld.h"

namespace {

typedef void (*RebuildFunction)(VHGraphicalGoalManager*, long);
VHModOverridable* const sRebuildSlot =
    gVHModOverridables.Add("VHGraphicalGoalManager::Rebuild", kVHOverridablePresentation,
                           &VHGraphicalGoalManager::RebuildBody);

// The epoch whose airport command points show a fourth queue.
constexpr long kFourthQueueEpoch = 10;
constexpr long kAirportUnitType = 66;
// Every marker floats this high above its point.
constexpr float kLift = 0.02f;

// How a selected unit shows its queues.
enum class MarkerClass
{
    Regular,  // N: queue 0 as line and icon, in shift mode
    Building, // V: the rally point of queue 1 as an icon, and as a line once two of them stand
    Airport,  // S: a line per queue and an icon per command queue
    AirBase,  // A: queue 1's icon; lines and queue 0's icon in shift mode
    Flying,   // P: every queue as line and icon, in shift mode
};

// The flying flag first, then the airport, the air bases that are no land buildings and the
// buildings; every other unit is a regular one.
MarkerClass ClassOf(VHUnitClass& unitClass)
{
    if (unitClass.mCanFly)
        return MarkerClass::Flying;
    if (unitClass.mUnitType == kAirportUnitType)
        return MarkerClass::Airport;
    if (unitClass.IsAirBase() && !unitClass.IsLandBuilding())
        return MarkerClass::AirBase;
    return unitClass.IsBuilding() ? MarkerClass::Building : MarkerClass::Regular;
}

VHComplexUnit* OutermostCarrier(VHComplexUnit* unit)
{
    while (unit != nullptr && unit->mTransport != nullptr && unit->mTransport != unit)
        unit = unit->mTransport;
    return unit;
}

// The point a goal leads to: a building attacked or garrisoned is marked at its footprint's
// corner nearest the viewer.
GE3DPoint GoalPoint(VHUnitGoal& goal)
{
    GE3DPoint to;
    goal.GetGoalLocation(to);
    VHUnit* target = nullptr;
    if (goal.GetKind() == kVHGoalAttackUnit)
        target = goal.GetTargetUnit();
    else if (goal.GetKind() == kVHGoalLoadGarrison)
        if (const auto* const load = dynamic_cast<const VHUGLoadContainer*>(&goal))
            target = load->GetContainer();
    VHComplexUnit* const carrier =
        OutermostCarrier(target != nullptr ? target->GetComplexUnit() : nullptr);
    if (carrier == nullptr || carrier->mUnitClass == nullptr || !carrier->mUnitClass->IsBuilding())
        return to;
    const float half = static_cast<float>(carrier->mUnitClass->mTileSize) * 0.5f;
    carrier->GetPosition(to);
    to.x += half - 0.25f;
    to.y += -half + 0.25f;
    return to;
}

// The point on the ground under it when its tile exists: the tile looked up once, the height
// straight from the terrain mesh.
GE3DPoint Grounded(const VHMap* const map, const GE3DPoint& point)
{
    if (map == nullptr)
        return point;
    const long x = VHFloorToTile(point.x);
    const long y = VHFloorToTile(point.y);
    if (map->GetTile(x, y) == nullptr || !map->HasMeshTile(x, y))
        return point;
    return GE3DPoint(point.x, point.y, map->mTerrainMesh.GetMeshZ(point.x, point.y));
}

// The location goal behind a goal; the plain location goal is told by its type alone.
const VHUGLocation* AsLocation(VHUnitGoal* const goal)
{
    if (typeid(*goal) == typeid(VHUGLocation))
        return static_cast<const VHUGLocation*>(goal);
    return VHAsLocationGoal(goal);
}

GE3DPoint Lifted(const GE3DPoint& point, const float x)
{
    return GE3DPoint(point.x + x, point.y, std::max(point.z + kLift, 0.0f));
}

} // namespace

// VHGraphicalGoal.

VHGraphicalGoal::VHGraphicalGoal(VHEffectManager& effects, const long type, const long player)
    : mType(type), mEffects(&effects)
{
    if (type < 0 || type >= kVHGoalMarkerTypes)
        return;
    VHGraphicEffect* const record =
        VHGraphicEffect::Get(static_cast<unsigned long>(kVHGoalMarkerEffects[type]));
    if (record == nullptr)
        return;
    VHEffectID made = 0;
    GE3DPoint from = mFrom;
    GE3DPoint to = mTo;
    if (type == kVHGoalMarkerLine)
        effects.CreateEffectBetween(from, to, record, &made);
    else
        effects.CreatePlacedEffect(from, record, &made);
    mEffect = made;
    if (VHEffect* const effect = effects.GetEffect(mEffect)) {
        effect->SetPlayerOnly(true);
        effect->mPlayer = player;
        effect->mSaved = false;
    }
}

void VHGraphicalGoal::DestroyEffect()
{
    if (mEffect != 0)
        mEffects->DestroyEffect(mEffect);
    mEffect = 0;
}

void VHGraphicalGoal::Update()
{
    if (!mMoved)
        return;
    mMoved = false;
    VHEffect* const effect = mEffects->GetEffect(mEffect);
    if (effect == nullptr)
        return;
    if (mType == kVHGoalMarkerLine) {
        if (auto* const line = dynamic_cast<VHE3DMarchingLine*>(effect)) {
            line->SetFrom(mFrom);
            line->SetTo(mTo);
            GETransformation place;
            place.SetPosition(mFrom);
            line->mTransformation = place;
            line->MoveToTransformation(place);
        }
        return;
    }
    if (auto* const icon = dynamic_cast<VHE3DIcon*>(effect))
        icon->SetLocation(mTo);
}

// VHGraphicalGoalManager.

VHGraphicalGoalManager::~VHGraphicalGoalManager()
{
    for (auto& player : mGoals)
        for (auto& type : player.second)
            for (VHGraphicalGoal& goal : type.second)
                goal.DestroyEffect();
}

std::vector<VHGraphicalGoal>& VHGraphicalGoalManager::GetGoals(const unsigned long player,
                                                               const unsigned long type)
{
    return mGoals[static_cast<long>(player)][static_cast<long>(type)];
}

unsigned long VHGraphicalGoalManager::GetGoalCount(const long player, const long type)
{
    return static_cast<unsigned long>(
        GetGoals(static_cast<unsigned long>(player), static_cast<unsigned long>(type)).size());
}

void VHGraphicalGoalManager::AddGoal(const long player, const unsigned long index, const long type)
{
    std::vector<VHGraphicalGoal>& goals =
        GetGoals(static_cast<unsigned long>(player), static_cast<unsigned long>(type));
    if (goals.size() < index + 1)
        goals.emplace_back(*mEffects, type, player);
}

unsigned long VHGraphicalGoalManager::TrimGoals(const long player, const unsigned long count,
                                                const long type)
{
    std::vector<VHGraphicalGoal>& goals =
        GetGoals(static_cast<unsigned long>(player), static_cast<unsigned long>(type));
    if (goals.size() > count) {
        const auto dropped = goals.begin() + static_cast<std::ptrdiff_t>(goals.size() - count);
        for (auto goal = goals.begin(); goal != dropped; ++goal)
            goal->DestroyEffect();
        goals.erase(goals.begin(), dropped);
    }
    return static_cast<unsigned long>(goals.size());
}

void VHGraphicalGoalManager::Rebuild(const long player)
{
    sRebuildSlot->Get<RebuildFunction>()(this, player);
}

void VHGraphicalGoalManager::RebuildBody(VHGraphicalGoalManager* const manager, const long player)
{
    VHPlayer* const owner = gWorld != nullptr ? gWorld->GetPlayer(player) : nullptr;
    unsigned long counter[kVHGoalMarkerRebuiltTypes] = {};
    // The selection this machine shows (the simulated one where it keeps no copy).
    VHSelectedGroup* const selection = owner == nullptr ? nullptr
                                       : owner->mSyncedSelection != nullptr
                                           ? owner->mSyncedSelection
                                           : owner->mSelectedGroup;
    if (selection != nullptr) {
        const long epoch =
            owner->GetTechTree() != nullptr ? owner->GetTechTree()->GetCurrentEpoch() : 0;
        const bool lateEpoch = epoch >= VHEpochFrom(kFourthQueueEpoch);
        const bool shift = owner->mShiftMode;
        const VHMap* const map = gWorld->GetMap();
        // The player's marker lists, held once (the map's entries stay put).
        std::vector<VHGraphicalGoal>* lists[kVHGoalMarkerRebuiltTypes];
        for (long t = 0; t < kVHGoalMarkerRebuiltTypes; ++t)
            lists[t] = &manager->GetGoals(static_cast<unsigned long>(player),
                                          static_cast<unsigned long>(t));
        for (long i = 0; i < selection->GetNumUnits(); ++i) {
            VHComplexUnit* const unit = selection->GetUnit(i);
            if (unit == nullptr || unit->mUnitClass == nullptr)
                continue;
            const bool carried = unit->mTransport != nullptr && unit->mTransport != unit;
            if (unit->mTileX == kRTSOffMap && !carried)
                continue;
            const MarkerClass kind = ClassOf(*unit->mUnitClass);
            const bool N = kind == MarkerClass::Regular;
            const bool V = kind == MarkerClass::Building;
            const bool S = kind == MarkerClass::Airport;
            const bool A = kind == MarkerClass::AirBase;
            const bool P = kind == MarkerClass::Flying;
            if ((P || N) && !shift)
                continue;
            GE3DPoint own;
            OutermostCarrier(unit)->GetPosition(own);
            own.z = std::max(own.z, 0.0f);
            for (unsigned long k = 0; k < unit->GetNumGoalQueues(); ++k) {
                const VHGoalSequence& goals = unit->GetQueueGoals(k);
                if (goals.empty())
                    continue;
                bool allowed[kVHGoalMarkerRebuiltTypes] = {};
                allowed[1] = (k == 0 && N) || P || (A && k == 0 && shift);
                allowed[2] = k == 1 && V;
                allowed[3] = k == 1 && (S || A || P);
                allowed[4] = k == 2 && S;
                allowed[5] = k == 3 && S && lateEpoch;
                float offset[kVHGoalMarkerRebuiltTypes] = {};
                if (S) {
                    offset[0] = (static_cast<float>(k) - 2.0f) * 0.4f;
                    offset[3] = -0.4f;
                    offset[5] = 0.4f;
                }
                bool hasPrevious = false;
                GE3DPoint previous;
                for (VHUnitGoal* const goal : goals) {
                    if (goal == nullptr)
                        continue;
                    const VHUGLocation* const location = AsLocation(goal);
                    if (location != nullptr && location->mIsAutoWaypoint)
                        continue;
                    // A building's line shows once two rally icons stand (those left from the
                    // last rebuild count).
                    allowed[0] = (k == 0 && N) || (k > 0 && S && (k != 3 || lateEpoch)) ||
                                 (k == 1 && V && lists[2]->size() >= 2) || P || (A && shift);
                    // Each goal point goes to the ground once; it is the next line's start.
                    const GE3DPoint to = Grounded(map, GoalPoint(*goal));
                    // The types in order (the line first: a rally icon placed by this goal
                    // counts from the next one on).
                    long shown[kVHGoalMarkerRebuiltTypes];
                    long count = 0;
                    for (long t = 0; t < kVHGoalMarkerRebuiltTypes; ++t)
                        if (allowed[t])
                            shown[count++] = t;
                    for (long s = 0; s < count; ++s) {
                        const long t = shown[s];
                        std::vector<VHGraphicalGoal>& list = *lists[t];
                        if (list.size() < counter[t] + 1)
                            list.emplace_back(*manager->mEffects, t, player);
                        VHGraphicalGoal& marker = list[counter[t]];
                        ++counter[t];
                        // A line starts at the unit itself unlifted; later ones at the goal
                        // before, on the ground and lifted.
                        const GE3DPoint from = hasPrevious ? Lifted(previous, offset[t]) : own;
                        const GE3DPoint end = Lifted(to, offset[t]);
                        // Unchanged points need no move of the effect.
                        if (marker.mFrom == from && marker.mTo == end)
                            continue;
                        marker.mFrom = from;
                        marker.mTo = end;
                        marker.mMoved = true;
                    }
                    previous = to;
                    hasPrevious = true;
                }
            }
        }
    }
    const long players = gWorld != nullptr ? static_cast<long>(gWorld->mNumPlayers) : 0;
    for (long p = 0; p < players; ++p)
        for (long t = 0; t < kVHGoalMarkerRebuiltTypes; ++t)
            manager->TrimGoals(p, p == player ? counter[t] : 0, t);
    // Markers of a player outside the world's count go as well.
    for (auto& entry : manager->mGoals)
        if (entry.first < 0 || entry.first >= players)
            for (long t = 0; t < kVHGoalMarkerRebuiltTypes; ++t)
                manager->TrimGoals(entry.first, entry.first == player ? counter[t] : 0, t);
}

void VHGraphicalGoalManager::Update()
{
    if (gWorld != nullptr)
        Rebuild(static_cast<long>(gWorld->mLocalPlayer));
    for (auto& player : mGoals)
        for (auto& type : player.second)
            for (VHGraphicalGoal& goal : type.second)
                goal.Update();
}
