/*
 * Keeps the simulation's clocks, queues its messages, and saves and loads its state. The Post
 * methods send ids that HandleMessage turns into work such as Init or AutoSave. Server messages
 * and load or save requests wait in separate queues; the turn counters tie them together, so that
 * each request keeps its place among the turns. Save and Load go through overridable slots to
 * SaveBase and LoadBase, which share one list of fields in CodeRecord.
 */
#include "VHPhysics.h"

#include <cmath>
#include <cstdio>

#include "ESVerify.h"
#include "FSFile.h"
#include "NEEngineMessages.h"
#include "NEMessage.h"
#include "NESynchronousCommunications.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHUnitRenderState.h"
#include "VHWorld.h"

VHPhysics* gPhysics = nullptr;
unsigned long gU531CF0 = 0;
long gU531CF4 = 0;
unsigned long gCollisionDetectionUnit = 2000;
unsigned long gCollisionPeriod = 1;
bool gB529065 = false;

namespace {

// The physics' saving and loading are overridable: the members forward through their slots.
VHModOverridable* const sSaveSlot =
    VHModMemberSlot<&VHPhysics::SaveBase>::Add("VHPhysics::Save", kVHOverridableSimulation);
VHModOverridable* const sLoadSlot =
    VHModMemberSlot<&VHPhysics::LoadBase>::Add("VHPhysics::Load", kVHOverridableSimulation);

// Saved games of this major version and at most this minor end before the game-ended flag.
constexpr unsigned long kMinorWithoutGameEnded = 206;
// The ranges of a loaded tick length (milliseconds, held in a long that may be 32 bits wide) and
// game time (held in an unsigned long).
constexpr float kMaxLoadedMsPerTick = 2147483648.0f;
// Both limits are powers of two, which a float holds exactly, and both are exclusive: they are the
// first values that no longer fit.
constexpr float kMaxLoadedGameTime = 4294967296.0f;

} // namespace

VHPhysics::VHPhysics(TSEvent* renderNow, TMTimer* timer, bool startThread)
    : RTSPhysics(renderNow, timer, 1, 15, startThread)
{
    // The lock has to exist before Init, which takes it to empty the request queue.
    if (TSScheduler::CreateCriticalSection(mSaveGameLock) != keseOK) {
        ESVerify("src/Varnhold/Physics Thread/VHPhysics", 0,
                 "TSScheduler::CreateCriticalSection(this->mSaveGameLock) == keseOK");
    }
    Init();
    // Comes last, when the lock and the fields that Init sets are ready for the loop.
    StartThreadMainLoop();
}

VHPhysics::~VHPhysics()
{
    // The thread has to stop before the queues and the lock it may be using are taken apart.
    StopThread();
    for (NEMessage* const request : mLoadSaveRequests) {
        request->Dereference();
    }
    mLoadSaveRequests.clear();
    // Each pending swap holds a reference on both units, either of which may be null.
    for (const VHPUnitSwap& swap : mUnitSwaps) {
        if (swap.mOldUnit != nullptr)
            swap.mOldUnit->Dereference();
        if (swap.mNewUnit != nullptr)
            swap.mNewUnit->Dereference();
    }
    mUnitSwaps.clear();
    TSScheduler::DestroyCriticalSection(mSaveGameLock);
}

void VHPhysics::Init()
{
    const uint32_t now = TMGetTime();
    mPhysicsTickTotal = 0;
    mReservedFloat = 0.0f;
    mDayCycleCarry = 0.0f;
    mGameTimeF = 0.0f;
    mAreaEffectsClock = 0.0f;
    mShiftModeClock = 0.0f;
    mTickStartTime = now;
    mPreviousTickStartTime = now;
    mTickRandom = 0;
    mTicksExecuted = 0;
    mTicksLeftInTurn = 0;
    mPeriodSum = mPeriodCount = 0;
    mWorkSum = mWorkCount = 0;
    mGameTime = 0;
    mPendingValue = 0;
    mPendingFlag = false;
    mAverageWork = 0;
    mAveragePeriod = 0;
    mDayNightCycle = false;
    mCivBuilderCheck = false;
    mCivTimerActive = true;
    mCivTimerFirstWarningSent = false;
    mCivTimerSecondWarningSent = false;
    mGameEnded = false;
    mScenarioResult = 0;
    gU531CF0 = 0;
    // Takes and releases the message queue's lock before the request lock is taken below, so the
    // two are not held together.
    ClearServerMessages();
    {
        TSCriticalSectionLock lock(*mSaveGameLock);
        for (NEMessage* const request : mLoadSaveRequests) {
            request->Dereference();
        }
        mLoadSaveRequests.clear();
        // Emptied together with the requests, since an entry belongs to the request at the same
        // index.
        mLoadSaveRequestTurns.clear();
    }
    // The tick length is not reset; it is passed in again as it stands.
    SetSpeed(mSecondsPerTick);
}

