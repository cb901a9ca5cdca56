// The game record's staging messages at a member (no speed goal: a staged game sees a few a
// second): one round of an option, a seat option and a full game state handed to
// HandleGameMessageHook, beside the same three only read and checked (VHLobbyReadMessage).
#include <benchmark/benchmark.h>

#include "VHLobbyGame.h"

#include <vector>

namespace QORAPI {
namespace {

// A member's channel that sends and shows nothing.
class QuietChannel : public VHLobbyChannel
{
public:
    bool BroadcastToGame(const std::vector<uint8_t>&) override { return true; }
    bool SendToCaptain(const std::vector<uint8_t>&) override { return true; }
    bool SendToClient(const LobbyClient*, const std::vector<uint8_t>&) override { return true; }
    void ResetReadyFlags() override {}
    void NotifyStagingChange() override {}
    LobbyClient* Me() override { return mMe.get(); }
    void BroadcastEvent(ComponentEvent* event) override
    {
        const SmartPtr<ComponentEvent> hold(event);
    }
    void Log(const std::string&) override {}
    SmartPtr<LobbyClient> mMe;
};

struct Member
{
    Member()
    {
        game->SetChannel(channel.get());
        game->mCaptainId = 0;
        for (uint16_t i = 0; i < 2; ++i) {
            clients[i] = new LobbyClient();
            clients[i]->mClientId = i;
            clients[i]->mPlayer = new VHLobbyPlayer();
            game->mClientList->Add(clients[i].get());
        }
        channel->mMe = clients[1];
        VHLobbyMessage state;
        state.mType = VHLobbyMsg_GameState;
        state.mOptions = {0, 1, 0, 0, 0, 13, 1, 1, 1, 500, 3, 0, 1, 0, 0, 1};
        for (auto& seat : state.mSeats)
            seat.mOptions = {0, 0, 0, 5, 0, 100};
        state.mSeats[0].mOptions = {3, 0, 0, 5, 0, 100};
        state.mSeats[0].mClientId = 0;
        state.mSeats[1].mOptions = {3, 0, 1, 5, 0, 100};
        state.mSeats[1].mClientId = 1;
        messages = {{100, 1, 3}, {101, 1, 2, 4}, VHLobbyWriteMessage(state)};
    }
    SmartPtr<VHLobbyGame> game{new VHLobbyGame()};
    SmartPtr<QuietChannel> channel{new QuietChannel()};
    SmartPtr<LobbyClient> clients[2];
    std::vector<std::vector<uint8_t>> messages;
};

void BM_HandleGameMessages(benchmark::State& state)
{
    Member m;
    for (auto _ : state)
        for (const std::vector<uint8_t>& bytes : m.messages)
            m.game->HandleGameMessageHook(m.clients[0].get(), bytes.data(), bytes.size());
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_HandleGameMessages);

void BM_BaselineReadGameMessages(benchmark::State& state)
{
    Member m;
    VHLobbyMessage out;
    std::string error;
    for (auto _ : state)
        for (const std::vector<uint8_t>& bytes : m.messages) {
            benchmark::DoNotOptimize(VHLobbyReadMessage(bytes.data(), bytes.size(), 0, out, error));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_BaselineReadGameMessages);

} // namespace
} // namespace QORAPI
