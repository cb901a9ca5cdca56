// The saved turn counters of a hosted game: the host's count of physics ticks sent goes into the
// file as it stood, and a loaded host goes on from the ticks its loaded simulation has taken.
#include <gtest/gtest.h>

#include <memory>

#include "FSMemoryFile.h"
#include "NETestPeers.h"
#include "VHPMultiplayerHelper.h"
#include "VHPhysicsTestSupport.h"
#include "VHServer.h"
#include "VHSessionTestSupport.h"

namespace {

unsigned int LastWord(const FSMemoryFile& file)
{
    const unsigned char* const end = file.GetData() + file.GetDataLength();
    return static_cast<unsigned int>(end[-4]) | static_cast<unsigned int>(end[-3]) << 8 |
           static_cast<unsigned int>(end[-2]) << 16 | static_cast<unsigned int>(end[-1]) << 24;
}

// A save is served between turns: the host has sent the next turn (ticks 63 to 69) while the
// simulation has taken the turns up to tick 63 only. That turn is not in the file; a loaded host
// that counted it as sent would wait a turn ahead of its simulation for good.
TEST(VHPMultiplayerHelperTest, ALoadedHostGoesOnFromTheTicksItsSimulationTook)
{
    std::string reason;
    if (!NEEnterPrivateNetwork(reason))
        GTEST_SKIP() << reason;
    ASSERT_TRUE(VHSessionTest::StartEngine());
    VHPhysicsTest::RecordingPhysics physics;
    auto server = std::make_unique<VHServer>(UWideString("Test Game"), 0, 0, 0, true, false);
    ASSERT_TRUE(server->mPublished);
    gPhysics = &physics;
    gCommunications = server.get();

    physics.mPhysicsTickTotal = 63;
    physics.mTicksExecuted = 63;
    server->mPhysicsTicksIssued = 70;
    VHPMultiplayerHelper helper;
    FSMemoryFile file(4096, true, 1);
    ASSERT_EQ(helper.Save(0, 231, file), keseOK);
    EXPECT_EQ(LastWord(file), 70u) << "the file keeps the count the host had sent";

    physics.mPhysicsTickTotal = 0;
    physics.mTicksExecuted = 0;
    server->mPhysicsTicksIssued = 500;
    file.SetPosition(0, 0, false);
    ASSERT_EQ(helper.Load(0, 231, file), keseOK);
    EXPECT_EQ(physics.mTicksExecuted, 63u);
    EXPECT_EQ(physics.mPhysicsTickTotal, 63u);
    EXPECT_EQ(server->mPhysicsTicksIssued.load(), 63u);

    gCommunications = nullptr;
    gPhysics = nullptr;
}

} // namespace
