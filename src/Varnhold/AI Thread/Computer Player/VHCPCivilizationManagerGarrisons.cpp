// The civilization manager's care of the player's standing buildings: filling the garrison of
// the settlement or town centre chosen for an upgrade and letting it go when it is replaced,
// sending idle citizens to repair damaged buildings, and the transport class of the epoch.
// Every list is walked in the player's unit order and sorted stably, so all machines choose
// alike.
#include "VHCPCivilizationManager.h"

#include <algorithm>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHCPBuildManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCGate.h"
#include "VHUGBuildRepair.h"
#include "VHUGLoadGarrison.h"
#include "VHUnitClass.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sGetTransportClassSlot = VHModMemberSlot<&VHCPCivilizationManager::GetTransportClassBase>::Add(
    "VHCPCivilizationManager::GetTransportClass", kVHOverridableComputerPlayer);

// The static slots are set up once while the program starts, and the public members below call
// through them to the bodies whose names end in Base.
VHModOverridable* const sRepairBuildingsSlot = VHModMemberSlot<&VHCPCivilizationManager::RepairBuildingsBase>::Add(
    "VHCPCivilizationManager::RepairBuildings", kVHOverridableComputerPlayer);

VHModOverridable* const sChooseGarrisonSlot = VHModMemberSlot<&VHCPCivilizationManager::ChooseGarrisonBase>::Add(
    "VHCPCivilizationManager::ChooseGarrison", kVHOverridableComputerPlayer);

VHModOverridable* const sFillGarrisonSlot = VHModMemberSlot<&VHCPCivilizationManager::FillGarrisonBase>::Add(
    "VHCPCivilizationManager::FillGarrison", kVHOverridableComputerPlayer);

constexpr long kTownCentreClass = 35;
constexpr long kMoraleClass = 37;
constexpr long kCapitolClass = 41;
constexpr long kSettlementClass = 43;
// The effect kind of a building whose upgrade is under way.
constexpr long kUpgradingEffect = 7;
constexpr long kDockClass = 36;
constexpr long kNavalYardClass = 65;
constexpr long kAirportClass = 66;
constexpr long kTransportBaseClass = 728;
constexpr long kUnrepairedClass = 366;
constexpr long kIdleAction = 5000;
constexpr long kGatherAction = 4026;
constexpr long kEnterAction = 8000;
constexpr long kTakeInAction = 12008;
// These flags are single bits of the map's mRandomMapFlags, so they can be joined with | and
// handed to MapHas together.
constexpr long kIslandMapFlag = 1;
constexpr long kThirdMapFlag = 4;
// The share is compared strictly: of 1000 hit points, 799 is damaged enough for repair and 800 is
// not.
constexpr double kRepairBelow = 0.8;
constexpr uint64_t kProbeInterval = 120000;
constexpr uint64_t kProbeStagger = 17000;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// True when at least one of the given bits is set. Without a world or map it is false, so callers
// then behave as on a map without islands.
bool MapHas(long flags)
{
    const VHMap* const map = WorldMap();
    return map != nullptr && (map->mRandomMapFlags & flags) != 0;
}

// Gives 0 without a continent manager, and so for every unit alike; comparisons between two units
// then succeed instead of ruling all of them out.
uint16_t ContinentOf(const VHUnit* unit)
{
    if (gContinentManager == nullptr || unit == nullptr)
        return 0;
    return gContinentManager->GetContinent(
        U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)), 2);
}

// The root is left out, so the result serves only for comparing distances: an offset of 3 and 4
// tiles gives 25, not 5.
int64_t TileDistanceSquared(const VHUnit* a, const VHUnit* b)
{
    const int64_t dx = a->mTileX - b->mTileX;
    const int64_t dy = a->mTileY - b->mTileY;
    return dx * dx + dy * dy;
}

