// The units layer's models on the recording rasterizer: the drawing order of the lists, the
// shadow casters inside scene effect 265 and the ghosts with 263, depth writing and the alpha
// reference by opacity, the level of detail by the model detail setting, the tint fog, turning
// parts, scale 0 drawing nothing, and a cinematic drawing models but no markers.
#include <gtest/gtest.h>

#include "GEModel.h"
#include "VHCameraControl.h"
#include "VHLayerTestSupport.h"
#include "VHROUnits.h"
#include "VHRenderLists.h"

namespace {

using namespace VHLayerTest;

// Draws whole frames of the units layer on a recording rasterizer and compares the recorded calls.
// Tests fill the shared render lists themselves, then call Frame and read the calls back.
class VHROUnitsTest : public ::testing::Test
{
protected:
    VHROUnitsTest() { VHROUnits::LoadMedia(); }
    ~VHROUnitsTest() override
    {
        // The lists and the cinematic flag are global and outlive the fixture, so they are reset
        // here; otherwise ghosts or a running cinematic would leak into the next test.
        VHRenderLists::sInstance.mGhostRecords.clear();
        VHRenderLists::sInstance.Recycle();
        VHROUnits::ReleaseMedia();
        gInCinematic = false;
    }
    // Only prepares a record; it is not drawn until the caller adds it to one of the lists. The
    // record points to the graphic, which must therefore live until the last frame that draws it.
    VHRenderUnit* Unit(Graphic& graphic, float opacity = 1.0f)
    {
        VHRenderUnit* const r = FreshUnit();
        r->mGraphicObject = &graphic.mObject;
        r->mOpacity = opacity;
        r->mModelScale = 1.0f;
        r->mTransformation.SetPosition(GE3DPoint(4.0f, 4.0f, 0.0f));
        return r;
    }
    VHRenderShadow* Object(Graphic& graphic)
    {
        VHRenderShadow* const b = FreshObject();
        b->mGraphicObject = &graphic.mObject;
        b->mPosition = GE3DPoint(3.0f, 3.0f, 0.0f);
        return b;
    }
    void Frame()
    {
        // Earlier calls are dropped first, so counts and orders refer to this one frame only.
        mScene.mRasterizer.ClearCalls();
        mUnits.RenderScene();
        mUnits.FrameDone();
    }
    // The models drawn, in order.
    std::vector<const void*> Drawn() const
    {
        std::vector<const void*> models;
        for (const GERecordedCall* const call : mScene.mRasterizer.Calls("Draw(GEModel)"))
            models.push_back(call->mObject);
        // The entries are model addresses in drawing order, so tests compare them with the model
        // pointers of their graphics.
        return models;
    }

    // Declared before the layer, so the scene is built first and destroyed last.
    Scene mScene;
    VHROUnits mUnits;
};

TEST_F(VHROUnitsTest, ListsAreDrawnInTheirOrderWithShadowCastersInside265AndGhostsWith263)
{
    Graphic opaqueObject("oo"), opaqueUnit("ou"), translucentUnit("tu"), translucentObject("to"),
        casterObject("co"), casterUnit("cu"), ghost("gh");
    VHRenderLists& lists = VHRenderLists::sInstance;
    // The lists are filled in a different order from the one expected on the screen, so the result
    // can only come from the layer's own sequence and not from the order of adding.
    lists.mTranslucentObjects.Add(nullptr, Object(translucentObject));
    lists.mTranslucentUnits.Add(nullptr, Unit(translucentUnit, 0.5f));
    lists.mOpaqueUnits.Add(nullptr, Unit(opaqueUnit));
    lists.mOpaqueObjects.Add(nullptr, Object(opaqueObject));
    lists.mShadowCasterUnits.Add(nullptr, Unit(casterUnit));
    lists.mShadowCasterObjects.Add(nullptr, Object(casterObject));
    VHRenderUnitRecord record;
    record.mGraphicObject = &ghost.mObject;
    VHRenderLists::sInstance.mGhostRecords.push_back(record);
    PassProbe::QueueFor(5);
    PassProbe::QueueFor(3);
    Frame();

    EXPECT_EQ(Drawn(),
              (std::vector<const void*>{opaqueObject.mModel, opaqueUnit.mModel,
                                        translucentUnit.mModel, translucentObject.mModel,
                                        casterObject.mModel, casterUnit.mModel, ghost.mModel}));
    std::vector<std::pair<double, double>> effects;
    for (const GERecordedCall* const call : mScene.mRasterizer.Calls("SetEffect"))
        effects.emplace_back(call->mValues[0], call->mValues[1]);
    // The whole list is compared, so any further SetEffect call in the frame would fail. Effect
    // 265 is switched on once and off once for all casters together, and 263 follows only after
    // that.
    EXPECT_EQ(effects, (std::vector<std::pair<double, double>>{{265, 1}, {265, 0}, {263, 1}}));
    const auto probes = ProbesRun(mScene.mRasterizer);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].first, 5u);
    EXPECT_EQ(probes[1].first, 3u);
    EXPECT_EQ(VHRenderLists::sInstance.mGhostRecords[0].mOpacity, 1.0f) << "the ghost is drawn from a copy";
}

