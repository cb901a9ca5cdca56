// The game model's seam to the simulation above it: game time, the tick length, the simulation's
// random numbers, the kind of a unit's swap, the movement models and the calamity classes. The simulation installs its implementation at
// start-up; until then the null implementation answers: time 0, tick 0, every draw its lower bound,
// no swap, the movement models of gPhysicsModels (none until they are built) and no calamity
// classes.
#pragma once

#include <cstdint>
#include <vector>

#include "GE3DPoint.h"
#include "U2DPoint.h"
#include "ESResult.h"
#include "URandom.h"
#include "UWideString.h"

class FSFile;
class VHComplexUnit;
class VHUnit;
class VHUnitGoal;

// A spot of a formation: where a unit stands and which way it faces (radians).
struct VHFormationSpot
{
    GE3DPoint mPoint;
    float mFacing = 0.0f;
};
class VHPhysicsModel;
class VHPlayer;
class VHPPatrolGroup;
class VHFormation;

// A unit replaced by a unit of another class, waiting for the end of the tick; the simulation's
// list holds one reference on each unit.
struct VHPUnitSwap
{
    VHComplexUnit* mOldUnit;
    VHComplexUnit* mNewUnit;
};

class VHUnit;

// What the units read of a calamity class: its target kind (1 global, 2 location, 3 unit), its
// range in tiles and the power a cast costs.
struct VHCalamityClassInfo
{
    long mTargetKind = 0;
    long mRange = 0;
    int64_t mCost = 0;
};

class VHSimulationHost
{
public:
    virtual ~VHSimulationHost();

