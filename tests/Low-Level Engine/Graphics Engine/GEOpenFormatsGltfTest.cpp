#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GEModel.h"
#include "GEOpenFormats.h"
#include "GETestFiles.h"
#include "VHOpenFormatFiles.h"
#include "VHTestPaths.h"

using VHDemoRoot::GltfBuilder;

namespace {

// The mesh node 0 named name holding mesh 0 of the primitives, in scene 0; more is appended to the
// node's object, children names further nodes.
std::string Body(const std::string& primitives, const std::string& more = "",
                 const std::string& moreNodes = "", const std::string& tail = "")
{
    return "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"Cube.001\",\"mesh\":0" +
           more + "}" + moreNodes + "],\"meshes\":[{\"primitives\":[" + primitives + "]}]" + tail;
}

// A buffer lookup over a map of names.
bool FromMap(void* const context, const std::string& uri, std::vector<uint8_t>& bytes)
{
    const auto& files = *static_cast<std::map<std::string, std::string>*>(context);
    const auto found = files.find(uri);
    if (found == files.end())
        return false;
    bytes.assign(found->second.begin(), found->second.end());
    return true;
}

struct Result
{
    bool mOk = false;
    std::vector<uint8_t> mBytes;
    std::string mError;
};

Result Convert(const std::string& document, std::map<std::string, std::string>* files = nullptr)
{
    Result result;
    result.mOk = GEOpenFormats::GltfToCem(reinterpret_cast<const uint8_t*>(document.data()),
                                          document.size(), files != nullptr ? &FromMap : nullptr,
                                          files, result.mBytes, result.mError);
    return result;
}

// The model read back from the converted bytes with the engine's own reader; null if it refuses.
GEModel* Load(const std::vector<uint8_t>& bytes)
{
    auto file = GEReadFile(bytes);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap shared;
    if (model->Load(*file, shared, false) != keseOK) {
        model->Dereference();
        return nullptr;
    }
    return model;
}

TEST(GltfToCemTest, TheCubeAsTextAndAsBinaryGivesOneModelTheReaderAccepts)
{
    GltfBuilder builder;
    const std::string body = Body(builder.CubePrimitive(0));
    const Result text = Convert(builder.Json(body, GltfBuilder::kDataUri));
    ASSERT_TRUE(text.mOk) << text.mError;
    const Result binary =
        Convert(VHDemoRoot::Glb(builder.Json(body, GltfBuilder::kBinaryChunk), builder.mBuffer));
    ASSERT_TRUE(binary.mOk) << binary.mError;
    EXPECT_EQ(text.mBytes, binary.mBytes);

    GEModel* const model = Load(text.mBytes);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->mName.GetText(), "Cube");
    EXPECT_EQ(model->mVertexCount, 8u);
    EXPECT_EQ(model->mPolygonCount, 12u);
    EXPECT_EQ(model->mFrameCount, 1u);
    EXPECT_EQ(model->mMaterialCount, 1u);
    // The glTF vertex (1, 1, 1) stays as it is; the top model's transformation turns y up into
    // z up: glTF (x, y, z) is engine (x, -z, y).
    GE3DPoint corner;
    model->GetVertexList(0)->GetPoint(corner, 7);
    EXPECT_EQ(corner.x, 1.0f);
    EXPECT_EQ(corner.y, 1.0f);
    const GETransformation& frame = model->mFrameTransformations[0];
    EXPECT_EQ(frame.m[1][2], -1.0f);
    EXPECT_EQ(frame.m[2][1], 1.0f);
    EXPECT_EQ(frame.m[0][0], 1.0f);
    EXPECT_EQ(frame.m[1][1], 0.0f);
    model->Dereference();
}

