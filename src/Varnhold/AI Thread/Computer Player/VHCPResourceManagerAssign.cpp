// The resource manager's assignment of gatherers: the map's resources it reads, the pass that
// sends idle citizens and boats where the wanted counts lack gatherers, and its target searches.
#include "VHCPResourceManager.h"

#include <algorithm>

#include "USort.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPDebugLog.h"
#include "VHCPResourceCenter.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUUnitSearch.h"
#include "VHUUUnitValues.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The assignment's searches and sends are overridable: the members forward through their slots.
VHModOverridable* const sAssignGatherersSlot =
    VHModMemberSlot<&VHCPResourceManager::AssignGatherersBase>::Add(
        "VHCPResourceManager::AssignGatherers", kVHOverridableComputerPlayer);
// The public member calls through this slot, while the member ending in Base holds the built-in
// behaviour. Code here calls the public name, so an override of one search is also used by the
// whole assignment pass.
VHModOverridable* const sFindMinesSlot = VHModMemberSlot<&VHCPResourceManager::FindMinesBase>::Add(
    "VHCPResourceManager::FindMines", kVHOverridableComputerPlayer);
VHModOverridable* const sFindFarmSlot = VHModMemberSlot<&VHCPResourceManager::FindFarmBase>::Add(
    "VHCPResourceManager::FindFarm", kVHOverridableComputerPlayer);
VHModOverridable* const sGetUnfinishedFarmsSlot =
    VHModMemberSlot<&VHCPResourceManager::GetUnfinishedFarmsBase>::Add(
        "VHCPResourceManager::GetUnfinishedFarms", kVHOverridableComputerPlayer);
VHModOverridable* const sFindForestTargetSlot =
    VHModMemberSlot<&VHCPResourceManager::FindForestTargetBase>::Add(
        "VHCPResourceManager::FindForestTarget", kVHOverridableComputerPlayer);
VHModOverridable* const sSendToGatherSlot =
    VHModMemberSlot<&VHCPResourceManager::SendToGatherBase>::Add(
        "VHCPResourceManager::SendToGather", kVHOverridableComputerPlayer);

// These kinds are also the indexes into mWantedGatherers, mNeeded and mGatherers, and they are
// compared with a unit's resource type. Their order matters: the pass serves food first, and its
// test k >= kStone takes in stone, gold and iron together.
constexpr long kFood = 2;
constexpr long kWood = 3;
constexpr long kStone = 4;
constexpr long kGold = 5;
constexpr long kIron = 6;
constexpr int64_t kHuntedFamily = 17;
constexpr int64_t kFishFamily = 18;
constexpr int64_t kFishingBoatCategory = 22;
constexpr long kFoodSourceClass = 55;
constexpr long kFarmClass = 42;
constexpr long kDockClass = 36;
// The order of these ids does not affect the town center search, since the units of all three
// classes are sorted together by distance.
constexpr long kTownCenterClasses[] = {43, 35, 41};
constexpr long kIdleAction = 5000;
constexpr long kBuildAction = 8017;
constexpr long kDeepWaterTerrain = 1;
constexpr long kLandContinent = 2;
// A tile coordinate with this value marks a unit that stands nowhere on the map; IsOnMap rejects
// the unit if either coordinate has it.
constexpr long kNoHome = -10000;
// The random-map flag of an island map.
constexpr long kIslandsMapFlag = 1;
// A one-tile forest serves batches of at most this many gatherers.
constexpr long kLargestBatchForOneTree = 7;
// Fishing boats are ordered at most this often, and not while more than this many stand idle.
constexpr uint64_t kFishingBoatInterval = 30000;
// The test is "more than", so seven idle boats still allow an order and eight stop it.
constexpr size_t kMostIdleBoatsToOrderFor = 7;
// A fish this near an own dock (squared tiles) is taken last.
constexpr float kDockFishDistanceSquared = 64.0f;

// The distance stays squared and in whole numbers, which keeps comparisons exact: a unit 3 tiles
// across and 4 down gives 25. Compare it only with squared limits.
int64_t TileDistanceSquared(const VHUnit* unit, const U2DPoint<long>& tile)
{
    const int64_t dx = unit->mTileX - tile.mX;
    const int64_t dy = unit->mTileY - tile.mY;
    return dx * dx + dy * dy;
}

U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

bool IsOnMap(const VHUnit* unit)
{
    return unit->mTileX != kNoHome && unit->mTileY != kNoHome && unit->mTile != nullptr;
}

// The manager's references keep an animal's object in memory after its death, so a listed pointer
// says nothing about life. Validity, pending deletion and hit points are all tested here.
bool IsAlive(const VHUnit* unit)
{
    return unit->mIsValid && !unit->mQueuedForDelete && unit->mHitPoints >= 1;
}

// Units nearest a tile first; equal distances in unit-id order, so that the order is alike on
// every machine whatever the sort.
template <typename Unit>
void SortNearest(std::vector<Unit*>& units, const U2DPoint<long>& tile)
{
    // The id decides only when the distances are equal: units 9 and 4, both at distance 25, come
    // out as 4, 9. Without it, equal units could land in a different order from one sort to
    // another.
    USort(units.begin(), units.end(), [&tile](const Unit* a, const Unit* b) {
        const int64_t da = TileDistanceSquared(a, tile);
        const int64_t db = TileDistanceSquared(b, tile);
        return da != db ? da < db : a->mUnitID < b->mUnitID;
    });
}

// Without a continent manager the answer is 0 for any tile, so two tiles compare as the same
// continent and the callers' tests let the pair through.
uint16_t LandContinent(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinent(tile, kLandContinent) : 0;
}

bool IsGatherSearching(const VHComplexUnit* unit)
{
    // A gather goal that has lost its resource is looking for a new one.
    const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(unit->mCurrentGoal);
    return gather != nullptr && gather->GetResource() == nullptr;
}

// Only queue 0 is looked at, and the number of queues is tested first so that it is not read when
// the unit has none. The current goal is a separate matter, which the callers test themselves if
// they need to.
bool HasNoGoalsQueued(const VHComplexUnit* unit)
{
    return unit->GetNumGoalQueues() == 0 || unit->GetQueueGoals(0).empty();
}

