/*
 * Builds model records in the old 1.x layout, loads them through GEModel::Load and checks either
 * the converted model or the reason for refusing it. A test describes its content in a
 * LegacyModel, usually a changed Square, and Write lays it out for a minor version from 0 to 3
 * with the help of LegacyWriter. Load then hands the bytes to the reader and returns a model that
 * the test has to Dereference, also after a failure. The frame limit test drives LegacyWriter
 * itself, because Write makes records of one frame only.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "GEModel.h"
#include "GETestFiles.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Writes old-layout records byte by byte, independently of the reader.
class LegacyWriter
{
public:
    // The eight bytes of header come first in the buffer: the four letters, major version 1, then
    // the minor version. The fields appended afterwards must follow the layout of that same minor.
    explicit LegacyWriter(unsigned minor) : mMinor(minor)
    {
        Raw("MGMF", 4);
        U16(1);
        U16(static_cast<uint16_t>(minor));
    }
    void U32(uint32_t v)
    {
        // Least significant byte first, whatever the byte order of the host: 0x01020304 goes out
        // as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void U16(uint16_t v)
    {
        mBytes.push_back(static_cast<unsigned char>(v));
        mBytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void F32(float f)
    {
        uint32_t v;
        // Copying the bits keeps the sign of a zero and a NaN intact, which
        // SeamCoordinatesCompareAsFloats depends on.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Bool(bool b) { mBytes.push_back(b ? 1 : 0); }
    void String(const std::string& s)
    {
        // The length counts the closing zero byte: "old" is written as 4, then three letters and
        // the zero.
        U32(static_cast<uint32_t>(s.size() + 1));
        Raw(s.data(), s.size());
        mBytes.push_back(0);
    }
    void Raw(const void* data, size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        mBytes.insert(mBytes.end(), p, p + n);
    }
    void Point(float x, float y, float z)
    {
        F32(x);
        F32(y);
        F32(z);
    }

    unsigned mMinor;
    Bytes mBytes;
};

// Texture coordinates belong to the corner and not to the vertex, so polygons sharing a vertex may
// disagree about them. That disagreement is the seam which the conversion has to split.
struct Corner
{
    uint32_t vertex;
    float u, v;
};

// The lists refer to each other by number and nothing here checks those numbers, so a test can
// store one that is out of range. textures needs an entry for each material, since Write reads
// both lists with the same index.
struct LegacyModel
{
    std::vector<std::array<float, 3>> points;
    // The point number of each vertex; the position itself is stored once per frame, in the point.
    std::vector<uint32_t> vertexPoints;           // per vertex
    std::vector<std::array<Corner, 3>> polygons;  // corners
    std::vector<std::vector<uint32_t>> materials; // polygon numbers
    std::vector<std::string> textures;            // per material, empty: none
    // Group name and the numbers of its polygons. Groups cut across materials: a polygon is listed
    // in a material and may be in a group as well.
    std::vector<std::pair<std::string, std::vector<uint32_t>>> groups;
};

// The order of the calls is the layout, so moving one shifts all the bytes after it. The counts
// are taken from the lists, which keeps a record well formed in length even when the numbers
// inside it are bad.
Bytes Write(unsigned minor, const LegacyModel& m)
{
    LegacyWriter w(minor);
    const uint32_t n = static_cast<uint32_t>(m.points.size());
    const uint32_t v = static_cast<uint32_t>(m.vertexPoints.size());
    const uint32_t p = static_cast<uint32_t>(m.polygons.size());
    w.U32(1);                                         // F
    w.U32(static_cast<uint32_t>(m.materials.size())); // M
    w.U32(n);                                         // N
    w.U32(p);                                         // P
    w.U32(static_cast<uint32_t>(m.groups.size()));    // G
    w.U32(v);                                         // V
    // The number of counts grows with the minor version: six in 1.0, seven in 1.1, eight from 1.2
    // on.
    if (minor >= 1)
        w.U32(1); // T
    if (minor >= 2)
        w.U32(0); // C
    w.String("old");
    w.Point(0, 0, 0);
    w.Bool(true);
    // The version test is part of the loop condition, so records before 1.3 get no point numbers
    // at all.
    for (uint32_t i = 0; minor >= 3 && i < n; ++i)
        w.U32(i);
    for (const auto& polygon : m.polygons)
        for (const Corner& c : polygon) {
            w.U32(c.vertex);
            w.F32(c.u);
            w.F32(c.v);
            // Seven more floats complete the corner: with the vertex number and two coordinates
            // that is 10 values, or 40 bytes.
            for (int k = 0; k < 7; ++k)
                w.F32(0.5f);
        }
    for (const auto& group : m.groups) {
        w.String(group.first);
        w.U32(static_cast<uint32_t>(group.second.size()));
        for (uint32_t number : group.second)
            w.U32(number);
    }
    for (size_t i = 0; i < m.materials.size(); ++i) {
        w.U32(static_cast<uint32_t>(m.materials[i].size()));
        for (uint32_t number : m.materials[i])
            w.U32(number);
        // The flag decides whether a name and a number follow. A material without a texture ends
        // at this byte.
        w.Bool(!m.textures[i].empty());
        if (!m.textures[i].empty()) {
            w.String(m.textures[i]);
            w.U32(0);
        }
    }
    for (uint32_t point : m.vertexPoints) {
        w.U32(point);
        w.F32(0.0f);
    }
    if (minor >= 1)
        w.String("smoke");
    // The one frame.
    w.F32(2.0f);
    for (const auto& point : m.points)
        w.Point(point[0], point[1], point[2]);
    for (uint32_t i = 0; i < v; ++i) {
        // From 1.3 on a normal is a 16-bit number into a table instead of three floats, 2 bytes in
        // place of 12.
        if (minor >= 3)
            w.U16(10086); // past the table: the zero vector
        else
            w.Point(0, 0, 1);
    }
    // One vector per polygon, present only before 1.3.
    for (uint32_t i = 0; minor < 3 && i < p; ++i)
        w.Point(0, 0, 1);
    if (minor >= 1)
        w.Point(7, 8, 9);
    // Position of the single "smoke" point, matching the count of 1 written near the start.
    if (minor >= 2) {
        // Written row by row: the 4 is the fourth value of the first row and is expected back as
        // m[0][3].
        const float matrix[16] = {1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (float f : matrix)
            w.F32(f);
    }
    // The stored box is deliberately larger than the square, whose points end at 1, so a maximum
    // of 2 shows that the box was read and not computed.
    if (minor >= 3) {
        w.Point(-1, -1, -1);
        w.Point(2, 2, 2);
    }
    return w.mBytes;
}

// A square of two triangles over four shared points; vertex 2 is on a texture seam.
LegacyModel Square()
{
    LegacyModel m;
    m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.vertexPoints = {0, 1, 2, 3};
    // The corners on vertex 2 carry (1, 1) and (0.5, 0.5), while those on vertex 0 agree on (0,
    // 0). Only vertex 2 is split, so 4 vertices become 5.
    m.polygons = {{{{0, 0, 0}, {1, 1, 0}, {2, 1, 1}}}, {{{0, 0, 0}, {2, 0.5f, 0.5f}, {3, 0, 1}}}};
    m.materials = {{0, 1}};
    m.textures = {"stone.tga"};
    return m;
}

// The model has no manager, so the caller holds its only reference. It is returned on failure too,
// because the reason is read from it with GetLoadFailure.
GEModel* Load(const Bytes& bytes, ESResult& result)
{
    auto file = GEReadFile(bytes);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    result = model->Load(*file, none, false);
    return model;
}

// Corner indices count from the material's first vertex and polygon counts from its first polygon,
// so both offsets are added before the lists are read.
GE3DPoint PointOf(const GEModel& model, unsigned long material, unsigned long polygon, int corner)
{
    const GEMaterial& m = *model.GetMaterial(material);
    const GEModelPolygon& p = (*model.GetPolygonList(0))[m.mFirstPolygons[0] + polygon];
    return (*model.GetVertexList(0))[m.mFirstVertex + p.mIndices[corner]].mPoint;
}

TEST(GEModelLegacyTest, AVersionOneZeroRecordSplitsItsSeam)
{
    ESResult result = keseFailed;
    GEModel* const model = Load(Write(0, Square()), result);
    ASSERT_EQ(result, keseOK);
    // A 1.0 record has neither of the two later counts nor a matrix, so these values must come
    // from the reader's defaults.
    EXPECT_EQ(model->GetTagPointCount(), 0u);
    EXPECT_EQ(model->GetSubModelCount(), 0u);
    EXPECT_EQ(model->GetTransformation(0), GETransformation());
    EXPECT_EQ(model->GetBoundingBox(0).mMaximum, GE3DPoint(1, 1, 1));
    ASSERT_EQ(model->GetMaterialCount(), 1u);
    EXPECT_EQ(model->GetTextureName(0), "stone.tga");
    // Vertex 2 has two coordinates: it becomes two vertices.
    EXPECT_EQ(model->GetVertexCount(), 5u);
    EXPECT_EQ(model->GetPolygonCount(0), 2u);
    EXPECT_EQ(PointOf(*model, 0, 0, 2), GE3DPoint(1, 1, 0));
    EXPECT_EQ(PointOf(*model, 0, 1, 1), GE3DPoint(1, 1, 0));
    const GEMaterial& material = *model->GetMaterial(0);
    const GEModelPolygon& first = (*model->GetPolygonList(0))[0];
    const GEModelPolygon& second = (*model->GetPolygonList(0))[1];
    // Both corners lie on the same point, as checked above, yet must use different vertices to
    // keep their own coordinates.
    EXPECT_NE(first.mIndices[2], second.mIndices[1]);
    GETextureCoordinate a;
    GETextureCoordinate b;
    model->GetVertexList(0)->GetTextureCoordinate(a, material.mFirstVertex + first.mIndices[2]);
    model->GetVertexList(0)->GetTextureCoordinate(b, material.mFirstVertex + second.mIndices[1]);
    EXPECT_NE(a.u, b.u);
    GEVector normal;
    model->GetVertexList(0)->GetNormal(normal, 0);
    EXPECT_EQ(normal, GEVector(0, 0, 1));
    model->Dereference();
}

TEST(GEModelLegacyTest, AVersionOneThreeRecordSplitsThePlayerColourAndDropsEmptyMaterials)
{
    LegacyModel m = Square();
    // One used material goes in and two come out: polygon 1 is in the player colour group and
    // polygon 0 is not, so material 1 is divided between them. Both halves keep its texture.
    m.materials = {{}, {0, 1}};
    m.textures = {"unused.tga", "cloth.tga"};
    m.groups = {{"player color", {1}}, {"other", {0}}};
    ESResult result = keseFailed;
    GEModel* const model = Load(Write(3, m), result);
    ASSERT_EQ(result, keseOK);
    ASSERT_EQ(model->GetMaterialCount(), 2u);
    EXPECT_EQ(model->GetMaterialName(0), "");
    EXPECT_EQ(model->GetMaterialName(1), "player color");
    for (unsigned long i = 0; i < 2; ++i) {
        EXPECT_EQ(model->GetTextureName(i), "cloth.tga");
        EXPECT_EQ(model->GetMaterial(i)->mTextureIndex, 0u); // the empty material has no ordinal
        EXPECT_EQ(model->GetMaterial(i)->mPolygonCounts[0], 1u);
    }
    // Vertex 0 is used by both materials: it is copied into each.
    EXPECT_EQ(PointOf(*model, 0, 0, 0), GE3DPoint(0, 0, 0));
    // The player colour half holds polygon 1, whose corners are vertices 0, 2 and 3; corner 2 is
    // therefore the point (0, 1, 0).
    EXPECT_EQ(PointOf(*model, 1, 0, 0), GE3DPoint(0, 0, 0));
    EXPECT_EQ(PointOf(*model, 1, 0, 2), GE3DPoint(0, 1, 0));
    // Three vertices for each of the two triangles. The seam on vertex 2 adds none, since its two
    // coordinates now lie in different materials.
    EXPECT_EQ(model->GetVertexCount(), 6u);
    EXPECT_EQ(model->GetTagPointName(0), "smoke");
    EXPECT_EQ(model->GetTagPointPosition(0, 0), GE3DPoint(7, 8, 9));
    EXPECT_EQ(model->GetTransformation(0).m[0][3], 4.0f);
    EXPECT_EQ(model->GetBoundingBox(0).mMaximum, GE3DPoint(2, 2, 2));
    GEVector normal;
    model->GetVertexList(0)->GetNormal(normal, 0);
    // Write stores normal number 10086 in a 1.3 record, and a number past the table reads as the
    // zero vector.
    EXPECT_EQ(normal, GEVector(0, 0, 0));
    EXPECT_TRUE(model->Verify());
    model->Dereference();
}

// With both polygons in the group nothing is left over for an unnamed half, so the material is
// renamed and not divided.
TEST(GEModelLegacyTest, AMaterialEntirelyInThePlayerColourTakesItsName)
{
    LegacyModel m = Square();
    m.groups = {{"player color", {0, 1}}};
    ESResult result = keseFailed;
    GEModel* const model = Load(Write(2, m), result);
    ASSERT_EQ(result, keseOK);
    ASSERT_EQ(model->GetMaterialCount(), 1u);
    EXPECT_EQ(model->GetMaterialName(0), "player color");
    model->Dereference();
}

// Seam coordinates compare exactly, as floats: the two zeros are one coordinate, and a NaN
// equals no coordinate, not even another NaN, so each corner carrying one gets a copy of its own.
TEST(GEModelLegacyTest, SeamCoordinatesCompareAsFloats)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LegacyModel m;
    m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.vertexPoints = {0, 1, 2, 3};
    // Vertex 0's own coordinate is that of its last corner, (0, 0).
    m.polygons = {{{{0, -0.0f, 0}, {1, 1, 0}, {2, 1, 1}}},
                  {{{0, nan, 0}, {2, 1, 1}, {3, 0, 1}}},
                  {{{0, nan, 0}, {3, 0, 1}, {1, 1, 0}}},
                  {{{0, 0, 0}, {1, 1, 0}, {3, 0, 1}}}};
    m.materials = {{0, 1, 2, 3}};
    m.textures = {""};
    ESResult result = keseFailed;
    GEModel* const model = Load(Write(3, m), result);
    ASSERT_EQ(result, keseOK);
    // Vertex 0 ends up three times: once for -0 and 0 together, and once for each of the two NaN
    // corners. The other three vertices have one coordinate each, so 4 + 2 = 6.
    EXPECT_EQ(model->GetVertexCount(), 6u);
    const GEModelPolygonList& polygons = *model->GetPolygonList(0);
    EXPECT_EQ(polygons[0].mIndices[0], polygons[3].mIndices[0]);
    EXPECT_NE(polygons[1].mIndices[0], polygons[2].mIndices[0]);
    EXPECT_NE(polygons[1].mIndices[0], polygons[0].mIndices[0]);
    model->Dereference();
}

TEST(GEModelLegacyTest, NumbersOutsideTheirArraysAreBadData)
{
    struct Case
    {
        const char* what;
        void (*damage)(LegacyModel&);
        const char* reason;
    };
    const char* const beyondPolygons = "a polygon number lies beyond the polygon count";
    // Most of the numbers are exactly one too high, which tests the edge of the range: vertex 4 of
    // 0 to 3, polygon 2 of 0 to 1, point 4 of 0 to 3.
    const Case cases[] = {
        {"corner vertex", [](LegacyModel& m) { m.polygons[1][2].vertex = 4; },
         "a polygon corner names a vertex beyond the vertex count"},
        {"material polygon", [](LegacyModel& m) { m.materials[0][1] = 2; }, beyondPolygons},
        {"group polygon",
         [](LegacyModel& m) {
             m.groups = {{"player color", {7}}};
         },
         beyondPolygons},
        {"vertex point", [](LegacyModel& m) { m.vertexPoints[3] = 4; },
         "a vertex names a point beyond the point count"},
        {"no polygon in any material", [](LegacyModel& m) { m.materials[0].clear(); },
         "no material has polygons"},
    };
    for (const Case& c : cases)
        for (unsigned minor = 0; minor <= 3; ++minor) {
            // A fresh square for each version, so that the damage of one round does not reach the
            // next.
            LegacyModel m = Square();
            c.damage(m);
            ESResult result = keseOK;
            GEModel* const model = Load(Write(minor, m), result);
            EXPECT_EQ(result, keseBadData) << c.what << " in 1." << minor;
            EXPECT_EQ(model->GetLoadFailure(), c.reason) << c.what << " in 1." << minor;
            model->Dereference();
        }
}

// A 1.3 record of one triangle named by many materials, in many frames: each material copies the
// triangle's three vertices into every frame, so a few hundred kilobytes would convert into
// gigabytes of vertices. The copies are held to the frames x vertices limit of the current
// layout: the record is refused before anything of that size is made.
TEST(GEModelLegacyTest, CopiesBeyondTheFramesTimesVerticesLimitAreRefused)
{
    // A material costs 9 bytes here and a frame 110, so 12,000 materials and 2000 frames take
    // about 330 KB.
    const auto record = [](const uint32_t frames, const uint32_t materials) {
        LegacyWriter w(3);
        for (const uint32_t count : {frames, materials, 1u, 1u, 0u, 3u, 0u, 0u})
            w.U32(count); // F, M, N, P, G, V, T, C
        w.String("many");
        w.Point(0, 0, 0);
        w.Bool(false);
        w.U32(0); // the point's number
        for (uint32_t corner = 0; corner < 3; ++corner) {
            w.U32(corner);
            for (int k = 0; k < 9; ++k)
                w.F32(0.0f);
        }
        // Each material lists one polygon, number 0, and has no texture.
        for (uint32_t m = 0; m < materials; ++m) {
            w.U32(1);
            w.U32(0);
            w.Bool(false);
        }
        for (uint32_t v = 0; v < 3; ++v) {
            w.U32(0);
            w.F32(0.0f);
        }
        for (uint32_t f = 0; f < frames; ++f) {
            w.F32(1.0f);
            w.Point(0, 0, 0);
            for (uint32_t v = 0; v < 3; ++v)
                w.U16(0);
            // The 16 floats of the matrix and the 6 of the box.
            for (int k = 0; k < 16 + 6; ++k)
                w.F32(0.0f);
        }
        return w.mBytes;
    };
    // 2000 frames x 3 vertices x 12,000 materials = 72 million vertices, past 64 Mi.
    ESResult result = keseOK;
    // 64 Mi is 67,108,864, so 72,000,000 is over the limit although the file's own 2000 x 3
    // vertices are far below it.
    GEModel* model = Load(record(2000, 12000), result);
    EXPECT_EQ(result, keseBadData);
    EXPECT_EQ(model->GetLoadFailure(), "the converted frames x vertices is above the limit");
    model->Dereference();
    // The same record with fewer materials converts: 3 vertices for each.
    model = Load(record(20, 110), result);
    EXPECT_EQ(result, keseOK) << model->GetLoadFailure();
    EXPECT_EQ(model->GetMaterialCount(), 110u);
    // 110 materials x 3 vertices; over 20 frames that makes 6600, well within the limit.
    EXPECT_EQ(model->GetVertexCount(), 330u);
    model->Dereference();
}

TEST(GEModelLegacyTest, EveryTruncationIsBadData)
{
    const Bytes good = Write(3, Square());
    // Runs from the empty file to one byte short of the whole, so the end of the data falls at
    // least once inside each field. The reader has to notice it everywhere, including in the last
    // frame's box.
    for (size_t n = 0; n < good.size(); ++n) {
        ESResult result = keseOK;
        GEModel* const model = Load(Bytes(good.begin(), good.begin() + n), result);
        ASSERT_EQ(result, keseBadData) << n;
        model->Dereference();
    }
}

} // namespace