void VHPhysics::UpdateTiming()
{
    const float gameSpeed =
        gWorld != nullptr && gWorld->mGameSpeed > 0.0f ? gWorld->mGameSpeed : 1.0f;
    // Game speed stretches the game time that one tick covers. At 20 ticks per second and speed 2
    // there are 10 ticks to a game second, so each tick advances the game by 0.1 seconds, or 100
    // ms. A missing world or a speed of 0 or less counts as speed 1, which also avoids a division
    // by zero.
    mGameTicksPerSecond = static_cast<float>(mTicksPerSecond) / gameSpeed;
    mGameSecondsPerTick = 1.0f / mGameTicksPerSecond;
    mGameMsPerTick = mGameSecondsPerTick * 1000.0f;
    mGameMsPerTickRounded = std::lrint(mGameMsPerTick);
}

void VHPhysics::Lock()
{
    if (gWorld != nullptr && gWorld->mLock != nullptr) {
        gWorld->mLock->WriteLock();
    }
}

void VHPhysics::Unlock()
{
    if (gWorld != nullptr && gWorld->mLock != nullptr) {
        // The frames drawn until the world is next written read the units from their render
        // states.
        VHCaptureRenderStates(*gWorld);
        // Released only after the capture, so no other writer can change the units while their
        // states are being copied.
        gWorld->mLock->WriteUnlock();
    }
}

void VHPhysics::CreateGameTimer() {}

void VHPhysics::QueueServerMessage(NEMessage* message)
{
    // Only tick messages count as turns. Other messages keep their place in the queue but do not
    // shift the turn a load or save waits for.
    if (message->mMessageType == kNEMPhysicsTick) {
        ++mTurnsQueued;
    }
    // No reference is added here, yet ClearServerMessages gives one back for each entry: the queue
    // takes over the one that comes with the message.
    mServerMessageQueue.push_back(message);
}

void VHPhysics::ClearServerMessages()
{
    TSCriticalSectionLock lock(*mServerMessageQueueLock);
    for (NEMessage* const message : mServerMessageQueue) {
        message->Dereference();
    }
    mServerMessageQueue.clear();
    // The dropped turns never run.
    mTurnsQueued = mTurnsDrained;
}

void VHPhysics::QueueMessage(NEMessage* message)
{
    // Any other kind of message is ignored, and its reference count is left alone.
    if (dynamic_cast<VHLoadOrSaveRequest*>(message) == nullptr) {
        return;
    }
    uint64_t turns = 0;
    {
        // Another thread waits here for a drain in progress to end: its request then follows
        // every turn handed over so far, as on every other machine.
        TSCriticalSectionLock queueLock(*mServerMessageQueueLock);
        // With 12 turns drained and 15 queued, a request raised from within the drain is tied to
        // turn 12, and one from outside it to turn 15.
        turns = mDraining ? mTurnsDrained : mTurnsQueued;
    }
    TSCriticalSectionLock lock(*mSaveGameLock);
    // The queue's own reference; Init and the destructor give it back for requests still waiting.
    message->Reference();
    mLoadSaveRequests.push_back(message);
    mLoadSaveRequestTurns.push_back(turns);
}

void VHPhysics::PostShowDialogMessage()
{
    Post(kVHPhysicsShowDialog);
}

void VHPhysics::PostInit()
{
    Post(kVHPhysicsInit);
}

