/*
 * Checks the matrix class GETransformation and the angle wrapping of GEOrientation. The axes are
 * in the first three columns of m and the position is in the fourth, so ExpectRows compares only
 * the 3 x 3 part and the tests look at the position apart. Most comparisons allow a small
 * tolerance for rounding; values that must be carried over untouched are compared exactly.
 */
#include "GETransformation.h"

#include <gtest/gtest.h>

#include "GE3DPoint.h"
#include "GEOrientation.h"
#include "GETestFiles.h"
#include "GEVector.h"

namespace {

// A quarter turn in radians.
constexpr float kQuarter = 1.5707964f;

void ExpectRows(const GETransformation& t, const float rows[3][3], float tolerance = 1e-6f)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(t.m[r][c], rows[r][c], tolerance) << r << "," << c;
    }
}

GETransformation At(float x, float y, float z)
{
    GETransformation t;
    t.SetPosition(GE3DPoint(x, y, z));
    return t;
}

TEST(GETransformation, IdentityHasNoAngles)
{
    const GETransformation t;
    EXPECT_EQ(t, GETransformation());
    EXPECT_EQ(t.m[3][3], 1.0f);
    EXPECT_EQ(t.GetYaw(), 0.0);
    EXPECT_NEAR(t.GetPitch(), 0.0, 1e-7);
    EXPECT_EQ(t.GetRoll(), 0.0);
}

struct AngleCase
{
    float mYaw;
    float mPitch;
};

class GETransformationAngles : public ::testing::TestWithParam<AngleCase>
{};

// Yaw and pitch are set one at a time, so each is read back without the other mixed in.
TEST_P(GETransformationAngles, OrientationReadsBack)
{
    const AngleCase& c = GetParam();
    GETransformation t;
    t.SetOrientationYPR(c.mYaw, 0.0f, 0.0f);
    EXPECT_NEAR(t.GetYaw(), c.mYaw, 1e-3);
    t.SetOrientationYPR(0.0f, c.mPitch, 0.0f);
    GEOrientation o;
    t.ConvertToOrientation(o);
    EXPECT_NEAR(o.mPitch, c.mPitch, 1e-3);
}

// Yaw stays within half a turn and pitch within a quarter turn either way, where the angles read
// back are the ones put in. Yaws of -2 and 3 lie beyond a quarter turn and so also check the
// quadrant.
INSTANTIATE_TEST_SUITE_P(Cases, GETransformationAngles,
                         ::testing::Values(AngleCase{0.3f, 0.2f}, AngleCase{-2.0f, -1.0f},
                                           AngleCase{3.0f, 1.2f}, AngleCase{-0.01f, 0.7f}));

TEST(GETransformation, PositiveYawTurnsForwardTowardsMinusX)
{
    GETransformation t;
    t.SetOrientationYPR(kQuarter, 0.0f, 0.0f);
    GEVector forward;
    t.Apply(GEVector(0, 1, 0), forward);
    EXPECT_NEAR(forward.x, -1.0f, 1e-6);
    // Looser than for x: near a quarter turn a small angle error shows in full in y, but only as
    // its square in x.
    EXPECT_NEAR(forward.y, 0.0f, 1e-3);
}

TEST(GETransformation, SettersKeepThePosition)
{
    GETransformation t = At(4, 5, 6);
    t.SetOrientationYPR(1.0f, 0.5f, 0.25f);
    // Setting an orientation replaces the one before and does not add to it, so zero angles bring
    // back the identity axes.
    t.SetOrientationPRY(0.0f, 0.0f, 0.0f);
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ExpectRows(t, identity);
    EXPECT_EQ(t.GetPosition(), GE3DPoint(4, 5, 6));
    t.SetScale(2.0f);
    const float doubled[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    ExpectRows(t, doubled);
    EXPECT_EQ(t.GetPosition(), GE3DPoint(4, 5, 6));
}

TEST(GETransformation, RotateTurnsThePositionRevolveDoesNot)
{
    GETransformation rotated = At(10, 0, 0);
    rotated.Rotate(kQuarter, 0.0f, 0.0f);
    // The turn takes (10, 0, 0) to (0, 10, 0). The distance of 10 multiplies any error in the
    // angle, hence the wide tolerance.
    EXPECT_NEAR(rotated.m[0][3], 0.0f, 1e-2);
    EXPECT_NEAR(rotated.m[1][3], 10.0f, 1e-4);
    GETransformation revolved = At(10, 0, 0);
    revolved.Revolve(kQuarter, 0.0f, 0.0f);
    EXPECT_EQ(revolved.GetPosition(), GE3DPoint(10, 0, 0));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(rotated.m[r][c], revolved.m[r][c]); // the same turn of the axes
    }
    GETransformation scaled = At(1, 2, 3);
    scaled.Scale(2, 2, 2);
    // Scale also multiplies the position, while SetScale above leaves it alone.
    EXPECT_EQ(scaled.GetPosition(), GE3DPoint(2, 4, 6));
}

