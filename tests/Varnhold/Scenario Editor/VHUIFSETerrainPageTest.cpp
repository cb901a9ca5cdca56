// The Terrain tab's lists and preview on the recording rasterizer: the terrain lines' pictures
// (held while the page is current), the colour groups' strips cut into whole cells, and the
// preview square stretched over the chosen terrain's picture and tinted by the chosen group.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GEBitmap.h"
#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "UIBitmap.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "VHSETestServices.h"
#include "VHSEUITerrainLists.h"
#include "VHTerrainTable.h"
#include "VHUIFSETerrain.h"
#include "VHUIFScenarioEditor.h"

namespace {

GEColor Shade(int k)
{
    return GEColor{static_cast<float>(k) / 16.0f, 0.5f, 1.0f - static_cast<float>(k) / 16.0f};
}

bool Same(const GEColor& a, const GEColor& b)
{
    // The vertices keep colours in bytes.
    constexpr float kByte = 1.0f / 255.0f;
    return std::fabs(a.red - b.red) <= kByte && std::fabs(a.green - b.green) <= kByte &&
           std::fabs(a.blue - b.blue) <= kByte;
}

// The tables the page reads, swapped in for the test: a palette of ten shades, a group of two
// colours (0 to 1), one of eight (2 to 9) and one hidden from the editor; a terrain with a
// preview picture, a terrain of ambients alone whose ambient class is missing, and a terrain
// hidden from the editor.
class SwappedTables
{
public:
    SwappedTables()
    {
        std::swap(mPalette, VHTerrainColorTable::sTable);
        std::swap(mTypes, VHTerrainTypeTable::sTable);
        std::swap(mTerrains, VHTerrainTable::sTable);
        for (int k = 0; k < 10; ++k) {
            auto* const colour = new VHTerrainColorTable();
            colour->mColor = Shade(k);
            VHTerrainColorTable::sTable.push_back(colour);
        }
        const int64_t groups[3][3] = {{0, 1, 1}, {2, 9, 1}, {0, 9, 0}};
        for (int64_t id = 0; id < 3; ++id) {
            auto* const type = new VHTerrainTypeTable();
            type->mID = id;
            type->mFirstColor = groups[id][0];
            type->mLastColor = groups[id][1];
            type->mIsInEditor = static_cast<uint8_t>(groups[id][2]);
            type->mNameID = 0;
            VHTerrainTypeTable::sTable.push_back(type);
        }
        GESurfaceDescription description;
        description.mWidth = 32;
        description.mHeight = 16;
        GESurface* const surface = new GEMemorySurface(description);
        mPicture = new GETexture(surface, nullptr);
        surface->Dereference();
        const char* const names[3] = {"Beach", "grove", "Hidden"};
        for (int64_t id = 0; id < 3; ++id) {
            auto* const terrain = new VHTerrainTable();
            terrain->mID = id;
            terrain->mName = UString(names[id]);
            terrain->mIsInEditor = id < 2 ? 1 : 0;
            terrain->mColorType = id == 0 ? 1 : 0;
            VHTerrainTable::sTable.push_back(terrain);
        }
        // The table's own reference, let go when the page releases the previews.
        mPicture->Reference();
        VHTerrainTable::sTable[0]->mPreviewTexture = mPicture;
        VHTerrainTable::sTable[1]->mIsAmbientsOnly = 1;
        VHTerrainTable::sTable[1]->mAmbientUnitChance = 5;
        VHTerrainTable::sTable[1]->mAmbientUnitClasses = {999};
    }
    ~SwappedTables()
    {
        for (VHTerrainTable* const terrain : VHTerrainTable::sTable)
            delete terrain;
        for (VHTerrainTypeTable* const type : VHTerrainTypeTable::sTable)
            delete type;
        for (VHTerrainColorTable* const colour : VHTerrainColorTable::sTable)
            delete colour;
        std::swap(mPalette, VHTerrainColorTable::sTable);
        std::swap(mTypes, VHTerrainTypeTable::sTable);
        std::swap(mTerrains, VHTerrainTable::sTable);
        mPicture->Dereference();
    }
    SwappedTables(const SwappedTables&) = delete;
    SwappedTables& operator=(const SwappedTables&) = delete;

