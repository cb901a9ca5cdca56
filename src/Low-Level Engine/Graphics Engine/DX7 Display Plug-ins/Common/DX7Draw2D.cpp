// The 2D drawing of the rasterizer: bitmaps and rhombi as quads (collected into batches of one
// texture and one coordinate clamp while a batch is open), lines and points drawn at once, in
// pieces that fit the dynamic vertex buffer, all under the rasterizer's drawing lock.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "DX7Rasterizer.h"
#include "DX7Surface.h"
#include "DX7VertexArrays.h"
#include "GEBitmap.h"
#include "GELine.h"
#include "GEPoint.h"
#include "GERhombus.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GXDevice.h"
#include "PlatTime.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"

namespace {

constexpr unsigned long kBatchQuads = 128;
// Equals kBatchQuads times four corners. Add2DBatch flushes before it adds to a batch of this
// size, so the pending vertices never outgrow the indices that Flush2DBatch prepares for 128
// quads.
constexpr unsigned long kBatchVertexLimit = 512;
// Lies far beyond the texture coordinates in use, so a clamp to plus or minus this value changes
// nothing and stands for no clamp.
constexpr float kNoClamp = 1e30f;
// Splits a quad into the triangles 0-1-2 and 2-1-3, which share the diagonal from corner 1 to
// corner 2. The four vertices must therefore come in strip order, not around the outline.
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// The one batch of all rasterizers and screens.
struct Batch
{
    bool mOn = false;
    unsigned long mScreen = 0;
    // A plain pointer without a reference of its own: the texture has to stay alive until the
    // batch is flushed.
    GETexture* mTexture = nullptr;
    bool mClampOn = false;
    // Smallest u, smallest v, largest u, largest v, the order SetClamp reads. The values have a
    // meaning only while mClampOn is set.
    float mClamp[4] = {-kNoClamp, -kNoClamp, kNoClamp, kNoClamp};
    // Four vertices a quad, already moved by the draw mapping that was in force when the quad was
    // added.
    std::vector<GXVERTEX_STD_COLOR> mPending;
    std::vector<uint16_t> mIndices;
};

// The batch is created on first use and never deleted, so it stays usable while other static
// objects are destroyed at exit. The callers guard its contents with the drawing lock; nothing
// here does.
Batch& TheBatch()
{
    static Batch* const sBatch = new Batch;
    return *sBatch;
}

// Holds the section for the life of the object, so the early returns of the drawing methods
// release it too. A null section means drawing without a lock. Add2DBatch and Flush2DBatch take no
// lock themselves and count on their caller holding it.
class DrawingLock
{
public:
    explicit DrawingLock(TSCriticalSection* const section) : mSection(section)
    {
        if (mSection != nullptr)
            mSection->Enter();
    }
    ~DrawingLock()
    {
        if (mSection != nullptr)
            mSection->Leave();
    }
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

private:
    TSCriticalSection* mSection;
};

struct DrawMapping
{
    float mScale = 1.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    bool Identity() const { return mScale == 1.0f && mX == 0.0f && mY == 0.0f; }
};

// Read afresh for each call of MapVertices, so a mapping that changes while a batch is open
// affects the quads added afterwards and not those already pending.
DrawMapping CurrentMapping()
{
    DrawMapping mapping;
    UIAnchor::GetDrawMapping(mapping.mScale, mapping.mX, mapping.mY);
    return mapping;
}

// Quads land on whole pixels (less the half-pixel shift); lines and points move unsnapped.
void MapVertices(GXVERTEX_STD_COLOR* const vertices, const unsigned long count, const bool snapped)
{
    const DrawMapping mapping = CurrentMapping();
    // An exact test is enough, as it only saves work. It also means that under the identity
    // mapping vertices keep their fractions, snapped or not.
    if (mapping.Identity())
        return;
    for (unsigned long index = 0; index < count; ++index) {
        GXVERTEX_STD_COLOR& vertex = vertices[index];
        if (snapped) {
            // The half pixel is taken off before scaling and put back after rounding. With scale
            // 1.5 and no shift, 10.5 becomes 11 * 1.5 = 16.5, rounds to 17 and ends as 16.5. Quads
            // that share an edge coordinate get the same result, so no gap opens between them.
            vertex.x = std::floor((vertex.x + 0.5f) * mapping.mScale + mapping.mX + 0.5f) - 0.5f;
            vertex.y = std::floor((vertex.y + 0.5f) * mapping.mScale + mapping.mY + 0.5f) - 0.5f;
        } else {
            vertex.x = (vertex.x + 0.5f) * mapping.mScale + mapping.mX - 0.5f;
            vertex.y = (vertex.y + 0.5f) * mapping.mScale + mapping.mY - 0.5f;
        }
    }
}

// Maps a texture coordinate of the vertex into the texture's current atlas cell, in the array too.
void MapIntoCell(GEVertexArray& array, const unsigned long index, const GETexture& texture)
{
    // The cell is a square part of the texture: with frame size 0.25 and offset 0.5, a u of 1
    // becomes 0.75. The result is written back, so the array holds cell coordinates from here on.
    GETextureCoordinate coordinate;
    array.GetTextureCoordinate(coordinate, index);
    coordinate.u = texture.mFrameSize * coordinate.u + texture.mFrameOffset[0];
    coordinate.v = texture.mFrameSize * coordinate.v + texture.mFrameOffset[1];
    array.SetTextureCoordinate(coordinate, index);
}

// The indices count from the given first vertex, not from the start of the buffer, which lets one
// index table serve any write offset. Only the still-drawing answer is tried again; any other
// result goes back to the caller.
GXResult DrawIndexedRetrying(GXDevice& device, GXVertexBuffer* const buffer,
                             const unsigned long first, const unsigned long count,
                             const uint16_t* const indices, const unsigned long indexCount)
{
    GXResult result;
    while ((result = device.DrawIndexedPrimitiveVB(kGXTriangleList, buffer, first, count, indices,
                                                   indexCount, 0)) == kDX7StillDrawing)
        PlatSleep(0);
    return result;
}

GXResult DrawRetrying(GXDevice& device, const unsigned long type, GXVertexBuffer* const buffer,
                      const unsigned long first, const unsigned long count)
{
    GXResult result;
    while ((result = device.DrawPrimitiveVB(type, buffer, first, count, 0)) == kDX7StillDrawing)
        PlatSleep(0);
    return result;
}

// Sets the four bounds of texture stage 0, or lifts them when clamp is null. The setting stays on
// the device until changed, so whoever sets a clamp must lift it after drawing.
void SetClamp(GXDevice& device, const float* const clamp)
{
    const unsigned states[4] = {kGXTSSMinU, kGXTSSMinV, kGXTSSMaxU, kGXTSSMaxV};
    const float none[4] = {-kNoClamp, -kNoClamp, kNoClamp, kNoClamp};
    for (int index = 0; index < 4; ++index)
        device.SetTextureStageState(0, states[index],
                                    GXFloatState(clamp != nullptr ? clamp[index] : none[index]));
}

} // namespace

