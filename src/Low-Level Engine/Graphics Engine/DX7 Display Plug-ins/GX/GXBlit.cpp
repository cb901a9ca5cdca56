// GPU and CPU blits and the blit shader.
#include "GXBlit.h"

#include "GXCore.h"

#include <chrono>
#include <cstring>
#include <vector>

// Draws a quad of six corners made from the vertex index, so no vertex buffer is needed. The Blit
// struct must keep the order of GXBlitUniform. A colour counts as the key when each channel
// differs by less than 0.002, which is under one 8-bit step (1/255, about 0.0039). The smooth path
// filters four texels by hand and leaves key texels out of sum and weight, so the key colour never
// bleeds into an edge; a pixel with less than half its weight left is discarded.
const char* const kGXBlitShader = R"(
struct Blit {
    destination: vec4f,
    source: vec4f,
    key: vec4f,
    colour: vec4f,
    mode: vec4u,
    misc: vec4f,
};
@group(0) @binding(0) var<uniform> blit: Blit;
@group(0) @binding(1) var image: texture_2d<f32>;
@group(0) @binding(2) var imageSampler: sampler;

struct Corner {
    @builtin(position) position: vec4f,
    @location(0) uv: vec2f,
};

@vertex fn vertex_main(@builtin(vertex_index) index: u32) -> Corner {
    var corners = array<vec2f, 6>(vec2f(0.0, 0.0), vec2f(1.0, 0.0), vec2f(0.0, 1.0),
                                  vec2f(0.0, 1.0), vec2f(1.0, 0.0), vec2f(1.0, 1.0));
    let k = corners[index];
    var out: Corner;
    out.position = vec4f(mix(blit.destination.x, blit.destination.z, k.x),
                         mix(blit.destination.y, blit.destination.w, k.y), blit.misc.x, 1.0);
    out.uv = mix(blit.source.xy, blit.source.zw, k);
    return out;
}

fn is_key(colour: vec3f) -> bool {
    return all(abs(colour - blit.key.rgb) < vec3f(0.002));
}

@fragment fn fragment_main(in: Corner) -> @location(0) vec4f {
    let c = textureSampleLevel(image, imageSampler, in.uv, 0.0);
    if (blit.mode.x == 2u) {
        return blit.colour;
    }
    if (blit.mode.z == 1u) {
        let size = vec2f(textureDimensions(image, 0));
        let p = in.uv * size - 0.5;
        let f = fract(p);
        let base = vec2i(floor(p));
        let last = vec2i(size) - vec2i(1);
        var sum = vec4f(0.0);
        var weight = 0.0;
        for (var j = 0; j < 2; j++) {
            for (var i = 0; i < 2; i++) {
                let texel = textureLoad(image, clamp(base + vec2i(i, j), vec2i(0), last), 0);
                let w = select(1.0 - f.x, f.x, i == 1) * select(1.0 - f.y, f.y, j == 1);
                if (!is_key(texel.rgb)) {
                    sum += texel * w;
                    weight += w;
                }
            }
        }
        if (weight < 0.5) {
            discard;
        }
        return sum / weight;
    }
    if (blit.mode.x == 1u && is_key(c.rgb)) {
        discard;
    }
    if (blit.mode.y == 1u) {
        return vec4f(c.rgb, 1.0);
    }
    return c;
}
)";