// Only the units standing in the default action stay in the queue.
void KeepIdle(std::deque<VHComplexUnit*>& queue)
{
    // The remaining units keep their order. A unit without an action is dropped before its action
    // id is asked for.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const VHComplexUnit* unit) {
                                   return unit->mAction == nullptr ||
                                          unit->GetActionID() != kIdleAction;
                               }),
                queue.end());
}

// The queue must not be empty: front and pop_front on an empty deque are undefined. The callers
// test this before each call.
VHComplexUnit* TakeFront(std::deque<VHComplexUnit*>& queue)
{
    VHComplexUnit* const unit = queue.front();
    queue.pop_front();
    return unit;
}

} // namespace

// Gives back the references RefreshResources took and empties both lists. Releasing must come
// before clearing, since the lists hold the only pointers used for it here.
void VHCPResourceManager::ReleaseNature()
{
    for (VHComplexUnit* const animal : mAnimals)
        animal->Release();
    for (VHUnit* const fish : mFish)
        fish->Release();
    mAnimals.clear();
    mFish.clear();
    mFishSorted = false;
}

// Removes the animals and fish that are dead, invalid or used up without reading the world again.
// The rest keep their order, but the fish are marked unsorted, so the next FindFish sorts them
// afresh.
void VHCPResourceManager::DropSpentNature()
{
    const auto spent = [](VHUnit* unit) {
        if (unit->mIsValid && unit->mHitPoints >= 1 && unit->mResourceAmount >= 1)
            return false;
        // The test gives back the reference as it condemns the unit. This works because
        // std::erase_if applies its test exactly once to each element; a second call on the same
        // unit would release it twice.
        unit->Release();
        return true;
    };
    std::erase_if(mAnimals, spent);
    std::erase_if(mFish, spent);
    mFishSorted = false;
}

// Rebuilds the three lists from the world. With a home, forests and animals come out nearest
// first, and later searches rely on that by taking the first fit. Without one, forests keep the
// continent manager's order and animals the order of their player's unit list.
void VHCPResourceManager::RefreshResources()
{
    const bool home = mPlayer != nullptr && mPlayer->HasHome();
    const U2DPoint<long> tile = mPlayer != nullptr ? mPlayer->GetHomeTile() : U2DPoint<long>(0, 0);
    mForests.clear();
    if (gContinentManager != nullptr) {
        std::vector<std::pair<int64_t, uint16_t>> forests;
        for (const VHAIForest* const forest : gContinentManager->mForests) {
            if (forest == nullptr)
                continue;
            int64_t distance = 0;
            if (home) {
                // The distance is measured to the nearest point of the forest's hull rather than
                // to its middle, so a large forest that reaches close to the home ranks as near.
                const U2DPoint<long> hull =
                    const_cast<VHAIForest*>(forest)->GetClosestHullPoint(tile);
                const int64_t dx = hull.mX - tile.mX;
                const int64_t dy = hull.mY - tile.mY;
                distance = dx * dx + dy * dy;
            }
            forests.emplace_back(distance, forest->mForestID);
        }
        // The distance, then the id: a full key.
        if (home)
            USort(forests.begin(), forests.end(),
                  [](const std::pair<int64_t, uint16_t>& a, const std::pair<int64_t, uint16_t>& b) {
                      // Pairs compare by their first member, then by the second: (25, 3) comes
                      // before (25, 7), and both before (36, 1).
                      return a < b;
                  });
        for (const auto& forest : forests)
            mForests.push_back(forest.second);
    }
    // The old lists must be given back before the new ones are collected; otherwise units would be
    // listed twice and their earlier references would stay held.
    ReleaseNature();
    const VHPlayer* const nature = gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
    for (RTSUnit* unit = nature != nullptr ? nature->GetFirstUnit() : nullptr; unit != nullptr;
         unit = unit->mNextInPlayer) {
        VHUnit* const resource = dynamic_cast<VHUnit*>(unit);
        // Only living food units with something left to gather pass. A unit with any attack value
        // is left out, so citizens are not sent to hunt animals that can fight back.
        if (resource == nullptr || resource->mUnitClass == nullptr ||
            resource->mResourceAmount < 1 || resource->mUnitClass->mResourceType != kFood ||
            resource->mHitPoints < 1 || VHUUGetAttack(resource) != 0.0f)
            continue;
        const int64_t family = resource->mUnitClass->mFamily;
        if (family == kFishFamily) {
            // The reference keeps the pointer usable between passes, even if the unit dies. It is
            // given back in ReleaseNature or DropSpentNature.
            resource->Reference();
            mFish.push_back(resource);
        } else if (family == kHuntedFamily && resource->GetComplexUnit() != nullptr) {
            resource->GetComplexUnit()->Reference();
            mAnimals.push_back(resource->GetComplexUnit());
        }
    }
    // The fish are not sorted here, because their useful order depends on the dock a boat belongs
    // to; FindFish sorts them when it knows the dock.
    if (home)
        SortNearest(mAnimals, tile);
}

// Puts citizens that stand in the default action with nothing queued back on list 0, the unsorted
// gatherers. This takes them out of the working count of the kind they served, so the next pass
// sees that kind's shortage.
void VHCPResourceManager::RequeueIdleGatherers()
{
    if (mPlayer == nullptr || mPlayer->GetCivilizationManager() == nullptr)
        return;
    std::vector<VHComplexUnit*> citizens;
    mPlayer->GetCivilizationManager()->GetUnitManager()->GetCitizens(citizens);
    for (VHComplexUnit* const citizen : citizens) {
        if (citizen->GetActionID() == kIdleAction && HasNoGoalsQueued(citizen)) {
            // Removal comes first, so that the citizen is not on two lists and counted twice.
            RemoveGatherer(citizen);
            AddGatherer(citizen, 0);
        }
    }
}

