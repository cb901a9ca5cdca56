// The HTTP GET operation's response reader on any bytes of a server, over a memory socket (a
// connected stream pair of the system): the status line, the headers, chunk sizes, chunk data and
// trailers, read into memory as a receive-only run. The op ends with a status, never a crash; a
// body kept in memory never passes the memory limit, and a chunked body's length is the sum of
// its chunks.
#include "HTTPGetOp.h"
#include "Varnhold/QORAPI/QORFuzzSocket.h"

using namespace QORAPI;
using QORFuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const auto socket = QORFuzz::PeerSent<BlockingSocket>(data, size);
    if (!socket)
        return 0;
    const SmartPtr<HTTPGetOp> op(new HTTPGetOp("fuzz.invalid", "/"));
    op->mReceiveOnly = true;
    op->mCloseRequested = false;
    op->SetSocket(socket.get());
    op->RunBlock(0);
    const QORStatus status = op->GetStatus();
    Check(status != QS_Pending);
    if (status == QS_Success && op->mBody) {
        Check(op->mBody->length() <= HTTPGetOp::kMaxMemoryBody);
        Check(op->mBody->length() <= size);
        if (op->mChunked)
            Check(op->mBody->length() == op->mContentLength);
    }
    socket->Kill();
    return 0;
}
