// The test fixture: `VH_TEST_*` environment variables let automated tests drive and observe a
// game from outside. They pin the game's seed, save the game at a chosen physics tick on the host,
// write one synchronisation line per executed tick, hold the host's communications ticks in step
// with its simulation and replay a recorded stream of inputs on the host. With no such variable
// set every hook does nothing. Every report is one line on standard error.
//
// The switches are read once: the gates' at start, the tick's at the first tick, the seed's when a
// game's seed is applied.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class NEMessage;
class NESynchronousServer;
class VHPhysics;

// One input of the replay file: the physics tick it is due at, whether it is executed at once as a
// user message ("umsg"), and the message's bytes.
struct VHTestReplayEntry
{
    unsigned long mTick = 0;
    bool mUserMessage = false;
    std::vector<uint8_t> mBytes;
};

// A replay line: "<tick> <word> <hex bytes>"; the bytes end at the first character that is not a
// hexadecimal digit. False (the line is skipped) without a tick and a word, or with fewer than 4
// bytes.
bool VHParseReplayLine(const char* line, VHTestReplayEntry& entry);

// The decimal ticks of a comma-separated list; reading stops at the first other character.
std::vector<unsigned long> VHParseTickList(const char* text);

class VHTestFixture
{
public:
    // The switches are looked up through `environment` (the process environment by default).
    using Environment = std::function<const char*(const char*)>;
    explicit VHTestFixture(Environment environment = nullptr);
    ~VHTestFixture();
    VHTestFixture(const VHTestFixture&) = delete;
    VHTestFixture& operator=(const VHTestFixture&) = delete;

    // The lock-step and replay switches: which turn gate the host should use (null for none).
    using Gate = void (*)(NESynchronousServer*);
    Gate Start();
    void Seed(long& seed);

    // One executed tick of `physics`. `host` says whether this machine hosts the game; `ticksSent`
    // is the physics ticks the host has sent (unused elsewhere).
    void Tick(VHPhysics& physics, bool host, uint64_t ticksSent);
    // The game's time in milliseconds at the last executed tick (its ticks times the game's
    // milliseconds a tick): the animations' clock of the frames drawn for VH_TEST_FRAMES.
    uint32_t GetGameMilliseconds() const { return mGameMilliseconds.load(); }

    // The replay's part of a turn on the host: every entry due by `ticksSent` is built and handed
    // on. User messages are executed through `execute`, others given to `give` (which takes the
    // message's reference); `waitForRequests` is called after a user load-or-save message.
    struct ReplayTarget
    {
        std::function<void(NEMessage*)> execute;
        std::function<void(NEMessage*)> give;
        std::function<void()> waitForRequests;
    };
    void ReplayTurn(uint64_t ticksSent, const ReplayTarget& target);
    // The ticks of the turn that starts at `ticksSent` once ReplayTurn has handed on what is due:
    // `ticks`, or fewer so that the turn ends at the next entry's tick. The entries then start
    // the turns of their ticks (an entry behind a later one in the file, that of the later one)
    // however long the host's tuning makes its turns, so that two runs take them alike.
    uint8_t ReplayTurnTicks(uint64_t ticksSent, uint8_t ticks) const;
    // Loads the replay file once (later calls do nothing).
    void LoadReplay();

    // With Shift held by the replay, the exit-shift-mode messages among the next `count` messages
    // of the queue are removed (and released); the number of messages kept.
    unsigned long FilterInputs(std::deque<NEMessage*>& queue, unsigned long count);

    // VH_TEST_RECORD (read by Start): the file where each input the simulation executes is
    // written as a replay line ("<tick> msg <hex bytes>") that VH_TEST_REPLAY gives again in the
    // same turn: an input given at the turn gate of tick T is executed before the ticks of the
    // turn that starts at T. RecordInputs writes the first `count` messages of the queue, the
    // inputs of the turn starting at physics tick `turnStart`; nothing without the switch. The
    // statistics reports, which the game sends by itself, are left out (a replay would give them
    // twice).
    void RecordInputs(const std::deque<NEMessage*>& queue, unsigned long count,
                      unsigned long turnStart);