// Sends units from the front of the queue to the target the search returns, staying with it until
// it is full, and then searches again. It ends when nothing is found, the queue is empty or the
// allowed sends are used up. With 5 sends and a first target that fills after 3, the other 2 go to
// the next target and 5 is returned. The callers subtract the result from their open count.
template <typename Search>
long VHCPResourceManager::SendWhileRoom(std::deque<VHComplexUnit*>& idle, long sends, Search search)
{
    long sent = 0;
    // The search is handed the unit at the front, so it must not run on an empty queue.
    VHUnit* target = idle.empty() ? nullptr : search(idle.front());
    while (target != nullptr && sent < sends && !idle.empty()) {
        if (HasRoom(target)) {
            SendToGather(TakeFront(idle), target, nullptr);
            ++sent;
        } else {
            // Nothing is sent on this branch, so the queue and the count stay as they are. If the
            // same full target were accepted again, the loop would not end.
            VHUnit* const next = search(idle.front());
            // The same full target found again ends the stage.
            if (next == target)
                break;
            target = next;
        }
    }
    return sent;
}

void VHCPResourceManager::AssignGatherers()
{
    VHModMemberSlot<&VHCPResourceManager::AssignGatherersBase>::Call(sAssignGatherersSlot, this);
}

// One pass in order: read the resources, free stranded citizens, sort working gatherers into their
// kinds, collect the idle, fill the kinds that fall short and give the remaining units something
// useful to do. Each step works on the lists the earlier ones have updated, so the order cannot be
// changed freely.
void VHCPResourceManager::AssignGatherersBase()
{
    if (mPlayer == nullptr || gWorld == nullptr)
        return;
    // The forests, animals and fish are read as they stand now, so that a loaded game, which
    // does not save them, works from the same lists as the saving game.
    RefreshResources();
    // This must run before the idle are collected: the citizens it frees go back on list 0 and can
    // be given new work in this same pass.
    ReleaseStrandedGatherers();
    // 1. The sorting: unsorted gatherers that gather or hunt join their kinds' lists.
    const std::deque<VHComplexUnit*> unsorted = mGatherers[0];
    // The loop walks a copy, because RemoveGatherer and AddGatherer change the real list while it
    // runs.
    for (VHComplexUnit* const unit : unsorted) {
        const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(unit->mCurrentGoal);
        const VHUGAttackUnit* const hunt = dynamic_cast<const VHUGAttackUnit*>(unit->mCurrentGoal);
        const VHUnit* resource = gather != nullptr ? gather->GetResource() : nullptr;
        // A citizen hunting an animal has an attack goal instead of a gather goal. Its prey counts
        // as its resource only if it is of the hunted family, so a citizen fighting anything else
        // stays unsorted.
        if (resource == nullptr && hunt != nullptr) {
            const VHUnit* const prey = hunt->GetTargetUnit();
            if (prey != nullptr && prey->mUnitClass != nullptr &&
                prey->mUnitClass->mFamily == kHuntedFamily)
                resource = prey;
        }
        if (resource == nullptr)
            continue;
        const int64_t kind = resource->mResourceType;
        // Index 0 is the unsorted list itself, and a value of kKinds or above would lie outside
        // the lists.
        if (kind > 0 && kind < static_cast<int64_t>(kKinds)) {
            RemoveGatherer(unit);
            AddGatherer(unit, static_cast<long>(kind));
        }
    }
    // 2. The idle citizens and the unsorted idle boats.
    std::deque<VHComplexUnit*> idle;
    std::deque<VHComplexUnit*> boats;
    // All the lists are searched, not just the unsorted one: a citizen still listed under wood
    // whose gather goal has lost its tree counts as idle too. Fishing boats are taken from list 0
    // only, so a boat already assigned to a kind is left at its work.
    for (size_t kind = 0; kind < kKinds; ++kind) {
        for (VHComplexUnit* const unit : mGatherers[kind]) {
            // Units that are disabled or detached from the computer player's control are not given
            // orders here.
            if (unit->mDisabled || unit->mAIDetached)
                continue;
            const int64_t category = unit->mUnitClass != nullptr ? unit->mUnitClass->mCategory : 0;
            if (category == kFishingBoatCategory) {
                if (kind == 0)
                    boats.push_back(unit);
            } else if (HasNoGoalsQueued(unit) && unit->mHitPoints >= 1 && IsOnMap(unit) &&
                       (unit->mCurrentGoal == nullptr || IsGatherSearching(unit))) {
                idle.push_back(unit);
            }
        }
    }
    // The pass's report: the wanted and working gatherers of each kind and the idle ones.
    VHCPDebugOut("VHCPResourceManager::AssignGatherers  pass at %llu: wanted food %llu wood %llu "
                 "stone %llu gold %llu iron %llu, gathering %zu %zu %zu %zu %zu, idle %zu "
                 "citizens %zu boats, needs %lld %lld %lld %lld %lld\n",
                 static_cast<unsigned long long>(VHSimulation().GetGameTime()),
                 static_cast<unsigned long long>(mWantedGatherers[kFood]),
                 static_cast<unsigned long long>(mWantedGatherers[kWood]),
                 static_cast<unsigned long long>(mWantedGatherers[kStone]),
                 static_cast<unsigned long long>(mWantedGatherers[kGold]),
                 static_cast<unsigned long long>(mWantedGatherers[kIron]), mGatherers[kFood].size(),
                 mGatherers[kWood].size(), mGatherers[kStone].size(), mGatherers[kGold].size(),
                 mGatherers[kIron].size(), idle.size(), boats.size(),
                 static_cast<long long>(mNeeded[kFood]), static_cast<long long>(mNeeded[kWood]),
                 static_cast<long long>(mNeeded[kStone]), static_cast<long long>(mNeeded[kGold]),
                 static_cast<long long>(mNeeded[kIron]));
    // On an island map gatherers find minerals across the water by ferry, from the home
    // continent (any continent when the home is on none).
    const VHMap* const map = gWorld->GetMap();
    const bool islands = map != nullptr && (map->mRandomMapFlags & kIslandsMapFlag) != 0;
    // Zero stands for a home on no known continent. It turns off the separate search for citizens
    // away from home and makes the ferry step treat all idle citizens as being at home.
    uint16_t homeContinent = 0;
    if (islands && mPlayer->HasHome() && gContinentManager != nullptr) {
        const U2DPoint<long> home = mPlayer->GetHomeTile();
        homeContinent = gContinentManager->FindContinentID(home.mX, home.mY);
    }
    const bool fishing = IsFishing();
    const uint64_t now = VHSimulation().GetGameTime();
    // One fishing boat is ordered at a time, at most every 30 s, and not while many stand idle.
    const auto orderBoat = [this, &boats, now]() {
        // Both limits are checked here so that the pass can call this more than once. An order at
        // time 60000 sets the next possible one to 90000, so a second call in the same pass does
        // nothing.
        if (boats.size() > kMostIdleBoatsToOrderFor || now < mNextFishingBoatTime)
            return;
        mPlayer->GetCivilizationManager()->GetUnitManager()->RequestFishingBoats(1);
        mNextFishingBoatTime = now + kFishingBoatInterval;
    };
    // 3. The kinds that lack gatherers.
    for (long k = kFirstResource; k <= kLastResource && !idle.empty(); ++k) {
        const uint64_t size = mGatherers[k].size();
        // This guard also protects the subtraction below: the counts are unsigned, and a surplus
        // of gatherers would wrap round to a huge shortage.
        if (mWantedGatherers[k] <= size)
            continue;
        // With 10 wanted and 7 listed the shortage is 3. The size is read when this kind's turn
        // comes, so it includes units added to its list earlier in the pass.
        const uint64_t deficit = mWantedGatherers[k] - size;
        if (k == kFood && fishing)
            orderBoat();
        // Idle boats count towards this number, so it can be larger than the number of idle
        // citizens: a shortage of 12 with 5 citizens and 2 boats gives 7. For that reason the
        // stages below limit their sends by the size of the idle queue as well.
        long n = static_cast<long>(std::min<uint64_t>(deficit, idle.size() + boats.size()));
        if (n == 0 && !(k >= kStone && mPlayer->IsIslandExpansionDue()))
            continue;
        // Food is filled in order of preference: near food sources with a drop site, own farms
        // nobody works, near animals, near sources without a drop site, far sources, far animals.
        // Each stage lowers n and shortens the idle queue, so the next one handles only what is
        // left.
        if (k == kFood) {
            const auto farm = [this](bool needDropSite, bool near) {
                return [this, needDropSite, near](VHComplexUnit* first) -> VHUnit* {
                    return FindFarm(needDropSite, near, first);
                };
            };
            // Sends one citizen to each animal found. Both n and the queue are captured by
            // reference, so the stages after it see what was used.
            const auto hunt = [this, &idle, &n](bool near) {
                std::vector<VHComplexUnit*> animals;
                FindMines(static_cast<size_t>(std::min<long>(n, static_cast<long>(idle.size()))),
                          near, animals);
                for (VHComplexUnit* const animal : animals) {
                    if (idle.empty())
                        break;
                    // The citizen at the front stays there when the animal is on another
                    // continent, and the next animal is tried for the same citizen.
                    if (LandContinent(TileOf(idle.front())) != LandContinent(TileOf(animal)))
                        continue;
                    SendToGather(TakeFront(idle), animal, nullptr);
                    --n;
                }
            };
            // The limit is worked out anew at each call, since both numbers shrink from stage to
            // stage. With n at 7 and 5 citizens left it gives 5.
            const auto sends = [&idle, &n]() {
                return std::min<long>(n, static_cast<long>(idle.size()));
            };
            if (n > 0)
                n -= SendWhileRoom(idle, sends(), farm(true, true));
            if (n > 0) {
                // These farms have no users at all, so one citizen is sent to each rather than
                // filling the first.
                std::vector<VHComplexUnit*> farms;
                GetIdleFarms(static_cast<size_t>(sends()), farms);
                for (VHComplexUnit* const idleFarm : farms) {
                    if (idle.empty())
                        break;
                    SendToGather(TakeFront(idle), idleFarm, nullptr);
                    --n;
                }
            }
            if (n > 0)
                hunt(true);
            if (n > 0)
                n -= SendWhileRoom(idle, sends(), farm(false, true));
            if (n > 0)
                n -= SendWhileRoom(idle, sends(), farm(false, false));
            if (n > 0)
                hunt(false);
            // A player that fishes sends its idle boats to the fish by their docks; the others
            // build the farms they have begun.
            if (n > 0 && fishing) {
                // Asks for another boat when the idle boats cannot cover the shortage. If one was
                // already ordered at the start of this kind, the time limit turns this request
                // down.
                if (deficit > boats.size())
                    orderBoat();
                // The loop ends at the first boat that has no dock or no fish with room. The boats
                // not sent stay in the queue and are tried again one by one at the end of the
                // pass.
                for (size_t times = boats.size(); times > 0 && !boats.empty(); --times) {
                    VHComplexUnit* const dock = FindNearestDock(boats.front());
                    VHUnit* const fish = dock != nullptr ? FindFish(dock) : nullptr;
                    if (fish == nullptr)
                        break;
                    SendToGather(TakeFront(boats), fish, nullptr);
                }
            } else if (n > 0 &&
                       mPlayer->CanProduceUnitType(kFarmClass, kVHCPFirstCitizenClass, nullptr)) {
                std::vector<VHComplexUnit*> unfinished;
                GetUnfinishedFarms(static_cast<size_t>(sends()), unfinished);
                for (VHComplexUnit* const site : unfinished) {
                    if (idle.empty())
                        break;
                    // The citizen leaves the idle queue for a building goal and is not moved to
                    // the food list here, so until it starts to gather it does not count as a food
                    // gatherer through this step.
                    VHComplexUnit* const builder = TakeFront(idle);
                    builder->SetGoal(new VHUGBuildRepair(mPlayer, site, true), false, 0);
                    builder->StartAction(kBuildAction);
                    if (builder->mUnitClass != nullptr)
                        builder->mUnitClass->ActionChanged(builder);
                }
            }
        } else if (k == kWood) {
            // One tree serves the whole batch, chosen for the continent of the first citizen. The
            // batch size is passed along because a forest of a single tile is refused to large
            // batches.
            VHUnit* const tree = FindForestTarget(n, idle.front());
            for (long sent = std::min<long>(n, static_cast<long>(idle.size()));
                 tree != nullptr && sent > 0; --sent)
                SendToGather(TakeFront(idle), tree, nullptr);
        } else {
            const auto centre = [this, k](VHComplexUnit* first) -> VHUnit* {
                return FindResourceTarget(k, first, true);
            };
            // Citizens put ashore away from the home continent look for the kind where they
            // stand, each for itself, and wait behind those at home: a search from a citizen at
            // home finds nothing they can reach.
            if (islands && homeContinent != 0)
                n -= SendAwayFromHome(idle, homeContinent, k, n);
            // Citizens at home stand at the front of the queue by now, so the searches are made
            // from their position. The limit is taken after the sends above have shortened the
            // queue.
            n -= SendWhileRoom(idle, std::min<long>(n, static_cast<long>(idle.size())), centre);
            // On islands the citizens left of the home continent are ferried to the centre
            // across the water; none is left for the kinds after.
            if (islands && (n > 0 || mPlayer->IsIslandExpansionDue())) {
                VHUnit* const across = FindResourceTarget(k, nullptr, true);
                if (across != nullptr) {
                    std::vector<VHComplexUnit*> ferried;
                    std::deque<VHComplexUnit*> away;
                    for (VHComplexUnit* const unit : idle) {
                        // With no home continent everyone counts as being at home and goes on the
                        // ferry list. Otherwise only those standing on the home continent do, and
                        // the rest stay idle for the kinds that follow.
                        if (homeContinent == 0 ||
                            (gContinentManager != nullptr &&
                             gContinentManager->GetContinentID(unit) == homeContinent))
                            ferried.push_back(unit);
                        else
                            away.push_back(unit);
                    }
                    // Those away from home are not ferried back: they gather where they stand.
                    idle = away;
                    if (!ferried.empty())
                        RequestFerry(ferried, across);
                }
            }
        }
    }
    // Citizens still idle here are beyond what the wanted counts could use, or found no target for
    // them. They gather something anyway instead of standing about.
    if (!idle.empty())
        AssignIdleGatherers(idle);
    if (!boats.empty())
        AssignIdleBoats(boats);
}

