// The pause key: nothing before the first communication turn or on a client; the host pauses
// on the first press and resumes on the second, through the game layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAUserPauseGame.h"
#include "VHGameLayerHost.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"

namespace {

class PausingGameLayer : public VHGameLayerHost
{
public:
    PausingGameLayer() { VHSetGameLayerHost(this); }
    ~PausingGameLayer() override { VHSetGameLayerHost(nullptr); }
    bool CanPauseNetworkGame() override { return true; }
    bool IsServerPaused() override { return mPaused; }
    void PauseServer() override
    {
        mPaused = true;
        mSteps.push_back("pause");
    }
    void UnpauseServer() override
    {
        mPaused = false;
        mSteps.push_back("resume");
    }
    bool mPaused = false;
    std::vector<std::string> mSteps;
};

TEST(VHAUserPauseGameTest, OnlyTheHostOfARunningGamePausesAndResumes)
{
    VHOrderTest::OrderWorld world;
    PausingGameLayer layer;
    VHMapViewTest::RecordingCommunications comms;
    VHAUserPauseGame* const pause = new VHAUserPauseGame();
    // Before the first turn.
    pause->Virtual4();
    EXPECT_TRUE(layer.mSteps.empty());
    comms.mCommunicationsTicksExecuted = 3;
    // A client.
    comms.mIsServer = false;
    pause->Virtual4();
    EXPECT_TRUE(layer.mSteps.empty());
    EXPECT_FALSE(world.mWorld.mWorld.mUserPaused);
    // The host, twice.
    comms.mIsServer = true;
    pause->Virtual4();
    EXPECT_TRUE(world.mWorld.mWorld.mUserPaused);
    pause->Virtual4();
    EXPECT_FALSE(world.mWorld.mWorld.mUserPaused);
    EXPECT_EQ(layer.mSteps, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(comms.mMessages.empty());
    pause->Dereference();
}

} // namespace
