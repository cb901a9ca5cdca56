// Production, research and the built state of complex units: the production queue with payment
// and refunds, the current production item and its timer, the built state of a unit and its
// linked parts, growth and scaled models, the citizens' build targets and the gatherers' resources.
#include <algorithm>
#include <cmath>

#include "ESVerify.h"
#include "UShutdown.h"
#include "VHComplexUnit.h"
#include "VHDataPreLoading.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHMiniMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGGather.h"
#include "VHUUGathering.h"
#include "VHUUResearch.h"
#include "VHUUUnitValues.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

namespace {

// Runs a complex unit's production from order to current item, plus the counted links to its
// parts, build sites and resources. A cost is paid when an entry joins mProductionQueue, so code
// that drops an entry has to give back the cost and undo the node's queueable flag and the owner's
// mHeroesInProduction. StartProduction moves the front entry into mProductionItem through
// PlayEffect, which also swaps the media, and sets mTimeLeft; ContinueProduction calls it once
// that timer is 0. SetBuilt gates all this, since an incomplete unit starts nothing. Pointers to
// other units are held by reference count, so storing and clearing them must stay paired.
typedef void (*StartProductionFunction)(VHComplexUnit*);
// Has to match the signature of ReplaceResearchBody, because the call site names this type by hand
// when it fetches the function to run.
typedef void (*ReplaceResearchFunction)(VHComplexUnit*, long, long);
// Registered during static initialisation under a string key. StartProduction calls whatever
// function this entry holds, so game code should go through the member function and not call the
// body directly.
VHModOverridable* const sStartProduction =
    gVHModOverridables.Add("VHComplexUnit::StartProduction", kVHOverridableSimulation,
                           &VHComplexUnit::StartProductionBody);
VHModOverridable* const sReplaceResearch =
    gVHModOverridables.Add("VHComplexUnit::ReplaceResearch", kVHOverridableSimulation,
                           &VHComplexUnit::ReplaceResearchBody);

// Classes of this AI kind are heroes.
constexpr int64_t kHeroAIKind = 27;
// A technology of this kind keeps its queueable flag while queued.
constexpr long kKeepsQueueableKind = 3;
// Unit type 32 is produced as the class of row 480 half of the time.
constexpr int64_t kAlternatingUnitType = 32;
// An index into gUnitClassTable, so it is checked against the table size and for an empty slot
// before use.
constexpr unsigned long kAlternateClassRow = 480;
// Air traffic of this category needs no room at the controller.
constexpr int64_t kCategoryWithoutTraffic = 21;
// Completed units of these types replant their farms.
constexpr int64_t kFarmTendingTypes[] = {698, 52};
constexpr float kMinimumCollisionRadius = 0.05f;

// Null when the unit has no owner, the owner has no tree or the tree returns none for the id, so
// callers can pass the result straight to ProducesUnit and ProducesHero, which accept null.
VHTechTreeNode* FindNode(const VHComplexUnit* unit, long id)
{
    VHPlayer* const player = unit->mPlayer;
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    return tree != nullptr ? tree->Get(id) : nullptr;
}

// The unit class a node produces (a class index of at least 1), else null.
VHUnitClass* ProducedClass(const VHTechTreeNode* node)
{
    const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
    if (data == nullptr || !data->mMakesUnit || data->mUnitClass < 1 ||
        static_cast<unsigned long>(data->mUnitClass) >= gUnitClassTableSize)
        return nullptr;
    // The slot itself may be null. A node that makes a unit but has an empty slot is then handled
    // like a technology by the callers below.
    return gUnitClassTable[data->mUnitClass];
}

bool ProducesUnit(const VHTechTreeNode* node)
{
    return ProducedClass(node) != nullptr;
}

bool ProducesHero(const VHTechTreeNode* node)
{
    const VHUnitClass* const produced = ProducedClass(node);
    return produced != nullptr && produced->mAIKind == kHeroAIKind;
}

// Gives -1 for a unit without a class, so payment and refund calls still get a defined value.
long UnitType(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mUnitType) : -1;
}

