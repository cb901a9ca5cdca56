// A queue socket with calls that do one socket operation in the caller's thread and return when
// it is done or its time is up; outputs are written only on success. The queue, the socket
// thread and the timer thread are not involved.
#pragma once

#include "QueueSocket.h"

namespace QORAPI {

class BlockingSocket : public QueueSocket
{
public:
    explicit BlockingSocket(int type) : QueueSocket(type) {}

    QORStatus Connect(const IPAddr& address, unsigned long timeout);
    QORStatus SendBytes(const ByteBuffer* bytes, unsigned long timeout);
    // The message carries its length field.
    QORStatus SendMsg(const ByteBuffer* message, unsigned long timeout);
    QORStatus RecvMsg(ConstSmartPtr<ByteBuffer>& out, unsigned long timeout);
    QORStatus RecvCRMsg(ConstSmartPtr<ByteBuffer>& out, unsigned long timeout);
    QORStatus SendBytesTo(const ByteBuffer* bytes, const IPAddr& to, unsigned long timeout);
    QORStatus RecvBytesFrom(ConstSmartPtr<ByteBuffer>& out, unsigned short size, IPAddr& from,
                            unsigned long timeout);
    QORStatus RecvBytes(ConstSmartPtr<ByteBuffer>& out, unsigned int count, unsigned int timeout);

protected:
    AsyncSocket* Duplicate() override { return new BlockingSocket(GetType()); }
};

} // namespace QORAPI
