// The framed panel background on the recording rasterizer with the data root's panel texture
// (64 x 64 texels): which pieces each set of flags draws, where, with which texels and which way
// round, the fill, a partial redraw, the scale and the rows the game's factory makes it from.
#include "VHUIBGenericBackground.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "UIBackgroundTable.h"
#include "UIManager.h"
#include "UITestTables.h"
#include "VHUIManager.h"

namespace {

constexpr float kTexels = 64.0f;

GERectangle Edges(float left, float top, float right, float bottom)
{
    return GERectangle::FromEdges(left, top, right, bottom);
}

// One drawn piece: its screen rectangle (vertex corners, half a pixel put back) and the texel
// coordinates of its four corners (top-left, top-right, bottom-left, bottom-right).
struct Piece
{
    GERectangle mScreen;
    GETextureCoordinate mTexels[4];
};

class VHUIBGenericBackgroundTest : public testing::Test
{
protected:
    VHUIBGenericBackgroundTest()
    {
        mRasterizer.Activate();
        mTextures = std::make_unique<GETextureManager>(mTables.mPath);
        mTextures->SetScreen(&mScreen);
        GETextureDescription description;
        description.mBitDepth = 32;
        mManager.SetTextureDescription(description);
        mManager.SetTextureManager(mTextures.get());
        mManager.SetRasterizer(&mRasterizer, 0);
        mForm.SetScreenSize(640, 480);
        mForm.SetRectangle(Edges(0.0f, 0.0f, 639.0f, 479.0f));
        mManager.Push(&mForm);
    }
    ~VHUIBGenericBackgroundTest() override { mForm.SetScreenSize(0, 0); }

    // A panel over (100, 100)-(299, 199) with the flags, opened (its texture loaded).
    VHUIBGenericBackground* Open(uint64_t flags)
    {
        auto* const background = new VHUIBGenericBackground(
            0, UString("textures\\VHGenericBack_Gold"),
            VHGenericBackgroundDescription(&mManager, true), UILayoutUtility(), &mForm, 1, kFill,
            0.75f, 1.0f, 1.0f, true, flags);
        background->Open();
        background->SetRectangle(Edges(100.0f, 100.0f, 299.0f, 199.0f));
        return background;
    }
    std::vector<Piece> Draw(VHUIBGenericBackground* background, const GERectangle& clip)
    {
        mRasterizer.ClearCalls();
        background->DrawBackground(clip);
        std::vector<Piece> pieces;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEBitmap)")) {
            EXPECT_EQ(call->mTextures.at(0), background->GetTexture());
            const auto& v = call->mVertices;
            Piece piece;
            piece.mScreen = Edges(v.at(0).mPoint.x + 0.5f, v.at(0).mPoint.y + 0.5f,
                                  v.at(3).mPoint.x - 0.5f, v.at(3).mPoint.y - 0.5f);
            for (size_t i = 0; i < 4; ++i)
                piece.mTexels[i] = GETextureCoordinate(v.at(i).mTextureCoordinate.u * kTexels,
                                                       v.at(i).mTextureCoordinate.v * kTexels);
            pieces.push_back(piece);
        }
        return pieces;
    }

    static constexpr GEColor kFill{0.91f, 0.85f, 0.73f};
    GERecordingRasterizer mRasterizer;
    UITestTables mTables;
    GEMemoryScreen mScreen;
    // Declared before the form, which gives its textures back first.
    std::unique_ptr<GETextureManager> mTextures;
    UIManager mManager;
    UIForm mForm{2};
};

void ExpectTexels(const Piece& piece, std::initializer_list<std::pair<float, float>> texels,
                  const char* name)
{
    size_t i = 0;
    for (const auto& [u, v] : texels) {
        EXPECT_NEAR(piece.mTexels[i].u, u, 1e-3f) << name << " corner " << i;
        EXPECT_NEAR(piece.mTexels[i].v, v, 1e-3f) << name << " corner " << i;
        ++i;
    }
}