    // VH_TEST_START_PLAYERS (read by Start): the number of seated humans at which the host of a
    // headless game starts loading; 1 (the host alone) when unset or not a number above 0.
    unsigned long GetStartPlayers() const { return mStartPlayers; }
    // VH_TEST_COMPUTER_PLAYERS (read by Start): the computer players beside the human in the
    // command line's random-map game, and the seats after the awaited humans' that the host of a
    // headless set-up screen makes computers; 0 (the usual seating) when unset or not a number
    // from 1 to 15.
    unsigned long GetComputerPlayers() const { return mComputerPlayers; }
    // VH_TEST_UI: the UI fixture plays the screens as a player would (it leaves an ended game).
    bool PlaysScreens() const { return IsSet("VH_TEST_UI"); }
    // VH_TEST_STOP_AT_PT (read by Start): a lock-step host sends no turn once it has issued that
    // many ticks, as a host whose machine died; it reports "TEST turns stopped at PT %llu" and
    // waits to be ended. -1 when unset. VH_TEST_HOST_LOSS_MS shortens the silence after which a
    // client loses its host (1000 to 75000 ms).
    long long GetStopTick() const { return mStopTick; }
    // VH_TEST_SLOW_LOAD_TURNS (read by Start): a client's load of the game holds at its last step
    // (the main game screen shown before the host is told), on the thread that takes that step,
    // until the client has taken that many more communication turns from its host: a load that
    // lasts past the host's limit for a machine that does not answer. The hold also ends once
    // the client is disconnected or after kSlowLoadBoundMs of the engine's clock. Reports "TEST
    // load held for %lu turns" or "TEST load hold ended after %lu turns: %s". 0 when unset.
    static constexpr uint32_t kSlowLoadBoundMs = 60000;
    unsigned long GetSlowLoadTurns() const { return mSlowLoadTurns; }
    // VH_TEST_MUTE_AT_LOAD (read by Start; any value but "0"): from its start of loading on, a
    // client's messages to its host are all lost (its lag and loss simulator's send loss), as
    // from a machine whose way to the host broke: the host takes it for a machine that does not
    // answer. Reports "TEST sends to the host lost from the start of loading".
    bool IsMutedAtLoad() const { return mMuteAtLoad; }
    // VH_TEST_MUTE_AT_PT (read at the first tick): on a client, from that tick of the running
    // game on, its messages to its host are all lost the same way, so that the host removes it
    // from the game in progress. Reports "TEST sends to the host lost from PT %lu". -1 when unset.
    // VH_TEST_QUIT_AT_PT (read at the first tick): after that tick's sync line the fixture
    // reports "TEST quit at PT %lu: units %lu, checksum %08x" and calls the quit hook once.
    // -1 when unset.
    long long GetQuitTick() const { return mQuitTick; }
    // Brings the quit forward to a tick still to come, before the one set (the user-interface
    // fixture's command, once a test has seen what it waited for): false for a tick already run
    // or one not before the quit set; the quit then goes as VH_TEST_QUIT_AT_PT's.
    bool QuitSooner(unsigned long long tick, unsigned long long ticksExecuted);
    // VH_TEST_STORM_AT_PT (read at the first tick): at that tick, before the tick's updates, a
    // storm of type VH_TEST_STORM_TYPE (1 rain, 2 snow, 3 hurricane, 4 blizzard; rain when unset
    // or another value) begins in the world's environment as a storm of a game does (its shape,
    // its route, its rain or snow effect), the environment switched on first when the settings
    // left it off. Games get their storms only from saved games; this one is simulated state, so
    // every machine of a game must be given the same switches. Reports "TEST storm %s begun at
    // PT %lu: origin %ld %ld, goal %ld %ld, bounds %ld %ld %ld %ld, effect %s" or "TEST storm not
    // begun at PT %lu: no environment". -1 when unset. With VH_TEST_STORM_SEED (a number below
    // 2^32) the storm's start draws its origin, goal and shape from the simulation's generator
    // set to that seed, and the generator is then put back where it stood: the storm is the
    // same whatever the game drew before it, and the game's sequence goes on as without it.
    long long GetStormTick() const { return mStormTick; }
    bool HasQuit() const { return mQuitReported.load(); }
    // Asks the program to end through its normal shut-down (the user interface's quit); the
    // fixture calls it once, on the simulation thread, or on the host's sending thread when the
    // host held its turn at the quit tick (see HoldTurn).
    std::function<void()> mQuit;

