#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "ESVerify.h"
#include "PlatMessage.h"

// A pool of objects of one type, kept in chunks of a fixed number of objects; each chunk has a stack
// of free slots. Objects are constructed once, when their chunk is made (types without a constructor
// are zero-filled), and live until Release() destroys the chunk: New hands an object out as its last
// user left it and Delete does not destroy it. When every chunk is full and no chunk may be added,
// New makes a heap object, which Delete then deletes. Delete finds an object's chunk in constant
// time through a hash of address ranges, whatever the number of chunks. The pool takes no lock.
template <class T>
class UMemoryPool
{
public:
    UMemoryPool() = default;
    UMemoryPool(const UMemoryPool&) = delete;
    UMemoryPool& operator=(const UMemoryPool&) = delete;
    virtual ~UMemoryPool() { Release(); }

    // (Re)builds the pool with initialChunks chunks made at once. Refuses (false) while an object of
    // a chunk is out; the size-set flag is set either way.
    bool SetSize(unsigned long objectsPerChunk, unsigned long maximumChunks,
                 unsigned long initialChunks);
    // Adds one chunk, which becomes the current one; false at the maximum number of chunks.
    bool AddChunk();
    T* New();
    void Delete(T* object);
    // Destroys every chunk; refuses (false) and frees nothing while an object of a chunk is out.
    // Sizes and counters stay.
    bool Release();
    // The statistics text; written to the platform debug output when asked.
    std::string DumpStats(bool toDebugOutput) const;

    std::uint64_t GetObjectsPerChunk() const { return mObjectsPerChunk; }
    std::uint64_t GetMaximumChunks() const { return mMaximumChunks; }
    std::uint64_t GetChunkCount() const { return mChunkCount; }
    std::int64_t GetRequests() const { return mRequests; }
    std::int64_t GetDeletions() const { return mDeletions; }
    std::int64_t GetPeakUsage() const { return mPeakUsage; }
    std::int64_t GetNormalNews() const { return mNormalNews; }
    std::int64_t GetNormalDeletes() const { return mNormalDeletes; }
    bool GetSizeSet() const { return mSizeSet; }
    // Objects of the chunks now handed out (heap objects not counted).
    std::uint64_t GetObjectsOut() const;
    // Calls visit(object) for every object of a chunk that is handed out now: chunks from the last
    // to the first, objects of a chunk in their order.
    template <class Visit>
    void ForEachObjectOut(Visit visit);

private:
    struct Chunk
    {
        T* mObjects; // objects-per-chunk objects in one block
        unsigned long*
            mFreeSlots; // stack of free slot indexes; the top is mFreeSlots[mFreeCount - 1]
        unsigned long mFreeCount;
        unsigned long mObjectCount;
    };

    // One entry of the address index: a chunk that has objects in the address block mBlock (the
    // address shifted right by mBlockShift). A chunk spans at most two blocks and so has at most
    // two entries; a block holds parts of at most three chunks.
    struct IndexEntry
    {
        std::uintptr_t mBlock;
        Chunk* mChunk; // null: a free entry
    };

    Chunk* MakeChunk() const;
    static void FreeChunk(Chunk* chunk);
    Chunk* FindChunkWithFreeSlot() const;
    void CountRequest();
    // The chunk that holds object, or null when none does (a heap object).
    Chunk* FindChunkOf(const T* object) const;
    void IndexChunk(Chunk* chunk);
    void IndexInsert(std::uintptr_t block, Chunk* chunk);
    std::uint64_t IndexSlotOf(std::uintptr_t block) const
    {
        return static_cast<std::uint64_t>(block * 0x9E3779B97F4A7C15ull) >> (64 - mIndexBits);
    }

    Chunk** mChunkTable = nullptr;  // mMaximumChunks entries once sized
    Chunk* mCurrentChunk = nullptr; // has a free slot, or null
    std::uint64_t mLastChunk = 0;   // position of the last chunk made
    IndexEntry* mIndex = nullptr;   // open addressing, 2^mIndexBits entries, at most half in use
    unsigned int mIndexBits = 0;
    std::uint64_t mIndexUsed = 0;
    unsigned int mBlockShift = 0; // a block is at least as large as a chunk's objects
    std::int64_t mNormalNews = 0;
    std::int64_t mNormalDeletes = 0;
    std::uint64_t mObjectsPerChunk = 250;
    std::uint64_t mMaximumChunks = 1;
    std::uint64_t mChunkCount = 0;
    std::int64_t mRequests = 0;
    std::int64_t mDeletions = 0;
    std::int64_t mPeakUsage = 0;
    bool mSizeSet = false;
};

