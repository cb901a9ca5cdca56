// The land attack subgroup: a computer player's land army on its way over the path graph. It asks
// weighted routes of its own planner, prunes them (cutting at water, dropping points behind
// friendly walls and gates), marches from path point to path point, stops before an enemy wall
// or gate that blocks the way near it and fights it, and falls back to a town. Its targets come
// through the land filter; it splits off the units that stand on other continents. A route that
// needs a transport ends at the water: the subgroup asks its group for ships or aircraft, boards
// them by a load plan and is put ashore at an unload point it chooses. Simulation thread; draws
// from the simulation's generator.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPASGLeastKind.h"

class VHAIPathSubSector;
class VHCPASGTransport;

struct VHCPASGLandPathPoint
{
    int64_t mX = 0;
    int64_t mY = 0;
    unsigned long mExpiry = 0;
};

// The land states of the march besides the base's.
constexpr int64_t kVHCPASGLandRouteWanted = 1004;
constexpr int64_t kVHCPASGLandRouteRequested = 2000;
constexpr int64_t kVHCPASGLandBreakThrough = 2002;
constexpr int64_t kVHCPASGLandNextPoint = 2003;
constexpr int64_t kVHCPASGLandRouteEnded = 2004;
constexpr int64_t kVHCPASGLandNoPosition = 9001;
// How far (in tiles, on either axis) from the sub-sector a break-through fights the walk along
// that sub-sector's barrier goes.
constexpr long kVHCPBarrierReach = 16;

