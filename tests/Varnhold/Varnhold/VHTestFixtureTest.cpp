#include "VHTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "NEEngineMessages.h"
#include "VHMGameControlMessages.h"
#include "VHMSessionMessages.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHMessageTestSupport.h"
#include "VHPhysicsTestSupport.h"
#include "VHUnitTestSupport.h"
#include "VHTestFixtureTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHTestFixtureSupport::From;
using VHTestFixtureSupport::ReadAll;
using VHTestFixtureSupport::Switches;
using VHTestFixtureSupport::TestFolder;

std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    char pair[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// A simulation whose dump files are counted and thrown away.
class DumpCountingPhysics : public VHPhysicsTest::RecordingPhysics
{
public:
    std::FILE* OpenDumpFile() override
    {
        ++mDumps;
        return std::tmpfile();
    }
    void CloseDumpFile(std::FILE* file) override { std::fclose(file); }
    int mDumps = 0;
};

TEST(VHTestFixtureTest, TheSeedPinReplacesOnlyWithADecimalSeed)
{
    struct Case
    {
        const char* value; // null: not set
        long expected;
        const char* report;
    };
    const Case cases[] = {
        {nullptr, 77, ""},
        {"", 77, ""},
        {"1234", 1234, "TEST seed pin: 77 -> 1234\n"},
        {"-5", -5, "TEST seed pin: 77 -> -5\n"},
        {"12abc", 77, "TEST seed pin refused: 12abc is no decimal number\n"},
        {"abc", 77, "TEST seed pin refused: abc is no decimal number\n"},
    };
    for (const Case& c : cases) {
        Switches switches;
        if (c.value != nullptr)
            switches["VH_TEST_SEED"] = c.value;
        VHTestFixture fixture(From(switches));
        long seed = 77;
        testing::internal::CaptureStderr();
        fixture.Seed(seed);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.value;
        EXPECT_EQ(seed, c.expected) << c.value;
    }
}

TEST(VHTestFixtureTest, TheGatesFollowTheLockstepAndReplaySwitches)
{
    struct Case
    {
        Switches switches;
        VHTestFixture::Gate gate;
        bool lockstep;
        const char* report;
    };
    const Case cases[] = {
        {{}, nullptr, false, ""},
        {{{"VH_TEST_LOCKSTEP", ""}}, nullptr, false, ""},
        {{{"VH_TEST_LOCKSTEP", "0"}}, nullptr, false, ""},
        {{{"VH_TEST_LOCKSTEP", "1"}}, LockstepGate, true, "TEST lockstep on\n"},
        {{{"VH_TEST_REPLAY", "some.txt"}}, ReplayGate, false, ""},
        {{{"VH_TEST_LOCKSTEP", "yes"}, {"VH_TEST_REPLAY", "some.txt"}},
         ReplayGate,
         true,
         "TEST lockstep on\n"},
    };
    for (const Case& c : cases) {
        VHTestFixture fixture(From(c.switches));
        testing::internal::CaptureStderr();
        EXPECT_EQ(fixture.Start(), c.gate);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        EXPECT_EQ(fixture.IsLockstep(), c.lockstep);
    }
}

TEST(VHTestFixtureTest, DumpTickListsStopAtTheFirstOtherSeparator)
{
    using Ticks = std::vector<unsigned long>;
    const std::pair<const char*, Ticks> cases[] = {
        {"10,20", {10, 20}}, {"10;20", {10}}, {"7", {7}},       {"", {}},
        {"x,5", {}},         {"5,,6", {5}},   {"3,4,", {3, 4}}, {"-1", {}},
    };
    for (const auto& [text, ticks] : cases)
        EXPECT_EQ(VHParseTickList(text), ticks) << text;
}

// The pinned save is queued once, on the host, as a save request of the bare name.
TEST(VHTestFixtureTest, ThePinnedSaveIsOneRequestOnTheHost)
{
    struct Case
    {
        Switches switches;
        bool host;
        unsigned long savedAt; // 0: never
        const char* name;
    };
    const Case cases[] = {
        {{{"VH_TEST_SAVE_AT_PT", "0"}}, true, 1, "harness.vhs"},
        {{{"VH_TEST_SAVE_AT_PT", "0"}}, false, 0, ""},
        {{{"VH_TEST_SAVE_AT_PT", "3"}, {"VH_TEST_SAVE_NAME", "pin"}}, true, 3, "pin.vhs"},
        {{{"VH_TEST_SAVE_AT_PT", ""}}, true, 0, ""},
        {{{"VH_TEST_SAVE_AT_PT", "3x"}}, true, 0, ""},
        {{{"VH_TEST_SAVE_AT_PT", "-2"}}, true, 0, ""},
    };
    for (const Case& c : cases) {
        VHPhysicsTest::RecordingPhysics physics;
        VHTestFixture fixture(From(c.switches));
        std::string reports;
        for (unsigned long tick = 1; tick <= 5; ++tick) {
            physics.mTicksExecuted = tick;
            testing::internal::CaptureStderr();
            fixture.Tick(physics, c.host, tick);
            reports += testing::internal::GetCapturedStderr();
            const std::size_t expected = c.savedAt != 0 && tick >= c.savedAt ? 1 : 0;
            ASSERT_EQ(physics.mLoadSaveRequests.size(), expected) << tick;
        }
        if (c.savedAt == 0) {
            EXPECT_EQ(reports, "");
            continue;
        }
        EXPECT_EQ(reports,
                  "TEST save-pinned at PT " + std::to_string(c.savedAt) + " as " + c.name + "\n");
        const VHMLoadOrSaveGame* const request =
            dynamic_cast<const VHMLoadOrSaveGame*>(physics.mLoadSaveRequests.front());
        ASSERT_NE(request, nullptr);
        EXPECT_TRUE(request->mName == c.name) << c.name;
        EXPECT_EQ(request->mLoad, 0);
        EXPECT_EQ(request->mNoInterface, 1);
        EXPECT_EQ(request->mTrim, 0);
    }
}

TEST(VHTestFixtureTest, TheSyncLogWritesALinePerTickAndDumpsOnTheListedTicks)
{
    TestFolder folder("sync");
    struct Case
    {
        const char* dumps;
        bool host;
        int dumpCount;
    };
    const Case cases[] = {{"2,4", true, 2}, {"2;4", false, 1}, {"", true, 0}};
    for (const Case& c : cases) {
        const std::string path = folder.File("sync.txt");
        DumpCountingPhysics physics;
        physics.mPhysicsTickTotal = 10;
        gU531CF0 = 3;
        VHTestFixture fixture(From({{"VH_TEST_SYNC", path}, {"VH_TEST_SYNC_DUMP", c.dumps}}));
        std::string expected;
        testing::internal::CaptureStderr();
        for (unsigned long tick = 1; tick <= 4; ++tick) {
            physics.mTicksExecuted = tick;
            fixture.Tick(physics, c.host, 10);
            const uint32_t checksum =
                static_cast<uint32_t>(physics.GetOutOfSynchChecksum(false, 0x7F)) - 3;
            char line[200];
            std::snprintf(line, sizeof line, "%lu 10 %08x 0 %08x 00000000 3 %ld\n", tick,
                          static_cast<unsigned>(physics.GetSeed()), static_cast<unsigned>(checksum),
                          c.host ? static_cast<long>(10 - tick) : 0L);
            expected += line;
            // The line is on disk at once: a test reading the log while the game runs sees it.
            EXPECT_EQ(ReadAll(path), expected) << tick;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "TEST sync log on " + path + "\n");
        EXPECT_EQ(physics.mDumps, c.dumpCount) << c.dumps;
        gU531CF0 = 0;
    }
}

// Flags without the map's part carry the map's rolling checksum block by block on every line, so
// that two machines' lines compare whatever block the checksum's cursor stood at.
TEST(VHTestFixtureTest, FlagsWithoutTheMapWriteEveryMapBlockOnTheLine)
{
    using namespace VHUnitTest;
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world(128);
    world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 3.5f, 3.5f);
    world.Make(VHDbDataRoot::kFixtureSwordsman, 2, 9.5f, 7.5f);
    VHMap* const map = world.mWorld.GetMap();
    TestFolder folder("blocks");
    struct Case
    {
        const char* flags; // null: not set
        bool blocks;
    };
    const Case cases[] = {{"3", true}, {"0x7B", true}, {"7", false}, {nullptr, false}};
    for (const Case& c : cases) {
        const std::string path = folder.File("sync.txt");
        Switches switches = {{"VH_TEST_SYNC", path}};
        if (c.flags != nullptr)
            switches["VH_TEST_SYNC_FLAGS"] = c.flags;
        VHPhysicsTest::RecordingPhysics physics;
        VHTestFixture fixture(From(switches));
        // The blocks as the map gives them from where its cursor stands.
        const unsigned long cursor = map->mChecksumCursor;
        std::string blocks;
        char field[16];
        for (int i = 0; i < 64; ++i) {
            std::snprintf(field, sizeof field, " %08x",
                          static_cast<unsigned>(map->ComputeChecksum()));
            blocks += field;
            if (map->mChecksumCursor == cursor)
                break;
        }
        map->mChecksumCursor = cursor;
        ASSERT_GT(blocks.size(), 9u);

        testing::internal::CaptureStderr();
        fixture.Tick(physics, false, 0);
        testing::internal::GetCapturedStderr();
        const std::string line = ReadAll(path);
        const std::size_t fieldEnd = line.find(' ', line.find(' ') + 1);
        const std::size_t unitsStart = line.find(' ', fieldEnd + 1) + 1;
        EXPECT_EQ(line.substr(unitsStart, 2), "2 ") << line;
        const bool hasBlocks =
            line.size() > blocks.size() &&
            line.compare(line.size() - 1 - blocks.size(), blocks.size(), blocks) == 0;
        EXPECT_EQ(hasBlocks, c.blocks) << line;
        // The checksum's own map part moves the cursor one block; the line's loop brings it back.
        EXPECT_EQ(map->mChecksumCursor == cursor, c.blocks) << line;
        map->mChecksumCursor = cursor;
    }
}

