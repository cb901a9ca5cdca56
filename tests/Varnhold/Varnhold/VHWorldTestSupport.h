// Helpers of the world tests: recording game-layer and presentation seams, a simulation with a
// driven clock, players whose humanity and media calls are recorded, and a world installed as
// gWorld with players in chosen slots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "VHGameLayerHost.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace VHWorldTest {

class RecordingGame : public VHGameLayerHost
{
public:
    RecordingGame() { VHSetGameLayerHost(this); }
    ~RecordingGame() override { VHSetGameLayerHost(nullptr); }
    bool IsShuttingDown() override { return mShuttingDown; }
    bool IsEditorOpen() override { return mEditorOpen; }
    void ClearEditorSelection() override { mCalls.push_back("editor selection"); }
    void ShowSinglePlayerScreen() override { mCalls.push_back("single player"); }
    bool CanPauseNetworkGame() override { return mHosting; }
    bool IsServerPaused() override { return mPaused; }
    void PauseServer() override { mPaused = true; }
    void UnpauseServer() override { mPaused = false; }
    void TakeOwnSlot(unsigned long slot) override { mOwnSlots.push_back(slot); }
    void ClearModValues() override { mCalls.push_back("mods"); }

    bool mShuttingDown = false;
    bool mEditorOpen = false;
    bool mHosting = false;
    bool mPaused = false;
    std::vector<unsigned long> mOwnSlots;
    std::vector<std::string> mCalls;
};

class RecordingPresentation : public VHPresentationHost
{
public:
    RecordingPresentation() { VHSetPresentationHost(this); }
    ~RecordingPresentation() override { VHSetPresentationHost(nullptr); }
    void ShowPause(bool shown) override { mCalls.push_back(shown ? "pause" : "resume"); }
    void ResetPicker() override { mCalls.push_back("picker"); }
    void UpdateBackgroundMedia() override { mCalls.push_back("background"); }
    void LoadGraphicEffect(long id) override { mEffects.push_back(id); }
    void UnloadGraphicEffect(long id) override { mEffects.push_back(-id); }
    void LoadSoundObject(long id) override { mSounds.push_back(id); }
    void UnloadSoundObject(long id) override { mSounds.push_back(-id); }
    void ReleaseLightGlowModel() override { mCalls.push_back("light glow"); }
    void StopAllSounds() override { mCalls.push_back("stop sounds"); }
    void CameraChanged(const GETransformation& camera) override { mCameras.push_back(camera); }

    std::vector<std::string> mCalls;
    std::vector<long> mEffects;
    std::vector<long> mSounds;
    std::vector<GETransformation> mCameras;
};

class DrivenClock : public VHSimulationHost
{
public:
    DrivenClock() { VHSetSimulationHost(this); }
    ~DrivenClock() override { VHSetSimulationHost(nullptr); }
    unsigned long GetGameTime() override { return mTime; }
    void UpdateTiming() override { ++mTimings; }
    void DestroyAllCalamities() override { ++mCalamityClears; }

    unsigned long mTime = 0;
    long mTimings = 0;
    long mCalamityClears = 0;
};

// A player whose media calls are recorded (positive: loaded, negative: unloaded).
class GamePlayer : public VHPlayer
{
public:
    GamePlayer(const char* name, unsigned long number, bool human = false)
        : VHPlayer(UWideString(name), number), mHuman(human)
    {}
    bool IsHuman() const override { return mHuman; }
    void SetUnitClassMedia(long type, long) override { mMedia.push_back(type); }
    void UnloadUnitClassMedia(long type) override { mMedia.push_back(-type); }
    void RefreshTerrainVisibility() override { ++mRefreshes; }
    void UnselectAllUnits() override { mSelectionCalls.push_back("unselect"); }
    void CopySelectionToLocal() override { mSelectionCalls.push_back("copy"); }
    // An ally's flare: the sender and the tile, as a computer player hears of them.
    void FlareReceived(VHPlayer* sender, const U2DPoint<long>& tile) override
    {
        mFlares.push_back({sender, tile});
    }

    bool mHuman;
    std::vector<long> mMedia;
    long mRefreshes = 0;
    std::vector<std::string> mSelectionCalls;
    std::vector<std::pair<VHPlayer*, U2DPoint<long>>> mFlares;
};

// A world installed as gWorld with the world's own player in slot 0 and `players` game players
// in slots 1 up, each hostile to the others, with network slots 10, 11, ...
class GameWorld
{
public:
    explicit GameWorld(unsigned long players)
    {
        gWorld = &mWorld;
        mWorld.SetPlayer(0, new GamePlayer("World", 0));
        for (unsigned long i = 1; i <= players; ++i) {
            GamePlayer* const player =
                new GamePlayer(("Player " + std::to_string(i)).c_str(), i, true);
            player->mNetworkSlot = static_cast<uint8_t>(9 + i);
            mWorld.SetPlayer(static_cast<long>(i), player);
        }
        mWorld.SetNumPlayers(players + 1);
    }
    ~GameWorld() { gWorld = nullptr; }
    GamePlayer* Player(long slot) const { return static_cast<GamePlayer*>(mWorld.GetPlayer(slot)); }
    // Both players take the stance toward each other (no teams are touched).
    void SetMutualStance(long a, long b, long stance)
    {
        Player(a)->mDiplomaticStance[b] = stance;
        Player(b)->mDiplomaticStance[a] = stance;
    }
    // The teams as lists of slots.
    std::vector<std::vector<uint64_t>> Teams() const
    {
        std::vector<std::vector<uint64_t>> teams;
        for (const VHTeam& team : mWorld.mTeams)
            teams.push_back(team.mPlayers);
        return teams;
    }

    VHWorld mWorld;
};

} // namespace VHWorldTest
