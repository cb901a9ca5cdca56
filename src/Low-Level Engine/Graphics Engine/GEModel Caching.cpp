// Reordering a model's data for drawing: the order (and corner rotation) of every material's
// triangles in every level so that a small vertex cache misses as rarely as possible, then the
// order of every material's vertices so that consecutive indices lie close together. Both are
// genetic searches seeded with a greedy solution; they change only the order of existing data.
// Their generators seed from sOrderingSeed (tests) or the clock, never from the simulation's
// generator. Nothing in the game reorders models during play.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "ESErrorLog.h"
#include "GEModel.h"
#include "PlatTime.h"
#include "URandomIntegers.h"

namespace {

constexpr int kCacheSize = 6;
// No vertex index of 32 bits or fewer can equal this, so an unfilled cache slot fails a comparison
// without a special case. The vertex ordering uses it to mark a vertex that has no new number yet.
constexpr std::uint64_t kEmpty = ~0ull;

// round(x) of a single-precision value: to the nearest integer, ties to even.
long Round(const float x)
{
    return std::lrint(x);
}

long Round(const double x)
{
    return Round(static_cast<float>(x));
}

struct VertexCache
{
    // Runs one triangle through the cache: the number of misses.
    unsigned long Add(const GEModelPolygon& triangle)
    {
        // Hits are settled for the three corners before anything is inserted, so a triangle's own
        // misses cannot push out a vertex that the same triangle is about to use.
        bool hit[3] = {false, false, false};
        for (const std::uint64_t entry : mEntries)
            for (int corner = 0; corner < 3; ++corner)
                if (!hit[corner] && entry == triangle.mIndices[corner]) {
                    hit[corner] = true;
                    // One entry answers for one corner. If a triangle names vertex 4 twice and the
                    // cache holds a single 4, the second corner is a miss and 4 is entered again.
                    break;
                }
        unsigned long misses = 0;
        for (int corner = 0; corner < 3; ++corner) {
            if (hit[corner])
                continue;
            ++misses;
            // mHead is the oldest slot. A hit leaves it alone, so a vertex is not kept longer for
            // being used again.
            mEntries[mHead] = triangle.mIndices[corner];
            mHead = (mHead + 1) % kCacheSize;
        }
        return misses;
    }
    // How many entries hold one of the triangle's vertices.
    int Holding(const GEModelPolygon& triangle) const
    {
        int count = 0;
        for (const std::uint64_t entry : mEntries)
            if (entry == triangle.mIndices[0] || entry == triangle.mIndices[1] ||
                entry == triangle.mIndices[2])
                ++count;
        return count;
    }