// Stops at 0, so releasing a hero that is no longer counted cannot make the number negative.
void LowerHeroesInProduction(VHPlayer* player)
{
    if (player != nullptr && player->mHeroesInProduction > 0)
        --player->mHeroesInProduction;
}

// A dropped entry's node: queueable again, a hero no longer in production, the cost given back.
void ReleaseEntryNode(VHComplexUnit* unit, VHTechTreeNode* node, bool refund)
{
    if (node == nullptr)
        return;
    node->mQueueable = 1;
    if (ProducesHero(node))
        LowerHeroesInProduction(unit->mPlayer);
    // The full factor 1.0 mirrors the Pay call in QueueResearch. Callers must drop the entry from
    // the queue as well, or the same cost could be refunded twice.
    if (refund && unit->mPlayer != nullptr)
        unit->mPlayer->RefundTechnology(node, UnitType(unit), 1.0f);
}

// The owner's build-time factor of a class (the upgrade's first factor), 1.0 without an upgrade.
float BuildTimeFactor(const VHPlayer* player, const VHUnitClass* unitClass)
{
    const VHUnitClassUpgrade* const upgrade =
        player != nullptr && unitClass != nullptr
            ? player->GetUnitClassUpgrade(static_cast<long>(unitClass->mUnitType))
            : nullptr;
    return upgrade != nullptr ? upgrade->mUpgradeFactor1 : 1.0f;
}

int64_t RoundToNearest(double value)
{
    // nearbyint follows the current rounding mode; in the default mode halves go to the even
    // number, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

// Player number 0 is excluded here, so its units become complete without the airport, completion,
// farm and button steps in SetBuilt.
bool IsGamePlayer(const VHPlayer* player)
{
    return player != nullptr && player->mPlayerNumber != 0;
}

} // namespace

// Refuses silently when the node or owner is missing, the cost is too high or the node is already
// taken. Nothing is changed before the last check has passed, so a refusal leaves the queue, the
// hero count and the resources as they were.
void VHComplexUnit::QueueResearch(long id, bool atFront)
{
    VHTechTreeNode* const node = FindNode(this, id);
    VHPlayer* const player = mPlayer;
    if (node == nullptr || player == nullptr || !player->CanAfford(node, UnitType(this), 1) ||
        node->mQueueable == 0)
        return;
    const bool hero = ProducesHero(node);
    // The limit does not apply in deathmatch. Elsewhere a player with mMaxHeroes of 2 and a
    // GetHeroCount result of 2 is turned away before paying.
    if (hero && !VHGameLayer().IsDeathmatch() &&
        player->GetHeroCount(true, true) >= player->mMaxHeroes)
        return;
    VHProductionEntry entry;
    entry.mID = id;
    entry.mFlag = static_cast<uint8_t>(player->mJITManufacturing);
    if (atFront)
        mProductionQueue.insert(mProductionQueue.begin(), entry);
    else
        mProductionQueue.push_back(entry);
    // Counted from the moment of queueing and kept while the hero is the current item.
    // ReleaseEntryNode lowers it for a dropped entry, PlayEffect when the current item is switched
    // away.
    if (hero)
        ++player->mHeroesInProduction;
    player->Pay(node, UnitType(this), 1.0f);
    // Units may be queued repeatedly, so their nodes stay queueable. A technology is blocked until
    // its entry is released, which keeps a second building from paying for the same research.
    if (!ProducesUnit(node) && node->GetKind() != kKeepsQueueableKind) {
        node->mQueueable = 0;
        VHPresentation().UpdateJITManufacturing();
    }
    if (VHModHandles(kVHModEventResearchQueued))
        VHMod().AnnounceResearchQueued(this, id);
}

