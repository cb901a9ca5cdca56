// Counted allocations of the benchmark program, kept in a file of their own so that no inlined
// pair of new and delete of the benchmarks meets the malloc and free behind them. Under the
// address sanitizer, which brings its own operator new, nothing is replaced and nothing counted.
#include "VHBenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VH_BENCH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VH_BENCH_SANITIZED 1
#endif

namespace {

std::atomic<long> gAllocations{0};

} // namespace

#if defined(VH_BENCH_SANITIZED)

long VHBenchAllocationCount()
{
    return -1;
}

#else

long VHBenchAllocationCount()
{
    return gAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* const block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

#endif
