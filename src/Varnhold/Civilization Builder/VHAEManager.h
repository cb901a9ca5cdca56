// The area effect manager, as far as the unit-class upgrades use it: the media of an area-effect
// template, loaded and released with a player's upgrade. Templates are not built yet: nothing loads.
#pragma once

#include <cstdint>

class VHAEManager
{
public:
    static void LoadTemplateMedia(int64_t templateIndex) { (void)templateIndex; }
    static void UnloadTemplateMedia(int64_t templateIndex) { (void)templateIndex; }
};