TEST(VHTestFixtureTest, ReplayLinesAreReadWithinTheirBounds)
{
    struct Case
    {
        const char* line;
        bool taken;
        unsigned long tick;
        bool user;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"5 msg 00c8ff00aa\n", true, 5, false, {0x00, 0xC8, 0xFF, 0x00, 0xAA}},
        {"12 umsg 0064FF00 trailing\n", true, 12, true, {0x00, 0x64, 0xFF, 0x00}},
        {"3 umsgs 00640000\n", true, 3, false, {0x00, 0x64, 0x00, 0x00}},
        {"4 msg 0064ff0\n", false, 0, false, {}},    // three whole bytes
        {"4 msg 0064ffzz00\n", false, 0, false, {}}, // bytes end at the first non-hex character
        {"4 msg\n", false, 0, false, {}},
        {"msg 00640000\n", false, 0, false, {}},
        {"-4 msg 00640000\n", false, 0, false, {}},
        {"\n", false, 0, false, {}},
        {"", false, 0, false, {}},
    };
    for (const Case& c : cases) {
        VHTestReplayEntry entry;
        ASSERT_EQ(VHParseReplayLine(c.line, entry), c.taken) << c.line;
        if (!c.taken)
            continue;
        EXPECT_EQ(entry.mTick, c.tick) << c.line;
        EXPECT_EQ(entry.mUserMessage, c.user) << c.line;
        EXPECT_EQ(entry.mBytes, c.bytes) << c.line;
    }
}