    GETexture* mPicture = nullptr;

private:
    std::vector<VHTerrainColorTable*> mPalette;
    std::vector<VHTerrainTypeTable*> mTypes;
    std::vector<VHTerrainTable*> mTerrains;
};

class VHUIFSETerrainPageTest : public testing::Test
{
protected:
    VHUIFSETerrainPageTest()
    {
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        mEditor = std::make_unique<VHUIFScenarioEditor>(nullptr);
        mEditor->SetManager(&mManager);
        mPage = dynamic_cast<VHUIFSETerrain*>(mEditor->GetPage(2));
    }
    ~VHUIFSETerrainPageTest() override
    {
        mEditor->SetManager(nullptr);
        mEditor.reset();
    }
    std::vector<GEColor> PreviewCorners() const
    {
        GEColor c[4];
        mPage->GetPreviewBitmap()->GetColorPerVertex(c[0], c[1], c[2], c[3]);
        return {c[0], c[1], c[2], c[3]};
    }
    void ExpectCorners(const std::vector<int>& shades) const
    {
        const std::vector<GEColor> corners = PreviewCorners();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(Same(corners[i], Shade(shades[i])))
                << "corner " << i << ": " << corners[i].red << " " << corners[i].green << " "
                << corners[i].blue;
    }

    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    VHSETest::RecordingServices mServices;
    SwappedTables mTables;
    std::unique_ptr<VHUIFScenarioEditor> mEditor;
    VHUIFSETerrain* mPage = nullptr;
};

TEST(VHSEPreviewTintTest, TheCornersTakeTheEndsAndAThirdInFromEachEnd)
{
    const struct
    {
        int mCount;
        std::vector<int> mCorners;
    } cases[] = {
        {1, {0, 0, 0, 0}}, {2, {0, 0, 1, 1}}, {3, {0, 0, 2, 2}},
        {5, {0, 1, 3, 4}}, {8, {0, 2, 5, 7}},
    };
    for (const auto& row : cases) {
        std::vector<GEColor> colours;
        for (int k = 0; k < row.mCount; ++k)
            colours.push_back(Shade(k));
        GEColor corners[4];
        ASSERT_TRUE(VHSEPreviewTint(colours, corners));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(Same(corners[i], Shade(row.mCorners[i])))
                << row.mCount << " colours, corner " << i;
    }
    GEColor corners[4];
    EXPECT_FALSE(VHSEPreviewTint({}, corners));
}

TEST_F(VHUIFSETerrainPageTest, EnteringShowsThePicturesAndTheTintedPreviewAndLeavingLetsThemGo)
{
    ASSERT_NE(mPage, nullptr);
    // The editor's terrains by name (the hidden one left out) and the editor's two groups.
    ASSERT_EQ(mPage->GetTerrains().size(), 2u);
    EXPECT_EQ(mPage->GetTerrains()[0]->mID, 0);
    ASSERT_EQ(mPage->GetColorList()->GetNumLines(), 2u);
    EXPECT_EQ(mPage->GetColorList()->GetData(0).size(), 2u);
    EXPECT_EQ(mPage->GetColorList()->GetData(1).size(), 8u);
    // The beach's own group (type 1) is chosen at the start.
    uint64_t group = 0;
    ASSERT_EQ(mPage->GetColorList()->GetCurrentSelection(group), keseOK);
    EXPECT_EQ(group, 1u);
    const int64_t held = mTables.mPicture->GetReferenceCount();
    mPage->Enter();
    EXPECT_EQ(mPage->GetTerrainList()->GetTexture(0), mTables.mPicture);
    EXPECT_EQ(mPage->GetTerrainList()->GetTexture(1), nullptr)
        << "a terrain of ambients alone whose class is missing keeps its picture";
    EXPECT_EQ(mPage->GetPreviewBitmap()->GetTexture(0), mTables.mPicture);
    // Stretched over the 64 x 64 square, tinted by the eight colours 2 to 9.
    EXPECT_FLOAT_EQ(mPage->GetPreviewBitmap()->GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(mPage->GetPreviewBitmap()->GetHeight(), 64.0f);
    ExpectCorners({2, 4, 7, 9});
    // Choosing the group of two colours tints it again.
    VHSEUITerrainColorLB* const list = mPage->GetColorList();
    list->ChangeSelectionIndex(0, false, false);
    list->GetTriggerEvent(kUITriggerSelectionChanged)->ProcessEvent(mEditor.get(), list);
    ExpectCorners({0, 0, 1, 1});
    mPage->Leave();
    EXPECT_EQ(mPage->GetTerrainList()->GetTexture(0), nullptr);
    // The preview alone still holds the picture it shows.
    EXPECT_EQ(mTables.mPicture->GetReferenceCount(), held + 1);
    mPage->GetPaintType(1)->Check();
    EXPECT_EQ(mPage->GetPreview()->GetDisplayMode(), 0) << "the bulldozer hides the preview";
    mPage->GetPaintType(0)->Check();
    EXPECT_EQ(mPage->GetPreview()->GetDisplayMode(), 1);
}

TEST_F(VHUIFSETerrainPageTest, TheListsDrawThePicturesBesideTheNamesAndTheStripsInWholeCells)
{
    mPage->Enter();
    VHSEUITerrainTypeLB& terrains = *mPage->GetTerrainList();
    mRasterizer.ClearCalls();
    terrains.CopyData();
    const float left = terrains.GetCopyTextRectangle().left - 16.0f;
    terrains.DrawPolygons();
    // One picture (the beach's), in a 16 x 16 square at the line's left; the names after it.
    std::vector<const GERecordedCall*> pictures;
    for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEBitmap)"))
        if (!call->mTextures.empty() && call->mTextures[0] == mTables.mPicture)
            pictures.push_back(call);
    ASSERT_EQ(pictures.size(), 1u);
    const GERecordedCall& picture = *pictures[0];
    ASSERT_EQ(picture.mVertices.size(), 4u);
    EXPECT_FLOAT_EQ(picture.mVertices[3].mPoint.x - picture.mVertices[0].mPoint.x, 16.0f);
    EXPECT_FLOAT_EQ(picture.mVertices[3].mPoint.y - picture.mVertices[0].mPoint.y, 16.0f);
    EXPECT_FLOAT_EQ(picture.mVertices[0].mPoint.x + 0.5f, left);
    EXPECT_GE(left, terrains.GetRectangle().left);

    VHSEUITerrainColorLB& colours = *mPage->GetColorList();
    colours.ChangeSelectionIndex(1, false, false);
    mRasterizer.ClearCalls();
    colours.CopyData();
    colours.DrawPolygons();
    const GERectangle area = colours.GetCopyTextRectangle();
    const float width = static_cast<float>(static_cast<long>((area.right - area.left) / 2.0f));
    std::vector<const GERecordedCall*> cells;
    for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GERhombus)"))
        if (!call->mVertices.empty() && std::fabs(call->mVertices[0].mColor.green - 0.5f) < 0.01f)
            cells.push_back(call);
    ASSERT_EQ(cells.size(), 10u) << "two cells of the first strip, eight of the second";
    // The first strip's cells: whole widths side by side, each of its colour.
    EXPECT_TRUE(Same(cells[0]->mVertices[0].mColor, Shade(0)));
    EXPECT_TRUE(Same(cells[1]->mVertices[0].mColor, Shade(1)));
    EXPECT_FLOAT_EQ(cells[1]->mVertices[0].mPoint.x - cells[0]->mVertices[0].mPoint.x, width);
    // The selected second strip is inset, so that the selection frames it.
    EXPECT_TRUE(Same(cells[2]->mVertices[0].mColor, Shade(2)));
    EXPECT_GT(cells[2]->mVertices[0].mPoint.x, cells[0]->mVertices[0].mPoint.x);
}

} // namespace
