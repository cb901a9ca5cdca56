#include "GEQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GETransformation.h"

namespace {

TEST(GEQuaternion, YawQuaternionAndBack)
{
    GETransformation t;
    t.SetOrientationYPR(1.0f, 0.0f, 0.0f);
    GEQuaternion q;
    q.ConvertFrom(t);
    EXPECT_NEAR(q.x, 0.0f, 1e-6);
    EXPECT_NEAR(q.y, 0.0f, 1e-6);
    EXPECT_NEAR(q.z, std::sin(0.5), 1e-3);
    EXPECT_NEAR(q.w, std::cos(0.5), 1e-3);
    GETransformation back;
    q.ConvertTo(back);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(back.m[r][c], t.m[r][c], 1e-5);
    }
}

TEST(GEQuaternion, ConvertFromANegativeTraceMatrix)
{
    GETransformation t;
    t.SetOrientationYPR(3.0f, 0.0f, 0.0f); // trace 1 + 2 cos 3 < 0
    GEQuaternion q;
    q.ConvertFrom(t);
    GETransformation back;
    q.ConvertTo(back);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(back.m[r][c], t.m[r][c], 1e-5);
    }
}

TEST(GEQuaternion, SlerpOfIdenticalQuaternionsIsLinear)
{
    const GEQuaternion q(0.0f, 0.0f, 0.38268343f, 0.9238795f);
    GEQuaternion out;
    q.Slerp(q, 0.3f, out);
    EXPECT_FLOAT_EQ(out.z, q.z);
    EXPECT_FLOAT_EQ(out.w, q.w);
}

TEST(GEQuaternion, SlerpTakesTheShorterWayHalfway)
{
    const GEQuaternion identity;
    const GEQuaternion half(0.0f, 0.0f, 0.70710677f, 0.70710677f); // 90° about z
    GEQuaternion out;
    identity.Slerp(half, 0.5f, out);
    EXPECT_NEAR(out.z, 0.38268343f, 1e-3);
    EXPECT_NEAR(out.w, 0.9238795f, 1e-3);
    // The same rotation with all signs flipped interpolates the same way.
    identity.Slerp(GEQuaternion(0.0f, 0.0f, -0.70710677f, -0.70710677f), 0.5f, out);
    EXPECT_NEAR(out.z, 0.38268343f, 1e-3);
}

} // namespace
