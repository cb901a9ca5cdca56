/*
 * Checks how raw images lay out their rows, how they convert to native images, and how painted
 * images and pieces of them are drawn. The conversion tests set pixels, ask the raw image for a
 * native one through a display context, and read back pixels, alpha plane and mask. Native pixels
 * carry no alpha byte, so the expected values have 24 bits. The drawing tests let a paint callback
 * draw into a native target and probe its surface. SmartPtr holds the images, palettes and
 * contexts; plain pointers taken from them are borrowed.
 */
#include "Image.h"

#include "FakePlat.h"
#include "PlatNativeImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

SmartPtr<DisplayContext> Context()
{
    return SmartPtr<DisplayContext>(new DisplayContext());
}

// The result is null if the image is of another class. It is borrowed, so the SmartPtr must
// outlive it.
PlatNativeImage* Native(const SmartPtr<NativeImage>& image)
{
    return dynamic_cast<PlatNativeImage*>(image.get());
}

TEST(RawImage, RowLayoutsOfThe8And1BitFormats)
{
    struct Case
    {
        int width;
        int bytesPerRow;
    };
    // Rows of 8-bit pixels are padded to a multiple of four bytes: width 5 takes 8 bytes with 3 to
    // skip, width 4 needs no padding, and width 0 takes nothing.
    for (const Case c : {Case{4, 4}, Case{5, 8}, Case{0, 0}}) {
        const SmartPtr<RawImage8> image(new RawImage8(c.width, 2, nullptr));
        EXPECT_EQ(image->GetBytesPerRow(), c.bytesPerRow) << c.width;
        EXPECT_EQ(image->GetRowSkip(), c.bytesPerRow - c.width) << c.width;
        EXPECT_EQ(image->GetBufferSize(), static_cast<size_t>(2 * c.bytesPerRow)) << c.width;
    }
    // Ten pixels are one full byte and two extra bits, so two bytes are used and the row is padded
    // to four.
    const SmartPtr<RawImage1> bits(new RawImage1(10, 3));
    EXPECT_EQ(bits->GetFullBytes(), 1);
    EXPECT_EQ(bits->GetExtraBits(), 2);
    EXPECT_EQ(bits->GetUsedBytes(), 2);
    EXPECT_EQ(bits->GetBytesPerRow(), 4);
    // The skip counts from the end of the full bytes, not of the used ones: 4 - 1 = 3.
    EXPECT_EQ(bits->GetRowSkip(), 3);
    // The leftmost pixel is the top bit, 128. The last of the two extra bits is therefore 128 >> 1
    // = 64.
    EXPECT_EQ(bits->GetEndMask(), 64);
    EXPECT_EQ(bits->StartRowTraversal(2), bits->GetBuffer() + 8);
    EXPECT_EQ(bits->GetCurrentBit(), 128);
    // Rows of 32-bit pixels have no padding, so row 1 starts three words in.
    const SmartPtr<RawImage32> words(new RawImage32(3, 2));
    EXPECT_EQ(words->StartRowTraversal(1), words->Words() + 3);
}

// Sizes are kept in 16 bits: larger or negative ones make an empty image, and no buffer is sized
// from anything but the stored size.
TEST(RawImage, SizesBeyond16BitsMakeEmptyImages)
{
    // 65536 needs 17 bits. The valid height of 2 is dropped together with the width, so the two
    // sizes never disagree about the buffer.
    const SmartPtr<RawImage32> wide(new RawImage32(65536, 2));
    EXPECT_EQ(wide->GetWidth(), 0);
    EXPECT_EQ(wide->GetHeight(), 0);
    EXPECT_EQ(wide->GetBufferSize(), 0u);
    const SmartPtr<RawImage8> negative(new RawImage8(4, -1, nullptr));
    EXPECT_EQ(negative->GetBufferSize(), 0u);
    const SmartPtr<RawImage1> tall(new RawImage1(8, 70000));
    EXPECT_EQ(tall->GetBufferSize(), 0u);
    // The largest width that still fits is kept unchanged.
    const SmartPtr<RawImage32> largest(new RawImage32(65535, 1));
    EXPECT_EQ(largest->GetWidth(), 65535);
    EXPECT_EQ(largest->GetBufferSize(), 65535u * 4);
    SmartPtr<ProgramImage> program(new ProgramImage(nullptr));
    program->SetSize(100000, 5);
    EXPECT_EQ(program->GetWidth(), 0);
    // An empty image still converts: the caller gets a native image whose surface is 0 wide, not a
    // null.
    const SmartPtr<NativeImage> native = wide->GetNative(Context().get());
    EXPECT_EQ(Native(native)->GetSurface()->GetWidth(), 0);
}

