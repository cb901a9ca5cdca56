// The ground of one map: a diamond-shaped grid of height points and square tiles in mesh
// coordinates (x the column, y the row, z the height, one unit per tile edge; tile (c, r) has the
// corners (c, r), (c+1, r), (c, r+1), (c+1, r+1)), the terrain texture sets and colours that dress
// it, and the buffers from which it is drawn.
//
// The world owns one mesh. It edits heights, tile texture sets, water bits and fog directly in the
// rows (under the world's write lock) and tells the mesh what it changed; the mesh lock guards only
// the change notes, which the ground drawing takes on the graphics thread.
//
// The object is large (its per-frame buffers are fixed arrays): it lives on the heap or inside the
// map object, never on a stack.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "GE3DLine.h"
#include "GE3DPlane.h"
#include "GE3DPoint.h"
#include "GEColor.h"
#include "GETerrainMeshRecords.h"
#include "GETerrainMeshSlots.h"
#include "GETextureSet.h"
#include "U2DPoint.h"

class FSFile;
class GETransformation;
class GEViewport;
class U2DFractal;
struct PlatMutex;

// The largest width and height that Load accepts.
constexpr long kGETerrainMeshMaxSide = 1024;
// The map edge that cuts a tile down to one triangle, in the order the triangle builders test them.
enum class GETMTileEdge : std::uint8_t
{
    kInner,
    kRight,
    kLeft,
    kFront,
    kBack
};

// The seed of the colour fractal of a mesh made in the program (a loaded mesh takes its file's):
// fixed, so that a map's tiles show the same shades on every run and machine.
constexpr unsigned long kGETerrainMeshFractalSeed = 0x2F6E4A1Dul;

// Change notes kept before the mesh counts as changed all over.
constexpr unsigned long kGETerrainMeshMaxChanges = 65536;

class GETerrainMesh
{
public:
    GETerrainMesh();
    virtual ~GETerrainMesh();
    GETerrainMesh(const GETerrainMesh&) = delete;
    GETerrainMesh& operator=(const GETerrainMesh&) = delete;

    // A flat diamond for a map of w × h: w + h tile rows and w + h + 1 point rows, heights 0.
    // Keeps materials, texture sets, colour sets and the water state.
    void CreateFlatMesh(long w, long h);

    // Takes ownership of the set; index receives its texture-set index. keseOK.
    ESResult RegisterTextureSet(GETextureSet* set, unsigned long& index);
    // The columns of tile row j and of point row j of a w × h diamond, both inclusive.
    static void GetTileRowRange(long w, long h, long j, long& first, long& last);
    static void GetPointRowRange(long w, long h, long j, long& first, long& last);

    // The set at a texture-set index, null outside the list.
    GETextureSet* GetTextureSet(long index) const
    {
        if (index < 0 || static_cast<unsigned long>(index) >= mTextureSets.size())
            return nullptr;
        return mTextureSets[static_cast<unsigned long>(index)];
    }
    // Copies the list of colour-table indices; index receives its colour-set index. keseOK.
    ESResult RegisterColorSet(const std::vector<unsigned long>& set, unsigned long& index);

    // Notes the point and recomputes its normal from its eight neighbours (a missing neighbour
    // takes the point's own height). The point must exist.
    void ComputeVertexNormal(unsigned long col, unsigned long row);

    // Change notes: (row << 16) | (col & 0xFFFF), under the mesh lock.
    void NoteChanged(unsigned long col, unsigned long row);
    void NoteChangedAll();
    // Hands the notes to the caller (swapping buffers) and answers whether everything changed.
    bool TakeChanges(std::vector<unsigned long>& out);

    std::vector<GETMRenderVertex*>& GetCliffRenderVertices() { return mCliffRenderVertices; }
    std::vector<GE3DPoint>& GetCliffWorldPoints() { return mCliffWorldPoints; }