// The replay hands each input on at its tick, reports the late and the unbuildable, executes
// user messages at once and keeps a replay recorded with Shift held from being cut by the
// simulation's own exit-shift-mode inputs.
TEST(VHTestFixtureTest, TheReplayGivesInputsOnTimeAndReportsTheLate)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    VHMTestOrder::sType = kVHMEnterShiftMode;
    gMessageClasses.Register(kVHMEnterShiftMode, VHImportMessage<VHMTestOrder>);
    const std::string enter = Hex(VHExportBytes(VHMTestOrder()));
    const std::string exitShift = Hex(VHExportBytes(VHMExitShiftMode(9)));
    const std::string save =
        Hex(VHExportBytes(VHMLoadOrSaveGame(UWideString("r.vhs"), 0, 0, true, 1, 0)));

    TestFolder folder("replay");
    const std::string path = folder.File("replay.txt");
    {
        std::ofstream out(path);
        out << "2 msg " << enter << "\n"
            << "garbage line\n"
            << "5 msg " << exitShift << "\n"
            << "5 msg 00fdff0000000000\n" // a type without a class
            << "8 umsg " << save << "\n"
            << "9 msg " << std::string(20001, '0') << "\n" // longer than a line may be
            << "12 msg " << exitShift << "\n";
    }
    VHTestFixture fixture(From({{"VH_TEST_REPLAY", path}}));
    std::vector<uint8_t> given;
    std::vector<uint8_t> executed;
    int waits = 0;
    VHTestFixture::ReplayTarget target;
    target.give = [&](NEMessage* message) {
        given.push_back(message->mMessageType);
        message->Dereference();
    };
    target.execute = [&](NEMessage* message) { executed.push_back(message->mMessageType); };
    target.waitForRequests = [&] { ++waits; };

    testing::internal::CaptureStderr();
    fixture.ReplayTurn(2, target);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TEST replay on " + path + ": 5 inputs\n");
    EXPECT_EQ(given, std::vector<uint8_t>{kVHMEnterShiftMode});
    EXPECT_TRUE(fixture.IsShiftHeld());

    // While Shift is held, the turn's own exit-shift-mode inputs are dropped.
    {
        std::deque<NEMessage*> queue = {new VHMExitShiftMode(), new VHMTestOrder(),
                                        new VHMExitShiftMode(), new VHMExitShiftMode()};
        EXPECT_EQ(fixture.FilterInputs(queue, 3), 1u);
        ASSERT_EQ(queue.size(), 2u);
        EXPECT_EQ(queue[0]->mMessageType, kVHMEnterShiftMode);
        EXPECT_EQ(queue[1]->mMessageType, kVHMExitShiftMode); // beyond the turn's count
        for (NEMessage* const message : queue)
            message->Dereference();
    }

    testing::internal::CaptureStderr();
    fixture.ReplayTurn(8, target);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TEST replay late: type 137 of physics tick 5 at 8\n"
              "TEST replay late: type 253 of physics tick 5 at 8 (not built)\n");
    EXPECT_EQ(given, (std::vector<uint8_t>{kVHMEnterShiftMode, kVHMExitShiftMode}));
    EXPECT_EQ(executed, std::vector<uint8_t>{kVHMLoadOrSaveGame});
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(fixture.IsShiftHeld());
    {
        std::deque<NEMessage*> queue = {new VHMExitShiftMode()};
        EXPECT_EQ(fixture.FilterInputs(queue, 1), 1u);
        queue.front()->Dereference();
    }

    testing::internal::CaptureStderr();
    fixture.ReplayTurn(11, target);
    EXPECT_EQ(fixture.GetReplayPending(), 1u);
    fixture.ReplayTurn(12, target);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TEST replay finished at physics tick 12: 4 inputs given, 2 late\n");
    EXPECT_EQ(fixture.GetReplayGiven(), 4u);
    EXPECT_EQ(fixture.GetReplayLate(), 2u);
    EXPECT_EQ(fixture.GetReplayPending(), 0u);
}

