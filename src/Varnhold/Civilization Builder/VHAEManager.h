// The area effect manager, as far as the unit-class upgrades use it: the media of an area-effect
// template, loaded and released with a player's upgrade. Templates are not built yet: nothing loads.
#pragma once

#include <cstdint>

class VHAreaEffect;
class VHComplexUnit;

class VHAEManager
{
public:
    // A new area effect of a template bound to a unit, holding the creation reference for the
    // caller; null for a template of no known kind (no templates exist yet).
    static VHAreaEffect* CreateAreaEffect(int64_t templateIndex, VHComplexUnit* unit)
    {
        (void)templateIndex;
        (void)unit;
        return nullptr;
    }
    static void LoadTemplateMedia(int64_t templateIndex) { (void)templateIndex; }
    static void UnloadTemplateMedia(int64_t templateIndex) { (void)templateIndex; }
};