// The kind is checked before the cast, so a unit busy with another goal gives null. It serves both
// sides of a garrison: the building taking units in and the citizens walking to it.
VHUGLoadGarrison* GarrisonGoalOf(const VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mCurrentGoal == nullptr ||
        unit->mCurrentGoal->GetKind() != kVHGoalLoadGarrison)
        return nullptr;
    return static_cast<VHUGLoadGarrison*>(unit->mCurrentGoal);
}

// Whether the unit is a building the repair pass looks after.
bool NeedsRepair(VHComplexUnit* unit)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr || !unitClass->IsLandBuilding())
        return false;
    const VHMap* const map = WorldMap();
    if (map == nullptr ||
        map->GetTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)) == nullptr)
        return false;
    // Complete, or a foundation no one has worked on yet.
    if (!unit->mIsComplete && unit->mWorkTimer != 0)
        return false;
    const int64_t most = unit->GetMaxHitPoints();
    if (!(static_cast<double>(unit->mHitPoints) < kRepairBelow * static_cast<double>(most)))
        return false;
    // A building carried by a transport (its container link) is not repaired.
    if (unit->mTransport != nullptr || unitClass->mUnitType == kUnrepairedClass ||
        (unitClass->mBuildFlags & 1) != 0)
        return false;
    // A wall piece (of the wall set, not a tower) left at 1 hit point is not repaired.
    const bool wall = unitClass->mInSet9 && !unitClass->mIsWallPiece;
    return !(wall && unit->mHitPoints <= 1);
}

// The part of a gate a citizen repairs: the end of its chain of linked parts or that end's
// carrier, whichever is nearer the citizen (the end when equal).
VHComplexUnit* GateRepairTarget(VHComplexUnit* gate, const VHComplexUnit* citizen)
{
    // Only a gate with a linked part and no carrier of its own is redirected; other buildings are
    // their own repair target.
    if (dynamic_cast<VHUCGate*>(gate->mUnitClass) == nullptr || gate->mLinkedPart == nullptr ||
        gate->mTransport != nullptr)
        return gate;
    VHComplexUnit* end = gate;
    // The walk ends at a part without a link or linked to itself. The count of 64 also ends it
    // when the links form a longer ring, which would otherwise never finish.
    for (int guard = 0; end->mLinkedPart != nullptr && end->mLinkedPart != end && guard < 64;
         ++guard)
        end = end->mLinkedPart;
    VHComplexUnit* const carrier = end->mTransport;
    if (carrier == nullptr)
        return end;
    return TileDistanceSquared(carrier, citizen) < TileDistanceSquared(end, citizen) ? carrier
                                                                                     : end;
}

// The action is started before the class is told, so ActionChanged finds the unit already in its
// new action.
void OrderAction(VHComplexUnit* unit, long action)
{
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// The citizen walks into the building: it joins the building's garrison goal, or starts a new one
// that the building takes in with, and takes a copy of that goal as its own.
void JoinGarrison(VHComplexUnit* building, VHComplexUnit* citizen)
{
    VHUGLoadGarrison* goal = GarrisonGoalOf(building);
    if (goal != nullptr) {
        goal->AddUnit(citizen);
    } else {
        std::vector<VHComplexUnit*> first{citizen};
        goal = new VHUGLoadGarrison(building, first, true);
        building->SetGoal(goal, false, 0);
        OrderAction(building, kTakeInAction);
    }
    // The old goals are cleared before the new one is set, so the citizen does not keep gathering
    // work queued from before.
    citizen->ClearGoalQueue(0);
    // The copy is made only after the citizen has been added to the building's goal. Building and
    // citizen each hold a goal object of their own, so clearing one unit's goals leaves the
    // other's object in place.
    citizen->SetGoal(goal->Clone(), false, 0);
    OrderAction(citizen, kEnterAction);
}

// The technology node of the citizen class in the player's tree; null without one.
VHTechTreeNode* CitizenNode(VHComputerPlayer* player)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    // The class number is checked against the table size before it is used as an index, and an
    // empty entry counts as no class.
    const VHUnitClass* const citizenClass =
        static_cast<unsigned long>(kVHCPFirstCitizenClass) < gUnitClassTableSize
            ? gUnitClassTable[kVHCPFirstCitizenClass]
            : nullptr;
    return tree != nullptr && citizenClass != nullptr
               ? tree->Get(static_cast<long>(citizenClass->mTechnology))
               : nullptr;
}

