// Pipeline keys of device states, the blend factors a key makes and the pipeline list's text.
#include "GXDevice.h"
#include "GXPipeline.h"
#include "GXSurface.h"

#include "GXTestDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GXPipeline, DrawKeysOfDeviceStates)
{
    struct Case
    {
        const char* name;
        unsigned primitive;
        std::vector<std::pair<unsigned, uint64_t>> states;
        GXDrawTarget target;
        uint64_t key;
    };
    GXDrawTarget depth;
    depth.depthSurface = true;
    GXDrawTarget alpha;
    alpha.targetAlpha = true;
    // Copying depth first gives the scene target its depth surface as well, so its key also
    // carries the bit at 13.
    GXDrawTarget scene = depth;
    scene.scene = true;
    scene.sceneMultisampled = true;
    scene.receiverEffect = true;
    // The primitive sits in the lowest bits and the cull state less one at bit 2, so state 1 adds
    // nothing. Bit 13 marks a depth surface, the comparison starts at bit 14 and bit 18 allows
    // depth writes. For example 0xcb2 is 0x2 for triangles, 0x10 for blending, 5 << 5 = 0xa0 and 6
    // << 9 = 0xc00. In 0xE12002 the write bit is missing, and the three scene flags fill bits 21
    // to 23.
    const Case cases[] = {
        {"default triangles, no depth surface", 2, {}, {}, 0x2 | 2 << 2},
        {"default triangles with depth", 2, {}, depth, 0x2 | 2 << 2 | 1 << 13 | 4 << 14 | 1 << 18},
        {"points are never culled", 0, {}, {}, 0x0},
        {"clockwise culling", 2, {{kGXRSCullMode, 2}}, {}, 0x2 | 1 << 2},
        {"blended 2D triangles",
         2,
         {{kGXRSCullMode, 1}, {kGXRSAlphaBlendEnable, 1}, {kGXRSSrcBlend, 5}, {kGXRSDestBlend, 6}},
         {},
         0xcb2},
        {"blend factors only while blending",
         1,
         {{kGXRSSrcBlend, 5}, {kGXRSDestBlend, 6}},
         {},
         0x1},
        {"depth test off keeps the depth bit",
         2,
         {{kGXRSCullMode, 1}, {kGXRSZEnable, 0}},
         depth,
         0x2002},
        {"flat shading and destination alpha", 1, {{kGXRSShadeMode, 1}}, alpha, 0x180001},
        {"a multisampled receiver scene draw",
         2,
         {{kGXRSCullMode, 1}, {kGXRSZWriteEnable, 0}},
         scene,
         0xE12002},
    };
    for (const Case& c : cases) {
        // Each case starts again from the defaults, so a state set for one case cannot reach the
        // next.
        GXDeviceData device = GXDefaultDeviceData();
        for (const auto& [number, value] : c.states)
            device.renderStates[number] = value;
        EXPECT_EQ(GXDrawKey(device, c.primitive, c.target), c.key) << c.name;
    }
}

TEST(GXPipeline, BlendFactorsOfKeys)
{
    // Builds only the blend part of a key, with four bits for each factor: the source from bit 5
    // and the destination from bit 9. The largest destination, 15, ends at bit 12, just below the
    // depth surface bit.
    const auto key = [](const uint64_t source, const uint64_t destination, const bool alpha) {
        return kGXKeyBlend | source << 5 | destination << 9 | (alpha ? kGXKeyDestinationAlpha : 0);
    };
    // A target without alpha counts as alpha one, so destination alpha turns into One and its
    // inverse into Zero. Source values 12 and 13 settle both sides, whatever destination the key
    // holds. Saturated source alpha differs between colour and alpha, which is why the factors are
    // compared separately.
    const struct
    {
        const char* name;
        uint64_t key;
        GXBlendFactors factors;
    } cases[] = {
        {"source alpha, inverse source alpha",
         key(5, 6, false),
         {WGPUBlendFactor_SrcAlpha, WGPUBlendFactor_OneMinusSrcAlpha, WGPUBlendFactor_SrcAlpha,
          WGPUBlendFactor_OneMinusSrcAlpha}},
        {"destination alpha without alpha is one",
         key(7, 8, false),
         {WGPUBlendFactor_One, WGPUBlendFactor_Zero, WGPUBlendFactor_One, WGPUBlendFactor_Zero}},
        {"destination alpha with alpha",
         key(7, 8, true),
         {WGPUBlendFactor_DstAlpha, WGPUBlendFactor_OneMinusDstAlpha, WGPUBlendFactor_DstAlpha,
          WGPUBlendFactor_OneMinusDstAlpha}},
        {"both source alpha ignores the destination",
         key(12, 3, false),
         {WGPUBlendFactor_SrcAlpha, WGPUBlendFactor_OneMinusSrcAlpha, WGPUBlendFactor_SrcAlpha,
          WGPUBlendFactor_OneMinusSrcAlpha}},
        {"both inverse source alpha",
         key(13, 1, false),
         {WGPUBlendFactor_OneMinusSrcAlpha, WGPUBlendFactor_SrcAlpha,
          WGPUBlendFactor_OneMinusSrcAlpha, WGPUBlendFactor_SrcAlpha}},
        {"saturated source alpha becomes one for alpha",
         key(11, 9, false),
         {WGPUBlendFactor_SrcAlphaSaturated, WGPUBlendFactor_Dst, WGPUBlendFactor_One,
          WGPUBlendFactor_Dst}},
        {"unknown values are one",
         key(0, 15, false),
         {WGPUBlendFactor_One, WGPUBlendFactor_One, WGPUBlendFactor_One, WGPUBlendFactor_One}},
    };
    for (const auto& c : cases) {
        const GXBlendFactors factors = GXKeyBlendFactors(c.key);
        EXPECT_EQ(factors.colourSource, c.factors.colourSource) << c.name;
        EXPECT_EQ(factors.colourDestination, c.factors.colourDestination) << c.name;
        EXPECT_EQ(factors.alphaSource, c.factors.alphaSource) << c.name;
        EXPECT_EQ(factors.alphaDestination, c.factors.alphaDestination) << c.name;
    }
}

TEST(GXPipeline, ThePipelineListStopsAtTheFirstWordThatIsNotHexadecimal)
{
    // Parsing keeps the words read before the bad one and drops all after it, even valid ones: the
    // second case loses 2cb2 because of zz. Blank lines, spaces and capitals are accepted, and the
    // last word needs no newline. The x makes 0x2cb2 a bad word, and 17 digits are more than the
    // 16 that fit in 64 bits.
    const struct
    {
        const char* text;
        std::vector<uint64_t> keys;
    } cases[] = {
        {"", {}},
        {"cb2\nzz\n2cb2\n", {0xcb2}},
        {"1612cb2\n  652CB2 \n\n2", {0x1612cb2, 0x652cb2, 0x2}},
        {"0x2cb2\n", {}},
        {"12345678901234567\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GXParsePipelineList(c.text), c.keys) << c.text;
}

} // namespace
