// The patch server's tables behind the database proxy. The version list (1004, sub-type 9,
// answered with 10) of a product holds a record for each version the server knows of it: its
// latest and every version a patch starts from, in byte order; the pattern and the list mode are
// read and not applied. The module list (6, answered with 7) holds the configured modules.
#include <set>

#include "DBProxyService.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace VHLobby {

namespace {

Bytes ToPayload(const QORAPI::WriteBuffer& out)
{
    return Bytes(out.data(), out.data() + out.length());
}

} // namespace

bool DBProxyService::PatchServerRequest(QORAPI::ReadBuffer& reader, uint16_t type, uint16_t subType,
                                        std::vector<Bytes>& replies) const
{
    if (type == 6) {
        QORAPI::WriteBuffer payload;
        payload.AppendShort(static_cast<uint16_t>(mModules.size()));
        for (const uint32_t module : mModules)
            payload.AppendLong(module);
        Reply(7, static_cast<uint16_t>(subType + 1), 0, "", ToPayload(payload), replies);
        return true;
    }
    if (type != 1004 || subType != 9)
        return false;
    std::string product;
    std::string pattern;
    reader.ReadString(product, 2);
    reader.ReadString(pattern, 2);
    reader.ReadByte();
    const auto latest = mLatest.find(product);
    if (latest == mLatest.end()) {
        Reply(type, static_cast<uint16_t>(subType + 1), kDBError, "unknown product", Bytes(),
              replies);
        return true;
    }
    std::set<std::string> versions{latest->second};
    for (const Patch& patch : mPatches)
        if (patch.mProduct == product)
            versions.insert(patch.mFromVersion);
    QORAPI::WriteBuffer payload;
    payload.AppendShort(static_cast<uint16_t>(versions.size()));
    for (const std::string& version : versions) {
        // Configuration, version, no types, text, state.
        QORAPI::WriteBuffer record;
        record.AppendString(std::string(), 2);
        record.AppendString(version, 2);
        record.AppendByte(0);
        record.AppendString(version == latest->second ? "latest" : "", 2);
        record.AppendByte(version == latest->second ? 1 : 0);
        payload.AppendShort(static_cast<uint16_t>(record.length()));
        payload.AppendBytes(record.data(), record.length());
    }
    Reply(type, static_cast<uint16_t>(subType + 1), 0, "", ToPayload(payload), replies);
    return true;
}

} // namespace VHLobby