TEST_F(VHROUnitsTest, OpacityDecidesDepthWritingAndTheAlphaReferenceKeepsAFadingUnitVisible)
{
    // The limit for the depth mode lies just above 0.6: that opacity still gives 2, and 0.61 gives
    // 3. The graphic's alpha reference is used as it is while the opacity lies above it. At
    // opacity 0.3 a reference of 0.5 would reject every pixel, so 0.03, a tenth of the opacity, is
    // expected.
    const struct
    {
        float opacity;
        float alphaReference;
        double zBuffer;
        float alphaRef;
    } cases[] = {
        {0.6f, 0.2f, 2, 0.2f},
        {0.61f, 0.2f, 3, 0.2f},
        {1.0f, 0.5f, 3, 0.5f},
        {0.3f, 0.5f, 2, 0.03f}, // the reference above the opacity
    };
    for (const auto& c : cases) {
        Graphic graphic("unit", c.alphaReference);
        VHRenderLists::sInstance.Recycle();
        VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, Unit(graphic, c.opacity));
        Frame();
        const size_t draw = mScene.Find("Draw(GEModel)");
        const std::vector<std::string> names = mScene.mRasterizer.Names();
        ASSERT_LT(draw, names.size());
        const auto zs = mScene.mRasterizer.Calls("SetZBuffer");
        const auto refs = mScene.mRasterizer.Calls("SetAlphaTestingRefValue");
        // The last settings before the draw.
        double z = -1;
        float ref = -1;
        size_t zi = 0;
        size_t ri = 0;
        // Names lists all calls in order, while zs and refs hold only the calls of one kind.
        // Moving zi and ri on at each matching name keeps them in step, so z and ref end as the
        // values in force at the first model draw.
        for (size_t i = 0; i < draw; ++i) {
            if (names[i] == "SetZBuffer")
                z = zs[zi++]->mValues[0];
            if (names[i] == "SetAlphaTestingRefValue")
                ref = static_cast<float>(refs[ri++]->mValues[0]);
        }
        EXPECT_EQ(z, c.zBuffer) << c.opacity;
        EXPECT_FLOAT_EQ(ref, c.alphaRef) << c.opacity;
        EXPECT_FLOAT_EQ(graphic.mModel->mOpacity, c.opacity);
    }
}

TEST_F(VHROUnitsTest, TheModelDetailSettingChoosesTheLevelOfDetailFactor)
{
    // The graphic's own factor is 0.8. Detail 0 uses it unchanged, detail 1 halves it to 0.4, and
    // from detail 2 on the factor is 1 whatever the graphic says.
    const struct
    {
        long detail;
        double factor;
    } cases[] = {{0, 0.8}, {1, 0.4}, {2, 1.0}, {7, 1.0}};
    Graphic graphic("unit", 0.0f, 0.8f);
    // Added once for all four cases: a frame does not empty the lists, so the same unit is drawn
    // again under each setting.
    VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, Unit(graphic));
    for (const auto& c : cases) {
        *gModelDetail = c.detail;
        Frame();
        EXPECT_FLOAT_EQ(static_cast<float>(mScene.mRasterizer.Last("Draw(GEModel)").mValues[0]),
                        static_cast<float>(c.factor))
            << c.detail;
    }
}

TEST_F(VHROUnitsTest, ATintedUnitIsDrawnInItsTintFogAndTheFogComesBack)
{
    Graphic graphic("unit");
    VHRenderUnit* const r = Unit(graphic);
    r->mTinted = true;
    r->mTintColor = GEColor{0.2f, 0.4f, 0.6f};
    r->mTintAmount = 0.6f;
    VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
    // A known fog is set up before the draw and its calls are cleared, so the two range calls
    // counted below are the draw's own: one for the tint and one to put 10 to 90 back.
    mScene.mRasterizer.SetFog(0, 0);
    mScene.mRasterizer.SetFogRange(10.0f, 90.0f, 0);
    mScene.mRasterizer.ClearCalls();
    VHROUnits::DrawUnitModels(VHRenderLists::sInstance.mOpaqueUnits);
    const auto ranges = mScene.mRasterizer.Calls("SetFogRange");
    ASSERT_EQ(ranges.size(), 2u);
    // Only the width of the tint range is checked, not where it begins.
    EXPECT_FLOAT_EQ(static_cast<float>(ranges[0]->mValues[1] - ranges[0]->mValues[0]), 500.0f);
    const auto colors = mScene.mRasterizer.Calls("SetFogColor");
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0]->mColor.green, 0.4f);
    EXPECT_LT(mScene.Find("SetFogRange"), mScene.Find("Draw(GEModel)"));
    // The recorded state after the draw must equal the fog set above; otherwise later models would
    // be drawn in the tint.
    const GERScreenState* const state = mScene.mRasterizer.GetScreenState(0);
    EXPECT_EQ(state->mFog, 0u);
    EXPECT_EQ(state->mFogStart, 10.0f);
    EXPECT_EQ(state->mFogEnd, 90.0f);
}

