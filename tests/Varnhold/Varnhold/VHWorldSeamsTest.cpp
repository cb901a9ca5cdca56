/*
 * Checks that the host accessors answer from a do-nothing default until a test installs a host,
 * and do so again once nullptr is installed. The installed hosts, the world pointer and the unit
 * class table are global, while the objects the tests put there live on the stack. Each test that
 * installs something therefore takes it out again before it ends.
 */
#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHDbTableHost.h"
#include "VHGameTableHost.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHScenarioHost.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

TEST(VHWorldSeamsTest, NullHostsAnswerNothingThere)
{
    VHSimulationHost& simulation = VHSimulation();
    EXPECT_EQ(simulation.GetGameTime(), 0u);
    EXPECT_EQ(simulation.GetTickLength(), 0u);
    // The long arguments pick the integer overload. The default answers with the low bound, 3 out
    // of 3 to 9, so the result can be compared exactly.
    EXPECT_EQ(simulation.GetRandom(3L, 9L), 3);
    EXPECT_FLOAT_EQ(simulation.GetRandom(0.5f, 2.0f), 0.5f);
    EXPECT_EQ(simulation.GetUnitSwapKind(nullptr), 0);
    EXPECT_EQ(simulation.CreatePatrolGroup(true), nullptr);
    // The null simulation's own generator starts at the standard seed.
    EXPECT_EQ(simulation.GetGenerator().mMultiplier, kURandomStandard.mMultiplier);
    // Two null entries go in so that an empty list proves the host cleared it; a list that began
    // empty would prove nothing.
    std::vector<VHSMArea*> areas(2, nullptr);
    VHScenario().GetScenarioAreas(areas);
    EXPECT_TRUE(areas.empty());
    VHPresentation().PostInterfaceMessage(1060); // nothing to see
}

class ClockHost : public VHSimulationHost
{
public:
    unsigned long GetGameTime() override { return 1234; }
};

class CameraHost : public VHPresentationHost
{
public:
    void CameraChanged(const GETransformation& camera) override { mX = camera.m[0][3]; }
    float mX = 0.0f;
};

TEST(VHWorldSeamsTest, InstalledHostsAnswerUntilRemoved)
{
    ClockHost clock;
    VHSetSimulationHost(&clock);
    EXPECT_EQ(VHSimulation().GetGameTime(), 1234u);
    VHSetSimulationHost(nullptr);
    EXPECT_EQ(VHSimulation().GetGameTime(), 0u);

    CameraHost camera;
    VHSetPresentationHost(&camera);
    VHWorld world;
    GETransformation moved;
    moved.m[0][3] = 4.0f;
    world.SetCameraTransformation(moved);
    EXPECT_FLOAT_EQ(camera.mX, 4.0f);
    VHSetPresentationHost(nullptr);
}

class HumanPlayer : public VHPlayer
{
public:
    bool IsHuman() const override { return true; }
};

TEST(VHWorldSeamsTest, TheTableHostAnswersFromTheWorldSetsAndClasses)
{
    VHWorld world;
    world.SetPlayer(2, new HumanPlayer());
    world.SetPlayer(3, new VHPlayer());
    gWorld = &world;
    VHUnitClass archer;
    archer.mFamily = 1;
    // Index 2 holds the archer and matches the type added to the set below. Index 3 equals the
    // table size, so it is the first one that must answer nullptr.
    VHUnitClass* classes[3] = {nullptr, nullptr, &archer};
    gUnitClassTable = classes;
    gUnitClassTableSize = 3;
    VHUnitSet* const set = new VHUnitSet();
    set->AddUnitType(2);
    gUnitSetManager.mSets = {nullptr, set};

    // The host is built without arguments, so it has to find the world, the sets and the classes
    // through the globals filled above.
    VHGameTableHost host;
    VHDbSetTableHost(&host);
    VHDbTableHost& tables = VHDbTables();
    EXPECT_TRUE(tables.HasPlayer(2));
    EXPECT_TRUE(tables.IsHumanPlayer(2));
    EXPECT_TRUE(tables.HasPlayer(3));
    EXPECT_FALSE(tables.IsHumanPlayer(3));
    EXPECT_FALSE(tables.HasPlayer(4));
    EXPECT_TRUE(tables.HasUnitSet(1));
    EXPECT_FALSE(tables.HasUnitSet(0));
    EXPECT_TRUE(tables.UnitSetContains(1, 2));
    EXPECT_FALSE(tables.UnitSetContains(1, 1));
    EXPECT_EQ(tables.GetUnitClass(2), &archer);
    EXPECT_EQ(tables.GetUnitClass(3), nullptr);
    VHDbSetTableHost(nullptr);

    gUnitSetManager.Clear();
    gUnitClassTable = nullptr;
    gUnitClassTableSize = 0;
    gWorld = nullptr;
}

} // namespace
