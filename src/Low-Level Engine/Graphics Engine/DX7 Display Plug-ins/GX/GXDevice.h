// The Direct3D-7-shaped drawing device of the GX layer: it holds all the fixed-function
// state a draw depends on (render target, viewport, transforms, render and texture-stage states,
// textures, material, lights and the ground state) and hands draws to the draw path, which turns
// the state into a uniform block and a pipeline. A `GXDevice` is a handle holding one pointer to
// its `GXDeviceData`, where the state and the reference count live. State numbering (render
// states, texture-stage states, transforms, primitive types and their values) is Direct3D 7's,
// except that texture-stage states 20 to 23 hold the sample-coordinate limits.
#pragma once

#include "GXResult.h"

#include <cstdint>

class GXSurface;
class GXVertexBuffer;
struct GXPIXELFORMAT;

// A 4 x 4 matrix in the row-vector convention: the translation in the fourth row.
struct GXMATRIX
{
    float m[4][4];
};

struct GXVIEWPORT
{
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    float minZ = 0;
    float maxZ = 1;
};

struct GXCOLORVALUE
{
    float r, g, b, a;
};

struct GXMATERIAL
{
    GXCOLORVALUE diffuse;
    GXCOLORVALUE ambient;
    GXCOLORVALUE specular;
    GXCOLORVALUE emissive;
    float power;
};

constexpr uint64_t kGXLightPoint = 1;
constexpr uint64_t kGXLightSpot = 2;
constexpr uint64_t kGXLightDirectional = 3;

// One light. Falloff, theta and phi are kept but not used: a spot light lights as a point light.
struct GXLIGHT
{
    uint64_t type;
    GXCOLORVALUE diffuse;
    GXCOLORVALUE specular;
    GXCOLORVALUE ambient;
    float position[3];
    float direction[3];
    float range;
    float falloff;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;
    float phi;
};

// The ground drawing's state: how terrain, water and the fog-of-war overlay are shaded.
struct GXGROUNDSTATE
{
    // 0 none, 1 terrain, 2 water, 3 the fog-of-war overlay.
    uint64_t mode;
    float ambient[3];
    uint64_t lightCount;
    float directions[8][3];
    float colours[8][3];
    float time;
    float water;
    float seabed;
    uint32_t allSeen;
};

struct GXRECT
{
    int64_t left, top, right, bottom;
};

struct GXDEVICEDESC;

// Render-state numbers read or set by the layer and the rasterizer above it.
constexpr unsigned kGXRSAntiAlias = 2;
constexpr unsigned kGXRSZEnable = 7;
constexpr unsigned kGXRSFillMode = 8;
constexpr unsigned kGXRSShadeMode = 9;
constexpr unsigned kGXRSZWriteEnable = 14;
constexpr unsigned kGXRSAlphaTestEnable = 15;
constexpr unsigned kGXRSSrcBlend = 19;
constexpr unsigned kGXRSDestBlend = 20;
constexpr unsigned kGXRSCullMode = 22;
constexpr unsigned kGXRSZFunc = 23;
constexpr unsigned kGXRSAlphaRef = 24;
constexpr unsigned kGXRSAlphaFunc = 25;
constexpr unsigned kGXRSDither = 26;
constexpr unsigned kGXRSAlphaBlendEnable = 27;
constexpr unsigned kGXRSFogEnable = 28;
constexpr unsigned kGXRSSpecularEnable = 29;
constexpr unsigned kGXRSFogColor = 34;
constexpr unsigned kGXRSFogStart = 36;
constexpr unsigned kGXRSFogEnd = 37;
constexpr unsigned kGXRSColorKeyEnable = 41;
constexpr unsigned kGXRSClipping = 136;
constexpr unsigned kGXRSLighting = 137;
constexpr unsigned kGXRSExtents = 138;
constexpr unsigned kGXRSAmbient = 139;
constexpr unsigned kGXRSFogVertexMode = 140;
constexpr unsigned kGXRSColorVertex = 141;
constexpr unsigned kGXRSLocalViewer = 142;
constexpr unsigned kGXRSNormalizeNormals = 143;
constexpr unsigned kGXRSDiffuseMaterialSource = 145;
constexpr unsigned kGXRSSpecularMaterialSource = 146;
constexpr unsigned kGXRSAmbientMaterialSource = 147;
constexpr unsigned kGXRSEmissiveMaterialSource = 148;
constexpr unsigned kGXRenderStateCount = 160;

// Texture-stage-state numbers.
constexpr unsigned kGXTSSColorOp = 1;
constexpr unsigned kGXTSSColorArg1 = 2;
constexpr unsigned kGXTSSColorArg2 = 3;
constexpr unsigned kGXTSSAlphaOp = 4;
constexpr unsigned kGXTSSAlphaArg1 = 5;
constexpr unsigned kGXTSSAlphaArg2 = 6;
constexpr unsigned kGXTSSTexCoordIndex = 11;
constexpr unsigned kGXTSSAddress = 12;
constexpr unsigned kGXTSSMagFilter = 16;
constexpr unsigned kGXTSSMinFilter = 17;
constexpr unsigned kGXTSSMipFilter = 18;
constexpr unsigned kGXTSSMipBias = 19;
constexpr unsigned kGXTSSMinU = 20;
constexpr unsigned kGXTSSMinV = 21;
constexpr unsigned kGXTSSMaxU = 22;
constexpr unsigned kGXTSSMaxV = 23;
constexpr unsigned kGXTextureStageStateCount = 24;