// Splits the queue by continent and searches separately for each citizen away from home, up to the
// allowed sends. The queue is then rebuilt with home citizens first. For example, H1 A1 H2 A2 with
// one send, where A1 finds a target, becomes H1 H2 A2, and 1 is returned.
long VHCPResourceManager::SendAwayFromHome(std::deque<VHComplexUnit*>& idle, uint16_t homeContinent,
                                           long kind, long sends)
{
    std::deque<VHComplexUnit*> home;
    std::deque<VHComplexUnit*> away;
    for (VHComplexUnit* const unit : idle) {
        if (gContinentManager == nullptr ||
            gContinentManager->GetContinentID(unit) == homeContinent)
            home.push_back(unit);
        else
            away.push_back(unit);
    }
    long sent = 0;
    std::deque<VHComplexUnit*> waiting;
    for (VHComplexUnit* const unit : away) {
        // Once the sends are used up, the remaining citizens are not searched for at all; they
        // join those that found nothing.
        VHUnit* const target = sent < sends ? FindResourceTarget(kind, unit, true) : nullptr;
        if (target == nullptr) {
            waiting.push_back(unit);
            continue;
        }
        // The continent manager needs no test here, because without one every citizen was put on
        // the home list and this loop has nothing to do.
        VHCPDebugOut("VHCPResourceManager::SendAwayFromHome  citizen %08x on continent %u "
                     "sent to gather %ld at (%ld, %ld)\n",
                     static_cast<unsigned>(unit->mUnitID),
                     static_cast<unsigned>(gContinentManager->GetContinentID(unit)), kind,
                     static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
        SendToGather(unit, target, nullptr);
        ++sent;
    }
    // The order inside both groups is kept. Home citizens must come first because SendWhileRoom
    // searches from the front of the queue, and one fruitless search there ends its stage.
    idle = home;
    idle.insert(idle.end(), waiting.begin(), waiting.end());
    return sent;
}

// Looks through all citizens first and then resets the stranded ones to idle on list 0. It returns
// how many were freed, and 0 if there is no player or no continent manager to judge by.
long VHCPResourceManager::ReleaseStrandedGatherers()
{
    if (gContinentManager == nullptr)
        return 0;
    // A citizen whose goals lead to a resource across the water, with no load goal among them to
    // board a transport, would walk to the shore and wait there for good.
    const auto stranded = [](VHComplexUnit* unit) {
        if (unit->mDisabled || unit->mAIDetached || !IsOnMap(unit) || unit->mHitPoints < 1 ||
            unit->GetNumGoalQueues() == 0)
            return false;
        const VHUGGather* across = nullptr;
        // Returns false to stop at a load goal, which shows that a transport is planned, and true
        // to go on. It only remembers a resource across the water, since a load goal further down
        // the queue must still be able to clear the citizen.
        const auto check = [unit, &across](VHUnitGoal* goal) {
            if (goal == nullptr)
                return true;
            if (goal->IsLoadGoal())
                return false;
            const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(goal);
            VHUnit* const resource = gather != nullptr ? gather->GetResource() : nullptr;
            // The continents as the sending compares them (`SendToGather`).
            if (resource != nullptr && resource->mIsValid &&
                gContinentManager->GetContinentID(resource) !=
                    gContinentManager->GetContinentID(unit))
                across = gather;
            return true;
        };
        // The current goal is held apart from the queue, so it is examined on its own before the
        // queued ones.
        if (!check(unit->mCurrentGoal))
            return false;
        for (VHUnitGoal* const goal : unit->GetQueueGoals(0)) {
            if (!check(goal))
                return false;
        }
        return across != nullptr;
    };
    // Every citizen of the player, in the unit manager's order: one left behind by a ferry may
    // be on none of the gatherer lists.
    if (mPlayer == nullptr || mPlayer->GetCivilizationManager() == nullptr)
        return 0;
    std::vector<VHComplexUnit*> citizens;
    mPlayer->GetCivilizationManager()->GetUnitManager()->GetCitizens(citizens);
    std::vector<VHComplexUnit*> released;
    for (VHComplexUnit* const unit : citizens) {
        if (stranded(unit))
            released.push_back(unit);
    }
    for (VHComplexUnit* const unit : released) {
        VHCPDebugOut("VHCPResourceManager::ReleaseStrandedGatherers  citizen %08x at (%ld, %ld) "
                     "cannot reach its resource across the water: idle again\n",
                     static_cast<unsigned>(unit->mUnitID), static_cast<long>(unit->mTileX),
                     static_cast<long>(unit->mTileY));
        unit->ClearGoalQueue(0);
        // The default action matters for what follows: SendToGather gives a fresh gather goal only
        // to a unit in this action, and KeepIdle drops units in any other.
        unit->StartAction(kIdleAction);
        if (unit->mUnitClass != nullptr)
            unit->mUnitClass->ActionChanged(unit);
        // Back on the unsorted list, the citizen no longer counts as working for the kind it could
        // not reach.
        RemoveGatherer(unit);
        AddGatherer(unit, 0);
    }
    return static_cast<long>(released.size());
}

// Works without the wanted counts. Each citizen takes the first target found among gold, iron and
// stone, in that order, and wood only if none of them has one. Citizens that gained an action
// during the pass are dropped first.
void VHCPResourceManager::AssignIdleGatherers(std::deque<VHComplexUnit*>& idle)
{
    KeepIdle(idle);
    for (VHComplexUnit* const unit : idle) {
        VHUnit* target = nullptr;
        for (const long kind : {kGold, kIron, kStone}) {
            if (target == nullptr)
                target = FindResourceTarget(kind, unit, false);
        }
        if (target == nullptr)
            target = FindForestTarget(1, unit);
        if (target != nullptr)
            SendToGather(unit, target, nullptr);
    }
}

// Owning at least one dock is the whole test; boats and fish are not looked at.
bool VHCPResourceManager::IsFishing() const
{
    if (mPlayer == nullptr)
        return false;
    VHUnitList docks;
    VHGetPlayerUnitsOfType(kDockClass, static_cast<long>(mPlayer->mPlayerNumber), docks);
    return !docks.empty();
}

// Sends each boat to a fish chosen from its own nearest dock. A boat without a dock, or for which
// no fish has room, is left where it is.
void VHCPResourceManager::AssignIdleBoats(std::deque<VHComplexUnit*>& boats)
{
    KeepIdle(boats);
    for (VHComplexUnit* const boat : boats) {
        VHComplexUnit* const dock = FindNearestDock(boat);
        VHUnit* const fish = dock != nullptr ? FindFish(dock) : nullptr;
        if (fish != nullptr)
            SendToGather(boat, fish, nullptr);
    }
}

VHUnit* VHCPResourceManager::FindForestTarget(long count, VHComplexUnit* unit)
{
    return VHModMemberSlot<&VHCPResourceManager::FindForestTargetBase>::Call(sFindForestTargetSlot,
                                                                             this, count, unit);
}

// Goes through the forests in the order RefreshResources left them, nearest first, and returns a
// wood unit from the forest tile closest to the home. If that tile holds no wood unit, the next
// forest is tried.
VHUnit* VHCPResourceManager::FindForestTargetBase(long count, VHComplexUnit* unit)
{
    if (mPlayer == nullptr || !mPlayer->HasHome() || mForests.empty() ||
        gContinentManager == nullptr || gWorld == nullptr || gWorld->GetMap() == nullptr)
        return nullptr;
    const U2DPoint<long> home = mPlayer->GetHomeTile();
    // With a unit given, only forests on its continent count; with null, a forest on any continent
    // is accepted.
    const uint16_t continent = unit != nullptr ? gContinentManager->GetContinentID(unit) : 0;
    const std::vector<VHAIForest*>& table = gContinentManager->mForests;
    for (const uint16_t id : mForests) {
        // The list holds ids rather than pointers, so each one is checked against the table's size
        // and for an empty entry before use.
        VHAIForest* const forest = id < table.size() ? table[id] : nullptr;
        if (forest == nullptr || (unit != nullptr && forest->mContinentID != continent))
            continue;
        // A forest of one tile is accepted for up to 7 gatherers and passed over for 8; one with
        // two tiles or more takes a batch of any size.
        const unsigned long tiles = forest->mTiles.GetCount();
        if (tiles == 0 || (tiles == 1 && count > kLargestBatchForOneTree))
            continue;
        const VHTile* const tile =
            gWorld->GetMap()->GetTileAtLocation(forest->GetClosestPoint(home));
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            VHUnit* const tree = node->mUnit;
            if (tree != nullptr && tree->mUnitClass != nullptr &&
                tree->mUnitClass->mResourceType == kWood)
                return tree;
        }
    }
    return nullptr;
}

