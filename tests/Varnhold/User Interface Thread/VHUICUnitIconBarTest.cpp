// The unit icon bar on the order tests' world: icon spacing and picking when icons overlap, the
// cargo icons of a single transport, and the messages its clicks send through a recording
// communications object, and the slot frames drawn on the recording rasterizer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GEBitmap.h"
#include "GERecordingRasterizer.h"
#include "NESynchronousCommunications.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHMAirportOrders.h"
#include "VHMSelectionMessages.h"
#include "VHMTransportOrders.h"
#include "VHMainGameTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUICUnitIconBar.h"
#include "VHUIFMainGame.h"

namespace {

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCargoTransport;
using VHDbDataRoot::kFixtureSoldier;

// Fills a 525-pixel icon bar from player 1's selection and checks what it computes, sends and
// draws. Select changes the selection and updates the bar; Click and IndexAt place the pointer
// through the form, since the bar's button and index calls take no position. Messages land in a
// recorder that replaces the global communications object while a test runs, and the view's
// modifier value decides how a click is read. With several icons, positions are worked out from
// one step: icon width times spacing, plus one pixel.
class VHUICUnitIconBarTest : public testing::Test
{
protected:
    VHUICUnitIconBarTest()
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(900);
        // 525 wide: icons 20 pixels wide.
        mBar = std::make_unique<VHUICUnitIconBar>(
            222, GERectangle::FromEdges(100.0f, 400.0f, 625.0f, 440.0f), mForm.get(), 222);
        mForm->SetControl(222, mBar.get());
        mSaved = gCommunications;
        gCommunications = &mCommunications;
    }
    // The body runs before any member is destroyed, so the global pointer leaves mCommunications
    // while that object still exists, and the selection is emptied while the world does.
    ~VHUICUnitIconBarTest() override
    {
        gCommunications = mSaved;
        mWorld.Player(1)->mSyncedSelection->Clear();
    }
    // Replaces player 1's selection with new units, laid out 14 to a row and two apart so that no
    // two share a place: unit 29 goes to (2, 4). The returned order is the order of adding, which
    // the click tests match against icon indexes.
    std::vector<VHComplexUnit*> Select(long type, long count)
    {
        std::vector<VHComplexUnit*> units;
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        selection->Clear();
        for (long i = 0; i < count; ++i) {
            units.push_back(mWorld.Unit(type, 1, (i % 14) * 2, (i / 14) * 2));
            selection->AddUnit(units.back(), false);
        }
        mBar->Update();
        return units;
    }
    // Sends both press and release, so the tests need not know which of them the bar acts on. The
    // height of 420 is midway between the bar's edges at 400 and 440, so x alone decides which
    // icon is hit.
    void Click(float x, bool right = false)
    {
        mForm->SetMouseLocation(GE2DPoint(x, 420.0f));
        if (right) {
            mBar->MouseRButtonDown();
            mBar->MouseRButtonUp();
        } else {
            mBar->MouseLButtonDown();
            mBar->MouseLButtonUp();
        }
    }
    long IndexAt(float x)
    {
        mForm->SetMouseLocation(GE2DPoint(x, 420.0f));
        return mBar->GetIconIndex();
    }

    VHOrderTest::OrderWorld mWorld{32, false, true};
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mCommunications;
    // Holds the communications object found at set-up; the destructor puts it back so that later
    // tests do not reach this fixture's recorder.
    NESynchronousCommunications* mSaved = nullptr;
    std::unique_ptr<VHUIFMainGame> mForm;
    std::unique_ptr<VHUICUnitIconBar> mBar;
};

TEST_F(VHUICUnitIconBarTest, OneUnitGetsOneIconAtFullSpacing)
{
    Select(kFixtureSoldier, 1);
    EXPECT_EQ(mBar->GetIconCount(), 1u);
    EXPECT_FLOAT_EQ(mBar->GetSpacing(), 1.0f);
    // The right edge serves as the icon width. On the bar the icon runs from 100 to about 120, so
    // 110 hits it and 150 does not.
    EXPECT_FLOAT_EQ(mBar->GetIconRectangle().right, 20.04f);
    EXPECT_EQ(IndexAt(110.0f), 0);
    EXPECT_EQ(IndexAt(150.0f), -1);
}

