// The HTTP GET operation's response reader on any bytes of a server, over a memory socket (a
// connected stream pair of the system): the status line, the headers, chunk sizes, chunk data and
// trailers, read into memory as a receive-only run. The op ends with a status, never a crash; a
// body kept in memory never passes the memory limit, and a chunked body's length is the sum of
// its chunks.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "HTTPGetOp.h"

using namespace QORAPI;

namespace {

class MemorySocket : public BlockingSocket
{
public:
    explicit MemorySocket(int descriptor) : BlockingSocket(SocketType_TCP)
    {
        Adopt(static_cast<PlatSocket>(descriptor), IPAddr());
    }
};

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
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t sent = ::send(pair[1], data + written, size - written, 0);
        if (sent <= 0)
            break;
        written += static_cast<size_t>(sent);
    }
    ::close(pair[1]);
    const SmartPtr<MemorySocket> socket(new MemorySocket(pair[0]));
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
