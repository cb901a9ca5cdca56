// The lock-step guard of the search orders: the tiles of a fixed set of unit and bounded searches
// on a generated map hash to a committed digest. A change of the neighbour order, the open-set ties,
// the refill, the hash chains or the nearest-tile choice changes the digest.
#include <gtest/gtest.h>

#include <cstdint>

#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"

using namespace VHAIPathTest;

namespace {

// FNV-1a over 64-bit words.
void Mix(uint64_t& digest, int64_t value)
{
    for (int i = 0; i < 8; ++i) {
        digest ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
        digest *= 1099511628211ULL;
    }
}

void MixPath(uint64_t& digest, const std::vector<U2DPoint<long>>& path, const U2DPoint<long>& end,
             uint64_t revs)
{
    Mix(digest, static_cast<int64_t>(path.size()));
    for (const U2DPoint<long>& tile : path) {
        Mix(digest, tile.mX);
        Mix(digest, tile.mY);
    }
    Mix(digest, end.mX);
    Mix(digest, end.mY);
    Mix(digest, static_cast<int64_t>(revs));
}

} // namespace

TEST(VHAIPathDigestTest, FixedSearchesGiveTheCommittedDigest)
{
    const Rows terrain = RandomTerrain(40, 1234, 220);
    PathWorld world(terrain, RandomTrees(terrain, 99, 120));
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    uint64_t digest = 14695981039346656037ULL;
    URandom random(kURandomStandard);
    random.mState = 4321;
    const auto draw = [&]() { return static_cast<long>(random.Generate() * 40.0); };
    UnitSearch units(world.Map());
    BoundedSearch bounded(world.Map());
    for (int k = 0; k < 24; ++k) {
        const U2DPoint<long> start = world.Tile(draw(), draw());
        const U2DPoint<long> goal = world.Tile(draw(), draw());
        const long limit = k % 3 == 0 ? 15 : -1;
        const long maximum = k % 4 == 1 ? 60 : -1;
        const std::vector<U2DPoint<long>> path = units.Find(unit, start, goal, limit, maximum);
        MixPath(digest, path, units.mMachine.mTarget, units.mMachine.mRevs);
        units.mMachine.Reset();
        const U2DRectangle<long> box(start.mY + 8, start.mX - 8, start.mX + 8, start.mY - 8);
        const std::vector<U2DPoint<long>> shortPath =
            bounded.Find(unit, start, goal, box, k % 2 == 0 ? 40 : -1);
        MixPath(digest, shortPath, bounded.mMachine.mTarget, bounded.mMachine.mRevs);
    }
    EXPECT_EQ(digest, 0x872f50862c0bab82ULL) << std::hex << digest;
}
