// The scene: its textures and passes, the notes of casters, receivers and glows, and its shading
// when it ends (darkening by sun shadows and ambient occlusion, lightening by fire light, edge
// smoothing). Everything runs under gGXLock on the graphics thread.
#include "GXCore.h"
#include "GXDevice.h"
#include "GXEffects.h"
#include "GXFixedFunction.h"
#include "GXGlows.h"
#include "GXLog.h"
#include "GXParts.h"
#include "GXSceneShaders.h"
#include "GXShadowCascades.h"
#include "GXSurface.h"

#include "PlatTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Draws that belong to a 3D scene open it through GXSceneTakes, and from then on the core's pass
// writes picture, depth and normals together. While it is open, the GXSceneNote functions gather
// casters, receiver points and glows in sScene, without drawing. GXSceneShade in mid-scene, or
// GXSceneEnd, ends the pass, brings a multisampled picture back to the target, and then darkens
// and lightens it in separate full-target passes that read the depth and normal targets. Close
// then drops the notes, while pipelines, maps and size-dependent textures stay for the next scene.
// The order matters: a pass must be ended before its targets are read, and notes must still be
// there when the shading runs.
constexpr unsigned long kUniformAlignment = 256;
// Per cascade the block holds a matrix of 64 bytes and three vectors of 16, which is 112 bytes;
// six more vectors add 96. The assertion below therefore holds for eight cascades: 8 * 112 + 96 =
// 992. A change to either the struct or the cascade limit has to be made in the shaders' block
// too.
constexpr unsigned long kSceneUniformSize = 992;
// Three vectors of 16 bytes, then 48 bytes per light: 48 + 32 * 48 = 1584, so the assertion ties
// this size to 32 lights in a pass.
constexpr unsigned long kLightsUniformSize = 1584;
constexpr unsigned long kCasterUniformSize = 80;
// The limit on vertices kept for ordinary casters in a scene. At 36 bytes a vertex, 8 MiB hold
// 233016 of them; a draw that would pass the limit casts no shadow, but later smaller draws may
// still fit.
constexpr unsigned long kMaxCasterBytes = 8ul << 20;
// The most points held in either of the two lists, inside and outside the view; further points are
// dropped.
constexpr unsigned long kMaxPoints = 262143;
// One shading in this many writes a line to the effects log.
constexpr unsigned long kEffectsLogEvery = 300;

// The scene uniform block that the darkening and occlusion passes read.
struct SceneUniform
{
    // From view space to a cascade's clip space, x and y in -1 to 1 and depth in 0 to 1. Unused
    // cascades stay all zero.
    float toMap[kGXMaxCascades][16];
    // Per cascade: one texel as a share of the map's side, the length of three texels in scene
    // units, 0.03 units as a share of the map's depth range, and 1 when the cascade was drawn. The
    // last stays 0 for an unused cascade, whose tile holds nothing meant for this frame.
    float cascade[kGXMaxCascades][4];
    // Per cascade, in scene units: the map's width, its depth range and the size of a texel. The
    // fourth number is left at 0.
    float box[kGXMaxCascades][4];
    // The projection's x and y scales, then its x and y offsets by depth, as NoteView stores them:
    // enough to go between a pixel with its depth and a view-space point.
    float projection[4];
    float viewport[4];
    // The direction towards the light in view space, with the light's brightness in the fourth
    // number.
    float sun[4];
    // The ambient share, then 0.75 under the moon and 1 under the sun; the other two are not set.
    float light[4];
    // The first number is 1 when the maps were drawn and the third is the number of cascades. The
    // second and fourth are fixed settings that Darken fills in either case.
    float shadow[4];
    // The first number switches ambient occlusion on. The fourth is 1 only in the repeated
    // darkening of Darken(true), which also turns the first one off.
    float occlusion[4];
    // Where each cascade's map lies in the maps: the corner of its tile and the tile's side as
    // shares of the layer's side, and the layer.
    float place[kGXMaxCascades][4];
};
static_assert(sizeof(SceneUniform) == kSceneUniformSize, "the scene uniform block is 992 bytes");

// A light in view space: place with the light's size in the fourth number, colour with six times
// the size in the fourth, and a direction whose fourth number stays 0.
struct LightRecord
{
    float place[4];
    float colour[4];
    float along[4];
};
struct LightsUniform
{
    float projection[4];
    float viewport[4];
    // Only the first number is used, for the lights filled in; the other three keep the vector at
    // the 16 bytes that uniform layout asks for.
    uint32_t count[4];
    LightRecord lights[kGXMaxPassLights];
};
static_assert(sizeof(LightsUniform) == kLightsUniformSize, "the lights block is 1584 bytes");

// What a caster's draw needs for one cascade. DrawCasters writes a block per caster and used
// cascade, so with 3 casters and 4 cascades there are 12 of them.
struct CasterUniform
{
    float toMap[16];
    // The alpha reference as a share of 1, then 1 when a cut-out texture is bound and 0 when the
    // white texture stands in for it.
    float cut[4];
};
static_assert(sizeof(CasterUniform) == kCasterUniformSize, "the caster block is 80 bytes");

// A caster of an ordinary draw.
struct Caster
{
    // In bytes from the start of sScene.casterVertices, a multiple of 36. The place in the vertex
    // ring is added at drawing time, since the vertices are copied there only then.
    unsigned long vertexOffset = 0;
    unsigned long vertexCount = 0;
    // Counted in indices, not bytes, from the start of sScene.casterIndices.
    unsigned long firstIndex = 0;
    // Zero means the caster is drawn straight from its vertices, without indices.
    unsigned long indexCount = 0;
    GXMATRIX worldView{};
    // Holds a reference on the surface, taken in GXSceneNote and given back in ClearNotes, so that
    // the texture outlives the game's own use of it until the scene is shaded.
    GXSurface* cutOut = nullptr;
    float alphaReference = 0;
};

// Consecutive casters of model parts with one view, index run and cut-out and consecutive
// instances, drawn from the part pools (their instance records are kept beside, in the same
// order, so that the records go to the GPU in one copy). A batch of parts comes grouped by index
// run, so its thousands of parts make a few such spans and are noted without a record each.
struct PartCaster
{
    // The place of the span's view matrix in sScene.viewMatrices. An index serves where a pointer
    // would break when that vector grows.
    uint32_t view = 0;
    // The first instance: in the instance ring when `inRing`, else in the scene's copies.
    uint32_t instance = 0;
    // The parts of the span.
    uint32_t count = 0;
    // Ring instances are gone once the ring starts over, so GXSceneKeepRingInstances copies them
    // out, points `instance` at the copies and clears this flag.
    bool inRing = false;
    // In bytes into the part index buffer; the draw halves it, as the indices have 16 bits.
    uint64_t indexOffset = 0;
    uint64_t indexCount = 0;
    // Holds a reference for the whole span, however many stretches were joined to it.
    GXSurface* cutOut = nullptr;
    float alphaReference = 0;
};

// Consecutive part casters with one index run and consecutive instances: one instanced draw.
struct PartRun
{
    // The position in sScene.partCasters of the run's first span. DrawCasters looks up a block's
    // view and cut-out through it.
    size_t first;
    // The instances of all joined spans together, not the number of spans.
    size_t count;
    uint64_t indexOffset;
    uint64_t indexCount;
    uint32_t instance;
};

// The pipelines of one sample variant.
struct Variant
{
    // Shared by the occlusion and darkening pipelines, so the two bind groups differ in their
    // textures only.
    WGPUBindGroupLayout darkenLayout = nullptr;
    WGPUPipelineLayout darkenPipelineLayout = nullptr;
    WGPURenderPipeline occlusion = nullptr;
    WGPURenderPipeline darken = nullptr;
    WGPUBindGroupLayout lightenLayout = nullptr;
    WGPUPipelineLayout lightenPipelineLayout = nullptr;
    WGPURenderPipeline lighten = nullptr;
    WGPUBindGroupLayout smoothLayout = nullptr;
    WGPUPipelineLayout smoothPipelineLayout = nullptr;
    WGPURenderPipeline smooth = nullptr;
};

// A texture and the view of the whole of it. MakeTexture returns either both or neither, so a test
// of `view` answers for the pair.
struct Texture
{
    WGPUTexture texture = nullptr;
    WGPUTextureView view = nullptr;
};

// Everything the scene keeps, in four lifetimes: pipelines and samplers until GXSceneRelease, maps
// until the shadow level changes, textures until the target changes, and notes until Close. The
// smoothing state for glows and sun and the held map sizes run on from scene to scene until
// GXSceneReset.
struct Scene
{
    bool made = false;
    // Set when the pipelines or samplers could not be made, so that MakeScene does not try again
    // for each draw; GXSceneRelease clears it.
    bool failed = false;
    // The first reads single-sampled depth and normals, the second those with four samples;
    // CurrentVariant picks by `samples`.
    Variant variants[2];
    WGPUBindGroupLayout casterLayout = nullptr;
    WGPUPipelineLayout casterPipelineLayout = nullptr;
    WGPURenderPipeline caster = nullptr;
    WGPUPipelineLayout partCasterPipelineLayout = nullptr;
    WGPURenderPipeline partCaster = nullptr;
    WGPUBindGroupLayout copyLayout = nullptr;
    WGPUPipelineLayout copyPipelineLayout = nullptr;
    WGPURenderPipeline copyPipeline = nullptr;
    WGPUBindGroupLayout resolveLayout = nullptr;
    WGPUPipelineLayout resolvePipelineLayout = nullptr;
    WGPURenderPipeline resolvePipeline = nullptr;
    WGPUSampler compareSampler = nullptr;
    WGPUSampler linearSampler = nullptr;
    WGPUSampler pointSampler = nullptr;
    // One black texel, bound in place of the occlusion texture while that texture is being drawn.
    Texture empty;

    // The cascades' maps are tiles of square layers, as many tiles to a layer as fit (four of
    // 2048 texels in one layer of 4096, two layers of four for eight of 4096), so that one pass
    // draws every cascade of a layer, each through its own viewport.
    uint64_t mapsLevel = 0;
    // Zero while there are no maps, which makes PlaceCascades refuse and leaves the frame without
    // shadows.
    unsigned mapCount = 0;
    unsigned long mapTexels = 0;
    unsigned mapLayers = 0;
    unsigned long layerSide = 0;
    GXShadowTile tiles[kGXMaxCascades] = {};
    WGPUTexture maps = nullptr;
    WGPUTextureView mapsView = nullptr;
    WGPUTextureView layerViews[kGXMaxCascades] = {};

    // The surfaces the scene textures were made for. They stay set after a scene closes, so that
    // the next scene on the same pair takes the textures over without making them again.
    GXSurfaceData* owner = nullptr;
    GXSurfaceData* ownerDepth = nullptr;
    uint64_t width = 0;
    uint64_t height = 0;
    unsigned long samples = 1;
    // View depth as a colour target, beside the real depth buffer, so that the shading passes can
    // read it while the target's depth surface is left alone.
    Texture depthTarget;
    Texture normalTarget;
    Texture occlusion;
    Texture copy;
    // The multisampled picture and, below it, its depth buffer; both stay empty with one sample,
    // where the target's own surfaces are drawn to.
    Texture picture;
    Texture depth;
    WGPUBindGroup copyGroup = nullptr;
    WGPUBindGroup resolveGroup = nullptr;
    WGPUBindGroup darkenGroup = nullptr;
    WGPUBindGroup occlusionGroup = nullptr;
    WGPUBindGroup lightenGroup = nullptr;
    WGPUBindGroup smoothGroup = nullptr;

    // Null between scenes: this is what the rest of the code takes as the sign that a scene is
    // open. It is set and cleared together with `targetDepth`.
    GXSurfaceData* target = nullptr;
    GXSurfaceData* targetDepth = nullptr;
    bool viewKnown = false;
    GXVIEWPORT view{};
    float projection[4] = {};
    GXMATRIX viewMatrix{};
    // True once GXSceneShade has done the full shading in mid-scene. GXSceneEnd then leaves the
    // picture as it is and hands later glows on instead of shading twice.
    bool shaded = false;
    // Whether the last full darkening had shadows. It is not cleared by Close, and Darken(true)
    // relies on it, since `saved` and the maps mean something only then.
    bool shadowsDrawn = false;

    std::vector<Caster> casters;
    std::vector<uint8_t> casterVertices;
    std::vector<uint16_t> casterIndices;
    std::vector<PartCaster> partCasters;
    // The parts of the spans.
    unsigned long partCasterCount = 0;
    std::vector<GXPartInstance> partInstances;
    // The distinct views under which parts were noted; PartCaster::view indexes it.
    std::vector<GXMATRIX> viewMatrices;
    std::vector<float> pointsIn;
    std::vector<float> pointsOut;
    // Working storage of the casters' drawing, kept to spare allocations.
    std::vector<PartRun> runs;
    // For each block of part casters the first of its runs, and one closing entry, so that block b
    // covers the runs from entry b up to entry b + 1.
    std::vector<size_t> blockStarts;
    std::vector<uint32_t> offsets;
    std::vector<WGPUBindGroup> casterGroups;
    // The glows of the open scene, and below them those noted after a scene's mid-scene shading,
    // which wait there for the next GXSceneShade.
    GXGlowNotes glows;
    GXGlowNotes carried;
    GXLightMemory memory;
    GXSunMotion sun;
    // Width and height of each cascade's map as GXHoldMapSize keeps them between shadings;
    // GXSceneReset sets them to 0.
    double heldSizes[kGXMaxCascades][2] = {};
    // The uniform block of the last full darkening, used again by Darken(true) so that the repeat
    // uses the same cascades as the maps were drawn with.
    SceneUniform saved{};
    GXSceneCounts counts;
};

Scene sScene;
// Replaces the platform's clock when set, so that the time-dependent smoothing can be driven by a
// chosen time.
uint64_t (*sClock)() = nullptr;

uint64_t Now()
{
    return sClock != nullptr ? sClock() : PlatTimeMilliseconds();
}

bool AnySceneEffect()
{
    const GXEffectRecord& e = GXGetEffects();
    return e.antiAliasing != 0 || e.occlusion != 0 || e.shadows != 0 || e.fireLight != 0;
}

// The handles are cleared afterwards, so a second call does nothing. The release paths depend on
// that, as they run over textures that may never have been made.
void Release(Texture& texture)
{
    if (texture.view != nullptr)
        gWGPU->wgpuTextureViewRelease(texture.view);
    if (texture.texture != nullptr)
        gWGPU->wgpuTextureRelease(texture.texture);
    texture = Texture{};
}

void ReleaseGroup(WGPUBindGroup& group)
{
    if (group != nullptr)
        GXGetCore().ReleaseGroup(group);
    group = nullptr;
}

