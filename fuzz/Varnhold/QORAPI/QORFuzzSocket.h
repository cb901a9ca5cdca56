// The online library's fuzz targets' memory socket: one end of a connected stream pair of the
// system, adopted by a library socket, whose other end has sent the input's bytes and closed.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "AsyncSocket.h"
#include "QORStatus.h"

namespace QORFuzz {

template <class Base>
class MemorySocket : public Base
{
public:
    explicit MemorySocket(int descriptor) : Base(QORAPI::SocketType_TCP)
    {
        this->Adopt(static_cast<PlatSocket>(descriptor), QORAPI::IPAddr());
    }
};

// A socket from which the bytes can be read, then the peer's close; null when the system has no
// socket pair to give. The count of bytes the peer could send goes to written when asked for.
template <class Base>
QORAPI::SmartPtr<MemorySocket<Base>> PeerSent(const uint8_t* data, size_t size,
                                              size_t* writtenOut = nullptr)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return QORAPI::SmartPtr<MemorySocket<Base>>();
    size_t written = 0;
    while (written < size) {
        const ssize_t sent = ::send(pair[1], data + written, size - written, 0);
        if (sent <= 0)
            break;
        written += static_cast<size_t>(sent);
    }
    ::close(pair[1]);
    if (writtenOut != nullptr)
        *writtenOut = written;
    return QORAPI::SmartPtr<MemorySocket<Base>>(new MemorySocket<Base>(pair[0]));
}

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace QORFuzz
