// Ordinary draws: DrawPrimitiveVB, DrawIndexedPrimitiveVB and the one Draw they go through.
#include "GXDraw.h"

#include "GXCore.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXFixedFunction.h"
#include "GXLock.h"
#include "GXPipeline.h"
#include "GXSurface.h"

namespace {

// Vertex offsets in bytes become first-vertex numbers by division by this size, so each one must
// be a multiple of 36. The vertex ring is therefore aligned to 36, not to a power of two.
constexpr unsigned long kVertexSize = 36;
// WebGPU's default minimum alignment for a dynamic uniform offset is 256 bytes. A block takes 1520
// bytes, so blocks put one after another start 1536 bytes apart.
constexpr unsigned long kUniformAlignment = 256;

// Rounds up by dividing, so the alignment may be any number but 0: Aligned(100, 36) is 135 / 36 *
// 36 = 108, and 108 itself stays 108.
unsigned long Aligned(const unsigned long value, const unsigned long alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// 0 points, 1 lines, 2 triangles; every other type draws as a triangle list.
unsigned Primitive(const unsigned long type)
{
    return type == kGXPointList ? 0 : type == kGXLineList ? 1 : 2;
}

void CountDraw(const GXDeviceData& device, const unsigned primitive, const unsigned long count,
               const bool textured, const bool depthTest)
{
    GXStats& stats = GXGetStats();
    const uint64_t* const rs = device.renderStates;
    ++stats.draws[primitive];
    // Divides by the vertices each primitive takes: 1, 2 or 3. The count is of indices for an
    // indexed draw, so 36 indices of a triangle list add 12, and an incomplete last primitive is
    // not counted.
    stats.primitives[primitive] += count / (primitive + 1);
    stats.lit += rs[kGXRSLighting] != 0 ? 1 : 0;
    stats.textured += textured ? 1 : 0;
    stats.blended += rs[kGXRSAlphaBlendEnable] != 0 ? 1 : 0;
    stats.fogged += rs[kGXRSFogEnable] != 0 ? 1 : 0;
    stats.depth += depthTest ? 1 : 0;
}

// The scene's notes of a triangle draw: a glow when it adds its colour (blend one, one) while
// glowing draws count as lights, a caster or receiver when it writes depth.
void NoteForScene(const GXDeviceData& device, const void* const vertices,
                  const unsigned long count, const uint16_t* const indices,
                  const unsigned long indexCount)
{
    const uint64_t* const rs = device.renderStates;
    const uint8_t* const bytes = static_cast<const uint8_t*>(vertices);
    const bool additive =
        rs[kGXRSAlphaBlendEnable] != 0 && rs[kGXRSSrcBlend] == 2 && rs[kGXRSDestBlend] == 2;
    // The two notes do not exclude each other: an additive draw that also writes depth is noted
    // both as a glow and as a caster or receiver.
    if (additive && GXGetEffects().glowLights != 0)
        GXSceneNoteGlow(device, bytes, count);
    if (rs[kGXRSZEnable] != 0 && rs[kGXRSZWriteEnable] != 0)
        GXSceneNote(device, bytes, count, indices, indexCount);
}

} // namespace

// The device must have a render target, which both public draw methods check first. The surfaces
// are filled in only on success.
bool GXPrepareTarget(const GXDeviceData& device, GXDrawSurfaces& surfaces)
{
    GXSurfaceData* const target = device.renderTarget->Data();
    target->ForGPUWrite();
    if (!target->CreateTexture())
        return false;
    // A depth texture that cannot be made does not fail the draw: it goes on without a depth
    // surface, and depthTest below is then false whatever the render state says.
    GXSurfaceData* depth = target->depthAttachment;
    if (depth != nullptr && !depth->CreateTexture())
        depth = nullptr;
    const uint64_t* const rs = device.renderStates;
    // In a row-vector projection this element carries view-space z into the clip-space w. A
    // perspective projection has a non-zero value here, an orthographic one has 0.
    const bool perspective = device.transforms[kGXTransformProjection].m[2][3] != 0;
    surfaces.target = target;
    surfaces.depth = depth;
    surfaces.depthTest = depth != nullptr && rs[kGXRSZEnable] != 0;
    // This call can open or end a scene, so it is more than a question and is made once for a
    // draw. Depth writing counts only while the depth test is on.
    surfaces.scene = GXSceneTakes(target, perspective, depth, surfaces.depthTest,
                                  surfaces.depthTest && rs[kGXRSZWriteEnable] != 0);
    return true;
}

GXSurfaceData* GXStageTexture(const GXDeviceData& device)
{
    if (device.stageStates[0][kGXTSSColorOp] == 1 || device.textures[0] == nullptr)
        return nullptr;
    return device.textures[0]->Data();
}

void GXBindTexture(const GXDeviceData& device, GXSurfaceData* const texture,
                   const unsigned long uniformOffset)
{
    GXCore& core = GXGetCore();
    const uint64_t* const ts = device.stageStates[0];
    const GXSurfaceData* const top =
        texture != nullptr ? (texture->topLevel != nullptr ? texture->topLevel : texture) : nullptr;
    // A surface with a single level, or none at all, takes filter 1 (no mipmapping in Direct3D 7)
    // whatever the stage state asks for.
    unsigned long mip = top != nullptr && top->mipLevels > 1 ? ts[kGXTSSMipFilter] : 1;
    unsigned long minify = 1;
    unsigned long magnify = 1;
    // With the filtering effect off, minify and magnify stay at 1, point sampling. A mip filter of
    // 3 (linear) drops to 2 (nearest level), so the levels are still used but no longer blended.
    if (GXGetEffects().textureFiltering != 0) {
        minify = ts[kGXTSSMinFilter];
        magnify = ts[kGXTSSMagFilter];
    } else if (mip == 3) {
        mip = 2;
    }
    const unsigned long key = GXSamplerKey(ts[kGXTSSAddress], minify, magnify, mip);
    core.SetGroup(0, core.Group(texture, key), static_cast<uint32_t>(uniformOffset), true);
    // The use is stamped on the top level, so that sampling through a lower level is recorded in
    // the same place.
    if (texture != nullptr)
        texture->Top()->lastUse = core.submissionCount;
}

unsigned long GXPutUniform(const GXDeviceData& device, const GXSurfaceData* const texture)
{
    // Built in place in the ring's staging copy: a block built aside and copied in costs half as
    // much again.
    GXCore& core = GXGetCore();
    unsigned long offset = 0;
    uint8_t* const space =
        core.RingSpace(core.uniformRing, core.uniformRingUse, kGXUniformRingSize,
                       sizeof(GXFixedFunctionUniform), kUniformAlignment, offset);
    BuildUniform(device, texture, *reinterpret_cast<GXFixedFunctionUniform*>(space));
    return offset;
}

// Works in a fixed order: settle the texture and the surfaces, note the draw for the scene, make
// sure of ring room, write the data, then begin the pass and encode. `vertices` has to be readable
// even when `gpuBuffer` is given, because the scene notes read them from memory.
GXResult GXDraw(GXDeviceData& device, const unsigned long type, const void* const vertices,
                const WGPUBuffer gpuBuffer, const unsigned long byteOffset,
                const unsigned long count, const uint16_t* const indices,
                const unsigned long indexCount)
{
    // Parts gathered before this draw go out ahead of it to keep the drawing order. This happens
    // even when the draw itself is then skipped.
    GXFlushParts();
    if (GXSceneSuppressed() || (indices != nullptr && indexCount == 0))
        return kGXOK;
    GXCore& core = GXGetCore();
    if (!core.Started())
        return kGXFailed;
    GXSurfaceData* const texture = GXStageTexture(device);
    // The open scene may be drawing into this very texture, so it is ended and shaded before the
    // texture is read. This has to come before GXPrepareTarget, which may open the next scene.
    if (texture != nullptr) {
        GXSceneEndFor(texture->Top());
        texture->ForGPURead();
    }
    GXDrawSurfaces surfaces;
    if (!GXPrepareTarget(device, surfaces))
        return kGXFailed;
    GXSurfaceData* const target = surfaces.target;
    GXSurfaceData* const depth = surfaces.depth;
    const bool depthTest = surfaces.depthTest;
    const GXEffectRecord& effects = GXGetEffects();
    const bool scene = surfaces.scene;
    if (scene && Primitive(type) == 2)
        NoteForScene(device, vertices, count, indices, indexCount);
    // Such a draw counts only for the notes just made, so it leaves before it takes any ring
    // space.
    if (effects.castersOnly != 0)
        return kGXOK;

    // Submit first when a ring cannot take this draw's data, so that none moves midway.
    const unsigned long vertexBytes = gpuBuffer == nullptr ? count * kVertexSize : 0;
    // Two bytes an index, rounded up to the multiple of 4 that WebGPU buffer writes need: 5
    // indices give (10 + 3) & ~3 = 12.
    const unsigned long indexBytes = indices != nullptr ? (indexCount * 2 + 3) & ~3ul : 0;
    // Room for a uniform block is asked for even if the last one turns out to be reusable. The
    // alignments here must match those of the ring calls below, or a draw could pass this test and
    // still not fit.
    if ((vertexBytes != 0 &&
         Aligned(core.vertexRingUse, kVertexSize) + vertexBytes > kGXVertexRingSize) ||
        (indexBytes != 0 && Aligned(core.indexRingUse, 4) + indexBytes > kGXIndexRingSize) ||
        Aligned(core.uniformRingUse, kUniformAlignment) + sizeof(GXFixedFunctionUniform) >
            kGXUniformRingSize)
        core.Submit();

    const uint8_t effectValues[3] = {effects.perPixelLighting, effects.receiver, effects.decal};
    // The last block is reused while the state is unchanged and the block belongs to the current
    // submission. BuildUniform also reads three values of the effect record, which is not part of
    // the device, so they are compared by hand; another effect read there needs an entry here.
    if (device.uniformDirty != 0 || device.uniformBuiltAt != core.submissionCount ||
        effectValues[0] != device.effectsAtBuild[0] ||
        effectValues[1] != device.effectsAtBuild[1] ||
        effectValues[2] != device.effectsAtBuild[2]) {
        device.uniformOffset = GXPutUniform(device, texture);
        device.uniformBuiltAt = core.submissionCount;
        for (int i = 0; i < 3; ++i)
            device.effectsAtBuild[i] = effectValues[i];
        device.uniformDirty = 0;
    }
    unsigned long offset = byteOffset;
    if (gpuBuffer == nullptr)
        offset = core.Ring(core.vertexRing, core.vertexRingUse, kGXVertexRingSize, vertices,
                           vertexBytes, kVertexSize);
    unsigned long indexOffset = 0;
    if (indices != nullptr)
        indexOffset = core.Ring(core.indexRing, core.indexRingUse, kGXIndexRingSize, indices,
                                indexCount * 2, 4);

    const unsigned primitive = Primitive(type);
    GXDrawTarget drawTarget;
    // This follows the attached surface, not the depth test: WebGPU wants the pipeline's depth
    // format to match the pass even when the draw does not test depth.
    drawTarget.depthSurface = depth != nullptr;
    drawTarget.targetAlpha = target->pixelFormat.alphaMask != 0;
    drawTarget.scene = scene;
    drawTarget.sceneMultisampled = scene && GXSceneMultisampled();
    drawTarget.receiverEffect = effects.receiver != 0;
    // A draw that cannot begin is dropped, yet still reported as a success, and it is not counted.
    if (!BeginDraw(device, target, depth, GXDrawKey(device, primitive, drawTarget)))
        return kGXOK;
    GXBindTexture(device, texture, static_cast<unsigned long>(device.uniformOffset));
    CountDraw(device, primitive, indices != nullptr ? indexCount : count, texture != nullptr,
              depthTest);
    core.SetVertexBuffer(gpuBuffer != nullptr ? gpuBuffer : core.vertexRing);
    const uint32_t firstVertex = static_cast<uint32_t>(offset / kVertexSize);
    if (indices != nullptr) {
        // The whole ring is bound and the draw picks its part: a byte offset of 24 is first index
        // 12. The indices count from the draw's own first vertex, so that vertex is passed as the
        // base vertex.
        core.SetIndexBuffer(core.indexRing, 0, kGXIndexRingSize);
        gWGPU->wgpuRenderPassEncoderDrawIndexed(core.pass, static_cast<uint32_t>(indexCount), 1,
                                                static_cast<uint32_t>(indexOffset / 2),
                                                static_cast<int32_t>(firstVertex), 0);
    } else {
        gWGPU->wgpuRenderPassEncoderDraw(core.pass, static_cast<uint32_t>(count), 1, firstVertex,
                                         0);
    }
    return kGXOK;
}

GXResult GXDevice::DrawPrimitiveVB(const unsigned long type, GXVertexBuffer* const buffer,
                                   const unsigned long start, const unsigned long count,
                                   unsigned long)
{
    // An empty draw succeeds before anything is checked, even with a null buffer.
    if (count == 0)
        return kGXOK;
    GXLockGuard guard;
    // The range may end exactly at the buffer's end: with 10 vertices, start 4 and count 6 pass,
    // start 5 and count 6 do not.
    if (buffer == nullptr || mData->renderTarget == nullptr || buffer->VertexSize() != 36 ||
        start + count > buffer->VertexCount())
        return kGXInvalidArgument;
    return GXDraw(*mData, type, buffer->Memory() + start * 36, buffer->GPUBuffer(), start * 36,
                  count, nullptr, 0);
}

// The indices are relative to `start`, not to the buffer's first vertex. An index count of 0
// passes the checks and ends in GXDraw as a success that draws nothing.
GXResult GXDevice::DrawIndexedPrimitiveVB(const unsigned long type, GXVertexBuffer* const buffer,
                                          const unsigned long start, const unsigned long count,
                                          const uint16_t* const indices,
                                          const unsigned long indexCount, unsigned long)
{
    if (count == 0)
        return kGXOK;
    GXLockGuard guard;
    if (buffer == nullptr || mData->renderTarget == nullptr || buffer->VertexSize() != 36 ||
        start + count > buffer->VertexCount() || indices == nullptr)
        return kGXInvalidArgument;
    return GXDraw(*mData, type, buffer->Memory() + start * 36, buffer->GPUBuffer(), start * 36,
                  count, indices, indexCount);
}
