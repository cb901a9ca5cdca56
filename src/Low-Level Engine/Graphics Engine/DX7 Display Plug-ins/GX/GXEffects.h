// The scene effects: the effect record that GXSetEffect switches, the sun light, and the scene:
// the run of perspective, depth-tested draws into one target during which every draw also writes
// its view-space depth and normal, and which is shaded when it ends (darkened by sun shadows and
// ambient occlusion, lightened by fire light, smoothed along edges).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

struct GXSurfaceData;
struct GXDeviceData;
struct GXPART;
struct GXMATRIX;
struct GXPartInstance;
struct GXPartGroup;

// Effect numbers.
constexpr unsigned kGXEffectAntiAliasing = 1;
constexpr unsigned kGXEffectOcclusion = 2;
constexpr unsigned kGXEffectPerPixelLighting = 3;
constexpr unsigned kGXEffectShadows = 4;
constexpr unsigned kGXEffectFireLight = 5;
constexpr unsigned kGXEffectGlowLights = 6;
constexpr unsigned kGXEffectTextureFiltering = 7;
constexpr unsigned kGXEffectShadeNow = 8;
constexpr unsigned kGXEffectReceiver = 9;
constexpr unsigned kGXEffectCastersOnly = 10;
constexpr unsigned kGXEffectDecal = 11;

// Effect 8's value that shades the whole scene; any other shades the receivers only.
constexpr unsigned long kGXShadeAll = 1;

struct GXEffectRecord
{
    uint64_t antiAliasing = 0;
    uint8_t occlusion = 0;
    uint8_t perPixelLighting = 0;
    uint8_t fireLight = 0;
    uint64_t shadows = 0;
    uint8_t glowLights = 1;
    uint8_t textureFiltering = 1;
    uint8_t receiver = 0;
    uint8_t castersOnly = 0;
    uint8_t decal = 0;
};

// The effects in force; tests change them through the record.
GXEffectRecord& GXGetEffects();

// Switches an effect: 0, or 0x80070057 for a number outside 1 to 11 (0 stands for "no effect"
// and is accepted without a change). Values are limited to the effect's range; a change of
// effects 1 to 5 ends the open scene and is logged, effect 7 always logs, effect 8 shades now.
unsigned long GXSetEffect(unsigned effect, unsigned long value);
// True for the effects 1 to 11.
bool GXEffectSupported(unsigned effect);

// The sun (or moon) light: the direction its light travels in world space, its brightness and
// the ambient brightness (0..1). 0x80070057 for a direction of no length (nothing changes).
struct GXSunLight
{
    float direction[3] = {0, 0, -1};
    float brightness = 0;
    float ambient = 0;
    bool moon = false;
    bool given = false;
};
unsigned long GXSetSunLight(float x, float y, float z, float brightness, float ambient, bool moon);
const GXSunLight& GXGetSunLight();

// Whether a draw into `target` belongs to the scene (opening, continuing or ending scenes).
bool GXSceneTakes(GXSurfaceData* target, bool perspective, GXSurfaceData* depth, bool depthTest,
                  bool depthWrite);
// The open scene's target (null when none is open) and its sample count.
GXSurfaceData* GXSceneTarget();
unsigned long GXSceneSamples();
bool GXSceneMultisampled();
// Begins the render pass of a scene draw (the core calls it for the scene's target).
void GXSceneBeginPass();
// Ends and shades the open scene.
void GXSceneEnd();
// Ends the scene when the surface is its target or the target's depth surface.
void GXSceneEndFor(GXSurfaceData* surface);
// Closes the scene without shading when the surface is its target or depth; releases the scene
// textures when it owns them.
void GXSceneForget(GXSurfaceData* surface);
// Effect 8: shades the open scene now (kGXShadeAll) or its receivers only.
void GXSceneShade(unsigned long value);

// The notes of the draw path: a depth-writing draw of the scene (vertices 36 bytes each, its
// indices when given), a glowing draw, a model part.
void GXSceneNote(const GXDeviceData& device, const uint8_t* vertices, unsigned long count,
                 const uint16_t* indices, unsigned long indexCount);
