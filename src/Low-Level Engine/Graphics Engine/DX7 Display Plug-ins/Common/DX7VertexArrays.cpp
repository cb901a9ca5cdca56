/*
 * Stores vertices and triangle indices in flat arrays that each object allocates once, at a fixed
 * count, and frees in its destructor. Coloured vertices hold colour and opacity together in one
 * 32-bit word, packed by the shared helpers here and unpacked byte by byte on reading. Plain
 * vertices carry no colour: they report white and ignore any colour given. Indices passed to the
 * accessors are not checked, so callers must keep them below the count the array was made with.
 */
#include "DX7VertexArrays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DX7Rasterizer.h"

namespace {

constexpr float kByteScale = 1.0f / 255.0f;

// Brings one byte of a packed word back to the range 0 to 1: 0x80 becomes 128 / 255, about 0.502.
// Values therefore return in steps of 1/255, not exactly as they were set.
float Byte(const uint32_t word, const int shift)
{
    return static_cast<float>((word >> shift) & 0xFF) * kByteScale;
}

} // namespace

uint32_t DX7ColorByte(const float channel)
{
    // A NaN passes through the clamp unchanged, so it has to be caught below, before the cast to
    // an integer, which is undefined for it.
    const float scaled = std::clamp(channel * 255.0f, 0.0f, 255.0f);
    // NaN compares false both ways and is held to 0.
    if (!(scaled >= 0.0f))
        return 0;
    return static_cast<uint32_t>(std::nearbyint(scaled));
}

// Opacity takes the top byte, then red, green and blue downwards, so opaque pure red packs to
// 0xFFFF0000.
uint32_t DX7PackVertexColor(const GEColor& colour, const float opacity)
{
    return DX7ColorByte(opacity) << 24 | DX7ColorByte(colour.red) << 16 |
           DX7ColorByte(colour.green) << 8 | DX7ColorByte(colour.blue);
}

// The trailing parentheses value-initialise the array, so vertices can be read before they are
// set.
DX7StandardVertexArray::DX7StandardVertexArray(const unsigned long count)
    : mVertices(new Vertex[count]()), mCount(count)
{}

DX7StandardVertexArray::~DX7StandardVertexArray()
{
    delete[] mVertices;
}

void DX7StandardVertexArray::CopyFrom(const GEVertexArray& other)
{
    // The type test has to come before the cast below, which checks nothing itself. An array of
    // another type leaves this one unchanged.
    if (other.GetType() != kGEVertexStandard)
        return;
    const auto& source = static_cast<const DX7StandardVertexArray&>(other);
    // Copies as many vertices as both arrays have: from 10 into 4 only the first four are taken,
    // and from 4 into 10 the last six keep their values.
    std::memcpy(mVertices, source.mVertices, std::min(mCount, source.mCount) * sizeof(Vertex));
}

void DX7StandardVertexArray::GetColor(GEColor& colour, unsigned long) const
{
    colour = GEColor{1.0f, 1.0f, 1.0f};
}

void DX7StandardVertexArray::GetNormal(GEVector& normal, const unsigned long index) const
{
    const Vertex& vertex = mVertices[index];
    normal = GEVector(vertex.nx, vertex.ny, vertex.nz);
}

void DX7StandardVertexArray::GetPoint(GE3DPoint& point, const unsigned long index) const
{
    const Vertex& vertex = mVertices[index];
    point = GE3DPoint(vertex.x, vertex.y, vertex.z);
}

void DX7StandardVertexArray::GetTextureCoordinate(GETextureCoordinate& coordinate,
                                                  const unsigned long index) const
{
    coordinate = GETextureCoordinate(mVertices[index].u, mVertices[index].v);
}

void DX7StandardVertexArray::SetNormal(const GEVector& normal, const unsigned long index)
{
    Vertex& vertex = mVertices[index];
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
}

void DX7StandardVertexArray::SetPoint(const GE3DPoint& point, const unsigned long index)
{
    Vertex& vertex = mVertices[index];
    vertex.x = point.x;
    vertex.y = point.y;
    vertex.z = point.z;
}

void DX7StandardVertexArray::SetTextureCoordinate(const GETextureCoordinate& coordinate,
                                                  const unsigned long index)
{
    mVertices[index].u = coordinate.u;
    mVertices[index].v = coordinate.v;
}

// Colour and opacity are accepted for the common interface but dropped, as this layout has no
// place for them.
void DX7StandardVertexArray::SetVertex(const GEColor&, const GE3DPoint& point,
                                       const GEVector& normal,
                                       const GETextureCoordinate& coordinate, float,
                                       const unsigned long index)
{
    SetPoint(point, index);
    SetNormal(normal, index);
    SetTextureCoordinate(coordinate, index);
}

DX7StdColorVertexArray::DX7StdColorVertexArray(const unsigned long count)
    : mVertices(new GXVERTEX_STD_COLOR[count]()), mCount(count)
{}

DX7StdColorVertexArray::~DX7StdColorVertexArray()
{
    delete[] mVertices;
}

void DX7StdColorVertexArray::CopyFrom(const GEVertexArray& other)
{
    if (other.GetType() != kGEVertexColored)
        return;
    // Reached only for the coloured type, whose vertex layout matches, so whole vertices, packed
    // colour included, can be copied as bytes.
    const auto& source = static_cast<const DX7StdColorVertexArray&>(other);
    std::memcpy(mVertices, source.mVertices,
                std::min(mCount, source.mCount) * sizeof(GXVERTEX_STD_COLOR));
}

