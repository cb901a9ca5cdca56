// The game's simulation driver, the one simulation object of the program (gPhysics): the tick and
// its fixed order of game updates under the world's write lock, the drain of one lock-step turn
// from the server-message queue and the execution of its inputs by type, the game's timing (game
// time per tick from the turn's rate and the world's game speed), the tick services (weather, shift
// mode, civilization timer, statistics, end of game, unit swaps), save requests and the autosave
// trigger, and the out-of-sync checksum and dump.
//
// The services of the layers that are not built yet (effects, calamities, the computer players,
// the scenario manager, mods, air traffic, the test fixture, the keyboard and the camera) are
// reached through the protected step operations below; each does nothing until its layer arrives,
// and tests override them to record the tick's order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "RTSPhysics.h"
#include "VHServerMessageQueue.h"
#include "VHSimulationHost.h"

class NEMessage;
class NEMPhysicsTick;
class VHComplexUnit;
class VHPlayer;
class VHUnit;

// Thread messages of the game.
constexpr unsigned long kVHPhysicsToggleDayNight = 1282;
constexpr unsigned long kVHPhysicsSnapToDaylight = 1283;
constexpr unsigned long kVHPhysicsShowDialog = 1288;
constexpr unsigned long kVHPhysicsInit = 1289;
constexpr unsigned long kVHPhysicsAutoSave = 1290;
constexpr unsigned long kVHPhysicsLoadOrSave = 1291;
constexpr unsigned long kVHPhysicsPendingValue = 1292;

// Checksum flags.
constexpr unsigned long kVHChecksumMap = 0x4;
constexpr unsigned long kVHChecksumCalamities = 0x10;
constexpr unsigned long kVHChecksumAirTraffic = 0x40;
constexpr unsigned long kVHChecksumContinents = 0x100;
constexpr unsigned long kVHChecksumSelections = 0x200;

// The civilization timer's limits, in milliseconds of game time.
constexpr unsigned long kVHCivTimerLimit = 300000;
constexpr unsigned long kVHCivTimerSecondWarning = 270000;
constexpr unsigned long kVHCivTimerFirstWarning = 240000;

// The left Shift key's scancode.
constexpr unsigned long kVHLeftShiftScancode = 225;

// A save or load request (a message of the turn) waiting for the end of its turn; it does its
// work and answers its request id.
class VHLoadOrSaveRequest
{
public:
    virtual ~VHLoadOrSaveRequest() = default;
    virtual long LoadOrSave() = 0;
};

// The user-input messages executed in this game, and the last world checksum.
extern unsigned long gU531CF0;
extern long gU531CF4;
// The active units a collision period covers, and the period of the current tick.
extern unsigned long gCollisionDetectionUnit;
extern unsigned long gCollisionPeriod;
// The renderer counts frames on its own clock once a game has ended.
extern bool gB529065;

