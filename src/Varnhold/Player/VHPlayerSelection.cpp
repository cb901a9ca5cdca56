// The player's selection, saved groups, active-group lookup and the units waiting to patrol again.
// Selection operations change mSelectedGroup; a selection message run at once on its sender's
// machine puts the local selection in its place for the time it executes.
#include "RTSUnit.h"
#include "SESoundManager.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHDoppelgangerManager.h"
#include "VHPlayer.h"
#include "VHPlayerActiveGroups.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHPlayer: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sSelectUnitSlot =
    ModSlot<&VHPlayer::SelectUnitBase>::Add("VHPlayer::SelectUnit", kVHOverridableSimulation);

} // namespace

namespace {

// MayListSelect refuses this type, but SelectUnitBase still accepts it by single id through a
// branch of its own. kNeverSelectable is refused by both.
constexpr long kNeverListed = kVHUnitTypePathMarker; // 223
constexpr long kNeverSelectable = 366;
constexpr long kOffMap = -10000;

// The player whose local selection a selection message is changing at once on this thread.
thread_local VHPlayer* tLocalSelectionPlayer = nullptr;

// A unit without a class gives -1, which matches none of the types compared in this code.
long TypeOf(const VHUnit* unit)
{
    return unit->GetUnitClass() != nullptr ? static_cast<long>(unit->GetUnitClass()->mUnitType)
                                           : -1;
}

// One coordinate equal to kOffMap is enough to count the unit as off the map.
bool OnMap(const VHUnit* unit)
{
    return unit->mTileX != kOffMap && unit->mTileY != kOffMap;
}

// True while RunOnLocalSelection executes a message. The selection methods play their sound only
// then, so a run on the simulated selection stays silent.
bool SelectionMessageRunning()
{
    return gWorld != nullptr && gWorld->mLocalSelectionMessage;
}

// Null when there is no world or when the object with this id is not a VHUnit, so callers must
// test the result.
VHUnit* WorldUnit(unsigned long id)
{
    return gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
}

} // namespace

// Null except while RunOnLocalSelection is executing on the calling thread.
VHPlayer* VHPlayer::GetLocalSelectionPlayer()
{
    return tLocalSelectionPlayer;
}

// Any groups from an earlier call are released first. Saved groups sit at index 0 upward but carry
// numbers from 1, so slot 0 holds group 1.
void VHPlayer::CreateGroups()
{
    DeleteGroups();
    mSelectedGroup = new VHSelectedGroup(this);
    mSyncedSelection = new VHSelectedGroup(this);
    for (long i = 0; i < kSavedGroups; ++i)
        mSavedGroups[i] = new VHSavedGroup(this, i + 1);
}

// Gives up both viewed units, the repatrol list, the active groups, both selections and the saved
// groups. The pointers are nulled, so a second call finds nothing left to dereference.
void VHPlayer::DeleteGroups()
{
    ReleaseViewedUnit();
    VHSetCounted(mSyncedViewedUnit, static_cast<VHUnit*>(nullptr));
    ClearUnitsToRepatrol();
    ReleaseActiveGroups();
    if (mSelectedGroup != nullptr)
        mSelectedGroup->Dereference();
    // The two pointers are equal while a message runs on the local selection; the comparison keeps
    // one group from being dereferenced twice.
    if (mSyncedSelection != nullptr && mSyncedSelection != mSelectedGroup)
        mSyncedSelection->Dereference();
    mSelectedGroup = mSyncedSelection = nullptr;
    for (VHSavedGroup*& group : mSavedGroups) {
        if (group != nullptr)
            group->Dereference();
        group = nullptr;
    }
}

void VHPlayer::ReleaseActiveGroups()
{
    VHReleasePlayerActiveGroups(*this);
}

void VHPlayer::ReleaseViewedUnit()
{
    VHSetCounted(mSelectedViewedUnit, static_cast<VHUnit*>(nullptr));
}

void VHPlayer::PlaySelectionSound(VHUnit* unit) const
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    if (upgrade != nullptr)
        PlayForLocalPlayer(upgrade->GetSelectionSound(-1));
}

void VHPlayer::PlayForLocalPlayer(const VHSoundObject* sound) const
{
    // Only the local player hears its own units.
    if (sound == nullptr || gSoundManager == nullptr || gWorld == nullptr || mPlayerNumber < 0 ||
        static_cast<uint64_t>(mPlayerNumber) != gWorld->mLocalPlayer)
        return;
    if (sound->GetSampleId() >= 0)
        gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume, 0.0f,
                            1.0f, false, nullptr);
}

