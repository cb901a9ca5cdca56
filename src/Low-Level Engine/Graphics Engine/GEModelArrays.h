// The CPU-side geometry of a model: one vertex list per frame (point, normal, texture coordinate)
// and one triangle list per level of detail. Every value the simulation reads of a model comes
// from these lists, so it is the same whichever rasterizer (or none) is active. The lists keep the
// display's own layouts, so the rasterizer hands them to the device as they are: a vertex is the
// device's 32-byte vertex without colour (x, y, z, normal x, y, z, u, v) and a triangle is three
// 16-bit indices relative to its material's first vertex (a material never has more vertices than
// 16 bits address).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GEColor.h"
#include "GE3DPoint.h"
#include "GETextureCoordinate.h"
#include "GEVector.h"

struct GEModelVertex
{
    GE3DPoint mPoint;
    GEVector mNormal;
    GETextureCoordinate mTextureCoordinate;
};
static_assert(sizeof(GEModelVertex) == 32 && offsetof(GEModelVertex, mNormal) == 12 &&
                  offsetof(GEModelVertex, mTextureCoordinate) == 24,
              "a model vertex is the display's 32-byte vertex without colour");

class GEModelVertexList
{
public:
    explicit GEModelVertexList(unsigned long size) : mVertices(size) {}

    unsigned long GetSize() const { return static_cast<unsigned long>(mVertices.size()); }
    void GetPoint(GE3DPoint& point, unsigned long index) const { point = mVertices[index].mPoint; }
    void GetNormal(GEVector& normal, unsigned long index) const
    {
        normal = mVertices[index].mNormal;
    }
    void GetTextureCoordinate(GETextureCoordinate& coordinate, unsigned long index) const
    {
        coordinate = mVertices[index].mTextureCoordinate;
    }
    void SetPoint(const GE3DPoint& point, unsigned long index) { mVertices[index].mPoint = point; }
    void SetNormal(const GEVector& normal, unsigned long index)
    {
        mVertices[index].mNormal = normal;
    }
    void SetTextureCoordinate(const GETextureCoordinate& coordinate, unsigned long index)
    {
        mVertices[index].mTextureCoordinate = coordinate;
    }
    // The colour and opacity of a vertex of a model built with coloured vertices (kind 1); the
    // two lists grow to the vertex count at the first colour set (white and opaque), and stay
    // empty for models whose vertices take their material's colour.
    void SetColor(const GEColor& color, unsigned long index)
    {
        MakeColors();
        mColors[index] = color;
    }
    void SetOpacity(float opacity, unsigned long index)
    {
        MakeColors();
        mOpacities[index] = opacity;
    }
    bool HasColors() const { return !mColors.empty(); }
    const GEModelVertex& operator[](unsigned long index) const { return mVertices[index]; }
    GEModelVertex& operator[](unsigned long index) { return mVertices[index]; }
    unsigned long SizeOf() const
    {
        return static_cast<unsigned long>(mVertices.size() * sizeof(GEModelVertex));
    }

    std::vector<GEModelVertex> mVertices;
    std::vector<GEColor> mColors;
    std::vector<float> mOpacities;

private:
    void MakeColors()
    {
        if (mColors.size() != mVertices.size()) {
            mColors.assign(mVertices.size(), GEColor{1.0f, 1.0f, 1.0f});
            mOpacities.assign(mVertices.size(), 1.0f);
        }
    }
};

struct GEModelPolygon
{
    std::uint16_t mIndices[3];
};
static_assert(sizeof(GEModelPolygon) == 6, "a triangle is three 16-bit indices without padding");

class GEModelPolygonList
{
public:
    explicit GEModelPolygonList(unsigned long size) : mPolygons(size, GEModelPolygon{{0, 0, 0}}) {}

    unsigned long GetSize() const { return static_cast<unsigned long>(mPolygons.size()); }
    unsigned long GetVertexIndex1(unsigned long polygon) const
    {
        return mPolygons[polygon].mIndices[0];
    }
    unsigned long GetVertexIndex2(unsigned long polygon) const
    {
        return mPolygons[polygon].mIndices[1];
    }
    unsigned long GetVertexIndex3(unsigned long polygon) const
    {
        return mPolygons[polygon].mIndices[2];
    }
    void SetVertexIndices(unsigned long polygon, unsigned long a, unsigned long b, unsigned long c)
    {
        mPolygons[polygon] =
            GEModelPolygon{{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                            static_cast<std::uint16_t>(c)}};
    }
    const GEModelPolygon& operator[](unsigned long polygon) const { return mPolygons[polygon]; }
    // The indices of polygon `first` onwards, three per triangle, as the device reads them.
    const std::uint16_t* GetIndices(unsigned long first) const
    {
        return reinterpret_cast<const std::uint16_t*>(mPolygons.data()) + 3 * first;
    }
    GEModelPolygon& operator[](unsigned long polygon) { return mPolygons[polygon]; }
    unsigned long SizeOf() const
    {
        return static_cast<unsigned long>(mPolygons.size() * sizeof(GEModelPolygon));
    }

    std::vector<GEModelPolygon> mPolygons;
};
