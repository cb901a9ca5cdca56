/*
 * Draws the terrain, then the sky and clouds behind it, then highlights, lines and effect pass 4
 * over it. Each frame FrameStarting first recolours the sky for the time of day, moves the cloud
 * texture with the wind and copies the map's area outlines, and RenderScene draws from the
 * results. The sky and cloud models and the textures are globals, made by CreateSkyModel and
 * dropped by ReleaseSkyModels. Five of the entry points only call a slot of gVHModOverridables,
 * whose default is the matching body here, so a replaced body must keep up the same globals.
 */
#include "VHROTerrain.h"

#include <cmath>

#include "ESVerify.h"
#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETerrainMesh.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "VHEffectQueues.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderLists.h"
#include "VHRenderObjects.h"
#include "VHRendererHost.h"
#include "VHWorld.h"

GEModel* sSkyModel = nullptr;
GEModel* sCloudModel = nullptr;
GETexture* sCloudTexture = nullptr;
GETexture* gAreaEffectTexture = nullptr;
GETexture* gCircleAreaEffectTexture = nullptr;
// A copy of the map's area outlines, renewed by FrameStarting, emptied when there is no map, and
// read by RenderSceneBody.
std::vector<RTSMapTileRun> gGridRuns;
GEColor gBrushHighlightColor{1.0f, 1.0f, 1.0f};

