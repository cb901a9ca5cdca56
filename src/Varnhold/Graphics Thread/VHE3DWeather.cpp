/*
 * Holds what rain and snow share: the patch of tiles they fall on, their clock, the rate at which
 * particles are made, the particle model and the saved record. SetUp reads the graphic effect's
 * parameters and places the effect in the middle of its tiles. After that AdvanceTime moves the
 * clock, ProductionCount turns the clock into a number of particles to add, and PickPoint gives a
 * random place for one. Queue copies the particles before the effect goes into pass 6, and
 * BeginParticleDraw sets the render state for drawing them. Move shifts the patch across the map
 * and works out its centre and radius again.
 */
#include "VHE3DWeather.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "VHE3DRain.h"
#include "VHE3DSnow.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHWorld.h"

namespace {

VHEffect* MakeRain(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* effect)
{
    return new VHE3DRain(tiles, effect);
}
VHEffect* MakeSavedRain()
{
    return new VHE3DRain();
}
VHEffect* MakeSnow(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* effect)
{
    return new VHE3DSnow(tiles, effect);
}
VHEffect* MakeSavedSnow()
{
    return new VHE3DSnow();
}

VHMap* CurrentMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// A value taken to the nearest integer; outside the 32-bit range it becomes `outside`.
int64_t Nearest32(const double value, const int64_t outside)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes
    // 4.
    const double rounded = std::nearbyint(value);
    // Written as a negated test so that a NaN, which fails both comparisons, also gives `outside`;
    // converting it to an integer would be undefined.
    if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX)))
        return outside;
    return static_cast<int64_t>(rounded);
}

// The rectangle widened to hold the tile.
void Widen(U2DRectangle<long>& bounds, const U2DPoint<long>& tile)
{
    // Top is the largest y and bottom the smallest, so y grows upwards here. A box with top 5 and
    // right 4 widened by tile (3, 7) gets top 7 and keeps right 4.
    bounds.mTop = std::max(bounds.mTop, tile.mY);
    bounds.mBottom = std::min(bounds.mBottom, tile.mY);
    bounds.mLeft = std::min(bounds.mLeft, tile.mX);
    bounds.mRight = std::max(bounds.mRight, tile.mX);
}

// The transformation without rotation at a point.
GETransformation At(const float x, const float y, const float z)
{
    GETransformation t;
    t.SetPosition(GE3DPoint(x, y, z));
    return t;
}

} // namespace

// Each kind is registered twice: once to be made from a list of tiles, once to be made empty and
// then filled by Load.
void VHRegisterWeatherClasses()
{
    gTilesEffectClasses.RegisterOwn(VHE3DRain::kEffectType, &MakeRain);
    gSavedEffectClasses.RegisterOwn(VHE3DRain::kEffectType, &MakeSavedRain);
    gTilesEffectClasses.RegisterOwn(VHE3DSnow::kEffectType, &MakeSnow);
    gSavedEffectClasses.RegisterOwn(VHE3DSnow::kEffectType, &MakeSavedSnow);
}

VHE3DWeather::VHE3DWeather(const long type, const std::vector<U2DPoint<long>>& tiles,
                           VHGraphicEffect* const graphicEffect)
    : VHEffect3D(nullptr, graphicEffect, type, false), mTiles(tiles)
{
    // Called for what it sets, the centre and the transformation; the returned pointer is not
    // needed.
    GetCenter();
}

VHE3DWeather::VHE3DWeather(const long type) : VHEffect3D(type) {}

VHE3DWeather::~VHE3DWeather()
{
    // Matches the reference that BuildParticleModel takes on the model for its caller.
    if (mParticleModel != nullptr)
        mParticleModel->Dereference();
    mParticleModel = nullptr;
}

// The terrain's height at a mesh point, or 0 when there is no world, map or point.
float VHE3DWeather::PointHeight(const long x, const long y)
{
    VHMap* const map = CurrentMap();
    const GETMPoint* const point = map != nullptr ? map->mTerrainMesh.GetPoint(x, y) : nullptr;
    return point != nullptr ? point->mZ : 0.0f;
}

