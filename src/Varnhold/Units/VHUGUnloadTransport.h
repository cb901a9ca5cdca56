// The unload goal (kind 8): a transport goes to a tile and puts its cargo down there. The
// transport's class chooses the tile it steers to and the tile of the first cargo unit and does
// the unloading; the goal holds the three tiles and answers the transport's script.
#pragma once

#include <cstdint>

#include "U2DPoint.h"
#include "VHUnitGoal.h"

constexpr long kVHActionUnloadTransport = 12001;
constexpr unsigned long kVHConditionGoalIsUnloadTransport = 12001;

class VHUGUnloadTransport : public VHUnitGoal
{
public:
    // Takes a reference on the transport; with cargo aboard the unload tiles are found at once.
    VHUGUnloadTransport(VHComplexUnit* transport, long x, long y, bool playerInitiated);
    explicit VHUGUnloadTransport(bool playerInitiated);
    ~VHUGUnloadTransport() override;

    void GetDestination(VHComplexUnit* unit, GE3DPoint& point) override;
    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetMaxPathAttempts() override;
    long GetStartAction() override;
    void SetOwner(VHComplexUnit* unit) override;
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;

    // Overridable (simulation): whether the class lets the transport unload at the unload tile;
    // the class's unload tiles (false, tiles kept, when it refuses the tile); the unloading.
    bool CanUnloadAtDestination();
    bool FindUnloadTiles();
    bool Unload();
    static bool CanUnloadAtDestinationBody(VHUGUnloadTransport* goal);
    static bool FindUnloadTilesBody(VHUGUnloadTransport* goal);
    static bool UnloadBody(VHUGUnloadTransport* goal);
    bool IsInUnloadRange() const;
    // Releases the transport (if any) and takes the new one with its class's range.
    void SetTransport(VHComplexUnit* transport);
    VHComplexUnit* GetTransport() const { return mTransportUnit; }

    VHComplexUnit* mTransportUnit; // counted
    U2DPoint<long> mTransportDestination;
    U2DPoint<long> mFirstCargoTile;
    U2DPoint<long> mUnloadTile;
    float mUnloadRangeSquared;
    uint32_t mLoadedTransportID = 0xFFFFFFFFu;

    static const char* const sData;

private:
    void TakeRange();
};