// The free garrison places of the building.
int64_t GarrisonRoom(const VHComplexUnit* building)
{
    // The building and its class are read without a check, so callers must have made sure of both.
    return building->mUnitClass->mGarrisonCapacity - building->mGarrisonCount;
}

// The continent object under a tile or unit (none for continent id 0).
VHAIContinent* ContinentObjectAt(long x, long y)
{
    return gContinentManager != nullptr
               ? gContinentManager->GetContinentByID(gContinentManager->FindContinentID(x, y))
               : nullptr;
}

} // namespace

// ChooseUpgrade fills through this member too, not through FillGarrisonBase directly, so its calls
// also pass through the slot.
void VHCPCivilizationManager::FillGarrison(VHComplexUnit* building)
{
    VHModMemberSlot<&VHCPCivilizationManager::FillGarrisonBase>::Call(sFillGarrisonSlot, this, building);
}

// Except for a town centre on islands, gathering or idle citizens of the same continent walk in
// and the rest of the places are added directly. With a capacity of 10, 2 places taken and 5
// citizens ready, 5 walk in and 3 are added at once. A town centre on islands has its places
// produced or requested as citizens instead.
void VHCPCivilizationManager::FillGarrisonBase(VHComplexUnit* building)
{
    if (building == nullptr || building->mUnitClass == nullptr || mPlayer == nullptr)
        return;
    int64_t free = building->mUnitClass->mGarrisonCapacity - building->mGarrisonCount;
    const uint16_t continent = ContinentOf(building);
    const bool islands = MapHas(kIslandMapFlag);
    const bool townCentre = building->mUnitClass->mUnitType == kTownCentreClass;
    if (!(islands && townCentre) && free > 0) {
        std::vector<VHComplexUnit*> citizens;
        mUnitManager->GetCitizens(citizens);
        for (VHComplexUnit* const citizen : citizens) {
            // Tested before each citizen, so the rest keep their work once the places are used up.
            if (free <= 0)
                break;
            const int64_t action = citizen->GetActionID();
            const bool ready = action == kGatherAction || action == kIdleAction;
            if (!ready || ContinentOf(citizen) != continent || citizen == building)
                continue;
            JoinGarrison(building, citizen);
            // A place counts as taken when the citizen sets out, not when it arrives, so the
            // direct filling below covers only places nobody is walking to.
            --free;
        }
        // The places no citizen walks to are filled at once.
        if (free > 0)
            building->AddGarrison(free, building->mGarrisonPopulation);
        return;
    }
    if (free <= 0)
        return;
    // On islands a town centre's places are bought as new citizens.
    VHTechTreeNode* const node = CitizenNode(mPlayer);
    int64_t remaining = free;
    // The price is tested for all the places together. If the player cannot afford them all, no
    // production is started here and the full number goes to RequestUnits.
    if (node != nullptr && mPlayer->CanAfford(node, kTownCentreClass, static_cast<long>(free))) {
        VHCPUMRequest request{kVHCPFirstCitizenClass, free};
        int64_t started = 0;
        mUnitManager->StartProduction(request, started);
        // Only the shortfall is requested: with 10 in the request and 4 started, 6 are asked for
        // on the building's continent.
        remaining = request.mCount - started;
    }
    if (remaining > 0)
        mUnitManager->RequestUnits(kVHCPFirstCitizenClass, static_cast<long>(remaining), 0,
                                   static_cast<long>(continent));
}

