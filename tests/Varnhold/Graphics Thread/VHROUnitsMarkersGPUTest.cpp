// The renderer's fixture world drawn whole on the display back end (the WebGPU library and
// lavapipe) at 640 x 480 and read back: the render-list fill of two frames gives the local
// player's half-hurt unit inside the interface's drag rectangle its health bar; the units layer
// draws the units and the bars; the interface layer keeps the scene out of the lower-right panel
// (its depth cleared to 0 after the view's clear to 1) and draws the panel's artwork there; and the
// unit picker, from exactly what was drawn, picks the unit at its projected centre and nothing on
// open ground. An object's bar (one colour per quad) is read at named pixels exactly; the unit's
// bar, whose first vertices take the border colour, by its dominant channel. The frame is
// compared with a committed picture within a tolerance; VH_WRITE_GOLDEN=1 writes the picture.
#include "VHEffectGPUTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "FSPath.h"
#include "GEModelManager.h"
#include "GETerrainMesh.h"
#include "GETextureSet.h"
#include "GETextureManager.h"
#include "GERhombus.h"
#include "GEVertexArray.h"
#include "UIBackground.h"
#include "UIManager.h"
#include "VHGraphicObjectParts.h"
#include "VHDemoTextures.h"
#include "VHLighting.h"
#include "VHROGroundShadows.h"
#include "VHROTerrain.h"
#include "VHROWater.h"
#include "VHROUnits.h"
#include "VHROUserInterface.h"
#include "VHRenderTestWorld.h"
#include "VHRendererHost.h"
#include "VHTestPaths.h"

namespace {

using VHRenderTest::kFixtureSwordsman;
using VHRenderTest::RenderWorld;

constexpr uint32_t kClear = 0x102030;
// The lower-right panel's artwork: one flat colour.
const GEColor kPanelColor{0x40 / 255.0f, 0x80 / 255.0f, 0xC0 / 255.0f};
constexpr uint32_t kPanelPixel = 0x4080C0;

// The interface: the main game form in its normal state, its selection rectangle dragged over the
// whole view (so the local player's units show their bars).
class GameHost : public VHRendererHost
{
public:
    long MainGameUIState() override { return mState; }
    bool GetSelectionDragRectangle(GERectangle& rectangle) override
    {
        rectangle = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
        return mDragging;
    }
    // 17 is the cinematic state, in which no panel is kept free.
    long mState = 0;
    bool mDragging = true;
};

// A panel background drawn as one flat quad over its rectangle (the quad lives with the
// background: the rasterizer reads it until the scene ends).
class PanelBackground : public UIBackground
{
public:
    PanelBackground(UIForm* form, const GERectangle& place)
        : UIBackground(124, UILayoutUtility(), form, 1, true)
    {
        mRectangle = place;
    }
    void Open() override {}
    void LoadBackground() override {}
    void UnloadBackground() override {}
    void DrawBackground(const GERectangle&) override
    {
        mQuad.mBounds = mRectangle;
        mQuad.ComputeRotation();
        for (unsigned long corner = 0; corner < 4; ++corner) {
            mQuad.GetVertices()->SetColor(kPanelColor, corner);
            mQuad.GetVertices()->SetOpacity(1.0f, corner);
        }
        gRasterizer->Draw(&mQuad, 0);
    }

private:
    GERhombus mQuad;
};

class VHROUnitsMarkersGPUTest : public VHEffectGPUTest::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game's screen has a depth buffer (24 bits), which the panels are cleared in.
        ASSERT_EQ(mRasterizer->ActivateScreen(0, nullptr, mWindow, 1, true, 13), keseOK);
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        mSavedSettings = gGamePreferences.mSettings;
        *gDrawClouds = false;
        VHSetRendererHost(&mHost);
        mWorld = std::make_unique<RenderWorld>();
        VHROTerrain::CreateSkyModel();
        VHROUnits::LoadMedia();
        mManager.SetRasterizer(mRasterizer, 0);
        mManager.SetDirtyFrameCount(2);
        mForm.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm.SetControlCount(0);
        mManager.Push(&mForm);
    }
    void TearDown() override
    {
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
        VHROUnits::ReleaseMedia();
        VHROTerrain::ReleaseSkyModels();
        mWorld.reset();
        VHSetRendererHost(nullptr);
        gUnitPanelActive = false;
        gGamePreferences.mSettings = mSavedSettings;
        gModelManager = nullptr;
        gRasterizer = nullptr;
        FrameTest::TearDown();
    }
    // One frame of the stack's layers that this test has: the view's clear, the interface's
    // panel reservation, the terrain's sky, the units with their bars and, when asked, the forms.
    std::vector<uint32_t> DrawFrame(bool forms)
    {
        mRasterizer->SetViewport(gU4E8F08, 0);
        mRasterizer->SetProjectionMode(1, 0);
        mWorld->mWorld.mWorld.mTimeOfDay = 0.5f;
        VHResetLighting();
        VHUpdateLighting();
        UpdateSkyColors();
        mInterface.FrameStarting();
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        const GEColor clear{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f};
        mRasterizer->Clear(clear, GERectangle::FromEdges(0, 0, 640, 480), 0);
        mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
        mInterface.SceneStarting();
        mTerrain.RenderScene();
        if (mDrawShadows)
            mShadows.RenderScene();
        mUnits.RenderScene();
        if (mDrawWater) {
            mWater.FrameStarting();
            mWater.RenderScene();
        }
        if (forms)
            mInterface.RenderScene();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        return SubmitAndRead();
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFFu;
    }

    GEModelManager mModels;
    GameHost mHost;
    VHGameSettings mSavedSettings;
    std::unique_ptr<RenderWorld> mWorld;
    VHROTerrain mTerrain;
    // The ground shadows between the terrain and the units, when drawn.
    bool mDrawShadows = false;
    VHROGroundShadows mShadows;
    VHROUnits mUnits;
    // The water layer after the units, when drawn.
    bool mDrawWater = false;
    VHROWater mWater;
    UIManager mManager;
    UIForm mForm{11};
    VHROUserInterface mInterface{&mManager};
    VHRenderShadow mObject;
};

