// The version check of the database proxy (message type 1004, sub-type 1): the product name and
// the installed version go to the patch servers; the answer is a status (0 valid,
// QS_DBProxyServ_ValidNotLatest, QS_DBProxyServ_OutOfDate, QS_DBProxyServ_OutOfDateNoUpdate) and,
// where patches exist, their records. VersionData and PatchData are the serialised version and
// patch records (8-bit strings with 2-byte lengths, little-endian integers).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "DBProxyOp.h"
#include "ReadBuffer.h"

namespace QORAPI {

class VersionData : public RefCount
{
public:
    // Splits at every comma; pieces are kept as they are, empty ones included.
    void AddVersionType(const std::string& text);
    // Configuration, version, u8 type count, the types; the text with flag 2, the state byte
    // with flag 1.
    void WriteToBuffer(WriteBuffer& out, unsigned flags) const;
    // Always expects the text and the state.
    void ReadFromBuffer(ReadBuffer& in);
    bool operator==(const VersionData& other) const;
    bool operator!=(const VersionData& other) const { return !(*this == other); }

    std::string mConfiguration;
    std::string mVersion;
    std::list<std::string> mVersionTypes;
    std::string mText;
    int32_t mState = 0;
};

class PatchData : public RefCount
{
public:
    void WriteToBuffer(WriteBuffer& out, bool flag) const;
    // With the head: configuration, version, new version and flag 2 first.
    void ReadFromBuffer(ReadBuffer& in, bool withHead);
    bool operator==(const PatchData& other) const;
    bool operator!=(const PatchData& other) const { return !(*this == other); }

    std::string mConfiguration;
    std::string mVersion;
    std::string mNewVersion;
    std::string mText1;
    std::string mText2;
    int64_t mNumber1 = 0;
    int64_t mNumber2 = 0;
    std::string mText3;
    std::string mText4;
    std::string mText5;
    std::string mText6;
    bool mFlag1 = false;
    bool mFlag2 = false;
};

class CheckValidVersionOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 1004;

    CheckValidVersionOp(const std::string& productName, ServerContext* patchServers);
    // The defaults: a new version record of state 3, empty reply texts and an empty patch list,
    // so that a second run reports its own patches only.
    void Init();

    std::string mProductName;
    SmartPtr<VersionData> mVersion;
    std::list<SmartPtr<PatchData>> mPatches;
    bool mRequestFlag = true;
    std::string mReplyTextA;
    std::string mReplyTextB;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

} // namespace QORAPI
