// The ping replies on any bytes: the first input byte picks the reader (even: a TCP ping's reply
// with the server's information texts, odd: a datagram of the many-server ping, checked against a
// nonce the input's next four bytes give). A short reply is the reader's exception or "not an
// answer", never a crash; an answer to the datagram ping always carries the nonce.
#include <cstdlib>
#include <cstring>

#include "PingOp.h"
#include "ReadBuffer.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class Ping : public PingOp
{
public:
    Ping() : PingOp(IPAddr(0x7F000001L, 1), 4, true) {}
    QORStatus Read(const uint8_t* data, size_t size)
    {
        mReply = new ByteBuffer(data, size);
        return CheckResponse();
    }
};

class MultiPing : public MultiPingOp
{
public:
    int Read(MultiPingStruct* server, const ByteBuffer* reply)
    {
        return HandleResponse(server, reply);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    if ((data[0] & 1) == 0) {
        SmartPtr<Ping> ping(new Ping);
        try {
            const QORStatus status = ping->Read(data + 1, size - 1);
            Check(status == QS_Success || status == QS_ServerReq_TryNextServer);
        } catch (const ReadBufferException&) {
        }
        return 0;
    }
    if (size < 5)
        return 0;
    SmartPtr<MultiPing> op(new MultiPing);
    SmartPtr<MultiPingStruct> server(new MultiPingStruct);
    int32_t nonce = 0;
    std::memcpy(&nonce, data + 1, 4);
    server->mNonce = nonce;
    SmartPtr<ByteBuffer> reply(new ByteBuffer(data + 5, size - 5));
    const int answer = op->Read(server.get(), reply.get());
    Check(answer == 0 || answer == 1);
    if (answer == 1)
        Check(size - 5 >= 7 && std::memcmp(data + 8, &nonce, 4) == 0);
    return 0;
}
