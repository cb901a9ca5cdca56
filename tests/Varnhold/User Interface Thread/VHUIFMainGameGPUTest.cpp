// The main game form drawn on the display back end (the WebGPU library on Mesa's software Vulkan
// driver) at 640 x 480 over a cleared scene: the local player's selected soldier shown by the
// status box's hit-point and power bars, the pause text, and the artwork over the game view
// clipped to the view. The frame is read back and compared with the golden picture within a
// tolerance for drawn text, with exact colours at named points of the bars and the artwork; with
// a message box open over the form, the box's panel is checked at named points too.
//
// VH_WRITE_GOLDEN=1 writes the golden picture instead of comparing with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GEFont.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "GEVertexArray.h"
#include "GEViewport.h"
#include "UIAnchor.h"
#include "UIBackground.h"
#include "UIEntityGroup.h"
#include "UIGPUTest.h"
#include "UIGoldenPicture.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "VHMapViewTestSupport.h"
#include "VHMiniMap.h"
#include "VHOrderTestSupport.h"
#include "VHUIBGenericBackground.h"
#include "VHUIFError.h"
#include "VHUIFMGStatusBar.h"
#include "VHUIFMainGame.h"
#include "VHUIMiniMap.h"
#include "VHUserInterfaceServices.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

const GEColor kClear{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};

// Artwork of one colour filling the area it is asked to draw (once a frame: the rasterizer reads
// the quad until the scene ends).
class SolidBackground : public UIBackground
{
public:
    SolidBackground(uint64_t id, UIForm* form, const GERectangle& place, const GEColor& colour)
        : UIBackground(id, UILayoutUtility(), form, id, false), mColour(colour), mPlace(place)
    {
        mRectangle = place;
    }
    // The test places its artwork itself, not by a layout.
    void Open() override
    {
        UIBackground::Open();
        mRectangle = mPlace;
    }
    void LoadBackground() override {}
    void UnloadBackground() override {}
    void DrawBackground(const GERectangle& clip) override
    {
        UIManager* const manager = GetForm()->GetManager();
        GERhombus& quad = mQuad;
        quad.mBounds = GERectangle::FromEdges(clip.left - 0.5f, clip.top - 0.5f, clip.right + 0.5f,
                                              clip.bottom + 0.5f);
        quad.ComputeRotation();
        for (unsigned long corner = 0; corner < 4; ++corner) {
            quad.GetVertices()->SetColor(mColour, corner);
            quad.GetVertices()->SetOpacity(1.0f, corner);
        }
        manager->GetRasterizer()->Draw(&quad, manager->GetScreen());
    }

private:
    GEColor mColour;
    GERectangle mPlace;
    GERhombus mQuad;
};

// The program's standard faces (12 and 16 points), which the message box sets its texts in.
class StandardFaces : public VHUserInterfaceServices
{
public:
    StandardFaces()
    {
        for (const unsigned long points : {12ul, 16ul})
            mFonts.push_back(UIFontTable::FindOrCreateFont(UWideString("Arial"), 0, 0, points));
    }
    ~StandardFaces() override
    {
        for (UIFont* const font : mFonts)
            font->Dereference();
    }
    UIFont* GetStandardFont(const unsigned long points) override
    {
        return points == 12 ? mFonts[0] : points == 16 ? mFonts[1] : nullptr;
    }
    void GetClientSize(long& width, long& height) override
    {
        width = 640;
        height = 480;
    }
    std::vector<UIFont*> mFonts;
};

// A pixel the frame must show, named for the failure message.
struct NamedPixel
{
    const char* mName;
    long mX, mY;
    uint32_t mColour;
};

class VHUIFMainGameGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        mSavedView = gViewport.mViewRectangle;
        gViewport.mViewRectangle = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 360.0f);
        mFont = new GEFont(UString("Arial"), 16, 0, 0);
        mForm = new VHUIFMainGame(11);
        mForm->SetManager(mManager);
        mForm->SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm->SetControlCount(40);
        mForm->SetEntityGroupCount(1);
        mForm->GetEntityGroup(0)->Enable();
        // The artwork over the game view reaches below it; the unit panel's piece shows while a
        // unit is selected.
        new SolidBackground(116, mForm, GERectangle::FromEdges(0.0f, 320.0f, 299.0f, 420.0f),
                            GEColor{0.6f, 0.4f, 0.2f});
        new SolidBackground(111, mForm, GERectangle::FromEdges(340.0f, 320.0f, 639.0f, 420.0f),
                            GEColor{0.2f, 0.2f, 0.6f});
        const auto edges = [](float l, float t, float r, float b) {
            return GERectangle::FromEdges(l, t, r, b);
        };
        mHitPoints = Add(new VHUIFMGStatusBar(30, 30, edges(20.0f, 370.0f, 339.0f, 469.0f), mForm,
                                              false, true, false));
        mPower = Add(new VHUIFMGStatusBar(31, 31, edges(340.0f, 370.0f, 629.0f, 469.0f), mForm,
                                          false, true, false));
        for (VHUIFMGStatusBar* const bar : {mHitPoints, mPower}) {
            for (UITextLabel* const label : {bar->GetValue(), bar->GetBonus()}) {
                label->ChangeFont(mFont);
                label->SetTextColor(GEColor{1.0f, 1.0f, 1.0f});
            }
        }
        mPause = Add(new UITextLabel(UWideString("GAME PAUSED"), mFont, 13,
                                     edges(240.0f, 100.0f, 399.0f, 130.0f), mForm, 0, 13, 0));
        mPause->SetTextAlignment(kUITextCentred);
        mPause->SetTextColor(GEColor{1.0f, 1.0f, 0.0f});
    }
    void TearDown() override
    {
        if (mManager != nullptr && mForm != nullptr) {
            mManager->Pop();
            for (UIControl* const control : mControls)
                delete control;
            delete mForm;
        }
        if (mFont != nullptr)
            mFont->Dereference();
        gViewport.mViewRectangle = mSavedView;
        gUnitSelected.store(false);
        UIGPUTest::TearDown();
    }
    template <typename Control>
    Control* Add(Control* control)
    {
        mControls.push_back(control);
        mForm->AddControl(control, 0);
        return control;
    }

    // Pushes the form with the unit selected. The status refresh and the panels' delayed reset run
    // on the interface's clock; they are run here first, as a player sees the form a moment after
    // the selection, so that the frame does not depend on how long the set-up took.
    void ShowWithSelected(VHComplexUnit* unit)
    {
        mWorld.Player(1)->mSyncedSelection->AddUnit(unit, false);
        mManager->Push(mForm);
        mForm->RefreshStatus();
        mForm->RefreshPanels(true, 0);
        mForm->RefreshPanels(true, 1000);
    }

    template <size_t N>
    static void ExpectPixels(const std::vector<uint32_t>& pixels, const NamedPixel (&points)[N])
    {
        for (const NamedPixel& p : points) {
            const uint32_t shown = pixels[static_cast<size_t>(p.mY) * kWidth + p.mX];
            EXPECT_EQ(shown, p.mColour) << p.mName << std::hex << " 0x" << shown;
        }
    }

    VHOrderTest::OrderWorld mWorld;
    VHUIFMainGame* mForm = nullptr;
    VHUIFMGStatusBar* mHitPoints = nullptr;
    VHUIFMGStatusBar* mPower = nullptr;
    UITextLabel* mPause = nullptr;
    GEFont* mFont = nullptr;
    std::vector<UIControl*> mControls;
    GERectangle mSavedView;
};

TEST_F(VHUIFMainGameGPUTest, TheFormWithASelectedUnitMatchesItsGoldenPicture)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHUnitClass& c = *soldier->GetUnitClass();
    c.mHitPoints = 80;
    c.mPower = 50;
    soldier->mPlayerUnitClass->mHitPoints = 100;
    soldier->mPlayerUnitClass->mPower = 70;
    soldier->mHitPoints = 40;
    soldier->mPower = 35;
    ShowWithSelected(soldier);
    const std::vector<uint32_t> pixels = DrawFrame(kClear);
    mWorld.Player(1)->mSyncedSelection->Clear();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const auto at = [&](long x, long y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    const NamedPixel points[] = {
        {"artwork over the view", 150, 340, 0x996633},
        {"artwork's last row in the view", 150, 359, 0x996633},
        {"the clear below the view", 150, 362, 0x203040},
        {"the panel piece with a unit", 500, 340, 0x333399},
        {"the game view", 320, 200, 0x203040},
    };
    ExpectPixels(pixels, points);
    // The bars: 40 of 100 hit points fill about two fifths in green, power 35 of 70 half in blue;
    // the rest is the bars' grey.
    const GERectangle hp = mHitPoints->GetBar()->GetRectangle();
    const long hpRow = static_cast<long>((hp.top + hp.bottom) / 2.0f);
    EXPECT_EQ(at(static_cast<long>(hp.left) + 5, hpRow), 0x00FF00u);
    const uint32_t grey = at(static_cast<long>(hp.right) - 5, hpRow);
    EXPECT_LE(std::abs(static_cast<int>(grey & 0xFF) - 0x80), 1) << std::hex << grey;
    EXPECT_EQ(grey >> 16, grey & 0xFF);
    const GERectangle power = mPower->GetBar()->GetRectangle();
    const long powerRow = static_cast<long>((power.top + power.bottom) / 2.0f);
    EXPECT_EQ(at(static_cast<long>(power.left) + 5, powerRow), 0x0000FFu);
    EXPECT_EQ(at(static_cast<long>(power.right) - 5, powerRow), grey);
    UICompareWithGolden(pixels, "VHMainGameForm.png");
}

