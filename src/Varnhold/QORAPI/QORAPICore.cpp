#include "QORAPICore.h"

#include <cstdio>
#include <mutex>

#include "PlatFile.h"
#include "PlatPath.h"
#include "QORClock.h"

namespace QORAPI {

std::atomic<QORAPICore*> QORAPICore::mInstance{nullptr};
bool QORAPICore::mHaveWrittenVersion = false;

namespace {

const char* const kVersionText = "qorapi121401";
const char* const kVersionFileName = "_qorapiversion.txt";

} // namespace

QORAPICore::QORAPICore() : mVersion(kVersionText), mPumpThread(*this)
{
    mInstance = this;
}

QORAPICore::~QORAPICore()
{
    Shutdown();
    QORAPICore* expected = this;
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
    mStarted = true;
    WriteVersion();
    if (mDoSocketAndTimerThreads)
        mTimerThread.Start();
    if (mDoPumpThread)
        mPumpThread.Start();
}

void QORAPICore::Shutdown()
{
    if (!mStarted)
        return;
    mStarted = false;
    mPumpThread.Stop(false);
    mTimerThread.Stop(false);
    mPumpThread.WaitForStop();
    mTimerThread.WaitForStop();
    mTimerThread.PurgeOps();
    mOpContainer.PurgeOps();
}

void QORAPICore::Pump(uint32_t wait, int32_t count)
{
    const uint32_t start = QORClockMilliseconds();
    uint32_t elapsed = 0;
    do {
        uint32_t remaining = wait - elapsed;
        if (!mDoSocketAndTimerThreads) {
            // Without threads the caller's pump runs the time-outs; until the socket layer takes
            // a pass here, the container's wait for a first op stands in for its wait, bounded
            // by the next due time.
            mTimerThread.Pump();
            const uint32_t timerWait = mTimerThread.GetWaitTime();
            if (timerWait < remaining)
                remaining = timerWait;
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
        op->Kill(true);
        return;
    }
    core->mTimerThread.AddTimerOp(op, timeout);
}

void QORAPICore::RemoveTimerOp(AsyncOp* op)
{
    QORAPICore* const core = mInstance.load();
    if (core != nullptr)
        core->mTimerThread.RemoveTimerOp(op);
}

const std::string& QORAPICore::GetDefaultFileDirectory()
{
    QORAPICore* const core = mInstance.load();
    if (core != nullptr && !core->mDefaultFileDirectory.empty())
        return core->mDefaultFileDirectory;
    static std::string dataRoot;
    static std::mutex dataRootLock;
    const std::lock_guard<std::mutex> lock(dataRootLock);
    if (dataRoot.empty()) {
        char buffer[1024];
        if (PlatPathGetDataRoot(buffer, sizeof(buffer)) != 0)
            dataRoot = buffer;
    }
    return dataRoot;
}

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

void QORAPICoreEx::SetDefaultFileDirectory(const std::string& folder)
{
    if (mStarted)
        return;
    mDefaultFileDirectory = folder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        mDefaultFileDirectory += '/';
}

} // namespace QORAPI
