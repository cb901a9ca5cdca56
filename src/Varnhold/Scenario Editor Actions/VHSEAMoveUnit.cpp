/*
 * Carries units off the map and sets them down again with one action that is posted twice. PickUp
 * fills the entry list, sets mCarrying and posts; the run that follows takes the units off the map
 * and makes a ghost. PutDown copies the ghosts' places into the entries, clears mCarrying and
 * posts again, so that the next run sets the units down and empties the list. PutDown and both
 * kinds of run hold the world's ghost lock while they use the ghosts.
 */
#include "VHSEAMoveUnit.h"

#include "RTSUnit.h"
#include "TSCriticalSection.h"
#include "VHComplexUnit.h"
#include "VHGhostUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSEADeleteUnit.h"
#include "VHSEAPlaceUnit.h"
#include "VHSESelection.h"
#include "VHSEServices.h"
#include "VHUCBuilding.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

namespace {

// Ends a walk along linked parts even if the chain loops back on itself. PickUp carries at most
// this many parts.
constexpr long kChainLimit = 64;

} // namespace

VHSEAMoveUnit::~VHSEAMoveUnit()
{
    Clear();
}

void VHSEAMoveUnit::Clear()
{
    // The entries hold plain pointers and release nothing themselves, so both references must be
    // given back before the list is emptied.
    for (VHSEAMoveUnitEntry& entry : mEntries) {
        VHReleaseCounted(entry.mUnit);
        VHReleaseCounted(entry.mContainer);
    }
    mEntries.clear();
}

void VHSEAMoveUnit::PickUp(const uint64_t unitID, const GE2DPoint& point)
{
    mSelection = VHSESelection::Live(mSelection);
    // A second pick-up while carrying is ignored, or the list would be replaced while its units
    // are off the map.
    if (static_cast<uint32_t>(unitID) == kVHSESelectionID || mCarrying)
        return;
    VHUnit* const unit = VHSEGame().GetUnit(static_cast<uint32_t>(unitID));
    if (unit == nullptr)
        return;
    Clear();
    VHComplexUnit* part = unit->GetComplexUnit();
    // A unit without a complex side gets a single entry. Otherwise the loop below adds the picked
    // part first and then those linked behind it, the order in which PutDown matches ghosts and
    // which Virtual4 walks backwards.
    if (part == nullptr) {
        VHSEAMoveUnitEntry entry;
        VHSetCounted(entry.mUnit, unit);
        mEntries.push_back(entry);
    }
    for (long k = 0; part != nullptr && k < kChainLimit; ++k, part = part->mLinkedPart) {
        VHSEAMoveUnitEntry entry;
        VHSetCounted(entry.mUnit, static_cast<VHUnit*>(part));
        mEntries.push_back(entry);
    }
    // Each entry holds a reference of its own by now, so the one from the lookup can go.
    unit->Release();
    if (mSelection != nullptr) {
        for (const VHSEAMoveUnitEntry& entry : mEntries)
            mSelection->DeselectUnit(entry.mUnit);
    }
    mPoint = point;
    // Set before the post, because Virtual4 decides by this flag whether to take up or set down.
    mCarrying = true;
    VHSEGame().PostAction(this);
}

