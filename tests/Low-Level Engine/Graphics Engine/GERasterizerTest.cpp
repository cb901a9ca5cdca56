#include "GERasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FSFileSpec.h"
#include "GEBitmap.h"
#include "GEFont.h"
#include "GELine.h"
#include "GEPoint.h"
#include "GERecordingRasterizer.h"
#include "GERhombus.h"
#include "GEText.h"
#include "GETestImages.h"
#include "GETexture.h"
#include "GEWindow.h"

namespace {

class GERasterizerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mRasterizer.Activate(), keseOK); }

    GERecordingRasterizer mRasterizer{2};
};

TEST_F(GERasterizerTest, NewRasterizerAndScreenStateHoldTheirDefaults)
{
    GERasterizer plain(UString("Plain"));
    EXPECT_STREQ(plain.GetName().GetText(), "Plain");
    EXPECT_FALSE(plain.GetIsActive());
    EXPECT_EQ(plain.GetScreenCount(), 0u);
    EXPECT_EQ(plain.mCullingMode, 2u);
    EXPECT_EQ(plain.mAmbientIntensity, 0.0f);
    EXPECT_EQ(plain.mAmbientColor.red + plain.mAmbientColor.green + plain.mAmbientColor.blue, 3.0f);
    EXPECT_EQ(plain.mEffectiveAmbientColor.blue, 1.0f);
    EXPECT_EQ(plain.mWaterAnimationSpeed + plain.mWaterWaveHeight + plain.mSeabedRippleHeight,
              0.0f);
    ASSERT_NE(plain.mDebugText, nullptr);
    EXPECT_EQ(plain.mDebugText->mFont, plain.mDebugFont);
    ASSERT_NE(plain.mDebugFont, nullptr);
    EXPECT_STREQ(plain.mDebugFont->mFaceName.GetText(), "Arial Bold");
    EXPECT_EQ(plain.mDebugFont->mSize, 9u);
    EXPECT_NE(plain.GetDrawingAccess(), nullptr);

    const GERScreenState* const state = mRasterizer.GetScreenState(1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->mScreen, mRasterizer.mScreens[1]);
    EXPECT_EQ(state->mFogColor.green, 1.0f);
    EXPECT_EQ(state->mFogType, 0u);
    EXPECT_EQ(state->mFogValue, 1.0f);
    EXPECT_EQ(state->mFogStart, 0.0f);
    EXPECT_EQ(state->mFogEnd, 1.0f);
    EXPECT_EQ(state->mFogScale, 1.0f);
    EXPECT_TRUE(state->mWaitForVSync);
    EXPECT_FALSE(state->mActive);
    EXPECT_FALSE(state->mTexturingOn);
    EXPECT_EQ(state->mPrimarySurface, nullptr);
    EXPECT_EQ(state->mTexture, nullptr);
    EXPECT_EQ(state->mWindow, nullptr);
    EXPECT_EQ(state->mTextureChanges, 0u);
}

TEST_F(GERasterizerTest, SettersStoreTheirValuesInTheNamedScreen)
{
    mRasterizer.SetZCompare(4, 1);
    mRasterizer.SetBlending(4, 5, 1);
    mRasterizer.SetAlphaTestingRefValue(0.25f, 1);
    mRasterizer.SetWaitForVSync(false, 1);
    mRasterizer.SetCulling(1);
    const GERScreenState& other = *mRasterizer.GetScreenState(0);
    const GERScreenState& named = *mRasterizer.GetScreenState(1);
    EXPECT_EQ(named.mZCompare, 4u);
    EXPECT_EQ(named.mBlendSource, 4u);
    EXPECT_EQ(named.mBlendDestination, 5u);
    EXPECT_EQ(named.mAlphaRefValue, 0.25f);
    EXPECT_FALSE(named.mWaitForVSync);
    EXPECT_EQ(other.mZCompare, 0u);
    EXPECT_TRUE(other.mWaitForVSync);
    EXPECT_EQ(mRasterizer.mCullingMode, 1u);
    // The recording keeps the order and the values.
    const std::vector<std::string> expected = {
        "SetZCompare", "SetBlending", "SetAlphaTestingRefValue", "SetWaitForVSync", "SetCulling"};
    mRasterizer.mCalls.erase(mRasterizer.mCalls.begin()); // ActivateRasterizer
    EXPECT_EQ(mRasterizer.Names(), expected);
    EXPECT_EQ(mRasterizer.Last("SetBlending").mValues, (std::vector<double>{4, 5}));
    EXPECT_EQ(mRasterizer.Last("SetBlending").mScreen, 1u);
}