bool VHE3DWeather::IsWaterTile(const long x, const long y)
{
    VHMap* const map = CurrentMap();
    const RTSTile* const tile = map != nullptr ? map->GetTile(x, y) : nullptr;
    return tile != nullptr && (tile->mTerrainType == kRTSTerrainDeepWater ||
                               tile->mTerrainType == kRTSTerrainShallowWater);
}

ESResult VHE3DWeather::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    // mShown comes from ReadParameters. Leaving here also spares the copy of the particles.
    if (!mShown)
        return kVHEffectNotQueued;
    CopyDrawnParticles();
    const VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(GetGraphicObject());
    queues[6 - 2][VHEffectTexture(object)].push_back(this);
    return keseOK;
}

// A null result means there is nothing to draw with, and no render state has been changed;
// otherwise the state is set and the caller can draw.
GERasterizer* VHE3DWeather::BeginParticleDraw() const
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mParticleModel == nullptr)
        return nullptr;
    const unsigned long screen = gScreenIndex;
    const VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(GetGraphicObject());
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(object), screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetCloudLighting();
    SetSceneFog();
    return rasterizer;
}

void VHE3DWeather::AdvanceTime()
{
    mElapsed += VHEffectTickMs();
    // Code that has to know whether the effect was just restored must test the flag before this
    // call clears it.
    mJustRestored = false;
}

float VHE3DWeather::CameraYaw()
{
    return gWorld != nullptr ? static_cast<float>(gWorld->mCameraTransformation.GetYaw()) : 0.0f;
}

// The centre is the mean of the tiles cut to whole numbers: x values 3, 4 and 6 give 13 / 3 = 4.
// Without tiles the old centre and transformation stay. The pointer leads to the member, so a
// later call changes what it shows.
const U2DPoint<long>* VHE3DWeather::GetCenter()
{
    if (mTiles.empty())
        return &mCenter;
    uint64_t sumX = 0;
    uint64_t sumY = 0;
    for (const U2DPoint<long>& tile : mTiles) {
        sumX += static_cast<uint64_t>(tile.mX);
        sumY += static_cast<uint64_t>(tile.mY);
    }
    const uint64_t n = mTiles.size();
    mCenter = U2DPoint<long>(static_cast<long>(sumX / n), static_cast<long>(sumY / n));
    mTransformation = At(static_cast<float>(mCenter.mX), static_cast<float>(mCenter.mY),
                         PointHeight(mCenter.mX, mCenter.mY));
    MoveToTransformation(mTransformation);
    return &mCenter;
}

// Without tiles the caller's rectangle is left as it was, so it should hold a usable value
// beforehand.
void VHE3DWeather::GetBounds(U2DRectangle<long>& bounds) const
{
    if (mTiles.empty())
        return;
    // Any tile would do as the start, since Widen can just enlarge the box; a start at 0, 0 would
    // wrongly include that corner.
    const U2DPoint<long>& last = mTiles.back();
    bounds = U2DRectangle<long>(last.mY, last.mX, last.mX, last.mY);
    for (const U2DPoint<long>& tile : mTiles)
        Widen(bounds, tile);
}

