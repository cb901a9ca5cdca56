/*
 * Draws native images onto each other and compares single device pixels of the result. The path
 * taken depends on the two images' scales and on the source's mask and alpha plane: at equal
 * scales pixels are copied, masked or blended one for one, and at differing scales they are
 * filtered between neighbours. Other tests cover the surface size behind a logical size, raw and
 * cursor copies, duplicates and stretching. The GUI scale is shared state, which the fixture
 * resets around each test.
 */
#include "PlatNativeImage.h"

#include "FakePlat.h"
#include "PlatGUICursor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace QORAPI {
namespace {

class PlatNativeImageTest : public testing::Test
{
protected:
    void SetUp() override { PlatGUISetScale(1.0f); }
    void TearDown() override { PlatGUISetScale(1.0f); }

    static SmartPtr<PlatNativeImage> Make(const int w, const int h, const float scale)
    {
        return SmartPtr<PlatNativeImage>(new PlatNativeImage(nullptr, w, h, scale));
    }
    // An image whose pixels are given row by row.
    static SmartPtr<PlatNativeImage> Filled(const int w, const int h,
                                            const std::vector<uint32_t>& pixels)
    {
        SmartPtr<PlatNativeImage> image = Make(w, h, 1.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->GetPixels()[y * image->GetPitchPixels() + x] = pixels[y * w + x];
        return image;
    }
    static void Fill(PlatNativeImage& image, const uint32_t word)
    {
        SurfaceBase* const s = image.GetSurface();
        s->SetColor(word);
        s->FillRect(0, 0, s->GetWidth(), s->GetHeight());
    }
    static uint32_t At(const PlatNativeImage& image, const int x, const int y)
    {
        return image.GetSurface()->GetPixel(x, y);
    }
    // Lets each of the four bytes be off by one, so 0x7F passes for 0x80. The casts to int allow
    // the difference to go negative before abs.
    static void ExpectNear(const uint32_t actual, const uint32_t expected, const char* what)
    {
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_LE(std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                               static_cast<int>((expected >> shift) & 0xFF)),
                      1)
                << what << std::hex << " " << actual << " " << expected;
    }
};

TEST_F(PlatNativeImageTest, TheScaleRegistryAndPhysicalSizes)
{
    PlatGUISetScale(0);
    EXPECT_EQ(PlatGUIGetScale(), 1.0f);
    PlatGUISetScale(-2);
    EXPECT_EQ(PlatGUIGetScale(), 1.0f);
    PlatGUISetPointerScale(-1);
    EXPECT_EQ(PlatGUIGetPointerScale(), 1.0f);
    const SmartPtr<PlatNativeImage> odd = Make(3, 1, 1.5f);
    // 3 * 1.5 = 4.5 rounds up to 5 columns and 1.5 to 2 rows, while GetWidth still answers the
    // logical 3. A surface is at least one pixel wide: 1 * 0.2 gives 1.
    EXPECT_EQ(odd->GetSurface()->GetWidth(), 5);
    EXPECT_EQ(odd->GetSurface()->GetHeight(), 2);
    EXPECT_EQ(PlatSurfaceGetScale(odd->GetSurface()), 1.5f);
    EXPECT_EQ(odd->GetWidth(), 3);
    const SmartPtr<PlatNativeImage> small = Make(1, 1, 0.2f);
    EXPECT_EQ(small->GetSurface()->GetWidth(), 1);
    PlatSurfaceSetScale(small->GetSurface(), 1.0f);
    EXPECT_EQ(PlatSurfaceGetScale(small->GetSurface()), 1.0f);
    PlatGUISetScale(2.0f);
    const SmartPtr<DisplayContext> context(new DisplayContext());
    const SmartPtr<NativeImage> atScale = context->CreateImage(4, 3);
    EXPECT_EQ(static_cast<PlatNativeImage*>(atScale.get())->GetSurface()->GetWidth(), 8);
    EXPECT_TRUE(PlatGUIImageAtScale(atScale.get()));
    EXPECT_FALSE(PlatGUIImageAtScale(odd.get()));
    EXPECT_FALSE(PlatGUIImageAtScale(nullptr));
    EXPECT_EQ(PlatGUIRound(-2.5), -3);
    EXPECT_EQ(PlatGUIRound(2.5), 3);
    const SurfaceBase* gone = nullptr;
    {
        const SmartPtr<PlatNativeImage> scaled = Make(2, 2, 3.0f);
        // Only the address is kept beyond the scope. The lookup then answers 1, so the entry of
        // 3.0 does not outlive the image and cannot pass to a later surface at the same address.
        gone = scaled->GetSurface();
        EXPECT_EQ(PlatSurfaceGetScale(gone), 3.0f);
    }
    EXPECT_EQ(PlatSurfaceGetScale(gone), 1.0f);
}

TEST_F(PlatNativeImageTest, OpaqueMaskedAndAlphaCopiesAtEqualScales)
{
    const SmartPtr<PlatNativeImage> source = Make(10, 1, 1.0f);
    // Column x holds x + 1 in each channel, so a target pixel tells which column it came from:
    // 0x0A0A0A at 16 is column 9, since the drawing starts at 2 + 5 = 7.
    for (int x = 0; x < 10; ++x)
        source->GetPixels()[x] = 0x010101u * static_cast<uint32_t>(x + 1);
    const SmartPtr<PlatNativeImage> target = Make(20, 2, 1.0f);
    Fill(*target, 0xFF777777);
    // A negative left edge moves the drawing right by as much.
    source->Draw(target->GetContext(), 2, 1, -5, 0, 20, 1);
    EXPECT_EQ(At(*target, 6, 1), 0xFF777777u);
    EXPECT_EQ(At(*target, 7, 1), 0x010101u);
    EXPECT_EQ(At(*target, 16, 1), 0x0A0A0Au);
    EXPECT_EQ(At(*target, 17, 1), 0xFF777777u);

    // Masked: set bits keep the destination (ORed with a source pixel of 0).
    const uint8_t bits[4] = {0xC0, 0x00, 0, 0};
    source->GetPixels()[0] = 0;
    // The highest bit is the leftmost column, so 0xC0 masks columns 0 and 1. In column 1, 0x77 |
    // 0x02 is 0x77 again, so the destination looks unchanged there too; column 2 is replaced
    // whole, its top byte included.
    source->SetMask(new PlatNativeMask(nullptr, 10, 1, 4, bits));
    source->Draw(target->GetContext(), 0, 0, 0, 0, 10, 1);
    EXPECT_EQ(At(*target, 0, 0), 0xFF777777u);
    EXPECT_EQ(At(*target, 1, 0), 0xFF777777u | 0x020202u);
    EXPECT_EQ(At(*target, 2, 0), 0x030303u);

    // Alpha: 0 leaves, 255 writes the colour, between blends with alpha bits 0.
    source->AlphaPlane().assign(10, 255);
    // The mask is still set, yet column 1 is blended and not masked: an alpha plane takes
    // precedence over the mask.
    source->AlphaPlane()[0] = 0;
    source->AlphaPlane()[1] = 128;
    source->GetPixels()[1] = 0xFFFFFF;
    const SmartPtr<PlatNativeImage> black = Make(10, 1, 1.0f);
    Fill(*black, 0xFF000000);
    source->Draw(black->GetContext(), 0, 0, 0, 0, 10, 1);
    EXPECT_EQ(At(*black, 0, 0), 0xFF000000u);
    EXPECT_EQ(At(*black, 1, 0), 0x808080u);
    EXPECT_EQ(At(*black, 2, 0), 0x030303u);

    // Clipped by the destination's clip; nothing for an empty part.
    const SmartPtr<PlatNativeImage> clipped = Make(10, 1, 1.0f);
    clipped->GetSurface()->SetClipRect(0, 0, 3, 1);
    source->AlphaPlane().clear();
    source->SetMask(nullptr);
    source->Draw(clipped->GetContext(), 0, 0, 0, 0, 10, 1);
    EXPECT_EQ(At(*clipped, 2, 0), 0x030303u);
    EXPECT_EQ(At(*clipped, 3, 0), 0u);
    source->Draw(clipped->GetContext(), 0, 0, 10, 0, 5, 1);
    source->Draw(nullptr, 0, 0, 0, 0, 1, 1);
}

TEST_F(PlatNativeImageTest, BilinearDrawsFromScale1To1Point5)
{
    // Each device pixel's centre is mapped back to the source. For column 1 that is (1 + 0.5) /
    // 1.5 - 0.5 = 0.5, halfway between the two pixels, hence 0x80. Columns 0 and 2 map to -0.17
    // and 1.17, beyond the outer centres, and take the edge pixel alone.
    const SmartPtr<PlatNativeImage> ramp = Filled(2, 1, {0x000000, 0xFFFFFF});
    const SmartPtr<PlatNativeImage> target = Make(2, 1, 1.5f);
    ramp->Draw(target->GetContext(), 0, 0, 0, 0, 2, 1);
    ASSERT_EQ(target->GetSurface()->GetWidth(), 3);
    ExpectNear(At(*target, 0, 0), 0x000000, "left");
    ExpectNear(At(*target, 1, 0), 0x808080, "middle");
    ExpectNear(At(*target, 2, 0), 0xFFFFFF, "right");
    ExpectNear(At(*target, 1, 1), 0x808080, "second row");

    // A pixel whose four neighbours are masked leaves the destination.
    const SmartPtr<PlatNativeImage> masked = Filled(1, 1, {0x123456});
    const uint8_t all[4] = {0x80, 0, 0, 0};
    masked->SetMask(new PlatNativeMask(nullptr, 1, 1, 4, all));
    const SmartPtr<PlatNativeImage> kept = Make(1, 1, 2.0f);
    Fill(*kept, 0xFF0000FF);
    masked->Draw(kept->GetContext(), 0, 0, 0, 0, 1, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(At(*kept, x, y), 0xFF0000FFu);

    // With an alpha plane the weights carry the opacity and a sum below 1 mixes the destination.
    const SmartPtr<PlatNativeImage> faded = Filled(2, 1, {0xFFFFFF, 0xFFFFFF});
    // Column 1 takes half its weight from an opaque pixel and half from a transparent one, so
    // white counts 0.5 and the destination's 0 makes up the rest: 0x80.
    faded->AlphaPlane() = {255, 0};
    const SmartPtr<PlatNativeImage> under = Make(2, 1, 1.5f);
    faded->Draw(under->GetContext(), 0, 0, 0, 0, 2, 1);
    ExpectNear(At(*under, 0, 0), 0xFFFFFF, "opaque side");
    ExpectNear(At(*under, 1, 0), 0x808080, "half");
    EXPECT_EQ(At(*under, 2, 0), 0u);

    // A negative left edge at a differing scale.
    const SmartPtr<PlatNativeImage> moved = Make(4, 1, 2.0f);
    ramp->Draw(moved->GetContext(), 0, 0, -1, 0, 3, 1);
    EXPECT_EQ(At(*moved, 1, 0), 0u);
    // The two columns land at logical 1 and 2, physical 2 to 5.
    ExpectNear(At(*moved, 2, 0), 0x000000, "moved right");
    ExpectNear(At(*moved, 5, 0), 0xFFFFFF, "moved right");
    EXPECT_EQ(At(*moved, 6, 0), 0u);
}

TEST_F(PlatNativeImageTest, RawCopiesCursorsAndDuplicates)
{
    FakePlat plat;
    const SmartPtr<PlatNativeImage> image = Make(2, 1, 2.0f);
    // The image is 4x2 device pixels. GetRaw answers one value for each logical pixel, read at its
    // centre: (1,1) for the first and (3,1) for the second.
    image->GetSurface()->SetPixel(1, 1, 0x112233);
    image->GetSurface()->SetPixel(3, 1, 0x445566);
    SmartPtr<RawImage32> raw = image->GetRaw();
    EXPECT_FALSE(raw->HasTransparency());
    EXPECT_EQ(raw->GetPixel(0, 0), 0x112233u);
    EXPECT_EQ(raw->GetPixel(1, 0), 0x445566u);

    // The hot spot (5,5) lies outside the 2x1 image and comes out as 0. The pixels get alpha 0xFF,
    // as the image has neither mask nor alpha plane yet.
    const SmartPtr<Cursor> opaque = image->GetCursor(5, 5);
    static_cast<PlatCursor*>(opaque.get())->Apply();
    ASSERT_EQ(plat.mCursors.size(), 1u);
    EXPECT_EQ(plat.mCursors[0]->mPixels, (std::vector<uint32_t>{0xFF112233, 0xFF445566}));
    EXPECT_EQ(plat.mCursors[0]->mHotX, 0);

    const uint8_t bits[4] = {0x40, 0, 0, 0};
    image->SetMask(new PlatNativeMask(nullptr, 2, 1, 4, bits));
    raw = image->GetRaw();
    EXPECT_TRUE(raw->HasTransparency());
    EXPECT_EQ(raw->GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(raw->GetPixel(1, 0), 0x00445566u);

    // The alpha plane has one entry for each device pixel, 4 * 2 = 8, and its value replaces the
    // one derived from the mask.
    image->AlphaPlane().assign(8, 0x40);
    raw = image->GetRaw();
    EXPECT_EQ(raw->GetPixel(0, 0), 0x40112233u);

    const SmartPtr<Image> copy = image->Duplicate();
    PlatNativeImage* const twin = static_cast<PlatNativeImage*>(copy.get());
    EXPECT_EQ(twin->GetScale(), 2.0f);
    // The mask is shared by pointer, while the pixels are copied: clearing (3,1) in the original
    // leaves the copy as it was.
    EXPECT_EQ(twin->GetMask(), image->GetMask());
    EXPECT_EQ(twin->AlphaPlane(), image->AlphaPlane());
    EXPECT_EQ(At(*twin, 3, 1), 0x445566u);
    image->GetSurface()->SetPixel(3, 1, 0);
    EXPECT_EQ(At(*twin, 3, 1), 0x445566u);
    const SmartPtr<NativeIcon> icon = image->GetIcon();
    EXPECT_EQ(static_cast<PlatNativeIcon*>(icon.get())->mImage.get(), image.get());
    EXPECT_EQ(image->GetNative(nullptr).get(), image.get());
}

TEST_F(PlatNativeImageTest, StretchingResamplesWith8BitWeightsAtTheGUIScale)
{
    // The centre of column 1 maps to 1.5 / 2 - 0.5 = 0.25, a weight of 64 in 256, and 255 * 64 /
    // 256 = 63.75 rounds to 0x40. Column 2 has weight 192, giving 191.25 and so 0xBF.
    const SmartPtr<PlatNativeImage> source = Filled(2, 1, {0x000000, 0xFFFFFF});
    const SmartPtr<NativeImage> stretched = PlatGUIStretchImage(source.get(), 4, 1);
    ASSERT_TRUE(stretched);
    const PlatNativeImage& s = *static_cast<PlatNativeImage*>(stretched.get());
    EXPECT_EQ(At(s, 0, 0), 0x000000u);
    EXPECT_EQ(At(s, 1, 0), 0x404040u);
    EXPECT_EQ(At(s, 2, 0), 0xBFBFBFu);
    EXPECT_EQ(At(s, 3, 0), 0xFFFFFFu);
    PlatGUISetScale(2.0f);
    const SmartPtr<NativeImage> doubled = PlatGUIStretchImage(source.get(), 2, 1);
    EXPECT_EQ(static_cast<PlatNativeImage*>(doubled.get())->GetSurface()->GetWidth(), 4);
    EXPECT_TRUE(PlatGUIImageAtScale(doubled.get()));
    EXPECT_FALSE(PlatGUIStretchImage(nullptr, 2, 2));
    EXPECT_FALSE(PlatGUIStretchImage(source.get(), 0, 2));
    EXPECT_FALSE(PlatGUIStretchImage(Make(0, 0, 1.0f).get(), 2, 2));
}

} // namespace
} // namespace QORAPI
