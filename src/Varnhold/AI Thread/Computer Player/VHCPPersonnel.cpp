/*
 * Shares out a computer player's units between a pool sorted by class id and a set of numbered
 * requests. A unit that arrives or comes back is offered to the open requests first, goes to the
 * pool if none takes it, and is then drafted for the attack commander. A new request draws on the
 * pool, then on the world for units named by id, and orders production for what is still open. The
 * pool and the request map each own one reference per entry, which must be given back when the
 * entry goes. Update ends expired requests and unloads pooled transports.
 */
#include "VHCPPersonnel.h"

#include "VHAIContinentManager.h"
#include "VHCPAttackCommander.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

using MayDraftFunction = bool (*)(const VHUnitClass*);
// Registers the built-in body under its name during static initialization. Calls go through the
// slot, so a function put there must have exactly the signature of MayDraftFunction.
VHModOverridable* const sMayDraftSlot =
    gVHModOverridables.Add("VHCPMayDraft", kVHOverridableComputerPlayer, &VHCPMayDraftBody);
using AddNewUnitFunction = void (*)(VHCPPersonnel*, VHComplexUnit*);
// The body takes the personnel as its first parameter, since the slot holds a plain function
// pointer and not a method.
VHModOverridable* const sAddNewUnitSlot = gVHModOverridables.Add(
    "VHCPPersonnel::AddNewUnit", kVHOverridableComputerPlayer, &VHCPPersonnel::AddNewUnitBody);

void Hold(VHComplexUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
}

void Drop(VHComplexUnit* unit)
{
    if (unit != nullptr)
        unit->Release();
}

// While this holds, AddNewUnitBody and ReturnUnit do nothing, so clearing or loading a world does
// not stir the pool and the requests.
bool Loading()
{
    return gWorldClearing || gLoadingSavedGame.load();
}

} // namespace

const char* const VHCPPersonnel::sData = "VHCPPersonnel-Data";

bool VHCPMayDraft(const VHUnitClass* unitClass)
{
    return sMayDraftSlot->Get<MayDraftFunction>()(unitClass);
}

bool VHCPMayDraftBody(const VHUnitClass* unitClass)
{
    // Transports are not drafted, nor is a unit without a class; DraftUnit puts such a unit among
    // the deferred ones.
    return unitClass != nullptr && !unitClass->IsTransport();
}

VHComplexUnit* VHCPComplexUnitByID(uint64_t id)
{
    if (gWorld == nullptr)
        return nullptr;
    // The cast also gives null for a unit of another kind, so callers get null for no world, no
    // such id and the wrong type alike.
    return dynamic_cast<VHComplexUnit*>(gWorld->GetUnit(static_cast<unsigned long>(id)));
}

// This is the key of the pool; a unit without a class goes under 0.
int64_t VHCPClassIDOf(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : 0;
}

VHCPPersonnel::~VHCPPersonnel()
{
    ClearAll();
}

// Gives back the references without calling ReleaseAll on the requests, so no unit is offered
// elsewhere during the teardown. The deferred drafts and the next request id are left as they are.
void VHCPPersonnel::ClearAll()
{
    for (auto& entry : mPool)
        Drop(entry.second.mUnit);
    mPool.clear();
    for (auto& request : mRequests)
        request.second->Dereference();
    mRequests.clear();
}

VHCPPersonnelRequest* VHCPPersonnel::GetRequest(int64_t id) const
{
    const auto found = mRequests.find(id);
    return found != mRequests.end() ? found->second : nullptr;
}

// The reference taken here is the one that mRequests will own. Until RegisterRequest is called the
// request is in no map and GetRequest does not find it.
VHCPPersonnelRequest* VHCPPersonnel::NewRequest()
{
    auto* const request = new VHCPPersonnelRequest(this);
    request->Reference();
    request->mID = mNextRequestID++;
    return request;
}

// Takes over the caller's reference without adding one; ReleaseRequest, Update or ClearAll gives
// it back later.
void VHCPPersonnel::RegisterRequest(VHCPPersonnelRequest* request)
{
    const auto [at, added] = mRequests.emplace(request->mID, request);
    if (!added) {
        // An id met twice: the later request takes the place.
        at->second->Dereference();
        at->second = request;
    }
}

