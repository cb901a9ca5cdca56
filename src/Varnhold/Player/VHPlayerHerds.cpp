// The player's herds: animals on the map join the herd that can take them (or a new one), leave
// it, and are killed when their herd has left the map. Herds are areas of the map analysis; the
// player numbers them and registers them with the continent manager. Herds are visited from the
// last to the first, and a choice between herds draws from the simulation's generator.
#include "RTSUnit.h"
#include "VHActiveGroup.h"
#include "VHAIContinentManager.h"
#include "VHAnimal.h"
#include "VHComplexUnit.h"
#include "VHHerd.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"

uint16_t VHPlayer::sHerdCounter = 0;

namespace {

bool Holds(const VHHerd* herd, const VHComplexUnit* unit)
{
    for (const VHComplexUnit* const member : herd->mHerdMembers) {
        if (member == unit)
            return true;
    }
    return false;
}

} // namespace

bool VHPlayer::AddUnitToHerd(VHComplexUnit* unit)
{
    if (unit == nullptr || !VHHerd::IsAnimalOnMap(unit))
        return false;
    std::vector<VHHerd*> candidates;
    for (auto it = mHerds.rbegin(); it != mHerds.rend(); ++it) {
        if (Holds(*it, unit))
            return true;
        if ((*it)->CanTake(unit, true))
            candidates.push_back(*it);
    }
    if (candidates.size() == 1)
        return candidates.front()->AddUnit(unit);
    if (candidates.size() > 1) {
        // A young animal stays with the herd of the mother that holds it.
        VHHerd* chosen = nullptr;
        for (auto it = candidates.rbegin(); it != candidates.rend() && chosen == nullptr; ++it) {
            if (unit->mHolder != nullptr && Holds(*it, unit->mHolder))
                chosen = *it;
        }
        if (chosen == nullptr) {
            const long last = static_cast<long>(candidates.size()) - 1;
            long pick = VHSimulation().GetRandom(0L, last);
            if (pick < 0 || pick > last)
                pick = 0;
            chosen = candidates[static_cast<size_t>(pick)];
        }
        return chosen->AddUnit(unit);
    }
    VHHerd* const herd =
        new VHHerd(this, static_cast<long>(unit->GetUnitClass()->mAnimalValue), ++sHerdCounter);
    RegisterArea(herd);
    if (!herd->AddUnit(unit)) {
        UnregisterArea(herd);
        delete herd;
        return false;
    }
    mHerds.push_back(herd);
    return true;
}

void VHPlayer::RemoveUnitFromHerd(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    std::vector<VHHerd*> herds(mHerds);
    for (auto it = herds.rbegin(); it != herds.rend(); ++it) {
        VHHerd* const herd = *it;
        if (!Holds(herd, unit))
            continue;
        herd->RemoveUnit(unit);
        if (!herd->mHerdMembers.empty())
            continue;
        UnregisterArea(herd);
        for (auto listed = mHerds.begin(); listed != mHerds.end(); ++listed) {
            if (*listed == herd) {
                mHerds.erase(listed);
                break;
            }
        }
        delete herd;
    }
}

void VHPlayer::DeleteHerds()
{
    std::vector<VHHerd*> herds;
    herds.swap(mHerds);
    for (auto it = herds.rbegin(); it != herds.rend(); ++it) {
        UnregisterArea(*it);
        delete *it;
    }
}

void VHPlayer::AssignHerds()
{
    std::vector<VHComplexUnit*> animals;
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        VHComplexUnit* const complex = gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr;
        if (complex != nullptr && VHHerd::IsAnimalOnMap(complex) && VHHerd::Of(complex) == nullptr)
            animals.push_back(complex);
    }
    for (auto it = animals.rbegin(); it != animals.rend(); ++it)
        AddUnitToHerd(*it);
}

void VHPlayer::RegisterHerds()
{
    for (auto it = mHerds.rbegin(); it != mHerds.rend(); ++it)
        RegisterArea(*it);
}

void VHPlayer::GetHerdsOfType(std::vector<VHHerd*>& out, long animal) const
{
    for (auto it = mHerds.rbegin(); it != mHerds.rend(); ++it) {
        if ((*it)->mHerdAnimal != nullptr && (*it)->mHerdAnimal->mAnimalID == animal)
            out.push_back(*it);
    }
}

void VHPlayer::KillHerdUnits(VHHerd* herd, bool effects)
{
    if (herd == nullptr)
        return;
    // Killing a member may take it out of the herd; the copy keeps each one alive meanwhile.
    std::vector<VHComplexUnit*> members(herd->mHerdMembers);
    for (VHComplexUnit* const member : members)
        member->Reference();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        (*it)->Kill(effects, false, false);
    for (VHComplexUnit* const member : members)
        member->Release();
}

void VHPlayer::UpdateGroupsAndHerds()
{
    // A viewed unit that nothing else holds any more (it left the world) is let go.
    const int64_t held = mSelectedViewedUnit == mSyncedViewedUnit ? 2 : 1;
    for (VHUnit** viewed : {&mSelectedViewedUnit, &mSyncedViewedUnit}) {
        if (*viewed != nullptr && (*viewed)->GetReferenceCount() <= held)
            VHSetCounted(*viewed, static_cast<VHUnit*>(nullptr));
    }
    for (VHSelectedGroup* const group : {mSelectedGroup, mSyncedSelection}) {
        if (group == nullptr)
            continue;
        std::vector<VHComplexUnit*> gone;
        for (VHComplexUnit* const unit : group->mUnits) {
            const bool carried = unit->mTransport != nullptr;
            if (!unit->mIsValid || (unit->mTile == nullptr && !carried))
                gone.push_back(unit);
        }
        for (VHComplexUnit* const unit : gone)
            group->RemoveUnit(unit);
    }
    for (VHSavedGroup* const group : mSavedGroups) {
        if (group == nullptr)
            continue;
        std::vector<VHComplexUnit*> gone;
        for (VHComplexUnit* const unit : group->mUnits) {
            if (!unit->mIsValid || unit->GetHitPoints() <= 0 || unit->mPlayer != this)
                gone.push_back(unit);
        }
        for (VHComplexUnit* const unit : gone)
            group->RemoveUnit(unit);
    }
    // The active groups drop members that died, hand found group paths to their members and
    // finish once they have neither members nor open searches.
    const std::vector<VHActiveGroup*> active(mActiveGroups);
    for (VHActiveGroup* const group : active) {
        if (group != nullptr)
            group->Validate();
    }
    const unsigned long now = VHSimulation().GetGameTime();
    const std::vector<VHHerd*> herds(mHerds);
    for (auto it = herds.rbegin(); it != herds.rend(); ++it) {
        VHHerd* const herd = *it;
        // An update or a kill may have deleted a herd of the copy.
        bool listed = false;
        for (VHHerd* const present : mHerds)
            listed = listed || present == herd;
        if (!listed)
            continue;
        if (herd->mHerdActive == 1 && now >= herd->mNextUpdateTime)
            herd->Update(now);
        if (herd->mHerdState == kVHHerdGone)
            KillHerdUnits(herd, false);
    }
}
