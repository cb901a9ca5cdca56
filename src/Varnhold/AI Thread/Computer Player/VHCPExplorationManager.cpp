/*
 * Each update that is due compares the explorers of a kind, held or on order, with the number the
 * tuning wants and places at most one request per kind. Filled requests then become unit ids in
 * the explorer list, and idle units on that list get a fresh exploring goal. Requests are held as
 * counted pointers, but units only by id and looked up at each use, so a lost unit shows as a
 * failed lookup. Requests are served before idle explorers are sent out, which lets a newcomer set
 * off in the same update.
 */
#include "VHCPExplorationManager.h"

#include <algorithm>
#include <map>

#include "VHAIContinentManager.h"
#include "VHAIFOUnitScreeners.h"
#include "VHCPCombatManager.h"
#include "VHCPDebugLog.h"
#include "VHCPPersonnel.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUGExplore.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// The exploration manager's update is overridable: the member forwards through its slot.
VHModOverridable* const sUpdateSlot = VHModMemberSlot<&VHCPExplorationManager::UpdateBase>::Add(
    "VHCPExplorationManager::Update", kVHOverridableComputerPlayer);

constexpr uint8_t kSpacePath = 8;
// Naval citizens gather at sea and never explore.
constexpr int64_t kNavalCitizenCategory = 22;

// The explorer kinds by their classes' movement domains, as a class is counted.
bool IsOfKind(const VHUnitClass* unitClass, long kind)
{
    // The tests are not exclusive: a class with both the air and the water bit counts as a sea and
    // as an air explorer.
    const uint8_t path = unitClass->mPathFlags;
    switch (kind) {
    case kVHCPLandExplorer: return (path & (kVHPathAir | kVHPathWater)) == 0;
    case kVHCPSeaExplorer: return (path & kVHPathWater) != 0;
    case kVHCPAirExplorer: return (path & kVHPathAir) != 0;
    case kVHCPSpaceExplorer: return (path & kSpacePath) != 0;
    default: return false;
    }
}

// The classes a request of the kind chooses from: a land explorer moves in no other domain.
bool QualifiesFor(const VHUnitClass* unitClass, long kind)
{
    // Stricter than the count: IsOfKind ignores the space bit for land, so a class can count as a
    // land explorer without being one a land request may pick.
    if (kind == kVHCPLandExplorer)
        return (unitClass->mPathFlags & (kVHPathAir | kVHPathWater | kSpacePath)) == 0;
    return IsOfKind(unitClass, kind);
}

// An upgrade of the player's replaces the class's own speed, so classes are compared as this
// player would field them.
float SpeedFor(VHComputerPlayer* player, const VHUnitClass* unitClass)
{
    const VHUnitClassUpgrade* const upgrade =
        player->GetUnitClassUpgrade(static_cast<long>(unitClass->mUnitType));
    return upgrade != nullptr ? upgrade->mMaxVelocity : unitClass->mMaxVelocity;
}

// A missing tree, a failed lookup and an obsolete technology all count as not researched.
bool Researched(VHComputerPlayer* player, long technology)
{
    VHTechTree* const tree = player->GetTechTree();
    bool researched = false;
    bool obsolete = false;
    bool edited = false;
    return tree != nullptr && tree->GetTechIDState(technology, researched, obsolete, edited) &&
           researched && !obsolete;
}

VHCPPersonnel* OfficeOf(VHComputerPlayer* player)
{
    VHCPCombatManager* const combat = player != nullptr ? player->GetCombatManager() : nullptr;
    return combat != nullptr ? combat->GetPersonnel() : nullptr;
}

} // namespace

VHCPExplorationManager::VHCPExplorationManager(VHComputerPlayer* player) : mPlayer(player) {}

// The office releases a request by its id, so the id is read before the reference is given up.
// Without an office the references are still dropped.
VHCPExplorationManager::~VHCPExplorationManager()
{
    VHCPPersonnel* const office = OfficeOf(mPlayer);
    for (VHCPPersonnelRequest* const request : mExplorerRequests) {
        if (request == nullptr)
            continue;
        if (office != nullptr)
            office->ReleaseRequest(request->mID);
        request->Dereference();
    }
}

