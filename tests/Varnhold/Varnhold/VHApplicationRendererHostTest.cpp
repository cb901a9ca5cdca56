// The program's renderer host scrolls the camera at the screen edges that the pointer touched, as
// the graphics thread asks it at each frame start, and not once the pointer has left them; it
// answers the map view's armed rubber band, so that the render-list fill gives the local player's
// units inside it their bars; and the units layer's labels reach the form manager's main game
// form in the interface's Tahoma fonts, drawn on the recording rasterizer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "GEFont.h"
#include "GERecordingRasterizer.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "VHAScroll.h"
#include "VHApplicationRendererHost.h"
#include "VHCameraControl.h"
#include "VHPreferences.h"
#include "VHROUnits.h"
#include "VHRenderLists.h"
#include "VHRenderTestWorld.h"
#include "VHRendererHost.h"
#include "VHStartupGraphics.h"
#include "VHUICSelectUnits.h"
#include "VHUIManager.h"

namespace {

GE3DPoint CameraTarget()
{
    GE3DPoint location;
    VHCamera().GetLocation(1.0f, location);
    return location;
}

TEST(VHApplicationRendererHostTest, TheFrameScrollsTowardsTheTouchedEdge)
{
    VHInstallApplicationRendererHost();
    const bool fullScreen = gGamePreferences.mSettings.mFullScreen;
    gGamePreferences.mSettings.mFullScreen = true;
    const GE3DPoint start = CameraTarget();
    VHAScroll* const scroll = new VHAScroll();
    scroll->mRightEdge = 639.0f;
    scroll->mBottomEdge = 479.0f;

    ASSERT_TRUE(scroll->Update(GE2DPoint(300.0f, 0.0f)));
    VHRenderer().ScrollEdges(0.05f);
    const GE3DPoint moved = CameraTarget();
    EXPECT_NE(moved.x == start.x && moved.y == start.y, true);

    scroll->Update(GE2DPoint(300.0f, 200.0f));
    VHRenderer().ScrollEdges(0.05f);
    EXPECT_EQ(CameraTarget().x, moved.x);
    EXPECT_EQ(CameraTarget().y, moved.y);

    scroll->Dereference();
    VHCamera().SetLocation(start, true, false);
    gGamePreferences.mSettings.mFullScreen = fullScreen;
    VHRemoveApplicationRendererHost();
}

// The selection control of the map view, with no form and no actions, over a 640 x 480 view.
class SelectionBand
{
public:
    SelectionBand() : mControl(std::make_unique<VHUICSelectUnits>(7, 3, nullptr, nullptr, nullptr))
    {
        VHInstallApplicationRendererHost();
        mSavedView = gViewport.mViewRectangle;
        gViewport.SetViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
    }
    ~SelectionBand()
    {
        mControl.reset();
        gViewport.SetViewRectangle(mSavedView);
        VHRemoveApplicationRendererHost();
    }
    // A press and moves, then the frame's copy of the interface.
    void Drag(const std::vector<GE2DPoint>& points)
    {
        mControl->StartSelection(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            mControl->MouseMove(points[i]);
        mControl->CopyData();
    }
    static std::optional<GERectangle> Answer()
    {
        GERectangle rectangle;
        if (!VHRenderer().GetSelectionDragRectangle(rectangle))
            return std::nullopt;
        return rectangle;
    }

    std::unique_ptr<VHUICSelectUnits> mControl;
    GERectangle mSavedView;
};

TEST(VHApplicationRendererHostTest, TheArmedRubberBandIsTheSelectionDragRectangle)
{
    const struct
    {
        const char* mName;
        std::vector<GE2DPoint> mPath;
        std::optional<GERectangle> mAnswer;
    } rows[] = {
        {"a press moved 9 pixels", {{100, 100}, {109, 100}}, std::nullopt},
        {"a band down and right",
         {{100, 100}, {200, 150}},
         GERectangle::FromEdges(100, 100, 200, 150)},
        {"a band up and left, in whole pixels",
         {{200.5f, 150.75f}, {100.25f, 100.5f}},
         GERectangle::FromEdges(100, 100, 200, 150)},
        {"a band back at its start",
         {{100, 100}, {120, 100}, {100, 100}},
         GERectangle::FromEdges(100, 100, 100, 100)},
        {"a band beyond the view's corner",
         {{100, 100}, {700, 500}},
         GERectangle::FromEdges(100, 100, 640, 479)},
    };
    for (const auto& row : rows) {
        SelectionBand band;
        EXPECT_EQ(SelectionBand::Answer(), std::nullopt) << row.mName << ": before the press";
        band.Drag(row.mPath);
        EXPECT_EQ(SelectionBand::Answer(), row.mAnswer) << row.mName;
        band.mControl->MouseLButtonUp();
        EXPECT_EQ(SelectionBand::Answer(), std::nullopt) << row.mName << ": after the release";
    }
    // A band still armed when its control goes leaves no rectangle behind.
    {
        SelectionBand band;
        band.Drag({{100, 100}, {200, 150}});
        ASSERT_NE(SelectionBand::Answer(), std::nullopt);
    }
    VHInstallApplicationRendererHost();
    EXPECT_EQ(SelectionBand::Answer(), std::nullopt);
    VHRemoveApplicationRendererHost();
}

TEST(VHApplicationRendererHostTest, TheLocalPlayersUnitsInsideTheRubberBandGetBars)
{
    VHRenderTest::RenderWorld w;
    SelectionBand band;
    VHComplexUnit* const own = w.Make(VHRenderTest::kFixtureSwordsman, 1, 15.5f, 15.5f);
    VHComplexUnit* const enemy = w.Make(VHRenderTest::kFixtureSwordsman, 2, 17.5f, 15.5f);
    band.Drag({{1, 1}, {639, 479}});
    w.Fill();
    w.Fill();
    EXPECT_EQ(gU4E9230, std::vector<unsigned long>{static_cast<unsigned long>(own->mUnitID)});
    const auto& bars = VHRenderLists::sInstance.mUnitsWithBars;
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->mUnitID, static_cast<int64_t>(own->mUnitID));
    EXPECT_EQ(VHRenderTest::RenderWorld::UnitRecords(enemy), 1u);

