// The goal pool: blocks of one size in chunks, handed out from a free list. Goals are made and
// deleted under the world's write lock; the lock here only guards the free list itself.
#include <mutex>
#include <new>

#include "VHUnitGoal.h"

namespace {

constexpr std::size_t kVHGoalBlockSize = 128;
constexpr std::size_t kVHGoalsPerChunk = 1024;

struct FreeBlock
{
    FreeBlock* mNext;
};

// Never destroyed: goals held by static objects may be deleted during exit.
struct GoalPool
{
    std::mutex mMutex;
    FreeBlock* mFree = nullptr;
    std::size_t mChunks = 0;
};

GoalPool& Pool()
{
    static GoalPool* const pool = new GoalPool();
    return *pool;
}

// Chunks stay for the life of the program; each new chunk's blocks go on the free list in
// address order, so that consecutive goals are neighbours. A chunk starts on a block boundary,
// so that a goal never spans more cache lines than its size needs.
void AddChunk(GoalPool& pool)
{
    char* const chunk = static_cast<char*>(
        ::operator new (kVHGoalBlockSize* kVHGoalsPerChunk, std::align_val_t{kVHGoalBlockSize}));
    for (std::size_t i = kVHGoalsPerChunk; i > 0; --i) {
        FreeBlock* const block = reinterpret_cast<FreeBlock*>(chunk + (i - 1) * kVHGoalBlockSize);
        block->mNext = pool.mFree;
        pool.mFree = block;
    }
    ++pool.mChunks;
}

} // namespace

void* VHUnitGoal::operator new(std::size_t size)
{
    if (size > kVHGoalBlockSize)
        return ::operator new(size);
    GoalPool& pool = Pool();
    const std::lock_guard<std::mutex> lock(pool.mMutex);
    if (pool.mFree == nullptr)
        AddChunk(pool);
    FreeBlock* const block = pool.mFree;
    pool.mFree = block->mNext;
    return block;
}

void VHUnitGoal::operator delete(void* goal, std::size_t size)
{
    if (goal == nullptr)
        return;
    if (size > kVHGoalBlockSize) {
        ::operator delete(goal);
        return;
    }
    GoalPool& pool = Pool();
    const std::lock_guard<std::mutex> lock(pool.mMutex);
    FreeBlock* const block = static_cast<FreeBlock*>(goal);
    block->mNext = pool.mFree;
    pool.mFree = block;
}
