// Glow shapes, gathering, the pass's lights and their smoothing over time.
#include "GXGlows.h"

#include "GXSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A model-space difference taken to world space (the world matrix without its translation).
void Turn(const float world[4][4], const double in[3], double out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = in[0] * world[0][c] + in[1] * world[1][c] + in[2] * world[2][c];
}

// Reads the three floats at the start of a 36-byte vertex. memcpy is used because the byte buffer
// promises no float alignment.
void Position(const uint8_t* const vertices, const unsigned long i, double out[3])
{
    float p[3];
    std::memcpy(p, vertices + i * 36, sizeof p);
    for (int c = 0; c < 3; ++c)
        out[c] = p[c];
}

// Vertex i's world-space difference from the centre.
void FromCentre(const uint8_t* const vertices, const unsigned long i, const double centre[3],
                const float world[4][4], double out[3])
{
    double p[3];
    Position(vertices, i, p);
    for (int c = 0; c < 3; ++c)
        p[c] -= centre[c];
    Turn(world, p, out);
}

// Derives mean and spread from the accumulated moments: the spread is the root of the weighted
// mean square minus the squared mean. A blob of half-length 2 at (3, 0, 0) has second / weight = 4
// + 9, so its spread is sqrt(13 - 9) = 2. The weight must not be zero. The floor of 1e-6 absorbs
// rounding below zero and keeps the spread at about 0.001 or more, so Lights can divide by its
// square.
void Settle(GXGlow& glow)
{
    double mean[3];
    for (int c = 0; c < 3; ++c)
        mean[c] = glow.centre[c] / glow.weight;
    const double spread = std::sqrt(std::max(glow.second / glow.weight - Dot(mean, mean), 1e-6));
    for (int c = 0; c < 3; ++c)
        glow.mean[c] = static_cast<float>(mean[c]);
    glow.spread = static_cast<float>(spread);
}

float Length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Weighs the colour sum by the light's extent, so a long dim line can outrank a short bright one.
// A colour sum of 1.5, size 2 and half-line of 6 give 1.5 * 2 * (2 + 6) = 24.
double Brightness(const GXLight& light)
{
    return (static_cast<double>(light.colour[0]) + light.colour[1] + light.colour[2]) * light.size *
           (light.size + Length(light.along));
}

} // namespace

// The work is done once per surface: glowNote marks glowColour as valid, and it has to be cleared
// when the pixels change or the old mean is returned.
void GXMeanColour(GXSurfaceData& texture, float colour[3])
{
    if (!texture.glowNote) {
        // The grey is stored first so that it remains when the texture cannot be sampled or when
        // every sampled texel has the key colour.
        texture.glowColour[0] = texture.glowColour[1] = texture.glowColour[2] = 0.25f;
        const GXFormat& format = texture.format;
        const bool known = (format.bitsPerPixel == 16 || format.bitsPerPixel == 32) &&
                           texture.pixelFormat.fourCC == 0;
        if (texture.cpuValid && texture.memory != nullptr && known && texture.width != 0 &&
            texture.height != 0) {
            // Starting half a step in centres the samples. A width of 256 gives step 8 and x = 4,
            // 12, ... 252, 32 samples; a width of 100 gives step 3 and 33 samples; below 64 every
            // texel is read.
            const uint64_t stepX = std::max<uint64_t>(texture.width / 32, 1);
            const uint64_t stepY = std::max<uint64_t>(texture.height / 32, 1);
            double sum[3] = {0, 0, 0};
            unsigned long counted = 0;
            for (uint64_t y = stepY / 2; y < texture.height; y += stepY)
                for (uint64_t x = stepX / 2; x < texture.width; x += stepX) {
                    const unsigned long value = texture.ReadPixel(x, y);
                    // The key is compared with the raw pixel, before conversion could make
                    // different raw values equal.
                    if (texture.keyEnabled && value == texture.colorKey)
                        continue;
                    unsigned char bgra[4];
                    format.ToBGRA(value, bgra);
                    sum[0] += bgra[2] / 255.0;
                    sum[1] += bgra[1] / 255.0;
                    sum[2] += bgra[0] / 255.0;
                    ++counted;
                }
            if (counted != 0)
                for (int c = 0; c < 3; ++c)
                    texture.glowColour[c] = static_cast<float>(sum[c] / counted);
        }
        // Set on the fallback path too, so a texture that could not be sampled keeps the grey
        // until the note is cleared.
        texture.glowNote = true;
    }
    for (int c = 0; c < 3; ++c)
        colour[c] = texture.glowColour[c];
}

