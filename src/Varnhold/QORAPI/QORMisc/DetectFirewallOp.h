// Firewall detection: a server of the service is told a port of this machine and tries to reach
// it from outside, by connecting to it (connection mode) or by sending it a datagram (datagram
// mode, which waits for that datagram here). The answer also carries this machine's address as
// the server saw it.
#pragma once

#include <cstdint>

#include "ServerRequestOp.h"
#include "SocketOps.h"

namespace QORAPI {

class DetectFirewallOp : public ServerRequestOp
{
public:
    // The tracking kind of the wait for the server's datagram.
    static constexpr int32_t kDatagramKind = 1000;

    explicit DetectFirewallOp(ServerContext* context = nullptr);

    const IPAddr& GetPublicAddress() const { return mPublicAddress; }
    const SmartPtr<BlockingSocket>& GetOwnSocket() const { return mOwnSocket; }

    uint16_t mPort = 0;
    // Connection mode: sent to the server; datagram mode: the most milliseconds to wait for the
    // datagram, 0 none.
    uint64_t mWaitTime = 0;
    bool mOpenOwnSocket = true;
    bool mConnectionFlag = true;
    bool mDatagramMode = false;

protected:
    void RunHook() override;
    void CleanupHook() override;
    void CallbackHook(AsyncOp* child, int32_t kind) override;
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    virtual QORStatus RecvServerDatagram();

private:
    uint64_t DatagramTimeout() const;
    void StartDatagramReceive();

    SmartPtr<BlockingSocket> mOwnSocket;
    SmartPtr<RecvBytesFromOp> mDatagramReceive;
    IPAddr mPublicAddress;
};

} // namespace QORAPI
