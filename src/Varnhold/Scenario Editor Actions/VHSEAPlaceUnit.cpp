/*
 * Turns the ghost units under the pointer into real units in two stages. Place walks the ghosts
 * under their lock, copies each placeable one into a queued record and posts the action; Virtual4
 * later takes the records from the back, creates the units and boards them where a container was
 * found. Each queued record holds a media request and a counted container, so it has to go through
 * Release exactly once, whether it was created, refused or still waiting at destruction.
 */
#include "VHSEAPlaceUnit.h"

#include "TSCriticalSection.h"
#include "VHComplexUnit.h"
#include "VHGhostUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSESelection.h"
#include "VHSEServices.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

namespace {

// The placing of a unit in the editor is overridable: the member forwards through its slot.
VHModOverridable* const sVirtual4Slot = VHModMemberSlot<&VHSEAPlaceUnit::Virtual4Base>::Add(
    "VHSEAPlaceUnit::Virtual4", kVHOverridableSimulation);
using ConstructFunction = void (*)(VHSEAPlacedUnit*);
// Record construction goes through a replaceable function too, with ConstructBody registered as
// the default.
VHModOverridable* const sPlacedUnitSlot =
    gVHModOverridables.Add("VHSEAPlacedUnit::VHSEAPlacedUnit", kVHOverridablePresentation,
                           &VHSEAPlacedUnit::ConstructBody);

// The media flags a placement asks for: every part of the class.
constexpr long kAllMedia = 127;

// Null without a world, so Release can still run its other steps when the world has gone.
VHPlayer* PlayerOf(const int64_t index)
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(index)) : nullptr;
}

} // namespace

VHSEAPlacedUnit::VHSEAPlacedUnit()
{
    sPlacedUnitSlot->Get<ConstructFunction>()(this);
}

// A null mContainer is also what Create reads as placing on the ground, so it must be set before
// Place fills the record.
void VHSEAPlacedUnit::ConstructBody(VHSEAPlacedUnit* record)
{
    record->mContainer = nullptr;
    record->mTransformation = GETransformation();
    record->mPlayerIndex = 0;
    record->mUnitType = 0;
    record->mAnimation = 0;
}

// Gives the unit under the pointer only if it is a complex unit of the placing player, can carry
// cargo, has room and admits the class. Room may be used up exactly: free space 4 takes a unit of
// size 4 but not 5. The pointer comes back without an added reference; Place takes one for its
// record.
VHComplexUnit* VHSECargoContainer(VHUnit* underPointer, VHUnitClass* placed,
                                  const int64_t playerIndex)
{
    VHComplexUnit* const container =
        underPointer != nullptr ? underPointer->GetComplexUnit() : nullptr;
    if (container == nullptr || placed == nullptr || container->mUnitClass == nullptr ||
        container->mPlayer == nullptr ||
        static_cast<int64_t>(container->mPlayer->mPlayerNumber) != playerIndex)
        return nullptr;
    const VHUnitClass* const carrier = container->mUnitClass;
    if (carrier->mTransportCapacity < 1 || container->mFreeCargoSpace < placed->mTransportSize ||
        !placed->CanEnter(carrier))
        return nullptr;
    return container;
}

// Loading works without a selection; only the display steps need one. A container that is already
// selected is not selected again, but the display is updated either way.
void VHSEBoard(VHComplexUnit* container, VHComplexUnit* unit, VHSESelection* selection)
{
    container->LoadCargo(unit, false, false);
    if (selection == nullptr)
        return;
    if (!selection->IsSelected(container))
        selection->SelectUnit(container);
    // The unit page's cargo list shows the new cargo.
    selection->UpdateDisplay();
}

VHSEAPlaceUnit::~VHSEAPlaceUnit()
{
    // Records still queued when the tool goes (the editor closed before the run) give their
    // media back too.
    for (VHSEAPlacedUnit& record : mQueue)
        Release(record);
}

// Undoes what Place took for one record: the class media, the use count and the container
// reference. The count drops even if the player no longer exists, so it stays in step with the
// number of records.
void VHSEAPlaceUnit::Release(VHSEAPlacedUnit& record)
{
    if (VHPlayer* const player = PlayerOf(record.mPlayerIndex))
        player->UnloadUnitClassMedia(static_cast<long>(record.mUnitType));
    --mMediaUses;
    VHReleaseCounted(record.mContainer);
}