// Takes the field itself by reference, so the same steps serve mGarrison and mFortress and leave
// the one given null. An empty field is left alone, which makes a second call harmless.
void VHCPCivilizationManager::ReleaseBuilding(VHComplexUnit*& field)
{
    if (field == nullptr)
        return;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    for (VHComplexUnit* const unit : units) {
        const VHUGLoadGarrison* const goal = GarrisonGoalOf(unit);
        // Only units whose own garrison goal leads to this building are stopped; the building is
        // passed over, as are units heading for another one.
        if (unit == field || goal == nullptr || goal->GetContainer() != field)
            continue;
        unit->ClearGoalQueue(0);
        OrderAction(unit, kIdleAction);
    }
    // Gives back the reference that the field held. This has to wait until after the loop, which
    // still compares goals with the pointer, and the object may be gone once the last reference is
    // dropped.
    field->Release();
    field = nullptr;
}

void VHCPCivilizationManager::ReleaseGarrison()
{
    ReleaseBuilding(mGarrison);
}

void VHCPCivilizationManager::ReleaseFortress()
{
    ReleaseBuilding(mFortress);
}

void VHCPCivilizationManager::SendToGarrison(VHComplexUnit* citizen)
{
    if (citizen == nullptr || (mGarrison == nullptr && mFortress == nullptr))
        return;
    VHComplexUnit* target = mFortress != nullptr ? mFortress : mGarrison;
    // With both being filled, one draw shares the new citizens between them.
    if (mGarrison != nullptr && mFortress != nullptr && !(VHSimulation().GetRandom() > 0.5))
        target = mGarrison;
    JoinGarrison(target, citizen);
}

void VHCPCivilizationManager::ChooseGarrison()
{
    VHModMemberSlot<&VHCPCivilizationManager::ChooseGarrisonBase>::Call(sChooseGarrisonSlot, this);
}

void VHCPCivilizationManager::ChooseGarrisonBase()
{
    ChooseUpgrade(mGarrison, false);
}

void VHCPCivilizationManager::ChooseFortress()
{
    ChooseUpgrade(mFortress, true);
}

