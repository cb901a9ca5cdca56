// The session's shared services that touch the simulation: the draw every machine makes when the
// host starts the game.
#include <gtest/gtest.h>

#include "VHSessionServices.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

// A loaded game's generator is already past the start's draw (the saved game made it when it
// first started): drawing again would put every loaded game one number ahead of the saved one.
TEST(VHSessionServicesTest, TheGameStartDrawIsMadeOnlyForAGameNotLoadedFromAFile)
{
    VHUnitTest::DrivenSimulation simulation;
    VHWorld world;
    gWorld = &world;
    struct Case
    {
        bool mFromFile;
        long mDraws;
    };
    const Case cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        world.mStartedFromFile = c.mFromFile;
        const long before = simulation.mDraws;
        VHDrawGameStartNumber();
        EXPECT_EQ(simulation.mDraws - before, c.mDraws) << "from a file: " << c.mFromFile;
    }
    gWorld = nullptr;
}

} // namespace
