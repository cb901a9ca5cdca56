// One authenticated call to a contest service (2-byte frames, small header 3, 4): the call (1)
// carries the caller's user id from the authentication context's certificate, the call type, 16
// zero bytes and the call data as is; the reply (2) carries a status and any number of bytes, kept
// as the reply data whatever the status. The op runs only with an authentication type (else
// QS_ServerReq_NeedAuthContext, nothing sent) and always presents the primary certificate. Call
// data too long for the 2-byte frame refuses the call before it is sent (QS_InvalidMessage).
#pragma once

#include <cstdint>

#include "PeerAuthOp.h"

namespace QORAPI {

class ContestCallOp : public AuthRequestOp
{
public:
    static constexpr uint8_t kService = 4;
    static constexpr uint8_t kCall = 1;
    static constexpr uint8_t kCallReply = 2;

    explicit ContestCallOp(ServerContext* context);
    explicit ContestCallOp(const IPAddr& address);

    int16_t mCallType = 0;
    ConstSmartPtr<ByteBuffer> mCallData;
    ConstSmartPtr<ByteBuffer> mReplyData;

protected:
    void RunHook() override;
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
};

} // namespace QORAPI
