// The overridable operations of the terrain mesh: every call of them goes through this table,
// whose slots start out at the mesh's own bodies. The mod system points its presentation rows at
// these slots, and a mod's native module (or a test) may replace one with a body that takes the
// same arguments and gives the same result.
#pragma once

#include <vector>

#include "GETerrainMeshRecords.h"

class GETerrainMesh;
class GETransformation;
class GEViewport;

struct GETerrainMeshSlots
{
    unsigned long (*mGetWaterMaterialCount)(const GETerrainMesh& mesh);
    std::vector<GETMMaterial>& (*mGetWaterMaterialList)(GETerrainMesh& mesh);
    void (*mUpdateWaterAnimation)(GETerrainMesh& mesh);
    void (*mAddWaterPolys)(GETerrainMesh& mesh, int col, int row, GETMQuad& quad,
                           GETMPolygon*& next, unsigned long material);
    unsigned long (*mGetTileFaces)(const GETerrainMesh& mesh, long col, long row,
                                   GETMTileFace (&faces)[kGETMMaxTileFaces]);
    unsigned long (*mGetTilePasses)(const GETerrainMesh& mesh, long col, long row,
                                    GETMTilePass (&passes)[kGETMMaxTilePasses]);
    void (*mUpdateVisibleTerrain)(GETerrainMesh& mesh, const GETransformation& camera,
                                  GEViewport& viewport, unsigned long a, unsigned long b,
                                  unsigned long c, bool orthographic);
};

// The table every call goes through.
extern GETerrainMeshSlots gGETerrainMeshSlots;
// The mesh's own bodies, to restore a slot.
extern const GETerrainMeshSlots kGETerrainMeshBuiltInSlots;