// Takes the mean of the vertices in model space, then measures in world space, so scaling in the
// matrix counts. The first pass finds the farthest vertex and the second needs its direction to
// measure the width across it. With no vertices the shape stays all zero, and Note rejects it.
GXGlowShape GXShapeOfGlow(const uint8_t* const vertices, const unsigned long count,
                          const float world[4][4])
{
    GXGlowShape shape;
    if (count == 0)
        return shape;
    double centre[3] = {0, 0, 0};
    for (unsigned long i = 0; i < count; ++i) {
        double p[3];
        Position(vertices, i, p);
        for (int c = 0; c < 3; ++c)
            centre[c] += p[c];
    }
    for (int c = 0; c < 3; ++c)
        centre[c] /= static_cast<double>(count);
    // Starting below zero lets the first vertex set the direction even if it lies exactly on the
    // centre.
    double farthest = -1.0;
    double direction[3] = {0, 0, 0};
    for (unsigned long i = 0; i < count; ++i) {
        double d[3];
        FromCentre(vertices, i, centre, world, d);
        const double squared = Dot(d, d);
        if (squared > farthest) {
            farthest = squared;
            std::memcpy(direction, d, sizeof direction);
        }
    }
    shape.halfLength = std::sqrt(std::max(farthest, 0.0));
    std::memcpy(shape.farthest, direction, sizeof direction);
    double across = 0.0;
    // When all vertices coincide there is no direction to divide out, and the thickness stays 0.
    if (shape.halfLength > 0.0) {
        double unit[3];
        for (int c = 0; c < 3; ++c)
            unit[c] = direction[c] / shape.halfLength;
        for (unsigned long i = 0; i < count; ++i) {
            double d[3];
            FromCentre(vertices, i, centre, world, d);
            const double on = Dot(d, unit);
            // By Pythagoras, the squared length less the squared part along the axis is the
            // squared distance from the axis. For d = (3, 4, 0) and axis (1, 0, 0) this is 25 - 9
            // = 16, a distance of 4.
            across = std::max(across, Dot(d, d) - on * on);
        }
    }
    shape.thickness = std::sqrt(std::max(across, 0.0));
    // The centre is a point, so unlike the differences passed through Turn it also takes the
    // translation in the fourth row.
    for (int c = 0; c < 3; ++c)
        shape.centre[c] = centre[0] * world[0][c] + centre[1] * world[1][c] +
                          centre[2] * world[2][c] + world[3][c];
    return shape;
}

// Sorts a shape into line or blob and stores it. The test is written as !(t > 0.0) so that a NaN
// half-length is refused as well, which keeps zero and NaN weights out of Settle.
bool GXGlowNotes::Note(const GXGlowShape& shape, const float colour[3])
{
    const double t = shape.halfLength;
    const double u = shape.thickness;
    if (static_cast<double>(colour[0]) + colour[1] + colour[2] < 0.02 || !(t > 0.0))
        return false;
    // A shape counts as a line when it is more than three times as long as it is thick. One with
    // no thickness at all becomes a blob, since its line light would have size 0.
    if (u > 0.0 && t > 3.0 * u) {
        if (mLines.size() >= kGXMaxNotedLines)
            return false;
        GXLight line;
        for (int c = 0; c < 3; ++c) {
            line.place[c] = static_cast<float>(shape.centre[c]);
            line.colour[c] = colour[c];
            // The farthest vector has length t, so the result has length t - u. With t = 10 and u
            // = 2 the half-line is 8, and the light's size of 2 brings its reach back to 10.
            line.along[c] = static_cast<float>(shape.farthest[c] * (t - u) / t);
        }
        line.size = static_cast<float>(u);
        mLines.push_back(line);
        return true;
    }
    GXGlow blob;
    // Brightness times squared size is the weight, so large bright blobs pull a merged centre
    // towards themselves.
    blob.weight = (static_cast<double>(colour[0]) + colour[1] + colour[2]) * t * t;
    for (int c = 0; c < 3; ++c) {
        blob.centre[c] = blob.weight * shape.centre[c];
        blob.colour[c] = t * t * colour[c];
    }
    // The second moment is taken about the world origin, as sums about a common point can simply
    // be added. The t * t term makes Settle return t as the spread of a single blob.
    blob.second = blob.weight * (t * t + Dot(shape.centre, shape.centre));
    Gather(blob, mFactor);
    // One round need not bring the count under the limit if the glows lie far apart, but the
    // factor stays doubled, so later notes merge over a wider reach.
    if (mGlows.size() > kGXMaxNotedGlows)
        GatherFarther();
    return true;
}

