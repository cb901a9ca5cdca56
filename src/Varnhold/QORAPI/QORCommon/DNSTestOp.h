// Whether a host name resolves, without blocking the caller: the lookup runs on a worker thread of
// its own, which holds the op until the lookup ends, and the op's time-out bounds the caller's
// wait. A lookup under way is never stopped; its late finish is ignored.
#pragma once

#include <string>

#include "AsyncOp.h"
#include "Event.h"
#include "IPAddr.h"
#include "Thread.h"

namespace QORAPI {

class DNSTestOp : public AsyncOp
{
public:
    explicit DNSTestOp(const std::string& host) : mHost(host) {}

    const std::string& GetHost() const { return mHost; }
    // Valid once the lookup succeeded.
    const IPAddr& GetAddress() const { return mAddress; }

    // Test seam: the lookup the worker runs (null: the platform's, through IPAddr).
    typedef bool (*Resolver)(const std::string& host, IPAddr& out);
    static void SetResolver(Resolver resolver);

protected:
    void RunHook() override;

private:
    friend class DNSTestThread;
    // The worker's lookup and finish.
    void Resolve();

    std::string mHost;
    IPAddr mAddress;
    CriticalSection mAddressLock;
    // Set by the worker when its lookup ended; a blocking run waits on it within its time-out.
    Event mLookupDone;

    static std::atomic<Resolver> mResolver;
};

class DNSTestThread : public Thread
{
public:
    explicit DNSTestThread(DNSTestOp* op) : mOp(op) { SetDeleteOnExit(true); }
    ~DNSTestThread() override { mOp = nullptr; }

protected:
    void ThreadFunc() override;

private:
    SmartPtr<DNSTestOp> mOp;
};

} // namespace QORAPI
