// The game media on the synthetic data root: loaded by the start-up, released by the interface
// loop's unload step in their loading order (the status box's icons, the mini-map's pictures,
// plane models, the units layer, the sky, the shadow square), loaded again by the pre-loading
// thread's first step, and each step harmless twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEBitmap.h"
#include "GETexture.h"
#include "VHApplicationInterfaceServices.h"
#include "VHDataPreLoadingHost.h"
#include "VHDemoTextures.h"
#include "VHGameMedia.h"
#include "VHGraphics.h"
#include "VHModOverridables.h"
#include "VHRenderObjects.h"
#include "VHStartupTestSupport.h"
#include "VHUIFMGStatusBox.h"
#include "VHUIMiniMap.h"

namespace {

using VHStartupTestSupport::VHStartupTest;

// What the icons' and the sky's steps find already made or released by the steps around them.
std::vector<std::string> sSkySteps;

std::string Made()
{
    std::string made;
    made += VHUIFMGStatusBox::IconsLoaded() ? "icons " : "- ";
    made += VHUIMiniMap::GetFlareBitmap() != nullptr ? "minimap " : "- ";
    made += gEffect2DModel != nullptr ? "planes " : "- ";
    made += sBGBar != nullptr ? "units " : "- ";
    made += sSkyModel != nullptr ? "sky " : "- ";
    made += sShadowModel != nullptr ? "shadow" : "-";
    return made;
}

void Default(const char* slot)
{
    gVHModOverridables.Find(slot)->mDefault();
}

void RecordingCreateSky()
{
    sSkySteps.push_back("create sky: " + Made());
    VHROTerrain::CreateSkyModelBody();
}

void RecordingReleaseSky()
{
    sSkySteps.push_back("release sky: " + Made());
    VHROTerrain::ReleaseSkyModelsBody();
}

void RecordingLoadIcons()
{
    sSkySteps.push_back("load icons: " + Made());
    Default("VHUIFMGStatusBox::LoadIcons");
}

void RecordingUnloadIcons()
{
    sSkySteps.push_back("unload icons: " + Made());
    Default("VHUIFMGStatusBox::UnloadIcons");
}

// The corners of an icon's texture coordinates, (u0, v0) and (u1, v1).
std::vector<float> IconCorners(const unsigned long cell)
{
    GEBitmap* const icon = VHUIFMGStatusBox::GetIcon(cell);
    if (icon == nullptr)
        return {};
    GETextureCoordinate t[4];
    icon->GetTextureCoordinatesPerVertex(t[0], t[1], t[2], t[3]);
    return {t[0].u, t[0].v, t[3].u, t[3].v};
}

class VHGameMediaTest : public VHStartupTest
{
protected:
    void SetUp() override
    {
        VHStartupTest::SetUp();
        for (const auto& [name, bytes] : VHDemoRoot::GameMediaTextures())
            mRoot.WriteData(name, bytes);
    }
    void TearDown() override
    {
        gVHModOverridables.RestoreDefaults();
        sSkySteps.clear();
        VHStartupTest::TearDown();
    }
};

TEST_F(VHGameMediaTest, TheUnloadStepReleasesTheMediaInTheirLoadingOrderAndTheLoadMakesThemAgain)
{
    StartUp();
    ASSERT_TRUE(VHGameMediaLoaded());
    EXPECT_EQ(Made(), "icons minimap planes units sky shadow");
    ASSERT_TRUE(gVHModOverridables.Replace("VHROTerrain::CreateSkyModel",
                                           reinterpret_cast<VHModFunction>(&RecordingCreateSky)));
    ASSERT_TRUE(gVHModOverridables.Replace("VHROTerrain::ReleaseSkyModels",
                                           reinterpret_cast<VHModFunction>(&RecordingReleaseSky)));
    ASSERT_TRUE(gVHModOverridables.Replace("VHUIFMGStatusBox::LoadIcons",
                                           reinterpret_cast<VHModFunction>(&RecordingLoadIcons)));
    ASSERT_TRUE(gVHModOverridables.Replace("VHUIFMGStatusBox::UnloadIcons",
                                           reinterpret_cast<VHModFunction>(&RecordingUnloadIcons)));

    // The interface loop's step, as a transition takes it.
    VHApplicationInterfaceServices services;
    services.UnloadGameMedia();
    EXPECT_FALSE(VHGameMediaLoaded());
    EXPECT_EQ(Made(), "- - - - - -");
    EXPECT_EQ(sSelectionTexture, nullptr);
    EXPECT_EQ(VHUIFMGStatusBox::GetIcon(0), nullptr);
    EXPECT_EQ(VHUIMiniMap::GetMapBitmap(), nullptr);
    EXPECT_EQ(VHUIMiniMap::GetWorldBitmap(), nullptr);
    services.UnloadGameMedia();

    // The next game's load on the pre-loading thread.
    VHDataPreLoadingGetHost().LoadGameMedia();
    EXPECT_TRUE(VHGameMediaLoaded());
    EXPECT_EQ(Made(), "icons minimap planes units sky shadow");
    VHDataPreLoadingGetHost().LoadGameMedia();

    const std::vector<std::string> expected = {
        "unload icons: icons minimap planes units sky shadow", "release sky: - - - - sky shadow",
        "load icons: - - - - - -", "create sky: icons minimap planes units - -"};
    EXPECT_EQ(sSkySteps, expected);
}

// Before the pre-loading thread clears the running world for another game, the program's
// loading host stops the frames and waits until the graphics thread has taken the pause (the
// interface's own pause ends once it has posted the load), so that no frame draws the map while
// it is deleted, and releases the scene; after the new game's start the frames run again, but
// only when they ran before.
TEST_F(VHGameMediaTest, AGameLoadClearsTheWorldOnlyWhileNoFrameIsDrawnAndTheFramesRunAgainAfter)
{
    StartUp();
    ASSERT_NE(gGraphics, nullptr);
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    gGraphics->PostResume();
    gGraphics->PostMessage50AAndWait();
    ASSERT_FALSE(gGraphics->IsPaused());
    const unsigned long releases = gGraphics->GetSceneReleases();
    host.ReleaseSceneAndWait();
    EXPECT_TRUE(gGraphics->IsPaused());
    EXPECT_EQ(gGraphics->GetSceneReleases(), releases + 1);
    host.ResumeGraphics();
    gGraphics->PostMessage50AAndWait();
    EXPECT_FALSE(gGraphics->IsPaused());

    // The interface's pause and resume around the load's post, the resume not yet taken.
    gGraphics->PostPause();
    gGraphics->PostResume();
    host.ReleaseSceneAndWait();
    EXPECT_TRUE(gGraphics->IsPaused());
    host.ResumeGraphics();
    gGraphics->PostMessage50AAndWait();
    EXPECT_FALSE(gGraphics->IsPaused());

    // Frames paused by someone else stay paused.
    gGraphics->PostPause();
    gGraphics->PostMessage50AAndWait();
    host.ReleaseSceneAndWait();
    host.ResumeGraphics();
    gGraphics->PostMessage50AAndWait();
    EXPECT_TRUE(gGraphics->IsPaused());
}

// The icons are cut from the data root's three atlas textures, each icon at its place of the
// 80-pixel grid of its texture with its own size; the mini-map's flare gets its texture and its
// stage modes, the map and world pictures wait for a mini-map.
TEST_F(VHGameMediaTest, TheIconsAreCutFromTheirAtlasPlacesAndTheFlareHasItsTexture)
{
    StartUp();
    ASSERT_TRUE(VHUIFMGStatusBox::IconsLoaded());
    for (unsigned long cell = 0; cell < 48; ++cell)
        EXPECT_NE(VHUIFMGStatusBox::GetIcon(cell), nullptr) << cell;
    EXPECT_EQ(VHUIFMGStatusBox::GetIcon(48), nullptr);

    struct Case
    {
        unsigned long mCell;
        // The atlas texture's size and the icon's place and size in it.
        float mTextureWidth, mTextureHeight;
        float mLeft, mTop, mWidth, mHeight;
    };
    const Case cases[] = {
        {0, 480, 400, 0, 0, 80, 80},      // attack, the first texture's first place
        {16, 480, 400, 320, 160, 35, 17}, // missile armour's face
        {23, 480, 400, 400, 240, 35, 17},
        {38, 480, 400, 0, 320, 22, 17}, // after cell 23 on the first texture
        {41, 480, 400, 240, 320, 22, 17},
        {24, 400, 160, 0, 0, 63, 63},    // the hit-point bar's icon, the second texture
        {42, 400, 160, 320, 0, 80, 80},  // flight time, after the four bar icons
        {47, 400, 160, 320, 80, 80, 80}, // transport's pressed face, the last place used
        {28, 400, 160, 0, 0, 80, 80},    // carried resources, the third texture
        {37, 400, 160, 320, 80, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mCell);
        GEBitmap* const icon = VHUIFMGStatusBox::GetIcon(c.mCell);
        ASSERT_NE(icon, nullptr);
        GETexture* const texture = icon->GetTexture(gScreenIndex);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), static_cast<unsigned long>(c.mTextureWidth));
        EXPECT_EQ(texture->GetHeight(), static_cast<unsigned long>(c.mTextureHeight));
        const std::vector<float> expected = {c.mLeft / c.mTextureWidth, c.mTop / c.mTextureHeight,
                                             (c.mLeft + c.mWidth) / c.mTextureWidth,
                                             (c.mTop + c.mHeight) / c.mTextureHeight};
        EXPECT_EQ(IconCorners(c.mCell), expected);
        EXPECT_EQ(icon->mWidth, c.mWidth);
        EXPECT_EQ(icon->mHeight, c.mHeight);
    }
    // The icons share their textures: one texture for every icon of an atlas.
    EXPECT_EQ(VHUIFMGStatusBox::GetIcon(0)->GetTexture(gScreenIndex),
              VHUIFMGStatusBox::GetIcon(41)->GetTexture(gScreenIndex));
    EXPECT_NE(VHUIFMGStatusBox::GetIcon(24)->GetTexture(gScreenIndex),
              VHUIFMGStatusBox::GetIcon(28)->GetTexture(gScreenIndex));

    GEBitmap* const flare = VHUIMiniMap::GetFlareBitmap();
    ASSERT_NE(flare, nullptr);
    GETexture* const texture = flare->GetTexture(gScreenIndex);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mAlphaMode, 2u);
    EXPECT_EQ(texture->mColorMode, 2u);
    EXPECT_EQ(texture->mMinFilterMode, 1u);
    EXPECT_EQ(texture->mMagFilterMode, 1u);
    EXPECT_EQ(texture->mMipFilterMode, 1u);
    EXPECT_EQ(texture->mAddressingMode, 2u);
    ASSERT_NE(VHUIMiniMap::GetMapBitmap(), nullptr);
    EXPECT_EQ(VHUIMiniMap::GetMapBitmap()->GetTexture(gScreenIndex), nullptr);
    EXPECT_NE(VHUIMiniMap::GetWorldBitmap(), nullptr);
}

} // namespace
