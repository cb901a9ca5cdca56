/*
 * Gives a unit a new owner or class by making a second unit and retiring the first. Conversion and
 * replacement share one path: VHMakeUnitCopy creates the copy, QueueSwap books the hand-over, and
 * only then is the old unit killed. Health share and built state are read at the start and used at
 * the end for the damage effect. Conversion, replacement, moving passengers and the class graphic
 * are called through entries in gVHModOverridables, with the Body functions as the registered
 * defaults. The other helpers change existing units, queued research or upgrade values in place.
 */
#include "VHUUConversion.h"

#include "VHComplexUnit.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerStatistics.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// Each type has to match the signature of the Body function registered below, because the public
// wrappers fetch the entry as this type and call it.
typedef VHComplexUnit* (*ConvertFunction)(VHComplexUnit*, long, bool);
typedef VHComplexUnit* (*ReplaceFunction)(VHComplexUnit*, unsigned long, VHUnitClass*);
typedef void (*MovePassengersFunction)(VHComplexUnit*, VHComplexUnit*, bool);
typedef VHGraphicObject* (*ClassGraphicFunction)(VHPlayer*, VHUnitClass*);

VHModOverridable* const sConvertUnit =
    gVHModOverridables.Add("VHConvertUnit", kVHOverridableSimulation, &VHConvertUnitBody);
VHModOverridable* const sReplaceUnit =
    gVHModOverridables.Add("VHReplaceUnit", kVHOverridableSimulation, &VHReplaceUnitBody);
VHModOverridable* const sMovePassengers =
    gVHModOverridables.Add("VHMovePassengers", kVHOverridableSimulation, &VHMovePassengersBody);
VHModOverridable* const sPlayerClassGraphic = gVHModOverridables.Add(
    "VHGetPlayerClassGraphic", kVHOverridablePresentation, &VHGetPlayerClassGraphicBody);

constexpr long kActionCircle = 1008;
constexpr long kAllClassMedia = 127;
constexpr long kStatisticBuildingsLost = 1;
constexpr long kStatisticUnitsLost = 4;
// Below this share of its maximum a built unit shows its class's damage effect.
constexpr float kDamageEffectShare = 0.5f;
constexpr long kSavedGroupCount = VHPlayer::kSavedGroups;
constexpr long kResearchPairA = 1451;
constexpr long kResearchPairB = 1074;
constexpr unsigned long kCalamityFlagCount = 5;
// The construction graphics: the airport's, by tile size 1 to 4, and the fallback.
constexpr long kAirportConstructionType = 717;
// Indexed by tile size minus 1; the size test in VHGetPlayerClassGraphicBody keeps the index
// within these four entries.
constexpr long kConstructionTypes[] = {310, 306, 307, 307};
constexpr long kFallbackConstructionType = 360;

bool IsBuildingCategory(int64_t category)
{
    return category == kVHCategoryBuilding || category == 19 || category == 24 ||
           category == kVHCategoryGate || category == 29;
}

VHPlayer* PlayerOfSlot(long slot)
{
    return gWorld != nullptr ? gWorld->GetPlayer(slot) : nullptr;
}

// The unit's hit points as a share of its owner's upgraded maximum (1 without a maximum).
float HealthShare(const VHComplexUnit* unit)
{
    const int64_t maximum = unit->GetMaxHitPoints();
    // Guards the division. Returning 1 also keeps such a unit above kDamageEffectShare, so it
    // carries no damage effect. Otherwise 30 of 120 hit points give 0.25.
    if (maximum <= 0)
        return 1.0f;
    return static_cast<float>(unit->mHitPoints) / static_cast<float>(maximum);
}

// The swap of the old unit for the new one, and the gate's own hand-over when the old unit heads
// its chain of parts.
void QueueSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    VHSimulation().QueueUnitSwap(oldUnit, newUnit);
    if (oldUnit->mLinkedPart == nullptr && oldUnit->mUnitClass != nullptr)
        oldUnit->mUnitClass->GateReplaced(oldUnit, newUnit);
}

