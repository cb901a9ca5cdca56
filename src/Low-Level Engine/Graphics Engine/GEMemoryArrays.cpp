/*
 * Stores vertices as structs and triangles as one flat list of indices, and checks the index at
 * each access. Vertex reads share one lookup that falls back to a default vertex, while each
 * vertex setter tests the index itself and drops a write outside the array. The polygon accessors
 * all meet in one private pair, Get and Set, which work out the flat position.
 */
#include "GEMemoryArrays.h"

GEMemoryVertexArray::GEMemoryVertexArray(const unsigned long type, const unsigned long count)
    : mType(type), mVertices(count)
{}

const GEMemoryVertexArray::Vertex& GEMemoryVertexArray::At(const unsigned long index) const
{
    // One constant vertex serves every miss, so the reference returned is valid even for an empty
    // array.
    static const Vertex zero;
    return index < mVertices.size() ? mVertices[index] : zero;
}

void GEMemoryVertexArray::CopyFrom(const GEVertexArray& other)
{
    const unsigned long count = other.GetSize();
    // The old vertices go, whatever their count, and the array takes the other's size. mType stays
    // as it was, so SizeOf still counts by this array's own type.
    mVertices.assign(count, Vertex());
    for (unsigned long index = 0; index < count; ++index) {
        Vertex& vertex = mVertices[index];
        // Reads through the virtual getters, so the source may be any kind of vertex array.
        other.GetPoint(vertex.mPoint, index);
        other.GetNormal(vertex.mNormal, index);
        other.GetColor(vertex.mColor, index);
        vertex.mOpacity = other.GetOpacity(index);
        other.GetTextureCoordinate(vertex.mTextureCoordinate, index);
    }
}

void GEMemoryVertexArray::GetColor(GEColor& colour, const unsigned long index) const
{
    colour = At(index).mColor;
}

void GEMemoryVertexArray::GetNormal(GEVector& normal, const unsigned long index) const
{
    normal = At(index).mNormal;
}

float GEMemoryVertexArray::GetOpacity(const unsigned long index) const
{
    return At(index).mOpacity;
}

void GEMemoryVertexArray::GetPoint(GE3DPoint& point, const unsigned long index) const
{
    point = At(index).mPoint;
}

void GEMemoryVertexArray::GetTextureCoordinate(GETextureCoordinate& coordinate,
                                               const unsigned long index) const
{
    coordinate = At(index).mTextureCoordinate;
}

void GEMemoryVertexArray::SetColor(const GEColor& colour, const unsigned long index)
{
    if (index < mVertices.size())
        mVertices[index].mColor = colour;
}

void GEMemoryVertexArray::SetNormal(const GEVector& normal, const unsigned long index)
{
    if (index < mVertices.size())
        mVertices[index].mNormal = normal;
}

void GEMemoryVertexArray::SetOpacity(const float opacity, const unsigned long index)
{
    if (index < mVertices.size())
        mVertices[index].mOpacity = opacity;
}

void GEMemoryVertexArray::SetPoint(const GE3DPoint& point, const unsigned long index)
{
    if (index < mVertices.size())
        mVertices[index].mPoint = point;
}

void GEMemoryVertexArray::SetTextureCoordinate(const GETextureCoordinate& coordinate,
                                               const unsigned long index)
{
    if (index < mVertices.size())
        mVertices[index].mTextureCoordinate = coordinate;
}

void GEMemoryVertexArray::SetVertex(const GEColor& colour, const GE3DPoint& point,
                                    const GEVector& normal, const GETextureCoordinate& coordinate,
                                    const float opacity, const unsigned long index)
{
    // The values follow the order of the members in Vertex, which differs from the order of the
    // parameters.
    if (index < mVertices.size())
        mVertices[index] = Vertex{point, normal, colour, opacity, coordinate};
}

unsigned long GEMemoryVertexArray::SizeOf() const
{
    // Counts a packed vertex, not the struct held here: 100 coloured vertices give 4800, 100 of
    // any other type 3200.
    const unsigned long bytes = mType == kGEVertexColored ? 48 : 32;
    return bytes * static_cast<unsigned long>(mVertices.size());
}

GEMemoryPolygonArray::GEMemoryPolygonArray(const unsigned long count) : mIndices(3 * count, 0) {}

unsigned long GEMemoryPolygonArray::Get(const unsigned long polygon,
                                        const unsigned long corner) const
{
    // Polygon 2, corner 1 is entry 3 * 2 + 1 = 7.
    return polygon < GetSize() ? mIndices[3 * polygon + corner] : 0;
}

void GEMemoryPolygonArray::Set(const unsigned long polygon, const unsigned long corner,
                               const unsigned long index)
{
    // Indices are kept in 32 bits; a wider value would lose its upper bits here.
    if (polygon < GetSize())
        mIndices[3 * polygon + corner] = static_cast<unsigned int>(index);
}

void GEMemoryPolygonArray::SetVertexIndices(const unsigned long polygon, const unsigned long index1,
                                            const unsigned long index2, const unsigned long index3)
{
    Set(polygon, 0, index1);
    Set(polygon, 1, index2);
    Set(polygon, 2, index3);
}