// The local-player test comes before a sound is picked, so GetAcknowledgeSound is not called for a
// player who would not hear it.
void VHPlayer::PlayAcknowledgement(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    if (upgrade == nullptr || gSoundManager == nullptr || gWorld == nullptr || mPlayerNumber < 0 ||
        static_cast<uint64_t>(mPlayerNumber) != gWorld->mLocalPlayer)
        return;
    const VHSoundObject* const sound = upgrade->GetAcknowledgeSound(-1);
    if (sound != nullptr && sound->GetSampleId() >= 0)
        gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume, 0.0f,
                            1.0f, false, nullptr);
}

// True when either selection gave the unit up. RemoveUnit stands before "|| removed" so that the
// second removal runs even if the first succeeded.
bool VHPlayer::RemoveFromBothSelections(VHComplexUnit* unit)
{
    bool removed = false;
    if (mSelectedGroup != nullptr && mSelectedGroup->Contains(unit))
        removed = mSelectedGroup->RemoveUnit(unit);
    if (mSyncedSelection != nullptr && mSyncedSelection != mSelectedGroup &&
        mSyncedSelection->Contains(unit))
        removed = mSyncedSelection->RemoveUnit(unit) || removed;
    return removed;
}

// A viewed unit and a selected group exclude each other, so the viewed unit is released before the
// group grows. That happens even when the unit passed is null.
void VHPlayer::AddToSelection(VHComplexUnit* unit)
{
    ReleaseViewedUnit();
    if (mSelectedGroup != nullptr && unit != nullptr)
        mSelectedGroup->AddIfAbsent(unit, true);
}

// Ids in a selection list count only for this player's own units; a foreign or unknown id gives
// null.
VHComplexUnit* VHPlayer::ListedUnit(long id) const
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(GetUnit(static_cast<unsigned long>(id)));
    return unit != nullptr && unit->mPlayer == this ? unit->GetComplexUnit() : nullptr;
}

// Stricter than selection by single id: the unit must be this player's own, complete, valid and
// selectable by its class. Null is refused, so the result of ListedUnit can be passed straight in.
bool VHPlayer::MayListSelect(VHUnit* unit) const
{
    if (unit == nullptr || unit->mPlayer != this || unit->GetUnitClass() == nullptr)
        return false;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    const long type = TypeOf(unit);
    return complex != nullptr && complex->mIsComplete && complex->mIsValid &&
           type != kNeverListed && type != kNeverSelectable &&
           unit->GetUnitClass()->IsSelectable(unit);
}

void VHPlayer::UnselectAllUnits()
{
    ReleaseViewedUnit();
    if (mSelectedGroup != nullptr)
        mSelectedGroup->Clear();
}

// mSelectedGroup and mSelectedViewedUnit hold the simulated selection, mSyncedSelection and
// mSyncedViewedUnit the local one. The copy goes from the first pair to the second and is skipped
// for the group when both pointers are the same.
void VHPlayer::CopySelectionToLocal()
{
    if (mSyncedSelection != nullptr && mSyncedSelection != mSelectedGroup)
        mSyncedSelection->CopySelection(mSelectedGroup);
    SetSelectedViewedUnit(mSelectedViewedUnit);
}

// Swaps the local selection into the fields that the selection methods change, executes the
// message, then swaps back. The simulated group and viewed unit come out as they went in. Without
// both groups, or with an empty function, nothing is run.
void VHPlayer::RunOnLocalSelection(const std::function<void()>& run)
{
    if (!run || mSelectedGroup == nullptr || mSyncedSelection == nullptr)
        return;
    VHSelectedGroup* const simulated = mSelectedGroup;
    VHUnit* const simulatedViewed = mSelectedViewedUnit;
    mSelectedGroup = mSyncedSelection;
    mSelectedViewedUnit = mSyncedViewedUnit;
    // The viewed unit has moved to mSelectedViewedUnit by plain pointer copy, with no change to
    // its count. Clearing this field leaves a single holder, so a release during the run cannot be
    // repeated through the other one.
    mSyncedViewedUnit = nullptr;
    VHPlayer* const outerPlayer = tLocalSelectionPlayer;
    tLocalSelectionPlayer = this;
    // The previous flag and player are kept and put back afterwards, so a nested call does not end
    // the outer one's local state early.
    const bool outerFlag = gWorld != nullptr && gWorld->mLocalSelectionMessage;
    if (gWorld != nullptr)
        gWorld->mLocalSelectionMessage = true;
    run();
    if (gWorld != nullptr)
        gWorld->mLocalSelectionMessage = outerFlag;
    tLocalSelectionPlayer = outerPlayer;
    // The local fields are read back from the selected ones, because the message may have replaced
    // the viewed unit while it ran.
    mSyncedSelection = mSelectedGroup;
    mSelectedGroup = simulated;
    mSyncedViewedUnit = mSelectedViewedUnit;
    mSelectedViewedUnit = simulatedViewed;
}

