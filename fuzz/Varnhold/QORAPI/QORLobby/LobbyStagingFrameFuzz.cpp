// The staging channel on any bytes from a peer. The first byte picks the side: even, the bytes
// come on a joined member's connection to a captain with two members; odd, they come from the
// captain to a member that asked to join. Neither side may crash, grow past a room of eight, or
// take a message or a chat line as coming from anybody but the connection it came on.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "LobbyStaging.h"

using namespace QORAPI;

namespace {

class NullCarrier : public StagingCarrier
{
public:
    void SendBytes(uint32_t, const std::vector<uint8_t>& bytes) override { mSent.push_back(bytes); }
    void CloseConnection(uint32_t) override {}
    std::vector<std::vector<uint8_t>> mSent;
};

class CheckingGame : public LobbyGame
{
public:
    void HandleGameMessageHook(LobbyClient* sender, const uint8_t*, size_t size) override
    {
        if (sender == nullptr || size == 0 || (mCaptain && sender->mClientId != mOnlySender))
            std::abort();
    }
    bool mCaptain = false;
    uint16_t mOnlySender = 0;
};

std::vector<uint8_t> JoinRequest(const char* name)
{
    std::vector<uint8_t> body{StagingMsg_JoinRequest};
    WireWriter w(body);
    w.Name(name);
    w.Bytes({});
    w.Bytes({});
    StagingFrame frame;
    frame.mRoute = StagingRoute_Captain;
    frame.mBody = body;
    return StagingWriteFrame(frame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SmartPtr<NullCarrier> carrier(new NullCarrier());
    SmartPtr<StagingSession> session(new StagingSession(carrier.get()));
    session->mBroadcast = [](int) {};
    session->mExit = [](int) {};
    session->mLog = [](const std::string&) {};
    SmartPtr<CheckingGame> game(new CheckingGame());
    // A chat line too comes only from the connection's own client, never empty.
    session->mChat = [&game](LobbyClient* sender, int, const GUIString& text) {
        if (sender == nullptr || text.empty() ||
            (game->mCaptain && sender->mClientId != game->mOnlySender))
            std::abort();
    };
    if (data[0] % 2 == 0) {
        game->mCaptain = true;
        session->Host(game.get(), GUIString("cap"));
        for (uint32_t c = 1; c <= 2; ++c) {
            session->Accepted(c);
            const std::vector<uint8_t> join = JoinRequest(c == 1 ? "one" : "two");
            session->Received(c, join.data(), join.size());
        }
        game->mOnlySender = game->mClientList->FindByName(GUIString("one"))->mClientId;
        session->Received(1, data + 1, size - 1);
    } else {
        session->Join(game.get(), GUIString("me"), GUIString());
        session->Received(0, data + 1, size - 1);
    }
    if (game->mClientList->GetNumClients() > kStagingMaxMembers)
        std::abort();
    return 0;
}