// However long the host's tuning makes its turns, a turn ends at the replay's next input, so the
// input starts the turn of its own tick (one behind a later input in the file, the later one's)
// and two runs take every input at the same tick.
TEST(VHTestFixtureTest, ATurnEndsAtTheReplaysNextInputSoThatEveryRunTakesItAtTheSameTick)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    const std::string exitShift = Hex(VHExportBytes(VHMExitShiftMode(9)));
    TestFolder folder("turns");
    const std::string path = folder.File("replay.txt");
    {
        std::ofstream out(path);
        for (const unsigned long tick : {7ul, 14ul, 21ul, 7ul, 42ul})
            out << tick << " msg " << exitShift << "\n";
    }
    VHTestFixture fixture(From({{"VH_TEST_REPLAY", path}}));
    std::vector<uint64_t> takenAt;
    uint64_t sent = 0;
    VHTestFixture::ReplayTarget target;
    target.give = [&](NEMessage* message) {
        takenAt.push_back(sent);
        message->Dereference();
    };
    testing::internal::CaptureStderr();
    // Two hosts: one whose tuning gives turns of 7 ticks, one whose turns grow to 35 ticks
    // after the first two.
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "long turns" : "turns of 7 ticks");
        VHTestFixture each(From({{"VH_TEST_REPLAY", path}}));
        takenAt.clear();
        sent = 0;
        for (int turn = 0; turn < 12; ++turn) {
            each.ReplayTurn(sent, target);
            const uint8_t tuned = slow && turn >= 2 ? 35 : 7;
            const uint8_t ticks = each.ReplayTurnTicks(sent, tuned);
            EXPECT_GE(ticks, 1);
            EXPECT_LE(ticks, tuned);
            sent += ticks;
        }
        EXPECT_EQ(takenAt, (std::vector<uint64_t>{7, 14, 21, 21, 42}));
        EXPECT_EQ(each.GetReplayPending(), 0u);
    }
    // A turn that starts before the next input ends at it; without inputs left, or with a turn
    // short of the input, the tuning's length stands.
    fixture.LoadReplay();
    EXPECT_EQ(fixture.ReplayTurnTicks(0, 35), 7);
    EXPECT_EQ(fixture.ReplayTurnTicks(3, 35), 4);
    EXPECT_EQ(fixture.ReplayTurnTicks(0, 5), 5);
    EXPECT_EQ(fixture.ReplayTurnTicks(7, 35), 35); // due now: the gate hands it on first
    testing::internal::GetCapturedStderr();
    VHTestFixture none(From({}));
    EXPECT_EQ(none.ReplayTurnTicks(0, 35), 35);
}

