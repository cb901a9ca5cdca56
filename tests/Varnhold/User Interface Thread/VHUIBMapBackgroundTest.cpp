// The map background: one picture of any size cut into textures of 256 x 256 pixels, each cell of
// the grid the picture's part from its corner; a missing or unreadable picture leaves the grid.
#include "VHUIBMapBackground.h"

#include <gtest/gtest.h>

#include <memory>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "UIManager.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"
#include "VHInterfaceTextures.h"

namespace {

class VHUIBMapBackgroundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VHInterfaceRoot::WriteMapPicture(mRoot);
        mRoot.WriteData("textures/broken.tga", "not a picture");
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), false);
        mHeldPath = gDataPath;
        gDataPath = mPath;
        mTextures = std::make_unique<GETextureManager>(mPath);
        mTextures->SetScreen(&mScreen);
        mManager.SetTextureManager(mTextures.get());
        mManager.Push(&mForm);
    }
    void TearDown() override
    {
        gDataPath = mHeldPath;
        mPath->Dereference();
    }
    // A background of the picture on the form (which owns it), a grid of one empty cell.
    VHUIBMapBackground* Make(const char* name)
    {
        return new VHUIBMapBackground(1, UString(name), GETextureDescription(), GERectangle(),
                                      UILayoutUtility(), &mForm, 1, true, 1, 1);
    }
    // The colour (0xRRGGBB) of a texel of the background's cell.
    static uint32_t Texel(const VHUIBMapBackground& background, unsigned long column,
                          unsigned long row, unsigned long x, unsigned long y)
    {
        GETexture* const texture = background.GetTexture(column, row);
        unsigned char* bits = nullptr;
        unsigned long pitch = 0;
        if (texture == nullptr || texture->Lock(bits, pitch) != keseOK)
            return 0xFFFFFFFFu;
        const uint32_t texel = reinterpret_cast<const uint32_t*>(bits + y * pitch)[x] & 0xFFFFFFu;
        texture->Unlock();
        return texel;
    }

    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath = nullptr;
    FSPath* mHeldPath = nullptr;
    GEMemoryScreen mScreen;
    std::unique_ptr<GETextureManager> mTextures;
    UIManager mManager;
    UIForm mForm{40};
};

TEST_F(VHUIBMapBackgroundTest, APictureIsCutIntoTilesOf256By256FromItsCorner)
{
    using namespace VHInterfaceRoot;
    VHUIBMapBackground* const map = Make("textures\\map_picture.tga");
    ASSERT_EQ(map->LoadPicture(), keseOK);
    // 600 x 300: three columns (the last 88 wide) and two rows (the last 44 high).
    ASSERT_EQ(map->GetColumnCount(), 3u);
    ASSERT_EQ(map->GetRowCount(), 2u);
    EXPECT_EQ(map->GetTextureRectangle(), GERectangle::FromEdges(0.0f, 0.0f, 599.0f, 299.0f));
    for (unsigned long column = 0; column < 3; ++column)
        for (unsigned long row = 0; row < 2; ++row) {
            const GETexture* const texture = map->GetTexture(column, row);
            ASSERT_NE(texture, nullptr) << column << " " << row;
            EXPECT_EQ(texture->GetWidth(), VHUIBMapBackground::kTileSide);
            EXPECT_EQ(texture->GetHeight(), VHUIBMapBackground::kTileSide);
        }
    // Texel (x, y) of cell (i, j) is the picture's pixel (256 i + x, 256 j + y), whose colour is
    // that of the picture's 100-pixel cell there.
    struct Case
    {
        unsigned long mColumn, mRow, mX, mY;
    };
    const Case cases[] = {{0, 0, 0, 0},   {0, 0, 255, 255}, {1, 0, 0, 0}, {1, 0, 255, 0},
                          {2, 0, 0, 0},   {2, 0, 87, 0},    {0, 1, 0, 0}, {0, 1, 255, 43},
                          {2, 1, 87, 43}, {1, 1, 43, 0},    {1, 1, 44, 0}};
    for (const Case& c : cases) {
        const unsigned long x = 256 * c.mColumn + c.mX;
        const unsigned long y = 256 * c.mRow + c.mY;
        const uint32_t cell = (y / kMapPictureCell) * kMapPictureColumns + x / kMapPictureCell;
        EXPECT_EQ(Texel(*map, c.mColumn, c.mRow, c.mX, c.mY), CellColour(kMapPictureSeed, cell))
            << "cell " << c.mColumn << " " << c.mRow << " texel " << c.mX << " " << c.mY;
    }
    // Past the picture's right and bottom edges the last tiles hold none of it.
    EXPECT_NE(Texel(*map, 2, 0, 88, 0), CellColour(kMapPictureSeed, 5));
    EXPECT_NE(Texel(*map, 0, 1, 0, 44), CellColour(kMapPictureSeed, 12));
}

TEST_F(VHUIBMapBackgroundTest, AMissingOrUnreadablePictureLeavesTheGridEmpty)
{
    for (const char* name : {"textures\\nowhere.tga", "textures\\broken.tga"}) {
        VHUIBMapBackground* const map = Make(name);
        EXPECT_NE(map->LoadPicture(), keseOK) << name;
        map->LoadBackground();
        EXPECT_EQ(map->GetColumnCount(), 1u) << name;
        EXPECT_EQ(map->GetRowCount(), 1u) << name;
        EXPECT_EQ(map->GetTexture(0, 0), nullptr) << name;
    }
}

} // namespace
