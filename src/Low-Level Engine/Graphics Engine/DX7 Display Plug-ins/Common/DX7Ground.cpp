/*
 * Turns a terrain mesh into vertex buffers, one for each layer of a kind, texture and water
 * material, and draws the parts in view. The map is cut into square chunks, and a chunk's number
 * also picks its slot in a layer's buffer. DrawTerrain rebuilds changed chunks, rewrites their
 * slots or lays a layer out anew, sends the visibility map, then draws the border skirt and the
 * ground layers. DrawWater draws the water layers from the same buffers without updating them, so
 * DrawTerrain must have run for that mesh before.
 */
#include "DX7Ground.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GETerrainMesh.h"
#include "GETexture.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "PlatTime.h"

namespace {

constexpr uint64_t kVertexFormat = 338; // position, normal, diffuse colour, one coordinate
constexpr uint64_t kWriteOnly = 0x10000;
// Starting value of the bounding boxes, near the largest float: the first vertex replaces it in
// both directions.
constexpr float kHuge = 3.4e38f;

// Triangles of a tile as corners of the tile records: the right and left edge keep the triangle
// through the other diagonal, the front and back edge one half of the inner split.
constexpr int kRight[3] = {2, 1, 3};
constexpr int kLeft[3] = {1, 0, 3};
// Inner tiles are split along the diagonal between corners 2 and 0, while the right and left edge
// tiles use the one between 1 and 3.
constexpr int kFar[3] = {2, 1, 0};
constexpr int kNear[3] = {2, 0, 3};
// The water flag bit of each corner that makes it fully transparent (a shore corner).
constexpr uint8_t kShoreBit[4] = {0x08, 0x04, 0x02, 0x10};
// Lays the water texture exactly once over a tile: corner 1 has the coordinate 0, 0 and corner 3
// has 1, 1.
constexpr float kWaterU[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kWaterV[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// The map edges, in the order corners name them: outward direction and the step from the first
// point of a border segment to the second.
struct Edge
{
    long mDx, mDy, mSx, mSy;
};
// Left, right, front and back. BuildSkirt stores positions in this table as segment edges and as
// bits, so the order must match there.
constexpr Edge kEdges[4] = {{-1, -1, 1, -1}, {1, 1, 1, -1}, {-1, 1, 1, 1}, {1, -1, 1, 1}};
// Distances from the border for the rows of skirt points. They multiply the outward direction,
// whose x and y are both one in size, so 5 means five units along each axis.
constexpr float kSkirtRings[3] = {0.0f, 5.0f, 1024.0f};
// The two triangles of a skirt band as (point, ring) pairs.
constexpr int kQuad[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};

// Clamps first, so an overbright colour cannot spill into the next channel, then rounds to the
// nearest step: 0.5 gives 128.
uint32_t Channel(float v)
{
    const long c = std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f);
    return static_cast<uint32_t>(c);
}

// Alpha sits in the top byte, then red, green and blue: half transparent pure red is 0x80FF0000.
uint32_t PackColor(const GEColor& color, float alpha)
{
    return Channel(alpha) << 24 | Channel(color.red) << 16 | Channel(color.green) << 8 |
           Channel(color.blue);
}

GXVERTEX_STD_COLOR MakeVertex(float x, float y, float z, const GEVector& normal, uint32_t color,
                              float u, float v)
{
    return GXVERTEX_STD_COLOR{x, y, z, normal.x, normal.y, normal.z, color, u, v};
}

// The triangles a tile contributes, as indices into the corner tables.
int TileTriangles(const GETerrainMesh& mesh, long c, long r, const int* (&out)[2])
{
    // The map's edges run diagonally through the tile grid, so the sum or difference of column and
    // row tells an edge tile. A tile on the right or left edge contributes one triangle, and the
    // right edge is tested first.
    if (c + r == mesh.mRightEdgeSum) {
        out[0] = kRight;
        return 1;
    }
    if (c + r == mesh.mLeftEdgeSum) {
        out[0] = kLeft;
        return 1;
    }
    // An inner tile keeps both halves, a front or back edge tile loses one, and a tile on both of
    // these edges gives none. Callers must use the returned count, as the unused pointers are not
    // set.
    int n = 0;
    if (r - c != mesh.mFrontEdgeDiff)
        out[n++] = kFar;
    if (c - r != mesh.mBackEdgeDiff)
        out[n++] = kNear;
    return n;
}

// The box holds the three minima followed by the three maxima. It must start out inverted, huge
// minima and hugely negative maxima, for the first vertex to count.
void Widen(float* box, const GXVERTEX_STD_COLOR& v)
{
    const float p[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        box[i] = std::min(box[i], p[i]);
        box[i + 3] = std::max(box[i + 3], p[i]);
    }
}

// Row by row product for row vectors: applying the result equals applying a first and b second.
// DX7GroundIsInView reads its matrix in the same layout.
void Multiply(const GXMATRIX& a, const GXMATRIX& b, float* out)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            out[i * 4 + j] = sum;
        }
    }
}

// Draws a range as a triangle list, again while the device is still drawing.
void DrawRange(GXDevice* device, GXVertexBuffer* buffer, unsigned long first, unsigned long count)
{
    while (device->DrawPrimitiveVB(kGXTriangleList, buffer, first, count, 0) == kDX7StillDrawing)
        PlatSleep(0);
}