    // Water, shorelines and space tiles.
    // Water for the whole map: the materials of the water texture set, the colour set of
    // underwater points (depth: the negative height at which its last colour is reached) and the
    // animation interval in milliseconds.
    void SetGlobalWaterState(unsigned long textureSet, unsigned long colorSet,
                             unsigned long interval, float depth);
    // The point's colour lookup from its depth in the water colour set; makes no change note.
    void SetWaterColorSet(unsigned long col, unsigned long row);
    // These four go through their slots (GETerrainMeshSlots.h). The seven entries of the slots
    // are also emitted out of line (gnu::used), so that a mod's native module names them.
    [[gnu::used]] std::vector<GETMMaterial>& GetWaterMaterialList()
    {
        return gGETerrainMeshSlots.mGetWaterMaterialList(*this);
    }
    [[gnu::used]] unsigned long GetWaterMaterialCount() const
    {
        return gGETerrainMeshSlots.mGetWaterMaterialCount(*this);
    }
    // Advances the water animation by the whole steps of mWaterInterval since the last step (the
    // remainder carries over) and gives every water material its frame's texture; an interval of
    // 0 takes no steps.
    [[gnu::used]] void UpdateWaterAnimation() { gGETerrainMeshSlots.mUpdateWaterAnimation(*this); }
    // The water twin of AddTilePolys, from the water pool into mWaterMaterials[material].
    [[gnu::used]] void AddWaterPolys(int col, int row, GETMQuad& quad, GETMPolygon*& next,
                                     unsigned long material)
    {
        gGETerrainMeshSlots.mAddWaterPolys(*this, col, row, quad, next, material);
    }

    // Visible terrain and tile passes; the first three go through their slots.
    // Finds the tiles under the viewport's frustum (spans per row, the window of at most 255 x 255
    // tiles) and, while mBuildPolygons is set, the triangles of every texture, water material and
    // the map-edge skirts. Only the viewport and orthographic are read.
    [[gnu::used]] void UpdateVisibleTerrain(const GETransformation& camera, GEViewport& viewport, unsigned long a,
                              unsigned long b, unsigned long c, bool orthographic)
    {
        gGETerrainMeshSlots.mUpdateVisibleTerrain(*this, camera, viewport, a, b, c, orthographic);
    }
    // The texture layers of an existing tile, 1 to 5.
    [[gnu::used]] unsigned long GetTilePasses(long col, long row,
                                              GETMTilePass (&passes)[kGETMMaxTilePasses]) const
    {
        return gGETerrainMeshSlots.mGetTilePasses(*this, col, row, passes);
    }
    // Extra triangles of a tile; the mesh's own body makes none.
    [[gnu::used]] unsigned long GetTileFaces(long col, long row,
                                             GETMTileFace (&faces)[kGETMMaxTileFaces]) const
    {
        return gGETerrainMeshSlots.mGetTileFaces(*this, col, row, faces);
    }
    // Appends the tile's one or two triangles to mMaterials[material] from the pool at next.
    void AddTilePolys(int col, int row, GETMQuad& quad, GETMPolygon*& next, unsigned long material);
    // Appends the spans of the tiles under the hull of the points seen from above; low and high
    // receive the corners of their bounding box (unchanged without spans).
    void GetTileRowsInVolume(const std::vector<GE3DPoint>& points,
                             std::vector<std::pair<long, std::pair<long, long>>>& spans,
                             U2DPoint<long>& low, U2DPoint<long>& high) const;
    // A projection helper the engine does not call itself: sets point.z to 0 and appends the
    // world (x, y) of the point (x, y) of the normalised volume unprojected at the near and at the
    // far distance: orthographic depths 0 and 1, or perspective x and y scaled by the distance.
    static void AddDenormalizedPointToList(const GEViewport& viewport, GE3DPoint& point,
                                           std::vector<U2DPoint<float>>& list, bool orthographic);
    // Refreshes the fog of the visible window from the tiles' fog states (or fully lit with
    // allVisible); nothing is recomputed while the sight version, the visible-terrain version, the
    // change count and allVisible stay the same.
    void UpdateFogOfWar(bool allVisible);
    // Whether the tile (col, row) lies on one of the four map edges (it keeps one triangle).
    bool IsOnEdge(long col, long row) const
    {
        return col + row == mLeftEdgeSum || col + row == mRightEdgeSum ||
               row - col == mFrontEdgeDiff || col - row == mBackEdgeDiff;
    }
    // Whether the water state names at least one water material: the phase table holds material
    // indices only then, and no water triangle or layer is made otherwise.
    bool GetHasWaterMaterials() const { return GetWaterMaterialCount() != 0; }

