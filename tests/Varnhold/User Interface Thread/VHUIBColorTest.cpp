// The colour button: its clicks step through the 16 player colours, wrapping at both ends, and
// its background always shows the colour of its index.
#include "VHUIBColor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UIForm.h"
#include "VHSmallTables.h"

namespace {

// Fills the shared colour table with sixteen entries whose red value reveals their index, then
// checks that a button's index and its background colour move together. One test changes the index
// by mouse clicks, the other by SetColor. The real table is set aside while a test runs.
class VHUIBColorTest : public testing::Test
{
protected:
    VHUIBColorTest()
    {
        // Swapping with the empty member both saves the old entries and leaves the shared table
        // empty for the new ones.
        mSaved.swap(VHColorTable::sTable);
        for (int i = 0; i < VHUIBColor::kColorCount; ++i) {
            VHColorTable* const entry = new VHColorTable;
            // Sixteenths are exact in a float, so index 5 gives red 0.3125 and no two entries
            // share a value.
            entry->mColor1 = GEColor{static_cast<float>(i) / 16.0f, 0.5f, 0.25f};
            VHColorTable::sTable.push_back(entry);
        }
        mForm->SetControlCount(4);
    }
    ~VHUIBColorTest() override
    {
        // The test's entries must be deleted before the swap; afterwards the table holds the saved
        // entries, which are not the test's to free.
        for (VHColorTable* const entry : VHColorTable::sTable)
            delete entry;
        VHColorTable::sTable.swap(mSaved);
    }
    std::vector<VHColorTable*> mSaved;
    std::unique_ptr<UIForm> mForm = std::make_unique<UIForm>(5);
};

TEST_F(VHUIBColorTest, ClicksStepThroughTheColoursAndWrap)
{
    enum Click
    {
        kLeft,
        kRight,
    };
    const struct
    {
        int64_t mStart;
        Click mClick;
        int64_t mEnd;
    } cases[] = {
        {0, kLeft, 1}, {14, kLeft, 15}, {15, kLeft, 0}, {5, kRight, 4}, {0, kRight, 15},
    };
    for (const auto& c : cases) {
        VHUIBColor button(c.mStart, 7, GE2DPoint(10.0f, 20.0f), mForm.get(), 1);
        // A click is the press and the release together, and the index is read only after both.
        if (c.mClick == kLeft) {
            button.MouseLButtonDown();
            button.MouseLButtonUp();
        } else {
            button.MouseRButtonDown();
            button.MouseRButtonUp();
        }
        EXPECT_EQ(button.GetColor(), c.mEnd) << c.mStart << " " << c.mClick;
        EXPECT_FLOAT_EQ(button.GetBgColor(0).red, static_cast<float>(c.mEnd) / 16.0f)
            << c.mStart << " " << c.mClick;
        EXPECT_FLOAT_EQ(button.GetBgOpacity(0), 1.0f);
    }
}

TEST_F(VHUIBColorTest, AnIndexOutsideTheColoursIsBroughtIn)
{
    VHUIBColor button(3, 7, GE2DPoint(10.0f, 20.0f), mForm.get(), 1);
    // 24 x 24 from the given corner.
    EXPECT_EQ(button.GetRectangle(), GERectangle::FromEdges(10.0f, 20.0f, 34.0f, 44.0f));
    // Out-of-range values go to the opposite end and are not reduced modulo 16: -7 gives 15 and
    // not 9, and 99 gives 0 and not 3.
    const struct
    {
        int64_t mGiven;
        int64_t mShown;
    } cases[] = {{-1, 15}, {-7, 15}, {16, 0}, {99, 0}, {8, 8}};
    for (const auto& c : cases) {
        button.SetColor(c.mGiven);
        EXPECT_EQ(button.GetColor(), c.mShown) << c.mGiven;
        EXPECT_FLOAT_EQ(button.GetBgColor(3).red, static_cast<float>(c.mShown) / 16.0f) << c.mGiven;
    }
}

} // namespace
