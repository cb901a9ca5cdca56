// The one object that makes the online-service library run: its op container, in which
// asynchronous operations start and complete, its timer thread, its socket thread, and an optional
// pump thread. Operations reach it only through the static routing functions. A core whose socket
// and timer threads are disabled is driven by its caller's Pump, which then also runs the
// time-outs and the socket passes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "AsyncOpContainer.h"
#include "Thread.h"
#include "TimerThread.h"

namespace QORAPI {

class SocketOp;
class SocketThread;

class QORAPICore
{
public:
    QORAPICore();
    virtual ~QORAPICore();
    QORAPICore(const QORAPICore&) = delete;
    QORAPICore& operator=(const QORAPICore&) = delete;

    // Repeats the constructor's settings (version text, instance, flags, no socket thread, the
    // socket layer's start).
    void Init();
    virtual void Startup();
    virtual void Shutdown();
    // Repeats until wait milliseconds have passed (once for wait 0): with the threads disabled,
    // a socket pass and the time-outs on this thread, then the op container with count.
    void Pump(uint32_t wait, int32_t count);

    static bool IsStarted();
    static QORAPICore* GetInstance() { return mInstance.load(); }

    // Routing of every operation's requests to the one instance.
    static void QueueOp(AsyncOp* op);
    static void AddTimerOp(AsyncOp* op, uint64_t timeout);
    static void RemoveTimerOp(AsyncOp* op);
    static void AddToSocketThread(SocketOp* op);
    static void RemoveFromSocketThread(SocketOp* op);

    // The folder of the library's files: the one set, else the data root (ending in "\").
    static const std::string& GetDefaultFileDirectory();

    AsyncOpContainer& GetOpContainer() { return mOpContainer; }
    TimerThread& GetTimerThread() { return mTimerThread; }
    SocketThread* GetSocketThread() { return mSocketThread; }
    const std::string& GetVersion() const { return mVersion; }

protected:
    class PumpThread : public Thread
    {
    public:
        explicit PumpThread(QORAPICore& core) : mCore(core) {}

    protected:
        void ThreadFunc() override;

    private:
        QORAPICore& mCore;
    };

    void WriteVersion();

    AsyncOpContainer mOpContainer;
    TimerThread mTimerThread;
    SocketThread* mSocketThread = nullptr;
    std::atomic<bool> mStarted{false};
    bool mDoSocketAndTimerThreads = true;
    bool mDoPumpThread = false;
    std::string mVersion;
    std::string mDefaultFileDirectory;
    PumpThread mPumpThread;

    static std::atomic<QORAPICore*> mInstance;
    static bool mHaveWrittenVersion;
};

// The core the lobby makes, with its setters (each ignored once the core is started).
class QORAPICoreEx : public QORAPICore
{
public:
    void SetDoPumpThread(bool on);
    void SetDoSocketAndTimerThreads(bool on);
    // The core takes the socket thread over (null: Startup makes the default one); once started
    // the given one is deleted and the running one stays.
    void SetSocketThread(SocketThread* socketThread);
    // Stores the folder and appends "/" unless it is empty or ends with "/" or "\".
    void SetDefaultFileDirectory(const std::string& folder);
};

} // namespace QORAPI
