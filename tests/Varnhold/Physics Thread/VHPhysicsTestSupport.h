// Helpers of the simulation tests: a simulation without a thread whose tick steps, local inputs
// and answers are recorded, and turns built by hand on its server-message queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NEEngineMessages.h"
#include "TSCriticalSection.h"
#include "VHPhysics.h"

namespace VHPhysicsTest {

// A simulation that a test drives itself, with no thread behind it. Its overrides are of two
// kinds: some record their name and then run the real step, the others stand in for the outside
// world, recording the call or answering from a member the test sets. A step moved from one kind
// to the other changes what the tests exercise.
class RecordingPhysics : public VHPhysics
{
public:
    // Running, as while a game is played: a drain then stops at the next turn's marker.
    RecordingPhysics() : VHPhysics(nullptr, nullptr, false)
    {
        mTimerWaitLimit = 0;
        mIsRunning = true;
    }
    // Sets the flag directly, without a start or pause message, for tests that need to begin
    // stopped.
    void SetRunning(bool running) { mIsRunning = running; }
    ~RecordingPhysics() override
    {
        // Gives back the references taken over in SendLocalInput, so a test may read the messages
        // in mSent only while this object lives.
        for (NEMessage* const message : mSent)
            message->Dereference();
    }

    // Each step records its name and does its work.
    void DrainInput() override
    {
        Step("drain input", [&] { VHPhysics::DrainInput(); });
    }
    void ServeLoadSaveRequests() override
    {
        Step("load and save requests", [&] { VHPhysics::ServeLoadSaveRequests(); });
    }
    void ReportStatistics() override
    {
        Step("statistics", [&] { VHPhysics::ReportStatistics(); });
    }
    void UpdateCivTimer() override
    {
        Step("civ timer", [&] { VHPhysics::UpdateCivTimer(); });
    }
    void UpdateWeather() override
    {
        Step("weather", [&] { VHPhysics::UpdateWeather(); });
    }
    void UpdateAreaEffectsClock() override
    {
        Step("area effects clock", [&] { VHPhysics::UpdateAreaEffectsClock(); });
    }
    void CheckShiftMode() override
    {
        Step("shift mode", [&] { VHPhysics::CheckShiftMode(); });
    }
    void UpdateUnits() override
    {
        Step("units", [&] { VHPhysics::UpdateUnits(); });
    }
    void CheckEndOfGame() override
    {
        Step("end of game", [&] { VHPhysics::CheckEndOfGame(); });
    }
    void UpdateTimingWindows() override
    {
        Step("timing windows", [&] { VHPhysics::UpdateTimingWindows(); });
    }
    void CheckCivBuilder() override
    {
        Step("civ builder", [&] { VHPhysics::CheckCivBuilder(); });
    }
    void AutoSaveTrigger() override
    {
        Step("autosave", [&] { VHPhysics::AutoSaveTrigger(); });
    }
    void ProcessUnitSwaps() override
    {
        Step("unit swaps", [&] { VHPhysics::ProcessUnitSwaps(); });
    }
    void EndGame(bool victorious) override
    {
        // Recorded before the real work and with the outcome in the name, so a test can tell a
        // victory from a defeat by the step list alone.
        mSteps.push_back(victorious ? "end game won" : "end game lost");
        VHPhysics::EndGame(victorious);
    }

