#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> gProbes{0};
std::atomic<size_t> gLargest{0};

void* Allocate(const size_t size)
{
    if (gProbes.load(std::memory_order_relaxed) > 0) {
        size_t seen = gLargest.load(std::memory_order_relaxed);
        while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* const p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(const size_t size)
{
    return Allocate(size);
}

void* operator new[](const size_t size)
{
    return Allocate(size);
}

void operator delete(void* const p) noexcept
{
    std::free(p);
}

void operator delete[](void* const p) noexcept
{
    std::free(p);
}

void operator delete(void* const p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* const p, size_t) noexcept
{
    std::free(p);
}

namespace QORAPI {

AllocationProbe::AllocationProbe()
{
    gLargest = 0;
    ++gProbes;
}

AllocationProbe::~AllocationProbe()
{
    --gProbes;
}

size_t AllocationProbe::Largest() const
{
    return gLargest.load();
}

} // namespace QORAPI
