/*
 * Draws through PlatGraphics and PlatGUIFont into small native images and checks the device pixels
 * that result. Target couples an image of a given logical size and scale with its graphics; BoxOf
 * and ArtOf reduce its surface to a bounding box or to rows of text that can be compared. Logical
 * coordinates go in and device coordinates come out, so the expected values follow from the inputs
 * times the scale, rounded. Tests that create a font set the global GUI scale first.
 */
#include "PlatGraphics.h"

#include "FakePlat.h"
#include "PlatNativeImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A native image of that logical size at the scale, drawn through its PlatGraphics.
struct Target
{
    // Members are initialised in the order of their declaration, so mImage must stay ahead of
    // mGraphics, whose initialiser calls it.
    Target(const int w, const int h, const float scale)
        : mImage(new PlatNativeImage(nullptr, w, h, scale)),
          mGraphics(static_cast<PlatGraphics*>(mImage->GetGraphics()))
    {}
    SurfaceBase& Surface() const { return *mImage->GetSurface(); }
    uint32_t Pixel(const int x, const int y) const { return Surface().GetPixel(x, y); }

    SmartPtr<PlatNativeImage> mImage;
    PlatGraphics* mGraphics;
};

// The smallest rectangle holding every pixel that is not 0, and their count.
struct Box
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int count = 0;
    bool operator==(const Box& o) const
    {
        return x == o.x && y == o.y && w == o.w && h == o.h && count == o.count;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << " n" << b.count << ")";
}

// Widens four inclusive edges over the device pixels. The whole 32-bit word is tested, so
// 0xFF000000 counts as drawn while black written with alpha 0 does not; draw in another colour to
// be seen here.
Box BoxOf(const SurfaceBase& surface)
{
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1, count = 0;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            if (surface.GetPixel(x, y) != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                ++count;
            }
    // Without this return the untouched start values would go into the size instead of giving an
    // empty box.
    if (count == 0)
        return Box{};
    return Box{left, top, right - left + 1, bottom - top + 1, count};
}

