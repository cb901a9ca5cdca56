/*
 * Raises a cone out of a patch of terrain, lets it stand, and sinks it again. BuildModel copies
 * the terrain under the patch into a mesh and works out two heights for each vertex, the ground
 * and the full cone. Step only moves progress and timers; Queue turns progress into vertex heights
 * between those two, and DrawPass4 draws the resulting mesh. mSettled links them: while it is set,
 * Queue leaves the mesh alone. SetUp builds the mesh for a new volcano, while a loaded one gets
 * its numbers in Load and its mesh later in RepairPointers.
 */
#include "VHE3DVolcano.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "GEModel.h"
#include "GEModelManager.h"
#include "GEPixelFormat.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETargaFile.h"
#include "GEViewport.h"
#include "RTSTile.h"
#include "URandom.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHTerrainTable.h"
#include "VHWorld.h"

namespace {

constexpr const char* kImageName = "textures\\Volcano.tga";
// The patch reaches this far from its middle: 6 tiles across.
constexpr float kReach = 3.0f;
// Vertices within this distance of the middle shake while the cone rises (its square).
constexpr float kShakeReachSquared = 3.24f;
// The middle vertex of the grid and the square of the grid distance at which the cone meets the
// terrain.
constexpr long kMiddle = 9;
// Nine grid steps of a third of a tile make 3 tiles, so the foot of the cone lies at kReach from
// the middle vertex.
constexpr float kConeFootSquared = 81.0f;
// A saved patch beyond this distance from the map's origin lies on no map.
constexpr float kFarthest = 4096.0f;

// The volcanoes' own generator, used only on the graphics thread.
URandom sShakeRandom = kURandomStandard;

VHEffect* MakeVolcano(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE3DVolcano(point, effect);
}
VHEffect* MakeSavedVolcano()
{
    return new VHE3DVolcano();
}

float Clamp01(const float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

GEColor Mix(const GEColor& a, const GEColor& b, const float t)
{
    return GEColor{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                   a.blue + (b.blue - a.blue) * t};
}

// The height stored at a terrain-mesh point (0 off the mesh).
float Height(const VHMap* map, const long x, const long y)
{
    const float* const height = map != nullptr ? map->GetVertexHeight(x, y) : nullptr;
    return height != nullptr ? *height : 0.0f;
}

// The colour of the terrain type of a tile (white for a terrain the table does not hold).
bool TileColor(const VHMap* map, const long x, const long y, GEColor& color)
{
    const RTSTile* const tile = map != nullptr ? map->GetTile(x, y) : nullptr;
    // The colour is left untouched off the map, so the caller's starting value serves as the
    // fallback.
    if (tile == nullptr)
        return false;
    const VHTerrainTable* const terrain = VHTerrainTable::Get(tile->mTerrainType);
    color = terrain != nullptr ? terrain->mColor : GEColor{1.0f, 1.0f, 1.0f};
    return true;
}

} // namespace

void VHRegisterVolcanoClasses()
{
    gPlacedEffectClasses.RegisterOwn(VHE3DVolcano::kEffectType, &MakeVolcano);
    gSavedEffectClasses.RegisterOwn(VHE3DVolcano::kEffectType, &MakeSavedVolcano);
}

// The cone's centre is one tile above the point in y because BuildModel's rows cover y from D to D
// + 1, counting down from the row of mArea.top. For the point (10, 10) the top row is 13, the mesh
// spans y from 14 down to 8 and x from 7 to 13, and its middle is (10, 11).
VHE3DVolcano::VHE3DVolcano(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(nullptr, graphicEffect, kEffectType, false),
      mConeCenter(point.x, point.y + 1.0f, 0.0f)
{
    mArea.bottom = point.y - kReach;
    mArea.left = point.x - kReach;
    mArea.right = point.x + kReach;
    mArea.top = point.y + kReach;
}

VHE3DVolcano::VHE3DVolcano() : VHEffect3D(kEffectType) {}

VHE3DVolcano::~VHE3DVolcano()
{
    VHDropGraphicObject(mGraphicObject);
    // Pairs with the Reference taken in BuildModel.
    if (mModel != nullptr)
        mModel->Dereference();
    mModel = nullptr;
}

// Measured on the ground plane; height plays no part, so the blends in BuildModel form circles
// seen from above.
float VHE3DVolcano::DistanceFromCenter(const GE3DPoint& point) const
{
    const float dx = point.x - mConeCenter.x;
    const float dy = point.y - mConeCenter.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Fills two things from one image: red, green and blue become the vertex colours, and alpha scaled
// by the effect's height goes into mPeakHeights. Both arrays must already hold kVertices entries.
// On failure it returns false with both as they were, because the copy loop starts only after the
// surface has passed its checks.
bool VHE3DVolcano::ReadImage(std::vector<GEColor>& colors)
{
    GEScreen* const screen =
        gRasterizer != nullptr ? gRasterizer->GetScreen(gScreenIndex) : nullptr;
    GESurfaceDescription description;
    description.mType = kgeSurfaceSystemMemory;
    description.mWidth = kSide;
    description.mHeight = kSide;
    description.mBitDepth = 32;
    GESurface* surface = nullptr;
    if (screen == nullptr || screen->CreateSurface(description, &surface) != keseOK ||
        surface == nullptr) {
        ESDebugOut("!No %lu x %lu surface for the volcano image; no volcano model is made.\n",
                   kSide, kSide);
        return false;
    }
    FSFileSpec* found = nullptr;
    ESResult result = GEFindTargaFile(gTextureSearchPath, UString(kImageName), found);
    const std::unique_ptr<FSFileSpec> file(found);
    if (result == keseOK && file == nullptr)
        result = keseNotFound;
    if (result == keseOK)
        result = surface->Load(*file, kgeImageTarga);
    bool read = false;
    if (result == keseOK && surface->Lock() == keseOK) {
        const uint8_t* const memory = static_cast<const uint8_t*>(surface->GetMemoryAddress());
        const unsigned long pitch = surface->GetBytesPerRow();
        // The loop below reads kSide rows of kSide 4-byte pixels, so the size and row length are
        // checked first. Rows may be longer than the pixels in them, hence the offset by pitch
        // rather than by width.
        read = memory != nullptr && surface->GetWidth() == kSide && surface->GetHeight() == kSide &&
               pitch >= kSide * 4;
        const float height = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
        for (unsigned long k = 0; read && k < kSide; ++k)
            for (unsigned long i = 0; i < kSide; ++i) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, memory + k * pitch + i * 4, sizeof pixel);
                const unsigned long v = k * kSide + i;
                colors[v] = GEColor{static_cast<float>(GEUnpackRed(0, pixel)) / 255.0f,
                                    static_cast<float>(GEUnpackGreen(0, pixel)) / 255.0f,
                                    static_cast<float>(GEUnpackBlue(0, pixel)) / 255.0f};
                // Alpha 255 gives the full height and alpha 0 none; with a height of 4, alpha 51
                // gives 0.8.
                mPeakHeights[v] = height * static_cast<float>(GEUnpackAlpha(0, pixel)) / 255.0f;
            }
        surface->Unlock();
    }
    // Reached on success and on failure alike once the surface exists, so it is released in both
    // cases.
    surface->Dereference();
    if (!read)
        ESDebugOut("!The volcano image %s could not be read as %lu x %lu pixels; no volcano "
                   "model is made.\n",
                   kImageName, kSide, kSide);
    return read;
}

// Can be called again: the old model is released and the arrays are reset first. The arrays must
// be sized before ReadImage, which writes into mPeakHeights. If the image or the model cannot be
// had, mModel stays null and Queue then reports the volcano as not queued.
void VHE3DVolcano::BuildModel()
{
    if (mModel != nullptr)
        mModel->Dereference();
    mModel = nullptr;
    mBasePoints.assign(kVertices, GE3DPoint());
    mPeakHeights.assign(kVertices, 0.0f);
    std::vector<GEColor> image(kVertices, GEColor{1.0f, 1.0f, 1.0f});
    if (gModelManager == nullptr || !ReadImage(image))
        return;
    mModel = gModelManager->CreateModel(kPolygons, kVertices, 1, 0, 1, 0, "volcano model", 1);
    if (mModel == nullptr)
        return;
    mModel->Reference();
    if (mModel->GetMaterialCount() > 0) {
        GEMaterial* const material = mModel->GetMaterial(0);
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, kPolygons);
        material->mFirstVertex = 0;
        material->mVertexCount = kVertices;
    }
    GEModelVertexList* const vertices = mModel->GetVertexList(0);
    GEModelPolygonList* const polygons = mModel->GetPolygonList(0);
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Rounds down for negative values too: -0.5 belongs to tile -1, where a plain cast would give
    // tile 0.
    const long firstColumn = static_cast<long>(std::floor(mArea.left));
    const long topRow = static_cast<long>(std::floor(mArea.top));
    constexpr unsigned long kTiles = (kSide - 1) / 3;
    // The highest terrain point of the patch, from the smallest positive float up.
    float highest = 1.1754944e-38f;
    for (unsigned long row = 0; row < kTiles; ++row) {
        const long d = topRow - static_cast<long>(row);
        for (unsigned long column = 0; column < kTiles; ++column) {
            const long k = firstColumn + static_cast<long>(column);
            // Corners: (K, D), (K + 1, D), (K, D + 1), (K + 1, D + 1).
            const long cornerX[4] = {k, k + 1, k, k + 1};
            const long cornerY[4] = {d, d, d + 1, d + 1};
            // The map's vertex colour of each corner of tile (K, D).
            const long corners[4] = {2, 3, 0, 1};
            float heights[4];
            GEColor colors[4];
            GEColor own{1.0f, 1.0f, 1.0f};
            TileColor(map, k, d, own);
            for (int n = 0; n < 4; ++n) {
                heights[n] = Height(map, cornerX[n], cornerY[n]);
                // Terrain that lies wholly below 0 does not lower this value, so the cone's peak
                // is then measured from about 0.
                highest = std::max(highest, heights[n]);
                // A corner whose tile is off the map takes the colour of the tile being built.
                GEColor color = own;
                TileColor(map, cornerX[n], cornerY[n], color);
                const GEColor* const shade =
                    map != nullptr ? map->GetVertexColor(k, d, corners[n]) : nullptr;
                if (shade != nullptr) {
                    color.red *= shade->red;
                    color.green *= shade->green;
                    color.blue *= shade->blue;
                }
                // Lifts the colours towards white: a channel of 0 becomes 0.35, 0.5 becomes 0.675
                // and 1 stays 1.
                colors[n] = GEColor{color.red * 0.65f + 0.35f, color.green * 0.65f + 0.35f,
                                    color.blue * 0.65f + 0.35f};
            }
            // The 4 x 4 points of the tile: row step 0 at y = D + 1, row step 3 at y = D.
            for (unsigned long s = 0; s <= 3; ++s)
                for (unsigned long m = 0; m <= 3; ++m) {
                    const float fx = static_cast<float>(m) / 3.0f;
                    const float fy = static_cast<float>(s) / 3.0f;
                    const float top = heights[2] + (heights[3] - heights[2]) * fx;
                    const float bottom = heights[0] + (heights[1] - heights[0]) * fx;
                    const float z = top + (bottom - top) * fy;
                    const GEColor ground =
                        Mix(Mix(colors[2], colors[3], fx), Mix(colors[0], colors[1], fx), fy);
                    // Neighbouring tiles share their edge points, since step 3 of one tile is step
                    // 0 of the next. Those vertices are written twice with the same place and
                    // texture coordinate, and the later tile's colour stays. Row 1, column 2 with
                    // s = 1 and m = 2 is grid row 4, grid column 8.
                    const unsigned long v = (3 * row + s) * kSide + 3 * column + m;
                    const GE3DPoint point(static_cast<float>(k) + fx,
                                          static_cast<float>(d) + 1.0f - fy, z);
                    mBasePoints[v] = point;
                    const float distance = DistanceFromCenter(point);
                    vertices->SetPoint(point, v);
                    // One tile spans half the texture in each direction, so the coordinates of
                    // adjoining tiles meet: column 0 ends at 0.5, where column 1 begins.
                    vertices->SetTextureCoordinate(
                        GETextureCoordinate(
                            0.5f * static_cast<float>(column) + static_cast<float>(m) / 6.0f,
                            0.5f * static_cast<float>(row) + static_cast<float>(s) / 6.0f),
                        v);
                    // Opaque out to 2.25 tiles from the centre, then fading to nothing at 3, so
                    // the patch has no hard edge against the terrain; at 2.625 the opacity is 0.5.
                    vertices->SetOpacity(Clamp01(4.0f - 4.0f * distance / kReach), v);
                    // The image's colour rules up to 1.5 tiles and has given way to the ground
                    // colour at 2.25, which is where the opacity starts to fall.
                    const float w = Clamp01(3.0f - 4.0f * distance / kReach);
                    vertices->SetColor(Mix(ground, image[v], w), v);
                }
            // Two triangles a quad, six a row of quads.
            for (unsigned long p = 0; p < 3; ++p)
                for (unsigned long l = 0; l < 3; ++l) {
                    const unsigned long r = 3 * row + p;
                    const unsigned long c = 3 * column + l;
                    const unsigned long at = r * kSide + c;
                    const unsigned long below = at + kSide;
                    // Each tile owns 18 consecutive triangles, 2 for each of its 9 quads. Tile row
                    // 0, column 1 with p = 1 and l = 2 starts at 18 + 6 + 4 = 28. Both triangles
                    // of a quad turn the same way, so their normals face the same side.
                    const unsigned long polygon = (row * kTiles + column) * 18 + p * 6 + l * 2;
                    polygons->SetVertexIndices(polygon, below, at, below + 1);
                    polygons->SetVertexIndices(polygon + 1, at, at + 1, below + 1);
                }
        }
    }
    // The cone: the middle vertex reaches the highest point plus the image's height; vertices 9
    // or more grid steps away stay on the terrain.
    for (unsigned long r = 0; r < kSide; ++r)
        for (unsigned long c = 0; c < kSide; ++c) {
            const long dr = static_cast<long>(r) - kMiddle;
            const long dc = static_cast<long>(c) - kMiddle;
            const float o =
                std::min(static_cast<float>(dr * dr + dc * dc) / kConeFootSquared, 1.0f);
            const unsigned long v = r * kSide + c;
            // Replaces the image height by the final height of the risen vertex, so this must run
            // once for each ReadImage. Six steps from the middle o is 36 / 81, about 0.44, which
            // mixes 44% terrain with 56% of highest point plus image height.
            mPeakHeights[v] = o * mBasePoints[v].z + (1.0f - o) * (highest + mPeakHeights[v]);
        }
    mModel->ComputeModelNormals();
    mModel->ComputeBoundingVolumes();
    mModel->mPlacementTransformation = GETransformation();
    mModel->PrepareTransforms();
    // Read after ComputeBoundingVolumes. The vertices already hold map coordinates, so the model
    // keeps a default placement and the centre goes into the effect's own transformation.
    const GE3DPoint centre = mModel->mCenter;
    GETransformation t;
    t.SetPosition(centre);
    mTransformation = t;
    MoveToTransformation(t);
    const float height = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    // The bounds were computed on the flat patch, so the radius is widened to reach the future
    // peak: with height 5, highest 2 and a centre at z = 1 it is at least 6.
    mRadius = std::max(mModel->GetRadius(0), std::fabs(height + highest - centre.z));
    if (mModel->GetMaterialCount() > 0)
        mModel->GetMaterial(0)->SetTexture(VHEffectTexture(mGraphicObject), gScreenIndex);
}