    // A band over the empty left part of the view holds neither unit.
    band.mControl->MouseLButtonUp();
    band.Drag({{1, 1}, {40, 40}});
    w.Fill();
    EXPECT_TRUE(gU4E9230.empty());
    EXPECT_TRUE(VHRenderLists::sInstance.mUnitsWithBars.empty());

    band.Drag({{1, 1}, {639, 479}});
    w.Fill();
    ASSERT_EQ(VHRenderLists::sInstance.mUnitsWithBars.size(), 1u);
    band.mControl->MouseLButtonUp();
    w.Fill();
    EXPECT_TRUE(gU4E9230.empty()) << "the release ends the band";
    EXPECT_TRUE(VHRenderLists::sInstance.mUnitsWithBars.empty());
}

// The interface's label fonts and a form manager on the recording rasterizer with a plain form
// as its main game form, for the host's labels.
class LabelScene
{
public:
    LabelScene() : mManager(&mRasterizer, 1, 0, UString("db\\"))
    {
        mRasterizer.Activate();
        mSavedRasterizer = gRasterizer;
        gRasterizer = &mRasterizer;
        mSavedManager = gUIManager;
        gUIManager = &mManager;
        mForm.SetManager(&mManager);
        mManager.SetMainGameForm(&mForm);
        for (int i = 0; i < 3; ++i) {
            mSavedFonts[i] = *kFonts[i];
            // The interface's fonts name the face and size; the host makes its drawing fonts.
            *kFonts[i] = new UIFont(UWideString("Tahoma"), 0, 0, kSizes[i], nullptr);
        }
        VHInstallApplicationRendererHost();
    }
    ~LabelScene()
    {
        VHRemoveApplicationRendererHost();
        for (int i = 0; i < 3; ++i) {
            if (*kFonts[i] != nullptr)
                (*kFonts[i])->Dereference();
            *kFonts[i] = mSavedFonts[i];
        }
        gUIManager = mSavedManager;
        gRasterizer = mSavedRasterizer;
    }
    std::vector<const GERecordedCall*> Drawn() const
    {
        return mRasterizer.Calls("Draw(GEText, clip)");
    }