bool VHSEAMoveUnit::PutDown(VHUnit* underPointer)
{
    if (!mCarrying || gWorld == nullptr || gWorld->mGhostLock == nullptr)
        return false;
    // Held to the end of the method, since ghosts refers to the world's own list and not to a
    // copy.
    const TSCriticalSectionLock hold(*gWorld->mGhostLock);
    const std::vector<VHGhostUnit*>& ghosts = gWorld->mGhostUnits;
    // The first ghost answers for the whole chain. A refusal comes before anything is changed, so
    // the tool goes on carrying.
    if (ghosts.empty() || ghosts.front() == nullptr || !ghosts.front()->mCanPlace)
        return false;
    mCarrying = false;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        VHSEAMoveUnitEntry& entry = mEntries[i];
        // Ghosts and entries are matched by index; an entry beyond the last ghost takes the place
        // of the first.
        const VHGhostUnit* const ghost = i < ghosts.size() ? ghosts[i] : ghosts.front();
        VHUnitClass* const unitClass = entry.mUnit->mUnitClass;
        VHReleaseCounted(entry.mContainer);
        entry.mTransformation = ghost->mTransformation;
        entry.mTileX = ghost->mTileX;
        entry.mTileY = ghost->mTileY;
        entry.mYaw = static_cast<float>(ghost->mTransformation.GetYaw());
        if (unitClass == nullptr)
            continue;
        if (unitClass->FliesOver()) {
            GE3DPoint position = entry.mTransformation.GetPosition();
            position.z = unitClass->mCruiseAltitude;
            entry.mTransformation.SetPosition(position);
        }
        if (unitClass->mTileSize > 1 || unitClass->IsLandBuilding()) {
            // Goes from the ghost's tile to the first tile of the footprint. Half is cut to a
            // whole number: with the ghost at 40, size 3 gives 39 and size 4 gives 38.
            const int64_t half =
                static_cast<int64_t>(static_cast<float>(unitClass->mTileSize) * 0.5f);
            entry.mTileX = ghost->mTileX - half;
            entry.mTileY = ghost->mTileY - half;
        }
        // A unit without a player counts as one of player 0.
        const int64_t owner = entry.mUnit->mPlayer != nullptr
                                  ? static_cast<int64_t>(entry.mUnit->mPlayer->mPlayerNumber)
                                  : 0;
        VHComplexUnit* const container = VHSECargoContainer(underPointer, unitClass, owner);
        // Keeps a unit from being recorded as its own container.
        if (container != entry.mUnit)
            VHSetCounted(entry.mContainer, container);
    }
    VHSEGame().PostAction(this);
    return true;
}

void VHSEAMoveUnit::Cancel()
{
    mSelection = VHSESelection::Live(mSelection);
    if (!mCarrying)
        return;
    // The first entry's id is enough, as the delete takes the whole chain. It is read before Clear
    // gives up the references.
    if (!mEntries.empty()) {
        VHSEADeleteUnit* const remove =
            new VHSEADeleteUnit(mSelection, mEntries.front().mUnit->mUnitID);
        remove->Post();
        remove->Dereference();
    }
    Clear();
    mCarrying = false;
    if (gWorld != nullptr)
        gWorld->ClearGhostUnits();
}

void VHSEAMoveUnit::TakeUp()
{
    for (VHSEAMoveUnitEntry& entry : mEntries)
        entry.mUnit->MoveTo(kRTSOffMap, kRTSOffMap, true);
    if (gWorld == nullptr || gWorld->mGhostLock == nullptr || mEntries.empty())
        return;
    // The old ghosts go and the new one is made under one hold of the lock, so no other holder
    // finds the list in between.
    const TSCriticalSectionLock hold(*gWorld->mGhostLock);
    gWorld->ClearGhostUnits();
    VHUnit* const first = mEntries.front().mUnit;
    const VHComplexUnit* const complex = first->GetComplexUnit();
    const float yaw = complex != nullptr
                          ? static_cast<float>(complex->mPhysicalModel.mTransformation.GetYaw())
                          : 0.0f;
    if (first->mUnitClass != nullptr)
        VHGhostUnit::Create(mPoint, static_cast<long>(first->mUnitClass->mUnitType), first->mPlayer,
                            yaw, false);
}