// A mesh node under a node whose matrix is exactly the axis change keeps its own transformations.
TEST(GltfToCemTest, AParentOfExactlyTheAxisChangeIsNotAppliedAgain)
{
    GltfBuilder builder;
    const std::string primitive = builder.CubePrimitive(0);
    const std::string body =
        "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"matrix\":[1,0,0,0,0,0,-1,0,0,1,"
        "0,0,0,0,0,1],\"children\":[1]},{\"name\":\"cube\",\"mesh\":0,\"translation\":[0,0,4]}],"
        "\"meshes\":[{\"primitives\":[" +
        primitive + "]}]";
    const Result result = Convert(builder.Json(body, GltfBuilder::kDataUri));
    ASSERT_TRUE(result.mOk) << result.mError;
    GEModel* const model = Load(result.mBytes);
    ASSERT_NE(model, nullptr);
    const GETransformation& frame = model->mFrameTransformations[0];
    EXPECT_EQ(frame.m[1][1], 1.0f);
    EXPECT_EQ(frame.m[2][2], 1.0f);
    EXPECT_EQ(frame.m[2][3], 4.0f);
    model->Dereference();
}

TEST(GltfToCemTest, AnExternalBufferIsFetchedByItsDecodedName)
{
    GltfBuilder builder;
    const std::string body = Body(builder.CubePrimitive(0));
    std::map<std::string, std::string> files = {{"cube data.bin", builder.mBuffer}};
    const Result external =
        Convert(builder.Json(body, GltfBuilder::kExternal, "cube%20data.bin"), &files);
    ASSERT_TRUE(external.mOk) << external.mError;
    EXPECT_EQ(external.mBytes, Convert(builder.Json(body, GltfBuilder::kDataUri)).mBytes);

    const Result missing =
        Convert(builder.Json(body, GltfBuilder::kExternal, "other%20name.bin"), &files);
    EXPECT_FALSE(missing.mOk);
    EXPECT_EQ(missing.mError, "buffer \"other name.bin\" not found");
    std::map<std::string, std::string> shortFiles = {{"cube.bin", builder.mBuffer.substr(4)}};
    const Result shorter =
        Convert(builder.Json(body, GltfBuilder::kExternal, "cube.bin"), &shortFiles);
    EXPECT_EQ(shorter.mError, "buffer \"cube.bin\" is shorter than its byteLength");
}

TEST(GltfToCemTest, MorphTargetsBecomeFramesAndTheFirstAnimationIsSampled)
{
    GltfBuilder builder;
    const std::string primitive = builder.CubePrimitive(3);
    const int times = builder.Floats({0.0f, 0.2f}, "SCALAR");
    const int moves = builder.Floats({0, 0, 0, 2, 0, 0}, "VEC3");
    const int tagMoves = builder.Floats({0, 0, 0, 0, 4, 0}, "VEC3");
    const std::string animations =
        ",\"animations\":[{\"samplers\":[{\"input\":" + std::to_string(times) +
        ",\"output\":" + std::to_string(moves) + "},{\"input\":" + std::to_string(times) +
        ",\"output\":" + std::to_string(tagMoves) +
        "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"translation\"}},"
        "{\"sampler\":1,\"target\":{\"node\":1,\"path\":\"translation\"}}]}]";
    const std::string body = Body(primitive, ",\"children\":[1,2]",
                                  ",{\"name\":\"attack\",\"translation\":[1,2,3],\"children\":[3]}"
                                  ",{\"name\":\"status bar\",\"translation\":[0,5,0]}"
                                  ",{\"name\":\"grandchild\",\"mesh\":0}",
                                  animations);
    const Result result = Convert(builder.Json(body, GltfBuilder::kDataUri));
    ASSERT_TRUE(result.mOk) << result.mError;
    GEModel* const model = Load(result.mBytes);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->mFrameCount, 4u);
    EXPECT_EQ(model->mChildCount, 0u);
    ASSERT_EQ(model->mTagPointCount, 2u);
    EXPECT_STREQ(model->GetTagPointName(0).GetText(), "attack");
    for (unsigned long f = 0; f < 4; ++f) {
        GE3DPoint corner;
        model->GetVertexList(f)->GetPoint(corner, 0);
        EXPECT_EQ(corner.y, -1.0f + 0.5f * static_cast<float>(f)) << f;
        // Frame f stands at f / 10 seconds: the node moves 2 in x over 0.2 seconds.
        const float time = static_cast<float>(static_cast<double>(f) / 10.0);
        const float x = time >= 0.2f ? 2.0f : static_cast<float>(time / 0.2f * 2.0);
        EXPECT_FLOAT_EQ(model->mFrameTransformations[f].m[0][3], x) << f;
    }
    model->Dereference();
}