class VHPhysics : public RTSPhysics, public VHServerMessageQueue
{
public:
    // renderNow and timer as for the base; the default rate is 1 tick per second, the thread's
    // priority 15.
    VHPhysics(TSEvent* renderNow, TMTimer* timer, bool startThread = true);
    ~VHPhysics() override;

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file);
    void QueueServerMessage(NEMessage* message) override;
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second) override;

    // Back to the start values of a game; empties the server queue and the requests.
    void Init();
    void ClearServerMessages() override;
    // A load or save request of the executing turn (one reference is added).
    void QueueMessage(NEMessage* message);
    void PostShowDialogMessage();
    void PostInit();
    void PostAutoSave();
    // Executes every turn already queued, on the caller's thread.
    void RunOwedTicks() override;
    // The communications object's view of the queue: the ticks run so far and the queue's lock.
    uint64_t GetPhysicsTickTotal() override { return mPhysicsTickTotal; }
    TSCriticalSection& GetServerMessageQueueLock() override { return *mServerMessageQueueLock; }
    // Placements, pending units, unit swaps and killed units, at once.
    void FlushWorld();
    std::string GetTimeString() const;
    void GetMinutesAndSeconds(unsigned long* minutes, unsigned long* seconds,
                              unsigned long time) const;

    // The steps of the tick, each its own operation (virtual, so that a test can follow the
    // order). One communications tick: its marker and inputs from the queue (the lock is taken
    // here).
    virtual void DrainInput();
    virtual void UpdateUnits();
    virtual void UpdateAreaEffectsClock();

    // Tick services.
    virtual void UpdateWeather();
    virtual void CheckShiftMode();
    virtual void UpdateCivTimer();
    virtual void ReportStatistics();
    virtual void EndGame(bool victorious);
    void QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);
    long GetUnitSwapKind(VHComplexUnit* unit) const;
    // Its own body, which the member reaches through its overridable slot.
    long GetUnitSwapKindBase(VHComplexUnit* unit) const;
    void SwapUnit(VHUnit* oldUnit, VHUnit* newUnit);
    virtual void ProcessUnitSwaps();

    // Save requests and autosave.
    void AutoSave();
    virtual void ServeLoadSaveRequests();
    virtual void AutoSaveTrigger();

    // The out-of-sync checksum (and, with `dump`, the dump file written first).
    long GetOutOfSynchChecksum(bool dump, unsigned long flags);
    // The dump alone to an open file; the checksum it reports in its trailer is `checksum`.
    void WriteOutOfSynchDump(std::FILE* file, unsigned long flags, long checksum);
    // The dump file's name for a local time, and the name a second dump of the same second takes.
    static std::string GetDumpFileName(unsigned long year, unsigned long month, unsigned long day,
                                       unsigned long hour, unsigned long minute,
                                       unsigned long second, unsigned long counter);
    const std::string& GetLastDumpName() const { return mLastDumpName; }
    // The units of the world's unit list that the last checksum summed (the list's length then).
    unsigned long GetLastChecksumUnits() const { return mLastChecksumUnits; }

    // Members other code reads (Parts of the model read them through the simulation seam).
    unsigned long mPhysicsTickTotal = 0;
    float mReservedFloat = 0.0f;
    float mGameTicksPerSecond = 1.0f;
    float mGameSecondsPerTick = 1.0f;
    float mDayCycleCarry = 0.0f;
    float mGameTimeF = 0.0f;
    float mGameMsPerTick = 1000.0f;
    float mAreaEffectsClock = 0.0f;
    float mShiftModeClock = 0.0f;
    long mGameMsPerTickRounded = 1000;
    uint32_t mTickStartTime = 0;
    uint32_t mPreviousTickStartTime = 0;
    long mTickRandom = 0;
    unsigned long mTicksExecuted = 0;
    unsigned long mTicksLeftInTurn = 0;
    unsigned long mPeriodSum = 0;
    unsigned long mPeriodCount = 0;
    unsigned long mWorkSum = 0;
    unsigned long mWorkCount = 0;
    unsigned long mAutoSaveClock = 0;
    unsigned long mGameTime = 0;
    uintptr_t mPendingValue = 0;
    bool mPendingFlag = false;
    unsigned long mAverageWork = 0;
    unsigned long mAveragePeriod = 0;
    bool mDayNightCycle = false;
    bool mCivBuilderCheck = false;
    bool mCivTimerActive = true;
    bool mCivTimerFirstWarningSent = false;
    bool mCivTimerSecondWarningSent = false;
    bool mGameEnded = false;
    std::vector<VHPUnitSwap> mUnitSwaps;
    // Each request is a message that also is a VHLoadOrSaveRequest; one reference each.
    std::vector<NEMessage*> mLoadSaveRequests;
    // For each request, how many turns are done before it is served: the turns handed to the
    // simulation when the request came from outside the turns (every machine has those turns
    // then, whatever it has run of them), the turn being drained when a turn's input made it.
    std::vector<uint64_t> mLoadSaveRequestTurns;
    // Turns handed to the simulation and turns drained (under mServerMessageQueueLock); whether
    // the drain is executing a turn's inputs.
    uint64_t mTurnsQueued = 0;
    uint64_t mTurnsDrained = 0;
    bool mDraining = false;
    TSCriticalSection* mSaveGameLock = nullptr;
    // The game result while no scenario manager keeps it (1 victory, 2 defeat).
    long mScenarioResult = 0;

    // The host asks every machine to save the game as `name` between two turns; `trim` also
    // trims the autosaves. Any thread.
    void SendSaveRequest(const std::string& name, bool trim);

