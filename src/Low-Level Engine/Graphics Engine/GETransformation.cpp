/*
 * Builds, combines and applies 4 × 4 matrices that act on column vectors: the upper left 3 × 3
 * block turns and scales, and column 3 holds the position. Orientations are products of
 * single-axis blocks, computed in double and written into the matrix as float. Rotate, Revolve and
 * Scale make a second matrix and multiply it in through Apply, where the order of the factors
 * decides whether the position moves too. The products, the inverse and the applied points are
 * built in locals before they are stored, so an output may be the object it is computed from.
 */
#include "GETransformation.h"

#include <cmath>

#include "FSFile.h"
#include "GE3DLine.h"
#include "GE3DPlane.h"
#include "GEConstants.h"
#include "GEOrientation.h"

namespace {

// A 3 × 3 rotation block.
struct Block
{
    // Kept in double, so that a product of three blocks is rounded to float only once, in
    // SetBlock.
    double r[3][3];
};

// The product a · b: applied to a vector, b acts first and a second.
Block Multiply(const Block& a, const Block& b)
{
    Block out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            out.r[row][column] = a.r[row][0] * b.r[0][column] + a.r[row][1] * b.r[1][column] +
                                 a.r[row][2] * b.r[2][column];
        }
    }
    return out;
}

// A turn about z that takes the x axis towards y.
Block Yaw(float angle)
{
    const double c = UMCos(angle), s = GESin(angle);
    return Block{{{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}}};
}

// A turn about x that takes the y axis towards z.
Block Pitch(float angle)
{
    const double c = UMCos(angle), s = GESin(angle);
    return Block{{{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}}};
}

// A turn about y that takes the x axis towards z, so its minus sign stands in the top row.
Block Roll(float angle)
{
    const double c = UMCos(angle), s = GESin(angle);
    return Block{{{c, 0.0, -s}, {0.0, 1.0, 0.0}, {s, 0.0, c}}};
}

// Writes only the 3 × 3 block; the position and the bottom row keep their values.
void SetBlock(GETransformation& t, const Block& block)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            t.m[row][column] = static_cast<float>(block.r[row][column]);
    }
}

// A matrix with the given rotation block and no position.
GETransformation Rotation(const Block& block)
{
    GETransformation t;
    SetBlock(t, block);
    return t;
}

} // namespace

GETransformation::GETransformation(const float matrix[4][4])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            m[row][column] = matrix[row][column];
    }
}

// Compares exactly, without a tolerance: matrices that differ by one rounding step are unequal.
bool GETransformation::operator==(const GETransformation& other) const
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (m[row][column] != other.m[row][column])
                return false;
        }
    }
    return true;
}

// Compares the position only; the rotation block plays no part.
bool GETransformation::operator==(const GE3DPoint& point) const
{
    return GetPosition() == point;
}

GE3DPoint GETransformation::GetPosition() const
{
    return GE3DPoint(m[0][3], m[1][3], m[2][3]);
}

void GETransformation::GetPosition(GE3DPoint& out) const
{
    out = GetPosition();
}

void GETransformation::SetPosition(const GE3DPoint& point)
{
    m[0][3] = point.x;
    m[1][3] = point.y;
    m[2][3] = point.z;
}

// The vector is added as it is, without being turned by the block, so the move is along the outer
// axes and not the object's own.
void GETransformation::Translate(const GEVector& vector)
{
    m[0][3] += vector.x;
    m[1][3] += vector.y;
    m[2][3] += vector.z;
}

double GETransformation::DistanceTo(const GE3DPoint& point) const
{
    return GetPosition().DistanceTo(point);
}

double GETransformation::DistanceTo(const GETransformation& other) const
{
    return GetPosition().DistanceTo(other.GetPosition());
}

double GETransformation::DistanceSquaredTo(const GE3DPoint& point) const
{
    return GetPosition().DistanceToSquared(point);
}

double GETransformation::DistanceSquaredTo(const GETransformation& other) const
{
    return GetPosition().DistanceToSquared(other.GetPosition());
}

// Column 0 is where the x axis ends up; the result is the direction of that axis in the xy plane.
double GETransformation::GetYaw() const
{
    return UMArcTan2(m[1][0], m[0][0]);
}

double GETransformation::GetPitch() const
{
    // arccos(-x) - pi/2 equals arcsin(x), and a yaw-pitch-roll product has the sine of its pitch
    // in m[2][1]. For 0.5 there: 2.0944 - 1.5708 = 0.5236.
    return UMArcCos(-m[2][1]) - 1.5707963705062866;
}

double GETransformation::GetRoll() const
{
    return UMArcTan2(m[2][0], m[0][0]);
}

void GETransformation::ConvertToOrientation(GEOrientation& orientation) const
{
    orientation = GEOrientation(static_cast<float>(GetYaw()), static_cast<float>(GetPitch()),
                                static_cast<float>(GetRoll()));
}

