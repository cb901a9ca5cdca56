/*
 * Checks how skin pictures are rebuilt from interface textures: sheets of 20 x 20 cells take cells
 * of the "uicontrols" atlas, and dialog frames take their borders from the generic back textures.
 * Decoded() supplies generated pictures, SetTexture registers them by name, and PlatGUISkinPatch
 * returns either a patched 32-bit copy or the very picture it was given. The tests tell the two
 * apart by comparing pointers. Registered textures are shared by all callers, so the fixture
 * clears them around each test.
 */
#include "PlatGUISkin.h"

#include "VHInterfaceTextures.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#include <stb_image.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A picture of the data root's generator decoded into 32-bit words 0xAARRGGBB.
SmartPtr<RawImage32> Decoded(const std::string& name)
{
    for (const auto& [path, bytes] : VHInterfaceRoot::InterfaceTextures()) {
        if (path != name)
            continue;
        int w = 0, h = 0, channels = 0;
        // Asking for 4 channels always yields RGBA bytes, while channels still receives the count
        // stored in the file.
        stbi_uc* const rgba =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        EXPECT_NE(rgba, nullptr) << name;
        SmartPtr<RawImage32> image(new RawImage32(w, h));
        // The bytes come in the order R, G, B, A and are packed with alpha on top: 12 34 56 FF
        // becomes 0xFF123456. The casts keep the shift by 24 out of the sign bit of an int.
        for (int i = 0; i < w * h; ++i)
            image->Words()[i] = static_cast<uint32_t>(rgba[4 * i + 3]) << 24 |
                                static_cast<uint32_t>(rgba[4 * i]) << 16 |
                                static_cast<uint32_t>(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
        // The flag follows the channel count of the file, not the alpha values found, so a
        // three-channel picture is marked opaque.
        image->SetTransparency(channels == 4);
        stbi_image_free(rgba);
        return image;
    }
    // A missing name fails the test with a message, and the caller gets null.
    ADD_FAILURE() << name << " is not generated";
    return nullptr;
}

void SetTexture(const char* name, const RawImage32& image)
{
    PlatGUISetSkinTexture(name, image.Words(), image.GetWidth(), image.GetHeight());
}

class PlatGUISkinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test registered before the three generated textures go in.
        // mAtlas is kept so that a test can register the atlas again after clearing.
        PlatGUIClearSkinTextures();
        mAtlas = Decoded("textures/UIControls.tga");
        SetTexture("uicontrols", *mAtlas);
        SetTexture("vhgenericback", *Decoded("textures/VHGenericBack.tga"));
        SetTexture("vhgenericback_gold", *Decoded("textures/VHGenericBack_Gold.tga"));
    }
    void TearDown() override { PlatGUIClearSkinTextures(); }

    SmartPtr<RawImage32> mAtlas;
};

TEST(SkinSheetName, OnlyPicturesDirectlyInASkinFolderHaveASheetName)
{
    struct Case
    {
        const char* path;
        const char* sheet;
    };
    // Case is folded and both slashes separate folders. The folder right above the file must be
    // exactly "skin": "skins" does not count, nor does a "skin" further up. A path ending in a
    // slash has no file name and gives an empty result.
    const Case cases[] = {{"Data\\Skin\\Radio.PNG", "radio.png"},
                          {"data/skins/radio.png", ""},
                          {"radio.png", ""},
                          {"skin/ScrollBar.png", "scrollbar.png"},
                          {"Data/Lobby/skin/golddialog.png", "golddialog.png"},
                          {"/skin/", ""},
                          {"a/skin/b/radio.png", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SkinSheetName(c.path), c.sheet) << c.path;
    EXPECT_EQ(SkinSheetName(nullptr), "");
}

TEST_F(PlatGUISkinTest, TheGeneratedAtlasKeepsTheFirstCellsAndGivesEveryCellItsOwnColour)
{
    ASSERT_EQ(mAtlas->GetWidth(), 120);
    ASSERT_EQ(mAtlas->GetHeight(), 80);
    std::vector<uint32_t> seen;
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 6; ++column) {
            // Samples a point off centre inside the 20 x 20 cell: column 2, row 1 is read at (47,
            // 33). The mask drops alpha, so only the colour is compared.
            const uint32_t colour = mAtlas->GetPixel(column * 20 + 7, row * 20 + 13) & 0xFFFFFF;
            EXPECT_EQ(colour, VHInterfaceRoot::AtlasCellColour(column, row));
            if (column < 4 && row < 2) {
                // The first 4 x 2 cells are numbered along the rows, so column 1, row 1 is cell 5.
                EXPECT_EQ(colour, VHInterfaceRoot::CellColour(1, row * 4 + column));
            }
            // Compares with every cell seen before, so a patch that takes the wrong cell cannot
            // pass by having the same colour.
            for (const uint32_t other : seen)
                EXPECT_NE(colour, other) << column << " " << row;
            seen.push_back(colour);
        }
}

