// Glow shapes, gathering into at most 32 lights, the lights' smoothing over a driven clock and
// a texture's mean colour.
#include "GXFormat.h"
#include "GXGlows.h"
#include "GXSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Every shape in these tests passes through this matrix, so a quad's own coordinates are also the
// coordinates in which the lights are checked.
const float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// A quad's four 36-byte vertices, half-sizes a and b along x and y, around (x, y, z).
std::vector<uint8_t> Quad(const float a, const float b, const float x = 0, const float y = 0,
                          const float z = 0)
{
    // Only the position, the first 12 bytes of each vertex, is filled in; the other 24 bytes stay
    // zero.
    std::vector<uint8_t> bytes(4 * 36, 0);
    const float corners[4][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    for (int i = 0; i < 4; ++i) {
        const float p[3] = {x + corners[i][0], y + corners[i][1], z};
        std::memcpy(bytes.data() + i * 36, p, sizeof p);
    }
    return bytes;
}

// The vertex count comes from the byte count, 144 / 36 = 4, so the buffer must hold whole 36-byte
// vertices.
GXGlowShape Shape(const std::vector<uint8_t>& quad)
{
    return GXShapeOfGlow(quad.data(), quad.size() / 36, kIdentity);
}

TEST(GXGlows, AQuadEightTimesAsLongAsWideIsALineLightAndFourTimesAPointLight)
{
    struct Case
    {
        float length, width;
        bool line;
    };
    const float white[3] = {1, 1, 1};
    // Quad takes half-sizes, hence the halving: length 8 and width 1 become 4 and 0.5. Each
    // accepted shape must land in exactly one of the two lists.
    for (const Case c : {Case{8, 1, true}, Case{4, 1, false}, Case{1, 1, false}}) {
        GXGlowNotes notes;
        ASSERT_TRUE(notes.Note(Shape(Quad(c.length / 2, c.width / 2)), white));
        EXPECT_EQ(notes.Lines().size(), c.line ? 1u : 0u) << c.length;
        EXPECT_EQ(notes.Glows().size(), c.line ? 0u : 1u) << c.length;
    }
}

TEST(GXGlows, ALineLightRunsAlongItsFarthestCornerShortenedByItsThickness)
{
    GXGlowNotes notes;
    const float colour[3] = {1, 0.5f, 0.25f};
    ASSERT_TRUE(notes.Note(Shape(Quad(4, 0.5f, 10, 20, 3)), colour));
    ASSERT_EQ(notes.Lines().size(), 1u);
    const GXLight& line = notes.Lines()[0];
    EXPECT_FLOAT_EQ(line.place[0], 10);
    EXPECT_FLOAT_EQ(line.place[1], 20);
    EXPECT_FLOAT_EQ(line.place[2], 3);
    // The distance from the centre to the corner (4, 0.5) is the root of 16 + 0.25, about 4.031.
    // The thickness u is how far the neighbouring corner (4, -0.5) lies from that diagonal: (4 *
    // 0.5 + 0.5 * 4) / t, about 0.992.
    const double t = std::sqrt(16.25);
    const double u = 4.0 / t;
    EXPECT_NEAR(line.size, u, 1e-5);
    // Comparing the length alone, about 4.031 - 0.992 = 3.039, leaves open which of the far
    // corners the line points to. The quad is flat in z, so x and y are enough.
    const double along = std::sqrt(line.along[0] * line.along[0] + line.along[1] * line.along[1]);
    EXPECT_NEAR(along, t - u, 1e-5);
    EXPECT_FLOAT_EQ(line.colour[1], 0.5f);
}

TEST(GXGlows, ABlackOrNearlyBlackGlowOrOneWithoutSizeAddsNoLight)
{
    GXGlowNotes notes;
    const float dark[3] = {0.005f, 0.005f, 0.005f};
    EXPECT_FALSE(notes.Note(Shape(Quad(1, 1)), dark));
    const float white[3] = {1, 1, 1};
    // All four corners fall on one point here, so the shape is refused although its colour is full
    // white.
    EXPECT_FALSE(notes.Note(Shape(Quad(0, 0)), white));
    EXPECT_TRUE(notes.Empty());
    EXPECT_TRUE(notes.Lights().empty());
}

TEST(GXGlows, FiresCloserThanTheirSpreadsTimesTheFactorMergeIntoOneLight)
{
    const float white[3] = {1, 1, 1};
    // Square quads of half-diagonal 1 have a spread of 1: with the factor 0.5 they merge
    // within 1.
    struct Case
    {
        float apart;
        size_t glows;
    };
    for (const Case c : {Case{0.9f, 1}, Case{1.5f, 2}}) {
        GXGlowNotes notes;
        notes.Note(Shape(Quad(0.70710678f, 0.70710678f)), white);
        notes.Note(Shape(Quad(0.70710678f, 0.70710678f, c.apart)), white);
        EXPECT_EQ(notes.Glows().size(), c.glows) << c.apart;
    }
    GXGlowNotes notes;
    notes.Note(Shape(Quad(0.70710678f, 0.70710678f)), white);
    notes.Note(Shape(Quad(0.70710678f, 0.70710678f, 0.5f)), white);
    ASSERT_EQ(notes.Glows().size(), 1u);
    // Two equal glows at x = 0 and 0.5 meet halfway, at 0.25. The spread must grow past 1 because
    // the merged light also covers the distance between them.
    EXPECT_NEAR(notes.Glows()[0].mean[0], 0.25f, 1e-6);
    EXPECT_GT(notes.Glows()[0].spread, 1.0f);
}

TEST(GXGlows, WithMoreThan32LightsTheMergeDistanceDoublesUntilTheyFitAndNoLightIsLost)
{
    GXGlowNotes notes;
    const float colour[3] = {0.5f, 0.25f, 0.125f};
    // Neighbours stand 3 apart, beyond the merge distance of 1, so noting alone keeps all 40.
    // Lights() then has to double the factor: 1 gives a distance of 2, still too short, and 2
    // gives 4, which reaches the neighbours.
    for (int i = 0; i < 40; ++i)
        notes.Note(Shape(Quad(0.70710678f, 0.70710678f, 3.0f * i)), colour);
    ASSERT_EQ(notes.Glows().size(), 40u);
    const std::vector<GXLight> lights = notes.Lights();
    EXPECT_LE(lights.size(), kGXMaxPassLights);
    EXPECT_GE(notes.Factor(), 2.0);
    // Merging must keep the sum of colour times size squared. Each glow brings 0.5 * 1 * 1, so 40
    // of them make 20 however they were grouped.
    double red = 0;
    for (const GXLight& light : lights)
        red += light.colour[0] * light.size * light.size;
    EXPECT_NEAR(red, 40 * 0.5, 1e-3);
}

TEST(GXGlows, APassKeepsTheEightBrightestLineLights)
{
    GXGlowNotes notes;
    // The reds run from 0.1 to 1.2 and the lines lie 10 apart. Keeping the brightest eight drops
    // 0.1 to 0.4, so the bound of 0.45 falls between the last one dropped and the first one kept.
    for (int i = 0; i < 12; ++i) {
        const float colour[3] = {0.1f * (i + 1), 0, 0};
        notes.Note(Shape(Quad(4, 0.5f, 0, 10.0f * i)), colour);
    }
    const std::vector<GXLight> lights = notes.Lights();
    ASSERT_EQ(lights.size(), kGXMaxPassLines);
    for (const GXLight& light : lights)
        EXPECT_GT(light.colour[0], 0.45f);
    EXPECT_TRUE(Brighter(lights[0], lights[1]));
}

// Fields other than red and size stay as GXLight makes them. The smoothing tests depend on this,
// since a light has to match the one remembered from the call before.
GXLight Light(const float red, const float size = 1)
{
    GXLight light;
    light.colour[0] = red;
    light.size = size;
    return light;
}

TEST(GXGlows, ALightThatDimsFollowsIn300MsOneThatBrightensIn30MsANewOneAtOnce)
{
    GXLightMemory memory;
    std::vector<GXLight> lights = {Light(1)};
    // Smooth rewrites the lights in place and takes the time in milliseconds, so the test drives
    // the clock itself without waiting.
    memory.Smooth(lights, 1000);
    EXPECT_FLOAT_EQ(lights[0].colour[0], 1.0f) << "a new light shines at full strength";
    lights = {Light(0.5f)};
    memory.Smooth(lights, 1100);
    // After 100 ms of a 300 ms fall, 1 - exp(-1/3) = 0.283 of the way to 0.5 is done, which leaves
    // about 0.858.
    EXPECT_NEAR(lights[0].colour[0], 1.0 - 0.5 * (1.0 - std::exp(-0.1 / 0.3)), 1e-5);
    const float dimmed = lights[0].colour[0];
    lights = {Light(1)};
    memory.Smooth(lights, 1200);
    // Brightening starts from the smoothed 0.858, not from the 0.5 last asked for. In 100 ms it
    // covers 0.964 of the remaining way and reaches about 0.995.
    EXPECT_NEAR(lights[0].colour[0], dimmed + (1.0 - dimmed) * (1.0 - std::exp(-0.1 / 0.03)), 1e-5);
}

TEST(GXGlows, ALightUnmatchedForMoreThan500MsIsForgottenAndComesBackAtFullStrength)
{
    GXLightMemory memory;
    std::vector<GXLight> lights = {Light(1)};
    memory.Smooth(lights, 1000);
    std::vector<GXLight> none;
    memory.Smooth(none, 1400);
    EXPECT_EQ(memory.Remembered().size(), 1u);
    // The age counts from the last match at 1000, not from the previous call at 1400: 501 ms is
    // just over the limit.
    memory.Smooth(none, 1501);
    EXPECT_TRUE(memory.Remembered().empty());
    lights = {Light(0.25f)};
    memory.Smooth(lights, 1600);
    EXPECT_FLOAT_EQ(lights[0].colour[0], 0.25f);
}

TEST(GXGlows, ALightsSizeFollowsIn100Ms)
{
    GXLightMemory memory;
    std::vector<GXLight> lights = {Light(1, 1)};
    memory.Smooth(lights, 1000);
    lights = {Light(1, 2)};
    memory.Smooth(lights, 1100);
    // One time constant covers 1 - exp(-1) = 0.632 of the step from 1 to 2, giving about 1.632.
    EXPECT_NEAR(lights[0].size, 1.0 + (1.0 - std::exp(-1.0)), 1e-5);
}

TEST(GXGlows, ATexturesMeanColourLeavesOutItsColourKeyAndIsKeptUntilItsPixelsChange)
{
    GXSurface* const surface = new GXSurface;
    GXSurfaceData& data = *surface->Data();
    data.width = 64;
    data.height = 64;
    data.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    data.format.Set(data.pixelFormat);
    ASSERT_TRUE(data.AllocateMemory());
    for (unsigned long y = 0; y < 64; ++y)
        for (unsigned long x = 0; x < 64; ++x)
            data.WritePixel(x, y, x < 32 ? 0xFF8000 : 0x0000FF);
    // The key is the blue of the right half, so only the orange left half counts. With blue
    // included, red would come out near 0.5.
    data.keyEnabled = true;
    data.colorKey = 0x0000FF;
    float colour[3];
    GXMeanColour(data, colour);
    EXPECT_NEAR(colour[0], 1.0f, 1e-6);
    EXPECT_NEAR(colour[1], 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(colour[2], 0.0f, 1e-6);
    // The cached colour stays while the pixels do not change.
    data.WritePixel(1, 1, 0);
    GXMeanColour(data, colour);
    EXPECT_NEAR(colour[0], 1.0f, 1e-6);
    // WritePixel alone does not renew the cached mean; this call does. The one black pixel then
    // pulls red only slightly below 1, so the check asks for no more than that.
    data.ForCPUWrite();
    GXMeanColour(data, colour);
    EXPECT_LT(colour[0], 1.0f);
    // Without a copy in memory the glow takes a quarter grey.
    GXSurfaceData bare;
    GXMeanColour(bare, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.25f);
    surface->Release();
}

} // namespace
