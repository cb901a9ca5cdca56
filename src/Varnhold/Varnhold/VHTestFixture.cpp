#include "VHTestFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "FSFileSpec.h"
#include "GEBoundingBox.h"
#include "GEModel.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETextureManager.h"
#include "NEEngineMessages.h"
#include "NEHolePunchSettings.h"
#include "NELagLossSimulator.h"
#include "NEMessage.h"
#include "NESynchronousClient.h"
#include "NESynchronousServer.h"
#include "NETiming.h"
#include "PlatTime.h"
#include "RTSUnit.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "TSReadWriteLock.h"
#include "UIManager.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHMap.h"
#include "VHEditorHost.h"
#include "VHLobbyHost.h"
#include "VHEnvironmentManager.h"
#include "VHStorm.h"
#include "VHAIContinentManager.h"
#include "VHHerd.h"
#include "VHMSessionMessages.h"
#include "VHMessage.h"
#include "VHPathManager.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHTestProbes.h"
#include "VHUITestFixture.h"
#include "VHComplexUnit.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"
#include "VHComputerPlayerHost.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHPresentationHost.h"
#include "VHScenarioHost.h"
#include "VHScenarioManagerBase.h"
#include "VHSimulationHost.h"
#include "TSThread.h"

#include <cxxabi.h>
#include <typeinfo>

extern char** environ;

VHTestFixture* gTestFixture = nullptr;

namespace {

// Replay lines longer than this are skipped whole.
constexpr std::size_t kReplayLineLimit = 20000;
// The map's rolling checksum is written at most this many blocks per line.
constexpr unsigned long kMapBlocksPerLine = 64;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDecimal(const char* text)
{
    return text[0] >= '0' && text[0] <= '9';
}

// A decimal number filling the whole text (leading blanks allowed); false for anything else.
bool ReadDecimal(const char* text, long long& value)
{
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text, &end, 10);
    if (end == text || errno != 0)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0')
        return false;
    value = read;
    return true;
}

unsigned long CountUnits(const VHWorld& world)
{
    unsigned long count = 0;
    for (const RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr;
         unit = unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr) {
        ++count;
    }
    return count;
}

// The world player's units (the map's nature: trees, deposits, animals, decorations) and, for
// each resource kind a unit yields (food, wood, stone, gold, iron), how many of them hold it and
// how much: "TEST nature: units 404, food 0 0, wood 400 40000, stone 0 0, gold 4 1600, iron 0 0".
void ReportNature(const VHWorld& world)
{
    const VHPlayer* const nature = world.GetPlayer(0);
    if (nature == nullptr)
        return;
    constexpr const char* kKinds[] = {"food", "wood", "stone", "gold", "iron"};
    constexpr int64_t kFirstKind = 2;
    long long units = 0;
    long long holders[std::size(kKinds)] = {};
    long long amounts[std::size(kKinds)] = {};
    for (const RTSUnit* unit = nature->GetFirstUnit(); unit != nullptr;
         unit = unit->mNextInPlayer) {
        ++units;
        const VHUnit* const held = static_cast<const VHUnit*>(unit);
        const int64_t kind = held->mResourceType - kFirstKind;
        if (kind < 0 || kind >= static_cast<int64_t>(std::size(kKinds)) ||
            held->mResourceAmount <= 0)
            continue;
        ++holders[kind];
        amounts[kind] += held->mResourceAmount;
    }
    std::string line = "TEST nature: units " + std::to_string(units);
    for (size_t k = 0; k < std::size(kKinds); ++k)
        line += std::string(", ") + kKinds[k] + " " + std::to_string(holders[k]) + " " +
                std::to_string(amounts[k]);
    ReplayReport("%s\n", line.c_str());
}

// The map analysis built on the running map and the world player's herds: "TEST analysis:
// continents 3, forests 12, hills 4, choke points 2, herds 8 of 40 animals". A made map's
// analysis is read by the random-map checks.
void ReportAnalysis(const VHWorld& world)
{
    const VHPlayer* const nature = world.GetPlayer(0);
    size_t herds = 0;
    size_t animals = 0;
    if (nature != nullptr) {
        for (const VHHerd* herd : nature->mHerds) {
            if (herd == nullptr || herd->mHerdMembers.empty())
                continue;
            ++herds;
            animals += herd->mHerdMembers.size();
        }
    }
    const VHAIContinentManager* const analysis = gContinentManager;
    ReplayReport("TEST analysis: continents %llu, forests %zu, hills %zu, choke points %zu, "
                 "herds %zu of %zu animals\n",
                 analysis != nullptr ? static_cast<unsigned long long>(analysis->mContinentCount)
                                     : 0ULL,
                 analysis != nullptr ? analysis->mForests.size() : 0,
                 analysis != nullptr ? analysis->mHills.size() : 0,
                 analysis != nullptr ? analysis->mChokePoints.size() : 0, herds, animals);
}

// With VH_TEST_CLASS: each player's hit points of that unit class and the highest of its live
// units, "TEST class 32: player 1 hit points 75 (units 75), player 2 hit points 50 (units 50)".
void ReportClass(const VHWorld& world, long unitType)
{
    std::string line = "TEST class " + std::to_string(unitType) + ":";
    const char* separator = " ";
    const unsigned long players = static_cast<unsigned long>(world.mNumPlayers);
    for (unsigned long slot = 1; slot < players; ++slot) {
        const VHPlayer* const player = world.GetPlayer(static_cast<long>(slot));
        const VHUnitClassUpgrade* const upgrade =
            player != nullptr ? player->GetUnitClassUpgrade(unitType) : nullptr;
        if (upgrade == nullptr)
            continue;
        long long highest = 0;
        for (const RTSUnit* unit = player->GetFirstUnit(); unit != nullptr;
             unit = unit->mNextInPlayer) {
            const VHUnit* const held = static_cast<const VHUnit*>(unit);
            if (held->mUnitClass != nullptr && held->mUnitClass->mUnitType == unitType &&
                held->mHitPoints > highest)
                highest = static_cast<long long>(held->mHitPoints);
        }
        line += separator + std::string("player ") + std::to_string(slot) + " hit points " +
                std::to_string(upgrade->mHitPoints) + " (units " + std::to_string(highest) + ")";
        separator = ", ";
    }
    ReplayReport("%s\n", line.c_str());
}