// A single-level 2D texture with its view. When the view fails the texture is released too, so the
// caller has no half-made pair to deal with.
Texture MakeTexture(const uint64_t width, const uint64_t height, const WGPUTextureFormat format,
                    const unsigned long samples, const WGPUTextureUsage usage)
{
    WGPUTextureDescriptor descriptor{};
    descriptor.usage = usage;
    descriptor.dimension = WGPUTextureDimension_2D;
    descriptor.size = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1};
    descriptor.format = format;
    descriptor.mipLevelCount = 1;
    descriptor.sampleCount = static_cast<uint32_t>(samples);
    Texture made;
    made.texture = gWGPU->wgpuDeviceCreateTexture(GXGetCore().device, &descriptor);
    if (made.texture != nullptr)
        made.view = gWGPU->wgpuTextureCreateView(made.texture, nullptr);
    if (made.view == nullptr)
        Release(made);
    return made;
}

// Bind groups go first, as they name the textures released after them. Clearing the owner makes
// the next SceneTextures call build anew even for the same target. The shadow maps are not
// touched, since they do not depend on the target's size.
void ReleaseSceneTextures()
{
    ReleaseGroup(sScene.darkenGroup);
    ReleaseGroup(sScene.occlusionGroup);
    ReleaseGroup(sScene.lightenGroup);
    ReleaseGroup(sScene.smoothGroup);
    ReleaseGroup(sScene.copyGroup);
    ReleaseGroup(sScene.resolveGroup);
    Release(sScene.picture);
    Release(sScene.depth);
    Release(sScene.depthTarget);
    Release(sScene.normalTarget);
    Release(sScene.occlusion);
    Release(sScene.copy);
    sScene.owner = sScene.ownerDepth = nullptr;
    sScene.width = sScene.height = 0;
}

void ReleaseMaps()
{
    for (WGPUTextureView& view : sScene.layerViews) {
        if (view != nullptr)
            gWGPU->wgpuTextureViewRelease(view);
        view = nullptr;
    }
    if (sScene.mapsView != nullptr)
        gWGPU->wgpuTextureViewRelease(sScene.mapsView);
    if (sScene.maps != nullptr)
        gWGPU->wgpuTextureRelease(sScene.maps);
    sScene.mapsView = nullptr;
    sScene.maps = nullptr;
    // Zero matches no level that ShadowMaps asks for, as it clamps to 1 or 2, so the next request
    // makes maps again.
    sScene.mapsLevel = 0;
    sScene.mapCount = 0;
    sScene.mapTexels = 0;
    sScene.mapLayers = 0;
    sScene.layerSide = 0;
}

// Makes the maps of a shadow level; true when new maps were made.
bool MakeMapsOf(const uint64_t level)
{
    const GXShadowLevel shape = GXShadowLevelOf(level);
    // Layer count and side are the same in every tile's record, so the first tile is enough to
    // size the texture. Four maps of 2048 texels give one layer with a side of 4096.
    const GXShadowTile first = GXShadowTileOf(shape, 0);
    const unsigned layers = first.layers;
    const unsigned long side = first.side;
    WGPUTextureDescriptor descriptor{};
    descriptor.usage = WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_TextureBinding;
    descriptor.dimension = WGPUTextureDimension_2D;
    descriptor.size = {static_cast<uint32_t>(side), static_cast<uint32_t>(side), layers};
    descriptor.format = WGPUTextureFormat_Depth32Float;
    descriptor.mipLevelCount = 1;
    descriptor.sampleCount = 1;
    sScene.maps = gWGPU->wgpuDeviceCreateTexture(GXGetCore().device, &descriptor);
    if (sScene.maps == nullptr)
        return false;
    // The darkening shader reads the maps through one array view over all layers, while a render
    // pass needs a plain 2D view of a single layer; hence the two kinds of view on the same
    // texture.
    WGPUTextureViewDescriptor whole{};
    whole.format = WGPUTextureFormat_Depth32Float;
    whole.dimension = WGPUTextureViewDimension_2DArray;
    whole.mipLevelCount = 1;
    whole.arrayLayerCount = layers;
    whole.aspect = WGPUTextureAspect_All;
    sScene.mapsView = gWGPU->wgpuTextureCreateView(sScene.maps, &whole);
    bool complete = sScene.mapsView != nullptr;
    for (unsigned i = 0; i < layers; ++i) {
        WGPUTextureViewDescriptor one = whole;
        one.dimension = WGPUTextureViewDimension_2D;
        one.baseArrayLayer = i;
        one.arrayLayerCount = 1;
        sScene.layerViews[i] = gWGPU->wgpuTextureCreateView(sScene.maps, &one);
        complete = complete && sScene.layerViews[i] != nullptr;
    }
    // Some views may exist by now, so the whole set is let go. The level and count are written
    // further down, after the last step that can fail, and stay 0 here.
    if (!complete) {
        ReleaseMaps();
        return false;
    }
    for (unsigned c = 0; c < shape.maps; ++c)
        sScene.tiles[c] = GXShadowTileOf(shape, c);
    sScene.mapsLevel = level;
    sScene.mapCount = shape.maps;
    sScene.mapTexels = shape.texels;
    sScene.mapLayers = layers;
    sScene.layerSide = side;
    return true;
}

// The maps of a level (a failed level 2 falls back to level 1); true when new maps were made.
bool ShadowMaps(uint64_t level)
{
    // The level comes from a setting: 0 becomes 1 and 5 becomes 2. Without this a request for 0
    // would match the 0 that stands for having no maps.
    level = std::clamp<uint64_t>(level, 1, 2);
    // False also means that nothing changed, so the caller can keep its bind groups.
    if (sScene.mapsLevel == level)
        return false;
    // Both groups bind the maps' array view, so they must go along with the maps; DarkenGroups
    // makes them again when it is next called.
    ReleaseMaps();
    ReleaseGroup(sScene.darkenGroup);
    ReleaseGroup(sScene.occlusionGroup);
    // Runs twice at most: the second turn is at level 1, where a failure returns.
    for (;;) {
        const GXShadowLevel shape = GXShadowLevelOf(level);
        if (MakeMapsOf(level)) {
            GXLog("GX: the sun shadows' maps: %lu of %lu texels",
                  static_cast<unsigned long>(shape.maps), shape.texels);
            return true;
        }
        GXLog("GX: the sun shadows' %lu maps of %lu texels could not be made",
              static_cast<unsigned long>(shape.maps), shape.texels);
        if (level == 1)
            return false;
        level = 1;
    }
}

WGPUBindGroupLayoutEntry TextureEntry(const uint32_t binding, const WGPUTextureSampleType type,
                                      const WGPUTextureViewDimension dimension,
                                      const bool multisampled)
{
    WGPUBindGroupLayoutEntry entry{};
    entry.binding = binding;
    entry.visibility = WGPUShaderStage_Fragment;
    entry.texture.sampleType = type;
    entry.texture.viewDimension = dimension;
    entry.texture.multisampled = multisampled ? 1 : 0;
    return entry;
}

// The uniform block is at binding 0 in all layouts that have one. The dynamic offset lets a single
// bind group serve every block in the uniform ring, with the block's place given when the group is
// set.
WGPUBindGroupLayoutEntry UniformEntry(const WGPUShaderStage visibility)
{
    WGPUBindGroupLayoutEntry entry{};
    entry.binding = 0;
    entry.visibility = visibility;
    entry.buffer.type = WGPUBufferBindingType_Uniform;
    entry.buffer.hasDynamicOffset = 1;
    return entry;
}

WGPUBindGroupLayoutEntry SamplerEntry(const uint32_t binding, const WGPUSamplerBindingType type)
{
    WGPUBindGroupLayoutEntry entry{};
    entry.binding = binding;
    entry.visibility = WGPUShaderStage_Fragment;
    entry.sampler.type = type;
    return entry;
}

// Makes a bind group layout and the pipeline layout holding it alone as group 0. A failure leaves
// null, which FullPipeline and DepthPipeline answer with a null pipeline, so callers need to check
// only the pipelines.
void MakeLayout(const WGPUBindGroupLayoutEntry* const entries, const size_t count,
                WGPUBindGroupLayout& layout, WGPUPipelineLayout& pipelineLayout)
{
    const WGPUDevice device = GXGetCore().device;
    WGPUBindGroupLayoutDescriptor descriptor{};
    descriptor.entryCount = count;
    descriptor.entries = entries;
    layout = gWGPU->wgpuDeviceCreateBindGroupLayout(device, &descriptor);
    WGPUPipelineLayoutDescriptor pipeline{};
    pipeline.bindGroupLayoutCount = 1;
    pipeline.bindGroupLayouts = &layout;
    pipelineLayout =
        layout != nullptr ? gWGPU->wgpuDeviceCreatePipelineLayout(device, &pipeline) : nullptr;
}

// A full-target pipeline writing one colour target of the format, blended as given (none when
// `blend` is null).
WGPURenderPipeline FullPipeline(const WGPUShaderModule module, const char* const entry,
                                const WGPUPipelineLayout layout, const WGPUTextureFormat format,
                                const WGPUBlendState* const blend)
{
    if (module == nullptr || layout == nullptr)
        return nullptr;
    WGPURenderPipelineDescriptor descriptor{};
    descriptor.layout = layout;
    descriptor.vertex.module = module;
    // The vertex stage has no buffers: the passes draw three vertices and the shader makes their
    // positions, one triangle over the whole target.
    descriptor.vertex.entryPoint = GXView("vertex_full");
    descriptor.primitive.topology = WGPUPrimitiveTopology_TriangleList;
    descriptor.primitive.frontFace = WGPUFrontFace_CCW;
    descriptor.primitive.cullMode = WGPUCullMode_None;
    // One sample in both variants, because these passes draw into the target or another
    // single-sampled texture. The variant's sample count concerns just the textures that are read.
    descriptor.multisample.count = 1;
    descriptor.multisample.mask = 0xFFFFFFFFu;
    WGPUColorTargetState target{};
    target.format = format;
    target.blend = blend;
    target.writeMask = WGPUColorWriteMask_All;
    WGPUFragmentState fragment{};
    fragment.module = module;
    fragment.entryPoint = GXView(entry);
    fragment.targetCount = 1;
    fragment.targets = &target;
    descriptor.fragment = &fragment;
    return gWGPU->wgpuDeviceCreateRenderPipeline(GXGetCore().device, &descriptor);
}

// A module is let go once its pipelines are made: they keep what they need of it.
void ReleaseModule(const WGPUShaderModule module)
{
    if (module != nullptr)
        gWGPU->wgpuShaderModuleRelease(module);
}

void ReleaseLayouts(WGPUBindGroupLayout& layout, WGPUPipelineLayout& pipelineLayout)
{
    GXDrop(pipelineLayout, gWGPU->wgpuPipelineLayoutRelease);
    GXDrop(layout, gWGPU->wgpuBindGroupLayoutRelease);
}

void ReleaseVariant(Variant& v)
{
    GXDrop(v.occlusion, gWGPU->wgpuRenderPipelineRelease);
    GXDrop(v.darken, gWGPU->wgpuRenderPipelineRelease);
    GXDrop(v.lighten, gWGPU->wgpuRenderPipelineRelease);
    GXDrop(v.smooth, gWGPU->wgpuRenderPipelineRelease);
    ReleaseLayouts(v.darkenLayout, v.darkenPipelineLayout);
    ReleaseLayouts(v.lightenLayout, v.lightenPipelineLayout);
    ReleaseLayouts(v.smoothLayout, v.smoothPipelineLayout);
}

WGPUShaderModule Module(const char* const text, const unsigned long samples)
{
    return GXCreateShader(GXSceneShaderText(text, samples).c_str());
}

bool MakeVariant(Variant& v, const unsigned long samples)
{
    // Depth and normals have as many samples as the scene and so need multisampled bindings; the
    // occlusion texture, the maps and the picture copy are single-sampled in either variant.
    const bool ms = samples > 1;
    // The bindings here must agree in number and kind with the entries that DarkenGroups fills in.
    const WGPUBindGroupLayoutEntry darken[6] = {
        UniformEntry(WGPUShaderStage_Fragment),
        TextureEntry(1, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D, ms),
        TextureEntry(2, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D, ms),
        TextureEntry(3, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D,
                     false),
        TextureEntry(4, WGPUTextureSampleType_Depth, WGPUTextureViewDimension_2DArray, false),
        SamplerEntry(5, WGPUSamplerBindingType_Comparison)};
    MakeLayout(darken, 6, v.darkenLayout, v.darkenPipelineLayout);
    const WGPUBindGroupLayoutEntry lighten[3] = {
        UniformEntry(WGPUShaderStage_Fragment),
        TextureEntry(1, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D, ms),
        TextureEntry(2, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D, ms)};
    MakeLayout(lighten, 3, v.lightenLayout, v.lightenPipelineLayout);
    // This layout has no uniform block, which is why Smooth calls FullPass without a dynamic
    // offset.
    const WGPUBindGroupLayoutEntry smooth[3] = {
        TextureEntry(0, WGPUTextureSampleType_Float, WGPUTextureViewDimension_2D, false),
        TextureEntry(1, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D, ms),
        SamplerEntry(2, WGPUSamplerBindingType_Filtering)};
    MakeLayout(smooth, 3, v.smoothLayout, v.smoothPipelineLayout);

    const WGPUShaderModule darkenModule = Module(kGXDarkenShader, samples);
    const WGPUShaderModule lightenModule = Module(kGXLightenShader, samples);
    const WGPUShaderModule smoothModule = Module(kGXSmoothShader, samples);
    // Result = shader colour * target colour: a shade of 0.5 over 0.8 leaves 0.4, and 1 leaves the
    // pixel unchanged. Alpha takes nothing from the shader and keeps the target's value.
    WGPUBlendState multiply{};
    multiply.color = {WGPUBlendOperation_Add, WGPUBlendFactor_Dst, WGPUBlendFactor_Zero};
    multiply.alpha = {WGPUBlendOperation_Add, WGPUBlendFactor_Zero, WGPUBlendFactor_One};
    // Result = target + shader colour * target: light of 0.5 on a pixel of 0.2 gives 0.3. Light
    // scales what is already in the picture, so a black pixel stays black. Alpha is kept as above.
    WGPUBlendState brighten{};
    brighten.color = {WGPUBlendOperation_Add, WGPUBlendFactor_Dst, WGPUBlendFactor_One};
    brighten.alpha = {WGPUBlendOperation_Add, WGPUBlendFactor_Zero, WGPUBlendFactor_One};
    v.occlusion = FullPipeline(darkenModule, "occlusion_main", v.darkenPipelineLayout,
                               WGPUTextureFormat_R8Unorm, nullptr);
    v.darken = FullPipeline(darkenModule, "darken_main", v.darkenPipelineLayout,
                            WGPUTextureFormat_BGRA8Unorm, &multiply);
    v.lighten = FullPipeline(lightenModule, "lighten_main", v.lightenPipelineLayout,
                             WGPUTextureFormat_BGRA8Unorm, &brighten);
    v.smooth = FullPipeline(smoothModule, "fragment_main", v.smoothPipelineLayout,
                            WGPUTextureFormat_BGRA8Unorm, nullptr);
    ReleaseModule(darkenModule);
    ReleaseModule(lightenModule);
    ReleaseModule(smoothModule);
    return v.occlusion != nullptr && v.darken != nullptr && v.lighten != nullptr &&
           v.smooth != nullptr;
}

