/*
 * Converts between rotation matrices and quaternions and blends two quaternions. Both conversions
 * share one sign convention, so a rotation taken in by ConvertFrom comes back unchanged from
 * ConvertTo; a sign changed in one needs the matching change in the other. Slerp expects unit
 * inputs, since it reads their dot product as a cosine.
 */
#include "GEQuaternion.h"

#include <cmath>

#include "GEConstants.h"
#include "GETransformation.h"

void GEQuaternion::ConvertFrom(const GETransformation& transformation)
{
    const float(&m)[4][4] = transformation.m;
    const double trace = static_cast<double>(m[0][0]) + m[1][1] + m[2][2];
    double q[4]; // x, y, z, w
    // A quarter turn with m[0][1] = -1, m[1][0] = 1 and m[2][2] = 1 has trace 1, so s = 1.414, w =
    // 0.707 and q[2] = -0.707, which the negation below turns into z = 0.707.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0);
        q[3] = s / 2.0;
        q[0] = (static_cast<double>(m[1][2]) - m[2][1]) * 0.5 / s;
        q[1] = (static_cast<double>(m[2][0]) - m[0][2]) * 0.5 / s;
        q[2] = (static_cast<double>(m[0][1]) - m[1][0]) * 0.5 / s;
    } else {
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        // Starting from the largest diagonal element keeps s well away from zero. The diagonal 1,
        // -1, -1 gives i = 0, r = 4, s = 2 and q[0] = 1.
        if (m[1][1] > m[0][0])
            i = 1;
        if (m[2][2] > m[i][i])
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        const double r =
            static_cast<double>(m[i][i]) - (static_cast<double>(m[j][j]) + m[k][k]) + 1.0;
        const double s = std::sqrt(r);
        q[i] = s / 2.0;
        const double f = r == 0.0 ? 0.0 : 0.5 / s;
        q[3] = (static_cast<double>(m[j][k]) - m[k][j]) * f;
        q[j] = (static_cast<double>(m[i][j]) + m[j][i]) * f;
        q[k] = (static_cast<double>(m[i][k]) + m[k][i]) * f;
    }
    x = static_cast<float>(-q[0]);
    y = static_cast<float>(-q[1]);
    z = static_cast<float>(-q[2]);
    w = static_cast<float>(q[3]);
    Normalize();
}

void GEQuaternion::ConvertTo(GETransformation& transformation) const
{
    // Works on a copy because the method is const and the matrix formulas hold only for unit
    // length.
    GEQuaternion n = *this;
    n.Normalize();
    const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    float(&m)[4][4] = transformation.m;
    m[0][0] = static_cast<float>(1.0 - 2.0 * qy * qy - 2.0 * qz * qz);
    m[0][1] = static_cast<float>(2.0 * qx * qy - 2.0 * qz * qw);
    m[0][2] = static_cast<float>(2.0 * qx * qz + 2.0 * qy * qw);
    m[1][0] = static_cast<float>(2.0 * qx * qy + 2.0 * qz * qw);
    m[1][1] = static_cast<float>(1.0 - 2.0 * qx * qx - 2.0 * qz * qz);
    m[1][2] = static_cast<float>(2.0 * qy * qz - 2.0 * qx * qw);
    m[2][0] = static_cast<float>(2.0 * qx * qz - 2.0 * qy * qw);
    m[2][1] = static_cast<float>(2.0 * qy * qz + 2.0 * qx * qw);
    m[2][2] = static_cast<float>(1.0 - 2.0 * qx * qx - 2.0 * qy * qy);
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
    transformation.Normalize();
}

void GEQuaternion::Normalize()
{
    const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                    static_cast<double>(z) * z + static_cast<double>(w) * w);
    // The length must not be zero.
    const double scale = 1.0 / length;
    x = static_cast<float>(x * scale);
    y = static_cast<float>(y * scale);
    z = static_cast<float>(z * scale);
    w = static_cast<float>(w * scale);
}

void GEQuaternion::Slerp(const GEQuaternion& other, float t, GEQuaternion& out) const
{
    GEQuaternion to = other;
    double c = static_cast<double>(x) * to.x + static_cast<double>(y) * to.y +
               static_cast<double>(z) * to.z + static_cast<double>(w) * to.w;
    // q and -q are the same rotation; flipping one end makes the blend take the shorter arc.
    if (c < 0.0) {
        to = GEQuaternion(-to.x, -to.y, -to.z, -to.w);
        c = -c;
    }
    double a = 1.0 - t;
    double b = t;
    // Nearly equal rotations keep the linear weights, as sinTheta would approach zero. The sines
    // are taken as cosines of the complement: 90 degrees between the quaternions and t = 0.5 give
    // both weights 0.707.
    if (1.0 - c > 0.001) {
        const double theta = UMArcCos(static_cast<float>(c));
        const double sinTheta = UMCos(static_cast<float>(kGEHalfPi - theta));
        a = UMCos(static_cast<float>(kGEHalfPi - (1.0 - t) * theta)) / sinTheta;
        b = UMCos(static_cast<float>(kGEHalfPi - t * theta)) / sinTheta;
    }
    // Built completely before the assignment, so out may be this object or other.
    out = GEQuaternion(static_cast<float>(a * x + b * to.x), static_cast<float>(a * y + b * to.y),
                       static_cast<float>(a * z + b * to.z), static_cast<float>(a * w + b * to.w));
}
