/*
 * Saves small generated models to files, loads the bytes back, and checks both the models that
 * come out and the records that must be refused. Most tests take good bytes from SaveBytes, damage
 * or cut them, and pass them to LoadResult, which reports the result code and, in one form, the
 * model's reason. Hierarchy supplies a three-level model for the tests that need child records.
 * The damaged records are patched at fixed offsets, so those tests depend on the record layout and
 * on the names given to the models. Models are reference counted, and each test releases the ones
 * it creates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GEModel.h"
#include "GETestFiles.h"
#include "GETestModels.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Offsets in the record of a model named "m" (a 6-byte string).
constexpr size_t kCountsAt = 8;
// The sum is 54. The 28 bytes are the seven 32-bit counts at kCountsAt and the 6 are the name "m";
// a string takes five bytes more than its text, so a longer model name would move this offset and
// everything worked out from it.
constexpr size_t kLevel0CountAt = 8 + 28 + 6 + 12;

// Overwrites four bytes in little-endian order without changing the size: 100000 (0x186A0) becomes
// A0 86 01 00. All four bytes must already exist.
void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

Bytes SaveBytes(GEModel& model)
{
    auto file = GENewWriteFile();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_EQ(model.Save(*file), keseOK);
    return GEBytesOf(*file);
}

// Loads the bytes into a new model: the result, with the model released.
ESResult LoadResult(const Bytes& bytes, GEModel::SharedFrameMap shared = {})
{
    auto file = GEReadFile(bytes);
    // The cast gives the null argument a type, which settles the constructor to call; the model is
    // loaded without a manager.
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    const ESResult result = model->Load(*file, shared, false);
    model->Dereference();
    return result;
}

// The same, with the reason the model gives for a failure.
ESResult LoadResult(const Bytes& bytes, std::string& reason)
{
    auto file = GEReadFile(bytes);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    const ESResult result = model->Load(*file, none, false);
    // The text is copied out before the model is released, since the model may not outlive the
    // Dereference() below.
    reason = model->GetLoadFailure();
    model->Dereference();
    return result;
}

// A box with a tag point, a two-frame animation, and a child with a child of its own.
GEModel* Hierarchy()
{
    // The caller receives one reference, to the top model, and releasing it is enough. The local
    // references to the child and grandchild are dropped once SetSubModel has attached them, so
    // the hierarchy alone keeps them alive.
    GEModel* const top = GEMakeBox("m", GE3DPoint(-1, -1, 0), GE3DPoint(1, 1, 2), nullptr, 1);
    top->AddTagPoint("launch", {GE3DPoint(0, 0, 2)});
    top->mTextureNames[0] = "knight.tga";
    GEModel* const child = GEMakeBox("turret", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1), nullptr, 1);
    child->mFrameTransformations[0].m[2][3] = 2.0f;
    GEModel* const grandchild = GEMakeGrid("gun", 2, 1);
    child->SetSubModel(grandchild, 0);
    top->SetSubModel(child, 0);
    grandchild->Dereference();
    child->Dereference();
    return top;
}

TEST(GEModelFileTest, HierarchyRoundTripsByteForByteWithParentsSet)
{
    GEModel* const original = Hierarchy();
    const Bytes first = SaveBytes(*original);
    // Stops the test before the range of eight bytes below could run past the end of a short file.
    ASSERT_GE(first.size(), 8u);
    // After the four magic bytes come the major version, 2, and at offset 6 the minor version, 0,
    // each in two bytes with the low byte first.
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 8), (Bytes{'M', 'G', 'M', 'F', 2, 0, 0, 0}));

    auto file = GEReadFile(first);
    GEModel* const loaded = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    ASSERT_EQ(loaded->Load(*file, none, true), keseOK);
    ASSERT_EQ(loaded->GetSubModelCount(), 1u);
    GEModel* const child = loaded->GetSubModel(0);
    ASSERT_EQ(child->GetSubModelCount(), 1u);
    EXPECT_EQ(child->GetParent(), loaded);
    EXPECT_EQ(child->GetSubModel(0)->GetParent(), child);
    EXPECT_EQ(child->GetName(), "turret");
    EXPECT_EQ(child->GetTransformation(0).m[2][3], 2.0f);
    EXPECT_EQ(loaded->GetTagPointName(0), "launch");
    EXPECT_EQ(loaded->GetTagPointPosition(0, 0), GE3DPoint(0, 0, 2));
    EXPECT_EQ(loaded->GetTextureName(0), "knight.tga");
    EXPECT_EQ(loaded->GetBoundingBox(0).mMaximum, GE3DPoint(1, 1, 2));
    EXPECT_EQ(loaded->GetPolygonCountOfHierarchy(0), 12u + 12u + 4u);

    // Saving the loaded model again catches a field that Load drops or changes even if no check
    // above looks at it. The checks above are still needed: a field that Save left out would be
    // missing from both byte strings.
    EXPECT_EQ(SaveBytes(*loaded), first);
    loaded->Dereference();
    original->Dereference();
}

// Each case changes one byte of a good record. A refused load must leave the file where the record
// began, which is why the record starts at 2: a reader that simply went back to the start of the
// file would fail here.
TEST(GEModelFileTest, DamagedHeadersAreRefusedWithThePositionKept)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    const Bytes good = SaveBytes(*model);
    model->Dereference();
    struct Case
    {
        const char* what;
        size_t at;
        unsigned char value;
    };
    const Case cases[] = {
        {"magic MGMX", 3, 'X'}, {"major 0", 4, 0}, {"major 3", 4, 3}, {"minor 4", 6, 4}};
    for (const Case& c : cases) {
        Bytes bytes = {0xAA, 0xBB}; // the record starts after two bytes of something else
        bytes.insert(bytes.end(), good.begin(), good.end());
        // The offsets in the table count from the start of the record, so the two leading bytes
        // are added: "major 3" writes to bytes[6].
        bytes[2 + c.at] = c.value;
        auto file = GEReadFile(bytes);
        file->SetPosition(2, 0, false);
        GEModel* const loaded = new GEModel(static_cast<GEModelManager*>(nullptr));
        GEModel::SharedFrameMap none;
        EXPECT_EQ(loaded->Load(*file, none, false), keseBadData) << c.what;
        unsigned long position = 0;
        file->GetPosition(position);
        EXPECT_EQ(position, 2u) << c.what;
        loaded->Dereference();
    }
}

TEST(GEModelFileTest, EveryTruncationIsBadData)
{
    GEModel* const model = Hierarchy();
    const Bytes good = SaveBytes(*model);
    model->Dereference();
    // The whole record has to load first; otherwise the failures below would say nothing about the
    // cuts.
    ASSERT_EQ(LoadResult(good), keseOK);
    // n runs from the empty file to one byte short of the full record, so the cuts fall in the
    // child records as well as in the top one.
    for (size_t n = 0; n < good.size(); ++n)
        ASSERT_EQ(LoadResult(Bytes(good.begin(), good.begin() + n)), keseBadData) << n;
}

TEST(GEModelFileTest, CountsRangesAndIndicesOutsideTheirArraysAreBadData)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    const Bytes good = SaveBytes(*model);
    model->Dereference();
    // The material follows the 12 polygons: name "body" (9 bytes), texture index, first polygon,
    // polygon count, first vertex, vertex count.
    const size_t polygonsAt = kLevel0CountAt + 4;
    // A polygon is three 32-bit indices, 12 bytes. With kLevel0CountAt at 54, the polygons start
    // at 58, the material at 58 + 144 = 202, and its first vertex at 202 + 21 = 223.
    const size_t materialAt = polygonsAt + 12 * 12;
    const size_t firstVertexAt = materialAt + 9 + 4 + 8;
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        const char* reason;
    };
    const char* const beyond = "the counts need more bytes than the file has left";
    // Each value breaks one rule of an otherwise good record. Some are chosen for their
    // arithmetic: 0x40000000 * 4 is 0 in 32 bits, so a size worked out that way could let the
    // count pass. A first polygon of 5 makes the material's range end at 5 + 12 = 17 in a level of
    // 12, and a first vertex of 1 pushes its vertex range one past the end of the list.
    const Case cases[] = {
        {"vertex count beyond the data", kCountsAt + 4, 100000, beyond},
        {"frame count beyond the data", kCountsAt + 16, 2, beyond},
        {"frames x vertices beyond the cap", kCountsAt + 16, 0xFFFFFFFF,
         "frames x vertices is above the limit"},
        {"tag points beyond the data", kCountsAt + 8, 0x40000000, beyond},
        {"children beyond the data", kCountsAt + 20, 0x10000000, beyond},
        {"level count 0", kCountsAt + 24, 0,
         "a count of polygons, vertices, materials, frames or levels is 0"},
        {"level 0 holding other than P polygons", kLevel0CountAt, 11,
         "level 0 holds another number of polygons than the counts give"},
        {"polygon index outside its material", polygonsAt + 4, 8,
         "a polygon index lies outside its material's vertices"},
        // Indices are kept in 16 bits: 0x10001 must not pass as 1.
        {"polygon index past 16 bits", polygonsAt + 4, 0x10001,
         "a polygon index is beyond 16 bits"},
        {"material polygons past the list", materialAt + 9 + 4, 5,
         "a material's polygons lie outside their level"},
        {"material vertices past the list", firstVertexAt, 1,
         "a material's vertices lie outside the vertex list"},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        PutU32(bytes, c.at, c.value);
        std::string reason;
        EXPECT_EQ(LoadResult(bytes, reason), keseBadData) << c.what;
        // The result code is the same for every case, so only the reason shows that the intended
        // check refused the record and not another one.
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

// Two materials whose ranges both cover a level's polygons would make every walk over the
// materials' polygons (drawing, normals, collisions) go over the level twice: a record whose
// materials name more polygons than a level holds is refused; ranges that share none load.
TEST(GEModelFileTest, MaterialsNamingMorePolygonsThanTheLevelHoldsAreRefused)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    model->AddMaterial("lid");
    GEMaterial& body = *model->GetMaterial(0);
    GEMaterial& lid = *model->GetMaterial(1);
    // The lid gets the same vertex range as the body. That range is valid, so only the polygon
    // ranges decide whether a case loads.
    lid.mFirstVertex = 0;
    lid.mVertexCount = body.mVertexCount;
    struct Case
    {
        unsigned long bodyCount, lidFirst, lidCount;
        ESResult result;
    };
    // The level holds 12 polygons, and each range lies inside it when taken alone; the sum
    // decides. 10 + 2 = 12 loads, while 12 + 12 = 24 and 11 + 2 = 13 are refused.
    const Case cases[] = {{10, 10, 2, keseOK}, {12, 0, 12, keseBadData}, {11, 10, 2, keseBadData}};
    for (const Case& c : cases) {
        body.mPolygonCounts[0] = c.bodyCount;
        lid.mFirstPolygons[0] = c.lidFirst;
        lid.mPolygonCounts[0] = c.lidCount;
        std::string reason;
        EXPECT_EQ(LoadResult(SaveBytes(*model), reason), c.result) << c.bodyCount << c.lidFirst;
        EXPECT_EQ(reason, c.result == keseOK
                              ? ""
                              : "the materials of a level name more polygons than it holds");
    }
    model->Dereference();
}

// Records nest at most 16 levels deep: deeper ones, up to the 20,000 levels that once overflowed
// the stack, are refused by the record at the last level before it reads a child, with the
// reader's failure code and the reason; nothing of the partly read hierarchy stays.
TEST(GEModelFileTest, RecordsNestingDeeperThanTheLimitAreRefused)
{
    // The cases and the message below are written for a limit of 16, so a change of the constant
    // stops the test here and not in a confusing mismatch further down.
    ASSERT_EQ(kGEModelMaximumDepth, 16u);
    struct Case
    {
        unsigned long depth;
        ESResult result;
        const char* reason;
    };
    const char* const tooDeep = "the child records nest deeper than 16 levels";
    const Case cases[] = {{1, keseOK, ""},
                          {16, keseOK, ""},
                          {17, keseBadData, tooDeep},
                          {20000, keseBadData, tooDeep}};
    for (const Case& c : cases) {
        const Bytes bytes = GENestedRecords(c.depth);
        auto file = GEReadFile(bytes);
        GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
        GEModel::SharedFrameMap none;
        EXPECT_EQ(model->Load(*file, none, false), c.result) << c.depth;
        EXPECT_EQ(model->GetLoadFailure(), c.reason) << c.depth;
        unsigned long position = 0;
        file->GetPosition(position);
        // A load that succeeds has read the record to its last byte; a refused one goes back to
        // the start of the outermost record, however deep the reader had got.
        EXPECT_EQ(position, c.result == keseOK ? bytes.size() : 0u) << c.depth;
        if (c.result == keseOK) {
            // Counts the top model as 1 and then follows the first child down, to show that no
            // level was dropped on the way.
            unsigned long levels = 1;
            for (const GEModel* node = model; node->GetSubModelCount() > 0;
                 node = node->GetSubModel(0))
                ++levels;
            EXPECT_EQ(levels, c.depth);
        }
        model->Dereference();
    }
}

// With 65536 vertices the highest index is 65535, the last that fits in 16 bits; one vertex more
// would need 65536. The single triangle uses only indices 0, 1 and 2, so the refusal comes from
// the vertex count and not from an index in use.
TEST(GEModelFileTest, AMaterialBeyondSixteenBitIndicesIsRefused)
{
    for (const unsigned long vertices : {65536ul, 65537ul}) {
        std::vector<GE3DPoint> points(vertices);
        for (unsigned long i = 0; i < vertices; ++i)
            points[i] = GE3DPoint(static_cast<float>(i), static_cast<float>(i % 7), 0.0f);
        GEModel* const model = GEMakeMesh("m", points, {{{0, 1, 2}}});
        const Bytes bytes = SaveBytes(*model);
        model->Dereference();
        EXPECT_EQ(LoadResult(bytes), vertices == 65536 ? keseOK : keseBadData) << vertices;
    }
}

TEST(GEModelFileTest, AChildThatFailsFailsTheRecord)
{
    GEModel* const model = Hierarchy();
    Bytes bytes = SaveBytes(*model);
    model->Dereference();
    // The last child record is the grid; damage its magic.
    const char* const magic = "MGMF";
    size_t last = 0;
    // Each match replaces the one before, so the loop ends with the last magic in the file.
    // Writing the bound as i + 4 avoids the unsigned wrap that size() - 4 would give for a very
    // short file.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], magic, 4) == 0)
            last = i;
    // A match at 0 would be the top record's own magic, and the test would then no longer be about
    // a child. The damaged record is two levels down, so its failure has to pass through the
    // turret to reach the top.
    ASSERT_GT(last, 0u);
    bytes[last] = 'X';
    EXPECT_EQ(LoadResult(bytes), keseBadData);
}

// Frame 1 differs from frame 0 in its points, tag point, transformation and bounding box, so each
// check can tell which frame a value came from. The vertex list and tag point must come from frame
// 0, the transformation and box from frame 1.
TEST(GEModelFileTest, SharedFramesShowTheirSourceAndKeepTheirOwnPlacement)
{
    GEModel* const model = GEMakeMesh("m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}, 2);
    model->AddTagPoint("smoke", {GE3DPoint(1, 0, 0), GE3DPoint(2, 0, 0)});
    model->GetVertexList(1)->SetPoint(GE3DPoint(0, 0, 9), 0);
    model->mFrameTransformations[1].m[0][3] = 4.0f;
    const Bytes bytes = SaveBytes(*model);
    model->Dereference();

    auto file = GEReadFile(bytes);
    GEModel* const loaded = new GEModel(static_cast<GEModelManager*>(nullptr));
    // The entry for frame 1 makes it show frame 0's vertices.
    GEModel::SharedFrameMap shared = {{1, -1}};
    ASSERT_EQ(loaded->Load(*file, shared, false), keseOK);
    EXPECT_EQ(loaded->GetVertexList(1), loaded->GetVertexList(0));
    EXPECT_EQ(loaded->GetTagPointPosition(0, 1), GE3DPoint(1, 0, 0));
    EXPECT_EQ(loaded->GetTransformation(1).m[0][3], 4.0f);
    // The box still reaches z = 9, from the point that was moved in frame 1, although the vertices
    // now shown all have z = 0.
    EXPECT_EQ(loaded->GetBoundingBox(1).mMaximum.z, 9.0f);
    unsigned long position = 0;
    file->GetPosition(position);
    // The shared frame's own data must still be read past, or whatever follows this record in a
    // file would be read from the wrong place.
    EXPECT_EQ(position, bytes.size());
    loaded->Dereference();
}

TEST(GEModelFileTest, AnEmptyHigherLevelReadsAsAnEmptyList)
{
    GEModel* const model = GEMakeGrid("m", 2, 1);
    model->ComputeLODReduction(3);
    // Level 2 of a reduced grid is replaced by an empty list.
    model->mPolygonArrays[2] = std::make_unique<GEModelPolygonList>(0);
    // The material's range for level 2 must be emptied along with the list. A range left over from
    // the reduction would lie outside the empty level, and Load refuses that.
    model->GetMaterial(0)->mFirstPolygons[2] = 0;
    model->GetMaterial(0)->mPolygonCounts[2] = 0;
    const Bytes bytes = SaveBytes(*model);
    model->Dereference();
    auto file = GEReadFile(bytes);
    GEModel* const loaded = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    ASSERT_EQ(loaded->Load(*file, none, false), keseOK);
    ASSERT_EQ(loaded->GetLevelCount(), 3u);
    EXPECT_EQ(loaded->GetPolygonList(2)->GetSize(), 0u);
    EXPECT_GT(loaded->GetPolygonList(1)->GetSize(), 0u);
    loaded->Dereference();
}

// The file is never opened, so the name doesn't matter. Load must answer keseNotOpen with either
// value of its last argument, and not keseBadData as it does for an open but empty file.
TEST(GEModelFileTest, AClosedFileIsNotOpen)
{
    FSFileSpec file{UString("unopened.cem")};
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    EXPECT_EQ(model->Load(file, none, false), keseNotOpen);
    EXPECT_EQ(model->Load(file, none, true), keseNotOpen);
    EXPECT_EQ(model->Save(file), keseNotOpen);
    model->Dereference();
}

} // namespace