TEST_F(VHROUnitsTest, TurningPartsTakeTheirYawAndPitch)
{
    Graphic graphic("unit");
    GEModel* const turret = gModelManager->CreateModel(1, 3, 1, 0, 1, 0, "turret", 1);
    GEModel* const wheel = gModelManager->CreateModel(1, 3, 1, 0, 1, 0, "wheel", 1);
    turret->mLocalTransformation.SetPosition(GE3DPoint(1.0f, 2.0f, 3.0f));
    VHRenderUnit* const r = Unit(graphic);
    // Angles and models are matched by index, so the two vectors need the same length. The angle
    // is a quarter turn in radians, whose sine of 1 appears in the matrix elements checked below.
    r->mTurretYaws = {1.5707964f};
    r->mTurretModels = {turret};
    r->mWheelPitches = {1.5707964f};
    r->mWheelModels = {wheel};
    VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
    Frame();
    // A quarter turn about the vertical axis takes x to y; about the side axis y to z.
    EXPECT_NEAR(turret->mLocalTransformation.m[1][0], 1.0f, 1e-5f);
    EXPECT_NEAR(wheel->mLocalTransformation.m[2][1], 1.0f, 1e-5f);
    // The rotation is written into the part's local matrix, which also holds its offset from the
    // unit, so the offset has to survive the turn.
    const GE3DPoint kept = turret->mLocalTransformation.GetPosition();
    EXPECT_EQ(kept.y, 2.0f) << "the part keeps its place";
}

TEST_F(VHROUnitsTest, ScaleZeroOrAnUnloadedGraphicDrawsNothingNotEvenTheAttachedStage)
{
    Graphic graphic("unit");
    Graphic stage("stage");
    stage.mObject.mMainModel = stage.mModel;
    // The first case proves that both models can be drawn: the unit's own and the attached one. A
    // scale of 0 or below, or an unloaded graphic, must then suppress both, although the attached
    // graphic itself stays loaded.
    const struct
    {
        float scale;
        uint8_t loaded;
        size_t draws;
    } cases[] = {{1.0f, 1, 2}, {0.0f, 1, 0}, {-1.0f, 1, 0}, {1.0f, 0, 0}};
    for (const auto& c : cases) {
        VHRenderLists::sInstance.Recycle();
        VHRenderUnit* const r = Unit(graphic);
        r->mModelScale = c.scale;
        r->mAttachedGraphicObject = &stage.mObject;
        graphic.mObject.mLoaded = c.loaded;
        VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
        Frame();
        EXPECT_EQ(Drawn().size(), c.draws) << c.scale << " " << int(c.loaded);
    }
}

TEST_F(VHROUnitsTest, DuringACinematicModelsGhostsAndEffectsAreDrawnButNoMarkers)
{
    Graphic graphic("unit");
    Graphic ghost("ghost");
    VHRenderUnit* const r = Unit(graphic);
    // A size of 1.0 lies between the limits 0.75 and 1.5 and so selects ring 1, which is the model
    // looked for below.
    r->mSelectionSize = 1.0f;
    r->mRingCount = 3;
    VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
    VHRenderLists::sInstance.mUnitsWithBars.push_back(r);
    VHRenderUnitRecord record;
    record.mGraphicObject = &ghost.mObject;
    VHRenderLists::sInstance.mGhostRecords.push_back(record);
    // The frame outside a cinematic runs first and shows that the same lists do produce ring,
    // gauge and bars; without it their absence in the second frame would prove nothing.
    for (const bool cinematic : {false, true}) {
        gInCinematic = cinematic;
        PassProbe::QueueFor(5);
        Frame();
        const std::vector<const void*> drawn = Drawn();
        const bool selection =
            std::find(drawn.begin(), drawn.end(), sSelectionModels[1]) != drawn.end();
        const bool gauge = std::find(drawn.begin(), drawn.end(), sRingModel) != drawn.end();
        EXPECT_EQ(selection, !cinematic);
        EXPECT_EQ(gauge, !cinematic);
        EXPECT_EQ(mScene.mRasterizer.Count("Draw(GERhombus)") != 0, !cinematic);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), graphic.mModel), drawn.end());
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), ghost.mModel), drawn.end());
        EXPECT_EQ(ProbesRun(mScene.mRasterizer).size(), 1u);
        // Drops the probe of this round, so the next one again finds exactly the one it queues.
        VHReleaseEffectQueues();
    }
}

} // namespace