    // VH_TEST_FRAMES (read by Start): a comma-separated list of physics ticks, and
    // VH_TEST_FRAME_FOLDER the folder of their pictures (the working folder when unset). When
    // the host's turn gate finds its simulation at or past a listed tick and caught up with
    // every tick sent, it holds its next turn and calls mWriteFrame with the tick and the path
    // "<folder>/frame-<tick>.png": the program draws a frame of the held world there. A client
    // holds its simulation instead, once its ticks of a wake have reached the listed tick and
    // let go of the world (VHTestFixtureTicksRan). Each listed tick is written once, in the order
    // of the list; a tick passed before the gate saw it is drawn at the next turn (wake). Reports "TEST frame %lu written at PT %lu: %s" or "TEST frame %lu
    // not drawn at PT %lu".
    std::function<bool(unsigned long tick, const std::string& path)> mWriteFrame;
    void HoldForFrames(unsigned long ticksExecuted);
    const std::vector<unsigned long>& GetFrameTicks() const { return mFrameTicks; }

    bool IsLockstep() const { return mLockstep; }
    bool IsShiftHeld() const { return mShiftHeld; }
    unsigned long GetReplayGiven() const { return mGiven; }
    unsigned long GetReplayLate() const { return mLate; }
    std::size_t GetReplayPending() const { return mReplay.size(); }

private:
    const char* Get(const char* name) const;
    bool IsSet(const char* name) const;
    void ReadTickSwitches();
    void SavePinned(VHPhysics& physics);
    void WriteSyncLine(VHPhysics& physics, bool host, uint64_t ticksSent);
    void ReportQuit(VHPhysics& physics, bool host);
    void BeginStorm(VHPhysics& physics);
    // "TEST delivered: player 1 %ld, player 2 %ld, ..." for every player but nature, then
    // "TEST delivered kinds: player 1 food %ld wood %ld stone %ld gold %ld iron %ld, ...".
    void ReportDeliveries();

    Environment mEnvironment;
    // Tick switches, read on the first tick.
    bool mTickSwitchesRead = false;
    long long mSaveTick = -1;
    std::string mSaveName;
    std::FILE* mSyncLog = nullptr;
    std::FILE* mRecord = nullptr;
    std::vector<unsigned long> mDumpTicks;
    unsigned long mSyncFlags = 0x7F;
    bool mSyncFlagsSet = false;
    // The checksum field of the last sync line, which the quit line repeats.
    bool mSyncWritten = false;
    uint32_t mLastSyncChecksum = 0;
    long long mQuitTick = -1;
    // The quit brought forward from another thread; -1 while there is none.
    std::atomic<long long> mSoonerQuitTick{-1};
    std::atomic<bool> mQuitReported{false};
    long long mStormTick = -1;
    long mStormType = 1;
    // The seed of the storm's start; -1 draws it from the game's sequence as it stands.
    long long mStormSeed = -1;
    bool mStormBegun = false;
    unsigned long mStartPlayers = 1;
    unsigned long mComputerPlayers = 0;
    long long mStopTick = -1;
    unsigned long mSlowLoadTurns = 0;
    bool mMuteAtLoad = false;
    long long mMuteTick = -1;
    bool mMuted = false;
    // The frames to draw and where.
    std::vector<unsigned long> mFrameTicks;
    std::size_t mFramesDone = 0;
    std::string mFrameFolder;
    // The replay.
    bool mLockstep = false;
    bool mReplayLoaded = false;
    std::deque<VHTestReplayEntry> mReplay;
    unsigned long mGiven = 0;
    unsigned long mLate = 0;
    std::atomic<bool> mShiftHeld{false};

    // The start of the user-interface fixture (VH_TEST_UI), of the mod-table export
    // (VH_TEST_MOD_TABLES) and the line of one text as the game shows it (VH_TEST_TEXT).
    void StartProbes();

public:
    // The host's hold at the quit tick. A host that leaves before its clients would leave them
    // without its next turn, and they would start a host migration; so when a turn gate paces
    // the host (Start gave one; VH_TEST_QUIT_AT_PT alone gives the hold's own gate), the host
    // holds its next turn from the quit tick on and leaves (the quit hook) only once its clients
    // have gone, or once kQuitHoldMs of the engine's clock have passed. Any other machine leaves
    // at the quit tick. HoldTurn runs on the host's sending thread before each turn: true while
    // the turn is held; the hook is called once, by the call that ends the hold.
    static constexpr uint32_t kQuitHoldMs = 5000;
    bool HoldTurn(unsigned long clientsPresent);
    bool IsHoldingAtQuit() const { return mHolding.load(); }
    // The engine's clock in milliseconds (TMGetTime by default); tests drive their own.
    std::function<uint32_t()> mClock;
    // A client leaves the running game at the quit tick as a leaving player does: it tells the
    // host (the program sends its disconnection notice) before the quit hook.
    std::function<void()> mAnnounceLeave;
    // On the host: a client's notice that it left the running game; the hold counts those clients
    // as gone.
    void ClientLeft() { mClientsLeft.fetch_add(1); }
    unsigned long GetClientsLeft() const { return mClientsLeft.load(); }

private:
    void Leave(bool host);
    bool mGated = false;
    std::atomic<unsigned long> mClientsLeft{0};
    std::atomic<bool> mHolding{false};
    std::atomic<uint32_t> mGameMilliseconds{0};
    std::atomic<bool> mLeft{false};
    std::atomic<uint32_t> mHoldStart{0};
    // The first tick the fixture saw and its time: the pace line's start.
    bool mPaceStarted = false;
    unsigned long mPaceStartTick = 0;
    uint32_t mPaceStartTime = 0;
};