std::vector<std::string> ArtOf(const SurfaceBase& surface)
{
    std::vector<std::string> rows;
    for (int y = 0; y < surface.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < surface.GetWidth(); ++x)
            row += surface.GetPixel(x, y) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A logical pixel n covers the device span from round(n * scale) up to, but not including,
// round((n + 1) * scale). At 1.5, pixel 1 runs from 2 to 3 and is one device pixel wide. A line
// includes both end points: 0 to 2 at 1.5 spans 0 to round(4.5) = 5 across and round(1.5) = 2
// down, 10 pixels. A 3x3 rectangle at 2 is 6x6 with a 2x2 hole, so 36 - 4 = 32.
TEST(PlatGraphics, HooksMapLogicalPixelsBySpansCentresAndThickness)
{
    struct Case
    {
        const char* name;
        float scale;
        std::function<void(PlatGraphics&)> draw;
        Box box;
    };
    const Case cases[] = {
        {"pixel at scale 1",
         1.0f,
         [](PlatGraphics& g) { g.SetPixelHook(3, 4, 0xFFFFFF); },
         {3, 4, 1, 1, 1}},
        {"pixel at scale 2 is a 2x2 block",
         2.0f,
         [](PlatGraphics& g) { g.SetPixelHook(3, 4, 0xFFFFFF); },
         {6, 8, 2, 2, 4}},
        {"pixel at scale 1.5 never vanishes",
         1.5f,
         [](PlatGraphics& g) { g.SetPixelHook(1, 1, 0xFFFFFF); },
         {2, 2, 1, 1, 1}},
        {"fill 1x1 at scale 2",
         2.0f,
         [](PlatGraphics& g) { g.FillRectHook(0, 0, 1, 1); },
         {0, 0, 2, 2, 4}},
        {"fill with negative sizes",
         1.0f,
         [](PlatGraphics& g) { g.FillRectHook(5, 5, -2, -3); },
         {3, 2, 2, 3, 6}},
        {"horizontal line at 1.5",
         1.5f,
         [](PlatGraphics& g) { g.DrawLineHook(0, 0, 2, 0); },
         {0, 0, 5, 2, 10}},
        {"vertical line at 2",
         2.0f,
         [](PlatGraphics& g) { g.DrawLineHook(1, 3, 1, 1); },
         {2, 2, 2, 6, 12}},
        {"rect moved back by its negative width",
         1.0f,
         [](PlatGraphics& g) { g.DrawRectHook(10, 10, -4, 3); },
         {6, 10, 4, 3, 10}},
        {"rect at 2 has outlines of 2",
         2.0f,
         [](PlatGraphics& g) { g.DrawRectHook(1, 1, 3, 3); },
         {2, 2, 6, 6, 32}},
        {"empty rect", 2.0f, [](PlatGraphics& g) { g.DrawRectHook(1, 1, 0, 3); }, {}},
        {"ellipse at 2 grows inwards",
         2.0f,
         [](PlatGraphics& g) { g.DrawEllipseHook(0, 0, 4, 4); },
         {0, 0, 8, 7, 32}},
        {"filled ellipse at 1.5",
         1.5f,
         [](PlatGraphics& g) { g.FillEllipseHook(0, 0, 2, 2); },
         {0, 0, 3, 3, 5}},
        {"arc at 2",
         2.0f,
         [](PlatGraphics& g) { g.DrawArcHook(0, 0, 4, 4, 0, 360); },
         {0, 0, 8, 7, 32}},
    };
    for (const Case& c : cases) {
        Target target(20, 20, c.scale);
        target.mGraphics->SetColor(0xFFFFFF);
        c.draw(*target.mGraphics);
        EXPECT_EQ(BoxOf(target.Surface()), c.box) << c.name;
    }
}

// The expected picture comes from the surface's own DrawLine, so the test does not fix how a slope
// is stepped, only where the two lines lie.
TEST(PlatGraphics, ADiagonalLineAtScale2IsTwoLinesBetweenThePixelCentres)
{
    Target target(10, 10, 2.0f);
    target.mGraphics->SetColor(0xFFFFFF);
    target.mGraphics->DrawLineHook(0, 0, 4, 2);
    const SmartPtr<SurfaceBase> expected = SurfaceBase::GetNewSurface(kSurfaceFormat32);
    expected->Create(20, 20);
    expected->SetColor(0);
    expected->FillRect(0, 0, 20, 20);
    expected->SetColor(0xFFFFFF);
    // Centres P(0) = 1, P(4) = 9, P(2) = 5; the line is mostly along x, so it is offset along y
    // by -1 and 0.
    expected->DrawLine(1, 0, 9, 4);
    expected->DrawLine(1, 1, 9, 5);
    EXPECT_EQ(ArtOf(target.Surface()), ArtOf(*expected));
}

TEST(PlatGraphics, APolygonFillsThePixelsWhoseCentresLieInsideAndAlwaysGetsItsOutline)
{
    Target target(8, 6, 1.0f);
    target.mGraphics->SetColor(0xFFFFFF);
    tagPOINT triangle[3] = {{0, 0}, {6, 0}, {0, 5}};
    target.mGraphics->FillPolygonHook(triangle, 3);
    const std::vector<std::string> golden = {"#######.", "#####...", "####....",
                                             "###.....", "##......", "#......."};
    EXPECT_EQ(ArtOf(target.Surface()), golden);

    Target line(4, 2, 1.0f);
    line.mGraphics->SetColor(0xFFFFFF);
    // The three points lie on one line and enclose no area, so the row of four pixels comes from
    // the outline alone.
    tagPOINT flat[3] = {{0, 1}, {3, 1}, {0, 1}};
    line.mGraphics->FillPolygonHook(flat, 3);
    EXPECT_EQ(ArtOf(line.Surface()), (std::vector<std::string>{"....", "####"}));
    line.mGraphics->FillPolygonHook(flat, 1);
}

// The two kinds of write differ in the top byte. A blend mixes the colour channels and leaves the
// destination's alpha: white at 128 over black gives 255 * 128 / 255 = 0x80 a channel under the
// old 0xFF. A plain fill replaces the word and clears the top byte, so 0x80123456 is stored as
// 0x00123456.
TEST(PlatGraphics, PrimitivesWriteAlphaZeroAndBlendsKeepEachPixelsAlpha)
{
    Target target(4, 1, 1.0f);
    target.Surface().SetColor(0xFF000000);
    target.Surface().FillRect(0, 0, 4, 1);
    target.mGraphics->SetColor(0xFFFFFF);
    target.mGraphics->FillRectBlendHook(0, 0, 1, 1, 128);
    target.mGraphics->FillRectBlendHook(1, 0, 1, 1, 255);
    target.mGraphics->FillRectBlendHook(2, 0, 1, 1, 0);
    target.mGraphics->FillRectBlendHook(3, 0, 0, 1, 255);
    EXPECT_EQ(target.Pixel(0, 0), 0xFF808080u);
    EXPECT_EQ(target.Pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target.Pixel(2, 0), 0xFF000000u);
    EXPECT_EQ(target.Pixel(3, 0), 0xFF000000u);
    target.mGraphics->SetColor(0x80123456);
    target.mGraphics->FillRectHook(3, 0, 1, 1);
    EXPECT_EQ(target.Pixel(3, 0), 0x00123456u);

    // At scale 2 the blend covers the device spans, cut to the surface clip.
    Target scaled(3, 3, 2.0f);
    scaled.mGraphics->SetColor(0xFFFFFF);
    scaled.mGraphics->PushClipRect(0, 0, 2, 2);
    scaled.mGraphics->FillRectBlendHook(1, 1, 5, 5, 255);
    // The clip ends at device 4 and the fill starts at device 2, leaving columns and rows 2 and 3.
    EXPECT_EQ(BoxOf(scaled.Surface()), (Box{2, 2, 2, 2, 4}));
}

TEST(PlatGraphics, GetPixelAnswersBlueGreenRedAtThePixelCentre)
{
    // Logical (1,2) at scale 2 covers columns 2 to 3 and rows 4 to 5, and (3,5) is read. Red and
    // blue are exchanged and the alpha byte is dropped.
    Target target(4, 4, 2.0f);
    target.Surface().SetPixel(3, 5, 0xFF112233);
    EXPECT_EQ(target.mGraphics->GetPixelHook(1, 2), 0x00332211u);
    Target flat(2, 2, 1.0f);
    flat.Surface().SetPixel(1, 1, 0x00112233);
    EXPECT_EQ(flat.mGraphics->GetPixelHook(1, 1), 0x00332211u);
    PlatGraphics detached;
    EXPECT_EQ(detached.GetPixelHook(0, 0), 0u);
    detached.FillRectHook(0, 0, 1, 1);
    EXPECT_EQ(detached.PrepareSurface(), nullptr);
}

TEST(PlatGraphics, ClipsMapToDeviceRectanglesWithinTheSurface)
{
    Target target(10, 10, 1.5f);
    // The image is 15x15 device pixels. Left is round(1.5) = 2 and the last column is round(4 *
    // 1.5) - 1 = 5, as the getters answer inclusive edges. The bottom would be round(31 * 1.5) - 1
    // = 46 and is cut to row 14, which leaves 4 * 13 = 52 pixels.
    target.mGraphics->PushClipRect(1, 1, 3, 30);
    SurfaceBase& s = target.Surface();
    EXPECT_EQ(s.GetClipLeft(), 2);
    EXPECT_EQ(s.GetClipTop(), 2);
    EXPECT_EQ(s.GetClipRight(), 5);
    EXPECT_EQ(s.GetClipBottom(), 14);
    target.mGraphics->SetColor(0xFFFFFF);
    target.mGraphics->FillRectHook(0, 0, 10, 10);
    EXPECT_EQ(BoxOf(s), (Box{2, 2, 4, 13, 52}));
    target.mGraphics->PopClipRect();
    EXPECT_EQ(s.GetClipRight(), 14);
}

// Points become whole pixels before the scale is applied: 10 points are 13.33, so 13, and 26 at
// scale 2, where rounding once at the end would give 27. Halves round up, as in 13 * 1.5 = 19.5 to
// 20. The sign is kept, and size 0 becomes 1 at scale 2.
TEST(PlatGUIFont, PixelHeightsFollowPointsAt96DotsAndTheScale)
{
    struct Case
    {
        int size;
        float scale;
        int pixels;
    };
    const Case cases[] = {{10, 1.0f, 13},   {10, 2.0f, 26}, {10, 1.5f, 20}, {8, 1.0f, 11},
                          {-10, 1.0f, -13}, {0, 1.0f, 0},   {0, 2.0f, 1},   {1, 0.5f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PlatGUIFontPixelHeight(c.size, c.scale), c.pixels) << c.size << " " << c.scale;
}

TEST(PlatGUIFont, MetricsAreLogicalAndASecondScaleIsCachedOnce)
{
    FakePlat plat;
    PlatGUISetScale(2.0f);
    SmartPtr<PlatGUIFont> font(new PlatGUIFont(nullptr, FontDescriptor("Box", 0, 15)));
    // 15 points are 20 pixels, 40 at scale 2: a box line of 50 with a descent of 10.
    EXPECT_EQ(plat.mBoxHeights, std::vector<int>{-40});
    EXPECT_EQ(font->GetHeight(), 25);
    EXPECT_EQ(font->GetDescent(), 5);
    EXPECT_EQ(font->GetAscent(), 20);
    EXPECT_EQ(font->GetStringWidth(GUIString("abc"), 0, 3), 30);
    EXPECT_EQ(font->GetStringWidth(GUIString("abc"), 1, 200), 20);
    EXPECT_EQ(font->GetCharacterWidth(L'\u4E2D'), 10);
    EXPECT_EQ(font->GetFontAt(2.0f), font->GetFontAt(2.0f));
    // mBoxHeights gains an entry for each font made. Scale 2 is the main font and adds none; 1.5
    // adds -30 once, and the repeated request returns the same pointer.
    PlatFont* const second = font->GetFontAt(1.5f);
    EXPECT_EQ(font->GetFontAt(1.5f), second);
    EXPECT_EQ(plat.mBoxHeights, (std::vector<int>{-40, -30}));
    // There is one second slot, so asking for 3.0 takes it over from 1.5.
    font->GetFontAt(3.0f);
    EXPECT_EQ(font->GetSecondScale(), 3.0f);
    // A change of the GUI scale re-makes the main font on the next call.
    PlatGUISetScale(1.0f);
    EXPECT_EQ(font->GetHeight(), 25);
    EXPECT_EQ(font->GetMainScale(), 1.0f);
    EXPECT_EQ(plat.mBoxHeights, (std::vector<int>{-40, -30, -60, -20}));
}

TEST(PlatGUIFont, TextIsDrawnOpaqueAtTheScaledPositionAndUnderlinedBelowTheDescent)
{
    FakePlat plat;
    PlatGUISetScale(1.0f);
    Target target(40, 40, 2.0f);
    SmartPtr<PlatGUIFont> font(new PlatGUIFont(nullptr, FontDescriptor("Box", kFontUnderline, 15)));
    target.mGraphics->SetFont(font.get());
    target.mGraphics->SetColor(0x102030);
    target.mGraphics->Translate(1, 1);
    target.mGraphics->DrawString(GUIString("ab"), 1, 2);
    // At scale 2 the box font is 40 pixels high (the second font) and 20 wide a character,
    // from (4, 6).
    EXPECT_EQ(target.Pixel(4, 6), 0xFF102030u);
    EXPECT_EQ(target.Pixel(43, 55), 0xFF102030u);
    EXPECT_EQ(target.Pixel(44, 6), 0u);
    // Descent 5: the underline lies at y + height - 3 = 3 + 22, across the logical width 20.
    EXPECT_EQ(target.Pixel(4, 50), 0x00102030u);
    EXPECT_EQ(target.Pixel(4, 60), 0u);
    // The underline includes both ends, so it reaches logical 2 + 20 = 22, one pixel past the
    // text, and is two device rows thick, 50 and 51. Its alpha is 0, unlike the text's, which
    // shows that it is drawn over the glyphs.
    EXPECT_EQ(target.Pixel(2 * 22 + 1, 50), 0x00102030u);
    EXPECT_EQ(target.Pixel(2 * 22 + 1, 52), 0u);

    // Nothing without a context or with an empty clip.
    font->DrawString(nullptr, GUIString("ab"), 0, 2, 0, 0);
    Target clipped(4, 4, 1.0f);
    clipped.mGraphics->SetFont(font.get());
    clipped.mGraphics->PushClipRect(10, 10, 2, 2);
    clipped.mGraphics->DrawString(GUIString("ab"), 0, 0);
    EXPECT_EQ(BoxOf(clipped.Surface()), Box{});
}

TEST(PlatGUIFont, TheRealFacesMeasureAndTahomaIsArial)
{
    // There is no FakePlat here, so sizes are given lower bounds instead of exact values, and only
    // the two faces are compared for equality.
    PlatGUISetScale(1.0f);
    SmartPtr<PlatGUIFont> tahoma(new PlatGUIFont(nullptr, FontDescriptor("Tahoma", 0, 10)));
    SmartPtr<PlatGUIFont> arial(new PlatGUIFont(nullptr, FontDescriptor("Arial", 0, 10)));
    EXPECT_GT(arial->GetHeight(), 10);
    EXPECT_EQ(tahoma->GetHeight(), arial->GetHeight());
    EXPECT_EQ(tahoma->GetStringWidth(GUIString("Lobby"), 0, 5),
              arial->GetStringWidth(GUIString("Lobby"), 0, 5));
    EXPECT_GT(arial->GetStringWidth(GUIString("Lobby"), 0, 5), 20);
    Target target(60, 20, 1.0f);
    target.mGraphics->SetFont(arial.get());
    target.mGraphics->SetColor(0xFFFFFF);
    target.mGraphics->DrawString(GUIString("Lobby"), 0, 0);
    const Box drawn = BoxOf(target.Surface());
    EXPECT_GT(drawn.count, 20);
    uint32_t alpha = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            alpha = std::max(alpha, target.Pixel(x, y) >> 24);
    EXPECT_EQ(alpha, 0xFFu);
}

TEST(PlatGUIToText, ConvertsThroughThePlatformCodePage)
{
    FakePlat plat;
    EXPECT_EQ(PlatGUIToText(nullptr, 3), "");
    EXPECT_EQ(PlatGUIToText(L"ab", 0), "");
    EXPECT_EQ(PlatGUIToText(L"a\u00E9\u4E2D", 3), "a\xE9?");
}

} // namespace
} // namespace QORAPI
