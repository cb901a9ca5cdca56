// The frame and CR-LF line readers on any bytes of a peer, over a memory socket (a connected
// stream pair of the system): the first input byte picks the reader (the length-field sizes 1, 2,
// 3 and 4, or text lines), the rest is what the peer sent before it closed. Every message fits the
// frame's limit, every line ends with its NUL within the line limit and holds no CR LF, the bytes
// read never exceed the bytes sent, and the readers end with a status, never a crash.
#include <cstdlib>
#include <cstring>

#include "QORAPICore.h"
#include "SocketOps.h"
#include "Varnhold/QORAPI/QORFuzzSocket.h"

using namespace QORAPI;
using QORFuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const int mode = data[0] % 5;
    size_t written = 0;
    const auto socket = QORFuzz::PeerSent<AsyncSocket>(data + 1, size - 1, &written);
    if (!socket)
        return 0;
    uint64_t consumed = 0;
    for (int round = 0; round < 100000; ++round) {
        QORStatus status;
        if (mode < 4) {
            socket->SetLengthFieldSize(static_cast<unsigned char>(mode == 0   ? 1
                                                                  : mode == 1 ? 2
                                                                  : mode == 2 ? 3
                                                                              : 4));
            SmartPtr<RecvMsgOp> op(new RecvMsgOp(socket.get()));
            op->RunBlock(0);
            status = op->GetStatus();
            if (status == QS_Success) {
                Check(op->GetMsg() && op->GetMsg()->length() > 0 &&
                      op->GetMsg()->length() < 255999);
                consumed += op->GetMsg()->length();
            }
        } else {
            SmartPtr<RecvCRMsgOp> op(new RecvCRMsgOp(socket.get()));
            op->RunBlock(0);
            status = op->GetStatus();
            if (status == QS_Success) {
                const ConstSmartPtr<ByteBuffer>& line = op->GetBytes();
                Check(line && line->length() >= 1 && line->length() < RecvCRMsgOp::kMaxLine);
                Check(line->data()[line->length() - 1] == 0);
                for (uint64_t i = 0; i + 1 < line->length(); ++i)
                    Check(!(line->data()[i] == '\r' && line->data()[i + 1] == '\n'));
                consumed += line->length() + 1;
            } else {
                Check(status == QS_AsyncSocket_Shutdown ||
                      status == QS_RecvMsg_InvalidMessageLength);
            }
        }
        Check(consumed <= written);
        if (status != QS_Success)
            break;
    }
    return 0;
}