struct LookAtCase
{
    GE3DPoint mTarget;
    float mRows[3][3];
};

// Column 1 of the rows is the direction to the target: (1, 0, 0) for the target on the x axis. The
// first two targets lie straight above and below, where z cannot serve as the up direction; there
// column 0 stays on x.
const LookAtCase kLookAtCases[] = {
    {GE3DPoint(0, 0, 5), {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {GE3DPoint(0, 0, -5), {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    {GE3DPoint(0, 5, 0), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {GE3DPoint(3, 0, 0), {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
};

class GETransformationLookAt : public ::testing::TestWithParam<LookAtCase>
{};

TEST_P(GETransformationLookAt, BuildsTheAxes)
{
    // A position away from the origin, to see that the call replaces it with the eye point.
    GETransformation t = At(7, 7, 7);
    t.MakeLookAtTransform(GE3DPoint(0, 0, 0), GetParam().mTarget);
    ExpectRows(t, GetParam().mRows);
    EXPECT_EQ(t.GetPosition(), GE3DPoint(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, GETransformationLookAt, ::testing::ValuesIn(kLookAtCases));

TEST(GETransformation, InverseBringsThePositionToTheOrigin)
{
    GETransformation t = At(3, -4, 5);
    t.SetOrientationYPR(0.7f, -0.3f, 1.1f);
    GETransformation inverse;
    t.MakeInverse(inverse);
    GE3DPoint back;
    // The inverse must undo the turn and the shift together, so the transformation's own position
    // comes back to the origin.
    inverse.Apply(GE3DPoint(3, -4, 5), back);
    EXPECT_NEAR(back.x, 0.0f, 1e-5);
    EXPECT_NEAR(back.y, 0.0f, 1e-5);
    EXPECT_NEAR(back.z, 0.0f, 1e-5);
    GETransformation product;
    t.Apply(inverse, product);
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ExpectRows(product, identity, 1e-5f);
}

TEST(GETransformation, SaveAndLoadAreBitForBit)
{
    GETransformation t = At(1.1f, -2.2f, 3.3f);
    t.SetOrientationRPY(0.1f, 0.2f, 0.3f);
    auto out = GENewWriteFile();
    ASSERT_EQ(t.Save(*out), keseOK);
    ASSERT_EQ(out->GetDataLength(), GETransformation::SizeOf());
    GETransformation back;
    ASSERT_EQ(back.Load(*GEReadFile(GEBytesOf(*out))), keseOK);
    EXPECT_EQ(back, t);
    std::vector<unsigned char> shorter = GEBytesOf(*out);
    // 30 bytes hold seven whole floats and half of the eighth, so the load fails part of the way
    // through.
    shorter.resize(30);
    GETransformation partial;
    EXPECT_NE(partial.Load(*GEReadFile(shorter)), keseOK);
    EXPECT_EQ(partial.m[0][0], t.m[0][0]); // the floats before the failure stay read
}

TEST(GEOrientation, NormalizeWrapsByWholeTurns)
{
    // Angles end up within half a turn either way: 7 loses one turn and becomes about 0.717, -7
    // gains one, and exactly half a turn stays as it is.
    GEOrientation o(7.0f, 3.1415927f, -7.0f);
    o.Normalize();
    EXPECT_EQ(o.mYaw, 7.0f - 6.2831855f);
    EXPECT_EQ(o.mPitch, 3.1415927f);
    EXPECT_EQ(o.mRoll, -7.0f + 6.2831855f);
    // One subtraction is not enough here: 20 is still about 7.43 after two turns and reaches about
    // 1.15 after three.
    GEOrientation far(20.0f, 0.0f, 0.0f);
    far.Normalize();
    EXPECT_NEAR(far.mYaw, 20.0f - 3 * 6.2831855f, 1e-5);
}

} // namespace