bool VHCPExplorationManager::IsExplorer(uint64_t unitID) const
{
    return std::find(mExplorers.begin(), mExplorers.end(), unitID) != mExplorers.end();
}

// In epoch 5 the classes of epoch 4 and later pass. Without a tech tree the epoch is taken as 0.
// The class must not be null.
bool VHCPExplorationManager::IsCurrent(const VHUnitClass* unitClass) const
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    const long epoch = tree != nullptr ? tree->GetCurrentEpoch() : 0;
    return unitClass->mEpoch >= epoch - 1;
}

long VHCPExplorationManager::ChooseExplorerClass(VHComputerPlayer* player,
                                                 const std::map<long, std::vector<long>>& lines,
                                                 long kind, uint16_t& continent)
{
    long best = -1;
    float bestSpeed = 0.0f;
    // Stays 0 for land and air, without a continent manager, or when no class qualifies. It
    // depends on the kind alone, so each qualifying class sets the same value.
    continent = 0;
    for (const auto& line : lines) {
        for (const long type : line.second) {
            const VHUnitClass* const unitClass = VHGetUnitClass(type);
            if (unitClass == nullptr || unitClass->mCategory == kNavalCitizenCategory ||
                !QualifiesFor(unitClass, kind))
                continue;
            // A sea explorer goes to the largest sea, a space explorer to the largest space.
            if (gContinentManager != nullptr && kind == kVHCPSeaExplorer)
                continent = gContinentManager->GetLargestContinent(2);
            else if (gContinentManager != nullptr && kind == kVHCPSpaceExplorer)
                continent = gContinentManager->GetLargestContinent(4);
            const float speed = player != nullptr ? SpeedFor(player, unitClass) : 0.0f;
            // Starting from 0 with a strict comparison, a class without speed is not chosen; with
            // speeds 3, 5, 5 the first 5 stays. A null player gives each class speed 0, hence -1.
            if (speed > bestSpeed) {
                bestSpeed = speed;
                best = type;
            }
        }
    }
    return best;
}

void VHCPExplorationManager::RequestExplorer(long kind)
{
    VHCPPersonnel* const office = OfficeOf(mPlayer);
    if (office == nullptr)
        return;
    std::map<long, std::vector<long>> lines;
    VHAIFOAcceptableComputerPlayerExplorerUnitScreener screener(mPlayer);
    VHComputerPlayer::GetScreenedTypesByLine(lines, screener);
    uint16_t continent = 0;
    const long best = ChooseExplorerClass(mPlayer, lines, kind, continent);
    if (best < 0)
        return;
    VHCPPersonnelRequest* const request =
        office->NewContinentRequest({static_cast<int64_t>(best)}, {}, continent);
    if (request == nullptr)
        return;
    VHCPDebugOut("VHCPExplorationManager::RequestExplorer  requesting an explorer of class %ld\n",
                 best);
    // Listed at once so that CountExplorers includes it; otherwise the next update would order the
    // same explorer again. DropRequest or the destructor gives the reference up.
    mExplorerRequests.push_back(request);
}

long VHCPExplorationManager::CountExplorers(long kind)
{
    long count = 0;
    // Walked from the back, so erasing an entry does not shift those still to be visited.
    for (size_t k = mExplorers.size(); k-- > 0;) {
        const VHComplexUnit* const unit = VHCPComplexUnitByID(mExplorers[k]);
        if (unit == nullptr) {
            // The land and sea counts let go of a lost explorer at once; the others leave it to
            // the end of the update.
            if (kind == kVHCPLandExplorer || kind == kVHCPSeaExplorer)
                mExplorers.erase(mExplorers.begin() + static_cast<long>(k));
            continue;
        }
        if (unit->mUnitClass != nullptr && IsOfKind(unit->mUnitClass, kind) &&
            IsCurrent(unit->mUnitClass))
            ++count;
    }
    for (size_t k = mExplorerRequests.size(); k-- > 0;) {
        VHCPPersonnelRequest* const request = mExplorerRequests[k];
        // This check also guards the front() below, which needs at least one unit in the request.
        if (request == nullptr || request->IsEmpty()) {
            DropRequest(k);
            continue;
        }
        const VHUnitClass* const unitClass =
            VHGetUnitClass(static_cast<long>(request->mUnits.front().mClassID));
        // The epoch is not tested here, so an explorer on order still counts after its class has
        // become outdated.
        if (unitClass != nullptr && IsOfKind(unitClass, kind))
            ++count;
    }
    return count;
}

