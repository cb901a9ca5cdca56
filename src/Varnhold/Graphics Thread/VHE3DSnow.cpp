/*
 * Makes, moves, draws and saves a set of falling flakes. In each step UpdateFlakes adds the flakes
 * that are due, then lowers, turns and drifts the flakes and drops those that have sunk below
 * their ground height. CopyDrawnParticles copies places and angles into mDrawFlakes, and DrawPass6
 * reads only that copy. A saved game holds the number of flakes, not their places, so
 * RepairPointers makes new ones through AddFlake.
 */
#include "VHE3DSnow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "GEModel.h"
#include "GERasterizer.h"
#include "VHEffectSupport.h"
#include "VHEnvironmentManager.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHWorld.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// A flake takes a new drift in one step of twenty, and moves by this share of it each step.
constexpr float kNewDriftChance = 0.05f;
constexpr float kDriftStep = 0.005f;

} // namespace

VHE3DSnowFlake::VHE3DSnowFlake(const GE3DPoint& point, const float ground, const float angle)
    : mDriftX(GetEffectRandomFloat(-1.0f, 1.0f)), mDriftY(GetEffectRandomFloat(-1.0f, 1.0f)),
      mX(point.x), mY(point.y), mZ(point.z), mGround(ground), mAngle(angle)
{}

// The drift is kept between steps, so a flake glides instead of trembling. A drift lasts 20 steps
// on average; at the full drift of 1 that moves the flake 20 x 0.005 = 0.1 units along an axis.
// Height and angle are changed by UpdateFlakes.
void VHE3DSnowFlake::Update()
{
    if (VHEffect::GetRandom() < kNewDriftChance) {
        mDriftX = GetEffectRandomFloat(-1.0f, 1.0f);
        mDriftY = GetEffectRandomFloat(-1.0f, 1.0f);
        mDriftZ = 0.0f;
    }
    mX += mDriftX * kDriftStep;
    mY += mDriftY * kDriftStep;
}

VHE3DSnow::VHE3DSnow(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* const graphicEffect)
    : VHE3DWeather(kEffectType, tiles, graphicEffect)
{}

VHE3DSnow::VHE3DSnow() : VHE3DWeather(kEffectType) {}

void VHE3DSnow::ReadParameters()
{
    VHE3DWeather::ReadParameters();
    if (mParticleModel == nullptr) {
        // An upright rectangle 0.054 wide and 0.047 high with the middle of its bottom edge at the
        // origin: that point is what a flake's position places and what its angle turns about.
        static const GE3DPoint kPoints[4] = {
            GE3DPoint(-0.027f, 0.0f, 0.047f), GE3DPoint(0.027f, 0.0f, 0.047f),
            GE3DPoint(0.027f, 0.0f, 0.0f), GE3DPoint(-0.027f, 0.0f, 0.0f)};
        static const GETextureCoordinate kUVs[4] = {
            GETextureCoordinate(0.0f, 0.0f), GETextureCoordinate(1.0f, 0.0f),
            GETextureCoordinate(1.0f, 1.0f), GETextureCoordinate(0.0f, 1.0f)};
        static const unsigned long kPolygons[2][3] = {{0, 1, 2}, {0, 2, 3}};
        mParticleModel = BuildParticleModel("textures\\snowflake", "VHE3DSnowFlakeModel", kPoints,
                                            kUVs, 4, kPolygons, 2, 0.8f, nullptr);
    }
}

// Leaves mFlakesMade alone: UpdateFlakes counts the flakes it produces, while those restored after
// loading are already in the saved count.
ESResult VHE3DSnow::AddFlake()
{
    U2DPoint<long> tile;
    float x = 0.0f;
    float y = 0.0f;
    if (!PickPoint(tile, x, y))
        return keseNotFound;
    // The height is taken at the tile's own coordinates, not at x and y, so the flakes of one land
    // tile share one landing height. The start angle comes from the place within the tile: y =
    // 12.25 on tile 12 gives a quarter turn, 1.57.
    const float ground = IsWaterTile(tile.mX, tile.mY) ? 0.0f : PointHeight(tile.mX, tile.mY);
    mFlakes.emplace_back(GE3DPoint(x, y, mStartHeight), ground,
                         (y - static_cast<float>(tile.mY)) * kTwoPi);
    return keseOK;
}