TEST(RawImage32, OnlyAlphaBetween1And254MakesAnAlphaPlaneAndAlpha0MakesAMask)
{
    const SmartPtr<DisplayContext> context = Context();
    const SmartPtr<RawImage32> image(new RawImage32(2, 1));
    // One fully transparent and one opaque pixel: with no alpha in between, a mask is enough to
    // describe them.
    image->SetPixel(0, 0, 0x00123456);
    image->SetPixel(1, 0, 0xFF654321);
    // The flag clear: neither plane nor mask, whatever the alpha bytes.
    SmartPtr<NativeImage> native = image->GetNative(context.get());
    EXPECT_FALSE(Native(native)->AlphaInUse());
    EXPECT_EQ(native->GetMask(), nullptr);
    EXPECT_EQ(Native(native)->GetPixels()[0], 0x123456u);
    EXPECT_EQ(Native(native)->GetPixels()[1], 0x654321u);

    // With the flag set, the same two pixels now give a mask, whose set bit marks the transparent
    // pixel.
    image->SetTransparency(true);
    native = image->GetNative(context.get());
    EXPECT_FALSE(Native(native)->AlphaInUse());
    const PlatNativeMask* const mask = dynamic_cast<const PlatNativeMask*>(native->GetMask());
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->IsSet(0, 0));
    EXPECT_FALSE(mask->IsSet(1, 0));
    // The colour under alpha 0 is gone by now: the pixel reads 0, not 0x123456, while the opaque
    // pixel keeps all its bits.
    EXPECT_EQ(image->GetPixel(0, 0), 0u);
    EXPECT_EQ(image->GetPixel(1, 0), 0xFF654321u);

    // Alpha 0x80 is a partial value, so the conversion needs a plane. It has one byte per pixel,
    // including 0xFF for the opaque one.
    image->SetPixel(0, 0, 0x80FFFFFF);
    native = image->GetNative(context.get());
    ASSERT_TRUE(Native(native)->AlphaInUse());
    EXPECT_EQ(Native(native)->AlphaPlane(), (std::vector<uint8_t>{0x80, 0xFF}));
    // A mask exists beside the plane, although neither pixel has alpha 0 any more.
    EXPECT_NE(native->GetMask(), nullptr);
}

TEST(RawImage8, PalettesAreSharedByDuplicatesAndMissingColoursAreBlack)
{
    const SmartPtr<DisplayContext> context = Context();
    SmartPtr<Palette> palette(new Palette(16));
    palette->GetColors()[3] = 0xFF00FF00;
    palette->GetColors()[5] = 0x000000FF;
    const SmartPtr<RawImage8> image(new RawImage8(3, 1, palette.get()));
    image->SetPixel(0, 0, 3);
    // Index 200 lies beyond the 16 palette entries and must come out black, not read past the
    // table.
    image->SetPixel(1, 0, 200);
    image->SetPixel(2, 0, 5);
    // Choosing a transparent index is enough to turn transparency on. That pixel converts to 0
    // although palette entry 5 is 0x0000FF.
    image->SetTransparentIndex(5);
    EXPECT_TRUE(image->HasTransparency());
    const SmartPtr<NativeImage> native = image->GetNative(context.get());
    const uint32_t* const pixels = Native(native)->GetPixels();
    EXPECT_EQ(pixels[0], 0x00FF00u);
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(pixels[2], 0u);
    const SmartPtr<Image> copy = image->Duplicate();
    RawImage8* const copy8 = static_cast<RawImage8*>(copy.get());
    EXPECT_EQ(copy8->GetPalette(), palette.get());
    EXPECT_EQ(copy8->GetTransparentIndex(), 5);
    // The copy points at the same palette, so a change made through it shows in the original image
    // too. To recolour one image alone, duplicate the palette first, as below.
    copy8->GetPalette()->GetColors()[3] = 0x111111;
    EXPECT_EQ(image->ColorOf(3), 0x111111u);
    const SmartPtr<Palette> separate = palette->Duplicate();
    separate->GetColors()[3] = 0x222222;
    EXPECT_EQ(image->ColorOf(3), 0x111111u);
    // Without a palette there is no colour to look up, and pixels come out black.
    const SmartPtr<RawImage8> bare(new RawImage8(1, 1, nullptr));
    bare->SetPixel(0, 0, 0);
    // The temporary native image lives until the end of this statement, which is long enough to
    // read its pixel.
    EXPECT_EQ(Native(bare->GetNative(context.get()))->GetPixels()[0], 0u);
}

TEST(RawImage1, SetBitsBecomeWhiteAndMasksCopyTheBits)
{
    const SmartPtr<DisplayContext> context = Context();
    const SmartPtr<RawImage1> bits(new RawImage1(10, 1));
    // The checks below also read bits this test does not set, so they are cleared first.
    std::memset(bits->GetBuffer(), 0, bits->GetBufferSize());
    bits->SetBit(9, 0, true);
    const SmartPtr<NativeImage> native = bits->GetNative(context.get());
    EXPECT_EQ(Native(native)->GetPixels()[9], 0xFFFFFFu);
    EXPECT_EQ(Native(native)->GetPixels()[8], 0u);
    // Plain conversion makes no mask; a mask has to be asked for with GetMask, where a set bit
    // stays set.
    EXPECT_EQ(native->GetMask(), nullptr);
    const SmartPtr<NativeMask> mask = bits->GetMask(context.get());
    EXPECT_TRUE(static_cast<PlatNativeMask*>(mask.get())->IsSet(9, 0));
    // Column 10 is one past the last column, and the mask answers false for it.
    EXPECT_FALSE(static_cast<PlatNativeMask*>(mask.get())->IsSet(10, 0));
}