// Gives up the list's reference without telling the office. Later entries move down by one, so
// callers walk the list backwards.
void VHCPExplorationManager::DropRequest(size_t index)
{
    if (mExplorerRequests[index] != nullptr)
        mExplorerRequests[index]->Dereference();
    mExplorerRequests.erase(mExplorerRequests.begin() + static_cast<long>(index));
}

void VHCPExplorationManager::Update(unsigned long now)
{
    VHModMemberSlot<&VHCPExplorationManager::UpdateBase>::Call(sUpdateSlot, this, now);
}

void VHCPExplorationManager::UpdateBase(unsigned long now)
{
    // A player who sees the whole map (its own revealed flag, whatever the game's options) has
    // nothing left to explore.
    if (mPlayer == nullptr || !mPlayer->mCanExplore || now < mNextUpdateTime || !mEnabled ||
        mPlayer->mWorldVisible)
        return;
    // With 2 wanted, one explorer and one open request make 2 and nothing is asked; if the
    // explorer is lost the count is 1 and one more is requested.
    const int64_t land = mPlayer->mTuning.mLandExplorers;
    if (land != 0 && CountExplorers(kVHCPLandExplorer) < land)
        RequestExplorer(kVHCPLandExplorer);
    const int64_t sea = mPlayer->mTuning.mSeaExplorers;
    // The count comes last because it also prunes the lists; it is skipped while the technology or
    // the water is lacking.
    if (sea != 0 && Researched(mPlayer, kVHCPSeaExplorerTechnology) &&
        gContinentManager != nullptr && gContinentManager->mNumWaterTiles >= 1 &&
        CountExplorers(kVHCPSeaExplorer) < sea)
        RequestExplorer(kVHCPSeaExplorer);
    // No air explorers are wanted until the player's attack time has been rescheduled.
    const int64_t air = mPlayer->mAttackTimeRescheduled ? mPlayer->mTuning.mAirExplorers : 0;
    if (air != 0 && Researched(mPlayer, kVHCPAirExplorerTechnology) &&
        CountExplorers(kVHCPAirExplorer) < air)
        RequestExplorer(kVHCPAirExplorer);
    ServeRequests(true);
    KeepExploring();
    // Reached only by a full update: one at 100000 sets the next to 130000, while an early return
    // leaves the time as it was.
    mNextUpdateTime = now + kVHCPExplorationInterval;
}

void VHCPExplorationManager::ServeRequests(bool take)
{
    for (size_t k = mExplorerRequests.size(); k-- > 0;) {
        VHCPPersonnelRequest* const request = mExplorerRequests[k];
        if (request == nullptr || request->IsEmpty()) {
            DropRequest(k);
            continue;
        }
        if (!take || !request->IsFull())
            continue;
        TakeExplorer(request);
        // Dropped only after the takeover, which still reads the request; the list's reference is
        // held until then.
        DropRequest(k);
    }
}

void VHCPExplorationManager::TakeExplorer(VHCPPersonnelRequest* request)
{
    VHComplexUnit* const explorer = request->mUnits.back().mUnit;
    // Runs before the newcomer is listed, so the newcomer cannot be the one sent back.
    RetireOutdatedExplorer();
    if (explorer != nullptr) {
        mExplorers.push_back(explorer->mUnitID);
        VHCPDebugOut("VHCPExplorationManager::TakeExplorer  unit %llu explores\n",
                     static_cast<unsigned long long>(explorer->mUnitID));
    }
    // Popping the slot lets an area group that drafted the unit meanwhile let it go, and the
    // group's orders go with it.
    request->PopSlot();
    VHCPSetUnitState(explorer, kVHCPStateExplorer);
    if (VHCPPersonnel* const office = OfficeOf(mPlayer))
        office->ReleaseRequest(request->mID);
}