    // The simulation's clock and the current tick's length, in milliseconds.
    virtual unsigned long GetGameTime();
    virtual unsigned long GetTickLength();
    // The simulation's seeded draws: low to high inclusive, between two floats, and [0, 1).
    virtual long GetRandom(long low, long high);
    virtual float GetRandom(float low, float high);
    virtual double GetRandom();
    // The seeded generator itself, for draws from point sets (the null host keeps its own, at the
    // standard seed).
    virtual URandom& GetGenerator();
    // The tick's random bit: a draw in [0, 1) the simulation makes at the start of every tick,
    // rounded to the nearest integer (0 or 1).
    virtual long GetTickRandomBit();
    // How a unit is swapped when its class changes (1 while it is swapped in place).
    virtual long GetUnitSwapKind(VHComplexUnit* unit);
    // gPhysicsModels: the movement model of an index (0 to 11), null when there is none (the
    // null host answers from the table too: the models exist before the simulation does).
    virtual VHPhysicsModel* GetPhysicsModel(long index);
    // The calamity manager: the unit set that a calamity class affects; false for no such class.
    virtual bool GetCalamityUnitSet(long calamityClass, long& unitSet);
    // Air traffic control of the unit's owner for an air traffic slot: an airplane's cargo weight
    // and an airport leave it; an airport's queued requests of a goal queue are dropped.
    virtual void RemoveCargoWeight(VHComplexUnit* airplane, long slot);
    virtual void RemoveAirport(VHComplexUnit* airport, long slot);
    virtual void ClearAirportQueue(VHComplexUnit* airport, long queue);
    // Patrol groups (reference-counted patrol routes): a new group holding one reference (town:
    // the group patrols a town's outline; null from the null host), one more reference, one
    // fewer (the last deletes the group), and the route through tiles for a player's number.
    virtual VHPPatrolGroup* CreatePatrolGroup(bool town);
    virtual void AddPatrolGroupReference(VHPPatrolGroup* group);
    virtual void ReleasePatrolGroup(VHPPatrolGroup* group);
    virtual void SetPatrolPoints(VHPPatrolGroup* group, const std::vector<U2DPoint<long>>& points,
                                 long playerNumber);
    // The simulation recomputes its timing (the game speed changed).
    virtual void UpdateTiming();
    // The calamity manager destroys every calamity.
    virtual void DestroyAllCalamities();
    // Between games: the patrol-group ids and the wall sizes are reset, the collision detection
    // unit becomes 2000.
    virtual void ResetGameCounters();
    // A game started: the civilization-builder hint check is armed, the autosave timer restarts.
    virtual void GameStarted();
    // The host asks every machine to save the game under that saved-game name between two turns
    // (a quick save; the autosaves are not trimmed).
    virtual void RequestSaveGame(const UWideString& name);
    // The number of ticks run so far (sound refreshes are spread over the ticks by unit id).
    virtual unsigned long GetTickCount();
    // Air traffic control: whether the player's controller of an air traffic type has room for an
    // airplane of that size (its capacity at least its used space plus the size); the null host
    // has no controllers.
    virtual bool HasAirTrafficRoom(VHPlayer* player, long trafficType, long size);
    // The inward-circle formation: for `count` units, spots on a circle of `radius` tiles around
    // `centre` that face its middle, appended to `spots` (fewer spots than units leave the rest
    // unplaced); false and nothing appended without formations.
    virtual bool PlaceInwardCircle(const GE3DPoint& centre, float radius, unsigned long count,
                                   std::vector<VHFormationSpot>& spots);
    // A unit is replaced by another at the end of the tick (the null host keeps no swaps).
    virtual void QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);

    // The saved forms the player's record embeds. Patrol groups: whether a group belongs to a
    // town (the town rebuilds it; not saved), a group's record, a new group (one reference, for
    // the player to take) read from its record, and its pointer repair. Air traffic control: the
    // record of the player's controller `index` (0 or 1), read back in place, and the repair of
    // both. The null host has no groups or controllers: a controller's record is empty, and a
    // group's record cannot be read (keseBadData).
    virtual bool PatrolGroupHasTown(VHPPatrolGroup* group);
    virtual ESResult SavePatrolGroup(VHPPatrolGroup* group, unsigned long major,
                                     unsigned long minor, FSFile& file);
    virtual ESResult LoadPatrolGroup(unsigned long major, unsigned long minor, FSFile& file,
                                     VHPPatrolGroup*& group);
    virtual ESResult RepairPatrolGroup(VHPPatrolGroup* group, unsigned long major,
                                       unsigned long minor);
    virtual ESResult SaveAirTrafficControl(const VHPlayer* player, long index, unsigned long major,
                                           unsigned long minor, FSFile& file);
    virtual ESResult LoadAirTrafficControl(VHPlayer* player, long index, unsigned long major,
                                           unsigned long minor, FSFile& file);
    virtual ESResult RepairAirTrafficControls(VHPlayer* player, unsigned long major,
                                              unsigned long minor);
    // The calamity manager loads or frees the media of a calamity for a player (the null host has
    // no calamities).
    virtual void LoadCalamityMedia(VHPlayer* player, long calamity);
    virtual void UnloadCalamityMedia(VHPlayer* player, long calamity);

    // Air traffic control of the unit's owner for an air traffic slot: an airport joins it (an air
    // base enabled again or completed).
    virtual void AddAirport(VHComplexUnit* airport, long slot);

    // Air traffic control of the owner for a traffic type, as airports release their aircraft: a
    // take-off request of a held aircraft is queued; an aircraft leaves the controller; whether
    // the controller has a queued request of the airport; an aircraft leaves the take-off queues.
    // The null host has no controllers: nothing is queued.
    virtual void QueueTakeoffRequest(VHComplexUnit* airport, VHComplexUnit* aircraft,
                                     long trafficType);
    virtual void RemovePlane(VHComplexUnit* airport, VHComplexUnit* aircraft, long trafficType);
    virtual bool HasTakeoffRequest(VHComplexUnit* airport, long trafficType);
    virtual void RemoveFromTakeoffQueues(VHComplexUnit* aircraft, long trafficType);
    // The volcano calamity's random place near a point; false when there is no volcano class
    // (the null host).
    virtual bool GetVolcanoLocation(const GE3DPoint& near, GE3DPoint& out);
    // Air traffic control for the aircraft: an airplane's cargo weight joins its owner's
    // controller of the slot; whether the player has a controller of the slot and its airports in
    // list order; the first airport with room for the plane (null when none); a request of a kind
    // (1 landing, 0 take-off) queued at an airport (7 without room, 3 when the airport is not
    // listed); a plane leaving its airport's queues; and the plane's place in its home base's
    // queue of a kind (-1 when absent). The null host has no controllers: no airports, requests
    // answer 3 and places -1.
    virtual void AddCargoWeight(VHComplexUnit* airplane, long slot);
    virtual bool HasAirTrafficControl(VHPlayer* player, long slot);
    virtual void GetAirports(VHPlayer* player, long slot, std::vector<VHComplexUnit*>& airports);
    virtual VHComplexUnit* FindNearestAirport(VHComplexUnit* plane);
    virtual ESResult QueueRequest(VHComplexUnit* airport, VHComplexUnit* plane, long kind);
    virtual void RemoveFromAirportQueues(VHComplexUnit* airport, VHComplexUnit* plane);
    virtual long GetQueuePosition(VHComplexUnit* plane, bool landing);
    // Formations: a new formation of a number (0 to 7; one reference, the caller's), null for any
    // other number and from the null host.
    virtual VHFormation* CreateFormation(long type);
    // The player's update runs its air traffic controls once per tick (the null host has none).
    virtual void UpdateAirTrafficControls(VHPlayer* player);
    // The last point of a patrol route (false without a route or points, and from the null host).
    virtual bool GetLastPatrolPoint(VHPPatrolGroup* group, GE3DPoint& point);
    // A patrol route's points for the patrol goal: the point after a point (the first for null;
    // after the last, the first on a loop or a route of one point, else null), the point before
    // one (before the first, the last on a loop, else null; null for null), the point nearest a
    // tile (the earlier of equally near ones), the points in route order and the route's id. The
    // null host has no routes: no points, id -1.
    virtual VHComplexUnit* GetNextPatrolPoint(VHPPatrolGroup* group, VHComplexUnit* point);
    virtual VHComplexUnit* GetPreviousPatrolPoint(VHPPatrolGroup* group, VHComplexUnit* point);
    virtual VHComplexUnit* GetNearestPatrolPoint(VHPPatrolGroup* group, long x, long y);
    virtual void GetPatrolPoints(VHPPatrolGroup* group, std::vector<VHComplexUnit*>& points);
    virtual int64_t GetPatrolGroupID(VHPPatrolGroup* group);
    // Calamity classes, by the calamity kind a tech-tree node names: whether the kind has a
    // class, and the class's target kind (1 global, 2 location, 3 unit), range in tiles and power
    // cost; the class places its marker for a caster at a tile; whether a caster can cast at a
    // tile (0 castable, 1 or 2 the class's refusals); and the manager makes a calamity (non-zero
    // when one was made). The null host has no classes: false, refusal 1, nothing made.
    virtual bool GetCalamityClass(long kind, VHCalamityClassInfo& info);
    virtual void PlaceCalamity(long kind, VHUnit* caster, unsigned long x, unsigned long y);
    virtual long CanCastCalamityAt(long kind, VHComplexUnit* caster, GE3DPoint& point,
                                   unsigned long x, unsigned long y, bool flag, VHUnit* target);
    virtual long CreateGlobalCalamity(long kind, uint32_t sourceID, long playerIndex);
    virtual long CreateLocationCalamity(long kind, uint32_t sourceID, long x, long y,
                                        long playerIndex);
    virtual long CreateUnitCalamity(long kind, uint32_t sourceID, uint32_t targetID,
                                    long playerIndex);
    // The cast order's new cast goal for a caster (null from the null host, which casts nothing).
    virtual VHUnitGoal* CreateCastCalamityGoal(VHComplexUnit* caster, VHUnit* target, long x,
                                               long y, long technology, bool playerInitiated);
};

VHSimulationHost& VHSimulation();
// Installs the simulation's host; null goes back to the null implementation. The caller keeps it.
void VHSetSimulationHost(VHSimulationHost* host);