    // The map-edge skirts of the visible edges and corners, from the terrain pool into material 0.
    void GenerateSkirts(const GEViewport& viewport, GETMPolygon*& next);
    // How far a skirt reaches beyond an edge (0 front, 1 back, 2 left, 3 right) to meet the end
    // of the view.
    long EdgeReach(const GEViewport& viewport, int edge) const;
    // Whether the segment from the boundary point out by reach along the edge may be seen.
    bool IsEdgeVisible(const GEViewport& viewport, int edge, long col, long row, long reach) const;
    // The strip of one visible edge, widened as far as it is seen.
    void GenerateEdgePolygons(const GEViewport& viewport, int edge, U2DPoint<long> (&record)[2],
                              GETMPolygon*& next, unsigned long& vertexIndex);
    // The joint at a corner (0 front-left, 1 front-right, 2 back-left, 3 back-right).
    void GenerateCornerPolygons(const GEViewport& viewport, int corner, U2DPoint<long> (&first)[2],
                                bool hasFirst, U2DPoint<long> (&second)[2], bool hasSecond,
                                GETMPolygon*& next, unsigned long& vertexIndex);
    void CreateNewEdgeVertex(long x, long y, float z);
    // The triangle of the edge vertices base + a, b, c in material 0, unless the pool is full.
    void DefineNewEdgePolygon(unsigned long base, unsigned long a, unsigned long b, unsigned long c,
                              GETMPolygon*& next);
    // Whether a camera-space segment (y the depth) may cross the viewport's frustum.
    static bool IsSegmentInFrustum(const GEViewport& viewport, const GE3DPoint& a,
                                   const GE3DPoint& b);
    // The running skirt vertex index after the last visible-terrain build.
    unsigned long mEdgeVertexIndex = 0;

    // The mesh's own bodies of the overridable operations.
    static unsigned long BuiltInGetWaterMaterialCount(const GETerrainMesh& mesh);
    static std::vector<GETMMaterial>& BuiltInGetWaterMaterialList(GETerrainMesh& mesh);
    static void BuiltInUpdateWaterAnimation(GETerrainMesh& mesh);
    static void BuiltInAddWaterPolys(GETerrainMesh& mesh, int col, int row, GETMQuad& quad,
                                     GETMPolygon*& next, unsigned long material);
    static unsigned long BuiltInGetTileFaces(const GETerrainMesh& mesh, long col, long row,
                                             GETMTileFace (&faces)[kGETMMaxTileFaces]);
    static unsigned long BuiltInGetTilePasses(const GETerrainMesh& mesh, long col, long row,
                                              GETMTilePass (&passes)[kGETMMaxTilePasses]);
    static void BuiltInUpdateVisibleTerrain(GETerrainMesh& mesh, const GETransformation& camera,
                                            GEViewport& viewport, unsigned long a, unsigned long b,
                                            unsigned long c, bool orthographic);
    // Recomputes the water and shore bits of the tile from its neighbours.
    void ComputeShorelines(unsigned long col, unsigned long row);
    // Sets or clears the space bit and recomputes the shorelines of the 3 × 3 block around it.
    void SetIsSpace(unsigned long col, unsigned long row, bool space);
    // The tile exists and has the space bit.
    bool GetIsSpaceTile(unsigned long col, unsigned long row) const;

    // Vertex colours.
    // The first 256 colours; the rest of the table white. Marks everything changed.
    void SetColorTable(const std::vector<GEColor>& colors);
    // Notes the point, then picks its colour lookup from the colour set, varied by the fractal.
    void SetColorSet(unsigned long col, unsigned long row, unsigned long set);
    // Notes the point, then sets its colour lookup.
    void SetColorFromColorTableIndex(unsigned long col, unsigned long row, unsigned char index);