// Writes vertices at the slot and repeats the first one (zeros without any) through its spare room.
void FillSlot(GXVERTEX_STD_COLOR* memory, const DX7Ground::Slot& slot,
              const DX7Ground::Vertices& vertices)
{
    GXVERTEX_STD_COLOR* const at = memory + slot.mFirst;
    // Anything beyond the capacity would overwrite the next chunk's slot, so it is cut off.
    const uint64_t n = std::min<uint64_t>(vertices.size(), slot.mCapacity);
    if (n > 0)
        std::memcpy(at, vertices.data(), n * sizeof(GXVERTEX_STD_COLOR));
    // Triangles made of one repeated vertex have no area and draw nothing. That lets DrawLayers
    // send a slot with its spare room and join it to its neighbour in one call.
    const GXVERTEX_STD_COLOR fill = n > 0 ? vertices[0] : GXVERTEX_STD_COLOR{};
    for (uint64_t i = n; i < slot.mCapacity; ++i)
        at[i] = fill;
}

// Gives null both for a missing buffer and for a failed lock, so callers test just the pointer.
GXVERTEX_STD_COLOR* BufferMemory(GXVertexBuffer* buffer)
{
    void* memory = nullptr;
    if (buffer == nullptr || buffer->Lock(0, &memory, nullptr) != kGXOK)
        return nullptr;
    return static_cast<GXVERTEX_STD_COLOR*>(memory);
}

} // namespace

bool DX7Ground::LayerKey::operator<(const LayerKey& other) const
{
    // The kind comes first because DrawLayers walks the map in this order: opaque faces (0), faces
    // of layer 1 (1), tile passes and blended faces (2). Water is kind 3.
    if (mKind != other.mKind)
        return mKind < other.mKind;
    // std::less gives a total order for unrelated pointers, which the plain operator does not
    // promise.
    if (mTexture != other.mTexture)
        return std::less<GETexture*>()(mTexture, other.mTexture);
    return mWaterMaterial < other.mWaterMaterial;
}

DX7Ground::~DX7Ground()
{
    Clear();
}

uint64_t DX7Ground::SlotCapacity(const uint64_t n)
{
    // Adds about a quarter of spare room in whole triangles, so a chunk can grow a little without
    // a new layout: 12 vertices get 15 and 300 get 375, but 3 stay 3. As long as n is a multiple
    // of three, so is the capacity. An empty chunk gets no room at all.
    return n == 0 ? 0 : n + 3 * ((n / 4 + 2) / 3);
}

void DX7Ground::Clear()
{
    for (auto& entry : mLayers) {
        if (entry.second.mBuffer != nullptr)
            entry.second.mBuffer->Release();
    }
    mLayers.clear();
    mChunks.clear();
    if (mSkirt != nullptr)
        mSkirt->Release();
    mSkirt = nullptr;
    mSkirtCount = 0;
    mSkirtVertices.clear();
    // Gives back one reference for each layer that was created with a texture; a texture used by
    // two layers is listed twice.
    for (GETexture* texture : mTextures)
        texture->Dereference();
    mTextures.clear();
    // Without a mesh, the next Update builds everything and DrawWater draws nothing until then.
    mMesh = nullptr;
    mChunkColumns = 0;
    mChunkRows = 0;
    mGridWidth = 0;
    // Sizes of zero make UpdateVisibility treat the map as resized, so it is filled and sent in
    // full even if the sight version has not changed.
    mVisibilityWidth = 0;
    mVisibilityHeight = 0;
    mVisibility.clear();
}

void DX7Ground::SetLights(const float* ambient, const unsigned long count,
                          const float (*directions)[3], const float (*colors)[3])
{
    std::copy(ambient, ambient + 3, mAmbient);
    // Lights beyond the eighth are ignored. The lights reach the device with each SetState and are
    // not worked into the vertices, so changing them needs no rebuilding.
    mLightCount = std::min(count, 8ul);
    for (uint64_t i = 0; i < mLightCount; ++i) {
        std::copy(directions[i], directions[i] + 3, mLightDirections[i]);
        std::copy(colors[i], colors[i] + 3, mLightColors[i]);
    }
}

// Returns null for a count of zero, without a DirectDraw object or when the creation fails. The
// caller owns the buffer and has to release it.
GXVertexBuffer* DX7Ground::NewBuffer(GXDevice*, const unsigned long count)
{
    if (count == 0 || mDirectDraw == nullptr)
        return nullptr;
    GXVERTEXBUFFERDESC description;
    description.caps = kWriteOnly;
    description.vertexFormat = kVertexFormat;
    description.vertexCount = count;
    GXVertexBuffer* buffer = nullptr;
    if (mDirectDraw->CreateVertexBuffer(&description, &buffer, 0) != kGXOK)
        return nullptr;
    return buffer;
}