// One line per unit class whose units show a model, in the order of the world's units: the
// model the class's first unit shows (the one drawn for it), its vertex count and its first
// frame's box, and whether the unit's physical model (picks and impacts) holds the same model.
// The replacement-file checks read which geometry a unit took.
void ReportUnitModels(const VHWorld& world)
{
    std::vector<const VHUnitClass*> reported;
    for (RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr;
         unit = unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr) {
        VHUnit* const shown = dynamic_cast<VHUnit*>(unit);
        const VHUnitClass* const unitClass = shown != nullptr ? shown->GetUnitClass() : nullptr;
        const VHComplexUnit* const complex = shown != nullptr ? shown->GetComplexUnit() : nullptr;
        const GEModel* const model = complex != nullptr ? shown->GetModel() : nullptr;
        if (model == nullptr || unitClass == nullptr ||
            std::find(reported.begin(), reported.end(), unitClass) != reported.end())
            continue;
        reported.push_back(unitClass);
        const GEModel* const physical = complex->mPhysicalModel.GetModel();
        const GEBoundingBox& box = model->GetBoundingBox(0);
        ReplayReport("TEST unit model: %s shows %s, %lu vertices, box (%.2f, %.2f, %.2f) to "
                     "(%.2f, %.2f, %.2f), physical model %s\n",
                     unitClass->mName.GetText(), model->GetName().GetText(),
                     model->GetVertexCount(), box.mMinimum.x, box.mMinimum.y, box.mMinimum.z,
                     box.mMaximum.x, box.mMaximum.y, box.mMaximum.z,
                     physical == model     ? "the same"
                     : physical == nullptr ? "none"
                                           : "another");
    }
}

// The world's write lock for a scope, when there is a world.
class WorldWriteHold
{
public:
    WorldWriteHold() : mLock(gWorld != nullptr ? gWorld->mLock : nullptr)
    {
        if (mLock != nullptr)
            mLock->WriteLock();
    }
    ~WorldWriteHold()
    {
        if (mLock != nullptr)
            mLock->WriteUnlock();
    }
    WorldWriteHold(const WorldWriteHold&) = delete;
    WorldWriteHold& operator=(const WorldWriteHold&) = delete;

private:
    TSReadWriteLock* const mLock;
};

// The world's read lock for a scope, when there is a world: the simulation changes its counters
// while it holds the write lock.
class WorldReadHold
{
public:
    WorldReadHold() : mLock(gWorld != nullptr ? gWorld->mLock : nullptr)
    {
        if (mLock != nullptr)
            mLock->ReadLock();
    }
    ~WorldReadHold()
    {
        if (mLock != nullptr)
            mLock->ReadUnlock();
    }
    WorldReadHold(const WorldReadHold&) = delete;
    WorldReadHold& operator=(const WorldReadHold&) = delete;

private:
    TSReadWriteLock* const mLock;
};

// A simulation that has stopped (or never started) running catches up on nothing: waiting for it
// would hold the host's sending thread for ever, also while the program shuts down. The
// simulation has caught up when it has taken every sent tick: the ticks of the turns it drained
// less those still left in its turn. A paused simulation drains turns without running their ticks
// (the editor's free camera), so its executed ticks would never reach the host's count again.
bool SimulationBehind(const VHPhysics* physics, uint64_t ticksSent)
{
    const WorldReadHold hold;
    if (physics == nullptr || physics->mGameEnded || !physics->IsRunning() || physics->ShouldQuit())
        return false;
    const uint64_t taken = static_cast<uint64_t>(physics->mPhysicsTickTotal) -
                           static_cast<uint64_t>(physics->mTicksLeftInTurn);
    return ticksSent > taken;
}

void WaitForSimulation(NESynchronousServer* host)
{
    while (VHTestFixtureSimulationBehind(host->mPhysicsTicksIssued))
        PlatSleep(1);
}

// The machines of the host's game other than its own: the count falls as clients leave or
// drop. The sending thread reads it without the server's locks, as it reads the simulation's
// counters.
unsigned long ClientsPresent(const NESynchronousServer* host, const VHTestFixture& fixture)
{
    const unsigned long machines = host->mNumberOfMachines;
    const unsigned long clients = machines > 1 ? machines - 1 : 0;
    const unsigned long left = fixture.GetClientsLeft();
    return clients > left ? clients - left : 0;
}

// The host holds its next turn at the quit tick until its clients have gone (bounded).
void HoldAtQuit(NESynchronousServer* host)
{
    VHTestFixture* const fixture = gTestFixture;
    if (fixture == nullptr || !host->IsServer())
        return;
    while (fixture->HoldTurn(ClientsPresent(host, *fixture)))
        PlatSleep(1);
}

// A host given a tick to stop at sends no turn from there on, as a host whose machine died: its
// clients hold every turn up to that tick while the test ends the process.
void StopTurnsAt(NESynchronousServer* host)
{
    VHTestFixture* const fixture = gTestFixture;
    if (fixture == nullptr || !host->IsServer() || fixture->GetStopTick() < 0)
        return;
    const unsigned long long issued = host->mPhysicsTicksIssued.load();
    if (issued < static_cast<unsigned long long>(fixture->GetStopTick()))
        return;
    ReplayReport("TEST turns stopped at PT %llu\n", issued);
    for (;;)
        PlatSleep(100);
}

bool LoadSaveRequestsPending()
{
    VHPhysics* const physics = gPhysics;
    if (physics == nullptr || physics->mSaveGameLock == nullptr)
        return false;
    const TSCriticalSectionLock hold(*physics->mSaveGameLock);
    return !physics->mLoadSaveRequests.empty();
}

} // namespace

bool VHParseReplayLine(const char* line, VHTestReplayEntry& entry)
{
    unsigned long tick = 0;
    char word[8] = {};
    int position = -1;
    // The tick must be a plain decimal number (sscanf alone would take a sign).
    std::size_t start = 0;
    while (line[start] == ' ' || line[start] == '\t')
        ++start;
    if (!IsDecimal(line + start))
        return false;
    if (std::sscanf(line, "%lu %7s %n", &tick, word, &position) < 2 || position < 0)
        return false;
    std::vector<uint8_t> bytes;
    const char* cursor = line + position;
    while (true) {
        const int high = HexDigit(cursor[0]);
        if (high < 0)
            break;
        const int low = HexDigit(cursor[1]);
        if (low < 0)
            break;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        cursor += 2;
    }
    if (bytes.size() < 4)
        return false;
    entry.mTick = tick;
    entry.mUserMessage = std::strcmp(word, "umsg") == 0;
    entry.mBytes = std::move(bytes);
    return true;
}