void VHComplexUnit::StartProduction()
{
    sStartProduction->Get<StartProductionFunction>()(this);
}

// Turns the front entry into the current item. An entry that is unavailable is discarded, while
// one that merely cannot be produced yet stays at the front and is tried again on a later call.
void VHComplexUnit::StartProductionBody(VHComplexUnit* unit)
{
    VHComplexUnit& u = *unit;
    VHPlayer* const player = u.mPlayer;
    if (!u.mIsComplete || u.mProductionQueue.empty() || player == nullptr)
        return;
    // Entries whose nodes are no longer available are dropped with a refund.
    VHTechTreeNode* node = FindNode(unit, static_cast<long>(u.mProductionQueue.front().mID));
    while (node == nullptr || !node->GetIsAvailable()) {
        // The entry is popped before its node is released, so each pass shortens the queue and the
        // loop ends even when no node is found for the id.
        u.PopProductionQueue();
        if (node != nullptr) {
            // The hero it held in production is released with the refund.
            ReleaseEntryNode(unit, node, true);
            if (!ProducesUnit(node))
                VHPresentation().UpdateJITManufacturing();
        }
        if (u.mProductionQueue.empty())
            return;
        node = FindNode(unit, static_cast<long>(u.mProductionQueue.front().mID));
    }
    long id = static_cast<long>(u.mProductionQueue.front().mID);
    // No refund here: the entry is kept and waits until the player can produce it.
    if (!player->CanProduce(id, UnitType(unit), 1, false, 2, nullptr))
        return;
    VHUnitClass* const produced = ProducedClass(node);
    float factor = 1.0f;
    if (produced != nullptr) {
        factor = BuildTimeFactor(player, produced);
        // Traffic room is asked for before anything is changed, so a full controller simply delays
        // the aircraft with its entry still paid and queued.
        if (produced->mAirTrafficType != 0 && produced->mCategory != kCategoryWithoutTraffic &&
            !VHSimulation().HasAirTrafficRoom(player, static_cast<long>(produced->mAirTrafficType),
                                              static_cast<long>(produced->mTransportSize)))
            return;
        // The type is tested first, so a random number is drawn only for this type and other units
        // leave the simulation's random sequence alone. The alternate replaces just the id; the
        // factor and build time still come from the queued node.
        if (produced->mUnitType == kAlternatingUnitType && VHSimulation().GetRandom() >= 0.5 &&
            kAlternateClassRow < gUnitClassTableSize &&
            gUnitClassTable[kAlternateClassRow] != nullptr) {
            const long alternate =
                static_cast<long>(gUnitClassTable[kAlternateClassRow]->mTechnology);
            const VHTechTreeNode* const other = FindNode(unit, alternate);
            if (other != nullptr && other->GetIsAvailable())
                id = alternate;
        }
    }
    // Must precede the pop, and id is a copy, so the value survives the removal of the entry.
    u.PlayEffect(id);
    // An instant build takes 1 and not 0, because ContinueProduction reads 0 as idle and would
    // start the next entry. Otherwise a build time of 50 with a factor of 0.8 gives 40.
    u.mTimeLeft = player->mInstantBuild ? 1
                                        : RoundToNearest(static_cast<double>(factor) *
                                                         static_cast<double>(node->GetBuildTime()));
    if (produced == nullptr)
        VHPresentation().UpdateJITManufacturing();
    u.PopProductionQueue();
}

void VHComplexUnit::ContinueProduction()
{
    if (mTimeLeft == 0 && !mProductionQueue.empty())
        StartProduction();
}

