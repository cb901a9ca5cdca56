#include <gtest/gtest.h>

#include "GEPhysicalModel.h"
#include "GERasterizer.h"
#include "GETestModels.h"

namespace {

GETransformation At(float x, float y, float z)
{
    GETransformation t;
    t.m[0][3] = x;
    t.m[1][3] = y;
    t.m[2][3] = z;
    return t;
}

// A 640 x 480 view from the origin along +y, near 1, far 100, a right-angle field of view; the
// orthographic view is 40 wide and 30 high.
GEViewport View()
{
    return GEViewport(GERectangle::FromEdges(0, 0, 640, 480),
                      GERectangle::FromEdges(-20, -20, 20, 20), GETransformation(), 1.0f, 100.0f,
                      1.5707964f);
}

class GERasterizerModelQueriesTest : public ::testing::Test
{
protected:
    void TearDown() override { mModel->Dereference(); }
    void SetFlags(unsigned char value)
    {
        for (unsigned char& flag : mModel->mClipFlags)
            flag = value;
    }

    GEModel* mModel = GEMakeBox("box", GE3DPoint(-1, -1, -1), GE3DPoint(1, 1, 1));
    GEViewport mView = View();
};

TEST_F(GERasterizerModelQueriesTest, PixelSizeShrinksWithDistanceOnlyInPerspective)
{
    const float near = GERasterizer::GetPixelSize(mModel, &mView, At(0, 10, 0), 1.0f, false);
    const float far = GERasterizer::GetPixelSize(mModel, &mView, At(0, 20, 0), 1.0f, false);
    EXPECT_GT(near, 0.0f);
    EXPECT_NEAR(far, near / 2, near * 1e-5f);
    EXPECT_NEAR(GERasterizer::GetPixelSize(mModel, &mView, At(0, 10, 0), 2.0f, false), 2 * near,
                near * 1e-5f);
    const float ortho = GERasterizer::GetPixelSize(mModel, &mView, At(0, 10, 0), 1.0f, true);
    EXPECT_GT(ortho, 0.0f);
    EXPECT_FLOAT_EQ(GERasterizer::GetPixelSize(mModel, &mView, At(3, 60, 2), 1.0f, true), ortho);
    // A sphere straight beside the camera projects to nothing.
    EXPECT_EQ(GERasterizer::GetPixelSize(mModel, &mView, At(5, 0, 0), 1.0f, false), 0.0f);
    // A negative projected size counts as two half widths.
    EXPECT_FLOAT_EQ(GERasterizer::GetPixelSize(mModel, &mView, At(0, 10, 0), -1.0f, false),
                    2 * mView.mHalfWidth);
}

TEST_F(GERasterizerModelQueriesTest, APhysicalModelMeasuresAsItsModelPlacedAndScaled)
{
    for (const float scale : {1.0f, 3.0f}) {
        const GEPhysicalModel placed(mModel, At(2, 30, -1), scale);
        for (const bool orthographic : {false, true})
            EXPECT_NEAR(
                GERasterizer::GetPixelSize(placed, mView, orthographic),
                GERasterizer::GetPixelSize(mModel, &mView, At(2, 30, -1), scale, orthographic),
                1e-3f)
                << scale << " " << orthographic;
    }
}

TEST_F(GERasterizerModelQueriesTest, PerspectiveVisibilitySetsTheFlagsOfTheSidesCrossed)
{
    struct Case
    {
        const char* what;
        GETransformation at;
        bool visible;
        bool clipped;
        unsigned char flags[6]; // near, far, top, bottom, left, right
    };
    const Case cases[] = {
        {"wholly inside", At(0, 50, 0), true, false, {0, 0, 0, 0, 0, 0}},
        {"across the near plane", At(0, 1.7f, 0), true, true, {1, 0, 0, 0, 0, 0}},
        {"across the far plane", At(0, 100, 0), true, true, {0, 1, 0, 0, 0, 0}},
        {"across the left side", At(-20, 20, 0), true, true, {0, 0, 0, 0, 1, 0}},
        {"behind the camera", At(0, -10, 0), false, false, {7, 7, 7, 7, 7, 7}},
        {"beyond the far plane", At(0, 200, 0), false, false, {7, 7, 7, 7, 7, 7}},
        {"far out to the right", At(80, 20, 0), false, false, {7, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SetFlags(7);
        bool visible = !c.visible;
        bool clipped = !c.clipped;
        // At half size the box's sphere has a radius of 0.87.
        GERasterizer::IsPerspectiveModelVisible(mModel, 0.5f, &mView, c.at, visible, clipped);
        EXPECT_EQ(visible, c.visible) << c.what;
        EXPECT_EQ(clipped, c.clipped) << c.what;
        for (int flag = 0; flag < 6; ++flag)
            EXPECT_EQ(mModel->mClipFlags[flag], c.flags[flag]) << c.what << " flag " << flag;
    }
}

TEST_F(GERasterizerModelQueriesTest, OrthographicVisibilityStopsAtTheFirstFailedAxis)
{
    struct Case
    {
        const char* what;
        GETransformation at;
        bool visible;
        bool clipped;
        unsigned char flags[6]; // near, far, top, bottom, left, right
    };
    const Case cases[] = {
        {"wholly inside", At(0, 50, 0), true, false, {0, 0, 0, 0, 0, 0}},
        {"across the right edge", At(20, 50, 0), true, true, {0, 0, 0, 0, 0, 1}},
        {"across the top", At(0, 50, 15), true, true, {0, 0, 1, 0, 0, 0}},
        // Wholly nearer than the near distance: no flag is touched.
        {"nearer than near", At(0, -5, 0), false, false, {7, 7, 7, 7, 7, 7}},
        // Forward passes, x fails: the forward flags are set, the others stay.
        {"left of the view, across near", At(-40, 1, 0), false, false, {1, 0, 7, 7, 7, 7}},
        {"below the view", At(0, 50, -40), false, false, {0, 0, 7, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        SetFlags(7);
        bool visible = !c.visible;
        bool clipped = !c.clipped;
        GERasterizer::IsOrthographicModelVisible(mModel, &mView, c.at, visible, clipped);
        EXPECT_EQ(visible, c.visible) << c.what;
        EXPECT_EQ(clipped, c.clipped) << c.what;
        for (int flag = 0; flag < 6; ++flag)
            EXPECT_EQ(mModel->mClipFlags[flag], c.flags[flag]) << c.what << " flag " << flag;
    }
}

} // namespace