    // The mesh block of the map's saved data: width, height, per tile its texture set and water
    // information, per point its height and colour lookup, the fractal seed.
    ESResult Save(FSFile& file) const;
    // Reads a block and rebuilds the mesh with recomputed normals. keseBadData for sizes outside
    // 1..kGETerrainMeshMaxSide, a block too short for its tiles and points or a height that is not
    // a finite number: the mesh then keeps its rows.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);

    // Height queries and picking. The heights and normals need the four corners of the tile under
    // the point; a corner off the mesh counts as height 0 and the zero normal.
    float GetMeshZ(float x, float y) const;
    void GetMeshNormal(float x, float y, GEVector& normal) const;
    // The tile closest to the point, pulled onto the map across the nearest boundaries.
    void GetClosestTile(const GE3DPoint& point, long& col, long& row) const;
    // The tile that a line segment (a pick ray) picks: the first boundary tile it crosses, else
    // the tile under its ground-level point.
    void GetClosestTile(const GE3DLine& line, long& col, long& row) const;
    // Whether the segment from the line's start to start + direction hits the ground; t the hit.
    bool Intersects(const GE3DLine& line, float& t) const;
    // Whether the line crosses the ground of the tile.
    bool DoesLineIntersectTile(const GE3DLine& line, unsigned long col, unsigned long row,
                               float& t) const;

    // The point or tile at a position, null when it does not exist.
    GETMPoint* GetPoint(long col, long row) const;
    GETMTile* GetTile(long col, long row) const;
    // Asks for the points whose heights GetMeshZ(x, y) reads (see UPrefetch).
    void PrefetchMeshZ(float x, float y) const;
    // Number of tiles and points of the rows.
    unsigned long GetTileCount() const;
    unsigned long GetPointCount() const;

    std::map<GETexture*, unsigned long> mMaterialIndex;
    std::vector<GETMMaterial> mMaterials;
    std::vector<std::pair<long, std::pair<long, long>>> mVisibleRows;
    std::vector<GETMMaterial> mWaterMaterials;
    std::vector<GETextureSet*> mTextureSets; // owned
    std::vector<std::vector<unsigned long>> mColorSets;
    std::vector<GETMRenderVertex*> mEdgeRenderVertices; // owned
    std::vector<GE3DPoint> mEdgeWorldPoints;
    std::vector<GETMRenderVertex*> mCliffRenderVertices; // owned
    std::vector<GE3DPoint> mCliffWorldPoints;
    GEColor mWaterColor = GEColor{1.0f, 1.0f, 1.0f};
    GEColor mColorTable[256];
    // Vertical planes along the four boundary lines, normals pointing into the diamond.
    GE3DPlane mFrontPlane;
    GE3DPlane mBackPlane;
    GE3DPlane mLeftPlane;
    GE3DPlane mRightPlane;
    static constexpr unsigned long kPolygonCount = 80000;
    static constexpr unsigned long kWaterPolygonCount = 33000;
    static constexpr unsigned long kWindowSize = 257; // render window slot = column × 257 + row
    GETMPolygon mPolygons[kPolygonCount];
    GETMRenderVertex mRenderVertices[kWindowSize * kWindowSize];
    GETMPolygon mWaterPolygons[kWaterPolygonCount];
    GETMRenderVertex mWaterRenderVertices[kWindowSize * kWindowSize];
    U2DFractal* mFractal = nullptr;     // 64 × 64 values in 0..1 that vary the vertex colours
    GETMPointRow* mPointRows = nullptr; // mPointRowCount rows
    GETMTileRow* mTileRows = nullptr;   // mTileRowCount rows
    unsigned long mSpaceTileCount = 0;
    float mWaterDepthScale = -1.0f / 1.4f;
    float mVisibleWater = 0.0f;
    float mVisibleSpace = 0.0f;
    float mMinHeight = 3.4028235e38f;
    float mMaxHeight = -3.4028235e38f;
    long mPlayableWidth = 0;
    long mPlayableHeight = 0;
    long mLeftEdgeSum = 0;   // c + r of the tiles on the left edge: h − 1
    long mFrontEdgeDiff = 0; // r − c on the front edge: h
    long mRightEdgeSum = 0;  // c + r on the right edge: 2w + h − 1
    long mBackEdgeDiff = 0;  // c − r on the back edge: h
    static constexpr unsigned long kWaterTableSize = 33;
    unsigned long mWaterMaterialTable[kWaterTableSize][kWaterTableSize] = {};
    long mVisibleWidth = 0;
    long mVisibleHeight = 0;
    long mVisibleColumn = 0;
    long mVisibleRow = 0;
    unsigned long mWaterFrame = 0;
    unsigned long mWaterTextureSet = 0;
    unsigned long mWaterColorSet = 0;
    unsigned long mWaterInterval = 80;
    unsigned long mPointRowCount = 0;
    unsigned long mTileRowCount = 0;
    unsigned long mPolygonCount = 0;
    unsigned long mVisibleTileCount = 0;
    unsigned long mFractalSeed = 0;
    std::uint8_t mVisiblePoints[kWindowSize * kWindowSize] = {};
    std::uint8_t mVisibleWaterPoints[kWindowSize * kWindowSize] = {};
    PlatMutex* mMutex = nullptr; // guards mChanges, mAllChanged and mChangeCount
    std::vector<unsigned long> mChanges;
    bool mAllChanged = true;
    std::atomic<unsigned long> mChangeCount{0};
    // Advanced by the world (a sequentially consistent increment, which is the full fence) whenever
    // the local player's sight of the tiles changes; read by the fog pass with acquire ordering.
    std::atomic<unsigned long> mSightVersion{0};
    unsigned long mVisibilityVersion = 0;
    bool mFogValid = false;
    bool mFogAllVisible = false;
    unsigned long mFogSightVersion = 0;
    unsigned long mFogVisibilityVersion = 0;
    unsigned long mFogChangeCount = 0;
    bool mBuildPolygons = true;

