// The movement model table: one model per slot, built once at start-up (mods may register their
// own factories first), and the squared-distance threshold of trampling.
#pragma once

#include "VHClassRegistry.h"
#include "VHPhysicsModel.h"

typedef VHPhysicsModel* (*VHPhysicsModelFactory)();
extern VHClassRegistry<VHPhysicsModelFactory> gPhysicsModelClasses;
// 0.5 until the models are built, then the world table's row 79 (kept at 0.5 when the table has
// no such row).
extern float gPhysicsModelsF;

// Builds the models of slots 0 to 10, lets registered factories replace or add models (slots 0
// to 11, in order), and reads the trampling threshold.
void VHInitPhysicsModels();
// Destroys every model and empties the slots.
void VHFreePhysicsModels(bool = false);
