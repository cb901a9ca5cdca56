// Model drawing on the WebGPU library and lavapipe at 640 x 480: a lit cube from the data root's
// generator drawn through Draw(GEModel*) and read back (named points against the lighting's
// colours, the whole frame against a golden picture, the background exact), the level of detail
// chosen by the size on the screen with children at level 0, materials without polygons, the
// sky's answer, and a model's vertex colours and opacities against its material and the lighting.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"
#include "DX7TestModels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FSMemoryFile.h"
#include "GELight.h"
#include "GEPolygonArray.h"
#include "GEModel.h"
#include "GEViewport.h"
#include "VHDemoModels.h"
#include "VHOpenFormatFiles.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kClear = 0x102030;
const GEColor kClearColour{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f};
constexpr float kAmbient = 0.15f;
// The light travels right, away from the camera and down.
const GEVector kLightDirection(0.5f / 1.8708287f, 1.0f / 1.8708287f, -1.5f / 1.8708287f);
constexpr float kCubeTurn = kPi / 6.0f;
const char* const kGoldenName = "DX7RasterizerModelCube.png";

GERectangle Whole()
{
    return GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
}

// A camera `distance` from the origin, looking at it from the -y side, pitched down by `pitch`.
GEViewport Camera(const float distance, const float pitch)
{
    GETransformation camera;
    const float c = std::cos(pitch);
    const float s = std::sin(pitch);
    camera.m[1][1] = c;
    camera.m[2][1] = -s;
    camera.m[1][2] = s;
    camera.m[2][2] = c;
    camera.SetPosition(GE3DPoint(0.0f, -distance * c, distance * s));
    GEViewport viewport(Whole(), GERectangle::FromEdges(-4.0f, -3.0f, 4.0f, 3.0f), camera, 0.5f,
                        100.0f, kPi / 3.0f);
    viewport.SetCameraTransformation(camera);
    return viewport;
}

GEModel* LoadModel(const std::string& bytes)
{
    return DX7LoadModel(bytes);
}

// The cube turned about the vertical axis, its transformations prepared.
GEModel* TurnedCube()
{
    GEModel* const cube = LoadModel(VHDemoRoot::FlatCubeModel(1.0f));
    GETransformation& placement = cube->mPlacementTransformation;
    placement.m[0][0] = std::cos(kCubeTurn);
    placement.m[0][1] = -std::sin(kCubeTurn);
    placement.m[1][0] = std::sin(kCubeTurn);
    placement.m[1][1] = std::cos(kCubeTurn);
    cube->PrepareTransforms();
    return cube;
}

// The grey of a face whose outward normal is n: ambient plus the light's diffuse share.
uint32_t LitGrey(const GEVector& n)
{
    const float lambert = std::max(
        0.0f, -(kLightDirection.x * n.x + kLightDirection.y * n.y + kLightDirection.z * n.z));
    const float level = std::min(1.0f, kAmbient + lambert);
    const uint32_t byte = static_cast<uint32_t>(std::lround(level * 255.0f));
    return byte << 16 | byte << 8 | byte;
}

// The colour of a lit surface of colour c whose outward normal is n, as bytes.
uint32_t Lit(const GEColor& c, const GEVector& n)
{
    const float level = static_cast<float>(LitGrey(n) & 0xFF) / 255.0f;
    const auto byte = [&](const float channel) {
        return static_cast<uint32_t>(std::lround(std::min(1.0f, level * channel) * 255.0f));
    };
    return byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
}