    // The visible part of each map edge during one visible-terrain build, shared by all meshes.
    static U2DPoint<long> sFrontEdge[2];
    static U2DPoint<long> sBackEdge[2];
    static U2DPoint<long> sLeftEdge[2];
    static U2DPoint<long> sRightEdge[2];
    static bool sHasFrontEdge;
    static bool sHasBackEdge;
    static bool sHasLeftEdge;
    static bool sHasRightEdge;
    // Time of the last water animation step, in milliseconds.
    static unsigned long sWaterLastTime;
    // The clock in milliseconds of the water animation: the system clock unless another is set
    // (null sets the system clock again). The program's frame tests set the game's clock, so that
    // the water of a tick's frame shows the same frame in every run.
    static void SetWaterClock(uint32_t (*clock)());

private:
    void FreeRows();
    void ComputeBoundaryPlanes();
    void NoteChange(unsigned long note);
    // The triangles of tile (col, row) with the map-edge rules, appended to material from next.
    void AddTriangles(int col, int row, const GETMQuad& quad, GETMPolygon*& next,
                      const GETMPolygon* end, GETMMaterial& material);
    // The tile's map edge, if any.
    GETMTileEdge GetTileEdge(long col, long row) const;
    // The triangles of a tile with that edge, appended to material from next.
    void AddEdgeTriangles(GETMTileEdge edge, const GETMQuad& quad, GETMPolygon*& next,
                          const GETMPolygon* end, GETMMaterial& material);
    // Empties last frame's materials and skirts.
    void ReleaseFrameMaterials();
    // A material for the texture, reusing the lists of an earlier frame's.
    GETMMaterial TakeSpareMaterial(GETexture* texture);
    // Materials of earlier frames, kept for the room of their lists.
    std::vector<GETMMaterial> mSpareMaterials;
    // Records a visible boundary tile in the static edge records.
    void TrackVisibleEdges(long col, long row) const;
    // The colour set of that index, null when it is not registered or has no entries.
    const std::vector<unsigned long>* GetNonEmptyColorSet(unsigned long set) const;
};
