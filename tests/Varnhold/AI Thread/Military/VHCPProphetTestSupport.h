// A calamity class for the prophets' tests and benchmarks: it costs 5 power, affects no unit set
// and accepts every tile but those refused.
#pragma once

#include <set>
#include <utility>

#include "VHCalamityClass.h"

namespace VHCPProphetTest {

class FakeCalamity : public VHCalamityClass
{
public:
    bool Start(VHCalamity*) override { return true; }
    void Stop(VHCalamity*) override {}
    long GetTargetKind() override { return 1; }
    void Initialize(const VHCalamityData*) override {}
    void Reset(VHCalamity*) override {}
    long Update(VHCalamity*, float) override { return 0; }
    int64_t GetCost() override { return 5; }
    uint64_t GetUnitSet() override { return 0xFFFFFFFFu; }
    long CanCastAt(VHComplexUnit*, GE3DPoint&, uint64_t x, uint64_t y, bool, VHUnit*) override
    {
        return mRefused.count({static_cast<long>(x), static_cast<long>(y)}) != 0 || mRefuseAll
                   ? kVHCastRefused
                   : kVHCastAllowed;
    }
    std::set<std::pair<long, long>> mRefused;
    bool mRefuseAll = false;
};

} // namespace VHCPProphetTest