// A Depth32Float state writing depth with the comparison, without stencil.
WGPUDepthStencilState DepthWriting(const WGPUCompareFunction compare)
{
    WGPUDepthStencilState depth{};
    depth.format = WGPUTextureFormat_Depth32Float;
    depth.depthWriteEnabled = WGPUOptionalBool_True;
    depth.depthCompare = compare;
    depth.stencilFront = {WGPUCompareFunction_Always, WGPUStencilOperation_Keep,
                          WGPUStencilOperation_Keep, WGPUStencilOperation_Keep};
    depth.stencilBack = depth.stencilFront;
    return depth;
}

// Makes two depth-only pipelines: ordinary casters take their vertices from the vertex ring, part
// casters take theirs in the shader from the storage pools. Both use the same layout as group 0,
// so a group from CasterGroupFor fits either.
bool MakeCaster()
{
    WGPUBindGroupLayoutEntry entries[3] = {
        UniformEntry(WGPUShaderStage_Vertex | WGPUShaderStage_Fragment),
        TextureEntry(1, WGPUTextureSampleType_Float, WGPUTextureViewDimension_2D, false),
        SamplerEntry(2, WGPUSamplerBindingType_Filtering)};
    MakeLayout(entries, 3, sScene.casterLayout, sScene.casterPipelineLayout);
    const WGPUShaderModule module = GXCreateShader(kGXCasterShader);
    if (module == nullptr || sScene.casterPipelineLayout == nullptr) {
        ReleaseModule(module);
        return false;
    }
    WGPUVertexAttribute attributes[2]{};
    attributes[0].format = WGPUVertexFormat_Float32x3;
    attributes[0].offset = 0;
    attributes[0].shaderLocation = 0;
    attributes[1].format = WGPUVertexFormat_Float32x2;
    // The vertex has 36 bytes: position at 0, and the first texture coordinates at 28. The bytes
    // between, with the colour at 24, are not read here; the texture coordinates are needed for
    // cut-outs.
    attributes[1].offset = 28;
    attributes[1].shaderLocation = 1;
    WGPUVertexBufferLayout vertexLayout{};
    vertexLayout.stepMode = WGPUVertexStepMode_Vertex;
    vertexLayout.arrayStride = 36;
    vertexLayout.attributeCount = 2;
    vertexLayout.attributes = attributes;
    WGPURenderPipelineDescriptor descriptor{};
    descriptor.layout = sScene.casterPipelineLayout;
    descriptor.vertex.module = module;
    descriptor.vertex.entryPoint = GXView("vertex_main");
    descriptor.vertex.bufferCount = 1;
    descriptor.vertex.buffers = &vertexLayout;
    descriptor.primitive.topology = WGPUPrimitiveTopology_TriangleList;
    descriptor.primitive.frontFace = WGPUFrontFace_CCW;
    // Both faces are drawn, so that thin or open models cast a shadow whichever side faces the
    // light.
    descriptor.primitive.cullMode = WGPUCullMode_None;
    const WGPUDepthStencilState depth = DepthWriting(WGPUCompareFunction_Less);
    descriptor.depthStencil = &depth;
    descriptor.multisample.count = 1;
    descriptor.multisample.mask = 0xFFFFFFFFu;
    WGPUFragmentState fragment{};
    fragment.module = module;
    fragment.entryPoint = GXView("fragment_main");
    descriptor.fragment = &fragment;
    sScene.caster = gWGPU->wgpuDeviceCreateRenderPipeline(GXGetCore().device, &descriptor);
    // The part casters: the same with the part pools as group 1 and no vertex buffer.
    const WGPUBindGroupLayout groups[2] = {sScene.casterLayout, GXGetCore().storageGroupLayout};
    WGPUPipelineLayoutDescriptor twoGroups{};
    twoGroups.bindGroupLayoutCount = 2;
    twoGroups.bindGroupLayouts = groups;
    sScene.partCasterPipelineLayout =
        gWGPU->wgpuDeviceCreatePipelineLayout(GXGetCore().device, &twoGroups);
    descriptor.layout = sScene.partCasterPipelineLayout;
    descriptor.vertex.entryPoint = GXView("vertex_part");
    descriptor.vertex.bufferCount = 0;
    descriptor.vertex.buffers = nullptr;
    if (sScene.partCasterPipelineLayout != nullptr)
        sScene.partCaster = gWGPU->wgpuDeviceCreateRenderPipeline(GXGetCore().device, &descriptor);
    ReleaseModule(module);
    return sScene.caster != nullptr && sScene.partCaster != nullptr;
}

// A full-target pipeline writing depth (compare always): the copy into the multisampled targets
// (three colour targets, four samples) or the resolve of the multisampled depth (no colour).
WGPURenderPipeline DepthPipeline(const char* const text, const WGPUPipelineLayout layout,
                                 const bool copy)
{
    const WGPUShaderModule module =
        GXCreateShader((std::string(kGXSceneVertexShader) + text).c_str());
    if (module == nullptr || layout == nullptr) {
        ReleaseModule(module);
        return nullptr;
    }
    WGPURenderPipelineDescriptor descriptor{};
    descriptor.layout = layout;
    descriptor.vertex.module = module;
    descriptor.vertex.entryPoint = GXView("vertex_full");
    descriptor.primitive.topology = WGPUPrimitiveTopology_TriangleList;
    descriptor.primitive.frontFace = WGPUFrontFace_CCW;
    descriptor.primitive.cullMode = WGPUCullMode_None;
    const WGPUDepthStencilState depth = DepthWriting(WGPUCompareFunction_Always);
    descriptor.depthStencil = &depth;
    descriptor.multisample.count = copy ? 4 : 1;
    descriptor.multisample.mask = 0xFFFFFFFFu;
    // Order and formats must be those of ScenePass's three colour attachments (picture, depth,
    // normals), because a pipeline can be used only in a pass with matching targets. For the
    // resolve they are filled in but the count of 0 leaves them unused.
    WGPUColorTargetState targets[3]{};
    const WGPUTextureFormat formats[3] = {WGPUTextureFormat_BGRA8Unorm, WGPUTextureFormat_R32Float,
                                          WGPUTextureFormat_RGBA8Unorm};
    for (int i = 0; i < 3; ++i) {
        targets[i].format = formats[i];
        targets[i].writeMask = WGPUColorWriteMask_All;
    }
    WGPUFragmentState fragment{};
    fragment.module = module;
    fragment.entryPoint = GXView("fragment_main");
    fragment.targetCount = copy ? 3 : 0;
    fragment.targets = targets;
    descriptor.fragment = &fragment;
    const WGPURenderPipeline pipeline =
        gWGPU->wgpuDeviceCreateRenderPipeline(GXGetCore().device, &descriptor);
    ReleaseModule(module);
    return pipeline;
}

// The copy reads the target's single-sampled picture and depth; the resolve reads the multisampled
// depth. Neither layout has a sampler: the texels are fetched directly, so unfilterable types are
// enough.
bool MakeCopyAndResolve()
{
    const WGPUBindGroupLayoutEntry copy[2] = {
        TextureEntry(0, WGPUTextureSampleType_UnfilterableFloat, WGPUTextureViewDimension_2D,
                     false),
        TextureEntry(1, WGPUTextureSampleType_Depth, WGPUTextureViewDimension_2D, false)};
    MakeLayout(copy, 2, sScene.copyLayout, sScene.copyPipelineLayout);
    const WGPUBindGroupLayoutEntry resolve[1] = {
        TextureEntry(0, WGPUTextureSampleType_Depth, WGPUTextureViewDimension_2D, true)};
    MakeLayout(resolve, 1, sScene.resolveLayout, sScene.resolvePipelineLayout);
    sScene.copyPipeline = DepthPipeline(kGXCopyShader, sScene.copyPipelineLayout, true);
    sScene.resolvePipeline = DepthPipeline(kGXResolveShader, sScene.resolvePipelineLayout, false);
    return sScene.copyPipeline != nullptr && sScene.resolvePipeline != nullptr;
}

WGPUSampler MakeSampler(const WGPUFilterMode filter, const WGPUAddressMode address,
                        const WGPUCompareFunction compare)
{
    WGPUSamplerDescriptor descriptor{};
    descriptor.addressModeU = descriptor.addressModeV = descriptor.addressModeW = address;
    descriptor.minFilter = descriptor.magFilter = filter;
    descriptor.mipmapFilter = WGPUMipmapFilterMode_Nearest;
    // Holds the sampling to the top level, the one level these textures are used with.
    descriptor.lodMinClamp = 0.0f;
    descriptor.lodMaxClamp = 0.0f;
    descriptor.compare = compare;
    descriptor.maxAnisotropy = 1;
    return gWGPU->wgpuDeviceCreateSampler(GXGetCore().device, &descriptor);
}

// The scene's pipelines, samplers and level-1 maps, made once; false while they cannot be.
bool MakeScene()
{
    if (sScene.made)
        return true;
    if (sScene.failed || !GXGetCore().Started())
        return false;
    // The chain stops at the first failure; the samplers below are still tried and the results
    // gathered in `made`, so there is one place that reports and remembers the failure.
    bool made = MakeVariant(sScene.variants[0], 1) && MakeVariant(sScene.variants[1], 4) &&
                MakeCaster() && MakeCopyAndResolve();
    sScene.compareSampler = MakeSampler(WGPUFilterMode_Linear, WGPUAddressMode_ClampToEdge,
                                        WGPUCompareFunction_LessEqual);
    sScene.linearSampler = MakeSampler(WGPUFilterMode_Linear, WGPUAddressMode_ClampToEdge,
                                       WGPUCompareFunction_Undefined);
    // Repeats, unlike the other two samplers, because it reads the casters' cut-out textures,
    // whose coordinates may run beyond 0 to 1.
    sScene.pointSampler =
        MakeSampler(WGPUFilterMode_Nearest, WGPUAddressMode_Repeat, WGPUCompareFunction_Undefined);
    sScene.empty = MakeTexture(1, 1, WGPUTextureFormat_R8Unorm, 1,
                               WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopyDst);
    made = made && sScene.compareSampler != nullptr && sScene.linearSampler != nullptr &&
           sScene.pointSampler != nullptr && sScene.empty.view != nullptr;
    if (made && sScene.empty.texture != nullptr) {
        // One byte is uploaded for the single R8 texel; the larger row size does not mean that
        // more is read.
        const uint8_t zero[4] = {0, 0, 0, 0};
        WGPUTexelCopyTextureInfo destination{};
        destination.texture = sScene.empty.texture;
        destination.aspect = WGPUTextureAspect_All;
        WGPUTexelCopyBufferLayout layout{};
        layout.bytesPerRow = 256;
        layout.rowsPerImage = 1;
        const WGPUExtent3D size = {1, 1, 1};
        gWGPU->wgpuQueueWriteTexture(GXGetCore().queue, &destination, zero, 1, &layout, &size);
    }
    if (!made) {
        GXLog("GX: the scene's pipelines could not be made");
        sScene.failed = true;
        return false;
    }
    ShadowMaps(1);
    if (sScene.maps == nullptr)
        return false;
    sScene.made = true;
    return true;
}

WGPUBindGroupEntry ViewEntry(const uint32_t binding, const WGPUTextureView view)
{
    WGPUBindGroupEntry entry{};
    entry.binding = binding;
    entry.textureView = view;
    return entry;
}

WGPUBindGroupEntry SamplerGroupEntry(const uint32_t binding, const WGPUSampler sampler)
{
    WGPUBindGroupEntry entry{};
    entry.binding = binding;
    entry.sampler = sampler;
    return entry;
}

// The entry covers one block at the start of the uniform ring, and the dynamic offset moves it.
// The group is bound to the ring buffer that exists now, so it has to be remade if that buffer is
// replaced; CasterGroupFor checks for it.
WGPUBindGroupEntry UniformGroupEntry(const unsigned long size)
{
    WGPUBindGroupEntry entry{};
    entry.binding = 0;
    entry.buffer = GXGetCore().uniformRing;
    entry.offset = 0;
    entry.size = size;
    return entry;
}

WGPUBindGroup MakeGroup(const WGPUBindGroupLayout layout, const WGPUBindGroupEntry* const entries,
                        const size_t count)
{
    WGPUBindGroupDescriptor descriptor{};
    descriptor.layout = layout;
    descriptor.entryCount = count;
    descriptor.entries = entries;
    return layout != nullptr ? gWGPU->wgpuDeviceCreateBindGroup(GXGetCore().device, &descriptor)
                             : nullptr;
}

// Follows sScene.samples, so that value must be set before groups are made. SceneTextures does so
// right after releasing the old textures.
const Variant& CurrentVariant()
{
    return sScene.variants[sScene.samples > 1 ? 1 : 0];
}

// The darkening's and occlusion pass's groups (made again when the maps change).
bool DarkenGroups()
{
    if (sScene.darkenGroup != nullptr && sScene.occlusionGroup != nullptr)
        return true;
    const Variant& v = CurrentVariant();
    WGPUBindGroupEntry entries[6] = {
        UniformGroupEntry(kSceneUniformSize),   ViewEntry(1, sScene.depthTarget.view),
        ViewEntry(2, sScene.normalTarget.view), ViewEntry(3, sScene.occlusion.view),
        ViewEntry(4, sScene.mapsView),          SamplerGroupEntry(5, sScene.compareSampler)};
    // One of the two may have survived a failed attempt; it is released before its handle is
    // overwritten.
    ReleaseGroup(sScene.darkenGroup);
    ReleaseGroup(sScene.occlusionGroup);
    sScene.darkenGroup = MakeGroup(v.darkenLayout, entries, 6);
    // The occlusion pass draws into the texture that the darkening reads at binding 3, and a
    // texture cannot be read and drawn in the same pass. The black texel takes its place, so that
    // both passes can share a layout.
    entries[3] = ViewEntry(3, sScene.empty.view);
    sScene.occlusionGroup = MakeGroup(v.darkenLayout, entries, 6);
    return sScene.darkenGroup != nullptr && sScene.occlusionGroup != nullptr;
}

