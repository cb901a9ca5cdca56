// The managers of a game that live in the layers above the model but that the world owns: the
// effect manager, the scenario manager and the saved calamity record. The world holds them through
// these bases and deletes them through their virtual destructors; the layers above derive their
// managers from them. Each operation's default does nothing, so a test can hand the world a bare
// manager.
#pragma once

#include <vector>

#include "FSRestorable.h"
#include "U2DPoint.h"

class VHE3DStorm;
class VHUnit;

// The effect manager's base. The bare base keeps no effects, and its saved form is empty.
class VHWorldEffectManager : public FSRestorable
{
public:
    ~VHWorldEffectManager() override = default;

    // Every effect of the game is removed; the manager stays.
    virtual void ClearEffects() {}
    // One simulation tick of the effects (under the world's write lock, after the units).
    virtual ESResult Update() { return keseOK; }
    // The effects of a unit that was replaced move to its successor.
    virtual void ReplaceUnit(VHUnit* oldUnit, VHUnit* newUnit)
    {
        (void)oldUnit;
        (void)newUnit;
    }
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile&) override { return keseOK; }

    // Storms: a weather effect of a graphic effect along a route of tiles (the manager keeps its
    // own reference; null when none was made), and the storm effect of a handle (null when the
    // handle names no effect or one of another kind).
    virtual VHE3DStorm* CreateWeatherEffect(const std::vector<U2DPoint<long>>& points,
                                            long graphicEffect)
    {
        (void)points;
        (void)graphicEffect;
        return nullptr;
    }
    virtual VHE3DStorm* GetStormEffect(long handle)
    {
        (void)handle;
        return nullptr;
    }
};

// The maker of every game's effect manager, which the presentation installs (null: the bare
// base), and a manager made by it.
typedef VHWorldEffectManager* (*VHEffectManagerFactory)();
void VHSetEffectManagerFactory(VHEffectManagerFactory factory);
VHWorldEffectManager* VHCreateEffectManager();

class VHWorldScenarioManager
{
public:
    virtual ~VHWorldScenarioManager() = default;

    // A running cinematic ends (a player left the game).
    virtual void EndCinematic() {}
    // While the scenario drives the camera, the world's camera moves only when forced.
    virtual bool IsScriptedCamera() const { return false; }
    // The scenario prepares itself for play, and applies the effects it holds back until then.
    virtual void Prepare() {}
    virtual void ApplyPendingEffects() {}
};

class VHWorldCalamityRecord
{
public:
    virtual ~VHWorldCalamityRecord() = default;

    // Whether the record holds saved calamities for the calamity manager to restore.
    virtual bool HasCalamities() const { return false; }
};
