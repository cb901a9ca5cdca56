/*
 * Does 3D vector arithmetic and snaps directions to a table of unit vectors that can be saved as
 * 16-bit indices. The table's constructor fills it by projecting grid points on the six faces of a
 * cube onto the unit sphere, so it must have run before a lookup. A lookup goes the other way: it
 * finds the face a vector's ray hits, rounds the hit to a grid point and returns that entry's
 * address, which the index functions turn into a number and back.
 */
#include "GEVector.h"

#include <cmath>
#include <cstddef>

#include "ESVerify.h"
#include "FSFile.h"
#include "GEConstants.h"
#include "GEQuantizedVectorArray.h"
#include "GEValueFile.h"

GEVector::QuantizedVectorArray GEVector::sQuantizedVectorArray;
// Constant initialisation makes this vector valid before any dynamic initialiser runs, whereas the
// table above is filled by a constructor.
constinit const GEVector GEVector::sZeroVector(0.0f, 0.0f, 0.0f);

namespace {

// Maps grid index 0 to -1, 20 to 0 and 40 to 1 in steps of 0.05. GridIndex must stay its inverse,
// or lookups land on the wrong entry.
float GridCoordinate(int k)
{
    return static_cast<float>(k) * 0.05f - 1.0f;
}

// The grid index of a face coordinate in [-1, 1]: ((c + 1) / 2) × 40 to the nearest integer, ties
// to even.
int GridIndex(double c)
{
    return static_cast<int>(std::nearbyint((c + 1.0) * 0.5 * 40.0));
}

} // namespace

GEVector::QuantizedVectorArray::QuantizedVectorArray()
{
    for (int i = 0; i < kGridSize; ++i) {
        for (int j = 0; j < kGridSize; ++j) {
            const float ci = GridCoordinate(i);
            const float cj = GridCoordinate(j);
            GEVector faces[3] = {GEVector(-1.0f, ci, cj), GEVector(ci, -1.0f, cj),
                                 GEVector(ci, cj, -1.0f)};
            for (int face = 0; face < 3; ++face) {
                GEVector& v = faces[face];
                v.Normalize();
                mVectors[Index(i, face, j)] = v;
                // Negating the face's own component mirrors the entry to the opposite side, so
                // faces 0 to 2 are -x, -y, -z and faces 3 to 5 are +x, +y, +z. The length does not
                // change, so no second normalisation is needed.
                GEVector flipped = v;
                (face == 0 ? flipped.x : face == 1 ? flipped.y : flipped.z) *= -1.0f;
                mVectors[Index(i, face + 3, j)] = flipped;
            }
        }
    }
    const GEVector axes[kFaceCount] = {GEVector(-1, 0, 0), GEVector(0, -1, 0), GEVector(0, 0, -1),
                                       GEVector(1, 0, 0),  GEVector(0, 1, 0),  GEVector(0, 0, 1)};
    for (int face = 0; face < kFaceCount; ++face)
        mFacePlanes[face] =
            GE3DPlane(GE3DPoint(axes[face].x, axes[face].y, axes[face].z), axes[face]);
}

