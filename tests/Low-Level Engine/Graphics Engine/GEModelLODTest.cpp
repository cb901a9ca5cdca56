#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GEModel.h"
#include "GETestFiles.h"
#include "GETestModels.h"
#include "VHTestPaths.h"

namespace {

// The triangles of a material at a level, in material-local indices.
std::vector<GEModelPolygon> Triangles(const GEModel& model, unsigned long material,
                                      unsigned long level)
{
    const GEMaterial& m = *model.GetMaterial(material);
    std::vector<GEModelPolygon> triangles;
    for (unsigned long p = 0; p < m.mPolygonCounts[level]; ++p)
        triangles.push_back((*model.GetPolygonList(level))[m.mFirstPolygons[level] + p]);
    return triangles;
}

// A triangle as its sorted corners, so that a rotated triangle compares equal.
std::array<std::uint32_t, 3> Sorted(const GEModelPolygon& triangle)
{
    std::array<std::uint32_t, 3> corners = {triangle.mIndices[0], triangle.mIndices[1],
                                            triangle.mIndices[2]};
    std::sort(corners.begin(), corners.end());
    return corners;
}

// The model of the model_use fuzz target's reproducer: a box of 12 triangles, one of which
// names one corner twice, as the reader accepts it.
GEModel* RepeatedCornerReproducer()
{
    const std::string path = std::string(VH_SOURCE_DIR) +
                             "/fuzz/Low-Level Engine/Graphics Engine/regressions/model_use/"
                             "repeated-corner";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (!bytes.empty())
        bytes.erase(bytes.begin()); // the target's byte for the number of levels
    auto file = GEReadFile(bytes);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    EXPECT_EQ(model->Load(*file, none, false), keseOK) << model->GetLoadFailure();
    return model;
}

// A 2 x 2 grid whose triangle 3 names its first corner twice (or all three times).
GEModel* GridWithRepeatedCorner(const bool thrice)
{
    GEModel* const model = GEMakeGrid("m", 2, 2);
    GEModelPolygon& triangle = (*model->GetPolygonList(0))[3];
    triangle.mIndices[1] = triangle.mIndices[0];
    if (thrice)
        triangle.mIndices[2] = triangle.mIndices[0];
    return model;
}

// A polygon that names a vertex twice is legal in a file (it draws nothing); the reducer
// replaces every corner on the collapsed vertex, so such a polygon leaves with the degenerate
// ones instead of keeping a vertex that the collapse deletes. Every reduced level then names only
// vertices of its material and holds no polygon with two corners at one position.
TEST(GEModelLODTest, APolygonNamingACornerTwiceLeavesWithTheCollapse)
{
    struct Case
    {
        const char* what;
        GEModel* (*make)();
    };
    const Case cases[] = {
        {"the fuzz reproducer", &RepeatedCornerReproducer},
        {"a grid, one corner twice", [] { return GridWithRepeatedCorner(false); }},
        {"a grid, one corner three times", [] { return GridWithRepeatedCorner(true); }},
    };
    for (const Case& c : cases)
        for (unsigned long levels = 2; levels <= 5; ++levels) {
            GEModel* const model = c.make();
            const unsigned long polygons = model->GetPolygonCount(0);
            model->ComputeLODReduction(levels);
            ASSERT_EQ(model->GetLevelCount(), levels) << c.what;
            EXPECT_EQ(model->GetPolygonCount(0), polygons) << c.what;
            const GEMaterial& material = *model->GetMaterial(0);
            const GEModelVertexList& vertices = *model->GetVertexList(0);
            const auto at = [&](const std::uint32_t index) {
                return vertices[material.mFirstVertex + index].mPoint;
            };
            // The reproducer's material holds 5 of the model's 12 polygons: its levels ask for
            // fewer than 5 from three levels on.
            if (levels >= 3) {
                EXPECT_LT(model->GetPolygonCount(levels - 1), polygons) << c.what << levels;
            }
            for (unsigned long level = 1; level < levels; ++level) {
                // Fewer polygons than level 0: a collapse has run, which leaves none degenerate.
                const bool collapsed = model->GetPolygonCount(level) < polygons;
                for (const GEModelPolygon& triangle : Triangles(*model, 0, level)) {
                    for (const std::uint32_t index : triangle.mIndices)
                        ASSERT_LT(index, material.mVertexCount) << c.what << " " << level;
                    if (!collapsed)
                        continue;
                    EXPECT_NE(at(triangle.mIndices[0]), at(triangle.mIndices[1])) << c.what;
                    EXPECT_NE(at(triangle.mIndices[1]), at(triangle.mIndices[2])) << c.what;
                    EXPECT_NE(at(triangle.mIndices[0]), at(triangle.mIndices[2])) << c.what;
                }
            }
            model->Dereference();
        }
}

TEST(GEModelLODTest, OneLevelLeavesTheModelUnchanged)
{
    GEModel* const model = GEMakeGrid("m", 2, 2);
    const std::vector<GEModelPolygon> before = Triangles(*model, 0, 0);
    model->ComputeLODReduction(1);
    EXPECT_EQ(model->GetLevelCount(), 1u);
    const std::vector<GEModelPolygon> after = Triangles(*model, 0, 0);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Sorted(after[i]), Sorted(before[i]));
    model->Dereference();
}