// Moves the patch by one tile step towards the target, so a longer way takes repeated calls.
// `bounds` receives the box around the old centre and the tiles' new places; without tiles it is
// left alone.
void VHE3DWeather::Move(const U2DPoint<long>& target, U2DRectangle<long>& bounds)
{
    if (mTiles.empty())
        return;
    VHMap* const map = CurrentMap();
    const U2DPoint<long> old = mCenter;
    bounds = U2DRectangle<long>(old.mY, old.mX, old.mX, old.mY);
    // Each tile heads for its own place shifted by this common offset. Heading for the target
    // itself would draw the patch together into one point.
    const long dx = target.mX - old.mX;
    const long dy = target.mY - old.mY;
    for (size_t i = mTiles.size(); i-- > 0;) {
        U2DPoint<long>& tile = mTiles[i];
        // A tile already at its place stays: the direction of a point to itself would read as
        // one step along +y.
        const long direction =
            dx == 0 && dy == 0 ? kVHNoTileDirection
                               : VHGetTileDirection(tile.mX, tile.mY, tile.mX + dx, tile.mY + dy);
        U2DPoint<long> next;
        VHGetNextTile(tile, next, direction, 1);
        // A tile that would leave the map, or land where the map has no tile, stays.
        if (map != nullptr && map->GetTile(next.mX, next.mY) != nullptr)
            tile = next;
        // Done after the step, so the box holds the tile where it now is, moved or not.
        Widen(bounds, tile);
    }
    // Worked out from the tiles instead of taken from the target, because tiles held back at the
    // map's edge shift the mean.
    GetCenter();
    // Half the longer side in whole tiles: a box from x = 3 to 8 and y = 2 to 5 gives max(5 / 2, 3
    // / 2) = 2.
    mRadius = static_cast<float>(
        std::max((bounds.mRight - bounds.mLeft) / 2, (bounds.mTop - bounds.mBottom) / 2));
}

long VHE3DWeather::GetLifeLeft() const
{
    // Goes below zero once the time is over: a life of 5000 ms with 6200 ms elapsed gives -1200.
    return static_cast<long>(static_cast<double>(mLifeTime) - static_cast<double>(mElapsed));
}

// Without a graphic effect the members keep their present values.
void VHE3DWeather::ReadParameters()
{
    if (mGraphicEffect == nullptr)
        return;
    mFallSpeed = mGraphicEffect->mParams[0];
    mStartHeight = mGraphicEffect->mParams[1];
    mDensity = mGraphicEffect->mParams[2];
    mLifeTime = static_cast<uint64_t>(mGraphicEffect->mDuration);
    // The effect shows when its detail level is not above the current setting: level 2 shows at
    // settings 2 and 3, but not at 1.
    mShown = static_cast<uint64_t>(mGraphicEffect->mDetailLevel) <=
             static_cast<uint64_t>(VHCurrentEffectDetail());
}

// The parameters are read even when there are no tiles; the position and radius then stay
// unchanged.
ESResult VHE3DWeather::SetUp()
{
    ReadParameters();
    if (mTiles.empty())
        return keseOK;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const U2DPoint<long>& tile : mTiles) {
        sumX += static_cast<double>(tile.mX);
        sumY += static_cast<double>(tile.mY);
    }
    const float mx = static_cast<float>(sumX / static_cast<double>(mTiles.size()));
    const float my = static_cast<float>(sumY / static_cast<double>(mTiles.size()));
    // Unlike GetCenter this keeps the fraction of the mean. Just the height lookup needs a whole
    // mesh point: a mean x of 4.7 reads point 4 while the effect stands at 4.7.
    mTransformation = At(
        mx, my, PointHeight(static_cast<long>(std::floor(mx)), static_cast<long>(std::floor(my))));
    MoveToTransformation(mTransformation);
    float radius = 0.0f;
    for (const U2DPoint<long>& tile : mTiles) {
        // The radius is the largest distance along one axis, not the diagonal: tiles (0, 0) and
        // (4, 2) have their mean at (2, 1) and give radius 2.
        radius = std::max(radius, std::fabs(static_cast<float>(tile.mY) - my));
        radius = std::max(radius, std::fabs(static_cast<float>(tile.mX) - mx));
    }
    mRadius = radius;
    return keseOK;
}