template <class T>
typename UMemoryPool<T>::Chunk* UMemoryPool<T>::MakeChunk() const
{
    const unsigned long count = static_cast<unsigned long>(mObjectsPerChunk);
    Chunk* const chunk = new Chunk;
    chunk->mObjects = new T[count](); // value-initialised: zero-filled when T has no constructor
    chunk->mFreeSlots = new unsigned long[count];
    for (unsigned long i = 0; i < count; ++i) {
        chunk->mFreeSlots[i] = i; // count - 1 on top: the first object handed out is the last one
    }
    chunk->mFreeCount = count;
    chunk->mObjectCount = count;
    return chunk;
}

template <class T>
void UMemoryPool<T>::FreeChunk(Chunk* chunk)
{
    delete[] chunk->mObjects; // destroys from the last object to the first
    delete[] chunk->mFreeSlots;
    delete chunk;
}

template <class T>
std::uint64_t UMemoryPool<T>::GetObjectsOut() const
{
    std::uint64_t out = 0;
    for (std::uint64_t i = 0; mChunkTable != nullptr && i < mChunkCount; ++i) {
        out += mChunkTable[i]->mObjectCount - mChunkTable[i]->mFreeCount;
    }
    return out;
}

template <class T>
template <class Visit>
void UMemoryPool<T>::ForEachObjectOut(Visit visit)
{
    for (std::uint64_t i = mChunkCount; mChunkTable != nullptr && i > 0; --i) {
        Chunk* const chunk = mChunkTable[i - 1];
        std::string free(chunk->mObjectCount, '\0');
        for (unsigned long j = 0; j < chunk->mFreeCount; ++j) {
            free[chunk->mFreeSlots[j]] = 1;
        }
        for (unsigned long j = 0; j < chunk->mObjectCount; ++j) {
            if (free[j] == 0) {
                visit(chunk->mObjects[j]);
            }
        }
    }
}

template <class T>
bool UMemoryPool<T>::SetSize(unsigned long objectsPerChunk, unsigned long maximumChunks,
                             unsigned long initialChunks)
{
    if (mChunkTable != nullptr && GetObjectsOut() != 0) {
        mSizeSet = true;
        return false;
    }
    Release();
    mObjectsPerChunk = objectsPerChunk;
    mMaximumChunks = maximumChunks;
    if (initialChunks > maximumChunks) {
        initialChunks = maximumChunks;
    }
    mChunkTable = new Chunk*[maximumChunks]();
    const std::uint64_t chunkBytes = mObjectsPerChunk * sizeof(T);
    mBlockShift = 0;
    while ((std::uint64_t{1} << mBlockShift) < chunkBytes && mBlockShift < 63) {
        ++mBlockShift;
    }
    for (unsigned long i = 0; i < initialChunks; ++i) {
        mChunkTable[i] = MakeChunk();
        IndexChunk(mChunkTable[i]);
    }
    mChunkCount = initialChunks;
    mCurrentChunk = FindChunkWithFreeSlot(); // none when the chunks hold no objects at all
    mLastChunk = initialChunks > 0 ? initialChunks - 1 : 0;
    mSizeSet = true;
    return true;
}

template <class T>
bool UMemoryPool<T>::AddChunk()
{
    if (mChunkTable == nullptr) {
        return SetSize(static_cast<unsigned long>(mObjectsPerChunk),
                       static_cast<unsigned long>(mMaximumChunks), 1) &&
               mChunkCount > 0;
    }
    if (mChunkCount >= mMaximumChunks) {
        return false;
    }
    Chunk* const chunk = MakeChunk();
    mChunkTable[mChunkCount] = chunk;
    IndexChunk(chunk);
    mLastChunk = mChunkCount;
    ++mChunkCount;
    mCurrentChunk = chunk->mFreeCount > 0 ? chunk : nullptr;
    return true;
}

template <class T>
typename UMemoryPool<T>::Chunk* UMemoryPool<T>::FindChunkWithFreeSlot() const
{
    for (std::uint64_t i = 0; i < mChunkCount; ++i) {
        if (mChunkTable[i]->mFreeCount > 0) {
            return mChunkTable[i];
        }
    }
    return nullptr;
}

template <class T>
void UMemoryPool<T>::IndexInsert(std::uintptr_t block, Chunk* chunk)
{
    std::uint64_t slot = IndexSlotOf(block);
    const std::uint64_t mask = (std::uint64_t{1} << mIndexBits) - 1;
    while (mIndex[slot].mChunk != nullptr) {
        slot = (slot + 1) & mask;
    }
    mIndex[slot] = {block, chunk};
    ++mIndexUsed;
}