// A built unit that was badly hurt shows the new class's damage effect as well.
void CarryDamageEffect(const VHUnitClass* oldClass, bool wasBuilt, float share,
                       VHComplexUnit* newUnit)
{
    const VHUnitClass* const newClass = newUnit->mUnitClass;
    // Both classes need an effect of their own, and the comparison is strict: a share of exactly
    // 0.5 shows nothing.
    if (oldClass == nullptr || newClass == nullptr || oldClass->mDamageEffect == nullptr ||
        newClass->mDamageEffect == nullptr || !wasBuilt || !(share < kDamageEffectShare))
        return;
    VHPresentation().CreateUnitEffect(newUnit, newClass->mDamageEffect);
}

// The new unit's first action: what suits a building of its kind, circling for airplanes, else
// idle.
void StartFirstAction(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    VHUnitClass* const newClass = newUnit->mUnitClass;
    if (newClass->IsLandBuilding() && newUnit->mIsComplete) {
        const bool wallSet = newClass->mInSet9;
        const bool gate = newClass->mCategory == kVHCategoryGate;
        // Members of mInSet9 that are not wall pieces get no idle action here; a gate takes its
        // action from the old unit further down.
        if (!(wallSet && !newClass->mIsWallPiece))
            newUnit->StartAction(kVHActionIdle);
        newUnit->mProductionQueue.clear();
        if (wallSet && !gate)
            newUnit->SetAnimation(static_cast<long>(oldUnit->mAnimation), -1, false);
        // A gate goes on with the action the old unit was running instead of starting over from
        // idle; a negative id is replaced by 0.
        if (gate) {
            const int64_t running = oldUnit->GetActionID();
            newUnit->StartAction(running >= 0 ? static_cast<long>(running) : 0);
        }
        return;
    }
    newUnit->StartAction(newClass->HasRole(kVHRoleAirplane) ? kActionCircle : kVHActionIdle);
}

void CountConversion(VHComplexUnit* unit, VHPlayer* oldOwner, VHPlayer* newOwner)
{
    newOwner->ResetStatistic(kVHStatisticUnitsConverted, 1);
    // This statistic moves between the owners: the old owner's is lowered by 1 and the new owner
    // is credited. 0 means the unit has none to move.
    const long statistic = VHAddDeadUnitStatistic(unit);
    if (statistic != 0) {
        if (oldOwner != nullptr)
            oldOwner->LowerStatistic(statistic, 1);
        newOwner->ResetStatistic(statistic, 1);
    }
    const VHUnitClass* const unitClass = unit->mUnitClass;
    // Comes on top of the transfer above: the old owner also records a loss, of a building or of a
    // unit, gates counting as buildings.
    if (oldOwner != nullptr && unitClass != nullptr &&
        unitClass->mUnitType != kVHUnitTypeNoConversionLoss)
        oldOwner->ResetStatistic(IsBuildingCategory(unitClass->mCategory) ? kStatisticBuildingsLost
                                                                          : kStatisticUnitsLost,
                                 1);
}

} // namespace

// Shared by both Body functions. The result can be a unit without a complex part, to which no
// state is copied, so callers must test mComplexUnit before using it.
VHUnit* VHMakeUnitCopy(VHComplexUnit* unit, unsigned long playerSlot, VHUnitClass* unitClass)
{
    if (unit == nullptr)
        return nullptr;
    VHUnitClass* const copyClass = unitClass != nullptr ? unitClass : unit->mUnitClass;
    if (copyClass == nullptr)
        return nullptr;
    // The creation's media flag is also the new unit's foundation flag: the copy is a foundation
    // only when the unit was one. A finished wall piece replaced by a gate part, or a soldier
    // converted, stands as a finished unit: it blocks its tile, the map analysis takes it in
    // and it shows its own model.
    const bool foundation = unit->IsFoundation();
    VHUnit* const copy =
        copyClass->CreateUnit(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY),
                              playerSlot, foundation, nullptr);
    VHComplexUnit* const complex = copy != nullptr ? copy->mComplexUnit : nullptr;
    if (complex == nullptr)
        return copy;
    complex->SetFoundation(foundation);
    complex->CopyFrom(unit);
    // Follows CopyFrom, so that the copied state cannot overwrite it. The built state is taken
    // away and then given again, in this order, so that the building ends up built. A copy that is
    // off the map or not complete is left as copied.
    if (complex->mTileX != kRTSOffMap && copyClass->IsLandBuilding() && complex->mIsComplete) {
        complex->SetBuilt(0, 0, 1);
        complex->SetBuilt(1, 0, 1);
    }
    return copy;
}