namespace {

constexpr GEColor kWhite{1.0f, 1.0f, 1.0f};

// The default sky colours: band 0 lies on the two lowest vertex rings, bands 1 to 3 on the rings
// above; each band has a colour for every sixteenth of the day.
struct SkyBandColors
{
    GEColor mDawnDusk; // steps 0, 8 and 16
    GEColor mDay;      // steps 1 to 7
    GEColor mEvening;  // steps 9 and 15
    GEColor mNight;    // steps 10 to 14
};
constexpr SkyBandColors kSkyBands[kVHSkyBands] = {
    {{0.773f, 0.255f, 0.051f},
     {0.698f, 0.894f, 0.984f},
     {0.047f, 0.220f, 0.373f},
     {0.023f, 0.110f, 0.185f}},
    {{0.941f, 0.690f, 0.259f},
     {0.698f, 0.894f, 0.984f},
     {0.023f, 0.110f, 0.185f},
     {0.008f, 0.031f, 0.125f}},
    {{0.302f, 0.267f, 0.349f}, {0.200f, 0.290f, 0.659f}, {0.008f, 0.031f, 0.125f}, {0, 0, 0}},
    {{0.008f, 0.031f, 0.125f}, {0.100f, 0.150f, 0.325f}, {0, 0, 0}, {0, 0, 0}},
};

// The test for multiples of 8 has to come first: step 0 would otherwise count as day and steps 8
// and 16 as night. Step 4 gives day, 9 evening, 12 night.
GEColor DefaultSkyColor(const int band, const int step)
{
    const SkyBandColors& c = kSkyBands[band];
    if (step % 8 == 0)
        return c.mDawnDusk;
    if (step < 8)
        return c.mDay;
    if (step == 9 || step == 15)
        return c.mEvening;
    return c.mNight;
}

// The colour band of each ring of four vertices, and the rings' heights.
constexpr unsigned long kSkyRingBands[5] = {0, 0, 1, 2, 3};
// Vertex v lies on ring v / 4 at corner v % 4. The two lowest rings share band 0, so the colour is
// even from below the ground up to height 0 and blends only above it.
constexpr float kSkyRingHeights[5] = {-4500.0f, 0.0f, 150.0f, 1000.0f, 10000.0f};
// Five rings of four corners.
constexpr unsigned long kSkyVertices = 20;
// Four sides of four bands with two triangles each make 32, and the top and bottom add two each.
constexpr unsigned long kSkyTriangles = 36;
constexpr unsigned long kCloudVertices = 8;
constexpr unsigned long kCloudTriangles = 10;
// Vertices 0 to 3 are the outer corners and 4 to 7 the inner ones: eight triangles fill the border
// between the two squares, the last two the inner square.
constexpr unsigned long kCloudIndices[kCloudTriangles][3] = {
    {0, 1, 4}, {4, 1, 5}, {2, 0, 6}, {6, 0, 4}, {3, 2, 7},
    {7, 2, 6}, {1, 3, 5}, {5, 3, 7}, {4, 5, 6}, {6, 5, 7}};
constexpr float kCloudHeight = 200.0f;
constexpr float kCloudOuter = 4500.0f;
constexpr float kCloudInner = 3000.0f;
// The cloud texture repeats every 4000 units.
constexpr float kCloudRepeat = 0.00025f;
constexpr float kSkyFar = 20000.0f;
constexpr uint64_t kGridModes = 16;

// The sky's triangles: each side's four bands from the bottom up, then the top and the bottom.
struct SkyIndices
{
    unsigned long mTriangles[kSkyTriangles][3];
};
constexpr SkyIndices MakeSkyIndices()
{
    // Filled in by index at compile time. For side 0 and the lowest band the triangles are (0, 1,
    // 5) and (0, 5, 4).
    SkyIndices s{};
    unsigned long t = 0;
    for (unsigned long k = 0; k < 4; ++k) {
        // Wraps the last side back to the first corner: k = 3 joins corners 3 and 0 and closes the
        // ring.
        const unsigned long n = (k + 1) % 4;
        for (unsigned long r = 0; r < 4; ++r) {
            s.mTriangles[t][0] = 4 * r + k;
            s.mTriangles[t][1] = 4 * r + n;
            s.mTriangles[t][2] = 4 * (r + 1) + n;
            ++t;
            s.mTriangles[t][0] = 4 * r + k;
            s.mTriangles[t][1] = 4 * (r + 1) + n;
            s.mTriangles[t][2] = 4 * (r + 1) + k;
            ++t;
        }
    }
    // The top cap uses the highest ring, vertices 16 to 19, and the bottom one the lowest, 0 to 3.
    // They bring t to kSkyTriangles, so a change to the bands or caps must change that count too.
    const unsigned long caps[4][3] = {{16, 17, 18}, {16, 18, 19}, {0, 3, 2}, {0, 2, 1}};
    for (const auto& cap : caps) {
        s.mTriangles[t][0] = cap[0];
        s.mTriangles[t][1] = cap[1];
        s.mTriangles[t][2] = cap[2];
        ++t;
    }
    return s;
}
constexpr SkyIndices kSkyIndices = MakeSkyIndices();

// The signatures the slots are called with. They must match the functions handed to Add, because a
// call through a pointer of another type is undefined.
typedef void (*StaticFunction)();
typedef void (*TerrainFunction)(VHROTerrain*);

// A member function does not convert to a plain function pointer, so this one takes the object as
// its argument and passes the call on.
void RenderSceneDefault(VHROTerrain* const terrain)
{
    terrain->RenderSceneBody();
}

// The slots are filled during static initialization, each with its default body. The public
// functions go through them; calling a body directly would bypass a replacement.
VHModOverridable* const sUpdateSkyColorsSlot =
    gVHModOverridables.Add("UpdateSkyColors", kVHOverridablePresentation, &VHUpdateSkyColorsBody);
VHModOverridable* const sUpdateCloudLayerSlot =
    gVHModOverridables.Add("UpdateCloudLayer", kVHOverridablePresentation, &VHUpdateCloudLayerBody);
VHModOverridable* const sCreateSkyModelSlot = gVHModOverridables.Add(
    "VHROTerrain::CreateSkyModel", kVHOverridablePresentation, &VHROTerrain::CreateSkyModelBody);
VHModOverridable* const sRenderSceneSlot = gVHModOverridables.Add(
    "VHROTerrain::RenderScene", kVHOverridablePresentation, &RenderSceneDefault);
VHModOverridable* const sReleaseSkyModelsSlot =
    gVHModOverridables.Add("VHROTerrain::ReleaseSkyModels", kVHOverridablePresentation,
                           &VHROTerrain::ReleaseSkyModelsBody);

bool CloudsOn()
{
    return gDrawClouds != nullptr && *gDrawClouds;
}

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The map's width and side in tiles (0 without a map).
void MapSize(float& width, float& side)
{
    // Both are zeroed first, so callers get a map of size 0 when there is none. The side is width
    // plus height, from which the vertex functions get the height back as side - width.
    width = side = 0.0f;
    if (const VHMap* const map = Map()) {
        width = static_cast<float>(map->mMapWidth);
        side = static_cast<float>(map->mMapWidth + map->mMapHeight);
    }
}

// A layer model with its triangles set.
GEModel* CreateFlatModel(const char* name, const unsigned long polygons,
                         const unsigned long vertices, const unsigned long (*indices)[3])
{
    // The vertices get no places here; the update bodies set them from the map's size. The index
    // table must hold at least `polygons` rows.
    GEModel* const model = VHCreateLayerModel(name, polygons, vertices);
    if (model == nullptr)
        return nullptr;
    if (GEModelPolygonList* const list = model->GetPolygonList(0))
        for (unsigned long i = 0; i < polygons && i < list->GetSize(); ++i)
            list->SetVertexIndices(i, indices[i][0], indices[i][1], indices[i][2]);
    return model;
}

// Takes the pointer by reference to null the global itself: a second release then does nothing,
// and the creation code sees that the model is missing.
void ReleaseModel(GEModel*& model)
{
    if (model != nullptr)
        model->Dereference();
    model = nullptr;
}

void ReleaseTexture(GETexture*& texture)
{
    if (texture != nullptr)
        texture->Dereference();
    texture = nullptr;
}

GETexture* LoadStageTexture(const char* name, const GETextureDescription& description)
{
    return gTextureManager != nullptr ? gTextureManager->LoadTexture(name, description) : nullptr;
}

// The texture must not be null; both callers test it first.
void SetStages(GETexture* const texture, const unsigned long operation, const unsigned long filter,
               const unsigned long mipFilter)
{
    texture->SetStageAlphaMode(operation, kgeAllStages);
    texture->SetStageColorMode(operation, kgeAllStages);
    texture->SetStageMinFilterMode(filter, kgeAllStages);
    texture->SetStageMagFilterMode(filter, kgeAllStages);
    texture->SetStageMipFilterMode(mipFilter, kgeAllStages);
    texture->SetStageMipMapBias(0.0f, kgeAllStages);
    texture->SetStageTextureAddressingMode(2, kgeAllStages);
}

GETexture* LoadAreaTexture(const char* name, const unsigned long operation)
{
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = 16;
    GETexture* const texture = LoadStageTexture(name, description);
    if (texture != nullptr)
        SetStages(texture, operation, 0, 0);
    return texture;
}

void CreateCloudModel()
{
    // Model and texture are made separately, each only when missing, so a call can complete a pair
    // of which one half failed before.
    if (sCloudModel == nullptr) {
        sCloudModel =
            CreateFlatModel("cloud layer model", kCloudTriangles, kCloudVertices, kCloudIndices);
        if (sCloudModel != nullptr)
            if (GEModelVertexList* const vertices = sCloudModel->GetVertexList(0))
                for (unsigned long v = 0; v < kCloudVertices && v < vertices->GetSize(); ++v) {
                    vertices->SetColor(kWhite, v);
                    // The outer corners are transparent and the inner ones opaque, so the clouds
                    // fade out across the border instead of ending in a hard edge.
                    vertices->SetOpacity(v < 4 ? 0.0f : 1.0f, v);
                }
    }
    if (sCloudTexture == nullptr) {
        GERasterizer* const rasterizer = VHFrameRasterizer();
        GEScreen* const screen =
            rasterizer != nullptr ? rasterizer->GetScreen(VHFrameScreen()) : nullptr;
        GETextureDescription description;
        description.mVolatility = 1;
        // Without a screen to ask, the texture falls back to 16 bits.
        description.mBitDepth = screen != nullptr && screen->Get32BitTextureSupport() ? 32 : 16;
        description.mMipSkip = gTextureMipLevelsToDrop;
        description.mAlpha = 1;
        description.mFullMipChain = 1;
        sCloudTexture = LoadStageTexture("textures\\fx_cloudtexture", description);
        ES_QUIET_VERIFY(sCloudTexture != NULL);
        if (sCloudTexture != nullptr)
            SetStages(sCloudTexture, 2, 1, gTrilinearFilter ? 2 : 0);
    }
    // Done on every call, since either half may date from an earlier one.
    if (sCloudModel != nullptr && sCloudTexture != nullptr)
        sCloudModel->SetTexture(sCloudTexture, gScreenIndex);
}

// The interpolated colour of a band at a time of day.
GEColor SkyColorAt(const int band, const float timeOfDay)
{
    // Blends the two steps around the time. At 0.53 x is 8.48, so i = 8 and f = 0.48, and the
    // result is 0.52 of step 8 plus 0.48 of step 9.
    const float x = 16.0f * timeOfDay;
    float floorX = std::floor(x);
    if (floorX < 0.0f)
        floorX = 0.0f;
    int i = static_cast<int>(floorX);
    // From the last step on, i and j are the same entry and the weights still add up to 1, so the
    // colour stays that of the last step and nothing is read past the table.
    if (i > kVHSkyTimeSteps - 1)
        i = kVHSkyTimeSteps - 1;
    const float f = x - static_cast<float>(i);
    const int j = i + 1 > kVHSkyTimeSteps - 1 ? kVHSkyTimeSteps - 1 : i + 1;
    const GEColor& a = gSkyColors[band][i];
    const GEColor& b = gSkyColors[band][j];
    return GEColor{(1.0f - f) * a.red + f * b.red, (1.0f - f) * a.green + f * b.green,
                   (1.0f - f) * a.blue + f * b.blue};
}

float Distance(const GE3DPoint& a, const GE3DPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// The table SkyColorAt reads. It can be changed at run time, but CreateSkyModelBody writes the
// defaults over it.
GEColor gSkyColors[kVHSkyBands][kVHSkyTimeSteps] = {};

namespace {
// Every component of the working table is 1 until the sky is first made.
struct SkyColorsAtStart
{
    SkyColorsAtStart()
    {
        for (auto& band : gSkyColors)
            for (GEColor& color : band)
                color = kWhite;
    }
} sSkyColorsAtStart;
} // namespace

// The map lies in the grid as a turned rectangle, and each corner is pushed 10000 outwards. With
// width 100 and side 160 the height is 60, and vertex 9 is corner 1 on ring 2: (100, 10160, 150).
// The corners go round in order, which MakeSkyIndices needs to join neighbours.
GE3DPoint VHSkyVertex(const unsigned long vertex, const float width, const float side)
{
    const float height = side - width;
    const float corners[4][2] = {{-10000.0f, height},
                                 {width, side + 10000.0f},
                                 {side + 10000.0f, width},
                                 {height, -10000.0f}};
    const float* const corner = corners[vertex % 4];
    return GE3DPoint(corner[0], corner[1], kSkyRingHeights[(vertex / 4) % 5]);
}

// The corners are not in the order of VHSkyVertex: 0 to 1 and 0 to 2 are edges, and 3 lies
// opposite 0. kCloudIndices and the edge lengths in VHUpdateCloudLayerBody depend on this.
GE3DPoint VHCloudVertex(const unsigned long vertex, const float width, const float side)
{
    const float height = side - width;
    const float d = vertex < 4 ? kCloudOuter : kCloudInner;
    const float corners[4][2] = {{-d, height}, {width, side + d}, {height, -d}, {side + d, width}};
    const float* const corner = corners[vertex % 4];
    return GE3DPoint(corner[0], corner[1], kCloudHeight);
}

void UpdateSkyColors()
{
    sUpdateSkyColorsSlot->Get<StaticFunction>()();
}

void UpdateCloudLayer()
{
    sUpdateCloudLayerSlot->Get<StaticFunction>()();
}

void VHUpdateSkyColorsBody()
{
    const float t = gRenderEnvironment.mLitTimeOfDay;
    GEColor bands[kVHSkyBands];
    for (int b = 0; b < kVHSkyBands; ++b)
        bands[b] = SkyColorAt(b, t);
    // Set before the model is looked at, so the lowest band's colour is current even when there is
    // no sky model.
    gU4E9220 = bands[0];
    if (sSkyModel == nullptr)
        return;
    GEModelVertexList* const vertices = sSkyModel->GetVertexList(0);
    if (vertices == nullptr)
        return;
    float width = 0.0f;
    float side = 0.0f;
    MapSize(width, side);
    // The places are written again along with the colours, so the sky fits the map of the moment
    // after its size changes.
    for (unsigned long v = 0; v < kSkyVertices && v < vertices->GetSize(); ++v) {
        vertices->SetColor(bands[kSkyRingBands[v / 4]], v);
        vertices->SetPoint(VHSkyVertex(v, width, side), v);
    }
    // These follow from the points and so come after the loop.
    sSkyModel->ComputeModelNormals();
    sSkyModel->ComputeBoundingVolumes();
}

void VHUpdateCloudLayerBody()
{
    // Covers clouds switched on after CreateSkyModelBody ran with them off.
    if (sCloudModel == nullptr)
        CreateCloudModel();
    if (sCloudModel == nullptr)
        return;
    GEModelVertexList* const vertices = sCloudModel->GetVertexList(0);
    // All eight vertices are required here, because the loops below write them without checking
    // the size.
    if (vertices == nullptr || vertices->GetSize() < kCloudVertices)
        return;
    float width = 0.0f;
    float side = 0.0f;
    MapSize(width, side);
    GE3DPoint p[kCloudVertices];
    for (unsigned long v = 0; v < kCloudVertices; ++v) {
        p[v] = VHCloudVertex(v, width, side);
        vertices->SetPoint(p[v], v);
    }
    sCloudModel->ComputeModelNormals();
    sCloudModel->ComputeBoundingVolumes();

    // The lengths of the two edges that meet at corner 0, for the outer and the inner square; they
    // scale the texture so that it is not stretched on maps that are not square.
    const float outer1 = Distance(p[0], p[1]);
    const float outer2 = Distance(p[0], p[2]);
    const float inner1 = Distance(p[4], p[5]);
    const float inner2 = Distance(p[4], p[6]);
    // The part of an outer edge by which the inner square is set in at each end. On a map of 100
    // by 60 the first edges are about 6505 and 4384 long, so a1 is about 0.163.
    const float a1 = outer1 > 0.0f ? (1.0f - inner1 / outer1) * 0.5f : 0.0f;
    const float a2 = outer2 > 0.0f ? (1.0f - inner2 / outer2) * 0.5f : 0.0f;
    const float u = outer1 * kCloudRepeat;
    const float v = outer2 * kCloudRepeat;
    // Moves the inner corners in by the same share in the texture as on the ground, so the pattern
    // runs on evenly across the border. With u about 1.626, du is about 0.265, and the inner span
    // of 1.096 equals 4384 * 0.00025.
    const float du = u * a1;
    const float dv = v * a2;

    // Whole repeats are dropped from the phase and the rest is stored back, so 1.3 becomes 0.3.
    // The texture looks the same there, and the offset stays small enough to keep its precision.
    float o = gRenderEnvironment.mWindPhase;
    if (o >= 1.0f) {
        o -= std::floor(o);
        gRenderEnvironment.mWindPhase = o;
    }
    if (GEModelPolygonList* const polygons = sCloudModel->GetPolygonList(0))
        for (unsigned long i = 0; i < kCloudTriangles && i < polygons->GetSize(); ++i)
            polygons->SetVertexIndices(i, kCloudIndices[i][0], kCloudIndices[i][1],
                                       kCloudIndices[i][2]);
    // The phase is added to both coordinates alike, so the pattern drifts along the texture's
    // diagonal.
    const GETextureCoordinate coordinates[kCloudVertices] = {
        {o, o},           {u + o, o},           {o, v + o},           {u + o, v + o},
        {du + o, dv + o}, {u - du + o, dv + o}, {du + o, v - dv + o}, {u - du + o, v - dv + o}};
    for (unsigned long i = 0; i < kCloudVertices; ++i)
        vertices->SetTextureCoordinate(coordinates[i], i);
}

void VHROTerrain::StepGridMode(const bool down)
{
    // Stepping down adds kGridModes - 1 so that mode 0 goes to 15 without passing below zero. When
    // the exchange fails it loads the current value into `mode`, and the step is worked out again
    // from that.
    uint64_t mode = mGridMode.load();
    // Only the editor's interface thread steps the mode; the exchange keeps the step whole.
    while (!mGridMode.compare_exchange_weak(mode, down ? (mode + kGridModes - 1) % kGridModes
                                                       : (mode + 1) % kGridModes)) {
    }
}

void VHROTerrain::CreateSkyModel()
{
    sCreateSkyModelSlot->Get<StaticFunction>()();
}

void VHROTerrain::ReleaseSkyModels()
{
    sReleaseSkyModelsSlot->Get<StaticFunction>()();
}

void VHROTerrain::CreateSkyModelBody()
{
    if (sSkyModel == nullptr)
        sSkyModel =
            CreateFlatModel("sky model", kSkyTriangles, kSkyVertices, kSkyIndices.mTriangles);
    // Runs on every call, even when the model exists already, so changed sky colours go back to
    // the defaults.
    for (int b = 0; b < kVHSkyBands; ++b)
        for (int k = 0; k < kVHSkyTimeSteps; ++k)
            gSkyColors[b][k] = DefaultSkyColor(b, k);
    // With clouds off nothing is made here; VHUpdateCloudLayerBody makes the model when it is
    // first needed.
    if (CloudsOn())
        CreateCloudModel();
    // A texture already loaded is kept. One that failed to load stays null and is tried again on
    // the next call.
    if (gAreaEffectTexture == nullptr) {
        gAreaEffectTexture = LoadAreaTexture("textures\\AreaEffect", 1);
        ES_QUIET_VERIFY(gAreaEffectTexture != NULL);
    }
    if (gCircleAreaEffectTexture == nullptr) {
        gCircleAreaEffectTexture = LoadAreaTexture("textures\\CircleAreaEffect", 2);
        ES_QUIET_VERIFY(gCircleAreaEffectTexture != NULL);
    }
}

void VHROTerrain::ReleaseSkyModelsBody()
{
    // Each helper nulls its global, so CreateSkyModel can build everything anew afterwards. The
    // colour table is left as it is.
    ReleaseModel(sSkyModel);
    ReleaseModel(sCloudModel);
    ReleaseTexture(sCloudTexture);
    ReleaseTexture(gAreaEffectTexture);
    ReleaseTexture(gCircleAreaEffectTexture);
}

void VHROTerrain::FrameStarting()
{
    Fn10C036();
    // Must come before the space map test: it sets gU4E9220 from the sky's lowest band, and the
    // black written below has to win.
    UpdateSkyColors();
    VHMap* const map = Map();
    // A space map also skips the cloud update, matching RenderSceneBody, which draws no clouds
    // there.
    if (map != nullptr && map->mSpaceMap != 0)
        gU4E9220 = GEColor{0.0f, 0.0f, 0.0f};
    else if (CloudsOn())
        UpdateCloudLayer();
    Fn10E8D1();
    if (map == nullptr) {
        // Without this the outlines of a map that is gone would stay in the list.
        gGridRuns.clear();
        return;
    }
    // gWorld needs no test here, since Map() gives a map only when there is a world.
    const VHPlayer* const local = gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer));
    map->mTerrainMesh.UpdateFogOfWar((local != nullptr && local->mWorldVisible) || gFreeCamera);
    gGridRuns = map->mAreaOutlines;
}