// A square of side 2 upright in the plane y = 0 around the origin, facing the camera; its top
// edge (z = 1) and its bottom edge (z = -1) in their own colours when `coloured`, every vertex
// with that opacity.
GEModel* ColouredSquare(const bool coloured, const GEColor& top, const GEColor& bottom,
                        const float opacity)
{
    GEModel* const model = new GEModel(2, 4, 1, 0, 1, 0, UString("square"), 1, nullptr);
    GEModelVertexList& vertices = *model->GetVertexList(0);
    const GE3DPoint corners[4] = {
        {-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}};
    for (unsigned long v = 0; v < 4; ++v) {
        vertices.SetPoint(corners[v], v);
        vertices.SetNormal(GEVector(0.0f, -1.0f, 0.0f), v);
        vertices.SetTextureCoordinate(GETextureCoordinate(0.0f, 0.0f), v);
        if (coloured) {
            vertices.SetColor(v < 2 ? bottom : top, v);
            vertices.SetOpacity(opacity, v);
        }
    }
    model->GetPolygonList(0)->SetVertexIndices(0, 0, 1, 2);
    model->GetPolygonList(0)->SetVertexIndices(1, 0, 2, 3);
    GEMaterial& material = *model->GetMaterial(0);
    material.mFirstPolygons[0] = 0;
    material.mPolygonCounts[0] = 2;
    material.mFirstVertex = 0;
    material.mVertexCount = 4;
    model->PrepareTransforms();
    model->ComputeBoundingVolumes();
    return model;
}

using DX7Golden::Channel;
using DX7Golden::Difference;

std::string GoldenPath()
{
    return std::string(VH_DISPLAY_GOLDEN_DIR) + "/" + kGoldenName;
}

std::vector<uint32_t> ReadGolden(int& width, int& height)
{
    return DX7Golden::Read(GoldenPath(), width, height);
}

void WriteGolden(const std::vector<uint32_t>& pixels, const int width, const int height)
{
    DX7Golden::Write(GoldenPath(), pixels, width, height);
}

class DX7RasterizerModelTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        mRasterizer->SetViewport(Camera(6.0f, kPi / 6.0f), 0);
        mRasterizer->SetProjectionMode(1, 0);
        // The game's culling.
        mRasterizer->SetCulling(1);
        mRasterizer->SetAmbientColor(GEColor{kAmbient, kAmbient, kAmbient}, 0);
        mRasterizer->SetAmbientIntensity(1.0f, 0);
        mRasterizer->SetLighting(1, 0);
        GELight light;
        light.mDirectional = 1;
        // A light's direction points towards the light.
        light.mDirection = GEVector(-kLightDirection.x, -kLightDirection.y, -kLightDirection.z);
        ASSERT_EQ(mRasterizer->AddLight(light, 0, mLightSlot), keseOK);
    }

    void TearDown() override
    {
        mRasterizer->RemoveLight(mLightSlot, 0);
        DX7RasterizerTest::TearDown();
    }

    // One frame: cleared, the model drawn with that detail, shown; the polygons the draw counted.
    uint64_t DrawFrame(GEModel* const model, const float detail)
    {
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        EXPECT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
        // The statistic is taken around the draw: showing a frame may start its count again.
        const uint64_t before = mRasterizer->GetScreenState(0)->mPolygonsDrawn;
        EXPECT_EQ(mRasterizer->Draw(model, 0, detail, false), keseOK);
        const uint64_t drawn = mRasterizer->GetScreenState(0)->mPolygonsDrawn - before;
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        EXPECT_EQ(mRasterizer->ShowScene(0), keseOK);
        EXPECT_TRUE(GERasterizer::sTransformStack.empty());
        return drawn;
    }

    unsigned long mLightSlot = 0;
};

} // namespace

TEST(DX7ModelLevelTest, TheLevelFollowsTheShareOfTheReferenceSize)
{
    struct Case
    {
        float ratio;
        unsigned long levels;
        unsigned long level;
    };
    const Case cases[] = {
        {0.3f, 4, 3},  // 2.8 rounds to 3
        {0.9f, 4, 0},  // 0.4 rounds to 0
        {0.0f, 4, 3},  // 4 is held to the last level
        {0.5f, 4, 2},  // 2 exactly
        {0.45f, 4, 2}, // 2.2
        {2.0f, 4, 0},  // larger than the reference: level 0
        {0.0f, 1, 0},  // a model of one level
        {0.0f, 0, 0},  // and one without levels
    };
    for (const Case& c : cases)
        EXPECT_EQ(DX7ModelLevel(c.ratio, c.levels), c.level)
            << "ratio " << c.ratio << ", " << c.levels << " levels";
}

