/*
 * Opens a crack along the ground from one point towards another, holds it open, then closes it
 * back to its start. BuildModel lays out a ribbon of five-point rows, one per started world unit
 * of length, and Queue moves those rows to the current length and drapes them over the ground.
 * Step changes the length through growing, holding and closing. The two also talk through
 * mOverSpace: Queue sets it when the crack's middle line meets a space tile, and the next Step
 * stops the growth. A loaded crack has no model until RepairPointers builds it.
 */
#include "VHE3DEarthquake.h"

#include <cmath>

#include "GEConstants.h"
#include "GEModel.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "UMFastMath.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHWorld.h"

namespace {

// The five points across the crack and their texture columns.
constexpr float kAcross[5] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
// Column is across / 4 + 0.5, so -1 falls at 0.25 of the texture.
constexpr float kColumns[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
// The texture repeats every 4 world units along the crack.
constexpr float kTextureRepeat = 0.25f;
// The ribbon lies this far above the ground.
constexpr float kLift = 0.01f;

VHEffect* MakeEarthquake(GE3DPoint& from, GE3DPoint& to, VHGraphicEffect* effect)
{
    return new VHE3DEarthquake(from, to, effect);
}
VHEffect* MakeSavedEarthquake()
{
    return new VHE3DEarthquake();
}

} // namespace

void VHRegisterEarthquakeClasses()
{
    gPointsEffectClasses.RegisterOwn(VHE3DEarthquake::kEffectType, &MakeEarthquake);
    gSavedEffectClasses.RegisterOwn(VHE3DEarthquake::kEffectType, &MakeSavedEarthquake);
}

VHE3DEarthquake::VHE3DEarthquake(GE3DPoint& start, GE3DPoint& end,
                                 VHGraphicEffect* const graphicEffect)
    : VHEffect3D(nullptr, graphicEffect, kEffectType, false)
{
    float dx = end.x - start.x;
    float dy = end.y - start.y;
    mFullLength = std::sqrt(dx * dx + dy * dy);
    ComputeSpeed();
    mSegmentCount = SegmentsOf(mFullLength);
    // Too short to normalise: the direction stays zero instead of being divided by almost nothing.
    if (mFullLength <= 0.0001f) {
        dx = 0.0f;
        dy = 0.0f;
    } else {
        dx /= mFullLength;
        dy /= mFullLength;
    }
    GETransformation t;
    // Yaw 0 points along +y. A crack along +x has dx 1 and dy 0, which gives a yaw of -pi/2.
    t.SetOrientationYPR(static_cast<float>(UMArcTan2(-dx, dy)), 0.0f, 0.0f);
    t.SetPosition(GE3DPoint(start.x, start.y, 0.0f));
    mTransformation = t;
    MoveToTransformation(t);
    // Reads the yaw back from mTransformation, so that must be assigned before this call.
    SetDirection(dx, dy);
    // The transformation sits at the start of the crack, so the radius has to reach its far end.
    mRadius = mFullLength;
}

VHE3DEarthquake::VHE3DEarthquake() : VHEffect3D(kEffectType) {}

VHE3DEarthquake::~VHE3DEarthquake()
{
    VHDropGraphicObject(mGraphicObject);
    if (mModel != nullptr)
        mModel->Dereference();
    mModel = nullptr;
}

// Rounds up so that the last, partial unit gets a row too: 2.5 gives 3 segments.
uint64_t VHE3DEarthquake::SegmentsOf(const float length)
{
    return length > 0.0f ? static_cast<uint64_t>(std::ceil(length)) : 0;
}

void VHE3DEarthquake::SetDirection(const float dx, const float dy)
{
    // A crack without length has no direction; otherwise the direction is the one of the
    // transformation's yaw, so that a loaded crack lies exactly where the saved one lay.
    if (dx == 0.0f && dy == 0.0f) {
        mDirectionX = 0.0f;
        mDirectionY = 0.0f;
        return;
    }
    const float yaw = static_cast<float>(mTransformation.GetYaw());
    // Inverse of the constructor's arctangent: a yaw of -pi/2 gives (1, 0) again.
    mDirectionX = -GESin(yaw);
    mDirectionY = UMCos(yaw);
}

void VHE3DEarthquake::ComputeSpeed()
{
    const float duration =
        mGraphicEffect != nullptr ? static_cast<float>(mGraphicEffect->mDuration) : 0.0f;
    // World units per millisecond: 20 units over 4000 ms give 0.005. Without a duration the speed
    // is the full length per millisecond, so a tick longer than 1 ms opens the whole crack.
    mSpeed = duration > 0.0f ? mFullLength / duration : mFullLength;
}

GE3DPoint VHE3DEarthquake::RibbonPoint(const float across, const float along) const
{
    const GE3DPoint start = mTransformation.GetPosition();
    // Local +y runs along the crack, local +x to its right.
    const GE3DPoint point(start.x + across * mDirectionY + along * mDirectionX,
                          start.y - across * mDirectionX + along * mDirectionY, 0.0f);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GE3DPoint ground = point;
    if (map != nullptr)
        map->GetGroundPoint(point, ground);
    return ground;
}

// Can be called again, as it first gives up its reference to the old model. Each segment takes 8
// triangles, and n segments need n + 1 rows of 5 vertices, so 3 segments make 24 triangles and 20
// vertices. The graphic object must be taken beforehand, since the material gets its texture from
// it.
void VHE3DEarthquake::BuildModel()
{
    if (mModel != nullptr)
        mModel->Dereference();
    mModel = nullptr;
    const unsigned long n = static_cast<unsigned long>(mSegmentCount);
    if (n == 0 || gModelManager == nullptr)
        return;
    mModel = gModelManager->CreateModel(8 * n, 5 * n + 5, 1, 0, 1, 0, "earthquake model", 1);
    if (mModel == nullptr)
        return;
    mModel->Reference();
    if (mModel->GetMaterialCount() > 0) {
        GEMaterial* const material = mModel->GetMaterial(0);
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, 8 * n);
        material->mFirstVertex = 0;
        material->mVertexCount = 5 * n + 5;
        material->SetTexture(VHEffectTexture(mGraphicObject), gScreenIndex);
    }
    GEModelVertexList* const vertices = mModel->GetVertexList(0);
    GEModelPolygonList* const polygons = mModel->GetPolygonList(0);
    // Row 0 gets its final place here, because Queue moves rows 1 to n and leaves this one alone.
    if (vertices != nullptr)
        for (unsigned long c = 0; c < 5; ++c) {
            vertices->SetPoint(RibbonPoint(kAcross[c], 0.0f), c);
            vertices->SetTextureCoordinate(GETextureCoordinate(kColumns[c], 0.0f), c);
        }
    for (unsigned long j = 0; j < n; ++j) {
        const unsigned long i = 5 * j;
        // Joins row j to row j + 1 by four quads of two triangles. For j = 1 the rows start at
        // vertices 5 and 10, and the first quad is (10, 5, 11) and (11, 5, 6).
        const unsigned long triangles[8][3] = {{i + 5, i, i + 6},     {i + 6, i, i + 1},
                                               {i + 6, i + 1, i + 7}, {i + 7, i + 1, i + 2},
                                               {i + 7, i + 2, i + 8}, {i + 8, i + 2, i + 3},
                                               {i + 8, i + 3, i + 9}, {i + 9, i + 3, i + 4}};
        if (polygons != nullptr)
            for (unsigned long t = 0; t < 8; ++t)
                polygons->SetVertexIndices(8 * j + t, triangles[t][0], triangles[t][1],
                                           triangles[t][2]);
        // Starting values; Queue rewrites the coordinates of these rows from their real distance
        // along the crack.
        if (vertices != nullptr)
            for (unsigned long c = 0; c < 5; ++c)
                vertices->SetTextureCoordinate(
                    GETextureCoordinate(kColumns[c], kTextureRepeat * static_cast<float>(j)),
                    i + 5 + c);
    }
    mModel->ComputeModelNormals();
    mModel->ComputeBoundingVolumes();
    mModel->PrepareTransforms();
}