// Compares the number of particles due by now with the number already made. The density is per
// tile and second, and during the first startTime ms it is scaled by startFraction. Example: 10
// tiles, density 2, startTime 1000, fraction 0.5 and 3000 ms elapsed give 10 + 40 = 50 due; with
// 47 made and intensity 1 the result is 3.
unsigned long VHE3DWeather::ProductionCount(const double startTime, const double startFraction,
                                            const uint64_t made) const
{
    if (!mShown)
        return 0;
    const double n = static_cast<double>(mTiles.size());
    const double e = static_cast<double>(mElapsed);
    const double density = static_cast<double>(mDensity);
    int64_t target =
        Nearest32(n * std::min(e, startTime) * startFraction * density * 0.001, INT_MIN);
    // The time after the start phase counts at the full density; the first part stopped growing at
    // startTime.
    if (e > startTime)
        target += Nearest32(std::max((e - startTime) * 0.001 * density * n, 0.0), INT_MIN);
    double deficit = 0.0;
    // Once the life time is over the deficit stays 0 and no particles are added, unless the effect
    // is sustained.
    if (static_cast<double>(mLifeTime) > e || mSustained)
        deficit = std::fabs(static_cast<double>(target) - static_cast<double>(made));
    // A product too large for 32 bits becomes the step's maximum, so a huge backlog is worked off
    // over several steps.
    const int64_t count =
        Nearest32(deficit * static_cast<double>(mIntensity), static_cast<int64_t>(kMaxAddsPerStep));
    // A negative count, as from a negative intensity, becomes 0 before the conversion to unsigned.
    return static_cast<unsigned long>(
        std::clamp<int64_t>(count, 0, static_cast<int64_t>(kMaxAddsPerStep)));
}

// On false, when there are no tiles, the outputs are not written, so the caller must test the
// result before using them.
bool VHE3DWeather::PickPoint(U2DPoint<long>& tile, float& x, float& y) const
{
    if (mTiles.empty())
        return false;
    const long n = static_cast<long>(mTiles.size());
    // The clamp keeps the index inside the list whatever number the random source returns.
    const long index = std::clamp(GetEffectRandomLong(0, n - 1), 0L, n - 1);
    tile = mTiles[static_cast<size_t>(index)];
    const float r1 = GetEffectRandomFloat(0.0f, 1.0f);
    const float r2 = GetEffectRandomFloat(0.0f, 1.0f);
    // The point lies within the tile's unit square: tile (4, 7) with 0.25 and 0.5 gives (4.25,
    // 7.5).
    x = static_cast<float>(tile.mX) + r1;
    y = static_cast<float>(tile.mY) + r2;
    return true;
}