VHCPPersonnelRequest* VHCPPersonnel::NewPlacedRequest(const std::vector<int64_t>& classIDs,
                                                      const std::vector<uint64_t>& unitIDs,
                                                      uint16_t continent, int64_t townID,
                                                      const U2DPoint<long>& position)
{
    VHCPPersonnelRequest* const request = NewRequest();
    // The units named leave their attack groups first, last named first.
    VHCPCombatManager* const combat = mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    for (size_t k = unitIDs.size(); k-- > 0;)
        if (VHComplexUnit* const unit = VHCPComplexUnitByID(unitIDs[k]); unit && combat)
            combat->TakeFromAttack(unit, false);
    // Update cancels the request in its first pass at or after this time.
    request->mExpireTime = VHSimulation().GetGameTime() + kVHCPRequestLifetime;
    request->mContinent = continent;
    request->mTownID = townID;
    request->mPosition = position;
    request->Setup(request->mID, classIDs, unitIDs);
    // Filled before it is registered: FillRequest may call RemoveFromRequests, which walks
    // mRequests and must not meet the request being filled.
    FillRequest(request);
    RegisterRequest(request);
    return request;
}

VHCPPersonnelRequest* VHCPPersonnel::NewContinentRequest(const std::vector<int64_t>& classIDs,
                                                         const std::vector<uint64_t>& unitIDs,
                                                         uint16_t continent)
{
    // Town 0 and a default position mark a request that is bound to a continent only; a town
    // request passes continent 0 in the same way.
    return NewPlacedRequest(classIDs, unitIDs, continent, 0, U2DPoint<long>());
}

VHCPPersonnelRequest* VHCPPersonnel::NewTownRequest(const std::vector<int64_t>& classIDs,
                                                    const std::vector<uint64_t>& unitIDs,
                                                    int64_t townID, const U2DPoint<long>& position)
{
    return NewPlacedRequest(classIDs, unitIDs, 0, townID, position);
}

// Gives up the pool's reference, so the unit may be used afterwards only if something else holds
// it. The iterator passed in is invalid after the call; other iterators into the multimap stay
// good.
void VHCPPersonnel::EraseFromPool(std::multimap<int64_t, PoolEntry>::iterator entry)
{
    Drop(entry->second.mUnit);
    mPool.erase(entry);
}