// Brings the buffers up to date with the mesh. A different mesh, or one that reports everything as
// changed, starts from nothing; otherwise the change notes mark the chunks to rebuild.
void DX7Ground::Update(GXDevice* device, GETerrainMesh& mesh)
{
    const bool all = mesh.TakeChanges(mChanges);
    mLastBuilt.clear();
    if (&mesh != mMesh || all) {
        GXDirectDraw* const directDraw = mDirectDraw;
        Clear();
        mDirectDraw = directDraw;
        mMesh = &mesh;
        uint64_t widest = 0;
        // Rows start at different columns, so the width is the furthest end of a row, not the
        // largest tile count.
        for (unsigned long r = 0; r < mesh.mTileRowCount; ++r)
            widest =
                std::max<uint64_t>(widest, mesh.mTileRows[r].mFirst + mesh.mTileRows[r].mCount);
        mGridWidth = widest + 1;
        // Rounded up, so tiles left over at the far side get a chunk of their own.
        mChunkColumns = (widest + kChunkTiles - 1) / kChunkTiles;
        mChunkRows = (mesh.mTileRowCount + kChunkTiles - 1) / kChunkTiles;
        mChunks.assign(mChunkColumns * mChunkRows, Chunk());
        BuildSkirt(device, mesh);
    } else {
        bool skirt = false;
        for (const unsigned long note : mChanges) {
            // A note packs the column into the low 16 bits and the row above them: 0x00050003 is
            // column 3, row 5.
            const long column = static_cast<long>(note & 0xFFFF);
            const long row = static_cast<long>(note >> 16);
            // A change reaches tiles around it that share its points, so two rows and columns
            // before it and one after are marked. The note for column 3, row 5 covers columns 1 to
            // 4 and rows 3 to 6, and chunks on both sides of a boundary become dirty.
            for (long j = std::max(row - 2, 0L); j <= row + 1; ++j) {
                for (long v = std::max(column - 2, 0L); v <= column + 1; ++v) {
                    const uint64_t cc = static_cast<uint64_t>(v) / kChunkTiles;
                    const uint64_t cr = static_cast<uint64_t>(j) / kChunkTiles;
                    if (cc < mChunkColumns && cr < mChunkRows)
                        mChunks[cr * mChunkColumns + cc].mDirty = 1;
                    // The skirt hangs on the border points, so it is rebuilt only when an existing
                    // edge tile lies in the affected range.
                    if (mesh.GetTile(v, j) != nullptr && mesh.IsOnEdge(v, j))
                        skirt = true;
                }
            }
        }
        if (skirt)
            BuildSkirt(device, mesh);
    }
    // Gathers what no longer fits in its slot. A layer is laid out once at the end, however many
    // of its chunks have outgrown their room.
    std::map<LayerKey, std::map<unsigned long, Vertices>> waiting;
    for (unsigned long chunk = 0; chunk < mChunks.size(); ++chunk) {
        if (mChunks[chunk].mDirty == 0)
            continue;
        std::map<LayerKey, Vertices> fresh;
        BuildChunk(mesh, chunk, fresh);
        for (auto& [key, layer] : mLayers) {
            // Looks for layers in which the chunk had vertices and now has none, for example after
            // a texture change. Their slots must be emptied, or the old triangles would still be
            // drawn.
            if (chunk >= layer.mSlots.size() || layer.mSlots[chunk].mCount == 0 ||
                fresh.count(key) != 0)
                continue;
            // A layer that is already waiting gets a new buffer anyway, so the empty chunk is
            // noted there and the old buffer is not rewritten.
            const auto found = waiting.find(key);
            if (found != waiting.end())
                found->second[chunk] = Vertices();
            else
                PutSlot(layer, chunk, Vertices());
        }
        for (auto& [key, vertices] : fresh) {
            auto found = mLayers.find(key);
            if (found == mLayers.end()) {
                Layer layer;
                // Kind 1 is drawn in mode 3, water in mode 2 and the remaining ground in mode 1.
                // Mode 0 is left for the skirt and for the time after drawing.
                layer.mMode = key.mKind == 1 ? 3 : key.mKind == 3 ? 2 : 1;
                found = mLayers.emplace(key, layer).first;
                // The layer keeps its texture alive through this reference, which Clear gives
                // back.
                if (key.mTexture != nullptr) {
                    key.mTexture->Reference();
                    mTextures.push_back(key.mTexture);
                }
            }
            Layer& layer = found->second;
            const auto wait = waiting.find(key);
            // The slot can be rewritten in place only if the layer has a buffer, the chunk has a
            // slot there, the vertices fit and no new layout is due already.
            if (wait != waiting.end() || layer.mBuffer == nullptr || chunk >= layer.mSlots.size() ||
                layer.mSlots[chunk].mCapacity < vertices.size())
                waiting[key][chunk] = std::move(vertices);
            else
                PutSlot(layer, chunk, vertices);
        }
    }
    for (auto& [key, chunks] : waiting)
        LayOut(device, mLayers[key], chunks);
}

