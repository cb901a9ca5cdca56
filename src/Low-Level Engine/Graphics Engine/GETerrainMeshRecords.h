// The records of the terrain mesh: points and tiles in their rows, and the render vertices,
// polygons and materials from which the terrain is drawn.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "GE3DPoint.h"
#include "GEColor.h"
#include "GETextureCoordinate.h"
#include "GEVector.h"

class GETexture;

// One height point.
struct GETMPoint
{
    float mZ;                  // height; 0 is the water level
    const GEVector* mNormal;   // quantised unit normal, an entry of the shared table; never owned
    std::uint8_t mColorLookup; // index into the mesh's colour table
};

// Bits of GETMTile::mWaterInfo.
constexpr std::uint8_t kGETMSpaceBit = 0x80;
constexpr std::uint8_t kGETMWaterBit = 0x01;
constexpr std::uint8_t kGETMShoreBits = 0x7F; // bits 0-6: water and the four corner bits

// One square tile.
struct GETMTile
{
    std::uint16_t mFog;       // local player's knowledge: 0 unexplored, 1 explored, 2+ in sight
    std::uint8_t mTextureSet; // index in the mesh's texture-set list
    std::uint8_t mWaterInfo;  // bit 7 space tile; bits 0-6 water and shore bits

    // The fog is changed by the simulation's sight updates while the graphics thread's frames
    // read it for the ground's visibility (they draw the change on the next sight version), so
    // both sides go through these.
    std::uint16_t GetFog() const
    {
        return std::atomic_ref<std::uint16_t>(const_cast<std::uint16_t&>(mFog))
            .load(std::memory_order_relaxed);
    }
    void SetFog(const std::uint16_t fog)
    {
        std::atomic_ref<std::uint16_t>(mFog).store(fog, std::memory_order_relaxed);
    }
};

// A row of points: columns mFirst to mFirst + mCount − 1.
struct GETMPointRow
{
    // Zeroed points from first to last (inclusive), each with the normal.
    void Initialize(unsigned long first, unsigned long last, const GEVector* normal);
    void DeallocateInternalData();

    unsigned long mFirst = 0;
    unsigned long mCount = 0;
    GETMPoint* mPoints = nullptr;
};

// A row of tiles: columns mFirst to mFirst + mCount − 1.
struct GETMTileRow
{
    void Initialize(unsigned long first, unsigned long last);
    void DeallocateInternalData();

    unsigned long mFirst = 0;
    unsigned long mCount = 0;
    GETMTile* mTiles = nullptr;
};

// A vertex of the per-polygon drawing path.
struct GETMRenderVertex
{
    float mPosition[3] = {0.0f, 0.0f, 0.0f};    // as transformed by the rasterizer
    GEColor mColor = GEColor{1.0f, 1.0f, 1.0f}; // lit colour
    float mFog = 0.0f;                          // visibility 0..1
    unsigned long mClipFlags = 0;               // one bit per frustum plane the vertex lies outside
};

// One triangle of a material.
struct GETMPolygon
{
    GETMRenderVertex* mVertices[3] = {nullptr, nullptr, nullptr};
    float mAlpha[3] = {0.0f, 0.0f, 0.0f};
    GETextureCoordinate mTexCoords[3];
};

// The polygons of one texture in the current frame.
struct GETMMaterial
{
    GETexture* mTexture = nullptr; // null for the map-edge material
    std::vector<GETMPolygon*> mPolygons;
    std::vector<GETMPolygon*> mUnclippedList;
    std::vector<GETMPolygon*> mClippedList;
};

// The four corners of a tile (c, r) in the order of the tile records: (c+1, r+1), (c, r+1), (c, r),
// (c+1, r).
constexpr long kGETMCornerX[4] = {1, 0, 0, 1};
constexpr long kGETMCornerY[4] = {1, 1, 0, 0};

// One tile's input to the triangle builders: its window vertices, opacities and texture
// coordinates at the four corners, in the corner order above.
struct GETMQuad
{
    GETMRenderVertex* mVertices[4] = {nullptr, nullptr, nullptr, nullptr};
    float mAlpha[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GETextureCoordinate mTexCoords[4];
};

// One texture layer of a tile. The first pass is drawn opaque; the others over it with their
// corner opacities.
struct GETMTilePass
{
    GETexture* mTexture = nullptr;
    float mAlpha[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GETextureCoordinate mTexCoords[4];
};
constexpr unsigned long kGETMMaxTilePasses = 5;

// One extra triangle of a tile, made only by a replacing body of GetTileFaces: layer 1 selects the
// ground drawing's fog layer kind, any other layer lets mOpaque choose the opaque kind (true) or
// the kind of the tile passes (false).
struct GETMTileFace
{
    GETexture* mTexture = nullptr;
    int64_t mLayer = 0;
    bool mOpaque = false;
    GE3DPoint mPositions[3];
    GEVector mNormals[3];
    GEColor mColors[3] = {GEColor{1.0f, 1.0f, 1.0f}, GEColor{1.0f, 1.0f, 1.0f},
                          GEColor{1.0f, 1.0f, 1.0f}};
    float mAlpha[3] = {0.0f, 0.0f, 0.0f};
    GETextureCoordinate mTexCoords[3];
};
constexpr unsigned long kGETMMaxTileFaces = 6;