std::vector<unsigned long> VHParseTickList(const char* text)
{
    std::vector<unsigned long> ticks;
    const char* cursor = text;
    while (IsDecimal(cursor)) {
        char* end = nullptr;
        errno = 0;
        const unsigned long tick = std::strtoul(cursor, &end, 10);
        if (errno != 0)
            break;
        ticks.push_back(tick);
        if (*end != ',')
            break;
        cursor = end + 1;
    }
    return ticks;
}

void ReplayReport(const char* format, ...)
{
    char text[401];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fputs(text, stderr);
    std::fflush(stderr);
}

namespace {

// A client's messages to its host lost from now on (its lag and loss simulator's send loss), as
// from a machine whose way to the host broke. Whether this machine is a client.
bool LoseSendsToHost()
{
    NESynchronousClient* const client = dynamic_cast<NESynchronousClient*>(gCommunications);
    NELagLossSimulator* const simulator = client != nullptr ? client->GetLagSimulator() : nullptr;
    if (simulator == nullptr)
        return false;
    // Above every draw of the simulator's loss (1 to 100).
    simulator->mSendLossPercent = 101.0f;
    simulator->mSendLossOn = true;
    return true;
}

} // namespace

VHTestFixture::VHTestFixture(Environment environment) : mEnvironment(std::move(environment)) {}

VHTestFixture::~VHTestFixture()
{
    if (mSyncLog != nullptr)
        std::fclose(mSyncLog);
    if (mRecord != nullptr)
        std::fclose(mRecord);
}

const char* VHTestFixture::Get(const char* name) const
{
    return mEnvironment ? mEnvironment(name) : std::getenv(name);
}

bool VHTestFixture::IsSet(const char* name) const
{
    const char* const value = Get(name);
    return value != nullptr && value[0] != '\0';
}

VHTestFixture::Gate VHTestFixture::Start()
{
    StartProbes();
    Gate gate = nullptr;
    if (IsSet("VH_TEST_LOCKSTEP") && Get("VH_TEST_LOCKSTEP")[0] != '0') {
        mLockstep = true;
        gate = LockstepGate;
        ReplayReport("TEST lockstep on\n");
    }
    if (IsSet("VH_TEST_REPLAY"))
        gate = ReplayGate;
    if (gate == nullptr && IsSet("VH_TEST_QUIT_AT_PT"))
        gate = QuitHoldGate;
    mGated = gate != nullptr;
    if (IsSet("VH_TEST_RECORD")) {
        const char* const path = Get("VH_TEST_RECORD");
        mRecord = std::fopen(path, "w");
        if (mRecord != nullptr)
            ReplayReport("TEST record on %s\n", path);
        else
            ReplayReport("TEST record cannot be opened: %s\n", path);
    }
    if (IsSet("VH_TEST_FRAMES")) {
        mFrameTicks = VHParseTickList(Get("VH_TEST_FRAMES"));
        mFrameFolder = IsSet("VH_TEST_FRAME_FOLDER") ? Get("VH_TEST_FRAME_FOLDER") : ".";
    }
    long long players = 0;
    if (IsSet("VH_TEST_START_PLAYERS") && ReadDecimal(Get("VH_TEST_START_PLAYERS"), players) &&
        players > 0 && players <= 16) {
        mStartPlayers = static_cast<unsigned long>(players);
    }
    long long computers = 0;
    if (IsSet("VH_TEST_COMPUTER_PLAYERS") &&
        ReadDecimal(Get("VH_TEST_COMPUTER_PLAYERS"), computers) && computers > 0 &&
        computers < 16) {
        mComputerPlayers = static_cast<unsigned long>(computers);
    }
    long long stop = -1;
    if (IsSet("VH_TEST_STOP_AT_PT") && ReadDecimal(Get("VH_TEST_STOP_AT_PT"), stop) && stop >= 0)
        mStopTick = stop;
    mMuteAtLoad = IsSet("VH_TEST_MUTE_AT_LOAD") && Get("VH_TEST_MUTE_AT_LOAD")[0] != '0';
    long long slowLoad = 0;
    if (IsSet("VH_TEST_SLOW_LOAD_TURNS") && ReadDecimal(Get("VH_TEST_SLOW_LOAD_TURNS"), slowLoad) &&
        slowLoad > 0 && slowLoad <= 100000)
        mSlowLoadTurns = static_cast<unsigned long>(slowLoad);
    // A silent host is lost after this many milliseconds instead of the game's 75 s, so that a
    // host migration can be played in a test's time; the connection waits shrink with it.
    long long silence = 0;
    if (IsSet("VH_TEST_HOST_LOSS_MS") && ReadDecimal(Get("VH_TEST_HOST_LOSS_MS"), silence) &&
        silence >= 1000 && silence <= 75000) {
        gNETiming.mSilencePeriod = 500;
        gNETiming.mSilenceLossLimit = static_cast<unsigned long>(silence);
        gNETiming.mSilenceWarningLead = static_cast<unsigned long>(silence);
        gNETiming.mConnectFirstWait = 3000;
        gNETiming.mConnectRetryWait = 1000;
        ReplayReport("TEST host loss after %lld ms\n", silence);
    }
    return gate;
}

void VHTestFixture::Seed(long& seed)
{
    if (!IsSet("VH_TEST_SEED"))
        return;
    const char* const text = Get("VH_TEST_SEED");
    long long value = 0;
    if (!ReadDecimal(text, value)) {
        // A seed that is no decimal number would pin nothing the tests could repeat.
        ReplayReport("TEST seed pin refused: %s is no decimal number\n", text);
        return;
    }
    ReplayReport("TEST seed pin: %ld -> %s\n", seed, text);
    seed = static_cast<long>(value);
}

