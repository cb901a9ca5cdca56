// The display back end's end: the helpers stopped, the queue's work waited for, every WebGPU
// object of the layer released, the device and the instance last, and the core as before its
// first start.
#include "GXCore.h"

#include "GXBlit.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXLock.h"
#include "GXLog.h"
#include "GXParts.h"
#include "GXPipeline.h"
#include "GXPresent.h"
#include "GXSurface.h"

#include <utility>

namespace {

template <typename Key, typename Handle>
void DropAll(std::map<Key, Handle>& objects, void (*const release)(Handle))
{
    for (auto& [key, handle] : objects)
        GXDrop(handle, release);
    objects.clear();
}

// What the rest of the layer keeps between frames: the scene's targets and pipelines, the
// pointer's surface, the batched parts, the kept textures and text images and the pipeline cache.
void ReleaseLayerObjects()
{
    GXSceneRelease();
    GXReleasePointerSurface();
    GXEmptyPartPools();
    GXReleaseKeptTextures();
    GXReleaseKeptTexts();
    GXReleasePipelines();
}

// The core's own objects, the device, queue, adapter and instance excepted.
void ReleaseCoreObjects(GXCore& core)
{
    core.EndPass();
    GXDrop(core.encoder, gWGPU->wgpuCommandEncoderRelease);
    DropAll(core.blitPipelines, gWGPU->wgpuRenderPipelineRelease);
    DropAll(core.plainGroups, gWGPU->wgpuBindGroupRelease);
    DropAll(core.samplers, gWGPU->wgpuSamplerRelease);
    GXDrop(core.storageGroup, gWGPU->wgpuBindGroupRelease);
    GXDrop(core.partPipelineLayout, gWGPU->wgpuPipelineLayoutRelease);
    GXDrop(core.mainPipelineLayout, gWGPU->wgpuPipelineLayoutRelease);
    GXDrop(core.storageGroupLayout, gWGPU->wgpuBindGroupLayoutRelease);
    GXDrop(core.mainGroupLayout, gWGPU->wgpuBindGroupLayoutRelease);
    GXDrop(core.smoothModule, gWGPU->wgpuShaderModuleRelease);
    GXDrop(core.flatModule, gWGPU->wgpuShaderModuleRelease);
    GXDrop(core.blitModule, gWGPU->wgpuShaderModuleRelease);
    GXDrop(core.whiteView, gWGPU->wgpuTextureViewRelease);
    GXDrop(core.whiteTexture, gWGPU->wgpuTextureRelease);
    GXDrop(core.groundView, gWGPU->wgpuTextureViewRelease);
    GXDrop(core.groundTexture, gWGPU->wgpuTextureRelease);
    for (WGPUBuffer* const buffer : {&core.vertexRing, &core.indexRing, &core.uniformRing,
                                     &core.instanceBuffer, &core.partStorage, &core.partIndex})
        GXDrop(*buffer, gWGPU->wgpuBufferRelease);
}

} // namespace

void GXShutdown()
{
    GXCore& core = GXGetCore();
    // The warm-up thread takes the GX lock for each pipeline: it is joined before the lock is
    // taken here.
    for (const GXShutdownFunction function : core.shutdownFunctions)
        function();
    GXLockGuard guard;
    if (gWGPU == nullptr || core.instance == nullptr)
        return;
    if (core.device != nullptr) {
        GXSceneEnd();
        core.Submit();
        core.FinishQueue("shutting the display down");
        // What owners still hold would keep the implementation's device object (and with it
        // the instance and the driver's threads) until they let it go: their GPU objects go now,
        // and a forgotten owner is named in the log.
        if (const size_t held = GXReleaseHeldSurfaces())
            GXLog("GX: %lu surfaces are still held at the shut-down",
                  static_cast<unsigned long>(held));
        if (const size_t held = GXReleaseHeldVertexBuffers())
            GXLog("GX: %lu vertex buffers are still held at the shut-down",
                  static_cast<unsigned long>(held));
        ReleaseLayerObjects();
        ReleaseCoreObjects(core);
        // Destroying the device frees what a surface or vertex buffer still held by its owner
        // keeps on the GPU, after the implementation has waited for the GPU to be idle; the
        // events run then report what was still pending (the frames' reports among them).
        gWGPU->wgpuDeviceDestroy(core.device);
        core.ProcessEvents(false);
        GXDrop(core.queue, gWGPU->wgpuQueueRelease);
        GXDrop(core.device, gWGPU->wgpuDeviceRelease);
    }
    if (core.adapter != nullptr) {
        gWGPU->wgpuAdapterInfoFreeMembers(core.adapterInfo);
        GXDrop(core.adapter, gWGPU->wgpuAdapterRelease);
    }
    gWGPU->wgpuInstanceProcessEvents(core.instance);
    GXDrop(core.instance, gWGPU->wgpuInstanceRelease);
    // As before the first start, the registered helpers kept.
    std::vector<GXShutdownFunction> functions = std::move(core.shutdownFunctions);
    core = GXCore{};
    core.shutdownFunctions = std::move(functions);
    GXLog("GX: the display back end is shut down");
}