// False comes back only for a null unit, a missing group, or a strict request for a foreign unit
// while the group holds units. True therefore does not prove that the selection changed: a strict
// request for an own unit off the map also returns it.
bool VHPlayer::TrySelectUnit(VHUnit* unit, bool strict)
{
    if (unit == nullptr || mSelectedGroup == nullptr)
        return false;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (strict) {
        if (unit->mPlayer != this) {
            // In strict mode a foreign unit never joins the group; it can only be viewed, and only
            // once the group is empty.
            if (mSelectedGroup->GetNumUnits() > 0)
                return false;
            UpdateSelection(unit, true);
            return true;
        }
        if (OnMap(unit)) {
            if (complex != nullptr)
                AddToSelection(complex);
            else
                UpdateSelection(unit, true);
        }
        return true;
    }
    // Without strict, the owner does not matter: a complex unit on the map joins the group.
    // Anything else is viewed, provided that no group is selected.
    if (OnMap(unit) && complex != nullptr)
        AddToSelection(complex);
    else if (mSelectedGroup->GetNumUnits() == 0)
        UpdateSelection(unit, false);
    return true;
}

// The viewed unit and, with clearFirst, the group are dropped before the unit is checked, so an
// unknown or unselectable id still empties the selection.
void VHPlayer::SelectUnitBase(unsigned long id, bool strict, bool clearFirst)
{
    VHUnit* const unit = WorldUnit(id);
    ReleaseViewedUnit();
    if (clearFirst && mSelectedGroup != nullptr)
        mSelectedGroup->Clear();
    if (unit == nullptr || unit->GetUnitClass() == nullptr ||
        !unit->GetUnitClass()->IsSelectable(unit) || TypeOf(unit) == kNeverSelectable)
        return;
    // This type goes directly to TrySelectUnit, without the tests of hit points and remembered
    // units below.
    if (TypeOf(unit) == kNeverListed) {
        TrySelectUnit(unit, strict);
        return;
    }
    const bool own = unit->mPlayer == this;
    const bool remembered = gDoppelgangerManager != nullptr &&
                            gDoppelgangerManager->HoldsMemoryOf(unit, unit->mTile, this);
    const bool alive = unit->GetHitPoints() > 0;
    // TrySelectUnit does the selecting inside this condition, so it must stay after the visibility
    // tests and before the owner test. Strict mode holds back a foreign unit that the player only
    // remembers, unless the world is visible to them.
    if (alive && (!strict || mWorldVisible || own || !remembered) && TrySelectUnit(unit, strict) &&
        (own || (unit->mPlayer != nullptr && unit->mPlayer->mPlayerNumber == 0))) {
        if (SelectionMessageRunning())
            PlaySelectionSound(unit);
        return;
    }
    // A unit without hit points can still be selected while it holds at least 1 resource, except
    // for a farm.
    if (!alive && (unit->mResourceAmount < 1 || TypeOf(unit) == kVHUnitTypeFarm))
        return;
    if (remembered)
        return;
    // A living unit of another player whose number is not 0 may arrive here already selected by
    // the call above. The repeat leaves the same result, as the group adds only absent units.
    TrySelectUnit(unit, strict);
}

// A strict request empties the group first when the unit belongs to someone else, or when the
// group's first unit has a different owner. The clearing matters because TrySelectUnit refuses a
// foreign unit while the group holds any.
void VHPlayer::AddUnitToSelectedGroup(unsigned long id, bool strict)
{
    VHUnit* const unit = WorldUnit(id);
    bool clear = false;
    if (strict && unit != nullptr && mSelectedGroup != nullptr) {
        const VHComplexUnit* const first = mSelectedGroup->GetFirstUnit();
        const VHPlayer* const owner = unit->mPlayer;
        const bool otherPlayers = first != nullptr && first->mPlayer != nullptr &&
                                  owner != nullptr &&
                                  first->mPlayer->mPlayerNumber != owner->mPlayerNumber;
        clear = otherPlayers || owner != this;
    }
    SelectUnit(id, strict, clear);
}

void VHPlayer::SelectUnits(const std::vector<long>& ids)
{
    ReleaseViewedUnit();
    if (mSelectedGroup != nullptr)
        mSelectedGroup->Clear();
    AddUnitsToSelectedGroup(ids);
}

// Units already in the group are skipped, and one sound is played for the last unit added rather
// than one for each.
void VHPlayer::AddUnitsToSelectedGroup(const std::vector<long>& ids)
{
    if (mSelectedGroup == nullptr)
        return;
    VHComplexUnit* last = nullptr;
    for (const long id : ids) {
        VHComplexUnit* const unit = ListedUnit(id);
        if (!MayListSelect(unit) || mSelectedGroup->Contains(unit))
            continue;
        AddToSelection(unit);
        last = unit;
    }
    if (last != nullptr && SelectionMessageRunning())
        PlaySelectionSound(last);
}