VHUnit* VHCPResourceManager::FindFarm(bool needDropSite, bool near, VHComplexUnit* unit)
{
    return VHModMemberSlot<&VHCPResourceManager::FindFarmBase>::Call(sFindFarmSlot, this,
                                                                     needDropSite, near, unit);
}

// Returns the first food source among the player's resource centers that passes the tests. It
// looks for units of the food source class, not for farms the player has built; those come from
// GetIdleFarms and GetUnfinishedFarms. The centers are tried in their stored order, so the result
// is not necessarily the nearest.
VHUnit* VHCPResourceManager::FindFarmBase(bool needDropSite, bool near, VHComplexUnit* unit)
{
    if (mPlayer == nullptr || gWorld == nullptr || mPlayer->mResourceCenters.empty() ||
        (near && !mPlayer->HasHome()))
        return nullptr;
    const double radius = static_cast<double>(mPlayer->mTuning.mDropOffDistance);
    // The drop-off distance is scaled for the search: a distance of 10 gives a reach of 20 tiles
    // when near is set and 60 otherwise.
    const double reach = (near ? 2.0 : 6.0) * radius;
    const U2DPoint<long> home = mPlayer->GetHomeTile();
    const VHMap* const map = gWorld->GetMap();
    const VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    const VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        VHUnit* const candidate = center != nullptr ? center->FindResourceUnit(kFood) : nullptr;
        if (candidate == nullptr || candidate->mUnitClass == nullptr ||
            candidate->mUnitClass->mUnitType != kFoodSourceClass)
            continue;
        const U2DPoint<long> tile = TileOf(candidate);
        // With a citizen given, the source must be on the citizen's land continent; without one,
        // it must share the home's continent.
        if (gContinentManager != nullptr) {
            const bool same = unit != nullptr
                                  ? LandContinent(TileOf(unit)) == LandContinent(tile)
                                  : gContinentManager->FindContinentID(home.mX, home.mY) ==
                                        gContinentManager->FindContinentID(tile.mX, tile.mY);
            if (!same)
                continue;
        }
        const VHTile* const place = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
        // A candidate on a tile the player cannot see ends the whole search with null, whereas the
        // other failed tests move on to the next center.
        if (place == nullptr || !place->IsVisibleTo(mPlayer))
            return nullptr;
        if (!HasRoom(candidate) || candidate->mResourceAmount < 1 ||
            place->mTerrainType == kDeepWaterTerrain ||
            (needDropSite && center->GetDropSite() == nullptr) ||
            (builder != nullptr && builder->HasEnemyNear(tile.mX, tile.mY)))
            continue;
        // The range is measured from the home, not from the citizen, and the limit itself is
        // outside: with a reach of 20, a squared distance of 399 passes and 400 does not.
        if (static_cast<double>(TileDistanceSquared(candidate, home)) < reach * reach)
            return candidate;
    }
    return nullptr;
}