ESResult VHE3DEarthquake::SetUp()
{
    const ESResult result = VHRetakeGraphicObject(*this, mGraphicObject);
    if (result != keseOK)
        return result;
    BuildModel();
    return keseOK;
}

ESResult VHE3DEarthquake::Step()
{
    // A crack without length has speed 0, so ending it here also keeps the hold time below from
    // dividing by zero.
    if (!(mFullLength > 0.0f))
        return kVHEffectFinished;
    const float tick = VHEffectTickMs();
    if (mGrowing != 0) {
        // The tip reached a space tile in the last frame: the crack stays open as long as the
        // rest would take to open twice, and 15 s more.
        if (mOverSpace) {
            mGrowing = 0;
            // With full length 20, length 12 and speed 0.005, the remaining 8 units would take
            // 1600 ms, so 3200 ms are added to kHoldTime.
            mHoldTime = (mFullLength - mLength) / mSpeed * 2.0f + kHoldTime;
            return keseOK;
        }
        mLength += tick * mSpeed;
        if (mLength > mFullLength) {
            mGrowing = 0;
            mHoldTime = kHoldTime;
        }
    } else if (mClosing == 0) {
        // The length stays untouched while the crack is held; closing starts on the tick after the
        // hold time drops below 0.
        mHoldTime -= tick;
        if (mHoldTime < 0.0f)
            mClosing = 1;
    } else {
        // Closes at the opening speed from the length actually reached, so a crack stopped early
        // also closes sooner.
        mLength -= tick * mSpeed;
        if (mLength < 0.0f)
            return kVHEffectFinished;
    }
    return keseOK;
}

