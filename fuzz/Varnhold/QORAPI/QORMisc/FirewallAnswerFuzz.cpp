// Firewall detection's answer on any bytes of a server, in connection mode: the first input byte
// sets the mode flags, the rest is the answer. A short answer is the reader's exception, never a
// crash; the public address is set only by an answer that carries a non-zero one.
#include <cstdlib>

#include "DetectFirewallOp.h"
#include "ReadBuffer.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class Answer : public DetectFirewallOp
{
public:
    QORStatus Read(const uint8_t* data, size_t size)
    {
        mReply = new ByteBuffer(data, size);
        return CheckResponse();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    SmartPtr<Answer> op(new Answer);
    op->mConnectionFlag = (data[0] & 1) != 0;
    try {
        const QORStatus status = op->Read(data + 1, size - 1);
        Check(status == QS_ServerReq_TryNextServer || (status >= -32768 && status <= 32767));
        Check(!op->GetPublicAddress().IsValid() || size - 1 >= 11);
    } catch (const ReadBufferException&) {
        Check(!op->GetPublicAddress().IsValid());
    }
    return 0;
}