// The vertices of a request in the device layout: copied as they are from the back end's own
// arrays, converted through the array's accessors from any other.
void DX7ReadVertices(const GEVertexArray& array, GXVERTEX_STD_COLOR* const out,
                     const unsigned long count)
{
    // The size test keeps the block copy from reading past an array that holds fewer vertices than
    // asked for; such an array goes through the accessors like a foreign one.
    if (const auto* const own = dynamic_cast<const DX7StdColorVertexArray*>(&array);
        own != nullptr && own->GetSize() >= count) {
        std::memcpy(out, own->GetVertices(), count * sizeof(GXVERTEX_STD_COLOR));
        return;
    }
    for (unsigned long index = 0; index < count; ++index) {
        GE3DPoint point;
        GEVector normal;
        GEColor colour;
        GETextureCoordinate coordinate;
        array.GetPoint(point, index);
        array.GetNormal(normal, index);
        array.GetColor(colour, index);
        array.GetTextureCoordinate(coordinate, index);
        out[index] = GXVERTEX_STD_COLOR{point.x,
                                        point.y,
                                        point.z,
                                        normal.x,
                                        normal.y,
                                        normal.z,
                                        DX7PackVertexColor(colour, array.GetOpacity(index)),
                                        coordinate.u,
                                        coordinate.v};
    }
}

ESResult DX7Rasterizer::Begin2DBatch(const unsigned long screen)
{
    DrawingLock lock(GetDrawingAccess());
    // Has to come before the screen is changed: the flush draws to the screen stored in the batch,
    // and quads left from an earlier batch belong to that one.
    Flush2DBatch();
    Batch& batch = TheBatch();
    batch.mOn = true;
    batch.mScreen = screen;
    return keseOK;
}