void DX7StdColorVertexArray::GetColor(GEColor& colour, const unsigned long index) const
{
    const uint32_t word = mVertices[index].color;
    // The shifts mirror DX7PackVertexColor: red at bit 16, green at 8 and blue at 0. Opacity is
    // left to GetOpacity.
    colour = GEColor{Byte(word, 16), Byte(word, 8), Byte(word, 0)};
}

void DX7StdColorVertexArray::GetNormal(GEVector& normal, const unsigned long index) const
{
    const GXVERTEX_STD_COLOR& vertex = mVertices[index];
    normal = GEVector(vertex.nx, vertex.ny, vertex.nz);
}

float DX7StdColorVertexArray::GetOpacity(const unsigned long index) const
{
    return Byte(mVertices[index].color, 24);
}

void DX7StdColorVertexArray::GetPoint(GE3DPoint& point, const unsigned long index) const
{
    const GXVERTEX_STD_COLOR& vertex = mVertices[index];
    point = GE3DPoint(vertex.x, vertex.y, vertex.z);
}

void DX7StdColorVertexArray::GetTextureCoordinate(GETextureCoordinate& coordinate,
                                                  const unsigned long index) const
{
    coordinate = GETextureCoordinate(mVertices[index].u, mVertices[index].v);
}

void DX7StdColorVertexArray::SetColor(const GEColor& colour, const unsigned long index)
{
    uint32_t& word = mVertices[index].color;
    // Keeps the opacity byte and replaces the other three: 0x80112233 set to pure green becomes
    // 0x8000FF00. The zero opacity passed to the packer is masked off.
    word = (word & 0xFF000000u) | (DX7PackVertexColor(colour, 0.0f) & 0xFFFFFFu);
}

void DX7StdColorVertexArray::SetNormal(const GEVector& normal, const unsigned long index)
{
    GXVERTEX_STD_COLOR& vertex = mVertices[index];
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
}

void DX7StdColorVertexArray::SetOpacity(const float opacity, const unsigned long index)
{
    uint32_t& word = mVertices[index].color;
    // The counterpart of SetColor: only the top byte changes, so 0x8000FF00 with opacity 1 becomes
    // 0xFF00FF00.
    word = (word & 0xFFFFFFu) | DX7ColorByte(opacity) << 24;
}

void DX7StdColorVertexArray::SetPoint(const GE3DPoint& point, const unsigned long index)
{
    GXVERTEX_STD_COLOR& vertex = mVertices[index];
    vertex.x = point.x;
    vertex.y = point.y;
    vertex.z = point.z;
}

void DX7StdColorVertexArray::SetTextureCoordinate(const GETextureCoordinate& coordinate,
                                                  const unsigned long index)
{
    mVertices[index].u = coordinate.u;
    mVertices[index].v = coordinate.v;
}

void DX7StdColorVertexArray::SetVertex(const GEColor& colour, const GE3DPoint& point,
                                       const GEVector& normal,
                                       const GETextureCoordinate& coordinate, const float opacity,
                                       const unsigned long index)
{
    SetPoint(point, index);
    SetNormal(normal, index);
    // Both colour and opacity are given, so the whole word is replaced at once, with nothing of
    // the old one to keep.
    mVertices[index].color = DX7PackVertexColor(colour, opacity);
    SetTextureCoordinate(coordinate, index);
}

// Each triangle takes three consecutive indices, so a count of 2 allocates 6. They start at zero,
// which makes an unset triangle name vertex 0 three times.
DX7PolygonArray::DX7PolygonArray(const unsigned long count)
    : mIndices(new uint16_t[count * 3]()), mIndexCount(count * 3), mTriangleCount(count)
{}

DX7PolygonArray::~DX7PolygonArray()
{
    delete[] mIndices;
}

unsigned long DX7PolygonArray::GetVertexIndex1(const unsigned long polygon) const
{
    // Triangle 2 starts at slot 6, and the second and third accessors read slots 7 and 8.
    return mIndices[polygon * 3];
}

unsigned long DX7PolygonArray::GetVertexIndex2(const unsigned long polygon) const
{
    return mIndices[polygon * 3 + 1];
}

unsigned long DX7PolygonArray::GetVertexIndex3(const unsigned long polygon) const
{
    return mIndices[polygon * 3 + 2];
}

void DX7PolygonArray::SetVertexIndex1(const unsigned long polygon, const unsigned long index)
{
    // Indices are stored in 16 bits, so a vertex index must not exceed 65535; 65536 would be
    // stored as 0.
    mIndices[polygon * 3] = static_cast<uint16_t>(index);
}

void DX7PolygonArray::SetVertexIndex2(const unsigned long polygon, const unsigned long index)
{
    mIndices[polygon * 3 + 1] = static_cast<uint16_t>(index);
}

void DX7PolygonArray::SetVertexIndex3(const unsigned long polygon, const unsigned long index)
{
    mIndices[polygon * 3 + 2] = static_cast<uint16_t>(index);
}

// Sets all three corners through the single setters, so the same 16-bit range applies, and keeps
// the corners in the order given.
void DX7PolygonArray::SetVertexIndices(const unsigned long polygon, const unsigned long index1,
                                       const unsigned long index2, const unsigned long index3)
{
    SetVertexIndex1(polygon, index1);
    SetVertexIndex2(polygon, index2);
    SetVertexIndex3(polygon, index3);
}