namespace {

// The player's farms in the unit manager's registry order that pass the test, up to count.
template <typename Test>
void ListFarms(const VHComputerPlayer* player, size_t count, std::vector<VHComplexUnit*>& out,
               Test test)
{
    // The output is emptied first, so the caller gets an empty list rather than old entries when
    // there is no player, no civilization manager or no farm registered. A count of 0 gives an
    // empty list too.
    out.clear();
    const VHCPCivilizationManager* const civilization =
        player != nullptr ? player->GetCivilizationManager() : nullptr;
    const std::deque<VHComplexUnit*>* const farms =
        civilization != nullptr ? civilization->GetUnitManager()->GetUnits(kFarmClass) : nullptr;
    if (farms == nullptr)
        return;
    for (VHComplexUnit* const farm : *farms) {
        if (out.size() >= count)
            break;
        if (test(farm))
            out.push_back(farm);
    }
}

} // namespace

void VHCPResourceManager::GetIdleFarms(size_t count, std::vector<VHComplexUnit*>& out) const
{
    ListFarms(mPlayer, count, out, [](VHComplexUnit* farm) {
        // An unfinished farm is turned down here, and a finished one is accepted when there is no
        // world to ask about its users.
        if (!farm->mIsComplete || gWorld == nullptr)
            return farm->mIsComplete;
        // A farm without an entry in the user table counts the same as one with zero users.
        const auto users = gWorld->mResourceUsers.find(farm);
        return users == gWorld->mResourceUsers.end() || users->second == 0;
    });
}