// The program's fixture and its hooks.
extern VHTestFixture* gTestFixture;
// The class of the Game Settings screen's Mods page host, which lives above the game: the
// program names the one it installs (the game interface's null host until then).
inline const char* gTestFixtureModPageHost = "VHModPageHost";
// Once after the threads have started: makes the program's fixture and sets the turn gate; with
// any VH_TEST_ switch set it reports the installed hosts (VHTestFixtureReportHosts).
void VHTestFixtureStart();
// "TEST hosts: simulation %s, presentation %s, game layer %s, scenario %s, computer player %s,
// path service %s, map analysis %s, mods %s, mods page %s, editor %s": the class of each host the game model calls up
// through, the null ones included, and of the path service and map analysis ("none" without).
void VHTestFixtureReportHosts();
// "TEST rasterizer: %s, %lu screens, render surface %lu x %lu": the running rasterizer as the
// start-up bound and activated it; then the texture manager's list of the textures it has loaded
// by name with their reference counts (GETextureManager::DumpAllLoadedMedia) and the model
// manager's list of its models (GEModelManager::DumpAllLoadedMedia). Reported just before the quit
// line, while the game's textures and models are in use.
void VHTestFixtureReportGraphics();
// The pinned seed replaces a game's seed before the simulation takes it (when a game's seed is
// applied); without one the seed stays as it is.
void VHTestFixtureSeed(long& seed);
// Every executed tick of the program's simulation (before the tick's game updates).
void VHTestFixtureTick();
// After the simulation's ticks of a wake, with the world unlocked, on the simulation thread: a
// machine that does not host the game draws the frames due (VH_TEST_FRAMES) there, its simulation
// held until they are written; the host draws them at its turn gate.
void VHTestFixtureTicksRan();
// The turn's input count after the replay's shift-mode filter.
unsigned long VHTestFixtureReplayInputs(std::deque<NEMessage*>& queue, unsigned long count);
// The turn gates: the host waits for its own simulation before each communications tick; the
// replay's gate also hands on the inputs due.
void LockstepGate(NESynchronousServer* host);
void ReplayGate(NESynchronousServer* host);
// The replay's turn length (installed with its gate): the fixture's ReplayTurnTicks on the host.
uint8_t ReplayTurnTicks(NESynchronousServer* host, uint8_t ticks);
// On the host: a client's notice that it leaves the running game.
void VHTestFixtureClientLeft();
// The gate of a host that only holds at the quit tick (no lock-step, no replay).
void QuitHoldGate(NESynchronousServer* host);
// A machine's start of loading (the host's start-loading message executed): a client's sends
// are lost from there on with VH_TEST_MUTE_AT_LOAD, else nothing.
void VHTestFixtureStartLoading();
// On the host, a machine removed from the staging (or the loading) of a game: "TEST removed
// network slot %u from the staging" with any VH_TEST_ switch set.
void VHTestFixtureRemovedFromStaging(uint8_t networkSlot);
// On the host, a machine removed from the game in progress: "TEST removed network slot %u from
// the game in progress" with any VH_TEST_ switch set.
void VHTestFixtureRemovedFromGame(uint8_t networkSlot);
// The last step of a client's load of the game (its main game screen shown): held there
// (VH_TEST_SLOW_LOAD_TURNS) on a client with the switch set, else nothing.
void VHTestFixtureHoldLoad();
// Whether the program's simulation has still to execute ticks the host has sent.
bool VHTestFixtureSimulationBehind(uint64_t ticksSent);
// At most 400 characters of the formatted text, to standard error.
void ReplayReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