constexpr unsigned kGXTransformWorld = 1;
constexpr unsigned kGXTransformView = 2;
constexpr unsigned kGXTransformProjection = 3;

constexpr unsigned long kGXPointList = 1;
constexpr unsigned long kGXLineList = 2;
constexpr unsigned long kGXTriangleList = 4;

constexpr uint64_t kGXClearTarget = 1;
constexpr uint64_t kGXClearZBuffer = 2;

// One model part as the model drawing passes it: frames of 36-byte vertices (with an ARGB word)
// or 32-byte ones (position, normal, u, v), a triangle list and the part's transform and colours.
struct GXPART
{
    uint64_t hasColours;
    const void* frameA;
    const void* frameB;
    float blend;
    uint64_t vertexCount;
    const uint16_t* indices;
    uint64_t indexCount;
    float world[4][4];
    float diffuse[4];
    float ambient[4];
};

struct GXDeviceData
{
    uint64_t references = 1;
    GXSurface* renderTarget = nullptr;
    GXVIEWPORT viewport;
    // Indexed by transform kind; entry 0 is not used.
    GXMATRIX transforms[4];
    uint64_t renderStates[kGXRenderStateCount] = {};
    uint64_t stageStates[2][kGXTextureStageStateCount] = {};
    GXSurface* textures[2] = {nullptr, nullptr};
    GXMATERIAL material{};
    GXLIGHT lights[8]{};
    uint8_t lightEnabled[8] = {};
    GXGROUNDSTATE ground{};
    uint8_t uniformDirty = 1;
    uint64_t uniformOffset = 0;
    uint64_t uniformBuiltAt = 0;
    uint8_t effectsAtBuild[3] = {};
    uint64_t stateVersion = 0;
    // Set when the lights, their enabling or the view change: the uniform block's light records
    // are made again (they are kept from the last block built otherwise).
    mutable uint8_t lightsChanged = 1;
};

class GXDevice
{
public:
    // A device with the default state drawing into `target` (which it holds a reference on).
    explicit GXDevice(GXSurface* target);
    GXDevice(const GXDevice&) = delete;
    GXDevice& operator=(const GXDevice&) = delete;

    unsigned long AddRef();
    unsigned long Release();

    GXResult SetRenderTarget(GXSurface* surface);
    GXResult SetViewport(const GXVIEWPORT* viewport);
    GXResult GetViewport(GXVIEWPORT* viewport);
    GXResult SetTransform(unsigned kind, const GXMATRIX* matrix);
    GXResult GetTransform(unsigned kind, GXMATRIX* matrix);
    GXResult SetRenderState(unsigned number, uint64_t value);
    GXResult GetRenderState(unsigned number, uint64_t* value);
    GXResult SetTextureStageState(unsigned stage, unsigned number, uint64_t value);
    GXResult GetTextureStageState(unsigned stage, unsigned number, uint64_t* value);
    GXResult SetTexture(unsigned stage, GXSurface* surface);
    GXResult SetMaterial(const GXMATERIAL* material);
    GXResult GetMaterial(GXMATERIAL* material);
    GXResult SetLight(unsigned index, const GXLIGHT* light);
    GXResult GetLight(unsigned index, GXLIGHT* light);
    GXResult LightEnable(unsigned index, bool on);
    GXResult SetGroundState(const GXGROUNDSTATE* state);
    GXResult SetGroundVisibility(const uint8_t* bytes, unsigned long pitch, unsigned long rows,
                                 unsigned long firstRow, unsigned long rowCount);
    GXResult Clear(unsigned long count, const GXRECT* rectangles, uint64_t flags, uint32_t colour,
                   float z, uint32_t stencil);
    GXResult BeginScene();
    GXResult EndScene() { return kGXOK; }
    GXResult GetCaps(GXDEVICEDESC* description);
    GXResult EnumTextureFormats(long (*callback)(GXPIXELFORMAT* format, void* context),
                                void* context);
    GXResult ValidateDevice(unsigned long* passes);

    GXResult DrawPrimitiveVB(unsigned long type, GXVertexBuffer* buffer, unsigned long start,
                             unsigned long count, unsigned long flags);
    GXResult DrawIndexedPrimitiveVB(unsigned long type, GXVertexBuffer* buffer, unsigned long start,
                                    unsigned long count, const uint16_t* indices,
                                    unsigned long indexCount, unsigned long flags);
    GXResult DrawPart(const GXPART* part);

    GXDeviceData* Data() const { return mData; }

private:
    ~GXDevice() = default;
    // Ends this device's part batch, bumps the state version and marks the uniform dirty.
    void BatchEndingChange();

    GXDeviceData* mData;
};

// The float that a state word holds in its low 32 bits, and the word of a float.
float GXStateFloat(uint64_t value);
uint64_t GXFloatState(float value);

// The statistics and null-3D switches, read again at the next BeginScene; for tests.
void GXResetSceneSwitches();
// True while the null-3D switch suppresses the current scene.
bool GXSceneSuppressed();

// The statistics counters BeginScene reports.
struct GXStats
{
    unsigned long scenes, clears;
    unsigned long draws[3], primitives[3];
    unsigned long lit, textured, blended, fogged, depth;
    unsigned long parts, partDraws;
};
GXStats& GXGetStats();