// The record writes each input of a turn as a replay line of the turn's first tick that the
// replay reads back to the same bytes; the statistics reports the game sends by itself and the
// messages past the turn's count are left out.
TEST(VHTestFixtureTest, TheRecordWritesATurnsInputsAsReplayLinesOfItsFirstTick)
{
    TestFolder folder("record");
    const std::string path = folder.File("record.txt");
    VHTestFixture fixture(From({{"VH_TEST_RECORD", path}}));
    testing::internal::CaptureStderr();
    fixture.Start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TEST record on " + path + "\n");
    const VHMExitShiftMode first(9);
    const VHMExitShiftMode second(4);
    std::deque<NEMessage*> queue = {new VHMExitShiftMode(9), new VHMReportStatistics(1, 2),
                                    new VHMExitShiftMode(4), new VHMExitShiftMode(7)};
    fixture.RecordInputs(queue, 3, 14);
    std::deque<NEMessage*> later = {new VHMExitShiftMode(4)};
    fixture.RecordInputs(later, 1, 21);
    for (NEMessage* const message : queue)
        message->Dereference();
    later.front()->Dereference();

    std::ifstream in(path);
    std::vector<std::pair<unsigned long, std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        VHTestReplayEntry entry;
        ASSERT_TRUE(VHParseReplayLine(line.c_str(), entry)) << line;
        EXPECT_FALSE(entry.mUserMessage);
        lines.emplace_back(entry.mTick, Hex(entry.mBytes));
    }
    const std::string nine = Hex(VHExportBytes(first));
    const std::string four = Hex(VHExportBytes(second));
    EXPECT_EQ(lines, (std::vector<std::pair<unsigned long, std::string>>{
                         {14, nine}, {14, four}, {21, four}}));

    // Without the switch nothing is written.
    VHTestFixture plain(From({}));
    plain.Start();
    std::deque<NEMessage*> unrecorded = {new VHMExitShiftMode(9)};
    plain.RecordInputs(unrecorded, 1, 14);
    unrecorded.front()->Dereference();
}

TEST(VHTestFixtureTest, AReplayThatCannotBeOpenedGivesNothing)
{
    TestFolder folder("missing");
    VHTestFixture fixture(From({{"VH_TEST_REPLAY", folder.File("none.txt")}}));
    int calls = 0;
    VHTestFixture::ReplayTarget target;
    target.give = [&](NEMessage* message) {
        ++calls;
        message->Dereference();
    };
    testing::internal::CaptureStderr();
    fixture.ReplayTurn(100, target);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(calls, 0);
}