// Collects the vertices of one chunk, sorted by layer, and renews the chunk's boxes. It touches no
// buffer; Update decides where the vertices go.
void DX7Ground::BuildChunk(GETerrainMesh& mesh, const unsigned long chunk,
                           std::map<LayerKey, Vertices>& layers)
{
    ++mChunksBuilt;
    mLastBuilt.push_back(chunk);
    const long firstRow = static_cast<long>((chunk / mChunkColumns) * kChunkTiles);
    const long firstColumn = static_cast<long>((chunk % mChunkColumns) * kChunkTiles);
    const long endRow =
        std::min<long>(firstRow + kChunkTiles, static_cast<long>(mesh.mTileRowCount));
    // Water needs a map without space tiles and a mesh with water materials.
    const bool water = mesh.mSpaceTileCount == 0 && mesh.GetHasWaterMaterials();
    const GEVector up(0.0f, 0.0f, 1.0f);
    for (long r = firstRow; r < endRow; ++r) {
        const GETMTileRow& row = mesh.mTileRows[r];
        // Cuts the row's own range of columns to the chunk. Where the row does not reach into the
        // chunk, first is not below end and the loop does not run.
        const long first = std::max(firstColumn, static_cast<long>(row.mFirst));
        const long end = std::min(firstColumn + static_cast<long>(kChunkTiles),
                                  static_cast<long>(row.mFirst + row.mCount));
        for (long c = first; c < end; ++c) {
            const int* triangles[2] = {nullptr, nullptr};
            const int count = TileTriangles(mesh, c, r, triangles);
            const GETMPoint* points[4];
            for (int k = 0; k < 4; ++k)
                points[k] = mesh.GetPoint(c + kGETMCornerX[k], r + kGETMCornerY[k]);
            const auto corner = [&](int k, const GEColor& color, float alpha, float u, float v,
                                    bool flat) {
                const GETMPoint* const p = points[k];
                // Water asks for flat normals. A missing point or normal also falls back to
                // straight up, and a missing point to height zero.
                const GEVector normal =
                    flat || p == nullptr || p->mNormal == nullptr ? up : *p->mNormal;
                return MakeVertex(static_cast<float>(c + kGETMCornerX[k]),
                                  static_cast<float>(r + kGETMCornerY[k]),
                                  p != nullptr ? p->mZ : 0.0f, normal, PackColor(color, alpha), u,
                                  v);
            };
            GETMTilePass passes[kGETMMaxTilePasses];
            // The count is limited to the array's size, so a larger answer cannot lead the loop
            // past the end.
            const unsigned long n = std::min(mesh.GetTilePasses(c, r, passes), kGETMMaxTilePasses);
            for (unsigned long i = 0; i < n; ++i) {
                Vertices& out = layers[LayerKey{2, passes[i].mTexture, 0}];
                for (int t = 0; t < count; ++t) {
                    for (int j = 0; j < 3; ++j) {
                        const int k = triangles[t][j];
                        const GEColor& color =
                            mesh.mColorTable[points[k] != nullptr ? points[k]->mColorLookup : 0];
                        out.push_back(corner(k, color, passes[i].mAlpha[k],
                                             passes[i].mTexCoords[k].u, passes[i].mTexCoords[k].v,
                                             false));
                    }
                }
            }
            GETMTileFace faces[kGETMMaxTileFaces];
            const unsigned long f = std::min(mesh.GetTileFaces(c, r, faces), kGETMMaxTileFaces);
            for (unsigned long i = 0; i < f; ++i) {
                const GETMTileFace& face = faces[i];
                // Layer 1 decides before opacity does. Faces that are neither in it nor opaque
                // share kind 2 with the tile passes, and with the same texture they land in the
                // same buffer.
                const uint64_t kind = face.mLayer == 1 ? 1 : face.mOpaque ? 0 : 2;
                Vertices& out = layers[LayerKey{kind, face.mTexture, 0}];
                for (int j = 0; j < 3; ++j)
                    out.push_back(MakeVertex(face.mPositions[j].x, face.mPositions[j].y,
                                             face.mPositions[j].z, face.mNormals[j],
                                             PackColor(face.mColors[j], face.mAlpha[j]),
                                             face.mTexCoords[j].u, face.mTexCoords[j].v));
            }
            // Tiles are stored from the row's first column on, hence the subtraction. No bit set
            // means that the tile carries no water.
            const uint8_t info =
                row.mTiles[static_cast<unsigned long>(c) - row.mFirst].mWaterInfo & kGETMShoreBits;
            if (!water || info == 0)
                continue;
            // The remainder repeats the material table across the map in both directions, so
            // columns and rows beyond the table size stay within it.
            const unsigned long material = mesh.mWaterMaterialTable[static_cast<unsigned long>(c) %
                                                                    GETerrainMesh::kWaterTableSize]
                                                                   [static_cast<unsigned long>(r) %
                                                                    GETerrainMesh::kWaterTableSize];
            Vertices& out = layers[LayerKey{3, nullptr, material}];
            for (int t = 0; t < count; ++t) {
                for (int j = 0; j < 3; ++j) {
                    const int k = triangles[t][j];
                    // The surface fades out towards shore corners, as alpha is interpolated across
                    // the triangle. Elsewhere the fraction packs to exactly 128.
                    const float alpha = (info & kShoreBit[k]) != 0 ? 0.0f : 128.0f / 255.0f;
                    out.push_back(corner(k, mesh.mWaterColor, alpha, kWaterU[k], kWaterV[k], true));
                }
            }
        }
    }
    Chunk& record = mChunks[chunk];
    // Cleared first, because a rebuilt chunk may have lost its ground or water. DrawLayers tests
    // these flags before the boxes, which stay inverted when nothing was added.
    record.mHasGround = 0;
    record.mHasWater = 0;
    float ground[6] = {kHuge, kHuge, kHuge, -kHuge, -kHuge, -kHuge};
    float waterBox[6] = {kHuge, kHuge, kHuge, -kHuge, -kHuge, -kHuge};
    for (const auto& [key, vertices] : layers) {
        if (vertices.empty())
            continue;
        float* const box = key.mKind == 3 ? waterBox : ground;
        (key.mKind == 3 ? record.mHasWater : record.mHasGround) = 1;
        for (const GXVERTEX_STD_COLOR& v : vertices)
            Widen(box, v);
    }
    // The vertices are flat while the device moves them, so the box needs the height range of the
    // moving surface; otherwise chunks at the edge of the view could vanish while a wave is
    // visible.
    if (record.mHasWater != 0) {
        // The water surface moves with its waves.
        waterBox[2] = -4.0f;
        waterBox[5] = 4.0f;
    }
    ground[2] -= 4.0f; // the seabed ripples
    std::copy(ground, ground + 6, record.mGroundBox);
    std::copy(waterBox, waterBox + 6, record.mWaterBox);
    record.mDirty = 0;
}