// The letters give the factors from left to right, here yaw · pitch · roll, so a vector is rolled
// first and yawed last. The five other orders below work the same way. The old block is replaced,
// any scale in it included, while the position stays.
void GETransformation::SetOrientationYPR(float yaw, float pitch, float roll)
{
    SetBlock(*this, Multiply(Multiply(Yaw(yaw), Pitch(pitch)), Roll(roll)));
}

void GETransformation::SetOrientationYRP(float yaw, float pitch, float roll)
{
    SetBlock(*this, Multiply(Multiply(Yaw(yaw), Roll(roll)), Pitch(pitch)));
}

void GETransformation::SetOrientationPYR(float yaw, float pitch, float roll)
{
    SetBlock(*this, Multiply(Multiply(Pitch(pitch), Yaw(yaw)), Roll(roll)));
}

void GETransformation::SetOrientationPRY(float yaw, float pitch, float roll)
{
    SetBlock(*this, Multiply(Multiply(Pitch(pitch), Roll(roll)), Yaw(yaw)));
}

void GETransformation::SetOrientationRYP(float yaw, float pitch, float roll)
{
    SetBlock(*this, Multiply(Multiply(Roll(roll), Yaw(yaw)), Pitch(pitch)));
}

void GETransformation::SetOrientationRPY(float yaw, float pitch, float roll)
{
    SetBlock(*this, Multiply(Multiply(Roll(roll), Pitch(pitch)), Yaw(yaw)));
}

