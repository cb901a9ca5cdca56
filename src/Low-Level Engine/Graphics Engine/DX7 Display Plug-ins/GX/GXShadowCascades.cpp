// The cascades' splits, map sizes and snapping, and the sun's raising and motion.
#include "GXShadowCascades.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void Normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 1e-12)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

} // namespace

GXShadowLevel GXShadowLevelOf(const uint64_t level)
{
    if (level == 1)
        return GXShadowLevel{4, 2048};
    if (level >= 2)
        return GXShadowLevel{8, 4096};
    return GXShadowLevel{};
}

GXShadowTile GXShadowTileOf(const GXShadowLevel& shape, const unsigned cascade)
{
    constexpr unsigned long kMaxLayerSide = 8192;
    GXShadowTile tile;
    if (shape.maps == 0 || shape.texels == 0)
        return tile;
    const unsigned across = shape.texels * 2 <= kMaxLayerSide ? 2 : 1;
    const unsigned perLayer = across * across;
    const unsigned k = cascade % perLayer;
    tile.layer = cascade / perLayer;
    tile.x = (k % across) * shape.texels;
    tile.y = (k / across) * shape.texels;
    tile.side = shape.texels * across;
    tile.layers = (shape.maps + perLayer - 1) / perLayer;
    return tile;
}

bool GXReceiverRange(const float* const z, const unsigned long count, double& nearDepth,
                     double& farDepth, const unsigned long stride)
{
    if (count == 0)
        return false;
    // The smallest and the deepest within reach are taken over the floats in four independent
    // lanes and widened once: widening is exact and keeps the order, and the order of taking a
    // minimum or maximum does not change it, so the answers are those of one lane in doubles.
    // The deepest of all is taken beside the smallest (a depth that is not a number is never
    // taken); only when it lies beyond the reach are the depths gone through again for the
    // deepest within it.
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    float smallest[4] = {z[0], z[0], z[0], z[0]};
    float largest[4] = {kNone, kNone, kNone, kNone};
    largest[0] = std::max(largest[0], z[0]);
    unsigned long i = 1;
    for (; i + 4 <= count; i += 4)
        for (unsigned long k = 0; k < 4; ++k) {
            const float depth = z[(i + k) * stride];
            smallest[k] = std::min(smallest[k], depth);
            largest[k] = std::max(largest[k], depth);
        }
    for (; i < count; ++i) {
        smallest[0] = std::min(smallest[0], z[i * stride]);
        largest[0] = std::max(largest[0], z[i * stride]);
    }
    const float least =
        std::min(std::min(smallest[0], smallest[1]), std::min(smallest[2], smallest[3]));
    nearDepth = std::max(static_cast<double>(least), 0.5);
    const double reach = nearDepth + kGXShadowReach;
    const float deepestOfAll =
        std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    if (static_cast<double>(deepestOfAll) <= reach) {
        farDepth = std::max(nearDepth, static_cast<double>(deepestOfAll));
        return true;
    }
    float deepest[4] = {kNone, kNone, kNone, kNone};
    unsigned long j = 0;
    for (; j + 4 <= count; j += 4)
        for (unsigned long k = 0; k < 4; ++k) {
            const float depth = z[(j + k) * stride];
            deepest[k] = std::max(deepest[k], static_cast<double>(depth) <= reach ? depth : kNone);
        }
    for (; j < count; ++j) {
        const float depth = z[j * stride];
        deepest[0] = std::max(deepest[0], static_cast<double>(depth) <= reach ? depth : kNone);
    }
    const float most = std::max(std::max(deepest[0], deepest[1]), std::max(deepest[2], deepest[3]));
    farDepth = std::max(nearDepth, static_cast<double>(most));
    return true;
}

