// Questions to a routing server without a registered connection: its room list over a TCP
// request of its own (2-byte frames, no handshake), and the status of users by one datagram
// (three header bytes 3 7 72, a count byte and the ids; answered by 3 7 73, the count and one
// status byte per id, in ascending id order).
#pragma once

#include <cstdint>
#include <map>

#include "RoutingGroupRequests.h"
#include "ServerRequestOp.h"
#include "UDPManager.h"

namespace QORAPI {

class RoutingGetGroupListReqOp : public ServerRequestOp
{
public:
    RoutingGetGroupListReqOp(const IPAddr& address, uint8_t fieldMask);

    // The groups land here (plain records: the list has no connection).
    SmartPtr<RoutingGetGroupListOp> mGroupListOp;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
};

class RoutingGetUserStatusOp : public UDPManagerSendRecvOp
{
public:
    RoutingGetUserStatusOp(const IPAddr& address, UDPManager* manager);

    // Enters an id with status 0; one already present keeps its status.
    void AddQORUserId(uint32_t userId) { mUserStatuses.emplace(userId, 0); }
    QORStatus CheckResponse(ReadBuffer& reader) override;

    std::map<uint32_t, uint8_t> mUserStatuses;

protected:
    void RunHook() override;
};

} // namespace QORAPI