    // No base call here: only the place of the step in the tick is recorded.
    void TestFixtureTick() override { mSteps.push_back("test fixture"); }
    void UpdateActiveUnits() override
    {
        Step("active units", [&] { VHPhysics::UpdateActiveUnits(); });
    }
    // When true, the tick records "mod player tick" where "civ timer" would otherwise stand.
    bool ModHandlesPlayerTick() override { return mModTick; }
    void ModAnnouncePlayerTick() override { mSteps.push_back("mod player tick"); }
    void UpdatePathManager() override { mSteps.push_back("path manager"); }
    void AreaEffectsTick(unsigned long time) override
    {
        // The time is part of the step's name, so a time of 250 is recorded as "area effects 250".
        mSteps.push_back("area effects " + std::to_string(time));
    }
    void UpdateEffects() override { mSteps.push_back("effects"); }
    void UpdateCalamities(float) override { mSteps.push_back("calamities"); }
    void UpdateComputerPlayers() override { mSteps.push_back("computer players"); }
    void UpdateScenario() override { mSteps.push_back("scenario"); }
    void FlushQueuedPlacements() override
    {
        Step("placements", [&] { VHPhysics::FlushQueuedPlacements(); });
    }
    void AddPendingUnits() override
    {
        Step("pending units", [&] { VHPhysics::AddPendingUnits(); });
    }
    void RemoveKilledUnits() override
    {
        Step("killed units", [&] { VHPhysics::RemoveKilledUnits(); });
    }
    void SetCivBuilderButtonBlinking(bool on) override
    {
        mSteps.push_back(on ? "blink" : "stop blinking");
    }
    bool LocalCivilizationHasPoints() override { return mHasPoints; }
    bool IsHost() override { return mHost; }
    bool IsRemovedFromGame() override { return mRemoved; }
    // Nothing is sent. The message is kept with the routing it was given, and its reference passes
    // to mSent.
    void SendLocalInput(NEMessage* message, uint8_t routing) override
    {
        message->mRouting = routing;
        mSent.push_back(message);
    }
    void AnswerChecksum(uint32_t checksum) override { mChecksums.push_back(checksum); }
    void AnswerLoadOrSave(long id) override { mAnswers.push_back(id); }
    bool GetShiftKeyState(bool& held) override
    {
        // The key state is written even when the result says there is no keyboard, so the two
        // members can be set independently.
        held = mShiftHeld;
        return mKeyboard;
    }
    void PauseServer() override { mSteps.push_back("pause server"); }
    // Stands still until the test changes it, which keeps checks on wall time repeatable.
    uint32_t GetWallTime() override { return mWallTime; }
    unsigned long GetAutoSaveInterval() override { return mAutoSaveInterval; }
    unsigned long GetAutoSaveCount() override { return mAutoSaveCount; }
    void SendAutoSave(const std::string& name) override { mAutoSaves.push_back(name); }
    void IdleWait() override {}

    // Steps from `from` on (recorded steps are kept).
    std::vector<std::string> StepsSince(std::size_t from) const
    {
        // `from` must not be greater than the number of recorded steps. With 4 steps recorded
        // before a call, StepsSince(4) gives just those the call added.
        return std::vector<std::string>(mSteps.begin() + static_cast<long>(from), mSteps.end());
    }
    // Ticks until the turn budget is spent (a drain included).
    void RunTick() { Tick(); }

    // Grows over all ticks; a test that wants the steps of one tick clears it first or uses
    // StepsSince.
    std::vector<std::string> mSteps;
    // Holds one reference to each message, released in the destructor.
    std::vector<NEMessage*> mSent;
    std::vector<uint32_t> mChecksums;
    std::vector<long> mAnswers;
    std::vector<std::string> mAutoSaves;
    // From here on, the answers the overrides give. They are read at the moment of the call, so a
    // test can change them between two ticks.
    bool mModTick = false;
    bool mHasPoints = false;
    // A simulation is the host and still in the game unless the test says otherwise.
    bool mHost = true;
    bool mRemoved = false;
    bool mKeyboard = true;
    bool mShiftHeld = false;
    uint32_t mWallTime = 0;
    unsigned long mAutoSaveInterval = 0;
    unsigned long mAutoSaveCount = 0;

private:
    template <class F>
    void Step(const char* name, F work)
    {
        // The name goes in before the work, so steps recorded by the work itself come after the
        // step that caused them. An end of the game found by "end of game", for example, is listed
        // behind it.
        mSteps.push_back(name);
        work();
    }
};

// Queues a turn marker of `ticks` ticks at `rate` per second with its inputs (their references
// go to the queue), as the communications object does.
inline void QueueTurn(VHPhysics& physics, uint8_t ticks, uint8_t rate,
                      const std::vector<NEMessage*>& inputs, uint8_t checksumRequest = 0,
                      uint8_t dump = 0)
{
    NEMPhysicsTick* const marker = new NEMPhysicsTick();
    marker->mSimulationTicks = ticks;
    marker->mTickRate = rate;
    // Taken from the list itself, so the marker's count matches the inputs queued after it.
    marker->mInputCount = static_cast<uint32_t>(inputs.size());
    marker->mChecksumRequest = checksumRequest;
    marker->mOutOfSynch = dump;
    // Held until the marker and all its inputs are queued, so no other user of the lock can put a
    // message between them.
    TSCriticalSectionLock lock(*physics.mServerMessageQueueLock);
    // The marker must go first, since a drain drops an input that has no marker before it.
    physics.QueueServerMessage(marker);
    for (NEMessage* const input : inputs)
        physics.QueueServerMessage(input);
}

} // namespace VHPhysicsTest
