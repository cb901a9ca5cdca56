/*
 * Runs asynchronous operations for one current core, which the static functions find through
 * mInstance. Timed and socket operations go to their own threads or, with those switched off, are
 * served inside Pump, which also runs the queued operations. The setters of QORAPICoreEx take
 * effect only before Startup, since Startup reads the choices once. Shutdown stops the threads,
 * then purges what is left.
 */
#include "QORAPICore.h"

#include <cstdio>
#include <mutex>

#include "PlatFile.h"
#include "PlatPath.h"
#include "QORClock.h"
#include "SocketThread.h"

namespace QORAPI {

std::atomic<QORAPICore*> QORAPICore::mInstance{nullptr};
// Shared by all cores, so the version file is looked for once per process, however many cores
// start.
bool QORAPICore::mHaveWrittenVersion = false;

namespace {

const char* const kVersionText = "qorapi121401";
const char* const kVersionFileName = "_qorapiversion.txt";

} // namespace

QORAPICore::QORAPICore() : mVersion(kVersionText), mPumpThread(*this)
{
    mInstance = this;
    AsyncSocket::StartWinsock();
}

// Meant for a core that is not running: it clears mStarted and deletes the socket thread without
// stopping any thread first.
void QORAPICore::Init()
{
    mVersion = kVersionText;
    mInstance = this;
    mStarted = false;
    mDoSocketAndTimerThreads = true;
    mDoPumpThread = false;
    delete mSocketThread;
    mSocketThread = nullptr;
    AsyncSocket::StartWinsock();
}

QORAPICore::~QORAPICore()
{
    // The threads must have ended before the socket thread object is deleted and Winsock is
    // stopped.
    Shutdown();
    delete mSocketThread;
    mSocketThread = nullptr;
    AsyncSocket::StopWinsock();
    QORAPICore* expected = this;
    // Clears the pointer only if it still names this core; a core created later stays current.
    mInstance.compare_exchange_strong(expected, nullptr);
}

bool QORAPICore::IsStarted()
{
    const QORAPICore* const core = mInstance.load();
    return core != nullptr && core->mStarted.load();
}

void QORAPICore::Startup()
{
    if (mStarted)
        return;
    // Set before the threads start, because AddTimerOp and AddToSocketThread kill whatever reaches
    // a core that is not started.
    mStarted = true;
    WriteVersion();
    // A socket thread given through SetSocketThread is kept; the simple one is only the default.
    if (mSocketThread == nullptr)
        mSocketThread = new SocketThreadSimple;
    mSocketThread->SetPumpedByCore(!mDoSocketAndTimerThreads);
    if (mDoSocketAndTimerThreads) {
        if (mSocketThread->NeedThread())
            mSocketThread->Start();
        mTimerThread.Start();
    }
    // Without this thread the owner has to call Pump itself, or queued operations are not run.
    if (mDoPumpThread)
        mPumpThread.Start();
}

void QORAPICore::Shutdown()
{
    if (!mStarted)
        return;
    // Cleared first, so new timer and socket operations are killed while the threads wind down.
    mStarted = false;
    // Every thread is signalled before any is waited for, so they stop in parallel.
    mPumpThread.Stop(false);
    mTimerThread.Stop(false);
    if (mSocketThread != nullptr)
        mSocketThread->Stop(false);
    mPumpThread.WaitForStop();
    mTimerThread.WaitForStop();
    if (mSocketThread != nullptr)
        mSocketThread->WaitForStop();
    // Purging waits until the threads have ended. The container comes last because QueueOp still
    // accepts completions now, so any arriving during the earlier purges go too.
    mTimerThread.PurgeOps();
    if (mSocketThread != nullptr)
        mSocketThread->PurgeOps();
    mOpContainer.PurgeOps();
}

// Makes at least one pass, even with a wait of 0, and repeats until `wait` milliseconds have gone
// by.
void QORAPICore::Pump(uint32_t wait, int32_t count)
{
    const uint32_t start = QORClockMilliseconds();
    uint32_t elapsed = 0;
    do {
        // Cannot wrap below zero, as the loop repeats only while elapsed < wait: with a wait of 20
        // and 15 elapsed, 5 remain.
        uint32_t remaining = wait - elapsed;
        if (!mDoSocketAndTimerThreads) {
            // Without threads the caller's pump makes the socket pass, waiting there at most
            // until the next time-out is due, and then runs the time-outs.
            const uint32_t timerWait = mTimerThread.GetWaitTime();
            if (mSocketThread != nullptr)
                mSocketThread->Pump(timerWait < remaining ? timerWait : remaining);
            mTimerThread.Pump();
            // The waiting was already done in the socket pass, so the container is drained without
            // waiting again.
            remaining = 0;
        }
        mOpContainer.Pump(remaining, count);
        elapsed = QORClockElapsed(start);
    } while (elapsed < wait);
}

void QORAPICore::QueueOp(AsyncOp* op)
{
    QORAPICore* const core = mInstance.load();
    if (core == nullptr)
        return;
    // A stopped core still delivers completions, but starts nothing new.
    if (!core->mStarted && op->GetStatus() == QS_Pending)
        return;
    core->mOpContainer.QueueOp(op);
}

void QORAPICore::AddTimerOp(AsyncOp* op, uint64_t timeout)
{
    QORAPICore* const core = mInstance.load();
    if (core == nullptr || !core->mStarted) {
        // Killed here, since no timer thread would ever time it out.
        op->Kill(true);
        return;
    }
    core->mTimerThread.AddTimerOp(op, timeout);
}

void QORAPICore::RemoveTimerOp(AsyncOp* op)
{
    // Unlike adding, removal does not ask for a started core, so operations can still be withdrawn
    // during shutdown.
    QORAPICore* const core = mInstance.load();
    if (core != nullptr)
        core->mTimerThread.RemoveTimerOp(op);
}

void QORAPICore::AddToSocketThread(SocketOp* op)
{
    QORAPICore* const core = mInstance.load();
    if (core == nullptr || !core->mStarted || core->mSocketThread == nullptr) {
        op->Kill(true);
        return;
    }
    core->mSocketThread->AddSocketOp(op);
}

void QORAPICore::RemoveFromSocketThread(SocketOp* op)
{
    QORAPICore* const core = mInstance.load();
    if (core != nullptr && core->mSocketThread != nullptr)
        core->mSocketThread->RemoveSocketOp(op);
}

const std::string& QORAPICore::GetDefaultFileDirectory()
{
    QORAPICore* const core = mInstance.load();
    if (core != nullptr && !core->mDefaultFileDirectory.empty())
        return core->mDefaultFileDirectory;
    static std::string dataRoot;
    static std::mutex dataRootLock;
    const std::lock_guard<std::mutex> lock(dataRootLock);
    // A failed lookup leaves the string empty, so the next call tries again; once filled it no
    // longer changes, and the returned reference stays valid.
    if (dataRoot.empty()) {
        char buffer[1024];
        if (PlatPathGetDataRoot(buffer, sizeof(buffer)) != 0)
            dataRoot = buffer;
    }
    return dataRoot;
}

// Refreshes the version file only where one already exists; it never creates one. The name is
// appended directly, so the directory has to end in a separator.
void QORAPICore::WriteVersion()
{
    if (mHaveWrittenVersion)
        return;
    mHaveWrittenVersion = true;
    const std::string path = GetDefaultFileDirectory() + kVersionFileName;
    FILE* const existing = PlatFOpen(path.c_str(), "r");
    if (existing == nullptr)
        return;
    std::fclose(existing);
    if (FILE* const file = PlatFOpen(path.c_str(), "w")) {
        std::fprintf(file, "%s\n", mVersion.c_str());
        std::fclose(file);
    }
}

void QORAPICore::PumpThread::ThreadFunc()
{
    do {
        // Short passes of about 20 ms let the thread notice mStopped soon after a stop request.
        mCore.Pump(20, 0);
    } while (!mStopped);
}

void QORAPICoreEx::SetDoPumpThread(bool on)
{
    if (!mStarted)
        mDoPumpThread = on;
}

void QORAPICoreEx::SetDoSocketAndTimerThreads(bool on)
{
    if (!mStarted)
        mDoSocketAndTimerThreads = on;
}

// Takes ownership in every case: on a started core the object is deleted at once, so the caller
// must not use it afterwards.
void QORAPICoreEx::SetSocketThread(SocketThread* socketThread)
{
    if (mStarted) {
        delete socketThread;
        return;
    }
    delete mSocketThread;
    mSocketThread = socketThread;
}

void QORAPICoreEx::SetDefaultFileDirectory(const std::string& folder)
{
    if (mStarted)
        return;
    mDefaultFileDirectory = folder;
    // "data" becomes "data/", while an empty folder stays empty and so selects the platform's data
    // root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        mDefaultFileDirectory += '/';
}

} // namespace QORAPI
