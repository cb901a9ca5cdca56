/*
 * Paints backgrounds into a small window and compares the result pixel by pixel, with the window
 * written out as rows of letters. The fixture supplies a 10 x 6 window and the graphics of its
 * offscreen image; a background paints through that graphics, and the letter helper then reads the
 * window back. The tests cover a bordered colour, tiles with and without scrolling, the default
 * drawn through a colour scheme, and images or components fitted to the area.
 */
#include "Background.h"

#include "ContextWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A 3 x 2 tile whose columns are a, b, c on the top row and d, e, f below.
constexpr uint32_t kTile[2][3] = {{0xA00000, 0xB00000, 0xC00000}, {0xD00000, 0xE00000, 0xF00000}};

SmartPtr<NativeImage> Tile(DisplayContext* const context)
{
    const SmartPtr<NativeImage> image = context->CreateImage(3, 2);
    auto& native = static_cast<PlatNativeImage&>(*image);
    // Rows are reached through the pitch, which need not equal the width of 3 pixels.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            native.GetPixels()[y * native.GetPitchPixels() + x] = kTile[y][x];
    return image;
}

// The window's pixels as letters: tile colours a to f, '.' for the cleared window, and the
// given names.
std::vector<std::string> Letters(const ContextWindow& w, const int width, const int height,
                                 const ColourNames& names = {})
{
    return PixelLetters(w, width, height, 1, names, [](const uint32_t p) {
        // Accepts the six tile colours alone: the top hex digit runs from A to F and the other
        // five are zero, so 0xC00000 gives 0xC - 0xA = 2 and the letter c. A stray colour becomes
        // a question mark and fails the comparison.
        if ((p & 0xFFFF) == 0 && p >= 0xA00000 && p <= 0xF00000 && (p & 0x0F0000) == 0)
            return static_cast<char>('a' + ((p >> 20) - 0xA));
        return p == 0 ? '.' : '?';
    });
}

class BackgroundTest : public testing::Test
{
protected:
    BackgroundTest() : mTree(10, 6), mG(*mTree.mWindow->GetOffscreenImage()->GetGraphics()) {}

    // Declared before mG, which is bound to graphics reached through this tree's window.
    ContextTree mTree;
    Graphics& mG;
};

TEST_F(BackgroundTest, AColourWithABorderFillsAndOutlinesItsArea)
{
    Background b(0x00FF00, 0x0000FF);
    // The one-pixel border lies inside the 6 x 4 area and leaves 4 x 2 pixels of fill.
    b.Paint(mG, 1, 1, 6, 4, 0, 0);
    const std::vector<std::string> golden = {
        "..........", //
        ".bbbbbb...", //
        ".bggggb...", //
        ".bggggb...", //
        ".bbbbbb...", //
        "..........",
    };
    EXPECT_EQ(Letters(*mTree.mWindow, 10, 6, {{'g', 0x00FF00}, {'b', 0x0000FF}}), golden);
    // Paint has to put the origin back, or whatever is drawn next would be shifted.
    EXPECT_EQ(mG.GetTranslateX(), 0);
    EXPECT_EQ(mG.GetTranslateY(), 0);
}