TEST_F(VHROUnitsMarkersGPUTest, BarsThePanelAndPicksOnTheDrawnFrame)
{
    RenderWorld& w = *mWorld;
    // Nearer and lower than the fixture's camera, so that the map fills the view to its corners.
    GETransformation camera;
    const GE3DPoint eye(16.0f, 9.0f, 5.0f);
    camera.MakeLookAtTransform(eye, GE3DPoint(16.0f, 16.0f, 0.0f));
    camera.SetPosition(eye);
    w.mWorld.mWorld.mCameraTransformation = camera;
    w.mGraphic.mStatusBarPoint = GE3DPoint(0.0f, 0.0f, 1.5f);
    VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 16.0f, 16.0f);
    own->mHitPoints = own->GetMaxHitPoints() / 2;
    w.Fill();
    // An enemy where the lower-right panel covers the view: the scene is kept out of there.
    const GERectangle panel = VHLowerRightPanel(640, 480, gU4E8F08.mViewRectangle);
    ASSERT_GT(panel.left, 320.0f);
    ASSERT_GT(panel.top, 240.0f);
    new PanelBackground(&mForm, panel);
    GE3DPoint hidden;
    bool found = false;
    for (float y = 0.5f; y < 40.0f && !found; y += 0.5f)
        for (float x = 0.5f; x < 40.0f && !found; x += 0.5f) {
            GE2DPoint p;
            GetScreenPoint(GE3DPoint(x, y, 0.5f), p);
            if (w.mWorld.mWorld.GetMap()->GetTile(static_cast<long>(x), static_cast<long>(y)) !=
                    nullptr &&
                p.x > panel.left + 30.0f && p.x < panel.right - 30.0f && p.y > panel.top + 30.0f &&
                p.y < panel.bottom - 30.0f) {
                hidden = GE3DPoint(x, y, 0.0f);
                found = true;
            }
        }
    ASSERT_TRUE(found) << "a map point under the panel";
    VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, hidden.x, hidden.y);
    w.Fill();
    w.Fill();
    ASSERT_EQ(RenderWorld::UnitRecords(enemy), 1u) << "the enemy is drawn";
    const auto& bars = VHRenderLists::sInstance.mUnitsWithBars;
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(bars[0]->mHealthFractions.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0]->mHealthFractions[0], 0.5f);
    EXPECT_LT(bars[0]->mProgress, 0.0f) << "no progress: the health bar is row 0";

    // An object with a half bar beside the unit, drawn in one colour per quad.
    VHRenderShadow* const object = &mObject;
    object->mPosition = GE3DPoint(13.0f, 15.0f, 0.0f);
    object->mGraphicObject = &w.mGraphic;
    object->mHealthFraction = 0.5f;
    VHRenderLists::sInstance.mObjectsWithBars.push_back(object);

    // Without the forms: under the panel neither the ground nor the enemy is drawn, only the
    // cleared frame shows, while beside it the ground is; in a cinematic, with no panel kept
    // free, the enemy and the ground show there too.
    GE2DPoint enemyCentre;
    GetScreenPoint(GE3DPoint(hidden.x, hidden.y, 0.5f), enemyCentre);
    GE2DPoint ownCentre;
    GetScreenPoint(GE3DPoint(16.0f, 16.0f, 0.5f), ownCentre);
    mHost.mState = 17;
    const std::vector<uint32_t> cinematic = DrawFrame(false);
    ASSERT_EQ(cinematic.size(), static_cast<size_t>(kWidth * kHeight));
    const uint32_t ground = At(cinematic, panel.right - 3.0f, panel.bottom - 3.0f);
    EXPECT_NE(ground, kClear) << "the ground, no panel";
    EXPECT_NE(At(cinematic, enemyCentre.x, enemyCentre.y), ground) << "the enemy, no panel";
    EXPECT_NE(At(cinematic, enemyCentre.x, enemyCentre.y), kClear);
    mHost.mState = 0;
    const std::vector<uint32_t> scene = DrawFrame(false);
    for (const GE2DPoint& p : {enemyCentre, GE2DPoint(panel.right - 3.0f, panel.bottom - 3.0f),
                               GE2DPoint(panel.left + 1.0f, panel.top + 1.0f)})
        EXPECT_EQ(At(scene, p.x, p.y), kClear) << "under the panel at " << p.x << ", " << p.y;
    EXPECT_EQ(At(scene, panel.left - 2.0f, panel.bottom - 3.0f), ground) << "left of the panel";
    EXPECT_EQ(At(scene, panel.right - 3.0f, panel.top - 2.0f), ground) << "above the panel";
    EXPECT_NE(At(scene, ownCentre.x, ownCentre.y), ground) << "the unit outside it";

    mManager.RedrawAll();
    const std::vector<uint32_t> pixels = DrawFrame(true);
    // The panel's artwork over its whole rectangle, in its exact colour.
    for (const GE2DPoint& p :
         {GE2DPoint(enemyCentre.x, enemyCentre.y), GE2DPoint(panel.left + 1.0f, panel.top + 1.0f),
          GE2DPoint(panel.right - 2.0f, panel.bottom - 2.0f)})
        EXPECT_EQ(At(pixels, p.x, p.y), kPanelPixel) << p.x << ", " << p.y;
    EXPECT_NE(At(pixels, panel.left - 4.0f, panel.top + 3.0f), kPanelPixel);

    // The object's bar: 24 pixels from P.x - 12, 2 rows from P.y - 5; green half, red half.
    GE2DPoint objectBar;
    GetScreenPoint(GE3DPoint(13.0f, 15.0f, 1.5f), objectBar);
    const float ox = objectBar.x - 12.0f;
    const float oy = objectBar.y - 5.0f;
    const struct
    {
        const char* mWhat;
        float mX;
        uint32_t mPixel;
    } objectPoints[] = {
        {"filled, first pixel", ox + 1.0f, 0x00FF00},
        {"filled, middle", ox + 6.0f, 0x00FF00},
        {"filled, last whole pixel", ox + 10.5f, 0x00FF00},
        {"empty, first whole pixel", ox + 13.5f, 0xFF0000},
        {"empty, middle", ox + 18.0f, 0xFF0000},
        {"empty, last pixel", ox + 22.5f, 0xFF0000},
    };
    for (const auto& p : objectPoints)
        EXPECT_EQ(At(pixels, p.mX, oy + 1.0f), p.mPixel)
            << p.mWhat << " at " << p.mX << ", " << oy + 1.0f;
    EXPECT_NE(At(pixels, ox + 6.0f, oy - 2.0f), 0x00FF00u) << "above the bar";
    EXPECT_NE(At(pixels, ox + 6.0f, oy + 4.0f), 0x00FF00u) << "below the bar";

    // The unit's health bar: row 0 at floor(P.y), from floor(P.x - 12); blue half, white half.
    GE2DPoint unitBar;
    GetScreenPoint(GE3DPoint(16.0f, 16.0f, 1.5f), unitBar);
    const float ux = std::floor(unitBar.x - 12.0f);
    const float uy = std::floor(unitBar.y);
    // Without progress the health fractions take the rows from 0, green on red.
    const uint32_t filled = At(pixels, ux + 2.0f, uy + 1.0f);
    const uint32_t empty = At(pixels, ux + 14.0f, uy + 1.0f);
    EXPECT_GT((filled >> 8) & 0xFF, 200u) << std::hex << filled;
    EXPECT_LT((filled >> 16) & 0xFF, 80u) << std::hex << filled;
    EXPECT_LT(filled & 0xFF, 80u) << std::hex << filled;
    EXPECT_GT((empty >> 16) & 0xFF, 200u) << std::hex << empty;
    EXPECT_LT((empty >> 8) & 0xFF, 80u) << std::hex << empty;
    EXPECT_LT(empty & 0xFF, 80u) << std::hex << empty;

    // Picking from what the frame drew: the unit at its projected centre, nothing on open ground.
    GE2DPoint centre;
    GetScreenPoint(GE3DPoint(16.0f, 16.0f, 0.5f), centre);
    EXPECT_NE(At(pixels, centre.x, centre.y), At(pixels, centre.x - 60.0f, centre.y))
        << "the unit is drawn at its centre";
    VHUnit* const picked = w.mPicker.PickUnit(centre, 0);
    EXPECT_EQ(picked, own);
    if (picked != nullptr)
        picked->Dereference();
    EXPECT_EQ(w.mPicker.PickUnit(GE2DPoint(centre.x - 60.0f, centre.y), 0), nullptr);
    VHUnit* const under = w.mPicker.PickUnit(enemyCentre, 0);
    EXPECT_EQ(under, enemy) << "the picker holds what the fill drew, panel or not";
    if (under != nullptr)
        under->Dereference();

    // Filtering may round differently along the edges.
    ExpectGolden("VHROUnitsMarkers.png", pixels, 3, 640 * 480 / 200 - 1);
}

} // namespace