// Switches the current item and its media together. The old item's hero leaves the production
// count here, whether it was finished or cancelled, so a caller that has already lowered the count
// must restore it, as ToggleJITManufacturing does.
void VHComplexUnit::PlayEffect(int64_t productionItem)
{
    VHPlayer* const player = mPlayer;
    const long playerIndex = player != nullptr ? static_cast<long>(player->mPlayerNumber) : 0;
    if (mProductionItem != kVHNoProductionItem) {
        VHTechTreeNode* const node = FindNode(this, static_cast<long>(mProductionItem));
        if (ProducesHero(node))
            LowerHeroesInProduction(player);
        // While the world is being cleared the media are unloaded at once; during play the work is
        // posted to the preloader instead.
        if (gWorldClearing) {
            if (node != nullptr)
                node->UnloadMedia(player);
        } else if (gDataPreLoading != nullptr) {
            gDataPreLoading->PostUnloadTechnology(playerIndex, static_cast<long>(mProductionItem));
        }
    }
    mProductionItem = productionItem;
    if (productionItem != kVHNoProductionItem && gDataPreLoading != nullptr)
        gDataPreLoading->PostLoadTechnology(playerIndex, static_cast<long>(productionItem));
}

void VHComplexUnit::PopProductionQueue()
{
    // The check reports an empty queue, and the test after it keeps erase from running on one,
    // which would be undefined behaviour.
    ES_VERIFY(!mProductionQueue.empty());
    if (!mProductionQueue.empty())
        mProductionQueue.erase(mProductionQueue.begin());
}

bool VHComplexUnit::IsResearchQueued(long id) const
{
    for (const VHProductionEntry& entry : mProductionQueue) {
        // Compares ids exactly and looks at waiting entries only; the current item is not
        // considered.
        if (entry.mID == id)
            return true;
    }
    return false;
}

// With all at 0 a single entry goes, the one nearest the front: removing 5 from 5, 7, 5 leaves 7,
// 5 and the current item untouched. The current item is cancelled only if nothing in the queue
// matched, or if all is set.
void VHComplexUnit::RemoveResearch(long id, long all)
{
    std::vector<VHProductionEntry> kept;
    kept.reserve(mProductionQueue.size());
    bool dropped = false;
    std::vector<int64_t> cancelled;
    for (const VHProductionEntry& entry : mProductionQueue) {
        if ((all != 0 || !dropped) && VHIsSameResearch(static_cast<long>(entry.mID), id)) {
            dropped = true;
            ReleaseEntryNode(this, FindNode(this, static_cast<long>(entry.mID)), true);
            cancelled.push_back(entry.mID);
        } else {
            kept.push_back(entry);
        }
    }
    // The new queue is in place before the mod hears of the cancellations, so a handler that looks
    // at the unit sees the shortened queue.
    mProductionQueue.swap(kept);
    if (VHModHandles(kVHModEventResearchCancelled)) {
        for (const int64_t cancelledID : cancelled)
            VHMod().AnnounceResearchCancelled(this, static_cast<long>(cancelledID));
    }
    if (all == 0 && dropped)
        return;
    // Cancelling the current item this way is limited to land buildings; for other units only the
    // queue is affected.
    if (mUnitClass != nullptr && mUnitClass->IsLandBuilding() &&
        mProductionItem != kVHNoProductionItem &&
        VHIsSameResearch(static_cast<long>(mProductionItem), id))
        ToggleJITManufacturing();
}

void VHComplexUnit::ReplaceResearch(long oldID, long newID)
{
    sReplaceResearch->Get<ReplaceResearchFunction>()(this, oldID, newID);
}

// Exchanges ids without payment or refund. When the current item becomes another item the time
// already counted down is kept; the timer is reset only when the item is taken away.
void VHComplexUnit::ReplaceResearchBody(VHComplexUnit* unit, long oldID, long newID)
{
    VHComplexUnit& u = *unit;
    if (u.mProductionItem == oldID) {
        u.PlayEffect(newID);
        if (newID == kVHNoProductionItem)
            u.mTimeLeft = 0;
    }
    // Walks from the back, because erasing an entry shifts those behind it, and these have already
    // been visited.
    for (size_t i = u.mProductionQueue.size(); i-- > 0;) {
        if (u.mProductionQueue[i].mID != oldID)
            continue;
        if (newID == kVHNoProductionItem)
            u.mProductionQueue.erase(u.mProductionQueue.begin() + static_cast<long>(i));
        else
            u.mProductionQueue[i].mID = newID;
    }
}

