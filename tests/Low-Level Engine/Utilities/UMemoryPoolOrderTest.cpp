// The order in which the pool hands slots out, against a model of the pool written from its rules:
// every chunk keeps a stack of free slots (the last slot on top when the chunk is new), New takes
// from the current chunk, else from the first chunk in creation order with a free slot, else from a
// new chunk, else from the heap; Delete pushes the slot onto its chunk's stack and makes that chunk
// the current one.
#include "UMemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Each object carries the number of objects built before it: chunks build their objects in slot
// order when they are made, heap objects one at a time.
struct Tagged
{
    Tagged() : mId(sBuilt++) {}
    std::int64_t mId;
    char mPayload[20];
    static inline std::int64_t sBuilt = 0;
};

class PoolModel
{
public:
    PoolModel(std::int64_t objectsPerChunk, std::int64_t maximumChunks, std::int64_t initialChunks)
        : mObjectsPerChunk(objectsPerChunk), mMaximumChunks(maximumChunks)
    {
        for (std::int64_t i = 0; i < initialChunks && i < maximumChunks; ++i) {
            AddChunk();
        }
        mCurrent = FirstWithFreeSlot();
    }

    // The id of the object New gives, and whether it comes from the heap.
    std::int64_t New(bool& fromHeap)
    {
        if (mCurrent < 0) {
            mCurrent = FirstWithFreeSlot();
            if (mCurrent < 0 && static_cast<std::int64_t>(mChunks.size()) < mMaximumChunks) {
                AddChunk();
                mCurrent =
                    mObjectsPerChunk > 0 ? static_cast<std::int64_t>(mChunks.size()) - 1 : -1;
            }
        }
        fromHeap = mCurrent < 0;
        if (fromHeap) {
            return mBuilt++;
        }
        Chunk& chunk = mChunks[static_cast<size_t>(mCurrent)];
        const std::int64_t slot = chunk.mFree.back();
        chunk.mFree.pop_back();
        const std::int64_t id = chunk.mFirstId + slot;
        if (chunk.mFree.empty()) {
            mCurrent = -1;
        }
        return id;
    }

    // Gives back the object with this id (one of the chunks' objects).
    void Delete(std::int64_t id)
    {
        for (size_t c = 0; c < mChunks.size(); ++c) {
            Chunk& chunk = mChunks[c];
            if (id >= chunk.mFirstId && id < chunk.mFirstId + mObjectsPerChunk) {
                chunk.mFree.push_back(id - chunk.mFirstId);
                mCurrent = static_cast<std::int64_t>(c);
                return;
            }
        }
        FAIL() << "no chunk holds object " << id;
    }

private:
    struct Chunk
    {
        std::int64_t mFirstId;
        std::vector<std::int64_t> mFree;
    };

    void AddChunk()
    {
        Chunk chunk{mBuilt, {}};
        for (std::int64_t i = 0; i < mObjectsPerChunk; ++i) {
            chunk.mFree.push_back(i);
        }
        mBuilt += mObjectsPerChunk;
        mChunks.push_back(chunk);
    }

    std::int64_t FirstWithFreeSlot() const
    {
        for (size_t c = 0; c < mChunks.size(); ++c) {
            if (!mChunks[c].mFree.empty()) {
                return static_cast<std::int64_t>(c);
            }
        }
        return -1;
    }

    std::int64_t mObjectsPerChunk;
    std::int64_t mMaximumChunks;
    std::vector<Chunk> mChunks;
    std::int64_t mCurrent = -1;
    std::int64_t mBuilt = 0;
};

} // namespace

TEST(UMemoryPoolOrder, RandomNewsAndDeletesFollowTheModel)
{
    struct Case
    {
        unsigned long mPerChunk;
        unsigned long mMaximum;
        unsigned long mInitial;
    };
    const Case cases[] = {{50, 40, 1}, {7, 120, 0}, {500, 12, 3}, {1, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mPerChunk << " per chunk, " << c.mMaximum << " chunks");
        Tagged::sBuilt = 0;
        UMemoryPool<Tagged> pool;
        ASSERT_TRUE(pool.SetSize(c.mPerChunk, c.mMaximum, c.mInitial));
        PoolModel model(static_cast<std::int64_t>(c.mPerChunk),
                        static_cast<std::int64_t>(c.mMaximum),
                        static_cast<std::int64_t>(c.mInitial));
        const std::int64_t capacity = static_cast<std::int64_t>(c.mPerChunk * c.mMaximum);
        std::vector<Tagged*> live;
        std::vector<bool> liveFromHeap;
        std::uint32_t state = 2024;
        for (int step = 0; step < 60000; ++step) {
            state = state * 1664525u + 1013904223u;
            // Phases that fill past the pool's capacity and phases that drain most of it.
            const bool filling = (step / 5000) % 2 == 0;
            const bool doNew = live.empty() || (state >> 24) % 8 < (filling ? 5u : 3u);
            if (doNew) {
                bool fromHeap = false;
                const std::int64_t expected = model.New(fromHeap);
                Tagged* const object = pool.New();
                ASSERT_EQ(object->mId, expected) << "step " << step;
                live.push_back(object);
                liveFromHeap.push_back(fromHeap);
            } else {
                const size_t pick = (state >> 4) % live.size();
                if (!liveFromHeap[pick]) {
                    model.Delete(live[pick]->mId);
                }
                pool.Delete(live[pick]);
                live[pick] = live.back();
                liveFromHeap[pick] = liveFromHeap.back();
                live.pop_back();
                liveFromHeap.pop_back();
            }
            ASSERT_LE(static_cast<std::int64_t>(pool.GetObjectsOut()), capacity);
        }
        for (Tagged* object : live) {
            pool.Delete(object);
        }
        EXPECT_EQ(pool.GetObjectsOut(), 0u);
        EXPECT_EQ(pool.GetRequests(), pool.GetDeletions());
        EXPECT_TRUE(pool.Release());
    }
}