ESResult VHE3DEarthquake::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    GEModelVertexList* const vertices = mModel != nullptr ? mModel->GetVertexList(0) : nullptr;
    // Covers a loaded crack whose model has not been built yet, as well as a failed model
    // creation.
    if (vertices == nullptr)
        return kVHEffectNotQueued;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const unsigned long n = static_cast<unsigned long>(mSegmentCount);
    bool overSpace = false;
    for (unsigned long k = 1; k <= n; ++k) {
        // Rows beyond the tip gather at the tip, where their triangles have no area. With length
        // 2.4 and 5 segments, rows 1 and 2 lie at 1 and 2 and rows 3 to 5 at 2.4.
        const float along = static_cast<float>(k) <= mLength ? static_cast<float>(k) : mLength;
        for (unsigned long c = 0; c < 5; ++c) {
            GE3DPoint point = RibbonPoint(kAcross[c], along);
            point.z += kLift;
            vertices->SetPoint(point, 5 * k + c);
            // Taken from the distance and not the row number, so the texture stays fixed to the
            // ground as the tip moves.
            vertices->SetTextureCoordinate(GETextureCoordinate(kColumns[c], kTextureRepeat * along),
                                           5 * k + c);
            // Tests the middle point of the row; the sign checks come first because a negative
            // coordinate must not be cast to unsigned long.
            if (c == 2 && map != nullptr && point.x >= 0.0f && point.y >= 0.0f &&
                map->mTerrainMesh.GetIsSpaceTile(static_cast<unsigned long>(std::floor(point.x)),
                                                 static_cast<unsigned long>(std::floor(point.y))))
                overSpace = true;
        }
    }
    // Noted just while growing, as holding and closing do not depend on it. A frame in which the
    // base call above refuses the effect does not make this test.
    if (overSpace && mGrowing != 0)
        mOverSpace = true;
    // The points have moved, so normals and bounds from the previous frame no longer fit.
    mModel->ComputeModelNormals();
    mModel->ComputeBoundingVolumes();
    queues[2 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

// Sets no placement for the model, because Queue has already written its vertices in world
// coordinates.
ESResult VHE3DEarthquake::DrawPass2()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr || mModel == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetTerrainLighting();
    return rasterizer->Draw(mModel, screen, 1.0f, gOrthographicView);
}

// Speed and direction are left out because Load works them out again. The space flag is not saved
// either; while the crack grows, Queue finds it anew.
ESResult VHE3DEarthquake::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    out.Float(mLength);
    out.Float(mFullLength);
    out.U32(mSegmentCount);
    out.Float(mHoldTime);
    out.Bool(mGrowing != 0);
    out.Bool(mClosing != 0);
    return out.Result();
}

ESResult VHE3DEarthquake::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect3D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    mLength = in.Float();
    mFullLength = in.Float();
    // The value is still read so that the fields after it line up with what Save wrote.
    in.U32(); // the segment count follows from the full length
    mHoldTime = in.Float();
    mGrowing = in.Bool() ? 1 : 0;
    mClosing = in.Bool() ? 1 : 0;
    // Nothing may be derived from the fields until the reader confirms that all of them were read.
    if (!in.Ok())
        return in.Result();
    // The full length sizes the model: a length that is not a finite number, negative or longer
    // than any map allows is damaged data.
    if (!std::isfinite(mFullLength) || mFullLength < 0.0f || mFullLength > kMaxLength ||
        !std::isfinite(mLength) || !std::isfinite(mHoldTime))
        return keseBadData;
    mSegmentCount = SegmentsOf(mFullLength);
    mRadius = mFullLength;
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    ComputeSpeed();
    // The 1 and 0 just say whether there is a direction; the real one comes from the yaw of the
    // loaded transformation. The limit matches the constructor's.
    SetDirection(mFullLength > 0.0001f ? 1.0f : 0.0f, 0.0f);
    return keseOK;
}

ESResult VHE3DEarthquake::RepairPointers()
{
    const ESResult base = VHEffect::RepairPointers();
    if (base != keseOK)
        return base;
    // The model is built here and not in Load, using the segment count and graphic object that
    // Load prepared.
    BuildModel();
    return keseOK;
}
