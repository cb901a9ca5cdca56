/*
 * Checks the nine-piece scaling of a picture, first as a filter on raw pixels and then as an image
 * drawn into a window. Sources carry letters or coordinates in their pixels, so a result tells
 * which source pixel each output pixel came from. The filter tests compare whole pictures for
 * 32-bit and 8-bit sources. The image tests paint on a green window and follow when the scaled
 * picture is built, dropped or shared, and where a centred picture lands on top of it.
 */
#include "StretchImage.h"

#include "ContextWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A source whose pixels are the letters of the rows, as 32-bit words 0xFF0000<letter> or as
// 8-bit indices of the same letters into a palette of those words.
SmartPtr<RawImage> Letters(const RawPixelFormat format, const std::vector<std::string>& rows)
{
    // The first row sets the width for all, so the rows must not be empty and must be equally
    // long.
    const int w = static_cast<int>(rows[0].size());
    const int h = static_cast<int>(rows.size());
    if (format == kRawPixelFormat32) {
        SmartPtr<RawImage32> image(new RawImage32(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->SetPixel(x, y, 0xFF000000u | static_cast<uint8_t>(rows[y][x]));
        return image;
    }
    // Palette entry i holds the word that ends in i, so an index and the low byte of a 32-bit
    // pixel give the same letter. That lets one golden serve both formats.
    SmartPtr<Palette> palette(new Palette(256));
    for (int i = 0; i < 256; ++i)
        palette->GetColors()[i] = 0xFF000000u | static_cast<uint32_t>(i);
    SmartPtr<RawImage8> image(new RawImage8(w, h, palette.get()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->SetPixel(x, y, static_cast<uint8_t>(rows[y][x]));
    return image;
}

// The picture as letters; a pixel that holds no letter is '.'.
std::vector<std::string> Rows(const RawImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) {
            // The low byte is taken for 32-bit pixels and the index itself for 8-bit ones. The
            // casts rely on the image being one of these two formats.
            const uint32_t p = image.GetPixelFormat() == kRawPixelFormat32
                                   ? static_cast<const RawImage32&>(image).GetPixel(x, y) & 0xFF
                                   : static_cast<const RawImage8&>(image).GetPixel(x, y);
            row += p >= 'a' && p <= 'z' ? static_cast<char>(p) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// With borders of 1 the corners are a, d, m and p, the edges are bc, ei, hl and no, and the centre
// is fg over jk.
const std::vector<std::string> kSource = {"abcd", "efgh", "ijkl", "mnop"};

// The 7 by 5 target leaves 5 columns and 3 rows between the borders for a 2 by 2 centre. Tiled,
// column c comes from c % 2, so the top edge reads bcbcb. Stretched, it comes from c * 2 / 5,
// which gives 0, 0, 0, 1, 1 and so bbbcc. Rows work alike: tiled they are 0, 1, 0 and stretched 0,
// 0, 1.
TEST(StretchImageFilter, NinePiecesTiledStretchedOrWithoutTheCentre)
{
    const struct
    {
        const char* name;
        // The two tile flags act on their own axis, and the edges follow them as the centre does.
        // Skipping the centre still draws all four edges.
        bool tileH, tileV, skip;
        std::vector<std::string> golden;
    } kRows[] = {
        {"tiled both ways",
         true,
         true,
         false,
         {"abcbcbd", "efgfgfh", "ijkjkjl", "efgfgfh",
          "mnonon"
          "p"}},
        {"stretched both ways",
         false,
         false,
         false,
         {"abbbccd", "efffggh", "efffggh", "ijjjkkl", "mnnnoop"}},
        {"tiled down, stretched across",
         false,
         true,
         false,
         {"abbbccd", "efffggh", "ijjjkkl", "efffggh", "mnnnoop"}},
        {"tiled across, stretched down",
         true,
         false,
         false,
         {"abcbcbd", "efgfgfh", "efgfgfh", "ijkjkjl",
          "mnonon"
          "p"}},
        {"centre skipped",
         true,
         true,
         true,
         {"abcbcbd", "e.....h", "i.....l", "e.....h",
          "mnonon"
          "p"}},
    };
    for (const RawPixelFormat format : {kRawPixelFormat32, kRawPixelFormat8}) {
        for (const auto& row : kRows) {
            SCOPED_TRACE(testing::Message() << format << ": " << row.name);
            StretchImageFilter f(7, 5, 1, 1, 1, 1);
            f.mTileHorizontally = row.tileH;
            f.mTileVertically = row.tileV;
            f.mSkipCenter = row.skip;
            const SmartPtr<RawImage> source = Letters(format, kSource);
            const SmartPtr<RawImage> out = f.Filter(source.get());
            ASSERT_TRUE(out);
            // The filter keeps the source's format, which the cast in Rows depends on for its
            // letters.
            EXPECT_EQ(out->GetPixelFormat(), format);
            EXPECT_EQ(Rows(*out), row.golden);
        }
    }
}

TEST(StretchImageFilter, ALargeCentreRepeatsOrSamplesTheSourceCentre)
{
    // 30 x 30 with distinct pixels, borders of 10: a centre of 10 x 10.
    SmartPtr<RawImage32> source(new RawImage32(30, 30));
    // The row goes into the second byte and the column into the lowest. Both stay below 256, so no
    // two pixels are equal and a wrong source position cannot pass by chance.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            source->SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x));
    const auto build = [&](const int w, const int h, const bool tileH, const bool tileV) {
        StretchImageFilter f(w, h, 10, 10, 10, 10);
        f.mTileHorizontally = tileH;
        f.mTileVertically = tileV;
        const SmartPtr<RawImage> out = f.Filter(source.get());
        // The cast holds because the source is 32-bit and the filter keeps the format. The
        // returned pointer takes its own hold on the picture before out lets go of it.
        return SmartPtr<RawImage32>(static_cast<RawImage32*>(out.get()));
    };
    // The target leaves a centre of 100 - 20 = 80 by 50 - 20 = 30 for the 10 by 10 source centre.
    const SmartPtr<RawImage32> tiled = build(100, 50, true, true);
    ASSERT_EQ(tiled->GetWidth(), 100);
    ASSERT_EQ(tiled->GetHeight(), 50);
    const SmartPtr<RawImage32> sampled = build(100, 50, false, false);
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 80; ++c) {
            // Tiling repeats the source centre every 10 pixels: c = 23 reads source column 10 + 3
            // = 13.
            ASSERT_EQ(tiled->GetPixel(10 + c, 10 + r), source->GetPixel(10 + c % 10, 10 + r % 10));
            // Stretching maps 80 columns to 10 and 30 rows to 10, hence the divisions by 8 and 3.
            // The last column, c = 79, reads 10 + 9 = 19, still inside the source centre.
            ASSERT_EQ(sampled->GetPixel(10 + c, 10 + r), source->GetPixel(10 + c / 8, 10 + r / 3));
        }
    }
    // The corners are copied unchanged.
    EXPECT_EQ(tiled->GetPixel(0, 0), source->GetPixel(0, 0));
    // The far corner piece starts at 100 - 10 = 90 and 50 - 10 = 40 in the target and at 20, 20 in
    // the source. This pixel and the next are its two ends.
    EXPECT_EQ(tiled->GetPixel(99, 49), source->GetPixel(29, 29));
    EXPECT_EQ(tiled->GetPixel(90, 40), source->GetPixel(20, 20));

    // Five centre rows: stretched down they squeeze all ten source rows, tiled they show the first
    // five.
    const SmartPtr<RawImage32> squeezed = build(100, 25, true, false);
    const SmartPtr<RawImage32> cut = build(100, 25, true, true);
    for (int r = 0; r < 5; ++r) {
        // Ten source rows go into five, so row r shows source row 2 * r of the centre. Column 10
        // is the first one of the centre and has the same source column whether tiled or
        // stretched.
        EXPECT_EQ(squeezed->GetPixel(10, 10 + r), source->GetPixel(10, 10 + 2 * r));
        EXPECT_EQ(cut->GetPixel(10, 10 + r), source->GetPixel(10, 10 + r));
    }
    // Tiling down does not cut the rows here: with the across flag off, a centre shorter than its
    // source is squeezed as in the stretched case. Just the build with both flags on shows the
    // first five rows.
    const SmartPtr<RawImage32> squeezedV = build(100, 25, false, true);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(squeezedV->GetPixel(10, 10 + r), source->GetPixel(10, 10 + 2 * r));

    // Smaller than its borders: only the four corners.
    const SmartPtr<RawImage32> corners = build(10, 10, true, true);
    ASSERT_EQ(corners->GetWidth(), 20);
    ASSERT_EQ(corners->GetHeight(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(corners->GetPixel(x, y),
                      source->GetPixel(x < 10 ? x : x + 10, y < 10 ? y : y + 10));
}

// Left and top are cut to the source first, then right and bottom to what is left. A left of 9 on
// the 4-wide source becomes 4 and leaves 0 for the right. A centre without source pixels is left
// unpainted, which the goldens show as dots.
TEST(StretchImageFilter, BordersWiderThanTheSourceAreCutToIt)
{
    const struct
    {
        int left, top, right, bottom;
        std::vector<std::string> golden;
    } kRows[] = {
        // Left and top 3 leave one column and row for the right and bottom borders and none for
        // the centre, whose rows stay empty.
        {3, 3, 3, 3, {"abcd", "efgh", "ijkl", "....", "....", "mnop"}},
        {9, 0, 0, 9, {"....", "....", "abcd", "efgh", "ijkl", "mnop"}},
        // Negative borders are none.
        {-4, -1, 1, 1, {"aabbcd", "aabbcd", "eeffgh", "eeffgh", "iijjkl", "mmnnop"}},
    };
    for (const RawPixelFormat format : {kRawPixelFormat32, kRawPixelFormat8}) {
        for (const auto& row : kRows) {
            SCOPED_TRACE(testing::Message() << format << ": " << row.left << "," << row.top);
            // The target is 6 high in all rows and 6 wide just for the last one, whose golden rows
            // are 6 letters long. There 5 centre columns come from 3 source columns as 0, 0, 1, 1,
            // 2, giving aabbc before the border d.
            StretchImageFilter f(row.golden[0].size() > 4 ? 6 : 4, 6, row.left, row.top, row.right,
                                 row.bottom);
            f.mTileHorizontally = false;
            f.mTileVertically = false;
            // The temporary source lives until the end of this full expression, long enough for
            // Filter to read it.
            const SmartPtr<RawImage> out = f.Filter(Letters(format, kSource).get());
            ASSERT_TRUE(out);
            EXPECT_EQ(Rows(*out), row.golden);
        }
    }
    // The request is for more than four billion pixels, and the filter answers with a null pointer
    // instead of a picture.
    EXPECT_FALSE(
        StretchImageFilter(65535, 65535, 1, 1, 1, 1).Filter(Letters(kRawPixelFormat32, kSource).get()))
        << "past the pixel cap";
    // A 1-bit source is refused with null as well, since the filter takes 32-bit and 8-bit
    // pictures.
    SmartPtr<RawImage1> bits(new RawImage1(4, 4));
    EXPECT_FALSE(StretchImageFilter(8, 8, 1, 1, 1, 1).Filter(bits.get()));
}

class StretchImageTest : public testing::Test
{
protected:
    // mG refers to the graphics of the tree's window, so mTree has to be declared before it:
    // members are set up in order of declaration.
    StretchImageTest() : mTree(12, 8), mG(*mTree.mWindow->GetOffscreenImage()->GetGraphics())
    {
        // Green is a colour that no source letter has, so a pixel the image did not paint can be
        // told from one it did.
        mG.SetColor(0x00FF00);
        mG.FillRect(0, 0, 12, 8);
    }

    std::vector<std::string> Screen() const
    {
        return PixelLetters(*mTree.mWindow, 12, 8, 1, {}, [](const uint32_t p) {
            const uint32_t letter = p & 0xFF;
            // A letter pixel has nothing in its red and green bytes and the letter in blue. The
            // top byte is not looked at. Anything that is neither a letter nor the green ground
            // shows as a question mark, so a blended or stray colour fails the golden.
            if ((p & 0xFFFF00) == 0 && letter >= 'a' && letter <= 'z')
                return static_cast<char>(letter);
            return p == 0x00FF00 ? '+' : '?';
        });
    }

    ContextTree mTree;
    Graphics& mG;
};

// SetSize with a new size just marks the image dirty. The build waits for a paint or a GetNative
// call and then clears the mark, so several size changes before a paint cost one build.
TEST_F(StretchImageTest, BuildsLazilyOnTheFirstPaintAndAgainAfterASizeChange)
{
    SmartPtr<StretchImage> image(
        new StretchImage(Letters(kRawPixelFormat32, kSource).get(), 1, 1, 1, 1));
    image->SetSize(6, 4);
    EXPECT_EQ(image->GetBuilt(), nullptr);
    mG.DrawImage(image.get(), 2, 1);
    // A plain pointer that keeps nothing alive. After the rebuild below it may dangle, so it is
    // compared up to that paint and not used afterwards.
    NativeImage* const first = image->GetBuilt();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 6);
    mG.DrawImage(image.get(), 2, 1);
    image->SetSize(6, 4);
    EXPECT_EQ(image->GetBuilt(), first) << "the same size does not rebuild";
    EXPECT_EQ(image->GetNative(mG.GetContext()).get(), first);

    image->SetSize(7, 5);
    EXPECT_TRUE(image->IsDirty());
    EXPECT_EQ(image->GetBuilt(), first) << "nothing is built before the next paint";
    mG.DrawImage(image.get(), 2, 1);
    // The rebuilt picture may take the freed one's address, so its size shows the rebuild.
    ASSERT_NE(image->GetBuilt(), nullptr);
    EXPECT_EQ(image->GetBuilt()->GetWidth(), 7);
    EXPECT_FALSE(image->IsDirty());
    // The picture is tiled both ways although no flag was set, so that is the default. It starts
    // at column 2 and row 1 of the window.
    const std::vector<std::string> golden = {
        "++++++++++++", //
        "++abcbcbd+++", //
        "++efgfgfh+++", //
        "++ijkjkjl+++", //
        "++efgfgfh+++", //
        "++mnononp+++", //
        "++++++++++++", //
        "++++++++++++",
    };
    EXPECT_EQ(Screen(), golden);
}

TEST_F(StretchImageTest, WithoutTheCentreOnlyTheBorderStripsArePainted)
{
    SmartPtr<StretchImage> image(
        new StretchImage(Letters(kRawPixelFormat32, kSource).get(), 1, 1, 1, 1));
    // The option is set before the first paint, so the first build already leaves the centre out.
    // The 5 by 3 hole then shows the green ground and not black.
    image->SetSkipCenter(true);
    image->SetSize(7, 5);
    mG.DrawImage(image.get(), 1, 2);
    const std::vector<std::string> golden = {
        "++++++++++++", //
        "++++++++++++", //
        "+abcbcbd++++", //
        "+e+++++h++++", //
        "+i+++++l++++", //
        "+e+++++h++++", //
        "+mnononp++++", //
        "++++++++++++",
    };
    EXPECT_EQ(Screen(), golden);
}

TEST_F(StretchImageTest, DuplicatesShareTheSourceAndStartUnbuilt)
{
    SmartPtr<StretchImage> image(
        new StretchImage(Letters(kRawPixelFormat32, kSource).get(), 1, 1, 1, 1));
    image->SetTile(false, false);
    image->SetSize(7, 5);
    // The original is built first, so the null check on the twin shows that Duplicate does not
    // pass on a built picture.
    image->GetNative(mG.GetContext());
    const SmartPtr<Image> copy = image->Duplicate();
    // A reference into the object that copy holds, so copy must stay in scope while twin is used.
    auto& twin = static_cast<StretchImage&>(*copy);
    EXPECT_EQ(twin.GetSource(), image->GetSource());
    // The size is not copied either, so a duplicate needs its own SetSize before it can show
    // anything.
    EXPECT_EQ(twin.GetWidth(), 0);
    EXPECT_EQ(twin.GetBuilt(), nullptr);
    twin.SetSize(7, 5);
    mG.DrawImage(&twin, 0, 0);
    EXPECT_EQ(Screen()[1], "efffggh+++++") << "the tile flags came along";

    // An image without a source accepts a size and a paint, builds nothing and leaves the window
    // as it was: columns 8 to 11 of row 0 stay green.
    SmartPtr<StretchImage> empty(new StretchImage(nullptr, 1, 1, 1, 1));
    empty->SetSize(4, 4);
    mG.DrawImage(empty.get(), 8, 0);
    EXPECT_EQ(empty->GetBuilt(), nullptr);
    EXPECT_EQ(Screen()[0], "abbbccd+++++");
}

// The centre's offset is half the free space, rounded down: (100 - 31) / 2 = 34 and (40 - 21) / 2
// = 9. A centre wider than the image is left out altogether, while one of exactly the same size is
// drawn at 0, 0.
TEST_F(StretchImageTest, ACentredPictureSitsOnTheStretchedBackground)
{
    const struct
    {
        int centreW, centreH;
        int x, y; // where the centre's top-left lands; -1: not drawn
    } kRows[] = {{30, 20, 35, 10}, {120, 20, -1, -1}, {100, 40, 0, 0}, {31, 21, 34, 9}};
    for (const auto& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.centreW << "x" << row.centreH);
        // A new window for each row, so no pixel of an earlier centre can satisfy a later check.
        ContextTree tree(100, 40);
        Graphics& g = *tree.mWindow->GetOffscreenImage()->GetGraphics();
        SmartPtr<RawImage32> back(new RawImage32(3, 3));
        for (int i = 0; i < 9; ++i)
            back->SetPixel(i % 3, i / 3, 0xFF0000FFu);
        SmartPtr<RawImage32> centre(new RawImage32(row.centreW, row.centreH));
        for (int y = 0; y < row.centreH; ++y)
            for (int x = 0; x < row.centreW; ++x)
                centre->SetPixel(x, y, 0xFFFF0000u);
        SmartPtr<StretchCenterImage> image(new StretchCenterImage(
            new StretchImage(back.get(), 1, 1, 1, 1), centre->GetNative(g.GetContext()).get()));
        image->SetSize(100, 40);
        // Sizing the combined image passes the size on to its background.
        EXPECT_EQ(image->GetBackground()->GetWidth(), 100);
        g.DrawImage(image.get(), 0, 0);
        const ContextWindow& w = *tree.mWindow;
        if (row.x < 0) {
            // With the centre left out, the middle of the window shows the blue background.
            EXPECT_EQ(w.At(50, 20), 0x0000FFu);
            continue;
        }
        EXPECT_EQ(w.At(row.x, row.y), 0xFF0000u);
        EXPECT_EQ(w.At(row.x + row.centreW - 1, row.y + row.centreH - 1), 0xFF0000u);
        // The neighbours are checked just when there is a margin. For the centre that fills the
        // window, x - 1 would be -1 and outside it.
        if (row.x > 0) {
            EXPECT_EQ(w.At(row.x - 1, row.y), 0x0000FFu);
            EXPECT_EQ(w.At(row.x + row.centreW, row.y + row.centreH), 0x0000FFu);
        }
        const SmartPtr<Image> copy = image->Duplicate();
        auto& twin = static_cast<StretchCenterImage&>(*copy);
        // A duplicate gets a background of its own, so resizing one does not disturb the other,
        // but it shares the centre picture.
        EXPECT_NE(twin.GetBackground(), image->GetBackground());
        EXPECT_EQ(twin.GetCenter(), image->GetCenter());
    }
}

} // namespace
} // namespace QORAPI