void VHCPResourceManager::GetUnfinishedFarms(size_t count, std::vector<VHComplexUnit*>& out) const
{
    VHModMemberSlot<&VHCPResourceManager::GetUnfinishedFarmsBase>::Call(sGetUnfinishedFarmsSlot,
                                                                        this, count, out);
}

void VHCPResourceManager::GetUnfinishedFarmsBase(size_t count,
                                                 std::vector<VHComplexUnit*>& out) const
{
    ListFarms(mPlayer, count, out, [](const VHComplexUnit* farm) { return !farm->mIsComplete; });
}

void VHCPResourceManager::FindMines(size_t count, bool near, std::vector<VHComplexUnit*>& out)
{
    VHModMemberSlot<&VHCPResourceManager::FindMinesBase>::Call(sFindMinesSlot, this, count, near,
                                                               out);
}

// Fills the list with animals to hunt, up to count. They keep the order of mAnimals, so those
// nearest the home come first. An animal must be on the home continent if there is a home, alive,
// with food left, away from enemies and within reach of a town center.
void VHCPResourceManager::FindMinesBase(size_t count, bool near, std::vector<VHComplexUnit*>& out)
{
    out.clear();
    if (mPlayer == nullptr)
        return;
    const float radius = static_cast<float>(mPlayer->mTuning.mDropOffDistance);
    // The same scaling as in FindFarmBase, but measured from the town center nearest to the animal
    // instead of from the home tile.
    const float reach = (near ? 2.0f : 6.0f) * radius;
    const float limit = reach * reach;
    const bool home = mPlayer->HasHome();
    const U2DPoint<long> tile = mPlayer->GetHomeTile();
    const uint16_t homeContinent = home && gContinentManager != nullptr
                                       ? gContinentManager->FindContinentID(tile.mX, tile.mY)
                                       : 0;
    const VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    const VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    // The animal list is not changed here, so one that fails now is considered again at the next
    // call.
    for (VHComplexUnit* const animal : mAnimals) {
        if (out.size() >= count)
            break;
        if (home && gContinentManager != nullptr &&
            gContinentManager->FindContinentID(static_cast<long>(animal->mTileX),
                                               static_cast<long>(animal->mTileY)) != homeContinent)
            continue;
        if (!IsAlive(animal) || animal->mResourceAmount < 1 ||
            (builder != nullptr && builder->HasEnemyNear(static_cast<long>(animal->mTileX),
                                                         static_cast<long>(animal->mTileY))))
            continue;
        // Without any town center no animal qualifies, since there is nothing to measure its range
        // from.
        const VHComplexUnit* const town = FindNearestTownCenter(animal);
        if (town == nullptr)
            continue;
        GE3DPoint a;
        GE3DPoint b;
        town->GetPosition(a);
        animal->GetPosition(b);
        // The nearest center was picked by tiles, but the range is tested on the exact positions,
        // again with squared values and the limit itself left out.
        const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
        const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
        if (dx * dx + dy * dy < static_cast<double>(limit))
            out.push_back(animal);
    }
}