TEST_F(VHUICUnitIconBarTest, ThirtyIconsOverlapAndTheirStripsPickThem)
{
    Select(kFixtureSoldier, 30);
    ASSERT_EQ(mBar->GetIconCount(), 30u);
    const float w = mBar->GetIconRectangle().right;
    const float spacing = mBar->GetSpacing();
    // (525 - w) / 29 - 1 over w: the icons overlap.
    EXPECT_NEAR(spacing, ((525.0f - w) / 29.0f - 1.0f) / w, 1.0e-6f);
    EXPECT_LT(spacing, 1.0f);
    // With w = 20.04 the spacing is about 0.819 and the step 17.41. The last icon then starts at
    // 604.96 and ends at 625, the bar's right edge.
    const float step = w * spacing + 1.0f;
    // The middle of a step is clear of the neighbours: icon 9 ends at about 276.8 and icon 11
    // starts at 291.5, while icon 10 is probed at 282.8.
    const struct
    {
        float mX;
        long mIndex;
    } rows[] = {
        {100.0f + 0.5f * step, 0},
        {100.0f + 10.5f * step, 10},
        // The last icon's full width picks it; its right edge and beyond pick nothing.
        {100.0f + 29.0f * step + 0.5f * w, 29},
        {100.0f + 29.0f * step + w + 0.5f, -1},
        {99.0f, -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IndexAt(row.mX), row.mIndex) << row.mX;

    mBar->CopyData();
    ASSERT_EQ(mBar->GetDrawnIconLefts().size(), 30u);
    EXPECT_FLOAT_EQ(mBar->GetDrawnIconLefts()[29], 100.0f + 29.0f * step);
}

TEST_F(VHUICUnitIconBarTest, ClicksSelectNarrowOrPickWithShift)
{
    std::vector<VHComplexUnit*> units = Select(kFixtureSoldier, 3);
    // Added after the three soldiers, the archer takes index 3 and gives the bar a second unit
    // type for the Control click to leave out.
    VHComplexUnit* const archer = mWorld.Unit(kFixtureArcher, 1, 8, 8);
    mWorld.Player(1)->mSyncedSelection->AddUnit(archer, false);
    units.push_back(archer);
    mBar->Update();
    const float step = mBar->GetIconRectangle().right * mBar->GetSpacing() + 1.0f;
    const auto at = [&](long index) { return 100.0f + (static_cast<float>(index) + 0.5f) * step; };

    Click(at(1));
    ASSERT_NE(mCommunications.Only<VHMSelectUnit>(), nullptr);
    EXPECT_EQ(mCommunications.Only<VHMSelectUnit>()->mUnitID, units[1]->mUnitID);
    EXPECT_EQ(mCommunications.mRoutings[0], 255);
    mCommunications.Clear();

    // Control selects the icons' units of the clicked type, not the archer.
    mView.mModifiers = 2;
    Click(at(0));
    VHMSelectTheseUnits* const same = mCommunications.Only<VHMSelectTheseUnits>();
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->mUnits.size(), 3u);
    mCommunications.Clear();

    // Shift picks collect until Shift is let go and the pointer moves.
    mView.mModifiers = 1;
    Click(at(0));
    Click(at(3));
    EXPECT_TRUE(mCommunications.mMessages.empty());
    EXPECT_EQ(mBar->GetPendingIndices(), (std::vector<long>{0, 3}));
    // The point itself does not matter: (0, 0) is off the bar, yet the second move there, with
    // Shift released, sends the picks.
    mBar->MouseMove(GE2DPoint(0, 0));
    EXPECT_TRUE(mCommunications.mMessages.empty());
    mView.mModifiers = 0;
    mBar->MouseMove(GE2DPoint(0, 0));
    VHMSelectTheseUnits* const picked = mCommunications.Only<VHMSelectTheseUnits>();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->mUnits.size(), 2u);
    EXPECT_TRUE(mBar->GetPendingIndices().empty());
    mCommunications.Clear();

    Click(at(2), true);
    VHMRemoveUnitFromSelectedGroup* const removed =
        mCommunications.Only<VHMRemoveUnitFromSelectedGroup>();
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->mUnitID, units[2]->mUnitID);
}

// A click that sends sounds the down sound, a Shift pick the up sound, a click past the bar
// nothing.
TEST_F(VHUICUnitIconBarTest, ClicksThatSendSoundTheDownSoundAndAShiftPickTheUpSound)
{
    VHMainGameTest::PlacementSounds sounds;
    Select(kFixtureSoldier, 3);
    const float step = mBar->GetIconRectangle().right * mBar->GetSpacing() + 1.0f;
    const float second = 100.0f + 1.5f * step;
    Click(second);
    mView.mModifiers = 2;
    Click(second);
    mView.mModifiers = 1;
    Click(second);
    mView.mModifiers = 0;
    // This move sends the collected pick without a sound. The four messages thus come from the
    // plain, Control, move and right-click steps, the four sounds from the plain, Control, Shift
    // and right-click steps.
    mBar->MouseMove(GE2DPoint(0, 0));
    Click(second, true);
    Click(700.0f);
    EXPECT_EQ(mCommunications.mMessages.size(), 4u);
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"sound519", "sound519", "sound520",
                                                         "sound519"}));
}

