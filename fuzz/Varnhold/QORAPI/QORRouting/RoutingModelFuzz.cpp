// The smart routing connection's model on any run of replies and notifications, through the
// connection's MsgCallback and its completion hook. The first byte picks the waiting requests
// (one bit per kind: register, join with its member list, client list, group list, member list,
// leave) and bit 0x80 asks at registration that clients leave with their last group; the rest is
// a run of messages, each a length byte and that many bytes. Between messages the three
// iterations step on, so an erase or a registration under a cursor is caught. After every
// message each record of the model sits under its own id and every member has its client.
#include <cstdlib>
#include <string>

#include "QORAPICore.h"
#include "RoutingGroupRequests.h"
#include "RoutingRequests.h"
#include "SmartRoutingConnection.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

QORAPICoreEx& Core()
{
    static QORAPICoreEx* core = [] {
        auto* made = new QORAPICoreEx;
        made->SetDoSocketAndTimerThreads(false);
        made->Startup();
        return made;
    }();
    return *core;
}

void CheckModel(SmartRoutingConnection& model)
{
    AutoCrit lock(model.GetModelLock());
    for (const auto& [id, client] : model.GetClientMap())
        Check(client && client->mClientId == id &&
              dynamic_cast<SmartRoutingClientInfo*>(client.get()) != nullptr);
    for (const auto& [id, group] : model.GetGroupMap()) {
        Check(static_cast<bool>(group));
        for (const auto& [clientId, member] : group->mMembers)
            Check(member && member->mClient && member->mClient->mClientId == clientId);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    Core();
    SmartPtr<SmartRoutingConnection> connection(new SmartRoutingConnection);
    connection->SetProductName(std::string());
    const uint8_t kinds = data[0];
    auto* registering = new RoutingRegisterClientOp(connection.get());
    registering->mExtraFlags = (kinds & 0x80) != 0 ? 2 : 0;
    auto* joining = new RoutingJoinGroupOp(connection.get());
    joining->mGroupId = 1;
    joining->mJoinFlags = 1;
    auto* members = new RoutingGetMembersOfGroupOp(connection.get());
    members->mGroupId = 1;
    auto* leaving = new RoutingLeaveGroupOp(connection.get());
    leaving->mGroupId = 1;
    const SmartPtr<RoutingOp> requests[] = {
        registering,
        joining,
        new RoutingGetClientListOp(connection.get()),
        new RoutingGetGroupListOp(connection.get()),
        members,
        leaving,
    };
    for (size_t i = 0; i < sizeof(requests) / sizeof(requests[0]); ++i)
        if ((kinds >> i) & 1)
            connection->AddOp(requests[i].get());
    SmartRoutingConnection::ClientInfo client;
    SmartRoutingConnection::GroupInfo group;
    SmartRoutingConnection::MemberInfo member;
    connection->StartClientItr();
    connection->StartGroupItr();
    for (size_t at = 1; at < size;) {
        const size_t length = data[at++];
        const size_t take = length < size - at ? length : size - at;
        const SmartPtr<ByteBuffer> message(new ByteBuffer(data + at, take));
        at += take;
        connection->MsgCallback(message.get());
        CheckModel(*connection);
        if (!connection->GetNextClient(client))
            connection->StartClientItr();
        if (!connection->GetNextGroup(group))
            connection->StartGroupItr();
        if (!connection->GetNextMember(member) && connection->GetNextGroup(group))
            connection->StartMemberItr(group.mGroupId);
        SmartPtr<SmartRoutingClientInfo> found;
        connection->FindClient(L"a", found);
    }
    connection->Kill();
    Core().Pump(0, 0);
    return 0;
}