void VHTestFixture::ReadTickSwitches()
{
    mTickSwitchesRead = true;
    long long saveTick = -1;
    if (IsSet("VH_TEST_SAVE_AT_PT") && ReadDecimal(Get("VH_TEST_SAVE_AT_PT"), saveTick) &&
        saveTick >= 0) {
        mSaveTick = saveTick;
    }
    mSaveName = IsSet("VH_TEST_SAVE_NAME") ? Get("VH_TEST_SAVE_NAME") : "harness";
    long long quitTick = -1;
    if (IsSet("VH_TEST_QUIT_AT_PT") && ReadDecimal(Get("VH_TEST_QUIT_AT_PT"), quitTick) &&
        quitTick >= 0) {
        mQuitTick = quitTick;
    }
    long long muteTick = -1;
    if (IsSet("VH_TEST_MUTE_AT_PT") && ReadDecimal(Get("VH_TEST_MUTE_AT_PT"), muteTick) &&
        muteTick >= 0) {
        mMuteTick = muteTick;
    }
    long long stormTick = -1;
    if (IsSet("VH_TEST_STORM_AT_PT") && ReadDecimal(Get("VH_TEST_STORM_AT_PT"), stormTick) &&
        stormTick >= 0) {
        mStormTick = stormTick;
    }
    long long stormType = kVHStormRain;
    if (IsSet("VH_TEST_STORM_TYPE") && ReadDecimal(Get("VH_TEST_STORM_TYPE"), stormType) &&
        stormType >= kVHStormRain && stormType <= kVHStormBlizzard) {
        mStormType = static_cast<long>(stormType);
    }
    long long stormSeed = -1;
    if (IsSet("VH_TEST_STORM_SEED") && ReadDecimal(Get("VH_TEST_STORM_SEED"), stormSeed) &&
        stormSeed >= 0 && stormSeed <= static_cast<long long>(UINT32_MAX)) {
        mStormSeed = stormSeed;
    }
    if (IsSet("VH_TEST_SYNC")) {
        const char* const path = Get("VH_TEST_SYNC");
        mSyncLog = std::fopen(path, "w");
        if (mSyncLog != nullptr)
            ReplayReport("TEST sync log on %s\n", path);
        else
            ReplayReport("TEST sync log cannot be opened: %s\n", path);
    }
    if (IsSet("VH_TEST_SYNC_DUMP"))
        mDumpTicks = VHParseTickList(Get("VH_TEST_SYNC_DUMP"));
    if (IsSet("VH_TEST_SYNC_FLAGS")) {
        char* end = nullptr;
        const char* const text = Get("VH_TEST_SYNC_FLAGS");
        const unsigned long flags = std::strtoul(text, &end, 16);
        mSyncFlagsSet = true;
        mSyncFlags = end != text ? flags : 0x7F;
    }
}

void VHTestFixture::Tick(VHPhysics& physics, bool host, uint64_t ticksSent)
{
    if (!mTickSwitchesRead)
        ReadTickSwitches();
    mGameMilliseconds.store(
        static_cast<uint32_t>(static_cast<uint64_t>(physics.mTicksExecuted) *
                              static_cast<uint64_t>(std::max(physics.mGameMsPerTickRounded, 0l))));
    // The game ends at the quit tick: the ticks run until the program has shut down are not
    // logged, so that the logs of every machine end at the same line.
    if (mQuitReported.load())
        return;
    if (!mPaceStarted) {
        mPaceStarted = true;
        mPaceStartTick = physics.mTicksExecuted;
        mPaceStartTime = mClock ? mClock() : TMGetTime();
    }
    if (mSaveTick >= 0 && host &&
        physics.mTicksExecuted >= static_cast<unsigned long long>(mSaveTick)) {
        SavePinned(physics);
    }
    if (mSyncLog != nullptr)
        WriteSyncLine(physics, host, ticksSent);
    if (mMuteTick >= 0 && !mMuted && !host &&
        physics.mTicksExecuted >= static_cast<unsigned long long>(mMuteTick)) {
        mMuted = true;
        if (LoseSendsToHost())
            ReplayReport("TEST sends to the host lost from PT %llu\n",
                         static_cast<unsigned long long>(physics.mTicksExecuted));
    }
    if (mStormTick >= 0 && !mStormBegun &&
        physics.mTicksExecuted >= static_cast<unsigned long long>(mStormTick)) {
        BeginStorm(physics);
    }
    const long long sooner = mSoonerQuitTick.load();
    const long long quitTick = sooner >= 0 ? sooner : mQuitTick;
    if (quitTick >= 0 && !mQuitReported.load() &&
        physics.mTicksExecuted >= static_cast<unsigned long long>(quitTick)) {
        ReportQuit(physics, host);
    }
}

bool VHTestFixture::QuitSooner(const unsigned long long tick,
                               const unsigned long long ticksExecuted)
{
    // The quit tick set by the switches is read at the first tick, before any command comes.
    const long long set = mSoonerQuitTick.load() >= 0 ? mSoonerQuitTick.load() : mQuitTick;
    if (mQuitReported.load() || tick <= ticksExecuted ||
        (set >= 0 && tick >= static_cast<unsigned long long>(set)))
        return false;
    mSoonerQuitTick.store(static_cast<long long>(tick));
    return true;
}

void VHTestFixture::BeginStorm(VHPhysics& physics)
{
    mStormBegun = true;
    VHEnvironmentManager* const environment =
        gWorld != nullptr ? gWorld->GetEnvironmentManager() : nullptr;
    if (environment == nullptr) {
        ReplayReport("TEST storm not begun at PT %lu: no environment\n", physics.mTicksExecuted);
        return;
    }
    // As the settings' weather box does before a game: the environment loads the storms' effects
    // and steps its weather from then on.
    if (!environment->IsEnabled())
        environment->SetEnabled(true);
    // A seeded storm draws from the simulation's generator set to its seed, which then goes back
    // to the state it had: every machine given the same switches makes the same storm.
    URandom& generator = VHSimulation().GetGenerator();
    const uint32_t kept = generator.mState;
    if (mStormSeed >= 0)
        generator.mState = static_cast<uint32_t>(mStormSeed);
    VHEMStorm* const storm = new VHEMStorm(mStormType, environment);
    if (mStormSeed >= 0)
        generator.mState = kept;
    environment->mStorms.push_back(storm);
    const U2DRectangle<long>& b = storm->mBounds;
    ReplayReport("TEST storm %s begun at PT %lu: origin %ld %ld, goal %ld %ld, bounds %ld %ld %ld "
                 "%ld, effect %s\n",
                 VHEMStorm::GetTypeName(mStormType), physics.mTicksExecuted, storm->mOrigin.mX,
                 storm->mOrigin.mY, storm->mGoal.mX, storm->mGoal.mY, b.mLeft, b.mBottom, b.mRight,
                 b.mTop, storm->mEffect != nullptr ? "made" : "none");
}