// The scene textures for the target, made anew when the target, its depth surface, its size or
// the sample count changed; false (all released, logged) when one cannot be made.
bool SceneTextures(GXSurfaceData* const target, GXSurfaceData* const depth,
                   const unsigned long samples)
{
    // The addresses alone are not enough, as a surface can be given another size. The depth
    // target's view stands for the whole set, since a failed build releases everything.
    if (sScene.owner == target && sScene.ownerDepth == depth && sScene.width == target->width &&
        sScene.height == target->height && sScene.samples == samples &&
        sScene.depthTarget.view != nullptr)
        return true;
    ReleaseSceneTextures();
    const uint64_t w = target->width;
    const uint64_t h = target->height;
    const WGPUTextureUsage usage =
        WGPUTextureUsage_RenderAttachment | WGPUTextureUsage_TextureBinding;
    sScene.samples = samples;
    sScene.depthTarget = MakeTexture(w, h, WGPUTextureFormat_R32Float, samples, usage);
    sScene.normalTarget = MakeTexture(w, h, WGPUTextureFormat_RGBA8Unorm, samples, usage);
    sScene.occlusion = MakeTexture(w, h, WGPUTextureFormat_R8Unorm, 1, usage);
    // Stays true with one sample, where there is nothing multisampled to make and the check below
    // must not fail for it.
    bool multisampled = true;
    if (samples > 1) {
        // The picture is only drawn and resolved, so it needs no texture binding, whereas the
        // depth is also read by the resolve shader.
        sScene.picture = MakeTexture(w, h, WGPUTextureFormat_BGRA8Unorm, samples,
                                     WGPUTextureUsage_RenderAttachment);
        sScene.depth = MakeTexture(w, h, WGPUTextureFormat_Depth32Float, samples, usage);
        const WGPUBindGroupEntry copy[2] = {ViewEntry(0, target->samplingView),
                                            ViewEntry(1, depth->samplingView)};
        const WGPUBindGroupEntry resolve[1] = {ViewEntry(0, sScene.depth.view)};
        if (sScene.picture.view != nullptr && sScene.depth.view != nullptr) {
            sScene.copyGroup = MakeGroup(sScene.copyLayout, copy, 2);
            sScene.resolveGroup = MakeGroup(sScene.resolveLayout, resolve, 1);
        }
        multisampled = sScene.copyGroup != nullptr && sScene.resolveGroup != nullptr;
    }
    const Variant& v = CurrentVariant();
    const WGPUBindGroupEntry lighten[3] = {UniformGroupEntry(kLightsUniformSize),
                                           ViewEntry(1, sScene.depthTarget.view),
                                           ViewEntry(2, sScene.normalTarget.view)};
    // The group is made only when the views exist. A missing occlusion view leaves it null as
    // well, so the test below catches any of the three failing.
    if (sScene.depthTarget.view != nullptr && sScene.normalTarget.view != nullptr &&
        sScene.occlusion.view != nullptr)
        sScene.lightenGroup = MakeGroup(v.lightenLayout, lighten, 3);
    if (sScene.lightenGroup == nullptr || !DarkenGroups() || !multisampled) {
        GXLog("GX: no scene textures (%lux%lu, %lu samples)", static_cast<unsigned long>(w),
              static_cast<unsigned long>(h), samples);
        ReleaseSceneTextures();
        return false;
    }
    // Written after the last step that can fail, so that a matching owner means a complete set of
    // textures.
    sScene.owner = target;
    sScene.ownerDepth = depth;
    sScene.width = w;
    sScene.height = h;
    GXLog("GX: scene textures %lux%lu, %lu sample%s", static_cast<unsigned long>(w),
          static_cast<unsigned long>(h), samples, samples > 1 ? "s" : "");
    return true;
}

// The depth slice must be given as undefined for views that are not 3D, otherwise the pass is
// invalid. The clear value is 0 in all channels.
WGPURenderPassColorAttachment Attachment(const WGPUTextureView view, const WGPULoadOp load)
{
    WGPURenderPassColorAttachment attachment{};
    attachment.view = view;
    attachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
    attachment.loadOp = load;
    attachment.storeOp = WGPUStoreOp_Store;
    attachment.clearValue = {0, 0, 0, 0};
    return attachment;
}

// Begins the scene's pass with its three colour targets; `clear` clears the depth and normal
// targets (at the scene's opening). With four samples the picture and depth are the
// multisampled ones, which a clearing pass fills from the target and its depth surface.
void ScenePass(const bool clear)
{
    GXSurfaceData* const target = sScene.target;
    const bool multisampled = sScene.samples > 1;
    // An opening pass clears depth and normals, as they may hold an earlier scene. The picture is
    // different: with one sample the target is loaded, since what was drawn before the scene has
    // to stay; with four samples the separate picture is cleared and then filled by the copy
    // below. A pass that goes on with a scene loads everything.
    const WGPULoadOp extra = clear ? WGPULoadOp_Clear : WGPULoadOp_Load;
    const WGPULoadOp picture = clear && multisampled ? WGPULoadOp_Clear : WGPULoadOp_Load;
    const WGPURenderPassColorAttachment attachments[3] = {
        Attachment(multisampled ? sScene.picture.view : target->renderView, picture),
        Attachment(sScene.depthTarget.view, extra), Attachment(sScene.normalTarget.view, extra)};
    WGPURenderPassDepthStencilAttachment depth{};
    depth.view = multisampled ? sScene.depth.view : sScene.targetDepth->renderView;
    depth.depthLoadOp = picture;
    depth.depthStoreOp = WGPUStoreOp_Store;
    depth.depthClearValue = 1.0f;
    WGPURenderPassDescriptor descriptor{};
    descriptor.colorAttachmentCount = 3;
    descriptor.colorAttachments = attachments;
    descriptor.depthStencilAttachment = &depth;
    GXCore& core = GXGetCore();
    core.OpenPass(descriptor, target, sScene.targetDepth);
    // Puts the target's colour and depth into the multisampled textures before the scene's first
    // draw, so that blending and depth tests see what was there already.
    if (clear && multisampled) {
        gWGPU->wgpuRenderPassEncoderSetPipeline(core.pass, sScene.copyPipeline);
        gWGPU->wgpuRenderPassEncoderSetBindGroup(core.pass, 0, sScene.copyGroup, 0, nullptr);
        gWGPU->wgpuRenderPassEncoderDraw(core.pass, 3, 1, 0, 0);
        // The copy set its own pipeline and group behind the core's back. Without this the next
        // draw could take its state for already set and leave it out.
        core.ForgetPassState();
    }
}

// With four samples: the multisampled picture resolved into the target, and the first sample of
// the multisampled depth written into the target's depth surface.
void CopyOut()
{
    if (sScene.samples <= 1)
        return;
    GXCore& core = GXGetCore();
    // The open pass still writes the multisampled textures, and a command encoder can have one
    // pass open at a time.
    core.EndPass();
    core.EnsureEncoder();
    // A pass without draws: ending it is what resolves the samples into the target.
    WGPURenderPassColorAttachment colour = Attachment(sScene.picture.view, WGPULoadOp_Load);
    colour.resolveTarget = sScene.target->renderView;
    // The multisampled picture is given up after the resolve. Whoever goes on drawing in the scene
    // must therefore refill it with ScenePass(true), as GXSceneShade does.
    colour.storeOp = WGPUStoreOp_Discard;
    WGPURenderPassDescriptor resolve{};
    resolve.colorAttachmentCount = 1;
    resolve.colorAttachments = &colour;
    WGPURenderPassEncoder pass = gWGPU->wgpuCommandEncoderBeginRenderPass(core.encoder, &resolve);
    gWGPU->wgpuRenderPassEncoderEnd(pass);
    gWGPU->wgpuRenderPassEncoderRelease(pass);
    // Hardware resolve covers colour only, so the depth is written by a full-target draw whose
    // comparison lets every pixel through.
    WGPURenderPassDepthStencilAttachment depth{};
    depth.view = sScene.targetDepth->renderView;
    depth.depthLoadOp = WGPULoadOp_Load;
    depth.depthStoreOp = WGPUStoreOp_Store;
    WGPURenderPassDescriptor written{};
    written.depthStencilAttachment = &depth;
    pass = gWGPU->wgpuCommandEncoderBeginRenderPass(core.encoder, &written);
    gWGPU->wgpuRenderPassEncoderSetPipeline(pass, sScene.resolvePipeline);
    gWGPU->wgpuRenderPassEncoderSetBindGroup(pass, 0, sScene.resolveGroup, 0, nullptr);
    gWGPU->wgpuRenderPassEncoderDraw(pass, 3, 1, 0, 0);
    gWGPU->wgpuRenderPassEncoderEnd(pass);
    gWGPU->wgpuRenderPassEncoderRelease(pass);
    core.passCount += 2;
}

// A pass drawing a full-target pipeline into a view, keeping or clearing its contents.
void FullPass(const WGPUTextureView view, const WGPULoadOp load, const WGPURenderPipeline pipeline,
              const WGPUBindGroup group, const bool dynamic, const uint32_t offset)
{
    GXCore& core = GXGetCore();
    core.EndPass();
    core.EnsureEncoder();
    const WGPURenderPassColorAttachment attachment = Attachment(view, load);
    WGPURenderPassDescriptor descriptor{};
    descriptor.colorAttachmentCount = 1;
    descriptor.colorAttachments = &attachment;
    const WGPURenderPassEncoder pass =
        gWGPU->wgpuCommandEncoderBeginRenderPass(core.encoder, &descriptor);
    ++core.passCount;
    gWGPU->wgpuRenderPassEncoderSetPipeline(pass, pipeline);
    // With no dynamic offset in the layout the count is 0 and `offset` is not looked at.
    gWGPU->wgpuRenderPassEncoderSetBindGroup(pass, 0, group, dynamic ? 1 : 0, &offset);
    gWGPU->wgpuRenderPassEncoderDraw(pass, 3, 1, 0, 0);
    gWGPU->wgpuRenderPassEncoderEnd(pass);
    gWGPU->wgpuRenderPassEncoderRelease(pass);
}

// Copies a block into the uniform ring and returns its byte offset, ready as a dynamic offset.
// Blocks start at multiples of 256, so an 80-byte caster block takes up 256 bytes of the ring.
uint32_t PutUniform(const void* const data, const unsigned long size)
{
    GXCore& core = GXGetCore();
    return static_cast<uint32_t>(core.Ring(core.uniformRing, core.uniformRingUse,
                                           kGXUniformRingSize, data, size, kUniformAlignment));
}

// Gives back the cut-out references before the notes go, or the surfaces would be kept for good.
// The vectors keep their storage for the next scene. Carried glows and the smoothing state stay,
// as they have to outlast the scene. With `viewKnown` cleared, the next scene accepts its first
// viewport whatever its size.
void ClearNotes()
{
    for (Caster& caster : sScene.casters)
        if (caster.cutOut != nullptr)
            caster.cutOut->Release();
    sScene.casters.clear();
    for (PartCaster& caster : sScene.partCasters)
        if (caster.cutOut != nullptr)
            caster.cutOut->Release();
    sScene.partCasters.clear();
    sScene.partCasterCount = 0;
    sScene.partInstances.clear();
    sScene.viewMatrices.clear();
    sScene.casterVertices.clear();
    sScene.casterIndices.clear();
    sScene.pointsIn.clear();
    sScene.pointsOut.clear();
    sScene.glows.Clear();
    sScene.viewKnown = false;
}

double Dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalise(double v[3])
{
    const double length = std::sqrt(Dot3(v, v));
    // Written as a negated comparison so that a NaN length fails too, as does a vector too short
    // to have a direction; `v` is unchanged then.
    if (!(length > 1e-12))
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

// A world direction taken into view space (the view matrix without its translation).
void ToView(const GXMATRIX& view, const double in[3], double out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = in[0] * view.m[0][c] + in[1] * view.m[1][c] + in[2] * view.m[2][c];
}

// A row-vector matrix times another.
GXMATRIX Multiply(const GXMATRIX& a, const GXMATRIX& b)
{
    GXMATRIX out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Summed in double and rounded once per element, which keeps world and view
            // translations that nearly cancel more exact.
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.m[r][k]) * b.m[k][c];
            out.m[r][c] = static_cast<float>(sum);
        }
    return out;
}

// The cascades of this shading; false when no shadows are drawn.
struct Cascades
{
    unsigned count = 0;
    bool used[kGXMaxCascades] = {};
    // From view space to the cascade's clip space. A caster's own matrix is multiplied in front of
    // it in DrawCasters.
    GXMATRIX toMap[kGXMaxCascades] = {};
    // A texel's length in scene units, taken from the longer side of the map so that the shader's
    // offsets suffice in both directions.
    double texel[kGXMaxCascades] = {};
    double range[kGXMaxCascades] = {};
    double width[kGXMaxCascades] = {};
    double sun[3] = {};
};