// Passengers converted by VHMovePassengersBody come through here as well, so an override applies
// to them too.
VHComplexUnit* VHConvertUnit(VHComplexUnit* unit, long playerSlot, bool countStatistics)
{
    return sConvertUnit->Get<ConvertFunction>()(unit, playerSlot, countStatistics);
}

VHComplexUnit* VHConvertUnitBody(VHComplexUnit* unit, long playerSlot, bool countStatistics)
{
    VHPlayer* const newOwner = PlayerOfSlot(playerSlot);
    if (unit == nullptr || unit->mUnitClass == nullptr || newOwner == nullptr)
        return nullptr;
    // Owner, class, health and built state are kept in locals because the steps after the kill
    // still need them as they were.
    VHPlayer* const oldOwner = unit->mPlayer;
    VHUnitClass* const oldClass = unit->mUnitClass;
    const long unitType = static_cast<long>(oldClass->mUnitType);
    const float share = HealthShare(unit);
    const bool wasBuilt = unit->mIsComplete;
    // 1. The old owner lets go of the unit in its selection and saved groups.
    if (oldOwner != nullptr) {
        oldOwner->DeselectUnit(unit);
        for (long i = 0; i < kSavedGroupCount; ++i) {
            VHSavedGroup* const group = oldOwner->GetSavedGroup(i);
            if (group != nullptr && group->Contains(unit))
                group->RemoveUnit(unit);
        }
    }
    // 2. The copy, with the class media held for the new owner while it is made.
    newOwner->SetUnitClassMedia(unitType, kAllClassMedia);
    // A null class keeps the unit's own. The media set above is released on the next line whether
    // or not a copy was made, so the two calls stay paired.
    VHUnit* const copy = VHMakeUnitCopy(unit, static_cast<unsigned long>(playerSlot), nullptr);
    newOwner->UnloadUnitClassMedia(unitType);
    VHComplexUnit* const converted = copy != nullptr ? copy->mComplexUnit : nullptr;
    // 3. A fresh start for the new unit.
    if (converted != nullptr) {
        // Has to run before the kill below, since walls and gates take their animation or action
        // from the old unit.
        StartFirstAction(unit, converted);
        QueueSwap(unit, converted);
        // The copy arrives with the old unit's state. Orders of the former owner must not go on
        // under the new one, so goals, production, build targets and remaining time are emptied.
        converted->ClearAllGoalQueues();
        converted->mProductionQueue.clear();
        converted->ClearBuildTargets();
        converted->PlayEffect(kVHNoProductionItem);
        converted->mTimeLeft = 0;
        if (!converted->mUnitClass->mInSet9)
            oldClass->ActionChanged(converted);
    }
    // 4. The old unit leaves quietly.
    unit->Kill(false, false, true);
    // 5. The owners' statistics.
    if (countStatistics)
        CountConversion(unit, oldOwner, newOwner);
    if (converted == nullptr)
        return nullptr;
    // 6, 7. The damage look and the mods.
    CarryDamageEffect(oldClass, wasBuilt, share, converted);
    // The old unit has been killed by now but is still passed on, so a handler must not take it
    // for a living unit.
    if (VHMod().HandlesUnitConverted())
        VHMod().AnnounceUnitConverted(unit, converted);
    return converted;
}

VHComplexUnit* VHReplaceUnit(VHComplexUnit* unit, unsigned long playerSlot, VHUnitClass* newClass)
{
    return sReplaceUnit->Get<ReplaceFunction>()(unit, playerSlot, newClass);
}