void VHTestFixture::ReportDeliveries()
{
    // The statistics of the resources delivered to a player's storages (food, wood, stone, gold
    // and iron), summed: "TEST delivered: player 1 40, player 2 30"; then each player's stock of
    // every resource kind, 0 to 6: "TEST stocks: player 1 200 150 0 0 0 0 0, player 2 ..."; then
    // the deliveries per kind: "TEST delivered kinds: player 1 food 40 wood 0 stone 0 gold 0 iron
    // 0, player 2 ...".
    if (gWorld == nullptr)
        return;
    static const char* const kKindNames[] = {"food", "wood", "stone", "gold", "iron"};
    // The statistic each kind's deliveries are counted in: gold's stands before stone's.
    static const long kKindStatistics[] = {7, 8, 10, 9, 11};
    std::string line = "TEST delivered:";
    std::string stocks = "TEST stocks:";
    std::string kinds = "TEST delivered kinds:";
    const char* separator = " ";
    for (long slot = 1; slot < kRTSWorldPlayerSlots; ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player == nullptr)
            continue;
        const std::string name = separator + std::string("player ") + std::to_string(slot);
        int64_t delivered = 0;
        kinds += name;
        for (unsigned long kind = 0; kind < std::size(kKindNames); ++kind) {
            const int64_t value = player->mStatistics.GetValue(kKindStatistics[kind]);
            delivered += value;
            kinds += std::string(" ") + kKindNames[kind] + " " + std::to_string(value);
        }
        line += name + " " + std::to_string(delivered);
        stocks += name;
        for (const int64_t stock : player->mResources)
            stocks += " " + std::to_string(stock);
        separator = ", ";
    }
    ReplayReport("%s\n", line.c_str());
    ReplayReport("%s\n", stocks.c_str());
    ReplayReport("%s\n", kinds.c_str());
}

void VHTestFixture::ReportQuit(VHPhysics& physics, bool host)
{
    mQuitReported.store(true);
    // The computer player's log ends with the quit tick: the ticks the program may still run
    // while it shuts down would add lines that depend on how long the shut-down takes.
    VHComputerPlayers().EndDebugLog();
    // The sync line's checksum field when one was written for this tick; else the same field
    // computed now with the default flags.
    uint32_t checksum = mLastSyncChecksum;
    if (!mSyncWritten) {
        checksum = static_cast<uint32_t>(physics.GetOutOfSynchChecksum(false, mSyncFlags)) -
                   static_cast<uint32_t>(gU531CF0);
    }
    const unsigned long units = gWorld != nullptr ? CountUnits(*gWorld) : 0;
    VHTestFixtureReportGraphics();
    if (gWorld != nullptr) {
        ReportUnitModels(*gWorld);
        ReportNature(*gWorld);
        ReportAnalysis(*gWorld);
        if (IsSet("VH_TEST_CLASS"))
            ReportClass(*gWorld, std::atol(Get("VH_TEST_CLASS")));
    }
    ReplayReport("TEST quit at PT %lu: units %lu, checksum %08x\n", physics.mTicksExecuted, units,
                 static_cast<unsigned>(checksum));
    // The game's pace from its first logged tick to the quit tick: the program's start and end
    // are left out.
    const uint32_t now = mClock ? mClock() : TMGetTime();
    ReplayReport("TEST pace: %lu ticks in %u ms\n", physics.mTicksExecuted - mPaceStartTick,
                 static_cast<unsigned>(now - mPaceStartTime));
    ReportDeliveries();
    // What the game layer answers the world's start: the network game and this machine's player.
    VHGameLayerHost& game = VHGameLayer();
    ReplayReport("TEST game: mode %ld, own slot %u, local player %lu\n", game.GetGameMode(),
                 static_cast<unsigned>(game.GetOwnNetworkSlot()),
                 gWorld != nullptr ? static_cast<unsigned long>(gWorld->mLocalPlayer) : 0ul);
    if (host && mGated) {
        mHoldStart.store(mClock ? mClock() : TMGetTime());
        mHolding.store(true);
        return;
    }
    Leave(host);
}

void VHTestFixture::Leave(bool host)
{
    if (mLeft.exchange(true))
        return;
    if (!host && mAnnounceLeave)
        mAnnounceLeave();
    if (mQuit)
        mQuit();
}

void VHTestFixture::HoldForFrames(const unsigned long ticksExecuted)
{
    while (mFramesDone < mFrameTicks.size() && mFrameTicks[mFramesDone] <= ticksExecuted) {
        const unsigned long tick = mFrameTicks[mFramesDone++];
        const std::string path = mFrameFolder + "/frame-" + std::to_string(tick) + ".png";
        if (mWriteFrame && mWriteFrame(tick, path))
            ReplayReport("TEST frame %lu written at PT %lu: %s\n", tick, ticksExecuted,
                         path.c_str());
        else
            ReplayReport("TEST frame %lu not drawn at PT %lu\n", tick, ticksExecuted);
    }
}

bool VHTestFixture::HoldTurn(unsigned long clientsPresent)
{
    if (!mHolding.load())
        return false;
    // The clock's difference counts across its wrap.
    const uint32_t held = (mClock ? mClock() : TMGetTime()) - mHoldStart.load();
    if (clientsPresent > 0 && held < kQuitHoldMs)
        return true;
    if (!mHolding.exchange(false))
        return false;
    if (clientsPresent > 0) {
        ReplayReport("TEST quit hold ended after %lu ms with %lu clients left\n",
                     static_cast<unsigned long>(held), clientsPresent);
    }
    Leave(true);
    return false;
}