// Fits a box along the light's direction around the receiver points of each depth slice and turns
// it into a matrix. Everything is computed in view space, the space of the noted points and of the
// depth the shaders read. Returns false when there is no light, caster, view, map or receiver, or
// when no axes can be formed.
bool PlaceCascades(Cascades& out)
{
    const GXSunLight& light = GXGetSunLight();
    if (!light.given || light.brightness <= 0.0f ||
        (sScene.casters.empty() && sScene.partCasters.empty()) || !sScene.viewKnown ||
        sScene.mapCount == 0)
        return false;
    // Points in the view decide the fit. Those outside are used only when none lies inside, so
    // that the frame can still have cascades.
    const std::vector<float>& points =
        !sScene.pointsIn.empty() ? sScene.pointsIn : sScene.pointsOut;
    const unsigned long n = static_cast<unsigned long>(points.size() / 3);
    if (n == 0)
        return false;
    const double given[3] = {light.direction[0], light.direction[1], light.direction[2]};
    double shown[3];
    // The given direction is first passed with the current time through the sun's motion and then
    // through GXRaiseSun, so the shadows follow the adjusted direction and not the raw one.
    sScene.sun.Aim(given, Now(), shown);
    double raised[3];
    GXRaiseSun(shown, raised);
    double along[3];
    ToView(sScene.viewMatrix, raised, along);
    if (!Normalise(along))
        return false;
    // The world's z axis as seen in view space, from which the map's x axis is built. An axis
    // fixed to the world keeps the map from rolling when the camera turns.
    double reference[3] = {sScene.viewMatrix.m[2][0], sScene.viewMatrix.m[2][1],
                           sScene.viewMatrix.m[2][2]};
    // Within about 18 degrees of the light (cosine above 0.95) the cross product would become
    // short and unsteady, so the world's x axis is taken instead.
    if (std::fabs(Dot3(reference, along)) > 0.95)
        for (int i = 0; i < 3; ++i)
            reference[i] = sScene.viewMatrix.m[0][i];
    double right[3];
    double up[3];
    Cross(reference, along, right);
    if (!Normalise(right))
        return false;
    // Already of length 1, since both factors are and they are perpendicular.
    Cross(along, right, up);

    double nearDepth = 0;
    double farDepth = 0;
    // Starts at the third float and steps by 3, so it reads just the depths of the packed points.
    GXReceiverRange(points.data() + 2, n, nearDepth, farDepth, 3);
    const unsigned count = sScene.mapCount;
    double splits[kGXMaxCascades + 1];
    GXCascadeSplits(nearDepth, farDepth, count, splits);
    // Each cascade takes the points within its depth slice widened by a tenth at both ends and
    // not beyond the receivers' reach.
    const double reach = nearDepth + kGXShadowReach;
    double sliceNear[kGXMaxCascades];
    double sliceFar[kGXMaxCascades];
    for (unsigned c = 0; c < count; ++c) {
        // The overlap covers the border between neighbours: a slice from 10 to 20 takes points
        // from 9 to 21, the far end being cut off at the shadow reach.
        const double widen = (splits[c + 1] - splits[c]) / 10.0;
        sliceNear[c] = splits[c] - widen;
        sliceFar[c] = std::min(splits[c + 1] + widen, reach);
    }
    const double axisRows[3][3] = {
        {right[0], right[1], right[2]}, {up[0], up[1], up[2]}, {along[0], along[1], along[2]}};
    double low[kGXMaxCascades][3];
    double high[kGXMaxCascades][3];
    bool used[kGXMaxCascades] = {};
    GXSliceBounds(points.data(), n, axisRows, sliceNear, sliceFar, count, low, high, used);
    for (unsigned c = 0; c < count; ++c)
        out.used[c] = out.used[c] || used[c];
    // The world's origin in view space. Its distance along a map axis is given to GXSnapCentre, so
    // that the map moves in whole texels relative to the world and shadow edges do not crawl as
    // the camera moves.
    const double originView[3] = {sScene.viewMatrix.m[3][0], sScene.viewMatrix.m[3][1],
                                  sScene.viewMatrix.m[3][2]};
    const double* const axes[3] = {right, up, along};
    for (unsigned c = 0; c < count; ++c) {
        // A slice without points has no bounds to work with; its matrix stays zero and it is
        // neither drawn nor marked for the shader.
        if (!out.used[c])
            continue;
        double size[2];
        double centre[2];
        for (int a = 0; a < 2; ++a) {
            // The held size takes the place of the exact one, as a map size changing with each
            // frame's points would change the texel grid too and undo the snapping.
            size[a] = GXHoldMapSize(high[c][a] - low[c][a], sScene.heldSizes[c][a]);
            const double texel = size[a] / static_cast<double>(sScene.mapTexels);
            centre[a] =
                GXSnapCentre((low[c][a] + high[c][a]) / 2.0, Dot3(axes[a], originView), texel);
        }
        // The depth range starts 40 units nearer the light than the first receiver, so that
        // casters standing between light and receivers are in the map, and ends 2 units behind the
        // last. Receivers from 10 to 30 give a start of -30 and a range of 62; a receiver at 10
        // then has a map depth of 40 / 62, about 0.65.
        const double start = low[c][2] - 40.0;
        const double range = high[c][2] + 2.0 - start;
        GXMATRIX& m = out.toMap[c];
        m = GXMATRIX{};
        // Across, the size is mapped to -1 to 1, hence the 2; in depth the range is mapped to 0 to
        // 1. The last matrix row subtracts centre and start in the same scale.
        const double scale[3] = {2.0 / size[0], 2.0 / size[1], 1.0 / range};
        const double offset[3] = {centre[0], centre[1], start};
        for (int a = 0; a < 3; ++a) {
            for (int k = 0; k < 3; ++k)
                m.m[k][a] = static_cast<float>(axes[a][k] * scale[a]);
            m.m[3][a] = static_cast<float>(-offset[a] * scale[a]);
        }
        m.m[3][3] = 1.0f;
        out.texel[c] = std::max(size[0], size[1]) / static_cast<double>(sScene.mapTexels);
        out.range[c] = range;
        out.width[c] = size[0];
    }
    out.count = count;
    // `along` runs from the light into the scene; the shader gets the way towards the light.
    for (int i = 0; i < 3; ++i)
        out.sun[i] = -along[i];
    return true;
}

// The rows are copied as they lie in memory. WGSL reads them as columns, so the row-vector product
// used here becomes matrix times vector in the shader.
void CopyMatrix(const GXMATRIX& m, float out[16])
{
    std::memcpy(out, m.m, sizeof(float) * 16);
}

// A caster bind group kept between shadings: made for a cut-out surface with the view and uniform
// ring it was made from; made again when either changes, and let go when the surface is destroyed
// (GXSceneForget), so that a kept group never keeps its surface alive and a freed surface's
// address never names a stale group.
struct KeptCasterGroup
{
    // The key of the entry. Null is a key as well: it stands for the casters without a cut-out,
    // which share the white texture.
    GXSurface* surface = nullptr;
    WGPUTextureView view = nullptr;
    WGPUBuffer uniforms = nullptr;
    WGPUBindGroup group = nullptr;
    // Set when a shading asks for the group; ReleaseCasterGroups reads and clears it after the
    // maps are drawn.
    bool used = false;
};

std::vector<KeptCasterGroup> sCasterGroups;

void ReleaseKept(KeptCasterGroup& kept)
{
    if (kept.group != nullptr)
        GXGetCore().ReleaseGroup(kept.group);
    kept = KeptCasterGroup{};
}

// The bind group of a caster's cut-out texture (the white texture without one).
WGPUBindGroup CasterGroupFor(GXSurface* const surface)
{
    GXCore& core = GXGetCore();
    GXSurfaceData* const texture = surface != nullptr ? surface->Data() : nullptr;
    // Has the surface ready for reading on the GPU before its view is looked up. DrawCasters
    // collects the groups before it opens a map pass, so whatever this does falls outside the
    // pass.
    if (texture != nullptr)
        texture->ForGPURead();
    const WGPUTextureView view = texture != nullptr && texture->Top()->samplingView != nullptr
                                     ? texture->Top()->samplingView
                                     : core.whiteView;
    KeptCasterGroup* kept = nullptr;
    for (KeptCasterGroup& entry : sCasterGroups)
        if (entry.surface == surface) {
            kept = &entry;
            break;
        }
    // The same surface may have got another view or the uniform ring another buffer; a group
    // naming the old one must not be used then.
    if (kept != nullptr && kept->view == view && kept->uniforms == core.uniformRing &&
        kept->group != nullptr) {
        kept->used = true;
        return kept->group;
    }
    if (kept == nullptr) {
        // Adding an entry can move the vector's storage, so `kept` is taken again from its end and
        // is not held beyond this call.
        sCasterGroups.emplace_back();
        kept = &sCasterGroups.back();
        kept->surface = surface;
    } else if (kept->group != nullptr) {
        core.ReleaseGroup(kept->group);
        kept->group = nullptr;
    }
    const WGPUBindGroupEntry entries[3] = {UniformGroupEntry(kCasterUniformSize),
                                           ViewEntry(1, view),
                                           SamplerGroupEntry(2, sScene.pointSampler)};
    // Written even if the group then fails: the reuse test above also asks for a group, so the
    // next caster with this surface tries again.
    kept->view = view;
    kept->uniforms = core.uniformRing;
    kept->group = MakeGroup(sScene.casterLayout, entries, 3);
    kept->used = true;
    return kept->group;
}

// Releases the kept groups no caster of the last shading used (all of them when `all`).
void ReleaseCasterGroups(const bool all)
{
    size_t to = 0;
    for (size_t i = 0; i < sCasterGroups.size(); ++i) {
        KeptCasterGroup& entry = sCasterGroups[i];
        if (all || !entry.used) {
            ReleaseKept(entry);
            continue;
        }
        entry.used = false;
        // Closes the gaps in place. The entries hold plain handles, so copying one transfers it,
        // and the old slot is overwritten or cut off by the resize.
        sCasterGroups[to++] = entry;
    }
    sCasterGroups.resize(to);
}

// Compares just what the uniform block and bind group depend on. Index run and instances may
// differ within a block, as they are arguments of the draw.
bool SameBlock(const PartCaster& a, const PartCaster& b)
{
    return a.view == b.view && a.cutOut == b.cutOut && a.alphaReference == b.alphaReference;
}

// Draws every caster into one cascade's tile of the open pass, with the blocks' uniforms from
// `block` on (the casters' groups are the same for every cascade: the ordinary casters' ones,
// then the part blocks'). `firstInPass` tells the pass's first cascade: with casters of one kind only,
// their pipeline and buffers stay set for the pass's later cascades.
void DrawCascade(const WGPURenderPassEncoder pass, const GXShadowTile& tile, size_t block,
                 const size_t partBlocks, const unsigned long vertexAt, const unsigned long indexAt,
                 const bool firstInPass)
{
    GXCore& core = GXGetCore();
    const std::vector<PartCaster>& parts = sScene.partCasters;
    const std::vector<PartRun>& runs = sScene.runs;
    const std::vector<size_t>& blockStarts = sScene.blockStarts;
    const std::vector<uint32_t>& offsets = sScene.offsets;
    const std::vector<WGPUBindGroup>& groups = sScene.casterGroups;
    size_t groupAt = 0;
    const float side = static_cast<float>(sScene.mapTexels);
    // Clip space is mapped onto the cascade's tile and the scissor keeps writes out of the
    // neighbouring tiles, which share the same layer and pass.
    gWGPU->wgpuRenderPassEncoderSetViewport(pass, static_cast<float>(tile.x),
                                            static_cast<float>(tile.y), side, side, 0.0f, 1.0f);
    gWGPU->wgpuRenderPassEncoderSetScissorRect(
        pass, static_cast<uint32_t>(tile.x), static_cast<uint32_t>(tile.y),
        static_cast<uint32_t>(sScene.mapTexels), static_cast<uint32_t>(sScene.mapTexels));
    // With both kinds of caster the parts' pipeline and index buffer are still set from the
    // cascade before, so they must be set again; with ordinary casters alone the first cascade's
    // state holds.
    if (!sScene.casters.empty() && (firstInPass || !parts.empty())) {
        gWGPU->wgpuRenderPassEncoderSetPipeline(pass, sScene.caster);
        gWGPU->wgpuRenderPassEncoderSetVertexBuffer(pass, 0, core.vertexRing, 0, kGXVertexRingSize);
        gWGPU->wgpuRenderPassEncoderSetIndexBuffer(pass, core.indexRing, WGPUIndexFormat_Uint16, 0,
                                                   kGXIndexRingSize);
    }
    for (const Caster& caster : sScene.casters) {
        // Group and offset are taken, and the counters moved on, before the null test. A caster
        // that is skipped would otherwise shift all later ones onto the wrong block.
        const WGPUBindGroup group = groups[groupAt++];
        const uint32_t offset = offsets[block++];
        if (group == nullptr)
            continue;
        gWGPU->wgpuRenderPassEncoderSetBindGroup(pass, 0, group, 1, &offset);
        // The ring's vertices are addressed in whole vertices: data at byte 72 and a caster 360
        // bytes into it start at vertex 12. This needs the ring offset to be a multiple of 36,
        // which DrawCasters asks for.
        const uint32_t first = static_cast<uint32_t>((vertexAt + caster.vertexOffset) / 36);
        // The first index is the ring offset halved plus the caster's own position: data at byte
        // 400 and a caster at index 30 start at index 230. The indices count from the draw's first
        // vertex, which is passed as the base vertex.
        if (caster.indexCount != 0)
            gWGPU->wgpuRenderPassEncoderDrawIndexed(
                pass, static_cast<uint32_t>(caster.indexCount), 1,
                static_cast<uint32_t>(indexAt / 2 + caster.firstIndex), static_cast<int32_t>(first),
                0);
        else
            gWGPU->wgpuRenderPassEncoderDraw(pass, static_cast<uint32_t>(caster.vertexCount), 1,
                                             first, 0);
    }
    if (!parts.empty() && (firstInPass || !sScene.casters.empty())) {
        gWGPU->wgpuRenderPassEncoderSetPipeline(pass, sScene.partCaster);
        gWGPU->wgpuRenderPassEncoderSetBindGroup(pass, 1, core.storageGroup, 0, nullptr);
        gWGPU->wgpuRenderPassEncoderSetIndexBuffer(pass, core.partIndex, WGPUIndexFormat_Uint16, 0,
                                                   kGXPartIndexSize);
    }
    for (size_t b = 0; b < partBlocks; ++b) {
        const uint32_t offset = offsets[block++];
        const WGPUBindGroup group = groups[groupAt++];
        if (group == nullptr)
            continue;
        // The block's uniform and texture are set once, then each of its runs is one instanced
        // draw; the first instance tells the shader where in the instance buffer to read.
        gWGPU->wgpuRenderPassEncoderSetBindGroup(pass, 0, group, 1, &offset);
        for (size_t r = blockStarts[b]; r < blockStarts[b + 1]; ++r)
            gWGPU->wgpuRenderPassEncoderDrawIndexed(pass, static_cast<uint32_t>(runs[r].indexCount),
                                                    static_cast<uint32_t>(runs[r].count),
                                                    static_cast<uint32_t>(runs[r].indexOffset / 2),
                                                    0, runs[r].instance);
    }
}

