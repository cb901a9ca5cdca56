/*
 * Defines the shared table of movement models, its slots all null.
 */
#include "VHPhysicsModel.h"

VHPhysicsModel* gPhysicsModels[kVHPhysicsModelSlots] = {};