void VHTestFixture::SavePinned(VHPhysics& physics)
{
    mSaveTick = -1;
    // Only a bare name is a saved game's name: the save request refuses any other and writes
    // nothing.
    const std::string name = mSaveName + ".vhs";
    const unsigned long turns =
        gCommunications != nullptr
            ? static_cast<unsigned long>(gCommunications->mCommunicationsTicksExecuted)
            : 0;
    VHMLoadOrSaveGame* const request = new VHMLoadOrSaveGame(
        UWideString(name.c_str()), TMGetTime(), 0, true, static_cast<int32_t>(turns), 0);
    physics.QueueMessage(request);
    request->Dereference();
    ReplayReport("TEST save-pinned at PT %lu as %s\n", physics.mTicksExecuted, name.c_str());
}

void VHTestFixture::WriteSyncLine(VHPhysics& physics, bool host, uint64_t ticksSent)
{
    const unsigned long executed = physics.mTicksExecuted;
    bool dump = false;
    for (const unsigned long tick : mDumpTicks)
        dump = dump || tick == executed;
    const uint32_t checksum =
        static_cast<uint32_t>(physics.GetOutOfSynchChecksum(dump, mSyncFlags));
    const long lag = host ? static_cast<long>(ticksSent - executed) : 0;
    // The checksum has just walked the world's unit list: its count is the list's length, and a
    // second walk would wait on memory for every unit again.
    const unsigned long units = gWorld != nullptr ? physics.GetLastChecksumUnits() : 0;
    const uint32_t continents =
        gContinentManager != nullptr ? static_cast<uint32_t>(gContinentManager->mChecksum) : 0;
    mSyncWritten = true;
    mLastSyncChecksum = checksum - static_cast<uint32_t>(gU531CF0);
    std::fprintf(mSyncLog, "%lu %lu %08x %lu %08x %08x %ld %ld", executed,
                 physics.mPhysicsTickTotal, static_cast<unsigned>(physics.GetSeed()), units,
                 static_cast<unsigned>(checksum - static_cast<uint32_t>(gU531CF0)),
                 static_cast<unsigned>(continents), static_cast<long>(gU531CF0), lag);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (mSyncFlagsSet && (mSyncFlags & kVHChecksumMap) == 0 && map != nullptr) {
        const unsigned long cursor = map->mChecksumCursor;
        for (unsigned long i = 0; i < kMapBlocksPerLine; ++i) {
            std::fprintf(mSyncLog, " %08x", static_cast<unsigned>(map->ComputeChecksum()));
            if (map->mChecksumCursor == cursor)
                break;
        }
    }
    std::fputc('\n', mSyncLog);
    std::fflush(mSyncLog);
}

void VHTestFixture::RecordInputs(const std::deque<NEMessage*>& queue, unsigned long count,
                                 unsigned long turnStart)
{
    if (mRecord == nullptr)
        return;
    for (unsigned long i = 0; i < count && i < queue.size(); ++i) {
        if (queue[i]->mMessageType == kVHMReportStatistics)
            continue;
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        queue[i]->ExportMessage(&bytes, size);
        std::fprintf(mRecord, "%lu msg ", turnStart);
        for (unsigned long b = 0; b < size; ++b)
            std::fprintf(mRecord, "%02x", static_cast<unsigned>(bytes[b]));
        std::fputc('\n', mRecord);
        delete[] bytes;
    }
    std::fflush(mRecord);
}

void VHTestFixture::LoadReplay()
{
    if (mReplayLoaded)
        return;
    mReplayLoaded = true;
    if (!IsSet("VH_TEST_REPLAY"))
        return;
    const char* const path = Get("VH_TEST_REPLAY");
    std::FILE* const file = std::fopen(path, "r");
    if (file == nullptr)
        return;
    std::vector<char> line(kReplayLineLimit + 2);
    bool longLine = false;
    while (std::fgets(line.data(), static_cast<int>(line.size()), file) != nullptr) {
        const std::size_t length = std::strlen(line.data());
        const bool ended = length > 0 && line[length - 1] == '\n';
        // The rest of an over-long line is no line of its own: the whole line is skipped.
        const bool skip = longLine || (!ended && length > kReplayLineLimit);
        longLine = !ended && !std::feof(file);
        if (skip)
            continue;
        VHTestReplayEntry entry;
        if (VHParseReplayLine(line.data(), entry))
            mReplay.push_back(std::move(entry));
    }
    std::fclose(file);
    ReplayReport("TEST replay on %s: %lu inputs\n", path,
                 static_cast<unsigned long>(mReplay.size()));
}

void VHTestFixture::ReplayTurn(uint64_t ticksSent, const ReplayTarget& target)
{
    LoadReplay();
    if (mReplay.empty())
        return;
    const unsigned long sent = static_cast<unsigned long>(ticksSent);
    while (!mReplay.empty() && mReplay.front().mTick <= sent) {
        const VHTestReplayEntry& entry = mReplay.front();
        NEMessage* const message = NEMessage::ConvertMemoryToMessage(
            entry.mBytes.data(), static_cast<unsigned long>(entry.mBytes.size()));
        if (entry.mTick < sent || message == nullptr) {
            ++mLate;
            const unsigned type =
                message != nullptr ? static_cast<unsigned>(message->mMessageType) : entry.mBytes[1];
            ReplayReport("TEST replay late: type %u of physics tick %lu at %lu%s\n", type,
                         entry.mTick, sent, message == nullptr ? " (not built)" : "");
        }
        if (message != nullptr) {
            if (entry.mUserMessage) {
                const bool request = message->mMessageType == kVHMLoadOrSaveGame;
                if (target.execute)
                    target.execute(message);
                message->Dereference();
                if (request && target.waitForRequests)
                    target.waitForRequests();
            } else {
                if (message->mMessageType == kVHMEnterShiftMode)
                    mShiftHeld = true;
                else if (message->mMessageType == kVHMExitShiftMode)
                    mShiftHeld = false;
                if (target.give)
                    target.give(message);
                else
                    message->Dereference();
            }
            ++mGiven;
        }
        mReplay.pop_front();
        if (mReplay.empty()) {
            ReplayReport("TEST replay finished at physics tick %lu: %lu inputs given, %lu late\n",
                         sent, mGiven, mLate);
        }
    }
}

