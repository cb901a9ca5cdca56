// The main game form's panel artwork: which backgrounds show and hide with the panel, and the
// ones drawn over the game view each frame, clipped to it, with the unit panel's pieces only
// while a unit is selected and nothing over the view in the cinematic state.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GEViewport.h"
#include "UIBackground.h"
#include "UIEntityGroup.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

// One entry per DrawBackground call, in call order, so the tests can check both the sequence of
// the pieces and the clip each was given.
struct DrawnPiece
{
    uint64_t mID;
    GERectangle mClip;
};

// A background that records the areas it is asked to draw.
class RecordingBackground : public UIBackground
{
public:
    RecordingBackground(uint64_t id, UIForm* form, const GERectangle& place,
                        std::vector<DrawnPiece>& drawn)
        : UIBackground(id, UILayoutUtility(), form, id, false), mDrawn(drawn)
    {
        // The base gets an empty layout, so the area is set here by hand. The form's clipping then
        // works from this rectangle.
        mRectangle = place;
    }
    void LoadBackground() override {}
    void UnloadBackground() override {}
    void DrawBackground(const GERectangle& clip) override
    {
        mDrawn.push_back({GetBackgroundID(), clip});
    }

private:
    std::vector<DrawnPiece>& mDrawn;
};

class VHUIFMainGameDrawingTest : public testing::Test
{
protected:
    VHUIFMainGameDrawingTest()
    {
        // gViewport is shared by the whole program, so the old view is kept here and put back in
        // the destructor.
        mSavedView = gViewport.mViewRectangle;
        // The game view over the top 360 rows of a 640 x 480 screen.
        gViewport.mViewRectangle = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 360.0f);
        mForm.SetEntityGroupCount(3);
        for (uint64_t id = 100; id <= 145; ++id) {
            // 114 to 116 reach into the view from below it; 115 lies wholly under it.
            GERectangle place = GERectangle::FromEdges(0.0f, 361.0f, 639.0f, 479.0f);
            // These five pieces cross the view's lower edge at 360. The others start at row 361
            // and must stay undrawn even when visible.
            if (id == 114 || id == 116 || (id >= 111 && id <= 113))
                place = GERectangle::FromEdges(10.0f, 300.0f, 200.0f, 420.0f);
            new RecordingBackground(id, &mForm, place, mDrawn);
        }
    }
    ~VHUIFMainGameDrawingTest() override
    {
        gViewport.mViewRectangle = mSavedView;
        // The flag is a global that a test may leave raised, so it is lowered for whichever test
        // runs next.
        gUnitSelected.store(false);
    }
    std::vector<uint64_t> DrawnIDs()
    {
        std::vector<uint64_t> ids;
        for (const DrawnPiece& piece : mDrawn)
            ids.push_back(piece.mID);
        return ids;
    }
    // A set, because only visibility matters here. DrawnIDs keeps a vector because drawing order
    // matters there.
    std::set<uint64_t> Shown() const
    {
        std::set<uint64_t> shown;
        for (const UIBackground* const background : mForm.GetBackgrounds())
            if (background->GetVisible())
                shown.insert(background->GetBackgroundID());
        return shown;
    }

    VHOrderTest::OrderWorld mWorld;
    VHUIFMainGame mForm{11};
    std::vector<DrawnPiece> mDrawn;
    GERectangle mSavedView;
};

TEST_F(VHUIFMainGameDrawingTest, ArtworkOverTheViewIsClippedToItAndThePanelNeedsAUnit)
{
    const struct
    {
        const char* mName;
        bool mSelected;
        long mState;
        // The IDs in drawing order: 116 comes before 114, and the unit panel's three pieces
        // follow. The cinematic row has a unit selected, so its empty list can only come from the
        // state.
        std::vector<uint64_t> mDrawn;
    } rows[] = {
        {"nothing selected", false, 0, {116, 114}},
        {"a unit selected", true, 0, {116, 114, 111, 112, 113}},
        {"a placement state", true, 1, {116, 114, 111, 112, 113}},
        {"the cinematic state draws none", true, 17, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        ASSERT_TRUE(mForm.SetUIState(row.mState));
        // The flag is stored directly instead of through CopyData, which keeps this test
        // independent of the selection.
        gUnitSelected.store(row.mSelected);
        mDrawn.clear();
        mForm.DrawPolygons();
        EXPECT_EQ(DrawnIDs(), row.mDrawn);
        // A piece spanning rows 300 to 420 is cut to 300 to 359, the last row of a view that ends
        // at 360. Its other three edges lie inside the view and stay as they were.
        for (const DrawnPiece& piece : mDrawn)
            EXPECT_EQ(piece.mClip, GERectangle::FromEdges(10.0f, 300.0f, 200.0f, 359.0f));
    }
}

// CopyData turns the local player's selection into gUnitSelected, the flag DrawPolygons depends
// on. A change of selection shows in the flag only after the next copy, so each step copies again.
TEST_F(VHUIFMainGameDrawingTest, TheCopyFindsTheLocalSelectionOrViewedUnit)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHPlayer* const local = mWorld.Player(1);
    mForm.CopyData();
    EXPECT_FALSE(gUnitSelected.load());
    local->mSyncedSelection->AddUnit(soldier, false);
    mForm.CopyData();
    EXPECT_TRUE(gUnitSelected.load());
    local->mSyncedSelection->Clear();
    mForm.CopyData();
    EXPECT_FALSE(gUnitSelected.load());
}

TEST_F(VHUIFMainGameDrawingTest, ShowingAndHidingTheArtworkFollowsThePanel)
{
    mForm.ShowAllBackgrounds();
    std::set<uint64_t> expected = {101, 143, 144, 145};
    // IDs 103 to 124 without 107 and 111 to 113 make 18, and with the four above 22 pieces are
    // shown.
    for (uint64_t id = 103; id <= 124; ++id)
        if (id != 107 && (id < 111 || id > 113))
            expected.insert(id);
    EXPECT_EQ(Shown(), expected);
    EXPECT_FALSE(mForm.GetEntityGroup(0)->GetDisabled());
    EXPECT_FALSE(mForm.GetEntityGroup(1)->GetDisabled());
    EXPECT_TRUE(mForm.GetEntityGroup(2)->GetDisabled());

    // Showing left this group disabled, so it is enabled by hand. Otherwise the check below could
    // not tell that hiding disables it too.
    mForm.GetEntityGroup(2)->Enable();
    mForm.HideAllBackgrounds();
    EXPECT_EQ(Shown(), std::set<uint64_t>{});
    for (unsigned long group = 0; group < 3; ++group)
        EXPECT_TRUE(mForm.GetEntityGroup(group)->GetDisabled()) << group;
}

} // namespace