TEST_F(GERasterizerTest, FogRangeStoresTheScaleAndAnEmptyRangeAnInfiniteOne)
{
    mRasterizer.SetFogRange(10.0f, 30.0f, 0);
    EXPECT_FLOAT_EQ(mRasterizer.GetScreenState(0)->mFogScale, 0.05f);
    mRasterizer.SetFogRange(5.0f, 5.0f, 0);
    EXPECT_TRUE(std::isinf(mRasterizer.GetScreenState(0)->mFogScale));
    EXPECT_EQ(mRasterizer.GetScreenState(0)->mFogStart, 5.0f);
}

TEST_F(GERasterizerTest, EffectiveAmbientColourIsColourTimesIntensityInEitherOrder)
{
    mRasterizer.SetAmbientColor(GEColor{0.5f, 1.0f, 0.25f}, 0);
    EXPECT_EQ(mRasterizer.mEffectiveAmbientColor.green, 0.0f);
    mRasterizer.SetAmbientIntensity(0.5f, 0);
    EXPECT_FLOAT_EQ(mRasterizer.mEffectiveAmbientColor.red, 0.25f);
    EXPECT_FLOAT_EQ(mRasterizer.mEffectiveAmbientColor.green, 0.5f);
    mRasterizer.SetAmbientColor(GEColor{1.0f, 0.0f, 1.0f}, 1);
    EXPECT_FLOAT_EQ(mRasterizer.mEffectiveAmbientColor.blue, 0.5f);
    EXPECT_EQ(mRasterizer.mAmbientColor.red, 1.0f);
}

TEST_F(GERasterizerTest, CurrentTextureHoldsOneReferenceAndCountsChanges)
{
    GEMemorySurface* const surface = GENewSurface(4, 4);
    GETexture* const texture = new GETexture(surface, nullptr);
    surface->Dereference();
    mRasterizer.SetTexture(texture, 0);
    mRasterizer.SetTexture(texture, 0);
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    EXPECT_TRUE(mRasterizer.GetScreenState(0)->mTexturingOn);
    EXPECT_EQ(mRasterizer.GetScreenState(0)->mTextureChanges, 1u);
    mRasterizer.SetTexture(nullptr, 0);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    EXPECT_FALSE(mRasterizer.GetScreenState(0)->mTexturingOn);
    EXPECT_EQ(mRasterizer.GetScreenState(0)->mTextureChanges, 2u);
    // A texture still current when the screens are released is let go with them.
    mRasterizer.SetTexture(texture, 1);
    EXPECT_EQ(mRasterizer.Deactivate(), keseOK);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    texture->Dereference();
}

TEST_F(GERasterizerTest, ActivateAgainKeepsOneStatePerScreenAndDeactivateDropsThem)
{
    GERecordingRasterizer other;
    ASSERT_EQ(other.Activate(), keseOK);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, &other);
    ASSERT_EQ(mRasterizer.Activate(), keseOK);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, &mRasterizer);
    EXPECT_EQ(mRasterizer.GetScreenCount(), 2u);
    EXPECT_EQ(mRasterizer.Count("ActivateRasterizer"), 1u);

    EXPECT_EQ(mRasterizer.Deactivate(), keseOK);
    EXPECT_FALSE(mRasterizer.GetIsActive());
    EXPECT_EQ(mRasterizer.GetScreenCount(), 0u);
    EXPECT_EQ(mRasterizer.GetScreen(0), nullptr);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, nullptr);
    ASSERT_EQ(mRasterizer.Activate(), keseOK);
    EXPECT_EQ(mRasterizer.GetScreenCount(), 2u);
}

