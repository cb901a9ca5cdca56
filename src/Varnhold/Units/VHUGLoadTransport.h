// The transport loading goal (kind 7): the loadable units board a transport as its cargo.
#pragma once

#include "VHUGLoadContainer.h"

class VHUGLoadTransport : public VHUGLoadContainer
{
public:
    VHUGLoadTransport(VHComplexUnit* container, const std::vector<VHComplexUnit*>& units,
                      const U2DPoint<long>& containerRendezvous,
                      const U2DPoint<long>& unitRendezvous, float minLoadingDistanceSquared,
                      bool playerInitiated);
    // Sorts and strips the caller's units, then finds the rendezvous and the loading distance.
    VHUGLoadTransport(VHComplexUnit* container, std::vector<VHComplexUnit*>& units,
                      bool playerInitiated);
    explicit VHUGLoadTransport(bool playerInitiated);

    VHUnitGoal* Clone() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;

    int64_t GetUsedCapacity() override;
    int64_t GetCapacity() override;
    bool CanContain(VHComplexUnit* unit) override;
    int64_t GetRemainingLoad() override;
    int64_t GetFreeCapacity() override;
    bool LoadUnit(VHComplexUnit* unit) override;
    void ComputeLoadDistance() override;
    void ComputeRendezvous() override;

    static const char* const sData;
};