// Works as a toggle: a unit in the group is taken out, an absent one is added if MayListSelect
// agrees. An id listed twice is added and then removed again. A unit that may no longer be
// selected is taken out of both selections.
void VHPlayer::AddAndRemoveUnitsFromSelectedGroup(const std::vector<long>& ids)
{
    ReleaseViewedUnit();
    if (mSelectedGroup == nullptr)
        return;
    VHComplexUnit* last = nullptr;
    for (const long id : ids) {
        VHComplexUnit* const unit = ListedUnit(id);
        if (unit == nullptr)
            continue;
        if (mSelectedGroup->Contains(unit) || !MayListSelect(unit)) {
            RemoveFromBothSelections(unit);
        } else {
            AddToSelection(unit);
            last = unit;
        }
    }
    if (last != nullptr && SelectionMessageRunning())
        PlaySelectionSound(last);
}

void VHPlayer::RemoveUnitFromSelectedGroup(long id)
{
    DeselectUnit(WorldUnit(static_cast<unsigned long>(id)));
}

// A viewed unit is handled first and ends the call, since it is held outside the groups. A null
// unit, as from an unknown id, changes nothing.
void VHPlayer::DeselectUnit(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    if (unit == mSelectedViewedUnit) {
        ReleaseViewedUnit();
        return;
    }
    if (VHComplexUnit* const complex = unit->GetComplexUnit())
        RemoveFromBothSelections(complex);
}

// Makes the unit the viewed one. With a null unit the viewed unit is dropped but the group stays,
// even when clear is set.
void VHPlayer::UpdateSelection(VHUnit* unit, bool clear)
{
    if (unit != nullptr && clear && mSelectedGroup != nullptr)
        mSelectedGroup->Clear();
    VHSetCounted(mSelectedViewedUnit, unit);
}

// Writes the local viewed unit, mSyncedViewedUnit, and leaves mSelectedViewedUnit alone.
void VHPlayer::SetSelectedViewedUnit(VHUnit* unit)
{
    VHSetCounted(mSyncedViewedUnit, unit);
}

// Answers from the local selection, not from the simulated mSelectedGroup.
bool VHPlayer::SelectedGroupContains(const VHComplexUnit* unit) const
{
    return mSyncedSelection != nullptr && unit != nullptr &&
           mSyncedSelection->Contains(const_cast<VHComplexUnit*>(unit));
}

VHSavedGroup* VHPlayer::GetSavedGroup(long index) const
{
    return index >= 0 && index < kSavedGroups ? mSavedGroups[index] : nullptr;
}

// The index counts from 0, while the display is given the group's number, which counts from 1. An
// index out of range does nothing.
void VHPlayer::ClearSavedGroup(long index)
{
    VHSavedGroup* const group = GetSavedGroup(index);
    if (group == nullptr)
        return;
    group->Clear();
    VHPresentation().RefreshSavedGroup(index + 1);
}

// Active groups are searched before pending ones, each list from its end, so the group added last
// wins if several contain the unit.
VHActiveGroup* VHPlayer::GetActiveGroupOf(VHComplexUnit* unit) const
{
    for (const std::vector<VHActiveGroup*>* list : {&mActiveGroups, &mPendingActiveGroups}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if ((*it)->Contains(unit))
                return *it;
        }
    }
    return nullptr;
}

// The group leaves the list before it is released, so the list never holds a released pointer. A
// group that is not listed is not released.
void VHPlayer::RemovePatrolGroup(VHPPatrolGroup* group)
{
    for (auto it = mPatrolGroups.begin(); it != mPatrolGroups.end(); ++it) {
        if (*it == group) {
            mPatrolGroups.erase(it);
            VHSimulation().ReleasePatrolGroup(group);
            return;
        }
    }
}

// Each listed unit holds one reference, which ClearUnitsToRepatrol gives back. Skipping duplicates
// keeps it at one per unit.
void VHPlayer::AddUnitToRepatrol(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mPlayer != this)
        return;
    for (VHComplexUnit* const listed : mUnitsToRepatrol) {
        if (listed == unit)
            return;
    }
    unit->Reference();
    mUnitsToRepatrol.push_back(unit);
}

void VHPlayer::ClearUnitsToRepatrol()
{
    std::vector<VHComplexUnit*> units;
    // The list is emptied before the units are released, so a release that leads back to
    // mUnitsToRepatrol cannot disturb the loop.
    units.swap(mUnitsToRepatrol);
    for (VHComplexUnit* const unit : units)
        unit->Release();
}

void VHPlayer::SelectUnit(unsigned long id, bool strict, bool clearFirst)
{
    ModSlot<&VHPlayer::SelectUnitBase>::Call(sSelectUnitSlot, this, id, strict, clearFirst);
}
