/*
 * Fills the global table of movement models, one heap object per slot, which the table owns and
 * deletes. Building starts by emptying the table, then sets the built-in models, plugs the
 * remaining low slots with a default, and lets registered factories have the last word. The
 * trampling threshold is read at the end of the same call, so it depends on the world table being
 * loaded by then.
 */
#include "VHPhysicsModels.h"

#include "VHPMAirAnimal.h"
#include "VHPMAirplane.h"
#include "VHPMBuilding.h"
#include "VHPMHelicopter.h"
#include "VHPMHovercraft.h"
#include "VHPMInPlace.h"
#include "VHPMLand.h"
#include "VHPMMissile.h"
#include "VHPMNaval.h"
#include "VHPMProjectile.h"
#include "VHPMSeaAnimal.h"
#include "VHPMSubmergedNaval.h"
#include "VHSmallTables.h"

VHClassRegistry<VHPhysicsModelFactory> gPhysicsModelClasses;
float gPhysicsModelsF = 0.5f;

namespace {

// The world table's row of the trampling threshold.
constexpr unsigned long kTrampleRow = 79;

} // namespace

void VHInitPhysicsModels()
{
    // Drops the models of an earlier call, and leaves null in each slot, which the fill loop below
    // relies on to find slots without a model.
    VHFreePhysicsModels();
    gPhysicsModels[kVHPhysicsLand] = new VHPMLand();
    gPhysicsModels[kVHPhysicsAirplane] = new VHPMAirplane();
    gPhysicsModels[kVHPhysicsHelicopter] = new VHPMHelicopter();
    gPhysicsModels[kVHPhysicsHovercraft] = new VHPMHovercraft();
    gPhysicsModels[kVHPhysicsNaval] = new VHPMNaval();
    gPhysicsModels[kVHPhysicsSubmerged] = new VHPMSubmergedNaval();
    gPhysicsModels[kVHPhysicsSeaAnimal] = new VHPMSeaAnimal();
    gPhysicsModels[kVHPhysicsProjectile] = new VHPMProjectile();
    gPhysicsModels[kVHPhysicsMissile] = new VHPMMissile();
    gPhysicsModels[kVHPhysicsBuilding] = new VHPMBuilding();
    gPhysicsModels[kVHPhysicsAirAnimal] = new VHPMAirAnimal();
    // Slots at or above kVHPhysicsModelCount get no default, so they stay null unless a factory
    // supplies a model.
    for (long slot = 0; slot < kVHPhysicsModelCount; ++slot) {
        if (gPhysicsModels[slot] == nullptr)
            gPhysicsModels[slot] = new VHPMInPlace();
    }
    for (long slot = 0; slot < kVHPhysicsModelSlots; ++slot) {
        const VHPhysicsModelFactory factory =
            gPhysicsModelClasses.Find(static_cast<unsigned long>(slot));
        if (factory == nullptr)
            continue;
        // The slot owns its model, so the built-in one must go before the pointer is overwritten,
        // or it would leak. Deleting null does nothing, which covers a slot that has no built-in
        // model.
        delete gPhysicsModels[slot];
        gPhysicsModels[slot] = factory();
    }
    // A table without the row keeps the threshold it had.
    if (gWorldTable.mEntries.size() > kTrampleRow)
        gPhysicsModelsF = gWorldTable.mEntries[kTrampleRow].mFloatValue;
}

void VHFreePhysicsModels(bool)
{
    for (long slot = 0; slot < kVHPhysicsModelSlots; ++slot) {
        delete gPhysicsModels[slot];
        // Nulling the slot lets this run twice in a row without deleting a model again.
        gPhysicsModels[slot] = nullptr;
    }
}