ESResult VHE3DVolcano::SetUp()
{
    // A failure here ends the set-up before a mesh is made; Load, in contrast, goes on without the
    // media.
    const ESResult result = VHRetakeGraphicObject(*this, mGraphicObject);
    if (result != keseOK)
        return result;
    BuildModel();
    return keseOK;
}

// Runs three phases: rise, stand and sink. With a rising time of 2000 and a duration of 10000, the
// cone rises for 2000 ms, mRemaining then starts at 12000, the cone stands until it drops below
// 2000, and sinks over the rest.
ESResult VHE3DVolcano::Step()
{
    const float tick = VHEffectTickMs();
    // The whole-number timers move by at least 1 ms a step, so a tick that rounds to 0 cannot
    // stall them.
    const int64_t ms = std::max<int64_t>(1, std::llround(tick));
    const int64_t rising = mGraphicEffect != nullptr ? mGraphicEffect->mTime1 : 0;
    if (!mErupted) {
        // Without a rising time the cone stands at once.
        mProgress = rising > 0 ? mProgress + tick / static_cast<float>(rising) : 1.0f;
        mShakeTimer += ms;
        // Step only asks for a shake; the next Queue carries it out and clears the request.
        // Requests made between two Queue calls count as one.
        if (mGraphicEffect != nullptr && mShakeTimer > mGraphicEffect->mTime2) {
            mShakeTimer = 0;
            mShakePending = true;
        }
        if (mProgress >= 1.0f) {
            // Set to exactly 1, because Queue compares progress with 1.0f to decide that the mesh
            // is settled.
            mProgress = 1.0f;
            mRemaining = rising + (mGraphicEffect != nullptr ? mGraphicEffect->mDuration : 0);
            mErupted = true;
        }
        return keseOK;
    }
    mRemaining -= ms;
    // Clearing mSettled makes Queue reshape the mesh again as the cone sinks. With a rising time
    // of 0 this is reached only once mRemaining is negative; the maximum then gives 0 and the
    // effect finishes in the same step.
    if (mRemaining < rising) {
        mSettled = false;
        mProgress = std::max(0.0f, static_cast<float>(mRemaining) / static_cast<float>(rising));
    }
    return mRemaining < 0 ? kVHEffectFinished : keseOK;
}

