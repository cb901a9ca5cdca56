// The directory's reply readers on any bytes of a server: the first input byte picks the layout
// (even: one multi-entity message, odd: the single-entity reply); the message's own get flags
// drive what is read. A message that ends early is the reader's exception, never a crash; every
// entity read is whole, its address converts, and the directory map of the entities is built.
#include <cstdlib>

#include "DirEntity.h"
#include "ReadBuffer.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const uint8_t* const body = data + 1;
    const uint64_t length = size - 1;
    try {
        if ((data[0] & 1) == 0) {
            GetEntityRequest request;
            request.mPath = L"/";
            uint8_t sequence = 0;
            const QORStatus status = DirEntityReplyParser::ParseMultiEntityReply(
                body, length, request.mEntities, &sequence);
            Check(status == QS_Success || status == QS_ServerReq_Recv || status < 0 ||
                  status == QS_ServerReq_InvalidReplyHeader);
            Check(status != QS_Success || (sequence & 0x80) != 0);
            // At most the count of a message, each record at least its type byte or nothing.
            Check(request.mEntities.size() <= 65535);
            for (const SmartPtr<DirEntity>& entity : request.mEntities)
                entity->GetNetAddrAsIP();
            size_t grouped = 0;
            for (const auto& entry : request.GetDirEntityMap())
                grouped += entry.second.size();
            Check(grouped == request.mEntities.size());
        } else {
            SmartPtr<DirEntity> entity;
            const QORStatus status =
                DirEntityReplyParser::ParseSingleEntityReply(body, length, entity);
            Check(status == QS_Success || status < 0 || status == QS_ServerReq_InvalidReplyHeader);
            Check(status != QS_Success || entity);
            if (entity)
                entity->GetNetAddrAsIP();
        }
    } catch (const ReadBufferException&) {
    }
    return 0;
}