    std::uint64_t mEntries[kCacheSize] = {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    int mHead = 0;
};

URandom SeededGenerator()
{
    URandom random = kURandomStandard;
    random.mState = GEModel::sOrderingSeed != 0 ? GEModel::sOrderingSeed : PlatTimeMilliseconds();
    return random;
}

// A position drawn in 0 .. count - 1.
unsigned long DrawPosition(URandom& random, const unsigned long count)
{
    // Rounding can reach count itself, hence the clamp: with count 4 a draw of 0.9 gives 3.6,
    // which rounds to 4 and is held at 3. The count must be at least 1, since count - 1 would wrap
    // for 0; both callers return early on an empty genome.
    unsigned long f = static_cast<unsigned long>(
        Round(static_cast<float>(random.Generate() * static_cast<double>(count))));
    return f >= count ? count - 1 : f;
}

// A position within window of f, drawn in lo .. hi.
unsigned long DrawNear(URandom& random, const unsigned long f, const unsigned long window,
                       const unsigned long count)
{
    // The window is cut at both ends of the list: f = 2, window = 5 and count = 10 give 0 .. 7.
    // The draw may return f itself, and the swap then changes nothing.
    const unsigned long lo = f > window ? f - window : 0;
    const unsigned long hi = std::min(f + window, count - 1);
    unsigned long g = static_cast<unsigned long>(
        Round(static_cast<float>(random.Generate() * static_cast<double>(hi + 1 - lo) + lo)));
    return g > hi ? hi : g;
}

// The genetic search shared by both orderings: population size n, fitness lower is better.
template <typename Genome, typename Fitness, typename Mutate>
Genome Search(const Genome& first, const Genome& second, const Genome& start, const unsigned long n,
              const long generations, unsigned long& best, Fitness fitness, Mutate mutate,
              const double windowFactor, const double stepFactor, const char* minimumFormat,
              const unsigned long material, const unsigned long level, const bool withLevel)
{
    // Parents are picked with a generator of their own, while mutate draws from the one its caller
    // holds. This one starts afresh in each search; the caller's runs on from material to
    // material.
    URandom parents = SeededGenerator();
    const unsigned long elite =
        std::min<unsigned long>(static_cast<unsigned long>(Round(0.1f * n)), n);
    std::vector<Genome> a(n, start);
    std::vector<Genome> b(n, start);
    // The population starts with the existing order in slot 0, the greedy one in slot 1 and,
    // behind them, copies of the better seed, mutated harder as the slot number rises.
    a[0] = first;
    if (n > 1)
        a[1] = second;
    for (unsigned long k = 2; k < n; ++k)
        mutate(a[k], static_cast<unsigned long>(Round(windowFactor * k)) + 1,
               static_cast<unsigned long>(Round(stepFactor * k)) + 1);
    // A negative count asks for no search and gets the better seed; a count of 0 still scores the
    // starting population once and returns its fittest.
    if (generations < 0)
        return start;
    std::vector<Genome>* p = &a;
    std::vector<Genome>* q = &b;
    std::vector<unsigned long> rank(n);
    std::vector<unsigned long> scores(n);
    for (long g = generations; g >= 0; --g) {
        for (unsigned long i = 0; i < n; ++i)
            scores[i] = fitness((*p)[i]);
        std::iota(rank.begin(), rank.end(), 0ul);
        // Slot numbers are sorted, not genomes. The stable sort puts the lower slot first among
        // equal scores, so a carried-over winner is not displaced by a mutant that merely equals
        // it.
        std::stable_sort(rank.begin(), rank.end(),
                         [&](unsigned long x, unsigned long y) { return scores[x] < scores[y]; });
        if (scores[rank[0]] < best) {
            best = scores[rank[0]];
            if (withLevel)
                ESDebugOut(minimumFormat, static_cast<long>(material), static_cast<long>(level),
                           static_cast<long>(best));
            else
                ESDebugOut(minimumFormat, static_cast<long>(material), static_cast<long>(best));
        }
        if (g % 1000 == 0)
            ESDebugOut("%ld iterations left\n", g);
        if (g == 0)
            return (*p)[rank[0]];
        for (unsigned long i = 0; i < elite; ++i)
            (*q)[i] = (*p)[rank[i]];
        // This band is not refilled from a parent. It shuffles what the buffer still holds from
        // the previous generation (copies of start in the first round), with a window over the
        // whole list and n steps, which keeps nearly random orders in the population.
        for (unsigned long i = elite; i < std::min(2 * elite, n); ++i)
            mutate((*q)[i], n - 1, n);
        for (unsigned long i = 2 * elite; i < n; ++i) {
            // Squaring the draw favours fit parents: with n = 101 a draw of 0.5 gives x = 25, so
            // about half the draws pick ranks 0 to 25. The same x sets the mutation strength, so
            // children of good parents change little. At factors 2.0 and 0.025, x = 40 gives a
            // window of 81 and 2 steps.
            const double r = parents.Generate();
            const float x = static_cast<float>(r * r * static_cast<double>(n - 1));
            const unsigned long parent =
                std::min<unsigned long>(static_cast<unsigned long>(Round(x)), n - 1);
            (*q)[i] = (*p)[rank[parent]];
            mutate((*q)[i], static_cast<unsigned long>(Round(windowFactor * x)) + 1,
                   static_cast<unsigned long>(Round(stepFactor * x)) + 1);
        }
        std::swap(p, q);
    }
    return start;
}

} // namespace

void GEModel::MutateTriGenes(TriListGenome& genome, URandomIntegers& random,
                             const unsigned long window, const unsigned long steps)
{
    const unsigned long c = static_cast<unsigned long>(genome.mTriangles.size());
    if (c == 0)
        return;
    for (unsigned long step = 0; step < steps; ++step) {
        const unsigned long f = DrawPosition(random.mRandom, c);
        const unsigned long g = DrawNear(random.mRandom, f, window, c);
        std::swap(genome.mTriangles[f], genome.mTriangles[g]);
        GEModelPolygon& k = genome.mTriangles[DrawPosition(random.mRandom, c)];
        // Turning (a, b, c) into (b, c, a) keeps the winding, so the triangle faces the same way,
        // but it changes the order in which its misses enter the cache and so which vertex is
        // thrown out first.
        k = GEModelPolygon{{k.mIndices[1], k.mIndices[2], k.mIndices[0]}};
    }
}

// Swaps alone keep mOrder a permutation of 0 .. c - 1. OptimizeMemoryCoherency depends on that: a
// number given twice would lose one vertex when the vertices are moved.
void GEModel::MutateVertexGenes(VertexListGenome& genome, URandomIntegers& random,
                                const unsigned long window, const unsigned long steps)
{
    const unsigned long c = static_cast<unsigned long>(genome.mOrder.size());
    if (c == 0)
        return;
    for (unsigned long step = 0; step < steps; ++step) {
        const unsigned long f = DrawPosition(random.mRandom, c);
        const unsigned long g = DrawNear(random.mRandom, f, window, c);
        std::swap(genome.mOrder[f], genome.mOrder[g]);
    }
}

// The cache starts empty, so a list is scored by itself. Triangles (0, 1, 2) and (2, 1, 3) cost 3
// + 1 = 4 misses; the worst case is three per triangle.
unsigned long GEModel::ComputeVertexCacheMisses(const TriListGenome& genome)
{
    VertexCache cache;
    unsigned long misses = 0;
    for (const GEModelPolygon& triangle : genome.mTriangles)
        misses += cache.Add(triangle);
    return misses;
}

// Greedy ordering: it repeatedly takes the remaining triangle that needs few new vertices and
// pushes out those least wanted later, simulating the cache as it goes. Each pick scans the
// remaining list, so the time grows with the square of the triangle count.
void GEModel::ComputeInitialTriOrdering(TriListGenome& genome)
{
    std::vector<GEModelPolygon> remaining = genome.mTriangles;
    std::vector<unsigned long> uses;
    for (const GEModelPolygon& triangle : remaining)
        for (const std::uint32_t index : triangle.mIndices) {
            if (index >= uses.size())
                uses.resize(index + 1, 0);
            ++uses[index];
        }
    VertexCache cache;
    std::vector<GEModelPolygon> output;
    while (!remaining.empty()) {
        size_t best = 0;
        long bestScore = 0;
        for (size_t t = 0; t < remaining.size(); ++t) {
            const long l = 3 - cache.Holding(remaining[t]);
            long p = 0;
            for (long e = 0; e < l; ++e) {
                // The l entries from the head on are those the triangle would overwrite, and the
                // uses they still have are added as a penalty. After (0, 1, 2) the slots ahead are
                // empty, so (3, 4, 5) scores 3 and (2, 1, 3) scores 1 and is taken next.
                const std::uint64_t entry = cache.mEntries[(cache.mHead + e) % kCacheSize];
                if (entry != kEmpty)
                    p += static_cast<long>(uses[entry]);
            }
            if (t == 0 || l + p < bestScore) {
                best = t;
                bestScore = l + p;
            }
        }
        const GEModelPolygon chosen = remaining[best];
        remaining.erase(remaining.begin() + static_cast<long>(best));
        for (const std::uint32_t index : chosen.mIndices)
            --uses[index];
        cache.Add(chosen);
        output.push_back(chosen);
    }
    genome.mTriangles = std::move(output);
}

// mOrder[old] becomes a vertex's new number, given in the order in which level 0's triangles first
// name it. With six vertices and the triangles (5, 3, 4) and (4, 3, 0), vertices 5, 3, 4, 0 get 0
// to 3, and the unused 1 and 2 get 4 and 5. Indices count from the material's first vertex.
void GEModel::ComputeInitialVertexOrdering(VertexListGenome& genome,
                                           const unsigned long material) const
{
    const GEMaterial& m = *mMaterials[material];
    genome.mOrder.assign(m.mVertexCount, kEmpty);
    unsigned long next = 0;
    const GEModelPolygonList& polygons = *mPolygonArrays[0];
    for (unsigned long p = 0; p < m.mPolygonCounts[0]; ++p)
        for (const std::uint32_t index : polygons[m.mFirstPolygons[0] + p].mIndices)
            if (genome.mOrder[index] == kEmpty)
                genome.mOrder[index] = next++;
    // Vertices no triangle uses keep their relative order after the used ones.
    for (unsigned long& entry : genome.mOrder)
        if (entry == kEmpty)
            entry = next++;
}

// Sums the distances between consecutive indices, two inside each triangle and one from the last
// corner of the triangle before it. Triangles (0, 1, 2) and (2, 1, 3) give 2 + 3 + 0 = 5. An empty
// genome stands for the present order.
unsigned long GEModel::ComputeMemoryCoherency(const VertexListGenome& genome,
                                              const unsigned long material) const
{
    const GEMaterial& m = *mMaterials[material];
    const GEModelPolygonList& polygons = *mPolygonArrays[0];
    const auto mapped = [&](std::uint32_t i) {
        return static_cast<long>(genome.mOrder.empty() ? i : genome.mOrder[i]);
    };
    unsigned long spread = 0;
    for (unsigned long p = 0; p < m.mPolygonCounts[0]; ++p) {
        const GEModelPolygon& t = polygons[m.mFirstPolygons[0] + p];
        spread +=
            static_cast<unsigned long>(std::labs(mapped(t.mIndices[0]) - mapped(t.mIndices[1])) +
                                       std::labs(mapped(t.mIndices[1]) - mapped(t.mIndices[2])));
        if (p > 0) {
            const GEModelPolygon& previous = polygons[m.mFirstPolygons[0] + p - 1];
            spread += static_cast<unsigned long>(
                std::labs(mapped(previous.mIndices[2]) - mapped(t.mIndices[0])));
        }
    }
    return spread;
}

// Indices per unit of spread, so higher is better: two triangles with a spread of 5 give 6 / 5 =
// 1.2.
float GEModel::ComputeMemoryLocalityEfficiency(const unsigned long material) const
{
    const unsigned long spread = ComputeMemoryCoherency(VertexListGenome(), material);
    const unsigned long triangles = mMaterials[material]->mPolygonCounts[0];
    return spread == 0 ? 0.0f : static_cast<float>(3.0 * triangles / spread);
}

// Measures level 0 as it is now ordered. a is vertices per miss, 1 when each is loaded once; b is
// the share of avoidable misses that were avoided. Two triangles over 4 vertices with 5 misses
// give a = 0.8 and b = (6 - 5) / (6 - 4) = 0.5.
void GEModel::ComputeVertexCacheEfficiency(const unsigned long material, float& a, float& b) const
{
    const GEMaterial& m = *mMaterials[material];
    TriListGenome genome;
    const GEModelPolygonList& polygons = *mPolygonArrays[0];
    for (unsigned long p = 0; p < m.mPolygonCounts[0]; ++p)
        genome.mTriangles.push_back(polygons[m.mFirstPolygons[0] + p]);
    const unsigned long misses = ComputeVertexCacheMisses(genome);
    const double corners = 3.0 * static_cast<double>(genome.mTriangles.size());
    a = misses == 0 ? 0.0f : static_cast<float>(static_cast<double>(m.mVertexCount) / misses);
    b = corners > m.mVertexCount
            ? static_cast<float>((corners - misses) / (corners - m.mVertexCount))
            : 0.0f;
}

void GEModel::OptimizeVertexCaching(const long generations)
{
    URandomIntegers mutations;
    mutations.mRandom = SeededGenerator();
    for (unsigned long level = 0; level < mLevelCount; ++level) {
        GEModelPolygonList* const polygons = mPolygonArrays[level].get();
        if (polygons == nullptr)
            continue;
        for (unsigned long m = 0; m < mMaterials.size(); ++m) {
            GEMaterial& material = *mMaterials[m];
            const unsigned long n = material.mPolygonCounts[level];
            if (n <= 1)
                continue;
            TriListGenome initial;
            for (unsigned long p = 0; p < n; ++p)
                initial.mTriangles.push_back((*polygons)[material.mFirstPolygons[level] + p]);
            const unsigned long initialMisses = ComputeVertexCacheMisses(initial);
            ESDebugOut("Material %ld, LOD %ld, Initial Cache Misses = %ld\n", static_cast<long>(m),
                       static_cast<long>(level), static_cast<long>(initialMisses));
            TriListGenome greedy = initial;
            ComputeInitialTriOrdering(greedy);
            const unsigned long greedyMisses = ComputeVertexCacheMisses(greedy);
            unsigned long best = std::min(initialMisses, greedyMisses);
            ESDebugOut("Material %ld, LOD %ld, 1stPass Cache Misses = %ld\n", static_cast<long>(m),
                       static_cast<long>(level), static_cast<long>(best));
            const TriListGenome& start = greedyMisses < initialMisses ? greedy : initial;
            // The population is as large as the triangle count, so both the memory and the work of
            // one generation grow with its square.
            const TriListGenome winner = Search(
                initial, greedy, start, n, generations, best,
                [](const TriListGenome& genome) { return ComputeVertexCacheMisses(genome); },
                [&](TriListGenome& genome, unsigned long window, unsigned long steps) {
                    MutateTriGenes(genome, mutations, window, steps);
                },
                2.0, 0.025, "Material %ld, LOD %ld, Minimum Cache Misses = %ld\n", m, level, true);
            // The winner holds the same n triangles, so writing them back stays inside the
            // material's range and its first index and count remain valid.
            for (unsigned long p = 0; p < n; ++p)
                (*polygons)[material.mFirstPolygons[level] + p] = winner.mTriangles[p];
            ESDebugOut("\n");
        }
    }
}

void GEModel::OptimizeMemoryCoherency(const long generations)
{
    URandomIntegers mutations;
    mutations.mRandom = SeededGenerator();
    for (unsigned long m = 0; m < mMaterials.size(); ++m) {
        GEMaterial& material = *mMaterials[m];
        const unsigned long n = material.mVertexCount;
        if (n <= 1)
            continue;
        VertexListGenome identity;
        identity.mOrder.resize(n);
        std::iota(identity.mOrder.begin(), identity.mOrder.end(), 0ul);
        const unsigned long initialSpread = ComputeMemoryCoherency(identity, m);
        ESDebugOut("Material %ld, Initial Data Spread = %ld\n", static_cast<long>(m),
                   static_cast<long>(initialSpread));
        VertexListGenome firstUse;
        ComputeInitialVertexOrdering(firstUse, m);
        const unsigned long firstUseSpread = ComputeMemoryCoherency(firstUse, m);
        unsigned long best = std::min(initialSpread, firstUseSpread);
        ESDebugOut("Material %ld, 1stPass Data Spread = %ld\n", static_cast<long>(m),
                   static_cast<long>(best));
        // A tie goes to the existing order.
        const VertexListGenome& start = firstUseSpread < initialSpread ? firstUse : identity;
        const VertexListGenome winner = Search(
            identity, firstUse, start, n, generations, best,
            [&](const VertexListGenome& genome) { return ComputeMemoryCoherency(genome, m); },
            [&](VertexListGenome& genome, unsigned long window, unsigned long steps) {
                MutateVertexGenes(genome, mutations, window, steps);
            },
            0.5, 0.01, "Material %ld, Minimum Data Spread = %ld\n", m, 0, false);
        for (unsigned long f = 0; f < mFrameCount; ++f) {
            if (mSharedFrames.count(f) != 0 || mVertexArrays[f] == nullptr)
                continue;
            GEModelVertexList& vertices = *mVertexArrays[f];
            // The vertices go through a scratch list, because moving them in place would overwrite
            // some that have not been read yet.
            std::vector<GEModelVertex> moved(n);
            for (unsigned long j = 0; j < n; ++j)
                moved[winner.mOrder[j]] = vertices[material.mFirstVertex + j];
            for (unsigned long j = 0; j < n; ++j)
                vertices[material.mFirstVertex + j] = moved[j];
        }
        // The indices are renamed by the same map that moved the vertices: if vertex 0 went to
        // slot 2, index 0 becomes 2. This has to cover the reduced levels as well, although level
        // 0 alone was scored, because they index the same vertices.
        for (unsigned long level = 0; level < mLevelCount; ++level) {
            GEModelPolygonList* const polygons = mPolygonArrays[level].get();
            for (unsigned long p = 0; polygons != nullptr && p < material.mPolygonCounts[level];
                 ++p)
                for (std::uint16_t& index :
                     (*polygons)[material.mFirstPolygons[level] + p].mIndices)
                    index = static_cast<std::uint16_t>(winner.mOrder[index]);
        }
        ESDebugOut("\n");
    }
}

// Triangles are ordered before vertices because the spread is measured along the triangle order,
// so a later change to that order would spoil the result. The reverse does no harm: renaming
// vertices one to one leaves the cache misses as they are. Each pass starts from the order the
// previous one left.
void GEModel::ComputeOptimalDataOrdering(const long generations, const long passes)
{
    if (passes > 0) {
        for (long i = 0; i < passes; ++i)
            OptimizeVertexCaching(generations);
        for (long i = 0; i < passes; ++i)
            OptimizeMemoryCoherency(generations);
    }
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->ComputeOptimalDataOrdering(generations, passes);
}