// Ends whichever batch is open, as the screen argument is not looked at. The result is that of the
// last flush alone.
ESResult DX7Rasterizer::End2DBatch(unsigned long)
{
    DrawingLock lock(GetDrawingAccess());
    const ESResult result = Flush2DBatch();
    TheBatch().mOn = false;
    return result;
}

// Answers 1 when the quad was taken and 0 when no batch is open for this screen, in which case the
// caller draws it itself. The drawing lock must be held.
ESResult DX7Rasterizer::Add2DBatch(const unsigned long screen, GETexture* const texture,
                                   const float* const clamp,
                                   const GXVERTEX_STD_COLOR* const vertices)
{
    Batch& batch = TheBatch();
    if (!batch.mOn || batch.mScreen != screen)
        return 0;
    if (!batch.mPending.empty()) {
        const bool clampOn = clamp != nullptr;
        // A batch is one draw call with one texture and one clamp, so a quad that differs in
        // either sends the pending ones first, which also keeps the drawing order. The same
        // happens at 512 pending vertices, when the 129th quad arrives.
        bool flush = texture != batch.mTexture || clampOn != batch.mClampOn ||
                     batch.mPending.size() >= kBatchVertexLimit;
        if (!flush && clampOn)
            for (int index = 0; index < 4; ++index)
                flush = flush || clamp[index] != batch.mClamp[index];
        if (flush)
            Flush2DBatch();
    }
    // Tested again because the flush above may just have emptied the batch; the first quad of a
    // batch sets its texture and clamp.
    if (batch.mPending.empty()) {
        batch.mTexture = texture;
        batch.mClampOn = clamp != nullptr;
        if (clamp != nullptr)
            std::copy(clamp, clamp + 4, batch.mClamp);
    }
    // Kept as an index, since the insertion may move the vector's memory and make an earlier
    // pointer invalid.
    const size_t first = batch.mPending.size();
    batch.mPending.insert(batch.mPending.end(), vertices, vertices + 4);
    MapVertices(batch.mPending.data() + first, 4, true);
    return 1;
}

ESResult DX7Rasterizer::Flush2DBatch()
{
    Batch& batch = TheBatch();
    if (batch.mPending.empty())
        return keseOK;
    // Built once and then kept. Each quad repeats the six indices four higher, so quad 1 uses 4,
    // 5, 6, 6, 5, 7, and the highest index, 511, fits 16 bits.
    if (batch.mIndices.empty())
        for (unsigned long quad = 0; quad < kBatchQuads; ++quad)
            for (const uint16_t corner : kQuadIndices)
                batch.mIndices.push_back(static_cast<uint16_t>(quad * 4 + corner));
    const unsigned long screen = batch.mScreen;
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    const unsigned long count = static_cast<unsigned long>(batch.mPending.size());
    // Without a device the pending quads are dropped, so they neither pile up nor keep pointing at
    // a texture that may go away.
    if (state == nullptr || state->mDevice == nullptr) {
        batch.mPending.clear();
        return keseFailed;
    }
    // Mode, texture and clamp are set here and not while quads are added, because other drawing
    // may change the device between the two.
    Set2DMode(screen);
    SetTexture(batch.mTexture, screen);
    if (batch.mClampOn)
        SetClamp(*state->mDevice, batch.mClamp);
    GXVERTEX_STD_COLOR* vertices = nullptr;
    ESResult result = LockVB(count, screen, vertices);
    if (result == keseOK) {
        // LockVB hands out the start of the buffer, so the write offset is added here. The draw
        // then uses the same offset as its first vertex, and only after it may the offset move on.
        std::memcpy(vertices + state->mWriteOffset, batch.mPending.data(),
                    count * sizeof(GXVERTEX_STD_COLOR));
        result = UnlockVB(screen);
        DrawIndexedRetrying(*state->mDevice, state->mVertexBuffer,
                            static_cast<unsigned long>(state->mWriteOffset), count,
                            batch.mIndices.data(), count / 4 * 6);
        state->mWriteOffset += count;
    }
    if (batch.mClampOn)
        SetClamp(*state->mDevice, nullptr);
    batch.mPending.clear();
    return result;
}

