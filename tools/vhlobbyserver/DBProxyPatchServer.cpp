// The patch server's tables behind the database proxy. The version list (1004, sub-type 9,
// answered with 10) of a product holds a record for each version the server knows of it: its
// latest and every version a patch starts from, in byte order; the pattern and the list mode are
// read and not applied. The patch list (1004/17, answered with 18) holds a full record of every
// configured patch in configuration order (product, from-version, new version, text); its
// selection texts and list mode are read and not applied. A patch status report (1004/19,
// answered with 20 and status 0) is printed with its payload, so that a test sees what arrived.
// The module list (6, answered with 7) holds the configured modules.
//
// The administration edits, each answered with the sub-type plus 1 and a status:
//   3  add version: product, version record (no state byte): the product's latest version
//   7  update version: the same with the state byte, for a product that has a latest version
//   5  remove version: product, version, (unused): forgets the product's latest when it is that
//   11 add patch: product, patch record: a patch from its from-version to its to-version
//   13 remove patch: product, from, to, text, (unused): every patch that matches
//   15 activate patch: the same keys and a byte: the patch must exist
//   21 clean up: removes the patches that do not lead to their product's latest version
// A version or patch that is not there gives QS_DBProxyServ_DBError.
#include <algorithm>
#include <cstdio>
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

void PrintPatchStatus(const void* payload, uint64_t length)
{
    const std::string bytes(static_cast<const char*>(payload), length);
    std::printf("vhlobbyserver dbproxy patch-status %s\n", AccountStore::Hex(bytes).c_str());
    std::fflush(stdout);
}

} // namespace

void DBProxyService::AppendPatchRecord(QORAPI::WriteBuffer& out, const Patch& patch, bool withHead)
{
    if (withHead) {
        out.AppendString(patch.mProduct, 2);
        out.AppendString(patch.mFromVersion, 2);
        out.AppendString(patch.mNewVersion, 2);
        out.AppendByte(0);
    }
    out.AppendString(patch.mText, 2);
    out.AppendString(std::string(), 2);
    out.AppendLong(0);
    out.AppendLong(0);
    for (int i = 0; i < 4; ++i)
        out.AppendString(std::string(), 2);
    out.AppendByte(0);
}

bool DBProxyService::OnDatagram(const Bytes& datagram, Bytes& /*answer*/)
{
    // u8 5, u16 14, u16 1004, u16 19, the payload.
    static const uint8_t kHeader[] = {5, 14, 0, 0xEC, 0x03, 19, 0};
    if (datagram.size() >= sizeof(kHeader) &&
        std::equal(kHeader, kHeader + sizeof(kHeader), datagram.begin()))
        PrintPatchStatus(datagram.data() + sizeof(kHeader), datagram.size() - sizeof(kHeader));
    return false;
}

bool DBProxyService::PatchServerRequest(QORAPI::ReadBuffer& reader, uint16_t type, uint16_t subType,
                                        std::vector<Bytes>& replies)
{
    if (type == 1004 && PatchAdminRequest(reader, subType, replies))
        return true;
    if (type == 6) {
        QORAPI::WriteBuffer payload;
        payload.AppendShort(static_cast<uint16_t>(mModules.size()));
        for (const uint32_t module : mModules)
            payload.AppendLong(module);
        Reply(7, static_cast<uint16_t>(subType + 1), 0, "", ToPayload(payload), replies);
        return true;
    }
    if (type == 1004 && subType == 17) {
        std::string ignored;
        for (int i = 0; i < 4; ++i)
            reader.ReadString(ignored, 2);
        reader.ReadByte();
        QORAPI::WriteBuffer payload;
        payload.AppendShort(static_cast<uint16_t>(mPatches.size()));
        for (const Patch& patch : mPatches) {
            QORAPI::WriteBuffer record;
            AppendPatchRecord(record, patch, true);
            payload.AppendShort(static_cast<uint16_t>(record.length()));
            payload.AppendBytes(record.data(), record.length());
        }
        Reply(type, static_cast<uint16_t>(subType + 1), 0, "", ToPayload(payload), replies);
        return true;
    }
    if (type == 1004 && subType == 19) {
        const uint64_t left = reader.BytesLeft();
        PrintPatchStatus(reader.ReadBytes(left), left);
        Reply(type, static_cast<uint16_t>(subType + 1), 0, "", Bytes(), replies);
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

bool DBProxyService::PatchAdminRequest(QORAPI::ReadBuffer& reader, uint16_t subType,
                                       std::vector<Bytes>& replies)
{
    const auto text = [&reader] {
        std::string value;
        reader.ReadString(value, 2);
        return value;
    };
    int16_t status = 0;
    std::string error;
    switch (subType) {
    case 3:
    case 7: {
        const std::string product = text();
        text(); // configuration
        const std::string version = text();
        const uint8_t types = reader.ReadByte();
        for (uint8_t i = 0; i < types; ++i)
            text();
        text();
        if (subType == 7) {
            reader.ReadByte();
            if (mLatest.count(product) == 0) {
                status = kDBError;
                error = "unknown product";
                break;
            }
        }
        mLatest[product] = version;
        break;
    }
    case 5: {
        const std::string product = text();
        const std::string version = text();
        text();
        const auto latest = mLatest.find(product);
        if (latest == mLatest.end() || latest->second != version) {
            status = kDBError;
            error = "no such version";
            break;
        }
        mLatest.erase(latest);
        break;
    }
    case 11: {
        Patch patch;
        patch.mProduct = text();
        text(); // configuration
        patch.mFromVersion = text();
        patch.mNewVersion = text();
        reader.ReadByte();
        patch.mText = text();
        mPatches.push_back(patch);
        break;
    }
    case 13:
    case 15: {
        Patch key;
        key.mProduct = text();
        key.mFromVersion = text();
        key.mNewVersion = text();
        key.mText = text();
        text();
        if (subType == 15)
            reader.ReadByte();
        const auto matches = [&key](const Patch& patch) {
            return patch.mProduct == key.mProduct && patch.mFromVersion == key.mFromVersion &&
                   patch.mNewVersion == key.mNewVersion && patch.mText == key.mText;
        };
        const auto found = std::find_if(mPatches.begin(), mPatches.end(), matches);
        if (found == mPatches.end()) {
            status = kDBError;
            error = "no such patch";
            break;
        }
        if (subType == 13)
            mPatches.erase(std::remove_if(mPatches.begin(), mPatches.end(), matches),
                           mPatches.end());
        break;
    }
    case 21:
        mPatches.erase(std::remove_if(mPatches.begin(), mPatches.end(),
                                      [this](const Patch& patch) {
                                          const auto latest = mLatest.find(patch.mProduct);
                                          return latest == mLatest.end() ||
                                                 latest->second != patch.mNewVersion;
                                      }),
                       mPatches.end());
        break;
    default: return false;
    }
    Reply(1004, static_cast<uint16_t>(subType + 1), status, error, Bytes(), replies);
    return true;
}

} // namespace VHLobby