ESResult VHE3DSnow::UpdateFlakes()
{
    const unsigned long count = ProductionCount(kStartTime, kStartFraction, mFlakesMade);
    if (mFlakes.size() <= kMaxParticles)
        for (unsigned long i = 0; i < count; ++i) {
            if (AddFlake() != keseOK)
                break;
            ++mFlakesMade;
        }
    // Snow falls by game time: a faster game lets it fall no faster on the screen. A game speed
    // of 0 or less (a world table without its speed factors) falls as the normal speed does, so
    // that no flake's height becomes infinite.
    const float speed = VHEnvironmentManager::GetGameSpeed();
    const float fall = VHEffectTickMs() * 0.001f / (speed > 0.0f ? speed : 1.0f);
    // Flakes still in the air are moved to the front in their old order and the rest is cut off
    // once: if the second of three has landed, the third is copied to index 1 and the list is
    // erased from index 2.
    size_t kept = 0;
    for (size_t i = 0; i < mFlakes.size(); ++i) {
        VHE3DSnowFlake& flake = mFlakes[i];
        // The fall speed has to be negative for a flake to sink. With a tick of 50 ms, a game
        // speed of 2 and a fall speed of -1, the height changes by 0.05 / 2 x -1 = -0.025.
        flake.mZ += fall * mFallSpeed;
        flake.mAngle += kTurnPerStep;
        flake.Update();
        if (flake.mZ < flake.mGround)
            continue;
        if (kept != i)
            mFlakes[kept] = flake;
        ++kept;
    }
    mFlakes.erase(mFlakes.begin() + static_cast<std::ptrdiff_t>(kept), mFlakes.end());
    return keseOK;
}

ESResult VHE3DSnow::Step()
{
    UpdateFlakes();
    AdvanceTime();
    if (mElapsed >= static_cast<float>(mLifeTime) && !mSustained && mFlakes.empty())
        return kVHEffectFinished;
    return keseOK;
}

void VHE3DSnow::CopyDrawnParticles()
{
    mDrawFlakes.clear();
    mDrawFlakes.reserve(mFlakes.size());
    for (const VHE3DSnowFlake& flake : mFlakes)
        mDrawFlakes.push_back({flake.mX, flake.mY, flake.mZ, flake.mAngle});
}

ESResult VHE3DSnow::DrawPass6()
{
    GERasterizer* const rasterizer = BeginParticleDraw();
    if (rasterizer == nullptr)
        return keseOK;
    GEModel* const model = mParticleModel;
    const unsigned long screen = gScreenIndex;
    const float yaw = CameraYaw();
    const GE3DPoint camera =
        gWorld != nullptr ? gWorld->mCameraTransformation.GetPosition() : GE3DPoint();
    ESResult result = keseOK;
    for (const VH3DSnowDraw& flake : mDrawFlakes) {
        // One model serves the whole list, so its placement and opacity are set anew before each
        // draw. The camera's yaw turns the flat model with the view.
        GETransformation t;
        t.SetOrientationYPR(yaw, 0.0f, flake.mAngle);
        const GE3DPoint at(flake.mX, flake.mY, flake.mZ);
        t.SetPosition(at);
        const float dx = at.x - camera.x;
        const float dy = at.y - camera.y;
        const float dz = at.z - camera.z;
        // A flake close to the camera fades so that it never covers the view.
        model->mOpacity = std::min(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f);
        model->mPlacementTransformation = t;
        model->PrepareTransforms();
        result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
        if (result != keseOK)
            break;
    }
    // Reached after a failed draw as well, so the model never keeps the opacity of the last flake.
    model->mOpacity = 1.0f;
    return result;
}

ESResult VHE3DSnow::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHE3DWeather::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    out.U32(mFlakesMade);
    SaveParticleTail(out, mFlakes.size());
    return out.Result();
}

ESResult VHE3DSnow::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHE3DWeather::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    mFlakesMade = in.U32();
    LoadParticleTail(in, mFlakesToRestore);
    return in.Result();
}

// Needs the count that Load put into mFlakesToRestore. The new flakes start again at the start
// height over random points.
ESResult VHE3DSnow::RepairPointers()
{
    return RestoreParticles(mFlakes, mFlakesToRestore, [this] { return AddFlake(); });
}