ESResult VHE3DVolcano::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    GEModelVertexList* const vertices = mModel != nullptr ? mModel->GetVertexList(0) : nullptr;
    // The loop below indexes mBasePoints by the model's vertex number, so the two counts must
    // match.
    if (vertices == nullptr || mBasePoints.size() != vertices->GetSize())
        return kVHEffectNotQueued;
    if (!mSettled) {
        const float p = mProgress;
        const float amplitude = mGraphicEffect != nullptr ? mGraphicEffect->mStartSize : 0.0f;
        const bool shake = mShakePending;
        mShakePending = false;
        for (unsigned long i = 0; i < vertices->GetSize(); ++i) {
            const GE3DPoint& base = mBasePoints[i];
            const float z = (1.0f - p) * base.z + p * mPeakHeights[i];
            GE3DPoint point;
            // The point is read back from the mesh because x and y change only in a shake: a
            // shifted vertex keeps its offset until the next one, while z is set afresh.
            vertices->GetPoint(point, i);
            if (shake) {
                const float dx = base.x - mConeCenter.x;
                const float dy = base.y - mConeCenter.y;
                // The shake fades with the squared distance and ends 1.8 tiles out; 0.9 tiles from
                // the centre w is 1 - 0.81 / 3.24 = 0.75.
                const float w = Clamp01(1.0f - (dx * dx + dy * dy) / kShakeReachSquared);
                const float r1 = static_cast<float>(sShakeRandom.NextInSeries()) /
                                 static_cast<float>(sShakeRandom.mModulus);
                const float r2 = static_cast<float>(sShakeRandom.Generate());
                // The shaking weakens as the cone rises. At p = 0.5 with w = 0.75 and an amplitude
                // of 0.2, a vertex moves by up to 0.075 along each axis, measured from its base
                // point so that shifts do not add up.
                const float reach = (1.0f - p) * w * amplitude;
                point.x = base.x + (2.0f * r1 - 1.0f) * reach;
                point.y = base.y + (2.0f * r2 - 1.0f) * reach;
            }
            point.z = z;
            vertices->SetPoint(point, i);
        }
        // Bounds and normals follow the moved vertices; a settled mesh skips this work along with
        // the loop.
        mModel->ComputeBoundingVolumes();
        mModel->ComputeModelNormals();
        if (p == 1.0f)
            mSettled = true;
    }
    // Pass 4 has index 2, as the queues start at pass 2.
    queues[4 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DVolcano::DrawPass4()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mModel == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, screen);
    rasterizer->SetZBuffer(3, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(1, screen);
    SetTerrainLighting();
    const ESResult drawn = rasterizer->Draw(mModel, screen, 1.0f, gOrthographicView);
    // The shared viewport's depth range and the depth mode are set again after the draw, and this
    // happens before the result is returned, so a failed draw does not skip it.
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, screen);
    rasterizer->SetZBuffer(3, screen);
    return drawn;
}

