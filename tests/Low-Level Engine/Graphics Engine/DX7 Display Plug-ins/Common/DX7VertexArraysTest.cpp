// The back end's vertex and polygon arrays: the coloured vertex's packing (channels held to
// 0..255, rounded to even), the standard vertex's fixed colour, copies and 16-bit indices.
#include <gtest/gtest.h>

#include "DX7Rasterizer.h"
#include "DX7VertexArrays.h"
#include "GEText.h"

// An opacity of 0.5 gives 0.5 * 255 = 127.5, which rounds to 128, or 0x80, in the top byte; red,
// green and blue follow below it, so the first case packs to 0x80FF0080.
TEST(DX7VertexArrays, ChannelsArePackedHeldToTheirByte)
{
    struct Case
    {
        GEColor colour;
        float opacity;
        uint32_t expected;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.5f}, 0.5f, 0x80FF0080},
        // Outside 0..1 a channel stays in its own byte.
        {{1.5f, -0.2f, 2.0f}, 1.7f, 0xFFFF00FF},
        {{0.0f, 3.0f, 0.0f}, -1.0f, 0x0000FF00},
    };
    for (const Case& c : cases) {
        DX7StdColorVertexArray array(1);
        array.SetVertex(c.colour, GE3DPoint(), GEVector(0.0f, 0.0f, -1.0f), GETextureCoordinate(),
                        c.opacity, 0);
        EXPECT_EQ(array.GetVertices()[0].color, c.expected);
    }
}

TEST(DX7VertexArrays, SettingOpacityKeepsTheColourAndRoundsToEven)
{
    DX7StdColorVertexArray array(1);
    array.SetVertex(GEColor{0.2f, 0.4f, 0.6f}, GE3DPoint(), GEVector(), GETextureCoordinate(), 1.0f,
                    0);
    const uint32_t colour = array.GetVertices()[0].color & 0xFFFFFF;
    array.SetOpacity(0.5f, 0);
    EXPECT_EQ(array.GetVertices()[0].color >> 24, 128u);
    EXPECT_EQ(array.GetVertices()[0].color & 0xFFFFFF, colour);
    // The alpha byte outlives a change of colour: 0x80 from SetOpacity stays on top, while red 2.0
    // is held to 0xFF.
    array.SetColor(GEColor{2.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(array.GetVertices()[0].color, 0x80FF0000u);
}

// Both setters can be called but change nothing, so the getters still answer 1.0. This vertex
// takes 32 bytes, 4 fewer than the 36 of the coloured one.
TEST(DX7VertexArrays, TheStandardVertexIsAlwaysOpaqueWhite)
{
    DX7StandardVertexArray array(2);
    array.SetColor(GEColor{0.1f, 0.2f, 0.3f}, 1);
    array.SetOpacity(0.25f, 1);
    GEColor colour;
    array.GetColor(colour, 1);
    EXPECT_EQ(colour.red, 1.0f);
    EXPECT_EQ(colour.green, 1.0f);
    EXPECT_EQ(colour.blue, 1.0f);
    EXPECT_EQ(array.GetOpacity(1), 1.0f);
    EXPECT_EQ(array.SizeOf(), 2u * 32 + 8);
}

TEST(DX7VertexArrays, ACopyTakesTheShorterCount)
{
    DX7StdColorVertexArray longer(10);
    DX7StdColorVertexArray shorter(4);
    for (unsigned long index = 0; index < 4; ++index)
        shorter.SetPoint(GE3DPoint(static_cast<float>(index + 1), 0.0f, 0.0f), index);
    // Marks the first point past the shorter array's four. CopyFrom may write indices 0 to 3 only,
    // so x at index 3 becomes 4.0 and this 99.0 survives.
    longer.SetPoint(GE3DPoint(99.0f, 0.0f, 0.0f), 4);
    longer.CopyFrom(shorter);
    GE3DPoint point;
    longer.GetPoint(point, 3);
    EXPECT_EQ(point.x, 4.0f);
    longer.GetPoint(point, 4);
    EXPECT_EQ(point.x, 99.0f);
    EXPECT_EQ(longer.SizeOf(), 10u * 36 + 8);
}

TEST(DX7VertexArrays, PolygonIndicesKeepTheirLowSixteenBits)
{
    DX7PolygonArray polygons(2);
    // Only 70000 - 65536 = 4464 fits in 16 bits. Filling polygon 0 afterwards must leave this
    // index of polygon 1 alone.
    polygons.SetVertexIndex1(1, 70000);
    polygons.SetVertexIndices(0, 1, 2, 3);
    EXPECT_EQ(polygons.GetVertexIndex1(1), 4464u);
    EXPECT_EQ(polygons.GetVertexIndex3(0), 3u);
    EXPECT_EQ(polygons.GetSize(), 2u);
    EXPECT_EQ(polygons.SizeOf(), 6u * 2 + 12);
}

TEST(DX7TextBox, AlignmentsAndTheBoxAroundAText)
{
    struct Case
    {
        unsigned long alignment;
        long start;
    };
    const Case cases[] = {{kGETextLeft, 100}, {kGETextCentred, 80}, {kGETextRight, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(DX7TextStart(100, c.alignment, 40), c.start) << c.alignment;
    // Half of an odd width drops its fraction before it is subtracted: 41 / 2 = 20, so the start
    // is 80, as for width 40.
    EXPECT_EQ(DX7TextStart(100, kGETextCentred, 41), 80);

    // The box reaches 8 past the text at the left and right, 2 above and 3 below: right is 60 + 40
    // + 8 = 108, bottom 30 + 12 + 3 = 45.
    const tagRECT box = DX7TextBox(60, 30, 40, 12, nullptr);
    EXPECT_EQ(box.left, 52);
    EXPECT_EQ(box.top, 28);
    EXPECT_EQ(box.right, 108);
    EXPECT_EQ(box.bottom, 45);
    const tagRECT clip{55, 0, 100, 40};
    // The clip limits each edge separately; top stays 28 because it already lies inside.
    const tagRECT clipped = DX7TextBox(60, 30, 40, 12, &clip);
    EXPECT_EQ(clipped.left, 55);
    EXPECT_EQ(clipped.top, 28);
    EXPECT_EQ(clipped.right, 100);
    EXPECT_EQ(clipped.bottom, 40);
}