TEST(GltfToCemTest, EveryHintOfTheEngineExtensionIsRead)
{
    GltfBuilder builder;
    const std::string primitive = builder.CubePrimitive(1);
    const int fix = builder.SparseFloats(48, {0, 7}, {9.0f, 0.5f});
    std::string matrices;
    for (int f = 0; f < 2; ++f)
        matrices += std::string(f != 0 ? "," : "") + "[1,0,0,0,0,1,0,0,0,0,1,0," +
                    std::to_string(f + 1) + ",0,0,1]";
    const std::string hint =
        ",\"extensions\":{\"VH_model\":{\"polygonCount\":12,\"center\":[1,2,3],"
        "\"radii\":[5,6],\"transforms\":[" +
        matrices + "],\"frameFixes\":[" + std::to_string(fix) +
        "],\"lods\":[{\"ranges\":[[0,2]],\"indices\":3}]}}";
    const Result result = Convert(builder.Json(
        Body(primitive, hint, "", ",\"extensionsUsed\":[\"VH_model\"]"), GltfBuilder::kDataUri));
    ASSERT_TRUE(result.mOk) << result.mError;
    GEModel* const model = Load(result.mBytes);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->mPolygonCount, 12u);
    EXPECT_EQ(model->mCenter.x, 1.0f);
    EXPECT_EQ(model->mCenter.z, 3.0f);
    EXPECT_EQ(model->mRadii[1], 6.0f);
    EXPECT_EQ(model->mLevelCount, 2u);
    EXPECT_EQ(model->GetPolygonList(1)->GetSize(), 12u);
    // The transformations are taken as they stand, then turned into the engine's axes.
    EXPECT_EQ(model->mFrameTransformations[1].m[0][3], 2.0f);
    // Frame 1's vertex 0 has its position x fixed; vertex 1's normal y (component 7 of 6 each).
    GE3DPoint point;
    model->GetVertexList(1)->GetPoint(point, 0);
    EXPECT_EQ(point.x, 9.0f);
    GE3DPoint untouched;
    model->GetVertexList(0)->GetPoint(untouched, 0);
    EXPECT_EQ(untouched.x, -1.0f);
    model->Dereference();
}

TEST(GltfToCemTest, SharedVertexSlotsAreUsedOnlyWhenTheyAgree)
{
    for (const bool agree : {true, false}) {
        GltfBuilder builder;
        // Two quads of 4 vertices each; the second's first two vertices equal the first's last two.
        const std::vector<float> a = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        std::vector<float> b = {1, 1, 0, 0, 1, 0, 0, 2, 0, 1, 2, 0};
        if (!agree)
            b[0] = 1.0000001f;
        const int pa = builder.Floats(a, "VEC3");
        const int pb = builder.Floats(b, "VEC3");
        const int ia = builder.Indices({0, 1, 2, 0, 2, 3});
        const int ib = builder.Indices({0, 1, 2, 0, 2, 3});
        const std::string primitives = "{\"attributes\":{\"POSITION\":" + std::to_string(pa) +
                                       "},\"indices\":" + std::to_string(ia) +
                                       "},{\"attributes\":{\"POSITION\":" + std::to_string(pb) +
                                       "},\"indices\":" + std::to_string(ib) + "}";
        const std::string hint = ",\"extensions\":{\"VH_model\":{\"vertexStarts\":[0,2],"
                                 "\"lod0Ranges\":[[2,2],[0,2]]}}";
        const Result result = Convert(builder.Json(Body(primitives, hint), GltfBuilder::kDataUri));
        ASSERT_TRUE(result.mOk) << result.mError;
        GEModel* const model = Load(result.mBytes);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->mVertexCount, agree ? 6u : 8u);
        EXPECT_EQ(model->GetMaterial(1)->mFirstVertex, agree ? 2u : 4u);
        EXPECT_EQ(model->GetMaterial(0)->mFirstPolygons[0], 2u);
        EXPECT_EQ(model->GetMaterial(1)->mFirstPolygons[0], 0u);
        model->Dereference();
    }
}