// Ticks 0 to count - 1 of a fixture with a sync log at `path` and the quit tick `quit`, `between`
// run with the fixture after each tick: the quits asked for, the reports, the log and what the
// fixture says of its quit afterwards.
struct QuitRun
{
    int quits = 0;
    std::string reports;
    std::string log;
    unsigned long lines = 0;
    long long quitTick = -1;
    bool hasQuit = false;
};

template <typename Between>
QuitRun RunToQuit(const std::string& path, const char* quit, unsigned long count, Between between)
{
    DumpCountingPhysics physics;
    VHTestFixture fixture(From({{"VH_TEST_SYNC", path}, {"VH_TEST_QUIT_AT_PT", quit}}));
    QuitRun run;
    fixture.mQuit = [&run]() { ++run.quits; };
    testing::internal::CaptureStderr();
    for (unsigned long tick = 0; tick < count; ++tick) {
        physics.mTicksExecuted = tick;
        fixture.Tick(physics, true, 10);
        between(fixture, tick);
    }
    run.reports = testing::internal::GetCapturedStderr();
    run.quitTick = fixture.GetQuitTick();
    run.hasQuit = fixture.HasQuit();
    run.log = ReadAll(path);
    run.lines = static_cast<unsigned long>(std::count(run.log.begin(), run.log.end(), '\n'));
    return run;
}

} // namespace

// The quit tick: after that tick's sync line the fixture reports the tick, the units and the sync
// line's checksum once, asks the program to quit, and writes no line for the ticks run until the
// program has shut down. A quit tick that is no decimal number quits nothing.
TEST(VHTestFixtureTest, TheQuitTickReportsOnceAfterItsSyncLineAndEndsTheLog)
{
    TestFolder folder("quit");
    struct Case
    {
        const char* quit;
        long long tick; // -1: no quit
        unsigned long lines;
    };
    const Case cases[] = {{"2", 2, 3}, {"0", 0, 1}, {"2x", -1, 4}, {"-1", -1, 4}, {"", -1, 4}};
    for (const Case& c : cases) {
        const QuitRun run =
            RunToQuit(folder.File("sync.txt"), c.quit, 4, [](VHTestFixture&, unsigned long) {});
        const std::string& reports = run.reports;
        const std::string& log = run.log;
        EXPECT_EQ(run.quitTick, c.tick) << c.quit;
        EXPECT_EQ(run.quits, c.tick >= 0 ? 1 : 0) << c.quit;
        EXPECT_EQ(run.hasQuit, c.tick >= 0) << c.quit;
        EXPECT_EQ(run.lines, c.lines) << c.quit;
        if (c.tick < 0) {
            EXPECT_EQ(reports.find("TEST quit"), std::string::npos) << c.quit;
            continue;
        }
        // The quit line repeats the last sync line's unit count (field 4) and checksum (field 5).
        const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        char units[32] = {};
        char checksum[32] = {};
        ASSERT_EQ(std::sscanf(last.c_str(), "%*s %*s %*s %31s %31s", units, checksum), 2);
        EXPECT_NE(reports.find("TEST quit at PT " + std::to_string(c.tick) + ": units " + units +
                               ", checksum " + checksum + "\n"),
                  std::string::npos)
            << reports;
    }
}

// A quit brought forward from another thread (the user-interface fixture's command) takes the
// set quit's place: only to a tick still to come and before the set one (or with none set), and
// not once the game has quit.
TEST(VHTestFixtureTest, AQuitBroughtForwardEndsTheLogAtItsTick)
{
    TestFolder folder("quit-sooner");
    struct Case
    {
        const char* what;
        const char* quit;
        unsigned long long sooner;
        unsigned long askedAt; // the tick run when it is asked
        bool taken;
        unsigned long lines; // the sync lines of ticks 0 to 9
    };
    const Case cases[] = {
        {"before the set quit", "8", 5, 2, true, 6},
        {"without a quit set", "", 5, 2, true, 6},
        {"at the set quit", "8", 8, 2, false, 9},
        {"after the set quit", "8", 9, 2, false, 9},
        {"at the tick already run", "8", 2, 2, false, 9},
        {"after the game quit", "1", 5, 2, false, 2},
    };
    for (const Case& c : cases) {
        bool taken = false;
        const QuitRun run = RunToQuit(folder.File("sync.txt"), c.quit, 10,
                                      [&c, &taken](VHTestFixture& fixture, unsigned long tick) {
                                          if (tick == c.askedAt)
                                              taken = fixture.QuitSooner(c.sooner, tick);
                                      });
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_LE(run.quits, 1) << c.what;
        EXPECT_EQ(run.lines, c.lines) << c.what;
        if (c.taken) {
            EXPECT_NE(run.reports.find("TEST quit at PT " + std::to_string(c.sooner) + ":"),
                      std::string::npos)
                << c.what << ": " << run.reports;
        }
    }
}

