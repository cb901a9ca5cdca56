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
    // The thread deletes itself when its function returns.
    DNSTestThread* const thread = new DNSTestThread(this);
    thread->Start();
}

void DNSTestOp::Resolve()
{
    IPAddr address;
    const Resolver resolver = mResolver.load();
    const bool resolved = resolver != nullptr ? resolver(mHost, address)
                                              : address.SetWithDefaultPort(mHost, 0);
    const bool valid = resolved && address.IsValid();
    {
        AutoCrit lock(mAddressLock);
        // A lookup that ended after the time-out leaves the result of the run alone.
        if (GetStatus() == QS_Pending)
            mAddress = address;
    }
    Finish(valid ? QS_Success : QS_InvalidAddress);
}

void DNSTestThread::ThreadFunc()
{
    mOp->Resolve();
}

} // namespace QORAPI
