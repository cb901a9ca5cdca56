// The game model's simulation seam answered by the one simulation object: game time, the tick's
// length, the seeded draws, the tick's random bit, unit swaps, timing and the start of a game.
#pragma once

#include "VHSimulationHost.h"

class VHPhysics;

class VHPhysicsSimulationHost : public VHSimulationHost
{
public:
    explicit VHPhysicsSimulationHost(VHPhysics& physics) : mPhysics(physics) {}

    unsigned long GetGameTime() override;
    unsigned long GetTickLength() override;
    long GetRandom(long low, long high) override;
    float GetRandom(float low, float high) override;
    double GetRandom() override;
    URandom& GetGenerator() override;
    long GetTickRandomBit() override;
    long GetUnitSwapKind(VHComplexUnit* unit) override;
    void QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit) override;
    void UpdateTiming() override;
    void ResetGameCounters() override;
    void GameStarted() override;
    void RequestSaveGame(const UWideString& name) override;
    unsigned long GetTickCount() override;

    // Patrol groups and formations of the simulation.
    VHPPatrolGroup* CreatePatrolGroup(bool town) override;
    void AddPatrolGroupReference(VHPPatrolGroup* group) override;
    void ReleasePatrolGroup(VHPPatrolGroup* group) override;
    void SetPatrolPoints(VHPPatrolGroup* group, const std::vector<U2DPoint<long>>& points,
                         long playerNumber) override;
    bool PatrolGroupHasTown(VHPPatrolGroup* group) override;
    ESResult SavePatrolGroup(VHPPatrolGroup* group, unsigned long major, unsigned long minor,
                             FSFile& file) override;
    ESResult LoadPatrolGroup(unsigned long major, unsigned long minor, FSFile& file,
                             VHPPatrolGroup*& group) override;
    ESResult RepairPatrolGroup(VHPPatrolGroup* group, unsigned long major,
                               unsigned long minor) override;
    VHFormation* CreateFormation(long type) override;
    bool GetLastPatrolPoint(VHPPatrolGroup* group, GE3DPoint& point) override;
    VHComplexUnit* GetNextPatrolPoint(VHPPatrolGroup* group, VHComplexUnit* point) override;
    VHComplexUnit* GetPreviousPatrolPoint(VHPPatrolGroup* group, VHComplexUnit* point) override;
    VHComplexUnit* GetNearestPatrolPoint(VHPPatrolGroup* group, long x, long y) override;
    void GetPatrolPoints(VHPPatrolGroup* group, std::vector<VHComplexUnit*>& points) override;
    int64_t GetPatrolGroupID(VHPPatrolGroup* group) override;

    // Air traffic control: the controls of the players' kinds 1 and 2 (VHAirTrafficControl).
    void RemoveCargoWeight(VHComplexUnit* airplane, long slot) override;
    void RemoveAirport(VHComplexUnit* airport, long slot) override;
    void ClearAirportQueue(VHComplexUnit* airport, long queue) override;
    bool HasAirTrafficRoom(VHPlayer* player, long trafficType, long size) override;
    ESResult SaveAirTrafficControl(const VHPlayer* player, long index, unsigned long major,
                                   unsigned long minor, FSFile& file) override;
    ESResult LoadAirTrafficControl(VHPlayer* player, long index, unsigned long major,
                                   unsigned long minor, FSFile& file) override;
    ESResult RepairAirTrafficControls(VHPlayer* player, unsigned long major,
                                      unsigned long minor) override;
    void AddAirport(VHComplexUnit* airport, long slot) override;
    void QueueTakeoffRequest(VHComplexUnit* airport, VHComplexUnit* aircraft,
                             long trafficType) override;
    void RemovePlane(VHComplexUnit* airport, VHComplexUnit* aircraft, long trafficType) override;
    bool HasTakeoffRequest(VHComplexUnit* airport, long trafficType) override;
    void RemoveFromTakeoffQueues(VHComplexUnit* aircraft, long trafficType) override;
    void AddCargoWeight(VHComplexUnit* airplane, long slot) override;
    bool HasAirTrafficControl(VHPlayer* player, long slot) override;
    void GetAirports(VHPlayer* player, long slot, std::vector<VHComplexUnit*>& airports) override;
    VHComplexUnit* FindNearestAirport(VHComplexUnit* plane) override;
    ESResult QueueRequest(VHComplexUnit* airport, VHComplexUnit* plane, long kind) override;
    void RemoveFromAirportQueues(VHComplexUnit* airport, VHComplexUnit* plane) override;
    long GetQueuePosition(VHComplexUnit* plane, bool landing) override;
    void UpdateAirTrafficControls(VHPlayer* player) override;

    // The calamity manager (VHCalamityManager): the unit sets and media of its classes, the end
    // of every calamity and the volcano's impact points.
    bool GetCalamityUnitSet(long calamityClass, long& unitSet) override;
    void DestroyAllCalamities() override;
    void LoadCalamityMedia(VHPlayer* player, long calamity) override;
    void UnloadCalamityMedia(VHPlayer* player, long calamity) override;
    bool GetVolcanoLocation(const GE3DPoint& near, GE3DPoint& out) override;
    // Casting: the classes' values and checks, the three kinds of making a calamity, and the
    // caster's cast goal.
    bool GetCalamityClass(long kind, VHCalamityClassInfo& info) override;
    void PlaceCalamity(long kind, VHUnit* caster, unsigned long x, unsigned long y) override;
    long CanCastCalamityAt(long kind, VHComplexUnit* caster, GE3DPoint& point, unsigned long x,
                           unsigned long y, bool flag, VHUnit* target) override;
    long CreateGlobalCalamity(long kind, uint32_t sourceID, long playerIndex) override;
    long CreateLocationCalamity(long kind, uint32_t sourceID, long x, long y,
                                long playerIndex) override;
    long CreateUnitCalamity(long kind, uint32_t sourceID, uint32_t targetID,
                            long playerIndex) override;
    VHUnitGoal* CreateCastCalamityGoal(VHComplexUnit* caster, VHUnit* target, long x, long y,
                                       long technology, bool playerInitiated) override;

private:
    VHPhysics& mPhysics;
};

// Makes `physics` gPhysics, the queue the communications object hands its turns to, and installs
// its seam (null: back to no simulation, no queue and the null seam).
void VHInstallPhysics(VHPhysics* physics);
