// Helpers of the computer-player tests: a simulation whose clock the test drives and whose
// random draws are scripted and recorded, behaviour rows the test fills (the game's table comes
// back at the end), and a world of computer and human players installed as gWorld.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "UWideString.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHWorld.h"

namespace VHCPTest {

class ScriptedSimulation : public VHSimulationHost
{
public:
    ScriptedSimulation() { VHSetSimulationHost(this); }
    ~ScriptedSimulation() override { VHSetSimulationHost(nullptr); }
    unsigned long GetGameTime() override { return mTime; }
    // The next scripted answer (the low bound when none is left); every draw's bounds are kept.
    long GetRandom(long low, long high) override
    {
        mDraws.push_back({low, high});
        if (mAnswers.empty())
            return low;
        const long answer = mAnswers.front();
        mAnswers.pop_front();
        return answer;
    }

    unsigned long mTime = 0;
    std::deque<long> mAnswers;
    std::vector<std::pair<long, long>> mDraws;
};

// The behaviour rows for a test: all zero until the test sets them.
class Behaviors
{
public:
    Behaviors()
    {
        std::memcpy(mSaved, gCPBehaviors, sizeof mSaved);
        std::memset(gCPBehaviors, 0, sizeof mSaved);
    }
    ~Behaviors() { std::memcpy(gCPBehaviors, mSaved, sizeof mSaved); }
    Behaviors(const Behaviors&) = delete;
    Behaviors& operator=(const Behaviors&) = delete;
    static void Set(unsigned long row, int32_t i1, int32_t i2, float f)
    {
        gCPBehaviors[row].mIndex = static_cast<int32_t>(row);
        gCPBehaviors[row].mIntValue1 = i1;
        gCPBehaviors[row].mIntValue2 = i2;
        gCPBehaviors[row].mFloatValue = f;
    }

private:
    VHDTRecords::VHCPBehavior mSaved[kVHCPBehaviorCount];
};

class HumanPlayer : public VHPlayer
{
public:
    HumanPlayer(unsigned long number) : VHPlayer(UWideString("Human"), number) {}
    bool IsHuman() const override { return true; }
};

// A world installed as gWorld: nature in slot 0, then one player per letter of `slots`
// ('c' a computer player, 'h' a human), each an enemy of the others.
class World
{
public:
    explicit World(const std::string& slots, long difficulty = 1)
    {
        gWorld = &mWorld;
        mWorld.mGameOptions.mDifficultyLevel = difficulty;
        mWorld.SetPlayer(0, new VHPlayer(UWideString("Nature"), 0));
        for (size_t i = 0; i < slots.size(); ++i) {
            const unsigned long slot = static_cast<unsigned long>(i + 1);
            VHPlayer* const player =
                slots[i] == 'c'
                    ? static_cast<VHPlayer*>(new VHComputerPlayer(UWideString("Computer"), slot))
                    : new HumanPlayer(slot);
            mWorld.SetPlayer(static_cast<long>(slot), player);
        }
        mWorld.SetNumPlayers(static_cast<unsigned long>(slots.size() + 1));
    }
    ~World() { gWorld = nullptr; }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    VHComputerPlayer* Computer(long slot) const
    {
        return dynamic_cast<VHComputerPlayer*>(mWorld.GetPlayer(slot));
    }

    VHWorld mWorld;
};

// The unit manager's orders replaced by these, each under its class's epoch (a class of no epoch
// under the first), as a saved block or a running game would hold them.
inline void PutOrders(VHCPUnitManager& units, const std::vector<VHCPUMRequest>& orders)
{
    for (std::deque<VHCPUMRequest>& epoch : units.mRequests)
        epoch.clear();
    for (const VHCPUMRequest& order : orders) {
        const long epoch = VHCPUnitManager::EpochOfClass(static_cast<long>(order.mUnitType));
        units.mRequests[static_cast<size_t>(epoch >= 0 ? epoch : 0)].push_back(order);
    }
}

} // namespace VHCPTest
