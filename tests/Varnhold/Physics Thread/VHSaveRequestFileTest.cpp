// A save request served on a machine writes the running game into the saved-games folder under
// the name it carries, trims the autosaves when it is an autosave, and answers its request id
// in every case; a name that is not a bare saved-game name writes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <bit>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "VHGameState.h"
#include "VHGameStateLoader.h"
#include "VHMSessionMessages.h"
#include "VHPersistentTestSupport.h"
#include "VHPhysicsTestSupport.h"
#include "VHPreferences.h"
#include "VHSaveLoad.h"

namespace {

using VHPersistentTest::TestGame;

class VHSaveRequestFileTest : public ::testing::Test
{
protected:
    VHSaveRequestFileTest()
        : mVolume(gStartupVolume), mDirectory(gStartupDirectory), mKept(*gAutoSaveCount)
    {
        mFolder.MakeFolder("data/Saved Games");
        FSInitialize(mFolder.GameFolder());
        gLoadSaveErrorMessage = UWideString();
    }
    ~VHSaveRequestFileTest() override
    {
        *gAutoSaveCount = mKept;
        gGameState.Clear();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }
    bool Saved(const std::string& name)
    {
        return std::filesystem::exists(mFolder.Native("data/Saved Games/" + name));
    }

    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
    long mKept;
};

TEST_F(VHSaveRequestFileTest, ARequestSavesUnderItsNameAndAnswersItsId)
{
    TestGame game;
    VHMLoadOrSaveGame request(UWideString("Quick.vhs"), 55, 0, true, 17, 0);
    EXPECT_EQ(17, request.LoadOrSave());
    EXPECT_TRUE(Saved("Quick.vhs"));
    FSFileSpec file;
    ASSERT_EQ(OpenSaveFile(file, true, UString("Quick.vhs"), UString(gSavedGamesFolder)), keseOK);
    UWideString error;
    EXPECT_TRUE(VHValidateSaveGameFile(file, error)) << error.GetText();
}

TEST_F(VHSaveRequestFileTest, ARefusedNameWritesNothingButStillAnswers)
{
    TestGame game;
    for (const char* const name : {"..\\Escaped.vhs", "../Escaped.vhs", "Escaped.scn", "C:x.vhs"}) {
        VHMLoadOrSaveGame request(UWideString(name), 55, 0, true, 23, 0);
        EXPECT_EQ(23, request.LoadOrSave()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(mFolder.Native("data/Escaped.vhs")));
    EXPECT_FALSE(Saved("Escaped.scn"));
    EXPECT_EQ(gLoadSaveErrorMessage, "The file name was refused.");
}

TEST_F(VHSaveRequestFileTest, AnAutosaveTrimsTheAutosavesToTheNewest)
{
    TestGame game;
    const std::time_t start = 1700000000;
    for (int i = 0; i < 5; ++i) {
        const std::string name =
            "data/Saved Games/AutoSave 2020.01.0" + std::to_string(i + 1) + " - 10h.00m.00s.vhs";
        mFolder.WriteNative(name, std::vector<unsigned char>{1});
        struct timespec times[2] = {{start + i, 0}, {start + i, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, mFolder.Native(name).c_str(), times, 0), 0);
    }
    *gAutoSaveCount = 3;
    const std::string newest = "AutoSave 2030.01.01 - 10h.00m.00s.vhs";
    VHMLoadOrSaveGame request(UWideString(newest.c_str()), 55, 0, true, 5, 1);
    EXPECT_EQ(5, request.LoadOrSave());
    EXPECT_TRUE(Saved(newest));
    int left = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(mFolder.Native("data/Saved Games"))) {
        left += entry.path().filename().string().rfind("AutoSave", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(3, left);
    EXPECT_TRUE(Saved("AutoSave 2020.01.05 - 10h.00m.00s.vhs"));
    EXPECT_FALSE(Saved("AutoSave 2020.01.02 - 10h.00m.00s.vhs"));
}

// The host sends a save request to every machine between two turns; each machine gets it at its
// own moment of the turn before: before it began that turn or after some of its ticks. Each
// serves it after that turn's last tick, so the machines' files load to the same world, the one
// of the turn's end.
TEST_F(VHSaveRequestFileTest, ASaveAskedInATurnLoadsToTheTurnsEndWheneverAMachineGotIt)
{
    constexpr int kTicks = 3;
    // The time of day moves on with every tick (the day cycle runs): a file saved a tick early
    // or late holds another one.
    const auto timeOfDay = [](const VHWorld& world) {
        return std::bit_cast<uint32_t>(world.mTimeOfDay);
    };
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    uint32_t endChecksum = 0;
    std::vector<uint32_t> savedTimes;
    std::vector<uint32_t> loadedChecksums;
    // The ticks of the turn the machine has run when the request arrives.
    for (int arrival = 0; arrival <= kTicks; ++arrival) {
        TestGame game;
        game.mPhysics.mDayNightCycle = true;
        startTime = timeOfDay(game.mWorld);
        VHPhysicsTest::QueueTurn(game.mPhysics, kTicks, 4, {});
        for (int tick = 0; tick < arrival; ++tick) {
            game.mPhysics.RunTick();
        }
        const std::string name = "Machine " + std::to_string(arrival) + ".vhs";
        VHMLoadOrSaveGame* const request =
            new VHMLoadOrSaveGame(UWideString(name.c_str()), 55, 0, true, 9, 0);
        request->Execute();
        request->Dereference();
        // The next turn comes after the request, as the host sends them.
        VHPhysicsTest::QueueTurn(game.mPhysics, kTicks, 4, {});
        for (int tick = arrival; tick < kTicks; ++tick) {
            game.mPhysics.RunTick();
        }
        EXPECT_FALSE(Saved(name)) << "not before the turn's last tick: " << arrival;
        endTime = timeOfDay(game.mWorld);
        endChecksum = game.Checksum().GetTotalChecksum();
        // Served at the start of the next tick, before the next turn's first tick.
        game.mPhysics.RunTick();
        ASSERT_TRUE(Saved(name)) << arrival;
        EXPECT_EQ(game.mPhysics.mAnswers, std::vector<long>{9}) << arrival;

        std::ifstream in(mFolder.Native("data/Saved Games/" + name), std::ios::binary);
        const VHPersistentTest::Bytes file((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
        VHGameState state;
        VHGameStateLoader loader(&state);
        ASSERT_TRUE(loader.Load(*VHPersistentTest::MemoryOf(file))) << arrival;
        savedTimes.push_back(std::bit_cast<uint32_t>(state.mTimeOfDay));
        game.mWorld.Clear();
        ASSERT_EQ(game.mWorld.StartGame(&state, false), keseOK) << arrival;
        state.Reset();
        loadedChecksums.push_back(game.Checksum().GetTotalChecksum());
        state.Clear();
    }
    ASSERT_NE(startTime, endTime) << "the turn's ticks change the world";
    // Every machine saved the world of the turn's end.
    EXPECT_EQ(std::vector<uint32_t>(kTicks + 1, endTime), savedTimes);
    EXPECT_EQ(std::vector<uint32_t>(kTicks + 1, endChecksum), loadedChecksums);
}

} // namespace
