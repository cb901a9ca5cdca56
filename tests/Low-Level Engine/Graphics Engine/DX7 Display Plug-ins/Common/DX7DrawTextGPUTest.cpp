// Texts on the rasterizer's render surface: drawn by the platform font renderer (a dark text in a
// shadowed font gets a white shadow one pixel right and down) and through a font's glyph cache.
#include "DX7RasterizerTestSupport.h"

#include "GEFont.h"
#include "GEText.h"
#include "GETextureManager.h"
#include "PlatFont.h"

namespace {

// Draws short texts on a grey surface and judges them by the boxes around their near-white and
// near-black pixels. Each test sets up a font and a GEText, has Frame run one complete scene, then
// reads the render surface back and lets Boxes sort its pixels. The edges are inclusive, and an
// untouched box is inside out, so the first pixel added sets all four of them.
struct Box
{
    long left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    void Add(const long x, const long y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // Added columns are never negative, so a right edge still at -1 means that no pixel was added.
    bool Empty() const { return right < 0; }
};

// The boxes of the pixels near white and near black.
void Boxes(const std::vector<uint32_t>& pixels, unsigned long width, Box& white, Box& dark)
{
    for (size_t index = 0; index < pixels.size(); ++index) {
        const uint32_t p = pixels[index];
        // Pixels lie row after row: with a width of 640, index 1290 is column 10 of row 2.
        const long x = static_cast<long>(index % width);
        const long y = static_cast<long>(index / width);
        // White must match exactly, while dark allows up to 15 in each channel: a text color of
        // 0.03 comes to about 8 of 255. Blended edge pixels in between count for neither box.
        if (p == 0xFFFFFF)
            white.Add(x, y);
        else if ((p & 0xF0F0F0) == 0)
            dark.Add(x, y);
    }
}

// The background is far from both white and dark, so cleared pixels enter neither box.
const GEColor kGrey{0.5f, 0.5f, 0.5f};

class DX7DrawTextTest : public DX7RasterizerTest
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(PlatFontRegisterBuiltIn(), 1); }

    // Takes the text through BeginScene, Clear, Draw and EndScene; clipped selects the Draw
    // overload with a rectangle. A failed ASSERT leaves only this helper, not the test that called
    // it.
    void Frame(GEText& text, const bool clipped)
    {
        ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        ASSERT_EQ(mRasterizer->Clear(kGrey, GERectangle::FromEdges(0, 0, 640, 480), 0), keseOK);
        if (clipped)
            ASSERT_EQ(mRasterizer->Draw(&text, GERectangle::FromEdges(0, 0, 639, 479), Render()),
                      keseOK);
        else
            ASSERT_EQ(mRasterizer->Draw(&text, Render()), keseOK);
        ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    }
};

} // namespace

TEST_F(DX7DrawTextTest, ADarkShadowedTextHasAWhiteShadowOnePixelRightAndDown)
{
    GEFont* const font = new GEFont(UString("Arial"), 20, kGEFontDropShadow, 0);
    ASSERT_NE(font->mPlatformFont, nullptr);
    GEText text(64, font);
    // The test gives up its own reference here; from now on the text keeps the font alive.
    font->Dereference();
    text.mText = UWideString("HI");
    text.mColor = GEColor{0.03f, 0.03f, 0.03f};
    text.mLocation = GE2DPoint(100.0f, 100.0f);
    Frame(text, false);
    Box white, dark;
    Boxes(ReadPixels(*Render()), kWidth, white, dark);
    ASSERT_FALSE(dark.Empty());
    ASSERT_FALSE(white.Empty()) << "the shadow of a dark text is white";
    // If the last dark column is 120, the last white one must be 121; only the right and bottom
    // edges show the offset directly.
    EXPECT_EQ(white.right, dark.right + 1);
    EXPECT_EQ(white.bottom, dark.bottom + 1);
    EXPECT_GE(dark.left, 100);
    EXPECT_GE(dark.top, 100);
}

TEST_F(DX7DrawTextTest, ARightAlignedTextEndsAtItsLocation)
{
    GEFont* const font = new GEFont(UString("Arial"), 20, 0, 0);
    GEText text(64, font);
    font->Dereference();
    text.mText = UWideString("HI");
    text.mColor = GEColor{1.0f, 1.0f, 1.0f};
    text.mLocation = GE2DPoint(300.0f, 100.0f);
    text.mAlignment = kGETextRight;
    Frame(text, false);
    Box white, dark;
    Boxes(ReadPixels(*Render()), kWidth, white, dark);
    ASSERT_FALSE(white.Empty());
    // The text has to end left of its location, with its last white column between 291 and 299.
    EXPECT_LT(white.right, 300);
    EXPECT_GT(white.right, 290);
}

TEST_F(DX7DrawTextTest, AFontWithAGlyphCacheDrawsItsCharactersAsQuads)
{
    GETextureManager textures(nullptr);
    // Set before CreateFontBitmap, so that the glyph cache is made with a texture manager in
    // place.
    Screen().mTextureManager = &textures;
    GEFont* const font = new GEFont(UString("Arial"), 20, 0, 0);
    GEText text(64, font);
    font->Dereference();
    ASSERT_EQ(mRasterizer->CreateFontBitmap(font, 0), keseOK);
    ASSERT_NE(font->mFontBitmap, nullptr);
    text.mText = UWideString("HI");
    text.mColor = GEColor{1.0f, 1.0f, 1.0f};
    text.mLocation = GE2DPoint(100.0f, 100.0f);
    mRasterizer->SetBlending(4, 5, 0);
    Frame(text, true);
    Box white, dark;
    Boxes(ReadPixels(*Render()), kWidth, white, dark);
    EXPECT_FALSE(white.Empty());
    EXPECT_GE(white.left, 100);
    EXPECT_LT(white.right, 140);
    // The text lets go of the font while the manager is still set; the screen's pointer is then
    // cleared because textures is local to this test.
    text.SetFont(nullptr);
    Screen().mTextureManager = nullptr;
}
