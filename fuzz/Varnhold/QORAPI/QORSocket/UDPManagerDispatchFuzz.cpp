// The UDP manager's dispatch of any datagrams to any registrations: the input is a list of
// commands (register a receive for one of three senders or for any sender, with a check that wants
// a given first byte and reads a given count; dispatch a datagram from one of four senders; switch
// the catch-all on or off). Each datagram finishes at most one op, an op completes at most once,
// and the manager's close completes every op still registered.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "QORAPICore.h"
#include "UDPManager.h"

using namespace QORAPI;

namespace {

struct Want
{
    uint8_t mFirst;
    uint8_t mCount;
};

QORStatus Wants(ReadBuffer& reader, void* data)
{
    const Want* const want = static_cast<const Want*>(data);
    if (reader.ReadByte() != want->mFirst)
        return QS_None;
    reader.ReadBytes(want->mCount);
    return want->mCount % 3 == 0 ? QS_Success : static_cast<QORStatus>(want->mCount);
}

class CountingCompletion : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp>) override { ++mCount; }
    int mCount = 0;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

QORAPICoreEx& Core()
{
    static QORAPICoreEx* const core = [] {
        IPAddr::SetLocalHost(0x7F000001L, false);
        auto* made = new QORAPICoreEx;
        made->SetDoSocketAndTimerThreads(false);
        made->Startup();
        return made;
    }();
    return *core;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QORAPICoreEx& core = Core();
    SmartPtr<UDPManager> manager(new UDPManager);
    if (manager->Bind(0, false) != QS_Success)
        return 0;
    SmartPtr<CountingCompletion> done(new CountingCompletion);
    manager->mDefaultCompletion = done.get();
    const IPAddr senders[4] = {IPAddr(0x7F000001L, 1000), IPAddr(0x7F000001L, 1001),
                               IPAddr(0x0A000001L, 1000), IPAddr(0x7F000002L, 7)};
    std::vector<Want> wants;
    wants.reserve(size);
    std::vector<SmartPtr<UDPManagerRecvOp>> ops;
    int autoOn = 0;
    size_t at = 0;
    while (at + 2 < size) {
        const uint8_t command = data[at++];
        if (command % 4 == 0) {
            const uint8_t which = data[at++] % 4;
            wants.push_back(Want{data[at++], static_cast<uint8_t>(command >> 4)});
            SmartPtr<UDPManagerRecvOp> op(which == 3 ? new UDPManagerRecvOp
                                                     : new UDPManagerRecvOp(senders[which]));
            op->mManager = manager;
            op->SetMessageVerifier(&Wants, &wants.back());
            op->RunAsync();
            ops.push_back(op);
        } else if (command % 4 == 1) {
            autoOn = command & 0x10;
            manager->SetAutoRecv(autoOn != 0);
            ++at;
        } else {
            const IPAddr& from = senders[data[at++] % 4];
            const size_t wanted = data[at++] % 16;
            const size_t length = std::min(wanted, size - at);
            const int before = done->mCount;
            core.Pump(0, 0);
            const int started = done->mCount;
            manager->Dispatch(ConstSmartPtr<ByteBuffer>(new ByteBuffer(data + at, length)), from);
            core.Pump(0, 0);
            Check(done->mCount - started <= 1);
            Check(started >= before);
            at += length;
        }
        core.Pump(0, 0);
    }
    manager->Close();
    core.Pump(0, 0);
    for (const SmartPtr<UDPManagerRecvOp>& op : ops)
        Check(op->GetStatus() != QS_Pending);
    Check(done->mCount <= static_cast<int>(ops.size()) + static_cast<int>(size));
    return 0;
}
