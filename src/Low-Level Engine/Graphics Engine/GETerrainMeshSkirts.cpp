// Map-edge skirts of the terrain mesh: untextured strips and corner fans that carry the ground from
// the visible map edges down to height 0 and out to the end of the view.
#include "GETerrainMesh.h"
#include "GEViewport.h"

void GETerrainMesh::GenerateSkirts(const GEViewport&, GETMPolygon*&) {}