protected:
    void UpdateTiming() override;
    void Lock() override;
    void Unlock() override;
    void Idle() override;
    void Tick() override;
    void CreateGameTimer() override;
    uint64_t GetCommunicationsTicksExecuted() override;
    uint64_t GetCurrentCommunicationsTick() override;
    bool GetTicksLeftInTurn(unsigned long& ticksLeft) override;

    // The steps of the tick whose services live in other layers (each does nothing until its
    // layer is there, unless said).
    void TicksRan() override;                                // the test fixture's frames
    virtual void TestFixtureTick();                          // the test fixture's tick
    virtual unsigned long ReplayInputs(unsigned long count); // the test fixture's replay filter
    virtual void UpdateActiveUnits();                        // the world's active list
    virtual bool ModHandlesPlayerTick();                     // the mods' player_tick
    virtual void ModAnnouncePlayerTick();
    virtual void UpdatePathManager(); // gPathManager
    // Runs every waiting route search to its end (after a turn's orders, at the end of a tick).
    void CompleteRouteSearches();
    virtual void AreaEffectsTick(unsigned long milliseconds); // gAEManager
    virtual void UpdateEffects();                             // the world's effect manager
    virtual void UpdateCalamities(float elapsedMs);           // the calamity manager
    virtual void UpdateComputerPlayers();
    // The scenario manager: its pass (the world's manager's) and its game result.
    virtual void UpdateScenario();
    virtual long GetScenarioResult() { return mScenarioResult; }
    virtual void SetScenarioResult(long result) { mScenarioResult = result; }
    virtual bool IsScenarioShowingDialog();
    virtual void ShowScenarioDialog();
    virtual void FlushQueuedPlacements(); // the world
    virtual void AddPendingUnits();       // every player
    virtual void RemoveKilledUnits();     // every player
    virtual void SetCivBuilderButtonBlinking(bool) {}
    virtual bool IsCampaignScenario();
    // The flag of the world's game settings that the civilization-builder hint also follows.
    virtual bool GetCivBuilderSettingFlag() { return false; }
    virtual bool LocalCivilizationHasPoints() { return false; }
    // The host's autosave interval ("AutoSave In Milliseconds", 0: off) and the autosaves kept.
    virtual unsigned long GetAutoSaveInterval();
    virtual unsigned long GetAutoSaveCount();
    // Keeps the name as "Last Auto Save" and has the host ask every machine to save.
    virtual void SendAutoSave(const std::string& name);
    // The game's communications: host or client, a client's removal, local input sent to the
    // lock-step turn (the message's reference is handed over), a checksum answer.
    virtual bool IsHost();
    virtual bool IsRemovedFromGame() { return false; }
    virtual void SendLocalInput(NEMessage* message, uint8_t routing);
    virtual void AnswerChecksum(uint32_t checksum);
    virtual void AnswerLoadOrSave(long requestID);
    // An input of the turn executed by its kind.
    virtual void ExecuteInput(NEMessage* input);
    // The keyboard: whether the left Shift key is known (false: no keyboard device or no such key)
    // and, when it is, whether it is held down.
    virtual bool GetShiftKeyState(bool& held)
    {
        held = false;
        return false;
    }
    // Unit swaps: the players told, the camera, contagion, scenario triggers and effects moved.
    virtual void TellPlayersOfSwaps();
    virtual void SwapCameraUnit(VHUnit* oldUnit, VHUnit* newUnit);
    virtual void SwapContagion(VHUnit* oldUnit, VHUnit* newUnit);
    virtual void SwapScenarioUnit(VHUnit*, VHUnit*) {}
    virtual void SwapEffects(VHUnit* oldUnit, VHUnit* newUnit);
    // End of game: the campaign's progress and the options button. A victory in a campaign's
    // scenario (a campaign named with a checksum) adds the scenario to the progress of the user
    // "default".
    virtual void RecordCampaignVictory();
    virtual void SetOptionsButtonBlinking() {}
    virtual void PauseServer();
    // Checksum parts of other layers: air traffic, calamities, mods' properties and the players'
    // selected and active groups (ids of their units).
    virtual long GetAirTrafficChecksum(VHPlayer* player);
    virtual void DumpAirTraffic(VHPlayer* player, std::FILE* file);
    virtual long GetCalamityChecksum();
    virtual void DumpCalamities(std::FILE* file);
    virtual bool ModsCarryProperties();
    virtual long GetModPropertyChecksum();
    virtual void DumpModProperties(std::FILE* file);
    virtual bool GetSelectedGroup(VHPlayer*, std::vector<long>&) { return false; }
    virtual void GetActiveGroups(VHPlayer*, std::vector<std::vector<long>>&) {}
    // The dump file is created (null when it cannot be) and closed.
    virtual std::FILE* OpenDumpFile();
    virtual void CloseDumpFile(std::FILE* file);
    // The local statistics 20 and 21 of the local player (false without one).
    virtual bool GetLocalStatistics(long& first, long& second);
    // Wall time of the local machine for the statistics report.
    virtual uint32_t GetWallTime();

    // The end of game check of tick step 19, the timing windows and the civilization-builder
    // hint.
    virtual void CheckEndOfGame();
    virtual void UpdateTimingWindows();
    virtual void CheckCivBuilder();

private:
    // The record's fields in their order, but the last (the game-ended flag), through a writer or
    // a reader, so that Save and Load cannot disagree.
    template <class Coder>
    void CodeRecord(Coder& coder);

    // Statistics report state of this machine.
    bool mReportStarted = false;
    uint32_t mLastReport = 0;
    unsigned long mReportPeriod = 2500;
    long mReportedFirst = 0;
    long mReportedSecond = 0;
    bool mReportedAny = false;
    // The name of the last dump written.
    std::string mLastDumpName;
    unsigned long mLastChecksumUnits = 0;
};

extern VHPhysics* gPhysics;