TEST(GltfToCemTest, MaterialsNameTheirTexturesAndTakeTheirIndex)
{
    GltfBuilder builder;
    const std::string primitive = builder.CubePrimitive(0, ",\"material\":0");
    const std::string tail =
        ",\"materials\":[{\"name\":\"player color\",\"pbrMetallicRoughness\":{\"baseColorTexture\":"
        "{\"index\":0}},\"extras\":{\"vh_textureIndex\":3}}],\"textures\":[{\"source\":0}],"
        "\"images\":[{\"uri\":\"textures/Bark%20Dark.png\"}]";
    const Result result =
        Convert(builder.Json(Body(primitive, "", "", tail), GltfBuilder::kDataUri));
    ASSERT_TRUE(result.mOk) << result.mError;
    GEModel* const model = Load(result.mBytes);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->GetMaterial(0)->mName.GetText(), "player color");
    EXPECT_EQ(model->GetMaterial(0)->mTextureIndex, 3u);
    EXPECT_STREQ(model->GetTextureName(0).GetText(), "Bark Dark");
    model->Dereference();
}

struct BadCase
{
    const char* from; // replaced in the good document
    std::string to;
    const char* message;
};

// Valid JSON nested deeper than the reader's limit.
const std::string Deep = std::string(70, '[') + std::string(70, ']');

// One damaged document per failure of the conversion.
TEST(GltfToCemTest, EveryBadDocumentGivesItsMessage)
{
    GltfBuilder builder;
    const std::string primitive =
        builder.CubePrimitive(0, ",\"material\":0,\"extensions\":{\"X\":{}}");
    const std::string tail = ",\"materials\":[{\"name\":\"m\",\"extras\":{\"a\":1}}]";
    const std::string good =
        builder.Json(Body(primitive, ",\"extras\":{}", "", tail), GltfBuilder::kDataUri);
    ASSERT_TRUE(Convert(good).mOk) << Convert(good).mError;
    const BadCase cases[] = {
        {"{\"asset\"", "hello{\"asset\"", "not a glTF 2.0 file"},
        {"base64,", "base64,!!", "the glTF's buffers cannot be loaded"},
        {"\"indices\":3", "\"indices\":0", "the glTF is not valid (cgltf_validate)"},
        {"\"mesh\":0", "\"matrix\":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]", "no node with a mesh"},
        {"\"scenes\":[{\"nodes\":[0]}],\"nodes\":[",
         "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"scale\":[2,2,2],\"children\":[1]},",
         "the transform above the root model is not an axis change"},
        {",\"extras\":{}", ",\"extensions\":{\"VH_model\":{\"a\":" + Deep + "}}",
         "VH_model is not valid JSON"},
        {"\"mode\":4", "\"mode\":1", "only triangle lists are supported"},
        {"\"POSITION\":0,", "", "a primitive without POSITION"},
        {"\"TEXCOORD_0\":2", "\"TEXCOORD_0\":0", "attribute counts differ"},
        {"\"indices\":3", "", "an index count that is not a multiple of 3"},
        {"\"extras\":{\"a\":1}", "\"extras\":{\"vh_textureIndex\":-1}",
         "vh_textureIndex is not an integer 0..2^32-1"},
        {"\"extras\":{\"a\":1}", "\"extras\":{\"vh_textureIndex\":1.5}",
         "vh_textureIndex is not an integer 0..2^32-1"},
        {"\"name\":\"Cube.001\"", "\"name\":\"Cube\\u4e2d\"",
         "name \"Cube\xE4\xB8\xAD\" has characters outside CP-1252"},
        {"\"name\":\"Cube.001\"", "\"name\":\"Cube\tx\"", "bad JSON string \"Cube\tx\""},
        {",\"extras\":{}", ",\"extensions\":{\"VH_model\":{\"lod0Ranges\":[[268435456,12]]}}",
         "VH_model lod0Ranges too large"},
        // The indices start one byte into their view: cgltf would read the 16-bit values through
        // misaligned pointers.
        {"\"bufferView\":3,\"componentType\":5123,\"count\":36",
         "\"bufferView\":3,\"byteOffset\":1,\"componentType\":5123,\"count\":33",
         "the glTF is not valid (cgltf_validate)"},
    };
    for (const BadCase& c : cases) {
        std::string document = good;
        const size_t at = document.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        document.replace(at, std::strlen(c.from), c.to);
        std::vector<uint8_t> output = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(GEOpenFormats::GltfToCem(reinterpret_cast<const uint8_t*>(document.data()),
                                              document.size(), nullptr, nullptr, output, error));
        EXPECT_EQ(error, c.message) << c.to;
        EXPECT_EQ(output, (std::vector<uint8_t>{1, 2, 3}));
    }
}