// Expects mode, texture and clamp to be set and the screen's device to have been checked. The
// clamp argument is not applied here; it only tells that one is set and must be lifted after
// drawing.
ESResult DX7Rasterizer::DrawQuad(const unsigned long screen, const GXVERTEX_STD_COLOR* const quad,
                                 const float* const clamp)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GXVERTEX_STD_COLOR* vertices = nullptr;
    ESResult result = LockVB(4, screen, vertices);
    if (result != keseOK)
        return result;
    GXVERTEX_STD_COLOR* const at = vertices + state->mWriteOffset;
    std::memcpy(at, quad, 4 * sizeof(GXVERTEX_STD_COLOR));
    MapVertices(at, 4, true);
    result = UnlockVB(screen);
    DrawIndexedRetrying(*state->mDevice, state->mVertexBuffer,
                        static_cast<unsigned long>(state->mWriteOffset), 4, kQuadIndices, 6);
    state->mWriteOffset += 4;
    if (clamp != nullptr)
        SetClamp(*state->mDevice, nullptr);
    return result;
}

ESResult DX7Rasterizer::Draw(GEBitmap* const bitmap, const unsigned long screen)
{
    DrawingLock lock(GetDrawingAccess());
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (bitmap == nullptr || state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    const Batch& batch = TheBatch();
    // With a batch open for this screen, the device is left alone: Flush2DBatch sets the mode,
    // texture and clamp when the quads are really drawn.
    const bool batched = batch.mOn && batch.mScreen == screen;
    if (!batched)
        Set2DMode(screen);
    GETexture* const texture = bitmap->GetTexture(screen);
    if (texture == nullptr)
        return keseBadData;
    GEVertexArray& array = *bitmap->GetVertices();
    // A frame size of 1 means the frame fills its texture, so the coordinates already fit.
    if (texture->mFrameSize != 1.0f)
        for (unsigned long index = 0; index < 4; ++index)
            MapIntoCell(array, index, *texture);
    if (!batched)
        SetTexture(texture, screen);
    GXVERTEX_STD_COLOR quad[4];
    DX7ReadVertices(array, quad, 4);
    // Takes the bounds over all four corners, so mirrored or turned images, whose first corner is
    // not the smallest, are measured correctly.
    float uMin = quad[0].u, uMax = quad[0].u, vMin = quad[0].v, vMax = quad[0].v;
    for (const GXVERTEX_STD_COLOR& vertex : quad) {
        uMin = std::min(uMin, vertex.u);
        uMax = std::max(uMax, vertex.u);
        vMin = std::min(vMin, vertex.v);
        vMax = std::max(vMax, vertex.v);
    }
    float clamp[4];
    // Coordinates outside 0 to 1 reach beyond the texture, and a clamp to the inset bounds would
    // cut that part off, so such a quad goes without one.
    const bool clampOn = uMin >= 0.0f && vMin >= 0.0f && uMax <= 1.0f && vMax <= 1.0f;
    if (clampOn) {
        // Half a texel depends on the size of the surface really shown, so the current frame's
        // surface is preferred to that of the texture itself.
        GETexture* const frame =
            texture->mCurrentFrame != nullptr ? texture->mCurrentFrame : texture;
        GESurface* const surface = frame->mSurface != nullptr ? frame->mSurface : texture->mSurface;
        const float w = surface != nullptr ? static_cast<float>(surface->GetWidth()) : 1.0f;
        const float h = surface != nullptr ? static_cast<float>(surface->GetHeight()) : 1.0f;
        // Half a texel inside the bounds, so that filtering never reads a neighbouring cell.
        clamp[0] = std::min(uMax - 0.5f / w, uMin + 0.5f / w);
        clamp[1] = std::min(vMax - 0.5f / h, vMin + 0.5f / h);
        // For bounds 0.25 to 0.5 on 64 texels, half a texel is 0.0078125 and the clamp runs from
        // 0.2578125 to 0.4921875. In an area narrower than one texel the two insets would cross;
        // min and max swap them, so the lower bound stays below the upper.
        clamp[2] = std::max(uMin + 0.5f / w, uMax - 0.5f / w);
        clamp[3] = std::max(vMin + 0.5f / h, vMax - 0.5f / h);
        if (!batched)
            SetClamp(*state->mDevice, clamp);
    }
    if (batched) {
        Add2DBatch(screen, texture, clampOn ? clamp : nullptr, quad);
        // The quad is only stored at this point; a failure to draw it shows in the result of a
        // later flush.
        return keseOK;
    }
    return DrawQuad(screen, quad, clampOn ? clamp : nullptr);
}

ESResult DX7Rasterizer::Draw(GERhombus* const rhombus, const unsigned long screen)
{
    DrawingLock lock(GetDrawingAccess());
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (rhombus == nullptr || state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    GXVERTEX_STD_COLOR quad[4];
    DX7ReadVertices(*rhombus->GetVertices(), quad, 4);
    // No test for a batch is needed before this call, as the answer tells. A null texture counts
    // as a texture of its own, so a rhombus between bitmaps splits the batch.
    if (Add2DBatch(screen, nullptr, nullptr, quad) == 1)
        return keseOK;
    Set2DMode(screen);
    SetTexture(nullptr, screen);
    return DrawQuad(screen, quad, nullptr);
}

ESResult DX7Rasterizer::Draw(GELine* const lines, const unsigned long count,
                             const unsigned long screen)
{
    DrawingLock lock(GetDrawingAccess());
    // Lines are drawn at once, so the quads waiting in the batch go first; otherwise they would
    // later cover lines that were requested after them.
    Flush2DBatch();
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (lines == nullptr || count == 0 || state == nullptr || state->mDevice == nullptr)
        return keseOK;
    Set2DMode(screen);
    // The first line's texture, and its atlas cell, serve for the whole request, so lines with
    // different textures need separate calls.
    GETexture* const texture = lines[0].GetTexture(screen);
    SetTexture(texture, screen);
    // Two vertices a line: each piece fits the dynamic vertex buffer.
    constexpr unsigned long kLinesPerPiece = kDX7VertexBufferSize / 2;
    ESResult result = keseOK;
    for (unsigned long first = 0; first < count; first += kLinesPerPiece) {
        const unsigned long lineCount = std::min(kLinesPerPiece, count - first);
        GXVERTEX_STD_COLOR* vertices = nullptr;
        result = LockVB(2 * lineCount, screen, vertices);
        if (result != keseOK)
            return result;
        GXVERTEX_STD_COLOR* at = vertices + state->mWriteOffset;
        for (unsigned long index = 0; index < lineCount; ++index, at += 2) {
            GEVertexArray& array = *lines[first + index].GetVertices();
            if (texture != nullptr && texture->mFrameSize != 1.0f)
                MapIntoCell(array, 0, *texture);
            DX7ReadVertices(array, at, 2);
            MapVertices(at, 2, false);
            for (int end = 0; end < 2; ++end) {
                // Added after the mapping, so the shift keeps its size at any draw scale.
                at[end].x += 0.001f;
                at[end].y += 0.001f;
            }
        }
        result = UnlockVB(screen);
        DrawRetrying(*state->mDevice, kGXLineList, state->mVertexBuffer,
                     static_cast<unsigned long>(state->mWriteOffset), 2 * lineCount);
        state->mWriteOffset += 2 * lineCount;
    }
    return result;
}

ESResult DX7Rasterizer::Draw(GEPoint* const points, const unsigned long count,
                             const unsigned long screen)
{
    DrawingLock lock(GetDrawingAccess());
    // Pending quads are drawn first to keep the order of the requests, as for lines.
    Flush2DBatch();
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (points == nullptr || count == 0 || state == nullptr || state->mDevice == nullptr)
        return keseOK;
    Set2DMode(screen);
    GETexture* const texture = points[0].GetTexture(screen);
    SetTexture(texture, screen);
    ESResult result = keseOK;
    // A point takes one vertex, so a piece may fill the whole dynamic buffer. As with lines, a
    // piece that cannot be locked ends the request, with the earlier pieces already drawn.
    for (unsigned long first = 0; first < count; first += kDX7VertexBufferSize) {
        const unsigned long pointCount = std::min(kDX7VertexBufferSize, count - first);
        GXVERTEX_STD_COLOR* vertices = nullptr;
        result = LockVB(pointCount, screen, vertices);
        if (result != keseOK)
            return result;
        GXVERTEX_STD_COLOR* const at = vertices + state->mWriteOffset;
        for (unsigned long index = 0; index < pointCount; ++index) {
            GEVertexArray& array = *points[first + index].GetVertices();
            if (texture != nullptr && texture->mFrameSize != 1.0f)
                MapIntoCell(array, 0, *texture);
            DX7ReadVertices(array, at + index, 1);
        }
        MapVertices(at, pointCount, false);
        result = UnlockVB(screen);
        DrawRetrying(*state->mDevice, kGXPointList, state->mVertexBuffer,
                     static_cast<unsigned long>(state->mWriteOffset), pointCount);
        state->mWriteOffset += pointCount;
    }
    return result;
}
