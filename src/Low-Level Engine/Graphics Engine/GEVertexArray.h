// The vertices of a model or a 2D draw request in the layout of the rasterizer that made them
// (GERasterizer::CreateVertexArray). A vertex has a point, a normal, a colour, an opacity and a
// texture coordinate; indices run from 0 to GetSize() - 1.
#pragma once

#include "GE3DPoint.h"
#include "GEColor.h"
#include "GETextureCoordinate.h"
#include "GEVector.h"

// The kinds of vertex array: the standard vertex of models, and the vertex with its own colour
// and opacity of the 2D draw requests.
constexpr unsigned long kGEVertexStandard = 0;
constexpr unsigned long kGEVertexColored = 1;

class GEVertexArray
{
public:
    virtual ~GEVertexArray() = default;
    virtual void CopyFrom(const GEVertexArray& other) = 0;
    virtual void GetColor(GEColor& colour, unsigned long index) const = 0;
    virtual void GetNormal(GEVector& normal, unsigned long index) const = 0;
    virtual float GetOpacity(unsigned long index) const = 0;
    virtual void GetPoint(GE3DPoint& point, unsigned long index) const = 0;
    virtual unsigned long GetSize() const = 0;
    virtual void GetTextureCoordinate(GETextureCoordinate& coordinate,
                                      unsigned long index) const = 0;
    // The kind the array was made with.
    virtual unsigned long GetType() const = 0;
    virtual void SetColor(const GEColor& colour, unsigned long index) = 0;
    virtual void SetNormal(const GEVector& normal, unsigned long index) = 0;
    virtual void SetOpacity(float opacity, unsigned long index) = 0;
    virtual void SetPoint(const GE3DPoint& point, unsigned long index) = 0;
    virtual void SetTextureCoordinate(const GETextureCoordinate& coordinate,
                                      unsigned long index) = 0;
    virtual void SetVertex(const GEColor& colour, const GE3DPoint& point, const GEVector& normal,
                           const GETextureCoordinate& coordinate, float opacity,
                           unsigned long index) = 0;
    // Bytes of vertex data.
    virtual unsigned long SizeOf() const = 0;
};