// A data buffer claiming more bytes than its text holds is refused before anything is allocated
// for it (the claimed length once made the import ask for 2^63 bytes).
TEST(GltfToCemTest, ADataBufferLongerThanItsTextIsRefused)
{
    GltfBuilder builder;
    const std::string document =
        builder.Json(Body(builder.CubePrimitive(0)), GltfBuilder::kDataUri);
    ASSERT_TRUE(Convert(document).mOk) << Convert(document).mError;
    const std::string key = "\"buffers\":[{\"byteLength\":";
    const size_t at = document.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t digits = at + key.size();
    const size_t end = document.find_first_not_of("0123456789", digits);
    for (const char* const length : {"9223372036854775807", "18446744073709551615", "100000"}) {
        std::string bad = document;
        bad.replace(digits, end - digits, length);
        const Result result = Convert(bad);
        EXPECT_FALSE(result.mOk) << length;
        EXPECT_EQ(result.mError, "a data buffer is shorter than its byteLength") << length;
    }
}

TEST(GltfToCemTest, MoreBadMeshesGiveTheirMessages)
{
    GltfBuilder builder;
    const std::string first = builder.CubePrimitive(1);
    const int shortMove = builder.Floats({0, 0, 0}, "VEC3");
    const std::string fixes =
        ",\"extensions\":{\"VH_model\":{\"frameFixes\":[" + std::to_string(shortMove) + "]}}";
    EXPECT_EQ(Convert(builder.Json(Body(first, fixes), GltfBuilder::kDataUri)).mError,
              "VH_model frameFixes does not match the vertices");
    EXPECT_EQ(Convert(builder.Json("\"meshes\":[{\"primitives\":[]}],\"nodes\":[{\"mesh\":0}]",
                                   GltfBuilder::kDataUri))
                  .mError,
              "a mesh without primitives");
}

// The engine's polygons index a material's vertices in 16 bits: a primitive with more vertices
// than that is refused instead of wrapping its indices.
TEST(GltfToCemTest, APrimitiveOfMoreThan65536VerticesIsRefused)
{
    for (const size_t vertices : {65535u, 65538u}) {
        GltfBuilder builder;
        const int positions = builder.Floats(std::vector<float>(3 * vertices, 0.0f), "VEC3");
        const std::string primitive =
            "{\"attributes\":{\"POSITION\":" + std::to_string(positions) + "}}";
        const Result result = Convert(builder.Json(Body(primitive), GltfBuilder::kDataUri));
        EXPECT_EQ(result.mOk, vertices <= 65536) << vertices;
        if (vertices > 65536) {
            EXPECT_EQ(result.mError, "a primitive with more than 65536 vertices");
        }
    }
}

