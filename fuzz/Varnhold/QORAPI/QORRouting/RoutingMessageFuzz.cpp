// Routing messages on any bytes, through the connection's MsgCallback without a socket. The first
// input byte picks which requests wait (one bit per kind: leave, read, join, register, create,
// client list, group list, member list, bad-user list); the rest is a run of messages, each a
// length byte and that many bytes. Every reply and notification is read or logged, never a crash;
// a notification never stays in the pending list, and the log in its own folder stays bounded.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "QORAPICore.h"
#include "RoutingConnection.h"
#include "RoutingGroupRequests.h"
#include "RoutingRequests.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class Counter : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp> /*op*/) override { ++mCount; }
    uint64_t mCount = 0;
};

QORAPICoreEx& Core()
{
    static QORAPICoreEx* core = [] {
        auto* made = new QORAPICoreEx;
        char folder[] = "/tmp/vhqorroutingfuzzXXXXXX";
        if (::mkdtemp(folder) != nullptr)
            made->SetDefaultFileDirectory(folder);
        made->SetDoSocketAndTimerThreads(false);
        made->Startup();
        return made;
    }();
    return *core;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    Core();
    SmartPtr<RoutingConnection> connection(new RoutingConnection);
    SmartPtr<Counter> counter(new Counter);
    connection->SetDefaultCompletion(counter.get());
    const uint8_t kinds = data[0];
    const SmartPtr<RoutingOp> requests[] = {
        new RoutingLeaveGroupOp(connection.get()),
        new RoutingReadDataObjectOp(connection.get()),
        new RoutingJoinGroupOp(connection.get()),
        new RoutingRegisterClientOp(connection.get()),
        new RoutingCreateGroupOp(connection.get()),
        new RoutingGetClientListOp(connection.get()),
        new RoutingGetGroupListOp(connection.get()),
        new RoutingGetMembersOfGroupOp(connection.get()),
        new RoutingGetBadUserListOp(connection.get()),
    };
    size_t pending = 0;
    for (size_t i = 0; i < sizeof(requests) / sizeof(requests[0]); ++i)
        if (i < 8 ? (kinds >> i) & 1 : kinds == 0xFF) {
            connection->AddOp(requests[i].get());
            ++pending;
        }
    for (size_t at = 1; at < size;) {
        const size_t length = data[at++];
        const size_t take = length < size - at ? length : size - at;
        const SmartPtr<ByteBuffer> message(new ByteBuffer(data + at, take));
        at += take;
        connection->MsgCallback(message.get());
        Check(connection->GetPendingCount() <= pending);
    }
    connection->Kill();
    Core().Pump(0, 0);
    return 0;
}