// At most one explorer goes per call, the first in list order whatever its kind, so two outdated
// ones need two filled requests. Lost units are passed over here and stay listed.
void VHCPExplorationManager::RetireOutdatedExplorer()
{
    for (size_t k = 0; k < mExplorers.size(); ++k) {
        VHComplexUnit* const unit = VHCPComplexUnitByID(mExplorers[k]);
        if (unit == nullptr || unit->mUnitClass == nullptr || IsCurrent(unit->mUnitClass))
            continue;
        VHUnitClass* const unitClass = unit->mUnitClass;
        unit->ClearGoals(0);
        unit->StartAction((unitClass->mPathFlags & kVHPathAir) != 0 ? kVHCPRetiredFlyerAction
                                                                    : kVHCPRetiredAction);
        unitClass->ActionChanged(unit);
        // Undoes the behavior that KeepExploring may have set from the table.
        unit->mBehavior = unitClass->mBehavior;
        // Unlisted before the office gets it, or KeepExploring would send it out again once idle.
        mExplorers.erase(mExplorers.begin() + static_cast<long>(k));
        if (VHCPPersonnel* const office = OfficeOf(mPlayer))
            office->ReturnUnit(unit);
        return;
    }
}

void VHCPExplorationManager::KeepExploring()
{
    for (size_t k = mExplorers.size(); k-- > 0;) {
        VHComplexUnit* const unit =
            mExplorers[k] != 0 ? VHCPComplexUnitByID(mExplorers[k]) : nullptr;
        if (unit == nullptr) {
            mExplorers.erase(mExplorers.begin() + static_cast<long>(k));
            continue;
        }
        VHUnitClass* const unitClass = unit->mUnitClass;
        // These units stay listed and are looked at again next update: the dead, the busy, and
        // those aboard a transport unless their class has an air traffic type.
        if (unitClass == nullptr || unit->GetHitPoints() < 1 || unit->mCurrentGoal != nullptr ||
            (unit->mTransport != nullptr && unitClass->mAirTrafficType == 0))
            continue;
        const std::vector<VHUnitBehavior*>& behaviors = VHUnitBehavior::sTable;
        // Difficulty 0 takes row 0 and difficulty 2 row 3. Others take row 99, and when the table
        // is shorter or the row is null the unit keeps its behavior.
        const size_t row = mPlayer->mDifficulty == 0 ? 0 : mPlayer->mDifficulty == 2 ? 3 : 99;
        if (row < behaviors.size() && behaviors[row] != nullptr)
            unit->mBehavior = behaviors[row];
        unit->ClearGoals(0);
        // With a current goal the unit is passed over by later updates until that goal is gone.
        unit->SetGoal(new VHUGExplore(false), false, 0);
        unit->StartAction(kVHCPExploreAction);
        unitClass->ActionChanged(unit);
        VHCPDebugOut("VHCPExplorationManager::KeepExploring  unit %llu sent exploring\n",
                     static_cast<unsigned long long>(unit->mUnitID));
    }
}

void VHCPExplorationManager::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    // Taken from last to first, so chains are not followed: with A to B and then B to C, a listed
    // A ends as B.
    for (size_t k = swaps.size(); k-- > 0;) {
        const VHPUnitSwap& swap = swaps[k];
        if (swap.mOldUnit == nullptr || swap.mNewUnit == nullptr ||
            (swap.mOldUnit->mPlayer != mPlayer && swap.mNewUnit->mPlayer != mPlayer))
            continue;
        for (uint64_t& id : mExplorers) {
            if (id == swap.mOldUnit->mUnitID)
                id = swap.mNewUnit->mUnitID;
        }
    }
}

void VHCPExplorationManager::UnitRemoved(VHComplexUnit* unit, bool flag)
{
    // A unit leaving through a swap of kind 1 keeps its id listed, so UnitsSwapped can still find
    // it and put the new unit's id in its place.
    if (unit == nullptr || (flag && VHSimulation().GetUnitSwapKind(unit) == 1))
        return;
    const auto found = std::find(mExplorers.begin(), mExplorers.end(), unit->mUnitID);
    if (found != mExplorers.end())
        mExplorers.erase(found);
}
