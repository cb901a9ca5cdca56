// The table loaders' seam to the game above the database: the world's player slots and game
// options, the unit set manager, the unit class table and the game state's speed, none of which
// the database may link against. The game installs its implementation at start-up; until then
// the null implementation answers: no players, difficulty 0, no unit sets, no unit classes (and of
// a class: not attackable, no family, no button), and the game speed is not kept.
#pragma once

class VHButtonObject;
class VHUnitClass;

constexpr unsigned long kVHDbPlayerSlots = 16;

class VHDbTableHost
{
public:
    virtual ~VHDbTableHost();

    // gWorld: whether a player occupies slot `index` (0 to 15), and whether a human controls it.
    virtual bool HasPlayer(unsigned long index);
    virtual bool IsHumanPlayer(unsigned long index);
    // The difficulty level (0, 1 or 2) of the game options the world copied when the game started.
    virtual long GetDifficultyLevel();

    // gUnitSetManager: whether the id names a set, and whether that set holds the unit class.
    virtual bool HasUnitSet(unsigned long id);
    virtual bool UnitSetContains(unsigned long id, unsigned long unitClass);

    // gUnitClassTable: the class at an index, null for an empty or missing entry.
    virtual VHUnitClass* GetUnitClass(long index);
    // What the tables read of a unit class: whether it can be attacked, its armour family (the
    // damage-table row) and its command button.
    virtual bool UnitClassCanBeAttacked(VHUnitClass* unitClass);
    virtual long GetUnitClassFamily(VHUnitClass* unitClass);
    virtual VHButtonObject* GetUnitClassButton(VHUnitClass* unitClass);

    // Stores the game speed where gGameStateGameSpeed points.
    virtual void SetGameSpeed(float speed);
};

// The installed host (the null implementation while none is installed).
VHDbTableHost& VHDbTables();
// Installs the game's host; null goes back to the null implementation. The caller keeps ownership.
void VHDbSetTableHost(VHDbTableHost* host);