// A committed file of the open-format test files (written by other tools), whole.
std::string ReadTestFile(const std::string& name)
{
    std::ifstream in(std::string(VH_SOURCE_DIR) +
                         "/tests/Low-Level Engine/Graphics Engine/OpenFormatFiles/" + name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The committed files by name, for the external buffers of the text documents.
Result ConvertTestFile(const std::string& name)
{
    std::map<std::string, std::string> files = {{"boxes.bin", ReadTestFile("boxes.bin")},
                                                {"stone.png", ReadTestFile("stone.png")}};
    const std::string document = ReadTestFile(name);
    EXPECT_FALSE(document.empty()) << name;
    return Convert(document, &files);
}

// The tank of the glTF SDK's documents: a body of two boxes (two materials, 24 vertices each) with
// a turret box as its child and a muzzle tag.
void ExpectTank(const std::vector<uint8_t>& bytes, const char* const what)
{
    SCOPED_TRACE(what);
    GEModel* const model = Load(bytes);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->mName.GetText(), "Tank");
    EXPECT_EQ(model->mVertexCount, 48u);
    EXPECT_EQ(model->mPolygonCount, 24u);
    EXPECT_EQ(model->mMaterialCount, 2u);
    ASSERT_EQ(model->GetTagPointCount(), 1u);
    ASSERT_EQ(model->GetSubModelCount(), 1u);
    const GEModel* const turret = model->GetSubModel(0);
    EXPECT_STREQ(turret->mName.GetText(), "Turret");
    EXPECT_EQ(turret->mVertexCount, 24u);
    EXPECT_EQ(turret->mPolygonCount, 12u);
    EXPECT_EQ(turret->mMaterialCount, 1u);
    EXPECT_EQ(turret->GetSubModelCount(), 0u);
    model->Dereference();
}

// The documents written by a widely used glTF SDK (0 errors in the Khronos validator) load with
// their counts; the axis node written as a quaternion, in single or double precision, gives the
// model of the exact matrix byte for byte.
TEST(GltfToCemTest, TheSdksTankLoadsAndItsQuaternionAxisIsTheExactMatrix)
{
    const Result matrix = ConvertTestFile("tank-axis-matrix.gltf");
    ASSERT_TRUE(matrix.mOk) << matrix.mError;
    ExpectTank(matrix.mBytes, "matrix");
    for (const char* const name : {"tank-axis-quat-double.gltf", "tank.glb"}) {
        const Result quaternion = ConvertTestFile(name);
        ASSERT_TRUE(quaternion.mOk) << name << ": " << quaternion.mError;
        EXPECT_EQ(quaternion.mBytes, matrix.mBytes) << name;
    }
}

// The exact matrix of the axis node with one element moved: within the tolerance it is snapped to
// the axis change, beyond it refused.
TEST(GltfToCemTest, AnAxisNodeOffATurnByMoreThanTheToleranceIsRefused)
{
    const std::string document = ReadTestFile("tank-axis-matrix.gltf");
    const Result exact = ConvertTestFile("tank-axis-matrix.gltf");
    ASSERT_TRUE(exact.mOk) << exact.mError;
    // The axis node's matrix: its second column (0, 0, -1, 0).
    const std::string column = "\"matrix\": [1, 0, 0, 0, 0, 0, -1, 0, ";
    const size_t at = document.find(column);
    ASSERT_NE(at, std::string::npos);
    struct Case
    {
        const char* mColumn;
        bool mLoads;
    };
    const Case cases[] = {
        {"\"matrix\":[1,0,0,0,0,0.0000005,-0.9999995,0,", true},
        {"\"matrix\":[1,0,0,0,0,0.001,-1,0,", false},
        {"\"matrix\":[1,0,0,0,0,0,-1.001,0,", false},
        // Ones where a turn has one: a shear, no turn.
        {"\"matrix\":[1,0,0,0,1,0,-1,0,", false},
    };
    for (const Case& c : cases) {
        std::string moved = document;
        moved.replace(at, column.size(), c.mColumn);
        std::map<std::string, std::string> files = {{"boxes.bin", ReadTestFile("boxes.bin")}};
        const Result result = Convert(moved, &files);
        EXPECT_EQ(result.mOk, c.mLoads) << c.mColumn;
        if (c.mLoads)
            EXPECT_EQ(result.mBytes, exact.mBytes) << c.mColumn;
        else
            EXPECT_EQ(result.mError, "the transform above the root model is not an axis change")
                << c.mColumn;
    }
}

// Mesh quantization moves the body's mesh of the tank into an unnamed child of a node without a
// mesh, placed by the dequantizing translation and scale: the node is the model with that mesh,
// as in the tank before quantization, and nothing is left out.
TEST(GltfToCemTest, AQuantizedTanksMeshHolderGivesTheBodyItsMesh)
{
    std::string report = "stale";
    const std::string document = ReadTestFile("tank-quantized.glb");
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(GEOpenFormats::GltfToCem(reinterpret_cast<const uint8_t*>(document.data()),
                                         document.size(), nullptr, nullptr, bytes, error, &report))
        << error;
    EXPECT_EQ(report, "");
    ExpectTank(bytes, "quantized");
    // The positions agree with the unquantized tank's to the quantization's step.
    const Result plain = ConvertTestFile("tank.glb");
    ASSERT_TRUE(plain.mOk);
    GEModel* const quantized = Load(bytes);
    GEModel* const original = Load(plain.mBytes);
    ASSERT_NE(quantized, nullptr);
    ASSERT_NE(original, nullptr);
    for (unsigned long v = 0; v < original->mVertexCount; ++v) {
        GE3DPoint a, b;
        original->GetVertexList(0)->GetPoint(a, v);
        quantized->GetVertexList(0)->GetPoint(b, v);
        EXPECT_NEAR(a.x, b.x, 1e-3) << v;
        EXPECT_NEAR(a.y, b.y, 1e-3) << v;
        EXPECT_NEAR(a.z, b.z, 1e-3) << v;
    }
    quantized->Dereference();
    original->Dereference();
}

// A holder placed by a rotation is no holder: the first node with a mesh is the model, and the
// report names the mesh nodes it leaves out.
TEST(GltfToCemTest, MeshNodesLeftOutAreNamed)
{
    GltfBuilder builder;
    const std::string document = builder.Json(
        builder.CubeScene("{\"name\":\"Tank\",\"children\":[1,2]},{\"name\":"
                          "\"Turret\",\"mesh\":0},{\"mesh\":0,\"rotation\":[0,0,0.6,0.8]}"),
        GltfBuilder::kDataUri);
    std::vector<uint8_t> bytes;
    std::string error;
    std::string report;
    ASSERT_TRUE(GEOpenFormats::GltfToCem(reinterpret_cast<const uint8_t*>(document.data()),
                                         document.size(), nullptr, nullptr, bytes, error, &report))
        << error;
    EXPECT_EQ(report, "mesh nodes left out: node 2");
    GEModel* const model = Load(bytes);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->mName.GetText(), "Turret");
    model->Dereference();
}

