#include "VHTestFrameWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "GEBoundingBox.h"
#include "GEModel.h"
#include "VHComplexUnit.h"
#include "VHE3DRain.h"
#include "VHE3DVolcano.h"
#include "VHEffectManager.h"
#include "VHEnvironmentManager.h"
#include "VHGraphics.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHROUnits.h"
#include "VHStorm.h"
#include "VHRenderObject.h"
#include "VHTerrainTable.h"
#include "VHTestFixture.h"
#include "VHUUModelPoints.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

// A frame that takes longer than this to come is taken as never coming (the graphics thread
// paused or ended): the game goes on without its picture.
constexpr unsigned long kFrameWaitMilliseconds = 20000;

// One line per unit that shows a model: its id, owner, class and the window point of its model's
// middle in the frame's view. The simulation is held while its frame is drawn, so the units stand
// where the frame shows them.
void ReportUnitPoints(const unsigned long tick, const VHFrameCapture& frame)
{
    const VHWorld* const world = gWorld;
    if (world == nullptr)
        return;
    for (RTSUnit* unit = world->GetFirstSortedUnit(); unit != nullptr;
         unit = unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr) {
        const VHUnit* const shown = dynamic_cast<VHUnit*>(unit);
        const VHUnitClass* const unitClass = shown != nullptr ? shown->GetUnitClass() : nullptr;
        GE3DPoint world3;
        if (unitClass == nullptr || shown->mPlayer == nullptr || !VHUnitModelMiddle(*shown, world3))
            continue;
        GE2DPoint screen;
        GetScreenPoint(frame.mViewport, frame.mOrthographic, world3, screen);
        ReplayReport("TEST frame %lu unit %llu player %ld class %s tile %ld %ld at %ld %ld\n", tick,
                     static_cast<unsigned long long>(shown->mUnitID),
                     static_cast<long>(shown->mPlayer->mPlayerNumber), unitClass->mName.GetText(),
                     static_cast<long>(shown->mTileX), static_cast<long>(shown->mTileY),
                     std::lround(screen.x), std::lround(screen.y));
    }
}

// One line per vertex under the water's surface of a water tile: its grid point and the window
// point of the surface above it (height 0) in the frame's view.
void ReportWaterPoints(const unsigned long tick, const VHFrameCapture& frame)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return;
    const long grid = static_cast<long>(map->mGridSize);
    for (long y = 0; y < grid; ++y) {
        for (long x = 0; x < grid; ++x) {
            const float* const z = map->GetVertexHeight(x, y);
            const VHTerrainTable* const terrain = map->TerrainOf(x, y);
            if (z == nullptr || *z >= 0.0f || terrain == nullptr || terrain->mIsWater == 0)
                continue;
            GE2DPoint screen;
            GetScreenPoint(frame.mViewport, frame.mOrthographic,
                           GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f), screen);
            ReplayReport("TEST frame %lu water %ld %ld at %ld %ld\n", tick, x, y,
                         std::lround(screen.x), std::lround(screen.y));
        }
    }
}

// One line per farm (a unit of the "farm" role, whoever owns it) on the map: its id, its corner
// tile, its footprint's size and the window point of its field's middle on the ground.
void ReportFarmPoints(const unsigned long tick, const VHFrameCapture& frame)
{
    const VHWorld* const world = gWorld;
    const VHMap* const map = world != nullptr ? world->GetMap() : nullptr;
    if (map == nullptr)
        return;
    for (unsigned long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        const VHPlayer* const player = world->mPlayers[slot];
        for (RTSUnit* unit = player != nullptr ? player->mFirstUnit : nullptr; unit != nullptr;
             unit = unit->mNextInPlayer) {
            const VHUnit* const farm = dynamic_cast<VHUnit*>(unit);
            const VHUnitClass* const unitClass = farm != nullptr ? farm->GetUnitClass() : nullptr;
            if (unitClass == nullptr || farm->mTileX == kRTSOffMap ||
                (VHUnitRolesOf(unitClass->mUnitType, unitClass->mCategory) & 1u) == 0)
                continue;
            const long size =
                unitClass->mTileSize > 0 ? static_cast<long>(unitClass->mTileSize) : 1;
            const float x = static_cast<float>(farm->mTileX) + 0.5f * static_cast<float>(size);
            const float y = static_cast<float>(farm->mTileY) + 0.5f * static_cast<float>(size);
            GE2DPoint screen;
            GetScreenPoint(frame.mViewport, frame.mOrthographic,
                           GE3DPoint(x, y, map->mTerrainMesh.GetMeshZ(x, y)), screen);
            ReplayReport("TEST frame %lu farm %llu tile %ld %ld size %ld at %ld %ld\n", tick,
                         static_cast<unsigned long long>(farm->mUnitID),
                         static_cast<long>(farm->mTileX), static_cast<long>(farm->mTileY), size,
                         std::lround(screen.x), std::lround(screen.y));
        }
    }
}