// Refunds the waiting entries and leaves the current item and its timer alone. KillBody calls this
// for a dying unit unless b2 is set.
void VHComplexUnit::CancelQueuedProduction()
{
    while (!mProductionQueue.empty()) {
        // Copied before the erase, which destroys the entry it is read from.
        const long id = static_cast<long>(mProductionQueue.front().mID);
        mProductionQueue.erase(mProductionQueue.begin());
        ReleaseEntryNode(this, FindNode(this, id), true);
    }
}

// Empties the queue from the back with refunds. The current item gets no refund: its technology
// becomes queueable again and its hero leaves the count, while mProductionItem and mTimeLeft keep
// their values.
void VHComplexUnit::UpdateJITManufacturing()
{
    bool technologyReleased = false;
    if (mProductionItem != kVHNoProductionItem) {
        VHTechTreeNode* const node = FindNode(this, static_cast<long>(mProductionItem));
        if (node != nullptr && !ProducesUnit(node)) {
            node->mQueueable = 1;
            technologyReleased = true;
        }
        if (ProducesHero(node))
            LowerHeroesInProduction(mPlayer);
    }
    while (!mProductionQueue.empty()) {
        const long id = static_cast<long>(mProductionQueue.back().mID);
        mProductionQueue.pop_back();
        VHTechTreeNode* const node = FindNode(this, id);
        if (node != nullptr && !ProducesUnit(node))
            technologyReleased = true;
        ReleaseEntryNode(this, node, true);
    }
    // The presentation is told once after the loop, not per entry, and is left alone during
    // shutdown.
    if (technologyReleased && !UShutdownInProgress())
        VHPresentation().UpdateJITManufacturing();
}

// Cancels the current item with a full refund and leaves the queue as it is. With the timer back
// at 0, the next ContinueProduction call can start the front entry.
void VHComplexUnit::ToggleJITManufacturing()
{
    if (mProductionItem == kVHNoProductionItem)
        return;
    ReleaseEntryNode(this, FindNode(this, static_cast<long>(mProductionItem)), true);
    // The hero count went down with the refund; the switch to no item must not lower it again.
    const int64_t heroes = mPlayer != nullptr ? mPlayer->mHeroesInProduction : 0;
    PlayEffect(kVHNoProductionItem);
    if (mPlayer != nullptr)
        mPlayer->mHeroesInProduction = heroes;
    mTimeLeft = 0;
}

// Built state and parts.

void VHComplexUnit::SetBuilt(long built, long updateSight, long loadButtons)
{
    // Starts at this unit and follows mNextPart, so parts that lead to this unit are not reached.
    // Call it on the first part to cover the whole chain.
    for (VHComplexUnit* unit = this; unit != nullptr; unit = unit->mNextPart) {
        VHComplexUnit& u = *unit;
        VHUnitClass* const unitClass = u.mUnitClass;
        if (built == 0 || u.mIsComplete) {
            u.mIsComplete = built != 0;
        } else {
            // Has to run before mIsComplete changes: the sight code picks footprint or full circle
            // by that flag. Switching the flag first would remove a circle that was never added
            // and leave the footprint's tile counts raised.
            if (updateSight != 0 && unitClass != nullptr && unitClass->IsLandBuilding())
                u.SightOff(static_cast<unsigned long>(u.mTileX),
                           static_cast<unsigned long>(u.mTileY));
            u.mIsComplete = true;
            if (updateSight != 0)
                u.SightOn(static_cast<unsigned long>(u.mTileX),
                          static_cast<unsigned long>(u.mTileY));
            VHPlayer* const owner = u.mPlayer;
            if (IsGamePlayer(owner)) {
                if (unitClass != nullptr && unitClass->IsAirBase())
                    VHSimulation().AddAirport(unit, static_cast<long>(unitClass->mAirTrafficType));
                // Reached only on the change from incomplete to complete, so a repeated
                // SetBuilt(1) does not report the unit to its owner a second time.
                owner->UnitCompleted(unit);
                const int64_t type = unitClass != nullptr ? unitClass->mUnitType : -1;
                if (std::find(std::begin(kFarmTendingTypes), std::end(kFarmTendingTypes), type) !=
                    std::end(kFarmTendingTypes))
                    VHGameLayer().PostReplantFarms(static_cast<unsigned long>(u.mUnitID));
                if (loadButtons == 1)
                    owner->LoadUnitClassButtons(static_cast<long>(type));
            }
        }
        if (built != 0)
            u.mPaidFor = true;
    }
}

