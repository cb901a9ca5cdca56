// The routing server's administration requests: the firewall test (the server tries to reach a
// port the client listens on), the request to be disconnected, and the captain's changes of a
// group (hand over the captaincy, the player limit, the name, the password). The group changes
// and the firewall test's first answer are the status reply (66); the firewall test ends with its
// result (19: status and port). The disconnect request is never entered as pending: nothing
// answers it, so its completion is never called. A name or password wider than its 16-bit count
// refuses the request before anything is sent (QS_InvalidMessage).
#pragma once

#include <cstdint>
#include <string>

#include "BlockingSocket.h"
#include "RoutingConnection.h"
#include "RoutingRequests.h"

namespace QORAPI {

class RoutingDetectFirewallOp : public RoutingOp
{
public:
    static constexpr uint8_t kRequest = 18;
    static constexpr uint8_t kResult = 19;

    explicit RoutingDetectFirewallOp(RoutingConnection* connection) : RoutingOp(connection) {}
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_DetectFirewall; }

    // With the listen flag the port is the listening socket's (0: the system's choice, replaced
    // by the port it chose); the socket only listens and is closed when the op ends.
    uint16_t mPort = 0;
    uint32_t mMaxWait = 0;
    SmartPtr<BlockingSocket> mListenSocket;
    bool mListen = true;
    bool mAwaitingFirstReply = false;

protected:
    void CleanupHook() override;
};

class RoutingDisconnectClientOp : public RoutingOp
{
public:
    explicit RoutingDisconnectClientOp(RoutingConnection* connection) : RoutingOp(connection) {}
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_DisconnectClient; }
};

class RoutingRelinquishCaptaincyOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_RelinquishCaptaincy; }

    uint16_t mGroupId = 0;
    uint16_t mNewCaptain = 0;
};

class RoutingSetGroupMaxPlayersOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SetGroupMaxPlayers; }

    uint16_t mGroupId = 0;
    uint16_t mMaxPlayers = 0;
};

class RoutingSetGroupNameOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SetGroupName; }

    uint16_t mGroupId = 0;
    std::wstring mName;
};

class RoutingSetGroupPasswordOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SetGroupPassword; }

    uint16_t mGroupId = 0;
    std::wstring mPassword;
};

} // namespace QORAPI