    static constexpr UIFont** kFonts[3] = {&gFontTahoma16, &gFontTahoma12, &gFontTahoma10};
    static constexpr unsigned long kSizes[3] = {16, 12, 10};
    GERecordingRasterizer mRasterizer;
    VHUIManager mManager;
    UIForm mForm{11};
    UIFont* mSavedFonts[3] = {};
    GERasterizer* mSavedRasterizer = nullptr;
    VHUIManager* mSavedManager = nullptr;
};

TEST(VHApplicationRendererHostTest, UnitLabelsAreDrawnThroughTheMainGameFormInTheLabelFonts)
{
    LabelScene scene;
    const GEColor red{1.0f, 0.0f, 0.0f};
    const GERectangle clip = GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 856.0f);
    const struct
    {
        int mSize;
        unsigned long mFontSize;
    } fonts[] = {{16, 16}, {12, 12}, {0, 10}};
    for (const auto& f : fonts) {
        scene.mRasterizer.ClearCalls();
        VHRenderer().DrawLabel(UWideString("Player 2"), f.mSize, red, GE2DPoint(300.0f, 200.0f),
                               clip, false);
        const std::vector<const GERecordedCall*> drawn = scene.Drawn();
        ASSERT_EQ(drawn.size(), 1u) << f.mSize;
        EXPECT_EQ(drawn[0]->mText, "Player 2");
        ASSERT_NE(drawn[0]->mFont, nullptr);
        EXPECT_EQ(drawn[0]->mFont->mSize, f.mFontSize);
        EXPECT_EQ(std::string(drawn[0]->mFont->mFaceName.GetText()), "Tahoma");
        EXPECT_EQ(drawn[0]->mRectangle, clip);
        EXPECT_EQ(drawn[0]->mColor.red, 1.0f);
        // The height the units layer cuts labels by is the font's line, not the null host's.
        const float height = VHRenderer().LabelHeight(UWideString("Player 2"), f.mSize);
        EXPECT_GE(height, static_cast<float>(f.mFontSize)) << f.mSize;
        EXPECT_LT(height, 2.0f * static_cast<float>(f.mFontSize)) << f.mSize;
    }
    // One drawing font per size, kept for the next frame's labels.
    scene.mRasterizer.ClearCalls();
    VHRenderer().DrawLabel(UWideString("a"), 12, red, GE2DPoint(), clip, false);
    VHRenderer().DrawLabel(UWideString("b"), 12, red, GE2DPoint(), clip, false);
    ASSERT_EQ(scene.Drawn().size(), 2u);
    EXPECT_EQ(scene.Drawn()[0]->mFont, scene.Drawn()[1]->mFont);
    // The free camera's labels go through the scenario editor's form, which there is none of.
    scene.mRasterizer.ClearCalls();
    VHRenderer().DrawLabel(UWideString("c"), 12, red, GE2DPoint(), clip, true);
    EXPECT_TRUE(scene.Drawn().empty());
    // A plain form is no main game form: no interface state, no panels kept free.
    EXPECT_EQ(VHRenderer().MainGameUIState(), -1);
}

// The units layer's own label pass reaches the form through the program's host: a unit whose
// action has a kind shows its label when the label begins with a blank.
TEST(VHApplicationRendererHostTest, TheUnitsLayersLabelsReachTheMainGameForm)
{
    LabelScene scene;
    VHRenderUnit records[2];
    records[0].mStateKind = 4;
    records[0].mLabel = " Barracks";
    records[1].mStateKind = 4;
    records[1].mLabel = "Hidden";
    VHROUnits::DrawLabels(records, 2);
    const std::vector<const GERecordedCall*> drawn = scene.Drawn();
    ASSERT_FALSE(drawn.empty());
    for (const GERecordedCall* const call : drawn) {
        EXPECT_EQ(call->mText, " Barracks");
        ASSERT_NE(call->mFont, nullptr);
        // The recording screen is narrower than 1280 pixels: the smallest label font.
        EXPECT_EQ(call->mFont->mSize, 10u);
    }
}

} // namespace