TEST_F(GERasterizerTest, FailedActivationLeavesNoActiveRasterizer)
{
    GERecordingRasterizer dead;
    dead.mActivateResult = keseFailed;
    EXPECT_EQ(dead.Activate(), keseFailed);
    EXPECT_FALSE(dead.GetIsActive());
    EXPECT_EQ(dead.GetScreenCount(), 0u);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, &mRasterizer);
}

TEST_F(GERasterizerTest, ActivatedScreenHoldsItsSurfacesUntilDeactivated)
{
    GEWindow window(nullptr, 0, 0, 320, 200);
    ASSERT_EQ(mRasterizer.ActivateScreen(1, nullptr, &window, 1, true, 16), keseOK);
    GESurface* const render = mRasterizer.GetRenderSurface(1);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->GetWidth(), 320u);
    EXPECT_NE(mRasterizer.GetPrimarySurface(1), render);
    EXPECT_TRUE(mRasterizer.GetScreenState(1)->mActive);
    EXPECT_EQ(mRasterizer.GetScreenState(1)->mWindow, &window);
    EXPECT_EQ(mRasterizer.GetScreenState(1)->mRenderTarget, render);
    EXPECT_EQ(mRasterizer.GetRenderSurface(0), nullptr);
    render->Reference();
    EXPECT_EQ(render->GetReferenceCount(), 3); // render surface, render target, this test
    mRasterizer.Deactivate();
    EXPECT_EQ(render->GetReferenceCount(), 1);
    render->Dereference();
}

TEST_F(GERasterizerTest, DrawsAreRecordedWithTheRequestsGeometryAndSlotTextures)
{
    GEMemorySurface* const surface = GENewSurface(16, 8);
    GETexture* const texture = new GETexture(surface, nullptr);
    surface->Dereference();
    GEBitmap* const bitmap = new GEBitmap();
    bitmap->mLocation = GE2DPoint(2.0f, 3.0f);
    bitmap->SetTexture(texture, 1);
    GELine lines[2];
    lines[1].SetTexture(texture, 1);
    GEPoint point(GE2DPoint(4.0f, 5.0f), GEColor{0.0f, 1.0f, 0.0f}, 0.5f);
    GERhombus rhombus;
    rhombus.mBounds = GERectangle::FromEdges(1, 2, 3, 4);
    rhombus.ComputeRotation();
    GEText text(16, mRasterizer.mDebugFont);
    text.mText = "Hello";
    text.mAlignment = kGETextCentred;

    mRasterizer.ClearCalls();
    mRasterizer.Begin2DBatch(1);
    mRasterizer.Draw(bitmap, 1);
    mRasterizer.Draw(lines, 2, 1);
    mRasterizer.Draw(&point, 1, 1);
    mRasterizer.Draw(&rhombus, 1);
    mRasterizer.Draw(&text, GERectangle::FromEdges(0, 0, 10, 10), nullptr);
    mRasterizer.End2DBatch(1);

    const std::vector<std::string> expected = {
        "Begin2DBatch",    "Draw(GEBitmap)",     "Draw(GELine)", "Draw(GEPoint)",
        "Draw(GERhombus)", "Draw(GEText, clip)", "End2DBatch"};
    EXPECT_EQ(mRasterizer.Names(), expected);
    const GERecordedCall& drawn = mRasterizer.Last("Draw(GEBitmap)");
    ASSERT_EQ(drawn.mVertices.size(), 4u);
    EXPECT_EQ(drawn.mVertices[3].mPoint.x, 17.5f);
    EXPECT_EQ(drawn.mVertices[3].mPoint.y, 10.5f);
    EXPECT_EQ(drawn.mTextures, (std::vector<const GETexture*>{texture}));
    const GERecordedCall& lineCall = mRasterizer.Last("Draw(GELine)");
    EXPECT_EQ(lineCall.mVertices.size(), 4u);
    EXPECT_EQ(lineCall.mTextures, (std::vector<const GETexture*>{nullptr, texture}));
    const GERecordedCall& pointCall = mRasterizer.Last("Draw(GEPoint)");
    ASSERT_EQ(pointCall.mVertices.size(), 1u);
    EXPECT_EQ(pointCall.mVertices[0].mPoint.y, 5.0f);
    EXPECT_EQ(pointCall.mVertices[0].mOpacity, 0.5f);
    const GERecordedCall& rhombusCall = mRasterizer.Last("Draw(GERhombus)");
    ASSERT_EQ(rhombusCall.mVertices.size(), 4u);
    EXPECT_EQ(rhombusCall.mVertices[1].mPoint.x, 3.0f);
    EXPECT_EQ(rhombusCall.mVertices[2].mPoint.y, 4.0f);
    const GERecordedCall& textCall = mRasterizer.Last("Draw(GEText, clip)");
    EXPECT_EQ(textCall.mText, "Hello");
    EXPECT_EQ(textCall.mAlignment, kGETextCentred);
    EXPECT_EQ(textCall.mFont, mRasterizer.mDebugFont);
    EXPECT_EQ(textCall.mRectangle.right, 10.0f);

    bitmap->Dereference();
    lines[1].SetTexture(nullptr, 1);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    texture->Dereference();
}