void VHPhysics::PostAutoSave()
{
    Post(kVHPhysicsAutoSave);
}

void VHPhysics::HandleMessage(unsigned long id, uintptr_t first, uintptr_t second)
{
    switch (id) {
    case kRTSPhysicsStart:
        // Both stamps move to the present before the base class starts, so the time spent waiting
        // for the start does not show up as a long first tick.
        mTickStartTime = mPreviousTickStartTime = TMGetTime();
        RTSPhysics::HandleMessage(id, first, second);
        break;
    case kVHPhysicsToggleDayNight: mDayNightCycle = !mDayNightCycle; break;
    case kVHPhysicsSnapToDaylight:
        mDayNightCycle = false;
        if (gWorld != nullptr) {
            // The time of day belongs to the world, so it is changed under the world's write lock,
            // and Unlock then captures the new state for drawing.
            Lock();
            gWorld->SetTimeOfDay(0.35f);
            Unlock();
        }
        break;
    case kVHPhysicsShowDialog: ShowScenarioDialog(); break;
    case kVHPhysicsInit: Init(); break;
    case kVHPhysicsAutoSave: AutoSave(); break;
    case kVHPhysicsLoadOrSave: {
        NEMessage* const request = reinterpret_cast<NEMessage*>(first);
        if (request != nullptr) {
            mLoadSaveRequests.push_back(request);
            mLoadSaveRequestTurns.push_back(mTurnsDrained);
        }
        break;
    }
    case kVHPhysicsPendingValue:
        mPendingValue = first;
        mPendingFlag = true;
        break;
    default: RTSPhysics::HandleMessage(id, first, second); break;
    }
}

uint64_t VHPhysics::GetCommunicationsTicksExecuted()
{
    return gCommunications != nullptr ? gCommunications->mCommunicationsTicksExecuted : 0;
}

uint64_t VHPhysics::GetCurrentCommunicationsTick()
{
    return gCommunications != nullptr ? gCommunications->GetCurrentCommunicationsTick() : 0;
}

bool VHPhysics::GetTicksLeftInTurn(unsigned long& ticksLeft)
{
    ticksLeft = mTicksLeftInTurn;
    return true;
}

std::string VHPhysics::GetTimeString() const
{
    // The clock counts milliseconds. 3725000 gives 1 hour with 125000 left, then 2 minutes and 5
    // seconds, which at speed 1 reads "1.00 01:02:05".
    const unsigned long time = static_cast<unsigned long>(mGameTimeF);
    const unsigned long hours = time >= 3600000 ? time / 3600000 : 0;
    const unsigned long rest = time - hours * 3600000;
    const unsigned long minutes = rest >= 60000 ? rest / 60000 : 0;
    const unsigned long seconds = (rest - minutes * 60000) / 1000;
    const double speed = gWorld != nullptr ? static_cast<double>(gWorld->mGameSpeed) : 1.0;
    char text[64];
    std::snprintf(text, sizeof text,
                  hours >= 100 ? "%03.2f %03ld:%02ld:%02ld" : "%03.2f %02ld:%02ld:%02ld", speed,
                  static_cast<long>(hours), static_cast<long>(minutes), static_cast<long>(seconds));
    return text;
}

void VHPhysics::GetMinutesAndSeconds(unsigned long* minutes, unsigned long* seconds,
                                     unsigned long time) const
{
    // A time of 0 stands for the current game time, so a caller cannot ask for the split of 0
    // itself.
    if (time == 0) {
        time = mGameTime;
    }
    // Minutes do not wrap at the hour: 3725000 gives 62 minutes and 5 seconds. Either pointer may
    // be null if that part is not wanted.
    if (minutes != nullptr)
        *minutes = time / 60000;
    if (seconds != nullptr)
        *seconds = (time % 60000) / 1000;
}

