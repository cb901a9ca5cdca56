/*
 * Checks the drawing surface pixel by pixel in its 32-bit form and both 16-bit forms. The fixture
 * makes a black surface with white as the current colour; a test draws or copies on it, and the
 * result is turned into rows of characters and compared with a golden picture. Clipping is tested
 * along with the drawing, by shapes that reach past the edge and by clip rectangles. The last
 * tests cover row sizes, duplicates, colour conversion, the default format and the octant end
 * points used on their own.
 */
#include "Surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Art = std::vector<std::string>;

// The surface as rows of '#' (any pixel not 0) and '.' (0).
Art ArtOf(const SurfaceBase& surface)
{
    Art rows;
    for (int y = 0; y < surface.GetHeight(); ++y) {
        std::string row;
        // Any value but 0 counts as set, because white is stored as a different word in each
        // format.
        for (int x = 0; x < surface.GetWidth(); ++x)
            row += surface.GetPixel(x, y) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Every primitive runs on the 32-bit surface and on both 16-bit forms.
class SurfaceTest : public testing::TestWithParam<SurfaceFormat>
{
protected:
    SmartPtr<SurfaceBase> Make(const int w, const int h) const
    {
        SmartPtr<SurfaceBase> surface = SurfaceBase::GetNewSurface(GetParam());
        surface->Create(w, h);
        // The drawing calls use the current colour, so the surface is cleared with 0 first and the
        // colour is then switched to white for the test. The clearing also means that nothing
        // depends on what Create leaves in the pixels.
        surface->SetColor(0);
        surface->FillRect(0, 0, w, h);
        surface->SetColor(0xFFFFFF);
        return surface;
    }
};

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceTest,
                         testing::Values(kSurfaceFormat32, kSurfaceFormat555, kSurfaceFormat565),
                         [](const testing::TestParamInfo<SurfaceFormat>& info) {
                             // GoogleTest allows letters, digits and underscores in these names
                             // and needs them to be unique. The last branch takes whatever is not
                             // one of the first two, so a fourth format would need a branch of its
                             // own.
                             return std::string(info.param == kSurfaceFormat32    ? "Bits32"
                                                : info.param == kSurfaceFormat555 ? "Bits555"
                                                                                  : "Bits565");
                         });

// Line ends are inclusive, while rectangles, ellipses and arcs take a position and a size: 7 by 5
// at 1, 1 covers columns 1 to 7 and rows 1 to 5. Arcs take a start angle and a sweep in degrees,
// with 0 at the right and counting up through 90 at the top. From 90 with a sweep of 180 gives the
// left half.
TEST_P(SurfaceTest, PrimitivesMatchTheirGoldens)
{
    struct Case
    {
        const char* name;
        int w;
        int h;
        // The case draws on a new surface with the default clip, so a case that sets its own clip
        // cannot affect the next.
        std::function<void(SurfaceBase&)> draw;
        Art golden;
    };
    // From 0,0 to 3,1 the error grows by 1 per column and reaches the major length 3 at the last
    // step, so three pixels stay on the first row. Drawn the other way round the long run is on
    // the other row. A clipped line keeps the pixels of the full walk: from -3,-1 to 9,5 it drops
    // a row every two columns and so enters at column 0 on row 0.
    const Case cases[] = {
        // The minor step comes only when the error reaches the major length.
        {"line 0,0-3,1", 4, 2, [](SurfaceBase& s) { s.DrawLine(0, 0, 3, 1); }, {"###.", "...#"}},
        {"line back and up",
         4,
         2,
         [](SurfaceBase& s) { s.DrawLine(3, 1, 0, 0); },
         {"#...", ".###"}},
        {"steep line",
         2,
         4,
         [](SurfaceBase& s) { s.DrawLine(0, 0, 1, 3); },
         {"#.", "#.", "#.", ".#"}},
        {"line partly outside",
         8,
         6,
         [](SurfaceBase& s) { s.DrawLine(-3, -1, 9, 5); },
         {"#.......", ".##.....", "...##...", ".....##.", ".......#", "........"}},
        {"line wholly outside",
         4,
         2,
         [](SurfaceBase& s) { s.DrawLine(-5, -1, -1, -3); },
         {"....", "...."}},
        {"horizontal line either way",
         5,
         1,
         [](SurfaceBase& s) { s.DrawHorzLine(3, -2, 0); },
         {"####."}},
        {"rect",
         5,
         4,
         [](SurfaceBase& s) { s.DrawRect(0, 0, 5, 4); },
         {"#####", "#...#", "#...#", "#####"}},
        {"rect one column",
         3,
         3,
         [](SurfaceBase& s) { s.DrawRect(1, 0, 1, 3); },
         {".#.", ".#.", ".#."}},
        {"rect one row", 3, 2, [](SurfaceBase& s) { s.DrawRect(0, 1, 3, 1); }, {"...", "###"}},
        {"empty rect", 3, 2, [](SurfaceBase& s) { s.DrawRect(0, 0, 0, 2); }, {"...", "..."}},
        {"fill partly outside",
         4,
         3,
         [](SurfaceBase& s) { s.FillRect(-2, 1, 4, 5); },
         {"....", "##..", "##.."}},
        {"circle r0", 3, 3, [](SurfaceBase& s) { s.DrawCircle(1, 1, 0); }, {"...", ".#.", "..."}},
        {"disc r0", 3, 3, [](SurfaceBase& s) { s.FillCircle(1, 1, 0); }, {"...", "...", "..."}},
        {"circle r1", 3, 3, [](SurfaceBase& s) { s.DrawCircle(1, 1, 1); }, {".#.", "#.#", ".#."}},
        {"disc r1", 3, 3, [](SurfaceBase& s) { s.FillCircle(1, 1, 1); }, {".#.", "###", ".#."}},
        {"circle r2",
         5,
         5,
         [](SurfaceBase& s) { s.DrawCircle(2, 2, 2); },
         {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"disc r2",
         5,
         5,
         [](SurfaceBase& s) { s.FillCircle(2, 2, 2); },
         {".###.", "#####", "#####", "#####", ".###."}},
        {"circle r3",
         7,
         7,
         [](SurfaceBase& s) { s.DrawCircle(3, 3, 3); },
         {".#####.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".#####."}},
        {"disc r3",
         7,
         7,
         [](SurfaceBase& s) { s.FillCircle(3, 3, 3); },
         {".#####.", "#######", "#######", "#######", "#######", "#######", ".#####."}},
        {"circle r4",
         9,
         9,
         [](SurfaceBase& s) { s.DrawCircle(4, 4, 4); },
         {"..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
          ".#.....#.", "..#####.."}},
        // Every row of a disc is filled, the rows where x meets y included.
        {"disc r4",
         9,
         9,
         [](SurfaceBase& s) { s.FillCircle(4, 4, 4); },
         {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########",
          ".#######.", "..#####.."}},
        {"negative radius",
         3,
         3,
         [](SurfaceBase& s) { s.DrawCircle(1, 1, -1); },
         {"...", "...", "..."}},
        {"disc partly clipped",
         6,
         6,
         [](SurfaceBase& s) {
             // The rectangle is a position and a size, cut to the surface: columns 2 to 5 and rows
             // 1 to 3 remain.
             s.SetClipRect(2, 1, 10, 3);
             // The disc reaches from -1 to 5 both ways, so it is cut by the surface on two sides
             // and by the clip on the others. Its rows 1 to 3 have full width and fill the clip
             // completely.
             s.FillCircle(2, 2, 3);
         },
         {"......", "..####", "..####", "..####", "......", "......"}},
        {"ellipse 7x5",
         9,
         7,
         [](SurfaceBase& s) { s.DrawEllipse(1, 1, 7, 5); },
         {".........", "..#####..", ".#.....#.", ".#.....#.", ".#.....#.", "..#####..",
          "........."}},
        {"filled ellipse 7x5",
         9,
         7,
         [](SurfaceBase& s) { s.FillEllipse(1, 1, 7, 5); },
         {".........", "..#####..", ".#######.", ".#######.", ".#######.", "..#####..",
          "........."}},
        // Even sizes put the centre between pixels; the points truncate toward zero.
        {"ellipse 6x4",
         8,
         5,
         [](SurfaceBase& s) { s.DrawEllipse(1, 1, 6, 4); },
         {"........", "..####..", ".#....#.", "..####..", "........"}},
        {"empty ellipse",
         3,
         3,
         [](SurfaceBase& s) { s.DrawEllipse(0, 0, 3, 0); },
         {"...", "...", "..."}},
        {"arc 90 to 270",
         9,
         9,
         [](SurfaceBase& s) { s.DrawArc(0, 0, 9, 9, 90, 180); },
         {"...##....", ".##......", ".#.......", "#........", "#........", "#........", ".#.......",
          ".##......", "...##...."}},
        // A negative start counts from 360: -30 is 330, and the arc wraps through 0.
        {"arc from -30",
         9,
         9,
         [](SurfaceBase& s) { s.DrawArc(0, 0, 9, 9, -30, 120); },
         {".....#...", "......##.", ".......#.", "........#", "........#", "........#", ".......#.",
          ".........", "........."}},
        {"arc 200 to 245",
         9,
         9,
         [](SurfaceBase& s) { s.DrawArc(0, 0, 9, 9, 200, 45); },
         {".........", ".........", ".........", ".........", ".........", ".........", ".#.......",
          ".##......", "........."}},
    };
    // The failure message names the case, and the parameter in the test's name gives the format.
    for (const Case& c : cases) {
        const SmartPtr<SurfaceBase> surface = Make(c.w, c.h);
        c.draw(*surface);
        EXPECT_EQ(ArtOf(*surface), c.golden) << c.name;
    }
}

// A sweep of 360 ends at the angle where it began and must still give the whole outline, not an
// empty arc. A start of -30 has to match 330 pixel for pixel. The box starts at column 1, so a
// lost offset would show as well.
TEST_P(SurfaceTest, ArcsOfAFullTurnAndFromMinus30AreTheirEquivalents)
{
    const SmartPtr<SurfaceBase> full = Make(11, 9);
    full->DrawArc(1, 0, 9, 9, 0, 360);
    const SmartPtr<SurfaceBase> ellipse = Make(11, 9);
    ellipse->DrawEllipse(1, 0, 9, 9);
    EXPECT_EQ(ArtOf(*full), ArtOf(*ellipse));
    const SmartPtr<SurfaceBase> negative = Make(11, 9);
    negative->DrawArc(1, 0, 9, 9, -30, 120);
    const SmartPtr<SurfaceBase> positive = Make(11, 9);
    positive->DrawArc(1, 0, 9, 9, 330, 120);
    EXPECT_EQ(ArtOf(*negative), ArtOf(*positive));
}

TEST_P(SurfaceTest, CopiesAreClippedAndMaskedCopiesSkipSetBits)
{
    const SmartPtr<SurfaceBase> source = Make(10, 2);
    source->DrawHorzLine(0, 9, 0);
    // This is the sole set pixel of the second row. It tells whether a copy that skips columns on
    // the left skips them in the source too.
    source->SetPixel(9, 1, 0xFFFFFF);
    struct Case
    {
        const char* name;
        std::function<void(SurfaceBase&)> copy;
        Art golden;
    };
    // Source rows of 10 pixels take 2 mask bytes each.
    const char noneMasked[4] = {0, 0, 0, 0};
    const char allMasked[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
    // A row's first pixel is the highest bit of its first byte, and a set bit leaves the
    // destination alone. In row 0 the bits 1010 0000 and 01 skip columns 0, 2 and 9, giving
    // ".#.######.". In row 1 the last pixel is skipped, the only one that was set.
    const char someMasked[4] = {'\xA0', '\x40', 0, '\x40'};
    const Case cases[] = {
        {"opaque",
         [&](SurfaceBase& d) { d.CopySurface(source.get(), 1, 1, 0, 0, 10, 2); },
         {"..........", ".#########", ".........."}},
        {"opaque moved by its clip",
         [&](SurfaceBase& d) {
             // The copy starts at column -6 but may write from column 3 on, so the first 9 source
             // columns are dropped and source column 9 lands on column 3.
             d.SetClipRect(3, 0, 10, 10);
             d.CopySurface(source.get(), -6, 1, 0, 0, 10, 2);
         },
         {"..........", "...#......", "...#......"}},
        {"mask clear",
         [&](SurfaceBase& d) { d.CopySurface(source.get(), noneMasked, 0, 0, 0, 0, 10, 2); },
         {"##########", ".........#", ".........."}},
        {"mask all set",
         [&](SurfaceBase& d) { d.CopySurface(source.get(), allMasked, 0, 0, 0, 0, 10, 2); },
         {"..........", "..........", ".........."}},
        {"mask some set",
         [&](SurfaceBase& d) { d.CopySurface(source.get(), someMasked, 0, 0, 0, 0, 10, 2); },
         {".#.######.", "..........", ".........."}},
    };
    for (const Case& c : cases) {
        // A new destination for each copy keeps the pixels of earlier cases out of the golden.
        const SmartPtr<SurfaceBase> destination = Make(10, 3);
        c.copy(*destination);
        EXPECT_EQ(ArtOf(*destination), c.golden) << c.name;
    }
}

TEST_P(SurfaceTest, PitchesClipsAndDuplicates)
{
    const SmartPtr<SurfaceBase> surface = SurfaceBase::GetNewSurface(GetParam());
    // Pixels exist from Create on, so a new surface has none yet.
    EXPECT_EQ(surface->GetPixels(), nullptr);
    surface->Create(3, 2);
    // Rows are padded to a multiple of 4 bytes: three 16-bit pixels take 6 bytes and get 8. Code
    // that walks rows must therefore step by the pitch and not by the width.
    EXPECT_EQ(surface->GetPitch(), GetParam() == kSurfaceFormat32 ? 12 : 8);
    // The pitch in pixels includes the padding, so it is 4 for the 16-bit forms and 3 for 32 bits.
    EXPECT_EQ(surface->GetPitchPixels(), 4 - (GetParam() == kSurfaceFormat32 ? 1 : 0));
    EXPECT_EQ(surface->GetPixelSize(), GetParam() == kSurfaceFormat32 ? 4 : 2);
    surface->Create(100, 100);
    // The rectangle covers -5 to 4 and is cut to the surface. The right and bottom clip edges are
    // inclusive, so both are 4 and not 5.
    surface->SetClipRect(-5, -5, 10, 10);
    EXPECT_EQ(surface->GetClipLeft(), 0);
    EXPECT_EQ(surface->GetClipTop(), 0);
    EXPECT_EQ(surface->GetClipRight(), 4);
    EXPECT_EQ(surface->GetClipBottom(), 4);
    surface->SetColor(0x123456);
    surface->FillRect(0, 0, 100, 100);
    const SmartPtr<SurfaceBase> copy = surface->Duplicate();
    EXPECT_EQ(copy->GetFormat(), GetParam());
    // A duplicate starts with a clip over its whole area, 0 to 99, and does not take over the
    // narrower one.
    EXPECT_EQ(copy->GetClipRight(), 99);
    EXPECT_EQ(copy->GetPixel(4, 4), surface->GetPixel(4, 4));
    EXPECT_NE(copy->GetPixel(4, 4), 0u);
    // This pixel lies outside the clip, so the fill did not touch it. It is compared with the
    // original and not with a fixed value, and shows that Duplicate copies past the clip.
    EXPECT_EQ(copy->GetPixel(5, 5), surface->GetPixel(5, 5));
    // Reading outside the surface gives 0, the same as a black pixel, so a caller cannot tell the
    // two apart.
    EXPECT_EQ(surface->GetPixel(-1, 0), 0u);
    EXPECT_EQ(surface->GetPixel(0, 100), 0u);
    surface->Create(0, 0);
    EXPECT_EQ(surface->GetWidth(), 0);
    surface->Free();
    EXPECT_EQ(surface->GetPixels(), nullptr);
    // With no width left, the inclusive right edge is 0 - 1, which makes the clip empty.
    EXPECT_EQ(surface->GetClipRight(), -1);
}

TEST(Surface, ColourWordsAreStoredInTheSurfacesFormat)
{
    struct Case
    {
        SurfaceFormat format;
        unsigned int stored;
    };
    // 565 keeps the top 5, 6 and 5 bits: D4, D0 and C8 become 26, 52 and 25, packed as D699. 555
    // keeps 5 bits of each, 26, 26 and 25, packed as 6B59. The low bits are lost, so reading a
    // pixel back does not return the colour that was set.
    for (const Case c : {Case{kSurfaceFormat565, 0xD699}, Case{kSurfaceFormat555, 0x6B59},
                         Case{kSurfaceFormat32, 0xD4D0C8}}) {
        const SmartPtr<SurfaceBase> surface = SurfaceBase::GetNewSurface(c.format);
        surface->Create(2, 1);
        surface->SetColor(0xD4D0C8);
        // PutPixel writes the current colour and SetPixel the one it is given; both have to
        // convert it alike.
        surface->PutPixel(0, 0);
        surface->SetPixel(1, 0, 0xD4D0C8);
        EXPECT_EQ(surface->GetPixel(0, 0), c.stored) << c.format;
        EXPECT_EQ(surface->GetPixel(1, 0), c.stored) << c.format;
    }
    // A 32-bit surface keeps the top byte it is given.
    const SmartPtr<SurfaceBase> surface = SurfaceBase::GetNewSurface(kSurfaceFormat32);
    surface->Create(1, 1);
    surface->SetPixel(0, 0, 0x80112233);
    EXPECT_EQ(surface->GetPixel(0, 0), 0x80112233u);
    // A value that is no known format gives a null pointer, which callers have to check before
    // using the result.
    EXPECT_EQ(SurfaceBase::GetNewSurface(static_cast<SurfaceFormat>(3)).get(), nullptr);
    SurfaceBase::SetDefaultSurfaceFormat(kSurfaceFormat565);
    EXPECT_EQ(SurfaceBase::GetNewDefaultSurface()->GetPixelSize(), 2);
    // The default is shared by the whole process, so it is set back for later tests. EXPECT_EQ
    // does not end the test when it fails, so this line is still reached then.
    SurfaceBase::SetDefaultSurfaceFormat(kSurfaceFormat32);
}

TEST(Surface, OctantsWithNothingIncludedRejectEveryPoint)
{
    // All eight octants are tried, with the octant number set before the end point is opened or
    // closed.
    for (int j = 0; j < 8; ++j) {
        OctantEndPoint open;
        open.mOctant = j;
        open.SetOpen();
        EXPECT_TRUE(open.Includes(3, -2)) << j;
        OctantEndPoint none;
        none.mOctant = j;
        none.IncludeNone();
        EXPECT_FALSE(none.Includes(3, -2)) << j;
        // Even the origin is refused, so an octant that an arc does not touch contributes no pixel
        // at all.
        EXPECT_FALSE(none.Includes(0, 0)) << j;
    }
}

} // namespace
} // namespace QORAPI