TEST_F(GERasterizerTest, ArraysOfTheKnownKindsAreMadeInMemory)
{
    GEVertexArray* const standard = mRasterizer.CreateVertexArray(kGEVertexStandard, 3);
    GEVertexArray* const colored = mRasterizer.CreateVertexArray(kGEVertexColored, 3);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(colored, nullptr);
    EXPECT_EQ(mRasterizer.CreateVertexArray(2, 3), nullptr);
    EXPECT_EQ(standard->GetSize(), 3u);
    EXPECT_EQ(colored->GetType(), kGEVertexColored);
    EXPECT_LT(standard->SizeOf(), colored->SizeOf());
    colored->SetVertex(GEColor{1, 0, 0}, GE3DPoint(1, 2, 3), GEVector(0, 1, 0),
                       GETextureCoordinate(0.5f, 0.25f), 0.75f, 2);
    standard->CopyFrom(*colored);
    GE3DPoint point;
    standard->GetPoint(point, 2);
    EXPECT_EQ(point.z, 3.0f);
    EXPECT_EQ(standard->GetOpacity(2), 0.75f);
    // An index outside the array reads zeros and writes nothing.
    standard->SetOpacity(1.0f, 3);
    EXPECT_EQ(standard->GetOpacity(3), 0.0f);

    GEPolygonArray* const polygons = mRasterizer.CreatePolygonArray(2);
    polygons->SetVertexIndices(1, 4, 5, 6);
    polygons->SetVertexIndex2(0, 9);
    EXPECT_EQ(polygons->GetSize(), 2u);
    EXPECT_EQ(polygons->GetVertexIndex3(1), 6u);
    EXPECT_EQ(polygons->GetVertexIndex2(0), 9u);
    EXPECT_EQ(polygons->GetVertexIndex1(2), 0u);
    EXPECT_EQ(mRasterizer.mVertexArrays.size(), 2u);
    ASSERT_EQ(mRasterizer.mPolygonArrays.size(), 1u);
    EXPECT_EQ(mRasterizer.mPolygonArrays[0].mCount, 2u);
    delete standard;
    delete colored;
    delete polygons;
}