// After the quit line the fixture names the game's pace on its clock, from the first tick it saw
// to the quit tick, and what the game layer answers of the network game (the null one here).
TEST(VHTestFixtureTest, TheQuitLineIsFollowedByThePaceFromTheFirstTickAndTheGame)
{
    VHPhysicsTest::RecordingPhysics physics;
    VHTestFixture fixture(From({{"VH_TEST_QUIT_AT_PT", "9"}}));
    fixture.mQuit = [] {};
    uint32_t now = 0xFFFFFF00u; // the clock wraps on the way
    fixture.mClock = [&now] { return now; };
    testing::internal::CaptureStderr();
    for (unsigned long tick = 3; tick <= 9; ++tick) {
        physics.mTicksExecuted = tick;
        fixture.Tick(physics, true, tick);
        now += 45;
    }
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("TEST pace: 6 ticks in 270 ms\n"), std::string::npos) << reports;
    EXPECT_NE(reports.find("TEST game: mode 0, own slot 255, local player 0\n"), std::string::npos)
        << reports;
}

// The human count at which a headless host starts loading: a decimal number from 1 to 16, else 1.
TEST(VHTestFixtureTest, TheStartPlayersAreADecimalCountOfSeats)
{
    const std::pair<const char*, unsigned long> cases[] = {
        {"2", 2}, {"16", 16}, {"17", 1}, {"0", 1}, {"-2", 1}, {"2x", 1}, {"", 1}};
    for (const auto& [text, players] : cases) {
        VHTestFixture fixture(From({{"VH_TEST_START_PLAYERS", text}}));
        fixture.Start();
        EXPECT_EQ(fixture.GetStartPlayers(), players) << text;
    }
}