void VHCPPersonnel::FillRequest(VHCPPersonnelRequest* request)
{
    if (request == nullptr)
        return;
    request->TakeNearestTown();
    // Runs from the back so that erasing slot k does not shift the slots still to come.
    for (size_t k = request->mUnits.size(); k-- > 0;) {
        // The size is tested anew each turn because slots can leave mUnits while the loop runs.
        if (k >= request->mUnits.size())
            continue;
        VHCPPersonnelRequest::Unit& slot = request->mUnits[k];
        if (slot.WantsParticular()) {
            if (slot.mUnit != nullptr)
                continue;
            const uint64_t wanted = slot.mUnitID;
            bool supplied = false;
            // The pool is sorted by class and not by unit id, so a particular unit takes a walk
            // over all of it. The unit leaves the pool only once TryAssign has accepted it.
            for (auto entry = mPool.begin(); entry != mPool.end() && !supplied;) {
                VHComplexUnit* const unit = entry->second.mUnit;
                if (unit != nullptr && unit->mUnitID == wanted && request->TryAssign(unit)) {
                    EraseFromPool(entry);
                    supplied = true;
                } else {
                    ++entry;
                }
            }
            if (supplied)
                continue;
            VHComplexUnit* const unit = VHCPComplexUnitByID(wanted);
            // The unit no longer exists and nothing can replace a particular one, so its slot goes
            // instead of staying open for good.
            if (unit == nullptr) {
                request->mUnits.erase(request->mUnits.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            // Taken from its other requests first, so that two requests do not hold the same unit.
            // It was not in the pool, so no pool entry has to go.
            RemoveFromRequests(unit);
            if (request->TryAssign(unit))
                DraftUnit(unit);
            continue;
        }
        if (slot.mUnit != nullptr)
            continue;
        const auto entry = mPool.find(slot.mClassID);
        if (entry != mPool.end()) {
            // If the request refuses the unit, it stays in the pool and the slot stays open,
            // without an order for production.
            if (request->TryAssign(entry->second.mUnit))
                EraseFromPool(entry);
            continue;
        }
        // Each slot orders only once: two open slots of class 7 and an empty pool give two orders
        // of one unit, and filling the same request again adds none.
        if (!slot.mRequested) {
            slot.mRequested = true;
            RequestProduction(slot.mClassID, request->mTownID, request->mContinent);
        }
    }
    request->UpdateFill();
}

void VHCPPersonnel::ReleaseRequest(int64_t id)
{
    const auto found = mRequests.find(id);
    if (found == mRequests.end())
        return;
    VHCPPersonnelRequest* const request = found->second;
    // Leaves the map before its units are let go, so OfferToRequests cannot hand one of them back
    // to this request. The reference goes last, as ReleaseAll still needs the object.
    mRequests.erase(found);
    request->ReleaseAll();
    request->Dereference();
}

void VHCPPersonnel::ReleaseOfType(int64_t classID, long n)
{
    for (auto& entry : mRequests) {
        if (n <= 0)
            break;
        // n is what is still wanted: of 5, a request that gives up 2 leaves 3 for the next, and
        // the walk stops at 0.
        n -= entry.second->ReleaseOfType(classID, n);
    }
}

bool VHCPPersonnel::RemoveFromRequests(VHComplexUnit* unit)
{
    bool held = false;
    for (auto& entry : mRequests)
        held = entry.second->Remove(unit) || held;
    return held;
}

void VHCPPersonnel::RequestProduction(int64_t classID, int64_t townID, uint16_t continent)
{
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    // Without a unit manager nothing is ordered. The amount is 1 because each open slot orders for
    // itself.
    if (civilization != nullptr && civilization->GetUnitManager() != nullptr)
        civilization->GetUnitManager()->RequestUnits(static_cast<long>(classID), 1, townID,
                                                     continent);
}

bool VHCPPersonnel::OfferToRequests(VHComplexUnit* unit)
{
    // The first request that accepts the unit gets it, and full requests are not asked.
    for (auto& entry : mRequests)
        if (!entry.second->IsFull() && entry.second->TryAssign(unit))
            return true;
    return false;
}

void VHCPPersonnel::AddToPool(VHComplexUnit* unit)
{
    // Nothing here looks for an earlier entry of the same unit, so the caller must know that it is
    // not pooled yet. The key is the class at this moment: RemoveUnit and InPool find the unit
    // only while its class stays the same.
    Hold(unit);
    PoolEntry entry;
    entry.mUnit = unit;
    // A new entry goes behind those of its class.
    mPool.emplace_hint(mPool.upper_bound(VHCPClassIDOf(unit)), VHCPClassIDOf(unit), entry);
}

void VHCPPersonnel::AddNewUnit(VHComplexUnit* unit)
{
    sAddNewUnitSlot->Get<AddNewUnitFunction>()(this, unit);
}

void VHCPPersonnel::AddNewUnitBody(VHCPPersonnel* personnel, VHComplexUnit* unit)
{
    if (personnel == nullptr || unit == nullptr || Loading())
        return;
    if (!personnel->OfferToRequests(unit)) {
        // A unit new to the pool sets out with full tanks.
        unit->mFlightTime =
            unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mFlightTime : 0;
        personnel->AddToPool(unit);
    }
    // The draft follows whether a request or the pool took the unit.
    personnel->DraftUnit(unit);
}

bool VHCPPersonnel::IsOwnUnit(const VHComplexUnit* unit) const
{
    // Without a player no unit counts as its own, so ReturnUnit then pools nothing.
    return unit != nullptr && mPlayer != nullptr &&
           unit->mPlayer == static_cast<const VHPlayer*>(mPlayer);
}

void VHCPPersonnel::ReturnUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || Loading() || (mPlayer != nullptr && mPlayer->mOutOfGame))
        return;
    // Comes before the ownership test, so a loaded transport is handed to UnloadTransport even if
    // it is detached or belongs to another player.
    if (unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport() && !unit->mCargo.empty())
        UnloadTransport(unit);
    if (unit->mAIDetached || !IsOwnUnit(unit))
        return;
    // Unlike a new unit, one that comes back keeps the flight time it has left.
    if (!OfferToRequests(unit))
        AddToPool(unit);
    DraftUnit(unit);
}

bool VHCPPersonnel::OfferUnit(VHComplexUnit* unit)
{
    return unit != nullptr && OfferToRequests(unit);
}