GEVector& GEVector::operator+=(const GEVector& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

GEVector& GEVector::operator-=(const GEVector& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

void GEVector::Add(const GEVector& v, GEVector& out) const
{
    out = GEVector(x + v.x, y + v.y, z + v.z);
}

void GEVector::Subtract(const GEVector& v, GEVector& out) const
{
    out = GEVector(x - v.x, y - v.y, z - v.z);
}

void GEVector::CrossProduct(const GEVector& v, GEVector& out) const
{
    // The product of two floats is exact in double, which keeps rounding low when the two products
    // nearly cancel. All components are computed before the assignment, so out may be this vector
    // or v.
    const double ax = x, ay = y, az = z;
    out = GEVector(static_cast<float>(ay * v.z - az * v.y), static_cast<float>(az * v.x - ax * v.z),
                   static_cast<float>(ax * v.y - ay * v.x));
}

double GEVector::DotProduct(const GEVector& v) const
{
    return static_cast<double>(x) * v.x + static_cast<double>(y) * v.y +
           static_cast<double>(z) * v.z;
}

double GEVector::GetMagnitude() const
{
    return std::sqrt(GetMagnitudeSquared());
}

double GEVector::GetMagnitudeSquared() const
{
    return DotProduct(*this);
}

void GEVector::Normalize()
{
    const double length = GetMagnitude();
    if (std::fabs(length) <= static_cast<double>(kGEEpsilon)) {
        *this = GEVector();
        return;
    }
    const double scale = 1.0 / length;
    *this = GEVector(static_cast<float>(x * scale), static_cast<float>(y * scale),
                     static_cast<float>(z * scale));
}

const GEVector* GEVector::GetQuantizedVersion() const
{
    if ((x == 0.0f && y == 0.0f && z == 0.0f) || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(z))
        return &sZeroVector;
    // The ray from the origin meets the plane of a face at t = 1 / |component|; the face takes the
    // vector when both other coordinates of the meeting point lie within [-1, 1]. The faces are
    // tried in a fixed order, so a vector on an edge of the cube always lands on the same face.
    struct Face
    {
        int mFace;
        float mAxis;
        float mA; // the coordinate that i runs along
        float mB; // the coordinate that j runs along
        bool mTried;
    };
    // For example, (1, 2, 4) meets face 5 with t = 0.25 at a = 0.25 and b = 0.5, which gives grid
    // indices 25 and 30. The last face needs no sign test because the check on t rejects it when z
    // is positive.
    const Face faces[6] = {{5, z, x, y, z >= 0.0f}, {4, y, x, z, y >= 0.0f},
                           {3, x, y, z, x >= 0.0f}, {0, -x, y, z, x < 0.0f},
                           {1, -y, x, z, y < 0.0f}, {2, -z, x, y, true}};
    for (const Face& face : faces) {
        if (!face.mTried || face.mAxis == 0.0f)
            continue;
        const double t = 1.0 / face.mAxis;
        if (!(t > 0.0))
            continue;
        const double a = t * face.mA;
        const double b = t * face.mB;
        if (std::fabs(a) <= 1.0 && std::fabs(b) <= 1.0) {
            return &sQuantizedVectorArray.mVectors[QuantizedVectorArray::Index(
                GridIndex(a), face.mFace, GridIndex(b))];
        }
    }
    const GEVector* theQuantizedVector = nullptr;
    ES_VERIFY(theQuantizedVector != NULL);
    return &sZeroVector;
}

unsigned short GEVector::GetQuantizedIndex(const GEVector* quantized)
{
    const GEVector* const first = sQuantizedVectorArray.mVectors;
    // The test goes by address, not by value: an equal vector stored outside the table gets the
    // zero index, as the shared zero vector does.
    if (quantized < first || quantized >= first + kGEQuantizedVectorCount)
        return kGEQuantizedZeroIndex;
    return static_cast<unsigned short>(quantized - first);
}

const GEVector* GEVector::GetQuantizedVector(unsigned short index)
{
    // The zero index lies above the table, so the bound test alone maps it back to the zero
    // vector.
    return index < kGEQuantizedVectorCount ? &sQuantizedVectorArray.mVectors[index] : &sZeroVector;
}

ESResult GEVector::LoadQuantizedIndex(FSFile& file, const GEVector*& out)
{
    unsigned short index = 0;
    const ESResult result = file.Read(index);
    if (result == keseOK)
        out = GetQuantizedVector(index);
    return result;
}

ESResult GEVector::SaveQuantizedIndex(FSFile& file) const
{
    // Length and exact direction are not kept: (0, 0, 2) loads back as the unit vector along z.
    const unsigned short index = GetQuantizedIndex(GetQuantizedVersion());
    return file.Write(index);
}

ESResult GEVector::Load(FSFile& file)
{
    return GELoadFloats(file, {&x, &y, &z});
}

ESResult GEVector::Save(FSFile& file) const
{
    return GESaveFloats(file, {x, y, z});
}