// Draws the casters into the used cascades' maps; false when they do not fit.
bool DrawCasters(const Cascades& cascades)
{
    // Works in steps that must keep their order: check the size, make room, copy the data to the
    // rings, form the runs, put the uniforms, collect the groups, and then draw one pass per
    // layer.
    GXCore& core = GXGetCore();
    unsigned long used = 0;
    for (unsigned c = 0; c < cascades.count; ++c)
        used += cascades.used[c] ? 1 : 0;
    // The part casters in the order they were noted: each batch's parts come in its drawing
    // order, grouped by texture and index run, so consecutive casters share blocks and draws.
    const std::vector<PartCaster>& parts = sScene.partCasters;
    // The part casters' blocks (a new one where the view or the cut-out changes).
    size_t partBlocks = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (i == 0 || !SameBlock(parts[i], parts[i - 1]))
            ++partBlocks;
    // A block for each caster and part block in each used cascade: 3 casters, 2 part blocks and 4
    // cascades make 20.
    const unsigned long blocks =
        static_cast<unsigned long>(sScene.casters.size() + partBlocks) * used;
    const unsigned long indexBytes = sScene.casterIndices.size() * 2;
    // The instances still in the ring are drawn from there; the copies are put in it. A full
    // ring counts them all, as the submission making room copies the ring's ones out.
    const unsigned long instanceBytes = sScene.partCasterCount * sizeof(GXPartInstance);
    // Tests against empty rings: what does not fit even then cannot be drawn, and the frame goes
    // without sun shadows rather than with some of them missing. The extra terms leave room for
    // alignment and for the blocks that Darken puts afterwards.
    if (indexBytes + 4096 + 8 * sScene.casters.size() > kGXIndexRingSize ||
        (blocks + 4) * kUniformAlignment > kGXUniformRingSize ||
        sScene.casterVertices.size() > kGXVertexRingSize ||
        instanceBytes + sizeof(GXPartInstance) > kGXInstanceBufferSize)
        return false;
    // Tests against what is left in the rings, with each position rounded up as the copy will do
    // it (300 bytes of uniforms used count as 512). Submitting here, before anything is copied,
    // keeps all offsets collected below in one filling of the rings.
    if (((core.vertexRingUse + 35) / 36 * 36) + sScene.casterVertices.size() > kGXVertexRingSize ||
        ((core.indexRingUse + 3) & ~3ul) + indexBytes + 4 > kGXIndexRingSize ||
        ((core.uniformRingUse + 255) & ~255ul) + (blocks + 4) * kUniformAlignment >
            kGXUniformRingSize ||
        core.instanceRingUse + instanceBytes + sizeof(GXPartInstance) > kGXInstanceBufferSize)
        core.Submit();
    // Read after the possible submission, because that can move ring instances into partInstances
    // and so make the copies more.
    const unsigned long copyBytes = sScene.partInstances.size() * sizeof(GXPartInstance);
    const unsigned long vertexAt =
        sScene.casterVertices.empty()
            ? 0
            : core.Ring(core.vertexRing, core.vertexRingUse, kGXVertexRingSize,
                        sScene.casterVertices.data(), sScene.casterVertices.size(), 36);
    const unsigned long indexAt =
        indexBytes != 0 ? core.Ring(core.indexRing, core.indexRingUse, kGXIndexRingSize,
                                    sScene.casterIndices.data(), indexBytes, 4)
                        : 0;
    uint32_t firstCopy = 0;
    if (copyBytes != 0) {
        unsigned long at = 0;
        // The record size is the alignment, so the byte position divides evenly into the number of
        // the first copied instance.
        uint8_t* const space =
            core.RingSpace(core.instanceBuffer, core.instanceRingUse, kGXInstanceBufferSize,
                           copyBytes, sizeof(GXPartInstance), at);
        std::memcpy(space, sScene.partInstances.data(), copyBytes);
        firstCopy = static_cast<uint32_t>(at / sizeof(GXPartInstance));
    }
    // The runs: consecutive casters of one block with one index run and consecutive instances.
    std::vector<PartRun>& runs = sScene.runs;
    std::vector<size_t>& blockStarts = sScene.blockStarts;
    runs.clear();
    blockStarts.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartCaster& part = parts[i];
        // Ring instances have their final number already; the copies are counted from their own
        // start and are shifted to where they now lie in the buffer.
        const uint32_t instance = part.inRing ? part.instance : firstCopy + part.instance;
        if (i == 0 || !SameBlock(part, parts[i - 1]))
            blockStarts.push_back(runs.size());
        // The second test is true right after a block was opened, which forces a new run, so that
        // no run reaches across two blocks. Otherwise a span joins when it continues the run: 4
        // instances from number 10 are continued by a span starting at 14.
        if (runs.empty() || blockStarts.back() == runs.size() ||
            runs.back().indexOffset != part.indexOffset ||
            runs.back().indexCount != part.indexCount ||
            runs.back().instance + runs.back().count != instance)
            runs.push_back(PartRun{i, 0, part.indexOffset, part.indexCount, instance});
        runs.back().count += part.count;
    }
    // The closing entry, which gives the last block its end; with no part casters it is the only
    // one.
    blockStarts.push_back(runs.size());
    std::vector<uint32_t>& offsets = sScene.offsets;
    offsets.clear();
    offsets.reserve(blocks);
    // The order here (by cascade, ordinary casters first, then part blocks) is the order in which
    // DrawCascade counts through the offsets.
    for (unsigned c = 0; c < cascades.count; ++c) {
        if (!cascades.used[c])
            continue;
        for (const Caster& caster : sScene.casters) {
            CasterUniform uniform{};
            CopyMatrix(Multiply(caster.worldView, cascades.toMap[c]), uniform.toMap);
            uniform.cut[0] = caster.alphaReference;
            uniform.cut[1] = caster.cutOut != nullptr ? 1.0f : 0.0f;
            offsets.push_back(PutUniform(&uniform, sizeof uniform));
        }
        for (size_t b = 0; b < partBlocks; ++b) {
            // The casters of a block agree in view, cut-out and reference, so its first one speaks
            // for all.
            const PartCaster& caster = parts[runs[blockStarts[b]].first];
            CasterUniform uniform{};
            CopyMatrix(Multiply(sScene.viewMatrices[caster.view], cascades.toMap[c]),
                       uniform.toMap);
            uniform.cut[0] = caster.alphaReference;
            uniform.cut[1] = caster.cutOut != nullptr ? 1.0f : 0.0f;
            offsets.push_back(PutUniform(&uniform, sizeof uniform));
        }
    }
    // No pass may be open while the groups are prepared and the map passes begun.
    core.EndPass();
    core.EnsureEncoder();
    std::vector<WGPUBindGroup>& groups = sScene.casterGroups;
    groups.clear();
    // One list for all cascades, in the same order as the offsets of a single cascade: the groups
    // differ by texture, while the cascade is chosen by the dynamic offset.
    for (const Caster& caster : sScene.casters)
        groups.push_back(CasterGroupFor(caster.cutOut));
    for (size_t b = 0; b < partBlocks; ++b)
        groups.push_back(CasterGroupFor(parts[runs[blockStarts[b]].first].cutOut));
    // The blocks' uniforms were put cascade by cascade; a layer's pass takes its cascades' ones.
    size_t firstBlock[kGXMaxCascades] = {};
    size_t blocksPut = 0;
    for (unsigned c = 0; c < cascades.count; ++c) {
        // An unused cascade adds no blocks. With 5 blocks each and cascades 0 and 2 used, the
        // starts are 0, 5, 5 and 10.
        firstBlock[c] = blocksPut;
        blocksPut += cascades.used[c] ? sScene.casters.size() + partBlocks : 0;
    }
    for (unsigned layer = 0; layer < sScene.mapLayers; ++layer) {
        // A layer without a used cascade gets no pass and keeps its old contents; the shader is
        // told not to read its tiles by the cascade's flag of 0.
        bool any = false;
        for (unsigned c = 0; c < cascades.count; ++c)
            any = any || (cascades.used[c] && sScene.tiles[c].layer == layer);
        if (!any)
            continue;
        WGPURenderPassDepthStencilAttachment depth{};
        depth.view = sScene.layerViews[layer];
        // Clears the whole layer, so all cascades lying in it have to be drawn within this one
        // pass. Depth 1 means nothing stands before the light.
        depth.depthLoadOp = WGPULoadOp_Clear;
        depth.depthStoreOp = WGPUStoreOp_Store;
        depth.depthClearValue = 1.0f;
        WGPURenderPassDescriptor descriptor{};
        descriptor.depthStencilAttachment = &depth;
        const WGPURenderPassEncoder pass =
            gWGPU->wgpuCommandEncoderBeginRenderPass(core.encoder, &descriptor);
        ++core.passCount;
        bool firstInPass = true;
        for (unsigned c = 0; c < cascades.count; ++c) {
            if (!cascades.used[c] || sScene.tiles[c].layer != layer)
                continue;
            DrawCascade(pass, sScene.tiles[c], firstBlock[c], partBlocks, vertexAt, indexAt,
                        firstInPass);
            firstInPass = false;
        }
        gWGPU->wgpuRenderPassEncoderEnd(pass);
        gWGPU->wgpuRenderPassEncoderRelease(pass);
    }
    // Runs after the last draw of the shading, when the used marks are complete: groups that no
    // caster asked for go, the rest stay for the next one.
    ReleaseCasterGroups(false);
    return true;
}

void FillView(SceneUniform& uniform)
{
    const GXVIEWPORT& v = sScene.view;
    for (int i = 0; i < 4; ++i)
        uniform.projection[i] = sScene.projection[i];
    uniform.viewport[0] = static_cast<float>(v.x);
    uniform.viewport[1] = static_cast<float>(v.y);
    uniform.viewport[2] = static_cast<float>(v.width);
    uniform.viewport[3] = static_cast<float>(v.height);
}

// The effects log's file (read once from VH_GX_EFFECTS_LOG), or empty.
const std::string& EffectsLogPath()
{
    static const std::string sPath = [] {
        const char* const value = std::getenv("VH_GX_EFFECTS_LOG");
        return std::string(value != nullptr ? value : "");
    }();
    return sPath;
}

// Appends a line of figures on the shading. The two widths are those of the first and last used
// cascades, both 0 without shadows; a file that cannot be opened is passed over.
void WriteEffectsLog(const Cascades& cascades, const bool shadows)
{
    const std::string& path = EffectsLogPath();
    if (path.empty() || sScene.counts.shaded % kEffectsLogEvery != 0)
        return;
    FILE* const file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
        return;
    const GXSunLight& light = GXGetSunLight();
    const GXVIEWPORT& v = sScene.view;
    double first = 0;
    double last = 0;
    for (unsigned c = 0; c < cascades.count; ++c) {
        if (!cascades.used[c])
            continue;
        if (first == 0)
            first = cascades.width[c];
        last = cascades.width[c];
    }
    std::fprintf(file,
                 "scene %lu: target %lux%lu, view %lu,%lu %lux%lu, %lu casters (%lu KB), %lu "
                 "points, %s (%.2f %.2f %.2f), shadows %d (share %.2f, %lu maps %.1f to %.1f "
                 "wide), occlusion %d\n",
                 static_cast<unsigned long>(sScene.counts.shaded),
                 static_cast<unsigned long>(sScene.target->width),
                 static_cast<unsigned long>(sScene.target->height), static_cast<unsigned long>(v.x),
                 static_cast<unsigned long>(v.y), static_cast<unsigned long>(v.width),
                 static_cast<unsigned long>(v.height),
                 static_cast<unsigned long>(sScene.casters.size() + sScene.partCasterCount),
                 static_cast<unsigned long>(sScene.casterVertices.size() / 1024),
                 static_cast<unsigned long>(sScene.pointsIn.size() / 3),
                 !light.given ? "no light"
                 : light.moon ? "moon"
                              : "sun",
                 light.direction[0], light.direction[1], light.direction[2], shadows ? 1 : 0,
                 light.brightness, static_cast<unsigned long>(sScene.mapCount), first, last,
                 GXGetEffects().occlusion != 0 ? 1 : 0);
    std::fclose(file);
}

// Darkens the target by the sun's shadows and the ambient occlusion.
void Darken(const bool receiversOnly)
{
    const GXEffectRecord& effects = GXGetEffects();
    const Variant& v = CurrentVariant();
    // The repeated darkening in the same scene: same maps and uniforms, with occlusion turned off
    // so that it is not applied twice and the fourth occlusion number telling the shader about the
    // repeat.
    if (receiversOnly) {
        if (!sScene.shadowsDrawn)
            return;
        SceneUniform uniform = sScene.saved;
        uniform.occlusion[0] = 0;
        uniform.occlusion[3] = 1.0f;
        const uint32_t offset = PutUniform(&uniform, sizeof uniform);
        FullPass(sScene.target->renderView, WGPULoadOp_Load, v.darken, sScene.darkenGroup, true,
                 offset);
        ++sScene.counts.darkened;
        return;
    }
    // New maps released the groups that named the old ones. The call after this one returns at
    // once when both groups are in place.
    if (effects.shadows != 0 && ShadowMaps(effects.shadows))
        DarkenGroups();
    if (!DarkenGroups())
        return;
    Cascades cascades;
    // Missing or unfitting shadows are no reason to stop: the ambient occlusion below can run by
    // itself.
    bool shadows = effects.shadows != 0 && PlaceCascades(cascades);
    if (shadows)
        shadows = DrawCasters(cascades);
    SceneUniform uniform{};
    FillView(uniform);
    const GXSunLight& light = GXGetSunLight();
    if (shadows) {
        for (unsigned c = 0; c < cascades.count; ++c) {
            if (!cascades.used[c])
                continue;
            CopyMatrix(cascades.toMap[c], uniform.toMap[c]);
            const double texel = cascades.texel[c];
            uniform.cascade[c][0] = 1.0f / static_cast<float>(sScene.mapTexels);
            // Given in units so that the shader can offset by distance: with texels of 0.02 units
            // it is 0.06.
            uniform.cascade[c][1] = static_cast<float>(3.0 * texel);
            // The map depth that matches 0.03 units: with a range of 62 units about 0.0005.
            // Dividing by the range keeps the distance the same in cascades of different depth.
            uniform.cascade[c][2] = static_cast<float>(0.03 / cascades.range[c]);
            uniform.cascade[c][3] = 1.0f;
            uniform.box[c][0] = static_cast<float>(cascades.width[c]);
            uniform.box[c][1] = static_cast<float>(cascades.range[c]);
            uniform.box[c][2] = static_cast<float>(texel);
            const float layerSide = static_cast<float>(sScene.layerSide);
            // Shares of the layer's side: a tile starting at texel 2048 in a layer of 4096 lies at
            // 0.5, and its side is 0.5 as well.
            uniform.place[c][0] = static_cast<float>(sScene.tiles[c].x) / layerSide;
            uniform.place[c][1] = static_cast<float>(sScene.tiles[c].y) / layerSide;
            uniform.place[c][2] = static_cast<float>(sScene.mapTexels) / layerSide;
            uniform.place[c][3] = static_cast<float>(sScene.tiles[c].layer);
        }
        for (int i = 0; i < 3; ++i)
            uniform.sun[i] = static_cast<float>(cascades.sun[i]);
        uniform.sun[3] = light.brightness;
        uniform.shadow[0] = 1.0f;
        uniform.shadow[2] = static_cast<float>(cascades.count);
        ++sScene.counts.shadowsDrawn;
    }
    uniform.light[0] = light.ambient;
    uniform.light[1] = light.moon ? 0.75f : 1.0f;
    uniform.shadow[1] = 0.05f;
    uniform.shadow[3] = 2.0f;
    if (effects.occlusion != 0) {
        uniform.occlusion[0] = 1.0f;
        uniform.occlusion[1] = 0.6f;
        uniform.occlusion[2] = 1.0f;
    }
    // Written before the early return below, so that scenes without shadows or occlusion show up
    // in the log too.
    WriteEffectsLog(cascades, shadows);
    sScene.shadowsDrawn = shadows;
    if (!shadows && effects.occlusion == 0)
        return;
    // One copy of the block serves both passes, which have the same layout.
    const uint32_t offset = PutUniform(&uniform, sizeof uniform);
    // Must come before the darkening, which reads this texture. With occlusion off the texture
    // keeps old contents and the uniform's 0 tells the shader to disregard it.
    if (effects.occlusion != 0)
        FullPass(sScene.occlusion.view, WGPULoadOp_Clear, v.occlusion, sScene.occlusionGroup, true,
                 offset);
    FullPass(sScene.target->renderView, WGPULoadOp_Load, v.darken, sScene.darkenGroup, true,
             offset);
    sScene.saved = uniform;
    ++sScene.counts.darkened;
}