namespace {

// The player's nearest unit of the classes to the unit's tile (the classes in the order given,
// then by distance; equal distances by unit id).
VHComplexUnit* NearestOfClasses(const VHPlayer* player, const VHUnit* unit,
                                std::initializer_list<long> classes)
{
    if (player == nullptr || unit == nullptr)
        return nullptr;
    VHUnitList units;
    for (const long type : classes)
        VHGetPlayerUnitsOfType(type, static_cast<long>(player->mPlayerNumber), units);
    // One sort covers the units of all the classes, so a nearer unit of the last class beats a
    // farther one of the first.
    SortNearest(units, TileOf(unit));
    return units.empty() ? nullptr : units.front()->GetComplexUnit();
}

} // namespace

VHComplexUnit* VHCPResourceManager::FindNearestTownCenter(const VHUnit* unit) const
{
    return NearestOfClasses(mPlayer, unit,
                            {kTownCenterClasses[0], kTownCenterClasses[1], kTownCenterClasses[2]});
}

VHComplexUnit* VHCPResourceManager::FindNearestDock(const VHUnit* unit) const
{
    return NearestOfClasses(mPlayer, unit, {kDockClass});
}

// Returns the nearest fish to the dock that has room, in two rounds: first only fish away from all
// own docks, then any. Fish close to a dock are thus kept until the others are full or used up.
VHUnit* VHCPResourceManager::FindFish(const VHUnit* dock)
{
    if (dock == nullptr || mPlayer == nullptr || gWorld == nullptr)
        return nullptr;
    // The sorted order is kept between calls and holds only for the dock tile it was made for.
    // Boats of the same dock share one sort; a boat of another dock, or a rebuilt list, brings a
    // new one.
    if (mSortFishEachCall || !mFishSorted || mFishSortedAt != TileOf(dock)) {
        SortNearest(mFish, TileOf(dock));
        mFishSorted = true;
        mFishSortedAt = TileOf(dock);
    }
    // A negative setting is raised to 0 before the cast, since it would otherwise become an
    // enormous unsigned limit. At 0 no fish has room and the search returns null.
    const uint64_t limit =
        static_cast<uint64_t>(std::max<int64_t>(mPlayer->mMaxGatherersPerResource, 0));
    const auto hasRoom = [&limit](VHUnit* fish) {
        const auto found = gWorld->mResourceUsers.find(fish);
        return fish->mResourceAmount >= 1 &&
               (found != gWorld->mResourceUsers.end() ? found->second : 0) < limit;
    };
    VHUnitList docks;
    VHGetPlayerUnitsOfType(kDockClass, static_cast<long>(mPlayer->mPlayerNumber), docks);
    for (VHUnit* const fish : mFish) {
        if (!hasRoom(fish))
            continue;
        // The edge counts as near: a fish 8 tiles straight from a dock gives 64 and waits for the
        // second round, while one at 8 and 1 gives 65 and is taken in the first.
        const bool byDock = std::any_of(docks.begin(), docks.end(), [fish](const VHUnit* d) {
            return static_cast<float>(TileDistanceSquared(fish, TileOf(d))) <=
                   kDockFishDistanceSquared;
        });
        if (!byDock)
            return fish;
    }
    for (VHUnit* const fish : mFish) {
        if (hasRoom(fish))
            return fish;
    }
    return nullptr;
}

void VHCPResourceManager::SendToGather(VHComplexUnit* unit, VHUnit* resource, VHUnit* storage)
{
    VHModMemberSlot<&VHCPResourceManager::SendToGatherBase>::Call(sSendToGatherSlot, this, unit,
                                                                  resource, storage);
}

// An idle unit gets a new gather goal; a busy one has its existing gather goal pointed at the new
// resource. In both cases the unit then sets off and moves to the list of the new kind, which
// keeps the working counts in step with the orders given.
void VHCPResourceManager::SendToGatherBase(VHComplexUnit* unit, VHUnit* resource, VHUnit* storage)
{
    if (unit == nullptr || resource == nullptr)
        return;
    // A resource on another continent leaves the unit wholly unchanged, lists included. Such trips
    // are arranged through RequestFerry instead.
    if (gContinentManager != nullptr &&
        gContinentManager->GetContinentID(unit) != gContinentManager->GetContinentID(resource))
        return;
    const int64_t kind = resource->mResourceType;
    if (unit->GetActionID() == kIdleAction) {
        // A unit carries one kind at a time, so a load of another kind is dropped; food in hand is
        // lost when the new target is wood. A load of the same kind is kept and added to.
        if (kind != unit->mResourceType)
            unit->mResourceAmount = 0;
        unit->ClearGoalQueue(0);
        VHUnitGoal* const goal = new VHUGGather(resource, storage, true);
        unit->SetGoal(goal, false, 0);
        // The goal starts its cycle at once, as an order's does: one only queued leaves the
        // citizen idle with a path to nowhere.
        goal->Start(unit);
    } else {
        // The goal object is reused here, so the goals queued behind it stay in place, unlike in
        // the idle case, which clears the queue.
        VHUGGather* const gather = dynamic_cast<VHUGGather*>(unit->mCurrentGoal);
        if (unit->IsGathering()) {
            unit->mResourceAmount = 0;
        } else {
            if (gather == nullptr)
                return;
            if (kind != unit->mResourceType)
                unit->mResourceAmount = 0;
        }
        if (gather == nullptr)
            return;
        // The unit lets go of its old resource before the goal is given the new one and its
        // storage.
        unit->SetGatheredResource(nullptr);
        gather->SetResource(resource);
        gather->SetStorage(storage);
    }
    // The kind is stored only now because the tests above compare the new kind with the old one to
    // decide about the load.
    unit->mResourceType = kind;
    unit->StartAction(kVHActionMoveToWaitingArea);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
    // Leaving the old list before joining the new one keeps the unit from being counted for two
    // kinds. The next shortage worked out from these lists then includes this order.
    RemoveGatherer(unit);
    AddGatherer(unit, static_cast<long>(kind));
}
