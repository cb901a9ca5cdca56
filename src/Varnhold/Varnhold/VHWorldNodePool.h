// Blocks of one size for the nodes of the world's ordered maps: carved from chunks in order and
// recycled through a free list, so that the nodes of a map lie close together and making or
// dropping an entry calls no general allocator once the chunks exist. Single-threaded, like the
// world's lists; the pool outlives every map that uses it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

class VHWorldNodePool
{
public:
    VHWorldNodePool() = default;
    ~VHWorldNodePool()
    {
        for (void* const chunk : mChunks)
            ::operator delete(chunk);
    }
    VHWorldNodePool(const VHWorldNodePool&) = delete;
    VHWorldNodePool& operator=(const VHWorldNodePool&) = delete;

    // The first request fixes the block size; a larger request goes to the general heap.
    void* Allocate(size_t size)
    {
        if (mBlockSize == 0)
            mBlockSize = (size < sizeof(void*) ? sizeof(void*) : size + 15) / 16 * 16;
        if (size > mBlockSize)
            return ::operator new(size);
        if (mFree == nullptr)
            Grow();
        void* const block = mFree;
        mFree = *static_cast<void**>(block);
        return block;
    }
    void Free(void* block, size_t size)
    {
        if (size > mBlockSize) {
            ::operator delete(block);
            return;
        }
        *static_cast<void**>(block) = mFree;
        mFree = block;
    }

private:
    void Grow()
    {
        const size_t count = 256;
        char* const chunk = static_cast<char*>(::operator new(count* mBlockSize));
        mChunks.push_back(chunk);
        for (size_t i = count; i > 0; --i) {
            void* const block = chunk + (i - 1) * mBlockSize;
            *static_cast<void**>(block) = mFree;
            mFree = block;
        }
    }

    std::vector<void*> mChunks;
    void* mFree = nullptr;
    size_t mBlockSize = 0;
};

// The allocator that hands a container's nodes to a pool.
template <class T>
class VHWorldNodeAllocator
{
public:
    typedef T value_type;

    explicit VHWorldNodeAllocator(VHWorldNodePool* pool) : mPool(pool) {}
    template <class U>
    VHWorldNodeAllocator(const VHWorldNodeAllocator<U>& other) : mPool(other.mPool)
    {}

    T* allocate(size_t n) { return static_cast<T*>(mPool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { mPool->Free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const VHWorldNodeAllocator<U>& other) const
    {
        return mPool == other.mPool;
    }
    template <class U>
    bool operator!=(const VHWorldNodeAllocator<U>& other) const
    {
        return mPool != other.mPool;
    }

    VHWorldNodePool* mPool;
};