namespace {

// The steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only differences between two readings mean something.
double SteadyMilliseconds()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GXClock sClock = SteadyMilliseconds;

// The highest ring offset a block may start at. Offsets are multiples of 256, so the last one
// accepted is 0x1FFF700, and its 96 bytes still end inside the staging size below.
constexpr unsigned long kUniformLimit = 0x1FFF7FF;
constexpr unsigned long kUniformStaging = 0x1FFF800;

// Pipelines are built on first use and kept in the core by key. A null result is stored as well,
// so a combination that failed is not built again and DrawBlit skips it each time.
WGPURenderPipeline BlitPipeline(GXCore& core, const WGPUTextureFormat format, const GXBlitMode mode,
                                const bool withDepth)
{
    // The modes 0 to 5 fit in the low three bits, the depth flag is bit 3 and the format starts at
    // bit 4, so no two combinations collide: mode 3 with format 2 and depth gives 3 + 32 + 8 = 43.
    // A mode of 8 or more would break this.
    const unsigned long key = mode + format * 16ul + (withDepth ? 8 : 0);
    const auto found = core.blitPipelines.find(key);
    if (found != core.blitPipelines.end())
        return found->second;
    WGPUBlendState blend{};
    // The source colour is added unscaled, so blended images must already have their colour
    // multiplied by their alpha.
    blend.color = {WGPUBlendOperation_Add, WGPUBlendFactor_One, WGPUBlendFactor_OneMinusSrcAlpha};
    blend.alpha = blend.color;
    WGPUColorTargetState target{};
    target.format = format;
    target.blend = mode == kGXBlitBlend ? &blend : nullptr;
    // A depth fill runs the same fragment shader but must leave the picture alone, so its colour
    // writes are masked off.
    target.writeMask = mode == kGXBlitDepthFill ? WGPUColorWriteMask_None : WGPUColorWriteMask_All;
    WGPUFragmentState fragment{};
    fragment.module = core.blitModule;
    fragment.entryPoint = GXView("fragment_main");
    fragment.targetCount = 1;
    fragment.targets = &target;
    WGPUDepthStencilState depth{};
    depth.format = WGPUTextureFormat_Depth32Float;
    depth.depthWriteEnabled =
        mode == kGXBlitDepthFill ? WGPUOptionalBool_True : WGPUOptionalBool_False;
    // Every fragment passes whatever depth is stored. A depth fill therefore replaces all values
    // in its rectangle, and other blits are never hidden by the scene.
    depth.depthCompare = WGPUCompareFunction_Always;
    const WGPUStencilFaceState keep = {WGPUCompareFunction_Always, WGPUStencilOperation_Keep,
                                       WGPUStencilOperation_Keep, WGPUStencilOperation_Keep};
    depth.stencilFront = depth.stencilBack = keep;
    depth.stencilReadMask = depth.stencilWriteMask = 0xFFFFFFFF;
    WGPURenderPipelineDescriptor descriptor{};
    descriptor.layout = core.mainPipelineLayout;
    descriptor.vertex.module = core.blitModule;
    descriptor.vertex.entryPoint = GXView("vertex_main");
    descriptor.primitive.topology = WGPUPrimitiveTopology_TriangleList;
    descriptor.primitive.frontFace = WGPUFrontFace_CCW;
    descriptor.primitive.cullMode = WGPUCullMode_None;
    // WebGPU demands that a pipeline's depth format agrees with the pass it is used in, so a plain
    // copy also needs a depth state when the open pass has a depth attachment.
    descriptor.depthStencil = withDepth ? &depth : nullptr;
    descriptor.multisample.count = 1;
    descriptor.multisample.mask = 0xFFFFFFFF;
    descriptor.fragment = &fragment;
    const WGPURenderPipeline pipeline =
        gWGPU->wgpuDeviceCreateRenderPipeline(core.device, &descriptor);
    core.blitPipelines[key] = pipeline;
    return pipeline;
}

} // namespace

void GXSetClock(const GXClock clock)
{
    // Null puts the steady clock back, so sClock can be called without a check.
    sClock = clock != nullptr ? clock : SteadyMilliseconds;
}

double GXNow()
{
    return sClock();
}

