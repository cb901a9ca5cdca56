/*
 * Checks the image filters for cropping, trimming, scaling, tinting and keying, and the chain that
 * runs them in order. Most tests use a picture from Numbered, where a pixel's value tells its
 * source position, so the output shows which source pixel was taken. NumberAt and Numbers read
 * those values back in the same way for 32-bit and 8-bit pictures, which lets one table of
 * expectations serve both formats. Some filters change the picture in place and return it while
 * others build a new one, and the pointer comparisons pin down which is which.
 */
#include "ImageFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// Pictures whose pixel at (x, y) is y * 16 + x: as the word 0xFF4000yx (32 bits) or as the index
// yx into a palette of the colours 0x004000yx (8 bits).
SmartPtr<RawImage> Numbered(const RawPixelFormat format, const int w, const int h)
{
    // The numbers are unique only while x and y stay below 16: pixel (16, 0) gets the same number
    // as (0, 1). Wider pictures are used here mainly for their size.
    if (format == kRawPixelFormat32) {
        SmartPtr<RawImage32> image(new RawImage32(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->SetPixel(x, y, 0xFF400000u | static_cast<uint32_t>(y * 16 + x));
        return image;
    }
    // The palette has all 256 entries so that any pixel byte is a valid index. Entry i holds its
    // own number in the low byte: index 0x75 has the colour 0x00400075.
    SmartPtr<Palette> palette(new Palette(256));
    for (int i = 0; i < 256; ++i)
        palette->GetColors()[i] = 0x00400000u | static_cast<uint32_t>(i);
    SmartPtr<RawImage8> image(new RawImage8(w, h, palette.get()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->SetPixel(x, y, static_cast<uint8_t>(y * 16 + x));
    return image;
}

// The y * 16 + x number of a pixel of a Numbered picture or of what a filter made of one.
int NumberAt(const RawImage& image, const int x, const int y)
{
    // Only the low byte is compared, because that is all an 8-bit picture can store. It also
    // survives a tint that leaves blue at 100 percent.
    if (image.GetPixelFormat() == kRawPixelFormat32)
        return static_cast<int>(static_cast<const RawImage32&>(image).GetPixel(x, y) & 0xFF);
    return static_cast<const RawImage8&>(image).GetPixel(x, y);
}

std::vector<std::vector<int>> Numbers(const RawImage& image)
{
    // The outer vector has one entry per row, so a picture without rows gives an empty result.
    std::vector<std::vector<int>> rows(static_cast<size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            rows[static_cast<size_t>(y)].push_back(NumberAt(image, x, y));
    return rows;
}

void SetTransparent(RawImage& image, const bool on)
{
    // The formats mark transparency differently: a flag for 32 bits, which makes the alpha byte
    // count, and a palette index for 8 bits, with -1 for none. Numbered gives 0xFF to (15, 15), so
    // the smaller pictures here have no transparent pixel until ClearPixel makes one.
    if (image.GetPixelFormat() == kRawPixelFormat32)
        static_cast<RawImage32&>(image).SetTransparency(on);
    else
        static_cast<RawImage8&>(image).SetTransparentIndex(on ? 0xFF : -1);
}

// Makes (x, y) of a Numbered picture transparent: alpha 0, or the transparent index 0xFF.
void ClearPixel(RawImage& image, const int x, const int y)
{
    // The number stays in the low byte and only the alpha and the other colour bytes become 0. In
    // an 8-bit picture the number is lost, since the index itself is the mark.
    if (image.GetPixelFormat() == kRawPixelFormat32)
        static_cast<RawImage32&>(image).SetPixel(x, y, 0x000000FFu & NumberAt(image, x, y));
    else
        static_cast<RawImage8&>(image).SetPixel(x, y, 0xFF);
}

constexpr RawPixelFormat kFormats[] = {kRawPixelFormat32, kRawPixelFormat8};

TEST(ImageFilter, CropIsClampedToTheSourceAndKeepsItsTransparency)
{
    // Rectangles are cut to the 6 x 4 source. For 4, -1, 9 x 2 the columns 4 to 12 shrink to 4 and
    // 5 and the rows -1 and 0 to row 0, which leaves 0x04 and 0x05. The last row ends at
    // -2147483647 + 2147483647 = 0, left of the first column, and so gives null.
    const struct
    {
        int x, y, w, h;
        std::vector<std::vector<int>> want; // empty: null
    } kRows[] = {
        {1, 2, 3, 2, {{0x21, 0x22, 0x23}, {0x31, 0x32, 0x33}}},
        {0, 0, 1, 1, {{0x00}}},
        {4, -1, 9, 2, {{0x04, 0x05}}},
        {-3, 3, 5, 40, {{0x30, 0x31}}},
        {6, 0, 2, 2, {}},
        {2, 2, 0, 1, {}},
        {2, 2, 3, -1, {}},
        {-2147483647, -2147483647, 2147483647, 2147483647, {}},
    };
    for (const RawPixelFormat format : kFormats) {
        for (const auto& row : kRows) {
            SCOPED_TRACE(testing::Message() << format << ": " << row.x << "," << row.y << " "
                                            << row.w << "x" << row.h);
            const SmartPtr<RawImage> source = Numbered(format, 6, 4);
            // Switched on without clearing a pixel, so that the test below sees the setting itself
            // being carried over to the result.
            SetTransparent(*source, true);
            CropImageFilter crop(row.x, row.y, row.w, row.h);
            const SmartPtr<RawImage> out = crop.Filter(source.get());
            if (row.want.empty()) {
                EXPECT_FALSE(out);
                continue;
            }
            ASSERT_TRUE(out);
            EXPECT_EQ(out->GetPixelFormat(), format);
            EXPECT_EQ(Numbers(*out), row.want);
            EXPECT_TRUE(out->HasTransparency());
            if (format == kRawPixelFormat8) {
                // The crop shares the palette of its source instead of copying it, so the pointers
                // are equal.
                EXPECT_EQ(static_cast<RawImage8&>(*out).GetPalette(),
                          static_cast<RawImage8&>(*source).GetPalette());
            }
        }
    }
    // Cropping handles the 32-bit and 8-bit formats only; a one-bit picture gives null even when
    // the rectangle fits.
    const SmartPtr<RawImage1> bits(new RawImage1(8, 8));
    EXPECT_FALSE(CropImageFilter(0, 0, 1, 1).Filter(bits.get()));
}

TEST(ImageFilter, TrimCutsToTheOpaquePart)
{
    for (const RawPixelFormat format : kFormats) {
        SCOPED_TRACE(format);
        TrimImageFilter trim;
        const SmartPtr<RawImage> plain = Numbered(format, 10, 10);
        EXPECT_EQ(trim.Filter(plain.get()), plain) << "without transparency the source itself";

        const SmartPtr<RawImage> one = Numbered(format, 10, 10);
        SetTransparent(*one, true);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (x != 5 || y != 7)
                    ClearPixel(*one, x, y);
        const SmartPtr<RawImage> dot = trim.Filter(one.get());
        ASSERT_TRUE(dot);
        EXPECT_EQ(Numbers(*dot), (std::vector<std::vector<int>>{{0x75}}));
        // The filter keeps where the cut began, so a caller can put the smaller picture back in
        // its place. The number 0x75 says the same: row 7, column 5.
        EXPECT_EQ(trim.mX, 5);
        EXPECT_EQ(trim.mY, 7);

        // Opaque pixels at (2, 1) and (6, 3) span the rectangle between them.
        const SmartPtr<RawImage> two = Numbered(format, 8, 6);
        SetTransparent(*two, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                if (!(x == 2 && y == 1) && !(x == 6 && y == 3))
                    ClearPixel(*two, x, y);
        const SmartPtr<RawImage> span = trim.Filter(two.get());
        ASSERT_TRUE(span);
        // Both ends are included: columns 2 to 6 make 5 and rows 1 to 3 make 3. The corners of the
        // result are therefore the source pixels (2, 1), numbered 0x12, and (6, 3), numbered 0x36.
        EXPECT_EQ(span->GetWidth(), 5);
        EXPECT_EQ(span->GetHeight(), 3);
        EXPECT_EQ(NumberAt(*span, 0, 0), 0x12);
        EXPECT_EQ(NumberAt(*span, 4, 2), 0x36);

        // This was the last opaque pixel, so no rectangle is left to cut out.
        ClearPixel(*one, 5, 7);
        EXPECT_FALSE(trim.Filter(one.get())) << "all transparent";
    }
}

TEST(ImageFilter, ScaleSamplesTheNearestPixelWithErrorTerms)
{
    // Percent sizes round down, so 50 percent of 101 x 33 is 50 x 16, and a side that comes out as
    // zero or negative becomes 1. Eight columns scaled to three read the columns 0 * 8 / 3 = 0, 1
    // * 8 / 3 = 2 and 2 * 8 / 3 = 5.
    const struct
    {
        int sw, sh;
        bool percent;
        int a, b;
        int wantW, wantH;
        std::vector<int> firstRow; // source columns of the first row; empty: not checked
    } kRows[] = {
        {101, 33, true, 50, 50, 50, 16, {}},
        {101, 33, true, 0, 0, 1, 1, {0}},
        {4, 1, false, 8, 1, 8, 1, {0, 0, 1, 1, 2, 2, 3, 3}},
        {8, 1, false, 3, 1, 3, 1, {0, 2, 5}},
        {8, 2, false, -4, 5, 1, 5, {0}},
        {5, 3, true, 120, 300, 6, 9, {0, 0, 1, 2, 3, 4}},
    };
    for (const RawPixelFormat format : kFormats) {
        for (const auto& row : kRows) {
            SCOPED_TRACE(testing::Message() << format << ": " << row.sw << "x" << row.sh << " "
                                            << row.a << "," << row.b);
            const SmartPtr<RawImage> source = Numbered(format, row.sw, row.sh);
            ScaleImageFilter scale;
            // The two setters read the same pair of numbers differently: 120, 300 as percent turns
            // 5 x 3 into 6 x 9, whereas 8, 1 as a size is taken as it is.
            if (row.percent)
                scale.SetPercentSize(row.a, row.b);
            else
                scale.SetAbsSize(row.a, row.b);
            const SmartPtr<RawImage> out = scale.Filter(source.get());
            ASSERT_TRUE(out);
            EXPECT_EQ(out->GetWidth(), row.wantW);
            EXPECT_EQ(out->GetHeight(), row.wantH);
            for (size_t j = 0; j < row.firstRow.size(); ++j)
                EXPECT_EQ(NumberAt(*out, static_cast<int>(j), 0), row.firstRow[j] & 0xFF);
            // Every pixel is the source's at (j * sw / w, i * sh / h).
            for (int i = 0; i < out->GetHeight() && row.sw <= 16 && row.sh <= 16; ++i)
                for (int j = 0; j < out->GetWidth(); ++j)
                    ASSERT_EQ(NumberAt(*out, j, i),
                              NumberAt(*source, j * row.sw / row.wantW, i * row.sh / row.wantH));
        }
        // An empty source gives a cleared picture of the size.
        const SmartPtr<RawImage> nothing = Numbered(format, 0, 0);
        ScaleImageFilter two;
        two.SetAbsSize(2, 1);
        const SmartPtr<RawImage> cleared = two.Filter(nothing.get());
        ASSERT_TRUE(cleared);
        EXPECT_EQ(Numbers(*cleared), (std::vector<std::vector<int>>{{0, 0}}));
        // A size from a layout file past the pixel cap leaves the picture as it is.
        const SmartPtr<RawImage> small = Numbered(format, 300, 200);
        // 10000 percent is a hundredfold on each side: 300 x 200 would become 30000 x 20000, or
        // 600 million pixels. The filter returns the source instead of null, so a chain goes on.
        ScaleImageFilter huge;
        huge.SetPercentSize(10000, 10000);
        EXPECT_EQ(huge.Filter(small.get()), small);
        const SmartPtr<RawImage> same = Numbered(format, 7, 3);
        ScaleImageFilter scale;
        scale.SetPercentSize(100, 100);
        EXPECT_TRUE(scale.CheckSize(same.get()));
        // A size that already fits costs no copy: the source comes back as the same object.
        EXPECT_EQ(scale.Filter(same.get()), same);
    }
}

TEST(ImageFilter, ScaleWalksOneBitPicturesBitByBit)
{
    SmartPtr<RawImage1> source(new RawImage1(8, 1));
    // The set bits are exactly the columns 0, 2 and 5 that scaling from eight to three reads, so
    // the small result must be solid; being off by one column would leave a gap.
    for (int x = 0; x < 8; ++x)
        source->SetBit(x, 0, x == 0 || x == 2 || x == 5);
    ScaleImageFilter scale;
    scale.SetAbsSize(3, 2);
    const SmartPtr<RawImage> out = scale.Filter(source.get());
    ASSERT_TRUE(out);
    ASSERT_EQ(out->GetPixelFormat(), kRawPixelFormat1);
    const auto& bits = static_cast<const RawImage1&>(*out);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(bits.GetBit(x, y)) << x << "," << y;
    // A filter can be given a new size and used again. At sixteen columns each source bit appears
    // twice, so the bits 0, 2 and 5 become pairs starting at 0, 4 and 10.
    scale.SetAbsSize(16, 1);
    const SmartPtr<RawImage> wide = scale.Filter(source.get());
    std::string pattern;
    for (int x = 0; x < 16; ++x)
        pattern += static_cast<const RawImage1&>(*wide).GetBit(x, 0) ? '#' : '.';
    EXPECT_EQ(pattern, "##..##....##....");
}

TEST(ImageFilter, TintClampsEachChannel)
{
    SmartPtr<RawImage32> image(new RawImage32(2, 1));
    image->SetPixel(0, 0, 0x80FF4020u);
    image->SetPixel(1, 0, 0x00010203u);
    // Percentages for red, green and blue. Red 0xFF doubled stops at 0xFF, green stays, blue 0x20
    // halves to 0x10 and alpha 0x80 is untouched. In the second pixel blue 3 becomes 1, as the
    // half is cut off.
    TintImageFilter tint(200, 100, 50);
    // The 32-bit picture is changed in place and handed back.
    EXPECT_EQ(tint.Filter(image.get()).get(), image.get());
    EXPECT_EQ(image->GetPixel(0, 0), 0x80FF4010u);
    EXPECT_EQ(image->GetPixel(1, 0), 0x00020201u);

    // An 8-bit picture gets a tinted copy of its palette; its sibling keeps the old colours.
    SmartPtr<Palette> palette(new Palette(2));
    palette->GetColors()[0] = 0xFF804020u;
    palette->GetColors()[1] = 0x00C8C8C8u;
    SmartPtr<RawImage8> tinted(new RawImage8(1, 1, palette.get()));
    SmartPtr<RawImage8> sibling(new RawImage8(1, 1, palette.get()));
    tint.Filter(tinted.get());
    EXPECT_NE(tinted->GetPalette(), palette.get());
    // Unlike a 32-bit pixel, a palette entry loses its top byte: 0xFF804020 becomes 0x00FF4010,
    // with red 0x80 doubled to 256 and held at 0xFF.
    EXPECT_EQ(tinted->GetPalette()->GetColors()[0], 0x00FF4010u);
    EXPECT_EQ(tinted->GetPalette()->GetColors()[1], 0x00FFC864u);
    EXPECT_EQ(sibling->GetPalette()->GetColors()[0], 0xFF804020u);
}

TEST(ImageFilter, TransparentKeyByColourOrByCorner)
{
    // Built anew for each row of the table, since the filter overwrites the picture it gets.
    const auto picture = [] {
        SmartPtr<RawImage32> image(new RawImage32(3, 2));
        const uint32_t words[6] = {0x00112233, 0x00445566, 0x00112233,
                                   0xFF112233, 0x00778899, 0x7F445566};
        for (int i = 0; i < 6; ++i)
            image->SetPixel(i % 3, i / 3, words[i]);
        return image;
    };
    // The comparison takes in all 32 bits, alpha included. With the key 0x00112233 the pixels 0
    // and 2 become 0, while 0xFF112233 does not match and stays. Pixels that do not match are made
    // opaque, so 0x7F445566 turns into 0xFF445566. The bottom-left corner is 0xFF112233 and
    // reverses the picture: pixel 3 goes, 0 and 2 stay.
    const struct
    {
        const char* name;
        SmartPtr<TransparentImageFilter> filter;
        uint32_t want[6];
    } kRows[] = {
        {"key",
         SmartPtr<TransparentImageFilter>(new TransparentImageFilter(0x00112233u)),
         {0, 0xFF445566, 0, 0xFF112233, 0xFF778899, 0xFF445566}},
        {"top-left",
         TransparentImageFilter::FromCorner(0),
         {0, 0xFF445566, 0, 0xFF112233, 0xFF778899, 0xFF445566}},
        {"top-right",
         TransparentImageFilter::FromCorner(1),
         {0, 0xFF445566, 0, 0xFF112233, 0xFF778899, 0xFF445566}},
        {"bottom-left",
         TransparentImageFilter::FromCorner(2),
         {0xFF112233, 0xFF445566, 0xFF112233, 0, 0xFF778899, 0xFF445566}},
        {"bottom-right keys the alpha byte too",
         TransparentImageFilter::FromCorner(3),
         {0xFF112233, 0xFF445566, 0xFF112233, 0xFF112233, 0xFF778899, 0}},
        {"another corner is the top-left",
         TransparentImageFilter::FromCorner(9),
         {0, 0xFF445566, 0, 0xFF112233, 0xFF778899, 0xFF445566}},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        const SmartPtr<RawImage32> image = picture();
        EXPECT_EQ(row.filter->Filter(image.get()).get(), image.get());
        EXPECT_TRUE(image->HasTransparency());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(image->GetPixel(i % 3, i / 3), row.want[i]) << i;
    }

    const SmartPtr<RawImage> indexed = Numbered(kRawPixelFormat8, 4, 3);
    auto& image8 = static_cast<RawImage8&>(*indexed);
    // In an 8-bit picture the key is looked up in the palette and the pixels are left alone:
    // colour 0x00400012 is entry 0x12, which becomes the transparent index.
    TransparentImageFilter(0x00400012u).Filter(indexed.get());
    EXPECT_EQ(image8.GetTransparentIndex(), 0x12);
    TransparentImageFilter(0x00ABCDEFu).Filter(indexed.get());
    EXPECT_EQ(image8.GetTransparentIndex(), 0x12) << "no entry matches: unchanged";
    // The bottom-right pixel of a 4 x 3 picture is (3, 2), so its index is 2 * 16 + 3 = 0x23.
    TransparentImageFilter::FromCorner(3)->Filter(indexed.get());
    EXPECT_EQ(image8.GetTransparentIndex(), 0x23);

    // A picture without pixels has no corner to take the key from and comes back as it is.
    SmartPtr<RawImage32> empty(new RawImage32(0, 0));
    EXPECT_EQ(TransparentImageFilter::FromCorner(3)->Filter(empty.get()).get(), empty.get());
}

TEST(ImageFilter, AChainAppliesItsFiltersInOrderAndStopsAtNull)
{
    for (const RawPixelFormat format : kFormats) {
        SCOPED_TRACE(format);
        MultiImageFilter chain;
        SmartPtr<ScaleImageFilter> scale(new ScaleImageFilter());
        scale->SetPercentSize(200, 200);
        // This filter is held by the test's own pointer and by the chain; the two below are handed
        // over as they are created.
        chain.Add(scale.get());
        chain.Add(new CropImageFilter(1, 1, 3, 2));
        chain.Add(new TintImageFilter(200, 100, 100));
        const SmartPtr<RawImage> source = Numbered(format, 4, 3);
        const SmartPtr<RawImage> out = chain.Filter(source.get());
        ASSERT_TRUE(out);
        // The crop cuts the doubled picture: columns 1 to 3 are source columns 0, 1, 1.
        EXPECT_EQ(Numbers(*out),
                  (std::vector<std::vector<int>>{{0x00, 0x01, 0x01}, {0x10, 0x11, 0x11}}));
        // The tint ran as well: red 0x40 doubled is 0x80, and the number 0x11 in blue is kept at
        // 100 percent.
        if (format == kRawPixelFormat32)
            EXPECT_EQ(static_cast<RawImage32&>(*out).GetPixel(2, 1), 0xFF800011u);
        else
            EXPECT_EQ(static_cast<RawImage8&>(*out).ColorOf(0x11), 0x00800011u);

        // The crop lies outside the 4 x 3 source and gives null, so the chain has to end there
        // instead of passing null on to the tint.
        MultiImageFilter stopped;
        stopped.Add(new CropImageFilter(50, 50, 1, 1));
        stopped.Add(new TintImageFilter(0, 0, 0));
        EXPECT_FALSE(stopped.Filter(source.get()));
    }
}

} // namespace
} // namespace QORAPI
