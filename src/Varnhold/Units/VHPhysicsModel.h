// A movement model: the simulation's per-tick movement of a complex unit by its physics action.
// The simulation owns the models (gPhysicsModels) and hands them out through VHSimulationHost; a
// unit class keeps the model of its kind and does not own it.
#pragma once

class VHComplexUnit;

// The models by index.
constexpr long kVHPhysicsLand = 0;
constexpr long kVHPhysicsAirplane = 1;
constexpr long kVHPhysicsHelicopter = 2;
constexpr long kVHPhysicsHovercraft = 3;
constexpr long kVHPhysicsNaval = 4;
constexpr long kVHPhysicsSubmerged = 5;
constexpr long kVHPhysicsProjectile = 6;
constexpr long kVHPhysicsMissile = 7;
constexpr long kVHPhysicsBuilding = 8;
constexpr long kVHPhysicsSeaAnimal = 9;
constexpr long kVHPhysicsAirAnimal = 10;
constexpr long kVHPhysicsModelCount = 11;
// The table's slots: the built-in models and one more a mod may add.
constexpr long kVHPhysicsModelSlots = 12;

class VHPhysicsModel
{
public:
    virtual ~VHPhysicsModel() = default;

    // One movement step of the unit by its physics action.
    virtual void Step(VHComplexUnit* unit) = 0;
};

// The models by slot (gPhysicsModels), null where there is none; the simulation builds and owns
// them (VHInitPhysicsModels), the unit classes take theirs through the simulation seam.
extern VHPhysicsModel* gPhysicsModels[kVHPhysicsModelSlots];