TEST_F(PlatGUISkinTest, EveryCellPictureTakesTheCellsItsCodesName)
{
    for (const SkinCellSheet& sheet : kSkinCells) {
        const std::string path = std::string("Data\\Lobby\\Skin\\") + sheet.mPicture;
        SmartPtr<RawImage32> raw(new RawImage32(sheet.mCellCount * 20, 20));
        // The words have alpha 0, but the picture is not marked transparent, so a cell that is
        // left alone must come out as the opaque 0xFFABCDEF.
        for (int i = 0; i < raw->GetWidth() * 20; ++i)
            raw->Words()[i] = 0x00ABCDEF;
        EXPECT_TRUE(PlatGUISkinWants(path.c_str())) << path;
        const SmartPtr<RawImage> patched = PlatGUISkinPatch(path.c_str(), raw.get());
        // Patching works on a copy; getting the same pointer back would mean that nothing was
        // patched.
        ASSERT_NE(patched.get(), raw.get()) << path;
        const RawImage32& words = *static_cast<RawImage32*>(patched.get());
        EXPECT_FALSE(words.HasTransparency());
        for (int i = 0; i < sheet.mCellCount; ++i) {
            // Each cell takes three characters: column digit, row digit and a separator. In "01
            // 11" cell 1 starts at offset 3 and reads column 1, row 1. A '-' as the column keeps
            // the picture's own cell.
            const char column = sheet.mCodes[3 * i];
            const char row = sheet.mCodes[3 * i + 1];
            const uint32_t expected =
                column == '-'
                    ? 0xFFABCDEF
                    : 0xFF000000 | VHInterfaceRoot::AtlasCellColour(column - '0', row - '0');
            // The steps of 19 visit only 0 and 19, the four corners of the cell, which is enough
            // to catch a copy that is shifted or too small.
            for (int y = 0; y < 20; y += 19)
                for (int x = 0; x < 20; x += 19)
                    EXPECT_EQ(words.GetPixel(i * 20 + x, y), expected) << path << " cell " << i;
        }
    }
}

TEST_F(PlatGUISkinTest, TheGeneratedSkinPicturesComeOutPatched)
{
    const SmartPtr<RawImage32> radio = Decoded("Lobby/skin/radio.png");
    const SmartPtr<RawImage> patched = PlatGUISkinPatch("Data/Lobby/skin/radio.png", radio.get());
    const RawImage32& cells = *static_cast<RawImage32*>(patched.get());
    // "01 11 11 01 40 50 50 40"
    EXPECT_EQ(cells.GetPixel(5, 5), 0xFF000000 | VHInterfaceRoot::AtlasCellColour(0, 1));
    // x = 25 falls in cell 1, code "11", and x = 105 in cell 5, code "50", which is column 5, row
    // 0.
    EXPECT_EQ(cells.GetPixel(25, 5), 0xFF000000 | VHInterfaceRoot::AtlasCellColour(1, 1));
    EXPECT_EQ(cells.GetPixel(105, 5), 0xFF000000 | VHInterfaceRoot::AtlasCellColour(5, 0));

    const SmartPtr<RawImage32> bar = Decoded("Lobby/skin/scrollbar.png");
    // x = 600 is the start of cell 30, which keeps the decoded picture, so its value is read
    // before patching for the comparison below.
    const uint32_t decoded = bar->GetPixel(600, 10);
    const SmartPtr<RawImage> bars = PlatGUISkinPatch("Data/Lobby/skin/scrollbar.png", bar.get());
    const RawImage32& barCells = *static_cast<RawImage32*>(bars.get());
    EXPECT_EQ(barCells.GetPixel(16 * 20 + 3, 3),
              0xFF000000 | VHInterfaceRoot::AtlasCellColour(4, 2));
    EXPECT_EQ(barCells.GetPixel(600, 10), decoded | 0xFF000000);

    const SmartPtr<RawImage32> dialog = Decoded("Lobby/skin/golddialog.png");
    const SmartPtr<RawImage32> gold = Decoded("textures/VHGenericBack_Gold.tga");
    const uint32_t inside = dialog->GetPixel(100, 100);
    const SmartPtr<RawImage> framed =
        PlatGUISkinPatch("Data/Lobby/skin/golddialog.png", dialog.get());
    const RawImage32& frame = *static_cast<RawImage32*>(framed.get());
    // The right and bottom strips at columns and rows 203 to 209, from texture columns 57 to 63.
    EXPECT_EQ(frame.GetPixel(205, 100), gold->GetPixel(59, 100 % 64) | 0xFF000000);
    // For the bottom strip the axes are swapped: the picture's row picks the texture column, 57 +
    // (209 - 203) = 63, and its column picks the texture row, 100 % 64 = 36.
    EXPECT_EQ(frame.GetPixel(100, 209), gold->GetPixel(63, 100 % 64) | 0xFF000000);
    // Column 202 is the last one before the right strip, so it must still show the dialog itself.
    EXPECT_EQ(frame.GetPixel(202, 100), inside | 0xFF000000);
    EXPECT_EQ(frame.GetPixel(100, 100), inside | 0xFF000000);
    // Corners: texture (l, k) onto all four corners, mirrored.
    EXPECT_EQ(frame.GetPixel(209 - 3, 209 - 30), gold->GetPixel(3, 30) | 0xFF000000);
}