TEST(GEModelLODTest, AGridOfEightTrianglesHalvesWithoutDegenerateTriangles)
{
    GEModel* const model = GEMakeGrid("m", 2, 2);
    ASSERT_EQ(model->GetPolygonCount(0), 8u);
    model->ComputeLODReduction(2);
    ASSERT_EQ(model->GetLevelCount(), 2u);
    const std::vector<GEModelPolygon> reduced = Triangles(*model, 0, 1);
    EXPECT_GE(reduced.size(), 1u);
    EXPECT_LE(reduced.size(), 4u);
    const GEModelVertexList& vertices = *model->GetVertexList(0);
    for (const GEModelPolygon& triangle : reduced) {
        for (const std::uint32_t index : triangle.mIndices)
            EXPECT_LT(index, model->GetMaterial(0)->mVertexCount);
        EXPECT_NE(vertices[triangle.mIndices[0]].mPoint, vertices[triangle.mIndices[1]].mPoint);
        EXPECT_NE(vertices[triangle.mIndices[1]].mPoint, vertices[triangle.mIndices[2]].mPoint);
        EXPECT_NE(vertices[triangle.mIndices[0]].mPoint, vertices[triangle.mIndices[2]].mPoint);
    }
    // Level 0 is kept as it was.
    EXPECT_EQ(model->GetPolygonCount(0), 8u);
    model->Dereference();
}

TEST(GEModelLODTest, ThePlayerColourMaterialLosesPolygonsLast)
{
    // Two materials of the same shape side by side; the first, which would win a tie, is the
    // player's colour.
    GEModel* const grid = GEMakeGrid("g", 2, 2);
    const unsigned long v = grid->GetVertexCount();
    const std::vector<GEModelPolygon> triangles = Triangles(*grid, 0, 0);
    GEModel* const model = new GEModel(16, 2 * v, 2, 0, 1, 0, UString("m"), 0, nullptr);
    for (unsigned long i = 0; i < v; ++i) {
        GE3DPoint p;
        grid->GetVertexList(0)->GetPoint(p, i);
        if (i == 4)
            p.z = 0.5f; // a raised centre: every collapse has a cost above 0
        model->GetVertexList(0)->SetPoint(p, i);
        model->GetVertexList(0)->SetPoint(GE3DPoint(p.x + 10, p.y, p.z), v + i);
    }
    for (unsigned long m = 0; m < 2; ++m) {
        GEMaterial& material = *model->GetMaterial(m);
        material.mName = m == 0 ? "player color" : "plain";
        material.mFirstPolygons[0] = 8 * m;
        material.mPolygonCounts[0] = 8;
        material.mFirstVertex = v * m;
        material.mVertexCount = v;
        for (unsigned long i = 0; i < 8; ++i)
            (*model->GetPolygonList(0))[8 * m + i] = triangles[i];
    }
    grid->Dereference();
    model->ComputeLODReduction(16); // level 1 asks for 15 of the 16 triangles: one collapse
    EXPECT_EQ(model->GetMaterial(0)->mPolygonCounts[1], 8u);
    EXPECT_LT(model->GetMaterial(1)->mPolygonCounts[1], 8u);
    model->Dereference();
}