// The host's hold at the quit tick, on a clock the test drives in steps of 100 ms from the quit
// tick: a host paced by a turn gate holds its next turn while clients remain, for at most
// kQuitHoldMs, and leaves (the quit hook, once) with the call that ends the hold; a client leaves
// at the quit tick itself, telling the host first. The clients that told the host count as gone.
TEST(VHTestFixtureTest, TheHostHoldsItsTurnAtTheQuitTickUntilItsClientsHaveGone)
{
    struct Case
    {
        const char* name;
        Switches switches;
        bool host;
        uint32_t start;    // the clock at the quit tick
        uint32_t leave;    // the clients have gone from this time on (ms from the quit tick)
        uint32_t heldTill; // the time of the call that ends the hold (0: no turn is held)
        bool timedOut;
    };
    const Switches lockstep = {{"VH_TEST_QUIT_AT_PT", "1"}, {"VH_TEST_LOCKSTEP", "1"}};
    const Switches quitAlone = {{"VH_TEST_QUIT_AT_PT", "1"}};
    const Case cases[] = {
        {"a client leaves at the quit tick", lockstep, false, 1000, 1u << 30, 0, false},
        {"a host whose clients leave", lockstep, true, 1000, 1200, 1200, false},
        {"a host whose clients have already gone", lockstep, true, 1000, 0, 0, false},
        {"a host with the hold's own gate", quitAlone, true, 1000, 700, 700, false},
        {"a host whose clients stay", lockstep, true, 1000, 1u << 30, 5000, true},
        {"a hold across the clock's wrap", lockstep, true, 0xFFFFF000u, 1u << 30, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DumpCountingPhysics physics;
        VHTestFixture fixture(From(c.switches));
        uint32_t now = c.start;
        fixture.mClock = [&now]() { return now; };
        int quits = 0;
        std::string steps;
        fixture.mQuit = [&quits, &steps]() {
            ++quits;
            steps += "quit ";
        };
        fixture.mAnnounceLeave = [&steps]() { steps += "told the host "; };
        testing::internal::CaptureStderr();
        EXPECT_NE(fixture.Start(), nullptr);
        for (unsigned long tick = 0; tick < 3; ++tick) {
            physics.mTicksExecuted = tick;
            fixture.Tick(physics, c.host, 10);
        }
        EXPECT_EQ(quits, c.host ? 0 : 1);
        EXPECT_EQ(fixture.IsHoldingAtQuit(), c.host);
        uint32_t heldTill = 0;
        for (uint32_t elapsed = 0; elapsed <= 6000; elapsed += 100) {
            now = c.start + elapsed;
            if (!fixture.HoldTurn(elapsed < c.leave ? 2 : 0)) {
                heldTill = elapsed;
                break;
            }
            EXPECT_EQ(quits, 0) << elapsed;
        }
        // Later turns pass, and the hook is not called again.
        EXPECT_FALSE(fixture.HoldTurn(2));
        const std::string reports = testing::internal::GetCapturedStderr();
        EXPECT_EQ(heldTill, c.heldTill);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(steps, c.host ? "quit " : "told the host quit ");
        EXPECT_FALSE(fixture.IsHoldingAtQuit());
        EXPECT_NE(reports.find("TEST quit at PT 1: units"), std::string::npos) << reports;
        EXPECT_EQ(reports.find("TEST quit hold ended after 5000 ms with 2 clients left\n") !=
                      std::string::npos,
                  c.timedOut)
            << reports;
    }
}

namespace {

TEST(VHTestFixtureTest, EachListedFrameIsDrawnOnceWhenTheHeldSimulationReachesIt)
{
    VHTestFixture fixture(
        From({{"VH_TEST_FRAMES", "30,90,91"}, {"VH_TEST_FRAME_FOLDER", "/some/frames"}}));
    fixture.Start();
    ASSERT_EQ(fixture.GetFrameTicks(), (std::vector<unsigned long>{30, 90, 91}));
    std::vector<std::pair<unsigned long, std::string>> drawn;
    bool draws = true;
    fixture.mWriteFrame = [&](unsigned long tick, const std::string& path) {
        drawn.emplace_back(tick, path);
        return draws;
    };
    // The gate's turns: the simulation at 28 and 35 (turns of 7 ticks), then past both later ticks
    // at once, then on; the frame that cannot be drawn is reported and not tried again.
    struct Turn
    {
        unsigned long executed;
        bool draws;
        std::vector<unsigned long> ticks;
        const char* report;
    };
    const Turn turns[] = {
        {28, true, {}, ""},
        {35, true, {30}, "TEST frame 30 written at PT 35: /some/frames/frame-30.png\n"},
        {42, true, {}, ""},
        {98,
         false,
         {90, 91},
         "TEST frame 90 not drawn at PT 98\nTEST frame 91 not drawn at PT 98\n"},
        {105, true, {}, ""},
    };
    for (const Turn& turn : turns) {
        drawn.clear();
        draws = turn.draws;
        testing::internal::CaptureStderr();
        fixture.HoldForFrames(turn.executed);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), turn.report) << turn.executed;
        std::vector<unsigned long> ticks;
        for (const auto& frame : drawn)
            ticks.push_back(frame.first);
        EXPECT_EQ(ticks, turn.ticks) << turn.executed;
    }
}

TEST(VHTestFixtureTest, FramesWithoutAFolderGoToTheWorkingFolderAndNoListDrawsNone)
{
    VHTestFixture listed(From({{"VH_TEST_FRAMES", "5"}}));
    listed.Start();
    std::string written;
    listed.mWriteFrame = [&](unsigned long, const std::string& path) {
        written = path;
        return true;
    };
    testing::internal::CaptureStderr();
    listed.HoldForFrames(5);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "./frame-5.png");

    VHTestFixture unlisted(From({}));
    unlisted.Start();
    bool called = false;
    unlisted.mWriteFrame = [&](unsigned long, const std::string&) { return called = true; };
    unlisted.HoldForFrames(1000);
    EXPECT_FALSE(called);
}

} // namespace