// Turns pixel rectangles into the shader's coordinates. The target's width and height must not be
// zero, nor the source's when a source rectangle is given, because they are divisors.
GXBlitUniform GXMakeBlitUniform(const unsigned long width, const unsigned long height,
                                const RECT& destRect, const GXSurfaceData* const source,
                                const RECT* const sourceRect, const GXBlitMode mode,
                                const float* const colour, const float depth, const bool opaque)
{
    GXBlitUniform block{};
    if (source != nullptr && sourceRect != nullptr) {
        const float w = static_cast<float>(source->width);
        const float h = static_cast<float>(source->height);
        block.source[0] = static_cast<float>(sourceRect->left) / w;
        block.source[1] = static_cast<float>(sourceRect->top) / h;
        block.source[2] = static_cast<float>(sourceRect->right) / w;
        block.source[3] = static_cast<float>(sourceRect->bottom) / h;
    } else {
        // Without a source or a source rectangle the coordinates run from 0 to 1, the whole image.
        block.source[2] = block.source[3] = 1.0f;
    }
    if ((mode == kGXBlitKeyed || mode == kGXBlitKeyedSmooth) && source != nullptr) {
        unsigned char bgra[4];
        source->format.ToBGRA(static_cast<unsigned long>(source->colorKey), bgra);
        // ToBGRA puts blue first while the shader compares red, green and blue, hence the reversed
        // indices.
        block.key[0] = bgra[2] / 255.0f;
        block.key[1] = bgra[1] / 255.0f;
        block.key[2] = bgra[0] / 255.0f;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Pixels become clip coordinates from -1 to 1 with y pointing up, so top and bottom are
    // subtracted from 1. In a 640 by 480 target the rectangle 160, 120, 480, 360 becomes -0.5,
    // 0.5, 0.5, -0.5.
    block.destination[0] = static_cast<float>(destRect.left) * 2.0f / w - 1.0f;
    block.destination[1] = 1.0f - static_cast<float>(destRect.top) * 2.0f / h;
    block.destination[2] = static_cast<float>(destRect.right) * 2.0f / w - 1.0f;
    block.destination[3] = 1.0f - static_cast<float>(destRect.bottom) * 2.0f / h;
    if (colour != nullptr)
        std::memcpy(block.colour, colour, sizeof block.colour);
    // The first value selects the shader's path: 1 tests the key, 2 returns the plain colour, 0
    // copies. Both keyed modes share 1, and the third value tells the smooth one apart.
    block.mode[0] = (mode == kGXBlitKeyed || mode == kGXBlitKeyedSmooth) ? 1
                    : (mode == kGXBlitFill || mode == kGXBlitDepthFill)  ? 2
                                                                         : 0;
    block.mode[1] = opaque ? 1 : 0;
    block.mode[2] = mode == kGXBlitKeyedSmooth ? 1 : 0;
    block.misc[0] = depth;
    return block;
}

// Places the block in the staging copy of the uniform ring and returns its offset for DrawBlit. It
// may submit the recorded work, so it has to be called before the pass for the blit is opened.
unsigned long BlitUniform(const unsigned long width, const unsigned long height,
                          const RECT& destRect, GXSurfaceData* const source,
                          const RECT* const sourceRect, const GXBlitMode mode,
                          const float* const colour, const float depth, const bool opaque)
{
    GXCore& core = GXGetCore();
    const GXBlitUniform block =
        GXMakeBlitUniform(width, height, destRect, source, sourceRect, mode, colour, depth, opaque);
    // Rounded up to a multiple of 256, WebGPU's default alignment for dynamic uniform offsets.
    // After a first block uniformRingUse is 96, and the next block starts at (96 + 255) & ~255 =
    // 256.
    unsigned long offset = (core.uniformRingUse + 255) & ~255ul;
    if (offset > kUniformLimit) {
        // The ring is full: work that refers to the blocks in it has to be submitted before the
        // ring is written again from offset 0.
        core.Submit();
        offset = 0;
    }
    // Grown once to its full size, so later blits write into it without allocating.
    if (core.uniformStaging.size() < kUniformStaging)
        core.uniformStaging.resize(kUniformStaging);
    std::memcpy(core.uniformStaging.data() + offset, &block, sizeof block);
    core.uniformRingUse = offset + sizeof block;
    return offset;
}

// Needs a pass already open on a target of the given format and size. When no pipeline can be had,
// nothing is drawn and the pass stays open.
void DrawBlit(const WGPUTextureFormat format, const unsigned long width, const unsigned long height,
              GXSurfaceData* const source, const GXBlitMode mode, const bool smooth,
              const unsigned long uniformOffset)
{
    GXCore& core = GXGetCore();
    // The depth variant follows the pass that is really open, not the blit's mode, so that
    // pipeline and pass agree.
    const WGPURenderPipeline pipeline = BlitPipeline(core, format, mode, core.passDepth != nullptr);
    if (pipeline == nullptr)
        return;
    core.SetPipeline(pipeline);
    // Viewport and scissor are set to the whole target because an earlier draw in the same pass
    // may have left smaller ones; the quad's own coordinates limit the blit.
    core.SetViewport(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1);
    core.SetScissor(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // The offset picks this blit's block out of the uniform ring, so one bind group can serve many
    // blits of the same source.
    core.SetGroup(0, core.Group(source, smooth ? 0x6B : 0x57), static_cast<uint32_t>(uniformOffset),
                  true);
    gWGPU->wgpuRenderPassEncoderDraw(core.pass, 6, 1, 0, 0);
    if (source != nullptr)
        source->Top()->lastUse = core.submissionCount;
}

// Runs one blit from preparation to draw: earlier drawing is closed off, both surfaces are
// readied, the uniform block is placed, the pass is opened and the quad drawn. It returns without
// drawing when the core has not started or a needed texture cannot be created. The source may be
// null, as for fills.
void GXBlit(GXSurfaceData* const dest, const RECT& destRect, GXSurfaceData* const source,
            const RECT* const sourceRect, const GXBlitMode mode, const float* const colour,
            const float depth, const bool smooth)
{
    GXCore& core = GXGetCore();
    if (!core.Started())
        return;
    // These calls come before anything of this blit is recorded, so drawing still held back for
    // the surfaces keeps its place ahead of it.
    GXFlushParts();
    GXSceneEndFor(dest);
    if (source != nullptr) {
        GXSceneEndFor(source->Top());
        source->ForGPURead();
    }
    // A depth fill writes into the depth attachment of the destination, so without one there is
    // nothing to do.
    if (mode == kGXBlitDepthFill) {
        if (dest->depthAttachment == nullptr || !dest->depthAttachment->CreateTexture())
            return;
    }
    dest->ForGPUWrite();
    if (!dest->CreateTexture())
        return;
    // Taken before the pass is chosen and opened: BlitUniform may submit, and the test of
    // core.pass below must see the state after that.
    const unsigned long offset = BlitUniform(dest->width, dest->height, destRect, source,
                                             sourceRect, mode, colour, depth, false);
    // A depth fill needs the destination's depth. Other blits ask for the depth of the pass
    // already open on this surface, so that they can go on in it; a blit to another surface gets
    // no depth.
    GXSurfaceData* passDepth = nullptr;
    if (mode == kGXBlitDepthFill)
        passDepth = dest->depthAttachment;
    else if (core.pass != nullptr && core.passColour == dest)
        passDepth = core.passDepth;
    core.BeginPass(dest, passDepth);
    DrawBlit(WGPUTextureFormat_BGRA8Unorm, dest->width, dest->height, source, mode, smooth, offset);
}

// Copies between the surfaces' CPU memory, scaling to the nearest pixel and converting formats
// where needed. Empty or inverted rectangles are ignored, which also keeps the divisions by dw and
// dh below from dividing by zero.
void CPUBlt(GXSurfaceData* const dest, const RECT& destRect, GXSurfaceData* const source,
            const RECT& sourceRect, const bool keyed)
{
    const long dw = destRect.right - destRect.left;
    const long dh = destRect.bottom - destRect.top;
    const long sw = sourceRect.right - sourceRect.left;
    const long sh = sourceRect.bottom - sourceRect.top;
    if (dw < 1 || dh < 1 || sw < 1 || sh < 1)
        return;
    const GXFormat& df = dest->format;
    const GXFormat& sf = source->format;
    // Equal depth and equal masks mean that raw pixel values can be moved without conversion.
    const bool same =
        df.bitsPerPixel == sf.bitsPerPixel && std::memcmp(df.masks, sf.masks, sizeof df.masks) == 0;
    const long destWidth = static_cast<long>(dest->width);
    const long destHeight = static_cast<long>(dest->height);
    const long sourceWidth = static_cast<long>(source->width);
    const long sourceHeight = static_cast<long>(source->height);
    // Whole rows can be copied only when format and size agree, no key is tested and both
    // rectangles lie inside their surfaces, since this path does no clipping. The surfaces must
    // also differ, because memcpy does not allow overlapping memory.
    if (same && dest != source && !keyed && dw == sw && dh == sh && destRect.left >= 0 &&
        destRect.top >= 0 && sourceRect.left >= 0 && sourceRect.top >= 0 &&
        destRect.right <= destWidth && destRect.bottom <= destHeight &&
        sourceRect.right <= sourceWidth && sourceRect.bottom <= sourceHeight) {
        const uint64_t bytes = df.BytesPerPixel();
        for (long i = 0; i < dh; ++i)
            std::memcpy(dest->memory + (destRect.top + i) * dest->pitch + destRect.left * bytes,
                        source->memory + (sourceRect.top + i) * source->pitch +
                            sourceRect.left * bytes,
                        dw * bytes);
        return;
    }
    // The key is compared without the alpha bits. With an alpha mask of 0xFF000000, the pixel
    // 0xFF00FF00 matches the key 0x0000FF00, as they differ only in bits that are masked away.
    const unsigned long notAlpha = ~static_cast<unsigned long>(sf.masks[3]);
    for (long i = 0; i < dh; ++i) {
        const long y = destRect.top + i;
        // Integer division picks the nearest earlier source row: two rows stretched to four give
        // 0, 0, 1, 1. Columns work alike.
        const long sy = sourceRect.top + i * sh / dh;
        // Clipping is done row by row and pixel by pixel after scaling, so a rectangle reaching
        // outside a surface keeps its scale and just loses the outer part.
        if (y < 0 || y >= destHeight || sy < 0 || sy >= sourceHeight)
            continue;
        for (long j = 0; j < dw; ++j) {
            const long x = destRect.left + j;
            const long sx = sourceRect.left + j * sw / dw;
            if (x < 0 || x >= destWidth || sx < 0 || sx >= sourceWidth)
                continue;
            const unsigned long pixel = source->ReadPixel(sx, sy);
            if (keyed && ((pixel ^ source->colorKey) & notAlpha) == 0)
                continue;
            if (same) {
                dest->WritePixel(x, y, pixel);
            } else {
                // Different formats meet in four 8-bit BGRA channels, read with the source's
                // format and written with the destination's.
                unsigned char bgra[4];
                sf.ToBGRA(pixel, bgra);
                dest->WritePixel(x, y, df.FromBGRA(bgra));
            }
        }
    }
}

// Filtering matters only for a keyed copy that changes size. A keyed copy of 32 by 32 to 64 by 64
// is smooth when textureFiltering is on; the same copy at equal size is plain keyed.
GXBlitMode GXCopyMode(const bool keyed, const RECT& destRect, const RECT& sourceRect,
                      const bool textureFiltering)
{
    if (!keyed)
        return kGXBlitCopy;
    const bool sameSize = destRect.right - destRect.left == sourceRect.right - sourceRect.left &&
                          destRect.bottom - destRect.top == sourceRect.bottom - sourceRect.top;
    if (sameSize)
        return kGXBlitKeyed;
    return textureFiltering ? kGXBlitKeyedSmooth : kGXBlitKeyed;
}
