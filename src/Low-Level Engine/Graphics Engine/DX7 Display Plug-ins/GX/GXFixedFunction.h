// The fixed-function uniform block that the WGSL shaders read, built from a device's state, the
// part instance record, and the shader text with its smooth and flat variants.
#pragma once

#include "GXDevice.h"

#include <cstdint>
#include <string>

struct GXSurfaceData;

// One light as the shader reads it: seven vectors.
struct GXUniformLight
{
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float position[4];
    float direction[4];
    float attenuation[4];
    uint32_t kind[4];
};

// The block, 1520 bytes; matrices are row-vector matrices in row order, which the shader reads
// column by column, so that its matrix times a column vector is the row vector times the matrix.
struct GXFixedFunctionUniform
{
    float wvp[16];
    float wv[16];
    float matDiffuse[4];
    float matAmbient[4];
    float matSpecular[4];
    float matEmissive[4];
    float ambient[4];
    float fogColor[4];
    float fog[4];
    float pixel[4];
    float uvLimit[4];
    uint32_t mode[4];
    uint32_t stage[4];
    uint32_t stage2[4];
    uint32_t fx[4];
    GXUniformLight lights[8];
    float ground[4];
    float groundAmbient[4];
    float groundDir[8][4];
    float groundColor[8][4];
};
static_assert(sizeof(GXUniformLight) == 112, "a light is seven vectors");
static_assert(sizeof(GXFixedFunctionUniform) == 1520, "the uniform block is 1520 bytes");

// One part instance: its world matrix, colours and frames (first vertex of frame A and of
// frame B in the pool, the blend fraction's bits, 0).
struct GXPartInstance
{
    float world[16];
    float diffuse[4];
    float ambient[4];
    uint32_t frames[4];
};
static_assert(sizeof(GXPartInstance) == 112, "an instance record is 112 bytes");

// Fills the block from the device's state and stage 0's texture (null when none is bound).
void BuildUniform(const GXDeviceData& device, const GXSurfaceData* texture,
                  GXFixedFunctionUniform& block);

// The row-vector product a x b.
GXMATRIX GXMultiply(const GXMATRIX& a, const GXMATRIX& b);

// The shader's text and the variant compiled: "INTERP" removed, or made "@interpolate(flat)".
extern const char* const kGXFixedFunctionShader;
std::string GXFixedFunctionSource(bool flat);
