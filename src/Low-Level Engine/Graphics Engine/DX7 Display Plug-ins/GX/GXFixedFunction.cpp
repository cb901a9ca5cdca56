// BuildUniform: the device's fixed-function state as the uniform block of the WGSL shaders.
#include "GXFixedFunction.h"

#include "GXEffects.h"
#include "GXSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void Colour(const GXCOLORVALUE& colour, float out[4])
{
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}

// An ARGB word as r, g, b, a in 0..1.
void Word(const uint64_t word, float out[4])
{
    // For example 0x80FF0000 gives r = 1, g = 0, b = 0 and a = 128 / 255, about 0.502.
    out[0] = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(word & 0xFF) / 255.0f;
    out[3] = static_cast<float>((word >> 24) & 0xFF) / 255.0f;
}

// Turns a light into view space, so a record is good only for the view matrix it was made with.
void Light(const GXLIGHT& light, const bool enabled, const GXMATRIX& view, GXUniformLight& out)
{
    Colour(light.diffuse, out.diffuse);
    Colour(light.specular, out.specular);
    Colour(light.ambient, out.ambient);
    const float* const p = light.position;
    // A position is a point, so the view's translation row is added; the direction below leaves it
    // out.
    for (int c = 0; c < 3; ++c)
        out.position[c] =
            p[0] * view.m[0][c] + p[1] * view.m[1][c] + p[2] * view.m[2][c] + view.m[3][c];
    const float* const d = light.direction;
    float direction[3];
    for (int c = 0; c < 3; ++c)
        direction[c] = d[0] * view.m[0][c] + d[1] * view.m[1][c] + d[2] * view.m[2][c];
    const double length = std::sqrt(static_cast<double>(direction[0]) * direction[0] +
                                    static_cast<double>(direction[1]) * direction[1] +
                                    static_cast<double>(direction[2]) * direction[2]);
    // A view matrix with scaling would change the length, so the direction is made unit length
    // again. One of length 0 is kept as it is rather than divided by zero.
    for (int c = 0; c < 3; ++c)
        out.direction[c] = length > 0 ? static_cast<float>(direction[c] / length) : direction[c];
    out.attenuation[0] = light.attenuation0;
    out.attenuation[1] = light.attenuation1;
    out.attenuation[2] = light.attenuation2;
    // A range of 0 or less becomes nearly the largest float, which in effect means no limit.
    out.attenuation[3] = light.range > 0 ? light.range : 3.4e38f;
    out.kind[0] = static_cast<uint32_t>(light.type);
    out.kind[1] = enabled ? 1 : 0;
}

// The light records of the last block built and the device they were made for: consecutive
// draws rarely change their lights or view, so the records are copied rather than made again.
// Used under `gGXLock`, as every caller of BuildUniform holds it.
struct LightCache
{
    const GXDeviceData* device = nullptr;
    GXUniformLight records[8];
};

LightCache sLightCache;

void Lights(const GXDeviceData& device, GXUniformLight out[8])
{
    LightCache& cache = sLightCache;
    // The records hold view-space values but the view is not compared here, so a change of the
    // view matrix must set lightsChanged just as a change of a light does. Drawing with two
    // devices in turn remakes the records at each switch.
    if (cache.device != &device || device.lightsChanged != 0) {
        const GXMATRIX& view = device.transforms[kGXTransformView];
        // Light leaves the last two words of `kind` untouched; clearing the records gives them a
        // fixed value of 0.
        std::memset(cache.records, 0, sizeof cache.records);
        for (int i = 0; i < 8; ++i)
            Light(device.lights[i], device.lightEnabled[i] != 0, view, cache.records[i]);
        cache.device = &device;
        // The flag is cleared through a const device, so the field has to stay mutable.
        device.lightsChanged = 0;
    }
    for (int i = 0; i < 8; ++i)
        out[i] = cache.records[i];
}

// The same for the two matrix products, which change only with the transforms.
struct MatrixCache
{
    // Keeps the first call from comparing against matrices that were never filled in.
    bool valid = false;
    GXMATRIX transforms[3];
    GXMATRIX wv;
    GXMATRIX wvp;
};

