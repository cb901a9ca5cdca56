// Vertex and polygon arrays that keep their data in plain memory: what the base rasterizer, the
// headless one and the rasterizers of the tests make. An index outside the array reads a zero
// vertex (or index) and writes nothing.
#pragma once

#include <vector>

#include "GEPolygonArray.h"
#include "GEVertexArray.h"

// Vertices kept as a vector of structs. The count is set at construction and changes only when
// CopyFrom takes over another array's size.
class GEMemoryVertexArray : public GEVertexArray
{
public:
    // The type is stored for GetType and SizeOf; it doesn't change what a vertex can hold.
    GEMemoryVertexArray(unsigned long type, unsigned long count);

    void CopyFrom(const GEVertexArray& other) override;
    void GetColor(GEColor& colour, unsigned long index) const override;
    void GetNormal(GEVector& normal, unsigned long index) const override;
    float GetOpacity(unsigned long index) const override;
    void GetPoint(GE3DPoint& point, unsigned long index) const override;
    unsigned long GetSize() const override { return static_cast<unsigned long>(mVertices.size()); }
    void GetTextureCoordinate(GETextureCoordinate& coordinate, unsigned long index) const override;
    unsigned long GetType() const override { return mType; }
    void SetColor(const GEColor& colour, unsigned long index) override;
    void SetNormal(const GEVector& normal, unsigned long index) override;
    void SetOpacity(float opacity, unsigned long index) override;
    void SetPoint(const GE3DPoint& point, unsigned long index) override;
    void SetTextureCoordinate(const GETextureCoordinate& coordinate, unsigned long index) override;
    void SetVertex(const GEColor& colour, const GE3DPoint& point, const GEVector& normal,
                   const GETextureCoordinate& coordinate, float opacity,
                   unsigned long index) override;
    // 32 bytes a standard vertex (point, normal, texture coordinate), 48 with colour and opacity.
    unsigned long SizeOf() const override;

    // Each vertex has all five fields whatever the array's type, so a colour set on a standard
    // vertex can still be read back.
    struct Vertex
    {
        GE3DPoint mPoint;
        GEVector mNormal;
        GEColor mColor;
        // A new vertex has opacity 0 until a setter or CopyFrom writes it.
        float mOpacity = 0.0f;
        GETextureCoordinate mTextureCoordinate;
    };

private:
    // The reference points into the vector or to a shared default vertex, so it must not be kept
    // across CopyFrom, which refills the vector.
    const Vertex& At(unsigned long index) const;

    unsigned long mType;
    // Its size is both the vertex count and the bound that each index is tested against.
    std::vector<Vertex> mVertices;
};

// Triangles as vertex indices, with a count fixed at construction.
class GEMemoryPolygonArray : public GEPolygonArray
{
public:
    // count is in triangles, not in indices, and all corners start at vertex 0.
    explicit GEMemoryPolygonArray(unsigned long count);

    unsigned long GetSize() const override
    {
        // The division is exact, since the constructor alone sizes the vector, to a multiple of 3.
        return static_cast<unsigned long>(mIndices.size() / 3);
    }
    unsigned long GetVertexIndex1(unsigned long polygon) const override { return Get(polygon, 0); }
    unsigned long GetVertexIndex2(unsigned long polygon) const override { return Get(polygon, 1); }
    unsigned long GetVertexIndex3(unsigned long polygon) const override { return Get(polygon, 2); }
    void SetVertexIndex1(unsigned long polygon, unsigned long index) override
    {
        Set(polygon, 0, index);
    }
    void SetVertexIndex2(unsigned long polygon, unsigned long index) override
    {
        Set(polygon, 1, index);
    }
    void SetVertexIndex3(unsigned long polygon, unsigned long index) override
    {
        Set(polygon, 2, index);
    }
    // Writes all three corners, or none when the polygon is outside the array.
    void SetVertexIndices(unsigned long polygon, unsigned long index1, unsigned long index2,
                          unsigned long index3) override;
    // Three 32-bit indices a triangle.
    unsigned long SizeOf() const override
    {
        return static_cast<unsigned long>(mIndices.size() * sizeof(unsigned int));
    }

private:
    // The polygon is checked but the corner is not: callers must pass 0, 1 or 2, as the accessors
    // above do.
    unsigned long Get(unsigned long polygon, unsigned long corner) const;
    void Set(unsigned long polygon, unsigned long corner, unsigned long index);

    // The corners of polygon p lie side by side at 3p, 3p + 1 and 3p + 2.
    std::vector<unsigned int> mIndices;
};