// Builds a new buffer for the layer with a slot for every chunk. Waiting chunks bring their new
// vertices, and the others are copied over from the old buffer.
void DX7Ground::LayOut(GXDevice* device, Layer& layer, std::map<unsigned long, Vertices>& waiting)
{
    const GXVERTEX_STD_COLOR* const old = BufferMemory(layer.mBuffer);
    std::vector<Slot> slots(mChunks.size());
    uint64_t total = 0;
    for (unsigned long i = 0; i < mChunks.size(); ++i) {
        const auto found = waiting.find(i);
        // A layer without a buffer has no vertices to keep, whatever its old slots say.
        const uint64_t n = found != waiting.end()                      ? found->second.size()
                           : old != nullptr && i < layer.mSlots.size() ? layer.mSlots[i].mCount
                                                                       : 0;
        // Slots lie end to end without gaps: after a chunk of 12 vertices with room for 15, the
        // next one starts at 15. DrawLayers relies on this to join neighbours.
        slots[i].mFirst = total;
        slots[i].mCount = n;
        slots[i].mCapacity = SlotCapacity(n);
        total += slots[i].mCapacity;
    }
    GXVertexBuffer* const buffer = NewBuffer(device, static_cast<unsigned long>(total));
    GXVERTEX_STD_COLOR* const memory = BufferMemory(buffer);
    if (memory != nullptr) {
        for (unsigned long i = 0; i < mChunks.size(); ++i) {
            const auto found = waiting.find(i);
            if (found != waiting.end()) {
                FillSlot(memory, slots[i], found->second);
            } else if (slots[i].mCount > 0) {
                const Slot& previous = layer.mSlots[i];
                // Copies only the real vertices of the old slot; FillSlot makes new spare room
                // behind them.
                const Vertices kept(old + previous.mFirst, old + previous.mFirst + previous.mCount);
                FillSlot(memory, slots[i], kept);
            }
        }
        buffer->Optimize(device, 0);
    }
    // The old buffer may go only now, since the loop above reads the kept vertices from it.
    if (layer.mBuffer != nullptr)
        layer.mBuffer->Release();
    layer.mBuffer = memory != nullptr ? buffer : nullptr;
    // A buffer that was created but could not be locked holds nothing useful and is released here,
    // as the layer does not take it.
    if (memory == nullptr && buffer != nullptr)
        buffer->Release();
    layer.mSlots = std::move(slots);
}

void DX7Ground::PutSlot(Layer& layer, const unsigned long chunk, const Vertices& vertices)
{
    GXVERTEX_STD_COLOR* const memory = BufferMemory(layer.mBuffer);
    if (memory == nullptr || chunk >= layer.mSlots.size() || layer.mSlots[chunk].mCapacity == 0)
        return;
    Slot& slot = layer.mSlots[chunk];
    // Writes the full capacity and not just the new vertices, so when a chunk shrinks no old
    // triangle survives behind them. The same full range is then unlocked.
    FillSlot(memory, slot, vertices);
    // A count of zero makes DrawLayers pass over the slot, while its room stays reserved for later
    // vertices.
    slot.mCount = std::min<uint64_t>(vertices.size(), slot.mCapacity);
    layer.mBuffer->UnlockRange(static_cast<unsigned long>(slot.mFirst),
                               static_cast<unsigned long>(slot.mCapacity));
    ++mSlotsRewritten;
}