// The first drops of each rain told by their window points.
constexpr std::size_t kReportedDrops = 64;
// A raindrop's streak stands this high over its point.
constexpr float kDropHeight = 0.6f;

// One line per storm of the environment: its type, the tiles it covers (bounds), the window
// point of its centre tile on the ground and its rain's live drops; then a line per drop of the
// first kReportedDrops: its point and the window points of its foot and of its streak's top.
void ReportStormPoints(const unsigned long tick, const VHFrameCapture& frame)
{
    const VHEnvironmentManager* const environment =
        gWorld != nullptr ? gWorld->GetEnvironmentManager() : nullptr;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (environment == nullptr || map == nullptr)
        return;
    for (const VHEMStorm* const storm : environment->mStorms) {
        if (storm->mEffect == nullptr)
            continue;
        const U2DPoint<long> centre = storm->mEffect->GetTilePosition();
        const float cx = static_cast<float>(centre.mX) + 0.5f;
        const float cy = static_cast<float>(centre.mY) + 0.5f;
        GE2DPoint screen;
        GetScreenPoint(frame.mViewport, frame.mOrthographic,
                       GE3DPoint(cx, cy, map->mTerrainMesh.GetMeshZ(cx, cy)), screen);
        const VHE3DRain* const rain = dynamic_cast<const VHE3DRain*>(storm->mEffect);
        const VHE3DWeather* const weather = dynamic_cast<const VHE3DWeather*>(storm->mEffect);
        const std::size_t drops = rain != nullptr ? rain->mDrops.size() : 0;
        const U2DRectangle<long>& b = storm->mBounds;
        ReplayReport("TEST frame %lu storm %s bounds %ld %ld %ld %ld tiles %zu centre %ld %ld at "
                     "%ld %ld drops %zu\n",
                     tick, storm->mName.GetText(), b.mLeft, b.mBottom, b.mRight, b.mTop,
                     weather != nullptr ? weather->mTiles.size() : std::size_t{0}, centre.mX,
                     centre.mY, std::lround(screen.x), std::lround(screen.y), drops);
        for (std::size_t k = 0; k < drops && k < kReportedDrops; ++k) {
            const VH3DRainDrop& drop = rain->mDrops[k];
            GE2DPoint foot;
            GE2DPoint top;
            GetScreenPoint(frame.mViewport, frame.mOrthographic,
                           GE3DPoint(drop.mX, drop.mY, drop.mZ), foot);
            GetScreenPoint(frame.mViewport, frame.mOrthographic,
                           GE3DPoint(drop.mX, drop.mY, drop.mZ + kDropHeight), top);
            ReplayReport("TEST frame %lu drop %.2f %.2f %.2f at %ld %ld to %ld %ld\n", tick,
                         static_cast<double>(drop.mX), static_cast<double>(drop.mY),
                         static_cast<double>(drop.mZ), std::lround(foot.x), std::lround(foot.y),
                         std::lround(top.x), std::lround(top.y));
        }
    }
}