void GXSceneNoteGlow(const GXDeviceData& device, const uint8_t* vertices, unsigned long count);
// The receiver points of a batch's parts (the places of their instances in view space, those in
// the view), noted while the batch puts its instances in drawing order so that each is read
// while at hand: GXSceneOpenPoints makes room for `count` (false when the scene takes no points
// from the batch), GXSceneNotePoint notes one instance's place and GXSceneClosePoints keeps the
// points noted. Nothing else may note points in between.
struct GXScenePoints
{
    double view[4][3];
    double projection[4];
    float* point;
    const float* end;
};
bool GXSceneOpenPoints(const GXDeviceData& device, size_t count, GXScenePoints& points);
inline void GXSceneNotePoint(GXScenePoints& points, const float* const world)
{
    const double in[3] = {world[12], world[13], world[14]};
    const double(&m)[4][3] = points.view;
    const double* const projection = points.projection;
    double P[3];
    for (int c = 0; c < 3; ++c)
        P[c] = in[0] * m[0][c] + in[1] * m[1][c] + in[2] * m[2][c] + m[3][c];
    const double x = P[0] * projection[0] + P[2] * projection[2];
    const double y = P[1] * projection[1] + P[2] * projection[3];
    const double reach = 1.05 * P[2];
    if (P[2] >= 0.5 && P[2] <= 1000.0 && std::fabs(x) <= reach && std::fabs(y) <= reach &&
        points.point != points.end) {
        points.point[0] = static_cast<float>(P[0]);
        points.point[1] = static_cast<float>(P[1]);
        points.point[2] = static_cast<float>(P[2]);
        points.point += 3;
    }
}
void GXSceneClosePoints(const GXScenePoints& points);
// The parts of a batch in their drawing order, as `spans` stretches of parts sharing a group:
// stretch s holds the instances from spanEnds[s - 1] (0 for the first) up to spanEnds[s] and
// has the group spanGroups[s]. When the instances already lie in the instance ring from
// `ringInstance` on (the batch's own draw), the casters draw them from there; with
// kGXSceneCopyInstances the scene keeps a copy. Their receiver points are noted too unless
// `pointsNoted` (the batch noted them through GXSceneOpenPoints).
constexpr uint32_t kGXSceneCopyInstances = 0xFFFFFFFFu;
void GXSceneNoteParts(const GXDeviceData& device, const GXPartInstance* instances,
                      const GXPartGroup* spanGroups, const uint32_t* spanEnds, size_t spans,
                      uint32_t ringInstance, bool pointsNoted);
// Before the instance ring starts again: the casters' instances still in it are copied out.
void GXSceneKeepRingInstances();
// Forgets the part casters (the part pools were emptied).
void GXSceneForgetParts();

// Counters of the scene, for tests and the effects log.
struct GXSceneCounts
{
    uint64_t ended = 0;
    uint64_t shaded = 0;
    uint64_t darkened = 0;
    uint64_t lightened = 0;
    uint64_t smoothed = 0;
    uint64_t shadowsDrawn = 0;
    unsigned long casters = 0;
    unsigned long points = 0;
    unsigned long lights = 0;
};
const GXSceneCounts& GXGetSceneCounts();
// Whether a scene with a 3D viewport of this size is shaded in a target of this size (the view
// covers at least a fifth of it).
bool GXSceneViewShades(uint64_t viewWidth, uint64_t viewHeight, uint64_t targetWidth,
                       uint64_t targetHeight);
// Releases every GPU object of the scene (its textures, maps and pipelines); for tests.
void GXSceneReset();
// Releases every WebGPU object of the scene (its targets, maps, pipelines, layouts, samplers),
// which it makes again at its next use; the core's shut-down calls it.
void GXSceneRelease();
// The millisecond clock the fire light's smoothing reads; tests drive it (null: the platform's).
void GXSetSceneClock(uint64_t (*clock)());
