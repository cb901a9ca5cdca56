// The goal pool: blocks of two sizes in chunks, each size handed out from its own free list. The
// small block holds the common kinds (a location goal is 80 bytes), so that the goals of a unit
// share cache lines; the larger kinds take the large block, and a kind larger still comes from
// the heap. Goals are made and deleted under the world's write lock; the lock here only guards
// the free lists themselves.
#include <mutex>
#include <new>

#include "VHUnitGoal.h"

namespace {

constexpr std::size_t kVHGoalBlockSizes[2] = {VHUnitGoal::kSmallBlockSize,
                                              VHUnitGoal::kLargeBlockSize};
constexpr std::size_t kVHGoalsPerChunk = 1024;
constexpr std::size_t kVHGoalChunkAlignment = 128;

struct FreeBlock
{
    FreeBlock* mNext;
};

// Never destroyed: goals held by static objects may be deleted during exit.
struct GoalPool
{
    std::mutex mMutex;
    FreeBlock* mFree[2] = {};
    std::size_t mChunks = 0;
};

GoalPool& Pool()
{
    static GoalPool* const pool = new GoalPool();
    return *pool;
}

// The size class of a goal of that size: 0 small, 1 large, 2 none (the heap).
std::size_t SizeClass(std::size_t size)
{
    std::size_t sizeClass = 0;
    while (sizeClass < 2 && size > kVHGoalBlockSizes[sizeClass])
        ++sizeClass;
    return sizeClass;
}

// Chunks stay for the life of the program; each new chunk's blocks go on the free list in
// address order, so that consecutive goals are neighbours. A chunk starts on a cache-line pair,
// so that blocks fall on the same places within lines in every chunk.
void AddChunk(GoalPool& pool, std::size_t sizeClass)
{
    const std::size_t blockSize = kVHGoalBlockSizes[sizeClass];
    char* const chunk = static_cast<char*>(
        ::operator new (blockSize* kVHGoalsPerChunk, std::align_val_t{kVHGoalChunkAlignment}));
    for (std::size_t i = kVHGoalsPerChunk; i > 0; --i) {
        FreeBlock* const block = reinterpret_cast<FreeBlock*>(chunk + (i - 1) * blockSize);
        block->mNext = pool.mFree[sizeClass];
        pool.mFree[sizeClass] = block;
    }
    ++pool.mChunks;
}

} // namespace

void* VHUnitGoal::operator new(std::size_t size)
{
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass == 2)
        return ::operator new(size);
    GoalPool& pool = Pool();
    const std::lock_guard<std::mutex> lock(pool.mMutex);
    if (pool.mFree[sizeClass] == nullptr)
        AddChunk(pool, sizeClass);
    FreeBlock* const block = pool.mFree[sizeClass];
    pool.mFree[sizeClass] = block->mNext;
    return block;
}

void VHUnitGoal::operator delete(void* goal, std::size_t size)
{
    if (goal == nullptr)
        return;
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass == 2) {
        ::operator delete(goal);
        return;
    }
    GoalPool& pool = Pool();
    const std::lock_guard<std::mutex> lock(pool.mMutex);
    FreeBlock* const block = static_cast<FreeBlock*>(goal);
    block->mNext = pool.mFree[sizeClass];
    pool.mFree[sizeClass] = block;
}
