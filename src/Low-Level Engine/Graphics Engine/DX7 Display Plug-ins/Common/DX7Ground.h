// The ground of one screen: the terrain mesh cut into chunks of 32 x 32 tiles whose triangles live
// in vertex buffers on the device across frames. Every tile adds triangles to layers (one per
// terrain texture pass, per water material and per kind of extra face); a layer's buffer holds a
// slot for every chunk, so a change to the map rebuilds only the chunks around it and rewrites
// only their slots. Each frame the chunks' boxes are tested against the view and the visible slots
// of each layer are drawn with as few calls as possible, in layer order. The ground also keeps a
// dark skirt from the map's border out to the horizon and the device's fog-of-war map.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "DX7Rasterizer.h"

class GETerrainMesh;
class GETexture;
class GXDevice;
class GXDirectDraw;
class GXVertexBuffer;

class DX7Ground
{
public:
    static constexpr unsigned long kChunkTiles = 32;

    struct Chunk
    {
        uint8_t mDirty = 1;
        uint8_t mHasGround = 0;
        uint8_t mHasWater = 0;
        float mGroundBox[6] = {};
        float mWaterBox[6] = {};
    };

    // 0 opaque extra faces, 1 extra faces of the fog kind, 2 tile passes (and other extra faces),
    // 3 water; ordered by kind, texture identity, then water material.
    struct LayerKey
    {
        uint64_t mKind = 0;
        GETexture* mTexture = nullptr;
        uint64_t mWaterMaterial = 0;
        bool operator<(const LayerKey& other) const;
    };

    struct Slot
    {
        uint64_t mFirst = 0;
        uint64_t mCount = 0;
        uint64_t mCapacity = 0;
    };

    struct Layer
    {
        uint64_t mMode = 1; // the ground mode of its draws: 3 fog, 2 water, 1 terrain
        GXVertexBuffer* mBuffer = nullptr;
        std::vector<Slot> mSlots;
    };

    typedef std::vector<GXVERTEX_STD_COLOR> Vertices;

    DX7Ground() = default;
    ~DX7Ground();
    DX7Ground(const DX7Ground&) = delete;
    DX7Ground& operator=(const DX7Ground&) = delete;

    // Releases every buffer and texture reference and forgets the mesh (the sight version stays).
    void Clear();
    void SetLights(const float* ambient, unsigned long count, const float (*directions)[3],
                   const float (*colors)[3]);
    // Brings chunks, layers and skirt up to date with the mesh's change notes.
    void Update(GXDevice* device, GETerrainMesh& mesh);
    // Sends the changed rows of the fog-of-war map when the sight version moved.
    void UpdateVisibility(GXDevice* device, GETerrainMesh& mesh);
    // Updates and draws the skirt and the ground layers; answers the triangles drawn.
    unsigned long DrawTerrain(DX7Rasterizer& rasterizer, GXDirectDraw* directDraw, GXDevice* device,
                              GETerrainMesh& mesh, unsigned long screen, float time, float water,
                              float seabed);
    // Draws the water layers of the mesh last drawn; 0 for another mesh.
    unsigned long DrawWater(DX7Rasterizer& rasterizer, GXDevice* device, GETerrainMesh& mesh,
                            unsigned long screen, float time, float water, float seabed);
    unsigned long DrawLayers(DX7Rasterizer& rasterizer, GXDevice* device, GETerrainMesh& mesh,
                             unsigned long screen, bool water);
    void SetState(GXDevice* device, const GETerrainMesh& mesh, unsigned long mode);
    // The vertices of one chunk by layer, and the chunk's boxes.
    void BuildChunk(GETerrainMesh& mesh, unsigned long chunk, std::map<LayerKey, Vertices>& layers);
    void BuildSkirt(GXDevice* device, GETerrainMesh& mesh);
    // A new buffer for the layer with the waiting chunks' vertices replaced.
    void LayOut(GXDevice* device, Layer& layer, std::map<unsigned long, Vertices>& waiting);
    // Rewrites one slot in place; the vertices fit its capacity.
    void PutSlot(Layer& layer, unsigned long chunk, const Vertices& vertices);
    GXVertexBuffer* NewBuffer(GXDevice* device, unsigned long count);

    // A slot's room for n vertices: about a quarter spare, in whole triangles.
    static uint64_t SlotCapacity(uint64_t n);

    GXDirectDraw* mDirectDraw = nullptr;
    GETerrainMesh* mMesh = nullptr;
    uint64_t mChunkColumns = 0;
    uint64_t mChunkRows = 0;
    uint64_t mGridWidth = 0;
    std::vector<Chunk> mChunks;
    std::map<LayerKey, Layer> mLayers;
    GXVertexBuffer* mSkirt = nullptr;
    uint64_t mSkirtCount = 0;
    float mSkirtMin[3] = {};
    float mSkirtMax[3] = {};
    std::vector<GETexture*> mTextures;
    std::vector<uint8_t> mVisibility;
    uint64_t mVisibilityWidth = 0;
    uint64_t mVisibilityHeight = 0;
    uint64_t mVisibilityVersion = 0;
    std::vector<unsigned long> mChanges;
    float mWaterTime = 0.0f;
    float mWaterHeight = 0.0f;
    float mSeabedHeight = 0.0f;
    float mAmbient[3] = {};
    uint64_t mLightCount = 0;
    float mLightDirections[8][3] = {};
    float mLightColors[8][3] = {};
    // Statistics: chunks built and slots rewritten in place since the ground was made.
    uint64_t mChunksBuilt = 0;
    uint64_t mSlotsRewritten = 0;
    // The chunks the last Update built, in order.
    std::vector<unsigned long> mLastBuilt;
    // The skirt's vertices as last built (kept for its box and for tests).
    Vertices mSkirtVertices;
};

// Whether a box may be visible through the row-vector matrix m (16 floats).
bool DX7GroundIsInView(const float* m, const float* min, const float* max);