// One line per volcano effect: how far it has risen (0 flat, 1 the full cone), the window point
// of its cone's middle vertex where it stands now and where it stood on the terrain.
void ReportVolcanoPoints(const unsigned long tick, const VHFrameCapture& frame)
{
    const VHEffectManager* const effects = VHGetEffectManager();
    if (effects == nullptr)
        return;
    for (const VHEffect* effect = effects->GetFirstEffect(); effect != nullptr;
         effect = effect->mNext) {
        const VHE3DVolcano* const volcano = dynamic_cast<const VHE3DVolcano*>(effect);
        const std::size_t middle = volcano != nullptr ? volcano->mBasePoints.size() / 2 : 0;
        if (volcano == nullptr || volcano->mPeakHeights.size() != volcano->mBasePoints.size() ||
            volcano->mBasePoints.empty())
            continue;
        const GE3DPoint& base = volcano->mBasePoints[middle];
        const float p = volcano->mProgress;
        const GE3DPoint now(base.x, base.y, (1.0f - p) * base.z + p * volcano->mPeakHeights[middle]);
        GE2DPoint screen;
        GE2DPoint ground;
        GetScreenPoint(frame.mViewport, frame.mOrthographic, now, screen);
        GetScreenPoint(frame.mViewport, frame.mOrthographic, base, ground);
        ReplayReport("TEST frame %lu volcano progress %.3f peak %.2f %.2f %.2f at %ld %ld base at "
                     "%ld %ld\n",
                     tick, static_cast<double>(p), static_cast<double>(now.x),
                     static_cast<double>(now.y), static_cast<double>(now.z), std::lround(screen.x),
                     std::lround(screen.y), std::lround(ground.x), std::lround(ground.y));
    }
}

} // namespace

bool VHUnitModelMiddle(const VHUnit& unit, GE3DPoint& world)
{
    const VHComplexUnit* const complex = unit.GetComplexUnit();
    unsigned long modelFrame = 0;
    const GEModel* const model = complex != nullptr ? VHUUShownModel(&unit, modelFrame) : nullptr;
    if (model == nullptr)
        return false;
    const GEBoundingBox& box = model->GetBoundingBox(modelFrame);
    const float scale = complex->mPhysicalModel.mScale;
    const GE3DPoint middle((box.mMinimum.x + box.mMaximum.x) * 0.5f * scale,
                           (box.mMinimum.y + box.mMaximum.y) * 0.5f * scale,
                           (box.mMinimum.z + box.mMaximum.z) * 0.5f * scale);
    complex->mPhysicalModel.mTransformation.Apply(middle, world);
    return true;
}

bool VHWriteFramePNG(const VHFrameCapture& frame, const std::string& path)
{
    const size_t count = static_cast<size_t>(frame.mWidth) * frame.mHeight;
    if (count == 0 || frame.mPixels.size() != count)
        return false;
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = frame.mPixels[i];
        rgb[3 * i] = static_cast<uint8_t>(pixel >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixel >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixel);
    }
    const int width = static_cast<int>(frame.mWidth);
    return stbi_write_png(path.c_str(), width, static_cast<int>(frame.mHeight), 3, rgb.data(),
                          width * 3) != 0;
}

void VHInstallTestFrameWriter()
{
    if (gTestFixture == nullptr || gTestFixture->GetFrameTicks().empty())
        return;
    // The frames' animations follow the game's time, not the time their drawing took.
    VHSetRenderClock([] {
        const VHTestFixture* const fixture = gTestFixture;
        return fixture != nullptr ? fixture->GetGameMilliseconds() : 0u;
    });
    gTestFixture->mWriteFrame = [](const unsigned long tick, const std::string& path) {
        VHGraphics* const graphics = gGraphics;
        VHFrameCapture frame;
        if (graphics == nullptr || !graphics->CaptureFrame(frame, kFrameWaitMilliseconds) ||
            !VHWriteFramePNG(frame, path))
            return false;
        ReportUnitPoints(tick, frame);
        ReportWaterPoints(tick, frame);
        ReportFarmPoints(tick, frame);
        ReportStormPoints(tick, frame);
        ReportVolcanoPoints(tick, frame);
        return true;
    };
}