// The cube with a chain of mesh nodes below it, each the only child of the one before.
std::string Chain(GltfBuilder& builder, const size_t length)
{
    std::string nodes = "{\"name\":\"Cube\",\"mesh\":0" +
                        (length != 0 ? std::string(",\"children\":[1]") : std::string()) + "}";
    for (size_t k = 1; k <= length; ++k)
        nodes += ",{\"mesh\":0" +
                 (k < length ? ",\"children\":[" + std::to_string(k + 1) + "]" : std::string()) +
                 "}";
    return builder.Json(builder.CubeScene(nodes), GltfBuilder::kDataUri);
}

// Models nest at most kMaximumModelLevels levels: a deeper chain (10,000 nodes once overflowed the
// stack) is refused with a message before the import goes deeper.
TEST(GltfToCemTest, ModelsNestedDeeperThanTheLimitAreRefused)
{
    constexpr size_t kLevels = GEOpenFormats::kMaximumModelLevels;
    GltfBuilder deepest;
    const Result fits = Convert(Chain(deepest, kLevels - 1));
    ASSERT_TRUE(fits.mOk) << fits.mError;
    GEModel* model = Load(fits.mBytes);
    ASSERT_NE(model, nullptr);
    size_t levels = 1;
    for (const GEModel* m = model; m->GetSubModelCount() != 0; m = m->GetSubModel(0))
        ++levels;
    EXPECT_EQ(levels, kLevels);
    model->Dereference();
    for (const size_t length : {kLevels, size_t{10000}}) {
        GltfBuilder builder;
        const Result result = Convert(Chain(builder, length));
        EXPECT_FALSE(result.mOk) << length;
        EXPECT_EQ(result.mError, "the models nest deeper than 16 levels") << length;
    }
}

} // namespace
