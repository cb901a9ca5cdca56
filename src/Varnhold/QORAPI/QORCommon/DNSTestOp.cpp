#include "DNSTestOp.h"

namespace QORAPI {

std::atomic<DNSTestOp::Resolver> DNSTestOp::mResolver{nullptr};

void DNSTestOp::SetResolver(Resolver resolver)
{
    mResolver = resolver;
}

void DNSTestOp::RunHook()
{
    {
        AutoCrit lock(mAddressLock);
        mAddress = IPAddr();
    }
    // The end of an earlier run's lookup is not this run's.
    mLookupDone.Wait(0);
    // The thread deletes itself when its function returns.
    DNSTestThread* const thread = new DNSTestThread(this);
    thread->Start();
    if (GetMode() != RunMode_Blocking)
        return;
    // A blocking run returns with the lookup's result or at its time-out, never later.
    const uint64_t timeout = GetTimeout();
    const uint64_t left = timeout == kQORNoTimeout ? kQORNoTimeout : RealTimeLeft();
    if (!mLookupDone.Wait(static_cast<uint32_t>(left)))
        Finish(QS_TimedOut);
}

void DNSTestOp::Resolve()
{
    IPAddr address;
    const Resolver resolver = mResolver.load();
    const bool resolved =
        resolver != nullptr ? resolver(mHost, address) : address.SetWithDefaultPort(mHost, 0);
    const bool valid = resolved && address.IsValid();
    {
        AutoCrit lock(mAddressLock);
        // A lookup that ended after the time-out leaves the result of the run alone.
        if (GetStatus() == QS_Pending)
            mAddress = address;
    }
    Finish(valid ? QS_Success : QS_InvalidAddress);
    mLookupDone.Set();
}

void DNSTestThread::ThreadFunc()
{
    mOp->Resolve();
}

} // namespace QORAPI