TEST_F(PlatGUISkinTest, FramesBlendByTheTexturesAlpha)
{
    SmartPtr<RawImage32> raw(new RawImage32(210, 210));
    for (int i = 0; i < 210 * 210; ++i)
        raw->Words()[i] = 0x00204060;
    const SmartPtr<RawImage> patched = PlatGUISkinPatch("skin/silverdialog.png", raw.get());
    const RawImage32& frame = *static_cast<RawImage32*>(patched.get());
    // The expected mix, worked out per channel with the texture's alpha as weight. Adding 127
    // rounds to the nearest value: 255 over 32 at alpha 128 gives (32640 + 4064 + 127) / 255 =
    // 144, where plain division would give 143. The alpha of the copy is kept.
    const auto blend = [](const uint32_t texture, const uint32_t copy) {
        const uint32_t a = texture >> 24;
        uint32_t out = copy & 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8)
            out |= ((((texture >> shift) & 0xFF) * a + ((copy >> shift) & 0xFF) * (255 - a) + 127) /
                    255)
                   << shift;
        return out;
    };
    // Left strip from column 1: texture column 57 + k, row r mod 64, over the opaque copy.
    const uint32_t texel = VHInterfaceRoot::GenericBackTexel(57, 100 % 64);
    EXPECT_EQ(frame.GetPixel(1, 100), blend(texel, 0xFF204060));
    // Texture column 0 has alpha 0: the corner's first column keeps the picture.
    EXPECT_EQ(frame.GetPixel(0, 35), 0xFF204060u);
    // The frame texture has see-through texels, but they are blended over an opaque copy, so the
    // result stays opaque.
    EXPECT_FALSE(frame.HasTransparency());
}

TEST_F(PlatGUISkinTest, WrongSizesUnknownNamesAndMissingTexturesKeepTheDecodedPicture)
{
    struct Case
    {
        const char* path;
        int w;
        int h;
    };
    // The first two are one pixel short of the scrollbar's 740 x 20. The dialog is one pixel too
    // wide, since a frame needs its exact size. The last two have a name or a folder that is not
    // known.
    const Case cases[] = {{"skin/scrollbar.png", 740, 19},
                          {"skin/scrollbar.png", 739, 20},
                          {"skin/golddialog.png", 211, 210},
                          {"skin/other.png", 160, 20},
                          {"skins/radio.png", 160, 20}};
    for (const Case& c : cases) {
        SmartPtr<RawImage32> raw(new RawImage32(c.w, c.h));
        // Comparing pointers proves that the given picture itself came back, not an equal copy.
        EXPECT_EQ(PlatGUISkinPatch(c.path, raw.get()).get(), raw.get()) << c.path << " " << c.w;
    }
    EXPECT_EQ(PlatGUISkinPatch("skin/radio.png", nullptr).get(), nullptr);
    // A texture smaller than the table's cells is not used: the first atlas had 4 x 2 cells.
    const std::vector<uint32_t> small(80 * 40, 0xFF112233);
    PlatGUISetSkinTexture("uicontrols", small.data(), 80, 40);
    // 80 x 40 holds columns 0 to 3 and rows 0 to 1, but the radio codes reach column 5.
    EXPECT_FALSE(PlatGUISkinWants("skin/radio.png"));
    PlatGUIClearSkinTextures();
    EXPECT_FALSE(PlatGUISkinWants("skin/golddialog.png"));
    // A one-bit picture is handed back as it is, although its name and size fit and the atlas is
    // registered again.
    SmartPtr<RawImage1> bits(new RawImage1(160, 20));
    SetTexture("uicontrols", *mAtlas);
    EXPECT_EQ(PlatGUISkinPatch("skin/radio.png", bits.get()).get(), bits.get());
}