// Adds the part's sight and, if it belongs to another player than the local one, puts it on the
// minimap by moving it there from the off-map position.
void VHComplexUnit::PartFinished()
{
    SightOn(static_cast<unsigned long>(mTileX), static_cast<unsigned long>(mTileY));
    const VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (mPlayer != local && gMiniMap != nullptr)
        gMiniMap->MoveUnit(this, kRTSOffMap, kRTSOffMap, static_cast<long>(mTileX),
                           static_cast<long>(mTileY));
}

// Links both ways: this unit's mLinkedPart is the part, and the part's mNextPart is this unit.
// Walking mNextPart from the part therefore arrives here. Passing null only undoes the present
// link.
void VHComplexUnit::LinkPart(VHComplexUnit* part)
{
    if (mLinkedPart != nullptr) {
        // The back link goes first, since it is reached through mLinkedPart, which the next line
        // gives up.
        VHReleaseCounted(mLinkedPart->mNextPart);
        VHReleaseCounted(mLinkedPart);
    }
    if (part == nullptr)
        return;
    VHSetCounted(mLinkedPart, part);
    VHSetCounted(part->mNextPart, this);
}

// Scales model and collision radius together. With growth 0.5, an upgrade scale of 1.2 and a
// sphere of 0.08, the model scale is 0.6 and the radius 0.05, as 0.04 lies below the minimum.
// Growth of 1 or more gives the plain full size.
void VHComplexUnit::SetGrowth(float growth)
{
    if (growth == 1.0f && mGrowth == 1.0f)
        return;
    mGrowth = growth;
    const VHUnitClassUpgrade* const upgrade = GetUpgrade();
    const float scale = upgrade != nullptr ? upgrade->mScale : 1.0f;
    const float sphere = mUnitClass != nullptr ? mUnitClass->mInnerCollisionSphere : 0.0f;
    if (growth >= 1.0f) {
        mPhysicalModel.mScale = scale;
        mCollisionRadius = sphere;
        return;
    }
    mPhysicalModel.mScale = growth * scale;
    // A class without a collision sphere keeps its present radius, so the minimum does not give it
    // one.
    if (sphere > 0.0f)
        mCollisionRadius = std::max(kMinimumCollisionRadius, growth * sphere);
}

void VHComplexUnit::SetScaledModel(GEModel* model)
{
    mPhysicalModel.SetModel(model);
    // Set after the model, with the class's tile size as the scale: a class of size 3 gets 3.0.
    // Growth and the upgrade's scale play no part here.
    mPhysicalModel.mScale =
        mUnitClass != nullptr ? static_cast<float>(mUnitClass->mTileSize) : mPhysicalModel.mScale;
}

// Build targets.

void VHComplexUnit::AddBuildTarget(VHUnit* target)
{
    if (target == nullptr ||
        std::find(mBuildTargets.begin(), mBuildTargets.end(), target) != mBuildTargets.end())
        return;
    target->Reference();
    mBuildTargets.push_back(target);
}

