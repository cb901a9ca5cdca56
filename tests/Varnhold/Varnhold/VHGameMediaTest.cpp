// The game media on the synthetic data root: loaded by the start-up, released by the interface
// loop's unload step in their loading order (plane models, the units layer, the sky, the shadow
// square), loaded again by the pre-loading thread's first step, and each step harmless twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHApplicationInterfaceServices.h"
#include "VHDataPreLoadingHost.h"
#include "VHGameMedia.h"
#include "VHModOverridables.h"
#include "VHRenderObjects.h"
#include "VHStartupTestSupport.h"

namespace {

using VHStartupTestSupport::VHStartupTest;

// What the sky's step finds already made or released by the steps around it.
std::vector<std::string> sSkySteps;

std::string Made()
{
    std::string made;
    made += gEffect2DModel != nullptr ? "planes " : "- ";
    made += sBGBar != nullptr ? "units " : "- ";
    made += sShadowModel != nullptr ? "shadow" : "-";
    return made;
}

void RecordingCreateSky()
{
    sSkySteps.push_back("create: " + Made());
    VHROTerrain::CreateSkyModelBody();
}

void RecordingReleaseSky()
{
    sSkySteps.push_back("release: " + Made());
    VHROTerrain::ReleaseSkyModelsBody();
}

class VHGameMediaTest : public VHStartupTest
{
protected:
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
    EXPECT_EQ(Made(), "planes units shadow");
    EXPECT_NE(sSkyModel, nullptr);
    ASSERT_TRUE(gVHModOverridables.Replace("VHROTerrain::CreateSkyModel",
                                           reinterpret_cast<VHModFunction>(&RecordingCreateSky)));
    ASSERT_TRUE(gVHModOverridables.Replace("VHROTerrain::ReleaseSkyModels",
                                           reinterpret_cast<VHModFunction>(&RecordingReleaseSky)));

    // The interface loop's step, as a transition takes it.
    VHApplicationInterfaceServices services;
    services.UnloadGameMedia();
    EXPECT_FALSE(VHGameMediaLoaded());
    EXPECT_EQ(Made(), "- - -");
    EXPECT_EQ(sSkyModel, nullptr);
    EXPECT_EQ(sSelectionTexture, nullptr);
    services.UnloadGameMedia();

    // The next game's load on the pre-loading thread.
    VHDataPreLoadingGetHost().LoadGameMedia();
    EXPECT_TRUE(VHGameMediaLoaded());
    EXPECT_EQ(Made(), "planes units shadow");
    EXPECT_NE(sSkyModel, nullptr);
    VHDataPreLoadingGetHost().LoadGameMedia();

    const std::vector<std::string> expected = {"release: - - shadow", "create: planes units -"};
    EXPECT_EQ(sSkySteps, expected);
}

} // namespace