bool VHSEAPlaceUnit::Place(const long playerIndex, VHUnit* underPointer)
{
    if (gWorld == nullptr || gWorld->mGhostLock == nullptr)
        return false;
    VHPlayer* const player = PlayerOf(playerIndex);
    if (player == nullptr)
        return false;
    VHMap* const map = gWorld->GetMap();
    bool queued = false;
    // Held until the method returns, so the ghost list is read under its lock from the first ghost
    // to the last.
    const TSCriticalSectionLock hold(*gWorld->mGhostLock);
    const std::vector<VHGhostUnit*>& ghosts = gWorld->mGhostUnits;
    // Marks where this call's records begin, as earlier ones may still wait to run. If 2 are
    // waiting and this call has added 3 when it is refused, indices 2 to 4 are released and 0 and
    // 1 stay.
    const size_t first = mQueue.size();
    for (VHGhostUnit* const ghost : ghosts) {
        VHUnitClass* const unitClass = ghost != nullptr ? ghost->mUnitClass : nullptr;
        if (ghost == nullptr || !ghost->mCanPlace) {
            const int64_t type = unitClass != nullptr ? unitClass->mUnitType : -1;
            // An unplaceable ghost is normally just skipped. One of these two types cancels the
            // whole group, but only when there is more than one ghost.
            if ((type == kVHSEPlaceRefuseType || type == kVHSEPlaceRefuseType2) &&
                ghosts.size() > 1) {
                // The whole placement is refused; the records queued by it give their media back.
                for (size_t i = first; i < mQueue.size(); ++i)
                    Release(mQueue[i]);
                mQueue.resize(first);
                return false;
            }
            continue;
        }
        if (unitClass == nullptr)
            continue;
        VHSEAPlacedUnit record;
        record.mTransformation = ghost->mTransformation;
        if (unitClass->mTileSize > 1 || unitClass->IsLandBuilding()) {
            // Moves from the ghost's tile by half the size, rounded down, and then to the middle
            // of that tile. Size 5 at tile 20 gives half 2, tile 18 and position 18.5. Smaller
            // units that are not land buildings keep the ghost's own position.
            const long half = static_cast<long>(static_cast<float>(unitClass->mTileSize) * 0.5f);
            const long x = static_cast<long>(ghost->mTileX) - half;
            const long y = static_cast<long>(ghost->mTileY) - half;
            if (x < 0 || y < 0 || map == nullptr || map->GetTileAtLocation(x, y) == nullptr)
                continue;
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            record.mTransformation.SetPosition(
                GE3DPoint(px, py, map->mTerrainMesh.GetMeshZ(px, py)));
        }
        record.mAnimation = ghost->mAnimation;
        record.mPlayerIndex = playerIndex;
        record.mUnitType = unitClass->mUnitType;
        // The counted reference keeps the container alive between this call and the run that loads
        // it.
        VHSetCounted(record.mContainer, VHSECargoContainer(underPointer, unitClass, playerIndex));
        player->SetUnitClassMedia(static_cast<long>(record.mUnitType), kAllMedia);
        ++mMediaUses;
        mQueue.push_back(record);
        queued = true;
        // Ghosts after one of this type are left out, so a single call queues at most one such
        // unit.
        if (unitClass->mUnitType == kVHSEPlaceStopType)
            break;
    }
    if (queued)
        VHSEGame().PostAction(this);
    return queued;
}

void VHSEAPlaceUnit::Create(VHSEAPlacedUnit& record)
{
    VHUnitClass* const unitClass = VHGetUnitClass(static_cast<long>(record.mUnitType));
    VHPlayer* const player = PlayerOf(record.mPlayerIndex);
    // Returning early loses nothing, since the caller releases the record whether or not a unit
    // was made.
    if (unitClass == nullptr || player == nullptr)
        return;
    VHMap* const map = gWorld->GetMap();
    GETransformation placement = record.mTransformation;
    // The pitch is taken from the ghost's transformation before the orientation is rebuilt. Yaw is
    // kept, pitch follows the terrain only for classes that ask for it, and roll becomes 0.
    const float pitch =
        unitClass->mPitchesWithTerrain && map != nullptr ? map->GetTerrainPitch(placement) : 0.0f;
    placement.SetOrientationYPR(static_cast<float>(placement.GetYaw()), pitch, 0.0f);
    if (record.mContainer != nullptr) {
        // The new unit goes straight into its container.
        GE3DPoint position = placement.GetPosition();
        // Tile coordinates start at 0, so this point is off the map and the unit does not stand on
        // the ground before VHSEBoard loads it.
        position.x = -10000.0f;
        position.y = -10000.0f;
        placement.SetPosition(position);
    }
    VHUnit* const made = unitClass->CreateUnitAt(
        placement, static_cast<unsigned long>(record.mPlayerIndex), false, nullptr);
    // The editor is paused, so no tick adds the new unit to its player: it joins the player's
    // units here, where the next save finds it.
    player->AddPendingUnits(false, true);
    VHComplexUnit* const complex = made != nullptr ? made->GetComplexUnit() : nullptr;
    if (complex == nullptr)
        return;
    if (unitClass->IsLandBuilding()) {
        complex->SetBuilt(1, 0, 1);
        complex->SetAnimation(static_cast<long>(record.mAnimation), -1, false);
    }
    const VHUnitClassUpgrade* const values = VHGetPlayerUnitClass(player, unitClass);
    // The player's own values for the class are used, and a power of 0 or less leaves the unit's
    // power as created.
    if (values != nullptr && values->mPower > 0)
        complex->mPower = values->mPower;
    // Boarding comes last, when the unit has already joined its player and has its power.
    if (record.mContainer != nullptr)
        VHSEBoard(record.mContainer, complex, mSelection);
}

void VHSEAPlaceUnit::Virtual4()
{
    VHModMemberSlot<&VHSEAPlaceUnit::Virtual4Base>::Call(sVirtual4Slot, this);
}

void VHSEAPlaceUnit::Virtual4Base()
{
    // The selection may have changed between placing and running, so it is looked up again before
    // Create passes it to VHSEBoard.
    mSelection = VHSESelection::Live(mSelection);
    // Without a world the records stay queued, and a later run or the destructor deals with them.
    if (gWorld == nullptr)
        return;
    while (!mQueue.empty()) {
        // The record leaves the queue before it is worked on, so the destructor cannot release it
        // a second time.
        VHSEAPlacedUnit record = mQueue.back();
        mQueue.pop_back();
        Create(record);
        Release(record);
    }
}
