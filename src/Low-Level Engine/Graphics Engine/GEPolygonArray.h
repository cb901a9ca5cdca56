// The triangles of a model as three vertex indices each, in the layout of the rasterizer that
// made them (GERasterizer::CreatePolygonArray).
#pragma once

class GEPolygonArray
{
public:
    virtual ~GEPolygonArray() = default;
    // The polygon count.
    virtual unsigned long GetSize() const = 0;
    virtual unsigned long GetVertexIndex1(unsigned long polygon) const = 0;
    virtual unsigned long GetVertexIndex2(unsigned long polygon) const = 0;
    virtual unsigned long GetVertexIndex3(unsigned long polygon) const = 0;
    virtual void SetVertexIndex1(unsigned long polygon, unsigned long index) = 0;
    virtual void SetVertexIndex2(unsigned long polygon, unsigned long index) = 0;
    virtual void SetVertexIndex3(unsigned long polygon, unsigned long index) = 0;
    virtual void SetVertexIndices(unsigned long polygon, unsigned long index1, unsigned long index2,
                                  unsigned long index3) = 0;
    // Bytes of index data.
    virtual unsigned long SizeOf() const = 0;
};