// Both choices share this body: a settlement for mGarrison, a town centre for mFortress. A living
// choice is kept, a destroyed one is dropped, and a new one is drawn among the candidates,
// referenced, stored and filled. Any early return after the drop leaves the field empty, so a
// later call can try again.
void VHCPCivilizationManager::ChooseUpgrade(VHComplexUnit*& field, bool fortress)
{
    const U2DPoint<long> home = mBuildManager->mTownCenter;
    if (mPlayer == nullptr || home.mX == VHCPBuildManager::kNoHome ||
        home.mY == VHCPBuildManager::kNoHome)
        return;
    const VHAIContinent* const homeContinent = ContinentObjectAt(home.mX, home.mY);
    // The field's reference keeps the object readable after its destruction, so the hit points can
    // be looked at here. Dropping it first lets a replacement be chosen in the same call.
    if (field != nullptr && field->mHitPoints < 1)
        ReleaseBuilding(field);
    // Citizens still on request, of either class, hold back a new choice, so two fillings do not
    // compete for them.
    if (field != nullptr || mUnitManager->GetRequested(kVHCPFirstCitizenClass) > 0 ||
        mUnitManager->GetRequested(kVHCPSecondCitizenClass) > 0)
        return;
    const bool islands = MapHas(kIslandMapFlag);
    std::vector<VHComplexUnit*> candidates;
    std::vector<VHComplexUnit*> citizens;
    // The citizens are gathered only for the one case that counts them below, settlements on
    // islands.
    if (!fortress && islands)
        mUnitManager->GetCitizens(citizens);
    for (VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        // A drop site destroyed since the centre last looked is no building to fill.
        VHComplexUnit* const site = center->GetDropSite();
        if (site == nullptr || site->mUnitClass == nullptr || site->mHitPoints < 1)
            continue;
        const long type = static_cast<long>(site->mUnitClass->mUnitType);
        if (fortress) {
            if (type == kTownCentreClass)
                candidates.push_back(site);
            continue;
        }
        if (type != kSettlementClass || site->HasEffect(kUpgradingEffect))
            continue;
        // On islands a settlement may lie on any continent that has enough available citizens of
        // its own: with 8 free places, 8 citizens qualify it and 7 do not. On other maps it must
        // share the home's continent and citizens are not counted.
        if (islands) {
            const VHAIContinent* const continent =
                gContinentManager != nullptr ? gContinentManager->GetContinentAt(site) : nullptr;
            int64_t available = 0;
            for (VHComplexUnit* const citizen : citizens) {
                if (mUnitManager->IsCitizenAvailable(citizen) && gContinentManager != nullptr &&
                    gContinentManager->GetContinentAt(citizen) == continent)
                    ++available;
            }
            if (available >= GarrisonRoom(site))
                candidates.push_back(site);
        } else if (ContinentObjectAt(static_cast<long>(site->mTileX),
                                     static_cast<long>(site->mTileY)) == homeContinent) {
            candidates.push_back(site);
        }
    }
    // Must come before the draw, which would otherwise be given an upper bound of -1 and index an
    // empty list.
    if (candidates.empty())
        return;
    // The bounds are list positions: three candidates give 0 and 2. The draw comes from the
    // simulation, and the candidates stand in the order of the player's resource centres.
    VHComplexUnit* const chosen = candidates[static_cast<std::size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(candidates.size()) - 1))];
    const int64_t room = GarrisonRoom(chosen);
    // A player with few workers upgrades only when it can buy the places as citizens.
    const int64_t limit = VHRoundToInt32(static_cast<float>(static_cast<double>(room) * 2.5));
    const uint32_t workers = static_cast<uint32_t>(mUnitManager->GetNumWorkers());
    if (workers < static_cast<uint32_t>(limit) &&
        !mPlayer->CanAfford(CitizenNode(mPlayer), fortress ? kTownCentreClass : kCapitolClass,
                            static_cast<long>(room)))
        return;
    // The reference is taken before the pointer is stored, so the field never holds a building it
    // has no share in. ReleaseBuilding gives it back.
    chosen->Reference();
    field = chosen;
    FillGarrison(field);
}

// At most one morale building is queued per call, and none while one is still waiting in the build
// queue. The first centre in the player's list that meets the conditions gets it.
void VHCPCivilizationManager::QueueMoraleBuilding()
{
    if (mPlayer == nullptr || mBuildManager->IsQueued(kMoraleClass))
        return;
    for (VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        U2DPoint<long> site;
        // The site search stands last, so it runs only for centres that have a drop site and whose
        // morale fill is still below 1.
        if (center->GetDropSite() != nullptr && center->GetMoraleFill() < 1.0f &&
            center->FindBuildSite(kMoraleClass, site)) {
            mBuildManager->QueueBuildingAt(kMoraleClass, site.mX, site.mY);
            return;
        }
    }
}

void VHCPCivilizationManager::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    if (mGarrison != nullptr || mFortress != nullptr) {
        for (const VHPUnitSwap& swap : swaps) {
            if (swap.mOldUnit != nullptr && swap.mOldUnit == mGarrison) {
                VHComplexUnit* const old = swap.mOldUnit;
                // Capacity and continent are read before ReleaseGarrison, because the release may
                // give up the last reference to the old building.
                const int64_t capacity =
                    old->mUnitClass != nullptr ? old->mUnitClass->mGarrisonCapacity : 0;
                const uint16_t continent = ContinentOf(old);
                ReleaseGarrison();
                // Either of the two map flags is enough. The request covers the whole capacity of
                // the old building, not just its free places, and names the continent it stood on.
                if (MapHas(kIslandMapFlag | kThirdMapFlag) && capacity > 0)
                    mUnitManager->RequestUnits(kVHCPFirstCitizenClass, static_cast<long>(capacity), 0,
                                               static_cast<long>(continent));
                break;
            }
            if (swap.mOldUnit != nullptr && swap.mOldUnit == mFortress) {
                ReleaseFortress();
                break;
            }
        }
    }
    // Both managers get the complete list, whatever was done with the garrison and fortress above
    // and even when neither was set.
    mResourceManager->UnitsSwapped(swaps);
    mWallManager->UnitsSwapped(swaps);
}