uint8_t VHTestFixture::ReplayTurnTicks(uint64_t ticksSent, uint8_t ticks) const
{
    if (mReplay.empty() || mReplay.front().mTick <= ticksSent)
        return ticks;
    const uint64_t left = mReplay.front().mTick - ticksSent;
    return left < ticks ? static_cast<uint8_t>(left) : ticks;
}

unsigned long VHTestFixture::FilterInputs(std::deque<NEMessage*>& queue, unsigned long count)
{
    if (!mShiftHeld)
        return count;
    unsigned long kept = 0;
    std::size_t index = 0;
    for (unsigned long i = 0; i < count && index < queue.size(); ++i) {
        NEMessage* const message = queue[index];
        if (message->mMessageType == kVHMExitShiftMode) {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
            message->Dereference();
        } else {
            ++index;
            ++kept;
        }
    }
    return kept;
}

// The program's hooks.

namespace {

// The class of an installed host as the program was built (the null hosts are the seams' own
// classes or a null class of theirs).
std::string HostClass(const std::type_info& type)
{
    int status = 0;
    char* const name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return text;
}

bool AnySwitchSet()
{
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "VH_TEST_", 8) == 0)
            return true;
    return false;
}

} // namespace

void VHTestFixtureReportHosts()
{
    // The hosts are named from references, so that the type names are taken of the objects.
    VHSimulationHost& simulation = VHSimulation();
    VHPresentationHost& presentation = VHPresentation();
    VHGameLayerHost& gameLayer = VHGameLayer();
    VHScenarioHost& scenario = VHScenario();
    VHComputerPlayerHost& computer = VHComputerPlayers();
    VHModHost& mods = VHMod();
    VHEditorHost& editor = VHEditor();
    VHLobbyHost& lobby = VHLobby();
    // The mods' seam below the game: configuration patches and files (network engine, online
    // client).
    NEHolePunchHost& modsConfig = NEHolePunchGetHost();
    // The path service and the map analysis are globals: "none" while the program has none.
    const std::string paths =
        gPathManager != nullptr ? HostClass(typeid(*gPathManager)) : std::string("none");
    const std::string analysis =
        gContinentManager != nullptr ? HostClass(typeid(*gContinentManager)) : std::string("none");
    // The class of the scenario manager that a game would be given.
    const std::unique_ptr<VHScenarioManagerBase> manager(VHCreateScenarioManager());
    const VHScenarioManagerBase& made = *manager;
    ReplayReport("TEST hosts: simulation %s, presentation %s, game layer %s, scenario %s, "
                 "scenario manager %s, computer player %s, path service %s, map analysis %s, "
                 "mods %s, mods page %s, mods config %s, editor %s, lobby %s\n",
                 HostClass(typeid(simulation)).c_str(), HostClass(typeid(presentation)).c_str(),
                 HostClass(typeid(gameLayer)).c_str(), HostClass(typeid(scenario)).c_str(),
                 HostClass(typeid(made)).c_str(), HostClass(typeid(computer)).c_str(),
                 paths.c_str(), analysis.c_str(), HostClass(typeid(mods)).c_str(),
                 gTestFixtureModPageHost, HostClass(typeid(modsConfig)).c_str(),
                 HostClass(typeid(editor)).c_str(), HostClass(typeid(lobby)).c_str());
}

void VHTestFixtureReportGraphics()
{
    if (gRasterizer == nullptr) {
        ReplayReport("TEST rasterizer: none\n");
        return;
    }
    const unsigned long screen = gRasterizer->mCurrentScreen;
    GESurface* const render = gRasterizer->GetRenderSurface(screen);
    ReplayReport("TEST rasterizer: %s, %lu screens, render surface %lu x %lu\n",
                 gRasterizer->GetName().GetText(), gRasterizer->GetScreenCount(),
                 render != nullptr ? render->GetWidth() : 0ul,
                 render != nullptr ? render->GetHeight() : 0ul);
    // The lists go to standard error beside the other reports; the stream is not the file's own.
    FSFileSpec report;
    report.mStream = stderr;
    if (gTextureManager != nullptr)
        gTextureManager->DumpAllLoadedMedia(report);
    if (gModelManager != nullptr)
        gModelManager->DumpAllLoadedMedia(report);
    report.mStream = nullptr;
    std::fflush(stderr);
}

void VHTestFixtureStart()
{
    if (gTestFixture == nullptr) {
        gTestFixture = new VHTestFixture();
        // The quit goes to the user interface's loop as its quit message.
        gTestFixture->mQuit = [] { VHPresentation().PostInterfaceMessage(ktsQuitMessage); };
        gTestFixture->mAnnounceLeave = [] {
            if (gCommunications == nullptr || gCommunications->IsServer())
                return;
            NEMClientDisconnectionNotification* const notice =
                new NEMClientDisconnectionNotification();
            notice->mInGame = 1;
            gCommunications->ProcessLocalUserInput(notice, 255);
        };
    }
    const VHTestFixture::Gate gate = gTestFixture->Start();
    if (gate != nullptr)
        gNETestTurnGate = gate;
    if (gate == ReplayGate)
        gNETestTurnTicks = ReplayTurnTicks;
    if (AnySwitchSet())
        VHTestFixtureReportHosts();
}

void VHTestFixtureStartLoading()
{
    if (gTestFixture == nullptr || !gTestFixture->IsMutedAtLoad())
        return;
    if (LoseSendsToHost())
        ReplayReport("TEST sends to the host lost from the start of loading\n");
}

void VHTestFixtureRemovedFromGame(const uint8_t networkSlot)
{
    if (gTestFixture != nullptr && AnySwitchSet())
        ReplayReport("TEST removed network slot %u from the game in progress\n",
                     static_cast<unsigned>(networkSlot));
}

void VHTestFixtureRemovedFromStaging(const uint8_t networkSlot)
{
    if (gTestFixture != nullptr && AnySwitchSet())
        ReplayReport("TEST removed network slot %u from the staging\n",
                     static_cast<unsigned>(networkSlot));
}

