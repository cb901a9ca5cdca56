#include <gtest/gtest.h>

#include "VHApplicationGameLayer.h"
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

} // namespace