// Paints a diagonal that starts again at the top after height columns: in a 20 x 10 image column
// 13 gets its pixel in row 3. With one known row per column, a probe shows which column landed
// where.
void PaintCorners(Graphics& graphics, const int width, const int height)
{
    graphics.SetColor(0xFFFFFF);
    for (int x = 0; x < width; ++x)
        graphics.SetPixel(x, x % height, 0xFFFFFF);
}

TEST(ProgramImage, APartIsClippedWhileTheOriginStaysAtThePosition)
{
    FakePlat plat;
    // At scale 1 the native image made further down has one pixel per unit, so its pixels can be
    // indexed directly.
    PlatGUISetScale(1.0f);
    SmartPtr<PlatNativeImage> target(new PlatNativeImage(nullptr, 30, 10, 1.0f));
    Graphics* const graphics = target->GetGraphics();
    const SmartPtr<ProgramImage> image(new ProgramImage(20, 10, PaintCorners));
    graphics->Translate(2, 0);
    graphics->DrawImage(image.get(), 1, 0, 5, 0, 10, 10);
    // Columns 5 to 14 of the painting at 3 + 5 to 3 + 14; the translation is restored.
    const SurfaceBase& s = *target->GetSurface();
    EXPECT_EQ(s.GetPixel(7, 7), 0u);
    EXPECT_EQ(s.GetPixel(8, 5), 0xFFFFFFu);
    EXPECT_EQ(s.GetPixel(17, 4), 0xFFFFFFu);
    // Column 15 is painted in row 5, so clipping alone keeps this pixel at 0.
    EXPECT_EQ(s.GetPixel(18, 5), 0u);
    EXPECT_EQ(graphics->GetTranslateX(), 2);
    // Drawing has to undo its own clip and translation, or the next draw on this Graphics would be
    // shifted or cut.
    EXPECT_EQ(graphics->GetClipDepth(), 0u);

    const SmartPtr<Image> copy = image->Duplicate();
    EXPECT_EQ(copy->GetWidth(), 20);
    // The base conversion paints the image into a native image at the GUI scale.
    const SmartPtr<NativeImage> native = image->GetNative(target->GetContext());
    EXPECT_EQ(Native(native)->GetPixels()[Native(native)->GetPitchPixels() * 3 + 13], 0xFFFFFFu);

    const SmartPtr<ImagePiece> piece(new ImagePiece(image.get(), 10, 0, 5, 5));
    SmartPtr<PlatNativeImage> second(new PlatNativeImage(nullptr, 30, 10, 1.0f));
    second->GetGraphics()->DrawImage(piece.get(), 0, 0);
    // The piece draws the source's part (10, 0, 5, 5): a program image keeps its origin.
    EXPECT_EQ(second->GetSurface()->GetPixel(12, 2), 0xFFFFFFu);
    // The callback does paint (2, 2), but that column lies outside the piece and is clipped away.
    EXPECT_EQ(second->GetSurface()->GetPixel(2, 2), 0u);
}

TEST(SelectionColor, TheModesPickTheForeground)
{
    Graphics graphics;
    const SelectionColor standard;
    EXPECT_EQ(standard.GetBackgroundColor(graphics), 0x80000007u);
    // The default selection has a foreground of its own and ignores the text colour passed in.
    EXPECT_EQ(standard.GetForegroundColor(graphics, 0x123456), 0x80000008u);
    // Inverting flips the 24 colour bits: 0x00FF00 becomes 0xFF00FF.
    EXPECT_EQ(SelectionColor(0x10, kSelectionInvertOriginal).GetForegroundColor(graphics, 0x00FF00),
              0xFF00FFu);
    EXPECT_EQ(SelectionColor(0x10, kSelectionUseOriginal).GetForegroundColor(graphics, 0x00FF00),
              0x00FF00u);
    // A mode outside the known ones falls back to white.
    EXPECT_EQ(SelectionColor(0x10, static_cast<ForegroundSelectionMode>(7))
                  .GetForegroundColor(graphics, 0x00FF00),
              0xFFFFFFu);
    // A foreground given as a colour is returned as it is, whatever the original colour.
    EXPECT_EQ(SelectionColor(0x10ul, 0x20ul).GetForegroundColor(graphics, 0), 0x20u);
}

} // namespace
} // namespace QORAPI
