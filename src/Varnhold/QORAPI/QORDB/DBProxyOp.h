// One request of the database proxy (service 14): a request message, then a reply that may come
// in several parts on the same connection.
//
//   request     u8 5, u16 14, u16 message type, u16 sub-type, the request data as is
//   reply part  u8 5, u16 14, u16 message type, u16 sub-type, s16 status, u16 text length and
//               the text, u8 flags (0x80 on the last part), the payload part
//
// The payloads of all parts are joined in arrival order; only the last part's status, types and
// text count. A part of another service is an invalid header and the next server is tried; the
// bytes of an abandoned server's parts are dropped before the next attempt. The request runs
// authenticated when an auth type is set (AuthRequestOp).
#pragma once

#include <cstdint>
#include <string>

#include "PeerAuthOp.h"
#include "WriteBuffer.h"

namespace QORAPI {

class DBProxyOp : public AuthRequestOp
{
public:
    static constexpr uint16_t kService = 14;
    static constexpr uint8_t kLastPart = 0x80;

    explicit DBProxyOp(ServerContext* context = nullptr) : AuthRequestOp(context) {}
    explicit DBProxyOp(const IPAddr& address) : AuthRequestOp(address) {}

    uint16_t mMessageType = 0;
    uint16_t mSubType = 0;
    ConstSmartPtr<ByteBuffer> mRequestData;

    uint16_t GetReplyMessageType() const { return mReplyMessageType; }
    uint16_t GetReplySubType() const { return mReplySubType; }
    const std::string& GetReplyText() const { return mReplyText; }
    const ConstSmartPtr<ByteBuffer>& GetReplyData() const { return mReplyData; }

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;
    // CheckResponse for a reply whose sub-type must be the request's plus 1: a result other than
    // 0 unchanged, then QS_Success or the invalid header of another sub-type.
    QORStatus CheckSubTypeReply(uint16_t requestSubType);

    uint16_t mReplyMessageType = 0;
    uint16_t mReplySubType = 0;
    WriteBuffer mAccumulator;
    ConstSmartPtr<ByteBuffer> mReplyData;
    std::string mReplyText;
};

} // namespace QORAPI