// Builds the black border around the map: a slope from each border segment down to height zero,
// then a flat band far outwards. The corners, where two edges with different directions meet, get
// triangles of their own.
void DX7Ground::BuildSkirt(GXDevice* device, GETerrainMesh& mesh)
{
    struct Segment
    {
        int mEdge;
        long mX0, mY0, mX1, mY1;
    };
    std::vector<Segment> segments;
    const bool space = mesh.mSpaceTileCount != 0;
    for (unsigned long r = 0; r < mesh.mTileRowCount; ++r) {
        const GETMTileRow& row = mesh.mTileRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            const long c = static_cast<long>(row.mFirst + i);
            const long j = static_cast<long>(r);
            // The border crosses the tile along its diagonal. The tests are independent, so a tile
            // at a corner of the map adds a segment for each edge it lies on. A map with space
            // tiles gets only the back edge.
            if (!space && c + j == mesh.mLeftEdgeSum)
                segments.push_back({0, c, j + 1, c + 1, j});
            if (!space && c + j == mesh.mRightEdgeSum)
                segments.push_back({1, c, j + 1, c + 1, j});
            if (!space && j - c == mesh.mFrontEdgeDiff)
                segments.push_back({2, c, j, c + 1, j + 1});
            if (c - j == mesh.mBackEdgeDiff)
                segments.push_back({3, c, j, c + 1, j + 1});
        }
    }
    Vertices vertices;
    const GEVector up(0.0f, 0.0f, 1.0f);
    const auto vertex = [&](long x, long y, float z) {
        return MakeVertex(static_cast<float>(x), static_cast<float>(y), z, up, 0xFF000000u, 0.0f,
                          0.0f);
    };
    const auto out = [&](long x, long y, float z, const Edge& edge, float d) {
        return MakeVertex(static_cast<float>(x) + d * static_cast<float>(edge.mDx),
                          static_cast<float>(y) + d * static_cast<float>(edge.mDy), z, up,
                          0xFF000000u, 0.0f, 0.0f);
    };
    // The edges that touched each border point, as a bit set in the order of kEdges.
    std::map<std::pair<long, long>, unsigned> touched;
    for (const Segment& s : segments) {
        const GETMPoint* const a = mesh.GetPoint(s.mX0, s.mY0);
        const GETMPoint* const b = mesh.GetPoint(s.mX1, s.mY1);
        if (a == nullptr || b == nullptr)
            continue;
        // Neighbouring segments of one edge set the same bit at the point they share, so only a
        // corner of the map collects bits of different edges.
        touched[{s.mX0, s.mY0}] |= 1u << s.mEdge;
        touched[{s.mX1, s.mY1}] |= 1u << s.mEdge;
        const Edge& edge = kEdges[s.mEdge];
        const long xs[2] = {s.mX0, s.mX1};
        const long ys[2] = {s.mY0, s.mY1};
        const float zs[2] = {a->mZ, b->mZ};
        // Band 0 joins rings 0 and 1, band 1 joins rings 1 and 2, which makes 12 vertices a
        // segment. Only ring 0 takes the height of the border point. For the left edge, the point
        // 10, 4 moves to 5, -1 on ring 1.
        for (int band = 0; band < 2; ++band) {
            for (const auto& pair : kQuad) {
                const int ring = band + pair[1];
                const int p = pair[0];
                vertices.push_back(
                    out(xs[p], ys[p], ring == 0 ? zs[p] : 0.0f, edge, kSkirtRings[ring]));
            }
        }
    }
    for (const auto& [point, edges] : touched) {
        int pair[2];
        int n = 0;
        for (int e = 0; e < 4; ++e) {
            if ((edges & (1u << e)) != 0 && n < 2)
                pair[n++] = e;
        }
        // Only points with exactly two edges are corners to fill. Along an edge there is one bit
        // and no gap, and with three or more bits the last test finds one left over.
        if (n != 2 || (edges & ~((1u << pair[0]) | (1u << pair[1]))) != 0)
            continue;
        // Cannot be null here, as a point is entered in the map only after its lookup succeeded.
        const GETMPoint* const p = mesh.GetPoint(point.first, point.second);
        const Edge& a = kEdges[pair[0]];
        const Edge& b = kEdges[pair[1]];
        const GXVERTEX_STD_COLOR c = vertex(point.first, point.second, p->mZ);
        const GXVERTEX_STD_COLOR a5 = out(point.first, point.second, 0.0f, a, 5.0f);
        const GXVERTEX_STD_COLOR b5 = out(point.first, point.second, 0.0f, b, 5.0f);
        const GXVERTEX_STD_COLOR a1024 = out(point.first, point.second, 0.0f, a, 1024.0f);
        const GXVERTEX_STD_COLOR b1024 = out(point.first, point.second, 0.0f, b, 1024.0f);
        // One triangle closes the slope between the two edges, and two more close the flat band
        // from distance 5 to 1024.
        vertices.insert(vertices.end(), {c, a5, b5, a5, a1024, b1024, a5, b1024, b5});
    }
    if (mSkirt != nullptr)
        mSkirt->Release();
    mSkirt = nullptr;
    mSkirtCount = vertices.size();
    std::fill(mSkirtMin, mSkirtMin + 3, kHuge);
    std::fill(mSkirtMax, mSkirtMax + 3, -kHuge);
    float box[6] = {kHuge, kHuge, kHuge, -kHuge, -kHuge, -kHuge};
    for (const GXVERTEX_STD_COLOR& v : vertices)
        Widen(box, v);
    std::copy(box, box + 3, mSkirtMin);
    std::copy(box + 3, box + 6, mSkirtMax);
    // Null when there are no border segments, in which case DrawTerrain leaves the skirt out.
    mSkirt = NewBuffer(device, static_cast<unsigned long>(mSkirtCount));
    GXVERTEX_STD_COLOR* const memory = BufferMemory(mSkirt);
    if (memory != nullptr) {
        std::memcpy(memory, vertices.data(), vertices.size() * sizeof(GXVERTEX_STD_COLOR));
        mSkirt->Optimize(device, 0);
    }
    mSkirtVertices = std::move(vertices);
}