// Lightens the target by the glows' lights.
void Lighten()
{
    if (sScene.glows.Empty())
        return;
    std::vector<GXLight> lights = sScene.glows.Lights();
    // Works on the list in place with the lights remembered from earlier frames and the current
    // time, so that fire light does not jump from frame to frame.
    sScene.memory.Smooth(lights, Now());
    LightsUniform uniform{};
    SceneUniform view{};
    FillView(view);
    std::memcpy(uniform.projection, view.projection, sizeof uniform.projection);
    std::memcpy(uniform.viewport, view.viewport, sizeof uniform.viewport);
    // Lights beyond the block's room are left out, from the end of the list.
    const unsigned long count = std::min<unsigned long>(lights.size(), kGXMaxPassLights);
    uniform.count[0] = static_cast<uint32_t>(count);
    const GXMATRIX& m = sScene.viewMatrix;
    for (unsigned long i = 0; i < count; ++i) {
        const GXLight& light = lights[i];
        LightRecord& record = uniform.lights[i];
        for (int c = 0; c < 3; ++c) {
            // The place is a point and gets the view's translation; the direction below is turned
            // without it.
            record.place[c] = light.place[0] * m.m[0][c] + light.place[1] * m.m[1][c] +
                              light.place[2] * m.m[2][c] + m.m[3][c];
            record.along[c] = light.along[0] * m.m[0][c] + light.along[1] * m.m[1][c] +
                              light.along[2] * m.m[2][c];
            record.colour[c] = light.colour[c];
        }
        record.place[3] = light.size;
        // Six times the size: a light of size 0.5 carries 3.
        record.colour[3] = 6.0f * light.size;
    }
    sScene.counts.lights = static_cast<unsigned long>(count);
    const uint32_t offset = PutUniform(&uniform, sizeof uniform);
    FullPass(sScene.target->renderView, WGPULoadOp_Load, CurrentVariant().lighten,
             sScene.lightenGroup, true, offset);
    ++sScene.counts.lightened;
}

// Smooths the target's edges.
void Smooth()
{
    GXCore& core = GXGetCore();
    GXSurfaceData* const target = sScene.target;
    // Made at the first smoothing and kept with the scene textures, which are released when the
    // target's size changes, so the copy fits the target.
    if (sScene.copy.view == nullptr) {
        sScene.copy = MakeTexture(target->width, target->height, WGPUTextureFormat_BGRA8Unorm, 1,
                                  WGPUTextureUsage_TextureBinding | WGPUTextureUsage_CopyDst);
        const WGPUBindGroupEntry entries[3] = {ViewEntry(0, sScene.copy.view),
                                               ViewEntry(1, sScene.depthTarget.view),
                                               SamplerGroupEntry(2, sScene.linearSampler)};
        if (sScene.copy.view != nullptr)
            sScene.smoothGroup = MakeGroup(CurrentVariant().smoothLayout, entries, 3);
    }
    if (sScene.smoothGroup == nullptr)
        return;
    core.EndPass();
    core.EnsureEncoder();
    WGPUTexelCopyTextureInfo from{};
    from.texture = target->gpuTexture;
    from.aspect = WGPUTextureAspect_All;
    WGPUTexelCopyTextureInfo to{};
    to.texture = sScene.copy.texture;
    to.aspect = WGPUTextureAspect_All;
    const WGPUExtent3D size = {static_cast<uint32_t>(target->width),
                               static_cast<uint32_t>(target->height), 1};
    // A pass cannot read the texture it draws into, so the shader reads this copy and writes the
    // smoothed picture over the target. CopyOut and the shading must have run before, as the copy
    // takes the target as it stands.
    gWGPU->wgpuCommandEncoderCopyTextureToTexture(core.encoder, &from, &to, &size);
    FullPass(target->renderView, WGPULoadOp_Load, CurrentVariant().smooth, sScene.smoothGroup,
             false, 0);
    ++sScene.counts.smoothed;
}

// Without a noted view there is no projection to shade with, so an unknown view counts as too
// small.
bool ViewShades()
{
    return sScene.viewKnown && GXSceneViewShades(sScene.view.width, sScene.view.height,
                                                 sScene.target->width, sScene.target->height);
}

// Marks both surfaces as used by the current submission, then forgets them. It neither ends the
// pass nor shades; callers have ended the pass first. The scene textures and their owner stay for
// the next scene.
void Close()
{
    GXCore& core = GXGetCore();
    sScene.target->lastUse = core.submissionCount;
    sScene.targetDepth->lastUse = core.submissionCount;
    sScene.target = sScene.targetDepth = nullptr;
    sScene.shaded = false;
    ++sScene.counts.ended;
    ClearNotes();
}

// Whether a view-space point lies in the view with 5% to spare.
bool InView(const double P[3])
{
    // Compares with the depth rather than dividing by it, which is the projected |x / depth| <=
    // 1.05 without a division: at depth 100 a scaled x of 104 is inside and 106 outside.
    const double x = std::fabs(P[0] * sScene.projection[0] + P[2] * sScene.projection[2]);
    const double y = std::fabs(P[1] * sScene.projection[1] + P[2] * sScene.projection[3]);
    return P[2] >= 0.5 && P[2] <= 1000.0 && x <= 1.05 * P[2] && y <= 1.05 * P[2];
}

// Notes a point of a receiver in view space: in the view or outside it. A point without a depth
// (NaN) is noted nowhere: as the first point out of the view it would give the cascades a NaN
// range and leave the frame without shadows.
void NotePoint(const double P[3])
{
    if (!(P[2] >= 0.5 && P[2] <= 1000.0))
        return;
    std::vector<float>& list = InView(P) ? sScene.pointsIn : sScene.pointsOut;
    if (list.size() / 3 >= kMaxPoints)
        return;
    for (int i = 0; i < 3; ++i)
        list.push_back(static_cast<float>(P[i]));
}

// Keeps the largest viewport drawn into the scene as its 3D view.
void NoteView(const GXDeviceData& device)
{
    const GXVIEWPORT& v = device.viewport;
    // A view of equal area replaces the noted one, so among same-sized viewports the last draw's
    // projection and view matrix count.
    if (sScene.viewKnown && v.width * v.height < sScene.view.width * sScene.view.height)
        return;
    const GXMATRIX& p = device.transforms[kGXTransformProjection];
    sScene.view = v;
    sScene.projection[0] = p.m[0][0];
    sScene.projection[1] = p.m[1][1];
    sScene.projection[2] = p.m[2][0];
    sScene.projection[3] = p.m[2][1];
    sScene.viewMatrix = device.transforms[kGXTransformView];
    sScene.viewKnown = true;
}

// Transforms a point by an affine matrix; the fourth column is not used, so it does not fit a
// projection.
void PointOf(const GXMATRIX& m, const double in[3], double out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + m.m[3][c];
}

} // namespace

bool GXSceneViewShades(const uint64_t viewWidth, const uint64_t viewHeight,
                       const uint64_t targetWidth, const uint64_t targetHeight)
{
    // The view must cover a fifth of the target or more. In a target of 640x480 (307200 pixels) a
    // view of 320x200 passes with 64000 * 5 = 320000, and one of 320x190 fails with 304000. Small
    // 3D pictures, such as a preview within a menu, are thus left unshaded.
    return viewWidth * viewHeight * 5 >= targetWidth * targetHeight;
}

bool GXSceneTakes(GXSurfaceData* const target, const bool perspective, GXSurfaceData* const depth,
                  const bool depthTest, const bool depthWrite)
{
    // Besides perspective draws, a draw without perspective belongs if it tests depth, does not
    // write it and goes to the open scene's own target. Other draws are taken as coming after the
    // scene, so they end it and land on the shaded picture.
    const bool belongs = depth != nullptr && AnySceneEffect() &&
                         (perspective || (depthTest && !depthWrite && target == sScene.target));
    if (!belongs) {
        GXSceneEnd();
        return false;
    }
    if (sScene.target == target && sScene.targetDepth == depth)
        return true;
    // Another target or depth surface means another scene; the open one is shaded and closed
    // before its shared textures are rebuilt.
    GXSceneEnd();
    if (target->gpuTexture == nullptr || depth->gpuTexture == nullptr || !MakeScene())
        return false;
    // Setting 2 is multisampling with four samples; setting 1 stays at one sample and is smoothed
    // at the end of the scene instead.
    const unsigned long samples = GXGetEffects().antiAliasing == 2 ? 4 : 1;
    if (!SceneTextures(target, depth, samples))
        return false;
    // The targets are set before ScenePass, which reads them, and notes are cleared before the
    // first draw of the new scene can add any.
    sScene.target = target;
    sScene.targetDepth = depth;
    sScene.shaded = false;
    ClearNotes();
    ScenePass(true);
    return true;
}

GXSurfaceData* GXSceneTarget()
{
    return sScene.target;
}

// The count of the textures last made, also when no scene is open; GXSceneMultisampled is the one
// that asks for an open scene as well.
unsigned long GXSceneSamples()
{
    return sScene.samples;
}

bool GXSceneMultisampled()
{
    return sScene.target != nullptr && sScene.samples > 1;
}

// Takes the scene up again after its pass was ended for other work: the three targets are loaded,
// so nothing drawn so far is lost.
void GXSceneBeginPass()
{
    if (sScene.target != nullptr)
        ScenePass(false);
}

void GXSceneEnd()
{
    if (sScene.target == nullptr)
        return;
    GXCore& core = GXGetCore();
    // The shading reads the depth and normals this pass writes and, with four samples, draws onto
    // the resolved target; both steps must come before it.
    core.EndPass();
    CopyOut();
    const GXEffectRecord& effects = GXGetEffects();
    if (sScene.shaded) {
        // The glows still in the list came after the scene had been lit, too late for this frame;
        // they join the next scene shaded by GXSceneShade.
        sScene.carried.Add(sScene.glows);
    } else if (ViewShades()) {
        ++sScene.counts.shaded;
        if (effects.shadows != 0 || effects.occlusion != 0)
            Darken(false);
        Lighten();
    }
    // Last of the passes, so that the edges of shadows and light are smoothed too, and also done
    // for a view too small to be shaded.
    if (effects.antiAliasing == 1)
        Smooth();
    Close();
}

// Ends the scene when the surface is its target or depth surface, so that a use of the surface
// finds the finished picture; other surfaces leave the scene open.
void GXSceneEndFor(GXSurfaceData* const surface)
{
    if (surface != nullptr && sScene.target != nullptr &&
        (surface == sScene.target || surface == sScene.targetDepth))
        GXSceneEnd();
}

void GXSceneForget(GXSurfaceData* const surface)
{
    if (surface == nullptr)
        return;
    // The surface is going away, so the scene is closed without copying out or shading. The notes'
    // references are given back by Close.
    if (sScene.target != nullptr && (surface == sScene.target || surface == sScene.targetDepth)) {
        GXGetCore().EndPass();
        Close();
    }
    // Checked apart from the open scene, as the textures outlive it. Their groups bind the
    // surface's views, and a new surface at the same address would pass for the old owner.
    if (surface == sScene.owner || surface == sScene.ownerDepth)
        ReleaseSceneTextures();
    size_t to = 0;
    for (size_t i = 0; i < sCasterGroups.size(); ++i) {
        KeptCasterGroup& entry = sCasterGroups[i];
        // Entries without a surface belong to the white texture and stay.
        if (entry.surface != nullptr && entry.surface->Data() == surface) {
            ReleaseKept(entry);
            continue;
        }
        sCasterGroups[to++] = entry;
    }
    sCasterGroups.resize(to);
}

// Shades in the middle of a scene. With kGXShadeAll it does the whole shading, once per scene; any
// other value repeats just the sun's darkening, provided shadows were drawn. Afterwards drawing
// can go on over the shaded picture.
void GXSceneShade(const unsigned long value)
{
    const GXEffectRecord& effects = GXGetEffects();
    if (sScene.target == nullptr ||
        (effects.shadows == 0 && effects.occlusion == 0 && effects.fireLight == 0) ||
        (value == kGXShadeAll && sScene.shaded) || (value != kGXShadeAll && !sScene.shadowsDrawn) ||
        !ViewShades())
        return;
    GXGetCore().EndPass();
    CopyOut();
    if (value == kGXShadeAll) {
        // With shadows and occlusion both off the flag must still be reset, or a later repeat
        // would darken by the maps of an earlier scene.
        ++sScene.counts.shaded;
        if (effects.shadows != 0 || effects.occlusion != 0)
            Darken(false);
        else
            sScene.shadowsDrawn = false;
        // Glows left over from after the last such shading are lit now. Both lists are empty
        // afterwards, so what GXSceneEnd later hands on was noted after this point.
        sScene.glows.Add(sScene.carried);
        sScene.carried.Clear();
        Lighten();
        sScene.glows.Clear();
        sScene.shaded = true;
    } else {
        Darken(true);
    }
    // CopyOut gave up the multisampled picture and the shading changed the target, so the picture
    // is filled from the target again. With one sample the target itself was shaded, and
    // GXSceneBeginPass can go on with a loading pass.
    if (sScene.samples > 1)
        ScenePass(true);
    sScene.target->lastUse = GXGetCore().submissionCount;
    sScene.targetDepth->lastUse = GXGetCore().submissionCount;
}

