// The fire light's arithmetic apart from the GPU: a glowing draw becomes a line light (long and
// thin) or a blob gathered into the nearest glow; the glows merge until the pass's 32 lights
// hold them, and the lights are smoothed against those of earlier frames so that flickering
// fires do not make the light jump.
#pragma once

#include <cstdint>
#include <vector>

// A glow: the accumulated moments of the blobs merged into it.
struct GXGlow
{
    double weight = 0;
    double centre[3] = {};
    double second = 0;
    double colour[3] = {};
    float mean[3] = {};
    float spread = 0;
};

// A light of the pass: world place, size, colour and half of a line's length and direction
// (zero for a point light).
struct GXLight
{
    float place[3] = {};
    float size = 0;
    float colour[3] = {};
    float spare = 0;
    float along[3] = {};
    float spare2 = 0;
};

// A light remembered from earlier frames.
struct GXLitBefore
{
    float place[3] = {};
    float value[3] = {};
    float size = 0;
    float spare = 0;
    uint64_t time = 0;
};

// At most this many line lights are noted, and glows kept before they merge further.
constexpr unsigned long kGXMaxNotedLines = 128;
constexpr unsigned long kGXMaxNotedGlows = 128;
// A pass lights with at most this many line lights and lights in all.
constexpr unsigned long kGXMaxPassLines = 8;
constexpr unsigned long kGXMaxPassLights = 32;

// The shape of a glowing draw's vertices (positions 36 bytes apart) under the world matrix (row
// vectors, translation in the fourth row): the world centre, the half-length t to the farthest
// vertex, the thickness u across the line through it, and the world vector to that vertex.
struct GXGlowShape
{
    double centre[3] = {};
    double halfLength = 0;
    double thickness = 0;
    double farthest[3] = {};
};
GXGlowShape GXShapeOfGlow(const uint8_t* vertices, unsigned long count, const float world[4][4]);

struct GXSurfaceData;

// The mean colour of a texture as a glow's light (cached in the surface until its pixels
// change): about 32 x 32 texels of its copy in memory, leaving out those of the colour key;
// (0.25, 0.25, 0.25) without a current copy in a known format.
void GXMeanColour(GXSurfaceData& texture, float colour[3]);

// The glows and line lights of one scene.
class GXGlowNotes
{
public:
    // Notes a glow of a shape and a light colour; false when it is ignored (too dark, no size,
    // or a line light beyond the limit).
    bool Note(const GXGlowShape& shape, const float colour[3]);
    // Merges a blob into the nearest glow within (spreads) x factor, else adds it.
    void Gather(const GXGlow& blob, double factor);
    // Doubles the factor and gathers every glow again.
    void GatherFarther();
    // The pass's lights: at most 8 line lights (the brightest) and then the glows, merged
    // further until at most 32 lights remain.
    std::vector<GXLight> Lights();
    // Adds the other's glows and line lights (carried from an earlier shading).
    void Add(const GXGlowNotes& other);
    void Clear();
    bool Empty() const { return mGlows.empty() && mLines.empty(); }

    const std::vector<GXGlow>& Glows() const { return mGlows; }
    const std::vector<GXLight>& Lines() const { return mLines; }
    double Factor() const { return mFactor; }

private:
    std::vector<GXGlow> mGlows;
    std::vector<GXLight> mLines;
    double mFactor = 0.5;
};

// Whether line light a outshines b.
bool Brighter(const GXLight& a, const GXLight& b);

// The lights remembered across frames, against which each frame's lights are smoothed: a light
// that grows brighter follows in 0.03 s, one that dims in 0.3 s, its size in 0.1 s; a new light
// shines at once, and one unmatched for more than 500 ms is forgotten.
class GXLightMemory
{
public:
    void Smooth(std::vector<GXLight>& lights, uint64_t now);
    const std::vector<GXLitBefore>& Remembered() const { return mRemembered; }
    void Clear() { mRemembered.clear(); }

private:
    std::vector<GXLitBefore> mRemembered;
};
