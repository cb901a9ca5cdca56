// Vertex colours of the terrain mesh.
#include <cmath>

#include "GETerrainMesh.h"
#include "U2DFractal.h"

void GETerrainMesh::SetColorTable(const std::vector<GEColor>& colors)
{
    NoteChangedAll();
    for (unsigned long i = 0; i < 256; ++i)
        mColorTable[i] = i < colors.size() ? colors[i] : GEColor{1.0f, 1.0f, 1.0f};
}

void GETerrainMesh::SetColorSet(unsigned long col, unsigned long row, unsigned long set)
{
    NoteChanged(col, row);
    GETMPoint* const point = GetPoint(static_cast<long>(col), static_cast<long>(row));
    const std::vector<unsigned long>* const found = GetNonEmptyColorSet(set);
    if (point == nullptr || found == nullptr)
        return; // a missing or empty colour set leaves the point as it is
    const std::vector<unsigned long>& colors = *found;
    // Points at the same position modulo 64 get the same variation.
    const float v = mFractal->GetValue(col & 63, row & 63);
    const double position = static_cast<double>(colors.size() - 1) * v;
    unsigned long i = static_cast<unsigned long>(std::nearbyint(position));
    if (i >= colors.size())
        i = static_cast<unsigned long>(colors.size() - 1);
    point->mColorLookup = static_cast<std::uint8_t>(colors[i]);
}

void GETerrainMesh::SetColorFromColorTableIndex(unsigned long col, unsigned long row,
                                                unsigned char index)
{
    NoteChanged(col, row);
    GETMPoint* const point = GetPoint(static_cast<long>(col), static_cast<long>(row));
    if (point != nullptr)
        point->mColorLookup = index;
}