TEST(GEModelLODTest, TwoSeparateTrianglesKeepOne)
{
    GEModel* const model =
        GEMakeMesh("m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                   {{{0, 1, 2}}, {{3, 4, 5}}});
    model->ComputeLODReduction(2);
    EXPECT_EQ(model->GetMaterial(0)->mPolygonCounts[1], 1u);
    model->Dereference();
}

TEST(GEModelLODTest, CacheSearchNeverAddsMissesAndKeepsTheTriangles)
{
    GEModel::sOrderingSeed = 12345;
    GEModel* const model = GEMakeGrid("m", 4, 3);
    // A scattered starting order: every third triangle first.
    std::vector<GEModelPolygon> scattered;
    const std::vector<GEModelPolygon> original = Triangles(*model, 0, 0);
    for (size_t start = 0; start < 3; ++start)
        for (size_t i = start; i < original.size(); i += 3)
            scattered.push_back(original[i]);
    for (size_t i = 0; i < scattered.size(); ++i)
        (*model->GetPolygonList(0))[i] = scattered[i];
    GEModel::TriListGenome before{scattered};
    const unsigned long missesBefore = GEModel::ComputeVertexCacheMisses(before);

    model->OptimizeVertexCaching(30);
    const std::vector<GEModelPolygon> after = Triangles(*model, 0, 0);
    EXPECT_LE(GEModel::ComputeVertexCacheMisses(GEModel::TriListGenome{after}), missesBefore);
    std::vector<std::array<std::uint32_t, 3>> a;
    std::vector<std::array<std::uint32_t, 3>> b;
    for (const GEModelPolygon& t : scattered)
        a.push_back(Sorted(t));
    for (const GEModelPolygon& t : after)
        b.push_back(Sorted(t));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    model->Dereference();
    GEModel::sOrderingSeed = 0;
}

TEST(GEModelLODTest, MemorySearchNeverWidensTheSpreadAndMovesVerticesWithTheirIndices)
{
    GEModel::sOrderingSeed = 777;
    GEModel* const model = GEMakeGrid("m", 3, 2);
    // Reverse the vertex numbering so that the first-use order has something to win.
    const unsigned long n = model->GetVertexCount();
    GEModel::VertexListGenome reverse;
    for (unsigned long i = 0; i < n; ++i)
        reverse.mOrder.push_back(n - 1 - i);
    const unsigned long spread = model->ComputeMemoryCoherency(reverse, 0);
    std::vector<GE3DPoint> corners;
    for (const GEModelPolygon& t : Triangles(*model, 0, 0))
        for (const std::uint32_t i : t.mIndices)
            corners.push_back((*model->GetVertexList(0))[i].mPoint);

    const unsigned long before = model->ComputeMemoryCoherency(GEModel::VertexListGenome(), 0);
    model->OptimizeMemoryCoherency(20);
    EXPECT_LE(model->ComputeMemoryCoherency(GEModel::VertexListGenome(), 0), before);
    EXPECT_GT(spread, 0u);
    std::vector<GE3DPoint> moved;
    for (const GEModelPolygon& t : Triangles(*model, 0, 0))
        for (const std::uint32_t i : t.mIndices)
            moved.push_back((*model->GetVertexList(0))[i].mPoint);
    EXPECT_EQ(moved, corners);
    model->Dereference();
    GEModel::sOrderingSeed = 0;
}

TEST(GEModelLODTest, CacheMissesFollowTheSixEntryFifo)
{
    // Two triangles sharing an edge miss 4 times; a triangle of 3 new vertices after 6 others
    // pushes the first vertices out.
    GEModel::TriListGenome shared{{{{0, 1, 2}}, {{2, 1, 3}}}};
    EXPECT_EQ(GEModel::ComputeVertexCacheMisses(shared), 4u);
    GEModel::TriListGenome evicted{{{{0, 1, 2}}, {{3, 4, 5}}, {{6, 7, 8}}, {{0, 1, 2}}}};
    EXPECT_EQ(GEModel::ComputeVertexCacheMisses(evicted), 12u);
    GEModel::TriListGenome kept{{{{0, 1, 2}}, {{3, 4, 5}}, {{0, 1, 2}}}};
    EXPECT_EQ(GEModel::ComputeVertexCacheMisses(kept), 6u);
}

} // namespace