void VHSEAMoveUnit::SetDown(VHSEAMoveUnitEntry& entry)
{
    VHUnit* const unit = entry.mUnit;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex == nullptr) {
        const GE3DPoint position = entry.mTransformation.GetPosition();
        // Such a unit is placed by tile alone: a ghost at (12.7, 8.2) puts it on tile (12, 8).
        unit->MoveTo(static_cast<long>(position.x), static_cast<long>(position.y), true);
        return;
    }
    // A boarding unit gets no place on the map, so everything below is skipped.
    if (entry.mContainer != nullptr) {
        VHSEBoard(entry.mContainer, complex, mSelection);
        return;
    }
    VHUnitClass* const unitClass = complex->mUnitClass;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GETransformation placement = entry.mTransformation;
    // Only a ground unit whose class tilts with the terrain takes its pitch; the others stand
    // level. The roll is 0 for all.
    const bool pitches = unitClass != nullptr && !unitClass->FliesOver() &&
                         unitClass->mPitchesWithTerrain && map != nullptr;
    placement.SetOrientationYPR(static_cast<float>(placement.GetYaw()),
                                pitches ? map->GetTerrainPitch(placement) : 0.0f, 0.0f);
    if (unitClass != nullptr && (unitClass->mTileSize > 1 || unitClass->IsLandBuilding()) &&
        map != nullptr) {
        // A footprint stands on its first tile's centre, as a placed one does.
        const float x = static_cast<float>(entry.mTileX) + 0.5f;
        const float y = static_cast<float>(entry.mTileY) + 0.5f;
        placement.SetPosition(GE3DPoint(x, y, map->mTerrainMesh.GetMeshZ(x, y)));
    }
    // MoveTo takes whole tiles, so the exact position and angles are set after it.
    complex->MoveTo(static_cast<long>(entry.mTileX), static_cast<long>(entry.mTileY), true);
    complex->SetTransformation(placement, true);
    // A unit of the stopping type faces the quarter of its new place; the parts linked behind
    // it (put down before it) take the same quarter and the ground under each is levelled.
    if (unitClass != nullptr && map != nullptr && unitClass->mUnitType == kVHSEPlaceStopType) {
        // Worked out from the unit itself, so it must follow the new transformation.
        complex->mFacingQuarter = VHGetUnitFacingQuarter(complex);
        VHComplexUnit* part = complex->mLinkedPart;
        for (long k = 0; part != nullptr && k < kChainLimit; ++k, part = part->mLinkedPart) {
            part->mFacingQuarter = complex->mFacingQuarter;
            // A part that is still off the map takes the quarter but has no ground to level.
            if (part->mUnitClass == nullptr || part->mTileX == kRTSOffMap)
                continue;
            GE3DPoint position = part->mPhysicalModel.mTransformation.GetPosition();
            part->mUnitClass->LevelGround(&map->mTerrainMesh, static_cast<long>(part->mTileX),
                                          static_cast<long>(part->mTileY), &position.z);
        }
    }
    // A building put down levels the ground under it, as a placed one does, and stands on the
    // levelled height; type 359 keeps the ground as it is.
    if (unitClass != nullptr && map != nullptr && unitClass->IsLandBuilding() &&
        unitClass->mUnitType != kVHSECloakedType) {
        // LevelGround can change position.z through the pointer, so the transformation is set a
        // second time with that height.
        GE3DPoint position = placement.GetPosition();
        unitClass->LevelGround(&map->mTerrainMesh, static_cast<long>(entry.mTileX),
                               static_cast<long>(entry.mTileY), &position.z);
        placement.SetPosition(position);
        complex->SetTransformation(placement, true);
    }
}

void VHSEAMoveUnit::Virtual4()
{
    mSelection = VHSESelection::Live(mSelection);
    if (mCarrying) {
        TakeUp();
        return;
    }
    // Works from the back, so that the parts linked behind are on the map before SetDown reaches
    // the one ahead of them. Each entry leaves the list first, and its references are released
    // from the local copy. After Cancel the list is empty and only the ghosts are cleared.
    while (!mEntries.empty()) {
        VHSEAMoveUnitEntry entry = mEntries.back();
        mEntries.pop_back();
        SetDown(entry);
        VHReleaseCounted(entry.mUnit);
        VHReleaseCounted(entry.mContainer);
    }
    if (gWorld != nullptr && gWorld->mGhostLock != nullptr) {
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        gWorld->ClearGhostUnits();
    }
}