// Keeps one byte for each tile, telling how well it is seen, and sends the device only the rows
// between the first and the last change. It uses the grid width set by Update, so it has to run
// after it.
void DX7Ground::UpdateVisibility(GXDevice* device, GETerrainMesh& mesh)
{
    // Read before the tiles, so a version raised during the scan differs from the stored one and
    // leads to another scan at the next call.
    const uint64_t version = mesh.mSightVersion.load(std::memory_order_acquire);
    const uint64_t width = std::min<uint64_t>(mGridWidth, 1024);
    const uint64_t height = std::min<uint64_t>(mesh.mTileRowCount, 1024);
    const bool resized = width != mVisibilityWidth || height != mVisibilityHeight;
    if (!resized && version == mVisibilityVersion)
        return;
    // Without a resize the range starts out inverted and hence empty, and each change widens it.
    // Changes in rows 3 and 7 send rows 3 to 7, five in all; no change sends nothing.
    uint64_t firstChanged = resized ? 0 : height;
    uint64_t lastChanged = resized ? height : 0; // one past
    if (resized) {
        mVisibility.assign(width * height, 0);
        mVisibilityWidth = width;
        mVisibilityHeight = height;
    }
    for (uint64_t r = 0; r < height; ++r) {
        const GETMTileRow& row = mesh.mTileRows[r];
        for (uint64_t i = 0; i < row.mCount && row.mFirst + i < width; ++i) {
            const uint16_t fog = row.mTiles[i].GetFog();
            // Fog 0 is stored as 0, 1 as 128, and 2 or more as 255.
            const uint8_t value = fog >= 2 ? 255 : fog == 1 ? 128 : 0;
            uint8_t& at = mVisibility[r * width + row.mFirst + i];
            if (at != value) {
                at = value;
                firstChanged = std::min(firstChanged, r);
                lastChanged = std::max(lastChanged, r + 1);
            }
        }
    }
    mVisibilityVersion = version;
    if (device != nullptr && lastChanged > firstChanged && width > 0)
        device->SetGroundVisibility(mVisibility.data(), static_cast<unsigned long>(width),
                                    static_cast<unsigned long>(height),
                                    static_cast<unsigned long>(firstChanged),
                                    static_cast<unsigned long>(lastChanged - firstChanged));
}