void GETransformation::SetOrientationYPR(const GEOrientation& o)
{
    SetOrientationYPR(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::SetOrientationYRP(const GEOrientation& o)
{
    SetOrientationYRP(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::SetOrientationPYR(const GEOrientation& o)
{
    SetOrientationPYR(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::SetOrientationPRY(const GEOrientation& o)
{
    SetOrientationPRY(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::SetOrientationRYP(const GEOrientation& o)
{
    SetOrientationRYP(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::SetOrientationRPY(const GEOrientation& o)
{
    SetOrientationRPY(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::ZeroOrientation()
{
    SetScale(1.0f);
}

void GETransformation::ZeroOrientation(GETransformation& out) const
{
    out = GETransformation();
    out.SetPosition(GetPosition());
}

// Replaces the rotation with a plain scale and resets the bottom row, but keeps the position;
// Scale below multiplies into the existing matrix instead.
void GETransformation::SetScale(float sx, float sy, float sz)
{
    SetBlock(*this, Block{{{sx, 0.0, 0.0}, {0.0, sy, 0.0}, {0.0, 0.0, sz}}});
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

void GETransformation::MakeIdentity()
{
    *this = GETransformation();
}

// Makes the columns side, forward and up, so the local y axis points at the target. The eye serves
// only to find the direction: the position is that of the identity, and a caller who wants the eye
// there sets it afterwards.
void GETransformation::MakeLookAtTransform(const GE3DPoint& eye, const GE3DPoint& target)
{
    GEVector forward;
    eye.ComputeVectorTo(target, forward);
    forward.Normalize();
    MakeIdentity();
    if (std::fabs(forward.x) <= kGEEpsilon && std::fabs(forward.y) <= kGEEpsilon) {
        // Straight up or down: forward along ±z, up along ∓y.
        m[1][1] = 0.0f;
        m[2][2] = 0.0f;
        m[1][2] = forward.z < 0.0f ? 1.0f : -1.0f;
        m[2][1] = forward.z < 0.0f ? -1.0f : 1.0f;
        return;
    }
    // Directions with both x and y within kGEEpsilon have returned above, so the divisions by this
    // length do not meet zero.
    const double across = std::sqrt(static_cast<double>(forward.x) * forward.x +
                                    static_cast<double>(forward.y) * forward.y);
    // Forward's horizontal part turned by a quarter, hence level and at right angles to it:
    // forward (0.6, 0.8, 0) gives side (0.8, -0.6, 0).
    const GEVector side(static_cast<float>(forward.y / across),
                        static_cast<float>(-forward.x / across), 0.0f);
    GEVector up;
    side.CrossProduct(forward, up);
    up.Normalize();
    const GEVector* const columns[3] = {&side, &forward, &up};
    for (int column = 0; column < 3; ++column) {
        m[0][column] = columns[column]->x;
        m[1][column] = columns[column]->y;
        m[2][column] = columns[column]->z;
    }
}

// Takes the scale out by bringing each column of the block to length 1: (0, 3, 4) has length 5 and
// becomes (0, 0.6, 0.8). The columns are not made perpendicular to each other, and the position is
// left alone.
void GETransformation::Normalize()
{
    for (int column = 0; column < 3; ++column) {
        const double length = std::sqrt(static_cast<double>(m[0][column]) * m[0][column] +
                                        static_cast<double>(m[1][column]) * m[1][column] +
                                        static_cast<double>(m[2][column]) * m[2][column]);
        if (length == 0.0)
            continue; // a column of length zero stays zero
        const double scale = 1.0 / length;
        for (int row = 0; row < 3; ++row)
            m[row][column] = static_cast<float>(m[row][column] * scale);
    }
}

// The product this · other, so other acts first. This matrix's own bottom row is taken as 0, 0, 0,
// 1 and not read; the result gets the bottom row of other.
void GETransformation::Apply(const GETransformation& other, GETransformation& out) const
{
    GETransformation product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = static_cast<double>(m[row][0]) * other.m[0][column] +
                         static_cast<double>(m[row][1]) * other.m[1][column] +
                         static_cast<double>(m[row][2]) * other.m[2][column];
            // The new position is other's position turned by this block plus this position: with a
            // quarter turn of yaw and position (0, 0, 5), other's (1, 0, 0) becomes (0, 1, 5).
            if (column == 3)
                sum += m[row][3];
            product.m[row][column] = static_cast<float>(sum);
        }
    }
    for (int column = 0; column < 4; ++column)
        product.m[3][column] = other.m[3][column];
    out = product;
}

void GETransformation::Rotate(float yaw, float pitch, float roll)
{
    GETransformation r;
    r.SetOrientationYPR(yaw, pitch, roll);
    // The turn is the left factor, so it goes around the outer origin and carries the position
    // along: an object at (1, 0, 0) yawed by a quarter turn ends at (0, 1, 0).
    r.Apply(*this, *this);
}

void GETransformation::Rotate(const GEOrientation& o)
{
    Rotate(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::Revolve(float yaw, float pitch, float roll)
{
    GETransformation r;
    r.SetOrientationYPR(yaw, pitch, roll);
    // The turn is the right factor, so the object turns about its own axes and its position stays
    // where it was.
    Apply(r, *this);
}

void GETransformation::Revolve(const GEOrientation& o)
{
    Revolve(o.mYaw, o.mPitch, o.mRoll);
}

void GETransformation::Scale(float sx, float sy, float sz)
{
    // As the left factor, the scale acts on the position too: (1, 2, 3) scaled by 2 on each axis
    // moves to (2, 4, 6).
    Rotation(Block{{{sx, 0.0, 0.0}, {0.0, sy, 0.0}, {0.0, 0.0, sz}}}).Apply(*this, *this);
}

void GETransformation::Apply(const GE3DPoint& point, GE3DPoint& out) const
{
    // Collected first, because out may be the point itself and each row needs the old x, y and z.
    float result[3];
    for (int row = 0; row < 3; ++row) {
        result[row] = static_cast<float>(static_cast<double>(m[row][0]) * point.x +
                                         static_cast<double>(m[row][1]) * point.y +
                                         static_cast<double>(m[row][2]) * point.z + m[row][3]);
    }
    out = GE3DPoint(result[0], result[1], result[2]);
}

// Leaves the position out, since a direction does not change when the object is moved; a scale in
// the block does change its length.
void GETransformation::Apply(const GEVector& vector, GEVector& out) const
{
    float result[3];
    for (int row = 0; row < 3; ++row) {
        result[row] = static_cast<float>(static_cast<double>(m[row][0]) * vector.x +
                                         static_cast<double>(m[row][1]) * vector.y +
                                         static_cast<double>(m[row][2]) * vector.z);
    }
    out = GEVector(result[0], result[1], result[2]);
}

void GETransformation::Apply(const GE3DLine& line, GE3DLine& out) const
{
    GE3DLine result;
    Apply(line.mStart, result.mStart);
    Apply(line.mDirection, result.mDirection);
    out = result;
}

void GETransformation::Apply(const GE3DPlane& plane, GE3DPlane& out) const
{
    GE3DPlane result;
    Apply(plane.mPoint, result.mPoint);
    Apply(plane.mNormal, result.mNormal);
    out = result;
}

// Takes the transpose of the block as its inverse, which holds only while the columns have length
// 1 and are perpendicular. A matrix that carries a scale does not get its inverse here.
void GETransformation::MakeInverse(GETransformation& out) const
{
    GETransformation inverse;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            inverse.m[row][column] = m[column][row];
    }
    for (int row = 0; row < 3; ++row) {
        // The position is turned back by the transposed block and negated: a quarter turn of yaw
        // at (1, 0, 0) gives (0, 1, 0), which brings that point back to the origin.
        inverse.m[row][3] = static_cast<float>(-(static_cast<double>(inverse.m[row][0]) * m[0][3] +
                                                 static_cast<double>(inverse.m[row][1]) * m[1][3] +
                                                 static_cast<double>(inverse.m[row][2]) * m[2][3]));
    }
    out = inverse;
}

// Reads 16 floats row by row, the order in which Save writes them. The first failure ends the
// load; values read before it stay in the matrix, and the file is not moved back here.
ESResult GETransformation::Load(FSFile& file)
{
    for (auto& row : m) {
        for (float& value : row) {
            const ESResult result = file.Read(value);
            if (result != keseOK)
                return result;
        }
    }
    return keseOK;
}

ESResult GETransformation::Save(FSFile& file) const
{
    for (const auto& row : m) {
        for (const float value : row) {
            const ESResult result = file.Write(value);
            if (result != keseOK)
                return result;
        }
    }
    return keseOK;
}
