// The routing service in-process: its byte-exact replies to a register, the notifications it
// pushes to the other connections, what a closing connection leaves behind, and the user-status
// datagram.
#include "RoutingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace VHLobby;

namespace {

Bytes Hex(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (const char c : text)
        if (c != ' ')
            digits += c;
    EXPECT_TRUE(ParseHex(digits, out));
    return out;
}

// One connection of the service: its state and what the service sends to it and to others.
struct Peer
{
    explicit Peer(uint64_t id) : mId(id) {}
    std::vector<Bytes> Send(RoutingService& service, const Bytes& body)
    {
        std::vector<Bytes> replies;
        mPushed.clear();
        service.OnPeerMessage(LobbyPeer{{}, kPlatInvalidSocket, &mState, mId, &mPushed}, body,
                              replies);
        return replies;
    }
    uint64_t mId;
    std::shared_ptr<void> mState;
    std::vector<std::pair<uint64_t, Bytes>> mPushed;
};

const Bytes kRegisterAb =
    Hex("03 07 34 02 00 61 00 62 00 00 00 00 00 00 00 00 00 00 00 15 00 00 00 04 00 00 00");

} // namespace

TEST(RoutingServiceTest, TheRegisterExampleGetsItsTwoRepliesByteForByte)
{
    RoutingService service(nullptr);
    EXPECT_EQ(2, service.FieldSize());
    Peer peer(1);
    const std::vector<Bytes> replies = peer.Send(service, kRegisterAb);
    ASSERT_EQ(2u, replies.size());
    EXPECT_EQ(Hex("03 07 33 00 00 02 01 02 00 61 00 62 00 78 00 00 00"), replies[0]);
    EXPECT_EQ(Hex("03 07 17 00 00 01 00 02 01 02 00 61 00 62 00 04 00 00 00"), replies[1]);
    // The same name again, and a second register on the same connection, are refused.
    Peer other(2);
    EXPECT_EQ(Hex("03 07 33 39 f6"), other.Send(service, kRegisterAb)[0]);
    EXPECT_EQ(Hex("03 07 33 36 f6"), peer.Send(service, kRegisterAb)[0]);
    // Requests before registering are refused with the status reply; a malformed one too.
    Peer stranger(3);
    EXPECT_EQ(Hex("03 07 42 1d f6"), stranger.Send(service, Hex("03 07 2b 01 00"))[0]);
    EXPECT_EQ(Hex("03 07 42 25 f6"), peer.Send(service, Hex("03 07 2b 01"))[0]);
}

TEST(RoutingServiceTest, OthersAreToldOfArrivalsRoomsAndDeparturesAndChatReachesItsRoom)
{
    RoutingService service(nullptr);
    Peer host(1);
    Peer guest(2);
    host.Send(service, kRegisterAb);
    guest.Send(service, Hex("03 07 34 01 00 63 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                            "00 00 00"));
    // The host hears of the guest: client 0x0103, "c", flags 0.
    ASSERT_EQ(1u, guest.mPushed.size());
    EXPECT_EQ(1u, guest.mPushed[0].first);
    EXPECT_EQ(Hex("03 07 08 03 01 01 00 63 00 00 00 00 00"), guest.mPushed[0].second);
    // A chat room created and joined by the host: the guest hears of the room, then of the join
    // and the count.
    const std::vector<Bytes> created = host.Send(
        service, Hex("03 07 0d ff ff 01 00 4c 00 00 00 00 00 01 00 08 00 00 00 00 00 00 ff ff"));
    ASSERT_EQ(2u, created.size());
    EXPECT_EQ(Hex("03 07 0c 00 00 01 00 01 00 4c 00 ff ff"), created[0]);
    EXPECT_EQ(Hex("03 07 29 00 00 01 00 00 00"), created[1]);
    ASSERT_EQ(3u, host.mPushed.size());
    EXPECT_EQ(Hex("03 07 20 01 00 01 00 4c 00 00 00 00 08 00 00 00 00 00 00"),
              host.mPushed[0].second);
    EXPECT_EQ(Hex("03 07 47 01 00 01 00"), host.mPushed[2].second);
    // The guest joins at once and chats to the room: only the host gets it.
    guest.Send(service, Hex("03 07 2a 01 00 00 00 00 00 00 00"));
    guest.Send(service, Hex("03 07 36 00 00 01 00 68 00 01 00 01 00"));
    ASSERT_EQ(1u, guest.mPushed.size());
    EXPECT_EQ(1u, guest.mPushed[0].first);
    EXPECT_EQ(Hex("03 07 2f 03 01 00 00 01 00 68 00 01 00 01 00"), guest.mPushed[0].second);
    // The guest's connection closes: it leaves the room (count 1) and the server.
    std::vector<std::pair<uint64_t, Bytes>> pushed;
    service.OnClose(LobbyPeer{{}, kPlatInvalidSocket, &guest.mState, guest.mId, &pushed});
    ASSERT_EQ(3u, pushed.size());
    EXPECT_EQ(Hex("03 07 09 01 00 03 01"), pushed[0].second);
    EXPECT_EQ(Hex("03 07 47 01 00 01 00"), pushed[1].second);
    EXPECT_EQ(Hex("03 07 0a 03 01"), pushed[2].second);
}

TEST(RoutingServiceTest, TheUserStatusDatagramAnswersEveryIdInOrder)
{
    RoutingService service(nullptr);
    Bytes answer;
    ASSERT_TRUE(service.OnDatagram(Hex("03 07 48 02 03 00 00 00 05 00 00 00"), answer));
    EXPECT_EQ(Hex("03 07 49 02 00 00"), answer);
    EXPECT_FALSE(service.OnDatagram(Hex("03 07 48 02 03 00 00 00"), answer));
    EXPECT_FALSE(service.OnDatagram(Hex("03 07 47 00"), answer));
}