// The same panel with a message box open over it: the box's framed parchment panel in the middle
// of the screen (the 1024 x 768 design's 295, 262 to 729, 505 scaled to 640 x 480) with its text
// and its OK button over the form, which keeps showing its artwork and bars around the box.
TEST_F(VHUIFMainGameGPUTest, TheFormWithAnOpenMessageBoxMatchesItsGoldenPicture)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHUnitClass& c = *soldier->GetUnitClass();
    c.mHitPoints = 80;
    soldier->mPlayerUnitClass->mHitPoints = 100;
    soldier->mHitPoints = 40;
    ShowWithSelected(soldier);
    StandardFaces faces;
    VHSetUserInterfaceServices(&faces);
    VHUIFError* const box = new VHUIFError(mManager);
    box->DisplayMessage(UWideString("File Name Not Found"), 1, mForm, nullptr, true);
    box->SetScreenSize(kWidth, kHeight);
    mManager->Push(box);
    const std::vector<uint32_t> pixels = DrawFrame(kClear);
    mManager->Pop();
    delete box;
    VHSetUserInterfaceServices(nullptr);
    mWorld.Player(1)->mSyncedSelection->Clear();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const auto at = [&](long x, long y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    const NamedPixel points[] = {
        {"the box's middle", 320, 240, 0xE8D9BA},
        {"the box near its top left", 215, 195, 0xE8D9BA},
        {"the box near its bottom right", 425, 285, 0xE8D9BA},
        {"the game view above the box", 320, 150, 0x203040},
        {"the game view left of the box", 170, 240, 0x203040},
        {"the artwork beside the box", 20, 340, 0x996633},
        {"the panel piece beside the box", 620, 340, 0x333399},
    };
    ExpectPixels(pixels, points);
    // The box's frame: its left edge is drawn from the gold texture, not the fill or the view.
    const uint32_t edge = at(185, 240);
    EXPECT_NE(edge, 0xE8D9BAu);
    EXPECT_NE(edge, 0x203040u);
    const GERectangle hp = mHitPoints->GetBar()->GetRectangle();
    EXPECT_EQ(at(static_cast<long>(hp.left) + 5, static_cast<long>((hp.top + hp.bottom) / 2.0f)),
              0x00FF00u);
    UICompareWithGolden(pixels, "VHMainGameFormMessageBox.png");
}

// The mini-map on the form, its pictures not loaded: the outline of the camera's view is drawn in
// white on the pixels of its sides, counted from the control's location, and a side that reaches
// beyond the control is cut one pixel past the control's last column.
TEST_F(VHUIFMainGameGPUTest, TheMiniMapsViewOutlineLiesOnItsPixelsAndIsCutAtTheControl)
{
    VHMapViewTest::FakeMapView view;
    view.mWindow = GE2DPoint(800.0f, 600.0f);
    VHMiniMap world;
    gMiniMap = &world;
    // The control from (400, 40) to (600, 140) with an inset of 4: the location is (404, 44).
    VHUIMiniMap* const miniMap =
        Add(new VHUIMiniMap(20, GERectangle::FromEdges(400.0f, 40.0f, 600.0f, 140.0f), mForm, 20,
                            4.0f));
    float sx = 0.0f;
    float sy = 0.0f;
    VHUIMiniMap::GetScales(false, view.mWindow, UIAnchor::GetShare(mForm), sx, sy);
    ASSERT_EQ(sx, 1.0f);
    ASSERT_EQ(sy, 1.0f);
    const struct
    {
        const char* mView;
        GE2DPoint mCorners[4];
        NamedPixel mPoints[8];
    } rows[] = {
        {"inside the control",
         {{10.0f, 20.0f}, {110.0f, 20.0f}, {110.0f, 70.0f}, {10.0f, 70.0f}},
         {{"the top side", 464, 64, 0xFFFFFF},
          {"above the top side", 464, 63, 0x203040},
          {"below the top side", 464, 65, 0x203040},
          {"the right side", 514, 90, 0xFFFFFF},
          {"right of the right side", 515, 90, 0x203040},
          {"the bottom side", 464, 114, 0xFFFFFF},
          {"the left side", 414, 90, 0xFFFFFF},
          {"inside the outline", 464, 90, 0x203040}}},
        {"reaching past the control's right edge",
         {{150.0f, 20.0f}, {250.0f, 20.0f}, {250.0f, 70.0f}, {150.0f, 70.0f}},
         {{"the top side at the control's last column", 599, 64, 0xFFFFFF},
          {"the top side on the clip's widening", 601, 64, 0xFFFFFF},
          {"the top side past the clip", 602, 64, 0x203040},
          {"the top side far past the clip", 640 - 20, 64, 0x203040},
          {"the left side", 554, 90, 0xFFFFFF},
          {"the bottom side", 580, 114, 0xFFFFFF},
          {"the bottom side past the clip", 602, 114, 0x203040},
          {"inside the outline", 580, 90, 0x203040}}},
    };
    GEViewport whole;
    whole.SetViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
    whole.mMinimumDepth = 0.0f;
    whole.mMaximumDepth = 1.0f;
    mManager->Push(mForm);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mView);
        for (size_t corner = 0; corner < 4; ++corner)
            world.mViewCorners[corner] = row.mCorners[corner];
        // The moved view is copied in the next pass.
        miniMap->SetDirty(true);
        mRasterizer->SetViewport(whole, 0);
        const std::vector<uint32_t> pixels = DrawFrame(kClear);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
        ExpectPixels(pixels, row.mPoints);
    }
    gMiniMap = nullptr;
}

} // namespace
