/*
 * Checks what a viewport derives from its screen rectangle, view rectangle, camera and clipping
 * distances: scales, projection, local planes, and the world-space corners and planes of a screen
 * region. Setting a changed screen rectangle rebuilds the derived values, while setting an equal
 * one skips that work. The camera looks along its local +y with z up, so near and far distances
 * show up as y.
 */
#include "GEViewport.h"

#include <gtest/gtest.h>

namespace {

GERectangle Screen()
{
    return GERectangle::FromEdges(0, 0, 640, 480);
}

// The field of view is a right angle, so half of it is 45 degrees: the tangent gives a perspective
// scale of 1, and the side planes' normals have x components of about ±0.7071.
GEViewport Camera(const GETransformation& camera = GETransformation())
{
    return GEViewport(Screen(), GERectangle::FromEdges(0, 0, 40, 30), camera, 1.0f, 100.0f,
                      1.5707964f);
}

TEST(GEViewport, DefaultsComputeNothing)
{
    const GEViewport v;
    EXPECT_EQ(v.mNear, 1.0f);
    EXPECT_EQ(v.mFar, 10.0f);
    EXPECT_EQ(v.mLookVector, GEVector(0, 1, 0));
    EXPECT_EQ(v.mPerspectiveXScale, 0.0f);
    EXPECT_EQ(v.mMaximumDepth, 1.0f);
    // A left plane built from a view would have an x component, so this normal shows that no
    // planes were derived.
    EXPECT_EQ(v.mLocalPlanes[2].mNormal, GEVector(0, 0, 1));
}

TEST(GEViewport, ViewRectangleDerivesScalesAndPlanes)
{
    const GEViewport v = Camera();
    EXPECT_EQ(v.mHalfWidth, 320.0f);
    EXPECT_EQ(v.mHalfHeight, 240.0f);
    EXPECT_EQ(v.mCenterX, 320.0f);
    EXPECT_FLOAT_EQ(v.mAspect, 640.0f / 480.0f);
    EXPECT_NEAR(v.mPerspectiveXScale, 1.0f, 1e-3);
    EXPECT_EQ(v.mOrthographicXScale, 2.0f / 40.0f);
    EXPECT_EQ(v.mPerspectiveProjection.m[3][2], 1.0f);
    EXPECT_EQ(v.mLocalPlanes[0].mPoint, GE3DPoint(0, 1, 0));
    EXPECT_NEAR(v.mLocalPlanes[2].mNormal.x, 0.70710677f, 1e-3); // left
    EXPECT_NEAR(v.mLocalPlanes[3].mNormal.x, -0.70710677f, 1e-3);
}

TEST(GEViewport, SameRectangleRebuildsNothing)
{
    GEViewport v = Camera();
    // A marker no rebuild would produce: if it survives the call, the planes were not recomputed.
    v.mLocalPlanes[0].mPoint = GE3DPoint(9, 9, 9);
    v.SetViewRectangle(Screen());
    EXPECT_EQ(v.mLocalPlanes[0].mPoint, GE3DPoint(9, 9, 9));
    v.SetViewRectangle(GERectangle::FromEdges(0, 0, 320, 320));
    EXPECT_EQ(v.mLocalPlanes[0].mPoint, GE3DPoint(0, 1, 0));
    EXPECT_EQ(v.mAspect, 1.0f);
    // Top and bottom are both 5, so width / height would divide by zero.
    v.SetViewRectangle(GERectangle::FromEdges(0, 5, 320, 5));
    EXPECT_EQ(v.mAspect, 1.0f); // zero height
}

struct ClipCase
{
    bool mFront;
    float mDistance;
    float mNear;
    float mFar;
};

class GEViewportClipping : public ::testing::TestWithParam<ClipCase>
{};

// The distance being set wins and the other one gives way if the order would break.
TEST_P(GEViewportClipping, KeepsNearBeforeFar)
{
    GEViewport v; // near 1, far 10
    const ClipCase& c = GetParam();
    if (c.mFront)
        v.SetFrontClippingDistance(c.mDistance);
    else
        v.SetRearClippingDistance(c.mDistance);
    EXPECT_EQ(v.mNear, c.mNear);
    EXPECT_EQ(v.mFar, c.mFar);
}

// Rear 0.5 lies before near 1, so near drops to half of it, 0.25. Front 20 lies beyond far 10, so
// far moves to 20 + 1. The last two cases keep the order and leave the other distance alone.
INSTANTIATE_TEST_SUITE_P(Cases, GEViewportClipping,
                         ::testing::Values(ClipCase{false, 0.5f, 0.25f, 0.5f},
                                           ClipCase{true, 20.0f, 20.0f, 21.0f},
                                           ClipCase{true, 2.0f, 2.0f, 10.0f},
                                           ClipCase{false, 50.0f, 1.0f, 50.0f}));

TEST(GEViewport, OnePixelRectangleSpansTwoPixels)
{
    const GEViewport v = Camera();
    std::vector<GE3DPoint> one;
    // A rectangle one pixel wide and high is widened to two, so it gives the same eight points as
    // the next one.
    v.GetFrustrumWorldPoints(GERectangle::FromEdges(320, 240, 321, 241), one, false);
    std::vector<GE3DPoint> two;
    v.GetFrustrumWorldPoints(GERectangle::FromEdges(320, 240, 322, 242), two, false);
    ASSERT_EQ(one.size(), 8u);
    EXPECT_EQ(one, two);
    // Identity camera: forward is +y; the near points lie at y = near, the far ones at far.
    EXPECT_NEAR(one[0].y, 1.0f, 1e-5);
    EXPECT_NEAR(one[1].y, 100.0f, 1e-3);
    EXPECT_GT(one[2].x, one[0].x); // right of left
    EXPECT_GT(one[0].z, one[4].z); // top above bottom
    // The vector is appended to, not emptied.
    v.GetFrustrumWorldPoints(GERectangle::FromEdges(0, 0, 640, 480), one, true);
    EXPECT_EQ(one.size(), 16u);
    EXPECT_NEAR(one[8].x, -20.0f, 1e-4); // orthographic: half the 40-unit width
    EXPECT_NEAR(one[8].y, 1.0f, 1e-5);
}

// The plane normals point into the frustum, so an inside point passes all six tests. The camera is
// turned and moved off the origin so that a missing rotation or translation would show.
TEST(GEViewport, PointInsideTheFrustumIsAboveAllPlanes)
{
    GETransformation camera;
    camera.SetOrientationYPR(0.5f, -0.2f, 0.0f);
    camera.SetPosition(GE3DPoint(5, 5, 20));
    GEViewport v = Camera();
    v.SetCameraTransformation(camera);
    std::vector<GE3DPlane> planes;
    v.GetFrustrumWorldPlanes(GERectangle::FromEdges(100, 100, 500, 400), planes, false);
    ASSERT_EQ(planes.size(), 6u);
    GE3DPoint ahead;
    // 50 lies between near 1 and far 100, and the view centre (320, 240) lies inside the chosen
    // rectangle.
    camera.Apply(GE3DPoint(0, 50, 0), ahead); // straight ahead, inside
    GE3DPoint behind;
    camera.Apply(GE3DPoint(0, -5, 0), behind);
    for (const GE3DPlane& plane : planes)
        EXPECT_TRUE(plane.IsPointOnOrAbovePlane(ahead));
    // Plane 0 is the near plane, which a point behind the camera must fail.
    EXPECT_FALSE(planes[0].IsPointOnOrAbovePlane(behind));
    GEVector inverseOfLook;
    v.mWorldToCamera.Apply(v.mLookVector, inverseOfLook);
    EXPECT_NEAR(inverseOfLook.y, 1.0f, 1e-5);
}

} // namespace