TEST_F(VHUIBGenericBackgroundTest, EachSetOfFlagsDrawsItsPiecesOverTheFill)
{
    struct Case
    {
        uint64_t mFlags;
        size_t mPieces;
        // The fill's left and right edges (its quad ends past the last pixel).
        float mFillLeft;
        float mFillRight;
    };
    const Case cases[] = {
        {0, 0, 100.0f, 300.0f},  // the fill alone
        {1, 8, 100.0f, 300.0f},  // four edges and four plain corners
        {2, 4, 100.0f, 300.0f},  // the frame corners alone
        {3, 8, 100.0f, 300.0f},  // edges, and frame corners instead of the plain ones
        {4, 2, 118.0f, 282.0f},  // the side ornaments leave their columns free of the fill
        {7, 10, 118.0f, 282.0f}, // everything
    };
    for (const Case& c : cases) {
        VHUIBGenericBackground* const background = Open(c.mFlags);
        ASSERT_NE(background->GetTexture(), nullptr);
        EXPECT_EQ(Draw(background, Edges(0.0f, 0.0f, 639.0f, 479.0f)).size(), c.mPieces)
            << c.mFlags;
        const std::vector<const GERecordedCall*> fills = mRasterizer.Calls("Draw(GERhombus)");
        ASSERT_EQ(fills.size(), 1u) << c.mFlags;
        const auto& v = fills[0]->mVertices;
        EXPECT_FLOAT_EQ(v.at(0).mPoint.x, c.mFillLeft) << c.mFlags;
        EXPECT_FLOAT_EQ(v.at(3).mPoint.x, c.mFillRight) << c.mFlags;
        EXPECT_FLOAT_EQ(v.at(3).mPoint.y, 200.0f) << c.mFlags;
        for (const auto& vertex : v) {
            EXPECT_FLOAT_EQ(vertex.mOpacity, 0.75f);
            EXPECT_FLOAT_EQ(vertex.mColor.green, kFill.green);
        }
    }
}

TEST_F(VHUIBGenericBackgroundTest, ThePiecesTakeTheirCellsTheRightWayRound)
{
    const std::vector<Piece> pieces = Draw(Open(1), Edges(0.0f, 0.0f, 639.0f, 479.0f));
    ASSERT_EQ(pieces.size(), 8u);
    // Edges first: left, right, top, bottom; then the corners from the top left, counter-clockwise.
    const Piece& left = pieces[0];
    EXPECT_EQ(left.mScreen, Edges(100.0f, 107.0f, 106.0f, 192.0f));
    ExpectTexels(left, {{57, 0}, {64, 0}, {57, 64}, {64, 64}}, "left edge");
    const Piece& right = pieces[1];
    EXPECT_EQ(right.mScreen, Edges(293.0f, 107.0f, 299.0f, 192.0f));
    ExpectTexels(right, {{64, 0}, {57, 0}, {64, 64}, {57, 64}}, "right edge");
    // The edge cell turned: its outer (left) column runs along the top edge's top, and along
    // the bottom edge's bottom.
    const Piece& top = pieces[2];
    EXPECT_EQ(top.mScreen, Edges(107.0f, 100.0f, 292.0f, 106.0f));
    ExpectTexels(top, {{57, 0}, {57, 64}, {64, 0}, {64, 64}}, "top edge");
    const Piece& bottom = pieces[3];
    EXPECT_EQ(bottom.mScreen, Edges(107.0f, 193.0f, 292.0f, 199.0f));
    ExpectTexels(bottom, {{64, 0}, {64, 64}, {57, 0}, {57, 64}}, "bottom edge");
    EXPECT_EQ(pieces[4].mScreen, Edges(100.0f, 100.0f, 106.0f, 106.0f));
    ExpectTexels(pieces[4], {{49, 0}, {56, 0}, {49, 7}, {56, 7}}, "top-left corner");
    EXPECT_EQ(pieces[5].mScreen, Edges(100.0f, 193.0f, 106.0f, 199.0f));
    ExpectTexels(pieces[5], {{49, 7}, {56, 7}, {49, 0}, {56, 0}}, "bottom-left corner");
    EXPECT_EQ(pieces[6].mScreen, Edges(293.0f, 193.0f, 299.0f, 199.0f));
    ExpectTexels(pieces[6], {{56, 7}, {49, 7}, {56, 0}, {49, 0}}, "bottom-right corner");
    EXPECT_EQ(pieces[7].mScreen, Edges(293.0f, 100.0f, 299.0f, 106.0f));
    ExpectTexels(pieces[7], {{56, 0}, {49, 0}, {56, 7}, {49, 7}}, "top-right corner");
}

TEST_F(VHUIBGenericBackgroundTest, SideOrnamentsMoveTheFrameInward)
{
    const std::vector<Piece> pieces = Draw(Open(7), Edges(0.0f, 0.0f, 639.0f, 479.0f));
    ASSERT_EQ(pieces.size(), 10u);
    // Edges and frame corners 17 pixels in (18 less one), the ornaments at the sides' middle.
    EXPECT_EQ(pieces[0].mScreen, Edges(117.0f, 107.0f, 123.0f, 192.0f));
    EXPECT_EQ(pieces[4].mScreen, Edges(117.0f, 100.0f, 144.0f, 137.0f));
    ExpectTexels(pieces[4], {{0, 0}, {28, 0}, {0, 38}, {28, 38}}, "frame corner");
    EXPECT_EQ(pieces[6].mScreen, Edges(255.0f, 162.0f, 282.0f, 199.0f));
    EXPECT_EQ(pieces[8].mScreen, Edges(100.0f, 139.5f, 117.0f, 158.5f));
    ExpectTexels(pieces[8], {{30, 0}, {48, 0}, {30, 20}, {48, 20}}, "left side");
    EXPECT_EQ(pieces[9].mScreen, Edges(282.0f, 139.5f, 299.0f, 158.5f));
}