// Puts the target first and the interrupted site second: a citizen building B with C waiting and
// ordered to A ends up with A, B, C. With a null target the work is just stopped, and B stays at
// the front.
void VHComplexUnit::OrderRepair(VHUnit* target)
{
    VHUnitGoal* const current = mCurrentGoal;
    if (current != nullptr && current->GetKind() == kVHGoalBuildRepair) {
        // The build goal answers its site as its target unit.
        VHUnit* const site = current->GetTargetUnit();
        if (site != nullptr) {
            // The reference is taken before the goals are cleared below, so the site stays alive
            // whatever the ending goal lets go of.
            site->Reference();
            mBuildTargets.push_front(site);
        }
    }
    DropFinishedGoals(false);
    ClearGoals(0);
    StartAction(kVHActionIdle);
    if (mUnitClass != nullptr)
        mUnitClass->ActionChanged(this);
    if (target == nullptr)
        return;
    const auto found = std::find(mBuildTargets.begin(), mBuildTargets.end(), target);
    if (found != mBuildTargets.end())
        mBuildTargets.erase(found); // its reference moves to the front with it
    else
        target->Reference();
    mBuildTargets.push_front(target);
}

VHUnit* VHComplexUnit::PopBuildTarget()
{
    while (!mBuildTargets.empty()) {
        VHUnit* const target = mBuildTargets.front();
        mBuildTargets.pop_front();
        // Read before Release, because the list's reference may be the last one. Targets that have
        // become invalid are dropped and the next is tried; the caller gets a pointer without a
        // reference of its own.
        const bool valid = target->mIsValid;
        target->Release();
        if (valid)
            return target;
    }
    return nullptr;
}

void VHComplexUnit::ClearBuildTargets()
{
    std::deque<VHUnit*> targets;
    // The member list is emptied first, so code run by a release finds no entries whose references
    // are being given up.
    targets.swap(mBuildTargets);
    for (VHUnit* const target : targets)
        target->Release();
}

VHUnit* VHComplexUnit::GetCitizenBuildTarget(unsigned long index) const
{
    // The index is not checked and must be below the number of build targets.
    return mBuildTargets[index];
}

// Resources.

void VHComplexUnit::SetGatheredResource(VHUnit* resource)
{
    if (resource == mGatheredResource)
        return;
    VHUnit* const old = mGatheredResource;
    if (old != nullptr) {
        if (gWorld != nullptr)
            gWorld->ReleaseResourceUser(old);
        // The place freed here goes to the first gatherer waiting at the resource, unless this
        // unit is itself waiting.
        if (old->mIsValid && GetActionID() != kVHActionWaitForOpenPosition) {
            VHComplexUnit* const waiting = VHGetWaitingGatherer(old);
            if (waiting != nullptr) {
                waiting->StartAction(kVHActionMoveToResource);
                if (waiting->mUnitClass != nullptr)
                    waiting->mUnitClass->ActionChanged(waiting);
            }
        }
        // Released last, since the old resource is still used above to find the waiting gatherer.
        VHReleaseCounted(mGatheredResource);
    }
    if (resource != nullptr) {
        VHSetCounted(mGatheredResource, resource);
        if (gWorld != nullptr)
            gWorld->AddResourceUser(resource);
    }
}

void VHComplexUnit::SetLastResource(RTSUnit* unit)
{
    // Holds a reference but does not touch the world's user count, so remembering a resource takes
    // no gathering place.
    VHSetCounted(mLastResource, unit);
}

void VHComplexUnit::SetMine(VHUnit* mine)
{
    VHSetCounted(mMine, mine);
}

bool VHComplexUnit::IsGathering() const
{
    // Decided by the current goal alone; a unit may still hold a gathered resource while this is
    // false.
    return mCurrentGoal != nullptr && mCurrentGoal->GetKind() == kVHGoalGather;
}
