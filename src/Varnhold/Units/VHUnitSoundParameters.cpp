// Positional sound parameters of units and other sound sources.
#include "VHUnitSoundParameters.h"

#include <cmath>
#include "SESoundManager.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

float gVHSoundPanSlope = 1.3333334f;
float gVHSoundEdgeSlope = 4.0f;
float gVHSoundBehindSlope = 0.25f;

namespace {

constexpr float kVHPanCentre = 0.25f;
constexpr double kVHEdgeFreeDistanceSquared = 25.0;
// The far fade runs from depth 27 to 35, and its slope is 1 / (35 - 27) = 0.125; changing one of
// the three without the others makes the volume jump at 27 or end elsewhere than 35.
constexpr float kVHFarDepth = 27.0f;
constexpr float kVHSilentDepth = 35.0f;
constexpr float kVHFarSlope = 0.125f;
constexpr float kVHSilentBehind = -4.0f;
constexpr float kVHDopplerFactor = 0.05f;
constexpr double kVHDopplerFactorSquared = 0.0024999999441206455;
constexpr float kVHZeroVector = 0.0001f;

float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// The vector to unit length, or zero when it is too short to have a direction.
void Normalise(double& x, double& y, double& z)
{
    // The length is taken before any component changes. A vector that is too short becomes zero
    // instead of being divided by almost nothing, and its dot product with any direction is then
    // 0.
    const double length = std::sqrt(x * x + y * y + z * z);
    if ((std::fabs(x) < kVHZeroVector && std::fabs(y) < kVHZeroVector &&
         std::fabs(z) < kVHZeroVector) ||
        length <= kVHZeroVector) {
        x = y = z = 0.0;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

} // namespace

void VHComputeSoundParameters(float volume, const GE3DPoint& point, float& outVolume, float& outPan,
                              float& outPitch, float)
{
    // The outputs are set to silence first, so the early return below leaves valid values.
    outVolume = 0.0f;
    outPan = 0.0f;
    outPitch = 1.0f;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    VHTile* const tile =
        map != nullptr ? map->GetTileAtLocation(VHFloorToTile(point.x), VHFloorToTile(point.y))
                       : nullptr;
    // A tile is found only when gWorld is set, so the code from here on may use gWorld unchecked.
    if (tile == nullptr || !tile->IsSeenBy(gWorld->GetCurrentPlayer()))
        return;
    VHPresentationHost& presentation = VHPresentation();
    float x = 0.0f;
    float y = 0.0f;
    float depth = 1.0f;
    presentation.GetCameraPoint(point, x, y, depth);
    // Behind the camera the sideways coordinate is mirrored before it sets the pan.
    const float m = depth < 0.0f ? -x : x;
    // Sounds within 0.25 of the centre are not panned. With the default slope, x = 1 gives 0.75 *
    // 1.3333334, which is full pan.
    float pan = 0.0f;
    if (m > kVHPanCentre)
        pan = (m - kVHPanCentre) * gVHSoundPanSlope;
    else if (m < -kVHPanCentre)
        pan = -(-kVHPanCentre - m) * gVHSoundPanSlope;
    // Sources within 5 units of the camera skip the edge fade. Farther out, x = 1.1 gives 1 - 0.1
    // * 4 = 0.6 and x = 1.25 gives 0; vertically the limit is the aspect ratio instead of 1.
    float edge = 1.0f;
    const GE3DPoint camera = gWorld->mCameraTransformation.GetPosition();
    if (camera.DistanceToSquared(point) > kVHEdgeFreeDistanceSquared) {
        const float aspect = presentation.GetViewportAspectRatio();
        const float ex =
            std::fabs(x) > 1.0f ? 1.0f - (std::fabs(x) - 1.0f) * gVHSoundEdgeSlope : 1.0f;
        const float ey =
            std::fabs(y) > aspect ? 1.0f - (std::fabs(y) - aspect) * gVHSoundEdgeSlope : 1.0f;
        edge = ex < ey ? ex : ey;
    }
    // With the default slope, depth -2 gives 0.5 and -4 gives 0. Ahead, depth 31 gives (35 - 31) *
    // 0.125 = 0.5; past 35 the value turns negative and the clamp below makes it 0.
    float far = 1.0f;
    if (depth < 0.0f)
        far = depth < kVHSilentBehind ? 0.0f : 1.0f + gVHSoundBehindSlope * depth;
    else if (depth >= kVHFarDepth)
        far = (kVHSilentDepth - depth) * kVHFarSlope;
    // The stronger of the two fades applies alone; they are not multiplied.
    outVolume = volume * Clamp(edge < far ? edge : far, 0.0f, 1.0f);
    outPan = Clamp(pan, -1.0f, 1.0f);
}

void VHGetDopplerPitch(VHUnit* unit, VHSoundObject*, float* volume, float*, float* pitch)
{
    if (unit == nullptr || unit->mComplexUnit == nullptr || volume == nullptr || pitch == nullptr ||
        gWorld == nullptr)
        return;
    VHComplexUnit* const complex = unit->mComplexUnit;
    const float s = complex->GetCurrentSpeed();
    // Written as negated comparisons, these tests also turn away NaN.
    if (!(s > 0.0f) || !(*volume > 0.0f))
        return;
    // At 20 and beyond the source would outrun its sound: the pitch stays as it is.
    const double root = 1.0 - kVHDopplerFactorSquared * static_cast<double>(s) * s;
    if (!(root > 0.0))
        return;
    GE3DPoint position;
    complex->GetPosition(position);
    const GE3DPoint camera = gWorld->mCameraTransformation.GetPosition();
    // This vector points from the unit to the camera, so c below is positive when the unit moves
    // toward the listener.
    double lx = static_cast<double>(camera.x) - position.x;
    double ly = static_cast<double>(camera.y) - position.y;
    double lz = static_cast<double>(camera.z) - position.z;
    Normalise(lx, ly, lz);
    const float(&m)[4][4] = complex->mPhysicalModel.mTransformation.m;
    // The second column of the matrix serves as the direction of travel. Normalising removes the
    // speed again, which enters the pitch only through b.
    double vx = static_cast<double>(m[0][1]) * s;
    double vy = static_cast<double>(m[1][1]) * s;
    double vz = static_cast<double>(m[2][1]) * s;
    Normalise(vx, vy, vz);
    const double c = lx * vx + ly * vy + lz * vz;
    // b is the speed as a fraction of the speed of sound. At speed 2, b is 0.1: straight toward
    // the camera (c = 1) the pitch is about 1.13, straight away (c = -1) about 0.92. The result
    // replaces *pitch and does not scale it.
    const double b = static_cast<double>(kVHDopplerFactor * s);
    *pitch = static_cast<float>(std::sqrt(root) / (1.0 - b * (b + c) / (1.0 - b * c)));
}

// The incoming *volume is ignored: the sound's own volume is used, or 1 without a sound. A unit
// with no complex unit is placed by its tile coordinates and the tile's elevation, or at height 0
// without a tile.
void VHUnitClass::GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                                     float* pitch)
{
    if (unit == nullptr || volume == nullptr || pan == nullptr || pitch == nullptr)
        return;
    GE3DPoint point;
    if (unit->mComplexUnit != nullptr) {
        unit->mComplexUnit->GetPosition(point);
    } else {
        point.x = static_cast<float>(unit->mTileX);
        point.y = static_cast<float>(unit->mTileY);
        point.z = unit->mTile != nullptr ? unit->mTile->mElevation : 0.0f;
    }
    VHComputeSoundParameters(sound != nullptr ? sound->mVolume : 1.0f, point, *volume, *pan, *pitch,
                             0.0f);
}

void VHPlayUnitSound(VHUnitClass& unitClass, VHComplexUnit* unit, VHSoundObject* sound)
{
    // A negative sample id must be stopped here, because the cast below would turn it into a huge
    // unsigned number.
    if (sound == nullptr || gSoundManager == nullptr || sound->GetSampleId() < 0)
        return;
    // These starting values are what gets played if GetSoundParameters returns early, as it does
    // above for a null unit: the sound's own volume, centred, at normal pitch.
    float volume = sound->mVolume;
    float pan = 0.0f;
    float pitch = 1.0f;
    unitClass.GetSoundParameters(unit, sound, &volume, &pan, &pitch);
    gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), volume, pan, pitch, false,
                        nullptr);
}

void VHPlayUnitDeathSound(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // The unit itself must not be null. Without a player unit class a null sound is passed on, and
    // VHPlayUnitSound then does nothing.
    VHPlayUnitSound(unitClass, unit,
                    unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mDeathSound
                                                      : nullptr);
}