namespace {

// The units of two players in their team colours (the box's material is the graphic's colour
// group), the local player's selected unit with its selection ring on the ground around it: the
// unit's middle shows its owner's colour, the ring's band around its foot differs from the
// ground, and the enemy, unselected, has no ring; the terrain shows under the scene fog below the
// sky. The frame matches its committed picture.
TEST_F(VHROUnitsMarkersGPUTest, TeamColoursAndTheSelectedUnitsRingOnTheDrawnFrame)
{
    RenderWorld& w = *mWorld;
    GETransformation camera;
    const GE3DPoint eye(16.0f, 9.0f, 5.0f);
    camera.MakeLookAtTransform(eye, GE3DPoint(16.0f, 16.0f, 0.0f));
    camera.SetPosition(eye);
    w.mWorld.mWorld.mCameraTransformation = camera;
    VHUnitTest::FixtureClasses::Get(kFixtureSwordsman)->mSelectionSize = 1.0f;
    w.mWorld.mPlayers[1]->mColor = GEColor{1.0f, 0.15f, 0.15f};
    w.mWorld.mPlayers[2]->mColor = GEColor{0.15f, 0.15f, 1.0f};
    VHComplexUnit* const own = w.Make(kFixtureSwordsman, 1, 15.0f, 14.0f);
    VHComplexUnit* const enemy = w.Make(kFixtureSwordsman, 2, 17.5f, 14.0f);
    // No rectangle dragged: only the selection gives markers.
    mHost.mDragging = false;
    w.mWorld.mPlayers[1]->mSelected = own;
    w.Fill();
    w.Fill();
    const VHRenderUnit* const ownRecord = RenderWorld::Record(own);
    const VHRenderUnit* const enemyRecord = RenderWorld::Record(enemy);
    ASSERT_NE(ownRecord, nullptr);
    ASSERT_NE(enemyRecord, nullptr);
    ASSERT_EQ(ownRecord->mModelVariant, enemyRecord->mModelVariant);
    const auto variant = static_cast<unsigned long>(ownRecord->mModelVariant);
    ASSERT_LT(variant, kVHGraphicSlotCount);
    VHColorGroup* const group = new VHColorGroup();
    group->mModel = w.mBox;
    group->mMaterials = {0};
    w.mGraphic.mColorGroups[variant].push_back(group);
    const auto& bars = VHRenderLists::sInstance.mUnitsWithBars;
    ASSERT_EQ(bars.size(), 1u) << "the selected unit alone has its markers";
    EXPECT_EQ(bars[0], ownRecord);

    const std::vector<uint32_t> pixels = DrawFrame(false);
    w.mGraphic.mColorGroups[variant].clear();
    delete group;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const auto channel = [](const uint32_t p, const int shift) {
        return static_cast<int>((p >> shift) & 0xFF);
    };
    GE2DPoint ownMiddle;
    GetScreenPoint(GE3DPoint(15.0f, 14.0f, 0.5f), ownMiddle);
    GE2DPoint enemyMiddle;
    GetScreenPoint(GE3DPoint(17.5f, 14.0f, 0.5f), enemyMiddle);
    const uint32_t ownPixel = At(pixels, ownMiddle.x, ownMiddle.y);
    const uint32_t enemyPixel = At(pixels, enemyMiddle.x, enemyMiddle.y);
    EXPECT_GT(channel(ownPixel, 16), channel(ownPixel, 0) + 60)
        << "player 1's red at its unit's middle: " << std::hex << ownPixel;
    EXPECT_GT(channel(enemyPixel, 0), channel(enemyPixel, 16) + 60)
        << "player 2's blue at its unit's middle: " << std::hex << enemyPixel;

    // The ring: 1.3 times the selection size across, its band near the outer edge, around each
    // unit's foot on the ground in front of it (toward the camera) and to its sides.
    const auto ringPixels = [&](const float x, const float y) {
        unsigned long lit = 0;
        for (const float angle : {-2.4f, -1.9f, -1.57f, -1.2f, -0.7f, 0.0f, 3.14f}) {
            for (const float radius : {0.56f, 0.59f, 0.62f}) {
                GE2DPoint p;
                GetScreenPoint(
                    GE3DPoint(x + radius * std::cos(angle), y + radius * std::sin(angle), 0.0f), p);
                if (p.x >= 0.0f && p.x < 640.0f && p.y >= 0.0f && p.y < 480.0f)
                    lit += At(pixels, p.x, p.y) != At(pixels, p.x, 470.0f) ? 1 : 0;
            }
        }
        return lit;
    };
    const GE2DPoint groundPoint = [] {
        GE2DPoint p;
        GetScreenPoint(GE3DPoint(16.0f, 12.0f, 0.0f), p);
        return p;
    }();
    EXPECT_EQ(At(pixels, groundPoint.x, groundPoint.y), At(pixels, groundPoint.x, 470.0f))
        << "the open ground is one colour";
    EXPECT_GE(ringPixels(15.0f, 14.0f), 7ul) << "the selected unit's ring";
    EXPECT_EQ(ringPixels(17.5f, 14.0f), 0ul) << "no ring around the enemy";

    // The terrain under the scene fog with the sky box behind it: the sky's lowest band is the
    // fog colour; the ground from the horizon down shows a share of that colour (each channel
    // alike) that falls off toward the camera, and the ground at the view's foot is bare (black:
    // the fixture's terrain has no textures).
    const auto byte = [](const float value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    const int fog[3] = {byte(gU4E9220.red), byte(gU4E9220.green), byte(gU4E9220.blue)};
    ASSERT_GT(fog[0], 64) << "a fog colour to see";
    const auto channels = [&](const float y) {
        const uint32_t p = At(pixels, 320.0f, y);
        return std::array<int, 3>{channel(p, 16), channel(p, 8), channel(p, 0)};
    };
    const auto fogged = [&](const float y) {
        const std::array<int, 3> c = channels(y);
        return std::abs(c[0] - fog[0]) <= 2 && std::abs(c[1] - fog[1]) <= 2 &&
               std::abs(c[2] - fog[2]) <= 2;
    };
    float horizon = 0.0f;
    while (horizon < 240.0f && !fogged(horizon))
        ++horizon;
    ASSERT_LT(horizon, 240.0f) << "the sky's lowest band in the fog colour";
    while (horizon < 240.0f && fogged(horizon))
        ++horizon;
    const float near = horizon + 25.0f;
    float share[2] = {};
    for (int row = 0; row < 2; ++row) {
        const std::array<int, 3> ground = channels(row == 0 ? horizon : near);
        share[row] = static_cast<float>(ground[0]) / static_cast<float>(fog[0]);
        for (int c = 1; c < 3; ++c)
            EXPECT_NEAR(ground[c], share[row] * static_cast<float>(fog[c]), 3.0f)
                << "the fogged ground's channel " << c << " at row " << (row == 0 ? horizon : near);
    }
    EXPECT_GT(share[0], 0.05f) << "the ground at the horizon takes the fog";
    EXPECT_LT(share[0], 0.9f);
    EXPECT_LT(share[1], share[0]) << "less fog nearer the camera";
    EXPECT_EQ(At(pixels, 320.0f, 470.0f), 0u) << "the bare ground at the view's foot";

    ExpectGolden("VHROUnitsTeamColours.png", pixels, 3, 640 * 480 / 200 - 1);
}

} // namespace

namespace {

// The ground shadows on the display back end: at shadow quality 1 the unit's shadow square (the
// data root's shadow texture, 0.8 of a tile wide) shows on the ground around the foot of its box
// (0.6 wide), toward the camera and to both sides, and nowhere further out; at quality 0 the
// ground there is bare.
TEST_F(VHROUnitsMarkersGPUTest, AUnitsGroundShadowShowsAroundItsFootAtQualityOneAndNoneAtZero)
{
    RenderWorld& w = *mWorld;
    VHDbDataRoot::Folder folder;
    for (const auto& [name, bytes] : VHDemoRoot::DemoTextures())
        if (name == "textures/StaticShadow.tga")
            folder.Write(name, bytes);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(folder.GameFolder()), true);
    auto textures = std::make_unique<GETextureManager>(path);
    textures->SetScreen(mRasterizer->GetScreen(0));
    gTextureManager = textures.get();
    GETextureDescription description;
    description.mAlpha = 1;
    GETexture* const shadow = textures->LoadTexture("textures\\StaticShadow", description);
    ASSERT_NE(shadow, nullptr);
    w.mGraphic.mShadowTexture = shadow;
    VHROGroundShadows::CreateShadowModel();