long VHCPCivilizationManager::RepairBuildings()
{
    return VHModMemberSlot<&VHCPCivilizationManager::RepairBuildingsBase>::Call(sRepairBuildingsSlot, this);
}

// Sends at most one citizen to each damaged building per call and returns how many were sent.
// Buildings are served in the player's unit order, not by damage, so when citizens run short the
// later ones wait for another call.
long VHCPCivilizationManager::RepairBuildingsBase()
{
    std::vector<VHComplexUnit*> candidates;
    // Passing null fetches the first unit, and each further call takes the unit before it.
    for (VHComplexUnit* unit = mPlayer != nullptr ? mPlayer->GetNextComplexUnit(nullptr) : nullptr;
         unit != nullptr; unit = mPlayer->GetNextComplexUnit(unit)) {
        if (NeedsRepair(unit) &&
            std::find(candidates.begin(), candidates.end(), unit) == candidates.end())
            candidates.push_back(unit);
    }
    // With nothing damaged the idle citizens are not even collected.
    if (candidates.empty())
        return 0;
    std::vector<VHComplexUnit*> idle;
    mUnitManager->GetIdleCitizens(idle);
    long sent = 0;
    for (VHComplexUnit* const building : candidates) {
        if (idle.empty())
            break;
        // Nearest first; equal distances keep the unit manager's order.
        USort(idle.begin(), idle.end(), [building](const VHComplexUnit* a, const VHComplexUnit* b) {
            return TileDistanceSquared(a, building) < TileDistanceSquared(b, building);
        });
        const long type = static_cast<long>(building->mUnitClass->mUnitType);
        // Docks and naval yards take the nearest citizen of any continent, since the continent
        // test is skipped for them. Other buildings take the first citizen in the sorted list who
        // shares their continent.
        const bool shore = type == kDockClass || type == kNavalYardClass;
        const uint16_t continent = ContinentOf(building);
        auto chosen = idle.begin();
        if (!shore) {
            while (chosen != idle.end() && ContinentOf(*chosen) != continent)
                ++chosen;
        }
        // Goes on instead of stopping, because a later building may stand on a continent that does
        // have an idle citizen.
        if (chosen == idle.end())
            continue;
        // The pointer is copied out first, since erasing the entry invalidates the iterator. The
        // erasure keeps one citizen from being sent to two buildings.
        VHComplexUnit* const citizen = *chosen;
        idle.erase(chosen);
        // Has to follow the choice of the citizen, because the part of a gate to repair depends on
        // where that citizen stands.
        VHComplexUnit* const target = GateRepairTarget(building, citizen);
        VHUGBuildRepair* const goal =
            new VHUGBuildRepair(static_cast<VHPlayer*>(mPlayer), target, false);
        // In front of the citizen's work, which it takes up again afterwards.
        citizen->SetGoal(goal, true, 0);
        OrderAction(citizen, goal->GetStartAction());
        ++sent;
    }
    return sent;
}

long VHCPCivilizationManager::GetTransportClass(bool sea, bool air, bool third) const
{
    return VHModMemberSlot<&VHCPCivilizationManager::GetTransportClassBase>::Call(sGetTransportClassSlot, this, sea, air, third);
}