namespace {

// The record's fields written in their stored forms; stops at the first failure.
struct RecordWriter
{
    FSFile& mFile;
    ESResult mResult;
    void Put(auto value)
    {
        // After a failure the later calls do nothing, so CodeRecord needs no checks of its own and
        // the first error is the one returned.
        if (mResult == keseOK)
            mResult = mFile.Write(value);
    }
    // An unsigned long differs in width between platforms; storing it as an unsigned int keeps the
    // record's layout the same.
    void operator()(unsigned long& value) { Put(static_cast<unsigned int>(value)); }
    void operator()(uint32_t& value) { Put(static_cast<int>(value)); }
    void operator()(float& value) { Put(value); }
    void operator()(bool& value) { Put(value); }
};

// The record's fields read back; a field is changed only by a read that succeeded.
struct RecordReader
{
    FSFile& mFile;
    ESResult mResult;
    template <class Stored, class Field>
    void Get(Field& field)
    {
        // Read into a local of the stored type first, then converted, so the width in the file
        // does not depend on the field's.
        Stored stored{};
        if (mResult == keseOK)
            mResult = mFile.Read(stored);
        if (mResult == keseOK)
            field = static_cast<Field>(stored);
    }
    void operator()(unsigned long& value) { Get<unsigned int>(value); }
    void operator()(uint32_t& value) { Get<int>(value); }
    void operator()(float& value) { Get<float>(value); }
    void operator()(bool& value) { Get<bool>(value); }
};

} // namespace

// One list serves both directions, with the coder deciding whether a field is written or read. The
// order of the calls is the layout of the record: moving, adding or removing one makes existing
// saved games read wrongly unless the version is tested.
template <class Coder>
void VHPhysics::CodeRecord(Coder& coder)
{
    coder(mPhysicsTickTotal);
    coder(mReservedFloat);
    coder(mGameTicksPerSecond);
    coder(mGameSecondsPerTick);
    coder(mDayCycleCarry);
    coder(mGameMsPerTick);
    coder(mTickStartTime);
    coder(mPreviousTickStartTime);
    coder(mTicksExecuted);
    coder(mTicksLeftInTurn);
    coder(mPeriodSum);
    coder(mPeriodCount);
    coder(mWorkSum);
    coder(mWorkCount);
    coder(mGameTimeF);
    coder(mAverageWork);
    coder(mAveragePeriod);
    coder(mDayNightCycle);
    coder(mAreaEffectsClock);
    coder(mCivTimerActive);
    coder(mCivTimerFirstWarningSent);
    coder(mCivTimerSecondWarningSent);
}

ESResult VHPhysics::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHPhysics::SaveBase>::Call(sSaveSlot, this, major, minor, file);
}

ESResult VHPhysics::SaveBase(unsigned long major, unsigned long minor, FSFile& file)
{
    // The writer starts with the base class's result, so if that part failed nothing more is
    // written.
    RecordWriter writer{file, RTSPhysics::Save(major, minor, file)};
    CodeRecord(writer);
    // Kept out of CodeRecord because older records lack it and LoadBase has to decide by version.
    writer(mGameEnded);
    return writer.mResult;
}

ESResult VHPhysics::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHPhysics::LoadBase>::Call(sLoadSlot, this, major, minor, file);
}

ESResult VHPhysics::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    RecordReader reader{file, RTSPhysics::Load(major, minor, file)};
    CodeRecord(reader);
    // Version 0.206 takes this branch and reads nothing; 0.207 reads the flag. Reading it from an
    // older record would consume bytes that belong to whatever follows.
    if (major == 0 && minor <= kMinorWithoutGameEnded) {
        mGameEnded = false;
    } else {
        reader(mGameEnded);
    }
    // Fields read before the failure keep their new values, so after an error the object is partly
    // loaded and the caller must not go on with it.
    if (reader.mResult != keseOK)
        return reader.mResult;
    // The tick length and the game time become integers: a damaged value beyond their range (or
    // no number at all) refuses the record before that conversion, which would be undefined.
    // Negated comparisons, so that NaN fails them too.
    if (!(mGameMsPerTick >= 0.0f && mGameMsPerTick < kMaxLoadedMsPerTick) ||
        !(mGameTimeF >= 0.0f && mGameTimeF < kMaxLoadedGameTime))
        return keseBadData;
    mGameMsPerTickRounded = static_cast<long>(mGameMsPerTick);
    mGameTime = static_cast<unsigned long>(mGameTimeF);
    return keseOK;
}