bool VHCPPersonnel::DraftUnit(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    VHCPCombatManager* const combat = mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    // mDrafting keeps drafts from nesting: if TakeUnit leads back here for another unit, that one
    // is deferred and not handled inside the first draft.
    const bool goAhead = mPlayer != nullptr && mPlayer->mActive && gWorld != nullptr &&
                         gWorld->mGameScreenActive && gContinentManager != nullptr &&
                         gContinentManager->mContinentCount > 0 && VHCPMayDraft(unit->mUnitClass) &&
                         combat != nullptr && !combat->KeepsUnit(unit) && !mPlayer->mOutOfGame &&
                         !mDrafting;
    if (!goAhead) {
        VHCPSetUnitState(unit, kVHCPStateDraftDeferred);
        // The id is stored and not the pointer, because the unit may be gone before DraftDeferred
        // runs; the set keeps a unit deferred twice only once.
        mDeferredDrafts.insert(unit->mUnitID);
        return false;
    }
    mDrafting = true;
    bool drafted = false;
    if (gContinentManager->mClearing != 0) {
        VHCPSetUnitState(unit, kVHCPStateDraftWaitsForAnalysis);
        mDeferredDrafts.insert(unit->mUnitID);
    } else {
        VHCPSetUnitState(unit, kVHCPStateDrafted);
        VHCPAttackCommander* const commander = combat->GetAttackCommander();
        // A refusal by the commander returns false but does not defer the unit.
        drafted = commander != nullptr && commander->TakeUnit(unit);
    }
    mDrafting = false;
    return drafted;
}

void VHCPPersonnel::DraftDeferred()
{
    if (gWorld == nullptr || !gWorld->mGameScreenActive)
        return;
    VHCPCombatManager* const combat = mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    const VHCPAttackCommander* const commander =
        combat != nullptr ? combat->GetAttackCommander() : nullptr;
    // Taken first: a draft deferred again goes into the set, which is emptied after the pass.
    const std::set<uint64_t> ids = mDeferredDrafts;
    for (const uint64_t id : ids) {
        VHComplexUnit* const unit = VHCPComplexUnitByID(id);
        // Since it was deferred the unit may have died, changed hands, been detached or found a
        // holder in the attack commander; in each case its draft is dropped.
        if (unit != nullptr && IsOwnUnit(unit) && !unit->mAIDetached &&
            (commander == nullptr || commander->FindHolder(unit) == nullptr))
            DraftUnit(unit);
    }
    mDeferredDrafts.clear();
}

void VHCPPersonnel::ReleaseFromAreaGroups(VHComplexUnit* unit)
{
    if (mPlayer != nullptr && mPlayer->GetCombatManager() != nullptr)
        mPlayer->GetCombatManager()->ReleaseFromAreaGroups(unit);
}

bool VHCPPersonnel::RemoveUnit(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    bool found = false;
    const auto range = mPool.equal_range(VHCPClassIDOf(unit));
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second.mUnit == unit) {
            // The loop must end here, as the erase has made entry invalid. The pool's reference is
            // gone too while unit is still read below, so the caller needs its own hold, as Update
            // has.
            EraseFromPool(entry);
            found = true;
            break;
        }
    }
    // The requests are searched only for a unit that was not in the pool.
    if (!found)
        found = RemoveFromRequests(unit);
    if (found && VHCPMayDraft(unit->mUnitClass)) {
        ReleaseFromAreaGroups(unit);
        VHCPSetUnitState(unit, kVHCPStateTakenOut);
    }
    return found;
}

