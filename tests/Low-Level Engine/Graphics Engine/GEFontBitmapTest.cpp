/*
 * Checks the cache that renders a font's glyphs once into texture pages and then draws text as
 * textured quads cut from those pages. A recording rasterizer keeps the calls it gets, so the
 * tests can compare what was rendered into the pages and which quads were drawn later. The fixture
 * starts a screen, a helper makes a font and its cache, and each test clears the recorded calls
 * before the step it examines. Cell sizes are measured from the font at run time, so the expected
 * values are formulas of the advance and the height.
 */
#include "GEFontBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FSPath.h"
#include "GEFont.h"
#include "GEPixelFormat.h"
#include "GERecordingRasterizer.h"
#include "GETestImages.h"
#include "GEText.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "PlatFont.h"

namespace {

// A monospaced font: every glyph of its range has one advance, so the page layout follows from
// two numbers.
class GEFontBitmapTest : public ::testing::Test
{
protected:
    // Runs once before the first test, because the font has to be registered before one can be
    // made by name.
    static void SetUpTestSuite() { ASSERT_EQ(PlatFontRegisterBuiltIn(), 1); }

    // The order follows the dependencies: the texture manager is built on the path, and the screen
    // is given the texture manager.
    void SetUp() override
    {
        mPath = new FSPath();
        mTextures = new GETextureManager(mPath);
        ASSERT_EQ(mRasterizer.Activate(), keseOK);
        ASSERT_EQ(mRasterizer.ActivateScreen(0, mTextures, nullptr, 0, false, 0), keseOK);
        // A blend state that the cache must give back.
        mRasterizer.SetBlending(2, 7, 0);
    }
    // Undoes the set-up backwards, with the font going first while the rasterizer is still active.
    // The font can be null here, since one test makes none and another has already let its own go.
    void TearDown() override
    {
        if (mFont != nullptr)
            mFont->Dereference();
        mRasterizer.Deactivate();
        delete mTextures;
        delete mPath;
    }

    // Makes the font of that size and its cache; the advance and height every glyph has.
    void MakeCache(const unsigned long size)
    {
        mFont = new GEFont(UString("Courier New"), size, 0, kGEFontAntialiased);
        // A failed ASSERT in this helper leaves the helper and not the test that called it, so the
        // calling test still goes on after the failure is reported.
        ASSERT_NE(mFont->mPlatformFont, nullptr);
        mAdvance = PlatFontMeasure(mFont->mPlatformFont, "M", 1);
        mHeight = mFont->mHeight;
        ASSERT_GT(mAdvance, 0);
        // Drops earlier calls so that the recorded text draws are exactly the glyph renderings, in
        // the order of the character codes.
        mRasterizer.ClearCalls();
        ASSERT_EQ(mRasterizer.CreateFontBitmap(mFont, 0), keseOK);
        mCache = static_cast<GEFontBitmap*>(mFont->mFontBitmap);
        ASSERT_NE(mCache, nullptr);
    }

    // Needs the font from MakeCache. The three colour channels differ, so a mixed-up channel would
    // show in the vertices.
    GEText MakeText(const std::string& string, const float x, const float y) const
    {
        GEText text(0, mFont);
        text.mText = string.c_str();
        text.mLocation = GE2DPoint(x, y);
        text.mColor = GEColor{0.25f, 0.5f, 0.75f};
        return text;
    }