// Differs from conversion in what survives: the share of health is applied to the new maximum,
// saved groups take in the new unit if the owner stays the same, and goals are filtered instead of
// cleared.
VHComplexUnit* VHReplaceUnitBody(VHComplexUnit* unit, unsigned long playerSlot,
                                 VHUnitClass* newClass)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return nullptr;
    VHUnitClass* const oldClass = unit->mUnitClass;
    const float share = HealthShare(unit);
    const bool wasBuilt = unit->mIsComplete;
    VHUnit* const copy = VHMakeUnitCopy(unit, playerSlot, newClass);
    VHComplexUnit* const replaced = copy != nullptr ? copy->mComplexUnit : nullptr;
    if (replaced == nullptr) {
        unit->Kill(false, true, false);
        return nullptr;
    }
    // A unit with 30 of 120 hit points has a share of 0.25 and gets 50 of a new maximum of 200. A
    // tiny share can round to 0, so the result is lifted to 1 and the new unit does not start
    // dead.
    const int64_t hitPoints = VHRoundToInt32(static_cast<double>(share) *
                                             static_cast<double>(replaced->GetMaxHitPoints()));
    replaced->SetHitPoints(static_cast<long>(hitPoints >= 1 ? hitPoints : 1));
    QueueSwap(unit, replaced);
    VHPlayer* const owner = unit->mPlayer;
    if (owner != nullptr && owner == replaced->mPlayer) {
        for (long i = 0; i < kSavedGroupCount; ++i) {
            VHSavedGroup* const group = owner->GetSavedGroup(i);
            if (group != nullptr && group->Contains(unit))
                group->Add(replaced);
        }
    }
    unit->Kill(false, true, false);
    replaced->DropUnsuitedGoals(0);
    CarryDamageEffect(oldClass, wasBuilt, share, replaced);
    return replaced;
}

void VHMovePassengers(VHComplexUnit* newUnit, VHComplexUnit* oldUnit, bool convert)
{
    sMovePassengers->Get<MovePassengersFunction>()(newUnit, oldUnit, convert);
}

void VHMovePassengersBody(VHComplexUnit* newUnit, VHComplexUnit* oldUnit, bool convert)
{
    if (oldUnit == nullptr || newUnit == nullptr)
        return;
    GETransformation offMap;
    offMap.SetPosition(
        GE3DPoint(static_cast<float>(kRTSOffMap), static_cast<float>(kRTSOffMap), 0.0f));
    // Three passengers leave as indices 2, 1 and 0. The loop ends because each unload shortens the
    // list, hence the break when nothing comes out.
    while (!oldUnit->mCargo.empty()) {
        VHComplexUnit* passenger =
            oldUnit->UnloadCargoAt(static_cast<unsigned long>(oldUnit->mCargo.size() - 1), offMap);
        if (passenger == nullptr)
            break;
        // The returned unit replaces the pointer, since conversion kills the passenger it was
        // given; on a null result nothing is loaded. A new unit without an owner takes the
        // passengers unconverted.
        if (convert && newUnit->mPlayer != nullptr)
            passenger =
                VHConvertUnit(passenger, static_cast<long>(newUnit->mPlayer->mPlayerNumber), true);
        if (passenger != nullptr)
            newUnit->LoadCargo(passenger, false, false);
    }
}

void VHTakeOverLoad(VHComplexUnit* newUnit, VHComplexUnit* oldUnit)
{
    if (newUnit == nullptr || oldUnit == nullptr)
        return;
    // The new unit is taken to hold its class's initial garrison already, so only the difference
    // is added: with 5 in the old unit and an initial count of 2, 3 are added and the total is 5
    // again.
    const int64_t initial =
        newUnit->mUnitClass != nullptr ? newUnit->mUnitClass->mInitialGarrisonCount : 0;
    newUnit->AddGarrison(oldUnit->mGarrisonCount - initial, oldUnit->mGarrisonPopulation);
    oldUnit->ClearGarrison();
}

void VHHitPointUpgrader::Apply(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr ||
        unit->mUnitClass->mUnitType != mUnitType || unit->mHitPoints <= 0 || unit->IsFoundation())
        return;
    // With 3 hit points and a factor of 0.1 the product rounds to 0 and is lifted to 1, so
    // rescaling does not kill a unit.
    const int64_t scaled =
        VHRoundToInt32(static_cast<double>(unit->mHitPoints) * static_cast<double>(mFactor));
    unit->SetHitPoints(static_cast<long>(scaled >= 1 ? scaled : 1));
}

