// The routing logic per message at a lobby of 1,000 users, in a room of 1,000 members:
// - a room chat notification as the server sends it, handled by the smart routing connection and
//   then turned by the routing logic into its RecvChatEvent and broadcast to 10 subscribed
//   components (the lobby's chat, user list and room controls stand for them), against the smart
//   routing connection's own handling of the same notification (the goal: within 3 times);
// - a server-list refresh with 20 servers of 200 rooms each whose room lists have gone stale
//   (every server's rooms cleared and announced, 100053 broadcast), reported without a goal.
#include <benchmark/benchmark.h>

#include "../QORBenchCore.h"
#include "LobbyBenchLobby.h"
#include "LobbyConfig.h"
#include "LobbyEvents.h"
#include "RoutingLogic.h"
#include "RoutingNotifications.h"
#include "SmartRoutingConnection.h"

#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kMembers = 1000;
constexpr int kSubscribers = 10;
constexpr uint16_t kRoom = 1;
constexpr uint16_t kFirstClient = 0x102;

void Put16(std::vector<uint8_t>& out, const uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The server's peer chat message (type 47) from the sender to the room.
std::vector<uint8_t> ChatBody(const uint16_t sender, const std::wstring& text)
{
    std::vector<uint8_t> body{3, 7, 47};
    Put16(body, sender);
    Put16(body, 0);
    Put16(body, static_cast<uint32_t>(text.size()));
    for (const wchar_t unit : text)
        Put16(body, static_cast<uint32_t>(unit));
    Put16(body, 1);
    Put16(body, kRoom);
    return body;
}

// A connection whose model holds 1,000 clients, all members of one room, the first being the
// local user.
SmartPtr<SmartRoutingConnection> RoomOfThousand()
{
    QORBench::Core();
    SmartPtr<SmartRoutingConnection> model(new SmartRoutingConnection);
    model->SetProductName(std::string());
    SmartPtr<RoutingGroupCreatedOp> created(new RoutingGroupCreatedOp(model.get()));
    created->mGroupId = kRoom;
    created->mGroupName = L"Lobby";
    model->RoutingOpCompleteHook(created.get());
    for (int c = 0; c < kMembers; ++c) {
        const uint16_t id = static_cast<uint16_t>(kFirstClient + c);
        SmartPtr<RoutingClientJoinedServerOp> arrived(new RoutingClientJoinedServerOp(model.get()));
        arrived->mClient = model->GetNewClientInfo();
        arrived->mClient->mClientId = id;
        arrived->mClient->mName = L"Player" + std::to_wstring(c);
        model->RoutingOpCompleteHook(arrived.get());
        SmartPtr<RoutingClientJoinedGroupOp> joined(new RoutingClientJoinedGroupOp(model.get()));
        joined->mGroupId = kRoom;
        joined->mClientId = id;
        joined->mClientName = L"Player" + std::to_wstring(c);
        model->RoutingOpCompleteHook(joined.get());
    }
    return model;
}

// Hands each notification the connection completes straight to the logic, as the lobby's
// completion does on its thread.
class ToLogic : public AsyncOpCompletion
{
public:
    explicit ToLogic(RoutingLogic* logic) : mLogic(logic) {}
    void Complete(SmartPtr<AsyncOp> op) override { mLogic->OnNotice(op.get()); }
    RoutingLogic* mLogic;
};

class ChatCounter : public LobbyBench::Counter
{
public:
    void HandleComponentEvent(ComponentEvent* event) override
    {
        if (auto* const chat = dynamic_cast<RecvChatEvent*>(event))
            mSum += chat->mText.length();
    }
};

void BM_RoutingLogicRoomChatToRecvChatEvent(benchmark::State& state)
{
    LobbyBench::OpenLobby lobby(0);
    RoutingLogic* const logic = LobbyGetRoutingLogic();
    if (!lobby.mOpened || logic == nullptr) {
        state.SkipWithError("the lobby did not open");
        return;
    }
    std::vector<SmartPtr<ChatCounter>> controls;
    for (int i = 0; i < kSubscribers; ++i) {
        controls.emplace_back(new ChatCounter());
        controls.back()->SubscribeToBroadcast(true);
    }
    const SmartPtr<SmartRoutingConnection> model = RoomOfThousand();
    SmartPtr<LobbyServer> server(new LobbyServer());
    server->mName = GUIString("Main");
    logic->Adopt(model.get(), server.get(), kFirstClient, kRoom);
    model->SetDefaultCompletion(new ToLogic(logic));
    if (logic->GetRoomClients()->GetNumClients() != kMembers) {
        state.SkipWithError("the room is not full");
        return;
    }
    const std::vector<uint8_t> body =
        ChatBody(kFirstClient + kMembers / 2, L"good game, well played");
    const ConstSmartPtr<ByteBuffer> message(new ByteBuffer(body.data(), body.size()));
    for (auto _ : state)
        model->MsgCallback(message.get());
    benchmark::DoNotOptimize(controls[0]->mSum);
    if (controls[0]->mSum == 0)
        state.SkipWithError("no chat event reached the controls");
    model->SetDefaultCompletion(nullptr);
    logic->Logout();
    for (const SmartPtr<ChatCounter>& c : controls)
        c->SubscribeToBroadcast(false);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutingLogicRoomChatToRecvChatEvent);

void BM_RoutingLogicRoomChatBaselineSmartConnection(benchmark::State& state)
{
    const SmartPtr<SmartRoutingConnection> model = RoomOfThousand();
    const std::vector<uint8_t> body =
        ChatBody(kFirstClient + kMembers / 2, L"good game, well played");
    const ConstSmartPtr<ByteBuffer> message(new ByteBuffer(body.data(), body.size()));
    for (auto _ : state)
        model->MsgCallback(message.get());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutingLogicRoomChatBaselineSmartConnection);

void BM_RoutingLogicServerListRefresh20x200(benchmark::State& state)
{
    LobbyBench::OpenLobby lobby(kSubscribers);
    RoutingLogic* const logic = LobbyGetRoutingLogic();
    LobbyServerList* const servers = LobbyGetServerList();
    if (!lobby.mOpened || logic == nullptr || servers == nullptr) {
        state.SkipWithError("the lobby did not open");
        return;
    }
    // No directory is asked: the list is full and its answer fresh.
    GetLobbyConfig()->mDirServer.clear();
    for (int s = 0; s < 20; ++s) {
        SmartPtr<LobbyServer> server(new LobbyServer());
        server->mName = GUIString("Server" + std::to_string(s));
        server->mAddress = IPAddr(0x7F000001, static_cast<unsigned short>(30000 + s));
        servers->push_back(server);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const SmartPtr<LobbyServer>& server : *servers)
            for (uint16_t g = 1; g <= 200; ++g) {
                SmartPtr<LobbyGroup> group(new LobbyGroup());
                group->mId = g;
                server->mGroups[g] = group;
            }
        state.ResumeTiming();
        logic->RefreshServerList();
    }
    benchmark::DoNotOptimize(servers->front()->mGroups.size());
    servers->clear();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutingLogicServerListRefresh20x200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QORAPI
