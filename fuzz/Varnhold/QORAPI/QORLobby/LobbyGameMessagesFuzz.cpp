// The game record's staging messages and its readers on any bytes from a peer. The first byte
// picks the side and the sender: bit 0 clear, the record is the captain's of a game with two
// members; set, a member's (with the captain and the other member). Bits 1 and 2 pick who sent
// the messages (the captain, either member, or nobody known). The rest is cut into messages, each
// a length byte and that many bytes, every one handed to HandleGameMessageHook; the whole rest is
// also read as a join request, a join reply, a game summary and game details. No seat may ever
// hold a state, colour or team it cannot show, nor an option a value at or above its limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "LobbyStaging.h"
#include "VHLobbyGame.h"

using namespace QORAPI;

namespace {

// The record's channel without a network: what it sends is delivered back to itself when it is
// for the whole game or the captain (so a captain's answers run too), up to a bound.
class LoopChannel : public VHLobbyChannel
{
public:
    bool BroadcastToGame(const std::vector<uint8_t>& bytes) override { return Loop(bytes); }
    bool SendToCaptain(const std::vector<uint8_t>& bytes) override
    {
        return mCaptain && Loop(bytes);
    }
    bool SendToClient(const LobbyClient*, const std::vector<uint8_t>&) override { return true; }
    void KickClient(LobbyClient*) override {}
    void ResetReadyFlags() override {}
    void NotifyStagingChange() override {}
    LobbyClient* Me() override { return mMe.get(); }
    void BroadcastEvent(ComponentEvent* event) override
    {
        const SmartPtr<ComponentEvent> hold(event);
    }
    void ShowMessage(const GUIString&, const GUIString&) override {}
    void Log(const std::string&) override {}
    void SetSlotConnected(int seat, bool) override
    {
        if (seat < 0 || seat >= kVHLobbySeats)
            std::abort();
    }
    void CancelConnectDialog() override {}
    bool IsConnectDialogRunning() override { return true; }

    bool Loop(const std::vector<uint8_t>& bytes)
    {
        if (mDepth > 4 || mGame == nullptr)
            return true;
        ++mDepth;
        mGame->HandleGameMessageHook(mCaptainClient.get(), bytes.data(), bytes.size());
        --mDepth;
        return true;
    }

    VHLobbyGame* mGame = nullptr;
    SmartPtr<LobbyClient> mMe;
    SmartPtr<LobbyClient> mCaptainClient;
    bool mCaptain = false;
    int mDepth = 0;
};

SmartPtr<LobbyClient> Client(VHLobbyGame& game, uint16_t id, const char* name)
{
    SmartPtr<LobbyClient> client(new LobbyClient());
    client->mClientId = id;
    client->mName = GUIString(name);
    client->mPlayer = new VHLobbyPlayer();
    game.mClientList->Add(client.get());
    return client;
}

void Check(const VHLobbyGame& game)
{
    for (int o = 0; o < VHOpt_Count; ++o)
        if (game.GetOption(o) >= VHLobbyOptionLimit(o))
            std::abort();
    for (int s = 0; s < kVHLobbySeats; ++s) {
        const VHLobbyPlayerSlot* const slot = game.GetPlayerSlot(s);
        if (slot->GetState() > VHSeat_LastState ||
            slot->GetOption(VHSeatOpt_Color) >= kVHLobbyColors ||
            slot->GetOption(VHSeatOpt_Team) > kVHLobbyMaxTeam)
            std::abort();
        if ((slot->GetClient() != nullptr) != (slot->GetPlayer() != nullptr))
            std::abort();
        if (slot->GetClient() != nullptr && slot->GetState() != VHSeat_Player)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool captain = (data[0] & 1) == 0;
    SmartPtr<VHLobbyGame> game(new VHLobbyGame());
    SmartPtr<LoopChannel> channel(new LoopChannel());
    channel->mGame = game.get();
    channel->mCaptain = captain;
    game->SetChannel(channel.get());
    game->mCaptainId = kStagingCaptainId;
    game->mIAmHost = captain;
    SmartPtr<LobbyClient> clients[3] = {Client(*game, 0, "cap"), Client(*game, 1, "one"),
                                        Client(*game, 2, "two")};
    channel->mCaptainClient = clients[0];
    channel->mMe = clients[captain ? 0 : 1];
    game->HandleHostGameHook(clients[0].get());
    for (int i = 1; i < 3; ++i)
        game->GetPlayerSlot(i)->SetPlayer(clients[i].get(),
                                          static_cast<VHLobbyPlayer*>(clients[i]->mPlayer.get()));
    const int who = (data[0] >> 1) & 3;
    SmartPtr<LobbyClient> stranger(new LobbyClient());
    LobbyClient* const sender = who < 3 ? clients[who].get() : stranger.get();

    size_t at = 1;
    while (at < size) {
        const size_t length = data[at++];
        const size_t n = length < size - at ? length : size - at;
        game->HandleGameMessageHook(sender, data + at, n);
        Check(*game);
        at += n;
    }

    const uint8_t* const rest = data + 1;
    const size_t restSize = size - 1;
    SmartPtr<LobbyClient> joiner(new LobbyClient());
    joiner->mName = GUIString("joiner");
    game->HandleJoinGameRequestHook(joiner.get(), rest, restSize);
    SmartPtr<VHLobbyGame> listed(new VHLobbyGame());
    listed->mGameType = (data[0] & 8) != 0 ? LobbyGameType_Internet : LobbyGameType_Lan;
    listed->HandleJoinGameReplyHook(rest, restSize);
    listed->ReadSummaryHook(rest, restSize);
    listed->ReadDetailsHook(rest, restSize);
    Check(*game);
    Check(*listed);
    for (int i = 0; i < listed->GetNumFiles(); ++i)
        (void)listed->GetFile(i);
    return 0;
}
