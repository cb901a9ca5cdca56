// The database's seam to the game above it: what the media tables need of the tech tree, the mod
// system, the simulation, the display and the hot-key table, none of which the database may link
// against. The game installs its own implementation at start-up; until then (and in headless runs)
// the null implementation below answers: 14 epochs, stable ids equal to the game order, no mod
// epochs, the low end of every random range, an 1024-pixel screen, no hot keys.
#pragma once

class UIHotKey;

class VHDbGameServices
{
public:
    virtual ~VHDbGameServices();

    // gEpochCount: the number of epochs.
    virtual long GetEpochCount();
    // VHEpochStableID: the stable id of an epoch in game order (outside the table: unchanged).
    virtual long GetEpochStableID(long epoch);
    // VHModGetEpochSource: the epoch whose content a mod's added epoch takes, or -1.
    virtual long GetModEpochSource(long epoch);
    // RTSPhysics::GetRandom on gPhysics: a whole number in low..high from the simulation's own
    // generator, which every machine of a game steps identically.
    virtual long GetSimulationRandom(long low, long high);
    // The width in pixels of the rasterizer's current screen.
    virtual unsigned long GetScreenWidth();
    // UIHotKey::sHotKey: its number of entries and one entry (may be null).
    virtual unsigned long GetHotKeyCount();
    virtual UIHotKey* GetHotKey(unsigned long id);
};

// The installed services (the null implementation while none is installed).
VHDbGameServices& VHDbServices();
// Installs the game's services; null goes back to the null implementation. The caller keeps ownership.
void VHDbSetServices(VHDbGameServices* services);