    GETransformation camera;
    const GE3DPoint eye(16.0f, 9.0f, 5.0f);
    camera.MakeLookAtTransform(eye, GE3DPoint(16.0f, 16.0f, 0.0f));
    camera.SetPosition(eye);
    w.mWorld.mWorld.mCameraTransformation = camera;
    mHost.mDragging = false;
    w.Make(kFixtureSwordsman, 1, 15.0f, 14.0f);
    w.Fill();
    w.Fill();
    mDrawShadows = true;
    const long savedQuality = *gShadowQuality;
    *gShadowQuality = 1;
    const std::vector<uint32_t> shadowed = DrawFrame(false);
    *gShadowQuality = 0;
    const std::vector<uint32_t> bare = DrawFrame(false);
    *gShadowQuality = savedQuality;
    VHROGroundShadows::ReleaseShadowModel();
    w.mGraphic.mShadowTexture = nullptr;
    shadow->Dereference();
    gTextureManager = nullptr;
    textures.reset();
    path->Dereference();
    ASSERT_EQ(shadowed.size(), static_cast<size_t>(kWidth * kHeight));

    struct Point
    {
        const char* mWhere;
        float mX;
        float mY;
        bool mShadow;
    };
    const Point points[] = {
        {"in front of the foot", 15.0f, 13.64f, true},
        {"left of the foot", 14.64f, 13.8f, true},
        {"right of the foot", 15.36f, 13.8f, true},
        {"beyond the square in front", 15.0f, 13.5f, false},
        {"beyond the square to the left", 14.5f, 13.8f, false},
    };
    for (const Point& p : points) {
        GE2DPoint screen;
        GetScreenPoint(GE3DPoint(p.mX, p.mY, 0.0f), screen);
        const uint32_t ground = At(bare, screen.x, screen.y);
        EXPECT_EQ(ground, At(bare, screen.x, 470.0f)) << p.mWhere << ": bare ground at quality 0";
        EXPECT_EQ(At(shadowed, screen.x, screen.y) != ground, p.mShadow)
            << p.mWhere << " at " << screen.x << ", " << screen.y << std::hex << ": "
            << At(shadowed, screen.x, screen.y);
    }
    ExpectGolden("VHROGroundShadows.png", shadowed, 3, 640 * 480 / 200 - 1);
}

// The water layer on the display back end: a lake sunk into the map's middle, its tiles wet and
// the mesh's water set a flat blue texture, drawn over the terrain. Inside the lake the water's
// blue shows where the dry frame showed the lake's bed; on the meadow around it the frame is the
// same pixel for pixel with and without the layer.
TEST_F(VHROUnitsMarkersGPUTest, TheWaterLayerDrawsTheLakeAndLeavesTheMeadow)
{
    GETerrainMesh& mesh = gWorld->GetMap()->mTerrainMesh;
    for (long y = 12; y <= 20; ++y)
        for (long x = 12; x <= 20; ++x)
            if (float* const z = gWorld->GetMap()->GetVertexHeight(x, y);
                z != nullptr && (x - 16) * (x - 16) + (y - 16) * (y - 16) <= 9)
                *z = -1.0f;
    for (long y = 10; y <= 22; ++y)
        for (long x = 10; x <= 22; ++x) {
            GETMTile* const tile = gWorld->GetMap()->GetMeshTile(x, y);
            if (tile == nullptr)
                continue;
            bool wet = true;
            for (int k = 0; k < 4; ++k) {
                const GETMPoint* const p = mesh.GetPoint(x + kGETMCornerX[k], y + kGETMCornerY[k]);
                wet = wet && p != nullptr && p->mZ < 0.0f;
            }
            tile->mWaterInfo = wet ? kGETMWaterBit : 0;
        }
    GETextureSet* const sea = new GETextureSet(1, 1, 1);
    sea->SetTexture(0, 0,
                    MakeTexture(4, 4, [](unsigned long, unsigned long) { return 0xFF2040E0u; }));
    unsigned long set = 0;
    ASSERT_EQ(mesh.RegisterTextureSet(sea, set), keseOK);
    unsigned long colors = 0;
    ASSERT_EQ(mesh.RegisterColorSet({0}, colors), keseOK);
    mesh.SetGlobalWaterState(set, colors, 80, -1.4f);
    mesh.mWaterColor = GEColor{1.0f, 1.0f, 1.0f};
    for (long y = 10; y <= 22; ++y)
        for (long x = 10; x <= 22; ++x)
            mesh.ComputeShorelines(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
    mesh.NoteChangedAll();
    mesh.mSightVersion.fetch_add(1);

    GETransformation camera;
    const GE3DPoint eye(16.0f, 6.0f, 8.0f);
    camera.MakeLookAtTransform(eye, GE3DPoint(16.0f, 15.0f, 0.0f));
    camera.SetPosition(eye);
    mWorld->mWorld.mWorld.mCameraTransformation = camera;
    mHost.mDragging = false;
    mWorld->Fill();
    mWorld->Fill();
    const std::vector<uint32_t> dry = DrawFrame(false);
    mDrawWater = true;
    const std::vector<uint32_t> wet = DrawFrame(false);
    mDrawWater = false;
    ASSERT_EQ(wet.size(), static_cast<size_t>(kWidth * kHeight));

    struct Point
    {
        const char* mWhere;
        float mX;
        float mY;
        bool mWater;
    };
    const Point points[] = {
        {"the lake's middle", 16.0f, 16.0f, true},
        {"the lake's near side", 16.0f, 14.5f, true},
        {"the lake's left side", 14.6f, 16.0f, true},
        {"the meadow in front", 16.0f, 10.0f, false},
        {"the meadow to the left", 10.0f, 14.0f, false},
    };
    for (const Point& p : points) {
        GE2DPoint screen;
        GetScreenPoint(GE3DPoint(p.mX, p.mY, 0.0f), screen);
        ASSERT_GE(screen.x, 0.0f) << p.mWhere;
        ASSERT_LT(screen.x, 640.0f) << p.mWhere;
        ASSERT_GE(screen.y, 0.0f) << p.mWhere;
        ASSERT_LT(screen.y, 480.0f) << p.mWhere;
        const uint32_t before = At(dry, screen.x, screen.y);
        const uint32_t after = At(wet, screen.x, screen.y);
        const unsigned red = (after >> 16) & 0xFF;
        const unsigned green = (after >> 8) & 0xFF;
        const unsigned blue = after & 0xFF;
        if (p.mWater) {
            EXPECT_NE(after, before) << p.mWhere;
            EXPECT_GT(blue, green + 16) << p.mWhere << std::hex << ": " << after;
            EXPECT_GT(blue, red + 16) << p.mWhere << std::hex << ": " << after;
        } else {
            EXPECT_EQ(after, before) << p.mWhere << std::hex << ": " << after;
        }
    }
}

} // namespace