// Builds a model with one material from the given points, texture coordinates and triangles. The
// caller owns one reference to the result and has to give it back. The result is null without a
// model manager or when the model cannot be made; a missing texture does not stop the build.
// `points` and `uvs` must each hold vertexCount entries.
GEModel* VHE3DWeather::BuildParticleModel(
    const char* const textureName, const char* const modelName, const GE3DPoint* const points,
    const GETextureCoordinate* const uvs, const unsigned long vertexCount,
    const unsigned long (*polygons)[3], const unsigned long polygonCount, const float opacity,
    const GEColor* const color)
{
    if (gModelManager == nullptr)
        return nullptr;
    GETexture* texture = nullptr;
    if (gTextureManager != nullptr) {
        GETextureDescription description;
        description.mVolatility = 1;
        description.mBitDepth = 16;
        description.mAlpha = 1;
        description.mFullMipChain = 1;
        texture = gTextureManager->LoadTexture(textureName, description);
    }
    if (texture != nullptr) {
        texture->SetStageAlphaMode(2, kgeAllStages);
        texture->SetStageColorMode(2, kgeAllStages);
        texture->SetStageMinFilterMode(1, kgeAllStages);
        texture->SetStageMagFilterMode(1, kgeAllStages);
        texture->SetStageMipFilterMode(1, kgeAllStages);
        texture->SetStageMipMapBias(-1.0f, kgeAllStages);
        texture->SetStageTextureAddressingMode(0, kgeAllStages);
    }
    GEModel* const model =
        gModelManager->CreateModel(polygonCount, vertexCount, 1, 0, 1, 0, modelName, 1);
    if (model == nullptr) {
        // The texture's reference has to be given back on this way out too, or it would stay
        // loaded.
        if (texture != nullptr)
            texture->Dereference();
        return nullptr;
    }
    model->Reference();
    // Both loops stop at the smaller of the asked count and the list's real size, so a shorter
    // list is not written past its end.
    if (GEModelVertexList* const vertices = model->GetVertexList(0))
        for (unsigned long v = 0; v < vertexCount && v < vertices->GetSize(); ++v) {
            vertices->SetPoint(points[v], v);
            vertices->SetTextureCoordinate(uvs[v], v);
        }
    if (GEModelPolygonList* const list = model->GetPolygonList(0))
        for (unsigned long i = 0; i < polygonCount && i < list->GetSize(); ++i)
            list->SetVertexIndices(i, polygons[i][0], polygons[i][1], polygons[i][2]);
    if (model->GetMaterialCount() > 0) {
        GEMaterial* const material = model->GetMaterial(0);
        // The single material covers the whole model: all polygons from 0 and all vertices from 0.
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, polygonCount);
        material->mFirstVertex = 0;
        material->mVertexCount = vertexCount;
        material->mOpacity = opacity;
        if (color != nullptr)
            material->mColor = *color;
        material->SetTexture(texture, gScreenIndex);
    }
    // Given back after the material has received the texture; an earlier release could destroy it
    // before it is set.
    if (texture != nullptr)
        texture->Dereference();
    // Normals and bounding volumes depend on the points and the triangles, so they come after both
    // lists are filled.
    model->ComputeModelNormals();
    model->ComputeBoundingVolumes();
    return model;
}

// The order of the fields is the format: Load reads them in the same order, and a change here
// needs the same change there.
ESResult VHE3DWeather::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    out.Float(mElapsed);
    out.U32(mTiles.size());
    for (const U2DPoint<long>& tile : mTiles) {
        out.I32(tile.mX);
        out.I32(tile.mY);
    }
    out.I32(mCenter.mX);
    out.I32(mCenter.mY);
    out.Float(mIntensity);
    out.Bool(mSustained);
    return out.Result();
}

// Tiles are appended, so the effect should start with an empty list, as the constructor that takes
// just a type leaves it.
ESResult VHE3DWeather::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    mElapsed = in.Float();
    // Every tile takes 8 bytes: a count beyond the bytes left is damaged data.
    const uint32_t count = in.Count(8);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        const long x = in.I32();
        const long y = in.I32();
        // A tile is added once both its coordinates have been read, so data that breaks off leaves
        // no half-read tile.
        if (in.Ok())
            mTiles.emplace_back(x, y);
    }
    const long cx = in.I32();
    const long cy = in.I32();
    // The stored centre is taken as it is; the transformation is not worked out from it here.
    mCenter = U2DPoint<long>(cx, cy);
    mIntensity = in.Float();
    mSustained = in.Bool();
    // A time that is not a finite number would stop the effect from ever ending.
    if (in.Ok() && !std::isfinite(mElapsed))
        in.Fail();
    return in.Result();
}

// Writes the position, the radius and the number of live particles, in the order LoadParticleTail
// expects.
void VHE3DWeather::SaveParticleTail(VHRecordWriter& out, const uint64_t live) const
{
    const GE3DPoint point = mTransformation.GetPosition();
    out.Float(point.x);
    out.Float(point.y);
    out.Float(point.z);
    out.Float(mRadius);
    out.U32(live);
}

void VHE3DWeather::LoadParticleTail(VHRecordReader& in, uint64_t& toRestore)
{
    // The three position values are read and dropped to bring the reader to the radius; the
    // transformation is left alone.
    in.Float();
    in.Float();
    in.Float();
    mRadius = in.Float();
    // The cap keeps a damaged count from asking for more than kMaxParticles particles.
    toRestore = std::min<uint64_t>(in.U32(), kMaxParticles);
}