// Tells whether a box may be visible. It is rejected only if all eight corners lie outside the
// same plane of the view. A box that passes can still be out of sight, but a visible one is not
// lost.
bool DX7GroundIsInView(const float* m, const float* min, const float* max)
{
    // One bit for each of the six planes. A corner clears the planes it is not outside of, and
    // once no bit is left the box counts as in view and the loop ends early.
    unsigned shared = 63;
    for (int corner = 0; corner < 8 && shared != 0; ++corner) {
        // The three low bits of the corner number choose the minimum or maximum on each axis:
        // corner 5 takes the largest x, the smallest y and the largest z.
        const float p[4] = {(corner & 1) != 0 ? max[0] : min[0],
                            (corner & 2) != 0 ? max[1] : min[1],
                            (corner & 4) != 0 ? max[2] : min[2], 1.0f};
        float q[4];
        for (int j = 0; j < 4; ++j)
            q[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + p[3] * m[12 + j];
        const float w = q[3];
        unsigned code = 0;
        code |= q[0] < -w ? 1u : 0u;
        code |= q[0] > w ? 2u : 0u;
        code |= q[1] < -w ? 4u : 0u;
        code |= q[1] > w ? 8u : 0u;
        // Depth runs from 0 to w in Direct3D, not from -w as the other two axes do.
        code |= q[2] < 0.0f ? 16u : 0u;
        code |= q[2] > w ? 32u : 0u;
        shared &= code;
    }
    return shared == 0;
}

// Hands over the whole state at once, so lights, water time and heights must be stored in the
// members before this call.
void DX7Ground::SetState(GXDevice* device, const GETerrainMesh& mesh, const unsigned long mode)
{
    if (device == nullptr)
        return;
    GXGROUNDSTATE state{};
    state.mode = mode;
    std::copy(mAmbient, mAmbient + 3, state.ambient);
    state.lightCount = mLightCount;
    std::memcpy(state.directions, mLightDirections, sizeof state.directions);
    std::memcpy(state.colours, mLightColors, sizeof state.colours);
    state.time = mWaterTime;
    state.water = mWaterHeight;
    state.seabed = mSeabedHeight;
    state.allSeen = mesh.mFogAllVisible ? 1 : 0;
    device->SetGroundState(&state);
}

unsigned long DX7Ground::DrawLayers(DX7Rasterizer& rasterizer, GXDevice* device,
                                    GETerrainMesh& mesh, const unsigned long screen,
                                    const bool water)
{
    GXMATRIX view;
    GXMATRIX projection;
    device->GetTransform(kGXTransformView, &view);
    device->GetTransform(kGXTransformProjection, &projection);
    float m[16];
    Multiply(view, projection, m);
    // Each chunk is tested once here, and the result serves all layers, as their slots use the
    // same chunk numbers.
    std::vector<uint8_t> visible(mChunks.size(), 0);
    for (size_t i = 0; i < mChunks.size(); ++i) {
        const Chunk& chunk = mChunks[i];
        const float* const box = water ? chunk.mWaterBox : chunk.mGroundBox;
        const bool has = (water ? chunk.mHasWater : chunk.mHasGround) != 0;
        visible[i] = has && DX7GroundIsInView(m, box, box + 3) ? 1 : 0;
    }
    unsigned long triangles = 0;
    const unsigned long waterMaterials = mesh.GetWaterMaterialCount();
    for (auto& entry : mLayers) {
        const LayerKey& key = entry.first;
        Layer& layer = entry.second; // a plain reference: the range lambda below captures it
        if ((key.mKind == 3) != water || layer.mBuffer == nullptr)
            continue;
        // The material table is the mesh's and may be shorter than an index stored in a layer;
        // this keeps the lookup below within its bounds.
        if (water && key.mWaterMaterial >= waterMaterials)
            continue;
        bool started = false;
        uint64_t rangeFirst = 0;
        uint64_t rangeCount = 0;
        const auto flush = [&]() {
            if (rangeCount > 0)
                DrawRange(device, layer.mBuffer, static_cast<unsigned long>(rangeFirst),
                          static_cast<unsigned long>(rangeCount));
            rangeCount = 0;
        };
        for (size_t i = 0; i < layer.mSlots.size() && i < visible.size(); ++i) {
            const Slot& slot = layer.mSlots[i];
            if (visible[i] == 0 || slot.mCount == 0)
                continue;
            // State and texture are set at the first visible slot, so a layer with nothing in view
            // costs no change of state.
            if (!started) {
                SetState(device, mesh, static_cast<unsigned long>(layer.mMode));
                GETexture* const texture =
                    water ? mesh.GetWaterMaterialList()[key.mWaterMaterial].mTexture : key.mTexture;
                rasterizer.SetTexture(texture, screen);
                started = true;
            }
            // Slots that touch are drawn together: 0 to 14 and 15 to 29 become one call of 30
            // vertices. A hidden or empty slot with room between them leaves a gap and ends the
            // range.
            if (rangeCount > 0 && rangeFirst + rangeCount != slot.mFirst)
                flush();
            if (rangeCount == 0)
                rangeFirst = slot.mFirst;
            // The range grows by the capacity, because without the spare room it would never meet
            // the start of the next slot. The triangle count below uses only the real vertices.
            rangeCount += slot.mCapacity;
            triangles += static_cast<unsigned long>(slot.mCount / 3);
        }
        // Sends the last range, which no later slot has pushed out.
        flush();
    }
    return triangles;
}

unsigned long DX7Ground::DrawTerrain(DX7Rasterizer& rasterizer, GXDirectDraw* directDraw,
                                     GXDevice* device, GETerrainMesh& mesh,
                                     const unsigned long screen, const float time,
                                     const float water, const float seabed)
{
    if (directDraw != mDirectDraw) {
        Clear(); // the device was replaced: every buffer belongs to the old one
        mDirectDraw = directDraw;
    }
    mWaterTime = time;
    mWaterHeight = water;
    mSeabedHeight = seabed;
    // Must come before the drawing and before UpdateVisibility, which takes the grid width from
    // it.
    Update(device, mesh);
    UpdateVisibility(device, mesh);
    unsigned long triangles = 0;
    GXMATRIX view;
    GXMATRIX projection;
    device->GetTransform(kGXTransformView, &view);
    device->GetTransform(kGXTransformProjection, &projection);
    float m[16];
    Multiply(view, projection, m);
    if (mSkirt != nullptr && DX7GroundIsInView(m, mSkirtMin, mSkirtMax)) {
        SetState(device, mesh, 0);
        rasterizer.SetTexture(nullptr, screen);
        DrawRange(device, mSkirt, 0, static_cast<unsigned long>(mSkirtCount));
        triangles += static_cast<unsigned long>(mSkirtCount / 3);
    }
    triangles += DrawLayers(rasterizer, device, mesh, screen, false);
    // Takes the device out of the last layer's mode, so that later drawing does not inherit it.
    SetState(device, mesh, 0);
    return triangles;
}

unsigned long DX7Ground::DrawWater(DX7Rasterizer& rasterizer, GXDevice* device, GETerrainMesh& mesh,
                                   const unsigned long screen, const float time, const float water,
                                   const float seabed)
{
    // The buffers belong to the mesh of the last Update; for any other mesh there is no water to
    // draw yet.
    if (&mesh != mMesh)
        return 0;
    mWaterTime = time;
    mWaterHeight = water;
    mSeabedHeight = seabed;
    const unsigned long triangles = DrawLayers(rasterizer, device, mesh, screen, true);
    SetState(device, mesh, 0);
    return triangles;
}