void GXSceneNote(const GXDeviceData& device, const uint8_t* const vertices,
                 const unsigned long count, const uint16_t* const indices,
                 const unsigned long indexCount)
{
    if (sScene.target == nullptr || vertices == nullptr || count == 0)
        return;
    const GXEffectRecord& effects = GXGetEffects();
    if (effects.decal != 0)
        return;
    NoteView(device);
    const GXMATRIX& world = device.transforms[kGXTransformWorld];
    const GXMATRIX worldView = Multiply(world, device.transforms[kGXTransformView]);
    const bool lit = device.renderStates[kGXRSLighting] != 0;
    // Lit draws count as models and become casters; unlit ones are looked at below as possible
    // ground that receives shadows.
    if (lit) {
        if (effects.shadows == 0)
            return;
        // The model's origin serves as a receiver point, so the cascades also cover the places
        // where models stand. It is noted even if the vertices no longer fit.
        const double origin[3] = {0, 0, 0};
        double P[3];
        PointOf(worldView, origin, P);
        if (InView(P) && sScene.pointsIn.size() / 3 < kMaxPoints)
            for (int i = 0; i < 3; ++i)
                sScene.pointsIn.push_back(static_cast<float>(P[i]));
        if (sScene.casterVertices.size() + count * 36 > kMaxCasterBytes)
            return;
        Caster caster;
        // Taken before the vertices are appended, so it is where they will start.
        caster.vertexOffset = static_cast<unsigned long>(sScene.casterVertices.size());
        caster.vertexCount = count;
        caster.worldView = worldView;
        sScene.casterVertices.insert(sScene.casterVertices.end(), vertices, vertices + count * 36);
        if (indices != nullptr) {
            caster.firstIndex = static_cast<unsigned long>(sScene.casterIndices.size());
            caster.indexCount = indexCount;
            sScene.casterIndices.insert(sScene.casterIndices.end(), indices, indices + indexCount);
        }
        GXSurface* const texture = device.textures[0];
        // A cut-out needs a texture, a first stage whose colour operation is not 1, and the alpha
        // test on; otherwise the caster is solid. A reference of 128 becomes 128 / 255, about 0.5.
        if (texture != nullptr && device.stageStates[0][kGXTSSColorOp] != 1 &&
            device.renderStates[kGXRSAlphaTestEnable] != 0) {
            caster.cutOut = texture;
            caster.alphaReference =
                static_cast<float>(device.renderStates[kGXRSAlphaRef] & 0xFF) / 255.0f;
            texture->AddRef();
        }
        sScene.casters.push_back(caster);
        return;
    }
    const uint64_t mode = device.ground.mode;
    if (mode != 1 && mode != 2)
        return;
    // Samples the ground's vertices evenly instead of noting all of them: 16 up to 4351 vertices,
    // then one per 256, at most 256. As the step is rounded down, a few more may come out: 1000
    // vertices give a step of 62 and 17 points. Fewer than 16 vertices are all noted.
    unsigned long samples = 16;
    if (count > 4351)
        samples = std::min<unsigned long>(count / 256, 256);
    samples = std::min(samples, count);
    const unsigned long step = std::max<unsigned long>(count / samples, 1);
    for (unsigned long i = 0; i < count; i += step) {
        float p[3];
        std::memcpy(p, vertices + i * 36, sizeof p);
        const double in[3] = {p[0], p[1], p[2]};
        double P[3];
        PointOf(worldView, in, P);
        NotePoint(P);
    }
}

bool GXSceneOpenPoints(const GXDeviceData& device, const size_t count, GXScenePoints& points)
{
    if (sScene.target == nullptr || GXGetEffects().decal != 0 || count == 0)
        return false;
    // Done before the shadow test, because occlusion and fire light need the view as well.
    NoteView(device);
    if (GXGetEffects().shadows == 0 || device.renderStates[kGXRSLighting] == 0)
        return false;
    // The view and the projection's terms are read once for all the parts; the arithmetic is
    // PointOf's and InView's, term for term.
    const GXMATRIX& view = device.transforms[kGXTransformView];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            points.view[r][c] = view.m[r][c];
    for (int i = 0; i < 4; ++i)
        points.projection[i] = sScene.projection[i];
    // Room for every part's point, so that the noting appends without checks.
    std::vector<float>& list = sScene.pointsIn;
    // As many points as the list's limit still allows: with 262100 in it and 100 parts there is
    // room for 43.
    const size_t room =
        std::min<size_t>(count, kMaxPoints - std::min<size_t>(list.size() / 3, kMaxPoints));
    const size_t at = list.size();
    list.resize(at + room * 3);
    // These point into the list's storage, so nothing else may append to pointsIn until
    // GXSceneClosePoints is called.
    points.point = list.data() + at;
    points.end = points.point + room * 3;
    return true;
}

void GXSceneClosePoints(const GXScenePoints& points)
{
    std::vector<float>& list = sScene.pointsIn;
    // Cuts off the room that was not filled. `point` has moved on past the last point written, so
    // its distance from the start is the new length.
    list.resize(static_cast<size_t>(points.point - list.data()));
}

void GXSceneNoteParts(const GXDeviceData& device, const GXPartInstance* const instances,
                      const GXPartGroup* const spanGroups, const uint32_t* const spanEnds,
                      const size_t spans, const uint32_t ringInstance, const bool pointsNoted)
{
    // The ends count up over all spans, so the last one is the number of instances: ends of 4 and
    // 10 mean the spans 0 to 3 and 4 to 9.
    const size_t count = spans != 0 ? spanEnds[spans - 1] : 0;
    if (sScene.target == nullptr || GXGetEffects().decal != 0 || count == 0)
        return;
    NoteView(device);
    if (GXGetEffects().shadows == 0 || device.renderStates[kGXRSLighting] == 0)
        return;
    const GXMATRIX& view = device.transforms[kGXTransformView];
    // The view matrix: most often the last one, else one of the others, else a new one.
    std::vector<GXMATRIX>& views = sScene.viewMatrices;
    size_t index = views.size();
    // Compared byte by byte: a false mismatch costs just a further entry and a further block.
    if (!views.empty() && std::memcmp(&views.back(), &view, sizeof view) == 0)
        index = views.size() - 1;
    // Leaves out the last entry, which was compared already; `index` still equal to the size means
    // not found.
    for (size_t i = 0; index == views.size() && i + 1 < views.size(); ++i)
        if (std::memcmp(&views[i], &view, sizeof view) == 0)
            index = i;
    if (index == views.size())
        views.push_back(view);
    const bool cutOut = device.renderStates[kGXRSAlphaTestEnable] != 0;
    const float alphaReference =
        static_cast<float>(device.renderStates[kGXRSAlphaRef] & 0xFF) / 255.0f;
    std::vector<PartCaster>& casters = sScene.partCasters;
    const bool inRing = ringInstance != kGXSceneCopyInstances;
    // Number of the first instance in either the ring or the copies; taken before the copies are
    // appended.
    const uint32_t firstInstance =
        inRing ? ringInstance : static_cast<uint32_t>(sScene.partInstances.size());
    if (!inRing)
        sScene.partInstances.insert(sScene.partInstances.end(), instances, instances + count);
    // The caller can have noted the points while it went over its parts; otherwise it is done here
    // from the instances' world matrices.
    if (!pointsNoted) {
        GXScenePoints points;
        if (GXSceneOpenPoints(device, count, points)) {
            for (size_t i = 0; i < count; ++i)
                GXSceneNotePoint(points, instances[i].world);
            GXSceneClosePoints(points);
        }
    }
    // The casters: the parts of a stretch share its group and have consecutive instances, so a
    // stretch joins the last span when it continues it, else starts one.
    for (size_t span = 0; span < spans; ++span) {
        const GXPartGroup& group = spanGroups[span];
        const uint32_t from = span != 0 ? spanEnds[span - 1] : 0;
        const uint32_t parts = spanEnds[span] - from;
        GXSurface* const its = cutOut && group.texture != nullptr ? group.texture->owner : nullptr;
        // Without a cut-out the reference has no effect, and setting it to 0 lets solid spans join
        // although their alpha states differ.
        const float reference = its != nullptr ? alphaReference : 0.0f;
        const uint32_t instance = firstInstance + from;
        if (!casters.empty()) {
            PartCaster& last = casters.back();
            if (last.view == static_cast<uint32_t>(index) && last.inRing == inRing &&
                last.cutOut == its && last.alphaReference == reference &&
                last.indexOffset == group.indexOffset && last.indexCount == group.indexCount &&
                last.instance + last.count == instance) {
                // The joined stretch takes no reference of its own, because the span holds one on
                // the same surface already.
                last.count += parts;
                continue;
            }
        }
        PartCaster& noted = casters.emplace_back();
        noted.view = static_cast<uint32_t>(index);
        noted.instance = instance;
        noted.count = parts;
        noted.inRing = inRing;
        noted.indexOffset = group.indexOffset;
        noted.indexCount = group.indexCount;
        noted.cutOut = its;
        noted.alphaReference = reference;
        if (its != nullptr)
            its->AddRef();
    }
    sScene.partCasterCount += count;
}

// For a submission that is about to reuse the instance ring: the ring's records are read from the
// staging memory and added to the scene's copies, so the noted casters can still be drawn. The
// copies of a span remain consecutive, so it needs just a new start.
void GXSceneKeepRingInstances()
{
    const std::vector<uint8_t>& ring = GXGetCore().instanceStaging;
    for (PartCaster& caster : sScene.partCasters) {
        if (!caster.inRing)
            continue;
        const uint32_t first = static_cast<uint32_t>(sScene.partInstances.size());
        for (uint32_t k = 0; k < caster.count; ++k) {
            const size_t at = static_cast<size_t>(caster.instance + k) * sizeof(GXPartInstance);
            GXPartInstance instance{};
            // An instance beyond the staging memory is kept as zeros instead of being read from
            // outside it, which leaves the span's count correct.
            if (at + sizeof instance <= ring.size())
                std::memcpy(&instance, ring.data() + at, sizeof instance);
            sScene.partInstances.push_back(instance);
        }
        caster.instance = first;
        caster.inRing = false;
    }
}

// Drops the part casters with their references and copies, while ordinary casters, points and the
// view stay, so the scene can go on.
void GXSceneForgetParts()
{
    for (PartCaster& caster : sScene.partCasters)
        if (caster.cutOut != nullptr)
            caster.cutOut->Release();
    sScene.partCasters.clear();
    sScene.partCasterCount = 0;
    sScene.partInstances.clear();
}

void GXSceneNoteGlow(const GXDeviceData& device, const uint8_t* const vertices,
                     const unsigned long count)
{
    if (sScene.target == nullptr || vertices == nullptr || count == 0 ||
        GXGetEffects().fireLight == 0)
        return;
    // White, so without a texture the colour comes from material or vertices alone.
    float mean[3] = {1.0f, 1.0f, 1.0f};
    GXSurface* const texture = device.textures[0];
    if (texture != nullptr && device.stageStates[0][kGXTSSColorOp] != 1)
        GXMeanColour(*texture->Data()->Top(), mean);
    float drawn[3] = {0, 0, 0};
    if (device.renderStates[kGXRSLighting] != 0) {
        drawn[0] = device.material.diffuse.r;
        drawn[1] = device.material.diffuse.g;
        drawn[2] = device.material.diffuse.b;
    } else {
        // An unlit glow's colour is its vertices' mean colour (the ARGB word at byte 24).
        for (unsigned long i = 0; i < count; ++i) {
            uint32_t argb;
            std::memcpy(&argb, vertices + i * 36 + 24, sizeof argb);
            drawn[0] += static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
            drawn[1] += static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
            drawn[2] += static_cast<float>(argb & 0xFF) / 255.0f;
        }
        for (float& channel : drawn)
            channel /= static_cast<float>(count);
    }
    // Texture mean times drawn colour, times 4: means of 0.5 and 0.5 give 1.
    const float colour[3] = {mean[0] * drawn[0] * 4.0f, mean[1] * drawn[1] * 4.0f,
                             mean[2] * drawn[2] * 4.0f};
    const GXGlowShape shape =
        GXShapeOfGlow(vertices, count, device.transforms[kGXTransformWorld].m);
    // A glow supplies the view only when it was accepted and no other draw has noted one, which
    // lets a scene of glows alone be lit.
    if (sScene.glows.Note(shape, colour) && !sScene.viewKnown)
        NoteView(device);
}

// Casters and points are counted at the time of the call and so fall to 0 when the scene closes;
// the other counts run on until GXSceneReset.
const GXSceneCounts& GXGetSceneCounts()
{
    sScene.counts.casters =
        static_cast<unsigned long>(sScene.casters.size() + sScene.partCasterCount);
    sScene.counts.points = static_cast<unsigned long>(sScene.pointsIn.size() / 3);
    return sScene.counts;
}

// Forgets the scene and all that was carried from frame to frame, as for a new start, but keeps
// pipelines, samplers and shadow maps. An open scene is closed without being shaded.
void GXSceneReset()
{
    if (sScene.target != nullptr) {
        GXGetCore().EndPass();
        Close();
    }
    ReleaseSceneTextures();
    ReleaseCasterGroups(true);
    sScene.glows.Clear();
    sScene.carried.Clear();
    sScene.memory.Clear();
    sScene.sun.Reset();
    for (auto& held : sScene.heldSizes)
        held[0] = held[1] = 0;
    sScene.counts = GXSceneCounts{};
    sScene.shadowsDrawn = false;
}

void GXSceneRelease()
{
    // Without the library's function table nothing was made, and there is nothing to release with.
    if (gWGPU == nullptr)
        return;
    // Runs first, as it drops the bind groups that name the maps, samplers and layouts released
    // below.
    GXSceneReset();
    GXSceneForgetParts();
    ReleaseMaps();
    for (Variant& variant : sScene.variants)
        ReleaseVariant(variant);
    GXDrop(sScene.caster, gWGPU->wgpuRenderPipelineRelease);
    GXDrop(sScene.partCaster, gWGPU->wgpuRenderPipelineRelease);
    GXDrop(sScene.partCasterPipelineLayout, gWGPU->wgpuPipelineLayoutRelease);
    ReleaseLayouts(sScene.casterLayout, sScene.casterPipelineLayout);
    GXDrop(sScene.copyPipeline, gWGPU->wgpuRenderPipelineRelease);
    ReleaseLayouts(sScene.copyLayout, sScene.copyPipelineLayout);
    GXDrop(sScene.resolvePipeline, gWGPU->wgpuRenderPipelineRelease);
    ReleaseLayouts(sScene.resolveLayout, sScene.resolvePipelineLayout);
    GXDrop(sScene.compareSampler, gWGPU->wgpuSamplerRelease);
    GXDrop(sScene.linearSampler, gWGPU->wgpuSamplerRelease);
    GXDrop(sScene.pointSampler, gWGPU->wgpuSamplerRelease);
    Release(sScene.empty);
    // These handles are borrowed from the kept groups, which GXSceneReset has released, so they
    // are just forgotten.
    sScene.casterGroups.clear();
    sScene.mapsLevel = 0;
    sScene.made = false;
    // Cleared together with `made`, so that the next start may try to make everything again, even
    // after a failure.
    sScene.failed = false;
}

// Null goes back to the platform's clock. Times remembered from the other clock stay until
// GXSceneReset.
void GXSetSceneClock(uint64_t (*const clock)())
{
    sClock = clock;
}