ESResult VHE3DVolcano::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // Load must read these in the same order. The mesh and its two height arrays are not saved,
    // since BuildModel makes them again from the area and the map.
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        VHWriteArea(out, mArea, mConeCenter);
        out.Float(mProgress);
        out.I32(mRemaining);
        out.I32(mShakeTimer);
        out.Bool(mErupted);
    });
}

ESResult VHE3DVolcano::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult loaded =
        VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
            // The media's result does not stop the load: the volcano then draws untextured.
            VHDropGraphicObject(mGraphicObject);
            mGraphicObject = VHTakeGraphicObject(*this);
            // The rebuilt mesh starts as flat terrain, so Queue has to shape it from the loaded
            // progress even when the cone was already standing.
            mSettled = false;
            VHReadArea(in, mArea, mConeCenter);
            mProgress = in.Float();
            mRemaining = in.I32();
            mShakeTimer = in.I32();
            mErupted = in.Bool();
        });
    if (loaded != keseOK)
        return loaded;
    // The patch's corner names the tiles read: a value that is not a finite number, or one far
    // beyond any map, is damaged data.
    return VHCheckLoadedPlace({mArea.left, mArea.top, mArea.right, mArea.bottom, mConeCenter.x,
                               mConeCenter.y, mConeCenter.z, mProgress},
                              kFarthest);
}

ESResult VHE3DVolcano::RepairPointers()
{
    const ESResult base = VHEffect::RepairPointers();
    if (base != keseOK)
        return base;
    // The area and centre come from Load, so this must run after it. BuildModel also reads heights
    // and colours from the world's map, and without a map it would build a flat patch at height 0.
    BuildModel();
    return keseOK;
}
