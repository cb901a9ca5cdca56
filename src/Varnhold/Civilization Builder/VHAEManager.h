// The area effect manager, as far as the units and the unit-class upgrades use it: making a unit's
// effects from the templates, laying them on the units around it, and the media of a template,
// loaded and released with a player's upgrade. Templates are not built yet: the built-in manager
// makes nothing and lays nothing; a manager with templates is installed in its place.
#pragma once

#include <cstdint>

class VHAreaEffect;
class VHComplexUnit;
class VHUnitAreaEffectList;

class VHAEManager
{
public:
    virtual ~VHAEManager() = default;

    // A new area effect of a template bound to a unit, holding the creation reference for the
    // caller; null for a template of no known kind.
    virtual VHAreaEffect* Create(int64_t templateIndex, VHComplexUnit* unit)
    {
        (void)templateIndex;
        (void)unit;
        return nullptr;
    }
    // Adds each of the effects to the affecting list of every unit it covers within the radius
    // around (x, y); the source is the emitting unit of the owner's player index.
    virtual void Collect(float radius, float x, float y, long playerIndex,
                         VHUnitAreaEffectList& effects, VHComplexUnit* source)
    {
        (void)radius;
        (void)x;
        (void)y;
        (void)playerIndex;
        (void)effects;
        (void)source;
    }

    static VHAreaEffect* CreateAreaEffect(int64_t templateIndex, VHComplexUnit* unit)
    {
        return Installed().Create(templateIndex, unit);
    }
    static void CollectEffects(float radius, float x, float y, long playerIndex,
                               VHUnitAreaEffectList& effects, VHComplexUnit* source)
    {
        Installed().Collect(radius, x, y, playerIndex, effects, source);
    }
    static void LoadTemplateMedia(int64_t templateIndex) { (void)templateIndex; }
    static void UnloadTemplateMedia(int64_t templateIndex) { (void)templateIndex; }

    // Puts a manager in place of the built-in one (null: the built-in one again).
    static void Install(VHAEManager* manager) { sInstalled = manager; }
    static VHAEManager& Installed()
    {
        static VHAEManager sBuiltIn;
        return sInstalled != nullptr ? *sInstalled : sBuiltIn;
    }

private:
    inline static VHAEManager* sInstalled = nullptr;
};
