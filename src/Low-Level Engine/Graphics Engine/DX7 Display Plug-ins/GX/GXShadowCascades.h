// The arithmetic of the cascaded sun shadows, apart from the GPU: where the cascades split the
// receivers' depth range, how large a cascade's map is held and where its centre snaps to, how
// low the sun may stand, and how its shown direction follows a change.
#pragma once

#include <cstdint>

// At most this many cascade maps.
constexpr unsigned kGXMaxCascades = 8;
// Receivers farther than the nearest by more than this take no part in the splits.
constexpr double kGXShadowReach = 70.0;

// The maps and texels of a shadow level (1 or 2; 0 and others have none).
struct GXShadowLevel
{
    unsigned maps = 0;
    unsigned long texels = 0;
};
GXShadowLevel GXShadowLevelOf(uint64_t level);

// The maps of a level lie as square tiles in the layers of one texture, two tiles across a layer
// where a layer of that side (at most 8192 texels) can be made, else one: a cascade's layer and its
// tile's corner in texels, and the layers' side and count.
struct GXShadowTile
{
    unsigned layer = 0;
    unsigned long x = 0;
    unsigned long y = 0;
    unsigned long side = 0;
    unsigned layers = 0;
};
GXShadowTile GXShadowTileOf(const GXShadowLevel& shape, unsigned cascade);

// The depth range of receivers at view depths `z` (`stride` floats apart): near is at least 0.5,
// far the deepest not beyond near + 70 and at least near. False without any receiver.
bool GXReceiverRange(const float* z, unsigned long count, double& nearDepth, double& farDepth,
                     unsigned long stride = 1);

// The bounds in three axes of the points each of `slices` depth slices holds. The points are
// `count` view-space positions (three floats each, the third the depth); a point lies in slice c
// when sliceLow[c] <= depth <= sliceHigh[c]. Slice c's bounds are `least[c]` and `most[c]` on
// axes[0], axes[1] and axes[2] (each a point's dot product with the axis in doubles, in the order
// x, y, z), and `held[c]` tells whether it holds any point. A slice holding none keeps least at
// +infinity and most at -infinity; a projection that is not a number widens nothing.
void GXSliceBounds(const float* points, unsigned long count, const double axes[3][3],
                   const double* sliceLow, const double* sliceHigh, unsigned slices,
                   double least[][3], double most[][3], bool* held);

// The `count` + 1 split depths between near and far: three quarters of the geometric and one
// quarter of the even split.
void GXCascadeSplits(double nearDepth, double farDepth, unsigned count, double* splits);

// One axis of a cascade's map: the size held from frame to frame becomes the needed size for an
// extent when it is smaller, or larger by more than two steps; the size held.
double GXHoldMapSize(double extent, double& held);

// The middle of a box on one axis moved to whole texels counted from `origin` (the world
// origin's coordinate on that axis), so that the map's texels stay put in the world.
double GXSnapCentre(double middle, double origin, double texel);

// A light's travelling direction with the sun raised to at least 30 degrees above the horizon,
// from the same compass direction (world z up).
void GXRaiseSun(const double in[3], double out[3]);

// The sun's shown direction: it jumps to a new direction more than about 20 degrees away and
// glides to a nearer one over the time since the last change (250 to 5000 ms).
class GXSunMotion
{
public:
    // The direction shown at `now` (ms) for the given travelling direction (normalised).
    void Aim(const double given[3], uint64_t now, double shown[3]);
    void Reset() { mAny = false; }

private:
    bool mAny = false;
    double mShown[3] = {};
    double mFrom[3] = {};
    double mTo[3] = {};
    uint64_t mStepAt = 0;
    uint64_t mStepLength = 0;
};
