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

void* AllocateAligned(const size_t size, const std::align_val_t alignment)
{
    const size_t a = static_cast<size_t>(alignment);
    if (void* const p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every form of new and delete is replaced, so that each allocation is freed by its own kind.
void* operator new(const size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](const size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new(const size_t size, const std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new[](const size_t size, const std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new(const size_t size, const std::align_val_t alignment,
                   const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](const size_t size, const std::align_val_t alignment,
                     const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* const p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* const p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* const p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* const p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* const p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* const p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* const p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* const p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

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
