// The display back end's vertex and polygon arrays, kept in the device's own layouts: the 32-byte
// standard vertex of models (no colour), the 36-byte coloured vertex of the 2D requests and of
// coloured models (the dynamic vertex buffer's layout, so it is drawn with one copy) and 16-bit
// triangle indices.
#pragma once

#include <cstdint>

#include "GEPolygonArray.h"
#include "GEVertexArray.h"

struct GXVERTEX_STD_COLOR;

// Each channel × 255, held to 0..255, rounded to the nearest integer with ties to even.
uint32_t DX7ColorByte(float channel);
// 0xAARRGGBB of a colour and an opacity.
uint32_t DX7PackVertexColor(const GEColor& colour, float opacity);
// The first `count` vertices of an array in the device layout: copied as they are from the back
// end's own coloured arrays, converted through the array's accessors from any other (a standard
// array's vertices come out opaque white).
void DX7ReadVertices(const GEVertexArray& array, GXVERTEX_STD_COLOR* out, unsigned long count);

class DX7StandardVertexArray : public GEVertexArray
{
public:
    struct Vertex
    {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };

    explicit DX7StandardVertexArray(unsigned long count);
    ~DX7StandardVertexArray() override;
    DX7StandardVertexArray(const DX7StandardVertexArray&) = delete;
    DX7StandardVertexArray& operator=(const DX7StandardVertexArray&) = delete;

    void CopyFrom(const GEVertexArray& other) override;
    void GetColor(GEColor& colour, unsigned long index) const override;
    void GetNormal(GEVector& normal, unsigned long index) const override;
    float GetOpacity(unsigned long) const override { return 1.0f; }
    void GetPoint(GE3DPoint& point, unsigned long index) const override;
    unsigned long GetSize() const override { return mCount; }
    void GetTextureCoordinate(GETextureCoordinate& coordinate, unsigned long index) const override;
    unsigned long GetType() const override { return kGEVertexStandard; }
    void SetColor(const GEColor&, unsigned long) override {}
    void SetNormal(const GEVector& normal, unsigned long index) override;
    void SetOpacity(float, unsigned long) override {}
    void SetPoint(const GE3DPoint& point, unsigned long index) override;
    void SetTextureCoordinate(const GETextureCoordinate& coordinate, unsigned long index) override;
    void SetVertex(const GEColor& colour, const GE3DPoint& point, const GEVector& normal,
                   const GETextureCoordinate& coordinate, float opacity,
                   unsigned long index) override;
    unsigned long SizeOf() const override { return mCount * 32 + 8; }

    const Vertex* GetVertices() const { return mVertices; }

private:
    Vertex* mVertices;
    unsigned long mCount;
};

class DX7StdColorVertexArray : public GEVertexArray
{
public:
    explicit DX7StdColorVertexArray(unsigned long count);
    ~DX7StdColorVertexArray() override;
    DX7StdColorVertexArray(const DX7StdColorVertexArray&) = delete;
    DX7StdColorVertexArray& operator=(const DX7StdColorVertexArray&) = delete;

    void CopyFrom(const GEVertexArray& other) override;
    void GetColor(GEColor& colour, unsigned long index) const override;
    void GetNormal(GEVector& normal, unsigned long index) const override;
    float GetOpacity(unsigned long index) const override;
    void GetPoint(GE3DPoint& point, unsigned long index) const override;
    unsigned long GetSize() const override { return mCount; }
    void GetTextureCoordinate(GETextureCoordinate& coordinate, unsigned long index) const override;
    unsigned long GetType() const override { return kGEVertexColored; }
    void SetColor(const GEColor& colour, unsigned long index) override;
    void SetNormal(const GEVector& normal, unsigned long index) override;
    void SetOpacity(float opacity, unsigned long index) override;
    void SetPoint(const GE3DPoint& point, unsigned long index) override;
    void SetTextureCoordinate(const GETextureCoordinate& coordinate, unsigned long index) override;
    void SetVertex(const GEColor& colour, const GE3DPoint& point, const GEVector& normal,
                   const GETextureCoordinate& coordinate, float opacity,
                   unsigned long index) override;
    unsigned long SizeOf() const override { return mCount * 36 + 8; }

    GXVERTEX_STD_COLOR* GetVertices() const { return mVertices; }

private:
    GXVERTEX_STD_COLOR* mVertices;
    unsigned long mCount;
};

class DX7PolygonArray : public GEPolygonArray
{
public:
    explicit DX7PolygonArray(unsigned long count);
    ~DX7PolygonArray() override;
    DX7PolygonArray(const DX7PolygonArray&) = delete;
    DX7PolygonArray& operator=(const DX7PolygonArray&) = delete;

    unsigned long GetSize() const override { return mTriangleCount; }
    unsigned long GetVertexIndex1(unsigned long polygon) const override;
    unsigned long GetVertexIndex2(unsigned long polygon) const override;
    unsigned long GetVertexIndex3(unsigned long polygon) const override;
    void SetVertexIndex1(unsigned long polygon, unsigned long index) override;
    void SetVertexIndex2(unsigned long polygon, unsigned long index) override;
    void SetVertexIndex3(unsigned long polygon, unsigned long index) override;
    void SetVertexIndices(unsigned long polygon, unsigned long index1, unsigned long index2,
                          unsigned long index3) override;
    unsigned long SizeOf() const override { return mIndexCount * 2 + 12; }

    const uint16_t* GetIndices() const { return mIndices; }

private:
    uint16_t* mIndices;
    unsigned long mIndexCount;
    unsigned long mTriangleCount;
};
