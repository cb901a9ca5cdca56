/*
 * Checks the sum that machines compare to notice that their simulations have drifted apart, and
 * the text dump that goes with it. PartsPhysics replaces the layers above the model with fixed
 * numbers and catches the dump in a string, so sums can be worked out by hand and the text
 * compared with a golden copy. The flag tests use real units and a real map and rebuild the
 * expected sum part by part. The last test lets the simulation write real files, in a folder of
 * its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPhysicsTestSupport.h"
#include "VHUnitTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHPhysicsTest::RecordingPhysics;

// The layers above the model answer with fixed parts: player 1 has two selected units and one
// active group, every player's air traffic sums to 1000 + its number, calamities to 50000 and the
// mods' properties to 7 (when asked to carry them). The dump goes to a memory text.
class PartsPhysics : public RecordingPhysics
{
public:
    // False leaves ids untouched, and the dump then has no selected-group block for that player,
    // as for players 0 and 2 in the golden text.
    bool GetSelectedGroup(VHPlayer* player, std::vector<long>& ids) override
    {
        if (player->mPlayerNumber != 1)
            return false;
        ids = mSelected;
        return true;
    }
    void GetActiveGroups(VHPlayer* player, std::vector<std::vector<long>>& groups) override
    {
        if (player->mPlayerNumber == 1)
            groups.push_back({mSelected[0]});
    }
    long GetAirTrafficChecksum(VHPlayer* player) override
    {
        return 1000 + static_cast<long>(player->mPlayerNumber);
    }
    void DumpAirTraffic(VHPlayer* player, std::FILE* file) override
    {
        std::fprintf(file, "air traffic of %ld\n", static_cast<long>(player->mPlayerNumber));
    }
    long GetCalamityChecksum() override { return 50000; }
    void DumpCalamities(std::FILE* file) override { std::fprintf(file, "calamities\n"); }
    bool ModsCarryProperties() override { return mMods; }
    long GetModPropertyChecksum() override { return 7; }
    void DumpModProperties(std::FILE* file) override { std::fprintf(file, "mod properties\n"); }
    std::FILE* OpenDumpFile() override
    {
        ++mOpened;
        return mOpenFails ? nullptr : std::tmpfile();
    }
    // Takes over the stream: the position stands at the end after the dump was written, so it is
    // rewound before reading, and the close removes the temporary file.
    void CloseDumpFile(std::FILE* file) override
    {
        std::rewind(file);
        char buffer[4096];
        size_t n = 0;
        mDump.clear();
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            mDump.append(buffer, n);
        std::fclose(file);
    }

    std::vector<long> mSelected = {0x01000005, 0x0100000A};
    bool mMods = false;
    bool mOpenFails = false;
    int mOpened = 0;
    std::string mDump;
};

// The parts are dumped whatever the flags: air traffic appears here although 0x10 leaves it out of
// the sum 15 + 99 + 4 + 50000 + 7 = 50125. The ids 0x01000005 and 0x0100000A print as 16777221 and
// 16777226.
const char* const kGoldenDump =
    "\nOUT OF SYNCH DUMP:  **************  Player Number: 0  *************\n"
    "\nOUT OF SYNCH DUMP:  **************  Active Group Count: 0  *************\n"
    "air traffic of 0\n"
    "\nOUT OF SYNCH DUMP:  **************  Player Number: 1  *************\n"
    "\nOUT OF SYNCH DUMP:  **************  Selected Group Count: 2  *************\n"
    "OUT OF SYNCH DUMP: Unit #0 has an id of 16777221(01000005)\n"
    "OUT OF SYNCH DUMP: Unit #1 has an id of 16777226(0100000a)\n"
    "\nOUT OF SYNCH DUMP:  **************  Active Group Count: 1  *************\n"
    "\nOUT OF SYNCH DUMP:  Active Group #0 has a unit count of 1\n"
    "OUT OF SYNCH DUMP: Unit #0 has an id of 16777221(01000005)\n"
    "air traffic of 1\n"
    "\nOUT OF SYNCH DUMP:  **************  Player Number: 2  *************\n"
    "\nOUT OF SYNCH DUMP:  **************  Active Group Count: 0  *************\n"
    "air traffic of 2\n"
    "calamities\n"
    "mod properties\n"
    "OUT OF SYNCH DUMP: ******* Dumped on PT 12 *******\n"
    "OUT OF SYNCH DUMP: ******* Current PT 15 *******\n"
    "OUT OF SYNCH DUMP: ******* Continent Manager Checksum: 0 *******\n"
    "OUT OF SYNCH DUMP: ******* Overall Checksum: 50125 *******\n"
    "OUT OF SYNCH DUMP: ******* this->mRandomNumberGenerator.GetSeed(): 99 *******\n"
    "OUT OF SYNCH DUMP: ******* Number of user-input messages processed: 4 *******\n"
    "OUT OF SYNCH DUMP: ******* Number of Messages in Server Queue: 1 *******\n"
    "OUT OF SYNCH DUMP: ******* Number of CT Physics Ticks To Process: 3 *******\n";

// The same game state on a fresh simulation: a world of two players, no units, one queued turn.
std::string DumpOnce()
{
    VHWorldTest::GameWorld world(2);
    PartsPhysics physics;
    physics.mMods = true;
    physics.mTicksExecuted = 12;
    physics.mPhysicsTickTotal = 15;
    physics.mTicksLeftInTurn = 3;
    physics.SetSeed(99);
    // A global count that outlives each simulation, so it is set anew in each run; it enters the
    // sum and is printed as the processed input messages.
    gU531CF0 = 4;
    VHPhysicsTest::QueueTurn(physics, 1, 4, {});
    // 15 + 99 + 4, calamities 50000, mods 7: flags 0x10.
    EXPECT_EQ(physics.GetOutOfSynchChecksum(true, 0x10), 50125);
    EXPECT_EQ(gU531CF4, 50125);
    EXPECT_EQ(physics.mOpened, 1);
    return physics.mDump;
}

} // namespace

TEST(VHPhysicsChecksumTest, TheDumpMatchesItsGoldenTextInTwoRuns)
{
    const std::string first = DumpOnce();
    EXPECT_EQ(first, kGoldenDump);
    // The second run starts after the first has left its globals behind, and must still give the
    // same text.
    EXPECT_EQ(DumpOnce(), first);
}

TEST(VHPhysicsChecksumTest, EachFlagAddsItsPartOnATwoPlayerWorld)
{
    using namespace VHUnitTest;
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world(64);
    VHComplexUnit* const a = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 3.5f, 3.5f);
    VHComplexUnit* const b = world.Make(VHDbDataRoot::kFixtureSwordsman, 2, 9.5f, 7.5f);
    PartsPhysics physics;
    physics.mSelected = {static_cast<long>(a->mUnitID), static_cast<long>(b->mUnitID)};
    physics.mPhysicsTickTotal = 40;
    physics.SetSeed(5);
    gU531CF0 = 2;
    VHMap* const map = world.mWorld.GetMap();
    struct Case
    {
        unsigned long mFlags;
        bool mMods;
    };
    const Case cases[] = {{1, false},     {1, true},     {0x4, false},
                          {0x10, false},  {0x40, false}, {0x100, false},
                          {0x200, false}, {0x7F, false}, {0x37F, true}};
    for (const Case& c : cases) {
        physics.mMods = c.mMods;
        const unsigned long f = c.mFlags;
        // Added in unsigned 32 bits, so a large total wraps around before it is compared as a
        // signed number.
        uint32_t expected = static_cast<uint32_t>(a->GetChecksum(f) + b->GetChecksum(f));
        // Tick total 40, seed 5 and input count 2 go in under every flag set, 47 in all.
        expected += 40 + 5 + 2;
        if (f & 0x200)
            expected += static_cast<uint32_t>(a->mUnitID * 1 + b->mUnitID * 1);
        if (f & 0x40)
            expected += 1000 + 1001 + 1002;
        // ComputeChecksum moves the map's cursor on to the next block. It is put back so that the
        // call under test sums the same block as the expected value.
        const unsigned long cursor = map->mChecksumCursor;
        if (f & 0x4) {
            expected += static_cast<uint32_t>(map->ComputeChecksum());
            map->mChecksumCursor = cursor;
        }
        if (f & 0x10)
            expected += 50000;
        // No flag governs the mods' part; it follows ModsCarryProperties alone.
        if (c.mMods)
            expected += 7;
        EXPECT_EQ(physics.GetOutOfSynchChecksum(false, f), static_cast<int32_t>(expected)) << f;
        EXPECT_EQ(map->mChecksumCursor != cursor, (f & 0x4) != 0) << f;
    }
    // Flags 1 is the turn marker's: units, tick total, seed and inputs only.
    physics.mMods = false;
    EXPECT_EQ(physics.GetOutOfSynchChecksum(false, 1),
              static_cast<int32_t>(a->GetChecksum(1) + b->GetChecksum(1) + 47));
}

TEST(VHPhysicsChecksumTest, WithADumpTheSumIsTakenOnceAndTheTrailerPrintsIt)
{
    using namespace VHUnitTest;
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world(128);
    world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 3.5f, 3.5f);
    PartsPhysics physics;
    VHMap* const map = world.mWorld.GetMap();
    const unsigned long start = map->mChecksumCursor;
    const long withoutDump = physics.GetOutOfSynchChecksum(false, 0x4);
    const unsigned long oneBlock = map->mChecksumCursor;
    // Back to the first call's block: with equal starts, taking the sum twice during a dump would
    // show as a cursor one block too far.
    map->mChecksumCursor = start;
    const long withDump = physics.GetOutOfSynchChecksum(true, 0x4);
    EXPECT_EQ(withDump, withoutDump);
    EXPECT_EQ(map->mChecksumCursor, oneBlock);
    EXPECT_NE(physics.mDump.find("Overall Checksum: " + std::to_string(static_cast<int>(withDump)) +
                                 " *******"),
              std::string::npos);
}

TEST(VHPhysicsChecksumTest, ADumpFileThatCannotBeCreatedIsSkippedAndTheSumStillAnswered)
{
    PartsPhysics physics;
    physics.mOpenFails = true;
    // Earlier tests leave their count in this global; at 0, and with no units made and no ticks
    // run, the sum is the seed alone.
    gU531CF0 = 0;
    EXPECT_EQ(physics.GetOutOfSynchChecksum(true, 1), static_cast<long>(physics.GetSeed()));
    EXPECT_EQ(physics.mOpened, 1);
    EXPECT_TRUE(physics.mDump.empty());
}

TEST(VHPhysicsChecksumTest, DumpFilesAreNamedByTheTimeAndNeverReplaceAnEarlierOne)
{
    // Month, day and time are padded to two digits; a last argument of 0 adds nothing to the name,
    // 2 adds (2) before the extension.
    EXPECT_EQ(VHPhysics::GetDumpFileName(2024, 5, 17, 13, 5, 9, 0),
              "OOS 2024.05.17 - 13h.05m.09s.log");
    EXPECT_EQ(VHPhysics::GetDumpFileName(2024, 12, 1, 0, 0, 0, 2),
              "OOS 2024.12.01 - 00h.00m.00s (2).log");

    // Dump files land in the current folder, so the test moves into one named by its process id,
    // emptied first of anything an earlier process with that id left.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vh-oos-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    {
        RecordingPhysics physics;
        const long first = physics.GetOutOfSynchChecksum(true, 1);
        // Three dumps in quick succession can fall in the same second and so on the same name;
        // three files must still result, with the sum unchanged by dumping.
        EXPECT_EQ(physics.GetOutOfSynchChecksum(true, 1), first);
        EXPECT_EQ(physics.GetOutOfSynchChecksum(true, 1), first);
    }
    long files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind("OOS ", 0), 0u);
        ++files;
    }
    EXPECT_EQ(files, 3);
    // A folder that is gone: no file, no stop, the sum is still answered.
    std::filesystem::remove_all(folder);
    {
        RecordingPhysics physics;
        gU531CF0 = 0;
        EXPECT_EQ(physics.GetOutOfSynchChecksum(true, 1), static_cast<long>(physics.GetSeed()));
    }
    // Later tests need a current folder that exists. The checks above are EXPECT ones; a failing
    // ASSERT would return without coming back here.
    std::filesystem::current_path(previous);
}
