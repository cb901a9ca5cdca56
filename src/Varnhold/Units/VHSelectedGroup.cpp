/*
 * Manages a selection on top of VHGroup: membership, the saved group it names, its sort mark and
 * the outlines of building work areas. Changes of members stamp mChangeTime, and those that may
 * affect buildings go on to ShowSelectionAreas, which calls the drawing body through an
 * overridable slot. Whether outlines are drawn is held in one flag shared by all selections of the
 * process. Loading takes two steps: Load keeps the saved group's index, and RepairPointers turns
 * it into a pointer.
 */
#include "VHSelectedGroup.h"

#include <cmath>
#include <vector>

#include "FSFile.h"
#include "RTSMap.h"
#include "TMTime.h"
#include "USort.h"
#include "VHAEManager.h"
#include "VHAIContinentManager.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSGUnitSorter.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

typedef void (*ShowAreasFunction)(VHSelectedGroup*);
// Registered during static initialisation with the body as its function. The signature of
// ShowSelectionAreasBody must match ShowAreasFunction, because the slot is called through that
// type.
VHModOverridable* const sShowSelectionAreas =
    gVHModOverridables.Add("VHSelectedGroup::ShowSelectionAreas", kVHOverridablePresentation,
                           &VHSelectedGroup::ShowSelectionAreasBody);

constexpr int64_t kBuildingCategory = 2;
constexpr int64_t kAirportType = 66;
constexpr unsigned int kNoSavedGroup = 0xFFFFFFFFu;

bool sAreasShown = false;

bool IsBuilding(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mCategory == kBuildingCategory;
}

// The work radius of a selected building whose areas are outlined, or a negative value.
float WorkRadius(const VHComplexUnit* unit)
{
    if (!IsBuilding(unit) || !unit->mIsComplete || unit->mUnitClass->mUnitType == kAirportType)
        return -1.0f;
    const VHUnitClassUpgrade* const values = unit->mPlayerUnitClass;
    if (values == nullptr)
        return -1.0f;
    // The first non-zero index decides and later ones are not looked at. A template radius of 10
    // with mAreaEffect 1.5 gives 15; a template that is not found gives 0, which still counts as a
    // radius because only negative values mean none.
    for (const int64_t index : values->mAreaEffectTemplate) {
        if (index == 0)
            continue;
        const VHAreaEffectTemplate* const effect =
            gAEManager.GetTemplate(static_cast<unsigned long>(index));
        return values->mAreaEffect * (effect != nullptr ? effect->mRadius : 0.0f);
    }
    return -1.0f;
}

} // namespace

bool VHSelectionAreasShown()
{
    return sAreasShown;
}

// A selection goes when its player's groups are deleted, as the game or the player is cleared,
// and the world's map may be gone already: the outlines are only marked as no longer shown.
VHSelectedGroup::~VHSelectedGroup()
{
    // The base Clear is named because this class's own would go on to ShowSelectionAreas and so to
    // the map.
    VHGroup::Clear();
    mNeedsSort = false;
    if (mPlayer != nullptr && mPlayer->mSyncedSelection == this && IsLocal())
        sAreasShown = false;
}

bool VHSelectedGroup::IsLocal() const
{
    // The sign is tested before the cast, as a negative number would turn into a huge unsigned
    // one.
    return mPlayer != nullptr && gWorld != nullptr && mPlayer->mPlayerNumber >= 0 &&
           static_cast<uint64_t>(mPlayer->mPlayerNumber) == gWorld->mLocalPlayer;
}

void VHSelectedGroup::Changed()
{
    if (IsLocal())
        VHPresentation().RefreshSelection();
    mChangeTime = TMGetTime();
}

