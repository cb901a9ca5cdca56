// The garrison loading goal (kind 12): the loadable units go into a building that garrisons them;
// once the garrison reaches the building's cost the building can be upgraded into the unit type
// that its upgrade technology's event names.
#pragma once

#include "VHUGLoadContainer.h"

class VHUGLoadGarrison : public VHUGLoadContainer
{
public:
    VHUGLoadGarrison(VHComplexUnit* container, const std::vector<VHComplexUnit*>& units,
                     const U2DPoint<long>& containerRendezvous,
                     const U2DPoint<long>& unitRendezvous, float minLoadingDistanceSquared,
                     long cost, long upgrade, bool valid, bool playerInitiated);
    // Sorts and strips the caller's units, then finds the rendezvous, the loading distance and
    // the upgrade.
    VHUGLoadGarrison(VHComplexUnit* container, std::vector<VHComplexUnit*>& units,
                     bool playerInitiated);
    explicit VHUGLoadGarrison(bool playerInitiated);

    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;

    int64_t GetUsedCapacity() override;
    int64_t GetCapacity() override;
    bool CanContain(VHComplexUnit* unit) override;
    int64_t GetRemainingLoad() override;
    int64_t GetFreeCapacity() override;
    bool LoadUnit(VHComplexUnit* unit) override;
    void ComputeLoadDistance() override;
    void ComputeRendezvous() override;

    // Rendezvous, loading distance and upgrade.
    void Initialize();
    void ComputeUpgrade();
    // The building becomes a unit of the upgrade's class for the same owner.
    void UpgradeContainer();

    int64_t mGarrisonUpgrade = 0;
    int64_t mGarrisonCost = 0;
    bool mUpgradeValid = false;

    static const char* const sData;
};