TEST(DX7ModelLevelTest, ALineCoordinateFoldsBackIntoOneRepeat)
{
    const std::pair<float, float> cases[] = {{2.5f, 0.5f}, {-1.25f, 0.25f}, {0.5f, 0.5f},
                                             {1.0f, 1.0f}, {-0.5f, -0.5f},  {-1.0f, 0.0f},
                                             {3.0f, 0.0f}};
    for (const auto& [v, folded] : cases)
        EXPECT_FLOAT_EQ(DX7FoldLineCoordinate(v), folded) << "v " << v;
}

TEST_F(DX7RasterizerModelTest, ALitCubeCoversItsPixelsWithTheShadeOfEachFace)
{
    GEModel* const cube = TurnedCube();
    EXPECT_EQ(DrawFrame(cube, 1.0f), 12u);
    cube->Dereference();
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    const auto at = [&](const long x, const long y) { return pixels[y * kWidth + x]; };

    // The three faces the camera sees, each at a point well inside it, and the background.
    const float c = std::cos(kCubeTurn);
    const float s = std::sin(kCubeTurn);
    struct Case
    {
        const char* what;
        long x, y;
        uint32_t expected;
        int tolerance;
    };
    const Case cases[] = {
        {"front face", 350, 280, LitGrey(GEVector(s, -c, 0.0f)), 2},
        {"left face", 240, 270, LitGrey(GEVector(-c, -s, 0.0f)), 2},
        {"top face", 320, 180, LitGrey(GEVector(0.0f, 0.0f, 1.0f)), 2},
        {"top left corner", 0, 0, kClear, 0},
        {"bottom right corner", 639, 479, kClear, 0},
        {"left of the cube", 150, 240, kClear, 0},
        {"above the cube", 320, 60, kClear, 0},
    };
    for (const Case& k : cases)
        EXPECT_LE(Difference(at(k.x, k.y), k.expected), k.tolerance)
            << k.what << " at (" << k.x << ", " << k.y << "): " << std::hex << at(k.x, k.y)
            << " against " << k.expected;

    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        WriteGolden(pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = ReadGolden(width, height);
    ASSERT_EQ(width, static_cast<int>(kWidth)) << GoldenPath();
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Filtering-free flat shading: every pixel within 2 of the picture, but for a few along the
    // cube's edges where coverage may round the other way.
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += Difference(pixels[i], golden[i]) > 2 ? 1 : 0;
    EXPECT_LE(off, 40) << "pixels differing from " << GoldenPath();
}

TEST_F(DX7RasterizerModelTest, TheTopChoosesItsLevelBySizeAndChildrenDrawLevelZero)
{
    // Four levels of 12, 9, 6 and 3 triangles, and a child cube of one level.
    GEModel* const cube = TurnedCube();
    cube->mLevelCount = 4;
    cube->mPolygonArrays.resize(4);
    GEMaterial& material = *cube->GetMaterial(0);
    material.mFirstPolygons.assign(4, 0);
    material.mPolygonCounts = {12, 9, 6, 3};
    for (unsigned long level = 1; level < 4; ++level) {
        cube->mPolygonArrays[level] = std::make_unique<GEModelPolygonList>(12 - 3 * level);
        for (unsigned long p = 0; p < 12 - 3 * level; ++p)
            (*cube->mPolygonArrays[level])[p] = (*cube->GetPolygonList(0))[p];
    }
    // The detail that makes the top cover a share r of the reference size (800 pixels across the
    // 640 of the view at detail 1); the share's level is (1 - r) x 4 rounded.
    const float size = GERasterizer::GetPixelSize(cube, &mRasterizer->GetScreenState(0)->mViewport,
                                                  cube->mWorldTransformation, 1.0f, false);
    ASSERT_GT(size, 100.0f);
    const auto detailFor = [&](const float share) { return 800.0f / 640.0f * size / share; };
    struct Case
    {
        float detail;
        uint64_t top;
    };
    const Case cases[] = {
        {detailFor(2.0f), 12}, {detailFor(0.95f), 12}, {detailFor(0.7f), 9},
        {detailFor(0.45f), 6}, {detailFor(0.05f), 3},  {1e9f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawFrame(cube, c.detail), c.top) << "detail " << c.detail;

    GEModel* const child = LoadModel(VHDemoRoot::FlatCubeModel(0.25f));
    child->mFrameTransformations[0].SetPosition(GE3DPoint(0.0f, 0.0f, 1.5f));
    cube->AddSubModel(child);
    cube->PrepareTransforms();
    for (const Case& c : cases)
        EXPECT_EQ(DrawFrame(cube, c.detail), c.top + 12) << "detail " << c.detail << ", child";
    // A top out of sight draws nothing; its child, in sight, still draws.
    // The child's place is in the turned top's axes: 20 ahead in the world is (10, 17.32).
    cube->mPlacementTransformation.SetPosition(GE3DPoint(0.0f, -20.0f, 0.0f));
    child->mPlacementTransformation.SetPosition(
        GE3DPoint(20.0f * std::sin(kCubeTurn), 20.0f * std::cos(kCubeTurn), 0.0f));
    cube->PrepareTransforms();
    EXPECT_EQ(DrawFrame(cube, 1.0f), 12u);
    cube->Dereference();
}

TEST_F(DX7RasterizerModelTest, AMaterialWithoutPolygonsAtTheLevelSetsNoTexture)
{
    GEModel* const cube = TurnedCube();
    GETexture* const texture =
        MakeTexture(2, 2, [](unsigned long, unsigned long) { return 0xFFFFFFFFu; });
    ASSERT_NE(texture, nullptr);
    cube->SetTexture(texture, 0);
    cube->GetMaterial(0)->mPolygonCounts[0] = 0;
    const uint64_t changes = mRasterizer->GetScreenState(0)->mTextureChanges;
    EXPECT_EQ(DrawFrame(cube, 1.0f), 0u);
    EXPECT_EQ(mRasterizer->GetScreenState(0)->mTextureChanges, changes);
    EXPECT_EQ(ReadPixels(*Render())[240 * kWidth + 320], kClear);
    cube->Dereference();
}

TEST_F(DX7RasterizerModelTest, TheSkyAnswersZeroWhereTheModelDrawingFails)
{
    GEModel* const cube = TurnedCube();
    constexpr unsigned long kNoScreen = 7;
    EXPECT_NE(mRasterizer->Draw(cube, kNoScreen, 1.0f, false), keseOK);
    EXPECT_EQ(mRasterizer->DrawSky(cube, kNoScreen, 1.0f, false), keseOK);
    EXPECT_TRUE(GERasterizer::sTransformStack.empty());
    cube->Dereference();
}

TEST_F(DX7RasterizerModelTest, AModelsVertexColoursShadeItUnderItsMaterialAndTheLighting)
{
    mRasterizer->SetCulling(0);
    const GEVector facing(0.0f, -1.0f, 0.0f);
    const GEColor orange{1.0f, 0.5f, 0.25f};
    const GEColor red{1.0f, 0.0f, 0.0f};
    const GEColor blue{0.0f, 0.0f, 1.0f};
    const GEColor white{1.0f, 1.0f, 1.0f};
    const GEColor sky{0.25f, 0.5f, 1.0f};
    struct Case
    {
        const char* what;
        bool coloured;
        GEColor top, bottom;
        float opacity;
        unsigned long lighting;
        // Shading colour source: 1 the vertex colours, 0 the material's.
        unsigned long source;
        GEColor material;
        // Blended through a white texture whose stages take the texture times the vertex colour
        // and opacity, as the cloud layer is drawn.
        bool blended;
        uint32_t centre;
        int tolerance;
    };
    const Case cases[] = {
        {"unlit, one colour", true, orange, orange, 1.0f, 0, 1, white, false, 0xFF8040, 1},
        {"unlit, red at the top to blue at the bottom", true, red, blue, 1.0f, 0, 1, white, false,
         0x800080, 2},
        {"lit, the vertex colour", true, orange, orange, 1.0f, 1, 1, white, false,
         Lit(orange, facing), 2},
        {"lit, the material's colour", true, orange, orange, 1.0f, 1, 0, sky, false,
         Lit(sky, facing), 2},
        // Half of white over the clear colour 10 20 30.
        {"unlit, half opaque", true, white, white, 0.5f, 0, 1, white, true, 0x889098, 2},
        {"unlit, without colour lists", false, red, blue, 1.0f, 0, 1, white, false, 0xFFFFFF, 0},
    };
    for (const Case& c : cases) {
        GEModel* const square = ColouredSquare(c.coloured, c.top, c.bottom, c.opacity);
        square->GetMaterial(0)->mColor = c.material;
        if (c.blended) {
            GETexture* const texture =
                MakeTexture(2, 2, [](unsigned long, unsigned long) { return 0xFFFFFFFFu; });
            ASSERT_NE(texture, nullptr);
            texture->SetStageColorMode(2, kgeAllStages);
            texture->SetStageAlphaMode(2, kgeAllStages);
            square->SetTexture(texture, 0);
        }
        mRasterizer->SetLighting(c.lighting, 0);
        mRasterizer->SetShadingColorSource(c.source, 0);
        if (c.blended)
            mRasterizer->SetBlending(4, 5, 0);
        else
            mRasterizer->SetBlending(1, 0, 0);
        EXPECT_EQ(DrawFrame(square, 1.0f), 2u) << c.what;
        square->Dereference();
        const std::vector<uint32_t> pixels = ReadPixels(*Render());
        const auto at = [&](const long x, const long y) { return pixels[y * kWidth + x]; };
        EXPECT_LE(Difference(at(320, 240), c.centre), c.tolerance)
            << c.what << ": " << std::hex << at(320, 240) << " against " << c.centre;
        // Above the centre the square leans to its top colour, below it to its bottom one.
        const int redAbove = Channel(at(320, 215), 16);
        const int redBelow = Channel(at(320, 265), 16);
        if (c.coloured && c.top.red > c.bottom.red)
            EXPECT_GT(redAbove, redBelow + 40) << c.what;
        else
            EXPECT_LE(std::abs(redAbove - redBelow), c.tolerance) << c.what;
        EXPECT_EQ(at(100, 240), kClear) << c.what;
    }
    mRasterizer->SetBlending(1, 0, 0);
    mRasterizer->SetShadingColorSource(1, 0);
}

TEST_F(DX7RasterizerModelTest, NewVertexColoursOfAModelShowInTheNextFrame)
{
    // As the sky's colours follow the time of day: the same model drawn again after its colour
    // lists change.
    mRasterizer->SetCulling(0);
    mRasterizer->SetLighting(0, 0);
    GEModel* const square =
        ColouredSquare(true, GEColor{1.0f, 0.5f, 0.25f}, GEColor{1.0f, 0.5f, 0.25f}, 1.0f);
    const std::pair<GEColor, uint32_t> frames[] = {{GEColor{1.0f, 0.5f, 0.25f}, 0xFF8040},
                                                   {GEColor{0.0f, 0.25f, 1.0f}, 0x0040FF},
                                                   {GEColor{1.0f, 0.5f, 0.25f}, 0xFF8040}};
    for (const auto& [colour, expected] : frames) {
        GEModelVertexList& vertices = *square->GetVertexList(0);
        for (unsigned long v = 0; v < vertices.GetSize(); ++v)
            vertices.SetColor(colour, v);
        EXPECT_EQ(DrawFrame(square, 1.0f), 2u);
        const uint32_t centre = ReadPixels(*Render())[240 * kWidth + 320];
        EXPECT_LE(Difference(centre, expected), 1) << std::hex << centre << " against " << expected;
    }
    square->Dereference();
}

TEST_F(DX7RasterizerModelTest, AnIndexedTriangleListKeepsItsColoursOrTurnsWhite)
{
    mRasterizer->SetLighting(0, 0);
    mRasterizer->SetCulling(0);
    // A triangle upright in the plane y = 0 around the origin, which the camera sees at the centre.
    const GE3DPoint corners[3] = {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}};
    struct Case
    {
        const char* what;
        unsigned long kind;
        uint32_t expected;
    };
    const Case cases[] = {{"coloured vertices", kGEVertexColored, 0x00FF00},
                          {"standard vertices", kGEVertexStandard, 0xFFFFFF}};
    for (const Case& c : cases) {
        std::unique_ptr<GEVertexArray> vertices(mRasterizer->CreateVertexArray(c.kind, 3));
        std::unique_ptr<GEPolygonArray> polygons(mRasterizer->CreatePolygonArray(1));
        for (unsigned long i = 0; i < 3; ++i)
            vertices->SetVertex(GEColor{0.0f, 1.0f, 0.0f}, corners[i], GEVector(0, -1, 0),
                                GETextureCoordinate(0, 0), 1.0f, i);
        polygons->SetVertexIndices(0, 0, 1, 2);
        ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        ASSERT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
        const uint64_t before = mRasterizer->GetScreenState(0)->mPolygonsDrawn;
        EXPECT_EQ(mRasterizer->Draw(*polygons, 1, *vertices, 3, nullptr, 0, false), keseOK)
            << c.what;
        EXPECT_EQ(mRasterizer->GetScreenState(0)->mPolygonsDrawn - before, 1u) << c.what;
        // More than the arrays hold is refused and draws nothing.
        EXPECT_EQ(mRasterizer->Draw(*polygons, 2, *vertices, 3, nullptr, 0, false), keseOutOfRange)
            << c.what;
        EXPECT_EQ(mRasterizer->Draw(*polygons, 1, *vertices, 4, nullptr, 0, false), keseOutOfRange)
            << c.what;
        ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
        ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
        const std::vector<uint32_t> pixels = ReadPixels(*Render());
        EXPECT_EQ(pixels[240 * kWidth + 320], c.expected) << c.what;
        EXPECT_EQ(pixels[240 * kWidth + 100], kClear) << c.what;
    }
}

TEST_F(DX7RasterizerModelTest, ALineStripIsDrawnThroughItsPointsInTheWorld)
{
    mRasterizer->SetLighting(0, 0);
    const GE3DLinePoints strip = {{GE3DPoint(-2.0f, 0.0f, 0.0f), 0.5f},
                                  {GE3DPoint(0.0f, 0.0f, 0.0f), 0.5f},
                                  {GE3DPoint(2.0f, 0.0f, 0.0f), 0.5f}};
    const GE3DLinePoints single = {{GE3DPoint(0.0f, 0.0f, 1.0f), 0.5f}};
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
    EXPECT_EQ(mRasterizer->Draw3DLine(strip, nullptr, 0.0f, 0, false), keseOK);
    // One point makes no segment.
    EXPECT_EQ(mRasterizer->Draw3DLine(single, nullptr, 0.0f, 0, false), keseOK);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    // The origin is at the centre of the view: the line crosses it horizontally in red.
    for (const long x : {200L, 320L, 440L}) {
        bool red = false;
        for (long y = 238; y <= 242; ++y)
            red = red || pixels[y * kWidth + x] == 0xFF0000;
        EXPECT_TRUE(red) << "column " << x;
        EXPECT_EQ(pixels[200 * kWidth + x], kClear) << "column " << x;
    }
    EXPECT_EQ(pixels[240 * kWidth + 20], kClear);
}