TEST_F(VHUIBGenericBackgroundTest, ARedrawOfAPartDrawsOnlyThePiecesItMeetsAndTheirVisibleTexels)
{
    VHUIBGenericBackground* const background = Open(1);
    // The left half, down to the middle row: the left edge's upper part, the top edge's left
    // part and the top-left corner.
    const std::vector<Piece> pieces = Draw(background, Edges(0.0f, 0.0f, 199.0f, 149.0f));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].mScreen, Edges(100.0f, 107.0f, 106.0f, 149.0f));
    // 43 of the edge's 86 rows: half the cell's length.
    EXPECT_NEAR(pieces[0].mTexels[2].v, 32.0f, 1e-3f);
    const Piece& top = pieces[1];
    EXPECT_EQ(top.mScreen, Edges(107.0f, 100.0f, 199.0f, 106.0f));
    // Along the turned edge the cell's length runs left to right: 93 of 186 columns.
    EXPECT_NEAR(top.mTexels[1].v, 32.0f, 1e-3f);
    EXPECT_NEAR(top.mTexels[1].u, 57.0f, 1e-3f);
    EXPECT_EQ(pieces[2].mScreen, Edges(100.0f, 100.0f, 106.0f, 106.0f));
    const std::vector<const GERecordedCall*> fills = mRasterizer.Calls("Draw(GERhombus)");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0]->mVertices.at(3).mPoint.x, 200.0f);
    EXPECT_FLOAT_EQ(fills[0]->mVertices.at(3).mPoint.y, 150.0f);
    // A redraw away from the panel draws nothing.
    EXPECT_TRUE(Draw(background, Edges(400.0f, 300.0f, 500.0f, 400.0f)).empty());
    EXPECT_TRUE(mRasterizer.Calls("Draw(GERhombus)").empty());
}

TEST_F(VHUIBGenericBackgroundTest, ThePiecesScaleWithTheScreenOverTheFormsDesign)
{
    VHUIBGenericBackground* const background = Open(1);
    // Without a design the scales stay.
    background->ComputeScale();
    EXPECT_FLOAT_EQ(background->GetScaleY(), 1.0f);
    mForm.SetDesignedHeight(240);
    background->RelayoutBackground();
    EXPECT_FLOAT_EQ(background->GetScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(background->GetScaleX(), 2.0f);
    background->SetRectangle(Edges(100.0f, 100.0f, 299.0f, 199.0f));
    const std::vector<Piece> pieces = Draw(background, Edges(0.0f, 0.0f, 639.0f, 479.0f));
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_EQ(pieces[0].mScreen, Edges(100.0f, 114.0f, 113.0f, 185.0f));
    EXPECT_EQ(pieces[4].mScreen, Edges(100.0f, 100.0f, 113.0f, 113.0f));
}

TEST_F(VHUIBGenericBackgroundTest, TheGameMakesItFromRowsOfItsOwnTypeOnly)
{
    VHUIManager game(&mRasterizer, 1, 0, UString("db\\"));
    UIBackgroundTable row;
    row.mBackgroundType = kUIBackgroundUserDefined;
    row.mBackgroundID = 9;
    row.mTextureFile = UString("textures\\VHGenericBack_Gold");
    row.mColor = GEColor{0.5f, 0.25f, 1.0f};
    row.mOpacity = 0.5f;
    row.mDrawPriority = 3;
    row.mVisible = 1;
    row.mHasAlpha = 1;
    row.mAttribute1 = 1;
    row.mAttribute3 = 1;
    UIForm form(5);
    auto* const made =
        dynamic_cast<VHUIBGenericBackground*>(game.CreateUserDefinedBackground(row, &form));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetBackgroundID(), 9u);
    EXPECT_EQ(made->GetDrawPriority(), 3u);
    EXPECT_EQ(made->GetFrameFlags(),
              VHUIBGenericBackground::kEdges | VHUIBGenericBackground::kSides);
    EXPECT_FLOAT_EQ(made->GetFillOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(made->GetFillColor().green, 0.25f);
    EXPECT_TRUE(made->GetVisible());
    // Another type, or no form: nothing.
    row.mBackgroundType = 7;
    EXPECT_EQ(game.CreateUserDefinedBackground(row, &form), nullptr);
    row.mBackgroundType = kUIBackgroundUserDefined;
    EXPECT_EQ(game.CreateUserDefinedBackground(row, nullptr), nullptr);
}

} // namespace