void GXGlowNotes::Gather(const GXGlow& given, const double factor)
{
    // Works on a settled copy, because a blob fresh from Note has moments but no mean or spread
    // yet.
    GXGlow blob = given;
    Settle(blob);
    size_t best = mGlows.size();
    double bestDistance = 0.0;
    for (size_t i = 0; i < mGlows.size(); ++i) {
        const GXGlow& glow = mGlows[i];
        double d[3];
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<double>(glow.mean[c]) - blob.mean[c];
        const double distance = std::sqrt(Dot(d, d));
        // The reach grows with both spreads: two glows of spread 2 at factor 0.5 merge up to 2
        // units apart. On equal distances the earlier glow wins.
        const double within = (static_cast<double>(blob.spread) + glow.spread) * factor;
        if (distance <= within && (best == mGlows.size() || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best == mGlows.size()) {
        mGlows.push_back(blob);
        return;
    }
    GXGlow& glow = mGlows[best];
    // Moments add, so merging needs only sums and a new Settle. Two blobs of equal weight and
    // spread 2, placed 2 apart, become one of spread sqrt(4 + 1), about 2.24, since the gap
    // between them widens the result.
    glow.weight += blob.weight;
    glow.second += blob.second;
    for (int c = 0; c < 3; ++c) {
        glow.centre[c] += blob.centre[c];
        glow.colour[c] += blob.colour[c];
    }
    Settle(glow);
}

// The list is swapped out first because Gather rebuilds mGlows while the old glows are read. The
// doubled factor lasts until Clear.
void GXGlowNotes::GatherFarther()
{
    mFactor *= 2.0;
    std::vector<GXGlow> old;
    old.swap(mGlows);
    for (const GXGlow& glow : old)
        Gather(glow, mFactor);
}

// The comparison is strict, as stable_sort requires: two equally bright lines are not ordered
// before each other.
bool Brighter(const GXLight& a, const GXLight& b)
{
    return Brightness(a) > Brightness(b);
}

// Changes the notes as it goes: surplus lines are dropped for good and merged glows stay merged,
// so anything added afterwards meets the reduced lists.
std::vector<GXLight> GXGlowNotes::Lights()
{
    std::vector<GXLight> lights;
    if (Empty())
        return lights;
    if (mLines.size() > kGXMaxPassLines) {
        // A stable order keeps equally bright lines in the order they were noted.
        std::stable_sort(mLines.begin(), mLines.end(), Brighter);
        mLines.resize(kGXMaxPassLines);
    }
    // Lines fill at most 8 places by now, leaving at least 24 for glows. The floor on the spread
    // keeps every reach above zero, so repeated doubling eventually joins glows any finite
    // distance apart and the loop ends.
    while (!mGlows.empty() && mLines.size() + mGlows.size() > kGXMaxPassLights)
        GatherFarther();
    lights = mLines;
    for (const GXGlow& glow : mGlows) {
        GXLight light;
        const double spread = glow.spread;
        for (int c = 0; c < 3; ++c) {
            light.place[c] = glow.mean[c];
            // Colours were summed times squared size, so dividing by the squared spread gives a
            // lone blob its own colour back. Two blobs of colour 1 and size 2 merged to a squared
            // spread of 5 shine at (4 + 4) / 5 = 1.6.
            light.colour[c] = static_cast<float>(glow.colour[c] / (spread * spread));
        }
        light.size = glow.spread;
        lights.push_back(light);
    }
    return lights;
}

// The other's glows are gathered with this object's factor, and lines past the limit are dropped.
// The other must be a different object, because the loops append to lists that they would
// otherwise be reading.
void GXGlowNotes::Add(const GXGlowNotes& other)
{
    for (const GXLight& line : other.mLines)
        if (mLines.size() < kGXMaxNotedLines)
            mLines.push_back(line);
    for (const GXGlow& glow : other.mGlows)
        Gather(glow, mFactor);
    if (mGlows.size() > kGXMaxNotedGlows)
        GatherFarther();
}

void GXGlowNotes::Clear()
{
    mGlows.clear();
    mLines.clear();
    // The reach goes back to its start too, or a crowded scene would make the next one merge its
    // glows too eagerly.
    mFactor = 0.5;
}

// Pairs each light in turn with the nearest unclaimed remembered one and moves it from the old
// state towards the new, changing size and colour in place. What is remembered is colour times
// squared size, so the total output is eased rather than the colour alone.
void GXLightMemory::Smooth(std::vector<GXLight>& lights, const uint64_t now)
{
    mRemembered.erase(std::remove_if(mRemembered.begin(), mRemembered.end(),
                                     [now](const GXLitBefore& old) {
                                         // The first comparison guards the unsigned subtraction,
                                         // which would wrap to a huge age if the clock stood
                                         // behind the stored time.
                                         return now > old.time && now - old.time > 500;
                                     }),
                      mRemembered.end());
    // One flag per remembered light, kept in step with mRemembered, so that two lights of a frame
    // cannot claim the same one.
    std::vector<uint8_t> matched(mRemembered.size(), 0);
    for (GXLight& light : lights) {
        const float size = light.size;
        size_t best = mRemembered.size();
        float bestDistance = 0.0f;
        for (size_t i = 0; i < mRemembered.size(); ++i) {
            if (matched[i] != 0)
                continue;
            const GXLitBefore& old = mRemembered[i];
            const float d[3] = {light.place[0] - old.place[0], light.place[1] - old.place[1],
                                light.place[2] - old.place[2]};
            const float distance = Length(d);
            // The reach is the larger of the light's full extent and the old size, so a light may
            // move about its own length between frames and still be recognised.
            if (distance <= std::max(size + Length(light.along), old.size) &&
                (best == mRemembered.size() || distance < bestDistance)) {
                best = i;
                bestDistance = distance;
            }
        }
        // With no match the light is stored and left as it is, so it shines at full strength in
        // its first frame.
        if (best == mRemembered.size()) {
            GXLitBefore added;
            for (int c = 0; c < 3; ++c) {
                added.place[c] = light.place[c];
                added.value[c] = size * size * light.colour[c];
            }
            added.size = size;
            added.time = now;
            mRemembered.push_back(added);
            // Marked as taken at once, so a later light in this call cannot be smoothed against
            // one that is itself new.
            matched.push_back(1);
            continue;
        }
        GXLitBefore& old = mRemembered[best];
        // Age in seconds. At age 0 both exponentials are 1, so the light keeps its remembered size
        // and output.
        const double age = static_cast<double>(now > old.time ? now - old.time : 0) / 1000.0;
        // After one time constant about 63% of the gap is closed: from size 1 towards 2 with an
        // age of 0.1 s the result is about 1.63.
        const double smoothed = old.size + (size - old.size) * (1.0 - std::exp(-age / 0.1));
        for (int c = 0; c < 3; ++c) {
            const double target = static_cast<double>(size) * size * light.colour[c];
            const double before = old.value[c];
            // Rising and falling output use different constants. At an age of 0.03 s a rise covers
            // about 63% of its gap but a fall only about 10%, which hides brief dips.
            const double constant = target > before ? 0.03 : 0.3;
            const double value = before + (target - before) * (1.0 - std::exp(-age / constant));
            old.value[c] = static_cast<float>(value);
            // Dividing by the smoothed size, not the new one, keeps colour times squared size
            // equal to the eased output. A zero size would divide by zero, so it gives black.
            light.colour[c] =
                smoothed > 0.0 ? static_cast<float>(value / (smoothed * smoothed)) : 0.0f;
            // The place is not eased: the light stays where this frame put it, and the memory
            // follows so that the next match starts from there.
            old.place[c] = light.place[c];
        }
        light.size = static_cast<float>(smoothed);
        old.size = light.size;
        old.time = now;
        matched[best] = 1;
    }
}
