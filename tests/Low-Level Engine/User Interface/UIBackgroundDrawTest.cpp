// Backgrounds drawn through the recording rasterizer from the data root's generated textures:
// every kind draws its pictures as textured quads, each with its own texture, and the grids cut
// the screen into cells of the odd tile sizes.
#include "UIBackground.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "UIBFull.h"
#include "UIBackgroundTable.h"
#include "UIBitmapBackground.h"
#include "UIFullBackground.h"
#include "UIManager.h"
#include "UITestTables.h"
#include "VHInterfaceTextures.h"

namespace {

class UIBackgroundDrawTest : public testing::Test
{
protected:
    UIBackgroundDrawTest()
    {
        mRasterizer.Activate();
        std::unique_ptr<FSFileSpec> file(mTables.Open(kUIBackgroundsFile));
        if (file)
            UIBackgroundTable::Create(*file);
        mTextures = std::make_unique<GETextureManager>(mTables.mPath);
        mTextures->SetScreen(&mScreen);
        GETextureDescription description;
        description.mBitDepth = 32;
        mManager.SetTextureDescription(description);
        mManager.SetTextureManager(mTextures.get());
        mManager.SetRasterizer(&mRasterizer, 0);
        mForm.SetScreenSize(640, 480);
        mForm.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mManager.Push(&mForm);
    }
    ~UIBackgroundDrawTest() override
    {
        mForm.SetScreenSize(0, 0);
        UIBackgroundTable::DeleteAll();
    }
    UIBackground* Open(size_t row)
    {
        UString error;
        UIBackground* const background =
            UIBackgroundTable::sUIBackgroundArray.at(row)->CreateBackground(&mManager, error);
        EXPECT_NE(background, nullptr) << error.GetText();
        if (background != nullptr)
            background->Open();
        return background;
    }
    // The textures of the bitmap draws since the last clear, in order.
    std::vector<const GETexture*> DrawnTextures() const
    {
        std::vector<const GETexture*> textures;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEBitmap)")) {
            EXPECT_EQ(call->mScreen, 0u);
            textures.push_back(call->mTextures.empty() ? nullptr : call->mTextures[0]);
        }
        return textures;
    }
    // The top-left corner of each bitmap draw.
    std::vector<GE2DPoint> DrawnCorners() const
    {
        std::vector<GE2DPoint> corners;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEBitmap)"))
            corners.push_back(GE2DPoint(call->mVertices.at(0).mPoint.x + 0.5f,
                                        call->mVertices.at(0).mPoint.y + 0.5f));
        return corners;
    }

    GERecordingRasterizer mRasterizer;
    UITestTables mTables;
    GEMemoryScreen mScreen;
    // Declared before the form, which gives its textures back first.
    std::unique_ptr<GETextureManager> mTextures;
    UIManager mManager;
    UIForm mForm{2};
};

TEST_F(UIBackgroundDrawTest, EveryKindDrawsItsTilesFromItsTexture)
{
    using VHInterfaceRoot::kTileHeight;
    using VHInterfaceRoot::kTileWidth;
    // Rows 3 to 6: tiled, left to right, top to bottom, stretched over the 640 x 480 screen.
    const size_t tiles[] = {
        ((640 + kTileWidth - 1) / kTileWidth) * ((480 + kTileHeight - 1) / kTileHeight),
        (640 + kTileWidth - 1) / kTileWidth, (480 + kTileHeight - 1) / kTileHeight, 8};
    for (size_t kind = 0; kind < 4; ++kind) {
        UIBitmapBackground* const background = dynamic_cast<UIBitmapBackground*>(Open(3 + kind));
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->GetTexture(), nullptr);
        mRasterizer.ClearCalls();
        background->DrawBackground(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        const std::vector<const GETexture*> drawn = DrawnTextures();
        EXPECT_EQ(drawn.size(), tiles[kind]) << kind;
        for (const GETexture* const texture : drawn)
            EXPECT_EQ(texture, background->GetTexture()) << kind;
        ASSERT_FALSE(drawn.empty());
        EXPECT_FLOAT_EQ(DrawnCorners().back().x, kind == 2   ? 0.0f
                                                 : kind == 3 ? 482.0f
                                                             : 637.0f)
            << kind;
    }
}

TEST_F(UIBackgroundDrawTest, TheGridStretchesItsCellsOverTheForm)
{
    UIBFull* const grid = dynamic_cast<UIBFull*>(Open(7));
    ASSERT_NE(grid, nullptr);
    mRasterizer.ClearCalls();
    grid->DrawBackground(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
    // The picture of 26 x 21 texels over 640 x 480 pixels: cells of 320 x 160, row-major.
    std::vector<const GETexture*> cells;
    for (unsigned long row = 0; row < 3; ++row)
        for (unsigned long column = 0; column < 2; ++column)
            cells.push_back(grid->GetTexture(column, row));
    EXPECT_EQ(DrawnTextures(), cells);
    const std::vector<GE2DPoint> corners = DrawnCorners();
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_FLOAT_EQ(corners[1].x, 320.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 160.0f);
    EXPECT_FLOAT_EQ(corners[5].x, 320.0f);
    EXPECT_FLOAT_EQ(corners[5].y, 320.0f);
    // A redraw of a part meets only the cells under it.
    mRasterizer.ClearCalls();
    grid->DrawBackground(GERectangle::FromEdges(300.0f, 150.0f, 330.0f, 170.0f));
    EXPECT_EQ(DrawnTextures(),
              (std::vector<const GETexture*>{cells[0], cells[1], cells[2], cells[3]}));
    EXPECT_FLOAT_EQ(DrawnCorners()[3].x, 320.0f);
    EXPECT_FLOAT_EQ(DrawnCorners()[3].y, 160.0f);
}

TEST_F(UIBackgroundDrawTest, TheFullScreenPictureScalesItsDesign)
{
    UIFullBackground full(UString("textures\\menu"), 2, 3, &mForm, 26, 21);
    GETextureDescription description;
    description.mBitDepth = 32;
    full.LoadBackground(description);
    for (unsigned long row = 0; row < 3; ++row)
        for (unsigned long column = 0; column < 2; ++column)
            ASSERT_NE(full.GetTexture(column, row), nullptr);
    mRasterizer.ClearCalls();
    full.DrawBackground(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
    EXPECT_EQ(DrawnTextures().size(), 6u);
    EXPECT_FLOAT_EQ(DrawnCorners()[5].x, 320.0f);
    EXPECT_FLOAT_EQ(DrawnCorners()[5].y, 320.0f);
    // A design four times the texel size leaves most of the screen to the last cells.
    UIFullBackground small(UString("textures\\menu"), 2, 3, &mForm, 104, 84);
    small.LoadBackground(description);
    mRasterizer.ClearCalls();
    small.DrawBackground(GERectangle::FromEdges(100.0f, 50.0f, 639.0f, 479.0f));
    EXPECT_EQ(DrawnTextures(),
              (std::vector<const GETexture*>{small.GetTexture(1, 1), small.GetTexture(1, 2)}));
    small.UnloadBackground();
    EXPECT_EQ(small.GetTexture(1, 1), nullptr);
}

} // namespace