void VHCPPersonnel::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    // A swap counts for the pool and the requests if both units are given, the old one is military
    // and at least one of them belongs to this player.
    auto passes = [this](const VHPUnitSwap& swap) {
        return swap.mOldUnit != nullptr && swap.mNewUnit != nullptr &&
               VHCPCombatManager::IsMilitaryClass(swap.mOldUnit->mUnitClass) &&
               (IsOwnUnit(swap.mOldUnit) || IsOwnUnit(swap.mNewUnit));
    };
    auto findInPool = [this](const VHComplexUnit* unit) {
        const auto range = mPool.equal_range(VHCPClassIDOf(unit));
        for (auto entry = range.first; entry != range.second; ++entry)
            if (entry->second.mUnit == unit)
                return entry;
        return mPool.end();
    };
    if (!mPool.empty()) {
        for (size_t k = swaps.size(); k-- > 0;) {
            const VHPUnitSwap& swap = swaps[k];
            if (!passes(swap))
                continue;
            // The new unit's own entry goes first, so that it does not end up in the pool twice:
            // if both were pooled, a single entry for the new one remains.
            if (const auto entry = findInPool(swap.mNewUnit); entry != mPool.end())
                EraseFromPool(entry);
            if (const auto entry = findInPool(swap.mOldUnit); entry != mPool.end()) {
                EraseFromPool(entry);
                AddToPool(swap.mNewUnit);
            }
        }
    }
    for (auto& entry : mRequests) {
        VHCPPersonnelRequest* const request = entry.second;
        for (size_t k = swaps.size(); k-- > 0;) {
            const VHPUnitSwap& swap = swaps[k];
            if (!passes(swap))
                continue;
            // The new unit gives up any slot it has in this request before it takes the old
            // unit's, or it would fill two.
            if (request->Remove(swap.mNewUnit) && VHCPMayDraft(swap.mNewUnit->mUnitClass)) {
                ReleaseFromAreaGroups(swap.mNewUnit);
                VHCPSetUnitState(swap.mNewUnit, kVHCPStateTakenOut);
            }
            request->Replace(swap.mOldUnit, swap.mNewUnit);
        }
    }
    VHCPCombatManager* const combat = mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    for (size_t k = swaps.size(); k-- > 0;) {
        const VHPUnitSwap& swap = swaps[k];
        // The last pass is for units that came over from another player: the new one is ours and
        // military, the old one was not ours and no citizen. The combat manager may place it;
        // otherwise it enters like any new unit.
        if (swap.mOldUnit == nullptr || swap.mNewUnit == nullptr ||
            VHCPIsCitizenClass(swap.mOldUnit->mUnitClass) || !IsOwnUnit(swap.mNewUnit) ||
            IsOwnUnit(swap.mOldUnit) ||
            !VHCPCombatManager::IsMilitaryClass(swap.mNewUnit->mUnitClass))
            continue;
        if (combat == nullptr || !combat->OfferUnit(swap.mOldUnit, swap.mNewUnit))
            AddNewUnit(swap.mNewUnit);
    }
}

void VHCPPersonnel::Update(unsigned long now)
{
    KillUnitsForMilitary();
    for (auto entry = mRequests.begin(); entry != mRequests.end();) {
        VHCPPersonnelRequest* const request = entry->second;
        // A request expires when now reaches its time: one set to 90000 is cancelled by an update
        // at 90000 but not at 89999.
        if (request->mExpireTime > now) {
            ++entry;
            continue;
        }
        request->Cancel();
        // A cancelled request that still holds something stays in the map and is cancelled again
        // at each update until it is empty.
        if (request->IsEmpty()) {
            entry = mRequests.erase(entry);
            request->Dereference();
        } else {
            ++entry;
        }
    }
    std::vector<VHComplexUnit*> loaded;
    for (auto entry = mPool.begin(); entry != mPool.end();) {
        if (entry->second.mUnit == nullptr) {
            entry = mPool.erase(entry);
            continue;
        }
        if (!entry->second.mUnit->mCargo.empty()) {
            // The transports are gathered first because unloading and RemoveUnit can change the
            // pool during a walk over it. The extra reference keeps each one alive until its turn
            // is over.
            Hold(entry->second.mUnit);
            loaded.push_back(entry->second.mUnit);
        }
        ++entry;
    }
    for (size_t k = loaded.size(); k-- > 0;) {
        UnloadTransport(loaded[k]);
        // The flag is read after unloading, and the unit is dropped only after RemoveUnit, which
        // gives up the pool's reference while the one taken above still stands.
        if (loaded[k]->mAIDetached)
            RemoveUnit(loaded[k]);
        Drop(loaded[k]);
    }
    mNextUpdateTime = now + kVHCPPersonnelInterval;
}

long VHCPPersonnel::CountInPool(int64_t classID) const
{
    return static_cast<long>(mPool.count(classID));
}

bool VHCPPersonnel::InPool(const VHComplexUnit* unit) const
{
    // Only entries of the unit's present class are compared, so the cost grows with that class and
    // not with the whole pool.
    const auto range = mPool.equal_range(VHCPClassIDOf(unit));
    for (auto entry = range.first; entry != range.second; ++entry)
        if (entry->second.mUnit == unit)
            return true;
    return false;
}