MatrixCache sMatrixCache;

void Products(const GXDeviceData& device, float wv[16], float wvp[16])
{
    MatrixCache& cache = sMatrixCache;
    // Takes world, view and projection as three neighbouring entries in that order; renumbering
    // the transforms would break both the comparison and the products.
    const GXMATRIX* const transforms = &device.transforms[kGXTransformWorld];
    // Compares the matrices themselves, so no setter has to report a change, and devices with
    // equal transforms can share the result.
    if (!cache.valid || std::memcmp(cache.transforms, transforms, sizeof cache.transforms) != 0) {
        std::memcpy(cache.transforms, transforms, sizeof cache.transforms);
        cache.wv = GXMultiply(transforms[0], transforms[1]);
        cache.wvp = GXMultiply(cache.wv, transforms[2]);
        cache.valid = true;
    }
    std::memcpy(wv, cache.wv.m, sizeof cache.wv.m);
    std::memcpy(wvp, cache.wvp.m, sizeof cache.wvp.m);
}

} // namespace

// With row vectors the left matrix acts first: GXMultiply(world, view) applies the world matrix,
// then the view.
GXMATRIX GXMultiply(const GXMATRIX& a, const GXMATRIX& b)
{
    GXMATRIX result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            result.m[r][c] = sum;
        }
    }
    return result;
}