void VHUpgradeHitPoints(VHUnitClassUpgrade* upgrade, long unitType, float share, VHPlayer* player)
{
    if (upgrade == nullptr || upgrade->mUnitClass == nullptr)
        return;
    const int64_t base = upgrade->mUnitClass->mHitPoints;
    const int64_t current = upgrade->mHitPoints;
    if (base <= 0)
        return;
    // The share counts from the class's base, not from the current maximum, so repeated upgrades
    // add up evenly: with base 100, two calls with 0.1 give 110 and then 120, not 121.
    const float added = share * static_cast<float>(base);
    const int64_t raised = VHRoundToInt32(static_cast<double>(static_cast<float>(current) + added));
    upgrade->mHitPoints = raised >= 1 ? raised : 1;
    // A current maximum of 0 or less would also break the division below. The new maximum is
    // already stored at this point.
    if (gLoadingSavedGame || current <= 0)
        return;
    // The factor is the new maximum over the old one, before rounding. Base 100, current 120 and
    // share 0.25 give 145 / 120, which takes a unit from 48 hit points to 58, 40 percent of the
    // maximum both times.
    VHHitPointUpgrader upgrader(unitType, (added + static_cast<float>(current)) /
                                              static_cast<float>(current));
    VHForEachUnitOf(player, &upgrader, true);
}

void VHReplaceQueuedTechnology(VHPlayer* player, VHUnitClass* unitClass, long replacement)
{
    if (player == nullptr || unitClass == nullptr || player->GetTechTree() == nullptr)
        return;
    const long technology = static_cast<long>(unitClass->mTechnology);
    VHTechTreeNode* const node = player->GetTechTree()->Get(technology);
    if (node == nullptr || node->mData == nullptr)
        return;
    const size_t producers = node->mData->mProducers.size();
    // Units are gathered before any research is replaced, so that ReplaceResearch cannot disturb
    // the walk along the player's linked list.
    std::vector<VHComplexUnit*> units;
    for (size_t i = 0; i < producers; ++i) {
        const long producer = node->GetUnitClass(static_cast<unsigned long>(i));
        units.clear();
        for (RTSUnit* entry = player->GetFirstUnit(); entry != nullptr;
             entry = entry->mNextInPlayer) {
            VHComplexUnit* const unit = static_cast<VHUnit*>(entry)->mComplexUnit;
            if (unit != nullptr && unit->mUnitClass != nullptr &&
                unit->mUnitClass->mUnitType == producer)
                units.push_back(unit);
        }
        for (VHComplexUnit* const unit : units) {
            // Tested here and not while gathering, so a unit that lost its last hit points in the
            // meantime is passed over.
            if (unit->mHitPoints > 0)
                unit->ReplaceResearch(technology, replacement);
        }
    }
}

VHGraphicObject* VHGetPlayerClassGraphic(VHPlayer* player, VHUnitClass* unitClass)
{
    return sPlayerClassGraphic->Get<ClassGraphicFunction>()(player, unitClass);
}

VHGraphicObject* VHGetPlayerClassGraphicBody(VHPlayer* player, VHUnitClass* unitClass)
{
    if (player == nullptr || unitClass == nullptr)
        return nullptr;
    long type = kFallbackConstructionType;
    // The airport is recognised by its type before its size counts. Size 3 reads index 2 and gives
    // 307, while sizes 0 and 5 keep the fallback.
    if (unitClass->mUnitType == kVHUnitTypeAirport)
        type = kAirportConstructionType;
    else if (unitClass->mTileSize >= 1 && unitClass->mTileSize <= 4)
        type = kConstructionTypes[unitClass->mTileSize - 1];
    const VHUnitClassUpgrade* const upgrade = player->GetUnitClassUpgrade(type);
    return upgrade != nullptr ? upgrade->mGraphic : nullptr;
}

bool VHIsSameResearch(long a, long b)
{
    return a == b || (a == kResearchPairA && b == kResearchPairB) ||
           (a == kResearchPairB && b == kResearchPairA);
}

// Flags of 19 append 1, 2 and 16. Higher bits, from 32 on, are ignored, and what out already holds
// is kept.
void VHSplitCalamityFlags(unsigned long flags, std::vector<unsigned long>& out)
{
    for (unsigned long bit = 0; bit < kCalamityFlagCount; ++bit) {
        if ((flags >> bit) & 1UL)
            out.push_back(1UL << bit);
    }
}
