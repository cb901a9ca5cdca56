// Geometry value types of the graphics engine: points, the 4 x 4 transformation, rectangles and
// colours. Plain values in single precision; every step of a computation rounds to float.
#pragma once

struct GE2DPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

struct GE3DPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct GERectangle
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct GEColor
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// A 4 x 4 float matrix, rows and columns counted from 0. Applied to a point (x, y, z) it gives
// (m00 x + m01 y + m02 z + m03, m10 x + ..., m20 x + ...); the fourth row is not used for points.
class GETransformation
{
public:
    GETransformation() = default;

    static GETransformation Translation(float x, float y, float z)
    {
        GETransformation t;
        t.m[0][3] = x;
        t.m[1][3] = y;
        t.m[2][3] = z;
        return t;
    }

    // result = this transformation composed after `inner` (applying result is applying inner first).
    void Apply(const GETransformation& inner, GETransformation& result) const
    {
        GETransformation product;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum = sum + m[row][k] * inner.m[k][column];
                product.m[row][column] = sum;
            }
        }
        result = product;
    }

    GE3DPoint Transform(const GE3DPoint& p) const
    {
        GE3DPoint out;
        out.x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        out.y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        out.z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
        return out;
    }

    GE3DPoint GetTranslation() const { return GE3DPoint{m[0][3], m[1][3], m[2][3]}; }

    float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                     {0.0f, 1.0f, 0.0f, 0.0f},
                     {0.0f, 0.0f, 1.0f, 0.0f},
                     {0.0f, 0.0f, 0.0f, 1.0f}};
};