// GXPutUniform passes ring space that it has not cleared, so a field added to the block must be
// filled here too, or it would hold stray bytes.
void BuildUniform(const GXDeviceData& device, const GXSurfaceData* const texture,
                  GXFixedFunctionUniform& block)
{
    // Every field is written, the unused ones with zeros: a cleared block first would cost more
    // than the filling itself.
    const uint64_t* const rs = device.renderStates;
    const uint64_t* const ts = device.stageStates[0];
    Products(device, block.wv, block.wvp);

    const GXMATERIAL& material = device.material;
    Colour(material.diffuse, block.matDiffuse);
    Colour(material.ambient, block.matAmbient);
    Colour(material.specular, block.matSpecular);
    Colour(material.emissive, block.matEmissive);
    Word(rs[kGXRSAmbient], block.ambient);
    Word(rs[kGXRSFogColor], block.fogColor);
    block.fog[0] = GXStateFloat(rs[kGXRSFogStart]);
    block.fog[1] = GXStateFloat(rs[kGXRSFogEnd]);
    // Set to 1 only when fog is on and the vertex fog mode is 3, linear in Direct3D.
    block.fog[2] = rs[kGXRSFogEnable] != 0 && rs[kGXRSFogVertexMode] == 3 ? 1.0f : 0.0f;
    // The specular power takes the free fourth place of the fog vector.
    block.fog[3] = material.power;

    const GXVIEWPORT& viewport = device.viewport;
    // The size of one pixel as a fraction of the viewport: a width of 800 gives 0.00125. An empty
    // viewport gives 0 instead of a division by zero.
    block.pixel[0] = viewport.width != 0 ? 1.0f / static_cast<float>(viewport.width) : 0.0f;
    block.pixel[1] = viewport.height != 0 ? 1.0f / static_cast<float>(viewport.height) : 0.0f;
    // Stays on the 0 to 255 scale, unlike the colours above.
    block.pixel[2] = static_cast<float>(rs[kGXRSAlphaRef] & 0xFF);
    // WGSL limits the bias of a texture sample to the range from -16 to 15.99.
    block.pixel[3] = std::clamp(GXStateFloat(ts[kGXTSSMipBias]), -16.0f, 15.99f);
    block.uvLimit[0] = GXStateFloat(ts[kGXTSSMinU]);
    block.uvLimit[1] = GXStateFloat(ts[kGXTSSMinV]);
    block.uvLimit[2] = GXStateFloat(ts[kGXTSSMaxU]);
    block.uvLimit[3] = GXStateFloat(ts[kGXTSSMaxV]);

    const bool lighting = rs[kGXRSLighting] != 0;
    const bool colourVertex = rs[kGXRSColorVertex] != 0;
    block.mode[0] = lighting ? 1 : 0;
    // Source 1 is the vertex's diffuse colour in Direct3D. With colour vertices switched off, both
    // flags are 0 whatever the sources say.
    block.mode[1] = colourVertex && rs[kGXRSDiffuseMaterialSource] == 1 ? 1 : 0;
    block.mode[2] = colourVertex && rs[kGXRSAmbientMaterialSource] == 1 ? 1 : 0;
    block.mode[3] = lighting && rs[kGXRSSpecularEnable] != 0 ? 1 : 0;
    block.stage[0] = static_cast<uint32_t>(ts[kGXTSSColorOp]);
    block.stage[1] = static_cast<uint32_t>(ts[kGXTSSColorArg1]);
    block.stage[2] = static_cast<uint32_t>(ts[kGXTSSColorArg2]);
    block.stage[3] = static_cast<uint32_t>(ts[kGXTSSAlphaOp]);
    block.stage2[0] = static_cast<uint32_t>(ts[kGXTSSAlphaArg1]);
    block.stage2[1] = static_cast<uint32_t>(ts[kGXTSSAlphaArg2]);
    block.stage2[2] = 0;
    // Here 0 means that there is no alpha test, so a function of 0 with the test on is passed as
    // 8, which lets every pixel through in Direct3D.
    if (rs[kGXRSAlphaTestEnable] != 0)
        block.stage2[2] = rs[kGXRSAlphaFunc] == 0 ? 8 : static_cast<uint32_t>(rs[kGXRSAlphaFunc]);
    block.stage2[3] = 0;
    // The colour key is looked up on the top level, so a lower level follows its parent's setting.
    if (texture != nullptr && rs[kGXRSColorKeyEnable] != 0) {
        const GXSurfaceData* const top = texture->topLevel != nullptr ? texture->topLevel : texture;
        block.stage2[3] = top->keyEnabled ? 1 : 0;
    }
    const GXEffectRecord& effects = GXGetEffects();
    // Flat shading, mode 1 in Direct3D, turns lighting by pixel off for the draw.
    block.fx[0] = effects.perPixelLighting != 0 && rs[kGXRSShadeMode] != 1 ? 1 : 0;
    // The receiver flag reaches the shader only for draws that do not write depth.
    block.fx[1] = effects.receiver != 0 && rs[kGXRSZWriteEnable] == 0 ? 1 : 0;
    block.fx[2] = effects.decal != 0 ? 1 : 0;
    block.fx[3] = 0;

    Lights(device, block.lights);

    const GXGROUNDSTATE& ground = device.ground;
    block.ground[0] = static_cast<float>(ground.mode);
    block.ground[1] = ground.time;
    block.ground[2] = ground.water;
    block.ground[3] = ground.seabed;
    std::memcpy(block.groundAmbient, ground.ambient, sizeof ground.ambient);
    // Set after the copy above, so the fourth component holds this flag however much the copy
    // covered.
    block.groundAmbient[3] = ground.allSeen != 0 ? 1.0f : 0.0f;
    // At most 8 lights are taken. With 3, entries 0 to 2 are filled and get a direction w of 1,
    // while entries 3 to 7 are all zero.
    const uint64_t lights = std::min<uint64_t>(ground.lightCount, 8);
    for (uint64_t i = 0; i < 8; ++i) {
        const bool used = i < lights;
        for (int c = 0; c < 3; ++c) {
            block.groundDir[i][c] = used ? ground.directions[i][c] : 0.0f;
            block.groundColor[i][c] = used ? ground.colours[i][c] : 0.0f;
        }
        block.groundDir[i][3] = used ? 1.0f : 0.0f;
        block.groundColor[i][3] = 0.0f;
    }
}

// An empty replacement leaves WGSL's default, perspective-correct interpolation, which is the
// smooth variant.
std::string GXFixedFunctionSource(const bool flat)
{
    std::string text = kGXFixedFunctionShader;
    const std::string marker = "INTERP";
    const std::string replacement = flat ? "@interpolate(flat)" : "";
    // The search goes on behind the text just put in: 18 characters further for the flat variant,
    // at the same place when the marker was simply removed.
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + replacement.size()))
        text.replace(at, marker.size(), replacement);
    return text;
}