class VHCPASGLand : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;

    // ---- Slots of the base.
    void AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                    const U2DPoint<long>& point) override;
    void Shutdown() override;
    void BuildMoveMask() override;
    void GetPathCosts(const U2DPoint<long>& from, const U2DPoint<long>& to,
                      VHCPASGWeights& weights) override;
    void GetPathCostsBase(const U2DPoint<long>& from, const U2DPoint<long>& to, VHCPASGWeights& weights);
    void PickSplitUnits(std::vector<VHComplexUnit*>& units) override;
    bool SplitInto(VHCPAttackSubGroup* other, const std::vector<VHComplexUnit*>& units) override;
    bool CanReach(const VHCPILocation& location) override;
    // The computer player's guard shares for choke points, high ground, continents and towns;
    // 0 without a computer player.
    float GetGuardChokepointPercentage() const override;
    float GetGuardHighGroundPercentage() const override;
    float GetGuardContinentPercentage() const override;
    float GetGuardTownPercentage() const override;
    // A new task drops the bound transport unless the subgroup is aboard (state 2006).
    void SetTask(const VHCPAGTask& task) override;
    // Arrived at the task, the subgroup needs its transport no longer.
    bool CheckTaskArrival(unsigned long now) override;
    // Whether the members cannot walk up to the tile (a wall shuts it in); see VHCPASGLandReach.
    bool IsShutOut(const U2DPoint<long>& tile) const;
    // Aboard (state 2006) with a transport bound: the transport's danger; otherwise the base's.
    double GetDangerRatio(unsigned long now) const override;
    void SetState(int64_t state, unsigned long now) override;
    bool TestCondition(int64_t code, unsigned long now) override;
    void RequestPathToTask() override;
    bool TakeRequestedUnits() override;
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    void Update(unsigned long now) override;
    void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) override;
    void PrunePath() override;
    void PrunePathBase();
    bool HasReachedTerritory() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    long Restore(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    // The base's running values, then the next sub-sector point, its check time and the air
    // transport's refusal.
    void GetRunningValues(std::vector<int64_t>& values) const override;
    size_t SetRunningValues(const std::vector<int64_t>& values) override;

    // ---- The land kind's own.
    // True when the subgroup may go on to the next path point; false when an enemy wall or gate
    // on an explored tile blocks the way near its units, which mNextSubSectorPoint then names.
    bool AdvanceSubSector();
    // True while the blocking sub-sector still blocks; checked at most every 5 s.
    bool CheckNextSubSector(unsigned long now);
    // Something to attack at the blocking sub-sector.
    bool HasTargetsAtNextSubSector();
    // An enemy wall, closed gate or passage-blocking building on the sub-sector's centre tile.
    virtual bool IsGateBlocked(const VHAIPathSubSector* subSector) const;
    // The end of a link between the two that a gate blocks while its other end is closed to the
    // subgroup (a kind it may not enter, or a wall, gate or building kind); null when none.
    const VHAIPathSubSector* BlockedLinkEnd(const VHAIPathSubSector* from,
                                            const VHAIPathSubSector* to) const;
    // A short route through the wall avoider: -1 when none is ready at once, 1 when a blocked
    // sub-sector or link lies on it (`blocker` names it), else 0.
    int CheckShortRoute(const U2DPoint<long>& from, const U2DPoint<long>& to, long value,
                        const VHAIPathSubSector*& blocker);
    // Whether `other` belongs to the barrier that `blocking` is part of: the same sub-sector, or
    // one joined to it through neighbouring closed sub-sectors (enemy walls, closed gates and
    // blocking buildings) whose centres lie within kVHCPBarrierReach tiles of `blocking`'s.
    // A gate whose parts each make a sub-sector, and the wall pieces beside it, are one barrier.
    bool IsSameBarrier(const VHAIPathSubSector* blocking, const VHAIPathSubSector* other) const;
    // Whether the sub-sector's centre lets the computer player's units through.
    bool IsGatePassable(const VHAIPathSubSector* subSector) const;
    // Settled: at least 0.7 of five or more members have under 7 waypoints left or stand idle
    // or in an obstacle action; with fewer members, every one.
    bool AreUnitsSettled() const;
    // The next path point becomes the destination (state 2003's entry).
    void TakeNextPathPoint();
    void AvoidTile(const U2DPoint<long>& point);
    bool IsTileAvoided(const U2DPoint<long>& point);
    void ClearAvoidedTiles() { mAvoidedTiles.clear(); }
    void ClearLocations();

    // ---- Transport (VHCPASGLandTransport.cpp).
    // Asks the group for a transport from the point on: with one bound, the members it cannot
    // carry are split off (true); when it can carry none, or none came, the task is given up.
    bool RequestTransport(const U2DPoint<long>& point);
    // The summed transport sizes of the members that may ride each kind of transport
    // (transports themselves left out); the number of members counted in some sum.
    long GetTransportNeeds(int64_t& land, int64_t& sea, int64_t& air) const;
    // The members the bound transport cannot carry, from the last member.
    void GetUnitsNotCarriable(std::vector<VHComplexUnit*>& units) const;
    long CountUnitsNotCarriable() const;
    // The bound transport's units in member order; none without a member that is not done.
    void TransportUnits(std::vector<VHComplexUnit*>& units) const;
    // The members the load plan over the transport's units leaves behind (none without a
    // transport); CanCarryAllUnits when there are none.
    void GetUnitsLeftBehind(std::vector<VHComplexUnit*>& units) const;
    bool CanCarryAllUnits() const;
    // A member that should be boarding stands idle beside an idle transport.
    bool HasIdleUnitToLoad() const;
    // The members not aboard, not yet boarding, that the transport's first unit cannot load
    // (none with fewer than two live members); true when there are some.
    bool GetUncarriableUnits(std::vector<VHComplexUnit*>& units) const;
    // The bound transport's subgroup still belongs to the group and has ships.
    bool HasLiveTransport() const;
    // The bound transport's ships are all there (their request filled).
    bool IsTransportReady() const;
    void StartTransportLoading();
    // ---- Landing (VHCPASGLandUnload.cpp).
    // Whether a transport may put units ashore on the tile: a tile of neither deep water, cliffs
    // nor space, with no unit that blocks it or a gate, and not among the avoided tiles (expired
    // or not).
    bool CanTransportLandAt(const U2DPoint<long>& point) const;
    // The shore tile of continent `from` nearest to `point` (to `out` when the two continents are
    // one) where a transport may land: in the region of `point` (of kind 3 with `space`, else 1),
    // else in the regions the two continents share, else next to `to`. False when there is none.
    bool FindCrossingTile(uint16_t from, uint16_t to, const U2DPoint<long>& point,
                          U2DPoint<long>& out, bool space = false);
    // The land continent to land on: the main continent when the task lies on it and it is land,
    // else the continent of the land tile nearest to the crossing's end (or the task's point).
    uint16_t GetTargetContinent(uint16_t main, uint16_t taskContinent) const;
    // The unload point of the bound transport's kind (sea: the shore chooser; the air and fourth
    // kinds choose nothing here); true when it changed.
    bool ChooseUnloadPoint();
    // The sea transport's unload point: kept while it lies on the map, the landing is not in
    // danger (below 0.75) and no ship waits idle with its cargo; with danger the nearest shore;
    // else a crossing tile of the target continent. A point no transport can use gives the task
    // up (GiveUpLanding). True when it changed.
    bool ChooseShoreUnloadPoint(bool space = false);
    // The air transport's unload point: kept while a transport may land there; else, in a drawn
    // order, a farm of the task player's on the task's continent (one time in five) or one of 16
    // random points of it where a transport may land; else the nearest usable shore tile of it,
    // else its point nearest the subgroup (the task given up when no transport can land there
    // either). True when it changed.
    bool ChooseAirUnloadPoint();
    // The shore nearest the transport: a crossing tile of a land continent beside its water, or of
    // its own land; the transport then makes for it (state 8003). False when there is none.
    bool ChooseNearestUnloadPoint(bool space = false);
    // Gives the task up for a random point of a random land continent, which becomes the unload
    // point too; with `cover` an enemy wall on the old unload point asks the combat manager to
    // cover the landing first.
    void GiveUpLanding(bool cover);
    // Some ship of the transport stands idle with cargo and no path left to walk.
    bool IsTransportIdleWithCargo() const;
    // Some ship of the transport has stopped with cargo (no waypoints left, and no goal or the
    // goal-reacquiring action).
    bool AreTransportUnitsWaiting() const;

    // Tells the transport to put the units ashore at the unload point (chosen again when it lies
    // off the map or is avoided; a point of the land behind the crossing when none is found).
    void UnloadFromTransport(unsigned long now);
    // Drops the bound transport: its part lets this subgroup go when it carries it, the
    // reference on the transport subgroup goes, and the crossing's places are cleared.
    virtual void DropTransport();
    void ReleaseTransport() { DropTransport(); }
    // Binds a transport part (a reference taken on its subgroup), dropping the old one.
    void SetTransport(VHCPASGTransport* transport);
    VHCPAttackSubGroup* GetTransportSubGroup() const;
    // Members whose unit sits in its container's cargo.
    long CountUnitsAboard() const;
    // The members' units without a container, from the last member.
    void GetUnitsNotAboard(std::vector<VHComplexUnit*>& units) const;
    // The load plan over the transport units: each, from the last, takes candidates from the end
    // of the list while their sizes fit its capacity; each plan becomes a load goal for the
    // transport and its units, the rest go to the last gathering point and are split off.
    // Whether some load goal was given.
    bool BoardTransports(const std::vector<VHComplexUnit*>& transports);

    std::vector<VHCPASGLandPathPoint> mAvoidedTiles;
    VHCPILocation mTransportRequestLocation;
    VHCPILocation mUnloadLocation;
    U2DPoint<long> mCrossingStart;
    U2DPoint<long> mCrossingEnd;
    U2DPoint<long> mNextSubSectorPoint;
    // The bound transport's part; its subgroup holds a reference of this subgroup's.
    VHCPASGTransport* mTransport = nullptr;
    // The transport subgroup's id as saved (0 none), between Load and Restore.
    uint32_t mTransportID = 0;
    int64_t mTransportPhase = 0;
    unsigned long mNextSubSectorCheckTime = 0;
    bool mAirTransportRefused = false;
};
