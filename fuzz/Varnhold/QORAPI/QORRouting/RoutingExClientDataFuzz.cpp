// The extended client data on any bytes: every entry is read by its length byte, so the reader
// either stops inside the input or reports its end; a user id is only ever taken from an entry of
// kind 1 and length 4.
#include <cstdlib>

#include "ReadBuffer.h"
#include "RoutingNotifications.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    ReadBuffer reader(data, size);
    RoutingClientInfo client;
    try {
        RoutingClientJoinedServerOp::ParseExClientData(reader, client);
    } catch (const ReadBufferException&) {
        return 0;
    }
    Check(reader.pos() <= size);
    // Without a kind-1 entry of length 4 the user id stays 0.
    bool hasId = false;
    const uint8_t count = size > 0 ? data[0] : 0;
    size_t at = 1;
    for (uint8_t i = 0; i < count && at + 2 <= size; ++i) {
        hasId = hasId || (data[at] == 1 && data[at + 1] == 4);
        at += 2 + data[at + 1];
    }
    Check(hasId || client.mUserId == 0);
    return 0;
}