    GERecordingRasterizer mRasterizer;
    FSPath* mPath = nullptr;
    GETextureManager* mTextures = nullptr;
    GEFont* mFont = nullptr;
    // Borrowed from the font; the tests do not release it themselves.
    GEFontBitmap* mCache = nullptr;
    int mAdvance = 0;
    long mHeight = 0;
};

TEST_F(GEFontBitmapTest, GlyphsFillPagesInRowsWithoutGaps)
{
    // A small font fits one page; a large one needs several.
    for (const unsigned long size : {9ul, 40ul}) {
        // Names the font size in a failure message, as both sizes run through the same checks.
        SCOPED_TRACE(size);
        MakeCache(size);
        PlatFontMetrics metrics{};
        PlatFontGetMetrics(mFont->mPlatformFont, &metrics);
        ASSERT_EQ(mCache->GetFirstCharacter(), metrics.firstChar);
        ASSERT_EQ(mCache->GetCharacterCount(),
                  static_cast<unsigned long>(metrics.lastChar - metrics.firstChar + 1));

        // A cell starts a row only when it would reach x = 256, a page only when the row would
        // reach y = 256.
        const unsigned long perRow = 255 / static_cast<unsigned long>(mAdvance);
        // Dividing 255 and not 256 keeps a cell from touching the far edge: a height of 16 gives
        // 15 rows, because a sixteenth would end exactly at 256. The same holds for the columns.
        const unsigned long rows = 255 / static_cast<unsigned long>(mHeight);
        const auto draws = mRasterizer.Calls("Draw(GEText)");
        ASSERT_EQ(draws.size(), mCache->GetCharacterCount());
        // Starts as null so that the first glyph's page is counted as page 1.
        const GETexture* previousPage = nullptr;
        unsigned long pages = 0;
        unsigned long checked = 0;
        for (unsigned long index = 0; index < mCache->GetCharacterCount(); ++index) {
            const unsigned long code = mCache->GetFirstCharacter() + index;
            const char one[2] = {static_cast<char>(code), '\0'};
            // A glyph of another width is left out of the comparison but still uses up its index,
            // so the positions of the later ones stay right.
            if (PlatFontMeasure(mFont->mPlatformFont, one, 1) != mAdvance)
                continue; // the layout below holds for the monospaced glyphs
            ++checked;
            const GEFBCharacter& character = *mCache->GetCharacter(code);
            // Position within the page. With 15 cells a row and 10 rows, a page holds 150 glyphs,
            // and index 167 becomes 17: column 2 of row 1.
            const unsigned long inPage = index % (perRow * rows);
            const float left = static_cast<float>((inPage % perRow) * mAdvance);
            const float top = static_cast<float>((inPage / perRow) * mHeight);
            EXPECT_EQ(character.mCell, GERectangle::FromEdges(left, top, left + mAdvance,
                                                              top + static_cast<float>(mHeight)))
                << code;
            if (character.mPage != previousPage) {
                ++pages;
                previousPage = character.mPage;
            }
            // Catches a page begun too early as well as one begun too late: with 150 glyphs a
            // page, index 149 must still be on page 1 and index 150 on page 2.
            EXPECT_EQ(index / (perRow * rows) + 1, pages) << code;
            // Texture coordinates are the plain cell edges over the page size of 256, with no
            // inset of half a texel.
            EXPECT_FLOAT_EQ(character.mTopLeft.u, left / 256.0f);
            EXPECT_FLOAT_EQ(character.mTopLeft.v, top / 256.0f);
            EXPECT_FLOAT_EQ(character.mBottomRight.u, (left + mAdvance) / 256.0f);
            EXPECT_FLOAT_EQ(character.mBottomRight.v, (top + mHeight) / 256.0f);
            EXPECT_FLOAT_EQ(character.mScaleX, mAdvance / 256.0f);
            EXPECT_FLOAT_EQ(character.mScaleY, mHeight / 256.0f);
            // Rendered in white on a transparent background at the cell, into the page.
            const GERecordedCall& draw = *draws[index];
            EXPECT_EQ(draw.mText, std::string(one));
            EXPECT_EQ(draw.mLocation.x, left);
            EXPECT_EQ(draw.mLocation.y, top);
            EXPECT_EQ(draw.mTarget, character.mPage->mSurface);
            EXPECT_EQ(draw.mColor.red + draw.mColor.green + draw.mColor.blue, 3.0f);
            EXPECT_EQ(draw.mTransparentBackground, 1ul);
        }
        // Guards against an empty pass: if the measured advance fitted few glyphs, the loop would
        // skip nearly everything and still succeed.
        EXPECT_GT(checked, mCache->GetCharacterCount() / 2);
        // Division rounded up: 224 glyphs at 150 a page give (224 + 149) / 150 = 2 pages.
        EXPECT_EQ(pages, (mCache->GetCharacterCount() + perRow * rows - 1) / (perRow * rows));

        // A page: 256 x 256 ARGB 4444, point-filtered and clamped, texture alpha, texture times
        // vertex colour; finished (its opaque black turned into transparent black).
        const GETexture* page = mCache->GetCharacter(mCache->GetFirstCharacter())->mPage;
        const GESurfaceDescription& description = page->mSurface->GetSurfaceDescription();
        EXPECT_EQ(description.mType, kgeSurfaceTexture);
        EXPECT_EQ(description.mPixelFormat, kgePixelFormatARGB4444);
        EXPECT_EQ(description.mWidth, 256ul);
        EXPECT_EQ(description.mHeight, 256ul);
        EXPECT_EQ(description.mBitDepth, 16ul);
        EXPECT_EQ(description.mVolatility, 1ul);
        EXPECT_EQ(page->mMinFilterMode, 0ul);
        EXPECT_EQ(page->mMagFilterMode, 0ul);
        EXPECT_EQ(page->mMipFilterMode, 0ul);
        EXPECT_EQ(page->mAddressingMode, 0ul);
        EXPECT_EQ(page->mAlphaMode, 1ul);
        EXPECT_EQ(page->mColorMode, 2ul);
        EXPECT_EQ(static_cast<GEMemorySurface*>(page->mSurface)->mPixels[0], 0u);

        // Blending was source alpha over inverse source alpha while glyphs were drawn, and is
        // back as it was.
        const auto blends = mRasterizer.Calls("SetBlending");
        // One call sets the blending for the glyphs and one puts back the 2 and 7 chosen in SetUp.
        ASSERT_EQ(blends.size(), 2u);
        EXPECT_EQ(blends[0]->mValues, (std::vector<double>{4, 5}));
        EXPECT_EQ(mRasterizer.GetScreenState(0)->mBlendSource, 2u);
        EXPECT_EQ(mRasterizer.GetScreenState(0)->mBlendDestination, 7u);

        // A second request keeps the cache the font has.
        mRasterizer.ClearCalls();
        EXPECT_EQ(mRasterizer.CreateFontBitmap(mFont, 0), keseOK);
        EXPECT_EQ(mFont->mFontBitmap, mCache);
        EXPECT_EQ(mRasterizer.Count("Draw(GEText)"), 0ul);
        // Each round makes a new font. The pointer is cleared so that TearDown does not drop the
        // same reference again.
        mFont->Dereference();
        mFont = nullptr;
    }
}

TEST_F(GEFontBitmapTest, AlphaConversionMakesWhiteGlyphsWithGreenAsCoverage)
{
    // Pixels are four 4-bit fields: alpha, red, green, blue. In 0xF880 the green field is 8, so
    // the result has alpha 8 and full white, 0x8FFF.
    struct Case
    {
        uint16_t mRendered;
        uint16_t mConverted;
    };
    const Case cases[] = {
        {0xF000, 0x0000}, // the page's opaque black
        {0xFFFF, 0xFFFF}, // full coverage
        {0xF880, 0x8FFF}, // half coverage: the green becomes alpha
        {0xF10F, 0x0000}, // no green, whatever red and blue say
        {0x0010, 0x1FFF}, // the faintest green
    };
    // Three pixels a row and two rows, so that each row starts where the last ended.
    GEMemorySurface* const surface = GENewSurface(3, 2, 16, kgePixelFormatARGB4444);
    // Views the surface's storage as 16-bit pixels; with three pixels a row, index 3 is the first
    // pixel of the second row.
    uint16_t* const pixels = reinterpret_cast<uint16_t*>(surface->mPixels.data());
    for (size_t index = 0; index < 5; ++index)
        pixels[index] = cases[index].mRendered;
    // Full green under zero alpha must become opaque white, which shows that the old alpha does
    // not enter the result.
    pixels[5] = 0x00F0;
    EXPECT_EQ(GEFontBitmap::CreateSurfaceAlpha(surface), keseOK);
    for (size_t index = 0; index < 5; ++index)
        EXPECT_EQ(pixels[index], cases[index].mConverted) << index;
    EXPECT_EQ(pixels[5], 0xFFFF);
    surface->Dereference();
}

TEST_F(GEFontBitmapTest, DrawPlacesOneQuadPerCachedCharacter)
{
    MakeCache(12);
    const unsigned long first = mCache->GetFirstCharacter();
    // The code first - 1 goes into the string below. If it were 0, it would end the C string after
    // the A, and the B would never be reached.
    ASSERT_GT(first, 1ul);
    // A code below the cached range is skipped without leaving a gap.
    const std::string string = std::string("A") + static_cast<char>(first - 1) + "B";
    GEText text = MakeText(string, 100.0f, 50.0f);
    mRasterizer.ClearCalls();
    EXPECT_EQ(mCache->Draw(&text, &mRasterizer, 0), keseOK);
    const auto draws = mRasterizer.Calls("Draw(GEBitmap)");
    ASSERT_EQ(draws.size(), 2u);
    const char drawn[2] = {'A', 'B'};
    for (size_t index = 0; index < 2; ++index) {
        const GEFBCharacter& character = *mCache->GetCharacter(drawn[index]);
        const GERecordedCall& draw = *draws[index];
        ASSERT_EQ(draw.mVertices.size(), 4u);
        // The B is the third character but the second quad, and it stands one advance after the A:
        // the skipped code moves the pen by nothing.
        const float x = 100.0f + static_cast<float>(index * mAdvance);
        EXPECT_FLOAT_EQ(draw.mVertices[0].mPoint.x, x - 0.5f);
        EXPECT_FLOAT_EQ(draw.mVertices[0].mPoint.y, 49.5f);
        // The quad is exactly one cell wide and high, so a texel of the page covers one pixel. The
        // shift by half a pixel applies to all corners alike and does not change the size.
        EXPECT_FLOAT_EQ(draw.mVertices[3].mPoint.x, x - 0.5f + mAdvance);
        EXPECT_FLOAT_EQ(draw.mVertices[3].mPoint.y, 49.5f + mHeight);
        // Vertices 0 and 3 carry the cell's opposite corners; 1 and 2 mix them, with 1 at the top
        // right and 2 at the bottom left.
        EXPECT_FLOAT_EQ(draw.mVertices[0].mTextureCoordinate.u, character.mTopLeft.u);
        EXPECT_FLOAT_EQ(draw.mVertices[0].mTextureCoordinate.v, character.mTopLeft.v);
        EXPECT_FLOAT_EQ(draw.mVertices[1].mTextureCoordinate.u, character.mBottomRight.u);
        EXPECT_FLOAT_EQ(draw.mVertices[1].mTextureCoordinate.v, character.mTopLeft.v);
        EXPECT_FLOAT_EQ(draw.mVertices[2].mTextureCoordinate.u, character.mTopLeft.u);
        EXPECT_FLOAT_EQ(draw.mVertices[2].mTextureCoordinate.v, character.mBottomRight.v);
        EXPECT_FLOAT_EQ(draw.mVertices[3].mTextureCoordinate.u, character.mBottomRight.u);
        EXPECT_FLOAT_EQ(draw.mVertices[3].mTextureCoordinate.v, character.mBottomRight.v);
        EXPECT_EQ(draw.mVertices[0].mColor.green, 0.5f);
        EXPECT_EQ(draw.mTextures[0], character.mPage);
    }

    // An empty text draws nothing.
    GEText empty = MakeText("", 0.0f, 0.0f);
    mRasterizer.ClearCalls();
    // This time through the overload with a clip rectangle, which must return keseOK even though
    // it has nothing to draw.
    EXPECT_EQ(mCache->Draw(&empty, GERectangle::FromEdges(0, 0, 639, 479), &mRasterizer, 0),
              keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEBitmap)"), 0ul);
}

TEST_F(GEFontBitmapTest, ClippedDrawCutsCharactersAtTheClipEdges)
{
    MakeCache(12);
    const float a = static_cast<float>(mAdvance);
    const float h = static_cast<float>(mHeight);
    const GEFBCharacter& w = *mCache->GetCharacter('W');
    // mClip and mBox include their right and bottom pixel, while mSource, like a cell, ends one
    // past its last texel. With an advance of 7 the uncut box runs from 100 to 106, which is seven
    // pixels, and the quad's corners from 99.5 to 106.5.
    struct Case
    {
        const char* mName;
        GERectangle mClip;
        // The quad drawn for the text "W" at (100, 50): none, or its box and the cell part.
        bool mDrawn;
        GERectangle mBox;
        GERectangle mSource;
    };
    const Case cases[] = {
        {"inside", GERectangle::FromEdges(0, 0, 639, 479), true,
         GERectangle::FromEdges(100, 50, 100 + a - 1, 50 + h - 1), w.mCell},
        {"left cut by 3", GERectangle::FromEdges(103, 0, 639, 479), true,
         GERectangle::FromEdges(103, 50, 100 + a - 1, 50 + h - 1),
         GERectangle::FromEdges(w.mCell.left + 3, w.mCell.top, w.mCell.right, w.mCell.bottom)},
        {"top cut by 2", GERectangle::FromEdges(0, 52, 639, 479), true,
         GERectangle::FromEdges(100, 52, 100 + a - 1, 50 + h - 1),
         GERectangle::FromEdges(w.mCell.left, w.mCell.top + 2, w.mCell.right, w.mCell.bottom)},
        {"right and bottom cut by 1", GERectangle::FromEdges(0, 0, 100 + a - 2, 50 + h - 2), true,
         GERectangle::FromEdges(100, 50, 100 + a - 2, 50 + h - 2),
         GERectangle::FromEdges(w.mCell.left, w.mCell.top, w.mCell.right - 1, w.mCell.bottom - 1)},
        {"outside", GERectangle::FromEdges(200, 0, 639, 479), false, {}, {}},
    };
    // A cut moves the quad's edge and the matching source edge by the same amount, so the glyph is
    // cropped and not squeezed: a clip starting at 103 takes 3 pixels off the box and 3 texels off
    // the cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        GEText text = MakeText("W", 100.0f, 50.0f);
        mRasterizer.ClearCalls();
        EXPECT_EQ(mCache->Draw(&text, c.mClip, &mRasterizer, 0), keseOK);
        const auto draws = mRasterizer.Calls("Draw(GEBitmap)");
        // A character wholly outside gives no quad at all, not one of zero size, and the call
        // above still returns keseOK.
        ASSERT_EQ(draws.size(), c.mDrawn ? 1u : 0u);
        if (!c.mDrawn)
            continue;
        const auto& v = draws[0]->mVertices;
        EXPECT_FLOAT_EQ(v[0].mPoint.x, c.mBox.left - 0.5f);
        EXPECT_FLOAT_EQ(v[0].mPoint.y, c.mBox.top - 0.5f);
        EXPECT_FLOAT_EQ(v[3].mPoint.x, c.mBox.right + 0.5f);
        EXPECT_FLOAT_EQ(v[3].mPoint.y, c.mBox.bottom + 0.5f);
        EXPECT_FLOAT_EQ(v[0].mTextureCoordinate.u, c.mSource.left / 256.0f);
        EXPECT_FLOAT_EQ(v[0].mTextureCoordinate.v, c.mSource.top / 256.0f);
        EXPECT_FLOAT_EQ(v[3].mTextureCoordinate.u, c.mSource.right / 256.0f);
        EXPECT_FLOAT_EQ(v[3].mTextureCoordinate.v, c.mSource.bottom / 256.0f);
    }

    // The pen moves past a character that is not drawn: the second of two lands after it.
    GEText two = MakeText("WW", 100.0f, 50.0f);
    mRasterizer.ClearCalls();
    // The clip begins where the second W does. The first covers 100 to 100 + a - 1 and so lies
    // just outside it.
    mCache->Draw(&two, GERectangle::FromEdges(100 + a, 0, 639, 479), &mRasterizer, 0);
    const auto draws = mRasterizer.Calls("Draw(GEBitmap)");
    ASSERT_EQ(draws.size(), 1u);
    // One quad remains, and its left edge is that of an uncut second character.
    EXPECT_FLOAT_EQ(draws[0]->mVertices[0].mPoint.x, 100 + a - 0.5f);
}

} // namespace