TEST_F(PlatGUISkinTest, ASecondTextureReplacesTheFirstAndBadSizesAreRefused)
{
    std::vector<uint32_t> texture(120 * 80, 0xFF010203);
    PlatGUISetSkinTexture("uicontrols", texture.data(), 120, 80);
    const SkinTexture* const found = FindSkinTexture("uicontrols", 120, 80);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mPixels[0], 0xFF010203u);
    // The sizes passed to FindSkinTexture are minimums: 121 is more than the texture's width of
    // 120 and finds nothing, while 1 x 1 accepts any size. The name must match in case as well.
    EXPECT_EQ(FindSkinTexture("uicontrols", 121, 80), nullptr);
    EXPECT_EQ(FindSkinTexture("UIControls", 1, 1), nullptr);
    // Refused: nothing is read and the texture stays.
    PlatGUISetSkinTexture("uicontrols", texture.data(), 0, 80);
    PlatGUISetSkinTexture("uicontrols", texture.data(), -120, -80);
    PlatGUISetSkinTexture("uicontrols", texture.data(), 65536, 65536);
    PlatGUISetSkinTexture("uicontrols", nullptr, 120, 80);
    PlatGUISetSkinTexture(nullptr, texture.data(), 120, 80);
    EXPECT_EQ(FindSkinTexture("uicontrols", 1, 1)->mWidth, 120);
}

TEST_F(PlatGUISkinTest, SeeThroughPixelsOfThePictureAndTheCellsMarkTheCopyTransparent)
{
    std::vector<uint32_t> texture(120 * 80, 0xFF010203);
    // Cell "03" (texture column 0, row 3) has a clear and a half-clear pixel.
    texture[60 * 120] = 0x00FFFFFF;
    // Row 60 is the top row of atlas row 3 (3 x 20) and each texture row has 120 words, so these
    // are the first two pixels of the cell.
    texture[60 * 120 + 1] = 0x80FFFFFF;
    PlatGUISetSkinTexture("uicontrols", texture.data(), 120, 80);
    SmartPtr<Palette> palette(new Palette(2));
    palette->GetColors()[1] = 0x445566;
    SmartPtr<RawImage8> indexed(new RawImage8(80, 20, palette.get()));
    // Fills the sheet with index 1, an opaque palette colour, so that any transparency in the
    // result must come from the atlas cells.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            indexed->SetPixel(x, y, 1);
    const SmartPtr<RawImage> patched = PlatGUISkinPatch("skin/closebutton.png", indexed.get());
    const RawImage32& words = *static_cast<RawImage32*>(patched.get());
    EXPECT_TRUE(words.HasTransparency());
    // "03 13 13 03": cells 0 and 3 are texture column 0, row 3.
    EXPECT_EQ(words.GetPixel(0, 0), 0u);
    EXPECT_EQ(words.GetPixel(1, 0), 0x80FFFFFFu);
    // x = 61 is pixel 1 of cell 3, so the half-clear pixel shows up there again with its alpha
    // unchanged. A fully clear one is stored as 0, without its colour.
    EXPECT_EQ(words.GetPixel(61, 0), 0x80FFFFFFu);
    EXPECT_EQ(words.GetPixel(1, 1), 0xFF010203u);

    // Indexes past the palette convert to clear pixels where no cell covers them.
    SmartPtr<RawImage8> wider(new RawImage8(100, 20, palette.get()));
    // The sheet is one cell wider than its four codes. Columns 80 to 99 hold index 7 in a palette
    // of two entries, and x = 90 lies among them.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            wider->SetPixel(x, y, x < 80 ? 1 : 7);
    const SmartPtr<RawImage> left = PlatGUISkinPatch("skin/closebutton.png", wider.get());
    EXPECT_EQ(static_cast<RawImage32*>(left.get())->GetPixel(90, 3), 0u);
    EXPECT_TRUE(static_cast<RawImage32*>(left.get())->HasTransparency());

    SmartPtr<RawImage32> transparent(new RawImage32(160, 20));
    for (int i = 0; i < 160 * 20; ++i)
        transparent->Words()[i] = 0x00FF0000;
    // With the flag set the alpha of 0 is taken at its word, so the red at (100, 5) comes out as
    // 0. In the earlier cases without the flag such words were made opaque.
    transparent->SetTransparency(true);
    const SmartPtr<RawImage> cut = PlatGUISkinPatch("skin/combobutton.png", transparent.get());
    EXPECT_EQ(static_cast<RawImage32*>(cut.get())->GetPixel(100, 5), 0u);
    EXPECT_TRUE(static_cast<RawImage32*>(cut.get())->HasTransparency());
}

} // namespace
} // namespace QORAPI
