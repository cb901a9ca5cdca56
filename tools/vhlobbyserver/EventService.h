// Service 4, events: a report (05 04 00 01 00, block flags, detail and attachment counts, the
// event type, the blocks, details and attachments) is read whole and answered with 05 04 00 02 00
// and status 0; a report that does not read to its end is answered with -1902.
#pragma once

#include "LobbyServer.h"

namespace VHLobby {

class EventService : public LobbyService
{
public:
    const char* Name() const override { return "event"; }
    void OnMessage(const Bytes& body, std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }
};

} // namespace VHLobby