TEST_F(GERasterizerTest, TexturesOutlivingTheirRasterizerDoNotCallIt)
{
    GETexture* texture = nullptr;
    {
        GERecordingRasterizer shortLived;
        ASSERT_EQ(shortLived.Activate(), keseOK);
        GEMemorySurface* const surface = GENewSurface(4, 4);
        texture = new GETexture(surface, nullptr);
        surface->Dereference();
        EXPECT_EQ(shortLived.Count("CreateTextureHandle"), 1u);
    }
    EXPECT_EQ(GETexture::sRasterizer, nullptr);
    texture->Dereference(); // would reach the destroyed rasterizer
}

// A screen that overrides only what every screen must have.
class BareScreen : public GEScreen
{
public:
    ESResult CreateSurface(GESurfaceDescription&, GESurface** surface) override
    {
        *surface = nullptr;
        return keseFailed;
    }
};

TEST(GEScreenTest, ScreenOfNoDisplayHasNoModesNoWindowAndCapturesNothing)
{
    BareScreen screen;
    EXPECT_EQ(screen.Capture(nullptr, true), keseOK);
    EXPECT_FALSE(screen.GetIsFullScreen());
    UString className("class");
    UString title("title");
    GEWindow earlier(nullptr, 0, 0, 1, 1);
    GEWindow* window = &earlier;
    EXPECT_EQ(
        screen.CreateAWindow(GE2DPoint(0.0f, 0.0f), 640, 480, className, title, window, 1, nullptr),
        keseFailed);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(screen.GetModeCount(), 0u);
    GEVideoMode mode;
    mode.mWidth = 5;
    EXPECT_EQ(screen.GetMode(0, mode), keseNotFound);
    EXPECT_EQ(mode.mWidth, 0u);
    EXPECT_EQ(screen.GetCurrentMode(mode), keseNotFound);
    EXPECT_EQ(screen.SetMode(0), keseNotFound);
    EXPECT_EQ(screen.GetDesktopRectangle().right, 0.0f);
    EXPECT_FALSE(screen.Get32BitDeviceSupport());
    EXPECT_FALSE(screen.Get32BitTextureSupport());
    EXPECT_TRUE(screen.GetAttachedToDesktop());
    EXPECT_FALSE(screen.GetSharesPrimary());
    EXPECT_EQ(screen.RestoreAllSurfaces(), keseOK);
    EXPECT_EQ(screen.Release(nullptr), keseOK);
    EXPECT_EQ(screen.mTextureManager, nullptr);
}

TEST(GERasterizerBaseTest, RasterizerWithoutADisplayDrawsNothingAndFindsNoScreen)
{
    GERasterizer plain(UString("Plain"));
    ASSERT_EQ(plain.Activate(), keseOK);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, &plain);
    EXPECT_EQ(plain.GetScreenCount(), 0u);
    EXPECT_EQ(plain.GetScreen(0), nullptr);
    EXPECT_EQ(plain.GetRenderSurface(0), nullptr);
    // State setters of a screen that is not there change nothing and do not fail.
    plain.SetFog(1, 3);
    plain.SetTexture(nullptr, 3);
    EXPECT_EQ(plain.ActivateScreen(0, nullptr, nullptr, 1, false, 16), keseFailed);
    unsigned long bytes = 7;
    EXPECT_EQ(plain.GetTotalVideoMemory(0, bytes), keseNotFound);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(plain.BeginScene(nullptr, 0), keseOK);
    EXPECT_EQ(plain.EndScene(0), keseOK);
    EXPECT_EQ(plain.ShowScene(0), keseOK);
    EXPECT_EQ(plain.CreateMovie(FSFileSpec(), 0), nullptr);
    EXPECT_FALSE(plain.GetCaps(1, 0));
    EXPECT_EQ(plain.Deactivate(), keseOK);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, nullptr);
}

} // namespace
