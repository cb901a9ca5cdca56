// The database proxy's multi-part reply reader and the version check's reply on any bytes: the
// input is a sequence of parts, each a u16 length and that many bytes, handed to the version
// check's reader one by one until it stops asking for more; then the version and patch records'
// readers on the same bytes. Unreadable parts end with a status or the reader's exception.
#include <algorithm>

#include "CheckValidVersionOp.h"
#include "../QORAuth/QORAuthFuzzSupport.h"

using namespace QORAPI;
using namespace QORAuthFuzz;

namespace {

class VersionReply : public CheckValidVersionOp
{
public:
    VersionReply() : CheckValidVersionOp("product", nullptr) {}
    QORStatus Part(const uint8_t* data, size_t size)
    {
        mReply = new ByteBuffer(data, size);
        return CheckResponse();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    SmartPtr<VersionReply> op(new VersionReply);
    size_t at = 0;
    try {
        while (at + 2 <= size) {
            const size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
            const QORStatus status = op->Part(data + at + 2, length);
            at += 2 + length;
            if (status != QS_ServerReq_Recv)
                break;
        }
    } catch (const ReadBufferException&) {
    }
    try {
        ReadBuffer in(data, size);
        SmartPtr<VersionData> version(new VersionData);
        version->ReadFromBuffer(in);
    } catch (const ReadBufferException&) {
    }
    try {
        ReadBuffer in(data, size);
        SmartPtr<PatchData> patch(new PatchData);
        patch->ReadFromBuffer(in, size > 0 && (data[0] & 1) != 0);
    } catch (const ReadBufferException&) {
    }
    return 0;
}