// Air is tested first and wins in epochs 11 to 13: with both switches set, epoch 12 gives 376,
// while sea alone gives 113. Outside those epochs air alone gives 0, and so does sea from epoch 14
// on. A result of 0 means no transport class.
long VHCPCivilizationManager::GetTransportClassBase(bool sea, bool air, bool) const
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return 0;
    // The current epoch is converted once here, and all the ranges below are in the converted
    // numbering.
    const long epoch = VHEpochAsOriginal(tree->GetCurrentEpoch());
    if (air && epoch >= 11 && epoch <= 13)
        return 376;
    if (!sea)
        return 0;
    if (epoch == 0 || epoch == 1)
        return 313;
    if (epoch == 2)
        return 110;
    if (epoch >= 3 && epoch <= 6)
        return 111;
    if (epoch == 7 || epoch == 8)
        return 112;
    if (epoch >= 9 && epoch <= 12)
        return 113;
    if (epoch == 13)
        return 114;
    return 0;
}

// A class counts as available when its number is within the table, its technology has a node with
// data in the player's tree, and the current epoch is at least the node's. A class of the current
// epoch itself therefore counts.
bool VHCPCivilizationManager::IsClassAvailable(long classId) const
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr || classId < 0 ||
        static_cast<unsigned long>(classId) >= gUnitClassTableSize ||
        gUnitClassTable[classId] == nullptr)
        return false;
    const VHTechTreeNode* const node =
        tree->Get(static_cast<long>(gUnitClassTable[classId]->mTechnology));
    return node != nullptr && node->mData != nullptr &&
           tree->GetCurrentEpoch() >= node->GetEpochID();
}

// Owned docks, airports and transport bases decide first. Only a player with none of them goes on
// to look for a possible site, and the outcome is then turned into a class for the epoch by
// GetTransportClass.
long VHCPCivilizationManager::ChooseTransportClass()
{
    auto owns = [this](long classId) {
        for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
             unit = mPlayer->GetNextComplexUnit(unit)) {
            if (unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == classId)
                return true;
        }
        return false;
    };
    // The lambda above reads mPlayer without a check, so this test must come before its first
    // call.
    if (mPlayer == nullptr)
        return 0;
    const VHMap* const map = WorldMap();
    const bool dryLowland = map != nullptr && map->mDryLowlands != 0;
    bool sea = owns(kDockClass);
    // On a map with dry lowlands an owned airport does not count, so such a player can still reach
    // the site search below.
    bool air = owns(kAirportClass) && !dryLowland;
    bool third = owns(kTransportBaseClass);
    if (!sea && !air && !third && mPlayer->GetTechTree() != nullptr) {
        const uint64_t now = VHSimulation().GetGameTime();
        const uint64_t next = now + kProbeInterval;
        // The player number spreads the second searches of the players apart. If player 3 first
        // searches at time 50000, the next is due at 50000 + 120000 + 51000 = 221000; from then on
        // each is due 120000 after the last.
        const uint64_t first = next + static_cast<uint64_t>(mPlayer->mPlayerNumber) * kProbeStagger;
        U2DPoint<long> site;
        if (dryLowland) {
            // A time of 0 means no search has been made yet, so the first one runs at once. The
            // time is moved on only when a search has run, so a class that is not yet available
            // uses up no turn.
            if (IsClassAvailable(kTransportBaseClass) &&
                (mNextClass728TryTime == 0 || mNextClass728TryTime <= now)) {
                // Only whether a site exists matters here: the position found is not used further,
                // and nothing is queued.
                third = mBuildManager->FindSite(kTransportBaseClass, site);
                mNextClass728TryTime = mNextClass728TryTime == 0 ? first : next;
            }
        } else {
            if (IsClassAvailable(kAirportClass) &&
                (mNextAirportTryTime == 0 || mNextAirportTryTime <= now)) {
                air = mBuildManager->FindSite(kAirportClass, site);
                mNextAirportTryTime = mNextAirportTryTime == 0 ? first : next;
            }
            // Sea is the fallback whenever this call found no airport site, including calls where
            // the class is not available or the next search is not yet due.
            sea = !air;
        }
    }
    return GetTransportClass(sea, air, third);
}
