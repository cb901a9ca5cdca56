// The largest single allocation made through operator new while a probe is alive, so that a test
// can show that a hostile header allocates nothing near what it claims.
#pragma once

#include <cstddef>

namespace QORAPI {

class AllocationProbe
{
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t Largest() const;
};

} // namespace QORAPI