TEST_F(VHUICUnitIconBarTest, ASingleTransportShowsItsCargoAndClicksUnloadOne)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureCargoTransport, 1, 0, 0);
    std::vector<VHComplexUnit*> cargo;
    for (long i = 0; i < 3; ++i) {
        cargo.push_back(mWorld.Unit(kFixtureSoldier, 1, 4 + 2 * i, 4));
        // Twice the maximum makes a raw share of 2, so the 1.0 expected below can only come from
        // clamping.
        cargo.back()->mHitPoints = cargo.back()->GetMaxHitPoints() * 2;
        transport->mCargo.push_back(cargo.back());
    }
    mWorld.Player(1)->mSyncedSelection->Clear();
    mWorld.Player(1)->mSyncedSelection->AddUnit(transport, false);
    mBar->Update();
    EXPECT_TRUE(mBar->IsCargoMode());
    ASSERT_EQ(mBar->GetIconCount(), 3u);
    // Cargo health is clamped to 1.
    EXPECT_EQ(mBar->GetHealth(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    const float step = mBar->GetIconRectangle().right * mBar->GetSpacing() + 1.0f;
    // In cargo mode both buttons unload the clicked passenger, while on a selection of several
    // units the right button removes one from the group.
    for (const bool right : {false, true}) {
        mCommunications.Clear();
        Click(100.0f + 2.5f * step, right);
        VHMImmediateCargoUnload* const unload = mCommunications.Only<VHMImmediateCargoUnload>();
        ASSERT_NE(unload, nullptr) << right;
        EXPECT_EQ(unload->mTargetID, transport->mUnitID);
        EXPECT_EQ(unload->mPassengerID, cargo[2]->mUnitID);
    }
    transport->mCargo.clear();
}

// Frames come after every picture and health box; when icons overlap each frame but the last is
// cut at the next icon, showing the same share of its texture; a lone icon shows its whole frame.
TEST_F(VHUICUnitIconBarTest, SlotFramesAreDrawnLastAndCutWhereIconsOverlap)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    UIManager manager;
    manager.SetRasterizer(&rasterizer, 0);
    mForm->SetManager(&manager);
    GEBitmap* const frame = new GEBitmap();
    frame->mWidth = 24.0f;
    frame->mHeight = 40.0f;
    VHUICUnitIconBar bar(223, GERectangle::FromEdges(100.0f, 400.0f, 625.0f, 440.0f), mForm.get(),
                         223, frame);
    // The test gives up its reference once the bar is made; from here the bar's own must keep the
    // bitmap alive for drawing.
    frame->Dereference();
    const float w = bar.GetIconRectangle().right;
    for (const long count : {30L, 1L}) {
        SCOPED_TRACE(count);
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        selection->Clear();
        for (long i = 0; i < count; ++i)
            selection->AddUnit(mWorld.Unit(kFixtureSoldier, 1, (i % 14) * 2, (i / 14) * 2), false);
        bar.Update();
        bar.CopyData();
        // Cleared after the update and the copy, so the calls examined are those of DrawPolygons
        // alone.
        rasterizer.ClearCalls();
        bar.DrawPolygons();
        const float step = w * bar.GetSpacing() + 1.0f;
        std::vector<size_t> frames;
        size_t lastBox = 0;
        const std::vector<std::string> names = rasterizer.Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == "Draw(GERhombus)")
                lastBox = i;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == "Draw(GEBitmap)")
                frames.push_back(i);
        const auto calls = rasterizer.Calls("Draw(GEBitmap)");
        ASSERT_EQ(calls.size(), static_cast<size_t>(count));
        EXPECT_GT(frames.front(), lastBox);
        for (size_t i = 0; i < calls.size(); ++i) {
            ASSERT_EQ(calls[i]->mObject, frame);
            const auto& v = calls[i]->mVertices;
            // With 30 icons the first 29 frames are cut to the step of 17.41, showing 17.41 / 24 =
            // 0.726 of the texture; the last keeps its 24 pixels.
            const bool cut = count > 1 && i + 1 < calls.size();
            const float width = cut ? step : 24.0f;
            // The left vertices lie half a pixel before the icon's position, the first at 99.5.
            EXPECT_NEAR(v[0].mPoint.x + 0.5f, 100.0f + static_cast<float>(i) * step, 1e-3f) << i;
            EXPECT_NEAR(v[3].mPoint.x - v[0].mPoint.x, width, 1e-3f) << i;
            EXPECT_NEAR(v[3].mTextureCoordinate.u, cut ? step / 24.0f : 1.0f, 1e-5f) << i;
        }
    }
    // The manager is a local and goes at the end of the test while the form lives on in the
    // fixture, so the form has to let go of it first.
    mForm->SetManager(nullptr);
}

} // namespace
