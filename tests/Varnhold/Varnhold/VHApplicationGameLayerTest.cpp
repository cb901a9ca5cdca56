#include <gtest/gtest.h>

#include "VHApplicationGameLayer.h"
#include "NESynchronousCommunications.h"
#include "VHGameOptions.h"
#include "VHPreferences.h"
#include "VHTechTree.h"
#include "VHWorld.h"

namespace {

// The model's questions reach the application once its game layer is installed.
TEST(VHApplicationGameLayerTest, TheInstalledLayerAnswersFromTheOptionsAndPreferences)
{
    VHInstallApplicationGameLayer();
    VHGameLayerHost& layer = VHGameLayer();
    EXPECT_EQ(layer.GetSaveGameMinorVersion(), 231u);

    const UWideString name = *gPlayerName;
    *gPlayerName = "Ansgar";
    EXPECT_EQ(layer.GetLocalPlayerName(), "Ansgar");
    *gPlayerName = name;

    *gDisplayWeatherEffects = true;
    EXPECT_TRUE(layer.WeatherEffectsOn());
    *gDisplayWeatherEffects = false;
    EXPECT_FALSE(layer.WeatherEffectsOn());

    // A mod raising the epoch choices from 14 to 16 keeps "random" and "the last epoch".
    VHGameOptions& current = *gGameOptions;
    const VHGameOptions kept = current;
    current.mStartingEpoch = 14;
    current.mEndingEpoch = 13;
    const long count = gEpochChoiceCount;
    gEpochChoiceCount = 16;
    layer.EpochChoicesChanged(14);
    EXPECT_EQ(current.mStartingEpoch, 16);
    EXPECT_EQ(current.mEndingEpoch, 15);
    gEpochChoiceCount = count;
    current = kept;
    VHSetGameLayerHost(nullptr);
}

// The layer answers from the program's state: a saved game being read, and whether the staged
// options (no world is playing here) allow buying a civilization.
TEST(VHApplicationGameLayerTest, TheInstalledLayerAnswersFromTheProgramsState)
{
    VHInstallApplicationGameLayer();
    VHGameLayerHost& layer = VHGameLayer();
    EXPECT_FALSE(layer.IsShuttingDown());
    gLoadingSavedGame = true;
    EXPECT_TRUE(layer.IsLoadingSavedGame());
    gLoadingSavedGame = false;
    EXPECT_FALSE(layer.IsLoadingSavedGame());

    VHGameOptions& current = *gGameOptions;
    const bool scenario = current.mScenarioGame;
    current.mScenarioGame = false;
    EXPECT_TRUE(layer.CanBuyCivilization());
    current.mScenarioGame = true;
    EXPECT_FALSE(layer.CanBuyCivilization());
    current.mScenarioGame = scenario;
    VHSetGameLayerHost(nullptr);
    EXPECT_FALSE(VHGameLayer().CanBuyCivilization());
}

// A deathmatch game is the starting-resources level 4 outside a scenario; without communications
// the game is no network game, has no network slot and cannot be paused as one.
TEST(VHApplicationGameLayerTest, TheInstalledLayerAnswersTheDeathmatchAndTheNetworkGame)
{
    VHInstallApplicationGameLayer();
    VHGameLayerHost& layer = VHGameLayer();
    VHGameOptions& current = *gGameOptions;
    const VHGameOptions kept = current;
    struct Case
    {
        uint64_t mResources;
        bool mScenario;
        bool mDeathmatch;
    };
    for (const Case& c : {Case{4, false, true}, Case{4, true, false}, Case{3, false, false}}) {
        current.mStartingResources = c.mResources;
        current.mScenarioGame = c.mScenario;
        EXPECT_EQ(layer.IsDeathmatch(), c.mDeathmatch) << c.mResources << " " << c.mScenario;
    }
    current = kept;
    ASSERT_EQ(gCommunications, nullptr);
    EXPECT_EQ(layer.GetGameMode(), 0);
    EXPECT_EQ(layer.GetOwnNetworkSlot(), 255);
    EXPECT_FALSE(layer.CanPauseNetworkGame());
    EXPECT_FALSE(layer.IsServerPaused());
    layer.PauseServer();
    VHSetGameLayerHost(nullptr);
}

} // namespace