// Leaves mSavedGroup alone; AddIfAbsent is the one that drops it. The outlines are looked at only
// for a building, since other units have no work radius.
void VHSelectedGroup::AddUnit(VHComplexUnit* unit, bool sort)
{
    if (unit == nullptr)
        return;
    VHGroup::Add(unit);
    if (sort)
        mNeedsSort = true;
    if (IsLocal()) {
        VHPresentation().RefreshSelection();
        if (IsBuilding(unit))
            ShowSelectionAreas();
    }
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::AddIfAbsent(VHComplexUnit* unit, bool sort)
{
    if (unit == nullptr || !unit->mIsValid || Contains(unit))
        return;
    AddUnit(unit, sort);
    mSavedGroup = nullptr;
}

bool VHSelectedGroup::RemoveUnit(VHComplexUnit* unit)
{
    const bool removed = VHGroup::RemoveUnit(unit);
    // Done after the base removal, so that the outlines follow the members that remain.
    if (IsBuilding(unit))
        ShowSelectionAreas();
    mSavedGroup = nullptr;
    Changed();
    return removed;
}

void VHSelectedGroup::RefreshSelectionAreas(VHComplexUnit* unit)
{
    if (IsBuilding(unit))
        ShowSelectionAreas();
}

void VHSelectedGroup::Clear()
{
    VHGroup::Clear();
    mNeedsSort = false;
    ShowSelectionAreas();
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::CopySelection(const VHSelectedGroup* other)
{
    // A selection copied onto itself keeps even its change time.
    if (other == this)
        return;
    if (other != nullptr) {
        CopyGroup(const_cast<VHSelectedGroup*>(other));
        mNeedsSort = other->mNeedsSort;
        mSavedGroup = other->mSavedGroup;
    } else {
        VHGroup::Clear();
        mNeedsSort = false;
        mSavedGroup = nullptr;
    }
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::SelectSavedGroup(VHGroup* saved, bool remember)
{
    CopyUnits(saved);
    // The cast gives null when the group is not a VHSavedGroup, so the selection then names none.
    mSavedGroup = remember ? dynamic_cast<VHSavedGroup*>(saved) : nullptr;
    mChangeTime = TMGetTime();
}

void VHSelectedGroup::SortUnits()
{
    if (!mNeedsSort)
        return;
    // The mark alone decides whether to sort: members whose hit points changed since keep their
    // places until it is set again.
    USort(mUnits.begin(), mUnits.end(), VHSGUnitSorter());
    mNeedsSort = false;
}

uint16_t VHSelectedGroup::GetContinent()
{
    uint16_t largest = 0;
    if (gContinentManager == nullptr)
        return largest;
    for (VHComplexUnit* const unit : mUnits) {
        const uint16_t id = gContinentManager->GetContinentID(unit);
        if (id > largest)
            largest = id;
    }
    return largest;
}

void VHSelectedGroup::Validate()
{
    for (long i = 0; i < GetNumUnits();) {
        VHComplexUnit* const unit = GetUnit(i);
        const VHComplexUnit* const carrier = unit->mTransport;
        // A carried unit may have no tile, so its carrier's class must have the land path flag for
        // it to stay selected.
        const bool carried = carrier != nullptr && carrier->mUnitClass != nullptr &&
                             (carrier->mUnitClass->mPathFlags & kVHPathLand) != 0;
        if (unit->mIsValid && (unit->mTile != nullptr || carried)) {
            ++i;
            continue;
        }
        const long before = GetNumUnits();
        // Goes through this class's RemoveUnit, so dropping even one member also makes the
        // selection forget its saved group.
        RemoveUnit(unit);
        // A member that will not leave would hold the walk in place.
        if (GetNumUnits() == before)
            ++i;
    }
    if (!mPathRequests.empty())
        MoveAlongFoundPaths();
    if (!mUnits.empty())
        ShowSelectionAreas();
}

void VHSelectedGroup::ShowSelectionAreas()
{
    // Callers come here and not to the body directly, so that a replacement in the slot takes
    // effect.
    sShowSelectionAreas->Get<ShowAreasFunction>()(this);
}

void VHSelectedGroup::ShowSelectionAreasBody(VHSelectedGroup* group)
{
    // IsLocal also establishes that the player and gWorld are not null, which the lines below rely
    // on.
    if (!group->IsLocal() || group->mPlayer->mSyncedSelection != group)
        return;
    VHMap* const map = gWorld->GetMap();
    float radius = -1.0f;
    int64_t unitType = 0;
    // The first member with a radius sets both radius and unit type for the whole drawing; other
    // selected kinds are ignored. With no such member the radius ends negative.
    for (const VHComplexUnit* const unit : group->mUnits) {
        radius = WorkRadius(unit);
        if (radius >= 0.0f) {
            unitType = unit->mUnitClass->mUnitType;
            break;
        }
    }
    if (radius >= 0.0f) {
        std::vector<RTSMapArea> areas;
        // Walks all the player's units, not just the selected ones, and gives each complete
        // building of that type the same radius.
        for (RTSUnit* each = group->mPlayer->GetFirstUnit(); each != nullptr;
             each = each->mNextInPlayer) {
            const VHUnit* const unit = dynamic_cast<VHUnit*>(each);
            const VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
            if (complex == nullptr || !complex->mIsComplete || complex->mUnitClass == nullptr ||
                complex->mUnitClass->mUnitType != unitType)
                continue;
            GE3DPoint position;
            complex->GetPosition(position);
            RTSMapArea area;
            // Top is the larger y. A building at (10.5, 20.5) with radius 4 gives left 6, right
            // 14, bottom 16 and top 24.
            area.top = static_cast<long>(std::floor(position.y + radius));
            area.left = static_cast<long>(std::floor(position.x - radius));
            area.right = static_cast<long>(std::floor(position.x + radius));
            area.bottom = static_cast<long>(std::floor(position.y - radius));
            areas.push_back(area);
        }
        if (map != nullptr)
            map->BuildAreaOutlines(areas);
        sAreasShown = true;
        return;
    }
    // The map is asked to clear only when outlines were drawn before, so changes in a selection
    // without such buildings cost nothing here.
    if (sAreasShown) {
        if (map != nullptr)
            map->ClearU1955DC();
        sAreasShown = false;
    }
}

ESResult VHSelectedGroup::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = VHGroup::Save(major, minor, file);
    if (result != keseOK)
        return result;
    // Stays at this value when no group is named or the pointer matches no slot. Naming the group
    // in slot 2 writes 2.
    unsigned int index = kNoSavedGroup;
    if (mSavedGroup != nullptr && mPlayer != nullptr) {
        for (long i = 0; i < VHPlayer::kSavedGroups; ++i) {
            if (mPlayer->mSavedGroups[i] == mSavedGroup) {
                index = static_cast<unsigned int>(i);
                break;
            }
        }
    }
    return file.Write(index);
}

ESResult VHSelectedGroup::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHGroup::Load(major, minor, file);
    if (result != keseOK)
        return result;
    // Read as signed, so the 0xFFFFFFFF that Save writes for no group comes back as -1.
    int index = -1;
    if ((result = file.Read(index)) != keseOK) {
        // A record cut short leaves nothing waiting for the repair.
        mLoadedIDs.clear();
        mHasLoadedIDs = false;
        return result;
    }
    // Only the index is kept here; the pointer is looked up in RepairPointers.
    mLoadedSavedGroup = index;
    return keseOK;
}

ESResult VHSelectedGroup::RepairPointers(unsigned long major, unsigned long minor)
{
    // Taken before the base call, which works on the same loaded state. Without a preceding load,
    // mSavedGroup is left as it is.
    const bool loaded = mHasLoadedIDs;
    const ESResult result = VHGroup::RepairPointers(major, minor);
    if (loaded) {
        const int64_t index = mLoadedSavedGroup;
        mSavedGroup =
            mPlayer != nullptr ? mPlayer->GetSavedGroup(static_cast<long>(index)) : nullptr;
    }
    // Reset so that an index is used for one repair only.
    mLoadedSavedGroup = -1;
    ShowSelectionAreas();
    return result;
}