TEST_F(BackgroundTest, TilesFollowTheScrollPositionOrStayFixed)
{
    const struct
    {
        bool mScrolls;
        int mScrollX;
        int mScrollY;
        std::vector<std::string> mGolden;
    } kCases[] = {
        // A 3-wide tile scrolled by 4 starts at x = -1; by 25 rows of 2 at y = -1.
        {true,
         4,
         25,
         {"..........", ".efdefdef.", ".bcabcabc.", ".efdefdef.", ".bcabcabc.", ".........."}},
        {true,
         0,
         0,
         {"..........", ".abcabcab.", ".defdefde.", ".abcabcab.", ".defdefde.", ".........."}},
        // A negative scroll keeps its sign: the tiles start right of the origin.
        {true,
         -1,
         0,
         {"..........", "..abcabca.", "..defdefd.", "..abcabca.", "..defdefd.", ".........."}},
        {false,
         4,
         25,
         {"..........", ".abcabcab.", ".defdefde.", ".abcabcab.", ".defdefde.", ".........."}},
    };
    for (const auto& c : kCases) {
        // The cases share one window, so it is cleared first: with scroll -1 the area's first
        // column stays unpainted and would otherwise show the previous case's tiles.
        mG.SetColor(0);
        mG.FillRect(0, 0, 10, 6);
        Background b(Tile(mTree.mWindow->mDisplayContext.get()).get());
        b.mScrolls = c.mScrolls;
        b.Paint(mG, 1, 1, 8, 4, c.mScrollX, c.mScrollY);
        EXPECT_EQ(Letters(*mTree.mWindow, 10, 6), c.mGolden)
            << c.mScrollX << (c.mScrolls ? " scrolls" : "");
    }
}

TEST_F(BackgroundTest, TheDefaultFillsWithTheSchemesBackColourWithoutABorder)
{
    Background b;
    // The default refers to a scheme entry instead of holding an RGB value; it becomes 0x123456
    // below once the graphics has a scheme.
    EXPECT_EQ(b.mColor, static_cast<int32_t>(kSystemColorBase + kColorBack));
    EXPECT_EQ(b.mBorderColor, -1);
    SmartPtr<ColorScheme> scheme(new ColorScheme());
    scheme->mColors[kColorBack] = 0x123456;
    mG.mColorScheme = scheme.get();
    b.Paint(mG, 0, 0, 10, 6, 0, 0);
    mG.mColorScheme = nullptr;
    EXPECT_EQ(Letters(*mTree.mWindow, 10, 6, {{'k', 0x123456}}),
              std::vector<std::string>(6, "kkkkkkkkkk"));
    // Init does not bring the constructed default back: the colour becomes -1.
    b.Init();
    EXPECT_EQ(b.mColor, -1);
    EXPECT_TRUE(b.mScrolls);
}

// A component that records the sizes it is painted at.
class Painted : public Component
{
public:
    void Paint(Graphics& g) override
    {
        Component::Paint(g);
        // The translation shows where the background moved the origin before calling, giving text
        // such as 5x4@3,2.
        mSizes.push_back(std::to_string(GetWidth()) + "x" + std::to_string(GetHeight()) + "@" +
                         std::to_string(g.GetTranslateX()) + "," +
                         std::to_string(g.GetTranslateY()));
    }
    std::vector<std::string> mSizes;
};

TEST_F(BackgroundTest, AStretchedImageIsSizedToTheAreaAndAComponentIsPaintedAtIt)
{
    // A program image paints at whatever size it is given.
    Background stretched(new ProgramImage(1, 1, [](Graphics& g, const int w, const int h) {
        g.SetColor(0x00FF00);
        g.FillRect(0, 0, w, h);
    }));
    stretched.mStretch = true;
    // The image starts as 1 x 1; painting itself resizes it to the area.
    stretched.Paint(mG, 2, 1, 6, 4, 0, 0);
    EXPECT_EQ(stretched.mImage->GetWidth(), 6);
    EXPECT_EQ(stretched.mImage->GetHeight(), 4);
    const std::vector<std::string> golden = {
        "..........", //
        "..gggggg..", //
        "..gggggg..", //
        "..gggggg..", //
        "..gggggg..", //
        "..........",
    };
    EXPECT_EQ(Letters(*mTree.mWindow, 10, 6, {{'g', 0x00FF00}}), golden);

    SmartPtr<Painted> p(new Painted());
    Background behind(p.get());
    behind.Paint(mG, 3, 2, 5, 4, 0, 0);
    EXPECT_EQ(p->mSizes, std::vector<std::string>{"5x4@3,2"});
}

} // namespace
} // namespace QORAPI
