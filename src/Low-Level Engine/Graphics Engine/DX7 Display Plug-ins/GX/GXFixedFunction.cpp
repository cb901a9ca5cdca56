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
    out[0] = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(word & 0xFF) / 255.0f;
    out[3] = static_cast<float>((word >> 24) & 0xFF) / 255.0f;
}

void Light(const GXLIGHT& light, const bool enabled, const GXMATRIX& view, GXUniformLight& out)
{
    Colour(light.diffuse, out.diffuse);
    Colour(light.specular, out.specular);
    Colour(light.ambient, out.ambient);
    const float* const p = light.position;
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
    for (int c = 0; c < 3; ++c)
        out.direction[c] = length > 0 ? static_cast<float>(direction[c] / length) : direction[c];
    out.attenuation[0] = light.attenuation0;
    out.attenuation[1] = light.attenuation1;
    out.attenuation[2] = light.attenuation2;
    out.attenuation[3] = light.range > 0 ? light.range : 3.4e38f;
    out.kind[0] = static_cast<uint32_t>(light.type);
    out.kind[1] = enabled ? 1 : 0;
}

} // namespace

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

void BuildUniform(const GXDeviceData& device, const GXSurfaceData* const texture,
                  GXFixedFunctionUniform& block)
{
    std::memset(&block, 0, sizeof block);
    const uint64_t* const rs = device.renderStates;
    const uint64_t* const ts = device.stageStates[0];
    const GXMATRIX& world = device.transforms[kGXTransformWorld];
    const GXMATRIX& view = device.transforms[kGXTransformView];
    const GXMATRIX wv = GXMultiply(world, view);
    const GXMATRIX wvp = GXMultiply(wv, device.transforms[kGXTransformProjection]);
    std::memcpy(block.wvp, wvp.m, sizeof block.wvp);
    std::memcpy(block.wv, wv.m, sizeof block.wv);

    const GXMATERIAL& material = device.material;
    Colour(material.diffuse, block.matDiffuse);
    Colour(material.ambient, block.matAmbient);
    Colour(material.specular, block.matSpecular);
    Colour(material.emissive, block.matEmissive);
    Word(rs[kGXRSAmbient], block.ambient);
    Word(rs[kGXRSFogColor], block.fogColor);
    block.fog[0] = GXStateFloat(rs[kGXRSFogStart]);
    block.fog[1] = GXStateFloat(rs[kGXRSFogEnd]);
    block.fog[2] = rs[kGXRSFogEnable] != 0 && rs[kGXRSFogVertexMode] == 3 ? 1.0f : 0.0f;
    block.fog[3] = material.power;

    const GXVIEWPORT& viewport = device.viewport;
    block.pixel[0] = viewport.width != 0 ? 1.0f / static_cast<float>(viewport.width) : 0.0f;
    block.pixel[1] = viewport.height != 0 ? 1.0f / static_cast<float>(viewport.height) : 0.0f;
    block.pixel[2] = static_cast<float>(rs[kGXRSAlphaRef] & 0xFF);
    block.pixel[3] = std::clamp(GXStateFloat(ts[kGXTSSMipBias]), -16.0f, 15.99f);
    block.uvLimit[0] = GXStateFloat(ts[kGXTSSMinU]);
    block.uvLimit[1] = GXStateFloat(ts[kGXTSSMinV]);
    block.uvLimit[2] = GXStateFloat(ts[kGXTSSMaxU]);
    block.uvLimit[3] = GXStateFloat(ts[kGXTSSMaxV]);

    const bool lighting = rs[kGXRSLighting] != 0;
    const bool colourVertex = rs[kGXRSColorVertex] != 0;
    block.mode[0] = lighting ? 1 : 0;
    block.mode[1] = colourVertex && rs[kGXRSDiffuseMaterialSource] == 1 ? 1 : 0;
    block.mode[2] = colourVertex && rs[kGXRSAmbientMaterialSource] == 1 ? 1 : 0;
    block.mode[3] = lighting && rs[kGXRSSpecularEnable] != 0 ? 1 : 0;
    block.stage[0] = static_cast<uint32_t>(ts[kGXTSSColorOp]);
    block.stage[1] = static_cast<uint32_t>(ts[kGXTSSColorArg1]);
    block.stage[2] = static_cast<uint32_t>(ts[kGXTSSColorArg2]);
    block.stage[3] = static_cast<uint32_t>(ts[kGXTSSAlphaOp]);
    block.stage2[0] = static_cast<uint32_t>(ts[kGXTSSAlphaArg1]);
    block.stage2[1] = static_cast<uint32_t>(ts[kGXTSSAlphaArg2]);
    if (rs[kGXRSAlphaTestEnable] != 0)
        block.stage2[2] = rs[kGXRSAlphaFunc] == 0 ? 8 : static_cast<uint32_t>(rs[kGXRSAlphaFunc]);
    if (texture != nullptr && rs[kGXRSColorKeyEnable] != 0) {
        const GXSurfaceData* const top = texture->topLevel != nullptr ? texture->topLevel : texture;
        block.stage2[3] = top->keyEnabled ? 1 : 0;
    }
    const GXEffectRecord& effects = GXGetEffects();
    block.fx[0] = effects.perPixelLighting != 0 && rs[kGXRSShadeMode] != 1 ? 1 : 0;
    block.fx[1] = effects.receiver != 0 && rs[kGXRSZWriteEnable] == 0 ? 1 : 0;
    block.fx[2] = effects.decal != 0 ? 1 : 0;

    for (int i = 0; i < 8; ++i)
        Light(device.lights[i], device.lightEnabled[i] != 0, view, block.lights[i]);

    const GXGROUNDSTATE& ground = device.ground;
    block.ground[0] = static_cast<float>(ground.mode);
    block.ground[1] = ground.time;
    block.ground[2] = ground.water;
    block.ground[3] = ground.seabed;
    std::memcpy(block.groundAmbient, ground.ambient, sizeof ground.ambient);
    block.groundAmbient[3] = ground.allSeen != 0 ? 1.0f : 0.0f;
    const uint64_t lights = std::min<uint64_t>(ground.lightCount, 8);
    for (uint64_t i = 0; i < lights; ++i) {
        std::memcpy(block.groundDir[i], ground.directions[i], sizeof ground.directions[i]);
        block.groundDir[i][3] = 1.0f;
        std::memcpy(block.groundColor[i], ground.colours[i], sizeof ground.colours[i]);
    }
}

std::string GXFixedFunctionSource(const bool flat)
{
    std::string text = kGXFixedFunctionShader;
    const std::string marker = "INTERP";
    const std::string replacement = flat ? "@interpolate(flat)" : "";
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + replacement.size()))
        text.replace(at, marker.size(), replacement);
    return text;
}