void VHROTerrain::RenderScene()
{
    sRenderSceneSlot->Get<TerrainFunction>()(this);
}

void VHROTerrain::RenderSceneBody()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    VHMap* const map = Map();
    // The early returns come before any state is changed, so nothing has to be put back.
    if (rasterizer == nullptr || map == nullptr)
        return;
    GERScreenState* const state = rasterizer->GetScreenState(VHFrameScreen());
    if (state == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const bool o = gOrthographicView;
    GETerrainMesh& mesh = map->mTerrainMesh;
    const uint64_t savedAlphaTesting = state->mAlphaTesting;
    const float savedAlphaRef = state->mAlphaRefValue;
    const size_t rings = gU529050.size();

    // The terrain under the scene fog.
    rasterizer->SetBlending(4, 5, s);
    rasterizer->SetZBuffer(3, s);
    rasterizer->SetZCompare(2, s);
    rasterizer->SetAlphaTesting(0, s);
    rasterizer->SetShadingColorSource(1, s);
    rasterizer->SetCulling(0);
    SetLightingOff();
    SetSceneFog();
    rasterizer->Draw(mesh, s, o);
    // Fog ends with the terrain, so the sky and clouds are drawn without it.
    rasterizer->SetFog(0, s);
    rasterizer->SetBlending(1, 0, s);
    rasterizer->SetZBuffer(2, s);
    SetWhiteLighting();

    // The sky and the clouds behind everything, out to the far sky distance.
    const float far = gU4E8F08.mFar;
    // The sky's corners lie 10000 beyond the map, hence the longer clipping distance. A depth
    // range of 1 to 1 puts every sky pixel at the far end, so whatever the terrain has drawn stays
    // in front.
    gU4E8F08.SetRearClippingDistance(kSkyFar);
    gU4E8F08.mMinimumDepth = 1.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, s);
    rasterizer->DrawSky(sSkyModel, s, 1.0f, o);
    // The clouds are blended over the sky and so have to follow it.
    if (CloudsOn() && map->mSpaceMap == 0 && sCloudModel != nullptr) {
        rasterizer->SetBlending(4, 5, s);
        SetCloudLighting();
        rasterizer->DrawSky(sCloudModel, s, 1.0f, false);
    }
    // The saved distance and the full depth range must be back before the highlights, which belong
    // to the scene again.
    gU4E8F08.SetRearClippingDistance(far);
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, s);
    rasterizer->SetCulling(2);
    rasterizer->SetBlending(4, 5, s);
    rasterizer->SetZBuffer(0, s);

    // The editor's brush, then the map's fading highlights, last added first.
    float brush[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (VHRenderer().GetBrushHighlight(brush)) {
        // The brush's bounds are rounded down to whole tiles, also below zero: 4.7 gives 4 and
        // -0.2 gives -1.
        const U2DRectangle<long> tiles(
            static_cast<long>(std::floor(brush[0])), static_cast<long>(std::floor(brush[1])),
            static_cast<long>(std::floor(brush[2])), static_cast<long>(std::floor(brush[3])));
        rasterizer->DrawTerrainHighlight(mesh, tiles, s, o, gBrushHighlightColor, 0.5f);
    }
    if (!map->mHighlights.empty()) {
        TSCriticalSectionLock lock(map->mHighlightLock);
        std::vector<VHMapHighlight>& list = map->mHighlights;
        // Going backwards lets a faded highlight be erased in the loop: only entries already
        // visited move down, so none is skipped. The test before the decrement ends the loop at 0
        // without wrapping the unsigned index.
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].mIntensity != 0.0f)
                rasterizer->DrawTerrainHighlight(mesh, list[i].mTiles, s, o, list[i].mColor,
                                                 list[i].mIntensity);
            else
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Lines over the ground: the grid, the area outlines, the range rings.
    gU4E8F08.mMinimumDepth = 0.0f;
    // With both limits at 0 the lines get the nearest depth, so the ground they lie on cannot
    // cover them.
    gU4E8F08.mMaximumDepth = 0.0f;
    rasterizer->SetViewport(gU4E8F08, s);
    rasterizer->SetBlending(1, 0, s);
    rasterizer->SetZBuffer(2, s);
    rasterizer->SetZCompare(1, s);
    // Any mode but 0 draws the same grid here; the mode's number is not passed on.
    if (mGridMode.load() != 0)
        rasterizer->DrawTerrainGrid(mesh, s, o);
    if (!gGridRuns.empty()) {
        GEGridLines lines;
        lines.reserve(gGridRuns.size());
        for (const RTSMapTileRun& run : gGridRuns)
            lines.emplace_back(run.mFrom, run.mTo);
        rasterizer->DrawGridLines(mesh, lines, gAreaEffectTexture, gU4E9330, s, o);
    }
    // Bounded by the count taken at the start and by the present one: rings added meanwhile wait
    // for the next frame, and a list that has shrunk is not read past its end.
    for (size_t i = 0; i < rings && i < gU529050.size(); ++i) {
        const VHRenderLine& line = gU529050[i];
        rasterizer->Draw3DLine(line.mPoints, line.mTexture, line.mScroll, s, false);
    }

    rasterizer->SetZCompare(2, s);
    // The viewport still has the depth range 0 to 0, so the effects of this pass also land in
    // front of the terrain. Restoring the viewport earlier would change that.
    VHRunEffectPass(4);

    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, s);
    // Puts back the alpha test and reference saved on entry; the other states stay as last set
    // here.
    rasterizer->SetAlphaTesting(static_cast<unsigned long>(savedAlphaTesting), s);
    rasterizer->SetAlphaTestingRefValue(savedAlphaRef, s);
}
