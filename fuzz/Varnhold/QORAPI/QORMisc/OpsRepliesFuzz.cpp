// The replies of this subsystem's request operations on any bytes of a server: the patch list,
// the patch status report, the patch and version edits and the contest call. The first byte picks
// the operation, the rest is one reply message. A short reply is the reader's exception, never a
// crash; a patch list adds records only from a reply read whole.
#include <cstdlib>

#include "ContestCallOp.h"
#include "PatchAdminOps.h"
#include "PatchServerOps.h"
#include "ReadBuffer.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class Op>
class Reader : public Op
{
public:
    using Op::Op;
    QORStatus Read(const uint8_t* data, size_t size)
    {
        this->mReply = new ByteBuffer(data, size);
        return this->CheckResponse();
    }
};

bool Plausible(QORStatus status)
{
    return status == QS_ServerReq_TryNextServer || status == QS_ServerReq_Recv ||
           (status >= -32768 && status <= 32767);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const IPAddr address("127.0.0.1", 1);
    try {
        switch (data[0] % 5) {
        case 0: {
            SmartPtr<Reader<GetPatchListOp>> op(new Reader<GetPatchListOp>(address));
            const QORStatus status = op->Read(data + 1, size - 1);
            Check(Plausible(status));
            Check(status == QS_Success || op->mPatches.empty());
            break;
        }
        case 1: {
            SmartPtr<Reader<ReportPatchStatusOp>> op(new Reader<ReportPatchStatusOp>(address));
            Check(Plausible(op->Read(data + 1, size - 1)));
            break;
        }
        case 2: {
            SmartPtr<Reader<ActivatePatchOp>> op(new Reader<ActivatePatchOp>(address));
            Check(Plausible(op->Read(data + 1, size - 1)));
            break;
        }
        case 3: {
            SmartPtr<Reader<AddVersionOp>> op(new Reader<AddVersionOp>(address));
            Check(Plausible(op->Read(data + 1, size - 1)));
            break;
        }
        default: {
            SmartPtr<Reader<ContestCallOp>> op(new Reader<ContestCallOp>(address));
            const QORStatus status = op->Read(data + 1, size - 1);
            Check(Plausible(status));
            Check(status == QS_ServerReq_TryNextServer ||
                  (op->mReplyData && op->mReplyData->length() == size - 1 - 5));
            break;
        }
        }
    } catch (const ReadBufferException&) {
    }
    return 0;
}