void VHTestFixtureHoldLoad()
{
    VHTestFixture* const fixture = gTestFixture;
    NESynchronousClient* const client = dynamic_cast<NESynchronousClient*>(gCommunications);
    if (fixture == nullptr || fixture->GetSlowLoadTurns() == 0 || client == nullptr)
        return;
    const unsigned long turns = fixture->GetSlowLoadTurns();
    const uint64_t first = client->GetCurrentCommunicationsTick();
    const uint32_t start = TMGetTime();
    const char* why = nullptr;
    while (why == nullptr) {
        if (client->GetCurrentCommunicationsTick() - first >= turns)
            break;
        if (!client->IsConnected())
            why = "disconnected";
        else if (TMGetTime() - start >= VHTestFixture::kSlowLoadBoundMs)
            why = "out of time";
        else
            PlatSleep(1);
    }
    const unsigned long taken =
        static_cast<unsigned long>(client->GetCurrentCommunicationsTick() - first);
    if (why == nullptr)
        ReplayReport("TEST load held for %lu turns\n", taken);
    else
        ReplayReport("TEST load hold ended after %lu turns: %s\n", taken, why);
}

void VHTestFixtureSeed(long& seed)
{
    if (gTestFixture != nullptr) {
        gTestFixture->Seed(seed);
        return;
    }
    VHTestFixture fixture;
    fixture.Seed(seed);
}

void VHTestFixtureTick()
{
    if (gTestFixture == nullptr || gPhysics == nullptr)
        return;
    NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    const bool host = gCommunications != nullptr && gCommunications->IsServer();
    const uint64_t sent = host && server != nullptr ? server->mPhysicsTicksIssued.load() : 0;
    gTestFixture->Tick(*gPhysics, host, sent);
}

void VHTestFixtureTicksRan()
{
    VHTestFixture* const fixture = gTestFixture;
    const VHPhysics* const physics = gPhysics;
    if (fixture == nullptr || physics == nullptr || fixture->GetFrameTicks().empty() ||
        gCommunications == nullptr || gCommunications->IsServer())
        return;
    fixture->HoldForFrames(physics->mTicksExecuted);
}

unsigned long VHTestFixtureReplayInputs(std::deque<NEMessage*>& queue, unsigned long count)
{
    if (gTestFixture == nullptr)
        return count;
    const unsigned long kept = gTestFixture->FilterInputs(queue, count);
    // The turn's ticks are already counted in the total; the turn starts before them.
    if (const VHPhysics* const physics = gPhysics)
        gTestFixture->RecordInputs(
            queue, kept,
            static_cast<unsigned long>(physics->mPhysicsTickTotal - physics->mTicksLeftInTurn));
    return kept;
}

void VHTestFixtureClientLeft()
{
    if (gTestFixture != nullptr)
        gTestFixture->ClientLeft();
}

bool VHTestFixtureSimulationBehind(uint64_t ticksSent)
{
    return SimulationBehind(gPhysics, ticksSent);
}

// With the simulation caught up, the frames due are drawn of the world as it stands.
static void HoldTurnForFrames(NESynchronousServer* host)
{
    VHTestFixture* const fixture = gTestFixture;
    const VHPhysics* const physics = gPhysics;
    if (fixture == nullptr || physics == nullptr || fixture->GetFrameTicks().empty() ||
        !host->IsServer() || VHTestFixtureSimulationBehind(host->mPhysicsTicksIssued))
        return;
    unsigned long executed = 0;
    {
        const WorldReadHold hold;
        executed = physics->mTicksExecuted;
    }
    fixture->HoldForFrames(executed);
}

void LockstepGate(NESynchronousServer* host)
{
    WaitForSimulation(host);
    HoldTurnForFrames(host);
    HoldAtQuit(host);
    StopTurnsAt(host);
}

void QuitHoldGate(NESynchronousServer* host)
{
    HoldAtQuit(host);
}

void ReplayGate(NESynchronousServer* host)
{
    VHTestFixture* const fixture = gTestFixture;
    if (fixture == nullptr)
        return;
    if (fixture->IsLockstep()) {
        WaitForSimulation(host);
        HoldTurnForFrames(host);
    }
    HoldAtQuit(host);
    fixture->LoadReplay();
    if (!host->IsServer())
        return;
    VHTestFixture::ReplayTarget target;
    // The replayed inputs change the world (the local selection among them) as the interface's
    // do, on the host's sending thread instead of the interface's: under the world's write lock,
    // which the simulation holds while it ticks. A user message (a load or save asked for) only
    // hands its request on, and a load waits for the world's lock itself.
    target.execute = [](NEMessage* message) { message->Execute(); };
    target.give = [host](NEMessage* message) {
        const WorldWriteHold hold;
        host->ProcessLocalUserInput(message, 255);
    };
    target.waitForRequests = [] {
        while (LoadSaveRequestsPending())
            PlatSleep(1);
    };
    fixture->ReplayTurn(host->mPhysicsTicksIssued, target);
}

uint8_t ReplayTurnTicks(NESynchronousServer* host, uint8_t ticks)
{
    const VHTestFixture* const fixture = gTestFixture;
    if (fixture == nullptr || !host->IsServer())
        return ticks;
    return fixture->ReplayTurnTicks(host->mPhysicsTicksIssued, ticks);
}

void VHTestFixture::StartProbes()
{
    if (IsSet("VH_TEST_MOD_TABLES"))
        VHTestFixtureExportModTables(Get("VH_TEST_MOD_TABLES"));
    long long textID = 0;
    if (IsSet("VH_TEST_TEXT") && ReadDecimal(Get("VH_TEST_TEXT"), textID)) {
        // The built-in text of that id as the game shows it (the mods' hook answers first).
        UWideString text;
        if (gResource != nullptr && gResource->GetString(static_cast<long>(textID), text) == keseOK)
            ReplayReport("TEST text %lld: %s\n", textID, static_cast<const char*>(text));
        else
            ReplayReport("TEST text %lld: none\n", textID);
    }
    if (IsSet("VH_TEST_UI")) {
        const char* const folder = Get("VH_TEST_UI");
        ReplayReport("TEST UI fixture on %s\n", folder);
        // Each form pushed or popped is a line of its own, in the order the stack changed, so
        // that a test reads the screens' road without racing the state file's passes.
        UIManager::SetStackWatcher([](const char* change, long formID) {
            ReplayReport("TEST form %s %ld\n", change, formID);
        });
        if (gVHUITestForms != nullptr)
            VHUITestFixture::StartThread(folder, *gVHUITestForms);
    }
}