template <class T>
void UMemoryPool<T>::IndexChunk(Chunk* chunk)
{
    if (chunk->mObjectCount == 0) {
        return; // holds no object, so no address can be one of its objects
    }
    if (mIndex == nullptr || 2 * (mIndexUsed + 2) > (std::uint64_t{1} << mIndexBits)) {
        // Grows to keep at most half the entries in use, and enters every entry anew.
        IndexEntry* const old = mIndex;
        const std::uint64_t oldSize = old == nullptr ? 0 : std::uint64_t{1} << mIndexBits;
        mIndexBits = mIndexBits < 3 ? 3 : mIndexBits + 1;
        mIndex = new IndexEntry[std::uint64_t{1} << mIndexBits]();
        mIndexUsed = 0;
        for (std::uint64_t i = 0; i < oldSize; ++i) {
            if (old[i].mChunk != nullptr) {
                IndexInsert(old[i].mBlock, old[i].mChunk);
            }
        }
        delete[] old;
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(chunk->mObjects);
    const std::uintptr_t last = first + chunk->mObjectCount * sizeof(T) - 1;
    IndexInsert(first >> mBlockShift, chunk);
    if ((last >> mBlockShift) != (first >> mBlockShift)) {
        IndexInsert(last >> mBlockShift, chunk);
    }
}

template <class T>
typename UMemoryPool<T>::Chunk* UMemoryPool<T>::FindChunkOf(const T* object) const
{
    if (mIndex == nullptr) {
        return nullptr;
    }
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(object);
    const std::uintptr_t block = address >> mBlockShift;
    const std::uint64_t mask = (std::uint64_t{1} << mIndexBits) - 1;
    for (std::uint64_t slot = IndexSlotOf(block); mIndex[slot].mChunk != nullptr;
         slot = (slot + 1) & mask) {
        if (mIndex[slot].mBlock != block) {
            continue;
        }
        Chunk* const chunk = mIndex[slot].mChunk;
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(chunk->mObjects);
        if (address >= base && (address - base) / sizeof(T) < chunk->mObjectCount) {
            return chunk;
        }
    }
    return nullptr;
}

template <class T>
void UMemoryPool<T>::CountRequest()
{
    ++mRequests;
    if (mRequests - mDeletions > mPeakUsage) {
        mPeakUsage = mRequests - mDeletions;
    }
}

template <class T>
T* UMemoryPool<T>::New()
{
    if (mChunkTable == nullptr) {
        AddChunk();
    } else if (mCurrentChunk == nullptr) {
        mCurrentChunk = FindChunkWithFreeSlot();
        if (mCurrentChunk == nullptr) {
            AddChunk();
        }
    }
    T* object;
    if (mCurrentChunk != nullptr) {
        Chunk* const chunk = mCurrentChunk;
        --chunk->mFreeCount;
        object = &chunk->mObjects[chunk->mFreeSlots[chunk->mFreeCount]];
        if (chunk->mFreeCount == 0) {
            mCurrentChunk = nullptr;
        }
    } else {
        object = new T();
        ++mNormalNews;
    }
    CountRequest();
    return object;
}

template <class T>
void UMemoryPool<T>::Delete(T* object)
{
    if (object == nullptr) {
        return;
    }
    Chunk* const chunk = FindChunkOf(object);
    if (chunk != nullptr) {
        const std::uintptr_t slot = (reinterpret_cast<std::uintptr_t>(object) -
                                     reinterpret_cast<std::uintptr_t>(chunk->mObjects)) /
                                    sizeof(T);
        ES_VERIFY(chunk->mFreeCount < chunk->mObjectCount); // an object given back twice
        chunk->mFreeSlots[chunk->mFreeCount] = static_cast<unsigned long>(slot);
        ++chunk->mFreeCount;
        mCurrentChunk = chunk;
        ++mDeletions;
        return;
    }
    delete object;
    ++mNormalDeletes;
    ++mDeletions;
}

template <class T>
bool UMemoryPool<T>::Release()
{
    if (GetObjectsOut() != 0) {
        return false;
    }
    for (std::uint64_t i = 0; mChunkTable != nullptr && i < mChunkCount; ++i) {
        FreeChunk(mChunkTable[i]);
    }
    delete[] mChunkTable;
    delete[] mIndex;
    mChunkTable = nullptr;
    mIndex = nullptr;
    mIndexBits = 0;
    mIndexUsed = 0;
    mCurrentChunk = nullptr;
    mChunkCount = 0;
    mLastChunk = 0;
    return true;
}

template <class T>
std::string UMemoryPool<T>::DumpStats(bool toDebugOutput) const
{
    const char* const mangled = typeid(T).name();
    int status = 0;
    char* const demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    char text[1024];
    std::snprintf(
        text, sizeof text,
        "!UMemoryPool< %s >: Stats are:\n\tRequests: %lld\n\tDeletions: %lld\n\tPeak usage: %lld\n"
        "\tNormalNews: %lld\n\tNormalDeletes: %lld\n\tLeaks: %lld\n",
        status == 0 && demangled != nullptr ? demangled : mangled,
        static_cast<long long>(mRequests), static_cast<long long>(mDeletions),
        static_cast<long long>(mPeakUsage), static_cast<long long>(mNormalNews),
        static_cast<long long>(mNormalDeletes), static_cast<long long>(mRequests - mDeletions));
    std::free(demangled);
    if (toDebugOutput) {
        PlatDebugOutput(text);
    }
    return text;
}
