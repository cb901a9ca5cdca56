/*
 * Turns pairs of points or tiles into headings in radians, headings into one of eight directions,
 * and a direction back into a moved point. The variants for points, tiles and units share
 * VHGetHeading, so they agree on zero and sign.
 */
#include "VHUUHeadings.h"

#include <cmath>

#include "UMFastMath.h"
#include "VHSimulationHost.h"
#include "VHUUTileGeometry.h"
#include "VHUnit.h"

namespace {

constexpr double kEighthPi = kUMPi / 8.0;
constexpr double kFourOverPi = 4.0 / kUMPi;
constexpr float kShortVector = 0.0001f;

} // namespace

// Zero points along +y and angles grow towards -x: from (0, 0) to (-1, 0) is a quarter turn.
float VHGetHeading(float ax, float ay, float bx, float by)
{
    return static_cast<float>(UMArcTan2(-(bx - ax), by - ay));
}

float VHGetAngleFromNorth(const GE3DPoint* a, const GE3DPoint* b)
{
    const float dx = a->x - b->x;
    const float dy = a->y - b->y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Nearly equal points count as a quarter turn, which avoids dividing by zero.
    const float cosine = length < kShortVector ? 0.0f : dy / length;
    return static_cast<float>(UMArcCos(cosine < -1.0f ? -1.0f : cosine > 1.0f ? 1.0f : cosine));
}

float VHGetHeadingBetween(const GE3DPoint* a, const GE3DPoint* b)
{
    return VHGetHeading(a->x, a->y, b->x, b->y);
}

float VHGetSeaHeading(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return VHGetHeading(static_cast<float>(a.mX), static_cast<float>(a.mY),
                        static_cast<float>(b.mX), static_cast<float>(b.mY));
}

float VHGetUnitAngle(const VHUnit* a, const VHUnit* b)
{
    return VHGetHeading(static_cast<float>(a->mTileX), static_cast<float>(a->mTileY),
                        static_cast<float>(b->mTileX), static_cast<float>(b->mTileY));
}

long VHDirectionOfHeading(float heading)
{
    const double a = heading;
    if (a > kEighthPi)
        return static_cast<long>((a - kEighthPi) * kFourOverPi);
    if (a < -kEighthPi) {
        // The negative side starts at 5: minus a quarter turn gives 6.5, so 6. Minus a half turn
        // gives 8.5, so 8, which becomes 3, the same direction as plus a half turn.
        const long t = static_cast<long>((a + kEighthPi) * -kFourOverPi + 5.0);
        return t >= 8 ? 3 : t;
    }
    return 4;
}

long VHGetDirectionTo(const VHUnit* a, const VHUnit* b)
{
    return VHDirectionOfHeading(VHGetUnitAngle(a, b));
}

float VHJitterHeading(float heading, float low, float high)
{
    // Equal bounds draw no random number, so the simulation's sequence does not advance.
    const float r = low == high ? low : VHSimulation().GetRandom(low, high);
    // r is a percentage of a full turn: 5 adds about 0.314, so heading 3.0 becomes 3.314 and wraps
    // to about -2.969.
    double v = static_cast<double>(heading) + static_cast<double>(r) * 0.01 * kUMTwoPi;
    if (v > kUMTwoPi)
        v = std::fmod(v, kUMTwoPi);
    if (v > kUMPi)
        v -= kUMTwoPi;
    else if (v < -kUMPi)
        v += kUMTwoPi;
    return static_cast<float>(v);
}

void VHMoveInDirection(const GE2DPoint& from, GE2DPoint& to, long direction, long distance)
{
    const long tileX = VHFloorToTile(from.x);
    const long tileY = VHFloorToTile(from.y);
    // The offset inside the tile is kept: 10.25 moved to tile 13 becomes 13.25.
    const float fractionX = from.x - static_cast<float>(tileX);
    const float fractionY = from.y - static_cast<float>(tileY);
    long x = tileX;
    long y = tileY;
    VHGetTileInDirection(tileX, tileY, &x, &y, direction, distance);
    to.x = static_cast<float>(x) + fractionX;
    to.y = static_cast<float>(y) + fractionY;
}