void GXSliceBounds(const float* const points, const unsigned long count, const double axes[3][3],
                   const double* const sliceLow, const double* const sliceHigh,
                   const unsigned slices, double least[][3], double most[][3], bool* const held)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const unsigned used = std::min(slices, kGXMaxCascades);
    for (unsigned c = 0; c < used; ++c) {
        for (int a = 0; a < 3; ++a) {
            least[c][a] = kInfinity;
            most[c][a] = -kInfinity;
        }
        held[c] = false;
    }
    // Each point is filed under the set of slices holding it (most points lie in one slice, a
    // few in two), and the bounds are kept per set: a point widens one set's bounds rather than
    // every slice's, and the sets' bounds widen the slices' at the end. Minima and maxima do not
    // depend on the order they are taken in; a bound takes a value only when it is smaller
    // (larger), so a projection that is not a number is never taken.
    const unsigned sets = 1u << used;
    double setLeast[1u << kGXMaxCascades][3];
    double setMost[1u << kGXMaxCascades][3];
    bool setHeld[1u << kGXMaxCascades] = {};
    for (unsigned k = 0; k < sets; ++k)
        for (int a = 0; a < 3; ++a) {
            setLeast[k][a] = kInfinity;
            setMost[k][a] = -kInfinity;
        }
    // Neighbouring points mostly lie in the same set, so the bounds of the current stretch of
    // one set are kept apart and widen the set's at the stretch's end: the running bounds stay in
    // registers instead of going through memory for every point. A stretch's least (most) is
    // taken only when smaller (larger), so the first of equal values is kept, as point by point.
    unsigned current = 0;
    bool any = false;
    double low[3] = {kInfinity, kInfinity, kInfinity};
    double high[3] = {-kInfinity, -kInfinity, -kInfinity};
    const auto closeStretch = [&] {
        if (!any)
            return;
        setHeld[current] = true;
        for (int a = 0; a < 3; ++a) {
            setLeast[current][a] = low[a] < setLeast[current][a] ? low[a] : setLeast[current][a];
            setMost[current][a] = setMost[current][a] < high[a] ? high[a] : setMost[current][a];
            low[a] = kInfinity;
            high[a] = -kInfinity;
        }
    };
    // The set of slices holding a depth stays the same up to the nearest slice ends around it:
    // a depth at or above `from`, above `after`, at or below `to` and below `before` has the set
    // of the last depth that was compared with every slice's ends. A depth that is not a number
    // lies in no slice and leaves no such range.
    double from = kInfinity;
    double after = kInfinity;
    double to = -kInfinity;
    double before = -kInfinity;
    for (unsigned long i = 0; i < count; ++i) {
        const double P[3] = {points[i * 3], points[i * 3 + 1], points[i * 3 + 2]};
        const double z = P[2];
        if (!(z >= from && z > after && z <= to && z < before)) {
            // Both ends are compared for every slice (no early out), so that the set is found
            // without branches.
            unsigned set = 0;
            from = after = -kInfinity;
            to = before = kInfinity;
            for (unsigned c = 0; c < used; ++c) {
                const double low = sliceLow[c];
                const double high = sliceHigh[c];
                set |= (static_cast<unsigned>(z >= low) & static_cast<unsigned>(z <= high)) << c;
                from = low <= z && from < low ? low : from;
                before = z < low && low < before ? low : before;
                after = high < z && after < high ? high : after;
                to = z <= high && high < to ? high : to;
            }
            if (std::isnan(z))
                from = kInfinity;
            if (set != current || !any) {
                closeStretch();
                current = set;
                any = true;
            }
        }
        for (int a = 0; a < 3; ++a) {
            const double on = axes[a][0] * P[0] + axes[a][1] * P[1] + axes[a][2] * P[2];
            low[a] = on < low[a] ? on : low[a];
            high[a] = high[a] < on ? on : high[a];
        }
    }
    closeStretch();
    for (unsigned k = 1; k < sets; ++k) {
        if (!setHeld[k])
            continue;
        for (unsigned c = 0; c < used; ++c) {
            if ((k >> c & 1) == 0)
                continue;
            held[c] = true;
            for (int a = 0; a < 3; ++a) {
                least[c][a] = setLeast[k][a] < least[c][a] ? setLeast[k][a] : least[c][a];
                most[c][a] = most[c][a] < setMost[k][a] ? setMost[k][a] : most[c][a];
            }
        }
    }
}

void GXCascadeSplits(const double nearDepth, const double farDepth, const unsigned count,
                     double* const splits)
{
    for (unsigned i = 0; i <= count; ++i) {
        const double share = static_cast<double>(i) / count;
        splits[i] = 0.75 * nearDepth * std::pow(farDepth / nearDepth, share) +
                    0.25 * (nearDepth + (farDepth - nearDepth) * share);
    }
}

double GXHoldMapSize(const double extent, double& held)
{
    const double e = extent + 3.0;
    const double step = std::max(std::exp2(std::floor(std::log2(e))) / 4.0, 0.25);
    const double needed = (std::ceil(e / step) + 1.0) * step;
    if (held < needed || held > needed + 2.0 * step)
        held = needed;
    return held;
}

double GXSnapCentre(const double middle, const double origin, const double texel)
{
    if (!(texel > 0.0))
        return middle;
    return origin + std::round((middle - origin) / texel) * texel;
}

void GXRaiseSun(const double in[3], double out[3])
{
    const double horizontal = std::sqrt(in[0] * in[0] + in[1] * in[1]);
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    if (std::atan2(-in[2], horizontal) >= 30.0 * 3.14159265358979323846 / 180.0)
        return;
    const double scale =
        horizontal > 1e-12 ? std::cos(30.0 * 3.14159265358979323846 / 180.0) / horizontal : 0.0;
    out[0] = in[0] * scale;
    out[1] = in[1] * scale;
    out[2] = -0.5;
}

void GXSunMotion::Aim(const double given[3], const uint64_t now, double shown[3])
{
    const bool changed = !mAny || given[0] != mTo[0] || given[1] != mTo[1] || given[2] != mTo[2];
    if (changed) {
        const double cosine = mShown[0] * given[0] + mShown[1] * given[1] + mShown[2] * given[2];
        for (int i = 0; i < 3; ++i) {
            mFrom[i] = mShown[i];
            mTo[i] = given[i];
        }
        if (!mAny || cosine < 0.94) {
            for (int i = 0; i < 3; ++i)
                mFrom[i] = given[i];
            mStepLength = 250;
        } else {
            mStepLength = std::clamp<uint64_t>(now > mStepAt ? now - mStepAt : 0, 250, 5000);
        }
        mStepAt = now;
        mAny = true;
    }
    const double share = std::min(static_cast<double>(now > mStepAt ? now - mStepAt : 0) /
                                      static_cast<double>(mStepLength),
                                  1.0);
    for (int i = 0; i < 3; ++i)
        mShown[i] = mFrom[i] + (mTo[i] - mFrom[i]) * share;
    Normalise(mShown);
    for (int i = 0; i < 3; ++i)
        shown[i] = mShown[i];
}
