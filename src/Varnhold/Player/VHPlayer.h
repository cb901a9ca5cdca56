// A player, as far as the database, the world and the map read it: its index (its slot in the
// world, which selects its tile visibility counts), whether a human controls it, its see-everything
// and shared line-of-sight flags, and the calls the world and the map make on it. The bodies are the
// least a player without units, sight or statistics answers; the players' own code overrides them.
#pragma once

#include "U2DPoint.h"

class ESChecksum;
class RTSUnit;
class VHComplexUnit;
class VHUnit;
class VHUnitClassUpgrade;

class VHPlayer
{
public:
    virtual ~VHPlayer() = default;

    virtual bool IsHuman() const { return false; }
    // The player's unit with that id, or null.
    virtual RTSUnit* GetUnit(unsigned long id) const
    {
        (void)id;
        return nullptr;
    }
    // Forgets the player's game state; the player stays in its slot.
    virtual void Clear() {}
    virtual void GetChecksum(ESChecksum& checksum) const { (void)checksum; }
    // Whether the player counts for the population share.
    virtual bool IsActive() const { return false; }
    virtual void RecountPopulation() {}
    // True for the same player, else when both stances between the two players are allied.
    virtual bool IsAlliedWith(const VHPlayer* other) const { return other == this; }

    // One sight source of the player on the tile at a point, added or removed; the player's own
    // sight or sight shared with its allies.
    virtual void AddOwnSightAt(const U2DPoint<long>& tile) { (void)tile; }
    virtual void RemoveOwnSightAt(const U2DPoint<long>& tile) { (void)tile; }
    virtual void AddSharedSightAt(const U2DPoint<long>& tile) { (void)tile; }
    virtual void RemoveSharedSightAt(const U2DPoint<long>& tile) { (void)tile; }

    // The player's copy of a class's values, by unit type; null when it keeps none.
    virtual VHUnitClassUpgrade* GetUnitClassUpgrade(long unitType) const
    {
        (void)unitType;
        return nullptr;
    }
    // Whether the player treats the other as an enemy (a hostile stance).
    virtual bool IsEnemyOf(const VHPlayer* other) const
    {
        (void)other;
        return false;
    }

    // The player's units: adding one, the first of its list, queueing a killed one and removing
    // the killed ones after the tick, and the units made during the tick.
    virtual void AddUnit(RTSUnit* unit, bool loading)
    {
        (void)unit;
        (void)loading;
    }
    virtual RTSUnit* GetFirstUnit() const { return nullptr; }
    virtual void KillUnit(RTSUnit* unit, bool force)
    {
        (void)unit;
        (void)force;
    }
    virtual void RemoveKilledUnits() {}
    virtual void AddPendingUnits(bool loading, bool place)
    {
        (void)loading;
        (void)place;
    }
    virtual void ReleasePendingUnits() {}
    // A unit died or was taken; a unit was hit.
    virtual void UnitTaken(RTSUnit* unit, bool taken)
    {
        (void)unit;
        (void)taken;
    }
    virtual void DamageTaken(long attackerPlayer, long damage, VHUnit* unit)
    {
        (void)attackerPlayer;
        (void)damage;
        (void)unit;
    }
    // The list of the player's units that stand off the map.
    virtual void AddOffMapUnit(RTSUnit* unit) { (void)unit; }
    virtual void RemoveOffMapUnit(RTSUnit* unit) { (void)unit; }
    // Statistics: an amount added to a statistic, or taken from it when it holds that much.
    virtual void ResetStatistic(long statistic, long amount)
    {
        (void)statistic;
        (void)amount;
    }
    virtual void LowerStatistic(long statistic, long amount)
    {
        (void)statistic;
        (void)amount;
    }
    // An alert of a kind at a tile, raised from an origin tile.
    virtual void AddPlayerEvent(const U2DPoint<long>& tile, const U2DPoint<long>& origin, long kind)
    {
        (void)tile;
        (void)origin;
        (void)kind;
    }
    // The media and buttons of a class kept for the player, by unit type.
    virtual void SetUnitClassMedia(long unitType, long flags)
    {
        (void)unitType;
        (void)flags;
    }
    virtual void UnloadUnitClassMedia(long unitType) { (void)unitType; }
    virtual void LoadUnitClassButtons(long unitType) { (void)unitType; }
    virtual void UnloadUnitClassButtons(long unitType) { (void)unitType; }
    // Selection: whether the selected group holds a unit; a unit leaving the map is deselected and
    // dropped as the selected or viewed unit.
    virtual bool SelectedGroupContains(const VHComplexUnit* unit) const
    {
        (void)unit;
        return false;
    }
    virtual void DeselectUnit(VHUnit* unit) { (void)unit; }
    virtual void DropSelectedUnit(VHUnit* unit) { (void)unit; }
    // The terrain's fog is drawn again from the player's sight counts.
    virtual void RefreshTerrainVisibility() {}
    // Whether the player's rules forbid deleting a complete unit of the type.
    virtual bool ForbidsDeleting(long unitType) const
    {
        (void)unitType;
        return false;
    }

    long mID = -1;                // the player's index: its slot in the world
    bool mSeesEverything = false; // the player counts as seeing every tile
    bool mSharedLOS = false;      // the player shares its line of sight with its allies
    bool mShiftMode = false;      // orders are queued behind the current ones
};
